#pragma once
// The model catalogue without widgets: the list query and its rows, the entry of the catalogue
// as the entry panel holds it, the register series and the EDI authorisations it names.
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/servizi/Maniglie.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace catalogue {

// Search modes of the catalogue list.
enum ModoRicerca : int { RicercaNessuna = 0, RicercaCodice = 1, RicercaDescrizione = 2 };

// Title line of the list for a search mode.
QString TitoloCatalogo(int modo);

// One catalogue row as the list shows it.
struct VoceElenco {
    QString codice;
    QString nome;
    qint64 bolla = 0;
    qint64 distinta = 0;
    QString autorizzazione;
    QString serie;
    qint64 utenteCod = 0;
    QString utenteDes;
    QString awb;
    QString day;
    bool dayNullo = false;
};
// The list row: code and description (or the other way round), the two base declarations
// right-aligned in 6, authorisation, series, remote sending, user, AWB and numbering letter.
QString RigaCatalogo(const VoceElenco& v, int modo);

// The typed search text as the engine's pattern "text*": "*" and "?" stay wildcards, every
// other character (apostrophes, "%", "_") matches itself. For `LIKE ? ESCAPE '\'`.
QString SchemaRicerca(const QString& testo);

// The list of the direction whose code (or description) begins with `testo`, read a few rows at
// a time from either end: the range of the index that the text's part before its first wildcard
// gives, in the index's order (by description: description, then code). A "?" there with fixed
// text after it is stepped over: the read seeks, one after the other, the characters the file
// holds in its place, and reads for each only the range of the text with that character in
// place of the "?" (a few dozen characters at most; past them the rest of the range is read
// whole). Each read is queries of its own that go on from the key of a row read, so no read stays
// open while the list waits to be scrolled. The direction and the text are bound values.
class LetturaCatalogo {
public:
    LetturaCatalogo(const QString& tipoImEx, const QString& testo, int modo);
    struct Riga {
        QString testo;
        QVariant chiave; // the code; by description, the description and the code
    };
    // At most `quante` rows after the row whose key is `da` (null: from the first row); with
    // `indietro` the rows before it (null: from the last row), nearest first. The engine's order,
    // which the list's may differ from for a code holding a control character. `db` is the models
    // database.
    QList<Riga> Leggi(const shared::ArchivioDati& db, const QVariant& da, bool indietro, int quante) const;
    // The queries, with their values, of that read, in the order Leggi runs them (it runs them to
    // know them).
    QList<shared::QueryElenco> Query(const shared::ArchivioDati& db, int quante, const QVariant& da = QVariant(),
                                     bool indietro = false) const;
    // Characters stepped over in one read before the rest of the range is read whole.
    static constexpr int MaxSalti = 64;

private:
    QList<Riga> Leggi(const shared::ArchivioDati& db, const QVariant& da, bool indietro, int quante,
                      QList<shared::QueryElenco>* eseguite) const;
    QString tipoImEx_;
    QString schema_;        // the LIKE pattern
    QString inizio_, fine_; // the range of the text before its first wildcard (fine_ null: none)
    qsizetype salto_ = -1;  // the place of the "?" stepped over, -1 none
    QString dopo_;          // the fixed text after it
    int modo_;
};

// Every row of that list, in its order.
QStringList RigheCatalogo(const shared::ArchivioDati& db, const QString& tipoImEx, const QString& testo, int modo);

// The entry code held in a list row: columns 1-20 (by code) or 32-51 (by description), trimmed.
QString CodiceDaRiga(const QString& riga, int modo);
// The searched column of a row: its code (by code, 20) or its description (by description, 30),
// trimmed.
QString ChiaveDaRiga(const QString& riga, int modo);

// The entry panel's own copy of a catalogue row (the code is CodiceDichiarante, the selection
// strings live in the catalogue entry of the field-selection windows, sceltaCampi.Bolla).
struct VoceDettaglio {
    QString DicNome;
    QString DicBolla = QStringLiteral("0");
    QString DicDistinta = QStringLiteral("0");
    QString DicAutorizzazione;
    QString DicSerieSemplificata;
    QString DicDocDest;
    QString DicDocFirma;
    QString DicDocR11;
    QString DicDocR12;
    QString DicUtenteDes;
    qint32 DicUtenteCod = 0;
    QString DicAWB = QStringLiteral("N");
    QString DicDay = QStringLiteral("N");
    // The series could not be read: the stored DicDay is kept as it is (not written).
    bool DicDayTenuto = false;
    int DicGgLimite = 0;
    QString NumeroSerie = QStringLiteral(" "); // 6-digit register number and check letter
};

// A model number box as stored: its trimmed digits, 0 for a blank box, a text that is not a
// whole number or one beyond the field's range.
qint32 NumeroModello(const QString& testo);
// True when the text is a whole number the model-number field can hold.
bool NumeroModelloValido(const QString& testo);

// The EDI user's folder name becomes one folder inside the documents folder: a name with "/",
// "\", ".." or a control character is refused.
bool NomeUtenteValido(const QString& nome);
inline constexpr const char* MsgUtenteNonValido = "NOME UTENTE NON VALIDO: NON USARE / \\ .. O CARATTERI DI CONTROLLO";

// Register series.
struct SerieLetta {
    QString numero;      // "" empty code, "#" unknown series, "  " no register number, else 7 characters
    QString lettera;     // pre-notice numbering letter (export only)
    bool errore = false; // the series table could not be read (already reported)
};
// Reads a series of TabellaSerieSemplificata; an error shows "ERRORE IN APERTURA TABELLA SERIE PS".
SerieLetta LeggiSerie(const QString& codice, const QString& tipoImEx);
// The short number beside "AUTORIZZ.": characters 3-6 of the number, a blank and its last one.
QString EtichettaSerie(const QString& numero);
// Names of the pre-notice numbering kinds, indexes 0 to 3.
const QStringList& TipiNumerazione();
// The kind whose first letter is `lettera` (case as written), "" for none.
QString NomeNumerazione(const QString& lettera);

// Picker rows, at most 100, in the order of the query: series ("C" load registers only for
// export) and EDI authorisations. A table that cannot be read gives no rows.
constexpr int MaxRighePicker = 100;
QStringList RigheSerie(const QString& tipoImEx);
QStringList RigheAutorizzazioni();
// "#" when the code is not blank and no EDI authorisation has it, or the table cannot be read
// (after its message "ERRORE IN APERTURA TABELLA AUTORIZZAZIONI"; `illeggibile`, when given, then
// set: the code is not known to be missing).
QString AutorizzazioneInesistente(const QString& codice, bool* illeggibile = nullptr);

// Abandons a change in progress on the catalogue row (shared::tabelleComuni.RsModelli, when open),
// its record lock with it.
void AbbandonaModificaCatalogo();

// The catalogue table as the entry panel reads and writes it (shared::tabelleComuni.RsModelli).
// Every function but CatalogoAperto wants it open.
bool CatalogoAperto();
// Seeks the entry of `tipoImEx` and `codice` on the primary index, the table then standing on it:
// false when missing.
bool TrovaVoceCatalogo(const QString& tipoImEx, const QString& codice);
// An entry of `tipoImEx` whose code begins with `codice` and is longer than its column (written so
// by another program): its code's start and length, for the message; empty when there is none.
QString CodiceOltreColonna(const QString& tipoImEx, const QString& codice);
// The entry the table stands on: its code, the entry (without its register number, which the
// series gives), whether its numbering letter is null (the series' letter stands in) and the
// letters of its field selections.
struct VoceCatalogo {
    QString codice;
    VoceDettaglio voce;
    bool dayNullo = false;
    QString cmpTesta, cmpCorpo, cmpPiede;
};
VoceCatalogo LeggiVoceCatalogo();
// The row the table stands on is in edit or being added.
bool VoceInModifica();
// The record wrappers on the catalogue row, context "MODELLO": the row the table stands on put in
// edit, a new row begun, the row stored; 0 or the error number after its box.
int ModificaVoceCatalogo();
int AggiungiVoceCatalogo();
int AggiornaVoceCatalogo();
// The entry `v` of `tipoImEx` and `codice` into the row in edit, with the field selections
// (trailing blanks only taken off: a leading blank is the letter of position 1). A value a field
// refuses drops the row's change and throws its dao::Error.
void ScriviVoceCatalogo(const QString& tipoImEx, const QString& codice, const VoceDettaglio& v, const QString& cmpTesta,
                        const QString& cmpCorpo, const QString& cmpPiede);
// Drops a change in progress and deletes the row the table stands on (its refusal shown).
void EliminaVoceCatalogo();
// The register series and EDI authorisation of the entry written into its base declarations
// (the two model numbers), each under its record lock: a declaration missing is left alone, one
// another user holds is reported and not written; the entry stays stored either way.
void AggiornaBasiVoce(const VoceDettaglio& v);

} // namespace catalogue
