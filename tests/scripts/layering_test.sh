#!/usr/bin/env bash
# The layering check passes on the tree and refuses each kind of breach: every case below is planted
# at once in one copy of the tree (lines added at the end of a file, or a new file), the check runs
# once on the copy, and each refused case must be reported at one of its own lines with its text,
# each passed case at none.
# Usage: bash tests/scripts/layering_test.sh <root of the tree>
set -uo pipefail
root=$(cd "${1:?root of the tree}" && pwd)
script="$root/scripts/layering.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

bash "$script" "$root" >/dev/null 2>&1 || { echo "FAIL: the tree itself breaks the layering"; failures=$((failures + 1)); }

mkdir -p "$work/tree"
cp -r "$root/src" "$root/tests" "$root/tools" "$work/tree/"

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
    'src/model/Piede.cpp|#include "catalogue/Avvio.h"|model may not use catalogue'
    'src/model/Piede.cpp|#include "platform/forms/msgbox.h"|model may not use platform/forms'
    'src/model/Piede.cpp|#include <sqlite3.h>|sqlite3 outside src/platform/dao'

    # Roads to a table in window files, as written before.
    'src/shared/finestre/GesTab.cpp|static const char* q = "SELECT CODICE FROM X";|a window runs SQL itself'
    'src/shared/finestre/EleCli.cpp|void f(dao::Database& db) { db.execute(QString()); }|a window calls a recordset or database itself'
    'src/parties/AggFiliali.cpp|void f(X& db) { db.execute("DELETE FROM FILIALI"); }|a window'
    'src/tariff/GesMenz.cpp|void f() { auto rs = shared::avvio.DbDogana->openTable(QString()); rs->addNew(); rs->update(); }|a window calls a recordset or database itself'
    'src/editor/FexTestaControlli.cpp|static const char* q = "select codice from x";|a window runs SQL itself'
    'src/tables/AggNazioni.h|inline void f(shared::TabellaDati& t) { (*t)["CODICE"] = 1; }|a window calls a recordset or database itself'
    'src/details/AggSicur.cpp|void f(shared::TabellaDati& t) { t->seek("=", 1); }|a window calls a recordset'
    'src/editor/GesPS.cpp|static dao::Recordset* serie = nullptr;|a window names dao::'
    'src/tariff/GesTaric.h|inline auto p = dao::zeroDate();|a window names dao::'
    'src/editor/FexCorpoTotali.cpp|static dao::Recordset* rs = nullptr;|a window names dao::'
    'src/shared/finestre/FinestraElenco.cpp|void f() { throw dao::Error(dao::errObjectClosed, QString()); }|a window names dao::'
    # The menu of the header window: a class holding controls of the form kit.
    'src/editor/MenuTestata.cpp|static const char* q = "SELECT CODICE FROM DOGANE";|a window runs SQL itself'

    # Window classes however written: a declaration wrapped as the formatter wraps it, a base through
    # `using` or `typedef`, a class in a .cpp, alignas, a template.
    'src/tables/PiantaA.h|#pragma once\nclass PiantaA\n    : public shared::EditorRecord {\n};|'
    'src/tables/PiantaA.cpp|static const char* q = "DELETE FROM TabellaUffici";|a window runs SQL itself'
    'src/tables/PiantaB.h|#pragma once\nusing BasePiantaB = shared::EditorRecord;\nclass PiantaB : public BasePiantaB {\n};|'
    'src/tables/PiantaB.cpp|static const char* q = "DELETE FROM TabellaUffici";|a window runs SQL itself'
    'src/tables/PiantaC.h|#pragma once\ntypedef shared::FinestraElenco BasePiantaC;\nstruct PiantaC final : BasePiantaC {\n};|'
    'src/tables/PiantaC.cpp|static const char* q = "DELETE FROM TabellaUffici";|a window runs SQL itself'
    'src/tables/PiantaD.cpp|namespace {\nclass PiantaD : public forms::Form {\n};\n} // namespace\nstatic const char* q = "DELETE FROM TabellaUffici";|a window runs SQL itself'
    'src/tables/PiantaE.h|#pragma once\nclass alignas(8) PiantaE : public shared::EditorRecord {\n};|'
    'src/tables/PiantaE.cpp|static const char* q = "DELETE FROM TabellaUffici";|a window runs SQL itself'
    'src/tables/PiantaF.h|#pragma once\nclass PiantaF : public shared::EditorRecord {\n};|'
    # Its split files: a constructor alone, the return type on its own line, a definition indented
    # in its namespace, a blank before the parenthesis.
    'src/tables/PiantaFCostruttore.cpp|PiantaF::PiantaF()\n{\n    q = "DELETE FROM TabellaUffici";\n}|a window runs SQL itself'
    'src/tables/PiantaFCarica.cpp|bool\nPiantaF::carica()\n{\n    return shared::avvio.DbDogana->readRows(q, {}, f);\n}|a window calls a recordset or database itself'
    'src/tables/PiantaFScrivi.cpp|namespace tables {\n    void PiantaF::scrivi()\n    {\n        q = "DELETE FROM TabellaUffici";\n    }\n}|a window runs SQL itself'
    'src/tables/PiantaFMostra.cpp|void PiantaF::mostra ()\n{\n    q = "DELETE FROM TabellaUffici";\n}|a window runs SQL itself'
    'src/tables/PiantaG.h|#pragma once\ntemplate <class T>\nclass PiantaG : public shared::EditorRecord {\n};|'
    'src/tables/PiantaGCarica.cpp|template <class T>\nvoid PiantaG<T>::carica()\n{\n    q = "DELETE FROM TabellaUffici";\n}|a window runs SQL itself'

    # Every road: a recordset through a reference, dao through `using namespace`, an alias, a macro,
    # a member pointer, the index calls, a column by a name in a variable.
    'src/tariff/GesMenz.cpp|void f1(shared::TabellaDati& t)\n{\n    auto& r = *t;\n    r.edit();\n}|a window calls a recordset or database itself'
    'src/tariff/GesMenz.cpp|void f2(shared::TabellaDati& t)\n{\n    auto& r = *t;\n    r.update();\n}|a window calls a recordset or database itself'
    'src/tariff/GesMenz.cpp|using namespace dao;|a window names dao::'
    'src/tariff/Menzioni.h|inline void f3() { Transaction t; }|a window names a dao class'
    'src/tariff/GesMenz.cpp|namespace archivio = dao;|a window names dao::'
    'src/tariff/GesMenz.cpp|void f4() { archivio::Recordset* r = nullptr; }|a window names dao::'
    'src/tariff/GesMenz.cpp|#define NUOVA_RIGA(r) \\\n    (r)->    \\\n    addNew()|a window calls a recordset or database itself'
    'src/tariff/GesMenz.cpp|#define STRATO dao|a window names dao::'
    'src/tariff/GesMenz.cpp|static auto modifica = &shared::TabellaDati::element_type::edit;|a window calls a recordset or database itself'
    'src/tariff/GesMenz.cpp|void f5(shared::ArchivioDati db) { db->ensureWalkIndex(QString(), {}); }|a window calls a recordset or database itself'
    'src/tariff/GesMenz.cpp|void f6(shared::TabellaDati& rs, const QString& nome) { (*rs)[nome] = 1; }|a window calls a recordset or database itself'
    # SQL however spelt, and literals that look like comments.
    'src/tariff/GesMenz.cpp|static const char* q1 = "SELECT\\n CODICE FROM MENZIONI";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* q2 = "select\\tcodice from menzioni";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* q3 = R"(SELECT CODICE FROM MENZIONI)";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* q4 = R"sql(\n    select codice from menzioni)sql";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* q5 = "REPLACE INTO MENZIONI VALUES (1)";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* q6 = "WITH t AS (SELECT 1) SELECT * FROM t";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* q7 = "INSERT " "INTO MENZIONI VALUES (1)";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* a1 = "/*";\nstatic const char* q8 = "DELETE FROM MENZIONI";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* a2 = "//"; static const char* q9 = "DELETE FROM MENZIONI";|a window runs SQL itself'
    # A file a window includes holds the road, sqlite3 in a file that is no .h or .cpp.
    'src/tariff/GesMenz.cpp|#include "tariff/PiantaStrada.inc"|'
    'src/tariff/PiantaStrada.inc|static const char* qi = "DELETE FROM MENZIONI";|a window runs SQL itself'
    'src/tariff/PiantaStrada.inc|static int ri = sqlite3_exec(nullptr, "", nullptr, nullptr, nullptr);|sqlite3 outside src/platform/dao'
    'src/tariff/GesMenz.cpp|#include "PiantaStradaCpp.cpp"|'
    'src/tariff/PiantaStradaCpp.cpp|void fi(shared::TabellaDati& t) { t->moveNext(); }|a window calls a recordset or database itself'

    # Catch blocks that pass the error over.
    'src/model/Piede.cpp|void f() { try { } catch (const dao::Error&) { return; } }|the error is passed over'
    'src/model/Testata.cpp|void f() { try { } catch (...) { } }|the error is passed over'
    'src/tables/Cambi.cpp|int f() { try { } catch (const dao::Error& e) { Q_UNUSED(e); } return 0; }|the error is passed over'
    'src/tables/Cambi.cpp|int g() { try { } catch (const dao::Error& e) { (void)e; } return 0; }|the error is passed over'
    'src/tables/Cambi.cpp|int h() { try { } catch (const dao::Error& e) { std::ignore = e; } return 0; }|the error is passed over'
    'src/tables/Cambi.cpp|int k() {\n    try {\n    } catch (const dao::Error& e) {\n        if (e.number() == 3022) {\n        }\n    }\n    return 0;\n}|the error is passed over'
    'src/tariff/Menzioni.cpp|void f() { try { } catch (const dao::Error& e) { g("e"); /* e */ } } // MsgBox throw|the error is passed over'
    'src/printing/Righe.cpp|void f() { try { } catch (const dao::Error&) { try { } catch (const dao::Error& s) { SARVEL_ERRORE_IGNORATO(s); } } }|the error is passed over'
    'src/shared/accesso/Uffici.cpp|void f() {\n    try {\n    } catch (const dao::Error&) {\n        x = 0; // MsgBox\n    }\n}|the error is passed over'
)
# file | text added: nothing reported at its lines.
passed=(
    # The error the table access throws, dao:: in a comment, dao:: in a table-access file.
    'src/editor/FexCorpo.cpp|void f() { try { } catch (const dao::Error& e) { throw; } } // not dao::Recordset'
    'src/editor/ArticoliDati.cpp|static dao::Recordset* rs = nullptr;'
    # Honest calls that share a name with the recordset's, and SQL words in comments.
    'src/shared/finestre/EleColli.cpp|void g1(QWidget* w) { w->close(); }'
    'src/shared/finestre/EleColli.cpp|void g2(QFile* f) { f->seek(0); }'
    'src/shared/finestre/EleColli.cpp|void g3(QLabel& etichetta) { etichetta.update(); }'
    'src/shared/finestre/EleColli.cpp|void g4() { auto* pulsante = new QPushButton(); pulsante->close(); }'
    'src/tariff/GesMenz.cpp|// SELECT CODICE FROM MENZIONI; rs->addNew(); dao::Recordset\n/* db.execute("DELETE FROM X") */'
    'src/tariff/GesMenz.cpp|static const char* t1 = "Stampa // SELECT"; // dao::Recordset'
    # A file that only calls a window is no window file.
    'src/editor/ArticoliDati.cpp|static int g5() { return sizeof(FexTesta::Spazio); }'
    # Catch blocks that leave a trace, rethrow, show or hand the error on.
    'src/model/Articolo.cpp|void f() { try { } catch (const dao::Error& scartato) { SARVEL_ERRORE_ATTESO(scartato); } }'
    'src/model/Campi.cpp|int f() { try { } catch (const dao::Error& e) { return e.number(); } return 0; }'
    'src/model/Colonne.cpp|void f() { try { } catch (...) { g(); throw; } }'
    'src/tables/AggUffici.cpp|void f() { try { } catch (const dao::Error&) { forms::MsgBox(QStringLiteral("}"), 0); } }'
    'src/platform/dao/values.cpp|void f() { try { } catch (const Error&) { detail::traceExpected(Q_FUNC_INFO); } }'
    'src/shared/accesso/Clienti.cpp|void f() {\n    try {\n    } catch (const dao::Error&) {\n        // passed over\n        SARVEL_ERRORE_IGNORATO(scartato);\n    }\n}'
)

# Plants each case and keeps its lines: "file first last".
plant() {
    local file=$1 text=$2 path="$work/tree/$1" n=0 k
    [ -f "$path" ] && n=$(wc -l <"$path")
    mkdir -p "$(dirname "$path")"
    printf '%b\n' "$text" >>"$path"
    k=$(printf '%b\n' "$text" | wc -l)
    REPLY="$file $((n + 1)) $((n + k))"
}
refused_at=()
passed_at=()
for c in "${refused[@]}"; do
    IFS='|' read -r file line expected <<<"$c"
    plant "$file" "$line"
    refused_at+=("$REPLY")
done
for c in "${passed[@]}"; do
    IFS='|' read -r file line <<<"$c"
    plant "$file" "$line"
    passed_at+=("$REPLY")
done

out=$(bash "$script" "$work/tree" 2>&1)
[ $? -eq 1 ] || { echo "FAIL: the planted breaches are not refused"; failures=$((failures + 1)); }

# The reports at the lines of a case, in REPLY.
reports_at() {
    local file=$1 first=$2 last=$3
    REPLY=$(awk -v f="layering: $file:" -v a="$first" -v b="$last" \
        'index($0, f) == 1 { n = substr($0, length(f) + 1) + 0; if (n >= a && n <= b) print }' <<<"$out")
}
for i in "${!refused[@]}"; do
    IFS='|' read -r file line expected <<<"${refused[$i]}"
    [ -n "$expected" ] || continue # a file that only sets the case up
    read -r file first last <<<"${refused_at[$i]}"
    reports_at "$file" "$first" "$last"
    if ! grep -qF "$expected" <<<"$REPLY"; then
        echo "FAIL: $file + '$line' (lines $first-$last): expected a report with '$expected'; got:"
        echo "${REPLY:-nothing at those lines}"
        failures=$((failures + 1))
    fi
done
for i in "${!passed[@]}"; do
    IFS='|' read -r file line <<<"${passed[$i]}"
    read -r file first last <<<"${passed_at[$i]}"
    reports_at "$file" "$first" "$last"
    if [ -n "$REPLY" ]; then
        echo "FAIL: $file + '$line' (lines $first-$last) refused:"
        echo "$REPLY"
        failures=$((failures + 1))
    fi
done

[ $failures -eq 0 ] && echo "layering test: ok"
exit $((failures > 0))
