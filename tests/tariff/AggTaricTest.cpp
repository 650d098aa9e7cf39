// The tariff record window: the code shown, the marker rates and default dates written back, the
// certificate boxes checked when left, the new code without description, the mention list, the
// online consultation, the delete, and a row held by another program.
#include "platform/forms/msgbox.h"
#include "tariff/ConsultazioneFinta.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/screenshot.h"
#include "tariff/AggTaric.h"
#include "tariff/Menzioni.h"
#include "tariff/dati/TabelleTaric.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace ft = forms::test;
using tariff::AggTaric;

namespace {

// Opens the tariff record window modally on a code, lets a lambda act as the user, then checks the
// TARIC row, the messages and the shared state left behind. The code travels through
// shared::ricerche.TaricCorrente, the direction through shared::avvio.TipoImEx, and
// tariff::tariffa.TaricVariata is read after closing. Accepting writes the row, unless a check, a
// hold or a change by another copy stops it. Messages gather in one responder for the whole test,
// so a test that opens the window twice counts them together. The last test calls the box check
// directly, with no window.
class RecordTaric : public testsupport::ConDitta {
protected:
    // Shows the window on `codice` with `passi` in place of the user.
    void Apri(const QString& codice, const std::function<void(AggTaric&, testsupport::Guida&)>& passi)
    {
        // MostraAggTaric takes no argument and reads the code from this shared record, so it must
        // be set first.
        shared::ricerche.TaricCorrente.Codice = codice;
        // The driver has to exist before the window is shown, because MostraAggTaric returns only
        // when the modal window is over; the steps run in between.
        ft::ModalWindow<AggTaric> d(QStringLiteral("AggTaric"), [&](AggTaric& w) {
            testsupport::Guida g(w, &risposte);
            passi(w, g);
        });
        tariff::MostraAggTaric();
        // Without this check a window that never opened would skip every expectation in passi and
        // the test would still pass.
        EXPECT_EQ(d.runs(), 1);
    }
    QVariantMap Riga(const QString& codice)
    {
        // A code that is not stored gives an empty map, which tests use as proof that no row
        // exists. Reading a column from it gives an invalid value that converts to 0 or an empty
        // string, so check for emptiness first.
        QVariantMap m;
        auto rs =
            shared::avvio.DbTabdog->openSnapshot(QStringLiteral("SELECT * FROM TARIC WHERE CODICE = ?"), {codice});
        if (rs->eof())
            return m;
        for (const QString& n : rs->fieldNames())
            m[n] = (*rs)[n].value();
        return m;
    }
    forms::ScriptedResponder risposte;
};

TEST_F(RecordTaric, ExportShowsTheCodeAndWritesItWithSubdivision00)
{
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        // In export only eight digits are shown and the second code box is hidden; the row is
        // still the ten-digit 8471300000, as the read after closing confirms.
        EXPECT_EQ(w.Cod1.Text(), "84713000");
        EXPECT_FALSE(w.Cod2.Visible());
        EXPECT_EQ(w.Btxt[tariff::tDescrizione1].Text(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
        EXPECT_EQ(w.cmbIIuni.Text(), "NR NUMERO PEZZI");
        EXPECT_EQ(w.lbIIuni.Caption(), "NUMERO PEZZI");
        EXPECT_EQ(w.BackColor(), forms::RGB(224, 255, 224));
        EXPECT_TRUE(w.RichTextBox1.Locked());
        // The text is one line for each level of the nomenclature, from the chapter down to the
        // code shown. Line ends are made uniform before comparing.
        EXPECT_EQ(w.RichTextBox1.Text().replace("\r\n", "\n"),
                  "REATTORI NUCLEARI, CALDAIE, MACCHINE, APPARECCHI E CONGEGNI MECCANICI\nMACCHINE AUTOMATICHE PER "
                  "L'ELABORAZIONE DELL'INFORMAZIONE E LORO UNITA'\n- MACCHINE PORTATILI DI PESO NON SUPERIORE A 10 "
                  "KG\n");
        testsupport::screenshot(w.widget(), QStringLiteral("AggTaric"));
        g.lascia(w.Btxt[tariff::tDescrizione3], QStringLiteral("NUOVA TERZA"), forms::vbKeyDown);
        g.clic(w.Cmdv[tariff::atAccetta]);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_TRUE(tariff::tariffa.TaricVariata);
    const QVariantMap r = Riga(QStringLiteral("8471300000"));
    EXPECT_EQ(r["DESCRIZIONE3"].toString(), "NUOVA TERZA");
    EXPECT_EQ(r["IVAX"], QVariant()); // untouched
    EXPECT_EQ(r["Usata"].toString(), "T");
    // Accepting also refreshes the shared current record, not just the table.
    EXPECT_EQ(shared::ricerche.TaricCorrente.Descrizione3.trimmed(), "NUOVA TERZA");
}

TEST_F(RecordTaric, MarkerRatesGoBackUnlessARateIsTyped)
{
    // The stored 9999 is shown as 0. A box left as shown, emptied or filled with something that is
    // not a number writes 9999 back, while a real number replaces it. The decimal sign follows the
    // locale: "10,5" in it_IT and "10.5" in C both give 10.5.
    const struct {
        const char* locale;
        const char* digitato; // nullptr: the box left as shown
        double dazio;
    } casi[] = {{"it_IT", nullptr, 9999}, {"it_IT", "", 9999}, {"it_IT", "10", 10},
                {"it_IT", "10,5", 10.5},  {"C", "10.5", 10.5}, {"it_IT", "ABC", 9999}};
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.locale) + " " + (c.digitato ? c.digitato : "-"));
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Put back on each turn, since an earlier case may have stored a typed rate such as 10.
        shared::avvio.DbTabdog->execute(QStringLiteral("UPDATE TARIC SET DAZIO = 9999 WHERE CODICE = '2204210000'"));
        Apri(QStringLiteral("2204210000"), [&](AggTaric& w, testsupport::Guida& g) {
            EXPECT_EQ(w.Btxt[tariff::tDazio].Text(), "0");
            EXPECT_EQ(w.Btxt[tariff::tIva].Text(), "22");
            if (c.digitato)
                g.lascia(w.Btxt[tariff::tDazio], QString::fromLatin1(c.digitato), forms::vbKeyDown);
            g.clic(w.Cmdv[tariff::atAccetta]);
        });
        EXPECT_DOUBLE_EQ(Riga(QStringLiteral("2204210000"))["DAZIO"].toDouble(), c.dazio);
        // An ordinary rate goes through the same boxes and comes back unchanged.
        EXPECT_DOUBLE_EQ(Riga(QStringLiteral("2204210000"))["IVA"].toDouble(), 22);
    }
    // The default locale belongs to the whole process, so it is restored for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(RecordTaric, ValidityNotSetOpensOnTheDefaultDates)
{
    // Only the start date is removed; the window must fill it with the default and write that on
    // accepting.
    shared::avvio.DbTabdog->execute(QStringLiteral("UPDATE TARIC SET Inizio = NULL WHERE CODICE = '6403990000'"));
    Apri(QStringLiteral("6403990000"), [&](AggTaric& w, testsupport::Guida& g) {
        EXPECT_EQ(w.DTPicker1[0].Value(), QDate(2007, 1, 1));
        EXPECT_EQ(w.DTPicker1[1].Value(), QDate(2099, 12, 31));
        g.clic(w.Cmdv[tariff::atAccetta]);
    });
    // Dates are stored as day counts from 30/12/1899: 01/01/2007 is 39083 and 31/12/2099 is 73050.
    EXPECT_EQ(Riga(QStringLiteral("6403990000"))["Inizio"].toInt(), 39083);
    // A new code, import: the pickers' dates are the defaults too, and both boxes show.
    shared::avvio.TipoImEx = QStringLiteral("I");
    Apri(QStringLiteral("1234567890"), [&](AggTaric& w, testsupport::Guida& g) {
        EXPECT_EQ(w.Caption(), "INSERIMENTO TARIFFA DOGANALE");
        // The background tells the direction apart: this one for import, RGB(224, 255, 224) for
        // export.
        EXPECT_EQ(w.BackColor(), forms::RGB(255, 224, 224));
        EXPECT_TRUE(w.Cod2.Visible());
        // The code is split between the two boxes, so 1234567890 leaves 12345678 in the first and
        // 90 here.
        EXPECT_EQ(w.Cod2.Text(), "90");
        g.lascia(w.Btxt[tariff::tDescrizione1], QStringLiteral("NUOVO"), forms::vbKeyDown);
        g.clic(w.Cmdv[tariff::atAccetta]);
    });
    const QVariantMap r = Riga(QStringLiteral("1234567890"));
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r["Inizio"].toInt(), 39083);
    EXPECT_EQ(r["Scadenza"].toInt(), 73050);
    EXPECT_EQ(r["Descrizione"].toString(), "NUOVO");
}

TEST_F(RecordTaric, ANewCodeWithoutDescriptionIsNotWritten)
{
    Apri(QStringLiteral("1234567800"), [&](AggTaric& w, testsupport::Guida& g) {
        // The focus starts on another box, so finding it on the description afterwards proves that
        // the refusal moved it there.
        g.fuoco(w.Btxt[tariff::tIva]);
        g.clic(w.Cmdv[tariff::atAccetta]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "INDICARE LA DESCRIZIONE DELLA TARIFFA");
        EXPECT_TRUE(w.Visible());
        EXPECT_TRUE(w.Btxt[tariff::tDescrizione1].hasFocus());
        // The refusal leaves the window open, so the steps must close it themselves.
        g.clic(w.Cmdv[tariff::atUscita]);
    });
    EXPECT_TRUE(Riga(QStringLiteral("1234567800")).isEmpty());
    // Leaving with USCITA after a refusal does not raise the flag.
    EXPECT_FALSE(tariff::tariffa.TaricVariata);
}

TEST_F(RecordTaric, CertificateBoxesAreCheckedWhenLeftOnly)
{
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        // The check runs when the box is left by a key; an unknown code brings the focus back to
        // it.
        g.lascia(w.Btxt[tariff::tCertificato1], QStringLiteral("ZZZZ"), forms::vbKeyTab);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "DOCUMENTO/CERTIFICATO INESISTENTE");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 6");
        EXPECT_EQ(risposte.last().buttons, forms::vbCritical + forms::vbOKOnly);
        EXPECT_TRUE(w.Btxt[tariff::tCertificato1].hasFocus());
        // A known code passes; an unknown one typed and followed by a press on ACCETTA is written.
        g.lascia(w.Btxt[tariff::tCertificato1], QStringLiteral("N954"), forms::vbKeyTab);
        EXPECT_EQ(risposte.shown().size(), 1u);
        // The text is put in without leaving the box by a key, so the click on ACCETTA skips the
        // check and ZZZZ reaches DOCUM2S.
        g.casella(w.Btxt[tariff::tCertificato2], QStringLiteral("ZZZZ"));
        g.clic(w.Cmdv[tariff::atAccetta]);
    });
    EXPECT_EQ(risposte.shown().size(), 1u);
    const QVariantMap r = Riga(QStringLiteral("8471300000"));
    EXPECT_EQ(r["DOCUM1S"].toString(), "N954");
    EXPECT_EQ(r["DOCUM2S"].toString(), "ZZZZ");
}

TEST_F(RecordTaric, EnterUpAndDownMoveAmongTheNineBoxes)
{
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        g.fuoco(w.Btxt[tariff::tDescrizione1]);
        g.tasto(forms::vbKeyUp);
        // Up from the first box wraps to the last one.
        EXPECT_TRUE(w.Btxt[tariff::tAlternativo2].hasFocus());
        g.tasto(forms::vbKeyReturn);
        // Enter in the last box goes on to the ACCETTA button instead of wrapping to the first
        // box.
        EXPECT_TRUE(w.Cmdv[tariff::atAccetta].hasFocus());
        g.fuoco(w.Btxt[tariff::tDazio]);
        g.tasto(forms::vbKeyReturn);
        EXPECT_TRUE(w.Btxt[tariff::tCertificato1].hasFocus());
        g.tasto(forms::vbKeyDown);
        // Down from the first certificate box goes to the first alternative, not to the second
        // certificate.
        EXPECT_TRUE(w.Btxt[tariff::tAlternativo1].hasFocus());
        g.clic(w.Cmdv[tariff::atUscita]);
    });
}

TEST_F(RecordTaric, TheMentionListLinksAndUnlinksForTheDirectionInHand)
{
    // Both directions get a mention, so that unlinking the export one can be seen to leave IMP in
    // the import column.
    shared::avvio.DbTabdog->execute(
        QStringLiteral("UPDATE TARIC SET SMENZIONIEX = 'ABC', SMENZIONIIM = 'IMP' WHERE CODICE = '8471300000'"));
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        EXPECT_EQ(w.LbMenzioni.Caption(), "ABC");
        g.clic(w.LbMenzioni);
        ASSERT_TRUE(w.Picture1.Visible()) << "the mention table of the demo company is readable";
        // The button names the mention it will unlink; with none linked, as in the second part, it
        // is hidden.
        EXPECT_EQ(w.cmdLista[0].Caption(), "&DISABBINA  'ABC'");
        EXPECT_TRUE(w.cmdLista[0].Visible());
        g.clic(w.cmdLista[0]);
        EXPECT_FALSE(w.Picture1.Visible());
        // Unlinking changes only the caption; the row is written by ACCETTA below.
        EXPECT_EQ(w.LbMenzioni.Caption(), "");
        g.clic(w.Cmdv[tariff::atAccetta]);
    });
    const QVariantMap r = Riga(QStringLiteral("8471300000"));
    EXPECT_EQ(r["SMENZIONIEX"].toString(), "");
    EXPECT_EQ(r["SMENZIONIIM"].toString(), "IMP");
    // No mention linked: USCITA takes the whole row; Enter chooses the line selected.
    Apri(QStringLiteral("8708990000"), [&](AggTaric& w, testsupport::Guida& g) {
        g.clic(w.LbMenzioni);
        ASSERT_TRUE(w.Picture1.Visible());
        EXPECT_FALSE(w.cmdLista[0].Visible());
        ASSERT_GT(w.List1.ListCount(), 0);
        EXPECT_EQ(w.List1.ListIndex(), 0);
        // The first ten characters of a line are the mention's code. The caption keeps them with
        // their padding, so scelta is trimmed only for the comparison with the table.
        const QString scelta = w.List1.List(0).left(10);
        g.tasto(forms::vbKeyReturn);
        EXPECT_FALSE(w.Picture1.Visible());
        EXPECT_EQ(w.LbMenzioni.Caption(), scelta);
        g.clic(w.Cmdv[tariff::atAccetta]);
        EXPECT_EQ(Riga(QStringLiteral("8708990000"))["SMENZIONIEX"].toString(), scelta.trimmed());
    });
}

TEST_F(RecordTaric, ConsultaWebPutsTheCodeOnTheClipboardAndStaysOpen)
{
    const struct {
        const char* indirizzo;
        bool aperto;
    } casi[] = {{"https://taric.example/", true}, {"webtaric", false}, {"", false}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.indirizzo);
        ASSERT_TRUE(shared::ScriviIni(shared::avvio.PercorsoIni, "PAGINEWEB", "TARIC", c.indirizzo, false));
        // Created anew on each turn, so its records start empty for every address.
        testsupport::ConsultazioneFinta finta;
        const QStringList& aperti = finta.aperti;
        const int& parametri = finta.parametri;
        Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
            g.clic(w.Cmdv[tariff::atWeb]);
            EXPECT_TRUE(w.Visible());
            // All ten digits are copied, though the box shows eight, and this happens even when
            // the address is refused.
            EXPECT_EQ(QApplication::clipboard()->text(), "8471300000");
            g.clic(w.Cmdv[tariff::atUscita]);
        });
        EXPECT_EQ(aperti.size(), c.aperto ? 1 : 0);
        EXPECT_EQ(parametri, c.aperto ? 0 : 1);
        risposte.clear();
    }
}

TEST_F(RecordTaric, CancellaAsksThenDeletesOutsideATransaction)
{
    Apri(QStringLiteral("6403990000"), [&](AggTaric& w, testsupport::Guida& g) {
        // The answer is queued before the click, because the question comes up while the click is
        // being handled.
        g.rispondi(forms::vbNo);
        g.clic(w.Cmdv[tariff::atCancella]);
    });
    EXPECT_EQ(risposte.last().title, "SARVEL - ELIMINAZIONE0");
    // The flag is raised even though No was answered and the row is still there, so it cannot be
    // read as proof of a change.
    EXPECT_TRUE(tariff::tariffa.TaricVariata);
    EXPECT_FALSE(Riga(QStringLiteral("6403990000")).isEmpty());
    Apri(QStringLiteral("6403990000"), [&](AggTaric& w, testsupport::Guida& g) {
        g.rispondi(forms::vbYes);
        g.clic(w.Cmdv[tariff::atCancella]);
    });
    EXPECT_TRUE(Riga(QStringLiteral("6403990000")).isEmpty());
}

TEST_F(RecordTaric, RowHeldByAnotherProgramIsNotWritten)
{
    // The hold starts before the window opens: the row can still be read and shown, and only the
    // write fails.
    testsupport::RigaTenuta tenuta(shared::avvio.PercorsoTabdog, QStringLiteral("TARIC"),
                                   QVariantList{QStringLiteral("8471300000")});
    ASSERT_TRUE(tenuta.pronto()) << tenuta.errori().toStdString();
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        g.lascia(w.Btxt[tariff::tDescrizione1], QStringLiteral("NON SCRITTA"), forms::vbKeyDown);
        g.clic(w.Cmdv[tariff::atAccetta]);
        // The window closes even though nothing was written.
        EXPECT_FALSE(w.Loaded());
    });
    // Ends the hold; 0 is the result expected from the other program.
    EXPECT_EQ(tenuta.lascia(), 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("TARIFFA DOGANALE")))
        << risposte.last().text.toStdString();
    EXPECT_TRUE(risposte.last().text.contains(QStringLiteral("sul computer"))) << risposte.last().text.toStdString();
    EXPECT_TRUE(tariff::tariffa.TaricVariata);
    EXPECT_EQ(Riga(QStringLiteral("8471300000"))["Descrizione"].toString(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

// Another copy sets the VAT rate of the tariff shown: ACCETTA writes nothing over it, says so and
// shows the stored row; a second ACCETTA on it writes the line typed and keeps the other's rate.
TEST_F(RecordTaric, AChangeByAnotherCopyIsNeverWrittenOver)
{
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        g.lascia(w.Btxt[tariff::tDescrizione3], QStringLiteral("NUOVA TERZA"), forms::vbKeyDown);
        // The other copy writes after the window has read the row, and to a column the user did
        // not touch. A change to any field of the row shown, not just to the one typed, is
        // therefore enough to stop the write.
        const QString errore =
            testsupport::ScriveAltroProgramma(shared::avvio.PercorsoTabdog, QStringLiteral("TARIC"),
                                              {QStringLiteral("8471300000")}, {{QStringLiteral("IVA"), 4.0}});
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        g.clic(w.Cmdv[tariff::atAccetta]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        const QStringList righe = risposte.last().text.split('\n');
        EXPECT_EQ(righe.value(0), "RECORD MODIFICATO DA UN ALTRO UTENTE");
        EXPECT_EQ(righe.value(2), "I DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE");
        ASSERT_TRUE(w.Loaded());
        // The reload drops the typed line and shows the stored one again, together with the other
        // copy's rate.
        EXPECT_EQ(w.Btxt[tariff::tDescrizione3].Text().trimmed(), "NON SUPERIORE A 10 KG");
        EXPECT_EQ(w.Btxt[tariff::tIva].Text().trimmed(), "4");
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        EXPECT_EQ(Riga(QStringLiteral("8471300000"))["DESCRIZIONE3"].toString(), "NON SUPERIORE A 10 KG");
        // Typed again because the reload discarded it. This time the window starts from the
        // current row, so ACCETTA goes through and the rate of 4 survives.
        g.lascia(w.Btxt[tariff::tDescrizione3], QStringLiteral("NUOVA TERZA"), forms::vbKeyDown);
        g.clic(w.Cmdv[tariff::atAccetta]);
        EXPECT_FALSE(w.Loaded());
    });
    EXPECT_EQ(risposte.shown().size(), 1u);
    const QVariantMap r = Riga(QStringLiteral("8471300000"));
    EXPECT_EQ(r["DESCRIZIONE3"].toString(), "NUOVA TERZA");
    EXPECT_EQ(r["IVA"].toDouble(), 4.0);
}

// Two copies make the same new tariff code: the one confirming second writes nothing over the
// other's row, says so and shows it.
TEST_F(RecordTaric, ANewCodeAnotherCopyStoredMeanwhileIsNeverWrittenOver)
{
    Apri(QStringLiteral("1234567800"), [&](AggTaric& w, testsupport::Guida& g) {
        EXPECT_EQ(w.Caption(), "INSERIMENTO TARIFFA DOGANALE");
        g.lascia(w.Btxt[tariff::tDescrizione1], QStringLiteral("DA COPIA A"), forms::vbKeyDown);
        // The code is among the values here, unlike in a change to an existing row, because a
        // whole new row is inserted.
        const QString errore = testsupport::ScriveAltroProgramma(
            shared::avvio.PercorsoTabdog, QStringLiteral("TARIC"), {QStringLiteral("1234567800")},
            {{QStringLiteral("CODICE"), QStringLiteral("1234567800")},
             {QStringLiteral("Descrizione"), QStringLiteral("DA COPIA B")},
             {QStringLiteral("IVA"), 4.0}});
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        g.clic(w.Cmdv[tariff::atAccetta]);
        // Just the conflict message: this window opens on an unknown code without asking first.
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        ASSERT_TRUE(w.Loaded());
        EXPECT_EQ(w.Btxt[tariff::tDescrizione1].Text().trimmed(), "DA COPIA B");
        EXPECT_EQ(w.Btxt[tariff::tIva].Text().trimmed(), "4");
        // The conflict leaves the window loaded on the other copy's row, so it is closed here
        // without accepting.
        w.Unload();
    });
    const QVariantMap r = Riga(QStringLiteral("1234567800"));
    EXPECT_EQ(r["Descrizione"].toString(), "DA COPIA B");
    EXPECT_EQ(r["IVA"].toDouble(), 4.0);
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

// A tariff table that cannot be read is its message, never a tariff taken for new: ACCETTA writes
// nothing and the window stays.
TEST_F(RecordTaric, ATableThatCannotBeReadIsAMessageAndNothingIsWritten)
{
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        g.lascia(w.Btxt[tariff::tDescrizione1], QStringLiteral("NON SCRITTA"), forms::vbKeyDown);
        // Renamed only after the window has read the row, so the opening succeeds and the failure
        // falls on ACCETTA.
        shared::avvio.DbTabdog->execute("ALTER TABLE TARIC RENAME TO TARIC_DA_PARTE");
        g.clic(w.Cmdv[tariff::atAccetta]);
        // Restored before any ASSERT: a failed one returns from the lambda and would leave the
        // table under the other name for the final read.
        shared::avvio.DbTabdog->execute("ALTER TABLE TARIC_DA_PARTE RENAME TO TARIC");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TARIFFA DOGANALE");
        EXPECT_TRUE(w.Loaded());
        w.Unload();
    });
    EXPECT_EQ(Riga(QStringLiteral("8471300000"))["Descrizione"].toString(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
}

TEST_F(RecordTaric, MenzioniOpensTheCodedMentionsAndLeavesTheLinkedMention)
{
    int menzioni = 0;
    // Registered before the tariff window opens, because the mentions window comes up inside it,
    // during the click on Command1. It is unloaded at once so that the click can return.
    ft::ModalWindow<tariff::Menzioni> finestra(QStringLiteral("Menzioni"), [&](tariff::Menzioni& m) {
        ++menzioni;
        m.Unload();
    });
    Apri(QStringLiteral("8471300000"), [&](AggTaric& w, testsupport::Guida& g) {
        w.LbMenzioni.setCaption(QStringLiteral("ABC"));
        // Filled with a leftover value to show that it is empty on return and that it does not
        // replace the linked mention ABC.
        shared::ricerche.CodiceRicerca = QStringLiteral("XYZ");
        g.clic(w.Command1);
        EXPECT_EQ(menzioni, 1);
        EXPECT_EQ(w.LbMenzioni.Caption(), "ABC");
        EXPECT_TRUE(shared::ricerche.CodiceRicerca.isEmpty());
        EXPECT_TRUE(w.Loaded());
        g.clic(w.Cmdv[tariff::atUscita]);
    });
}

TEST(ControlliTaric, CertificateChecksWithoutAWindow)
{
    // No fixture here, so the company data that the certificate lookup needs is set up by this
    // local object and must outlive the loop.
    testsupport::Ditta ditta;
    // An error of 0 means accepted: a known code, also with spaces around it, a blank box, or a
    // box that holds no certificate, such as the description. An unknown code gives 8 and one with
    // an apostrophe gives 9.
    const struct {
        tariff::CasellaTaric casella;
        const char* testo;
        int errore;
    } casi[] = {{tariff::tCertificato1, "N954", 0}, {tariff::tAlternativo2, " N954 ", 0},
                {tariff::tCertificato2, "ZZZZ", 8}, {tariff::tAlternativo1, "   ", 0},
                {tariff::tDescrizione1, "ZZZZ", 0}, {tariff::tAlternativo2, "N'9", 9}};
    for (const auto& c : casi) {
        // A fresh set of texts for each case, with just the box under test filled in.
        tariff::CaselleTaric::Testi t;
        t.imposta(c.casella, QString::fromLatin1(c.testo));
        EXPECT_EQ(tariff::ControllaCasellaTaric(c.casella, t).errore, c.errore) << c.testo;
    }
}

} // namespace
