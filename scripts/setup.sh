#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the format check need, when missing.
set -euo pipefail
# qt6-translations-l10n: Qt's own texts (context menus, dialogs) in Italian; clang-format is for
# scripts/format.sh. poppler-utils is for the tests only: pdftotext and pdftoppm read back the PDF
# the print draws; so are xvfb and openbox, the X server and window manager of the pass on a real
# display. python3 runs the window rule of scripts/layering.sh (scripts/windows.py, the standard library
# only). libxcb1-dev and libxcb-xinput-dev (found through pkg-config): the form kit asks the X window
# manager for each window's decorations and sees a click on a window under a modal one; xdotool
# clicks and minimises windows as a user does in that pass.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev libgtest-dev
    libgmock-dev libxcb1-dev libxcb-xinput-dev fonts-liberation sqlite3 poppler-utils xvfb openbox xdotool clang-format python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
