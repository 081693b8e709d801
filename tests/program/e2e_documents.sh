#!/usr/bin/env bash
# End to end through the File menu: a document with a city cell opened from the
# menu, the cell's preset changed in the property inspector and the city grown
# again, the camera moved, Save from the menu and the saved file read back;
# closing the window with unsaved changes asks, and Cancel keeps the program
# running.
source "$(dirname "$0")/common.bash"

window_title() { xprop -id "$1" WM_NAME | sed 's/^[^"]*"\(.*\)"$/\1/'; }
title_is() { [ "$(window_title "$1")" = "$2" ]; }

# Picks the File menu item of the mnemonic $2 in the main window $1, once the
# menu has opened. The item's command, named by its handler, runs after it
# has closed: the caller waits for it (settle), as some ask first.
file_menu()
{
  wait_for_no_popup || fail "a menu or list stays open"
  focus_window "$1" || fail "cannot give the main window the keyboard"
  xdo key --clearmodifiers alt+f
  wait_for_popup || fail "the File menu did not open"
  mark_log
  xdo key --clearmodifiers "$2"
  wait_for_no_popup || fail "the File menu did not close"
}

# The number of buildings the program has built since it started, from the
# last statistics line of the engine log ("Roads: n - Buildings: m").
buildings() { grep -o "Buildings: [0-9]*" "$logfile" | tail -n 1 | cut -d" " -f2; }
buildings_differ() { [ -n "$(buildings)" ] && [ "$(buildings)" != "$1" ]; }

# Prints the share, in percent, of the pixels of the screen region
# "width height x y" where green leads: the terrain's grass, which a cell's
# blocks and roads cover.
green_share()
{
  local w=$1 h=$2 x=$3 y=$4 shot="$work/shot-$RANDOM.png"
  import -window root -crop "${w}x${h}+${x}+${y}" "$shot" 2>/dev/null || return 1
  convert "$shot" -format %c histogram:info:- | awk '
    { count = $1 + 0; split(substr($2, 2, length($2) - 2), c, ",")
      total += count
      if (c[2] > c[1] + 8 && c[2] > c[3] + 8) green += count }
    END { printf "%d\n", total ? 100 * green / total : 0 }'
}

# The green share of the middle of the render window of the main window $1: a
# square of half its height, which the seed's cell fills.
cell_green_share()
{
  local width height x y side
  read -r width height x y <<<"$(render_window_geometry "$1")"
  side=$((height / 2))
  green_share "$side" "$side" $((x + (width - side) / 2)) $((y + (height - side) / 2))
}
green_share_above() { [ "$(cell_green_share "$1")" -ge "$2" ]; }

# A document to open: the new world of a start without input document,
# written at start-up as the output document.
start_program x "$work/seed.vrx"
window=$(wait_for_window vellumar "$patience") || fail "the main window did not appear"
eventually "$patience" test -s "$work/seed.vrx" || fail "the output document was not written at start-up"
close_and_expect_clean_exit "$window"
grep -q "<WorldDocument>" "$work/seed.vrx" || fail "the output document holds no world"

# Its terrain with a city: four junctions 300 m apart around the middle of the
# terrain, the four roads between them and the one cell they enclose, grown
# with the "Manhattan" values; the camera looks straight down on it from 600 m.
camera='    <camera id="edit_cam">
        <position x="0" y="0" z="600" />
        <camOrientation w="0.707107" x="-0.707107" y="0" z="0" />
        <nodePosition x="4000" y="90" z="4000" />
    </camera>'
city='    <graph id="roadgraph" edgedefault="undirected">
        <node id="0" x="3850" y="3850" label="A" />
        <node id="1" x="4150" y="3850" label="B" />
        <node id="2" x="4150" y="4150" label="C" />
        <node id="3" x="3850" y="4150" label="D" />
        <edge source="0" target="1"><genparams /></edge>
        <edge source="1" target="2"><genparams /></edge>
        <edge source="2" target="3"><genparams /></edge>
        <edge source="3" target="0"><genparams /></edge>
    </graph>
    <cells id="cellset0">
        <cell>
            <cycle><node id="0" /><node id="1" /><node id="2" /><node id="3" /></cycle>
            <filaments />
            <genparams>
                <seed value="1" /><type value="0" /><segmentSize value="70" /><segmentDeviance value="0.02" />
                <degree value="4" /><degreeDeviance value="0" /><aspect value="2.1" /><snapSize value="30" />
                <roadWidth value="4.6" /><buildingHeight value="18" /><buildingDeviance value="0.6" />
                <connectivity value="1" /><pavementWidth value="3.2" /><pavementHeight value="0.28" />
                <lotWidth value="10.5" /><lotDepth value="18" /><lotDeviance value="0.5" />
                <debug value="0" /><mcbdebug value="0" />
            </genparams>
        </cell>
    </cells>'
awk -v camera="$camera" -v city="$city" '
  /<camera/ { skipping = 1; print camera }
  skipping { if (/<\/camera>/) skipping = 0; next }
  /<graph / { print city; next }
  /<cells / { next }
  { print }' "$work/seed.vrx" >"$work/city.vrx" && mv "$work/city.vrx" "$work/seed.vrx"
xmllint --noout "$work/seed.vrx" || fail "the seed document is not well-formed"

start_program
window=$(wait_for_window vellumar "$patience") || fail "the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" "$patience" || fail "no statistics line"

# Open from the menu: the file selector takes the typed path.
file_menu "$window" o
chooser=$(wait_for_window "Choose a file to open" "$patience") || fail "Open shows no file selector"
focus_window "$chooser" || fail "cannot give the file selector the keyboard"
xdo key --clearmodifiers ctrl+l
xdo type --delay 20 "$work/seed.vrx"
xdo key --clearmodifiers Return
settle "Input: OnFileOpen$" || fail "the Open command did not end"
eventually "$patience" title_is "$window" "seed.vrx - vellumar" || fail "title after Open is '$(window_title "$window")'"
eventually "$patience" ground_shown 30 "$window" || fail "the opened world shows no terrain"
wait_for_log "Buildings: [1-9]" "$patience" || fail "the opened cell grew no buildings"

# The cell's blocks cover most of the grass under it.
green_share_below() { [ "$(cell_green_share "$1")" -lt "$2" ]; }
eventually "$patience" green_share_below "$window" 35 \
  || fail "the opened cell does not cover the terrain: green share $(cell_green_share "$window")%"
covered=$(cell_green_share "$window")
manhattan=$(buildings)

# Cell Edit mode (the last button of the edit mode tool bar, just above the
# view) and a click in the middle of the cell selects it; the inspector shows
# the cell page, "Load Preset" its first row under the "Presets" heading.
view_geometry "$window" || fail "no render window"
read -r width height x y <<<"$vw $vh $vx $vy"
command_click $((x + 431)) $((y - 34)) OnEditModeCell
click $((x + width / 2)) $((y + height / 2))
# Click the property's row, then its editor at the right of the value column
# (the inspector's width follows its font), which opens the list of presets:
# "Select Preset ...", "Manhattan", "Industrial", "Suburbia". The editor is
# made and laid out once the view has handled a move made after the click.
xdo mousemove $((x + width + 65)) $((y + 49)) click 1
hover $((x + width / 3)) $((y + height / 3))
read -r window_x window_width <<<"$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF} /Width:/ {w=$NF} END {print x, w}')"
xdo mousemove $((window_x + window_width - 60)) $((y + 49)) click 1
wait_for_popup || fail "the preset editor did not open its list"
xdo key --clearmodifiers Down Down Down Return
wait_for_no_popup || fail "the list of presets stays open"
# The editor keeps the keyboard until it is left.
xdo key --clearmodifiers Escape

# The cell grows again with "Suburbia": a few narrow roads and small houses,
# the grass shows between them.
eventually "$patience" buildings_differ "$manhattan" || fail "choosing a preset did not grow the cell again"
eventually "$patience" green_share_above "$window" $((covered + 20)) \
  || fail "the city did not change on screen: green share $covered% before, $(cell_green_share "$window")% after"

# An edit of the world: the wheel moves the camera, which is part of the document.
hover $((x + width / 2)) $((y + height / 2))
mark_log
xdo click 4 click 4 click 4 click 4 click 4
settle "$(mouse_event OnMouseWheel $((x + width / 2)) $((y + height / 2)))" 5 || fail "the view did not handle the wheel"
before=$(grep -A1 "<camera" "$work/seed.vrx")
# Grown and drawn before the wheel's frames: the buildings of "Suburbia".
suburbia=$(($(buildings) - manhattan))

# Closing with the change unsaved asks; Cancel keeps the window.
stalled x11window close "$window"
# The main window is titled after its document now: the one window named
# after the program is the question.
question=$(wait_for_window vellumar "$patience") || fail "closing with unsaved changes asked nothing"
focus_window "$question" || fail "cannot give the question the keyboard"
xdo key --clearmodifiers Escape
no_question() { ! x11window find vellumar >/dev/null; }
eventually "$patience" no_question || fail "the question stayed after Cancel"
kill -0 "$pid" 2>/dev/null || fail "Cancel did not keep the program running"
title_is "$window" "seed.vrx - vellumar" || fail "Cancel did not keep the main window"

# Save from the menu writes the known file; the saved file is read back.
file_menu "$window" s
settle "Input: OnFileSave$" || fail "the Save command did not end"
saved_camera_differs() { [ "$(grep -A1 "<camera" "$work/seed.vrx")" != "$before" ]; }
eventually "$patience" saved_camera_differs || fail "Save did not write the moved camera"
xmllint --noout "$work/seed.vrx" || fail "the saved document is not well-formed"
# The cell's parameters are the "Suburbia" preset's.
saved_cell()
{
  xmllint --xpath "concat(//cell/genparams/$1/@value, '')" "$work/seed.vrx"
}
[ "$(saved_cell type)" = 2 ] || fail "the saved cell's building type is '$(saved_cell type)', not Suburbia's 2"
for field in segmentSize:46 degree:9 buildingHeight:4 lotWidth:7 lotDepth:12; do
  value=$(saved_cell "${field%%:*}")
  awk -v a="$value" -v b="${field#*:}" 'BEGIN { exit !(a + 0 == b + 0) }' \
    || fail "the saved cell's ${field%%:*} is '$value', not Suburbia's ${field#*:}"
done
close_and_expect_clean_exit "$window"

# Read back, the document grows the same city as the edit did.
# The window may carry the program's name only for a moment before it takes
# the document's: it is looked for by the document's.
start_program "$work/seed.vrx"
window=$(wait_for_window "seed.vrx - vellumar" "$patience") || fail "the saved document did not reopen"
wait_for_log "Buildings: [1-9]" "$patience" || fail "the reopened cell grew no buildings"
buildings_are() { [ "$(buildings)" = "$1" ]; }
eventually "$patience" buildings_are "$suburbia" ||
  fail "the reopened cell has $(buildings) buildings, the edited one had $suburbia"
[ -z "$(x11window find "File error")" ] || fail "the saved document could not be read back"
close_and_expect_clean_exit "$window"
echo "document opened, its cell given another preset, saved and read back through the File menu"
