#pragma once
// The result list of the search windows (parties, accounts): a grid with one heading row, one
// fixed column and an empty row 1, found rows from row 2 (or, where the window takes the empty row
// away once rows were found, from row 1); the fill that asks
// whether to go on after every 300 rows; the sort by a click on a column heading (left button
// ascending, any other descending); box mode and list mode with the "&X SELEZIONA" / "&X RICERCA"
// button; the resize that keeps the window at its minimum size and the list filling the window.
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace parties {

// Rows added between two questions.
constexpr int RighePerDomanda = 300;

// Captions of the button that switches between the filter boxes and the list.
inline const QString CaptionSeleziona = QStringLiteral("&X SELEZIONA");
inline const QString CaptionRicerca = QStringLiteral("&X RICERCA");

// A column of the list: heading text, width in twips, alignment (0: the grid's default).
struct ColonnaElenco {
    QString titolo;
    int larghezza = 0;
    int allineamento = 0;
};

// The window's own texts.
struct TestiElenco {
    QString nessunaTrovata;                    // entering a list without found rows
    QString nessunaSelezionabile;              // choosing on the heading or on the empty row
    QString titoloScelta;                      // title of the two above
    QString titoloDomanda;                     // title of the question after every 300 rows
    std::function<QString(int righe)> domanda; // its text
};

// The texts of a search window whose question after every 300 rows reads
// "Estratti N <estratti>! Continuo".
TestiElenco TestiRicerca(const QString& nessunaTrovata, const QString& nessunaSelezionabile,
                         const QString& titoloScelta, const QString& titoloDomanda, const QString& estratti);

class ElencoRicerca {
public:
    // `seleziona` may be null: a window without the switch button.
    ElencoRicerca(forms::Form& finestra, forms::MSFlexGrid& griglia, forms::CommandButton* seleziona,
                  forms::TextBox& primaCasella, TestiElenco testi, int larghezzaMinima, int altezzaMinima);

    // The empty row 1 is taken away when a fill found rows (the account search).
    bool TogliRigaVuota = false;
    // Twips kept free right of and below the list at a resize.
    int MargineGriglia = 0;

    // Window state of the list.
    bool ModoGriglia = false;     // the list is in use (list mode)
    bool SospendiRicerca = false; // a class option clicked now does not search
    int ColonnaOrdine = 0;        // sort asked for: column and mouse button
    int TastoOrdine = 1;
    int ColonnaOrdineUsata = 0; // sort of the last search
    int TastoOrdineUsato = 0;

    // Columns, widths, headings and alignments; the heading row and the empty row 1.
    void PreparaColonne(const std::vector<ColonnaElenco>& colonne);
    // The list has found rows (more than the heading and the empty row).
    bool HaRighe() const;
    // Found rows.
    int RigheTrovate() const;

    // Empties the list down to row 1 and fills it with the rows of `query` read from `db` (the
    // parties' PaginaElenco), each
    // built by `riga`, asking after every 300 rows whether to go on (No keeps the rows so far);
    // then the switch button shows only when rows were found. The sort asked for becomes the sort
    // used. The query (which must order its rows completely) is read 300 rows at a time, none
    // open while the question is up; rows are counted without limit. A query that fails is
    // reported; the list stays as far as it was filled.
    void Riempi(const shared::ArchivioDati& db, const shared::QueryElenco& query, const shared::CreaRiga& riga);

    // MouseDown on the list: list mode; a press on the heading row of a list with found rows
    // takes the column under the pointer and the button as the sort. True when that sort differs
    // from the last one used (the caller runs the search again).
    bool MouseDown(int Button, float X, float Y);
    // The list column under a horizontal position (twips of the grid): the last column right of
    // the last left edge.
    int ColonnaDa(float X) const;

    // The list takes the focus: list mode when it has found rows; otherwise the message and the
    // focus back to the first box.
    void GotFocus();
    // The list loses the focus.
    void LostFocus() { SospendiRicerca = false; }
    // A filter box takes the focus: box mode.
    void ModoCaselle();
    // The switch button: into the list on its first found row, or back to the first box.
    void Seleziona();
    // The code of the current row for a choice (the fixed column's number), or nothing after the
    // message when the current row is the heading or the empty row.
    std::optional<double> CodiceScelto();
    // The current row for a choice, or nothing after the message when it holds no found row.
    std::optional<int> RigaScelta();
    // The first found row (1 or 2).
    int PrimaRigaTrovata() const;

    // The list's events: a press on the heading sorts and runs `cerca` again, the focus gives and
    // takes list mode, a double click runs `scegli`.
    void Collega(const std::function<void()>& cerca, const std::function<void()>& scegli);
    // KeyPress in list mode: Enter runs `scegli`, other keys are the list's. False in box mode.
    bool TastoLista(int& KeyAscii, const std::function<void()>& scegli) const;

    // The filter boxes. A command pressed (the window names its commands with `tasti.uscita`)
    // leaves the box losing the focus unchecked, the mark kept in `tasti`.
    // Filter box `i` takes the focus: box mode; unless a command was pressed, the box current in
    // `tasti`, no error pending, its text selected.
    void CasellaInFuoco(shared::TastiFinestra& tasti, forms::TextBox& casella, int i);
    // A filter box is left: true when its check runs now (no command pressed, box mode, no error
    // pending); a command press is consumed.
    bool DaControllare(shared::TastiFinestra& tasti);
    // The error NumeroErrore of a check: `testo` in the critical box "SARVEL - ERRORE N. ", then
    // the focus back to the box in error.
    void ErroreCasella(shared::TastiFinestra& tasti, const QString& testo,
                       forms::ControlArray<forms::TextBox>& caselle);

    // The window's load: the remembered place and size, box mode, the sort by code ascending.
    void Apri();
    // Place and size at opening and at closing (table LayOut).
    void LeggiLayout();
    void SalvaLayout();
    // Form_Resize: keeps the minimum size in the normal state, restores the remembered normal
    // place coming back from minimised or maximised, and fits the list to the window.
    void Ridimensiona();

    int LarghezzaMinima() const { return larghezzaMinima_; }
    int AltezzaMinima() const { return altezzaMinima_; }

private:
    forms::Form& finestra_;
    forms::MSFlexGrid& griglia_;
    forms::CommandButton* seleziona_;
    forms::TextBox& primaCasella_;
    TestiElenco testi_;
    int larghezzaMinima_;
    int altezzaMinima_;
    int trovate_ = 0; // rows found by the last fill
};

} // namespace parties
