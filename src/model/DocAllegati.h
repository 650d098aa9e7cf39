#pragma once
// Documents of box 44 of an article (one row of ModelloDocAll per article, up to 15 documents).

#include "model/Colonne.h"
#include "model/Testo.h"
#include "shared/servizi/Errore.h"

#include <QVector>
#include <vector>

namespace model {

struct Modello;
struct TabelleModello;

inline constexpr int MaxDocumenti = 15;

// The eight arrays are re-created together with the elements 0 to BolDocNum; element i is
// document i, element 0 is not used.
struct RecordDocumenti {
    quint8 BolDocNum = 0;
    QVector<Testo<5>> BolDocCod = QVector<Testo<5>>(1);
    QVector<Testo<2>> BolDocNaz = QVector<Testo<2>>(1);
    QVector<qint16> BolDocAnno = QVector<qint16>(1);
    QVector<Testo<20>> BolDocDes = QVector<Testo<20>>(1);
    QVector<double> BolDocQta = QVector<double>(1);
    QVector<Testo<3>> BolDocUM = QVector<Testo<3>>(1);
    QVector<quint8> BolDocFlgD = QVector<quint8>(1);
    QVector<quint8> BolDocFlgP = QVector<quint8>(1);
    // The texts of the counted documents whose stored text is longer than their field, as read:
    // left as they were while the field is not changed.
    std::vector<NumeroLetto> NumeriLetti;

    // Re-creates the arrays with the elements 0 to n, emptied (no text kept as read), and sets
    // BolDocNum to n.
    void Ridimensiona(int n);

    bool operator==(const RecordDocumenti&) const = default;
};

// The columns of one document (column name = stem + document number) that the reader and the
// writer walk for each document.
std::span<const campi::Colonna<RecordDocumenti>> ColonneDocumenti();

// Empties DocumentiAllegati, seeks the row (chiave, articolo) on RsDocAll and reads it when found.
void LeggiDocAllegati(Modello& m, TabelleModello& tab, qint32 chiave, int articolo);
// Copies DocumentiAllegati into the current row of RsDocAll; every field is tried, the last
// refusal comes back ("ERRORE NEL SALVATAGGIO DOCUMENTI ALLEGATI"; empty when all were written).
shared::Errore ScriviDocAllegati(Modello& m, TabelleModello& tab);

} // namespace model
