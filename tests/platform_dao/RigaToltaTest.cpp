// A table recordset whose current row another statement of the same workspace deleted: a delete
// or an edit through it is refused as for a row no longer there, never run on the row id it read,
// also when a new row has taken that row id since.
#include "platform_dao/fixture.h"

using namespace daotest;

namespace {

class RigaTolta : public DaoTest {
protected:
    // Two articles, the table opened on the last one by its primary index (or in the table's order).
    std::unique_ptr<dao::Recordset> SullUltimo(bool indice = true)
    {
        db->execute("DELETE FROM Articoli");
        addArticolo(1, 1, "uno");
        addArticolo(3, 1, "tre");
        auto rs = db->openTable("Articoli");
        if (indice) {
            rs->setIndex("primaria");
            rs->seek("=", {3, 1});
        } else {
            rs->moveLast();
        }
        EXPECT_EQ(rs->field("Descr").text(), "tre");
        return rs;
    }
};

} // namespace

TEST_F(RigaTolta, DeleteOfARowAnotherStatementDeletedIsRefused)
{
    auto rs = SullUltimo();
    db->execute("DELETE FROM Articoli WHERE BolBaseRif = 3");
    expectError(dao::errNoCurrentRecord, [&] { rs->deleteRow(); });
    EXPECT_EQ(count("Articoli"), 1);
}

// The last row deleted and a new one inserted: SQLite gives the new row the same row id.
TEST_F(RigaTolta, ADeleteOrEditNeverReachesANewRowThatTookTheRowId)
{
    const struct {
        const char* caso;
        bool indice; // the recordset moves by the primary index, or in the table's order
        std::function<void(dao::Recordset&)> scrivi;
    } casi[] = {
        {"delete", true, [](dao::Recordset& rs) { rs.deleteRow(); }},
        {"delete in the table's order", false, [](dao::Recordset& rs) { rs.deleteRow(); }},
        {"edit", true,
         [](dao::Recordset& rs) {
             rs.edit();
             rs.field("Descr") = "scritto";
             rs.update();
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        auto rs = SullUltimo(caso.indice);
        const qint64 rowid =
            db->openSnapshot("SELECT rowid AS r FROM Articoli WHERE BolBaseRif = 3")->field("r").toLong();
        db->execute("DELETE FROM Articoli WHERE BolBaseRif = 3");
        addArticolo(4, 2, "nuovo");
        ASSERT_EQ(db->openSnapshot("SELECT rowid AS r FROM Articoli WHERE BolBaseRif = 4")->field("r").toLong(), rowid);
        expectError(dao::errNoCurrentRecord, [&] { caso.scrivi(*rs); });
        auto nuovo = db->openSnapshot("SELECT Descr FROM Articoli WHERE BolBaseRif = 4 AND Bol32Articolo = 2");
        ASSERT_FALSE(nuovo->eof()) << "the new row was deleted";
        EXPECT_EQ(nuovo->field("Descr").text(), "nuovo");
        EXPECT_EQ(count("Articoli"), 2);
    }
}

// A recordset that changed its row's key itself goes on writing that row.
TEST_F(RigaTolta, ARowWhoseKeyTheRecordsetChangedStaysItsRow)
{
    auto rs = SullUltimo();
    rs->edit();
    rs->field("Bol32Articolo") = 7;
    rs->update();
    rs->edit();
    rs->field("Descr") = "sette";
    rs->update();
    EXPECT_EQ(rs->field("Bol32Articolo").toLong(), 7);
    auto letto = db->openSnapshot("SELECT Descr FROM Articoli WHERE BolBaseRif = 3 AND Bol32Articolo = 7");
    ASSERT_FALSE(letto->eof());
    EXPECT_EQ(letto->field("Descr").text(), "sette");
    rs->deleteRow();
    EXPECT_EQ(count("Articoli"), 1);
}
