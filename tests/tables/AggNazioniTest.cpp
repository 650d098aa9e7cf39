// The countries window: the key found by its beginning, the insert of a new code as typed and the
// short numeric key refused, the master row of a new currency, the currency sigla checked as it is
// left, a caller's country, the document box, the currency list and the ISO code handed back.
#include "tables/AggNazioni.h"

#include "platform/forms/forms.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"
#include "support/sopra.h"
#include "tables/Aiuto.h"

#include <gtest/gtest.h>

namespace ft = forms::test;
using tables::AggNazioni;

namespace {

// Starts from the empty company, so the countries, currencies, documents and exchange row added in
// SetUp are the ones the tests count on.
class Nazioni : public testsupport::ConDittaVuota {
protected:
    forms::ScriptedResponder risposte;

    void SetUp() override
    {
        auto& db = *shared::avvio.DbTabdog;
        const char* nazioni[][4] = {
            {"400", "STATI UNITI", "US", "USD"}, {"404", "CANADA", "CA", "CAD"}, {"460", "AUSTRALIA", "AU", "AUD"}};
        for (const auto& n : nazioni)
            db.execute("INSERT INTO NAZIONI (CODICE, Descrizione, CodiceISO, ValutaCod, StatoSigla, MonetaSigla, "
                       "Documento) VALUES (?, ?, ?, ?, ' ', ' ', ' ')",
                       {n[0], n[1], n[2], n[3]});
        for (const char* m : {"USD", "CAD", "EUR"})
            db.execute("INSERT INTO MONETE (CODICE, Descrizione) VALUES (?, ?)", {m, m});
        for (const char* d : {"A01", "B02"})
            db.execute("INSERT INTO DOCUMENTI (CODICE, Descrizione) VALUES (?, ?)", {d, d});
        // CAD is the one currency with a master row here: nation 404, position 1, dated
        // DataIniziale. The currency list and the new-currency test both depend on it; USD is left
        // without a row on purpose of the test that adds one.
        db.execute("INSERT INTO CAMBIDOGANALI (CmbCodice, CmbData, CmbCambio, CmbNazione) VALUES ('CAD', ?, 1, '404')",
                   {shared::avvio.DataIniziale});
    }
    static void Apri(AggNazioni& f) { aiutoTabelle::ApriFinestra(f); }
    void Codice(AggNazioni& f, const QString& codice, int risposta = 0)
    {
        // The key box is left with Enter. With risposta at 0 no answer is queued, which suits
        // codes that are expected to raise no question.
        aiutoTabelle::DigitaCodice(f, risposte, codice, risposta, forms::vbKeyReturn);
    }
    static QString Campo(const QString& codice, const char* campo)
    {
        return aiutoTabelle::CampoCodice(QStringLiteral("NAZIONI"), codice, campo);
    }
    // The master rows of a currency: "nation/position" each.
    static QStringList Base(const QString& valuta)
    {
        // Only rows dated DataIniziale count as master rows. The query names no order, so a test
        // that expected several entries would have to sort them; the present ones expect one at
        // most.
        auto rs = shared::avvio.DbTabdog->openSnapshot(
            "SELECT CmbNazione, CmbCambio FROM CAMBIDOGANALI WHERE CmbCodice = ? AND CmbData = ?",
            {valuta, shared::avvio.DataIniziale});
        QStringList v;
        for (; !rs->eof(); rs->moveNext())
            v << rs->field(0).text() + QLatin1Char('/') + rs->field(1).text();
        return v;
    }
};

} // namespace

TEST_F(Nazioni, TheKeyFindsTheFirstCodeThatBeginsWithIt)
{
    AggNazioni f;
    Apri(f);
    EXPECT_TESTO(f.Caption(), "GESTIONE DELLE NAZIONI");
    // 400, 404 and 460 all begin with 4. The first in code order is taken, its full code replaces
    // the 4 in the key box, and the box is locked because a row is now being changed.
    Codice(f, "4");
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Cod1.Text(), "400");
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE NAZIONI");
    EXPECT_TESTO(f.Btxt[AggNazioni::cDescrizione].Text(), "STATI UNITI");
    EXPECT_TESTO(f.Btxt[AggNazioni::cIso].Text(), "US");
    EXPECT_TESTO(f.Combo1.Text(), " ");
    testsupport::screenshot(f.widget(), QStringLiteral("AggNazioni"));
    f.Unload();
}

TEST_F(Nazioni, ANewCodeIsStoredAsTypedAndAShortNumericOneIsRefused)
{
    AggNazioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    // "45": no code begins with it, and a two-digit code would never be found again.
    Codice(f, "45");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "CODICE NAZIONE DI TRE CIFRE");
    EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE0");
    // After the refusal the focus is back on an open key box, so another code can be typed at
    // once, as the next step does.
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TRUE(f.Cod1.Enabled());
    // "045": the first code after it is 460, so the question.
    Codice(f, "045", forms::vbYes);
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().text, "NAZIONE INESISTENTE: INSERISCI");
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    EXPECT_TESTO(f.Caption(), "INSERIMENTO NAZIONI");
    EXPECT_TESTO(f.Btxt[AggNazioni::cDescrizione].Text(), "");
    g.casella(f.Btxt[AggNazioni::cDescrizione], "ISOLE FAROE");
    g.casella(f.Btxt[AggNazioni::cIso], "FO");
    g.clic(f.Cmdv[AggNazioni::cmdConferma]);
    EXPECT_EQ(risposte.shown().size(), 2u);
    // The zero in front is kept: the key is stored as 045, not turned into a number.
    EXPECT_TESTO(Campo("045", "CODICE"), "045");
    EXPECT_TESTO(Campo("045", "ValutaCod"), " "); // a blank box is stored as one blank
    // The caller is handed the ISO code, not the key of the row.
    EXPECT_TESTO(shared::ricerche.CodiceRicerca, "FO");
    EXPECT_TESTO(f.Caption(), "GESTIONE DELLE NAZIONI");
    EXPECT_TESTO(f.Cod1.Text(), "045");
    // A search for 45 reaches the row stored as 045, while no row has the code 45 itself. This is
    // why the window insists on three digits for a numeric code.
    QString cercato = QStringLiteral("45");
    shared::CercaNazione(cercato, 1);
    EXPECT_TESTO(shared::ricerche.NazioneTrovata.CodiceISO, "FO");
    EXPECT_TESTO(Campo("45", "CODICE"), "<nessuna riga>");
    f.Unload();
}

TEST_F(Nazioni, AConfirmedCountryGivesANewCurrencyItsMasterRow)
{
    // The cases share one database and must run in this order. Confirming 400 with USD writes the
    // master row 400/0; 404 with USD then finds that row and leaves it alone. EU and a blank
    // currency get no master row, and CAD keeps the 404/1 it had from SetUp.
    const struct {
        const char* codice;
        const char* valuta;
        QStringList base;
    } casi[] = {
        {"400", "USD", {"400/0"}}, {"404", "USD", {"400/0"}}, // a second country with USD: nothing added
        {"460", "EU", {}},         {"460", " ", {}},          {"460", "CAD", {"404/1"}}, // CAD has its master row
    };
    AggNazioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + " " + c.valuta);
        // The confirm of the pass before has brought the window back to its key box, so one window
        // serves all the cases.
        Codice(f, QString::fromLatin1(c.codice));
        g.casella(f.Btxt[AggNazioni::cValuta], QString::fromLatin1(c.valuta));
        g.clic(f.Cmdv[AggNazioni::cmdConferma]);
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_EQ(Base(QString::fromLatin1(c.valuta)), c.base);
        // The currency is stored with the country even where no master row was made for it, as
        // with EU.
        EXPECT_TESTO(Campo(QString::fromLatin1(c.codice), "ValutaCod"), QString::fromLatin1(c.valuta));
    }
    f.Unload();
}

TEST_F(Nazioni, TheCurrencySiglaIsCheckedWhenLeftNotAtTheConfirm)
{
    AggNazioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, "400");
    // The text is typed and the box left with Tab. The check runs on leaving, so the message is
    // already there before any command is clicked.
    g.lascia(f.Btxt[AggNazioni::cSigla], "XYZ", forms::vbKeyTab);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "SIGLA MONETA ALFA-3 INESISTENTE");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 5");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[AggNazioni::cSigla]);
    // Three blanks count as an empty sigla: no new message, and the Tab goes through to the
    // document box instead of being sent back.
    g.lascia(f.Btxt[AggNazioni::cSigla], "   ", forms::vbKeyTab);
    EXPECT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(f.ActiveControl(), &f.Combo1);
    // The same check called without a window. Lower case is accepted, and an unknown sigla returns
    // 5, the number seen in the title of the message above.
    EXPECT_EQ(tables::ControllaSiglaMoneta("usd").errore, 0);
    EXPECT_EQ(tables::ControllaSiglaMoneta("XYZ").errore, 5);
    f.Unload();
}

TEST_F(Nazioni, ACallersCountryIsShownLockedAtTheFirstActivation)
{
    // Has to be set before the window opens, since the code is taken up at the first activation
    // and no key is typed in this test.
    shared::ricerche.CodiceRicerca = QStringLiteral("400");
    {
        AggNazioni f;
        Apri(f);
        EXPECT_TESTO(f.Caption(), "VARIAZIONE NAZIONI");
        EXPECT_FALSE(f.Cod1.Enabled());
        EXPECT_TESTO(f.Btxt[AggNazioni::cDescrizione].Text(), "STATI UNITI");
        // The code is emptied once it has been taken, so it cannot be picked up a second time by
        // mistake.
        EXPECT_TESTO(shared::ricerche.CodiceRicerca, "");
        f.Unload();
    }
    shared::ricerche.CodiceRicerca = QStringLiteral("999");
    // Queued before the window opens, because the question for the unknown 999 is asked during the
    // opening itself.
    risposte.push(forms::vbNo);
    AggNazioni f;
    Apri(f);
    // One box in all: the answers were not cleared in between, so this also shows that the first
    // window, opened on 400, asked nothing.
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "NAZIONE INESISTENTE: INSERISCI");
    // After a No the window stays usable: the key box is open and has the focus, as if no code had
    // been passed.
    EXPECT_TRUE(f.Cod1.Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    f.Unload();
}

TEST_F(Nazioni, AStoredDocumentNotListedIsShownAndKept)
{
    // ZZZ is not among the documents of SetUp, B02 is. The two rows show the difference between a
    // value kept outside the list and one chosen from it.
    shared::avvio.DbTabdog->execute("UPDATE NAZIONI SET Documento = 'ZZZ' WHERE CODICE = '400'");
    shared::avvio.DbTabdog->execute("UPDATE NAZIONI SET Documento = 'B02' WHERE CODICE = '404'");
    AggNazioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    // Two documents give three entries, and B02, the second of them, stands at index 2 counting
    // from 0: another entry besides A01 comes before it.
    EXPECT_EQ(f.Combo1.ListCount(), 3);
    Codice(f, "404");
    EXPECT_EQ(f.Combo1.ListIndex(), 2);
    // The key box is locked while 404 is shown, so the change has to be given up before the next
    // code can be typed.
    g.clic(f.Cmdv[AggNazioni::cmdAnnulla]);
    Codice(f, "400");
    EXPECT_TESTO(f.Combo1.Text(), "ZZZ");
    g.clic(f.Cmdv[AggNazioni::cmdConferma]);
    // Confirming a row whose document is not listed must write the same text back; storing the
    // list's choice instead would lose ZZZ, for which there is no entry.
    EXPECT_TESTO(Campo("400", "Documento"), "ZZZ");
    f.Unload();
}

TEST_F(Nazioni, TheCurrencyListGivesTheBoxItsCodeAndF2OnlyHidesIt)
{
    AggNazioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    // One item, from the single row in CAMBIDOGANALI: its currency, then the description of its
    // nation, 404.
    ASSERT_EQ(f.List1.ListCount(), 1);
    EXPECT_TESTO(f.List1.List(0), "CAD-CANADA");
    Codice(f, "400");
    g.fuoco(f.Btxt[AggNazioni::cValuta]);
    g.tasto(forms::vbKeyF4);
    EXPECT_TRUE(f.List1.Visible());
    // The list opens over other controls of the window, and a sibling stacked above it would cover
    // some of its lines.
    EXPECT_EQ(testsupport::FratelliSopra(f.List1.widget()), QStringList()) << "no label across its lines";
    EXPECT_EQ(f.ActiveControl(), &f.List1);
    f.List1.setListIndex(0);
    // With the list open F2 closes only the list: the window stays loaded, and the item selected
    // has gone into the currency box.
    g.tasto(forms::vbKeyF2);
    EXPECT_TRUE(f.Loaded());
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TESTO(f.Btxt[AggNazioni::cValuta].Text(), "CAD");
    // Enter on an item goes on to the state sigla.
    g.tasto(forms::vbKeyF4);
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[AggNazioni::cStato]);
    EXPECT_FALSE(f.List1.Visible());
    f.Unload();
}
