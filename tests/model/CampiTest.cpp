// Column positions of the model's readers and writers, kept per recordset.
#include "model/dati/Campi.h"
#include "model/dati/Colonne.h"
#include "model/Testo.h"
#include "platform/dao/dao.h"

#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A file of one table `Righe` with the columns `colonne`, in `dir`, opened in the default workspace.
std::shared_ptr<dao::Database> ApriRighe(const QTemporaryDir& dir, const char* nome, const char* colonne)
{
    const QString file = dir.filePath(QLatin1String(nome));
    dao::createDatabase(file, QStringLiteral("CREATE TABLE Righe (%1);").arg(QLatin1String(colonne)));
    return dao::defaultWorkspace().openDatabase(file);
}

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

// The writers set texts and numbers without a QVariant: each member, through each conversion,
// into each kind of column, stores what setValue of the converted value stores, and is refused
// where it refuses it; AssegnaValore as setValue.
TEST(ScriviCampo, StoresWhatSetValueStores)
{
    using model::campi::CampoRecord;
    using model::campi::Conversione;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = ApriRighe(dir, "campi.mdb",
                        "Chiave LONG, T TEXT(10), N LONG, D DOUBLE, B BYTE, S SHORT, DT DATETIME, M LONGTEXT");
    auto rs = db->openTable(QStringLiteral("Righe"));

    model::Testo<10> spazi, lettere(QStringLiteral("ABC")), centro(QStringLiteral(" A B ")),
        accenti(QString::fromUtf8("perché  "));
    QString virgola(QStringLiteral("1,5")), punto(QStringLiteral("1.5")), parola(QStringLiteral("abc")),
        iniziale(QStringLiteral(" 12abc")), lunga(QStringLiteral("UNDICI CARA")), vuota;
    double mezzo = 2.5, grande = 1e300;
    qint32 trecento = 300;
    qint16 meno = -5;
    quint8 sette = 7;
    QDate data(2024, 1, 31), zero = model::campi::DataZero();
    struct Caso {
        const char* colonna;
        CampoRecord campo;
        Conversione conversione;
    };
    const Caso casi[] = {
        {"T", CampoRecord(lettere), Conversione::Testo},
        {"T", CampoRecord(lettere), Conversione::TestoRidotto},
        {"T", CampoRecord(spazi), Conversione::TestoRidotto},
        {"T", CampoRecord(spazi), Conversione::TestoPulito},
        {"T", CampoRecord(centro), Conversione::TestoPulito},
        {"T", CampoRecord(accenti), Conversione::TestoRidotto},
        {"T", CampoRecord(&lunga), Conversione::Testo},
        {"T", CampoRecord(&vuota), Conversione::Testo},
        {"M", CampoRecord(&lunga), Conversione::TestoPulito},
        {"N", CampoRecord(&parola), Conversione::Testo},
        {"D", CampoRecord(&virgola), Conversione::Numero},
        {"D", CampoRecord(&punto), Conversione::Numero},
        {"D", CampoRecord(&parola), Conversione::Numero},
        {"N", CampoRecord(&iniziale), Conversione::NumeroIniziale},
        {"D", CampoRecord(&mezzo), Conversione::Diretta},
        {"B", CampoRecord(&mezzo), Conversione::Diretta},
        {"T", CampoRecord(&mezzo), Conversione::Diretta},
        {"N", CampoRecord(&grande), Conversione::Diretta},
        {"B", CampoRecord(&trecento), Conversione::Diretta},
        {"N", CampoRecord(&trecento), Conversione::Diretta},
        {"S", CampoRecord(&meno), Conversione::Diretta},
        {"B", CampoRecord(&meno), Conversione::Diretta},
        {"T", CampoRecord(&sette), Conversione::Diretta},
        {"D", CampoRecord(&sette), Conversione::Diretta},
        {"DT", CampoRecord(&data), Conversione::Diretta},
        {"DT", CampoRecord(&zero), Conversione::Diretta},
    };
    // The error (0: none) and the stored value, typed, of one assignment to a new row.
    auto scrivi = [&](const char* colonna, const std::function<void(dao::Field)>& assegna) {
        db->execute(QStringLiteral("DELETE FROM Righe"));
        rs->addNew();
        rs->field("Chiave").setValue(1);
        int errore = 0;
        try {
            assegna(rs->field(colonna));
        } catch (const dao::Error& e) {
            errore = e.number();
        }
        rs->update();
        auto r = db->openSnapshot(QStringLiteral("SELECT typeof(%1) || ' ' || quote(%1) FROM Righe").arg(colonna));
        return QString::number(errore) + QLatin1Char(' ') + r->field(0).text();
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.colonna).arg(int(c.conversione)).toStdString());
        const QString atteso =
            scrivi(c.colonna, [&](dao::Field f) { f.setValue(model::campi::ValoreDa(c.campo, c.conversione)); });
        EXPECT_EQ(scrivi(c.colonna, [&](dao::Field f) { model::campi::ScriviCampo(f, c.campo, c.conversione); }),
                  atteso);
    }
    const QVariant valori[] = {QVariant(QString("")),  QVariant(0),    QVariant(0.0), QVariant(QStringLiteral("1,5")),
                               QVariant(qlonglong(7)), QVariant(data), QVariant()};
    for (const char* colonna : {"T", "N", "D", "B", "DT"}) {
        for (const QVariant& v : valori) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(colonna, v.toString()).toStdString());
            EXPECT_EQ(scrivi(colonna, [&](dao::Field f) { model::campi::AssegnaValore(f, v); }),
                      scrivi(colonna, [&](dao::Field f) { f.setValue(v); }));
        }
    }
    rs.reset();
    db->close();
}

// A fixed-width field counts characters as its column does (an emoji outside the first plane is
// one): a value of its width is kept whole, a longer one cut without splitting a character, and
// the field written fits its column.
TEST(Testo, LaLarghezzaContaICaratteriComeLaColonna)
{
    const QString pollice = QString::fromUcs4(U"\U0001F44D");
    struct Caso {
        QString valore;
        QString atteso;
    };
    const Caso casi[] = {
        {QStringLiteral("ABCD") + pollice, QStringLiteral("ABCD") + pollice},
        {QStringLiteral("ABCDE") + pollice, QStringLiteral("ABCDE")},
        {QStringLiteral("AB") + pollice, QStringLiteral("AB") + pollice + QStringLiteral("  ")},
        {pollice + pollice + pollice + pollice + pollice + pollice, pollice + pollice + pollice + pollice + pollice},
        {QStringLiteral("ABC"), QStringLiteral("ABC  ")},
    };
    for (const Caso& c : casi) {
        model::Testo<5> t;
        t = c.valore;
        EXPECT_EQ(t.str(), c.atteso) << c.valore.toStdString();
        EXPECT_EQ(model::Testo<5>(c.valore).str(), c.atteso) << c.valore.toStdString();
    }

    // Written into a column of the same width.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = ApriRighe(dir, "testo.mdb", "Codice TEXT(5)");
    model::Testo<5> t;
    t = QStringLiteral("ABCD") + pollice + QStringLiteral("Z");
    auto rs = db->openTable(QStringLiteral("Righe"));
    rs->addNew();
    EXPECT_NO_THROW(rs->field("Codice").setText(t.str()));
    EXPECT_NO_THROW(rs->update());
}

// A fixed-width field read from a text column holds what its assignment of the field's text
// holds, whatever the column stores (plain, accented, Turkish and emoji texts, blanks, Null, a
// text longer than the field, numbers with either decimal separator, a value stored as a number
// or a blob by another program), also into a field whose text is shared with a copy (the copy
// keeps its value) and from a row in edit (its value as set).
TEST(LeggiCampo, UnCampoFissoLettoComeLaSuaAssegnazione)
{
    using model::campi::CampoRecord;
    using model::campi::Conversione;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto db = ApriRighe(dir, "lettura.mdb", "Chiave LONG, T TEXT(10), M LONGTEXT");
    const QString pollice = QString::fromUcs4(U"\U0001F44D");
    const QVariant valori[] = {
        QStringLiteral("AB"),
        QStringLiteral("ABCDE"),
        QStringLiteral("ABCDEFGH"),
        QString::fromUtf8("perché"),
        QString::fromUtf8("İzmir ılık"),
        QStringLiteral("AB") + pollice + QStringLiteral("CDE"),
        QStringLiteral("  A "),
        QStringLiteral("     "),
        QString(""),
        QVariant(),
        QStringLiteral("1,5"),
        QStringLiteral("1.5"),
        QVariant(12.5),
        QVariant(qint64(7)),
        QVariant(QByteArray("AB\0C", 4)),
    };
    int chiave = 0;
    for (const QVariant& v : valori) {
        SCOPED_TRACE(v.toString().toStdString());
        ++chiave;
        // Stored as it stands (types and lengths the program's own writer would refuse).
        db->execute(QStringLiteral("INSERT INTO Righe (Chiave, T, M) VALUES (?, ?, ?)"), {chiave, v, v});
        auto rs = db->openTable(QStringLiteral("Righe"));
        rs->moveLast();
        for (int colonna : {1, 2}) {
            const QString testo = rs->field(colonna).text();
            model::Testo<5> campo(QStringLiteral("XYZ"));
            const model::Testo<5> copia = campo; // shares its text
            model::campi::LeggiCampo(*rs, colonna, CampoRecord(campo), Conversione::Testo, false);
            EXPECT_EQ(campo.str(), model::Adatta(testo, 5));
            EXPECT_EQ(copia.str(), QStringLiteral("XYZ  "));
            // Read again into the same field, its text now its own.
            model::campi::LeggiCampo(*rs, colonna, CampoRecord(campo), Conversione::Testo, false);
            EXPECT_EQ(campo.str(), model::Adatta(testo, 5));
        }
        // A row in edit gives the value set.
        rs->edit();
        rs->field(1).setText(u"nuovo");
        model::Testo<5> campo;
        model::campi::LeggiCampo(*rs, 1, CampoRecord(campo), Conversione::Testo, false);
        EXPECT_EQ(campo.str(), QStringLiteral("nuovo"));
        rs->cancelUpdate();
    }
    // A column the recordset lacks, and a recordset past its rows, read as Null.
    auto rs = db->openTable(QStringLiteral("Righe"));
    model::Testo<5> campo(QStringLiteral("XYZ"));
    model::campi::LeggiCampo(*rs, -1, CampoRecord(campo), Conversione::Testo, false);
    EXPECT_EQ(campo.str(), QStringLiteral("     "));
    campo = QStringLiteral("XYZ");
    rs->moveLast();
    rs->moveNext();
    model::campi::LeggiCampo(*rs, 1, CampoRecord(campo), Conversione::Testo, false);
    EXPECT_EQ(campo.str(), QStringLiteral("     "));
    rs.reset();
    db->close();
}

} // namespace
