#!/usr/bin/env bash
# Started from a folder without media, the program uses the media beside its
# executable; with no media anywhere, or a resource configuration that is no
# readable file, it says so and ends cleanly.
source "$(dirname "$0")/common.bash"

# Media beside the executable: the program moves there and writes its log there.
mkdir -p "$work/bin" "$work/elsewhere"
cp "$program" "$work/bin/vellumar"
ln -s "$media" "$work/bin/Media"
program="$work/bin/vellumar"
rundir="$work/elsewhere"
logfile="$work/bin/vellumar.log"
start_program
window=$(wait_for_window vellumar 60) || fail "media beside the executable: no main window"
wait_for_log "Roads: 0 - Buildings: 0" 30 || fail "media beside the executable: no statistics line"
close_and_expect_clean_exit "$window"

# No media anywhere: the missing configuration is reported, nothing opens.
rm "$work/bin/Media"
logfile="$work/elsewhere/vellumar.log"
start_program
box=$(wait_for_window "Exception!" 60) || fail "no error box without media"
wait_for_log "Application::OnInit() - Exception:" 10 || fail "the start-up error was not logged"
grep -q "resources.cfg" "$logfile" || fail "the error does not name the resource configuration"
[ -z "$(x11window find vellumar)" ] || fail "the main window opened without media"
x11window close "$box"
wait_for_exit 30 || fail "the program did not end after the error box"
[ "$exit_status" -ne 0 ] || fail "the program reported success without media"
grep -q -- "\*-\*-\* OGRE Shutdown" "$logfile" || fail "the engine was not shut down"

# A resource configuration that is no readable file counts as missing.
expect_missing_configuration()
{
  local case=$1 box
  rm -f "$logfile"
  start_program
  box=$(wait_for_window "Exception!" 60) || fail "$case: no error box"
  grep -q "FileNotFoundException: .*resources.cfg" "$logfile" || fail "$case: not reported as a missing configuration"
  x11window close "$box"
  wait_for_exit 30 || fail "$case: the program did not end after the error box"
  [ "$exit_status" -eq 255 ] || fail "$case: the program ended with status $exit_status"
}
mkdir -p "$work/elsewhere/Media/resources.cfg"
expect_missing_configuration "a folder"
rmdir "$work/elsewhere/Media/resources.cfg"
mkfifo "$work/elsewhere/Media/resources.cfg"
expect_missing_configuration "a pipe"
echo "media found beside the executable; missing media reported"
