// Two programs creating models at the same time never receive the same key.
#include "Aiuto.h"
#include "support/figli.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <set>

using namespace aiuto;

namespace {

const char* const kFiglio = "SARVEL_MODELLO_FIGLIO";
const int kModelliPerProgramma = 25;

} // namespace

// The child programs: create models in the database named by the environment.
SARVEL_FIGLIO(CreaModelli)
{
    const QString percorso = qEnvironmentVariable(kFiglio);
    forms::ScriptedResponder risposte;
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    model::ApriTabTestata();
    model::ApriTabPiede();
    if (!model::tabelleModello.TabTestataAperta || !model::tabelleModello.TabPiedeAperta) {
        std::fprintf(stderr, "model tables not open\n");
        return 1;
    }
    for (int i = 0; i < kModelliPerProgramma; ++i) {
        model::modello.ChiaveModello = 0;
        const int esito = model::CreaModello();
        std::printf("CHIAVE %d %d\n", model::modello.ChiaveModello, esito);
    }
    std::fflush(stdout);
    const bool silenzioso = risposte.shown().empty();
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    if (!silenzioso) {
        std::fprintf(stderr, "a message box was shown\n");
        return 1;
    }
    return 0;
}

namespace {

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
        p->start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio("CreaModelli"));
        figli.push_back(std::move(p));
    }
    std::multiset<int> chiavi;
    for (auto& p : figli) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QString uscita = QString::fromUtf8(p->readAllStandardOutput());
        int lette = 0;
        for (const QString& riga : uscita.split(QLatin1Char('\n'))) {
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
