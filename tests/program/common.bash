# Shared steps of the program tests: start the program in a scratch folder,
# wait for its windows and log lines, look at the screen, close it as a
# window manager would. Every wait is bounded.
set -uo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
media=$(readlink -f "$(dirname "$program")/Media")
work=$(mktemp -d)
pid=""

cleanup()
{
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A failure keeps, in the folder VELLUMAR_TEST_KEEP names (if set; a relative
# name counts from the folder the test started in), the whole engine log, the
# test's last screenshots, the screen at the moment of failure, and the X
# window tree with the window under the pointer.
keep=""
[ -n "${VELLUMAR_TEST_KEEP:-}" ] && keep=$(realpath -m -- "$VELLUMAR_TEST_KEEP")
fail()
{
  resume
  echo "FAIL: $*" >&2
  if [ -n "$keep" ] && [ -f "$logfile" ]; then
    mkdir -p "$keep/shots-$$" && cp "$logfile" "$keep/vellumar-$$.log"
    cp "$work"/*.ppm "$keep/shots-$$/" 2>/dev/null
    import -window root "$keep/failure-$$.png" 2>/dev/null
    { xdotool getmouselocation --shell; xwininfo -root -tree; } >"$keep/windows-$$.txt" 2>&1
    echo "kept in $keep: vellumar-$$.log, shots-$$/, failure-$$.png, windows-$$.txt" >&2
  fi
  if [ -f "$logfile" ]; then
    echo "--- end of vellumar.log:" >&2
    tail -n 30 "$logfile" >&2
  fi
  if [ -f "$work/output" ]; then
    echo "--- end of the program's output:" >&2
    tail -n 10 "$work/output" >&2
  fi
  exit 1
}

# A test sends every input to the program through stalled (xdotool through
# xdo) and acts only on an idle program: each act waits for the program to
# confirm it before the next, by its own line of the input log followed by
# "Input idle", or by a window or a menu that shows followed by the idle line
# wait_for_idle asks for. Inputs meant to come as fast as a hand gives them go
# in one xdotool call.
#
# Stall mode (VELLUMAR_TEST_STALL set): the program is stopped (SIGSTOP)
# before each input and continued when the test next waits on it, so every
# input reaches a busy program. What a loaded machine does now and then
# happens at every step. An input goes out in the background meanwhile:
# some go out only once the program takes them.
process_state() { awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null; }
stall_mode() { [ -n "${VELLUMAR_TEST_STALL:-}" ] && [ -n "$pid" ]; }
input=""
stalled()
{
  stall_mode || { "$@"; return; }
  input_sent || fail "an input could not be sent"
  kill -STOP "$pid" 2>/dev/null || { "$@"; return; }
  local deadline=$((SECONDS + patience))
  until [ "$(process_state "$pid")" = T ] || [ $SECONDS -ge $deadline ]; do sleep 0.01; done
  "$@" &
  input=$!
}
xdo() { stalled xdotool "$@"; }
# Lets a stopped program run again; every wait on the program begins with it.
resume() { ! stall_mode || [ "$(process_state "$pid")" != T ] || kill -CONT "$pid" 2>/dev/null; }
# Waits until the input sent last in stall mode has gone out, letting the
# program run if it has not; fails when the input could not be sent.
input_sent()
{
  [ -n "$input" ] || return 0
  case "$(process_state "$input")" in "" | Z) ;; *) resume ;; esac
  wait "$input"
  local status=$?
  input=""
  return $status
}

cc -o "$work/x11window" "$here/x11window.c" -lX11 || fail "cannot build the window helper"
x11window() { "$work/x11window" "$@"; }

# The view logs each input event it has handled ("Input: OnLeftUp 312 240",
# the handler and the position in the view, or the key code), the main
# window's commands by their handler ("Input: OnToolAddNode") and "Input
# idle" once its queue has drained after them: the tests act, then wait for
# that.
export VELLUMAR_INPUT_LOG=1
# The longest wait on the program for anything: a loaded machine takes a
# minute to start it and renders a frame in seconds, and some actions
# render many. Only a failure waits that long.
patience=300

# The working folder, holding a link to the media as the program expects, and
# the engine log the program writes there. Tests may point both elsewhere.
rundir="$work/run"
mkdir -p "$rundir"
ln -s "$media" "$rundir/Media"
logfile="$rundir/vellumar.log"

# Starts the program in $rundir with the given arguments; its output goes to
# $work/output.
start_program()
{
  (cd "$rundir" && exec "$program" "$@") >"$work/output" 2>&1 &
  pid=$!
}

# Waits up to $2 seconds until the viewable top-level window named $1 exists;
# prints its id.
wait_for_window()
{
  local name=$1 deadline=$((SECONDS + $2)) id
  resume
  while [ $SECONDS -lt $deadline ]; do
    id=$(x11window find "$name" | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits up to $2 seconds until the engine log holds a line matching $1.
wait_for_log()
{
  local pattern=$1 deadline=$((SECONDS + $2))
  resume
  while [ $SECONDS -lt $deadline ]; do
    grep -q -- "$pattern" "$logfile" 2>/dev/null && return 0
    sleep 0.2
  done
  return 1
}

# Notes where the engine log ends now; settle waits for what comes after.
log_mark=0
mark_log() { log_mark=$(wc -l <"$logfile" 2>/dev/null) || log_mark=0; }

# Whether the engine log holds, after the mark, a line matching the extended
# regular expression $1.
logged_since_mark() { awk -v from="$log_mark" -v pattern="$1" 'NR > from && $0 ~ pattern { found = 1; exit }
  END { exit !found }' "$logfile" 2>/dev/null; }

# Waits until the engine log holds, after the mark, $2 lines (1 by default)
# matching the extended regular expression $1, and an idle line after them:
# the view has handled those events and whatever they queued.
settle()
{
  local pattern=$1 count=${2:-1} deadline=$((SECONDS + patience))
  resume
  while [ $SECONDS -lt $deadline ]; do
    awk -v from="$log_mark" -v pattern="$pattern" -v count="$count" '
      NR <= from { next }
      $0 ~ pattern { seen++; next }
      seen >= count && / Input idle$/ { found = 1; exit }
      END { exit !found }' "$logfile" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits until the program has nothing left to do, whatever it shows (a menu,
# a list, a dialog): asked with SIGUSR1, it logs "Input: OnIdleRequest" and
# then the idle line. The inputs sent before have gone out by then; the
# caller's mark of the log stays.
wait_for_idle()
{
  local mark=$log_mark
  input_sent || fail "an input could not be sent"
  resume
  mark_log
  kill -USR1 "$pid" 2>/dev/null || fail "the program is gone"
  settle "Input: OnIdleRequest$" || fail "the program did not become idle"
  log_mark=$mark
}

# Gives the window $1 the keyboard focus (there is no window manager to give
# it) once the program is idle, and waits until it has it.
focus_window() { wait_for_idle && xdo windowfocus --sync "$1"; }

# Waits until a menu or a list has opened (a window that bypasses the window
# manager shows); then until none is open; then until the program is idle.
popup_open() { x11window popups >/dev/null; }
popup_closed() { ! x11window popups >/dev/null; }
wait_for_popup() { eventually "$patience" popup_open && wait_for_idle; }
wait_for_no_popup() { eventually "$patience" popup_closed && wait_for_idle; }

# Waits up to $1 seconds for the program to end; its exit status goes to
# exit_status.
exit_status=""
wait_for_exit()
{
  local deadline=$((SECONDS + $1))
  resume
  while [ $SECONDS -lt $deadline ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      exit_status=$?
      pid=""
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# Closes the window $1 and expects the program to end cleanly: exit status 0
# and the engine's shut-down written to the end of its log.
close_and_expect_clean_exit()
{
  stalled x11window close "$1" || fail "cannot ask the main window to close"
  expect_clean_exit
}

# The program ends with status 0 and shuts the engine down.
expect_clean_exit()
{
  wait_for_exit "$patience" || fail "the program did not end after its window was closed"
  [ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"
  grep -q -- "\*-\*-\* OGRE Shutdown" "$logfile" || fail "the engine was not shut down"
  grep -q -- "Unloading library .*RenderSystem_GL" "$logfile" || fail "the render system was not unloaded"
}

# Prints "width height x y" of the render window inside the main window $1:
# the one window nested two levels deep.
render_window_geometry()
{
  local child grandchild
  for child in $(xwininfo -children -id "$1" | awk '/^ +0x/ {print $1}'); do
    grandchild=$(xwininfo -children -id "$child" | awk '/^ +0x/ {print $1; exit}')
    if [ -n "$grandchild" ]; then
      xwininfo -id "$grandchild" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h, x, y}'
      return 0
    fi
  done
  return 1
}

# Prints the share, in percent, of the pixels of the screen region
# "width height x y" that are neither the empty view's grey nor the sky, and
# the number of distinct colours among them.
ground_share()
{
  local w=$1 h=$2 x=$3 y=$4 shot="$work/shot-$RANDOM.png"
  import -window root -crop "${w}x${h}+${x}+${y}" "$shot" 2>/dev/null || return 1
  convert "$shot" -format %c histogram:info:- | awk '
    { count = $1 + 0; split(substr($2, 2, length($2) - 2), c, ",")
      total += count
      sky = (c[1] - 194)^2 + (c[2] - 219)^2 + (c[3] - 237)^2 < 48
      grey = (c[1] - 128)^2 + (c[2] - 128)^2 + (c[3] - 128)^2 < 48
      if (!sky && !grey) { ground += count; colours++ } }
    END { printf "%d %d\n", total ? 100 * ground / total : 0, colours }'
}

# Prints the share, in percent, of the empty view's grey in the screen region
# "width height x y".
empty_share()
{
  local w=$1 h=$2 x=$3 y=$4
  import -window root -crop "${w}x${h}+${x}+${y}" "$work/empty.png" 2>/dev/null || return 1
  convert "$work/empty.png" -format %c histogram:info:- | awk '
    { count = $1 + 0; split(substr($2, 2, length($2) - 2), c, ",")
      total += count
      if ((c[1] - 128)^2 + (c[2] - 128)^2 + (c[3] - 128)^2 < 48) grey += count }
    END { printf "%d\n", total ? 100 * grey / total : 0 }'
}

# Runs the command until it succeeds, for up to $1 seconds.
eventually()
{
  local deadline=$((SECONDS + $1))
  shift
  resume
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.3
  done
}

# True when at least $1 percent of the render window of the main window $2
# shows the ground, in at least 50 colours (a texture, not a flat fill).
ground_shown()
{
  local width height x y share colours
  read -r width height x y <<<"$(render_window_geometry "$2")"
  read -r share colours <<<"$(ground_share "$width" "$height" "$x" "$y")"
  [ "${share:-0}" -ge "$1" ] && [ "${colours:-0}" -ge 50 ]
}

# True when at least 90 percent of the render window of the main window $1
# shows the grey of an empty view.
view_empty()
{
  local width height x y
  read -r width height x y <<<"$(render_window_geometry "$1")"
  [ "$(empty_share "$width" "$height" "$x" "$y")" -ge 90 ]
}

# --- Input in the view ------------------------------------------------------
# Where the render window of the main window $1 is on the screen: vw, vh (its
# size) and vx, vy (its upper left corner).
view_geometry() { read -r vw vh vx vy <<<"$(render_window_geometry "$1")" && [ -n "$vy" ]; }

# The input log's pattern of a mouse event of the handler at a point of the
# screen over the view.
mouse_event() { echo "Input: $1 $(($2 - vx)) $(($3 - vy))\$"; }

# Whether the mouse is at the point of the screen; whether it is over the view.
pointer_at() { [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd' ')" = "$1 $2" ]; }
pointer_in_view()
{
  local x y
  read -r x y <<<"$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd' ')"
  [ "$x" -ge "$vx" ] && [ "$x" -lt $((vx + vw)) ] && [ "$y" -ge "$vy" ] && [ "$y" -lt $((vy + vh)) ]
}

# Moves the mouse to the point of the view, from inside or outside it, and
# returns once the view has handled the move (and so every input before it).
# A move into the view waits until the program is idle first, and is then
# confirmed by the idle line asked for after it: one that reached a busy
# program all the same may come to the view only as the pointer's entry, and
# the move itself never. Then a small move inside the view and back brings
# the mouse there, each confirmed the same way.
hover()
{
  local x=$1 y=$2 nudge=1 tries
  pointer_at "$x" "$y" && return 0
  if pointer_in_view; then
    mark_log
    xdo mousemove "$x" "$y"
    settle "$(mouse_event OnMotion "$x" "$y")" || fail "the view did not handle the move to $x $y"
    return 0
  fi
  wait_for_idle
  [ $((x + 1)) -lt $((vx + vw)) ] || nudge=-1
  for tries in 1 2 3 4 5; do
    mark_log
    xdo mousemove "$x" "$y"
    wait_for_idle
    logged_since_mark "$(mouse_event OnMotion "$x" "$y")" && return 0
    xdo mousemove $((x + nudge)) "$y"
    wait_for_idle
  done
  fail "the view did not handle the move to $x $y"
}

# A left click at the point of the view, handled.
click()
{
  hover "$1" "$2"
  mark_log
  xdo click 1
  settle "$(mouse_event OnLeftUp "$1" "$2")" || fail "the view did not handle the click at $1 $2"
}

# Moves the mouse from the view to the point outside it; returns once the view
# has seen the pointer leave.
leave_view()
{
  mark_log
  xdo mousemove "$1" "$2"
  settle "Input: OnLeaveWindow " || fail "the view did not see the pointer leave for $1 $2"
}

# Clicks at the point outside the view where a command of the main window
# sits (a tool, a mode); returns once the command, named by its handler
# (an extended regular expression), has run and the program is idle.
command_click()
{
  local x=$1 y=$2 handler=$3
  mark_log
  xdo mousemove "$x" "$y" click 1
  settle "Input: $handler\$" || fail "the command $handler did not run after a click at $x $y"
}
