/*
 * Brings up the program's shared state from its ini file and releases it at the end. The ini's
 * path must already be in shared::avvio when the start-up runs; from it come the settings, then
 * the paths built on them, then three databases opened in turn, and last the models table. A
 * missing ini or a Cancel on a database ends the start-up with Fine. The small helpers work out
 * the main window's title, the direction and the ini's place.
 */
#include "catalogue/Avvio.h"

#include "platform/forms/msgbox.h"
#include "platform/os/cartelle.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/programma.h"

#include <QFileInfo>

namespace catalogue {

namespace {

// Opens one database; on failure asks Retry/Cancel under "HALVIT - ERRORE". False on Cancel.
bool ApriDatabase(const QString& percorso, const QString& testoErrore, std::shared_ptr<dao::Database>& db)
{
    // Each Retry opens the same path again, without limit; `db` is assigned only when the opening
    // succeeds, so a Cancel leaves it as it was. Only dao::Error is caught.
    for (;;) {
        try {
            db = dao::defaultWorkspace().openDatabase(percorso);
            return true;
        } catch (const dao::Error&) {
            shared::messaggi.TestoMessaggio = testoErrore + QChar(10) + percorso;
            shared::messaggi.RispostaMsgBox = forms::MsgBox(
                shared::messaggi.TestoMessaggio, forms::vbCritical | forms::vbRetryCancel, QStringLiteral("HALVIT - ERRORE"));
            if (shared::messaggi.RispostaMsgBox != forms::vbRetry)
                return false;
        }
    }
}

} // namespace

QString TitoloPrincipale(const QString& ditta, const Versione& v)
{
    // At least two digits, filled with zeros: 3 gives "03", 12 stays "12".
    const auto due = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("(") + ditta + QStringLiteral(")     GESTIONE MODELLI DI BOLLA") + QString(55, QLatin1Char(' ')) +
           QStringLiteral("Versione  ") + due(v.major) + QLatin1Char('.') + due(v.minor) + QLatin1Char('.') + due(v.revision);
}

QString DirezioneDaRigaComando(const QString& argomenti)
{
    // The trim serves the test only: an argument of blanks gives "E", while " I" comes back with
    // its blank.
    return argomenti.trimmed().isEmpty() ? QStringLiteral("E") : argomenti;
}

QString TrovaPercorsoIni(const QString& cartellaProgramma)
{
    const QString accanto = os::withTrailingSlash(cartellaProgramma) + QStringLiteral("SarvelEx.ini");
    if (QFileInfo(accanto).isFile())
        return accanto;
    // Returned without a check that it exists: InizializzaAmbiente tests the path it is given.
    return shared::CartellaWindows() + QStringLiteral("SarvelEx.ini");
}

EsitoAvvio InizializzaAmbiente()
{
    auto& a = shared::avvio;
    const QString& ini = a.PercorsoIni;
    if (ini.isEmpty() || !QFileInfo(ini).isFile()) {
        forms::MsgBox(QStringLiteral("Il file di definizione Ambiente non esiste!"), forms::vbOKOnly, QString());
        return EsitoAvvio::Fine;
    }
    const QString evidenzia = shared::LeggiIni(ini, QStringLiteral("COLORI"), QStringLiteral("EVIDENZIA"));
    bool ok = false;
    const unsigned colore = evidenzia.trimmed().toUInt(&ok);
    // An empty, negative or non-numeric value fails the conversion and takes the fixed colour.
    a.ColoreEvidenzia = ok ? colore : 12632319u;
    a.SicurezzaExport = shared::NullNum(shared::LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("SICUREX"))).toDouble() > 0;
    a.SicurezzaTransito = shared::NullNum(shared::LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("SICURTR"))).toDouble() > 0;
    a.SaltaControlliDocumenti = true;

    a.DittaCorrente = shared::LeggiIni(ini, QStringLiteral("BASE"), QStringLiteral("DITTA"));
    const QString dirini = shared::LeggiIni(ini, QStringLiteral("PATH"), QStringLiteral("DIRINI"));
    // Joined below as it stands, so DIRINI must end with a slash: "/dati/" and "01" give
    // "/dati/01/dogana.mdb".
    a.CartellaDati = dirini.trimmed().isEmpty() ? QStringLiteral("/") : dirini;
    const QString completo = shared::LeggiIni(ini, QStringLiteral("PATH"), QStringLiteral("COMPLETO")) + a.DittaCorrente +
                             QStringLiteral("/Completo.mdb");
    a.PercorsoDogana = a.CartellaDati + a.DittaCorrente + QStringLiteral("/dogana.mdb");
    const QString abbprt = shared::LeggiIni(ini, QStringLiteral("PATH"), QStringLiteral("ABBPRT"));
    a.CartellaAbbPrt = os::withTrailingSlash(abbprt.trimmed().isEmpty() ? a.CartellaDati : abbprt);

    if (!ApriDatabase(a.PercorsoDogana, QStringLiteral("SOCIETA' INESISTENTE"), a.DbDogana))
        return EsitoAvvio::Fine;
    if (!ApriDatabase(completo, QStringLiteral("SOCIETA' INESISTENTE"), a.DbCompleto))
        return EsitoAvvio::Fine;
    a.PercorsoTabdog = a.CartellaDati + QStringLiteral("tabdog.mdb");
    if (!ApriDatabase(a.PercorsoTabdog, QStringLiteral("TABELLE DOGANALI INESISTENTI"), a.DbTabdog))
        return EsitoAvvio::Fine;

    shared::ApriTabModelli();
    // A models table that did not open does not stop the start-up: the caller is told by
    // SenzaCatalogo.
    return shared::tabelleComuni.TabModelliAperta ? EsitoAvvio::Pronto : EsitoAvvio::SenzaCatalogo;
}

void ChiudiAmbiente()
{
    // The table goes first, while the databases are still held.
    shared::ChiudiTabModelli();
    auto& a = shared::avvio;
    a.DbDogana.reset();
    a.DbTabdog.reset();
}

} // namespace catalogue
