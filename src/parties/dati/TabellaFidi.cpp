/*
 * Moves deferred-payment accounts between their table and RecordFido, and builds the query and the
 * text rows of their search list. Record work goes through a recordset opened on its primary
 * index: a seek by code places it, then the row is read, deleted or written, and a write first
 * compares the row with what the user was shown. The search does not use that recordset: it makes
 * SQL with bound values, whose column order the row builder relies on. Sort fields, selected
 * columns and cells therefore follow one order and must change together.
 */
#include "platform/os/columns.h"
#include "parties/dati/AccessoDiretto.h"

#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/dati/Righe.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

#include <QDate>

namespace parties {

namespace {

// Sort fields by list column.
const char* const kCampiOrdineFidi[ColonneFidi] = {
    "Codice",   "Descrizione", "Cliente",   "CodFidoG",  "CodFidoF",
    "ObbligR1", "ObbligRap",   "Validita1", "Validita2", "Massimale",
};

// Positions in the SELECT of QueryFidi, which must keep this order. The first ten are also the
// list's columns and match kCampiOrdineFidi; colNomeCliente comes from the joined party and is no
// list column of its own.
enum ColonnaFido : int {
    colCodice,
    colDescrizione,
    colCliente,
    colCodFidoG,
    colCodFidoF,
    colObbligR1,
    colObbligRap,
    colValidita1,
    colValidita2,
    colMassimale,
    colNomeCliente,
};

// Entry j is the field of periodi[j], in reading and writing alike.
const char* const kPeriodiG[RighePeriodo] = {"ScadenzaG1", "ScadenzaG2", "ScadenzaG3",
                                             "ScadenzaG4", "ScadenzaG5", "ScadenzaG6"};
const char* const kPeriodiF[RighePeriodo] = {"ScadenzaF1", "ScadenzaF2", "ScadenzaF3",
                                             "ScadenzaF4", "ScadenzaF5", "ScadenzaF6"};

QString TestoFido(dao::Recordset& rs, const char* campo) { return shared::NullStr(rs[campo]); }

// A whole number field; Null and a text that is no number read 0.
qint32 InteroFido(dao::Recordset& rs, const char* campo)
{
    const dao::Field f = rs[campo];
    // Rounded to the nearest whole number: a stored 2.6 reads 3.
    return f.isNull() ? 0 : qint32(qRound64(f.toDouble()));
}

// Serves both schedules, the caller giving the field names of G or F. The period names come as a
// reference to an array of RighePeriodo entries, so a table of another length does not compile.
void LeggiScadenze(dao::Recordset& rs, ScadenzeFido& s, const char* tipo, const char* giorni, const char* codice,
                   const char* const (&periodi)[RighePeriodo])
{
    s.tipo = InteroFido(rs, tipo);
    s.giorni = InteroFido(rs, giorni);
    s.codice = TestoFido(rs, codice);
    for (int j = 0; j < RighePeriodo; ++j)
        s.periodi[size_t(j)] = TestoFido(rs, periodi[j]);
}

// Counterpart of LeggiScadenze. The recordset must already be in edit or in a new row.
void ScriviScadenze(dao::Recordset& rs, const ScadenzeFido& s, const char* tipo, const char* giorni, const char* codice,
                    const char* const (&periodi)[RighePeriodo])
{
    rs[tipo] = s.tipo;
    rs[giorni] = s.giorni;
    rs[codice] = s.codice;
    for (int j = 0; j < RighePeriodo; ++j)
        rs[periodi[j]] = s.periodi[size_t(j)];
}

// A day serial as the list shows it; 0 or none: empty.
QString DataBreveFido(QByteArrayView testo)
{
    bool ok = false;
    const double giorno = testo.toByteArray().toDouble(&ok);
    // An empty or unreadable text leaves `ok` false and gives an empty cell; a fraction is rounded
    // to a whole day first, 45000.4 to 45000.
    return ok ? shared::TestoData(double(qRound64(giorno)), QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

// Reads the row the recordset stands on and does not move it, so the caller must have found one.
RecordFido LeggiRecordFido(dao::Recordset& rs)
{
    RecordFido f;
    f.Codice = TestoFido(rs, "CODICE");
    f.Descrizione = TestoFido(rs, "Descrizione");
    f.Cliente = InteroFido(rs, "Cliente");
    f.ObbligPI = TestoFido(rs, "ObbligPI");
    f.ObbligR1 = TestoFido(rs, "ObbligR1");
    f.ObbligR2 = TestoFido(rs, "ObbligR2");
    f.ObbligR3 = TestoFido(rs, "ObbligR3");
    f.ObbligRap = TestoFido(rs, "ObbligRap");
    f.Validita1 = InteroFido(rs, "Validita1");
    f.Validita2 = InteroFido(rs, "Validita2");
    f.Massimale = rs["Massimale"].toDouble();
    LeggiScadenze(rs, f.G, "TipoPagamentoG", "GiorniDiffG", "CodFidoG", kPeriodiG);
    LeggiScadenze(rs, f.F, "TipoPagamentoF", "GiorniDiffF", "CodFidoF", kPeriodiF);
    return f;
}

void ScriviRecordFido(dao::Recordset& rs, const RecordFido& f, bool conCodice)
{
    // The code is set only on an added row. A changed row was found by that code and keeps its key
    // as stored.
    if (conCodice)
        rs["CODICE"] = f.Codice;
    rs["Descrizione"] = f.Descrizione;
    rs["Cliente"] = f.Cliente;
    rs["ObbligPI"] = f.ObbligPI;
    rs["ObbligR1"] = f.ObbligR1;
    rs["ObbligR2"] = f.ObbligR2;
    rs["ObbligR3"] = f.ObbligR3;
    rs["ObbligRap"] = f.ObbligRap;
    rs["Validita1"] = f.Validita1;
    rs["Validita2"] = f.Validita2;
    rs["Massimale"] = f.Massimale;
    ScriviScadenze(rs, f.G, "TipoPagamentoG", "GiorniDiffG", "CodFidoG", kPeriodiG);
    ScriviScadenze(rs, f.F, "TipoPagamentoF", "GiorniDiffF", "CodFidoF", kPeriodiF);
}

shared::TabellaDati ApriTabellaFidi()
{
    if (!shared::avvio.DbDogana)
        throw shared::ArchivioNonAperto(QStringLiteral("Database dei modelli non aperto."));
    shared::TabellaDati rs = shared::avvio.DbDogana->openTable(QStringLiteral("TabellaFidi"));
    // The seeks by code in this unit run on the current index and do not set it themselves.
    rs->setIndex(QStringLiteral("primaria"));
    return rs;
}

void ChiudiTabellaFidi(shared::TabellaDati& rs) { shared::ChiudiTabellaDati(rs); }

bool TrovaFido(dao::Recordset& rs, const QString& codice)
{
    // Moves the recordset: after true it stands on the account, and the caller can read or delete
    // that row.
    rs.seek(QStringLiteral("="), codice);
    return !rs.noMatch();
}

shared::Errore EliminaFido(dao::Recordset& rs, const QString& codice, const QString& contesto)
{
    try {
        // A missing account counts as done, so deleting the same code twice reports nothing. The
        // catch below covers the seek alone; the delete's own refusal comes back from ProvaDelete.
        if (!TrovaFido(rs, codice))
            return {};
    } catch (const dao::Error& e) {
        return shared::ErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                    contesto, e);
    }
    return shared::ProvaDelete(rs, contesto);
}

std::optional<RecordFido> CercaRecordFido(dao::Recordset& rs, const QString& codice, shared::RigaTabella* riga)
{
    if (!TrovaFido(rs, codice))
        return std::nullopt;
    RecordFido fido = LeggiRecordFido(rs);
    // Taken from the same row as the record, without another seek. When the code is missing,
    // `riga` is left untouched.
    if (riga)
        *riga = shared::RigaDi(rs);
    return fido;
}

// Seeks the code, compares the row with `mostrata`, and writes only if nothing changed. Whatever
// the outcome, the edit is closed before the result is returned or the error thrown.
shared::Variazione ScriviFido(dao::Recordset& rs, const RecordFido& fido, const shared::RigaMostrata& mostrata)
{
    shared::Variazione variazione = shared::Variazione::Nessuna;
    std::optional<dao::Error> rifiuto;
    try {
        rs.seek(QStringLiteral("="), fido.Codice);
        // Decided once, since it governs the comparison, the choice between adding and editing,
        // and whether the code is written.
        const bool nuovo = rs.noMatch();
        if (nuovo) {
            // With no stored row there is nothing to lock, and the comparison is told so by the
            // false.
            variazione = mostrata.Confronta({fido.Codice}, rs, false);
        } else {
            // In edit the row is read again under its lock: what another user stored since it
            // was shown.
            rs.edit();
            variazione = mostrata.Confronta({fido.Codice}, rs, true);
        }
        // When a change was met, the row may still be in edit here; the cancel below releases it.
        if (variazione == shared::Variazione::Nessuna) {
            if (nuovo)
                rs.addNew();
            ScriviRecordFido(rs, fido, nuovo);
            rs.update();
        }
    } catch (const dao::Error& e) {
        // Held rather than thrown at once, so that the cancel runs first and a failure of the
        // cancel cannot replace the first error.
        rifiuto = e;
    }
    // Nothing half-written and no lock left.
    try {
        // After a successful update no edit is pending and this does nothing.
        if (rs.editMode() != dao::EditMode::None)
            rs.cancelUpdate();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    if (rifiuto)
        throw *rifiuto;
    return variazione;
}

// The overloads on the shared table only pass on to those above; `rs` must hold an open table.
shared::Errore EliminaFido(const shared::TabellaDati& rs, const QString& codice, const QString& contesto)
{
    return EliminaFido(*rs, codice, contesto);
}

std::optional<RecordFido> CercaRecordFido(const shared::TabellaDati& rs, const QString& codice,
                                          shared::RigaTabella* riga)
{
    return CercaRecordFido(*rs, codice, riga);
}

shared::Variazione ScriviFido(const shared::TabellaDati& rs, const RecordFido& fido,
                              const shared::RigaMostrata& mostrata)
{
    return ScriviFido(*rs, fido, mostrata);
}

QString CampoOrdineFidi(int colonna)
{
    // A column outside 0 to 9 sorts by the code. The name goes into the SQL text, where a
    // placeholder cannot stand for a field.
    if (colonna < 0 || colonna >= ColonneFidi)
        colonna = 0;
    return QLatin1String(kCampiOrdineFidi[colonna]);
}

shared::QueryElenco QueryFidi(const FiltriFidi& f, qint32 oggi)
{
    shared::QueryElenco q;
    // The left join keeps accounts whose owner is 0 or no longer in Clienti; their name comes back
    // Null.
    q.sql = QStringLiteral("SELECT f.CODICE, f.Descrizione, f.Cliente, f.CodFidoG, f.CodFidoF, f.ObbligR1, "
                           "f.ObbligRap, f.Validita1, f.Validita2, f.Massimale, c.CliRagsoc "
                           "FROM TabellaFidi AS f LEFT JOIN Clienti AS c ON c.CliCodice = f.Cliente");
    QString giunzione = QStringLiteral(" WHERE ");
    // The first condition opens the WHERE and later ones are joined by AND. Each value must be
    // appended in the order of its placeholder in the text.
    auto aggiungi = [&](const QString& condizione) {
        q.sql += giunzione + condizione;
        giunzione = QStringLiteral(" AND ");
    };
    const QString codice = shared::TrimSpazi(f.codice);
    if (!codice.isEmpty()) {
        aggiungi(QStringLiteral("(f.CODICE LIKE ? ESCAPE '\\')"));
        q.parametri << QString(shared::EscapeLike(codice) + QLatin1Char('%'));
    }
    const QString descrizione = shared::TrimSpazi(f.descrizione);
    if (!descrizione.isEmpty()) {
        aggiungi(QStringLiteral("(f.Descrizione LIKE ? ESCAPE '\\')"));
        q.parametri << QString(QLatin1Char('%') + shared::EscapeLike(descrizione) + QLatin1Char('%'));
    }
    // Combined with `propri`, an owner above 0 yields no rows, as both conditions test the same
    // field.
    if (f.cliente > 0) {
        aggiungi(QStringLiteral("(f.Cliente = ?)"));
        q.parametri << f.cliente;
    }
    if (f.propri)
        aggiungi(QStringLiteral("(f.Cliente = 0)"));
    // An end of 0 or none is no end, as the header's check of box 48 reads it.
    if (f.scaduti)
        aggiungi(QStringLiteral("(f.Validita2 <> 0 AND f.Validita2 < ?)"));
    else
        aggiungi(QStringLiteral("(f.Validita2 IS NULL OR f.Validita2 = 0 OR f.Validita2 >= ?)"));
    // Either branch above has exactly one placeholder for this value. With `oggi` 45000, an end of
    // 44999 is expired and one of 45000 is still valid.
    q.parametri << oggi;
    const QString verso = f.tasto == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The direction applies to the chosen field only. Owner and code, ascending, settle ties, so
    // that rows with equal values keep their place from one page to the next.
    q.sql +=
        QStringLiteral(" ORDER BY f.") + CampoOrdineFidi(f.colonna) + verso + QStringLiteral(", f.Cliente, f.CODICE");
    return q;
}

QString TestoMassimale(double massimale)
{
    // Six decimals always leave a point in the text, so the loop stops there and zeros of the
    // whole part survive: 1500 goes from "1500.000000" to "1500." to "1500", and 1234.50 ends as
    // "1234.5" before the separator is replaced.
    QString testo = QString::number(massimale, 'f', 6);
    while (testo.endsWith(QLatin1Char('0')))
        testo.chop(1);
    if (testo.endsWith(QLatin1Char('.')))
        testo.chop(1);
    return testo.replace(QLatin1Char('.'), shared::SeparatoreDecimale());
}

QString RigaFido(const dao::TextRow& r, const QString& separatore)
{
    QString nome;
    bool ok = false;
    const double cliente = r.bytes(colCliente).toByteArray().toDouble(&ok);
    // The owner's number, not the name, decides: a party that is gone still gets its fitted blank
    // cell, while an account without owner gets an empty one.
    if (ok && cliente >= 1)
        nome = os::fitColumns(r.text(colNomeCliente), 35);
    // A Null code shows as one blank; an empty stored code stays empty.
    auto nullo = [&r](int c) { return r.isNull(c) ? QStringLiteral(" ") : r.text(c); };
    QString massimale;
    double valore = 0;
    // A Null or unreadable ceiling leaves the cell empty, unlike a stored 0, which shows "0".
    if (!r.isNull(colMassimale) && shared::LeggiNumero(r.bytes(colMassimale), valore))
        massimale = TestoMassimale(valore);
    const QStringList celle = {
        r.text(colCodice),
        r.text(colDescrizione),
        nome,
        nullo(colCodFidoG),
        nullo(colCodFidoF),
        r.text(colObbligR1),
        r.text(colObbligRap),
        DataBreveFido(r.bytes(colValidita1)),
        DataBreveFido(r.bytes(colValidita2)),
        massimale,
    };
    return celle.join(separatore);
}

shared::CreaRiga CreaRigaFido(const QString& separatore)
{
    // The separator is captured by value because the returned function outlives this call.
    return [separatore](const dao::TextRow& r) { return RigaFido(r, separatore); };
}

qint32 GiornoSeriale(const QDate& giorno) { return qint32(dao::dateToSerial(giorno)); }

} // namespace parties
