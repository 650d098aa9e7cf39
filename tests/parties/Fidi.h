#pragma once
// A company whose account table holds only the accounts a test adds (and whose party table only
// the parties it adds), with today fixed.
#include "Aiuto.h"
#include "shared/servizi/Orologio.h"
#include "support/Guida.h"

#include <QDate>

namespace aiuto {

struct Conto {
    QString codice;
    QString descrizione;
    qint32 cliente = 0;
    QVariant validita2 = 0; // a null QVariant stores Null
    double massimale = 0;
    QString codiceG = QStringLiteral("000001G");
    QVariant validita1 = 0;
};

inline const QDate Oggi(2024, 6, 15);

class DittaFidi : public DittaParti {
protected:
    void SetUp() override
    {
        DittaParti::SetUp();
        shared::avvio.DbDogana->execute(QStringLiteral("DELETE FROM TabellaFidi"));
        shared::FissaOggi(Oggi);
    }
    static qint32 giorno(const QDate& d) { return qint32(dao::dateToSerial(d)); }
    void conto(const Conto& c)
    {
        shared::avvio.DbDogana->execute(
            QStringLiteral("INSERT INTO TabellaFidi (CODICE, Descrizione, Cliente, CodFidoG, ObbligR1, ObbligRap, "
                           "Validita1, Validita2, Massimale, TipoPagamentoG, TipoPagamentoF) "
                           "VALUES (?, ?, ?, ?, 'OBBLIGATO', 'RAPPR', ?, ?, ?, 1, 0)"),
            {c.codice, c.descrizione, c.cliente, c.codiceG, c.validita1, c.validita2, c.massimale});
    }
    // Accounts F00001.. valid without end.
    void conti(int n)
    {
        dao::Transaction t;
        for (int i = 1; i <= n; ++i)
            conto({QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("CONTO %1").arg(i)});
        t.commit();
    }
    // A field of an account read back from the table.
    QVariant campo(const QString& codice, const QString& nome)
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT ") + nome + QStringLiteral(" FROM TabellaFidi WHERE CODICE = ?"), {codice});
        if (rs->eof())
            return QStringLiteral("<nessuno>");
        return (*rs)[0].value();
    }
    int contiSalvati()
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(QStringLiteral("SELECT CODICE FROM TabellaFidi"));
        return rs->recordCount();
    }
};

} // namespace aiuto
