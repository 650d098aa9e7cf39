#!/usr/bin/env bash
# Another program of the suite writing a company file: the shell of the engine with the text
# collation (BUILD/jettext.so), which checks no column's width.
# Usage: bash tests/scripts/altro-programma.sh BUILD FILE STATEMENTS
set -euo pipefail
build=$1 file=$2 statements=$3
shell=$(command -v sqlite3) || { echo "the sqlite3 shell is a test dependency (scripts/setup.sh)" >&2; exit 2; }
[ -f "$build/jettext.so" ] || { echo "$build/jettext.so missing" >&2; exit 2; }
exec "$shell" -batch -cmd ".load $build/jettext" "$file" "$statements"
