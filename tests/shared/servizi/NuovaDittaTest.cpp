/*
 * Checks what creating a company leaves on disk: the settings file, the databases with their
 * columns and indexes, and the demo rows. It also checks which targets the creation refuses. The
 * tests built on ConDitta and ConDittaVuota read shared::avvio, whose paths and open databases
 * must be filled before a test body runs. The NuovaDitta tests instead call CreaDitta on temporary
 * folders of their own, and the last one runs the built tool as a separate process and judges it
 * by exit code, error output and files.
 */
#include "shared/servizi/Ini.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/disco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

using testsupport::ConDitta;
using testsupport::ConDittaVuota;

namespace {

// Maps the short archive names used in the test tables to a database. Three names return the
// handle already held in shared::avvio, so the caller shares it with the fixture.
std::shared_ptr<dao::Database> Archivio(const QString& nome)
{
    if (nome == "dogana")
        return shared::avvio.DbDogana;
    if (nome == "Completo")
        return shared::avvio.DbCompleto;
    if (nome == "tabdog")
        return shared::avvio.DbTabdog;
    // Any other name ends up here, not just AbbPrtEX, and the file is opened anew at each call.
    // The path is folder plus file name, so the folder must already end with a slash.
    return dao::defaultWorkspace().openDatabase(shared::avvio.CartellaAbbPrt + shared::FileAbbPrt);
}

} // namespace

TEST_F(ConDitta, SettingsFilePointsAtTheFolder)
{
    const QString ini = shared::avvio.PercorsoIni;
    const QString cartella = ditta.cartella();
    EXPECT_EQ(shared::LeggiIni(ini, "BASE", "DITTA"), "01");
    EXPECT_EQ(shared::LeggiIni(ini, "PATH", "DIRINI"), cartella);
    EXPECT_EQ(shared::LeggiIni(ini, "PATH", "COMPLETO"), cartella);
    EXPECT_EQ(shared::LeggiIni(ini, "PATH", "ABBPRT"), cartella);
    // The paths below are made by plain concatenation: without the final slash, "01/dogana.mdb"
    // would be glued to the folder's own name.
    EXPECT_TRUE(cartella.endsWith('/'));
    // the paths the start-up builds from those keys
    const QString dirini = shared::LeggiIni(ini, "PATH", "DIRINI");
    // dogana and Completo belong to one company and lie under its code, here 01, while tabdog and
    // AbbPrtEX lie directly in the folder.
    EXPECT_TRUE(QFileInfo::exists(dirini + "01/dogana.mdb"));
    EXPECT_TRUE(QFileInfo::exists(shared::LeggiIni(ini, "PATH", "COMPLETO") + "01/Completo.mdb"));
    EXPECT_TRUE(QFileInfo::exists(dirini + "tabdog.mdb"));
    EXPECT_TRUE(QFileInfo::exists(shared::LeggiIni(ini, "PATH", "ABBPRT") + "AbbPrtEX.mdb"));
}

// One expected column. archivio must be a name that Archivio resolves, and tipo is compared with
// the type the database itself reports.
struct Colonna {
    const char* archivio;
    const char* tabella;
    const char* campo;
    dao::FieldType tipo;
    int dimensione; // characters of a text, 0 when not checked
};

// Joins the empty-company fixture with a parameter, so each Colonna runs as a test of its own and
// a wrong column doesn't hide the others.
class Colonne : public ConDittaVuota, public ::testing::WithParamInterface<Colonna> {};

TEST_P(Colonne, DeclaredType)
{
    const Colonna& c = GetParam();
    auto db = Archivio(c.archivio);
    EXPECT_EQ(db->fieldType(c.tabella, c.campo), c.tipo) << c.tabella << "." << c.campo;
    if (c.dimensione) {
        EXPECT_EQ(db->fieldSize(c.tabella, c.campo), c.dimensione) << c.tabella << "." << c.campo;
    }
}

using FT = dao::FieldType;
// The text columns give their length and the others give 0, which skips the size check. For
// example TARIC.CODICE must be Text of 10 characters, while for TARIC.IVA only the type Double is
// compared.
INSTANTIATE_TEST_SUITE_P(
    Schemi, Colonne,
    ::testing::Values(
        Colonna{"dogana", "TabellaModelli", "DicCodice", FT::Text, 20},
        Colonna{"dogana", "TabellaModelli", "CmpTesta", FT::Text, 100},
        Colonna{"dogana", "TabellaModelli", "DicBolla", FT::Long, 0},
        Colonna{"dogana", "TabellaModelli", "DicGgLimite", FT::Integer, 0},
        Colonna{"dogana", "TabellaSerieSemplificata", "SspMeccanogNum", FT::Long, 0},
        Colonna{"dogana", "TabellaSerieSemplificata", "SspMeccanogCin", FT::Text, 1},
        Colonna{"dogana", "LayOut", "MkLeft", FT::Single, 0}, Colonna{"dogana", "LayOut", "MkStato", FT::Integer, 0},
        Colonna{"Completo", "Clienti", "CliCodice", FT::Long, 0},
        Colonna{"Completo", "Clienti", "CliAcronimo", FT::Text, 20},
        Colonna{"Completo", "TabellaFiliale", "FilDescrizione", FT::Text, 35},
        Colonna{"Completo", "TabellaTipoColli", "TclAmmessoZeroValore", FT::Boolean, 0},
        Colonna{"Completo", "TabellaOperatore", "OpeLingua12", FT::Integer, 0},
        Colonna{"tabdog", "NAZIONI", "CODICE", FT::Text, 3}, Colonna{"tabdog", "NAZIONI", "Descrizione", FT::Text, 17},
        Colonna{"tabdog", "TARIC", "CODICE", FT::Text, 10}, Colonna{"tabdog", "TARIC", "IVA", FT::Double, 0},
        Colonna{"tabdog", "TARIC", "Inizio", FT::Long, 0}, Colonna{"tabdog", "CERTIFICATI", "Nazione", FT::Byte, 0},
        Colonna{"tabdog", "CERTIFICATI", "Descrizione", FT::Text, 255},
        Colonna{"tabdog", "CAMBIDOGANALI", "CmbData", FT::Date, 0},
        Colonna{"tabdog", "CAMBIDOGANALI", "CmbCambio", FT::Double, 0},
        Colonna{"tabdog", "UFFICIUSCITA", "MEZZI", FT::Text, 9},
        Colonna{"tabdog", "LOCALITA", "LocLocalita", FT::Text, 50},
        Colonna{"AbbPrtEX", "StampantiDogana", "PrtCodice", FT::Text, 10},
        Colonna{"AbbPrtEX", "Colori", "ColInd", FT::Integer, 0}, Colonna{"AbbPrtEX", "Colori", "ColRgb", FT::Byte, 0}));

// Every table opens on its key index (the freight brackets have none); the code tables also have
// the description index.
TEST_F(ConDittaVuota, EveryTableHasItsIndexes)
{
    for (const char* nome : {"dogana", "Completo", "tabdog", "AbbPrtEX"}) {
        auto db = Archivio(nome);
        for (const QString& tabella : db->tableNames()) {
            auto rs = db->openTable(tabella);
            // The key index is called PrimaryKey only for the Completo tables whose name starts
            // with "Tabella". So TabellaOperatore in Completo uses PrimaryKey, while Clienti in
            // Completo and TabellaModelli in dogana use primaria.
            const bool chiave = tabella.startsWith("Tabella") && QString(nome) == "Completo";
            if (tabella == "ScaglioniNolo")
                EXPECT_THROW(rs->setIndex("primaria"), dao::Error);
            else
                EXPECT_NO_THROW(rs->setIndex(chiave ? "PrimaryKey" : "primaria")) << nome << " " << qPrintable(tabella);
            // A code table is recognised by its first two fields, in this order and with this
            // exact spelling, so a new table of that shape must bring a secondaria index too.
            const QStringList campi = rs->fieldNames();
            if (campi.size() >= 2 && campi[0] == "CODICE" && campi[1] == "Descrizione") {
                EXPECT_NO_THROW(rs->setIndex("secondaria")) << qPrintable(tabella);
            }
            // Creation without demo rows must leave the tables empty, code tables included.
            EXPECT_EQ(rs->recordCount(), 0) << qPrintable(tabella);
        }
    }
}

TEST_F(ConDitta, DemoRowsAreThere)
{
    auto nazioni = shared::avvio.DbTabdog->openTable("NAZIONI");
    nazioni->setIndex("primaria");
    // seek looks the key up in the index set just before, so setIndex has to come first. The
    // ASSERT then ends the test on a miss, since the field reads need a found record.
    nazioni->seek("=", "005");
    ASSERT_FALSE(nazioni->noMatch());
    EXPECT_EQ(nazioni->field("CODICE").text(), "005"); // codes keep their leading zeros
    EXPECT_EQ(nazioni->field("CodiceISO").text(), "IT");
    nazioni->setIndex("CodiceISO");
    // The key is typed in lower case on purpose: the search has to find the row whatever the case.
    nazioni->seek("=", "us");
    ASSERT_FALSE(nazioni->noMatch());
    EXPECT_EQ(nazioni->field("MonetaSigla").text(), "USD");

    auto cambi = shared::avvio.DbTabdog->openTable("CAMBIDOGANALI");
    cambi->setIndex("primaria");
    // An index on two fields takes its values as a list in the order of the index: here the code,
    // then the date.
    cambi->seek("=", QVariantList{"001", QDate(1990, 1, 1)});
    ASSERT_FALSE(cambi->noMatch());
    EXPECT_EQ(cambi->field("CmbNazione").text(), "400");

    auto modelli = shared::avvio.DbDogana->openTable("TabellaModelli");
    modelli->setIndex("primaria");
    modelli->seek("=", QVariantList{"E", "STANDARD"});
    ASSERT_FALSE(modelli->noMatch());
    // The text fills the 100 characters declared for CmpTesta, so a value cut short on writing
    // would show.
    EXPECT_EQ(modelli->field("CmpTesta").text(), QString(100, 'T'));

    for (const auto& [db, tabella] : std::initializer_list<std::pair<std::shared_ptr<dao::Database>, const char*>>{
             {shared::avvio.DbTabdog, "DOGANE"},
             {shared::avvio.DbTabdog, "UFFICIUSCITA"},
             {shared::avvio.DbTabdog, "LOCALITA"},
             {shared::avvio.DbTabdog, "TARIC"},
             {shared::avvio.DbCompleto, "Clienti"},
             {shared::avvio.DbCompleto, "TabellaTipoColli"}}) {
        EXPECT_GT(db->openTable(tabella)->recordCount(), 2) << tabella;
    }
}

TEST(NuovaDitta, RefusesFolderThatIsNotEmpty)
{
    testsupport::TempDir dir;
    QFile f(dir.file("lettera.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("da non perdere");
    f.close();
    const shared::EsitoDitta esito = shared::CreaDitta(dir.path(), true);
    EXPECT_FALSE(esito.riuscito);
    EXPECT_TRUE(esito.messaggio.contains("NON E' VUOTA")) << qPrintable(esito.messaggio);
    // A refusal must come before anything is written: the listing still holds just the user's
    // file, with no settings file or company folder beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"lettera.txt"});
}

TEST(NuovaDitta, CreatesMissingFolderAndAcceptsEmptyOne)
{
    testsupport::TempDir dir;
    // Neither a nor a/b exists yet, so both levels must be created. The third argument becomes the
    // name of the company's subfolder, 07.
    EXPECT_TRUE(shared::CreaDitta(dir.file("a/b"), false, "07").riuscito);
    EXPECT_TRUE(QFileInfo::exists(dir.file("a/b/07/dogana.mdb")));
    QDir().mkpath(dir.file("vuota2"));
    EXPECT_TRUE(shared::CreaDitta(dir.file("vuota2"), false).riuscito);
    // The folder is passed without a final slash, yet DIRINI must be stored with one.
    EXPECT_EQ(shared::LeggiIni(dir.file("vuota2/SarvelEx.ini"), "PATH", "DIRINI"), dir.file("vuota2/"));
}

TEST(NuovaDitta, RefusesCompanyCodeThatIsAPath)
{
    testsupport::TempDir dir;
    // The code becomes a folder name under the root: an empty one would mean the root itself, ".."
    // its parent, and "a/b" two levels.
    for (const char* codice : {"", "..", "a/b"}) {
        const shared::EsitoDitta esito = shared::CreaDitta(dir.file("x"), false, codice);
        EXPECT_FALSE(esito.riuscito) << codice;
        EXPECT_FALSE(QFileInfo::exists(dir.file("x/SarvelEx.ini")));
    }
}

// The tool makes the demo company in a local folder and on an SMB share (its settings file and
// every later write of it there), and refuses a FAT through fusefat, which damages what it writes.
TEST(NuovaDitta, ToolCreatesDemoCompany)
{
    const QString tool = testsupport::buildDir() + "/sarvel_newcompany";
    ASSERT_TRUE(QFileInfo(tool).isExecutable()) << "sarvel_newcompany not built";
    enum class Dove { Locale, Condivisione, Fusefat };
    for (const Dove dove : {Dove::Locale, Dove::Condivisione, Dove::Fusefat}) {
        SCOPED_TRACE(dove == Dove::Locale ? "a local folder" : dove == Dove::Condivisione ? "an SMB share" : "fusefat");
        testsupport::TempDir dir;
        // Held by pointer so that a share or disk is set up just in the round that needs it, and
        // released when that round ends.
        std::unique_ptr<testsupport::CondivisioneSmb> condivisione;
        std::unique_ptr<testsupport::DiscoFat> fat;
        QString radice = dir.path();
        if (dove == Dove::Condivisione) {
            condivisione = std::make_unique<testsupport::CondivisioneSmb>();
            SARVEL_CONDIVISIONE_SMB(*condivisione);
            radice = condivisione->path();
        } else if (dove == Dove::Fusefat) {
            fat = std::make_unique<testsupport::DiscoFat>();
            SARVEL_DISCO_FAT(*fat);
            radice = fat->path();
        }
        const QString demo = radice + "/demo";
        QProcess p;
        p.start(tool, {"--demo", demo});
        ASSERT_TRUE(p.waitForFinished(60000));
        if (dove == Dove::Fusefat) {
            EXPECT_EQ(p.exitCode(), 1);
            const QByteArray errori = p.readAllStandardError();
            EXPECT_TRUE(errori.contains("fusefat")) << errori.constData();
            EXPECT_FALSE(QFileInfo::exists(demo + "/01/dogana.mdb"));
            // The checks further down need a company that was created, so the refused round stops
            // here.
            continue;
        }
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        EXPECT_TRUE(QFileInfo::exists(demo + "/01/Completo.mdb"));
        // The demo's declarations print to PDF out of the box.
        for (const char* chiave : {"BEXBDW", "BEXCDW"})
            EXPECT_EQ(shared::LeggiIni(demo + "/SarvelEx.ini", "STAMPE", chiave), "P") << chiave;
        EXPECT_EQ(shared::LeggiIni(demo + "/SarvelEx.ini", "PATH", "DIRINI"), demo + "/");
        // Hidden and system files are listed too, so a temporary file left behind by a write would
        // fail the comparison. Folders are not, which is why 01 is missing from the expected
        // names.
        EXPECT_EQ(QDir(demo).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{"AbbPrtEX.mdb", "SarvelEx.ini", "tabdog.mdb"}));

        // The same command again: the folder now holds the company just made, so the second run
        // must refuse it.
        p.start(tool, {"--demo", demo});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_TRUE(p.readAllStandardError().contains("NON E' VUOTA"));
    }
}
