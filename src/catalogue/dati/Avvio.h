#pragma once
// The start-up of the program: settings file, fixed values of the run, customs direction, the
// three main databases and the model catalogue.
#include <QString>
#include <QtGlobal>
#include <functional>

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

// The customs direction from the whole argument text of the command line, trimmed and in
// capitals (the one form listed, stored and compared): "E" when it is empty or all blanks.
QString DirezioneDaRigaComando(const QString& argomenti);
// Settings file path: beside the program when there, else in the user's configuration folder.
QString TrovaPercorsoIni(const QString& cartellaProgramma);

// Colour of the box with the focus when the setting is empty or not a colour: RGB(255,192,192).
constexpr unsigned ColoreEvidenziaPredefinito = 12632319u;
// [COLORI] EVIDENZIA as a colour value (red + 256 x green + 65536 x blue).
unsigned ColoreDaImpostazione(const QString& valore);
// [PARAMETRI] SICUREX/SICURTR: on when the value is a number above 0.
bool InterruttoreAcceso(const QString& valore);
// The values fixed for the run: checking mode, national currency and country, base date, search
// colour, the blank, the tab and the document codes.
void ImpostaValoriFissi();

// Reads the settings, opens the databases (Retry/Cancel on failure) and the catalogue.
// Fine when the program must end (no settings file, Cancel on a database); SenzaCatalogo when
// the catalogue table stayed closed after Cancel.
// `mostra` shows the making of the indexes a company file made by an older program lacks: it runs
// `crea` with what to tell how far the making of `file`'s indexes is, and closes what it showed
// before it returns.
enum class EsitoAvvio { Pronto, SenzaCatalogo, Fine };
using AvanzamentoAvvio = std::function<void(qint64 fatto, qint64 totale)>;
using MostraIndici = std::function<void(const QString& file, const std::function<void(const AvanzamentoAvvio&)>& crea)>;
EsitoAvvio InizializzaAmbiente(const MostraIndici& mostra);

// Closes the catalogue and releases the databases.
void ChiudiAmbiente();

} // namespace catalogue
