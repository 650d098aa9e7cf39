#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the format check need, when missing.
set -euo pipefail
# qt6-translations-l10n: Qt's own texts (context menus, dialogs) in Italian; clang-format is for
# scripts/format.sh. poppler-utils is for the tests only: pdftotext and pdftoppm read back the PDF
# the print draws; so are xvfb and openbox, the X server and window manager of the pass on a real
# display. python3 and python3-clang-14 (libclang's own bindings) run the window rule
# (scripts/window_rule.py). dosfstools and fusefat are for the tests too: a FAT file system made and
# mounted through FUSE, a folder without unnamed files or hard links, as a USB stick is; bindfs, a
# FUSE view of a local folder, the same files reached by a second road; exfatprogs and exfat-fuse, an
# exFAT file system made and mounted through FUSE on a loop device, as a large USB stick is; samba and
# smbnetfs, an SMB share of a server of the tests' own (smbd on a loopback address) mounted through
# FUSE, as an office's server is reached.
# libcups2-dev: the printer layer sends its jobs and reads the queues through libcups; cups and
# cups-client are for the tests, which start a CUPS server of their own (skipped without it).
# libxcb1-dev and libxcb-xinput-dev (found through pkg-config): the form kit asks the X window
# manager for each window's decorations and sees a click on a window under a modal one; xdotool
# clicks and minimises windows as a user does in that pass. fonts-noto-color-emoji draws the emoji
# a box or a list holds (flags, skin tones, joined emoji) where the desktop has no font for them.
# lld links the build's executables faster than GNU ld.
packages=(g++ lld cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev libgtest-dev
    libgmock-dev libxcb1-dev libxcb-xinput-dev libcups2-dev cups cups-client fonts-liberation
    fonts-noto-color-emoji sqlite3
    poppler-utils xvfb openbox xdotool clang-format python3 python3-clang-14 python3-xlib dosfstools fusefat bindfs
    exfatprogs exfat-fuse samba smbnetfs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
# apt-get, waiting while another apt or dpkg run (an unattended upgrade) holds its locks.
apt_get() {
  local uscita
  for _ in $(seq 120); do
    if uscita=$($SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1); then
      [ -z "$uscita" ] || echo "$uscita"
      return 0
    fi
    if ! grep -q -e 'Could not get lock' -e 'Unable to lock' -e 'is another process using it' <<<"$uscita"; then
      echo "$uscita" >&2
      return 1
    fi
    echo "setup.sh: another package manager holds the lock: waiting" >&2
    sleep 5
  done
  echo "$uscita" >&2
  return 1
}
if [ ${#missing[@]} -gt 0 ]; then
  apt_get update -qq
  apt_get install -y -qq "${missing[@]}"
fi
