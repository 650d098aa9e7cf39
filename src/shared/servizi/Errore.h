#pragma once
// A refusal reported by code that shows no window (the model store): the engine's error number and
// the message box the windows show for it through shared::MostraErrore (shared/finestre/Dialoghi.h),
// exactly as the code showed it when it held its own boxes.
#include "shared/servizi/Avvisi.h"

#include <QString>
#include <utility>

namespace shared {

struct Errore {
    Errore() = default;
    Errore(int numero_, QString testo_, int bottoni_ = AvvisoSoloOK, QString titolo_ = QString())
        : numero(numero_), testo(std::move(testo_)), bottoni(bottoni_), titolo(std::move(titolo_))
    {}

    int numero = 0;             // the engine's error number; 0 for a refusal of the program's own
    QString testo;              // the message
    int bottoni = AvvisoSoloOK; // the box's buttons and icon, as MsgBox takes them
    QString titolo;             // the box's title; "" for the program's

    // An empty Errore is no refusal.
    explicit operator bool() const { return numero != 0 || !testo.isEmpty(); }
    // Compared with a number as the error numbers it stands for are (0: no refusal).
    friend bool operator==(const Errore& e, int numero) { return e.numero == numero; }
};

} // namespace shared
