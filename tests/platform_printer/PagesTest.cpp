// Page outputs: the lazy page break, the recording printer, the columns of the PDF.
#include "platform/printer/pages.h"
#include "support/contenuto.h"
#include "support/disco.h"
#include "support/sololettura.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <ctime>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace printer;

namespace {

PageSetup Pagina() { return {15840, 17280, false}; }

} // namespace

TEST(Pages, APageBreakCountsOnlyWhenSomethingIsDrawnAfterIt)
{
    RecordingPrinter registro;
    auto out = openQueueOutput("aghi");
    ASSERT_TRUE(out->begin(Pagina()));
    out->newPage(); // nothing drawn yet: no page
    out->text(0, 0, " ");
    EXPECT_EQ(out->pages(), 0);
    out->text(720, 240, "RIGA 1");
    out->newPage();
    out->newPage();
    out->text(720, 240, "RIGA 2");
    out->newPage(); // the end follows: no blank page
    out->end();
    ASSERT_EQ(registro.count(), 1);
    const auto& doc = registro.document(0);
    EXPECT_EQ(doc.destination, "aghi");
    EXPECT_EQ(doc.pages, 2);
    EXPECT_TRUE(doc.ended);
    const auto testi = doc.texts();
    ASSERT_EQ(testi.size(), 2u);
    EXPECT_EQ(testi[0].page, 1);
    EXPECT_EQ(testi[1].page, 2);
    EXPECT_EQ(doc.calls.front().kind, CallKind::Begin);
    EXPECT_EQ(doc.calls.back().kind, CallKind::End);
}

TEST(Pages, ADocumentNeverBegunDrawsNothing)
{
    RecordingPrinter registro;
    auto out = openQueueOutput("aghi");
    out->text(0, 0, "TESTO");
    out->newPage();
    out->end();
    EXPECT_EQ(out->pages(), 0);
    EXPECT_TRUE(registro.document(0).texts().empty());
    EXPECT_FALSE(registro.document(0).ended);
}

TEST(Pages, ARefusedQueueDoesNotBegin)
{
    RecordingPrinter registro;
    registro.refuse("rotta");
    auto out = openQueueOutput("rotta");
    EXPECT_FALSE(out->begin(Pagina()));
    EXPECT_FALSE(out->begun());
    EXPECT_FALSE(out->error().isEmpty());
}

TEST(Pages, PdfIsRecordedOnlyWhenAsked)
{
    RecordingPrinter registro(true);
    auto out = openPdfOutput("/tmp", [] { return QStringLiteral("x.pdf"); });
    ASSERT_TRUE(out->begin(Pagina()));
    out->text(0, 0, "A");
    out->end();
    ASSERT_EQ(registro.count(), 1);
    EXPECT_EQ(registro.document(0).destination, "/tmp");
}

// Each column of a line in its own cell of the PDF: a letter with a combining accent, an emoji
// and a joined emoji take one cell each, so what follows them stays in its column.
TEST(Pages, PdfDrawsEachColumnInItsCell)
{
    testsupport::TempDir dir;
    const QStringList righe{
        QStringLiteral("AXB Z"),
        QStringLiteral("AE") + QChar(0x0301) + QStringLiteral("B Z"),
        QStringLiteral("A") + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("B Z"),
        QStringLiteral("A") + QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7") + QStringLiteral("B Z"),
    };
    {
        auto out = openPdfOutput(dir.path(), [] { return QStringLiteral("colonne.pdf"); });
        out->setFont({QStringLiteral("Roman 10cpi"), QStringLiteral("Liberation Mono"), 12, false, 144});
        ASSERT_TRUE(out->begin(Pagina()));
        for (qsizetype i = 0; i < righe.size(); ++i)
            out->text(720, 720 + 480 * double(i), righe[i]);
        out->end();
        ASSERT_TRUE(out->error().isEmpty()) << out->error().toStdString();
    }
    QProcess testo;
    testo.start(QStringLiteral("pdftotext"), {"-bbox", dir.file("colonne.pdf"), "-"});
    ASSERT_TRUE(testo.waitForFinished(30000));
    // The left edge of each "Z", one a line.
    QList<double> zeta;
    const QRegularExpression parola(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>Z</word>"));
    for (auto m = parola.globalMatch(QString::fromUtf8(testo.readAllStandardOutput())); m.hasNext();)
        zeta << m.next().captured(1).toDouble();
    ASSERT_EQ(zeta.size(), righe.size());
    for (qsizetype i = 1; i < zeta.size(); ++i)
        EXPECT_NEAR(zeta[i], zeta[0], 0.5) << righe[i].toStdString();
}

TEST(Pages, PdfDrawsALetterAndItsAccentAsOneLetter)
{
    testsupport::TempDir dir;
    {
        auto out = openPdfOutput(dir.path(), [] { return QStringLiteral("accenti.pdf"); });
        out->setFont({QStringLiteral("Roman 10cpi"), QStringLiteral("Liberation Mono"), 12, false, 144});
        ASSERT_TRUE(out->begin(Pagina()));
        out->text(720, 720, QStringLiteral("DUPE\u0301 CAFE\u0301"));
        out->end();
        ASSERT_TRUE(out->error().isEmpty()) << out->error().toStdString();
    }
    QProcess testo;
    testo.start(QStringLiteral("pdftotext"), {dir.file("accenti.pdf"), "-"});
    ASSERT_TRUE(testo.waitForFinished(30000));
    const QString letto = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(letto.contains(QStringLiteral("DUP\u00C9"))) << letto.toStdString();
    EXPECT_FALSE(letto.contains(QChar(0x0301))) << letto.toStdString();
}

// What a PDF cut off left in the PDF folder (its part-file, an empty claim of its name with the
// claim's mark) goes when the next PDF of the name is made there: the PDF takes its own name, not
// "_1". A wait mark and a user's empty file of another name stay.
TEST(Pages, PdfClearsWhatAPdfCutOffLeftInItsFolder)
{
    testsupport::TempDir dir;
    const auto metti = [&dir](const QString& nome) {
        QFile f(dir.file(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (nome.endsWith(".parte"))
            f.write("%PDF-1.4 parte");
        f.close();
        const QByteArray p = QFile::encodeName(dir.file(nome));
        const struct timespec volte[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.constData(), volte, 0), 0);
    };
    for (const char* nome :
         {".EXB00040.pdf.WTQeAR.parte", "EXB00040.pdf", ".EXB00040.pdf.presa", ".EXB00040.attesa", "EXB00041.pdf"})
        metti(QString::fromLatin1(nome));
    // The claim's mark names the empty file its program made, and that program has ended.
    ASSERT_TRUE(testsupport::ScriviSegnoLasciato(dir.file(".EXB00040.pdf.presa"), dir.file("EXB00040.pdf")));
    ASSERT_TRUE(testsupport::InvecchiaCartella(dir.path(), 60));
    {
        auto out = openPdfOutput(dir.path(), [] { return QStringLiteral("EXB00040.pdf"); });
        ASSERT_TRUE(out->begin(Pagina()));
        out->text(720, 720, QStringLiteral("A"));
        out->end();
        ASSERT_TRUE(out->error().isEmpty()) << out->error().toStdString();
    }
    QStringList rimasti = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    rimasti.sort();
    EXPECT_EQ(rimasti, (QStringList{".EXB00040.attesa", "EXB00040.pdf", "EXB00041.pdf"}));
    EXPECT_GT(QFileInfo(dir.file("EXB00040.pdf")).size(), 0);
}

// A PDF prepared before anything is drawn has its file (the first free name) in hand at once: every
// name taken is said there, nothing is made; prepared and never drawn, it leaves no file.
TEST(Pages, APreparedPdfTakesItsNameBeforeTheFirstText)
{
    testsupport::TempDir dir;
    {
        auto out = openPdfOutput(dir.path(), [] { return QStringLiteral("EXB00040.pdf"); });
        ASSERT_TRUE(out->begin(Pagina()));
        ASSERT_TRUE(out->prepare()) << out->error().toStdString();
        out->end();
        EXPECT_EQ(out->error(), "");
        EXPECT_EQ(out->writtenFile(), "");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    for (int i = 0; i <= 99; ++i) {
        QFile f(dir.file(QStringLiteral("EXB00040") + (i ? QStringLiteral("_%1").arg(i) : QString()) + ".pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto pieno = openPdfOutput(dir.path(), [] { return QStringLiteral("EXB00040.pdf"); });
    ASSERT_TRUE(pieno->begin(Pagina()));
    EXPECT_FALSE(pieno->prepare());
    EXPECT_EQ(pieno->error(), "I nomi da EXB00040.pdf a EXB00040_99.pdf sono tutti occupati.\nLiberare la cartella   " +
                                  QDir(dir.path()).absolutePath());
    pieno->abort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 100);
}

// A PDF folder that refuses the new file once the page is set up (a disk or share gone read-only
// meanwhile, for a normal user a folder whose rights were taken away): said as the folder that
// cannot be written, naming it, never as a file error; nothing is written.
TEST(Pages, APdfFolderThatCannotBeWrittenIsNamed)
{
    testsupport::DiscoVero disco(256);
    SARVEL_SOLO_LETTURA(disco);
    const QString cartella = disco.file("pdf");
    ASSERT_TRUE(QDir().mkpath(cartella));
    testsupport::SoloLettura soloLettura(disco, cartella);
    auto out = openPdfOutput(cartella, [] { return QStringLiteral("EXB00040.pdf"); });
    ASSERT_TRUE(out->begin(Pagina())) << out->error().toStdString();
    ASSERT_TRUE(soloLettura.rendi());
    EXPECT_FALSE(out->prepare());
    EXPECT_EQ(out->error(), "Cartella PDF non scrivibile: " + cartella);
    EXPECT_EQ(out->systemError(), 0);
    out->abort();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Read-only before the page set-up: the same, said there.
    auto prima = openPdfOutput(cartella, [] { return QStringLiteral("EXB00040.pdf"); });
    EXPECT_FALSE(prima->begin(Pagina()));
    EXPECT_EQ(prima->error(), "Cartella PDF non scrivibile: " + cartella);
}
