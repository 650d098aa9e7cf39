// The safety and security window on the demo company: the record shown and stored, the party
// blocks filled from the registry and their errors, the places, the keys and the table buttons.
#include "AiutoSicurezza.h"

#include "details/AggSicur.h"
#include "details/AggUnLoCod.h"
#include "details/frmSicur.h"
#include "shared/servizi/Forzatura.h"
#include "shared/finestre/GesTab.h"
#include "support/Guida.h"
#include "shared/accesso/Ricerca.h"
#include "support/testilunghi.h"

#include <set>

using namespace aiutoSicurezza;
using details::frmSicur;

namespace {

// Background expected while the presence list stands at "No"; choosing "Si" turns the window to
// vbButtonFace instead.
constexpr unsigned kRosa = forms::RGB(255, 208, 208);

// The helpers put the window on screen, drive its boxes by keyboard and read or plant rows. Box
// numbers are those of Txt, 1 to 24, and the three party blocks start at 7 (consignor), 13
// (consignee) and 19 (carrier).
class Sicurezza : public DittaSicurezza {
protected:
    // Opens the window without modality, its bottom at 9000 twips.
    void Apri(frmSicur& f)
    {
        // Both positions are set before Show, as the window places itself from them. X is its left
        // edge and Y its bottom: with a height of 8370, a Y of 9000 gives a Top of 630.
        f.setPlPosX(300);
        f.setPlPosY(9000);
        f.Show();
        forms::DoEvents();
    }
    // Focus to a box, its text typed over, then `tasto` (Enter by default) to leave it.
    void Scrivi(frmSicur& f, int casella, const QString& testo, int tasto = forms::vbKeyReturn)
    {
        testsupport::Guida g(f);
        g.fuoco(f.Txt[casella]);
        // Typing an empty text would leave the old content in place, so emptying is one Backspace.
        // That clears the whole box just because the text is selected when the box takes the
        // focus.
        if (testo.isEmpty())
            g.tasto(forms::vbKeyBack);
        else
            g.digita(testo);
        // A `tasto` of 0 leaves the focus in the box, for tests that go on with F4, a mouse click
        // or a change made in code before the box is left.
        if (tasto)
            g.tasto(tasto);
    }
    int Nazioni()
    {
        // Counted from the table itself, so the expected length of the country lists follows the
        // demo data instead of a fixed number.
        return shared::avvio.DbTabdog->openSnapshot(QStringLiteral("SELECT CODICE FROM NAZIONI"))->recordCount();
    }
    QStringList Blocco(frmSicur& f, int primo)
    {
        // A party block is six boxes in a row: code, name, address, postcode, town and country.
        // `primo` has to be the code box (7, 13 or 19), or the result straddles two blocks.
        QStringList r;
        for (int i = primo; i < primo + 6; ++i)
            r << f.Txt[i].Text();
        return r;
    }
    void Inserisci(const QString& colonne, const QString& valori)
    {
        // The values go into the SQL as they are, so the caller writes the quotes around texts and
        // keeps them in the order of the columns. The arg calls are chained, so a percent sign
        // followed by a digit in `colonne` would be taken as a place for the later arguments.
        shared::avvio.DbDogana->execute(QStringLiteral("INSERT INTO ModelloSicur (BolBaseRif, %1) VALUES (%2, %3)")
                                            .arg(colonne)
                                            .arg(kChiave)
                                            .arg(valori));
    }
};

} // namespace

TEST_F(Sicurezza, ModelWithoutARowOpensBlankAndConfirmAddsTheRow)
{
    frmSicur f(aperto.modello);
    Apri(f);
    ASSERT_TRUE(f.Loaded());
    EXPECT_TESTO(f.Caption(), " GESTIONE DEI DATI DELLA SICUREZZA");
    EXPECT_EQ(f.Width(), 9585);
    EXPECT_EQ(f.Height(), 8370);
    // The bottom edge is what was asked for, so the top is derived from the height: 9000 - 8370 =
    // 630.
    EXPECT_EQ(f.Top(), 9000 - 8370);
    EXPECT_EQ(f.Left(), 300);
    EXPECT_EQ(f.cmbSicur.ListIndex(), 0);
    EXPECT_TESTO(f.cmbSicur.Text(), "No");
    EXPECT_EQ(f.BackColor(), kRosa);
    for (int i = 1; i <= 24; ++i)
        EXPECT_TESTO(f.Txt[i].Text(), "") << i;
    // With no row stored, the lists are filled but nothing is selected. An index of -1 tells "no
    // code" apart from the first code of the table.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(f.cmbTabSic[n].ListIndex(), -1) << n;
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(f.cmbNaz[n].ListIndex(), -1) << n;
        EXPECT_EQ(f.cmbNaz[n].ListCount(), Nazioni()) << n;
    }
    // Items: code in 4 and description in 80; countries in the order of their numeric code.
    EXPECT_EQ(f.cmbTabSic[2].ListCount(), 4);
    // The code is padded to four places and followed by " - ", so "A" gives "A", three blanks and
    // the separator. Other tests read the code back with left(1) or left(4) on this layout.
    EXPECT_TESTO(f.cmbTabSic[2].List(0),
                 QStringLiteral("A    - ") + QStringLiteral("PAGAMENTO IN CONTANTI").leftJustified(80));
    EXPECT_TESTO(f.cmbTabSic[3].List(2).left(10), "3480 - BAT");
    // Country items hold the two letters and two blanks, without a dash. In this order FR is at 0,
    // NL at 1 and IT at 3, the index other tests select.
    EXPECT_TESTO(f.cmbNaz[3].List(0), QStringLiteral("FR  ") + QStringLiteral("FRANCIA").leftJustified(80));
    EXPECT_TESTO(f.cmbNaz[3].List(1).left(15), "NL  PAESI BASSI");
    // Opening the window on a model without a row must not create one; the row appears with
    // CONFERMA.
    EXPECT_EQ(RigheSicur(), 0);

    ft::click(f.CmdA[0]);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TESTO(Sicur("BolSicSiNo"), "N");
    EXPECT_TESTO(Sicur("BolBaseRif"), QString::number(kChiave));
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join('\n').toStdString();
}

TEST_F(Sicurezza, BoxesListsColoursAndPicture)
{
    frmSicur f(aperto.modello);
    Apri(f);
    // The boxes with a lookup: the two place codes and, in each party block, the code and the
    // name. They carry the search colour, the other boxes are white.
    const std::set<int> ricerca{1, 3, 7, 8, 13, 14, 19, 20};
    for (int i = 1; i <= 24; ++i) {
        EXPECT_EQ(f.Txt[i].BackColor(), ricerca.count(i) ? shared::avvio.ColoreRicerca : forms::vbWhite) << i;
        EXPECT_EQ(f.Txt[i].ForeColor(), forms::RGB(0, 0, 64)) << i;
        // Widths come from one static function of the window; the three fixed numbers below it pin
        // that function itself, which this comparison alone could not do.
        EXPECT_EQ(f.Txt[i].MaxLength(), frmSicur::Larghezza(i)) << i;
    }
    EXPECT_EQ(f.Txt[2].MaxLength(), 17);
    EXPECT_EQ(f.Txt[4].MaxLength(), 35);
    EXPECT_EQ(f.Txt[5].MaxLength(), 51);
    EXPECT_EQ(f.Txt[7].Tag().toInt(), 0);
    EXPECT_EQ(f.Txt[14].Tag().toInt(), 1);
    EXPECT_TESTO(f.CmdA[0].Caption(), "&CONFERMA");
    EXPECT_TESTO(f.CmdA[1].Caption(), "&USCITA");
    EXPECT_TESTO(f.cmdSicur[2].Caption(), "Codice UN - Merci pericolose");
    EXPECT_TESTO(f.cmdUnLoCode[1].Caption(), "Luogo di SCARICO merci");
    // A box keeps its colour with the focus; a code list turns peach while it has it.
    f.Txt[3].SetFocus();
    EXPECT_EQ(f.Txt[3].BackColor(), shared::avvio.ColoreRicerca);
    f.cmbTabSic[2].SetFocus();
    EXPECT_EQ(f.cmbTabSic[2].BackColor(), forms::RGB(255, 224, 192));
    f.Txt[5].SetFocus();
    EXPECT_EQ(f.cmbTabSic[2].BackColor(), forms::vbWindowBackground);
    // Presence "Si": the button-face background.
    f.cmbSicur.setListIndex(1);
    EXPECT_EQ(f.BackColor(), forms::vbButtonFace);
    // The choice reaches the record in memory at once, before any CONFERMA. The row in the
    // database is a separate matter, as the count after USCITA shows.
    EXPECT_TRUE(aperto.modello.Sicurezza.BolSicSiNo);
    f.Txt[1].setText(QStringLiteral("ITGOA"));
    f.Txt[2].setText(QStringLiteral("GENOVA"));
    f.Txt[7].setText(QStringLiteral("IT01234560997"));
    f.Txt[8].setText(QStringLiteral("MECCANICA LIGURE SRL"));
    Fotografa(f);
    ft::click(f.CmdA[1]);
    // USCITA leaves the table without a row although boxes were filled and the record in memory
    // already says "Si".
    EXPECT_EQ(RigheSicur(), 0);
}

TEST_F(Sicurezza, StoredRowIsShownAndConfirmedUnchanged)
{
    // The row is planted before the window is made, so what is shown comes from the database. The
    // third country is left out on purpose, to see a column without a value.
    Inserisci(
        QStringLiteral("BolSicSiNo, BolSicCircPart, BolSicPagam, BolSicCodUN, BolSicLuoCariCod, BolSicLuoCariDes, "
                       "BolSicRifUnico, BolSicNaz1, BolSicNaz2, BolSicSpeNome, BolSicTraNazi"),
        QStringLiteral("'S', 'C', 'H', '1263', 'ITGOA', 'GENOVA', 'REF/2026/000123-X', 'FR', 'DE', "
                       "'MECCANICA LIGURE SRL', 'CN'"));
    frmSicur f(aperto.modello);
    Apri(f);
    EXPECT_EQ(f.cmbSicur.ListIndex(), 1);
    EXPECT_EQ(f.BackColor(), forms::vbButtonFace);
    // The items hold code and description together, so just the code at the start is compared.
    EXPECT_TESTO(f.cmbTabSic[1].Text().left(1), "C");
    EXPECT_TESTO(f.cmbTabSic[2].Text().left(1), "H");
    EXPECT_TESTO(f.cmbTabSic[3].Text().left(4), "1263");
    EXPECT_TESTO(f.cmbNaz[0].Text().left(2), "FR");
    EXPECT_TESTO(f.cmbNaz[1].Text().left(2), "DE");
    // A country column without a value selects nothing, rather than falling on the first country
    // of the list.
    EXPECT_EQ(f.cmbNaz[2].ListIndex(), -1);
    EXPECT_TESTO(f.Txt[5].Text(), "REF/2026/000123-X");
    EXPECT_TESTO(f.Txt[8].Text(), "MECCANICA LIGURE SRL");
    EXPECT_TESTO(f.Txt[24].Text(), "CN");
    ft::click(f.CmdA[0]);
    // Confirming over an existing row updates it; a second row under the same key would make the
    // count 2.
    EXPECT_EQ(RigheSicur(), 1);
    const char* campi[][2] = {{"BolSicSiNo", "S"},
                              {"BolSicCircPart", "C"},
                              {"BolSicPagam", "H"},
                              {"BolSicCodUN", "1263"},
                              {"BolSicLuoCariCod", "ITGOA"},
                              {"BolSicLuoCariDes", "GENOVA"},
                              {"BolSicRifUnico", "REF/2026/000123-X"},
                              {"BolSicNaz1", "FR"},
                              {"BolSicNaz2", "DE"},
                              {"BolSicNaz3", ""},
                              {"BolSicSpeNome", "MECCANICA LIGURE SRL"},
                              {"BolSicTraNazi", "CN"}};
    // The stored texts are trimmed before the comparison, so blanks around a value do not count
    // here. BolSicNaz3 must still come back empty after passing through its list.
    for (const auto& c : campi)
        EXPECT_TESTO(Sicur(c[0]).trimmed(), c[1]) << c[0];
}

TEST_F(Sicurezza, StoredCodeOrCountryMissingFromItsTableIsKept)
{
    // "Z", "9999" and "XX" are in none of the tables behind the lists, while "IT" is a known
    // country and serves as the control.
    Inserisci(QStringLiteral("BolSicSiNo, BolSicCircPart, BolSicCodUN, BolSicNaz1, BolSicNaz6"),
              QStringLiteral("'N', 'Z', '9999', 'XX', 'IT'"));
    frmSicur f(aperto.modello);
    Apri(f);
    EXPECT_EQ(f.cmbTabSic[1].ListCount(), 5);
    // The unknown code becomes an item of its list, padded to four places like the others, so that
    // it can be selected and read back in the same way.
    EXPECT_TESTO(f.cmbTabSic[1].Text().left(4), "Z   ");
    EXPECT_TESTO(f.cmbTabSic[3].Text().left(4), "9999");
    EXPECT_TESTO(f.cmbNaz[0].Text().left(2), "XX");
    EXPECT_EQ(f.cmbNaz[1].ListCount(), Nazioni()); // the other lists are untouched
    EXPECT_TESTO(f.cmbNaz[5].Text().left(2), "IT");
    ft::click(f.CmdA[0]);
    // Confirming must not lose a code merely because its table no longer lists it: the selected
    // extra item gives the same code back to the row.
    EXPECT_TESTO(Sicur("BolSicCircPart"), "Z");
    EXPECT_TESTO(Sicur("BolSicCodUN"), "9999");
    EXPECT_TESTO(Sicur("BolSicNaz1"), "XX");
    EXPECT_TESTO(Sicur("BolSicNaz6"), "IT");
}

TEST_F(Sicurezza, ListSelectionAndTypedBoxesAreStored)
{
    frmSicur f(aperto.modello);
    Apri(f);
    f.cmbSicur.setListIndex(1);
    f.cmbTabSic[3].setListIndex(1); // 1263
    // The index counts from 0 in the order of the numeric country codes, so it depends on the demo
    // table.
    f.cmbNaz[4].setListIndex(3);    // IT
    Scrivi(f, 5, QStringLiteral("abc/123"));
    Scrivi(f, 24, QStringLiteral("us"));
    ft::pressKey(forms::vbKeyF2); // USCITA: nothing written
    forms::DoEvents();
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(RigheSicur(), 0);

    // A second window on the same model: the selections and the text are entered again and this
    // time confirmed, so the same entries are seen both abandoned and stored.
    frmSicur g(aperto.modello);
    Apri(g);
    g.cmbTabSic[3].setListIndex(1);
    g.cmbNaz[4].setListIndex(3);
    Scrivi(g, 5, QStringLiteral("abc/123"));
    ft::click(g.CmdA[0]);
    EXPECT_TESTO(Sicur("BolSicCodUN"), "1263");
    EXPECT_TESTO(Sicur("BolSicNaz5"), "IT");
    EXPECT_TESTO(Sicur("BolSicRifUnico"), "ABC/123"); // capitals as typed
}

TEST_F(Sicurezza, APastedTextBecomesCapitalsAsTyped)
{
    frmSicur f(aperto.modello);
    Apri(f);
    f.cmbTabSic[3].setListIndex(1);
    f.cmbNaz[4].setListIndex(3);
    testsupport::Guida g(f, &risposte);
    // A paste does not pass through the single keystrokes, so capitals made in a key handler alone
    // would miss it.
    g.incolla(f.Txt[5], QStringLiteral("abc"));
    // Checked before Enter: the text is already in capitals while the focus is still in the box,
    // not just after leaving it.
    EXPECT_EQ(f.Txt[5].Text(), "ABC");
    g.tasto(forms::vbKeyReturn);
    ft::click(f.CmdA[0]);
    EXPECT_TESTO(Sicur("BolSicRifUnico"), "ABC");
}

TEST_F(Sicurezza, RegisteredItalianVatNumberFillsTheConsignorAndPassesAgain)
{
    frmSicur f(aperto.modello);
    Apri(f);
    // Its fiscal code blank: the EORI number is built from the VAT number.
    Scrivi(f, 7, QStringLiteral("04567890126"));
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join('\n').toStdString();
    // Eleven digits found in the registry gain the IT prefix and fill the other five boxes of the
    // block.
    EXPECT_EQ(Blocco(f, 7),
              (QStringList{"IT04567890126", "TRASPORTI ADRIATICI SRL", "VIA DEL MOLO 3", "60121", "ANCONA", "IT"}));
    // Enter goes to the very next box, even though the search has already filled it. F4 behaves
    // differently and jumps to the next block.
    EXPECT_EQ(f.ActiveControl(), &f.Txt[8]);
    // The number as filled, typed again, is checked without its prefix and found.
    Scrivi(f, 8, QString()); // the name emptied
    // The code box is emptied first because a box whose text has not changed is not checked again.
    // Emptying the name and the code raises no message either, as the assertion after them
    // confirms.
    Scrivi(f, 7, QString());
    Scrivi(f, 7, QStringLiteral("IT04567890126"));
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join('\n').toStdString();
    EXPECT_TESTO(f.Txt[8].Text(), "TRASPORTI ADRIATICI SRL");
    // A foreign party by acronym in the consignee's name: its code unchanged, two letters of country.
    Scrivi(f, 14, QStringLiteral("HANSA"));
    EXPECT_EQ(Blocco(f, 13),
              (QStringList{"DE123456789", "HANSA HANDEL GMBH", "KAISERSTRASSE 20", "20457", "HAMBURG", "DE"}));
    ft::click(f.CmdA[0]);
    EXPECT_TESTO(Sicur("BolSicSpeEORI"), "IT04567890126");
    // The town is the fifth box of the block, 13 + 4 = 17, so this shows that CONFERMA stores the
    // boxes filled by the search and not just the one typed.
    EXPECT_TESTO(Sicur("BolSicDesLoca"), "HAMBURG");
}

TEST_F(Sicurezza, WrongPartyBoxesShowTheForcingDialog)
{
    // The last digit is the check digit. For 1234567890 the odd places add up to 1+3+5+7+9 = 25
    // and the even ones, doubled and less 9 when above 9, to 4+8+3+7+0 = 22; the total of 47 needs
    // 3 to reach 50. That is why the numbers ending in 1 or 9 below are told CHECK-DIGIT=3.
    const QString nessuno = QStringLiteral("12345678903"); // well formed, no party has it
    const struct {
        int casella;
        const char* testo;
        const char* messaggio;
    } casi[] = {
        {7, "12345678901", "PARTITA IVA DELLO SPEDITORE ERRATA: CHECK-DIGIT=3"},
        {7, "IT0123456099", "PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA"},
        {7, "DE123456789", "PARTITA IVA DELLO SPEDITORE FORMALMENTE ERRATA"},
        {13, "12345678903", "PARTITA IVA DELLO DESTINATARIO NON INDICATA"},
        {13, "1234567890", "PARTITA IVA DELLO DESTINATARIO FORMALMENTE ERRATA"},
        {19, "12345678903", "PARTITA IVA DEL TRASPORTATORE NON INDICATA"},
        {19, "12345678909", "PARTITA IVA DEL TRASPORTATORE ERRATA: CHECK-DIGIT=3"},
        {8, "ZZZ", "SPEDITORE INESISTENTE O NON INDICATO"},
        {14, "ZZZ", "DESTINATARIO INESISTENTE"},
        {20, "ZZZ", "TRASPORTATORE INESISTENTE"},
    };
    // A new window for each case, so that no text, focus or earlier answer carries over from the
    // case before.
    for (const auto& c : casi) {
        frmSicur f(aperto.modello);
        Apri(f);
        risposte.clear();
        // The answer is queued before the typing, because the dialog opens inside Scrivi, while
        // the box is being left.
        risposte.push(forms::vbYes);
        Scrivi(f, c.casella, QString::fromLatin1(c.testo));
        // ASSERT rather than EXPECT: the lines below read the last dialog, which must exist.
        ASSERT_EQ(risposte.shown().size(), 1u) << c.testo;
        const auto& b = risposte.last();
        // The title carries the number of the box, so the same fault in two blocks can be told
        // apart.
        EXPECT_TESTO(b.title, QStringLiteral("SARVEL - ERRORE (%1)").arg(c.casella));
        EXPECT_TESTO(b.text, shared::TestoForzatura(QString::fromLatin1(c.messaggio)));
        EXPECT_EQ(b.buttons, forms::vbYesNo + forms::vbCritical);
        EXPECT_TESTO(f.Txt[c.casella].Text(), c.testo); // the value stays
        f.Unload();
    }
    // The whole text of one message.
    frmSicur f(aperto.modello);
    Apri(f);
    risposte.clear();
    Scrivi(f, 7, nessuno);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // Written out by hand: the cases above take their expected text from TestoForzatura itself and
    // would not notice a change in its layout.
    EXPECT_TESTO(risposte.last().text, QString(10, ' ') + "PARTITA IVA DELLO SPEDITORE NON INDICATA\n" +
                                           QString(60, '_') + "\n\n" + QString(27, ' ') + "FORZATURA DELL'ERRORE?");
}

TEST_F(Sicurezza, YesGoesOnNoComesBackAndAClickAlwaysComesBack)
{
    const struct {
        bool mouse;
        int risposta;
        // The box that must hold the focus at the end. Only leaving with Enter and answering Yes
        // reaches 8; a No, or leaving by mouse whatever the answer, ends in 7.
        int dove;
    } casi[] = {{false, forms::vbYes, 8}, {false, forms::vbNo, 7}, {true, forms::vbYes, 7}, {true, forms::vbNo, 7}};
    for (const auto& c : casi) {
        frmSicur f(aperto.modello);
        Apri(f);
        risposte.clear();
        risposte.push(c.risposta);
        Scrivi(f, 7, QStringLiteral("12345678901"), c.mouse ? 0 : forms::vbKeyReturn);
        if (c.mouse) {
            // The click goes to a box further down the block. Even with Yes the focus must come
            // back from there, after the events have been let through.
            ft::click(f.Txt[11]);
            forms::DoEvents();
        }
        EXPECT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(f.ActiveControl(), &f.Txt[c.dove]) << c.mouse << " " << c.risposta;
        // The window's own idea of the current box has to agree with the real focus, since Esc on
        // a button returns to it.
        EXPECT_EQ(f.CampoCorrente(), c.dove);
        EXPECT_TESTO(f.Txt[7].Text(), "12345678901");
        // Left again unchanged: no new message, no search.
        f.Txt[7].SetFocus();
        // The wrong text was already asked about once. Leaving with the same text must not ask
        // again, so the count of dialogs stays at 1.
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(risposte.shown().size(), 1u);
        f.Unload();
    }
}

TEST_F(Sicurezza, UnchangedWrongBoxIsNeverChecked)
{
    // A wrong check digit and an unknown name, both already in the row: typing either would raise
    // the dialog.
    Inserisci(QStringLiteral("BolSicSiNo, BolSicSpeEORI, BolSicDesNome"),
              QStringLiteral("'N', '12345678901', 'NESSUNO'"));
    frmSicur f(aperto.modello);
    Apri(f);
    Scrivi(f, 7, QString(), 0);
    // The keys did alter the box, but its text is equal again to what it held on entry. It is the
    // text that decides, not the fact that something was typed.
    f.Txt[7].setText(QStringLiteral("12345678901")); // back to what it had
    ft::pressKey(forms::vbKeyReturn);
    // The second box is merely walked through with Down, which counts as leaving it just as Enter
    // does.
    f.Txt[14].SetFocus();
    ft::pressKey(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join('\n').toStdString();
    ft::click(f.CmdA[0]);
    EXPECT_TESTO(Sicur("BolSicSpeEORI"), "12345678901");
}

TEST_F(Sicurezza, PlaceDescriptionsAreCutToTheirBoxes)
{
    frmSicur f(aperto.modello);
    Apri(f);
    Scrivi(f, 1, QStringLiteral("itmxp"));
    EXPECT_TESTO(f.Txt[1].Text(), "ITMXP");
    // The description is cut at 17 characters, the width of box 2: MILANO, a blank, MALPENSA, a
    // blank and one letter.
    EXPECT_TESTO(f.Txt[2].Text(), "MILANO MALPENSA A");
    Scrivi(f, 3, QStringLiteral("ITSPE"));
    // Box 4 is wider, 35 characters, so the same kind of cut falls elsewhere, after TERM.
    EXPECT_TESTO(f.Txt[4].Text(), "LA SPEZIA - PORTO COMMERCIALE, TERM");
    Scrivi(f, 3, QStringLiteral("XXXXX"));
    // An unknown place code raises no dialog. It empties the description, which would otherwise
    // still belong to the previous code, and the code itself is stored as typed.
    EXPECT_TESTO(f.Txt[4].Text(), "");
    EXPECT_TRUE(risposte.shown().empty());
    ft::click(f.CmdA[0]);
    EXPECT_TESTO(Sicur("BolSicLuoCariDes"), "MILANO MALPENSA A");
    EXPECT_TESTO(Sicur("BolSicLuoScarCod"), "XXXXX");
}

TEST_F(Sicurezza, PlaceChosenInTheLookupFillsCodeAndDescription)
{
    QString partenza;
    // The driver has to exist before F4 is pressed: the lookup is modal, so the test regains
    // control only inside this callback, which must also close the window.
    ft::ModalDriver d(QStringLiteral("GesTab"), [&](forms::Form& finestra) {
        auto& w = static_cast<shared::GesTab&>(finestra);
        partenza = shared::ricerche.NomeTabella + "|" + w.CodTab.Text();
        for (int i = 0; i < w.Lista.ListCount(); ++i)
            if (w.Lista.List(i).contains(QStringLiteral("ITMXP")))
                w.Lista.setListIndex(i);
        ft::click(w.cmdRt[0]);
    });
    frmSicur f(aperto.modello);
    Apri(f);
    Scrivi(f, 1, QStringLiteral("ITM"), 0);
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_EQ(d.runs(), 1);
    // The nine characters are the table name and the bar; the text the lookup starts from, after
    // the bar, is left out of the comparison.
    EXPECT_TESTO(partenza.left(9), "UNLOCODE|");
    EXPECT_TESTO(f.Txt[1].Text(), "ITMXP");
    EXPECT_TESTO(f.Txt[2].Text(), "MILANO MALPENSA A");
    // A place chosen with F4 leaves the focus on its code, unlike a party, which moves on to the
    // next block.
    EXPECT_EQ(f.ActiveControl(), &f.Txt[1]);
    f.Unload();
}

TEST_F(Sicurezza, KeysMoveOverTheBoxesAndWrap)
{
    frmSicur f(aperto.modello);
    Apri(f);
    EXPECT_EQ(f.ActiveControl(), &f.cmbSicur);
    // A list passes Enter on as Tab.
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.cmbTabSic[1]);
    f.Txt[1].SetFocus();
    // The boxes form a ring for the arrow keys: Up from 1 gives 24 and Down from 24 gives 1 again.
    ft::pressKey(forms::vbKeyUp);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Txt[24]);
    ft::pressKey(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Txt[1]);
    // Esc from a list brings the focus back to the current box; so does Enter on a button.
    f.cmbNaz[2].SetFocus();
    ft::pressKey(forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.cmbNaz[2]); // a list keeps its own keys
    // The list in between had the focus but did not become the current box, so Esc from the button
    // returns to box 1, the last text box visited.
    f.CmdA[0].SetFocus();
    ft::pressKey(forms::vbKeyEscape);
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Txt[1]);
    // A full box moves on by itself; Ctrl+R puts back the text it had.
    ft::typeText(QStringLiteral("ITGOA"));
    forms::DoEvents();
    EXPECT_EQ(f.ActiveControl(), &f.Txt[2]);
    EXPECT_TESTO(f.Txt[2].Text(), "GENOVA");
    ft::typeText(QStringLiteral("X"));
    // The text put back is the one box 2 held when it took the focus, GENOVA, not an empty one.
    ft::pressKey(forms::vbKeyR, forms::vbCtrlMask);
    EXPECT_TESTO(f.Txt[2].Text(), "GENOVA");
    f.Unload();
    EXPECT_EQ(RigheSicur(), 0);
}

TEST_F(Sicurezza, PartyChosenWithF4FillsTheBlockAndMovesToTheNextName)
{
    int ricerche = 0;
    QString cercato;
    details::CollegamentiDettagli collegamenti;
    // The search is handed in from outside, so the test can play the user's choice without a
    // search window. The window leaves what was typed in ClienteTrovato and reads the chosen party
    // from it afterwards.
    collegamenti.cercaParte = [&](int tipo) {
        EXPECT_EQ(tipo, 1); // as exporter
        ++ricerche;
        // Read before the next call, which loads party 2 into the same shared record and would
        // cover what the window had put there.
        cercato = shared::ricerche.ClienteTrovato.CliRagsoc.trimmed() + "|" +
                  shared::ricerche.ClienteTrovato.CliCodiceFiscale.trimmed();
        shared::LeggiClientePerCodice(2);
    };
    frmSicur f(aperto.modello, collegamenti);
    Apri(f);
    Scrivi(f, 8, QStringLiteral("CALZ"), 0);
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_EQ(ricerche, 1);
    EXPECT_TESTO(cercato, "CALZ|");
    EXPECT_EQ(Blocco(f, 7)[0], "IT02345670273");
    // After a choice the focus skips the filled block and lands on the name of the next one, 14.
    // From the carrier, the last block, it wraps to box 1.
    EXPECT_EQ(f.ActiveControl(), &f.Txt[14]);
    Scrivi(f, 19, QStringLiteral("0234"), 0);
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    // The name half is empty although party 2 was loaded just before: the shared record is cleared
    // ahead of a new search, so a code is not searched along with a stale name.
    EXPECT_TESTO(cercato, "|0234");
    EXPECT_TESTO(f.Txt[20].Text(), "CALZATURIFICIO BRENTA SPA");
    EXPECT_EQ(f.ActiveControl(), &f.Txt[1]);
    EXPECT_TRUE(risposte.shown().empty()) << Messaggi().join('\n').toStdString();
    // F4 on a box without a lookup does nothing.
    f.Txt[9].SetFocus();
    ft::pressKey(forms::vbKeyF4);
    EXPECT_EQ(ricerche, 2);
    f.Unload();
}

TEST_F(Sicurezza, WithoutThePartySearchF4ChoosesNothing)
{
    // The record is filled beforehand, so that a window trusting it without looking at the outcome
    // of the search would copy party 1 into the block.
    shared::LeggiClientePerCodice(1);           // a party left from an earlier lookup
    details::CollegamentiDettagli collegamenti; // a search closed without a choice
    // A CliCode of 0 is the sign that nothing was chosen.
    collegamenti.cercaParte = [](int) { shared::ricerche.ClienteTrovato.CliCodice = 0; };
    frmSicur f(aperto.modello, collegamenti);
    Apri(f);
    Scrivi(f, 14, QString(), 0);
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_EQ(Blocco(f, 13), QStringList(6, QString()));
    EXPECT_EQ(f.ActiveControl(), &f.Txt[14]);
    f.Unload();
}

TEST_F(Sicurezza, ShownForThreeArticlesEachSeesWhatTheLastConfirmed)
{
    int giro = 0;
    ft::ModalDriver d(QStringLiteral("frmSicur"), [&](forms::Form& finestra) {
        auto& f = static_cast<frmSicur&>(finestra);
        ++giro;
        // The callback runs once for each showing, and the turn decides the user's part: the first
        // confirms a change, the second makes another and leaves, the third looks at what remains.
        if (giro == 1) {
            EXPECT_TESTO(f.Txt[6].Text(), "");
            f.Txt[6].setText(QStringLiteral("TARGA AB123CD"));
            f.cmbSicur.setListIndex(1);
            ft::click(f.CmdA[0]);
        } else if (giro == 2) {
            EXPECT_TESTO(f.Txt[6].Text(), "TARGA AB123CD");
            EXPECT_EQ(f.cmbSicur.ListIndex(), 1);
            f.Txt[6].setText(QStringLiteral("CAMBIATA"));
            ft::click(f.CmdA[1]); // left without confirming
        } else {
            // The text abandoned in the second turn must not reach the third through the model the
            // three showings share.
            EXPECT_TESTO(f.Txt[6].Text(), "TARGA AB123CD");
            ft::click(f.CmdA[0]);
        }
    });
    for (int articolo = 1; articolo <= 3; ++articolo)
        details::MostraSicurezza(aperto.modello, 0, 9000);
    EXPECT_EQ(d.runs(), 3);
    // Three showings, two of them confirmed, still make one row: it hangs on the model's key, not
    // on the article.
    EXPECT_EQ(RigheSicur(), 1);
    EXPECT_TESTO(Sicur("BolSicRifMezzo"), "TARGA AB123CD");
    EXPECT_FALSE(shared::tabelleComuni.TabSicurAperta);
    EXPECT_FALSE(shared::tabelleComuni.TabUnlocodeAperta);
}

TEST_F(Sicurezza, TableButtonsOpenTheTablesBesideTheWindowAndListsStayAsLoaded)
{
    int aperture = 0;
    ft::ModalDriver d(QStringLiteral("AggSicur"), [&](forms::Form& finestra) {
        auto& a = static_cast<details::AggSicur&>(finestra);
        ++aperture;
        EXPECT_TESTO(a.Caption(), " GESTIONE CODICE UN MERCI PERICOLOSE");
        ft::typeText(QStringLiteral("1090"));
        // Code 1090 is new to the table, so Enter asks whether to add it; the Yes has to be
        // waiting before the key is pressed.
        risposte.push(forms::vbYes);
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        ft::typeText(QStringLiteral("acetone"));
        ft::click(a.Cmdv[1]);
        ft::click(a.Cmdv[0]);
    });
    frmSicur f(aperto.modello);
    Apri(f);
    const int prima = f.cmbTabSic[3].ListCount();
    ft::click(f.cmdSicur[2]);
    EXPECT_EQ(aperture, 1);
    EXPECT_TESTO(DescrizioneDi("SicCodUN", "1090"), "ACETONE");
    // The open window keeps its list as loaded, without the new code. The window opened next reads
    // the table again and has one item more.
    EXPECT_EQ(f.cmbTabSic[3].ListCount(), prima);
    f.Unload();
    frmSicur g(aperto.modello);
    Apri(g);
    EXPECT_EQ(g.cmbTabSic[3].ListCount(), prima + 1);
    g.Unload();
}

TEST_F(Sicurezza, CodeTableWindowIsPlacedFromThePressedButton)
{
    // Starting at -1 makes the comparisons below fail if the table window was not shown at all.
    int sinistra = -1, alto = -1;
    ft::ModalDriver d(QStringLiteral("AggSicur"), [&](forms::Form& a) {
        sinistra = a.Left();
        alto = a.Top();
        EXPECT_TESTO(shared::ricerche.NomeTabella, "SicPagTrasp");
    });
    frmSicur f(aperto.modello);
    Apri(f);
    ft::click(f.cmdSicur[1]);
    // Within a pixel: places go through the screen's pixels.
    EXPECT_NEAR(sinistra, f.Left() + 40, 15);
    // The button's Top is relative to the window, so the window's own Top is added to get a place
    // on the screen, and 800 twips more bring the table below the button.
    EXPECT_NEAR(alto, f.cmdSicur[1].Top() + f.Top() + 800, 15);
    f.Unload();
}

TEST_F(Sicurezza, BothPlaceButtonsReachTheSameTable)
{
    int giro = 0;
    ft::ModalDriver d(QStringLiteral("AggUnLoCod"), [&](forms::Form& finestra) {
        auto& a = static_cast<details::AggUnLoCod&>(finestra);
        ++giro;
        ft::typeText(QStringLiteral("ittrs"));
        // The first button adds the place and so needs a Yes. Through the second button the same
        // code is found, with its description and the caption for changes, and no answer is queued
        // for it.
        if (giro == 1) {
            risposte.push(forms::vbYes);
            ft::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            ft::typeText(QStringLiteral("trieste"));
            ft::click(a.Cmdv[1]);
        } else {
            ft::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            EXPECT_TESTO(a.Btxt[1].Text(), "TRIESTE");
            EXPECT_TESTO(a.Caption(), "VARIAZIONE UNLOCODE - LUOGHI DI CARICO/SCARICO");
        }
        ft::click(a.Cmdv[0]);
    });
    frmSicur f(aperto.modello);
    Apri(f);
    ft::click(f.cmdUnLoCode[0]);
    ft::click(f.cmdUnLoCode[1]);
    EXPECT_EQ(giro, 2);
    // The window's own recordset sees the new place.
    Scrivi(f, 3, QStringLiteral("ITTRS"));
    EXPECT_TESTO(f.Txt[4].Text(), "TRIESTE");
    f.Unload();
}

TEST_F(Sicurezza, MissingSecurityTableClosesTheWindowWithoutWriting)
{
    shared::avvio.DbDogana->execute(QStringLiteral("DROP TABLE ModelloSicur"));
    // Retry makes the opening fail a second time, Cancel gives up: hence two dialogs, and a loop
    // that ends only through the answer.
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    int mostrata = 0;
    ft::ModalDriver d(QStringLiteral("frmSicur"), [&](forms::Form&) { ++mostrata; });
    details::MostraSicurezza(aperto.modello, 0, 9000);
    EXPECT_EQ(mostrata, 0);
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA DATI SICUREZZA");
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel + forms::vbExclamation);
    // Giving up must also leave both shared flags down, the one for the places included, or a
    // later opening would take the tables for open.
    EXPECT_FALSE(shared::tabelleComuni.TabSicurAperta);
    EXPECT_FALSE(shared::tabelleComuni.TabUnlocodeAperta);
}

// Every text column of the safety row, read from the schema, planted longer than its column by
// another program (the column's last place a blank, a letter; or a text ending before it): the
// window's CONFERMA with nothing typed stores each as planted, and a box that shows one shows it
// whole with the cut mark. A text changed only past the column's places (the blank and the last
// word deleted) is stored as typed; one typed over still longer than its column is said.
TEST_F(Sicurezza, EveryLongTextOfAnotherProgramIsKeptOrStoredAsTyped)
{
    // The columns the record's column table walks as texts (the presence flag is a yes or no).
    const auto noText = [](const QString& n) { return !testsupport::TestoDelleDueVie(model::ColonneSicurezza(), n); };
    const QString dove = QStringLiteral("BolBaseRif = %1").arg(kChiave);
    // The long texts are planted into an existing row, so a minimal one is made first.
    Inserisci(QStringLiteral("BolSicSiNo"), QStringLiteral("'S'"));
    for (const testsupport::GiroLungo round : testsupport::GiriLunghi) {
        SCOPED_TRACE(int(round.forma) * 10 + round.cambia);
        const auto testi = testsupport::TestiDelloSchema(*shared::avvio.DbDogana, QStringLiteral("ModelloSicur"), dove,
                                                         round.forma, noText);
        // The 24 boxes, the three code lists and the six countries. A text column added to the
        // schema changes this number and has to be considered here.
        ASSERT_EQ(testi.size(), 33u);
        ASSERT_EQ(testsupport::PiantaTesti(*shared::avvio.DbDogana, QStringLiteral("ModelloSicur"), dove, testi),
                  QString());
        // The record in memory is emptied, so that nothing of the previous round hides what the
        // row now holds.
        aperto.modello.Sicurezza = {};
        frmSicur f(aperto.modello);
        Apri(f);
        std::set<QString> shown;
        std::vector<forms::TextBox*> boxes;
        for (int i = 1; i <= 24; ++i)
            boxes.push_back(&f.Txt[i]);
        testsupport::CaselleConTestiLunghi(boxes, testi, round.cambia, true, shown);
        if (round.forma != testsupport::FormaLunga::Dentro) {
            // Some columns are required by name: if no box recognised a long text, `shown` would
            // stay empty and the round would prove little.
            for (const char* c :
                 {"BolSicSpeNome", "BolSicSpeIndi", "BolSicRifMezzo", "BolSicRifUnico", "BolSicTraLoca"})
                EXPECT_TRUE(shown.count(QString::fromLatin1(c))) << c;
        }
        // The number of dialogs depends on the round, so each one is answered Yes as it opens
        // instead of queueing a fixed number.
        risposte.onShow = [&](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        ft::click(f.CmdA[0]);
        risposte.onShow = nullptr;
        EXPECT_FALSE(f.Loaded());
        // A column is expected as typed only if the round changes texts and a box really showed
        // it. The others, such as the codes behind the lists, must be as planted.
        for (const auto& t : testi)
            testsupport::ControllaScritto(t, Sicur(t.colonna.toLatin1().constData()),
                                          round.cambia && shown.count(t.colonna));
    }

    // A long text typed over, still longer than its column: said, the box given back, nothing stored.
    const QString nome = QString(40, QLatin1Char('N'));
    // Written through the database's path without the column widths, since 40 letters do not fit a
    // column of 35. An empty result means the statement went through.
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  shared::avvio.DbDogana->path(),
                  QStringLiteral("UPDATE ModelloSicur SET BolSicSpeNome = '%1' WHERE %2;").arg(nome, dove)),
              QString());
    aperto.modello.Sicurezza = {};
    frmSicur f(aperto.modello);
    Apri(f);
    EXPECT_TESTO(f.Txt[8].Text(), nome);
    // One letter less is a real change, but 39 is still above 35, so the text can neither be kept
    // as stored nor be written as typed.
    f.Txt[8].setText(nome.left(39));
    risposte.clear();
    ft::click(f.CmdA[0]);
    EXPECT_TRUE(f.Loaded());
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_TESTO(risposte.last().text, "IL NOME DELLO SPEDITORE CONTIENE AL MASSIMO 35 CARATTERI:\n" + nome.left(39) +
                                           "\nI DATI DELLA SICUREZZA NON SONO STATI MEMORIZZATI");
    EXPECT_EQ(f.ActiveControl(), &f.Txt[8]);
    // The refusal comes before anything is written: the row still has the 40 letters planted, not
    // 39 and not 35.
    EXPECT_TESTO(Sicur("BolSicSpeNome"), nome);
    ft::click(f.CmdA[1]);
}

// Every text column of the safety row, read from the schema, planted longer than its column by
// another program and typed over in its box still longer than its column (a character
// deleted): the CONFERMA is refused naming the text, one box after another, each then given back
// its whole text; once taken, every column is stored as planted.
TEST_F(Sicurezza, EveryLongTextTypedOverStillTooLongIsSaidBoxByBox)
{
    const auto noText = [](const QString& n) { return !testsupport::TestoDelleDueVie(model::ColonneSicurezza(), n); };
    const QString dove = QStringLiteral("BolBaseRif = %1").arg(kChiave);
    Inserisci(QStringLiteral("BolSicSiNo"), QStringLiteral("'S'"));
    for (const testsupport::FormaLunga forma : {testsupport::FormaLunga::Spazio, testsupport::FormaLunga::Lettera}) {
        SCOPED_TRACE(int(forma));
        const auto testi =
            testsupport::TestiDelloSchema(*shared::avvio.DbDogana, QStringLiteral("ModelloSicur"), dove, forma, noText);
        ASSERT_EQ(testsupport::PiantaTesti(*shared::avvio.DbDogana, QStringLiteral("ModelloSicur"), dove, testi),
                  QString());
        aperto.modello.Sicurezza = {};
        frmSicur f(aperto.modello);
        Apri(f);
        std::vector<forms::TextBox*> boxes;
        for (int i = 1; i <= 24; ++i)
            boxes.push_back(&f.Txt[i]);
        // Boxes 2 and 4, the places' names, are given by their codes (left out here).
        std::vector<forms::TextBox*> typed;
        for (forms::TextBox* b : boxes)
            if (b != &f.Txt[2] && b != &f.Txt[4])
                typed.push_back(b);
        auto accorciati = testsupport::AccorciaTestiLunghi(typed, testi);
        // Guards against a run that shortens hardly anything; of the 24 boxes, 22 are candidates.
        EXPECT_GE(accorciati.size(), 20u);
        // Each call is one press of CONFERMA. It gives back the refusal while the window stays
        // open and an empty text once it closes, which ends the round. The dialogs are cleared
        // first, so that the last one belongs to this press.
        const auto detti = testsupport::RifiutiUnoAUno(accorciati, [&] {
            risposte.clear();
            ft::click(f.CmdA[0]);
            return f.Loaded() && !risposte.shown().empty() ? risposte.last().text : QString();
        });
        EXPECT_FALSE(f.Loaded());
        for (const auto& a : accorciati) {
            EXPECT_TRUE(detti.count(a.piantato->colonna)) << a.piantato->colonna.toStdString();
            // The shortened texts were refused and their boxes restored, so the confirmation that
            // finally succeeds must store the planted text, not the shortened one.
            EXPECT_TESTO(Sicur(a.piantato->colonna.toLatin1().constData()), a.piantato->testo);
        }
    }
}

// A longer text stored with blanks before it, shown without them: confirmed with nothing typed, the
// column keeps it as stored, blanks included.
TEST_F(Sicurezza, ALongTextWithLeadingBlanksIsKeptAsStored)
{
    const QString dove = QStringLiteral("BolBaseRif = %1").arg(kChiave);
    Inserisci(QStringLiteral("BolSicSiNo"), QStringLiteral("'S'"));
    // Two blanks and 40 letters make 42 characters; the box shows the 40 letters. Comparing the
    // box directly with the column would take this for a change by the user.
    const QString nome = QStringLiteral("  ") + QString(40, QLatin1Char('N'));
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  shared::avvio.DbDogana->path(),
                  QStringLiteral("UPDATE ModelloSicur SET BolSicSpeNome = '%1' WHERE %2;").arg(nome, dove)),
              QString());
    aperto.modello.Sicurezza = {};
    frmSicur f(aperto.modello);
    Apri(f);
    EXPECT_TESTO(f.Txt[8].Text(), nome.trimmed());
    risposte.onShow = [&](const forms::ShownBox&) { risposte.push(forms::vbYes); };
    ft::click(f.CmdA[0]);
    risposte.onShow = nullptr;
    EXPECT_FALSE(f.Loaded());
    // The leading blanks are compared as well, without trimming: the 42 characters come back
    // although the box held 40.
    EXPECT_TESTO(Sicur("BolSicSpeNome"), nome);
}
