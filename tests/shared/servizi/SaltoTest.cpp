// Rules of the jump-to-box window and of the package-type list.
#include "shared/servizi/Salto.h"

#include <gtest/gtest.h>

using namespace shared;

TEST(NumeroRiquadro, ByCallerAndTypedText)
{
    struct Caso {
        const char* chiamante;
        const char* tipo;
        int minimo, massimo;
        const char* testo;
        std::optional<int> atteso;
    };
    const std::optional<int> rifiutato;
    const Caso casi[] = {
        // Header: 48 and 49 are its boxes 31 and 32, 31 to 47 are not its own, A is 33.
        {"header", "T", 1, 33, "1", 1},
        {"header", "T", 1, 33, "30", 30},
        {"header", "T", 1, 33, "48", 31},
        {"header", "T", 1, 33, "49", 32},
        {"header", "T", 1, 33, "35", rifiutato},
        {"header", "T", 1, 33, "31", rifiutato},
        {"header", "T", 1, 33, "47", rifiutato},
        {"header", "T", 1, 33, "50", rifiutato},
        {"header", "T", 1, 33, "A", 33},
        {"header", "T", 1, 33, "a", 33},
        {"header", "T", 1, 33, "B", rifiutato},
        {"header", "T", 1, 33, "C", rifiutato},
        {"header", "T", 1, 33, "D", rifiutato},
        {"header", "T", 1, 33, "", rifiutato},
        {"header", "T", 1, 33, " 7", 7},
        // Articles: plain numbers.
        {"articles", "C", 31, 46, "31", 31},
        {"articles", "C", 31, 46, "46", 46},
        {"articles", "C", 31, 46, "A", 33},
        {"articles", "C", 31, 46, "47", rifiutato},
        {"articles", "C", 31, 46, "30", rifiutato},
        // Footer: B, C and D are 55 to 57.
        {"footer", "P", 50, 57, "50", 50},
        {"footer", "P", 50, 57, "57", 57},
        {"footer", "P", 50, 57, "B", 55},
        {"footer", "P", 50, 57, "c", 56},
        {"footer", "P", 50, 57, "D", 57},
        {"footer", "P", 50, 57, "A", rifiutato},
        {"footer", "P", 50, 57, "49", rifiutato},
        // Duty lines.
        {"duties", "U", 1, 8, "1", 1},
        {"duties", "U", 1, 8, "8", 8},
        {"duties", "U", 1, 8, "9", rifiutato},
        {"duties", "U", 1, 8, "0", rifiutato},
        // A sign or a letter ends the entry: the digits in front count.
        {"duties", "U", 1, 8, "3-", 3},
        {"articles", "C", 31, 46, "4x", rifiutato},
        {"header", "T", 1, 33, "-", rifiutato},
        // Pasted texts beyond a byte are refused, not an error.
        {"header", "T", 1, 33, "300", rifiutato},
        {"header", "T", 1, 33, "-5", rifiutato},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NumeroRiquadro(c.testo, c.tipo, c.minimo, c.massimo), c.atteso)
            << c.chiamante << " \"" << c.testo << "\"";
}

TEST(NumeroRiquadro, LabelAndWidthByKind)
{
    EXPECT_EQ(EtichettaSalto("U"), "Tributo n.");
    EXPECT_EQ(LunghezzaSalto("U"), 1);
    for (const char* tipo : {"T", "C", "P", "X"}) {
        EXPECT_EQ(EtichettaSalto(tipo), "Riquadro n.") << tipo;
        EXPECT_EQ(LunghezzaSalto(tipo), 2) << tipo;
    }
}

TEST(LeggiRigaColli, RowsAndNoPick)
{
    // Code in 6, description in 31, flag at 38.
    const QString casse = QStringLiteral("%1%2S").arg("CT", -6).arg("CASSA DI CARTONE", -31);
    const QString sfuso = QStringLiteral("%1%2N").arg("VQ", -6).arg("SFUSO", -31);
    const QString lungo = QStringLiteral("%1%2N").arg("ABCDE", -6).arg(QString(31, 'X'), -31);
    ASSERT_EQ(casse.size(), 38);

    SceltaCollo s = LeggiRigaColli(&casse);
    EXPECT_EQ(s.codice, "CT");
    EXPECT_EQ(s.descrizione, "CASSA DI CARTONE");
    EXPECT_TRUE(s.zeroValore);

    s = LeggiRigaColli(&sfuso);
    EXPECT_EQ(s.codice, "VQ");
    EXPECT_EQ(s.descrizione, "SFUSO");
    EXPECT_FALSE(s.zeroValore);

    // The description is taken from characters 7 to 36 only.
    s = LeggiRigaColli(&lungo);
    EXPECT_EQ(s.codice, "ABCDE");
    EXPECT_EQ(s.descrizione, QString(30, 'X'));

    s = LeggiRigaColli(nullptr);
    EXPECT_TRUE(s.codice.isEmpty());
    EXPECT_TRUE(s.descrizione.isEmpty());
    EXPECT_TRUE(s.zeroValore);
}
