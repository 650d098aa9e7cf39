// Two programs creating models at the same time never receive the same key.
#include "Aiuto.h"
#include "model/Abbandonati.h"
#include "support/figli.h"

#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <set>

using namespace aiuto;

namespace {

const char* const kFiglio = "SARVEL_MODELLO_FIGLIO";
const int kModelliPerProgramma = 40;

} // namespace

// The child programs: create models in the database named by the environment.
SARVEL_FIGLIO(CreaModelli)
{
    const QString percorso = qEnvironmentVariable(kFiglio);
    forms::ScriptedResponder risposte;
    model::ModelloAperto aperto;
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    if (!aperto.tabelle.TabTestataAperta || !aperto.tabelle.TabPiedeAperta) {
        std::fprintf(stderr, "model tables not open\n");
        return 1;
    }
    for (int i = 0; i < kModelliPerProgramma; ++i) {
        // The header window's road: the key chosen before the transaction, the row looked for,
        // then created; or no key at all.
        aperto.modello.ChiaveModello = i % 2 ? model::NuovaChiaveModello(aperto.tabelle) : 0;
        if (aperto.modello.ChiaveModello) {
            aperto.tabelle.RsTestata->seek(QStringLiteral("="), aperto.modello.ChiaveModello);
            if (!aperto.tabelle.RsTestata->noMatch()) {
                --i; // created meanwhile by another program: the window reads that one
                continue;
            }
        }
        const int esito = shared::MostraErrore(model::CreaModello(aperto.modello, aperto.tabelle));
        std::printf("CHIAVE %d %d\n", aperto.modello.ChiaveModello, esito);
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
    // The outcome of a deleted declaration: no program hands out its key or one below it.
    const int esito = 500;
    Inserisci(QStringLiteral("BollaEsito"), {{QStringLiteral("BolBaseRif"), esito}});
    const int programmi = 3;
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < programmi; ++i) {
        figli.push_back(testsupport::AvviaFiglio("CreaModelli", {{QString::fromLatin1(kFiglio), percorso}}));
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
    ASSERT_FALSE(chiavi.empty());
    EXPECT_GT(*chiavi.begin(), esito);
    EXPECT_EQ(Righe(QStringLiteral("Modellobase")), programmi * kModelliPerProgramma);
    EXPECT_EQ(Righe(QStringLiteral("ModelloPiede")), programmi * kModelliPerProgramma);
}

// Another program writing one file: a model is saved in the other file at once, and a save or a
// creation in the busy file ends, after the wait, with its own report and no open transaction.
class AltroProgramma : public DittaModello {
protected:
    void SetUp() override
    {
        DittaModello::SetUp();
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
        altro = std::make_unique<dao::Workspace>();
        dogana = altro->openDatabase(shared::avvio.DbDogana->path());
        tabdog = altro->openDatabase(shared::avvio.DbTabdog->path());
    }
    void TearDown() override
    {
        dogana.reset();
        tabdog.reset();
        altro.reset();
        DittaModello::TearDown();
    }
    std::unique_ptr<dao::Workspace> altro;
    std::shared_ptr<dao::Database> dogana, tabdog;
};

TEST_F(AltroProgramma, UnaScritturaSuTabdogNonFermaIlSalvataggio)
{
    dao::Transaction suo(*altro);
    tabdog->execute(QStringLiteral("UPDATE NAZIONI SET Descrizione = Descrizione"));
    dao::defaultWorkspace().setBusyTimeout(20000);
    QElapsedTimer tempo;
    tempo.start();
    aperto.modello.Testata.BolCumulativa = QStringLiteral("S");
    EXPECT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);
    EXPECT_LT(tempo.elapsed(), 5000);
    EXPECT_TRUE(risposte.shown().empty());
    suo.commit();
    EXPECT_EQ(Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolCumulativa"), QStringLiteral("BolKey = ?"),
                      {aperto.modello.ChiaveModello})
                  .toString(),
              QStringLiteral("S"));
}

TEST_F(AltroProgramma, FileOccupatoOltreLAttesaDaIlSuoMessaggio)
{
    const struct {
        const char* nome;
        std::function<int()> routine;
    } casi[] = {
        {"salvataggio", [&] { return shared::MostraErrore(model::SalvaModello(aperto.modello, aperto.tabelle)); }},
        {"creazione", [&] { return shared::MostraErrore(model::CreaModello(aperto.modello, aperto.tabelle)); }}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        risposte.clear();
        const qint32 chiave = aperto.modello.ChiaveModello;
        const int righe = Righe(QStringLiteral("Modellobase"));
        {
            dao::Transaction suo(*altro);
            dogana->execute(QStringLiteral("UPDATE Modellobase SET BolCumulativa = 'N'"));
            dao::defaultWorkspace().setBusyTimeout(200);
            EXPECT_EQ(c.routine(), dao::errCurrentlyLocked);
            dao::defaultWorkspace().setBusyTimeout(10000);
            EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
            EXPECT_EQ(aperto.modello.ChiaveModello, chiave);
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_TRUE(risposte.last().text.startsWith(
                QStringLiteral("ERRORE AGGIORNAMENTO\nTESTATA BOLLA\nErrore:  3218 - ")))
                << risposte.last().text.toStdString();
            EXPECT_EQ(risposte.last().title, QStringLiteral("SARVEL: ERRORE UPDATE"));
            suo.rollback();
        }
        EXPECT_EQ(Righe(QStringLiteral("Modellobase")), righe);
        // Free again: the same routine goes through.
        EXPECT_EQ(c.routine(), 0);
    }
}

} // namespace

// A program that creates a model for the header window (pending), creates and saves another, says
// which, and waits: ended there by the test.
SARVEL_FIGLIO(CreaModelloEAspetta)
{
    forms::ScriptedResponder risposte;
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(qEnvironmentVariable(kFiglio));
    model::ModelloAperto aperto;
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    aperto.modello.ChiaveModello = 0;
    if (model::CreaModello(aperto.modello, aperto.tabelle) != 0)
        return 1;
    model::ModelloInSospeso(aperto.modello.ChiaveModello);
    const qint32 sospeso = aperto.modello.ChiaveModello;
    aperto.modello.ChiaveModello = 0;
    if (model::CreaModello(aperto.modello, aperto.tabelle) != 0 || model::SalvaModello(aperto.modello, aperto.tabelle))
        return 1;
    std::printf("SOSPESO %d SALVATO %d\n", sospeso, aperto.modello.ChiaveModello);
    std::fflush(stdout);
    testsupport::ProntoFinoAlRilascio();
    return 0;
}

namespace {

struct Creati {
    int sospeso = 0, salvato = 0;
};

Creati LeggiCreati(const QByteArray& uscita)
{
    Creati c;
    std::sscanf(uscita.constData(), "SOSPESO %d SALVATO %d", &c.sospeso, &c.salvato);
    return c;
}

} // namespace

// At start, a model a run of the program created for the header window and left when it ended
// (killed, or ended without deleting it) goes with every row of it; a model it saved stays, and so
// does one another program still running is creating.
TEST_F(ConcorrenzaModelli, ModelloLasciatoDaUnProgrammaFinitoSparisceAllAvvio)
{
    const QMap<QString, QString> ambiente{{QString::fromLatin1(kFiglio), shared::avvio.DbDogana->path()}};
    const auto avvia = [&](std::unique_ptr<QProcess>& p, Creati& c) {
        p = testsupport::AvviaFiglio("CreaModelloEAspetta", ambiente);
        const QByteArray uscita = testsupport::AttendiPronto(*p, 30000);
        ASSERT_TRUE(uscita.contains("PRONTO")) << p->readAllStandardError().toStdString();
        c = LeggiCreati(uscita);
        ASSERT_NE(c.sospeso, 0);
        ASSERT_NE(c.salvato, 0);
    };
    std::unique_ptr<QProcess> ucciso, vivo;
    Creati delUcciso, delVivo;
    avvia(ucciso, delUcciso);
    avvia(vivo, delVivo);
    ucciso->kill();
    ASSERT_TRUE(ucciso->waitForFinished(20000));

    const auto righe = [this](const char* tabella, const char* campo, int chiave) {
        return Righe(QString::fromLatin1(tabella), QStringLiteral("%1 = %2").arg(QLatin1String(campo)).arg(chiave));
    };
    model::RimuoviModelliAbbandonati();
    EXPECT_EQ(righe("Modellobase", "BolKey", delUcciso.sospeso), 0);
    EXPECT_EQ(righe("ModelloPiede", "BolBaseRif", delUcciso.sospeso), 0);
    EXPECT_EQ(righe("Modellobase", "BolKey", delUcciso.salvato), 1);
    EXPECT_EQ(righe("Modellobase", "BolKey", delVivo.sospeso), 1) << "a model another program is creating";
    EXPECT_EQ(righe("ModelloPiede", "BolBaseRif", delVivo.sospeso), 1);

    // Its program ends without deleting it: gone at the next start.
    vivo->write("\n");
    ASSERT_TRUE(vivo->waitForFinished(20000));
    model::RimuoviModelliAbbandonati();
    EXPECT_EQ(righe("Modellobase", "BolKey", delVivo.sospeso), 0);
    EXPECT_EQ(righe("Modellobase", "BolKey", delVivo.salvato), 1);
    EXPECT_TRUE(risposte.shown().empty());
}

// A model marked by a run of another computer is never deleted for its process number: that
// number means nothing here, whether or not a process of this computer bears it.
TEST_F(ConcorrenzaModelli, ModelloDiUnAltroComputerRestaAllAvvio)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    aperto.modello.ChiaveModello = 0;
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    model::ModelloInSospeso(aperto.modello.ChiaveModello);
    const qint32 chiave = aperto.modello.ChiaveModello;
    // A process number of no running process.
    QProcess finito;
    finito.start(QStringLiteral("true"));
    ASSERT_TRUE(finito.waitForStarted(10000));
    const QString morto = QString::number(finito.processId());
    ASSERT_TRUE(finito.waitForFinished(10000));
    const auto segna = [&](const QString& computer) {
        shared::avvio.DbDogana->execute(
            QStringLiteral("UPDATE ModelliInCreazione SET Computer = ?, Processo = ? WHERE BolKey = ?"),
            {computer, morto, chiave});
    };
    const auto modelli = [&] {
        return Righe(QStringLiteral("Modellobase"), QStringLiteral("BolKey = %1").arg(chiave));
    };
    segna(dao::Workspace::hostName() + QStringLiteral("-ALTRO"));
    model::RimuoviModelliAbbandonati();
    EXPECT_EQ(modelli(), 1) << "a model another computer is creating";
    // The same mark of this computer is a dead run's.
    segna(dao::Workspace::hostName());
    model::RimuoviModelliAbbandonati();
    EXPECT_EQ(modelli(), 0);
    EXPECT_TRUE(risposte.shown().empty());
}
