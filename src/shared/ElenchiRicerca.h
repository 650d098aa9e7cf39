#pragma once
// The lists of the code-table and locality lookup windows: their queries, their rows, the fill
// with the long-list question at the 1001st row, and the behaviour the two windows share.
#include "platform/dao/dao.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace shared {

constexpr int MaxRigheElenco = 1000;
constexpr int MaxLunghezzaRicerca = 70;

// Look of the lookup windows: the search boxes and the list in a fixed-pitch font, the band.
inline const QString FontElenco = QStringLiteral("Courier New");
constexpr double PuntiElenco = 9.75;
constexpr unsigned ColoreBanda = forms::RGB(255, 224, 192);

// A list query: SQL text without values, and the values bound to it.
struct QueryElenco {
    QString sql;
    QVariantList parametri;
};

// GesTab: rows of `tabella` whose code (modo 1) or description (modo 2) contains `testo` as typed;
// mode 1 with a blank text lists the whole table. REGIMINAZCEE hides the other direction's rows.
// `limite` > 0 fetches at most that many rows, in the order of the list.
QueryElenco QueryGesTab(const QString& tabella, const QString& testo, int modo, const QString& tipoImEx,
                        int limite);
// GesTab row: code column, " - ", description column (modo 1), or the other way round (modo 2).
QString RigaGesTab(const QString& codice, const QString& descrizione, int lunghezzaCodice,
                   int lunghezzaDescrizione, int modo);
// The code column of a GesTab row: the first `lunghezzaCodice` characters in code mode, the last in
// description mode.
QString CodiceRigaGesTab(const QString& riga, int lunghezzaCodice, int modo);

// GesLocalita: localities whose name lies between `testo` and `testo` + "zzz".
QueryElenco QueryGesLocalita(const QString& testo, int limite);
// GesLocalita row: name (50), "-", postcode (5), "-", region (3), "-", province (2), "-", prefix (5).
QString RigaGesLocalita(const QString& localita, const QString& cap, const QString& regione,
                        const QString& provincia, const QString& prefisso);

// A text field as the null-safe reader gives it (one blank for a null or blank value), read
// without going through a variant.
QString TestoONullo(const dao::Field& campo);

// A list query read forward: runs the query, handing each row to the callback (after a retry the
// rows start again from row 0); false when it could not run, its failure reported by it.
using LeggiRiga = std::function<bool(const dao::TextRow&)>;
using LeggiQuery = std::function<bool(const QueryElenco&, const LeggiRiga&)>;
using CreaRiga = std::function<QString(const dao::TextRow&)>;
// Runs a list query and builds its rows. With `risposta` 7 it fetches one row more than the list
// holds; on finding it, asks "OLTRE 1000 ELEMENTI: ESTRAGGO TUTTO?" (default button Yes when
// `siPredefinito`, else No) and keeps the answer in `risposta`: No stops at 1000 rows, Yes runs the
// query again without a limit. `riga` builds a row from a read row.
QStringList RigheElenco(const std::function<QueryElenco(int limite)>& query, const LeggiQuery& leggi,
                        const CreaRiga& riga, bool siPredefinito, int& risposta, bool* aperta = nullptr);
// The rows of the two windows from a read row of their queries: GesTab's code and description (the
// description as TestoONullo reads it), GesLocalita's five columns.
QString RigaGesTab(const dao::TextRow& r, int lunghezzaCodice, int lunghezzaDescrizione, int modo);
QString RigaGesLocalita(const dao::TextRow& r);

// Sorts rows as the sorted list boxes keep them.
void OrdinaRighe(QStringList& righe);
// Replaces the rows of the list with `righe`, in the list's order, with no row selected.
void RiempiLista(forms::ListBox& lista, QStringList righe);

// Retry/Cancel report of a failed opening, titled `titolo` (TestoMessaggio, RispostaMsgBox); true
// when the user asks to retry. With `ripetibile` false there is nothing to retry: OK only.
bool ChiediRiprova(const QString& titolo, const dao::Error& e, bool ripetibile = true);

// A lookup window: search box above a sorted list in a fixed-pitch font, the list filled again at
// each change of the box, Enter moving on outside the list and confirming inside it, the buttons
// cmdRt(1) "&X SELEZIONA", (0) "&CONFERMA" and (2) "&USCITA". The window names its own controls
// and hands them over with Collega() in its constructor.
class FinestraElenco : public forms::Form {
public:
    using forms::Form::Form;

protected:
    struct PostiPulsanti {
        forms::Twips seleziona, conferma, uscita;
    };
    // Look and events of the band, the buttons and the list.
    void Collega(forms::Frame& banda, forms::ControlArray<forms::CommandButton>& pulsanti, forms::ListBox& lista,
                 const PostiPulsanti& posti);
    // Start of the set-up: no mark set, the long-list question not answered yet.
    void Azzera();

    // The search box with the focus: fills the list (its text selected first).
    void Casella_GotFocus(forms::TextBox& box);
    // A change of a search box (ignored under the change lock): fills the list again.
    void Casella_Change(forms::TextBox& box);
    // Enter (the key code is consumed): &CONFERMA in the list, the next control elsewhere.
    void Invio(int& KeyCode);
    void cmdRt_Click(int Index);

    void Form_KeyPress(int& KeyAscii) override;

    // Fills the list from the search box `box`.
    virtual void Popola(forms::TextBox& box) = 0;
    // The visible search box.
    virtual forms::TextBox& CasellaVisibile() = 0;
    // &CONFERMA with a row selected: reads it and leaves the choice in CodiceRicerca (and
    // DescrizioneRicerca).
    virtual void Conferma() = 0;
    // cmdRt(1): by default only the press taking the focus.
    virtual void Seleziona() {}
    // The selected row of the list; empty when no row is selected or the row is blank.
    QString RigaScelta() const;

    forms::ListBox* lista_ = nullptr;
    forms::ControlArray<forms::CommandButton>* pulsanti_ = nullptr;
    bool primaRiga_ = false; // the list selects its first row when it gets the focus
    bool inLista_ = false;   // the list has (or is about to get) the focus
    bool uscita_ = false;    // the mouse was pressed on &USCITA
    bool blocco_ = false;    // a change of a search box does not refill the list

private:
    void MostraSeleziona();
    void Lista_GotFocus();
};

} // namespace shared
