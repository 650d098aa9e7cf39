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
    'src/tariff/GesMenz.cpp|static auto piantaSei = &std::remove_pointer_t<decltype(std::declval<shared::TabellaDati&>().get())>::update;|a window calls the data layer itself'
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
    # Code that is the window's: a friend class, a nested class, a struct holding its boxes or the
    # window by reference (each defined in a file of its own), a free function taking the window.
    'src/tables/PiantaF.h|#pragma once\n#include "shared/finestre/EditorRecord.h"\nclass PiantaFAmica;\nclass PiantaF : public shared::EditorRecord {\n    friend class PiantaFAmica;\n};|'
    'src/tables/PiantaFAmica.h|#pragma once\n#include "shared/accesso/DbAccess.h"\nclass PiantaFAmica {\npublic:\n    void scrivi(shared::TabellaDati& t);\n};|'
    'src/tables/PiantaFAmica.cpp|#include "tables/PiantaFAmica.h"\n#include "tables/PiantaF.h"\nvoid PiantaFAmica::scrivi(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
    'src/tables/PiantaG.h|#pragma once\n#include "shared/finestre/EditorRecord.h"\n#include "shared/accesso/DbAccess.h"\nclass PiantaG : public shared::EditorRecord {\npublic:\n    struct Passi {\n        void scrivi(shared::TabellaDati& t);\n    };\n};|'
    'src/tables/PiantaGPassi.cpp|#include "tables/PiantaG.h"\nvoid PiantaG::Passi::scrivi(shared::TabellaDati& t) { t->update(); }|a window calls the data layer itself'
    'src/tables/PiantaH.h|#pragma once\n#include "platform/forms/controls.h"\n#include "shared/accesso/DbAccess.h"\nstruct PiantaH {\n    forms::TextBox (&caselle)[3];\n    void scrivi(shared::TabellaDati& t);\n};\nstruct PiantaHBis {\n    PiantaH& vista;\n    void scrivi(shared::TabellaDati& t);\n};|'
    'src/tables/PiantaHScrivi.cpp|#include "tables/PiantaH.h"\nvoid PiantaH::scrivi(shared::TabellaDati& t) { (*t)["CODICE"] = caselle[0].Text(); }|a window calls the data layer itself'
    'src/tables/PiantaHBis.cpp|#include "tables/PiantaH.h"\nvoid PiantaHBis::scrivi(shared::TabellaDati& t) { (*t)["CODICE"] = vista.caselle[0].Text(); }|a window calls the data layer itself'
    'src/tables/PiantaI.cpp|#include "tables/PiantaM.h"\n#include "shared/accesso/DbAccess.h"\nvoid piantaI(PiantaM& w, shared::TabellaDati& t)\n{\n    (void)w;\n    t->update();\n}|a window calls the data layer itself'
    # A unit clang cannot read whole (a moc file not made yet) is a failure, never a pass.
    'src/tables/PiantaR.cpp|#include "shared/finestre/EditorRecord.h"\nclass PiantaR : public shared::EditorRecord {\n};\n#include "PiantaR.moc"|clang does not read the unit src/tables/PiantaR.cpp'

    # Templates and generic lambdas used with the data layer: a name it shares with other classes.
    'src/tariff/GesMenz.cpp|#include <functional>\n#include <fstream>\n#include <QProcess>\n#include "shared/accesso/Ricerca.h"|'
    'src/tariff/GesMenz.cpp|template <class T>\nvoid piantaT1(T& t)\n{\n    t->edit();\n    t->update();\n}\nvoid piantaT1Uso(shared::TabellaDati& t) { piantaT1(t); }|used with a data-layer type'
    'src/tariff/GesMenz.cpp|void piantaT2(shared::TabellaDati& t)\n{\n    [](auto& r) {\n        r.edit();\n        r.update();\n    }(*t);\n}|used with a data-layer type'
    'src/tariff/GesMenz.cpp|void piantaT3(shared::TabellaDati& t)\n{\n    std::function<void(shared::TabellaDati&)> f = [](auto& r) {\n        r->edit();\n        r->update();\n    };\n    f(t);\n}|used with a data-layer type'
    'src/tariff/GesMenz.cpp|void piantaT3Bis(shared::TabellaDati& t)\n{\n    auto f = [](auto& r) { r->update(); };\n    f(t);\n}|used with a data-layer type'
    'src/tariff/GesMenz.cpp|template <class D>\nvoid piantaT4(D& db)\n{\n    db.readRowsWhile(QString(), {}, [](const auto&) { return true; });\n}|a name only the data layer has'
    'src/tariff/GesMenz.cpp|template <class R>\nbool piantaT5(R& r)\n{\n    return r->eof();\n}\nbool piantaT5Uso(shared::TabellaDati& t) { return piantaT5(t); }|used with a data-layer type'
    # A generic write wrapper and a member-pointer constant of a table-access header.
    'src/tariff/TabelleClienti.h|template <class R, class... A>\nvoid piantaEseguiDelete(R& r, A&&...)\n{\n    r.deleteRow();\n}\ninline constexpr auto piantaAggiorna = &dao::Recordset::update;|'
    'src/tariff/GesMenz.cpp|void piantaW1(shared::TabellaDati& t) { piantaEseguiDelete(*t, 1); }|a generic function on the data layer'
    'src/tariff/GesMenz.cpp|void piantaW2(shared::TabellaDati& t) { std::invoke(piantaAggiorna, *t); }|a member pointer of the data layer'
    # SQL built over several statements, in one literal with its conflict clause, and the text of a
    # reader written or given in braces.
    'src/tariff/GesMenz.cpp|void piantaS8(const shared::LeggiRiga& riga, const QString& codice)\n{\n    QString sql = "UPDATE LOCALITA";\n    sql += " SET DESCRIZIONE = ?";\n    sql += " WHERE CODICE = ?";\n    shared::LeggiRigheTabelle({sql, {codice, codice}}, riga);\n}|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|void piantaS9(const shared::LeggiRiga& riga, const QString& testo) { shared::LeggiRigheTabelle({testo, {}}, riga); }|a window writes the SQL text'
    'src/tariff/GesMenz.cpp|static const char* piantaS10 = "UPDATE OR REPLACE LOCALITA SET DESCRIZIONE = ?";|a window runs SQL itself'
    'src/tariff/GesMenz.cpp|void piantaS11(const QString& testo)\n{\n    shared::ricerche.SqlRicerca = testo;\n    shared::ApriTabDog(2);\n}|a window writes the SQL text'
    # Catch blocks that drop the error, however written.
    'src/tariff/GesMenz.cpp|void piantaC1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] const auto copia = e;\n    }\n}|the error is passed over'
    'src/tariff/GesMenz.cpp|void piantaC2()\n{\n    try {\n    } catch (const dao::Error& e) {\n        static_cast<void>(e.number());\n    }\n}|the error is passed over'
    'src/tariff/GesMenz.cpp|void piantaC3()\n{\n    try {\n    } catch (const dao::Error& e) {\n        e.number();\n    }\n}|the error is passed over'
    'src/tariff/GesMenz.cpp|void piantaC4()\n{\n    try {\n    } catch (const dao::Error& e) {\n        Q_UNUSED(e.number());\n    }\n}|the error is passed over'
    'src/tariff/GesMenz.cpp|void piantaC5()\n{\n    try {\n    } catch (const dao::Error& e) {\n        [[maybe_unused]] int n = e.number();\n    }\n}|the error is passed over'
    'src/tariff/GesMenz.cpp|void piantaC7()\n{\n    try {\n    } catch (const dao::Error& e) {\n        int numero = e.number();\n        numero = 0;\n        shared::messaggi.NumeroErrore = numero;\n    }\n}|the error is passed over'
    'src/tariff/GesMenz.cpp|void piantaC6()\n{\n    try {\n    } catch (const dao::Error& e) {\n        if (e.description() == QString()) {\n        }\n        std::ignore = e;\n    }\n}|the error is passed over'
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
    # Names the data layer shares with the standard library and Qt, in templates used with neither.
    'src/tariff/GesMenz.cpp|template <class S>\nbool onestoT1(S& in)\n{\n    return in.eof();\n}\nbool onestoT1Uso(std::ifstream& f) { return onestoT1(f); }'
    'src/tariff/GesMenz.cpp|template <class P>\nint onestoT2(P& p)\n{\n    return p.execute(QStringLiteral("true"), QStringList());\n}\nint onestoT2Uso(QProcess& p) { return onestoT2(p); }'
    'src/tariff/GesMenz.cpp|static const QString onestoT3 = QStringLiteral("End");'
    'src/tariff/GesMenz.cpp|void onestoT4()\n{\n    struct {\n        QString sql;\n    } s;\n    s.sql = QStringLiteral("Stampa");\n    (void)s;\n}'
    # The data layer's values shown: a date, a kind of field, a row handed over.
    'src/tariff/GesMenz.cpp|QString onestoT5(double x) { return dao::serialToDate(x).toString(QStringLiteral("dd/MM/yyyy")); }'
    'src/tariff/GesMenz.cpp|bool onestoT6(dao::FieldType t) { return t == dao::FieldType::Text; }'
    'src/tariff/GesMenz.cpp|void onestoT7(const shared::QueryElenco& q, QStringList& l)\n{\n    shared::LeggiRigheTabelle(q, [&](const dao::TextRow& r) {\n        l << r.text(0);\n        return true;\n    });\n    shared::LeggiRigheTabelle(q, [&](const auto& r) {\n        l << r.text(0);\n        return true;\n    });\n}'
    # Catch blocks that hand the error on: returned, stored, deciding.
    'src/tariff/GesMenz.cpp|int onestoC1()\n{\n    try {\n    } catch (const dao::Error& e) {\n        const auto copia = e;\n        return copia.number();\n    }\n    return 0;\n}'
    'src/tariff/GesMenz.cpp|void onestoC2(int& n)\n{\n    try {\n    } catch (const dao::Error& e) {\n        n = e.number();\n    }\n}'
    'src/tariff/GesMenz.cpp|bool onestoC3()\n{\n    try {\n    } catch (const dao::Error& e) {\n        if (e.number() == 3022)\n            return false;\n    }\n    return true;\n}'
    # The data layer in code that is no window's (read in the batch of the planted window).
    'src/tariff/RecordMenzione.cpp|#include "platform/dao/dao.h"\nstatic dao::Recordset* onestoTredici = nullptr;'
)

pianta_tutti
mapfile -t units < <(printf '%s\n' "${piantati[@]}" | grep '\.cpp$' | sort -u)

out=$("$py" "$rule" "$build" --root "$work/tree" --only "${units[@]}" 2>&1)
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: the rule did not run ($rc): $out"; failures=$((failures + 1)); }
giudica "$out" ""

[ $failures -eq 0 ] && echo "window rule test: ok"
exit $((failures > 0))
