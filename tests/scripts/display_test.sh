#!/usr/bin/env bash
# display.sh never lets a pass run blind or end without a word: without xdotool it refuses to
# start; a program that runs over its time is stopped with the X server's and openbox's logs kept
# and printed; a program that fails keeps them too; one that passes keeps nothing.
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
for p in bash sleep kill mkdir rm cp cat mktemp seq head touch timeout Xvfb openbox; do
  found=$(command -v "$p") && ln -s "$found" "$work/bin/$p"
done
out=$(env PATH="$work/bin" SARVEL_DISPLAY_LOGS="$work/logs0" bash "$display" true 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "without xdotool the pass started and passed"
grep -q "xdotool is missing" <<<"$out" || fail "without xdotool, no word of it: $out"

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

# Failed: the logs kept; passed: nothing kept.
SARVEL_DISPLAY_LOGS="$work/logs2" bash "$display" false >/dev/null 2>&1 && fail "a failed program passed"
[ -f "$work/logs2/xvfb.log" ] || fail "a failed program: xvfb.log not kept"
SARVEL_DISPLAY_LOGS="$work/logs3" bash "$display" true >/dev/null 2>&1 || fail "a program that passed failed"
[ -z "$(ls -A "$work/logs3" 2>/dev/null)" ] || fail "a program that passed kept logs"

if [ "$failures" -gt 0 ]; then
  echo "display_test.sh: $failures failures"
  exit 1
fi
echo "display_test.sh: every case passed"
