#include "catalogue/Avvio.h"
#include "catalogue/Startup.h"
#include "platform/forms/msgbox.h"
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
    EXPECT_EQ(r.last().text, QStringLiteral("TABELLE DOGANALI INESISTENTI\n") + d.cartella() + QStringLiteral("tabdog.mdb"));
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
