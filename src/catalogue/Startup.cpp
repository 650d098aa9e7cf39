#include "catalogue/Startup.h"

#include "shared/accesso/Posizione.h"
#include "catalogue/AggiornamentoIndici.h"
#include "catalogue/RexTesta.h"
#include "editor/FexTesta.h"
#include "model/Modello.h"
#include "search/CercaboM.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/finestre/FinestraElenco.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoRicerca.h"

namespace catalogue {

namespace {

const QString kFontFisso = QStringLiteral("Courier New");
constexpr double kPuntiFisso = 9.75;
const QString kModifica = QStringLiteral("&MODIFICA");
const QString kSeleziona = QStringLiteral("&SELEZIONA");
const QString kAggiungi = QStringLiteral("&AGGIUNGI");

// The entry boxes of digits only: the two weights and GG. LIMITE.
bool CasellaDiCifre(int indice) { return indice == 2 || indice == 3 || indice == 6; }

} // namespace

Startup::Startup()
    : Form(QStringLiteral("Startup")), tasti_(*this, 1, 12, [this](int i) -> forms::Control& { return Txt[i]; })
{
    using shared::EsitoTasto;
    const auto nellaCasella = [this] {
        const forms::Control* attivo = ActiveControl();
        return attivo && attivo->Name() == QLatin1String("Txt");
    };
    tasti_.invio(shared::Invio::UltimaTab)
        .sospeso([this] { return ControlliSospesi(); })
        .fermata([this](int i) { return Txt[i].Enabled() || Txt[i].Visible(); })
        .proprie({
            {shared::QualsiasiTasto, shared::QualsiasiShift,
             [this](int KeyCode) {
                 if (PannelloAttivo != 1)
                     return EsitoTasto::Prosegui;
                 if (KeyCode != forms::vbKeyReturn)
                     return EsitoTasto::AlControllo;
                 shared::InvioTab(forms::vbKeyReturn);
                 return EsitoTasto::Preso;
             }},
            {forms::vbKeyF4, shared::QualsiasiShift,
             [this](int) {
                 RicercaCampo();
                 return EsitoTasto::Preso;
             }},
            {forms::vbKeyHome, shared::QualsiasiShift,
             [this](int) {
                 tasti_.imposta(1);
                 Txt[1].SetFocus();
                 return EsitoTasto::Preso;
             }},
            // The box moves belong to the entry boxes; buttons and the combo keep their keys, but
            // for Enter, which presses no button.
            {shared::QualsiasiTasto, shared::QualsiasiShift,
             [nellaCasella](int KeyCode) {
                 if (nellaCasella())
                     return EsitoTasto::Prosegui;
                 return KeyCode == forms::vbKeyReturn ? EsitoTasto::Preso : EsitoTasto::AlControllo;
             }},
        });
    setCaption(QStringLiteral("GESTIONE MODELLI BASE"));
    setBorderStyle(forms::vbFixedSingle);
    setMaxButton(false);
    Move(0, 0, 13080, 7560);

    // search panel
    cmd_r.add(0, {5400, 560, 1500, 420}, kModifica);
    cmd_r.add(1, {11460, 560, 1500, 420}, QStringLiteral("&USCITA"));
    IETab.setFontBold(true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&CodTab, &DescTab, &Titolo, &Lista})
        c->setFont(kFontFisso, kPuntiFisso);
    CodTab.setMaxLength(20);
    DescTab.setMaxLength(30);
    shared::FiltroCasella(CodTab, shared::TastiMaiuscole);
    shared::FiltroCasella(DescTab, shared::TastiMaiuscole);
    Lista.setSorted(true);

    // entry panel
    const struct {
        int indice;
        forms::Twips posto;
        int lunghezza;
        int allineamento;
    } caselle[] = {
        {1, {2160, 980, 3720, 345}, 30, forms::vbLeftJustify},
        {2, {2160, 1400, 960, 345}, 7, forms::vbRightJustify},
        {3, {2160, 1820, 960, 345}, 7, forms::vbRightJustify},
        {4, {2160, 2240, 720, 345}, 5, forms::vbLeftJustify},
        {5, {2160, 2660, 1200, 345}, 9, forms::vbLeftJustify},
        {6, {2160, 3080, 480, 345}, 2, forms::vbCenter},
        {7, {2700, 3500, 300, 345}, 1, forms::vbCenter},
        {8, {5700, 3500, 1560, 345}, 12, forms::vbLeftJustify},
        {9, {2280, 4850, 300, 345}, 1, forms::vbCenter},
        {10, {2280, 5240, 300, 345}, 1, forms::vbCenter},
        {11, {2280, 5630, 1800, 345}, 14, forms::vbLeftJustify},
        {12, {2280, 6020, 1320, 345}, 10, forms::vbLeftJustify},
    };
    for (const auto& c : caselle) {
        forms::TextBox& t = Txt.add(c.indice, c.posto);
        t.setMaxLength(c.lunghezza);
        shared::FiltroCasella(t, CasellaDiCifre(c.indice) ? shared::TastiNumeri : shared::TastiMaiuscole);
        t.setAlignment(c.allineamento);
        t.setFont(kFontFisso, kPuntiFisso);
        t.setFontBold(true);
        t.setBackColor(c.indice >= 2 && c.indice <= 5 ? forms::RGB(255, 255, 192) : forms::vbWhite);
    }
    DicKod.setMaxLength(20);
    shared::FiltroCasella(DicKod, shared::TastiMaiuscole);
    DicKod.setFont(kFontFisso, kPuntiFisso);
    DicKod.setFontBold(true);
    DicKod.setEnabled(false);
    cmbAWB.setFont(kFontFisso, kPuntiFisso);
    for (forms::Label* l : {&lbTitolo, &DicIE, &lbAutor, &lbTipoProt, &lbEur1})
        l->setFontBold(true);
    for (forms::ListBox* l : {&List1, &List2}) {
        l->setFont(kFontFisso, kPuntiFisso);
        l->setVisible(false);
    }
    cmdBolla.add(0, {120, 1380, 1800, 375}, QStringLiteral("&BOLLA"));
    cmdBolla.add(1, {120, 1800, 1800, 375}, QStringLiteral("&DISTINTA"));
    cmdRiquadri.add(0, {3300, 1380, 1500, 375}, QStringLiteral("&RIQUADRI"));
    cmdRiquadri.add(1, {3300, 1800, 1500, 375}, QStringLiteral("&RIQUADRI"));
    cmdD.add(0, {120, 6600, 1500, 420}, QStringLiteral("&ELIMINA"));
    cmdD.add(1, {1800, 6600, 1500, 420}, QStringLiteral("&CONFERMA"));
    cmdD.add(2, {3480, 6600, 1500, 420}, QStringLiteral("&RICERCA"));
    cmdD.add(3, {7380, 6600, 1500, 420}, QStringLiteral("&USCITA"));
    Pict2.setVisible(false);
    Pict2.setEnabled(false);

    TabOrder({&CodTab,         &DescTab,     &cmd_r[0], &Lista,          &cmd_r[1], &Txt[1],  &cmdBolla[0], &Txt[2],
              &cmdRiquadri[0], &cmdBolla[1], &Txt[3],   &cmdRiquadri[1], &Txt[4],   &Txt[5],  &Txt[6],      &Txt[7],
              &Txt[8],         &cmbAWB,      &Txt[9],   &Txt[10],        &Txt[11],  &Txt[12], &cmdD[0],     &cmdD[1],
              &cmdD[2],        &cmdD[3],     &List1,    &List2,          &DicKod});

    // search boxes
    CodTab.Change = [this] {
        ModoRicerca = RicercaCodice;
        PopolaCatalogo(CodTab.Text());
    };
    DescTab.Change = [this] {
        ModoRicerca = RicercaDescrizione;
        PopolaCatalogo(DescTab.Text());
    };
    CodTab.GotFocus = [this] { Casella_GotFocus(RicercaCodice); };
    DescTab.GotFocus = [this] { Casella_GotFocus(RicercaDescrizione); };
    CodTab.LostFocus = [this] { Casella_LostFocus(RicercaCodice); };
    DescTab.LostFocus = [this] { Casella_LostFocus(RicercaDescrizione); };

    // list
    Lista.GotFocus = [this] { tasti_.segnaSalto(true); };
    Lista.MouseDown = [this](int, int, float, float) { tasti_.segnaSalto(true); };
    Lista.LostFocus = [this] { cmd_r[0].setCaption(kModifica); };
    Lista.DblClick = [this] { PrendiRiga(); };
    Lista.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            PrendiRiga();
        }
    };
    Lista.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == 13)
            KeyAscii = 0;
    };

    // buttons of the search panel
    // A button pressed with the mouse: the box being left is not checked, until the button loses
    // the focus.
    cmd_r.forEach([this](forms::CommandButton& b) { tasti_.uscita(b).finoAlCommiato(b); });
    cmd_r.Click = [this](int i) { cmd_r_Click(i); };

    // entry panel
    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.DblClick = [this](int i) {
        tasti_.imposta(i);
        RicercaCampo();
    };
    // Every button but CONFERMA pressed with the mouse: the box being left is not checked.
    for (int i : {0, 2, 3})
        tasti_.uscita(cmdD[i]);
    cmdD.Click = [this](int i) { cmdD_Click(i); };
    cmdBolla.Click = [this](int i) { ApriTestata(i); };
    cmdRiquadri.Click = [this](int i) { ApriSelezioneCampi(i); };

    // pickers
    List1.GotFocus = [this] { Picker_GotFocus(List1); };
    List2.GotFocus = [this] { Picker_GotFocus(List2); };
    List1.DblClick = [this] { Picker_Scelta(List1); };
    List2.DblClick = [this] { Picker_Scelta(List2); };
    List1.LostFocus = [this] { Picker_LostFocus(List1); };
    List2.LostFocus = [this] { Picker_LostFocus(List2); };
}

// ---- start-up -------------------------------------------------------------------------------

void Startup::Form_Load()
{
    shared::avvio.SaltaControlliDocumenti = true;
    PannelloAttivo = 1;
    forms::Screen::setMousePointer(forms::vbHourglass);
    tasti_.segnaSalto(false);
    setKeyPreview(true);

    shared::finestre.LarghezzaPrincipale = Width();
    shared::finestre.AltezzaPrincipale = Height();
    Move((forms::Screen::Width() - shared::finestre.LarghezzaPrincipale) / 3,
         (forms::Screen::Height() - shared::finestre.AltezzaPrincipale) / 2);
    LarghezzaDettaglio = Pict2.Width() + 180;
    tasti_.imposta(1);
    cmbAWB.Clear();
    cmbAWB.AddItem(QStringLiteral("NO"));
    cmbAWB.AddItem(QStringLiteral("SI"));

    esito_ = InizializzaAmbiente();
    // A window framed meanwhile (the window of the search indexes) gave the real frame: the outer
    // size kept for the panels is the design's client area in that frame, never a client area
    // grown by the difference.
    if (shared::finestre.LarghezzaPrincipale != Width() || shared::finestre.AltezzaPrincipale != Height()) {
        shared::finestre.LarghezzaPrincipale = Width();
        shared::finestre.AltezzaPrincipale = Height();
        Move((forms::Screen::Width() - shared::finestre.LarghezzaPrincipale) / 3,
             (forms::Screen::Height() - shared::finestre.AltezzaPrincipale) / 2);
    }
    if (esito_ == EsitoAvvio::Fine) {
        forms::Screen::setMousePointer(forms::vbDefault);
        return;
    }
    setCaption(TitoloPrincipale(shared::avvio.DittaCorrente));
    if (esito_ == EsitoAvvio::SenzaCatalogo) {
        // Without the catalogue table nothing can be listed or opened: only USCITA works.
        forms::Screen::setMousePointer(forms::vbDefault);
        Lcod.setVisible(true);
        Ldesc.setVisible(false);
        DescTab.setVisible(false);
        cmd_r[0].setVisible(false);
        CodTab.setEnabled(false);
        Lista.setEnabled(false);
        return;
    }
    // Showing the search panel fills the list.
    MostraRicerca();
    forms::Screen::setMousePointer(forms::vbDefault);
}

void Startup::ApplicaDimensioni()
{
    if (WindowState() != forms::vbNormal || shared::finestre.AltezzaPrincipale <= 0)
        return;
    const int larghezza = PannelloAttivo == 2 ? LarghezzaDettaglio : shared::finestre.LarghezzaPrincipale;
    if (Height() != shared::finestre.AltezzaPrincipale)
        setHeight(shared::finestre.AltezzaPrincipale);
    if (Width() != larghezza)
        setWidth(larghezza);
}

void Startup::Form_Resize() { ApplicaDimensioni(); }

void Startup::Form_Unload(int&) { ChiudiPrincipale(); }

void Startup::ChiudiPrincipale()
{
    ChiudiSelezioneCampi();
    ChiudiAmbiente();
    forms::Screen::setMousePointer(forms::vbDefault);
}

void Startup::ChiudiSelezioneCampi() { catalogue::ChiudiSelezioneCampi(); }

void Startup::ApriTestata(int Index)
{
    // BOLLA on the base declaration of box 2, DISTINTA on the cumulative one of box 3; the box
    // takes the key the header window leaves (a new model saved, 0 for one abandoned).
    const bool cumulativa = Index == 1;
    const qint32 chiave = NumeroModello(Txt[Index + 2].Text());
    // A new model belongs to the entry shown, whatever entry another window read meanwhile.
    shared::avvio.CodiceDichiarante = shared::RTrimSpazi(DicKod.Text());
    // A model of the catalogue carries no declaration's dates: its print starts from today.
    const shared::DateDellaDichiarazione date;
    const qint32 risultato =
        editor::ApriTestata(chiave, cumulativa, editor::TitoloTestata(cumulativa, DicKod.Text(), Txt[1].Text()));
    if (risultato != chiave)
        Txt[Index + 2].setText(QString::number(risultato));
}

void Startup::ApriSelezioneCampi(int Index)
{
    // Without modality, on the base declaration of box 2 (Index 0) or box 3 (Index 1).
    catalogue::ApriSelezioneCampi(shared::RTrimSpazi(DicKod.Text()), Index, NumeroModello(Txt[Index + 2].Text()));
}

qint32 Startup::ApriRicercaDichiarazioni()
{
    // Modal; the declaration current in its list at closing, 0 for none.
    return search::RicercaDichiarazioni();
}

// ---- search panel ----------------------------------------------------------------------------

void Startup::MostraRicerca()
{
    // The field-selection windows stay open: only their own buttons close them.
    // A change in progress on the row is abandoned: its record lock goes with it.
    AbbandonaModificaCatalogo();
    rigaPronta_ = false;
    PannelloAttivo = 1;
    ApplicaDimensioni();
    ModoDettaglio = 0;
    codiceTrovato_.clear();
    nomeTrovato_.clear();
    SvuotaDettaglio();
    Pict1.setVisible(true);
    Pict1.setEnabled(true);
    List1.setVisible(false);
    List2.setVisible(false);
    Pict2.setVisible(false);
    Pict2.setEnabled(false);
    Lcod.setVisible(true);
    CodTab.setVisible(true);
    Ldesc.setVisible(false);
    DescTab.setVisible(false);
    cmd_r[0].setVisible(false);
    IETab.setCaption(QStringLiteral("Modello EXPORT"));
    AttivaRicerca();
    // The hidden description box is only emptied: the code box fills the list.
    ListaSospesa = true;
    DescTab.setText(QStringLiteral(" "));
    ListaSospesa = false;
    if (CodTab.Text().isEmpty()) {
        ModoRicerca = RicercaCodice;
        PopolaCatalogo(QString());
    } else {
        CodTab.setText(QString());
    }
}

void Startup::PopolaCatalogo(const QString& testo)
{
    if (ModoRicerca == RicercaNessuna || ListaSospesa)
        return;
    Titolo.setCaption(TitoloCatalogo(ModoRicerca));
    // The rows the list shows are read now, the others as it is scrolled (End: the last ones).
    const LetturaCatalogo lettura(shared::avvio.TipoImEx, testo, ModoRicerca);
    const shared::ArchivioDebole archivio = shared::avvio.DbDogana;
    auto leggi = [this, lettura, archivio, lette = righeLette_,
                  detto = erroreCatalogoDetto_](const QVariant& da, bool indietro, int quante) {
        QList<forms::ListBox::Row> righe;
        const shared::ArchivioDati db = archivio.Blocca();
        if (!db)
            return righe;
        try {
            QList<LetturaCatalogo::Riga> voci = lettura.Leggi(db, da, indietro, quante);
            *lette += voci.size();
            *detto = false;
            for (LetturaCatalogo::Riga& r : voci)
                righe.push_back({std::move(r.testo), std::move(r.chiave)});
        } catch (const dao::Error& e) {
            // Said once until a reading succeeds again: the box takes the focus from the search
            // box, whose leaving would read, and fail, once more. Meanwhile the list is empty.
            if (*detto)
                return righe;
            *detto = true;
            const bool sospesi = ControlliSospesi();
            tasti_.segnaSalto(true);
            forms::MsgBox(e.description(), forms::vbExclamation | forms::vbOKOnly,
                          QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"));
            tasti_.segnaSalto(sospesi);
        }
        return righe;
    };
    const int quante = std::max(2, Lista.visibleRows());
    // No row of the text before stays in view while the rows are read (a wait, a refusal).
    if (Lista.ListCount() > 0)
        Lista.setItems({}, forms::ListBox::Pages());
    QList<forms::ListBox::Row> righe = leggi(QVariant(), false, quante);
    if (Lista.ListCount() > 0 && Lista.ListIndex() >= 0)
        Lista.setListIndex(-1);
    const bool tutte = righe.size() < quante;
    Lista.setItems(std::move(righe), tutte ? forms::ListBox::Pages() : leggi);
    ImpostaComando();
}

void Startup::ImpostaComando()
{
    ModoDettaglio = 0;
    const QString testo = ModoRicerca == RicercaDescrizione ? DescTab.Text() : CodTab.Text();
    forms::CommandButton& b = cmd_r[0];
    if (shared::TrimSpazi(testo).isEmpty()) {
        b.setVisible(false);
        return;
    }
    const int righe = Lista.ListCount();
    if (righe == 0) {
        if (ModoRicerca == RicercaDescrizione) {
            b.setVisible(false);
            return;
        }
        b.setCaption(kAggiungi);
        ModoDettaglio = 1;
    } else if (righe == 1) {
        b.setCaption(kModifica);
        ModoDettaglio = 2;
    } else {
        b.setCaption(kSeleziona);
    }
    b.setVisible(true);
}

void Startup::AttivaRicerca()
{
    if (CodTab.Visible())
        CodTab.SetFocus();
    else
        DescTab.SetFocus();
}

void Startup::Casella_GotFocus(int modo)
{
    ModoRicerca = modo;
    if (!ControlliSospesi())
        shared::SelezionaTesto(modo == RicercaCodice ? CodTab : DescTab);
    // Back in a search box the window's keys work again.
    tasti_.segnaSalto(false);
}

void Startup::Casella_LostFocus(int modo)
{
    if (ControlliSospesi())
        return;
    forms::TextBox& box = modo == RicercaCodice ? CodTab : DescTab;
    if (!shared::TrimSpazi(box.Text()).isEmpty()) {
        PopolaCatalogo(box.Text());
        return;
    }
    // An empty box switches between the search by code and the search by description.
    forms::TextBox& altra = modo == RicercaCodice ? DescTab : CodTab;
    box.setText(QStringLiteral(" "));
    (modo == RicercaCodice ? Lcod : Ldesc).setVisible(false);
    box.setVisible(false);
    (modo == RicercaCodice ? Ldesc : Lcod).setVisible(true);
    altra.setVisible(true);
    altra.SetFocus();
    altra.setText(QString());
}

void Startup::PrendiRiga()
{
    if (Lista.ListCount() == 0 || Lista.ListIndex() < 0)
        return;
    const QString riga = Lista.List(Lista.ListIndex());
    if (shared::TrimSpazi(riga).isEmpty())
        return;
    RigaScelta = riga;
    forms::TextBox& box = ModoRicerca == RicercaDescrizione ? DescTab : CodTab;
    const QString chiave = ChiaveDaRiga(riga, ModoRicerca);
    if (box.Text() != chiave)
        box.setText(chiave);
    FiltraLista();
    cmd_r_Click(0);
}

void Startup::FiltraLista()
{
    ModoDettaglio = 2;
    // The row taken stays alone in the list: two entries with one description are two rows,
    // and the one chosen is the one that opens.
    const QString testo = shared::TrimSpazi(ModoRicerca == RicercaDescrizione ? DescTab.Text() : CodTab.Text());
    const auto cerca = [&](const auto& uguale) {
        for (int i = 0; i < Lista.ListCount(); ++i)
            if (uguale(Lista.List(i)))
                return i;
        return -1;
    };
    const auto stessaRiga = [&](const QString& r) { return r == RigaScelta; };
    const auto stessaChiave = [&](const QString& r) { return ChiaveDaRiga(r, ModoRicerca) == testo; };
    // Rows not read yet are read when the rows so far do not hold the one looked for.
    int scelta = cerca(stessaRiga);
    if (scelta < 0 && !RigaScelta.isEmpty() && Lista.fetchMore(-1) > 0)
        scelta = cerca(stessaRiga);
    if (scelta < 0)
        scelta = cerca(stessaChiave);
    if (scelta < 0 && Lista.fetchMore(-1) > 0)
        scelta = cerca(stessaChiave);
    if (scelta < 0)
        return;
    const QString riga = Lista.List(scelta);
    Lista.setItems({riga}, true);
}

void Startup::ApriRigaSelezionata()
{
    const int i = Lista.ListIndex();
    if (i < 0 || Lista.ListCount() == 0) {
        if (Lista.ListCount() > 0) {
            Lista.setListIndex(0);
            Lista.SetFocus();
        } else {
            AttivaRicerca();
        }
        return;
    }
    RigaScelta = Lista.List(i);
    FiltraLista();
    MostraDettaglio();
}

void Startup::cmd_r_Click(int Index)
{
    tasti_.segnaSalto(true);
    if (Index == 1) {
        Unload();
        return;
    }
    forms::CommandButton& b = cmd_r[0];
    if (!b.Visible()) {
        AttivaRicerca();
    } else if (b.Caption() == kSeleziona) {
        if (Lista.ListCount() > 0)
            Lista.setListIndex(0);
        Lista.SetFocus();
    } else if (ModoDettaglio == 0) {
        // Several rows were listed and none was taken: the row selected in the list opens.
        ApriRigaSelezionata();
    } else {
        MostraDettaglio();
    }
}

// ---- keys ------------------------------------------------------------------------------------

void Startup::Form_KeyDown(int& KeyCode, int Shift)
{
    // While a picker list is up, Enter chooses and every other key is the list's.
    for (forms::ListBox* picker : {&List1, &List2})
        if (picker->Visible()) {
            if (KeyCode == forms::vbKeyReturn) {
                KeyCode = 0;
                Picker_Scelta(*picker);
            }
            return;
        }
    tasti_.KeyDown(KeyCode, Shift);
}

void Startup::Form_KeyPress(int& KeyAscii)
{
    if (ControlliSospesi() || List1.Visible() || List2.Visible())
        return;
    if (KeyAscii == 13) {
        KeyAscii = 0; // no character, no button pressed
        return;
    }
    if (PannelloAttivo == 1) {
        shared::Maiuscolo(KeyAscii);
        return;
    }
    forms::Control* attivo = ActiveControl();
    const bool cifre = attivo && attivo->Name() == QLatin1String("Txt") && CasellaDiCifre(attivo->Index());
    if (cifre)
        shared::SoloNumeri(KeyAscii);
    else
        shared::Maiuscolo(KeyAscii);
}

} // namespace catalogue
