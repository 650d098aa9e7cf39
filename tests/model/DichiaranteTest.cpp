// Catalogue entry of the model, its field selection and the produced files.
#include "Aiuto.h"

#include "platform/os/newfile.h"
#include "support/RigaTenuta.h"
#include "support/contenuto.h"

#include <QFile>

#include <cstdio>

using namespace aiuto;

namespace {

// Shares the fixture that supplies `aperto`, `ditta` and `risposte`. The cases change catalogue
// rows directly through SQL, call the model functions, then check both the record in memory and
// the stored columns, so a value that is right in only one of the two places still fails.
class Dichiarante : public DittaModello {};

TEST_F(Dichiarante, UtenteEdiDellaVoce)
{
    // The code becomes text padded with zeros to six digits: 123 gives "000123". Zero and Null
    // both give no user at all rather than "000000", and a seven-digit code such as 1234567 is
    // kept whole, not cut.
    const struct {
        QVariant codice;
        const char* atteso;
    } casi[] = {{123, "000123"}, {0, ""}, {QVariant(), ""}, {1234567, "1234567"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        // The value is bound as a parameter, so the invalid QVariant of the third case is stored
        // as Null and goes through the same statement as the numbers.
        Esegui(QStringLiteral("UPDATE TabellaModelli SET DicUtenteCod = ? WHERE DicImEx = 'E' AND DicCodice = 'AEREO'"),
               {c.codice});
        shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
        // Read again in each round without clearing the model, so the empty results of the second
        // and third cases also show that the "000123" of the first does not linger.
        model::LeggiDichiarante(aperto.modello);
        EXPECT_EQ(aperto.modello.UtenteEdi, QLatin1String(c.atteso));
    }
}

// Three reads in a row into the same record: a full entry, one with Null columns, and a code that
// matches nothing. Each must replace what the read before it left.
TEST_F(Dichiarante, VoceLetta)
{
    shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
    model::LeggiDichiarante(aperto.modello);
    // A reference, not a copy: the later reads show through `d` without fetching the record again.
    const model::RecordDichiarante& d = aperto.modello.Dichiarante;
    EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("AEREO"));
    EXPECT_EQ(d.DicNome, QStringLiteral("ESPORTAZIONE VIA AEREA"));
    EXPECT_EQ(d.DicAWB, QStringLiteral("S"));
    // Fixed-width field: the eight letters of MALPENSA come back with four blanks, twelve
    // characters in all. Comparing against the bare word would fail.
    EXPECT_EQ(d.DicUtenteDes.str(), QStringLiteral("MALPENSA    "));
    EXPECT_EQ(aperto.modello.Testata.BolSeriePS, QStringLiteral("PS01"));
    EXPECT_EQ(aperto.modello.MeccanograficoPS.str(), QStringLiteral("123456K"));

    // Null is not read as an empty string here: DicAWB becomes one blank, and CmpTesta becomes
    // blanks over its full width of 100.
    Esegui(QStringLiteral("UPDATE TabellaModelli SET DicAWB = NULL, CmpTesta = NULL WHERE DicCodice = 'AEREO'"));
    model::LeggiDichiarante(aperto.modello);
    EXPECT_EQ(d.DicAWB, QStringLiteral(" "));
    EXPECT_EQ(d.CmpTesta.str(), QString(100, QLatin1Char(' ')));

    // With no matching entry the reader clears the code the caller had set, as well as the record
    // and the EDI user. The emptied code is how a caller can tell that nothing was found.
    shared::avvio.CodiceDichiarante = QStringLiteral("NESSUNO");
    model::LeggiDichiarante(aperto.modello);
    EXPECT_TRUE(shared::avvio.CodiceDichiarante.isEmpty());
    EXPECT_TRUE(d.DicNome.isEmpty());
    EXPECT_TRUE(d.CmpCorpo.vuoto());
    EXPECT_TRUE(aperto.modello.UtenteEdi.isEmpty());
}

TEST_F(Dichiarante, CatalogoNonApribile)
{
    // With the table gone the read fails on opening, which must be kept apart from an entry not
    // found: here the chosen code and the documents folder stay as they were.
    Esegui(QStringLiteral("DROP TABLE TabellaModelli"));
    shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
    aperto.modello.CartellaDocumenti = QStringLiteral("/prima/");
    // The reader hands back its error and MostraErrore turns it into the box; exactly one must
    // appear, so the same fault is not reported twice.
    shared::MostraErrore(model::LeggiDichiarante(aperto.modello));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"));
    EXPECT_EQ(risposte.last().buttons, forms::vbExclamation | forms::vbOKOnly);
    EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("AEREO"));
    EXPECT_EQ(aperto.modello.CartellaDocumenti, QStringLiteral("/prima/"));
}

TEST_F(Dichiarante, SalvaCampiModelloCambiaSoloLaVoce)
{
    // The entry named, whatever entry code another window left in hand.
    shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
    // The apostrophe checks that the letters reach the table as data and do not end a quoted SQL
    // string.
    aperto.modello.Dichiarante.CmpTesta = QStringLiteral("S.C'T");
    aperto.modello.Dichiarante.CmpCorpo = QStringLiteral("C");
    aperto.modello.Dichiarante.CmpPiede = QStringLiteral("T");
    // Reads CmpTesta of any entry straight from the table, by both parts of the key, since
    // STANDARD exists under "E" and under "I".
    auto cmp = [&](const char* imex, const char* codice) {
        return Colonna(QStringLiteral("TabellaModelli"), QStringLiteral("CmpTesta"),
                       QStringLiteral("DicImEx = ? AND DicCodice = ?"), {QLatin1String(imex), QLatin1String(codice)})
            .toString();
    };
    // What was read is kept by the caller and handed back on saving, where it serves as the
    // picture of the row against which changes by others are detected.
    std::optional<model::CampiModello> letti = model::LeggiCampiModello(QStringLiteral("STANDARD"));
    ASSERT_TRUE(letti);
    // Nessuna means that nobody else changed the entry, not that nothing was written: the new
    // letters are in the table afterwards.
    EXPECT_EQ(model::SalvaCampiModello(aperto.modello, QStringLiteral("STANDARD"), *letti),
              shared::Variazione::Nessuna);
    EXPECT_TRUE(letti->letti);
    // A successful save also refreshes the caller's picture with the letters just stored, five
    // characters and 95 blanks. Otherwise the next save would take this program's own write for
    // someone else's.
    EXPECT_EQ(letti->CmpTesta.str(), model::Adatta(QStringLiteral("S.C'T"), 100));
    EXPECT_EQ(cmp("E", "STANDARD"), model::Adatta(QStringLiteral("S.C'T"), 100));
    // The rows sharing only half of the key, the same code under "I" and another code under "E",
    // keep their 100 letters T.
    EXPECT_EQ(cmp("I", "STANDARD"), QString(100, QLatin1Char('T')));
    EXPECT_EQ(cmp("E", "AEREO"), QString(100, QLatin1Char('T')));
}

// Another copy stores its letters after they were read here: the store writes nothing over them
// and says what became of the entry; read again, the store goes ahead.
TEST_F(Dichiarante, SalvaCampiModelloNonScriveSuQuelliDiUnAltro)
{
    std::optional<model::CampiModello> letti = model::LeggiCampiModello(QStringLiteral("STANDARD"));
    ASSERT_TRUE(letti);
    EXPECT_EQ(letti->CmpCorpo.str(), QString(100, QLatin1Char('T')));
    // One C and 99 T make exactly 100 characters, so the text differs from the one read in its
    // first letter only and no padding enters the comparison.
    const QString altre = QStringLiteral("C") + QString(99, QLatin1Char('T'));
    // The helper returns an error text, empty on success. It is asserted because without the
    // foreign write the save below would meet no conflict.
    const QString errore = testsupport::ScriveAltroProgramma(
        shared::avvio.PercorsoDogana, QStringLiteral("TabellaModelli"),
        {QStringLiteral("E"), QStringLiteral("STANDARD")}, {{QStringLiteral("CmpCorpo"), altre}});
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    auto& d = aperto.modello.Dichiarante;
    // Only the head differs from what was read; body and foot are copied back unchanged. The local
    // change and the foreign one thus fall in different columns.
    d.CmpTesta = QStringLiteral("S");
    d.CmpCorpo = letti->CmpCorpo;
    d.CmpPiede = letti->CmpPiede;
    auto colonna = [&](const char* nome) {
        return Colonna(QStringLiteral("TabellaModelli"), QLatin1String(nome),
                       QStringLiteral("DicImEx = 'E' AND DicCodice = 'STANDARD'"), {})
            .toString();
    };
    // A change in CmpCorpo refuses the whole save although only CmpTesta was edited here: the
    // three letters fields count as one unit and are not merged.
    EXPECT_EQ(model::SalvaCampiModello(aperto.modello, QStringLiteral("STANDARD"), *letti),
              shared::Variazione::Modificata);
    EXPECT_EQ(colonna("CmpCorpo"), altre);
    EXPECT_EQ(colonna("CmpTesta"), QString(100, QLatin1Char('T')));
    // The refusal must also close its transaction; one left open would enclose whatever is written
    // next.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    // Stored blank-trimmed by the entry panel, or null: read the same, still no change.
    Esegui(QStringLiteral("UPDATE TabellaModelli SET CmpTesta = 'TT', CmpPiede = NULL WHERE DicImEx = 'E' AND "
                          "DicCodice = 'STANDARD'"));
    // Reading again takes a new picture that includes the other copy's body, which is then carried
    // into the record so that the save does not undo it.
    letti = model::LeggiCampiModello(QStringLiteral("STANDARD"));
    ASSERT_TRUE(letti);
    EXPECT_EQ(letti->CmpPiede.str(), QString(100, QLatin1Char(' ')));
    d.CmpCorpo = letti->CmpCorpo;
    d.CmpPiede = letti->CmpPiede;
    // The stored 'TT' and Null differ in form from the padded text held in `letti`. Were the raw
    // column compared with it, every such entry would be reported as modified.
    EXPECT_EQ(model::SalvaCampiModello(aperto.modello, QStringLiteral("STANDARD"), *letti),
              shared::Variazione::Nessuna);
    EXPECT_EQ(colonna("CmpTesta"), model::Adatta(QStringLiteral("S"), 100));
    EXPECT_EQ(colonna("CmpCorpo"), altre);

    // Held in edit by another copy's entry panel: refused, nothing written.
    {
        // The holder keeps the row in edit until `lascia`; the braces end its life before the
        // DELETE further down, which needs the row free.
        testsupport::RigaTenuta tenuta(shared::avvio.PercorsoDogana, QStringLiteral("TabellaModelli"),
                                       {QStringLiteral("E"), QStringLiteral("STANDARD")});
        ASSERT_TRUE(tenuta.pronto()) << tenuta.errori().toStdString();
        // A letter different from the stored S, so a write that slipped past the lock would be
        // visible in the column.
        d.CmpTesta = QStringLiteral("C");
        // Starts at zero so that a save which throws nothing fails the comparison with errLocked
        // below.
        int numero = 0;
        try {
            // A locked row is reported by an exception, unlike the other outcomes, which come back
            // as a Variazione. Callers have to handle both.
            model::SalvaCampiModello(aperto.modello, QStringLiteral("STANDARD"), *letti);
        } catch (const dao::Error& e) {
            numero = e.number();
        }
        EXPECT_EQ(numero, dao::errLocked);
        // Released before the column is read back, and its zero result confirms that the holder
        // let go without an error.
        EXPECT_EQ(tenuta.lascia(), 0);
        EXPECT_EQ(colonna("CmpTesta"), model::Adatta(QStringLiteral("S"), 100));
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    }

    // Deleted meanwhile: nothing added.
    Esegui(QStringLiteral("DELETE FROM TabellaModelli WHERE DicImEx = 'E' AND DicCodice = 'STANDARD'"));
    // The picture says that an entry was read, so its absence now means a deletion. The save must
    // not bring the row back.
    EXPECT_EQ(model::SalvaCampiModello(aperto.modello, QStringLiteral("STANDARD"), *letti),
              shared::Variazione::Cancellata);
    EXPECT_FALSE(model::LeggiCampiModello(QStringLiteral("STANDARD")));
}

// A new entry not stored yet (nothing read): its letters are kept for the panel's CONFERMA and no
// row is added; once another copy stores an entry under the code, that row is the other's.
TEST_F(Dichiarante, UnaVoceNuovaNonScriveSullaVoceDiUnAltro)
{
    auto& d = aperto.modello.Dichiarante;
    d.CmpTesta = QString(100, QLatin1Char(' '));
    // Left as constructed, with `letti` false: this is how the save knows that the caller never
    // saw a stored row under the code.
    model::CampiModello letti;
    EXPECT_EQ(model::SalvaCampiModello(aperto.modello, QStringLiteral("PROVA2"), letti), shared::Variazione::Nessuna);
    EXPECT_FALSE(letti.letti);
    EXPECT_FALSE(model::LeggiCampiModello(QStringLiteral("PROVA2")));

    const QString suoi = QStringLiteral("SSS") + QString(97, QLatin1Char('T'));
    const QString errore = testsupport::AltraCopiaSalvaVoce(shared::avvio.PercorsoDogana, QStringLiteral("PROVA2"),
                                                            QStringLiteral("DA COPIA B"), suoi);
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    // The same call with the same arguments now finds a row where none was known, and answers
    // Inserita instead of Nessuna.
    EXPECT_EQ(model::SalvaCampiModello(aperto.modello, QStringLiteral("PROVA2"), letti), shared::Variazione::Inserita);
    // Still false after the refusal: the other's row does not pass for one that was read here, and
    // so cannot be overwritten by simply saving again.
    EXPECT_FALSE(letti.letti);
    const auto ora = model::LeggiCampiModello(QStringLiteral("PROVA2"));
    ASSERT_TRUE(ora);
    EXPECT_EQ(ora->CmpTesta.str(), suoi);
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

// The print file goes as the print wrote it, unless it is a send file of an EDI user; what stands
// at its name since (a document the user saved there, another computer's print kept in the shared
// folder: the same text, another file, a print the program does not know it wrote) stays, and so
// does the "~" file beside it.
TEST_F(Dichiarante, CancellaFileGenerato)
{
    enum class AlNome { Stampa, DellUtente, AltroComputer, NonScritta };
    // The first four rows vary user and mode over an untouched print: only user "000001" with mode
    // "I" keeps it. The last four use combinations that would delete, so what saves the file there
    // is its identity alone.
    const struct {
        const char* utente;
        const char* modo;
        AlNome alNome;
        bool cancellato;
    } casi[] = {{"000001", "I", AlNome::Stampa, false},
                {"000001", "S", AlNome::Stampa, true},
                {"", "I", AlNome::Stampa, true},
                {"", "V", AlNome::Stampa, true},
                {"", "V", AlNome::DellUtente, false},
                {"", "S", AlNome::AltroComputer, false},
                {"000001", "S", AlNome::AltroComputer, false},
                {"", "V", AlNome::NonScritta, false}};
    const QByteArray stampa = "BOLLA\r\n";
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.utente) + c.modo + " " + std::to_string(int(c.alNome)));
        const QString file = ditta.cartella() + QStringLiteral("stampa.txt");
        ASSERT_TRUE(testsupport::ScriviTutto(file, stampa));
        ASSERT_TRUE(testsupport::ScriviTutto(file + QLatin1Char('~'), "COPIA"));
        // Taken right after the writing and before the switch puts something else at the name, as
        // a print would remember its own file.
        os::FileIdentity scritto = os::fileIdentity(file);
        QByteArray resta = stampa;
        const QString altro = ditta.cartella() + QStringLiteral("altro.txt");
        switch (c.alNome) {
        case AlNome::Stampa: break;
        case AlNome::DellUtente:
            resta = "{\\rtf1 DOCUMENTO DELL'UTENTE}";
            // Written beside the print while that still exists, so the two are distinct files; the
            // print is then removed first because QFile::rename does not replace an existing
            // target.
            ASSERT_TRUE(testsupport::ScriviTutto(altro, resta));
            ASSERT_TRUE(QFile::remove(file) && QFile::rename(altro, file));
            break;
        case AlNome::AltroComputer:
            ASSERT_TRUE(testsupport::ScriviTutto(altro, stampa));
            // The POSIX rename replaces the target in one step. The bytes are equal to the
            // print's, so a comparison by content would wrongly delete this file.
            ASSERT_EQ(::rename(QFile::encodeName(altro).constData(), QFile::encodeName(file).constData()), 0);
            break;
        // The file is the print itself, but with an empty identity there is no proof of it, and in
        // doubt it stays.
        case AlNome::NonScritta: scritto = {}; break;
        }
        aperto.modello.UtenteEdi = QLatin1String(c.utente);
        model::CancellaFileGenerato(aperto.modello, file, QLatin1String(c.modo), scritto);
        EXPECT_EQ(QFile::exists(file), !c.cancellato);
        if (!c.cancellato) {
            // Existence is not enough: the text must also be that of whoever put the file there
            // last.
            EXPECT_EQ(testsupport::LeggiTutto(file), resta);
        }
        EXPECT_TRUE(QFile::exists(file + QLatin1Char('~'))); // the viewer's copy goes with the viewer
        // Clears both names so that the next round starts from files of its own.
        QFile::remove(file);
        QFile::remove(file + QLatin1Char('~'));
    }
    // A missing companion is no error.
    const QString solo = ditta.cartella() + QStringLiteral("solo.txt");
    ASSERT_TRUE(testsupport::ScriviTutto(solo, QByteArray()));
    aperto.modello.UtenteEdi.clear();
    // An empty file with no "~" beside it and a blank mode: it is deleted all the same, and no box
    // is shown.
    model::CancellaFileGenerato(aperto.modello, solo, QStringLiteral(" "), os::fileIdentity(solo));
    EXPECT_FALSE(QFile::exists(solo));
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Dichiarante, TestoAdattatoAllaLarghezza)
{
    // Widths count characters, not bytes: the five accented letters take ten bytes in UTF-8, yet a
    // width of 3 yields three whole letters. Shorter text is padded on the right, longer text is
    // cut, and an empty one becomes all blanks.
    const struct {
        const char* valore;
        int larghezza;
        const char* atteso;
    } casi[] = {{"AB", 4, "AB  "}, {"ABCDEF", 4, "ABCD"}, {"ÀÈÌÒÙ", 3, "ÀÈÌ"}, {" ", 3, "   "}, {"", 2, "  "}};
    for (const auto& c : casi)
        EXPECT_EQ(model::Adatta(QString::fromUtf8(c.valore), c.larghezza), QString::fromUtf8(c.atteso)) << c.valore;
    // A narrow literal is taken as UTF-8 and cut to the width: six accented letters go in, five
    // stay.
    model::Testo<5> t = "ÀÈÌÒÙÀ";
    EXPECT_EQ(t.str(), QStringLiteral("ÀÈÌÒÙ"));
    t = shared::avvio.Spazio;
    EXPECT_EQ(t.str(), QStringLiteral("     "));
    // A field counts as empty when it holds nothing but blanks, although its text still has five
    // characters.
    EXPECT_TRUE(t.vuoto());

    // A field is written in its own storage only: copies taken before keep their text.
    model::Testo<5> a = "AB";
    // Both kinds of copy are taken before the assignment, the text and the whole field, since
    // either could otherwise share the storage that is about to be rewritten.
    const QString copia = a.str();
    const model::Testo<5> b = a;
    a = QStringLiteral("XYZ");
    EXPECT_EQ(copia, QStringLiteral("AB   "));
    EXPECT_EQ(b.str(), QStringLiteral("AB   "));
    EXPECT_EQ(a.str(), QStringLiteral("XYZ  "));
    a = QStringLiteral("ÀBCDEFG");
    EXPECT_EQ(a.str(), QStringLiteral("ÀBCDE"));
    // Assigning a field its own text: source and target may be the same characters, which must
    // survive the rewriting.
    a = a.str();
    EXPECT_EQ(a.str(), QStringLiteral("ÀBCDE"));
    const model::Testo<5> c = a;
    a.pulisci();
    EXPECT_EQ(a.str(), QStringLiteral("     "));
    EXPECT_EQ(c.str(), QStringLiteral("ÀBCDE"));
}

} // namespace
