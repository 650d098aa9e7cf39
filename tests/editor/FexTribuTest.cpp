// The duty settlement of an article: the window's fills and keys, what CONFERMA stores (under
// either decimal separator), the refusals, and the row held against another program while the
// window is open.
#include "Aiuto.h"
#include "shared/servizi/Tasti.h"

#include "editor/FexTribu.h"
#include "shared/finestre/Fsalta.h"
#include "shared/servizi/Forzatura.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "support/Guida.h"
#include "support/figli.h"
#include "support/tempdir.h"
#include "support/screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWidget>
#include <cstdio>
#include <optional>

namespace {

// Both sides of the two-process test read these names: altroProgramma sets the variables to the
// database path and the model key, and the child takes them from its environment, so no value has
// to pass through the command line.
const char* const kDbFiglio = "SARVEL_TRIBUTI_DB";
const char* const kChiaveFiglio = "SARVEL_TRIBUTI_CHIAVE";

// A text written with "." shown with the separator in force.
QString L(const QString& testo) { return QString(testo).replace(QLatin1Char('.'), shared::SeparatoreDecimale()); }

} // namespace

// Another program: tries to edit the duty row of article 1 of the model named by the
// environment and prints "EDIT 0" or "EDIT <number> <description>".
SARVEL_FIGLIO(ModificaTributi)
{
    dao::Workspace ws;
    auto db = ws.openDatabase(qEnvironmentVariable(kDbFiglio));
    auto rs = db->openTable(QStringLiteral("ModelloTributi"));
    rs->setIndex(QStringLiteral("primaria"));
    // The key is model plus article, and the article is fixed at 1 because that is the one Apri
    // opens by default. A missing row ends with exit code 1 and a line on stderr, which the parent
    // reports, so it cannot be mistaken for a refused edit.
    rs->seek(QStringLiteral("="), QVariantList{qEnvironmentVariableIntValue(kChiaveFiglio), 1});
    if (rs->noMatch()) {
        std::fprintf(stderr, "no duty row\n");
        return 1;
    }
    // A refusal is a valid outcome here: it is caught and printed, and the exit code stays 0. The
    // parent tells the two outcomes apart by the printed text alone.
    try {
        rs->edit();
        // The parent reads this "E" back from the row to prove that the second attempt really
        // wrote.
        rs->field("Bol47TotalePagamento").setValue(QStringLiteral("E"));
        rs->update();
        std::printf("EDIT 0\n");
    } catch (const dao::Error& e) {
        std::printf("EDIT %d %s\n", e.number(), e.description().toUtf8().constData());
    }
    // Output to a pipe is held in a buffer, so it is flushed here to reach the parent however the
    // process then ends.
    std::fflush(stdout);
    return 0;
}

namespace {

using editor::FexTribu;

// ---- the window ---------------------------------------------------------------------------------

// A demo company with a model, the window opened (not modally) on one of its articles.
class Liquidazione : public ::testing::TestWithParam<const char*> {
protected:
    // Members are destroyed in reverse order, so the company and its database, then the answers
    // and the model, outlive the window and its driver declared below them.
    testsupport::Ditta ditta{true};
    // Answers pushed here are given to the message boxes, and shown() lists the boxes that
    // appeared. A test that expects silence checks that the list is empty.
    forms::ScriptedResponder risposte;
    // The model being edited, as the articles window hands it over.
    model::ModelloAperto aperto;
    std::unique_ptr<FexTribu> f;
    // The window driven as its user does, its boxes by index (made by Apri).
    std::optional<testsupport::Guida> g;

    void SetUp() override
    {
        // Every test runs once with "." and once with ",". The separator is set before anything is
        // opened because L and the window both work with the one in force.
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(GetParam()));
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a model
        // that was not created.
        ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
        aperto.ArticoloCorrente = 1;
        // This is the base a 205 line takes when its own is left empty, so a rate of 10% gives
        // 100.00 in the tests below.
        aperto.modello.Articolo.Bol46ValoreStatistico = 1000;
    }
    void TearDown() override
    {
        // A test stopped by a failed ASSERT can leave its window loaded, so it is unloaded before
        // the object goes.
        if (f && f->Loaded())
            f->Unload();
        // The driver was built on *f, so it has to go before the window does.
        g.reset();
        f.reset();
        shared::ImpostaSeparatoreDecimale(QString());
    }

    bool Apri(int articolo = 1)
    {
        // The article, the account and the statistical value must be in place before the window is
        // built and loaded. Each call replaces the previous window, so a test closes that one
        // first with conferma or uscita.
        aperto.ArticoloCorrente = articolo;
        f = std::make_unique<FexTribu>(aperto);
        g.emplace(*f, &risposte).caselle(f->Txt);
        f->Load();
        // Loading can be refused, as when the duty table is missing. The caller then gets false
        // and the window is not shown.
        if (!f->Loaded())
            return false;
        f->Show();
        // Pending events are run so that the focus has settled before a test asks which box is in
        // front.
        forms::DoEvents();
        return true;
    }
    forms::TextBox& box(int i) { return f->Txt[i]; }
    QString testo(int i) { return box(i).Text(); }
    // Code, base and rate of a line, each box left in turn.
    void riga(int n, const QString& codice, const QString& base, const QString& aliquota)
    {
        g->lascia(5 * n - 4, codice);
        g->lascia(5 * n - 3, base);
        g->lascia(5 * n - 2, aliquota);
    }
    // A successful CONFERMA unloads the window but the object stays, so tests can still ask
    // f->Loaded() afterwards.
    void conferma() { g->clic(f->CmdT_SI); }
    void uscita() { g->clic(f->CmdT_no); }
    // A column of the stored row of an article, "<nessuna riga>" without one.
    QString Memorizzato(const QString& campo, int articolo = 1)
    {
        // The value is read from the database and not from the window, so it shows what was really
        // stored. A column name cannot be a bound parameter, so it is put into the text, while the
        // key and the article are bound.
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT %1 FROM ModelloTributi WHERE BolBaseRif = ? AND Bol32Articolo = ?").arg(campo),
            {aperto.modello.ChiaveModello, articolo});
        return rs->eof() ? QStringLiteral("<nessuna riga>") : shared::RTrimSpazi(rs->field(0).text());
    }
    int RigheTributi()
    {
        // Rows of all the model's articles are counted, so a row written under the wrong article
        // would show up too.
        return aiutoeditor::Righe(QStringLiteral("ModelloTributi"), QStringLiteral("BolBaseRif = ?"),
                                  {aperto.modello.ChiaveModello});
    }
};

TEST_P(Liquidazione, ApreSenzaRigaConContoTitoloEStato)
{
    // The account also decides the method proposed: "G" with an account, "A" without, as the line
    // cases below show.
    aperto.modello.Testata.BolContoDebito = "FID0001";
    ASSERT_TRUE(Apri(3));
    EXPECT_EQ(f->Caption(),
              QStringLiteral("  BOLLA N.  %1          LIQUIDAZIONE ART.  3").arg(aperto.modello.ChiaveModello));
    EXPECT_EQ(testo(0), "FID0001");
    EXPECT_FALSE(box(0).Enabled());
    EXPECT_FALSE(box(41).Enabled());
    EXPECT_EQ(f->PagamentoPredefinito, "G");
    // An untouched box may hold a single blank, so the text is trimmed before it is compared with
    // nothing.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(model::Trim(testo(i)), "") << i;
    EXPECT_EQ(g->casellaInFronte(), 1);
    EXPECT_EQ(f->StatusBar1.PanelText(1), "F4=Ricerca,  F2=Uscita");
    g->fuoco(2);
    EXPECT_EQ(f->StatusBar1.PanelText(1), "F2=Uscita");
    // Box 1 has just lost the focus and is back in the lookup colour it shares with method box 5.
    // Box 2 has the focus, hence the highlight and the bold type.
    EXPECT_EQ(box(1).BackColor(), shared::avvio.ColoreRicerca);
    EXPECT_EQ(box(5).BackColor(), shared::avvio.ColoreRicerca);
    EXPECT_EQ(box(42).BackColor(), forms::RGB(255, 255, 244));
    EXPECT_EQ(box(2).BackColor(), shared::avvio.ColoreEvidenzia);
    EXPECT_TRUE(box(2).FontBold());
    g->lascia(1, "A00");
    EXPECT_EQ(model::Trim(testo(5)), "") << "the method is proposed when the amount is computed";
    // Leaving the base is enough to run the computation of the line, although no rate has been
    // typed, and that fills both the line's method and the total's.
    g->lascia(2, "10");
    EXPECT_EQ(testo(5), "G");
    EXPECT_EQ(testo(42), "G");
}

// One case: the account and the boxes typed and left in order; the boxes expected after.
struct CasoRiga {
    const char* nome;
    bool conto;
    // The order matters: in "a base typed is kept" the base is entered before the code, so that
    // the 205 finds it already there and does not put the statistical value in its place.
    std::vector<std::pair<int, QString>> digitati;
    std::vector<std::pair<int, QString>> attesi; // texts with "." for the decimal separator
};

TEST_P(Liquidazione, RiempimentiEImportiDelleRighe)
{
    // A 990 line fills the gap to the next multiple of 50: 234.56 needs 15.44, 10.20 needs 39.80,
    // and an exact 250 still gets 50. A 405 line takes 1000 plus the 205 amount of 100, so 1% of
    // 1100 is 11.00 and the total 111.00. A rate with "%" is divided by 100 and a plain one
    // multiplies, so on 20 a rate of 10% gives 2.00 and 10 gives 200.00.
    const CasoRiga casi[] = {
        {"990 completes 234.56 to 250",
         false,
         {{1, "A00"}, {2, "234.56"}, {3, "1"}, {6, "990"}, {7, ""}},
         {{7, "15.44"}, {8, "1"}, {9, "15.44"}, {41, "250.00"}, {5, "A"}, {10, "A"}}},
        {"990 on 10.20: the base filled to the cent, then as any base is given back",
         false,
         {{1, "A00"}, {2, "10.2"}, {3, "1"}, {6, "990"}, {7, ""}},
         {{7, "39.8"}, {9, "39.80"}, {41, "50.00"}}},
        {"a base typed on 990 keeps its decimals", false, {{21, "990"}, {22, "12.345"}}, {{22, "12.345"}, {23, "1"}}},
        {"990 on a whole 250 adds a whole unit",
         false,
         {{1, "A00"}, {2, "250"}, {3, "1"}, {6, "990"}, {7, ""}},
         {{7, "50.00"}, {9, "50.00"}, {41, "300.00"}}},
        {"205 takes the statistical value",
         true,
         {{1, "205"}, {2, ""}, {3, "10%"}},
         {{2, "1000.00"}, {3, "10.00%"}, {4, "100.00"}, {5, "G"}}},
        {"405 takes the statistical value and the 205 amount",
         false,
         {{1, "205"}, {2, ""}, {3, "10%"}, {6, "405"}, {7, ""}, {8, "1%"}},
         {{7, "1100.00"}, {9, "11.00"}, {41, "111.00"}}},
        {"405 without a 205 line", false, {{1, "405"}, {2, ""}}, {{2, "0.00"}, {4, ""}, {41, "0.00"}}},
        {"a base typed is kept", false, {{2, "50"}, {1, "205"}, {3, "2"}}, {{2, "50.00"}, {4, "100.00"}}},
        {"10% on 20", false, {{1, "A00"}, {2, "20"}, {3, "10%"}}, {{3, "10.00%"}, {4, "2.00"}}},
        {"10 on 20", false, {{1, "A00"}, {2, "20"}, {3, "10"}}, {{3, "10.00"}, {4, "200.00"}}},
        {"amount 0: empty box, total 0.00", false, {{1, "A00"}, {2, "20"}, {3, "0"}}, {{4, ""}, {41, "0.00"}}},
        {"an erased code empties its line",
         false,
         {{1, "A00"}, {2, "20"}, {3, "10"}, {5, "E"}, {6, "B00"}, {7, "5"}, {8, "1"}, {1, ""}},
         {{2, ""}, {3, ""}, {4, ""}, {5, ""}, {41, "5.00"}}},
        {"a code not in the table is kept, nothing filled", false, {{1, "999"}, {2, ""}}, {{1, "999"}, {2, "0.00"}}},
        {"a method not in the table stays as typed", false, {{1, "A00"}, {5, "Z"}}, {{5, "Z"}}},
    };
    for (const CasoRiga& c : casi) {
        aperto.modello.Testata.BolContoDebito = c.conto ? "FID0001" : "";
        ASSERT_TRUE(Apri()) << c.nome;
        for (const auto& [i, t] : c.digitati)
            g->lascia(i, L(t));
        for (const auto& [i, atteso] : c.attesi)
            EXPECT_EQ(testo(i), L(atteso)) << c.nome << ", box " << i;
        // Even the unknown code 999 and the unknown method Z pass without a message here; the
        // question appears in the immediate mode tested further down.
        EXPECT_TRUE(risposte.shown().empty()) << c.nome;
        uscita();
        EXPECT_FALSE(f->Loaded());
    }
    // Every case was left with USCITA, so none of them may have stored a row.
    EXPECT_EQ(RigheTributi(), 0);
}

TEST_P(Liquidazione, ConfermaMemorizzaLeRigheComeMostrate)
{
    aperto.modello.Testata.BolContoDebito = "FID0001";
    ASSERT_TRUE(Apri());
    riga(1, "A00", "20", "10%");
    // The comma is typed literally, without L, so the run with "." also proves that a rate written
    // with the other separator is understood: 200 x 0.5 = 100.00.
    riga(2, "B00", "200", "0,5");
    g->lascia(42, "E"); // the total's method, stored as typed
    g->fuoco(4);
    // The text is set without leaving the box. The stored amount must still be 20 x 10% = 2.00,
    // and the total 2.00 + 100.00 = 102.00.
    box(4).setText("999"); // an amount typed by hand is computed again
    conferma();
    ASSERT_FALSE(f->Loaded());
    EXPECT_TRUE(risposte.shown().empty());
    // A whole number is stored with two decimals (20 as 20.00), while one typed with decimals
    // keeps them as they are (0.5). The Calcolo column holds "%" for a percentage rate and is
    // empty for a plain multiplier.
    const struct {
        const char* campo;
        const char* valore;
    } attesi[] = {
        {"Bol47Tributo1", "A00"},         {"Bol47Imponibile1", "20.00"},  {"Bol47Aliquota1", "10.00%"},
        {"Bol47Importo1", "2.00"},        {"Bol47Pagamento1", "G"},       {"Bol47Calcolo1", "%"},
        {"Bol47Tributo2", "B00"},         {"Bol47Imponibile2", "200.00"}, {"Bol47Aliquota2", "0.5"},
        {"Bol47Importo2", "100.00"},      {"Bol47Calcolo2", ""},          {"Bol47Tributo3", ""},
        {"Bol47TotaleImporto", "102.00"}, {"Bol47TotalePagamento", "E"},
    };
    for (const auto& a : attesi)
        EXPECT_EQ(Memorizzato(a.campo), L(a.valore)) << a.campo;
    // The header's total is the one the opening set (no row: 0); CONFERMA leaves it.
    EXPECT_DOUBLE_EQ(aperto.modello.Testata.Bol47TotaleImporto, 0.0);
}

// The base of a 990 line is stored as typed, its decimals whole: the box gives it back as any
// base (up to six decimals), never rounded to the cent.
TEST_P(Liquidazione, LaBaseDel990DigitataSiMemorizzaComeDigitata)
{
    ASSERT_TRUE(Apri());
    g->lascia(21, "990");
    g->lascia(22, L("12.345"));
    conferma();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(Memorizzato("Bol47Tributo5"), "990");
    EXPECT_EQ(Memorizzato("Bol47Imponibile5"), L("12.345"));
    // No rate was typed: this is the 1 that code 990 fills in by itself, stored with two decimals
    // like other whole numbers.
    EXPECT_EQ(Memorizzato("Bol47Aliquota5"), L("1.00"));
    ASSERT_TRUE(Apri());
    EXPECT_EQ(testo(22), L("12.345")) << "read back as stored";
}

TEST_P(Liquidazione, UnaRigaMemorizzataSiRileggeConLAltroSeparatore)
{
    ASSERT_TRUE(Apri());
    // 1234.5 x 2.5% is 30.8625, rounded to 30.86.
    riga(1, "A00", "1234.5", "2.5%");
    conferma();
    ASSERT_FALSE(f->Loaded());
    const QString altro = shared::SeparatoreDecimale() == "." ? "," : ".";
    // The separator changes while no window is loaded, so the next opening has to convert texts
    // that were stored with the other one.
    shared::ImpostaSeparatoreDecimale(altro);
    ASSERT_TRUE(Apri());
    EXPECT_EQ(testo(2), L("1234.5"));
    EXPECT_EQ(testo(3), L("2.5%"));
    EXPECT_EQ(testo(4), L("30.86"));
    EXPECT_EQ(testo(41), L("30.86"));
    // Stored again unchanged: the same numbers, in the separator now in force.
    conferma();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(Memorizzato("Bol47Imponibile1"), L("1234.5"));
    EXPECT_EQ(Memorizzato("Bol47Importo1"), L("30.86"));
    EXPECT_EQ(Memorizzato("Bol47TotaleImporto"), L("30.86"));
}

TEST_P(Liquidazione, SenzaCodiciNonRestaAlcunaRiga)
{
    ASSERT_TRUE(Apri());
    // A base without a code does not make a line, so CONFERMA closes the window without creating a
    // row.
    g->lascia(2, "100");
    conferma();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(RigheTributi(), 0);

    ASSERT_TRUE(Apri());
    riga(1, "A00", "100", "10");
    conferma();
    ASSERT_EQ(RigheTributi(), 1);
    ASSERT_TRUE(Apri());
    EXPECT_EQ(testo(1), "A00");
    // Here a row already exists. Erasing its only code must delete it, not leave an empty one
    // behind.
    g->lascia(1, "");
    conferma();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(RigheTributi(), 0);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_P(Liquidazione, LAperturaPortaNellaTestataIlTotaleDellArticolo)
{
    // The reference looks into the model the window works on, so what the opening writes in the
    // header is seen at once.
    model::RecordTestata& t = aperto.modello.Testata;
    ASSERT_TRUE(Apri(1));
    riga(1, "A00", "100", "10%");
    riga(2, "B00", "50", "1");
    conferma();
    ASSERT_FALSE(f->Loaded());

    // Opening: the header's duty totals are cleared and the total is this article's, from the
    // stored bases and rates; USCITA leaves it so.
    t.Bol47TotaleImporto = 77;
    // Values left over from before, which the opening must replace: the total becomes 100 x 10% +
    // 50 x 1 = 60, and the other one 0.
    t.Bol47TotImportoA = 3;
    ASSERT_TRUE(Apri(1));
    EXPECT_DOUBLE_EQ(t.Bol47TotaleImporto, 60.0);
    EXPECT_DOUBLE_EQ(t.Bol47TotImportoA, 0.0);
    // This line would add 10 to the total on screen. The header staying at 60 shows that it is set
    // at the opening and does not follow the typing.
    riga(3, "C00", "10", "1");
    uscita();
    EXPECT_DOUBLE_EQ(t.Bol47TotaleImporto, 60.0);

    // An article without a row opens at 0, and CONFERMA does not change it.
    ASSERT_TRUE(Apri(2));
    EXPECT_DOUBLE_EQ(t.Bol47TotaleImporto, 0.0);
    riga(1, "A00", "50", "10%");
    conferma();
    ASSERT_FALSE(f->Loaded());
    EXPECT_DOUBLE_EQ(t.Bol47TotaleImporto, 0.0);
    // The article's own row does get its total, 50 x 10% = 5.00, even though the header stays at
    // 0.
    EXPECT_EQ(Memorizzato("Bol47TotaleImporto", 2), L("5.00"));
}

TEST_P(Liquidazione, ValoreTroppoElevatoNonScriveNulla)
{
    // The widths count the decimals. 12345678.90 has 11 characters and is accepted as a base but
    // refused as an amount, so that case stops on box 9 and not on 7. 9999999 x 10 is 99999990.00,
    // again 11 characters, refused in box 14.
    const struct {
        const char* nome;
        double statistico;
        std::vector<std::pair<int, QString>> digitati;
        int casella;
        const char* testo;
    } casi[] = {
        {"base that loses its decimals", 1000, {{1, "A00"}, {2, "1234567890"}}, 2, "riga 1 - VALORE TROPPO ELEVATO"},
        {"default base of 12 characters", 123456789.12, {{6, "205"}, {7, ""}}, 7, "riga 2 - VALORE TROPPO ELEVATO"},
        {"amount from a default base of 11 characters",
         12345678.9,
         {{6, "205"}, {7, ""}, {8, "1"}},
         9,
         "riga 2 - VALORE TROPPO ELEVATO"},
        {"amount of 11 characters",
         1000,
         {{11, "A00"}, {12, "9999999"}, {13, "10"}},
         14,
         "riga 3 - VALORE TROPPO ELEVATO"},
    };
    for (const auto& c : casi) {
        aperto.modello.Articolo.Bol46ValoreStatistico = c.statistico;
        ASSERT_TRUE(Apri()) << c.nome;
        for (const auto& [i, t] : c.digitati)
            g->lascia(i, L(t));
        // Cleared so that only the boxes raised by CONFERMA itself are counted.
        risposte.clear();
        conferma();
        ASSERT_TRUE(f->Loaded()) << c.nome;
        ASSERT_EQ(risposte.shown().size(), 1u) << c.nome;
        EXPECT_EQ(risposte.last().text, QString::fromLatin1(c.testo)) << c.nome;
        EXPECT_EQ(risposte.last().title, QStringLiteral("SARVEL - ERRORE N. %1").arg(c.casella)) << c.nome;
        // The low four bits of the flags hold the button set; the mask leaves out the icon and the
        // other options.
        EXPECT_EQ(risposte.last().buttons & 0xF, forms::vbOKOnly);
        EXPECT_EQ(g->casellaInFronte(), c.casella) << c.nome;
        EXPECT_EQ(RigheTributi(), 0) << c.nome;
        uscita();
    }
}

TEST_P(Liquidazione, TastiDelCiclo)
{
    ASSERT_TRUE(Apri());
    // The arrows and Enter skip the amount, which is computed, so 3 leads to 5. Page keys keep the
    // column and move by a line of five boxes, and both movements wrap round: 40 goes to 1, and 38
    // goes to 3. From box 42, outside the lines, the arrows enter at 1 or at 40.
    const struct {
        int da, tasto, a;
    } casi[] = {
        {1, forms::vbKeyDown, 2},       {3, forms::vbKeyDown, 5},      {3, forms::vbKeyReturn, 5},
        {5, forms::vbKeyDown, 6},       {40, forms::vbKeyDown, 1},     {1, forms::vbKeyUp, 40},
        {6, forms::vbKeyUp, 5},         {38, forms::vbKeyPageDown, 3}, {3, forms::vbKeyPageUp, 38},
        {12, forms::vbKeyPageDown, 17}, {17, forms::vbKeyPageUp, 12},  {33, forms::vbKeyHome, 1},
        {42, forms::vbKeyDown, 1},      {42, forms::vbKeyUp, 40},
    };
    for (const auto& c : casi) {
        g->fuoco(c.da);
        g->tasto(c.tasto);
        EXPECT_EQ(g->casellaInFronte(), c.a) << "from " << c.da << " key " << c.tasto;
    }
    // Digits only in the code box; a full code moves on.
    g->fuoco(6);
    // Emptied first so that the count starts from nothing: the "a" is dropped, "20" stays, and the
    // third digit completes the code and moves the focus.
    box(6).setText("");
    forms::test::typeText("a20");
    forms::DoEvents();
    EXPECT_EQ(testo(6), "20");
    forms::test::typeText("5");
    forms::DoEvents();
    EXPECT_EQ(g->casellaInFronte(), 7);
    // A method is typed in capitals.
    g->fuoco(10);
    box(10).setText("");
    forms::test::typeText("g");
    forms::DoEvents();
    EXPECT_EQ(testo(10), "G");
    // Ctrl+R puts back the text the box had.
    g->lascia(12, L("5"));
    // The box is entered again so that 5.00, as formatted on leaving, is the text that Ctrl+R has
    // to restore.
    g->fuoco(12);
    box(12).setText("77");
    g->tasto(forms::vbKeyR, forms::vbCtrlMask);
    EXPECT_EQ(testo(12), L("5.00"));
}

TEST_P(Liquidazione, F4SoloSuCodiceEMetodoSenzaDoppioClic)
{
    ASSERT_TRUE(Apri());
    QStringList tabelle;
    forms::test::ModalDriver tabella("GesTab", [&](forms::Form& finestra) {
        tabelle << shared::ricerche.NomeTabella;
        // The lookup window gives its choice back through shared::ricerche. The driver plays the
        // user: it notes which table was asked for, sets a code that suits it and closes the
        // window.
        shared::ricerche.CodiceRicerca = shared::ricerche.NomeTabella == "TRIBUTI" ? "205" : "E";
        finestra.Unload();
    });
    g->fuoco(6);
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(testo(6), "205");
    EXPECT_EQ(g->casellaInFronte(), 6);
    EXPECT_EQ(testo(7), " ") << "processed only when left";
    // Leaving the box processes the code that was looked up just like a typed one, so the 205 now
    // takes the statistical value of 1000 as its base.
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(testo(7), L("1000.00"));
    g->fuoco(10);
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(testo(10), "E");
    EXPECT_EQ(tabelle, QStringList({"TRIBUTI", "TIPIPAGAMENTO"}));
    // Both flags are shared by the whole program, so they must be off again once the lookup is
    // over.
    EXPECT_FALSE(shared::ricerche.RicercaDaMenu);
    EXPECT_FALSE(shared::tastiera.ClicPulsante);
    // Base, rate and amount have no lookup; a double click opens none either.
    for (int i : {12, 13, 14}) {
        g->fuoco(i);
        g->tasto(forms::vbKeyF4);
    }
    // Box 11 is a code box, where F4 would open the table, so it is the double click alone that
    // must do nothing.
    forms::test::dblClick(box(11));
    forms::DoEvents();
    EXPECT_EQ(tabelle.size(), 2);
}

TEST_P(Liquidazione, EscSaltaAUnaRigaSenzaElaborareLaCasellaLasciata)
{
    ASSERT_TRUE(Apri());
    const struct {
        const char* digitato;
        int casella;
    } casi[] = {{"3", 11}, {"8", 36}, {"9", 2}, {"", 2}};
    for (const auto& c : casi) {
        g->fuoco(2);
        // The 7 reveals any processing: a base that is processed on leaving would come back as
        // 7.00.
        box(2).setText("7");
        forms::test::ModalDriver salto("Fsalta", [&](forms::Form& finestra) {
            auto& fs = dynamic_cast<shared::Fsalta&>(finestra);
            EXPECT_EQ(fs.tFStip, "U");
            EXPECT_EQ(fs.tFSmax, 8);
            EXPECT_EQ(fs.Testo.Caption(), "Tributo n.");
            if (*c.digitato) {
                forms::test::typeText(QString::fromLatin1(c.digitato));
                forms::test::pressKey(forms::vbKeyReturn);
                forms::DoEvents();
            }
            if (finestra.Loaded()) // nothing typed, or a line refused: Esc
                forms::test::pressKey(forms::vbKeyEscape);
            forms::DoEvents();
            // The window is modal, so one still open at this point would keep the test waiting for
            // ever.
            if (finestra.Loaded())
                finestra.Unload();
        });
        g->tasto(forms::vbKeyEscape);
        EXPECT_EQ(salto.runs(), 1);
        EXPECT_EQ(g->casellaInFronte(), c.casella) << c.digitato;
        EXPECT_EQ(testo(2), "7") << "the box left is not processed";
        EXPECT_TRUE(box(c.casella).FontBold());
        EXPECT_FALSE(aperto.RitornoDaRicerca);
    }
}

TEST_P(Liquidazione, ModoImmediatoOffreLaForzatura)
{
    shared::avvio.ModoControllo = "I";
    ASSERT_TRUE(Apri());
    // The question appears while the box is being left, so its answer must be queued beforehand.
    // No keeps the focus on the wrong code; the Yes given further on accepts the wrong method and
    // lets the focus move to the next line.
    risposte.push(forms::vbNo);
    g->lascia(1, "999");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (1)");
    EXPECT_EQ(risposte.last().text, shared::TestoForzatura("riga 1 - IL TRIBUTO  '999'  NON ESISTE"));
    EXPECT_EQ(g->casellaInFronte(), 1);
    // A valid code is put in so that only the method can raise the second question.
    box(1).setText("A00");
    risposte.push(forms::vbYes);
    g->lascia(5, "Z");
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.last().text, shared::TestoForzatura("riga 1 - IL MODO DI PAGAMENTO  'Z'  NON ESISTE"));
    EXPECT_EQ(g->casellaInFronte(), 6);
}

TEST_P(Liquidazione, TabellaNonApertaChiudeSenzaScrivere)
{
    // The table goes after SetUp has created the model and before the window loads, so the failure
    // falls on the opening of the window.
    shared::avvio.DbDogana->execute(QStringLiteral("DROP TABLE ModelloTributi"));
    risposte.push(forms::vbCancel);
    EXPECT_FALSE(Apri());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA MODELLO TRIBUTI");
}

// Another program writing the models database: CONFERMA's store is refused and shown, the window
// stays open with its lines, and stores them once the other program is done.
TEST_P(Liquidazione, AggiornamentoOCancellazioneRifiutatiLascianoAperto)
{
    ASSERT_TRUE(Apri());
    riga(1, "A00", "100", "10");
    conferma();
    ASSERT_EQ(RigheTributi(), 1);
    // A short wait on a locked database lets the refused stores come back quickly.
    dao::defaultWorkspace().setBusyTimeout(100);

    const struct {
        const char* nome;
        const char* codice; // typed into box 1 before CONFERMA
        const char* riga;
        const char* titolo;
        const char* prima;
        const char* memorizzato;
    } casi[] = {
        {"update", "B00", "ERRORE AGGIORNAMENTO", "SARVEL: ERRORE UPDATE", "A00", "B00"},
        {"delete", "", "ERRORE CANCELLAZIONE", "SARVEL: ERRORE DELETE", "B00", "<nessuna riga>"},
    };
    for (const auto& c : casi) {
        ASSERT_TRUE(Apri()) << c.nome;
        g->lascia(1, QString::fromLatin1(c.codice));
        {
            // A second workspace in the same process stands for the other program. Its open
            // transaction writes to a different table, which shows that the store is refused
            // because of the database being written and not because of the row itself.
            dao::Workspace altro;
            auto db = altro.openDatabase(shared::avvio.DbDogana->path());
            dao::Transaction suo(altro);
            db->execute(QStringLiteral("UPDATE ModelloPiede SET Bol54Luogo = 'X'"));
            risposte.clear();
            conferma();
            ASSERT_TRUE(f->Loaded()) << c.nome;
            ASSERT_EQ(risposte.shown().size(), 1u) << c.nome;
            EXPECT_TRUE(risposte.last().text.startsWith(QString::fromLatin1(c.riga) + "\nTRIBUTI\nErrore:  "))
                << risposte.last().text.toStdString();
            EXPECT_EQ(risposte.last().title, QString::fromLatin1(c.titolo));
            EXPECT_EQ(testo(1), QString::fromLatin1(c.codice)) << c.nome;
            // The rollback ends the other program's write, so the second CONFERMA on the same
            // window can succeed.
            suo.rollback();
        }
        // Read after the refusal and before the second attempt: the row must still hold its
        // earlier code.
        EXPECT_EQ(Memorizzato("Bol47Tributo1"), QString::fromLatin1(c.prima)) << c.nome;
        risposte.clear();
        conferma();
        EXPECT_FALSE(f->Loaded()) << c.nome;
        EXPECT_TRUE(risposte.shown().empty()) << c.nome;
        EXPECT_EQ(Memorizzato("Bol47Tributo1"), QString::fromLatin1(c.memorizzato)) << c.nome;
    }
}

TEST_P(Liquidazione, UnAltroProgrammaNonModificaLaRigaApertaFinoAUscita)
{
    ASSERT_TRUE(Apri());
    riga(1, "A00", "100", "10");
    conferma();
    // The row must exist before the window opens on it, hence the first CONFERMA; this second
    // opening is the one that holds it.
    ASSERT_TRUE(Apri());

    auto altroProgramma = [&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kDbFiglio), shared::avvio.DbDogana->path());
        env.insert(QLatin1String(kChiaveFiglio), QString::number(aperto.modello.ChiaveModello));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // The test executable starts itself again and is told to run ModificaTributi, so the lock
        // is met by a real separate process.
        p.start(QCoreApplication::applicationFilePath(), testsupport::ArgomentiFiglio("ModificaTributi"));
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const QString rifiutata = altroProgramma();
    // 3260 is the DAO error for a record locked by another user. The child runs under the same
    // user and on the same computer, so the names expected in its message can be worked out here.
    EXPECT_TRUE(rifiutata.startsWith("EDIT 3260 ")) << rifiutata.toStdString();
    EXPECT_TRUE(rifiutata.contains(
        QStringLiteral("dall'utente %1 sul computer %2.").arg(dao::Workspace::userName(), dao::Workspace::hostName())))
        << rifiutata.toStdString();
    uscita();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(altroProgramma(), "EDIT 0");
    EXPECT_EQ(Memorizzato("Bol47TotalePagamento"), "E");
}

TEST_P(Liquidazione, Immagine)
{
    aperto.modello.Testata.BolContoDebito = "FID0001";
    ASSERT_TRUE(Apri());
    riga(1, "205", "", "10%");
    riga(2, "405", "", "1%");
    g->lascia(11, "990");
    g->lascia(12, "");
    // The focus is moved to a fixed box so that the picture shows the same highlight each time.
    g->fuoco(2);
    // The picture as the users see it, with the decimal comma.
    const QImage img = shared::SeparatoreDecimale() == "," ? testsupport::screenshot(f->widget(), "FexTribu")
                                                           : f->widget()->grab().toImage();
    // Under "." the window is only drawn, not saved by the screenshot helper, so this check holds
    // in both runs.
    EXPECT_GT(img.width(), 400);
    EXPECT_EQ(testo(13), L("1.00"));
    // 1000 x 10% = 100 and 1100 x 1% = 11 make 111, and the 990 line adds 39 to reach 150.
    EXPECT_EQ(testo(41), L("150.00"));
}

// GoogleTest allows only letters, digits and underscores in the names of parameters, so the two
// separators are given as words.
INSTANTIATE_TEST_SUITE_P(Separatori, Liquidazione, ::testing::Values(".", ","),
                         [](const auto& caso) { return std::string(caso.param[0] == '.' ? "Punto" : "Virgola"); });

} // namespace
