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
    # A subfolder of a window folder, at any depth, is the window's (CMake links it into the
    # window's include tree), a "dati" inside it too: only X/dati is X's table access.
    'src/editor/porte/Porta.h|#include "platform/dao/dao.h"|editor may not use platform/dao'
    'src/tables/porte/dati/Porta.h|#include "shared/dati/Registri.h"|tables may not use shared/dati'
    'scripts/layers.txt|prova2/dati: shared/accesso|'
    'src/prova2/porte/dati/Porta.h|#include "platform/dao/dao.h"|prova2 may not use platform/dao'




    # A file of a window folder by another name than .h or .cpp.
    'src/editor/Piantina.inl|#include "platform/dao/dao.h"|editor may not use platform/dao'
    # An include through a linked folder and back, or by an absolute path.
    'src/shared/finestre/GesTab.cpp|#include "shared/finestre/../../platform/dao/dao.h"|a path through ".."'
    'src/tables/Cambi.cpp|#include "../platform/dao/dao.h"|a path through ".."'
    'src/tables/Cambi.cpp|#include "/work/src/platform/dao/dao.h"|an absolute path'
)
# file | text added: nothing reported at its lines.
passed=(
    # The error the table access throws, dao:: in a comment.
    'src/editor/FexCorpo.cpp|void f() { try { } catch (const dao::Error& e) { throw; } } // not dao::Recordset'
    # The model's own headers, and its helpers on the data layer using them in turn.
    'src/prova/Finestra.cpp|#include "model/Modello.h"'
    'src/nuova/Finestra.cpp|#include "model/Modello.h"'
    'src/model/dati/Campi.h|#include "model/Modello.h"'
)

pianta_tutti
out=$(bash "$script" "$work/tree" 2>&1)
[ $? -eq 1 ] || { echo "FAIL: the planted breaches are not refused"; failures=$((failures + 1)); }
giudica "$out" "layering: "

[ $failures -eq 0 ] && echo "layering test: ok"
exit $((failures > 0))
