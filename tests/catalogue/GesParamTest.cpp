// The parameters window on the demo company's settings file, with a fixed list of printers.
#include "catalogue/GesParam.h"
#include "platform/forms/forms.h"
#include "platform/printer/printers.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Stato.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

using namespace catalogue;
namespace ft = forms::test;

// Takes the parameters window through full round trips: settings are prepared, the window is
// opened with a lambda acting as the user, and the settings file and the values kept in memory are
// examined afterwards. The fixture carries that path, with Scrivi before the opening, Apri around
// it, and Leggi, TutteLeVoci or Contenuto after it. A driver has to close the window itself:
// Command1[0] confirms and stores, Command1[1] leaves without storing. Tests outside the fixture
// check the parsing of single values and the reset of the wait index. The macro compares
// std::string values, which a failing check prints as readable text.
#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

namespace {

using Voci = std::map<std::string, std::string>; // "SECTION/KEY" -> value

class Parametri : public testsupport::ConDitta {
protected:
    // Records the message boxes. It lives as long as the test, so messages add up over several
    // openings: a count of one means one since the test began.
    forms::ScriptedResponder risposte;
    // With the blank entry the window puts first, these give Combo1 three entries: 0 blank, 1 HP
    // LaserJet, 2 PDF24.
    printer::FixedPrinters stampanti{
        {{QStringLiteral("HP LaserJet"), QStringLiteral("hp")}, {QStringLiteral("PDF24"), QStringLiteral("pdf24")}}};

    QString ini() const { return shared::avvio.PercorsoIni; }
    void Scrivi(const char* sezione, const QString& chiave, const QString& valore)
    {
        // Writes with the program's own routine. The window reads its settings while opening, so
        // this has to come before Apri.
        shared::ScriviIni(ini(), QLatin1String(sezione), chiave, valore);
    }
    QString Leggi(const char* sezione, const char* chiave)
    {
        return shared::LeggiIni(ini(), QLatin1String(sezione), QLatin1String(chiave));
    }

    // Every key of the settings file with its value.
    Voci TutteLeVoci()
    {
        // Parses the file directly instead of asking for known keys, so that a key the test does
        // not expect shows up too.
        QFile f(ini());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        Voci v;
        QString sezione;
        for (const QString& riga : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QString r = riga.trimmed();
            if (r.startsWith(QLatin1Char('[')))
                sezione = r.mid(1, r.size() - 2).toUpper();
            else if (r.contains(QLatin1Char('=')))
                v[(sezione + QLatin1Char('/') + r.section(QLatin1Char('='), 0, 0).trimmed().toUpper()).toStdString()] =
                    r.section(QLatin1Char('='), 1).trimmed().toStdString();
        }
        return v;
    }

    QByteArray Contenuto()
    {
        // Raw bytes, stricter than the parsed map: order, spacing and letter case count too, which
        // suits a check that nothing was written.
        QFile f(ini());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Opens the window modally with `driver` in place of the user.
    int Apri(const std::function<void(GesParam&)>& driver)
    {
        // The cast relies on the driver being called only for the window registered under this
        // name.
        ft::ModalDriver d(QStringLiteral("GesParam"), [&](forms::Form& f) { driver(static_cast<GesParam&>(f)); });
        // Returns after the driver has closed the window, so the caller can examine the final
        // state straight away.
        MostraParametri();
        // Zero would mean that the driver, with the checks inside it, did not run.
        return d.runs();
    }
};

TEST(IndiceTempoPdf, TheResetGivesZeroBack)
{
    // A value other than zero first, so that the zero read below can come only from the reset.
    FissaIndiceTempoPdf(3);
    shared::AzzeraStatoProgramma();
    EXPECT_EQ(IndiceTempoPdf(), 0);
}

} // namespace

TEST(ParametriValori, ListIndexFromASetting)
{
    // A whole number from 0 to massimo inclusive is taken as it is, blanks around it included: " 3
    // " with maximum 3 gives 3. Anything else falls back to entry 0, such as 7 with maximum 3, a
    // negative, a fraction or a word.
    const struct {
        const char* valore;
        int massimo;
        int indice;
    } casi[] = {{"", 3, 0},    {"2", 3, 2},   {" 3 ", 3, 3},  {"7", 3, 0},   {"-1", 3, 0}, {"-2", 3, 0},
                {"abc", 3, 0}, {"1.5", 3, 0}, {"10", 10, 10}, {"11", 10, 0}, {"4", 4, 4}};
    for (const auto& c : casi)
        EXPECT_EQ(IndiceDaImpostazione(QString::fromLatin1(c.valore), c.massimo), c.indice) << c.valore;
}

TEST(ParametriValori, TypedWaitTimes)
{
    // The index is the seconds divided by 5, less 1: 20 gives 3. The unit may be missing, in
    // either case, or without its dot. Other numbers and units give -1, not 0, so that the window
    // can refuse them instead of quietly taking the first wait.
    const struct {
        const char* testo;
        int indice;
    } casi[] = {{" 5 sec.", 0}, {"10 sec.", 1}, {"15 SEC.", 2}, {"20 sec", 3}, {"20", 3},   {" 5", 0},     {"10SEC", 1},
                {"7", -1},      {"7 sec.", -1}, {"", -1},       {"DIECI", -1}, {"100", -1}, {"5 min", -1}, {"-5", -1}};
    for (const auto& c : casi)
        EXPECT_EQ(IndiceTempoDigitato(QString::fromLatin1(c.testo)), c.indice) << c.testo;
}

TEST(ParametriValori, OnlyHttpAndHttpsAddressesAreOpened)
{
    const struct {
        const char* indirizzo;
        bool apribile;
    } casi[] = {{"https://www.adm.gov.it/x", true},
                {"HTTP://WWW.ADM.GOV.IT/NSITARICINTERNET/TARICSERVLET", true},
                {" https://host ", true},
                {"file:///etc/passwd", false},
                {"javascript:alert(1)", false},
                {"ftp://host/x", false},
                {"www.adm.gov.it", false},
                {"https://", false},
                {"", false}};
    for (const auto& c : casi)
        EXPECT_EQ(IndirizzoWebApribile(QString::fromLatin1(c.indirizzo)), c.apribile) << c.indirizzo;
    // The built-in addresses have to pass the same rule, or a fresh installation could not open
    // its own pages.
    for (const QString& predefinito : {IndirizzoTelematico, IndirizzoTaric, IndirizzoTabelle})
        EXPECT_TRUE(IndirizzoWebApribile(predefinito)) << predefinito.toStdString();
    // Compared with their letter case, since a web server may tell "TaricServlet" from
    // "TARICSERVLET".
    EXPECT_TRUE(IndirizzoTaric.endsWith(QLatin1String("/nsitaricinternet/TaricServlet")));
    EXPECT_TRUE(IndirizzoTabelle.endsWith(QLatin1String("/assistenza/tabelle/tabelle.asp")));
}

TEST_F(Parametri, FirstOpeningShowsDefaultsAndConfirmWritesExactlyItsKeys)
{
    // Precondition: with no address stored, what the window shows has to be the defaults.
    ASSERT_TRUE(Leggi("PAGINEWEB", "TARIC").isEmpty());
    // Off beforehand, so that the true found after confirming comes from the window.
    shared::avvio.SicurezzaExport = false;
    const Voci prima = TutteLeVoci();
    QString iniziale, titolo;
    // Stands in for the folder dialog: notes the starting folder and title it was asked for, and
    // answers with a fixed folder.
    forms::test::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest& r) {
        iniziale = r.initialDir;
        titolo = r.title;
        return QStringLiteral("/srv/pdf");
    });
    EXPECT_EQ(Apri([&](GesParam& w) {
                  EXPECT_TESTO(w.Caption(), "GESTIONE PARAMETRI");
                  EXPECT_FALSE(w.ControlBox());
                  EXPECT_TESTO(w.txt[2].Text(), IndirizzoTelematico);
                  EXPECT_TESTO(w.txt[3].Text(), IndirizzoTaric);
                  EXPECT_TESTO(w.txt[4].Text(), IndirizzoTabelle);
                  // ASSERT leaves only this lambda, not the test; it guards the reading of entry 0
                  // just below.
                  ASSERT_EQ(w.Combo1.ListCount(), 3);
                  EXPECT_TESTO(w.Combo1.List(0), "");
                  EXPECT_TESTO(w.Combo1.Text(), "");
                  EXPECT_EQ(w.Combo2.ListCount(), 4);
                  EXPECT_TESTO(w.Combo2.Text(), " 5 sec.");
                  EXPECT_EQ(w.cmbLinee[0].ListCount(), 5);
                  EXPECT_TESTO(w.cmbLinee[1].List(4), "linea punto punto");
                  EXPECT_EQ(w.cmbPixel.ListCount(), 11);
                  EXPECT_TESTO(w.cmbPixel.Text(), "2");
                  EXPECT_EQ(w.chkMsgET.Value(), forms::vbUnchecked);
                  EXPECT_TRUE(w.frmSicurezza.Visible()) << "visible at opening whatever the switch shows";
                  EXPECT_TRUE(w.cmdPDF.Enabled());

                  // From here on the choices differ from what the window opened with, so that a
                  // value which was not stored cannot pass unnoticed.
                  w.Combo1.setListIndex(2);
                  w.Combo2.setListIndex(2);
                  w.cmbLinee[0].setListIndex(3);
                  w.cmbLinee[1].setListIndex(4);
                  // The last of the 11 entries, stored as the two-digit "10".
                  w.cmbPixel.setListIndex(10);
                  w.Check1.setValue(forms::vbChecked);
                  w.chkMsgET.setValue(forms::vbChecked);
                  // Only the first switch is ticked, so the two keys must come out different:
                  // SICUREX 1 and SICURTR 0.
                  w.chkSicur[0].setValue(forms::vbChecked);
                  ft::click(w.cmdPDF);
                  // The blanks around the address are dropped on storing. Text set by code does
                  // not pass through the keyboard, so its case stays as it is.
                  w.txt[4].setText(QStringLiteral("  https://tabelle.example/t  "));
                  ft::click(w.Command1[0]);
              }),
              1);
    EXPECT_TESTO(titolo, "Seleziona la Cartella desiderata");
    EXPECT_TESTO(iniziale, "");
    EXPECT_TRUE(risposte.shown().empty());

    // The old contents plus the 13 keys below: comparing whole maps catches a missing key as well
    // as a foreign one added, changed or lost.
    Voci attese = prima;
    // The printer is stored by name, the wait and the line styles by list index. The two addresses
    // left untouched are written as well, with their defaults.
    const std::map<std::string, std::string> scritte = {
        {"PARAMETRI/01-00", "1"},
        {"PARAMETRI/MSGET", "1"},
        {"PARAMETRI/SICUREX", "1"},
        {"PARAMETRI/SICURTR", "0"},
        {"PARAMETRI/PRINTERPDF", "PDF24"},
        {"PARAMETRI/TIMEPDF", "2"},
        {"PATH/PDF", "/srv/pdf"},
        {"LINEE/TRATTEGGIO", "3"},
        {"LINEE/PUNTOLINEA", "4"},
        {"LINEE/PIXEL", "10"},
        {"PAGINEWEB/TELEMATICO", IndirizzoTelematico.toStdString()},
        {"PAGINEWEB/TARIC", IndirizzoTaric.toStdString()},
        {"PAGINEWEB/HELPONLINE", "https://tabelle.example/t"},
    };
    for (const auto& [k, v] : scritte)
        attese[k] = v;
    EXPECT_EQ(TutteLeVoci(), attese);
    // Confirming updates the values in memory too, not just the file, so they count without a
    // restart.
    EXPECT_TRUE(shared::avvio.SicurezzaExport);
    EXPECT_FALSE(shared::avvio.SicurezzaTransito);
    EXPECT_EQ(IndiceTempoPdf(), 2);

    // Reopened: the same values.
    EXPECT_EQ(Apri([&](GesParam& w) {
                  EXPECT_TESTO(w.Combo1.Text(), "PDF24");
                  EXPECT_EQ(w.Combo2.ListIndex(), 2);
                  EXPECT_TESTO(w.lbPDF.Caption(), "/srv/pdf");
                  EXPECT_EQ(w.cmbLinee[0].ListIndex(), 3);
                  EXPECT_EQ(w.cmbLinee[1].ListIndex(), 4);
                  EXPECT_EQ(w.cmbPixel.ListIndex(), 10);
                  EXPECT_EQ(w.Check1.Value(), forms::vbChecked);
                  EXPECT_EQ(w.chkMsgET.Value(), forms::vbChecked);
                  EXPECT_EQ(w.chkSicur[0].Value(), forms::vbChecked);
                  EXPECT_EQ(w.chkSicur[1].Value(), forms::vbUnchecked);
                  EXPECT_TESTO(w.txt[4].Text(), "https://tabelle.example/t");
                  ft::click(w.Command1[1]);
              }),
              1);
    // Leaving with the second button changed nothing in the file.
    EXPECT_EQ(TutteLeVoci(), attese);
}

TEST_F(Parametri, SecuritySwitchesNeedTheMessageSwitch)
{
    Scrivi("PARAMETRI", QStringLiteral("MSGET"), QStringLiteral("1"));
    // Only the flags in memory are set, not their keys in the file: the ticked box below shows
    // that the window takes its state from them.
    shared::avvio.SicurezzaExport = true;
    shared::avvio.SicurezzaTransito = true;
    Apri([&](GesParam& w) {
        EXPECT_EQ(w.chkMsgET.Value(), forms::vbChecked);
        EXPECT_EQ(w.chkSicur[0].Value(), forms::vbChecked);
        // Three clicks in all: off hides the frame, on brings it back, off again is the state that
        // gets confirmed.
        ft::click(w.chkMsgET);
        EXPECT_FALSE(w.frmSicurezza.Visible());
        ft::click(w.chkMsgET);
        EXPECT_TRUE(w.frmSicurezza.Visible());
        ft::click(w.chkMsgET);
        ft::click(w.Command1[0]);
    });
    EXPECT_TESTO(Leggi("PARAMETRI", "MSGET"), "0");
    // Both switches are stored as off although their own boxes were not clicked: without the
    // message switch they do not count.
    EXPECT_TESTO(Leggi("PARAMETRI", "SICUREX"), "0");
    EXPECT_TESTO(Leggi("PARAMETRI", "SICURTR"), "0");
    EXPECT_FALSE(shared::avvio.SicurezzaExport);
    EXPECT_FALSE(shared::avvio.SicurezzaTransito);
}

TEST_F(Parametri, WaitIndexIsSetOnOpeningAndATypedWaitIsChecked)
{
    // 7 is outside the four waits, 0 to 3, so the window falls back to the first.
    Scrivi("PARAMETRI", QStringLiteral("TIMEPDF"), QStringLiteral("7"));
    // Set to 3 so that the 0 found afterwards can only have been put there by the opening.
    FissaIndiceTempoPdf(3);
    Apri([&](GesParam& w) {
        EXPECT_TESTO(w.Combo2.Text(), " 5 sec.");
        ft::click(w.Command1[1]);
    });
    EXPECT_EQ(IndiceTempoPdf(), 0) << "set at opening, also when left with USCITA";
    // The opening corrects the index in memory but leaves the bad setting in the file until
    // somebody confirms.
    EXPECT_TESTO(Leggi("PARAMETRI", "TIMEPDF"), "7");

    const QByteArray prima = Contenuto();
    Apri([&](GesParam& w) {
        w.Combo2.setText(QStringLiteral("7 sec."));
        ft::click(w.Command1[0]);
        // The refusal happens inside the click: one message, the window still open, the focus back
        // on the wait, and the file identical byte for byte.
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(risposte.last().text, "TIMEOUT NON VALIDO: SCEGLIERE 5, 10, 15 O 20 SECONDI");
        EXPECT_TESTO(risposte.last().title, "GESTIONE PARAMETRI");
        EXPECT_TRUE(w.Loaded());
        EXPECT_TRUE(w.Combo2.hasFocus());
        EXPECT_EQ(Contenuto(), prima) << "nothing written";
        // The corrected value goes through in the same window: "15" is index 2, which ends up both
        // in the file and in memory.
        w.Combo2.setText(QStringLiteral("15"));
        ft::click(w.Command1[0]);
    });
    EXPECT_TESTO(Leggi("PARAMETRI", "TIMEPDF"), "2");
    EXPECT_EQ(IndiceTempoPdf(), 2);
}

TEST_F(Parametri, PdfPrinterAmongTheInstalledOnes)
{
    // The saved name is matched without its outer blanks and regardless of case, but an exact
    // match wins: "pdf" picks entry 2, not "PDF" at 1. The name is then written back as installed,
    // so " pdfcreator " becomes "PDFCreator". A printer no longer installed gives -1, and
    // confirming stores an empty name. The folder button is disabled only in the PDFCreator row.
    const struct {
        const char* salvata;
        std::vector<printer::Printer> installate;
        int scelta;
        bool cartella;
        const char* scritta;
    } casi[] = {
        {"VECCHIA", {{"HP", "hp"}}, -1, true, ""},
        {" pdfcreator ", {{"HP", "hp"}, {"PDFCreator", "pdf"}}, 2, false, "PDFCreator"},
        {"pdf", {{"PDF", "a"}, {"pdf", "b"}}, 2, true, "pdf"},
        {"HP", {}, -1, true, ""},
    };
    for (const auto& c : casi) {
        // Has to precede the opening, which builds its list from the printers found then.
        stampanti.set(c.installate);
        Scrivi("PARAMETRI", QStringLiteral("PRINTERPDF"), QString::fromLatin1(c.salvata));
        Apri([&](GesParam& w) {
            // One more than the installed printers, for the blank entry.
            EXPECT_EQ(w.Combo1.ListCount(), int(c.installate.size()) + 1) << c.salvata;
            EXPECT_EQ(w.Combo1.ListIndex(), c.scelta) << c.salvata;
            EXPECT_EQ(w.cmdPDF.Enabled(), c.cartella) << c.salvata;
            ft::click(w.Command1[0]);
        });
        EXPECT_TESTO(Leggi("PARAMETRI", "PRINTERPDF"), c.scritta) << c.salvata;
    }
}

TEST_F(Parametri, TypingInTheWindow)
{
    Scrivi("PAGINEWEB", QStringLiteral("TARIC"), QStringLiteral("https://vecchio"));
    Apri([&](GesParam& w) {
        // Before any text box had the focus, keys pass unchanged.
        w.Combo2.SetFocus();
        // Emptied first, so that the text found afterwards is just what was typed.
        w.Combo2.setText(QString());
        ft::typeText(QStringLiteral("ab"));
        EXPECT_TESTO(w.Combo2.Text(), "ab");

        w.txt[3].SetFocus();
        forms::DoEvents();
        // Entering a text box selects its whole text, so the typing that follows replaces the old
        // address instead of adding to it.
        EXPECT_EQ(w.txt[3].SelLength(), QStringLiteral("https://vecchio").size());
        ft::typeText(QStringLiteral("https://nuovo.example/taric"));
        ft::pressKey(13);
        EXPECT_TRUE(w.txt[3].hasFocus()) << "Enter neither moves nor confirms";
        EXPECT_TRUE(w.Loaded());
        EXPECT_TESTO(w.txt[3].Text(), "HTTPS://NUOVO.EXAMPLE/TARIC");

        // The rule follows the last text box everywhere in the window.
        w.Combo2.SetFocus();
        w.Combo2.setText(QString());
        ft::typeText(QStringLiteral("10 sec."));
        EXPECT_TESTO(w.Combo2.Text(), "10 SEC.");

        // At most 99 characters, what the settings file gives back.
        w.txt[2].SetFocus();
        forms::DoEvents();
        ft::typeText(QString(120, QLatin1Char('a')));
        // 120 letters typed, 99 kept; the rest are dropped without a message.
        EXPECT_EQ(w.txt[2].Text().size(), 99);

        w.txt[4].SetFocus();
        forms::DoEvents();
        // The text is selected on entering the box, so one Delete clears it all.
        ft::pressKey(forms::vbKeyDelete);
        ft::click(w.Command1[0]);
    });
    EXPECT_TESTO(Leggi("PAGINEWEB", "TARIC"), "HTTPS://NUOVO.EXAMPLE/TARIC");
    EXPECT_TESTO(Leggi("PAGINEWEB", "TELEMATICO"), QString(99, QLatin1Char('A')));
    EXPECT_TESTO(Leggi("PAGINEWEB", "HELPONLINE"), "") << "a cleared box is stored empty";
    // The wait typed as "10 SEC." was recognised despite its capitals and stored as index 1.
    EXPECT_TESTO(Leggi("PARAMETRI", "TIMEPDF"), "1");
    Apri([&](GesParam& w) {
        EXPECT_TESTO(w.txt[4].Text(), IndirizzoTabelle) << "and shows the default again";
        ft::click(w.Command1[1]);
    });
}

// A web address is read as written past its host: a pasted one keeps its case, on the screen
// and in the settings file, whether it goes into the box, over a selection or over an address
// that begins as it does; only what is typed becomes capitals.
TEST_F(Parametri, APastedAddressKeepsItsCase)
{
    const struct {
        const char* salvato;
        const char* incollato;
        int inizio, lunghezza; // what the paste replaces (-1: to the end)
        const char* atteso;
    } casi[] = {
        {"", "https://Example.org/MixedCase/TaricServlet", 0, -1, "https://Example.org/MixedCase/TaricServlet"},
        {"https://vecchio.example/x", "https://nuovo.example/X", 0, -1, "https://nuovo.example/X"},
        {"https://Example.org/", "MixedCase/TaricServlet", 20, 0, "https://Example.org/MixedCase/TaricServlet"},
    };
    for (const auto& c : casi) {
        Scrivi("PAGINEWEB", QStringLiteral("TARIC"), QString::fromLatin1(c.salvato));
        Apri([&](GesParam& w) {
            testsupport::Guida g(w);
            g.incolla(w.txt[3], QString::fromLatin1(c.incollato), c.inizio, c.lunghezza);
            EXPECT_TESTO(w.txt[3].Text(), c.atteso) << c.incollato;
            // A letter typed after it still becomes a capital.
            w.txt[3].setSelStart(int(w.txt[3].Text().size()));
            // Only this letter is capitalised: a conversion of the whole box would spoil the
            // pasted part, which the next check would show.
            ft::typeText(QStringLiteral("q"));
            EXPECT_TESTO(w.txt[3].Text(), QString::fromLatin1(c.atteso) + QLatin1Char('Q'));
            ft::click(w.Command1[0]);
        });
        // The stored address must keep the mixed case of the paste along with the typed capital.
        const QString scritto = QString::fromLatin1(c.atteso) + QLatin1Char('Q');
        EXPECT_TESTO(Leggi("PAGINEWEB", "TARIC"), scritto);
        Apri([&](GesParam& w) {
            EXPECT_TESTO(w.txt[3].Text(), scritto) << "read back as written";
            ft::click(w.Command1[1]);
        });
    }
}

TEST_F(Parametri, FolderButtonKeepsTheFolderWhenCancelled)
{
    Scrivi("PATH", QStringLiteral("PDF"), QStringLiteral("  /srv/stampe  "));
    QString iniziale;
    // An empty answer is a cancelled dialog; one made only of blanks is treated the same way.
    for (const char* scelta : {"", "   "}) {
        forms::test::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest& r) {
            iniziale = r.initialDir;
            return QString::fromLatin1(scelta);
        });
        Apri([&](GesParam& w) {
            // The stored folder has blanks around it: the label, the dialog's starting folder and
            // the value written back all come without them.
            EXPECT_TESTO(w.lbPDF.Caption(), "/srv/stampe");
            ft::click(w.cmdPDF);
            EXPECT_TESTO(w.lbPDF.Caption(), "/srv/stampe");
            ft::click(w.Command1[0]);
        });
        EXPECT_TESTO(iniziale, "/srv/stampe");
        EXPECT_TESTO(Leggi("PATH", "PDF"), "/srv/stampe");
    }

    // A long folder wraps and the label grows downwards; one the settings file could not give
    // back whole is refused.
    const QString lunga = QStringLiteral("/srv/stampe/") + QStringLiteral("cartella stampe ").repeated(5).trimmed();
    // 5 characters plus 95 make 100, one over the limit of 99; lunga has 12 plus 79, that is 91,
    // and fits.
    const QString troppo = QStringLiteral("/srv/") + QString(95, QLatin1Char('x'));
    // The order matters: the second opening starts from the long folder stored by the first, which
    // is what the refusal has to leave in place.
    for (const QString& scelta : {lunga, troppo}) {
        forms::test::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest&) { return scelta; });
        Apri([&](GesParam& w) {
            const int altezza = w.lbPDF.Height();
            ft::click(w.cmdPDF);
            if (scelta == lunga) {
                EXPECT_GT(w.lbPDF.Height(), altezza);
                EXPECT_TRUE(risposte.shown().empty());
            } else {
                EXPECT_TESTO(w.lbPDF.Caption(), QDir::cleanPath(lunga));
                // The accepted folder raised no message, so this single one belongs to the
                // refusal.
                ASSERT_EQ(risposte.shown().size(), 1u);
                EXPECT_TESTO(risposte.last().text, "NOME DELLA CARTELLA TROPPO LUNGO: AL MASSIMO 99 CARATTERI");
                EXPECT_TESTO(risposte.last().title, "GESTIONE PARAMETRI");
            }
            ft::click(w.Command1[0]);
        });
        // Holds after both rounds: confirming after a refusal writes the earlier folder again.
        EXPECT_TESTO(Leggi("PATH", "PDF"), QDir::cleanPath(lunga)) << "read back as written";
    }
}

TEST_F(Parametri, Screenshot)
{
    Apri([&](GesParam& w) {
        forms::DoEvents();
        const QImage img = testsupport::screenshot(w.canvas(), "GesParam");
        // The form measures in twips and the picture in pixels, so the width is converted before
        // comparing.
        EXPECT_EQ(img.width(), forms::twipsToPixelsX(w.ScaleWidth()));
        // What the picture shows: the title, the three web addresses, the wait and the security frame.
        EXPECT_TESTO(w.Caption(), "GESTIONE PARAMETRI");
        EXPECT_TESTO(w.txt[2].Text(), IndirizzoTelematico);
        EXPECT_TESTO(w.txt[3].Text(), IndirizzoTaric);
        EXPECT_TESTO(w.txt[4].Text(), IndirizzoTabelle);
        EXPECT_TESTO(w.Combo2.Text(), " 5 sec.");
        EXPECT_TRUE(w.frmSicurezza.Visible());
        // Leaves without storing, so taking the picture does not alter the settings.
        ft::click(w.Command1[1]);
    });
}
