/*
 * Edits the documents attached to an article, with its container marks and sensitive goods, in one
 * modal window working straight on the model. Opening fills a single run of numbered boxes from
 * the records; leaving a box checks it and may choose where the focus goes, and the type typed in
 * a row decides which of its columns show. CONFERMA repeats the checks step by step, lets the user
 * force an error, refuses texts that would be cut, then writes the boxes back with the empty rows
 * closed up. ControlliSospesi_ and the shared NumeroErrore keep focus changes from checking while
 * another window or message is up.
 */
#include "details/GesNctsA.h"
#include "shared/finestre/RigheCaselle.h"
#include "platform/os/traccia.h"
#include "shared/finestre/Palette.h"

#include "details/CkNCdoc.h"
#include "details/CollegamentiDettagli.h"
#include "model/Modello.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Forzatura.h"
#include "shared/finestre/GesTab.h"
#include "shared/finestre/TastiContainer.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace details {

namespace {

constexpr unsigned SfondoFinestra = shared::palette::SfondoGrigio;
constexpr unsigned SfondoRicerca = forms::RGB(255, 255, 192);
constexpr unsigned RicercaAttiva = shared::palette::RicercaFuoco;
constexpr unsigned SceltaAttiva = forms::RGB(0, 0, 128);
constexpr int AltezzaFinestra = 7275;
constexpr int AltezzaRiga = 360;

// Rows count from 1: row 1 starts at 285 and row 2 at 645. The headings, 255 high from 30, end
// exactly where the first row begins.
int CimaRiga(int riga) { return 285 + AltezzaRiga * (riga - 1); }

// Columns of a document row: left, width and maximum length of the type, country, year,
// identifier, quantity and unit boxes.
struct ColonnaRiga {
    int left;
    int width;
    // Becomes the MaxLength of the box, which TestoNonConservabile later passes on as the length
    // to check a text against: a change here changes that check too.
    int lunghezza;
    const char* titolo;
};
// The index is the offset of the box within its row, so the order cannot change without the column
// constants. The country has three places, which leaves room for a numeric code until NazioneInIso
// turns it into the ISO one.
constexpr ColonnaRiga kColonne[6] = {
    {270, 750, 5, "Tipo"},         {1035, 495, 3, "Naz."}, {1545, 620, 4, "Anno"}, {2175, 2550, 20, "Identificativo"},
    {4740, 1830, 14, "Quantita'"}, {6585, 510, 3, "U.M."},
};

// Rules both the resting colour and the lookup. ColonnaDi has a meaning for document boxes alone,
// so those are told apart first.
bool CasellaRicerca(int casella)
{
    if (CasellaDocumento(casella))
        return ColonnaDi(casella) == ColTipo || ColonnaDi(casella) == ColNazione;
    return casella == CasellaSensibileCod;
}

} // namespace

// Returns once the window is closed. The position has to be set before Show, because Form_Load
// places the window from it; posY is the bottom edge, so 9000 puts the top at 9000 - 7275 = 1725.
void MostraDocumenti(model::Modello& modello, qint32 posX, qint32 posY)
{
    GesNctsA finestra(modello);
    finestra.plPosX = posX;
    finestra.plPosY = posY;
    finestra.Show(forms::vbModal);
}

// Builds the controls and connects their events; the records are not read until Form_Load. The
// boxes are numbered without overlap across three control arrays, so that one number serves for
// the focus, the checks and the position of an error.
GesNctsA::GesNctsA(model::Modello& modello)
    : Form(QStringLiteral("GesNctsA")), modello_(modello),
      tasti_(*this, 1, UltimaCasella, [this](int i) -> forms::Control& { return Txt(i); })
{
    using shared::EsitoTasto;
    // The moves leave the two commands alone; Enter in the sensitive goods' quantity goes on to
    // the commands; S and K are the container keys.
    const auto suComando = [this] { return ActiveControl() == &Cmdv[0] || ActiveControl() == &Cmdv[1]; };
    const auto spostamento = [suComando](int) { return suComando() ? EsitoTasto::AlControllo : EsitoTasto::Prosegui; };
    // The key is passed on whatever TastiContenitore did with it: without Ctrl that method returns
    // at once, and S and K remain letters to be typed.
    const auto contenitore = [this](int k) {
        TastiContenitore(k, tasti_.Shift());
        return EsitoTasto::AlControllo;
    };
    // The canFocus test is there for the columns ImpostaRigaDocumento hides. The error number is
    // cleared after a step because a leftover one would make Txt_LostFocus return before its
    // check.
    tasti_.casa()
        .ricerca([this] { RicercaCampo(); })
        .fermata([this](int i) { return Txt(i).canFocus(); })
        .dopoPasso([] { shared::messaggi.NumeroErrore = 0; })
        .proprie({
            {forms::vbKeyS, shared::QualsiasiShift, contenitore},
            {75, shared::QualsiasiShift, contenitore}, // K
            {forms::vbKeyReturn, shared::QualsiasiShift,
             [this, suComando](int) {
                 if (suComando())
                     return EsitoTasto::AlControllo;
                 // The current box is set when a box takes the focus, not when a check box or a
                 // command does, so the active control is compared as well.
                 if (tasti_.corrente() == CasellaSensibileQta && ActiveControl() == &Txt(CasellaSensibileQta)) {
                     forms::SendKeys(QStringLiteral("{TAB}"));
                     return EsitoTasto::Preso;
                 }
                 return EsitoTasto::Prosegui;
             }},
            {forms::vbKeyDown, shared::QualsiasiShift, spostamento},
            {forms::vbKeyUp, shared::QualsiasiShift, spostamento},
        });
    setCaption(QStringLiteral("GESTIONE DOCUMENTI "));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(SfondoFinestra);
    Move(0, 0, 9255, AltezzaFinestra);

    auto prepara = [](forms::TextBox& box, int lunghezza, bool ricerca) {
        box.setFont(QStringLiteral("Courier New"), 9.75);
        box.setMaxLength(lunghezza);
        // Set on each box: inside a frame a box would otherwise take the frame's colour.
        box.setBackColor(ricerca ? SfondoRicerca : forms::vbWhite);
    };
    for (int c = 0; c < 6; ++c) {
        forms::Label& titolo =
            Etichette.add(c, {kColonne[c].left, 30, kColonne[c].width, 255}, QString::fromLatin1(kColonne[c].titolo));
        titolo.setFontBold(true);
        titolo.setBackStyle(0);
    }
    forms::Label& dp = Etichette.add(6, {7110, 30, 480, 255}, QStringLiteral("D  P"));
    dp.setFontBold(true);
    dp.setBackStyle(0);
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int cima = CimaRiga(r);
        // Indexes from 11 on, clear of the headings, which use 0 to 6.
        forms::Label& numero = Etichette.add(10 + r, {0, cima + 45, 255, 255}, QString::number(r));
        numero.setBackStyle(0);
        numero.setAlignment(forms::vbRightJustify);
        for (int c = 0; c < 6; ++c) {
            // The six boxes of a row have consecutive numbers starting from its type; the rest of
            // the class reaches a column by adding its offset to CasellaTipo(r).
            const int casella = CasellaTipo(r) + c;
            forms::TextBox& box = txtRighe_.add(casella, {kColonne[c].left, cima, kColonne[c].width, AltezzaRiga});
            prepara(box, kColonne[c].lunghezza, CasellaRicerca(casella));
            // The quantity and the year keep a number, typed or pasted.
            if (ColonnaDi(casella) == ColQuantita)
                shared::FiltroCasella(box, shared::TastiDecimali);
            else if (ColonnaDi(casella) == ColAnno)
                shared::FiltroCasella(box, shared::TastiNumeri);
            if (c == 1) {
                box.setAlignment(forms::vbCenter);
                box.setForeColor(shared::palette::TestoCasella);
            }
        }
        // Both check boxes carry the row as their index, which is how Deroga_Click finds the
        // partner of the one clicked.
        for (auto* chk : {&chkDeroga, &chkProroga}) {
            forms::CheckBox& casella = chk->add(r, {chk == &chkDeroga ? 7110 : 7335, cima + 60, 240, 240});
            casella.setBackColor(SfondoFinestra);
        }
    }
    Frame1.setBackColor(SfondoFinestra);
    Frame1.setFontBold(true);
    // k is the place in the frame and also the index in BolCntSigla: a box number less
    // UltimaCasellaDocumenti gives the stored mark it was filled from.
    for (int k = 1; k <= 15; ++k)
        prepara(txtContenitori_.add(UltimaCasellaDocumenti + k, {60, 255 + AltezzaRiga * (k - 1), 1500, AltezzaRiga}),
                11, false);
    Frame2.setBackColor(SfondoFinestra);
    Frame2.setFontBold(true);
    EtichetteSensibili.add(0, {60, 280, 420, 255}, QStringLiteral("Cod.")).setBackStyle(0);
    EtichetteSensibili.add(1, {960, 280, 460, 255}, QStringLiteral("Q.tà")).setBackStyle(0);
    prepara(txtSensibili_.add(CasellaSensibileCod, {495, 220, 420, AltezzaRiga}), 2, true);
    prepara(txtSensibili_.add(CasellaSensibileQta, {1440, 220, 1905, AltezzaRiga}), 15, false);
    shared::FiltroCasella(Txt(CasellaSensibileQta), shared::TastiDecimali);

    Cmdv.add(0, {630, 5940, 2310, 375}, QStringLiteral("&CONFERMA")).setBackColor(forms::RGB(171, 207, 160));
    Cmdv.add(1, {2925, 5940, 2280, 375}, QStringLiteral("&USCITA")).setBackColor(forms::RGB(227, 192, 189));

    // Tab order: each row's six boxes and its D and P, then the marks, 106, 107 and the commands.
    int tab = 0;
    for (int r = 1; r <= RigheDocumenti; ++r) {
        for (int c = 0; c < 6; ++c)
            Txt(CasellaTipo(r) + c).setTabIndex(tab++);
        chkDeroga[r].setTabIndex(tab++);
        chkProroga[r].setTabIndex(tab++);
    }
    for (int b = PrimoContenitore; b <= UltimaCasella; ++b)
        Txt(b).setTabIndex(tab++);
    Cmdv[0].setTabIndex(tab++);
    Cmdv[1].setTabIndex(tab++);

    // One set of handlers is enough for the three arrays, since the index they receive is the
    // number of the box in the whole window.
    for (auto* schiera : {&txtRighe_, &txtContenitori_, &txtSensibili_}) {
        schiera->GotFocus = [this](int i) { Txt_GotFocus(i); };
        schiera->LostFocus = [this](int i) { Txt_LostFocus(i); };
        schiera->MouseDown = [this](int i, int, int, float, float) { Txt_MouseDown(i); };
        schiera->DblClick = [this](int) { RicercaCampo(); };
    }
    chkDeroga.Click = [this](int r) { Deroga_Click(r, true); };
    chkProroga.Click = [this](int r) { Deroga_Click(r, false); };
    for (auto* chk : {&chkDeroga, &chkProroga}) {
        chk->GotFocus = [chk](int r) { (*chk)[r].setBackColor(SceltaAttiva); };
        chk->LostFocus = [chk](int r) { (*chk)[r].setBackColor(SfondoFinestra); };
    }
    // Pressing a command suspends the checks: the next Txt_LostFocus skips its own and lowers the
    // flag again.
    Cmdv.MouseDown = [this](int, int, int, float, float) { ControlliSospesi_ = true; };
    Cmdv.Click = [this](int i) { Cmdv_Click(i); };
    Mu_taric.Click = [this] { Mu_taric_Click(); };
    Mu_gesDoc.Click = [this] { Mu_gesDoc_Click(); };
    Mu_daTaric.Click = [this] { AlternativeDaTaric(); };
}

GesNctsA::~GesNctsA() = default;

// Turns a box number into its control. A number that is neither a document nor a container box is
// taken for a sensitive goods one, so 0 (no current box) must be ruled out by the caller, as
// Form_KeyPress and RicercaCampo do.
forms::TextBox& GesNctsA::Txt(int casella) const
{
    if (CasellaDocumento(casella))
        return txtRighe_[casella];
    if (CasellaContenitore(casella))
        return txtContenitori_[casella];
    return txtSensibili_[casella];
}

// Decides whether the marks are shown, and at loading whether the stored ones are kept.
bool GesNctsA::Contenitori19() const { return modello_.Testata.Bol19Ctr == "1"; }

// ---- Loading -------------------------------------------------------------------------------

void GesNctsA::Form_Load()
{
    setKeyPreview(true);
    shared::ricerche.FlagAggiornamento = true;

    setHeight(AltezzaFinestra);
    const int schermo = forms::Screen::Width();
    // plPosY is where the bottom of the window goes, hence the height taken off. A left beyond the
    // screen is replaced by one that leaves 40 twips free at the right edge.
    Move(plPosX > schermo ? schermo - Width() - 40 : plPosX, plPosY - AltezzaFinestra);

    PrimaAttivazione_ = true;
    ControlliSospesi_ = false;
    shared::messaggi.NumeroErrore = 0;
    // 0 means that no box is current yet: the key filter and the lookup do nothing until
    // Txt_GotFocus sets one.
    tasti_.imposta(0);
    CampoCliccato_ = 0;
    CampoLasciato_ = 0;

    for (int b = 1; b <= UltimaCasella; ++b)
        Txt(b).setText(shared::avvio.Spazio);

    model::RecordArticolo& a = modello_.Articolo;
    MerceSensibile_ = MerceSensibileRichiesta(modello_.Testata, shared::avvio.TipoImEx);
    QString titolo = QStringLiteral("GESTIONE DOCUMENTI ");
    if (Contenitori19())
        titolo += QStringLiteral("- CONTENITORI ");
    if (MerceSensibile_)
        titolo += QStringLiteral("- MERCE SENSIBILE ");
    setCaption(titolo);
    Frame1.setVisible(Contenitori19());
    // Written into the article at opening, so the marks are gone also when the window is left with
    // USCITA. One element stays in the array because marks are counted from 1 and element 0 is not
    // used.
    if (!Contenitori19()) {
        a.BolCntNum = 0;
        a.BolCntSigla = QVector<model::Testo<11>>(1);
    }
    Frame2.setVisible(MerceSensibile_);

    for (int r = 1; r <= RigheDocumenti; ++r) {
        chkDeroga[r].setToolTipText(QStringLiteral("PRESENTAZIONE CON DEROGA"));
        chkProroga[r].setToolTipText(QStringLiteral("PRESENTAZIONE POSTUMA"));
    }

    const model::RecordDocumenti& d = modello_.DocumentiAllegati;
    // The count, the rows of the window and the elements present all limit what is read. Element 0
    // is not used, so an array of 4 holds 3 documents: with BolDocNum at 5, three rows are filled.
    const int n = qMin<int>(qMin<int>(d.BolDocNum, RigheDocumenti), int(d.BolDocCod.size()) - 1);
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int t = CasellaTipo(r);
        // Rows without a document go through ImpostaRigaDocumento too, so that their columns show
        // or hide as a blank type requires.
        if (r > n) {
            Txt(t).setText(shared::avvio.Spazio);
            ImpostaRigaDocumento(t);
            continue;
        }
        // Another program's longer text is shown whole (with the cut mark).
        const auto comeLetto = [&d, r](const char* colonna, const auto& campo) {
            return model::TestoComeLetto(d, colonna, campo.str(), r).trimmed();
        };
        Txt(t).setText(comeLetto("BolDocCod", d.BolDocCod[r]));
        // Visibility follows the type just set. A column hidden here still receives its stored
        // text below, and Memorizza reads it back from there: hiding a column does not lose its
        // content.
        ImpostaRigaDocumento(t);
        Txt(t + 1).setText(comeLetto("BolDocNaz", d.BolDocNaz[r]));
        Txt(t + 2).setText(QString::number(d.BolDocAnno[r]));
        Txt(t + 3).setText(comeLetto("BolDocDes", d.BolDocDes[r]));
        Txt(t + 4).setText(NumeroInCasella(d.BolDocQta[r]));
        Txt(t + 5).setText(comeLetto("BolDocUM", d.BolDocUM[r]));
        chkDeroga[r].setValue(d.BolDocFlgD[r] ? forms::vbChecked : forms::vbUnchecked);
        chkProroga[r].setValue(d.BolDocFlgP[r] ? forms::vbChecked : forms::vbUnchecked);
    }

    Txt(CasellaSensibileCod).setText(a.BolSensibileCod.str());
    Txt(CasellaSensibileQta).setText(NumeroInCasella(a.BolSensibileQta));
    // Bounded by the stored count, by the 15 boxes and by the elements present, so that a count
    // larger than the array reads nothing past its end.
    for (int k = 1; k <= a.BolCntNum && k <= 15 && k < a.BolCntSigla.size(); ++k)
        Txt(UltimaCasellaDocumenti + k)
            .setText(model::TestoComeLetto(a, "BolCntSigla", a.BolCntSigla[k].str(), k).trimmed());

    for (QString& s : SceltaAlternative_)
        s.clear();
}

void GesNctsA::Form_Activate()
{
    if (!PrimaAttivazione_)
        return;
    // Lowered before the call: AlternativeDaTaric can open a modal window, and the activation that
    // follows its closing must not offer the alternatives a second time. Later they are reached
    // from the menu.
    PrimaAttivazione_ = false;
    AlternativeDaTaric();
}

void GesNctsA::Form_Unload(int&) { shared::ChiudiTabDog(); }

// Shows in a row the columns that the certificate of its type asks for. FlagCertificato_ is one
// record for the whole window, overwritten at each reading, so it is used right here and not kept
// for the row. Texts are left alone: a column is hidden, not emptied.
void GesNctsA::ImpostaRigaDocumento(int casellaTipo)
{
    LeggiCertificato(Txt(casellaTipo).Text(), FlagCertificato_);
    const FlagCertificato& f = FlagCertificato_;
    // In the order of columns 1 to 5: entry c - 1 rules the box casellaTipo + c.
    const int colonne[5] = {f.Nazione, f.Anno, f.Identificativo, f.Quantita, f.Unimisura};
    for (int c = 1; c <= 5; ++c)
        Txt(casellaTipo + c).setVisible(colonne[c - 1] != 0);
    const int r = RigaDi(casellaTipo);
    chkDeroga[r].setVisible(f.Deroga != 0);
    chkProroga[r].setVisible(f.Postuma != 0);
}

// ---- Alternative documents of the tariff code ---------------------------------------------------

void GesNctsA::AlternativeDaTaric()
{
    const auto membri = MembriCoppie();
    // A complete pair needs a choice, so CkNCdoc is opened on the types now in the rows. Without
    // one there is nothing to choose, and the members present go straight into free rows.
    if (CoppiaCompleta(0) || CoppiaCompleta(1)) {
        Mu_daTaric.setVisible(true);
        // The focus passes to the other window while it is up; the box left behind must not be
        // checked for that.
        ControlliSospesi_ = true;
        {
            CkNCdoc scelta;
            scelta.MskLeft = Left() + 1060;
            scelta.MskTop = Top() + 1020;
            for (int i = 1; i <= RigheDocumenti; ++i) {
                scelta.setPlDocInd(i);
                scelta.setPlDocDes(shared::TrimSpazi(Txt(CasellaTipo(i)).Text()));
            }
            // The choices go in and come back, so opening the window again from the menu starts
            // from the earlier ones.
            scelta.SceltaAlternative = SceltaAlternative_;
            scelta.Show(forms::vbModal);
            SceltaAlternative_ = scelta.SceltaAlternative;
        }
        ControlliSospesi_ = false;
        // A result ending in S puts its document in the rows, another one takes it out. An entry
        // still empty goes to TogliDocumento, which ignores it.
        for (const QString& esito : SceltaAlternative_) {
            if (esito.endsWith(QLatin1Char('S')))
                AggiungiDocumento(esito);
            else
                TogliDocumento(esito);
        }
        return;
    }
    Mu_daTaric.setVisible(false);
    for (const QString& membro : membri) {
        // With no complete pair, a member that counts is the only one of its pair.
        if (MembroPresente(membro))
            AggiungiDocumento(membro);
    }
}

// Puts the type, the first five characters of `codice`, into the first free row. The search goes
// through the rows to the end before writing, because the type may stand below a gap: with A in
// row 1, row 2 empty and B in row 3, adding B changes nothing while adding C fills row 2. When no
// row is free the document is left out without a message.
void GesNctsA::AggiungiDocumento(const QString& codice)
{
    const QString tipo = shared::TrimSpazi(codice.left(5));
    int libera = 0;
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const QString riga = shared::TrimSpazi(Txt(CasellaTipo(r)).Text());
        if (riga == tipo)
            return;
        if (riga.isEmpty() && libera == 0)
            libera = r;
    }
    if (libera == 0)
        return;
    Txt(CasellaTipo(libera)).setText(tipo);
    // A text set from code does not go through Txt_LostFocus, so the columns of the row are
    // brought up to date here.
    ImpostaRigaDocumento(CasellaTipo(libera));
}

// Empties each row holding the type and leaves the gap where it is; Memorizza closes it when
// storing.
void GesNctsA::TogliDocumento(const QString& codice)
{
    // Without this exit a blank code would give a blank type, which matches the rows that are
    // already empty.
    if (shared::TrimSpazi(codice).isEmpty())
        return;
    const QString tipo = shared::TrimSpazi(codice.left(5));
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int t = CasellaTipo(r);
        if (shared::TrimSpazi(Txt(t).Text()) != tipo)
            continue;
        for (int c = 0; c < 6; ++c)
            Txt(t + c).setText(QString());
        chkDeroga[r].setVisible(false);
        chkProroga[r].setVisible(false);
    }
}

// ---- Menus -------------------------------------------------------------------------------------

void GesNctsA::Mu_taric_Click()
{
    // The tariff record of the code in hand, read again afterwards.
    ControlliSospesi_ = true;
    collegamenti().aggiornaTaric();
    shared::LeggiTaric(shared::ricerche.TaricCorrente.Codice);
}

void GesNctsA::Mu_gesDoc_Click()
{
    // Both are shared by the lookups: cleared, they do not carry the result of an earlier one into
    // the documents window.
    shared::ricerche.CodiceRicerca.clear();
    shared::ricerche.DescrizioneRicerca.clear();
    collegamenti().AggDocum(Left() + 1060, Top() + 1020);
}

// ---- Boxes and keys -----------------------------------------------------------------------------

void GesNctsA::EvidenziaCampo(int casella, bool attivo)
{
    forms::TextBox& box = Txt(casella);
    // The colour given on leaving must be the one the constructor gave the box, so both places ask
    // CasellaRicerca.
    if (CasellaRicerca(casella))
        box.setBackColor(attivo ? RicercaAttiva : SfondoRicerca);
    else
        box.setBackColor(attivo ? shared::avvio.ColoreEvidenzia : forms::vbWhite);
    box.setFontBold(attivo);
}

void GesNctsA::Txt_GotFocus(int casella)
{
    // A box given back after an error starts clean; with the number still set, leaving it would
    // skip the check.
    shared::messaggi.NumeroErrore = 0;
    // While the checks are suspended the current box stays the one in hand before, so that the
    // keys and the lookup still refer to it.
    if (!ControlliSospesi_) {
        tasti_.imposta(casella);
        shared::SelezionaTesto(Txt(casella));
    }
    EvidenziaCampo(casella, true);
}

// A number other than 0 tells the next Txt_LostFocus that reaches its check to leave the focus
// where the user is taking it; that call sets it back to 0.
void GesNctsA::Txt_MouseDown(int casella) { CampoCliccato_ = casella; }

// Checks the box being left and, for an empty type, a filled type or an empty mark, chooses the
// next one. Quantity and country are put in order before the check, which reads the texts from the
// boxes. CampoLasciato_ is updated last because until then it holds the box left before this one,
// which tells whether the user is going up or down.
void GesNctsA::Txt_LostFocus(int casella)
{
    EvidenziaCampo(casella, false);
    if (!Loaded())
        return;
    if (shared::messaggi.NumeroErrore > 0) {
        CampoLasciato_ = casella;
        return;
    }
    // One loss of focus uses up the suspension, so a caller that leaves the flag raised skips a
    // single check.
    if (ControlliSospesi_) {
        ControlliSospesi_ = false;
        CampoLasciato_ = casella;
        return;
    }
    forms::TextBox& box = Txt(casella);
    if (casella == CasellaSensibileQta)
        box.setText(QuantitaArrotondata(box.Text()));
    if (CasellaDocumento(casella) && ColonnaDi(casella) == ColNazione)
        NazioneInIso(casella);

    // An error found here goes into CampoErrato_ without a message; ControllaPasso, at CONFERMA,
    // is what turns it into NumeroErrore and reports it.
    ControllaCampo(casella);

    if (CampoCliccato_ != 0) {
        CampoCliccato_ = 0;
        return;
    }
    const bool vuota = shared::TrimSpazi(box.Text()).isEmpty();
    if (CasellaDocumento(casella) && ColonnaDi(casella) == ColTipo) {
        if (vuota) {
            // Gives the box to go on to from an empty type, or 0 when there is none and the focus
            // goes to CONFERMA.
            const int verso = CercaRigaCompilata(casella, CampoLasciato_, Caselle(), Contenitori19(), Frame2.Visible());
            if (verso != 0)
                Txt(verso).SetFocus();
            else
                Cmdv[0].SetFocus();
        } else {
            // The type may have changed, so the columns are shown or hidden before looking for the
            // first visible one.
            ImpostaRigaDocumento(casella);
            for (int c = 1; c <= 5; ++c) {
                if (Txt(casella + c).Visible()) {
                    Txt(casella + c).SetFocus();
                    // Marked as if clicked: when this column is left it is checked, then the
                    // method returns early and CampoLasciato_ still holds the type.
                    CampoCliccato_ = casella + c;
                    break;
                }
            }
        }
    } else if (CasellaContenitore(casella) && vuota) {
        auto piena = [this](int b) { return !shared::TrimSpazi(Txt(b).Text()).isEmpty(); };
        forms::Control* verso = nullptr;
        // A higher number left before means going up. If mark 6 was left before the empty mark 5,
        // with 3 and 4 empty and 2 filled, the focus goes to mark 2; with no filled mark above, to
        // the last document box able to take it.
        if (CampoLasciato_ > casella) {
            for (int b = casella - 1; b >= PrimoContenitore && !verso; --b)
                if (piena(b))
                    verso = &Txt(b);
            for (int b = UltimaCasellaDocumenti; b >= 1 && !verso; --b)
                if (Txt(b).canFocus())
                    verso = &Txt(b);
        } else {
            // Going down, the next filled mark; after the last one, the sensitive goods' code when
            // its frame is shown, otherwise CONFERMA.
            for (int b = casella + 1; b <= UltimoContenitore && !verso; ++b)
                if (piena(b))
                    verso = &Txt(b);
            if (!verso)
                verso = Frame2.Visible() ? static_cast<forms::Control*>(&Txt(CasellaSensibileCod)) : &Cmdv[0];
        }
        if (verso)
            verso->SetFocus();
    }
    CampoLasciato_ = casella;
}

void GesNctsA::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesNctsA::Form_KeyPress(int& KeyAscii)
{
    // Enter is handled as a key going down, through tasti_; its character is dropped here so that
    // the box does not receive it as well.
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        return;
    }
    // The form sees the characters of the check boxes and commands too: the filters are for the
    // current box, and only while it has the focus.
    const int c = tasti_.corrente();
    if (c <= 0 || ActiveControl() != &Txt(c))
        return;
    if (CasellaDocumento(c)) {
        switch (ColonnaDi(c)) {
        case ColUnita: return; // any character, and no moving on
        case ColAnno: shared::SoloNumeri(KeyAscii); break;
        case ColQuantita: shared::SoloDecimali(KeyAscii); break;
        default: shared::Maiuscolo(KeyAscii); break;
        }
    } else if (c == CasellaSensibileQta) {
        shared::SoloDecimali(KeyAscii);
    } else {
        shared::Maiuscolo(KeyAscii);
    }
    // A key set to 0 has been refused, and must not count as a typed character that moves on to
    // the next box.
    if (KeyAscii != 0)
        shared::AvanzaCampo(Txt(c), KeyAscii);
}

// Replaces the selected part of a container mark with what TastiContainer makes of it. Shift is a
// mask, so Ctrl held together with another modifier is accepted too. With nothing selected, or an
// empty result, the mark stays as it is.
void GesNctsA::TastiContenitore(int KeyCode, int Shift)
{
    const int c = tasti_.corrente();
    if (!(Shift & forms::vbCtrlMask) || !CasellaContenitore(c) || ActiveControl() != &Txt(c))
        return;
    forms::TextBox& box = Txt(c);
    const QString selezione = box.SelText();
    if (shared::TrimSpazi(selezione).isEmpty())
        return;
    // Should the focus leave the box during the call, its text is not checked half way; SetFocus
    // below gives the box back.
    ControlliSospesi_ = true;
    const QString nuovo = shared::TastiContainer(selezione, KeyCode, Shift);
    ControlliSospesi_ = false;
    if (!nuovo.isEmpty())
        box.setSelText(nuovo);
    box.SetFocus();
}

void GesNctsA::RicercaCampo()
{
    const int c = tasti_.corrente();
    if (c <= 0 || !CasellaRicerca(c) || !CasellaDocumento(c))
        return; // box 106 has the colour but no table
    const bool tipo = ColonnaDi(c) == ColTipo;
    forms::TextBox& box = Txt(c);
    ControlliSospesi_ = true;
    shared::ricerche.NomeTabella = tipo ? QStringLiteral("CERTIFICATI") : QStringLiteral("NAZIONI");
    // CodiceRicerca goes in with the text of the box and is read back as the choice, so it has to
    // be set, like the table, before RicercaTabella.
    shared::ricerche.CodiceRicerca = shared::TrimSpazi(box.Text());
    shared::ricerche.DescrizioneRicerca.clear();
    shared::RicercaTabella();
    ControlliSospesi_ = false;
    const QString scelto = shared::ricerche.CodiceRicerca;
    // An empty choice, or the same code handed back, leaves the box and the columns of its row
    // untouched.
    if (!scelto.isEmpty() && scelto != box.Text()) {
        box.setText(scelto);
        if (tipo)
            ImpostaRigaDocumento(c);
    }
}

// Keeps D and P of a row from being ticked together, while both may be off. If clearing the
// partner raises its Click in turn, that call finds its own box unticked and does nothing, so the
// two cannot chase each other.
void GesNctsA::Deroga_Click(int riga, bool deroga)
{
    if (deroga && chkDeroga[riga].Value() == forms::vbChecked)
        chkProroga[riga].setValue(forms::vbUnchecked);
    else if (!deroga && chkProroga[riga].Value() == forms::vbChecked)
        chkDeroga[riga].setValue(forms::vbUnchecked);
}

// ---- Countries ---------------------------------------------------------------------------------

void GesNctsA::NazioneInIso(int casella)
{
    forms::TextBox& box = Txt(casella);
    QString codice = shared::TrimSpazi(box.Text());
    // Letters are left as typed and 0 is not looked up: a code such as 004 goes on to the search.
    if (codice == QLatin1String("0") || !shared::TestoNumerico(codice))
        return;
    // When the table cannot be read the numeric code stays in the box, and Cmdv_Click still tests
    // it before storing.
    try {
        shared::CercaNazione(codice, 1);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return;
    }
    const QString iso = shared::TrimSpazi(shared::ricerche.NazioneTrovata.CodiceISO);
    // The box is overwritten only by a code with letters in it; a country found without an ISO
    // code does not blank what was typed.
    if (!iso.isEmpty() && !shared::TestoNumerico(iso))
        box.setText(iso);
}

// Repeats at CONFERMA what leaving the box does, for countries loaded from the record and not
// visited, or left while the checks were suspended.
void GesNctsA::NazioniInIso()
{
    for (int r = 1; r <= RigheDocumenti; ++r)
        if (!shared::TrimSpazi(Txt(CasellaTipo(r)).Text()).isEmpty())
            NazioneInIso(CasellaTipo(r) + 1);
}

// ---- Checks ------------------------------------------------------------------------------------

CaselleDocumenti GesNctsA::Caselle() const
{
    // A copy of the texts under their box numbers. The checks work on it, so what they change
    // reaches the window only through VuotaRigheSenzaTipo.
    CaselleDocumenti c;
    for (int b = 1; b <= UltimaCasella; ++b)
        c.testo[b] = Txt(b).Text();
    c.contenitori = Frame1.Visible();
    return c;
}

// Carries back into the window what the check changed in its copy, for rows without a type; rows
// with a type are not touched. A box is written only where its text differs.
void GesNctsA::VuotaRigheSenzaTipo(const CaselleDocumenti& caselle)
{
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int t = CasellaTipo(r);
        if (!shared::TrimSpazi(caselle.testo[t]).isEmpty())
            continue;
        for (int c = 1; c <= 5; ++c)
            if (Txt(t + c).Text() != caselle.testo[t + c])
                Txt(t + c).setText(caselle.testo[t + c]);
        chkDeroga[r].setVisible(false);
        chkProroga[r].setVisible(false);
    }
}

void GesNctsA::ControllaCampo(int posizione)
{
    CaselleDocumenti caselle = Caselle();
    // The qualifier is needed: this method hides the function of the same name in the namespace.
    // Each certificate read through the lambda overwrites FlagCertificato_, so after a check it no
    // longer stands for a given row.
    const EsitoControllo esito = details::ControllaCampo(
        posizione, caselle, [this](const QString& tipo) { return LeggiCertificato(tipo, FlagCertificato_); });
    if (esito.righeControllate)
        VuotaRigheSenzaTipo(caselle);
    CampoErrato_ = esito.CampoErrato;
    // Only a result other than 0 replaces the last one, which MostraErrore uses for its text;
    // CampoErrato_ instead is replaced at each check.
    if (esito.EsitoContainer != 0)
        EsitoContainer_ = esito.EsitoContainer;
}

// One turn of the loop in Cmdv_Click, which goes on while PosizioneControllo_ is not 0. With an
// error in box 12, Yes sets 212 and the checks are called again from that position; No leaves 0
// with NumeroErrore at 12, and the focus goes back to box 12. NumeroErrore at 0 on return means
// that nothing stands in the way of storing.
void GesNctsA::ControllaPasso()
{
    shared::ricerche.FlagAggiornamento = false;
    ControllaCampo(PosizioneControllo_);
    auto& m = shared::messaggi;
    m.NumeroErrore = CampoErrato_;
    PosizioneControllo_ = 0;
    if (m.NumeroErrore == 0)
        return;
    // Read before MostraErrore, which puts a box number in place of this code.
    const bool nessunContenitore = m.NumeroErrore == ErroreNessunContenitore;
    MostraErrore();
    if (m.RispostaMsgBox != forms::vbYes)
        return;
    if (nessunContenitore)
        m.NumeroErrore = 0; // forced: the marks are the last check
    else
        PosizioneControllo_ = m.NumeroErrore + 200;
}

void GesNctsA::MostraErrore()
{
    auto& m = shared::messaggi;
    ControlliSospesi_ = true;
    // The text is chosen from the original number. The code for no container is no box, so just
    // after it becomes the first mark, where Cmdv_Click can send the focus.
    const QString testo = TestoErroreDocumenti(m.NumeroErrore, EsitoContainer_);
    if (m.NumeroErrore == ErroreNessunContenitore)
        m.NumeroErrore = PrimoContenitore;
    m.TestoMessaggio = shared::TestoForzatura(testo, 48, 8);
    // Yes, the default button, forces the error; No goes back to the box.
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1,
                                     QStringLiteral("SARVEL - ERRORE (%1)").arg(m.NumeroErrore));
    ControlliSospesi_ = false;
}

// ---- Commands ----------------------------------------------------------------------------------

void GesNctsA::Cmdv_Click(int indice)
{
    if (indice == 1) {
        Unload();
        return;
    }
    // Stays raised through the checks and, when all goes well, until the window is closed; each
    // refusal lowers it before giving a box back, so that this box is checked again when left.
    ControlliSospesi_ = true;
    // Done first, so that both the checks and the test on the country's length see the ISO codes.
    NazioniInIso();
    // The starting position of the checks. ControllaPasso sets it to 0 unless an error has been
    // forced.
    PosizioneControllo_ = 200;
    do
        ControllaPasso();
    while (PosizioneControllo_ != 0);
    const int errore = shared::messaggi.NumeroErrore;
    if (errore > 0) {
        ControlliSospesi_ = false;
        // A column hidden by its certificate cannot take the focus: its row's type can.
        forms::TextBox& box = Txt(errore);
        if (box.canFocus())
            box.SetFocus();
        else if (CasellaDocumento(errore))
            Txt(CasellaTipo(RigaDi(errore))).SetFocus();
        return;
    }
    // A country that is still no two-letter code once the numeric ones are turned into ISO codes
    // would be stored cut (AUT as AU, another country): said, and the box given back. A country
    // its certificate hides cannot be reached: it is not asked for (Memorizza keeps it out).
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int t = CasellaTipo(r);
        if (shared::TrimSpazi(Txt(t).Text()).isEmpty() || !Txt(t + 1).Visible() || NazioneConservabile(t))
            continue;
        const QString nazione = shared::TrimSpazi(Txt(t + 1).Text());
        ControlliSospesi_ = false;
        forms::MsgBox(TestoNazioneLunga(r, nazione), forms::vbOKOnly | forms::vbExclamation,
                      QStringLiteral("SARVEL - ERRORE"));
        Txt(t + 1).SetFocus();
        return;
    }
    // A text longer than its column, other than another program's stored text shown unchanged in
    // its own place, would be stored cut: said, and the box given back.
    if (const int casella = TestoNonConservabile()) {
        ControlliSospesi_ = false;
        forms::TextBox& box = Txt(casella);
        // Row 0 stands for a box outside the document rows, that is a container mark.
        forms::MsgBox(TestoLungoDocumenti(CasellaDocumento(casella) ? RigaDi(casella) : 0,
                                          shared::TrimSpazi(box.Text()), box.MaxLength()),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
        if (box.canFocus())
            box.SetFocus();
        else if (CasellaDocumento(casella))
            Txt(CasellaTipo(RigaDi(casella))).SetFocus();
        return;
    }
    Memorizza();
    Unload();
}

// Counts the filled types down to `riga`, itself included: for a filled row this is the element it
// will be stored in, counted from 1. With rows 1 and 3 filled, row 3 gives 2. The result equals
// the row only when there is no gap above it or in it.
int GesNctsA::ElementoDi(int riga) const
{
    int i = 0;
    for (int r = 1; r <= riga; ++r)
        if (!shared::TrimSpazi(Txt(CasellaTipo(r)).Text()).isEmpty())
            ++i;
    return i;
}

// The same count for the marks: the place a filled mark will take once the gaps are closed and,
// asked for the last box, how many marks there are.
int GesNctsA::SiglaDi(int casella) const
{
    int k = 0;
    for (int b = PrimoContenitore; b <= casella; ++b)
        if (!shared::TrimSpazi(Txt(b).Text()).isEmpty())
            ++k;
    return k;
}

bool GesNctsA::NazioneConservabile(int casellaTipo)
{
    const QString nazione = shared::TrimSpazi(Txt(casellaTipo + 1).Text());
    const int riga = RigaDi(casellaTipo);
    // The last argument is true when the document keeps the place it was read from, the condition
    // under which another program's longer text may stay.
    return model::TestoConservabile(modello_.DocumentiAllegati, "BolDocNaz", LunghezzaNazione, nazione, riga,
                                    ElementoDi(riga) == riga);
}

// Gives the number of the first box whose text does not fit, or 0. Rows without a type are passed
// over because they are not stored.
int GesNctsA::TestoNonConservabile() const
{
    const model::RecordDocumenti& d = modello_.DocumentiAllegati;
    const auto conservabile = [](const forms::TextBox& box, const auto& record, const char* colonna, int da, int a) {
        return model::TestoConservabile(record, colonna, box.MaxLength(), shared::TrimSpazi(box.Text()), da, da == a);
    };
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int t = CasellaTipo(r);
        if (shared::TrimSpazi(Txt(t).Text()).isEmpty())
            continue;
        const int i = ElementoDi(r);
        // Offsets of the type, identifier and unit. The country has its own test and message in
        // Cmdv_Click, while year and quantity are stored as numbers.
        for (const auto& [c, colonna] : {std::pair{0, "BolDocCod"}, {3, "BolDocDes"}, {5, "BolDocUM"}})
            if (!conservabile(Txt(t + c), d, colonna, r, i))
                return t + c;
    }
    if (Frame1.Visible())
        for (int b = PrimoContenitore; b <= UltimoContenitore; ++b)
            if (!shared::TrimSpazi(Txt(b).Text()).isEmpty() &&
                !conservabile(Txt(b), modello_.Articolo, "BolCntSigla", b - UltimaCasellaDocumenti, SiglaDi(b)))
                return b;
    return 0;
}

// Writes the boxes into the model, filled rows and marks moved up to close the gaps. What depends
// on the old records is gathered first, because resizing them and moving their elements would lose
// it.
void GesNctsA::Memorizza()
{
    using shared::TrimSpazi;
    model::RecordDocumenti& d = modello_.DocumentiAllegati;
    model::RecordArticolo& a = modello_.Articolo;

    // Decided for each row before Ridimensiona, while the record is still the one the rows were
    // filled from.
    std::array<bool, RigheDocumenti + 1> nazioni{};
    for (int r = 1; r <= RigheDocumenti; ++r)
        nazioni[size_t(r)] = NazioneConservabile(CasellaTipo(r));
    // The texts as read, for the documents that keep their place (each row's given to its document).
    const std::vector<model::NumeroLetto> letti = std::move(d.NumeriLetti);
    std::vector<model::NumeroLetto> tenuti;
    const int n = ElementoDi(RigheDocumenti);
    d.Ridimensiona(n);
    int i = 0;
    for (int r = 1; r <= RigheDocumenti; ++r) {
        const int t = CasellaTipo(r);
        if (TrimSpazi(Txt(t).Text()).isEmpty())
            continue;
        // Moves on for filled rows only: r is the row a text comes from, i the element it goes to.
        // With rows 1 and 3 filled, row 3 is written into element 2.
        ++i;
        const auto dai = [&](const char* colonna, auto& campo, const QString& testo) {
            model::TestoInElemento(tenuti, letti, colonna, r, i, campo, testo);
        };
        dai("BolDocCod", d.BolDocCod[i], TrimSpazi(Txt(t).Text()));
        // Hidden by its certificate, a country is stored as it stands when it fits; one that
        // would be stored cut is no country of this document and is not stored.
        dai("BolDocNaz", d.BolDocNaz[i], nazioni[size_t(r)] ? TrimSpazi(Txt(t + 1).Text()) : QString());
        double numero = 0;
        if (shared::LeggiNumero(shared::NullNum(Txt(t + 2).Text()), numero)) {
            // Rounded to a whole number and stored only within the range of a qint16, since
            // converting a larger one would give another year.
            const double anno = std::nearbyint(numero);
            if (anno >= -32768 && anno <= 32767)
                d.BolDocAnno[i] = qint16(anno);
        }
        dai("BolDocDes", d.BolDocDes[i], TrimSpazi(Txt(t + 3).Text()));
        // A quantity that does not read is not assigned; the same holds for the year above.
        if (shared::LeggiNumero(shared::NullNum(Txt(t + 4).Text()), numero))
            d.BolDocQta[i] = numero;
        dai("BolDocUM", d.BolDocUM[i], TrimSpazi(Txt(t + 5).Text()));
        d.BolDocFlgD[i] = quint8(chkDeroga[r].Value() == forms::vbChecked ? 1 : 0);
        d.BolDocFlgP[i] = quint8(chkProroga[r].Value() == forms::vbChecked ? 1 : 0);
    }
    // Put back after the loop, when each document has had its texts looked up under the row it was
    // read from.
    d.NumeriLetti = std::move(tenuti);

    a.BolSensibileCod = Txt(CasellaSensibileCod).Text();
    double quantita = 0;
    // A text that is no number leaves the article's quantity as it was.
    if (shared::LeggiNumero(Txt(CasellaSensibileQta).Text(), quantita))
        a.BolSensibileQta = quantita;

    // The marks in the boxes' order, without gaps; a longer mark as read is kept in its place.
    const std::vector<model::NumeroLetto> sigleLette = model::TogliTestiLetti(a.NumeriLetti, "BolCntSigla");
    // Counted before the array is replaced; the array then gets one element more than the marks,
    // because element 0 is not used.
    const int sigle = SiglaDi(UltimoContenitore);
    a.BolCntNum = quint8(sigle);
    a.BolCntSigla = QVector<model::Testo<11>>(sigle + 1);
    for (int b = PrimoContenitore, k = 0; b <= UltimoContenitore; ++b) {
        const QString sigla = TrimSpazi(Txt(b).Text());
        if (!sigla.isEmpty()) {
            ++k;
            // Takes the place the mark was read from and the one it goes to: with marks 1 and 4
            // filled, the fourth box passes 4 and 2.
            model::TestoInElemento(a.NumeriLetti, sigleLette, "BolCntSigla", b - UltimaCasellaDocumenti, k,
                                   a.BolCntSigla[k], sigla);
        }
    }
}

} // namespace details
