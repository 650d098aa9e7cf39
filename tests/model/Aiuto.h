#pragma once
// Helpers of the model-store tests: a company with the model tables open, rows written and read
// with SQL, and a models database whose column is narrower than the record field.

#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "platform/dao/dao.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Uffici.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <span>
#include <variant>
#include <gtest/gtest.h>

namespace aiuto {

// Closes the model tables and forgets the model in hand (a new models database comes in).
inline void AzzeraModello(model::ModelloAperto& aperto)
{
    aperto.tabelle = {};
    aperto.modello = {};
}

inline void ApriTutte(model::ModelloAperto& aperto)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    model::ApriTabArticoli(aperto.tabelle);
    model::ApriTabTributi(aperto.tabelle);
    model::ApriTabDocAll(aperto.tabelle);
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
    // The article in hand and the count of articles, as the header window keeps them.
    model::ModelloAperto aperto;

    void TearDown() override { shared::AzzeraStatoProgramma(); }

    // Reopens the models database as a new file made from `schema`.
    void UsaSchema(const QString& schema)
    {
        AzzeraModello(aperto);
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
    QVariant Colonna(const QString& tabella, const QString& colonna, const QString& condizione,
                     const QVariantList& chiave)
    {
        auto rs =
            db().openSnapshot(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colonna, tabella, condizione), chiave);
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
        model::ApriTabTestata(aperto.tabelle);
        aperto.tabelle.RsTestata->seek(QStringLiteral("="), chiave);
        ASSERT_FALSE(aperto.tabelle.RsTestata->noMatch());
        shared::MostraErrore(model::LeggiTestata(aperto.modello, aperto.tabelle));
        aperto.NumeroArticoli = aperto.modello.Testata.TotArticoli; // as the header window
    }

private:
    int file_ = 0;
};

// The company with every model table open and the model 500's article 7 in hand.
class DittaModelloAperto : public DittaModello {
protected:
    void SetUp() override
    {
        DittaModello::SetUp();
        ApriTutte(aperto);
        aperto.modello.ChiaveModello = 500;
        aperto.ArticoloCorrente = 7;
    }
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

// A number as text of at most `larghezza` characters that the column type can hold: the largest
// whole number for whole-number columns, else ones ending in ".5".
inline QString NumeroPieno(int larghezza, dao::FieldType tipo)
{
    using T = dao::FieldType;
    const int cifre = tipo == T::Byte ? 2 : tipo == T::Integer ? 4 : tipo == T::Long ? 9 : 0;
    if (cifre > 0 || larghezza < 3)
        return QString(qMin(larghezza, cifre > 0 ? cifre : larghezza), QLatin1Char('9'));
    return QString(larghezza - 2, QLatin1Char('1')) + QStringLiteral(".5");
}

// Fills every member that the table both reads and writes with a value at the limit of the member
// and of its column: texts at full width (accented letters included), the largest whole numbers,
// numbers in text as wide as the field, a leap day. `seme` varies the values between records.
template <class R>
void RiempiColonne(std::span<const model::campi::Colonna<R>> tabella, R& r, dao::Recordset& rs, int seme = 0)
{
    using model::campi::Conversione;
    for (const auto& c : tabella) {
        if (c.ha(model::campi::NonLetta) || c.ha(model::campi::NonScritta))
            continue;
        c.perOgniColonna([&](const char* nome, int i) {
            const dao::Field f = rs.field(QString::fromLatin1(nome));
            const int n = seme + i;
            const int colonna = f.type() == dao::FieldType::Text ? f.size() : 50;
            const QChar primo = n == 0 ? QLatin1Char('~') : QChar(u'A' + n % 26);
            const bool numero = c.conversione == Conversione::Numero || c.conversione == Conversione::NumeroIniziale;
            std::visit(
                [&](auto&& m) {
                    using M = std::decay_t<decltype(m)>;
                    if constexpr (std::is_same_v<M, model::campi::VistaTesto>) {
                        m.assegna(numero ? NumeroPieno(m.larghezza(), f.type())
                                         : Pieno(qMin(m.larghezza(), colonna), primo));
                    } else if constexpr (std::is_same_v<M, QString*>) {
                        *m = Pieno(colonna, primo);
                    } else if constexpr (std::is_same_v<M, double*>) {
                        *m = 1234567.125 + n;
                    } else if constexpr (std::is_same_v<M, qint32*>) {
                        *m = 2147483647 - n;
                    } else if constexpr (std::is_same_v<M, qint16*>) {
                        *m = qint16(32767 - n);
                    } else if constexpr (std::is_same_v<M, quint8*>) {
                        *m = quint8(255 - n);
                    } else {
                        *m = QDate(2024, 2, 29).addDays(n);
                    }
                },
                c.campo(r, i));
        });
    }
}

} // namespace aiuto
