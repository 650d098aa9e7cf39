/*
 * Sets up the editor of the Italian customs offices: a six-character code and one description box.
 * The two builders describe the table and the layout, the constructor passes them to EditorRecord
 * and adds the labels, and no editor method is overridden, so behaviour is changed through the
 * parameters.
 */
#include "tables/AggDogane.h"

#include "tables/Etichette.h"

namespace tables {

namespace {

shared::ParametriRecord ParametriDogane()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("DOGANE");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA DOGANE");
    p.titolo = QStringLiteral("GESTIONE UFFICI DOGANALI ITALIANI");
    p.scorrimento = QStringLiteral("GESTIONE UFFICI DOGANALI ");
    p.variazione = QStringLiteral("VARIAZIONE UFFICIO DOGANALE ");
    p.inserimento = QStringLiteral("INSERIMENTO UFFICIO DOGANALE");
    p.lunghezzaChiave = 6;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE DI UFFICIO DOGANALE");
    p.domandaInserimento = QStringLiteral("UFFICIO DOGANALE INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'UFFICIO DOGANALE");
    p.contestoAggiornamento = QStringLiteral("NON MEMORIZZO L'UFFICIO DOGANALE ");
    // Names the same table as tabella above; the two have to change together.
    p.tabellaRicerca = QStringLiteral("DOGANE");
    p.caselle = {{1,
                  {1305, 810, 7640, 390},
                  50,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("Descrizione"),
                  shared::CampoScritto("Descrizione"),
                  nullptr}};
    return p;
}

shared::DisegnoRecord DisegnoDogane()
{
    shared::DisegnoRecord d;
    // Leaves room for the description box, whose right edge is at 1305 + 7640 = 8945.
    d.larghezza = 9015;
    d.altezza = 2160;
    d.lcod = {540, 270, 660, 240};
    d.cod1 = {1305, 180, 1050, 390};
    d.indietro = {3195, 180, 420, 330};
    d.annulla = {3690, 180, 1140, 330};
    d.avanti = {4905, 180, 420, 330};
    d.conferma = {1260, 1395, 1275, 375};
    d.elimina = {2520, 1395, 1275, 375};
    d.uscita = {3780, 1395, 1275, 375};
    return d;
}

} // namespace

AggDogane::AggDogane() : EditorRecord(QStringLiteral("AggDogane"), ParametriDogane(), DisegnoDogane())
{
    Etichetta(Lcod, forms::vbRightJustify);
    // Label 0 belongs to box 1: their tops are 855 and 810.
    Etichetta(Ldesc.add(0, {120, 855, 1095, 240}, QStringLiteral("Descrizione")), forms::vbRightJustify);
}

void MostraAggDogane()
{
    // The window is local to this call, so it is shown modally and destroyed on return.
    AggDogane finestra;
    finestra.Show(forms::vbModal);
}

} // namespace tables
