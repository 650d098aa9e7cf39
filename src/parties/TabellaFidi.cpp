/*
 * Carries an account between its table row and a RecordFido, and supplies the account list with
 * its query and its lines of text. Reading and writing share the same tables of period field
 * names, so both sides address the same fields. For the list, QueryFidi fixes the columns and
 * their order, and RigaFido takes each row apart by those positions. Nothing is kept between
 * calls: the recordset passed in must already stand on the row to read, or have it in edit or
 * being added.
 */
#include "parties/TabellaFidi.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"

#include <QDate>

namespace parties {

namespace {

// Sort fields by list column.
const char* const kCampiOrdine[ColonneFidi] = {
    "Codice",   "Descrizione", "Cliente",   "CodFidoG",  "CodFidoF",
    "ObbligR1", "ObbligRap",   "Validita1", "Validita2", "Massimale",
};

// Positions in the SELECT of QueryFidi, so the two change together. The first ten also follow
// kCampiOrdine; the joined party name comes last and has no sort field.
enum Colonna : int {
    cCodice,
    cDescrizione,
    cCliente,
    cCodFidoG,
    cCodFidoF,
    cObbligR1,
    cObbligRap,
    cValidita1,
    cValidita2,
    cMassimale,
    cNomeCliente,
};

const char* const kPeriodiG[RighePeriodo] = {"ScadenzaG1", "ScadenzaG2", "ScadenzaG3",
                                             "ScadenzaG4", "ScadenzaG5", "ScadenzaG6"};
const char* const kPeriodiF[RighePeriodo] = {"ScadenzaF1", "ScadenzaF2", "ScadenzaF3",
                                             "ScadenzaF4", "ScadenzaF5", "ScadenzaF6"};

// A Null text comes back as one blank, so callers can't tell it from a stored blank.
QString Testo(dao::Recordset& rs, const char* campo) { return shared::NullStr(rs[campo]); }

// A whole number field; Null and a text that is no number read 0.
qint32 Intero(dao::Recordset& rs, const char* campo)
{
    const dao::Field f = rs[campo];
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3.
    return f.isNull() ? 0 : qint32(qRound64(f.toDouble()));
}

// Serves both the G and the F group; the array reference makes the compiler refuse a name table
// that does not have exactly RighePeriodo entries.
void LeggiScadenze(dao::Recordset& rs, ScadenzeFido& s, const char* tipo, const char* giorni, const char* codice,
                   const char* const (&periodi)[RighePeriodo])
{
    s.tipo = Intero(rs, tipo);
    s.giorni = Intero(rs, giorni);
    s.codice = Testo(rs, codice);
    for (int j = 0; j < RighePeriodo; ++j)
        s.periodi[size_t(j)] = Testo(rs, periodi[j]);
}

void ScriviScadenze(dao::Recordset& rs, const ScadenzeFido& s, const char* tipo, const char* giorni, const char* codice,
                    const char* const (&periodi)[RighePeriodo])
{
    // Takes the values as they are: a Null that was read as 0 or a blank is written back as that
    // value, not as Null.
    rs[tipo] = s.tipo;
    rs[giorni] = s.giorni;
    rs[codice] = s.codice;
    for (int j = 0; j < RighePeriodo; ++j)
        rs[periodi[j]] = s.periodi[size_t(j)];
}

// A day serial as the list shows it; 0 or none: empty.
QString DataBreve(QByteArrayView testo)
{
    bool ok = false;
    const double giorno = testo.toByteArray().toDouble(&ok);
    // The test is on the rounded serial, so 0.4 is also shown empty. A Null or non-numeric cell
    // fails the conversion and ends here too.
    if (!ok || qRound64(giorno) == 0)
        return QString();
    return dao::serialToDate(double(qRound64(giorno))).toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

RecordFido LeggiRecordFido(dao::Recordset& rs)
{
    RecordFido f;
    f.Codice = Testo(rs, "CODICE");
    f.Descrizione = Testo(rs, "Descrizione");
    f.Cliente = Intero(rs, "Cliente");
    f.ObbligPI = Testo(rs, "ObbligPI");
    f.ObbligR1 = Testo(rs, "ObbligR1");
    f.ObbligR2 = Testo(rs, "ObbligR2");
    f.ObbligR3 = Testo(rs, "ObbligR3");
    f.ObbligRap = Testo(rs, "ObbligRap");
    f.Validita1 = Intero(rs, "Validita1");
    f.Validita2 = Intero(rs, "Validita2");
    f.Massimale = rs["Massimale"].toDouble();
    LeggiScadenze(rs, f.G, "TipoPagamentoG", "GiorniDiffG", "CodFidoG", kPeriodiG);
    LeggiScadenze(rs, f.F, "TipoPagamentoF", "GiorniDiffF", "CodFidoF", kPeriodiF);
    return f;
}

// Only sets fields: opening the edit or the new row and saving it are the caller's steps.
void ScriviRecordFido(dao::Recordset& rs, const RecordFido& f, bool conCodice)
{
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

QString CampoOrdineFidi(int colonna)
{
    // The result goes into the SQL as text, so a column outside the list, such as -1, falls back
    // to the code field instead of reading past the array.
    if (colonna < 0 || colonna >= ColonneFidi)
        colonna = 0;
    return QLatin1String(kCampiOrdine[colonna]);
}

shared::QueryElenco QueryFidi(const FiltriFidi& f, qint32 oggi)
{
    shared::QueryElenco q;
    // The left join keeps accounts whose Cliente matches no party, such as those with 0; their
    // CliRagsoc is Null.
    q.sql = QStringLiteral("SELECT f.CODICE, f.Descrizione, f.Cliente, f.CodFidoG, f.CodFidoF, f.ObbligR1, "
                           "f.ObbligRap, f.Validita1, f.Validita2, f.Massimale, c.CliRagsoc "
                           "FROM TabellaFidi AS f LEFT JOIN Clienti AS c ON c.CliCodice = f.Cliente");
    // The first condition added gets WHERE, the later ones AND. Values are bound by position, so
    // each must be appended in the order its question mark appears in the text.
    QString giunzione = QStringLiteral(" WHERE ");
    auto aggiungi = [&](const QString& condizione) {
        q.sql += giunzione + condizione;
        giunzione = QStringLiteral(" AND ");
    };
    const QString codice = shared::TrimSpazi(f.codice);
    if (!codice.isEmpty()) {
        aggiungi(QStringLiteral("(f.CODICE LIKE ? ESCAPE '\\')"));
        // A prefix match: AB finds AB1 but not 1AB. The escaping makes a typed percent sign or
        // underscore match itself.
        q.parametri << QString(shared::EscapeLike(codice) + QLatin1Char('%'));
    }
    const QString descrizione = shared::TrimSpazi(f.descrizione);
    if (!descrizione.isEmpty()) {
        aggiungi(QStringLiteral("(f.Descrizione LIKE ? ESCAPE '\\')"));
        q.parametri << QString(QLatin1Char('%') + shared::EscapeLike(descrizione) + QLatin1Char('%'));
    }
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
    // Both expiry conditions take this one value. An account ending today still counts as valid,
    // since its end is not below oggi.
    q.parametri << oggi;
    const QString verso = f.tasto == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The direction applies to the chosen column alone; ties are then ordered by party and code,
    // ascending either way.
    q.sql +=
        QStringLiteral(" ORDER BY f.") + CampoOrdineFidi(f.colonna) + verso + QStringLiteral(", f.Cliente, f.CODICE");
    return q;
}

QString RigaFido(const dao::TextRow& r, const QString& separatore)
{
    QString nome;
    bool ok = false;
    const double cliente = r.bytes(cCliente).toByteArray().toDouble(&ok);
    // Only a party code of 1 or more shows a name, padded or cut to exactly 35 characters;
    // otherwise the cell stays empty.
    if (ok && cliente >= 1)
        nome = r.text(cNomeCliente).leftJustified(35, QLatin1Char(' '), true);
    auto nullo = [&r](int c) { return r.isNull(c) ? QStringLiteral(" ") : r.text(c); };
    QString massimale;
    double valore = 0;
    // A Null or unreadable amount leaves the cell empty, while a stored 0 is formatted like any
    // other amount.
    if (!r.isNull(cMassimale) && shared::LeggiNumero(r.bytes(cMassimale), valore))
        massimale = shared::FormattaImporto(valore);
    // The cells keep the order of kCampiOrdine, so a list column's number is also its sort field.
    // The third shows the party's name but sorts by its code.
    const QStringList celle = {
        r.text(cCodice),
        r.text(cDescrizione),
        nome,
        nullo(cCodFidoG),
        nullo(cCodFidoF),
        r.text(cObbligR1),
        r.text(cObbligRap),
        DataBreve(r.bytes(cValidita1)),
        DataBreve(r.bytes(cValidita2)),
        massimale,
    };
    return celle.join(separatore);
}

} // namespace parties
