// Keyboard conventions: the shared key handler, the character filters, the auto-advance and the
// box moves, driven with keys through a small window.
#include "shared/finestre/TastiFinestra.h"

#include "shared/finestre/RigheCaselle.h"

#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Guida.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>
#include <optional>

using namespace forms;
using namespace shared;

namespace {

enum class Filtro { Testo, Numeri, Decimali, Segno, Date, Percentuale };

// A window that uses the shared key handling, as the maintenance windows do.
class Maschera : public Form {
public:
    explicit Maschera(const QString& name = QStringLiteral("GesProva")) : Form(name)
    {
        setCaption(QStringLiteral("GESTIONE PROVA"));
        setBorderStyle(vbFixedSingle);
        Move(0, 0, 8000, 5000);
        for (int i = 0; i < 4; ++i) {
            TextBox* b = caselle[i];
            b->GotFocus = [this, b, i] {
                tasti.imposta(i);
                SelezionaTesto(*b);
            };
            b->KeyPress = [this, b](int& k) { carattere(*b, k); };
        }
        Codice.setMaxLength(2);
        cmdRt.add(0, {5000, 100, 1200, 375}, QStringLiteral("&CONFERMA"));
        cmdRt.add(1, {5000, 600, 1200, 375}, QStringLiteral("&USCITA"));
        cmdRt.Click = [this](int i) { premuti << i; };
    }
    TextBox Codice{*this, "Codice", {100, 100, 1500, 300}};
    TextBox Descrizione{*this, "Descrizione", {100, 500, 3000, 300}};
    TextBox Importo{*this, "Importo", {100, 900, 1500, 300}};
    TextBox Data{*this, "Data", {100, 1300, 1500, 300}};
    ControlArray<CommandButton> cmdRt{*this, "cmdRt"};
    TextBox* caselle[4] = {&Codice, &Descrizione, &Importo, &Data};
    TastiFinestra tasti = TastiFinestra(*this, 0, 3, [this](int i) -> Control& { return *caselle[i]; })
                              .fermata([this](int i) { return caselle[i]->Enabled(); })
                              .ripristino()
                              .proprie({{vbKeyF8, QualsiasiShift, [this](int k) { return rileva(k); }},
                                        {vbKeyF9, QualsiasiShift, [this](int k) { return rileva(k); }}});
    EsitoTasto rileva(int codice)
    {
        ultimoCodice = codice;
        return EsitoTasto::Prosegui;
    }
    std::map<TextBox*, Filtro> filtri;
    QList<int> premuti;
    int ultimoCodice = -1;

protected:
    void Form_Load() override { setKeyPreview(true); }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        // The window's own keys see the key code the shared handler gives back.
        ultimoCodice = -1;
        tasti.KeyDown(KeyCode, Shift);
    }

private:
    void carattere(TextBox& b, int& k)
    {
        switch (filtri.count(&b) ? filtri[&b] : Filtro::Testo) {
        case Filtro::Numeri: SoloNumeri(k); break;
        case Filtro::Decimali: FiltraTasto(TastiDecimali, k, b); break;
        case Filtro::Segno: FiltraTasto(TastiDecimaliSegno, k, b); break;
        case Filtro::Date: SoloDate(k); break;
        case Filtro::Percentuale: FiltraTasto(TastiPercentuale, k, b); break;
        case Filtro::Testo: Maiuscolo(k); break;
        }
        AvanzaCampo(b, k);
    }
};

// The window shown, its description box with the filter of key kind `tipo`, the length `limite`
// and the text `prima` set by the program.
void PreparaDescrizione(Maschera& f, int tipo, int limite, const char* prima)
{
    f.Show();
    f.Descrizione.setMaxLength(limite);
    FiltroCasella(f.Descrizione, tipo);
    f.Descrizione.setText(QString::fromLatin1(prima));
}

class TastiTest : public ::testing::Test {
protected:
    void TearDown() override { ImpostaSeparatoreDecimale(QString()); }
};

} // namespace

TEST_F(TastiTest, F2WithAnyModifiersPressesUscita)
{
    Maschera f;
    f.Show();
    for (int shift : {0, int(vbShiftMask), int(vbCtrlMask), vbShiftMask | vbCtrlMask}) {
        f.premuti.clear();
        f.Descrizione.SetFocus();
        test::pressKey(vbKeyF2, shift);
        EXPECT_EQ(f.premuti, (QList<int>{1})) << "shift " << shift;
        EXPECT_EQ(f.ActiveControl(), &f.cmdRt[1]);
    }
}

TEST_F(TastiTest, CtrlF8ShowsTheNameAndPutsTheCaptionBack)
{
    Maschera a(QStringLiteral("GesUno"));
    Maschera b(QStringLiteral("GesDue"));
    b.setCaption(QStringLiteral("SECONDA"));
    a.Show();
    test::pressKey(vbKeyF8, vbCtrlMask);
    EXPECT_EQ(a.Caption(), "GesUno !");
    EXPECT_EQ(a.ultimoCodice, vbKeyF8) << "the key code comes back";
    test::pressKey(vbKeyF8, vbCtrlMask);
    EXPECT_EQ(a.Caption(), "GESTIONE PROVA");

    // Kept from one window, put back on another.
    test::pressKey(vbKeyF8, vbCtrlMask);
    b.Show();
    test::pressKey(vbKeyF8, vbCtrlMask);
    EXPECT_EQ(b.Caption(), "GesDue !");
    EXPECT_EQ(TastiFunzione(vbKeyF8, vbCtrlMask, a), vbKeyF8);
    EXPECT_EQ(a.Caption(), "SECONDA");

    Maschera c(QStringLiteral("Senza"));
    c.setBorderStyle(vbBSNone);
    TastiFunzione(vbKeyF8, vbCtrlMask, c);
    EXPECT_EQ(c.Caption(), "GESTIONE PROVA");
}

TEST_F(TastiTest, CtrlAltF9AsksAndEndsOnlyOnYes)
{
    ScriptedResponder boxes;
    int fine = 0;
    auto prima = setEndHandler([&] { ++fine; });
    Maschera f;
    f.Show();
    boxes.push(vbNo);
    test::pressKey(vbKeyF9, vbCtrlMask | vbAltMask);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "ESCO ?");
    EXPECT_EQ(boxes.last().title, "USCITA FORZATA");
    EXPECT_EQ(boxes.last().buttons & 7, vbYesNo);
    EXPECT_EQ(boxes.last().defaultAnswer, vbNo);
    EXPECT_EQ(fine, 0);
    EXPECT_EQ(f.ultimoCodice, vbKeyF9);
    EXPECT_EQ(messaggi.RispostaMsgBox, vbNo);

    boxes.push(vbYes);
    EXPECT_EQ(TastiFunzione(vbKeyF9, vbCtrlMask | vbAltMask, f), vbKeyF9);
    EXPECT_EQ(fine, 1);
    // F9 alone asks nothing.
    TastiFunzione(vbKeyF9, vbCtrlMask, f);
    EXPECT_EQ(boxes.shown().size(), 2u);
    setEndHandler(prima);
    dao::resetDefaultWorkspace();
}

TEST_F(TastiTest, ForcedExitFreesThisProgramsRowsAndWritesNothing)
{
    testsupport::TempDir tmp;
    dao::resetDefaultWorkspace();
    const QString percorso = tmp.file("dogana.mdb");
    dao::createDatabase(percorso, QStringLiteral(R"(
CREATE TABLE Righe (Codice TEXT(4) COLLATE JETTEXT, Descr TEXT(20) COLLATE JETTEXT);
CREATE UNIQUE INDEX "Righe.primaria" ON Righe(Codice);
)"));
    auto db = dao::defaultWorkspace().openDatabase(percorso);
    db->execute(QStringLiteral("INSERT INTO Righe (Codice, Descr) VALUES (?, ?)"), {"A1", "SALVATA"});
    auto apri = [](dao::Database& d) {
        auto rs = d.openTable(QStringLiteral("Righe"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), QStringLiteral("A1"));
        return rs;
    };
    auto mia = apri(*db);
    mia->edit();
    mia->field(QStringLiteral("Descr")) = QStringLiteral("IN CORSO");

    // Another copy of the program on the same file.
    dao::Workspace altro;
    auto altroDb = altro.openDatabase(percorso);
    auto loro = apri(*altroDb);
    EXPECT_THROW(loro->edit(), dao::Error);

    ScriptedResponder boxes;
    int fine = 0;
    auto prima = setEndHandler([&] { ++fine; });
    {
        Maschera f;
        f.Show();
        boxes.push(vbYes);
        test::pressKey(vbKeyF9, vbCtrlMask | vbAltMask);
    }
    setEndHandler(prima);
    EXPECT_EQ(fine, 1);
    loro->edit(); // the row is free for the others
    EXPECT_EQ(loro->field(QStringLiteral("Descr")).text(), "SALVATA");
    loro->cancelUpdate();
    mia.reset();
    db.reset();
    dao::resetDefaultWorkspace();
}

TEST_F(TastiTest, CtrlShiftSStartsTheAlarm)
{
    QStringList avviati;
    auto prima = impostaAvvioProgramma([&](const QString& p) { avviati << p; });
    Maschera f;
    EXPECT_EQ(TastiFunzione(vbKeyS, vbCtrlMask | vbShiftMask, f), 0);
    EXPECT_EQ(TastiFunzione(vbKeyS, vbCtrlMask | vbShiftMask | vbAltMask, f), 0);
    EXPECT_EQ(TastiFunzione(vbKeyS, vbCtrlMask, f), vbKeyS);
    EXPECT_EQ(avviati, (QStringList{"Raroziv", "Raroziv"}));
    impostaAvvioProgramma(prima);
}

TEST_F(TastiTest, ModifiersAreRecorded)
{
    Maschera f;
    TastiFunzione(vbKeyA, vbShiftMask | vbAltMask, f);
    EXPECT_TRUE(tastiera.DirezioneIndietro);
    EXPECT_TRUE(tastiera.AltPremuto);
    EXPECT_FALSE(tastiera.CtrlPremuto);
    TastiFunzione(vbKeyA, vbCtrlMask, f);
    EXPECT_FALSE(tastiera.DirezioneIndietro);
    EXPECT_TRUE(tastiera.CtrlPremuto);
}

TEST_F(TastiTest, FiltersUnderBothSeparators)
{
    struct Caso {
        int (*filtro)(int&);
        const char* nome;
        int dentro;
        int virgola; // result under ","
        int punto;   // result under "."
    } casi[] = {
        {SoloNumeri, "numeri 5", '5', '5', '5'},
        {SoloNumeri, "numeri a", 'a', 0, 0},
        {SoloNumeri, "numeri -", '-', 0, 0},
        {SoloNumeri, "numeri Backspace", 8, 8, 8},
        {SoloNumeri, "numeri Ctrl+V", 22, 22, 22},
        {SoloNumeri, "numeri Ctrl+X", 24, 0, 0},
        {SoloDecimali, "decimali .", '.', ',', '.'},
        {SoloDecimali, "decimali ,", ',', ',', '.'},
        {SoloDecimali, "decimali -", '-', '-', '-'},
        {SoloDecimali, "decimali Invio", 13, 0, 0},
        {SoloDecimali, "decimali blank", ' ', 0, 0},
        {SoloDecimali, "decimali Ctrl+Z", 26, 0, 0},
        {SoloDecimali, "decimali Ctrl+R", 18, 18, 18},
        {SoloDate, "date /", '/', '/', '/'},
        {SoloDate, "date .", '.', 0, 0},
        {SoloDate, "date Ctrl+C", 3, 3, 3},
        {SoloPercentuale, "percentuale %", '%', '%', '%'},
        {SoloPercentuale, "percentuale .", '.', ',', '.'},
        {SoloPercentuale, "percentuale x", 'x', 0, 0},
        {Maiuscolo, "maiuscolo a", 'a', 'A', 'A'},
        {Maiuscolo, "maiuscolo z", 'z', 'Z', 'Z'},
        {Maiuscolo, "maiuscolo à", 0xE0, 0xE0, 0xE0},
        {Maiuscolo, "maiuscolo 1", '1', '1', '1'},
    };
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            int k = c.dentro;
            const int r = c.filtro(k);
            const int atteso = sep == "," ? c.virgola : c.punto;
            EXPECT_EQ(k, atteso) << c.nome << " sep " << sep.toStdString();
            EXPECT_EQ(r, k) << c.nome;
        }
    }
}

TEST_F(TastiTest, CapitalsAsTypedExceptUnderTheFourFilters)
{
    Maschera f;
    f.filtri[&f.Importo] = Filtro::Decimali;
    f.filtri[&f.Data] = Filtro::Date;
    f.Show();
    ImpostaSeparatoreDecimale(QStringLiteral(","));
    test::typeText(QStringLiteral("roma via sì"), &f.Descrizione);
    EXPECT_EQ(f.Descrizione.Text(), QStringLiteral("ROMA VIA Sì"));
    f.Importo.SetFocus();
    test::typeText(QStringLiteral("-12a.5 "));
    EXPECT_EQ(f.Importo.Text(), "-12,5");
    f.Data.SetFocus();
    test::typeText(QStringLiteral("01/02x/2024"));
    EXPECT_EQ(f.Data.Text(), "01/02/2024");
}

// A number typed with "." or "," shows the locale's separator and reads back as typed, never
// with the other sign taken as a thousands separator.
TEST_F(TastiTest, TypedNumbersKeepTheirValueUnderBothSeparators)
{
    const struct {
        const char* digitato;
        double valore;
    } casi[] = {{"0.125", 0.125},           {"1.234", 1.234},   {"12.5", 12.5}, {"1234.5", 1234.5},
                {"999999.999", 999999.999}, {"-12.25", -12.25}, {"1234", 1234}};
    Maschera f;
    f.filtri[&f.Importo] = Filtro::Decimali;
    f.Show();
    for (const QString& sep : {QStringLiteral("."), QStringLiteral(",")}) {
        ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            for (const QChar digitato : {QLatin1Char('.'), QLatin1Char(',')}) {
                QString testo = QString::fromLatin1(c.digitato);
                testo.replace(QLatin1Char('.'), digitato);
                f.Importo.setText(QString());
                f.Importo.SetFocus();
                test::typeText(testo);
                QString atteso = QString::fromLatin1(c.digitato);
                atteso.replace(QLatin1Char('.'), sep);
                EXPECT_EQ(f.Importo.Text(), atteso) << testo.toStdString() << " sep " << sep.toStdString();
                double letto = 0;
                EXPECT_TRUE(LeggiNumero(f.Importo.Text(), letto));
                EXPECT_DOUBLE_EQ(letto, c.valore) << testo.toStdString() << " sep " << sep.toStdString();
            }
        }
    }
}

// A decimal box holds one decimal separator, typed or pasted (Ctrl+V or the box's own paste),
// under either separator: a second one typed is refused as any other refused key, a paste that
// would bring one is not made, a "." or "," pasted becomes the separator as typed, and the text
// shown reads back as the number it shows.
TEST_F(TastiTest, ADecimalBoxTakesOneSeparatorTypedOrPasted)
{
    enum Modo { Digitato, CtrlV, Menu };
    const struct {
        Modo modo;
        const char* prima; // the box's text, the caret at its end
        const char* testo; // typed or pasted
        const char* dopo;  // with "," as separator ("." below)
        const char* dopoP; // with "."
        double valore;     // the number the box shows (-1: blank)
    } casi[] = {
        {Digitato, "", "1,2,3", "1,23", "1.23", 1.23},
        {Digitato, "", "1.234,5", "1,2345", "1.2345", 1.2345},
        {Digitato, "", ",5,", "0,5", "0.5", 0.5},
        {Digitato, "", "-3.,2", "3,2", "3.2", 3.2},
        {Digitato, "12,5", ".7", "12,57", "12,57", 12.57},
        {CtrlV, "", "1,2,3", "", "", -1},
        {CtrlV, "", "1.234,5", "", "", -1},
        {CtrlV, "", "12,5", "12,5", "12.5", 12.5},
        {CtrlV, "12,5", "3", "12,53", "12,53", 12.53},
        {CtrlV, "12,5", ",7", "12,5", "12,5", 12.5},
        {CtrlV, "12", ".5", "12,5", "12.5", 12.5},
        {Menu, "150000", "1,2,3", "150000", "150000", 150000},
        {Menu, "12", ",5", "12,5", "12.5", 12.5},
        {Menu, "12,5", "0.1", "12,5", "12,5", 12.5},
    };
    Maschera f;
    f.filtri[&f.Importo] = Filtro::Decimali;
    FiltroCasella(f.Importo, TastiDecimali);
    f.Show();
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            const QString testo = QString::fromLatin1(c.testo);
            f.Importo.setText(QString::fromLatin1(c.prima));
            f.Importo.SetFocus();
            DoEvents();
            f.Importo.setSelStart(int(f.Importo.Text().size()));
            switch (c.modo) {
            case Digitato: test::typeText(testo); break;
            case CtrlV:
                QApplication::clipboard()->setText(testo);
                test::pressKey('V', vbCtrlMask);
                break;
            case Menu:
                QApplication::clipboard()->setText(testo);
                f.Importo.lineEdit()->paste();
                break;
            }
            const std::string nome = std::string(c.prima) + " + " + c.testo + " sep " + sep.toStdString();
            // A "," or "." typed or pasted shows the locale's separator.
            const QString atteso = QString::fromLatin1(sep == QLatin1String(".") ? c.dopoP : c.dopo);
            EXPECT_EQ(f.Importo.Text(), atteso) << nome;
            double letto = -1;
            if (!f.Importo.Text().isEmpty()) {
                EXPECT_TRUE(LeggiNumero(f.Importo.Text(), letto)) << nome;
            }
            EXPECT_DOUBLE_EQ(letto, c.valore) << nome;
        }
    }
}

// One rule for every number box, typed or pasted, under either separator: a minus only in a box
// that takes negatives and only first, one decimal separator with a digit ("0" put in before one
// typed first), a "%" only last in a percentage box. What the box shows reads as the number it
// shows (a lone minus is a signed number being typed).
TEST_F(TastiTest, ANumberBoxKeepsANumber)
{
    const struct {
        Filtro filtro;
        int tipo;
        bool incollato;
        const char* testo;
        const char* dopo; // with "," as separator
    } casi[] = {
        {Filtro::Decimali, TastiDecimali, false, "3-", "3"},
        {Filtro::Decimali, TastiDecimali, false, "5-5", "55"},
        {Filtro::Decimali, TastiDecimali, false, "-5", "5"},
        {Filtro::Decimali, TastiDecimali, false, ",5", "0,5"},
        {Filtro::Decimali, TastiDecimali, true, "3-", ""},
        {Filtro::Decimali, TastiDecimali, true, ",", ""},
        {Filtro::Decimali, TastiDecimali, true, ",5", ",5"},
        {Filtro::Segno, TastiDecimaliSegno, false, "-5", "-5"},
        {Filtro::Segno, TastiDecimaliSegno, false, "5-5", "55"},
        {Filtro::Segno, TastiDecimaliSegno, false, "--5", "-5"},
        {Filtro::Segno, TastiDecimaliSegno, false, "-,5", "-0,5"},
        {Filtro::Segno, TastiDecimaliSegno, false, "-", "-"},
        {Filtro::Segno, TastiDecimaliSegno, true, "-1,5", "-1,5"},
        {Filtro::Segno, TastiDecimaliSegno, true, "1-", ""},
        {Filtro::Percentuale, TastiPercentuale, false, "22%", "22%"},
        {Filtro::Percentuale, TastiPercentuale, false, "%5", "5"},
        {Filtro::Percentuale, TastiPercentuale, false, "2%2", "2%"},
        {Filtro::Percentuale, TastiPercentuale, false, "-2", "2"},
        {Filtro::Percentuale, TastiPercentuale, true, "%", ""},
    };
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            Maschera f;
            f.filtri[&f.Importo] = c.filtro;
            FiltroCasella(f.Importo, c.tipo);
            f.Show();
            f.Importo.SetFocus();
            DoEvents();
            const QString testo = QString::fromLatin1(c.testo);
            if (c.incollato) {
                QApplication::clipboard()->setText(testo);
                test::pressKey('V', vbCtrlMask);
            } else {
                test::typeText(testo);
            }
            const std::string nome = std::string(c.incollato ? "pasted " : "typed ") + c.testo + " kind " +
                                     std::to_string(c.tipo) + " sep " + sep.toStdString();
            const QString shown = f.Importo.Text();
            EXPECT_EQ(shown, QString::fromLatin1(c.dopo).replace(QLatin1Char(','), sep)) << nome;
            QString numero = shown;
            numero.remove(QLatin1Char('%'));
            double letto = 0;
            if (!numero.trimmed().isEmpty() && numero != QLatin1String("-")) {
                EXPECT_TRUE(LeggiNumero(numero, letto)) << nome;
            }
        }
    }
}

TEST(TestoNumeroAmmesso, TheTextsANumberBoxHolds)
{
    const struct {
        const char* testo;
        bool decimale, segno, percentuale;
    } casi[] = {
        {"", true, true, true},       {"  ", true, true, true},     {" 12,5 ", true, true, true},
        {"12.", true, true, true},    {".5", true, true, true},     {",", false, false, false},
        {"-", false, true, false},    {"-,", false, false, false},  {"-0,5", false, true, false},
        {"3-", false, false, false},  {"5-5", false, false, false}, {"1,2,3", false, false, false},
        {"1 2", false, false, false}, {"22%", false, false, true},  {"%", false, false, false},
        {"2%2", false, false, false}, {"1e5", false, false, false}, {"12A", false, false, false},
    };
    for (const auto& c : casi) {
        const QString t = QString::fromLatin1(c.testo);
        EXPECT_EQ(TestoNumeroAmmesso(t, TastiDecimali), c.decimale) << c.testo;
        EXPECT_EQ(TestoNumeroAmmesso(t, TastiDecimaliSegno), c.segno) << c.testo;
        EXPECT_EQ(TestoNumeroAmmesso(t, TastiPercentuale), c.percentuale) << c.testo;
    }
}

// A paste passes the filter of the box's keys: refused whole when a character would be refused,
// capitals and the separator as typing gives them, cut at the box's length at whole characters;
// what the box shows is what is stored. By Ctrl+V and by the box's own menu.
TEST_F(TastiTest, APasteObeysTheBoxItLandsIn)
{
    const QString faccina = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct {
        int tipo;
        int limite;
        const char* prima;
        QString incollato;
        QString dopo;
    } casi[] = {
        {TastiNumeri, 2, "", "-5", ""},
        {TastiNumeri, 2, "", "1e5", ""},
        {TastiNumeri, 2, "", "4 2", ""},
        {TastiNumeri, 2, "", "3\t4", ""},     // a tab is a blank
        {TastiNumeri, 2, "", "42\r\n17", ""}, // a second line: refused whole, with a word
        {TastiNumeri, 2, "", "42\r\n", "42"}, // a trailing line break loses nothing
        {TastiMaiuscole, 9, "", "ab\tcd", "AB CD"},
        {TastiNumeri, 2, "", "42", "42"},
        {TastiNumeri, 2, "", "123", "12"},
        {TastiNumeri, 2, "7", "3", "73"},
        {TastiNumeri, 2, "73", "1", "73"},
        {TastiDecimali, 0, "", "-1.5", ""},
        {TastiDecimaliSegno, 0, "", "-1.5", "-1,5"},
        {TastiDecimali, 0, "", "1,5 EUR", ""},
        {TastiPercentuale, 0, "", "5%", "5%"},
        {TastiPercentuale, 0, "", "5 %", ""},
        {TastiDate, 10, "", "01/02/2012", "01/02/2012"},
        {TastiDate, 10, "", "1-2-2012", ""},
        {TastiMaiuscole, 5, "", "abc", "ABC"},
        {TastiMaiuscole, 5, "", "abcdefg", "ABCDE"},
        {TastiMaiuscole, 2, "", "ab" + faccina, "AB"}, // places are characters, an emoji one
        {TastiMaiuscole, 3, "", "ab" + faccina, "AB" + faccina},
        {TastiMaiuscole, 3, "x", faccina + "yz", "x" + faccina + "Y"},
        {TastiLiberi, 4, "", "ab cd", "ab c"},
        {TastiLiberi, 3, "",
         QString::fromUtf8("e\xCC\x81"
                           "e\xCC\x81"
                           "ab"),
         QString::fromUtf8("\xC3\xA9\xC3\xA9"
                           "a")}, // each letter and its accent one place, composed
    };
    ScriptedResponder risposte;
    for (const bool menu : {false, true}) {
        const QString sep = menu ? QStringLiteral(".") : QStringLiteral(",");
        ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            Maschera f;
            PreparaDescrizione(f, c.tipo, c.limite, c.prima);
            f.Descrizione.SetFocus();
            DoEvents();
            f.Descrizione.setSelStart(int(f.Descrizione.Text().size()));
            QApplication::clipboard()->setText(c.incollato);
            if (menu)
                f.Descrizione.lineEdit()->paste();
            else
                test::pressKey('V', vbCtrlMask);
            DoEvents(); // a full box moves on: the queued key lands here
            QString atteso = c.dopo;
            if (TastiNumerici(c.tipo))
                atteso.replace(QLatin1Char(','), sep);
            EXPECT_EQ(f.Descrizione.Text(), atteso)
                << c.tipo << " " << c.prima << " + " << c.incollato.toStdString() << (menu ? " menu" : " Ctrl+V");
        }
    }
}

// Every character pasted passes the box's filter, whatever it shares with the text it replaces
// or lands beside; the text around it, set by the program, is kept as it is.
TEST_F(TastiTest, EveryPastedCharacterPassesTheFilter)
{
    const struct {
        int tipo;
        int limite;
        const char* prima;     // set by the program
        int inizio, lunghezza; // the selection pasted over (none: at the caret)
        const char* incollato;
        const char* dopo;
    } casi[] = {
        // Over a selection that shares its head and its tail with the paste.
        {TastiMaiuscole, 0, "abcxyz", 1, 4, "bqy", "aBQYz"},
        {TastiMaiuscole, 0, "vecchio", 0, 7, "venduto", "VENDUTO"},
        {TastiMaiuscole, 5, "abcde", 1, 3, "bcdxy", "aBCDe"},
        {TastiNumeri, 0, "a12b", 1, 2, "13", "a13b"},
        {TastiNumeri, 0, "a12b", 0, 4, "a15b", "a12b"},
        {TastiDate, 0, "1-2", 1, 1, "-", "1-2"},
        {TastiDate, 0, "01-02", 0, 5, "01/03", "01/03"},
        {TastiDecimali, 0, "1.50", 0, 4, "1.75", "1,75"},
        // At the caret, between characters the paste shares.
        {TastiMaiuscole, 0, "aa", 1, 0, "aa", "aAAa"},
        {TastiMaiuscole, 0, "ab", 1, 0, "ab", "aABb"},
        {TastiNumeri, 0, "1x1", 1, 0, "1", "11x1"},
        {TastiNumeri, 0, "1x1", 2, 0, "x", "1x1"},
        // The whole text.
        {TastiMaiuscole, 0, "https://vecchio.example/x", 0, 25, "https://nuovo.example/x", "HTTPS://NUOVO.EXAMPLE/X"},
        {TastiMaiuscole, 0, "abc", 0, 3, "abc", "ABC"},
        {TastiNumeri, 0, "12a", 0, 3, "12a", "12a"},
        // Nothing pasted: the selection goes, the rest stays as the program set it.
        {TastiMaiuscole, 0, "abc", 1, 1, "", "ac"},
        {TastiNumeri, 0, "1a2", 1, 1, "", "12"},
    };
    ImpostaSeparatoreDecimale(QStringLiteral(","));
    for (const auto& c : casi) {
        Maschera f;
        PreparaDescrizione(f, c.tipo, c.limite, c.prima);
        const std::string nome = std::to_string(c.tipo) + " " + c.prima + " [" + std::to_string(c.inizio) + "," +
                                 std::to_string(c.lunghezza) + "] + " + c.incollato;
        ASSERT_EQ(f.Descrizione.Text(), c.prima) << nome << ": the program's text passes as it is";
        testsupport::Guida(f).incolla(f.Descrizione, QString::fromLatin1(c.incollato), c.inizio, c.lunghezza);
        EXPECT_EQ(f.Descrizione.Text(), QString::fromLatin1(c.dopo)) << nome;
    }

    // The edit looking at its text (as when the box is left for another window, the selection
    // kept) changes nothing: the next paste touches only the text it puts in.
    Maschera f;
    f.Show();
    FiltroCasella(f.Descrizione, TastiMaiuscole);
    f.Descrizione.setText(QStringLiteral("abcxyz"));
    testsupport::Guida g(f);
    g.fuoco(f.Descrizione);
    f.Descrizione.setSelStart(1);
    f.Descrizione.setSelLength(4);
    EXPECT_TRUE(f.Descrizione.lineEdit()->hasAcceptableInput());
    EXPECT_EQ(f.Descrizione.Text(), "abcxyz");
    g.incolla(f.Descrizione, QStringLiteral("q"), 6, 0);
    EXPECT_EQ(f.Descrizione.Text(), "abcxyzQ");
}

// Undo and redo, by Ctrl+Z and by the box's own menu, give back the box's earlier text as it
// was, the program's characters that its keys refuse included; the box then takes keys as ever.
TEST_F(TastiTest, UndoAndRedoGiveBackTheBoxsOwnText)
{
    // The items of the box's own menu: Undo, Redo, a line, Cut, Copy, Paste.
    enum Voce { Annulla = 0, Ripeti = 1, Incolla = 5 };
    const auto voce = [](QLineEdit* edit, Voce v) {
        emit edit->customContextMenuRequested(QPoint(2, 2));
        DoEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().size() <= v)
            return false;
        QAction* a = menu->actions().at(v);
        const bool attiva = a->isEnabled();
        a->trigger();
        menu->close();
        DoEvents();
        return attiva;
    };
    Maschera f;
    FiltroCasella(f.Descrizione, TastiNumeri);
    f.Show();
    testsupport::Guida g(f);
    QLineEdit* edit = f.Descrizione.lineEdit();
    for (const bool menu : {false, true}) {
        const std::string modo = menu ? "menu" : "Ctrl+Z";
        f.Descrizione.setText(QStringLiteral("12a"));
        g.fuoco(f.Descrizione);
        f.Descrizione.setSelStart(3);
        g.tasto(vbKeyBack);
        ASSERT_EQ(f.Descrizione.Text(), "12") << modo;
        if (menu)
            ASSERT_TRUE(voce(edit, Annulla)) << modo;
        else
            g.tasto('Z', vbCtrlMask);
        EXPECT_EQ(f.Descrizione.Text(), "12a") << modo;
        EXPECT_TRUE(edit->isRedoAvailable()) << modo;
        f.Descrizione.setSelStart(3);
        g.digita(QStringLiteral("3"));
        EXPECT_EQ(f.Descrizione.Text(), "12a3") << modo;
        if (menu) {
            ASSERT_TRUE(voce(edit, Annulla)) << modo;
            EXPECT_EQ(f.Descrizione.Text(), "12a") << modo;
            ASSERT_TRUE(voce(edit, Ripeti)) << modo;
            EXPECT_EQ(f.Descrizione.Text(), "12a3") << modo;
        }
        // The box's text is what it shows: a paste over the selection diffs against it.
        g.incolla(f.Descrizione, QStringLiteral("9"), 2, 1);
        EXPECT_EQ(f.Descrizione.Text(), "1293") << modo;
    }

    // A paste the filter changes (capitals) is taken back by Ctrl+Z, by Ctrl+V or the menu alike.
    FiltroCasella(f.Descrizione, TastiMaiuscole);
    for (const bool menu : {false, true}) {
        const std::string modo = menu ? "menu" : "Ctrl+V";
        f.Descrizione.setText(QStringLiteral("abc"));
        if (menu) {
            g.fuoco(f.Descrizione);
            f.Descrizione.setSelStart(1);
            f.Descrizione.setSelLength(1);
            QApplication::clipboard()->setText(QStringLiteral("xy"));
            ASSERT_TRUE(voce(edit, Incolla)) << modo;
        } else {
            g.incolla(f.Descrizione, QStringLiteral("xy"), 1, 1);
        }
        EXPECT_EQ(f.Descrizione.Text(), "aXYc") << modo;
        g.tasto('Z', vbCtrlMask);
        EXPECT_EQ(f.Descrizione.Text(), "abc") << modo;
    }
}

TEST_F(TastiTest, AFullBoxMovesOnAfterTheCharacterLands)
{
    Maschera f;
    f.Show();
    ASSERT_EQ(f.ActiveControl(), &f.Codice);
    test::typeText(QStringLiteral("i"));
    EXPECT_EQ(f.ActiveControl(), &f.Codice);
    test::typeText(QStringLiteral("t"));
    EXPECT_EQ(f.Codice.Text(), "IT");
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);

    // Typing over a fully selected one-character text stays in the box.
    f.Codice.setText(QStringLiteral("I"));
    f.Codice.SetFocus(); // selects it
    test::typeText(QStringLiteral("d"));
    EXPECT_EQ(f.Codice.Text(), "D");
    EXPECT_EQ(f.ActiveControl(), &f.Codice);
    // A box without a maximum length never moves on.
    f.Descrizione.SetFocus();
    test::typeText(QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);
}

// A box's places are characters as its column stores them: an accent typed after its letter takes
// no place (the two composed are one), and one typed first in the box the focus has just moved to
// joins the character that filled the box before it; a skin tone is a character of its own, refused
// when the box it belongs to is full, never left alone in the next one.
TEST_F(TastiTest, AnAccentNeverFillsABoxNorStartsTheNextOne)
{
    Maschera f;
    f.Show();
    const auto tasto = [](char32_t c) { test::typeText(QString::fromUcs4(&c, 1)); };
    const QString pollice = QString::fromUcs4(U"\U0001F44D");
    const QString tono = QString::fromUcs4(U"\U0001F3FD");
    ASSERT_EQ(f.ActiveControl(), &f.Codice);
    tasto(U'e');
    tasto(U'\u0301');
    EXPECT_EQ(f.ActiveControl(), &f.Codice) << "one place taken";
    tasto(U'x');
    EXPECT_EQ(f.Codice.Text(), QStringLiteral("\u00C9X"));
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);

    struct Caso {
        const char* nome;
        QString tasti;  // typed into Codice, the last filling it
        QString segno;  // typed next, in Descrizione
        QString codice; // Codice afterwards
    };
    const Caso casi[] = {
        {"accent after the filling letter", "ie", QStringLiteral("\u0301"), QStringLiteral("I\u00C9")},
        {"skin tone after the filling emoji", QStringLiteral("a") + pollice, tono, QStringLiteral("A") + pollice},
    };
    for (const Caso& c : casi) {
        f.Codice.setText(QString());
        f.Descrizione.setText(QStringLiteral("PRIMA"));
        f.Codice.SetFocus();
        for (const char32_t k : c.tasti.toUcs4())
            tasto(k);
        ASSERT_EQ(f.ActiveControl(), &f.Descrizione) << c.nome;
        for (const char32_t k : c.segno.toUcs4())
            tasto(k);
        EXPECT_EQ(f.Codice.Text(), c.codice) << c.nome;
        EXPECT_EQ(f.Descrizione.Text(), "PRIMA") << c.nome << ": nothing lands alone in the next box";
        EXPECT_EQ(f.ActiveControl(), &f.Descrizione) << c.nome;
        tasto(U'z');
        EXPECT_EQ(f.Descrizione.Text(), "Z") << c.nome;
    }
}

// A character of two code units (an emoji) fills one place: the box of two places moves on with
// the letter after it. A letter whose accent has no composed form is two characters of its column,
// so the box is full with it and moves on: the letter after it goes to the next box.
TEST_F(TastiTest, ACharacterOfSeveralCodeUnitsFillsOnePlace)
{
    Maschera f;
    f.Show();
    const struct {
        const char* nome;
        QString tasti; // typed key by key into Codice (two places)
        QString codice;
    } casi[] = {
        {"emoji", QString::fromUcs4(U"\U0001F44Dx"), QString::fromUcs4(U"\U0001F44DX")},
        {"accent without a composed letter", QStringLiteral("q\u0301x"), QStringLiteral("Q\u0301")},
    };
    for (const auto& c : casi) {
        f.Codice.setText(QString());
        f.Codice.SetFocus();
        for (const char32_t k : c.tasti.toUcs4())
            test::typeText(QString::fromUcs4(&k, 1));
        EXPECT_EQ(f.Codice.Text(), c.codice) << c.nome;
        EXPECT_EQ(f.ActiveControl(), &f.Descrizione) << c.nome << ": the box is full";
    }
}

TEST_F(TastiTest, EnterDownUpAndCtrlR)
{
    Maschera f;
    f.Importo.setEnabled(false);
    f.Show();
    test::pressKey(vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);
    test::pressKey(vbKeyDown); // Importo is disabled
    EXPECT_EQ(f.ActiveControl(), &f.Data);
    EXPECT_FALSE(tastiera.DirezioneIndietro);
    test::pressKey(vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);
    EXPECT_TRUE(tastiera.DirezioneIndietro);
    test::pressKey(vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.Codice);
    test::pressKey(vbKeyUp); // wraps to the last box
    EXPECT_EQ(f.ActiveControl(), &f.Data);

    f.Descrizione.setText(QStringLiteral("ORIGINALE"));
    f.Descrizione.SetFocus();
    EXPECT_EQ(tastiera.TestoIniziale, "ORIGINALE");
    test::typeText(QStringLiteral("nuovo"));
    EXPECT_EQ(f.Descrizione.Text(), "NUOVO");
    test::pressKey(vbKeyR, vbCtrlMask);
    EXPECT_EQ(f.Descrizione.Text(), "ORIGINALE");
    EXPECT_EQ(f.Descrizione.SelLength(), 9);
}

TEST_F(TastiTest, SelectionClearingAndEnterAsTab)
{
    Maschera f;
    f.Show();
    const QString lungo(120, QChar('A'));
    f.Descrizione.setText(lungo);
    SelezionaTesto(f.Descrizione);
    EXPECT_EQ(f.Descrizione.SelStart(), 0);
    EXPECT_EQ(f.Descrizione.SelLength(), 100);
    EXPECT_EQ(tastiera.TestoIniziale, lungo);

    PulisciCampo(f.Codice);
    EXPECT_EQ(f.Codice.Text(), "  ");
    PulisciCampo(f.Descrizione);
    EXPECT_EQ(f.Descrizione.Text(), " ");

    f.Codice.SetFocus();
    InvioTab(vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Codice);
    DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);
    InvioTab(vbKeyDown);
    DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Descrizione);
}

TEST_F(TastiTest, GridRowSelection)
{
    Maschera f;
    MSFlexGrid g{f, "Lista", {100, 2000, 6000, 2000}};
    g.setCols(4);
    g.AddItem(QStringLiteral("\tA\tB\tC"));
    g.AddItem(QStringLiteral("\tD\tE\tF"));
    g.setRow(2);
    g.setCol(2);
    SelezionaGriglia(g);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.ColSel(), 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.RowSel(), 2);
}

// The exit buttons: what the box being left sees, and what is left marked once the focus has moved.
TEST(TastiUscita, TheExitButtonsMarkTheSkipOfTheBoxCheck)
{
    enum class Passo { ClicUscita, FuocoUscita, ClicConferma, ClicUscitaPoiCasella, ClicUscitaPoiConferma };
    struct Caso {
        const char* nome;
        SegnoUscita segno;
        // Both buttons clear the mark when they lose the focus; CONFERMA alone when it is pressed.
        std::optional<Commiato> commiato;
        Passo passo;
        bool allaPerdita; // what the box's LostFocus sees
        bool dopo;
    };
    const std::vector<Caso> casi = {
        {"mouse on USCITA", SegnoUscita::Mouse, {}, Passo::ClicUscita, true, true},
        {"mouse on USCITA, focus too", SegnoUscita::MouseOFuoco, Commiato::Fuoco, Passo::ClicUscita, true, true},
        {"focus reaching USCITA, mouse only", SegnoUscita::Mouse, {}, Passo::FuocoUscita, false, false},
        // The box loses the focus before the button takes it: where the focus goes tells.
        {"focus reaching USCITA", SegnoUscita::MouseOFuoco, {}, Passo::FuocoUscita, true, true},
        {"mouse on CONFERMA", SegnoUscita::MouseOFuoco, Commiato::Fuoco, Passo::ClicConferma, false, false},
        {"back to a box: the window clears it", SegnoUscita::Mouse, {}, Passo::ClicUscitaPoiCasella, true, true},
        {"back to a box: cleared on leaving USCITA", SegnoUscita::MouseOFuoco, Commiato::Fuoco,
         Passo::ClicUscitaPoiCasella, true, false},
        {"mouse on CONFERMA, cleared by its press", SegnoUscita::Mouse, Commiato::Mouse, Passo::ClicConferma, false,
         false},
        {"USCITA then CONFERMA: the window clears it",
         SegnoUscita::Mouse,
         {},
         Passo::ClicUscitaPoiConferma,
         true,
         true},
        {"USCITA then CONFERMA: cleared by its press", SegnoUscita::Mouse, Commiato::Mouse,
         Passo::ClicUscitaPoiConferma, true, false},
        {"USCITA then a box: only a press on CONFERMA clears", SegnoUscita::Mouse, Commiato::Mouse,
         Passo::ClicUscitaPoiCasella, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Maschera f;
        int premutiArray = 0;
        f.cmdRt.MouseDown = [&](int, int, int, float, float) { ++premutiArray; };
        f.tasti.uscita(f.cmdRt[1], c.segno);
        if (c.commiato)
            f.tasti.finoAlCommiato(f.cmdRt[0], *c.commiato);
        if (c.commiato == Commiato::Fuoco)
            f.tasti.finoAlCommiato(f.cmdRt[1]);
        f.Show();
        f.Descrizione.SetFocus();
        DoEvents();
        std::optional<bool> visto;
        f.Descrizione.LostFocus = [&] { visto = f.tasti.saltaControllo(); };
        switch (c.passo) {
        case Passo::ClicUscita: test::click(f.cmdRt[1]); break;
        case Passo::FuocoUscita: f.cmdRt[1].SetFocus(); break;
        case Passo::ClicConferma: test::click(f.cmdRt[0]); break;
        case Passo::ClicUscitaPoiCasella:
            test::click(f.cmdRt[1]);
            test::click(f.Codice);
            break;
        case Passo::ClicUscitaPoiConferma:
            test::click(f.cmdRt[1]);
            test::click(f.cmdRt[0]);
            break;
        }
        DoEvents();
        ASSERT_TRUE(visto.has_value());
        EXPECT_EQ(*visto, c.allaPerdita);
        EXPECT_EQ(f.tasti.saltaControllo(), c.dopo);
        // The window's own handlers of the buttons still run.
        const int clic = c.passo == Passo::FuocoUscita ? 0 : c.passo == Passo::ClicUscitaPoiConferma ? 2 : 1;
        EXPECT_EQ(premutiArray, clic);
        EXPECT_EQ(int(f.premuti.size()), clic);
        f.tasti.segnaSalto(false);
        EXPECT_FALSE(f.tasti.saltaControllo());
    }
}
