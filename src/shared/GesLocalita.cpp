/*
 * Modal lookup that lists the localities matching a typed text and hands the chosen name back
 * through the shared `ricerche` record. RicercaLocalita clears the old result, loads the window,
 * puts the text in CodTab and shows it; a change of CodTab, or its getting the focus, runs the
 * query through RigheElenco and refills the list. Form_Load has to open LOCALITA first, otherwise
 * Form_Activate closes the window. Enter in the list, a double click and &CONFERMA all end in
 * cmdRt_Click(0), which takes the name from the row and unloads.
 */
#include "shared/GesLocalita.h"

#include "shared/DbAccess.h"
#include "shared/ElenchiRicerca.h"
#include "shared/Posizione.h"
#include "shared/Ricerca.h"
#include "shared/Tasti.h"
#include "shared/programma.h"

namespace shared {

namespace {

const unsigned ColoreFondo = forms::RGB(64, 64, 0);
const unsigned ColoreBanda = forms::RGB(255, 224, 192);
const QString FontElenco = QStringLiteral("Courier New");
constexpr double PuntiElenco = 9.75;

QString Testo(dao::Recordset& rs, int i)
{
    return rs.field(i).text();
}

} // namespace

GesLocalita::GesLocalita() : Form(QStringLiteral("GesLocalita"))
{
    setCaption(QStringLiteral("(HALVIT)            RICERCA LOCALITA'"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(ColoreFondo);
    Move(0, 0, 9975, 6240);

    Frame1.setBackColor(ColoreBanda);
    Lcod.setFontBold(true);
    Lcod.setBackColor(ColoreBanda);
    CodTab.setFont(FontElenco, PuntiElenco);
    // Code goes by the index (0 confirms, 1 moves between box and list, 2 leaves), while on screen
    // they stand 1, 0, 2, placed 1305 twips apart: 1275 of width and a gap of 30.
    cmdRt.add(1, {2745, 585, 1275, 375}, QStringLiteral("&X SELEZIONA"));
    cmdRt.add(0, {4050, 585, 1275, 375}, QStringLiteral("&CONFERMA"));
    cmdRt.add(2, {5355, 585, 1275, 375}, QStringLiteral("&USCITA"));
    Lista.setFont(FontElenco, PuntiElenco);
    Lista.setSorted(true);
    TabOrder({&CodTab, &cmdRt[1], &cmdRt[0], &cmdRt[2], &Lista, &Frame1, &Lcod});

    CodTab.GotFocus = [this] { CodTab_GotFocus(); };
    CodTab.Change = [this] { CodTab_Change(); };
    Lista.GotFocus = [this] { Lista_GotFocus(); };
    Lista.MouseDown = [this](int, int, float, float) { inLista_ = true; };
    Lista.LostFocus = [this] { cmdRt[1].setCaption(QStringLiteral("&X SELEZIONA")); };
    Lista.DblClick = [this] { cmdRt_Click(0); };
    cmdRt.MouseDown = [this](int i, int, int, float, float) { uscita_ = i == 2; };
    cmdRt.Click = [this](int i) { cmdRt_Click(i); };
}

GesLocalita::~GesLocalita() = default;

void GesLocalita::Form_Load()
{
    setKeyPreview(true);
    ApriLocalita();
    // A failed opening does not stop the load; the set-up is skipped and Form_Activate unloads the
    // window when it finds tabellaAperta_ still false.
    if (!tabellaAperta_)
        return;
    editor.FlagAggiornamento = true;
    PosizionaMaschera(*this);

    blocco_ = true;
    uscita_ = false;
    inLista_ = false;
    // vbNo is 7, the value with which RigheElenco looks for row 1001 and asks its question.
    // Without this reset a Yes given in an earlier window would carry over.
    ricerche.RispostaElencoLungo = forms::vbNo;
    cmdRt[1].setCaption(QStringLiteral("&X SELEZIONA"));
    const int dimensione = avvio.DbTabdog->fieldSize(QStringLiteral("LOCALITA"), QStringLiteral("LocLocalita"));
    ricerche.LunghezzaRicerca = std::min(dimensione, MaxLunghezzaRicerca);
    // 120 twips per character plus 120: a field of 50 characters gives 6120, one of 100 is cut to
    // 70 and gives 8520.
    CodTab.setWidth(ricerche.LunghezzaRicerca * 120 + 120);
    CodTab.setMaxLength(ricerche.LunghezzaRicerca);
    blocco_ = false;
}

void GesLocalita::ApriLocalita()
{
    tabellaAperta_ = false;
    for (;;) {
        try {
            // Thrown inside the try so that a missing database is reported by the same dialog as a
            // table that fails to open.
            if (!avvio.DbTabdog)
                throw dao::Error(dao::errObjectClosed, QStringLiteral("Database delle tabelle doganali non aperto."));
            localita_ = avvio.DbTabdog->openTable(QStringLiteral("LOCALITA"));
            localita_->setIndex(QStringLiteral("primaria"));
            tabellaAperta_ = true;
            return;
        } catch (const dao::Error& e) {
            localita_.reset();
            messaggi.TestoMessaggio = QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'");
            messaggi.RispostaMsgBox =
                forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(),
                              forms::vbRetryCancel | forms::vbExclamation, messaggi.TestoMessaggio);
            // Retry loops only while the database is there; without it a new attempt would fail
            // the same way, so the method returns whatever the answer.
            if (messaggi.RispostaMsgBox != forms::vbRetry || !avvio.DbTabdog)
                return;
        }
    }
}

void GesLocalita::PopolaLocalita()
{
    const QString testo = CodTab.Text();
    if (!avvio.DbTabdog) {
        Lista.Clear();
        return;
    }
    // The second function may run twice: first with the row limit, then without it if the user
    // wants the whole list. SqlRicerca and ParametriRicerca therefore keep the last query run.
    // `true` makes Yes the default button of the question.
    QStringList righe = RigheElenco(
        [&](int limite) { return QueryGesLocalita(testo, limite); },
        [](const QueryElenco& q) {
            ricerche.SqlRicerca = q.sql;
            ricerche.ParametriRicerca = q.parametri;
            return avvio.DbTabdog->openSnapshot(q.sql, q.parametri);
        },
        [](dao::Recordset& rs) {
            return RigaGesLocalita(Testo(rs, 0), Testo(rs, 1), Testo(rs, 2), Testo(rs, 3), Testo(rs, 4));
        },
        true, ricerche.RispostaElencoLungo);
    RiempiLista(Lista, std::move(righe));
}

void GesLocalita::LeggiScelta()
{
    const int i = Lista.ListIndex();
    if (i < 0)
        return;
    const QString riga = Lista.List(i);
    if (riga.trimmed().isEmpty())
        return;
    // RigaGesLocalita gives the name the first 50 characters, so the cut drops postcode, region,
    // province and prefix, and trimming removes the padding: a row starting with ROMA and 46
    // blanks gives "ROMA".
    ricerche.CodiceTrovato = riga.left(50).trimmed();
}

void GesLocalita::MostraSeleziona()
{
    cmdRt[1].setVisible(Lista.ListCount() > 1);
}

void GesLocalita::Form_Activate()
{
    if (!tabellaAperta_) {
        Unload();
        return;
    }
    if (!ricerche.RicercaDaMenu && (!ricerche.CodiceRicerca.isEmpty() || !ricerche.DescrizioneRicerca.isEmpty()))
        Lista.SetFocus();
    // Both are cleared once they have decided the focus, so a window left without a choice returns
    // them empty.
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
}

void GesLocalita::CodTab_GotFocus()
{
    inLista_ = false;
    SelezionaTesto(CodTab);
    PopolaLocalita();
    MostraSeleziona();
}

void GesLocalita::CodTab_Change()
{
    if (blocco_)
        return;
    PopolaLocalita();
    MostraSeleziona();
}

void GesLocalita::Lista_GotFocus()
{
    // An empty list cannot keep the focus: it goes back to the box, and inLista_ stays as it was.
    if (Lista.ListCount() > 0) {
        inLista_ = true;
        cmdRt[1].setCaption(QStringLiteral("&X RICERCA"));
        Lista.setListIndex(0);
    } else {
        CodTab.SetFocus();
    }
}

void GesLocalita::Form_KeyDown(int& KeyCode, int Shift)
{
    // Inside the list only Enter is taken; the other keys, F2 included, reach the list box
    // unchanged.
    if (inLista_) {
        if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            cmdRt_Click(0);
        }
        return;
    }
    if (KeyCode == forms::vbKeyF2) {
        KeyCode = 0;
        // Alt+U, the access key of &USCITA.
        forms::SendKeys(QStringLiteral("%U"));
    } else if (KeyCode == forms::vbKeyReturn) {
        KeyCode = 0;
        InvioTab(forms::vbKeyReturn);
    }
}

void GesLocalita::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        KeyAscii = 0;
}

void GesLocalita::cmdRt_Click(int Index)
{
    uscita_ = false;
    if (Index == 1) {
        if (cmdRt[1].Caption() == QLatin1String("&X RICERCA")) {
            cmdRt[1].setCaption(QStringLiteral("&X SELEZIONA"));
            CodTab.SetFocus();
        } else {
            Lista.SetFocus();
        }
        return;
    }
    if (Index == 2)
        uscita_ = true;
    // Cleared before the index is looked at, so &USCITA, or &CONFERMA on an empty list, closes
    // with an empty result.
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
    if (Index == 0 && Lista.ListCount() > 0) {
        // RiempiLista leaves no row selected, so confirming straight from the search box takes the
        // first row.
        if (Lista.ListIndex() < 0)
            Lista.setListIndex(0);
        LeggiScelta();
        ricerche.CodiceRicerca = ricerche.CodiceTrovato;
    }
    Unload();
}

void GesLocalita::Form_Unload(int&)
{
    if (localita_)
        localita_->close();
    localita_.reset();
    tabellaAperta_ = false;
}

void RicercaLocalita(const QString& testo)
{
    ricerche.CodiceRicerca.clear();
    ricerche.DescrizioneRicerca.clear();
    GesLocalita finestra;
    if (!finestra.Load())
        return;
    // Set after Load, because Form_Load fixes the maximum length of the box and holds blocco_
    // while it works.
    finestra.CodTab.setText(testo);
    finestra.Show(forms::vbModal);
}

} // namespace shared
