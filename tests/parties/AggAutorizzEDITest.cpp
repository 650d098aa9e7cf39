// The EDI authorisations window: the checks of the holder and the references, the fields written
// and shown (seat progressive, expiry, the days and progressives of the EDI files), the choice of
// one reference or two, its keys, its code list and a row held by another program.
#include "AiutoManutenzione.h"

#include "parties/AggAutorizzEDI.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Separatore.h"

using namespace aiutoManutenzione;
using namespace parties;

namespace {

// Drives the maintenance window for EDI authorisations as a user would: a code is entered, boxes
// are filled and left, a command is clicked, and then the messages, the boxes and the stored row
// are compared with what is expected. The first test calls the check and conversion functions
// directly, and the others open the window through the fixture, which fixes today's date and reads
// rows straight from the table. Messages collect in the shared `risposte`, so a test clears it
// before counting again, and an answer must be queued before the click that asks for it.
constexpr int kMeseR = cMeseT + 4;
constexpr int kMeseI = cMeseT + 8;

// Fixture of the window tests. They count on its table starting with two rows, A01 (one reference,
// "S") and B02 (two references, "N"); a third row would change the record total and the height of
// the code list.
class Autorizzazioni : public DittaManutenzione {
protected:
    // The boxes of a day have no year and take the current one, and a day not stored is shown as
    // today. With 5 March 2013 as today, 27/08 becomes 41513 and an empty day shows "03" and "05".
    void SetUp() override { shared::FissaOggi(QDate(2013, 3, 5)); }
    // Reads the row from the table rather than from the window, so a test sees what was really
    // stored. An empty map means that no row has this code.
    QVariantMap Autorizzazione(const QString& codice)
    {
        return Riga(shared::avvio.DbTabdog, QStringLiteral("TabellaAutorizzEDI"), QStringLiteral("CODICE"), codice);
    }
    // Inserts a row without passing through the window, so that Null or "000" can be planted.
    // `valori` is raw SQL: eighteen values in the order of the column list, texts already quoted.
    void Aggiungi(const QString& valori)
    {
        shared::avvio.DbTabdog->execute(
            QStringLiteral(
                "INSERT INTO TabellaAutorizzEDI (CODICE, Descrizione, PiCf, ProgrSede, UtenteFTP, Scadenza, "
                "unico, UltimoEx, UltimoIm, DskDataT, DskPrgT, DskMinT, DskDataR, DskPrgR, DskMinR, DskDataI, "
                "DskPrgI, DskMinI) VALUES (") +
            valori + QLatin1Char(')'));
    }
    // Sets the choice with the focus on the combo. Callers then move the focus to another box
    // before they look at the import box and the labels.
    void Scegli(AggAutorizzEDI& f, const QString& scelta)
    {
        testsupport::Guida g(f, &risposte);
        g.fuoco(f.Combo1);
        f.Combo1.setText(scelta);
    }
};

} // namespace

// Needs neither window nor database: the check gets its texts in a TestiEdi and returns an error
// number with a detail.
TEST(ControlliAutorizzazioni, ChecksDatesAndProgressivesWithoutAWindow)
{
    // Error 0 means accepted, 2 is the holder, 8 the export reference, 9 the import one. For an
    // accepted reference the detail is the number without leading zeros ("000123" gives "123").
    // For 12345678901 the first ten digits add up to 25 + 22 = 47, so the check digit should be 3
    // and the final 1 is refused.
    const struct {
        CasellaEdi casella;
        QString testo;
        int errore;
        QString dettaglio;
    } casi[] = {
        {cPiCf, "0123456789", 2, ""},
        {cPiCf, "", 2, ""},
        {cPiCf, "ABCDEFGHIJKLM", 2, "DATO OBBLIGATORIO"},
        {cPiCf, "12345678901", 2, "CHECK-DIGIT = 3"},
        {cPiCf, " 01234567897 ", 0, ""},
        {cRifExport, "", 8, ""},
        {cRifExport, "000123", 0, "123"},
        {cRifExport, "1000000", 8, "1000000"},
        {cRifImport, "", 9, ""},
        {cRifImport, "42", 0, "42"},
        {cDescrizioneEdi, "", 0, ""},
    };
    // The references are whole numbers under either decimal separator.
    for (const char* separatore : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        for (const auto& c : casi) {
            TestiEdi testi;
            testi.imposta(c.casella, c.testo);
            const auto esito = ControllaCasellaEdi(c.casella, testi);
            EXPECT_EQ(esito.errore, c.errore) << c.testo.toStdString() << separatore;
            EXPECT_TESTO(esito.dettaglio, c.dettaglio);
        }
    }
    // The separator set in the loop outlives it, so it is replaced here before other tests run.
    shared::ImpostaSeparatoreDecimale(QString());
    // Days are serial numbers in which 1 January 2013 is 41275; 27 August is 238 days later, so
    // 41513.
    EXPECT_EQ(GiornoDaCaselle("27", "08", "2013"), 41513);
    // Blanks around the digits are ignored and a two-digit year is completed: 5 March 2013 is
    // 41275 + 63.
    EXPECT_EQ(GiornoDaCaselle(" 5", "3 ", "13"), 41338);
    // A date that does not exist gives 0, the same value as no date at all, and no error.
    EXPECT_EQ(GiornoDaCaselle("31", "02", "2012"), 0);
    EXPECT_EQ(GiornoDaCaselle("  ", "  ", "2013"), 0);
    // Only a single character is padded with a zero; two characters, letters included, stay as
    // they are.
    EXPECT_TESTO(FormatoProgressivo("5"), "05");
    EXPECT_TESTO(FormatoProgressivo("F1"), "F1");
    EXPECT_TESTO(FormatoProgressivo("0"), "00");
    EXPECT_TESTO(FormatoProgressivo("12"), "12");
}

TEST_F(Autorizzazioni, OpensWithItsCaptionsChoiceAndCount)
{
    AggAutorizzEDI f;
    // The caption set at design time differs from the one the window takes on opening, so both are
    // checked.
    EXPECT_TESTO(f.Caption(), "VARIAZIONE AUTORIZZAZIONI DOGANALI");
    Apri(f);
    ASSERT_TRUE(f.Loaded());
    EXPECT_TESTO(f.Caption(), "GESTIONE AUTORIZZAZIONI DOGANALI");
    EXPECT_EQ(f.Width(), 7575);
    EXPECT_EQ(f.Height(), 5160);
    EXPECT_EQ(f.Cod1.MaxLength(), 4);
    EXPECT_TESTO(f.Combo1.Text(), "S");
    EXPECT_EQ(f.Combo1.ListCount(), 2);
    EXPECT_EQ(f.Combo1.Style(), forms::vbComboDropdownList);
    EXPECT_TRUE(f.Btxt[cRifImport].Visible());
    EXPECT_TRUE(f.LbRifIm.Visible());
    for (int i = cMeseT; i <= cMinimoI; ++i) {
        EXPECT_EQ(f.Btxt[i].FontSize(), 11.25) << i;
        EXPECT_EQ(f.Btxt[i].Alignment(), forms::vbCenter) << i;
        EXPECT_EQ(f.Btxt[i].MaxLength(), 2) << i;
    }
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F2=Uscita,      F4=Ricerca");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=2");

    Codice(f, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE0");
    EXPECT_TESTO(risposte.last().text, "INDICARE UN CODICE AUTORIZZAZIONE DOGANALE");
    // An unknown code asks whether to insert it; after No the focus is still in the code box,
    // ready for another code.
    Codice(f, QStringLiteral("Z9"), forms::vbNo);
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    EXPECT_TESTO(risposte.last().text, "AUTORIZZAZIONE DOGANALE INESISTENTE: INSERISCI");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    f.Unload();
}

TEST_F(Autorizzazioni, NewAuthorisationWrittenAndShownBack)
{
    AggAutorizzEDI f;
    Apri(f);
    Codice(f, QStringLiteral("C03"), forms::vbYes);
    EXPECT_TESTO(f.Caption(), "INSERIMENTO AUTORIZZAZIONI DOGANALI");
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F2=Uscita");
    Lascia(f, cDescrizioneEdi, QStringLiteral("SPEDIZIONI LIGURI"));
    Lascia(f, cPiCf, QStringLiteral("01234567897"));
    Lascia(f, cProgrSede, QStringLiteral("7"));
    Lascia(f, cUtenteFTP, QStringLiteral("LIGURI01"));
    // 31 February does not exist: the expiry is stored as 0 and no message appears.
    Lascia(f, cGiornoScadenza, QStringLiteral("31"));
    Lascia(f, cMeseScadenza, QStringLiteral("02"));
    Lascia(f, cAnnoScadenza, QStringLiteral("2012"));
    Lascia(f, cRifExport, QStringLiteral("120"));
    f.Btxt[cMeseT].setText(QStringLiteral("08"));
    f.Btxt[cMeseT + 1].setText(QStringLiteral("27"));
    f.Btxt[cMeseT + 2].setText(QStringLiteral("F1"));
    f.Btxt[kMeseR + 2].setText(QStringLiteral("5"));
    // The one message is the insertion question from entering C03; neither leaving the boxes nor
    // saving may add another.
    EXPECT_TRUE(risposte.shown().size() == 1u) << Messaggi().join(" / ").toStdString();
    testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
    EXPECT_TRUE(risposte.shown().size() == 1u) << Messaggi().join(" / ").toStdString();

    const QVariantMap r = Autorizzazione(QStringLiteral("C03"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TESTO(r["Descrizione"].toString(), "SPEDIZIONI LIGURI");
    EXPECT_TESTO(r["PiCf"].toString(), "01234567897");
    // The seat progressive is padded to three digits, from "7" to "007".
    EXPECT_TESTO(r["ProgrSede"].toString(), "007");
    EXPECT_TESTO(r["UtenteFTP"].toString(), "LIGURI01");
    EXPECT_EQ(r["Scadenza"].toInt(), 0);
    EXPECT_TESTO(r["unico"].toString(), "S");
    EXPECT_EQ(r["UltimoEx"].toInt(), 120);
    EXPECT_EQ(r["UltimoIm"].toInt(), 0);
    EXPECT_EQ(r["DskDataT"].toInt(), 41513); // 27/08 of the current year
    EXPECT_TESTO(r["DskPrgT"].toString(), "F1");
    // The minute box was never filled, so two blanks are stored; shown back they become "00".
    EXPECT_TESTO(r["DskMinT"].toString(), "  ");
    EXPECT_EQ(r["DskDataR"].toInt(), 0);
    // Stored as typed; the padding to "05" happens only when the row is shown.
    EXPECT_TESTO(r["DskPrgR"].toString(), "5");
    // The save must leave no transaction open on the shared workspace.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    // Shown back: no expiry, today's month and day for a day not stored, progressives in two digits.
    EXPECT_TESTO(f.Cod1.Text(), "C03");
    // The same code now finds its row, so the window goes into change mode without asking about an
    // insertion.
    Codice(f, QStringLiteral("C03"));
    EXPECT_TESTO(f.Caption(), "VARIAZIONE AUTORIZZAZIONI EDI");
    EXPECT_TESTO(f.Btxt[cProgrSede].Text(), "007");
    EXPECT_TESTO(f.Btxt[cGiornoScadenza].Text(), "");
    EXPECT_TESTO(f.Btxt[cMeseScadenza].Text(), "");
    EXPECT_TESTO(f.Btxt[cAnnoScadenza].Text(), "");
    EXPECT_TESTO(f.Btxt[cMeseT].Text(), "08");
    EXPECT_TESTO(f.Btxt[cMeseT + 1].Text(), "27");
    EXPECT_TESTO(f.Btxt[cMeseT + 2].Text(), "F1");
    EXPECT_TESTO(f.Btxt[cMeseT + 3].Text(), "00");
    EXPECT_TESTO(f.Btxt[kMeseR].Text(), "03");
    EXPECT_TESTO(f.Btxt[kMeseR + 1].Text(), "05");
    EXPECT_TESTO(f.Btxt[kMeseR + 2].Text(), "05");
    EXPECT_FALSE(f.Btxt[cRifImport].Visible());
    EXPECT_TESTO(f.LbRifEx.Caption(), "Ultimo riferimento Bolle");
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F2=Uscita");
    f.Unload();
}

TEST_F(Autorizzazioni, StoredValuesShownAndKeptBySaveWithoutChanges)
{
    // 28/12/2012 in row T, none in row R, a Null progressive, "000" as seat progressive.
    Aggiungi(QStringLiteral("'D04', 'DOGANA DI LA SPEZIA', '01234567897', '000', 'SP01', 41639, 'N', 15, NULL, 41271, "
                            "'07', NULL, 0, '02', '01', 41000, 'F1', '00'"));
    AggAutorizzEDI f;
    Apri(f);
    Codice(f, QStringLiteral("D04"));
    // A seat progressive of "000" stands for none and is shown as an empty box.
    EXPECT_TESTO(f.Btxt[cProgrSede].Text(), "");
    EXPECT_TESTO(f.Btxt[cGiornoScadenza].Text(), "31");
    EXPECT_TESTO(f.Btxt[cMeseScadenza].Text(), "12");
    EXPECT_TESTO(f.Btxt[cAnnoScadenza].Text(), "2013");
    EXPECT_TESTO(f.Combo1.Text(), "N");
    EXPECT_TRUE(f.Btxt[cRifImport].Visible());
    EXPECT_TESTO(f.LbRifEx.Caption(), "Ultimo riferimento:   Export");
    EXPECT_TESTO(f.Btxt[cRifExport].Text(), "15");
    EXPECT_TESTO(f.Btxt[cRifImport].Text(), "");
    EXPECT_TESTO(f.Btxt[cMeseT].Text(), "12");
    EXPECT_TESTO(f.Btxt[cMeseT + 1].Text(), "28");
    EXPECT_TESTO(f.Btxt[cMeseT + 3].Text(), "00"); // Null
    EXPECT_TESTO(f.Btxt[kMeseR].Text(), "03");     // 0: today
    EXPECT_TESTO(f.Btxt[kMeseR + 1].Text(), "05");
    EXPECT_TESTO(f.Btxt[kMeseI + 2].Text(), "F1");

    // Saved with nothing changed: the stored days stay as they were.
    testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    QVariantMap r = Autorizzazione(QStringLiteral("D04"));
    // The boxes show only 28 and 12. Rebuilding the day from them with the current year would give
    // 41636 (28/12/2013), so an untouched day must keep its stored number, here 41271 in 2012.
    EXPECT_EQ(r["DskDataT"].toInt(), 41271);
    // The R boxes show 05/03 only because nothing is stored; saving must not turn that display
    // into 41338.
    EXPECT_EQ(r["DskDataR"].toInt(), 0);
    EXPECT_EQ(r["DskDataI"].toInt(), 41000);
    EXPECT_EQ(r["Scadenza"].toInt(), 41639);
    // The Null minute was shown as "00" and is stored as shown, unlike the days.
    EXPECT_TESTO(r["DskMinT"].toString(), "00");

    // A changed day is that day of the current year.
    Codice(f, QStringLiteral("D04"));
    f.Btxt[cMeseT + 1].setText(QStringLiteral("27"));
    testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
    r = Autorizzazione(QStringLiteral("D04"));
    // Once the day box changes, the stored year 2012 is dropped: 27/12/2013 is 41635.
    EXPECT_EQ(r["DskDataT"].toInt(), GiornoDaCaselle("27", "12", "2013"));
    // Each row is judged by itself: the change in T leaves the empty day of R at 0.
    EXPECT_EQ(r["DskDataR"].toInt(), 0);
    f.Unload();
}

TEST_F(Autorizzazioni, OneReferenceOrTwo)
{
    AggAutorizzEDI f;
    Apri(f);
    Codice(f, QStringLiteral("A01")); // unico "S"
    EXPECT_FALSE(f.Btxt[cRifImport].Visible());
    EXPECT_FALSE(f.LbRifIm.Visible());
    Lascia(f, cRifExport, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 8");
    // The wording follows the choice: "BOLLE" with a single reference, "EXPORT" with two, both
    // under error 8.
    EXPECT_TESTO(risposte.last().text, "RIFERIMENTO BOLLE ERRATO");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cRifExport]);
    // The next step leaves this box, and an empty reference would raise error 8 again and bring
    // the focus back.
    f.Btxt[cRifExport].setText(QStringLiteral("300"));

    // "N": the import box shown with the last import reference checked (none yet: 0).
    Scegli(f, QStringLiteral("N"));
    testsupport::Guida g(f, &risposte);
    g.fuoco(f.Btxt[cRifExport]);
    EXPECT_TRUE(f.Btxt[cRifImport].Visible());
    EXPECT_TRUE(f.LbRifIm.Visible());
    EXPECT_TESTO(f.Btxt[cRifImport].Text(), "0");
    EXPECT_TESTO(f.LbRifEx.Caption(), "Ultimo riferimento:   Export");
    risposte.clear();
    Lascia(f, cRifExport, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "RIFERIMENTO EXPORT ERRATO");
    f.Btxt[cRifExport].setText(QStringLiteral("300"));
    Lascia(f, cRifImport, QStringLiteral("77"));
    // Holds the number from the check that has just passed, not merely the text of the box.
    EXPECT_EQ(f.UltimoImControllato(), 77);
    risposte.clear();
    Lascia(f, cRifImport, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 9");
    EXPECT_TESTO(risposte.last().text, "RIFERIMENTO IMPORT ERRATO");
    f.Btxt[cRifImport].setText(QStringLiteral("77"));

    // Back to "S": the import box hidden, its text kept; the moves pass over it.
    Scegli(f, QStringLiteral("S"));
    g.fuoco(f.Btxt[cRifExport]);
    EXPECT_FALSE(f.Btxt[cRifImport].Visible());
    EXPECT_TESTO(f.Btxt[cRifImport].Text(), "77");
    EXPECT_TESTO(f.LbRifEx.Caption(), "Ultimo riferimento Bolle");
    // With the import box hidden, Down goes from the export reference straight to the first month
    // box, and Up comes back the same way.
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cMeseT]);
    g.tasto(forms::vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cRifExport]);
    f.Unload();
}

TEST_F(Autorizzazioni, KeysCodeListAndHolderCheck)
{
    AggAutorizzEDI f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.tasto(forms::vbKeyUp); // Up in the code box stays there
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    // The code list: as tall as its entries and one more, the first entry selected.
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.List1.Visible());
    ASSERT_EQ(f.List1.ListCount(), 2);
    // Two entries and one spare line at 305 twips each, 915 in all.
    EXPECT_EQ(f.List1.Height(), 3 * 305);
    EXPECT_TESTO(f.List1.List(0), "A01    01234567897      SPEDIZIONIERE DEMO SRL");
    EXPECT_EQ(f.List1.ListIndex(), 0);
    // Down moves from A01 to the second entry and Enter picks it, which fills the code box and
    // loads the row as if B02 had been typed.
    g.tasto(forms::vbKeyDown);
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.Cod1.Text(), "B02");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE AUTORIZZAZIONI EDI");
    EXPECT_TESTO(f.Btxt[cDescrizioneEdi].Text(), "FILIALE DI GENOVA");
    // F4 with the code box disabled does nothing.
    g.tasto(forms::vbKeyF4);
    EXPECT_FALSE(f.List1.Visible());

    // Enter in the last box goes to box 1; digits only where the boxes want them.
    g.fuoco(f.Btxt[cMinimoI]);
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cDescrizioneEdi]);
    g.fuoco(f.Btxt[cProgrSede]);
    f.Btxt[cProgrSede].setText(QString());
    // The letter is dropped and the digit kept.
    g.digita(QStringLiteral("a1"));
    EXPECT_TESTO(f.Btxt[cProgrSede].Text(), "1");
    g.fuoco(f.Btxt[cMeseT + 2]);
    f.Btxt[cMeseT + 2].setText(QString());
    // The progressives of the files accept letters, turned to upper case, since values such as
    // "F1" are valid.
    g.digita(QStringLiteral("f"));
    EXPECT_TESTO(f.Btxt[cMeseT + 2].Text(), "F");

    // The holder's check messages.
    const struct {
        // The message is a fixed line followed by the detail of the check, so with an empty detail
        // it ends in the line break.
        QString testo, messaggio;
    } casi[] = {{"0123456789", "CF/PI ERRATO\n"},
                {"ABCDEFGHIJKLM", "CF/PI ERRATO\nDATO OBBLIGATORIO"},
                {"12345678901", "CF/PI ERRATO\nCHECK-DIGIT = 3"}};
    for (const auto& c : casi) {
        risposte.clear();
        Lascia(f, cPiCf, c.testo);
        ASSERT_EQ(risposte.shown().size(), 1u) << c.testo.toStdString();
        EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 2");
        EXPECT_TESTO(risposte.last().text, c.messaggio);
        EXPECT_EQ(f.ActiveControl(), &f.Btxt[cPiCf]);
    }
    f.Unload();
}

TEST_F(Autorizzazioni, RowHeldByAnotherProgram)
{
    // Holds row A01 by its key in the index "primaria" until the end of the test, so both the save
    // and the deletion below meet a locked row.
    testsupport::RigaTenuta altro(shared::avvio.PercorsoTabdog, QStringLiteral("TabellaAutorizzEDI"),
                                  {QStringLiteral("A01")}, QStringLiteral("primaria"));
    // Without the lock in place the save would go through and the test would prove nothing about a
    // held row.
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();
    AggAutorizzEDI f;
    Apri(f);
    Codice(f, QStringLiteral("A01"));
    f.Btxt[cDescrizioneEdi].setText(QStringLiteral("NON SCRITTA"));
    testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE EDIT");
    // 3260 is the DAO error for a row locked by another user; its text also names the computer,
    // checked below.
    EXPECT_TRUE(risposte.last().text.startsWith(QStringLiteral("ERRORE EDIT\nAUTORIZZAZIONE EDI\nErrore:  3260 - ")))
        << risposte.last().text.toStdString();
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("sul computer"))) << risposte.last().text.toStdString();
    EXPECT_TESTO(Autorizzazione(QStringLiteral("A01"))["Descrizione"].toString(), "SPEDIZIONIERE DEMO SRL");
    // The failed edit must close its transaction too, or the next save would run inside it.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // What the user typed stays, for another try once the row is free.
    EXPECT_TESTO(f.Btxt[cDescrizioneEdi].Text(), "NON SCRITTA");
    // The code box stays disabled: the window is still in the change of A01.
    EXPECT_FALSE(f.Cod1.Enabled());

    risposte.clear();
    // The Yes is queued before the click because the deletion asks for confirmation first; the
    // lock error then comes as the second message.
    risposte.push(forms::vbYes);
    testsupport::Guida(f).clic(f.Cmdv[cmdvElimina]);
    ASSERT_EQ(risposte.shown().size(), 2u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.shown().front().title, "SARVEL - ELIMINAZIONE0");
    EXPECT_TESTO(risposte.shown().front().text, "CONFERMI LA CANCELLAZIONE DELL'AUTORIZZAZIONE");
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE DELETE");
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("NON CANCELLO A01")))
        << risposte.last().text.toStdString();
    EXPECT_FALSE(Autorizzazione(QStringLiteral("A01")).isEmpty());
    f.Unload();
}

TEST_F(Autorizzazioni, Picture)
{
    AggAutorizzEDI f;
    Apri(f);
    // B02 has two references, so the import box and its label are visible; with A01 they would be
    // hidden and could not be looked for in the picture.
    Codice(f, QStringLiteral("B02"));
    const QImage img = Fotografa(f);
    // The authorisation shown for a change: the whole window, its boxes with the row's fields, the
    // choice and the two frames, the commands of a change.
    EXPECT_TESTO(f.Caption(), "VARIAZIONE AUTORIZZAZIONI EDI");
    // The window's size is in twips and the picture's in pixels, hence the conversion.
    EXPECT_EQ(img.size(), QSize(forms::twipsToPixelsX(7575), forms::twipsToPixelsY(5160)));
    EXPECT_TESTO(f.Cod1.Text(), "B02");
    EXPECT_TESTO(f.Btxt[cDescrizioneEdi].Text().trimmed(), "FILIALE DI GENOVA");
    EXPECT_TESTO(f.Btxt[cPiCf].Text().trimmed(), "01234567897");
    EXPECT_TESTO(f.Btxt[cUtenteFTP].Text().trimmed(), "DEMO02");
    EXPECT_TESTO(f.Combo1.Text(), "N");
    // Walks the boxes from the description to the last minute, so a box left out of the painting
    // is caught.
    for (int i = 1; i <= cMinimoI; ++i)
        EXPECT_TRUE(testsupport::NelQuadro(img, f.canvas(), f.Btxt[i]));
    for (const forms::Control* c :
         std::initializer_list<const forms::Control*>{&f.Cod1, &f.Combo1, &f.Frame1, &f.Frame2, &f.LbRifIm, &f.Cmdv[0],
                                                      &f.Cmdv[1], &f.Cmdv[2], &f.Cmdv[3], &f.StatusBar1})
        EXPECT_TRUE(testsupport::NelQuadro(img, f.canvas(), *c));
    EXPECT_FALSE(f.List1.Visible());
    f.Unload();
}
