#pragma once
// The colours the windows share, written once: boxes, their text, the focus of a lookup box and
// the backgrounds that several windows repeat. A window's own colour stays in its file.
#include "platform/forms/application.h"

namespace shared::palette {

inline constexpr unsigned SfondoCasella = forms::RGB(255, 255, 244);   // background of an entry box
inline constexpr unsigned TestoCasella = forms::RGB(0, 0, 64);         // text of an entry box
inline constexpr unsigned RicercaFuoco = forms::RGB(255, 0, 0);        // lookup box with the focus
inline constexpr unsigned SfondoDettaglio = forms::RGB(192, 255, 192); // detail and code-table windows
inline constexpr unsigned SfondoGrigio = forms::RGB(224, 224, 224);    // documents and seals windows
inline constexpr unsigned EtichettaModulo = forms::RGB(128, 255, 128); // box captions of the customs form
inline constexpr unsigned SfondoBanda = forms::RGB(255, 224, 192);     // band of a list, a list in use

} // namespace shared::palette
