#!/usr/bin/env bash
# A user builds a small city with the mouse alone, in the real program: four
# junctions and four roads with the tools, a road split, a junction moved, a
# road selected and deleted, the camera moved with Control held and with the
# keys, the edit modes switched with their tool bars checked, and the window
# closed in the middle of an add-node chain. Every check is a simple measure
# of a screenshot (colours or changes in a region) or a line of the log.
# Each step waits until the program has handled its input (the input log, see
# common.bash); what must show is polled for, what must not show is looked at
# once the program has handled the step.
source "$(dirname "$0")/../program/common.bash"
e2e=$(cd "$(dirname "$0")" && pwd)
resources="$e2e/../../resources"

cc -O2 -o "$work/probe" "$e2e/probe.c" || fail "cannot build the probe"
probe() { "$work/probe" "$@"; }

# Tool-bar icons as the screen shows them: colours and a mask of the opaque
# pixels.
mkdir -p "$work/icons"
for icon in newdoc all graph view terr node edge cell selnode addnode delnode addedge deledge; do
  convert "$resources/$icon.xpm" -background black -alpha remove "$work/icons/$icon.ppm" &&
    convert "$resources/$icon.xpm" -alpha extract "$work/icons/$icon.pgm" ||
    fail "cannot convert the icon $icon"
done

shot() { import -window root -depth 8 "$work/$1.ppm" 2>/dev/null || fail "no screenshot"; }

# Where the window and its view are on the screen.
geometry() {
  read -r wx wy ww wh <<<"$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')"
  view_geometry "$window" || fail "no render window"
}

# A point of the view given in hundredths of its width and height.
at() { echo "$((vx + vw * $1 / 100)) $((vy + vh * $2 / 100))"; }
# Leaves the view from a corner where nothing is, so that no hover highlight
# stays, and rests over the log pane.
park() { hover $((vx + 3)) $((vy + 3)); leave_view $((vx + vw / 2)) $((vy + vh + 40)); }

start_program
window=$(wait_for_window vellumar "$patience") || fail "the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" "$patience" || fail "no statistics line in vellumar.log"
# Once the view has handled a move, the window is laid out.
geometry
hover $((vx + vw / 2)) $((vy + vh / 2))
geometry

# --- Tool bars -------------------------------------------------------------

# The centre of the icon in the given tool-bar row ("top" or "modes") as
# the screen shows it now; fails when the icon does not show there.
row_top() { echo $((wy + 20)) 75; }
row_modes() { echo $((wy + 85)) 70; }
icon_shown() {
  read -r top height <<<"$("row_$2")"
  shot icons
  probe locate "$work/icons.ppm" "$work/icons/$1.ppm" "$work/icons/$1.pgm" "$wx" "$top" "$ww" "$height"
}
# The same, waiting for the icon to show.
find_icon() { eventually "$patience" icon_shown "$1" "$2"; }
# The command of each icon, by its handler; "selnode" selects a junction in
# node mode and a road in road mode.
declare -A command_of=([all]=OnViewAll [graph]=OnViewPrimary [view]=OnEditModeView [terr]=OnEditModeTerrain
  [node]=OnEditModeNode [edge]=OnEditModeRoad [cell]=OnEditModeCell ["selnode"]="OnToolSelect(Node|Road)"
  [addnode]=OnToolAddNode [delnode]=OnToolDeleteNode [addedge]=OnToolAddRoad [deledge]=OnToolDeleteRoad)
# Clicks the icon, which must not be the radio tool chosen already (that
# runs no command), and waits until its command has run.
press_icon() {
  local position
  position=$(find_icon "$1" "$2") || fail "the tool '$1' does not show"
  command_click $position "${command_of[$1]}"
}
expect_icons() {
  local row=$1 icon
  shift
  for icon in "$@"; do find_icon "$icon" "$row" >/dev/null || fail "the tool '$icon' does not show in mode $mode"; done
}
expect_no_icons() {
  local row=$1 icon
  shift
  for icon in "$@"; do
    ! icon_shown "$icon" "$row" >/dev/null || fail "the tool '$icon' shows in mode $mode"
  done
}
edit_mode() {
  mode=$1
  press_icon "$1" modes
  park
}

# Every mode shows the five modes, and the tools of its own on-demand bar
# at the end of the top row.
check_tool_bars() {
  mode=start
  expect_icons modes view terr node edge cell
  expect_icons top newdoc
  expect_no_icons top selnode addnode delnode addedge deledge
  edit_mode node
  expect_icons modes view terr node edge cell
  expect_icons top selnode addnode delnode
  expect_no_icons top addedge deledge
  edit_mode edge
  expect_icons modes view terr node edge cell
  expect_icons top selnode addedge deledge
  expect_no_icons top addnode delnode
  for mode in cell terr view; do
    edit_mode $mode
    expect_no_icons top selnode addnode delnode addedge deledge
  done
}

# --- What the view shows ---------------------------------------------------

# Hovering a point: the select and delete node tools highlight the junction
# under the mouse in yellow, the road tools the road. The box looked at is
# "left up width height" around the point.
junction_box="20 30 40 50"
road_box="12 12 24 24"

# Shoots the view with nothing hovered (base), then hovers the point.
hover_from_park() { park; shot base; hover "$1" "$2"; }
# True when the screen now shows at least 15 more yellow pixels than the base
# shot in the box "$3" around the point.
yellow_gained() {
  local left up width height
  read -r left up width height <<<"$3"
  shot lit
  [ "$(probe count "$work/lit.ppm" $(($1 - left)) $(($2 - up)) "$width" "$height" yellow)" -ge \
    $(($(probe count "$work/base.ppm" $(($1 - left)) $(($2 - up)) "$width" "$height" yellow) + 15)) ]
}
# Whether hovering the point lights a junction, or a road: lit waits for the
# light, unlit looks once.
junction_lit() { hover_from_park "$1" "$2"; eventually "$patience" yellow_gained "$1" "$2" "$junction_box"; }
junction_unlit() { hover_from_park "$1" "$2"; ! yellow_gained "$1" "$2" "$junction_box"; }
road_lit() { hover_from_park "$1" "$2"; eventually "$patience" yellow_gained "$1" "$2" "$road_box"; }
road_unlit() { hover_from_park "$1" "$2"; ! yellow_gained "$1" "$2" "$road_box"; }

red_around() { probe count "$work/$1.ppm" $(($2 - 12)) $(($3 - 12)) 24 24 red; }

# A point of the road drawn between two shots near the middle of p and q.
road_between() {
  local mx=$((($1 + $3) / 2)) my=$((($2 + $4) / 2))
  probe nearest "$work/$5.ppm" "$work/$6.ppm" "$mx" "$my" 60
}

# --- The city --------------------------------------------------------------


check_tool_bars

read -r ax ay <<<"$(at 30 40)"
read -r bx by <<<"$(at 60 40)"
read -r cx cy <<<"$(at 60 75)"
read -r dx dy <<<"$(at 30 75)"

# Four junctions with the add-node tool.
edit_mode node
press_icon addnode top
for p in "$ax $ay" "$bx $by" "$cx $cy" "$dx $dy"; do click $p; done
press_icon selnode top
for p in "$ax $ay" "$bx $by" "$cx $cy" "$dx $dy"; do
  junction_lit $p || fail "no junction at $p"
done
park
shot junctions

# Four roads round them with the add-road tool, seen with the primary roads
# only; the last one closes the square, a cell, which fills with roads and
# buildings once all is shown.
press_icon graph top
edit_mode edge
press_icon addedge top
for p in "$ax $ay" "$bx $by" "$cx $cy" "$dx $dy"; do click $p; done
park
shot open
click "$ax" "$ay"
park
shot primary
read -r abx aby <<<"$(road_between $ax $ay $bx $by junctions open)" || fail "no road from A to B drawn"
read -r bcx bcy <<<"$(road_between $bx $by $cx $cy junctions open)" || fail "no road from B to C drawn"
read -r cdx cdy <<<"$(road_between $cx $cy $dx $dy junctions open)" || fail "no road from C to D drawn"
read -r dax day <<<"$(road_between $dx $dy $ax $ay open primary)" || fail "no road from D to A drawn"
# The middle of the square, away from its roads.
read -r ix iy iw ih <<<"$(echo $((ax + (bx - ax) / 4)) $((ay + (dy - ay) / 4)) $(((bx - ax) / 2)) $(((dy - ay) / 2)))"
[ "$(probe changed "$work/open.ppm" "$work/primary.ppm" "$ix" "$iy" "$iw" "$ih")" -le $((iw * ih / 100)) ] ||
  fail "the primary view shows more than the primary roads"
press_icon all top
park
# The pixels of the middle of the square that changed since the square was
# open; $1 is the shot compared.
square_changed() { probe changed "$work/open.ppm" "$work/$1.ppm" "$ix" "$iy" "$iw" "$ih"; }
city_shown() { shot city; filled=$(square_changed city); [ "$filled" -ge $((iw * ih / 10)) ]; }
eventually "$patience" city_shown || fail "no cell filled the square ($filled pixels changed)"
wait_for_log "Cells 1: " "$patience" || fail "no cell was generated"
# The cell's roads stay selectable. They are looked at with the primary roads
# only, until the road from A to B is split: the cell's buildings stand in
# front of that far road.
press_icon graph top
press_icon selnode top
for p in "$abx $aby" "$bcx $bcy" "$cdx $cdy" "$dax $day"; do
  road_lit $p || fail "no road under $p"
done

# Split the road from A to B with the add-node tool: a click with nothing
# selected on a road drops a junction into it.
edit_mode node
click $(at 90 10)
press_icon addnode top
click "$abx" "$aby"
press_icon selnode top
junction_lit "$abx" "$aby" || fail "no junction where the road from A to B was split"
press_icon all top

# Move junction C by dragging it with the select-node tool, as fast as the
# mouse goes: whichever moves the view sees while it renders, the junction
# ends where the button comes up.
read -r mx my <<<"$(echo $((cx + 40)) $((cy + 25)))"
hover "$cx" "$cy"
mark_log
xdo mousedown 1 $(for step in 1 2 3 4 5; do echo mousemove $((cx + 8 * step)) $((cy + 5 * step)); done) mouseup 1
settle "$(mouse_event OnLeftUp "$mx" "$my")" || fail "the view did not handle the end of the drag"
# A selected junction shows red, not the hover's yellow: nothing selected.
click $(at 90 10)
junction_lit "$mx" "$my" || fail "the dragged junction did not arrive"
junction_unlit "$cx" "$cy" || fail "the dragged junction stayed behind"

# Select the road from D to A, then delete it.
edit_mode edge
park
shot unselected
click "$dax" "$day"
park
selected_red() { shot selected; [ "$(red_around selected $dax $day)" -ge $(($(red_around unselected $dax $day) + 20)) ]; }
eventually "$patience" selected_red || fail "the selected road is not shown red"
press_icon deledge top
click "$dax" "$day"
park
road_gone() { shot deleted; [ "$(red_around deleted $dax $day)" -lt 10 ]; }
eventually "$patience" road_gone || fail "the deleted road still shows"
road_unlit "$dax" "$day" || fail "the deleted road can still be picked"
# With the road gone the square is open again: its cell and buildings go.
park
cell_gone() { shot reopened; left=$(square_changed reopened); [ "$left" -le $((filled / 4)) ]; }
eventually "$patience" cell_gone || fail "the cell stays after its road went ($left of $filled pixels still changed)"

# Move the camera with Control held: a left drag translates the camera so
# that the ground, with junction B on it, moves with the mouse, five steps of
# (10, 7) pixels, as fast as the mouse goes; the release ends the drag. The
# camera keeps its height above the ground under it, so on sloping ground the
# grabbed point comes near the mouse, not exactly under it: the ground around
# it must have moved the drag's way (within 30 degrees), by half to twice the
# drag's length, and junction B with it. The toolkit holds the last move
# back until another event follows (the release) or it draws its next frame:
# no waiting for that move alone.
edit_mode node
read -r gx gy <<<"$(echo $((bx + 20)) $((by + 20)))"
park
shot before_drag
hover "$gx" "$gy"
mark_log
xdo keydown ctrl mousedown 1 $(for step in 1 2 3 4 5; do echo mousemove $((gx + 10 * step)) $((gy + 7 * step)); done) \
  mouseup 1 keyup ctrl
settle "$(mouse_event OnLeftUp $((gx + 50)) $((gy + 35)))" || fail "the view did not handle the end of the Control drag"
park
shot after_drag
moved=$(probe shift "$work/before_drag.ppm" "$work/after_drag.ppm" $((gx - 40)) $((gy - 40)) 80 80 150) ||
  fail "cannot compare the view before and after the Control drag"
read -r sx sy <<<"$moved"
awk -v x="$sx" -v y="$sy" 'BEGIN { drag = sqrt(50 * 50 + 35 * 35); distance = sqrt(x * x + y * y)
  exit !(distance >= drag / 2 && distance <= 2 * drag && x * 50 + y * 35 >= cos(atan2(0, -1) / 6) * distance * drag) }' ||
  fail "the ground moved by ($sx, $sy) pixels in a Control drag of (50, 35)"
# Where junction B is now.
read -r bx by <<<"$(echo $((bx + sx)) $((by + sy)))"
junction_lit "$bx" "$by" || fail "junction B did not move with the ground"

# Keys reach the view, the arrows and page keys among them (GTK keeps those
# for moving the focus unless the view wants them): the speed keys are
# logged, and every camera key moves the camera, which renders a frame and
# logs its statistics.
click $(at 90 10)
mark_log
xdo key $(printf 'plus %.0s' $(seq 1 40))
settle "Input: OnChar 43$" 40 || fail "the speed keys did not reach the view"
wait_for_log "Move Speed: 5" "$patience" || fail "the speed keys did not change the speed"
park
shot before_keys
frames=$(grep -c "Roads: " "$logfile")
mark_log
xdo key $(printf 'Left %.0s' $(seq 1 20)) $(printf 'Page_Up %.0s' $(seq 1 5))
settle "Input: OnChar (314|366)$" 25 || fail "not every arrow or page key reached the view"
frames_rendered() { [ "$(grep -c "Roads: " "$logfile")" -ge "$1" ]; }
eventually "$patience" frames_rendered $((frames + 25)) || fail "not every arrow or page key rendered a frame"
keys_moved() {
  shot after_keys
  changed=$(probe changed "$work/before_keys.ppm" "$work/after_keys.ppm" "$vx" "$vy" "$vw" "$vh")
  [ "$changed" -ge $((vw * vh / 50)) ]
}
eventually "$patience" keys_moved || fail "the camera keys did not move the picture ($changed pixels changed)"

# Close the window in the middle of an add-node chain: from junction B, whose
# place the camera check found, towards the mouse. Closing a modified
# document asks whether to save it; the question, centred over the main
# window, takes keys from the pointer over it (there is no window manager),
# and the answer is No.
press_icon addnode top
park
shot unchained
click "$bx" "$by"
hover $(at 45 60)
chained() {
  shot chained
  [ "$(probe count "$work/chained.ppm" "$vx" "$vy" "$vw" "$vh" red)" -ge \
    $(($(probe count "$work/unchained.ppm" "$vx" "$vy" "$vw" "$vh" red) + 30)) ]
}
eventually "$patience" chained || fail "no preview road from junction B"
stalled x11window close "$window" || fail "cannot ask the main window to close"
# The question is the other window named after the program.
question() { x11window find vellumar | grep -vx "$window"; }
question=$(eventually "$patience" question) || fail "closing the modified document asked nothing"
question=$(echo "$question" | head -n 1)
wait_for_idle
xdo mousemove $((wx + ww / 2)) $((wy + wh / 2))
focus_window "$question" || fail "cannot give the question the keyboard"
xdo key alt+n
expect_clean_exit
echo "a small city built, edited and navigated with the mouse"
