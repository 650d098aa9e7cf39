// Freight brackets: the freight lookup, the copy of the generic brackets into an empty kind, and
// the brackets window with its grid over the table.
#include "Aiuto.h"
#include "details/GesNolo.h"
#include "details/Scaglioni.h"

#include <QTableWidget>

using namespace details;
namespace ft = forms::test;

namespace {

void Scaglione(int tipo, double peso, double importo)
{
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (?, ?, ?)",
                                    {tipo, peso, importo});
}

struct Riga {
    int tipo;
    double peso;
    double importo;
    bool operator==(const Riga&) const = default;
};

std::vector<Riga> Righe(int tipo)
{
    std::vector<Riga> r;
    auto rs = shared::avvio.DbDogana->openSnapshot(
        "SELECT NlTipo, NlPeso, NlImporto FROM ScaglioniNolo WHERE NlTipo = ? ORDER BY rowid", {tipo});
    for (; !rs->eof(); rs->moveNext())
        r.push_back(
            {int(rs->field("NlTipo").toLong()), rs->field("NlPeso").toDouble(), rs->field("NlImporto").toDouble()});
    return r;
}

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

TEST_F(Nolo, FreightOfTheBracketTheWeightFallsIn)
{
    // Kind 3 entered in ascending order, kind 2 entered out of order.
    for (const auto& [peso, importo] : {std::pair{10.0, 7.0}, {50.0, 15.0}, {100.0, 30.0}})
        Scaglione(3, peso, importo);
    for (const auto& [peso, importo] : {std::pair{100.0, 30.0}, {10.0, 7.0}, {50.0, 15.0}})
        Scaglione(2, peso, importo);
    Scaglione(0, 10, 99);
    struct Caso {
        const char* casella25;
        double peso;
        double nolo;
    };
    const Caso casi[] = {
        {"3", 60, 30}, {"3", 200, 30}, {"3", 0, 7},  {"3", 10, 7},
        {"3", 50, 15}, {"2", 60, 30},  {"2", 5, 7},  {"2", 200, 30}, // out of order: still by weight
        {"4", 10, 0},                                                // no brackets
        {"0", 10, 0},  {" ", 10, 0},   {"X", 10, 0},                 // kind 0 is never looked up
        {"7", 10, 0},                                                // a kind with no brackets
    };
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(CalcolaNolo(c.casella25, c.peso), c.nolo) << c.casella25 << " " << c.peso;
}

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
    EXPECT_EQ(Righe(3), (std::vector<Riga>{{3, 100, 50}, {3, 500, 120}}));
    EXPECT_EQ(Righe(0).size(), 2u);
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
    EXPECT_TRUE(Righe(0).empty());
    EXPECT_TRUE(Righe(2).empty());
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
            EXPECT_EQ(Righe(3), (std::vector<Riga>{{3, 10, 8.5}}));
            // A new row on the blank line takes the kind shown; leaving the grid writes it.
            f.TDBGrid1.setCol(1);
            ft::typeText("250");
            EXPECT_EQ(f.TDBGrid1.Text(1, 0), "3");
            ft::pressKey(forms::vbKeyRight);
            ft::typeText("12" + virgola + "75");
            ft::click(f.Command1[0]); // RIPRISTINA closes, keeping every change
        });
        EXPECT_EQ(Righe(3), (std::vector<Riga>{{3, 10, 8.5}, {3, 250, 12.75}}));
        EXPECT_TRUE(Righe(1).empty()); // kind 0 has no rows to copy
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
    EXPECT_EQ(Righe(2), (std::vector<Riga>{{2, 10, 7}}));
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

// The table access under the window: the rows of one kind, each written over its own row or as a
// new one, and a refused row that leaves the table as it was.
TEST_F(Nolo, BracketRowsReadAndWrittenByTheirPlace)
{
    Scaglione(2, 10, 7);
    Scaglione(1, 20, 9);
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (2, 50, NULL)");
    for (const char* separatore : {".", ","}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(separatore);
        std::vector<forms::DataGrid::Record> righe = LeggiScaglioni(2);
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0].cells,
                  QStringList({"2", QString("10") + separatore + "00", QString("7") + separatore + "00"}));
        EXPECT_EQ(righe[1].cells, QStringList({"2", QString("50") + separatore + "00", ""})); // null amount
        // Read and written back: the row unchanged.
        ScriviScaglione(righe[0]);
        EXPECT_EQ(Righe(2), (std::vector<Riga>{{2, 10, 7}, {2, 50, 0}}));
    }
    shared::ImpostaSeparatoreDecimale(",");
    struct Caso {
        const char* nome;
        QStringList celle;
        bool nuova;
        std::vector<Riga> dopo;
    };
    const Caso casi[] = {
        {"changed", {"2", "10", "8,5"}, false, {{2, 10, 8.5}, {2, 50, 0}}},
        {"refused change", {"2", "1-2", "9"}, false, {{2, 10, 8.5}, {2, 50, 0}}},
        {"refused new row", {"2", "abc", "1"}, true, {{2, 10, 8.5}, {2, 50, 0}}},
        {"new row", {"2", "100", "30"}, true, {{2, 10, 8.5}, {2, 50, 0}, {2, 100, 30}}},
    };
    forms::DataGrid::Record prima = LeggiScaglioni(2)[0];
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        forms::DataGrid::Record riga =
            c.nuova ? forms::DataGrid::Record{QVariant(), c.celle} : forms::DataGrid::Record{prima.key, c.celle};
        const bool rifiutata = QString(c.nome).startsWith("refused");
        if (rifiutata) {
            EXPECT_THROW(ScriviScaglione(riga), dao::Error);
            EXPECT_EQ(riga.key.isValid(), !c.nuova); // a refused new row stays unknown
        } else {
            ScriviScaglione(riga);
            ASSERT_TRUE(riga.key.isValid());
            // Written again by the place it is known by: no second row.
            ScriviScaglione(riga);
        }
        EXPECT_EQ(Righe(2), c.dopo);
    }
    EXPECT_EQ(Righe(1), (std::vector<Riga>{{1, 20, 9}}));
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
    EXPECT_TRUE(Righe(3).empty());
}

TEST_F(Nolo, BracketsOfAModelsDatabaseNeverOpenedAreAnError)
{
    const auto dogana = shared::avvio.DbDogana;
    shared::avvio.DbDogana.reset();
    forms::DataGrid::Record riga{QVariant(), {"2", "10", "7"}};
    for (const std::function<void()>& prova :
         {std::function<void()>([] { LeggiScaglioni(2); }), std::function<void()>([&] { ScriviScaglione(riga); })}) {
        try {
            prova();
            ADD_FAILURE() << "no error";
        } catch (const dao::Error& e) {
            EXPECT_EQ(e.description(), "Database dei modelli non aperto.");
        }
    }
    shared::avvio.DbDogana = dogana;
}
