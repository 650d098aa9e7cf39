/*
 * Reads and writes the tables behind the detail windows: code lists, package types, safety rows,
 * places and certificates. Package types are found either by key, on a table opened by
 * ApriTabellaTipiColli, or as a list whose query ImpostaRicercaTipiColli must have left in
 * shared::ricerche. The safety row is written in two steps, ApriScritturaSicurezza and then
 * SalvaSicurezza, on the shared recordset RsSicur, with the fields filled in between. Those steps
 * return error numbers, whereas the package-type functions let dao::Error reach the caller.
 */
#include "details/dati/LettureDettagli.h"

#include "model/Modello.h"
#include "model/Sicurezza.h"
#include "shared/accesso/Ricerca.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

namespace details {

void LeggiCodiciTabella(const QString& nome, bool codiceIso,
                        const std::function<void(const QString& codice, const QString& descrizione)>& riga)
{
    const QString campo = codiceIso ? QStringLiteral("CodiceISO") : QStringLiteral("CODICE");
    try {
        // The table name is placed in the SQL text because a name cannot be a bound value; it must
        // therefore never come from typed input.
        shared::avvio.DbTabdog->readRows(
            QStringLiteral("SELECT %1, Descrizione FROM %2 ORDER BY CODICE").arg(campo, nome), {},
            [&](const dao::TextRow& r) {
                riga(r.text(0), r.text(1));
                return true;
            });
    } catch (const dao::Error& scartato) {
        // A row that cannot be read ends the list.
        SARVEL_ERRORE_ATTESO(scartato);
    }
}

void ImpostaRicercaTipiColli(const QString& descrizione)
{
    shared::ricerche.SqlRicerca =
        QStringLiteral("SELECT TclCodice, TclDescrizioneLingua1, TclAmmessoZeroValore FROM TabellaTipoColli WHERE "
                       "((TclDescrizioneLingua1) BETWEEN ? AND ?) ORDER BY TclDescrizioneLingua1");
    // Whole replacement of the list, so no bound of an earlier lookup remains; "CASSA" gives
    // "CASSA " and "CASSAzzz".
    shared::ricerche.ParametriRicerca = {descrizione + QLatin1Char(' '), descrizione + QStringLiteral("zzz")};
}

shared::TabellaDati ApriTabellaTipiColli()
{
    if (!shared::avvio.DbCompleto)
        throw shared::ArchivioNonAperto(QStringLiteral("Database dei clienti non aperto."));
    shared::TabellaDati tabella = shared::avvio.DbCompleto->openTable(QStringLiteral("TabellaTipoColli"));
    // The seek in TrovaTipoColli works on the current index, so the table has to be handed out
    // with its key already selected.
    tabella->setIndex(QStringLiteral("PrimaryKey"));
    return tabella;
}

std::optional<RecordTipoColli> TrovaTipoColli(const shared::TabellaDati& tabella, const QString& codice)
{
    dao::Recordset& rs = *tabella;
    // Moves the caller's own recordset: after a hit it stands on the row found, and the fields
    // below are read from there.
    rs.seek(QStringLiteral("="), codice);
    if (rs.noMatch())
        return std::nullopt;
    return RecordTipoColli{rs["TclCodice"].text(), rs["TclDescrizioneLingua1"].text(),
                           rs["TclAmmessoZeroValore"].toBool(), rs["TclDescrizioneLingua6"].text()};
}

void LeggiElencoTipiColli(const std::function<void(const RecordTipoColli&)>& riga)
{
    // Runs whatever query is in shared::ricerche at this moment, so another lookup prepared in
    // between would replace the package-type one.
    auto rs = shared::avvio.DbCompleto->openSnapshot(shared::ricerche.SqlRicerca, shared::ricerche.ParametriRicerca);
    for (; !rs->eof(); rs->moveNext()) {
        const dao::Field zero = (*rs)["TclAmmessoZeroValore"];
        // The customs code stays empty because the prepared query does not select
        // TclDescrizioneLingua6; use TrovaTipoColli when it is needed.
        riga({(*rs)["TclCodice"].text(), (*rs)["TclDescrizioneLingua1"].text(), !zero.isNull() && zero.toBool(), {}});
    }
    rs->close();
}

namespace {

const QString ContestoSicurezza = QStringLiteral("DATI SICUREZZA");

} // namespace

void CercaSicurezza(model::Modello& m)
{
    // RsSicur is shared with the write functions, and this seek moves it; calling it between
    // ApriScritturaSicurezza and SalvaSicurezza would disturb the row being written.
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    rs.seek(QStringLiteral("="), m.ChiaveModello);
    if (!rs.noMatch())
        model::LeggiSicurezza(m);
}

int ApriScritturaSicurezza(qint32 chiave)
{
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    // Seeks again rather than relying on an earlier CercaSicurezza, since the result decides
    // between changing the row and adding one.
    rs.seek(QStringLiteral("="), chiave);
    if (!rs.noMatch())
        return shared::EseguiEdit(rs, ContestoSicurezza);
    const int errore = shared::EseguiAddNew(rs, ContestoSicurezza);
    // Only a new row needs its key; a row opened for edit already holds the one it was found by.
    if (errore == 0) {
        try {
            rs["BolBaseRif"] = chiave;
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
    return errore;
}

// Call only after ApriScritturaSicurezza has returned 0, as the update needs a row in edit or
// being added.
int SalvaSicurezza() { return shared::EseguiUpdate(*shared::tabelleComuni.RsSicur, ContestoSicurezza); }

QString DescrizioneLuogo(const QString& codice)
{
    dao::Recordset& rs = *shared::tabelleComuni.RsUnlocode;
    rs.seek(QStringLiteral("="), codice);
    if (rs.noMatch())
        return QString();
    return shared::NullStr(rs["Descrizione"]);
}

bool LeggiCertificato(const QString& codice, FlagCertificato& flag)
{
    flag = {};
    const QString tipo = shared::TrimSpazi(codice);
    // A blank code counts as found with all flags 0, and is answered before the database is
    // needed.
    if (tipo.isEmpty())
        return true;
    if (!shared::avvio.DbTabdog)
        return false;
    try {
        auto rs = shared::avvio.DbTabdog->openSnapshot(QStringLiteral("SELECT * FROM Certificati WHERE Codice = ?"),
                                                       QVariantList{tipo});
        const bool trovato = !rs->eof();
        if (trovato) {
            auto valore = [&](const char* nome) {
                // The cast drops decimals, so a stored 0.5 would become 0 and read as not used.
                double n = 0;
                shared::LeggiNumero(shared::NullNum((*rs)[nome]), n);
                return int(n);
            };
            flag.Nazione = valore("Nazione");
            flag.Anno = valore("Anno");
            flag.Identificativo = valore("Identificativo");
            flag.Quantita = valore("Quantita");
            flag.Unimisura = valore("Unimisura");
            flag.Deroga = valore("Deroga");
            flag.Postuma = valore("Postuma");
        }
        rs->close();
        return trovato;
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // The error may come after some flags were already set; clearing them keeps a failed read
        // from returning half a certificate.
        flag = {};
        return false;
    }
}

} // namespace details
