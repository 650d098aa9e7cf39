#pragma once
// Helpers of the header-window tests: a demo company with the program state reset, the window
// loaded and shown on a model, rows read back with SQL.

#include "editor/FexTesta.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Tasti.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/Stato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Ditta.h"
#include "support/Guida.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace aiutoeditor {

inline void AzzeraStato() { shared::AzzeraStatoProgramma(); }

// Rows of a table, or those of one model.
inline int Righe(const QString& tabella, const QString& dove = QString(), const QVariantList& valori = {})
{
    auto rs = shared::avvio.DbDogana->openSnapshot(QStringLiteral("SELECT COUNT(*) FROM ") + tabella +
                                                       (dove.isEmpty() ? QString() : QStringLiteral(" WHERE ") + dove),
                                                   valori);
    return rs->field(0).toLong();
}

inline QString Campo(const QString& tabella, const QString& campo, const QString& chiave, qint32 valore)
{
    auto rs = shared::avvio.DbDogana->openSnapshot(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(campo, tabella, chiave), {valore});
    return rs->eof() ? QStringLiteral("<nessuna riga>") : shared::RTrimSpazi(rs->field(0).text());
}

// A demo company and the header window, with every message box answered by the script.
class ConFinestra : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
    // The windows the header window opens: none, unless a test stands in for one.
    editor::CollegamentiEditor collegamenti = [] {
        editor::CollegamentiEditor c;
        c.senzaFinestre();
        return c;
    }();
    editor::FexTesta::Figli figli;
    // The model being edited, made as ApriTestata makes it.
    model::ModelloAperto aperto;
    std::unique_ptr<editor::FexTesta> f;
    // The window driven as its user does, its boxes by index (made by Apri).
    std::optional<testsupport::Guida> g;

    void SetUp() override { shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD"); }
    void TearDown() override
    {
        if (f && f->Loaded())
            f->Unload();
        g.reset();
        f.reset();
    }

    // Loads and shows (not modally) the window on a model; false when it was refused.
    bool Apri(qint32 chiave, bool cumulativa = false)
    {
        aperto.modello.ChiaveModello = chiave;
        aperto.ModelloCumulativo = cumulativa ? QStringLiteral("S") : QStringLiteral("N");
        f = std::make_unique<editor::FexTesta>(aperto, collegamenti);
        g.emplace(*f, &risposte).caselle(f->Txt);
        f->figli = figli;
        f->Load();
        if (shared::messaggi.NumeroErrore != 0)
            return false;
        f->Show();
        forms::DoEvents();
        return true;
    }

    forms::TextBox& box(int i) { return f->Txt[i]; }
    // USCITA answered Yes.
    void abbandona()
    {
        g->rispondi(forms::vbYes);
        g->clic(f->CmdT[3]);
    }
};

// The header window on a new model, abandoned at the end of the case.
class ConNuovoModello : public ConFinestra {
protected:
    void SetUp() override
    {
        ConFinestra::SetUp();
        ASSERT_TRUE(Apri(0));
    }
    void TearDown() override
    {
        if (f && f->Loaded())
            abbandona();
        ConFinestra::TearDown();
    }
};

} // namespace aiutoeditor
