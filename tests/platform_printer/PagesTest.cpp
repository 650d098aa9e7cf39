// Page outputs: the lazy page break and the recording printer.
#include "platform/printer/pages.h"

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
