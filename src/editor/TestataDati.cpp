/*
 * Finds a model's header and foot rows by key, puts them in edit and drops edits left pending. A
 * lookup moves the recordset held in the model's tables, so it must come before the edit, which
 * works on the current row. The last two functions use shared handles instead: with no handle they
 * do nothing, and a database failure there is traced, not thrown.
 */
#include "editor/TestataDati.h"

#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

namespace editor {

bool TrovaTestata(model::TabelleModello& tabelle, qint32 chiave)
{
    dao::Recordset& testata = *tabelle.RsTestata;
    testata.seek(QStringLiteral("="), chiave);
    return !testata.noMatch();
}

bool TrovaPiede(model::TabelleModello& tabelle, qint32 chiave)
{
    dao::Recordset& piede = *tabelle.RsPiede;
    piede.seek(QStringLiteral("="), chiave);
    return !piede.noMatch();
}

void BloccaTestata(model::TabelleModello& tabelle) { tabelle.RsTestata->edit(); }

void BloccaPiede(model::TabelleModello& tabelle)
{
    dao::Recordset& piede = *tabelle.RsPiede;
    // An edit needs a current row, so a lookup that found no foot ends here as a dao::Error.
    if (piede.noMatch())
        throw dao::Error(dao::errNoCurrentRecord);
    piede.edit();
}

void RilasciaTestataPiede(model::TabelleModello& tabelle)
{
    for (auto* rs : {tabelle.RsTestata.get(), tabelle.RsPiede.get()}) {
        // The try stands inside the loop so that a failure on the header still lets the foot be
        // released.
        try {
            if (rs && rs->editMode() != dao::EditMode::None)
                rs->cancelUpdate();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
}

QStringList PrimiCodiciTabDog(int quanti)
{
    QStringList codici;
    if (!shared::ricerche.RsTabDog)
        return codici;
    // A failure part way keeps the codes already read, so the list may be shorter than `quanti`.
    try {
        dao::Recordset& rs = *shared::ricerche.RsTabDog;
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral(">="), QStringLiteral(" "));
        if (!rs.noMatch())
            while (!rs.eof() && codici.size() < quanti) {
                codici << rs[QStringLiteral("CODICE")].text();
                rs.moveNext();
            }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    return codici;
}

void RegistraUfficioEdi(const QString& codice, const QString& descrizione)
{
    try {
        if (!shared::avvio.DbDogana)
            return;
        auto rs = shared::avvio.DbDogana->openTable(QStringLiteral("DoganeEDI"));
        rs->setIndex(QStringLiteral("primaria"));
        bool nuovo = true;
        // A failed lookup leaves `nuovo` true and the row is still tried; a code already present
        // keeps its stored description.
        try {
            rs->seek(QStringLiteral("="), codice);
            nuovo = rs->noMatch();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
        if (nuovo) {
            rs->addNew();
            (*rs)["CODICE"] = codice;
            (*rs)["Descrizione"] = descrizione;
            rs->update();
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

} // namespace editor
