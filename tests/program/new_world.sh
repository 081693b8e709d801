#!/usr/bin/env bash
# Started without arguments, the program shows its main window with a new
# document: the terrain rendered in the 3D view, the statistics in the engine
# log, the title of an untitled document. Closing the window ends it cleanly.
source "$(dirname "$0")/common.bash"

start_program
window=$(wait_for_window vellumar 60) || fail "the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" 30 || fail "no statistics line in vellumar.log"

title=$(xprop -id "$window" WM_NAME | sed 's/^[^"]*"\(.*\)"$/\1/')
[ "$title" = "vellumar" ] || fail "title of a new untitled document is '$title'"

geometry=$(render_window_geometry "$window") || fail "no render window inside the main window"
read -r width height x y <<<"$geometry"
[ "$width" -gt 100 ] && [ "$height" -gt 100 ] || fail "render window of ${width}x${height}"

# The camera looks down at the middle of the terrain: the ground fills much
# of the view.
eventually 10 ground_shown 30 "$window" ||
  fail "the view does not show the terrain: $(ground_share "$width" "$height" "$x" "$y") (percent, colours)"

grep -q "Plugin_CgProgramManager is not available" "$logfile" ||
  fail "start-up did not log the missing shader-program plugin"

close_and_expect_clean_exit "$window"
echo "new world shown and closed cleanly"
