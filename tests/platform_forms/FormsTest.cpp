// The form kit: event order, keys, focus, modal windows, unload, controls.
#include "platform/forms/forms.h"

#include "support/ciclo.h"
#include "support/screenshot.h"
#include "support/sopra.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QDir>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>
#include <QListWidget>
#include <QListView>
#include <QScrollBar>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace forms;

namespace {

// A small window that logs its events.
class Prova : public Form {
public:
    explicit Prova(const QString& name = QStringLiteral("Prova")) : Form(name)
    {
        setCaption(QStringLiteral("PROVA"));
        Move(0, 0, 6000, 4000);
        for (Control* c : std::initializer_list<Control*>{&Text1, &Text2, &Text3, &cmdOk, &cmdUscita}) {
            const QString n = c->Name();
            c->GotFocus = [this, n] { log << n + ".GotFocus"; };
            c->LostFocus = [this, n] { log << n + ".LostFocus"; };
            c->MouseDown = [this, n](int, int, float, float) { log << n + ".MouseDown"; };
            c->MouseUp = [this, n](int, int, float, float) { log << n + ".MouseUp"; };
            c->Click = [this, n] { log << n + ".Click"; };
        }
    }
    TextBox Text1{*this, "Text1", {100, 100, 1500, 300}};
    TextBox Text2{*this, "Text2", {100, 500, 1500, 300}};
    TextBox Text3{*this, "Text3", {100, 900, 1500, 300}};
    CommandButton cmdOk{*this, "cmdOk", {2000, 100, 1200, 375}, "&CONFERMA"};
    CommandButton cmdUscita{*this, "cmdUscita", {2000, 600, 1200, 375}, "&USCITA"};
    QStringList log;
    std::function<void(int&, int)> onKeyDown;
    std::function<void(int&)> onKeyPress;
    std::function<void(int&, int)> onQueryUnload;
    std::function<void()> onLoad, onActivate;

protected:
    void Form_Load() override
    {
        log << "Load";
        if (onLoad)
            onLoad();
    }
    void Form_Activate() override
    {
        log << "Activate";
        if (onActivate)
            onActivate();
    }
    void Form_KeyDown(int& k, int s) override
    {
        log << QStringLiteral("Form.KeyDown %1 %2").arg(k).arg(s);
        if (onKeyDown)
            onKeyDown(k, s);
    }
    void Form_KeyPress(int& k) override
    {
        log << QStringLiteral("Form.KeyPress %1").arg(k);
        if (onKeyPress)
            onKeyPress(k);
    }
    void Form_KeyUp(int& k, int s) override { log << QStringLiteral("Form.KeyUp %1 %2").arg(k).arg(s); }
    void Form_QueryUnload(int& cancel, int mode) override
    {
        log << QStringLiteral("QueryUnload %1").arg(mode);
        if (onQueryUnload)
            onQueryUnload(cancel, mode);
    }
    void Form_Unload(int&) override { log << "Unload"; }
};

QStringList without(const QStringList& log, const QString& prefix)
{
    QStringList r;
    for (const auto& s : log)
        if (!s.startsWith(prefix))
            r << s;
    return r;
}

} // namespace

TEST(FormsMouse, ButtonMouseDownRunsBeforeTheBoxLosesTheFocus)
{
    Prova f;
    f.Show();
    ASSERT_EQ(f.ActiveControl(), &f.Text1);
    f.log.clear();
    test::click(f.cmdOk);
    EXPECT_EQ(f.log,
              (QStringList{"cmdOk.MouseDown", "Text1.LostFocus", "cmdOk.GotFocus", "cmdOk.MouseUp", "cmdOk.Click"}));
    EXPECT_EQ(f.ActiveControl(), &f.cmdOk);
}

TEST(FormsKeys, MaxLengthLimitsTypingOnly)
{
    Prova f;
    f.Show();
    f.Text1.setMaxLength(2);
    test::typeText(QStringLiteral("abc"), &f.Text1);
    EXPECT_EQ(f.Text1.Text(), "ab");
    const QString fifty(50, QChar('X'));
    f.Text1.setText(fifty);
    EXPECT_EQ(f.Text1.Text(), fifty);
    f.Text2.setText(QStringLiteral("ABCDEF"));
    f.Text2.setMaxLength(3); // a lowered limit does not cut
    EXPECT_EQ(f.Text2.Text(), "ABCDEF");
    // Typing over a selection replaces it within the limit.
    f.Text1.setText(QStringLiteral("AB"));
    f.Text1.setSelStart(0);
    f.Text1.setSelLength(2);
    test::typeText(QStringLiteral("z"), &f.Text1);
    EXPECT_EQ(f.Text1.Text(), "z");
}

TEST(FormsKeys, KeyPreviewOrderAndKeyPressReplacement)
{
    Prova f;
    f.setKeyPreview(true);
    f.Show();
    f.Text1.KeyDown = [&](int& k, int s) { f.log << QStringLiteral("Text1.KeyDown %1 %2").arg(k).arg(s); };
    f.Text1.KeyPress = [&](int& k) {
        f.log << QStringLiteral("Text1.KeyPress %1").arg(k);
        if (k == 'a')
            k = 'B';
        if (k == 'x')
            k = 0;
    };
    f.Text1.KeyUp = [&](int& k, int s) { f.log << QStringLiteral("Text1.KeyUp %1 %2").arg(k).arg(s); };
    f.log.clear();
    test::typeText(QStringLiteral("a"), &f.Text1);
    EXPECT_EQ(f.log, (QStringList{"Form.KeyDown 65 0", "Text1.KeyDown 65 0", "Form.KeyPress 97", "Text1.KeyPress 97",
                                  "Form.KeyUp 65 0", "Text1.KeyUp 65 0"}));
    test::typeText(QStringLiteral("xc"), &f.Text1);
    EXPECT_EQ(f.Text1.Text(), "Bc");

    // KeyCode 0 in the form stops the control's KeyDown; the form's KeyPress 0 swallows.
    f.onKeyDown = [](int& k, int) {
        if (k == vbKeyD)
            k = 0;
    };
    f.onKeyPress = [](int& k) {
        if (k == 'd')
            k = 0;
    };
    f.log.clear();
    test::typeText(QStringLiteral("d"), &f.Text1);
    EXPECT_EQ(f.log, (QStringList{"Form.KeyDown 68 0", "Form.KeyPress 100", "Form.KeyUp 68 0", "Text1.KeyUp 68 0"}));
    EXPECT_EQ(f.Text1.Text(), "Bc");
}

TEST(FormsKeys, FunctionKeysCarryWindowsCodesAndModifierMask)
{
    Prova f;
    f.setKeyPreview(true);
    f.Show();
    struct Caso {
        int key, shift;
        QString seen;
    } casi[] = {
        {vbKeyF2, 0, "Form.KeyDown 113 0"},
        {vbKeyF2, vbShiftMask | vbCtrlMask, "Form.KeyDown 113 3"},
        {vbKeyReturn, 0, "Form.KeyDown 13 0"},
        {vbKeyEscape, 0, "Form.KeyDown 27 0"},
        {vbKeyUp, 0, "Form.KeyDown 38 0"},
        {vbKeyDown, vbAltMask, "Form.KeyDown 40 4"},
        {vbKeyF9, vbCtrlMask | vbAltMask, "Form.KeyDown 120 6"},
    };
    for (const auto& c : casi) {
        f.log.clear();
        test::pressKey(c.key, c.shift);
        EXPECT_TRUE(f.log.contains(c.seen)) << c.seen.toStdString() << " in " << f.log.join('|').toStdString();
    }
    EXPECT_TRUE(f.Loaded()) << "Esc closes nothing";
    EXPECT_TRUE(f.Visible());
}

TEST(FormsKeys, AccessKeyPressesTheButtonAfterMovingTheFocus)
{
    Prova f;
    f.Show();
    f.log.clear();
    test::pressKey(vbKeyU, vbAltMask);
    EXPECT_EQ(without(f.log, "Form."), (QStringList{"Text1.LostFocus", "cmdUscita.GotFocus", "cmdUscita.Click"}));
    // Enter presses the focused button; no button is a default button elsewhere.
    f.Text2.SetFocus();
    f.log.clear();
    test::pressKey(vbKeyReturn);
    EXPECT_FALSE(f.log.join('|').contains("Click"));
    f.cmdOk.SetFocus();
    f.log.clear();
    test::pressKey(vbKeyReturn);
    EXPECT_TRUE(f.log.contains("cmdOk.Click"));
}

TEST(FormsKeys, ARepeatedAccessKeyMovesTheFocusAlongItsControlsAndPressesNothing)
{
    Prova f;
    // Two buttons with one caption, a third with the same letter, in tab order after the boxes.
    CommandButton primo{f, "primo", {3500, 100, 1200, 375}, "&RIQUADRI"};
    CommandButton secondo{f, "secondo", {3500, 600, 1200, 375}, "&RIQUADRI"};
    CommandButton terzo{f, "terzo", {3500, 1100, 1200, 375}, "&RICERCA"};
    QStringList premuti;
    for (CommandButton* b : {&primo, &secondo, &terzo})
        b->Click = [&premuti, b] { premuti << b->Name(); };
    f.Show();
    const auto altR = [] {
        test::pressKey(vbKeyR, vbAltMask);
        DoEvents();
    };
    // From a box before them: the first, then each next one, wrapping.
    for (Control* atteso : std::initializer_list<Control*>{&primo, &secondo, &terzo, &primo}) {
        altR();
        EXPECT_EQ(f.ActiveControl(), atteso) << atteso->Name().toStdString();
    }
    EXPECT_TRUE(premuti.isEmpty()) << premuti.join(' ').toStdString();
    // From a control between them: the next one after it.
    f.cmdOk.SetFocus();
    DoEvents();
    secondo.SetFocus();
    DoEvents();
    altR();
    EXPECT_EQ(f.ActiveControl(), &terzo);
    EXPECT_TRUE(premuti.isEmpty());

    // A control that cannot take the focus does not count: with one left, the key presses it.
    secondo.setEnabled(false);
    terzo.setVisible(false);
    f.Text1.SetFocus();
    DoEvents();
    altR();
    EXPECT_EQ(f.ActiveControl(), &primo);
    EXPECT_EQ(premuti, QStringList{"primo"});
}

TEST(FormsKeys, ALabelWithARepeatedAccessKeyStandsForTheControlAfterIt)
{
    Prova f;
    // "&Codice" before Text2 (tab order: label, Text2), a button with the same letter.
    Label etichetta{f, "etichetta", {3500, 100, 1200, 300}, "&Codice"};
    CommandButton conferma{f, "conferma", {3500, 600, 1200, 375}, "&CONFERMA"};
    f.TabOrder({&f.Text1, &etichetta, &f.Text2, &f.Text3, &f.cmdOk, &f.cmdUscita, &conferma});
    int premuto = 0;
    conferma.Click = [&] { ++premuto; };
    f.cmdOk.Click = [&] { ++premuto; };
    f.Show();
    // Three controls have "C": Text2 (through the label), cmdOk, conferma.
    for (Control* atteso : std::initializer_list<Control*>{&f.Text2, &f.cmdOk, &conferma, &f.Text2}) {
        test::pressKey(vbKeyC, vbAltMask);
        DoEvents();
        EXPECT_EQ(f.ActiveControl(), atteso) << atteso->Name().toStdString();
    }
    EXPECT_EQ(premuto, 0);
}

// A menu title takes its access key before any control: a title without items runs its command,
// one with items opens its menu, and no button is pressed nor focused; a key no title has is the
// controls' again.
TEST(FormsKeys, AMenuTitleTakesItsAccessKeyBeforeAnyControl)
{
    Prova f;
    Menu comando{f, "comando", "&Certificati/Documenti"};
    Menu archivi{f, "archivi", "&Archivi"};
    Menu voce{archivi, "voce", "&A) Anagrafiche"};
    CommandButton aggiungi{f, "aggiungi", {3500, 1100, 1200, 375}, "&AGGIUNGI"};
    QStringList premuti;
    comando.Click = [&] { premuti << "comando"; };
    f.cmdOk.Click = [&] { premuti << "cmdOk"; }; // "&CONFERMA"
    aggiungi.Click = [&] { premuti << "aggiungi"; };
    voce.Click = [&] { premuti << "voce"; };
    f.Show();
    Control* prima = f.ActiveControl();

    test::pressKey(vbKeyC, vbAltMask);
    DoEvents();
    EXPECT_EQ(premuti, QStringList{"comando"});
    EXPECT_EQ(f.ActiveControl(), prima);

    premuti.clear();
    test::pressKey(vbKeyA, vbAltMask);
    DoEvents();
    EXPECT_TRUE(premuti.isEmpty()) << premuti.join(' ').toStdString();
    EXPECT_EQ(f.ActiveControl(), prima);
    auto* bar = f.widget()->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->activeAction());
    EXPECT_EQ(bar->activeAction()->text(), "&Archivi");
    ASSERT_TRUE(bar->activeAction()->menu());
    EXPECT_TRUE(bar->activeAction()->menu()->isVisible());
    bar->activeAction()->menu()->close();
    DoEvents();

    // A title hidden or disabled leaves its key to the controls.
    comando.setEnabled(false);
    test::pressKey(vbKeyC, vbAltMask);
    DoEvents();
    EXPECT_EQ(premuti, QStringList{"cmdOk"});
}

TEST(FormsKeys, QueuedKeystrokesRunAfterTheCurrentEvent)
{
    Prova f;
    f.setKeyPreview(true);
    f.Show();
    Control* during = nullptr;
    f.onKeyDown = [&](int& k, int) {
        if (k == vbKeyF5) {
            SendKeys(QStringLiteral("{TAB}"));
            during = f.ActiveControl();
        }
    };
    test::pressKey(vbKeyF5); // pressKey handles what is pending once the key is over
    ASSERT_TRUE(f.ActiveControl());
    EXPECT_EQ(f.ActiveControl()->Name(), "Text2") << f.log.join('|').toStdString();
    EXPECT_EQ(during, &f.Text1);
    EXPECT_EQ(f.ActiveControl(), &f.Text2);

    SendKeys(QStringLiteral("+{TAB}"));
    EXPECT_EQ(f.ActiveControl(), &f.Text2);
    DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Text1);

    f.log.clear();
    SendKeys(QStringLiteral("%U"));
    DoEvents();
    EXPECT_TRUE(f.log.contains("cmdUscita.Click"));
    EXPECT_TRUE(f.log.contains("Form.KeyDown 18 4")) << f.log.join("|").toStdString();

    SendKeys(QStringLiteral("ab{BS}C"));
    f.Text1.SetFocus();
    f.Text1.setText(QString());
    DoEvents();
    EXPECT_EQ(f.Text1.Text(), "aC");
}

TEST(FormsFocus, TabOrderIsDataAndSkipsDisabledBoxes)
{
    Prova f;
    f.TabOrder({&f.Text3, &f.cmdOk, &f.Text1});
    f.Text2.setEnabled(false);
    f.Show();
    EXPECT_EQ(f.ActiveControl(), &f.Text3);
    test::pressKey(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.cmdOk);
    test::pressKey(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.Text1);
    test::pressKey(vbKeyTab); // Text2 is disabled
    EXPECT_EQ(f.ActiveControl(), &f.cmdUscita);
    test::pressKey(vbKeyTab); // wraps
    EXPECT_EQ(f.ActiveControl(), &f.Text3);
    test::pressKey(vbKeyTab, vbShiftMask);
    EXPECT_EQ(f.ActiveControl(), &f.cmdUscita);
}

TEST(FormsFocus, FocusChangeInsideAFocusHandlerIsQueued)
{
    Prova f;
    f.Show();
    f.Text2.LostFocus = [&] {
        f.log << "Text2.LostFocus";
        f.Text2.SetFocus(); // check failed: back to the box
        f.log << "after SetFocus";
    };
    f.Text2.SetFocus();
    f.log.clear();
    f.Text3.SetFocus();
    EXPECT_EQ(f.log, (QStringList{"Text2.LostFocus", "after SetFocus", "Text3.GotFocus"}));
    DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Text2);
    EXPECT_EQ(f.log.mid(3), (QStringList{"Text3.LostFocus", "Text2.GotFocus"}));
}

TEST(FormsModal, DriverScriptsAModalWindowAndActivateRules)
{
    ScriptedResponder boxes;
    Prova parent(QStringLiteral("Padre"));
    parent.Show();
    EXPECT_EQ(parent.log, (QStringList{"Load", "Text1.GotFocus", "Activate"}));

    Prova child(QStringLiteral("Figlio"));
    bool parentDisabledInput = false;
    test::ModalDriver driver(QStringLiteral("Figlio"), [&](Form& form) {
        auto& f = static_cast<Prova&>(form);
        EXPECT_TRUE(f.isShownModal());
        EXPECT_EQ(findForm(QStringLiteral("Figlio")), &f);
        // Keys to the window below are refused while the modal window is in front.
        parentDisabledInput = activeForm() == &f;
        test::typeText(QStringLiteral("abc"));
        test::click(f.cmdUscita);
        f.Unload();
    });
    child.cmdUscita.Click = [&] {
        child.log << "cmdUscita.Click";
        MsgBox(QStringLiteral("CIAO"));
    };
    parent.log.clear();
    child.Show(vbModal);
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_TRUE(parentDisabledInput);
    EXPECT_FALSE(child.Loaded());
    EXPECT_EQ(child.Text1.Text(), "abc");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "CIAO");
    // The child's Activate ran once (no Activate after its message box); the parent's focus
    // did not move (no LostFocus/GotFocus) and its Activate ran again when the child closed.
    EXPECT_EQ(child.log.count("Activate"), 1);
    EXPECT_EQ(parent.log, (QStringList{"Activate"}));
    EXPECT_EQ(parent.ActiveControl(), &parent.Text1);
}

TEST(FormsModal, ModalWindowWithoutDriverDoesNotWait)
{
    Prova f(QStringLiteral("SenzaDriver"));
    f.Show(vbModal);
    EXPECT_FALSE(f.Visible());
}

// Every wait for the user, scripted or not, passes the kit's hook first, with the hourglass of a
// busy moment already gone; the hourglass also goes when the event loop is about to wait.
TEST(FormsAttesa, EveryWaitForTheUserPassesTheHookWithTheHourglassGone)
{
    ScriptedResponder risposte;
    const FileDialogResponder file = setFileDialogResponder([](const FileDialogRequest&) { return QString(); });
    const PrintDialogResponder stampa =
        setPrintDialogResponder([](const PrintDialogRequest&) { return std::optional<PrintChoice>(); });
    QStringList attese;
    std::vector<int> puntatori;
    const UserWaitHook prima = setUserWaitHook([&](const QString& cosa) {
        attese << cosa;
        puntatori.push_back(Screen::MousePointer());
    });
    // The kit's hooks as they were, also when a check below ends the test.
    struct Ripristina {
        UserWaitHook attesa;
        FileDialogResponder file;
        PrintDialogResponder stampa;
        ~Ripristina()
        {
            setUserWaitHook(attesa);
            setFileDialogResponder(file);
            setPrintDialogResponder(stampa);
            Screen::setMousePointer(vbDefault);
        }
    } ripristina{prima, file, stampa};
    const std::pair<const char*, std::function<void()>> casi[] = {
        {"message box \"TESTO\"", [] { MsgBox(QStringLiteral("TESTO")); }},
        {"input box \"DOMANDA\"", [] { InputBox(QStringLiteral("DOMANDA")); }},
        {"modal window Modale",
         [] {
             Prova f(QStringLiteral("Modale"));
             f.Show(vbModal);
         }},
        {"file dialog \"APRI\"",
         [] {
             FileDialogRequest r;
             r.title = QStringLiteral("APRI");
             ShowOpen(r);
         }},
        {"print dialog", [] { ShowPrinter(PrintDialogRequest{}); }},
    };
    for (const auto& [cosa, attendi] : casi) {
        Screen::BusyUntilIdle();
        EXPECT_EQ(Screen::MousePointer(), vbHourglass) << cosa;
        const size_t passati = puntatori.size();
        attendi();
        ASSERT_EQ(puntatori.size(), passati + 1) << cosa << ": the hook was not passed once";
        EXPECT_EQ(attese.value(attese.size() - 1), QString::fromUtf8(cosa));
        EXPECT_EQ(puntatori.back(), vbDefault) << cosa;
    }
    Screen::BusyUntilIdle();
    EXPECT_TRUE(testsupport::AttendiCiclo([] { return Screen::MousePointer() == vbDefault; }, 5000))
        << "the pointer stays busy once the program is idle";
    // A pointer the program sets itself stays until it sets another.
    Screen::setMousePointer(vbHourglass);
    Screen::BusyUntilIdle();
    MsgBox(QStringLiteral("TESTO"));
    EXPECT_EQ(Screen::MousePointer(), vbHourglass);
}

// A box opened by what the program had pending as a busy time ends waits for the user: its
// closing (and his keys and clicks) reach it, they are not dropped as the busy time's were.
TEST(FormsBusy, ABoxOpenedAsTheBusyTimeEndsCanBeClosed)
{
    bool aperta = false;
    bool bloccata = false;
    qint64 durata = -1;
    Screen::BusyUntilIdle();
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            QDialog box;
            QTimer::singleShot(0, &box, [&] {
                aperta = true;
                box.accept(); // closes through the window system, as a click on its button does
            });
            QTimer::singleShot(3000, &box, [&] {
                bloccata = true;
                box.hide();
            });
            QElapsedTimer t;
            t.start();
            box.exec();
            durata = t.elapsed();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return durata >= 0; }, 10000));
    EXPECT_TRUE(aperta);
    EXPECT_FALSE(bloccata) << "the box stayed on the screen after its closing (" << durata << " ms)";
}

TEST(FormsUnload, QueryUnloadMayCancel)
{
    Prova f;
    f.Show();
    f.onQueryUnload = [](int& cancel, int) { cancel = 1; };
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(f.Loaded());
    test::closeByUser(f);
    EXPECT_TRUE(f.log.contains("QueryUnload 0"));
    EXPECT_TRUE(f.Visible());
    f.onQueryUnload = nullptr;
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.Loaded());
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(findForm(QStringLiteral("Prova")), nullptr);
    EXPECT_TRUE(f.log.contains("Unload"));
}

TEST(FormsUnload, LoadMayFailBeforeShowing)
{
    Prova f;
    f.onLoad = [&] { f.Unload(); };
    EXPECT_FALSE(f.Load());
    f.Show();
    EXPECT_FALSE(f.Visible());

    ScriptedResponder boxes;
    Prova g(QStringLiteral("Rotta"));
    g.onLoad = [] { throw std::runtime_error("TABELLA ASSENTE"); };
    EXPECT_FALSE(g.Load());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "TABELLA ASSENTE");
}

TEST(FormsErrors, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    ScriptedResponder boxes;
    Prova f;
    f.Show();
    f.cmdOk.Click = [] { throw std::runtime_error("Errore 3021: nessun record corrente"); };
    test::click(f.cmdOk);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Errore 3021: nessun record corrente");
    EXPECT_EQ(boxes.last().buttons & vbCritical, vbCritical);
    test::typeText(QStringLiteral("ok"), &f.cmdOk); // still alive
    EXPECT_TRUE(f.Loaded());
}

TEST(FormsHide, HideKeepsTheStateAndShowActivatesAgain)
{
    Prova f;
    f.Show();
    f.Text2.SetFocus();
    f.Text2.setText(QStringLiteral("DATO"));
    f.Hide();
    EXPECT_TRUE(f.Loaded());
    f.log.clear();
    f.Show();
    EXPECT_EQ(f.Text2.Text(), "DATO");
    EXPECT_EQ(f.ActiveControl(), &f.Text2);
    EXPECT_EQ(f.log, (QStringList{"Activate"}));
}

TEST(FormsGeometry, TwipsAndRegistryByName)
{
    Prova f(QStringLiteral("Startup"));
    f.setBorderStyle(vbBSNone);
    f.Move(1500, 750, 9975, 6240);
    f.Show();
    EXPECT_EQ(Screen::TwipsPerPixelX(), 15);
    EXPECT_EQ(f.Width(), 9975);
    EXPECT_EQ(f.Height(), 6240);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Text2.Top(), 495); // 500 twips is not a whole pixel: 33 px
    EXPECT_EQ(findForm(QStringLiteral("startup")), &f);
    EXPECT_EQ(f.control(QStringLiteral("Text3")), &f.Text3);
}

TEST(FormsGeometry, SizeIsWhatMoveSetBeforeAndAfterShowing)
{
    for (int bordo : {vbFixedSingle, vbSizable, vbFixedDialog}) {
        Prova f;
        f.setBorderStyle(bordo);
        f.Move(1500, 750, 9975, 6240);
        EXPECT_EQ(f.Width(), 9975) << bordo;
        f.Show();
        EXPECT_EQ(f.Width(), 9975) << bordo;
        EXPECT_EQ(f.Height(), 6240) << bordo;
        EXPECT_EQ(f.Left(), 1500) << bordo;
        EXPECT_EQ(f.Top(), 750) << bordo;
        // A size read back and set again (a remembered layout) does not grow.
        f.Move(f.Left(), f.Top(), f.Width(), f.Height());
        EXPECT_EQ(f.Width(), 9975) << bordo;
        EXPECT_EQ(f.Height(), 6240) << bordo;
        // The client area is what the frame leaves.
        const QMargins cornice = f.frameMargins();
        EXPECT_EQ(f.ScaleWidth(), 9975 - int(pixelsToTwipsX(cornice.left() + cornice.right()))) << bordo;
    }
}

TEST(FormsGeometry, AShownWindowIsPlacedWhollyOnTheAvailableScreen)
{
    const QRect xga(0, 0, 1024, 768);
    const QRect xgaBarra(0, 0, 1024, 728); // taskbar at the bottom
    const QRect wuxga(0, 0, 1920, 1200);
    const QRect destro(1920, 0, 1280, 1024); // second screen on the right
    struct Caso {
        const char* nome;
        QRect finestra, disponibile, atteso;
    } casi[] = {
        {"inside stays", {100, 100, 600, 400}, xga, {100, 100, 600, 400}},
        {"exactly filling stays", {0, 0, 1024, 768}, xga, {0, 0, 1024, 768}},
        {"past the bottom of 1200", {120, 1155, 700, 85}, wuxga, {120, 1115, 700, 85}},
        {"articles past the bottom of 768", {0, 300, 1000, 600}, xga, {0, 168, 1000, 600}},
        {"over the taskbar", {50, 500, 400, 300}, xgaBarra, {50, 428, 400, 300}},
        {"past the right edge", {900, 10, 300, 200}, xga, {724, 10, 300, 200}},
        {"above and left of the screen", {-40, -20, 300, 200}, xga, {0, 0, 300, 200}},
        {"taller than the screen", {10, 200, 400, 900}, xga, {10, 0, 400, 900}},
        {"larger than the screen", {300, 300, 1300, 900}, xga, {0, 0, 1300, 900}},
        {"on the second screen", {3000, 900, 400, 300}, destro, {2800, 724, 400, 300}},
        {"left of the second screen", {100, 100, 400, 300}, destro, {1920, 100, 400, 300}},
        {"no screen leaves it", {5000, 5000, 400, 300}, QRect(), {5000, 5000, 400, 300}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(placeOnScreen(c.finestra, c.disponibile), c.atteso) << c.nome;
}

TEST(FormsGeometry, ShowBringsAWindowPlacedOffTheScreenBackOntoIt)
{
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    const int tx = Screen::TwipsPerPixelX();
    const int ty = Screen::TwipsPerPixelY();
    Prova padre(QStringLiteral("Padre"));
    padre.Show();
    // A window placed at the bottom edge, as if the screen were taller.
    Prova basso(QStringLiteral("Basso"));
    basso.Move(120 * tx, (schermo.bottom() - 40) * ty, 300 * tx, 85 * ty);
    basso.Show();
    EXPECT_EQ(basso.Top(), (schermo.bottom() + 1 - 85) * ty);
    EXPECT_EQ(basso.Left(), 120 * tx);
    EXPECT_EQ(basso.Height(), 85 * ty);
    // A modal window past the right edge comes back onto its owner's screen, its frame included.
    Prova modale(QStringLiteral("Modale"));
    modale.Move((schermo.right() - 10) * tx, 20 * ty, 200 * tx, 100 * ty);
    QRect cornice;
    test::ModalDriver driver(QStringLiteral("Modale"), [&](Form& f) {
        cornice = f.widget()->frameGeometry();
        f.Unload();
    });
    modale.Show(vbModal);
    EXPECT_TRUE(schermo.contains(cornice)) << cornice.x() << ' ' << cornice.width();
    EXPECT_EQ(cornice.right(), schermo.right());
    EXPECT_EQ(modale.Width(), 200 * tx);
}

// A window manager's frame for one case: the kit's estimate (none headless) set to it.
class CorniceStimata {
public:
    explicit CorniceStimata(const QMargins& cornice) : prima_(frameEstimate()) { setFrameEstimate(cornice); }
    ~CorniceStimata() { setFrameEstimate(prima_); }
    CorniceStimata(const CorniceStimata&) = delete;
    CorniceStimata& operator=(const CorniceStimata&) = delete;

private:
    QMargins prima_;
};

TEST(FormsGeometry, TheOuterMeasuresCountTheFrame)
{
    const int tx = Screen::TwipsPerPixelX();
    const int ty = Screen::TwipsPerPixelY();
    const CorniceStimata cornice(QMargins(1, 20, 1, 1));
    // The design size (set before the load) is the client area; the frame comes around it.
    Prova disegno(QStringLiteral("Disegno"));
    disegno.setBorderStyle(vbBSNone);
    disegno.Move(0, 0, 6000, 3000);
    EXPECT_EQ(disegno.widget()->size(), QSize(400, 200));
    EXPECT_EQ(disegno.Height(), 3000);
    disegno.setBorderStyle(vbFixedDialog);
    EXPECT_EQ(disegno.widget()->size(), QSize(400, 200));
    EXPECT_EQ(disegno.ScaleHeight(), 3000);
    EXPECT_EQ(disegno.Width(), 6000 + 2 * tx);
    EXPECT_EQ(disegno.Height(), 3000 + 21 * ty);
    ASSERT_TRUE(disegno.Load());
    EXPECT_EQ(disegno.Height(), 3000 + 21 * ty);

    // Once loaded, a window placed at the bottom of the screen (top = screen height - height)
    // ends there, its title bar and borders included: the client area is what the frame leaves.
    Prova basso(QStringLiteral("Basso"));
    basso.setBorderStyle(vbFixedSingle);
    ASSERT_TRUE(basso.Load());
    basso.Move(0, Screen::Height() - 3000, 6000, 3000);
    EXPECT_EQ(basso.Width(), 6000);
    EXPECT_EQ(basso.Height(), 3000);
    EXPECT_EQ(basso.widget()->size(), QSize(400 - 2, 200 - 21));
    EXPECT_EQ(basso.ScaleHeight(), (200 - 21) * ty);
    basso.Show();
    EXPECT_EQ(basso.Top(), Screen::Height() - 3000) << "it lies on the screen as placed";
    EXPECT_EQ(basso.Height(), 3000);
    EXPECT_EQ(basso.Width(), 6000);
    // A size read back and set again (a remembered layout) neither grows nor shrinks.
    basso.Move(basso.Left(), basso.Top(), basso.Width(), basso.Height());
    EXPECT_EQ(basso.widget()->size(), QSize(400 - 2, 200 - 21));
    basso.setWidth(4500);
    EXPECT_EQ(basso.widget()->size(), QSize(300 - 2, 200 - 21));

    // A window placed past the bottom comes back up by its whole outer height.
    Prova oltre(QStringLiteral("Oltre"));
    ASSERT_TRUE(oltre.Load());
    oltre.Move(0, Screen::Height() - 1500, 6000, 3000);
    oltre.Show();
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(oltre.Top(), int(pixelsToTwipsY(schermo.bottom() + 1)) - 3000);
}

TEST(FormsGeometry, TheClientAreaIsSizedAgainForTheFrameDrawn)
{
    for (int bordo : {vbFixedSingle, vbSizable}) {
        SCOPED_TRACE(bordo);
        // Sized for the frame expected...
        const CorniceStimata stima(QMargins(4, 24, 4, 4));
        Prova f;
        f.setBorderStyle(bordo);
        ASSERT_TRUE(f.Load());
        f.Move(1500, 750, 6000, 3000);
        f.Show();
        EXPECT_EQ(f.widget()->size(), QSize(400 - 8, 200 - 28));
        // ...the window manager draws another one, and the move that follows tells the window.
        setFrameEstimate(QMargins(1, 20, 1, 1));
        QMoveEvent mossa(f.widget()->pos(), f.widget()->pos());
        QApplication::sendEvent(f.widget(), &mossa);
        EXPECT_EQ(f.widget()->size(), QSize(400 - 2, 200 - 21));
        EXPECT_EQ(f.Width(), 6000);
        EXPECT_EQ(f.Height(), 3000);
        EXPECT_EQ(f.Left(), 1500);
        EXPECT_EQ(f.Top(), 750);
    }
}

TEST(FormsGeometry, ADesignSizeKeepsItsClientAreaWhateverFrameIsDrawn)
{
    const int tx = Screen::TwipsPerPixelX();
    const int ty = Screen::TwipsPerPixelY();
    // The frame drawn thinner than the one expected (the first window of a run), and thicker.
    for (const QMargins& disegnata : {QMargins(1, 20, 1, 1), QMargins(2, 34, 2, 2)}) {
        SCOPED_TRACE(disegnata.top());
        const CorniceStimata stima(QMargins(4, 24, 4, 4));
        Prova f;
        f.setBorderStyle(vbFixedSingle);
        const QSize cliente = f.widget()->size();
        ASSERT_TRUE(f.Load());
        // Placed against the bottom-right corner by its outer size, with no size of its own.
        f.Move(Screen::Width() - f.Width(), Screen::Height() - f.Height());
        f.Show();
        setFrameEstimate(disegnata);
        QMoveEvent mossa(f.widget()->pos(), f.widget()->pos());
        QApplication::sendEvent(f.widget(), &mossa);
        EXPECT_EQ(f.widget()->size(), cliente) << "the design's client area";
        EXPECT_EQ(f.Width(), (cliente.width() + disegnata.left() + disegnata.right()) * tx);
        EXPECT_EQ(f.Height(), (cliente.height() + disegnata.top() + disegnata.bottom()) * ty);
        // Still wholly on the screen.
        const QRect schermo = f.widget()->screen()->availableGeometry();
        EXPECT_LE(f.widget()->pos().y() + cliente.height() + disegnata.top() + disegnata.bottom(),
                  schermo.bottom() + 1);
        EXPECT_LE(f.widget()->pos().x() + cliente.width() + disegnata.left() + disegnata.right(), schermo.right() + 1);
        // The outer size read before the frame was drawn, set again (a window restoring its size
        // after showing another panel): the design's client area again; another size is outer.
        f.Move(0, 0, (cliente.width() + 8) * tx, (cliente.height() + 28) * ty);
        EXPECT_EQ(f.widget()->size(), cliente);
        f.setHeight(3000);
        EXPECT_EQ(f.widget()->height(), 200 - disegnata.top() - disegnata.bottom());
    }
}

TEST(FormsGeometry, AFixedDialogIsWidenedJustEnoughForItsCaption)
{
    const int tx = Screen::TwipsPerPixelX();
    QFont grassetto = QApplication::font();
    grassetto.setBold(true);
    const QString lungo = QStringLiteral("POSIZIONAMENTO");
    // At least the caption and the icon and three buttons of the 19-px title bar; a margin more.
    const int serve = QFontMetrics(grassetto).horizontalAdvance(lungo) + 4 * 19;
    struct Caso {
        const char* nome;
        int bordo;
        QMargins cornice;
        QString titolo;
        int disegno;   // twips
        int larghezza; // outer pixels expected
    } casi[] = {
        {"fixed dialog, caption too long", vbFixedDialog, QMargins(1, 20, 1, 1), lungo, 1665, serve},
        {"fixed dialog, caption that fits", vbFixedDialog, QMargins(1, 20, 1, 1), lungo, 6000, 400 + 2},
        // Another window too; a caption it is given once sized shows fitted until it is sized again.
        {"fixed single", vbFixedSingle, QMargins(1, 20, 1, 1), lungo, 1665, serve},
        {"no title bar drawn", vbFixedDialog, QMargins(), lungo, 1665, 111},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const CorniceStimata stima(c.cornice);
        Prova f;
        f.setCaption(c.titolo);
        f.setBorderStyle(c.bordo);
        f.Move(0, 0, c.disegno, 525);
        const bool allargata = c.larghezza == serve;
        if (allargata) {
            EXPECT_GE(f.Width(), serve * tx);
            EXPECT_LE(f.Width(), (serve + 2 * 19) * tx) << "just enough";
        } else {
            EXPECT_EQ(f.Width(), c.larghezza * tx);
        }
        EXPECT_EQ(f.ScaleWidth(), f.Width() - (c.cornice.left() + c.cornice.right()) * tx);
        // A caption set after the size, as the windows do in Form_Load.
        Prova dopo;
        dopo.setBorderStyle(c.bordo);
        dopo.Move(0, 0, c.disegno, 525);
        ASSERT_TRUE(dopo.Load());
        dopo.setCaption(c.titolo);
        if (c.bordo == vbFixedDialog) {
            EXPECT_EQ(dopo.Width(), f.Width());
        } else {
            dopo.Move(0, 0, c.disegno, 525);
            EXPECT_EQ(dopo.Width(), f.Width());
        }
    }
}

TEST(FormsControls, ACaptionWiderThanItsLabelIsDrawnWhole)
{
    // A panel's title of two lines, centred, and a one-line label, each a little narrower than its
    // text (a narrower one is cut: TestiLeggibili): captions that differ only in their last character, a digit (all
    // digits are equally wide, so a centred text does not move), are drawn differently.
    struct Caso {
        const char* nome;
        int larghezza, altezza;
        QString a, b;
    } casi[] = {
        {"one line", 1770, 255, "BOLLA DI ESPORTAZIONE - FOGLIO 1", "BOLLA DI ESPORTAZIONE - FOGLIO 7"},
        {"two lines", 2805, 495, "BOLLA DI ESPORTAZIONE - COMPLEMENTARE 1\nLASER UFFICIO",
         "BOLLA DI ESPORTAZIONE - COMPLEMENTARE 7\nLASER UFFICIO"},
    };
    for (const Caso& c : casi) {
        struct Titolo : Form {
            Titolo() : Form("Titolo") { Move(0, 0, 6000, 2000); }
        } f;
        Label etichetta{f, "etichetta", {0, 0, c.larghezza, c.altezza}, c.a};
        etichetta.setAlignment(vbCenter);
        f.Show();
        // Narrower than its text by less than the narrowest readable condensing takes off.
        const int riga = etichetta.widget()->fontMetrics().horizontalAdvance(c.a.section(QLatin1Char('\n'), 0, 0));
        etichetta.Move(0, 0, (riga * 9 / 10 + 8) * Screen::TwipsPerPixelX(), c.altezza);
        const auto disegno = [&](const QString& testo) {
            etichetta.setCaption(testo);
            DoEvents();
            return etichetta.widget()->grab().toImage();
        };
        EXPECT_GT(etichetta.widget()->fontMetrics().horizontalAdvance(c.a.section(QLatin1Char('\n'), 0, 0)),
                  etichetta.widget()->width())
            << c.nome;
        EXPECT_NE(disegno(c.a), disegno(c.b)) << c.nome;
    }
}

TEST(FormsControls, AWrappedCaptionKeepsItsBlanksAtTheWrap)
{
    // One unit per character: the lines are what the caption lays out in columns.
    const auto colonne = [](const QString& t) { return int(t.size()); };
    const QString b(10, QLatin1Char(' '));
    struct Caso {
        const char* nome;
        QString testo;
        int larghezza;
        QStringList righe;
    } casi[] = {
        {"fits on one line", "ABC DEF", 10, {"ABC DEF"}},
        {"a word that does not fit starts a line", "ABC DEFGH", 6, {"ABC ", "DEFGH"}},
        {"blanks go on at the start of the next line", " 1 Luogo" + b.left(4) + "AB", 10, {" 1 Luogo  ", "  AB"}},
        {"a run of blanks fills whole lines", " 1 Luogo" + b + "Data", 10, {" 1 Luogo  ", "        ", "Data"}},
        {"a word wider than a line is cut", "ABCDEFGHIJKL", 5, {"ABCDE", "FGHIJ", "KL"}},
        {"a new line in the caption breaks", "AB\nCD", 10, {"AB", "CD"}},
        {"empty", "", 10, {""}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(wrapKeepingBlanks(c.testo, c.larghezza, colonne), c.righe) << c.nome;
}

namespace {
// A panel made before the boxes it lies over, hidden at load: shown later it must not stay under
// them (the order the controls were made in is the order they are drawn in).
class Pannello : public Form {
public:
    Pannello() : Form("Pannello") { Move(0, 0, 6000, 4000); }
    PictureBox pannello{*this, "pannello", {100, 100, 3000, 1500}};
    ListBox lista{pannello, "lista", {0, 0, 3000, 1500}};
    TextBox sotto{*this, "sotto", {200, 300, 1500, 300}};
    Label etichetta{*this, "etichetta", {200, 800, 1500, 300}, "Etichetta"};
    CommandButton fuori{*this, "fuori", {4000, 100, 1200, 375}, "&USCITA"};
    bool mostraAlCaricamento = false;

protected:
    void Form_Load() override { pannello.setVisible(mostraAlCaricamento); }
};
} // namespace

TEST(FormsControls, AControlShownAfterTheLoadIsDrawnAboveItsSiblings)
{
    Pannello f;
    f.Show();
    ASSERT_FALSE(f.pannello.widget()->isVisible());
    f.pannello.setVisible(true);
    EXPECT_TRUE(f.pannello.widget()->isVisible());
    EXPECT_EQ(testsupport::FratelliSopra(f.pannello.widget()), QStringList());
    // Hidden and shown again after a sibling came over it: on top again.
    f.pannello.setVisible(false);
    f.sotto.widget()->raise();
    f.pannello.setVisible(true);
    EXPECT_EQ(testsupport::FratelliSopra(f.pannello.widget()), QStringList());
    const QImage img = testsupport::screenshot(f.canvas(), "PannelloSopra");
    EXPECT_FALSE(img.isNull());
}

TEST(FormsControls, AControlShownAtTheLoadKeepsTheOrderOfItsMaking)
{
    Pannello f;
    f.mostraAlCaricamento = true;
    f.Show();
    EXPECT_EQ(testsupport::FratelliSopra(f.pannello.widget()), (QStringList{"sotto", "etichetta"}));
}

TEST(FormsControls, AStatusPanelTooNarrowForItsTextDrawsItWhole)
{
    Prova f;
    // Narrower than the text by less than the narrowest readable condensing takes off.
    const int intero =
        QFontMetrics(f.widget()->font()).horizontalAdvance(QStringLiteral("F2=Uscita,   F12=Decomprimi riga"));
    const int largo = intero * 9 / 10 * Screen::TwipsPerPixelX();
    StatusBar barra{f, "barra"};
    barra.addPanel(largo);
    barra.addPanel(0, QStringLiteral(" Record totali=12"));
    f.Show();
    barra.relayout();
    auto* pannello = barra.widget()->findChildren<QLabel*>().value(1);
    auto* secondo = barra.widget()->findChildren<QLabel*>().value(2);
    ASSERT_NE(pannello, nullptr);
    ASSERT_NE(secondo, nullptr);
    // Two texts that differ in their last letter only, wider than the panel without it: a panel
    // that cut its text would show the same beginning of both.
    const auto immagine = [&](const QString& testo) {
        barra.setPanelText(1, testo);
        EXPECT_GT(pannello->fontMetrics().horizontalAdvance(testo.chopped(1)), pannello->width());
        QImage img(pannello->size(), QImage::Format_RGB32);
        pannello->render(&img);
        return img;
    };
    EXPECT_NE(immagine(QStringLiteral("F2=Uscita,   F12=Decomprimi riga")),
              immagine(QStringLiteral("F2=Uscita,   F12=Decomprimi rigo")));
    // The panels keep their places: the first as wide as set, the second after it.
    EXPECT_NEAR(pannello->width(), twipsToPixelsX(largo), 1);
    EXPECT_GE(secondo->x(), pannello->geometry().right());
}

TEST(FormsColours, BgrValues)
{
    EXPECT_EQ(RGB(255, 255, 192), 0xC0FFFFu);
    EXPECT_EQ(toQColor(0xC0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(fromQColor(QColor(255, 0, 0)), 0x0000FFu);
    EXPECT_EQ(makeFont(QStringLiteral("Courier New"), 9.75).family(), "Liberation Mono");
}

namespace {
class Lista : public Form {
public:
    Lista() : Form("Lista")
    {
        cmdRt.add(0, {4050, 585, 1275, 375}, QStringLiteral("&CONFERMA"));
        cmdRt.add(2, {5355, 585, 1275, 375}, QStringLiteral("&USCITA"));
        cmdRt.Click = [this](int i) { premuti << i; };
        Elenco.setSorted(true);
    }
    ControlArray<CommandButton> cmdRt{*this, "cmdRt"};
    ListBox Elenco{*this, "Elenco", {45, 1080, 9870, 3000}};
    ComboBox Combo{*this, "Combo", {45, 100, 2000, 300}, vbComboDropdownList};
    MSFlexGrid Griglia{*this, "Griglia", {45, 4200, 9000, 2000}};
    QList<int> premuti;
};
} // namespace

TEST(FormsControls, ArraysCarryTheIndex)
{
    Lista f;
    f.Show();
    test::pressKey(vbKeyU, vbAltMask);
    test::click(f.cmdRt[0]);
    EXPECT_EQ(f.premuti, (QList<int>{2, 0}));
    EXPECT_EQ(f.control("cmdRt", 2), &f.cmdRt[2]);
    EXPECT_EQ(f.cmdRt.UBound(), 2);
}

TEST(FormsControls, SortedListWithItemData)
{
    Lista f;
    f.Show();
    int clicks = 0;
    f.Elenco.Click = [&] { ++clicks; };
    for (const char* s : {"ROMA", "ancona", "MILANO", "Bari", "ROMA"}) {
        f.Elenco.AddItem(QString::fromLatin1(s));
        f.Elenco.setItemData(f.Elenco.NewIndex(), long(f.Elenco.ListCount()));
    }
    QStringList items;
    for (int i = 0; i < f.Elenco.ListCount(); ++i)
        items << f.Elenco.List(i);
    EXPECT_EQ(items, (QStringList{"ancona", "Bari", "MILANO", "ROMA", "ROMA"}));
    EXPECT_EQ(f.Elenco.ItemData(0), 2);
    EXPECT_EQ(f.Elenco.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    f.Elenco.SetFocus(); // the focus selects nothing by itself
    EXPECT_EQ(f.Elenco.ListIndex(), -1);
    test::clickListItem(f.Elenco, 2);
    EXPECT_EQ(f.Elenco.ListIndex(), 2);
    EXPECT_EQ(f.Elenco.Text(), "MILANO");
    EXPECT_EQ(clicks, 1);
    f.Elenco.setListIndex(-1);
    EXPECT_EQ(f.Elenco.ListIndex(), -1);

    f.Combo.AddItem("B");
    f.Combo.AddItem("A");
    EXPECT_EQ(f.Combo.ListIndex(), -1);
    f.Combo.setListIndex(1);
    EXPECT_EQ(f.Combo.Text(), "A");
}

namespace {

// A list of `tutte` read a page at a time from either end, the key of a row its place; the
// reader counts the rows it gave.
struct Pagine {
    QStringList tutte;
    int date = 0, richieste = 0;
    ListBox::Pages leggi()
    {
        return [this](const QVariant& da, bool indietro, int quante) {
            ++richieste;
            QList<ListBox::Row> p;
            const int n = int(tutte.size());
            int i = da.isNull() ? (indietro ? n - 1 : 0) : da.toInt() + (indietro ? -1 : 1);
            for (; i >= 0 && i < n && p.size() < quante; i += indietro ? -1 : 1)
                p.push_back({tutte[i], i});
            date += int(p.size());
            return p;
        };
    }
    QList<ListBox::Row> prime(int quante) { return leggi()(QVariant(), false, quante); }
};

QStringList Righe(const ListBox& l)
{
    QStringList r;
    for (int i = 0; i < l.ListCount(); ++i)
        r << l.List(i);
    return r;
}

} // namespace

// A sorted list's order: the texts compared with case folded, then as they are. The comparison
// starts where two texts part, so a pair of surrogates that differ only in their second half is
// folded whole (Deseret capital and small letter).
TEST(FormsControls, SortedListOrderFoldsCaseFromWhereTheTextsPart)
{
    const QString capitale = QStringLiteral("X") + QChar(0xD801) + QChar(0xDC00) + QStringLiteral("B"); // U+10400
    const QString piccola =
        QStringLiteral("X") + QChar(0xD801) + QChar(0xDC28) + QStringLiteral("A"); // its small letter
    const struct {
        QString a, b;
        bool prima;
    } casi[] = {
        {"ROMA1", "ROMA2", true}, {"ROMA2", "ROMA1", false}, {"roma2", "ROMA1", false}, {"ROMAb", "ROMAB", false},
        {"ROMAB", "ROMAb", true}, {"ROMA", "ROMA ", true},   {"ROMA_", "ROMAa", true},  {"ROMAZ", "ROMA_", false},
        {"àB", "ÀA", false},      {"ÀB", "àB", true},        {piccola, capitale, true}, {capitale, piccola, false},
        {"ROMA", "ROMA", false},  {"", "A", true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(forms::sortsBefore(c.a, c.b), c.prima) << c.a.toStdString() << " " << c.b.toStdString();
}

TEST(FormsControls, LongListReadAsItIsScrolled)
{
    Lista f;
    f.Show();
    // 1,000 rows in the list's order, read on demand.
    Pagine p;
    for (int i = 0; i < 1000; ++i)
        p.tutte << QStringLiteral("RIGA %1").arg(i, 4, 10, QLatin1Char('0'));
    const int schermo = f.Elenco.visibleRows();
    ASSERT_GT(schermo, 5);
    ASSERT_LT(schermo, 100);
    f.Elenco.setItems(p.prime(schermo), p.leggi());
    EXPECT_EQ(f.Elenco.ListCount(), schermo);
    forms::DoEvents();
    EXPECT_LE(f.Elenco.ListCount(), 2 * schermo + 1) << "only what the list shows is read";
    // Scrolled to its end, the list reads on.
    const int prima = f.Elenco.ListCount();
    QScrollBar* barra = f.Elenco.listView()->verticalScrollBar();
    barra->setValue(barra->maximum());
    forms::DoEvents();
    EXPECT_GT(f.Elenco.ListCount(), prima);
    EXPECT_LT(f.Elenco.ListCount(), 1000);
    // The keys move on past the rows read.
    test::clickListItem(f.Elenco, f.Elenco.ListCount() - 1);
    const int ultima = f.Elenco.ListIndex();
    test::pressKey(vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(f.Elenco.ListIndex(), ultima + 1);
    // End: the last rows read from the end, the last one taken; not the rows between.
    const int date = p.date;
    test::pressKey(vbKeyEnd);
    forms::DoEvents();
    EXPECT_LE(p.date - date, 2 * schermo + 1);
    EXPECT_EQ(f.Elenco.List(f.Elenco.ListIndex()), "RIGA 0999");
    EXPECT_EQ(f.Elenco.ListIndex(), f.Elenco.ListCount() - 1);
    EXPECT_FALSE(f.Elenco.canFetchMore());
    EXPECT_FALSE(f.Elenco.startHeld());
    // Up from there reads the rows before, in their places.
    for (int i = 0; i < 3 * schermo; ++i)
        test::pressKey(vbKeyUp);
    forms::DoEvents();
    EXPECT_EQ(f.Elenco.Text(), p.tutte[999 - 3 * schermo]);
    const QStringList righe = Righe(f.Elenco);
    const auto dove = p.tutte.indexOf(righe.first());
    EXPECT_EQ(righe, p.tutte.mid(dove, righe.size()));
    // Home: the first rows again.
    test::pressKey(vbKeyHome);
    forms::DoEvents();
    EXPECT_EQ(f.Elenco.Text(), "RIGA 0000");
    EXPECT_TRUE(f.Elenco.startHeld());
    EXPECT_EQ(Righe(f.Elenco), p.tutte.mid(0, f.Elenco.ListCount()));
    // Every row left on asking.
    f.Elenco.fetchMore(-1);
    EXPECT_EQ(Righe(f.Elenco), p.tutte);
    const int chieste = p.richieste;
    EXPECT_EQ(f.Elenco.fetchMore(10), 0);
    EXPECT_EQ(p.richieste, chieste);
}

// Read on a page at a time in either direction, the list holds a bounded number of rows, always
// those around the rows shown and in order.
TEST(FormsControls, LongListHoldsABoundedWindowOfRows)
{
    Lista f;
    f.Show();
    Pagine p;
    for (int i = 0; i < 3 * ListBox::MaxHeldRows; ++i)
        p.tutte << QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
    const int schermo = f.Elenco.visibleRows();
    f.Elenco.setItems(p.prime(schermo), p.leggi());
    QScrollBar* barra = f.Elenco.listView()->verticalScrollBar();
    const auto finestra = [&] {
        const QStringList righe = Righe(f.Elenco);
        const auto dove = p.tutte.indexOf(righe.first());
        EXPECT_EQ(righe, p.tutte.mid(dove, righe.size()));
        EXPECT_LE(righe.size(), ListBox::MaxHeldRows + 2 * schermo);
        return int(dove);
    };
    // Down to the end by the scroll bar.
    while (f.Elenco.canFetchMore()) {
        barra->setValue(barra->maximum());
        forms::DoEvents();
    }
    EXPECT_EQ(Righe(f.Elenco).last(), p.tutte.last());
    EXPECT_GT(finestra(), 0);
    EXPECT_FALSE(f.Elenco.startHeld());
    // Back to the start the same way: the rows let go come back.
    while (!f.Elenco.startHeld()) {
        barra->setValue(barra->minimum());
        forms::DoEvents();
    }
    EXPECT_EQ(finestra(), 0);
    EXPECT_EQ(f.Elenco.List(f.Elenco.TopIndex()), p.tutte.first());
    EXPECT_FALSE(f.Elenco.endHeld());
}

TEST(FormsControls, LongListRowsOutOfOrderAreReadAtOnceAndAnyChangeEndsTheReading)
{
    Lista f;
    // The engine's order is not the list's: at the first page out of order, every row at once.
    Pagine p;
    p.tutte = {"B", "B0", "D", "D0", "A", "C", "E", "F"};
    f.Elenco.setItems(p.prime(2), p.leggi());
    EXPECT_EQ(f.Elenco.fetchMore(2), 2);
    EXPECT_TRUE(f.Elenco.canFetchMore());
    f.Elenco.fetchMore(2);
    EXPECT_EQ(Righe(f.Elenco), (QStringList{"A", "B", "B0", "C", "D", "D0", "E", "F"}));
    EXPECT_FALSE(f.Elenco.canFetchMore());

    Pagine x;
    x.tutte = {"X", "Y"};
    f.Elenco.setItems(x.prime(1), x.leggi());
    EXPECT_TRUE(f.Elenco.canFetchMore());
    f.Elenco.AddItem("W");
    EXPECT_FALSE(f.Elenco.canFetchMore());
    f.Elenco.setItems(x.prime(1), x.leggi());
    f.Elenco.setItems({"Z"});
    EXPECT_FALSE(f.Elenco.canFetchMore());
    EXPECT_EQ(f.Elenco.fetchMore(1), 0);
    EXPECT_EQ(f.Elenco.ListCount(), 1);
}

// Rows replaced at once hand their texts back when asked (for the next rows to be written in);
// such a list holds no keys, and rows added, removed or read a page at a time afterwards still
// keep text and key together.
TEST(FormsControls, RowsReplacedAtOnceHandBackTheirTexts)
{
    Lista f;
    QStringList libere;
    f.Elenco.setItems({"A", "B"}, true, &libere);
    EXPECT_TRUE(libere.isEmpty());
    f.Elenco.setItems({"C"}, true, &libere);
    EXPECT_EQ(libere, (QStringList{"A", "B"}));
    EXPECT_EQ(Righe(f.Elenco), QStringList{"C"});
    f.Elenco.setItems({}, true, &libere);
    EXPECT_EQ(libere, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(f.Elenco.ListCount(), 0);

    f.Elenco.setItems({"K", "L"});
    f.Elenco.AddItem("M");
    f.Elenco.RemoveItem(0);
    EXPECT_EQ(Righe(f.Elenco), (QStringList{"L", "M"}));
    Pagine p;
    p.tutte = {"A", "B", "C", "D", "E"};
    f.Elenco.setItems(p.prime(2), p.leggi());
    EXPECT_EQ(f.Elenco.fetchMore(2), 2);
    EXPECT_EQ(f.Elenco.fetchMore(2), 1);
    EXPECT_EQ(Righe(f.Elenco), p.tutte);
    f.Elenco.setItems({"Z"}, true, &libere);
    EXPECT_EQ(libere.size(), 8);
    EXPECT_EQ(libere.last(), "E");
    EXPECT_EQ(Righe(f.Elenco), QStringList{"Z"});
}

TEST(FormsControls, FlexGridRowsCellsAndSelection)
{
    Lista f;
    auto& g = f.Griglia;
    g.setCols(3);
    g.setRows(1);
    g.setTextMatrix(0, 1, QStringLiteral("CODICE"));
    g.AddItem(QStringLiteral("\t001\tPRIMO"));
    g.AddItem(QStringLiteral("\t002\tSECONDO"));
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 2), "SECONDO");
    EXPECT_EQ(g.TextMatrix(0, 1), "CODICE");
    g.setRow(2);
    g.setCol(0);
    g.setColSel(g.Cols() - 1);
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(g.ColSel(), 2);
    g.setColWidth(1, 1500);
    EXPECT_EQ(g.ColWidth(1), 1500);
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 1), "002");
    EXPECT_THROW(g.TextMatrix(5, 0), std::out_of_range);
}

namespace {
class Opzioni : public Form {
public:
    Opzioni() : Form("Opzioni")
    {
        Move(0, 0, 9000, 3000);
        for (int i = 0; i < 2; ++i) {
            Scelta[i].Click = [this, i] { log << QStringLiteral("Scelta%1.Click").arg(i); };
            Scelta[i].MouseDown = [this, i](int, int, float, float) {
                log << QStringLiteral("Scelta%1.MouseDown").arg(i);
            };
        }
        Spunta.Click = [this] { log << "Spunta.Click"; };
    }
    // Wider than their captions, as the printer list's options are.
    OptionButton Scelta[2] = {{*this, "Scelta0", {100, 100, 8000, 300}, "Laser"},
                              {*this, "Scelta1", {100, 500, 8000, 300}, "PDF"}};
    CheckBox Spunta{*this, "Spunta", {100, 900, 8000, 300}, "Definitiva"};
    QStringList log;
};
} // namespace

TEST(FormsMouse, ClickOnAWideOptionOrCheckBoxPressesIt)
{
    Opzioni f;
    f.Show();
    test::click(f.Scelta[1]);
    EXPECT_TRUE(f.Scelta[1].Value());
    EXPECT_FALSE(f.Scelta[0].Value());
    test::click(f.Scelta[0]);
    EXPECT_TRUE(f.Scelta[0].Value());
    EXPECT_FALSE(f.Scelta[1].Value());
    test::click(f.Spunta);
    EXPECT_EQ(f.Spunta.Value(), vbChecked);
    EXPECT_EQ(f.log, (QStringList{"Scelta1.MouseDown", "Scelta1.Click", "Scelta0.MouseDown", "Scelta0.Click",
                                  "Spunta.Click"}));
}

// ---- The start-up form ends the run ---------------------------------------------------------

namespace {
// The run as the program starts it: the start-up form shown, then the event loop.
struct Esecuzione {
    Prova f{QStringLiteral("Principale")};
    QStringList passi;

    Esecuzione()
    {
        f.onKeyDown = [this](int& k, int) {
            if (k == vbKeyF2)
                f.Unload();
        };
        setStartupForm(&f, [this] { passi << QStringLiteral("closing") << (f.Loaded() ? "loaded" : "unloaded"); });
    }
    ~Esecuzione() { setStartupForm(nullptr); }

    // Runs the loop with `azione` posted to it; false when the loop had to be stopped by the guard
    // (the form did not end it).
    bool exec(const std::function<void()>& azione)
    {
        f.Show();
        // The action runs in the loop; a guard posted after it ends a loop that the action did
        // not end, with 1.
        QTimer passo, guardia;
        passo.setSingleShot(true);
        guardia.setSingleShot(true);
        bool fermato = false;
        QObject::connect(&guardia, &QTimer::timeout, [&] {
            fermato = true;
            QCoreApplication::exit(1);
        });
        QObject::connect(&passo, &QTimer::timeout, [&] {
            azione();
            guardia.start(0);
        });
        passo.start(0);
        const int rc = QApplication::exec();
        return rc == 0 && !fermato;
    }
};
} // namespace

TEST(FormsStartup, UnloadingTheStartupFormEndsTheLoopAfterItsSteps)
{
    struct Caso {
        const char* nome;
        std::function<void(Prova&)> azione;
        int modo;
    } casi[] = {
        {"key", [](Prova& f) { test::pressKey(vbKeyF2, 0, &f.Text1); }, vbFormCode},
        {"close box", [](Prova& f) { f.widget()->close(); }, vbFormControlMenu},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Esecuzione run;
        run.f.setKeyPreview(true);
        EXPECT_TRUE(run.exec([&] { c.azione(run.f); }));
        EXPECT_FALSE(run.f.Loaded());
        EXPECT_FALSE(run.f.Visible());
        EXPECT_TRUE(run.f.log.contains(QStringLiteral("QueryUnload %1").arg(c.modo)));
        EXPECT_TRUE(run.f.log.contains("Unload"));
        // The closing step runs after the form's own unload steps.
        EXPECT_EQ(run.passi, (QStringList{"closing", "unloaded"}));
    }
}

TEST(FormsStartup, ACancelledUnloadOrAnotherFormEndsNothing)
{
    Esecuzione run;
    run.f.onQueryUnload = [](int& cancel, int) { cancel = 1; };
    Prova altra(QStringLiteral("Altra"));
    // The guard ends the loop: neither the refused close nor another form's unload did.
    EXPECT_FALSE(run.exec([&] {
        run.f.widget()->close();
        altra.Show();
        altra.Unload();
    }));
    EXPECT_TRUE(run.f.Loaded());
    EXPECT_TRUE(run.passi.isEmpty());
    run.f.onQueryUnload = nullptr;
    run.f.Unload();
}

TEST(FormsStartup, AnUnloadOutsideTheLoopLeavesTheNextLoopRunning)
{
    // The start-up form unloaded before any loop runs: the closing step runs, and a loop started
    // afterwards (a message box's) runs until it is ended, not at once.
    Esecuzione run;
    run.f.Show();
    run.f.Unload();
    EXPECT_EQ(run.passi, (QStringList{"closing", "unloaded"}));
    QEventLoop ciclo;
    bool scaduto = false;
    QTimer::singleShot(0, &ciclo, [&] {
        scaduto = true;
        ciclo.exit(7);
    });
    EXPECT_EQ(ciclo.exec(), 7);
    EXPECT_TRUE(scaduto);
}

TEST(FormsModal, AModalWindowIsOwnedByTheWindowThatShowsIt)
{
    Prova padre(QStringLiteral("Padre"));
    padre.Show();
    Prova figlio(QStringLiteral("Figlio"));
    QWindow* proprietario = nullptr;
    test::ModalDriver driver(QStringLiteral("Figlio"), [&](Form& f) {
        proprietario = f.widget()->windowHandle()->transientParent();
        f.Unload();
    });
    figlio.Show(vbModal);
    EXPECT_EQ(driver.runs(), 1);
    ASSERT_NE(proprietario, nullptr);
    EXPECT_EQ(proprietario, padre.widget()->windowHandle());
    // Once closed it belongs to no window.
    EXPECT_EQ(figlio.widget()->windowHandle()->transientParent(), nullptr);
}

// ---- Colours --------------------------------------------------------------------------------

namespace {
class Cornice : public Form {
public:
    Cornice() : Form(QStringLiteral("Cornice"))
    {
        Move(0, 0, 4500, 3000);
        Banda.setBackColor(RGB(255, 204, 153));
        Foto.setBackColor(RGB(128, 255, 128));
    }
    Frame Banda{*this, "Banda", {100, 100, 4000, 1400}};
    TextBox Ricerca{Banda, "Ricerca", {200, 300, 2000, 330}, "ABC"};
    CommandButton Cerca{Banda, "Cerca", {2400, 300, 1200, 400}, "&CERCA"};
    Label Dicitura{Banda, "Dicitura", {200, 800, 2000, 250}, "CODICE"};
    PictureBox Foto{*this, "Foto", {100, 1600, 4000, 1000}};
    ListBox Elenco{Foto, "Elenco", {200, 100, 2000, 700}};
};

// A pixel inside the control, clear of its border and its text.
QColor dentro(const QImage& img, const Control& c)
{
    const QPoint p = c.widget()->mapTo(c.form().canvas(), QPoint(6, c.widget()->height() / 2));
    return img.pixelColor(p);
}

// Close to a colour (styles shade buttons and frames a little).
bool vicino(const QColor& a, const QColor& b, int scarto = 8)
{
    return std::abs(a.red() - b.red()) < scarto && std::abs(a.green() - b.green()) < scarto &&
           std::abs(a.blue() - b.blue()) < scarto;
}
} // namespace

TEST(FormsColours, AContainersColourStaysOffTheControlsOnIt)
{
    Cornice f;
    f.Show();
    f.Ricerca.setText(QString());
    const QImage img = testsupport::screenshot(f.canvas(), "Cornice");

    const QColor pesca(255, 204, 153);
    // The frame is peach around its controls; the box is white, the button the button face.
    const QPoint angolo =
        f.Banda.widget()->mapTo(f.canvas(), QPoint(f.Banda.widget()->width() - 4, f.Banda.widget()->height() - 4));
    EXPECT_TRUE(vicino(img.pixelColor(angolo), pesca)) << img.pixelColor(angolo).name().toStdString();
    EXPECT_EQ(dentro(img, f.Ricerca), toQColor(vbWindowBackground));
    EXPECT_TRUE(vicino(dentro(img, f.Cerca), toQColor(vbButtonFace), 16)) << dentro(img, f.Cerca).name().toStdString();
    EXPECT_EQ(dentro(img, f.Elenco), toQColor(vbWindowBackground));
    // BackColor reports what is drawn.
    EXPECT_EQ(f.Ricerca.BackColor(), vbWindowBackground);
    EXPECT_EQ(f.Elenco.BackColor(), vbWindowBackground);
    EXPECT_EQ(f.Cerca.BackColor(), vbButtonFace);
    EXPECT_EQ(f.Dicitura.BackColor(), vbButtonFace);
    EXPECT_EQ(f.Banda.BackColor(), RGB(255, 204, 153));

    // A control's own colour is drawn.
    f.Ricerca.setBackColor(RGB(255, 255, 192));
    const QImage dopo = f.canvas()->grab().toImage();
    EXPECT_EQ(dentro(dopo, f.Ricerca), QColor(255, 255, 192));
    EXPECT_TRUE(vicino(dentro(dopo, f.Cerca), toQColor(vbButtonFace), 16));
    f.Unload();
}

// ---- Message boxes from focus handlers on the real event loop --------------------------------

TEST(FormsFocus, AMessageBoxInALostFocusHandlerNeverRestartsTheFocusChange)
{
    // The box leaves the focus on the first box, the answer No moves it back to the box left.
    struct Caso {
        const char* risposta;
        const char* fuoco;
    };
    for (const Caso& c : {Caso{"Sì", "Text1"}, Caso{"No", "Text2"}}) {
        SCOPED_TRACE(c.risposta);
        Prova f;
        f.Show();
        f.Text2.SetFocus();
        DoEvents();
        bool finito = false;
        f.Text2.LostFocus = [&] {
            f.Text1.SetFocus();
            if (MsgBox(QStringLiteral("ERRORE"), vbYesNo | vbCritical, QStringLiteral("SARVEL - ERRORE (1)")) == vbNo)
                f.Text2.SetFocus();
            finito = true;
        };
        testsupport::RisposteReali risposte(
            [&](const QString&, const QString&) { return QString::fromUtf8(c.risposta); });
        const testsupport::Sorveglianza guardia(20000, "un box da un LostFocus");
        QTimer::singleShot(0, [&] { test::pressKey(vbKeyTab); });
        EXPECT_TRUE(testsupport::AttendiCiclo([&] { return finito && f.ActiveControl()->Name() == c.fuoco; }, 10000));
        EXPECT_EQ(risposte.titoli(), QStringList{"SARVEL - ERRORE (1)"});
        // Nothing is left to run: the focus stays where the answer sent it.
        DoEvents();
        EXPECT_EQ(f.ActiveControl()->Name(), c.fuoco);
        EXPECT_EQ(f.log.count("Text2.GotFocus"), c.fuoco == QLatin1String("Text2") ? 2 : 1);
    }
}

TEST(FormsFocus, AFocusChangeQueuedForAFormWaitsWhileItsHandlerRuns)
{
    // A modal window shown from a LostFocus handler runs its own focus events; the change the
    // handler asked for in the window below waits until that handler is over.
    Prova sotto(QStringLiteral("Sotto"));
    sotto.Show();
    Prova sopra(QStringLiteral("Sopra"));
    Control* duranteModale = nullptr;
    test::ModalDriver driver(QStringLiteral("Sopra"), [&](Form& form) {
        auto& w = static_cast<Prova&>(form);
        test::pressKey(vbKeyTab);
        EXPECT_EQ(w.ActiveControl(), &w.Text2);
        duranteModale = sotto.ActiveControl();
        w.Unload();
    });
    sotto.Text1.LostFocus = [&] {
        sotto.Text3.SetFocus();
        sopra.Show(vbModal);
    };
    sotto.Text2.SetFocus();
    DoEvents();
    EXPECT_EQ(driver.runs(), 1);
    EXPECT_EQ(duranteModale, &sotto.Text2);
    EXPECT_EQ(sotto.ActiveControl(), &sotto.Text3);
}

// ---- Close requests ----------------------------------------------------------------------------

TEST(FormsUnload, CloseFromOutsideIsQueryUnloadFromTheControlMenu)
{
    Prova f;
    f.Show();
    EXPECT_TRUE(f.widget()->windowFlags() & Qt::WindowCloseButtonHint);
    f.setControlBox(false);
    EXPECT_FALSE(f.widget()->windowFlags() & Qt::WindowCloseButtonHint) << "no close button asked for";
    // The window's own exit runs instead (it unloads the window itself).
    f.onQueryUnload = [&](int& cancel, int mode) {
        if (mode != vbFormControlMenu)
            return;
        cancel = 1;
        f.log << "USCITA";
        f.Unload();
    };
    QCloseEvent chiusura;
    QApplication::sendEvent(f.widget(), &chiusura);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(f.log.mid(f.log.indexOf("QueryUnload 0")),
              (QStringList{"QueryUnload 0", "USCITA", "QueryUnload 1", "Unload"}));
    f.Show();
    f.log.clear();
    test::pressKey(vbKeyF4, vbAltMask);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TRUE(f.log.contains("USCITA"));
    EXPECT_FALSE(f.log.join('|').contains("KeyDown 115")) << "Alt+F4 is the desktop's, not the window's";
}

// ---- Access keys ---------------------------------------------------------------------------------

TEST(FormsKeys, AnyPrintableCharacterAfterTheAmpersandIsAnAccessKey)
{
    Prova f;
    CommandButton piu{f, "piu", {3500, 100, 600, 375}, "&+  >"};
    CommandButton meno{f, "meno", {3500, 600, 600, 375}, "&-  <"};
    int piuPremuto = 0;
    int menoPremuto = 0;
    piu.Click = [&] { ++piuPremuto; };
    meno.Click = [&] { ++menoPremuto; };
    f.Show();
    struct Caso {
        const char* nome;
        int tasto;
        Qt::KeyboardModifiers mods;
        const char* testo;
        int piu, meno;
    };
    const Caso casi[] = {
        {"Alt++ (main keyboard)", Qt::Key_Plus, Qt::AltModifier, "+", 1, 0},
        {"Alt+Shift+= giving +", Qt::Key_Plus, Qt::AltModifier | Qt::ShiftModifier, "+", 2, 0},
        {"Alt++ (keypad)", Qt::Key_Plus, Qt::AltModifier | Qt::KeypadModifier, "+", 3, 0},
        {"Alt+- (main keyboard)", Qt::Key_Minus, Qt::AltModifier, "-", 3, 1},
        {"Alt+- (keypad)", Qt::Key_Minus, Qt::AltModifier | Qt::KeypadModifier, "-", 3, 2},
        {"Alt+keypad 7 composes, no access key", Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier, "7", 3, 2},
    };
    for (const Caso& c : casi) {
        f.Text1.SetFocus();
        QKeyEvent premuto(QEvent::KeyPress, c.tasto, c.mods, QString::fromLatin1(c.testo));
        QApplication::sendEvent(f.Text1.widget(), &premuto);
        DoEvents();
        EXPECT_EQ(piuPremuto, c.piu) << c.nome;
        EXPECT_EQ(menoPremuto, c.meno) << c.nome;
    }
    test::pressKey(vbKeyAdd, vbAltMask);
    EXPECT_EQ(piuPremuto, 4);
    EXPECT_EQ(f.ActiveControl(), &piu);
    EXPECT_EQ(f.Text1.Text(), "") << "an access key types nothing";
}

// ---- Boxes: mouse entry, focus loss, control characters ----------------------------------------

TEST(FormsMouse, AClickThatEntersABoxKeepsTheSelectionItsEntryMade)
{
    Prova f;
    for (TextBox* t : {&f.Text1, &f.Text2}) {
        t->GotFocus = [t] {
            t->setSelStart(0);
            t->setSelLength(int(t->Text().size()));
        };
    }
    f.Text2.setMaxLength(2);
    f.Text2.setText(QStringLiteral("  "));
    f.Show();
    test::click(f.Text2);
    EXPECT_EQ(f.Text2.SelLength(), 2);
    test::typeText(QStringLiteral("10"));
    EXPECT_EQ(f.Text2.Text(), "10") << "the blanks are replaced, not kept ahead of the typing";
    // A move of the button while it is held does not spoil the selection.
    f.Text1.setText(QStringLiteral("EX"));
    test::mouseDown(f.Text1);
    QMouseEvent trascina(QEvent::MouseMove, QPointF(2, 2), f.Text1.widget()->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Text1.widget(), &trascina);
    test::mouseUp(f.Text1);
    test::typeText(QStringLiteral("IM"));
    EXPECT_EQ(f.Text1.Text(), "IM");
    // A click in the box that has the focus puts the caret under the mouse, as always.
    f.Text1.setSelStart(0);
    f.Text1.setSelLength(2);
    test::click(f.Text1);
    EXPECT_EQ(f.Text1.SelLength(), 0);
    // A box whose entry selects nothing gets the caret where the click lands.
    f.Text3.setText(QStringLiteral("ABCDEFGH"));
    test::click(f.Text3);
    EXPECT_EQ(f.Text3.SelLength(), 0);
    EXPECT_GT(f.Text3.SelStart(), 0);
}

TEST(FormsFocus, ABoxLeftShowsItsTextFromTheStartWithoutSelection)
{
    Prova f;
    f.Text1.GotFocus = [&] {
        f.Text1.setSelStart(0);
        f.Text1.setSelLength(int(f.Text1.Text().size()));
    };
    f.Show();
    const QString lungo = QStringLiteral("UFFICIO DELLE DOGANE DI GENOVA - SEZIONE OPERATIVA TERRITORIALE");
    f.Text1.setText(lungo);
    f.Text2.SetFocus();
    f.Text1.SetFocus();
    EXPECT_EQ(f.Text1.SelLength(), lungo.size());
    f.Text2.SetFocus();
    auto* e = static_cast<QLineEdit*>(f.Text1.widget());
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 0);
    EXPECT_EQ(f.Text1.Text(), lungo);
}

TEST(FormsKeys, ControlCharactersNeverReachABox)
{
    Prova f;
    f.Show();
    struct Caso {
        const char* nome;
        QString incollato;
        const char* atteso;
    };
    const Caso casi[] = {
        {"NUL inside", QStringLiteral("AB") + QChar(0) + QStringLiteral("CD"), "ABCD"},
        {"tab (a blank) and escape", QStringLiteral("A\tB") + QChar(27) + QStringLiteral("C"), "A BC"},
        {"a trailing line break goes", QStringLiteral("RIGA1\r\n"), "RIGA1"},
        {"a second line refuses the paste", QStringLiteral("RIGA1\r\nRIGA2"), ""},
        {"DEL and C1", QStringLiteral("X") + QChar(127) + QChar(0x85) + QStringLiteral("Y"), "XY"},
    };
    ScriptedResponder risposte;
    for (const Caso& c : casi) {
        // Ctrl+V through the kit.
        f.Text1.setText(QString());
        f.Text1.SetFocus();
        QApplication::clipboard()->setText(c.incollato);
        test::pressKey(vbKeyV, vbCtrlMask);
        EXPECT_EQ(f.Text1.Text(), QString::fromLatin1(c.atteso)) << c.nome;
        // Paste and insert by the line edit itself (context menu, middle button, drop).
        f.Text2.setText(QStringLiteral("<>"));
        auto* e = static_cast<QLineEdit*>(f.Text2.widget());
        e->setCursorPosition(1);
        e->insert(QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
        EXPECT_EQ(f.Text2.Text(), "<AB>") << c.nome;
        EXPECT_EQ(e->cursorPosition(), 3) << c.nome;
    }
    // Text set by the program is kept as it is.
    const QString dalProgramma = QStringLiteral("A") + QChar(1) + QStringLiteral("B");
    f.Text3.setText(dalProgramma);
    EXPECT_EQ(f.Text3.Text(), dalProgramma);
}

// A message or input box that nobody answers in a headless run fails the case at once, naming it,
// and is closed (no wait until CTest's timeout). The guard closes a box every 30 s should the
// check be gone, so that the case fails rather than hangs.
TEST(BoxSenzaRisposta, FallisceSubitoENominaIlBox)
{
    QTimer guardia;
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    guardia.start(30000);
    EXPECT_NONFATAL_FAILURE(forms::MsgBox(QStringLiteral("Nessuno risponde"), 0), "message box \"Nessuno risponde\"");
    EXPECT_NONFATAL_FAILURE(forms::InputBox(QStringLiteral("Codice?")), "input box \"Codice?\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
