// The record editor of the code tables, on a window of its own over DOGANE: the three modes with
// their captions and buttons, the exit lookup, the insert, change and delete written and read
// back, browsing, the lookup, the skipped exit step of a mouse press, the keys of both kinds, a
// box check, a table that does not open and a row held by another program.
#include "shared/finestre/EditorRecord.h"

#include "platform/forms/forms.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"

// Drives an editor window built from two descriptions, one of its texts and boxes and one of its
// positions, against a DOGANE table given three rows before each test. Keys, clicks and typed text
// go in through a guide bound to the window, while a scripted responder supplies the answers to
// the message boxes and keeps what each one showed. An answer has to be queued before the key or
// click that raises its box. Results are read on the controls and, by a separate query, in the
// table. The macro compares both sides as std::string, so a failure prints plain text.
#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

namespace ft = forms::test;
using forms::test::ModalWindow;
using shared::EditorRecord;

namespace {

// Returned by value, so a test can alter its own copy (another table, one more box, a check)
// before the window is built from it. The captions are compared exactly, the blank at the end of
// some included.
shared::ParametriRecord ParametriProva()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("DOGANE");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA DOGANE");
    p.titolo = QStringLiteral("DISEGNO");
    p.scorrimento = QStringLiteral("GESTIONE UFFICI DOGANALI ");
    p.variazione = QStringLiteral("VARIAZIONE UFFICIO DOGANALE ");
    p.inserimento = QStringLiteral("INSERIMENTO UFFICIO DOGANALE");
    p.lunghezzaChiave = 6;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE DI UFFICIO DOGANALE");
    p.domandaInserimento = QStringLiteral("UFFICIO DOGANALE INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'UFFICIO DOGANALE");
    p.contestoAggiornamento = QStringLiteral("NON MEMORIZZO L'UFFICIO DOGANALE ");
    p.tabellaRicerca = QStringLiteral("DOGANE");
    // The number 1 is the index under which the tests reach this box in Btxt. It is filled from
    // Descrizione and written back to it, and its key filter turns a typed "a" into "A".
    p.caselle = {{1,
                  {1305, 810, 7640, 390},
                  50,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("Descrizione"),
                  shared::CampoScritto("Descrizione"),
                  nullptr}};
    return p;
}

// None of these tests compares the positions; they only have to leave the controls where they can
// be clicked.
shared::DisegnoRecord DisegnoProva()
{
    shared::DisegnoRecord d;
    d.larghezza = 9015;
    d.altezza = 2160;
    d.lcod = {540, 270, 700, 240};
    d.cod1 = {1305, 180, 1050, 390};
    d.indietro = {3195, 180, 420, 330};
    d.annulla = {3690, 180, 1140, 330};
    d.avanti = {4905, 180, 420, 330};
    d.conferma = {1260, 1395, 1275, 375};
    d.elimina = {2520, 1395, 1275, 375};
    d.uscita = {3780, 1395, 1275, 375};
    return d;
}

class FinestraProva : public EditorRecord {
public:
    // The parameters are taken by value and moved into the base, so the caller's copy plays no
    // further part once the window exists.
    explicit FinestraProva(shared::ParametriRecord p = ParametriProva())
        : EditorRecord(QStringLiteral("Prova"), std::move(p), DisegnoProva())
    {}
};

class RecordEditor : public testsupport::ConDittaVuota {
protected:
    // Being a member of the fixture, it catches the boxes of the whole test, those raised while a
    // window opens included. Its list grows until clear() is called, so the counts checked are
    // totals since then.
    forms::ScriptedResponder risposte;

    void SetUp() override
    {
        // The codes leave room for one that falls between them: in text order IT15 comes after IT1
        // and before IT2, which the browsing test relies on.
        for (const char* c : {"IT1", "IT2", "IT3"})
            shared::avvio.DbTabdog->execute("INSERT INTO DOGANE (CODICE, Descrizione) VALUES (?, ?)",
                                            {QString::fromLatin1(c), QStringLiteral("UFFICIO ") + c});
    }
    void Apri(FinestraProva& f)
    {
        // The events queued by showing the window run here, so the checks that follow see it
        // settled, with its focus placed.
        f.Show();
        forms::DoEvents();
    }
    // The key box typed over and left with `tasto`, answering `risposta` when asked.
    void Codice(FinestraProva& f, const QString& codice, int risposta = 0, int tasto = forms::vbKeyTab)
    {
        testsupport::Guida g(f, &risposte);
        // Zero queues no answer but does not forbid a box: the notice for a blank key still
        // appears and is counted. The answer goes in before the key, because the box opens while
        // the key is being handled.
        if (risposta)
            g.rispondi(risposta);
        g.casella(f.Cod1, codice);
        g.tasto(tasto);
    }
    QString Descrizione(const QString& codice)
    {
        // Reads the table and not the window, so it proves what was really written. A missing row
        // gives a marker of its own, which tells a deleted code from one whose description was
        // emptied.
        auto rs = shared::avvio.DbTabdog->openSnapshot("SELECT Descrizione FROM DOGANE WHERE CODICE = ?", {codice});
        return rs->eof() ? QStringLiteral("<nessuna riga>") : rs->field(0).text();
    }
    static QString Visibili(FinestraProva& f)
    {
        // One mark for each button in a fixed place, so a whole mode is checked with one string.
        // "01-3" means that Cmdv[2] is hidden and the others show; a "+" at the end is the forward
        // browse button and a "<" the backward one, so "0---+<" is browse mode.
        QString v;
        for (int i : {0, 1, 2, 3})
            v += f.Cmdv[i].Visible() ? QString::number(i) : QStringLiteral("-");
        return v + (f.Muoviti[0].Visible() ? "+" : "") + (f.Muoviti[1].Visible() ? "<" : "");
    }
};

} // namespace

TEST_F(RecordEditor, OpensInBrowseModeWithTheRowCount)
{
    FinestraProva f;
    Apri(f);
    EXPECT_TESTO(f.Caption(), "GESTIONE UFFICI DOGANALI ");
    EXPECT_TESTO(Visibili(f), "0---+<");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F4=Ricerca");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    EXPECT_EQ(f.RecordTotali(), 3);
    // Browse mode holds a single blank in the value box, where insert mode starts from an empty
    // text; the two are told apart on purpose in the checks.
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    EXPECT_EQ(f.CampoCorrente(), 0);
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    // A hidden button does not answer its access key.
    testsupport::Guida(f).tasto('E', forms::vbAltMask);
    // Had ELIMINA answered, its question would be in this list.
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TRUE(f.Loaded());
    f.Unload();
}

// A count that cannot be read while another program holds the file is never shown as 0: the last
// one read stays.
TEST_F(RecordEditor, ACountThatCannotBeReadIsNeverZero)
{
    // A blocked read gives up after a fifth of a second instead of the ten seconds put back below.
    dao::defaultWorkspace().setBusyTimeout(200);
    // The destructor puts the timeout back even when an ASSERT leaves the test early; otherwise
    // the short wait would pass on to the tests that follow.
    struct Attesa {
        ~Attesa() { dao::defaultWorkspace().setBusyTimeout(10000); }
    } attesa;
    FinestraProva f;
    Apri(f);
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    // The file is taken only after the window has opened, so that a good count of 3 has already
    // been read and there is something to keep.
    testsupport::DatabaseTenuto altro(shared::avvio.PercorsoTabdog);
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();
    Codice(f, QStringLiteral("   ")); // no code: back to the code box, counted again
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    EXPECT_EQ(f.RecordTotali(), 3);
    altro.lascia();
    f.Unload();
}

// A key made of blanks counts as no key: it gets the notice and never reaches the insert question.
TEST_F(RecordEditor, BlankKeyIsNoticedAndTheFocusStays)
{
    FinestraProva f;
    Apri(f);
    Codice(f, QStringLiteral("   "));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "INDICARE UN CODICE DI UFFICIO DOGANALE");
    EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE0");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_EQ(f.CampoCorrente(), 0);
    EXPECT_TRUE(f.Cod1.Enabled());
    f.Unload();
}

// One code goes through its whole life, and each step needs the row or the text left in the key
// box by the one before, so the order of the blocks matters.
TEST_F(RecordEditor, NewCodeInsertedChangedAndDeleted)
{
    FinestraProva f;
    Apri(f);
    // Refusing the insert leaves everything as it was: focus in the key box, browse caption, no
    // row.
    Codice(f, QStringLiteral("X99"), forms::vbNo);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "UFFICIO DOGANALE INESISTENTE: INSERISCI");
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    // The second button is the default, so Enter pressed without reading answers No.
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.Caption(), "GESTIONE UFFICI DOGANALI ");

    Codice(f, QStringLiteral("X99"), forms::vbYes);
    EXPECT_TESTO(f.Caption(), "INSERIMENTO UFFICIO DOGANALE");
    // ELIMINA stays hidden, as there is no row to delete yet, and the browse buttons go.
    EXPECT_TESTO(Visibili(f), "01-3");
    // The key box is locked while a row is being edited, so the code cannot change between the
    // lookup and the write.
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    f.Btxt[1].setText(QStringLiteral("  TEST  "));
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    // The blanks around the text are dropped when it is written.
    EXPECT_TESTO(Descrizione("X99"), "TEST");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=4");
    // The code stays in the box after a confirm, which is why a plain Tab is enough to bring the
    // row back below.
    EXPECT_TESTO(f.Cod1.Text(), "X99");
    EXPECT_TRUE(f.Cod1.Enabled());
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    // Level 0 shows that the write closed its transaction; one left open would go on holding the
    // file.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    // Tab shows it in change mode; a description emptied is written as an empty text.
    testsupport::Guida g(f, &risposte);
    g.tasto(forms::vbKeyTab);
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICIO DOGANALE ");
    EXPECT_TESTO(Visibili(f), "0123");
    EXPECT_TESTO(f.Btxt[1].Text(), "TEST");
    f.Btxt[1].setText(QString());
    g.clic(f.Cmdv[1]);
    EXPECT_TESTO(Descrizione("X99"), "");

    // ELIMINA: No keeps the row shown, Yes deletes it.
    g.tasto(forms::vbKeyTab);
    // Without this the two insert questions would still be counted and the size below would be 3.
    risposte.clear();
    g.rispondi(forms::vbNo);
    g.clic(f.Cmdv[2]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "CONFERMI LA CANCELLAZIONE DELL'UFFICIO DOGANALE");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ELIMINAZIONE0");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
    EXPECT_TESTO(Descrizione("X99"), "");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICIO DOGANALE ");
    g.rispondi(forms::vbYes);
    g.clic(f.Cmdv[2]);
    EXPECT_TESTO(Descrizione("X99"), "<nessuna riga>");
    // After a delete the key box is blanked, unlike after a confirm, since the code no longer
    // exists.
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=3");
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    f.Unload();
}

TEST_F(RecordEditor, TrimmedCodeFoundAndCancelWritesNothing)
{
    FinestraProva f;
    Apri(f);
    // The lookup works on the trimmed code and puts it back in the box in that form.
    Codice(f, QStringLiteral(" IT2 "));
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Cod1.Text(), "IT2");
    EXPECT_TESTO(f.Btxt[1].Text(), "UFFICIO IT2");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_EQ(f.CampoCorrente(), 1);
    // Eleven blanks, the length of " F4=Ricerca": the hint is wiped once the focus leaves the key
    // box, where F4 has no lookup to open.
    EXPECT_TESTO(f.StatusBar1.PanelText(1), QString(11, ' '));
    // The text goes to the value box, which has the focus, so there is a real change for the
    // cancel to throw away.
    ft::typeText(QStringLiteral("altro"));
    ft::click(f.Cmdv[3]);
    forms::DoEvents();
    EXPECT_TESTO(Descrizione("IT2"), "UFFICIO IT2");
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_TESTO(Visibili(f), "0---+<");
    f.Unload();
}

TEST_F(RecordEditor, MousePressSkipsTheExitStepAndBrowsingStepsByCode)
{
    FinestraProva f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    // No row has this code. Forward looks for the first code after the one typed, so from IT15 it
    // lands on IT2.
    g.casella(f.Cod1, QStringLiteral("IT15"));
    g.clic(f.Muoviti[0]);
    // The code is unknown, yet no insert question came up: the mouse press on the button skipped
    // the exit lookup.
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Cod1.Text(), "IT2");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICIO DOGANALE ");
    // Reached by browsing, change mode keeps the two browse buttons; reached by Tab it shows
    // "0123" alone.
    EXPECT_TESTO(Visibili(f), "0123+<");
    // From IT2 the first of these clicks reaches IT3 and the second finds no code ahead, so the
    // window stays on the last row.
    g.clic(f.Muoviti[0]);
    g.clic(f.Muoviti[0]);
    EXPECT_TESTO(f.Cod1.Text(), "IT3");
    g.clic(f.Muoviti[0]); // past the last: nothing
    EXPECT_TESTO(f.Cod1.Text(), "IT3");
    EXPECT_TESTO(f.Btxt[1].Text(), "UFFICIO IT3");
    // F4 on the browse button (change mode, key box disabled): no lookup.
    ModalWindow<forms::Form> lookup("GesTab", [](forms::Form& w) { w.Unload(); });
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(lookup.runs(), 0);
    g.clic(f.Cmdv[3]);
    g.clic(f.Muoviti[1]); // from a blank key: nothing before it
    EXPECT_TESTO(f.Cod1.Text(), " ");
    // A blank key sorts before the codes, so forward from it gives the lowest one.
    g.clic(f.Muoviti[0]); // the first code
    EXPECT_TESTO(f.Cod1.Text(), "IT1");
    g.clic(f.Muoviti[1]); // before the first: nothing
    EXPECT_TESTO(f.Cod1.Text(), "IT1");
    EXPECT_TRUE(risposte.shown().empty());

    // A press of USCITA with an unknown code closes without the question.
    g.clic(f.Cmdv[3]);
    g.casella(f.Cod1, QStringLiteral("ZZZ"));
    g.clic(f.Cmdv[0]);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_FALSE(f.Loaded());
}

TEST_F(RecordEditor, AccessKeyAndTabRunTheExitStep)
{
    FinestraProva f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.casella(f.Cod1, QStringLiteral("ZZZ"));
    // The exit lookup runs before the window closes, so its question needs an answer even though
    // the user is leaving; with No the closing then goes on.
    g.rispondi(forms::vbNo);
    g.tasto('U', forms::vbAltMask); // F2 and Alt+U leave the box as Tab does
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    forms::DoEvents();
    EXPECT_FALSE(f.Loaded());
}

// Yes opens the new row for insertion, so the F2 that raised the question must not close the
// window as well, or the answer just given would be lost.
TEST_F(RecordEditor, ExitKeyAfterTheInsertQuestionAnsweredYesStaysOnTheNewCode)
{
    FinestraProva f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.casella(f.Cod1, QStringLiteral("ZZZ"));
    g.rispondi(forms::vbYes);
    g.tasto(forms::vbKeyF2);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    forms::DoEvents();
    ASSERT_TRUE(f.Loaded());
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TESTO(f.Cod1.Text(), "ZZZ");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // The next exit leaves.
    g.tasto(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_FALSE(f.Loaded());
}

TEST_F(RecordEditor, LookupOfTheKeyBoxInBrowseModeOnly)
{
    FinestraProva f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    QString nome, partenza;
    // The lookup is modal and runs inside the F4 key press, so its driver has to be in place
    // first. Writing CodiceRicerca before closing plays the part of a user's choice; the table
    // name is read while the window is open.
    ModalWindow<forms::Form> scelta("GesTab", [&](forms::Form& w) {
        nome = shared::ricerche.NomeTabella;
        shared::ricerche.CodiceRicerca = QStringLiteral("IT3");
        w.Unload();
    });
    g.casella(f.Cod1, QStringLiteral("IT"));
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(scelta.runs(), 1);
    EXPECT_TESTO(nome, "DOGANE");
    EXPECT_TESTO(f.Cod1.Text(), "IT3");
    // The chosen code goes straight into change mode, without a further Tab.
    EXPECT_FALSE(f.Cod1.Enabled());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICIO DOGANALE ");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_FALSE(f.SaltaControllo());
    // F4 in a value box: none.
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(scelta.runs(), 1);
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
}

TEST_F(RecordEditor, LookupLeftWithoutAChoiceKeepsTheWindow)
{
    FinestraProva f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    ModalWindow<forms::Form> nessuna("GesTab", [](forms::Form& w) {
        // An empty CodiceRicerca is what means "nothing chosen"; the typed code then stays and the
        // window remains in browse mode.
        shared::ricerche.CodiceRicerca.clear();
        w.Unload();
    });
    g.casella(f.Cod1, QStringLiteral("IT2"));
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(nessuna.runs(), 1);
    EXPECT_TESTO(f.Cod1.Text(), "IT2");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    EXPECT_TRUE(f.Cod1.Enabled());
    // Leaving the box then runs its exit lookup as usual.
    g.tasto(forms::vbKeyTab);
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICIO DOGANALE ");
    f.Unload();
}

TEST_F(RecordEditor, EnterMovesOnAsTabAndIsSwallowed)
{
    FinestraProva f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, QStringLiteral("IT1"), 0, forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // In this kind of window Up and Down do not move between boxes; the moving kind has its own
    // test further on.
    g.tasto(forms::vbKeyUp);
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.digita(QStringLiteral("a"));
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[1]); // the next control in the order of tabs
    // The typed letter took the place of the whole "UFFICIO IT1" and was made a capital.
    EXPECT_TESTO(f.Btxt[1].Text(), "A");
    f.Unload();
}

TEST_F(RecordEditor, TableThatDoesNotOpenClosesTheWindow)
{
    auto p = ParametriProva();
    p.tabella = QStringLiteral("NONCE");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA NONCE");
    FinestraProva f(p);
    // Both answers must be queued before Show, because the boxes come up while the window opens.
    // Retry leads to a second attempt, which fails too, and Cancel gives up: hence two boxes.
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    f.Show();
    forms::DoEvents();
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA NONCE");
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel + forms::vbExclamation);
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral(": "))) << risposte.last().text.toStdString();
    // The caller can tell the failure from this value, which is 0 after a good opening.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_FALSE(f.Loaded());
}

// A window of the other kind of keys, with a check: Enter as Down between two boxes, Tab in the
// second; the error shown at once when the box is left, and the focus back to it.
TEST_F(RecordEditor, BoxCheckAndKeysOfTheMovingKind)
{
    auto p = ParametriProva();
    p.movimento = shared::MovimentoRecord::Caselle;
    // Enter acts as Tab in box 2 only; elsewhere in this kind of window it acts as Down.
    p.invioTab = {2};
    p.errori = {{1, QStringLiteral("DESCRIZIONE CORTA")}};
    // The check returns the number of an entry in p.errori, or 0 when the text is good. "AB" has 2
    // characters, fewer than 3, so it gives 1; "UFFICIO IT1" passes.
    p.caselle[0].controlla = [](const shared::TestiCaselle<int>& t) {
        return shared::EsitoCasella{shared::TrimSpazi(t[1]).size() < 3 ? 1 : 0, {}};
    };
    // A second box is needed to see the focus move. It is tied to no column and takes digits only,
    // so of "x7" just the 7 stays.
    p.caselle.push_back({2, {1305, 1300, 600, 390}, 1, shared::TastiNumeri, false, nullptr, nullptr, nullptr});
    FinestraProva f(p);
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.tasto(forms::vbKeyUp); // Up in the key box: nothing
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    Codice(f, QStringLiteral("IT1"), 0, forms::vbKeyReturn); // Enter in the key box is Down
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.digita(QStringLiteral("x7"));
    EXPECT_TESTO(f.Btxt[2].Text(), "7");
    // The round covers the value boxes alone; the key box is locked in this mode.
    g.tasto(forms::vbKeyDown); // round to the first
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.tasto(forms::vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.tasto(forms::vbKeyReturn); // Tab from the second box
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[1]);

    g.casella(f.Btxt[1], QStringLiteral("AB"));
    g.tasto(forms::vbKeyReturn);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "DESCRIZIONE CORTA");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 1");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_EQ(f.CampoCorrente(), 1);
    // A failed box check does not touch this value, unlike a table that fails to open.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    f.Unload();
}

TEST_F(RecordEditor, RowHeldByAnotherProgramIsReportedAndNothingChanges)
{
    // The row is held before the window opens. Reading it still works, so the editor shows IT1 as
    // usual and the failure comes only at the confirm.
    testsupport::RigaTenuta altro(shared::avvio.PercorsoTabdog, QStringLiteral("DOGANE"), {QStringLiteral("IT1")});
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();
    FinestraProva f;
    Apri(f);
    Codice(f, QStringLiteral("IT1"));
    f.Btxt[1].setText(QStringLiteral("NUOVA"));
    ft::click(f.Cmdv[1]);
    forms::DoEvents();
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QStringList righe = risposte.last().text.split('\n');
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TESTO(righe[0], "ERRORE EDIT");
    EXPECT_TESTO(righe[1], "NON MEMORIZZO L'UFFICIO DOGANALE IT1");
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("Errore:  3260 - "))) << righe[2].toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE EDIT");
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    EXPECT_TESTO(Descrizione("IT1"), "UFFICIO IT1");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE UFFICIO DOGANALE ");
    // The typed text and change mode both survive the failure, so the user can confirm again
    // without retyping.
    EXPECT_TESTO(f.Btxt[1].Text(), "NUOVA");
    EXPECT_TESTO(Visibili(f), "0123");
    f.Unload();
    EXPECT_EQ(altro.lascia(), 0) << altro.errori().toStdString();
}
