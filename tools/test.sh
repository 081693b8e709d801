#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the headless and the
# windowed tests of the normal build (windowed ones under Xvfb when there is
# no display), then the headless tests again built with the sanitizers, then
# the world document reader's fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELLUMAR_SANITIZE=ON -DVELLUMAR_BENCH=OFF >/dev/null
headless_targets=$(cd build-sanitize && cmake --build . --target help | sed -n 's/^\.\.\. \(\(roadnet\|document\|world\|tools\)_tests\)$/\1/p')
cmake --build build-sanitize -j"$jobs" --target $headless_targets

with_display() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}

with_display ctest --test-dir build --output-on-failure -j"$jobs"
# The engine's STBI codec frees what it got from malloc with delete[] when it
# decodes grey images: a fault of the installed engine, not ours, so the
# sanitizer is told not to stop on that mismatch.
ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize -L headless --output-on-failure -j"$jobs"

# The document reader's fuzz target, built with clang, starts from documents
# the writer wrote and from the inputs kept in tests/data/document-fuzz, and
# runs for FUZZ_SECONDS (60 by default). A finding is left in
# build-fuzz/findings/: keep it in tests/data/document-fuzz once it is mended.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUMAR_FUZZ=ON \
  -DVELLUMAR_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target document_fuzz document_fuzz_seeds
rm -rf build-fuzz/seeds
mkdir -p build-fuzz/seeds build-fuzz/corpus build-fuzz/findings
build-fuzz/document_fuzz_seeds build-fuzz/seeds
build-fuzz/document_fuzz -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
  build-fuzz/corpus build-fuzz/seeds tests/data/document-fuzz
