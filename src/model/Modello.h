#pragma once
// The model store: the model in hand (its key and records, the values derived from its header)
// and the six model tables of the models database.

#include "model/Articolo.h"
#include "model/DocAllegati.h"
#include "model/Piede.h"
#include "model/Sicurezza.h"
#include "model/Testata.h"
#include "model/Dichiarante.h"
#include "model/Tributi.h"

#include "shared/servizi/Errore.h"
#include "shared/servizi/Maniglie.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace model {

// The model in hand: its key and records. The one being edited or printed is a member of its
// model::ModelloAperto.
struct Modello {
    qint32 ChiaveModello = 0; // BolKey of the model; 0 = not yet created

    RecordTestata Testata;
    RecordArticolo Articolo;
    RecordDefaultArticolo DefaultArticolo;
    RecordDocumenti DocumentiAllegati;
    RecordTributi TributiArticolo;
    RecordImportiTributi ImportiTributi;
    RecordPiede Piede;
    RecordSicurezza Sicurezza;
    RecordDichiarante Dichiarante;

    // Derived when the header row is read.
    QString CodiceDocumentoTestata; // header document code, consumed by the next new article
    Testo<7> MeccanograficoPS;      // register series as printed
    Testo<1> TransitoNonSemplificato;
    Testo<1> ModelloParziale;
    Testo<1> EsportatoreSpeciale;
    RecordIndirizziStampa IndirizziStampa;
    QString RigaDocumentoArticolo; // document line shown in place of box 44's
    QString RigaDocumentoPiede;    // document line shown in place of box D's second signature

    // Set by the catalogue-entry reader.
    QString UtenteEdi;         // EDI user code in six digits, "" for none
    QString CartellaDocumenti; // output folder of the print files, ending with "/"
    QStringList FileSalvati;   // files the user saved from the viewer: never deleted as print files
};

// The table recordsets (index "primaria") with their open flags. ModelloSicur is opened by
// shared::ApriTabSicur into shared::tabelleComuni.RsSicur.
struct TabelleModello {
    shared::TabellaDati RsTestata;
    bool TabTestataAperta = false;
    shared::TabellaDati RsArticoli;
    bool TabArticoliAperta = false;
    shared::TabellaDati RsTributi;
    bool TabTributiAperta = false;
    shared::TabellaDati RsPiede;
    bool TabPiedeAperta = false;
    shared::TabellaDati RsDocAll;
    bool TabDocAllAperta = false;
};

// Open once: an empty Errore when the table is open (or was already), otherwise the failure as the
// Retry/Cancel box to ask, titled by the table (the windows ask it through shared::ApriConRiprova);
// the flag stays false.
shared::Errore ApriTabTestata(TabelleModello& tab);
shared::Errore ApriTabArticoli(TabelleModello& tab);
shared::Errore ApriTabTributi(TabelleModello& tab);
shared::Errore ApriTabPiede(TabelleModello& tab);
shared::Errore ApriTabDocAll(TabelleModello& tab);
void ChiudiTabTestata(TabelleModello& tab);
void ChiudiTabArticoli(TabelleModello& tab);
void ChiudiTabTributi(TabelleModello& tab);
void ChiudiTabPiede(TabelleModello& tab);
void ChiudiTabDocAll(TabelleModello& tab);

// The highest key up to 2147483646 of Modellobase and of the outcome table BollaEsito, plus 1 (1
// for none). Moves RsTestata, which must be open.
qint32 NuovaChiaveModello(TabelleModello& tab);

// Creates the header and footer rows of a new model from cleared records, in one transaction.
// When ChiaveModello is 0, or another program has created a row under it since it was chosen, the
// key is allocated inside the transaction, after the database's write lock is taken, so two
// programs never receive the same key. RsTestata and RsPiede must be open. A cumulative
// declaration is stored with BolCumulativa "S". Returns the refusal of the refused step or of the
// data layer (a file busy past the wait, a refused commit; empty when created): everything rolled
// back and ChiaveModello restored. Nothing is shown.
shared::Errore CreaModello(Modello& m, TabelleModello& tab, bool cumulativa = false);

// Saves Testata and Piede into the rows of ChiaveModello in one transaction (a row in edit mode is
// written as it is; a missing row is added); the first refusal rolls everything back, as does a
// failure of the data layer, and comes back to the caller. A row in edit mode that belongs to
// another model is refused (errNoCurrentRecord) before anything is written. RsTestata and RsPiede
// must be open. Nothing is shown. With `pagamenti.riscrivi` the payment methods of the duty lines
// of articles 1..`pagamenti.articoli` follow the account in the same transaction (RsTributi must
// be open): with an account (BolContoDebito) every line with a duty code becomes "G", without one
// the lines holding "G" become "A"; so a save leaves either the old lines or the new ones.
struct PagamentiTributi {
    bool riscrivi = false;
    int articoli = 0;
};
// The header's totals put into Testata inside the saving transaction, before the header row is
// written (the stored rows read there are the ones the header counts); a refusal it returns, or a
// dao::Error it throws, rolls the save back.
using TotaliInTransazione = std::function<shared::Errore(Modello&)>;
shared::Errore SalvaModello(Modello& m, TabelleModello& tab, PagamentiTributi pagamenti = {},
                            const TotaliInTransazione& totali = {});
// Stores in the header row of ChiaveModello only the totals of its articles held in Testata
// (ScriviTotaliTestata), in a transaction of its own, `totali` run in it first; the row held in
// edit mode is written and released, every other column stays as stored; a missing row is not
// added. A refusal rolls back and comes back to the caller, as SalvaModello's; nothing is shown.
// RsTestata must be open.
shared::Errore SalvaTotaliTestata(Modello& m, TabelleModello& tab, const TotaliInTransazione& totali = {});
// The header row of model `chiave` as stored takes the totals `totali` puts into it (the model
// handed to it holds the key and the header's total columns as stored): only those columns are
// written, through a header recordset of its own, so a row a header window holds in edit stays
// held with its pending changes. Meant inside the transaction of the write that changed the rows
// (its own nests in it): the rows and the header's totals are stored together. A missing row is
// not added. A refusal comes back (the caller rolls its write back); nothing is shown.
shared::Errore SalvaTotaliDalleRighe(qint32 chiave, const TotaliInTransazione& totali);

// The checks made when a model is opened, each returning the refusal of the model (a critical box
// titled "SARVEL - ERRORE"), empty when it opens; dao::Error when a table cannot be read.
// Every column that the model store reads or writes is in its table (the message names table and
// column); every stored value of model `chiave` converts into its record field without becoming
// the field's empty value (the message names table, column and value).
shared::Errore ControllaColonneModello();
shared::Errore ControllaValoriModello(qint32 chiave);

// Reads the articles of model `chiave` in the order of their numbers, each as the editor reads
// one: PulisciArticolo, then its row into Articolo, its documents into DocumentiAllegati (none
// when it has no row) and its duty lines into TributiArticolo (left cleared when it has no row);
// then hands its number to `articolo`, which returns false to stop. Each of the three tables is
// read with one query, not one per article, and the table recordsets do not move. Returns the
// number of articles handed over; dao::Error when a table cannot be read.
int LeggiArticoliModello(Modello& m, qint32 chiave, const std::function<bool(int)>& articolo);

// Deletes a model: its documents, duty lines, footer, articles, security row and header, in one
// transaction. A refusal rolls back and comes back as the "ERRORE CANCELLAZIONE" report;
// `tabella` (may be null) then names the table whose rows were refused.
shared::Errore CancellaModello(qint32 chiave, QString* tabella = nullptr);

// The models this program created for a header window and has neither saved nor deleted yet:
// whatever ends the window or the program (the abandon, a refused opening, the forced exit, a
// termination signal) deletes them, so that none stays behind with no catalogue entry on it.
void ModelloInSospeso(qint32 chiave);
void ModelloNonPiuInSospeso(qint32 chiave);
bool ModelloSospeso(qint32 chiave);
// Deletes every model still pending (errors are passed over) and forgets them.
void CancellaModelliInSospeso();

} // namespace model
