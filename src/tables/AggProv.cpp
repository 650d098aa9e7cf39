/*
 * Maintains the Italian provinces, a two-character sigla with a description, entirely through the
 * shared record editor. The class adds only settings, positions and labels: finding, showing,
 * saving and deleting a row are left to EditorRecord, which works from the values built here.
 */
#include "tables/AggProv.h"

#include "tables/Etichette.h"

namespace tables {

namespace {

shared::ParametriRecord ParametriProv()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("PROVINCIE");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA PROVINCIE");
    p.titolo = QStringLiteral("VARIAZIONE PROVINCIE");
    p.scorrimento = QStringLiteral("PROVINCIE ITALIANE");
    p.variazione = QStringLiteral("VARIAZIONE PROVINCIE");
    p.inserimento = QStringLiteral("INSERIMENTO PROVINCIE");
    p.lunghezzaChiave = 2;
    p.avvisoChiave = QStringLiteral("INDICARE LA SIGLA DI UNA PROVINCIA");
    p.domandaInserimento = QStringLiteral("PROVINCIA INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA PROVINCIA");
    p.tabellaRicerca = QStringLiteral("PROVINCIE");
    // The single box maps to one column, so the reader and the writer given here are enough and
    // the window needs no ScriviAltro. Its check is null, so no rule is set for the description.
    p.caselle = {{1,
                  {1485, 675, 2580, 360},
                  20,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("Descrizione"),
                  shared::CampoScritto("Descrizione", true),
                  nullptr}};
    p.mostraErrori = false;
    p.movimento = shared::MovimentoRecord::Caselle;
    p.invioTab = {1};
    p.cancellaInTransazione = false;
    p.erroreSeChiusa = false;
    p.flagAggiornamento = true;
    p.preimpostato = true;
    p.comandoInCorso = true;
    return p;
}

// The positions must fit those of the description box in ParametriProv: the key row ends at 450,
// the box runs from 675 to 1035 and the buttons start at 1215.
shared::DisegnoRecord DisegnoProv()
{
    shared::DisegnoRecord d;
    d.larghezza = 5790;
    d.altezza = 2025;
    d.lcod = {765, 180, 660, 240};
    d.cod1 = {1530, 90, 555, 360};
    d.indietro = {2835, 90, 420, 330};
    d.annulla = {3285, 90, 1230, 330};
    d.avanti = {4545, 90, 420, 330};
    d.conferma = {810, 1215, 1455, 375};
    d.elimina = {2250, 1215, 1455, 375};
    d.uscita = {3690, 1215, 1455, 375};
    d.punti = 9.75;
    return d;
}

} // namespace

AggProv::AggProv() : EditorRecord(QStringLiteral("AggProv"), ParametriProv(), DisegnoProv())
{
    Etichetta(Lcod);
    Etichetta(Ldesc.add(0, {315, 720, 1095, 240}, QStringLiteral("Descrizione")));
}

// The modal Show returns when the window is closed, so the local object lives exactly as long as
// it is needed.
void MostraAggProv()
{
    AggProv finestra;
    finestra.Show(forms::vbModal);
}

} // namespace tables
