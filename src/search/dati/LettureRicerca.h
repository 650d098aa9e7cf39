#pragma once
// Table access of the declaration search: the query over the stored declarations that have an
// EDI outcome (filters bound, ordering from the program's own table of leads), the rows of the
// result list made from its rows, the register list and the deletion of a declaration.
#include "platform/dao_values/dao_values.h"
#include "shared/accesso/ElenchiRicerca.h"
#include "shared/servizi/Maniglie.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace search {

// The filters as the boxes hold them (texts as typed), the article detail and the sort.
struct FiltriBolle {
    QString esportatore;                         // box 1: exporter's VAT number or fiscal code, beginning
    QString formulario, dichiarazione, transito; // boxes 3, 4, 5: box 1 of the form, equal
    QString dogana;                              // box 19: customs section, equal
    QString taric;                               // box 20: tariff code, beginning
    QString addizionale1, addizionale2;          // boxes 21, 22: additional codes, as four digits
    QString nazione;                             // box 23: country of destination (export) or provenance
    QString registro;                            // box 30: register series, beginning
    QString numeroDa, numeroA;                   // boxes 31, 32: register numbers
    QString giornoDa, meseDa, annoDa;            // boxes 33 to 35: lower register date
    QString giornoA, meseA, annoA;               // boxes 36 to 38: upper register date
    bool dettaglio = false;                      // one row per article (ArticoliSN ticked)
    int colonna = 0;                             // the list column whose fields lead the order (0 none)
    int pulsante = 1;                            // the mouse button that chose it: 1 ascending, else descending
};

// The number in a digits box as the platform's Val reads it: its leading digits, 0 for none.
qint64 Valore(const QString& testo);

// Columns of the list.
inline constexpr int ColonneBolle = 18;

// The day, month and year boxes as a date: a null date when they make none (a blank box, a day or
// month out of range, 31/02). A year of one or two digits is read as the platform reads it: 0 to
// 29 in the 2000s, 30 to 99 in the 1900s.
QDate DataCaselle(const QString& giorno, const QString& mese, const QString& anno);

// The search: every article row of a declaration with an outcome row, joined with its header,
// declared on day 0 or later; each typed value a bound parameter (prefixes as LIKE patterns with
// "%", "_" and "\" escaped, so they match themselves), the ordering lead of `f.colonna` and then
// the key and the article. Missing upper bounds: 9999999 for a register number, `oggi` for a
// register date; an upper date alone adds nothing. Box 20's first 8 digits select on
// Bol33Taric8 and, in import, its digits 9 and 10 on Bol33Taric2.
shared::QueryElenco QueryBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi);

// A row of the list made from a row of the query: its text (cells separated by tabs), and what
// the commands use, kept with the row: key, article, dates, cumulative flag.
struct RigaBolla {
    QString testo;
    qint32 chiave = 0;
    int articolo = 0;
    QDate dataDichiarazione; // null when the row has none
    QDate dataAccettazione;
    bool serieAPunto = false; // the register series begins with "." (its cell in red)
    int lunghezzaPiva = 0;    // trimmed length of the exporter's and of the declarant's VAT text
    int lunghezzaDichiarante = 0;
};

// Reads the row's key, article and VAT lengths; with `testo` its dates, series and text too.
void LeggiRigaBolla(const dao::TextRow& r, bool esportazione, bool testo, RigaBolla& riga);

// The first and the last key of the declarations a search found (none when `prima` > `ultima`):
// every row of its list lies between them.
struct ChiaviTrovate {
    qint64 prima = 0;
    qint64 ultima = -1;
};

// The list read a page at a time, in the order of QueryBolle, each read a query of its own that
// goes on from the order fields of a row read (so no read stays open while the list waits):
// the rows the list shows, every article with the detail, else article 1 only.
class LetturaBolle {
public:
    // In the keys' order with a register filter or the exporter's, the page's keys are taken from
    // the index of the filter that lets through the fewest declarations, among those the file has
    // a search index for, each of several counted up to `scelta` (none while they are not read
    // together by their blocks and all of them are over it); one alone that lets through more than
    // `larga` is first read along the keys, for at most `passi` thousand steps of the engine a
    // read; among several, one without its block index over `larga` gives each read its keys past
    // the row read, sorted, their rows read a part at a time. Where no filter's index gives the
    // keys (the file lacks them, or all filters are too wide to choose), each read walks the keys
    // between the bounds the filters' indexes on the field and the key set, for at most `cammino`
    // thousand steps (a hundredth where nothing bounds the walk), then takes the page's keys as the
    // engine plans the headers' filters and reads their rows by key.
    LetturaBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi, qint64 larga = 2000, int passi = 25,
                 qint64 scelta = 50000, int cammino = 1000);
    struct Riga {
        RigaBolla riga;
        QVariantList ordine; // the values of the order's fields, where the next read goes on from
    };
    // At most `quante` rows after the row whose order fields are `da` (empty: from the first
    // row); with `indietro` the rows before it (empty: from the last row), nearest first. With
    // `avanti`, asked as the reads run, the read ends when it returns false, the rows read until
    // then handed back and `*interrotta` set. `trovate`, where the count has them, bound the reads
    // along the keys.
    // `db` is the models database.
    std::vector<Riga> Leggi(const shared::ArchivioDati& db, const QVariantList& da, bool indietro, int quante,
                            const std::function<bool()>& avanti = {}, bool* interrotta = nullptr,
                            const ChiaviTrovate* trovate = nullptr) const;
    // The SQL and values of the first read of `quante` rows.
    shared::QueryElenco Query(const shared::ArchivioDati& db, int quante) const;
    // The reads walk the keys between the bounds the filters' indexes give (no index gives a
    // page its keys): the count's keys, once it has them, bound them at once.
    bool LungoLeChiavi(const shared::ArchivioDati& db) const;

private:
    // The select list, tables and filters of the reads: a prefix filter or a range of register
    // numbers that lets many rows through is tested along the order's index rather than served by
    // its own (chosen once).
    const QString& Sorgente(const shared::ArchivioDati& db) const;
    struct Dati;
    std::shared_ptr<const Dati> d_;
};

// The declarations the search finds (each once, also when a sort scatters its articles) and the
// longest exporter and declarant VAT texts of their headers, counted a range of keys at a time,
// or with a register filter (series, numbers, dates) or a narrow exporter's prefix a range of
// that filter's index at a time: each step reads only its own range. With several, a sample of
// the headers names the narrowest when one is clearly so; else the first steps walk their indexes
// side by side, counting nothing, until one ends: the narrowest, which the count then walks. A
// file without a filter's index on the field and the key walks the schema's own index on the
// field (with the row number), or tests the filter on the rows.
class ConteggioBolle {
public:
    // An exporter's prefix that lets through fewer than `ristretto` headers (0: a third of the
    // file's rows; alone, with its block index, a twentieth) is counted along its own index, a
    // wider one along the keys.
    ConteggioBolle(const FiltriBolle& f, bool esportazione, const QDate& oggi, qint64 ristretto = 0);
    // Counts the next `chiavi` key values from the first key not yet counted (with a register
    // filter the next `chiavi` entries of its index, about as many on a field of numbers once a
    // step has walked them); true once every key is counted. With `avanti`, asked as the step's
    // reads run, the step ends when it returns false (Interrotto), keeping the parts of a range of
    // keys or of a field of numbers it counted, else counting nothing.
    bool Passo(const shared::ArchivioDati& db, qint64 chiavi = 20000, const std::function<bool()>& avanti = {});
    // One pass of the count between the user's keys: steps while `ms` (the pass's clock, in
    // milliseconds from its start) leaves a step's aim (`kPassoMs`) and a quarter before `durata`.
    // Every read of the pass ends at `durata`, whatever step it belongs to: a step so ended keeps
    // only the parts it counted, and the next takes a quarter of its keys when it had two aims'
    // time; the smallest
    // step (`kChiaviMinime`) always runs whole, so that the count ends on a machine however slow.
    // Each step's keys are sized on the last one's time, at most twice as many. True once every
    // key is counted.
    bool Passaggio(const shared::ArchivioDati& db, double durata, const std::function<double()>& ms);
    static constexpr qint64 kChiaviPrimoPasso = 1000;
    static constexpr qint64 kChiaviMinime = 50;
    static constexpr double kPassoMs = 8;
    bool Finito() const { return finito_; }
    // The keys of the next step of a pass.
    qint64 ChiaviPasso() const { return chiaviPasso_; }
    // The last step ended by `avanti` before it counted its range.
    bool Interrotto() const { return interrotto_; }
    int Bolle() const { return bolle_; }
    int LunghezzaPiva() const { return piva_; }
    int LunghezzaDichiarante() const { return dichiarante_; }
    // Once every key is counted, on a file no program changed from the count's first step until
    // now (asked of the file): the keys of the declarations counted, a superset of the list's.
    std::optional<ChiaviTrovate> Trovate(const shared::ArchivioDati& db) const;
    // The SQL and values that count every key in one read, as the steps read `db`.
    shared::QueryElenco Query(const shared::ArchivioDati& db) const;
    // The SQL and values of the next step's count (its range up to the end of the file): a range
    // of keys or, with a register filter, a range of the filter's own index.
    shared::QueryElenco QueryPasso(const shared::ArchivioDati& db) const;

private:
    struct Dati;
    std::shared_ptr<Dati> d_;
    bool finito_ = false, interrotto_ = false;
    qint64 chiaviPasso_ = kChiaviPrimoPasso; // keys of the next step of a pass
    int bolle_ = 0, piva_ = 0, dichiarante_ = 0;
    ChiaviTrovate chiavi_{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    // The file's version at the first step, and whether it was still so when the count ended.
    std::optional<std::pair<qint64, qint64>> versione_;
    bool stabile_ = false;
    bool Conta(const shared::ArchivioDati& db, qint64 chiavi, const std::function<bool()>& avanti);
};

// The register series of the list (code and description), in export without the discharge
// series ("S"); `gruppo` (trimmed, when not blank) the discharge group they must belong to.
shared::QueryElenco QueryRegistriPS(bool esportazione, const QString& gruppo);
// The rows of that list into `righe`, at most `massimo`: the code padded to `lunghezzaCodice`,
// "-", the description padded to `lunghezzaDescrizione`. Throws dao::Error when the table cannot
// be read, the rows read until then in `righe`.
void RigheRegistriPS(bool esportazione, const QString& gruppo, int lunghezzaCodice, int lunghezzaDescrizione,
                     int massimo, QStringList& righe);

// Deletes declaration `chiave` (documents, duty lines, footer, articles, security row, header) in
// one transaction; its outcome row stays. False after a refusal, everything rolled back, with the
// table refused in `tabella`. A key of 0 or less deletes nothing.
bool CancellaBolla(qint32 chiave, QString& tabella);

} // namespace search
