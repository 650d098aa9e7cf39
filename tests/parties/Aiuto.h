#pragma once
// A demo company whose party table holds only the parties a test adds.
#include "parties/Soggetti.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Ditta.h"
#include "tables/Localita.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace aiuto {

struct Parte {
    Parte(qint32 c, const QString& r, const QString& piva = {}, const QString& cf = {},
          const QString& naz = QStringLiteral("IT"), const QVariant& classe = QString(), const QString& cp = {},
          const QString& prov = {})
        : codice(c), ragione(r), partitaIva(piva), codiceFiscale(cf), nazione(naz), contabile(classe), cap(cp),
          provincia(prov)
    {}
    qint32 codice;
    QString ragione;
    QString partitaIva;
    QString codiceFiscale;
    QString nazione;
    QVariant contabile; // a null QVariant stores Null
    QString cap;
    QString provincia;
};

// Between the rows of a table of cases inside one test: the party values back to their start
// (the one reset runs before each test).
inline void AzzeraParti()
{
    shared::ricerche.ClienteTrovato = {};
    shared::ricerche.ClasseAnagrafica = QStringLiteral(" ");
    shared::ricerche.NazioneTrovata = {};
    shared::finestre = {};
    shared::ricerche = {};
    shared::messaggi = {};
    parties::anagrafiche.soggetti = {};
    tables::localita = {};
}

class DittaParti : public ::testing::Test {
protected:
    void SetUp() override { shared::avvio.DbCompleto->execute(QStringLiteral("DELETE FROM Clienti")); }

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
    forms::DoEvents();
    return testsupport::screenshot(f.canvas(), nome);
}

} // namespace aiuto
