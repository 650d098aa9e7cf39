/*
 * Modal lookup in the code table named by ricerche.NomeTabella, searched by code (modo 1) or by
 * description (modo 2), with one search box in use at a time. RicercaTabella loads the window and
 * shows it only if RicercaCaricata is still true after Form_Load. Typing refills the list through
 * PopolaLista; confirming cuts the code out of the row and LeggiTabelle reads the record again by
 * its index. Search text and result both travel in CodiceRicerca and DescrizioneRicerca, so
 * Form_Load must read them before Form_Activate clears them. The flags inLista_, uscita_ and
 * blocco_ keep the focus and change events from interfering with each other.
 */
#include "shared/GesTab.h"

#include "shared/ElenchiRicerca.h"
#include "shared/Posizione.h"
#include "shared/Ricerca.h"
#include "shared/Tasti.h"
#include "shared/programma.h"
#include "shared/DbAccess.h"

namespace shared {

namespace {

const unsigned ColoreFondo = forms::RGB(64, 64, 0);
const unsigned ColoreBanda = forms::RGB(255, 224, 192);
const QString FontElenco = QStringLiteral("Courier New");
constexpr double PuntiElenco = 9.75;

// Retry/Cancel report of a failed opening; true when the user asks to retry. A name that is not
// a code table cannot be mended by retrying: OK only.
bool ChiediRiprova(const QString& titolo, const dao::Error& e, bool ripetibile)
{
    messaggi.TestoMessaggio = titolo;
    const int stile = (ripetibile ? forms::vbRetryCancel : forms::vbOKOnly) | forms::vbExclamation;
    messaggi.RispostaMsgBox =
        forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(), stile, titolo);
    return ripetibile && messaggi.RispostaMsgBox == forms::vbRetry;
}

// Lets a refused table name take the same catch and dialog in ApriTabelle as an error raised by
// the database.
dao::Error TabellaSconosciuta()
{
    return dao::Error(dao::errNoSuchTable,
                      QStringLiteral("Il motore di database non è in grado di trovare la tabella '%1'.")
                          .arg(ricerche.NomeTabella));
}

} // namespace

GesTab::GesTab() : Form(QStringLiteral("GesTab"))
{
    setCaption(QStringLiteral("RICERCA TABELLA:  XXX"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(ColoreFondo);
    Move(0, 0, 9990, 6240);

    Frame1.setBackColor(ColoreBanda);
    for (forms::Label* l : {&Lcod, &Ldesc}) {
        l->setFontBold(true);
        l->setBackColor(ColoreBanda);
    }
    for (forms::TextBox* t : {&CodTab, &DescTab})
        t->setFont(FontElenco, PuntiElenco);
    cmdRt.add(1, {3960, 180, 1275, 375}, QStringLiteral("&X SELEZIONA"));
    cmdRt.add(0, {5220, 180, 1275, 375}, QStringLiteral("&CONFERMA"));
    cmdRt.add(2, {6480, 180, 1275, 375}, QStringLiteral("&USCITA"));
    Lista.setFont(FontElenco, PuntiElenco);
    Lista.setSorted(true);
    TabOrder({&CodTab, &DescTab, &cmdRt[1], &cmdRt[0], &cmdRt[2], &Lista, &Frame1, &Lcod, &Ldesc});

    CodTab.GotFocus = [this] { Casella_GotFocus(1); };
    DescTab.GotFocus = [this] { Casella_GotFocus(2); };
    CodTab.Change = [this] { Casella_Change(1); };
    DescTab.Change = [this] { Casella_Change(2); };
    CodTab.LostFocus = [this] { Casella_LostFocus(1); };
    DescTab.LostFocus = [this] { Casella_LostFocus(2); };
    Lista.GotFocus = [this] { Lista_GotFocus(); };
    // Marks the list already at the press, because Casella_LostFocus must do nothing when the
    // focus goes there.
    Lista.MouseDown = [this](int, int, float, float) { inLista_ = true; };
    Lista.LostFocus = [this] { cmdRt[1].setCaption(QStringLiteral("&X SELEZIONA")); };
    Lista.DblClick = [this] { cmdRt_Click(0); };
    cmdRt.MouseDown = [this](int i, int, int, float, float) { cmdRt_MouseDown(i); };
    cmdRt.Click = [this](int i) { cmdRt_Click(i); };
}

GesTab::~GesTab() = default;

void GesTab::Form_Load()
{
    // Assumed true here and set to false on each failure path below; RicercaTabella reads it to
    // decide whether to show the window.
    ricerche.RicercaCaricata = true;
    setKeyPreview(true);
    PosizionaMaschera(*this);
    const QString caption = Caption();
    // Keeps the 18 characters before XXX and appends the table name. The marker is gone
    // afterwards, so the method counts on a newly built window, as RicercaTabella provides.
    setCaption(caption.left(caption.indexOf(QStringLiteral("XXX"))) + ricerche.NomeTabella);

    // The box texts are set below, before the window is ready to be filled; the lock keeps
    // Casella_Change from running a query for them. Each way out of the method has to release it.
    blocco_ = true;
    uscita_ = false;
    inLista_ = false;
    ricerche.RispostaElencoLungo = forms::vbNo;
    cmdRt[1].setCaption(QStringLiteral("&X SELEZIONA"));

    try {
        db_ = dao::defaultWorkspace().openDatabase(avvio.PercorsoTabdog);
        ApriTabelle();
        if (!tabellaAperta_) {
            ricerche.RicercaCaricata = false;
            blocco_ = false;
            return;
        }
        const QString tabella = tabella_->name();
        // These two lengths size the boxes and also the columns of the rows. CodiceRigaGesTab cuts
        // rows by the same LunghezzaRicerca, so it must not change while the list holds rows. A
        // CODICE of 6 characters gives a box of 6 * 120 + 120 = 840 twips.
        ricerche.LunghezzaRicerca = std::min(db_->fieldSize(tabella, QStringLiteral("CODICE")), MaxLunghezzaRicerca);
        ricerche.LunghezzaDescrizione =
            std::min(db_->fieldSize(tabella, QStringLiteral("Descrizione")), MaxLunghezzaRicerca);
        CodTab.setWidth(ricerche.LunghezzaRicerca * 120 + 120);
        CodTab.setMaxLength(ricerche.LunghezzaRicerca);
        DescTab.setWidth(ricerche.LunghezzaDescrizione * 120 + 120);
        DescTab.setMaxLength(ricerche.LunghezzaDescrizione);

        for (forms::Control* c : std::initializer_list<forms::Control*>{&Lcod, &CodTab, &Ldesc, &DescTab})
            c->setVisible(false);
        // A description given by the caller wins over a code; with neither, the code box is shown
        // empty.
        if (!ricerche.DescrizioneRicerca.isEmpty()) {
            Ldesc.setVisible(true);
            DescTab.setVisible(true);
            DescTab.setText(ricerche.DescrizioneRicerca);
        } else {
            Lcod.setVisible(true);
            CodTab.setVisible(true);
            CodTab.setText(ricerche.CodiceRicerca);
        }
    } catch (const dao::Error&) {
        // Failures in opening the database or reading the field sizes show no message here;
        // RicercaCaricata alone reports them. ApriTabelle has its own dialog.
        ricerche.RicercaCaricata = false;
    }
    blocco_ = false;
}

void GesTab::ApriTabelle()
{
    tabellaAperta_ = false;
    for (;;) {
        // The name is checked before it reaches openTable. An unknown one gets an OK-only message,
        // for which ChiediRiprova returns false, so the loop ends with tabellaAperta_ false.
        const bool nota = TabellaCodiciNota(ricerche.NomeTabella);
        try {
            if (!nota)
                throw TabellaSconosciuta();
            tabella_ = db_->openTable(ricerche.NomeTabella);
            tabellaAperta_ = true;
            return;
        } catch (const dao::Error& e) {
            tabella_.reset();
            if (!ChiediRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA ") + ricerche.NomeTabella, e, nota))
                return;
        }
    }
}

// Opens the query that PopolaLista has just stored in `ricerche` and leaves the snapshot in sql_.
// If the user gives up, sql_ is empty and sqlAperta_ false.
void GesTab::ApriTabSql()
{
    sqlAperta_ = false;
    for (;;) {
        try {
            sql_ = db_->openSnapshot(ricerche.SqlRicerca, ricerche.ParametriRicerca);
            sqlAperta_ = true;
            return;
        } catch (const dao::Error& e) {
            sql_.reset();
            if (!ChiediRiprova(QStringLiteral("ERRORE IN APERTURA SQL - TABELLA ") + ricerche.NomeTabella, e, true))
                return;
        }
    }
}

void GesTab::LeggiTabelle(const QString& Elemento)
{
    // Cleared first, so a code that is not found, or a table that is not open, leaves both empty
    // instead of the previous record.
    ricerche.CodiceTrovato.clear();
    ricerche.DescrizioneTrovata.clear();
    if (!tabella_)
        return;
    tabella_->setIndex(QStringLiteral("primaria"));
    tabella_->seek(QStringLiteral("="), Elemento);
    if (!tabella_->noMatch()) {
        ricerche.CodiceTrovato = (*tabella_)["CODICE"].text();
        ricerche.DescrizioneTrovata = NullStr((*tabella_)["Descrizione"]);
    }
}

void GesTab::PopolaLista(const QString& testo, int modo, int lunghezzaMinima)
{
    if (modo == 1 && testo.size() < lunghezzaMinima)
        return;
    // A description search starts at three characters. With "AB" the method returns before
    // touching the list, which keeps its rows; "ABC" runs the query.
    if (modo == 2 && testo.size() < 3)
        return;
    if (!tabella_)
        return;
    // The table's own name, as opened: never text typed by the user.
    const QString tabella = tabella_->name();
    const int lc = ricerche.LunghezzaRicerca;
    const int ld = ricerche.LunghezzaDescrizione;
    QStringList righe = RigheElenco(
        [&](int limite) { return QueryGesTab(tabella, testo, modo, avvio.TipoImEx, limite); },
        [this](const QueryElenco& q) {
            ricerche.SqlRicerca = q.sql;
            ricerche.ParametriRicerca = q.parametri;
            ApriTabSql();
            // The snapshot passes to RigheElenco and sql_ is left empty, ready for a second run
            // without the limit.
            return std::move(sql_);
        },
        [&](dao::Recordset& rs) {
            return RigaGesTab(rs.field(0).text(), TestoONullo(rs.field(1)), lc, ld, modo);
        },
        false, ricerche.RispostaElencoLungo);
    sqlAperta_ = false;
    RiempiLista(Lista, std::move(righe));
}

void GesTab::LeggiSelezione()
{
    const int i = Lista.ListIndex();
    if (i < 0)
        return;
    const QString riga = Lista.List(i);
    if (riga.trimmed().isEmpty())
        return;
    // Only the code is taken from the row, at its start in code mode and at its end in description
    // mode. The description is read again from the table because the column in the list is limited
    // to LunghezzaDescrizione.
    LeggiTabelle(CodiceRigaGesTab(riga, ricerche.LunghezzaRicerca, Modo()));
}

void GesTab::MostraSeleziona()
{
    cmdRt[1].setVisible(Lista.ListCount() > 1);
}

void GesTab::Form_Activate()
{
    if (!ricerche.RicercaDaMenu
        && (!ricerche.CodiceRicerca.trimmed().isEmpty() || !ricerche.DescrizioneRicerca.trimmed().isEmpty()))
        Lista.SetFocus();
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
}

void GesTab::Casella_GotFocus(int modo)
{
    inLista_ = false;
    const int altro = modo == 1 ? 2 : 1;
    // Hiding the other box and its label completes the switch begun in Casella_LostFocus, which
    // shows the new box before the old one is hidden.
    Casella(altro).setVisible(false);
    (altro == 2 ? Ldesc : Lcod).setVisible(false);
    forms::TextBox& box = Casella(modo);
    SelezionaTesto(box);
    PopolaLista(box.Text(), modo, 0);
    MostraSeleziona();
}

void GesTab::Casella_Change(int modo)
{
    if (blocco_)
        return;
    PopolaLista(Casella(modo).Text(), modo, 0);
    MostraSeleziona();
}

void GesTab::Casella_LostFocus(int modo)
{
    // On the way to the list or to &USCITA the box must neither look up a record nor switch to the
    // other search.
    if (uscita_ || inLista_)
        return;
    forms::TextBox& box = Casella(modo);
    if (!box.Text().trimmed().isEmpty()) {
        // Leaving a box that holds text looks up the first row of the list. The record goes to
        // CodiceTrovato and DescrizioneTrovata only; CodiceRicerca waits for &CONFERMA.
        if (Lista.ListCount() > 0)
            LeggiTabelle(CodiceRigaGesTab(Lista.List(0), ricerche.LunghezzaRicerca, modo));
        else
            LeggiTabelle(QString());
        return;
    }
    // An empty box switches between the code search and the description search.
    const int altro = modo == 1 ? 2 : 1;
    // The lock covers the emptying of the new box, so that it starts no query. The box must be
    // visible before SetFocus, whose GotFocus handler then hides the old one and fills the list.
    blocco_ = true;
    (altro == 2 ? Ldesc : Lcod).setVisible(true);
    forms::TextBox& nuova = Casella(altro);
    nuova.setVisible(true);
    nuova.setText(QString());
    blocco_ = false;
    nuova.SetFocus();
}

void GesTab::Lista_GotFocus()
{
    if (Lista.ListCount() > 0) {
        inLista_ = true;
        cmdRt[1].setCaption(QStringLiteral("&X RICERCA"));
    } else {
        Casella(Modo()).SetFocus();
    }
}

void GesTab::Form_KeyDown(int& KeyCode, int Shift)
{
    // TastiFunzione sees each key first and its return value replaces the key code, so Enter is
    // handled below only if it comes back as Enter.
    KeyCode = TastiFunzione(KeyCode, Shift, *this);
    if (KeyCode != forms::vbKeyReturn)
        return;
    KeyCode = 0;
    if (inLista_)
        cmdRt_Click(0);
    else
        InvioTab(forms::vbKeyReturn);
}

void GesTab::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        KeyAscii = 0;
}

void GesTab::cmdRt_MouseDown(int Index)
{
    // Set at the press, ahead of the click, for Casella_LostFocus to read; a press on another
    // button clears it.
    uscita_ = Index == 2;
}

void GesTab::cmdRt_Click(int Index)
{
    uscita_ = false;
    if (Index == 1)
        return; // the press only takes the focus off the search box or the list
    // Covers &USCITA chosen from the keyboard, where no mouse press has set the mark.
    if (Index == 2)
        uscita_ = true;
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
    if (Index == 0 && Lista.ListCount() > 0) {
        // Lista_GotFocus selects nothing here, so Enter on a list just entered confirms the first
        // row.
        if (Lista.ListIndex() < 0)
            Lista.setListIndex(0);
        LeggiSelezione();
        ricerche.CodiceRicerca = ricerche.CodiceTrovato;
        ricerche.DescrizioneRicerca = ricerche.DescrizioneTrovata;
    }
    Unload();
}

void GesTab::Form_Unload(int&)
{
    // Recordsets are closed before db_, the connection they were opened from, is released. This
    // window opened that connection itself in Form_Load, so letting it go touches no shared one.
    if (sql_)
        sql_->close();
    sql_.reset();
    if (tabella_)
        tabella_->close();
    tabella_.reset();
    tabellaAperta_ = false;
    db_.reset();
}

// CodiceRicerca and DescrizioneRicerca are not cleared here because they carry the text to search
// for. After a failed load they still hold it, so a caller must check RicercaCaricata before
// taking them as a result.
void RicercaTabella()
{
    GesTab finestra;
    if (!finestra.Load())
        ricerche.RicercaCaricata = false;
    if (ricerche.RicercaCaricata)
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace shared
