// Reading a coded mention by its code and recording the tariff codes used per client.
#include "platform/forms/msgbox.h"
#include "support/Ditta.h"
#include "support/traccia.h"
#include "tariff/dati/TabelleTariffa.h"

#include <gtest/gtest.h>

using namespace tariff;

namespace {

class TabelleMenzioni : public testsupport::ConDitta {
protected:
    void Inserisci(const QString& codice, const QString& riga2, const QString& riga10)
    {
        shared::avvio.DbDogana->execute(
            QStringLiteral(
                "INSERT INTO TabellaMenzioni (MenzCodice, Menz31Descrizione2, Menz44Descrizione2) VALUES (?, ?, ?)"),
            {codice, riga2, riga10});
    }
    // Rows of TARICCLI as "client/code".
    QStringList Righe()
    {
        QStringList r;
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT TcCliente, TcTaric FROM TARICCLI ORDER BY TcCliente, TcTaric"));
        for (; !rs->eof(); rs->moveNext())
            r << QString::number((*rs)["TcCliente"].toLong()) + QLatin1Char('/') + (*rs)["TcTaric"].text();
        return r;
    }
};

TEST_F(TabelleMenzioni, LaMenzioneLettaRiempieOgniTestoAllaSuaLarghezza)
{
    Inserisci("M1", "~ABC", QString(93, QLatin1Char('X')));
    const RecordMenzione m = LeggiMenzione(QStringLiteral(" M1 "));
    EXPECT_EQ(m.CodiceMenzione, "M1");
    for (int i = 0; i < NumeroTestiMenzione; ++i)
        EXPECT_EQ(m.TestiMenzione[size_t(i)].size(), LarghezzeMenzione[size_t(i)]) << i;
    EXPECT_EQ(m.TestiMenzione[1], "~ABC" + QString(69, QLatin1Char(' ')));
    EXPECT_EQ(m.TestiMenzione[9], QString(93, QLatin1Char('X')));
    // Null fields read as blank texts.
    EXPECT_EQ(m.TestiMenzione[0], QString(66, QLatin1Char(' ')));
}

TEST_F(TabelleMenzioni, UnCodiceVuotoOSconosciutoNonDaMenzione)
{
    Inserisci("M1", "A", "B");
    for (const char* codice : {"", "   ", "M2", "M1' OR '1'='1"}) {
        const RecordMenzione m = LeggiMenzione(QString::fromUtf8(codice));
        EXPECT_TRUE(m.CodiceMenzione.isEmpty()) << codice;
        EXPECT_TRUE(m.TestiMenzione[1].trimmed().isEmpty()) << codice;
    }
}

TEST_F(TabelleMenzioni, IlCodiceConApostrofoVieneTrovato)
{
    Inserisci("D'ORO", "ORO", "");
    EXPECT_EQ(LeggiMenzione(QStringLiteral("D'ORO")).TestiMenzione[1].trimmed(), "ORO");
}

TEST_F(TabelleMenzioni, LaMenzioneDimostrativaELegataAUnaVoceDellaTariffa)
{
    auto rs =
        shared::avvio.DbTabdog->openSnapshot(QStringLiteral("SELECT SMENZIONIEX FROM TARIC WHERE SMENZIONIEX <> ''"));
    ASSERT_FALSE(rs->eof());
    EXPECT_FALSE(LeggiMenzione((*rs)["SMENZIONIEX"].text()).CodiceMenzione.isEmpty());
}

TEST_F(TabelleMenzioni, IlCodiceDelClienteVieneAggiuntoUnaSolaVolta)
{
    struct Caso {
        qint32 cliente;
        QString codice;
    };
    const Caso casi[] = {
        {123, "12345678"}, {123, "12345678"}, // the same pair again adds nothing
        {0, "12345678"},                      // no exporter
        {123, "        "},                    // no commodity code
        {123, ""},         {124, "12345678"}, {123, "87654321"},
    };
    for (const Caso& c : casi)
        AggiungiTaricCliente(c.cliente, c.codice);
    EXPECT_EQ(Righe(), QStringList({"123/12345678", "123/87654321", "124/12345678"}));
}

TEST_F(TabelleMenzioni, UnaTabellaNonScrivibileLasciaTuttoComEra)
{
    auto& db = *shared::avvio.DbDogana;
    AggiungiTaricCliente(123, QStringLiteral("11111111"));
    forms::ScriptedResponder risposte;

    // The table refuses every new row: no message, no exception, the rows as they were.
    db.execute(QStringLiteral("CREATE TRIGGER %1.Rifiuta BEFORE INSERT ON TARICCLI BEGIN SELECT RAISE(ABORT, "
                              "'sola lettura'); END")
                   .arg(db.alias()));
    {
        // Passed over, but not without a trace: a warning naming the write that failed.
        testsupport::TracciaCatturata traccia;
        EXPECT_NO_THROW(AggiungiTaricCliente(123, QStringLiteral("12345678")));
        ASSERT_EQ(traccia.righe().size(), 1u);
        EXPECT_EQ(traccia.righe()[0].tipo, QtWarningMsg);
        EXPECT_TRUE(traccia.righe()[0].testo.contains(QStringLiteral("ScriviTaricCli")))
            << traccia.righe()[0].testo.toStdString();
    }
    EXPECT_EQ(Righe(), QStringList{"123/11111111"});
    // Nothing was left half-written: once the table takes rows again the pair is added.
    db.execute(QStringLiteral("DROP TRIGGER %1.Rifiuta").arg(db.alias()));
    AggiungiTaricCliente(123, QStringLiteral("12345678"));
    EXPECT_EQ(Righe(), QStringList({"123/11111111", "123/12345678"}));

    // No table at all: the same, and no table made.
    db.execute(QStringLiteral("DROP TABLE TARICCLI"));
    {
        testsupport::TracciaCatturata traccia;
        EXPECT_NO_THROW(AggiungiTaricCliente(123, QStringLiteral("87654321")));
        ASSERT_EQ(traccia.righe().size(), 1u);
        EXPECT_EQ(traccia.righe()[0].tipo, QtWarningMsg);
    }
    EXPECT_FALSE(db.hasTable(QStringLiteral("TARICCLI")));
    EXPECT_TRUE(risposte.shown().empty());
}

} // namespace
