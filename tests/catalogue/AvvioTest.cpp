#include "catalogue/Avvio.h"
#include "catalogue/Startup.h"
#include "platform/forms/msgbox.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "support/Ditta.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace catalogue;
using testsupport::Ditta;

namespace {

// Starts from a company folder as the program does: only the settings file path is known.
void SoloPercorsoIni(const Ditta& d)
{
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    shared::avvio.PercorsoIni = d.cartella() + QStringLiteral("SarvelEx.ini");
}

} // namespace

TEST(Avvio, DirectionFromCommandLine)
{
    const struct {
        const char* riga;
        const char* direzione;
    } casi[] = {{"", "E"}, {"   ", "E"}, {"I", "I"}, {" I ", " I "}, {"E", "E"}};
    for (const auto& c : casi)
        EXPECT_EQ(DirezioneDaRigaComando(QString::fromLatin1(c.riga)), QString::fromLatin1(c.direzione)) << c.riga;
}

TEST(Avvio, CaptionWithCompanyAndVersion)
{
    const QString t = TitoloPrincipale(QStringLiteral("01"), Versione{12, 3, 30});
    EXPECT_EQ(t, QStringLiteral("(01)     GESTIONE MODELLI DI BOLLA") + QString(55, QLatin1Char(' ')) +
                     QStringLiteral("Versione  12.03.30"));
}

TEST(Avvio, SettingsFileBesideTheProgramComesFirst)
{
    testsupport::TempDir programma;
    testsupport::TempDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    EXPECT_EQ(TrovaPercorsoIni(programma.path()), config.path() + QStringLiteral("/SarvelEx.ini"));
    QFile f(programma.file(QStringLiteral("SarvelEx.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(TrovaPercorsoIni(programma.path()), programma.path() + QStringLiteral("/SarvelEx.ini"));
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Avvio, MissingSettingsFileEndsTheProgram)
{
    forms::ScriptedResponder r;
    shared::AzzeraStatoProgramma();
    shared::avvio.PercorsoIni = QStringLiteral("/nonexistent/SarvelEx.ini");
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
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
    EXPECT_EQ(shared::avvio.PercorsoDogana, d.cartella() + QStringLiteral("01/dogana.mdb"));
    ASSERT_TRUE(shared::avvio.DbDogana && shared::avvio.DbCompleto && shared::avvio.DbTabdog);
    EXPECT_TRUE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_EQ(shared::avvio.ColoreEvidenzia, 12632319u);
    ChiudiAmbiente();
    EXPECT_FALSE(shared::tabelleComuni.TabModelliAperta);
}

TEST(Avvio, MissingClientsDatabaseAsksRetryThenGoesOn)
{
    Ditta d;
    SoloPercorsoIni(d);
    const QString completo = d.percorsoCompleto();
    ASSERT_TRUE(QFile::rename(completo, completo + QStringLiteral(".via")));
    forms::ScriptedResponder r;
    r.onShow = [&](const forms::ShownBox&) { QFile::rename(completo + QStringLiteral(".via"), completo); };
    r.push(forms::vbRetry);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("HALVIT - ERRORE"));
    EXPECT_EQ(r.last().text, QStringLiteral("SOCIETA' INESISTENTE\n") + completo);
    EXPECT_EQ(r.last().buttons, forms::vbCritical | forms::vbRetryCancel);
    ChiudiAmbiente();
}

TEST(Avvio, MissingCodeTablesAndCancelEndsTheProgram)
{
    Ditta d;
    SoloPercorsoIni(d);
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
    ASSERT_TRUE(s.Load());
    s.Show();
    EXPECT_TRUE(s.Caption().startsWith(QStringLiteral("(01)     GESTIONE MODELLI DI BOLLA")));
    forms::test::pressKey(113);
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.Loaded());
    EXPECT_FALSE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_TRUE(r.shown().empty());
}

TEST(Avvio, SettingsOfTheStartUpWithTheirDefaults)
{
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
    for (const char* separatore : {",", "."})
        for (const auto& c : casi) {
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
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST(Avvio, DataFoldersFromTheSettings)
{
    Ditta d;
    const QString ini = d.cartella() + QStringLiteral("SarvelEx.ini");
    const QString altrove = d.cartella() + QStringLiteral("stampanti");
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
    // A data folder without its final "/" is used as written: the models database is not found.
    const QString senzaBarra = d.cartella().chopped(1);
    shared::ScriviIni(ini, "PATH", "DIRINI", senzaBarra);
    shared::ScriviIni(ini, "PATH", "ABBPRT", QString());
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    r.push(forms::vbCancel);
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Fine);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("SOCIETA' INESISTENTE\n") + senzaBarra + QStringLiteral("01/dogana.mdb"));
    EXPECT_EQ(shared::avvio.CartellaAbbPrt, senzaBarra + QLatin1Char('/'));
}

TEST(Avvio, ModelsDatabaseThatIsNoDatabaseAsksRetryUntilRestored)
{
    const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\0');
    const struct {
        const char* nome;
        QByteArray contenuto; // empty: the file is missing
    } casi[] = {{"missing", {}}, {"not a database", QByteArray("testo qualsiasi\n")}, {"Jet file", jet}};
    for (const auto& c : casi) {
        Ditta d;
        SoloPercorsoIni(d);
        const QString dogana = d.cartella() + QStringLiteral("01/dogana.mdb");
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
                QFile::remove(dogana);
                QFile::rename(dogana + QStringLiteral(".via"), dogana);
            }
        };
        r.push(forms::vbRetry);
        r.push(forms::vbRetry);
        EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto) << c.nome;
        ASSERT_EQ(r.shown().size(), 2u) << c.nome;
        EXPECT_EQ(r.last().text, QStringLiteral("SOCIETA' INESISTENTE\n") + dogana);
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
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    SoloPercorsoIni(d);
    shared::avvio.PercorsoIni = TrovaPercorsoIni(programma.path());
    forms::ScriptedResponder r;
    EXPECT_EQ(InizializzaAmbiente(), EsitoAvvio::Pronto);
    EXPECT_EQ(shared::avvio.PercorsoIni, config.path() + QStringLiteral("/SarvelEx.ini"));
    EXPECT_EQ(shared::avvio.DittaCorrente, QStringLiteral("01"));
    EXPECT_TRUE(r.shown().empty());
    ChiudiAmbiente();
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(Avvio, CatalogueTableCancelledLeavesTheWindowWithoutAList)
{
    Ditta d;
    shared::avvio.DbDogana->execute(QStringLiteral("ALTER TABLE TabellaModelli RENAME TO Altro"));
    SoloPercorsoIni(d);
    forms::ScriptedResponder r;
    r.push(forms::vbCancel);
    Startup s;
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.esito(), EsitoAvvio::SenzaCatalogo);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"));
    EXPECT_EQ(s.Lista.ListCount(), 0);
    EXPECT_FALSE(s.CodTab.Enabled());
    EXPECT_FALSE(s.cmd_r[0].Visible());
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    s.Unload();
}
