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

# A copy of the tree, made once; each later call puts back the files the cases changed.
touched=()
copy() {
    if [ ! -d "$work/tree" ]; then
        mkdir -p "$work/tree"
        cp -r "$root/src" "$root/tests" "$root/tools" "$work/tree/"
    fi
    local f
    for f in "${touched[@]}"; do cp "$root/$f" "$work/tree/$f"; done
    touched=()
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
    'src/shared/finestre/EleCli.cpp|void f(dao::Database\& db) { db.execute(QString()); }|a window calls a recordset or database itself'
    'src/parties/AggFiliali.cpp|void f(X\& db) { db.execute("DELETE FROM FILIALI"); }|src/parties/AggFiliali.cpp:'
    'src/tariff/GesMenz.cpp|void f() { auto rs = shared::avvio.DbDogana->openTable(QString()); rs->addNew(); rs->update(); }|a window calls a recordset or database itself'
    'src/editor/FexTestaControlli.cpp|static const char* q = "select codice from x";|a window runs SQL itself'
    'src/tables/AggNazioni.h|inline void f(shared::TabellaDati\& t) { (*t)["CODICE"] = 1; }|a window calls a recordset or database itself'
    'src/details/AggSicur.cpp|void f(shared::TabellaDati\& t) { t->seek("=", 1); }|src/details/AggSicur.cpp:'
    'src/editor/GesPS.cpp|static dao::Recordset* serie = nullptr;|src/editor/GesPS.cpp:'
    'src/tariff/GesTaric.h|inline auto p = dao::zeroDate();|a window names dao::'
    'src/editor/FexCorpoTotali.cpp|static dao::Recordset* rs = nullptr;|src/editor/FexCorpoTotali.cpp:'
    'src/shared/finestre/FinestraElenco.cpp|void f() { throw dao::Error(dao::errObjectClosed, QString()); }|a window names dao::'
)
for c in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$c"
    copy
    touched+=("$file")
    printf '%s\n' "$line" >>"$work/tree/$file"
    out=$(bash "$script" "$work/tree" 2>&1)
    rc=$?
    if [ $rc -ne 1 ] || ! grep -qF "$expected" <<<"$out"; then
        echo "FAIL: $file + '$line': exit $rc, expected a report with '$expected'; got:"
        echo "$out"
        failures=$((failures + 1))
    fi
done

# Lines a window file may hold: the error its table access throws, dao:: in a comment, and any
# dao:: in a table-access file.
passes=(
    'src/editor/FexCorpo.cpp|void f() { try { } catch (const dao::Error\& e) { throw; } } // not dao::Recordset'
    'src/editor/ArticoliDati.cpp|static dao::Recordset* rs = nullptr;'
)
for c in "${passes[@]}"; do
    IFS='|' read -r file line <<<"$c"
    copy
    touched+=("$file")
    printf '%s\n' "$line" >>"$work/tree/$file"
    if ! out=$(bash "$script" "$work/tree" 2>&1); then
        echo "FAIL: $file + '$line' refused; got:"
        echo "$out"
        failures=$((failures + 1))
    fi
done

# Catch blocks: each line added at the end of its own file; those that pass the error over are
# reported at their line, the others pass. One copy for all.
catch_refused=(
    'src/model/Piede.cpp|void f() { try { } catch (const dao::Error&) { return; } }'
    'src/model/Testata.cpp|void f() { try { } catch (...) { } }'
    'src/tables/Cambi.cpp|int f() { try { } catch (const dao::Error& e) { Q_UNUSED(e); } return 0; }'
    'src/tariff/Menzioni.cpp|void f() { try { } catch (const dao::Error& e) { g("e"); /* e */ } } // MsgBox throw'
    'src/printing/Righe.cpp|void f() { try { } catch (const dao::Error&) { try { } catch (const dao::Error& s) { SARVEL_ERRORE_IGNORATO(s); } } }'
    'src/shared/accesso/Uffici.cpp|void f() {\n    try {\n    } catch (const dao::Error&) {\n        x = 0; // MsgBox\n    }\n}'
)
catch_passed=(
    'src/model/Articolo.cpp|void f() { try { } catch (const dao::Error& scartato) { SARVEL_ERRORE_ATTESO(scartato); } }'
    'src/model/Campi.cpp|int f() { try { } catch (const dao::Error& e) { return e.number(); } return 0; }'
    'src/model/Colonne.cpp|void f() { try { } catch (...) { g(); throw; } }'
    'src/tables/AggUffici.cpp|void f() { try { } catch (const dao::Error&) { forms::MsgBox(QStringLiteral("}"), 0); } }'
    'src/platform/dao/values.cpp|void f() { try { } catch (const Error&) { detail::traceExpected(Q_FUNC_INFO); } }'
    'src/shared/accesso/Clienti.cpp|void f() {\n    try {\n    } catch (const dao::Error&) {\n        // passed over\n        SARVEL_ERRORE_IGNORATO(scartato);\n    }\n}'
)
copy
for c in "${catch_refused[@]}" "${catch_passed[@]}"; do
    IFS='|' read -r file line <<<"$c"
    touched+=("$file")
    printf '%b\n' "$line" >>"$work/tree/$file"
done
out=$(bash "$script" "$work/tree" 2>&1)
[ $? -eq 1 ] || { echo "FAIL: catch blocks passing errors over not refused"; failures=$((failures + 1)); }
for c in "${catch_refused[@]}" "${catch_passed[@]}"; do
    IFS='|' read -r file line <<<"$c"
    n=$(wc -l <"$root/$file")
    added=$(printf '%b\n' "$line" | grep -n 'catch' | head -1 | cut -d: -f1)
    at="$file:$((n + added)):"
    reported=no
    grep -qF "$at" <<<"$out" && reported=yes
    case " ${catch_refused[*]} " in
        *"$c"*) want=yes ;;
        *) want=no ;;
    esac
    if [ $reported != $want ]; then
        echo "FAIL: $file + '$line': reported $reported, expected $want; got:"
        echo "$out"
        failures=$((failures + 1))
    fi
done

[ $failures -eq 0 ] && echo "layering test: ok"
exit $((failures > 0))
