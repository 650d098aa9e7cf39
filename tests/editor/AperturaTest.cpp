// The header window opens a new or an existing model, holds its rows, refuses a model held by
// another program, and abandons the edit.
#include "shared/accesso/Ricerca.h"
#include "Aiuto.h"

#include "model/Aiuto.h"

#include "printing/dati/BollaInUso.h"
#include "shared/servizi/Separatore.h"
#include "support/figli.h"

#include <cstdio>

using namespace aiutoeditor;

namespace {

// Environment variable through which a case hands its child program what to open.
// TestataTieneAperto splits the value on "|" into three database paths and a key; DoganaOccupata
// takes the whole value as one path.
const char* const kFiglio = "SARVEL_TESTATA_FIGLIO";

class Apertura : public ConFinestra {};

// A model written through the model store, with a few header values.
qint32 CreaModelloDemo()
{
    // A model of this helper's own, not the fixture's `aperto`, so the window later opened on the
    // returned key has to read everything from the database.
    model::ModelloAperto aperto;
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    // Key 0 asks for a new model: CreaModello picks the key and leaves it in the same field, from
    // which it is read further down.
    aperto.modello.ChiaveModello = 0;
    EXPECT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    // Values the cases look for in the boxes. FR in box 15 a differs from the IT that an empty
    // model shows there, so a box that was never filled from the row cannot pass for a loaded one.
    model::RecordTestata& t = aperto.modello.Testata;
    t.Bol02SpeditorePiva = QStringLiteral("01234567890");
    t.Bol02Speditore1 = QStringLiteral("ROSSI SPA");
    t.Bol18Nazione = QStringLiteral("IT");
    t.Bol25TrasportoFrontiera = QStringLiteral("1");
    t.BolRiq29C = QStringLiteral("GENOVA");
    t.Bol29UfficioUscita = QStringLiteral("GENOVA PORTO");
    t.Bol15CasellaA = QStringLiteral("FR");
    aperto.modello.Piede.Bol49Magazzino = QStringLiteral("DEP01");
    EXPECT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);
    // The key is copied out first, because the record that holds it is cleared two lines below.
    const qint32 chiave = aperto.modello.ChiaveModello;
    aperto.tabelle = {};
    aperto.modello = {};
    return chiave;
}

// Counts the header window's showings in `mostrata` and abandons it each time.
std::unique_ptr<forms::test::ModalDriver> ContaEAbbandona(int& mostrata, forms::ScriptedResponder& risposte)
{
    // The driver keeps pointers to the caller's counter and responder, so both must outlive it.
    // The cases declare the counter before the driver, which is therefore destroyed first.
    return std::make_unique<forms::test::ModalDriver>(
        "FexTesta", [m = &mostrata, r = &risposte](forms::Form& finestra) {
            ++*m;
            // The answer is queued before the click: the question comes up inside the click and
            // needs its answer there and then.
            r->push(forms::vbYes);
            forms::test::click(static_cast<editor::FexTesta&>(finestra).CmdT[3]);
        });
}

// A new model exists in the tables from the moment the window opens, so abandoning it means
// deleting rows, not just forgetting them.
TEST_F(Apertura, NuovoModelloCreatoConChiaveNuovaEAbbandonatoSparisce)
{
    // One model is stored beforehand for two checks: the new key must follow its key (1 gives 2),
    // and at the end it must be the single header row left.
    const qint32 esistente = CreaModelloDemo();
    ASSERT_TRUE(Apri(0));
    const qint32 chiave = aperto.modello.ChiaveModello;
    EXPECT_EQ(chiave, esistente + 1);
    // State 0 marks the model created by this opening. The cases that open a key other than 0 find
    // 2, and those models survive being abandoned.
    EXPECT_EQ(aperto.StatoModello, 0);
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 1);
    EXPECT_EQ(Righe("ModelloPiede", "BolBaseRif = ?", {chiave}), 1);
    EXPECT_EQ(Campo("Modellobase", "BolCumulativa", "BolKey", chiave), "N");
    // Rows held in edit mode while the window is open; an empty model shows IT in box 15 a.
    EXPECT_EQ(aperto.tabelle.RsTestata->editMode(), dao::EditMode::InProgress);
    EXPECT_EQ(aperto.tabelle.RsPiede->editMode(), dao::EditMode::InProgress);
    EXPECT_EQ(box(50).Text(), "IT");
    EXPECT_EQ(box(25).Text(), " ");
    EXPECT_EQ(f->LbTxt[0].Caption(), QString::number(chiave));
    EXPECT_FALSE(f->CmdT[4].Visible());
    EXPECT_FALSE(f->CmdT[5].Visible());

    // Rows written by the child windows meanwhile go too, the security row included.
    auto db = shared::avvio.DbDogana;
    db->execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (?, 1)", {chiave});
    db->execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo) VALUES (?, 1)", {chiave});
    db->execute("INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt) VALUES (?, 1)", {chiave});
    db->execute("INSERT INTO ModelloSicur (BolBaseRif) VALUES (?)", {chiave});

    abbandona();
    ASSERT_GE(risposte.shown().size(), 1u);
    const forms::ShownBox& domanda = risposte.shown().front();
    EXPECT_EQ(domanda.text, "CONFERMI L'ABBANDONO DELLA BOLLA?");
    EXPECT_EQ(domanda.title, "SARVEL - USCITA BOLLA EXPORT");
    // The second button, No, is the default, so an Enter pressed by mistake does not throw the
    // declaration away.
    EXPECT_EQ(domanda.buttons, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    EXPECT_FALSE(f->Loaded());
    // The key goes back to 0, so the caller holds no key of a deleted model.
    EXPECT_EQ(aperto.modello.ChiaveModello, 0);
    for (const char* t : {"ModelloArticoli", "ModelloTributi", "ModelloDocAll", "ModelloSicur", "ModelloPiede"})
        EXPECT_EQ(Righe(t, "BolBaseRif = ?", {chiave}), 0) << t;
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {chiave}), 0);
    EXPECT_EQ(Righe("Modellobase"), 1);
}

// Answering No must undo the command completely: window still loaded, no command pending, focus
// back in the box where the user was.
TEST_F(Apertura, AbbandonoRifiutatoLasciaLaFinestraAperta)
{
    ASSERT_TRUE(Apri(0));
    // The focus is first moved to a known box; without that, the check on box 17 below would have
    // nothing definite to compare with.
    g->fuoco(17);
    risposte.push(forms::vbNo);
    // The button is clicked directly because abbandona() queues a Yes of its own.
    forms::test::click(f->CmdT[3]);
    forms::DoEvents();
    EXPECT_TRUE(f->Loaded());
    EXPECT_EQ(shared::ricerche.ComandoInCorso, 0);
    EXPECT_EQ(g->casellaInFronte(), 17);
    abbandona();
    EXPECT_FALSE(f->Loaded());
}

// An existing model is only read: abandoning it drops what was typed and leaves its rows and its
// key as they were.
TEST_F(Apertura, ModelloEsistenteLettoEAbbandonatoResta)
{
    const qint32 chiave = CreaModelloDemo();
    ASSERT_TRUE(Apri(chiave));
    EXPECT_EQ(aperto.StatoModello, 2);
    EXPECT_EQ(box(1).Text(), "01234567890");
    EXPECT_EQ(box(2).Text(), "ROSSI SPA");
    EXPECT_EQ(box(26).Text(), "GENOVA");
    EXPECT_EQ(f->Riq29.Text(), "GENOVA PORTO");
    EXPECT_EQ(box(50).Text(), "FR");
    EXPECT_EQ(box(68).Text(), "DEP01");
    EXPECT_EQ(box(66).Text(), "");
    EXPECT_EQ(aperto.soggetti.CodiceFidoScelto, box(66).Text());
    // An exporter without registry code: lines 4 and 5 side by side.
    EXPECT_TRUE(f->IndirizzoSeparatoEsportatore == false); // cleared at the end of the load
    EXPECT_EQ(box(5).MaxLength(), 7);
    EXPECT_EQ(box(6).MaxLength(), 27);
    EXPECT_EQ(box(10).MaxLength(), 35);

    // The change lives in the box alone. The row must still read ROSSI SPA after USCITA, although
    // the window held it in edit mode until then.
    box(2).setText("BIANCHI SRL");
    abbandona();
    // Unlike a new model, whose key returns to 0, an existing one keeps its key after being
    // abandoned.
    EXPECT_EQ(aperto.modello.ChiaveModello, chiave);
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore1", "BolKey", chiave), "ROSSI SPA");
    EXPECT_EQ(Righe("ModelloPiede", "BolBaseRif = ?", {chiave}), 1);
}

// The articles' field selection reads what the editor left: an existing model and its article.
TEST_F(Apertura, ChiusuraLasciaStatoEArticoloDelModello)
{
    const qint32 chiave = CreaModelloDemo();
    ASSERT_TRUE(Apri(chiave));
    aperto.ArticoloCorrente = 1;
    // Checked before leaving: the value is still 0 while the window is open, so the 2 found
    // afterwards was written by the closing and not by the load.
    EXPECT_EQ(model::ultimoModello.StatoModello, 0);
    abbandona();
    EXPECT_EQ(model::ultimoModello.StatoModello, 2);
    EXPECT_EQ(model::ultimoModello.ArticoloCorrente, 1);
}

// A key without a row is a third road between new and existing: the rows are created under the key
// asked for, yet the state is 2, so abandoning does not delete them as it does for key 0.
TEST_F(Apertura, ChiaveSenzaRigaCreataSottoQuellaChiaveEConservata)
{
    ASSERT_TRUE(Apri(500, true));
    EXPECT_EQ(aperto.StatoModello, 2);
    EXPECT_EQ(aperto.modello.ChiaveModello, 500);
    // A model created from DISTINTA is stored as cumulative.
    EXPECT_EQ(Campo("Modellobase", "BolCumulativa", "BolKey", 500), "S");
    abbandona();
    EXPECT_EQ(Righe("Modellobase", "BolKey = ?", {500}), 1);
    EXPECT_EQ(Righe("ModelloPiede", "BolBaseRif = ?", {500}), 1);
}

TEST_F(Apertura, PiedeMancanteApreConPiedeVuotoEAvvisa)
{
    const qint32 chiave = CreaModelloDemo();
    // Only the footer row is removed. The header row stays, so the model is still found and the
    // window opens with a warning instead of being refused.
    shared::avvio.DbDogana->execute("DELETE FROM ModelloPiede WHERE BolBaseRif = ?", {chiave});
    ASSERT_TRUE(Apri(chiave));
    // Stops here when no box was shown, since the next line reads the last one.
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "ERRORE NELLA PREPARAZIONE DEL PIEDE: bolla  " + QString::number(chiave));
    // The demo footer held DEP01, so an empty box shows that nothing of the deleted row is
    // displayed.
    EXPECT_EQ(box(68).Text(), "");
    abbandona();
}

// The lock follows the count stored in the header: the case writes "3" in Bol05Articoli and no row
// in ModelloArticoli, and box 39 is locked all the same while box 38 stays open to typing.
TEST_F(Apertura, ModelloConArticoliBloccaLaCasella5)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    aperto.modello.ChiaveModello = 0;
    ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
    aperto.modello.Testata.Bol05Articoli = QStringLiteral("3");
    ASSERT_EQ(model::SalvaModello(aperto.modello, aperto.tabelle), 0);
    const qint32 chiave = aperto.modello.ChiaveModello;
    // The fixture's own model was used to write the rows, so its tables are let go before Apri
    // opens them again on the same object.
    aperto.tabelle = {};
    ASSERT_TRUE(Apri(chiave));
    EXPECT_TRUE(box(39).Locked());
    EXPECT_FALSE(box(38).Locked());
    abbandona();
}

TEST_F(Apertura, TitoliDellaFinestraEDellaPrincipale)
{
    // Both parts are trimmed before being joined: " STANDARD " and "ESPORTAZIONE " give "STANDARD
    // - ESPORTAZIONE". The plain title has three blanks before them, the cumulative one two.
    EXPECT_EQ(editor::TitoloTestata(false, " STANDARD ", "ESPORTAZIONE "), "  MODELLO BOLLA   STANDARD - ESPORTAZIONE");
    EXPECT_EQ(editor::TitoloTestata(true, "AEREO", "VIA AEREA"), "  MODELLO BOLLA CUMULATIVA  AEREO - VIA AEREA");
    // Set before the window opens, because the main title begins with the company in brackets,
    // here "(01) ".
    shared::avvio.DittaCorrente = "01";
    ASSERT_TRUE(Apri(0, true));
    // The 40 blanks after the number are part of the expected text; whatever follows them in the
    // title is not checked here.
    EXPECT_TRUE(f->titoloPrincipale().startsWith("(01) MODELLO EXPORT - TESTATA CUMULATIVA N. " +
                                                 QString::number(aperto.modello.ChiaveModello) + QString(40, ' ')));
    abbandona();
}

// The modal road of the catalogue: the window is shown and, after USCITA, the caller gets 0.
TEST_F(Apertura, DalCatalogoNuovoAbbandonatoRestituisceZero)
{
    // Stands in for the program's main window, on whose title the header window writes the number
    // of the declaration.
    forms::Form principale("Startup");
    forms::setStartupForm(&principale);
    int giri = 0;
    // ApriTestata does not return while the window is open, so the checks and the click on USCITA
    // have to run from the driver.
    forms::test::ModalDriver driver("FexTesta", [&](forms::Form& finestra) {
        ++giri;
        EXPECT_EQ(finestra.Caption(), "  MODELLO BOLLA   STANDARD - ESPORTAZIONE ORDINARIA");
        // The demo company has no models yet at this point, so the new one gets number 1.
        EXPECT_TRUE(principale.Caption().contains("TESTATA BOLLA N. 1 "));
        risposte.push(forms::vbYes);
        forms::test::click(static_cast<editor::FexTesta&>(finestra).CmdT[3]);
    });
    const qint32 esito =
        editor::ApriTestata(0, false, editor::TitoloTestata(false, "STANDARD", "ESPORTAZIONE ORDINARIA"));
    // The startup form is a local of this case: it is unregistered before it goes out of scope, or
    // the library would keep a pointer to a destroyed form.
    forms::setStartupForm(nullptr);
    // Without this count the case could pass with the window never shown, since the expectations
    // inside the driver would simply not run.
    EXPECT_EQ(giri, 1);
    EXPECT_EQ(esito, 0);
    EXPECT_EQ(Righe("Modellobase"), 0);
}

// ---- two programs -------------------------------------------------------------------------

// The child program: opens the model named by the environment in the header window and keeps it
// open until a line arrives on its standard input.
SARVEL_FIGLIO(TestataTieneAperto)
{
    // Order of the fields, as the parent joins them: DbDogana, DbTabdog, DbCompleto, key. Any
    // other number of fields ends the child with 2 before a database is opened.
    const QStringList parti = qEnvironmentVariable(kFiglio).split('|');
    if (parti.size() != 4) {
        std::fprintf(stderr, "%s: expected four fields\n", kFiglio);
        return 2;
    }
    forms::ScriptedResponder risposte;
    AzzeraStato();
    // The child is a process of its own without the fixture, so the three databases of the program
    // state are opened here by hand on the parent's files.
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(parti[0]);
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(parti[1]);
    shared::avvio.DbCompleto = dao::defaultWorkspace().openDatabase(parti[2]);
    forms::test::ModalDriver driver("FexTesta", [&](forms::Form& finestra) {
        // Readiness is announced from inside the shown window, so when the parent goes on the
        // model is really held. The call comes back only when the parent lets the child go; then
        // the window is abandoned.
        testsupport::ProntoFinoAlRilascio();
        risposte.push(forms::vbYes);
        forms::test::click(static_cast<editor::FexTesta&>(finestra).CmdT[3]);
    });
    editor::ApriTestata(parti[3].toInt(), false, QStringLiteral("MODELLO"));
    const int giri = driver.runs();
    // The program state and its database handles are let go before the workspace that opened them
    // is reset.
    AzzeraStato();
    shared::avvio = {};
    dao::resetDefaultWorkspace();
    // A child refused by the window would never have held the model. The count turns that into
    // exit code 1, which the parent sees when it expects 0 from lascia().
    if (giri != 1) {
        std::fprintf(stderr, "the header window was shown %d times\n", giri);
        return 1;
    }
    return 0;
}

// The lock lasts as long as the other program's window: the first attempt meets it, the second,
// after that program has ended, opens normally.
TEST_F(Apertura, DueProgrammiIlSecondoRifiutatoFinoAllaChiusuraDelPrimo)
{
    const qint32 chiave = CreaModelloDemo();
    testsupport::AltroProgramma figlio(
        "TestataTieneAperto",
        {{QString::fromLatin1(kFiglio), shared::avvio.DbDogana->path() + '|' + shared::avvio.DbTabdog->path() + '|' +
                                            shared::avvio.DbCompleto->path() + '|' + QString::number(chiave)}});
    ASSERT_TRUE(figlio.pronto()) << figlio.errori().toStdString();

    int mostrata = 0;
    const auto driver = ContaEAbbandona(mostrata, risposte);
    // The key comes back unchanged both when the opening is refused and when an existing model is
    // abandoned, so only `mostrata` tells the two apart: 0 here, 1 further down.
    EXPECT_EQ(editor::ApriTestata(chiave, false, "MODELLO"), chiave);
    EXPECT_EQ(mostrata, 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // The child runs on the same computer and under the same user, so the holder named in the
    // message has this process's own user and host names.
    const QString atteso = "ATTENZIONE LA BOLLA  " + QString::number(chiave) + "  E' IN USO DALL'UTENTE  " +
                           dao::Workspace::userName() + "  SUL PC  " + dao::Workspace::hostName();
    EXPECT_TRUE(risposte.last().text.startsWith(atteso)) << risposte.last().text.toStdString();
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    // A refusal must leave no error number behind: the opening of a window is judged by this
    // shared value, as Apri does.
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);

    // The child has to end before the second attempt, since its exit is what frees the model.
    EXPECT_EQ(figlio.lascia(), 0) << figlio.errori().toStdString();

    risposte.clear();
    EXPECT_EQ(editor::ApriTestata(chiave, false, "MODELLO"), chiave);
    EXPECT_EQ(mostrata, 1);
    EXPECT_TRUE(risposte.shown().size() == 1u && risposte.last().text.startsWith("CONFERMI"));
}

// The child program: holds a write transaction on the models database named by the environment
// until a line arrives on its standard input, then rolls it back.
SARVEL_FIGLIO(DoganaOccupata)
{
    dao::Workspace ws;
    auto db = ws.openDatabase(qEnvironmentVariable(kFiglio));
    // The explicit transaction keeps the write lock after the UPDATE; on its own the statement
    // would commit at once and free the file.
    dao::Transaction scrittura(ws);
    // Each row is given the value it already has: enough to take the write lock, with no data
    // changed even before the rollback.
    db->execute(QStringLiteral("UPDATE Modellobase SET BolCumulativa = BolCumulativa"));
    testsupport::ProntoFinoAlRilascio();
    scrittura.rollback();
    return 0;
}

// Every row of the model tables, each value as the engine quotes it.
QString Istantanea()
{
    // The whole content as one text, so that two moments can be compared with a single equality.
    // quote() keeps apart what plain text would confuse, such as NULL and an empty string, or 1
    // and '1'.
    QString s;
    auto& db = *shared::avvio.DbDogana;
    for (const char* t :
         {"Modellobase", "ModelloPiede", "ModelloArticoli", "ModelloTributi", "ModelloDocAll", "ModelloSicur"}) {
        QStringList colonne;
        // The condition is never true: the query returns no rows and serves only to obtain the
        // column names, so a column added to the schema is covered without touching this list.
        for (const QString& c : db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(t))->fieldNames())
            colonne << QStringLiteral("quote(%1)").arg(c);
        s += QLatin1String(t) + QLatin1Char('\n');
        // A fixed order by rowid, since without it equal contents could come out in different
        // sequences and compare as different.
        db.readRows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(colonne.join(','), t), {},
                    [&](const dao::TextRow& r) {
                        for (int i = 0; i < r.count(); ++i)
                            s += r.text(i) + QLatin1Char('|');
                        s += QLatin1Char('\n');
                        return true;
                    });
    }
    return s;
}

// When the new row cannot be written, the opening must stop there: going on would show, and on
// USCITA possibly delete, a model that is not the one asked for.
TEST_F(Apertura, CreazioneRifiutataNonApreLaFinestraSuUnAltroModello)
{
    // Two models, the first with an article, give a wrong opening something to damage; the
    // snapshot taken next would show it.
    const qint32 primo = CreaModelloDemo();
    CreaModelloDemo();
    shared::avvio.DbDogana->execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (?, 1)", {primo});
    const QString prima = Istantanea();

    testsupport::AltroProgramma figlio("DoganaOccupata",
                                       {{QString::fromLatin1(kFiglio), shared::avvio.DbDogana->path()}});
    ASSERT_TRUE(figlio.pronto()) << figlio.errori().toStdString();

    int mostrata = 0;
    const auto driver = ContaEAbbandona(mostrata, risposte);
    // A short wait, in milliseconds, so that the refusal comes quickly while the child holds the
    // file; the longer one is set again once the child has gone.
    dao::defaultWorkspace().setBusyTimeout(300);
    EXPECT_EQ(editor::ApriTestata(0, false, "MODELLO"), 0);
    EXPECT_EQ(mostrata, 0);
    EXPECT_EQ(risposte.shown().size(), 1u);
    for (const auto& m : risposte.shown())
        EXPECT_TRUE(m.text.contains("3218")) << m.text.toStdString();
    EXPECT_EQ(aperto.modello.ChiaveModello, 0);
    // The failed creation must close its own transaction, otherwise the later writes of this
    // process would fall inside it.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    EXPECT_EQ(figlio.lascia(), 0) << figlio.errori().toStdString();
    dao::defaultWorkspace().setBusyTimeout(10000);
    EXPECT_EQ(Istantanea(), prima);

    // The file free again: BOLLA opens the new model.
    risposte.clear();
    // Again 0, but for another reason: this time the window is shown and the new model abandoned.
    // The counter at 1 tells the two outcomes apart, and the unchanged snapshot shows that nothing
    // of the new model stays.
    EXPECT_EQ(editor::ApriTestata(0, false, "MODELLO"), 0);
    EXPECT_EQ(mostrata, 1);
    EXPECT_EQ(Istantanea(), prima);
}

// A model whose stored value its field cannot take never shows the window.
TEST_F(Apertura, ValoreIlleggibileRifiutaIlModello)
{
    // A models file that another program left with a text in a number column.
    aperto.tabelle = {};
    // Everything opened on the demo database is let go before DbDogana is pointed at another file.
    aperto.modello = {};
    shared::tabelleComuni = {};
    const QString percorso = ditta.cartella() + "guasto.mdb";
    // SQLite keeps a text that does not convert even in a numeric column, so 'abc' is stored as it
    // is. Header and footer rows are both present, which leaves the unreadable value as the one
    // reason for the refusal.
    dao::createDatabase(percorso, aiuto::SchemaDogana() +
                                      ";\nINSERT INTO Modellobase (BolKey, BolProtocollo) VALUES (3, 'abc');"
                                      "INSERT INTO ModelloPiede (BolBaseRif) VALUES (3);");
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    const qint32 chiave = 3;
    int mostrata = 0;
    const auto driver = ContaEAbbandona(mostrata, risposte);
    EXPECT_EQ(editor::ApriTestata(chiave, false, "MODELLO"), chiave);
    EXPECT_EQ(mostrata, 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // The message has to name the column and the value found, so that the user can tell which
    // datum to correct.
    EXPECT_TRUE(risposte.last().text.contains("COLONNA BolProtocollo: \"abc\"")) << risposte.last().text.toStdString();
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

// The user is what stands between "dall'utente " and " sul computer ", the computer what follows,
// without the final full stop: "pc.ufficio.it." gives "pc.ufficio.it", inner dots kept. A missing
// marker empties its own part alone, so the third text has no user but still yields PC2.
TEST(BollaInUso, UtenteEComputerDalTestoDelBlocco)
{
    struct Caso {
        const char* testo;
        const char* utente;
        const char* computer;
    };
    const Caso casi[] = {
        {"Impossibile aggiornare. Attualmente bloccato dall'utente mario sul computer PC1.", "mario", "PC1"},
        {"bloccato dall'utente mario rossi sul computer pc.ufficio.it.", "mario rossi", "pc.ufficio.it"},
        {"xxxxmario sul computer PC2", "", "PC2"},
        {"bloccato", "", ""},
    };
    for (const Caso& c : casi) {
        const printing::TitolareBlocco t = printing::TitolareDaErrore(c.testo);
        EXPECT_EQ(t.utente, c.utente) << c.testo;
        EXPECT_EQ(t.computer, c.computer) << c.testo;
    }
}

} // namespace

namespace {

// Stored numbers show the locale's decimal separator, as in the articles and footer windows, and
// are held with "." again.
class NumeriTestata : public aiutoeditor::ConFinestra, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        // The window is closed first, so it lives under one separator from load to unload. The
        // separator is program-wide and outlasts the fixture, hence the reset for the cases that
        // follow.
        ConFinestra::TearDown();
        shared::ImpostaSeparatoreDecimale(QString());
    }
};

TEST_P(NumeriTestata, ImportoECambioColSeparatoreDelLocale)
{
    const QString sep = QString::fromLatin1(GetParam());
    // Set before the window is loaded, since the boxes are filled with the separator in force at
    // that moment.
    shared::ImpostaSeparatoreDecimale(sep);
    const qint32 chiave = CreaModelloDemo();
    shared::avvio.DbDogana->execute(
        "UPDATE Modellobase SET Bol22ImportoFatturato = 1234.5, Bol23Cambio = 1.0844 WHERE BolKey = ?", {chiave});
    ASSERT_TRUE(Apri(chiave));
    EXPECT_EQ(box(60).Text(), "1234" + sep + "5");
    EXPECT_EQ(box(61).Text(), "1" + sep + "0844");
    // Copies the boxes back into the record: with the comma, "1234,5" in box 60 becomes "1234.5"
    // again. The comparison trims because it is about the number and not about blanks around it.
    f->MemorizzaTestata();
    EXPECT_EQ(aperto.modello.Testata.Bol22ImportoFatturato.trimmed(), "1234.5");
    EXPECT_EQ(aperto.modello.Testata.Bol23Cambio.trimmed(), "1.0844");
    abbandona();
}

// A stored number wider than its field, or with more decimals: shown whole, and written back as
// it was read when the box is passed through and the model confirmed; a value typed is stored.
TEST_P(NumeriTestata, UnNumeroPiuLargoDelCampoConfermatoSenzaCambiarloRestaComeEra)
{
    const QString sep = QString::fromLatin1(GetParam());
    shared::ImpostaSeparatoreDecimale(sep);
    // One row is one full round: store `valore` with SQL, open, compare the box with `mostrato`,
    // type `digitato` or just pass through, confirm, and read `salvato` back from the table.
    struct Caso {
        const char* colonna;
        int casella;
        double valore;
        const char* mostrato; // "." for the locale's separator
        const char* digitato; // nullptr: passed through unchanged
        double salvato;
    };
    const Caso casi[] = {
        {"Bol22ImportoFatturato", 60, 12345678.12345678, "12345678.12345678", nullptr, 12345678.12345678},
        {"Bol22ImportoFatturato", 60, 999999999999.99, "999999999999.99", nullptr, 999999999999.99},
        {"Bol12ElementiValore", 47, 12345678.12345678, "12345678.12345678", nullptr, 12345678.12345678},
        {"Bol23Cambio", 61, 1.23456789, "1.23456789", nullptr, 1.23456789},
        {"Bol06TotaleColli", editor::ctColli, 12345678, "12345678", nullptr, 12345678},
        {"Bol05Articoli", editor::ctArticoli, 1234.5, "1234.5", nullptr, 1234.5},
        // Typed: the text the field held once cut is the user's value, not the stored one.
        {"Bol23Cambio", 61, 1.23456789, "1.23456789", "1.234567", 1.234567},
        {"Bol22ImportoFatturato", 60, 12345678.12345678, "12345678.12345678", "15.5", 15.5},
    };
    for (const Caso& c : casi) {
        const qint32 chiave = CreaModelloDemo();
        // The column name is put into the text because a parameter can stand only for a value; the
        // number itself is bound, so it reaches the table without passing through a decimal
        // separator.
        shared::avvio.DbDogana->execute(
            QStringLiteral("UPDATE Modellobase SET %1 = ? WHERE BolKey = ?").arg(QLatin1String(c.colonna)),
            {c.valore, chiave});
        ASSERT_TRUE(Apri(chiave));
        const QString mostrato = QString::fromLatin1(c.mostrato).replace(QLatin1Char('.'), sep);
        EXPECT_EQ(box(c.casella).Text(), mostrato) << c.colonna;
        if (c.casella == editor::ctArticoli) {
            EXPECT_TRUE(box(c.casella).Cut()); // the box says that the number goes on
        }
        if (c.digitato)
            g->riscrivi(c.casella, QString::fromLatin1(c.digitato).replace(QLatin1Char('.'), sep));
        else
            g->fuoco(c.casella);
        // Enter leaves the box by the user's road, so whatever the window does on leaving a box
        // runs even when nothing was typed.
        g->tasto(forms::vbKeyReturn);
        // The number of boxes on the way to the save is not fixed, so each is answered Yes as it
        // appears instead of queueing a set of answers.
        risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        g->clic(f->CmdT[2]);
        forms::DoEvents();
        risposte.onShow = nullptr;
        // A window still loaded means the confirmation did not go through; the value read next
        // would then be the one written by the UPDATE and would prove nothing.
        ASSERT_FALSE(f->Loaded()) << c.colonna;
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT %1 FROM Modellobase WHERE BolKey = ?").arg(QLatin1String(c.colonna)), {chiave});
        // Compared exactly, without tolerance: 12345678.12345678 cut to the width of its field
        // would be another number, and that is the loss looked for.
        EXPECT_EQ(rs->field(0).value().toDouble(), c.salvato) << c.colonna << " " << (c.digitato ? c.digitato : "");
        // The window was built on `aperto`, so it goes before the tables and the record are
        // cleared for the next case.
        f.reset();
        aperto.tabelle = {};
        aperto.modello = model::Modello{};
    }
}

// The totals of the articles as the header shows them on its return: a total its field cannot
// hold refuses the save with a message naming the total and its box, and nothing is stored; box
// 23 takes the articles' rate whole, stored whole.
TEST_P(NumeriTestata, UnTotaleCheIlCampoNonTieneNonSiSalvaTroncato)
{
    const QString sep = QString::fromLatin1(GetParam());
    shared::ImpostaSeparatoreDecimale(sep);
    // For a refused row the saved values are those stored beforehand: the amount 0 written by the
    // UPDATE and the rate as read.
    struct Caso {
        const char* nome;
        double cambioLetto; // box 23 as stored before
        double importo;     // the articles' sum
        double cambio;      // the articles' rate
        const char* importoMostrato;
        const char* cambioMostrato;
        const char* rifiuto; // the message's start, nullptr: saved
        double importoSalvato, cambioSalvato;
    };
    // The first amount takes 17 characters against the 13 allowed and is refused. Amounts are
    // shown with two decimals (1234.5 as "1234.50"), rates with just the digits they have (1.5
    // stays "1.5", 100600 has no decimals).
    const Caso casi[] = {
        {"importo troppo largo", 1.23456789, 12345678901234.56, 1.23456789, "12345678901234.56", "1.23456789",
         "IL TOTALE FATTURATO 12345678901234.56 NON ENTRA NEL RIQUADRO 22 (AL MASSIMO 13 CARATTERI)", 0, 1.23456789},
        {"cambio letto, preso intero", 1.23456789, 1234.5, 1.23456789, "1234.50", "1.23456789", nullptr, 1234.5,
         1.23456789},
        {"cambio nuovo, preso intero", 0, 99.5, 7.4612345, "99.50", "7.4612345", nullptr, 99.5, 7.4612345},
        {"cambio breve", 1.23456789, 10, 1.5, "10.00", "1.5", nullptr, 10, 1.5},
        {"cambio intero di sei cifre", 0, 100, 100600, "100.00", "100600", nullptr, 100, 100600},
        {"cambio con sei decimali", 0, 100, 163.123456, "100.00", "163.123456", nullptr, 100, 163.123456},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const qint32 chiave = CreaModelloDemo();
        shared::avvio.DbDogana->execute(
            "UPDATE Modellobase SET Bol22ImportoFatturato = 0, Bol23Cambio = ? WHERE BolKey = ?",
            {c.cambioLetto, chiave});
        ASSERT_TRUE(Apri(chiave));
        model::RecordTestata& t = aperto.modello.Testata;
        // The two totals are put straight into the record, in place of a visit to the articles
        // window; AggiornaTotali then carries them to boxes 60 and 61.
        t.ImportoFatturato = c.importo;
        t.TassoCambio = c.cambio;
        f->AggiornaTotali();
        // Used for the refusal as well as for the boxes: the only full stop in that message is the
        // one inside the number.
        const auto locale = [&sep](const char* testo) { return QString::fromLatin1(testo).replace('.', sep); };
        EXPECT_EQ(box(60).Text(), locale(c.importoMostrato));
        EXPECT_EQ(box(61).Text(), locale(c.cambioMostrato));
        std::vector<QString> messaggi;
        risposte.onShow = [&](const forms::ShownBox& b) {
            messaggi.push_back(b.text);
            risposte.push(forms::vbYes);
        };
        g->clic(f->CmdT[2]);
        forms::DoEvents();
        // The callback refers to `messaggi`, which ends with this round, so it is removed here. It
        // also must not add a second Yes to the one that abbandona() queues.
        risposte.onShow = nullptr;
        auto rs = shared::avvio.DbDogana->openSnapshot(
            "SELECT Bol22ImportoFatturato, Bol23Cambio FROM Modellobase WHERE BolKey = ?", {chiave});
        EXPECT_EQ(rs->field(0).value().toDouble(), c.importoSalvato);
        EXPECT_EQ(rs->field(1).value().toDouble(), c.cambioSalvato);
        if (c.rifiuto) {
            EXPECT_TRUE(f->Loaded());
            // The demo's own errors forced on the way, then the refusal.
            ASSERT_FALSE(messaggi.empty());
            // The last message counts: the save stops at the refusal, after the demo's other
            // errors have been answered Yes.
            EXPECT_TRUE(messaggi.back().startsWith(locale(c.rifiuto))) << messaggi.back().toStdString();
            // A refused save leaves the window open on the model, so it is abandoned before the
            // next round.
            abbandona();
        } else {
            EXPECT_FALSE(f->Loaded());
            EXPECT_TRUE(std::none_of(messaggi.begin(), messaggi.end(),
                                     [](const QString& m) { return m.contains(QLatin1String("NON ENTRA")); }));
        }
        f.reset();
        aperto.tabelle = {};
        aperto.modello = model::Modello{};
    }
}

// Each parameterised case above runs twice, once with the full stop and once with the comma.
INSTANTIATE_TEST_SUITE_P(Separatori, NumeriTestata, ::testing::Values(".", ","));

} // namespace
