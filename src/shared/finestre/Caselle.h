#pragma once
// Behaviour that every entry window gives its text boxes, declared once per window as data: which
// boxes have a lookup (F4 and double click), the key filter of each box and the status-bar text.
// A lookup box has the colour ColoreRicerca and turns red while it has the focus; the other boxes
// take ColoreEvidenzia; the box in front is bold, its text selected and kept for Ctrl+R.

#include "shared/finestre/Palette.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <vector>

namespace forms {
class Form;
class TextBox;
class StatusBar;
} // namespace forms

namespace shared {

// One box as a window declares it.
struct Casella {
    forms::TextBox* box = nullptr;
    bool ricerca = false; // has a lookup
    int tasti = TastiMaiuscole;
    QString stato; // status text while it has the focus; "" for the window's own
};

// The status text of the model windows, and the prefix of a lookup box.
inline const QString StatoModello = QStringLiteral("F2=Uscita,  Esc=Salta al riquadro");
inline const QString PrefissoRicerca = QStringLiteral("F4=Ricerca,  ");

class ComportamentoCaselle {
public:
    // Declares the boxes: a lookup box gets ColoreRicerca as its own colour; every box keeps its
    // colour of that moment as its own. `barra` (may be null) shows the status text, panel 1;
    // `statoBase` is the text of boxes that declare none ("F4=Ricerca,  " in front on lookups).
    void dichiara(std::vector<Casella> caselle, forms::StatusBar* barra = nullptr,
                  const QString& statoBase = StatoModello);

    const Casella* casella(const forms::TextBox* box) const;
    bool haRicerca(const forms::TextBox* box) const;
    int tasti(const forms::TextBox* box) const;
    unsigned coloreProprio(const forms::TextBox* box) const;
    QString testoStato(const forms::TextBox* box) const;

    // The box takes the focus: text selected and kept in TestoIniziale, red (lookup) or the focus
    // colour, bold, status text shown.
    void evidenzia(forms::TextBox& box) const;
    // The box loses the focus: its own colour back, not bold.
    void ripristina(forms::TextBox& box) const;
    // The box's filter on a typed character (0 swallows it); returns it.
    int filtra(const forms::TextBox& box, int& KeyAscii) const;
    // Ctrl+R: the text the box had when it took the focus, selected and kept again.
    void ripristinaTesto(forms::TextBox& box) const;
    // A window's KeyPress for its boxes named "Txt": Enter typed nothing; in the box in front the
    // box's filter, then AvanzaCampo.
    void tastoFinestra(forms::Form& finestra, int& KeyAscii) const;

private:
    struct Voce {
        Casella c;
        unsigned colore = 0;
    };
    const Voce* voce(const forms::TextBox* box) const;
    std::vector<Voce> voci_;
    forms::StatusBar* barra_ = nullptr;
    QString statoBase_;
};

// Focus colour of a lookup box.
inline constexpr unsigned ColoreRicercaFuoco = palette::RicercaFuoco;

} // namespace shared
