#include "shared/finestre/Dialoghi.h"
#include "catalogue/Collegamenti.h"
#include "catalogue/Startup.h"
#include "platform/dao/dao.h"
#include "platform/forms/application.h"
#include "platform/forms/translation.h"
#include "platform/os/folders.h"
#include "shared/servizi/Applicativi.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

#include "model/Modello.h"
#include "shared/accesso/DbAccess.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// The end of the program outside its windows (the forced exit, a termination signal): this
// program's record locks go, and a model created for the header window and neither saved nor
// abandoned is deleted, as USCITA would delete it.
[[noreturn]] void FineImmediata(int codice)
{
    shared::RilasciaBlocchi();
    model::CancellaModelliInSospeso();
    std::_Exit(codice);
}

// The display lost (the X server gone, a remote session dropped, a logout): the toolkit ends the
// program through exit() from inside its event loop, which comes here as the termination signal
// would. A normal end has nothing pending by then.
void FineSenzaSchermo()
{
    shared::RilasciaBlocchi();
    model::CancellaModelliInSospeso();
}

// A termination signal is handed to the event loop (the only safe step inside the handler),
// which ends the program there, also under a modal window or a message box.
int tuboSegnali[2] = {-1, -1};

void SegnaleRicevuto(int segnale)
{
    const unsigned char numero = static_cast<unsigned char>(segnale);
    [[maybe_unused]] const ssize_t scritti = ::write(tuboSegnali[1], &numero, 1);
}

void IntercettaSegnali()
{
    if (::pipe(tuboSegnali) != 0)
        return;
    auto* avviso = new QSocketNotifier(tuboSegnali[0], QSocketNotifier::Read, qApp);
    QObject::connect(avviso, &QSocketNotifier::activated, [] {
        unsigned char numero = 0;
        if (::read(tuboSegnali[0], &numero, 1) == 1)
            FineImmediata(128 + numero);
    });
    struct sigaction azione {};
    azione.sa_handler = SegnaleRicevuto;
    sigemptyset(&azione.sa_mask);
    azione.sa_flags = SA_RESTART;
    for (int segnale : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(segnale, &azione, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SarvelEx"));
    // Qt's own texts (context menus, dialogs) in Italian, as the program's.
    forms::installQtTranslation();
    shared::CollegaAvvisi();
    IntercettaSegnali();
    forms::setEndHandler([] { FineImmediata(0); });
    // The default workspace made first: it must still stand when FineSenzaSchermo runs.
    dao::defaultWorkspace();
    std::atexit(FineSenzaSchermo);

    // The whole argument text is the customs direction.
    QStringList argomenti = QApplication::arguments();
    argomenti.removeFirst();
    shared::avvio.TipoImEx = catalogue::DirezioneDaRigaComando(argomenti.join(QLatin1Char(' ')));
    shared::avvio.PercorsoIni = catalogue::TrovaPercorsoIni(os::programFolder());
    catalogue::CollegaFinestre();
    shared::impostaAvvioProgramma([](const QString& programma) { shared::LanciaModulo(programma); });

    // Unloading the main window ends the run: its unload step closes the databases, then this
    // program's record locks go.
    catalogue::Startup principale;
    forms::setStartupForm(&principale, [] {
        try {
            dao::defaultWorkspace().releaseAllLocks();
        } catch (const std::exception& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    });
    if (!principale.Load() || principale.esito() == catalogue::EsitoAvvio::Fine)
        return 0;
    principale.Show();
    return app.exec();
}
