// Articles, their documents and duty lines.
#include "Aiuto.h"

#include "shared/servizi/Separatore.h"

#include <QLocale>
#include <vector>

using namespace aiuto;
using model::Testo;

namespace {

// Works on model 70 with every model table open. PreparaArticolo fills the records of the model in
// hand, RegistraArticolo writes them to the three article tables, and the tests read them back
// with a seek followed by the model's own read functions. All of them share the one model and the
// one set of recordsets in aperto, so each read replaces what the previous one left, and a test
// that needs earlier values copies them first.
class Articoli : public DittaModello {
protected:
    // The base fixture must be set up before the tables open. The key 70 is repeated as a plain
    // number in the seeks and SQL below, so a change here has to be made there too.
    void SetUp() override
    {
        DittaModello::SetUp();
        ApriTutte(aperto);
        aperto.modello.ChiaveModello = 70;
    }

    // Stores the article in hand as `numero` with its documents and duty lines.
    void RegistraArticolo(int numero)
    {
        // The row's number comes from here, not from the text in Bol32Articolo: a record that says
        // 7 can be stored as row 3, which one of the tests relies on.
        aperto.ArticoloCorrente = numero;
        dao::Recordset& art = *aperto.tabelle.RsArticoli;
        // An article row that already exists is edited in place, so a test can insert one
        // beforehand and see what the write does to its old columns. The write functions only fill
        // the row opened here; update() stores it.
        art.seek(QStringLiteral("="), QVariantList{70, numero});
        if (art.noMatch())
            art.addNew();
        else
            art.edit();
        ASSERT_EQ(model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello,
                                        aperto.ArticoloCorrente),
                  0);
        art.update();

        dao::Recordset& doc = *aperto.tabelle.RsDocAll;
        // Unlike the article, documents and duty lines are appended without a seek, so a test
        // calls this once for each article number.
        doc.addNew();
        // ScriviDocAllegati is given no key, so the two key columns are set by hand; ScriviTributi
        // below receives them as arguments.
        doc.field(QStringLiteral("BolBaseRif")).setValue(70);
        doc.field(QStringLiteral("BolBaseArt")).setValue(numero);
        ASSERT_EQ(model::ScriviDocAllegati(aperto.modello, aperto.tabelle), 0);
        doc.update();

        dao::Recordset& tri = *aperto.tabelle.RsTributi;
        tri.addNew();
        model::ScriviTributi(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, aperto.ArticoloCorrente);
        tri.update();
    }

    // Derives the values from n so that articles differ from one another: n = 3 gives the code
    // 84710003, a gross weight of 31.5 and three container marks. Bol32Articolo is left to the
    // caller.
    void PreparaArticolo(int n)
    {
        model::RecordArticolo& a = aperto.modello.Articolo;
        a.Bol31Descrizione1 = QStringLiteral("~MERCE %1 ÀÈÌ").arg(n);
        a.Bol33Taric8 = QStringLiteral("8471%1").arg(n, 4, 10, QLatin1Char('0'));
        a.Bol35Lordo = QString::number(n * 10.5);
        // The remainder keeps the count within the fifteen slots of a row and also covers the
        // empty case: article 15 has fifteen marks, 16 has none, 17 has one. Slot 0 is unused,
        // hence the extra element.
        a.BolCntNum = quint8(n % 16);
        a.BolCntSigla = QVector<Testo<11>>(a.BolCntNum + 1);
        for (int i = 1; i <= a.BolCntNum; ++i)
            a.BolCntSigla[i] = QStringLiteral("CNT%1-%2").arg(n).arg(i);
        model::RecordDocumenti& d = aperto.modello.DocumentiAllegati;
        // Sets BolDocNum as well as the size of the lists, so it must come before the loop that
        // fills slots 1 to BolDocNum.
        d.Ridimensiona(n % 16);
        for (int i = 1; i <= d.BolDocNum; ++i) {
            d.BolDocCod[i] = QStringLiteral("N%1").arg(i);
            d.BolDocDes[i] = QStringLiteral("FATT %1/%2").arg(n).arg(i);
            // Quarters are exact in binary, so the quantities can be compared with == after the
            // round trip: n = 5 and i = 3 give 5.75.
            d.BolDocQta[i] = n + i / 4.0;
            d.BolDocFlgD[i] = quint8(i % 2);
        }
        model::RecordTributi& r = aperto.modello.TributiArticolo;
        // The amounts are written already right-aligned to ten characters, the form LeggiTributi
        // gives them, because the records read back are compared whole. The eight lines of 1.00
        // agree with the total of 8.00 below.
        for (int l = 1; l <= 8; ++l) {
            r.Bol47Tributo[l] = QString::number(100 + l);
            // Pads on the left to ten characters: n = 3 and l = 2 give 302 after seven blanks, n =
            // 40 and l = 8 give 4008 after six.
            r.Bol47Imponibile[l] =
                model::Adatta(QString(), 10 - QString::number(n * 100 + l).size()) + QString::number(n * 100 + l);
            r.Bol47Aliquota[l] = "    22.00%";
            r.Bol47Importo[l] = "      1.00";
            r.Bol47Pagamento[l] = "A";
            r.Bol47Calcolo[l] = "%";
        }
        r.Bol47TotaleImporto = "       8.00";
        r.Bol47TotalePagamento = "A";
    }
};

// Stores forty different articles, keeps a copy of each, then reads them all back. Going past 16
// and 32 brings in articles without marks or documents between full ones, which would show values
// left over from the article before.
TEST_F(Articoli, QuarantaArticoliInUnaTransazione)
{
    std::vector<model::RecordArticolo> articoli;
    std::vector<model::RecordDocumenti> documenti;
    std::vector<model::RecordTributi> tributi;
    {
        // The transaction covers the writes of all three tables; the rows are counted and read
        // only after the commit.
        dao::Transaction tr;
        for (int n = 1; n <= 40; ++n) {
            model::PulisciArticolo(aperto.modello);
            PreparaArticolo(n);
            aperto.modello.Articolo.Bol32Articolo = QString::number(n);
            RegistraArticolo(n);
            // Copied after storing, because the next turn clears and refills these same records.
            articoli.push_back(aperto.modello.Articolo);
            documenti.push_back(aperto.modello.DocumentiAllegati);
            tributi.push_back(aperto.modello.TributiArticolo);
        }
        tr.commit();
    }
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(Righe(QStringLiteral("ModelloArticoli")), 40);
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        // Cleared before reading, so that a match can only come from the stored row and not from
        // the previous article.
        model::PulisciArticolo(aperto.modello);
        aperto.tabelle.RsArticoli->seek(QStringLiteral("="), QVariantList{70, n});
        ASSERT_FALSE(aperto.tabelle.RsArticoli->noMatch());
        model::LeggiArticolo(aperto.modello, aperto.tabelle);
        // This read finds its own row from the key and the article number, while LeggiArticolo and
        // LeggiTributi take the row their recordset is on and need the seek before them.
        model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 70, n);
        model::PulisciTributi(aperto.modello);
        aperto.tabelle.RsTributi->seek(QStringLiteral("="), QVariantList{70, n});
        ASSERT_FALSE(aperto.tabelle.RsTributi->noMatch());
        model::LeggiTributi(aperto.modello, aperto.tabelle);
        model::RecordArticolo atteso = articoli[n - 1];
        EXPECT_EQ(aperto.modello.Articolo.Bol31Descrizione1, atteso.Bol31Descrizione1);
        EXPECT_EQ(aperto.modello.Articolo.BolCntSigla, atteso.BolCntSigla);
        EXPECT_TRUE(aperto.modello.DocumentiAllegati == documenti[n - 1]);
        EXPECT_TRUE(aperto.modello.TributiArticolo == tributi[n - 1]);
    }
}

// Rewrites an existing row and checks the stored columns directly, without the read functions,
// which would pad or convert the values again.
TEST_F(Articoli, ScritturaDellArticolo)
{
    model::PulisciArticolo(aperto.modello);
    aperto.modello.Articolo.Bol32Articolo = "7";
    // Text that is not a number, bound for a numeric column: the write must succeed and store 0.
    aperto.modello.Articolo.Bol35Lordo = "ABC";
    aperto.modello.Articolo.Bol44Descrizione1 = "  TESTO";
    aperto.modello.Articolo.BolCodColli1 = "CT";
    aperto.modello.Articolo.BolCntNum = 2;
    aperto.modello.Articolo.BolCntSigla = {Testo<11>(), Testo<11>("AB1"), Testo<11>("CD2")};
    // Row 3 held five marks before.
    Inserisci(QStringLiteral("ModelloArticoli"), {{QStringLiteral("BolBaseRif"), 70},
                                                  {QStringLiteral("Bol32Articolo"), 3},
                                                  {QStringLiteral("BolCntSigla5"), QStringLiteral("OLD")}});
    // The record says article 7 but is stored as 3; the row inserted above makes this take the
    // edit branch.
    RegistraArticolo(3);
    auto col = [&](const char* c) {
        return Colonna(QStringLiteral("ModelloArticoli"), QLatin1String(c),
                       QStringLiteral("BolBaseRif = 70 AND Bol32Articolo = 3"), {});
    };
    EXPECT_EQ(Righe(QStringLiteral("ModelloArticoli"), QStringLiteral("Bol32Articolo = 7")), 0);
    EXPECT_EQ(col("Bol35Lordo").toDouble(), 0);
    // Descriptions keep their leading blanks and get no padding, while the package code is filled
    // to 5 characters and the container mark to 11, as checked below.
    EXPECT_EQ(col("Bol44Descrizione1").toString(), QStringLiteral("  TESTO"));
    EXPECT_EQ(col("Bol36").toString(), QString(""));
    // Needed beside the line above, since a Null column also turns into an empty text: an unset
    // field must be stored as empty text, not as Null.
    EXPECT_FALSE(col("Bol36").isNull());
    EXPECT_EQ(col("BolCodColli1").toString(), QStringLiteral("CT   "));
    EXPECT_EQ(col("BolCntSigla1").toString(), QStringLiteral("AB1        "));
    // Only two marks are in hand, so the old fifth one must be wiped rather than left in the row.
    EXPECT_EQ(col("BolCntSigla5").toString(), QString(""));
}

// Reading article 1 keeps some of its values as defaults, which fill the empty columns of later
// articles. The steps depend on each other: the defaults taken from the first read are still in
// use at the end of the test.
TEST_F(Articoli, ValoriDellArticoloUnoAiSuccessivi)
{
    Inserisci(QStringLiteral("ModelloArticoli"), {{QStringLiteral("BolBaseRif"), 70},
                                                  {QStringLiteral("Bol32Articolo"), 1},
                                                  {QStringLiteral("Bol37Regime"), QStringLiteral("1000")},
                                                  {QStringLiteral("Bol37RegimeSpeciale"), QStringLiteral("F01")},
                                                  {QStringLiteral("Bol40PrecAllibramento"), QStringLiteral("X-123")},
                                                  {QStringLiteral("Bol40NaturaDocum"), QStringLiteral("Z")},
                                                  {QStringLiteral("Bol34POrigineA"), QStringLiteral("004")}});
    Inserisci(QStringLiteral("ModelloArticoli"),
              {{QStringLiteral("BolBaseRif"), 70}, {QStringLiteral("Bol32Articolo"), 2}});
    dao::Recordset& rs = *aperto.tabelle.RsArticoli;
    rs.seek(QStringLiteral("="), QVariantList{70, 1});
    model::LeggiArticolo(aperto.modello, aperto.tabelle);
    // A country stored as the number 004 is read as its letters, padded to three characters.
    EXPECT_EQ(aperto.modello.Articolo.Bol34POrigineA.str(), QStringLiteral("DE "));
    rs.seek(QStringLiteral("="), QVariantList{70, 2});
    model::LeggiArticolo(aperto.modello, aperto.tabelle);
    // A reference to the article in hand, not a copy: the checks after each later step see the
    // record as that step left it.
    const model::RecordArticolo& a = aperto.modello.Articolo;
    EXPECT_EQ(a.Bol37Regime.str(), QStringLiteral("1000"));
    EXPECT_EQ(a.Bol37RegimeSpeciale.str(), QStringLiteral("F01"));
    EXPECT_EQ(a.Bol40PrecAllibramento.trimmed(), QStringLiteral("X-123"));
    EXPECT_EQ(a.Bol40NaturaDocum.trimmed(), QStringLiteral("Z"));
    // The origin belongs to the goods of article 1 and is not handed on.
    EXPECT_TRUE(a.Bol34POrigineA.vuoto());

    // A new article takes the defaults, keeps the currency and loses the goods' own values.
    aperto.modello.Articolo.BolFatturaMoneta = "USD";
    aperto.modello.Articolo.BolQtaColli1 = 3;
    aperto.modello.Articolo.Bol31Descrizione2 = "3 CARTONI";
    aperto.modello.CodiceDocumentoTestata = QStringLiteral("N380");
    aperto.modello.Articolo.Bol44Descrizione5 = "RIGA 5";
    // The two calls go together, clearing first and then filling in the defaults; the checks below
    // describe their joint result.
    model::PulisciArticolo(aperto.modello);
    model::PreparaNuovoArticolo(aperto.modello);
    EXPECT_EQ(a.Bol37Regime.str(), QStringLiteral("1000"));
    EXPECT_EQ(a.Bol40PrecAllibramento.trimmed(), QStringLiteral("X-123"));
    EXPECT_TRUE(a.Bol40NaturaDocum.vuoto()); // the kind of previous document is not filled here
    EXPECT_EQ(a.BolFatturaMoneta.str(), QStringLiteral("USD"));
    EXPECT_TRUE(a.Bol31Descrizione2.vuoto());
    EXPECT_TRUE(a.Bol44Descrizione5.vuoto());
    EXPECT_EQ(a.BolQtaColli1, 0);
    EXPECT_TRUE(aperto.modello.CodiceDocumentoTestata.isEmpty());
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocNum, 0);

    // A new article 1 stores its defaults, but not its kind of previous document.
    aperto.modello.Articolo.Bol32Articolo = "1";
    aperto.modello.Articolo.Bol37Regime = "3100";
    aperto.modello.Articolo.Bol40NaturaDocum = "Q";
    // With number 1 the values go the other way, from the article to the defaults: 3100 replaces
    // 1000, while the Z read from the first row stays and Q is not taken.
    model::PreparaNuovoArticolo(aperto.modello);
    EXPECT_EQ(aperto.modello.DefaultArticolo.Bol37Regime.str(), QStringLiteral("3100"));
    EXPECT_EQ(aperto.modello.DefaultArticolo.Bol40NaturaDocum.trimmed(), QStringLiteral("Z"));
}

TEST_F(Articoli, NormalizzazioneDelleRigheDeiTributi)
{
    Inserisci(QStringLiteral("ModelloTributi"), {{QStringLiteral("BolBaseRif"), 70},
                                                 {QStringLiteral("Bol32Articolo"), 1},
                                                 {QStringLiteral("Bol47Tributo1"), QStringLiteral("205")},
                                                 {QStringLiteral("Bol47Imponibile1"), QStringLiteral("5")},
                                                 {QStringLiteral("Bol47Aliquota1"), QStringLiteral("  22%")},
                                                 {QStringLiteral("Bol47Imponibile2"), QStringLiteral("100")},
                                                 {QStringLiteral("Bol47Importo2"), QStringLiteral("22")},
                                                 {QStringLiteral("Bol47Calcolo2"), QStringLiteral("%")}});
    model::PulisciTributi(aperto.modello);
    aperto.tabelle.RsTributi->seek(QStringLiteral("="), QVariantList{70, 1});
    model::LeggiTributi(aperto.modello, aperto.tabelle);
    const model::RecordTributi& r = aperto.modello.TributiArticolo;
    // A line with a code gets 0.00 for its missing amount, and its texts are aligned again to ten
    // characters: "  22%" loses its own blanks and gains seven.
    EXPECT_EQ(r.Bol47Importo[1].str(), QStringLiteral("      0.00"));
    EXPECT_EQ(r.Bol47Imponibile[1].str(), QStringLiteral("         5"));
    EXPECT_EQ(r.Bol47Aliquota[1].str(), QStringLiteral("       22%"));
    // Without a duty code the base of 100 and the amount of 22 are dropped, but the calculation
    // sign stays.
    EXPECT_TRUE(r.Bol47Imponibile[2].vuoto());
    EXPECT_TRUE(r.Bol47Importo[2].vuoto());
    EXPECT_EQ(r.Bol47Calcolo[2].str(), QStringLiteral("%"));
    for (int n = 3; n <= 8; ++n)
        EXPECT_TRUE(r.Bol47Importo[n].vuoto()) << n;

    aperto.modello.Testata.Bol47TotaleImporto = 9;
    aperto.modello.Testata.Bol47TotalePagamento = "A";
    model::PulisciTributi(aperto.modello);
    // Clearing the duty lines also resets the total held in the header, yet leaves the header's
    // payment letter alone.
    EXPECT_EQ(aperto.modello.Testata.Bol47TotaleImporto, 0);
    EXPECT_EQ(aperto.modello.Testata.Bol47TotalePagamento.str(), QStringLiteral("A"));
}

TEST_F(Articoli, DocumentiAllegati)
{
    // No row exists for article 9: the read gives zero documents and lists holding just the unused
    // slot 0.
    model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 70, 9);
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocNum, 0);
    EXPECT_EQ(aperto.modello.DocumentiAllegati.BolDocCod.size(), 1);

    // Five documents before, three now: slots 4 to 15 are emptied.
    Inserisci(QStringLiteral("ModelloDocAll"), {{QStringLiteral("BolBaseRif"), 70},
                                                {QStringLiteral("BolBaseArt"), 1},
                                                {QStringLiteral("BolDocNum"), 5},
                                                {QStringLiteral("BolDocCod5"), QStringLiteral("OLD")},
                                                {QStringLiteral("BolDocAnno5"), 1999}});
    // Refers to the documents in hand, so it shows the result of each later read without being
    // taken again.
    model::RecordDocumenti& d = aperto.modello.DocumentiAllegati;
    d.Ridimensiona(3);
    d.BolDocCod[1] = " N38";
    dao::Recordset& rs = *aperto.tabelle.RsDocAll;
    rs.seek(QStringLiteral("="), QVariantList{70, 1});
    rs.edit();
    ASSERT_EQ(model::ScriviDocAllegati(aperto.modello, aperto.tabelle), 0);
    rs.update();
    auto col = [&](const char* c) {
        return Colonna(QStringLiteral("ModelloDocAll"), QLatin1String(c),
                       QStringLiteral("BolBaseRif = 70 AND BolBaseArt = 1"), {});
    };
    // The code loses its leading blank when stored and is padded when read: " N38" becomes "N38"
    // in the column and "N38  " in the record.
    EXPECT_EQ(col("BolDocCod1").toString(), QStringLiteral("N38"));
    EXPECT_EQ(col("BolDocCod5").toString(), QString(""));
    EXPECT_EQ(col("BolDocAnno5").toInt(), 0);
    // The flag of an emptied slot is stored as empty text, while that of slot 3, in use but never
    // set, reads as 0 below.
    EXPECT_EQ(col("BolDocFlgD5").toString(), QString(""));
    model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 70, 1);
    EXPECT_EQ(d.BolDocNum, 3);
    EXPECT_EQ(d.BolDocCod[1].str(), QStringLiteral("N38  "));
    EXPECT_EQ(d.BolDocFlgD[3], 0);

    // A row claiming more documents than its fifteen slots reads the fifteen, none lost.
    Inserisci(QStringLiteral("ModelloDocAll"), {{QStringLiteral("BolBaseRif"), 70},
                                                {QStringLiteral("BolBaseArt"), 2},
                                                {QStringLiteral("BolDocNum"), 20},
                                                {QStringLiteral("BolDocCod15"), QStringLiteral("X15")}});
    model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 70, 2);
    // The count is brought down from 20 to 15 as well as the lists, so a loop up to BolDocNum
    // stays inside the sixteen elements.
    EXPECT_EQ(d.BolDocNum, 15);
    ASSERT_EQ(d.BolDocCod.size(), 16);
    EXPECT_EQ(d.BolDocCod[15].str(), QStringLiteral("X15  "));

    // The same for the container marks of an article.
    Inserisci(QStringLiteral("ModelloArticoli"), {{QStringLiteral("BolBaseRif"), 70},
                                                  {QStringLiteral("Bol32Articolo"), 2},
                                                  {QStringLiteral("BolCntNum"), 20},
                                                  {QStringLiteral("BolCntSigla15"), QStringLiteral("MSCU1234565")}});
    aperto.tabelle.RsArticoli->seek(QStringLiteral("="), QVariantList{70, 2});
    model::LeggiArticolo(aperto.modello, aperto.tabelle);
    EXPECT_EQ(aperto.modello.Articolo.BolCntNum, 15);
    ASSERT_EQ(aperto.modello.Articolo.BolCntSigla.size(), 16);
    EXPECT_EQ(aperto.modello.Articolo.BolCntSigla[15].str(), QStringLiteral("MSCU1234565"));
}

// The whole model read table by table gives, article by article, what the editor's road gives (a
// seek per row), under either decimal separator: missing rows, Null columns, numbers that need all
// their digits, rows of other models and rows without their article included.
class ModelloIntero : public Articoli, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        Articoli::SetUp();
        const QString separatore = QString::fromLatin1(GetParam());
        // The program's separator and Qt's default locale are set to agree, so that conversions
        // through either one use the same sign.
        shared::ImpostaSeparatoreDecimale(separatore);
        QLocale::setDefault(separatore == "," ? QLocale(QLocale::Italian, QLocale::Italy) : QLocale::c());
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process and would outlast this fixture, so both
        // settings are put back before the base class tears down.
        shared::ImpostaSeparatoreDecimale(QString());
        QLocale::setDefault(QLocale::system());
        Articoli::TearDown();
    }

    // What one article leaves in the model in hand.
    struct Letto {
        int numero = 0;
        model::RecordArticolo articolo;
        model::RecordDocumenti documenti;
        model::RecordTributi tributi;
        model::RecordImportiTributi importi;
        model::RecordDefaultArticolo predefiniti;
        // Taken from the header, not from the article: comparing it after each article checks that
        // both ways of reading leave the same total there.
        double secondaUnita = 0;
        // Compares every member, with doubles compared exactly, so a number that loses its last
        // digits on one road fails the test.
        bool operator==(const Letto&) const = default;
    };
    // Returns copies, because the next article read overwrites these records. The values follow
    // the order of Letto's members and must be kept in step with it.
    Letto Attuale(int n)
    {
        const model::Modello& m = aperto.modello;
        return {n,
                m.Articolo,
                m.DocumentiAllegati,
                m.TributiArticolo,
                m.ImportiTributi,
                m.DefaultArticolo,
                m.Testata.TotSecondaUnita};
    }
};

// Stores twelve articles, removes or alters some rows, reads the model once by seeks and once with
// LeggiArticoliModello, and compares what each article leaves behind.
TEST_P(ModelloIntero, ComeArticoloPerArticolo)
{
    {
        dao::Transaction tr;
        for (int n = 1; n <= 12; ++n) {
            model::PulisciArticolo(aperto.modello);
            PreparaArticolo(n);
            aperto.modello.Articolo.Bol32Articolo = QString::number(n);
            aperto.modello.Articolo.Bol41SecondaUnita = QStringLiteral("%1.25").arg(n);
            // Only article 1 has a regime, so the others must get it from the defaults; this makes
            // the result depend on article 1 being read first.
            aperto.modello.Articolo.Bol37Regime = n == 1 ? QStringLiteral("1000") : QString();
            RegistraArticolo(n);
        }
        tr.commit();
    }
    Esegui(QStringLiteral("DELETE FROM ModelloDocAll WHERE BolBaseRif = 70 AND BolBaseArt = 4"));
    Esegui(QStringLiteral("DELETE FROM ModelloTributi WHERE BolBaseRif = 70 AND Bol32Articolo = 7"));
    // Article 10 keeps its document and duty rows without its own.
    Esegui(QStringLiteral("DELETE FROM ModelloArticoli WHERE BolBaseRif = 70 AND Bol32Articolo = 10"));
    Esegui(QStringLiteral("UPDATE ModelloArticoli SET Bol31Descrizione3 = NULL, BolFatturaCambio = NULL, "
                          "Bol41SecondaUnita = NULL WHERE BolBaseRif = 70 AND Bol32Articolo = 5"));
    // These values need all their digits: 0.1 + 0.2 is held as 0.30000000000000004, and shortening
    // it to 0.3 would fail the exact comparison. They are bound as parameters, so no decimal sign
    // has to be written into the SQL.
    Esegui(QStringLiteral("UPDATE ModelloArticoli SET BolFatturaCambio = ?, Bol46ValoreStatistico = ? "
                          "WHERE BolBaseRif = 70 AND Bol32Articolo = 6"),
           {0.1 + 0.2, 1.0 / 3.0});
    Esegui(QStringLiteral("UPDATE ModelloDocAll SET BolDocQta1 = ? WHERE BolBaseRif = 70 AND BolBaseArt = 8"),
           {2.0 / 3.0});
    // Rows of the neighbouring models.
    for (int chiave : {69, 71}) {
        // Number 3 exists in model 70 too, so a read that matched rows by article number alone
        // would bring in ALTRO.
        Inserisci(QStringLiteral("ModelloArticoli"), {{QStringLiteral("BolBaseRif"), chiave},
                                                      {QStringLiteral("Bol32Articolo"), 3},
                                                      {QStringLiteral("Bol31Descrizione1"), QStringLiteral("ALTRO")}});
        Inserisci(QStringLiteral("ModelloDocAll"), {{QStringLiteral("BolBaseRif"), chiave},
                                                    {QStringLiteral("BolBaseArt"), 3},
                                                    {QStringLiteral("BolDocNum"), 1},
                                                    {QStringLiteral("BolDocCod1"), QStringLiteral("ALTRO")}});
    }

    // Both readings must start from the same model, since defaults and header totals carry over
    // from one article to the next.
    const model::Modello prima = aperto.modello;
    std::vector<Letto> attesi;
    // Article 10 is left out because its own row was deleted.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}) {
        model::PulisciArticolo(aperto.modello);
        dao::Recordset& art = *aperto.tabelle.RsArticoli;
        art.seek(QStringLiteral("="), QVariantList{70, n});
        ASSERT_FALSE(art.noMatch());
        model::LeggiArticolo(aperto.modello, aperto.tabelle);
        model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 70, n);
        dao::Recordset& tri = *aperto.tabelle.RsTributi;
        tri.seek(QStringLiteral("="), QVariantList{70, n});
        // Article 7 has no duty row; its duty lines stay as PulisciArticolo left them, and the
        // whole-model read must give the same.
        if (!tri.noMatch())
            model::LeggiTributi(aperto.modello, aperto.tabelle);
        attesi.push_back(Attuale(n));
    }
    // Makes sure the special cases really reached the expected values, or the comparison could
    // pass without testing them. The indexes count from zero: 5 is article 6, 7 is article 8, 3 is
    // article 4.
    ASSERT_EQ(attesi[5].articolo.BolFatturaCambio, 0.1 + 0.2);
    ASSERT_EQ(attesi[7].documenti.BolDocQta[1], 2.0 / 3.0);
    ASSERT_EQ(attesi[3].documenti.BolDocNum, 0);

    aperto.modello = prima;
    // Puts the window's recordset on article 3, so that the check at the end can tell whether the
    // whole-model read moved it.
    aperto.tabelle.RsArticoli->seek(QStringLiteral("="), QVariantList{70, 3});
    std::vector<Letto> letti;
    // The function is called once the article's records are in the model, receives its number, and
    // asks for the next one by returning true.
    const int n = model::LeggiArticoliModello(aperto.modello, 70, [&](int numero) {
        letti.push_back(Attuale(numero));
        return true;
    });
    // Twelve stored less the deleted article 10; its orphaned document and duty rows do not count.
    EXPECT_EQ(n, 11);
    ASSERT_EQ(letti.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(attesi[i].numero);
        // The single fields come before the whole comparison, which could only say that something
        // differs.
        EXPECT_EQ(letti[i].numero, attesi[i].numero);
        EXPECT_EQ(letti[i].articolo.Bol31Descrizione1, attesi[i].articolo.Bol31Descrizione1);
        EXPECT_EQ(letti[i].articolo.BolFatturaCambio, attesi[i].articolo.BolFatturaCambio);
        EXPECT_EQ(letti[i].documenti.BolDocNum, attesi[i].documenti.BolDocNum);
        EXPECT_TRUE(letti[i] == attesi[i]);
    }
    // The table recordsets stay where the window left them.
    EXPECT_EQ(aperto.tabelle.RsArticoli->field(QStringLiteral("Bol32Articolo")).toLong(), 3);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_P(ModelloIntero, SiFermaQuandoLoDiceIlChiamante)
{
    for (int n = 1; n <= 4; ++n) {
        model::PulisciArticolo(aperto.modello);
        PreparaArticolo(n);
        aperto.modello.Articolo.Bol32Articolo = QString::number(n);
        RegistraArticolo(n);
    }
    std::vector<int> numeri;
    // The article at which the caller says stop is counted: the function returns false at 2, so
    // the result is 2 and articles 3 and 4 are not passed to it.
    EXPECT_EQ(model::LeggiArticoliModello(aperto.modello, 70,
                                          [&](int numero) {
                                              numeri.push_back(numero);
                                              return numero < 2;
                                          }),
              2);
    EXPECT_EQ(numeri, (std::vector<int>{1, 2}));
    // After the stop the model still holds the last article delivered.
    EXPECT_EQ(aperto.modello.Articolo.Bol31Descrizione1.trimmed(), QStringLiteral("~MERCE 2 ÀÈÌ"));
    // A model without rows gives 0.
    EXPECT_EQ(model::LeggiArticoliModello(aperto.modello, 99, [&](int) { return true; }), 0);
}

// Runs each test once per separator. The names are spelled out because GoogleTest accepts only
// letters, digits and underscores in them, not the point or comma itself.
INSTANTIATE_TEST_SUITE_P(Separatori, ModelloIntero, ::testing::Values(".", ","),
                         [](const auto& p) { return std::string(p.param[0] == ',' ? "Virgola" : "Punto"); });

} // namespace
