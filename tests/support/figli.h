#pragma once
// Helper programs of the tests that need a second process: the test executable started again with
// `--figlio=NAME` runs the helper registered under NAME instead of the tests and exits with what
// it returns (0 for success; a failure says why on stderr).

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace testsupport {

using Figlio = std::function<int()>;

// Registers a helper under `nome`. Returns true.
bool RegistraFiglio(const char* nome, Figlio figlio);
// The helper named by a `--figlio=NAME` argument, or an empty function when there is none.
Figlio FiglioRichiesto(int argc, char** argv);
// The arguments that start this executable as the helper `nome`.
QStringList ArgomentiFiglio(const char* nome);

// This executable started as the helper `nome`, with `ambiente` added to its environment and
// the offscreen platform; not waited for.
std::unique_ptr<QProcess> AvviaFiglio(const char* nome, const QMap<QString, QString>& ambiente);

// What a helper started by AvviaFiglio wrote on its standard output up to its "PRONTO", each piece
// waited for at most `attesa` ms: without "PRONTO" when the helper never said it.
QByteArray AttendiPronto(QProcess& figlio, int attesa = 20000);

// In a helper that works beside the test: says it is ready ("PRONTO" on its standard output) and
// waits for the line that lets it go on.
void ProntoFinoAlRilascio();

// A helper that works beside the test until the test lets it go: started as `nome` and waited
// for until it is ready (ProntoFinoAlRilascio); let go at the latest when this object ends.
class AltroProgramma {
public:
    AltroProgramma(const char* nome, const QMap<QString, QString>& ambiente);
    ~AltroProgramma();
    AltroProgramma(const AltroProgramma&) = delete;
    AltroProgramma& operator=(const AltroProgramma&) = delete;

    // True once the helper said it is ready; if not, errori() says why.
    bool pronto() const { return pronto_; }
    // Lets the helper go on and waits for its end: its exit code, -1 when it did not end.
    int lascia();
    // What the helper wrote on its standard error so far.
    QString errori();

private:
    std::unique_ptr<QProcess> figlio_;
    bool avviato_ = false;
    bool pronto_ = false;
    QByteArray errori_;
};

} // namespace testsupport

// Defines a helper program: SARVEL_FIGLIO(nome) { ...; return 0; }
#define SARVEL_FIGLIO(nome)                                                                                            \
    static int figlio_##nome();                                                                                        \
    static const bool figlioRegistrato_##nome = ::testsupport::RegistraFiglio(#nome, figlio_##nome);                   \
    static int figlio_##nome()
