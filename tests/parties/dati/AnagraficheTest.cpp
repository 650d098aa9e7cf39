// The party list's query and rows, run on the clients database.
#include "parties/Aiuto.h"
#include "parties/dati/AccessoDiretto.h"

#include <algorithm>
#include <optional>

// The cases name only the filters they set; the others keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using namespace parties;

namespace {

// Runs the party list's queries on a small table of known parties and compares the codes that come
// back, in order. SetUp stores eight parties, righe runs a ready query, and codici builds the
// plain query from the filters with "IT" as the home nation. That plain query is the reference for
// the form that also takes the database and a threshold: it may choose another statement but has
// to give the same rows. The last tests leave the filters and cover the list's cells, the
// identifier indexes and the adding of a party, with what a refused write leaves behind.
class QueryParti : public aiuto::DittaParti {
protected:
    // The expected lists in the tests are these codes, so a party added or changed here changes
    // them too. Several rows are near twins that only a correct filter tells apart: 3 and 4 differ
    // where a typed "%" could act as a wildcard, 7 and 8 where a typed "_" could.
    void SetUp() override
    {
        DittaParti::SetUp();
        aggiungi({1, "D'ANGELO SRL", "01234560997", "", "IT", QString()});
        aggiungi({2, "DANONE", "", "RSSMRA80A01H501U", "IT", QVariant()}); // Null class
        aggiungi({3, "SCONTO 10% SPA", "", "RSSGNN70B02F205X", "IT", "CONTAB   "});
        aggiungi({4, "SCONTO 100 SPA", "", "", "FR", "C"});
        // Nine blanks are a class with nothing in it, which has to count the same as a Null one.
        aggiungi({5, "DUPONT SA", "", "12345678901", "FR", QString(9, ' ')}); // foreign code kept as fiscal code
        aggiungi({6, "DURAND SARL", "FR9876543", "", "FR", QString()});
        aggiungi({7, "A_B SRL", "", "", "IT", QString(), "16121", "GE"});
        aggiungi({8, "AXB SRL", "", "", "IT", QString(), "20121", "MI"});
    }

    // The codes a query reads, in its order.
    static QList<int> righe(const shared::QueryElenco& q)
    {
        // Filled in the order the statement returns its rows, so comparing two lists checks the
        // sort as well as the filter.
        QList<int> r;
        shared::avvio.DbCompleto->readRows(q.sql, q.parametri, [&](const dao::TextRow& riga) {
            r << riga.text(0).toInt();
            return true;
        });
        return r;
    }

    QList<int> codici(const FiltriAnagrafiche& f) { return righe(QueryAnagrafiche(f, QStringLiteral("IT"))); }
};

} // namespace

// Each case names the exact codes, so a row too many fails as much as a missing one. As a
// wildcard, "SCONTO 10%" would also find party 4 (SCONTO 100 SPA), and "A_B" would also find party
// 8 (AXB SRL).
TEST_F(QueryParti, FiltersMatchPrefixesAndTypedCharactersAsThemselves)
{
    struct Caso {
        const char* nome;
        FiltriAnagrafiche filtri;
        QList<int> attesi;
    };
    // The typed code picks the column. With no nation, digits look in the VAT number and also
    // reach a foreign party's fiscal code ("1234" finds 5), while letters look in the fiscal code
    // alone: "FR98" finds nothing although party 6 has that VAT number. Adding nation "FR" opens
    // both columns, and the same text then finds 6.
    const Caso casi[] = {
        {"no filter, every party by code", {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"apostrophe in the name", {.ragione = "D'A"}, {1}},
        {"double quote is an ordinary character", {.ragione = "D\"A"}, {}},
        {"name prefix, any case", {.ragione = "  d "}, {1, 2, 5, 6}},
        {"percent matches only a percent", {.ragione = "SCONTO 10%"}, {3}},
        {"underscore matches only an underscore", {.ragione = "A_B"}, {7}},
        {"backslash is an ordinary character", {.ragione = "A\\"}, {}},
        {"numeric code, empty nation: VAT number", {.codice = "0123456"}, {1}},
        {"letters: fiscal code", {.codice = "RSS"}, {2, 3}},
        {"letters never match the VAT number", {.codice = "FR98"}, {}},
        {"foreign nation: both identifier columns", {.codice = "FR98", .nazione = "FR"}, {6}},
        {"numeric code finds a foreign party added as fiscal code", {.codice = "1234"}, {5}},
        {"national nation: fiscal code only", {.codice = "RSSG", .nazione = "IT"}, {3}},
        {"postcode and province", {.cap = "161", .provincia = "G"}, {7}},
        {"nation", {.nazione = "FR"}, {4, 5, 6}},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(codici(k.filtri), k.attesi) << k.nome;
}

// The form with a threshold picks its plan from the number of matches, so the same filter can run
// as either statement. Each filter is run both ways and held against the plain query, order
// included.
TEST_F(QueryParti, EitherPlanOfTheCodeOrderGivesTheRowsOfTheRangeQuery)
{
    // Names with accents, case, blanks and typed wildcards beside the parties above.
    aggiungi({9, "Dànone bis", "", "", "IT", QString()});
    aggiungi({10, "DÀNONE TER", "", "", "IT", QString()});
    aggiungi({11, "d  ANGELO", "", "", "IT", QString()});
    aggiungi({12, "DANONE   ", "09876543210", "", "IT", QString()});
    aggiungi({13, "ÉCOLE SA", "", "FR13", "FR", QString()});
    aggiungi({14, "ecole sa", "", "FR14", "FR", QString()});
    // Prefixes that differ by case, accent, trailing blanks or a wildcard character come first,
    // where two ways of matching are likeliest to part. The later cases add a class, a reversed
    // sort, another sort column or no name at all.
    const QList<FiltriAnagrafiche> casi = {
        {},
        {.ragione = "D"},
        {.ragione = "d"},
        {.ragione = "DA"},
        {.ragione = "DÀ"},
        {.ragione = "dà"},
        {.ragione = "DANONE"},
        {.ragione = "D  "},
        {.ragione = "É"},
        {.ragione = "E"},
        {.ragione = "A_"},
        {.ragione = "SCONTO 10%"},
        {.ragione = "%"},
        {.ragione = "*"},
        {.codice = "0"},
        {.codice = "FR", .nazione = "FR"},
        {.ragione = "D", .classe = ClasseOperativi},
        {.ragione = "S", .classe = ClasseContabili},
        {.ragione = "D", .tasto = 2},
        {.ragione = "D", .colonna = 2},
        {.ragione = "D", .colonna = 2, .tasto = 2},
        {.cap = "1", .provincia = "G"},
    };
    dao::Database& db = *shared::avvio.DbCompleto;
    for (const FiltriAnagrafiche& f : casi) {
        const QList<int> attesi = righe(QueryAnagrafiche(f, "IT"));
        const std::string nome = (f.ragione + "|" + f.codice + "|" + QString::number(f.colonna)).toStdString();
        // A threshold of 1 walks the code's index whenever a row matches; a high one never does.
        EXPECT_EQ(righe(QueryAnagrafiche(db, f, "IT", 1)), attesi) << nome;
        EXPECT_EQ(righe(QueryAnagrafiche(db, f, "IT", 1000)), attesi) << nome;
    }
    // Fixed lists, because the loop would also pass if both plans were wrong in the same way. Case
    // is ignored but the accent counts: "dà" finds 9 and 10 and leaves out 2 and 12, while
    // "DANONE" does the opposite.
    EXPECT_EQ(righe(QueryAnagrafiche(db, {.ragione = "dà"}, "IT", 1)), (QList<int>{9, 10}));
    EXPECT_EQ(righe(QueryAnagrafiche(db, {.ragione = "DANONE"}, "IT", 1)), (QList<int>{2, 12}));
}

TEST_F(QueryParti, CountOfTheMatchesChoosesTheWalkAlongTheCode)
{
    // Codes 20 to 39 share the prefix, and none of the parties from SetUp has it, so the count is
    // exactly twenty.
    for (int c = 20; c < 40; ++c)
        aggiungi({c, QStringLiteral("ROSSI %1").arg(c)});
    dao::Database& db = *shared::avvio.DbCompleto;
    // Twenty matches: the walk from a threshold of twenty, the ranges below it.
    EXPECT_FALSE(QueryAnagrafiche(db, {.ragione = "ROSSI"}, "IT", 20).sql.contains(">= ?"));
    // One more than the matches is enough to go back to the ranges, so the limit itself belongs to
    // the walk. The text ">= ?" tells the two apart for a name prefix only: a walk for an
    // identifier has a bound of its own on CliCodice.
    EXPECT_TRUE(QueryAnagrafiche(db, {.ragione = "ROSSI"}, "IT", 21).sql.contains(">= ?"));
    // Neither plan sorts every match: the walk follows the code's index, the name order the name's.
    const auto piano = [&](const shared::QueryElenco& q) {
        QString p;
        // SQLite puts the readable description of each plan step in the last column, so only that
        // one is joined.
        db.readRows(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.parametri, [&](const dao::TextRow& r) {
            p += r.text(r.count() - 1) + QLatin1Char(';');
            return true;
        });
        return p;
    };
    const QString percorso = piano(QueryAnagrafiche(db, {.ragione = "ROSSI"}, "IT", 1));
    // SQLite reports a separate sort as a TEMP B-TREE. Its absence means the rows already leave
    // the index in the order asked for, and a reader can stop early without paying for all the
    // matches.
    EXPECT_FALSE(percorso.contains("TEMP B-TREE")) << percorso.toStdString();
    EXPECT_TRUE(percorso.contains("Clienti.primaria")) << percorso.toStdString();
    // Twenty matches are well over the threshold of 1, yet a walk along the code would give the
    // wrong order here, so column 2 keeps the name's ranges.
    const QString perNome = piano(QueryAnagrafiche(db, {.ragione = "ROSSI", .colonna = 2}, "IT", 1));
    EXPECT_FALSE(perNome.contains("TEMP B-TREE")) << perNome.toStdString();
    // Sorted by another column, or without a prefix, the query is the range query.
    EXPECT_TRUE(QueryAnagrafiche(db, {.ragione = "ROSSI", .colonna = 2}, "IT", 1).sql.contains(">= ?"));
    // With no prefix there is nothing to count, so the two forms are compared by their rows.
    EXPECT_EQ(righe(QueryAnagrafiche(db, {.classe = ClasseContabili}, "IT", 1)),
              righe(QueryAnagrafiche({.classe = ClasseContabili}, "IT")));
}

TEST_F(QueryParti, WalkStartsAtTheIdentifiersFirstCodeWithTheSameRows)
{
    // "99" identifiers only late in the code order, one a foreign fiscal code before the VAT
    // numbers, beside others that do not match: the walk's start is the least of both columns.
    for (int c = 20; c < 60; ++c)
        aggiungi({c, QStringLiteral("P %1").arg(c), QStringLiteral("0%1").arg(c), "", "IT", QString()});
    // This is the lowest matching code and it is found only through the fiscal code, since the VAT
    // numbers beginning with "99" start at 61. A start taken from the VAT numbers alone would lose
    // it.
    aggiungi({60, "ESTERA", "", "99FR60", "FR", QString()});
    for (int c = 61; c < 70; ++c)
        aggiungi({c, QStringLiteral("P %1").arg(c), QStringLiteral("99%1").arg(c), "", "IT", QString()});
    aggiungi({70, "ULTIMA", "12345", "", "IT", QString()});
    dao::Database& db = *shared::avvio.DbCompleto;
    const QList<int> tutte = {60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
    QList<int> rovescio = tutte;
    std::reverse(rovescio.begin(), rovescio.end());
    // For "1" the matches lie far apart: party 5 through its foreign fiscal code and party 70
    // through its VAT number. A start read from one column only could begin past the other's first
    // row.
    const struct {
        FiltriAnagrafiche filtri;
        std::optional<QList<int>> attesi; // none: the walk against the range query only
    } casi[] = {
        {{.codice = "99"}, tutte},
        {{.codice = "99", .tasto = 2}, rovescio},
        {{.codice = "996"}, QList<int>{61, 62, 63, 64, 65, 66, 67, 68, 69}},
        {{.codice = "99", .nazione = "IT"}, QList<int>{61, 62, 63, 64, 65, 66, 67, 68, 69}}, // not the foreign one
        {{.codice = "99FR", .nazione = "FR"}, QList<int>{60}},
        {{.codice = "0", .tasto = 2}, std::nullopt},
        {{.codice = "1"}, std::nullopt},
    };
    for (const auto& k : casi) {
        // The reference is run for every case, so those without a fixed list still check the walk.
        const QList<int> attesi = righe(QueryAnagrafiche(k.filtri, "IT"));
        if (k.attesi) {
            EXPECT_EQ(attesi, *k.attesi) << k.filtri.codice.toStdString();
        }
        const shared::QueryElenco percorso = QueryAnagrafiche(db, k.filtri, "IT", 1);
        EXPECT_EQ(righe(percorso), attesi) << k.filtri.codice.toStdString();
    }
    const shared::QueryElenco percorso = QueryAnagrafiche(db, {.codice = "99"}, "IT", 1);
    // Stops the test here if the bound is missing, because the next line takes the last parameter
    // to be the start.
    ASSERT_TRUE(percorso.sql.contains("CliCodice >= ?")) << percorso.sql.toStdString();
    // The fiscal code's first match is 60 and the VAT number's is 61, and the lesser is the start.
    EXPECT_EQ(percorso.parametri.last().toLongLong(), 60);
    // In descending order the walk begins from the other end, so the start is the greater of the
    // two last matches: 69 from the VAT number against 60 from the fiscal code.
    EXPECT_EQ(QueryAnagrafiche(db, {.codice = "99", .tasto = 2}, "IT", 1).parametri.last().toLongLong(), 69);
    // The start is read from the identifiers' indexes alone, never by walking the code's.
    for (const shared::QueryElenco& estremo : EstremiAnagrafiche({.codice = "99"}, "IT")) {
        QString p;
        db.readRows(QStringLiteral("EXPLAIN QUERY PLAN ") + estremo.sql, estremo.parametri, [&](const dao::TextRow& r) {
            p += r.text(r.count() - 1) + QLatin1Char(';');
            return true;
        });
        // A covering index answers without touching the table's rows, which keeps finding the
        // start cheap even when the matches lie late in the code order.
        EXPECT_TRUE(p.contains("COVERING INDEX")) << p.toStdString();
        EXPECT_FALSE(p.contains("Clienti.primaria")) << p.toStdString();
    }
    // Sorted by name there is no walk along the code, so there is no start to look for.
    EXPECT_TRUE(EstremiAnagrafiche({.codice = "99", .colonna = 2}, "IT").empty());
}

TEST_F(QueryParti, IdentifierIndexesAreAddedToAnOlderCompanyFile)
{
    dao::Database& db = *shared::avvio.DbCompleto;
    // Reads the catalogue afresh at each call, so the same check serves before the drop, after it
    // and after the repair. It goes through the alias because each attached SQLite database has
    // its own sqlite_master.
    const auto indici = [&] {
        QStringList n;
        db.readRows(QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'index' AND "
                                   "tbl_name = 'Clienti' ORDER BY name")
                        .arg(db.alias()),
                    {}, [&](const dao::TextRow& r) {
                        // Leaves out the table's other indexes, such as Clienti.primaria, so the
                        // lists hold just the two that the test drops.
                        if (r.text(0).endsWith(QLatin1String("Codice")))
                            n << r.text(0);
                        return true;
                    });
        return n;
    };
    // Listed in name order, as the catalogue query returns them.
    const QStringList nuovi = {"Clienti.CodiceFiscaleCodice", "Clienti.PartitaIvaCodice"};
    EXPECT_EQ(indici(), nuovi);
    // The index name itself contains a dot, so it is quoted apart from the alias; unquoted, SQLite
    // would take the dot as a separator.
    db.execute(QStringLiteral("DROP INDEX \"%1\".\"Clienti.PartitaIvaCodice\"").arg(db.alias()));
    db.execute(QStringLiteral("DROP INDEX \"%1\".\"Clienti.CodiceFiscaleCodice\"").arg(db.alias()));
    EXPECT_TRUE(indici().isEmpty());
    IndiciAnagrafiche(db);
    EXPECT_EQ(indici(), nuovi);
    IndiciAnagrafiche(db); // a file that has them is left as it is
    EXPECT_EQ(indici(), nuovi);
}

TEST_F(QueryParti, ClassesSplitBlankAndNullFromFilled)
{
    // Parties 1, 2 and 5 reach the same group by different values: an empty string, a Null and
    // nine blanks. In SQL a Null compared with a blank is neither true nor false, so a bare
    // comparison would drop party 2 from both groups.
    EXPECT_EQ(codici({.classe = ClasseOperativi}), (QList<int>{1, 2, 5, 6, 7, 8}));
    EXPECT_EQ(codici({.classe = ClasseContabili}), (QList<int>{3, 4}));
    EXPECT_EQ(codici({.classe = ClasseTutti}), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(QueryParti, SortByListColumnThenCode)
{
    // DUPONT, DURAND, SCONTO by name. A tasto of 2 turns the order round, as the next line shows.
    EXPECT_EQ(codici({.nazione = "FR", .colonna = 2, .tasto = 1}), (QList<int>{5, 6, 4}));
    EXPECT_EQ(codici({.nazione = "FR", .colonna = 2, .tasto = 2}), (QList<int>{4, 6, 5}));
    EXPECT_EQ(codici({.nazione = "FR", .colonna = 0, .tasto = 2}), (QList<int>{6, 5, 4}));
    // The sort field comes from the column table only: anything else sorts by code.
    EXPECT_EQ(CampoOrdine(2), "CliRagsoc");
    EXPECT_EQ(CampoOrdine(99), "CliCodice");
    EXPECT_EQ(codici({.nazione = "FR", .colonna = 42}), (QList<int>{4, 5, 6}));
    // The text typed is a bound value, never part of the statement.
    const QString sql = QueryAnagrafiche({.ragione = "X", .colonna = 2, .tasto = 2}, "IT").sql;
    // Holds only while the statement's own text has no capital X; a keyword such as EXISTS would
    // fail it without any typed text having leaked in.
    EXPECT_FALSE(sql.contains("X"));
}

TEST_F(QueryParti, RowCellsWithVatNumberOrFiscalCodeAndEmptyNulls)
{
    shared::avvio.DbCompleto->execute("UPDATE Clienti SET CliTelefono = NULL WHERE CliCodice = 2");
    // A code wider than its column, and accented letters.
    shared::avvio.DbCompleto->execute(
        "UPDATE Clienti SET CliCodice = 1234567, CliRagsoc = 'CAFFÈ PERÙ SRL' WHERE CliCodice = 8");
    // Sorted by code, so the party renumbered to 1234567 is still the last row and the others keep
    // their places.
    const shared::QueryElenco q = QueryAnagrafiche({.colonna = 0}, "IT");
    QStringList righe;
    shared::avvio.DbCompleto->readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        righe << RigaAnagrafica(r, "\t");
        return true;
    });
    ASSERT_EQ(righe.size(), 8);
    // The code is set to the right in six characters. The seven digits of the last row are wider
    // than that and are shown whole, not cut.
    EXPECT_EQ(righe[0], "     1\t01234560997\tD'ANGELO SRL\tVIA ROMA 1\t\tGENOVA\t\tIT\t010 1");
    // Party 2 has no VAT number, so the same cell shows its fiscal code.
    EXPECT_EQ(righe[1].split('\t')[1], "RSSMRA80A01H501U");
    EXPECT_EQ(righe[1].split('\t')[8], "");
    EXPECT_EQ(righe[3].split('\t')[1], " "); // neither identifier
    // Empty cells keep their separators, so a row with blanks in it still splits into every
    // column.
    EXPECT_EQ(righe[0].split('\t').size(), ColonneAnagrafiche);
    EXPECT_EQ(righe[7].split('\t')[0], "1234567");
    EXPECT_EQ(righe[7].split('\t')[2], "CAFFÈ PERÙ SRL");
}

TEST_F(QueryParti, APartyAddedTakesTheNextCodeOrNothingIsStored)
{
    // ABORT undoes the refused statement but leaves the transaction around it open. The level of 0
    // checked below therefore shows that AggiungiCliente ends the transaction itself.
    shared::avvio.DbCompleto->execute("CREATE TRIGGER " + shared::avvio.DbCompleto->alias() +
                                      ".rifiuta BEFORE INSERT ON Clienti WHEN NEW.CliRagsoc LIKE 'RIFIUTA%' "
                                      "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    // The refusal's box waits with the transaction, and its locks, gone.
    risposte.onShow = [](const forms::ShownBox& box) {
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0) << box.text.toStdString();
    };
    shared::TabellaDati clienti = ApriTabellaClienti();
    struct Caso {
        QString ragione;
        bool stored;
        qint32 codice;
    };
    // The refused party comes first and the stored one then takes 9, straight after the eight from
    // SetUp, so a failed attempt uses up no code.
    for (const Caso& k : {Caso{"RIFIUTA SPA", false, 0}, Caso{"UNA RAGIONE SOCIALE LUNGA SPA", true, 9}}) {
        shared::RecordCliente c;
        c.CliRagsoc = k.ragione;
        EXPECT_EQ(AggiungiCliente(*clienti, c, "INSERIMENTO ANAGRAFICA"), k.stored) << k.ragione.toStdString();
        EXPECT_EQ(c.CliCodice, k.codice);
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        // The recordset is shared by both rounds: a row left half added by the refusal would still
        // be pending when the next party is written.
        EXPECT_EQ(clienti->editMode(), dao::EditMode::None);
    }
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.startsWith("ERRORE AGGIORNAMENTO\nINSERIMENTO ANAGRAFICA\nErrore:  "));
    EXPECT_EQ(righeClienti(), 9);
    auto rs = shared::avvio.DbCompleto->openSnapshot("SELECT CliAcronimo FROM Clienti WHERE CliCodice = 9");
    // The short name is filled from the start of the long one, which is cut before "LUNGA".
    EXPECT_EQ((*rs)[0].text().trimmed(), "UNA RAGIONE SOCIALE");
    ChiudiTabellaClienti(clienti);
    EXPECT_FALSE(clienti);
    risposte.onShow = nullptr;
}

// With every code below the reserved one taken, the next code is the reserved party's: the write
// is refused, the reserved row left as it was.
TEST_F(QueryParti, APartyAddedNeverWritesOverTheReservedCode)
{
    // Codes between 8 and this one are still free, yet the write below is refused: the next code
    // is one past the greatest below the reserved one, and gaps are not filled.
    aggiungi({CodiceRiservato - 1, "ULTIMA SRL", "", "", "IT", QString()});
    aggiungi({CodiceRiservato, "RISERVATA", "", "", "IT", QString()});
    shared::TabellaDati clienti = ApriTabellaClienti();
    shared::RecordCliente c;
    c.CliRagsoc = "NUOVA SRL";
    EXPECT_FALSE(AggiungiCliente(*clienti, c, "INSERIMENTO ANAGRAFICA"));
    // The code that was tried is not left in the record, so the caller cannot take the party for a
    // stored one.
    EXPECT_EQ(c.CliCodice, 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // 3022 is the DAO error for a duplicate key: the table's own key stops the write.
    EXPECT_TRUE(risposte.last().text.startsWith("ERRORE AGGIORNAMENTO\nINSERIMENTO ANAGRAFICA\nErrore:  3022"))
        << risposte.last().text.toStdString();
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    ChiudiTabellaClienti(clienti);
    auto rs = shared::avvio.DbCompleto->openSnapshot(
        QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE CliCodice = %1").arg(CodiceRiservato));
    EXPECT_EQ((*rs)[0].text().trimmed(), "RISERVATA");
}
