// The rate of a currency in force at a date, from the customs exchange rates.
#include "support/Ditta.h"
#include "tables/dati/Cambi.h"

#include <gtest/gtest.h>

namespace {

void Cambio(const QString& valuta, const QDate& data, double cambio)
{
    shared::avvio.DbTabdog->execute("INSERT INTO CAMBIDOGANALI (CmbCodice, CmbData, CmbCambio) VALUES (?, ?, ?)",
                                    {valuta, double(dao::zeroDate().daysTo(data)), cambio});
}

struct Caso {
    const char* valuta;
    QDate data;
    bool trovato;
    double cambio;
    QDate dal;
};

class Cambi : public testsupport::ConDittaVuota {
protected:
    void SetUp() override
    {
        // Master rows (01/01/1990, no rate) and rates; "USE" sorts right after "USD".
        Cambio("USD", QDate(1990, 1, 1), 7);
        Cambio("USD", QDate(2024, 3, 1), 1.08);
        Cambio("USD", QDate(2024, 4, 1), 1.07);
        Cambio("GBP", QDate(1990, 1, 1), 2);
        Cambio("USE", QDate(1990, 1, 1), 3);
    }
};

} // namespace

TEST_F(Cambi, LatestRowOnOrBeforeTheDateOfThatCurrency)
{
    const Caso casi[] = {
        {"USD", QDate(2024, 3, 15), true, 1.08, QDate(2024, 3, 1)},
        {"USD", QDate(2024, 3, 1), true, 1.08, QDate(2024, 3, 1)},
        {"USD", QDate(2024, 4, 1), true, 1.07, QDate(2024, 4, 1)},
        {"USD", QDate(2030, 12, 31), true, 1.07, QDate(2024, 4, 1)},
        {"usd", QDate(2024, 3, 15), true, 1.08, QDate(2024, 3, 1)},
        // Only the master row before the date: no rate.
        {"USD", QDate(2024, 2, 29), false, 0, {}},
        {"USD", QDate(1990, 1, 1), false, 0, {}},
        {"USD", QDate(1989, 12, 31), false, 0, {}},
        // The row before the key belongs to another currency.
        {"USE", QDate(2025, 1, 1), false, 0, {}},
        {"USF", QDate(2025, 1, 1), false, 0, {}},
        {"AAA", QDate(2025, 1, 1), false, 0, {}},
        {"GBP", QDate(2025, 1, 1), false, 0, {}},
    };
    for (const Caso& c : casi) {
        const tables::CambioTrovato r = tables::CambioInVigore(c.valuta, c.data);
        SCOPED_TRACE(std::string(c.valuta) + " " + c.data.toString("dd/MM/yyyy").toStdString());
        EXPECT_EQ(r.trovato, c.trovato);
        if (c.trovato) {
            EXPECT_DOUBLE_EQ(r.cambio, c.cambio);
            EXPECT_EQ(r.data, c.dal);
        }
    }
}

TEST_F(Cambi, ClosedDatabaseIsAnError)
{
    shared::avvio.DbTabdog.reset();
    EXPECT_THROW(tables::CambioInVigore("USD", QDate(2024, 3, 15)), dao::Error);
}
