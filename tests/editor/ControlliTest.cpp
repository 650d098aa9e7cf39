// The header window's validate-all walk with its messages and forcing, and the save.
#include "Aiuto.h"

#include "model/Aiuto.h"
#include "shared/finestre/EleCli.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Forzatura.h"
#include "shared/servizi/Separatore.h"
#include "shared/accesso/Ricerca.h"
#include "support/RigaTenuta.h"

#include <QLocale>

using namespace aiutoeditor;

namespace {

// Drives the header window from the check of its boxes to the rows written by the save. The
// fixture opens a new model and fills the three boxes it needs to pass; Cammina then runs
// ControllaTutto with one answer for every message and returns the box that stopped it, or 0.
// Tests that click CmdT[0] go on to the articles, those that click CmdT[2] to the save, which for
// a transit also passes the completeness steps. The later fixtures build on this one, and the
// windows opened from the header are replaced by callbacks that count their calls. Messages and
// answers share `risposte`, so it is cleared before a run whose boxes are counted.
class Controlli : public ConFinestra {
protected:
    void SetUp() override
    {
        ConFinestra::SetUp();
        ASSERT_TRUE(Apri(0));
        // The least a model needs to pass every box.
        box(13).setText("09876543210");
        box(22).setText("1");
        box(34).setText("A");
    }
    void TearDown() override
    {
        // A successful save has already unloaded the window, and a failed assertion in SetUp may
        // leave none at all, since TearDown runs even then. Only a window still loaded has to be
        // abandoned before the base fixture is taken down.
        if (f && f->Loaded())
            abbandona();
        ConFinestra::TearDown();
    }
    // The walk of ARTICOLI and CONFERMA, every error answered with `risposta`.
    int Cammina(int risposta = forms::vbNo)
    {
        risposte.clear();
        risposte.onShow = [this, risposta](const forms::ShownBox&) { risposte.push(risposta); };
        // The result starts at -1, a value that is neither a box nor the 0 of a completed walk, so
        // a call that never sets it cannot pass for success.
        int risultato = -1;
        f->ControllaTutto(risultato);
        risposte.onShow = nullptr;
        return risultato;
    }
};

TEST_F(Controlli, SenzaErroriIlGiroFinisceAZero)
{
    // The other tests rest on this case: with the three values of SetUp the walk asks nothing, so
    // a message seen elsewhere comes from what that test changed.
    EXPECT_EQ(Cammina(), 0);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

TEST_F(Controlli, OgniErroreConNumeroTestoECasella)
{
    // This delivery term exists for the row of box 58: its STATO is 12, the value 9 is not
    // accepted with it, and the message quotes the same 12 in brackets.
    shared::avvio.DbTabdog->execute(
        "INSERT INTO RESE (CODICE, Descrizione, Export, STATO) VALUES ('XYZ', 'PROVA', '+', '12')");
    struct Caso {
        std::vector<std::pair<int, QString>> valori;
        int numero;    // in the title
        QString testo; // centred, before the rule
        int casella;   // takes the focus after No
    };
    // Each row changes as few boxes as its error needs. The number in the title and the box that
    // takes the focus can differ: a means of transport that does not fit the exit office is 72 but
    // stops at box 22, a province given with a foreign country is 71 at box 51. The two rows of 67
    // show that the end of the text follows the values: Q with the A of SetUp ends in N, E with Z
    // in (S).
    const std::vector<Caso> casi = {
        {{{1, "123"}}, 1, "PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA", 1},
        {{{13, ""}}, 13, "PARTITA IVA DEL DICHIARANTE ERRATA O NON INDICATA", 13},
        {{{19, "7"}}, 19, "INDICAZIONE CONTENITORI ERRATA O ASSENTE", 19},
        {{{21, "ZZ"}}, 21, "NAZIONALITA' MEZZO ALLA FRONTIERA ERRATA O NON INDICATA", 21},
        {{{22, ""}}, 22, "MODO DI TRASPORTO ALLA FRONTIERA ERRATO O NON INDICATO", 22},
        {{{23, "9"}}, 23, "MODO DI TRASPORTO INTERNO ERRATO O NON INDICAT0", 23},
        {{{22, "2"}, {26, "GENOVA"}}, 72, "TIPO MEZZO INCONGRUENTE CON UFFICIO USCITA", 22},
        {{{27, "ZZZ"}}, 27, "LOCALIZZAZIONE MERCI ERRATO O NON INDICATO", 27},
        {{{28, "999999"}}, 28, "UFFICIO DI SPEDIZIONE ERRATO O NON INDICATO", 28},
        {{{33, "IM"}}, 33, "TIPO FORMULARIO ERRATO", 33},
        {{{34, "X"}}, 34, "TIPO DICHIARAZIONE ERRATO", 34},
        {{{35, "ZZ"}}, 35, "TIPO SPEDIZIONE ERRATO", 35},
        {{{39, "41"}}, 39, "INDICARE IL NUMERO DEGLI ARTICOLI\nValori ammessi: da 1 a 40", 39},
        {{{45, "ZZ"}}, 45, "CODICE PAESE PRIMA DESTINAZIONE ERRATO", 45},
        {{{46, "ZZ"}}, 46, "CODICE PAESE TRANSAZIONE ERRATO", 46},
        {{{49, "ZZZZ"}}, 49, "PAESE DI ESPORTAZIONE ERRATO O NON INDICATO", 49},
        {{{49, "FRANCIA"}, {51, "MI"}}, 71, "NON INDICARE LA PROVINCIA DI ESPORTAZIONE", 51},
        {{{52, "ZZ"}}, 52, "CODICE PAESE DI DESTINAZIONE ERRATO O NON INDICATO", 52},
        {{{53, "X"}}, 53, "NON INDICARE LA PROVINCIA DI DESTINAZIONE", 53},
        {{{54, "ZZZZ"}}, 54, "PAESE DI ORIGINE ERRATO", 54},
        {{{55, "ZZZZ"}}, 55, "PAESE DI DESTINAZIONE ERRATO O NON INDICATO", 55},
        {{{56, "ZZZ"}}, 56, "CODICE RESA ERRATO O NON INDICATO", 56},
        {{{56, "XYZ"}, {58, "9"}}, 58, "STATISTICO LUOGO RESA ERRATO O NON INDICATO (12)", 58},
        {{{59, "ZZ"}}, 59, "MONETA TOTALE FATTURATO ERRATA", 59},
        {{{62, "99"}}, 62, "NATURA DELLA TRANSAZIONE ERRATA O NON INDICATA", 62},
        {{{66, "NOCONTO"}}, 66, "DATA SCADENZA TEMPORANEA ERRATA O NON INDICATA", 66},
        {{{67, "Q"}}, 67, "TIPO DICHIARAZIONI ERRATO O INCONGRUENTE: N", 67},
        {{{67, "E"}, {34, "Z"}}, 67, "TIPO DICHIARAZIONI ERRATO O INCONGRUENTE: (S)", 67},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        // Keeps the text each box had before the row changed it. No row names a box twice; a
        // second entry would save the changed text over the original.
        std::map<int, QString> prima;
        for (const auto& [i, v] : c.valori) {
            prima[i] = box(i).Text();
            box(i).setText(v);
        }
        EXPECT_EQ(Cammina(forms::vbNo), c.casella);
        // Exactly one message proves two things at once: the row's values raise no other error
        // before the expected one, and No stops the walk there.
        ASSERT_EQ(risposte.shown().size(), 1u);
        const forms::ShownBox& m = risposte.last();
        EXPECT_EQ(m.title, "SARVEL - ERRORE (" + QString::number(c.numero) + ")");
        EXPECT_EQ(m.text, shared::TestoForzatura(c.testo));
        EXPECT_EQ(m.buttons, forms::vbYesNo | forms::vbCritical);
        for (const auto& [i, v] : prima)
            box(i).setText(v);
        // Besides the boxes named in the row, the country and province boxes and the BolRiq29C
        // field are put back by hand, so that nothing left there by one row can decide the outcome
        // of the next.
        box(49).setText("");
        box(50).setText("IT");
        box(51).setText("");
        aperto.modello.Testata.BolRiq29C.clear();
    }
}

TEST_F(Controlli, SiForzaEIlGiroProsegueDopoLaCasella)
{
    box(19).setText("7");
    box(45).setText("ZZ");
    box(62).setText("99");
    risposte.clear();
    // The answers meet the errors in box order: Yes at 19, Yes at 45, No at 62. The walk has to
    // resume after the forced box, not from the start, or 19 would be asked again and take the
    // second Yes.
    risposte.push(forms::vbYes);
    risposte.push(forms::vbYes);
    risposte.push(forms::vbNo);
    int risultato = -1;
    f->ControllaTutto(risultato);
    EXPECT_EQ(risultato, 62);
    ASSERT_EQ(risposte.shown().size(), 3u);
    EXPECT_EQ(risposte.shown()[0].title, "SARVEL - ERRORE (19)");
    EXPECT_EQ(risposte.shown()[1].title, "SARVEL - ERRORE (45)");
    // Every error forced: the walk ends with 0 and a later walk checks them again.
    EXPECT_EQ(Cammina(forms::vbYes), 0);
    EXPECT_EQ(risposte.shown().size(), 3u);
}

TEST_F(Controlli, UfficioInesistenteChiedeDiInserirlo)
{
    box(26).setText("NESSUNO");
    // An unknown exit office is not a numbered error but an offer to insert it, with No as the
    // default button. Refusing still ends the walk at box 26.
    EXPECT_EQ(Cammina(forms::vbNo), 26);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "UFFICIO INESISTENTE: INSERISCI?");
    EXPECT_EQ(risposte.last().title, "SARVEL  UFFICIO INESISTENTE");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbDefaultButton2);
}

TEST_F(Controlli, ArticoliConErroreNonForzatoRimetteIlFuocoSullaCasella)
{
    box(45).setText("ZZ");
    // The answer is queued before the click because the check runs inside it. The refusal must
    // leave the header as it was: the button visible, the focus on box 45 and no current article.
    risposte.push(forms::vbNo);
    forms::test::click(f->CmdT[0]);
    forms::DoEvents();
    EXPECT_EQ(g->casellaInFronte(), 45);
    EXPECT_TRUE(f->CmdT[0].Visible());
    EXPECT_EQ(aperto.ArticoloCorrente, 0);
}

TEST_F(Controlli, ArticoliSenzaErroriCopiaLeCaselle)
{
    box(2).setText("ROSSI");
    box(5).setText("20100");
    box(14).setText(QString(33, 'X'));
    box(39).setText("3");
    int articoli = 0;
    // The callback stands for the articles window. It only counts, so the header record and the
    // starting position, article 1 and its box 1, can be read just as they were prepared for it.
    f->figli.articoli = [&] { ++articoli; };
    forms::test::click(f->CmdT[0]);
    forms::DoEvents();
    const model::RecordTestata& t = aperto.modello.Testata;
    EXPECT_EQ(articoli, 1);
    EXPECT_EQ(t.Bol14Dichiarante1, QString(33, 'X'));
    // The record field may carry padding, so it is trimmed before being compared with the typed 3.
    EXPECT_EQ(t.Bol05Articoli.trimmed(), "3");
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(aperto.CampoArticolo, 1);
    EXPECT_TRUE(f->CmdT[0].Visible()); // shown again by the activation after the articles window
}

// ---- save ----------------------------------------------------------------------------------

class Salvataggio : public Controlli {};

TEST_F(Salvataggio, TestataEPiedeScrittiERiletti)
{
    // The key is kept before the save, since the window closes and the rows are then looked up by
    // it: BolKey in the header table, BolBaseRif in the footer table.
    const qint32 chiave = aperto.modello.ChiaveModello;
    box(2).setText("ROSSI SPA");
    box(28).setText("076100");
    box(29).setText("GENOVA PORTO");
    box(68).setText("DEP01");
    box(33).setText("EX");
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(aperto.ModelloSalvato);
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore1", "BolKey", chiave), "ROSSI SPA");
    EXPECT_EQ(Campo("Modellobase", "Bol14DichiarantePiva", "BolKey", chiave), "09876543210");
    EXPECT_EQ(Campo("ModelloPiede", "Bol49Magazzino", "BolBaseRif", chiave), "DEP01");
    EXPECT_EQ(Campo("DoganeEDI", "Descrizione", "CODICE", 0).isEmpty(), false);
    // The office typed in box 28 has exactly one row under its code after the save; a second one
    // would make the count 2.
    EXPECT_EQ(Righe("DoganeEDI", "CODICE = ?", {"076100"}), 1);
    // The rows are released: another edit of the model opens it.
    ASSERT_TRUE(Apri(chiave));
    EXPECT_EQ(box(2).Text(), "ROSSI SPA");
}

// Another program writing the models database: CONFERMA waits with the hourglass, the refusal
// comes with the pointer back, and the window stays on the model.
TEST_F(Salvataggio, InAttesaDiUnAltroProgrammaMostraLaClessidra)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    box(68).setText("DEP01");
    std::vector<int> puntatori;
    risposte.clear();
    // The pointer is read while the box is on the screen. Looking at it only after the click would
    // not show whether the hourglass was still there when the refusal appeared.
    risposte.onShow = [&](const forms::ShownBox&) { puntatori.push_back(forms::Screen::MousePointer()); };
    {
        // This object holds the database file as a second writer until the end of the block. The
        // shorter timeout makes the save give up after a second instead of ten, still long enough
        // for the hourglass to be seen, and the usual value is set again for what follows.
        testsupport::FileInScrittura altro(shared::avvio.PercorsoDogana);
        dao::defaultWorkspace().setBusyTimeout(1000);
        EXPECT_TRUE(testsupport::ClessidraDurante([&] { forms::test::click(f->CmdT[2]); }));
        dao::defaultWorkspace().setBusyTimeout(10000);
    }
    risposte.onShow = nullptr;
    forms::DoEvents();
    // One box says both what refused the save and that the declaration was left as it was.
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QStringList righe = risposte.shown().front().text.split('\n');
    // The number of lines is asserted before they are indexed, so a shorter message fails here
    // instead of reading past the end of the list.
    ASSERT_EQ(righe.size(), 4) << risposte.shown().front().text.toStdString();
    EXPECT_EQ(righe[0], "ERRORE AGGIORNAMENTO");
    EXPECT_EQ(righe[1], "TESTATA BOLLA");
    EXPECT_TRUE(righe[2].startsWith("Errore:  3218 - ")) << righe[2].toStdString();
    EXPECT_EQ(righe[3], QStringLiteral("SALVATAGGIO ANNULLATO: LA BOLLA  %1  NON E' STATA MODIFICATA").arg(chiave));
    EXPECT_EQ(risposte.shown().front().title, "SARVEL: ERRORE UPDATE");
    // Compares the recorded pointers with a list of the same length made of default pointers. An
    // empty list would pass as well, but the assertion of one box shown rules that out.
    EXPECT_EQ(puntatori, std::vector<int>(puntatori.size(), forms::vbDefault));
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    EXPECT_TRUE(f->Loaded());
    // The footer value typed before the refused save must not be found in the stored row.
    EXPECT_NE(Campo("ModelloPiede", "Bol49Magazzino", "BolBaseRif", chiave), "DEP01");
}

// A box the window fills from the program's values when blank shows what is stored, save after
// save: the model is never changed by being opened and confirmed.
TEST_F(Salvataggio, CaselleRiempiteDalProgrammaRestanoUgualiASalvataggiRipetuti)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    const struct {
        int casella;
        const char* colonna;
        const char* valore;
    } casi[] = {
        {50, "Bol15CasellaA", "IT"},
        {49, "Bol15PSpedizione", "ITALIA"},
        {18, "Bol18Nazione", "IT"},
        {21, "Bol21Nazione", "IT"},
    };
    // Box 50 already shows IT on a new model although the fixture never typed it: it is one of the
    // values the window supplies itself.
    EXPECT_EQ(box(50).Text(), "IT");
    // Each turn saves, compares the columns, reopens the model and compares the boxes. The first
    // save may store a value the window supplied; the later turns show that reading it back and
    // confirming again gives the same value.
    for (int giro = 1; giro <= 3; ++giro) {
        SCOPED_TRACE(giro);
        risposte.clear();
        forms::test::click(f->CmdT[2]);
        forms::DoEvents();
        // The window must really be closed before Apri loads the model again, so a refused save
        // ends the test here.
        ASSERT_FALSE(f->Loaded());
        for (const auto& c : casi)
            EXPECT_EQ(Campo("Modellobase", c.colonna, "BolKey", chiave), c.valore) << c.colonna;
        ASSERT_TRUE(Apri(chiave));
        for (const auto& c : casi)
            EXPECT_EQ(box(c.casella).Text(), c.valore) << c.colonna;
    }
}

// Box A line 1 shows the office's description as far as the record keeps it.
TEST_F(Salvataggio, RigaUnoDelRiquadroAMostraCioCheSiSalva)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    // The box is left, not merely set, because leaving it is what brings the office description
    // into box 29. The test types nothing there itself.
    g->lascia(28, "076100");
    EXPECT_EQ(box(29).Text(), "UFFICIO DELLE DOGANE DI");
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(Campo("Modellobase", "BolADescrizione1", "BolKey", chiave), "UFFICIO DELLE DOGANE DI");
}

TEST_F(Salvataggio, PiedeMancanteAggiuntoNelSalvataggio)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    abbandona();
    shared::avvio.DbDogana->execute("DELETE FROM ModelloPiede");
    ASSERT_TRUE(Apri(500));
    abbandona();
    // The footer of 500 is deleted again after a first opening, so the second one starts without
    // it whatever the first did about the missing row.
    shared::avvio.DbDogana->execute("DELETE FROM ModelloPiede WHERE BolBaseRif = 500");
    ASSERT_TRUE(Apri(500));
    // The window now shows model 500 instead of the new one, so the three values every save needs
    // are entered again.
    box(13).setText("09876543210");
    box(22).setText("1");
    box(34).setText("A");
    box(68).setText("DEP02");
    risposte.clear();
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    EXPECT_FALSE(f->Loaded());
    // DEP02 can only be read back if a footer row for 500 exists again once the save is done.
    EXPECT_EQ(Campo("ModelloPiede", "Bol49Magazzino", "BolBaseRif", 500), "DEP02");
    (void)chiave;
}

TEST_F(Salvataggio, RifiutoDelDatabaseLasciaLeRigheComErano)
{
    abbandona();
    // A models database whose footer column is too narrow for the value the footer holds.
    aperto.tabelle = {};
    // The open tables and the shared ones are dropped together with the model, so nothing still
    // refers to the previous database when DbDogana is replaced below.
    aperto.modello = {};
    shared::tabelleComuni = {};
    const QString percorso = ditta.cartella() + "stretto.mdb";
    // The schema is built with Bol54Luogo five characters wide. TORINO CENTRO has 13, so the
    // refusal comes from the database while the footer is being written, not from a check of the
    // window.
    dao::createDatabase(percorso, aiuto::SchemaDogana("ModelloPiede", "Bol54Luogo", 5));
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(percorso);
    // PRIMA and M1 are the stored values before the save. The test later enters DOPO and M2, so
    // either row shows by its text whether it was touched.
    shared::avvio.DbDogana->execute("INSERT INTO Modellobase (BolKey, Bol02Speditore1) VALUES (3, 'PRIMA')");
    shared::avvio.DbDogana->execute("INSERT INTO ModelloPiede (BolBaseRif, Bol49Magazzino) VALUES (3, 'M1')");
    ASSERT_TRUE(Apri(3));
    box(13).setText("09876543210");
    box(22).setText("1");
    box(34).setText("A");
    box(49).setText("ITALIA");
    box(2).setText("DOPO"); // not in the registry: the question is answered No
    box(68).setText("M2");
    aperto.modello.Piede.Bol54Luogo = "TORINO CENTRO"; // as the footer window leaves it
    // Returns how many footer errors a save shows. Only texts with that beginning are counted,
    // because the question about the unknown exporter may appear as well.
    const auto salva = [this] {
        risposte.clear();
        forms::test::click(f->CmdT[2]);
        forms::DoEvents();
        int errori = 0;
        for (const auto& m : risposte.shown())
            errori += m.text.startsWith("ERRORE NEL SALVATAGGIO DATI DEL PIEDE");
        return errori;
    };
    EXPECT_EQ(salva(), 1);
    EXPECT_TRUE(f->Loaded());
    EXPECT_EQ(risposte.last().text,
              "ERRORE NEL SALVATAGGIO DATI DEL PIEDE\nSALVATAGGIO ANNULLATO: LA BOLLA  3  NON E' STATA MODIFICATA");
    // The footer is what the database refuses, yet the header must read PRIMA too: both rows
    // belong to one save, and neither may be left changed without the other.
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore1", "BolKey", 3), "PRIMA");
    EXPECT_EQ(Campo("ModelloPiede", "Bol49Magazzino", "BolBaseRif", 3), "M1");
    // The next save puts both rows in edit mode again and meets the same refusal, not a row
    // left out of edit mode.
    EXPECT_EQ(salva(), 1);
    for (const auto& m : risposte.shown())
        EXPECT_FALSE(m.title.contains("EDIT")) << m.text.toStdString();
    EXPECT_EQ(Campo("Modellobase", "Bol02Speditore1", "BolKey", 3), "PRIMA");
}

TEST_F(Salvataggio, ContoDiDebitoValidoNeiGiorniDiValidita)
{
    // The validity limits are stored as day numbers, so yesterday and tomorrow are just one less
    // and one more than today's.
    const double oggi = dao::dateToSerial(QDate::currentDate());
    auto db = shared::avvio.DbDogana;
    const char* sql = "INSERT INTO TabellaFidi (CODICE, Validita1, Validita2, CodFidoG, facoltR1, facoltR2) "
                      "VALUES (?, ?, ?, ?, ?, ?)";
    // A limit of 0 leaves that side open, and the limit days count as valid: OGGI starts today
    // without an end, FINO ends today without a start. SCADUTO ended yesterday and FUTURO starts
    // tomorrow, so both are refused.
    db->execute(sql, {"OGGI", qint32(oggi), 0, "000123K", ".", ""});
    db->execute(sql, {"SCADUTO", 0, qint32(oggi - 1), "000124K", "", ""});
    db->execute(sql, {"FUTURO", qint32(oggi + 1), 0, "000125K", "", ""});
    db->execute(sql, {"FINO", 0, qint32(oggi), "000126K", "", "VIA NUOVA"});
    aperto.modello.Piede.Bol50Descrizione1 = "NOME";
    aperto.modello.Piede.Bol50Descrizione2 = "VIA VECCHIA";
    struct Caso {
        const char* codice;
        bool valido;
        const char* conto;
    };
    const Caso casi[] = {{"OGGI", true, "000123K"}, {"SCADUTO", false, ""}, {"FUTURO", false, ""},
                         {"FINO", true, "000126K"}, {"", true, ""},         {"NESSUNO", false, ""}};
    // The order of the cases matters, as they share one model. SCADUTO comes after OGGI, so its
    // empty account proves that a refused code removes the 000123K left by the previous one. An
    // empty code is accepted and leaves no account either.
    for (const Caso& c : casi) {
        EXPECT_EQ(f->ControllaContoDebito(c.codice), c.valido) << c.codice;
        EXPECT_EQ(aperto.modello.Testata.BolContoDebito.trimmed(), c.conto) << c.codice;
    }
    // "." clears the obligor's name; a blank value leaves the field.
    EXPECT_TRUE(aperto.modello.Piede.Bol50Descrizione1.vuoto());
    // The second line survives OGGI, whose value for it is blank, and is replaced only by FINO.
    EXPECT_EQ(aperto.modello.Piede.Bol50Descrizione2.trimmed(), "VIA NUOVA");
}

TEST_F(Salvataggio, CompletezzaDelTransitoEsportatoreIncompleto)
{
    // The transit type brings in the completeness steps after the walk. The exporter has a name
    // but no address, which gives 81 rather than the 80 of a wholly blank exporter.
    box(35).setText("T1");
    box(27).setText("");
    box(2).setText("ROSSI SPA");
    aperto.modello.Testata.Bol02Speditore1 = "ROSSI SPA"; // unchanged block: no registry search
    shared::avvio.DbTabdog->execute("INSERT INTO LUOGOVISITA (CODICE, Descrizione) VALUES ('L1', 'MAGAZZI')");
    box(27).setText("L1");
    risposte.clear();
    risposte.push(forms::vbNo);
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    EXPECT_TRUE(f->Loaded());
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (81)");
    EXPECT_EQ(risposte.last().text, shared::TestoForzatura("DATI DELL'ESPORTATORE INCOMPLETI"));
    EXPECT_EQ(g->casellaInFronte(), 2);
    // The step that refused is remembered in the window, which stays open with the focus on the
    // exporter's name.
    EXPECT_EQ(f->PassoCompletezza, 81);
}

} // namespace

namespace {

// ---- parties and accounts ----------------------------------------------------------------------

class Soggetti : public Controlli {};

TEST_F(Soggetti, EsportatoreTrovatoInAnagraficaRiempieIlRiquadro)
{
    // Leaving box 2 with part of a name starts the registry search. The single match replaces the
    // typed text and fills the VAT number, the address and the province in box 51, and its code
    // goes into the header record.
    g->lascia(2, "MECCANICA");
    EXPECT_EQ(aperto.modello.Testata.BolSpKmitt, 1);
    EXPECT_EQ(box(1).Text(), "01234560991");
    EXPECT_EQ(box(2).Text(), "MECCANICA LIGURE SRL");
    EXPECT_EQ(box(3).Text(), "VIA XX SETTEMBRE 12");
    EXPECT_EQ(box(4).Text(), model::Adatta("16121 GENOVA", 32) + " GE ");
    EXPECT_EQ(box(5).Text(), " ");
    // The last line holds one blank, not an empty text, and is where the focus lands.
    EXPECT_EQ(box(51).Text(), "GE");
    EXPECT_EQ(g->casellaInFronte(), 5);
    // A party from the registry keeps five plain lines.
    EXPECT_EQ(box(5).MaxLength(), 35);
    EXPECT_TRUE(risposte.shown().empty());
}

// A town line or province from the registry longer than its field is shown whole, and the header
// is not copied with it cut: the line is named with its text and takes the focus.
TEST_F(Soggetti, UnaRigaDellAnagraficaPiuLungaDelCampoSiDiceNonSiTaglia)
{
    shared::avvio.DbCompleto->execute(
        "INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliRagsocEstesa, CliIndirizzo, CliCap, CliLocalita, "
        "CliProvincia, CliPartitaIva) VALUES (9, 'PERSICETANA SRL', 'PERSICETANA', 'MACCHINE AGRICOLE', "
        "'VIA ROMA 1', '40017', 'SAN GIOVANNI IN PERSICETO DI SOPRA', 'VIC', '01234560991')");
    g->lascia(2, "PERSICETANA");
    // The postcode and town take 32 columns here, then come a blank and three letters of province:
    // 36 characters, one more than the 35 the field holds.
    const QString citta = "40017 SAN GIOVANNI IN PERSICETO  VIC";
    EXPECT_EQ(box(5).Text(), citta);
    EXPECT_EQ(box(51).Text(), "VIC");
    std::vector<QString> messaggi;
    // Yes forces whatever the walk may object to, so the run gets as far as the copy. The refusal
    // of the copy is then the last message, which is why back() is examined and not the number of
    // messages.
    risposte.onShow = [&](const forms::ShownBox& b) {
        messaggi.push_back(b.text);
        risposte.push(forms::vbYes);
    };
    g->clic(f->CmdT[0]); // ARTICOLI: the boxes checked and copied
    risposte.onShow = nullptr;
    ASSERT_FALSE(messaggi.empty());
    EXPECT_EQ(messaggi.back(), "LA RIGA 4 DEL RIQUADRO 2 CONTIENE AL MASSIMO 35 CARATTERI:\n" + citta +
                                   "\nLA TESTATA NON E' STATA MEMORIZZATA");
    EXPECT_EQ(g->casellaInFronte(), 5);
    EXPECT_TRUE(model::Trim(aperto.modello.Testata.Bol02Speditore4).isEmpty());
    // Shortened, the province is said next.
    box(5).setText("40017 SAN GIOVANNI IN PERSICETO VIC");
    // With one blank fewer the line has exactly 35 characters and is accepted, so the copy reaches
    // the province, where VIC has three letters against the two allowed.
    messaggi.clear();
    risposte.onShow = [&](const forms::ShownBox& b) {
        messaggi.push_back(b.text);
        risposte.push(forms::vbYes);
    };
    g->clic(f->CmdT[0]);
    risposte.onShow = nullptr;
    ASSERT_FALSE(messaggi.empty());
    EXPECT_EQ(messaggi.back(),
              "IL RIQUADRO 15 b CONTIENE AL MASSIMO 2 CARATTERI:\nVIC\nLA TESTATA NON E' STATA MEMORIZZATA");
    EXPECT_EQ(g->casellaInFronte(), 51);
    EXPECT_TRUE(model::Trim(aperto.modello.Testata.Bol15CasellaB).isEmpty());
}

TEST_F(Soggetti, EsportatoreNuovoInseritoDallaFinestraPassaIlControllo)
{
    QString piva = "00000000010";
    // The result is used as the correct last digit when the number does not check, and an empty
    // one means it can stay as it is. The test therefore has a valid number without fixing its
    // check digit by hand.
    const QString giusto = shared::ControllaPivaCf(piva);
    if (!giusto.isEmpty())
        piva = piva.left(10) + giusto;
    int inserimenti = 0;
    // Stands for the insertion window. The typed number must already be waiting in ClienteTrovato
    // when it opens; the callback then fills in the new party and returns true, and the header
    // takes name and code from there.
    collegamenti.inserisciCliente = [&](model::ModelloAperto&) {
        ++inserimenti;
        EXPECT_EQ(model::Trim(shared::ricerche.ClienteTrovato.CliCodiceFiscale), piva);
        shared::ricerche.ClienteTrovato.CliCodice = 99;
        shared::ricerche.ClienteTrovato.CliRagsoc = "NUOVA SRL";
        shared::ricerche.ClienteTrovato.CliPartitaIva = piva;
        return true;
    };
    risposte.push(forms::vbYes);
    g->lascia(1, piva);
    EXPECT_EQ(inserimenti, 1);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "ANAGRAFICA SPEDITORE INESISTENTE: INSERISCI?");
    EXPECT_EQ(risposte.last().title, "SARVEL  ANAGRAFICA INESISTENTE");
    EXPECT_EQ(box(2).Text(), "NUOVA SRL");
    EXPECT_EQ(aperto.modello.Testata.BolSpKmitt, 99);
    // A full walk afterwards asks nothing, so the inserted party and its number satisfy the check
    // of the exporter too.
    EXPECT_EQ(Cammina(), 0);
}

TEST_F(Soggetti, EsportatoreNonInAnagraficaRestaSenzaCodice)
{
    // Declining the insertion is not an error: the typed name stays, the code stays 0 and the
    // focus moves on to box 3 instead of returning to box 2.
    risposte.push(forms::vbNo);
    g->lascia(2, "SCONOSCIUTA SRL");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(aperto.modello.Testata.BolSpKmitt, 0);
    EXPECT_EQ(box(2).Text(), "SCONOSCIUTA SRL");
    EXPECT_EQ(g->casellaInFronte(), 3);
}

TEST_F(Soggetti, ElencoDiSoggettiLasciatoSenzaSceltaNonChiedeNulla)
{
    // A second party with a name beginning the same way and an equal VAT number makes both
    // searches ambiguous, so the list opens instead of one match being taken.
    shared::avvio.DbCompleto->execute("INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliPartitaIva) "
                                      "VALUES (8, 'MECCANICA TOSCANA SRL', 'MECCANICA TOSCANA', '01234560991')");
    struct Caso {
        int casella;
        QString testo;
    };
    const Caso casi[] = {{2, "MECCANICA"}, {1, "01234560991"}, {8, "MECCANICA"}, {7, "01234560991"}};
    for (const Caso& c : casi) {
        // The handler has to exist before the box is left, because the list is modal and lascia
        // returns only once it is closed. It clicks Cmde[1], which leaves without a choice. A new
        // one for each case keeps runs() at 1.
        forms::test::ModalWindow<shared::EleCli> elenco("EleCli",
                                                        [](shared::EleCli& w) { forms::test::click(w.Cmde[1]); });
        risposte.clear();
        g->lascia(c.casella, c.testo);
        EXPECT_EQ(elenco.runs(), 1) << c.casella;
        EXPECT_TRUE(risposte.shown().empty()) << c.casella;
        EXPECT_EQ(box(c.casella).Text(), c.testo);
        // Boxes 1 and 2 belong to the exporter and 7 and 8 to the consignee, so the code that must
        // remain 0 is picked by the box number.
        EXPECT_EQ(c.casella < 7 ? aperto.modello.Testata.BolSpKmitt : aperto.modello.Testata.BolSpKdest, 0);
    }
}

TEST_F(Soggetti, ContoDiDebitoRiscriveIPagamentiDeiTributi)
{
    const qint32 chiave = aperto.modello.ChiaveModello;
    auto db = shared::avvio.DbDogana;
    db->execute("INSERT INTO TabellaFidi (CODICE, CodFidoG) VALUES ('CONTO1', '000123K')");
    const char* sql = "INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, Bol47Pagamento1, "
                      "Bol47Tributo2, Bol47Pagamento2, Bol47Tributo3, Bol47Pagamento3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // Article 1 has two lines with a duty code, paid A and F, and a third with a payment letter
    // but no code; article 2 already holds G. Together they show which lines the account rewrites.
    db->execute(sql, {chiave, 1, "A00", "A", "B00", "F", "", "X"});
    db->execute(sql, {chiave, 2, "A00", "G", "", "", "", ""});
    // The line number is put into the column name, which an SQL parameter cannot supply; the key
    // and the article are passed as parameters.
    const auto pagamento = [&](int articolo, int riga) {
        auto rs = db->openSnapshot(QStringLiteral("SELECT Bol47Pagamento%1 FROM ModelloTributi WHERE BolBaseRif = ? "
                                                  "AND Bol32Articolo = ?")
                                       .arg(riga),
                                   {chiave, articolo});
        return rs->field(0).text().trimmed();
    };
    // The lines are written with the save (CONFERMA), inside its transaction.
    box(39).setText("2");
    box(66).setText("CONTO1");
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(aperto.modello.Testata.BolContoDebito.trimmed(), "000123K");
    EXPECT_EQ(pagamento(1, 1), "G");
    EXPECT_EQ(pagamento(1, 2), "G");
    EXPECT_EQ(pagamento(1, 3), "X"); // no duty code: left alone
    EXPECT_EQ(pagamento(2, 1), "G");
    // The account removed: only the lines holding G become A.
    ASSERT_TRUE(Apri(chiave));
    // Removing the account does not bring back the earlier letters. The second line of article 1
    // was F before the account, became G, and now reads A like the others.
    box(66).setText("");
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(pagamento(1, 1), "A");
    EXPECT_EQ(pagamento(1, 2), "A");
    EXPECT_EQ(pagamento(2, 1), "A");
}

} // namespace

namespace {

// Prepares a transit whose boxes pass the walk while exporter, consignee and obligor are still
// blank, so CONFERMA reaches the completeness steps. L1 is added to the table of places because an
// unknown code in box 27 is an error of the walk itself.
class Completezza : public Controlli {
protected:
    void SetUp() override
    {
        Controlli::SetUp();
        shared::avvio.DbTabdog->execute("INSERT INTO LUOGOVISITA (CODICE, Descrizione) VALUES ('L1', 'MAG')");
        box(35).setText("T1");
        box(27).setText("L1");
    }
};

TEST_F(Completezza, ForzareUnErroreSaltaIPassiDelloStessoSoggetto)
{
    risposte.push(forms::vbYes); // 80: exporter
    risposte.push(forms::vbYes); // 84: consignee
    risposte.push(forms::vbNo);  // 90: obligor's postcode
    int piede = 0;
    f->figli.piede = [&] { ++piede; };
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    // Three messages and no more: forcing 80 skips the exporter's remaining steps, such as 81 for
    // incomplete data, and goes straight to the consignee's 84; forcing that one leads to the
    // obligor's 90.
    ASSERT_EQ(risposte.shown().size(), 3u);
    EXPECT_EQ(risposte.shown()[0].title, "SARVEL - ERRORE (80)");
    EXPECT_EQ(risposte.shown()[1].title, "SARVEL - ERRORE (84)");
    EXPECT_EQ(risposte.shown()[2].title, "SARVEL - ERRORE (90)");
    EXPECT_EQ(risposte.shown()[2].text, shared::TestoForzatura("INDICARE IL CAP DELL'OBBLIGATO"));
    EXPECT_EQ(piede, 1); // box 50 is completed in the footer window
    EXPECT_EQ(f->PassoCompletezza, 90);
    EXPECT_TRUE(f->Loaded());
}

TEST_F(Completezza, TuttoCompletoSigilliPoiSalvataggioEStampa)
{
    model::RecordTestata& t = aperto.modello.Testata;
    for (auto [i, v] : std::vector<std::pair<int, QString>>{{2, "ROSSI"},
                                                            {4, "VIA ROMA 1"},
                                                            {5, "20100"},
                                                            {6, "MILANO"},
                                                            {8, "DUPONT"},
                                                            {10, "RUE 1"},
                                                            {11, "75002"},
                                                            {12, "PARIS"}})
        box(i).setText(v);
    // The record gets the same names as the boxes, so both parties count as unchanged and no
    // registry search interrupts the save with a question.
    t.Bol02Speditore1 = "ROSSI";
    t.Bol08Destinatario1 = "DUPONT";
    // The obligor has no box in the header, so its data go straight into the footer record. The
    // third line begins with the postcode that step 90 asks for.
    model::RecordPiede& p = aperto.modello.Piede;
    p.Bol50Descrizione1 = "OBBLIGATO";
    p.Bol50Descrizione2 = "VIA 2";
    p.Bol50Descrizione3 = "20100 MILANO";
    p.Bol50Rappresentante = "RAPPRESENTANTE";
    int sigilli = 0, stampe = 0;
    collegamenti.sigilli = [&](model::Modello&) { ++sigilli; };
    // The print dialog is a modal window over the header: closing it activates the header again.
    forms::test::ModalDriver dialogo("PrintBol", [](forms::Form& d) { d.Unload(); });
    // Shows a real modal form under the name the driver waits for. Show returns only when the
    // driver has unloaded it, so the header goes through the same reactivation as after the real
    // dialog.
    collegamenti.stampa = [&](model::ModelloAperto&) {
        ++stampe;
        forms::Form stampa(QStringLiteral("PrintBol"));
        stampa.Show(forms::vbModal);
    };
    aperto.StampaDopoConferma = true;
    const qint32 chiave = aperto.modello.ChiaveModello;
    forms::test::click(f->CmdT[2]);
    forms::DoEvents();
    EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
    // Each count must be exactly 1: the activation that follows the closed dialog must not start
    // the seals or the printing a second time.
    EXPECT_EQ(sigilli, 1);
    EXPECT_EQ(stampe, 1);
    EXPECT_EQ(dialogo.runs(), 1);
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(aperto.ModelloSalvato) << "the declaration search reads its list again";
    EXPECT_EQ(Campo("ModelloPiede", "Bol50Descrizione3", "BolBaseRif", chiave), "20100 MILANO");
    EXPECT_EQ(Campo("Modellobase", "Bol01Transito", "BolKey", chiave), "T1");
}

} // namespace

namespace {

class Figli : public Controlli {};

TEST_F(Figli, DopoGliArticoliLeCaselleCalcolateSonoAggiornate)
{
    // The articles window stores four articles: 12 packages, 1234.50 dollars at 1.25. What it left
    // in memory is not what the header shows: the boxes follow the stored rows.
    f->figli.articoli = [this] {
        const qint32 chiave = aperto.modello.ChiaveModello;
        // The callback runs once for each separator, so the rows of the previous turn are deleted
        // first; otherwise the second turn would insert the same four articles again.
        shared::avvio.DbDogana->execute("DELETE FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave});
        for (int n = 1; n <= 4; ++n)
            shared::avvio.DbDogana->execute(
                "INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, BolQtaColli1, BolFatturaMoneta, "
                "BolFatturaImportoVal, BolFatturaCambio) VALUES (?, ?, 3, '400', ?, 1.25)",
                {chiave, n, n == 1 ? 1234.5 : 0.0});
        model::RecordTestata& t = aperto.modello.Testata;
        // These totals are deliberately wrong. The rows give 4 articles and 4 x 3 = 12 packages,
        // so a 40 or a 99 in the boxes would mean the header trusted its memory.
        t.TotArticoli = 40;
        t.TotColli = 99;
    };
    // The amount is stored as a number and shown with the current separator: 1234.5 becomes
    // 1234,50 in the first turn and 1234.50 in the second, while the rate keeps its two decimals.
    for (const QString sep : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(sep);
        g->fuoco(17);
        forms::test::click(f->CmdT[0]);
        forms::DoEvents();
        EXPECT_EQ(box(36).Text(), "1");
        EXPECT_EQ(box(37).Text(), "2");
        EXPECT_EQ(box(39).Text(), "4");
        EXPECT_EQ(aperto.NumeroArticoli, 4);
        EXPECT_EQ(box(40).Text(), "12");
        EXPECT_EQ(box(59).Text(), "US");
        EXPECT_EQ(box(60).Text(), "1234" + sep + "50");
        EXPECT_EQ(box(61).Text(), "1" + sep + "25");
        // The focus goes back to the box that was current when ARTICOLI was pressed.
        EXPECT_EQ(g->casellaInFronte(), 17);
    }
    // The separator is a setting of the whole program, so it is put back before the test ends;
    // otherwise later tests would inherit the point of the last turn.
    shared::ImpostaSeparatoreDecimale("");
    // Copied back, the amount keeps its value.
    f->MemorizzaTestata();
    double importo = 0;
    EXPECT_TRUE(shared::LeggiNumero(aperto.modello.Testata.Bol22ImportoFatturato.trimmed(), importo));
    EXPECT_DOUBLE_EQ(importo, 1234.5);
}

TEST_F(Figli, UfficioInesistenteInseritoDallaFinestraDegliUffici)
{
    int uffici = 0;
    // Stands for the offices window and checks that the missing name was handed over in
    // CodiceRicerca. It inserts nothing, so the office is still unknown when the walk goes on.
    collegamenti.uffici = [&] {
        ++uffici;
        EXPECT_EQ(shared::ricerche.CodiceRicerca, "LIVORNO");
    };
    box(26).setText("LIVORNO");
    // The row is deleted in case the test data already hold this office; with it present the
    // question would not appear.
    shared::avvio.DbTabdog->execute("DELETE FROM UFFICIUSCITA WHERE CODICE = 'LIVORNO'");
    risposte.push(forms::vbYes);
    // The queued Yes is meant for the question about the office. The hook answers only boxes
    // titled as numbered errors, so it adds no second answer for that question, and errors that
    // may follow are forced.
    risposte.onShow = [this](const forms::ShownBox& b) {
        if (b.title.startsWith("SARVEL - ERRORE"))
            risposte.push(forms::vbYes);
    };
    int risultato = -1;
    f->ControllaTutto(risultato);
    risposte.onShow = nullptr;
    EXPECT_EQ(uffici, 1);
    // Only a minimum is required, since errors may follow the office question; what matters is
    // that the question came first.
    ASSERT_GE(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.shown().front().text, "UFFICIO INESISTENTE: INSERISCI?");
}

} // namespace
