#pragma once
// Window placement under the main window, clear of the taskbar, and the remembered layouts of the
// resizable list windows (table LayOut of the models database).
//
// All measures are twips. Remembered measures are 32-bit: a window wider than 32767 twips (a wide
// or double screen) is remembered like any other.

#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <optional>
#include "shared/servizi/Stato.h"

namespace forms {
class Form;
}

namespace shared {

// Program-wide window values.
struct Finestre {
    // The taskbar as the last PosizionaMaschera saw it.
    qint32 AltezzaBarra = 0;   // height, twips
    qint32 LarghezzaBarra = 0; // width, twips
    int PosizioneBarra = 0;    // 0 bottom, 1 right, 2 top, 3 left
    // Resize handling of the resizable list windows: true while a resize handler itself sets the
    // window's size; the window state seen at the previous resize.
    bool RidimensionamentoInCorso = false;
    int StatoFinestraPrecedente = 0;
    // Design size of the main window, taken at its load (twips): dialogs place themselves by it.
    int LarghezzaPrincipale = 0;
    int AltezzaPrincipale = 0;
};
inline Finestre finestre;
SARVEL_STATO(finestre);

// Window states as LayOut stores them.
enum StatoFinestra : int { StatoNormale = 0, StatoMinimizzato = 1, StatoMassimizzato = 2 };

// A place and size in twips.
struct Rettangolo {
    qint32 left = 0;
    qint32 top = 0;
    qint32 width = 0;
    qint32 height = 0;
    bool operator==(const Rettangolo&) const = default;
};

// The main window as the placement needs it: its outer place and size and its client area.
struct Principale {
    Rettangolo esterno;
    QSize cliente; // width and height of the client area (without caption, menu and borders)
};

// The taskbar.
struct Barra {
    qint32 Altezza = 0;
    qint32 Larghezza = 0;
    int Posizione = 0;
    bool operator==(const Barra&) const = default;
};

// The band of the screen that is not available to windows (pixels): the taskbar, or an empty
// rectangle at the top-left corner when there is none.
QRect BandaBarra(const QRect& schermo, const QRect& disponibile);

// Height, width and side of a taskbar from its rectangle in screen pixels (15 twips to the pixel);
// the screen height in twips decides between a top and a left bar that start at the corner.
Barra ClassificaBarra(const QRect& rettangolo, qint32 altezzaSchermo);

// Refreshes finestre.AltezzaBarra, LarghezzaBarra and PosizioneBarra from the primary screen.
void PosizioneTaskbar();

// Top-left corner for a window of `finestra` size placed under `riferimento` (the main window's
// place when it is the main window), `offset` twips lower, pulled back so that it ends at the
// bottom or right edge of `schermo` less a bottom or right taskbar.
QPoint CalcolaPosizione(const Principale& principale, const QPoint& riferimento, const QSize& finestra, qint32 offset,
                        const QSize& schermo, const Barra& barra);

// A LayOut row as it was read: a measure that is missing or not a 32-bit number is not there.
struct RigaLayout {
    std::optional<qint32> left, top, width, height;
    int stato = StatoNormale;
};

// What LeggiLayout does with a window.
struct EsitoLayout {
    bool massimizza = false;
    Rettangolo posto; // when not maximised
};

// Raises the minimums in place (5000 by 4000 at least) and decides the window's place from its
// remembered row (nullopt: no row, or the table could not be read). `flag` below 0 never
// maximises (the window comes back to normal); above 0 maximises a window without a row. A window
// with a fixed border keeps its own size at the default place.
EsitoLayout CalcolaLayout(const std::optional<RigaLayout>& riga, int& larghezzaMinima, int& altezzaMinima, int flag,
                          bool bordoRidimensionabile, const QSize& propria, const Principale& principale);

// The window's LayOut row; nullopt when there is none or the table cannot be read.
std::optional<RigaLayout> LeggiRigaLayout(const QString& nome);
// Writes the window's state and, in the normal state, its place and size; adds the row when
// missing. False when nothing was written (no table, refused update); nothing is reported.
bool ScriviRigaLayout(const QString& nome, int stato, const Rettangolo& posto);

// Windows. The reference of PosizionaMaschera is the main window when none is given.
void PosizionaMaschera(forms::Form& finestra, forms::Form* riferimento = nullptr, qint32 offset = 0);
void LeggiLayout(forms::Form& finestra, int& larghezzaMinima, int& altezzaMinima, int flag = 0);
void SalvaLayout(forms::Form& finestra);
// The resize step of the resizable list windows. Back in the normal state from minimised or
// maximised: the remembered normal place and size (LeggiLayout with a negative flag). In the
// normal state the width is held at least at `larghezzaMinima` (exactly, with `larghezzaFissa`)
// and the height at least at `altezzaMinima`, each only while RidimensionamentoInCorso is off.
// True when the window is to lay its controls out (not minimised, not just put back at another
// size: the resize that follows lays them out).
bool RidimensionaFinestra(forms::Form& finestra, int larghezzaMinima, int altezzaMinima, bool larghezzaFissa = false);

// Called in the load and activation steps of many windows; nothing to do.
inline void NessunaAzione(forms::Form&) {}
inline void NessunaAzione2() {}

} // namespace shared
