/*
 * Searches the tariff by code or by description, lists the rows in a grid and hands the chosen
 * code back in shared::ricerche.TaricCorrente. CercaTaric puts the request in shared::ricerche,
 * Form_Load prepares the window and its connection, and Form_Activate runs the first search; later
 * ones start when a search box loses the focus, or from F4 and the checkbox. CodiceScelto rebuilds
 * the code from the grid cell for Conferma and Gestisci. CaricamentoInCorso, ListaAttiva and the
 * skip mark in tasti_ keep the code's own focus and text changes from starting searches, while
 * gestito_ and chiusa_ decide what closing hands back.
 */
#include "tariff/GesTaric.h"

#include "platform/dao_values/dao_values.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "tariff/AggTaric.h"
#include "tariff/dati/TabelleTaric.h"
#include "platform/os/traccia.h"

namespace tariff {

namespace {

constexpr int LarghezzaMinimaTaric = 9090;
constexpr int AltezzaMinimaTaric = 6000;
constexpr unsigned SfondoGesTaric = forms::RGB(64, 64, 0);
constexpr unsigned SfondoBandaTaric = forms::RGB(224, 255, 224);
constexpr unsigned SfondoTutteTaric = forms::RGB(255, 224, 224);

const QString TitoloCodiceTaric = QStringLiteral("  CODICE");
const QString TitoloDescrizioneTaric = QString(24, QLatin1Char(' ')) + QStringLiteral("DESCRIZIONE");
const QString TitoloUnitaTaric = QStringLiteral("UNITA' SUPPL.");
const QString CaptionSelezionaTaric = QStringLiteral("&X SELEZIONA");

// The cell of a 10-character code in import form: 8 characters, one blank, the subdivision.
QString CodiceImportTaric(const QString& codice) { return codice.left(8) + QLatin1Char(' ') + codice.mid(8, 2); }

// A row of the code search, made in one piece (the description is long: every line of every
// prefix): the cells before the description, the description's parts, the cells after it.
QString RigaCodice(std::initializer_list<QString> prima, const QStringList& descrizione,
                   std::initializer_list<QString> dopo)
{
    const QString& tab = shared::avvio.Tabulazione;
    // One tab for each cell outside the description, whose parts are joined without any. An import
    // row has 1 + 3 = 4 tabs, hence five grid columns; an export row has 1 + 1 = 2, hence three.
    qsizetype lunghezza = qsizetype(prima.size() + dopo.size()) * tab.size();
    for (const auto& celle : {prima, dopo})
        for (const QString& c : celle)
            lunghezza += c.size();
    for (const QString& p : descrizione)
        lunghezza += p.size();
    QString riga;
    riga.reserve(lunghezza);
    for (const QString& c : prima) {
        riga += c;
        riga += tab;
    }
    for (const QString& p : descrizione)
        riga += p;
    for (const QString& c : dopo) {
        riga += tab;
        riga += c;
    }
    return riga;
}

} // namespace

GesTaric::GesTaric(CollegamentiTariffa& collegamenti)
    : Form(QStringLiteral("GesTaric")), collegamenti_(collegamenti),
      tasti_(shared::TastiFinestra(*this).proprie(
          {{forms::vbKeyF5, shared::QualsiasiShift,
            [this](int) {
                // The checkbox itself stays hidden, so F5 is the way to switch it.
                chkAll.setValue(chkAll.Value() == forms::vbChecked ? forms::vbUnchecked : forms::vbChecked);
                return shared::EsitoTasto::Preso;
            }},
           {forms::vbKeyReturn, shared::QualsiasiShift,
            [this](int) {
                // Enter confirms only from the grid. Elsewhere it acts as Tab, and the box being
                // left then runs its search in its LostFocus handler.
                if (GridRic.hasFocus())
                    Conferma();
                else
                    shared::InvioTab(forms::vbKeyReturn);
                return shared::EsitoTasto::Preso;
            }},
           {forms::vbKeyF4, shared::QualsiasiShift, [this](int) {
                if (!GridRic.hasFocus())
                    RipetiRicerca();
                return shared::EsitoTasto::Preso;
            }}}))
{
    setCaption(QStringLiteral("RICERCA TARIFFA DOGANALE"));
    setBorderStyle(forms::vbSizable);
    setMinButton(false);
    setBackColor(SfondoGesTaric);
    Move(0, 0, 8970, 6915);
    Frame1.setBackColor(SfondoBandaTaric);
    Frame1.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    for (forms::Label* l : {&Lcod, &Ldesc}) {
        l->setFontBold(true);
        l->setBackStyle(0);
    }
    for (forms::TextBox* t : {&CodTab, &DescTab})
        t->setFont(QStringLiteral("Courier New"), 9.75);
    DescTab.setMaxLength(43);
    chkAll.setVisible(false);
    chkAll.setBackColor(SfondoBandaTaric);
    cmd_r.add(grConferma, {120, 600, 1400, 375}, QStringLiteral("&CONFERMA"));
    cmd_r.add(grUscita, {1560, 600, 1400, 375}, QStringLiteral("&USCITA"));
    cmd_r.add(grGestisci, {3000, 600, 1400, 375}, QStringLiteral("&GESTISCI"));
    cmd_r.add(grSeleziona, {4440, 600, 1700, 375}, CaptionSelezionaTaric);
    TabOrder(
        {&CodTab, &DescTab, &cmd_r[grConferma], &cmd_r[grUscita], &cmd_r[grGestisci], &cmd_r[grSeleziona], &GridRic});

    CodTab.GotFocus = [this] {
        // Entering the box arms its check again: with either the list flag or the skip mark still
        // set, CodTab_LostFocus would return at once.
        ListaAttiva = false;
        tasti_.segnaSalto(false);
        shared::SelezionaTesto(CodTab);
        CaricamentoInCorso = false;
    };
    CodTab.Change = [this] { CodTab_Change(); };
    CodTab.LostFocus = [this] { CodTab_LostFocus(); };
    DescTab.GotFocus = [this] { DescTab_GotFocus(); };
    DescTab.LostFocus = [this] { DescTab_LostFocus(); };
    chkAll.Click = [this] { Tutte_Click(); };
    // Any command pressed with the mouse: the box being left skips its check.
    cmd_r.forEach([this](forms::CommandButton& b) { tasti_.uscita(b); });
    cmd_r.Click = [this](int i) {
        // Marked for keyboard use too. If a command opens a window, the activation that follows
        // finds the mark and does not repeat the search.
        tasti_.segnaSalto(true);
        switch (i) {
        case grConferma: Conferma(); break;
        case grUscita: Uscita(); break;
        case grGestisci: Gestisci(); break;
        default: Seleziona(); break;
        }
    };
    GridRic.GotFocus = [this] { Griglia_GotFocus(); };
    GridRic.LostFocus = [this] { cmd_r[grSeleziona].setCaption(CaptionSelezionaTaric); };
    GridRic.MouseDown = [this](int, int, float, float) {
        Griglia_GotFocus();
        RigaScelta = GridRic.Row();
    };
    // Row changes made by the code itself, as in CodiceScelto, come while CaricamentoInCorso is
    // set and must not alter the user's choice.
    GridRic.RowColChange = [this] {
        if (!CaricamentoInCorso)
            RigaScelta = GridRic.Row();
    };
    GridRic.DblClick = [this] {
        // With no rows found the grid still shows one blank row, which must not be confirmed.
        if (NumeroRighe != 0)
            Conferma();
    };
}

GesTaric::~GesTaric() = default;

bool GesTaric::Esportazione() const { return shared::avvio.TipoImEx == QLatin1String("E"); }

// Length of a whole code in the box. CodTab_LostFocus takes a code of this length that finds no
// rows as a new one to insert.
int GesTaric::MassimoCodice() const { return Esportazione() ? 8 : 10; }

// ---- Loading and activation -----------------------------------------------------------------

void GesTaric::Form_Load()
{
    int larghezza = LarghezzaMinimaTaric;
    int altezza = AltezzaMinimaTaric;
    shared::LeggiLayout(*this, larghezza, altezza);
    setKeyPreview(true);
    CaricamentoInCorso = true;
    ListaAttiva = false;
    tasti_.segnaSalto(false);
    gestito_ = false;
    chiusa_ = false;
    tariffa.TaricVariata = false;
    // 7 is vbNo, the value for which LeggiConDomanda asks its question; a Yes given in an earlier
    // showing is forgotten here.
    shared::ricerche.RispostaElencoLungo = 7;
    RigaScelta = 0;
    chkAll.setVisible(false);
    CodiceIniziale = shared::TestoFisso(shared::ricerche.CodiceRicerca, 10);
    if (Esportazione()) {
        // Brought to the form CodiceScelto returns for export, for example 01012100 becomes
        // 0101210000. Without it the comparisons in Conferma and Uscita would report a change for
        // the same code.
        CodiceIniziale = CodiceIniziale.left(8) + QStringLiteral("00");
        CodTab.setMaxLength(8);
        CodTab.setWidth(1100);
    } else {
        CodTab.setMaxLength(10);
        CodTab.setWidth(1360);
    }
    cmd_r[grSeleziona].setCaption(CaptionSelezionaTaric);
    ModoRicerca = 0;
    // Run while CaricamentoInCorso is still set, and after ModoRicerca and the customs direction
    // are known, since both decide the columns.
    ImpostaGriglia();
    GridRic.setRows(2);
    CaricamentoInCorso = false;
    // The search in Form_Activate reads through this connection; Form_Unload releases it.
    db_ = ApriArchivioTaric();
}

void GesTaric::Form_Activate()
{
    // The mark is good for one activation: it is cleared here and the list is left as it stands.
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    auto& r = shared::ricerche;
    // Keeps CodTab_Change from reacting to the code written into the box below.
    CaricamentoInCorso = true;
    // A description handed in takes precedence; the code is searched only when there is none.
    if (r.DescrizioneRicerca.isEmpty()) {
        MostraCasella(true);
        CodTab.setText(r.CodiceRicerca);
        CercaCodice();
    } else {
        MostraCasella(false);
        DescTab.setText(r.DescrizioneRicerca);
        CercaDescrizione();
    }
    CaricamentoInCorso = false;
    if (!r.CodiceRicerca.isEmpty() || !r.DescrizioneRicerca.isEmpty())
        GridRic.SetFocus();
    // The request is used up after the focus has been decided from it, so it does not reach a
    // later showing.
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
}

// Exactly one of the two boxes is shown, and RipetiRicerca relies on this to tell which search is
// the current one.
void GesTaric::MostraCasella(bool codice)
{
    Lcod.setVisible(codice);
    CodTab.setVisible(codice);
    Ldesc.setVisible(!codice);
    DescTab.setVisible(!codice);
}

// ---- The list ----------------------------------------------------------------------------------

void GesTaric::ImpostaGriglia()
{
    const int larghezza = GridRic.Width();
    struct Colonna {
        QString titolo;
        int larghezza;
    };
    std::vector<Colonna> colonne;
    // The description takes what the fixed columns leave. For import these add up to 1100 + 720 +
    // 2600 + 1400 = 5820, and 340 more stays free: a grid 9000 wide gives the description 9000 -
    // 6160 = 2840.
    if (ModoRicerca == 1)
        colonne = {{TitoloCodiceTaric, 1100}, {TitoloDescrizioneTaric, larghezza - 1480}};
    else if (Esportazione())
        colonne = {{TitoloCodiceTaric, 900}, {TitoloDescrizioneTaric, larghezza - 2640}, {TitoloUnitaTaric, 1400}};
    else
        colonne = {{TitoloCodiceTaric, 1100},
                   {TitoloDescrizioneTaric, larghezza - 6160},
                   {QStringLiteral("IVA"), 720},
                   {QStringLiteral("DAZIO"), 2600},
                   {TitoloUnitaTaric, 1400}};
    GridRic.setCols(int(colonne.size()));
    GridRic.setFixedCols(0);
    GridRic.setFixedRows(1);
    GridRic.setRow(0);
    // 0 means no row chosen, and CodiceScelto then takes row 1. During a load the choice is left
    // alone.
    if (!CaricamentoInCorso)
        RigaScelta = 0;
    for (int c = 0; c < int(colonne.size()); ++c) {
        // On a narrow grid the description width can fall below zero: 6000 - 6160 = -160 becomes
        // 0.
        GridRic.setColWidth(c, std::max(0, colonne[size_t(c)].larghezza));
        GridRic.setTextMatrix(0, c, colonne[size_t(c)].titolo);
        GridRic.setColAlignment(c, forms::flexAlignLeftCenter);
    }
}

// The list emptied down to one blank row under the headings, filled with `righe`; the blank row
// goes when rows came.
void GesTaric::Riempi(const QStringList& righe)
{
    GridRic.setRows(2);
    for (int c = 0; c < GridRic.Cols(); ++c)
        GridRic.setTextMatrix(1, c, QString());
    // The new rows go in before the blank one is removed, so the grid keeps a row under its
    // headings throughout. With no rows the blank one stays.
    if (!righe.isEmpty()) {
        GridRic.AddItems(righe);
        GridRic.RemoveItem(1);
    }
}

void GesTaric::DopoRicerca()
{
    // Shows the grid again after the search hid it. Confirming and managing need at least one row,
    // selecting at least two.
    GridRic.setVisible(true);
    cmd_r[grConferma].setVisible(NumeroRighe != 0);
    cmd_r[grGestisci].setVisible(NumeroRighe != 0);
    cmd_r[grSeleziona].setVisible(NumeroRighe >= 2);
}

bool GesTaric::DomandaElencoLungo()
{
    auto& r = shared::ricerche;
    // The answer is kept in the shared state, not in the window, and LeggiConDomanda looks at it
    // before its next read. No is the default button.
    r.RispostaElencoLungo =
        forms::MsgBox(QStringLiteral("OLTRE 500 VOCI: ESTRAGGO TUTTO?"),
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, QStringLiteral("ELENCO LUNGO"));
    return r.RispostaElencoLungo == forms::vbYes;
}

// The read is passed in as a function because it may run twice, first with a limit and then with
// -1 for no limit. After a Yes the shared answer is no longer 7, so later searches read everything
// at once without asking. NumeroRighe is set here for DopoRicerca and the double click.
template <class Riga>
std::vector<Riga> GesTaric::LeggiConDomanda(const std::function<std::vector<Riga>(int limite)>& leggi)
{
    // While the long-list question is to be asked, one row past the limit is read; at that row the
    // question: No keeps the rows before it, Yes reads them all.
    const bool chiedi = shared::ricerche.RispostaElencoLungo == 7;
    std::vector<Riga> righe = leggi(chiedi ? RigheSenzaDomanda + 1 : -1);
    if (chiedi && int(righe.size()) > RigheSenzaDomanda) {
        NumeroRighe = RigheSenzaDomanda + 1;
        if (!DomandaElencoLungo()) {
            righe.resize(RigheSenzaDomanda);
            return righe;
        }
        righe = leggi(-1);
    }
    NumeroRighe = int(righe.size());
    return righe;
}

void GesTaric::CercaCodice()
{
    // Reset before the length check, so a code too short to search also counts as having found
    // nothing. The grid keeps its old rows in that case.
    NumeroRighe = 0;
    const QString codice = shared::TrimSpazi(CodTab.Text());
    if (codice.size() < 2)
        return;
    GridRic.setVisible(false);
    ModoRicerca = 0;
    ImpostaGriglia();
    QStringList righe;
    try {
        const bool tutti = chkAll.Value() == forms::vbChecked;
        const auto codici = LeggiConDomanda<CodiceTrovatoTaric>(
            [&](int limite) { return CercaCodiciTaric(db_, codice, MassimoCodice(), Esportazione(), tutti, limite); });
        QStringList elenco;
        for (const CodiceTrovatoTaric& c : codici)
            elenco << c.codice;
        // The descriptions are read in one call for the whole list and matched by position:
        // descrizioni[i] belongs to codici[i], so the order of elenco must not change.
        const std::vector<QStringList> descrizioni = PartiDescrizioniTaric(db_, elenco);
        righe.reserve(qsizetype(codici.size()));
        for (size_t i = 0; i < codici.size(); ++i) {
            const CodiceTrovatoTaric& c = codici[i];
            if (Esportazione())
                righe << RigaCodice({c.codice.left(8)}, descrizioni[i], {c.unita});
            else
                righe << RigaCodice({CodiceImportTaric(c.codice)}, descrizioni[i], {c.ivax, c.daziox, c.unita});
        }
    } catch (const dao::Error& scartato) {
        // a search that cannot be read lists nothing, without a message
        SARVEL_ERRORE_ATTESO(scartato);
    }
    // Reached after a failed read as well: the grid is then emptied and made visible again, not
    // left hidden with old rows.
    Riempi(righe);
    DopoRicerca();
}

void GesTaric::CercaDescrizione()
{
    const QString testo = DescTab.Text();
    // Trailing blanks do not count towards the four characters, leading ones do. A shorter text
    // leaves the list and its count untouched.
    if (shared::RTrimSpazi(testo).size() < 4)
        return;
    GridRic.setVisible(false);
    ModoRicerca = 1;
    ImpostaGriglia();
    NumeroRighe = 0;
    QStringList righe;
    try {
        const auto trovate = LeggiConDomanda<RigaDescrizioneTaric>(
            [&](int limite) { return CercaDescrizioniTaric(db_, ParolaDescrizione(testo), limite); });
        const QString& tab = shared::avvio.Tabulazione;
        for (const RigaDescrizioneTaric& d : trovate) {
            QString codice = shared::TestoFisso(d.codice, 10);
            if (Esportazione())
                codice = shared::TestoFisso(codice.left(8), 10);
            // Only a code longer than 8 characters is split: 0101210010 is shown as 01012100 10,
            // while an export code, cut to 8 above, stays whole.
            const QString cella = shared::TrimSpazi(codice).size() <= 8 ? codice : CodiceImportTaric(codice);
            righe << cella + tab + d.descrizione + tab;
        }
    } catch (const dao::Error& scartato) {
        // as the code search
        SARVEL_ERRORE_ATTESO(scartato);
    }
    Riempi(righe);
    DopoRicerca();
}

void GesTaric::RipetiRicerca()
{
    if (DescTab.Visible())
        CercaDescrizione();
    else
        CercaCodice();
}

void GesTaric::Tutte_Click()
{
    // The background colour is the visible sign of the hidden checkbox. The check itself changes
    // the results of the code search only.
    const unsigned colore = chkAll.Value() == forms::vbChecked ? SfondoTutteTaric : SfondoBandaTaric;
    Frame1.setBackColor(colore);
    chkAll.setBackColor(colore);
    RipetiRicerca();
}

// ---- The search boxes --------------------------------------------------------------------------

void GesTaric::CodTab_Change()
{
    if (CaricamentoInCorso)
        return;
    const QString testo = CodTab.Text();
    if (testo.isEmpty() || shared::TestoNumerico(testo))
        return;
    // A letter typed carries on in the description box.
    CaricamentoInCorso = true;
    // Makes CodTab_LostFocus return when the focus moves below, so the emptied code box does not
    // send it back or search. DescTab_GotFocus lowers both flags again.
    ListaAttiva = true;
    MostraCasella(false);
    DescTab.setText(testo);
    CodTab.setText(QString());
    DescTab.SetFocus();
}

void GesTaric::CodTab_LostFocus()
{
    if (tasti_.saltaControllo() || ListaAttiva)
        return;
    try {
        const QString codice = shared::TrimSpazi(CodTab.Text());
        // An empty code box passes the focus to the description box, and DescTab_LostFocus does
        // the reverse, so Enter on empty boxes alternates between them.
        if (codice.isEmpty()) {
            MostraCasella(false);
            DescTab.SetFocus();
            return;
        }
        CercaCodice();
        if (codice.size() == MassimoCodice() && NumeroRighe == 0) {
            // A whole code that is not there: the record window inserts it.
            shared::ricerche.TaricCorrente.Codice = shared::TestoFisso(codice, 10);
            // Tells Uscita and the title bar that the code now in TaricCorrente is to be kept.
            gestito_ = true;
            MostraAggTaric(collegamenti_);
        }
    } catch (const dao::Error& scartato) {
        // errors of this step are passed over
        SARVEL_ERRORE_ATTESO(scartato);
    }
}

void GesTaric::DescTab_GotFocus()
{
    ListaAttiva = false;
    CaricamentoInCorso = false;
    tasti_.segnaSalto(false);
    shared::SelezionaTesto(DescTab);
    // The caret at the end of the text, as a Right arrow leaves it.
    if (!shared::TrimSpazi(DescTab.Text()).isEmpty())
        DescTab.setSelStart(DescTab.Text().size());
}

void GesTaric::DescTab_LostFocus()
{
    if (tasti_.saltaControllo())
        return;
    if (!shared::TrimSpazi(DescTab.Text()).isEmpty()) {
        CercaDescrizione();
        return;
    }
    MostraCasella(true);
    CodTab.SetFocus();
}

// ---- Commands ----------------------------------------------------------------------------------

QString GesTaric::CodiceScelto()
{
    if (RigaScelta == 0)
        RigaScelta = 1;
    // Moving to the cell to read it fires RowColChange, which would otherwise overwrite
    // RigaScelta.
    CaricamentoInCorso = true;
    QString testo;
    if (RigaScelta < GridRic.Rows()) {
        GridRic.setRow(RigaScelta);
        GridRic.setCol(0);
        testo = GridRic.Text();
    }
    CaricamentoInCorso = false;
    // The blank row, or a row beyond the end of the grid, gives an empty result, which LeggiScelto
    // treats as nothing chosen.
    if (shared::TrimSpazi(testo).size() < 8)
        return {};
    // Undoes the display form: the import cell 01012100 10 gives 0101210010, the blank in the
    // middle dropped, and the export cell 01012100 gives 0101210000.
    return testo.left(8) + (Esportazione() ? QStringLiteral("00") : testo.right(2));
}

bool GesTaric::LeggiScelto()
{
    const QString codice = CodiceScelto();
    if (codice.isEmpty())
        return false;
    // A tariff that cannot be read (said) hands nothing back: the window stays.
    const QString prima = shared::ricerche.TaricCorrente.Codice;
    // Set before the read and put back if it fails, so the code held earlier survives a failed
    // choice.
    shared::ricerche.TaricCorrente.Codice = codice;
    if (!shared::LeggiTaric(codice)) {
        shared::ricerche.TaricCorrente.Codice = prima;
        return false;
    }
    return true;
}

void GesTaric::Conferma()
{
    if (!LeggiScelto())
        return;
    // True only when the code differs from the one handed in; confirming the same code counts as
    // no change.
    tariffa.TaricVariata = shared::ricerche.TaricCorrente.Codice != CodiceIniziale;
    // Must come before Unload, because Form_QueryUnload reads it.
    chiusa_ = true;
    Unload();
}

void GesTaric::Gestisci()
{
    if (!LeggiScelto())
        return;
    // Set before the record window opens. This window stays open afterwards, and leaving it with
    // Uscita then hands the managed code back.
    gestito_ = true;
    MostraAggTaric(collegamenti_);
}

void GesTaric::Uscita()
{
    if (gestito_) {
        tariffa.TaricVariata = shared::ricerche.TaricCorrente.Codice != CodiceIniziale;
    } else {
        // Nothing chosen in this showing: no code left from an earlier reading goes back.
        shared::ricerche.TaricCorrente.Codice = QString(10, QLatin1Char(' '));
        tariffa.TaricVariata = false;
    }
    chiusa_ = true;
    Unload();
}

// Works both ways: from the grid back to whichever search box is visible, from elsewhere onto the
// first row of the grid.
void GesTaric::Seleziona()
{
    if (ListaAttiva && GridRic.hasFocus()) {
        cmd_r[grSeleziona].setCaption(CaptionSelezionaTaric);
        (DescTab.Visible() ? DescTab : CodTab).SetFocus();
        return;
    }
    GridRic.setRow(1);
    RigaScelta = 1;
    GridRic.SetFocus();
}

void GesTaric::Griglia_GotFocus()
{
    ListaAttiva = true;
    // The same button now leads back to the search box, and its caption says so until the grid
    // loses the focus.
    cmd_r[grSeleziona].setCaption(QStringLiteral("&X RICERCA"));
    if (RigaScelta == 0 && GridRic.Rows() > 1)
        GridRic.setRow(1);
}

// ---- Keys, size, closing -----------------------------------------------------------------------

void GesTaric::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesTaric::Form_KeyPress(int& KeyAscii)
{
    // Form_KeyDown has already acted on Enter, so the character is swallowed here.
    if (KeyAscii == forms::vbKeyReturn)
        KeyAscii = 0;
}

void GesTaric::Form_Resize()
{
    if (!shared::RidimensionaFinestra(*this, LarghezzaMinimaTaric, AltezzaMinimaTaric))
        return;
    Frame1.setWidth(std::max(0, ScaleWidth() - 20));
    GridRic.setWidth(std::max(0, ScaleWidth() - 20));
    GridRic.setHeight(std::max(0, ScaleHeight() - GridRic.Top() - 20));
    // The column widths derive from the grid's width, so this must follow setWidth. Outside a load
    // it also resets the chosen row.
    ImpostaGriglia();
}

// Conferma and Uscita raise chiusa_ first, so the code they hand back is not blanked here. After a
// managed record the title bar leaves code and TaricVariata as they are.
void GesTaric::Form_QueryUnload(int& /*Cancel*/, int UnloadMode)
{
    // The title bar without anything managed in this showing hands back nothing chosen.
    if (UnloadMode == forms::vbFormControlMenu && !chiusa_ && !gestito_) {
        shared::ricerche.TaricCorrente.Codice = QString(10, QLatin1Char(' '));
        tariffa.TaricVariata = false;
    }
}

void GesTaric::Form_Unload(int& /*Cancel*/)
{
    // Stores the layout that Form_Load reads back at the next opening.
    shared::SalvaLayout(*this);
    db_.reset();
}

bool CercaTaric(const QString& codice)
{
    auto& r = shared::ricerche;
    r.CodiceRicerca = codice;
    // A description left here would win over the code in Form_Activate.
    r.DescrizioneRicerca.clear();
    GesTaric finestra;
    finestra.Show(forms::vbModal);
    // Relies on the ten blanks that Uscita and the title bar leave when nothing was chosen:
    // trimmed they are empty, and the result is false.
    return !shared::TrimSpazi(shared::ricerche.TaricCorrente.Codice).isEmpty();
}

} // namespace tariff
