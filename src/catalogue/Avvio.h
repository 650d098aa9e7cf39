#pragma once
// The start-up of the program: settings file, fixed values of the run, customs direction, the
// three main databases and the model catalogue.
#include <QString>

namespace catalogue {

// The program's own version, written as "01.00.00" in the main window's caption.
struct Versione {
    int major = 1;
    int minor = 0;
    int revision = 0;
};

// Caption of the main window for a company: "(01)     GESTIONE MODELLI DI BOLLA", 55 blanks,
// "Versione  " and the version.
QString TitoloPrincipale(const QString& ditta, const Versione& v = {});

// The customs direction from the whole argument text of the command line: "E" when it is
// empty or all blanks, otherwise the text as typed.
QString DirezioneDaRigaComando(const QString& argomenti);

// Settings file path: beside the program when there, else in the user's configuration folder.
QString TrovaPercorsoIni(const QString& cartellaProgramma);

// Reads the settings, opens the databases (Retry/Cancel on failure) and the catalogue.
// Returns false when the program must end (no settings file, Cancel on a database).
enum class EsitoAvvio { Pronto, SenzaCatalogo, Fine };
EsitoAvvio InizializzaAmbiente();

// Closes the catalogue and releases the databases.
void ChiudiAmbiente();

} // namespace catalogue
