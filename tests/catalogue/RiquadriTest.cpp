// The field-selection windows of a catalogue entry (header, articles, footer) on the demo
// company: letters, proposals, keys, moves between the windows and what is stored.
#include "catalogue/RexCorpo.h"
#include "catalogue/RexPiede.h"
#include "catalogue/RexTesta.h"
#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "platform/forms/forms.h"
#include "shared/servizi/Separatore.h"
#include "support/Ditta.h"
#include "support/larghezze.h"
#include "support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

// Texts compared as std::string, so that a failure prints them.
#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

using namespace catalogue;
namespace ft = forms::test;

namespace {

// Key of the entry under test: DicCodice of its TabellaModelli row and BolDichiarante of model
// 100. The row has to exist before a test starts, because the fixture updates it and does not
// insert it.
const QString Entrata = QStringLiteral("STANDARD");

// Padding counts in the comparisons: a letter string is 100 characters long, and its blank tail is
// part of the expected value.
QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A string of 100 characters: `lettere` then blanks.
QString Stringa100(const QString& lettere) { return model::Adatta(lettere, 100); }

// The letters with `lettera` at the given 1-based positions of a run of `n` letters `base`.
QString Lettere(int n, QChar base, std::initializer_list<int> posizioni, QChar lettera)
{
    // Positions are 1-based like the Txt indexes, hence the minus one, and must lie in 1..n.
    // Lettere(5, 'S', {1, 5}, '.') gives ".SSS.".
    QString s(n, base);
    for (int p : posizioni)
        s[p - 1] = lettera;
    return s;
}

// Common ground of the window tests. ModelloBase writes the rows of model 100, Stringhe sets the
// entry's three letter strings, ApriSelezioneCampi opens the header window, and after the
// simulated keys and clicks Stored reads back what reached the table.
class Riquadri : public testsupport::ConDitta {
protected:
    // Collects the message boxes the windows raise. A test that expects none checks that shown()
    // is empty; the others read the text and buttons from last().
    forms::ScriptedResponder risposte;

    // The entry as the main window's panel reads it before its RIQUADRI: its rows are this copy's.
    void SetUp() override { sceltaCampi.CampiLetti = model::LeggiCampiModello(Entrata).value(); }
    // The windows are reached through global functions and outlive the fixture. One left open
    // would make the next test's opening a refusal or a mere return to the old window, without
    // reloading.
    void TearDown() override { ChiudiSelezioneCampi(); }

    // Fetches the shared connection at every call instead of keeping it, since one test takes it
    // away for a while. It must not be called while DbDogana is null.
    dao::Database& db() { return *shared::avvio.DbDogana; }

    void Inserisci(const QString& tabella, const QVariantMap& colonne)
    {
        // Names, markers and values grow in the same loop, so the n-th "?" belongs to the n-th
        // column. A map {A: 1, B: 2} gives "(A,B) VALUES (?,?)" with 1 and 2 bound in that order.
        QStringList nomi, segni;
        QVariantList valori;
        for (auto it = colonne.begin(); it != colonne.end(); ++it) {
            nomi << it.key();
            segni << QStringLiteral("?");
            valori << it.value();
        }
        db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, nomi.join(','), segni.join(',')),
                     valori);
    }

    void Stringhe(const QString& testa, const QString& corpo, const QString& piede)
    {
        // Writes to the table and leaves the copy in sceltaCampi as it was. A test that depends on
        // the copy in memory has to read the entry again afterwards.
        db().execute(QStringLiteral("UPDATE TabellaModelli SET CmpTesta = ?, CmpCorpo = ?, CmpPiede = ? "
                                    "WHERE DicImEx = 'E' AND DicCodice = ?"),
                     {testa, corpo, piede, Entrata});
    }

    QString Stored(const char* colonna, const QString& codice = Entrata)
    {
        auto rs = db().openSnapshot(
            QStringLiteral("SELECT %1 FROM TabellaModelli WHERE DicImEx = 'E' AND DicCodice = ?").arg(colonna),
            {codice});
        return rs->eof() ? QStringLiteral("<none>") : rs->field(QLatin1String(colonna)).value().toString();
    }

    // Model 100 of the entry: a few header boxes filled, box 5 holding 0, a footer and article 1.
    void ModelloBase()
    {
        // Some values are there for their edge cases: " DE" has a leading blank that the window
        // trims, and the 0 of Bol05Articoli is shown as "0" yet still counts as a box to propose.
        Inserisci(QStringLiteral("Modellobase"), {{"BolKey", 100},
                                                  {"BolDichiarante", Entrata},
                                                  {"BolNostre", "RIFERIMENTO INTERNO"},
                                                  {"Bol02SpeditorePiva", "01234567890"},
                                                  {"Bol02Speditore1", "ESPORTATRICE SRL"},
                                                  {"Bol05Articoli", 0},
                                                  {"Bol18Nazione", " DE"},
                                                  {"BolSezioneDoganale", "012100"},
                                                  {"Bol20ResaCoDice", "FCA"},
                                                  {"BolDFS", "N"}});
        // Tied to the header row by BolBaseRif = 100. Bol48DilazioniPagamento also appears in the
        // header window, as box 66; the "~" of BolBDescrizione2 marks a condensed line and is not
        // shown.
        Inserisci(QStringLiteral("ModelloPiede"), {{"BolBaseRif", 100},
                                                   {"Bol48DilazioniPagamento", "CONTO 123"},
                                                   {"BolBDescrizione2", "~CONDENSATA"},
                                                   {"Bol51Ufficio1", "IT123456"},
                                                   {"BolDTimbro1", "TIMBRO"}});
        // The filled code and description turn positions 1 and 5 of the articles proposal into
        // ".", while the gross mass of 0 leaves position 20 proposed.
        Inserisci(QStringLiteral("ModelloArticoli"), {{"BolBaseRif", 100},
                                                      {"Bol32Articolo", 1},
                                                      {"Bol33Taric8", "84713000"},
                                                      {"Bol31Descrizione1", "COMPUTER PORTATILI"},
                                                      {"Bol35Lordo", 0}});
    }

    // The header's proposal for model 100 (box 15 is filled by the reader from the country table).
    static QString PropostaTesta(QChar propria = QLatin1Char('S'))
    {
        // The nine listed positions hold a text and get "."; the other 59 of the 68 boxes get
        // `propria`, "S" for the single declaration or "C" for the cumulative one. Positions 69 to
        // 100 stay blank.
        return Stringa100(Lettere(68, propria, {1, 2, 18, 28, 49, 50, 56, 66, 67}, QLatin1Char('.')));
    }

    static QImage Salva(forms::Form& f, const QString& nome)
    {
        // Pending events run first, so that the picture shows the window after its last change of
        // focus or state.
        forms::DoEvents();
        return testsupport::screenshot(f.canvas(), nome);
    }
};

} // namespace

// ---- Letters ----------------------------------------------------------------------------------

TEST(LettereRiquadri, ConfirmRulesForBothDeclarations)
{
    // "S" marks a box for the single declaration, "C" for the cumulative one, "T" for both.
    // Confirming changes the share of the declaration in hand and keeps the other: "S" selected in
    // the cumulative one becomes "T", and "T" excluded in the single one becomes "C". A blank left
    // excluded stays blank, and unknown letters pass through, lower case included.
    const struct {
        char vecchia;
        bool selezionata;
        char bolla;    // single declaration
        char distinta; // cumulative declaration
    } casi[] = {
        {' ', true, 'S', 'C'},  {'.', true, 'S', 'C'},  {'S', true, 'S', 'T'},  {'C', true, 'T', 'C'},
        {'T', true, 'T', 'T'},  {' ', false, ' ', ' '}, {'.', false, '.', '.'}, {'S', false, '.', 'S'},
        {'C', false, 'C', '.'}, {'T', false, 'C', 'S'}, {'X', true, 'X', 'X'},  {'s', false, 's', 's'},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(LetteraConfermata(QLatin1Char(c.vecchia), c.selezionata, 0), QLatin1Char(c.bolla))
            << c.vecchia << c.selezionata;
        EXPECT_EQ(LetteraConfermata(QLatin1Char(c.vecchia), c.selezionata, 1), QLatin1Char(c.distinta))
            << c.vecchia << c.selezionata;
    }
    // A letter outside ASCII is kept as well; it is checked apart because the table holds plain
    // char values.
    EXPECT_EQ(LetteraConfermata(QChar(0xE8), true, 0), QChar(0xE8));
}

// Decides which boxes look selected on opening. "T" counts for both declarations, while the other
// declaration's own letter looks excluded even though confirming preserves it.
TEST(LettereRiquadri, SelectedForTheDeclarationInHand)
{
    EXPECT_TRUE(SelezionataPer(QLatin1Char('S'), 0));
    EXPECT_FALSE(SelezionataPer(QLatin1Char('S'), 1));
    EXPECT_TRUE(SelezionataPer(QLatin1Char('C'), 1));
    EXPECT_FALSE(SelezionataPer(QLatin1Char('C'), 0));
    EXPECT_TRUE(SelezionataPer(QLatin1Char('T'), 0));
    EXPECT_TRUE(SelezionataPer(QLatin1Char('T'), 1));
    // An unknown letter such as "X" reads as excluded, like "." and a blank.
    for (char c : {'.', ' ', 'X'}) {
        EXPECT_FALSE(SelezionataPer(QLatin1Char(c), 0));
        EXPECT_FALSE(SelezionataPer(QLatin1Char(c), 1));
    }
}

// The text is compared without its outer blanks and must then be empty or exactly "0". Other ways
// to write zero, "00" or "0,0", count as filled.
TEST(LettereRiquadri, OnlyAnEmptyOrZeroTextIsProposed)
{
    EXPECT_TRUE(TestoDaProporre(QString()));
    EXPECT_TRUE(TestoDaProporre(QStringLiteral("   ")));
    EXPECT_TRUE(TestoDaProporre(QStringLiteral(" 0 ")));
    EXPECT_FALSE(TestoDaProporre(QStringLiteral("00")));
    EXPECT_FALSE(TestoDaProporre(QStringLiteral("0,0")));
    EXPECT_FALSE(TestoDaProporre(QStringLiteral("A")));
}

// ---- Texts of the header window --------------------------------------------------------------

TEST(TestiTestaRiquadri, TrimsFooterBoxesAndNationalCountry)
{
    // Texts are indexed by box number from 1, letters from 0: box 25 is s[25] but proposta.at(24).
    // Trimming differs by box: box 7 loses the blanks on both sides, box 2 just the trailing ones,
    // and box 67 keeps its single blank.
    model::RecordTestata t;
    model::RecordPiede p;
    t.Bol08DestinatarioPiva = " 0123 ";
    t.Bol02Speditore1 = " ROSSI ";
    t.BolDFS = " ";
    p.Bol48DilazioniPagamento = "CONTO";
    p.Bol49Magazzino = "DEP1";
    auto s = TestiTesta(t, &p, QStringLiteral("IT"));
    EXPECT_TESTO(s[7], "0123");
    EXPECT_TESTO(s[2], " ROSSI");
    EXPECT_TESTO(s[50], "IT") << "blank box 15a shows the national country";
    EXPECT_TESTO(s[25], "");
    EXPECT_TESTO(s[67], " ");
    EXPECT_TESTO(s[66], "CONTO");
    EXPECT_TESTO(s[68], "DEP1");
    // Proposal: box 25 always, box 50 never (it shows the country).
    const QString proposta = LetterePropostePerTesti(s.data(), 68, 0);
    // Box 25 is empty and so proposed. Box 50 shows "IT" and box 66 shows "CONTO", so both count
    // as filled.
    EXPECT_EQ(proposta.at(24), QLatin1Char('S'));
    EXPECT_EQ(proposta.at(49), QLatin1Char('.'));
    EXPECT_EQ(proposta.at(65), QLatin1Char('.'));
    // The window has 68 boxes; from position 69 on the proposal holds blanks.
    EXPECT_TRUE(proposta.mid(68).trimmed().isEmpty());

    // A model may lack its footer row: a null pointer is accepted, and boxes 66 and 68 come out
    // empty.
    s = TestiTesta(t, nullptr, QStringLiteral("IT"));
    EXPECT_TESTO(s[66], "") << "no footer row";
    EXPECT_TESTO(s[68], "");
}

// ---- Texts of the articles window -----------------------------------------------------------

class TestiArticoli : public ::testing::TestWithParam<const char*> {
protected:
    // The separator is shared state outside the fixture, so it has to be set before TestiCorpo
    // formats an amount, and set again on the way out for the tests that follow.
    void SetUp() override { shared::ImpostaSeparatoreDecimale(QString::fromLatin1(GetParam())); }
    void TearDown() override { shared::ImpostaSeparatoreDecimale(QString()); }
    model::RecordArticolo a;
    model::RecordTestata t;
};

// State 0 and article 0 stand for a model still being created. Positions 1, 5 and 18 hold the
// code, the description and the national country, so they get "."; the two blanks of position 19
// and the "0" of position 20 still count as unfilled.
TEST_P(TestiArticoli, ProposalOfAFirstArticle)
{
    a.Bol33Taric8 = "84713000";
    a.Bol31Descrizione1 = "COMPUTER";
    a.Bol35Lordo = "0";
    const auto r = TestiCorpo(a, t, 0, 0, QStringLiteral("IT"));
    EXPECT_EQ(r.testi[18], "IT");
    EXPECT_EQ(r.testi[19], "  ") << "box 15b of the header, as stored, while the model is being created";
    EXPECT_TESTO(LetterePropostePerTesti(r.testi.data(), 30, 0),
                 Stringa100(Lettere(30, QLatin1Char('S'), {1, 5, 18}, QLatin1Char('.'))));
    EXPECT_TESTO(LetterePropostePerTesti(r.testi.data(), 30, 1),
                 Stringa100(Lettere(30, QLatin1Char('C'), {1, 5, 18}, QLatin1Char('.'))));
}

// A leading "~" is removed from the text and reported in condensato, even when nothing follows it.
// The four-character regime is split over two boxes, "1000" into "10" and "00". With state 2,
// position 19 takes the article's "AB" and not the header's "ZZ".
TEST_P(TestiArticoli, CondensedLinesAndRegimePairs)
{
    a.Bol31Descrizione2 = "~RIGA CONDENSATA";
    a.Bol44Descrizione1 = "~";
    a.Bol37Regime = "1000";
    a.Bol34POrigineB = "AB";
    t.Bol15CasellaB = "ZZ";
    const auto r = TestiCorpo(a, t, 2, 0, QStringLiteral("IT"));
    EXPECT_EQ(r.testi[6], "RIGA CONDENSATA");
    EXPECT_TRUE(r.condensato[6]);
    EXPECT_FALSE(r.condensato[5]);
    EXPECT_EQ(r.testi[13], "");
    EXPECT_TRUE(r.condensato[13]);
    EXPECT_EQ(r.testi[21], "10");
    EXPECT_EQ(r.testi[22], "00");
    EXPECT_EQ(r.testi[19], "AB") << "an existing model shows its own box 34b";
    EXPECT_EQ(r.testi[26], "");
}

TEST_P(TestiArticoli, FiscalCodeMentionOnTheFirstArticle)
{
    const bool virgola = QString::fromLatin1(GetParam()) == QLatin1String(",");
    t.BolCFPI1 = "RSSMRA80A01F205X";
    t.BolCFPI2 = "01234567890";
    t.BolCFFatt = 1234.5;
    const QString menzione = QStringLiteral("CF=RSSMRA80A01F205X-01234567890-") + (virgola ? "1234,5" : "1234.5");

    // The first blank line, or the line that holds a mention already.
    a.Bol44Descrizione1 = "DOCUMENTO";
    a.Bol44Descrizione3 = "CF=VECCHIO";
    auto r = TestiCorpo(a, t, 2, 1, QStringLiteral("IT"));
    EXPECT_EQ(r.testi[14], menzione);
    EXPECT_EQ(r.testi[16], "");

    // Every line filled: line 5 without a document code, line 4 with one.
    a.Bol44Descrizione1 = "TESTO";
    a.Bol44Descrizione2 = "TESTO";
    a.Bol44Descrizione3 = "TESTO";
    a.Bol44Descrizione4 = "TESTO";
    a.Bol44Descrizione5 = "TESTO";
    r = TestiCorpo(a, t, 2, 1, QStringLiteral("IT"));
    EXPECT_EQ(r.testi[17], menzione);
    EXPECT_EQ(r.testi[16], "TESTO");
    t.BolDocCod = "EUR1";
    t.BolDocDes1 = "CERTIFICATO";
    r = TestiCorpo(a, t, 2, 1, QStringLiteral("IT"));
    EXPECT_EQ(r.testi[17], "CERTIFICATO   ");
    EXPECT_EQ(r.testi[16], menzione);

    // Another article (or none, right after start-up): every mention line is blanked.
    a.Bol44Descrizione2 = "XX CF=ABC";
    for (int articolo : {0, 2}) {
        r = TestiCorpo(a, t, 2, articolo, QStringLiteral("IT"));
        EXPECT_EQ(r.testi[14], " ") << articolo;
        EXPECT_EQ(r.testi[17], "TESTO") << "no document mention away from article 1";
    }
}

TEST_P(TestiArticoli, DocumentMentionOnLineFive)
{
    t.BolDocCod = "EUR1";
    t.BolDocDes1 = " CERTIFICATO ";
    t.BolDocDes2 = "EUR.1";
    t.BolDocDes3 = "N. 12";
    t.BolDocDes4 = "";
    a.Bol44Descrizione5 = "ALTRO";
    EXPECT_EQ(TestiCorpo(a, t, 2, 1, QStringLiteral("IT")).testi[17], "CERTIFICATO EUR.1 N. 12 ");
    // Without a document code, a line 5 that holds the description is shown blank.
    t.BolDocCod = "";
    // The line holds "EUR.1", the second part of the description, and not the whole of it; that is
    // enough for it to be blanked.
    a.Bol44Descrizione5 = "RILASCIATO EUR.1";
    EXPECT_EQ(TestiCorpo(a, t, 2, 1, QStringLiteral("IT")).testi[17], " ");
}

// Runs every test of the fixture with both separators. The expected texts differ just in the
// amount of the fiscal-code mention; everything else must come out the same.
INSTANTIATE_TEST_SUITE_P(Separatori, TestiArticoli, ::testing::Values(".", ","));

// ---- Texts and proposal of the footer window --------------------------------------------------

TEST(TestiPiedeRiquadri, AnEmptyFooterProposesTransitDestinationAndControl)
{
    // In the expected strings the proposed positions are 20, 21, 29, 37, 38 and 39, and the other
    // positions up to 39 get ".". From 40 on the letters stay blank, even though those boxes are
    // empty. The zero date gives an empty text in position 31.
    model::RecordPiede p;
    model::RecordTestata t;
    const auto r = TestiPiede(p, t, dao::zeroDate(), QString());
    EXPECT_EQ(r.testi[40], " ");
    EXPECT_EQ(r.testi[31], "");
    EXPECT_TESTO(LetterePropostePiede(r.testi, 0),
                 QStringLiteral("...................SS.......S.......SSS") + Blanks(61));
    EXPECT_TESTO(LetterePropostePiede(r.testi, 1),
                 QStringLiteral("...................CC.......C.......CCC") + Blanks(61));

    // Ufficio[1] is shown at position 20, so that letter turns to "." while position 21 stays
    // proposed.
    p.Bol51Ufficio[1] = "IT123456";
    p.BolDTimbro3 = "TIMBRO";
    p.BolBDescrizione1 = "CONTABILE";
    const auto f = TestiPiede(p, t, QDate(2026, 12, 14), QString());
    EXPECT_EQ(f.testi[31], "14/12/2026");
    // Stamp lines follow a rule of their own: a filled one gets ".", an empty one stays blank
    // instead of being proposed. BolDTimbro3 is position 47, at(46), next to the empty position
    // 46.
    const QString s = LetterePropostePiede(f.testi, 0);
    EXPECT_EQ(s.mid(19, 2), ".S");
    EXPECT_EQ(s.at(46), QLatin1Char('.')) << "a filled stamp line";
    EXPECT_EQ(s.at(45), QLatin1Char(' ')) << "an empty stamp line";
    EXPECT_EQ(s.at(30), QLatin1Char('.')) << "the declaration date";
    EXPECT_EQ(s.at(39), QLatin1Char(' ')) << "box D's time limit shows one blank";
}

TEST(TestiPiedeRiquadri, BoxBAndTheSecondSignatureLineOfBoxD)
{
    // The lines of box B start at index 0, so BolBDescrizione3 is testi[2]. The first call has
    // neither a document code nor a description, so the second signature line keeps its stored
    // text.
    model::RecordPiede p;
    model::RecordTestata t;
    p.BolBDescrizione3 = "~CONDENSATA";
    p.BolDFirma2 = "VISTO EUR.1 N. 12";
    auto r = TestiPiede(p, t, dao::zeroDate(), QStringLiteral("RIGA DEL DOCUMENTO"));
    EXPECT_EQ(r.testi[2], QStringLiteral("CONDENSATA") + Blanks(49)) << "59 characters, not trimmed";
    EXPECT_TRUE(r.condensato[2]);
    EXPECT_EQ(r.testi[42], "VISTO EUR.1 N. 12");

    // Now the stored line holds the document's description "EUR.1" and gives way to the text
    // passed as last argument, padded to 30 characters: 18 letters and blanks plus 12.
    t.BolDocDes2 = "EUR.1";
    r = TestiPiede(p, t, dao::zeroDate(), QStringLiteral("RIGA DEL DOCUMENTO"));
    EXPECT_EQ(r.testi[42], QStringLiteral("RIGA DEL DOCUMENTO") + Blanks(12));

    // With a document code the line is composed anew, from "RILASCIATO" and the parts of the
    // description.
    t.BolDocCod = "EUR1";
    t.BolDocDes3 = "N. 12";
    t.BolDocDes4 = "DEL 01/12";
    r = TestiPiede(p, t, dao::zeroDate(), QString());
    EXPECT_EQ(r.testi[42], "RILASCIATO EUR.1 N. 12 DEL 01/12");
}

// ---- Header window ----------------------------------------------------------------------------

TEST_F(Riquadri, BlankHeaderStringProposesAndConfirmStoresTheProposal)
{
    // A blank letter string means that nothing has been chosen yet, so the window works out a
    // proposal from the model's texts instead of showing every box as excluded.
    ModelloBase();
    Stringhe(QString(), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    ASSERT_TRUE(w.Loaded());
    EXPECT_EQ(w.Caption(), "     TESTATA - IMPOSTAZIONE DEI CAMPI UTILI PER IL MODELLO  'STANDARD'");
    EXPECT_FALSE(w.ControlBox());
    EXPECT_TRUE(w.KeyPreview());
    EXPECT_FALSE(w.isShownModal());
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Top(), forms::Screen::Height() - w.Height()) << "bottom-left corner of the screen";
    // Index 0 lies outside the letters: it shows the model's own reference, is disabled and has no
    // position in CmpTesta.
    EXPECT_EQ(w.Txt[0].Text(), "RIFERIMENTO INTERNO");
    EXPECT_FALSE(w.Txt[0].Enabled());
    EXPECT_EQ(w.Txt[18].Text(), "DE");
    EXPECT_EQ(w.Txt[39].Text(), "0");
    EXPECT_FALSE(w.Txt[50].Text().isEmpty()) << "the reader never leaves box 15a blank";
    EXPECT_EQ(w.Txt[66].Text(), "CONTO 123");
    EXPECT_EQ(w.Txt[68].Text(), "");
    EXPECT_TRUE(w.Txt[5].Locked());
    // Box 39 holds "0" and counts as unfilled, so it is proposed; box 50 holds a country and is
    // not.
    EXPECT_TRUE(w.Selezionato(39));
    EXPECT_FALSE(w.Selezionato(50));
    EXPECT_EQ(w.Txt[25].BackColor(), ColoreSelezionato);
    EXPECT_EQ(w.Txt[28].BackColor(), ColoreEscluso);
    // Confirming without touching a box stores the proposal as it stands, and without any message.
    ft::click(w.cmdOK);
    EXPECT_FALSE(w.Loaded());
    EXPECT_TESTO(Stored("CmpTesta"), PropostaTesta());
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Riquadri, MarksRoundTripInTheSingleDeclaration)
{
    // Five different starting letters in boxes 1 to 5, dots up to box 68, then "XYZ" in positions
    // 69 to 71. No box shows those last three, so they must come back unchanged.
    ModelloBase();
    const QString iniziale =
        Stringa100(QStringLiteral("SSTC.") + QString(63, QLatin1Char('.')) + QStringLiteral("XYZ"));
    Stringhe(iniziale, Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    ft::dblClick(w.Txt[1]);          // S selected -> excluded: "."
    ft::pressKey(123, 0, &w.Txt[3]); // T selected -> excluded: "C"
    ft::pressKey(123, 0, &w.Txt[4]); // C excluded -> selected: "T"
    ft::dblClick(w.Txt[2]);          // turned over twice: stays "S"
    ft::dblClick(w.Txt[2]);
    ft::pressKey(123, 0, &w.Txt[5]); // "." excluded -> selected: "S"
    // The panel reports the state of the box just turned over, box 5.
    EXPECT_EQ(w.StatusBar1.PanelText(1), TestoSelezionato);
    // Asked again for the same family, the open window comes to the front without reloading.
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    // A reload would have shown box 1 selected and box 5 excluded again, as still stored. These
    // two checks prove that the unconfirmed marks survive the second call.
    EXPECT_TRUE(w.Selezionato(5));
    EXPECT_FALSE(w.Selezionato(1));
    ft::click(w.cmdOK);
    const QString atteso = Stringa100(QStringLiteral(".SCTS") + QString(63, QLatin1Char('.')) + QStringLiteral("XYZ"));
    EXPECT_TESTO(Stored("CmpTesta"), atteso);
    // A successful store also updates the copy in memory, from which the other windows and the
    // next opening take the letters.
    EXPECT_TESTO(catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpTesta.str(), atteso);

    // Reopened: the same marks.
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    for (int i = 1; i <= 68; ++i)
        EXPECT_EQ(w.Selezionato(i), i == 2 || i == 4 || i == 5) << i;
}

TEST_F(Riquadri, CumulativeDeclarationShowsItsLettersAndKeepsTheOthers)
{
    // Seen from the cumulative declaration "C" and "T" are selected, "S" and "." excluded;
    // attesi[i - 1] is the state of box i.
    ModelloBase();
    const QString iniziale = Stringa100(QStringLiteral("SCT.SCT.") + QString(60, QLatin1Char('.')));
    Stringhe(iniziale, Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 1, 100));
    RexTesta& w = FinestraTesta();
    const bool attesi[] = {false, true, true, false, false, true, true, false};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(w.Selezionato(i), attesi[i - 1]) << i;
    ft::click(w.cmdOK);
    EXPECT_TESTO(Stored("CmpTesta"), iniziale) << "no change keeps every S and every C";

    // "SCT.SCT." becomes "SCTCTCS.": each box turned over gains or loses its "C" share and keeps
    // its "S" share.
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 1, 100));
    ft::dblClick(w.Txt[4]); // "." -> "C"
    ft::dblClick(w.Txt[5]); // "S" -> "T"
    ft::dblClick(w.Txt[7]); // "T" excluded -> "S"
    ft::click(w.cmdOK);
    EXPECT_TESTO(Stored("CmpTesta"), Stringa100(QStringLiteral("SCTCTCS.") + QString(60, QLatin1Char('.'))));
}

TEST_F(Riquadri, CumulativeDeclarationProposesItsOwnLetter)
{
    // The same model as in the single declaration gives the same proposed boxes, with "C" in place
    // of "S".
    ModelloBase();
    Stringhe(Blanks(100), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 1, 100));
    RexTesta& w = FinestraTesta();
    EXPECT_TRUE(w.Selezionato(25));
    EXPECT_FALSE(w.Selezionato(1));
    ft::click(w.cmdOK);
    EXPECT_TESTO(Stored("CmpTesta"), PropostaTesta(QLatin1Char('C')));
}

TEST_F(Riquadri, WithoutABaseDeclarationEveryBoxIsExcluded)
{
    // Boxes 1 to 4 carry the four different letters, boxes 5 to 68 "S", and positions 69 and 70
    // "TT", which no box shows.
    ModelloBase();
    const QString iniziale = Stringa100(QStringLiteral("ST.C") + QString(64, QLatin1Char('S')) + QStringLiteral("TT"));
    Stringhe(iniziale, Blanks(100), Blanks(100));
    // The entry's strings come from the catalogue as the main window loaded them.
    shared::avvio.CodiceDichiarante = Entrata;
    // Stringhe changed just the table. The code set above tells the reader which entry to load
    // into the copy that the window is opened on.
    model::LeggiDichiarante(catalogue::sceltaCampi.Bolla.modello);
    // Neither key has a Modellobase row. With every box excluded in the single declaration, "S"
    // becomes ".", "T" becomes "C", and "." and "C" stay.
    for (qint32 chiave : {0, 999}) {
        ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, chiave));
        RexTesta& w = FinestraTesta();
        for (int i = 1; i <= 68; ++i) {
            EXPECT_EQ(w.Txt[i].Text(), "") << i;
            EXPECT_FALSE(w.Txt[i].Locked()) << i;
        }
        ft::click(w.cmdOK);
        EXPECT_TESTO(Stored("CmpTesta"),
                     Stringa100(QStringLiteral(".C.C") + QString(64, QLatin1Char('.')) + QStringLiteral("TT")))
            << chiave;
        // The confirmation has just rewritten the letters, so table and copy are both put back
        // before the second key is tried.
        Stringhe(iniziale, Blanks(100), Blanks(100));
        model::LeggiDichiarante(catalogue::sceltaCampi.Bolla.modello);
    }
}

TEST_F(Riquadri, ExitAndF2StoreNothing)
{
    // Box 10 is turned over first so that an unwanted store would show: its "T" would become "C".
    // Key 113 is F2.
    ModelloBase();
    const QString iniziale = Stringa100(QString(68, QLatin1Char('T')));
    Stringhe(iniziale, Blanks(100), Blanks(100));
    for (bool f2 : {false, true}) {
        ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
        RexTesta& w = FinestraTesta();
        ft::dblClick(w.Txt[10]);
        if (f2)
            ft::pressKey(113, 0, &w.Txt[10]);
        else
            ft::click(w.cmdEND);
        // Lets the closing finish before the window is checked.
        forms::DoEvents();
        EXPECT_FALSE(w.Loaded()) << f2;
        EXPECT_TESTO(Stored("CmpTesta"), iniziale) << f2;
    }
}

TEST_F(Riquadri, KeysMoveAndTurnBoxesOver)
{
    ModelloBase();
    Stringhe(Stringa100(QString(68, QLatin1Char('.'))), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    // F12 before any box is current does nothing.
    w.tasti().imposta(0);
    w.CambiaSelezione();
    for (int i = 1; i <= 68; ++i)
        ASSERT_FALSE(w.Selezionato(i));

    // Key 40 is Down, 38 Up and 13 Enter, which moves like Down. The boxes form a ring of 68: Down
    // from 68 reaches 1 and Up from 1 reaches 68.
    const struct {
        int da;
        int tasto;
        int a;
    } mosse[] = {{68, 40, 1}, {1, 38, 68}, {10, 13, 11}, {11, 40, 12}, {12, 38, 11}};
    for (const auto& m : mosse) {
        w.Txt[m.da].SetFocus();
        forms::DoEvents();
        ft::pressKey(m.tasto);
        EXPECT_EQ(w.CampoCorrente(), m.a) << m.da << " " << m.tasto;
        EXPECT_TRUE(w.Txt[m.a].hasFocus()) << m.da << " " << m.tasto;
    }
    // The focused box shows its state in the focus colours and the status bar.
    EXPECT_EQ(w.Txt[11].BackColor(), ColoreEsclusoFuoco);
    EXPECT_EQ(w.StatusBar1.PanelText(1), TestoEscluso);
    // The focus colour is applied when a box receives the focus, not when it is turned over. Box
    // 11 therefore stays in the plain selected colour until the focus leaves it and returns.
    ft::pressKey(123);
    EXPECT_EQ(w.Txt[11].BackColor(), ColoreSelezionato) << "plain colour while it keeps the focus";
    ft::pressKey(40);
    EXPECT_EQ(w.Txt[11].BackColor(), ColoreSelezionato);
    EXPECT_EQ(w.Txt[12].BackColor(), ColoreEsclusoFuoco);
    w.Txt[11].SetFocus();
    forms::DoEvents();
    EXPECT_EQ(w.Txt[11].BackColor(), ColoreSelezionatoFuoco);
    EXPECT_EQ(w.StatusBar1.PanelText(1), TestoSelezionato);
    EXPECT_TRUE(risposte.shown().empty()) << "Enter moves on without a message";

    // Enter on a button presses none: it moves on from the current box, nothing is stored.
    const QString prima = Stored("CmpTesta");
    // The form handles Enter before the focused button can act on it. The expected box is the next
    // in the ring: da % 68 + 1 gives 13 from 12 and 1 from 68.
    for (forms::CommandButton* b : {&w.cmdOK, &w.cmdEND, &w.cmdAltri[0], &w.cmdAltri[1]}) {
        b->SetFocus();
        forms::DoEvents();
        const int da = w.CampoCorrente();
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        ASSERT_TRUE(w.Loaded()) << b->Caption().toStdString();
        EXPECT_TRUE(w.Txt[da % 68 + 1].hasFocus()) << b->Caption().toStdString();
    }
    EXPECT_TESTO(Stored("CmpTesta"), prima);
}

TEST_F(Riquadri, FooterButtonStoresClosesAndOpensTheFooter)
{
    // Follows a whole round from header to footer to articles and back to the header. Leaving a
    // window through one of its cmdAltri buttons stores its letters, closes it and opens the next.
    ModelloBase();
    Stringhe(Blanks(100), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    ft::click(w.cmdAltri[1]);
    EXPECT_FALSE(w.Loaded());
    EXPECT_TESTO(Stored("CmpTesta"), PropostaTesta());
    RexPiede& p = FinestraPiede();
    ASSERT_TRUE(p.Loaded());
    EXPECT_EQ(p.Caption(), "     PIEDE - IMPOSTAZIONE DEI CAMPI UTILI PER IL MODELLO  'STANDARD'");
    EXPECT_EQ(p.Txt[1].Text(), QStringLiteral("CONDENSATA") + Blanks(49));
    EXPECT_EQ(p.Txt[20].Text(), "IT123456");
    EXPECT_TRUE(SelezioneCampiAperta());

    // The footer proposes from its own boxes; its articles button stores and opens the articles.
    ft::click(p.cmdAltri[1]);
    EXPECT_FALSE(p.Loaded());
    const QString piede = Stored("CmpPiede");
    // Position 20 is filled by "IT123456" and gets ".", so five of the six boxes that an empty
    // footer proposes remain: 21, 29, 37, 38 and 39.
    EXPECT_EQ(piede.left(39), QStringLiteral("....................S.......S.......SSS"));
    // Positions 45 to 51: the first stamp line is filled and gets ".", the remaining ones stay
    // blank.
    EXPECT_EQ(piede.mid(44, 7), QStringLiteral(".      "));
    EXPECT_EQ(piede.mid(39), QString(5, QLatin1Char(' ')) + QLatin1Char('.') + Blanks(55));
    RexCorpo& c = FinestraCorpo();
    ASSERT_TRUE(c.Loaded());
    EXPECT_EQ(c.Txt[1].Text(), "84713000");
    EXPECT_EQ(c.Txt[20].Text(), "0");

    // Articles -> header: the header reloads the entry's strings.
    ft::click(c.cmdAltri[0]);
    EXPECT_FALSE(c.Loaded());
    EXPECT_TESTO(Stored("CmpCorpo"), Stringa100(Lettere(30, QLatin1Char('S'), {1, 5, 18}, QLatin1Char('.'))));
    ASSERT_TRUE(w.Loaded());
    // The footer string was stored two windows earlier; after the header's reload the copy in
    // memory must still agree with the table.
    EXPECT_TESTO(catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpPiede.str(), piede);
}

TEST_F(Riquadri, ClosingTheHeaderClosesTheOthers)
{
    // The letters do not matter here, so the strings are left as they are. The header is called
    // back after the articles window was opened from it, and leaving the header then ends the
    // whole selection.
    ModelloBase();
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    ft::click(FinestraTesta().cmdAltri[0]);
    ASSERT_TRUE(FinestraCorpo().Loaded());
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100)) << "the same declaration: the header comes back";
    ASSERT_TRUE(FinestraTesta().Loaded());
    ft::click(FinestraTesta().cmdEND);
    EXPECT_FALSE(FinestraCorpo().Loaded());
    EXPECT_FALSE(SelezioneCampiAperta());
}

TEST_F(Riquadri, AnotherDeclarationIsRefusedWhileTheWindowsAreOpen)
{
    ModelloBase();
    Stringhe(Stringa100(QString(68, QLatin1Char('S'))), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    // The open selection is bound to entry code, kind of declaration and base key. The calls below
    // change one of the three at a time, and each is refused.
    EXPECT_FALSE(ApriSelezioneCampi(Entrata, 1, 100));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL - SELEZIONE CAMPI");
    EXPECT_EQ(risposte.last().text, "SELEZIONE DEI CAMPI GIA' APERTA PER LA BOLLA DEL MODELLO 'STANDARD'\n"
                                    "CONFERMARE O USCIRE PRIMA DI APRIRLA PER LA DISTINTA DEL MODELLO 'STANDARD'");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly | forms::vbExclamation);
    EXPECT_FALSE(ApriSelezioneCampi(QStringLiteral("AEREO"), 0, 100));
    EXPECT_FALSE(ApriSelezioneCampi(Entrata, 0, 101));
    // A refusal must leave this shared flag alone, because confirming depends on it: with 1, every
    // selected "S" would be stored as "T" instead of staying "S".
    EXPECT_EQ(sceltaCampi.RiquadriDistinta, 0);
    // The open window still confirms under the rules of the single declaration.
    ft::click(w.cmdOK);
    EXPECT_TESTO(Stored("CmpTesta"), Stringa100(QString(68, QLatin1Char('S'))));
    // Once the header has been confirmed and closed, the cumulative declaration can be opened.
    EXPECT_TRUE(ApriSelezioneCampi(Entrata, 1, 100));
}

TEST_F(Riquadri, ARefusedStoreIsShownAndTheWindowStaysOpen)
{
    ModelloBase();
    const QString iniziale = Stringa100(QString(68, QLatin1Char('S')));
    Stringhe(iniziale, Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    ft::dblClick(w.Txt[3]);
    // The local pointer keeps the connection alive while the shared one is null, so that the store
    // fails. It is put back before anything calls Stored, which goes through the shared pointer.
    auto db = shared::avvio.DbDogana;
    shared::avvio.DbDogana.reset();
    ft::click(w.cmdAltri[0]);
    shared::avvio.DbDogana = db;
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE UPDATE");
    // Just the start of the message is compared, up to the error number; the description after it
    // is left open.
    EXPECT_TRUE(risposte.last().text.startsWith("ERRORE AGGIORNAMENTO\nCAMPI DEL MODELLO 'STANDARD'\nErrore:  3420 - "))
        << risposte.last().text.toStdString();
    EXPECT_TRUE(w.Loaded());
    EXPECT_FALSE(FinestraCorpo().Loaded());
    // After a failed store the copy in memory keeps the old letters, in step with the table.
    EXPECT_TESTO(catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpTesta.str(), iniziale);
    // The mark on box 3 survived the failure, so a second attempt stores it without further input.
    ft::click(w.cmdOK);
    EXPECT_TESTO(Stored("CmpTesta"), Stringa100(QStringLiteral("SS.") + QString(65, QLatin1Char('S'))));
}

// ---- Articles window --------------------------------------------------------------------------

TEST_F(Riquadri, ArticlesWindowProposesAndStopsOnTheArticleNumber)
{
    // The header is filled with "T" so that its letters cannot be confused with those of the
    // articles; "T" left selected is confirmed as "T".
    ModelloBase();
    Stringhe(Stringa100(QString(68, QLatin1Char('T'))), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    ft::click(FinestraTesta().cmdAltri[0]);
    RexCorpo& c = FinestraCorpo();
    ASSERT_TRUE(c.Loaded());
    EXPECT_EQ(c.Caption(), "     ARTICOLI - IMPOSTAZIONE DEI CAMPI UTILI PER IL MODELLO  'STANDARD'");
    // The proposal is in the copy in memory as soon as the window opens, before anything of it has
    // been stored.
    EXPECT_TESTO(catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpCorpo.str(),
                 Stringa100(Lettere(30, QLatin1Char('S'), {1, 5, 18}, QLatin1Char('.'))));
    EXPECT_TRUE(c.Selezionato(26));
    EXPECT_FALSE(c.Txt[0].Locked());

    // Up on position 1 makes the article number current and keeps the focus; F12 does nothing.
    c.Txt[1].SetFocus();
    forms::DoEvents();
    ft::pressKey(38);
    EXPECT_EQ(c.CampoCorrente(), 0);
    EXPECT_TRUE(c.Txt[1].hasFocus());
    ft::pressKey(123);
    EXPECT_FALSE(c.Selezionato(1));
    ft::pressKey(38);
    EXPECT_EQ(c.CampoCorrente(), 30);
    EXPECT_TRUE(c.Txt[30].hasFocus());
    ft::pressKey(40);
    EXPECT_EQ(c.CampoCorrente(), 0);
    ft::pressKey(40);
    EXPECT_EQ(c.CampoCorrente(), 1);

    ft::dblClick(c.Txt[20]); // the gross mass "0": proposed "S", now excluded
    ft::click(c.cmdOK);
    // Position 20 joins the three filled ones as ".", and confirming the articles leaves CmpTesta
    // untouched.
    EXPECT_TESTO(Stored("CmpCorpo"), Stringa100(Lettere(30, QLatin1Char('S'), {1, 5, 18, 20}, QLatin1Char('.'))));
    EXPECT_TESTO(Stored("CmpTesta"), Stringa100(QString(68, QLatin1Char('T'))));
}

// The lines of boxes 31 and 44, normal and compressed, show every place of their field in the
// window's font, condensed at most to the narrowest readable, and the cut mark whole after them.
TEST_F(Riquadri, ArticlesWindowLinesShowEveryPlace)
{
    ModelloBase();
    // Three of the lines get the "~" of condensed text: the second of box 31 and the second and
    // fifth of box 44, that is boxes 6, 14 and 17 of the window.
    db().execute(QStringLiteral("UPDATE ModelloArticoli SET Bol31Descrizione2 = '~PARTI DI RICAMBIO', "
                                "Bol44Descrizione2 = '~N380 FATTURA 12', Bol44Descrizione5 = '~Y900 ESENTE' "
                                "WHERE BolBaseRif = 100"));
    Stringhe(Stringa100(QString(68, QLatin1Char('T'))), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    ft::click(FinestraTesta().cmdAltri[0]);
    RexCorpo& c = FinestraCorpo();
    ASSERT_TRUE(c.Loaded());
    int compresse = 0;
    // Boxes 5 to 17 are the lines under test. A font below 11 points counts as compressed, and
    // exactly the three marked lines must have one.
    for (int i = 5; i <= 17; ++i) {
        const forms::TextBox& riga = c.Txt[i];
        const QString detto = QString::number(i);
        compresse += riga.lineEdit()->font().pointSizeF() < 11 ? 1 : 0;
        testsupport::ControllaSpazio("selezione articoli", detto, riga);
        testsupport::ControllaSegno("selezione articoli", detto, riga);
    }
    EXPECT_EQ(compresse, 3);
}

// Box 34b and the fiscal-code mention follow the state the last editor left.
TEST_F(Riquadri, ArticlesWindowReadsTheStateTheEditorLeft)
{
    ModelloBase();
    // Header and article get different values, "HB" and "AB", so that box 19 tells which of the
    // two rows it was read from.
    db().execute(QStringLiteral("UPDATE Modellobase SET BolCFPI1 = '12345678901', Bol15CasellaB = 'HB' "
                                "WHERE BolKey = 100"));
    db().execute(QStringLiteral("UPDATE ModelloArticoli SET Bol34POrigineB = 'AB' WHERE BolBaseRif = 100"));
    Stringhe(Stringa100(QString(68, QLatin1Char('T'))), Blanks(100), Blanks(100));
    struct Caso {
        int stato, articolo;
        const char* riquadro34b;
        const char* riga44;
    };
    // State 0 shows the header's "HB", state 2 the article's "AB". The mention appears for article
    // 1 but not for 0 or 3, and it has no trailing "-" when the second code and the amount are
    // missing.
    for (const Caso c : {Caso{0, 0, "HB", ""}, Caso{2, 1, "AB", "CF=12345678901"}, Caso{2, 3, "AB", ""}}) {
        SCOPED_TRACE(c.articolo);
        // Must be set before the windows open, as it decides what the articles window reads.
        model::ultimoModello = {c.stato, c.articolo};
        ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
        ft::click(FinestraTesta().cmdAltri[0]);
        RexCorpo& w = FinestraCorpo();
        ASSERT_TRUE(w.Loaded());
        EXPECT_TESTO(w.Txt[19].Text(), c.riquadro34b);
        EXPECT_TESTO(w.Txt[13].Text(), c.riga44);
        // Without closing, the next round would find the selection still open and get the old
        // window back.
        ChiudiSelezioneCampi();
    }
}

// ---- Footer window ----------------------------------------------------------------------------

TEST_F(Riquadri, FooterSkipsHiddenAndDisabledBoxesAndKeepsTheirLetters)
{
    // Every box starts with "S", so a position the user cannot reach can be told from one that was
    // turned over.
    ModelloBase();
    const QString iniziale = Stringa100(QString(51, QLatin1Char('S')));
    Stringhe(Stringa100(QString(68, QLatin1Char('S'))), Blanks(100), iniziale);
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    ft::click(FinestraTesta().cmdAltri[1]);
    RexPiede& p = FinestraPiede();
    ASSERT_TRUE(p.Loaded());
    EXPECT_FALSE(p.Txt[36].Visible());
    EXPECT_FALSE(p.Txt[44].Visible());
    EXPECT_FALSE(p.Txt[31].Enabled());
    EXPECT_FALSE(p.Txt[40].Enabled());
    EXPECT_EQ(p.Txt[40].Text(), " ");
    EXPECT_FALSE(p.Txt[0].Locked());

    // Up and Down step over the hidden boxes 36 and 44 and the disabled 31 and 40: Down from 30
    // gives 32, and Up from 45 gives 43.
    const struct {
        int da;
        int tasto;
        int a;
    } mosse[] = {{30, 40, 32}, {32, 38, 30}, {39, 40, 41}, {43, 40, 45}, {45, 38, 43}, {35, 40, 37}};
    for (const auto& m : mosse) {
        p.Txt[m.da].SetFocus();
        forms::DoEvents();
        ft::pressKey(m.tasto);
        EXPECT_EQ(p.CampoCorrente(), m.a) << m.da << " " << m.tasto;
    }
    // Down on 51 makes box 0 current without moving the focus; the next Down reaches 1.
    p.Txt[51].SetFocus();
    forms::DoEvents();
    ft::pressKey(40);
    EXPECT_EQ(p.CampoCorrente(), 0);
    EXPECT_TRUE(p.Txt[51].hasFocus());
    ft::pressKey(40);
    EXPECT_EQ(p.CampoCorrente(), 1);

    // Every box excluded: hidden and disabled positions still count by their colour.
    for (int i = 1; i <= 51; ++i)
        if (p.Txt[i].Visible() && p.Txt[i].Enabled())
            ft::dblClick(p.Txt[i]);
    // The 47 reachable boxes were turned over and become "."; positions 31, 36, 40 and 44 could
    // not be, and they keep their "S".
    ft::click(p.cmdOK);
    EXPECT_TESTO(Stored("CmpPiede"), Stringa100(Lettere(51, QLatin1Char('.'), {31, 36, 40, 44}, QLatin1Char('S'))));
}

// ---- Pictures ---------------------------------------------------------------------------------

TEST_F(Riquadri, Screenshots)
{
    // Passes through the windows in the order header, articles, footer; each click closes the
    // window just pictured and opens the next. Box 2 gets the focus first, so that the header's
    // picture includes a box in its focus colour.
    ModelloBase();
    Stringhe(Blanks(100), Blanks(100), Blanks(100));
    ASSERT_TRUE(ApriSelezioneCampi(Entrata, 0, 100));
    RexTesta& w = FinestraTesta();
    w.Txt[2].SetFocus();
    QImage img = Salva(w, QStringLiteral("RexTesta"));
    // ScaleWidth is in twips and the image in pixels, hence the conversion.
    EXPECT_EQ(img.width(), forms::twipsToPixelsX(w.ScaleWidth()));
    EXPECT_EQ(img.pixelColor(1, 1), forms::toQColor(0x404040)) << "window background";
    ft::click(w.cmdAltri[0]);
    img = Salva(FinestraCorpo(), QStringLiteral("RexCorpo"));
    EXPECT_FALSE(img.isNull());
    ft::click(FinestraCorpo().cmdAltri[1]);
    img = Salva(FinestraPiede(), QStringLiteral("RexPiede"));
    EXPECT_FALSE(img.isNull());
}
