/*
 * Tests the start-up of the program: how the direction, the caption and the settings file are
 * worked out, and how InizializzaAmbiente opens the databases or ends with a message. A typical
 * test builds a demo company with Ditta, resets the global state with SoloPercorsoIni, queues the
 * answers to the message boxes, runs the start-up and then checks the outcome, the boxes shown and
 * shared::avvio. Answers have to be queued before the start-up runs, because the boxes are
 * answered while it is under way. The state belongs to the whole process, so tests that reach
 * Pronto close it again, by ChiudiAmbiente or by unloading the window.
 */
#include "catalogue/AggiornamentoIndici.h"
#include "catalogue/dati/Avvio.h"
#include "catalogue/dati/Catalogo.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Ricerca.h"
#include "catalogue/Startup.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "support/Ditta.h"
#include "support/ambiente.h"
#include "support/contenuto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QLineEdit>
#include <utility>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

using namespace catalogue;
using testsupport::Ditta;

namespace {

// Starts from a company folder as the program does: only the settings file path is known.
void SoloPercorsoIni(const Ditta& d)
{
    // Building a Ditta leaves its databases open in the shared state, so the state and the default
    // workspace are both dropped first. A test that changes shared::avvio, such as TipoImEx, has
    // to do so after this call.
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    shared::avvio.PercorsoIni = d.cartella() + QStringLiteral("SarvelEx.ini");
}

} // namespace

TEST(Avvio, DirectionFromCommandLine)
{
    // The text is trimmed of blanks, tabs and line feeds and put in upper case, and blanks alone
    // give "E". A blank inside stays: " tr ans " becomes "TR ANS", so any word is let through at
    // this stage.
    const struct {
        const char* riga;
        const char* direzione;
    } casi[] = {{"", "E"},  {"   ", "E"}, {"I", "I"},     {" I ", "I"},
                {"E", "E"}, {"e", "E"},   {"\ti\n", "I"}, {" tr ans ", "TR ANS"}};
    for (const auto& c : casi)
        EXPECT_EQ(DirezioneDaRigaComando(QString::fromLatin1(c.riga)), QString::fromLatin1(c.direzione)) << c.riga;
}

TEST(Avvio, CaptionWithCompanyAndVersion)
{
    // The second number of the version is written with two digits, so 3 shows as "03". The 55
    // blanks between title and version are part of the expected text.
    const QString t = TitoloPrincipale(QStringLiteral("01"), Versione{12, 3, 30});
    EXPECT_EQ(t, QStringLiteral("(01)     GESTIONE MODELLI DI BOLLA") + QString(55, QLatin1Char(' ')) +
                     QStringLiteral("Versione  12.03.30"));
}

TEST(Avvio, SettingsFileBesideTheProgramComesFirst)
{
    testsupport::TempDir programma;
    testsupport::TempDir config;
    // Points the configuration folder at a temporary one, so that the settings of whoever runs the
    // test take no part.
    const testsupport::VariabileTenuta xdg("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Neither folder holds the file yet, and the answer is still a path, the one in the
    // configuration folder. Whether the file exists is for InizializzaAmbiente to find out.
    EXPECT_EQ(TrovaPercorsoIni(programma.path()), config.path() + QStringLiteral("/SarvelEx.ini"));
    QFile f(programma.file(QStringLiteral("SarvelEx.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The same call gives the other folder as soon as the file is there, so the choice is made
    // anew on each call.
    EXPECT_EQ(TrovaPercorsoIni(programma.path()), programma.path() + QStringLiteral("/SarvelEx.ini"));
}

TEST(Avvio, MissingSettingsFileEndsTheProgram)
{
    forms::ScriptedResponder r;
    shared::AzzeraStatoProgramma();
    shared::avvio.PercorsoIni = QStringLiteral("/nonexistent/SarvelEx.ini");
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
    // ASSERT and not EXPECT, because last() on the next line needs a box to have been shown.
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("Il file di definizione Ambiente non esiste!"));
    EXPECT_EQ(r.last().buttons, forms::vbOKOnly);
    EXPECT_FALSE(shared::avvio.DbDogana); // no database touched
}

TEST(Avvio, DemoCompanyOpensDatabasesAndCatalogue)
{
    Ditta d;
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r.shown().empty());
    EXPECT_EQ(shared::avvio.DittaCorrente, QStringLiteral("01"));
    EXPECT_EQ(shared::avvio.CartellaDati, d.cartella());
    EXPECT_EQ(shared::avvio.CartellaAbbPrt, d.cartella());
    // The models database lies in the sub-folder named after the company code, while the code
    // tables lie in the data folder itself.
    EXPECT_EQ(shared::avvio.PercorsoDogana, d.cartella() + QStringLiteral("01/dogana.mdb"));
    ASSERT_TRUE(shared::avvio.DbDogana && shared::avvio.DbCompleto && shared::avvio.DbTabdog);
    EXPECT_TRUE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_EQ(shared::avvio.ColoreEvidenzia, 12632319u);
    ChiudiAmbiente();
    // Closing must also clear the mark of the open models table, not only the databases.
    EXPECT_FALSE(shared::tabelleComuni.TabModelliAperta);
}

// Codes and names another program stored decomposed (a letter and its accent apart) are brought
// to the composed form at opening: typed as the boxes type them they are found, never added twice.
TEST(Avvio, TestiScompostiDaUnAltroProgrammaSonoTrovatiComeDigitati)
{
    Ditta d;
    // The letter E followed by the combining acute accent: two characters that look the same as
    // the single U+00C9 used in the lookups below.
    const QString scomposto = QStringLiteral("E\u0301");
    {
        // A workspace of its own stands for the other program. The block ends its life, and with
        // it the open databases, before the start-up opens the same files.
        dao::Workspace ws;
        auto dogana = ws.openDatabase(d.cartella() + QStringLiteral("01/dogana.mdb"));
        dogana->execute(
            QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', ?, ?)"),
            {QStringLiteral("REN") + scomposto, QStringLiteral("CAF") + scomposto + QStringLiteral(" NERO")});
        // Both forms stored already: the decomposed one stays, the lookups find the other.
        dogana->execute(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', ?, 'A')"),
                        {QStringLiteral("DU") + scomposto});
        dogana->execute(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', ?, 'B')"),
                        {QStringLiteral("DU\u00C9")});
        auto completo = ws.openDatabase(d.percorsoCompleto());
        completo->execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo) VALUES (900, ?, ?)"),
                          {QStringLiteral("HANSA CAF") + scomposto + QStringLiteral(" GMBH"),
                           QStringLiteral("HANSA CAF") + scomposto});
    }
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    ASSERT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r.shown().empty());
    EXPECT_TRUE(TrovaVoceCatalogo(QStringLiteral("E"), QStringLiteral("REN\u00C9")));
    EXPECT_TRUE(TrovaVoceCatalogo(QStringLiteral("E"), QStringLiteral("DU\u00C9")));
    // Gives the first column of the first row, or an empty text when there is none; returning
    // false stops the read.
    const auto uno = [](const QString& sql) {
        QString v;
        shared::avvio.DbDogana->readRows(sql, {}, [&](const dao::TextRow& riga) {
            v = riga.text(0);
            return false;
        });
        return v;
    };
    EXPECT_EQ(uno(QStringLiteral("SELECT DicNome FROM TabellaModelli WHERE DicCodice = 'REN\u00C9'")),
              QStringLiteral("CAF\u00C9 NERO"));
    // Both rows are still there: composing the first code would have made it equal to the second,
    // so it is left as it was.
    EXPECT_EQ(uno(QStringLiteral("SELECT count(*) FROM TabellaModelli WHERE DicCodice LIKE 'DU%'")), "2");
    // The client's acronym, in the other database, is composed as well: the search finds exactly
    // one client, and the next line checks that it is the one inserted above.
    EXPECT_EQ(shared::TrovaClientiPerAcronimo(QStringLiteral("HANSA CAF\u00C9")), 1);
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 900);
    ChiudiAmbiente();
}

TEST(Avvio, MissingClientsDatabaseAsksRetryThenGoesOn)
{
    Ditta d;
    SoloPercorsoIni(d);
    const QString completo = d.percorsoCompleto();
    ASSERT_TRUE(QFile::rename(completo, completo + QStringLiteral(".via")));
    forms::ScriptedResponder r;
    // The file comes back while the box is on the screen, so the Retry that answers it finds the
    // database in place.
    r.onShow = [&](const forms::ShownBox&) { QFile::rename(completo + QStringLiteral(".via"), completo); };
    r.push(forms::vbRetry);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("HALVIT - ERRORE"));
    // A file that is not there is reported by its path alone; a file that is there but does not
    // open has a reason on a further line.
    EXPECT_EQ(r.last().text, QStringLiteral("SOCIETA' INESISTENTE\n") + completo);
    EXPECT_EQ(r.last().buttons, forms::vbCritical | forms::vbRetryCancel);
    ChiudiAmbiente();
}

TEST(Avvio, MissingCodeTablesAndCancelEndsTheProgram)
{
    Ditta d;
    SoloPercorsoIni(d);
    // Only the code tables are taken away, so the box below must name them and not one of the
    // other two databases.
    ASSERT_TRUE(QFile::remove(d.cartella() + QStringLiteral("tabdog.mdb")));
    forms::ScriptedResponder r;
    r.push(forms::vbCancel);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text,
              QStringLiteral("TABELLE DOGANALI INESISTENTI\n") + d.cartella() + QStringLiteral("tabdog.mdb"));
}

TEST(Startup, OpensHeadlessWithTheCompanyCaptionAndClosesWithF2)
{
    Ditta d;
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    Startup s;
    // Load runs the whole start-up, so the responder has to exist before it.
    ASSERT_TRUE(s.Load());
    s.Show();
    EXPECT_TRUE(s.Caption().startsWith(QStringLiteral("(01)     GESTIONE MODELLI DI BOLLA")));
    // 113 is the key code of F2.
    forms::test::pressKey(113);
    // Lets the events still queued run before the window is checked as unloaded.
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.Loaded());
    // Unloading the window closes the environment as well, which is why no ChiudiAmbiente follows.
    EXPECT_FALSE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_TRUE(r.shown().empty());
}

TEST(Avvio, SettingsOfTheStartUpWithTheirDefaults)
{
    // A colour that is blank or not a number falls back to 12632319. For the two switches "1", "2"
    // and a half count as on, while "0", "-1", "NO" and "X" count as off.
    const struct {
        const char* evidenzia;
        const char* sicurex;
        const char* sicurtr;
        unsigned colore;
        bool esportazione;
        bool transito;
    } casi[] = {
        {"", "", "", 12632319u, false, false},           {"255", "1", "0", 255u, true, false},
        {" ", "NO", "2", 12632319u, false, true},        {"ROSSO", "-1", " 1 ", 12632319u, false, true},
        {"16777215", "0", "X", 16777215u, false, false}, {"", "0,5", "0.5", 12632319u, true, true},
    };
    // Each case runs under both separators, since "0,5" and "0.5" must each be read as a half
    // whatever separator is in force.
    for (const char* separatore : {",", "."})
        for (const auto& c : casi) {
            // Set before the Ditta is built, so that the whole case runs under the same separator.
            shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
            Ditta d;
            const QString ini = d.cartella() + QStringLiteral("SarvelEx.ini");
            shared::ScriviIni(ini, "COLORI", "EVIDENZIA", QString::fromLatin1(c.evidenzia));
            shared::ScriviIni(ini, "PARAMETRI", "SICUREX", QString::fromLatin1(c.sicurex));
            shared::ScriviIni(ini, "PARAMETRI", "SICURTR", QString::fromLatin1(c.sicurtr));
            SoloPercorsoIni(d);
            forms::ScriptedResponder r;
            EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto) << c.evidenzia;
            EXPECT_EQ(shared::avvio.ColoreEvidenzia, c.colore) << c.evidenzia;
            EXPECT_EQ(shared::avvio.SicurezzaExport, c.esportazione) << c.sicurex << separatore;
            EXPECT_EQ(shared::avvio.SicurezzaTransito, c.transito) << c.sicurtr << separatore;
            EXPECT_EQ(shared::avvio.ColoreRicerca, forms::RGB(255, 255, 192));
            EXPECT_EQ(shared::avvio.DataIniziale, QDate(1990, 1, 1));
            EXPECT_TRUE(shared::avvio.SaltaControlliDocumenti);
            ChiudiAmbiente();
        }
    // The separator is a setting of the whole process, so it is put back for the tests that run
    // afterwards.
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST(Avvio, DataFoldersFromTheSettings)
{
    Ditta d;
    const QString ini = d.cartella() + QStringLiteral("SarvelEx.ini");
    const QString altrove = d.cartella() + QStringLiteral("stampanti");
    // The data folder comes out the same in the three cases. The print folder is taken as given,
    // with a final "/" added only where it is missing, so the third case must not end with two.
    const struct {
        QString dirini;
        QString abbprt;
        QString cartellaAbbPrt;
    } casi[] = {
        {QString(), QString(), d.cartella()},
        {QStringLiteral("   "), altrove, altrove + QLatin1Char('/')},
        {d.cartella(), altrove + QLatin1Char('/'), altrove + QLatin1Char('/')},
    };
    for (const auto& c : casi) {
        shared::ScriviIni(ini, "PATH", "DIRINI", c.dirini);
        shared::ScriviIni(ini, "PATH", "ABBPRT", c.abbprt);
        SoloPercorsoIni(d);
        forms::ScriptedResponder r;
        // A blank data folder is the settings file's own folder.
        EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto) << c.dirini.toStdString();
        EXPECT_EQ(shared::avvio.CartellaDati, d.cartella());
        EXPECT_EQ(shared::avvio.PercorsoTabdog, d.cartella() + QStringLiteral("tabdog.mdb"));
        EXPECT_EQ(shared::avvio.CartellaAbbPrt, c.cartellaAbbPrt);
        ChiudiAmbiente();
    }
    // Folders without their final "/" get one.
    const QString senzaBarra = d.cartella().chopped(1);
    shared::ScriviIni(ini, "PATH", "DIRINI", senzaBarra);
    shared::ScriviIni(ini, "PATH", "COMPLETO", senzaBarra);
    shared::ScriviIni(ini, "PATH", "ABBPRT", QString());
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r.shown().empty());
    EXPECT_EQ(shared::avvio.CartellaDati, d.cartella());
    // The company path is made by joining texts, so a missing "/" would have run the folder name
    // into "01".
    EXPECT_EQ(shared::avvio.PercorsoDogana, d.cartella() + QStringLiteral("01/dogana.mdb"));
    EXPECT_EQ(shared::avvio.CartellaAbbPrt, d.cartella());
    ChiudiAmbiente();
}

TEST(Avvio, RelativeFoldersCountFromTheSettingsFile)
{
    Ditta d;
    // The settings file in a folder of its own beside the data: "../dati" names the data.
    const QString conf = QDir::cleanPath(d.cartella() + QStringLiteral("../conf")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(conf));
    const QString ini = conf + QStringLiteral("SarvelEx.ini");
    ASSERT_TRUE(QFile::copy(d.cartella() + QStringLiteral("SarvelEx.ini"), ini));
    shared::ScriviIni(ini, "PATH", "DIRINI", "../dati");
    shared::ScriviIni(ini, "PATH", "COMPLETO", "../dati/");
    shared::ScriviIni(ini, "PATH", "ABBPRT", "stampanti");
    SoloPercorsoIni(d);
    // Replaces the path just set by SoloPercorsoIni: the copy in "conf" is the one to read, and
    // its relative folders must count from there.
    shared::avvio.PercorsoIni = ini;
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r.shown().empty());
    // The relative part is appended to the settings folder as written, so the ".." stays in the
    // paths kept in shared::avvio.
    EXPECT_EQ(shared::avvio.CartellaDati, conf + QStringLiteral("../dati/"));
    EXPECT_EQ(shared::avvio.PercorsoDogana, conf + QStringLiteral("../dati/01/dogana.mdb"));
    EXPECT_EQ(shared::avvio.PercorsoTabdog, conf + QStringLiteral("../dati/tabdog.mdb"));
    EXPECT_EQ(shared::avvio.CartellaAbbPrt, conf + QStringLiteral("stampanti/"));
    ASSERT_TRUE(shared::avvio.DbCompleto);
    // canonicalFilePath resolves the ".." and any links, so the two paths can be compared as the
    // same file.
    EXPECT_EQ(QFileInfo(shared::avvio.DbCompleto->path()).canonicalFilePath(),
              QFileInfo(d.percorsoCompleto()).canonicalFilePath());
    ChiudiAmbiente();
}

// A settings file that is not a regular file, or is too large, is never read: a FIFO would hang
// the start-up for ever, a link to /dev/zero would read until memory runs out.
TEST(Avvio, SettingsFileThatCannotBeOneEndsTheProgramWithItsReason)
{
    // Each case makes its own file through `crea` and gives the reason expected. An ASSERT inside
    // one of these functions leaves that function only, not the test.
    const struct {
        const char* nome;
        std::function<void(const QString&)> crea;
        const char* motivo;
    } casi[] = {
        {"fifo", [](const QString& f) { ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0666), 0); },
         "non è un file regolare (è una cartella, una FIFO o un dispositivo)."},
        {"link to /dev/zero", [](const QString& f) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), f)); },
         "non è un file regolare (è una cartella, una FIFO o un dispositivo)."},
        {"too large",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[BASE]\nDITTA=01\n");
             // The beginning is a valid settings text and the rest is filled up to 3 MB, so the
             // size is the reason for the refusal and not the content.
             ASSERT_TRUE(file.resize(3 * 1024 * 1024));
         },
         "supera la dimensione massima di 1024 KB."},
        {"saved in UTF-16",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             const QString testo = QStringLiteral("[BASE]\r\nDITTA=01\r\n");
             // The two bytes are the little-endian byte order mark of UTF-16. The text after it is
             // written as 16-bit units, so each plain letter brings a null byte with it.
             file.write("\xff\xfe");
             file.write(reinterpret_cast<const char*>(testo.utf16()), testo.size() * 2);
         },
         "non è un file di testo (contiene caratteri nulli: forse è salvato in UTF-16)."},
        {"junk after a NUL in the company code",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // The length is given because the text holds a NUL: without it QByteArray would stop
             // at "01" and the junk would not reach the file.
             file.write(QByteArray("[BASE]\nDITTA=01\0junk\n", 22));
         },
         "non è un file di testo (contiene caratteri nulli: forse è salvato in UTF-16)."},
    };
    for (const auto& c : casi) {
        // A new folder for each case, since the files share one name and mkfifo fails on a name
        // already taken.
        testsupport::TempDir dir;
        const QString ini = dir.file(QStringLiteral("SarvelEx.ini"));
        c.crea(ini);
        shared::AzzeraStatoProgramma();
        shared::avvio.PercorsoIni = ini;
        forms::ScriptedResponder r;
        EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine) << c.nome;
        ASSERT_EQ(r.shown().size(), 1u) << c.nome;
        EXPECT_EQ(r.last().text, QStringLiteral("Il file di definizione Ambiente non si può leggere:\n") + ini +
                                     QLatin1Char('\n') + QString::fromUtf8(c.motivo));
        EXPECT_EQ(r.last().buttons, forms::vbOKOnly);
        // The refusal comes before any database is opened.
        EXPECT_FALSE(shared::avvio.DbDogana);
    }
}

TEST(Avvio, DirectionLongerThanItsColumnsEndsTheProgram)
{
    Ditta d;
    SoloPercorsoIni(d);
    // "ESPORTAZIONE" has 12 characters once trimmed, two over the limit. It is set after
    // SoloPercorsoIni, which resets the state it is kept in.
    shared::avvio.TipoImEx = DirezioneDaRigaComando(QStringLiteral(" esportazione "));
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("DIREZIONE DOGANALE NON VALIDA: ESPORTAZIONE\n"
                                            "AL MASSIMO 10 CARATTERI SULLA RIGA DI COMANDO"));
    // Only OK is offered: unlike a missing file, a wrong command line cannot be put right while
    // the box waits.
    EXPECT_EQ(r.last().title, QStringLiteral("HALVIT - ERRORE"));
    EXPECT_EQ(r.last().buttons, forms::vbCritical | forms::vbOKOnly);
    EXPECT_FALSE(shared::avvio.DbDogana);

    // Ten characters fit.
    SoloPercorsoIni(d);
    // Exactly 10 characters, the longest direction accepted, although it is neither "E" nor "I".
    shared::avvio.TipoImEx = DirezioneDaRigaComando(QStringLiteral("importazio"));
    forms::ScriptedResponder r2;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r2.shown().empty());
    ChiudiAmbiente();
}

// The company code names a sub-folder of the data folder: one that would lead elsewhere is refused
// before any database is opened, as the creation of a company refuses it.
TEST(Avvio, CompanyCodeLeadingOutOfItsFolderEndsTheProgram)
{
    Ditta d;
    // "01/../01" leads back to the right folder and is still refused: the code is judged by its
    // text and not by where it ends up. The last two cases hold a control character.
    for (const char* ditta : {"01/../01", "/01", "..", ".", "01\x01junk", "01\tx"}) {
        SoloPercorsoIni(d);
        shared::ScriviIni(shared::avvio.PercorsoIni, "BASE", "DITTA", ditta);
        forms::ScriptedResponder r;
        r.push(forms::vbCancel);
        EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine) << ditta;
        ASSERT_EQ(r.shown().size(), 1u) << ditta;
        EXPECT_EQ(r.last().text, QStringLiteral("CODICE DITTA NON VALIDO: ") + ditta);
        EXPECT_EQ(r.last().title, QStringLiteral("HALVIT - ERRORE"));
        EXPECT_EQ(r.last().buttons, forms::vbCritical | forms::vbOKOnly);
        EXPECT_FALSE(shared::avvio.DbDogana) << ditta;
        ChiudiAmbiente();
    }
    // The same company starts once its code is valid again, so the refusals before it have left
    // nothing in the way.
    SoloPercorsoIni(d);
    shared::ScriviIni(shared::avvio.PercorsoIni, "BASE", "DITTA", "01");
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r.shown().empty());
    ChiudiAmbiente();
}

// A company file that is there but cannot be opened says why after its path; a damaged one
// leaves nothing made beside it.
TEST(Avvio, CompanyFileBusyOrDamagedNamesTheReason)
{
    {
        Ditta d;
        SoloPercorsoIni(d);
        const QString dogana = d.cartella() + QStringLiteral("01/dogana.mdb");
        // Another program in the middle of its commit: the engine's lock bytes of the file (from
        // 1 GiB on) held for writing, so no reader gets in.
        const int altro = ::open(QFile::encodeName(dogana).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(altro, 0);
        // The braces set the whole structure to zero; locks of an open file description require
        // l_pid to be 0.
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 0x40000000;
        fl.l_len = 512;
        // F_OFD_SETLK ties the lock to this descriptor and not to the process. An ordinary F_SETLK
        // lock would not stand in the way of the start-up, which runs in the same process.
        ASSERT_EQ(::fcntl(altro, F_OFD_SETLK, &fl), 0);
        // Cuts the wait for the lock to a tenth of a second. It has to follow SoloPercorsoIni,
        // which resets the default workspace.
        dao::defaultWorkspace().setBusyTimeout(100);
        forms::ScriptedResponder r;
        r.push(forms::vbCancel);
        EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
        ::close(altro);
        ASSERT_EQ(r.shown().size(), 1u);
        // The box has the same heading as for a missing file, with the engine's reason added on a
        // line of its own.
        EXPECT_EQ(r.last().text, QStringLiteral("SOCIETA' INESISTENTE\n") + dogana + QLatin1Char('\n') +
                                     dao::Error(dao::errCurrentlyLocked).description());
    }
    Ditta d;
    SoloPercorsoIni(d);
    const QString cartella = d.cartella() + QStringLiteral("01/");
    const QString dogana = cartella + QStringLiteral("dogana.mdb");
    // Taken away first, so that the check at the end shows the failed opening has not made it
    // again.
    QDir(cartella + QStringLiteral(".sarvelex-transazioni")).removeRecursively();
    QFile f(dogana);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Half of the file is left: it still begins as a database but its end is missing, and it is
    // reported as damaged instead of as a missing company.
    ASSERT_TRUE(f.resize(f.size() / 2));
    f.close();
    forms::ScriptedResponder r;
    r.push(forms::vbCancel);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("DATABASE DANNEGGIATO\n") + dogana +
                                 QStringLiteral("\nIl file di database '") + dogana +
                                 QStringLiteral("' è incompleto o danneggiato: ripristinarne una copia di sicurezza."));
    EXPECT_FALSE(QFileInfo::exists(cartella + QStringLiteral(".sarvelex-transazioni")));
}

// The company's models file given a second name (a copy of the folders made of hard links, as
// `cp -al` makes): the start-up says the file cannot be written, names it and how to give it one
// name, and ends on Cancel; nothing is written there.
TEST(Avvio, CompanyFileOfTwoNamesIsRefusedSayingHowToGiveItOne)
{
    Ditta d;
    SoloPercorsoIni(d);
    const QString dogana = d.cartella() + QStringLiteral("01/dogana.mdb");
    ASSERT_TRUE(QDir(d.cartella()).mkdir(QStringLiteral("02")));
    // A hard link: both names lead to the same file, whose link count becomes 2. Writing through
    // one name would change what the other company sees.
    ASSERT_EQ(::link(QFile::encodeName(dogana).constData(),
                     QFile::encodeName(d.cartella() + QStringLiteral("02/dogana.mdb")).constData()),
              0);
    QFile prima(dogana);
    ASSERT_TRUE(prima.open(QIODevice::ReadOnly));
    // The content is kept so that it can be compared byte for byte after the refused start.
    const QByteArray contenuto = prima.readAll();
    prima.close();
    forms::ScriptedResponder r;
    // Cancel ends the attempts; nothing here takes the second name away, so a Retry would meet the
    // same file.
    r.push(forms::vbCancel);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
    ASSERT_EQ(r.shown().size(), 1u);
    // The company is there: the box says what keeps its file from being written.
    EXPECT_TRUE(r.last().text.startsWith(QStringLiteral("DATABASE NON SCRIVIBILE\n") + dogana +
                                         QStringLiteral("\nImpossibile scrivere nel file di database '") + dogana +
                                         QStringLiteral("': il file ha più di un nome")))
        << r.last().text.toStdString();
    EXPECT_TRUE(r.last().text.contains(QStringLiteral("dare alla copia il nome 'dogana.mdb'")))
        << r.last().text.toStdString();
    EXPECT_FALSE(shared::avvio.DbDogana);
    QFile dopo(dogana);
    ASSERT_TRUE(dopo.open(QIODevice::ReadOnly));
    EXPECT_EQ(dopo.readAll(), contenuto);
}

TEST(Avvio, ModelsDatabaseThatIsNoDatabaseAsksRetryUntilRestored)
{
    // The length 20 is given because the text begins with a NUL: four bytes, the 15 of "Standard
    // Jet DB" and a closing NUL. The zeros after it make the file longer than its heading alone.
    const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0');
    const struct {
        const char* nome;
        QByteArray contenuto; // empty: the file is missing
        const char* motivo;   // the engine's reason after the path, %1 the path
    } casi[] = {{"missing", {}, ""},
                {"not a database", QByteArray("testo qualsiasi\n"), "\nFormato di database '%1' non riconosciuto."},
                {"Jet file", jet,
                 "\nFile di database Jet/Access non supportato: convertire '%1' nel formato di database del "
                 "programma."}};
    for (const auto& c : casi) {
        Ditta d;
        SoloPercorsoIni(d);
        const QString dogana = d.cartella() + QStringLiteral("01/dogana.mdb");
        // The good file is put aside under another name, so that the handler below can bring it
        // back.
        ASSERT_TRUE(QFile::rename(dogana, dogana + QStringLiteral(".via")));
        if (!c.contenuto.isEmpty()) {
            QFile f(dogana);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contenuto);
        }
        forms::ScriptedResponder r;
        int volte = 0;
        r.onShow = [&](const forms::ShownBox&) {
            // The first Retry finds it still broken; the file comes back before the second.
            if (++volte == 2) {
                // QFile::rename does not overwrite, so the broken file has to go before the good
                // one can take its name.
                QFile::remove(dogana);
                QFile::rename(dogana + QStringLiteral(".via"), dogana);
            }
        };
        // Two answers are queued for two boxes: the first Retry fails again, the second succeeds.
        r.push(forms::vbRetry);
        r.push(forms::vbRetry);
        EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto) << c.nome;
        ASSERT_EQ(r.shown().size(), 2u) << c.nome;
        // The reason names the path a second time, so "%1" is replaced by it; both boxes are
        // expected to carry the same text.
        EXPECT_EQ(r.last().text, QStringLiteral("SOCIETA' INESISTENTE\n") + dogana +
                                     QString::fromUtf8(c.motivo).replace(QStringLiteral("%1"), dogana));
        EXPECT_EQ(r.last().title, QStringLiteral("HALVIT - ERRORE"));
        EXPECT_TRUE(shared::tabelleComuni.TabModelliAperta);
        ChiudiAmbiente();
    }
}

TEST(Avvio, SettingsFileOnlyInTheConfigurationFolder)
{
    Ditta d;
    testsupport::TempDir programma;
    testsupport::TempDir config;
    ASSERT_TRUE(
        QFile::copy(d.cartella() + QStringLiteral("SarvelEx.ini"), config.file(QStringLiteral("SarvelEx.ini"))));
    const testsupport::VariabileTenuta xdg("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    SoloPercorsoIni(d);
    // The program's folder is empty, so the search goes on to the configuration folder, where the
    // copy lies.
    shared::avvio.PercorsoIni = TrovaPercorsoIni(programma.path());
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    // The path found stays in the state after the start, so later reads and writes of the settings
    // go to the same file.
    EXPECT_EQ(shared::avvio.PercorsoIni, config.path() + QStringLiteral("/SarvelEx.ini"));
    EXPECT_EQ(shared::avvio.DittaCorrente, QStringLiteral("01"));
    EXPECT_TRUE(r.shown().empty());
    ChiudiAmbiente();
}

TEST(Avvio, CatalogueTableCancelledLeavesTheWindowWithoutAList)
{
    Ditta d;
    // Done while the databases opened by Ditta are still in shared::avvio; SoloPercorsoIni on the
    // next line lets go of them.
    shared::avvio.DbDogana->execute(QStringLiteral("ALTER TABLE TabellaModelli RENAME TO Altro"));
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    r.push(forms::vbCancel);
    Startup s;
    // Load succeeds even though the table is missing: this outcome opens the window without a
    // catalogue instead of ending the program.
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.esito(), EsitoAvvio::SenzaCatalogo);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"));
    EXPECT_EQ(s.Lista.ListCount(), 0);
    // With no table to work on, the code box is disabled and the first button hidden.
    EXPECT_FALSE(s.CodTab.Enabled());
    EXPECT_FALSE(s.cmd_r[0].Visible());
    // The waiting pointer must not remain after a start that broke off.
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    s.Unload();
}

namespace {

// Keeps the objects shown and the keys that reached a widget.
class Osservatore : public QObject {
public:
    QStringList mostrati;
    // Run once, at the first named widget shown while the filter is installed.
    std::function<void()> allaMostra;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && !o->objectName().isEmpty()) {
            mostrati << o->objectName();
            // exchange empties the callback before calling it, so a Show event raised from inside
            // it cannot start it again.
            if (allaMostra)
                std::exchange(allaMostra, {})();
        }
        // The base class lets the event through, so the filter watches without changing what the
        // widgets receive.
        return QObject::eventFilter(o, e);
    }
};

class CasellaTasti : public QLineEdit {
public:
    // Counts the key presses that really arrive at the box, whatever text they leave in it.
    int tasti = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        ++tasti;
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

TEST(Avvio, AnOlderCompanyFileGetsItsSearchIndexesWithTheirWindowShownAndNoKeyTaken)
{
    Ditta d;
    // Takes the search indexes out of the company file, as in a file made before they existed, and
    // keeps their names for the check further down.
    const QStringList tolti = testsupport::TogliIndiciRicerca(*shared::avvio.DbDogana);
    // Guards the test itself: with few or no indexes removed, the start-up would have nothing to
    // make and the checks would prove little.
    ASSERT_GE(tolti.size(), 10);
    SoloPercorsoIni(d);

    CasellaTasti casella;
    // Shown and given the focus before the filter is installed, so the box does not appear among
    // the widgets recorded.
    casella.show();
    casella.setFocus();
    Osservatore osservatore;
    // A key typed while the indexes are made.
    osservatore.allaMostra = [&] {
        // The event is posted and not sent, so it waits in the queue as a real key would while the
        // indexes are made. Qt takes ownership of it and deletes it.
        QCoreApplication::postEvent(&casella, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    };
    qApp->installEventFilter(&osservatore);
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    qApp->removeEventFilter(&osservatore);
    // Delivers whatever is still queued, so a key that was only held back, and not dropped, would
    // be counted here.
    QCoreApplication::processEvents();

    EXPECT_TRUE(r.shown().empty());
    EXPECT_TRUE(osservatore.mostrati.contains(QStringLiteral("AggiornamentoIndici")));
    EXPECT_EQ(casella.tasti, 0) << "a key typed meanwhile goes nowhere";
    // The window may still exist after the start, but it must not remain visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->objectName() == QStringLiteral("AggiornamentoIndici"));
    QStringList presenti;
    // The database is attached under an alias, so its own list of indexes has to be asked for by
    // that name.
    shared::avvio.DbDogana->readRows(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'index'")
                                         .arg(shared::avvio.DbDogana->alias()),
                                     {}, [&](const dao::TextRow& row) {
                                         presenti << row.text(0);
                                         return true;
                                     });
    for (const QString& n : tolti)
        EXPECT_TRUE(presenti.contains(n)) << n.toStdString();

    // Opened again: nothing to make, no window.
    ChiudiAmbiente();
    SoloPercorsoIni(d);
    // Forgets the windows of the first start, so the check below concerns the second one alone.
    osservatore.mostrati.clear();
    qApp->installEventFilter(&osservatore);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    qApp->removeEventFilter(&osservatore);
    EXPECT_FALSE(osservatore.mostrati.contains(QStringLiteral("AggiornamentoIndici")));
    ChiudiAmbiente();
}

// The start clears what ended runs left: a model created for a header window by a run that is
// dead, and what prints cut off left in every documents folder (each user's, where the setting
// holds "%") and in the PDF folder; a user's own "~" file and a print's wait mark stay.
TEST(Avvio, StartClearsWhatEndedRunsLeft)
{
    Ditta d;
    SoloPercorsoIni(d);
    const QString ini = shared::avvio.PercorsoIni;
    // The "%" stands for the user's part of the name, so both EDI_ folders listed below belong to
    // this setting and must be cleared.
    shared::ScriviIni(ini, "PATH", "DOCUMENTI", d.cartella() + "uscita/EDI_%");
    shared::ScriviIni(ini, "PATH", "PDF", "pdf");
    const QStringList cartelle{d.cartella() + "uscita/EDI_MARIO/", d.cartella() + "uscita/EDI_/",
                               d.cartella() + "pdf/"};
    // These names must be gone after the start; those in `suoi` must survive it.
    const QStringList lasciati{".EXB0001000001.WTQeAR.parte", "EXB0001000002~", ".EXB0001000002~.presa",
                               ".EXB0001000003.pdf.k2Lm9Z.parte"};
    const QStringList suoi{"EXB0001000004~", ".EXB0001000005.attesa"};
    for (const QString& c : cartelle) {
        ASSERT_TRUE(QDir().mkpath(c));
        for (const QString& n : lasciati + suoi) {
            QFile f(c + n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (n.endsWith("WTQeAR.parte") || n.endsWith("attesa"))
                f.write("999999999");
            f.close();
            // The access time is left alone and the modification time is set one hour back, so the
            // files do not look like the work of a run still going on.
            const struct timespec volte[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(c + n).constData(), volte, 0), 0);
        }
        // The claim's mark names the empty file its program made, and that program has ended.
        ASSERT_TRUE(testsupport::ScriviSegnoLasciato(c + ".EXB0001000002~.presa", c + "EXB0001000002~"));
        // Comes after the files are made, because creating a file in a folder renews the folder's
        // own time.
        ASSERT_TRUE(testsupport::InvecchiaCartella(c, 3600));
    }
    // Runs a real process to its end, to get the number of one that is no longer alive.
    QProcess finito;
    finito.start(QStringLiteral("true"));
    ASSERT_TRUE(finito.waitForStarted());
    // Read while the process is known to have started: once it has finished, QProcess gives 0.
    const qint64 morto = finito.processId();
    ASSERT_TRUE(finito.waitForFinished());
    {
        // A separate workspace writes the remains of the dead run, and the block closes it before
        // the start-up opens the file.
        dao::Workspace altro;
        auto db = altro.openDatabase(d.cartella() + QStringLiteral("01/dogana.mdb"));
        db->execute("CREATE TABLE \"" + db->alias() +
                    "\".ModelliInCreazione (BolKey LONG PRIMARY KEY, Computer TEXT(255), Processo TEXT(20), "
                    "Avvio TEXT(20))");
        // A model of a dead run: its header and footer rows and its mark.
        db->execute("INSERT INTO Modellobase (BolKey, BolImEx) VALUES (7, 'E')");
        db->execute("INSERT INTO ModelloPiede (BolBaseRif) VALUES (7)");
        // The mark carries this computer's name and the number of the ended process, so it names a
        // run of this machine that is over.
        db->execute("INSERT INTO ModelliInCreazione VALUES (7, ?, ?, '0')",
                    {dao::Workspace::hostName(), QString::number(morto)});
    }
    forms::ScriptedResponder r;
    ASSERT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_TRUE(r.shown().empty());
    // The header, the footer and the mark must go together; one of them left behind would be an
    // incomplete model or a mark without one.
    for (const char* sql :
         {"SELECT count(*) FROM Modellobase WHERE BolKey = 7", "SELECT count(*) FROM ModelloPiede WHERE BolBaseRif = 7",
          "SELECT count(*) FROM ModelliInCreazione"})
        EXPECT_EQ(shared::avvio.DbDogana->openSnapshot(sql)->field(0).toLong(), 0) << sql;
    for (const QString& c : cartelle) {
        // Hidden is needed because several of the names begin with a dot and would otherwise be
        // missing from the list.
        QStringList rimasti = QDir(c).entryList(QDir::Files | QDir::Hidden);
        rimasti.sort();
        QStringList attesi = suoi;
        // Both lists are sorted the same way, so the comparison does not depend on the order in
        // which the folder gives its files.
        attesi.sort();
        EXPECT_EQ(rimasti, attesi) << c.toStdString();
    }
    ChiudiAmbiente();
}
