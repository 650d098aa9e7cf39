// The declaration held by another program is not printed; a print writes only the register
// number and date into the header row.
#include "AiutoBolla.h"

#include "support/figli.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <iostream>
#include <string>

using namespace aiutobolla;
using namespace printing;

namespace {

const char* const kFiglio = "SARVEL_STAMPA_FIGLIO";

// The helper holds the header row of a declaration (models database | key) in edit until it reads
// a line.
SARVEL_FIGLIO(TieneTestata)
{
    const QStringList parti = qEnvironmentVariable(kFiglio).split('|');
    if (parti.size() != 2) {
        std::fprintf(stderr, "%s: expected two fields\n", kFiglio);
        return 2;
    }
    try {
        auto db = dao::defaultWorkspace().openDatabase(parti[0]);
        auto rs = db->openTable(QStringLiteral("Modellobase"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), parti[1].toInt());
        if (rs->noMatch())
            return 3;
        rs->edit();
        std::printf("PRONTO\n");
        std::fflush(stdout);
        std::string riga;
        std::getline(std::cin, riga);
        rs->cancelUpdate();
    } catch (const dao::Error& e) {
        std::fprintf(stderr, "%s\n", e.description().toUtf8().constData());
        return 1;
    }
    dao::resetDefaultWorkspace();
    return 0;
}

class InUso : public ConBolla {
protected:
    // Every column of the header row, as text.
    QStringList RigaTestata()
    {
        auto rs = Db().openSnapshot(QStringLiteral("SELECT * FROM Modellobase WHERE BolKey = ?"), {chiave});
        QStringList r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r << rs->field(i).name() + '=' + rs->field(i).text();
        return r;
    }
};

TEST_F(InUso, HeldByAnotherProgramNothingPrinted)
{
    Testata({{"BolDFS", "S"}, {"BolNumeroPS", 0}});
    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFiglio, Db().path() + '|' + QString::number(chiave));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    figlio.setProcessEnvironment(env);
    figlio.start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio("TieneTestata"));
    ASSERT_TRUE(figlio.waitForStarted(20000));
    QByteArray uscita;
    while (!uscita.contains("PRONTO")) {
        ASSERT_TRUE(figlio.waitForReadyRead(60000)) << figlio.readAllStandardError().toStdString();
        uscita += figlio.readAllStandardOutput();
    }

    const QStringList prima = RigaTestata();
    shared::stampa.FileStampa.clear();
    StampaBase(QStringLiteral("I"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QString atteso = QStringLiteral("ATTENZIONE LA BOLLA  %1  E' IN USO DALL'UTENTE  %2  SUL PC  %3")
                               .arg(chiave)
                               .arg(dao::Workspace::userName(), dao::Workspace::hostName());
    EXPECT_EQ(risposte.last().text, atteso);
    EXPECT_TRUE(shared::stampa.FileStampa.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(NomeFileStampa(QStringLiteral("EXB"))));
    EXPECT_EQ(RigaTestata(), prima);

    figlio.write("\n");
    figlio.closeWriteChannel();
    ASSERT_TRUE(figlio.waitForFinished(60000));
    EXPECT_EQ(figlio.exitCode(), 0) << figlio.readAllStandardError().toStdString();
}

TEST_F(InUso, PrintWritesOnlyTheRegisterNumberAndDate)
{
    Testata({{"BolDFS", "S"}, {"BolNumeroPS", 14}, {"BolDataPS", QDate(1899, 12, 30)}, {"BolCumulativa", "N"}});
    Articolo(1, {{"Bol35Lordo", 5}});
    const QStringList prima = RigaTestata();
    StampaBase(QStringLiteral("I"));
    EXPECT_TRUE(risposte.shown().empty());
    const QStringList dopo = RigaTestata();
    ASSERT_EQ(dopo.size(), prima.size());
    QStringList cambiate;
    for (int i = 0; i < dopo.size(); ++i)
        if (dopo[i] != prima[i])
            cambiate << dopo[i].section('=', 0, 0);
    EXPECT_EQ(cambiate, QStringList{QStringLiteral("BolDataPS")});
    EXPECT_EQ(
        Db().openSnapshot("SELECT BolDataPS FROM Modellobase WHERE BolKey = ?", {chiave})->field(0).value().toDate(),
        QDate(2012, 3, 5));
    // A reprint changes nothing.
    StampaBase(QStringLiteral("I"));
    EXPECT_EQ(RigaTestata(), dopo);
}

} // namespace
