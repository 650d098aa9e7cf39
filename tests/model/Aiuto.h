#pragma once
// Helpers of the model-store tests: a company with the model tables open, rows written and read
// with SQL, and a models database whose column is narrower than the record field.

#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/programma.h"
#include "support/Ditta.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace aiuto {

// Closes the model tables and forgets the model in hand (a new models database comes in).
inline void AzzeraModello()
{
    model::tabelleModello = {};
    model::modello = {};
}

inline void ApriTutte()
{
    model::ApriTabTestata();
    model::ApriTabPiede();
    model::ApriTabArticoli();
    model::ApriTabTributi();
    model::ApriTabDocAll();
    shared::ApriTabSicur();
}

// The models database schema with one column declared narrower.
inline QString SchemaDogana(const QString& tabella = QString(), const QString& colonna = QString(), int larghezza = 0)
{
    QFile f(QStringLiteral(SARVEL_SOURCE_DIR "/db/dogana.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString sql = QString::fromUtf8(f.readAll());
    if (!tabella.isEmpty()) {
        const qsizetype inizio = sql.indexOf(QStringLiteral("CREATE TABLE %1 (").arg(tabella));
        EXPECT_GE(inizio, 0);
        QRegularExpression re(QStringLiteral("(\\b%1 TEXT\\()\\d+(\\))").arg(colonna));
        auto m = re.match(sql, inizio);
        EXPECT_TRUE(m.hasMatch()) << colonna.toStdString();
        sql.replace(m.capturedStart(), m.capturedLength(), m.captured(1) + QString::number(larghezza) + m.captured(2));
    }
    return sql;
}

// A company whose models database is replaced by one with the given schema.
class DittaModello : public ::testing::Test {
protected:
    testsupport::Ditta ditta{true};
    forms::ScriptedResponder risposte;

    void TearDown() override { shared::AzzeraStatoProgramma(); }

    // Reopens the models database as a new file made from `schema`.
    void UsaSchema(const QString& schema)
    {
        AzzeraModello();
        shared::tabelleComuni = {};
        const QString percorso = ditta.cartella() + QStringLiteral("stretto-%1.mdb").arg(++file_);
        dao::createDatabase(percorso, schema);
        shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    }

    dao::Database& db() { return *shared::avvio.DbDogana; }

    void Esegui(const QString& sql, const QVariantList& parametri = {}) { db().execute(sql, parametri); }

    // Inserts a row with the given columns (names are test constants).
    void Inserisci(const QString& tabella, const QVariantMap& colonne)
    {
        QStringList nomi, segni;
        QVariantList valori;
        for (auto it = colonne.begin(); it != colonne.end(); ++it) {
            nomi << it.key();
            segni << QStringLiteral("?");
            valori << it.value();
        }
        Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, nomi.join(','), segni.join(',')), valori);
    }

    // The value of a column of the first row matching `condizione` (bound to `chiave`).
    QVariant Colonna(const QString& tabella, const QString& colonna, const QString& condizione, const QVariantList& chiave)
    {
        auto rs = db().openSnapshot(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colonna, tabella, condizione), chiave);
        if (rs->eof())
            return QVariant(QStringLiteral("<nessuna riga>"));
        return rs->field(colonna).value();
    }

    int Righe(const QString& tabella, const QString& condizione = QStringLiteral("1=1"), const QVariantList& p = {})
    {
        auto rs = db().openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabella, condizione), p);
        return rs->recordCount();
    }

    // Seeks the header of `chiave` and reads it.
    void LeggiTestataDi(qint32 chiave)
    {
        model::ApriTabTestata();
        model::tabelleModello.RsTestata->seek(QStringLiteral("="), chiave);
        ASSERT_FALSE(model::tabelleModello.RsTestata->noMatch());
        model::LeggiTestata();
    }

private:
    int file_ = 0;
};

// A text of exactly n characters with accented letters and a leading "~" (a compressed row).
inline QString Pieno(int n, QChar primo = QLatin1Char('~'))
{
    static const QString motivo = QStringLiteral("ÀÉÈÌÒÙàéèìòùçÇ€ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString s(primo);
    while (s.size() < n)
        s += motivo;
    return s.left(n);
}

} // namespace aiuto
