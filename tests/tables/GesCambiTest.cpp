// The exchange rates window: the proposed date and the rates shown, rates typed, marked and saved
// together (also refused by another program's lock), the delete of a currency and its refusal, the
// order changed by dragging rows and saved, the place and size kept in the settings file, and the
// countries window opened from here.
#include "tables/GesCambi.h"

#include "platform/forms/forms.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/screenshot.h"
#include "tables/AggNazioni.h"

#include <QTableWidget>
#include <QTableWidgetItem>
#include <gtest/gtest.h>

// Both sides are turned into std::string so that a failed check prints readable text, and a
// literal, a QString or a concatenation can stand on either side. The variadic tail lets the
// expected expression hold commas of its own.
#define EXPECT_TESTO(a, ...) EXPECT_EQ(QString(a).toStdString(), QString(__VA_ARGS__).toStdString())

namespace ft = forms::test;
using tables::GesCambi;

namespace {

// Writes the row straight into the table, without going through the window. A row dated DataBase
// needs its country; for a dated rate the country is left out and stored as NULL.
void Riga(const QString& valuta, const QDate& data, double cambio, const QString& nazione = QString())
{
    shared::avvio.DbTabdog->execute(
        "INSERT INTO CAMBIDOGANALI (CmbCodice, CmbData, CmbCambio, CmbNazione) VALUES (?, ?, ?, ?)",
        {valuta, data, cambio, nazione.isEmpty() ? QVariant() : QVariant(nazione)});
}

// The ISO code is only the first two characters of the code, so "400" gives "40"; the tests here
// don't check it.
void Nazione(const QString& codice, const QString& descrizione, const QString& valuta)
{
    shared::avvio.DbTabdog->execute(
        "INSERT INTO NAZIONI (CODICE, Descrizione, CodiceISO, ValutaCod) VALUES (?, ?, ?, ?)",
        {codice, descrizione, codice.left(2), valuta});
}

// The rate stored for (currency, date), or -1 when there is no such row.
double Cambio(const QString& valuta, const QDate& data)
{
    // The -1 keeps a missing row apart from a stored 0, which the tests need when they check that
    // a 0 was not written.
    auto rs = shared::avvio.DbTabdog->openSnapshot(
        "SELECT CmbCambio FROM CAMBIDOGANALI WHERE CmbCodice = ? AND CmbData = ?", {valuta, data});
    return rs->eof() ? -1 : rs->field(0).toDouble();
}

// Counts the rows of every date, the DataBase row included: USD starts with 4 and GBP with 2.
int Righe(const QString& valuta)
{
    auto rs = shared::avvio.DbTabdog->openSnapshot("SELECT COUNT(*) FROM CAMBIDOGANALI WHERE CmbCodice = ?", {valuta});
    return rs->field(0).toLong();
}

// The date of each currency's master row. In that row CmbCambio is the currency's place in the
// list, not a rate: CHF has 3 there and still shows a rate of 0.
const QDate DataBase(1990, 1, 1);
// The latest rate date that is not after the fixed today, so it is the date the window proposes.
const QDate Marzo(2012, 3, 1);
// The only dated rate of GBP. Being older than Marzo, it shows that a rate stays in force until a
// later one replaces it.
const QDate Febbraio(2012, 2, 15);

// Each test starts from the same five currencies and four dated rates. Tests that loop over the
// two decimal separators get this setup once, not once per pass, so they must put back themselves
// the rows they change.
class FinestraCambi : public testsupport::ConDittaVuota {
protected:
    // Shared by every Guida a test creates, so the messages counted by shown() add up over the
    // whole test unless it is cleared.
    forms::ScriptedResponder risposte;

    void SetUp() override
    {
        // Today must be fixed: the rates are chosen around 10 March 2012, and with the real date
        // the June rate would be in force too.
        shared::FissaOggi(QDate(2012, 3, 10));
        // Five currencies in their saved order, two of them with rates.
        const char* valute[][3] = {{"USD", "400", "STATI UNITI"},
                                   {"GBP", "006", "REGNO UNITO"},
                                   {"CHF", "039", "SVIZZERA"},
                                   {"JPY", "732", "GIAPPONE"},
                                   {"CAD", "404", "CANADA"}};
        // Each entry holds currency, country code and country name. The place written is i + 1, so
        // USD gets 1 and CAD 5, and the array order is the order the window must show.
        for (int i = 0; i < 5; ++i) {
            Nazione(valute[i][1], valute[i][2], valute[i][0]);
            Riga(valute[i][0], DataBase, i + 1, valute[i][1]);
        }
        Riga("USD", Marzo, 1.3);
        Riga("USD", QDate(2012, 2, 1), 1.31);
        Riga("USD", QDate(2012, 6, 1), 1.25); // after today: no part in the proposed date
        Riga("GBP", Febbraio, 0.83);
    }
    // The separator is global state that outlives the windows of a test, so it is set again after
    // each one.
    void TearDown() override { shared::ImpostaSeparatoreDecimale(QString()); }

    static void Apri(GesCambi& f)
    {
        f.Show();
        forms::DoEvents();
    }
    // Gives -1 for a currency not in the list. The callers use the result as a row or an index
    // without checking it, so they must pass a listed currency.
    static int Posizione(const GesCambi& f, const QString& valuta)
    {
        for (int i = 0; i < f.NumeroValute(); ++i)
            if (f.ElencoValute()[size_t(i)].codice == valuta)
                return i;
        return -1;
    }
    static QString Ordine(const GesCambi& f)
    {
        // One string holds both which currencies are listed and their order, so a single
        // comparison checks the two together.
        QStringList v;
        for (const GesCambi::RigaValuta& r : f.ElencoValute())
            v << r.codice;
        return v.join(' ');
    }
    // The centre of a cell, in twips from the grid's corner.
    static QPointF Cella(forms::DataGrid& g, int riga, int col)
    {
        QTableWidget* t = g.table();
        // The item's rectangle is relative to the viewport; mapping it to the table adds the space
        // taken by the headers, and only then is it converted to twips. The cell must have an item
        // and be in view.
        const QPoint p = t->viewport()->mapTo(t, t->visualItemRect(t->item(riga, col)).center());
        return {forms::pixelsToTwipsX(p.x()), forms::pixelsToTwipsY(p.y())};
    }
    // A rate typed into the row of `valuta` and the grid left.
    void Digita(GesCambi& f, const QString& valuta, const QString& testo)
    {
        testsupport::Guida g(f, &risposte);
        // The focus goes to the grid first, then the row and column are chosen, and only then are
        // the keys sent, so that they reach the right cell.
        g.fuoco(f.tdbgCambi);
        f.tdbgCambi.setRow(Posizione(f, valuta));
        f.tdbgCambi.setCol(2);
        g.digita(testo);
        // Moving the focus to the date completes the edit; the mark, the refusal and the buttons
        // can be checked only after this.
        g.fuoco(f.lbData);
    }
};

} // namespace

TEST_F(FinestraCambi, ProposesTheLatestRateInForceTodayAndShowsTheRatesOfThatDate)
{
    for (const char* separatore : {",", "."}) {
        SCOPED_TRACE(separatore);
        // Set before the window is created, because the rates in the list are texts already
        // formatted with the separator.
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        GesCambi f;
        Apri(f);
        EXPECT_TESTO(f.Caption(), "(01) GESTIONE CAMBI DOGANALI");
        EXPECT_EQ(f.DataCambi(), Marzo);
        EXPECT_EQ(f.lbData.Value(), Marzo);
        EXPECT_TESTO(Ordine(f), "USD GBP CHF JPY CAD");
        const auto& e = f.ElencoValute();
        EXPECT_TESTO(e[0].cambio, QStringLiteral("1") + separatore + QStringLiteral("300000"));
        // The proposed date is 1 March, but GBP has no rate of that day: the one of 15 February is
        // shown, with six decimals.
        EXPECT_TESTO(e[1].cambio, QStringLiteral("0") + separatore + QStringLiteral("830000"));
        EXPECT_TESTO(e[1].descrizione, "REGNO UNITO");
        EXPECT_TESTO(e[1].nazione, "006");
        EXPECT_TESTO(e[2].cambio, "0"); // no rate in force
        EXPECT_TESTO(f.tdbgCambi.Text(1, 2), e[1].cambio);
        // With no rate typed there is nothing to save or restore, while reordering is allowed.
        EXPECT_FALSE(f.Cmdc[GesCambi::cmdConferma].Enabled());
        EXPECT_FALSE(f.Cmdc[GesCambi::cmdRipristina].Enabled());
        EXPECT_TRUE(f.Cmdc[GesCambi::cmdOrdine].Enabled());
        // Another date shows the rates in force then.
        f.lbData.setValue(QDate(2012, 2, 20));
        // On 20 February the USD rate of 1 March is not yet in force, so the one of 1 February,
        // 1.31, is shown.
        EXPECT_TESTO(f.ElencoValute()[0].cambio, QStringLiteral("1") + separatore + QStringLiteral("310000"));
        // One of the two passes is enough for the picture.
        if (QString::fromLatin1(separatore) == ",")
            testsupport::screenshot(f.widget(), QStringLiteral("GesCambi"));
        f.Unload();
    }
}

TEST_F(FinestraCambi, WithoutRatesInForceTheProposedDateIsToday)
{
    // Only the master rows remain. Their 1990 date must not be proposed as if it were that of a
    // rate.
    shared::avvio.DbTabdog->execute("DELETE FROM CAMBIDOGANALI WHERE CmbData > ?", {DataBase});
    GesCambi f;
    Apri(f);
    EXPECT_EQ(f.DataCambi(), QDate(2012, 3, 10));
    f.Unload();
}

TEST_F(FinestraCambi, ProposedDateBeforeThePickersRangeTakesItsFirstDay)
{
    shared::avvio.DbTabdog->execute("DELETE FROM CAMBIDOGANALI WHERE CmbData > ?", {DataBase});
    // The rate is in force today but dated before the first day the picker accepts. The date is
    // raised to PrimaData, and the rate still shows because it is in force on that day too.
    Riga("USD", QDate(1995, 5, 5), 2);
    GesCambi f;
    Apri(f);
    EXPECT_EQ(f.DataCambi(), GesCambi::PrimaData);
    // Only the first digit is compared, so the check does not depend on the separator.
    EXPECT_TESTO(f.ElencoValute()[0].cambio.left(1), "2");
    f.Unload();
}

TEST_F(FinestraCambi, ATypedRateIsMarkedRedAndTheConfirmWritesTheMarkedRatesAboveZero)
{
    for (const char* separatore : {",", "."}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        GesCambi f;
        Apri(f);
        // The same rate leaves the row unmarked; letters are refused at the key.
        Digita(f, "USD", "1.3ab");
        // Without the letters the text is 1.3, equal to the stored rate, so the mark stays a blank
        // and there is nothing to confirm.
        EXPECT_TESTO(f.ElencoValute()[0].segno, " ");
        EXPECT_FALSE(f.Cmdc[GesCambi::cmdConferma].Enabled());
        // Another rate, typed with either separator, is marked and drawn red.
        Digita(f, "USD", "1,2");
        EXPECT_TESTO(f.ElencoValute()[0].segno, "M");
        EXPECT_TESTO(f.ElencoValute()[0].cambio, QStringLiteral("1") + separatore + QStringLiteral("200000"));
        // 255 is pure red in a colour value that keeps red in its low byte. The row below must not
        // have it, so the colour follows the mark of the single row.
        EXPECT_EQ(f.tdbgCambi.CellForeColor(0, 2), 255u);
        EXPECT_NE(f.tdbgCambi.CellForeColor(1, 2), 255u);
        EXPECT_TRUE(f.Cmdc[GesCambi::cmdConferma].Enabled());
        EXPECT_TRUE(f.Cmdc[GesCambi::cmdRipristina].Enabled());
        // Reordering is closed while typed rates wait to be saved.
        EXPECT_FALSE(f.Cmdc[GesCambi::cmdOrdine].Enabled());
        // A marked 0 writes nothing; a rate for a currency with none adds the row of the date.
        Digita(f, "GBP", "0");
        Digita(f, "CHF", "0.95");
        // Typing 0 over 0.83 is a change and is marked like any other; it is the save that leaves
        // it out.
        EXPECT_TESTO(f.ElencoValute()[1].segno, "M");
        testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.2);
        // Only the row of the shown date is updated; the older USD rate keeps its value.
        EXPECT_DOUBLE_EQ(Cambio("USD", QDate(2012, 2, 1)), 1.31);
        EXPECT_DOUBLE_EQ(Cambio("GBP", Febbraio), 0.83);
        // The 0 typed for GBP neither created a row for 1 March nor touched the February one.
        EXPECT_EQ(Cambio("GBP", Marzo), -1);
        EXPECT_DOUBLE_EQ(Cambio("CHF", Marzo), 0.95);
        // The marks stay after the save.
        EXPECT_TESTO(f.ElencoValute()[0].segno, "M");
        // The button goes off although the marks are still there: it follows the rates not yet
        // saved, not the marks.
        EXPECT_FALSE(f.Cmdc[GesCambi::cmdConferma].Enabled());
        EXPECT_TRUE(f.Cmdc[GesCambi::cmdOrdine].Enabled());
        // "&RIPRISTINA" (as every activation) reloads and drops the marks.
        Digita(f, "USD", "7");
        testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdRipristina]);
        EXPECT_TESTO(f.ElencoValute()[0].segno, " ");
        // The 7 was typed but never confirmed, so the stored rate is still the 1.2 saved before.
        EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.2);
        f.Unload();
        // The rows go back to their starting values, or the second separator's pass would open on
        // 1.2 for USD and a rate for CHF.
        shared::avvio.DbTabdog->execute(
            "UPDATE CAMBIDOGANALI SET CmbCambio = 1.3 WHERE CmbCodice = 'USD' AND CmbData = ?", {Marzo});
        shared::avvio.DbTabdog->execute("DELETE FROM CAMBIDOGANALI WHERE CmbCodice = 'CHF' AND CmbData = ?", {Marzo});
    }
}

// Enter completes the cell's edit where it stands, as leaving the grid does.
TEST_F(FinestraCambi, EnterCompletesTheRateTypedAndConfirmStoresIt)
{
    GesCambi f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.fuoco(f.tdbgCambi);
    f.tdbgCambi.setRow(Posizione(f, "GBP"));
    f.tdbgCambi.setCol(2);
    g.digita("0,9");
    g.tasto(forms::vbKeyReturn);
    // The edit is over but the focus has not left the grid, so it is Enter itself that completed
    // the rate.
    EXPECT_FALSE(f.tdbgCambi.Editing());
    EXPECT_TRUE(f.ActiveControl() == &f.tdbgCambi);
    EXPECT_TESTO(f.ElencoValute()[1].segno, "M");
    ASSERT_TRUE(f.Cmdc[GesCambi::cmdConferma].Enabled());
    g.clic(f.Cmdc[GesCambi::cmdConferma]);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_DOUBLE_EQ(Cambio("GBP", Marzo), 0.9);
    f.Unload();
}

// A rate that is not a number is refused at the cell with a message: the cell shows the rate it
// had, its mark as it was, and nothing is written; an empty rate is still a 0.
TEST_F(FinestraCambi, ARateThatIsNotANumberIsRefusedAtTheCell)
{
    for (const char* separatore : {",", "."}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        const QString sep = QString::fromLatin1(separatore);
        GesCambi f;
        Apri(f);
        // The cases run in this order in the same window, and the order matters: "9-" for GBP must
        // find the 0,9 accepted just before it.
        const struct {
            const char* valuta;
            const char* digitato;
            const char* mostrato; // "." for the separator
            const char* segno;
        } casi[] = {
            {"USD", "5-5", "1.300000", " "}, {"USD", "-", "1.300000", " "}, {"USD", "1,2,3", "1.300000", " "},
            {"GBP", "0,9", "0.900000", "M"}, // typed before: the refusal keeps it and its mark
            {"GBP", "9-", "0.900000", "M"},
        };
        for (const auto& c : casi) {
            SCOPED_TRACE(c.digitato);
            // Messages add up over the cases and the two passes, so each case compares with the
            // count it started from.
            const size_t prima = risposte.shown().size();
            Digita(f, QString::fromLatin1(c.valuta), QString::fromLatin1(c.digitato));
            const GesCambi::RigaValuta& r = f.ElencoValute()[size_t(Posizione(f, QString::fromLatin1(c.valuta)))];
            const QString mostrato = QString::fromLatin1(c.mostrato).replace('.', sep);
            EXPECT_TESTO(r.cambio, mostrato);
            EXPECT_TESTO(f.tdbgCambi.Text(Posizione(f, QString::fromLatin1(c.valuta)), 2), mostrato);
            EXPECT_TESTO(r.segno, c.segno);
            // The refused texts are those with a minus or more than one comma: "5-5", "-", "1,2,3"
            // and "9-". Only "0,9" must pass without a message.
            if (QString::fromLatin1(c.digitato).contains('-') || QString::fromLatin1(c.digitato).count(',') > 1) {
                ASSERT_EQ(risposte.shown().size(), prima + 1);
                // The message quotes the typed text with each comma turned into the separator in
                // use: with "." the text 1,2,3 is quoted as 1.2.3.
                EXPECT_TESTO(risposte.last().text,
                             QStringLiteral("CAMBIO %1 %3  '%2'  NON NUMERICO")
                                 .arg(QString::fromLatin1(c.valuta), QString::fromLatin1(c.digitato).replace(',', sep),
                                      r.descrizione.trimmed()));
                EXPECT_TESTO(risposte.last().title, f.Caption());
            } else {
                EXPECT_EQ(risposte.shown().size(), prima);
            }
        }
        // Only the rate typed right is written.
        testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
        EXPECT_DOUBLE_EQ(Cambio("GBP", Marzo), 0.9);
        EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.3);
        f.Unload();
        // Takes away the GBP rate just saved, so that the next pass starts again from the February
        // rate of 0.83.
        shared::avvio.DbTabdog->execute("DELETE FROM CAMBIDOGANALI WHERE CmbCodice = 'GBP' AND CmbData = ?", {Marzo});
    }
}

// Rates that cannot be read are the table's message, never a rate of 0: the list goes, nothing
// can be saved, and RIPRISTINA reads it again once the table is back.
TEST_F(FinestraCambi, RatesThatCannotBeReadAreAMessageNeverARate)
{
    GesCambi f;
    Apri(f);
    ASSERT_EQ(f.NumeroValute(), 5);
    // Renaming the table makes the next read fail without losing its rows, and the rename can be
    // undone later.
    shared::avvio.DbTabdog->execute("ALTER TABLE CAMBIDOGANALI RENAME TO CAMBI_DA_PARTE");
    // The change of date is what makes the window read the rates again.
    f.lbData.setValue(QDate(2012, 3, 5));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().title, "ERRORE IN APERTURA TABELLA CAMBI DOGANALI");
    EXPECT_EQ(f.NumeroValute(), 0);
    EXPECT_EQ(f.tdbgCambi.RowCount(), 0);
    EXPECT_FALSE(f.Cmdc[GesCambi::cmdConferma].Enabled());
    shared::avvio.DbTabdog->execute("ALTER TABLE CAMBI_DA_PARTE RENAME TO CAMBIDOGANALI");
    testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdRipristina]);
    // Still one message: the second read succeeded and reported nothing.
    EXPECT_EQ(risposte.shown().size(), 1u);
    ASSERT_EQ(f.NumeroValute(), 5);
    // On 5 March the USD rate in force is still the 1.3 of 1 March.
    EXPECT_TESTO(f.ElencoValute()[0].cambio, QStringLiteral("1") + shared::SeparatoreDecimale() + "300000");
    f.Unload();
}

TEST_F(FinestraCambi, ARateOfAnotherDateAddsARowAndKeepsTheOlderOnes)
{
    GesCambi f;
    Apri(f);
    // The date is changed before typing, because a rate is saved under the date shown at the
    // confirm.
    f.lbData.setValue(QDate(2012, 3, 5));
    Digita(f, "USD", "1,4");
    testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
    EXPECT_DOUBLE_EQ(Cambio("USD", QDate(2012, 3, 5)), 1.4);
    EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.3);
    f.Unload();
}

namespace {

// Another program holding the row (valuta, data) of the rates in edit while it lives.
struct AltroProgramma : testsupport::RigaTenuta {
    // The two values are the key of the row to hold. Tests must check pronto() before relying on
    // the lock.
    AltroProgramma(const QString& valuta, const QDate& data)
        : RigaTenuta(shared::avvio.PercorsoTabdog, QStringLiteral("CAMBIDOGANALI"), {valuta, data})
    {}
};

} // namespace

TEST_F(FinestraCambi, ARateHeldByAnotherProgramSavesNoRateAndKeepsWhatWasTyped)
{
    // Declared before the window, so it is destroyed after it and the row stays held for the whole
    // test.
    AltroProgramma altro("USD", Marzo);
    ASSERT_TRUE(altro.pronto());
    GesCambi f;
    Apri(f);
    Digita(f, "GBP", "0,9");
    Digita(f, "USD", "1,1");
    testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QStringList righe = risposte.last().text.split('\n');
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TESTO(righe[0], "Errore in aggiornamento cambi:");
    // Only the number at the start is compared; the error's own wording is left free.
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("3260: "))) << righe[1].toStdString();
    EXPECT_TESTO(righe[2], "nessun cambio aggiornato!");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 0");
    // Level 0 means that the failed save left no transaction open, which would otherwise take in
    // later writes.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // Nothing written, not even the rate before the refused one.
    EXPECT_EQ(Cambio("GBP", Marzo), -1);
    EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.3);
    // Marks, typed texts and the confirm button all stay, so the user can try again without typing
    // the rates a second time.
    EXPECT_TESTO(f.ElencoValute()[0].segno, "M");
    EXPECT_TESTO(f.ElencoValute()[1].cambio, QStringLiteral("0") + shared::SeparatoreDecimale() + "900000");
    EXPECT_TRUE(f.Cmdc[GesCambi::cmdConferma].Enabled());
    f.Unload();
}

// Another program saves a rate the window shows: a later CONFERMA writes no rate, says so and
// shows the stored rate, keeping the other typed rates for another try. A rate saved here and
// still marked is not written again over the other program's either.
TEST_F(FinestraCambi, ARateChangedByAnotherProgramIsNeverWrittenOver)
{
    // The ASSERT inside leaves only this lambda: after a failed write the test goes on, and its
    // later checks can fail as a consequence.
    auto altro = [&](const QString& valuta, double cambio) {
        const QString errore = testsupport::ScriveAltroProgramma(shared::avvio.PercorsoTabdog,
                                                                 QStringLiteral("CAMBIDOGANALI"), {valuta, Marzo},
                                                                 {{QStringLiteral("CmbCodice"), valuta},
                                                                  {QStringLiteral("CmbData"), Marzo},
                                                                  {QStringLiteral("CmbCambio"), cambio}});
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    };
    for (const char* separatore : {",", "."}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        const QString sep = QString::fromLatin1(separatore);
        // The responder lives through both passes, and the counts below expect exactly one message
        // in each.
        risposte.clear();
        GesCambi f;
        Apri(f);
        Digita(f, "USD", "1,2");
        testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
        EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.2);
        // This mark left by a finished save matters below: the USD row is still marked when the
        // other program changes it.
        ASSERT_EQ(f.ElencoValute()[0].segno, QStringLiteral("M"));

        // B changes the USD rate and adds a CHF one; A types GBP and CHF.
        altro("USD", 1.35);
        altro("CHF", 0.97);
        Digita(f, "GBP", "0,9");
        Digita(f, "CHF", "0.95");
        testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
        // USD is named because its rate went from 1.2 to 1.35, CHF because a row appeared where
        // the window had found none. GBP has no conflict and is not named.
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(risposte.last().text, "RECORD MODIFICATO DA UN ALTRO UTENTE\nCAMBI DOGANALI USD, CHF\nI DATI "
                                           "DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE");
        EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.35);
        EXPECT_DOUBLE_EQ(Cambio("CHF", Marzo), 0.97);
        // One conflict stops the whole save, so the valid GBP rate is not written either.
        EXPECT_EQ(Cambio("GBP", Marzo), -1);
        const auto& e = f.ElencoValute();
        EXPECT_TESTO(e[0].cambio, "1" + sep + "350000");
        // The rows in conflict take the stored rate and lose their mark; without that the next
        // confirm would take them as typed here.
        EXPECT_TESTO(e[0].segno, " ");
        EXPECT_TESTO(e[2].cambio, "0" + sep + "970000");
        EXPECT_TESTO(e[2].segno, " ");
        EXPECT_TESTO(e[1].cambio, "0" + sep + "900000");
        EXPECT_TESTO(e[1].segno, "M");
        EXPECT_TRUE(f.Cmdc[GesCambi::cmdConferma].Enabled());

        // Pressed again: the typed GBP rate is written, the other program's rates stay.
        testsupport::Guida(f, &risposte).clic(f.Cmdc[GesCambi::cmdConferma]);
        // The count has not moved, so the second confirm found no conflict.
        EXPECT_EQ(risposte.shown().size(), 1u);
        EXPECT_DOUBLE_EQ(Cambio("GBP", Marzo), 0.9);
        EXPECT_DOUBLE_EQ(Cambio("USD", Marzo), 1.35);
        EXPECT_DOUBLE_EQ(Cambio("CHF", Marzo), 0.97);
        f.Unload();
        shared::avvio.DbTabdog->execute(
            "UPDATE CAMBIDOGANALI SET CmbCambio = 1.3 WHERE CmbCodice = 'USD' AND CmbData = ?", {Marzo});
        shared::avvio.DbTabdog->execute("DELETE FROM CAMBIDOGANALI WHERE CmbCodice IN ('CHF', 'GBP') AND CmbData = ?",
                                        {Marzo});
    }
}

TEST_F(FinestraCambi, ARefusedDeleteOrOrderIsReportedAndNothingChanges)
{
    // With its country gone GBP passes the check on use, so the delete goes as far as the held
    // row.
    shared::avvio.DbTabdog->execute("DELETE FROM NAZIONI WHERE CODICE = '006'");
    AltroProgramma altro("GBP", DataBase); // GBP's master row held
    ASSERT_TRUE(altro.pronto());
    GesCambi f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.fuoco(f.tdbgCambi);
    f.tdbgCambi.setRow(1);
    // The answer is prepared before the key, because the question comes up while the key is being
    // handled.
    g.rispondi(forms::vbYes);
    g.tasto(forms::vbKeyDelete);
    // The first message is the question, the second the error.
    ASSERT_EQ(risposte.shown().size(), 2u);
    QStringList righe = risposte.last().text.split('\n');
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TESTO(righe[0], "ERRORE CANCELLAZIONE");
    EXPECT_TESTO(righe[1], "NON CANCELLO GBP");
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("Errore:  3260 - "))) << righe[2].toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE DELETE");
    // Only the master row is held, but the February rate must survive too: the delete is all or
    // nothing.
    EXPECT_EQ(Righe("GBP"), 2);
    // The order: GBP's place cannot be written, so none is; the order stays on screen.
    g.clic(f.Cmdc[GesCambi::cmdOrdine]);
    // CAD, the last row, is dragged onto the first: the new order gives CAD place 1 and moves USD
    // to 2.
    const QPointF da = Cella(f.tdbgCambi, 4, 1), a = Cella(f.tdbgCambi, 0, 1);
    ft::mouseDownAt(f.tdbgCambi, float(da.x()), float(da.y()));
    ft::mouseMoveAt(f.tdbgCambi, float(a.x()), float(a.y()));
    ft::mouseUpAt(f.tdbgCambi, float(a.x()), float(a.y()));
    // The same button that opened the order mode now saves it.
    g.clic(f.Cmdc[GesCambi::cmdOrdine]);
    ASSERT_EQ(risposte.shown().size(), 3u);
    righe = risposte.last().text.split('\n');
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TESTO(righe[0], "ERRORE AGGIORNAMENTO");
    EXPECT_TRUE(righe[2].startsWith(QStringLiteral("Errore:  3260 - "))) << righe[2].toStdString();
    EXPECT_TESTO(risposte.last().title, "SARVEL: ERRORE UPDATE");
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    // The stored places are the old ones. A save left half done would have shown 1 for CAD or 2
    // for USD.
    EXPECT_DOUBLE_EQ(Cambio("CAD", DataBase), 5);
    EXPECT_DOUBLE_EQ(Cambio("USD", DataBase), 1);
    // The window stays in order mode with the dragged order, so the save can be tried again.
    EXPECT_TRUE(f.InOrdinamento());
    EXPECT_TESTO(Ordine(f), "CAD USD GBP CHF JPY");
    f.Unload();
}
TEST_F(FinestraCambi, DelRefusesACurrencyACountryCarriesAndDeletesAnotherWithAllItsRates)
{
    GesCambi f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.fuoco(f.tdbgCambi);
    f.tdbgCambi.setRow(0);
    g.tasto(forms::vbKeyDelete);
    // One message only: a currency in use is refused outright, without asking for a confirmation.
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "CODICE  'USD'  NON CANCELLABILE, USATO DA: \n400 - STATI UNITI\n");
    EXPECT_EQ(Righe("USD"), 4);
    // A currency no country carries: the question, then every row of it goes.
    shared::avvio.DbTabdog->execute("DELETE FROM NAZIONI WHERE CODICE = '006'");
    // The window is closed and shown again so that it reads the list without the deleted country.
    f.Unload();
    Apri(f);
    EXPECT_TESTO(f.ElencoValute()[1].descrizione, " "); // its country is gone, the currency stays
    g.fuoco(f.tdbgCambi);
    f.tdbgCambi.setRow(1);
    g.rispondi(forms::vbNo);
    g.tasto(forms::vbKeyDelete);
    EXPECT_TESTO(risposte.last().text, "CONFERMI LA CANCELLAZIONE DEL CODICE  'GBP'\nE DI TUTTI I SUOI CAMBI");
    EXPECT_TESTO(risposte.last().title, "CANCELLAZIONE CODICE");
    // Answering no leaves both rows in place.
    EXPECT_EQ(Righe("GBP"), 2);
    g.rispondi(forms::vbYes);
    g.tasto(forms::vbKeyDelete);
    // The master row goes with the rates, and so the currency leaves the list.
    EXPECT_EQ(Righe("GBP"), 0);
    EXPECT_TESTO(Ordine(f), "USD CHF JPY CAD");
    f.Unload();
}

TEST_F(FinestraCambi, RowsDraggedInOrderModeAndTheOrderSaved)
{
    GesCambi f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    forms::DataGrid& griglia = f.tdbgCambi;
    g.clic(f.Cmdc[GesCambi::cmdOrdine]);
    EXPECT_TRUE(f.InOrdinamento());
    EXPECT_TESTO(f.Cmdc[GesCambi::cmdOrdine].Caption(), "&SALVA ORDINE");
    EXPECT_TRUE(f.LbOrdina.Visible());
    EXPECT_FALSE(f.CmdValute.Enabled());
    EXPECT_TRUE(f.Cmdc[GesCambi::cmdRipristina].Enabled());
    // Takes a row by its second column, moves to the point and releases. The target is a point and
    // not a row, so that drops off the rows can be tried as well.
    const auto trascina = [&](int da, QPointF a) {
        const QPointF p = Cella(griglia, da, 1);
        ft::mouseDownAt(griglia, float(p.x()), float(p.y()));
        ft::mouseMoveAt(griglia, float(a.x()), float(a.y()));
        ft::mouseUpAt(griglia, float(a.x()), float(a.y()));
    };
    // Row 2 onto row 5, then row 5 back onto row 2.
    trascina(1, Cella(griglia, 4, 1));
    // The dragged row takes the place of the one it is dropped on: going down, GBP ends after CAD
    // and the rows between move up by one.
    EXPECT_TESTO(Ordine(f), "USD CHF JPY CAD GBP");
    trascina(4, Cella(griglia, 1, 1));
    // Going up, it lands before the row it is dropped on, which brings back the starting order.
    EXPECT_TESTO(Ordine(f), "USD GBP CHF JPY CAD");
    // Over a row the north-south pointer, outside the grid the no-drop pointer.
    const QPointF c = Cella(griglia, 2, 1);
    // Pressed and moved by hand without a release, so that the pointer can be checked in the
    // middle of the drag.
    ft::mouseDownAt(griglia, float(c.x()), float(c.y()));
    ft::mouseMoveAt(griglia, float(c.x()), float(Cella(griglia, 3, 1).y()));
    EXPECT_EQ(griglia.DragPointer(), forms::DataGrid::dragSizeNS);
    // Rows count from 0, so 3 is the row of JPY under the pointer.
    EXPECT_EQ(f.RigaDestinazione(), 3);
    ft::mouseMoveAt(griglia, float(c.x()), float(griglia.Height() + 600));
    EXPECT_EQ(griglia.DragPointer(), forms::DataGrid::dragNoDrop);
    testsupport::screenshot(f.widget(), QStringLiteral("GesCambi_ordinamento"));
    // A drop outside the grid changes nothing; below the last row the row goes first.
    ft::mouseUpAt(griglia, float(c.x()), float(griglia.Height() + 600));
    EXPECT_EQ(griglia.DragPointer(), forms::DataGrid::dragDefault);
    EXPECT_TESTO(Ordine(f), "USD GBP CHF JPY CAD");
    // Two row heights under the centre of the last row: past the rows, but it must still be inside
    // the grid, or this would repeat the drop outside it. The next check makes sure of that.
    const float sotto = float(Cella(griglia, 4, 1).y() + griglia.RowHeight() * 2);
    ASSERT_LT(sotto, griglia.Height());
    trascina(3, QPointF(c.x(), sotto));
    EXPECT_TESTO(Ordine(f), "JPY USD GBP CHF CAD");
    g.clic(f.Cmdc[GesCambi::cmdOrdine]);
    EXPECT_FALSE(f.InOrdinamento());
    EXPECT_FALSE(f.LbOrdina.Visible());
    EXPECT_TRUE(f.CmdValute.Enabled());
    EXPECT_TESTO(f.Cmdc[GesCambi::cmdOrdine].Caption(), "&RIORDINA");
    const char* attese[] = {"JPY", "USD", "GBP", "CHF", "CAD"};
    // The save renumbers the master rows from 1 in the new order: JPY goes from 4 to 1, USD from 1
    // to 2, and CAD keeps 5.
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(Cambio(QString::fromLatin1(attese[i]), DataBase), i + 1.0) << attese[i];
    f.Unload();
    // A second window has only the stored places to go by, so it proves that the order was really
    // saved.
    GesCambi di_nuovo;
    Apri(di_nuovo);
    EXPECT_TESTO(Ordine(di_nuovo), "JPY USD GBP CHF CAD");
    di_nuovo.Unload();
}

TEST_F(FinestraCambi, PlaceAndSizeFromTheSettingsWithTheWidthAlways8050)
{
    const QString& ini = shared::avvio.PercorsoIni;
    // The four texts are the settings as written, the numbers what must come of them. A height of
    // 3000 is raised to the minimum and one of 5000 is kept, a left that is not a number becomes
    // 10, and the stored width is ignored in both cases.
    const struct {
        const char *l, *t, *w, *h;
        int sinistra, alto, altezza;
    } casi[] = {
        {"300", "200", "5000", "3000", 300, 200, GesCambi::AltezzaMinima},
        {"", "X", "0", "5000", 10, 10, 5000},
    };
    for (const auto& c : casi) {
        shared::ScriviIni(ini, "CAMBI", "LAYOUTL", QString::fromLatin1(c.l));
        shared::ScriviIni(ini, "CAMBI", "LAYOUTT", QString::fromLatin1(c.t));
        shared::ScriviIni(ini, "CAMBI", "LAYOUTW", QString::fromLatin1(c.w));
        shared::ScriviIni(ini, "CAMBI", "LAYOUTH", QString::fromLatin1(c.h));
        GesCambi f;
        Apri(f);
        // Within a pixel: the window's size is whole pixels.
        const int pixel = forms::Screen::TwipsPerPixelX();
        EXPECT_NEAR(f.Width(), GesCambi::Larghezza, pixel);
        EXPECT_NEAR(f.Height(), c.altezza, pixel);
        EXPECT_NEAR(f.Left(), c.sinistra, pixel);
        // The window is moved before closing, so that the values saved must come from the window
        // and cannot be the old settings left as they were.
        f.Move(c.sinistra + 600, c.alto + 300);
        f.Unload();
        // Here the comparison is exact: the settings must hold the very numbers the window
        // reports, already rounded to pixels.
        EXPECT_EQ(shared::LeggiIni(ini, "CAMBI", "LAYOUTW"), QString::number(f.Width()));
        EXPECT_EQ(shared::LeggiIni(ini, "CAMBI", "LAYOUTH"), QString::number(f.Height()));
        EXPECT_EQ(shared::LeggiIni(ini, "CAMBI", "LAYOUTL"), QString::number(f.Left()));
        EXPECT_EQ(shared::LeggiIni(ini, "CAMBI", "LAYOUTT"), QString::number(f.Top()));
    }
}

TEST_F(FinestraCambi, NazioniAndADoubleClickOpenTheCountriesWindowAndTheListReloads)
{
    GesCambi f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    QStringList aperte;
    // The handler runs while the countries window is open, and must end with its Unload so that
    // control returns to the rates window.
    forms::test::ModalWindow<tables::AggNazioni> nazioni("AggNazioni", [&](tables::AggNazioni& w) {
        // Caption and code joined in one text show both how the window was opened and on which
        // country.
        aperte << w.Caption() + QLatin1Char('|') + w.Cod1.Text();
        // A country with a new currency meanwhile: listed first when this window is back.
        if (aperte.size() == 1) {
            // Only at the first opening: doing it again at the second would insert the same rows
            // twice.
            Nazione("720", "CINA", "CNY");
            // Place 0 comes before the 1 of USD, so CNY must head the list after the reload.
            Riga("CNY", DataBase, 0, "720");
        }
        w.Unload();
    });
    g.clic(f.CmdValute);
    ASSERT_EQ(aperte.size(), 1);
    // Opened from the button, the window starts with no country code.
    EXPECT_TESTO(aperte[0], "GESTIONE DELLE NAZIONI|");
    EXPECT_TESTO(Ordine(f), "CNY USD GBP CHF JPY CAD");
    // After the reload CNY is row 0 and USD row 1, so row 2 is GBP and the double click must open
    // its country, 006.
    const QPointF p = Cella(f.tdbgCambi, 2, 1);
    ft::dblClickAt(f.tdbgCambi, float(p.x()), float(p.y()));
    ASSERT_EQ(aperte.size(), 2);
    EXPECT_TESTO(aperte[1], "VARIAZIONE NAZIONI|006");
    f.Unload();
}
