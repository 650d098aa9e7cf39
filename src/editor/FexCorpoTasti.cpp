// Keys of the articles window and the lookups of its boxes.
#include "editor/ControlliArticolo.h"
#include "editor/FexCorpo.h"

#include "details/GesFatt.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "platform/os/columns.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tariff/dati/RecordMenzione.h"

namespace editor {

using shared::messaggi;
using shared::ricerche;

// KeyCode goes by reference so that tasti_ can replace the key, as it does when Enter becomes
// Down.
void FexCorpo::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

shared::EsitoTasto FexCorpo::Ripristina()
{
    // Without Ctrl the key is not meant for this command, and Prosegui lets its normal handling
    // continue.
    if (!(tasti_.Shift() & forms::vbCtrlMask))
        return shared::EsitoTasto::Prosegui;
    const int i = tasti_.corrente();
    if (i >= 0 && i < CaselleArticolo)
        shared::RipristinaTesto(Txt[i]);
    // While this is false, a tariff search changes only the code box; RicercaCampo refills the
    // description lines and the mention only when it is true.
    tariff::tariffa.TaricVariata = false;
    return shared::EsitoTasto::Preso;
}

// Switches the current line between condensed and normal. Boxes outside PrimaRiga to UltimaRiga
// have no such format and are ignored.
void FexCorpo::ComprimiCorrente()
{
    const int i = tasti_.corrente();
    if (i < PrimaRiga || i > UltimaRiga)
        return;
    const bool comprimi = !RigaCompressa(i);
    const RigaCorpo& r = *CaselleCorpo().riga(i);
    // Only the return to normal can fail, since the text must then fit the normal limit. The
    // stored length without trailing spaces is what counts: with a limit of 30, a text of 30
    // passes and one of 31 leaves the line condensed.
    if (!comprimi && os::storedLength(model::RTrim(Txt[i].Text())) > r.limite) {
        forms::MsgBox(tariff::TestoRigaResta(i - PrimaRiga, r.limite), forms::vbOKOnly | forms::vbExclamation,
                      QStringLiteral("SARVEL - ERRORE"));
        return;
    }
    FormatoRiga(i, comprimi);
    // The panel names what the next F12 will do, so it shows the opposite of the format just set.
    StatusBar1.setPanelText(1, shared::StatoModello + (comprimi ? QStringLiteral(",  F12=Decomprimi riga")
                                                                : QStringLiteral(",  F12=Comprimi riga")));
}

// If no box in the range can be a stop, the key is used up here and the focus returns to the
// current box. One active box is enough to let the move continue.
shared::EsitoTasto FexCorpo::NessunaFermata()
{
    for (int i = tasti_.primo(); i <= tasti_.ultimo(); ++i)
        if (CampoAttivo(i))
            return shared::EsitoTasto::Prosegui;
    DopoSpostamento();
    return shared::EsitoTasto::Preso;
}

void FexCorpo::DopoSpostamento()
{
    messaggi.NumeroErrore = 0;
    const int i = tasti_.corrente();
    // A blank letter marks a box that CampoAttivo does not accept. Once the box has been reached
    // it becomes T, and Up and Down can stop there from then on, provided it is enabled and
    // visible.
    if (i >= 0 && i < LettereCampi.size() && LettereCampi.at(i) == QLatin1Char(' '))
        LettereCampi[i] = QLatin1Char('T');
    CampoSeguente = i;
    if (i >= 0 && i < CaselleArticolo && Txt[i].canFocus())
        Txt[i].SetFocus();
}

void FexCorpo::Form_KeyPress(int& KeyAscii)
{
    // Box 32 too has its filter; a key typed outside the box in hand is left alone.
    const int i = tasti_.corrente();
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0; // KeyDown has made it a Down key
        return;
    }
    if (i < 0 || i >= CaselleArticolo || ActiveControl() != &Txt[i])
        return;
    // The filter runs first, so AvanzaCampo works on the key the filter has let through.
    shared::FiltraTasto(TipoTasti[size_t(i)], KeyAscii, Txt[i]);
    shared::AvanzaCampo(Txt[i], KeyAscii);
}

bool FexCorpo::CampoAttivo(int i) const
{
    // Box 32 is never reached by Up and Down.
    if (i <= 0 || i >= CaselleArticolo)
        return false;
    return i < LettereCampi.size() && LettereCampi.at(i) == QLatin1Char('T') && Txt[i].Enabled() && Txt[i].Visible();
}

void FexCorpo::RicercaCampo()
{
    const int i = tasti_.corrente();
    // The search colour is what marks a box as having a lookup. Giving a box another colour also
    // turns its search off.
    if (i < 0 || i >= CaselleArticolo || ColoriCampi[size_t(i)] != shared::avvio.ColoreRicerca)
        return;
    ricerche.RicercaDaMenu = true;
    RicercaInCorso = true;
    aperto_.CampoArticolo = i;
    // The code travels both ways: it starts as the text of the box and, for the table searches,
    // holds the choice on return.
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
        const shared::RecordTaric& t = shared::ricerche.TaricCorrente;
        // A blank code means there is no tariff record in hand, and the boxes keep their text.
        if (!shared::TrimSpazi(t.Codice).isEmpty()) {
            if (tariff::tariffa.TaricVariata) {
                MettiTesto(CasDescrizione3, shared::RTrimSpazi(t.Descrizione));
                MettiTesto(CasDescrizione4, shared::RTrimSpazi(t.Descrizione2));
                MettiTesto(CasDescrizione5, shared::RTrimSpazi(t.Descrizione3));
                LeggiMenzioneTaric();
            }
            // The box holds the first eight characters only: 1234567890 becomes 12345678.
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
        // A blank code on return leaves the box as it was instead of emptying it.
        if (!shared::TrimSpazi(ricerche.CodiceRicerca).isEmpty())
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
    details::GestisciFattura(aperto_.modello);
    // A box error the invoice window was left with is not this window's.
    messaggi.NumeroErrore = 0;
    // The invoice window is given the model and not the boxes, so the two amounts shown here are
    // refilled from the article record.
    const model::RecordArticolo& a = aperto_.modello.Articolo;
    MettiTesto(CasPrezzo, shared::TestoValoreIntero(a.BolFatturaImportoVal, 2));
    MettiTesto(CasStatistico, shared::TestoValoreIntero(a.Bol46ValoreStatistico, 2));
}

} // namespace editor
