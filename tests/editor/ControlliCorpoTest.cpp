// The articles window's checks: the validate-all with its messages and forcing, the refund code
// and the move through box 32.
#include "shared/accesso/Ricerca.h"
#include "editor/AiutoArticoli.h"
#include "editor/ControlliArticolo.h"
#include "shared/servizi/StatoMessaggi.h"

using namespace aiutoarticoli;

namespace {

// Exercises the check of the articles window through the window itself: text goes into boxes, a
// check or a command runs, and the messages, the focus and the stored rows are compared. The
// fixture stores three articles and opens the first. Valida gives one answer to every message of
// ControllaArticolo and returns the titles in order, while LordoSalvato reads the database to tell
// what was saved from what is only typed. Message texts are rebuilt by Forzatura, with the
// 60-column rule declared here.
const QString Regola = QString(60, QLatin1Char('_'));

// The forcing message of a box error: the text centred in 60 columns after `blanks` blanks.
QString Forzatura(int blanks, const QString& testo)
{
    // The left margin is passed as a number rather than computed, so the tests state the centring
    // themselves. It is half of what 60 columns leave, rounded down: a text of 38 characters
    // leaves 22 and gets 11 blanks, one of 31 leaves 29 and gets 14.
    return QString(blanks, QLatin1Char(' ')) + testo + "\n" + Regola + "\n\n" + QString(27, QLatin1Char(' ')) +
           "FORZATURA DELL'ERRORE?";
}

class ControlliCorpo : public ConArticoli {
protected:
    void SetUp() override
    {
        // The rows are stored before Apri(1, 3) opens the window on the first of three articles. A
        // test can therefore move to 2 or 3, while 5 is past the end.
        ConArticoli::SetUp();
        Articolo(chiave, 1, "PRIMO");
        Articolo(chiave, 2, "SECONDO");
        Articolo(chiave, 3, "TERZO");
        Apri(1, 3);
    }
    // Every box answered with `risposta`; the titles shown.
    QStringList Valida(int risposta, bool* esito = nullptr)
    {
        risposte.clear();
        // The answer is queued as each box appears, so the number of messages need not be known
        // beforehand. The hook is removed after the call, but the boxes shown stay in `risposte`
        // for the caller to examine.
        risposte.onShow = [this, risposta](const forms::ShownBox&) { risposte.push(risposta); };
        const bool ok = f->ControllaArticolo();
        risposte.onShow = nullptr;
        if (esito)
            *esito = ok;
        QStringList titoli;
        for (const auto& b : risposte.shown())
            titoli << b.title;
        return titoli;
    }
    double LordoSalvato(int n)
    {
        return Righe("SELECT Bol35Lordo FROM ModelloArticoli WHERE BolBaseRif = ? AND Bol32Articolo = ?", {chiave, n})
            .toDouble();
    }
};

// A net mass of 12 over a gross mass of 10 is found at both boxes. Forcing box 20 resumes the walk
// after it, so box 24 raises the same 72 again, and two Yes answers are needed to pass.
TEST_F(ControlliCorpo, MasseForzateDueVoltePoiPassa)
{
    box(20).setText("10");
    box(24).setText("12");
    bool ok = false;
    EXPECT_EQ(Valida(forms::vbYes, &ok), QStringList({"SARVEL - ERRORE (72)", "SARVEL - ERRORE (72)"}));
    EXPECT_TRUE(ok);
    const forms::ShownBox& b = risposte.shown().front();
    EXPECT_EQ(b.text, Forzatura(11, "MASSA NETTA SUPERIORE ALLA MASSA LORDA"));
    EXPECT_EQ(b.buttons, forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1);
    EXPECT_TRUE(shared::ricerche.FlagAggiornamento);
}

TEST_F(ControlliCorpo, NoFermaIlComandoSullaCasellaSenzaScrivere)
{
    box(20).setText("10");
    box(24).setText("12");
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbNo); };
    comando(2);
    // No at box 20 ends the walk, so box 24 does not ask its own 72. The stored mass is still 10.5
    // while the box shows 10, which proves that the command wrote nothing.
    EXPECT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(g->casellaInFronte(), 20);
    EXPECT_DOUBLE_EQ(LordoSalvato(1), 10.5);
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
}

TEST_F(ControlliCorpo, UnaVoceDoganaleVuotaPassaSubito)
{
    // A blank box 1 ends the walk before the masses are reached. The answer would be No, so a
    // single message would make the result false.
    box(1).setText("");
    box(20).setText("10");
    box(24).setText("12");
    bool ok = false;
    EXPECT_TRUE(Valida(forms::vbNo, &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST_F(ControlliCorpo, TestiCentratiDegliErrori)
{
    struct Caso {
        int casella;
        QString valore;
        int numero;
        int blanks;
        QString testo;
    };
    // `numero` is the number in the title and may differ from the box: the province in box 19 is
    // refused with 71, because the origin set for each row is US.
    const Caso casi[] = {
        {23, "7", 23, 6, "CODICE OPERAZIONI SPECIALI ERRATO O NON INDICATO"},
        {18, "999", 18, 18, "PAESE DI ORIGINE ERRATO"},
        {1, "99999999", 1, 14, "CODICE TARIC FORMALMENTE ERRATO"},
        {19, "MI", 71, 12, "NON INDICARE LA PROVINCIA DI ORIGINE"},
    };
    for (const Caso& c : casi) {
        box(18).setText("US");
        box(c.casella).setText(c.valore);
        bool ok = true;
        const QStringList titoli = Valida(forms::vbNo, &ok);
        ASSERT_EQ(titoli.size(), 1) << c.casella;
        EXPECT_EQ(titoli.front(), QStringLiteral("SARVEL - ERRORE (%1)").arg(c.numero));
        EXPECT_EQ(risposte.last().text, Forzatura(c.blanks, c.testo));
        EXPECT_FALSE(ok);
        EXPECT_EQ(g->casellaInFronte(), c.casella);
        // Box 1 gets a valid code back instead of a blank, since a blank one would end the next
        // walk at once and hide the error of the following row.
        box(c.casella).setText(c.casella == 1 ? "84713000" : "");
    }
}

TEST_F(ControlliCorpo, CodiceRestituzione)
{
    struct Caso {
        QString speciale;
        QString addizionale;
        bool richiesto;
    };
    const Caso casi[] = {
        {"E51", "", true},  {"E60", "", true},  {"E71", "", true},  {"F62", "", true},
        {"E50", "", false}, {"E72", "", false}, {"F61", "", false}, {"E51", "AB12", false},
    };
    for (const Caso& c : casi) {
        box(23).setText(c.speciale);
        box(3).setText(c.addizionale);
        // Other box errors forced, the refund code forced.
        const QStringList titoli = Valida(forms::vbYes);
        // The refund code is checked after the boxes, so 77 can only be the last title. E71 is
        // refused by box 23 as well and still ends with 77; F61 gives box 23's error but no 77.
        EXPECT_EQ(!titoli.isEmpty() && titoli.back() == "SARVEL - ERRORE (77)", c.richiesto) << qPrintable(c.speciale);
    }
    box(23).setText("E51");
    box(3).setText("");
    bool ok = true;
    risposte.clear();
    // A single No is queued, so the refund code has to be the question that receives it. The focus
    // then goes to box 3, where the code is missing, and not to box 23, which calls for it.
    risposte.push(forms::vbNo);
    ok = f->ControllaArticolo();
    EXPECT_FALSE(ok);
    EXPECT_EQ(risposte.last().text, Forzatura(4, "INDICARE IL CODICE RESTITUZIONE (ADDIZIONALE TARIC)"));
    EXPECT_EQ(g->casellaInFronte(), 3);
}

TEST_F(ControlliCorpo, UnErroreRifiutatoNonVieneScavalcatoDalCodiceRestituzione)
{
    box(20).setText("10");
    box(24).setText("12");
    // E51 would call for the refund code too, but that question must not follow a refused box
    // error: it would move the focus from box 20 to box 3.
    box(23).setText("E51");
    bool ok = true;
    EXPECT_EQ(Valida(forms::vbNo, &ok), QStringList({"SARVEL - ERRORE (72)"}));
    EXPECT_FALSE(ok);
    EXPECT_EQ(g->casellaInFronte(), 20);
}

TEST_F(ControlliCorpo, NumeroDiArticoloNellaCasella32)
{
    // An article that does not exist: nothing shown, the window stays, box 32 shows its number.
    box(0).SetFocus();
    // Return goes to whatever has the focus, so the pending focus events are run before the number
    // is typed and the key pressed.
    forms::DoEvents();
    box(0).setText("5");
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(box(0).Text(), "1");

    // Another article: the one shown is saved first, then article 2 comes with the focus on its
    // first box.
    box(5).setText("PRIMO CAMBIATO");
    box(0).SetFocus();
    forms::DoEvents();
    box(0).setText("2");
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(aperto.ArticoloCorrente, 2);
    EXPECT_EQ(box(5).Text(), "SECONDO");
    EXPECT_EQ(g->casellaInFronte(), 1);
    EXPECT_EQ(Righe("SELECT RTRIM(Bol31Descrizione1) FROM ModelloArticoli WHERE BolBaseRif = ? AND Bol32Articolo = 1",
                    {chiave}),
              "PRIMO CAMBIATO");
}

TEST_F(ControlliCorpo, UnSalvataggioFermatoLasciaLArticoloMostrato)
{
    box(20).setText("10");
    box(24).setText("12");
    // Moving to article 3 first saves the one shown, and its masses raise 72. With No the move is
    // dropped: box 32 goes back to 1, the typed 10 stays in its box and the row keeps 10.5.
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbNo); };
    box(0).SetFocus();
    forms::DoEvents();
    box(0).setText("3");
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    risposte.onShow = nullptr;
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(box(0).Text(), "1");
    EXPECT_EQ(box(20).Text(), "10");
    EXPECT_DOUBLE_EQ(LordoSalvato(1), 10.5);
}

} // namespace
