#!/usr/bin/env bash
# The help switch and a third parameter end the program before the engine
# starts; a parameter of one character counts as absent.
source "$(dirname "$0")/common.bash"

expect_end_before_engine()
{
  rm -f "$logfile"
  start_program "${@:2}"
  wait_for_exit 30 || fail "$1: the program did not end"
  [ "$exit_status" -ne 0 ] || fail "$1: the program reported success"
  [ ! -e "$logfile" ] || fail "$1: the engine was started"
}

expect_end_before_engine "-h" -h
grep -q "input file" "$work/output" || fail "-h: no usage text"
expect_end_before_engine "--help" --help
grep -q "output file" "$work/output" || fail "--help: no usage text"
expect_end_before_engine "three parameters" one.vrx two.vrx three.vrx
grep -qi "unexpected parameter" "$work/output" || fail "three parameters: the parser reported no error"

# A one-character input file counts as absent: a new document is started,
# without any error box.
start_program x
window=$(wait_for_window vellumar 60) || fail "one-character parameter: the main window did not appear"
wait_for_log "Roads: 0 - Buildings: 0" 30 || fail "one-character parameter: no statistics line"
eventually 10 ground_shown 30 "$window" || fail "one-character parameter: no terrain shown"
[ -z "$(x11window find "File error")" ] || fail "one-character parameter: a file error was shown"
close_and_expect_clean_exit "$window"
echo "command line handled"
