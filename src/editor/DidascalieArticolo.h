#pragma once
// The captions of an article's boxes 31 to 46 as the customs form has them, in the order the
// article windows lay them out (the articles window and the catalogue's field selection).

namespace editor {

enum DidascaliaArticolo : int {
    Didascalia31,
    Didascalia32,
    Didascalia33,
    Didascalia34,
    Didascalia35,
    Didascalia37,
    Didascalia38,
    Didascalia39,
    Didascalia40,
    Didascalia41,
    Didascalia42,
    Didascalia44,
    DidascaliaMS,
    Didascalia46,
};

inline constexpr const char* kDidascalieArticolo[] = {
    "  31 Colli e designazione delle merci",
    " 32",
    " 33 Codice delle merci",
    " 34 Cod. orig.",
    " 35 Massa lorda",
    " 37 Regime",
    " 38 Massa netta",
    " 39  ",
    " 40 Dich. sommaria/Doc. precedente",
    " 41 Unit\u00e0 supplem.",
    " 42 Valore Fattura",
    " 44 Menzioni speciali",
    " MS",
    " 46 Valore statistico",
};

} // namespace editor
