#!/usr/bin/env bash
# The layering check passes on the tree and refuses each kind of breach (the window rule has its
# own test, window_rule_test.sh): every case below is planted
# at once in one copy of the tree (lines added at the end of a file, or a new file), the check runs
# once on the copy, and each refused case must be reported at one of its own lines with its text,
# each passed case at none.
# Usage: bash tests/scripts/layering_test.sh <root of the tree>
set -uo pipefail
# shellcheck source=tests/scripts/piante.sh
source "$(dirname "${BASH_SOURCE[0]}")/piante.sh"
root=$(cd "${1:?root of the tree}" && pwd)
script="$root/scripts/layering.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

bash "$script" "$root" >/dev/null 2>&1 || { echo "FAIL: the tree itself breaks the layering"; failures=$((failures + 1)); }

mkdir -p "$work/tree/scripts"
cp -r "$root/src" "$root/tests" "$root/tools" "$work/tree/"
cp "$root/scripts/layers.txt" "$work/tree/scripts/"

# Case texts go through printf %b: "\n" is a new line of the file, "\\n" a backslash and n.
# file | text added | what the report says
refused=(
    # Includes against scripts/layers.txt, and sqlite3 outside the data layer.
    'src/platform/dao/field.cpp|#include "shared/servizi/Formato.h"|platform/dao may not use shared/servizi'
    'src/shared/servizi/Formato.cpp|#include "shared/accesso/DbAccess.h"|shared/servizi may not use shared/accesso'
    'src/shared/accesso/Ricerca.cpp|#include "shared/finestre/GesTab.h"|shared/accesso may not use shared/finestre'
    'src/shared/servizi/Formato.cpp|#include "platform/forms/msgbox.h"|shared/servizi may not use platform/forms'
    'src/parties/InsClie.cpp|#include "details/GesColli.h"|parties may not use details'
    'src/tables/Cambi.cpp|#include "model/Modello.h"|tables may not use model'
    'src/model/Piede.cpp|#include "catalogue/dati/Avvio.h"|model may not use catalogue'
    'src/model/Piede.cpp|#include "platform/forms/msgbox.h"|model may not use platform/forms'
    'src/model/Piede.cpp|#include <sqlite3.h>|sqlite3 outside src/platform/dao'
    'src/editor/FexCorpo.cpp|#include <QSqlDatabase>|sqlite3 outside src/platform/dao'
    # A folder inside another with a row of its own is reached only as the rows say: a walled
    # window folder of the test's own sees the model but not its helpers on the data layer, nor a
    # folder hidden inside the table access.
    'scripts/layers.txt|prova: model shared/finestre -platform/dao -shared/dati -model/dati\nshared/accesso/interni: shared/accesso|'
    'src/prova/Finestra.cpp|#include "model/dati/Campi.h"|prova may not use model/dati'
    'src/prova/Finestra.cpp|#include "shared/accesso/interni/Cache.h"|prova may not use shared/accesso/interni'
    # A folder no row names takes the "*" row, walled as the window folders are.
    'src/nuova/Finestra.cpp|#include "platform/dao/dao.h"|nuova may not use platform/dao'
    'src/nuova/Finestra.cpp|#include "model/dati/Campi.h"|nuova may not use model/dati'




    # An include through a linked folder and back, or by an absolute path.
    'src/shared/finestre/GesTab.cpp|#include "shared/finestre/../../platform/dao/dao.h"|a path through ".."'
    'src/tables/Cambi.cpp|#include "../platform/dao/dao.h"|a path through ".."'
    'src/tables/Cambi.cpp|#include "/work/src/platform/dao/dao.h"|an absolute path'
    # Catch blocks that pass the error over.
    'src/model/Piede.cpp|void f() { try { } catch (const dao::Error&) { return; } }|the error is passed over'
    'src/model/Testata.cpp|void f() { try { } catch (...) { } }|the error is passed over'
    'src/tables/Cambi.cpp|int f() { try { } catch (const dao::Error& e) { Q_UNUSED(e); } return 0; }|the error is passed over'
    'src/tables/Cambi.cpp|int g() { try { } catch (const dao::Error& e) { (void)e; } return 0; }|the error is passed over'
    'src/tables/Cambi.cpp|int h() { try { } catch (const dao::Error& e) { std::ignore = e; } return 0; }|the error is passed over'
    'src/tables/Cambi.cpp|int k() {\n    try {\n    } catch (const dao::Error& e) {\n        if (e.number() == 3022) {\n        }\n    }\n    return 0;\n}|the error is passed over'
    'src/tariff/Menzioni.cpp|void f() { try { } catch (const dao::Error& e) { g("e"); /* e */ } } // MsgBox throw|the error is passed over'
    'src/tables/Cambi.cpp|int m() {\n    try {\n    } catch (const dao::Error& e) {\n        const int n = e.number();\n        (void)n;\n    }\n    return 0;\n}|the error is passed over'
    'src/tables/Cambi.cpp|int p() {\n    try {\n    } catch (const dao::Error& e) {\n        switch (e.number()) {\n        default:\n            break;\n        }\n    }\n    return 0;\n}|the error is passed over'
    'src/printing/Righe.cpp|void f() { try { } catch (const dao::Error&) { try { } catch (const dao::Error& s) { SARVEL_ERRORE_IGNORATO(s); } } }|the error is passed over'
    'src/shared/accesso/Uffici.cpp|void f() {\n    try {\n    } catch (const dao::Error&) {\n        x = 0; // MsgBox\n    }\n}|the error is passed over'
    'src/tables/Cambi.cpp|void q1() {\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] const auto copia = e;\n    }\n}|the error is passed over'
    'src/tables/Cambi.cpp|void q2() {\n    try {\n    } catch (const dao::Error& e) {\n        static_cast<void>(e.number());\n    }\n}|the error is passed over'
    'src/tables/Cambi.cpp|void q3() {\n    try {\n    } catch (const dao::Error& e) {\n        e.number();\n    }\n}|the error is passed over'
    'src/tables/Cambi.cpp|void q4() {\n    try {\n    } catch (const dao::Error& e) {\n        Q_UNUSED(e.number());\n    }\n}|the error is passed over'
    'src/tables/Cambi.cpp|void q5() {\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] int n = e.number();\n    }\n}|the error is passed over'
)
# file | text added: nothing reported at its lines.
passed=(
    # The error the table access throws, dao:: in a comment.
    'src/editor/FexCorpo.cpp|void f() { try { } catch (const dao::Error& e) { throw; } } // not dao::Recordset'
    # The model's own headers, and its helpers on the data layer using them in turn.
    'src/prova/Finestra.cpp|#include "model/Modello.h"'
    'src/nuova/Finestra.cpp|#include "model/Modello.h"'
    'src/model/dati/Campi.h|#include "model/Modello.h"'
    # Catch blocks that leave a trace, rethrow, show or hand the error on.
    'src/model/Articolo.cpp|void f() { try { } catch (const dao::Error& scartato) { SARVEL_ERRORE_ATTESO(scartato); } }'
    'src/model/Campi.cpp|int f() { try { } catch (const dao::Error& e) { return e.number(); } return 0; }'
    'src/model/Campi.cpp|int g() {\n    try {\n    } catch (const dao::Error& e) {\n        switch (e.number()) {\n        case 3021:\n            return 1;\n        default:\n            break;\n        }\n    }\n    return 0;\n}'
    'src/model/Campi.cpp|int h() {\n    try {\n    } catch (const dao::Error& e) {\n        const int n = e.number();\n        return n;\n    }\n    return 0;\n}'
    'src/model/Colonne.cpp|void f() { try { } catch (...) { g(); throw; } }'
    'src/model/Colonne.cpp|int g() {\n    try {\n    } catch (const dao::Error& e) {\n        const auto copia = e;\n        return copia.number();\n    }\n    return 0;\n}'
    'src/tables/AggUffici.cpp|void f() { try { } catch (const dao::Error&) { forms::MsgBox(QStringLiteral("}"), 0); } }'
    'src/platform/dao/values.cpp|void f() { try { } catch (const Error&) { detail::traceExpected(Q_FUNC_INFO); } }'
    'src/shared/accesso/Clienti.cpp|void f() {\n    try {\n    } catch (const dao::Error&) {\n        // passed over\n        SARVEL_ERRORE_IGNORATO(scartato);\n    }\n}'
)

pianta_tutti
out=$(bash "$script" "$work/tree" 2>&1)
[ $? -eq 1 ] || { echo "FAIL: the planted breaches are not refused"; failures=$((failures + 1)); }
giudica "$out" "layering: "

[ $failures -eq 0 ] && echo "layering test: ok"
exit $((failures > 0))
