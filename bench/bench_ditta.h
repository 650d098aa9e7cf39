#pragma once
// The demo company of the benchmarks that open a model: its databases opened into shared::avvio
// as the start-up does, and an empty model of the catalogue entry STANDARD.
#include "model/ModelloAperto.h"
#include "platform/dao/dao.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"

#include <cstdio>
#include <cstdlib>

namespace banco {

// Opens the company of `cartella` (made by CreaDitta, code 01) and creates a model; its key.
inline qint32 ApriDittaConModello(const QString& cartella)
{
    auto& a = shared::avvio;
    a.PercorsoIni = cartella + shared::FileIni;
    a.DittaCorrente = QStringLiteral("01");
    a.CartellaDati = cartella;
    a.CartellaAbbPrt = cartella;
    a.PercorsoDogana = cartella + QStringLiteral("01/") + shared::FileDogana;
    a.PercorsoTabdog = cartella + shared::FileTabdog;
    dao::Workspace& ws = dao::defaultWorkspace();
    a.DbDogana = ws.openDatabase(a.PercorsoDogana);
    a.DbCompleto = ws.openDatabase(cartella + QStringLiteral("01/") + shared::FileCompleto);
    a.DbTabdog = ws.openDatabase(a.PercorsoTabdog);
    a.CodiceDichiarante = QStringLiteral("STANDARD");

    model::ModelloAperto aperto;
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    aperto.modello.ChiaveModello = 0;
    if (model::CreaModello(aperto.modello, aperto.tabelle) != 0) {
        std::fprintf(stderr, "model not created\n");
        std::exit(2);
    }
    const qint32 chiave = aperto.modello.ChiaveModello;
    aperto.tabelle = {};
    return chiave;
}

} // namespace banco
