#!/usr/bin/env bash
# Runs a test program on a real X server with a window manager: an Xvfb of its own at 1024x768 on
# a free display number, openbox on it; both are stopped when the program ends. A program that
# ends before its last case (GoogleTest's premature-exit file left) fails. The program is
# stopped after SARVEL_DISPLAY_LIMIT seconds (default 100), the screen as it stood kept first:
# under CTest's own time limit, which kills everything without a word. When the program fails
# or is stopped and SARVEL_DISPLAY_LOGS names a folder, the X server's and openbox's logs are kept
# there beside the screens the failed, stuck or crashed cases left (tests/display/ServerX.cpp) and
# the program's own output, and printed. The folder is emptied at each start: a copy of the last failed run's stays
# in the folder of the same name ending in "-failed" until another run fails.
# Usage: display.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
# The cases drive the X server with xdotool: without it they could only fail, one by one.
for programma in Xvfb openbox xdotool tee; do
  if ! command -v "$programma" >/dev/null; then
    echo "display.sh: $programma is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
lavoro=$(mktemp -d)
xvfb=""
openbox=""
logs=${SARVEL_DISPLAY_LOGS:-}
if [ -n "$logs" ]; then
  mkdir -p "$logs"
  rm -f "$logs"/*.png "$logs"/*.log
fi
limite=${SARVEL_DISPLAY_LIMIT:-100}
copia=""
fine() {
  local esito=$?
  # A subshell of the script (the clock below) stopped before it has set its own traps runs this
  # trap too: only the script itself stops the servers, keeps the logs and empties its folder.
  [ "$BASHPID" = "$$" ] || exit "$esito"
  # Every step runs, whatever one before it met: the logs are kept even when a stop fails.
  set +e
  for processo in $openbox $xvfb; do
    kill "$processo" 2>/dev/null || true
    wait "$processo" 2>/dev/null || true
  done
  # The program's output ends with its copy (at most 5 s: a process it left may hold the pipe).
  if [ -n "$copia" ]; then
    exec 4>&-
    for _ in $(seq 50); do
      kill -0 "$copia" 2>/dev/null || break
      sleep 0.1
    done
    kill "$copia" 2>/dev/null || true
  fi
  if [ "$esito" -ne 0 ] && [ -n "$logs" ]; then
    [ -f "$lavoro/programma.log" ] && cp "$lavoro/programma.log" "$logs/program.log"
    for log in xvfb openbox; do
      [ -f "$lavoro/$log.log" ] || continue
      cp "$lavoro/$log.log" "$logs/$log.log"
      echo "---- $log log ($logs/$log.log) ----"
      cat "$lavoro/$log.log"
    done
    for schermo in "$logs"/*.png; do
      [ -e "$schermo" ] && echo "screen kept: $schermo"
    done
    rm -rf "$logs-failed"
    cp -r "$logs" "$logs-failed" && echo "this failed run's logs and screens also kept in $logs-failed"
  fi
  rm -rf "$lavoro"
  exit "$esito"
}
trap fine EXIT
# Xvfb picks the first free display number itself and writes it on descriptor 3. It never resets
# when its last client leaves (the checks below connect and leave before openbox holds it): a
# reset drops the connections being made meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$lavoro/numero" 2>"$lavoro/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$lavoro/numero" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$lavoro/numero" ]; then
  echo "display.sh: Xvfb did not start" >&2
  cat "$lavoro/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$lavoro/numero")"
export QT_QPA_PLATFORM=xcb
# The number is written before the server answers on a busy machine: openbox starts once it does
# (at most 30 s).
for _ in $(seq 300); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "display.sh: Xvfb does not answer on $DISPLAY" >&2
  cat "$lavoro/xvfb.log" >&2
  exit 1
fi
# openbox with no session manager and a configuration folder of its own.
XDG_CONFIG_HOME="$lavoro/config" openbox --sm-disable >"$lavoro/openbox.log" 2>&1 &
openbox=$!
# The program starts once openbox manages the screen: its desktop is on the root window (xdotool
# reads it from there and fails while no window manager has put it). At most 30 s.
pronto=false
for _ in $(seq 300); do
  kill -0 "$openbox" 2>/dev/null || break
  if xdotool get_desktop >/dev/null 2>&1; then
    pronto=true
    break
  fi
  sleep 0.1
done
if ! $pronto; then
  echo "display.sh: openbox did not start" >&2
  cat "$lavoro/openbox.log" >&2
  exit 1
fi
# The program runs in the background; at its time limit the screen is saved (the program started
# again as its helper "schermo") while its windows still stand, then it is stopped.
# Its output goes on to the caller as it comes, and into a file kept if it fails.
# GoogleTest keeps this file while its cases run: still there at the end, the program left early.
export TEST_PREMATURE_EXIT_FILE="$lavoro/in-corso"
exec 4> >(tee "$lavoro/programma.log")
copia=$!
"$@" >&4 2>&4 &
programma=$!
(
  trap 'kill "$pausa" 2>/dev/null; exit 0' TERM
  sleep "$limite" >/dev/null 2>&1 &
  pausa=$!
  wait "$pausa"
  kill -0 "$programma" 2>/dev/null || exit 0
  : >"$lavoro/scaduto"
  echo "display.sh: $1 ran over its $limite s: stopped" >&2
  if [ -n "$logs" ]; then
    SARVEL_SCHERMO="$logs/stopped.png" "$1" --figlio=schermo || true
  fi
  kill -TERM "$programma" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$programma" 2>/dev/null || exit 0
    sleep 0.1 >/dev/null 2>&1
  done
  kill -KILL "$programma" 2>/dev/null || true
) &
orologio=$!
esito=0
wait "$programma" || esito=$?
kill "$orologio" 2>/dev/null || true
wait "$orologio" 2>/dev/null || true
[ -e "$lavoro/scaduto" ] && exit 1
if [ -e "$TEST_PREMATURE_EXIT_FILE" ] && [ "$esito" -le 128 ]; then
  echo "display.sh: $1 ended (status $esito) before its last case: the cases after it did not run" >&2
  [ "$esito" -ne 0 ] || esito=1
fi
# Ended by a signal: the program keeps its screen first where it can (a crash); where it could not
# (killed), the screen as it stands now.
if [ "$esito" -gt 128 ] && [ -n "$logs" ] && ! compgen -G "$logs/*.png" >/dev/null; then
  echo "display.sh: $1 ended by signal $((esito - 128))" >&2
  SARVEL_SCHERMO="$logs/ended-by-signal.png" "$1" --figlio=schermo || true
fi
exit "$esito"
