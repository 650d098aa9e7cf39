/*
 * Looks up a row of the code table named by ricerche.NomeTabella, by code or by description, and
 * returns both values in ricerche. RicercaTabella loads the window and shows it only if Form_Load
 * left RicercaCaricata true. One search box is in use at a time, and which one is visible decides
 * the mode for the query, the row layout and the reading of a chosen row. Choices pass through
 * CodiceTrovato and DescrizioneTrovata, and Conferma copies them to CodiceRicerca and
 * DescrizioneRicerca.
 */
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"

#include "shared/accesso/ElenchiRicerca.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/accesso/DbAccess.h"
#include "platform/os/traccia.h"

namespace shared {

GesTab::GesTab() : FinestraElenco(QStringLiteral("GesTab")), tasti_(TastiFinestra(*this).proprie({TastoInvio()}))
{
    setCaption(QStringLiteral("RICERCA TABELLA:  XXX"));
    Collega(Frame1, cmdRt, Lista, {{3960, 180, 1275, 375}, {5220, 180, 1275, 375}, {6480, 180, 1275, 375}}, tasti_);
    Move(0, 0, 9990, 6240);
    for (forms::Label* l : {&Lcod, &Ldesc}) {
        l->setFontBold(true);
        l->setBackColor(ColoreBanda);
    }
    for (forms::TextBox* t : {&CodTab, &DescTab})
        t->setFont(FontElenco, PuntiElenco);
    TabOrder({&CodTab, &DescTab, &cmdRt[1], &cmdRt[0], &cmdRt[2], &Lista, &Frame1, &Lcod, &Ldesc});

    CodTab.GotFocus = [this] { Casella_GotFocus(1); };
    DescTab.GotFocus = [this] { Casella_GotFocus(2); };
    CodTab.Change = [this] { Casella_Change(CodTab); };
    DescTab.Change = [this] { Casella_Change(DescTab); };
    CodTab.LostFocus = [this] { Casella_LostFocus(1); };
    DescTab.LostFocus = [this] { Casella_LostFocus(2); };
}

GesTab::~GesTab() = default;

void GesTab::Form_Load()
{
    // Assumed true until something fails; RicercaTabella reads it after Load to decide whether to
    // show the window.
    ricerche.RicercaCaricata = true;
    setKeyPreview(true);
    PosizionaMaschera(*this);
    const QString caption = Caption();
    // The table name takes the place of everything from XXX on, so SIGLECNT gives "RICERCA
    // TABELLA:  SIGLECNT". The constructor's caption must keep that mark.
    setCaption(caption.left(caption.indexOf(QStringLiteral("XXX"))) + ricerche.NomeTabella);

    // Held until the boxes have their first text. Both the early return and the path after the
    // catch lower it again.
    blocco_ = true;
    Azzera();

    try {
        // The connection comes first, because ApriTabelle opens the table on db_.
        db_ = ApriArchivioTabelle();
        ApriTabelle();
        if (!tabellaAperta_) {
            ricerche.RicercaCaricata = false;
            blocco_ = false;
            return;
        }
        const QString tabella = NomeTabellaGesTab(tabella_);
        // The contains searches of the table through its index, made on the first lookup of it.
        IndiceGesTab(db_, tabella);
        ricerche.LunghezzaRicerca =
            std::min(LunghezzaCampo(db_, tabella, QStringLiteral("CODICE")), MaxLunghezzaRicerca);
        ricerche.LunghezzaDescrizione =
            std::min(LunghezzaCampo(db_, tabella, QStringLiteral("Descrizione")), MaxLunghezzaRicerca);
        // 120 twips a character plus 120 of margin: a code of 8 characters gives a box of 1080.
        CodTab.setWidth(ricerche.LunghezzaRicerca * 120 + 120);
        CodTab.setMaxLength(ricerche.LunghezzaRicerca);
        DescTab.setWidth(ricerche.LunghezzaDescrizione * 120 + 120);
        DescTab.setMaxLength(ricerche.LunghezzaDescrizione);

        // Both pairs are hidden, then one is shown. A description given by the caller wins over a
        // code, and the visible Ldesc is what makes Modo() return 2.
        for (forms::Control* c : std::initializer_list<forms::Control*>{&Lcod, &CodTab, &Ldesc, &DescTab})
            c->setVisible(false);
        if (!ricerche.DescrizioneRicerca.isEmpty()) {
            Ldesc.setVisible(true);
            DescTab.setVisible(true);
            DescTab.setText(ricerche.DescrizioneRicerca);
        } else {
            Lcod.setVisible(true);
            CodTab.setVisible(true);
            CodTab.setText(ricerche.CodiceRicerca);
        }
    } catch (const dao::Error& e) {
        SARVEL_ERRORE_IGNORATO(e); // the lookup opens on no table
        ricerche.RicercaCaricata = false;
    }
    blocco_ = false;
}

void GesTab::ApriTabelle()
{
    tabellaAperta_ = false;
    for (;;) {
        const bool nota = TabellaCodiciNota(ricerche.NomeTabella);
        try {
            // An unknown name is thrown so that it ends in the same handler as a failed opening;
            // nota lets the question tell the two cases apart.
            if (!nota)
                throw TabellaCodiciSconosciuta(ricerche.NomeTabella);
            tabella_ = ApriTabellaGesTab(db_, ricerche.NomeTabella);
            tabellaAperta_ = true;
            return;
        } catch (const dao::Error& e) {
            tabella_.reset();
            if (!ChiediRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA ") + ricerche.NomeTabella, e, nota))
                return;
        }
    }
}

void GesTab::LeggiTabelle(const QString& Elemento)
{
    // Emptied first, so a code that is not found leaves no values from an earlier reading.
    ricerche.CodiceTrovato.clear();
    ricerche.DescrizioneTrovata.clear();
    if (const auto trovato = TrovaCodiceGesTab(tabella_, Elemento)) {
        ricerche.CodiceTrovato = trovato->first;
        ricerche.DescrizioneTrovata = trovato->second;
    }
}

// The minimum length passed in counts for the code search only; a description needs at least 3
// characters. With "AB" in description mode the method returns and the list keeps its rows, with
// "ABC" it runs the query.
void GesTab::PopolaLista(const QString& testo, int modo, int lunghezzaMinima)
{
    if (modo == 1 && testo.size() < lunghezzaMinima)
        return;
    if (modo == 2 && testo.size() < 3)
        return;
    if (!tabella_)
        return;
    // The table's own name, as opened: never text typed by the user.
    const QString tabella = NomeTabellaGesTab(tabella_);
    const int lc = ricerche.LunghezzaRicerca;
    const int ld = ricerche.LunghezzaDescrizione;
    QStringList righe = RigheElenco(
        [&](int limite) { return QueryGesTab(db_, tabella, testo, modo, avvio.TipoImEx, limite); },
        [this](const QueryElenco& q, const LeggiRiga& riga) {
            // A failed reading is repeated for as long as the user asks for a retry; false tells
            // RigheElenco that the user gave up.
            for (;;) {
                try {
                    LeggiRigheElenco(db_, q, riga);
                    return true;
                } catch (const dao::Error& e) {
                    if (!ChiediRiprova(QStringLiteral("ERRORE IN APERTURA SQL - TABELLA ") + ricerche.NomeTabella, e,
                                       true))
                        return false;
                }
            }
        },
        CreaRigaGesTab(lc, ld, modo), false, ricerche.RispostaElencoLungo, libere_);
    RiempiLista(Lista, std::move(righe), &libere_);
}

void GesTab::LeggiSelezione()
{
    const QString riga = RigaScelta();
    if (riga.isEmpty())
        return;
    // The code is cut out of the row's text with the same length and mode that CreaRigaGesTab used
    // to build it. A change to the row layout has to be made on both sides.
    LeggiTabelle(CodiceRigaGesTab(riga, ricerche.LunghezzaRicerca, Modo()));
}

void GesTab::Form_Activate()
{
    if (!ricerche.RicercaDaMenu &&
        (!ricerche.CodiceRicerca.trimmed().isEmpty() || !ricerche.DescrizioneRicerca.trimmed().isEmpty()))
        Lista.SetFocus();
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
}

void GesTab::Casella_GotFocus(int modo)
{
    inLista_ = false;
    // The box taking the focus hides the other one with its label, which completes the switch
    // begun in Casella_LostFocus.
    const int altro = modo == 1 ? 2 : 1;
    Casella(altro).setVisible(false);
    (altro == 2 ? Ldesc : Lcod).setVisible(false);
    FinestraElenco::Casella_GotFocus(Casella(modo));
}

void GesTab::Popola(forms::TextBox& box) { PopolaLista(box.Text(), &box == &DescTab ? 2 : 1, 0); }

void GesTab::Casella_LostFocus(int modo)
{
    // No check when the key handling asks to skip it, or when the user has moved into the list,
    // where the selected row counts instead.
    if (tasti_.saltaControllo() || inLista_)
        return;
    forms::TextBox& box = Casella(modo);
    if (!shared::TrimSpazi(box.Text()).isEmpty()) {
        // With text in the box, the first row of the list is taken as the match, even if the user
        // has not selected it.
        if (Lista.ListCount() > 0)
            LeggiTabelle(CodiceRigaGesTab(Lista.List(0), ricerche.LunghezzaRicerca, modo));
        else
            LeggiTabelle(QString());
        return;
    }
    // An empty box switches between the code search and the description search.
    const int altro = modo == 1 ? 2 : 1;
    // The other box is shown empty before it gets the focus; its GotFocus then hides the one being
    // left. In between both are visible, so going from description to code Modo() still returns 2
    // until that handler runs.
    blocco_ = true;
    (altro == 2 ? Ldesc : Lcod).setVisible(true);
    forms::TextBox& nuova = Casella(altro);
    nuova.setVisible(true);
    nuova.setText(QString());
    blocco_ = false;
    nuova.SetFocus();
}

void GesTab::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesTab::Conferma()
{
    // The selected row is read again from the table, which gives the description together with the
    // code.
    LeggiSelezione();
    ricerche.CodiceRicerca = ricerche.CodiceTrovato;
    ricerche.DescrizioneRicerca = ricerche.DescrizioneTrovata;
}

void GesTab::Form_Unload(int&)
{
    // The table is closed before its connection is released.
    ChiudiTabellaDati(tabella_);
    tabellaAperta_ = false;
    db_.reset();
}

void RicercaTabella()
{
    GesTab finestra;
    // Load must run before the flag is tested, because Form_Load sets it.
    if (!finestra.Load())
        ricerche.RicercaCaricata = false;
    if (ricerche.RicercaCaricata)
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace shared
