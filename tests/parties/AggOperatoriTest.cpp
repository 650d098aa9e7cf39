// The operators window: the boxes written and the starting values of a new operator, the checks
// of the traffic, customs office and model boxes, the model panel in the current direction, the
// model check before a save and a row held by another program.
#include "AiutoManutenzione.h"

#include "parties/AggOperatori.h"
#include "shared/accesso/Ricerca.h"

using namespace aiutoManutenzione;
using namespace parties;

namespace {

// Fixture for the operators window. It adds STRADA to the model table on top of the demo data, so
// the tests below expect three export models (AEREO, STANDARD, STRADA) and one import model. A
// model added here or in the demo data changes the list counts and positions they check.
class Operatori : public DittaManutenzione {
protected:
    // Replaces the SetUp of the base without calling it, so whatever these tests need beforehand
    // has to be done in this body.
    void SetUp() override
    {
        shared::avvio.DbDogana->execute(
            QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', 'STRADA', "
                           "'ESPORTAZIONE SU STRADA')"));
    }
    // Reads the stored row directly from the database, not from the window, so the assertions see
    // what was really written. An empty map means that no such row exists, and the refused saves
    // rely on that.
    QVariantMap Operatore(const QString& codice)
    {
        return Riga(shared::avvio.DbCompleto, QStringLiteral("TabellaOperatore"), QStringLiteral("OpeCodice"), codice);
    }
    // A new operator entered with the code `codice`, the focus in box 1.
    void Nuovo(AggOperatori& f, const QString& codice)
    {
        // The window has to be open before a code is entered. The vbYes answers the question
        // raised by a code that is not in the table; it stays in the list of shown messages, so
        // tests that count messages clear the list after this call or allow for one.
        Apri(f);
        Codice(f, codice, forms::vbYes);
    }
};

} // namespace

// Calls the check function directly with a map of box texts and a lookup for the models. The
// result is 0 for a pass, 3 for the traffic, 4 for the customs office and 5 for the model.
TEST_F(Operatori, ChecksOfTheBoxesWithoutAWindow)
{
    // Knows exactly one code and compares it whole. That is why the case "AEREO" with two trailing
    // blanks, expected to pass, proves that the check trims the code before asking. Since 076100
    // passes as well, the customs lookup does not go through this function.
    const auto esiste = [](const QString& codice) { return codice == QLatin1String("AEREO"); };
    const struct {
        CasellaOperatore casella;
        QString traffico, dogana, modello;
        // The cases also fix the order within the model check. A blank model passes even with
        // blank traffic; a filled one needs the traffic first, so AEREO with blank traffic gives
        // 3, and ZZZ gives 5 only because its traffic is E.
        int errore;
    } casi[] = {
        {cTraffico, "E", "", "", 0},       {cTraffico, "I", "", "", 0},   {cTraffico, " ", "", "", 3},
        {cTraffico, "X", "", "", 3},       {cDogana, "", " ", "", 0},     {cDogana, "", "076100", "", 0},
        {cDogana, "", "999999", "", 4},    {cModello, " ", "", "  ", 0},  {cModello, " ", "", "AEREO", 3},
        {cModello, "I", "", "AEREO  ", 0}, {cModello, "E", "", "ZZZ", 5}, {cDescrizioneOperatore, "", "", "", 0},
    };
    for (const auto& c : casi) {
        // All three texts are passed for each case, because the model check reads the traffic as
        // well as its own box.
        const TestiOperatore testi{{cTraffico, c.traffico}, {cDogana, c.dogana}, {cModello, c.modello}};
        EXPECT_EQ(ControllaCasellaOperatore(c.casella, testi, esiste).errore, c.errore)
            << int(c.casella) << " " << c.traffico.toStdString() << c.dogana.toStdString() << c.modello.toStdString();
    }
}

TEST_F(Operatori, OpensIdleWithItsBoxes)
{
    AggOperatori f;
    Apri(f);
    ASSERT_TRUE(f.Loaded());
    EXPECT_TESTO(f.Caption(), "GESTIONE OPERATORI");
    // Seven boxes for the operator's own data followed by twelve for the documents make the
    // nineteen; the limits below follow the same order, ending in twelve fours.
    EXPECT_EQ(f.Btxt.Count(), 19);
    EXPECT_EQ(f.Cod1.MaxLength(), 5);
    const int limiti[] = {50, 5, 1, 6, 20, 3, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int i = 1; i <= 19; ++i)
        EXPECT_EQ(f.Btxt[i].MaxLength(), limiti[i - 1]) << i;
    EXPECT_EQ(f.Btxt[cDogana].BackColor(), shared::avvio.ColoreRicerca);
    EXPECT_EQ(f.Btxt[cModello].BackColor(), shared::avvio.ColoreRicerca);
    EXPECT_NE(f.Btxt[cTraffico].BackColor(), shared::avvio.ColoreRicerca);
    EXPECT_FALSE(f.Picture2.Visible());
    // True although the panel is hidden, so this does not tell whether the panel is on screen.
    EXPECT_TRUE(f.ModelliAperti());
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=0");
    f.Unload();
}

// Two saves of the same operator: the first shows what a row gets when nothing is typed, the
// second which fields a later save writes again and which it leaves.
TEST_F(Operatori, NewOperatorWithBlankBoxesThenSavedAgain)
{
    {
        AggOperatori f;
        Nuovo(f, QStringLiteral("OP1"));
        EXPECT_TESTO(f.Caption(), "INSERIMENTO OPERATORE");
        testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
        // The one message is the question answered in Nuovo. A complaint from CONFERMA would make
        // it two.
        EXPECT_TRUE(risposte.shown().size() == 1u) << Messaggi().join(" / ").toStdString();
        f.Unload();
    }
    QVariantMap r = Operatore(QStringLiteral("OP1"));
    ASSERT_FALSE(r.isEmpty());
    // A box left blank is stored as a single space, neither empty nor Null.
    for (const char* campo : {"OpeDescrizione", "OpeReparto", "OpeIE", "Opedogana", "Opedichiarante", "OpeSerieFattura",
                              "OpeFilialeAppartenenza"})
        EXPECT_TESTO(r[campo].toString(), " ") << campo;
    for (int n = 1; n <= 12; ++n) {
        EXPECT_TESTO(r[QStringLiteral("OpeDocumento%1").arg(n)].toString(), " ") << n;
        EXPECT_EQ(r[QStringLiteral("OpeLingua%1").arg(n)].toInt(), 1) << n;
    }
    EXPECT_TESTO(r["OpeTraffico"].toString(), "D");
    EXPECT_TESTO(r["OpeFirmaBitmap"].toString(), "F");
    for (const char* campo : {"Opelinea", "OpeNazione", "OpeValico", "OpeTipoMezzo", "Opefinestra1", "Opefinestra10"})
        EXPECT_TESTO(r[campo].toString(), " ") << campo;
    for (const char* campo : {"OpeCorrispondente", "OpeChiFaLaConsegna", "OpeRapportoPesoVolume"}) {
        // Checked apart from the value, because toInt() on a null QVariant also gives 0 and would
        // hide a field left Null.
        EXPECT_FALSE(r[campo].isNull()) << campo;
        EXPECT_EQ(r[campo].toInt(), 0) << campo;
    }
    for (const char* campo : {"Opetrasportonscura", "Opetrasportocuracorrispondente", "OpeAbilitaCosti"}) {
        EXPECT_FALSE(r[campo].isNull()) << campo;
        EXPECT_FALSE(r[campo].toBool()) << campo;
    }

    // The suite's other modules change their fields; a second save leaves them alone.
    shared::avvio.DbCompleto->execute(
        QStringLiteral("UPDATE TabellaOperatore SET OpeFirmaBitmap = 'T', OpeAgenzia = 7, OpeValico = 'CHIASSO', "
                       "OpeTraffico = 'X', OpeLingua3 = 2, OpeAbilitaCosti = 1 WHERE OpeCodice = 'OP1'"));
    risposte.clear();
    AggOperatori f;
    Apri(f);
    // The code now exists, so there is no question to answer and the window goes into change mode.
    Codice(f, QStringLiteral("OP1"));
    EXPECT_TESTO(f.Caption(), "VARIAZIONE OPERATORE");
    // The single space stored by the first save comes back into the box as it is.
    EXPECT_TESTO(f.Btxt[cFilialeOperatore].Text(), " ");
    Lascia(f, cDescrizioneOperatore, QStringLiteral("mario rossi"));
    EXPECT_TESTO(f.Btxt[cDescrizioneOperatore].Text(), "mario rossi"); // set as typed over
    Lascia(f, cReparto, QStringLiteral("EXP"));
    // The traffic goes in before the model, since leaving a filled model box with blank traffic
    // raises error 3.
    Lascia(f, cTraffico, QStringLiteral("E"));
    Lascia(f, cDogana, QStringLiteral("076100"));
    Lascia(f, cModello, QStringLiteral("AEREO"));
    // The document boxes are consecutive, so cDocumento1 + 2 is the third one and ends up in
    // OpeDocumento3.
    f.Btxt[cDocumento1 + 2].setText(QStringLiteral("N935"));
    testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    r = Operatore(QStringLiteral("OP1"));
    EXPECT_TESTO(r["OpeDescrizione"].toString(), "mario rossi");
    EXPECT_TESTO(r["OpeReparto"].toString(), "EXP");
    EXPECT_TESTO(r["OpeIE"].toString(), "E");
    EXPECT_TESTO(r["Opedogana"].toString(), "076100");
    EXPECT_TESTO(r["Opedichiarante"].toString(), "AEREO");
    EXPECT_TESTO(r["OpeDocumento3"].toString(), "N935");
    // The exceptions to the fields left alone: each save writes OpeTraffico and the languages
    // afresh, so the X set above returns to D and the 2 in OpeLingua3 returns to 1. The five
    // checks that follow find the other modules' values still in place.
    EXPECT_TESTO(r["OpeTraffico"].toString(), "D");
    EXPECT_EQ(r["OpeLingua3"].toInt(), 1);
    EXPECT_TESTO(r["OpeFirmaBitmap"].toString(), "T");
    EXPECT_EQ(r["OpeAgenzia"].toInt(), 7);
    EXPECT_TESTO(r["OpeValico"].toString(), "CHIASSO");
    EXPECT_TRUE(r["OpeAbilitaCosti"].toBool());
    f.Unload();
}

TEST_F(Operatori, TrafficOfficeAndModelChecks)
{
    AggOperatori f;
    Nuovo(f, QStringLiteral("OP2"));
    testsupport::Guida g(f, &risposte);
    // Drops the question answered in Nuovo, so that the counts below start from zero.
    risposte.clear();
    Lascia(f, cTraffico, QStringLiteral("X"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 3");
    EXPECT_TESTO(risposte.last().text, "INDICARE IL TIPO DI TRAFFICO:\nI=IMPORT, E=EXPORT");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    // A failed check keeps the user on the box that caused it.
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cTraffico]);

    // A model with the traffic blank: error 3, the focus to the traffic box.
    f.Btxt[cTraffico].setText(QStringLiteral(" "));
    risposte.clear();
    f.Btxt[cModello].setText(QStringLiteral("AEREO"));
    g.fuoco(f.Btxt[cModello]);
    // Cleared again after the focus has moved, so that the single message counted below can only
    // come from Enter on the model box.
    risposte.clear();
    g.tasto(forms::vbKeyReturn);
    ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 3");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cTraffico]);

    // The customs office: digits only, a blank box passes, an unknown code does not.
    f.Btxt[cTraffico].setText(QStringLiteral("E"));
    g.fuoco(f.Btxt[cDogana]);
    f.Btxt[cDogana].setText(QString());
    // The letters are dropped as they are typed, leaving 076. The box is emptied first so that
    // nothing older mixes with the result.
    g.digita(QStringLiteral("0a7b6"));
    EXPECT_TESTO(f.Btxt[cDogana].Text(), "076");
    risposte.clear();
    Lascia(f, cDogana, QStringLiteral("      "));
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    Lascia(f, cDogana, QStringLiteral("999999"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 4");
    EXPECT_TESTO(risposte.last().text, "SEZIONE DOGANALE INESISTENTE");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cDogana]);

    // An unknown model: error 5 as the box is left, and at CONFERMA nothing is written.
    f.Btxt[cDogana].setText(QStringLiteral("076100"));
    risposte.clear();
    Lascia(f, cModello, QStringLiteral("ZZZ"));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 5");
    EXPECT_TESTO(risposte.last().text, "MODELLO DI BOLLA INESISTENTE");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cModello]);
    risposte.clear();
    // CONFERMA repeats the model check on its own, with a different message from the one given on
    // leaving the box, so an unknown model cannot be saved by going straight to the button.
    g.clic(f.Cmdv[cmdvConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "ATTENZIONE NON ESISTE IL MODELLO INDICATO IN EXPORT");
    EXPECT_TESTO(risposte.last().title, "SarvelEx"); // no title of its own
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    EXPECT_TRUE(Operatore(QStringLiteral("OP2")).isEmpty());
    EXPECT_TESTO(f.Caption(), "INSERIMENTO OPERATORE");
    EXPECT_TESTO(f.Btxt[cModello].Text(), "ZZZ");
    // The refused save must not leave a transaction open, or later writes in the same workspace
    // would fall inside it.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    f.Unload();
}

TEST_F(Operatori, ModelPanelInTheCurrentDirection)
{
    // Padded with blanks to twenty characters, the width of the code column in the panel's rows.
    // The preselection has to match it with the STANDARD model.
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD            ");
    AggOperatori f;
    Nuovo(f, QStringLiteral("OP3"));
    testsupport::Guida g(f, &risposte);
    risposte.clear();
    // A root matching nothing.
    g.fuoco(f.Btxt[cModello]);
    f.Btxt[cModello].setText(QStringLiteral("X"));
    g.tasto(forms::vbKeyF4);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "NESSUN MODELLO EXPORT PER LA RADICE IMPOSTATA");
    EXPECT_TESTO(risposte.last().title, "SarvelEx");
    EXPECT_FALSE(f.Picture2.Visible());
    EXPECT_EQ(f.RigaPreselezionata(), -1);

    // Blank: every export model, the current one preselected.
    risposte.clear();
    f.Btxt[cModello].setText(QStringLiteral(" "));
    g.tasto(forms::vbKeyF4);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    ASSERT_TRUE(f.Picture2.Visible());
    EXPECT_EQ(f.ActiveControl(), &f.DicCod);
    // The two export models of the demo data and the STRADA added in SetUp, in code order; the
    // current STANDARD is therefore at index 1.
    ASSERT_EQ(f.DicCod.ListCount(), 3);
    EXPECT_TESTO(f.DicCod.List(0), "AEREO               -ESPORTAZIONE VIA AEREA");
    EXPECT_TESTO(f.DicCod.List(1), "STANDARD            -ESPORTAZIONE ORDINARIA");
    EXPECT_TESTO(f.DicCod.List(2), "STRADA              -ESPORTAZIONE SU STRADA");
    EXPECT_EQ(f.DicCod.ListIndex(), 1);
    // F4 does nothing while the panel is open; Enter picks, the traffic takes the direction.
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.DicCod.ListIndex(), 2);
    g.tasto(forms::vbKeyReturn);
    EXPECT_FALSE(f.Picture2.Visible());
    // The code reaches the box without the padding and description of the list row.
    EXPECT_TESTO(f.Btxt[cModello].Text(), "STRADA");
    EXPECT_TESTO(f.Btxt[cTraffico].Text(), "E");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cModello]);

    // A root: only its models, the first preselected when the current one is not among them.
    f.Btxt[cModello].setText(QStringLiteral("A"));
    g.tasto(forms::vbKeyF4);
    ASSERT_EQ(f.DicCod.ListCount(), 1);
    EXPECT_EQ(f.DicCod.ListIndex(), 0);
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.Btxt[cModello].Text(), "AEREO");
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();

    // After the message of a root matching nothing the lookup is still in hand: Enter leaves the
    // box unchecked; the next box ends the lookup, so the box is checked when it is left again.
    f.Btxt[cModello].setText(QStringLiteral("XYZ"));
    g.tasto(forms::vbKeyF4);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "NESSUN MODELLO EXPORT PER LA RADICE IMPOSTATA");
    risposte.clear();
    g.tasto(forms::vbKeyReturn);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join(" / ").toStdString();
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[cModello + 1]);
    g.fuoco(f.Btxt[cModello]);
    g.tasto(forms::vbKeyReturn);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "MODELLO DI BOLLA INESISTENTE");
    f.Unload();
}

TEST_F(Operatori, ImportDirectionChecksAndListsImportModels)
{
    shared::avvio.TipoImEx = QStringLiteral("I");
    AggOperatori f;
    Nuovo(f, QStringLiteral("OP4"));
    testsupport::Guida g(f, &risposte);
    risposte.clear();
    g.fuoco(f.Btxt[cModello]);
    f.Btxt[cModello].setText(QStringLiteral("AE"));
    // AE would match AEREO among the export models. The message shows that the lookup searches the
    // import ones only.
    g.tasto(forms::vbKeyF4);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "NESSUN MODELLO IMPORT PER LA RADICE IMPOSTATA");
    f.Btxt[cModello].setText(QString());
    g.tasto(forms::vbKeyF4);
    ASSERT_EQ(f.DicCod.ListCount(), 1);
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.Btxt[cTraffico].Text(), "I");
    // An export operator is checked against the import models too.
    f.Btxt[cTraffico].setText(QStringLiteral("E"));
    // AEREO does exist for export, and the traffic is E, so only a check that follows the current
    // direction instead of the operator's traffic can refuse it.
    f.Btxt[cModello].setText(QStringLiteral("AEREO"));
    risposte.clear();
    g.clic(f.Cmdv[cmdvConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "ATTENZIONE NON ESISTE IL MODELLO INDICATO IN IMPORT");
    EXPECT_TRUE(Operatore(QStringLiteral("OP4")).isEmpty());
    f.Unload();
}

TEST_F(Operatori, RowHeldByAnotherProgram)
{
    shared::avvio.DbCompleto->execute(
        QStringLiteral("INSERT INTO TabellaOperatore (OpeCodice, OpeDescrizione) VALUES ('MR', 'MARIO')"));
    testsupport::RigaTenuta altro(ditta.percorsoCompleto(), QStringLiteral("TabellaOperatore"), {QStringLiteral("MR")},
                                  QStringLiteral("PrimaryKey"));
    // Without this the row might not be held at all, and the save below would succeed for the
    // wrong reason.
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();
    AggOperatori f;
    Apri(f);
    Codice(f, QStringLiteral("MR"));
    Lascia(f, cDescrizioneOperatore, QStringLiteral("NON SCRITTA"), forms::vbKeyDown);
    testsupport::Guida(f).clic(f.Cmdv[cmdvConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("NON AGGIORNO LA TABELLA OPERATORI\nErrore:  3260 - ")))
        << risposte.last().text.toStdString();
    EXPECT_TESTO(Operatore(QStringLiteral("MR"))["OpeDescrizione"].toString(), "MARIO");
    // The failed update must close its transaction; the delete tried next starts from level 0.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // What the user typed stays, for another try once the row is free.
    EXPECT_TESTO(f.Btxt[cDescrizioneOperatore].Text(), "NON SCRITTA");
    EXPECT_FALSE(f.Cod1.Enabled());

    risposte.clear();
    // The answer has to be queued before the click, because the deletion asks for confirmation
    // first. The two messages counted below are that question and then the error.
    risposte.push(forms::vbYes);
    testsupport::Guida(f).clic(f.Cmdv[cmdvElimina]);
    ASSERT_EQ(risposte.shown().size(), 2u) << Messaggi().join(" / ").toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE DELETE");
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("NON CANCELLO MR"))) << risposte.last().text.toStdString();
    EXPECT_FALSE(Operatore(QStringLiteral("MR")).isEmpty());
    f.Unload();
}

TEST_F(Operatori, Picture)
{
    shared::avvio.DbCompleto->execute(QStringLiteral(
        "INSERT INTO TabellaOperatore (OpeCodice, OpeDescrizione, OpeReparto, OpeIE, Opedogana, Opedichiarante, "
        "OpeSerieFattura, OpeFilialeAppartenenza, OpeDocumento1, OpeDocumento2) VALUES ('MR', 'MARIO ROSSI', 'EXP', "
        "'E', '076100', 'STANDARD', 'A', '01', 'N380', 'N935')"));
    AggOperatori f;
    Apri(f);
    Codice(f, QStringLiteral("MR"));
    const QImage img = Fotografa(f);
    // The operator shown for a change: the whole window, the nineteen boxes with the row's fields
    // and the commands of a change; the model panel closed.
    EXPECT_TESTO(f.Caption(), "VARIAZIONE OPERATORE");
    EXPECT_EQ(img.size(), QSize(forms::twipsToPixelsX(f.Width()), forms::twipsToPixelsY(f.Height())));
    EXPECT_TESTO(f.Cod1.Text(), "MR");
    const char* const testi[] = {"MARIO ROSSI", "EXP", "E", "076100", "STANDARD", "A", "01", "N380", "N935"};
    for (int i = 1; i <= 19; ++i) {
        // The INSERT fills the first nine boxes, where 8 and 9 are documents 1 and 2. Boxes 10 to
        // 19 belong to documents 3 to 12, which the row was not given, and must show a single
        // space.
        EXPECT_TESTO(f.Btxt[i].Text(), i <= 9 ? testi[i - 1] : " ") << i;
        EXPECT_TRUE(testsupport::NelQuadro(img, f.canvas(), f.Btxt[i]));
    }
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{&f.Cod1, &f.Cmdv[0], &f.Cmdv[1],
                                                                                &f.Cmdv[2], &f.Cmdv[3], &f.StatusBar1})
        EXPECT_TRUE(testsupport::NelQuadro(img, f.canvas(), *c));
    EXPECT_FALSE(f.Picture2.Visible());
    EXPECT_FALSE(f.List1.Visible());
    f.Unload();
}
