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

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("SarvelEx"));
    // Qt's own texts (context menus, dialogs) in Italian, as the program's.
    forms::installQtTranslation();
    shared::CollegaAvvisi();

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
