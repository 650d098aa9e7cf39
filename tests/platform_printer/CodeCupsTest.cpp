// The queue output on a real CUPS server of the test's own (skipped where cupsd cannot start).
#include "platform/printer/pages.h"
#include "platform/printer/printers.h"
#include "platform/printer/queues.h"
#include "support/cups.h"
#include "support/programmi.h"

#include <QFileInfo>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cups/cups.h>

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
    // Named as the broker knows it, never by its socket.
    const QString motivo = printServerProblem();
    EXPECT_EQ(motivo, "il server di stampa di questo computer non risponde");
    auto giu = inizia("PDFQ");
    EXPECT_FALSE(giu->begun());
    EXPECT_EQ(giu->error(), "STAMPA NON ESEGUITA SU PDFQ: " + motivo);
    // The chooser's printer gone with the server: no empty name.
    auto nessuna = inizia(QString());
    EXPECT_EQ(nessuna->error(), "STAMPA NON ESEGUITA: " + motivo);
}

// A job made before the document is drawn (prepare): sent whole at the end; dropped, or drawing
// nothing, it is cancelled and nothing prints; its queue removed in between, the end says the queue
// is gone (not the system's "No such file or directory"), as it says when no job was made before.
TEST_F(CodeCups, AJobMadeBeforeTheDocumentIsSentOrCancelled)
{
    auto out = openQueueOutput("PDFQ", [] { return QStringLiteral("EXB0004000001"); });
    ASSERT_TRUE(out->begin({15840, 17280, false}));
    ASSERT_TRUE(out->prepare()) << out->error().toStdString();
    EXPECT_EQ(server.jobTitles("PDFQ"), QStringList{"EXB0004000001"});
    out->text(0, 0, QStringLiteral("BOLLA"));
    out->end();
    EXPECT_EQ(out->error(), "");
    EXPECT_GT(out->jobId(), 0);
    EXPECT_TRUE(server.waitOutput("PDFQ").startsWith("%PDF"));
    EXPECT_EQ(server.jobTitles("PDFQ").size(), 1);
    EXPECT_EQ(server.jobAttribute(out->jobId(), "media"), "Custom.792x864");

    for (const bool disegna : {false, true}) {
        auto annullato = openQueueOutput("PDFQ", [] { return QStringLiteral("EXB0004000002"); });
        ASSERT_TRUE(annullato->begin({15840, 17280, false}));
        ASSERT_TRUE(annullato->prepare());
        if (disegna) {
            annullato->text(0, 0, QStringLiteral("BOLLA"));
            annullato->abort();
        } else {
            annullato->end(); // nothing drawn: nothing to print
        }
        EXPECT_EQ(annullato->jobId(), 0);
    }
    // Both jobs made for EXB0004000002 are cancelled, never printed.
    cups_job_t* lavori = nullptr;
    const int n = cupsGetJobs(&lavori, "PDFQ", 0, CUPS_WHICHJOBS_ALL);
    int annullati = 0;
    for (int i = 0; i < n; ++i)
        if (QByteArray(lavori[i].title) == "EXB0004000002") {
            EXPECT_EQ(lavori[i].state, IPP_JSTATE_CANCELED);
            ++annullati;
        }
    cupsFreeJobs(n, lavori);
    EXPECT_EQ(annullati, 2);

    for (const bool preparato : {true, false}) {
        SCOPED_TRACE(preparato ? "job made first" : "job made at the end");
        ASSERT_TRUE(server.addQueue("LJ", "Laser PCL"));
        auto sparita = openQueueOutput("LJ", [] { return QStringLiteral("EXB0004000003"); });
        ASSERT_TRUE(sparita->begin({15840, 17280, false}));
        if (preparato) {
            ASSERT_TRUE(sparita->prepare());
        }
        sparita->text(0, 0, QStringLiteral("BOLLA"));
        server.run("lpadmin", {"-x", "LJ"});
        sparita->end();
        EXPECT_EQ(sparita->jobId(), 0);
        EXPECT_EQ(sparita->error(), "STAMPA NON ESEGUITA SU Laser PCL (LJ): la coda non esiste");
    }
    // Refusing jobs by the time the job is made.
    auto rifiuta = openQueueOutput("PDFQ", [] { return QStringLiteral("EXB0004000004"); });
    ASSERT_TRUE(rifiuta->begin({15840, 17280, false}));
    server.run("cupsreject", {"PDFQ"});
    EXPECT_FALSE(rifiuta->prepare());
    EXPECT_EQ(rifiuta->error(), "STAMPA NON ESEGUITA SU Coda PDF (PDFQ): la coda non accetta lavori");
}

// A job cancelled between its making and its document, its queue still there: the end says the
// job is no longer on the queue, not that the queue is gone, whether the server keeps the job
// cancelled (cancel -a, which takes the document and drops it) or purges it (-x, a job not found);
// nothing prints.
TEST_F(CodeCups, AJobCancelledBeforeItsDocumentIsSaidSo)
{
    ASSERT_TRUE(server.addQueue("LJ", "Laser PCL"));
    for (const QStringList& annulla : {QStringList{"-a", "LJ"}, QStringList{"-a", "-x", "LJ"}}) {
        SCOPED_TRACE(annulla.join(' ').toStdString());
        auto out = openQueueOutput("LJ", [] { return QStringLiteral("EXB0004000005"); });
        ASSERT_TRUE(out->begin({15840, 17280, false}));
        ASSERT_TRUE(out->prepare()) << out->error().toStdString();
        out->text(0, 0, QStringLiteral("BOLLA"));
        QString errore;
        server.run("cancel", annulla, &errore);
        ASSERT_EQ(errore, "");
        out->end();
        EXPECT_EQ(out->jobId(), 0);
        EXPECT_EQ(out->error(), "STAMPA NON ESEGUITA SU Laser PCL (LJ): il lavoro non e' piu' sulla coda");
        EXPECT_EQ(queueState("LJ").problem, "");
    }
    EXPECT_EQ(server.output("LJ"), "");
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

namespace {

// The document of a job the server still holds, as it was sent.
QByteArray documentoInviato(int job)
{
    ipp_t* richiesta = ippNewRequest(IPP_OP_CUPS_GET_DOCUMENT);
    ippAddString(richiesta, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 QStringLiteral("ipp://localhost/jobs/%1").arg(job).toUtf8().constData());
    ippAddInteger(richiesta, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "document-number", 1);
    QTemporaryFile file;
    if (!file.open())
        return {};
    ippDelete(cupsDoIORequest(CUPS_HTTP_DEFAULT, richiesta, "/", -1, file.handle()));
    file.seek(0);
    return file.readAll();
}

// Where pdftotext finds the first `parola` of `pdf`: the left and top of its box, in points from
// the page's top left corner; (-1, -1) when it is not there.
QPointF PostoParola(const QByteArray& pdf, const QString& parola)
{
    QTemporaryFile file;
    if (!file.open())
        return {-1, -1};
    file.write(pdf);
    file.flush();
    QProcess testo;
    testo.start(testsupport::Programma(QStringLiteral("pdftotext")), {"-bbox", file.fileName(), "-"});
    if (!testo.waitForFinished(30000)) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is needed";
        return {-1, -1};
    }
    const QString parole = QString::fromUtf8(testo.readAllStandardOutput());
    const auto trovata = QRegularExpression(R"re(<word xMin="(-?[0-9.]+)" yMin="(-?[0-9.]+)"[^>]*>)re" +
                                            QRegularExpression::escape(parola) + QStringLiteral("</word>"))
                             .match(parole);
    if (!trovata.hasMatch()) {
        ADD_FAILURE() << parola.toStdString() << " not in " << parole.toStdString();
        return {-1, -1};
    }
    return {trovata.captured(1).toDouble(), trovata.captured(2).toDouble()};
}

} // namespace

// What a queue takes for the form's page (11 x 12 in): the page itself where it takes that size
// (a size of its own, its custom sizes, a queue that tells nothing), else its own paper.
TEST(CartaDellaCoda, TheFormsPageOrTheQueuesOwnPaper)
{
    using S = QueueState::Size;
    const QSizeF modulo(792, 864);
    struct Caso {
        const char* nome;
        std::vector<S> misure;
        S predefinita;
        QByteArray media;
        const char* atteso;
        const char* mostrata;
    };
    const S a4{20990, 29704}, lettera{21590, 27940};
    const Caso casi[] = {
        {"nothing told", {}, {}, {}, "Custom.792x864", "11x12 (279 x 305 mm)"},
        {"custom sizes",
         {lettera, {2540, 10160, 352743, 352743}},
         lettera,
         "na_letter_8.5x11in",
         "Custom.792x864",
         "11x12 (279 x 305 mm)"},
        {"a size of its own", {a4, {27940, 30480}}, a4, "iso_a4_210x297mm", "na_11x12_11x12in", "11x12 (279 x 305 mm)"},
        {"A4 only", {lettera, a4}, a4, "iso_a4_210x297mm", "iso_a4_210x297mm", "A4 (210 x 297 mm)"},
        {"default without keyword", {lettera, a4}, lettera, {}, "na_letter_8.5x11in", "Letter (216 x 279 mm)"},
    };
    for (const Caso& c : casi) {
        QueueState s;
        s.sizes = c.misure;
        s.defaultSize = c.predefinita;
        s.defaultMedia = c.media;
        const Paper p = paperFor(s, modulo);
        EXPECT_EQ(p.media, c.atteso) << c.nome;
        EXPECT_EQ(p.shown, c.mostrata) << c.nome;
    }
    QueueState a4sola;
    a4sola.sizes = {a4};
    a4sola.defaultSize = a4;
    const Paper p = paperFor(a4sola, modulo);
    EXPECT_NEAR(p.points.width(), 595.0, 0.5);
    EXPECT_NEAR(p.points.height(), 842.0, 0.5);
}

// A queue on a driver without custom sizes (A4 by default): the job goes on A4, the page from the
// top left corner of the area its printer prints (the driver's margins of 4.23 mm) as the form is
// fed, never on the form's size for the filters to centre and crop; what runs off that area is known.
TEST_F(CodeCups, AQueueWithoutCustomSizesTakesThePageOnItsOwnPaperFromTheTopLeft)
{
    ASSERT_TRUE(server.addDriverQueue("PSA4", "Stampante A4", "drv:///sample.drv/generic.ppd", "A4"));
    server.run("cupsdisable", {"PSA4"}); // the job is held: its document is read back as sent
    auto out = openQueueOutput("PSA4", [] { return QStringLiteral("EXB0004000001"); });
    out->setFont({"Roman 10cpi", "Courier New", 12, false, 144});
    ASSERT_TRUE(out->begin({15840, 17280, false})) << out->error().toStdString();
    EXPECT_TRUE(out->areaSmaller());
    EXPECT_EQ(out->paperShown(), "A4 (210 x 297 mm)");
    EXPECT_NEAR(out->paperWidth(), 11900, 10); // 595 x 842 points, as the driver has it
    EXPECT_NEAR(out->paperHeight(), 16840, 10);
    EXPECT_NEAR(out->margins().left(), 240, 1); // 12 points each side
    EXPECT_NEAR(out->margins().top(), 240, 1);
    EXPECT_NEAR(out->printableWidth(), 11420, 10);
    out->text(7 * 144, 0, QStringLiteral("BOLLA"));        // the form's first row, after the margin
    out->text(80 * 144, 240, QStringLiteral("DESTRA"));    // runs off the right edge
    out->text(7 * 144, 70 * 240, QStringLiteral("FONDO")); // the row that A4 cuts
    out->end();
    ASSERT_GT(out->jobId(), 0) << out->error().toStdString();
    EXPECT_EQ(server.jobAttribute(out->jobId(), "media"), "iso_a4_210x297mm");
    EXPECT_EQ(server.jobAttribute(out->jobId(), "print-scaling"), "none");
    ASSERT_EQ(out->offPaper().size(), 2u);
    EXPECT_EQ(out->offPaper()[0], (OffPaper{80.0 * 144, 240.0, 1}));
    EXPECT_EQ(out->offPaper()[1], (OffPaper{7.0 * 144, 70.0 * 240, 1}));

    const QByteArray pdf = documentoInviato(out->jobId());
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const auto box = QRegularExpression(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])").match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 841.9, 0.5);
    // The first word where the form has it: 7 columns (50.4 pt) from the printable area's left
    // edge, on its top row.
    const QPointF bolla = PostoParola(pdf, "BOLLA");
    EXPECT_NEAR(bolla.x(), 12 + 50.4, 1.5);
    EXPECT_NEAR(bolla.y(), 12 + 2, 2.5);
}

// A LaserJet queue on its PCL driver prints only within its hardware margins (18 points at the sides,
// 36 at the top and bottom), which the queue reports: the form's first row goes on the printer's
// first row, 36 points down, and its columns count from the printable area's left edge, so the
// brokers' offsets keep their meaning; what the margins cut is known, row and column.
TEST_F(CodeCups, ALaserQueuesMarginsAreReadAndThePagePlacedWithinThem)
{
    ASSERT_TRUE(server.addDriverQueue("LJA4", "Laser A4", "drv:///sample.drv/laserjet.ppd", "A4"));
    const QueueState stato = queueState("LJA4");
    ASSERT_EQ(stato.problem, "");
    EXPECT_EQ(stato.defaultMargins, (QueueState::Margins{635, 1270, 635, 1270}));
    const Paper a4 = paperFor(stato, QSizeF(792, 864));
    EXPECT_EQ(a4.media, "iso_a4_210x297mm");
    EXPECT_NEAR(a4.margins.left(), 18, 0.1);
    EXPECT_NEAR(a4.margins.top(), 36, 0.1);
    EXPECT_NEAR(a4.margins.right(), 18, 0.1);
    EXPECT_NEAR(a4.margins.bottom(), 36, 0.1);

    server.run("cupsdisable", {"LJA4"}); // the job is held: its document is read back as sent
    auto out = openQueueOutput("LJA4", [] { return QStringLiteral("EXB0004000001"); });
    out->setFont({"Roman 10cpi", "Courier New", 12, false, 144});
    ASSERT_TRUE(out->begin({15840, 17280, false})) << out->error().toStdString();
    EXPECT_TRUE(out->areaSmaller());
    EXPECT_EQ(out->margins(), QMarginsF(360, 720, 360, 720));
    EXPECT_NEAR(out->printableWidth(), 11186, 10);                  // 77.7 columns at 10 characters to the inch
    EXPECT_NEAR(out->printableHeight(), 15398, 10);                 // 64.2 rows of 12 points
    out->text(7 * 144, 0, QStringLiteral("076100"));                // row 1: the office
    out->text(7 * 144, 2 * 240, QStringLiteral("IT01234560991"));   // row 3: the VAT number
    out->text(70 * 144, 33 * 240, QStringLiteral("N. 0000012345")); // row 34 to column 83
    out->text(7 * 144, 64 * 240, QStringLiteral("RIGA 65"));        // half in the bottom margin
    out->end();
    ASSERT_GT(out->jobId(), 0) << out->error().toStdString();
    ASSERT_EQ(out->offPaper().size(), 2u);
    EXPECT_EQ(out->offPaper()[0], (OffPaper{70.0 * 144, 33.0 * 240, 1}));
    EXPECT_EQ(out->offPaper()[1], (OffPaper{7.0 * 144, 64.0 * 240, 1}));

    const QByteArray pdf = documentoInviato(out->jobId());
    ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(40).toStdString();
    const QPointF ufficio = PostoParola(pdf, "076100");
    EXPECT_NEAR(ufficio.x(), 18 + 50.4, 1.5);
    EXPECT_NEAR(ufficio.y(), 36 + 2, 2.5);
    const QPointF partita = PostoParola(pdf, "IT01234560991");
    EXPECT_NEAR(partita.y(), 36 + 24 + 2, 2.5);
}

// The margins of the paper a job goes on: the media database's for that size (the greatest where a
// size is listed twice, borderless and not), a custom range's, else the default paper's, else the
// greatest the queue lists.
TEST(CartaDellaCoda, TheMarginsOfThePaperChosen)
{
    using S = QueueState::Size;
    using M = QueueState::Margins;
    const S a4{20990, 29704}, lettera{21590, 27940}, libera{2540, 10160, 352743, 352743};
    QueueState s;
    s.sizes = {a4, lettera};
    s.defaultSize = a4;
    s.sizeMargins = {{a4, {0, 0, 0, 0}},
                     {a4, {340, 500, 340, 500}},
                     {lettera, {635, 423, 635, 423}},
                     {libera, {100, 200, 300, 400}}};
    s.defaultMargins = {1, 2, 3, 4};
    s.supportedMargins = {700, 800, 900, 1000};
    EXPECT_EQ(marginsFor(s, 20990, 29704), (M{340, 500, 340, 500}));
    EXPECT_EQ(marginsFor(s, 21590, 27940), (M{635, 423, 635, 423}));
    EXPECT_EQ(marginsFor(s, 27940, 30480), (M{100, 200, 300, 400})); // 11 x 12 in, a custom size
    s.sizeMargins.clear();
    EXPECT_EQ(marginsFor(s, 20990, 29704), (M{1, 2, 3, 4}));
    EXPECT_EQ(marginsFor(s, 21590, 27940), (M{700, 800, 900, 1000}));
    EXPECT_EQ(marginsFor(QueueState(), 21590, 27940), M{}); // a queue that tells nothing
}
