#pragma once
// Program-wide values fixed by the start-up and read by the other windows.
#include "shared/servizi/Stato.h"
#include <QString>
#include <QStringList>

namespace catalogue {

struct Principale {
    int LarghezzaPrincipale = 0; // design width of the main window, twips
    int AltezzaPrincipale = 0;   // design height of the main window, twips
    // Codes of the documents a declaration can be printed as.
    QStringList CodiciDocumento{
        QStringLiteral("SGEN"),  QStringLiteral("BEXB"),  QStringLiteral("BEXC"),  QStringLiteral("DDF"),
        QStringLiteral("DUP"),   QStringLiteral("MATR1"), QStringLiteral("MEUR1"), QStringLiteral("MEURR"),
        QStringLiteral("RAZ"),   QStringLiteral("RIMD"),  QStringLiteral("RIMDF"), QStringLiteral("PREX"),
        QStringLiteral("CKRIF"), QStringLiteral("ELESI"), QStringLiteral("LASER"), QStringLiteral("M2X")};
};
inline Principale principale;
SARVEL_STATO(principale);

} // namespace catalogue
