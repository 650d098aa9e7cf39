#pragma once
// The in-use check of a declaration, made before it is edited or printed.
#include <QString>
#include <QtGlobal>

namespace printing {

// Tries to put the current row of RsTestata in edit mode and cancels that edit at once. 0 when
// it worked. A row that another program holds (3260) shows "ATTENZIONE LA BOLLA  " with
// ChiaveModello, the user and the computer holding it, and returns 3260; any other error shows
// its description and returns its number. `chiave` is not used: the row is the current one.
int ControllaBollaInUso(qint32 chiave);

// User and computer named in the text of a lock error ("... dall'utente NAME sul computer HOST.").
struct TitolareBlocco {
    QString utente;
    QString computer;
};
TitolareBlocco TitolareDaErrore(const QString& descrizione);

} // namespace printing
