// Column positions of the model's readers and writers, kept per recordset.
#include "model/Campi.h"
#include "platform/dao/dao.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two files of a company hold the same table with its columns in another order. A recordset
// opened on the second, even at the address of the closed one, finds the columns of its own.
TEST(PosizioniColonne, RecordsetOpenedAnewAtTheSameAddressFindsItsOwnColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString primo = dir.filePath(QStringLiteral("primo.mdb"));
    const QString secondo = dir.filePath(QStringLiteral("secondo.mdb"));
    dao::createDatabase(primo, QStringLiteral("CREATE TABLE Righe (Codice TEXT(5), Descrizione TEXT(20));"));
    dao::createDatabase(secondo, QStringLiteral("CREATE TABLE Righe (Descrizione TEXT(20), Codice TEXT(5));"));

    auto db1 = dao::defaultWorkspace().openDatabase(primo);
    auto db2 = dao::defaultWorkspace().openDatabase(secondo);
    db2->openTable(QStringLiteral("Righe")).reset(); // the table described once
    auto rs = db1->openTable(QStringLiteral("Righe"));
    const void* indirizzo = rs.get();
    EXPECT_EQ(model::campi::IndiceCampo(*rs, "Codice"), 0);
    EXPECT_EQ(model::campi::IndiceCampo(*rs, "Descrizione"), 1);
    rs.reset();
    rs = db2->openTable(QStringLiteral("Righe"));
    // The allocator mostly gives the freed block back for an object of the same size.
    SCOPED_TRACE(rs.get() == indirizzo ? "same address" : "another address");
    EXPECT_EQ(model::campi::IndiceCampo(*rs, "Codice"), 1);
    EXPECT_EQ(model::campi::IndiceCampo(*rs, "Descrizione"), 0);
    rs.reset();
    db1->close();
    db2->close();
}

} // namespace
