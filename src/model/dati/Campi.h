#pragma once
// Column reads and writes of the model records on the data layer's recordsets.
//
// Reading: a column that is Null, that cannot be read or whose value the record field cannot
// take gives the field's empty value (blanks, 0, the date value 0), so that a record never keeps
// what it held from another model.

#include "model/Campi.h"
#include "model/Testo.h"
#include "platform/dao/dao.h"
#include "shared/dati/Maniglie.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace model::campi {

// The recordset of an open model table; dao::Error 3420 when the table is not open.
inline dao::Recordset& Tabella(const shared::TabellaDati& rs)
{
    if (!rs || !rs->isOpen())
        throw dao::Error(dao::errObjectClosed);
    return *rs;
}
inline bool TabellaAperta(const shared::TabellaDati& rs) { return rs && rs->isOpen(); }

// The field `nome` of the recordset, found through a cache of the column positions of each
// recordset (dao::Error 3265 when there is no such column).
dao::Field Campo(dao::Recordset& rs, const char* nome);

// The position of column `nome` in the recordset, -1 when it has none (same cache).
int IndiceCampo(dao::Recordset& rs, const char* nome);
// A list of column positions of the recordset, worked out by `calcola` the first time it is asked
// for under (`chiave`, `n`) and kept with the recordset's column positions.
using Elenco = std::shared_ptr<const std::vector<int>>;
Elenco PosizioniElenco(dao::Recordset& rs, const void* chiave, size_t n,
                       const std::function<std::vector<int>()>& calcola);

// The value of column `nome` of the current row (a null QVariant for Null); nothing when the row
// or the column cannot be read.
std::optional<QVariant> Valore(dao::Recordset& rs, const char* nome);
inline QVariant ValoreONull(dao::Recordset& rs, const char* nome)
{
    auto v = Valore(rs, nome);
    return v ? *v : QVariant();
}

// Readers of one column into a record field.
template <int N>
void Leggi(dao::Recordset& rs, const char* nome, Testo<N>& campo)
{
    campo = TestoDi(ValoreONull(rs, nome));
}
inline void Leggi(dao::Recordset& rs, const char* nome, QString& campo) { campo = TestoDi(ValoreONull(rs, nome)); }
inline void Leggi(dao::Recordset& rs, const char* nome, double& campo)
{
    double d = 0;
    campo = NumeroDi(ValoreONull(rs, nome), d) ? d : 0;
}
inline void Leggi(dao::Recordset& rs, const char* nome, qint32& campo)
{
    campo = qint32(InteroDi(ValoreONull(rs, nome), INT32_MIN, INT32_MAX));
}
inline void Leggi(dao::Recordset& rs, const char* nome, qint16& campo)
{
    campo = qint16(InteroDi(ValoreONull(rs, nome), INT16_MIN, INT16_MAX));
}
inline void Leggi(dao::Recordset& rs, const char* nome, quint8& campo)
{
    campo = quint8(InteroDi(ValoreONull(rs, nome), 0, 255));
}
inline void Leggi(dao::Recordset& rs, const char* nome, QDate& campo) { campo = DataDi(ValoreONull(rs, nome)); }

// Assigns one column of the row in edit (dao::Error when refused).
// f.setValue(v); a text, a double or an int is set without a QVariant.
void AssegnaValore(dao::Field f, const QVariant& v);
inline void Scrivi(dao::Recordset& rs, const char* nome, const QVariant& valore)
{
    AssegnaValore(Campo(rs, nome), valore);
}
template <int N>
void Scrivi(dao::Recordset& rs, const char* nome, const Testo<N>& valore)
{
    Campo(rs, nome).setText(valore.str());
}

} // namespace model::campi
