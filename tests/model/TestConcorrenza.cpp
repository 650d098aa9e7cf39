// Two programs creating models at the same time never receive the same key.
#include "Aiuto.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <set>

using namespace aiuto;

namespace {

// Carries the database path from the parent test to its children. In an ordinary run it is not
// set, and the child test skips itself.
const char* const kFiglio = "SARVEL_MODELLO_FIGLIO";
// Used on both sides: the child loops this many times and the parent expects this many lines from
// each child, so 3 * 25 = 75 rows in each table.
const int kModelliPerProgramma = 25;

// Run by the child programs only: creates models in the database named by the environment.
TEST(ConcorrenzaFiglio, CreaModelli)
{
    const QString percorso = qEnvironmentVariable(kFiglio);
    if (percorso.isEmpty())
        GTEST_SKIP() << "run by ConcorrenzaModelli";
    forms::ScriptedResponder risposte;
    // A plain TEST has no fixture, so the child opens its own connection to the parent's file and
    // has to reset the program state itself at the end.
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    model::ApriTabTestata();
    model::ApriTabPiede();
    ASSERT_TRUE(model::tabelleModello.TabTestataAperta && model::tabelleModello.TabPiedeAperta);
    for (int i = 0; i < kModelliPerProgramma; ++i) {
        model::modello.ChiaveModello = 0;
        const int esito = model::CreaModello();
        // The parent splits this line at blanks and needs three parts, so this format and the
        // parsing in ChiaviDistinteTraProgrammi have to change together.
        std::printf("CHIAVE %d %d\n", model::modello.ChiaveModello, esito);
    }
    std::fflush(stdout);
    EXPECT_TRUE(risposte.shown().empty());
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
}

class ConcorrenzaModelli : public DittaModello {};

TEST_F(ConcorrenzaModelli, ChiaviDistinteTraProgrammi)
{
    const QString percorso = shared::avvio.DbDogana->path();
    const int programmi = 3;
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < programmi; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kFiglio), percorso);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        // Restarts this same test program, filtered to the child test. All children are started
        // before the first wait, so that their work can overlap.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ConcorrenzaFiglio.CreaModelli")});
        figli.push_back(std::move(p));
    }
    // A multiset keeps repeated keys: 4, 5, 5 has size 3 here but size 2 as a set, and the size
    // comparison below fails on that difference.
    std::multiset<int> chiavi;
    for (auto& p : figli) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QString uscita = QString::fromUtf8(p->readAllStandardOutput());
        int lette = 0;
        for (const QString& riga : uscita.split(QLatin1Char('\n'))) {
            // The same output also carries googletest's own progress lines, which are passed over
            // here.
            if (!riga.startsWith(QStringLiteral("CHIAVE ")))
                continue;
            const QStringList parti = riga.split(QLatin1Char(' '));
            ASSERT_EQ(parti.size(), 3);
            EXPECT_EQ(parti[2].toInt(), 0) << riga.toStdString();
            chiavi.insert(parti[1].toInt());
            ++lette;
        }
        EXPECT_EQ(lette, kModelliPerProgramma) << uscita.toStdString();
    }
    EXPECT_EQ(std::set<int>(chiavi.begin(), chiavi.end()).size(), chiavi.size());
    EXPECT_EQ(Righe(QStringLiteral("Modellobase")), programmi * kModelliPerProgramma);
    EXPECT_EQ(Righe(QStringLiteral("ModelloPiede")), programmi * kModelliPerProgramma);
}

} // namespace
