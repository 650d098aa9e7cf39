// The catalogue rules without the window: list rows and query, register series, authorisations,
// model numbers, the EDI user's folder name and the entry as the entry panel stores it.
#include "catalogue/dati/VociProva.h"
#include "catalogue/dati/Catalogo.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "support/Ditta.h"

#include "platform/os/columns.h"

#include <gtest/gtest.h>

using namespace catalogue;
using testsupport::ConDitta;

using testsupport::AggiungiVociProva;

namespace {

// Writes straight to the database with bound values, so the tests prepare their rows without going
// through the catalogue functions they check.
void Esegui(const QString& sql, const QVariantList& parametri = {}) { shared::avvio.DbDogana->execute(sql, parametri); }

// Only direction, code and description vary. The day is stored as an empty string, not NULL, which
// matters because the two are shown differently; tests that need unset columns write their own
// INSERT.
void AggiungiVoce(const QString& direzione, const QString& codice, const QString& nome)
{
    Esegui(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome, DicBolla, DicDistinta, "
                          "DicAutorizzazione, DicSerieSemplificata, DicGgLimite, DicUtenteCod, DicUtenteDes, DicAWB, "
                          "DicDay) VALUES (?, ?, ?, 0, 0, '', '', 0, 0, '', 'N', '')"),
           {direzione, codice, nome});
}

// The last three values are QVariant so that a default-built one stores NULL, which the series
// tests need to tell from 0 or from an empty text.
void AggiungiSerie(const QString& codice, const QString& carScar, const QVariant& numero, const QVariant& cin,
                   const QVariant& tipo)
{
    Esegui(QStringLiteral("INSERT INTO TabellaSerieSemplificata (SspCodice, SspDescrizione, SspCarScar, "
                          "SspMeccanogNum, SspMeccanogCin, SspTipoProtocollo) VALUES (?, 'SERIE', ?, ?, ?, ?)"),
           {codice, carScar, numero, cin, tipo});
}

} // namespace

// The offsets fix the row layout. Code (20), a blank and description (30) fill the first 51
// columns, and searching by description only swaps the two: 20 + 1 + 30 and 30 + 1 + 20 both give
// 51. The rest therefore starts at column 51 in either mode, and the whole row is 104 long.
TEST(CatalogoRighe, ColumnsOfBothSearchModes)
{
    VoceElenco v;
    v.codice = QStringLiteral("AEREO");
    v.nome = QStringLiteral("ESPORTAZIONE VIA AEREA");
    v.bolla = 815;
    v.distinta = 0;
    v.autorizzazione = QStringLiteral("A01");
    v.serie = QStringLiteral("PS01");
    v.utenteCod = 7;
    v.utenteDes = QStringLiteral("MALPENSA");
    v.awb = QStringLiteral("S");
    v.day = QStringLiteral("P");
    const QString perCodice = RigaCatalogo(v, RicercaCodice);
    ASSERT_EQ(perCodice.size(), 104);
    EXPECT_EQ(perCodice.mid(0, 20), QStringLiteral("AEREO").leftJustified(20));
    EXPECT_EQ(perCodice.mid(21, 30), QStringLiteral("ESPORTAZIONE VIA AEREA").leftJustified(30));
    EXPECT_EQ(perCodice.mid(51, 6), QStringLiteral("   815"));
    EXPECT_EQ(perCodice.mid(58, 6), QStringLiteral("     0"));
    EXPECT_EQ(perCodice.mid(66, 6), QStringLiteral("A01   "));
    EXPECT_EQ(perCodice.mid(72, 11), QStringLiteral("PS01       "));
    // A user code of 7 shows as "S"; in the next test, where none is set, the same column shows
    // "N".
    EXPECT_EQ(perCodice.mid(83, 2), QStringLiteral("S "));
    EXPECT_EQ(perCodice.mid(97, 7), QStringLiteral("  S   P"));
    const QString perDescrizione = RigaCatalogo(v, RicercaDescrizione);
    EXPECT_EQ(perDescrizione.mid(0, 30), QStringLiteral("ESPORTAZIONE VIA AEREA").leftJustified(30));
    EXPECT_EQ(perDescrizione.mid(31, 20), QStringLiteral("AEREO").leftJustified(20));
    EXPECT_EQ(perDescrizione.mid(51), perCodice.mid(51));
    // The code is found by its position, so the mode passed here must be the one the row was built
    // with. The key is whatever fills the first column, without its padding.
    EXPECT_EQ(CodiceDaRiga(perCodice, RicercaCodice), QStringLiteral("AEREO"));
    EXPECT_EQ(CodiceDaRiga(perDescrizione, RicercaDescrizione), QStringLiteral("AEREO"));
    EXPECT_EQ(ChiaveDaRiga(perDescrizione, RicercaDescrizione), QStringLiteral("ESPORTAZIONE VIA AEREA"));
}

// Numbers are padded to six places but never cut. The seven digits of 1234567 push everything
// after them one place to the right, so the row grows from 104 to 105 and the "N" of column 83 is
// found at 84.
TEST(CatalogoRighe, SevenDigitNumberWidensItsColumnAndMissingDayShowsN)
{
    VoceElenco v;
    v.codice = QStringLiteral("X");
    v.distinta = 1234567;
    v.dayNullo = true;
    const QString r = RigaCatalogo(v, RicercaCodice);
    EXPECT_EQ(r.mid(51, 6), QStringLiteral("     0"));
    EXPECT_EQ(r.mid(58, 7), QStringLiteral("1234567"));
    EXPECT_EQ(r.size(), 105);
    EXPECT_EQ(r.right(7), QStringLiteral("  N   N"));
    EXPECT_EQ(r.mid(84, 2), QStringLiteral("N ")); // remote sending one column further right
    // An empty day that is not null adds no character at all: the row is 105 - 1 = 104 long
    // although the wide number is still there.
    v.dayNullo = false;
    v.day.clear();
    EXPECT_EQ(RigaCatalogo(v, RicercaCodice).size(), 104);
}

TEST(CatalogoRighe, LongTextsAreCutToTheirColumns)
{
    VoceElenco v;
    v.codice = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");         // 25: cut to 20
    v.nome = QStringLiteral("DESCRIZIONE MOLTO LUNGA DEL MODELLO"); // 35: cut to 30
    v.autorizzazione = QStringLiteral("A0123456");                  // 8: cut to 6
    v.utenteDes = QStringLiteral("UTENTE CON NOME LUNGO");          // cut to 12
    v.day = QStringLiteral("P");
    const QString r = RigaCatalogo(v, RicercaCodice);
    EXPECT_EQ(r.size(), 104);
    // 20 characters of the code and the separating blank, which stays even when the code fills its
    // column; otherwise code and description would run together.
    EXPECT_EQ(r.left(21), QStringLiteral("ABCDEFGHIJKLMNOPQRST "));
    EXPECT_EQ(r.mid(21, 30), QStringLiteral("DESCRIZIONE MOLTO LUNGA DEL MO"));
    EXPECT_EQ(r.mid(66, 6), QStringLiteral("A01234"));
    EXPECT_EQ(r.mid(85, 12), QStringLiteral("UTENTE CON N"));
    const QString d = RigaCatalogo(v, RicercaDescrizione);
    EXPECT_EQ(d.left(51), QStringLiteral("DESCRIZIONE MOLTO LUNGA DEL MO ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(d.mid(51), r.mid(51));
}

// An emoji, a joined emoji or a letter with a combining accent is one column: the later columns
// (BOLLA, DIST. and the rest) stay in their places, a cut never halves one, and the code and the
// key read back from the row.
TEST(CatalogoRighe, ColumnsAreCountedAsTheReaderSeesThem)
{
    // Each of these signs takes one column but several QChars: 2 for the single emoji, 2 + 1 + 2 =
    // 5 for the joined pair, 2 for the letter and its accent. Any padding or cut based on size()
    // would shift the later columns.
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString famiglia = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QString acuta = QStringLiteral("E") + QChar(0x0301);
    // The same entry with a plain "X" where the sign goes. Its row has one QChar per column, so
    // its size and its tail serve as the expected values for the others.
    VoceElenco semplice;
    semplice.codice = QStringLiteral("AEREOX");
    semplice.nome = QStringLiteral("VIA X AEREA");
    semplice.bolla = 815;
    semplice.distinta = 7;
    semplice.day = QStringLiteral("P");
    for (const QString& segno : {faccina, famiglia, acuta}) {
        VoceElenco v = semplice;
        v.codice = QStringLiteral("AEREO") + segno;
        v.nome = QStringLiteral("VIA ") + segno + QStringLiteral(" AEREA");
        for (const int modo : {RicercaCodice, RicercaDescrizione}) {
            const QString r = RigaCatalogo(v, modo);
            const QString s = RigaCatalogo(semplice, modo);
            EXPECT_EQ(os::columnCount(r), s.size());
            // Column 51 has to be turned into a string position first, since the sign before it
            // makes the two differ.
            EXPECT_EQ(r.mid(os::positionOfColumn(r, 51)), s.mid(51)) << modo;
            EXPECT_EQ(CodiceDaRiga(r, modo), v.codice);
            EXPECT_EQ(ChiaveDaRiga(r, modo), modo == RicercaDescrizione ? v.nome : v.codice);
        }
        // Cut at 20 columns: the one in 20th place stays whole.
        v.codice = QStringLiteral("ABCDEFGHIJKLMNOPQRS") + segno + QStringLiteral("XYZ");
        const QString r = RigaCatalogo(v, RicercaCodice);
        EXPECT_EQ(CodiceDaRiga(r, RicercaCodice), QStringLiteral("ABCDEFGHIJKLMNOPQRS") + segno);
        EXPECT_EQ(os::columnCount(r), 104);
    }
}

TEST(CatalogoRighe, TitleLines)
{
    // The text before this tail is 52 characters long in both modes, 7 + 15 + 11 + 19 and 12 + 19
    // + 6 + 15, so the headings from BOLLA onwards do not move when the search mode changes.
    const QString coda = QStringLiteral(" BOLLA  DIST.  E.D.I SERIE P.S. INVIO REMOTO   AWB PRE");
    EXPECT_EQ(TitoloCatalogo(RicercaCodice),
              QStringLiteral(" CODICE") + QString(15, ' ') + QStringLiteral("DESCRIZIONE") + QString(19, ' ') + coda);
    EXPECT_EQ(TitoloCatalogo(RicercaDescrizione),
              QStringLiteral(" DESCRIZIONE") + QString(19, ' ') + QStringLiteral("CODICE") + QString(15, ' ') + coda);
}

// "*" and "?" become the LIKE wildcards "%" and "_", while a "%", "_" or backslash typed by the
// user is escaped to stand for itself. A "%" is added at the end, so every search is by prefix and
// an empty text matches all. The apostrophe is left alone because the pattern is bound, not pasted
// into the SQL.
TEST(CatalogoRighe, SearchTextBecomesABoundPattern)
{
    const struct {
        const char* testo;
        const char* schema;
    } casi[] = {
        {"", "%"},     {"AB", "AB%"},     {"D'A", "D'A%"},   {"A*B", "A%B%"},
        {"A?", "A_%"}, {"10%", "10\\%%"}, {"A_B", "A\\_B%"}, {"A\\B", "A\\\\B%"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(SchemaRicerca(QString::fromLatin1(c.testo)), QString::fromLatin1(c.schema)) << c.testo;
}

TEST_F(ConDitta, CatalogueOfOneDirectionSortedWhateverTheSearchText)
{
    AggiungiVociProva();
    AggiungiVoce(QStringLiteral("E"), QStringLiteral("D'ANGELO"), QStringLiteral("DITTA D'ANGELO"));
    AggiungiVoce(QStringLiteral("E"), QStringLiteral("10%"), QStringLiteral("SCONTO"));
    // Direction " I " with its blanks is a different direction from "I": the two lookups further
    // down must each find only their own entry.
    AggiungiVoce(QStringLiteral(" I "), QStringLiteral("SPAZI"), QStringLiteral("DIREZIONE CON SPAZI"));
    const shared::ArchivioDati& db = shared::avvio.DbDogana;
    const auto codici = [&](const QString& dir, const QString& testo, int modo) {
        QStringList c;
        for (const QString& r : RigheCatalogo(db, dir, testo, modo))
            c << CodiceDaRiga(r, modo);
        return c;
    };
    const QStringList tutti{"10%", "AEREO", "D'ANGELO", "MARITTIMO", "STANDARD", "STRADALE"};
    EXPECT_EQ(codici("E", "", RicercaCodice), tutti);
    EXPECT_EQ(codici("E", "ST", RicercaCodice), (QStringList{"STANDARD", "STRADALE"}));
    EXPECT_EQ(codici("E", "st", RicercaCodice), (QStringList{"STANDARD", "STRADALE"}));
    EXPECT_EQ(codici("E", "D'", RicercaCodice), QStringList{"D'ANGELO"});
    EXPECT_EQ(codici("E", "1", RicercaCodice), QStringList{"10%"});
    // The typed "%" is a plain character and no code begins with it, so nothing is found; taken as
    // a wildcard it would have listed everything.
    EXPECT_TRUE(codici("E", "%", RicercaCodice).isEmpty());
    // The pattern is "%RE%", so the match may fall inside the code, as in AEREO.
    EXPECT_EQ(codici("E", "*RE", RicercaCodice), QStringList{"AEREO"});
    // Bound as a value, the quotes do not end the string and the text is just a prefix no code
    // has.
    EXPECT_EQ(codici("E", "' OR '1'='1", RicercaCodice), QStringList{});
    EXPECT_EQ(codici("I", "", RicercaCodice), QStringList{"STANDARD"});
    EXPECT_EQ(codici(" I ", "", RicercaCodice), QStringList{"SPAZI"});
    // By description, in the order of the descriptions.
    EXPECT_EQ(codici("E", "ESPORTAZIONE", RicercaDescrizione),
              (QStringList{"STANDARD", "STRADALE", "AEREO", "MARITTIMO"}));
    // DITTA D'ANGELO comes before the ESPORTAZIONE descriptions and SCONTO, which shows the order
    // follows the description and not the code, where "10%" would be first.
    EXPECT_EQ(codici("E", "", RicercaDescrizione).first(), QStringLiteral("D'ANGELO"));
}

namespace {

// The list as it was read before the index ranges: every row of the LIKE, sorted as the list
// sorts its rows.
QStringList RigheCatalogoPerConfronto(const QString& tipoImEx, const QString& testo, int modo)
{
    // A column name cannot be a bound parameter, so it is put into the SQL text; it can only be
    // one of these two constants, while direction and pattern are bound.
    const QString colonna = modo == RicercaDescrizione ? QStringLiteral("DicNome") : QStringLiteral("DicCodice");
    QStringList righe;
    shared::avvio.DbDogana->readRows(
        QStringLiteral("SELECT DicCodice, DicNome, DicBolla, DicDistinta, DicAutorizzazione, DicSerieSemplificata, "
                       "DicUtenteCod, DicUtenteDes, DicAWB, DicDay FROM TabellaModelli "
                       "WHERE DicImEx = ? AND %1 LIKE ? ESCAPE '\\'")
            .arg(colonna),
        {tipoImEx, SchemaRicerca(testo)}, [&](const dao::TextRow& r) {
            VoceElenco v;
            v.codice = r.text(0);
            v.nome = r.text(1);
            v.bolla = r.text(2).toLongLong();
            v.distinta = r.text(3).toLongLong();
            v.autorizzazione = r.text(4);
            v.serie = r.text(5);
            v.utenteCod = r.text(6).toLongLong();
            v.utenteDes = r.text(7);
            v.awb = r.text(8);
            // The null flag is read apart from the text because the row shows "N" for a null day
            // and nothing for an empty one.
            v.dayNullo = r.isNull(9);
            v.day = r.text(9);
            righe << RigaCatalogo(v, modo);
            return true;
        });
    // The sort works on the finished row text with the list's own comparison, and the query has no
    // ORDER BY. The result thus does not depend on the order of an index, which is what makes it
    // usable as a yardstick for the paged reads.
    std::stable_sort(righe.begin(), righe.end(), forms::sortsBefore);
    return righe;
}

} // namespace

// The plain read of RigheCatalogoPerConfronto gives the expected rows for each direction, mode and
// search text. RigheCatalogo and LetturaCatalogo, at several page sizes and from both ends, must
// return exactly those rows in that order. A second part looks at the query plans, because a read
// could give the right rows and still scan or sort far too much.
TEST_F(ConDitta, ListReadAPageAtATimeHoldsTheRowsOfTheWholeSortedRead)
{
    // Codes and descriptions with accents, case, blanks, wildcard characters and shared
    // descriptions, in both directions.
    const char* const voci[][3] = {
        {"E", "ÀNCORA", "àncora di prua"},
        {"E", "ANCORA", "ANCORA"},
        {"E", "ancona 2", "ANCORA"},
        {"E", "ANCONA", "Àncora"},
        {"E", "A B", "ANCORA "},
        {"E", "AB", "ancora di poppa"},
        {"E", "A_B", "SCONTO 10%"},
        {"E", "A%B", "SCONTO 10"},
        {"E", "É1", "ÉTÉ"},
        {"E", "E1", "ETE"},
        {"E", "e2", "été"},
        {"E", "Z", ""},
        {"E", "12345678901234567890", "LUNGO"},
        {"E", "D'ANGELO", "D'ANGELO"},
        {"E", "Ü", "ÜBER"},
        {"I", "ANCORA", "IMPORT"},
        {"I", "ANCONA", "ANCORA"},
    };
    for (const auto& v : voci)
        AggiungiVoce(QString::fromUtf8(v[0]), QString::fromUtf8(v[1]), QString::fromUtf8(v[2]));
    // Leaves all the other columns unset, so that the reads also meet an entry stored without a
    // description.
    Esegui(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice) VALUES ('E', 'SENZA NOME')"));
    // Forty codes share two descriptions that differ only in case: 14 "serie" (i = 0, 3, ... 39)
    // and 26 "SERIE". In a search by description the pages break in the middle of these equal
    // values, so a key made of the description alone would skip or repeat rows.
    for (int i = 0; i < 40; ++i)
        AggiungiVoce(QStringLiteral("E"), QStringLiteral("SERIE %1").arg(i, 2, 10, QLatin1Char('0')),
                     i % 3 ? QStringLiteral("SERIE") : QStringLiteral("serie"));
    // A "?" stepped over: in its place a blank, a control character, an emoji, accented letters of
    // both cases, "@" and "[" (they fold below the letters, "[" between "Z" and "a"); the text
    // before it alone ("V"); and more characters in one place than a read steps over.
    const char* const salti[][2] = {
        {"V", "V"},           {"V MA", "V MA"}, {"VAMA", "VAMA"}, {"Q\tMA", "Q\tMA"}, {"Q MA", "Q MA"},
        {"QAMA", "qama"},     {"qàma", "QÀMA"}, {"QÀMB", "QÀMB"}, {"QBMA1", "QBMA"},  {"QBMX", "qbmx"},
        {"Q😀MA", "Q😀MA"},     {"Q@MA", "Q@MA"}, {"Q[MA", "Q[MA"}, {"QZMA", "QZMA"},   {"QA\tMA", "QA\tMA"},
        {"\tQMA", "TAB QMA"}, {"QÀ", "QÀ"},
    };
    for (const auto& v : salti)
        AggiungiVoce(QStringLiteral("E"), QString::fromUtf8(v[0]), QString::fromUtf8(v[1]));
    // The step of 3 gives a different second character each time, and the endings alternate, so
    // "W?Z" and "w?y" each match only every other entry. The count is tied to MaxSalti so that the
    // limit is still exceeded if that constant changes.
    for (int i = 0; i < LetturaCatalogo::MaxSalti + 6; ++i) {
        const QString w =
            QStringLiteral("W") + QChar(0x4E00 + i * 3) + (i % 2 ? QStringLiteral("Z") : QStringLiteral("Y"));
        AggiungiVoce(QStringLiteral("E"), w, w);
    }
    // The texts pair upper and lower case, plain and accented letters, and wildcards at the start,
    // in the middle and at the end. Some, such as "ZZZ", match nothing, so the empty result is
    // compared as well.
    const char* const testi[] = {
        "",      "A",      "a",    "AN",    "ANCO",   "ANCORA", "À",      "à",       "É",       "E",
        "é",     "A ",     "A_",   "A%",    "A*",     "A?",     "*",      "*O",      "?N",      "AN*A",
        "S",     "SERIE",  "D'",   "1",     "ÜB",     "ZZZ",    " ",      "SERIE 0", "ANCORA ", "%",
        "\\",    "Q?MA",   "q?ma", "Q?M",   "Q?MA*",  "Q?M?",   "?MA",    "?",       "Q?",      "Q??A",
        "Q?MA ", "Q?\tMA", "Q?\t", "\t?MA", "?NCORA", "A?CORA", "À?CORA", "à?cora",  "SERIE?0", "SERIE?",
        "SE?IE", "?1",     "?É",   "W?Z",   "w?y",    "W?",     "?😀",     "Q?😀",     "V?MA",    "V?"};
    const shared::ArchivioDati& db = shared::avvio.DbDogana;
    for (const char* d : {"E", "I"})
        for (const int modo : {RicercaCodice, RicercaDescrizione})
            for (const char* t : testi) {
                const QString testo = QString::fromUtf8(t);
                const QStringList attese = RigheCatalogoPerConfronto(d, testo, modo);
                const std::string caso = std::string(d) + " " + std::to_string(modo) + " \"" + t + "\"";
                EXPECT_EQ(RigheCatalogo(db, d, testo, modo), attese) << caso;
                // Read in pages of every size from either end, each page from a row read: the
                // same rows in the same order.
                const LetturaCatalogo lettura(d, testo, modo);
                // Pages of one row force a restart from the key after each single row, the hardest
                // case for ties; 500 aims to take a list in one go.
                for (const int pagina : {1, 2, 3, 7, 500})
                    for (const bool indietro : {false, true}) {
                        QStringList lette;
                        QVariant da;
                        // The limit ends the loop if a key ever failed to move forward. The list
                        // collected by then would differ from the expected one, so the test fails
                        // instead of hanging.
                        for (int giri = 0; giri < 400; ++giri) {
                            const QList<LetturaCatalogo::Riga> p = lettura.Leggi(db, da, indietro, pagina);
                            EXPECT_LE(p.size(), pagina) << caso;
                            // A backward read returns the rows nearest the end first; prepending
                            // each one rebuilds the forward order, so both directions are compared
                            // with the same list.
                            for (const LetturaCatalogo::Riga& r : p)
                                indietro ? lette.prepend(r.testo) : lette.append(r.testo);
                            // A page that is not full marks the end. When the rows are an exact
                            // multiple of the page size, one further read comes back empty and
                            // stops here, before last() is called on an empty list.
                            if (p.size() < pagina)
                                break;
                            // The last row in reading order, whichever the direction, is where the
                            // next page starts; that row itself must not come back.
                            da = p.last().chiave;
                        }
                        EXPECT_EQ(lette, attese) << caso << " pages of " << pagina << (indietro ? " back" : "");
                    }
            }
    // Every query of every read, from either end or from a key, either way, with a "?" stepped
    // over or not, seeks a range of an index bounded on both sides (but at the file's last
    // entries) and reads it in its order: no sort of the matches, no walk past the text's range.
    for (const int modo : {RicercaCodice, RicercaDescrizione})
        for (const char* t : {"AN", "Q?MA", "V?MA", "?AMA"}) {
            const LetturaCatalogo lettura("E", QString::fromUtf8(t), modo);
            // Two rows are read only to get a genuine key for the queries below that start from
            // the middle of the list.
            const QList<LetturaCatalogo::Riga> prime = lettura.Leggi(db, QVariant(), false, 2);
            ASSERT_FALSE(prime.isEmpty()) << t;
            for (const bool indietro : {false, true})
                for (const QVariant& da : {QVariant(), prime.last().chiave})
                    for (const shared::QueryElenco& q : lettura.Query(db, 500, da, indietro)) {
                        QString piano;
                        db->readRows(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.parametri,
                                     [&](const dao::TextRow& r) {
                                         // The last column of EXPLAIN QUERY PLAN holds the
                                         // readable description of each step; the steps are joined
                                         // into one text to search.
                                         piano += r.text(r.count() - 1) + QLatin1Char(';');
                                         return true;
                                     });
                        const std::string caso = std::string(t) + " " + std::to_string(modo) + " " +
                                                 q.sql.toStdString() + ": " + piano.toStdString();
                        // SQLite names a temporary B-tree when it has to sort the rows itself
                        // instead of taking them in index order.
                        EXPECT_FALSE(piano.contains("TEMP B-TREE")) << caso;
                        EXPECT_TRUE(
                            piano.contains(modo == RicercaCodice ? "TabellaModelli.primaria" : "TabellaModelli.Nome"))
                            << caso;
                        // A text that begins with "?" has no range of its own: it ends at the
                        // direction's last entry.
                        const bool tutte = QByteArray(t).startsWith('?');
                        // In the plan text ">" stands for a lower bound on the index range and "<"
                        // for an upper one.
                        EXPECT_TRUE(piano.contains(QLatin1Char('>'))) << caso;
                        EXPECT_TRUE(tutte || piano.contains(QLatin1Char('<'))) << caso;
                    }
        }
    // The table of cases reaches the rows it is about.
    EXPECT_EQ(RigheCatalogo(db, "E", "à", RicercaCodice).size(), 1);
    // All forty, whatever the case of their description.
    EXPECT_EQ(RigheCatalogo(db, "E", "SERIE", RicercaDescrizione).size(), 40);
    // Only "A_B": were the underscore a wildcard, "AB", "A B" and the others beginning with "A"
    // would be listed too.
    EXPECT_EQ(RigheCatalogo(db, "E", "A_", RicercaCodice).size(), 1);
}

// "R?MA" among many codes that begin with "R" but have no "MA" after the second letter: the LIKE is
// tried only within the ranges of "R" and a letter of the file followed by "MA", never over the
// codes in between; a read a page at a time finds the same rows.
TEST_F(ConDitta, AQuestionMarkAfterTheFirstLetterReadsOnlyTheRangesThatCanMatch)
{
    // One transaction around the 1212 inserts (600 × 2, plus 6 × 2), so that they are not
    // committed one by one.
    dao::Transaction t;
    // The REN and RA entries are the crowd that must not match: neither "REN000" nor "RAMO 000"
    // has "MA" in third place. Every hundredth round adds one ROMA and one rima entry, which do
    // match, the second in lower case to check that case is ignored.
    for (int i = 0; i < 600; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        AggiungiVoce(QStringLiteral("E"), QStringLiteral("REN") + n, QStringLiteral("RENO ") + n);
        AggiungiVoce(QStringLiteral("E"), QStringLiteral("RA") + n, QStringLiteral("RAMO ") + n);
        if (i % 100 == 0) {
            AggiungiVoce(QStringLiteral("E"), QStringLiteral("ROMA") + n, QStringLiteral("ROMANO ") + n);
            AggiungiVoce(QStringLiteral("E"), QStringLiteral("rima") + n, QStringLiteral("rimasto ") + n);
        }
    }
    t.commit();
    const shared::ArchivioDati& db = shared::avvio.DbDogana;
    for (const int modo : {RicercaCodice, RicercaDescrizione}) {
        const LetturaCatalogo lettura("E", "R?MA", modo);
        for (const bool indietro : {false, true}) {
            const QList<shared::QueryElenco> passi = lettura.Query(db, 27, QVariant(), indietro);
            int letture = 0;
            for (const shared::QueryElenco& q : passi) {
                // The steps that look for the next second letter carry no pattern; the ones with
                // LIKE are the real reads and the only ones counted.
                if (!q.sql.contains(QLatin1String("LIKE")))
                    continue; // a seek of the next letter, one entry
                ++letture;
                // Direction, from, to, pattern, LIMIT: the range of "R", a letter, "MA".
                ASSERT_EQ(q.parametri.size(), 5) << q.sql.toStdString();
                // The lower bound is the complete start of the match, such as "RAMA": four
                // characters with "MA" in third and fourth place. The upper bound shares its first
                // three, so a range cannot spill over to another second letter.
                const QString da = q.parametri[1].toString(), a = q.parametri[2].toString();
                EXPECT_EQ(da.size(), 4) << da.toStdString();
                EXPECT_EQ(da.mid(2).toUpper(), QStringLiteral("MA")) << da.toStdString();
                EXPECT_EQ(a.left(3).toUpper(), da.left(3).toUpper()) << a.toStdString();
            }
            // A and E are read even though nothing there matches, since only the read of "RAMA" or
            // "REMA" can tell. With 1212 entries in the table there are still just four such
            // reads.
            EXPECT_EQ(letture, 4) << modo << indietro; // one for each second letter: A, E, I, O
        }
        const QStringList attese = RigheCatalogoPerConfronto("E", "R?MA", modo);
        // 6 ROMA entries and 6 rima entries, from i = 0, 100, ... 500.
        EXPECT_EQ(attese.size(), 12);
        EXPECT_EQ(RigheCatalogo(db, "E", "R?MA", modo), attese);
    }
}

TEST_F(ConDitta, CodeWithAControlCharacterOutOfTheEngineOrderStillListedInTheListOrder)
{
    // The engine sorts "AB" before "AB<tab>1"; the list, whose codes are padded with blanks, after it.
    for (const char* c : {"AB", "AB\t1", "ABC"})
        AggiungiVoce(QStringLiteral("E"), QString::fromUtf8(c), QStringLiteral("X"));
    const shared::ArchivioDati& db = shared::avvio.DbDogana;
    const QStringList attese = RigheCatalogoPerConfronto("E", "AB", RicercaCodice);
    ASSERT_EQ(attese.size(), 3);
    // A tab has a lower character code than the blank that pads "AB" in the row, so the longer
    // code goes first. This check makes sure the case really has the two orders in conflict.
    ASSERT_EQ(CodiceDaRiga(attese[0], RicercaCodice), QStringLiteral("AB\t1"));
    EXPECT_EQ(RigheCatalogo(db, "E", "AB", RicercaCodice), attese);
    // The list read a page at a time puts them in its order all the same.
    forms::Form finestra("Catalogo");
    forms::ListBox lista(finestra, "Lista", {0, 0, 6000, 3000});
    // The list box must be sorted: pages arrive in the engine's order, and it is the box that puts
    // a later row above an earlier one.
    lista.setSorted(true);
    const LetturaCatalogo lettura("E", "AB", RicercaCodice);
    const auto pagine = [&](const QVariant& da, bool indietro, int quante) {
        QList<forms::ListBox::Row> p;
        for (LetturaCatalogo::Riga& r : lettura.Leggi(db, da, indietro, quante))
            p.push_back({r.testo, r.chiave});
        return p;
    };
    // The first page holds one row and each fetchMore asks for one more, so the three rows arrive
    // in three separate pages and the tab code comes after "AB" is already in the list.
    lista.setItems(pagine(QVariant(), false, 1), pagine);
    lista.fetchMore(1);
    lista.fetchMore(1);
    QStringList righe;
    for (int i = 0; i < lista.ListCount(); ++i)
        righe << lista.List(i);
    EXPECT_EQ(righe, attese);
}

TEST_F(ConDitta, MissingListedValuesDoNotStopTheList)
{
    Esegui(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice) VALUES ('E', 'NULLI')"));
    const QStringList righe = RigheCatalogo(shared::avvio.DbDogana, "E", "NULLI", RicercaCodice);
    ASSERT_EQ(righe.size(), 1);
    // Two numbers of six places with a blank between them, 13 characters: a missing number is
    // shown as 0.
    EXPECT_EQ(righe[0].mid(51, 13), QStringLiteral("     0      0"));
    // The unset AWB and day each show "N".
    EXPECT_EQ(righe[0].right(8), QStringLiteral("   N   N"));
}

// A model number is digits only, with blanks around them allowed; any other text gives 0, so 0
// also stands for "no number". 2147483647 is the largest qint32, and one more gives 0 rather than
// wrapping to a negative. The user name has to work as a folder name: path separators, control
// characters (9 and 127) and two final dots are refused, while a dot inside, as in "EDI.01", and
// an empty name are accepted.
TEST(CatalogoNumeri, ModelNumbersAndUserFolder)
{
    const struct {
        const char* testo;
        qint32 numero;
    } numeri[] = {{"", 0},           {" ", 0},       {"815", 815}, {" 815 ", 815},
                  {"12A", 0},        {"1.5", 0},     {"-3", 0},    {"2147483647", 2147483647},
                  {"2147483648", 0}, {"0000012", 12}};
    for (const auto& c : numeri)
        EXPECT_EQ(NumeroModello(QString::fromLatin1(c.testo)), c.numero) << c.testo;

    const struct {
        QString nome;
        bool valido;
    } nomi[] = {{"MALPENSA", true},
                {"", true},
                {"EDI.01", true},
                {"A/B", false},
                {"A\\B", false},
                {"..", false},
                {"A..", false},
                {QStringLiteral("A") + QChar(9), false},
                {QString(QChar(127)), false}};
    for (const auto& c : nomi)
        EXPECT_EQ(NomeUtenteValido(c.nome), c.valido) << c.nome.toStdString();
}

// The number is padded to six digits and followed by its control letter: 123 and "X" give
// "000123X". The label takes the third to sixth characters, a blank and the last character, hence
// "0123 X". Without a control letter "000005" becomes "0005 5", the last digit showing twice. Zero
// and NULL both give blanks, and an unknown code gives "#".
TEST_F(ConDitta, RegisterSeriesNumberLabelAndNumbering)
{
    AggiungiSerie("S123", "C", 123, "X", "G");
    AggiungiSerie("SZERO", "C", 0, "Y", "F");
    AggiungiSerie("SMIN", "C", 5, QVariant(), "g");
    AggiungiSerie("SNULL", "C", QVariant(), QVariant(), QVariant());
    forms::ScriptedResponder r;
    const struct {
        const char* codice;
        const char* direzione;
        const char* numero;
        const char* etichetta;
        const char* tipo;
    } casi[] = {
        {"S123", "E", "000123X", "0123 X", "Giornaliero"},
        {"S123", "I", "000123X", "0123 X", ""},
        {"SZERO", "E", "  ", "    ", "Forzato"},
        {"SMIN", "E", "000005", "0005 5", ""},
        {"SNULL", "E", "  ", "    ", ""},
        {"PS01", "E", "123456K", "3456 K", "Progressivo"},
        {"NESSUNA", "E", "#", "# #", ""},
    };
    for (const auto& c : casi) {
        const SerieLetta s = LeggiSerie(QString::fromLatin1(c.codice), QString::fromLatin1(c.direzione));
        EXPECT_EQ(s.numero, QString::fromLatin1(c.numero)) << c.codice;
        EXPECT_EQ(EtichettaSerie(s.numero), QString::fromLatin1(c.etichetta)) << c.codice;
        EXPECT_EQ(NomeNumerazione(s.lettera), QString::fromLatin1(c.tipo)) << c.codice << c.direzione;
    }
    // No code is not the same as an unknown one: the number is empty, not "#".
    EXPECT_EQ(LeggiSerie(QString(), "E").numero, QString());
    // An unknown series is not an error to report; the box is kept for a table that cannot be
    // read, as the next test checks.
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(ConDitta, RegisterSeriesTableThatCannotBeReadIsReported)
{
    Esegui(QStringLiteral("DROP TABLE TabellaSerieSemplificata"));
    forms::ScriptedResponder r;
    const SerieLetta s = LeggiSerie(QStringLiteral("PS01"), QStringLiteral("E"));
    EXPECT_TRUE(s.errore);
    // The number is the same "#" an unknown code gives, so a caller that needs to know the read
    // failed must look at errore.
    EXPECT_EQ(s.numero, QStringLiteral("#"));
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"));
    EXPECT_EQ(r.last().buttons, forms::vbOKOnly);
    EXPECT_TRUE(RigheSerie(QStringLiteral("E")).isEmpty());
}

TEST_F(ConDitta, SeriesPickerOffersLoadRegistersForExportAndAtMostAHundred)
{
    EXPECT_EQ(RigheSerie(QStringLiteral("E")),
              QStringList{QStringLiteral("PS01       - REGISTRO CARICO ESPORTAZIONE  ")});
    EXPECT_EQ(RigheSerie(QStringLiteral("I")).size(), 2);
    dao::Transaction t;
    // 150 new series and PS01 make 151 that could be offered for export, enough to reach the
    // limit.
    for (int i = 0; i < 150; ++i)
        AggiungiSerie(QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0')), "C", i, "A", "N");
    t.commit();
    EXPECT_EQ(RigheSerie(QStringLiteral("E")).size(), MaxRighePicker);
}

TEST_F(ConDitta, AuthorisationsOfEveryCompany)
{
    // Descriptions are cut or padded to 20 characters, which is why the first one ends in a lone
    // "S" and the second in three blanks.
    EXPECT_EQ(RigheAutorizzazioni(), (QStringList{QStringLiteral("A01   - SPEDIZIONIERE DEMO S"),
                                                  QStringLiteral("B02   - FILIALE DI GENOVA   ")}));
    // An empty result means there is nothing to object to: the code exists, in either case, or
    // none was entered. "#" marks a code that was not found.
    EXPECT_EQ(AutorizzazioneInesistente(QStringLiteral("A01")), QString());
    EXPECT_EQ(AutorizzazioneInesistente(QStringLiteral("a01")), QString());
    EXPECT_EQ(AutorizzazioneInesistente(QStringLiteral("   ")), QString());
    EXPECT_EQ(AutorizzazioneInesistente(QStringLiteral("ZZZ")), QStringLiteral("#"));
    // Created just before the table is dropped, so the count below covers only the boxes caused by
    // the failed read.
    forms::ScriptedResponder risposte;
    shared::avvio.DbTabdog->execute(QStringLiteral("DROP TABLE TabellaAutorizzEDI"));
    EXPECT_EQ(AutorizzazioneInesistente(QStringLiteral("A01")), QStringLiteral("#"));
    ASSERT_EQ(risposte.shown().size(), 1u); // said, not taken for an unknown code silently
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA AUTORIZZAZIONI");
    EXPECT_TRUE(RigheAutorizzazioni().isEmpty());
}

// The functions share one current entry, so their order matters: Trova places it, Aggiungi or
// Modifica opens a change (0 means it succeeded), Scrivi fills the fields and Aggiorna stores
// them. Leggi returns the entry last found, so the test looks it up again after each change before
// reading it.
TEST_F(ConDitta, EntryStoredReadBackAndARefusedValueDropsTheChange)
{
    forms::ScriptedResponder risposte;
    shared::ApriTabModelli();
    ASSERT_TRUE(CatalogoAperto());
    EXPECT_FALSE(TrovaVoceCatalogo("E", "NUOVA"));
    ASSERT_EQ(AggiungiVoceCatalogo(), 0);
    VoceDettaglio v;
    v.DicNome = "NOME";
    v.DicBolla = " 12 ";
    v.DicDay = "P";
    v.DicUtenteDes = "UTENTE  ";
    ScriviVoceCatalogo("E", "NUOVA", v, " AB", "C", "");
    ASSERT_EQ(AggiornaVoceCatalogo(), 0);
    ASSERT_TRUE(TrovaVoceCatalogo("E", "NUOVA"));
    VoceCatalogo l = LeggiVoceCatalogo();
    EXPECT_EQ(l.codice.trimmed(), "NUOVA");
    EXPECT_EQ(l.voce.DicNome.trimmed(), "NOME");
    // The number was given as " 12 " and comes back without its blanks; the user description loses
    // its trailing ones too.
    EXPECT_EQ(l.voce.DicBolla, "12");
    EXPECT_EQ(l.voce.DicUtenteDes, "UTENTE");
    EXPECT_FALSE(l.dayNullo);
    EXPECT_EQ(l.voce.DicDay, "P");
    EXPECT_EQ(l.cmpTesta, " AB"); // a leading blank is the letter of position 1

    // A value its field cannot take: nothing of the change is left, the stored entry as it was.
    ASSERT_EQ(ModificaVoceCatalogo(), 0);
    v.DicNome = QString(300, 'X');
    EXPECT_THROW(ScriviVoceCatalogo("E", "NUOVA", v, "", "", ""), dao::Error);
    // The refused value must also close the change. Left open, it could be stored half filled by a
    // later Aggiorna.
    EXPECT_FALSE(VoceInModifica());
    ASSERT_TRUE(TrovaVoceCatalogo("E", "NUOVA"));
    EXPECT_EQ(LeggiVoceCatalogo().voce.DicNome.trimmed(), "NOME");

    // Both columns are set to NULL directly in the table. On reading, a NULL AWB turns into "N",
    // while a NULL day is reported by dayNullo so that the caller can tell it from an empty one.
    shared::avvio.DbDogana->execute("UPDATE TabellaModelli SET DicDay = NULL, DicAWB = NULL WHERE DicCodice = 'NUOVA'");
    ASSERT_TRUE(TrovaVoceCatalogo("E", "NUOVA"));
    l = LeggiVoceCatalogo();
    EXPECT_TRUE(l.dayNullo);
    EXPECT_EQ(l.voce.DicAWB, "N");

    // The deletion is asked for while a change is open on the entry, and must remove it all the
    // same.
    ASSERT_EQ(ModificaVoceCatalogo(), 0);
    EliminaVoceCatalogo();
    EXPECT_FALSE(TrovaVoceCatalogo("E", "NUOVA"));
    // None of the steps shows a box, not even the refused value: that reaches the caller only as
    // dao::Error.
    EXPECT_TRUE(risposte.shown().empty());
}
