// The windows the header window opens hand the focus back and leave nothing of theirs behind: a
// box error left pending in them does not close the header, and a model the header created never
// outlives it unsaved.
#include "Aiuto.h"

#include "editor/CaselleTestata.h"
#include "editor/GesPS.h"
#include "platform/forms/testdriver.h"
#include "shared/servizi/Separatore.h"

#include <QWidget>

using namespace aiutoeditor;
namespace ft = forms::test;

namespace {

// A window shown modally and left (as F2 leaves it) with the error of its box `errore` pending.
void FiglioConErrore(int errore)
{
    forms::Form figlio(QStringLiteral("Figlio"));
    ft::ModalDriver d(QStringLiteral("Figlio"), [errore](forms::Form& w) {
        shared::messaggi.NumeroErrore = errore;
        w.Unload();
    });
    figlio.Show(forms::vbModal);
}

class FigliDellaTestata : public ConNuovoModello {
protected:
    // An edit of the user's, kept through every window opened.
    void Modifica() { g->lascia(editor::ctMezzoPartenza, QStringLiteral("TARGA AB123")); }
    void RestaConLaModifica()
    {
        EXPECT_TRUE(f->Loaded());
        EXPECT_TRUE(f->Visible());
        EXPECT_EQ(box(editor::ctMezzoPartenza).Text(), "TARGA AB123");
        EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    }
};

TEST_F(FigliDellaTestata, UnaFinestraDelMenuLasciataConUnErroreNonChiudeLaTestata)
{
    using F = editor::CollegamentiEditor;
    using M = editor::MenuTestata;
    struct Caso {
        forms::Menu M::*voce;
        shared::Collegamento<void()> F::*finestra;
        int errore; // the box the window leaves in error
    };
    const Caso casi[] = {
        {&M::Mu_naz, &F::AggNazioni, 5},     {&M::Mu_uffic, &F::AggUffici, 2},
        {&M::Mu_Local, &F::AggLocalita, 2},  {&M::Mu_Provincie, &F::AggProv, 2},
        {&M::Mu_LuoVis, &F::AggLuogV, 2},    {&M::Mu_certif, &F::AggDocum, 3},
        {&M::Mu_Menz, &F::Menzioni, 2},      {&M::Mu_ContiDB, &F::AggFido, 2},
        {&M::Mu_Tdog, &F::AggDogane, 1},     {&M::Mu_TdogCee, &F::AggUfCee, 1},
        {&M::Mu_Colli, &F::AggColli, 4},     {&M::Mu_Oper, &F::AggOperatori, 2},
        {&M::Mu_Filiali, &F::AggFiliali, 2}, {&M::Mu_autoriz, &F::AggAutorizzEDI, 2},
    };
    Modifica();
    for (const Caso& c : casi) {
        M& menu = f->menuApplicativo;
        SCOPED_TRACE((menu.*c.voce).Name().toStdString());
        collegamenti.senzaFinestre();
        collegamenti.*c.finestra = [&c] { FiglioConErrore(c.errore); };
        ft::ModalDriver voce(
            "mubase", [&c](forms::Form& w) { (static_cast<editor::FexTesta&>(w).menuApplicativo.*c.voce).trigger(); });
        g->clic(f->cmdMenu);
        ASSERT_EQ(voce.runs(), 1);
        RestaConLaModifica();
    }
    // The client tariff codes, on the header in hand.
    collegamenti.TaricCli = [](const model::RecordTestata&) { FiglioConErrore(3); };
    ft::ModalDriver voce(
        "mubase", [](forms::Form& w) { static_cast<editor::FexTesta&>(w).menuApplicativo.Mu_taricCli.trigger(); });
    g->clic(f->cmdMenu);
    RestaConLaModifica();
}

TEST_F(FigliDellaTestata, LUfficioInseritoDaUnaCasellaLasciaLaTestataConLeSueModifiche)
{
    Modifica();
    int uffici = 0;
    collegamenti.uffici = [&] {
        ++uffici;
        FiglioConErrore(2);
    };
    box(editor::ctUfficioUscita).setText("ZZ9999");
    // Inserted the first time (the window stand-in inserts nothing: asked again, not inserted).
    risposte.onShow = [this, domande = 0](const forms::ShownBox& b) mutable {
        if ((b.text == "UFFICIO INESISTENTE: INSERISCI?" && domande++ == 0) || b.title.startsWith("SARVEL - ERRORE"))
            risposte.push(forms::vbYes);
    };
    int risultato = -1;
    f->ControllaTutto(risultato);
    risposte.onShow = nullptr;
    EXPECT_EQ(uffici, 1);
    // The walk went on from its first box and stopped on box 29 asked again.
    EXPECT_EQ(risultato, editor::ctUfficioUscita);
    // The window then comes back to the front.
    FiglioConErrore(0);
    RestaConLaModifica();
}

TEST_F(FigliDellaTestata, LAnagraficaInseritaDaUnaCasellaLasciaLaTestata)
{
    Modifica();
    int inserimenti = 0;
    // The entry window left with F2 over a wrong nation, its forcing question answered.
    collegamenti.inserisciCliente = [&](model::ModelloAperto&) {
        ++inserimenti;
        FiglioConErrore(7);
        shared::ricerche.ClienteTrovato.CliCodice = 0;
        return true;
    };
    risposte.onShow = [this](const forms::ShownBox& b) {
        if (b.text.endsWith("INESISTENTE: INSERISCI?"))
            risposte.push(forms::vbYes);
    };
    g->lascia(editor::ctDestinatarioN, QStringLiteral("ZZNOPARTY"));
    risposte.onShow = nullptr;
    EXPECT_EQ(inserimenti, 1);
    // Another window over the header and back: its activation.
    FiglioConErrore(0);
    RestaConLaModifica();
}

TEST_F(FigliDellaTestata, LaProceduraSemplificataLasciataConUnErroreNonChiudeLaTestata)
{
    Modifica();
    aperto.modello.Testata.BolDFS = QStringLiteral("S");
    f->MostraComandi();
    ft::ModalDriver ps("GesPS", [](forms::Form& w) {
        shared::messaggi.NumeroErrore = 7; // the day 45
        w.Unload();
    });
    g->clic(f->CmdT[4]);
    EXPECT_EQ(ps.runs(), 1);
    RestaConLaModifica();
}

TEST_F(FigliDellaTestata, AltSDallaCasella49ApreLaProceduraSemplificataUnaVolta)
{
    ft::ModalDriver ps("GesPS", [](forms::Form& w) { w.Unload(); });
    // A model under the simplified procedure without its series: box 49 asks for the window.
    aperto.modello.Testata.BolDFS = QStringLiteral("S");
    aperto.modello.Testata.BolSeriePS.clear();
    f->MostraComandi();
    ASSERT_TRUE(f->CmdT[4].Visible());
    g->casella(editor::ctDichiarazione, QStringLiteral("Z"));
    g->casella(editor::ctOperazione, QStringLiteral("S"));
    g->tasto('S', forms::vbAltMask);
    EXPECT_EQ(ps.runs(), 1);
    EXPECT_TRUE(f->Loaded());
}

TEST_F(FigliDellaTestata, UnaTestataSenzaApertura)
{
    // A failed opening still closes the window at its activation.
    shared::avvio.DbDogana->execute("DROP TABLE ModelloPiede");
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbCancel); };
    model::ModelloAperto altro;
    altro.modello.ChiaveModello = 0;
    altro.ModelloCumulativo = QStringLiteral("N");
    editor::FexTesta rifiutata(altro, collegamenti);
    rifiutata.Load();
    risposte.onShow = nullptr;
    EXPECT_GT(shared::messaggi.NumeroErrore, 0);
    rifiutata.Show();
    forms::DoEvents();
    EXPECT_FALSE(rifiutata.Loaded());
}

// The model created at the opening: gone however the window goes without a save, kept once saved.
class ModelloCreato : public ConFinestra {};

TEST_F(ModelloCreato, LaFinestraChiusaSenzaSalvareNonLasciaIlModello)
{
    ASSERT_TRUE(Apri(0));
    const qint32 chiave = aperto.modello.ChiaveModello;
    EXPECT_TRUE(model::ModelloSospeso(chiave));
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 1);
    // Unloaded past USCITA (its opener closing it).
    f->Unload();
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 0);
    EXPECT_EQ(Righe("ModelloPiede", "BolBaseRif = ?", {chiave}), 0);
    EXPECT_FALSE(model::ModelloSospeso(chiave));
    EXPECT_EQ(aperto.modello.ChiaveModello, 0);
}

TEST_F(ModelloCreato, LaFineDelProgrammaCancellaIModelliInSospeso)
{
    ASSERT_TRUE(Apri(0));
    const qint32 chiave = aperto.modello.ChiaveModello;
    // The forced exit and a termination signal: the locks go, then the pending models.
    shared::RilasciaBlocchi();
    model::CancellaModelliInSospeso();
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 0);
    EXPECT_EQ(Righe("ModelloPiede", "BolBaseRif = ?", {chiave}), 0);
    EXPECT_FALSE(model::ModelloSospeso(chiave));
}

TEST_F(ModelloCreato, UnModelloEsistenteNonEInSospeso)
{
    ASSERT_TRUE(Apri(0));
    const qint32 chiave = aperto.modello.ChiaveModello;
    model::ModelloNonPiuInSospeso(chiave); // as a save leaves it
    f->Unload();
    model::CancellaModelliInSospeso();
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 1);
    // Opened again with its key: not created here, never pending.
    ASSERT_TRUE(Apri(chiave));
    EXPECT_FALSE(model::ModelloSospeso(chiave));
    f->Unload();
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 1);
}

TEST_F(FigliDellaTestata, IlTotaleFatturatoMostratoIntero)
{
    struct Caso {
        double totale;
        const char* separatore;
        const char* testo;
    };
    const Caso casi[] = {
        {0.005, ",", "0,005"},    {0.005, ".", "0.005"},         {0.1 + 0.2, ",", "0,30"},
        {1234.5, ",", "1234,50"}, {12.345678, ",", "12,345678"}, {0, ",", "0,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(c.separatore));
        aperto.modello.Testata.BolTotfattMoneta = shared::avvio.ValutaNazionale;
        aperto.modello.Testata.ImportoFatturato = c.totale;
        f->AggiornaTotali();
        EXPECT_EQ(box(editor::ctImporto).Text(), c.testo);
    }
    // Stored as shown, the sum whole.
    shared::ImpostaSeparatoreDecimale(QStringLiteral(","));
    aperto.modello.Testata.ImportoFatturato = 0.005;
    f->AggiornaTotali();
    f->MemorizzaTestata();
    double importo = 0;
    EXPECT_TRUE(shared::LeggiNumero(aperto.modello.Testata.Bol22ImportoFatturato.trimmed(), importo));
    EXPECT_DOUBLE_EQ(importo, 0.005);
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(FigliDellaTestata, IlTipoDelMezzoSiVedeSulTitoloDelRiquadro18)
{
    f->Tipo18.setCaption(QStringLiteral("S"));
    QWidget* tipo = f->Tipo18.widget();
    ASSERT_NE(tipo, nullptr);
    QWidget* sopra = tipo->parentWidget()->childAt(tipo->geometry().center());
    EXPECT_EQ(sopra, tipo);
}

} // namespace

namespace {

TEST_F(ModelloCreato, IlNuovoModelloPrendeLaVoceDelCatalogo)
{
    shared::avvio.TipoImEx = QStringLiteral("E");
    shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
    shared::avvio.DbDogana->execute("UPDATE TabellaModelli SET DicAWB = 'S' WHERE DicCodice = 'AEREO'");
    ASSERT_TRUE(Apri(0));
    EXPECT_EQ(aperto.modello.Dichiarante.DicAWB, "S");
    EXPECT_EQ(shared::avvio.CodiceDichiarante, "AEREO");
    // The identity line of box 18 shows the AWB button at once.
    g->fuoco(editor::ctMezzoPartenza);
    EXPECT_TRUE(f->CmdT[5].Visible());
    abbandona();
}

} // namespace
