// Party and branch lookups, with the list of the matches.
#include "shared/accesso/Ricerca.h"
#include "support/lookup_db.h"

#include "platform/forms/forms.h"
#include "platform/os/columns.h"
#include "shared/finestre/EleCli.h"

using namespace shared;
using forms::test::ModalDriver;
using forms::test::ModalWindow;

namespace {

// Runs the party and branch searches on a small registry filled before each test with rows that
// touch the edges: names with a common beginning, a missing fiscal code, an apostrophe, a blank
// inside a number. The searches leave their results in the shared ricerche state: the codes found
// go in ClientiTrovati from slot 1, with a 0 after the last, and the party chosen goes in
// ClienteTrovato. When several parties match, the list window opens modally inside the search
// call, so the driver that answers it has to be declared before.
class LookupClienti : public lookuptest::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        // This party and the next share the beginning ROSS and the digits 0123456789, so a partial
        // search finds both and opens the list.
        Cliente(1, "ROSSI SPA", "ROSSI", "01234567890", "RSSMRA80A01H501U");
        Cliente(2, "ROSSINI SRL", "ROSSINI", "01234567891", QVariant());
        // The acronym is in small letters on purpose, to show that a search in capitals does not
        // take it.
        Cliente(3, "BIANCHI", "bianchi", "12345", "");
        Cliente(4, "L'ORTO SNC", "ORTO", "D'ANGELO", "D'ANGELO");
        Cliente(5, "VERDI", "VERDI", "123 45", "");
        // The blanks around the description are there to be trimmed by the branch lookup.
        Completo("INSERT INTO TabellaFiliale (FilFiliale, FilDescrizione) VALUES (?, ?)", {"01", "  SEDE  "});
    }
    // The two tax numbers are QVariant so that a row can hold a null as well as an empty text. The
    // address is the same for all, which gives the column checks a fixed mark to look for.
    void Cliente(int codice, const QString& ragsoc, const QString& acronimo, const QVariant& piva, const QVariant& cf)
    {
        Completo(
            "INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliPartitaIva, CliCodiceFiscale, CliIndirizzo,"
            " CliLocalita, CliCap, CliProvincia, CliNazione) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {codice, ragsoc, acronimo, piva, cf, "VIA ROMA 1", "TORINO", "10100", "TO", "IT"});
    }
};

TEST_F(LookupClienti, LeggiClientePerCodice)
{
    LeggiClientePerCodice(2);
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 2);
    // The fields of the record have a fixed width and are padded with blanks, so a plain "ROSSINI
    // SRL" would not compare equal.
    EXPECT_EQ(ricerche.ClienteTrovato.CliRagsoc, TestoFisso("ROSSINI SRL", 35));
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodiceFiscale, TestoFisso("01234567891", 16)); // blank: the VAT number
    EXPECT_EQ(ricerche.ClienteTrovato.CliTelefono, QString(14, ' '));
    // An unknown code empties the record; keeping ROSSINI there would pass off the previous party
    // as the answer.
    LeggiClientePerCodice(99);
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 0);
    EXPECT_EQ(ricerche.ClienteTrovato.CliRagsoc, QString(35, ' '));

    avvio.DbCompleto.reset(); // 0 never touches the database
    forms::ScriptedResponder risposte;
    LeggiClientePerCodice(0);
    EXPECT_TRUE(risposte.shown().empty());
    LeggiClientePerCodice(1);
    // Just one box, and it belongs to code 1: the call with 0 had already been checked to show
    // none.
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "ERRORE IN APERTURA ANAGRAFICA");
}

TEST_F(LookupClienti, PartitaIvaKeysAndConditions)
{
    // The text typed and the parties found, by their codes in the order of the key searched.
    struct {
        const char* testo;
        std::vector<int> trovati;
    } casi[] = {
        {"01234567890", {1}},      // a whole VAT number
        {"0123456789", {1, 2}},    // the beginning of VAT numbers
        {"123 45", {5}},           // up to the first blank
        {"RSSMRA80A01H501U", {1}}, // a whole fiscal code
        {"IT01234567890", {}},     // a fiscal code no party has
        {"D'ANGELO", {4}},         // an apostrophe no longer breaks the search
    };
    // Counts the openings of the list, set back to 0 for each case, so a window that comes up for
    // a single match is noticed.
    int mostrata = 0;
    ModalWindow<EleCli> driver("EleCli", [&](EleCli& w) {
        ++mostrata;
        // The value is 9 while the list is open and has to be back to 0 when the search returns,
        // which is checked after each case.
        EXPECT_EQ(shared::ricerche.ComandoInCorso, 9);
        forms::test::click(w.Cmde[1]);
    });
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        mostrata = 0;
        // The answer is true when nothing was found, the reverse of what a search usually returns.
        const bool nessuno = CercaClientePerPartitaIva(c.testo);
        EXPECT_EQ(nessuno, c.trovati.empty());
        for (size_t i = 0; i < c.trovati.size(); ++i)
            EXPECT_EQ(ricerche.ClientiTrovati[i + 1], c.trovati[i]);
        // The slot after the last match must be 0, or codes left by an earlier, longer search
        // would be read as matches. With parties 1 and 2 found, it is slot 3.
        EXPECT_EQ(ricerche.ClientiTrovati[c.trovati.size() + 1], 0);
        EXPECT_EQ(mostrata, c.trovati.size() > 1 ? 1 : 0);
        if (c.trovati.size() == 1) {
            EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, c.trovati[0]); // single match: no window
        }
        EXPECT_EQ(shared::ricerche.ComandoInCorso, 0);
    }
}

// A registry that cannot be read is its message, never "no such party": the searches answer as a
// list left without a choice (no party, nothing offered for insertion).
TEST_F(LookupClienti, ARegistryThatCannotBeReadIsAMessageNeverNotFound)
{
    // The database stays open but the table is gone under its name, so the read itself fails.
    avvio.DbCompleto->execute("ALTER TABLE Clienti RENAME TO Clienti_Da_Parte");
    forms::ScriptedResponder risposte;
    // A value that no search here would give, so the 0 checked below proves that the failed search
    // cleared it.
    ricerche.ClienteTrovato.CliCodice = 7;
    // False here does not mean that a party was found: the caller has to look at ClienteTrovato,
    // which is 0.
    EXPECT_FALSE(CercaClientePerPartitaIva("01234567890"));
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 0);
    EXPECT_EQ(ricerche.ClientiTrovati[1], 0);
    ricerche.ClienteTrovato.CliCodice = 7;
    EXPECT_FALSE(CercaClientePerAcronimo("ROSS"));
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 0);
    ASSERT_EQ(risposte.shown().size(), 2u);
    for (const auto& r : risposte.shown())
        EXPECT_EQ(r.text, "ERRORE IN APERTURA ANAGRAFICA");
    avvio.DbCompleto->execute("ALTER TABLE Clienti_Da_Parte RENAME TO Clienti");
}

TEST_F(LookupClienti, AcronimoPrefixExactCaseAndCut)
{
    // A single match is taken at once: the party is in ClienteTrovato and no list opens, so no
    // driver is needed yet.
    EXPECT_FALSE(CercaClientePerAcronimo("VERDI"));
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 5);

    EXPECT_TRUE(CercaClientePerAcronimo("BIANCHI")); // the index ignores case, the walk does not
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 0);

    // The stored acronym fills the field exactly; the 25 letters searched match it only once cut
    // to 20.
    Cliente(6, "LUNGO", QString(20, 'L'), "", "");
    EXPECT_FALSE(CercaClientePerAcronimo(QString(25, 'L'))); // cut to the field's 20 characters
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 6);

    ModalWindow<EleCli> driver("EleCli", [&](EleCli& w) {
        EXPECT_EQ(w.Lista1.ListCount(), 2);
        // Rows count from 0 and slots from 1, so row 1 is slot 2, which holds party 2.
        w.Lista1.setListIndex(1);
        forms::test::click(w.Cmde[0]);
    });
    EXPECT_FALSE(CercaClientePerAcronimo("ROSS"));
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 2);
    // The slots keep all the matches after the choice, not just the one chosen.
    EXPECT_EQ(ricerche.ClientiTrovati[1], 1);
    EXPECT_EQ(ricerche.ClientiTrovati[2], 2);
}

TEST_F(LookupClienti, MoreThanThirtyParties)
{
    // One party more than the list holds, with codes 100 to 130. The number in the acronym is
    // padded to two digits so that the order of the key is also that of the codes; unpadded,
    // DITTA10 would come before DITTA2.
    for (int i = 0; i < 31; ++i)
        Cliente(100 + i, QString("DITTA %1").arg(i), QString("DITTA%1").arg(i, 2, 10, QChar('0')), "", "");
    forms::ScriptedResponder risposte;
    // Starts at a value no list can have, so a window that never opened fails the check below.
    int righe = -1;
    ModalWindow<EleCli> driver("EleCli", [&](EleCli& w) {
        righe = w.Lista1.ListCount();
        EXPECT_EQ(risposte.shown().size(), 1u); // the message comes first
        forms::test::pressKey(forms::vbKeyF2);
        forms::DoEvents();
    });
    EXPECT_FALSE(CercaClientePerAcronimo("DITTA"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "OLTRE 30 CLIENTI");
    EXPECT_EQ(risposte.last().title, "ELENCO LUNGO");
    EXPECT_EQ(righe, 30);
    // Slot 30 holds 100 + 29 = 129; party 130 is the one left out.
    EXPECT_EQ(ricerche.ClientiTrovati[30], 129);
    EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, 0); // USCITA: nothing chosen
}

TEST_F(LookupClienti, EleCliWindow)
{
    // The slots are filled by hand, so the window is tested without a search. They stay as they
    // are from one case to the next, as closing the window does not clear them.
    ricerche.ClientiTrovati[1] = 1;
    ricerche.ClientiTrovati[2] = 3;
    struct Caso {
        const char* nome;
        std::function<void(EleCli&)> azione;
        int codice;
    };
    // Each case gives what the user does and the code expected afterwards. The first two are
    // ordered so that a 0 follows a 3: a choice that lingered from the case before would show.
    const Caso casi[] = {
        {"confirm second row",
         [](EleCli& w) {
             forms::test::clickListItem(w.Lista1, 1);
             EXPECT_EQ(w.Lista1.ListIndex(), 1);
             forms::test::click(w.Cmde[0]);
         },
         3},
        {"F2 presses USCITA",
         [](EleCli& w) {
             forms::test::pressKey(forms::vbKeyF2, forms::vbShiftMask);
             forms::DoEvents();
         },
         0},
        {"enter in list goes to CONFERMA",
         [](EleCli& w) {
             EXPECT_EQ(w.ActiveControl(), &w.Lista1);
             EXPECT_EQ(w.Lista1.ListIndex(), 0); // first row selected on focus
             // The first Enter only moves the focus to CONFERMA; it takes the second to press it.
             forms::test::pressKey(forms::vbKeyReturn);
             forms::DoEvents();
             EXPECT_EQ(w.ActiveControl(), &w.Cmde[0]);
             forms::test::pressKey(forms::vbKeyReturn);
             forms::DoEvents();
         },
         1},
        {"F2 alone of the shared keys: Ctrl+F8 leaves the caption",
         [](EleCli& w) {
             forms::test::pressKey(forms::vbKeyF8, forms::vbCtrlMask);
             EXPECT_EQ(w.Caption(), "ELENCO ANAGRAFICA OPERATIVA");
             forms::test::pressKey(forms::vbKeyF2);
             forms::DoEvents();
         },
         0},
        {"uscita", [](EleCli& w) { forms::test::click(w.Cmde[1]); }, 0},
        {"close box chooses nothing", [](EleCli& w) { forms::test::closeByUser(w); }, 0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Made anew for each case, so runs() counts the openings of that case alone.
        ModalWindow<EleCli> driver("EleCli", [&](EleCli& w) { c.azione(w); });
        MostraEleCli();
        EXPECT_EQ(driver.runs(), 1);
        EXPECT_EQ(ricerche.ClienteTrovato.CliCodice, c.codice);
    }
}

TEST_F(LookupClienti, EleCliLayoutAndRows)
{
    // The codes are in descending order to show that the rows follow the slots and not the party
    // codes.
    ricerche.ClientiTrovati[1] = 3;
    ricerche.ClientiTrovati[2] = 1;
    ModalWindow<EleCli> driver("EleCli", [&](EleCli& w) {
        EXPECT_EQ(w.Caption(), "ELENCO ANAGRAFICA OPERATIVA");
        EXPECT_EQ(w.Left(), 210);
        EXPECT_EQ(w.Top(), 3210);
        EXPECT_EQ(w.Width(), 11580);
        EXPECT_EQ(w.Height(), 4515);
        EXPECT_EQ(w.BorderStyle(), forms::vbFixedSingle);
        const struct {
            forms::Control* c;
            int left, top, width, height;
        } posti[] = {
            {&w.Lista1, 45, 0, 11490, 4050}, {&w.Cmde[0], 540, 4095, 1860, 375}, {&w.Cmde[1], 2475, 4095, 1860, 375}};
        for (const auto& p : posti) {
            SCOPED_TRACE(p.c->Name().toStdString());
            // twips to whole pixels and back: within one pixel
            EXPECT_NEAR(p.c->Left(), p.left, 15);
            EXPECT_NEAR(p.c->Top(), p.top, 15);
            EXPECT_NEAR(p.c->Width(), p.width, 15);
            EXPECT_NEAR(p.c->Height(), p.height, 15);
        }
        EXPECT_EQ(w.Cmde[0].Caption(), "&CONFERMA");
        EXPECT_EQ(w.Cmde[1].Caption(), "&USCITA");
        EXPECT_EQ(w.BackColor(), forms::RGB(128, 255, 128));
        EXPECT_EQ(w.Lista1.FontName(), forms::makeFont("Courier New", 9).family());
        EXPECT_DOUBLE_EQ(w.Lista1.FontSize(), 8.25);
        // The rows read next need both to exist. Each name is followed by blanks up to 30 places
        // and one more as a separator: BIANCHI has 7 letters, so 24 blanks follow it.
        ASSERT_EQ(w.Lista1.ListCount(), 2);
        // order of the slots; the fiscal code stands in for a blank VAT number
        EXPECT_EQ(w.Lista1.List(0), "12345           -BIANCHI" + QString(24, ' ') + "VIA ROMA 1" + QString(21, ' ') +
                                        "10100 TORINO" + QString(25, ' ') + "TO  IT ");
        EXPECT_TRUE(w.Lista1.List(1).startsWith("01234567890     -ROSSI SPA"));
        forms::test::click(w.Cmde[1]);
    });
    MostraEleCli();
    RecordCliente senzaPiva;
    // Sixteen characters fill the first column completely, so the dash comes right after the code,
    // where a VAT number of 11 digits leaves five blanks.
    senzaPiva.CliCodiceFiscale = TestoFisso("RSSMRA80A01H501U", 16);
    EXPECT_TRUE(RigaEleCli(senzaPiva).startsWith("RSSMRA80A01H501U-"));
}

// Every row of the party list keeps its columns whatever the names hold: an accent written apart,
// an emoji with its skin tone, an emoji in the name's last place (kept whole), Turkish letters.
TEST_F(LookupClienti, EveryRowOfThePartyListKeepsItsColumns)
{
    // A thumb followed by its skin tone: two code points that are seen as one sign and must not be
    // parted.
    const QString pollice = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    const QString faccina = QString::fromUcs4(U"\U0001F600");
    Cliente(6, QStringLiteral("HANSA CAFE\u0301 SRL"), "HANSA1", "06", "");
    Cliente(7, QStringLiteral("HANSA ") + pollice + QStringLiteral(" GMBH"), "HANSA2", "07", "");
    // HANSA and 24 letters make 29 places, so the emoji falls on the 30th and the YYYY after it is
    // cut away.
    Cliente(8, QStringLiteral("HANSA") + QString(24, 'X') + faccina + QStringLiteral("YYYY"), "HANSA3", "08", "");
    Cliente(9, QStringLiteral("HANSA \u0130STANBUL \u015E\u0130\u015EL\u0130"), "HANSA4", "09", "");
    // This search only fills the slots and returns the number of matches; no list opens, so there
    // is no driver.
    ASSERT_EQ(TrovaClientiPerAcronimo(QStringLiteral("HANSA")), 4);
    // Each field of the last party read keeps its width, whatever the one before held.
    EXPECT_EQ(os::columnCount(ricerche.ClienteTrovato.CliRagsoc), 35);
    const QStringList righe = RigheEleCli();
    ASSERT_EQ(righe.size(), 4);
    for (const QString& riga : righe) {
        SCOPED_TRACE(riga.toStdString());
        // A replacement character would mean that a cut fell inside a surrogate pair.
        EXPECT_FALSE(riga.contains(QChar::ReplacementCharacter));
        const qsizetype via = riga.indexOf(QStringLiteral("VIA ROMA 1"));
        ASSERT_GE(via, 0);
        // The address has to begin after 48 places: 16 for the tax number, the dash, 30 for the
        // name and a blank.
        EXPECT_EQ(os::columnCount(QStringView(riga).left(via)), 16 + 1 + 30 + 1);
        EXPECT_EQ(os::columnCount(riga), os::columnCount(righe.front()));
    }
    EXPECT_TRUE(righe[2].contains(QStringLiteral("X") + faccina + QStringLiteral(" VIA"))) << "the 30th place whole";
}

TEST_F(LookupClienti, DescrizioneFiliale)
{
    forms::ScriptedResponder risposte;
    EXPECT_EQ(DescrizioneFiliale("01"), "SEDE");
    // An unknown branch gives an empty text and no message.
    EXPECT_EQ(DescrizioneFiliale("02"), "");
    avvio.DbCompleto.reset();
    EXPECT_EQ(DescrizioneFiliale("  "), ""); // blank: no table access
    EXPECT_TRUE(risposte.shown().empty());
    // The same empty text also comes back when the table cannot be read; only the message tells
    // the two apart.
    EXPECT_EQ(DescrizioneFiliale("01"), "");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "ERRORE IN APERTURA TABELLA FILIALI");
}

} // namespace
