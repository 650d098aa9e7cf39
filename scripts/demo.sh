#!/usr/bin/env bash
# Installs what is missing, builds the program, the company tool and the sqlite3 shell's text
# collation (build/jettext.so, README.md) only (no tests, no benchmarks),
# creates the demo company (once) and starts the program on it.
# The settings file is looked for beside the program, then in the user's configuration folder:
# the demo points that folder at the demo company.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sarvelex sarvel_newcompany jettext
demo="${SARVEL_DEMO_DIR:-$HOME/.local/share/sarvelex-demo}"
[ -f "$demo/SarvelEx.ini" ] || ./build/sarvel_newcompany --demo "$demo"
XDG_CONFIG_HOME="$demo" exec ./build/sarvelex "$@"
