// The checks of the header boxes on their texts alone, without a window: the error of each box
// and its fills, the cross-box errors, the walk from a position, and what the checks ask of the
// window (party search, co-holders, lookup list, simplified procedure).
#include "editor/ControlliTestata.h"
#include "model/Modello.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Orologio.h"
#include "support/Ditta.h"

#include <gtest/gtest.h>
#include <vector>

using namespace editor;

namespace {

// The steps the checks ask of the window, recorded.
struct PassiRegistrati : PassiTestata {
    std::vector<QString> chiesti;
    bool soggettoInErrore = false;
    QString codiceScelto; // what a lookup list hands back

    void cointestatari() override { chiesti.push_back("cointestatari"); }
    bool soggetto(CasellaTestata c, const QString& testo) override
    {
        chiesti.push_back(QStringLiteral("soggetto %1 %2").arg(int(c)).arg(testo));
        return soggettoInErrore;
    }
    void ricerca(CasellaTestata c) override
    {
        chiesti.push_back(QStringLiteral("ricerca %1").arg(int(c)));
        shared::ricerche.CodiceRicerca = codiceScelto;
    }
    void cercaFido(model::ModelloAperto& aperto) override
    {
        chiesti.push_back(QStringLiteral("conto %1").arg(shared::ricerche.CodiceRicerca));
        PassiTestata::cercaFido(aperto);
    }
    void proceduraSemplificata() override { chiesti.push_back("procedura semplificata"); }
    void datiPS() override { chiesti.push_back("dati PS"); }
};

class ControlliTestata : public testsupport::ConDitta {
protected:
    PassiRegistrati passi;
    StatoTestata stato{false, false, {"N", "S", " ", " ", " ", " ", " ", " ", " ", " "}};
    model::ModelloAperto aperto;

    EsitoTestata Controlla(TestiTestata& testi, int posizione)
    {
        return ControllaCaselleTestata(testi, posizione, stato, passi, aperto);
    }
};

TEST_F(ControlliTestata, OgniCasellaDaSolaSegnalaIlSuoErroreERiempie)
{
    struct Caso {
        TestiTestata testi;
        CasellaTestata casella;
        int errore;
        int codice;
        std::vector<std::pair<CasellaTestata, QString>> dopo; // texts after the check
    };
    const std::vector<Caso> casi = {
        {{{ctDichiaranteN, " "}}, ctDichiaranteN, ctDichiaranteN, 0, {}},
        {{{ctDichiaranteN, "09876543210"}}, ctDichiaranteN, 0, 0, {}},
        // A blank nationality at departure becomes the national country, and so does the border's.
        {{{ctNazionePartenza, " "}}, ctNazionePartenza, 0, 0, {{ctNazionePartenza, "IT"}, {ctNazioneFrontiera, "IT"}}},
        {{{ctNazioneFrontiera, "fr"}},
         ctNazioneFrontiera,
         0,
         0,
         {{ctNazioneFrontiera, "FR"}, {ctNazionePartenza, "FR"}}},
        {{{ctNazioneFrontiera, "ZZ"}}, ctNazioneFrontiera, ctNazioneFrontiera, 0, {{ctNazioneFrontiera, "ZZ"}}},
        {{{ctContenitori, "7"}}, ctContenitori, ctContenitori, 0, {}},
        {{{ctContenitori, "1"}}, ctContenitori, 0, 0, {}},
        {{{ctArticoli, "41"}}, ctArticoli, ctArticoli, 0, {}},
        {{{ctArticoli, "0"}}, ctArticoli, 0, 0, {}},
        {{{ctArticoli, " "}}, ctArticoli, 0, 0, {}},
        {{{ctDichiarazione, "X"}}, ctDichiarazione, ctDichiarazione, 0, {}},
        {{{ctDichiarazione, " "}}, ctDichiarazione, ctDichiarazione, 0, {}},
        {{{ctDichiarazione, "Z"}}, ctDichiarazione, 0, 0, {}},
        {{{ctSpedizioneA, "fr"}}, ctSpedizioneA, 0, 0, {{ctSpedizioneA, "FR"}, {ctPaeseSpedizione, "FRANCIA"}}},
        {{{ctPaeseDestinazione, "GERM"}},
         ctPaeseDestinazione,
         0,
         0,
         {{ctPaeseDestinazione, "GERMANIA"}, {ctDestinazioneA, "DE"}}},
        // 15 b belongs only to the national country.
        {{{ctSpedizioneA, "FR"}, {ctSpedizioneB, "MI"}}, ctSpedizioneB, ctSpedizioneB, ErrProvinciaSpedizione, {}},
        {{{ctSpedizioneA, "FR"}, {ctSpedizioneB, "  "}}, ctSpedizioneB, 0, 0, {}},
        {{{ctDestinazioneB, "X"}}, ctDestinazioneB, ctDestinazioneB, 0, {}},
        // The office of dispatch writes its description in line 1, as far as the line keeps it.
        {{{ctUfficioA, "076100"}}, ctUfficioA, 0, 0, {{ctUfficioA1, "UFFICIO DELLE DOGANE DI"}}},
        {{{ctUfficioA, " "}, {ctUfficioA1, "VECCHIO"}}, ctUfficioA, 0, 0, {{ctUfficioA1, " "}}},
        {{{ctUfficioA, "999999"}}, ctUfficioA, ctUfficioA, 0, {}},
        // A blank mode of transport at the border is its own error; a mode the office does not
        // serve is the cross-box error, on box 25.
        {{{ctTrasportoFrontiera, " "}}, ctTrasportoFrontiera, ctTrasportoFrontiera, 0, {}},
        {{{ctTrasportoFrontiera, "2"}, {ctUfficioUscita, "GENOVA"}},
         ctTrasportoFrontiera,
         ctTrasportoFrontiera,
         ErrMezzoUfficio,
         {}},
        {{{ctUfficioUscita, "GEN"}}, ctUfficioUscita, 0, 0, {{ctUfficioUscita, "GENOVA"}}},
        {{{ctUfficioUscita, "ZZZ"}}, ctUfficioUscita, ctUfficioUscita, ErrUfficioInesistente, {}},
        {{{ctLocalizzazione, "ZZZ"}}, ctLocalizzazione, ctLocalizzazione, 0, {}},
        // Box 49: one of the operation codes, "S" exactly with declaration kind "Z".
        {{{ctOperazione, "Q"}, {ctDichiarazione, "A"}}, ctOperazione, ctOperazione, 0, {}},
        {{{ctOperazione, "S"}, {ctDichiarazione, "A"}}, ctOperazione, ctOperazione, 0, {}},
        {{{ctOperazione, "N"}, {ctDichiarazione, "Z"}}, ctOperazione, ctOperazione, 0, {}},
        {{{ctOperazione, "N"}, {ctDichiarazione, "A"}}, ctOperazione, 0, 0, {}},
        // The exporter's number: its check character, then the registry.
        {{{ctSpeditoreN, "123"}}, ctSpeditoreN, ctSpeditoreN, 0, {}},
        {{{ctSpeditoreN, "0"}}, ctSpeditoreN, 0, 0, {}},
        // The consignee's first line may be blank, the exporter's may not.
        {{{ctDestinatario1, " "}, {ctDestinatarioN, "X"}}, ctDestinatario1, 0, 0, {}},
        {{{ctSpeditore1, " "}, {ctSpeditoreN, "0"}}, ctSpeditore1, ctSpeditore1, 0, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.casella));
        aperto.modello.Testata = {};
        TestiTestata testi = c.testi;
        const EsitoTestata esito = Controlla(testi, c.casella);
        EXPECT_EQ(esito.errore, c.errore);
        EXPECT_EQ(esito.codice, c.codice);
        for (const auto& [casella, testo] : c.dopo)
            EXPECT_EQ(testi[casella], testo) << int(casella);
    }
    EXPECT_TRUE(passi.chiesti.empty());
}

TEST_F(ControlliTestata, LeCaselleCheMostranoAltroLoDannoComeValori)
{
    TestiTestata testi{{ctTrasportoFrontiera, "1"}};
    EsitoTestata esito = Controlla(testi, ctTrasportoFrontiera);
    EXPECT_EQ(esito.errore, 0);
    EXPECT_EQ(esito.tipo18, "M");

    testi = {{ctUfficioUscita, "GEN"}, {ctTrasportoFrontiera, "1"}};
    esito = Controlla(testi, ctUfficioUscita);
    EXPECT_EQ(esito.riq29, "GENOVA PORTO");
    EXPECT_EQ(aperto.modello.Testata.BolRiq29C, "GENOVA");
    EXPECT_EQ(esito.riempite, std::vector<CasellaTestata>{ctUfficioUscita});

    // A partial model without an office of exit: not examined, its description blanked.
    aperto.modello.ModelloParziale = "S";
    testi = {{ctUfficioUscita, " "}};
    esito = Controlla(testi, ctUfficioUscita);
    EXPECT_EQ(esito.errore, 0);
    EXPECT_EQ(esito.riq29, " ");

    // The location of goods emptied is an error for transit only.
    for (const char* transito : {"T1", " "}) {
        aperto.modello.Testata.Bol30Localizzazione = "CARGO CITY";
        testi = {{ctLocalizzazione, " "}, {ctTransito, transito}};
        EXPECT_EQ(Controlla(testi, ctLocalizzazione).errore, *transito == 'T' ? int(ctLocalizzazione) : 0) << transito;
    }
    testi = {{ctLocalizzazione, "CARGO"}};
    EXPECT_EQ(Controlla(testi, ctLocalizzazione).errore, 0);
    EXPECT_EQ(testi[ctLocalizzazione], "CARGO CITY");
    EXPECT_EQ(aperto.modello.Testata.Bol30Localizzazione.trimmed(), "CARGO CITY");

    // The malformed number's message names no check character: "!".
    aperto.modello.ModelloParziale = "N";
    testi = {{ctSpeditoreN, "123"}};
    esito = Controlla(testi, ctSpeditoreN);
    EXPECT_EQ(esito.dettaglio, "!");
    int focus = -1;
    EXPECT_EQ(TestoErroreTestata(esito.errore, testi, esito.dettaglio, stato.codiciOperazione, focus),
              "PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA");
    EXPECT_EQ(focus, 0);
    EXPECT_EQ(TestoErroreTestata(ErrMezzoUfficio, testi, QString(), stato.codiciOperazione, focus),
              "TIPO MEZZO INCONGRUENTE CON UFFICIO USCITA");
    EXPECT_EQ(focus, ctTrasportoFrontiera);
    testi.imposta(ctDichiarazione, "A");
    EXPECT_EQ(TestoErroreTestata(ctOperazione, testi, QString(), stato.codiciOperazione, focus),
              "TIPO DICHIARAZIONI ERRATO O INCONGRUENTE: N");
}

TEST_F(ControlliTestata, IlGiroDaUnaPosizioneSiFermaAlPrimoErrore)
{
    TestiTestata testi{{ctDichiaranteN, "09876543210"}, {ctNazionePartenza, " "}, {ctContenitori, "7"},
                       {ctTrasportoFrontiera, "1"},     {ctDichiarazione, "A"},   {ctPrimaDestinazione, "ZZ"},
                       {ctSpedizioneA, "IT"},           {ctOperazione, "N"}};
    EsitoTestata esito = Controlla(testi, 100);
    EXPECT_EQ(esito.errore, ctContenitori);
    EXPECT_EQ(testi[ctNazionePartenza], "IT"); // filled on the way
    EXPECT_EQ(testi[ctNazioneFrontiera], "IT");

    // Forced: the walk goes on after the box and stops at the next.
    esito = Controlla(testi, ctContenitori + 101);
    EXPECT_EQ(esito.errore, ctPrimaDestinazione);
    esito = Controlla(testi, ctPrimaDestinazione + 101);
    EXPECT_EQ(esito.errore, 0);
    // A blank name of box 15 with a code is filled from the code.
    EXPECT_EQ(testi[ctPaeseSpedizione], "ITALIA");
    EXPECT_TRUE(passi.chiesti.empty());
}

TEST_F(ControlliTestata, IPassiDellaFinestra)
{
    struct Caso {
        TestiTestata testi;
        CasellaTestata casella;
        bool soggettoInErrore;
        QString chiesto;
        int errore;
    };
    const std::vector<Caso> casi = {
        // A valid number that changed is looked up in the registry; the window's answer decides.
        {{{ctSpeditoreN, "01234560991"}}, ctSpeditoreN, false, "soggetto 1 01234560991", 0},
        {{{ctSpeditoreN, "01234560991"}}, ctSpeditoreN, true, "soggetto 1 01234560991", ctSpeditoreN},
        {{{ctDestinatario1, "DUPONT"}}, ctDestinatario1, false, "soggetto 8 DUPONT", 0},
        // The special codes of box 2 are the co-holders' and pass.
        {{{ctSpeditoreN, "7"}}, ctSpeditoreN, true, "cointestatari", 0},
        // "S" for declaration kind "Z" without a series: the simplified procedure's window.
        {{{ctOperazione, "S"}, {ctDichiarazione, "Z"}}, ctOperazione, false, "procedura semplificata", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.chiesto.toStdString());
        aperto.modello.Testata = {};
        passi.chiesti.clear();
        passi.soggettoInErrore = c.soggettoInErrore;
        TestiTestata testi = c.testi;
        const EsitoTestata esito = Controlla(testi, c.casella);
        EXPECT_EQ(passi.chiesti, std::vector<QString>{c.chiesto});
        EXPECT_EQ(esito.errore, c.errore);
    }
    // The simplified procedure shows its button.
    aperto.modello.Testata = {};
    TestiTestata testi{{ctOperazione, "S"}, {ctDichiarazione, "Z"}};
    EXPECT_EQ(Controlla(testi, ctOperazione).pulsantePS, true);
}

// Box 48 against the account the model already chose: searched only when the code changed, and
// the account chosen is the model's.
TEST_F(ControlliTestata, IlContoDiDebitoDelModello)
{
    shared::FissaOggi(QDate(2024, 6, 15));
    struct Caso {
        QString scelto; // the model's account before the check
        QString testo;  // box 48
        std::vector<QString> chiesti;
        QString dopo;
        int errore;
    };
    const std::vector<Caso> casi = {
        {"", " ", {}, "", 0},
        {"ZZZ", "ZZZ", {}, "ZZZ", 0},               // unchanged: neither searched nor checked
        {"ZZZ", " ", {}, "", 0},                    // blanked: no account
        {"", "ZZZ", {"conto ZZZ"}, "ZZZ", ctConto}, // no such account
        {"BRENTA", "MECLIG", {"conto MECLIG"}, "MECLIG", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.scelto + " -> " + c.testo).toStdString());
        aperto.modello.Testata = {};
        passi.chiesti.clear();
        aperto.soggetti.CodiceFidoScelto = c.scelto;
        TestiTestata testi{{ctConto, c.testo}};
        const EsitoTestata esito = Controlla(testi, ctConto);
        EXPECT_EQ(passi.chiesti, c.chiesti);
        EXPECT_EQ(aperto.soggetti.CodiceFidoScelto, c.dopo);
        EXPECT_EQ(esito.errore, c.errore);
    }
}

} // namespace
