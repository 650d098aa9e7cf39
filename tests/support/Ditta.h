#pragma once
// A company in a temporary folder: settings file and the four databases (optionally with the demo
// rows), opened on the default workspace into shared::avvio as the start-up does. The program-wide
// state (shared::AzzeraStatoProgramma) is reset on creation and again, with the default workspace,
// at the end.

#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/Stato.h"
#include "support/tempdir.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

class Ditta {
public:
    explicit Ditta(bool demo = true, const QString& codice = QStringLiteral("01"))
    {
        shared::AzzeraStatoProgramma();
        dao::resetDefaultWorkspace();
        codice_ = codice;
        cartella_ = dir_.path() + QStringLiteral("/dati/");
        const shared::EsitoDitta esito = shared::CreaDitta(cartella_, demo, codice);
        if (!esito.riuscito)
            throw dao::Error(dao::errDiskOrIo, esito.messaggio);
        auto& a = shared::avvio;
        a.PercorsoIni = cartella_ + shared::FileIni;
        a.DittaCorrente = codice;
        a.CartellaDati = cartella_;
        a.CartellaAbbPrt = cartella_;
        a.PercorsoDogana = cartella_ + codice + QLatin1Char('/') + shared::FileDogana;
        a.PercorsoTabdog = cartella_ + shared::FileTabdog;
        dao::Workspace& ws = dao::defaultWorkspace();
        a.DbDogana = ws.openDatabase(a.PercorsoDogana);
        a.DbCompleto = ws.openDatabase(percorsoCompleto());
        a.DbTabdog = ws.openDatabase(a.PercorsoTabdog);
    }
    ~Ditta()
    {
        try {
            shared::AzzeraStatoProgramma();
        } catch (...) {
        }
        dao::resetDefaultWorkspace();
    }
    Ditta(const Ditta&) = delete;
    Ditta& operator=(const Ditta&) = delete;

    // Data folder, ending with "/".
    QString cartella() const { return cartella_; }
    QString percorsoCompleto() const { return cartella_ + codice_ + QLatin1Char('/') + shared::FileCompleto; }
    QString percorsoAbbPrt() const { return cartella_ + shared::FileAbbPrt; }

private:
    TempDir dir_;
    QString codice_;
    QString cartella_;
};

// GoogleTest fixture with a demo company.
class ConDitta : public ::testing::Test {
protected:
    Ditta ditta{true};
};

// GoogleTest fixture with an empty company (tables without rows).
class ConDittaVuota : public ::testing::Test {
protected:
    Ditta ditta{false};
};

// The search indexes of the models file, dropped as in a file made before them.
inline QStringList TogliIndiciRicerca(dao::Database& db)
{
    QStringList nomi;
    db.readRows(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'index' AND name LIKE '%Chiave'")
                    .arg(db.alias()),
                {}, [&](const dao::TextRow& r) {
                    nomi << r.text(0);
                    return true;
                });
    for (const QString& n : nomi)
        db.execute(QStringLiteral("DROP INDEX \"%1\".\"%2\"").arg(db.alias(), n));
    return nomi;
}

} // namespace testsupport
