/*
 * Reads and writes CAMBIDOGANALI, where one table holds two kinds of row: a master row per
 * currency, dated the base date, and the dated rate rows that follow it. In a master row CmbCambio
 * is a position in the list, not a rate, so the rate lookups reject the base date. CambioInVigore
 * is the common lookup: DataCambiProposta uses it to choose a date, and ScriviCambi uses it to
 * check that the shown rates still hold before writing. Rates and order are saved in a transaction
 * on the caller's recordset, while CreaCambioBase goes through the shared lookup recordset.
 */
#include "tables/dati/Cambi.h"

#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

namespace tables {

// The "<=" seek on (currency, date) lands on the nearest row at or before the key, so no scan is
// needed. With rates from day 10 and day 20, day 15 lands on the row of day 10. Day 5 lands on the
// master row or on another currency's row, and the result keeps `trovato` false.
CambioTrovato CambioInVigore(dao::Recordset& cambi, const QString& valuta, const QDate& data, const QDate& dataIniziale)
{
    CambioTrovato r;
    cambi.setIndex(QStringLiteral("primaria"));
    cambi.seek(QStringLiteral("<="), QVariantList{valuta, data});
    if (cambi.noMatch())
        return r;
    // The row before the key may belong to another currency (codes compare as the index does), or
    // be the master row.
    if (cambi["CmbCodice"].text().trimmed().compare(valuta.trimmed(), Qt::CaseInsensitive) != 0)
        return r;
    // Without this test a master row in third place would come back as a rate of 3.
    const QDate dal = cambi["CmbData"].toDate();
    if (!dal.isValid() || dal <= dataIniziale)
        return r;
    r.trovato = true;
    r.cambio = cambi["CmbCambio"].toDouble();
    r.data = dal;
    return r;
}

CambioTrovato CambioInVigore(const QString& valuta, const QDate& data)
{
    if (!shared::avvio.DbTabdog)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
    // A recordset opened for this call leaves the index and current row of any recordset the
    // caller holds untouched.
    auto rs = shared::avvio.DbTabdog->openTable(QStringLiteral("CAMBIDOGANALI"));
    return CambioInVigore(*rs, valuta, data, shared::avvio.DataIniziale);
}

QDate DataCambiProposta(dao::Recordset& cambi, const QStringList& codici, const QDate& oggi, const QDate& dataIniziale)
{
    // The base date doubles as the "none found" mark: accepted rates are strictly later, so a
    // value still equal to it after the loop means that no currency had a rate. Rates in force
    // from day 10 and day 12 give day 12.
    QDate data = dataIniziale;
    for (const QString& codice : codici) {
        const CambioTrovato c = CambioInVigore(cambi, codice, oggi, dataIniziale);
        if (c.trovato && c.data > data)
            data = c.data;
    }
    return data == dataIniziale ? oggi : data;
}

namespace {

dao::Database& Tabdog()
{
    if (!shared::avvio.DbTabdog)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
    return *shared::avvio.DbTabdog;
}

} // namespace

std::vector<ValutaElencata> ValuteElencate(bool ordinate)
{
    // A left join: a master row whose country was deleted keeps its currency listed.
    QString sql = QStringLiteral(
        "SELECT CAMBIDOGANALI.CmbCodice, NAZIONI.CODICE, NAZIONI.Descrizione FROM CAMBIDOGANALI "
        "LEFT JOIN NAZIONI ON CAMBIDOGANALI.CmbNazione = NAZIONI.CODICE WHERE CAMBIDOGANALI.CmbData = ?");
    // A master row is created with CmbCambio 0 and numbered from 1 when an order is saved, so new
    // currencies come first, sorted among themselves by code.
    if (ordinate)
        sql += QStringLiteral(" ORDER BY CAMBIDOGANALI.CmbCambio, CAMBIDOGANALI.CmbCodice");
    auto rs = Tabdog().openSnapshot(sql, {shared::avvio.DataIniziale});
    std::vector<ValutaElencata> v;
    for (; !rs->eof(); rs->moveNext())
        v.push_back({shared::NullStr(rs->field(0)), shared::NullStr(rs->field(1)), shared::NullStr(rs->field(2))});
    return v;
}

bool CreaCambioBase(const QString& codice, const QString& nazione)
{
    auto& r = shared::ricerche;
    // ApriTabDog is not passed a table name, so the shared lookup state must hold it before the
    // call.
    r.NomeTabella = QStringLiteral("CAMBIDOGANALI");
    shared::ApriTabDog(1);
    if (r.ModoTabDog == 0 || !r.RsTabDog)
        return false;
    bool aggiunta = false;
    const QString valuta = shared::TrimSpazi(codice);
    try {
        dao::Recordset& rs = *r.RsTabDog;
        rs.setIndex(QStringLiteral("primaria"));
        if (!valuta.isEmpty() && valuta != shared::avvio.ValutaNazionale) {
            rs.seek(QStringLiteral("="), QVariantList{valuta, shared::avvio.DataIniziale});
            if (rs.noMatch() && shared::EseguiAddNew(rs, QStringLiteral("NON MEMORIZZO LA VALUTA ") + valuta) == 0) {
                // Reduces both ways of failing to one number, 0 meaning stored. A refusal while
                // the fields are filled leaves the added row pending, so it is cancelled before it
                // is reported.
                const int errore = [&] {
                    try {
                        rs["CmbCodice"] = valuta;
                        rs["CmbData"] = shared::avvio.DataIniziale;
                        rs["CmbCambio"] = 0.0;
                        rs["CmbNazione"] = shared::TrimSpazi(nazione);
                    } catch (const dao::Error& e) {
                        rs.cancelUpdate();
                        return shared::MostraErroreUpdate(e, QStringLiteral("NON MEMORIZZO LA VALUTA ") + valuta);
                    }
                    return shared::EseguiUpdate(rs, QStringLiteral("NON MEMORIZZO LA VALUTA ") + valuta);
                }();
                aggiunta = errore == 0;
            }
        }
    } catch (const dao::Error& e) {
        shared::MostraErroreUpdate(e, QStringLiteral("NON MEMORIZZO LA VALUTA ") + valuta);
    }
    // Placed after the try block so that the shared table is closed after a caught error as well.
    shared::ChiudiTabDog();
    return aggiunta;
}

std::vector<NazioneDellaValuta> NazioniDellaValuta(const QString& codice)
{
    auto rs = Tabdog().openSnapshot(
        QStringLiteral("SELECT CODICE, DESCRIZIONE, ValutaCod FROM NAZIONI WHERE ValutaCod = ?"), {codice});
    std::vector<NazioneDellaValuta> v;
    for (; !rs->eof(); rs->moveNext())
        v.push_back({rs->field(0).text(), rs->field(1).text()});
    return v;
}

void CancellaValuta(const QString& codice)
{
    Tabdog().execute(QStringLiteral("DELETE FROM CAMBIDOGANALI WHERE CmbCodice = ?"), {codice});
}

namespace {

// A row left in edit or add mode by a refusal is let go before the transaction rolls back.
template <class F>
void Scrivendo(dao::Recordset& rs, F&& scrivi)
{
    try {
        scrivi();
    } catch (const dao::Error&) {
        if (rs.editMode() != dao::EditMode::None)
            rs.cancelUpdate();
        throw;
    }
}

} // namespace

// Works in two passes: every row is checked before the first is written, so one changed currency
// holds back the whole batch. The early return leaves without a commit, at a point where nothing
// has been written.
QStringList ScriviCambi(dao::Recordset& cambi, const std::vector<CambioDaScrivere>& righe, const QDate& data,
                        const QDate& dataIniziale)
{
    dao::Transaction t;
    // The file is reserved from the first read on: no other program writes between the check and
    // the rows written.
    QStringList cambiati;
    for (const CambioDaScrivere& c : righe) {
        const CambioTrovato ora = CambioInVigore(cambi, c.codice, data, dataIniziale);
        // A rate counts as changed when it appeared, vanished, or differs in value or starting
        // date. The values are compared exactly, and are ignored when neither side has a rate.
        if (ora.trovato != c.mostrato.trovato ||
            (ora.trovato && (ora.cambio != c.mostrato.cambio || ora.data != c.mostrato.data)))
            cambiati << c.codice;
    }
    if (!cambiati.isEmpty())
        return cambiati;
    cambi.setIndex(QStringLiteral("primaria"));
    for (const CambioDaScrivere& c : righe) {
        // Looks for the exact date, not the rate in force. Saving at day 15 over a rate from day
        // 10 adds a row, and the older one still serves days 10 to 14.
        cambi.seek(QStringLiteral("="), QVariantList{c.codice, data});
        Scrivendo(cambi, [&] {
            if (cambi.noMatch()) {
                cambi.addNew();
                cambi["CmbCodice"] = c.codice;
                cambi["CmbData"] = data;
            } else {
                cambi.edit();
            }
            cambi["CmbCambio"] = c.cambio;
            cambi.update();
        });
    }
    t.commit();
    return cambiati;
}

void ScriviOrdineValute(dao::Recordset& cambi, const QStringList& codici, const QDate& dataIniziale)
{
    dao::Transaction t;
    cambi.setIndex(QStringLiteral("primaria"));
    for (int i = 0; i < codici.size(); ++i) {
        cambi.seek(QStringLiteral("="), QVariantList{codici[i], dataIniziale});
        // A currency whose master row is gone is skipped but uses up its number: of three codes
        // with the second missing, the others get 1 and 3, which keeps their order.
        if (cambi.noMatch())
            continue;
        Scrivendo(cambi, [&] {
            cambi.edit();
            cambi["CmbCambio"] = double(i + 1);
            cambi.update();
        });
    }
    t.commit();
}

CambioTrovato CambioInVigore(const shared::TabellaDati& cambi, const QString& valuta, const QDate& data,
                             const QDate& dataIniziale)
{
    // The handle must hold an open table here, since it is dereferenced without a test; the same
    // goes for the three overloads below.
    return CambioInVigore(*cambi, valuta, data, dataIniziale);
}

QDate DataCambiProposta(const shared::TabellaDati& cambi, const QStringList& codici, const QDate& oggi,
                        const QDate& dataIniziale)
{
    return DataCambiProposta(*cambi, codici, oggi, dataIniziale);
}

QStringList ScriviCambi(const shared::TabellaDati& cambi, const std::vector<CambioDaScrivere>& righe, const QDate& data,
                        const QDate& dataIniziale)
{
    return ScriviCambi(*cambi, righe, data, dataIniziale);
}

void ScriviOrdineValute(const shared::TabellaDati& cambi, const QStringList& codici, const QDate& dataIniziale)
{
    ScriviOrdineValute(*cambi, codici, dataIniziale);
}

} // namespace tables
