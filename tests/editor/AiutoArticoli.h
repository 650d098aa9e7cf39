#pragma once
// Helpers of the articles-window tests: a demo company with a stored model, article rows written
// and read back with SQL, and the window loaded and shown on the model.

#include "editor/FexCorpo.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "platform/forms/testdriver.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace aiutoarticoli {

inline dao::Database& Db() { return *shared::avvio.DbDogana; }

// A model with header and footer rows; its key.
inline qint32 CreaModello()
{
    model::ModelloAperto aperto;
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    aperto.modello.ChiaveModello = 0;
    EXPECT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    const qint32 chiave = aperto.modello.ChiaveModello;
    aperto.tabelle = {};
    return chiave;
}

// An article row with a description line, the tariff code and the masses; a duty row and a
// documents row beside it when asked.
// The model in hand as the header leaves it for the articles window: a single declaration of
// `numero` articles, on article `articolo`, its first box.
inline void SullArticolo(model::ModelloAperto& aperto, qint32 chiave, int articolo, int numero)
{
    aperto.modello.ChiaveModello = chiave;
    aperto.ModelloCumulativo = QStringLiteral("N");
    aperto.StatoModello = 2;
    aperto.ArticoloCorrente = articolo;
    aperto.NumeroArticoli = numero;
    aperto.CampoArticolo = 1;
}

inline void Articolo(qint32 chiave, int n, const QString& descrizione, bool righe = true)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1, Bol33Taric8, "
                 "Bol35Lordo, Bol38Netto) VALUES (?, ?, ?, '84713000', ?, ?)",
                 {chiave, n, descrizione, n * 10.5, n * 9.5});
    if (!righe)
        return;
    Db().execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, Bol47TotaleImporto) "
                 "VALUES (?, ?, ?, ?)",
                 {chiave, n, QStringLiteral("A%1").arg(n), QStringLiteral("%1.50").arg(n)});
    Db().execute("INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt, BolDocNum, BolDocCod1) VALUES (?, ?, 1, ?)",
                 {chiave, n, QStringLiteral("D%1").arg(n)});
}

// Rows of a query, "|"-joined per row, rows joined with ";".
inline QString Righe(const QString& sql, const QVariantList& valori)
{
    QStringList righe;
    Db().readRows(sql, valori, [&](const dao::TextRow& r) {
        QStringList campi;
        for (int c = 0; c < r.count(); ++c)
            campi << r.text(c);
        righe << campi.join('|');
        return true;
    });
    return righe.join(';');
}

// The three tables of a model, article by article: "n:description:duty:document" per article.
inline QString Tabelle(qint32 chiave)
{
    return Righe("SELECT a.Bol32Articolo || ':' || RTRIM(COALESCE(a.Bol31Descrizione1, '')) || ':' || "
                 "COALESCE(RTRIM(t.Bol47Tributo1), '-') || ':' || COALESCE(d.BolDocCod1, '-') FROM ModelloArticoli a "
                 "LEFT JOIN ModelloTributi t ON t.BolBaseRif = a.BolBaseRif AND t.Bol32Articolo = a.Bol32Articolo "
                 "LEFT JOIN ModelloDocAll d ON d.BolBaseRif = a.BolBaseRif AND d.BolBaseArt = a.Bol32Articolo "
                 "WHERE a.BolBaseRif = ? ORDER BY a.Bol32Articolo",
                 {chiave});
}

// A demo company, a stored model and the articles window, every box answered by the script and
// the documents window closed at once.
class ConArticoli : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    forms::test::ModalDriver documenti{"GesNctsA", [](forms::Form& finestra) { finestra.Unload(); }};
    // The tariff windows: none, unless a test stands in for one.
    editor::CollegamentiEditor collegamenti = [] {
        editor::CollegamentiEditor c;
        c.senzaFinestre();
        return c;
    }();
    // The model being edited, as the header window hands it over.
    model::ModelloAperto aperto;
    std::unique_ptr<editor::FexCorpo> f;
    // The window driven as its user does, its boxes by index (made by Apri).
    std::optional<testsupport::Guida> g;
    qint32 chiave = 0;

    void SetUp() override
    {
        chiave = CreaModello();
        aperto.modello = {};
        aperto.modello.ChiaveModello = chiave;
        aperto.ModelloCumulativo = QStringLiteral("N");
        aperto.StatoModello = 2;
    }
    void TearDown() override
    {
        if (f && f->Loaded())
            f->Unload();
        g.reset();
        f.reset();
    }

    // Loads and shows the window on article `corrente` of `numero`.
    void Apri(int corrente, int numero)
    {
        aperto.ArticoloCorrente = corrente;
        aperto.NumeroArticoli = numero;
        aperto.CampoArticolo = 1;
        f = std::make_unique<editor::FexCorpo>(aperto, collegamenti);
        g.emplace(*f, &risposte).caselle(f->Txt);
        ASSERT_TRUE(f->Load());
        f->Show();
        forms::DoEvents();
    }

    forms::TextBox& box(int i) { return f->Txt[i]; }
    void comando(int i)
    {
        f->CmdA_Click(i);
        forms::DoEvents();
    }
};

} // namespace aiutoarticoli
