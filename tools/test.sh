#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the headless and the
# windowed tests of the normal build (windowed ones under Xvfb when there is
# no display), its end-to-end tests again in stall mode, the headless tests
# again built with the sanitizers, and the fuzz targets of the world
# document reader and of the image decoders for a bounded time.
#
# Once the normal build is done its tests run while the sanitizer and the
# fuzz builds compile; each run writes its output to a log that is printed
# when everything has ended, followed by a summary: the fuzz runs' results,
# then for each CTest run how many tests were skipped and why, and CTest's
# own summary lines. Any failure fails the command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

# Configures a build folder, with Ninja unless it was configured before.
configure() {
  local folder=$1
  shift
  local generator=(-G Ninja)
  [ -e "$folder/CMakeCache.txt" ] && generator=()
  cmake "${generator[@]}" -S . -B "$folder" "$@" >/dev/null
}

# The server never resets: by default Xvfb starts afresh whenever its last
# client leaves, and refuses connections meanwhile, so a program test that
# starts the program again right after closing it could find no display.
with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"; fi
}

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"

# The normal build's tests, then its end-to-end tests again in stall mode: the
# program is stopped before each input, so every input reaches a busy
# program. (Written out here: xvfb-run's shell passes no exported function.)
with_display bash -c '
  status=0
  ctest --test-dir build --output-on-failure -j"$1" --output-junit ctest.xml >build/ctest.log 2>&1 || status=1
  VELLUMAR_TEST_STALL=1 ctest --test-dir build -L e2e --output-on-failure -j"$1" --output-junit ctest-stall.xml \
    >build/ctest-stall.log 2>&1 || status=1
  exit $status' normal-tests "$jobs" &
normal_tests=$!

# The sanitizer build, then the fuzz build (clang): the document reader's fuzz
# target starts from documents the writer wrote and from the inputs kept in
# tests/data/document-fuzz; the image decoders' from an image of each format
# its seeds program writes, the inputs kept in tests/data/image-fuzz and the
# damaged images of tests/data/bad-images.
build_the_others() {
  configure build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELLUMAR_SANITIZE=ON -DVELLUMAR_BENCH=OFF &&
    cmake --build build-sanitize -j"$jobs" --target roadnet_tests document_tests world_tests tools_tests &&
    configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMAR_FUZZ=ON \
      -DVELLUMAR_BENCH=OFF -DBUILD_TESTING=OFF &&
    cmake --build build-fuzz -j"$jobs" --target document_fuzz document_fuzz_seeds image_fuzz image_fuzz_seeds
}

# Runs the fuzz target $1 for FUZZ_SECONDS (60 by default), inputs of at most
# $2 bytes, from what its seeds program writes, its own corpus and the
# folders after that. Its output goes to build-fuzz/$1.log; a finding is
# left in build-fuzz/$1-findings/: keep it with the target's kept inputs once
# it is mended. Leaks of the engine's own (tests/fuzz/engine-leaks.supp) are
# not findings.
fuzz() {
  local target=$1 max_len=$2
  shift 2
  rm -rf "build-fuzz/$target-seeds"
  mkdir -p "build-fuzz/$target-seeds" "build-fuzz/$target-corpus" "build-fuzz/$target-findings"
  {
    "build-fuzz/${target}_seeds" "build-fuzz/$target-seeds" &&
      LSAN_OPTIONS=suppressions=tests/fuzz/engine-leaks.supp:print_suppressions=0 "build-fuzz/$target" \
        -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="build-fuzz/$target-findings/" \
        "build-fuzz/$target-corpus" "build-fuzz/$target-seeds" "$@"
  } >"build-fuzz/$target.log" 2>&1
}
others_built=0
build_the_others || others_built=$?

status=0
if [ "$others_built" -eq 0 ]; then
  # The engine's STBI codec frees what it got from malloc with delete[] when
  # it decodes grey images: a fault of the installed engine, not ours, so the
  # sanitizer is told not to stop on that mismatch.
  ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize -L headless --output-on-failure -j"$jobs" --output-junit ctest.xml \
    >build-sanitize/ctest.log 2>&1 &
  sanitizer_tests=$!

  # The two fuzz runs, side by side.
  fuzz document_fuzz 16384 tests/data/document-fuzz &
  document_fuzz=$!
  image_fuzz_status=0
  fuzz image_fuzz 32768 tests/data/image-fuzz tests/data/bad-images || image_fuzz_status=$?
  fuzz_status=0
  wait "$document_fuzz" || fuzz_status=$?
  wait "$sanitizer_tests" || status=1
  cat build-fuzz/document_fuzz.log build-fuzz/image_fuzz.log
  [ "$fuzz_status" -eq 0 ] && [ "$image_fuzz_status" -eq 0 ] || status=1
else
  status=1
fi
wait "$normal_tests" || status=1

# The summary of a CTest run: its skipped tests and why, then CTest's own
# closing lines (the count of passed and failed tests, and what did not run).
ctest_summary() {
  local title=$1 folder=$2 name=${3:-ctest}
  echo
  echo "== $title"
  [ -e "$folder/$name.xml" ] && tools/ctest-skips "$folder/$name.xml"
  sed -n '/% tests passed, /,$p' "$folder/$name.log"
}

[ "$others_built" -eq 0 ] && cat build-sanitize/ctest.log
cat build/ctest.log build/ctest-stall.log
echo
if [ "$others_built" -ne 0 ]; then
  echo "== The sanitizer or the fuzz build failed: their tests did not run"
else
  echo "== Fuzz run of the document reader: $([ "$fuzz_status" -eq 0 ] && echo passed || echo FAILED)"
  echo "== Fuzz run of the image decoders: $([ "$image_fuzz_status" -eq 0 ] && echo passed || echo FAILED)"
  ctest_summary "Tests of the sanitizer build" build-sanitize
fi
ctest_summary "Tests of the normal build" build
ctest_summary "End-to-end tests of the normal build in stall mode" build ctest-stall
exit "$status"
