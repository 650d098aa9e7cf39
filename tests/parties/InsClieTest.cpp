// The party entry window: opening by kind of party, the checks with their forcing dialog, the
// lookups, the new code and the row written, read back from Clienti.
#include "Aiuto.h"
#include "parties/InsClie.h"
#include "parties/dati/AccessoDiretto.h"
#include "tables/AggLocalita.h"
#include "shared/servizi/Forzatura.h"
#include "support/Guida.h"
#include "support/figli.h"
#include "shared/accesso/Ricerca.h"

#include <QProcess>
#include <cstdio>
#include <set>

using namespace parties;
using forms::test::ModalDriver;
namespace ft = forms::test;

namespace {

// Background of the boxes not painted as lookups: 2 to 5 when the window opens, and 6 to 8 as well
// once the nation is a foreign one.
const unsigned kColoreCampo = forms::RGB(255, 255, 244);

// The window is modal, so the steps and their expectations run inside NuovaAnagrafica and the test
// goes on after it closes. Results are then read from shared::ricerche.ClienteTrovato and from the
// table. The steps must close the window themselves, by F2, USCITA or a CONFERMA that succeeds.
class Inserimento : public aiuto::DittaParti {
protected:
    // Opens the entry (as a caller does) with `passi` in place of the user; false when the
    // window was not shown.
    bool apri(const std::function<void(InsClie&)>& passi)
    {
        // The driver is bound to the window's name, which is what makes the downcast to InsClie
        // valid. It must exist before NuovaAnagrafica is called, since that call runs the steps.
        ModalDriver d("InsClie", [&](forms::Form& f) { passi(static_cast<InsClie&>(f)); });
        NuovaAnagrafica();
        return d.runs() == 1;
    }
    // Fills a box as the user does: focus, type, the box left with Tab.
    static void scrivi(InsClie& w, int i, const QString& testo) { testsupport::Guida(w).casella(w.Txt[i], testo); }
    // The stored row of a party, column by column.
    QVariantMap riga(qint32 codice)
    {
        // The row is read through the database and not from ClienteTrovato, so a test can compare
        // what was stored with what was handed back to the caller.
        auto rs = shared::avvio.DbCompleto->openSnapshot("SELECT * FROM Clienti WHERE CliCodice = ?", {codice});
        QVariantMap r;
        // No such code gives an empty map. Callers assert on that first, because a missing column
        // would otherwise read as an empty string and could pass for a blank value.
        if (rs->eof())
            return r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r[rs->field(i).name()] = rs->field(i).value();
        return r;
    }
};

// Spells out the expected dialog text by hand: the message after its blanks, a rule of 60
// underscores, an empty line and the question. Only the blanks before the message vary, so the
// caller passes them in.
QString Forzatura(const QString& testo, int blanks)
{
    return QString(blanks, ' ') + testo + "\n" + QString(60, '_') + "\n\n" + QString(27, ' ') +
           "FORZATURA DELL'ERRORE?";
}

} // namespace

// The left margin is half of what the message leaves free in the width, and an exact half is
// rounded to the even number. With 27 characters in 60 the half is 16.5 and gives 16; with 45 it
// is 7.5 and gives 8.
TEST(CentraturaErrori, HalvesGoToTheEvenNumber)
{
    struct Caso {
        QString testo;
        int blanks;
    };
    // The nation message ends in three blanks that do not count: its 14 visible characters give
    // 23, where all 17 would give 22. A text as wide as the line or wider gets a margin of 0,
    // never a negative one.
    for (const Caso& k : {Caso{"INDICARE LA RAGIONE SOCIALE", 16}, Caso{"PROVINCIA ERRATA", 22},
                          Caso{"PARTITA IVA DEL CLIENTE ERRATA: CHECK-DIGIT=3", 8}, Caso{"NAZIONE ERRATA   ", 23},
                          Caso{"A", 30}, Caso{"ABC", 28}, Caso{QString(61, 'X'), 0}, Caso{QString(60, 'X'), 0}})
        EXPECT_EQ(shared::BlanksCentratura(k.testo, 60), k.blanks) << k.testo.toStdString();
    EXPECT_EQ(shared::TestoForzatura("PROVINCIA ERRATA"), Forzatura("PROVINCIA ERRATA", 22));
    // The same rounding in a width of 10: three characters leave 7, and the half, 3.5, becomes 4
    // blanks. The rule under the text takes the width passed in.
    EXPECT_EQ(shared::TestoErrore("ABC", 10), "    ABC\n__________\n");
}

// The new code is one more than the highest code below 1999999999; codes from there up are left
// out of the search. So 5 beside 1999999999 gives 6, reserved codes alone give 1 as an empty table
// does, and 1999999998 still counts and gives 1999999999.
TEST_F(Inserimento, NextCodeSkipsTheReservedCodes)
{
    struct Caso {
        QList<qint32> codici;
        qint32 nuovo;
    };
    for (const Caso& k : {Caso{{}, 1}, Caso{{5, 1999999999}, 6}, Caso{{1999999999, 2000000000}, 1},
                          Caso{{3, 4, 1999999998}, 1999999999}}) {
        // The cases share one database, so each starts by emptying the table; a code left by the
        // case before would raise the maximum.
        shared::avvio.DbCompleto->execute("DELETE FROM Clienti");
        for (qint32 c : k.codici)
            aggiungi({c, "X"});
        auto rs = shared::avvio.DbCompleto->openTable("Clienti");
        EXPECT_EQ(NuovoCodiceCliente(*rs), k.nuovo) << k.codici.size();
    }
}

// ClienteTrovato carries data both ways: on the way in, its fiscal code and name prefill the
// boxes; on the way out, its code tells the caller which party was added. The record is therefore
// emptied as soon as the boxes have taken the prefill, and leaving without confirming returns code
// 0.
TEST_F(Inserimento, OpeningByKindOfParty)
{
    struct Caso {
        int tipo;
        QString caption;
        QString nazione;
    };
    // Kind 7 is the one here that opens with a blank nation, which matters later because a blank
    // nation also turns off the check of the code. Kind 0 has no suffix in the caption.
    for (const Caso& k :
         {Caso{1, "INSERIMENTO ANAGRAFICHE: ESPORTATORI", "IT"}, Caso{7, "INSERIMENTO ANAGRAFICHE: DESTINATARI", " "},
          Caso{9, "INSERIMENTO ANAGRAFICHE: COINTESTATARIO", "IT"}, Caso{0, "INSERIMENTO ANAGRAFICHE", "IT"}}) {
        // The kind of party and the found record are globals, so they are reset before each case
        // and set again afterwards.
        aiuto::AzzeraParti();
        anagrafiche.soggetti.TipoSoggetto = k.tipo;
        shared::ricerche.ClienteTrovato.CliCodiceFiscale = shared::TestoFisso("RSSMRA80A01H501U", 16);
        shared::ricerche.ClienteTrovato.CliRagsoc = shared::TestoFisso("ROSSI MARIO", 35);
        ASSERT_TRUE(apri([&](InsClie& w) {
            EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
            EXPECT_EQ(w.Caption(), k.caption);
            EXPECT_EQ(w.Txt[1].Text(), k.nazione);
            EXPECT_EQ(w.Txt[2].Text(), "RSSMRA80A01H501U");
            EXPECT_EQ(w.Txt[3].Text(), shared::TestoFisso("ROSSI MARIO", 35));
            EXPECT_EQ(w.Txt[4].Text(), " ");
            EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodiceFiscale.trimmed(), ""); // the record is cleared
            EXPECT_EQ(w.ActiveControl(), &w.Txt[1]);
            EXPECT_EQ(w.BorderStyle(), forms::vbFixedSingle);
            EXPECT_FALSE(w.ControlBox());
            for (int i = 1; i <= 8; ++i) {
                // Boxes 1, 6, 7 and 8 are the ones where F4 opens a lookup, and the colour tells
                // the user so.
                const bool ricerca = i == 1 || i >= 6;
                EXPECT_EQ(w.Txt[i].BackColor(), ricerca ? shared::avvio.ColoreRicerca : kColoreCampo) << i;
                EXPECT_EQ(w.Txt[i].ForeColor(), forms::RGB(0, 0, 64));
                EXPECT_DOUBLE_EQ(w.Txt[i].FontSize(), 11.25);
            }
            EXPECT_TRUE(w.Txt[2].FontBold());
            // F2 closes the entry without writing, as the row count of 0 at the end confirms.
            ft::pressKey(forms::vbKeyF2);
            EXPECT_FALSE(w.Loaded());
        }));
        EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
        EXPECT_EQ(shared::ricerche.ClienteTrovato.CliRagsoc.trimmed(), ""); // the prefill is not kept
    }
    EXPECT_EQ(righeClienti(), 0);
}

// The checks of the boxes read the texts by name, without a window.
TEST_F(Inserimento, ChecksOfTheBoxesWithoutAWindow)
{
    // `errore` is the number of the box at fault, or 0 when the value is accepted. `dettaglio`
    // carries what the caller needs for its next step: the nation found, the expected check
    // character, or "!" when the code has the wrong form.
    struct Caso {
        const char* nome;
        CasellaAnagrafica casella;
        TestiAnagrafica testi;
        int errore;
        QString dettaglio;
    };
    // For 12345678901 the first ten digits give 25 from the odd places and 4+8+3+7+0 = 22 from the
    // doubled even ones. The total of 47 needs 3 to reach a multiple of ten, so the detail is "3"
    // while the number typed ends in 1. Blank nation and province pass; a blank name does not.
    const Caso casi[] = {
        {"nation found", cNazione, {{cNazione, "IT"}}, 0, "IT"},
        {"nation unknown", cNazione, {{cNazione, "XX"}}, cNazione, ""},
        {"nation blank", cNazione, {{cNazione, "   "}}, 0, ""},
        {"VAT number of an Italian party", cCodice, {{cNazione, "IT"}, {cCodice, "12345678901"}}, cCodice, "3"},
        {"malformed code", cCodice, {{cNazione, "IT"}, {cCodice, "RSSMRA80"}}, cCodice, "!"},
        {"sound fiscal code", cCodice, {{cNazione, "IT"}, {cCodice, "RSSMRA80A01H501U"}}, 0, ""},
        {"code of a foreign party unchecked", cCodice, {{cNazione, "FR"}, {cCodice, "123"}}, 0, ""},
        {"name missing", cRagione1, {{cRagione1, "   "}}, cRagione1, ""},
        {"name there", cRagione1, {{cRagione1, "ROSSI"}}, 0, ""},
        {"province unknown", cProvincia, {{cProvincia, "ZZ"}}, cProvincia, ""},
        {"province known", cProvincia, {{cProvincia, "MI"}}, 0, ""},
        {"province blank", cProvincia, {{cProvincia, " "}}, 0, ""},
        {"address unchecked", cIndirizzo, {{cIndirizzo, ""}}, 0, ""},
    };
    for (const Caso& k : casi) {
        const shared::EsitoCasella e = ControllaCasellaAnagrafica(k.casella, k.testi);
        EXPECT_EQ(e.errore, k.errore) << k.nome;
        EXPECT_EQ(e.dettaglio, k.dettaglio) << k.nome;
    }
    // The check reports through its return value alone. Showing the dialog is left to the window,
    // which is why the function can be called with no window open.
    EXPECT_TRUE(risposte.shown().empty());
}

// Each error is met twice with the same value: No sends the user back to the box, Yes forces the
// value through. The dialog's text depends on the kind of code typed, and the number in its title
// is that of the box.
TEST_F(Inserimento, ErrorsOfTheBoxesWithTheirForcingDialog)
{
    struct Caso {
        const char* nome;
        QString nazione;
        int box;
        QString valore;
        QString testo;
        int numero;
    };
    // Digits are judged as a VAT number and other texts, the empty one included, as a fiscal code.
    // Each has one message for a wrong form and another, naming the expected character, for a
    // wrong check.
    const Caso casi[] = {
        {"VAT number check digit", "IT", 2, "12345678901", "PARTITA IVA DEL CLIENTE ERRATA: CHECK-DIGIT=3", 2},
        {"VAT number length", "IT", 2, "1234567890", "PARTITA IVA DEL CLIENTE FORMALMENTE ERRATA", 2},
        {"fiscal code check letter", "IT", 2, "RSSMRA80A01H501A", "CODICE FISCALE DEL CLIENTE ERRATO: CHECK-DIGIT=U",
         2},
        {"fiscal code length", "IT", 2, "RSSMRA80", "CODICE FISCALE DEL CLIENTE FORMALMENTE ERRATO", 2},
        {"empty code of an Italian party", "IT", 2, " ", "CODICE FISCALE DEL CLIENTE FORMALMENTE ERRATO", 2},
        {"empty name", "IT", 3, "  ", "INDICARE LA RAGIONE SOCIALE", 3},
        {"province", "IT", 8, "ZZ", "PROVINCIA ERRATA", 8},
        {"nation", "IT", 1, "XX", "NAZIONE ERRATA", 1},
    };
    for (const Caso& k : casi) {
        aiuto::AzzeraParti();
        risposte.clear();
        anagrafiche.soggetti.TipoSoggetto = 1;
        // Answers are used up in the order pushed, so No must come first: the second dialog
        // appears because the refused value is still in the box and Enter checks it again.
        risposte.push(forms::vbNo);
        risposte.push(forms::vbYes);
        apri([&](InsClie& w) {
            // The nation goes in before the code because the check of the code depends on it. In
            // the nation case the same box is simply overwritten with XX.
            scrivi(w, 1, k.nazione);
            scrivi(w, k.box, k.valore);
            ft::pressKey(forms::vbKeyReturn);
            ASSERT_EQ(risposte.shown().size(), 1u) << k.nome;
            const auto& b = risposte.last();
            EXPECT_EQ(b.text, Forzatura(k.testo, shared::BlanksCentratura(k.testo, 60))) << k.nome;
            EXPECT_EQ(b.title, QString("SARVEL - ERRORE (%1)").arg(k.numero)) << k.nome;
            EXPECT_EQ(b.buttons, forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1);
            EXPECT_EQ(b.defaultAnswer, forms::vbYes);
            EXPECT_EQ(w.ActiveControl(), &w.Txt[k.box]) << k.nome; // No: back to the box
            ft::pressKey(forms::vbKeyReturn);
            ASSERT_EQ(risposte.shown().size(), 2u) << k.nome;
            // Yes: the value stays and the focus goes on to the next box.
            // (Enter in the province box moves on in tab order, to CONFERMA)
            forms::Control* dopo = k.box == 8 ? static_cast<forms::Control*>(&w.CmdI[0]) : &w.Txt[k.box + 1];
            EXPECT_EQ(w.ActiveControl(), dopo) << k.nome;
            EXPECT_EQ(w.Txt[k.box].Text(), k.valore) << k.nome;
            // USCITA does not store the forced value; the next case starts from a new window.
            ft::click(w.CmdI[1]);
        });
    }
}

// A wrong province left by a click on USCITA closes the entry with no message; left with Tab it
// is reported.
TEST_F(Inserimento, AWrongBoxLeftByUscitaIsNotChecked)
{
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse);
        aiuto::AzzeraParti();
        anagrafiche.soggetti.TipoSoggetto = 1;
        risposte.clear();
        // An answer is queued just for the run with Tab. The run with the mouse expects no dialog,
        // so it has none to consume.
        if (!mouse)
            risposte.push(forms::vbNo);
        bool aperta = false;
        apri([&](InsClie& w) {
            scrivi(w, 1, "IT");
            testsupport::Guida g(w);
            g.casella(w.Txt[8], "ZZ");
            if (mouse)
                g.clic(w.CmdI[1]);
            else
                g.tasto(forms::vbKeyTab);
            // Read before the window is closed below, since it must tell whether the first action
            // alone closed it. After Tab the entry is still open and needs a USCITA of its own.
            aperta = w.Loaded();
            if (aperta)
                ft::click(w.CmdI[1]);
        });
        if (mouse) {
            EXPECT_FALSE(aperta);
            EXPECT_TRUE(risposte.shown().empty());
        } else {
            EXPECT_TRUE(aperta);
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (8)");
        }
    }
}

// A refused value moves the focus back by program, and that move passes through the box the focus
// was heading for. Leaving that box again must not run its check, or one error would bring up a
// second dialog.
TEST_F(Inserimento, BackToTheBoxInErrorChecksNoBoxOnTheWay)
{
    anagrafiche.soggetti.TipoSoggetto = 1;
    risposte.push(forms::vbNo);
    risposte.push(forms::vbYes);
    apri([&](InsClie& w) {
        // Set directly, without giving the box the focus, so that the blank name is in place and
        // has not yet been checked.
        w.Txt[3].setText(" ");
        scrivi(w, 2, "1234");
        // No: back to the code; the empty name the focus was going to is not checked.
        ft::pressKey(forms::vbKeyReturn);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE (2)");
        EXPECT_EQ(w.ActiveControl(), &w.Txt[2]);
        // Yes after a click into another box: the focus stays where the user clicked.
        ft::click(w.Txt[5]);
        // Yes accepts the code and leaves the focus on the clicked box. It is not moved to box 3,
        // the next in order, as it is after Enter.
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(w.ActiveControl(), &w.Txt[5]);
        EXPECT_EQ(w.CampoCorrente(), 5);
        EXPECT_EQ(w.Txt[2].Text(), "1234");
        ft::click(w.CmdI[1]);
    });
    // The blank name is still there when USCITA is clicked, and no third dialog appears.
    EXPECT_EQ(risposte.shown().size(), 2u);
}

// The order of the steps matters, because a box is checked when it is left and against the nation
// of that moment. The number in the code box would be wrong for an Italian party, but it is left
// while the nation is blank and again while it is FR.
TEST_F(Inserimento, AcceptedValuesRaiseNoError)
{
    anagrafiche.soggetti.TipoSoggetto = 7;
    apri([&](InsClie& w) {
        scrivi(w, 3, "NOME");
        // The consignee's code is not checked while the nation is blank.
        scrivi(w, 2, "12345678901");
        ft::pressKey(forms::vbKeyDown);
        scrivi(w, 8, "mi");
        ft::pressKey(forms::vbKeyUp);
        // The numeric country code becomes the ISO code with its description; a foreign nation
        // gives the locality boxes the plain colour, the national one the lookup colour.
        scrivi(w, 1, "001");
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(w.Txt[1].Text(), "FR");
        EXPECT_EQ(w.DesNaz.Caption(), "FRANCIA");
        for (int i : {6, 7, 8})
            EXPECT_EQ(w.Txt[i].BackColor(), kColoreCampo) << i;
        EXPECT_EQ(w.ActiveControl(), &w.Txt[2]);
        // The nation is now IT with the unsound code still in box 2. Up goes from the first box
        // round to the last, so box 2 is not left again and nothing is reported.
        scrivi(w, 1, "IT");
        ft::pressKey(forms::vbKeyUp);
        EXPECT_EQ(w.ActiveControl(), &w.Txt[8]);
        for (int i : {6, 7, 8})
            EXPECT_EQ(w.Txt[i].BackColor(), shared::avvio.ColoreRicerca) << i;
        // Enter in the province box moves on in tab order.
        ft::pressKey(forms::vbKeyReturn);
        EXPECT_EQ(w.ActiveControl(), &w.CmdI[0]);
        ft::click(w.CmdI[1]);
    });
    // One failure per dialog, with its title and text, says more than a wrong count would.
    for (const auto& b : risposte.shown())
        ADD_FAILURE() << b.title.toStdString() << ": " << b.text.toStdString();
}

// One code box feeds two columns, chosen by form and nation. Eleven digits go to CliPartitaIva
// when the nation is IT or blank, but to CliCodiceFiscale for FR; a sixteen-character fiscal code
// goes to CliCodiceFiscale. The other column is left blank.
TEST_F(Inserimento, ConfirmWritesTheRowReadBack)
{
    aggiungi({5, "ESISTE"});
    aggiungi({1999999999, "RISERVATO"});
    struct Caso {
        QString nazione, codice;
        QString partitaIva, codiceFiscale;
    };
    const Caso casi[] = {
        {"IT", "01234560991", "01234560991", ""},
        {"FR", "12345678901", "", "12345678901"},
        {" ", "12345678901", "12345678901", ""},
        {"IT", "RSSMRA80A01H501U", "", "RSSMRA80A01H501U"},
    };
    // Codes 5 and 1999999999 are already there, so the first new one is 6. Rows stay from case to
    // case, which makes the four codes 6, 7, 8 and 9.
    qint32 atteso = 6;
    for (const Caso& k : casi) {
        aiuto::AzzeraParti();
        risposte.clear();
        anagrafiche.soggetti.TipoSoggetto = 1;
        const QString nome = "SOCIETA' DI IMPORTAZIONE E COMMERC"; // 34 characters
        apri([&](InsClie& w) {
            scrivi(w, 1, k.nazione);
            scrivi(w, 2, k.codice);
            scrivi(w, 3, nome);
            scrivi(w, 4, "SECONDA RIGA");
            scrivi(w, 5, "VIA MARE 3");
            scrivi(w, 6, "GENOVA");
            // Seven characters typed for a column of five: 1612199 is stored as 16121.
            scrivi(w, 7, "1612199");
            scrivi(w, 8, "GE");
            ft::click(w.CmdI[0]);
            EXPECT_FALSE(w.Loaded());
        });
        EXPECT_TRUE(risposte.shown().empty());
        const auto& c = shared::ricerche.ClienteTrovato;
        ASSERT_EQ(c.CliCodice, atteso);
        EXPECT_EQ(c.CliCap, "16121");
        EXPECT_EQ(c.CliPartitaIva, shared::TestoFisso(k.partitaIva, 16));
        EXPECT_EQ(c.CliCodiceFiscale, shared::TestoFisso(k.codiceFiscale, 16));
        const QVariantMap r = riga(atteso);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_EQ(r["CliRagsoc"].toString(), shared::TestoFisso(nome, 35));
        // The short name is the first 20 characters of the name, taken by the write itself; the
        // window has no box for it.
        EXPECT_EQ(r["CliAcronimo"].toString(), nome.left(20));
        EXPECT_EQ(r["CliRagsocEstesa"].toString(), shared::TestoFisso("SECONDA RIGA", 35));
        EXPECT_EQ(r["CliCap"].toString(), "16121");
        EXPECT_EQ(r["CliProvincia"].toString(), "GE ");
        EXPECT_EQ(r["CliNazione"].toString(), shared::TestoFisso(k.nazione, 3));
        EXPECT_EQ(r["CliPartitaIva"].toString(), shared::TestoFisso(k.partitaIva, 16));
        EXPECT_EQ(r["CliCodiceFiscale"].toString(), shared::TestoFisso(k.codiceFiscale, 16));
        // Columns without a box are written as blanks to their full width, here 14 and 9
        // characters.
        EXPECT_EQ(r["CliTelefono"].toString(), QString(14, ' '));
        EXPECT_EQ(r["CliContabile"].toString(), QString(9, ' '));
        ++atteso;
    }
    // The write runs in a transaction, and none may be left open once the entry is over.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

// A name with an emoji and its skin tone takes as many characters of its column as the column
// counts: the box refuses what would not fit, and CONFERMA stores the name and its first 20 whole.
TEST_F(Inserimento, UnNomeConEmojiEntraNellaSuaColonnaESiSalva)
{
    // Two code points, the thumb and its tone, held by QString as four UTF-16 units. The column
    // counts code points, so the pair takes two places, and left(2) below is the thumb alone.
    const QString pollice = QString::fromUcs4(U"\U0001F44D\U0001F3FD");
    struct Caso {
        QString digitato, nome, acronimo;
    };
    const Caso casi[] = {
        // 33 letters and the thumb with its tone: 34 places, the 35 characters of the column.
        {QString(33, 'W') + pollice, QString(33, 'W') + pollice, QString(20, 'W')},
        // 34 letters: the tone no longer fits, the thumb alone does.
        {QString(34, 'W') + pollice, QString(34, 'W') + pollice.left(2), QString(20, 'W')},
        // 19 letters and the thumb with its tone: the first 20 hold no half of it.
        {QString(19, 'W') + pollice + "X", QString(19, 'W') + pollice + "X", QString(19, 'W')},
    };
    qint32 atteso = 1;
    for (const Caso& k : casi) {
        aiuto::AzzeraParti();
        risposte.clear();
        anagrafiche.soggetti.TipoSoggetto = 1;
        apri([&](InsClie& w) {
            scrivi(w, 1, "IT");
            scrivi(w, 2, "01234560991");
            w.Txt[3].SetFocus();
            w.Txt[3].setText(QString());
            // Typed where the focus is: a full box hands it on.
            for (const char32_t c : k.digitato.toUcs4())
                ft::typeText(QString::fromUcs4(&c, 1));
            EXPECT_EQ(w.Txt[3].Text(), k.nome);
            EXPECT_EQ(shared::TrimSpazi(w.Txt[4].Text()), QString()) << "nothing lands alone in the next box";
            scrivi(w, 5, "VIA MARE 3");
            scrivi(w, 6, "GENOVA");
            scrivi(w, 7, "16121");
            scrivi(w, 8, "GE");
            ft::click(w.CmdI[0]);
            EXPECT_FALSE(w.Loaded());
        });
        EXPECT_TRUE(risposte.shown().empty()) << (risposte.shown().empty() ? "" : risposte.last().text.toStdString());
        const QVariantMap r = riga(atteso);
        ASSERT_FALSE(r.isEmpty());
        // The stored texts are padded to the column's width, so they are trimmed before the
        // comparison.
        EXPECT_EQ(r["CliRagsoc"].toString().trimmed(), k.nome);
        EXPECT_EQ(r["CliAcronimo"].toString().trimmed(), k.acronimo);
        ++atteso;
    }
}

// Clicking CONFERMA does not run the check of the box being left, whereas Enter in the same empty
// box raises the error on the name. The row is written with name and short name all blanks.
TEST_F(Inserimento, ConfirmWithTheMouseFromAnEmptyNameAddsItUnnamed)
{
    anagrafiche.soggetti.TipoSoggetto = 9;
    apri([&](InsClie& w) {
        scrivi(w, 3, " ");
        ft::click(w.CmdI[0]);
    });
    EXPECT_TRUE(risposte.shown().empty());
    ASSERT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 1);
    EXPECT_EQ(riga(1)["CliRagsoc"].toString(), QString(35, ' '));
    EXPECT_EQ(riga(1)["CliAcronimo"].toString(), QString(20, ' '));
}

TEST_F(Inserimento, ARefusedWriteRollsBackAndKeepsTheWindowOpen)
{
    // The trigger refuses names that begin with RIFIUTA and lets others in, so the same window can
    // fail once and then succeed. It carries the database's alias because a trigger must be
    // created in the same database as its table.
    shared::avvio.DbCompleto->execute("CREATE TRIGGER " + shared::avvio.DbCompleto->alias() +
                                      ".rifiuta BEFORE INSERT ON Clienti WHEN NEW.CliRagsoc LIKE 'RIFIUTA%' "
                                      "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    aggiungi({3, "ESISTE"});
    anagrafiche.soggetti.TipoSoggetto = 1;
    apri([&](InsClie& w) {
        scrivi(w, 3, "RIFIUTA SPA");
        ft::click(w.CmdI[0]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(risposte.last().text.startsWith("ERRORE AGGIORNAMENTO\nINSERIMENTO ANAGRAFICA\nErrore:  "));
        EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE UPDATE");
        EXPECT_TRUE(w.Loaded());
        // The rollback has to be done while the window is still open: an open transaction would
        // hold up the other programs as long as the user thinks it over.
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
        EXPECT_EQ(w.Txt[3].Text(), "RIFIUTA SPA");
        scrivi(w, 3, "ACCETTA SPA");
        ft::click(w.CmdI[0]);
        EXPECT_FALSE(w.Loaded());
    });
    // The refused attempt used up no code: 3 is still the highest, so the second attempt gets 4.
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 4);
    EXPECT_EQ(righeClienti(), 2);
}

// Lookups pass values through globals: the entry names the table or sets the text to look for, the
// lookup window leaves its choice there, and the entry copies it into the boxes when the window
// closes. F4 still answers in boxes 6 to 8 here, although the nation chosen is FR.
TEST_F(Inserimento, LookupsOnTheBoxesAndNoCloseAfterThem)
{
    anagrafiche.soggetti.TipoSoggetto = 1;
    int gestab = 0;
    ModalDriver tabelle("GesTab", [&](forms::Form& f) {
        ++gestab;
        EXPECT_EQ(shared::ricerche.NomeTabella, gestab == 1 ? "NAZIONI" : "PROVINCIE");
        shared::ricerche.CodiceRicerca = gestab == 1 ? "FR" : "MI";
        shared::messaggi.NumeroErrore = 3; // as a check left it: the entry must stay open
        f.Unload();
    });
    QStringList localita;
    apri([&](InsClie& w) {
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(gestab, 1);
        EXPECT_TRUE(w.Loaded());
        EXPECT_EQ(w.Txt[1].Text(), "FR");
        for (int i : {2, 3, 4, 5}) { // no lookup on these boxes
            scrivi(w, i, "A");
            ft::pressKey(forms::vbKeyF4);
        }
        EXPECT_EQ(gestab, 1);
        scrivi(w, 8, "M");
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(gestab, 2);
        EXPECT_EQ(w.Txt[8].Text(), "MI");

        // F4 on the locality and the postcode boxes opens the localities window on the box's text;
        // left with USCITA it hands nothing back and the boxes stay.
        tables::localita.ProvinciaLocalita = "TO";
        int volte = 0;
        ft::ModalWindow<tables::AggLocalita> aggLocalita("AggLocalita", [&](tables::AggLocalita& a) {
            auto& l = tables::localita;
            // Taken as the window opens: the two search texts, then the boxes that show them.
            // Starting from the locality gives GENO in both places; starting from the postcode
            // passes 1612199, which the window's own box cuts to 16121.
            localita << l.CapLocalita + "|" + l.NomeLocalita + "|" + a.Cod1.Text() + "|" + a.Btxt[1].Text();
            // The first visit leaves by the button and chooses nothing; the second fills in all
            // three values, and the entry must then update locality, postcode and province
            // together.
            if (volte++ == 0) {
                ft::click(a.Cmdv[0]);
                return;
            }
            l.CapLocalita = "16121";
            l.NomeLocalita = "GENOVA";
            l.ProvinciaLocalita = "GE";
            a.Unload();
        });
        scrivi(w, 6, "GENO");
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(w.Txt[6].Text(), "GENO");
        EXPECT_EQ(w.Txt[8].Text(), "MI");
        scrivi(w, 7, "1612199");
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(w.Txt[6].Text(), "GENOVA");
        EXPECT_EQ(w.Txt[7].Text(), "16121");
        EXPECT_EQ(w.Txt[8].Text(), "GE");
        ft::click(w.CmdI[1]);
    });
    EXPECT_EQ(localita, (QStringList{"|GENO|GENO| ", "1612199|||16121"}));
}

// Each failed opening shows the dialog once: Retry tries again and fails again, Cancel gives up.
// The caller then finds an error number of 1 and a code of 0, and no window has appeared.
TEST_F(Inserimento, TableThatCannotBeOpenedShowsNoWindow)
{
    shared::avvio.DbCompleto->execute("DROP TABLE Clienti");
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    EXPECT_FALSE(apri([](InsClie&) {}));
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA ARCHIVIO ANAGRAFICHE");
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel | forms::vbExclamation);
    EXPECT_EQ(shared::messaggi.NumeroErrore, 1);
    EXPECT_EQ(shared::ricerche.ClienteTrovato.CliCodice, 0);
}

namespace {
// Environment variable through which the parent passes the path of the database that the children
// share.
const char* const kFiglio = "SARVEL_INSCLIE_FIGLIO";
const int kPartiPerProgramma = 15;
} // namespace

// The child programs: add parties through the window to the company named by the environment.
SARVEL_FIGLIO(InserimentoAggiungeParti)
{
    const QString percorso = qEnvironmentVariable(kFiglio);
    if (percorso.isEmpty()) {
        std::fprintf(stderr, "%s not set\n", kFiglio);
        // Exit code 2 means the path was not given, 1 that a dialog appeared, so the parent's
        // failure output tells the two apart.
        return 2;
    }
    forms::ScriptedResponder risposte;
    shared::avvio.DbCompleto = dao::defaultWorkspace().openDatabase(percorso);
    for (int i = 0; i < kPartiPerProgramma; ++i) {
        ModalDriver d("InsClie", [&](forms::Form& f) {
            auto& w = static_cast<InsClie&>(f);
            w.Txt[3].setText("PARTE");
            ft::click(w.CmdI[0]);
        });
        NuovaAnagrafica();
        // The parent reads these lines back by their prefix, so the two must change together. A
        // party that was not added prints 0.
        std::printf("CODICE %d\n", shared::ricerche.ClienteTrovato.CliCodice);
    }
    std::fflush(stdout);
    // Noted before the shared state is torn down; the database held in `avvio` is let go before
    // the workspace is reset.
    const bool silenzioso = risposte.shown().empty();
    shared::avvio = {};
    dao::resetDefaultWorkspace();
    if (!silenzioso) {
        std::fprintf(stderr, "a message box was shown\n");
        return 1;
    }
    return 0;
}

// Finding the highest code and inserting the row must act as one step across programs. If two of
// them read the same maximum, both would take the same code, or one write would fail and show a
// dialog.
TEST_F(Inserimento, TwoProgramsConfirmingAtOnceGetDistinctCodes)
{
    const QString percorso = ditta.percorsoCompleto();
    const int programmi = 3;
    std::vector<std::unique_ptr<QProcess>> figli;
    // All the children are started before the first wait; waiting inside this loop would run them
    // one after another and nothing would collide.
    for (int i = 0; i < programmi; ++i) {
        figli.push_back(
            testsupport::AvviaFiglio("InserimentoAggiungeParti", {{QString::fromLatin1(kFiglio), percorso}}));
    }
    // A multiset keeps repeated codes, so comparing its size with that of a plain set reveals any
    // duplicate. Three programs of 15 parties must give 45 different codes and 45 rows.
    std::multiset<int> codici;
    for (auto& p : figli) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& r : QString::fromUtf8(p->readAllStandardOutput()).split('\n'))
            if (r.startsWith("CODICE "))
                codici.insert(r.mid(7).toInt());
    }
    EXPECT_EQ(codici.size(), size_t(programmi * kPartiPerProgramma));
    EXPECT_EQ(std::set<int>(codici.begin(), codici.end()).size(), codici.size());
    EXPECT_EQ(codici.count(0), 0u);
    EXPECT_EQ(righeClienti(), programmi * kPartiPerProgramma);
}

// Uses its own company and responder in place of the fixture. The VAT number is handed over in
// CliCodiceFiscale, the field from which the entry prefills its code box.
TEST(InserimentoDemo, Screenshot)
{
    testsupport::Ditta ditta(true);
    forms::ScriptedResponder risposte;
    anagrafiche.soggetti.TipoSoggetto = 1;
    shared::ricerche.ClienteTrovato.CliCodiceFiscale = shared::TestoFisso("01234560991", 16);
    shared::ricerche.ClienteTrovato.CliRagsoc = shared::TestoFisso("NUOVA ESPORTAZIONI SRL", 35);
    QImage img;
    ModalDriver d("InsClie", [&](forms::Form& f) {
        // The picture is taken before anything is touched, so it shows the window just as it opens
        // with its prefill.
        img = aiuto::Fotografa(f, "InsClie");
        // What the picture shows: the kind of party, the country, the number and the name typed.
        auto& w = static_cast<InsClie&>(f);
        EXPECT_EQ(w.Caption(), "INSERIMENTO ANAGRAFICHE: ESPORTATORI");
        EXPECT_EQ(w.Txt[1].Text(), "IT");
        EXPECT_EQ(w.Txt[3].Text(), shared::TestoFisso("NUOVA ESPORTAZIONI SRL", 35));
        bool numero = false;
        for (int i = 1; i <= 4; ++i)
            numero = numero || w.Txt[i].Text().trimmed() == QLatin1String("01234560991");
        EXPECT_TRUE(numero);
        EXPECT_EQ(w.ActiveControl(), &w.Txt[1]);
        ft::click(w.CmdI[1]);
    });
    NuovaAnagrafica();
    // The image is filled in by the steps, so a null one also means that the window never opened
    // and none of the expectations above ran.
    EXPECT_FALSE(img.isNull());
}
