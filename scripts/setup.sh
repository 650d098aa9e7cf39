#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the format check need, when missing.
set -euo pipefail
# qt6-translations-l10n: Qt's own texts (context menus, dialogs) in Italian; clang-format is for
# scripts/format.sh. poppler-utils is for the tests only: pdftotext and pdftoppm read back the PDF
# the print draws; so are xvfb and openbox, the X server and window manager of the pass on a real
# display. python3 and python3-clang-14 (libclang's own bindings) run the window rule
# (scripts/window_rule.py). dosfstools and fusefat are for the tests too: a FAT file system made and
# mounted through FUSE, a folder without unnamed files or hard links, as a USB stick is.
# libcups2-dev: the printer layer sends its jobs and reads the queues through libcups; cups and
# cups-client are for the tests, which start a CUPS server of their own (skipped without it).
# libxcb1-dev and libxcb-xinput-dev (found through pkg-config): the form kit asks the X window
# manager for each window's decorations and sees a click on a window under a modal one; xdotool
# clicks and minimises windows as a user does in that pass.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev libgtest-dev
    libgmock-dev libxcb1-dev libxcb-xinput-dev libcups2-dev cups cups-client fonts-liberation sqlite3
    poppler-utils xvfb openbox xdotool clang-format python3 python3-clang-14 dosfstools fusefat)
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
