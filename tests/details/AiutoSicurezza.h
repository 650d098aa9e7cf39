#pragma once
// The demo company with the model in hand, scripted message boxes and the pictures of the windows.
#include "model/ModelloAperto.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "support/Ditta.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

namespace aiutoSicurezza {

namespace ft = forms::test;

constexpr qint32 kChiave = 70;

class DittaSicurezza : public testsupport::ConDitta {
protected:
    forms::ScriptedResponder risposte;
    // The model whose records the window edits.
    model::ModelloAperto aperto;

    // The program state is at its start values (the test main resets it): only the model's key.
    void SetUp() override { aperto.modello.ChiaveModello = kChiave; }

    // One value of a row read back with a query.
    QString Valore(const std::shared_ptr<dao::Database>& db, const QString& sql, const QVariantList& parametri,
                   const char* campo)
    {
        auto rs = db->openSnapshot(sql, parametri);
        if (rs->eof())
            return QStringLiteral("<nessuna riga>");
        return rs->field(campo).text();
    }
    QString Sicur(const char* campo, qint32 chiave = kChiave)
    {
        return Valore(shared::avvio.DbDogana, QStringLiteral("SELECT * FROM ModelloSicur WHERE BolBaseRif = ?"),
                      {chiave}, campo);
    }
    int RigheSicur()
    {
        return shared::avvio.DbDogana->openSnapshot(QStringLiteral("SELECT BolBaseRif FROM ModelloSicur"))
            ->recordCount();
    }
    QString DescrizioneDi(const QString& tabella, const QString& codice)
    {
        return Valore(shared::avvio.DbTabdog,
                      QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE CODICE = ?"), {codice},
                      "Descrizione");
    }
    // The boxes shown since the last clear, as "title|text".
    QStringList Messaggi() const
    {
        QStringList r;
        for (const auto& b : risposte.shown())
            r << b.title + QLatin1Char('|') + b.text;
        return r;
    }
};

// Saves the window's picture as build/screenshots/NAME.png.
inline QImage Fotografa(forms::Form& f) { return testsupport::screenshot(f.canvas(), f.Name()); }

} // namespace aiutoSicurezza
