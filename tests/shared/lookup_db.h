#pragma once
// An empty company (testsupport::Ditta) for the lookup tests, with the lookup state reset before
// and after each case, and short writers of rows.
#include "platform/dao/dao.h"
#include "shared/Clienti.h"
#include "shared/Nazioni.h"
#include "shared/Ricerca.h"
#include "shared/Uffici.h"
#include "shared/programma.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>

namespace lookuptest {

inline void AzzeraStato()
{
    shared::ChiudiTabDog();
    shared::ricerche = {};
    shared::UfficioUscita = {};
    shared::campiUfficioUscita = {};
    shared::TaricCorrente = {};
    shared::NazioneTrovata = {};
    shared::ClienteTrovato = {};
    shared::ClientiTrovati.fill(0);
    shared::serieTestata = nullptr;
    shared::messaggi = {};
    shared::editor = {};
}

class LookupDb : public ::testing::Test {
protected:
    void SetUp() override { AzzeraStato(); }
    void TearDown() override { AzzeraStato(); }

    void Tabdog(const QString& sql, const QVariantList& valori = {}) { shared::avvio.DbTabdog->execute(sql, valori); }
    void Completo(const QString& sql, const QVariantList& valori = {})
    {
        shared::avvio.DbCompleto->execute(sql, valori);
    }
    void Dogana(const QString& sql, const QVariantList& valori = {}) { shared::avvio.DbDogana->execute(sql, valori); }
    // One row of a two-column code table.
    void Codice(const QString& tabella, const QString& codice, const QVariant& descrizione)
    {
        Tabdog("INSERT INTO " + tabella + " (CODICE, Descrizione) VALUES (?, ?)", {codice, descrizione});
    }

    testsupport::Ditta ditta{false};
};

} // namespace lookuptest
