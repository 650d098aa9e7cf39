#!/usr/bin/env bash
# The layering check passes on the tree and fails on each kind of breach, shown on a copy of the
# tree with one wrong line added.
# Usage: bash tests/scripts/layering_test.sh <root of the tree>
set -uo pipefail
root=$(cd "${1:?root of the tree}" && pwd)
script="$root/scripts/layering.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$root/src" "$root/tests" "$root/tools" "$work/tree/"
}

bash "$script" "$root" >/dev/null 2>&1 || { echo "FAIL: the tree itself breaks the layering"; failures=$((failures + 1)); }

# file to change | line added | text the report must contain
cases=(
    'src/platform/dao/field.cpp|#include "shared/servizi/Formato.h"|platform/dao may not use shared/servizi'
    'src/shared/servizi/Formato.cpp|#include "shared/accesso/DbAccess.h"|shared/servizi may not use shared/accesso'
    'src/shared/accesso/Ricerca.cpp|#include "shared/finestre/GesTab.h"|shared/accesso may not use shared/finestre'
    'src/shared/servizi/Formato.cpp|#include "platform/forms/msgbox.h"|shared/servizi may not use platform/forms'
    'src/parties/InsClie.cpp|#include "details/GesColli.h"|parties may not use details'
    'src/tables/Cambi.cpp|#include "model/Modello.h"|tables may not use model'
    'src/model/Piede.cpp|#include "catalogue/Avvio.h"|model may not use catalogue'
    'src/model/Piede.cpp|#include "platform/forms/msgbox.h"|model may not use platform/forms'
    'src/model/Piede.cpp|#include <sqlite3.h>|sqlite3 outside src/platform/dao'
    'src/shared/finestre/GesTab.cpp|static const char* q = "SELECT CODICE FROM X";|a window runs SQL itself'
    'src/shared/finestre/EleCli.cpp|void f(dao::Database\& db) { db.execute(QString()); }|a window runs SQL itself'
)
for c in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$c"
    copy
    printf '%s\n' "$line" >>"$work/tree/$file"
    out=$(bash "$script" "$work/tree" 2>&1)
    rc=$?
    if [ $rc -ne 1 ] || ! grep -qF "$expected" <<<"$out"; then
        echo "FAIL: $file + '$line': exit $rc, expected a report with '$expected'; got:"
        echo "$out"
        failures=$((failures + 1))
    fi
done

[ $failures -eq 0 ] && echo "layering test: ok"
exit $((failures > 0))
