// The queue output on a real CUPS server of the test's own (skipped where cupsd cannot start).
#include "platform/printer/pages.h"
#include "platform/printer/printers.h"
#include "support/cups.h"
#include "support/programmi.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace printer;

namespace {

class CodeCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.ready())
            SARVEL_MANCA_PROGRAMMA(server.whyNot().toStdString());
        ASSERT_TRUE(server.addQueue("PDFQ", "Coda PDF"));
        setPrinterList(nullptr);
    }

    // A one-page document named `nome` on `coda`: false when it does not begin.
    std::unique_ptr<PageOutput> inizia(const QString& coda, const QString& nome = QStringLiteral("EXB0004000001"))
    {
        auto out = openQueueOutput(coda, [nome] { return nome; });
        out->setFont({"Roman 10cpi", "Courier New", 12, false, 144});
        if (out->begin({15840, 17280, false}))
            out->text(0, 0, QStringLiteral("BOLLA"));
        return out;
    }

    testsupport::ServerCups server;
};

} // namespace

// The job reaches the queue whole, named after the print, on the form's own paper.
TEST_F(CodeCups, AJobIsNamedAndReachesTheQueueWhole)
{
    auto out = inizia("PDFQ");
    ASSERT_TRUE(out->begun()) << out->error().toStdString();
    out->end();
    EXPECT_EQ(out->error(), "");
    EXPECT_EQ(out->notice(), "");
    EXPECT_GT(out->jobId(), 0);
    const QByteArray pdf = server.waitOutput("PDFQ");
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const auto box = QRegularExpression(R"(/MediaBox \[([^\]]*)\])").match(QString::fromLatin1(pdf));
    EXPECT_EQ(box.captured(1).simplified(), "0 0 792.000000 864.000000"); // 11 x 12 in
    EXPECT_EQ(server.jobTitles("PDFQ"), QStringList{"EXB0004000001"});
    // The form's own paper, never fitted to the queue's: every field where the form has it.
    EXPECT_EQ(server.jobAttribute(out->jobId(), "media"), "Custom.792x864");
    EXPECT_EQ(server.jobAttribute(out->jobId(), "print-scaling"), "none");
}

// A queue that refuses jobs, before the document or while it is drawn, is said; no job exists.
TEST_F(CodeCups, ARefusingQueueIsSaidBeforeOrAfterTheDocument)
{
    server.run("cupsreject", {"PDFQ"});
    auto prima = inizia("PDFQ");
    EXPECT_FALSE(prima->begun());
    EXPECT_EQ(prima->error(), "STAMPA NON ESEGUITA SU Coda PDF (PDFQ): la coda non accetta lavori");

    server.run("cupsaccept", {"PDFQ"});
    auto durante = inizia("PDFQ");
    ASSERT_TRUE(durante->begun());
    server.run("cupsreject", {"PDFQ"});
    durante->end();
    EXPECT_EQ(durante->jobId(), 0);
    EXPECT_EQ(durante->error(), "STAMPA NON ESEGUITA SU Coda PDF (PDFQ): la coda non accetta lavori");
    EXPECT_TRUE(server.jobTitles("PDFQ").isEmpty());
}

// A stopped queue takes the job and holds it: the document ends well, with a notice.
TEST_F(CodeCups, AStoppedQueueHoldsTheJobAndSaysSo)
{
    server.run("cupsdisable", {"PDFQ"});
    auto out = inizia("PDFQ");
    ASSERT_TRUE(out->begun()) << out->error().toStdString();
    out->end();
    EXPECT_EQ(out->error(), "");
    EXPECT_GT(out->jobId(), 0);
    EXPECT_EQ(out->notice(), "LA CODA Coda PDF (PDFQ) E' FERMA: LA STAMPA EXB0004000001 RESTA IN ATTESA");
}

// A deleted queue and a server that is down: the reason, never an empty printer name.
TEST_F(CodeCups, AGoneQueueAndADownServerGiveTheirReason)
{
    server.run("lpadmin", {"-x", "PDFQ"});
    auto sparita = inizia("PDFQ");
    EXPECT_FALSE(sparita->begun());
    EXPECT_EQ(sparita->error(), "STAMPA NON ESEGUITA SU PDFQ: la coda non esiste");

    ASSERT_TRUE(server.addQueue("PDFQ", "Coda PDF"));
    server.stop();
    EXPECT_TRUE(installedPrinters().empty());
    const QString motivo = printServerProblem();
    EXPECT_TRUE(motivo.startsWith("il server di stampa ")) << motivo.toStdString();
    auto giu = inizia("PDFQ");
    EXPECT_FALSE(giu->begun());
    EXPECT_EQ(giu->error(), "STAMPA NON ESEGUITA SU PDFQ: " + motivo);
    // The chooser's printer gone with the server: no empty name.
    auto nessuna = inizia(QString());
    EXPECT_EQ(nessuna->error(), "STAMPA NON ESEGUITA: " + motivo);
}

// Two queues of one description: both listed, each by its own queue.
TEST_F(CodeCups, TwoQueuesOfOneDescriptionAreTwoPrinters)
{
    ASSERT_TRUE(server.addQueue("PDFQ2", "Coda PDF"));
    EXPECT_EQ(printServerProblem(), "");
    const auto elenco = installedPrinters();
    ASSERT_EQ(elenco.size(), 2u);
    ASSERT_TRUE(SelezionaStampante("PDFQ2"));
    EXPECT_EQ(currentPrinter().port, "PDFQ2");
    EXPECT_EQ(printerLabel(currentPrinter()), "Coda PDF (PDFQ2)");
    auto out = inizia(currentPrinter().port);
    out->end();
    EXPECT_GT(out->jobId(), 0);
    EXPECT_EQ(server.jobTitles("PDFQ2"), QStringList{"EXB0004000001"});
    EXPECT_TRUE(server.jobTitles("PDFQ").isEmpty());
}
