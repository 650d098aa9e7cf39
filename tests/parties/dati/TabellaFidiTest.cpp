// The account table: its query (filters, validity, sort, values bound), its list rows and the
// account as the account window writes and reads it.
#include "parties/Fidi.h"
#include "parties/dati/AccessoDiretto.h"
#include "shared/servizi/Separatore.h"

using namespace parties;
using aiuto::Conto;

namespace {

// Checks the account table on the customs database, from the list's query and its rows to the
// writing of one account. The query tests store accounts, run the filters through codici and
// compare the codes in order. The write tests follow a fixed path: CercaRecordFido reads a row, a
// RigaMostrata remembers what was shown under which key, and ScriviFido compares that with what is
// stored now before it writes. Its Variazione says whether the account was written or what another
// writer had done, while a database error is thrown instead.
class TabellaConti : public aiuto::DittaFidi {
protected:
    QStringList codici(const FiltriFidi& f)
    {
        // The day is a constant and not the clock's, so the accounts that count as expired are the
        // same on every run.
        const shared::QueryElenco q = QueryFidi(f, giorno(aiuto::Oggi));
        QStringList r;
        shared::avvio.DbDogana->readRows(q.sql, q.parametri, [&](const dao::TextRow& t) {
            r << t.text(0);
            return true;
        });
        return r;
    }
};

} // namespace

TEST_F(TabellaConti, ValidityEndOfZeroOrNullIsNoEnd)
{
    const QDate oggi = aiuto::Oggi;
    conto({"IERI", "A", 0, giorno(oggi.addDays(-1))});
    // The last day is still valid: an account ending today is listed with the current ones.
    conto({"OGGI", "B", 0, giorno(oggi)});
    conto({"DOMANI", "C", 0, giorno(oggi.addDays(1))});
    // Taken as a date, zero would lie before today and the account would look expired. A Null
    // would fail both comparisons and the account would appear in neither list.
    conto({"ZERO", "D", 0, 0});
    conto({"NULLO", "E", 0, QVariant()});
    FiltriFidi f;
    EXPECT_EQ(codici(f), (QStringList{"DOMANI", "NULLO", "OGGI", "ZERO"}));
    // The flag swaps the list and does not widen it: the expired account comes alone.
    f.scaduti = true;
    EXPECT_EQ(codici(f), QStringList{"IERI"});
}

TEST_F(TabellaConti, FiltersMatchAsTypedWithValuesBound)
{
    conto({"AB1", "CONTO ROSSI SPA", 7});
    conto({"AB2", "CONTO 100% VERDI", 0});
    conto({"AC1", "CONTO \"BIANCHI\"", 7});
    conto({"XAB", "CONTO_NERI", 8});
    struct Caso {
        FiltriFidi filtri;
        QStringList attesi;
    };
    // A cliente of 0 means no filter by owner, although 0 is also what the firm's own accounts
    // store. Asking for those takes propri: the "ab" case leaves cliente at 0 and still finds AB1,
    // which belongs to party 7.
    auto filtri = [](QString codice, QString descrizione, qint32 cliente = 0, bool propri = false) {
        FiltriFidi f;
        f.codice = codice;
        f.descrizione = descrizione;
        f.cliente = cliente;
        f.propri = propri;
        return f;
    };
    // The code matches from its start, so "ab" leaves out XAB, while the description matches
    // anywhere. A "%" acting as a wildcard would find all four accounts in the third case and the
    // three codes beginning with A in the sixth.
    const Caso casi[] = {
        {filtri("ab", ""), {"AB1", "AB2"}},   // a prefix, case ignored
        {filtri("  ", "ROSSI"), {"AB1"}},     // a piece anywhere in the description
        {filtri("", "%"), {"AB2"}},           // "%" matches itself
        {filtri("", "_"), {"XAB"}},           // so does "_"
        {filtri("", "\"BIANCHI\""), {"AC1"}}, // a double quote is an ordinary character
        {filtri("A%", ""), {}},
        {filtri("", "", 7), {"AB1", "AC1"}}, // the owner party
        {filtri("", "", 0, true), {"AB2"}},  // the firm's own accounts
        {filtri("' OR 1=1 --", ""), {}},
    };
    for (const Caso& k : casi)
        EXPECT_EQ(codici(k.filtri), k.attesi)
            << k.filtri.codice.toStdString() << "|" << k.filtri.descrizione.toStdString();
}

TEST_F(TabellaConti, SortByAnyColumnThenOwnerAndCode)
{
    conto({"C1", "X", 3, 0, 500});
    conto({"C2", "X", 1, 0, 100});
    conto({"C3", "X", 2, 0, 500});
    conto({"C4", "X", 0, 0, 2000});
    FiltriFidi f;
    f.colonna = 9; // MASSIMALE
    // C3 and C1 tie at 500 and the owner decides, 2 before 3. The 2000 comes last because the
    // column sorts as a number; as text it would come before 500.
    EXPECT_EQ(codici(f), (QStringList{"C2", "C3", "C1", "C4"}));
    f.tasto = 2;
    // Only the chosen column is reversed. The tie at 500 keeps the lower owner first, so C3 still
    // precedes C1.
    EXPECT_EQ(codici(f), (QStringList{"C4", "C3", "C1", "C2"}));
    f.colonna = 42; // not a column: the code
    f.tasto = 1;
    EXPECT_EQ(codici(f), (QStringList{"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(CampoOrdineFidi(2), "Cliente");
}

TEST_F(TabellaConti, ListRowReadsTheOwnerPartysName)
{
    aggiungi({7, "ROSSI SPA"});
    conto({"R1", "CONTO ROSSI", 7, giorno(QDate(2030, 12, 31)), 1234.5, "000123X", giorno(QDate(2012, 1, 1))});
    conto({"R2", "ORFANO", 99, 0, 0});
    conto({"R3", "PROPRIO", 0, QVariant(), 10});
    // Stores a real Null in the G code, which the list has to show as one blank.
    shared::avvio.DbDogana->execute(QStringLiteral("UPDATE TabellaFidi SET CodFidoG = NULL WHERE CODICE = 'R3'"));
    // The rows are read again under each separator from the same stored data, so only the limit's
    // text may change.
    for (const char* sep : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(sep));
        QStringList righe;
        const shared::QueryElenco q = QueryFidi({}, giorno(aiuto::Oggi));
        shared::avvio.DbDogana->readRows(q.sql, q.parametri, [&](const dao::TextRow& t) {
            righe << RigaFido(t, "|");
            return true;
        });
        ASSERT_EQ(righe.size(), 3);
        const QString nome = QStringLiteral("ROSSI SPA").leftJustified(35);
        // The start of validity is shown before its end, the reverse of the order in which the
        // helper above takes them.
        EXPECT_EQ(righe[0], "R1|CONTO ROSSI|" + nome + "|000123X| |OBBLIGATO|RAPPR|01/01/12|31/12/30|1234" +
                                QString::fromLatin1(sep) + "5");
        // An owner code with no party behind it gives a blank name of full width, while an account
        // with no owner gives an empty cell.
        EXPECT_EQ(righe[1].section('|', 2, 2), QString(35, ' ')); // a party that no longer exists
        EXPECT_EQ(righe[2].section('|', 2, 4), "| | ");           // no party: empty; no G code: one blank
        // A zero or Null date leaves its cell empty, and a whole limit is written without a
        // separator.
        EXPECT_EQ(righe[2].section('|', 7, 9), "||10");
        // Large limits are written out in full, never with an exponent, and keep their decimals.
        EXPECT_EQ(TestoMassimale(1e11 + 0.25), "100000000000" + QString::fromLatin1(sep) + "25");
    }
    // The separator is a setting outside the fixture, so it is set again to keep the loop's last
    // "." from staying in force.
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(TabellaConti, AccountWrittenAndReadBack)
{
    RecordFido f;
    f.Codice = "NUOVO";
    f.Descrizione = "CONTO NUOVO";
    f.Cliente = 3;
    f.ObbligPI = "01234560991";
    f.ObbligR1 = "MECCANICA";
    f.Validita1 = 40909;
    f.Massimale = 1500.25;
    // Each guarantee has six periods of six characters, padded with blanks. "1631  " checks that a
    // half filled period keeps its padding on the way back.
    f.G = {PagamentoPeriodicoDifferito, 0, "000123X", {"011516", "1631  ", "      ", "      ", "      ", "      "}};
    f.F = {PagamentoDifferito, 30, "000124F", {"      ", "      ", "      ", "      ", "      ", "      "}};
    auto rs = shared::avvio.DbDogana->openTable("TabellaFidi");
    rs->setIndex("primaria");
    rs->addNew();
    // Only fills the fields of the row in edit: addNew has to come before it and update after it,
    // or nothing is stored.
    ScriviRecordFido(*rs, f, true);
    rs->update();
    // The lower case key finds "NUOVO", so the index ignores case. A seek works on the current
    // index, which is why it is set before.
    rs->seek("=", QString("nuovo"));
    ASSERT_FALSE(rs->noMatch());
    const RecordFido l = LeggiRecordFido(*rs);
    EXPECT_EQ(l.Codice, "NUOVO");
    EXPECT_EQ(l.Cliente, 3);
    EXPECT_EQ(l.ObbligR2, " "); // Null reads one blank
    EXPECT_EQ(l.Validita1, 40909);
    // An end of validity that was never set reads back as 0, the same value the query takes as no
    // end.
    EXPECT_EQ(l.Validita2, 0);
    EXPECT_DOUBLE_EQ(l.Massimale, 1500.25);
    EXPECT_EQ(l.G.tipo, PagamentoPeriodicoDifferito);
    EXPECT_EQ(l.G.periodi[0], "011516");
    EXPECT_EQ(l.G.periodi[1], "1631  ");
    EXPECT_EQ(l.F.giorni, 30);
    EXPECT_EQ(l.F.codice, "000124F");
    // Checks the stored number itself, since reading it back through the same enumeration would
    // not notice a renumbering.
    EXPECT_EQ(campo("NUOVO", "TipoPagamentoF").toInt(), 1);
}

TEST_F(TabellaConti, ARefusedWriteLeavesNoRowInEditAndNothingStored)
{
    conto({"F1", "PRIMA"});
    // Two triggers, because ScriviFido takes both roads here: F1 is stored and gets updated, F2 is
    // not and gets inserted.
    shared::avvio.DbDogana->execute("CREATE TRIGGER " + shared::avvio.DbDogana->alias() +
                                    ".rifiuta_agg BEFORE UPDATE ON TabellaFidi WHEN NEW.Descrizione = 'RIFIUTA' "
                                    "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    shared::avvio.DbDogana->execute("CREATE TRIGGER " + shared::avvio.DbDogana->alias() +
                                    ".rifiuta_ins BEFORE INSERT ON TabellaFidi WHEN NEW.Descrizione = 'RIFIUTA' "
                                    "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    shared::TabellaDati rs = ApriTabellaFidi();
    shared::RigaTabella riga;
    ASSERT_TRUE(CercaRecordFido(*rs, "F1", &riga));
    shared::RigaMostrata letta; // F1 as read, F2 a new account
    letta.Letta({"F1"}, riga);
    for (const char* codice : {"F1", "F2"}) {
        RecordFido f;
        f.Codice = codice;
        f.Descrizione = "RIFIUTA";
        // The database's error reaches the caller, so the recordset has to be out of edit by the
        // time it is thrown.
        EXPECT_THROW(ScriviFido(*rs, f, letta), dao::Error) << codice;
        EXPECT_EQ(rs->editMode(), dao::EditMode::None) << codice;
    }
    EXPECT_EQ(campo("F1", "Descrizione"), "PRIMA");
    EXPECT_EQ(contiSalvati(), 1);
    // The same table writes on afterwards.
    RecordFido f;
    f.Codice = "F1";
    f.Descrizione = "DOPO";
    // The row remembered at the start is still good: the refused update left F1 as it was read, so
    // the comparison finds no change.
    EXPECT_EQ(ScriviFido(*rs, f, letta), shared::Variazione::Nessuna);
    EXPECT_EQ(campo("F1", "Descrizione"), "DOPO");
    ChiudiTabellaFidi(rs);
    EXPECT_FALSE(rs);
}

TEST_F(TabellaConti, AnAccountChangedOrAddedSinceShownIsNotWritten)
{
    conto({"F1", "LETTO"});
    shared::TabellaDati rs = ApriTabellaFidi();
    shared::RigaTabella riga;
    ASSERT_TRUE(CercaRecordFido(*rs, "F1", &riga));
    EXPECT_EQ(riga["Descrizione"].toString(), "LETTO");
    EXPECT_FALSE(CercaRecordFido(*rs, "F2"));
    shared::RigaMostrata letta, assente;
    letta.Letta({"F1"}, riga);
    assente.Assente({"F2"});
    // Goes straight to the database and past the open recordset, as another program's write would.
    // ScriviFido can notice it only by looking at the stored row again.
    shared::avvio.DbDogana->execute("UPDATE TabellaFidi SET Descrizione = 'ALTRO' WHERE CODICE = 'F1'");
    conto({"F2", "ALTRO"});
    RecordFido f;
    f.Descrizione = "MIO";
    f.Codice = "F1";
    // The remembered description is "LETTO" and the stored one is now "ALTRO", so the write is
    // given up and the other text stays.
    EXPECT_EQ(ScriviFido(*rs, f, letta), shared::Variazione::Modificata);
    f.Codice = "F2";
    EXPECT_EQ(ScriviFido(*rs, f, assente), shared::Variazione::Inserita);
    EXPECT_EQ(rs->editMode(), dao::EditMode::None);
    EXPECT_EQ(campo("F1", "Descrizione"), "ALTRO");
    EXPECT_EQ(campo("F2", "Descrizione"), "ALTRO");
}

// A write goes over a stored account only under the key whose row was read: nothing shown, a new
// key offered, or a key other than the one read finds another's row (refused, untouched) or none
// (the account added).
TEST_F(TabellaConti, ARowNeverReadUnderItsKeyIsNotWritten)
{
    conto({"F1", "LETTO"});
    conto({"F2", "ALTRUI"});
    shared::TabellaDati rs = ApriTabellaFidi();
    shared::RigaTabella riga;
    ASSERT_TRUE(CercaRecordFido(*rs, "F1", &riga));
    // nulla is never told of a row or a key, and so stands for a window that has shown nothing
    // yet.
    shared::RigaMostrata nulla, letta, nuova;
    letta.Letta({"F1"}, riga);
    nuova.Assente({"F2"});
    // The cases share one table and run in order. F2 can serve three times because each refusal
    // leaves it untouched. Writing F1 makes the remembered row out of date, so a second write of
    // F1 with it would be refused; the cases after it use other keys.
    const struct {
        const char* nome;
        const shared::RigaMostrata& mostrata;
        const char* codice;
        shared::Variazione attesa;
    } casi[] = {
        {"nothing shown, a stored account", nulla, "F2", shared::Variazione::Inserita},
        {"a new key, stored meanwhile", nuova, "F2", shared::Variazione::Inserita},
        {"a key other than the one read", letta, "F2", shared::Variazione::Inserita},
        {"the key read", letta, "F1", shared::Variazione::Nessuna},
        {"a key other than the one read, free", letta, "F3", shared::Variazione::Nessuna},
        {"nothing shown, a free key", nulla, "F4", shared::Variazione::Nessuna},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RecordFido f;
        f.Codice = c.codice;
        f.Descrizione = "MIO";
        EXPECT_EQ(ScriviFido(*rs, f, c.mostrata), c.attesa);
        EXPECT_EQ(rs->editMode(), dao::EditMode::None);
    }
    EXPECT_EQ(campo("F2", "Descrizione"), "ALTRUI");
    EXPECT_EQ(campo("F1", "Descrizione"), "MIO");
    EXPECT_EQ(campo("F3", "Descrizione"), "MIO");
    EXPECT_EQ(campo("F4", "Descrizione"), "MIO");
    // The two stored at the start plus F3 and F4: the refusals added nothing.
    EXPECT_EQ(contiSalvati(), 4);
}

TEST_F(TabellaConti, TableOfADatabaseNeverOpened)
{
    shared::avvio.DbDogana.reset();
    // Caught by hand, since both the number and the text of the error are checked, and
    // EXPECT_THROW would look at its type alone.
    try {
        ApriTabellaFidi();
        FAIL() << "opened";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.number(), dao::errObjectClosed);
        EXPECT_EQ(e.description(), "Database dei modelli non aperto.");
    }
}
