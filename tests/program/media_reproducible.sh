#!/usr/bin/env bash
# The committed images, mesh and bitmaps are exactly what the media tool draws:
# runs vellumar-media (built beside the program given as $1) into an empty
# folder and compares every file it writes with the committed one.
set -euo pipefail
program="$1"
tool="$(dirname "$program")/vellumar-media"
repo="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$tool" "$out"
status=0
count=0
while IFS= read -r -d '' file; do
  relative="${file#"$out"/}"
  count=$((count + 1))
  if ! cmp -s "$file" "$repo/$relative"; then
    echo "differs from the committed file: $relative"
    status=1
  fi
done < <(find "$out" -type f -print0)
if [ "$count" -eq 0 ]; then
  echo "the media tool wrote nothing"
  exit 1
fi
exit "$status"
