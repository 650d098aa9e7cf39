/*
 * Builds the modal editor of the UFFICICEE table from two descriptions: one function fills the
 * messages, the key length and the field boxes, the other the geometry. Both go to the
 * EditorRecord constructor, which supplies the window's behaviour. What is added here is the
 * captions and a function that shows the window modally.
 */
#include "tables/AggUfCee.h"

#include "tables/Etichette.h"

namespace tables {

namespace {

shared::ParametriRecord ParametriUfCee()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("UFFICICEE");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA UFFICICEE");
    p.titolo = QStringLiteral("GESTIONE UFFICI DOGANALI CEE");
    p.scorrimento = QStringLiteral("GESTIONE UFFICI DOGANALI CEE");
    p.variazione = QStringLiteral("VARIAZIONE UFFICIO CEE ");
    p.inserimento = QStringLiteral("INSERIMENTO UFFICIO CEE");
    // The exit offices window composes such a key from a country code and a customs code, and
    // splits a chosen one after its second character.
    p.lunghezzaChiave = 8;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE DI UFFICIO CEE");
    p.domandaInserimento = QStringLiteral("UFFICIO CEE INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'UFFICIO CEE");
    p.contestoAggiornamento = QStringLiteral("NON MEMORIZZO L'UFFICIO CEE ");
    p.tabellaRicerca = QStringLiteral("UFFICICEE");
    // The numbers 1 and 2 identify the boxes; their captions sit in Ldesc under 0 and 1, one less
    // than the box described.
    p.caselle = {{1,
                  {1305, 810, 7640, 390},
                  50,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("Descrizione"),
                  shared::CampoScritto("Descrizione"),
                  nullptr},
                 {2,
                  {1305, 1260, 1950, 390},
                  12,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("RIQ51"),
                  shared::CampoScritto("RIQ51"),
                  nullptr}};
    return p;
}

shared::DisegnoRecord DisegnoUfCee()
{
    shared::DisegnoRecord d;
    d.larghezza = 9015;
    d.altezza = 2595;
    d.lcod = {495, 270, 660, 240};
    d.cod1 = {1305, 180, 1365, 390};
    d.indietro = {3195, 180, 420, 330};
    d.annulla = {3690, 180, 1140, 330};
    d.avanti = {4905, 180, 420, 330};
    d.conferma = {1260, 1800, 1275, 375};
    d.elimina = {2520, 1800, 1275, 375};
    d.uscita = {3780, 1800, 1275, 375};
    return d;
}

} // namespace

AggUfCee::AggUfCee() : EditorRecord(QStringLiteral("AggUfCee"), ParametriUfCee(), DisegnoUfCee())
{
    Etichetta(Lcod);
    Etichetta(Ldesc.add(0, {90, 855, 1095, 240}, QStringLiteral("Descrizione")));
    Etichetta(Ldesc.add(1, {90, 1305, 1320, 240}, QStringLiteral("Riquadro 51")));
}

void MostraAggUfCee()
{
    // The window lives only for this call, so text not saved to the table is lost on return.
    AggUfCee finestra;
    finestra.Show(forms::vbModal);
}

} // namespace tables
