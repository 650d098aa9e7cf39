// The printer pairing window: the lines read from the pairing table and the print settings, the
// views, the checks and the cancel flag, the font panel, CONFERMA in one transaction (each line
// to its own row) and a row held by another program.
#include "Aiuto.h"

#include "platform/forms/forms.h"
#include "printing/Stampanti.h"
#include "printing/dati/TabellaStampanti.h"
#include "shared/accesso/DbAccess.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/cups.h"
#include "support/programmi.h"
#include "support/screenshot.h"
#include "support/sopra.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSysInfo>
#include <QFontDatabase>

using namespace printing;
namespace ft = forms::test;

namespace {

QString PercorsoAbbPrt() { return shared::avvio.CartellaAbbPrt + QStringLiteral("AbbPrtEX.mdb"); }

// Every row of the pairing table as text, in code order.
QStringList RigheAbbinamenti()
{
    auto db = dao::defaultWorkspace().openDatabase(PercorsoAbbPrt());
    auto rs = db->openSnapshot(QStringLiteral(
        "SELECT quote(PrtCodice) || quote(PrtDocumento) || quote(PrtStampante) || quote(PrtChiedi) || "
        "quote(PrtFontName) || quote(PrtQuality) || quote(PrtSingolo) FROM StampantiDogana ORDER BY PrtCodice"));
    QStringList r;
    for (; !rs->eof(); rs->moveNext())
        r << rs->field(0).text();
    return r;
}

// One field of the row of `codice` (null as "<null>").
QString ValoreAbbinamento(const QString& codice, const char* campo)
{
    auto db = dao::defaultWorkspace().openDatabase(PercorsoAbbPrt());
    auto rs = db->openTable(QStringLiteral("StampantiDogana"));
    rs->setIndex(QStringLiteral("primaria"));
    rs->seek(QStringLiteral("="), codice);
    if (rs->noMatch())
        return QStringLiteral("<none>");
    const dao::Field f = rs->field(campo);
    return f.isNull() ? QStringLiteral("<null>") : f.text();
}

void EseguiAbbPrt(const QString& sql, const QVariantList& valori = {})
{
    auto db = dao::defaultWorkspace().openDatabase(PercorsoAbbPrt());
    db->execute(sql, valori);
}

class StampantiTest : public aiutostampa::ConStampa {
protected:
    // The window driven by `azioni`.
    void Mostra(const std::function<void(printing::Stampanti&)>& azioni)
    {
        ft::ModalWindow<printing::Stampanti> driver("Stampanti", [&](printing::Stampanti& w) {
            forms::DoEvents();
            azioni(w);
            forms::DoEvents();
        });
        MostraStampanti();
        EXPECT_EQ(driver.runs(), 1);
    }

    // The line of a document code (lines follow the table's code order).
    static int Riga(printing::Stampanti& w, const QString& documento)
    {
        for (int k = 1; k <= w.NumeroRighe(); ++k)
            if (w.LbDoc[k].Caption() == documento)
                return k;
        ADD_FAILURE() << "no line " << documento.toStdString();
        return 1;
    }

    static QString Ini(const QString& chiave)
    {
        return shared::LeggiIni(shared::avvio.PercorsoIni, QStringLiteral("STAMPE"), chiave);
    }
};

} // namespace

TEST(IndiceDocumentoCodice, ExactCodeOrTheGenericDocument)
{
    const std::vector<std::pair<QString, int>> casi{{"SGEN", 0}, {"BEXB", 1}, {"M2X", 15}, {"RIMDF", 10},
                                                    {"m2x", 0},  {"M2X ", 0}, {"ZZZ", 0},  {"", 0}};
    for (const auto& [codice, indice] : casi)
        EXPECT_EQ(IndiceDocumentoCodice(codice), indice) << codice.toStdString();
}

TEST(ElencoFontStampante, BlankFirstThenFixedPitchFamiliesByCharacterCode)
{
    const QStringList f = ElencoFontStampante();
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(f.first(), " ");
    for (qsizetype i = 1; i < f.size(); ++i) {
        EXPECT_TRUE(QFontDatabase::isFixedPitch(f[i])) << f[i].toStdString();
        EXPECT_LT(f[i], QStringLiteral("zzzzzzzzz"));
        if (i > 1) {
            EXPECT_LT(f[i - 1], f[i]);
        }
    }
}

TEST_F(StampantiTest, LoadShowsEveryRowWithItsPrinterAndSettings)
{
    EseguiAbbPrt(
        "UPDATE StampantiDogana SET PrtStampante = 'STAMPANTE AD AGHI', PrtChiedi = 'S' WHERE PrtCodice = 'BEXB'");
    EseguiAbbPrt("UPDATE StampantiDogana SET PrtStampante = 'SPARITA', PrtFontName = NULL, PrtQuality = NULL, "
                 "PrtSingolo = NULL WHERE PrtCodice = 'DDF'");
    EseguiAbbPrt("INSERT INTO StampantiDogana VALUES ('ZZZ', 'SCONOSCIUTO', NULL, 'N', 'Roman 10cpi', 'S', 'S')");
    Imposta(QStringLiteral("M2X-Y"), QStringLiteral("4"));
    Imposta(QStringLiteral("M2X-X"), QStringLiteral("2"));
    Imposta(QStringLiteral("SGEN-Y"), QStringLiteral("7"));
    Mostra([&](printing::Stampanti& w) {
        EXPECT_EQ(w.Caption(), " ABBINAMENTO DELLE STAMPANTI          default = Laser Ufficio (laser_ufficio)");
        EXPECT_EQ(w.NumeroRighe(), 17);
        EXPECT_EQ(w.Vista(), "W95");
        EXPECT_EQ(w.BackColor(), forms::RGB(192, 255, 192));
        EXPECT_EQ(w.Label1[3].Caption(), "Tipo di Caratteri");
        const int bexb = Riga(w, "BOLLA DI ESPORTAZIONE - FOGLIO BASE");
        EXPECT_EQ(bexb, 1);
        EXPECT_EQ(w.Combo1[bexb].ListCount(), 2);
        EXPECT_EQ(w.Combo1[bexb].Text(), "STAMPANTE AD AGHI (aghi)"); // stored by description
        EXPECT_EQ(w.TxConf[bexb].Text(), "S");
        EXPECT_EQ(w.TxConf[bexb].Top(), 360);
        EXPECT_NEAR(w.TxConf[3].Top(), 360 + 2 * 380, 15); // twips to whole pixels
        const int ddf = Riga(w, "DISTINTA DOCUMENTI FATTURE");
        // A printer gone is shown as such, after the installed ones, and kept until changed.
        EXPECT_EQ(w.Combo1[ddf].Text(), "SPARITA (NON INSTALLATA)");
        EXPECT_EQ(w.Combo1[ddf].ListCount(), 3);
        EXPECT_EQ(w.lbFont[ddf].Caption(), "Roman 10cpi");
        EXPECT_EQ(w.TxtQ[ddf].Text(), " ");
        EXPECT_EQ(w.TxtM[ddf].Text(), "N");
        EXPECT_FALSE(w.TxtQ[ddf].Visible());
        const int m2x = Riga(w, "MODELLO 2X");
        EXPECT_EQ(w.TxtR[m2x].Text(), "4");
        EXPECT_EQ(w.TxtC[m2x].Text(), "2");
        EXPECT_EQ(w.TxtR[ddf].Text(), "");                     // no key: an empty box
        EXPECT_EQ(w.TxtR[Riga(w, "SCONOSCIUTO")].Text(), "7"); // SGEN's keys
        // Six places a line in tab order, then the buttons.
        EXPECT_EQ(w.nextInTabOrder(&w.Combo1[1]), &w.TxConf[1]);
        EXPECT_EQ(w.nextInTabOrder(&w.TxConf[1]), &w.TxtR[1]); // W95: quality and sheet hidden
        EXPECT_EQ(w.nextInTabOrder(&w.TxtC[1]), &w.Combo1[2]);
        EXPECT_EQ(w.nextInTabOrder(&w.TxtC[17]), &w.cmds_SI);
        // Seventeen lines: the buttons and the window moved down by four lines.
        EXPECT_NEAR(w.cmds_SI.Top(), 5625 + 4 * 380, 15);
        EXPECT_NEAR(w.Height(), 6075 + 4 * 380, 15);
        EXPECT_GT(w.cmds_SI.Top(), w.TxtC[17].Top() + w.TxtC[17].Height());
        testsupport::screenshot(w.widget(), QStringLiteral("Stampanti"));
        // Each document reads as itself: two names alike up to their last words keep them.
        QStringList letti;
        for (int k = 1; k <= w.NumeroRighe(); ++k) {
            EXPECT_FALSE(letti.contains(w.LbDoc[k].Shown())) << w.LbDoc[k].Shown().toStdString();
            letti << w.LbDoc[k].Shown();
        }
        // Kept in the column's own font: as many of its last words as fit.
        EXPECT_TRUE(w.LbDoc[bexb].Shown().endsWith(QStringLiteral(" BASE"))) << w.LbDoc[bexb].Shown().toStdString();
        w.TxtR[ddf].setText(QStringLiteral(""));
        w.TxtC[ddf].setText(QStringLiteral("-"));
        w.TxtR[m2x].setText(QStringLiteral("12"));
        ft::click(w.cmds_SI);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(risposte.shown().empty());
    // Written back as the queue, what identifies the printer; the printer gone as it was stored.
    EXPECT_EQ(ValoreAbbinamento("DDF", "PrtStampante"), "SPARITA");
    EXPECT_EQ(ValoreAbbinamento("DDF", "PrtFontName"), "Roman 10cpi");
    EXPECT_EQ(ValoreAbbinamento("DDF", "PrtQuality"), " ");
    EXPECT_EQ(ValoreAbbinamento("DDF", "PrtSingolo"), "N");
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtStampante"), "aghi");
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtChiedi"), "S");
    EXPECT_EQ(ValoreAbbinamento("ZZZ", "PrtQuality"), "S");
    EXPECT_EQ(Ini("DDF-Y"), "0");
    EXPECT_EQ(Ini("DDF-X"), "0");
    EXPECT_EQ(Ini("M2X-Y"), "12");
    EXPECT_EQ(Ini("M2X-X"), "2");
    EXPECT_EQ(Ini("SGEN-Y"), "7"); // the unknown code's line writes SGEN's keys too
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
}

TEST_F(StampantiTest, WrongQualityHoldsTheFocusAndTheCancelButtonLeavesWithoutWriting)
{
    const QStringList prima = RigheAbbinamenti();
    Mostra([&](printing::Stampanti& w) {
        w.Option1[1].setValue(true);
        EXPECT_EQ(w.Vista(), "WNT");
        EXPECT_EQ(w.Label1[3].Caption(), "in Qualità    |   modulo Singolo");
        EXPECT_TRUE(w.TxtQ[1].Visible());
        EXPECT_FALSE(w.lbFont[1].Visible());
        testsupport::Guida g(w, &risposte);
        g.casella(w.TxConf[1], QStringLiteral("X"));
        g.tasto(forms::vbKeyReturn);
        EXPECT_EQ(w.ActiveControl(), &w.TxConf[1]); // no message
        EXPECT_TRUE(risposte.shown().empty());
        g.casella(w.TxConf[1], QStringLiteral("N"));
        g.tasto(forms::vbKeyReturn);
        EXPECT_EQ(w.ActiveControl(), &w.TxtQ[1]);
        g.digita(QStringLiteral("x")); // capitals
        EXPECT_EQ(w.TxtQ[1].Text(), "X");
        g.tasto(forms::vbKeyDown);
        EXPECT_EQ(w.ActiveControl(), &w.TxtQ[1]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "STAMPA IN QUALITA' ERRATO");
        EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
        ft::click(w.cmds_NO); // the mouse: the flag is set before the box is left
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(RigheAbbinamenti(), prima);
    EXPECT_EQ(Ini("BEXB-Y"), "");
}

TEST_F(StampantiTest, AQualityEditedInTheOtherViewIsStored)
{
    Mostra([&](printing::Stampanti& w) {
        w.Option1[1].setValue(true);
        testsupport::Guida g(w, &risposte);
        g.casella(w.TxtQ[2], QStringLiteral("S"));
        g.tasto(forms::vbKeyReturn);
        EXPECT_EQ(w.ActiveControl(), &w.TxtM[2]);
        g.tasto(forms::vbKeyUp);
        EXPECT_EQ(w.ActiveControl(), &w.TxtQ[2]);
        w.Option1[0].setValue(true);
        EXPECT_FALSE(w.TxtQ[2].Visible());
        ft::click(w.cmds_SI);
    });
    EXPECT_EQ(ValoreAbbinamento("BEXC", "PrtQuality"), "S");
}

TEST_F(StampantiTest, TheFontPanelEmptiesTheCellAndMakesTheLinesPrinterCurrent)
{
    EseguiAbbPrt("UPDATE StampantiDogana SET PrtStampante = 'STAMPANTE AD AGHI' WHERE PrtCodice = 'BEXC'");
    Mostra([&](printing::Stampanti& w) {
        testsupport::Guida g(w, &risposte);
        ft::dblClick(w.lbFont[2]);
        forms::DoEvents();
        EXPECT_TRUE(w.Picture1.Visible());
        EXPECT_EQ(testsupport::FratelliSopra(w.Picture1.widget()), QStringList()) << "over the line controls";
        EXPECT_EQ(w.ActiveControl(), &w.List1);
        EXPECT_EQ(w.Label2.Caption(), "BOLLA DI ESPORTAZIONE - COMPLEMENTARI\nSTAMPANTE AD AGHI (AGHI)");
        EXPECT_EQ(printer::currentPrinter().name, "STAMPANTE AD AGHI");
        EXPECT_EQ(w.List1.List(0), " ");
        EXPECT_EQ(w.List1.ListIndex(), 0); // "Roman 10cpi" is no installed family
        // F2 goes back unchanged.
        g.tasto(forms::vbKeyF2);
        EXPECT_EQ(w.ActiveControl(), &w.TxConf[2]);
        EXPECT_FALSE(w.Picture1.Visible());
        EXPECT_EQ(w.lbFont[2].Caption(), "Roman 10cpi");
        // The blank entry empties the cell.
        ft::dblClick(w.lbFont[2]);
        forms::DoEvents();
        ft::dblClickAt(w.List1, 300, 60); // the first entry
        forms::DoEvents();
        EXPECT_EQ(w.lbFont[2].Caption(), "");
        EXPECT_EQ(w.ActiveControl(), &w.TxConf[2]);
        ft::click(w.cmds_SI);
    });
    EXPECT_EQ(ValoreAbbinamento("BEXC", "PrtFontName"), "");
}

TEST_F(StampantiTest, EachLineIsWrittenToItsOwnRowWhateverAnotherProgramAdded)
{
    Mostra([&](printing::Stampanti& w) {
        w.Combo1[1].setListIndex(0); // BEXB: STAMPANTE AD AGHI
        w.TxtR[1].setText(QStringLiteral("3"));
        // Another program adds a row that sorts first, meanwhile.
        EseguiAbbPrt(
            "INSERT INTO StampantiDogana VALUES ('AAA', 'NUOVO', 'Laser Ufficio', 'N', 'Roman 17cpi', 'N', 'N')");
        ft::click(w.cmds_SI);
    });
    EXPECT_EQ(ValoreAbbinamento("AAA", "PrtStampante"), "Laser Ufficio");
    EXPECT_EQ(ValoreAbbinamento("AAA", "PrtFontName"), "Roman 17cpi");
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtStampante"), "aghi");
    EXPECT_EQ(Ini("BEXB-Y"), "3");
}

TEST_F(StampantiTest, NoPrinterInstalledKeepsTheStoredPrinter)
{
    EseguiAbbPrt("UPDATE StampantiDogana SET PrtStampante = 'STAMPANTE AD AGHI' WHERE PrtCodice = 'BEXB'");
    stampanti.set({});
    Mostra([&](printing::Stampanti& w) {
        EXPECT_EQ(w.Combo1[1].ListCount(), 0);
        ft::click(w.cmds_SI);
    });
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtStampante"), "STAMPANTE AD AGHI");
}

TEST_F(StampantiTest, TwoQueuesOfOneDescriptionAreToldApartAndStoredByQueue)
{
    stampanti.set({{"Coda PDF", "PDFQ"}, {"Coda PDF", "PDFQ2"}, {"Laser Ufficio", "laser_ufficio"}});
    EseguiAbbPrt("UPDATE StampantiDogana SET PrtStampante = 'PDFQ2' WHERE PrtCodice = 'BEXB'");
    Mostra([&](printing::Stampanti& w) {
        ASSERT_EQ(w.Combo1[1].ListCount(), 3);
        EXPECT_EQ(w.Combo1[1].List(0), "Coda PDF (PDFQ)");
        EXPECT_EQ(w.Combo1[1].List(1), "Coda PDF (PDFQ2)");
        EXPECT_EQ(w.Combo1[1].ListIndex(), 1); // the stored queue, not the first of its description
        w.Combo1[2].setListIndex(1);           // BEXC: the second "Coda PDF"
        ft::click(w.cmds_SI);
    });
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtStampante"), "PDFQ2");
    EXPECT_EQ(ValoreAbbinamento("BEXC", "PrtStampante"), "PDFQ2");
}

TEST_F(StampantiTest, ATableThatCannotBeOpenedClosesTheWindow)
{
    QFile::rename(PercorsoAbbPrt(), PercorsoAbbPrt() + QStringLiteral(".via"));
    risposte.push(forms::vbCancel);
    ft::ModalWindow<printing::Stampanti> driver("Stampanti",
                                                [](printing::Stampanti&) { ADD_FAILURE() << "the window was shown"; });
    MostraStampanti();
    EXPECT_EQ(driver.runs(), 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA ABBINAMENTI STAMPANTI");
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
    QFile::rename(PercorsoAbbPrt() + QStringLiteral(".via"), PercorsoAbbPrt());
}

TEST_F(StampantiTest, ARowHeldByAnotherProgramRollsEverythingBack)
{
    const QStringList prima = RigheAbbinamenti();
    testsupport::RigaTenuta figlio(PercorsoAbbPrt(), QStringLiteral("StampantiDogana"), {QStringLiteral("DUP")});
    ASSERT_TRUE(figlio.pronto()) << figlio.errori().toStdString();
    Mostra([&](printing::Stampanti& w) {
        for (int k = 1; k <= w.NumeroRighe(); ++k)
            w.Combo1[k].setListIndex(0);
        risposte.push(forms::vbOK);
        ft::click(w.cmds_SI);
        EXPECT_TRUE(w.Loaded()); // the window stays: the user may try again or cancel
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("3260"))) << risposte.last().text.toStdString();
        EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("bloccato dall'utente ")));
        EXPECT_TRUE(risposte.last().text.contains(QStringLiteral(" sul computer ") + QSysInfo::machineHostName()))
            << risposte.last().text.toStdString();
        ft::click(w.cmds_NO);
    });
    EXPECT_EQ(figlio.lascia(), 0) << figlio.errori().toStdString();
    EXPECT_EQ(RigheAbbinamenti(), prima);
}

// A settings file that cannot be written: CONFERMA says so once, with no table held while the box
// waits (the test main fails a box shown inside a transaction), and the pairings are stored.
TEST_F(StampantiTest, AnUnwritableSettingsFileIsSaidOnceOutsideThePairingsWrite)
{
    const QString ini = shared::avvio.PercorsoIni;
    const QString via = ini + QStringLiteral(".via");
    risposte.onShow = [](const forms::ShownBox& box) {
        EXPECT_FALSE(dao::lockHeldInTransaction()) << box.text.toStdString();
    };
    Mostra([&](printing::Stampanti& w) {
        ASSERT_GE(w.NumeroRighe(), 16);
        for (int k = 1; k <= w.NumeroRighe(); ++k) {
            w.Combo1[k].setListIndex(0); // STAMPANTE AD AGHI
            w.TxtR[k].setText(QStringLiteral("5"));
        }
        // The settings file turned into a folder while the window is open.
        ASSERT_TRUE(QFile::rename(ini, via));
        ASSERT_TRUE(QDir().mkdir(ini));
        ft::click(w.cmds_SI);
        EXPECT_FALSE(w.Loaded());
    });
    risposte.onShow = nullptr;
    ASSERT_TRUE(QDir().rmdir(ini));
    ASSERT_TRUE(QFile::rename(via, ini));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE");
    EXPECT_TRUE(risposte.last().text.startsWith("Il file di definizione Ambiente non si può scrivere:\n" + ini))
        << risposte.last().text.toStdString();
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtStampante"), "aghi");
    EXPECT_EQ(ValoreAbbinamento("M2X", "PrtStampante"), "aghi");
    EXPECT_EQ(Ini("BEXB-Y"), ""); // the file as it was
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
}

// The table access under the window: every row written or none, a code gone meanwhile skipped.
TEST_F(StampantiTest, PairingsAreWrittenAllOrNone)
{
    shared::ApriTabStampanti();
    ASSERT_TRUE(shared::tabelleComuni.TabStampantiAperta);
    const std::vector<AbbinamentoStampante> lette = LeggiAbbinamenti();
    ASSERT_GE(lette.size(), 3u);
    const auto Riscritte = [&](const QString& chiediTerza) {
        std::vector<AbbinamentoStampante> righe(lette.begin(), lette.begin() + 3);
        for (AbbinamentoStampante& r : righe)
            r.stampante = QStringLiteral("NUOVA");
        righe[2].chiedi = chiediTerza;
        AbbinamentoStampante sparito = righe[0];
        sparito.codice = QStringLiteral("SPARITO");
        righe.insert(righe.begin() + 1, sparito);
        return righe;
    };
    struct Caso {
        const char* nome;
        QString chiediTerza;
        bool scritte;
    };
    const Caso casi[] = {
        {"third row refused", QStringLiteral("SS"), false}, // one character at most
        {"all rows stored", QStringLiteral("S"), true},
    };
    // The refusal's box waits with the transaction, and its locks, gone.
    risposte.onShow = [](const forms::ShownBox& box) {
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0) << box.text.toStdString();
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        risposte.clear();
        const QStringList prima = RigheAbbinamenti();
        EXPECT_EQ(ScriviAbbinamenti(Riscritte(c.chiediTerza)), c.scritte);
        if (!c.scritte) {
            EXPECT_EQ(RigheAbbinamenti(), prima); // the first row rolled back too
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("ABBINAMENTO STAMPANTI")))
                << risposte.last().text.toStdString();
            continue;
        }
        EXPECT_TRUE(risposte.shown().empty());
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(ValoreAbbinamento(lette[i].codice, "PrtStampante"), "NUOVA") << i;
        EXPECT_EQ(ValoreAbbinamento(lette[2].codice, "PrtChiedi"), "S");
        EXPECT_EQ(ValoreAbbinamento(QStringLiteral("SPARITO"), "PrtStampante"), "<none>");
        EXPECT_EQ(RigheAbbinamenti().size(), prima.size());
    }
    risposte.onShow = nullptr;
    shared::ChiudiTabStampanti();
}

// A row paired to a description two queues share says so and names them; it, and a row paired to
// a printer gone, keep their pairing until the user chooses another printer.
TEST_F(StampantiTest, AGoneOrAmbiguousPairingIsShownAndKeptUntilChanged)
{
    stampanti.set({{"Stampante Ufficio", "uff1"}, {"Stampante Ufficio", "uff2"}, {"Laser Ufficio", "laser_ufficio"}});
    EseguiAbbPrt("UPDATE StampantiDogana SET PrtStampante = 'Stampante Ufficio' WHERE PrtCodice = 'BEXB'");
    EseguiAbbPrt("UPDATE StampantiDogana SET PrtStampante = 'GONEQ' WHERE PrtCodice IN ('BEXC', 'SGEN')");
    Mostra([&](printing::Stampanti& w) {
        const int bexb = Riga(w, "BOLLA DI ESPORTAZIONE - FOGLIO BASE");
        EXPECT_EQ(w.Combo1[bexb].Text(), "Stampante Ufficio (AMBIGUA: uff1, uff2)");
        // The closed box shows it whole, as its open list does.
        EXPECT_EQ(w.Combo1[bexb].Shown(), w.Combo1[bexb].Text());
        EXPECT_FALSE(w.Combo1[bexb].Cut());
        testsupport::screenshot(w.widget(), QStringLiteral("StampantiAmbigua"));
        w.Combo1[bexb].comboBox()->showPopup();
        QCoreApplication::processEvents();
        testsupport::screenshot(w.Combo1[bexb].comboBox()->view()->window(), QStringLiteral("StampantiAmbiguaElenco"));
        w.Combo1[bexb].comboBox()->hidePopup();
        const int bexc = Riga(w, "BOLLA DI ESPORTAZIONE - COMPLEMENTARI");
        EXPECT_EQ(w.Combo1[bexc].Text(), "GONEQ (NON INSTALLATA)");
        w.Combo1[bexc].setListIndex(2); // the user chooses the laser for the complementary sheets
        ft::click(w.cmds_SI);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(ValoreAbbinamento("BEXB", "PrtStampante"), "Stampante Ufficio");
    EXPECT_EQ(ValoreAbbinamento("BEXC", "PrtStampante"), "laser_ufficio");
    EXPECT_EQ(ValoreAbbinamento("SGEN", "PrtStampante"), "GONEQ");
}

// A queue without a driver chosen for a document printed on the printer (output W) receives the
// program's PDF as it is: the user is told when choosing it. A queue with a driver, or a document
// printed through the print file (output D), which a queue without a driver is for, says nothing.
TEST_F(StampantiTest, AQueueWithoutADriverChosenForThePrinterIsSaid)
{
    testsupport::ServerCups server;
    if (!server.ready())
        SARVEL_MANCA_PROGRAMMA(server.whyNot().toStdString());
    ASSERT_TRUE(server.addQueue("GREZZA", "Aghi"));
    ASSERT_TRUE(server.addDriverQueue("LJ", "Laser", "drv:///sample.drv/laserjet.ppd", "A4"));
    printer::setPrinterList(nullptr);
    Imposta("BEXBDW", "W");
    Imposta("BEXCDW", "D");
    Mostra([&](printing::Stampanti& w) {
        const int bexb = Riga(w, "BOLLA DI ESPORTAZIONE - FOGLIO BASE");
        const int bexc = Riga(w, "BOLLA DI ESPORTAZIONE - COMPLEMENTARI");
        const auto indice = [&w, bexb](const QString& voce) {
            for (int i = 0; i < w.Combo1[bexb].ListCount(); ++i)
                if (w.Combo1[bexb].List(i) == voce)
                    return i;
            ADD_FAILURE() << "no entry " << voce.toStdString();
            return 0;
        };
        EXPECT_TRUE(risposte.shown().empty()); // the lines as stored say nothing
        w.Combo1[bexb].setListIndex(indice("Laser (LJ)"));
        EXPECT_TRUE(risposte.shown().empty());
        w.Combo1[bexb].setListIndex(indice("Aghi (GREZZA)"));
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text,
                  "LA CODA Aghi (GREZZA) NON HA DRIVER: IN STAMPA RICEVE IL MODULO IN PDF, COSI' COM'E'.\nUNA "
                  "STAMPANTE CHE NON LEGGE IL PDF (COME LE STAMPANTI AD AGHI) NE STAMPA IL CONTENUTO COME TESTO: PER "
                  "QUESTA IL DOCUMENTO BEXB VA STAMPATO CON L'USCITA D (FILE DI STAMPA).");
        EXPECT_EQ(risposte.last().title, "ABBINAMENTO DELLE STAMPANTI");
        w.Combo1[bexc].setListIndex(indice("Laser (LJ)"));
        w.Combo1[bexc].setListIndex(indice("Aghi (GREZZA)"));
        EXPECT_EQ(risposte.shown().size(), 1u);
        ft::click(w.cmds_NO);
    });
    printer::setPrinterList(&stampanti);
}
