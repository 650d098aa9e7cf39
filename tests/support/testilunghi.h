#pragma once
// Texts another program of the suite stores longer than their columns: every text column of a
// table, read from the database's own schema, planted in one shape with the row's other columns
// as they are.

#include "model/Colonne.h"
#include "platform/dao/dao.h"
#include "platform/forms/controls.h"
#include "support/RigaTenuta.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <span>
#include <vector>
#include <gtest/gtest.h>

namespace testsupport {

// A table's row another program writes texts into: the table, the row (`dove`) and the columns its
// test leaves out.
struct TabellaPiantata {
    QString nome, dove;
    std::function<bool(const QString&)> lasciata;
};

// Where the column's last place falls in the planted text.
enum class FormaLunga {
    Spazio,  // the column's last place the blank before " TAIL" and the column's number
    Lettera, // a letter, the text going on past it
    Dentro,  // the text ends before the column does
};

struct TestoPiantato {
    QString colonna;
    int larghezza = 0;
    QString testo;
    bool piuLungo() const { return testo.size() > larghezza; }
};

// The rounds of a window's test: texts that fit first (a column the program puts its own value
// into shows there), then the longer shapes with nothing typed, then the blank and the last word
// deleted in each box that shows one.
struct GiroLungo {
    FormaLunga forma;
    bool cambia;
};
inline constexpr GiroLungo GiriLunghi[] = {
    {FormaLunga::Dentro, false}, {FormaLunga::Spazio, false}, {FormaLunga::Lettera, false}, {FormaLunga::Spazio, true}};

// The column `nome` is one the record's column table holds as a number (a flag, a byte, a number
// held as text).
template <class R>
bool ColonnaNumerica(std::span<const model::campi::Colonna<R>> colonne, const QString& nome)
{
    bool numerica = false;
    for (const auto& c : colonne)
        c.perOgniColonna([&](const char* n, int) {
            if (nome == QLatin1String(n))
                numerica =
                    c.conversione == model::campi::Conversione::Diretta || model::campi::NumeroComeTesto(c.conversione);
        });
    return numerica;
}

// The column `nome` is a text the record's column table both reads and writes.
template <class R>
bool TestoDelleDueVie(std::span<const model::campi::Colonna<R>> colonne, const QString& nome)
{
    bool testo = false;
    for (const auto& c : colonne)
        c.perOgniColonna([&](const char* n, int) {
            if (nome == QLatin1String(n))
                testo = !c.ha(model::campi::NonLetta) && !c.ha(model::campi::NonScritta) &&
                        c.conversione != model::campi::Conversione::Diretta &&
                        !model::campi::NumeroComeTesto(c.conversione);
        });
    return testo;
}

// The text of shape `forma` for a column of `larghezza` places, told apart by `numero`.
inline QString TestoLungo(FormaLunga forma, int larghezza, int numero)
{
    switch (forma) {
    case FormaLunga::Spazio:
        return QString(larghezza - 1, QLatin1Char('X')) +
               QStringLiteral(" TAIL%1").arg(numero, 2, 10, QLatin1Char('0'));
    case FormaLunga::Lettera: return QString(larghezza, QLatin1Char('Y')) + QStringLiteral("Z%1").arg(numero);
    case FormaLunga::Dentro: break;
    }
    return QString(qMax(1, larghezza - 3), QLatin1Char('W'));
}

// Every text column of `tabella` in `db` (the row `dove` must exist) but those `salta` leaves out,
// in shape `forma`, numbered from `primo` (texts of several tables told apart).
inline std::vector<TestoPiantato> TestiDelloSchema(dao::Database& db, const QString& tabella, const QString& dove,
                                                   FormaLunga forma, const std::function<bool(const QString&)>& salta,
                                                   int primo = 0)
{
    std::vector<TestoPiantato> testi;
    auto rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabella, dove));
    for (int i = 0; i < rs->fieldCount(); ++i) {
        const dao::Field f = rs->field(i);
        if (f.type() == dao::FieldType::Text && f.size() > 0 && !salta(f.name()))
            testi.push_back({f.name(), f.size(), TestoLungo(forma, f.size(), primo + int(testi.size()))});
    }
    return testi;
}

// Another program that checks no width writes the texts into the row `dove`: empty when done.
inline QString PiantaTesti(dao::Database& db, const QString& tabella, const QString& dove,
                           const std::vector<TestoPiantato>& testi)
{
    QStringList assegnati;
    for (const TestoPiantato& t : testi)
        assegnati << t.colonna + QStringLiteral(" = '") + t.testo + QLatin1Char('\'');
    return ScriveSenzaLarghezze(db.path(),
                                QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(tabella, assegnati.join(", "), dove));
}

// The boxes of a window that show a planted longer text whole go to `mostrati`; with `segno` each
// not in the focus shows the cut mark; with `cambia` each loses the blank and the last word.
inline void CaselleConTestiLunghi(const std::vector<forms::TextBox*>& caselle, const std::vector<TestoPiantato>& testi,
                                  bool cambia, bool segno, std::set<QString>& mostrati)
{
    for (forms::TextBox* b : caselle)
        for (const TestoPiantato& t : testi) {
            if (!t.piuLungo() || b->Text() != t.testo)
                continue;
            mostrati.insert(t.colonna);
            if (segno) {
                EXPECT_TRUE(b->hasFocus() || b->Cut()) << t.colonna.toStdString();
            }
            if (cambia)
                b->setText(t.testo.left(t.larghezza - 1));
        }
}

// A box that showed a planted longer text, typed over still longer than its column: its first
// character other than a blank deleted.
struct TestoAccorciato {
    forms::TextBox* box;
    const TestoPiantato* piantato;
    QString battuto;   // the text typed over
    bool reso = false; // given back its whole text after the window said it
};
inline std::vector<TestoAccorciato> AccorciaTestiLunghi(const std::vector<forms::TextBox*>& caselle,
                                                        const std::vector<TestoPiantato>& testi)
{
    std::vector<TestoAccorciato> accorciati;
    for (forms::TextBox* b : caselle)
        for (const TestoPiantato& t : testi)
            if (t.piuLungo() && b->Text() == t.testo) {
                const qsizetype primo = t.testo.indexOf(QRegularExpression(QStringLiteral("[^ ]")));
                const QString battuto = QString(t.testo).remove(primo, 1);
                b->setText(battuto);
                accorciati.push_back({b, &t, battuto});
            }
    return accorciati;
}

// A window's CONFERMA (`conferma`: pressed, what the window said, empty for nothing) while boxes of
// `accorciati` hold their shortened texts: each is said in turn with its text, and given back its
// whole text, until the window takes the CONFERMA. The columns said.
inline std::set<QString> RifiutiUnoAUno(std::vector<TestoAccorciato>& accorciati,
                                        const std::function<QString()>& conferma)
{
    std::set<QString> detti;
    for (size_t giro = 0; giro <= accorciati.size(); ++giro) {
        const QString detto = conferma();
        if (detto.isEmpty())
            return detti;
        TestoAccorciato* a = nullptr;
        for (TestoAccorciato& c : accorciati)
            if (const QString t = c.battuto.trimmed();
                !c.reso &&
                (detto.contains(t + QLatin1Char('\n')) || detto.contains(QLatin1Char('"') + t + QLatin1Char('"'))))
                a = &c;
        EXPECT_TRUE(a) << detto.toStdString();
        if (!a)
            return detti;
        // The column's places said.
        EXPECT_TRUE(detto.contains(QStringLiteral(" %1 CARATTERI").arg(a->piantato->larghezza))) << detto.toStdString();
        a->box->setText(a->piantato->testo);
        a->reso = true;
        detti.insert(a->piantato->colonna);
    }
    ADD_FAILURE() << "the window says more than each text once";
    return detti;
}

// The text stored for a planted one after a window's save: as planted (blanks around a text that
// fits aside), or as typed where its box lost the blank and the last word.
inline void ControllaScritto(const TestoPiantato& t, const QString& scritto, bool cambiato)
{
    if (cambiato) {
        EXPECT_EQ(scritto.trimmed(), t.testo.left(t.larghezza - 1)) << t.colonna.toStdString();
    } else if (t.piuLungo()) {
        EXPECT_EQ(scritto, t.testo) << t.colonna.toStdString();
    } else {
        EXPECT_EQ(scritto.trimmed(), t.testo) << t.colonna.toStdString();
    }
}

} // namespace testsupport
