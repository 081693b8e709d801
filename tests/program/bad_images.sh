#!/usr/bin/env bash
# A document that names a damaged image opens without the image: a damaged
# world texture is left out with a line in the log, a damaged heightmap is
# refused in the "Terrain load error!" box, and the program stays responsive
# and ends cleanly. Each image once crashed the program or kept it busy for
# good: a progressive JPEG with six bytes changed (as the world texture and
# as the heightmap), a grey PNG with two bytes of its pixels changed, and
# the first half of a run-length HDR image.
source "$(dirname "$0")/common.bash"

cases="$here/../data/bad-images"

# Opens the document $1 (a case folder and a document in it) at start-up and
# waits for its main window.
open_case()
{
  rm -rf "$work/case" "$logfile"
  cp -r "$cases/$(dirname "$1")" "$work/case"
  start_program "$work/case/$(basename "$1")"
}

# The program has nothing left to do, its main window is there, and it ends
# cleanly when that is closed.
expect_responsive_then_close()
{
  local window
  window=$(wait_for_window "$(basename "$1") - vellumar" "$patience") || fail "$1: the main window did not appear"
  wait_for_idle
  close_and_expect_clean_exit "$window"
}

# The world texture: the page goes on without it and says why in the log.
open_case jpeg-damaged/world.vrx
wait_for_log "Terrain: the texture '$work/case/tex.jpg' cannot be loaded: The JPEG file is damaged" "$patience" ||
  fail "jpeg-damaged/world.vrx: the damaged texture was not refused in the log"
expect_responsive_then_close jpeg-damaged/world.vrx

# The heightmap: the terrain's error box refuses it.
for document in jpeg-damaged/world_heightmap.vrx png-damaged/world_heightmap.vrx hdr-truncated/world.vrx; do
  open_case "$document"
  box=$(wait_for_window "Terrain load error!" "$patience") || fail "$document: the damaged heightmap was not refused"
  wait_for_idle
  x11window close "$box"
  expect_responsive_then_close "$document"
done
echo "damaged images refused"
