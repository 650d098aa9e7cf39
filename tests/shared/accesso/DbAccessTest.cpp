/*
 * Exercises the shared database layer against a test company: the openers that keep recordsets in
 * tabelleComuni, the wrappers around edit, add, update and delete, and the readers that turn Null
 * into text. Openers and wrappers report failures through a message box, so the tests queue
 * answers in a ScriptedResponder beforehand and then compare the box shown, the returned error
 * number and the globals in messaggi. Openers ask Retry or Cancel and loop on Retry, while
 * wrappers show one OK box and return the number, 0 meaning success. The parameterised suites run
 * the same checks over a table of cases.
 */
#include "platform/forms/application.h"
#include "shared/dati/Registri.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/Ditta.h"
#include "support/RigaTenuta.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using forms::ScriptedResponder;
using testsupport::ConDitta;

namespace {

// Buttons of the openers' box, where the user can try again.
constexpr int kRiprovaAnnulla = forms::vbRetryCancel + forms::vbExclamation;
// Buttons of the wrappers' box, which only informs.
constexpr int kErrore = forms::vbOKOnly + forms::vbCritical;

// A handle apart from the one in tabelleComuni, so a test can alter the pairing file without going
// through the opener under test.
std::shared_ptr<dao::Database> ApriAbbPrt()
{
    return dao::defaultWorkspace().openDatabase(shared::avvio.CartellaAbbPrt + "AbbPrtEX.mdb");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Openers

struct Apertura {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* nome;
    std::function<void()> apri;
    std::function<void()> chiudi;
    // Reads the flag in tabelleComuni at the moment of the call, so it can be asked before and
    // after the opening.
    std::function<bool()> aperta;
    std::function<void()> togliTabella; // makes the opening fail
    // Expected as the title of the box and also in messaggi.TestoMessaggio.
    const char* titolo;
    bool conNumero; // prompt "number: description" (flag set before the opening) or the description alone
};

class AperturaTabelle : public ConDitta, public ::testing::WithParamInterface<Apertura> {};

TEST_P(AperturaTabelle, SecondCallReturnsAtOnce)
{
    const Apertura& a = GetParam();
    // No answer is queued: an opening that showed a box would be caught by the check on shown()
    // below.
    ScriptedResponder risposte;
    a.apri();
    ASSERT_TRUE(a.aperta());
    a.apri();
    EXPECT_TRUE(a.aperta());
    EXPECT_TRUE(risposte.shown().empty());
    a.chiudi();
    EXPECT_FALSE(a.aperta());
    a.chiudi(); // a second close does nothing
    EXPECT_FALSE(a.aperta());
}

TEST_P(AperturaTabelle, CloserOfNeverOpenedTableDoesNothing)
{
    const Apertura& a = GetParam();
    a.chiudi();
    EXPECT_FALSE(a.aperta());
}

TEST_P(AperturaTabelle, FailureAsksRetryOrCancelUnderItsTitle)
{
    const Apertura& a = GetParam();
    // Done before the opening, since an opener that already has its table would have nothing to
    // report.
    a.togliTabella();
    ScriptedResponder risposte;
    risposte.push(forms::vbCancel);
    a.apri();
    EXPECT_FALSE(a.aperta());
    ASSERT_EQ(risposte.shown().size(), 1u);
    const forms::ShownBox& box = risposte.last();
    EXPECT_EQ(box.title, QString::fromUtf8(a.titolo));
    EXPECT_EQ(box.buttons, kRiprovaAnnulla);
    EXPECT_FALSE(box.text.isEmpty());
    // A text such as "3078: " followed by a description matches; a bare description does not.
    // Comparing with conNumero checks both forms with one line.
    const bool iniziaConNumero = box.text.contains(QRegularExpression("^\\d+: \\S"));
    EXPECT_EQ(iniziaConNumero, a.conNumero) << qPrintable(box.text);
    EXPECT_EQ(shared::messaggi.TestoMessaggio, QString::fromUtf8(a.titolo));
    EXPECT_EQ(shared::messaggi.RispostaMsgBox, forms::vbCancel);
}

// Each Retry waits a moment, with the hourglass, before the next attempt: an opening refused at
// once is not asked about thousands of times a second.
TEST_P(AperturaTabelle, RetryAsOftenAsAskedEachAfterAPause)
{
    const Apertura& a = GetParam();
    a.togliTabella();
    ScriptedResponder risposte;
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbRetry);
    risposte.push(forms::vbCancel);
    QElapsedTimer orologio;
    orologio.start();
    // The helper watches for the hourglass while the opener runs, and the last check of the test
    // makes sure the pointer is back to normal afterwards.
    EXPECT_TRUE(testsupport::ClessidraDurante([&] { a.apri(); }));
    // Two Retry answers mean two pauses, so at least 900 ms must pass; the final Cancel adds none.
    EXPECT_GE(orologio.elapsed(), 2 * 450);
    EXPECT_FALSE(a.aperta());
    // The first attempt and the two repeated ones fail, and each failure shows its own box.
    EXPECT_EQ(risposte.shown().size(), 3u);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
}

// The printer pairings appear twice because their opening has two steps that can fail: the
// database file may be missing, or the file is there without its table. Both must end under the
// same title and with the number in the text.
INSTANTIATE_TEST_SUITE_P(
    Tabelle, AperturaTabelle,
    ::testing::Values(Apertura{"Serie", shared::ApriTabSerie, shared::ChiudiTabSerie,
                               [] { return shared::tabelleComuni.TabSerieAperta; },
                               [] { shared::avvio.DbDogana->execute("DROP TABLE TabellaSerieSemplificata"); },
                               "ERRORE IN APERTURA REGISTRO P.S.", true},
                      Apertura{"Sicur", shared::ApriTabSicur, shared::ChiudiTabSicur,
                               [] { return shared::tabelleComuni.TabSicurAperta; },
                               [] { shared::avvio.DbDogana->execute("DROP TABLE ModelloSicur"); },
                               "ERRORE IN APERTURA TABELLA DATI SICUREZZA", false},
                      Apertura{"Unlocode", shared::ApriTabUnlocode, shared::ChiudiTabUnlocode,
                               [] { return shared::tabelleComuni.TabUnlocodeAperta; },
                               [] { shared::avvio.DbTabdog->execute("DROP TABLE UNLOCODE"); },
                               "ERRORE IN APERTURA TABELLA UNLOCODE", false},
                      Apertura{"Stampanti", shared::ApriTabStampanti, shared::ChiudiTabStampanti,
                               [] { return shared::tabelleComuni.TabStampantiAperta; },
                               [] { QFile::remove(shared::avvio.CartellaAbbPrt + "AbbPrtEX.mdb"); },
                               "ERRORE IN APERTURA ABBINAMENTI STAMPANTI", true},
                      Apertura{"StampantiTabella", shared::ApriTabStampanti, shared::ChiudiTabStampanti,
                               [] { return shared::tabelleComuni.TabStampantiAperta; },
                               [] { ApriAbbPrt()->execute("DROP TABLE StampantiDogana"); },
                               "ERRORE IN APERTURA ABBINAMENTI STAMPANTI", true},
                      Apertura{"Modelli", shared::ApriTabModelli, shared::ChiudiTabModelli,
                               [] { return shared::tabelleComuni.TabModelliAperta; },
                               [] { shared::avvio.DbDogana->execute("DROP TABLE TabellaModelli"); },
                               "ERRORE IN APERTURA TABELLA MODELLI", false}),
    [](const auto& caso) { return std::string(caso.param.nome); });

// The shared opener keeps the recordset it has: a second call opens nothing new.
TEST_F(ConDitta, OpenerKeepsItsRecordset)
{
    shared::ApriTabSicur();
    // The bare pointer serves for comparison: an equal address after the second call, with the
    // first recordset never released in between, means that nothing was reopened.
    dao::Recordset* primo = shared::tabelleComuni.RsSicur.get();
    shared::ApriTabSicur();
    EXPECT_EQ(shared::tabelleComuni.RsSicur.get(), primo);
    EXPECT_EQ(shared::tabelleComuni.RsSicur->index(), "primaria");
    shared::ChiudiTabSicur();
    EXPECT_EQ(shared::tabelleComuni.RsSicur, nullptr);
}

// Unlike the security table above, the model catalogue is opened again at a second call, so a
// caller loses the index and position it had.
TEST_F(ConDitta, ApriTabModelliTwiceReopensTheCatalogue)
{
    shared::ApriTabModelli();
    ASSERT_TRUE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_EQ(shared::tabelleComuni.RsModelli->index(), QString()); // the main window chooses it
    // The index acts as a marker: it is gone after the second call if the recordset is a new one.
    shared::tabelleComuni.RsModelli->setIndex("primaria");
    shared::ApriTabModelli();
    ASSERT_TRUE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_EQ(shared::tabelleComuni.RsModelli->index(), QString());
    EXPECT_EQ(shared::tabelleComuni.RsModelli->recordCount(), 3);
}

// A caller must choose an index itself before it seeks in this table.
TEST_F(ConDitta, ApriTabSerieSelectsNoIndex)
{
    shared::ApriTabSerie();
    ASSERT_TRUE(shared::tabelleComuni.TabSerieAperta);
    EXPECT_EQ(shared::tabelleComuni.RsSerieSemplificata->index(), QString());
}

TEST_F(ConDitta, RetryOpensTheSeriesOnceTheTableIsBack)
{
    // Renaming the table makes the opening fail but keeps its rows, so the count at the end can
    // show that the retried opening reached the same data.
    shared::avvio.DbDogana->execute("ALTER TABLE TabellaSerieSemplificata RENAME TO Messa_Da_Parte");
    ScriptedResponder risposte;
    // Restoring the table while the box is up, then queuing Retry, makes the first attempt fail
    // and the second succeed.
    risposte.onShow = [&](const forms::ShownBox&) {
        shared::avvio.DbDogana->execute("ALTER TABLE Messa_Da_Parte RENAME TO TabellaSerieSemplificata");
        risposte.push(forms::vbRetry);
    };
    shared::ApriTabSerie();
    EXPECT_TRUE(shared::tabelleComuni.TabSerieAperta);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // A missing table is reported as 3078; the missing file in the next test gives 3024.
    EXPECT_TRUE(risposte.last().text.startsWith("3078: ")) << qPrintable(risposte.last().text);
    EXPECT_EQ(shared::messaggi.RispostaMsgBox, forms::vbRetry);
    EXPECT_EQ(shared::tabelleComuni.RsSerieSemplificata->recordCount(), 2);
}

TEST_F(ConDitta, RetryOpensThePrinterPairingsOnceTheFileIsBack)
{
    const QString file = shared::avvio.CartellaAbbPrt + "AbbPrtEX.mdb";
    // Here the whole file is moved aside, so the failure comes from opening the database, one step
    // before the table.
    ASSERT_TRUE(QFile::rename(file, file + ".da-parte"));
    ScriptedResponder risposte;
    risposte.onShow = [&](const forms::ShownBox&) {
        QFile::rename(file + ".da-parte", file);
        risposte.push(forms::vbRetry);
    };
    shared::ApriTabStampanti();
    ASSERT_TRUE(shared::tabelleComuni.TabStampantiAperta);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.startsWith("3024: ")) << qPrintable(risposte.last().text);
    EXPECT_EQ(shared::tabelleComuni.RsStampanti->index(), "primaria");
    // The pairing database belongs to the default workspace.
    EXPECT_EQ(&shared::tabelleComuni.DbAbbPrt->workspace(), &dao::defaultWorkspace());
    EXPECT_EQ(shared::tabelleComuni.RsStampanti->recordCount(), 16);
    shared::ChiudiTabStampanti();
    // This closer gives up the database handle as well as the recordset, since the opener made
    // both.
    EXPECT_EQ(shared::tabelleComuni.DbAbbPrt, nullptr);
}

// The flag alone decides whether the opener works again: with the flag down, the recordset and
// database still held are no obstacle to a fresh opening.
TEST_F(ConDitta, PrinterPairingsFlagClearedWithoutCloseOpensAfresh)
{
    shared::ApriTabStampanti();
    ASSERT_TRUE(shared::tabelleComuni.TabStampantiAperta);
    shared::tabelleComuni.TabStampantiAperta = false; // as the pairing window does
    shared::ApriTabStampanti();
    ASSERT_TRUE(shared::tabelleComuni.TabStampantiAperta);
    EXPECT_EQ(shared::tabelleComuni.RsStampanti->recordCount(), 16);
}

// ---------------------------------------------------------------------------------------------
// Record wrappers

namespace {

// The index has to be set before any seek; the tests look parties up by their code through it.
std::unique_ptr<dao::Recordset> ApriClienti()
{
    auto rs = shared::avvio.DbCompleto->openTable("Clienti");
    rs->setIndex("primaria");
    return rs;
}

// The three lines of a refused operation, with the engine's own description at the end.
void VerificaMessaggio(const forms::ShownBox& box, const QString& riga, const QString& contesto, int numero,
                       const QString& titolo)
{
    // For an update on ANAGRAFICA the text must begin "ERRORE AGGIORNAMENTO", then "ANAGRAFICA",
    // then "Errore:" with two blanks, the number and a dash, each part on its own line.
    const QString inizio = riga + "\n" + contesto + "\nErrore:  " + QString::number(numero) + " - ";
    EXPECT_TRUE(box.text.startsWith(inizio)) << qPrintable(box.text);
    // Something must follow the dash: an empty description would make the two sizes equal.
    EXPECT_GT(box.text.size(), inizio.size());
    // Two line breaks make three lines, so the engine's description may not bring breaks of its
    // own.
    EXPECT_EQ(box.text.count('\n'), 2);
    EXPECT_EQ(box.title, titolo);
    EXPECT_EQ(box.buttons, kErrore);
}

} // namespace

TEST_F(ConDitta, UpdateOfDuplicateKeyIsReportedAndCancelled)
{
    auto rs = ApriClienti();
    const int prima = rs->recordCount();
    ScriptedResponder risposte;
    // A new record is only started here; the duplicate key is not noticed until the update.
    ASSERT_EQ(shared::EseguiAddNew(*rs, "ANAGRAFICA"), 0);
    rs->field("CliCodice") = 1; // party 1 exists
    rs->field("CliRagsoc") = "DOPPIONE";
    const int esito = shared::EseguiUpdate(*rs, "ANAGRAFICA");
    EXPECT_EQ(esito, dao::errDuplicateKey);
    ASSERT_EQ(risposte.shown().size(), 1u);
    VerificaMessaggio(risposte.last(), "ERRORE AGGIORNAMENTO", "ANAGRAFICA", dao::errDuplicateKey,
                      "SARVEL: ERRORE UPDATE");
    EXPECT_EQ(shared::messaggi.RispostaMsgBox, forms::vbOK);
    // The wrapper has to drop the pending record after a refusal, or the recordset would stay in
    // add mode for the next caller.
    EXPECT_EQ(rs->editMode(), dao::EditMode::None);
    EXPECT_EQ(rs->recordCount(), prima);
    // The refused record carried the same key, so reading party 1 again shows that its name was
    // not overwritten.
    rs->seek("=", 1);
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->field("CliRagsoc").text(), "MECCANICA LIGURE SRL");
}

TEST_F(ConDitta, RefusedEditUpdateKeepsStoredRow)
{
    auto rs = ApriClienti();
    rs->seek("=", 2);
    ASSERT_FALSE(rs->noMatch());
    ScriptedResponder risposte;
    ASSERT_EQ(shared::EseguiEdit(*rs, "ANAGRAFICA"), 0);
    // The key changes from 2 to 1 in the edit buffer alone; since the update is refused, the seek
    // for 2 must still find the row.
    rs->field("CliCodice") = 1; // would duplicate party 1
    EXPECT_EQ(shared::EseguiUpdate(*rs, "ANAGRAFICA"), dao::errDuplicateKey);
    EXPECT_EQ(rs->editMode(), dao::EditMode::None);
    rs->seek("=", 2);
    EXPECT_FALSE(rs->noMatch());
}

TEST_F(ConDitta, SuccessfulWrappersShowNothing)
{
    auto rs = ApriClienti();
    ScriptedResponder risposte;
    // A marker value: a message box would replace it with its answer, so finding 99 at the end
    // proves that no answer was recorded on success.
    shared::messaggi.RispostaMsgBox = 99;
    rs->seek("=", 3);
    ASSERT_EQ(shared::EseguiEdit(*rs, "ANAGRAFICA"), 0);
    rs->field("CliTelefono") = "0586 000000";
    EXPECT_EQ(shared::EseguiUpdate(*rs, "ANAGRAFICA"), 0);
    ASSERT_EQ(shared::EseguiAddNew(*rs, "ANAGRAFICA"), 0);
    EXPECT_EQ(rs->editMode(), dao::EditMode::Add); // left for the caller to fill and update
    rs->field("CliCodice") = 100;
    EXPECT_EQ(shared::EseguiUpdate(*rs, "ANAGRAFICA"), 0);
    // The delete acts on the current row, so the new party must be sought first.
    rs->seek("=", 100);
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(shared::EseguiDelete(*rs, "ANAGRAFICA"), 0);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_EQ(shared::messaggi.RispostaMsgBox, 99);
    // Seeking again reads the rows back from the table after the later add and delete, so the
    // phone number is checked as stored.
    rs->seek("=", 3);
    EXPECT_EQ(rs->field("CliTelefono").text(), "0586 000000");
    rs->seek("=", 100);
    EXPECT_TRUE(rs->noMatch());
}

// One wrapper with the first line and the title its box must show. The operation returns the
// wrapper's result, 0 or an error number.
struct Rifiuto {
    const char* nome;
    std::function<int(dao::Recordset&)> operazione;
    const char* riga;
    const char* titolo;
};

class Rifiuti : public ConDitta, public ::testing::WithParamInterface<Rifiuto> {};

// Without a current row every operation is refused with the layout of its wrapper.
TEST_P(Rifiuti, NoCurrentRow)
{
    auto rs = ApriClienti();
    // No party has code 999, and a failed seek leaves the recordset without a current row.
    rs->seek("=", 999);
    ASSERT_TRUE(rs->noMatch());
    ScriptedResponder risposte;
    // The number itself is not fixed by the test: it must differ from 0 and be the same one that
    // appears in the box.
    const int esito = GetParam().operazione(*rs);
    EXPECT_NE(esito, 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    VerificaMessaggio(risposte.last(), GetParam().riga, "TESTATA BOLLA", esito, GetParam().titolo);
    EXPECT_EQ(rs->editMode(), dao::EditMode::None);
}

// The context is free text from the caller, printed as the second line; it need not name the
// table, which here is Clienti. Adding is absent because it needs no current row and so would not
// be refused.
INSTANTIATE_TEST_SUITE_P(
    Wrapper, Rifiuti,
    ::testing::Values(Rifiuto{"Edit", [](dao::Recordset& rs) { return shared::EseguiEdit(rs, "TESTATA BOLLA"); },
                              "ERRORE EDIT", "SARVEL: ERRORE EDIT"},
                      Rifiuto{"Delete", [](dao::Recordset& rs) { return shared::EseguiDelete(rs, "TESTATA BOLLA"); },
                              "ERRORE CANCELLAZIONE", "SARVEL: ERRORE DELETE"},
                      Rifiuto{"Update", [](dao::Recordset& rs) { return shared::EseguiUpdate(rs, "TESTATA BOLLA"); },
                              "ERRORE AGGIORNAMENTO", "SARVEL: ERRORE UPDATE"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(ConDitta, AddNewOnSnapshotIsRefused)
{
    // A snapshot is read-only, which is a way to make an add fail without touching the table.
    auto rs = shared::avvio.DbCompleto->openSnapshot("SELECT * FROM Clienti");
    ScriptedResponder risposte;
    const int esito = shared::EseguiAddNew(*rs, "ARTICOLI");
    EXPECT_NE(esito, 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    VerificaMessaggio(risposte.last(), "ERRORE ADDNEW", "ARTICOLI", esito, "SARVEL: ERRORE ADDNEW");
}

TEST_F(ConDitta, EditOfRowHeldByAnotherUserNamesUserAndMachine)
{
    // A second workspace plays the other user. Its edit on party 1 holds the row until
    // cancelUpdate, so the wrapper's edit on the same row meets a lock.
    dao::Workspace altro;
    auto db = altro.openDatabase(ditta.percorsoCompleto());
    auto suo = db->openTable("Clienti");
    suo->setIndex("primaria");
    suo->seek("=", 1);
    suo->edit();

    auto rs = ApriClienti();
    rs->seek("=", 1);
    ScriptedResponder risposte;
    EXPECT_EQ(shared::EseguiEdit(*rs, "ANAGRAFICA"), dao::errLocked);
    ASSERT_EQ(risposte.shown().size(), 1u);
    // Both workspaces run in this process, so the holder named in the message has this process's
    // own user and machine names.
    EXPECT_TRUE(risposte.last().text.contains(dao::Workspace::userName())) << qPrintable(risposte.last().text);
    EXPECT_TRUE(risposte.last().text.contains(dao::Workspace::hostName()));
    suo->cancelUpdate();
}

// ---------------------------------------------------------------------------------------------
// Null-safe readers

struct CasoNull {
    const char* nome;
    QVariant valore;
    // An invalid variant means that no default is given, and NullStr then falls back on one blank.
    QVariant predefinito;
    // Decimal separator in force for the case; it matters where a number is turned into text or
    // text is tested as a number.
    const char* separatore;
    QString atteso;
};

class NullStrCasi : public ::testing::TestWithParam<CasoNull> {
protected:
    // The separator is shared state outside the fixture, so it is set again here and not left as
    // the last case had it.
    void TearDown() override { shared::ImpostaSeparatoreDecimale(QString()); }
};

TEST_P(NullStrCasi, Value)
{
    const CasoNull& c = GetParam();
    shared::ImpostaSeparatoreDecimale(QString::fromLatin1(c.separatore));
    EXPECT_EQ(shared::NullStr(c.valore, c.predefinito), c.atteso);
}

// Null, blank text and text that starts with a NUL character give the default, and a default that
// is itself blank gives one blank, so the result is never empty. Other text keeps its outer
// blanks. Numbers follow the separator, 1.5 becoming "1,5" under a comma, and dates come out as
// day, month and year.
INSTANTIATE_TEST_SUITE_P(Casi, NullStrCasi,
                         ::testing::Values(CasoNull{"Null", QVariant(), QVariant(), ".", " "},
                                           CasoNull{"NullDefault", QVariant(), "N", ".", "N"},
                                           CasoNull{"BlanksKept", "  AB ", QVariant(), ".", "  AB "},
                                           CasoNull{"NulLed", QString(QChar(0)) + "AB", "D", ".", "D"},
                                           CasoNull{"EmptyDefault", QVariant(), "", ".", " "},
                                           CasoNull{"BlankDefault", QVariant(), "   ", ".", " "},
                                           CasoNull{"BlankText", "   ", "Z", ".", "Z"},
                                           CasoNull{"EmptyText", "", QVariant(), ".", " "},
                                           CasoNull{"Long", 12, QVariant(), ".", "12"},
                                           CasoNull{"DoubleDot", 1.5, QVariant(), ".", "1.5"},
                                           CasoNull{"DoubleComma", 1.5, QVariant(), ",", "1,5"},
                                           CasoNull{"Date", QDate(2024, 3, 5), QVariant(), ".", "05/03/2024"},
                                           CasoNull{"NumberDefault", QVariant(), 0, ".", "0"}),
                         [](const auto& caso) { return std::string(caso.param.nome); });

// Takes over the case type and the clean-up; a class of its own gives the numeric cases their own
// suite, where the default plays no part.
class NullNumCasi : public NullStrCasi {};

TEST_P(NullNumCasi, Value)
{
    const CasoNull& c = GetParam();
    shared::ImpostaSeparatoreDecimale(QString::fromLatin1(c.separatore));
    EXPECT_EQ(shared::NullNum(c.valore), c.atteso);
}

// Text that reads as one number comes back unchanged, so "000123" keeps its zeros and " 12 " its
// blanks. "1 2", a lone sign and a lone separator do not read as a number and give "0", as does a
// date. A true flag gives "-1".
INSTANTIATE_TEST_SUITE_P(
    Casi, NullNumCasi,
    ::testing::Values(CasoNull{"Null", QVariant(), {}, ".", "0"}, CasoNull{"Empty", "", {}, ".", "0"},
                      CasoNull{"Blanks", "   ", {}, ".", "0"}, CasoNull{"Letters", "ABC", {}, ".", "0"},
                      CasoNull{"Long", 12, {}, ".", "12"}, CasoNull{"TextKeepsZeros", "000123", {}, ".", "000123"},
                      CasoNull{"TextKeepsBlanks", " 12 ", {}, ".", " 12 "}, CasoNull{"Negative", "-3", {}, ".", "-3"},
                      CasoNull{"DoubleComma", 2.25, {}, ",", "2,25"}, CasoNull{"DoubleDot", 2.25, {}, ".", "2.25"},
                      CasoNull{"TextLocaleComma", "1,5", {}, ",", "1,5"},
                      CasoNull{"TextLocaleDot", "1.5", {}, ".", "1.5"}, CasoNull{"Exponent", "1E3", {}, ".", "1E3"},
                      CasoNull{"SignAlone", "+", {}, ".", "0"}, CasoNull{"SeparatorAlone", ".", {}, ".", "0"},
                      CasoNull{"TwoNumbers", "1 2", {}, ".", "0"}, CasoNull{"Date", QDate(2024, 3, 5), {}, ".", "0"},
                      CasoNull{"Flag", true, {}, ".", "-1"}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(ConDitta, NullReadersOnFields)
{
    // The row has a code but a Null description, so one record serves both the Null and the filled
    // case.
    shared::avvio.DbCompleto->execute("INSERT INTO TabellaFiliale (FilFiliale, FilDescrizione) VALUES (?, ?)",
                                      {"09", QVariant()});
    auto rs = shared::avvio.DbCompleto->openTable("TabellaFiliale");
    rs->setIndex("PrimaryKey");
    rs->seek("=", "09");
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(shared::NullStr(rs->field("FilDescrizione")), " ");
    EXPECT_EQ(shared::NullStr(rs->field("FilDescrizione"), "N"), "N");
    EXPECT_EQ(shared::NullNum(rs->field("FilDescrizione")), "0");
    EXPECT_EQ(shared::NullStr(rs->field("FilFiliale")), "09");
    // The code is text, so its leading zero survives the numeric reader too.
    EXPECT_EQ(shared::NullNum(rs->field("FilFiliale")), "09");
}
