// Totals of the declaration from the stored articles, and the control totals.
#include "AiutoArticoli.h"
#include "shared/servizi/StatoMessaggi.h"

using namespace aiutoarticoli;

namespace {

// Each test stores article rows, has the window add them up and reads the result from
// aperto.modello.Testata, the record that fixture and window share.
class Totali : public ConArticoli {
protected:
    // Binds to aperto, a base class member, which is therefore already constructed here.
    editor::FexCorpo finestra{aperto};

    // Each row gets the same 2 + 1 packages, 10.5 gross, 9 net, 1 second unit and 100 statistical
    // value, so those totals are plain multiples of the row count. Several tests hard-code sums
    // built on these literals, so they change together.
    void Riga(int n, const char* moneta, double lit, double val, double cambio)
    {
        Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, BolQtaColli1, BolQtaColli2, Bol35Lordo, "
                     "Bol38Netto, Bol41SecondaUnita, BolFatturaMoneta, BolFatturaImportoLit, BolFatturaImportoVal, "
                     "BolFatturaCambio, Bol46ValoreStatistico) VALUES (?, ?, 2, 1, 10.5, 9, 1, ?, ?, ?, ?, 100)",
                     {chiave, n, QString::fromLatin1(moneta), lit, val, cambio});
    }
};

TEST_F(Totali, ImportoCambioEMonetaDelleFatture)
{
    struct Caso {
        const char* nome;
        std::vector<std::tuple<const char*, double, double, double>> righe; // currency, national, foreign, rate
        double importo, cambio;
        const char* moneta;
        int formulari;
    };
    // One foreign currency keeps its own sum, 10 + 20 = 30, with the last row's rate, 1.25 and not
    // 1.2. Two currencies fall back to the national amounts, 8 + 16 = 24 at rate 1. The FR rows
    // have no national amount, so each foreign one is divided by its rate: 10 / 3 + 20 / 3 = 10. A
    // zero rate adds 0 instead of dividing. The empty case follows one that leaves "EU", so it
    // also proves that old totals are cleared.
    const Caso casi[] = {
        {"valuta nazionale", {{"EU", 100, 0, 1}, {"EU", 200, 0, 1}, {"EU", 300.50, 0, 1}}, 600.50, 1, "EU", 2},
        {"una valuta estera", {{"400", 8, 10, 1.2}, {"400", 16, 20, 1.25}}, 30, 1.25, "US", 2},
        {"due valute", {{"400", 8, 10, 1.25}, {"039", 16, 20, 1.1}}, 24, 1, "EU", 2},
        {"paese con la valuta nazionale", {{"FR", 0, 10, 3}, {"FR", 0, 20, 3}}, 10, 0, "EU", 2},
        {"cambio zero", {{"FR", 0, 10, 0}}, 0, 0, "EU", 1},
        {"nessun articolo", {}, 0, 0, "", 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Db().execute("DELETE FROM ModelloArticoli");
        int n = 0;
        for (const auto& [moneta, lit, val, cambio] : c.righe)
            Riga(++n, moneta, lit, val, cambio);
        finestra.TotaliBolla();
        const model::RecordTestata& t = aperto.modello.Testata;
        EXPECT_DOUBLE_EQ(t.ImportoFatturato, c.importo);
        EXPECT_DOUBLE_EQ(t.TassoCambio, c.cambio);
        EXPECT_EQ(t.BolTotfattMoneta, QString::fromLatin1(c.moneta));
        EXPECT_EQ(t.NumFormulario, 1);
        EXPECT_EQ(t.TotFormulari, c.formulari);
        EXPECT_EQ(t.TotArticoli, n);
        // 2 + 1 packages a row: both quantity columns count.
        EXPECT_EQ(t.TotColli, 3 * n);
        EXPECT_DOUBLE_EQ(t.BolTotaleLordo, 10.5 * n);
        EXPECT_DOUBLE_EQ(t.BolTotaleNetto, 9.0 * n);
        EXPECT_DOUBLE_EQ(t.TotSecondaUnita, 1.0 * n);
        EXPECT_DOUBLE_EQ(t.TotValoreStatistico, 100.0 * n);
    }
}

TEST_F(Totali, FormulariPerNumeroDiArticoli)
{
    // The first form holds one article and each further form up to three: 1 + ceil((n - 1) / 3).
    // So 4 articles need 1 + 1 = 2 forms, 5 need 3, and 40 need 1 + 13 = 14.
    const std::pair<int, int> casi[] = {{1, 1}, {2, 2}, {4, 2}, {5, 3}, {7, 3}, {8, 4}, {40, 14}};
    for (const auto& [articoli, formulari] : casi) {
        Db().execute("DELETE FROM ModelloArticoli");
        for (int n = 1; n <= articoli; ++n)
            Riga(n, "EU", 1, 0, 1);
        finestra.TotaliBolla();
        EXPECT_EQ(aperto.modello.Testata.TotFormulari, formulari) << articoli;
    }
}

TEST_F(Totali, CampiNulliNonSommanoNulla)
{
    // The package, net mass and rate columns are left out. The packages expected below, 3, come
    // from the second row alone, while the first still adds its 4.5 gross and its 7 of invoice
    // value.
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol35Lordo, BolFatturaMoneta, "
                 "BolFatturaImportoLit) VALUES (?, 1, 4.5, 'EU', 7)",
                 {chiave});
    Riga(2, "EU", 3, 0, 1);
    finestra.TotaliBolla();
    const model::RecordTestata& t = aperto.modello.Testata;
    EXPECT_EQ(t.TotArticoli, 2);
    EXPECT_EQ(t.TotColli, 3);
    EXPECT_DOUBLE_EQ(t.BolTotaleLordo, 15);
    EXPECT_DOUBLE_EQ(t.ImportoFatturato, 10);
}

TEST_F(Totali, ProvvisoriConLArticoloSulloSchermo)
{
    Riga(1, "EU", 100, 0, 1);
    Riga(2, "EU", 999, 0, 1); // the stored row of the article on screen is not counted
    Apri(2, 2);
    // The boxes replace stored row 2: gross is 10.5 + 5.5 = 16, and the blank net box adds nothing
    // to row 1's 9.
    f->Txt[20].setText(QStringLiteral("5,5"));
    f->Txt[24].setText(QStringLiteral(" "));
    aperto.modello.Articolo.BolFatturaMoneta = "EU";
    // The article on screen is converted by its rate, 50 / 2 = 25, and added to row 1's 100 to
    // give 125.
    aperto.modello.Articolo.BolFatturaImportoVal = 50;
    aperto.modello.Articolo.BolFatturaCambio = 2;
    aperto.modello.Testata.TotfattCambio = 7;
    f->TotaliBollaVideo();
    const model::RecordTestata& t = aperto.modello.Testata;
    EXPECT_EQ(t.TotArticoli, 2);
    EXPECT_DOUBLE_EQ(t.BolTotaleLordo, 16);
    EXPECT_DOUBLE_EQ(t.BolTotaleNetto, 9);
    EXPECT_DOUBLE_EQ(t.ImportoFatturato, 125);
    EXPECT_DOUBLE_EQ(t.TassoCambio, 0);
    EXPECT_DOUBLE_EQ(t.TotfattCambio, 7); // left alone
}

// Each case under an Italian and an English desktop.
template <typename F>
void ConEntrambiISeparatori(F&& prova)
{
    for (const char* sep : {",", "."}) {
        SCOPED_TRACE(sep);
        // The Qt default locale and the program's own separator are switched together, so a
        // conversion relying on either one is exercised.
        QLocale::setDefault(QString(sep) == "," ? QLocale(QLocale::Italian, QLocale::Italy) : QLocale::c());
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(sep));
        prova();
    }
    // Both settings outlive this function; without the reset later tests would run under the "."
    // pass.
    QLocale::setDefault(QLocale::system());
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(Totali, NumeriMemorizzatiSommatiComeScritti)
{
    const struct {
        const char* memorizzato; // SQL of the stored mass
        double lordo;
    } casi[] = {
        {"10.5", 10.5}, {"3", 3},           {"-2.25", -2.25}, {"1e-7", 1e-7},
        {"1e20", 1e20}, {"0.1 + 0.2", 0.3}, // the stored number to fifteen digits, as the engine writes it
        {"NULL", 0},
    };
    ConEntrambiISeparatori([&] {
        for (const auto& c : casi) {
            SCOPED_TRACE(c.memorizzato);
            Db().execute("DELETE FROM ModelloArticoli");
            // The value is spliced into the SQL, not bound, so that the engine evaluates NULL and
            // 0.1 + 0.2 itself.
            Db().execute(QStringLiteral("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol35Lordo, "
                                        "Bol38Netto, BolFatturaMoneta) VALUES (?, 1, %1, 2.5, 'EU')")
                             .arg(QLatin1String(c.memorizzato)),
                         {chiave});
            finestra.TotaliBolla();
            // Exact comparison on purpose: EXPECT_DOUBLE_EQ tolerates 4 ULPs and would accept
            // 0.30000000000000004 for 0.3.
            EXPECT_EQ(aperto.modello.Testata.BolTotaleLordo, c.lordo);
            EXPECT_EQ(aperto.modello.Testata.BolTotaleNetto, 2.5);
        }
    });
}

TEST_F(Totali, TotaleDeiTributiDaOgniFormaDelTesto)
{
    // Comma and point are both decimal marks whatever separator is in force, and outer blanks are
    // ignored. Text with both marks, like "1.234,5", is not read as a grouped number but counts 0,
    // as does any other unreadable text.
    const struct {
        const char* testo;
        double totale;
    } casi[] = {
        {"1,50", 1.5},    {"1.50", 1.5}, {" 2,25 ", 2.25},
        {"-0,75", -0.75}, {"+3", 3},     {",5", 0.5},
        {"5,", 5},        {"1e2", 100},  {"12345678,99", 12345678.99},
        {"1.234,5", 0},   {"abc", 0},    {"", 0},
        {"-", 0},
    };
    Riga(1, "EU", 1, 1, 1); // the duty lines of a stored article
    ConEntrambiISeparatori([&] {
        for (const auto& c : casi) {
            SCOPED_TRACE(c.testo);
            // Only the duty lines are replaced; article 1 stays stored for them to belong to.
            Db().execute("DELETE FROM ModelloTributi");
            Db().execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47TotaleImporto) VALUES (?, 1, ?)",
                         {chiave, QString::fromLatin1(c.testo)});
            finestra.TotaliBolla();
            EXPECT_EQ(aperto.modello.Testata.Bol47TotaleImporto, c.totale);
        }
    });
}

TEST_F(Totali, ControlloTotaliVinceLUltimoConfrontoFallito)
{
    model::RecordTestata& t = aperto.modello.Testata;
    // The article count is checked against this field; TotArticoli is not set in this test.
    aperto.NumeroArticoli = 4;
    t.TotColli = 10;
    t.BolTotaleNetto = 5;
    finestra.ControllaTotali();
    // No control total has been entered yet, so the differing totals raise no error.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    t.BolTotQuadrArtic = 3;
    finestra.ControllaTotali();
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    t.BolTotQuadrNetto = 6;
    finestra.ControllaTotali();
    // The article count still fails, 3 against 4, but the net mass, 6 against 5, is compared later
    // and its number replaces the 1.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 4);
    t.BolTotQuadrArtic = 4;
    t.BolTotQuadrNetto = 5;
    t.BolTotQuadrColli = 10;
    finestra.ControllaTotali();
    // With every control total matching, the call also clears the 4 left by the previous one.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

} // namespace
