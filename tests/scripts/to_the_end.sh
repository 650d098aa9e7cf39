#!/usr/bin/env bash
# Runs a GoogleTest program and fails when it ended before its last case: a program that leaves
# (std::_Exit, exit) in the middle of a case ends with the status it chose and the cases after it
# never run. GoogleTest writes the file TEST_PREMATURE_EXIT_FILE names when it starts its cases and
# removes it once they have all run; a file still there after the program ended says it left early.
# Usage: to_the_end.sh PROGRAM [ARGUMENTS...]
set -uo pipefail
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
export TEST_PREMATURE_EXIT_FILE="$lavoro/in-corso"
"$@"
esito=$?
if [ -e "$TEST_PREMATURE_EXIT_FILE" ]; then
  echo "to_the_end.sh: $1 ended (status $esito) before its last case: the cases after it did not run" >&2
  [ "$esito" -ne 0 ] || esito=1
fi
exit "$esito"
