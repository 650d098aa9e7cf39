#!/usr/bin/env bash
# Installs what is missing, builds the program, the company tool and the sqlite3 shell's text
# collation (build/jettext.so, README.md) only (scripts/build.sh: from a clean environment), creates
# the demo company (once) and starts the program on it, on the caller's desktop (its display, its
# locale: the program is the user's, as from a menu).
# The settings file is looked for beside the program, then in the user's configuration folder:
# the demo points that folder at the demo company.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clean-env.sh --prefix
"${clean_env[@]}" /bin/bash scripts/build.sh sarvelex sarvel_newcompany jettext
demo="${SARVEL_DEMO_DIR:-$HOME/.local/share/sarvelex-demo}"
[ -f "$demo/SarvelEx.ini" ] || ./build/sarvel_newcompany --demo "$demo"
XDG_CONFIG_HOME="$demo" exec ./build/sarvelex "$@"
