// The article block: its lines as data, the prepared values, the co-holders' line, and the
// condensed rows in the print file and on the printer.
#include "AiutoBolla.h"

#include "platform/os/columns.h"
#include "platform/printer/printfile.h"
#include "printing/BloccoArticolo.h"
#include "printing/Tracciato.h"
#include "shared/servizi/Separatore.h"

using namespace aiutobolla;
using namespace printing;

namespace {

// Fixture for the tests that print a whole sheet from the demo company's database. The
// RegoleArticolo tests fill records in memory and call the composing functions directly, so they
// need none of it.
class Blocco : public ConBolla {};

// Columns as in the print file: an emoji (two UTF-16 units) takes one column and one "?", so the
// later fields keep their columns.
TEST(RegoleArticolo, AnEmojiTakesOneColumnOfTheLineAndOfThePrintFile)
{
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    // A piece is its first column, its width and its text. "A" and the emoji take two columns and
    // are padded to five, column 6 stays blank, and "XY" is padded to three from column 7: nine
    // bytes in the file.
    const std::vector<Pezzo> pezzi{{1, 5, QStringLiteral("A") + faccina}, {7, 3, QStringLiteral("XY")}};
    const QByteArray file = printer::toWindows1252(ComponiRiga(pezzi));
    EXPECT_EQ(file, QByteArray("A?    XY "));
    // A text wider than its piece is not cut. Three columns in a width of two push the next piece
    // on by one, with the blank between them kept, so "XY" starts at column 5 instead of 4.
    const std::vector<Pezzo> lungo{{1, 2, QStringLiteral("AB") + faccina}, {4, 2, QStringLiteral("XY")}};
    EXPECT_EQ(printer::toWindows1252(ComponiRiga(lungo)), QByteArray("AB? XY"));
}

TEST(RegoleArticolo, NumberAndCodesAtTheirColumns)
{
    model::RecordArticolo a;
    a.Bol31Descrizione1 = QStringLiteral("MACCHINE");
    a.Bol33Taric8 = QStringLiteral("84713000");
    a.Bol33Taric2 = QStringLiteral("00");
    a.Bol34POrigineA = QStringLiteral("IT");
    const ValoriArticolo v{a, QStringLiteral("  7")};
    const RigaArticolo r1 = ComponiRigaArticolo(1, v);
    EXPECT_FALSE(r1.compressa);
    // The margin passed is 0 because a composed row has none; the default of 7 in Colonne suits
    // lines read back from a print file.
    EXPECT_EQ(Colonne(r1.normale, 40, 42, 0), "  7");
    EXPECT_EQ(Colonne(r1.normale, 46, 56, 0), "84713000 00");
    EXPECT_EQ(Colonne(ComponiRigaArticolo(3, v).normale, 47, 49, 0), "IT ");
}

TEST(RegoleArticolo, PreparedNumbers)
{
    // A whole number gets two decimals, so "12" becomes "12.00", while "125.5" keeps the one it
    // has. A comma is read as the decimal point ("15,5" gives "15.5"), and a zero second unit or
    // duty total prints as blanks, like an empty one.
    struct Caso {
        const char* lordo;
        const char* lordoAtteso; // ends at column 65 of line 3
        const char* unita;
        const char* unitaAttesa; // ends at column 56 of line 9, 57 blank
        const char* totale;
        const char* totaleAtteso;
    } casi[] = {
        {"125.5", "125.5", "12", "12.00", "0", ""},
        {"1", "1.00", "0", "", "15,5", "15.5"},
        {"", "", "", "", "", ""},
    };
    for (const Caso& c : casi) {
        model::RecordArticolo a;
        model::RecordTributi tr;
        a.Bol35Lordo = QString(c.lordo);
        a.Bol41SecondaUnita = QString(c.unita);
        a.Bol46ValoreStatisticoTesto = QStringLiteral("980");
        tr.Bol47TotaleImporto = QString(c.totale);
        // PreparaArticolo rewrites the article and duty records in place: the checks below find
        // the formatted texts in them. The empty header has no first co-holder's code, so no such
        // line is added to box 44.
        PreparaArticolo(a, tr, 2, model::RecordTestata{});
        const ValoriArticolo v{a, QStringLiteral("  2")};
        EXPECT_EQ(Colonne(ComponiRigaArticolo(3, v).normale, 55, 65, 0), QString(c.lordoAtteso).rightJustified(11))
            << c.lordo;
        const QString riga9 = ComponiRigaArticolo(9, v).normale;
        EXPECT_EQ(Colonne(riga9, 46, 57, 0), QString(c.unitaAttesa).rightJustified(11) + ' ') << c.unita;
        EXPECT_EQ(Colonne(ComponiRigaArticolo(13, v).normale, 58, 71, 0), "        980.00");
        EXPECT_EQ(tr.Bol47TotaleImporto.str(), QString(c.totaleAtteso).rightJustified(11)) << c.totale;
    }
}

TEST(RegoleArticolo, CoHolderLine)
{
    struct Caso {
        const char* nome;
        int articolo;
        int piene; // box-44 lines filled, from line 1
        bool documento;
        const char* cf1;
        const char* cf2;
        double fatt;
        int rigaAttesa; // the line holding the text, 0: none
    } casi[] = {
        {"first free line", 1, 2, false, "12345678903", "", 0, 3},
        {"all filled, no document", 1, 5, false, "12345678903", "", 0, 5},
        {"all filled, document", 1, 5, true, "12345678903", "", 0, 4},
        {"no first code", 1, 0, false, "", "98765432109", 10, 0},
        {"another article", 3, 0, false, "12345678903", "", 0, 0},
    };
    for (const Caso& c : casi) {
        model::RecordTestata t;
        t.BolCFPI1 = c.cf1;
        t.BolCFPI2 = c.cf2;
        t.BolCFFatt = c.fatt;
        if (c.documento) {
            t.BolDocCod = QStringLiteral("EUR1");
            t.BolDocDes1 = QStringLiteral("EUR.1 N. 5");
        }
        model::RecordArticolo a;
        model::RecordTributi tr;
        const QString pieno = QStringLiteral("TESTO");
        model::Testo<73>* brevi[] = {&a.Bol44Descrizione1, nullptr, nullptr, &a.Bol44Descrizione4,
                                     &a.Bol44Descrizione5};
        for (int i = 1; i <= c.piene; ++i) {
            if (i == 2)
                a.Bol44Descrizione2 = pieno;
            else if (i == 3)
                a.Bol44Descrizione3 = pieno;
            else
                *brevi[i - 1] = pieno;
        }
        // A former co-holders' line elsewhere is dropped when the text goes elsewhere or nowhere.
        if (c.piene == 0)
            a.Bol44Descrizione2 = QStringLiteral("VECCHIO CF=1");
        PreparaArticolo(a, tr, c.articolo, t);
        const QString righe[] = {a.Bol44Descrizione1, a.Bol44Descrizione2, a.Bol44Descrizione3, a.Bol44Descrizione4,
                                 a.Bol44Descrizione5};
        // The text must be on the expected line and on no other, so a second copy or an old one
        // left behind fails as well.
        for (int i = 1; i <= 5; ++i) {
            if (i == c.rigaAttesa)
                EXPECT_EQ(righe[i - 1].trimmed(), "CF=12345678903") << c.nome;
            else
                EXPECT_FALSE(righe[i - 1].contains("CF=")) << c.nome << " line " << i;
        }
    }
    model::RecordTestata t;
    t.BolCFPI1 = QStringLiteral("12345678903");
    t.BolCFPI2 = QStringLiteral("98765432109");
    t.BolCFFatt = 125.5;
    // The two codes and the amount are joined by hyphens, and the amount takes the decimal
    // separator in force when the text is built: "125.5" or "125,5" from the same header.
    for (const char* sep : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(sep);
        EXPECT_EQ(TestoCointestatari(t), QStringLiteral("CF=12345678903-98765432109-125") + sep + "5");
    }
    // The separator is shared state that outlives the loop, so the last "," must not be left to
    // the tests that follow.
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST(RegoleArticolo, RequestLineNotPrintedOnOtherArticles)
{
    model::RecordArticolo a;
    model::RecordTributi tr;
    a.Bol44Descrizione5 = QStringLiteral("SI CHIEDE IL VISTO");
    model::RecordTestata t;
    t.BolDocCod = QStringLiteral("EUR1");
    PreparaArticolo(a, tr, 2, t);
    EXPECT_TRUE(a.Bol44Descrizione5.vuoto());
}

TEST(RegoleArticolo, CondensedRowForms)
{
    model::RecordArticolo a;
    a.Bol31Descrizione3 = QStringLiteral("~COMPRESSA");
    a.Bol31Descrizione4 = QStringLiteral("~SOLA");
    a.Bol34POrigineA = QStringLiteral("IT");
    const ValoriArticolo v{a, QStringLiteral("  1")};
    const RigaArticolo r = ComponiRigaArticolo(3, v);
    ASSERT_TRUE(r.compressa);
    // The stored text is padded to 73 characters and closed by a second mark, so the fields after
    // it start at index 74 however short the description is.
    EXPECT_EQ(r.file.left(74), a.Bol31Descrizione3.str() + '~');
    EXPECT_EQ(r.file.mid(74, 6), "    IT");
    // The printer form leaves the description's columns blank and keeps "IT" at column 47. The
    // description travels apart in testoCompresso, because it is drawn over that gap in a narrower
    // pitch.
    EXPECT_EQ(r.stampante.left(46), QString(46, ' '));
    EXPECT_EQ(r.stampante.mid(46, 2), "IT");
    EXPECT_EQ(r.testoCompresso, a.Bol31Descrizione3.str());
    const RigaArticolo sola = ComponiRigaArticolo(4, v);
    EXPECT_EQ(sola.file, a.Bol31Descrizione4.str() + '~');
    EXPECT_EQ(sola.stampante, " ");
}

// The same line with and without characters outside the basic plane and combining marks, in the
// normal part and in the condensed one: every other field at the same column of the line, of the
// printer's form and of the print file.
TEST(RegoleArticolo, FieldsKeepTheirColumnsWhateverTheDescriptionHolds)
{
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString famiglia = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QString acuta = QStringLiteral("E") + QChar(0x0301);
    struct Caso {
        const char* nome;
        QString parola; // in place of "XYZ"
    };
    // Every replacement must take three columns, like the "XYZ" it stands for. The two emoji tied
    // by a joiner are five UTF-16 units but count as one column, hence the "YZ" added to them.
    const Caso casi[] = {
        {"emoji", faccina + faccina + faccina},
        {"joined emoji", famiglia + QStringLiteral("YZ")},
        {"combining accents", acuta + acuta + acuta},
        {"all of them", faccina + acuta + famiglia},
    };
    for (const bool compressa : {false, true}) {
        const QString inizio = compressa ? QStringLiteral("~") : QString();
        model::RecordArticolo a;
        a.Bol34POrigineA = QStringLiteral("IT");
        // These values are written already padded to their fields (11, 12 and 14 characters),
        // since PreparaArticolo is not called in this test.
        a.Bol35Lordo = QStringLiteral("      125.5");
        a.Bol41SecondaUnita = QStringLiteral("      12.00 ");
        a.Bol46ValoreStatisticoTesto = QStringLiteral("        980.00");
        const auto Righe = [&](const QString& parola) {
            a.Bol31Descrizione3 = inizio + QStringLiteral("PIASTRELLE ") + parola + QStringLiteral(" IN CERAMICA");
            a.Bol44Descrizione1 = inizio + QString(30, QLatin1Char('A')) + parola + QStringLiteral(" FINE");
            a.Bol44Descrizione5 = inizio + QString(39, QLatin1Char('B')) + parola + QStringLiteral(" FINE");
            const ValoriArticolo v{a, QStringLiteral("  1")};
            return std::vector<RigaArticolo>{ComponiRigaArticolo(3, v), ComponiRigaArticolo(9, v),
                                             ComponiRigaArticolo(13, v)};
        };
        const std::vector<RigaArticolo> semplici = Righe(QStringLiteral("XYZ"));
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (compressa ? ", condensed" : ""));
            const std::vector<RigaArticolo> righe = Righe(c.parola);
            for (size_t i = 0; i < righe.size(); ++i) {
                const RigaArticolo& r = righe[i];
                const RigaArticolo& s = semplici[i];
                // The normal form: the description part, then the other fields where they were.
                const QByteArray normale = printer::toWindows1252(r.normale);
                const QByteArray normaleSemplice = printer::toWindows1252(s.normale);
                EXPECT_EQ(normale.size(), normaleSemplice.size()) << i;
                EXPECT_EQ(normale.mid(43), normaleSemplice.mid(43)) << i;
                // An index into the QString is not a column here: three emoji are six units in
                // three columns, so column 43 ends at index 46. The reference has one unit to a
                // column and can be cut at 43 directly.
                EXPECT_EQ(r.normale.mid(os::positionOfColumn(r.normale, 43)), s.normale.mid(43)) << i;
                if (!compressa)
                    continue;
                // The printer form holds blanks in place of the description, so the whole row can
                // be compared, not just its tail.
                EXPECT_EQ(r.stampante, s.stampante) << i;
                // The file form: the condensed text at its full width, then the fields.
                const QByteArray file = printer::toWindows1252(r.file);
                const QByteArray fileSemplice = printer::toWindows1252(s.file);
                // The search starts at 1 to skip the opening mark and find the closing one.
                // Padding counted in UTF-16 units would move it, and the fields behind it.
                EXPECT_EQ(file.indexOf('~', 1), fileSemplice.indexOf('~', 1)) << i;
                EXPECT_EQ(file.mid(file.indexOf('~', 1)), fileSemplice.mid(fileSemplice.indexOf('~', 1))) << i;
            }
        }
    }
}

// A description that fits its columns exactly, an emoji or a letter with a combining accent at its
// end, is printed whole: the description is cut by columns, never by UTF-16 units.
TEST(RegoleArticolo, ADescriptionThatFitsItsColumnsIsPrintedWhole)
{
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString acuta = QStringLiteral("E") + QChar(0x0301);
    for (const DescrizioneArticolo& d : DescrizioniArticolo()) {
        for (const QString& fine : {faccina, acuta, faccina + faccina}) {
            SCOPED_TRACE("line " + std::to_string(d.riga) + ", " + fine.toStdString());
            // Fills the width exactly in columns. In a width of 43, two emoji leave room for 41
            // letters, which makes 45 UTF-16 units: a cut at 43 units would lose the last emoji.
            const QString testo = QString(d.larghezza - os::columnCount(fine), QLatin1Char('A')) + fine;
            ASSERT_EQ(os::columnCount(testo), d.larghezza);
            model::RecordArticolo a;
            switch (d.riga) {
            case 1: a.Bol31Descrizione1 = testo; break;
            case 2: a.Bol31Descrizione2 = testo; break;
            case 3: a.Bol31Descrizione3 = testo; break;
            case 4: a.Bol31Descrizione4 = testo; break;
            case 5: a.Bol31Descrizione5 = testo; break;
            case 6: a.Bol31Descrizione6 = testo; break;
            case 7: a.Bol31Descrizione7 = testo; break;
            case 8: a.Bol31Descrizione8 = testo; break;
            case 9: a.Bol44Descrizione1 = testo; break;
            case 10: a.Bol44Descrizione2 = testo; break;
            case 11: a.Bol44Descrizione3 = testo; break;
            case 12: a.Bol44Descrizione4 = testo; break;
            case 13: a.Bol44Descrizione5 = testo; break;
            }
            ASSERT_TRUE(d.testo(a).startsWith(testo)); // stored padded with blanks
            const RigaArticolo r = ComponiRigaArticolo(d.riga, ValoriArticolo{a, QStringLiteral("  1")});
            EXPECT_EQ(r.normale.left(os::positionOfColumn(r.normale, d.larghezza)), testo);
        }
    }
}

TEST_F(Blocco, ArticleOneOnTheBaseSheet)
{
    Testata({{"BolCFPI1", "12345678903"}});
    Articolo(1, {{"Bol35Lordo", 125.5},
                 {"Bol38Netto", 1},
                 {"Bol41SecondaUnita", 12},
                 {"Bol46ValoreStatistico", 980},
                 {"Bol44Descrizione1", "RIGA UNO"},
                 {"Bol44Descrizione2", "RIGA DUE"},
                 {"Bol31Descrizione3", "~DESCRIZIONE COMPRESSA DELLA MERCE"},
                 {"Bol34POrigineA", "IT"}});
    Tributi(1, {{"Bol47Tributo1", "A00"}, {"Bol47Importo1", "10.5"}, {"Bol47Pagamento1", "F"}});
    const QStringList l = StampaBase();
    ASSERT_EQ(l.size(), 72);
    EXPECT_TRUE(RigaArt(l, 0).trimmed().isEmpty());
    EXPECT_EQ(Colonne(RigaArt(l, 1), 40, 42), "  1");
    EXPECT_EQ(Colonne(RigaArt(l, 5), 57, 67), "       1.00");
    EXPECT_EQ(Colonne(RigaArt(l, 9), 46, 57), "      12.00 ");
    EXPECT_EQ(Colonne(RigaArt(l, 13), 58, 71), "        980.00");
    EXPECT_EQ(Colonne(RigaArt(l, 11), 1, 55).trimmed(), "CF=12345678903");
    // The condensed row in the file keeps its marks in view mode.
    const QString stored = QString("~DESCRIZIONE COMPRESSA DELLA MERCE").leftJustified(73);
    EXPECT_EQ(RigaArt(l, 3).mid(7, 74), stored + '~');
    // Four blanks follow the closing mark, so the origin stands at index 78 after the margin, not
    // at its normal column: the condensed text takes more characters than the normal columns it
    // replaces.
    EXPECT_EQ(RigaArt(l, 3).mid(7 + 74, 4), "    ");
    EXPECT_EQ(RigaArt(l, 3).mid(7 + 78, 2), "IT");
    // The duty line below the block, and the summary.
    EXPECT_EQ(Colonne(Sotto(l, 2), 1, 3), "A00");
    // Printing the sheet also leaves the duties' total in the data of the print job; with one duty
    // of 10.5 that is the total.
    EXPECT_EQ(datiStampa.TotaleTributi, 10.5);
}

TEST_F(Blocco, CondensedRowOnThePrinter)
{
    // The pairing and the setting must be in place before the sheet is printed. BaseInPdf writes
    // "P" under this same key to get a PDF; with "W" the sheet reaches the recording printer.
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "W");
    Articolo(1, {{"Bol31Descrizione3", "~DESCRIZIONE COMPRESSA"}, {"Bol34POrigineA", "IT"}, {"Bol35Lordo", 5}});
    printer::RecordingPrinter registro;
    StampaBase(QStringLiteral("S"));
    ASSERT_EQ(registro.count(), 1);
    const auto testi = registro.document(0).texts();
    // Rows from 0: 26 header lines, the empty row, then line 3 of the block at row 29.
    const double y = 240.0 * 29;
    // A row is 240 twips high: 1440 to the inch, six rows to the inch. Such whole numbers are
    // exact in a double, so == can pick out the calls of one row.
    std::vector<printer::RecordingPrinter::Call> riga;
    for (const auto& c : testi)
        if (c.y == y)
            riga.push_back(c);
    // Two calls share the row: the normal fields with a gap, then the description in its own font,
    // without mark or padding.
    ASSERT_EQ(riga.size(), 2u);
    EXPECT_EQ(riga[0].text.left(46), QString(46, ' '));
    EXPECT_EQ(riga[0].text.mid(46, 2), "IT");
    EXPECT_EQ(riga[1].text, "DESCRIZIONE COMPRESSA");
    EXPECT_DOUBLE_EQ(riga[1].font.cellTwips, 1440.0 / 17);
    // Seven columns at 10 cpi are 1008 twips, or 11.9 cells of 1440 / 17, so the text starts at
    // the whole cell 12, about 1016 twips.
    EXPECT_DOUBLE_EQ(riga[1].x, 12 * 1440.0 / 17); // the margin of 7 columns at 10 cpi
}

// A line stored without the mark but longer than its normal pitch holds (another program wrote it,
// or box 44 line 4 or 5 typed 55 long) prints condensed, whole; the other fields keep their place.
TEST(RegoleArticolo, ALongNormalLinePrintsCondensedWhole)
{
    struct Caso {
        int riga;
        int lunghezza;
    };
    for (const Caso c :
         {Caso{1, 40}, Caso{1, 65}, Caso{3, 72}, Caso{9, 44}, Caso{9, 72}, Caso{10, 92}, Caso{12, 55}, Caso{13, 60}}) {
        SCOPED_TRACE("line " + std::to_string(c.riga) + ", " + std::to_string(c.lunghezza));
        // The "Z" at the end makes the loss of the last character show.
        const QString testo = QString(c.lunghezza - 1, QLatin1Char('K')) + QStringLiteral("Z");
        model::RecordArticolo a;
        a.Bol34POrigineA = QStringLiteral("IT");
        a.Bol41SecondaUnita = QStringLiteral("      12.00 ");
        // Copied before any description is set, so the two records differ in the mark and in
        // nothing else.
        model::RecordArticolo marcata = a;
        // Handles just the lines listed in the cases above. A case on another line needs its entry
        // here, or the description stays empty and the row is not condensed.
        const auto metti = [](model::RecordArticolo& r, int riga, const QString& t) {
            switch (riga) {
            case 1: r.Bol31Descrizione1 = t; break;
            case 3: r.Bol31Descrizione3 = t; break;
            case 9: r.Bol44Descrizione1 = t; break;
            case 10: r.Bol44Descrizione2 = t; break;
            case 12: r.Bol44Descrizione4 = t; break;
            case 13: r.Bol44Descrizione5 = t; break;
            }
        };
        metti(a, c.riga, testo);
        metti(marcata, c.riga, "~" + testo);
        const RigaArticolo r = ComponiRigaArticolo(c.riga, ValoriArticolo{a, QStringLiteral("  1")});
        const RigaArticolo m = ComponiRigaArticolo(c.riga, ValoriArticolo{marcata, QStringLiteral("  1")});
        ASSERT_TRUE(r.compressa);
        // As the same line stored condensed prints.
        EXPECT_EQ(r.testoCompresso.trimmed(), "~" + testo);
        EXPECT_EQ(r.file, m.file);
        EXPECT_EQ(r.stampante, m.stampante);
    }
    // A normal line that fits stays normal, trailing blanks and all.
    model::RecordArticolo a;
    a.Bol44Descrizione1 = QString(43, QLatin1Char('K'));
    EXPECT_FALSE(ComponiRigaArticolo(9, ValoriArticolo{a, QStringLiteral("  1")}).compressa);
}

// Box 44 line 1 stored 72 long without the mark: the print file and the printer have it whole.
TEST_F(Blocco, ALongNormalLineIsPrintedWhole)
{
    // 72 characters, which with a mark on either side fill exactly the 74 read back from the file
    // after the margin.
    const QString riga = QString(71, QLatin1Char('M')) + QStringLiteral("Z");
    Articolo(1, {{"Bol44Descrizione1", riga}, {"Bol41SecondaUnita", 12}});
    const QStringList l = StampaBase();
    ASSERT_EQ(l.size(), 72);
    EXPECT_EQ(RigaArt(l, 9).mid(7, 74), "~" + riga + "~");

    // The same article again, now on the printer. The pairing is needed from here on, as view mode
    // uses no printer.
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Imposta("BEXBDW", "W");
    printer::RecordingPrinter registro;
    StampaBase(QStringLiteral("S"));
    ASSERT_EQ(registro.count(), 1);
    // One single call must carry all 72 characters, without marks; a text split over two calls
    // would not be found.
    bool intera = false;
    for (const auto& c : registro.document(0).texts())
        intera = intera || c.text == riga;
    EXPECT_TRUE(intera);
}

} // namespace
