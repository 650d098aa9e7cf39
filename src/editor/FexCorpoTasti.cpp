// Keys of the articles window and the lookups of its boxes.
#include "editor/ControlliArticolo.h"
#include "editor/FexCorpo.h"

#include "details/GesFatt.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/ColorBk.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/programma.h"
#include "tariff/RecordMenzione.h"

namespace editor {

using model::modello;
using shared::editor;
using shared::messaggi;
using shared::ricerche;

void FexCorpo::Form_KeyDown(int& KeyCode, int Shift)
{
    // Ctrl and Shift as the shared handler stored them at the previous key: Ctrl, Shift, then B.
    if (KeyCode == forms::vbKeyB && shared::tastiera.DirezioneIndietro && shared::tastiera.CtrlPremuto) {
        KeyCode = 0;
        shared::ColorBk colore;
        colore.setNomeMaschera(this);
        colore.Show(forms::vbModal);
        return;
    }
    KeyCode = shared::TastiFunzione(KeyCode, Shift, *this);
    const bool casella = CampoCorrente >= 0 && CampoCorrente < CaselleArticolo;
    if (KeyCode == forms::vbKeyR && (Shift & forms::vbCtrlMask)) {
        KeyCode = 0;
        if (casella)
            caselle_.ripristinaTesto(Txt[CampoCorrente]);
        articoli.TaricVariata = false;
        return;
    }
    if (KeyCode == forms::vbKeyF12) {
        KeyCode = 0;
        if (CampoCorrente >= PrimaRiga && CampoCorrente <= UltimaRiga) {
            const bool comprimi = !RigaCompressa(CampoCorrente);
            FormatoRiga(CampoCorrente, comprimi);
            StatusBar1.setPanelText(1, shared::StatoModello + (comprimi ? QStringLiteral(",  F12=Decomprimi riga")
                                                                        : QStringLiteral(",  F12=Comprimi riga")));
        }
        return;
    }
    if (KeyCode == forms::vbKeyF4) {
        KeyCode = 0;
        RicercaCampo();
        return;
    }
    const int tasto = shared::TastoSpostamento(KeyCode);
    if (tasto == 0)
        return;
    if (tasto == forms::vbKeyEscape) {
        SaltaRiquadro();
    } else {
        // Each key moves at least once; a window without a box to stop on stays where it is.
        const int partenza = CampoCorrente;
        int passi = 0;
        do {
            if (tasto == forms::vbKeyUp)
                CampoPrecedente();
            else
                CampoSuccessivo();
        } while (!CampoAttivo() && ++passi < CaselleArticolo);
        if (!CampoAttivo())
            CampoCorrente = partenza;
    }
    messaggi.NumeroErrore = 0;
    if (CampoCorrente >= 0 && CampoCorrente < LettereCampi.size() && LettereCampi.at(CampoCorrente) == QLatin1Char(' '))
        LettereCampi[CampoCorrente] = QLatin1Char('T');
    CampoSeguente = CampoCorrente;
    if (CampoCorrente >= 0 && CampoCorrente < CaselleArticolo && Txt[CampoCorrente].canFocus())
        Txt[CampoCorrente].SetFocus();
}

void FexCorpo::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0; // KeyDown has made it a Down key
        return;
    }
    if (CampoCorrente < 0 || CampoCorrente >= CaselleArticolo || ActiveControl() != &Txt[CampoCorrente])
        return;
    shared::FiltraTasto(TipoTasti[size_t(CampoCorrente)], KeyAscii);
    shared::AvanzaCampo(Txt[CampoCorrente], KeyAscii);
}

void FexCorpo::CampoPrecedente() { CampoCorrente = CampoCorrente <= 0 ? CaselleArticolo - 1 : CampoCorrente - 1; }

void FexCorpo::CampoSuccessivo() { CampoCorrente = CampoCorrente >= CaselleArticolo - 1 ? 1 : CampoCorrente + 1; }

bool FexCorpo::CampoAttivo() const
{
    // Box 32 is never reached by Up and Down.
    if (CampoCorrente <= 0 || CampoCorrente >= CaselleArticolo)
        return false;
    return CampoCorrente < LettereCampi.size() && LettereCampi.at(CampoCorrente) == QLatin1Char('T') &&
           Txt[CampoCorrente].Enabled() && Txt[CampoCorrente].Visible();
}

void FexCorpo::RicercaCampo()
{
    const int i = CampoCorrente;
    if (i < 0 || i >= CaselleArticolo || ColoriCampi[size_t(i)] != shared::avvio.ColoreRicerca)
        return;
    ricerche.RicercaDaMenu = true;
    RicercaInCorso = true;
    editor.CampoArticolo = i;
    ricerche.CodiceRicerca = Txt[i].Text();
    ricerche.DescrizioneRicerca.clear();
    switch (i) {
    case CasTaric: {
        // The tariff search; also when it is left without a choice, the box takes the code of the
        // tariff record in hand (the one read last).
        if (collegamenti_.cercaTaric.assente()) {
            RicercaInCorso = false;
            break;
        }
        collegamenti_.cercaTaric();
        const shared::RecordTaric& t = shared::TaricCorrente;
        if (!model::Trim(t.Codice).isEmpty()) {
            if (articoli.TaricVariata) {
                MettiTesto(CasDescrizione3, model::RTrim(t.Descrizione));
                MettiTesto(CasDescrizione3 + 1, model::RTrim(t.Descrizione2));
                MettiTesto(CasDescrizione3 + 2, model::RTrim(t.Descrizione3));
                LeggiMenzioneTaric();
            }
            MettiTesto(CasTaric, t.Codice.left(8));
        }
        RicercaInCorso = false;
        break;
    }
    case CasOrigine:
    case CasProvincia:
    case CasRegime:
    case CasRegimePrec:
        ricerche.NomeTabella = i == CasOrigine     ? QStringLiteral("NAZIONI")
                               : i == CasProvincia ? QStringLiteral("PROVINCIE")
                                                   : QStringLiteral("REGIMI");
        shared::RicercaTabella();
        if (!model::Trim(ricerche.CodiceRicerca).isEmpty())
            MettiTesto(i, ricerche.CodiceRicerca);
        break;
    case CasPrezzo: ApriFattura(); break;
    default: break;
    }
    ricerche.RicercaDaMenu = false;
}

void FexCorpo::ApriFattura()
{
    FatturaAperta = true;
    details::GestisciFattura();
    const model::RecordArticolo& a = modello.Articolo;
    MettiTesto(CasPrezzo, details::FormatoDecimali(a.BolFatturaImportoVal, 2));
    MettiTesto(CasStatistico, details::FormatoDecimali(a.Bol46ValoreStatistico, 2));
}

} // namespace editor
