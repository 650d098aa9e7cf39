#pragma once
// A demo company whose party table holds only the parties a test adds, with the program-wide
// state of the party windows reset.
#include "parties/Soggetti.h"
#include "platform/forms/forms.h"
#include "shared/Applicativi.h"
#include "shared/Clienti.h"
#include "shared/Nazioni.h"
#include "shared/Posizione.h"
#include "shared/Ricerca.h"
#include "shared/programma.h"
#include "support/Ditta.h"
#include "tables/Localita.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace aiuto {

struct Parte {
    qint32 codice = 0;
    QString ragione;
    QString partitaIva;
    QString codiceFiscale;
    QString nazione = QStringLiteral("IT");
    QVariant contabile = QString(); // a null QVariant stores Null
    QString cap;
    QString provincia;
};

inline void AzzeraParti()
{
    shared::ClienteTrovato = {};
    shared::ClasseAnagrafica = QStringLiteral(" ");
    shared::NazioneTrovata = {};
    shared::finestre = {};
    shared::applicativi = {};
    shared::ricerche = {};
    shared::messaggi = {};
    parties::soggetti = {};
    tables::localita = {};
}

class DittaParti : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraParti();
        shared::avvio.DbCompleto->execute(QStringLiteral("DELETE FROM Clienti"));
    }
    void TearDown() override { AzzeraParti(); }

    void aggiungi(const Parte& p)
    {
        shared::avvio.DbCompleto->execute(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliIndirizzo, CliLocalita, "
                           "CliCap, CliProvincia, CliNazione, CliPartitaIva, CliCodiceFiscale, CliTelefono, "
                           "CliContabile) VALUES (?, ?, ?, 'VIA ROMA 1', 'GENOVA', ?, ?, ?, ?, ?, '010 1', ?)"),
            {p.codice, p.ragione, p.ragione.left(20), p.cap, p.provincia, p.nazione, p.partitaIva, p.codiceFiscale,
             p.contabile});
    }
    // Parties 1..n named "PARTE nnnnn".
    void aggiungiMolte(int n)
    {
        dao::Transaction t;
        for (int i = 1; i <= n; ++i)
            aggiungi({i, QStringLiteral("PARTE %1").arg(i, 5, 10, QLatin1Char('0'))});
        t.commit();
    }
    int righeClienti()
    {
        auto rs = shared::avvio.DbCompleto->openSnapshot(QStringLiteral("SELECT CliCodice FROM Clienti"));
        return rs->recordCount();
    }

    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
};

// The window's client area as a picture under <build>/screenshots.
inline QImage Fotografa(forms::Form& f, const QString& nome)
{
    const QString cartella = testsupport::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(cartella);
    forms::DoEvents();
    const QImage img = f.canvas()->grab().toImage();
    EXPECT_TRUE(img.save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"))) << nome.toStdString();
    return img;
}

} // namespace aiuto
