// The security code tables window and the places window: code entry, row shown, new row, the
// commands with what they write, browsing, keys, the failed opening and a row held by another program.
#include "shared/accesso/Ricerca.h"
#include "AiutoSicurezza.h"

#include "details/AggSicur.h"
#include "details/AggUnLoCod.h"
#include "details/RegoleSicurezza.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

using namespace aiutoSicurezza;
using details::AggSicur;
using details::AggUnLoCod;

namespace {

// Fixture shared by all the window tests here. The tests drive a real window through key presses
// and clicks, queue answers in `risposte` before the step that asks, then compare the boxes, the
// messages recorded in `risposte.shown()` and the stored row read by DescrizioneDi. The recorded
// messages add up during a test, so a test that counts them either clears them first or includes
// the earlier ones.
class Codici : public DittaSicurezza {
protected:
    // The table name goes into the shared search state before Show, because the window takes its
    // table from there while it opens. Setting it afterwards would open whatever table was named
    // last.
    void Apri(AggSicur& f, const char* tabella)
    {
        shared::ricerche.NomeTabella = QString::fromLatin1(tabella);
        f.Show();
        forms::DoEvents();
    }
    // The places window is tied to UNLOCODE, so NomeTabella is left as it was.
    void Apri(AggUnLoCod& f)
    {
        f.Show();
        forms::DoEvents();
    }
    // Types a code in the code box and leaves it with Enter, answering `risposta` when asked.
    void Codice(details::GestioneCodici& f, const QString& codice, int risposta = 0)
    {
        testsupport::Guida g(f, &risposte);
        g.fuoco(f.Cod1);
        // There is nothing to type for an empty code, so Backspace is sent instead and Enter then
        // leaves a box without a code.
        if (codice.isEmpty())
            g.tasto(forms::vbKeyBack);
        else
            g.digita(codice);
        // The answer must be queued before Enter, since it is leaving the box that raises the
        // question. The default 0 means that no question is expected and queues nothing.
        if (risposta)
            g.rispondi(risposta);
        g.tasto(forms::vbKeyReturn);
    }
    // True only when the three commands match exactly. Code entry shows none of them, changing a
    // row shows all three, and inserting shows CONFERMA (1) and ANNULLA (3) without the deletion
    // (2). Cmdv[0] is not looked at.
    bool Visibili(details::GestioneCodici& f, bool conferma, bool elimina, bool annulla)
    {
        return f.Cmdv[1].Visible() == conferma && f.Cmdv[2].Visible() == elimina && f.Cmdv[3].Visible() == annulla;
    }
};

} // namespace

// The expected figures follow three rules: the code box is 120 per character plus 140, the
// description box 120 per character plus 180, and the window is the description box plus 1650 but
// not under 5650. For 4 and 70 characters: 4*120+140=620, 70*120+180=8580, 8580+1650=10230.
TEST(MisureCodici, BoxesAndWindowFromTheFieldWidths)
{
    // The cases sit on both sides of the minimum window width. 30 characters give 3780+1650=5430,
    // raised to 5650, while 32 give 4020+1650=5670, which stands as it is.
    const struct {
        int codice, descrizione, casellaCodice, casellaDescrizione, finestra;
    } casi[] = {
        {4, 70, 620, 8580, 10230}, {1, 20, 260, 2580, 5650}, {5, 30, 740, 3780, 5650}, {2, 32, 380, 4020, 5670}};
    for (const auto& c : casi) {
        const auto m = details::CalcolaMisure(c.codice, c.descrizione);
        EXPECT_EQ(m.codice, c.casellaCodice) << c.codice;
        EXPECT_EQ(m.descrizione, c.casellaDescrizione) << c.descrizione;
        EXPECT_EQ(m.finestra, c.finestra) << c.descrizione;
    }
}

// The SicCodUN case of the measures above, seen on a live window: the field widths 4 and 70 become
// both the length limits and the sizes of the boxes.
TEST_F(Codici, OpensSizedFromTheTableWithItsCaptionAndPanels)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    ASSERT_TRUE(f.Loaded());
    EXPECT_TESTO(f.Caption(), " GESTIONE CODICE UN MERCI PERICOLOSE");
    EXPECT_EQ(f.Cod1.MaxLength(), 4);
    EXPECT_EQ(f.Btxt[1].MaxLength(), 70);
    // Positions are in twips, and a pixel is 15 twips at 96 dpi, so a box may be off by one pixel
    // of rounding. The window width below is compared exactly.
    EXPECT_NEAR(f.Cod1.Width(), 620, 15);
    EXPECT_NEAR(f.Btxt[1].Width(), 8580, 15);
    EXPECT_EQ(f.Width(), 10230);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F4=Ricerca");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    EXPECT_TRUE(Visibili(f, false, false, false));
    EXPECT_TRUE(f.Muoviti[0].Visible() && f.Muoviti[1].Visible());
    // At code entry the description holds one blank, not an empty text. The same blank marks the
    // return to code entry after a confirmation.
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    EXPECT_EQ(f.BackColor(), forms::RGB(192, 255, 192));
    EXPECT_TRUE(shared::ricerche.FlagAggiornamento);
    f.Unload();
}

// Follows a change from start to end: the lookup fills the description and locks the code,
// CONFERMA writes, and the window goes back to code entry ready for the next code.
TEST_F(Codici, ExistingCodeShowsItsRowAndConfirmChangesIt)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    Codice(f, QStringLiteral("1263"));
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Caption(), " VARIAZIONE CODICE UN MERCI PERICOLOSE");
    EXPECT_TESTO(f.Btxt[1].Text(), "PITTURE");
    // The code is the key of the row on screen, so it cannot be edited until the change is
    // confirmed, cancelled or the row deleted.
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TRUE(Visibili(f, true, true, true));
    EXPECT_FALSE(f.Muoviti[0].Visible());
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // Eleven blanks, as long as " F4=Ricerca", take the place of the search hint while the code
    // box is locked.
    EXPECT_TESTO(f.StatusBar1.PanelText(1), QString(11, ' '));
    // The typed text replaces PITTURE entirely, and the lower case letters and outer blanks are
    // there to show that the table receives capitals without the blanks around them.
    ft::typeText(QStringLiteral("  vernici  "));
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1263"), "VERNICI");
    // Confirming leaves the code in its box and blanks only the description, whereas deleting and
    // ANNULLA blank the code as well.
    EXPECT_TESTO(f.Cod1.Text(), "1263");
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    EXPECT_TRUE(f.Cod1.Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TRUE(Visibili(f, false, false, false));
    EXPECT_TESTO(f.Caption(), " VARIAZIONE CODICE UN MERCI PERICOLOSE"); // the last caption stays
    // The workspace is shared by the whole process, so a transaction left open here would also
    // enclose the writes that come after it.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    f.Unload();
}

// Another copy changes the row shown: CONFERMA writes nothing over it, says so and shows the stored
// row, and a second CONFERMA on it writes.
TEST_F(Codici, AChangeByAnotherCopyIsNeverWrittenOver)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    Codice(f, QStringLiteral("1263"));
    // The other program must write after the window has read the row and before CONFERMA. Any
    // earlier and the window would simply have read SMALTI, with no conflict to detect.
    const QString errore = testsupport::ScriveAltroProgramma(
        shared::avvio.PercorsoTabdog, QStringLiteral("SicCodUN"), {QStringLiteral("1263")},
        {{QStringLiteral("Descrizione"), QStringLiteral("SMALTI")}});
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    f.Btxt[1].setText(QStringLiteral("VERNICI"));
    // Cleared so that the count below covers only what CONFERMA says.
    risposte.clear();
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QStringList righe = risposte.last().text.split('\n');
    EXPECT_TESTO(righe.value(0), "RECORD MODIFICATO DA UN ALTRO UTENTE");
    EXPECT_TESTO(righe.value(2), "I DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE");
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1263"), "SMALTI");
    EXPECT_TESTO(f.Btxt[1].Text(), "SMALTI");
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // The row now shown is written.
    f.Btxt[1].setText(QStringLiteral("VERNICI"));
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    // Still one message: after the refusal the window compares against the row it has just shown,
    // so the second CONFERMA finds no difference and writes without a word.
    EXPECT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1263"), "VERNICI");
    EXPECT_TRUE(f.Cod1.Enabled());
    f.Unload();
}

// Two copies insert the same new code: the one confirming second writes nothing over the other's
// row, says so and shows it.
TEST_F(Codici, ANewCodeAnotherCopyStoredMeanwhileIsNeverWrittenOver)
{
    // Takes a window already open and unloads it at the end. It is generic because the two windows
    // are different types. A failed ASSERT leaves only the lambda, so the places window is still
    // tried after a failure in the first.
    const auto prova = [this](auto& f, const char* tabella, const char* codice) {
        SCOPED_TRACE(tabella);
        risposte.clear();
        Codice(f, QString::fromLatin1(codice), forms::vbYes);
        // The window must be in insertion, with no deletion offered, before the other program
        // stores the code. Otherwise the code would be found as an existing row and this would
        // test a change instead.
        ASSERT_TRUE(Visibili(f, true, false, true));
        const QString errore = testsupport::ScriveAltroProgramma(
            shared::avvio.PercorsoTabdog, QString::fromLatin1(tabella), {QString::fromLatin1(codice)},
            {{QStringLiteral("CODICE"), QString::fromLatin1(codice)},
             {QStringLiteral("Descrizione"), QStringLiteral("DA COPIA B")}});
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        f.Btxt[1].setText(QStringLiteral("DA COPIA A"));
        ft::click(f.Cmdv[1]);
        forms::DoEvents();
        // Two messages: the question whether to insert, answered Yes, and then the refusal.
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        EXPECT_TESTO(DescrizioneDi(tabella, codice), "DA COPIA B");
        EXPECT_TESTO(f.Btxt[1].Text(), "DA COPIA B");
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        f.Unload();
    };
    AggSicur sicurezza;
    Apri(sicurezza, "SicCodUN");
    prova(sicurezza, "SicCodUN", "9999");
    AggUnLoCod luoghi;
    Apri(luoghi);
    prova(luoghi, "UNLOCODE", "ITZZZ");
}

// What is pasted becomes capitals as typing gives them, in both boxes and in the table.
TEST_F(Codici, APastedCodeAndDescriptionBecomeCapitals)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    testsupport::Guida g(f, &risposte);
    g.incolla(f.Cod1, "abc");
    EXPECT_TESTO(f.Cod1.Text(), "ABC");
    // The second paste replaces the "ABC" left by the first, otherwise the lookup would not find
    // 1263.
    g.incolla(f.Cod1, "1263");
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.Btxt[1].Text(), "PITTURE");
    g.incolla(f.Btxt[1], "abc");
    EXPECT_TESTO(f.Btxt[1].Text(), "ABC");
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1263"), "ABC");
    f.Unload();
}

// No leaves the window at code entry with its caption unchanged, and Yes turns it to insertion.
// The same code is tried twice, which also shows that answering No stored nothing.
TEST_F(Codici, MissingCodeAnsweredNoOrYes)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    Codice(f, QStringLiteral("1090"), forms::vbNo);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    EXPECT_TESTO(risposte.last().text, "CODICE INESISTENTE: INSERISCI");
    // The second button is the default, so pressing Enter without thinking answers No and inserts
    // nothing.
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.Caption(), " GESTIONE CODICE UN MERCI PERICOLOSE");

    Codice(f, QStringLiteral("1090"), forms::vbYes);
    EXPECT_TESTO(f.Caption(), " INSERIMENTO NUOVO CODICE CODICE UN MERCI PERICOLOSE");
    // No deletion is offered because the row does not exist until CONFERMA writes it.
    EXPECT_TRUE(Visibili(f, true, false, true));
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    // CONFERMA with an empty description stores one blank.
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1090"), " ");
    EXPECT_TESTO(f.Cod1.Text(), "1090");
    f.Unload();
}

TEST_F(Codici, BlankCodeIsRefused)
{
    AggSicur f;
    Apri(f, "SicPagTrasp");
    Codice(f, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE0");
    EXPECT_TESTO(risposte.last().text, "INDICARE UN CODICE");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    f.Unload();
}

// Deletes only after a Yes. A No must leave both the stored row and the window in the middle of
// the change, so that the second click can ask again.
TEST_F(Codici, DeleteAskedAndAnsweredNoOrYes)
{
    AggSicur f;
    Apri(f, "SicPagTrasp");
    Codice(f, QStringLiteral("B"));
    // Queued before the click, because the question is raised and answered while the click is
    // being handled.
    risposte.push(forms::vbNo);
    ft::click(f.Cmdv[2]);
    forms::DoEvents();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "CONFERMI LA CANCELLAZIONE DEL CODICE ");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ELIMINAZIONE0");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    EXPECT_TESTO(DescrizioneDi("SicPagTrasp", "B"), "CARTA DI CREDITO");
    EXPECT_TRUE(Visibili(f, true, true, true));
    EXPECT_TESTO(f.Btxt[1].Text(), "CARTA DI CREDITO");

    risposte.push(forms::vbYes);
    ft::click(f.Cmdv[2]);
    forms::DoEvents();
    // This is the text DescrizioneDi gives when the table has no row for the code.
    EXPECT_TESTO(DescrizioneDi("SicPagTrasp", "B"), "<nessuna riga>");
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    // ANNULLA writes nothing and comes back to code entry.
    Codice(f, QStringLiteral("H"));
    // Typed but not confirmed, so the stored description must survive ANNULLA.
    ft::typeText(QStringLiteral("X"));
    ft::click(f.Cmdv[3]);
    forms::DoEvents();
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_TESTO(DescrizioneDi("SicPagTrasp", "H"), "BONIFICO ELETTRONICO");
    f.Unload();
}

// Muoviti[0] goes forward and Muoviti[1] back through 1203, 1263 and 3480. At either end the row
// stays put without a message, and there is no wrapping round.
TEST_F(Codici, BrowsingByCodeOrder)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    ft::click(f.Muoviti[0]); // from an empty box: the first code
    EXPECT_TESTO(f.Cod1.Text(), "1203");
    EXPECT_TESTO(f.Btxt[1].Text(), "BENZINA");
    // Browsing shows a row without opening it for change, so the arrows stay in view, unlike after
    // a code entered with Enter.
    EXPECT_TRUE(f.Muoviti[0].Visible());
    ft::click(f.Muoviti[1]); // before the first: nothing changes
    EXPECT_TESTO(f.Cod1.Text(), "1203");
    ft::click(f.Muoviti[0]);
    ft::click(f.Muoviti[0]);
    EXPECT_TESTO(f.Cod1.Text(), "3480");
    ft::click(f.Muoviti[0]); // beyond the last: nothing changes
    EXPECT_TESTO(f.Cod1.Text(), "3480");
    EXPECT_TESTO(f.Btxt[1].Text(), "BATTERIE AL LITIO IONICO");
    ft::click(f.Muoviti[1]);
    EXPECT_TESTO(f.Cod1.Text(), "1263");
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
    // "&-  <" from an empty box finds nothing.
    AggSicur g;
    // A new window is needed because the first one still holds a code, and the case to check is
    // going back from an empty box.
    Apri(g, "SicCodUN");
    ft::click(g.Muoviti[1]);
    EXPECT_TESTO(g.Cod1.Text(), "");
    EXPECT_TRUE(risposte.shown().empty());
    g.Unload();
}

TEST_F(Codici, KeysOfTheTwoBoxes)
{
    AggSicur f;
    Apri(f, "SicCodUN");
    ft::pressKey(forms::vbKeyUp); // Up in the code box stays there
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    ft::typeText(QStringLiteral("x"));
    EXPECT_TESTO(f.Cod1.Text(), "X");
    EXPECT_TRUE(risposte.shown().empty());
    f.Cod1.setText(QStringLiteral("1203"));
    // Down leaves the code box as Enter does: it looks up 1203 and moves to the description.
    ft::pressKey(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    ft::pressKey(forms::vbKeyUp);
    ft::pressKey(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    ft::pressKey(forms::vbKeyReturn); // Enter in the description: Tab to CONFERMA
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[1]);
    // F2 closes without writing.
    ft::pressKey(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_FALSE(f.Loaded());
}

TEST_F(Codici, OnlyTheSecurityTablesAreOpened)
{
    int mostrata = 0;
    ft::ModalDriver d(QStringLiteral("AggSicur"), [&](forms::Form&) { ++mostrata; });
    // Two names outside the security tables, one that carries a second SQL statement after a valid
    // name, and no name at all. Each must be refused with a single message that repeats the name.
    for (const char* nome : {"Clienti", "NAZIONI", "SicCodUN; DROP TABLE UNLOCODE", ""}) {
        risposte.clear();
        shared::ricerche.NomeTabella = QString::fromLatin1(nome);
        AggSicur f;
        // A modal Show returns only once the window is closed, so Loaded() can be checked straight
        // after it.
        f.Show(forms::vbModal);
        EXPECT_FALSE(f.Loaded()) << nome;
        ASSERT_EQ(risposte.shown().size(), 1u) << nome;
        EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE");
        EXPECT_TESTO(risposte.last().text,
                     QStringLiteral("TABELLA NON GESTITA: ") + QString::fromLatin1(nome).trimmed());
    }
    // Confirms that the DROP TABLE inside the third name was never run.
    EXPECT_TRUE(shared::avvio.DbTabdog->hasTable(QStringLiteral("UNLOCODE")));
}

TEST_F(Codici, TableThatFailsToOpenClosesTheWindow)
{
    shared::avvio.DbTabdog->execute(QStringLiteral("DROP TABLE SicCodUN"));
    // Retry makes the window try to open the table again. It is still missing, so a second message
    // follows, and Cancel then closes the window: two answers, two messages.
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    shared::ricerche.NomeTabella = QStringLiteral("SicCodUN");
    AggSicur f;
    f.Show(forms::vbModal);
    EXPECT_FALSE(f.Loaded());
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA CODICE UN MERCI PERICOLOSE");
    EXPECT_TRUE(risposte.last().text.startsWith(QStringLiteral("3078: ")));
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel + forms::vbExclamation);

    risposte.clear();
    shared::avvio.DbTabdog->execute(QStringLiteral("DROP TABLE UNLOCODE"));
    // With Cancel alone there is no second attempt, hence one message.
    risposte.push(forms::vbCancel);
    AggUnLoCod g;
    g.Show(forms::vbModal);
    EXPECT_FALSE(g.Loaded());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA LUOGO");
}

TEST_F(Codici, PicturesOfTheTwoWindows)
{
    // Each window with a row shown for a change: the whole window, the code, the description and
    // the commands of a change.
    const auto mostra = [](const QImage& img, shared::FinestraCodice& w, const forms::Control& descrizione) {
        // The window is measured in twips and the picture in pixels, so both sides are converted
        // before comparing.
        EXPECT_EQ(img.size(), QSize(forms::twipsToPixelsX(w.Width()), forms::twipsToPixelsY(w.Height())));
        for (const forms::Control* c : std::initializer_list<const forms::Control*>{
                 &w.Cod1, &descrizione, &w.Cmdv[0], &w.Cmdv[1], &w.Cmdv[2], &w.Cmdv[3], &w.StatusBar1})
            EXPECT_TRUE(testsupport::NelQuadro(img, w.canvas(), *c));
    };
    AggSicur f;
    Apri(f, "SicCodUN");
    Codice(f, QStringLiteral("1203"));
    mostra(Fotografa(f), f, f.Btxt[1]);
    EXPECT_TESTO(f.Caption(), " VARIAZIONE CODICE UN MERCI PERICOLOSE");
    EXPECT_TESTO(f.Cod1.Text(), "1203");
    EXPECT_TESTO(f.Btxt[1].Text(), "BENZINA");
    f.Unload();
    AggUnLoCod g;
    Apri(g);
    Codice(g, QStringLiteral("ITSPE"));
    mostra(Fotografa(g), g, g.Btxt[1]);
    EXPECT_TESTO(g.Caption(), "VARIAZIONE UNLOCODE - LUOGHI DI CARICO/SCARICO");
    EXPECT_TESTO(g.Cod1.Text(), "ITSPE");
    EXPECT_TESTO(g.Btxt[1].Text(), "LA SPEZIA - PORTO COMMERCIALE, TERMINAL CONTAINER DEL MOLO FORNELLI");
    g.Unload();
}

// ---- places ------------------------------------------------------------------------------------

// The places made unreadable by another program once the window is open: said under the
// table's title, and a place that is there is not offered for insertion.
TEST_F(Codici, AnUnreadablePlacesTableOffersNoInsertion)
{
    AggUnLoCod f;
    Apri(f);
    const QString caption = f.Caption();
    // Renaming hides the table from the open window while keeping its rows, so it can be put back
    // afterwards.
    shared::avvio.DbTabdog->execute(QStringLiteral("ALTER TABLE UNLOCODE RENAME TO LuoghiAltrove"));
    risposte.clear();
    // The Yes is there to expose a wrong question: if the window offered an insertion it would be
    // accepted, and the caption and CONFERMA checked below would change.
    Codice(f, QStringLiteral("ITGOA"), forms::vbYes);
    // Put back before the checks, since a failed ASSERT ends the test at once and would leave the
    // table renamed.
    shared::avvio.DbTabdog->execute(QStringLiteral("ALTER TABLE LuoghiAltrove RENAME TO UNLOCODE"));
    ASSERT_EQ(risposte.shown().size(), 1u) << risposte.last().text.toStdString();
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA LUOGO");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.Caption(), caption);
    EXPECT_FALSE(f.Cmdv[1].Visible());
    // Readable again: the place is found.
    risposte.clear();
    Codice(f, QStringLiteral("ITGOA"));
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UNLOCODE - LUOGHI DI CARICO/SCARICO");
    f.Unload();
}

TEST_F(Codici, PlacesWindowTextsAndCaptions)
{
    AggUnLoCod f;
    // Before Show the window has its design caption, which opening replaces.
    EXPECT_TESTO(f.Caption(), "VARIAZIONE LUOGHI CARICO/SCARICO");
    Apri(f);
    EXPECT_TESTO(f.Caption(), "UNLOCODE - LUOGHI DI CARICO/SCARICO");
    EXPECT_EQ(f.Width(), 7965);
    EXPECT_EQ(f.Cod1.MaxLength(), 5);
    EXPECT_EQ(f.Btxt[1].MaxLength(), 90);
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=8");

    Codice(f, QString());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE0");
    EXPECT_TESTO(risposte.last().text, "INDICARE UN LUOGO");

    Codice(f, QStringLiteral("ITGOA"));
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UNLOCODE - LUOGHI DI CARICO/SCARICO");
    risposte.push(forms::vbYes);
    ft::click(f.Cmdv[2]);
    forms::DoEvents();
    EXPECT_TESTO(risposte.last().text, "CONFERMI LA CANCELLAZIONE DEL CODICE");
    EXPECT_TESTO(DescrizioneDi("UNLOCODE", "ITGOA"), "<nessuna riga>");
    EXPECT_TESTO(f.Caption(), "UNLOCODE - LUOGHI DI CARICO/SCARICO"); // back to code entry

    // The sixth letter does not fit the limit of 5, so "ittrsx" becomes ITTRS and that is the code
    // looked up.
    Codice(f, QStringLiteral("ittrsx"), forms::vbYes); // five characters at most
    EXPECT_TESTO(risposte.last().text, "LUOGO INESISTENTE: INSERISCI");
    EXPECT_TESTO(f.Caption(), "INSERIMENTO UNLOCODE - LUOGHI DI CARICO/SCARICO");
    EXPECT_TESTO(f.Cod1.Text(), "ITTRS");
    // 98 characters against a limit of 90: the text is cut right after FERROVIARI and " ANNESSI"
    // is lost.
    const QString lungo = QStringLiteral(
        "porto di trieste, molo settimo e terminal traghetti, punto franco nuovo e scali ferroviari annessi");
    ft::typeText(lungo);
    ft::pressKey(forms::vbKeyReturn); // moves on, adds no line
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[1]);
    EXPECT_EQ(f.Btxt[1].Text(), lungo.toUpper().left(90));
    // Enter added no line, so the extra lines come from the box wrapping the long text.
    EXPECT_GT(f.Btxt[1].LineCount(), 1);
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    EXPECT_TESTO(DescrizioneDi("UNLOCODE", "ITTRS"), lungo.toUpper().left(90).trimmed());
    f.Unload();
}

// The description of a place takes a paste as it takes typing, by Ctrl+V and by the box's own
// menu: capitals, on one line, 90 characters at most; the table gets what the box shows.
TEST_F(Codici, APastedPlaceBecomesCapitalsOnOneLine)
{
    // 26 characters before the x's, line break included, plus 80 make 106. The break becomes one
    // blank, so the cut at 90 keeps 64 of the x's.
    const QString incollato = QStringLiteral("porto di genova,\nterminal ") + QString(80, QLatin1Char('x'));
    const QString atteso = (QStringLiteral("PORTO DI GENOVA, TERMINAL ") + QString(80, QLatin1Char('X'))).left(90);
    for (const bool menu : {false, true}) {
        AggUnLoCod f;
        Apri(f);
        Codice(f, QStringLiteral("ITGOA"));
        testsupport::Guida g(f, &risposte);
        if (menu) {
            g.fuoco(f.Btxt[1]);
            // Everything is selected first, so that the paste replaces the old description instead
            // of being added to it.
            f.Btxt[1].setSelStart(0);
            f.Btxt[1].setSelLength(int(f.Btxt[1].Text().size()));
            QApplication::clipboard()->setText(incollato);
            // Calls the paste of the inner text editor directly, with no Ctrl+V key press, so
            // capitals, single line and length limit cannot depend on handling that key.
            f.Btxt[1].textEdit()->paste();
        } else {
            g.incolla(f.Btxt[1], incollato);
        }
        EXPECT_TESTO(f.Btxt[1].Text(), atteso) << (menu ? "menu" : "Ctrl+V");
        ft::click(f.Cmdv[1]);
        forms::DoEvents();
        EXPECT_TESTO(DescrizioneDi("UNLOCODE", "ITGOA"), atteso) << (menu ? "menu" : "Ctrl+V");
        f.Unload();
    }
}

// ---- a row held by another program -----------------------------------------------------------------

TEST_F(Codici, RowHeldByAnotherProgramIsReportedAndRolledBack)
{
    testsupport::RigaTenuta figlio(shared::avvio.PercorsoTabdog, QStringLiteral("SicCodUN"), {QStringLiteral("1203")});
    // Without the row actually held, the write below would succeed and the test would fail for the
    // wrong reason, so it stops here if the other program is not ready.
    ASSERT_TRUE(figlio.pronto()) << figlio.errori().toStdString();

    AggSicur f;
    Apri(f, "SicCodUN");
    // The held row can still be read and shown; it is the write that fails.
    Codice(f, QStringLiteral("1203"));
    ft::typeText(QStringLiteral("CARBURANTE"));
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("3260"))) << risposte.last().text.toStdString();
    // The failed write has been rolled back and no transaction is left open, which the insertion
    // further down relies on.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1203"), "BENZINA");
    // The row stays on screen.
    EXPECT_TESTO(f.Cod1.Text(), "1203");
    // The typed text is kept after the failure, so the user can confirm again or cancel without
    // retyping.
    EXPECT_TESTO(f.Btxt[1].Text(), "CARBURANTE");
    EXPECT_TRUE(Visibili(f, true, true, true));

    ft::click(f.Cmdv[3]);
    forms::DoEvents();
    risposte.clear();
    // The other program still holds 1203 at this point: the hold stops writes to that row, not the
    // insertion of another one in the same table.
    Codice(f, QStringLiteral("1090"), forms::vbYes);
    ft::typeText(QStringLiteral("ACETONE"));
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    EXPECT_EQ(risposte.shown().size(), 1u); // only the question
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1090"), "ACETONE");
    f.Unload();
    // Released only now, so the hold lasts through both writes. The 0 tells that the other program
    // ended without errors.
    EXPECT_EQ(figlio.lascia(), 0) << figlio.errori().toStdString();
}
