#!/usr/bin/env bash
# End to end through the File menu: a document opened from the menu, an edit
# of the world, Save from the menu and the saved file read back; closing the
# window with unsaved changes asks, and Cancel keeps the program running.
source "$(dirname "$0")/common.bash"

window_title() { xprop -id "$1" WM_NAME | sed 's/^[^"]*"\(.*\)"$/\1/'; }
title_is() { [ "$(window_title "$1")" = "$2" ]; }

# Picks the File menu item of the mnemonic $2 in the main window $1.
file_menu()
{
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  xdotool key --clearmodifiers "$2"
}

# A document to open: the new world of a start without input document,
# written at start-up as the output document.
start_program x "$work/seed.vrx"
window=$(wait_for_window vellumar 60) || fail "the main window did not appear"
eventually 30 test -s "$work/seed.vrx" || fail "the output document was not written at start-up"
close_and_expect_clean_exit "$window"
grep -q "<WorldDocument>" "$work/seed.vrx" || fail "the output document holds no world"

start_program
window=$(wait_for_window vellumar 60) || fail "the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" 30 || fail "no statistics line"

# Open from the menu: the file selector takes the typed path.
file_menu "$window" o
chooser=$(wait_for_window "Choose a file to open" 30) || fail "Open shows no file selector"
xdotool windowactivate --sync "$chooser" 2>/dev/null
xdotool key --clearmodifiers ctrl+l
xdotool type --delay 20 "$work/seed.vrx"
xdotool key --clearmodifiers Return
eventually 30 title_is "$window" "seed.vrx - vellumar" || fail "title after Open is '$(window_title "$window")'"
eventually 10 ground_shown 30 "$window" || fail "the opened world shows no terrain"

# An edit of the world: the wheel moves the camera, which is part of the document.
read -r width height x y <<<"$(render_window_geometry "$window")"
xdotool mousemove $((x + width / 2)) $((y + height / 2))
for _ in 1 2 3 4 5; do xdotool click 4; sleep 0.1; done
before=$(grep -A1 "<camera" "$work/seed.vrx")

# Closing with the change unsaved asks; Cancel keeps the window.
x11window close "$window"
# The main window is titled after its document now: the one window named
# after the program is the question.
question=$(wait_for_window vellumar 20) || fail "closing with unsaved changes asked nothing"
xdotool windowactivate --sync "$question" 2>/dev/null
xdotool key --clearmodifiers Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Cancel did not keep the program running"
title_is "$window" "seed.vrx - vellumar" || fail "Cancel did not keep the main window"
[ -z "$(x11window find vellumar)" ] || fail "the question stayed after Cancel"

# Save from the menu writes the known file; the saved file is read back.
file_menu "$window" s
eventually 20 test "$(grep -A1 "<camera" "$work/seed.vrx")" != "$before" || fail "Save did not write the moved camera"
xmllint --noout "$work/seed.vrx" || fail "the saved document is not well-formed"
close_and_expect_clean_exit "$window"

start_program "$work/seed.vrx"
window=$(wait_for_window vellumar 60) || fail "the saved document did not reopen"
eventually 30 title_is "$window" "seed.vrx - vellumar" || fail "the saved document was not opened"
[ -z "$(x11window find "File error")" ] || fail "the saved document could not be read back"
close_and_expect_clean_exit "$window"
echo "document opened, edited, saved and read back through the File menu"
