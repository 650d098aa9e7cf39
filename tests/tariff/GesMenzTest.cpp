// The coded-mention lookup: the range of the typed code (an apostrophe an ordinary character),
// the long-list question before the 1001st line, the line taken and its mention handed back whole,
// nothing handed back by "&USCITA".
#include "tables/Aiuto.h"

#include "tariff/GesMenz.h"
#include "tariff/dati/RecordMenzione.h"

using namespace aiutoTabelle;
using tariff::GesMenz;

namespace {

// Drives the mention lookup through its typed code, its list and its buttons, and checks the
// mention it leaves in tariff::tariffa. A test inserts its rows in TabellaMenzioni, then Ricerca
// clears the shared result, opens the window and runs the test's steps inside it; the result is
// read once the window has closed. The table already holds LEGNO, so the expected lists and counts
// include it wherever the typed code allows.
class RicercaMenzioni : public DittaTabelle {
protected:
    void Inserisci(const QString& codice, const QString& riga3 = QString())
    {
        shared::avvio.DbDogana->execute(
            "INSERT INTO TabellaMenzioni (MenzCodice, Menz31Descrizione1, Menz31Descrizione3) VALUES (?, ?, ?)",
            {codice, codice.toLower(), riga3});
    }
    // The lookup as the articles window opens it, driven by `guida`.
    void Ricerca(const std::function<void(GesMenz&)>& guida)
    {
        // The result is shared by the runs of one test: without this, a code left by an earlier
        // run could pass for the answer of this one.
        tariff::tariffa.MenzioneScelta.CodiceMenzione.clear();
        // The driver has to exist before the window opens, and the steps in `guida` must end by
        // closing it, with a button or with Enter in the list.
        forms::test::ModalWindow<GesMenz> driver("GesMenz", [&](GesMenz& w) {
            guida(w);
            forms::DoEvents();
        });
        tariff::MostraGesMenz();
        // Had the window not opened, the checks inside `guida` would have been skipped in silence.
        EXPECT_EQ(driver.runs(), 1);
    }
    static QStringList Righe(const forms::ListBox& l)
    {
        QStringList r;
        // The code fills the first 10 characters of a line, the description comes after them: "A",
        // ten spaces and " - a" give back "A".
        for (int i = 0; i < l.ListCount(); ++i)
            r << l.List(i).left(10).trimmed();
        return r;
    }
};

} // namespace

TEST_F(RicercaMenzioni, TheTypedCodeListsItsRange)
{
    for (const char* c : {"A", "AB", "AZZ", "B1", "D'ORO"})
        Inserisci(QString::fromLatin1(c));
    Ricerca([&](GesMenz& w) {
        EXPECT_TESTO(w.Caption(), "(HALVIT)            RICERCA TABELLA:  MENZIONI CODIFICATE");
        EXPECT_EQ(w.CodTab.MaxLength(), 10);
        EXPECT_EQ(w.CodTab.Width(), 10 * 120 + 120);
        EXPECT_EQ(w.ActiveControl(), &w.CodTab);
        EXPECT_EQ(Righe(w.Lista), QStringList({"A", "AB", "AZZ", "B1", "D'ORO", "LEGNO"}));
        EXPECT_TRUE(w.cmdRt[1].Visible());
        EXPECT_TESTO(w.Lista.List(0), "A" + QString(10, ' ') + " - a");
        testsupport::Guida g(w, &risposte);
        g.digita(QStringLiteral("a"));
        // A small "a" finds the codes in capitals; B1, D'ORO and LEGNO fall outside its range. The
        // next key adds to it, so the code becomes "ab" and AB alone is left.
        EXPECT_EQ(Righe(w.Lista), QStringList({"A", "AB", "AZZ"}));
        g.digita(QStringLiteral("b"));
        EXPECT_EQ(Righe(w.Lista), QStringList({"AB"}));
        EXPECT_FALSE(w.cmdRt[1].Visible());
        w.CodTab.setText(QStringLiteral("D'"));
        EXPECT_EQ(Righe(w.Lista), QStringList({"D'ORO"}));
        EXPECT_TRUE(risposte.shown().empty());
        Fotografa(w);
        w.cmdRt[2].setValue(true);
    });
    EXPECT_TRUE(tariff::tariffa.MenzioneScelta.CodiceMenzione.isEmpty());
}

TEST_F(RicercaMenzioni, TheLongListQuestionComesBeforeTheThousandAndFirstLine)
{
    auto& db = *shared::avvio.DbDogana;
    db.execute("BEGIN");
    // The number is padded to four digits, 7 giving Q0007, so that "Q0" covers exactly the first
    // 1000 codes.
    for (int i = 0; i < 1200; ++i)
        db.execute("INSERT INTO TabellaMenzioni (MenzCodice) VALUES (?)",
                   {QStringLiteral("Q%1").arg(i, 4, 10, QChar('0'))});
    db.execute("COMMIT");
    // The first fill, of every mention, asks at once: No keeps 1000 lines.
    risposte.push(forms::vbNo);
    Ricerca([&](GesMenz& w) {
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(risposte.last().text, "OLTRE 50 ELEMENTI: ESTRAGGO TUTTO?");
        EXPECT_TESTO(risposte.last().title, "ELENCO LUNGO");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1);
        // There are 1201 mentions here, the 1200 inserted and LEGNO.
        EXPECT_EQ(w.Lista.ListCount(), 1000);
        testsupport::Guida g(w, &risposte);
        // A No is not remembered: the next long list asks again, so a second answer has to be
        // queued before the key is typed.
        risposte.push(forms::vbYes);
        g.digita(QStringLiteral("Q"));
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.Lista.ListCount(), 1200);
        // Yes holds while the window is open: no question again.
        g.digita(QStringLiteral("0"));
        EXPECT_EQ(w.Lista.ListCount(), 1000); // Q0000 to Q0999
        g.tasto(forms::vbKeyBack);
        // This step proves that the Yes is kept: "Q0" stops at 1000 lines and would not ask in any
        // case, while going back to "Q" passes the limit again.
        EXPECT_EQ(w.Lista.ListCount(), 1200);
        EXPECT_EQ(risposte.shown().size(), 2u);
        w.cmdRt[2].setValue(true);
    });
}

TEST_F(RicercaMenzioni, TheConfirmedLineHandsBackTheWholeMention)
{
    Inserisci("AB", "~TERZA RIGA COMPRESSA");
    Ricerca([&](GesMenz& w) {
        w.CodTab.setText(QStringLiteral("a"));
        // No line is selected, yet the confirmation that follows takes AB, the only line listed.
        EXPECT_EQ(w.Lista.ListIndex(), -1);
        w.cmdRt[0].setValue(true);
    });
    const tariff::RecordMenzione& m = tariff::tariffa.MenzioneScelta;
    EXPECT_TESTO(m.CodiceMenzione, "AB");
    EXPECT_TESTO(m.TestiMenzione[0].trimmed(), "ab");
    // The third line comes back at its full width of 73: the 21 characters inserted and 52 spaces.
    // The "~" in front is kept as stored.
    EXPECT_TESTO(m.TestiMenzione[2], "~TERZA RIGA COMPRESSA" + QString(73 - 21, ' '));

    // Enter in the list confirms its line; "&USCITA" after a selection hands back nothing.
    Ricerca([&](GesMenz& w) {
        testsupport::Guida g(w, &risposte);
        g.fuoco(w.Lista);
        // The list holds AB and LEGNO, and one Down ends on the second.
        g.tasto(forms::vbKeyDown);
        g.tasto(forms::vbKeyReturn);
    });
    EXPECT_TESTO(tariff::tariffa.MenzioneScelta.CodiceMenzione, "LEGNO");
    Ricerca([&](GesMenz& w) {
        w.Lista.setListIndex(0);
        w.cmdRt[2].setValue(true);
    });
    EXPECT_TRUE(tariff::tariffa.MenzioneScelta.CodiceMenzione.isEmpty());
    // An empty list: nothing chosen.
    Ricerca([&](GesMenz& w) {
        w.CodTab.setText(QStringLiteral("ZZ"));
        w.cmdRt[0].setValue(true);
    });
    EXPECT_TRUE(tariff::tariffa.MenzioneScelta.CodiceMenzione.isEmpty());
}
