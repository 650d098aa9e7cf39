// The entry panel of the main window: one catalogue entry opened, checked, stored or deleted,
// and the pickers of its register series and EDI authorisation.
#include "catalogue/Startup.h"
#include "catalogue/RexTesta.h"

#include "model/Modello.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

namespace catalogue {

namespace {

const QString kContesto = QStringLiteral("MODELLO");

} // namespace

// ---- opening ---------------------------------------------------------------------------------

void Startup::MostraDettaglio()
{
    if (!CatalogoAperto())
        return;
    // A new entry takes the code typed; an entry gone meanwhile keeps the code of its row.
    const bool nuova = ModoDettaglio == 1;
    // Field-selection windows open for another entry close only when the user lets them.
    const QString codice =
        ModoDettaglio == 2 && Lista.ListCount() > 0 ? CodiceDaRiga(Lista.List(0), ModoRicerca) : CodTab.Text();
    if (!LasciaSelezioneCampi(codice))
        return;
    if (ModoDettaglio == 2 && !PrendiVoce())
        return;
    PannelloAttivo = 2;
    ApplicaDimensioni();
    Pict1.setVisible(false);
    Pict1.setEnabled(false);
    Pict2.setVisible(true);
    Pict2.setEnabled(true);
    List1.setVisible(false);
    List2.setVisible(false);
    tasti_.segnaSalto(false);
    casellaInErrore_ = 0;

    int esito = 0;
    if (ModoDettaglio == 2) {
        // The entry's row is in edit mode already (PrendiVoce).
        cmdD[0].setVisible(true);
    } else {
        rigaPronta_ = false;
        AbbandonaModificaCatalogo();
        if (nuova)
            shared::avvio.CodiceDichiarante = CodTab.Text();
        cmdD[0].setVisible(false);
        lbAutor.setCaption(QString());
        lbTipoProt.setCaption(QString());
        SvuotaDettaglio();
        // A new entry starts with no boxes selected.
        auto& d = sceltaCampi.Bolla.modello.Dichiarante;
        d.CmpTesta.pulisci();
        d.CmpCorpo.pulisci();
        d.CmpPiede.pulisci();
        sceltaCampi.CampiLetti = {};
        esito = AggiungiVoceCatalogo();
    }
    if (esito <= 0) {
        rigaPronta_ = true;
        PopolaDettaglio();
    }
    tasti_.imposta(1);
    Txt[1].SetFocus();
}

bool Startup::PrendiVoce()
{
    // The row is put in edit mode before the search panel is left: an entry another copy holds
    // leaves the search panel as it was, with its list, its boxes and its keys.
    forms::Control* prima = ActiveControl();
    rigaPronta_ = false;
    AbbandonaModificaCatalogo();
    auto& av = shared::avvio;
    RigaScelta = Lista.ListCount() > 0 ? Lista.List(0) : QString();
    av.CodiceDichiarante = CodiceDaRiga(RigaScelta, ModoRicerca);
    bool rifiutata = false;
    if (!CercaDettaglio()) {
        // The row listed may be an entry whose code is longer than its column: it cannot be
        // opened by its code, and a new entry under the code listed would be a second one.
        const QString lungo = CodiceOltreColonna(av.TipoImEx, av.CodiceDichiarante);
        if (lungo.isEmpty()) {
            ModoDettaglio = 1; // gone meanwhile: a new entry under the same code
            return true;
        }
        forms::MsgBox(QStringLiteral("IL CODICE ") + lungo +
                          QStringLiteral("\nE' PIU' LUNGO DI QUANTO LA COLONNA CONTIENE: LA VOCE NON PUO' ESSERE "
                                         "MODIFICATA"),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
        rifiutata = true;
    }
    if (!rifiutata && ModificaVoceCatalogo() <= 0)
        return true;
    SvuotaDettaglio();
    codiceTrovato_.clear();
    nomeTrovato_.clear();
    // The focus goes back where it was; the list keeps the window's keys to itself, as it does
    // whenever it has the focus.
    tasti_.segnaSalto(false);
    if (prima == &Lista && Lista.Visible()) {
        tasti_.segnaSalto(true);
        Lista.SetFocus();
    } else if ((prima == &CodTab || prima == &DescTab) && prima->Visible()) {
        prima->SetFocus();
    } else {
        AttivaRicerca();
    }
    return false;
}

bool Startup::CercaDettaglio()
{
    codiceTrovato_.clear();
    nomeTrovato_.clear();
    SvuotaDettaglio();
    if (!CatalogoAperto())
        return false;
    if (!TrovaVoceCatalogo(shared::avvio.TipoImEx, shared::avvio.CodiceDichiarante))
        return false;
    const VoceCatalogo letta = LeggiVoceCatalogo();
    codiceTrovato_ = letta.codice;
    nomeTrovato_ = letta.voce.DicNome;
    LeggiDettaglio(letta);
    return true;
}

void Startup::SvuotaDettaglio()
{
    Dettaglio = VoceDettaglio{};
    letteraSerie_.clear();
    serieIlleggibile_ = false;
    serieMemorizzata_.clear();
}

void Startup::LeggiDettaglio(const VoceCatalogo& letta)
{
    VoceDettaglio& v = Dettaglio;
    shared::avvio.CodiceDichiarante = letta.codice;
    v = letta.voce;
    serieMemorizzata_ = shared::TrimSpazi(v.DicSerieSemplificata);
    v.NumeroSerie = LeggiSeriePS(shared::TrimSpazi(v.DicSerieSemplificata));
    if (letta.dayNullo)
        v.DicDay = letteraSerie_;
    // A field-selection window open on the entry keeps the letters it started from: its confirm,
    // like this panel's, is refused when the entry no longer holds them.
    if (SelezioneCampiAperta())
        return;
    auto& d = sceltaCampi.Bolla.modello.Dichiarante;
    d.CmpTesta = letta.cmpTesta;
    d.CmpCorpo = letta.cmpCorpo;
    d.CmpPiede = letta.cmpPiede;
    sceltaCampi.CampiLetti = {d.CmpTesta, d.CmpCorpo, d.CmpPiede, true};
}

void Startup::PopolaDettaglio()
{
    const VoceDettaglio& v = Dettaglio;
    DicIE.setCaption(QStringLiteral("EXPORT"));
    DicKod.setText(shared::avvio.CodiceDichiarante);
    Txt[1].setText(shared::RTrimSpazi(v.DicNome));
    Txt[2].setText(shared::TrimSpazi(v.DicBolla));
    Txt[3].setText(shared::TrimSpazi(v.DicDistinta));
    Txt[4].setText(shared::RTrimSpazi(v.DicAutorizzazione));
    Txt[5].setText(shared::RTrimSpazi(v.DicSerieSemplificata));
    Txt[6].setText(QString::number(v.DicGgLimite));
    Txt[7].setText(v.DicUtenteCod > 0 ? QStringLiteral("S") : QStringLiteral("N"));
    Txt[8].setText(v.DicUtenteDes);
    cmbAWB.setListIndex(v.DicAWB == QLatin1String("N") ? 0 : 1);
    Txt[9].setText(shared::RTrimSpazi(v.DicDocDest));
    Txt[10].setText(shared::RTrimSpazi(v.DicDocFirma));
    Txt[11].setText(shared::RTrimSpazi(v.DicDocR11));
    Txt[12].setText(shared::RTrimSpazi(v.DicDocR12));
}

// ---- the boxes -------------------------------------------------------------------------------

void Startup::Txt_GotFocus(int Index)
{
    tasti_.segnaSalto(false);
    // After a refused check the box it comes back to clears the skip; any box when none is due.
    if (campoRitorno_ == 0 || campoRitorno_ == Index) {
        ControlloSaltato = false;
        campoRitorno_ = 0;
    }
    tasti_.imposta(Index);
    shared::SelezionaTesto(Txt[Index]);
    Txt[Index].setFontBold(true);
}

void Startup::Messaggio(int Index, const QString& testo)
{
    ControlloSaltato = true;
    campoRitorno_ = Index;
    casellaInErrore_ = Index;
    if (!testo.isEmpty())
        forms::MsgBox(testo, forms::vbOKOnly, QString());
    Txt[Index].SetFocus();
}

void Startup::Txt_LostFocus(int Index)
{
    if (ControlliSospesi())
        return;
    if (ControlloSaltato) {
        ControlloSaltato = false;
        return;
    }
    ControllaCasella(Index);
}

bool Startup::ControllaCasella(int Index)
{
    if (casellaInErrore_ == Index)
        casellaInErrore_ = 0;
    const QString testo = shared::TrimSpazi(Txt[Index].Text());
    const auto unoDi = [&testo](const char* ammessi) {
        return testo.size() == 1 && QString::fromLatin1(ammessi).contains(testo);
    };
    switch (Index) {
    case 1:
        if (testo.isEmpty())
            Messaggio(1, QString());
        break;
    case 2:
    case 3:
        if (testo.isEmpty())
            Txt[Index].setText(QStringLiteral("0"));
        break;
    case 4: {
        // A table that cannot be read has said so: the box stays in error without a second box.
        bool illeggibile = false;
        if (AutorizzazioneInesistente(testo, &illeggibile) == QLatin1String("#"))
            Messaggio(4, illeggibile ? QString() : QStringLiteral("AUTORIZZAZIONE EDI INESISTENTE"));
        break;
    }
    case 5:
        Dettaglio.NumeroSerie = LeggiSeriePS(testo);
        // A series table that cannot be read has said so: another series stays in error without a
        // second box; the entry's own series lets the focus go on (its numbering is kept as stored).
        if (serieIlleggibile_ && testo == serieMemorizzata_)
            break;
        if (shared::TrimSpazi(Dettaglio.NumeroSerie) == QLatin1String("#"))
            Messaggio(5, serieIlleggibile_ ? QString() : QStringLiteral("SERIE P.S. INESISTENTE"));
        break;
    case 7:
        if (!unoDi("NS"))
            Messaggio(7, QStringLiteral("INVIO DOCUMENTI REMOTI: SI O NO"));
        break;
    case 8:
        if (!NomeUtenteValido(Txt[8].Text()))
            Messaggio(8, QLatin1String(MsgUtenteNonValido));
        break;
    case 9:
        if (!unoDi("NS"))
            Messaggio(9, QStringLiteral("ESPONI I DATI DEL DESTINATARIO: SI O NO"));
        break;
    case 10:
        if (!unoDi("EDT"))
            Messaggio(10, QStringLiteral("INDICARE CHI FIRMA IL CERTIFICATO"));
        break;
    default: break;
    }
    return casellaInErrore_ != Index;
}

bool Startup::CasellaLasciataValida()
{
    // The focus loss has just refused the box and is giving it the focus back: said once.
    if (ControlloSaltato && campoRitorno_ != 0 && campoRitorno_ == casellaInErrore_)
        return false;
    // Else the box in error, or the box being left, checked now (Alt+C leaves no focus loss
    // behind it, or one whose check the window skipped).
    const int i = casellaInErrore_ != 0 ? casellaInErrore_ : tasti_.corrente();
    return i < 1 || i > 12 || ControllaCasella(i);
}

// ---- commands --------------------------------------------------------------------------------

void Startup::cmdD_Click(int Index)
{
    auto& m = shared::messaggi;
    m.NumeroErrore = 0;
    switch (Index) {
    case 0:
        EliminaModello();
        if (m.RispostaMsgBox != forms::vbNo)
            MostraRicerca();
        break;
    case 1:
        if (!CasellaLasciataValida()) {
            m.NumeroErrore = casellaInErrore_;
            break;
        }
        SalvaDettaglio();
        if (m.NumeroErrore <= 0)
            MostraRicerca();
        break;
    case 2: MostraRicerca(); break;
    default:
        tasti_.segnaSalto(true);
        Unload();
        break;
    }
}

void Startup::MemorizzaDettaglio()
{
    VoceDettaglio& v = Dettaglio;
    shared::avvio.CodiceDichiarante = shared::RTrimSpazi(DicKod.Text());
    v.DicNome = shared::RTrimSpazi(Txt[1].Text());
    for (int i : {2, 3}) {
        if (!NumeroModelloValido(Txt[i].Text()))
            Txt[i].setText(QStringLiteral("0"));
        (i == 2 ? v.DicBolla : v.DicDistinta) = shared::TrimSpazi(Txt[i].Text());
    }
    v.DicAutorizzazione = shared::RTrimSpazi(Txt[4].Text());
    v.DicSerieSemplificata = shared::RTrimSpazi(Txt[5].Text());
    v.DicGgLimite = shared::NullNum(Txt[6].Text()).toInt();
    v.DicUtenteCod = shared::TrimSpazi(Txt[7].Text()) == QLatin1String("S") ? 1 : 0;
    v.DicUtenteDes = Txt[8].Text();
    v.DicAWB = cmbAWB.Text().left(1);
    // The numbering letter of a series that could not be read is not known: the stored one stays.
    v.DicDayTenuto = serieIlleggibile_;
    if (!serieIlleggibile_)
        v.DicDay = lbTipoProt.Caption().left(1);
    v.DicDocDest = shared::RTrimSpazi(Txt[9].Text());
    v.DicDocFirma = shared::RTrimSpazi(Txt[10].Text());
    v.DicDocR11 = shared::RTrimSpazi(Txt[11].Text());
    v.DicDocR12 = shared::RTrimSpazi(Txt[12].Text());
}

void Startup::SalvaDettaglio()
{
    auto& m = shared::messaggi;
    if (!CatalogoAperto() || !rigaPronta_) {
        // The row could not be opened: nothing shown may be written over it.
        m.NumeroErrore = 1;
        forms::MsgBox(QStringLiteral("MODELLO NON DISPONIBILE: TORNARE ALLA RICERCA E RIAPRIRLO"), forms::vbOKOnly,
                      QString());
        return;
    }
    if (serieIlleggibile_ && shared::TrimSpazi(Txt[5].Text()) != serieMemorizzata_) {
        // Another series whose numbering could not be read: nothing is stored in its place (said
        // once: the box's own check may have said it as CONFERMA took the focus).
        m.NumeroErrore = 5;
        if (!(ControlloSaltato && campoRitorno_ == 5))
            Messaggio(5, QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"));
        return;
    }
    MemorizzaDettaglio();
    if (!NomeUtenteValido(Dettaglio.DicUtenteDes)) {
        m.NumeroErrore = 8;
        Messaggio(8, QLatin1String(MsgUtenteNonValido));
        return;
    }
    if (!VoceInModifica()) {
        // A refused store cancelled the row's change: the row goes back in its mode first.
        if (ModoDettaglio == 1) {
            m.NumeroErrore = AggiungiVoceCatalogo();
        } else {
            if (!TrovaVoceCatalogo(shared::avvio.TipoImEx, shared::avvio.CodiceDichiarante)) {
                m.NumeroErrore = shared::NessunRecordCorrente;
                forms::MsgBox(QStringLiteral("MODELLO ") + shared::avvio.CodiceDichiarante +
                                  QStringLiteral(" INESISTENTE: CANCELLATO DA UN ALTRO UTENTE"),
                              forms::vbOKOnly, QString());
                return;
            }
            m.NumeroErrore = ModificaVoceCatalogo();
        }
        if (m.NumeroErrore != 0)
            return;
    }
    if (!SelezioneIntatta())
        return;
    try {
        // Trailing blanks only: a leading blank is the letter of position 1.
        const auto& d = sceltaCampi.Bolla.modello.Dichiarante;
        ScriviVoceCatalogo(shared::avvio.TipoImEx, shared::avvio.CodiceDichiarante, Dettaglio, d.CmpTesta.rtrimmed(),
                           d.CmpCorpo.rtrimmed(), d.CmpPiede.rtrimmed());
    } catch (const dao::Error& e) {
        // A value the field cannot take: the row keeps its stored values.
        m.NumeroErrore = e.number();
        forms::MsgBox(QStringLiteral("ERRORE AGGIORNAMENTO\n") + kContesto + QStringLiteral("\nErrore:  ") +
                          QString::number(e.number()) + QStringLiteral(" - ") + e.description(),
                      forms::vbOKOnly | forms::vbCritical, QStringLiteral("SARVEL: ERRORE UPDATE"));
        return;
    }
    m.NumeroErrore = AggiornaVoceCatalogo();
    if (m.NumeroErrore != 0)
        return;
    const auto& d = sceltaCampi.Bolla.modello.Dichiarante;
    sceltaCampi.CampiLetti = {d.CmpTesta, d.CmpCorpo, d.CmpPiede, true};
    rigaPronta_ = false;
    AggiornaBasi();
}

bool Startup::SelezioneIntatta()
{
    // The row is held under its lock since the panel opened it: only a store of another copy made
    // before that (beside a field-selection window left open) can stand between. With nothing read
    // (the window was opened on the entry not stored yet, and keeps its letters) the row's letters
    // are another copy's.
    const auto& letti = sceltaCampi.CampiLetti;
    if (ModoDettaglio != 2)
        return true;
    std::optional<model::CampiModello> ora;
    try {
        ora = model::LeggiCampiModello(shared::avvio.CodiceDichiarante);
    } catch (const dao::Error& e) {
        shared::messaggi.NumeroErrore = e.number();
        shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"), e);
        return false;
    }
    if (!ora || (letti.letti && *ora == letti))
        return true;
    // Told, and the letters stored now taken (and shown by a field-selection window open): a
    // second CONFERMA stores the entry with them.
    shared::AvvisoVariazione(letti.letti ? shared::Variazione::Modificata : shared::Variazione::Inserita,
                             kContesto + QLatin1Char(' ') + shared::avvio.CodiceDichiarante);
    shared::messaggi.NumeroErrore = 1;
    auto& d = sceltaCampi.Bolla.modello.Dichiarante;
    d.CmpTesta = ora->CmpTesta;
    d.CmpCorpo = ora->CmpCorpo;
    d.CmpPiede = ora->CmpPiede;
    sceltaCampi.CampiLetti = *ora;
    MostraSelezioneAttuale();
    return false;
}

void Startup::AggiornaBasi() { AggiornaBasiVoce(Dettaglio); }

void Startup::EliminaModello()
{
    auto& m = shared::messaggi;
    m.RispostaMsgBox = forms::MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MODELLO?"),
                                     forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                     QStringLiteral("HALVIT - CONFERMA"));
    if (m.RispostaMsgBox != forms::vbYes)
        return;
    if (!CatalogoAperto())
        return;
    EliminaVoceCatalogo();
    rigaPronta_ = false;
}

// ---- lookups and pickers ---------------------------------------------------------------------

void Startup::RicercaCampo()
{
    tasti_.segnaSalto(true);
    auto& r = shared::ricerche;
    r.CodiceRicerca = Txt[tasti_.corrente()].Text();
    r.DescrizioneRicerca.clear();
    switch (tasti_.corrente()) {
    case 2:
    case 3: {
        const qint32 numero = ApriRicercaDichiarazioni();
        if (numero > 0)
            Txt[tasti_.corrente()].setText(QString::number(numero));
        tasti_.segnaSalto(false);
        return;
    }
    case 4:
        PopolaAutorizzazioni();
        if (ContatoreAutorizzazioni > 0) {
            List2.setVisible(true);
            List2.SetFocus();
            return;
        }
        break;
    case 5:
        PopolaSerie();
        if (ContatoreSerie > 0) {
            List1.setVisible(true);
            List1.SetFocus();
            return;
        }
        break;
    default: break;
    }
    tasti_.segnaSalto(false);
}

QString Startup::LeggiSeriePS(const QString& codice)
{
    lbAutor.setCaption(QString());
    lbTipoProt.setCaption(QString());
    const SerieLetta s = LeggiSerie(codice, shared::avvio.TipoImEx);
    letteraSerie_ = s.lettera;
    serieIlleggibile_ = s.errore;
    if (s.numero.isEmpty() || s.errore)
        return s.numero;
    lbAutor.setCaption(EtichettaSerie(s.numero));
    lbTipoProt.setCaption(NomeNumerazione(s.lettera));
    return s.numero;
}

void Startup::PopolaSerie()
{
    QStringList righe = RigheSerie(shared::avvio.TipoImEx);
    ContatoreSerie = int(righe.size());
    List1.setItems(std::move(righe), true);
}

void Startup::PopolaAutorizzazioni()
{
    QStringList righe = RigheAutorizzazioni();
    ContatoreAutorizzazioni = int(righe.size());
    List2.setItems(std::move(righe), true);
}

void Startup::Picker_GotFocus(forms::ListBox& lista)
{
    const int conta = &lista == &List1 ? ContatoreSerie : ContatoreAutorizzazioni;
    if (conta > 0)
        lista.setListIndex(0);
    const QString testo = shared::TrimSpazi(Txt[tasti_.corrente()].Text());
    if (testo.isEmpty())
        return;
    for (int i = 0; i < lista.ListCount(); ++i)
        if (lista.List(i).left(testo.size()) == testo) {
            lista.setListIndex(i);
            return;
        }
}

void Startup::Picker_Scelta(forms::ListBox& lista)
{
    const int i = lista.ListIndex();
    if (i >= 0)
        shared::ricerche.CodiceRicerca = lista.List(i).left(&lista == &List1 ? 10 : 6);
    Txt[tasti_.corrente()].SetFocus();
}

void Startup::Picker_LostFocus(forms::ListBox& lista)
{
    lista.setVisible(false);
    tasti_.segnaSalto(false);
    const QString testo = shared::RTrimSpazi(shared::ricerche.CodiceRicerca);
    Txt[tasti_.corrente()].setText(testo);
    if (&lista == &List1)
        Dettaglio.NumeroSerie = LeggiSeriePS(testo);
}

} // namespace catalogue
