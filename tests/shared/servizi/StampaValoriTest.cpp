// A failed comparison of Qt values reads as text in the test output (tests/support/stampa.h).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(StampaValori, QtValuesPrintAsText)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("però")), "\"però\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(::testing::PrintToString(QByteArray("IT 01")), "\"IT 01\"");
    EXPECT_EQ(::testing::PrintToString(QDate(2026, 12, 15)), "2026-12-15");
    EXPECT_EQ(::testing::PrintToString(QDate()), "(invalid date)");
}

} // namespace
