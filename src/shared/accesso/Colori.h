#pragma once
// The colour chooser with the sixteen custom colours kept, for every user of the same AbbPrtEX.mdb,
// in its table Colori (one row per byte of the 64-byte block: 16 colours of red, green, blue and a
// zero byte), and the colour numbers of the windows (low byte red, as the settings file keeps them).

#include <QColor>
#include <QString>
#include <array>
#include <optional>

class QWidget;

namespace shared {

using BloccoColori = std::array<quint8, 64>;
using ColoriDialogo = std::array<QColor, 16>;

// Opens Colori of the printer-pairing database; on failure asks Retry/Cancel, and after Cancel the
// table stays closed (TabColoriAperta false).
void ApriTabColori();
// Closes it when open; a pairing table opened from the same database stays usable.
void ChiudiTabColori();
// True while Colori is open.
bool TabColoriAperta();

// Shows the colour chooser owned by `proprietario` with the stored custom colours. OK: the chosen
// colour number as decimal text with one leading blank (" 255" for red), and the custom colours are
// stored (all 64 rows, in one transaction). Cancel: "" and nothing is stored. The chooser is
// forms::ShowColor.
QString ScegliColore(QWidget* proprietario);

// Colour numbers.
quint32 NumeroColore(const QColor& colore);
QColor ColoreDaNumero(qint64 numero);
// A number as text with a leading blank when it is not negative ("-" otherwise).
QString TestoNumero(qint64 numero);

// The 16 colours of the block and back (the fourth byte of each colour is written 0).
ColoriDialogo ColoriDaBlocco(const BloccoColori& blocco);
BloccoColori BloccoDaColori(const ColoriDialogo& personali);

} // namespace shared
