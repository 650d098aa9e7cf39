#pragma once
// Customs exchange rates (CAMBIDOGANALI of the code-table database): the rate of a currency in
// force at a date.

#include "platform/dao_values/dao_values.h"
#include "shared/servizi/Maniglie.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tables {

// A rate in force: the rate (units of the currency per unit of national currency) and the date
// from which it holds. `trovato` false: the currency has no rate on or before that date.
struct CambioTrovato {
    bool trovato = false;
    double cambio = 0;
    QDate data;
};

// The latest row of `valuta` dated on or before `data` and after `dataIniziale`, the date of each
// currency's master row, which holds no rate. `cambi` is a table recordset on CAMBIDOGANALI; its
// index becomes "primaria" (CmbCodice, CmbData) and it is left on the row sought.
CambioTrovato CambioInVigore(const shared::TabellaDati& cambi, const QString& valuta, const QDate& data,
                             const QDate& dataIniziale);

// The same on a table recordset of its own over the code-table database, with the start-up's base
// date; dao::Error when the table cannot be read.
CambioTrovato CambioInVigore(const QString& valuta, const QDate& data);

// The latest date of the rates in force at `oggi` over the currencies `codici`, or `oggi` when none
// of them has a rate in force then: the date the exchange rates window proposes.
QDate DataCambiProposta(const shared::TabellaDati& cambi, const QStringList& codici, const QDate& oggi,
                        const QDate& dataIniziale);

// A currency of the lists: the code of its master row, the country recorded there and that
// country's description (blank when the country no longer exists: the currency stays listed).
struct ValutaElencata {
    QString codice;
    QString nazione;
    QString descrizione;
};
// The master rows (dated the start-up's base date) with their countries' descriptions; in their
// saved order (CmbCambio) when `ordinate`, otherwise as the query returns them. dao::Error when
// the tables cannot be read.
std::vector<ValutaElencata> ValuteElencate(bool ordinate);

// The master row of a currency code that has none: (code, base date, 0, country). Nothing for a
// blank code or the national currency. Outside any transaction, on the code-table recordset of
// the lookups; a refusal is reported by the record wrappers. True when a row was added.
bool CreaCambioBase(const QString& codice, const QString& nazione);

// The countries that carry a currency code: CODICE and Descrizione. dao::Error when unreadable.
struct NazioneDellaValuta {
    QString codice;
    QString descrizione;
};
std::vector<NazioneDellaValuta> NazioniDellaValuta(const QString& codice);
// Deletes every row of a currency code, master row included, in one statement (dao::Error when
// refused).
void CancellaValuta(const QString& codice);

// The rates of `data` for the currencies given, each row changed when the pair is there, added
// otherwise, all in one transaction: dao::Error when any is refused (nothing written). A rate is
// written only while the rate in force at `data` is still the one shown (`mostrato`): the codes
// of the currencies whose rate another user changed meanwhile come back, and then nothing is
// written.
struct CambioDaScrivere {
    QString codice;
    double cambio = 0;
    CambioTrovato mostrato;
};
QStringList ScriviCambi(const shared::TabellaDati& cambi, const std::vector<CambioDaScrivere>& righe, const QDate& data,
                        const QDate& dataIniziale);
// The master rows of `codici` numbered 1 to n in that order, in one transaction (dao::Error when
// refused, nothing written).
void ScriviOrdineValute(const shared::TabellaDati& cambi, const QStringList& codici, const QDate& dataIniziale);

} // namespace tables
