#!/usr/bin/env bash
# The window rule (scripts/window_rule.py) refuses each road a window could take to the data and
# passes honest code: every case below is planted at once in one copy of src/ (lines added at the
# end of a file, or a new file; each compiles), the rule reads the units holding the planted files
# with the build's flags, and each refused case must be reported at one of its own lines with its
# text, each passed case at none. The tree itself passes first.
# Usage: bash tests/scripts/window_rule_test.sh <build folder> <root of the tree>
set -uo pipefail
# shellcheck source=tests/scripts/piante.sh
source "$(dirname "${BASH_SOURCE[0]}")/piante.sh"
build=$(cd "${1:?build folder}" && pwd)
root=$(cd "${2:?root of the tree}" && pwd)
rule="$root/scripts/window_rule.py"
py=/usr/bin/python3
[ -x "$py" ] || py=python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/tree"
cp -r "$root/src" "$work/tree/"

# Case texts go through printf %b: "\n" is a new line of the file.
# file | text added | what the report says ("" for a file that only sets the case up)
refused=(
    # A table handle from a table-access function, written through.
    'src/tariff/GesMenz.cpp|#include "shared/accesso/ElenchiRicerca.h"\n#include <QListView>\n#include <QScreen>\n#include <QTextStream>\n#include <QApplication>\nstatic int t = 0;|'
    'src/tariff/GesMenz.cpp|void piantaUno(const shared::ArchivioDati& db)\n{\n    auto t = shared::ApriTabellaGesTab(db, "TabellaMenzioni");\n    t->addNew();\n}|a window calls the data layer itself'
    'src/tariff/GesMenz.cpp|void piantaUnoBis(shared::TabellaDati& t) { (*t)["CODICE"] = QString("X"); }|a window calls the data layer itself'
    'src/tariff/GesMenz.cpp|void piantaUnoTer(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
    # In a function template, resolved and dependent.
    'src/tariff/GesMenz.cpp|template <class T>\nvoid piantaDue(const shared::ArchivioDati& db, T)\n{\n    auto t = shared::ApriTabellaGesTab(db, "TabellaMenzioni");\n    t->edit();\n}|a window calls the data layer itself'
    'src/tariff/GesMenz.cpp|template <class T>\nvoid piantaTre(T& t)\n{\n    t->moveNext();\n}|a name only the data layer has'
    # Through decltype, a structured binding (a global of the same name declared before), a member
    # pointer, a macro of a table-access header.
    'src/tariff/GesMenz.cpp|void piantaQuattro(shared::TabellaDati& t)\n{\n    decltype(t.get()) r = t.get();\n    r->update();\n}|a window calls the data layer itself'
    'src/tariff/GesMenz.cpp|struct CoppiaCinque {\n    shared::TabellaDati* t;\n    int n;\n};\nvoid piantaCinque(CoppiaCinque c)\n{\n    auto [t, n] = c;\n    (*t)->update();\n}|a window calls the data layer itself'
    'src/tariff/GesMenz.cpp|static auto piantaSei = &shared::TabellaDati::element_type::update;|a window calls the data layer itself'
    'src/tariff/TabelleClienti.h|#define SCRIVI_RIGA(t) ((t)->update())|'
    'src/tariff/GesMenz.cpp|void piantaSette(shared::TabellaDati& t) { SCRIVI_RIGA(t); }|a window calls the data layer itself'
    # The data layer named.
    'src/tariff/GesMenz.cpp|static dao::Recordset* piantaOtto = nullptr;|a window names the data layer'
    'src/tariff/GesMenz.cpp|using namespace dao;|a window names the data layer'
    # SQL that does not start its literal, joined, built with .arg, and handed to a reader.
    'src/tariff/GesMenz.cpp|static const char* piantaS1 = "VALUES (1)";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* piantaS2 = "ATTACH DATABASE '"'"'altro.mdb'"'"' AS altro";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* piantaS3 = "BEGIN IMMEDIATE";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const QString piantaS4 = QString("DELETE ") + QString("FROM MENZIONI");|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const QString piantaS5 = QString("%1 FROM %2").arg("DELETE", "MENZIONI");|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|static const char* piantaS6 = "select\\tcodice from menzioni";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|void piantaS7(shared::QueryElenco& q, const QString& testo) { q.sql = testo; }|a window writes the SQL text'
    # A .cpp a window includes.
    'src/tariff/PiantaStrada.cpp|#include "shared/accesso/DbAccess.h"\ninline void piantaStrada(shared::TabellaDati& t)\n{\n    t->moveNext();\n}|a window calls the data layer itself'
    'src/tariff/GesMenz.cpp|#include <tariff/PiantaStrada.cpp>|'

    # Window classes however declared: on a mixin base, on an alias whose name another file reuses,
    # a member defined through a class alias in a file of its own, a friend defined in its own file.
    'src/tables/PiantaM.h|#pragma once\n#include "shared/finestre/EditorRecord.h"\ntemplate <class B>\nclass ConTasti : public B {\n};\nclass PiantaM : public ConTasti<shared::EditorRecord> {\n};|'
    'src/tables/PiantaM.cpp|#include "tables/PiantaM.h"\n#include "shared/accesso/DbAccess.h"\nvoid piantaM(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
    'src/tables/PiantaNAltro.h|#pragma once\nnamespace altrove {\nusing BaseN = int;\n}|'
    'src/tables/PiantaN.h|#pragma once\n#include "shared/finestre/EditorRecord.h"\nnamespace tables {\nusing BaseN = shared::EditorRecord;\nclass PiantaN : public BaseN {\n};\n} // namespace tables|'
    'src/tables/PiantaN.cpp|#include "tables/PiantaN.h"\n#include "tables/PiantaNAltro.h"\n#include "shared/accesso/DbAccess.h"\nvoid piantaN(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
    'src/tables/PiantaP.h|#pragma once\n#include "shared/finestre/EditorRecord.h"\nclass PiantaP : public shared::EditorRecord {\npublic:\n    void carica();\n};|'
    'src/tables/PiantaPCarica.cpp|#include "tables/PiantaP.h"\n#include "shared/accesso/DbAccess.h"\nusing AliasP = PiantaP;\nvoid AliasP::carica() {}\nvoid piantaP(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
    'src/tables/PiantaQ.h|#pragma once\n#include "shared/finestre/EditorRecord.h"\n#include "shared/accesso/DbAccess.h"\nclass PiantaQ : public shared::EditorRecord {\n    friend void amicaQ(shared::TabellaDati& t);\n};|'
    'src/tables/PiantaQAmica.cpp|#include "tables/PiantaQ.h"\nvoid amicaQ(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
)
# file | text added: nothing reported at its lines.
passed=(
    'src/tariff/GesMenz.cpp|void onestoUno(QWidget* w) { w->parentWidget()->update(); }'
    'src/tariff/GesMenz.cpp|void onestoDue(QListView* l) { l->model()->index(0, 0); }'
    'src/tariff/GesMenz.cpp|QString onestoTre() { return QGuiApplication::primaryScreen()->name(); }'
    'src/tariff/GesMenz.cpp|void onestoQuattro(QTextStream& s) { s.device()->seek(0); }'
    'src/tariff/GesMenz.cpp|void onestoCinque(QObject* o) { static_cast<QWidget*>(o)->close(); }'
    'src/tariff/GesMenz.cpp|void onestoSei()\n{\n    auto* w = QApplication::focusWidget();\n    w->close();\n}'
    'src/tariff/GesMenz.cpp|static const QString onestoSette = QStringLiteral("Create prima la cartella dei documenti");'
    'src/tariff/GesMenz.cpp|void onestoOtto(QWidget* w) { QMetaObject::invokeMethod(w, "update"); }'
    'src/tariff/GesMenz.cpp|int onestoNove(const dao::Error& e) { return e.number(); }'
    'src/tariff/GesMenz.cpp|void onestoDieci() { throw dao::Error(3024); }'
    'src/tariff/GesMenz.cpp|static const char* onestoUndici = "Stampa // SELECT"; // dao::Recordset'
    'src/tariff/GesMenz.cpp|QString onestoDodici(const shared::QueryElenco& q) { return q.sql; }'
    # The data layer in table-access code, and a file that only uses a window.
    'src/editor/ArticoliDati.cpp|static dao::Recordset* onestoTredici = nullptr;'
)

pianta_tutti
mapfile -t units < <(printf '%s\n' "${piantati[@]}" | grep '\.cpp$' | sort -u)

out=$("$py" "$rule" "$build" --root "$work/tree" --only "${units[@]}" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: the rule did not run ($rc): $out"; failures=$((failures + 1)); }
giudica "$out" ""

[ $failures -eq 0 ] && echo "window rule test: ok"
exit $((failures > 0))
