/*
 * Builds the stored data that the search tests run on. Before each test the fixture writes four
 * declarations through small insert helpers, which tests also call to add rows of their own, one
 * by one or in bulk. A header goes in together with its footer, while articles and outcomes are
 * separate inserts tied to it by the key alone, so a declaration can be left incomplete on
 * purpose. The counting helpers read the same database back, to show what a delete removed or
 * left.
 */
#pragma once
// A demo company with stored declarations and their outcomes: 42 (three articles), 43 (no outcome
// row), 44 (no article 1), 1000042 (its register series begins with "."), each with a footer.
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "search/dati/LettureRicerca.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/screenshot.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace aiuto {

// Filled by position in brace lists, so the field order matters: swapping two of the three dates
// or the two countries still compiles and stores wrong data.
struct DatiBolla {
    qint32 chiave;
    QString piva, nome, cumulativa, serie;
    int numeroPS;
    QDate dataPS, dichiarazione, accettazione;
    QString nazione17, nazione15;
    int articoli;
};

class DittaRicerca : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dichiarazione({42,
                       "IT01234567890",
                       "ALFA SPA",
                       "N",
                       "PS01",
                       100,
                       {2024, 1, 10},
                       {2024, 1, 9},
                       {2024, 1, 11},
                       "US",
                       "DE",
                       3});
        Articolo(42, 1, "84713000", "00", "0005");
        Articolo(42, 2, "84714100", "00", "");
        Articolo(42, 3, "39269097", "00", "");
        Esito(42, 5, "SV1", "24IT0000000000000A");
        // 43 does have article 1, so the missing outcome is the one thing that keeps it out of the
        // list.
        Dichiarazione({43, "IT09999999999", "GAMMA SRL", "N", "PS01", 101, {}, {2024, 2, 1}, {}, "US", "DE", 1});
        Articolo(43, 1, "84713000", "00", "");
        Dichiarazione(
            {44, "IT05555555555", "DELTA SNC", "N", "PS01", 50, {2024, 3, 5}, {2024, 3, 1}, {}, "US", "DE", 1});
        // The header declares one article but the only row is number 2, so the detail list shows
        // "2/1" while the one-row-per-declaration list skips 44.
        Articolo(44, 2, "84713000", "00", "");
        Esito(44, 0, "", "");
        // Name and VAT number sort opposite ways against 42: BETA follows ALFA, but "01234567890"
        // precedes "IT01234567890". The sort test relies on this.
        Dichiarazione(
            {1000042, "01234567890", "BETA SRL", "A", ".EXP", 20, {2024, 2, 15}, {2024, 2, 14}, {}, "CH", "FR", 1});
        Articolo(1000042, 1, "84713000", "12", "");
        Esito(1000042, 3, "", "");
    }

    dao::Database& db() { return *shared::avvio.DbDogana; }
    // The same as the windows hold it.
    const shared::ArchivioDati& archivio() { return shared::avvio.DbDogana; }
    // An invalid date, such as one given as {}, becomes an empty QVariant, so the column gets no
    // date.
    static QVariant Data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

    void Dichiarazione(const DatiBolla& d)
    {
        // The first twelve columns take the bound values in this order; the other six are the same
        // for every declaration.
        db().execute(
            QStringLiteral("INSERT INTO Modellobase (BolKey, Bol02SpeditorePiva, Bol02Speditore1, BolCumulativa,"
                           " BolSeriePS, BolNumeroPS, BolDataPS, BolDataDichiarazione, BolDataAccettazione,"
                           " Bol17CasellaA, Bol15CasellaA, Bol05Articoli, Bol14DichiarantePiva, Bol01Formulario,"
                           " Bol01Dichiarazione, Bol01Transito, BolSezioneDoganale, BolDichiarante)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'IT07777777777', 'EX', '1', '', '123',"
                           " 'STANDARD')"),
            {d.chiave, d.piva, d.nome, d.cumulativa, d.serie, d.numeroPS, Data(d.dataPS), Data(d.dichiarazione),
             Data(d.accettazione), d.nazione17, d.nazione15, double(d.articoli)});
        db().execute(QStringLiteral("INSERT INTO ModelloPiede (BolBaseRif) VALUES (?)"), {d.chiave});
    }
    void Articolo(qint32 chiave, int n, const QString& taric8, const QString& taric2, const QString& addizionale)
    {
        db().execute(QStringLiteral("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol33Taric2,"
                                    " Bol33Addizionale1) VALUES (?, ?, ?, ?, ?)"),
                     {chiave, n, taric8, taric2, addizionale});
    }
    void Esito(qint32 chiave, int numero, const QString& svincolo, const QString& mrn)
    {
        db().execute(QStringLiteral("INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum, BolEdiSvincoloCod, BolEdiMRN)"
                                    " VALUES (?, ?, ?, ?)"),
                     {chiave, numero, svincolo, mrn});
    }
    // `quante` declarations keyed from `dopo` + 1 on, each with article 1 and an outcome, made
    // alike (exporter, series PS01, dates of 1 March 2023) but for what `imposta(i, d)` sets
    // (`i` from 1).
    void Molte(qint32 dopo, int quante, const std::function<void(int, DatiBolla&)>& imposta)
    {
        dao::Transaction t;
        for (int i = 1; i <= quante; ++i) {
            DatiBolla d{dopo + i,     "IT01234567890", "ALFA SPA", "N",  "PS01", 0,
                        {2023, 3, 1}, {2023, 3, 1},    {},         "US", "DE",   1};
            // Runs before the inserts, so a key changed here also reaches the article and the
            // outcome. With `dopo` 100 and `quante` 3 the keys start as 101, 102 and 103.
            imposta(i, d);
            Dichiarazione(d);
            Articolo(d.chiave, 1, "84713000", "00", "");
            Esito(d.chiave, 5, "SV1", "");
        }
        t.commit();
    }
    // Rows of a table with BolBaseRif (BolKey for Modellobase) = `chiave`.
    int Righe(const char* tabella, qint32 chiave)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // only the key is bound.
        const QString campo = QLatin1String(tabella) == QLatin1String("Modellobase") ? QStringLiteral("BolKey")
                                                                                     : QStringLiteral("BolBaseRif");
        int n = 0;
        db().readRows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(QLatin1String(tabella), campo),
                      {chiave}, [&n](const dao::TextRow& r) {
                          n = r.text(0).toInt();
                          return false;
                      });
        return n;
    }
    // The declaration's rows in the six model tables and the outcome table, "table:count" each.
    QString Tabelle(qint32 chiave)
    {
        // Tests compare the whole string, so table order and spacing matter. After SetUp, 42 gives
        // "Modellobase:1 ModelloArticoli:3 ModelloTributi:0 ModelloPiede:1 ModelloDocAll:0
        // ModelloSicur:0 BollaEsito:1".
        QStringList s;
        for (const char* t : {"Modellobase", "ModelloArticoli", "ModelloTributi", "ModelloPiede", "ModelloDocAll",
                              "ModelloSicur", "BollaEsito"})
            s << QStringLiteral("%1:%2").arg(QLatin1String(t)).arg(Righe(t, chiave));
        return s.join(QLatin1Char(' '));
    }

    // A member, so it is constructed before SetUp, whose inserts already need the open database.
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;
};

} // namespace aiuto
