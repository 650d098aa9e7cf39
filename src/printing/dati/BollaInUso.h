#pragma once
// The in-use check of a declaration, made before it is edited or printed.
#include <QString>
#include <QtGlobal>

namespace model {
struct TabelleModello;
}

namespace printing {

// Tries to put the current row of RsTestata in edit mode and cancels that edit at once. 0 when
// it worked. A row that another program holds (3260) shows "ATTENZIONE LA BOLLA  " with
// `chiave` (the model's key), the user and the computer holding it, and returns 3260; any other
// error shows its description and returns its number. The row is the current one of `tab`.
int ControllaBollaInUso(qint32 chiave, model::TabelleModello& tab);

// The articles of the stored header row RsTestata stands on (Bol05Articoli); `articoli` when the
// table is closed or the field cannot be read.
double ArticoliMemorizzati(const model::TabelleModello& tab, double articoli);

// User and computer named in the text of a lock error ("... dall'utente NAME sul computer HOST.").
struct TitolareBlocco {
    QString utente;
    QString computer;
};
TitolareBlocco TitolareDaErrore(const QString& descrizione);

} // namespace printing
