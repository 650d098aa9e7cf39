#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo company (once) and starts the program on it.
# The settings file is looked for beside the program, then in the user's configuration folder:
# the demo points that folder at the demo company.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo="${SARVEL_DEMO_DIR:-$HOME/.local/share/sarvelex-demo}"
[ -f "$demo/SarvelEx.ini" ] || ./build/sarvel_newcompany --demo "$demo"
XDG_CONFIG_HOME="$demo" exec ./build/sarvelex "$@"
