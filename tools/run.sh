#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it from the build
# folder (which holds a link to Media/). Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vellumar
cd build
if [ -n "${DISPLAY:-}" ]; then
  exec ./vellumar "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./vellumar "$@"
fi
