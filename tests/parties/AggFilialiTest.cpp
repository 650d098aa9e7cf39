// The branches window and the frame of the record maintenance windows it shows: code entry, the
// new-code question, the checks of the boxes, the seat written into the seat fields, the code
// list, browsing, the commands, the keys, a failed opening and a row held by another program.
#include "AiutoManutenzione.h"

#include "parties/AggFiliali.h"
#include "shared/accesso/Ricerca.h"

using namespace aiutoManutenzione;
using parties::AggFiliali;
using parties::cDescrizioneFiliale;
using parties::cSedeFiliale;

namespace {

// Adds to the maintenance fixture a way to read a branch row and a way to write one without the
// window. Rows written this way skip the checks of the boxes, which lets a test store a blank
// description or a seat that does not exist.
class Filiali : public DittaManutenzione {
protected:
    // An empty map means that there is no such row; the deletion tests rely on it.
    QVariantMap Filiale(const QString& codice)
    {
        return Riga(shared::avvio.DbCompleto, QStringLiteral("TabellaFiliale"), QStringLiteral("FilFiliale"), codice);
    }
    void Aggiungi(const QString& codice, const QString& descrizione, const QString& sede)
    {
        shared::avvio.DbCompleto->execute(
            QStringLiteral("INSERT INTO TabellaFiliale (FilFiliale, FilDescrizione, FilCodiceSede) VALUES (?, ?, ?)"),
            {codice, descrizione, sede});
    }
};

// The window has a single seat box, but its code is written into all seven of these columns. The
// tests go through the list so that a column left out of the writing shows up by name.
const char* const kCampiSede[] = {"FilCodiceSede",
                                  "FilChiFattura",
                                  "FilChiFaContabilita",
                                  "FilAChiTrasferiscoDogana",
                                  "FilAchiTrasferiscoDocumenti",
                                  "FilAchiTrasferiscoFatture",
                                  "FilAChiTrasferiscoContabilita"};

} // namespace

TEST_F(Filiali, ChecksOfTheBoxesWithoutAWindow)
{
    using parties::ControllaCasellaFiliale;
    // The error is the number of the box, 1 for the description and 2 for the seat, or 0 when it
    // is accepted. For a seat the detail is the description of the branch found, which the window
    // shows beside the code; 02 followed by a blank still finds its branch.
    const struct {
        parties::CasellaFiliale casella;
        QString testo;
        int errore;
        QString dettaglio;
    } casi[] = {
        {cDescrizioneFiliale, "  ", 1, ""},
        {cDescrizioneFiliale, "filiale", 0, ""},
        {cSedeFiliale, "  ", 2, ""},
        {cSedeFiliale, "99", 2, ""},
        {cSedeFiliale, "01", 0, "SEDE DI GENOVA"},
        {cSedeFiliale, "02 ", 0, "FILIALE DI MALPENSA"},
    };
    for (const auto& c : casi) {
        parties::TestiFiliale testi;
        // Only the box under check gets a text, which shows that neither check depends on the
        // other box.
        testi.imposta(c.casella, c.testo);
        const auto esito = ControllaCasellaFiliale(c.casella, testi);
        EXPECT_EQ(esito.errore, c.errore) << c.testo.toStdString();
        EXPECT_TESTO(esito.dettaglio, c.dettaglio);
    }
    // A seat whose description is blank is no seat.
    Aggiungi(QStringLiteral("07"), QStringLiteral(" "), QStringLiteral("01"));
    parties::TestiFiliale testi{{cSedeFiliale, QStringLiteral("07")}};
    EXPECT_EQ(ControllaCasellaFiliale(cSedeFiliale, testi).errore, 2);
}

TEST_F(Filiali, OpensIdleWithItsSizeCaptionAndPanels)
{
    AggFiliali f;
    Apri(f);
    ASSERT_TRUE(f.Loaded());
    EXPECT_TESTO(f.Caption(), "GESTIONE FILIALI");
    EXPECT_EQ(f.Width(), 7215); // as wide as the head office's 50 places need
    EXPECT_EQ(f.Height(), 3360);
    EXPECT_EQ(f.BackColor(), forms::RGB(192, 255, 192));
    EXPECT_TRUE(f.KeyPreview());
    EXPECT_EQ(f.Cod1.MaxLength(), 2);
    EXPECT_TRUE(f.Cod1.FontBold());
    EXPECT_EQ(f.Cod1.BackColor(), shared::avvio.ColoreRicerca);
    EXPECT_EQ(f.Btxt[cDescrizioneFiliale].MaxLength(), 35);
    EXPECT_EQ(f.List1.Width(), 6075);
    EXPECT_EQ(f.List1.Height(), 2460);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_FALSE(f.txtSede.Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F4=Ricerca");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=2");
    // The three flags follow the state of the window: all false while it waits for a code, the
    // middle one alone false for a new branch, all true for a stored one. The middle one goes with
    // the deletion, which needs a row.
    EXPECT_TRUE(Comandi(f, false, false, false));
    EXPECT_TRUE(f.Muoviti[0].Visible() && f.Muoviti[1].Visible());
    // Idle boxes hold blanks, one for the description and two for the seat, not empty texts.
    // Comparisons and typing have to allow for them.
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    EXPECT_TESTO(f.Btxt[2].Text(), "  ");
    EXPECT_TRUE(shared::ricerche.FlagAggiornamento);
    f.Unload();
}

TEST_F(Filiali, EmptyCodeAndNewCodeQuestion)
{
    AggFiliali f;
    Apri(f);
    Codice(f, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE");
    EXPECT_TESTO(risposte.last().text, "INDICARE UN CODICE FILIALE");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);

    // The answer given as the third argument is for the question raised when the code box is left.
    // The list of shown boxes is not emptied here, so the count includes the message for the empty
    // code.
    Codice(f, QStringLiteral("05"), forms::vbNo);
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO");
    EXPECT_TESTO(risposte.last().text, "CODICE FILIALE INESISTENTE: INSERISCI");
    // The second button, No, is the default, so a stray Enter does not start a new branch from a
    // mistyped code.
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.Caption(), "GESTIONE FILIALI");

    Codice(f, QStringLiteral("05"), forms::vbYes);
    EXPECT_TESTO(f.Caption(), "INSERIMENTO FILIALE");
    // Accepting a new code empties the description, whereas the seat keeps its two blanks.
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    EXPECT_TESTO(f.Btxt[2].Text(), "  ");
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TRUE(Comandi(f, true, false, true));
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // The F4 hint is replaced by eleven blanks, as many as the characters of the hint, because the
    // code list is not offered once a branch is open.
    EXPECT_TESTO(f.StatusBar1.PanelText(1), QString(11, ' '));
    f.Unload();
}

TEST_F(Filiali, NewBranchSavedWithItsSeatInEverySeatField)
{
    AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("05"), forms::vbYes);
    // The description keeps the case typed; its 35th character moves on to the seat box.
    testsupport::Guida g(f, &risposte);
    // Exactly 35 characters, the limit of the box. The first 34 are typed and the focus must stay;
    // the last one alone must move it on.
    const QString descrizione = QStringLiteral("filiale di la spezia, molo garibald");
    g.digita(descrizione.left(34));
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.digita(descrizione.mid(34));
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    EXPECT_TESTO(f.Btxt[1].Text(), descrizione);
    // The seat box takes capitals and does not move on when full.
    f.Btxt[2].setText(QString());
    // The box was emptied first because it holds two blanks, the full length of a seat code. Both
    // characters are typed and the focus stays, so leaving it takes the Enter that follows, and
    // that is when the seat is checked.
    g.digita(QStringLiteral("01"));
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.tasto(forms::vbKeyReturn);
    // The one box shown is the question about the new code; neither the description nor the seat
    // raised a message.
    EXPECT_TRUE(risposte.shown().size() == 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(f.txtSede.Text(), "SEDE DI GENOVA");
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[parties::cmdvConferma]);
    g.clic(f.Cmdv[parties::cmdvConferma]);

    const QVariantMap r = Filiale(QStringLiteral("05"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TESTO(r["FilDescrizione"].toString(), descrizione);
    for (const char* campo : kCampiSede)
        EXPECT_TESTO(r[campo].toString(), "01") << campo;
    // Level 0 means that the transaction opened for the writing has been closed. One left open
    // would keep later writes of the program from being final.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // The code box keeps the code, the boxes are cleared; leaving it shows the row again.
    EXPECT_TESTO(f.Cod1.Text(), "05");
    EXPECT_TRUE(f.Cod1.Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    EXPECT_TESTO(f.txtSede.Text(), "");
    EXPECT_TESTO(f.Caption(), "GESTIONE FILIALI");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    // Enter leaves the code box with the code that saving kept in it, so the row just written is
    // read back without typing and the caption turns to a change.
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.Caption(), "VARIAZIONE FILIALE");
    EXPECT_TESTO(f.Btxt[1].Text(), descrizione);
    EXPECT_TESTO(f.Btxt[2].Text(), "01");
    EXPECT_TESTO(f.txtSede.Text(), "SEDE DI GENOVA");
    EXPECT_TRUE(Comandi(f, true, true, true));

    // Changing the seat moves every seat field.
    Lascia(f, cSedeFiliale, QStringLiteral("02"));
    // The seat box shows one code, so a writing that changed FilCodiceSede alone would look right
    // on screen. The columns are read from the table for that reason.
    g.clic(f.Cmdv[parties::cmdvConferma]);
    for (const char* campo : kCampiSede)
        EXPECT_TESTO(Filiale(QStringLiteral("05"))[campo].toString(), "02") << campo;
    f.Unload();
}

TEST_F(Filiali, BoxErrorsKeepTheFocusInTheBox)
{
    AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("05"), forms::vbYes);
    // An empty description.
    Lascia(f, cDescrizioneFiliale, QStringLiteral("   "));
    // Two boxes so far: the question about the new code and this error. Three blanks count as an
    // empty description.
    ASSERT_EQ(risposte.shown().size(), 2u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 1");
    EXPECT_TESTO(risposte.last().text, "INDICARE LA DESCRIZIONE DELLA FILIALE");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_EQ(f.CampoCorrente(), 1);

    Lascia(f, cDescrizioneFiliale, QStringLiteral("FILIALE DI SAVONA"));
    // A seat that is no branch, and the new branch naming itself before it is saved.
    for (const QString& seat : {QStringLiteral("99"), QStringLiteral("05"), QStringLiteral("  ")}) {
        risposte.clear();
        Lascia(f, cSedeFiliale, seat);
        ASSERT_EQ(risposte.shown().size(), 1u) << seat.toStdString();
        EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 2");
        EXPECT_TESTO(risposte.last().text, "CODICE FILIALE DELLA SEDE ERRATO O NON INDICATO");
        EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]) << seat.toStdString();
        // The description beside the code is cleared with each refusal, so the name of an earlier
        // seat cannot stand next to a wrong code.
        EXPECT_TESTO(f.txtSede.Text(), "");
    }
    // Saved with the mouse: the blank seat is written as one blank in every seat field.
    risposte.clear();
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvConferma]);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    for (const char* campo : kCampiSede)
        EXPECT_TESTO(Filiale(QStringLiteral("05"))[campo].toString(), " ") << campo;
    // Once saved, the branch may name itself.
    Codice(f, QStringLiteral("05"));
    // The check looks the seat up in the table, so 05 was unknown while the branch was still
    // unsaved and is found now that its row exists.
    Lascia(f, cSedeFiliale, QStringLiteral("05"));
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(f.txtSede.Text(), "FILIALE DI SAVONA");
    f.Unload();
}

TEST_F(Filiali, DeletedSeatShowsNoDescription)
{
    // Written directly, since the window would refuse seat 09, for which there is no branch.
    Aggiungi(QStringLiteral("10"), QStringLiteral("FILIALE DI LIVORNO"), QStringLiteral("09"));
    AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("10"));
    // Reading shows the stored code as it is, without a message. The check runs when the seat box
    // is left, and there the same 09 is refused.
    EXPECT_TESTO(f.Btxt[2].Text(), "09");
    EXPECT_TESTO(f.txtSede.Text(), "");
    Lascia(f, cSedeFiliale, QStringLiteral("09"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 2");
    f.Unload();
}

TEST_F(Filiali, CodeListSelectsTheLastCodeOfThePrefix)
{
    Aggiungi(QStringLiteral("10"), QStringLiteral("FILIALE DI LIVORNO"), QStringLiteral("01"));
    // The list holds 01, 02 and 10 at positions 0, 1 and 2. The prefix 0 fits the first two and
    // selects the later, position 1; the prefix 1 fits 10 at position 2. With no prefix, or with
    // 9, which fits nothing, the list still opens but has no selection, hence -1.
    const struct {
        QString digitato;
        int selezionata;
    } casi[] = {{"0", 1}, {"", -1}, {"1", 2}, {"9", -1}};
    for (const auto& c : casi) {
        // A new window for each prefix, so that neither the text nor the selection of the case
        // before carries over.
        AggFiliali f;
        Apri(f);
        testsupport::Guida g(f, &risposte);
        g.digita(c.digitato);
        g.tasto(forms::vbKeyF4);
        ASSERT_TRUE(f.List1.Visible()) << c.digitato.toStdString();
        EXPECT_EQ(f.ActiveControl(), &f.List1);
        ASSERT_EQ(f.List1.ListCount(), 3);
        EXPECT_TESTO(f.List1.List(0), "01 - SEDE DI GENOVA");
        EXPECT_TESTO(f.List1.List(1), "02 - FILIALE DI MALPENSA");
        EXPECT_TESTO(f.List1.List(2), "10 - FILIALE DI LIVORNO");
        EXPECT_EQ(f.List1.ListIndex(), c.selezionata) << c.digitato.toStdString();
        f.Unload();
    }
    // Enter picks the entry: its row is shown, as if typed.
    AggFiliali f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.digita(QStringLiteral("0"));
    g.tasto(forms::vbKeyF4);
    // This Enter goes to the list, which took the focus when F4 opened it, and picks 02, the entry
    // the prefix had selected.
    g.tasto(forms::vbKeyReturn);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TESTO(f.Cod1.Text(), "02");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE FILIALE");
    EXPECT_TESTO(f.Btxt[1].Text(), "FILIALE DI MALPENSA");
    EXPECT_TESTO(f.txtSede.Text(), "SEDE DI GENOVA");
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    // F4 on a box does nothing, and leaving the box still checks it.
    g.fuoco(f.Btxt[1]);
    g.tasto(forms::vbKeyF4);
    EXPECT_FALSE(f.List1.Visible());
    Lascia(f, cDescrizioneFiliale, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 1");
    f.Unload();
}

// Moves by the code in the box, in both directions and past both ends of the two branches 01 and
// 02. At an end the row on display stays as it is and no message appears.
TEST_F(Filiali, BrowsingByCodeOrder)
{
    AggFiliali f;
    Apri(f);
    testsupport::Guida(f).clic(f.Muoviti[parties::muovitiIndietro]); // from a blank box: nothing
    EXPECT_TESTO(f.Cod1.Text(), "");
    EXPECT_TESTO(f.Caption(), "GESTIONE FILIALI");
    testsupport::Guida(f).clic(f.Muoviti[parties::muovitiAvanti]); // from a blank box: the first code
    EXPECT_TESTO(f.Cod1.Text(), "01");
    EXPECT_TESTO(f.Btxt[1].Text(), "SEDE DI GENOVA");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE FILIALE");
    EXPECT_TRUE(f.Muoviti[0].Visible());
    testsupport::Guida(f).clic(f.Muoviti[parties::muovitiIndietro]); // before the first: nothing changes
    EXPECT_TESTO(f.Cod1.Text(), "01");
    EXPECT_TESTO(f.Btxt[1].Text(), "SEDE DI GENOVA");
    testsupport::Guida(f).clic(f.Muoviti[parties::muovitiAvanti]);
    EXPECT_TESTO(f.Cod1.Text(), "02");
    testsupport::Guida(f).clic(f.Muoviti[parties::muovitiAvanti]); // beyond the last: nothing changes
    EXPECT_TESTO(f.Cod1.Text(), "02");
    EXPECT_TESTO(f.Btxt[1].Text(), "FILIALE DI MALPENSA");
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    f.Unload();
}

TEST_F(Filiali, DeleteAskedAnsweredNoThenYes)
{
    AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("02"));
    // The answer is queued before the click, since the question comes up within it. After No, the
    // row, the boxes and the commands must all be as they were.
    risposte.push(forms::vbNo);
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvElimina]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "CONFERMI LA CANCELLAZIONE DELLA FILIALE");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ELIMINAZIONE0");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    EXPECT_FALSE(Filiale(QStringLiteral("02")).isEmpty());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE FILIALE");
    EXPECT_TRUE(Comandi(f, true, true, true));
    EXPECT_TESTO(f.Btxt[1].Text(), "FILIALE DI MALPENSA");

    risposte.push(forms::vbYes);
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvElimina]);
    EXPECT_TRUE(Filiale(QStringLiteral("02")).isEmpty());
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // After a deletion the code box is reset to one blank, unlike after saving, where it keeps the
    // code so that the row can be read again.
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=1");

    // ANNULLA writes nothing and returns to the code box.
    Codice(f, QStringLiteral("01"));
    // Left with Down instead of the default key, so the new text has passed its check and only
    // ANNULLA stands between it and the table.
    Lascia(f, cDescrizioneFiliale, QStringLiteral("ALTRA"), forms::vbKeyDown);
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvAnnulla]);
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_TESTO(Filiale(QStringLiteral("01"))["FilDescrizione"].toString(), "SEDE DI GENOVA");
    EXPECT_TESTO(f.Caption(), "GESTIONE FILIALI");
    f.Unload();
}

TEST_F(Filiali, KeysOfTheCodeBoxAndTheBoxes)
{
    AggFiliali f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.tasto(forms::vbKeyUp); // Up in the code box stays there
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_EQ(f.CampoCorrente(), 0);
    // Letters typed in the code box are turned into capitals, as in the seat box; the description
    // keeps its case.
    g.digita(QStringLiteral("o1"));
    EXPECT_TESTO(f.Cod1.Text(), "O1");
    f.Cod1.setText(QStringLiteral("01"));
    g.tasto(forms::vbKeyDown); // Down goes to box 1
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // The arrows go round the two boxes and do not lead back to the code box: Up from the first
    // reaches the last, and Down from the last returns to the first.
    g.tasto(forms::vbKeyUp); // Up in box 1 goes to the last box
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.tasto(forms::vbKeyReturn); // Enter in box 1 acts as Down
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.tasto(forms::vbKeyReturn); // Enter in box 2 leaves the boxes
    // In the last box Enter and Down part ways: Down goes round to box 1, Enter goes on to
    // CONFERMA.
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[parties::cmdvConferma]);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    // F2 leaves without writing.
    g.fuoco(f.Btxt[1]);
    // Set without leaving the box, so the new text is pending when F2 closes the window. The row
    // is read afterwards to show that closing did not save it.
    f.Btxt[1].setText(QStringLiteral("MAI SCRITTA"));
    g.tasto(forms::vbKeyF2);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TESTO(Filiale(QStringLiteral("01"))["FilDescrizione"].toString(), "SEDE DI GENOVA");
}

TEST_F(Filiali, TableThatFailsToOpenClosesTheWindow)
{
    // The table goes before the window is shown, so the failure comes while it loads.
    shared::avvio.DbCompleto->execute(QStringLiteral("DROP TABLE TabellaFiliale"));
    // Retry makes the window try the opening again, which fails in the same way and asks a second
    // time; Cancel then gives up. Two boxes must therefore have been shown.
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    AggFiliali f;
    f.Show(forms::vbModal);
    EXPECT_FALSE(f.Loaded());
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA FILIALI");
    // 3078 is the error DAO gives when it cannot find the table or query asked for.
    EXPECT_TRUE(risposte.last().text.startsWith(QStringLiteral("3078: "))) << risposte.last().text.toStdString();
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel + forms::vbExclamation);
}

TEST_F(Filiali, RowHeldByAnotherProgram)
{
    // Holds row 02 locked for as long as the object lives, that is to the end of the test, so both
    // the change and the deletion below run into it.
    testsupport::RigaTenuta altro(ditta.percorsoCompleto(), QStringLiteral("TabellaFiliale"), {QStringLiteral("02")},
                                  QStringLiteral("PrimaryKey"));
    // If the lock could not be taken, the writes below would simply succeed and the failures would
    // point at the window instead of at the preparation.
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();
    AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("02"));
    Lascia(f, cDescrizioneFiliale, QStringLiteral("NON SCRITTA"), forms::vbKeyDown);
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
    const QString testo = risposte.last().text;
    EXPECT_TRUE(
        testo.startsWith(QStringLiteral("ERRORE AGGIORNAMENTO\nNON AGGIORNO LA TABELLA FILIALI\nErrore:  3260 - ")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("sul computer"))) << testo.toStdString();
    // The failed writing must also close its transaction, or the next command would start inside
    // one left open.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    EXPECT_TESTO(Filiale(QStringLiteral("02"))["FilDescrizione"].toString(), "FILIALE DI MALPENSA");
    // What the user typed stays, for another try once the row is free.
    EXPECT_TESTO(f.Btxt[1].Text(), "NON SCRITTA");
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TRUE(Comandi(f, true, true, true));

    risposte.clear();
    risposte.push(forms::vbYes);
    testsupport::Guida(f).clic(f.Cmdv[parties::cmdvElimina]);
    // The question and then the error. The deletion meets the same lock as the change, and the row
    // must still be there afterwards.
    ASSERT_EQ(risposte.shown().size(), 2u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE DELETE");
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("NON CANCELLO 02"))) << risposte.last().text.toStdString();
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("3260"))) << risposte.last().text.toStdString();
    EXPECT_FALSE(Filiale(QStringLiteral("02")).isEmpty());
    f.Unload();
}

TEST_F(Filiali, Picture)
{
    AggFiliali f;
    Apri(f);
    Codice(f, QStringLiteral("02"));
    const QImage img = Fotografa(f);
    // The branch shown for a change: its boxes and the commands of a change, the whole window.
    EXPECT_TESTO(f.Caption(), "VARIAZIONE FILIALE");
    // The size is set in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so 7215
    // by 3360 gives 481 by 224 pixels; the conversion functions keep the check valid at other
    // resolutions.
    EXPECT_EQ(img.size(), QSize(forms::twipsToPixelsX(7215), forms::twipsToPixelsY(3360)));
    EXPECT_TESTO(f.Cod1.Text(), "02");
    EXPECT_TESTO(f.Btxt[cDescrizioneFiliale].Text(), "FILIALE DI MALPENSA");
    EXPECT_TESTO(f.Btxt[cSedeFiliale].Text(), "01");
    EXPECT_TESTO(f.txtSede.Text(), "SEDE DI GENOVA");
    // Goes through the controls one by one, because an image of the right size could still lack
    // some of them. The code list is left out, as it must be hidden while a branch is shown.
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{
             &f.Cod1, &f.Btxt[cDescrizioneFiliale], &f.Btxt[cSedeFiliale], &f.txtSede, &f.Cmdv[0], &f.Cmdv[1],
             &f.Cmdv[2], &f.Cmdv[3], &f.StatusBar1})
        EXPECT_TRUE(testsupport::NelQuadro(img, f.canvas(), *c));
    EXPECT_FALSE(f.List1.Visible());
    f.Unload();
}
