#pragma once
// A temporary company with the code-table, clients and models databases built from db/*.sql and
// opened into shared::avvio; the lookup state is reset before and after each case.
#include "platform/dao/dao.h"
#include "shared/Clienti.h"
#include "shared/Nazioni.h"
#include "shared/Ricerca.h"
#include "shared/Uffici.h"
#include "shared/programma.h"
#include "support/tempdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace lookuptest {

inline QString LeggiSchema(const QString& nome)
{
    QFile f(testsupport::sourceDir() + "/db/" + nome);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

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
    void SetUp() override
    {
        AzzeraStato();
        dao::resetDefaultWorkspace();
        for (const char* nome : {"tabdog", "Completo", "dogana"}) {
            const QString file = dir.file(QString::fromLatin1(nome) + ".mdb");
            dao::createDatabase(file, LeggiSchema(QString::fromLatin1(nome) + ".sql"));
        }
        auto& ws = dao::defaultWorkspace();
        shared::avvio = {};
        shared::avvio.PercorsoTabdog = dir.file("tabdog.mdb");
        shared::avvio.DbTabdog = ws.openDatabase(dir.file("tabdog.mdb"));
        shared::avvio.DbCompleto = ws.openDatabase(dir.file("Completo.mdb"));
        shared::avvio.DbDogana = ws.openDatabase(dir.file("dogana.mdb"));
    }
    void TearDown() override
    {
        AzzeraStato();
        shared::avvio = {};
        dao::resetDefaultWorkspace();
    }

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

    testsupport::TempDir dir;
};

} // namespace lookuptest
