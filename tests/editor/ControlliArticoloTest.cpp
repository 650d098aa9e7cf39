// The checks of the article boxes on their texts alone: fills and conversions, the error of each
// box, the walk from a position with its two outcomes, and the refund-code rule.
#include "editor/ControlliArticolo.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/Forzatura.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>
#include <array>

using namespace editor;

namespace {

// The boxes of an article as plain texts, recording what the check asks of the window.
struct Caselle : CaselleControllate {
    std::array<QString, NumeroCaselleArticolo> t;
    QString lettere = QString(100, QLatin1Char('T'));
    int articoloRichiesto = 0;
    int menzioniApplicate = 0;

    QString testo(CasellaArticolo i) const override { return t[size_t(i)]; }
    void imposta(CasellaArticolo i, const QString& s) override { t[size_t(i)] = s; }
    void impostaLettera(CasellaArticolo i, QChar l) override { lettere[i] = l; }
    void vaiArticolo(int n) override { articoloRichiesto = n; }
    bool completaTaric() override { return false; }
    void applicaMenzioneTaric() override { ++menzioniApplicate; }
};

class ControlliArticolo : public testsupport::ConDitta {
protected:
    EsitoControllo Controlla(Caselle& c, int posizione, bool parziale = false, int corrente = 1, int numero = 3)
    {
        return ControllaCaselleArticolo(c, posizione, corrente, numero, parziale, false, false);
    }
};

TEST_F(ControlliArticolo, OgniCasellaDaSolaRiempieOSegnalaIlSuoErrore)
{
    struct Caso {
        int casella;
        QString valore;
        QString dopo;                                 // text of the box afterwards
        int numero;                                   // NumeroErrore
        int codice;                                   // CodiceErrore
        std::vector<std::pair<int, QString>> altre{}; // other boxes set before
        bool parziale = false;
    };
    const std::vector<Caso> casi = {
        {CasOrigine, "400", "US", 0, 0},
        {CasOrigine, "US ", "US", 0, 0},
        {CasOrigine, "EU", "EU", 0, 0},
        {CasOrigine, "", "", 0, 0},
        {CasOrigine, "999", "999", 18, 0},
        {CasProvincia, "XX", "XX", 19, 0, {{CasOrigine, "IT"}}},
        {CasProvincia, "MI", "MI", 0, 0, {{CasOrigine, "IT"}}},
        {CasProvincia, "", "", 0, 0, {{CasOrigine, "IT"}}},
        {CasProvincia, "MI", "MI", 19, 71, {{CasOrigine, "FR"}}},
        {CasProvincia, "  ", "  ", 0, 0, {{CasOrigine, "FR"}}},
        {CasLordo, "10", "10", 20, 72, {{CasNetto, "12"}}},
        {CasNetto, "12", "12", 24, 72, {{CasLordo, "10"}}},
        {CasLordo, "", "", 20, 72, {{CasNetto, "5"}}},
        {CasLordo, "10,5", "10,5", 0, 0, {{CasNetto, "10.5"}}},
        {CasLordo, "10.25", "10.25", 20, 72, {{CasNetto, "10,5"}}},
        {CasLordo, "ABC", "ABC", 0, 0, {{CasNetto, ""}}},
        {CasRegime, "10", "10", 0, 0},
        {CasRegime, "", "", 0, 0},
        {CasRegime, "99", "99", 21, 0},
        {CasRegimePrec, "00", "00", 0, 0},
        {CasRegimePrec, "31", "31", 0, 0},
        {CasRegimePrec, "99", "99", 22, 0},
        {CasSpeciale, "51", "E51", 0, 0},
        {CasSpeciale, "2", "002", 0, 0},
        {CasSpeciale, "", "000", 0, 0},
        {CasSpeciale, "00", "000", 0, 0},
        {CasSpeciale, "000", "000", 0, 0},
        {CasSpeciale, "0", "0", 0, 0},
        {CasSpeciale, "", "", 0, 0, {}, true},
        {CasSpeciale, "1", "1", 23, 0},
        {CasSpeciale, "7", "7", 23, 0},
        {CasSpeciale, "E53", "E53", 0, 0},
        {CasSpeciale, "E61", "E61", 0, 0},
        {CasSpeciale, "E64", "E64", 23, 0},
        {CasSpeciale, "E71", "E71", 23, 0},
        {CasSpeciale, "002", "002", 0, 0},
        {CasSpeciale, "004", "004", 0, 0},
        {CasSpeciale, "F62", "F62", 0, 0},
        {CasSpeciale, "F61", "F61", 23, 0},
        {CasSpeciale, "005", "005", 23, 0},
        {CasTaric, "99999999", "99999999", 1, 0},
        {CasTaric, "", "", 0, 0},
        {CasPrezzo, "ABC", "ABC", 0, 0},
    };
    for (const Caso& k : casi) {
        Caselle c;
        for (const auto& [i, v] : k.altre)
            c.t[size_t(i)] = v;
        c.t[size_t(k.casella)] = k.valore;
        const EsitoControllo e = Controlla(c, k.casella, k.parziale);
        const QString nome = QStringLiteral("%1 '%2'").arg(k.casella).arg(k.valore);
        EXPECT_EQ(c.t[size_t(k.casella)], k.dopo) << qPrintable(nome);
        EXPECT_EQ(e.NumeroErrore, k.numero) << qPrintable(nome);
        EXPECT_EQ(e.CodiceErrore, k.codice) << qPrintable(nome);
    }
}

TEST_F(ControlliArticolo, LaVoceDiTariffaDecideLUnitaSupplementare)
{
    // Without supplementary unit: box 41 becomes 0 and is skipped by the keys.
    Caselle c;
    c.t[CasTaric] = "94036000";
    c.t[CasUnita] = "3";
    EXPECT_EQ(Controlla(c, CasTaric), EsitoControllo{});
    EXPECT_EQ(c.t[CasUnita], "0");
    EXPECT_EQ(c.lettere[CasUnita], ' ');
    // A number typed in box 41 afterwards is an error of its own.
    c.t[CasUnita] = "3";
    EXPECT_EQ(Controlla(c, CasUnita), (EsitoControllo{CasUnita, 76}));
    c.t[CasUnita] = "0,0";
    EXPECT_EQ(Controlla(c, CasUnita), EsitoControllo{});

    // With one: the letter is "T" again and the box keeps its number.
    c.t[CasTaric] = "8471300000";
    c.t[CasUnita] = "3";
    EXPECT_EQ(Controlla(c, CasTaric), EsitoControllo{});
    EXPECT_EQ(c.t[CasTaric], "84713000");
    EXPECT_EQ(c.t[CasUnita], "3");
    EXPECT_EQ(c.lettere[CasUnita], 'T');
    EXPECT_EQ(Controlla(c, CasUnita), EsitoControllo{});
}

TEST_F(ControlliArticolo, LeDescrizioniELaMenzioneSoloSeIlCodiceEStatoCambiato)
{
    Caselle c;
    c.t[CasTaric] = "94036000";
    c.t[CasDescrizione3] = "MIA";
    ControllaCaselleArticolo(c, CasTaric, 1, 1, false, true, false);
    EXPECT_EQ(c.t[CasDescrizione3], "MIA");
    EXPECT_EQ(c.menzioniApplicate, 0);
    ControllaCaselleArticolo(c, CasTaric, 1, 1, false, false, true); // in the walk: no update
    EXPECT_EQ(c.menzioniApplicate, 0);
    ControllaCaselleArticolo(c, CasTaric, 1, 1, false, true, true);
    EXPECT_EQ(c.t[CasDescrizione3], "MOBILI DI LEGNO");
    EXPECT_EQ(c.t[CasDescrizione3 + 1], "");
    EXPECT_EQ(c.menzioniApplicate, 1);
}

// A tariff another program has made unreadable is no code missing: its message once, the code
// kept as typed, the descriptions and the mention left as they are.
TEST_F(ControlliArticolo, UnaTariffaIlleggibileNonEUnCodiceErrato)
{
    forms::ScriptedResponder risposte;
    Caselle c;
    c.t[CasTaric] = "94036000";
    c.t[CasDescrizione3] = "MIA";
    shared::avvio.DbTabdog->execute(QStringLiteral("ALTER TABLE TARIC RENAME TO TaricAltrove"));
    const EsitoControllo esito = ControllaCaselleArticolo(c, CasTaric, 1, 1, false, true, true);
    shared::avvio.DbTabdog->execute(QStringLiteral("ALTER TABLE TaricAltrove RENAME TO TARIC"));
    EXPECT_EQ(esito, EsitoControllo{});
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, QStringLiteral("ERRORE IN APERTURA TARIFFA DOGANALE"));
    EXPECT_EQ(c.t[CasTaric], "94036000");
    EXPECT_EQ(c.t[CasDescrizione3], "MIA");
    EXPECT_EQ(c.menzioniApplicate, 0);
}

TEST_F(ControlliArticolo, IlNumeroDiArticolo)
{
    struct Caso {
        QString valore;
        int richiesto; // article the window is asked to move to, 0 none
        int codice;
    };
    const Caso casi[] = {{"5", 0, 70}, {"0", 0, 70}, {" ", 0, 70}, {"1", 0, 0}, {"2", 2, 0}, {"3", 3, 0}};
    for (const Caso& k : casi) {
        Caselle c;
        c.t[CasArticolo] = k.valore;
        c.t[CasLordo] = "1"; // never examined with box 32
        c.t[CasNetto] = "2";
        const EsitoControllo e = Controlla(c, CasArticolo, false, 1, 3);
        EXPECT_EQ(c.articoloRichiesto, k.richiesto) << qPrintable(k.valore);
        EXPECT_EQ(e, (EsitoControllo{0, k.codice})) << qPrintable(k.valore);
    }
    // The walk from the first box never looks at box 32.
    Caselle c;
    c.t[CasArticolo] = "9";
    c.t[CasTaric] = "84713000";
    EXPECT_EQ(Controlla(c, 100), EsitoControllo{});
    EXPECT_EQ(c.articoloRichiesto, 0);
}

TEST_F(ControlliArticolo, IlGiroDaUnaPosizioneELeSueDueUscite)
{
    Caselle c;
    c.t[CasTaric] = "84713000";
    c.t[CasLordo] = "10";
    c.t[CasNetto] = "12";
    c.t[CasSpeciale] = "51";
    EXPECT_EQ(Controlla(c, 100), (EsitoControllo{CasLordo, 72}));
    EXPECT_EQ(c.t[CasSpeciale], "51"); // not reached
    EXPECT_EQ(Controlla(c, CasLordo + 101), (EsitoControllo{CasNetto, 72}));
    EXPECT_EQ(c.t[CasSpeciale], "E51"); // the three parts of box 37 were checked on the way
    EXPECT_EQ(Controlla(c, CasNetto + 101), EsitoControllo{});

    // A blank box 33 ends the walk at once: the masses are not looked at.
    Caselle vuota = c;
    vuota.t[CasTaric] = "  ";
    EXPECT_EQ(Controlla(vuota, 100), EsitoControllo{});

    // In a partial model a blank special procedure code ends it before the net mass.
    Caselle parziale = c;
    parziale.t[CasSpeciale] = "";
    EXPECT_EQ(Controlla(parziale, CasLordo + 101, true), EsitoControllo{});
    EXPECT_EQ(Controlla(parziale, CasLordo + 101, false), (EsitoControllo{CasNetto, 72}));
    EXPECT_EQ(parziale.t[CasSpeciale], "000");
}

TEST_F(ControlliArticolo, IlCodiceRestituzione)
{
    struct Caso {
        const char* speciale;
        const char* addizionale;
        bool richiesto;
    };
    const Caso casi[] = {
        {"E51", "", true},  {"E60", "", true},  {"E71", "  ", true}, {"F62", "", true},      {"E50", "", false},
        {"E72", "", false}, {"F61", "", false}, {"000", "", false},  {"E51", "1234", false}, {"F62", "A", false},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(RichiedeCodiceRestituzione(QString::fromLatin1(k.speciale), QString::fromLatin1(k.addizionale)),
                  k.richiesto)
            << k.speciale << "/" << k.addizionale;
}

TEST(TestiArticolo, ITestiCentratiDegliErrori)
{
    // Leading blanks of the centred texts in 60 columns.
    EXPECT_EQ(shared::BlanksCentratura(TestoErroreArticolo(23), 60), 6);
    EXPECT_EQ(shared::BlanksCentratura(TestoErroreArticolo(18), 60), 18);
    EXPECT_EQ(shared::BlanksCentratura(TestoErroreArticolo(1), 60), 14);
}

} // namespace
