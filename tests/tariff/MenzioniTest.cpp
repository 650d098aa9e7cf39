// The coded mentions window: rows stored normal or condensed (the "~", the condensed length of
// each row, an empty condensed row), the rows made normal for a new mention, the moves over rows
// 4 to 13, the status texts, the list of every mention, a mention another program holds.
#include "tables/Aiuto.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"

#include "tariff/Menzioni.h"

using namespace aiutoTabelle;
using tariff::Menzioni;

namespace {

class MenzioniFinestra : public DittaTabelle {
protected:
    QVariantMap Menzione(const QString& codice)
    {
        return Riga(shared::avvio.DbDogana, "SELECT * FROM TabellaMenzioni WHERE MenzCodice = ?", {codice});
    }
    QString Campo(const QString& codice, const char* campo) { return Menzione(codice).value(campo).toString(); }
    // Row k given the focus (as the mouse does), condensed with F12 when asked, and its text set.
    void Riga_(Menzioni& f, int k, const QString& testo, bool comprimi)
    {
        testsupport::Guida g(f, &risposte);
        g.fuoco(f.Btxt[k]);
        if (comprimi)
            g.tasto(forms::vbKeyF12);
        f.Btxt[k].setText(testo);
    }
};

} // namespace

TEST_F(MenzioniFinestra, RowsAreStoredNormalOrCondensed)
{
    Menzioni f;
    Apri(f);
    EXPECT_TESTO(f.Caption(), "GESTIONE MENZIONI CODIFICATE");
    EXPECT_TESTO(f.StatusBar1.PanelText(2), " Record totali=1");
    Codice(f, QStringLiteral("NEW"), forms::vbYes);
    EXPECT_TESTO(risposte.last().title, "SARVEL - INSERIMENTO0");
    EXPECT_TESTO(f.Caption(), "INSERIMENTO MENZIONI");

    testsupport::Guida g(f, &risposte);
    g.fuoco(f.Btxt[1]);
    EXPECT_TESTO(f.StatusBar1.PanelText(1), "F2=Uscita,  F12=Comprimi riga");
    g.tasto(forms::vbKeyF12);
    EXPECT_TESTO(f.StatusBar1.PanelText(1), "F2=Uscita,   F12=Decomprimi riga");
    EXPECT_TRUE(f.Lcpx[0].Visible());
    EXPECT_EQ(f.Btxt[1].FontSize(), 7.5);
    f.Btxt[1].setText(QString(65, 'A'));

    // Each row's condensed length; rows 12 and 13 keep what their 73-wide texts hold.
    const int compresse[] = {65, 72, 72, 72, 72, 72, 72, 72, 72, 92, 92, 72, 72};
    for (int k = 2; k <= 13; ++k) {
        g.fuoco(f.Btxt[k]);
        g.tasto(forms::vbKeyF12);
        EXPECT_EQ(f.Btxt[k].MaxLength(), compresse[k - 1]) << k;
    }
    // Back to normal only when the line fits the normal form.
    f.Btxt[13].setText(QString(56, 'D'));
    g.fuoco(f.Btxt[13]);
    g.tasto(forms::vbKeyF12);
    EXPECT_EQ(risposte.last().text,
              "LA RIGA 5 DEL RIQUADRO 44 CONTIENE PIU' DI 55 CARATTERI:\nNON PUO' TORNARE AL CARATTERE NORMALE");
    EXPECT_EQ(f.Btxt[13].MaxLength(), 72);
    EXPECT_TRUE(f.Lcpx[12].Visible());
    f.Btxt[13].setText(QString(55, 'D'));
    g.tasto(forms::vbKeyF12);
    EXPECT_EQ(f.Btxt[13].MaxLength(), 55);
    EXPECT_FALSE(f.Lcpx[12].Visible());
    f.Btxt[2].setText(QStringLiteral("abc")); // letters typed become capitals; set here as typed
    f.Btxt[10].setText(QString(92, 'B'));
    f.Btxt[12].setText(QString(72, 'C'));
    f.Btxt[13].setText(QStringLiteral("NORMALE"));
    // Row 3 condensed and left empty.
    testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdConferma]);
    EXPECT_TRUE(risposte.shown().size() == 2u) << risposte.last().text.toStdString(); // the insert, the refused F12

    EXPECT_TESTO(Campo("NEW", "Menz31Descrizione1"), "~" + QString(65, 'A'));
    EXPECT_TESTO(Campo("NEW", "Menz31Descrizione3"), QString(73, ' '));
    EXPECT_TESTO(Campo("NEW", "Menz44Descrizione2"), "~" + QString(92, 'B'));
    EXPECT_TESTO(Campo("NEW", "Menz44Descrizione4"), "~" + QString(72, 'C'));
    EXPECT_TESTO(Campo("NEW", "Menz44Descrizione5"), "NORMALE" + QString(66, ' '));
    EXPECT_EQ(tariff::tariffa.MenzioneScelta.CodiceMenzione, "NEW");
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    // Shown again: condensed rows with their text from the second character, row 3 normal.
    Codice(f, QStringLiteral("NEW"));
    EXPECT_TRUE(f.Compressa(1));
    EXPECT_TESTO(f.Btxt[1].Text(), QString(65, 'A'));
    EXPECT_FALSE(f.Compressa(3));
    EXPECT_TESTO(f.Btxt[3].Text(), "");
    EXPECT_TRUE(f.Compressa(12));
    EXPECT_FALSE(f.Compressa(13));
    f.Unload();
}

TEST_F(MenzioniFinestra, ANewMentionAfterACondensedOneStartsNormal)
{
    Menzioni f;
    Apri(f);
    Codice(f, QStringLiteral("LEGNO")); // row 6 condensed in the demo company
    ASSERT_TRUE(f.Compressa(6));
    EXPECT_TRUE(f.Lcpx[5].Visible());
    testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdAnnulla]);
    for (int k = 1; k <= 13; ++k) {
        EXPECT_FALSE(f.Compressa(k)) << k;
        EXPECT_FALSE(f.Lcpx[k - 1].Visible()) << k;
        EXPECT_EQ(f.Btxt[k].FontSize(), 11.25) << k;
    }
    Codice(f, QStringLiteral("NEW"), forms::vbYes);
    Riga_(f, 6, QStringLiteral("SEI"), false);
    testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdConferma]);
    EXPECT_TESTO(Campo("NEW", "Menz31Descrizione6"), "SEI" + QString(70, ' '));
    f.Unload();
}

TEST_F(MenzioniFinestra, EnterDownAndUpVisitRowsFourToThirteen)
{
    Menzioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.casella(f.Cod1, QStringLiteral("LEGNO"));
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.Caption(), "VARIAZIONE MENZIONI ");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[4]);
    g.fuoco(f.Btxt[13]);
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[4]);
    g.tasto(forms::vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[13]);
    g.fuoco(f.Btxt[1]);
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[4]);
    // Ctrl+R gives the row back the text it had when it took the focus.
    g.digita(QStringLiteral("xy"));
    EXPECT_TESTO(f.Btxt[4].Text(), "XY");
    g.tasto(forms::vbKeyR, forms::vbCtrlMask);
    EXPECT_TESTO(f.Btxt[4].Text(), "");
    EXPECT_TRUE(risposte.shown().empty());

    tariff::tariffa.MenzioneScelta.CodiceMenzione = QStringLiteral("LEGNO");
    testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdUscita]);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TRUE(tariff::tariffa.MenzioneScelta.CodiceMenzione.isEmpty());
}

TEST_F(MenzioniFinestra, TheListShowsEveryMentionAndPicksOne)
{
    shared::avvio.DbDogana->execute("INSERT INTO TabellaMenzioni (MenzCodice, Menz31Descrizione1, Menz44Descrizione1) "
                                    "VALUES ('ABC', 'UNO ', 'DUE')");
    Menzioni f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.List1.Visible());
    ASSERT_EQ(f.List1.ListCount(), 2);
    EXPECT_TESTO(f.List1.List(0), "ABC" + QString(13, ' ') + " - UNODUE");
    EXPECT_TRUE(f.List1.List(1).startsWith("LEGNO" + QString(11, ' ') + " - ~IMBALLAGGI"));
    EXPECT_EQ(f.List1.ListIndex(), 0);
    g.tasto(forms::vbKeyReturn);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TESTO(f.Cod1.Text(), "ABC"); // as stored
    EXPECT_TESTO(f.Caption(), "VARIAZIONE MENZIONI ");
    EXPECT_TESTO(f.Btxt[1].Text(), "UNO");
    // No list from a row.
    g.tasto(forms::vbKeyF4);
    EXPECT_FALSE(f.List1.Visible());
    Fotografa(f);
    f.Unload();
}

TEST_F(MenzioniFinestra, AMentionHeldByAnotherProgramIsReportedAndKept)
{
    shared::avvio.DbDogana->execute(
        "INSERT INTO TabellaMenzioni (MenzCodice, Menz31Descrizione1) VALUES ('ABC', 'PRIMA')");
    testsupport::RigaTenuta tenuta(shared::avvio.PercorsoDogana, QStringLiteral("TabellaMenzioni"),
                                   QVariantList{QStringLiteral("ABC")});
    ASSERT_TRUE(tenuta.pronto());
    Menzioni f;
    Apri(f);
    Codice(f, QStringLiteral("ABC"));
    Riga_(f, 2, QStringLiteral("NUOVA"), true);
    testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdConferma]);
    ASSERT_EQ(risposte.shown().size(), 1u);
    const QStringList righe = risposte.last().text.split('\n');
    EXPECT_TESTO(righe.value(0), "ERRORE EDIT");
    EXPECT_TRUE(righe.value(2).contains("utente") && righe.value(2).contains("computer"))
        << righe.value(2).toStdString();
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    EXPECT_TESTO(Campo("ABC", "Menz31Descrizione1").trimmed(), "PRIMA");
    EXPECT_TRUE(Menzione("ABC").value("Menz31Descrizione2").isNull());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE MENZIONI ");
    EXPECT_TESTO(f.Btxt[2].Text(), "NUOVA");
    EXPECT_TRUE(f.Compressa(2));
    f.Unload();
}

// A line another program stored longer than its field: CONFERMA names it and gives it back to be
// shortened, writing nothing; shortened, the mention is stored with the change made elsewhere.
TEST_F(MenzioniFinestra, ALineLongerThanItsFieldIsNamedAndCanBeShortened)
{
    const struct {
        const char* campo;
        QString memorizzata;
        int riga; // row of the window
        QString testo;
        QString breve; // the line shortened
        QString salvata;
    } casi[] = {
        {"Menz31Descrizione4", QString(80, 'L'), 4,
         "LA RIGA 4 DEL RIQUADRO 31 CONTIENE PIU' DI 73 CARATTERI:\nACCORCIARLA PER POTERLA MEMORIZZARE",
         QString(73, 'L'), QString(73, 'L')},
        {"Menz44Descrizione5", "~" + QString(80, 'C'), 13,
         "LA RIGA 5 DEL RIQUADRO 44 CONTIENE PIU' DI 72 CARATTERI:\nACCORCIARLA PER POTERLA MEMORIZZARE",
         QString(72, 'C'), "~" + QString(72, 'C')},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.campo);
        shared::avvio.DbDogana->execute("DELETE FROM TabellaMenzioni WHERE MenzCodice = 'LUNGA'");
        // Written by another program of the suite, which checks no width.
        ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                      shared::avvio.DbDogana->path(),
                      QStringLiteral("INSERT INTO TabellaMenzioni (MenzCodice, Menz31Descrizione1, %1)"
                                     " VALUES ('LUNGA', 'PRIMA', '%2');")
                          .arg(QLatin1String(c.campo), c.memorizzata)),
                  QString());
        risposte.clear();
        Menzioni f;
        Apri(f);
        Codice(f, QStringLiteral("LUNGA"));
        Riga_(f, 1, QStringLiteral("NUOVA"), false); // the line the user changes
        testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdConferma]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TESTO(risposte.last().text, c.testo);
        EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE");
        EXPECT_EQ(f.ActiveControl(), &f.Btxt[c.riga]);
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        EXPECT_TESTO(Campo("LUNGA", "Menz31Descrizione1"), "PRIMA") << "nothing written";
        EXPECT_TESTO(Campo("LUNGA", c.campo), c.memorizzata);

        f.Btxt[c.riga].setText(c.breve);
        risposte.clear();
        testsupport::Guida(f).clic(f.Cmdv[Menzioni::cmdConferma]);
        EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
        EXPECT_TESTO(Campo("LUNGA", "Menz31Descrizione1"), "NUOVA" + QString(61, ' '));
        EXPECT_TESTO(Campo("LUNGA", c.campo), c.salvata);
        f.Unload();
    }
}

// Mentions another program has made unreadable: said once, no new mention offered over them.
TEST_F(MenzioniFinestra, AnUnreadableTableOffersNoInsertion)
{
    shared::avvio.DbDogana->execute(
        "INSERT INTO TabellaMenzioni (MenzCodice, Menz31Descrizione1) VALUES ('ABC', 'PRIMA')");
    Menzioni f;
    Apri(f);
    CodiceSuTabellaIlleggibile(f, risposte, QStringLiteral("ABC"),
                               QStringLiteral("ERRORE IN APERTURA TABELLA MENZIONI"));
    EXPECT_EQ(Campo("ABC", "Menz31Descrizione1"), QStringLiteral("PRIMA"));
    f.Unload();
}
