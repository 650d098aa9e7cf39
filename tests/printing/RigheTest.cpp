// Lines of a sheet: the print file byte by byte, the printer rows and columns, the page end.
#include "Aiuto.h"

#include <QFileInfo>

using namespace aiutostampa;
using namespace printing;

namespace {

// Checks how the lines of a sheet reach the print file and the printer. Each test sets the pairing
// and the settings, picks a mode in lavoro, calls Prepara, sends lines and closes the page, then
// compares the bytes of the file or the texts the recording printer kept. Prepara comes after the
// settings and before the first line; the file is read back after ChiudiPagina with 1, while 0
// lets the same file go on with another page.
class Righe : public ConStampa {};

QList<QByteArray> Linee(const QByteArray& file)
{
    // The file ends with a line feed, so split leaves one empty piece after it; dropping that
    // piece makes the list size equal the number of rows.
    QList<QByteArray> r = file.split('\n');
    EXPECT_TRUE(r.last().isEmpty()); // the last line ends too
    r.removeLast();
    for (QByteArray& l : r) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return r;
}

} // namespace

TEST_F(Righe, PrintFileByteByByte)
{
    Abbina("BEXB", "STAMPANTE AD AGHI", "N", "Roman 10cpi", "S");
    Imposta("BEXBDW", "D");
    Imposta("RIMDFCpi", "11");
    Imposta("BEXB-Y", "3");
    // The control codes expected below belong to this mode; in mode V the file keeps the tildes.
    lavoro.ModoStampa = "S";
    Prepara();
    ASSERT_EQ(lavoro.ModoStampa, "S");
    StampaRiga(lavoro, "AB~CD~EF  ");
    StampaRigaFile(lavoro, "AB~CD~EF  ");
    StampaRigaFile(lavoro, "AB~CD");
    StampaRiga(lavoro, "\u00C8 \u20AC");
    StampaRigaFile(lavoro, "   ");
    StampaRigaFile(lavoro, "~");
    ChiudiPagina(lavoro, 1);
    const QList<QByteArray> l = Linee(LeggiFile());
    ASSERT_EQ(l.size(), 72);
    // The setup sequence takes up the first row, so with start row 3 only two blank rows follow it
    // and the first text lands at index 3.
    EXPECT_EQ(l[0], QByteArray("\x1b@\x1bx\x01"));
    EXPECT_EQ(l[1], QByteArray());
    EXPECT_EQ(l[2], QByteArray());
    EXPECT_EQ(l[3], QByteArray("       AB~CD~EF")); // StampaRiga writes the text as it is
    // The literal is cut after the hex escape because C and D are hex digits too and would be read
    // as part of it.
    EXPECT_EQ(l[4], QByteArray("       AB\x0f"
                               "CD\x12"
                               "EF"));
    // An odd tilde leaves condensed type open, so the line is closed with 0x12 at its end.
    EXPECT_EQ(l[5], QByteArray("       AB\x0f"
                               "CD\x12"));
    // One byte a character, as in Windows-1252: the euro sign becomes 0x80.
    EXPECT_EQ(l[6], QByteArray("       \xC8 \x80"));
    EXPECT_EQ(l[7], QByteArray());
    EXPECT_EQ(l[8], QByteArray("       \x0f\x12"));
    // Nine rows are used, indexes 0 to 8, and closing the page adds 63 empty ones to reach 72.
    for (int i = 9; i < 72; ++i)
        EXPECT_TRUE(l[i].isEmpty()) << i;
    EXPECT_FALSE(LeggiFile().contains('\x0c'));
    EXPECT_EQ(motore.NumeroFileStampa, 0);
}

TEST_F(Righe, ViewModeKeepsTheMarks)
{
    Imposta("BEXBDW", "D");
    lavoro.ModoStampa = "V";
    Prepara();
    // Set after Prepara so that the expected line has exactly seven leading blanks.
    motore.MargineSinistro = 7;
    StampaRigaFile(lavoro, "AB~CD~EF");
    ChiudiPagina(lavoro, 1);
    EXPECT_EQ(Linee(LeggiFile()).first(), QByteArray("       AB~CD~EF"));
}

// Whatever the mode and the start row, each page of the file has exactly its rows.
TEST_F(Righe, EveryPageHasItsRows)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    printer::RecordingPrinter registro;
    struct Caso {
        const char* dw;
        const char* modo;
        const char* y;
    };
    const Caso casi[] = {{"D", "S", "0"}, {"D", "S", "3"}, {"W", "S", "0"}, {"W", "S", "3"}, {"P", "S", "0"},
                         {"D", "V", "0"}, {"W", "V", "2"}, {"D", "I", "0"}, {"W", "I", "5"}};
    for (const Caso& c : casi) {
        Imposta("BEXBDW", c.dw);
        Imposta("BEXB-Y", c.y);
        lavoro.ModoStampa = c.modo;
        Prepara();
        for (int i = 0; i < 40; ++i)
            StampaRiga(lavoro, QStringLiteral("RIGA %1").arg(i));
        ChiudiPagina(lavoro, 0);
        for (int i = 0; i < 80; ++i) // a page longer than its rows gets none added
            StampaRiga(lavoro, QStringLiteral("SECONDA %1").arg(i));
        ChiudiPagina(lavoro, 0);
        StampaRigaFile(lavoro, "TERZA");
        ChiudiPagina(lavoro, 1);
        FineDocumento(lavoro);
        const QList<QByteArray> l = Linee(LeggiFile());
        const std::string caso = std::string(c.dw) + c.modo + c.y;
        // 40 lines are filled up to 72 rows, 80 stay 80, and the single line of the last page is
        // filled up to 72: 224 in all, start row included.
        EXPECT_EQ(l.size(), 72 + 80 + 72) << caso;
        EXPECT_FALSE(LeggiFile().contains('\x0c')) << caso;
    }
}

TEST_F(Righe, PrintFileNames)
{
    struct Caso {
        qint32 chiave;
        qint32 mittente;
        const char* nome;
    };
    // The key gives its last four digits, zero-filled: 12345 becomes 2345 and 5 becomes 0005. The
    // sender is zero-filled to six digits, but 0 stays a single 0 and a longer number is kept
    // whole.
    const Caso casi[] = {
        {1234, 56, "EXB1234000056"}, {123, 0, "EXB01230"}, {12345, 7, "EXB2345000007"}, {5, 1234567, "EXB00051234567"}};
    for (const Caso& c : casi) {
        aperto.modello.ChiaveModello = c.chiave;
        aperto.modello.Testata.BolSpKmitt = c.mittente;
        EXPECT_EQ(NomeFileStampa(aperto.modello, "EXB"), aperto.modello.CartellaDocumenti + c.nome);
    }
}

TEST_F(Righe, PrinterRowsAndColumns)
{
    printer::RecordingPrinter registro;
    Abbina("BEXB", "Laser Ufficio", "N", "Roman 10cpi");
    Imposta("BEXB-Y", "2");
    Imposta("BEXB-X", "3");
    lavoro.ModoStampa = "S";
    Prepara();
    ASSERT_EQ(motore.MargineSinistro, 10);
    motore.MargineCompresso = 10;
    StampaRiga(lavoro, "PRIMA"); // lands on the start row
    // Goes to the file only: the printer gets this row from the next two calls, where
    // StampaRigaWin counts the row and StampaRigaCompressa writes on it without moving on.
    StampaRigaFile(lavoro, "     ~CONDENSATO~");
    StampaRigaWin(lavoro, " ");
    StampaRigaCompressa(lavoro, "~CONDENSATO  ");
    StampaRigaCompressa(lavoro, " ~ "); // nothing
    StampaRiga(lavoro, "   TERZA");
    NuovaPagina(lavoro);
    FineDocumento(lavoro); // after a page break: no blank page
    NuovaPagina(lavoro);   // no document any more: nothing
    ASSERT_EQ(registro.count(), 1);
    const auto& doc = registro.document(0);
    const auto testi = doc.texts();
    ASSERT_EQ(testi.size(), 3u);
    EXPECT_EQ(testi[0].text, "PRIMA");
    // Rows are 240 twips high, six to the inch, so start row 2 is at 480.
    EXPECT_DOUBLE_EQ(testi[0].y, 2 * 240);
    EXPECT_DOUBLE_EQ(testi[0].x, 10 * 144);
    EXPECT_DOUBLE_EQ(testi[0].font.cellTwips, 144);
    EXPECT_EQ(testi[1].text, "CONDENSATO");
    EXPECT_DOUBLE_EQ(testi[1].y, 3 * 240);          // the row just counted
    EXPECT_DOUBLE_EQ(testi[1].x, 17 * 1440.0 / 17); // 10 normal columns are 17 condensed ones
    EXPECT_DOUBLE_EQ(testi[1].font.cellTwips, 1440.0 / 17);
    EXPECT_EQ(testi[1].font.name, "Roman 17cpi");
    EXPECT_EQ(testi[2].text, "   TERZA");
    EXPECT_DOUBLE_EQ(testi[2].y, 4 * 240);
    EXPECT_DOUBLE_EQ(testi[2].font.cellTwips, 144); // back to the sheet's pitch
    EXPECT_EQ(doc.pages, 1);
    EXPECT_TRUE(doc.ended);
    ChiudiPagina(lavoro, 1);
    const QList<QByteArray> l = Linee(LeggiFile());
    EXPECT_EQ(l.at(0), QByteArray("          PRIMA")); // no start rows in the file of a printer
    // Ten margin columns and the five blanks of the text itself make 15.
    EXPECT_EQ(l.at(1), QByteArray(15, ' ') + "\x0f"
                                             "CONDENSATO\x12");
}

TEST_F(Righe, CondensedColumnsAtTwelveCharactersPerInch)
{
    printer::RecordingPrinter registro;
    Abbina("BEXB", "Laser Ufficio");
    Imposta("RIMDFCpi", "12");
    lavoro.ModoStampa = "S";
    Prepara();
    StampaRigaWin(lavoro, " ");
    // The last argument is the margin in normal columns, taken at the sheet's 12 characters per
    // inch.
    StampaRigaCompressa(lavoro, "~X", 12);
    const auto testi = registro.document(0).texts();
    ASSERT_EQ(testi.size(), 1u);
    EXPECT_DOUBLE_EQ(testi[0].x, 17 * 1440.0 / 17); // 12 columns at 12 cpi: one inch
}

TEST_F(Righe, NoPrintFileWritesNothing)
{
    Imposta("BEXBDW", "D");
    lavoro.ModoStampa = "V";
    Prepara(DocBollaBase, false);
    StampaRiga(lavoro, "A");
    StampaRigaFile(lavoro, "B");
    ChiudiPagina(lavoro, 1);
    EXPECT_DOUBLE_EQ(motore.RigaCorrente, 1);
    // Not even an empty file may be left in the folder.
    EXPECT_TRUE(QDir(aperto.modello.CartellaDocumenti).isEmpty());
}
