// The document viewer: the "~" copy and the condensed stretches, the caption and the zoom, the
// unlocking and the save question, the print of the text or the selection, the font of the whole
// text, the save as rich text and the deletion that never touches a saved file.
#include "Aiuto.h"

#include "model/Dichiarante.h"
#include "platform/forms/forms.h"
#include "platform/forms/rtf.h"
#include "printing/VediDoc.h"
#include "platform/os/newfile.h"
#include "support/disco.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QWidget>

#include <cerrno>

using namespace printing;
namespace ft = forms::test;

namespace {

QByteArray LeggiFileVisto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ScriviFileVisto(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

class VediDocTest : public aiutostampa::ConStampa {
protected:
    void SetUp() override
    {
        ConStampa::SetUp();
        lavoro.ModoStampa = QStringLiteral("V");
        lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("EXB1234000056");
    }

    // The viewer on `contenuto` as the print file, driven by `azioni`.
    void Mostra(const QByteArray& contenuto, const std::function<void(printing::VediDoc&)>& azioni)
    {
        ScriviFileVisto(lavoro.FileStampa, contenuto);
        lavoro.FileScritti[lavoro.FileStampa] = os::fileIdentity(lavoro.FileStampa); // as the print wrote it
        ft::ModalWindow<printing::VediDoc> driver("VediDoc", [&](printing::VediDoc& w) {
            forms::DoEvents();
            azioni(w);
            forms::DoEvents();
        });
        VisualizzaDocumento(lavoro);
        EXPECT_EQ(driver.runs(), 1);
    }

    // The size of `lunghezza` characters from `inizio` (null when mixed).
    static QVariant Dimensione(printing::VediDoc& w, int inizio, int lunghezza)
    {
        w.RichTextBox1.setSelStart(inizio);
        w.RichTextBox1.setSelLength(lunghezza);
        const QVariant v = w.RichTextBox1.SelFontSize();
        w.RichTextBox1.setSelStart(0);
        return v;
    }

    QString Titolo(const QString& zoom) const
    {
        return QStringLiteral("VISUALIZZAZIONE BOLLA DOGANALE       ") + lavoro.FileStampa +
               QStringLiteral("      ZOOM= ") + zoom + QStringLiteral("%");
    }
};

} // namespace

TEST(CopiaSenzaSegni, MarksBecomePositionsOfTheCopy)
{
    testsupport::TempDir dir;
    struct Caso {
        QByteArray file;
        QByteArray copia;
        std::vector<qint64> posizioni;
    };
    const std::vector<Caso> casi{
        {"AB~CD~E\r\n", "ABCDE\r\n", {3, 5}},
        {"A~BC", "ABC", {2}},                             // unpaired, no line end at the end
        {"~A~\r\nB~C~\r\n", "A\r\nBC\r\n", {1, 2, 5, 6}}, // a line end counts two
        {"\xc8~\x80~\r\n", "\xc8\x80\r\n", {2, 3}},       // bytes above 127 kept as they are
        {"", "", {}},
    };
    for (const Caso& c : casi) {
        const QString file = dir.file(QStringLiteral("EXB1"));
        ScriviFileVisto(file, c.file);
        std::vector<qint64> posizioni{99};
        ASSERT_TRUE(CopiaSenzaSegni(file, posizioni));
        EXPECT_EQ(LeggiFileVisto(file + QLatin1Char('~')), c.copia) << c.file.constData();
        EXPECT_EQ(posizioni, c.posizioni) << c.file.constData();
        QFile::remove(file + QLatin1Char('~'));
    }
    std::vector<qint64> posizioni;
    EXPECT_FALSE(CopiaSenzaSegni(dir.file(QStringLiteral("manca")), posizioni));
}

// A file or a link at the "~" name (an editor's backup, a link to a file outside the folder): the
// copy takes the first free name beside it, and what stood there stays as it was.
TEST(CopiaSenzaSegni, WhatStandsAtTheCopysNameStays)
{
    testsupport::TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("documenti")));
    const QString fuori = dir.file(QStringLiteral("dogana.mdb"));
    ScriviFileVisto(fuori, "SQLite format 3");
    const QString file = dir.file(QStringLiteral("documenti/EXB00010"));
    ScriviFileVisto(file, "AB~CD~E\r\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("../dogana.mdb"), file + QLatin1Char('~')));
    ScriviFileVisto(file + QStringLiteral("_1~"), "COPIA DELL'EDITOR");
    std::vector<qint64> posizioni;
    os::NewFile copia;
    ASSERT_TRUE(CopiaSenzaSegni(file, posizioni, nullptr, &copia));
    EXPECT_EQ(copia.path(), file + QStringLiteral("_2~"));
    EXPECT_EQ(LeggiFileVisto(copia.path()), "ABCDE\r\n");
    EXPECT_EQ(LeggiFileVisto(fuori), "SQLite format 3");
    EXPECT_TRUE(QFileInfo(file + QLatin1Char('~')).isSymLink());
    EXPECT_EQ(LeggiFileVisto(file + QStringLiteral("_1~")), "COPIA DELL'EDITOR");
    // Removed, it removes only itself; a file put under its name since stays.
    EXPECT_TRUE(copia.removeNamed());
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("_2~")));
    EXPECT_EQ(QDir(dir.file(QStringLiteral("documenti"))).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"EXB00010", "EXB00010_1~", "EXB00010~"}));
}

// The user's own "~" file beside the print (an editor's backup): viewing and leaving keep it as it
// was, also when the viewer's copy cannot be written; the print file and the copy go.
TEST_F(VediDocTest, TheUsersTildeFileOutlivesTheViewer)
{
    const QString delUtente = lavoro.FileStampa + QLatin1Char('~');
    for (const bool pieno : {false, true}) {
        SCOPED_TRACE(pieno ? "the copy cannot be written" : "the copy written");
        ScriviFileVisto(delUtente, "BACKUP DELL'UTENTE");
        if (pieno)
            os::failStepForTests(os::OutputStep::Sync, ENOSPC);
        Mostra("AB~CD~E\r\n", [&](printing::VediDoc& w) {
            EXPECT_EQ(w.RichTextBox1.Text(), QStringLiteral("ABCDE\r\n"));
            w.Mv_end.trigger();
        });
        os::failStepForTests(os::OutputStep::Sync, 0);
        EXPECT_EQ(LeggiFileVisto(delUtente), "BACKUP DELL'UTENTE");
        EXPECT_EQ(QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(delUtente).fileName()});
    }
}

TEST_F(VediDocTest, LoadShowsTheTextWithCondensedStretchesAndDeletesBothFiles)
{
    Mostra("AB~CD~E\r\n", [&](printing::VediDoc& w) {
        EXPECT_EQ(w.RichTextBox1.Text(), QStringLiteral("ABCDE\r\n"));
        EXPECT_EQ(w.PosizioniCompressi(), (std::vector<qint64>{3, 5}));
        EXPECT_EQ(Dimensione(w, 2, 2).toDouble(), 7.5);
        EXPECT_EQ(Dimensione(w, 0, 2).toDouble(), 10.5);
        EXPECT_EQ(Dimensione(w, 4, 1).toDouble(), 10.5);
        EXPECT_EQ(w.RichTextBox1.BaseFontName(), "Courier New");
        EXPECT_TRUE(w.RichTextBox1.Locked());
        EXPECT_EQ(w.RichTextBox1.SelStart(), 0);
        EXPECT_EQ(w.RichTextBox1.RightMargin(), 20000);
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("50")));
        EXPECT_FALSE(QFileInfo::exists(lavoro.FileStampa));
        EXPECT_FALSE(QFileInfo::exists(lavoro.FileStampa + QLatin1Char('~')));
        // The window: sizable, no minimise button, dark grey, placed from the screen's width.
        EXPECT_EQ(w.BorderStyle(), forms::vbSizable);
        EXPECT_FALSE(w.widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_EQ(w.BackColor(), forms::RGB(64, 64, 64));
        // As wide as the form, as high as the screen, at the right edge (the kit keeps a window
        // wholly on the screen: the 205 twips that would stick out move it left).
        EXPECT_NEAR(w.Width(), 11200, 15);
        EXPECT_NEAR(w.Height(), forms::Screen::Height(), 15);
        EXPECT_NEAR(w.Left() + w.Width(), forms::Screen::Width(), 15);
        // The menu bar in its order.
        QStringList comandi;
        for (forms::Menu* m : {&w.Mv_end, &w.Mv_save, &w.Mv_prt, &w.Mv_piu, &w.Mv_men, &w.Mv_mod, &w.Mv_font})
            comandi << m->Caption();
        EXPECT_EQ(comandi, (QStringList{"&Uscita", "&Salva con nome", "stam&Pa", "&+ Caratteri grandi",
                                        "&- Caratteri piccoli", "&Modifica", "&Font"}));
        EXPECT_FALSE(w.Mv_font.Enabled());
        ft::closeByUser(w);
    });
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(VediDocTest, AnUnpairedLastMarkReducesNothingAfterIt)
{
    Mostra("A~B~C~DEF\r\n", [&](printing::VediDoc& w) {
        EXPECT_EQ(w.RichTextBox1.Text(), QStringLiteral("ABCDEF\r\n"));
        EXPECT_EQ(Dimensione(w, 1, 1).toDouble(), 7.5);
        EXPECT_EQ(Dimensione(w, 2, 4).toDouble(), 10.5);
        ft::closeByUser(w);
    });
}

TEST_F(VediDocTest, MoreThanThirtyStretchesAreAllReduced)
{
    QByteArray riga;
    for (int i = 0; i < 35; ++i)
        riga += "a~b~";
    Mostra(riga + "\r\n", [&](printing::VediDoc& w) {
        EXPECT_EQ(w.PosizioniCompressi().size(), 70u);
        EXPECT_EQ(Dimensione(w, 69, 1).toDouble(), 7.5); // the 35th "b"
        EXPECT_EQ(Dimensione(w, 68, 1).toDouble(), 10.5);
        ft::closeByUser(w);
    });
}

TEST_F(VediDocTest, AFileNotOfAPrintIsLoadedAsItIsAndAMissingOneLeavesTheBoxEmpty)
{
    lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("nota.txt");
    Mostra("A~B\r\n", [&](printing::VediDoc& w) {
        EXPECT_EQ(w.RichTextBox1.Text(), QStringLiteral("A~B\r\n"));
        ft::closeByUser(w);
    });
    lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("EXB0000000000");
    ft::ModalWindow<printing::VediDoc> driver("VediDoc", [&](printing::VediDoc& w) {
        EXPECT_EQ(w.RichTextBox1.Text(), QString());
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("50")));
        ft::closeByUser(w);
    });
    // The missing print file has no copy to load: no file of no name is opened in its place.
    static QStringList avvisi;
    avvisi.clear();
    const QtMessageHandler prima =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& testo) { avvisi << testo; });
    VisualizzaDocumento(lavoro);
    qInstallMessageHandler(prima);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_FALSE(avvisi.join('\n').contains(QStringLiteral("No file name"))) << avvisi.join('\n').toStdString();
}

TEST_F(VediDocTest, ZoomStepsLandExactlyOnTheLimits)
{
    Mostra("AB\r\n", [&](printing::VediDoc& w) {
        w.Mv_piu.trigger();
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("75")));
        w.Mv_piu.trigger();
        EXPECT_EQ(w.RichTextBox1.BaseFontSize(), 12);
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("100")));
        w.Mv_piu.trigger();
        EXPECT_EQ(w.DimensioneCarattere(), 120000);
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("100")));
        for (int i = 0; i < 8; ++i)
            w.Mv_men.trigger();
        EXPECT_EQ(w.RichTextBox1.BaseFontSize(), 6);
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("-100")));
        w.Mv_men.trigger();
        EXPECT_EQ(w.DimensioneCarattere(), 60000);
        ft::closeByUser(w);
    });
}

TEST_F(VediDocTest, UnlockedTheExitAsksAndNoClosesWithoutWriting)
{
    const QString segno = QStringLiteral("       (Modificato)");
    Mostra("AB\r\n", [&](printing::VediDoc& w) {
        w.Mv_mod.trigger();
        EXPECT_EQ(w.Mv_mod.Caption(), "&Blocca");
        EXPECT_TRUE(w.Mv_font.Enabled());
        EXPECT_FALSE(w.RichTextBox1.Locked());
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("50")) + segno);
        w.Mv_mod.trigger(); // locked again: the mark stays
        EXPECT_EQ(w.Mv_mod.Caption(), "&Modifica");
        EXPECT_FALSE(w.Mv_font.Enabled());
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("50")) + segno);
        risposte.push(forms::vbNo);
        w.Mv_end.trigger();
        EXPECT_FALSE(w.Loaded());
    });
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "FILE MODIFICATO: VUOI SALVARLO?");
    EXPECT_EQ(risposte.last().title, "FILE MODIFICATO");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion);
    EXPECT_TRUE(QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files).isEmpty());
}

TEST_F(VediDocTest, YesOpensTheSaveDialogWhoseCancelKeepsTheWindow)
{
    std::vector<forms::FileDialogRequest> richieste;
    ft::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest& r) {
        richieste.push_back(r);
        return QString();
    });
    Mostra("AB\r\n", [&](printing::VediDoc& w) {
        w.Mv_mod.trigger();
        risposte.push(forms::vbYes);
        w.Mv_end.trigger();
        EXPECT_TRUE(w.Loaded());
        EXPECT_TRUE(w.Visible());
        ft::closeByUser(w); // the close box: no question
    });
    EXPECT_EQ(risposte.shown().size(), 1u);
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].kind, forms::FileDialogKind::Save);
    EXPECT_EQ(richieste[0].title, "GESTIONE DOCUMENTI DOGANALI");
    EXPECT_EQ(richieste[0].initialDir, aperto.modello.CartellaDocumenti);
    EXPECT_EQ(richieste[0].initialDir + richieste[0].fileName, lavoro.FileStampa);
}

TEST_F(VediDocTest, F2PressesTheExit)
{
    Mostra("AB\r\n", [&](printing::VediDoc& w) {
        w.RichTextBox1.SetFocus();
        ft::pressKey(forms::vbKeyF2);
        forms::DoEvents();
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(VediDocTest, PrintSendsTheSelectionOrTheWholeTextToTheCurrentPrinter)
{
    printer::RecordingPrinter carta;
    std::vector<forms::PrintDialogRequest> richieste;
    bool annulla = false;
    ft::ScriptedDialogs dialoghi({}, {}, {}, [&](const forms::PrintDialogRequest& r) {
        richieste.push_back(r);
        return annulla ? std::nullopt : std::optional<forms::PrintChoice>(forms::PrintChoice{r.selectionChosen});
    });
    Mostra("  AB~CD~E\r\nFG\r\n", [&](printing::VediDoc& w) {
        w.RichTextBox1.setSelStart(4);
        w.RichTextBox1.setSelLength(2);
        w.Mv_prt.trigger();
        w.RichTextBox1.setSelStart(0);
        w.Mv_prt.trigger();
        annulla = true;
        w.Mv_prt.trigger();
        ft::closeByUser(w);
    });
    ASSERT_EQ(richieste.size(), 3u);
    EXPECT_TRUE(richieste[0].selectionAllowed && richieste[0].selectionChosen);
    EXPECT_FALSE(richieste[1].selectionAllowed);
    ASSERT_EQ(carta.count(), 2); // the cancelled dialog printed nothing
    EXPECT_EQ(carta.document(0).destination, "laser_ufficio");
    const auto selezione = carta.document(0).texts();
    ASSERT_EQ(selezione.size(), 1u);
    EXPECT_EQ(selezione[0].text, "CD");
    EXPECT_EQ(selezione[0].x, 0);
    EXPECT_EQ(selezione[0].y, 240);
    EXPECT_TRUE(carta.document(0).ended);
    const auto tutto = carta.document(1).texts();
    ASSERT_EQ(tutto.size(), 2u);
    EXPECT_EQ(tutto[0].text, "  ABCDE");
    EXPECT_EQ(tutto[1].text, "FG");
    EXPECT_EQ(tutto[1].y, 480);
    EXPECT_EQ(lavoro.ModoStampa, "S");
}

// The viewer prints plain rows from the corner of the printable area, without a sheet's offsets:
// the base sheet's start row and column (beyond the paper) neither move nor stop its print.
TEST_F(VediDocTest, APrintIsPlacedAndCheckedWithoutTheSheetsOffsets)
{
    Imposta(QStringLiteral("BEXB-Y"), QStringLiteral("100"));
    Imposta(QStringLiteral("BEXB-X"), QStringLiteral("5"));
    motore.DocumentoFoglio = printing::DocBollaBase; // as the base sheet's print left it
    printer::RecordingPrinter carta;
    ft::ScriptedDialogs dialoghi({}, {}, {}, [](const forms::PrintDialogRequest&) {
        return std::optional<forms::PrintChoice>(forms::PrintChoice{});
    });
    Mostra("AB\r\n", [&](printing::VediDoc& w) {
        w.Mv_prt.trigger();
        ft::closeByUser(w);
    });
    EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
    ASSERT_EQ(carta.count(), 1);
    const auto righe = carta.document(0).texts();
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0].x, 0);
    EXPECT_EQ(righe[0].y, 240);
    EXPECT_TRUE(carta.document(0).ended);
}

TEST_F(VediDocTest, APrintLongerThanAPageGoesOnANewPage)
{
    Imposta(QStringLiteral("RIMDFRig"), QStringLiteral("3"));
    printer::RecordingPrinter carta;
    ft::ScriptedDialogs dialoghi({}, {}, {}, [](const forms::PrintDialogRequest&) {
        return std::optional<forms::PrintChoice>(forms::PrintChoice{});
    });
    Mostra("1\r\n2\r\n3\r\n4\r\n", [&](printing::VediDoc& w) {
        w.Mv_prt.trigger();
        ft::closeByUser(w);
    });
    ASSERT_EQ(carta.count(), 1);
    const auto righe = carta.document(0).texts();
    ASSERT_EQ(righe.size(), 4u);
    EXPECT_EQ(righe[2].page, 1);
    EXPECT_EQ(righe[3].page, 2);
    EXPECT_EQ(righe[3].y, 240);
}

TEST_F(VediDocTest, AFailedPageSetUpPrintsNothingAndSaysSo)
{
    printer::RecordingPrinter carta;
    carta.refuse(QStringLiteral("laser_ufficio"));
    ft::ScriptedDialogs dialoghi({}, {}, {}, [](const forms::PrintDialogRequest&) {
        return std::optional<forms::PrintChoice>(forms::PrintChoice{});
    });
    Mostra("AB\r\n", [&](printing::VediDoc& w) {
        w.Mv_prt.trigger();
        ft::closeByUser(w);
    });
    ASSERT_EQ(risposte.shown().size(), 1u);
    // With the reason the printer gave.
    EXPECT_EQ(risposte.last().text,
              "Errore nel settaggio della stampante\nSTAMPA NON ESEGUITA SU laser_ufficio: rifiutata");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
    EXPECT_EQ(lavoro.ModoStampa, " ");
}

TEST_F(VediDocTest, FontWithNothingSelectedChangesTheWholeTextAndTheCaretReturns)
{
    ft::ScriptedDialogs dialoghi({}, {}, [](const forms::FontDialogRequest& r) {
        EXPECT_EQ(r.start.name, "Courier New");
        EXPECT_EQ(r.start.size, 10.5);
        return std::optional<forms::FontChoice>(
            forms::FontChoice{QStringLiteral("Arial"), 9, true, false, true, false});
    });
    Mostra("AB~CD~E\r\nFG\r\n", [&](printing::VediDoc& w) {
        w.Mv_font.trigger(); // locked: disabled, nothing happens
        EXPECT_EQ(Dimensione(w, 0, 2).toDouble(), 10.5);
        w.Mv_mod.trigger();
        w.RichTextBox1.setSelStart(8);
        w.Mv_font.trigger();
        EXPECT_EQ(w.RichTextBox1.SelStart(), 8);
        EXPECT_EQ(w.RichTextBox1.SelLength(), 0);
        w.RichTextBox1.setSelStart(0);
        w.RichTextBox1.setSelLength(int(w.RichTextBox1.Text().size()));
        EXPECT_EQ(w.RichTextBox1.SelFontSize().toDouble(), 9);
        EXPECT_EQ(w.RichTextBox1.SelFontName().toString(), "Arial");
        EXPECT_TRUE(w.RichTextBox1.SelBold().toBool());
        EXPECT_TRUE(w.RichTextBox1.SelStrikeThru().toBool());
        EXPECT_FALSE(w.RichTextBox1.SelItalic().toBool());
        ft::closeByUser(w);
    });
}

TEST_F(VediDocTest, SaveWritesRichTextReadBackTheSameAndTheFileOutlivesTheDeletion)
{
    ft::ScriptedDialogs dialoghi([](const forms::FileDialogRequest& r) { return r.initialDir + r.fileName; });
    Mostra("Citt\xe0 ~PERCH\xc8~ \x80\r\n", [&](printing::VediDoc& w) {
        w.Mv_save.trigger();
        EXPECT_FALSE(w.Loaded());
    });
    const QByteArray salvato = LeggiFileVisto(lavoro.FileStampa);
    ASSERT_TRUE(salvato.startsWith("{\\rtf")) << salvato.constData();
    QTextDocument letto;
    ASSERT_TRUE(forms::rtf::read(salvato, letto));
    EXPECT_EQ(letto.toPlainText(), QStringLiteral("Città PERCHÈ €\n"));
    // A later deletion of the generated print files (the print dialog's exit) leaves it, also one
    // that takes it for the print file.
    model::CancellaFileGenerato(aperto.modello, lavoro.FileStampa, lavoro.ModoStampa,
                                os::fileIdentity(lavoro.FileStampa));
    CancellaFileStampa(lavoro);
    EXPECT_TRUE(QFileInfo::exists(lavoro.FileStampa));

    // Opened again, the sizes are those shown.
    lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("salvato.rtf");
    QFile::copy(aperto.modello.CartellaDocumenti + QStringLiteral("EXB1234000056"), lavoro.FileStampa);
    ft::ModalWindow<printing::VediDoc> driver("VediDoc", [&](printing::VediDoc& w) {
        EXPECT_EQ(w.RichTextBox1.Text(), QStringLiteral("Città PERCHÈ €\r\n"));
        EXPECT_EQ(Dimensione(w, 6, 6).toDouble(), 7.5);
        EXPECT_EQ(Dimensione(w, 0, 6).toDouble(), 10.5);
        ft::closeByUser(w);
    });
    VisualizzaDocumento(lavoro);

    // A print written later over the saved file is a print file again, and goes.
    lavoro.FileStampa = aperto.modello.CartellaDocumenti + QStringLiteral("EXB1234000056");
    ScriviFileVisto(lavoro.FileStampa, "AB\r\n");
    model::CancellaFileGenerato(aperto.modello, lavoro.FileStampa, lavoro.ModoStampa,
                                os::fileIdentity(lavoro.FileStampa));
    EXPECT_FALSE(QFileInfo::exists(lavoro.FileStampa));
}

// "Salva con nome" on a name that is a link to a file outside the folder: the link itself is
// replaced by the saved document, the file it led to stays as it was.
TEST_F(VediDocTest, SaveOnALinkReplacesTheLinkNotTheFileItLeadsTo)
{
    const QString fuori = aperto.modello.CartellaDocumenti + QStringLiteral("../dogana.mdb");
    ScriviFileVisto(fuori, "SQLite format 3");
    const QString nome = aperto.modello.CartellaDocumenti + QStringLiteral("EXB00040");
    ASSERT_TRUE(QFile::link(QStringLiteral("../dogana.mdb"), nome));
    ft::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest&) { return nome; });
    Mostra("BOLLA\r\n", [&](printing::VediDoc& w) {
        w.Mv_save.trigger();
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(LeggiFileVisto(fuori), "SQLite format 3");
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
    EXPECT_TRUE(LeggiFileVisto(nome).startsWith("{\\rtf"));
    EXPECT_TRUE(QFileInfo(nome).permissions() & QFileDevice::ReadOwner);
    // Nothing left beside it.
    EXPECT_EQ(QDir(aperto.modello.CartellaDocumenti).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// On a file system that is really full, "Salva con nome" over a document already there (the user
// said Yes to replacing it): the message with the system's reason, the document keeps its bytes,
// the window stays with the text and nothing is marked as saved.
TEST_F(VediDocTest, ASaveOnAFullDiskSaysWhyAndLeavesTheChosenFileAsItWas)
{
    testsupport::DiscoVero disco(256);
    SARVEL_DISCO_VERO(disco);
    aperto.modello.CartellaDocumenti = disco.path() + QLatin1Char('/');
    lavoro.FileStampa = disco.file(QStringLiteral("EXB1234000056"));
    const QString scelto = disco.file(QStringLiteral("BOLLA.rtf"));
    ScriviFileVisto(scelto, "{\\rtf1 BOLLA SALVATA}");
    ft::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest&) { return scelto; });
    Mostra("EX A 1 ~ESPORTATORE~\r\n", [&](printing::VediDoc& w) {
        disco.riempi();
        w.Mv_save.trigger();
        EXPECT_TRUE(w.Loaded());
        EXPECT_EQ(w.RichTextBox1.Text(), QStringLiteral("EX A 1 ESPORTATORE\r\n"));
        ft::closeByUser(w);
    });
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, QStringLiteral("IMPOSSIBILE SALVARE IL DOCUMENTO IN ") + scelto +
                                        QLatin1Char('\n') + os::systemErrorText(ENOSPC));
    EXPECT_EQ(risposte.last().title, "GESTIONE DOCUMENTI DOGANALI");
    EXPECT_EQ(LeggiFileVisto(scelto), "{\\rtf1 BOLLA SALVATA}");
    EXPECT_FALSE(model::FileSalvato(aperto.modello, scelto));
    EXPECT_EQ(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"BOLLA.rtf", "riempimento"}));
}

// The print file fits on the disk but its "~" copy does not: the viewer shows the print file
// itself (its marks taken out, the condensed stretch smaller), never an empty form under its name;
// both files are gone as after any load.
TEST_F(VediDocTest, ACopyThatDoesNotFitShowsThePrintFileItself)
{
    testsupport::DiscoVero disco(256);
    SARVEL_DISCO_VERO(disco);
    aperto.modello.CartellaDocumenti = disco.path() + QLatin1Char('/');
    lavoro.FileStampa = disco.file(QStringLiteral("EXB1234000056"));
    QByteArray pagina;
    for (int riga = 0; riga < 72; ++riga)
        pagina += "       EX A 1    IT12345678901     ESPORTATORE SPA ~CONDENSATO~\r\n";
    ScriviFileVisto(lavoro.FileStampa, pagina);
    lavoro.FileScritti[lavoro.FileStampa] = os::fileIdentity(lavoro.FileStampa);
    disco.riempi();
    ft::ModalWindow<printing::VediDoc> driver("VediDoc", [&](printing::VediDoc& w) {
        const QString riga = QStringLiteral("       EX A 1    IT12345678901     ESPORTATORE SPA CONDENSATO\r\n");
        EXPECT_EQ(w.RichTextBox1.Text(), riga.repeated(72));
        EXPECT_EQ(Dimensione(w, 51, 10).toDouble(), 7.5);
        EXPECT_EQ(Dimensione(w, 0, 10).toDouble(), 10.5);
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("50")));
        EXPECT_FALSE(QFileInfo::exists(lavoro.FileStampa));
        EXPECT_FALSE(QFileInfo::exists(lavoro.FileStampa + QLatin1Char('~')));
        ft::closeByUser(w);
    });
    VisualizzaDocumento(lavoro);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(QDir(disco.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"riempimento"});
}

TEST_F(VediDocTest, Picture)
{
    QByteArray pagina;
    pagina += "\r\n\r\n       EX A 1    IT12345678901     ESPORTATORE SPA\r\n";
    pagina += "                         VIA ROMA 1                      ~ 1 00/0000 ~\r\n";
    pagina += "                         20100 MILANO MI\r\n\r\n";
    pagina += "       DESTINATARIO GMBH                   DE   ~CONDIZIONI DI CONSEGNA FCA~\r\n";
    pagina += "       HAUPTSTRASSE 5\r\n       80331 M\xdcNCHEN\r\n\r\n";
    pagina += "       31 MACCHINE PER CAFF\xc8 ESPRESSO          8516 71 00 00    IT   1.250,00\r\n";
    pagina += "       ~CASSE 4 - MARCHE E NUMERI: ESP/1-4~          1000 EXP           1.100,00\r\n";
    Mostra(pagina, [&](printing::VediDoc& w) {
        w.Mv_mod.trigger();
        const QImage img = testsupport::screenshot(w.widget(), QStringLiteral("VediDoc"));
        // The whole window, unlocked: the text without its marks in the box that fills the
        // window, the caption with the mark of a change.
        EXPECT_EQ(img.size(), w.widget()->size());
        EXPECT_EQ(w.Caption(), Titolo(QStringLiteral("50")) + QStringLiteral("       (Modificato)"));
        EXPECT_TRUE(testsupport::NelQuadro(img, w.widget(), w.RichTextBox1));
        EXPECT_FALSE(w.RichTextBox1.Text().contains(QLatin1Char('~')));
        EXPECT_TRUE(w.RichTextBox1.Text().contains(QStringLiteral("CONDIZIONI DI CONSEGNA FCA")));
        const QWidget* box = w.RichTextBox1.widget();
        EXPECT_NEAR(box->mapTo(w.widget(), QPoint(box->width(), box->height())).x(), img.width(), 3);
        EXPECT_NEAR(box->mapTo(w.widget(), QPoint(box->width(), box->height())).y(), img.height(), 3);
        EXPECT_EQ(w.Mv_mod.Caption(), "&Blocca");
        EXPECT_TRUE(w.Mv_font.Enabled());
        ft::closeByUser(w);
    });
}
