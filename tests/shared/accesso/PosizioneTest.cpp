// Window placement under the main window and clear of the taskbar; remembered layouts.
#include "shared/accesso/Posizione.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// A main window at 1000,500, 12000 by 8000 twips, with a 60-twip border on each side and a
// caption and menu band of 810 twips: client area 11880 by 7130.
Principale principale() { return {{1000, 500, 12000, 8000}, QSize(11880, 7130)}; }

const QSize Schermo(1024 * 15, 768 * 15); // 15360 by 11520

} // namespace

TEST(PosizioneBarra, BandIsTheScreenLessItsAvailableArea)
{
    const QRect schermo(0, 0, 1024, 768);
    struct Caso {
        const char* nome;
        QRect disponibile;
        QRect banda;
    };
    const Caso casi[] = {
        {"bottom", QRect(0, 0, 1024, 728), QRect(0, 728, 1024, 40)},
        {"right", QRect(0, 0, 984, 768), QRect(984, 0, 40, 768)},
        {"top", QRect(0, 28, 1024, 740), QRect(0, 0, 1024, 28)},
        {"left", QRect(60, 0, 964, 768), QRect(0, 0, 60, 768)},
        {"none", QRect(0, 0, 1024, 768), QRect(0, 0, 0, 0)},
    };
    for (const auto& c : casi)
        EXPECT_EQ(BandaBarra(schermo, c.disponibile), c.banda) << c.nome;
    // A second screen to the right of the first: measured from its own corner.
    EXPECT_EQ(BandaBarra(QRect(1024, 0, 1280, 1024), QRect(1024, 0, 1280, 984)), QRect(0, 984, 1280, 40));
}

TEST(PosizioneBarra, SideHeightAndWidthFromTheRectangle)
{
    const qint32 altezza768 = 768 * 15;
    struct Caso {
        const char* nome;
        QRect rettangolo;
        Barra attesa;
    };
    const Caso casi[] = {
        {"bottom", QRect(0, 728, 1024, 40), {600, 15360, 0}},
        {"right", QRect(984, 0, 40, 768), {11520, 600, 1}},
        {"top", QRect(0, 0, 1024, 28), {420, 15360, 2}},
        {"left, full height", QRect(0, 0, 60, 768), {11520, 900, 3}},
        // At the corner and 400 pixels high on a 768-pixel screen: half the screen (5760) is not
        // above 6000, so it is a left bar.
        {"left, 400 high", QRect(0, 0, 60, 400), {6000, 900, 3}},
        {"no bar", QRect(0, 0, 0, 0), {0, 0, 2}},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ClassificaBarra(c.rettangolo, altezza768), c.attesa) << c.nome;
}

TEST(PosizionaMaschera, CandidatePlaceUnderTheReference)
{
    // top = 8000 - 7130 + 500 - 90 = 1280; left = (12000 - 11880) / 2 + 1000 = 1060
    const Barra nessuna{0, 0, 2};
    EXPECT_EQ(CalcolaPosizione(principale(), QPoint(1000, 500), QSize(4000, 3000), 0, Schermo, nessuna),
              QPoint(1060, 1280));
    // The offset moves it down; another reference moves it by that reference's place.
    EXPECT_EQ(CalcolaPosizione(principale(), QPoint(1000, 500), QSize(4000, 3000), 900, Schermo, nessuna),
              QPoint(1060, 2180));
    EXPECT_EQ(CalcolaPosizione(principale(), QPoint(3000, 2000), QSize(4000, 3000), 0, Schermo, nessuna),
              QPoint(3060, 2780));
}

TEST(PosizionaMaschera, PulledBackClearOfABottomOrRightTaskbar)
{
    struct Caso {
        const char* nome;
        Barra barra;
        QPoint atteso;
    };
    // Candidate 1060,1280; it would end at 11280 (bottom) and 10060 (right).
    const QSize alta(4000, 10000);
    const Caso casi[] = {
        // Bottom bar 600 high: 11520 - 600 < 11280, so its bottom meets the bar's top.
        {"bottom", {600, 15360, 0}, QPoint(1060, 11520 - 10000 - 600)},
        // No bottom bar: 11520 is not below 11280, so it stays.
        {"top bar ignored", {600, 15360, 2}, QPoint(1060, 1280)},
        {"left bar ignored", {11520, 6000, 3}, QPoint(1060, 1280)},
        {"right bar, clear", {11520, 600, 1}, QPoint(1060, 1280)},
    };
    for (const auto& c : casi)
        EXPECT_EQ(CalcolaPosizione(principale(), QPoint(1000, 500), alta, 0, Schermo, c.barra), c.atteso) << c.nome;

    // Right bar 6000 wide: 15360 - 6000 < 1060 + 9000, pulled left to end at the bar.
    EXPECT_EQ(CalcolaPosizione(principale(), QPoint(1000, 500), QSize(9000, 3000), 0, Schermo, {11520, 6000, 1}),
              QPoint(15360 - 9000 - 6000, 1280));
    // A window taller than the screen goes above the top edge: nothing keeps it at 0.
    EXPECT_EQ(CalcolaPosizione(principale(), QPoint(1000, 500), QSize(4000, 12000), 0, Schermo, {600, 15360, 0}).y(),
              11520 - 12000 - 600);
}

TEST(CalcolaLayout, MinimumsAreRaisedForTheCaller)
{
    int w = 3000, h = 4800;
    CalcolaLayout(std::nullopt, w, h, 0, true, QSize(), principale());
    EXPECT_EQ(w, 5000);
    EXPECT_EQ(h, 4800);
    w = 11900;
    h = 3999;
    CalcolaLayout(std::nullopt, w, h, 0, true, QSize(), principale());
    EXPECT_EQ(w, 11900);
    EXPECT_EQ(h, 4000);
}

TEST(CalcolaLayout, CasesByRowAndFlag)
{
    const auto riga = [](std::optional<qint32> l, std::optional<qint32> t, std::optional<qint32> w,
                         std::optional<qint32> h, int stato) {
        return RigaLayout{l, t, w, h, stato};
    };
    // Default place: 1000 + 80; 500 + 8000 - 7130 - 110 = 1260.
    const Rettangolo predefinito{1080, 1260, 11900, 6000};
    struct Caso {
        const char* nome;
        std::optional<RigaLayout> riga;
        int flag;
        bool ridimensionabile;
        bool massimizza;
        Rettangolo posto;
    };
    const Caso casi[] = {
        {"no row", std::nullopt, 0, true, false, predefinito},
        {"no row, fixed border keeps own size", std::nullopt, 0, false, false, {1080, 1260, 7000, 3000}},
        {"no row, flag above 0", std::nullopt, 1, true, true, {}},
        {"normal row", riga(200, 300, 13000, 7000, 0), 0, true, false, {200, 300, 13000, 7000}},
        {"width below minimum", riga(200, 300, 8000, 7000, 0), 0, true, false, {200, 300, 11900, 7000}},
        {"closed maximised", riga(200, 300, 13000, 7000, 2), 0, true, true, {}},
        {"maximised, back to normal", riga(200, 300, 13000, 7000, 2), -1, true, false, {200, 300, 13000, 7000}},
        {"closed minimised opens normal", riga(200, 300, 13000, 7000, 1), 0, true, false, {200, 300, 13000, 7000}},
        {"wider than 32767 twips", riga(-1500, 0, 40000, 33000, 0), 0, true, false, {-1500, 0, 40000, 33000}},
        {"left unreadable stays 0", riga(std::nullopt, 300, 13000, 7000, 0), 0, true, false, {0, 300, 13000, 7000}},
        {"height unreadable: default place", riga(200, 300, 13000, std::nullopt, 0), 0, true, false, predefinito},
    };
    for (const auto& c : casi) {
        int w = 11900, h = 6000;
        const EsitoLayout e = CalcolaLayout(c.riga, w, h, c.flag, c.ridimensionabile, QSize(7000, 3000), principale());
        EXPECT_EQ(e.massimizza, c.massimizza) << c.nome;
        if (!c.massimizza) {
            EXPECT_EQ(e.posto, c.posto) << c.nome;
        }
    }
}
