#!/usr/bin/env bash
# display.sh never lets a pass run blind or end without a word: without xdotool it refuses to
# start (without timeout, which it does not use, it runs); a program that leaves before its last
# case fails; a program that runs over its time is stopped with the X server's and openbox's logs kept
# and printed; a program that fails, or that a signal ends, keeps them too, with its output, in a
# copy the next run leaves; one that passes keeps nothing.
# Usage: bash tests/scripts/display_test.sh <root of the tree>
set -uo pipefail
root=$(cd "${1:?root of the tree}" && pwd)
display="$root/tests/scripts/display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A PATH with every program display.sh uses but xdotool.
mkdir -p "$work/bin"
for p in bash sleep kill mkdir rm cp cat mktemp seq head touch tee Xvfb openbox; do
  found=$(command -v "$p") && ln -s "$found" "$work/bin/$p"
done
out=$(env PATH="$work/bin" SARVEL_DISPLAY_LOGS="$work/logs0" bash "$display" true 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "without xdotool the pass started and passed"
grep -q "xdotool is missing" <<<"$out" || fail "without xdotool, no word of it: $out"

# Without timeout, which it does not use, it runs (with xdotool).
found=$(command -v xdotool) && ln -s "$found" "$work/bin/xdotool"
env PATH="$work/bin" SARVEL_DISPLAY_LOGS="$work/logsT" bash "$display" true >/dev/null 2>&1 ||
  fail "without timeout a program that passed failed"
rm -f "$work/bin/xdotool"

# A program that leaves before its last case (its GoogleTest's file of a run under way left) fails.
out=$(SARVEL_DISPLAY_LOGS="$work/logsP" bash "$display" bash -c ': >"$TEST_PREMATURE_EXIT_FILE"' 2>&1) &&
  fail "a program that left before its last case passed"
grep -q "before its last case" <<<"$out" || fail "a program that left early: no word of it: $out"

# Over its time: stopped in a few seconds, the logs kept and printed.
start=$(date +%s)
out=$(SARVEL_DISPLAY_LOGS="$work/logs1" SARVEL_DISPLAY_LIMIT=2 bash "$display" sleep 60 2>&1)
status=$?
took=$(($(date +%s) - start))
[ "$status" -ne 0 ] || fail "a program over its time passed"
[ "$took" -lt 20 ] || fail "a program over its time ran $took s"
grep -q "ran over its 2 s" <<<"$out" || fail "a program over its time was stopped without a word: $out"
for log in xvfb openbox; do
  [ -f "$work/logs1/$log.log" ] || fail "a program over its time: $log.log not kept"
  grep -q -- "---- $log log" <<<"$out" || fail "a program over its time: $log.log not printed"
done

# Failed: the logs and the program's output kept, also in the folder of the last failed run;
# passed: nothing kept, and the last failed run's folder left as it was.
out=$(SARVEL_DISPLAY_LOGS="$work/logs2" bash "$display" bash -c 'echo "parola del programma"; exit 1' 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a failed program passed"
before=$failures
grep -q "parola del programma" <<<"$out" || fail "a failed program: its output not shown: $out"
[ -f "$work/logs2/xvfb.log" ] || fail "a failed program: xvfb.log not kept"
grep -q "parola del programma" "$work/logs2/program.log" 2>/dev/null || fail "a failed program: its output not kept"
grep -q "parola del programma" "$work/logs2-failed/program.log" 2>/dev/null ||
  fail "a failed program: no copy of its logs in logs2-failed"
if [ "$failures" -gt "$before" ]; then
  echo "display.sh ended with status $status, saying:"
  echo "$out"
  echo "kept: $(ls -A "$work/logs2" "$work/logs2-failed" 2>&1 | tr '\n' ' ')"
fi
SARVEL_DISPLAY_LOGS="$work/logs2" bash "$display" true >/dev/null 2>&1 || fail "a program that passed failed"
[ -z "$(ls -A "$work/logs2" 2>/dev/null)" ] || fail "a program that passed kept logs"
[ -f "$work/logs2-failed/xvfb.log" ] || fail "a run that passed emptied the last failed run's logs"

# Ended by a signal: failed, said, the logs kept.
out=$(SARVEL_DISPLAY_LOGS="$work/logs3" bash "$display" bash -c 'kill -SEGV $$' 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "a program ended by a signal passed"
grep -q "ended by signal 11" <<<"$out" || fail "a program ended by a signal: no word of it: $out"
if [ ! -f "$work/logs3/xvfb.log" ]; then
  fail "a program ended by a signal: xvfb.log not kept (status $status, kept: $(ls -A "$work/logs3" | tr '\n' ' '))"
  echo "$out"
fi

if [ "$failures" -gt 0 ]; then
  echo "display_test.sh: $failures failures"
  exit 1
fi
echo "display_test.sh: every case passed"
