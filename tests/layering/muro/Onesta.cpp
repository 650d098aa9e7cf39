// Compiles: a window holding handles it only keeps, moves, asks and lets go, showing the data
// layer's errors and values.
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/servizi/StatoAvvio.h"

#include <utility>

// Stands for a window that owns its database handle and its table handle; the function below
// replaces both through the shared functions, without dereferencing either.
struct Finestra {
    shared::ArchivioDati db;
    shared::TabellaDati tabella;
    shared::TabellaRecord record;
};

int Usa(Finestra& w)
{
    // The weak handle owns nothing, so Blocca may give an empty one; that case leaves with 0
    // before any table is opened.
    const shared::ArchivioDebole debole = shared::avvio.DbTabdog;
    w.db = debole.Blocca();
    if (!w.db)
        return 0;
    // The old table moves out first, so it stays held while the new one opens. Being declared
    // outside the try, altra also releases it when an error skips the reset.
    shared::TabellaDati altra = std::move(w.tabella);
    try {
        w.tabella = shared::ApriTabellaGesTab(w.db, QStringLiteral("DOGANE"));
        const int lunghezza = shared::LunghezzaCampo(w.db, QStringLiteral("DOGANE"), QStringLiteral("CODICE"));
        shared::LeggiRigheElenco(w.db, shared::QueryGesLocalita(QStringLiteral("ROMA"), 10),
                                 [](const dao::TextRow& r) { return !r.text(0).isEmpty(); });
        shared::ChiudiTabellaDati(w.tabella);
        altra.reset();
        return lunghezza + dao::serialToDate(dao::dateToSerial(dao::zeroDate())).day();
    } catch (const dao::Error& e) {
        return shared::MostraErroreLettura(QStringLiteral("DOGANE"), e);
    }
}
