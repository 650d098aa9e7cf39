// The six code-table windows driven through the same steps: browse, notice, insert question and
// caption, a row shown, the delete question, a write the table refuses with the window's update
// context, a table that does not open; a row held by another program; their pictures.
#include "Aiuto.h"

#include "support/RigaTenuta.h"
#include "tables/AggColli.h"
#include "tables/AggDogane.h"
#include "tables/AggLocalita.h"
#include "tables/AggLuogV.h"
#include "tables/AggNazioni.h"
#include "tables/AggProv.h"
#include "tables/AggUfCee.h"
#include "tables/Localita.h"
#include "shared/servizi/StatoMessaggi.h"

#include <memory>

using namespace aiutoTabelle;

namespace {

// One window and the texts expected of it. The tests loop over these rows, so a window added to
// Finestre() goes through all the tests that use the table and needs a code that exists in the
// demo company.
struct Finestra {
    const char* nome;
    // A factory and not a window: each test builds its own, at the moment its databases and queued
    // answers are ready.
    std::function<std::unique_ptr<shared::EditorRecord>()> crea;
    const char* scorrimento;
    const char* variazione;
    const char* inserimento;
    const char* avviso;
    const char* domanda;
    const char* cancellazione;
    const char* contesto; // update context before the key box's text
    const char* apertura;
    const char* esistente; // a code of the demo company
    int lunghezza;         // key box
    bool erroreSeChiusa;   // NumeroErrore 1 when the table does not open
};

// Hides the window's own type behind the common base, so that windows of different classes can
// stand in one table and be driven by the same code.
template <class W>
std::function<std::unique_ptr<shared::EditorRecord>()> Crea()
{
    return [] { return std::make_unique<W>(); };
}

const std::vector<Finestra>& Finestre()
{
    // Built once, at the first call, and then shared by the tests. Texts are compared whole, so
    // the blank at the end of some captions and contexts belongs to them; a context without it
    // would run into the key that is appended.
    static const std::vector<Finestra> f = {
        {"AggDogane", Crea<tables::AggDogane>(), "GESTIONE UFFICI DOGANALI ", "VARIAZIONE UFFICIO DOGANALE ",
         "INSERIMENTO UFFICIO DOGANALE", "INDICARE UN CODICE DI UFFICIO DOGANALE",
         "UFFICIO DOGANALE INESISTENTE: INSERISCI", "CONFERMI LA CANCELLAZIONE DELL'UFFICIO DOGANALE",
         "NON MEMORIZZO L'UFFICIO DOGANALE ", "ERRORE IN APERTURA TABELLA DOGANE", "076100", 6, true},
        {"AggUfCee", Crea<tables::AggUfCee>(), "GESTIONE UFFICI DOGANALI CEE", "VARIAZIONE UFFICIO CEE ",
         "INSERIMENTO UFFICIO CEE", "INDICARE UN CODICE DI UFFICIO CEE", "UFFICIO CEE INESISTENTE: INSERISCI",
         "CONFERMI LA CANCELLAZIONE DELL'UFFICIO CEE", "NON MEMORIZZO L'UFFICIO CEE ",
         "ERRORE IN APERTURA TABELLA UFFICICEE", "IT076100", 8, true},
        {"AggProv", Crea<tables::AggProv>(), "PROVINCIE ITALIANE", "VARIAZIONE PROVINCIE", "INSERIMENTO PROVINCIE",
         "INDICARE LA SIGLA DI UNA PROVINCIA", "PROVINCIA INESISTENTE: INSERISCI",
         "CONFERMI LA CANCELLAZIONE DELLA PROVINCIA", "NON MEMORIZZO ", "ERRORE IN APERTURA TABELLA PROVINCIE", "GE", 2,
         false},
        {"AggLocalita", Crea<tables::AggLocalita>(), "GESTIONE DELLE LOCALITA' ITALIANE", "VARIAZIONE LOCALITA'",
         "INSERIMENTO LOCALITA' ITALIANE", "INDICARE UNA LOCALITA'", "LOCALITA' INESISTENTE: INSERISCI",
         "CONFERMI LA CANCELLAZIONE DELLA LOCALITA'", "NON MEMORIZZO ", "ERRORE IN APERTURA TABELLA LOCALITA'",
         "TORINO", 50, false},
        {"AggColli", Crea<tables::AggColli>(), "GESTIONE TIPI COLLI", "VARIAZIONE TIPO COLLO ",
         "INSERIMENTO TIPO COLLO", "INDICARE UN CODICE DI TIPO COLLO", "TIPO COLLO INESISTENTE: INSERISCI",
         "CONFERMI LA CANCELLAZIONE DEL TIPO COLLO", "NON MEMORIZZO TIPO COLLI ",
         "ERRORE IN APERTURA TABELLA TIPO COLLI", "CT", 5, true},
        {"AggLuogV", Crea<tables::AggLuogV>(), "LUOGHI DI VISITA", "VARIAZIONE LUOGO VISITA",
         "INSERIMENTO LUOGHI DI VISITA", "INDICARE IL LUOGO DI VISITA", "LUOGO DI VISITA INESISTENTE: INSERISCI",
         "CONFERMI LA CANCELLAZIONE DEL LUOGO DI VISITA", "NON MEMORIZZO ", "ERRORE IN APERTURA TABELLA LUOGOVISITA",
         "CARGO CITY", 20, false},
    };
    return f;
}

class Codici : public DittaTabelle {};

} // namespace

TEST_F(Codici, EveryWindowThroughTheSameSteps)
{
    for (const Finestra& k : Finestre()) {
        SCOPED_TRACE(k.nome);
        // Boxes of the window before are forgotten here, so the counts below start again from
        // none.
        risposte.clear();
        auto f = k.crea();
        Apri(*f);
        ASSERT_TRUE(f->Loaded());
        EXPECT_TESTO(f->Name(), k.nome);
        EXPECT_TESTO(f->Caption(), k.scorrimento);
        EXPECT_EQ(f->ActiveControl(), &f->Cod1);
        EXPECT_EQ(f->Cod1.MaxLength(), k.lunghezza);
        EXPECT_EQ(f->BackColor(), forms::RGB(192, 255, 192));
        EXPECT_EQ(f->Cod1.BackColor(), shared::avvio.ColoreRicerca);
        // Visibili writes the number of a command that is shown and a dash for one that is hidden,
        // then + and < for the two arrows. "0---+<" is browse mode: command 0 and both arrows.
        // Below, "0123" is a row being changed and "01-3" an insertion, which has nothing to
        // delete.
        EXPECT_TESTO(Visibili(*f), "0---+<");
        EXPECT_TESTO(f->StatusBar1.PanelText(1), " F4=Ricerca");
        EXPECT_TRUE(f->StatusBar1.PanelText(2).startsWith(" Record totali="))
            << f->StatusBar1.PanelText(2).toStdString();

        // A blank key gets the notice and not the insertion question, and the focus returns to the
        // key box.
        Codice(*f, QStringLiteral(" "));
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(risposte.last().text, k.avviso);
        EXPECT_TESTO(risposte.last().title, "SARVEL - CODICE0");
        EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
        EXPECT_EQ(f->ActiveControl(), &f->Cod1);

        Codice(*f, QString::fromLatin1(k.esistente));
        EXPECT_TESTO(f->Caption(), k.variazione);
        EXPECT_TESTO(f->Cod1.Text(), k.esistente);
        EXPECT_FALSE(f->Cod1.Enabled());
        EXPECT_TESTO(Visibili(*f), "0123");
        // The answer No leaves the row in place. The question's second button, which is No, is the
        // default, so a hasty Enter deletes nothing.
        risposte.push(forms::vbNo);
        testsupport::Guida(*f).clic(f->Cmdv[2]);
        EXPECT_TESTO(risposte.last().text, k.cancellazione);
        EXPECT_TESTO(risposte.last().title, "SARVEL - ELIMINAZIONE0");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
        // Back to browse mode, since the key box is locked while a row is shown and the next code
        // could not be typed.
        testsupport::Guida(*f).clic(f->Cmdv[3]);

        // A code longer than its field: the insert, then a write the table refuses.
        const QString lungo(k.lunghezza + 3, QLatin1Char('W'));
        // For AggProv this is five W in a key box of two. The length limit does not stop the text,
        // which is found whole in the box further down, so it is left to the table to refuse the
        // write.
        Codice(*f, lungo, forms::vbYes);
        EXPECT_TESTO(risposte.shown()[risposte.shown().size() - 1].text, k.domanda);
        EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
        EXPECT_TESTO(f->Caption(), k.inserimento);
        EXPECT_TESTO(Visibili(*f), "01-3");
        testsupport::Guida(*f).clic(f->Cmdv[1]);
        const QStringList righe = risposte.last().text.split('\n');
        // Three lines are expected: what failed, the window's context with the key appended, and
        // the number and text of the error from the database.
        ASSERT_EQ(righe.size(), 3);
        EXPECT_TESTO(righe[0], "ERRORE AGGIORNAMENTO");
        EXPECT_TESTO(righe[1], QString::fromLatin1(k.contesto) + lungo);
        EXPECT_TRUE(righe[2].startsWith("Errore:  3163 - ")) << righe[2].toStdString();
        EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
        // The refused write must not leave its transaction open, or the next window in the loop
        // would start inside it.
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        // The window stays in insertion with the code as typed, so the user can correct it instead
        // of starting over.
        EXPECT_TESTO(f->Caption(), k.inserimento);
        EXPECT_TESTO(f->Cod1.Text(), lungo);
        testsupport::Guida(*f).clic(f->Cmdv[0]);
        EXPECT_FALSE(f->Loaded());
    }
}

TEST_F(Codici, TableThatDoesNotOpen)
{
    // These copies keep both databases open while the shared pointers are empty, and they are what
    // is put back at the end.
    const auto tabdog = shared::avvio.DbTabdog;
    const auto completo = shared::avvio.DbCompleto;
    shared::avvio.DbTabdog.reset();
    shared::avvio.DbCompleto.reset();
    for (const Finestra& k : Finestre()) {
        SCOPED_TRACE(k.nome);
        risposte.clear();
        // A value that is neither 0 nor 1, to tell a window that sets NumeroErrore from one that
        // leaves it as it was.
        shared::messaggi.NumeroErrore = 5;
        // Queued before the window is shown, because the message appears while it opens. Cancel
        // ends the attempt; the box also offers a retry.
        risposte.push(forms::vbCancel);
        auto f = k.crea();
        f->Show();
        forms::DoEvents();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(risposte.last().title, k.apertura);
        EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel + forms::vbExclamation);
        // Windows marked erroreSeChiusa report the failure to their caller as 1. The others must
        // leave the 5 alone.
        EXPECT_EQ(shared::messaggi.NumeroErrore, k.erroreSeChiusa ? 1 : 5);
        EXPECT_FALSE(f->Loaded());
    }
    // The menu's package types: not shown, NumeroErrore left at 1.
    risposte.clear();
    risposte.push(forms::vbCancel);
    tables::MostraAggColli();
    EXPECT_EQ(risposte.shown().size(), 1u);
    // The loop ended on AggLuogV, which leaves the 5, so the 1 found here was set by this call.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    shared::avvio.DbTabdog = tabdog;
    shared::avvio.DbCompleto = completo;
}

TEST_F(Codici, PicturesOnTheDemoCompany)
{
    for (const Finestra& k : Finestre()) {
        auto f = k.crea();
        Apri(*f);
        Codice(*f, QString::fromLatin1(k.esistente));
        // Taken after the code has been entered, so the picture shows a filled window and not the
        // empty browse mode.
        const QImage foto = Fotografa(*f);
        EXPECT_FALSE(foto.isNull()) << k.nome;
        // What the picture shows: the row of the code in change mode, its commands.
        EXPECT_TESTO(f->Caption(), k.variazione) << k.nome;
        EXPECT_TESTO(f->Cod1.Text(), k.esistente) << k.nome;
        EXPECT_TESTO(Visibili(*f), "0123") << k.nome;
        // Trimmed, because an empty description is stored as one blank and would otherwise pass
        // for text.
        EXPECT_FALSE(f->Btxt[1].Text().trimmed().isEmpty()) << k.nome;
        f->Unload();
    }
}

// ---- a row held by another program ----------------------------------------------------------

TEST_F(Codici, RowHeldByAnotherProgramIsReportedAndNothingIsWritten)
{
    struct Tenuta {
        const char* nome;
        std::function<std::unique_ptr<shared::EditorRecord>()> crea;
        const char* tabella;
        const char* codice;
        const char* contesto;
        const char* descrizione; // stored before and after
        // Tells whether the window's delete runs inside a transaction. On that depends what is
        // left on the screen when the delete is refused, as the last checks of the loop show.
        bool cancellaInTransazione;
    };
    // The codes are new to the demo company and are inserted by the test. AggLuogV has a packed
    // description, 000001A, because its window splits the field into office and suffix.
    const Tenuta casi[] = {
        {"AggDogane", Crea<tables::AggDogane>(), "DOGANE", "IT1", "NON MEMORIZZO L'UFFICIO DOGANALE IT1", "UNO", true},
        {"AggProv", Crea<tables::AggProv>(), "PROVINCIE", "IT", "NON MEMORIZZO IT", "UNO", false},
        {"AggLuogV", Crea<tables::AggLuogV>(), "LUOGOVISITA", "IT1", "NON MEMORIZZO IT1", "000001A", false},
    };
    // No box of a refusal waits with the transaction, and its locks, still open.
    risposte.onShow = [](const forms::ShownBox& box) {
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0) << box.text.toStdString();
    };
    for (const Tenuta& k : casi) {
        SCOPED_TRACE(k.nome);
        risposte.clear();
        shared::avvio.DbTabdog->execute(QStringLiteral("INSERT INTO ") + k.tabella +
                                            QStringLiteral(" (CODICE, Descrizione) VALUES (?, ?)"),
                                        {QString::fromLatin1(k.codice), QString::fromLatin1(k.descrizione)});
        // The row is held from here to the end of the pass, so it covers both the confirm and the
        // delete. It has to be inserted first, and the holder must be ready before the window
        // acts; without the lock the confirm would simply succeed.
        testsupport::RigaTenuta tenuta(shared::avvio.PercorsoTabdog, QString::fromLatin1(k.tabella),
                                       {QString::fromLatin1(k.codice)});
        ASSERT_TRUE(tenuta.pronto()) << tenuta.errori().toStdString();
        auto f = k.crea();
        Apri(*f);
        Codice(*f, QString::fromLatin1(k.codice));
        // Reading a held row raises no message: the lock matters only once the window tries to
        // write.
        ASSERT_TRUE(risposte.shown().empty());
        // The text has to suit all three windows, and in AggLuogV box 1 is the office number.
        f->Btxt[1].setText(QStringLiteral("2"));
        const QString caption = f->Caption();
        testsupport::Guida(*f).clic(f->Cmdv[1]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        const QStringList righe = risposte.last().text.split('\n');
        ASSERT_EQ(righe.size(), 3);
        // The refusal comes when the row is opened for editing, before any field is written; hence
        // EDIT in the heading and title, where the test with the overlong key expects an update
        // error.
        EXPECT_TESTO(righe[0], "ERRORE EDIT");
        EXPECT_TESTO(righe[1], k.contesto);
        EXPECT_TRUE(righe[2].startsWith("Errore:  3260 - ")) << righe[2].toStdString();
        // The message must also say who holds the row, so the words for user and computer are
        // looked for and not their values, which depend on the machine.
        EXPECT_TRUE(righe[2].contains("utente") && righe[2].contains("computer")) << righe[2].toStdString();
        EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE EDIT");
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        // Read from the table itself, since the window goes on showing the 2 that was not stored.
        const auto stored = Riga(shared::avvio.DbTabdog,
                                 QStringLiteral("SELECT * FROM ") + k.tabella + QStringLiteral(" WHERE CODICE = ?"),
                                 {QString::fromLatin1(k.codice)});
        EXPECT_TESTO(stored.value("Descrizione").toString(), k.descrizione);
        EXPECT_TESTO(f->Caption(), caption);
        // What the user typed is kept and the key stays locked, so the confirm can be tried again
        // once the row is free.
        EXPECT_TESTO(f->Btxt[1].Text(), "2");
        EXPECT_FALSE(f->Cod1.Enabled());

        // The delete of the held row is refused: in a transaction the row stays shown, outside
        // any the window goes back to browse mode.
        risposte.push(forms::vbYes);
        testsupport::Guida(*f).clic(f->Cmdv[2]);
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "ERRORE CANCELLAZIONE");
        EXPECT_TESTO(risposte.last().text.split('\n').value(1), QStringLiteral("NON CANCELLO ") + k.codice);
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        // AggDogane, whose delete runs in a transaction, keeps IT1 shown with the key locked.
        // AggProv and AggLuogV open the key box again and blank it, although their row is still in
        // the table.
        EXPECT_EQ(f->Cod1.Enabled(), !k.cancellaInTransazione);
        EXPECT_TESTO(f->Cod1.Text(), k.cancellaInTransazione ? QString::fromLatin1(k.codice) : QStringLiteral(" "));
        f->Unload();
    }
    risposte.onShow = nullptr;
}

// Another program changes, adds or deletes the row a window shows: CONFERMA writes nothing, says
// so, and shows the stored row; a second CONFERMA on it writes.
TEST_F(Codici, ChangeByAnotherProgramIsNeverWrittenOver)
{
    // Names the table, index, key and description field for each window, because the package types
    // live in another database with other column names. With these the same steps and queries
    // serve all the windows.
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<shared::EditorRecord>()> crea;
        bool completo; // the clients database, else the customs tables
        const char* tabella;
        const char* indice;
        const char* chiave;
        const char* descrizione;
        const char* esistente;
        const char* nuovo;
        const char* contesto;
    };
    const Caso casi[] = {
        {"AggDogane", Crea<tables::AggDogane>(), false, "DOGANE", "primaria", "CODICE", "Descrizione", "076100", "IT9",
         "NON MEMORIZZO L'UFFICIO DOGANALE "},
        {"AggUfCee", Crea<tables::AggUfCee>(), false, "UFFICICEE", "primaria", "CODICE", "Descrizione", "IT076100",
         "IT999999", "NON MEMORIZZO L'UFFICIO CEE "},
        {"AggProv", Crea<tables::AggProv>(), false, "PROVINCIE", "primaria", "CODICE", "Descrizione", "GE", "ZQ",
         "NON MEMORIZZO "},
        {"AggColli", Crea<tables::AggColli>(), true, "TabellaTipoColli", "PrimaryKey", "TclCodice",
         "TclDescrizioneLingua1", "CT", "ZQ", "NON MEMORIZZO TIPO COLLI "},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // The database and the path must point to the same file: db is this program's own
        // connection, used to read the result, while percorso is what the other program opens.
        const auto db = k.completo ? shared::avvio.DbCompleto : shared::avvio.DbTabdog;
        const QString percorso = k.completo ? ditta.percorsoCompleto() : shared::avvio.PercorsoTabdog;
        const QString tabella = QString::fromLatin1(k.tabella);
        const QString campo = QString::fromLatin1(k.descrizione);
        auto stored = [&](const char* codice) {
            const auto r = Riga(db,
                                QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE ") + k.chiave +
                                    QStringLiteral(" = ?"),
                                {QString::fromLatin1(codice)});
            // An empty map means there is no row; an empty description would still give a map with
            // fields in it.
            return r.isEmpty() ? QStringLiteral("<nessuna riga>") : r.value(campo).toString();
        };
        // Writes as another program would: fields given change the row or add it, and an empty map
        // deletes it. A failed ASSERT leaves only this lambda, so the steps after the call still
        // run.
        auto altro = [&](const char* codice, const QVariantMap& campi) {
            const QString errore = testsupport::ScriveAltroProgramma(percorso, tabella, {QString::fromLatin1(codice)},
                                                                     campi, QString::fromLatin1(k.indice));
            ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        };
        auto f = k.crea();
        Apri(*f);

        // Changed: the other program's text stays and is shown.
        risposte.clear();
        // The window must read the row before the other program changes it; in the opposite order
        // there would be no difference to notice.
        Codice(*f, QString::fromLatin1(k.esistente));
        ASSERT_TRUE(risposte.shown().empty());
        altro(k.esistente, {{campo, QStringLiteral("DELL'ALTRO")}});
        f->Btxt[1].setText(QStringLiteral("MIA"));
        testsupport::Guida(*f).clic(f->Cmdv[1]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        QStringList righe = risposte.last().text.split('\n');
        ASSERT_EQ(righe.size(), 3);
        EXPECT_TESTO(righe[0], "RECORD MODIFICATO DA UN ALTRO UTENTE");
        EXPECT_TESTO(righe[1], QString::fromLatin1(k.contesto) + k.esistente);
        EXPECT_TESTO(righe[2], "I DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE");
        EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        // Both sides are checked: the table keeps the other program's text, and the window has
        // replaced MIA with it.
        EXPECT_TESTO(stored(k.esistente), "DELL'ALTRO");
        EXPECT_TESTO(f->Btxt[1].Text(), "DELL'ALTRO");
        EXPECT_FALSE(f->Cod1.Enabled());
        EXPECT_TESTO(Visibili(*f), "0123");
        // The row now shown is written.
        f->Btxt[1].setText(QStringLiteral("MIA"));
        testsupport::Guida(*f).clic(f->Cmdv[1]);
        // Still the one box from before. The window now holds the row as it is stored, so the
        // second confirm finds no difference and writes without a word.
        EXPECT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(stored(k.esistente), "MIA");
        EXPECT_TRUE(f->Cod1.Enabled());

        // Added meanwhile under the code being inserted.
        risposte.clear();
        // The Yes is given while the code is still free. Only after that does the other program
        // add the row, so the clash comes to light at the confirm.
        Codice(*f, QString::fromLatin1(k.nuovo), forms::vbYes);
        // The key field is passed along with the description, since this time the row has to be
        // created.
        altro(k.nuovo,
              {{QString::fromLatin1(k.chiave), QString::fromLatin1(k.nuovo)}, {campo, QStringLiteral("PRIMA")}});
        f->Btxt[1].setText(QStringLiteral("DOPO"));
        testsupport::Guida(*f).clic(f->Cmdv[1]);
        // The insertion question and then the notice. The row of the other program wins, and DOPO
        // is not stored.
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        EXPECT_TESTO(stored(k.nuovo), "PRIMA");
        EXPECT_TESTO(f->Btxt[1].Text(), "PRIMA");
        // The window has passed from insertion to change mode: the delete command is now there,
        // because a stored row is shown.
        EXPECT_TESTO(Visibili(*f), "0123");

        // Deleted meanwhile: not added again; back to the key box, the code kept.
        risposte.clear();
        // The window still shows the row from the step before, so no code is typed. The empty map
        // makes the other program delete it.
        altro(k.nuovo, {});
        f->Btxt[1].setText(QStringLiteral("DOPO"));
        testsupport::Guida(*f).clic(f->Cmdv[1]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        righe = risposte.last().text.split('\n');
        EXPECT_TESTO(righe.value(0), "RECORD CANCELLATO DA UN ALTRO UTENTE");
        // Here the message stops short of saying that the current record is shown, as there is
        // none left.
        EXPECT_TESTO(righe.value(2), "I DATI DIGITATI NON SONO STATI MEMORIZZATI");
        EXPECT_TESTO(stored(k.nuovo), "<nessuna riga>");
        EXPECT_TRUE(f->Cod1.Enabled());
        EXPECT_EQ(f->ActiveControl(), &f->Cod1);
        // The code remains in the open key box, although the row is gone and the DOPO typed for it
        // was not written.
        EXPECT_TESTO(f->Cod1.Text(), k.nuovo);
        f->Unload();
    }
}

// A key typed with blanks around it is stored without them and found again; a row stored with
// them stays as it is and is still written in place.
TEST_F(Codici, KeyTypedWithBlanksIsStoredTrimmed)
{
    // Put in by SQL, because a code typed in the window would lose its leading blank.
    shared::avvio.DbTabdog->execute(
        QStringLiteral("INSERT INTO DOGANE (CODICE, Descrizione) VALUES (' AA', 'VECCHIA')"));
    // Counted after the row above was added, so the total at the end may grow only by the one code
    // inserted through the window.
    const int righe = Righe(shared::avvio.DbTabdog, QStringLiteral("DOGANE"));
    tables::AggDogane f;
    Apri(f);
    // The blanks go as soon as the key box is left, before anything is stored. The apostrophe in
    // the code checks that it passes through the lookup and the write unharmed.
    Codice(f, QStringLiteral(" zz'9 "), forms::vbYes);
    EXPECT_TESTO(f.Cod1.Text(), "zz'9");
    f.Btxt[1].setText(QStringLiteral("NUOVA"));
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(CampoCodice(QStringLiteral("DOGANE"), QStringLiteral("zz'9"), "Descrizione"), "NUOVA");
    // The key itself is read back, to see the spelling that was stored and not only that a row
    // answers to it.
    EXPECT_TESTO(CampoCodice(QStringLiteral("DOGANE"), QStringLiteral("zz'9"), "CODICE"), "zz'9");
    risposte.clear();
    // Typed in capitals the code finds the row stored in small letters, and no insertion is
    // offered for it.
    Codice(f, QStringLiteral("ZZ'9"));
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Btxt[1].Text(), "NUOVA");
    testsupport::Guida(f).clic(f.Cmdv[3]);

    // The stored " AA" is the first code: reached by browsing, changed where it is.
    f.Cod1.setText(QStringLiteral(" "));
    // Moving on from a blank key lands on the first code in order, which is " AA" because a blank
    // sorts before letters and digits.
    testsupport::Guida(f).clic(f.Muoviti[0]);
    EXPECT_TESTO(f.Cod1.Text(), " AA");
    f.Btxt[1].setText(QStringLiteral("CAMBIATA"));
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(CampoCodice(QStringLiteral("DOGANE"), QStringLiteral(" AA"), "Descrizione"), "CAMBIATA");
    // No second row under the trimmed code: trimming applies to a key as it is typed, while a row
    // reached by browsing is written under the key it already has.
    EXPECT_TESTO(CampoCodice(QStringLiteral("DOGANE"), QStringLiteral("AA"), "Descrizione"), "<nessuna riga>");
    EXPECT_EQ(Righe(shared::avvio.DbTabdog, QStringLiteral("DOGANE")), righe + 1);
    // The boxes were cleared before ZZ'9 was typed, so the browsing and the change in place raised
    // none.
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
}

// A table that another program has made unreadable is said under its own title: a code that is
// there is not taken for a new one (no insertion offered over it).
TEST_F(Codici, ATableThatCannotBeReadOffersNoInsertion)
{
    // Only the factory and a known code are needed here, which lets AggNazioni join in although it
    // has no row in Finestre().
    std::vector<std::pair<std::function<std::unique_ptr<shared::EditorRecord>()>, const char*>> casi;
    for (const Finestra& k : Finestre())
        casi.emplace_back(k.crea, k.esistente);
    casi.emplace_back(Crea<tables::AggNazioni>(), "400");
    for (const auto& [crea, codice] : casi) {
        auto f = crea();
        SCOPED_TRACE(f->Name().toStdString());
        Apri(*f);
        // The helper renames the table only while the code is typed and puts the name back
        // afterwards. It expects a single message under the window's own opening title, then the
        // key box open and focused and the caption unchanged.
        CodiceSuTabellaIlleggibile(*f, risposte, QString::fromLatin1(codice), f->parametri().titoloApertura);
        // Readable again, the same code is found.
        risposte.clear();
        // Tried in the same window, without opening it again: the failed read must not leave it
        // unable to find rows later. A locked key box is the sign that the row was loaded.
        Codice(*f, QString::fromLatin1(codice));
        EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
        EXPECT_FALSE(f->Cod1.Enabled());
        f->Unload();
    }
}
