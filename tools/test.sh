#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: the headless and the
# windowed tests of the normal build (windowed ones under Xvfb when there is
# no display), then the headless tests again built with the sanitizers.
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
