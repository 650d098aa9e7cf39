/*
 * Runs the test executable a second time as a helper process and keeps the two in step over pipes.
 * Helpers register in one map, from which the child picks its function by argument. The child
 * prints its ready word and blocks on standard input; AltroProgramma waits for that word in the
 * parent, and lascia releases the child and collects its exit code.
 */
#include "support/figli.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace testsupport {

namespace {

const char kOpzione[] = "--figlio=";
const char kPronto[] = "PRONTO";
// How long a helper may take to start, to say it is ready, to end once let go.
const int kAvvio = 20000;
const int kAttesa = 60000;

std::map<std::string, Figlio>& Figli()
{
    // Built on first use, because SARVEL_FIGLIO registers from static initialisers of other source
    // files, whose order is not fixed.
    static std::map<std::string, Figlio> figli;
    return figli;
}

} // namespace

bool RegistraFiglio(const char* nome, Figlio figlio)
{
    Figli()[nome] = std::move(figlio);
    return true;
}

Figlio FiglioRichiesto(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOpzione, sizeof kOpzione - 1) != 0)
            continue;
        const auto it = Figli().find(argv[i] + sizeof kOpzione - 1);
        // An unknown name still yields a callable, so main exits with 2 instead of running the
        // tests in the child.
        if (it == Figli().end())
            return [] { return 2; };
        return it->second;
    }
    return {};
}

QStringList ArgomentiFiglio(const char* nome) { return {QString::fromLatin1(kOpzione) + QString::fromLatin1(nome)}; }

std::unique_ptr<QProcess> AvviaFiglio(const char* nome, const QMap<QString, QString>& ambiente)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = ambiente.cbegin(); it != ambiente.cend(); ++it)
        env.insert(it.key(), it.value());
    // Set after the caller's values, so it replaces any QT_QPA_PLATFORM among them.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), ArgomentiFiglio(nome));
    return p;
}

void ProntoFinoAlRilascio()
{
    std::cout << kPronto << std::endl;
    std::string riga;
    std::getline(std::cin, riga);
}

QByteArray AttendiPronto(QProcess& figlio, int attesa)
{
    QByteArray uscita;
    // The whole buffer is searched each time, since the word may arrive split, as "PRO" then
    // "NTO".
    while (!uscita.contains(kPronto) && figlio.waitForReadyRead(attesa))
        uscita += figlio.readAllStandardOutput();
    return uscita;
}

AltroProgramma::AltroProgramma(const char* nome, const QMap<QString, QString>& ambiente)
    : figlio_(AvviaFiglio(nome, ambiente))
{
    if (!figlio_->waitForStarted(kAvvio))
        return;
    avviato_ = true;
    pronto_ = AttendiPronto(*figlio_, kAttesa).contains(kPronto);
}

AltroProgramma::~AltroProgramma()
{
    if (figlio_->state() == QProcess::NotRunning)
        return;
    if (lascia() < 0) {
        figlio_->kill();
        figlio_->waitForFinished(kAvvio);
    }
}

int AltroProgramma::lascia()
{
    if (!avviato_)
        return -1;
    if (figlio_->state() != QProcess::NotRunning) {
        // Ends the getline in ProntoFinoAlRilascio; once the process has ended, a further call
        // skips this and just reads the exit code.
        figlio_->write("\n");
        figlio_->closeWriteChannel();
        if (!figlio_->waitForFinished(kAttesa))
            return -1;
    }
    if (figlio_->exitStatus() != QProcess::NormalExit)
        return -1;
    return figlio_->exitCode();
}

QString AltroProgramma::errori()
{
    errori_ += figlio_->readAllStandardError();
    return QString::fromUtf8(errori_);
}

} // namespace testsupport
