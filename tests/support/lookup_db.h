#pragma once
// An empty company (testsupport::Ditta) for the lookup tests, with the program state reset after
// each case, and short writers of rows.
#include "platform/dao/dao.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>

namespace lookuptest {

class LookupDb : public ::testing::Test {
protected:
    void TearDown() override { shared::AzzeraStatoProgramma(); }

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
