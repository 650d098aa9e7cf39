// The connections of the window families up to higher libraries: every one is made at start-up,
// and those of windows not built yet are exactly the ones listed here.
#include "catalogue/Collegamenti.h"
#include "details/CollegamentiDettagli.h"
#include "editor/CollegamentiEditor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(Collegamenti, OgniCollegamentoEFattoAllAvvio)
{
    catalogue::CollegaFinestre();
    std::vector<shared::CollegamentoBase*> tutti = editor::collegamenti().tutti();
    for (const shared::CollegamentoBase* c : details::collegamenti().tutti())
        tutti.push_back(const_cast<shared::CollegamentoBase*>(c));
    std::set<std::string> assenti;
    for (const shared::CollegamentoBase* c : tutti) {
        EXPECT_TRUE(c->pieno()) << c->nome();
        if (c->assente())
            assenti.insert(c->nome());
    }
    const std::set<std::string> daCostruire = {
        "editor: account search",      "editor: offices of exit",    "editor: print dialog",
        "menu: exchange rates",        "menu: package types",        "menu: offices of exit",
        "menu: certificates",          "menu: coded mentions",       "menu: EDI authorisations",
        "menu: places of inspection",  "menu: client tariff codes",  "menu: debit accounts",
        "menu: provinces",             "menu: countries",            "menu: operators",
        "menu: branches",              "menu: Italian customs offices", "menu: EU customs offices",
        "menu: localities",            "menu: tariff search",        "menu: printer pairing",
        "articles: tariff search",     "articles: tariff record"};
    EXPECT_EQ(assenti, daCostruire);
}

TEST(Collegamenti, UnCollegamentoVuotoNonTace)
{
    shared::Collegamento<void()> vuoto{"test"};
    EXPECT_FALSE(vuoto.pieno());
    EXPECT_THROW(vuoto(), std::logic_error);
    shared::Collegamento<bool()> senza{"test"};
    senza.senzaFinestra();
    EXPECT_TRUE(senza.assente());
    EXPECT_FALSE(senza());
    senza = [] { return true; };
    EXPECT_FALSE(senza.assente());
    EXPECT_TRUE(senza());
}
