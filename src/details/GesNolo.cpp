#include "details/GesNolo.h"

#include "details/dati/Scaglioni.h"
#include "model/Modello.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Posizione.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

namespace details {

namespace {

constexpr int LarghezzaNolo = 3000;
constexpr int AltezzaMinimaNolo = 4800;
const QString TabellaNolo = QStringLiteral("ScaglioniNolo");

} // namespace

GesNolo::GesNolo(const QString& trasporto) : Form("GesNolo"), trasporto_(trasporto)
{
    setCaption("SCAGLIONI DI PESO");
    setBorderStyle(forms::vbSizable);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 2880, 7830);

    Label1.setFont("MS Sans Serif", 12);
    Label1.setBackStyle(0);
    cmbTipo.setFont("MS Sans Serif", 9.75);
    TDBGrid1.setColumns({QStringLiteral("NlTipo"), QStringLiteral("Fino a Kg"), QStringLiteral("Importo")});
    TDBGrid1.setColWidth(0, 600);
    TDBGrid1.setColWidth(1, 1000);
    TDBGrid1.setColWidth(2, 1000);
    for (int c = 0; c < 3; ++c)
        TDBGrid1.setColAlignment(c, forms::vbRightJustify);
    Command1.add(0, {20, 7425, 1430, 375}, "&RIPRISTINA");
    Command1.add(1, {1420, 7425, 1430, 375}, "&USCITA");
    TabOrder({&cmbTipo, &TDBGrid1, &Command1[0], &Command1[1]});

    cmbTipo.Click = [this] { cmbTipo_Click(); };
    Command1.Click = [this](int i) { Command1_Click(i); };
    // A row added under a kind belongs to it; a changed row is written as soon as it is left, and
    // when the grid loses the focus.
    TDBGrid1.OnAddNew = [this](forms::DataGrid::Record& r) { r.cells[0] = QString::number(TipoTrasporto); };
    TDBGrid1.WriteRow = [this](forms::DataGrid::Record& r) { return ScriviRiga(r); };
    TDBGrid1.LostFocus = [this] { TDBGrid1.Update(); };
}

void GesNolo::Form_Load()
{
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    int larghezza = LarghezzaNolo;
    int altezza = AltezzaMinimaNolo;
    shared::LeggiLayout(*this, larghezza, altezza);
    Form_Resize();
    cmbTipo.Clear();
    for (const QString& t : TipiTrasporto())
        cmbTipo.AddItem(t);
    const int tipo = TipoFinestraNolo(trasporto_);
    if (cmbTipo.ListIndex() == tipo)
        cmbTipo_Click();
    else
        cmbTipo.setListIndex(tipo); // runs cmbTipo_Click
}

void GesNolo::cmbTipo_Click()
{
    const int tipo = cmbTipo.ListIndex();
    if (tipo < 0)
        return;
    TDBGrid1.Update(); // the row being edited belongs to the kind shown so far
    MostraTipo(tipo);
}

void GesNolo::MostraTipo(int tipo)
{
    TipoTrasporto = tipo;
    std::vector<forms::DataGrid::Record> righe;
    try {
        righe = LeggiScaglioni(tipo);
    } catch (const dao::Error& e) {
        // Brackets that cannot be read are not offered for editing as if there were none.
        shared::MostraErroreRecord(QStringLiteral("ERRORE IN APERTURA"), QStringLiteral("SARVEL - ERRORE"), TabellaNolo,
                                   e);
        TDBGrid1.setRows({});
        illeggibile_ = true;
        if (Visible())
            Unload();
        return;
    }
    // An empty kind starts from the generic brackets.
    if (tipo != 0 && righe.empty()) {
        try {
            if (CopiaScaglioniGenerici(tipo))
                righe = LeggiScaglioni(tipo);
        } catch (const dao::Error& e) {
            shared::MostraErroreRecord(QStringLiteral("ERRORE ADDNEW"), QStringLiteral("SARVEL: ERRORE ADDNEW"),
                                       TabellaNolo, e);
        }
    }
    TDBGrid1.setRows(std::move(righe));
}

// A table that could not be read at the loading closes the window as soon as it is in front.
void GesNolo::Form_Activate()
{
    if (illeggibile_)
        Unload();
}

bool GesNolo::ScriviRiga(forms::DataGrid::Record& riga)
{
    try {
        const shared::Variazione v = ScriviScaglione(riga);
        if (v == shared::Variazione::Nessuna)
            return true;
        // Another user's change is never written over: the row now shows it. A row deleted
        // meanwhile leaves the grid, which shows what is stored.
        shared::AvvisoVariazione(v, QStringLiteral("SCAGLIONI DI PESO ") + cmbTipo.Text());
        if (v == shared::Variazione::Cancellata) {
            riga.key = QVariant(); // no stored row behind it: the grid's undo removes it
            TDBGrid1.CancelUpdate();
            return false;
        }
        return v == shared::Variazione::Modificata;
    } catch (const dao::Error& e) {
        shared::MostraErroreRecord(QStringLiteral("ERRORE AGGIORNAMENTO"), QStringLiteral("SARVEL: ERRORE UPDATE"),
                                   TabellaNolo, e);
        return false;
    }
}

void GesNolo::Form_Resize()
{
    if (ridimensiona_ || WindowState() == forms::vbMinimized)
        return;
    ridimensiona_ = true;
    if (WindowState() == forms::vbNormal) {
        if (Width() != LarghezzaNolo)
            setWidth(LarghezzaNolo);
        if (Height() < AltezzaMinimaNolo)
            setHeight(AltezzaMinimaNolo);
    }
    const int altezzaPulsante = Command1[0].Height();
    const int alto = ScaleHeight() - altezzaPulsante - 30;
    Command1[0].setTop(alto);
    Command1[1].setTop(alto);
    TDBGrid1.setHeight(std::max(0, ScaleHeight() - altezzaPulsante - 570));
    ridimensiona_ = false;
}

void GesNolo::Command1_Click(int Index)
{
    // Both close; every change is in the table already.
    if (!illeggibile_)
        TDBGrid1.Update();
    Unload();
}

void GesNolo::Form_Unload(int& Cancel)
{
    if (!illeggibile_)
        TDBGrid1.Update();
    shared::SalvaLayout(*this);
}

} // namespace details
