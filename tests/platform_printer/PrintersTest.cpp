#include "platform/printer/printers.h"

#include <gtest/gtest.h>

using namespace printer;

namespace {

std::vector<Printer> treStampanti()
{
    return {{"Laser Ufficio", "laser_ufficio"}, {"Ad Aghi", "aghi"}, {"PDF", "pdf"}};
}

} // namespace

TEST(Printers, FixedListReplacesTheSystemListAndComesBack)
{
    PrinterList* prima = setPrinterList(nullptr);
    setPrinterList(prima);
    {
        FixedPrinters elenco(treStampanti(), "Ad Aghi");
        auto s = installedPrinters();
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].name, "Laser Ufficio");
        EXPECT_EQ(s[0].port, "laser_ufficio");
        EXPECT_EQ(s[2].name, "PDF");
    }
    EXPECT_EQ(setPrinterList(prima), prima);
}

TEST(Printers, CurrentPrinterStartsAtTheDefault)
{
    FixedPrinters elenco(treStampanti(), "Ad Aghi");
    EXPECT_EQ(currentPrinter().name, "Ad Aghi");
    EXPECT_EQ(currentPrinter().port, "aghi");
}

TEST(Printers, WithoutADefaultTheFirstPrinterIsCurrent)
{
    FixedPrinters elenco(treStampanti());
    EXPECT_EQ(currentPrinter().name, "Laser Ufficio");
}

TEST(Printers, NoPrinterInstalled)
{
    FixedPrinters elenco({});
    EXPECT_TRUE(installedPrinters().empty());
    EXPECT_TRUE(currentPrinter().name.isEmpty());
    EXPECT_FALSE(SelezionaStampante("PDF"));
    EXPECT_FALSE(SelezionaStampante(""));
}

TEST(Printers, SelectionIgnoresCaseAndKeepsTheInstalledName)
{
    FixedPrinters elenco(treStampanti(), "Ad Aghi");
    struct Caso {
        const char* chiesto;
        bool trovato;
        const char* corrente;
    };
    const Caso casi[] = {
        {"pdf", true, "PDF"},
        {"LASER UFFICIO", true, "Laser Ufficio"},
        {"Laser", false, "Laser Ufficio"}, // no such printer: the current one stays
        {"", false, "Laser Ufficio"},
        {"ad aghi", true, "Ad Aghi"},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(SelezionaStampante(c.chiesto), c.trovato) << c.chiesto;
        EXPECT_EQ(currentPrinter().name, c.corrente) << c.chiesto;
    }
}

// A printer selected whose queue has gone since stays current, as it was known: a print on it
// stops there, never goes to the default queue in its place.
TEST(Printers, ARemovedCurrentPrinterStaysCurrent)
{
    FixedPrinters elenco(treStampanti(), "Ad Aghi");
    ASSERT_TRUE(SelezionaStampante("PDF"));
    const Printer scelta = currentPrinter();
    elenco.set({{"Laser Ufficio", "laser_ufficio"}, {"Ad Aghi", "aghi"}});
    EXPECT_EQ(currentPrinter().port, scelta.port);
    EXPECT_EQ(currentPrinter().name, "PDF");
    EXPECT_FALSE(printerQueueState(currentPrinter().port).problem.isEmpty());
    // Back on the server, under a new description: the installed one.
    elenco.set({{"Coda PDF", scelta.port}});
    EXPECT_EQ(currentPrinter().name, "Coda PDF");
    forgetCurrentPrinter();
    EXPECT_EQ(currentPrinter().name, "Coda PDF"); // no default: the first
}

TEST(Printers, ANewListForgetsTheCurrentPrinter)
{
    FixedPrinters primo(treStampanti(), "Ad Aghi");
    ASSERT_TRUE(SelezionaStampante("PDF"));
    FixedPrinters secondo(treStampanti(), "Laser Ufficio");
    EXPECT_EQ(currentPrinter().name, "Laser Ufficio");
}

TEST(Printers, SystemListGivesNamesAndQueues)
{
    // Whatever the machine has: every entry has a queue, and a name.
    SystemPrinters sistema;
    for (const auto& s : sistema.installed()) {
        EXPECT_FALSE(s.name.isEmpty());
        EXPECT_FALSE(s.port.isEmpty());
    }
}

TEST(Printers, APrinterIsFoundByItsQueueElseByADescriptionItAloneHas)
{
    const std::vector<Printer> elenco{{"Coda PDF", "PDFQ"}, {"Coda PDF", "PDFQ2"}, {"Laser Ufficio", "laser"}};
    struct Caso {
        const char* memorizzato;
        int trovata; // index, -1 for none
    };
    const Caso casi[] = {
        {"PDFQ2", 1},         // the queue: the second of one description
        {"pdfq2", 1},         // CUPS names ignore case
        {"Laser Ufficio", 2}, // a pairing stored by description, one printer has it
        {"Coda PDF", -1},     // two printers share it: neither is taken for it
        {"Sparita", -1},      {"", -1},
    };
    for (const Caso& c : casi) {
        const Printer* p = findPrinter(elenco, c.memorizzato);
        EXPECT_EQ(p ? int(p - elenco.data()) : -1, c.trovata) << c.memorizzato;
    }
    EXPECT_EQ(printerLabel(elenco[1]), "Coda PDF (PDFQ2)");
    EXPECT_EQ(printerLabel({"", "raw"}), "raw");
    EXPECT_EQ(printerLabel({"raw", "raw"}), "raw");
}

TEST(Printers, TheSecondOfTwoPrintersOfOneDescriptionBecomesCurrentByItsQueue)
{
    FixedPrinters elenco({{"Coda PDF", "PDFQ"}, {"Coda PDF", "PDFQ2"}}, "PDFQ");
    EXPECT_TRUE(SelezionaStampante("PDFQ2"));
    EXPECT_EQ(currentPrinter().port, "PDFQ2");
    EXPECT_FALSE(SelezionaStampante("Coda PDF"));
    EXPECT_EQ(currentPrinter().port, "PDFQ2");
}

// The print server is named as a broker knows it: this computer's, whatever its socket, else its host.
TEST(Printers, ThePrintServerIsNamedAsTheBrokerKnowsIt)
{
    const std::pair<const char*, const char*> casi[] = {
        {"/run/cups/cups.sock", "il server di stampa di questo computer"},
        {"/tmp/sarvel-x/cups.sock", "il server di stampa di questo computer"},
        {"localhost", "il server di stampa di questo computer"},
        {"localhost:631", "il server di stampa di questo computer"},
        {"127.0.0.1:631", "il server di stampa di questo computer"},
        {"[::1]:631", "il server di stampa di questo computer"},
        {"stampa.ufficio.local:631", "il server di stampa stampa.ufficio.local"},
        {"10.0.0.5", "il server di stampa 10.0.0.5"},
    };
    for (const auto& [server, nome] : casi)
        EXPECT_EQ(printServerName(server), nome) << server;
}
