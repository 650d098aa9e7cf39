// Keys of the articles window: moves, Enter, Esc, Ctrl+R, F12, F4 and its lookups, Ctrl+Shift+B.
#include "editor/AiutoArticoli.h"
#include "editor/ControlliArticolo.h"
#include "shared/accesso/Nazioni.h"
#include "shared/finestre/ColorBk.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Separatore.h"
#include "tariff/dati/RecordMenzione.h"

#include <QColor>
#include <optional>

using namespace aiutoarticoli;

namespace {

class TastiCorpo : public ConArticoli {
protected:
    void SetUp() override
    {
        ConArticoli::SetUp();
        Articolo(chiave, 1, "PRIMO");
        Apri(1, 1);
    }
    // Esc, then `riquadro` typed in the jump window (none: the window left with Esc).
    void salta(const QString& riquadro)
    {
        forms::test::ModalDriver salto("Fsalta", [&](forms::Form& finestra) {
            forms::test::typeText(riquadro);
            forms::test::pressKey(riquadro.isEmpty() ? forms::vbKeyEscape : forms::vbKeyReturn);
            forms::DoEvents();
            if (finestra.Loaded())
                finestra.Unload();
        });
        g->tasto(forms::vbKeyEscape);
        EXPECT_EQ(salto.runs(), 1);
    }
};

TEST_F(TastiCorpo, SuEGiuTraLeCaselle)
{
    struct Caso {
        int da;
        int tasto;
        int a;
    };
    const Caso casi[] = {
        {1, forms::vbKeyUp, 30},                              // wraps, never stops on box 32
        {30, forms::vbKeyDown, 1},  {1, forms::vbKeyDown, 3}, // the hidden index 2 is passed over
        {3, forms::vbKeyReturn, 4},                           // Enter is Down
        {4, forms::vbKeyUp, 3},
    };
    for (const Caso& c : casi) {
        g->fuoco(c.da);
        g->tasto(c.tasto);
        EXPECT_EQ(g->casellaInFronte(), c.a) << c.da << " " << c.tasto;
        EXPECT_EQ(f->CampoCorrente(), c.a);
    }
}

TEST_F(TastiCorpo, InvioNonScriveNulla)
{
    g->fuoco(7);
    box(7).setText("AB");
    g->tasto(forms::vbKeyReturn);
    EXPECT_EQ(box(7).Text(), "AB");
    EXPECT_EQ(g->casellaInFronte(), 8);
}

TEST_F(TastiCorpo, LUnitaSupplementareSaltataFinoAlSaltoDiRiquadro)
{
    g->fuoco(1);
    box(1).setText("94036000"); // no supplementary unit
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(box(27).Text(), "0");
    f->FatturaAperta = true; // box 42 without opening the invoice window
    g->fuoco(26);
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(g->casellaInFronte(), 28);
    salta("41");
    EXPECT_EQ(g->casellaInFronte(), 27);
    g->fuoco(26);
    g->tasto(forms::vbKeyDown);
    EXPECT_EQ(g->casellaInFronte(), 27);
}

TEST_F(TastiCorpo, SaltoAiRiquadriSenzaCasellaPropria)
{
    const std::pair<QString, int> casi[] = {{"32", 0}, {"36", 0}, {"43", 13}, {"44", 13}, {"35", 20}, {"46", 30}};
    for (const auto& [riquadro, casella] : casi) {
        g->fuoco(5);
        salta(riquadro);
        EXPECT_EQ(g->casellaInFronte(), casella) << qPrintable(riquadro);
    }
}

// Esc 42 from box 42 itself opens the invoice window, as F4 there does; Esc left without a box
// and a jump from box 42 to another box do not.
TEST_F(TastiCorpo, Esc42DallaCasella42ApreLaFattura)
{
    forms::test::ModalDriver fattura("GesFatt", [](forms::Form& finestra) { finestra.Unload(); });
    f->FatturaAperta = true; // box 42 reached without opening the invoice window
    g->fuoco(28);
    ASSERT_EQ(g->casellaInFronte(), 28);
    salta("42");
    EXPECT_EQ(fattura.runs(), 1);
    EXPECT_EQ(g->casellaInFronte(), 28);
    salta(QString());
    EXPECT_EQ(fattura.runs(), 1);
    salta("41");
    EXPECT_EQ(fattura.runs(), 1);
    EXPECT_EQ(g->casellaInFronte(), 27);
}

TEST_F(TastiCorpo, CtrlRRipristinaIlTestoDiEntrata)
{
    g->fuoco(1);
    box(1).setText("12");
    EXPECT_TRUE(tariff::tariffa.TaricVariata);
    g->tasto(forms::vbKeyR, forms::vbCtrlMask);
    EXPECT_EQ(box(1).Text(), "84713000");
    EXPECT_EQ(box(1).SelLength(), 8);
    EXPECT_FALSE(tariff::tariffa.TaricVariata);
}

TEST_F(TastiCorpo, F12ComprimeEDecomprimeSenzaToccareIlTesto)
{
    // A condensed line longer than the normal form holds stays condensed, said: stored normal, its
    // end would never reach the paper. Its normal length, trailing blanks aside, goes back.
    const QString lungo(50, QLatin1Char('X'));
    f->FormatoRiga(5, true);
    box(5).setText(lungo);
    g->fuoco(5);
    risposte.clear();
    g->tasto(forms::vbKeyF12);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text,
              "LA RIGA 1 DEL RIQUADRO 31 CONTIENE PIU' DI 39 CARATTERI:\nNON PUO' TORNARE AL CARATTERE NORMALE");
    EXPECT_EQ(box(5).MaxLength(), 65);
    EXPECT_TRUE(f->Lcpx[0].Visible());
    EXPECT_EQ(box(5).Text(), lungo);
    f->LeggiVideo();
    EXPECT_EQ(aperto.modello.Articolo.Bol31Descrizione1.rtrimmed(), "~" + lungo);
    // Box 44 line 1 as well (72 typed, 43 normal).
    f->FormatoRiga(13, true);
    box(13).setText(QString(72, QLatin1Char('Y')));
    g->fuoco(13);
    g->tasto(forms::vbKeyF12);
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TRUE(risposte.last().text.startsWith("LA RIGA 1 DEL RIQUADRO 44 CONTIENE PIU' DI 43 CARATTERI"));
    EXPECT_EQ(box(13).MaxLength(), 72);

    const QString normale = QString(39, QLatin1Char('X')) + "   ";
    box(5).setText(normale);
    g->fuoco(5);
    g->tasto(forms::vbKeyF12);
    EXPECT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(box(5).MaxLength(), 39);
    EXPECT_FALSE(f->Lcpx[0].Visible());
    EXPECT_EQ(box(5).Text(), normale);
    EXPECT_EQ(f->StatusBar1.PanelText(1), "F2=Uscita,  Esc=Salta al riquadro,  F12=Comprimi riga");
    g->tasto(forms::vbKeyF12);
    EXPECT_EQ(box(5).MaxLength(), 65);
    EXPECT_TRUE(f->Lcpx[0].Visible());
    EXPECT_DOUBLE_EQ(box(5).FontSize(), 7.5);
    EXPECT_EQ(f->StatusBar1.PanelText(1), "F2=Uscita,  Esc=Salta al riquadro,  F12=Decomprimi riga");
    // Rows of box 44 have their own widths; other boxes are left alone.
    g->fuoco(14);
    g->tasto(forms::vbKeyF12);
    EXPECT_EQ(box(14).MaxLength(), 92);
    g->fuoco(20);
    const int prima = box(20).MaxLength();
    g->tasto(forms::vbKeyF12);
    EXPECT_EQ(box(20).MaxLength(), prima);
}

TEST_F(TastiCorpo, F4ApreLaRicercaDellaCasella)
{
    QString scelto;
    QString tabella;
    forms::test::ModalDriver ricerca("GesTab", [&](forms::Form& finestra) {
        tabella = shared::ricerche.NomeTabella;
        shared::ricerche.CodiceRicerca = scelto;
        shared::ricerche.DescrizioneRicerca = scelto;
        finestra.Unload();
    });
    // No lookup on box 35.
    g->fuoco(20);
    box(20).setText("7");
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(ricerca.runs(), 0);
    EXPECT_EQ(box(20).Text(), "7");

    struct Caso {
        int casella;
        QString tabella;
    };
    const Caso casi[] = {{18, "NAZIONI"}, {19, "PROVINCIE"}, {21, "REGIMI"}, {22, "REGIMI"}};
    for (const Caso& c : casi) {
        g->fuoco(c.casella);
        box(c.casella).setText("Z");
        scelto.clear(); // left without a choice: the box keeps its text
        g->tasto(forms::vbKeyF4);
        EXPECT_EQ(tabella, c.tabella);
        EXPECT_EQ(box(c.casella).Text(), "Z");
        scelto = "10";
        g->tasto(forms::vbKeyF4);
        EXPECT_EQ(box(c.casella).Text(), "10") << c.casella;
        forms::test::dblClick(box(c.casella));
        forms::DoEvents();
    }
    EXPECT_EQ(ricerca.runs(), 12);
}

TEST_F(TastiCorpo, LaRicercaDellaTariffaLasciataSenzaSceltaRiportaIlCodiceInMano)
{
    shared::LeggiTaric("9403600000"); // a record left from an earlier lookup
    bool scegli = false;
    int aperture = 0;
    collegamenti.cercaTaric = [&] {
        ++aperture;
        if (scegli) {
            shared::LeggiTaric("8471300000");
            tariff::tariffa.TaricVariata = true;
        }
        return scegli;
    };
    g->fuoco(1);
    box(1).setText("1234");
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(box(1).Text(), "94036000"); // the record read last
    EXPECT_FALSE(f->RicercaInCorso);
    scegli = true;
    g->tasto(forms::vbKeyF4);
    EXPECT_EQ(box(1).Text(), "84713000");
    EXPECT_EQ(box(7).Text(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
}

TEST_F(TastiCorpo, SenzaFinestraDellaTariffaLaCasellaRestaComeScrittaEQuellaDopoFunziona)
{
    for (int tastoGiu : {forms::vbKeyDown, forms::vbKeyReturn}) {
        g->fuoco(1);
        box(1).setText("8471");
        g->tasto(tastoGiu); // 1 to 7 characters: the tariff search instead of the check
        EXPECT_EQ(box(1).Text(), "8471");
        // The additional-code box reached next is handled as every box.
        ASSERT_EQ(g->casellaInFronte(), 3);
        EXPECT_EQ(f->CampoCorrente(), 3);
        EXPECT_FALSE(aperto.RitornoDaRicerca);
        EXPECT_TRUE(box(3).FontBold());
        box(3).setText("");
        forms::test::typeText("ab");
        forms::DoEvents();
        EXPECT_EQ(box(3).Text(), "AB");
        g->tasto(forms::vbKeyDown);
        EXPECT_EQ(g->casellaInFronte(), 4);
    }
}

// Back from the invoice window, boxes 42 and 46 show the amounts whole: two decimals at least,
// every further decimal they hold (never rounded), under both separators.
TEST_F(TastiCorpo, LaFatturaRiportaImportoEValoreStatistico)
{
    struct Caso {
        double importo;
        double statistico;
        const char* casella42;
        const char* casella46;
    };
    const Caso casi[] = {
        {1234.5, 1234567890.5, "1234.50", "1234567890.50"}, // whole, past the 12 typed
        {1234.5, 1234567890.55, "1234.50", "1234567890.55"},
        {1234.125, 0.005, "1234.125", "0.005"},
        {0.005, 1.125, "0.005", "1.125"},
    };
    for (const Caso& c : casi) {
        forms::test::ModalDriver fattura("GesFatt", [&](forms::Form& finestra) {
            aperto.modello.Articolo.BolFatturaImportoVal = c.importo;
            aperto.modello.Articolo.Bol46ValoreStatistico = c.statistico;
            finestra.Unload();
        });
        for (const char* separatore : {".", ","}) {
            SCOPED_TRACE(std::string(c.casella42) + " with " + separatore);
            shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
            f->FatturaAperta = false;
            f->ApriFattura();
            EXPECT_TRUE(f->FatturaAperta);
            const auto testo = [&](const char* t) {
                return QString::fromLatin1(t).replace(QLatin1Char('.'), QString::fromLatin1(separatore));
            };
            EXPECT_EQ(box(28).Text(), testo(c.casella42));
            EXPECT_EQ(box(30).Text(), testo(c.casella46));
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(TastiCorpo, FatturaEColliLasciatiConUnErroreNonFermanoLeCaselle)
{
    // Left with F2 over a wrong box: the box's error stays behind in the program-wide value.
    forms::test::ModalDriver fattura("GesFatt", [](forms::Form& finestra) {
        shared::messaggi.NumeroErrore = 3;
        finestra.Unload();
    });
    forms::test::ModalDriver colli("GesColli", [](forms::Form& finestra) {
        shared::messaggi.NumeroErrore = 4;
        finestra.Unload();
    });
    f->FatturaAperta = false;
    f->ApriFattura();
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    f->ColliAperti = false;
    f->ApriColli();
    EXPECT_EQ(colli.runs(), 1);
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

TEST_F(TastiCorpo, CtrlShiftBCambiaLoSfondo)
{
    g->fuoco(5);
    int scelte = 0;
    forms::test::ScriptedDialogs dialoghi({}, [&](forms::ColorDialogRequest&) -> std::optional<QColor> {
        ++scelte;
        return QColor(0, 0, 255);
    });
    g->tasto(forms::vbKeyB, forms::vbShiftMask);
    g->tasto(forms::vbKeyB, forms::vbCtrlMask);
    EXPECT_EQ(scelte, 0);
    box(5).setText("AB");
    // Ctrl, then Shift, then B: the colour, and no letter typed.
    g->tasto(forms::vbKeyB, forms::vbCtrlMask | forms::vbShiftMask);
    EXPECT_EQ(scelte, 1);
    EXPECT_EQ(f->BackColor(), forms::RGB(0, 0, 255));
    EXPECT_EQ(shared::ColoreBkSalvato("FexCorpo"), forms::RGB(0, 0, 255));
    EXPECT_EQ(box(5).Text(), "AB");
}

} // namespace
