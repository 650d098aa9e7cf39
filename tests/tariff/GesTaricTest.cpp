// The tariff search window: the code and description searches and their list layouts, the
// codes not in use under F5, the long-list question, the code handed back by CONFERMA and
// USCITA, and the insertion of a whole code that is not there.
#include "platform/forms/msgbox.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"
#include "tariff/AggTaric.h"
#include "tariff/GesTaric.h"
#include "tariff/dati/TabelleTaric.h"

#include <gtest/gtest.h>

namespace ft = forms::test;
using tariff::GesTaric;

namespace {

// Drives the tariff search window on a test database and checks what it lists and what it hands
// back. A test adds rows to TARIC or TARICDES, then Apri calls tariff::CercaTaric with a starting
// code while a driver plays the user's steps inside the window. The outcome comes back by three
// ways: the answer of CercaTaric, the record in shared::ricerche.TaricCorrente and the flag
// tariffa.TaricVariata. The import or export layout follows shared::avvio.TipoImEx, which has to
// be set before the window opens.
class RicercaTaric : public testsupport::ConDitta {
protected:
    dao::Database& Db() { return *shared::avvio.DbTabdog; }
    void Codice(const QString& codice, const QString& unita = QStringLiteral("NR"), const QString& usata = "T")
    {
        // The rates are the same for each code inserted here, so a row showing "22%" and "ESENTE"
        // in the import list can be told from one that was already in the table.
        Db().execute(QStringLiteral("INSERT INTO TARIC (CODICE, Descrizione, UNISUPPL, Usata, IVAX, DAZIOX) "
                                    "VALUES (?, 'X', ?, ?, '22%', 'ESENTE')"),
                     {codice, unita, usata});
    }
    // `progr` numbers the description lines of one code, so a code can have several rows.
    void Riga(const QString& codice, int progr, const QString& testo)
    {
        Db().execute(QStringLiteral("INSERT INTO TARICDES (CODICE, progr, Descrizione) VALUES (?, ?, ?)"),
                     {codice, progr, testo});
    }
    // Opens the search on `codice` with `passi` in place of the user; what CercaTaric answers.
    bool Apri(const QString& codice, const std::function<void(GesTaric&)>& passi)
    {
        // The driver must be in place before CercaTaric opens the window, and `passi` must leave
        // the window closed. The count of runs below catches a window that never opened, whose
        // checks would otherwise be skipped.
        ft::ModalWindow<GesTaric> d(QStringLiteral("GesTaric"), [&](GesTaric& w) { passi(w); });
        const bool scelto = tariff::CercaTaric(codice);
        EXPECT_EQ(d.runs(), 1);
        return scelto;
    }
    static QStringList Colonna(GesTaric& w, int c)
    {
        QStringList r;
        // Row 0 holds the headings, so the data start at row 1; for the same reason the tests
        // count rows as Rows() - 1.
        for (int i = 1; i < w.GridRic.Rows(); ++i)
            r << w.GridRic.TextMatrix(i, c);
        return r;
    }
    static QStringList Titoli(GesTaric& w)
    {
        QStringList r;
        for (int c = 0; c < w.GridRic.Cols(); ++c)
            r << w.GridRic.TextMatrix(0, c);
        return r;
    }
    forms::ScriptedResponder risposte;
};

// The parts go from the general to the particular: the machinery, the data-processing machines,
// the portable ones up to 10 kg. The comparison is exact, so the space at the end belongs to the
// expected text.
const QString Descrizione8471 = QStringLiteral(
    "REATTORI NUCLEARI, CALDAIE, MACCHINE, APPARECCHI E CONGEGNI MECCANICI MACCHINE AUTOMATICHE PER "
    "L'ELABORAZIONE DELL'INFORMAZIONE E LORO UNITA' - MACCHINE PORTATILI DI PESO NON SUPERIORE A 10 KG ");

TEST_F(RicercaTaric, ExportListsSubdivision00InUseWithItsDescription)
{
    // Each of the three codes is kept out of the first list for its own reason: 8471300010 has
    // subdivision 10 and not 00, 8471410000 is not marked as in use, 8471490000 has the unit XX.
    // F5 brings back the second alone.
    Codice(QStringLiteral("8471300010"));
    Codice(QStringLiteral("8471410000"), QStringLiteral("NR"), QString());
    Codice(QStringLiteral("8471490000"), QStringLiteral("XX"));
    Apri(QStringLiteral("8471"), [&](GesTaric& w) {
        EXPECT_EQ(w.Caption(), "RICERCA TARIFFA DOGANALE");
        EXPECT_EQ(w.BackColor(), forms::RGB(64, 64, 0));
        EXPECT_EQ(w.CodTab.Text(), "8471");
        EXPECT_EQ(w.CodTab.MaxLength(), 8);
        EXPECT_TRUE(w.GridRic.hasFocus());
        EXPECT_EQ(Titoli(w), (QStringList{"  CODICE", QString(24, ' ') + "DESCRIZIONE", "UNITA' SUPPL."}));
        EXPECT_EQ(Colonna(w, 0), QStringList{"84713000"});
        EXPECT_EQ(Colonna(w, 1), QStringList{Descrizione8471});
        EXPECT_EQ(Colonna(w, 2), QStringList{"NUMERO PEZZI"});
        EXPECT_TRUE(w.cmd_r[tariff::grConferma].Visible());
        EXPECT_FALSE(w.cmd_r[tariff::grSeleziona].Visible());
        testsupport::screenshot(w.widget(), QStringLiteral("GesTaric"));
        // F5: the codes not in use too, on a pink band; F5 again puts both back.
        testsupport::Guida g(w);
        // Opening on a code leaves the focus in the grid, so it is moved to the code box before
        // the key is pressed.
        g.fuoco(w.CodTab);
        g.tasto(forms::vbKeyF5);
        EXPECT_EQ(w.Frame1.BackColor(), forms::RGB(255, 224, 224));
        EXPECT_EQ(Colonna(w, 0), (QStringList{"84713000", "84714100"}));
        g.tasto(forms::vbKeyF5);
        EXPECT_EQ(w.Frame1.BackColor(), forms::RGB(224, 255, 224));
        EXPECT_EQ(Colonna(w, 0), QStringList{"84713000"});
        g.clic(w.cmd_r[tariff::grUscita]);
    });
}

TEST_F(RicercaTaric, ImportListsEverySubdivisionWithTheRates)
{
    shared::avvio.TipoImEx = QStringLiteral("I");
    Codice(QStringLiteral("8471300010"));
    Apri(QStringLiteral("8471"), [&](GesTaric& w) {
        EXPECT_EQ(w.CodTab.MaxLength(), 10);
        EXPECT_EQ(Titoli(w),
                  (QStringList{"  CODICE", QString(24, ' ') + "DESCRIZIONE", "IVA", "DAZIO", "UNITA' SUPPL."}));
        // The ten digits are shown as eight and two with a space between: 8471300010 becomes
        // "84713000 10". The export list shows the first eight alone.
        EXPECT_EQ(Colonna(w, 0), (QStringList{"84713000 00", "84713000 10"}));
        // A rate that is missing shows as one space, not as an empty text.
        EXPECT_EQ(Colonna(w, 2), (QStringList{" ", "22%"}));
        EXPECT_EQ(Colonna(w, 3), (QStringList{" ", "ESENTE"}));
        EXPECT_TRUE(w.cmd_r[tariff::grSeleziona].Visible());
        // CONFERMA on the second row: the code of 10 characters, read.
        w.RigaScelta = 2;
        testsupport::Guida(w).clic(w.cmd_r[tariff::grConferma]);
    });
    // The space shown in the grid is gone from the code read. The flag is true because the search
    // was opened on 8471, a different code.
    EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, "8471300010");
    EXPECT_TRUE(tariff::tariffa.TaricVariata);
}

TEST_F(RicercaTaric, LongListAsksOnceAtThe501stRow)
{
    // The codes run from 8500000100 to 8500050100, one more than the limit of 500; the "00" at the
    // end makes them eligible for the export list.
    for (int i = 1; i <= 501; ++i)
        Codice(QStringLiteral("85%1").arg(i, 6, 10, QLatin1Char('0')) + QStringLiteral("00"));
    Apri(QString(), [&](GesTaric& w) {
        testsupport::Guida g(w, &risposte);
        // Calls the search directly, so that the same code can be searched three times without
        // leaving the box.
        auto cerca = [&] {
            w.CodTab.setText(QStringLiteral("85"));
            w.CercaCodice();
        };
        risposte.push(forms::vbNo);
        cerca();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "OLTRE 500 VOCI: ESTRAGGO TUTTO?");
        EXPECT_EQ(risposte.last().title, "ELENCO LUNGO");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
        EXPECT_EQ(w.GridRic.Rows() - 1, 500);
        // The No given before is not remembered and the second search asks again; the Yes is, so
        // the third lists all 501 rows with no question.
        risposte.push(forms::vbYes);
        cerca();
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.GridRic.Rows() - 1, 501);
        cerca();
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.GridRic.Rows() - 1, 501);
        g.clic(w.cmd_r[tariff::grUscita]);
    });
}

TEST_F(RicercaTaric, DescriptionSearchFromALetterTyped)
{
    Riga(QStringLiteral("7408"), 0, QStringLiteral("FILI DI RAME"));
    Riga(QStringLiteral("74081100"), 0, QStringLiteral("RAME RAFFINATO"));
    Riga(QStringLiteral("74081100"), 1, QStringLiteral("ALTRO RAME"));
    Riga(QStringLiteral("2201"), 0, QStringLiteral("L'ACQUA MINERALE"));
    // This row and the next differ in one character. If the "%" typed by the user worked as an SQL
    // wildcard, "10% DI" would find both; only 2202 is expected.
    Riga(QStringLiteral("2202"), 0, QStringLiteral("10% DI ZUCCHERO"));
    Riga(QStringLiteral("2203"), 0, QStringLiteral("10X DI ZUCCHERO"));
    Apri(QString(), [&](GesTaric& w) {
        testsupport::Guida g(w);
        g.fuoco(w.CodTab);
        // A letter in the code box moves the user to the description box, which takes over the
        // letter and the focus. That is why the following "AME" completes the word there.
        g.digita(QStringLiteral("R"));
        EXPECT_TRUE(w.DescTab.Visible());
        EXPECT_FALSE(w.CodTab.Visible());
        EXPECT_EQ(w.DescTab.Text(), "R");
        EXPECT_TRUE(w.DescTab.hasFocus());
        g.digita(QStringLiteral("AME"));
        g.tasto(forms::vbKeyReturn);
        // Here the codes are padded with spaces to 10 characters. 74081100 appears twice because
        // each matching description line makes a row of its own, in the order of `progr`.
        EXPECT_EQ(Colonna(w, 0), (QStringList{"7408      ", "74081100  ", "74081100  "}));
        EXPECT_EQ(Colonna(w, 1), (QStringList{"FILI DI RAME", "RAME RAFFINATO", "ALTRO RAME"}));
        EXPECT_EQ(Titoli(w).size(), 2);
        testsupport::screenshot(w.widget(), QStringLiteral("GesTaric_descrizione"));
        auto cerca = [&](const QString& t) {
            w.DescTab.setText(t);
            w.CercaDescrizione();
            return Colonna(w, 0);
        };
        // The apostrophe has to be searched as an ordinary character and must not end the text of
        // the query.
        EXPECT_EQ(cerca(QStringLiteral("L'ACQUA")), QStringList{"2201      "});
        EXPECT_EQ(cerca(QStringLiteral("10% DI")), QStringList{"2202      "});
        // Fewer than 4 characters: the list keeps what it shows.
        EXPECT_EQ(cerca(QStringLiteral("RA ")), QStringList{"2202      "});
        // CONFERMA on a chapter does nothing; on a whole code it takes it with "00".
        w.RigaScelta = 0;
        // Restores the three rows: row 1 is 7408, with 4 digits, and row 2 is 74081100, with 8.
        cerca(QStringLiteral("RAME"));
        g.clic(w.cmd_r[tariff::grConferma]);
        EXPECT_TRUE(w.Visible());
        w.RigaScelta = 2;
        g.clic(w.cmd_r[tariff::grConferma]);
    });
    EXPECT_EQ(shared::ricerche.TaricCorrente.Codice.trimmed(), "");
    EXPECT_EQ(shared::ricerche.CodiceRicerca, "");
}

TEST_F(RicercaTaric, ConfermaHandsBackTheCodeAndWhetherItChanged)
{
    // The code handed in counts as filled with zeros to ten digits: 8471 becomes 8471000000 and
    // differs from the 8471300000 chosen, while 84713000 becomes that same code. CercaTaric
    // answers true in both cases, since it tells that a choice was made and not that the code
    // changed.
    const struct {
        const char* daCercare;
        bool variata;
    } casi[] = {{"8471", true}, {"84713000", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.daCercare);
        const bool scelto = Apri(QString::fromLatin1(c.daCercare),
                                 [&](GesTaric& w) { testsupport::Guida(w).clic(w.cmd_r[tariff::grConferma]); });
        EXPECT_TRUE(scelto);
        EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, "8471300000");
        EXPECT_EQ(shared::ricerche.TaricCorrente.Descrizione.trimmed(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
        EXPECT_EQ(tariff::tariffa.TaricVariata, c.variata);
    }
}

// The tariff made unreadable once the list is shown: CONFERMA says so and hands nothing back; the
// window stays for another try.
TEST_F(RicercaTaric, ConfermaOnATariffThatCannotBeReadHandsNothingBack)
{
    // Puts a known record in place first, so that the comparison with `prima` can show that the
    // failed confirmation did not touch it.
    shared::LeggiTaric(QStringLiteral("6403990000"));
    const QString prima = shared::ricerche.TaricCorrente.Codice;
    const bool scelto = Apri(QStringLiteral("8471"), [&](GesTaric& w) {
        // The rename comes after the list has been filled, so it is the reading on CONFERMA that
        // fails and not the search.
        Db().execute(QStringLiteral("ALTER TABLE TARIC RENAME TO TaricAltrove"));
        testsupport::Guida(w).clic(w.cmd_r[tariff::grConferma]);
        // The table gets its name back before the checks, so that what follows finds the tariff in
        // order.
        Db().execute(QStringLiteral("ALTER TABLE TaricAltrove RENAME TO TARIC"));
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TARIFFA DOGANALE");
        EXPECT_TRUE(w.Loaded());
        EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, prima);
        testsupport::Guida(w).tasto(forms::vbKeyF2);
    });
    EXPECT_FALSE(scelto);
    EXPECT_FALSE(tariff::tariffa.TaricVariata);
}

TEST_F(RicercaTaric, UscitaHandsBackNothingChosen)
{
    // A code read beforehand makes the check meaningful: the blank found afterwards must come from
    // leaving the window, not from a record that was never filled. The blank code is ten spaces,
    // not an empty text.
    shared::LeggiTaric(QStringLiteral("6403990000"));
    const bool scelto = Apri(QStringLiteral("8471"), [&](GesTaric& w) {
        testsupport::Guida g(w);
        g.tasto(forms::vbKeyF2);
    });
    EXPECT_FALSE(scelto);
    EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, QString(10, ' '));
    EXPECT_FALSE(tariff::tariffa.TaricVariata);
    // The title bar likewise.
    shared::LeggiTaric(QStringLiteral("6403990000"));
    EXPECT_FALSE(Apri(QStringLiteral("8471"), [&](GesTaric& w) { ft::closeByUser(w); }));
    EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, QString(10, ' '));
}

TEST_F(RicercaTaric, AfterGestisciUscitaKeepsTheCodeManaged)
{
    // This second driver answers the record window that opens from inside the search, so it must
    // be alive before Apri starts.
    ft::ModalWindow<tariff::AggTaric> agg(QStringLiteral("AggTaric"), [](tariff::AggTaric& w) {
        EXPECT_EQ(w.Cod1.Text(), "84713000");
        testsupport::Guida(w).clic(w.Cmdv[tariff::atUscita]);
    });
    const bool scelto = Apri(QStringLiteral("8471"), [&](GesTaric& w) {
        testsupport::Guida g(w);
        g.clic(w.cmd_r[tariff::grGestisci]);
        EXPECT_TRUE(w.Visible());
        g.clic(w.cmd_r[tariff::grUscita]);
    });
    EXPECT_EQ(agg.runs(), 1);
    // The same button that elsewhere means nothing chosen answers true here, because a code was
    // managed before leaving.
    EXPECT_TRUE(scelto);
    EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, "8471300000");
    EXPECT_TRUE(tariff::tariffa.TaricVariata); // differs from "8471000000" handed in
}

TEST_F(RicercaTaric, AWholeCodeNotFoundOpensTheRecordWindowToInsertIt)
{
    // Kept outside the steps because the boxes are read while the record window is open and
    // compared after both windows have closed.
    QString codiceAperto;
    ft::ModalWindow<tariff::AggTaric> agg(QStringLiteral("AggTaric"), [&](tariff::AggTaric& w) {
        codiceAperto = w.Cod1.Text() + w.Cod2.Text();
        testsupport::Guida(w).clic(w.Cmdv[tariff::atUscita]);
    });
    Apri(QString(), [&](GesTaric& w) {
        testsupport::Guida g(w);
        // Leaving the box with eight digits is what starts the lookup. The record window opens and
        // closes within this call, so its run can be counted on the next line; it receives
        // 12345678 and "00" in its two boxes.
        g.lascia(w.CodTab, QStringLiteral("12345678"), forms::vbKeyTab);
        EXPECT_EQ(agg.runs(), 1);
        g.clic(w.cmd_r[tariff::grUscita]);
    });
    EXPECT_EQ(codiceAperto, "1234567800");
}

} // namespace
