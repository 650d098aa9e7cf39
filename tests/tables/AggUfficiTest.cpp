// The offices of exit window: the checks of the boxes without a window, the transport modes packed
// into MEZZI, a country, an EU office and a mode checked as their boxes are left, the caller's code
// preset and handed back, and the moves between the 22 boxes.
#include "tables/AggUffici.h"

#include "platform/forms/forms.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"
#include "tables/Aiuto.h"

#include <gtest/gtest.h>

using tables::AggUffici;

namespace {

// At 41 characters it is longer than both boxes it goes into, so the cuts to 17 and 30 can be
// seen.
const QString DescrizioneCee = QStringLiteral("MILANO MALPENSA CARGO CITY UFFICIO EXPORT");

// Works on the empty company with one country, one EU office, four transport modes and one office
// of exit, so any other code a test uses is unknown to the tables.
class Uffici : public testsupport::ConDittaVuota {
protected:
    forms::ScriptedResponder risposte;

    void SetUp() override
    {
        auto& db = *shared::avvio.DbTabdog;
        db.execute(
            "INSERT INTO NAZIONI (CODICE, Descrizione, CodiceISO, ValutaCod) VALUES ('005', 'ITALIA', 'IT', 'EU')");
        // The key is the country's ISO code followed by the customs office. The windowless checks
        // and the window both reach this row from IT in one box and 123456 in another.
        db.execute("INSERT INTO UFFICICEE (CODICE, Descrizione) VALUES ('IT123456', ?)", {DescrizioneCee});
        for (const char* m : {"1", "2", "3", "4"})
            db.execute("INSERT INTO TIPIMEZZO (CODICE, Descrizione) VALUES (?, ?)", {m, m});
        // MEZZI holds the modes one after the other and ends with a blank: modes 1 and 2 here,
        // which leaves the third mode box empty when LINATE is shown.
        db.execute(
            "INSERT INTO UFFICIUSCITA (CODICE, Descrizione, Nazione, MEZZI) VALUES ('LINATE', 'LINATE', 'IT', '12 ')");
    }
    static void Apri(AggUffici& f) { aiutoTabelle::ApriFinestra(f); }
    void Codice(AggUffici& f, const QString& codice, int risposta = 0)
    {
        aiutoTabelle::DigitaCodice(f, risposte, codice, risposta, forms::vbKeyReturn);
    }
    static QString Campo(const QString& codice, const char* campo)
    {
        return aiutoTabelle::CampoCodice(QStringLiteral("UFFICIUSCITA"), codice, campo);
    }
};

} // namespace

TEST_F(Uffici, ChecksOfTheBoxesWithoutAWindow)
{
    // Here errore is the number of the box at fault, or 0, and caselle holds the boxes the check
    // wants rewritten. The country "5" finds 005 and becomes IT; one blank is an error, empty text
    // is not. An EU office fills the description only where that is blank: with LINATE there, just
    // the cDescrizioneEdi text is given. Mode 9 is refused, while 0 passes.
    const struct {
        int casella;
        QString nazione, dogana, descrizione, testo;
        int errore;
        std::map<int, QString> caselle;
    } casi[] = {
        {AggUffici::cNazione, "", "", "", "5", 0, {{AggUffici::cNazione, "IT"}}},
        {AggUffici::cNazione, "", "", "", "IT", 0, {{AggUffici::cNazione, "IT"}}},
        {AggUffici::cNazione1, "", "", "", " ", AggUffici::cNazione1, {}},
        {AggUffici::cNazione, "", "", "", "", 0, {}},
        {AggUffici::cDogana,
         "IT",
         "",
         " ",
         "123456",
         0,
         {{AggUffici::cDescrizione, DescrizioneCee}, {AggUffici::cDescrizioneEdi, DescrizioneCee}}},
        {AggUffici::cDogana, "IT", "", "LINATE", "123456", 0, {{AggUffici::cDescrizioneEdi, DescrizioneCee}}},
        {AggUffici::cDogana1, "IT", "", "", "123456", 0, {{AggUffici::cPassaggio1, DescrizioneCee}}},
        {AggUffici::cDogana2, " ", "", "", "123456", AggUffici::cDogana2, {}},
        {AggUffici::cDogana3, "IT", "", "", " ", 0, {}},
        {AggUffici::cMezzo1 + 2, "", "", "", "9", AggUffici::cMezzo1 + 2, {}},
        {AggUffici::cMezzo1, "", "", "", "3", 0, {}},
        {AggUffici::cMezzo1, "", "", "", "0", 0, {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.casella) + " " + c.testo.toStdString());
        shared::CaselleRecord::Testi testi;
        testi.imposta(c.casella, c.testo);
        // An office check also reads its neighbours: the country one box before it and the
        // description or passage two before. Moving these boxes apart in the window's numbering
        // would break this set-up.
        if (c.casella == AggUffici::cDogana || c.casella == AggUffici::cDogana1 || c.casella == AggUffici::cDogana2 ||
            c.casella == AggUffici::cDogana3) {
            testi.imposta(c.casella - 1, c.nazione);
            testi.imposta(c.casella - 2, c.descrizione);
        }
        const tables::EsitoUfficio e = tables::ControllaCasellaUfficio(c.casella, testi);
        EXPECT_EQ(e.esito.errore, c.errore);
        // The whole map is compared, so a box rewritten without need fails the case as well. The
        // texts are still uncut here; the window shortens them.
        EXPECT_EQ(e.caselle, c.caselle);
    }
    // The blank between 1 and 3 is skipped and the modes close up, with one blank at the end. With
    // no mode at all only that blank is left.
    EXPECT_TESTO(tables::MezziUfficio({"1", " ", "3", "", "", "", "", ""}), "13 ");
    EXPECT_TESTO(tables::MezziUfficio({"", "", "", "", "", "", "", ""}), " ");
}

TEST_F(Uffici, APresetOfficeIsInsertedAndHandedBackWithItsModesPacked)
{
    shared::ricerche.CodiceRicerca = QStringLiteral("MALPENSA");
    AggUffici f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    EXPECT_TESTO(f.Caption(), "GESTIONE UFFICI DI USCITA");
    EXPECT_TESTO(f.Cod1.Text(), "MALPENSA");
    EXPECT_TRUE(shared::ricerche.FlagAggiornamento);
    // The key is already in its box, so Enter alone leaves it. The answer must be queued first, as
    // the question comes up while the key is handled.
    g.rispondi(forms::vbYes);
    g.tasto(forms::vbKeyReturn);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "UFFICIO DI USCITA INESISTENTE: INSERISCI");
    EXPECT_TESTO(f.Caption(), "INSERIMENTO UFFICI DI USCITA");
    // The country box is looked up as it is left: "5" is 005, shown as its ISO code.
    g.lascia(f.Btxt[AggUffici::cNazione], "5");
    EXPECT_TESTO(f.Btxt[AggUffici::cNazione].Text(), "IT");
    // An EU office while box 1 is blank: box 1 and box 4 take its description, each cut to fit.
    g.lascia(f.Btxt[AggUffici::cDogana], "123456");
    // The first 17 characters are "MILANO MALPENSA C", the first 30 "MILANO MALPENSA CARGO CITY
    // UFF".
    EXPECT_TESTO(f.Btxt[AggUffici::cDescrizione].Text(), DescrizioneCee.left(17));
    EXPECT_TESTO(f.Btxt[AggUffici::cDescrizioneEdi].Text(), DescrizioneCee.left(30));
    // A gap after the 1 and a 0 after the 3: neither may reach MEZZI, which is expected as "13 ".
    const char* modi[] = {"1", " ", "3", "0", " ", " ", " ", " "};
    for (int k = 0; k < 8; ++k)
        f.Btxt[AggUffici::cMezzo1 + k].setText(QString::fromLatin1(modi[k]));
    g.clic(f.Cmdv[AggUffici::cmdConferma]);
    EXPECT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(Campo("MALPENSA", "MEZZI"), "13 ");
    EXPECT_TESTO(Campo("MALPENSA", "Nazione"), "IT");
    // The customs office is stored without the country, which has a field of its own; IT123456 is
    // put together only for the lookup.
    EXPECT_TESTO(Campo("MALPENSA", "CODDOGANA"), "123456");
    EXPECT_TESTO(Campo("MALPENSA", "PASSAGGIO1"), "");
    EXPECT_TESTO(f.Btxt[AggUffici::cMezzo1 + 3].Text(), " "); // the "0" box emptied, then cleared
    // A mode checked afterwards puts its code into CodiceRicerca; the caller still gets the office.
    Codice(f, "MALPENSA");
    // The gap typed between the modes is not remembered: 1 and 3 come back in the first two boxes
    // and the third is blank.
    EXPECT_TESTO(f.Btxt[AggUffici::cMezzo1].Text(), "1");
    EXPECT_TESTO(f.Btxt[AggUffici::cMezzo1 + 1].Text(), "3");
    EXPECT_TESTO(f.Btxt[AggUffici::cMezzo1 + 2].Text(), " ");
    g.lascia(f.Btxt[AggUffici::cMezzo1 + 2], "2");
    testsupport::screenshot(f.widget(), QStringLiteral("AggUffici"));
    g.clic(f.Cmdv[AggUffici::cmdUscita]);
    // The exit command unloads the window by itself, so no Unload follows, and the code handed
    // back is read after the window has gone.
    EXPECT_FALSE(f.Loaded());
    EXPECT_TESTO(shared::ricerche.CodiceRicerca, "MALPENSA");
}

TEST_F(Uffici, AWrongCountryOrModeIsShownAtOnceAndTheFocusGoesBack)
{
    AggUffici f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, "LINATE");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICI DI USCITA");
    EXPECT_FALSE(f.Cod1.Enabled());
    g.lascia(f.Btxt[AggUffici::cNazione], " ");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "NAZIONALITA' DELL'UFFICIO ERRATA O NON INDICATA");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 2");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[AggUffici::cNazione]);
    // The single blank would be refused again on leaving and hold the focus in this box. Empty
    // text is accepted, which lets the test go on to the modes.
    f.Btxt[AggUffici::cNazione].setText(QString());
    g.lascia(f.Btxt[AggUffici::cMezzo1 + 2], "9");
    // The third mode box has a message of its own, and as with the country the focus is sent back
    // to the box that failed.
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().text, "TERZO TIPO MEZZO ERRATO");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[AggUffici::cMezzo1 + 2]);
    f.Unload();
}

TEST_F(Uffici, EnterUpAndDownMoveRoundTheBoxes)
{
    AggUffici f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, "LINATE");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.tasto(forms::vbKeyUp);
    // Up and Down treat the boxes as a ring: Up from box 1 reaches box 22, and Down from there
    // returns to box 1.
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[22]);
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.fuoco(f.Btxt[22]);
    g.tasto(forms::vbKeyReturn);
    ASSERT_TRUE(f.ActiveControl());
    // Enter does not go round: from box 22 it leads to the confirm command. Name and index are
    // compared as text so that a failure tells which control had the focus; the check before it
    // guards against there being none.
    EXPECT_EQ(f.ActiveControl()->Name().toStdString() + std::to_string(f.ActiveControl()->Index()), "Cmdv1");
    f.Unload();
}

TEST_F(Uffici, ModeBoxesTakeDigitsOnly)
{
    AggUffici f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, "LINATE");
    // LINATE has two modes, so this third box starts as one blank. The letter is refused without
    // changing it and without moving the focus on.
    g.fuoco(f.Btxt[AggUffici::cMezzo1 + 2]);
    g.digita("a");
    EXPECT_TESTO(f.Btxt[AggUffici::cMezzo1 + 2].Text(), " ");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[AggUffici::cMezzo1 + 2]);
    f.Unload();
}

TEST_F(Uffici, TheTitlesOfTheGroupsShowWholeOnTheirTwoLines)
{
    AggUffici f;
    Apri(f);
    // Two lines high: each title wraps at a word and keeps its box number.
    for (int i = 0; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Cut() tells that a caption does not fit its label, which a comparison of the caption
        // text could not show.
        EXPECT_FALSE(f.Ldesc[i].Cut()) << f.Ldesc[i].Caption().toStdString();
    }
    testsupport::screenshot(f.widget(), QStringLiteral("AggUffici-titoli"));
    f.Unload();
}
