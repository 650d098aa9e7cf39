// Remembered layouts on the table LayOut of the models database.
#include "shared/accesso/Posizione.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace shared;

namespace {

// The tables come from the SQL script in the source tree, so the tests run on its column types and
// key and not on a copy written here.
QString schema(const QString& nome)
{
    QFile f(testsupport::sourceDir() + "/db/" + nome);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// The layout functions are given no database: they reach it through the shared avvio.DbDogana.
// Each test therefore sets it on a new file and clears the shared state and the default workspace
// afterwards.
class LayOutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString percorso = tmp_.file("dogana.mdb");
        dao::createDatabase(percorso, schema("dogana.sql"));
        avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    }
    void TearDown() override
    {
        AzzeraStatoProgramma();
        dao::resetDefaultWorkspace();
    }

    // The stored row, straight from the table.
    QVariantList riga(const QString& nome)
    {
        // Read without LeggiRigaLayout, so that a mistake made alike in writing and reading cannot
        // hide. A missing row gives an empty list.
        auto rs = avvio.DbDogana->openSnapshot(
            "SELECT MkLeft, MkTop, MkWidth, MkHeight, MkStato FROM LayOut WHERE MkNome = ?", {nome});
        if (rs->eof())
            return {};
        QVariantList r;
        for (int i = 0; i < 5; ++i)
            r << rs->field(i).value();
        return r;
    }
    // Counts the whole table: a name stored twice under different case would show as 2.
    int righe()
    {
        auto rs = avvio.DbDogana->openSnapshot("SELECT MkNome FROM LayOut");
        return rs->recordCount();
    }

    testsupport::TempDir tmp_;
};

} // namespace

TEST_F(LayOutTest, NewRowThenUpdate)
{
    EXPECT_FALSE(LeggiRigaLayout("Cercacli").has_value());

    ASSERT_TRUE(ScriviRigaLayout("Cercacli", StatoNormale, {120, 240, 11900, 6000}));
    EXPECT_EQ(righe(), 1);
    auto r = LeggiRigaLayout("Cercacli");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->left, 120);
    EXPECT_EQ(r->top, 240);
    EXPECT_EQ(r->width, 11900);
    EXPECT_EQ(r->height, 6000);
    EXPECT_EQ(r->stato, StatoNormale);

    // The name is found ignoring case and trailing blanks: the same row is updated.
    ASSERT_TRUE(ScriviRigaLayout("CERCACLI", StatoNormale, {300, 400, 12500, 7000}));
    EXPECT_EQ(righe(), 1);
    r = LeggiRigaLayout("Cercacli");
    EXPECT_EQ(r->left, 300);
    EXPECT_EQ(r->width, 12500);
}

TEST_F(LayOutTest, MaximisedOrMinimisedCloseKeepsTheNormalPlace)
{
    ASSERT_TRUE(ScriviRigaLayout("GesTaric", StatoNormale, {100, 200, 9090, 6000}));
    // The measures of the full screen are dropped and only the state is taken, so the row keeps
    // 100, 200, 9090, 6000 with state 2. Otherwise the window would lose the size it goes back to
    // when restored.
    ASSERT_TRUE(ScriviRigaLayout("GesTaric", StatoMassimizzato, {0, 0, 15360, 11000}));
    EXPECT_EQ(riga("GesTaric"), (QVariantList{100.0, 200.0, 9090.0, 6000.0, 2}));
    ASSERT_TRUE(ScriviRigaLayout("GesTaric", StatoMinimizzato, {0, 0, 100, 100}));
    auto r = LeggiRigaLayout("GesTaric");
    EXPECT_EQ(r->width, 9090);
    EXPECT_EQ(r->stato, StatoMinimizzato);

    // A new row for a window first closed maximised has its state only.
    ASSERT_TRUE(ScriviRigaLayout("CercaboM", StatoMassimizzato, {0, 0, 15360, 11000}));
    r = LeggiRigaLayout("CercaboM");
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->width.has_value());
    EXPECT_EQ(r->stato, StatoMassimizzato);
    int w = 11970, h = 6000;
    // The state alone is enough to have the window maximised, though the row has no measures.
    EXPECT_TRUE(CalcolaLayout(r, w, h, 0, true, {}, {}).massimizza);
}

TEST_F(LayOutTest, MeasuresBeyond16BitsAreRemembered)
{
    // A signed 16-bit number ends at 32767: the height is the first value past it, while the left
    // side is negative, which must not be taken for missing.
    ASSERT_TRUE(ScriviRigaLayout("Cercacli", StatoNormale, {-2000, 33000, 40000, 32768}));
    auto r = LeggiRigaLayout("Cercacli");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->left, -2000);
    EXPECT_EQ(r->top, 33000);
    EXPECT_EQ(r->width, 40000);
    EXPECT_EQ(r->height, 32768);
}

TEST_F(LayOutTest, NullMeasuresAreNotTaken)
{
    // Each measure is judged by itself: the null left and height come back empty while top and
    // width keep their values. A null state reads as StatoNormale.
    avvio.DbDogana->execute("INSERT INTO LayOut (MkNome, MkLeft, MkTop, MkWidth, MkHeight, MkStato) "
                            "VALUES (?, NULL, ?, ?, NULL, NULL)",
                            {"TaricCli", 500, 7200});
    auto r = LeggiRigaLayout("TaricCli");
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->left.has_value());
    EXPECT_EQ(r->top, 500);
    EXPECT_EQ(r->width, 7200);
    EXPECT_FALSE(r->height.has_value());
    EXPECT_EQ(r->stato, StatoNormale);
}

TEST_F(LayOutTest, MissingTableOrDatabaseLosesTheLayoutSilently)
{
    // First the database is open without its table, then there is no database at all. Both
    // functions must answer false or empty in the two cases, without throwing.
    avvio.DbDogana->execute("DROP TABLE LayOut");
    EXPECT_FALSE(ScriviRigaLayout("Cercacli", StatoNormale, {1, 2, 3, 4}));
    EXPECT_FALSE(LeggiRigaLayout("Cercacli").has_value());
    avvio.DbDogana.reset();
    EXPECT_FALSE(ScriviRigaLayout("Cercacli", StatoNormale, {1, 2, 3, 4}));
    EXPECT_FALSE(LeggiRigaLayout("Cercacli").has_value());
}

TEST_F(LayOutTest, ANameTooLongForTheKeyWritesNothing)
{
    // 41 characters are refused and not cut to fit: a shortened name would leave a row in the
    // table, and the count must stay 0.
    EXPECT_FALSE(ScriviRigaLayout(QString(41, 'X'), StatoNormale, {1, 2, 3, 4}));
    EXPECT_EQ(righe(), 0);
}
