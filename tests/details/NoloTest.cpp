// Freight brackets window: the copy of the generic brackets into an empty kind, and
// the brackets window with its grid over the table.
#include "Aiuto.h"
#include "details/GesNolo.h"
#include "details/dati/Scaglioni.h"

#include <QTableWidget>

using namespace details;
using aiuto::Scaglione;
namespace ft = forms::test;

namespace {

// Shows the window modally on box 25 and runs `azioni` in it.
void ApriNolo(const QString& casella25, const std::function<void(GesNolo&)>& azioni)
{
    ft::ModalDriver driver("GesNolo", [&](forms::Form& f) {
        azioni(static_cast<GesNolo&>(f));
        forms::DoEvents();
    });
    GesNolo f(casella25);
    f.Show(forms::vbModal);
    EXPECT_FALSE(f.Loaded());
}

using Nolo = aiuto::ConDittaVuota;

} // namespace

TEST_F(Nolo, KindOfTheWindowFromBox25)
{
    const std::pair<const char*, int> casi[] = {{"", 0},  {" ", 0}, {"A", 0}, {"0", 0}, {"2", 2},
                                                {"4", 4}, {"5", 4}, {"7", 4}, {"9", 4}};
    for (const auto& [casella, tipo] : casi)
        EXPECT_EQ(TipoFinestraNolo(casella), tipo) << casella;

    // The window opens on it.
    ApriNolo("7", [](GesNolo& f) {
        EXPECT_EQ(f.cmbTipo.Text(), "AEREO");
        EXPECT_EQ(f.TipoTrasporto, 4);
        ft::click(f.Command1[1]);
    });
    ApriNolo(" ", [](GesNolo& f) {
        EXPECT_EQ(f.cmbTipo.Text(), "GENERICO");
        EXPECT_EQ(f.cmbTipo.ListCount(), 5);
        EXPECT_EQ(f.cmbTipo.List(3), "STRADALE");
        ft::click(f.Command1[0]);
    });
}

TEST_F(Nolo, AnEmptyKindIsFilledFromKindZeroOnce)
{
    Scaglione(0, 100, 50);
    Scaglione(0, 500, 120);
    ApriNolo("3", [](GesNolo& f) {
        ASSERT_EQ(f.TDBGrid1.RowCount(), 2);
        EXPECT_EQ(f.TDBGrid1.Text(0, 0), "3");
        EXPECT_EQ(f.TDBGrid1.Text(1, 1), "500.00");
        EXPECT_EQ(f.TDBGrid1.Text(1, 2), "120.00");
        // Kind 0 as it was; another kind selected and back again adds nothing.
        f.cmbTipo.setListIndex(0);
        EXPECT_EQ(f.TDBGrid1.RowCount(), 2);
        f.cmbTipo.setListIndex(3);
        EXPECT_EQ(f.TDBGrid1.RowCount(), 2);
        ft::click(f.Command1[1]);
    });
    ApriNolo("3", [](GesNolo& f) { ft::click(f.Command1[1]); });
    EXPECT_EQ(aiuto::RigheNolo(3), (std::vector<aiuto::RigaNolo>{{3, 100, 50}, {3, 500, 120}}));
    EXPECT_EQ(aiuto::RigheNolo(0).size(), 2u);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Nolo, KindZeroWithoutRowsStaysEmpty)
{
    ApriNolo("0", [](GesNolo& f) {
        EXPECT_EQ(f.TDBGrid1.RowCount(), 0);
        f.cmbTipo.setListIndex(2); // nothing to copy either
        EXPECT_EQ(f.TDBGrid1.RowCount(), 0);
        ft::click(f.Command1[1]);
    });
    EXPECT_TRUE(aiuto::RigheNolo(0).empty());
    EXPECT_TRUE(aiuto::RigheNolo(2).empty());
}

TEST_F(Nolo, RowsAddedAndChangedGoToTheTableUnderTheKindShown)
{
    for (const char* separatore : {".", ","}) {
        SCOPED_TRACE(separatore);
        shared::avvio.DbDogana->execute("DELETE FROM ScaglioniNolo");
        Scaglione(3, 10, 7);
        shared::ImpostaSeparatoreDecimale(separatore);
        const QString virgola = QString(separatore);
        ApriNolo("1", [&](GesNolo& f) {
            f.cmbTipo.setListIndex(3); // STRADALE
            ASSERT_EQ(f.TDBGrid1.RowCount(), 1);
            // The existing row: the amount changed, written when the row is left.
            f.TDBGrid1.SetFocus();
            f.TDBGrid1.setCol(2);
            ft::typeText("8" + virgola + "5");
            ft::pressKey(forms::vbKeyDown);
            EXPECT_EQ(aiuto::RigheNolo(3), (std::vector<aiuto::RigaNolo>{{3, 10, 8.5}}));
            // A new row on the blank line takes the kind shown; leaving the grid writes it.
            f.TDBGrid1.setCol(1);
            ft::typeText("250");
            EXPECT_EQ(f.TDBGrid1.Text(1, 0), "3");
            ft::pressKey(forms::vbKeyRight);
            ft::typeText("12" + virgola + "75");
            ft::click(f.Command1[0]); // RIPRISTINA closes, keeping every change
        });
        EXPECT_EQ(aiuto::RigheNolo(3), (std::vector<aiuto::RigaNolo>{{3, 10, 8.5}, {3, 250, 12.75}}));
        EXPECT_TRUE(aiuto::RigheNolo(1).empty()); // kind 0 has no rows to copy
    }
}

TEST_F(Nolo, ARowTheTableRefusesIsReportedAndTheWindowGoesOn)
{
    Scaglione(2, 10, 7);
    ApriNolo("2", [&](GesNolo& f) {
        f.TDBGrid1.SetFocus();
        f.TDBGrid1.setCol(1);
        ft::typeText("1-2"); // no number
        ft::pressKey(forms::vbKeyDown);
        ASSERT_EQ(risposte.shown().size(), 1u);
        const forms::ShownBox& b = risposte.last();
        EXPECT_EQ(b.title, "SARVEL: ERRORE UPDATE");
        EXPECT_TRUE(b.text.startsWith("ERRORE AGGIORNAMENTO\nScaglioniNolo\nErrore:  3421 - ")) << b.text.toStdString();
        EXPECT_EQ(b.buttons, forms::vbOKOnly + forms::vbCritical);
        EXPECT_EQ(f.TDBGrid1.Row(), 0); // still on the refused row
        ft::pressKey(forms::vbKeyEscape);
        ft::click(f.Command1[1]);
    });
    EXPECT_EQ(aiuto::RigheNolo(2), (std::vector<aiuto::RigaNolo>{{2, 10, 7}}));
}

// Two copies of the window on one row: the later change is refused with the other users' message
// and the grid shows what is stored (the row as the other copy left it, or no row where it was
// deleted); the cells not changed keep every digit read.
TEST_F(Nolo, ARowChangedOrDeletedByAnotherUserIsShownNotWrittenOver)
{
    struct Caso {
        const char* altro; // the other copy's store
        const char* messaggio;
        std::vector<QStringList> griglia; // weight and amount of each row shown, "." as separator
        std::vector<aiuto::RigaNolo> memorizzate;
    };
    const Caso casi[] = {
        {"UPDATE ScaglioniNolo SET NlPeso = 600 WHERE NlPeso = 100",
         "RECORD MODIFICATO DA UN ALTRO UTENTE\nSCAGLIONI DI PESO STRADALE\n"
         "I DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE",
         {{"10.123457", "51.00"}, {"600.00", "70.00"}},
         {{3, 10.123456789, 51}, {3, 600, 70}}},
        {"DELETE FROM ScaglioniNolo WHERE NlPeso = 100",
         "RECORD CANCELLATO DA UN ALTRO UTENTE",
         {{"10.123457", "51.00"}},
         {{3, 10.123456789, 51}}},
    };
    for (const Caso& c : casi)
        for (const char* separatore : {".", ","}) {
            SCOPED_TRACE(std::string(c.altro) + " with " + separatore);
            shared::avvio.DbDogana->execute("DELETE FROM ScaglioniNolo");
            Scaglione(3, 10.123456789, 50.987654321);
            Scaglione(3, 100, 70);
            shared::ImpostaSeparatoreDecimale(separatore);
            risposte.clear();
            ApriNolo("3", [&](GesNolo& f) {
                f.TDBGrid1.SetFocus();
                // The first row's amount alone changed.
                f.TDBGrid1.setCol(2);
                ft::typeText("51");
                ft::pressKey(forms::vbKeyDown);
                // Meanwhile the other copy stores the second row.
                shared::avvio.DbDogana->execute(c.altro);
                f.TDBGrid1.setCol(1);
                ft::typeText("500");
                ft::pressKey(forms::vbKeyRight);
                ft::typeText("130");
                ft::pressKey(forms::vbKeyUp);
                ASSERT_EQ(risposte.shown().size(), 1u);
                EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE UPDATE");
                EXPECT_TRUE(risposte.last().text.startsWith(QString::fromUtf8(c.messaggio)))
                    << risposte.last().text.toStdString();
                ASSERT_EQ(f.TDBGrid1.RowCount(), int(c.griglia.size()));
                for (int r = 0; r < f.TDBGrid1.RowCount(); ++r)
                    for (int k = 0; k < 2; ++k)
                        EXPECT_EQ(f.TDBGrid1.Text(r, k + 1), QString(c.griglia[size_t(r)][k]).replace(".", separatore))
                            << r << " " << k;
                EXPECT_FALSE(f.TDBGrid1.DataChanged());
                ft::click(f.Command1[1]);
            });
            EXPECT_EQ(aiuto::RigheNolo(3), c.memorizzate);
            EXPECT_EQ(risposte.shown().size(), 1u);
        }
}

TEST_F(Nolo, WidthHeldHeightAtLeastTheMinimumAndThePlaceRemembered)
{
    Scaglione(0, 100, 50);
    Scaglione(0, 500, 120.5);
    ApriNolo("1", [](GesNolo& f) {
        EXPECT_EQ(f.Width(), 3000);
        EXPECT_GE(f.Height(), 4800);
        f.Move(1500, 1200, 6000, 3000);
        EXPECT_EQ(f.Width(), 3000);
        EXPECT_EQ(f.Height(), 4800);
        // Buttons at the bottom, grid above them (the window has no caption bar of its own here).
        EXPECT_EQ(f.Command1[0].Top(), f.Height() - f.Command1[0].Height() - 30);
        EXPECT_EQ(f.Command1[1].Top(), f.Command1[0].Top());
        EXPECT_EQ(f.TDBGrid1.Height(), f.Height() - f.Command1[0].Height() - 570);
        f.Move(1500, 1200, 3000, 6000);
        EXPECT_EQ(f.Height(), 6000);
        aiuto::Fotografa(f);
        ft::click(f.Command1[1]);
    });
    ApriNolo("1", [](GesNolo& f) {
        EXPECT_EQ(f.Left(), 1500);
        EXPECT_EQ(f.Top(), 1200);
        EXPECT_EQ(f.Width(), 3000);
        EXPECT_EQ(f.Height(), 6000);
        ft::click(f.Command1[1]);
    });
}

TEST_F(Nolo, NoSharedKeysButtonsAnswerTheirAccessKeys)
{
    ApriNolo("1", [](GesNolo& f) {
        ft::pressKey(forms::vbKeyF2);
        forms::DoEvents();
        EXPECT_TRUE(f.Loaded());
        ft::pressKey(forms::vbKeyU, forms::vbAltMask);
        forms::DoEvents();
        EXPECT_FALSE(f.Loaded());
    });
    ApriNolo("1", [](GesNolo& f) {
        ft::pressKey(forms::vbKeyR, forms::vbAltMask);
        forms::DoEvents();
        EXPECT_FALSE(f.Loaded());
    });
}

// Brackets that cannot be read: one message, and no window offered for editing as if there were
// none (nothing is copied into the kind either).
TEST_F(Nolo, UnreadableBracketsAreOneMessageAndNoWindow)
{
    Scaglione(0, 100, 50);
    shared::avvio.DbDogana->execute("ALTER TABLE ScaglioniNolo RENAME TO Scaglioni_Da_Parte");
    int mostrata = 0;
    ft::ModalDriver driver("GesNolo", [&](forms::Form& f) {
        ++mostrata;
        if (f.Loaded())
            f.Unload();
    });
    {
        GesNolo f("3");
        f.Show(forms::vbModal);
        EXPECT_FALSE(f.Loaded());
    }
    EXPECT_EQ(mostrata, 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE");
    EXPECT_TRUE(risposte.last().text.startsWith("ERRORE IN APERTURA\nScaglioniNolo\nErrore:  "))
        << risposte.last().text.toStdString();
    shared::avvio.DbDogana->execute("ALTER TABLE Scaglioni_Da_Parte RENAME TO ScaglioniNolo");
    EXPECT_TRUE(aiuto::RigheNolo(3).empty());
}
