/*
 * Reads one coded mention by its code, and adds a commodity code to a customer's list. Both work
 * on the shared customs database and return quietly, with no message, on blank input, a closed
 * database or a data error.
 */
#include "tariff/TabelleTariffa.h"

#include "platform/dao/dao.h"
#include "shared/servizi/programma.h"

namespace tariff {

namespace {

// The fields of the 13 texts, in the order of the record.
const char* const CampiMenzione[NumeroTestiMenzione] = {
    "Menz31Descrizione1", "Menz31Descrizione2", "Menz31Descrizione3", "Menz31Descrizione4", "Menz31Descrizione5",
    "Menz31Descrizione6", "Menz31Descrizione7", "Menz31Descrizione8", "Menz44Descrizione1", "Menz44Descrizione2",
    "Menz44Descrizione3", "Menz44Descrizione4", "Menz44Descrizione5"};

} // namespace

// The code is filled in only after a record was found, so an empty CodiceMenzione tells the caller
// there is nothing to apply.
RecordMenzione LeggiMenzione(const QString& codice)
{
    RecordMenzione m;
    const QString chiave = codice.trimmed();
    const auto& db = shared::avvio.DbDogana;
    if (chiave.isEmpty() || !db)
        return m;
    try {
        auto rs = db->openSnapshot(QStringLiteral("SELECT * FROM TabellaMenzioni WHERE MenzCodice = ?"), {chiave});
        if (rs->eof())
            return m;
        m.CodiceMenzione = (*rs)["MenzCodice"].text();
        for (int i = 0; i < NumeroTestiMenzione; ++i) {
            try {
                m.impostaTesto(i, (*rs)[CampiMenzione[i]].text());
            } catch (const dao::Error&) {
                // a field that cannot be read leaves its text blank
            }
        }
    } catch (const dao::Error&) {
        // a mention that cannot be read is not applied
    }
    return m;
}

void AggiungiTaricCliente(qint32 cliente, const QString& taric8)
{
    // Brought to exactly 8 characters, "0101" becoming "0101" plus four blanks. Search and
    // insertion use the same padded form, so a pair already present is found and not added twice.
    const QString codice = taric8.size() >= 8 ? taric8.left(8) : taric8 + QString(8 - taric8.size(), QLatin1Char(' '));
    const auto& db = shared::avvio.DbDogana;
    if (cliente == 0 || codice.trimmed().isEmpty() || !db)
        return;
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = db->openTable(QStringLiteral("TARICCLI"));
    } catch (const dao::Error&) {
        return;
    }
    try {
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), QVariantList{cliente, codice});
        if (!rs->noMatch())
            return;
        rs->addNew();
        (*rs)["TcCliente"] = cliente;
        (*rs)["TcTaric"] = codice;
        rs->update();
    } catch (const dao::Error&) {
        // A failure after addNew leaves a new row pending, which is dropped here; the cancellation
        // can fail too, hence its own try.
        try {
            if (rs->editMode() != dao::EditMode::None)
                rs->cancelUpdate();
        } catch (const dao::Error&) {
        }
    }
}

} // namespace tariff
