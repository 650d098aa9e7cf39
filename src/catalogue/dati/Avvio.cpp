#include "catalogue/dati/AccessoDiretto.h"

#include "shared/dati/Registri.h"
#include "shared/dati/Indici.h"

#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/os/folders.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Formato.h"
#include "model/Abbandonati.h"
#include "model/Dichiarante.h"
#include "parties/dati/AccessoDiretto.h"
#include "printing/Documenti.h"
#include "search/dati/AccessoDiretto.h"
#include "platform/os/traccia.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace catalogue {

namespace {

// Opens one database; on failure asks Retry/Cancel under "HALVIT - ERRORE". False on Cancel.
bool ApriDatabase(const QString& percorso, const QString& testoErrore, shared::ArchivioDati& db)
{
    for (;;) {
        try {
            db = dao::defaultWorkspace().openDatabase(percorso);
            return true;
        } catch (const dao::Error& e) {
            // A damaged file, or one that may not be written as it stands (a second name, a journal
            // not its own), is named as such, not as a company or tables that do not exist.
            QString cosa = testoErrore;
            if (e.number() == dao::errDamaged)
                cosa = QStringLiteral("DATABASE DANNEGGIATO");
            else if (e.number() == dao::errCannotOpen)
                cosa = QStringLiteral("DATABASE NON SCRIVIBILE");
            shared::messaggi.TestoMessaggio = cosa + QChar(10) + percorso;
            // A file that is there but cannot be opened (busy, locked, damaged) says why.
            if (e.number() != dao::errFileNotFound)
                shared::messaggi.TestoMessaggio += QChar(10) + e.description();
            shared::messaggi.RispostaMsgBox =
                forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbCritical | forms::vbRetryCancel,
                              QStringLiteral("HALVIT - ERRORE"));
            if (!shared::RiprovaDopoPausa(shared::messaggi.RispostaMsgBox))
                return false;
        }
    }
}

} // namespace

QString TitoloPrincipale(const QString& ditta, const Versione& v)
{
    const auto due = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("(") + ditta + QStringLiteral(")     GESTIONE MODELLI DI BOLLA") +
           QString(55, QLatin1Char(' ')) + QStringLiteral("Versione  ") + due(v.major) + QLatin1Char('.') +
           due(v.minor) + QLatin1Char('.') + due(v.revision);
}

QString DirezioneDaRigaComando(const QString& argomenti)
{
    const QString direzione = argomenti.trimmed().toUpper();
    return direzione.isEmpty() ? QStringLiteral("E") : direzione;
}

int LunghezzaMassimaDirezione(dao::Database& db)
{
    int massima = 0;
    const std::pair<const char*, const char*> colonne[] = {{"Modellobase", "BolImEx"}, {"TabellaModelli", "DicImEx"}};
    for (const auto& [tabella, colonna] : colonne) {
        try {
            const int n = db.fieldSize(QLatin1String(tabella), QLatin1String(colonna));
            if (n > 0 && (massima == 0 || n < massima))
                massima = n;
        } catch (const dao::Error& scartato) {
            // a table without the column: the model store reports it when it opens the table
            SARVEL_ERRORE_ATTESO(scartato);
        }
    }
    return massima;
}

QString TrovaPercorsoIni(const QString& cartellaProgramma)
{
    const QString accanto = os::withTrailingSlash(cartellaProgramma) + QStringLiteral("SarvelEx.ini");
    if (QFileInfo(accanto).isFile())
        return accanto;
    return shared::CartellaWindows() + QStringLiteral("SarvelEx.ini");
}

void ImpostaValoriFissi()
{
    auto& a = shared::avvio;
    a.SaltaControlliDocumenti = true;
    a.ColoreRicerca = forms::RGB(255, 255, 192);
    a.Spazio = QStringLiteral(" ");
    a.ModoControllo = QStringLiteral("B");
    a.ValutaNazionale = QStringLiteral("EU");
    a.NazioneNazionale = QStringLiteral("IT");
    a.DataIniziale = QDate(1990, 1, 1);
    shared::avvio.Tabulazione = QString(QChar(9));
    printing::documenti.CodiciDocumento = printing::Documenti{}.CodiciDocumento;
}

unsigned ColoreDaImpostazione(const QString& valore)
{
    bool ok = false;
    const qint64 colore = shared::TrimSpazi(valore).toLongLong(&ok);
    return ok && colore >= 0 && colore <= 0xFFFFFF ? unsigned(colore) : ColoreEvidenziaPredefinito;
}

bool InterruttoreAcceso(const QString& valore)
{
    double numero = 0;
    return shared::LeggiNumero(shared::NullNum(valore), numero) && numero > 0;
}

EsitoAvvio InizializzaAmbiente(const MostraIndici& mostra)
{
    auto& a = shared::avvio;
    const QString& ini = a.PercorsoIni;
    const auto leggi = [&ini](const char* sezione, const char* chiave) {
        return shared::LeggiIni(ini, QLatin1String(sezione), QLatin1String(chiave));
    };
    // Looked at before the first read: a FIFO would hang it, a device would never end it.
    const QString problema = shared::ProblemaLetturaIni(ini);
    if (!problema.isEmpty()) {
        forms::MsgBox(problema, forms::vbOKOnly, QString());
        return EsitoAvvio::Fine;
    }
    // Read first: a missing file gives the defaults.
    a.ColoreEvidenzia = ColoreDaImpostazione(leggi("COLORI", "EVIDENZIA"));
    a.SicurezzaExport = InterruttoreAcceso(leggi("PARAMETRI", "SICUREX"));
    a.SicurezzaTransito = InterruttoreAcceso(leggi("PARAMETRI", "SICURTR"));
    ImpostaValoriFissi();

    if (ini.isEmpty() || !QFileInfo(ini).isFile()) {
        forms::MsgBox(QStringLiteral("Il file di definizione Ambiente non esiste!"), forms::vbOKOnly, QString());
        return EsitoAvvio::Fine;
    }

    a.DittaCorrente = leggi("BASE", "DITTA");
    // The company's databases are in its own sub-folder of the data folder, never outside it.
    // A code with control characters (junk after a NUL) names no company folder either.
    const bool controllo = std::any_of(a.DittaCorrente.cbegin(), a.DittaCorrente.cend(),
                                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (controllo || shared::CodiceDittaFuoriCartella(a.DittaCorrente)) {
        forms::MsgBox(QStringLiteral("CODICE DITTA NON VALIDO: ") + a.DittaCorrente,
                      forms::vbCritical | forms::vbOKOnly, QStringLiteral("HALVIT - ERRORE"));
        return EsitoAvvio::Fine;
    }
    // Folders end with "/" and a relative one counts from the settings file's folder; a blank
    // data or clients folder is the settings file's own folder.
    a.CartellaDati = shared::CartellaDaImpostazione(leggi("PATH", "DIRINI"), ini);
    const QString completo = shared::CartellaDaImpostazione(leggi("PATH", "COMPLETO"), ini) + a.DittaCorrente +
                             QStringLiteral("/Completo.mdb");
    a.PercorsoDogana = a.CartellaDati + a.DittaCorrente + QStringLiteral("/dogana.mdb");
    const QString abbprt = leggi("PATH", "ABBPRT");
    a.CartellaAbbPrt =
        shared::TrimSpazi(abbprt).isEmpty() ? a.CartellaDati : shared::CartellaDaImpostazione(abbprt, ini);

    if (!ApriDatabase(a.PercorsoDogana, QStringLiteral("SOCIETA' INESISTENTE"), a.DbDogana))
        return EsitoAvvio::Fine;
    // A direction longer than its columns could never be stored: every new model would fail.
    const int massima = LunghezzaMassimaDirezione(*a.DbDogana);
    if (massima > 0 && a.TipoImEx.size() > massima) {
        forms::MsgBox(QStringLiteral("DIREZIONE DOGANALE NON VALIDA: ") + a.TipoImEx +
                          QStringLiteral("\nAL MASSIMO %1 CARATTERI SULLA RIGA DI COMANDO").arg(massima),
                      forms::vbCritical | forms::vbOKOnly, QStringLiteral("HALVIT - ERRORE"));
        a.DbDogana.reset();
        return EsitoAvvio::Fine;
    }
    // Models a run of this program created and left when it ended (killed, its display lost), and
    // what its prints cut off left in the documents and PDF folders.
    model::RimuoviModelliAbbandonati();
    for (const QString& cartella : model::CartelleDocumenti())
        shared::RimuoviAvanziCartella(cartella);
    const QString pdf = leggi("PATH", "PDF");
    if (!shared::TrimSpazi(pdf).isEmpty())
        shared::RimuoviAvanziCartella(shared::CartellaDaImpostazione(pdf, ini));
    mostra(a.PercorsoDogana, [&a](const auto& avanzamento) {
        search::IndiciRicerca(*a.DbDogana, avanzamento);
        // The catalogue's codes and descriptions in the form the boxes type.
        static const shared::ColonnaTesto catalogo[] = {{"TabellaModelli", "DicCodice"}, {"TabellaModelli", "DicNome"}};
        shared::ComponiTesti(*a.DbDogana, catalogo, avanzamento);
    });
    if (!ApriDatabase(completo, QStringLiteral("SOCIETA' INESISTENTE"), a.DbCompleto))
        return EsitoAvvio::Fine;
    mostra(completo, [&a](const auto& avanzamento) { parties::IndiciAnagrafiche(*a.DbCompleto, avanzamento); });
    a.PercorsoTabdog = a.CartellaDati + QStringLiteral("tabdog.mdb");
    if (!ApriDatabase(a.PercorsoTabdog, QStringLiteral("TABELLE DOGANALI INESISTENTI"), a.DbTabdog))
        return EsitoAvvio::Fine;

    shared::ApriTabModelli();
    return shared::tabelleComuni.TabModelliAperta ? EsitoAvvio::Pronto : EsitoAvvio::SenzaCatalogo;
}

void ChiudiAmbiente()
{
    shared::ChiudiTabModelli();
    auto& a = shared::avvio;
    a.DbDogana.reset();
    a.DbTabdog.reset();
    // The clients database stays open until the program ends.
}

} // namespace catalogue
