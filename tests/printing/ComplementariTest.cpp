// The complementary sheets: places, crosses, duty blocks, summary and box C, read back from the
// print file; the question on a base sheet not yet printed.
#include "AiutoBolla.h"

#include "shared/servizi/File.h"
#include "shared/servizi/Separatore.h"

#include <QFileInfo>

using namespace aiutobolla;
using namespace printing;

namespace {

class Complementari : public ConBolla {
protected:
    // Line `n` of sheet `foglio`; a place's line k (0: its empty row).
    static QString Riga(const QStringList& l, int foglio, int n) { return l.value(72 * (foglio - 1) + n - 1); }
    static QString Posto(const QStringList& l, int foglio, int posto, int k)
    {
        return Riga(l, foglio, 6 + 14 * (posto - 1) + 1 + k);
    }
    static QString BloccoA(const QStringList& l, int foglio, int k) { return Riga(l, foglio, 49 + k); }
    static QString BloccoB(const QStringList& l, int foglio, int k) { return Riga(l, foglio, 59 + k); }
};

TEST(RegoleComplementari, SheetsPlacesAndCross)
{
    // Article 1 needs no complementary sheet and the others go three to a sheet, rounded up: 8
    // articles leave 7, hence 3 sheets; 0 and 1 article give none.
    struct Caso {
        int articoli, fogli;
    } casi[] = {{0, 0}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {7, 2}, {8, 3}, {40, 13}};
    for (const Caso& c : casi)
        EXPECT_EQ(NumeroFogli(c.articoli), c.fogli) << c.articoli;
    // Sheet comes first, then place. The article is 3 * (sheet - 1) + place + 1, so the third
    // place of sheet 13 holds 36 + 3 + 1 = 40.
    EXPECT_EQ(ArticoloDelPosto(1, 1), 2);
    EXPECT_EQ(ArticoloDelPosto(2, 3), 7);
    EXPECT_EQ(ArticoloDelPosto(13, 3), 40);
    // The cross spans 72 columns. Each row moves both strokes 6 columns inwards: they start at
    // offsets 0 and 66 on row 1, 30 and 36 on row 6. Row 7 is a single star at column 37, and row
    // 13 repeats row 1.
    EXPECT_EQ(RigaCroce(1), QString("--**--") + QString(60, ' ') + "--**--");
    EXPECT_EQ(RigaCroce(6), QString(30, ' ') + "--**----**--");
    EXPECT_EQ(RigaCroce(7), QString(36, ' ') + "*");
    EXPECT_EQ(RigaCroce(13), RigaCroce(1));
}

TEST(RegoleComplementari, SummarySlots)
{
    // A slot is 16 columns whatever it holds, or the text to its right would shift: type in 3,
    // amount right-aligned in 10, a blank, the payment letter, a blank. A blank type blanks the
    // whole slot; a zero amount under a real type prints as 0.00.
    EXPECT_EQ(SlotRiepilogo({"   ", " ", 0}), QString(16, ' '));
    EXPECT_EQ(SlotRiepilogo({"A00", "F", 150}), "A00       150 F ");
    EXPECT_EQ(SlotRiepilogo({"A00", "F", 0}), "A00      0.00 F ");
    // The decimal separator is shared state, not an argument, so the same amount is formatted
    // under both settings. The result stays 10 wide: five blanks and the five characters of 150.5.
    for (const char* sep : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(sep);
        EXPECT_EQ(ImportoRiepilogo(150.5), QStringLiteral("     150") + sep + "5");
    }
    shared::ImpostaSeparatoreDecimale(QString());
    // Ten characters or more are printed whole.
    EXPECT_EQ(ImportoRiepilogo(12345678901.0), "12345678901");
    // A stored total of 0 prints as a bare 0 in columns 23 to 33, unlike the 0.00 of a summary
    // slot.
    model::RecordTributi tr;
    tr.Bol47TotaleImporto = QStringLiteral("0");
    EXPECT_EQ(Colonne(TotaleTributoArticolo(tr), 23, 33, 0), "          0");
}

TEST_F(Complementari, TwoArticlesOneSheet)
{
    Articoli(2);
    // The pieces join into a date mask with question marks for digits. They are split because two
    // question marks and a slash form a trigraph, which a compiler that honours trigraphs turns
    // into a backslash. On the sheet the mask comes out as 05/03/2012.
    Testata({{"BolCumulativa", "U"},
             {"BolSezioneDoganale", "T12345"},
             {"BolADescrizione1", "?"
                                  "?/?"
                                  "?/?"
                                  "???"}});
    Piede({{"BolCDescrizione1", "BOX C UNO"}, {"BolCDescrizione5", "BOX C CINQUE"}});
    Tributi(1, {{"Bol47Tributo1", "A00"},
                {"Bol47Importo1", "100"},
                {"Bol47Pagamento1", "F"},
                {"Bol47Tributo2", "B00"},
                {"Bol47Importo2", "150.5"},
                {"Bol47Pagamento2", "G"}});
    // The stored total of 0 deliberately disagrees with the 50 above it. Block A must show the
    // stored total, while the summary must add up the amounts themselves.
    Tributi(2, {{"Bol47Tributo1", "A00"},
                {"Bol47Importo1", "50"},
                {"Bol47Pagamento1", "F"},
                {"Bol47TotaleImporto", "0"},
                {"Bol47TotalePagamento", "F"}});
    // The comma is needed only while the file is written. It is set back before the first ASSERT,
    // which would leave the test early and carry the comma into later tests.
    shared::ImpostaSeparatoreDecimale(",");
    const QStringList l = StampaComplementari();
    shared::ImpostaSeparatoreDecimale(QString());
    ASSERT_EQ(l.size(), 72);
    EXPECT_EQ(QFileInfo(lavoro.FileStampa).fileName().left(3), "EXC");
    // The first 7 characters are the left margin. The key is padded to 58 columns so that the
    // customs section starts at column 59.
    EXPECT_EQ(Riga(l, 1, 1).mid(7, 6 + 58 + 6), QStringLiteral("( %1)").arg(chiave).leftJustified(58) + "T12345");
    EXPECT_EQ(Colonne(Riga(l, 1, 2), 49, 58), "05/03/2012");
    // Complementary sheet n is numbered n + 1: the first shows 2, and the tenth in the next test
    // shows 11.
    EXPECT_EQ(Colonne(Riga(l, 1, 6), 37, 38), " 2");
    EXPECT_EQ(Colonne(Posto(l, 1, 1, 1), 1, 39).trimmed(), "ARTICOLO 2");
    EXPECT_EQ(Colonne(Posto(l, 1, 1, 1), 40, 42), "  2");
    for (int posto : {2, 3}) {
        EXPECT_TRUE(Posto(l, 1, posto, 0).trimmed().isEmpty());
        EXPECT_EQ(Colonne(Posto(l, 1, posto, 1), 1, 6), "--**--");
        EXPECT_EQ(Colonne(Posto(l, 1, posto, 1), 67, 72), "--**--");
        EXPECT_EQ(Posto(l, 1, posto, 7).mid(7), QString(36, ' ') + "*");
    }
    // Block A: article 2 on the left, the right half blank.
    EXPECT_EQ(Colonne(BloccoA(l, 1, 1), 1, 3), "A00");
    EXPECT_EQ(BloccoA(l, 1, 1).size(), 7 + 35); // the payment column ends it: 36-71 blank
    EXPECT_EQ(Colonne(BloccoA(l, 1, 9), 23, 35), "          0 F");
    // Block B: no third article; the summary of articles 1 and 2 and box C.
    EXPECT_EQ(Colonne(BloccoB(l, 1, 1), 1, 35).trimmed(), "");
    // The summary includes article 1, which has no place on these sheets: A00 is 100 + 50 = 150,
    // while B00 comes from article 1 alone.
    EXPECT_EQ(Colonne(BloccoB(l, 1, 1), 37, 52), "A00       150 F ");
    EXPECT_EQ(Colonne(BloccoB(l, 1, 2), 37, 52), "B00     150,5 G ");
    EXPECT_EQ(Colonne(BloccoB(l, 1, 3), 37, 52), QString(16, ' '));
    EXPECT_EQ(Colonne(BloccoB(l, 1, 5), 53, 75).trimmed(), "BOX C UNO");
    // The grand total is 100 + 150.5 + 50 = 300.5, shown with the comma that was set during the
    // print.
    EXPECT_EQ(Colonne(BloccoB(l, 1, 9), 40, 51), "     300,5 F");
    EXPECT_EQ(Colonne(BloccoB(l, 1, 9), 53, 75).trimmed(), "BOX C CINQUE");
}

TEST_F(Complementari, FiveArticlesTwoSheetsAndTheTenthSheet)
{
    Articoli(5);
    Testata({{"BolCumulativa", "U"}});
    QStringList l = StampaComplementari();
    ASSERT_EQ(l.size(), 144);
    EXPECT_EQ(Colonne(Riga(l, 2, 6), 37, 38), " 3");
    EXPECT_EQ(Colonne(Posto(l, 2, 1, 1), 40, 42), "  5");
    EXPECT_EQ(Colonne(Posto(l, 2, 2, 1), 1, 6), "--**--");
    // The run steps through unused places too: sheet 2 ends at place 3, article 3 + 3 + 1 = 7,
    // though the last real article is 5.
    EXPECT_EQ(aperto.ArticoloCorrente, 7);

    // 28 articles after the first need 10 sheets. Sheet 10 begins with article 27 + 1 + 1 = 29,
    // and its number, 11, fills both columns.
    for (int i = 6; i <= 29; ++i)
        Articolo(i, {{"Bol31Descrizione1", QStringLiteral("ARTICOLO %1").arg(i)}});
    Testata({{"Bol05Articoli", 29}});
    l = StampaComplementari();
    ASSERT_EQ(l.size(), 72 * 10);
    EXPECT_EQ(Colonne(Riga(l, 10, 6), 37, 38), "11");
    EXPECT_EQ(Colonne(Posto(l, 10, 1, 1), 1, 39).trimmed(), "ARTICOLO 29");
}

TEST_F(Complementari, CustomsSectionAtColumn59WhateverTheKey)
{
    // A model of key 12345, line 1 on the print file and on the printer.
    Db().execute("UPDATE Modellobase SET BolKey = 12345 WHERE BolKey = ?", {chiave});
    // Header and footer rows take the new key together, and the fixture's own key follows before
    // the articles are added, so that all the rows belong to one declaration.
    Db().execute("UPDATE ModelloPiede SET BolBaseRif = 12345 WHERE BolBaseRif = ?", {chiave});
    chiave = 12345;
    Articoli(2);
    Testata({{"BolCumulativa", "U"}, {"BolSezioneDoganale", "T12345"}});
    Abbina("BEXC", "STAMPANTE AD AGHI");
    Imposta("BEXCDW", "W");
    // The recorder must exist before the run in order to catch the document. One run then gives
    // both the print file and the printed page to compare.
    printer::RecordingPrinter registro;
    const QStringList l = StampaComplementari(QStringLiteral("S"));
    ASSERT_EQ(l.size(), 72);
    EXPECT_EQ(Riga(l, 1, 1), "       ( 12345)                                                  T12345");
    ASSERT_EQ(registro.count(), 1);
    // On the printer the line is drawn after the margin of 7 columns at 10 cpi.
    const auto testi = registro.document(0).texts();
    const auto riga1 = std::find_if(testi.begin(), testi.end(), [](const auto& c) { return c.text.startsWith("( "); });
    ASSERT_NE(riga1, testi.end());
    EXPECT_EQ(riga1->text, Riga(l, 1, 1).mid(7));
    // On paper the margin is a position rather than blanks: 7 columns of 144 units put the text at
    // x = 1008.
    EXPECT_DOUBLE_EQ(riga1->x, 7 * 1440.0 / 10);

    // Every key from one to six digits.
    for (const qint32 k : {7, 123, 1000, 99999, 123456}) {
        const ValoriComplementare v{aperto.modello.Testata, k};
        const QString riga = RigaTabella(CampiTestataComplementare(), 1, v);
        EXPECT_EQ(riga.indexOf(QStringLiteral("T12345")), 58) << k;
        EXPECT_TRUE(riga.startsWith(QStringLiteral("( %1) ").arg(k))) << k;
    }
}

TEST_F(Complementari, CoHolderLinesBlankedOnLaterArticles)
{
    Articoli(3);
    Testata({{"BolCumulativa", "U"}, {"BolCFPI1", "12345678903"}});
    Articolo(4, {{"Bol44Descrizione2", "CF=11111111111"}});
    // The row that Articoli made for article 3 is removed first, so that the one with the Bol44
    // texts takes its place.
    Db().execute("DELETE FROM ModelloArticoli WHERE BolBaseRif = ? AND Bol32Articolo = 3", {chiave});
    Articolo(3, {{"Bol44Descrizione2", "VECCHIO CF=11111111111"}, {"Bol44Descrizione1", "RESTA"}});
    const QStringList l = StampaComplementari();
    EXPECT_EQ(Colonne(Posto(l, 1, 2, 9), 1, 43).trimmed(), "RESTA");
    // Article 3 is in place 2. Its second Bol44 line goes out whole, VECCHIO included, although
    // CF= is not at its start and the code differs from the one in the header; the first line
    // stays.
    EXPECT_EQ(Colonne(Posto(l, 1, 2, 10), 1, 55).trimmed(), "");
}

TEST_F(Complementari, BaseSheetNotYetPrintedAsksFirst)
{
    Articoli(2);
    Testata({{"BolCumulativa", "N"}});
    // The answer is queued before the run, because the question is asked while printing. Answering
    // no must stop the run before the EXC file is created.
    risposte.push(forms::vbNo);
    lavoro.FileStampa.clear();
    StampaComplementari();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "BOLLA BASE NON ANCORA STAMPATA\n      CONFERMI LA STAMPA");
    EXPECT_EQ(risposte.last().title, "STAMPA BIS");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbQuestion);
    EXPECT_FALSE(QFileInfo::exists(NomeFileStampa(aperto.modello, QStringLiteral("EXC"))));

    risposte.push(forms::vbYes);
    EXPECT_EQ(StampaComplementari().size(), 72);
}

TEST_F(Complementari, RunWithoutSheetsClosesItsFile)
{
    Articoli(1);
    Testata({{"BolCumulativa", "U"}});
    const QStringList l = StampaComplementari();
    EXPECT_TRUE(l.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(lavoro.FileStampa));
    // No sheets still means a file on disk, but an empty one. The engine's file number must return
    // to 0 and file 1 must be closed, or the next run would find it open.
    EXPECT_EQ(motore.NumeroFileStampa, 0);
    EXPECT_EQ(shared::FileAperto(1), nullptr);
}

TEST_F(Complementari, SimplifiedProcedureStampOnEverySheet)
{
    Articoli(2);
    Testata({{"BolCumulativa", "U"},
             {"BolDFS", "S"},
             {"BolRiqSemplificata", "T"},
             {"BolSezioneDoganale", "T12345"},
             {"BolADescrizione3", "ALTRO"}});
    Piede({{"BolCDescrizione1", "BOX C UNO"}});
    const QStringList l = StampaComplementari();
    const QString ps = datiStampa.TestoPS;
    EXPECT_EQ(Colonne(Riga(l, 1, 1), 59, 64), "      ");
    EXPECT_EQ(Colonne(Riga(l, 1, 4), 49, 71), ps);
    EXPECT_EQ(Colonne(BloccoB(l, 1, 5), 53, 75).trimmed(), "");
    EXPECT_EQ(Colonne(BloccoB(l, 1, 7), 53, 75), ps);
}

} // namespace

// The complementary sheets alone say why the page could not be set up, as the base sheet does.
TEST_F(Complementari, PageSetUpFailureGivesItsReasonOnALineOfItsOwn)
{
    Articoli(2);
    Testata({{"BolCumulativa", "U"}});
    // The folder is never created, so setting up the PDF page has to fail. The message must end
    // with this exact path, after a line break.
    const QString cartella = ditta.cartella() + QStringLiteral("manca/");
    Imposta("BEXCDW", "P");
    shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("PDF"), cartella);
    StampaComplementari(QStringLiteral("S"));
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().text,
              QStringLiteral("Errore nel settaggio della stampante\nCartella PDF non accessibile: ") + cartella);
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
}
