// A table recordset whose current row another statement of the same workspace deleted: a delete
// through it is refused as for a row no longer there, never run on the row id it read.
#include "platform_dao/fixture.h"

using namespace daotest;

TEST_F(DaoTest, DeleteOfARowAnotherStatementDeletedIsRefused)
{
    addArticolo(1, 1, "uno");
    addArticolo(3, 1, "tre");
    auto rs = db->openTable("Articoli");
    rs->setIndex("primaria");
    rs->seek("=", {3, 1});
    ASSERT_EQ(rs->field("Descr").text(), "tre");
    db->execute("DELETE FROM Articoli WHERE BolBaseRif = 3");
    expectError(dao::errNoCurrentRecord, [&] { rs->deleteRow(); });
    EXPECT_EQ(count("Articoli"), 1);
}
