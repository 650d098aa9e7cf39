// The editable grid: typing through the kit's keys, new rows from the blank line, a changed row
// handed over when the current row moves or on Update, refusals and Esc.
#include "platform/forms/datagrid.h"
#include "platform/forms/forms.h"

#include <QTableWidget>
#include <gtest/gtest.h>

using namespace forms;
namespace ft = forms::test;

namespace {

class Griglia : public Form {
public:
    Griglia() : Form("Griglia")
    {
        Move(0, 0, 5000, 4000);
        grid.setColumns({"Tipo", "Peso", "Importo"});
        grid.OnAddNew = [this](DataGrid::Record& r) {
            ++nuove;
            r.cells[0] = "3";
        };
        grid.WriteRow = [this](DataGrid::Record& r) {
            scritte.push_back(r.cells);
            if (rifiuta)
                return false;
            if (!r.key.isValid())
                r.key = ++ultimaChiave;
            return true;
        };
        TabOrder({&grid, &altro});
    }
    DataGrid grid{*this, "grid", {0, 0, 4000, 3000}};
    TextBox altro{*this, "altro", {0, 3100, 1000, 300}};
    std::vector<QStringList> scritte;
    int nuove = 0;
    int ultimaChiave = 100;
    bool rifiuta = false;
};

std::vector<DataGrid::Record> DueRighe() { return {{1, {"3", "10", "5"}}, {2, {"3", "50", "9"}}}; }

} // namespace

TEST(DataGrid, TypingChangesTheCellAndLeavingTheRowWritesIt)
{
    Griglia f;
    f.Show();
    f.grid.setRows(DueRighe());
    EXPECT_EQ(f.grid.RowCount(), 2);
    EXPECT_EQ(f.grid.table()->rowCount(), 3); // and the blank line
    f.grid.setCol(1);
    // The first character replaces the cell, the next ones are added, Backspace takes one off.
    ft::typeText("205", &f.grid);
    ft::pressKey(vbKeyBack);
    ft::typeText("0");
    EXPECT_EQ(f.grid.Text(0, 1), "200");
    EXPECT_TRUE(f.grid.DataChanged());
    EXPECT_TRUE(f.scritte.empty());
    // Down moves to the next row: the changed row is written once, with its key.
    ft::pressKey(vbKeyDown);
    EXPECT_EQ(f.grid.Row(), 1);
    ASSERT_EQ(f.scritte.size(), 1u);
    EXPECT_EQ(f.scritte[0], QStringList({"3", "200", "5"}));
    EXPECT_EQ(f.grid.rows()[0].key, QVariant(1));
    EXPECT_FALSE(f.grid.DataChanged());
    // An unchanged row is not written again.
    ft::pressKey(vbKeyUp);
    EXPECT_EQ(f.scritte.size(), 1u);
    f.Unload();
}

// A cell's places count characters as its column stores them: a letter and its accent typed apart
// are one composed letter, taking one place; an emoji's skin tone takes one of its own.
TEST(DataGrid, ACellCountsCharactersAsItsColumnStoresThem)
{
    struct Caso {
        const char* nome;
        QString battuto; // key by key, into a cell of three places
        QString atteso;
    };
    const Caso casi[] = {
        {"accents typed apart", QStringLiteral("AE\u0301I\u0300Z"), QStringLiteral("A\u00C9\u00CC")},
        {"a skin tone where no place is left", QString::fromUcs4(U"AB\U0001F44D\U0001F3FD"),
         QString::fromUcs4(U"AB\U0001F44D")},
        {"a skin tone with a place for it", QString::fromUcs4(U"A\U0001F44D\U0001F3FDZ"),
         QString::fromUcs4(U"A\U0001F44D\U0001F3FD")},
    };
    for (const Caso& c : casi) {
        Griglia f;
        f.Show();
        f.grid.setRows(DueRighe());
        f.grid.setColMaxLength(1, 3);
        f.grid.setCol(1);
        for (const char32_t k : c.battuto.toUcs4())
            ft::typeText(QString::fromUcs4(&k, 1), &f.grid);
        EXPECT_EQ(f.grid.Text(0, 1), c.atteso) << c.nome;
    }
}

TEST(DataGrid, TypingOnTheBlankLineAddsARowWithItsDefaults)
{
    Griglia f;
    f.Show();
    f.grid.setRows(DueRighe());
    f.grid.setRow(2);
    f.grid.setCol(1);
    ft::typeText("100", &f.grid);
    EXPECT_EQ(f.nuove, 1);
    EXPECT_EQ(f.grid.RowCount(), 3);
    EXPECT_EQ(f.grid.Text(2, 0), "3"); // given by OnAddNew
    EXPECT_EQ(f.grid.table()->rowCount(), 4);
    ft::pressKey(vbKeyRight);
    ft::typeText("25");
    EXPECT_EQ(f.nuove, 1);
    // Leaving the grid: the window asks for the row to be written.
    f.grid.LostFocus = [&f] { f.grid.Update(); };
    f.altro.SetFocus();
    ASSERT_EQ(f.scritte.size(), 1u);
    EXPECT_EQ(f.scritte[0], QStringList({"3", "100", "25"}));
    EXPECT_EQ(f.grid.rows()[2].key, QVariant(101));
    f.Unload();
}

TEST(DataGrid, ARefusedRowKeepsTheCurrentLineAndItsChanges)
{
    Griglia f;
    f.Show();
    f.grid.setRows(DueRighe());
    f.grid.setCol(2);
    ft::typeText("x", &f.grid);
    f.rifiuta = true;
    ft::pressKey(vbKeyDown);
    EXPECT_EQ(f.grid.Row(), 0);
    EXPECT_EQ(f.grid.table()->currentRow(), 0);
    EXPECT_TRUE(f.grid.DataChanged());
    EXPECT_FALSE(f.grid.setRow(1));
    EXPECT_FALSE(f.grid.Update());
    // Esc puts the stored texts back; nothing is left to write.
    ft::pressKey(vbKeyEscape);
    EXPECT_EQ(f.grid.Text(0, 2), "5");
    EXPECT_FALSE(f.grid.DataChanged());
    EXPECT_TRUE(f.grid.setRow(1));
    f.Unload();
}

TEST(DataGrid, EscOnANewRowTakesItAway)
{
    Griglia f;
    f.Show();
    f.grid.setRows({});
    ft::typeText("7", &f.grid);
    EXPECT_EQ(f.grid.RowCount(), 1);
    ft::pressKey(vbKeyEscape);
    EXPECT_EQ(f.grid.RowCount(), 0);
    EXPECT_EQ(f.grid.table()->rowCount(), 1);
    EXPECT_TRUE(f.grid.Update());
    EXPECT_TRUE(f.scritte.empty());
    f.Unload();
}

// A modal window shown from a focus handler (a lookup opened when a box is left or entered)
// takes its own first focus and can be used; the window below carries on afterwards.
TEST(ModalFromFocusHandler, TheModalWindowGetsItsFocusEvents)
{
    Form sotto("Sotto");
    sotto.Move(0, 0, 4000, 2000);
    TextBox a{sotto, "a", {0, 0, 1000, 300}};
    TextBox b{sotto, "b", {0, 400, 1000, 300}};
    sotto.TabOrder({&a, &b});
    Form sopra("Sopra");
    sopra.Move(0, 0, 3000, 1000);
    TextBox c{sopra, "c", {0, 0, 1000, 300}};
    int cFocus = 0;
    c.GotFocus = [&] { ++cFocus; };
    QStringList log;
    a.LostFocus = [&] {
        log << "a.LostFocus";
        sopra.Show(vbModal);
        log << "back";
    };
    b.GotFocus = [&] { log << "b.GotFocus"; };
    ft::ModalDriver driver("Sopra", [&](Form& f) {
        EXPECT_TRUE(c.hasFocus());
        ft::typeText("X");
        f.Unload();
    });
    sotto.Show();
    ft::pressKey(vbKeyTab);
    DoEvents();
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_EQ(cFocus, 1);
    EXPECT_EQ(c.Text(), "X");
    EXPECT_EQ(log, QStringList({"a.LostFocus", "back", "b.GotFocus"}));
    EXPECT_TRUE(b.hasFocus());
    sotto.Unload();
}

TEST(DataGrid, FedFromAnArrayItAddsNoRowAndHandsEachEditedCellOver)
{
    Griglia f;
    f.Show();
    std::vector<int> aggiornate;
    f.grid.setAllowAddNew(false);
    f.grid.setColLocked(0, true);
    f.grid.setColMaxLength(1, 3);
    f.grid.AfterColUpdate = [&](int col) { aggiornate.push_back(col); };
    f.grid.FetchCellStyle = [](int row, int col, unsigned& fore, unsigned&) {
        if (row == 1 && col == 2)
            fore = 255;
    };
    f.grid.setRows(DueRighe());
    EXPECT_EQ(f.grid.table()->rowCount(), 2); // no blank line
    EXPECT_EQ(f.grid.CellForeColor(1, 2), 255u);
    EXPECT_NE(f.grid.CellForeColor(0, 2), 255u);
    f.grid.SetFocus();
    // A locked column takes nothing; the last row is the last line.
    ft::typeText("7", &f.grid);
    EXPECT_EQ(f.grid.Text(0, 0), "3");
    EXPECT_TRUE(aggiornate.empty());
    f.grid.setRow(1);
    ft::pressKey(vbKeyDown);
    EXPECT_EQ(f.grid.Row(), 1);
    EXPECT_EQ(f.grid.RowCount(), 2);
    // At most three characters; the edit is handed over when the grid loses the focus.
    f.grid.setCol(1);
    ft::typeText("12345", &f.grid);
    EXPECT_EQ(f.grid.Text(1, 1), "123");
    EXPECT_TRUE(f.grid.Editing());
    f.altro.SetFocus();
    DoEvents();
    EXPECT_EQ(aggiornate, std::vector<int>({1}));
    EXPECT_FALSE(f.grid.Editing());
    // The row under a point: none over the headings.
    EXPECT_EQ(f.grid.RowAt(float(f.grid.HeadingHeight() + f.grid.RowHeight() / 2)), 0);
    EXPECT_EQ(f.grid.RowAt(float(f.grid.HeadingHeight() + f.grid.RowHeight() * 3 / 2)), 1);
    EXPECT_EQ(f.grid.RowAt(float(f.grid.HeadingHeight() / 2)), -1);
    EXPECT_EQ(f.grid.RowAt(float(f.grid.HeadingHeight() + f.grid.RowHeight() * 5)), -1);
    f.Unload();
}
