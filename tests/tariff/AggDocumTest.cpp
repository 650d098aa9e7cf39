// The certificates window: the rules of the five columns and the four flags stored, the short
// description checked and its small letters kept, the F4 list by the whole code, the place asked
// for kept for the run, the online consultation back to browse mode, a certificate another
// program holds, a new certificate or coded mention another copy stored meanwhile.
#include "tables/Aiuto.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"

#include "tariff/ConsultazioneFinta.h"
#include "tariff/AggDocum.h"
#include "tariff/Menzioni.h"
#include "tariff/CollegamentiTariffa.h"

using namespace aiutoTabelle;
using tariff::AggDocum;

namespace {

// Drives the certificates window as a user would and then reads the CERTIFICATI rows back, so each
// test compares what the window shows with what is stored. A test opens the window, enters a code,
// which leads to insertion or variation, and then clicks a button or sends keys. The messages
// raised on the way collect in risposte, whose count and last entry are checked. Where another
// program interferes, its write or hold is put in place before the confirm button is clicked. The
// windows, the database handles in shared::avvio and the kept window place are shared state.
class Certificati : public DittaTabelle {
protected:
    QVariantMap Certificato(const QString& codice)
    {
        return Riga(shared::avvio.DbTabdog, "SELECT * FROM CERTIFICATI WHERE CODICE = ?", {codice});
    }
    void Inserisci(const char* codice, const char* descrizione)
    {
        // One text fills both description columns, so a test that reads either of them finds the
        // same words.
        shared::avvio.DbTabdog->execute("INSERT INTO CERTIFICATI (CODICE, DescRidotta, Descrizione) VALUES (?, ?, ?)",
                                        {codice, descrizione, descrizione});
    }
};

} // namespace

TEST_F(Certificati, ANewCertificateStoresItsRulesAndFlags)
{
    AggDocum f;
    Apri(f);
    EXPECT_TESTO(f.Caption(), "GESTIONE CERTIFICATI");
    // The forms::vbYes answers the question raised for an unknown code; the window then passes to
    // insertion.
    Codice(f, QStringLiteral("C64"), forms::vbYes);
    EXPECT_TESTO(risposte.last().text, "CODICE DEL CERTIFICATO INESISTENTE: INSERISCI");
    EXPECT_TESTO(f.Caption(), "INSERIMENTO DEL CERTIFICATO");
    // Each of the five rules is a pair of options sharing an index: the optObblig one stores 1,
    // the optFacolt one stores 2, and neither stores 0. Here index 0 gives Nazione 1 and index 1
    // gives Anno 2.
    f.optObblig[0]->setValue(true);
    f.optFacolt[1]->setValue(true);
    f.chkObbl[AggDocum::chkDeroga].setValue(forms::vbChecked);
    EXPECT_EQ(f.chkObbl[AggDocum::chkDeroga].ForeColor(), forms::RGB(192, 64, 0));
    EXPECT_TRUE(f.chkObbl[AggDocum::chkDeroga].FontBold());
    EXPECT_EQ(f.chkObbl[AggDocum::chkPostuma].ForeColor(), forms::RGB(0, 192, 0));
    EXPECT_FALSE(f.chkObbl[AggDocum::chkPostuma].FontBold());
    // Both descriptions are emptied to show how they are stored: the short one becomes a single
    // space, the full one an empty string.
    f.Btxt[1].setText(QString());
    f.Btxt2.setText(QString());
    testsupport::Guida(f).clic(f.Cmdv[AggDocum::cmdConferma]);
    // The one message is the question about the unknown code, so confirming with an empty short
    // description raised none.
    EXPECT_EQ(risposte.shown().size(), 1u);

    const QVariantMap c = Certificato("C64");
    EXPECT_EQ(c.value("Nazione").toInt(), 1);
    EXPECT_EQ(c.value("Anno").toInt(), 2);
    for (const char* campo : {"Identificativo", "Quantita", "Unimisura", "Postuma", "Trasporto", "Accise"})
        EXPECT_EQ(c.value(campo).toInt(), 0) << campo;
    EXPECT_EQ(c.value("Deroga").toInt(), 1);
    EXPECT_TESTO(c.value("DescRidotta").toString(), " ");
    EXPECT_TESTO(c.value("Descrizione").toString(), "");
    // Level 0 means that the confirmation left no transaction open on the shared workspace.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    // Back in browse mode with the code kept: shown again with its rules; options and ticks off
    // once the window is cleared.
    EXPECT_TESTO(f.Caption(), "GESTIONE CERTIFICATI");
    EXPECT_FALSE(f.optObblig[0]->Value());
    EXPECT_EQ(f.chkObbl[AggDocum::chkDeroga].Value(), forms::vbUnchecked);
    EXPECT_FALSE(f.chkObbl[AggDocum::chkDeroga].FontBold());
    // No answer is passed this time: the code is now stored, so the rules read below come from the
    // row and not from what was ticked before.
    Codice(f, QStringLiteral("C64"));
    EXPECT_EQ(f.LeggiObbligo(0), 1);
    EXPECT_EQ(f.LeggiObbligo(1), 2);
    EXPECT_EQ(f.LeggiObbligo(2), 0);
    EXPECT_EQ(f.chkObbl[AggDocum::chkDeroga].Value(), forms::vbChecked);
    f.Unload();
}

// Two copies insert the same new certificate, or the same new coded mention: the one confirming
// second writes nothing over the other's row, says so and shows it.
TEST_F(Certificati, ANewCodeAnotherCopyStoredMeanwhileIsNeverWrittenOver)
{
    // Takes the common base EditorRecord, so it relies on both windows having the description in
    // Btxt[1] and the confirm button in Cmdv[1]. The db and percorso passed must name the same
    // database, since the rival row is written through the path and read back through the handle.
    const auto prova = [this](shared::EditorRecord& f, const std::shared_ptr<dao::Database>& db,
                              const QString& percorso, const QString& tabella, const QString& chiave,
                              const QString& campo) {
        SCOPED_TRACE(tabella.toStdString());
        const QString codice = QStringLiteral("C65");
        Apri(f);
        risposte.clear();
        Codice(f, codice, forms::vbYes);
        // The rival row must be written after Codice, when the window has already taken the code
        // for new; written earlier, it would simply open as an existing record. An empty string
        // returned means the write succeeded.
        const QString errore = testsupport::ScriveAltroProgramma(percorso, tabella, {codice},
                                                                 {{chiave, codice}, {campo, QStringLiteral("DI B")}});
        // A failed ASSERT returns from the lambda only, so the second window is still tried.
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        f.Btxt[1].setText(QStringLiteral("DI A"));
        testsupport::Guida(f).clic(f.Cmdv[1]);
        // Two messages: the question about the unknown code, then the conflict. The clear above
        // keeps those of the first window out of the count for the second.
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the code goes through the placeholder.
        const QVariantMap riga =
            Riga(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabella, chiave), {codice});
        EXPECT_TESTO(riga.value(campo).toString().trimmed(), "DI B");
        EXPECT_TESTO(f.Btxt[1].Text().trimmed(), "DI B");
        f.Unload();
    };
    AggDocum certificati;
    prova(certificati, shared::avvio.DbTabdog, shared::avvio.PercorsoTabdog, QStringLiteral("CERTIFICATI"),
          QStringLiteral("CODICE"), QStringLiteral("DescRidotta"));
    tariff::Menzioni menzioni;
    prova(menzioni, shared::avvio.DbDogana, shared::avvio.PercorsoDogana, QStringLiteral("TabellaMenzioni"),
          QStringLiteral("MenzCodice"), QStringLiteral("Menz31Descrizione1"));
}

TEST_F(Certificati, TheShortDescriptionIsCheckedAndKeepsSmallLetters)
{
    AggDocum f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, QStringLiteral("N954"));
    EXPECT_TESTO(f.Caption(), "VARIAZIONE DEL CERTIFICATO");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.casella(f.Btxt[1], QString());
    g.digita(QStringLiteral("eur"));
    EXPECT_TESTO(f.Btxt[1].Text(), "eur");
    // Spaces alone count as no description: Tab raises the message and the focus stays in the box.
    f.Btxt[1].setText(QStringLiteral("   "));
    g.tasto(forms::vbKeyTab);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "INDICARE LA DESCRIZIONE DEL CERTIFICATO");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 1");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // Enter in the full description moves on as Tab; the text keeps what is typed.
    g.casella(f.Btxt[1], QStringLiteral("EUR.1"));
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt2);
    f.Btxt2.setText(QString());
    g.digita(QStringLiteral("Certificato"));
    EXPECT_TESTO(f.Btxt2.Text(), "Certificato");
    // Down from the full description wraps round to the short one.
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    f.Unload();
}

TEST_F(Certificati, TheListProposesAndPicksByTheWholeCode)
{
    // Stored in reverse order on purpose: the list must still show C640 before C6400.
    Inserisci("C6400", "CINQUE CARATTERI");
    Inserisci("C640", "QUATTRO CARATTERI");
    AggDocum f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.casella(f.Cod1, QStringLiteral("C"));
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.List1.Visible());
    // C640, C6400, C651, then the N codes: the last code beginning with C is proposed.
    ASSERT_EQ(f.List1.ListCount(), 8);
    EXPECT_TESTO(f.List1.List(1), "C6400 CINQUE CARATTERI");
    // RigaProposta counts from 1 and ListIndex from 0, so the third line, C651, is 3 here and 2
    // below. With no proposal they are 0 and -1.
    EXPECT_EQ(f.RigaProposta(), 3);
    EXPECT_EQ(f.List1.ListIndex(), 2);
    // C640 is a prefix of C6400, so a pick that used only the first four characters would load the
    // wrong certificate.
    f.List1.setListIndex(1);
    g.tasto(forms::vbKeyReturn);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TESTO(f.Cod1.Text(), "C6400");
    EXPECT_TESTO(f.Btxt[1].Text(), "CINQUE CARATTERI");
    EXPECT_TRUE(risposte.shown().empty());

    // The whole typed code proposes; an empty key box proposes no line.
    testsupport::Guida(f).clic(f.Cmdv[AggDocum::cmdAnnulla]);
    g.casella(f.Cod1, QStringLiteral("C6400"));
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(f.RigaProposta(), 2);
    g.tasto(forms::vbKeyEscape);
    g.fuoco(f.Cod1);
    f.Cod1.setText(QString());
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(f.RigaProposta(), 0);
    EXPECT_EQ(f.List1.ListIndex(), -1);
    f.Unload();
}

TEST_F(Certificati, ThePlaceAskedForIsKeptForTheRun)
{
    // The left edge asked for is limited so that the window fits the screen: 2060 stands if the
    // screen is at least 11325 twips wide (2060 + 9225 + 40), otherwise the smaller value is used.
    const int atteso = std::min(2060, forms::Screen::Width() - 9225 - 40);
    std::vector<std::pair<int, int>> posti;
    forms::test::ModalWindow<AggDocum> driver("AggDocum", [&](AggDocum& w) {
        posti.emplace_back(w.Left(), w.Top());
        if (posti.size() == 1)
            Fotografa(w);
        w.Unload();
    });
    // The second call passes no place and must reopen where the first one stood.
    tariff::MostraAggDocum(2060, 1520);
    tariff::MostraAggDocum();
    ASSERT_EQ(posti.size(), 2u);
    // The window stands on whole pixels (15 twips).
    EXPECT_LT(std::abs(posti[0].first - atteso), 15);
    EXPECT_LT(std::abs(posti[0].second - 1520), 15);
    EXPECT_EQ(posti[1], posti[0]);
    // The kept value is the exact one in twips; only the window itself is rounded to pixels, hence
    // the tolerance above.
    EXPECT_EQ(tariff::PosizioneAggDocum().MskLeft, atteso);
    // kept for the run only: the one reset gives the start place back
    shared::AzzeraStatoProgramma();
    EXPECT_EQ(tariff::PosizioneAggDocum().MskLeft, 0);
    EXPECT_EQ(tariff::PosizioneAggDocum().MskTop, 0);
}

TEST_F(Certificati, TheOnlineConsultationEndsInBrowseMode)
{
    testsupport::ConsultazioneFinta finta;
    const QStringList& aperti = finta.aperti;
    const int& parametri = finta.parametri;
    AggDocum f;
    Apri(f);
    Codice(f, QStringLiteral("N954"));
    testsupport::Guida(f).clic(f.Cmdv[AggDocum::cmdWeb]);
    EXPECT_TESTO(risposte.last().text, "Indirizzo WEB per consultazione OnLine non indicato");
    EXPECT_EQ(parametri, 1);
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_TESTO(f.Caption(), "GESTIONE CERTIFICATI");
    EXPECT_TRUE(f.Cod1.Enabled());
    EXPECT_TESTO(f.Btxt[1].Text(), " ");
    f.Unload();
}

TEST_F(Certificati, ACertificateHeldByAnotherProgramIsReportedAndKept)
{
    // The row must be held before the confirmation, and stays held until tenuta goes out of scope
    // at the end of the test.
    testsupport::RigaTenuta tenuta(shared::avvio.PercorsoTabdog, QStringLiteral("CERTIFICATI"),
                                   QVariantList{QStringLiteral("N954")});
    ASSERT_TRUE(tenuta.pronto());
    AggDocum f;
    Apri(f);
    Codice(f, QStringLiteral("N954"));
    f.Btxt[1].setText(QStringLiteral("NUOVA"));
    f.optFacolt[4]->setValue(true);
    testsupport::Guida(f).clic(f.Cmdv[AggDocum::cmdConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QStringList righe = risposte.last().text.split('\n');
    EXPECT_TESTO(righe.value(0), "ERRORE EDIT");
    EXPECT_TESTO(righe.value(1), "TABELLA CERTIFICATI N954");
    EXPECT_TRUE(righe.value(2).contains("utente") && righe.value(2).contains("computer"))
        << righe.value(2).toStdString();
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    EXPECT_TESTO(Certificato("N954").value("DescRidotta").toString(), "EUR.1");
    EXPECT_EQ(Certificato("N954").value("Unimisura").toInt(), 0);
    // After the failed write the window stays in variation with the typed text and option,
    // although the stored row is unchanged.
    EXPECT_TESTO(f.Caption(), "VARIAZIONE DEL CERTIFICATO");
    EXPECT_TESTO(f.Btxt[1].Text(), "NUOVA");
    EXPECT_EQ(f.LeggiObbligo(4), 2);
    f.Unload();
}
