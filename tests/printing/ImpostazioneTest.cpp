// Printer set-up: output mode, pairing, printer models and their codes, page settings.
#include "Aiuto.h"

#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Tasti.h"
#include "shared/finestre/frmPRT.h"
#include "platform/forms/forms.h"
#include "shared/servizi/StatoStampa.h"

using namespace aiutostampa;
using namespace printing;

namespace {

QByteArray B(std::initializer_list<int> codici)
{
    QByteArray r;
    for (int c : codici)
        r.append(char(c));
    return r;
}

class Impostazione : public ConStampa {};

} // namespace

TEST(ConvertiSequenza, GroupsOfThreeDigits)
{
    struct Caso {
        const char* testo;
        std::optional<QByteArray> atteso;
    };
    const Caso casi[] = {
        {"027080018", B({0x1b, 0x50, 0x12})},
        {"027   064", B({0x1b})}, // three blanks end the list
        {"027064", B({0x1b, 0x40})},
        {"", QByteArray()},
        {"   027", QByteArray()},
        {"0271", B({0x1b, 1})}, // a short last group
        {"AB1", B({0})},        // not a number: code 0
        {"255", B({255})},
        {"256", std::nullopt}, // above 255: refused
        {"001002003004005006007008009010011012013", B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ConvertiSequenzaEsc(c.testo), c.atteso) << c.testo;
}

TEST_F(Impostazione, PrinterModelCodesOverTheDefaults)
{
    shared::stampa.NomeStampante = "stampante ad aghi";
    CaricaSequenzeEsc();
    EXPECT_EQ(stampanteInUso.ModelloStampante.trimmed(), "ESCP 24 AGHI");
    EXPECT_EQ(stampanteInUso.Sequenze, SequenzeStampante{}); // the demo model holds the same codes
    EXPECT_TRUE(risposte.shown().empty());

    // A model with a blank condensed code and a wrong group further on.
    shared::avvio.DbTabdog->execute(
        "UPDATE MODELLIESC SET EscReset = '027064013', EscComprS = '', EscComprN = '999' WHERE Modello = ?",
        {"ESCP 24 AGHI"});
    CaricaSequenzeEsc();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "ERRORE IN APERTURA TABELLA MODELLI STAMPANTI");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    EXPECT_EQ(stampanteInUso.Sequenze.EscReset, B({0x1b, 0x40, 0x0d}));
    EXPECT_EQ(stampanteInUso.Sequenze.EscComprS, QByteArray()); // a blank field: no code, not the default
    EXPECT_EQ(stampanteInUso.Sequenze.EscComprN, SequenzeStampante{}.EscComprN); // the failing one keeps it

    // A printer without a model: every default again.
    shared::stampa.NomeStampante = "Laser Ufficio";
    CaricaSequenzeEsc();
    EXPECT_EQ(stampanteInUso.Sequenze, SequenzeStampante{});
}

TEST_F(Impostazione, OutputModeAndSystemSettings)
{
    struct Caso {
        const char* dw;
        const char* uscita;
    };
    const Caso casi[] = {{"D", "D"}, {"P", "P"}, {"W", "W"}, {"d", "W"}, {"", "W"}, {"X", "W"}};
    lavoro.ModoStampa = "V";
    for (const Caso& c : casi) {
        Imposta("BEXBDW", c.dw);
        ImpostaStampante(lavoro, DocBollaBase);
        EXPECT_EQ(motore.ModoUscita, c.uscita) << c.dw;
    }
    const std::pair<const char*, const char*> sistemi[] = {{"wnt", "WNT"}, {"", "W95"}, {"W95", "W95"}};
    for (const auto& [valore, atteso] : sistemi) {
        shared::ScriviIni(shared::avvio.PercorsoIni, "BASE", "SISTEMA", valore);
        LeggiSistemaOperativo(lavoro);
        EXPECT_EQ(motore.ModoUscita, atteso) << valore;
    }
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Impostazione, PageSettingsOfThePrintFile)
{
    Abbina("BEXB", "STAMPANTE AD AGHI", "N", "Roman 10cpi", "S");
    Imposta("BEXBDW", "D");
    struct Caso {
        const char* rig;
        const char* cpi;
        int righe;
        int passo;
        QByteArray iniziale;
    };
    const Caso casi[] = {
        {"", "", 72, 10, B({0x1b, 0x40, 0x1b, 0x50, 0x12, 0x1b, 0x78, 1})},
        {"66", "12", 66, 12, B({0x1b, 0x40, 0x1b, 0x4d, 0x12, 0x1b, 0x78, 1})},
        {"0", "11", 72, 11, B({0x1b, 0x40, 0x1b, 0x78, 1})}, // no pitch code for 11
        {"ABC", "17", 72, 17, B({0x1b, 0x40, 0x1b, 0x50, 0x0f, 0x1b, 0x78, 1})},
    };
    for (const Caso& c : casi) {
        Imposta("RIMDFRig", c.rig);
        Imposta("RIMDFCpi", c.cpi);
        lavoro.ModoStampa = "S";
        ImpostaStampante(lavoro, DocBollaBase);
        ASSERT_EQ(lavoro.ModoStampa, "S");
        ImpostaPagina(lavoro, DocPagina, 6);
        EXPECT_EQ(motore.RighePagina, c.righe) << c.rig;
        EXPECT_EQ(motore.CaratteriPollice, c.passo) << c.cpi;
        EXPECT_EQ(motore.SequenzaIniziale, c.iniziale) << c.cpi;
    }
    EXPECT_FALSE(motore.Stampante); // a print file needs no printer page

    // View and send modes: only the rows per page.
    lavoro.ModoStampa = "V";
    Imposta("RIMDFRig", "60");
    motore.RigaCorrente = 9;
    ImpostaPagina(lavoro, DocPagina, 6);
    EXPECT_EQ(motore.RighePagina, 60);
    EXPECT_EQ(motore.RigaCorrente, 0);
    EXPECT_TRUE(motore.SequenzaIniziale.isEmpty());
}

TEST_F(Impostazione, PrinterPageAndFontAtAPitchWithoutCode)
{
    printer::RecordingPrinter registro;
    Abbina("BEXB", "STAMPANTE AD AGHI", "N", "Roman 10cpi", "S");
    Imposta("RIMDFCpi", "11");
    Imposta("RIMDFOV", "O");
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    ImpostaPagina(lavoro, DocPagina, 6);
    ASSERT_EQ(lavoro.ModoStampa, "S");
    EXPECT_EQ(motore.AltezzaRiga, 240);
    ASSERT_EQ(registro.count(), 1);
    const auto& doc = registro.document(0);
    EXPECT_EQ(doc.destination, "aghi");
    const auto& inizio = doc.calls.front();
    ASSERT_EQ(inizio.kind, printer::CallKind::Begin);
    EXPECT_EQ(inizio.setup.widthTwips, 19200);
    EXPECT_EQ(inizio.setup.heightTwips, 72 * 240);
    EXPECT_TRUE(inizio.setup.landscape);
    const printer::Font& f = motore.Stampante->font();
    EXPECT_EQ(f.name, "Roman 11cpi");
    EXPECT_EQ(f.family, "Courier New");
    EXPECT_DOUBLE_EQ(f.pointSize, 10.9);
    EXPECT_TRUE(f.bold);

    // A refused printer: nothing is printed, and the reason is kept for the sheet's message.
    registro.refuse("aghi");
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    ImpostaPagina(lavoro, DocPagina, 6);
    EXPECT_EQ(lavoro.ModoStampa, " ");
    EXPECT_FALSE(motore.ErroreImpostazione.isEmpty());
}

TEST_F(Impostazione, NoPrinterInstalled)
{
    printer::FixedPrinters nessuna({});
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    EXPECT_EQ(lavoro.ModoStampa, " ");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "NESSUNA STAMPANTE CONFIGURATA");
    EXPECT_EQ(risposte.last().title, "STAMPA");
    EXPECT_EQ(risposte.last().buttons, forms::vbExclamation);
}

TEST_F(Impostazione, DocumentWithoutPairingTakesTheGenericOne)
{
    TogliAbbinamento("BEXB");
    Abbina("SGEN", "STAMPANTE AD AGHI", "N", "Draft 12cpi", "N");
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    EXPECT_EQ(lavoro.ModoStampa, "S");
    EXPECT_EQ(shared::stampa.NomeStampante, "STAMPANTE AD AGHI");
    EXPECT_EQ(printer::currentPrinter().port, "aghi");
    EXPECT_EQ(stampanteInUso.FontStampante, "Draft 12cpi");
    EXPECT_EQ(motore.QualitaStampa, "N");
    EXPECT_EQ(shared::tastiera.TitoloFinestra, "STAMPANTE PER BEXB");
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Impostazione, AskingForThePrinterOpensTheChooser)
{
    Abbina("BEXB", "STAMPANTE AD AGHI", "S");
    int aperture = 0;
    {
        forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [&](shared::frmPRT& f) {
            ++aperture;
            forms::test::click(f.Command1[1]); // ANNULLA
        });
        lavoro.ModoStampa = "S";
        ImpostaStampante(lavoro, DocBollaBase);
    }
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(lavoro.ModoStampa, " "); // cancelled: nothing is printed

    // A pairing without a printer asks too; the choice goes on printing.
    Abbina("BEXB", "");
    forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [&](shared::frmPRT& f) {
        ++aperture;
        forms::test::click(f.Option1[0]);
        forms::test::click(f.Command1[0]);
    });
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    EXPECT_EQ(aperture, 2);
    EXPECT_EQ(lavoro.ModoStampa, "S");
    EXPECT_EQ(shared::stampa.NomeStampante, "aghi"); // the queue; its model listed by description
    EXPECT_EQ(stampanteInUso.ModelloStampante.trimmed(), "ESCP 24 AGHI");
}

// The paired printer is gone: the user learns where the print would go and chooses, or stops;
// the print never goes to another printer without a word.
TEST_F(Impostazione, APairedPrinterGoneIsSaidAndTheUserChoosesOrStops)
{
    Abbina("BEXB", "coda_cancellata");
    int aperture = 0;
    forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [&](shared::frmPRT& f) {
        ++aperture;
        EXPECT_TRUE(f.Option1[1].Value()); // the printer it would go to, preselected
        forms::test::click(f.Option1[0]);
        forms::test::click(f.Command1[0]);
    });
    struct Caso {
        int risposta;
        const char* modo;
        int aperture;
        const char* corrente;
    };
    for (const Caso& c : {Caso{forms::vbCancel, " ", 0, "laser_ufficio"}, Caso{forms::vbOK, "S", 1, "aghi"}}) {
        SCOPED_TRACE(c.risposta);
        risposte.clear();
        risposte.push(c.risposta);
        aperture = 0;
        printer::forgetCurrentPrinter();
        lavoro.ModoStampa = "S";
        ImpostaStampante(lavoro, DocBollaBase);
        EXPECT_EQ(lavoro.ModoStampa, c.modo);
        EXPECT_EQ(aperture, c.aperture);
        EXPECT_EQ(printer::currentPrinter().port, c.corrente);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "LA STAMPANTE coda_cancellata ABBINATA A BEXB NON E' INSTALLATA.\n"
                                        "LA STAMPA ANDREBBE SU Laser Ufficio (laser_ufficio).\n"
                                        "SCEGLIERE LA STAMPANTE?");
        EXPECT_EQ(risposte.last().buttons, forms::vbOKCancel + forms::vbExclamation);
    }
}

// The paired printer gone, and the current printer with it (made current by an earlier print on
// that pairing): no printer is named as where the print would go, and none is preselected.
TEST_F(Impostazione, APairedPrinterGoneWithTheCurrentOneNamesNoPlaceToGo)
{
    Abbina("BEXB", "aghi");
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    ASSERT_EQ(printer::currentPrinter().port, "aghi");
    stampanti.set({{"Laser Ufficio", "laser_ufficio"}});
    int aperture = 0;
    forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [&](shared::frmPRT& f) {
        ++aperture;
        EXPECT_FALSE(f.Option1[0].Value());
        forms::test::click(f.Option1[0]);
        forms::test::click(f.Command1[0]);
    });
    risposte.clear();
    risposte.push(forms::vbOK);
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "LA STAMPANTE aghi ABBINATA A BEXB NON E' INSTALLATA.\nSCEGLIERE LA STAMPANTE?");
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(lavoro.ModoStampa, "S");
    EXPECT_EQ(printer::currentPrinter().port, "laser_ufficio");
}

// A print server that does not answer lists no printer: the Part's text, and why.
TEST_F(Impostazione, NoPrintServerIsSaidWithNoPrinter)
{
    struct SenzaServer : printer::PrinterList {
        std::vector<printer::Printer> installed() const override { return {}; }
        QString defaultName() const override { return QString(); }
        QString serverProblem() const override { return QStringLiteral("il server di stampa localhost non risponde"); }
    } senza;
    printer::PrinterList* prima = printer::setPrinterList(&senza);
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    printer::setPrinterList(prima);
    EXPECT_EQ(lavoro.ModoStampa, " ");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "NESSUNA STAMPANTE CONFIGURATA\n(il server di stampa localhost non risponde)");
}

// A pairing that cannot be read is the table's message, never the default printer, font or
// quality: nothing is printed, no printer is asked for, on paper and as a PDF.
TEST_F(Impostazione, APairingThatCannotBeReadIsAMessageAndNothingIsPrinted)
{
    Abbina("BEXB", "STAMPANTE AD AGHI", "N", "Draft 12cpi", "N");
    {
        auto db = dao::defaultWorkspace().openDatabase(shared::avvio.CartellaAbbPrt + QStringLiteral("AbbPrtEX.mdb"));
        db->execute(QStringLiteral("ALTER TABLE StampantiDogana RENAME COLUMN PrtChiedi TO PrtChiedi_Da_Parte"));
        db->execute(QStringLiteral("ALTER TABLE StampantiDogana RENAME COLUMN PrtFontName TO PrtFont_Da_Parte"));
    }
    for (const char* uscita : {"W", "P"}) {
        SCOPED_TRACE(uscita);
        Imposta("BEXBDW", uscita);
        risposte.clear();
        stampanteInUso.FontStampante = "Roman 10cpi";
        int aperture = 0;
        forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [&](shared::frmPRT& f) {
            ++aperture;
            forms::test::click(f.Command1[0]);
        });
        lavoro.ModoStampa = "S";
        ImpostaStampante(lavoro, DocBollaBase);
        EXPECT_EQ(lavoro.ModoStampa, " ");
        EXPECT_EQ(aperture, 0);
        EXPECT_EQ(stampanteInUso.FontStampante, "Roman 10cpi");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA ABBINAMENTI STAMPANTI");
        EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
    }
}

// The sheets of one print read their pairings from the file opened once (letting it go makes
// the data layer prepare every statement anew); a set-up alone closes it as before.
TEST_F(Impostazione, ThePrintHoldsThePairingTableFromSheetToSheet)
{
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Abbina("BEXC", "STAMPANTE AD AGHI", "N", "Draft 12cpi");
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);

    {
        const TieniAbbinamenti abbinamenti(lavoro);
        ImpostaStampante(lavoro, DocBollaBase);
        ASSERT_TRUE(shared::tabelleComuni.TabStampantiAperta);
        const dao::Database* file = shared::tabelleComuni.DbAbbPrt.get();
        EXPECT_EQ(stampanteInUso.FontStampante, "Roman 10cpi");
        lavoro.ModoStampa = "S";
        ImpostaStampante(lavoro, DocComplementari);
        EXPECT_EQ(lavoro.ModoStampa, "S");
        EXPECT_EQ(shared::tabelleComuni.DbAbbPrt.get(), file);
        EXPECT_EQ(stampanteInUso.FontStampante, "Draft 12cpi");
    }
    EXPECT_FALSE(shared::tabelleComuni.TabStampantiAperta);
    EXPECT_FALSE(lavoro.AbbinamentiTenuti);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Impostazione, ViewAndSendModesTouchNoPrinter)
{
    printer::RecordingPrinter registro;
    Abbina("BEXB", "STAMPANTE AD AGHI", "S");
    Imposta("BEXB-X", "5");
    for (const char* modo : {"V", "I"}) {
        lavoro.ModoStampa = modo;
        ImpostaStampante(lavoro, DocBollaBase);
        ImpostaPagina(lavoro, DocPagina, 6);
        EXPECT_EQ(lavoro.ModoStampa, modo);
        EXPECT_EQ(printer::currentPrinter().name, "Laser Ufficio");
        EXPECT_EQ(ScostamentoColonne(lavoro, DocBollaBase), 0);
    }
    EXPECT_EQ(registro.count(), 0);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Impostazione, ColumnOffsetAndStartRow)
{
    lavoro.ModoStampa = "S";
    const std::pair<const char*, int> colonne[] = {{"5", 5}, {"", 0}, {"300", 0}, {"-2", 0}, {"X", 0}, {"255", 255}};
    for (const auto& [valore, atteso] : colonne) {
        Imposta("BEXB-X", valore);
        EXPECT_EQ(ScostamentoColonne(lavoro, DocBollaBase), atteso) << valore;
    }
    motore.ModoUscita = "W";
    const std::pair<const char*, double> righe[] = {{"3", 2}, {"", -1}, {"2,5", 1.5}, {"2.5", 1.5}, {"-1", -1}};
    for (const auto& [valore, atteso] : righe) {
        Imposta("BEXB-Y", valore);
        RigaIniziale(lavoro, DocBollaBase);
        EXPECT_DOUBLE_EQ(motore.RigaCorrente, atteso) << valore;
    }
}

TEST_F(Impostazione, ThePrinterInUseOutlivesThePrint)
{
    // A print on the dot-matrix printer loads its pairing's font and its model's codes.
    shared::avvio.DbTabdog->execute(
        "UPDATE MODELLIESC SET EscComprS = '027015', EscComprN = '027018' WHERE Modello = ?", {"ESCP 24 AGHI"});
    Abbina("BEXB", "STAMPANTE AD AGHI", "N", "Draft 12cpi");
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    ASSERT_EQ(lavoro.ModoStampa, "S");

    // The next print, a job of its own, makes a send file: its condensed runs take those codes.
    LavoroStampa invio{aperto};
    invio.ModoStampa = "I";
    ImpostaStampante(invio, DocBollaBase);
    ImpostaPagina(invio, DocPagina, 6);
    printing::ApriFileStampa(invio, QStringLiteral("EXB"));
    StampaRigaFile(invio, "A~B~");
    ChiudiPagina(invio, 1);
    QFile file(invio.FileStampa);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray condensato = QByteArrayLiteral("A\x1b\x0f") + "B\x1b\x12\r\n";
    EXPECT_EQ(file.readLine(), condensato);
    EXPECT_TRUE(lavoro.FileCreati.isEmpty()); // the send file is the other print's
    EXPECT_EQ(invio.FileCreati, QStringList{invio.FileStampa});

    // A third print on a pairing without a printer asks for one and draws in the last font.
    Abbina("BEXB", "");
    forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [](shared::frmPRT& f) {
        forms::test::click(f.Option1[1]);
        forms::test::click(f.Command1[0]);
    });
    printer::RecordingPrinter registro;
    LavoroStampa carta{aperto};
    carta.ModoStampa = "S";
    ImpostaStampante(carta, DocBollaBase);
    ImpostaPagina(carta, DocPagina, 6);
    ASSERT_EQ(carta.ModoStampa, "S");
    ASSERT_TRUE(carta.motore.Stampante);
    EXPECT_EQ(carta.motore.Stampante->font().name, "Draft 10cpi");
    EXPECT_EQ(stampanteInUso.Sequenze, SequenzeStampante{}); // the office laser has no model
    EXPECT_FALSE(motore.Stampante);                          // the first print's engine is its own
}

// A pairing that asks for the printer anyway: the paired printer gone is said before the chooser,
// which then marks nothing, and CONFERMA confirms only a printer the user marks.
TEST_F(Impostazione, APairedPrinterGoneIsSaidAlsoWhenThePrinterIsAskedFor)
{
    Abbina("BEXB", "coda_cancellata", "S");
    int aperture = 0;
    int rifiuti = 0;
    forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT", [&](shared::frmPRT& f) {
        ++aperture;
        for (int i = 0; i < f.Option1.Count(); ++i)
            EXPECT_FALSE(f.Option1[i].Value()) << i;
        forms::test::click(f.Command1[0]); // nothing marked: the chooser says so and stays
        EXPECT_TRUE(f.Loaded());
        rifiuti = int(risposte.shown().size());
        forms::test::click(f.Option1[1]);
        forms::test::click(f.Command1[0]);
    });
    lavoro.ModoStampa = "S";
    ImpostaStampante(lavoro, DocBollaBase);
    EXPECT_EQ(aperture, 1);
    ASSERT_EQ(rifiuti, 2);
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.shown()[0].text, "LA STAMPANTE coda_cancellata ABBINATA A BEXB NON E' INSTALLATA.\n"
                                        "SCEGLIERE LA STAMPANTE.");
    EXPECT_EQ(risposte.shown()[1].text, "NESSUNA STAMPANTE SCELTA: SCEGLIERNE UNA DALL'ELENCO");
    EXPECT_EQ(lavoro.ModoStampa, "S");
    EXPECT_EQ(printer::currentPrinter().port, "laser_ufficio"); // the one the user marked
}

// A pairing stored by a description two queues share names neither: it is said to be ambiguous,
// with the queues, whether the printer is asked for or not.
TEST_F(Impostazione, APairingByADescriptionTwoQueuesShareIsSaidAmbiguous)
{
    stampanti.set({{"Stampante Ufficio", "uff1"}, {"Stampante Ufficio", "uff2"}, {"Laser Ufficio", "laser_ufficio"}});
    forms::test::ModalWindow<shared::frmPRT> chooser("frmPRT",
                                                     [&](shared::frmPRT& f) { forms::test::click(f.Command1[1]); });
    struct Caso {
        const char* chiedi;
        const char* seguito;
    };
    for (const Caso& c : {Caso{"N", "\nLA STAMPA ANDREBBE SU Laser Ufficio (laser_ufficio).\nSCEGLIERE LA STAMPANTE?"},
                          Caso{"S", "\nSCEGLIERE LA STAMPANTE."}}) {
        SCOPED_TRACE(c.chiedi);
        Abbina("BEXB", "Stampante Ufficio", c.chiedi);
        risposte.clear();
        printer::forgetCurrentPrinter();
        lavoro.ModoStampa = "S";
        ImpostaStampante(lavoro, DocBollaBase);
        ASSERT_FALSE(risposte.shown().empty());
        EXPECT_EQ(risposte.shown().front().text,
                  QString("LA STAMPANTE Stampante Ufficio ABBINATA A BEXB E' AMBIGUA: E' LA DESCRIZIONE DI PIU' CODE "
                          "(uff1, uff2).") +
                      c.seguito);
    }
}
