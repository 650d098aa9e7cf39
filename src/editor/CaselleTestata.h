#pragma once
// The box table of the header window: place, typing limit, key filter, lookup, jump number and
// the record field each box shows and stores.

#include "platform/forms/controls.h"

#include <QString>
#include <functional>

namespace editor {

struct CasellaTestata {
    int indice = 0;
    forms::Twips posto;
    int massimo = 0;
    int tasti = 0;        // 0 capitals, 1 digits, 2 decimal number
    bool ricerca = false; // F4 and double click open a lookup
    char mostra = 'R';    // R trailing blanks removed, T both sides, = unchanged
    char memorizza = 'R';
    std::function<QString()> leggi; // the field (null for a box without field)
    std::function<void(const QString&)> scrivi;
};

// The 69 boxes, by index.
const CasellaTestata& CasellaDi(int indice);

// Texts of a box and of a field: the trimming of the box table.
QString Rifila(const QString& testo, char modo);

} // namespace editor
