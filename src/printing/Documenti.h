#pragma once
// The codes of the printable documents: they key the printer pairings and the print settings.
#include "shared/servizi/Stato.h"

#include <QString>
#include <QStringList>

namespace printing {

// Index of a document in CodiciDocumento.
enum IndiceDocumento : int {
    DocNessuno = -1,      // no document of its own: a print without offsets (the viewer's)
    DocGenerico = 0,      // SGEN: the pairing of a document without a row of its own
    DocBollaBase = 1,     // BEXB: base sheet
    DocComplementari = 2, // BEXC: complementary sheets
    DocPagina = 10,       // RIMDF: page geometry of every print
};

struct Documenti {
    QStringList CodiciDocumento{
        QStringLiteral("SGEN"),  QStringLiteral("BEXB"),  QStringLiteral("BEXC"),  QStringLiteral("DDF"),
        QStringLiteral("DUP"),   QStringLiteral("MATR1"), QStringLiteral("MEUR1"), QStringLiteral("MEURR"),
        QStringLiteral("RAZ"),   QStringLiteral("RIMD"),  QStringLiteral("RIMDF"), QStringLiteral("PREX"),
        QStringLiteral("CKRIF"), QStringLiteral("ELESI"), QStringLiteral("LASER"), QStringLiteral("M2X")};
};
inline Documenti documenti;
SARVEL_STATO(documenti);

// The code of document `indice`; "" outside the list.
inline QString CodiceDocumento(int indice)
{
    return indice >= 0 && indice < documenti.CodiciDocumento.size() ? documenti.CodiciDocumento.at(indice) : QString();
}

} // namespace printing
