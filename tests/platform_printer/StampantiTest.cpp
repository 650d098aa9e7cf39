/*
 * Checks the list of installed printers and the current printer kept with it, both reached through
 * free functions, so their state outlives a call. Each test but the last puts an ElencoFisso in
 * scope, which replaces the list in use until it is destroyed. The tests read Stampanti() and
 * StampanteCorrente(), change the choice with SelezionaStampante or the list with imposta, and
 * read again. The last asks an ElencoSistema directly and passes on a machine without printers
 * too.
 */
#include "platform/printer/stampanti.h"

#include <gtest/gtest.h>

using namespace printer;

namespace {

std::vector<Stampante> treStampanti()
{
    return {{"Laser Ufficio", "laser_ufficio"}, {"Ad Aghi", "aghi"}, {"PDF", "pdf"}};
}

} // namespace

TEST(Stampanti, FixedListReplacesTheSystemListAndComesBack)
{
    // impostaElenco returns the list it replaces, so setting null and putting the answer back
    // reads the pointer in use.
    ElencoStampanti* prima = impostaElenco(nullptr);
    impostaElenco(prima);
    {
        ElencoFisso elenco(treStampanti(), "Ad Aghi");
        auto s = Stampanti();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].nome, "Laser Ufficio");
        EXPECT_EQ(s[0].porta, "laser_ufficio");
        EXPECT_EQ(s[2].nome, "PDF");
    }
    EXPECT_EQ(impostaElenco(prima), prima);
}

TEST(Stampanti, CurrentPrinterStartsAtTheDefault)
{
    ElencoFisso elenco(treStampanti(), "Ad Aghi");
    EXPECT_EQ(StampanteCorrente().nome, "Ad Aghi");
    EXPECT_EQ(StampanteCorrente().porta, "aghi");
}

TEST(Stampanti, WithoutADefaultTheFirstPrinterIsCurrent)
{
    ElencoFisso elenco(treStampanti());
    EXPECT_EQ(StampanteCorrente().nome, "Laser Ufficio");
}

TEST(Stampanti, NoPrinterInstalled)
{
    ElencoFisso elenco({});
    EXPECT_TRUE(Stampanti().empty());
    EXPECT_TRUE(StampanteCorrente().nome.isEmpty());
    EXPECT_FALSE(SelezionaStampante("PDF"));
    EXPECT_FALSE(SelezionaStampante(""));
}

TEST(Stampanti, SelectionIgnoresCaseAndKeepsTheInstalledName)
{
    ElencoFisso elenco(treStampanti(), "Ad Aghi");
    struct Caso {
        const char* chiesto;
        bool trovato;
        const char* corrente;
    };
    // The rows run in order on one list: the two refused requests are expected to leave what the
    // second row selected.
    const Caso casi[] = {
        {"pdf", true, "PDF"},
        {"LASER UFFICIO", true, "Laser Ufficio"},
        {"Laser", false, "Laser Ufficio"}, // no such printer: the current one stays
        {"", false, "Laser Ufficio"},
        {"ad aghi", true, "Ad Aghi"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(SelezionaStampante(c.chiesto), c.trovato) << c.chiesto;
        EXPECT_EQ(StampanteCorrente().nome, c.corrente) << c.chiesto;
    }
}

TEST(Stampanti, ARemovedCurrentPrinterFallsBackToTheDefault)
{
    ElencoFisso elenco(treStampanti(), "Ad Aghi");
    ASSERT_TRUE(SelezionaStampante("PDF"));
    elenco.imposta({{"Laser Ufficio", "laser_ufficio"}, {"Ad Aghi", "aghi"}});
    EXPECT_EQ(StampanteCorrente().nome, "Ad Aghi");
}

TEST(Stampanti, ANewListForgetsTheCurrentPrinter)
{
    ElencoFisso primo(treStampanti(), "Ad Aghi");
    ASSERT_TRUE(SelezionaStampante("PDF"));
    // PDF is in this list too, so only a forgotten choice gives the new default.
    ElencoFisso secondo(treStampanti(), "Laser Ufficio");
    EXPECT_EQ(StampanteCorrente().nome, "Laser Ufficio");
}

TEST(Stampanti, SystemListGivesNamesAndQueues)
{
    // Whatever the machine has: every entry has a queue, and a name.
    ElencoSistema sistema;
    for (const auto& s : sistema.installate()) {
        EXPECT_FALSE(s.nome.isEmpty());
        EXPECT_FALSE(s.porta.isEmpty());
    }
}
