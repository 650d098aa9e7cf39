#!/usr/bin/env bash
# The window rule on the compiler's view of the code: what the wall between the windows and the data
# layer cannot see, SQL text in a window and an error dropped in a catch block
# (scripts/window_rule.py, with libclang over the build's compile_commands.json). Fails (exit 1)
# with one line a finding, "layering: file:line: what".
# Usage: bash scripts/window-rule.sh BUILD
set -uo pipefail
# From a clean environment (scripts/clean-env.sh: the script runs again under it); Python isolated.
here=${BASH_SOURCE[0]%/*}
[[ "$here" != "${BASH_SOURCE[0]}" ]] || here=.
source "$here/clean-env.sh" -- "$@"
build=${1:?build folder (configured by CMake)}
cd "$here/.."
out=$(python3 -I -B scripts/window_rule.py "$build")
rc=$?
if [ $rc -ne 0 ]; then
    echo "window rule: could not run ($rc)" >&2
    exit 1
fi
if [ -n "$out" ]; then
    sed 's/^/layering: /' <<<"$out" >&2
    echo "window rule: $(wc -l <<<"$out") breach(es)" >&2
    exit 1
fi
echo "window rule: ok"
