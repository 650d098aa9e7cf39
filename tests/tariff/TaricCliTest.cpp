// The client tariff codes window: the client of the header (consignee, else consignor) and its
// options, a pick handed back (and a cell that is not a code picking nothing), a client looked up
// in the window and a code opened for deletion, the checks of the boxes (client not found, code
// missing, not yet valid or expired, a partial code to the tariff search), the add that changes
// nothing for a code already there, the order of the list by the heading.
#include "tables/Aiuto.h"

#include "model/ModelloAperto.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Orologio.h"
#include "tariff/TaricCli.h"
#include "shared/servizi/StatoMessaggi.h"

using namespace aiutoTabelle;
using tariff::TaricCli;

namespace {

// Fixture for the window of one client's codes. SetUp plants a client, codes for two clients and
// two TARIC rows with a date limit; Testata names the parties before a window is built on the
// header. Codici reads the codes back from the grid and Righe counts them in the table, so a test
// can tell what the window shows from what was stored.
class CodiciCliente : public DittaTabelle {
protected:
    // The model in hand: its header names the parties.
    model::ModelloAperto aperto;
    void SetUp() override
    {
        // Today is pinned before the dated rows are written: the two codes below lie one day on
        // either side of it, and the messages expected later quote those very days.
        shared::FissaOggi(QDate(2025, 6, 15));
        // Only client 12 is added here. Client 7, used below as the consignor, has to be among the
        // data the base fixture opens.
        shared::avvio.DbCompleto->execute(
            "INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliPartitaIva, CliCodiceFiscale) VALUES "
            "(12, 'DODICI SRL', 'DODICI SRL', '12312312312', '12312312312')");
        // The first pair is spelled out because the element type of the list is deduced from it;
        // the bare braces after it could not give one. Client 12 gets its codes from the highest
        // to the lowest, so a list that comes out ascending was really sorted, and they mix eight
        // and ten digits.
        for (auto [cliente, codice] :
             {std::pair{12, "84713000"}, {12, "6403990000"}, {12, "22042100"}, {7, "87089900"}})
            shared::avvio.DbDogana->execute("INSERT INTO TARICCLI (TcCliente, TcTaric) VALUES (?, ?)",
                                            {cliente, QString::fromLatin1(codice)});
        // Each row breaks one limit only: the first starts on the 16th with 0 as its expiry, the
        // second starts at 0 and expired on the 14th. The 0 stands for no limit, so neither row
        // can be refused for the other reason.
        const double domani = dao::dateToSerial(QDate(2025, 6, 16));
        const double ieri = dao::dateToSerial(QDate(2025, 6, 14));
        shared::avvio.DbTabdog->execute("INSERT INTO TARIC (CODICE, Descrizione, Inizio, Scadenza) VALUES "
                                        "('1111111100', 'FUTURO', ?, 0), ('2222222200', 'PASSATO', 0, ?)",
                                        {domani, ieri});
    }
    // A 0 means that the party is not named. Call it before the window is constructed, since the
    // header is what the constructor receives.
    void Testata(qint32 destinatario, qint32 mittente)
    {
        aperto.modello.Testata.BolSpKdest = destinatario;
        aperto.modello.Testata.BolSpKmitt = mittente;
    }
    // Row 0 is the heading and is skipped. A client without codes still has one blank row, so the
    // result then has one entry and is not an empty list.
    static QStringList Codici(const TaricCli& f)
    {
        QStringList c;
        for (int r = 1; r < f.GridRic.Rows(); ++r)
            c << f.GridRic.TextMatrix(r, 0);
        return c;
    }
    // Counts in TARICCLI itself, so that an add or a deletion is proved on the table and not just
    // on the grid.
    int Righe(qint32 cliente)
    {
        return shared::avvio.DbDogana->openSnapshot("SELECT * FROM TARICCLI WHERE TcCliente = ?", {cliente})
            ->recordCount();
    }
    // The row is made current before the double click, and the pending events are run before
    // returning, so the caller sees the window already closed or its panel already open.
    void DoppioClic(TaricCli& f, int riga)
    {
        f.GridRic.setRow(riga);
        forms::test::dblClick(f.GridRic);
        forms::DoEvents();
    }
    // The heading of the list pressed with `tasto`.
    void Intestazione(TaricCli& f, int tasto)
    {
        // The point is taken from the top of row 0 plus 20, which keeps it inside the heading.
        // Press and release carry the same button, because the button decides the order.
        forms::test::mouseDownAt(f.GridRic, 300, float(f.GridRic.RowPos(0) + 20), tasto);
        forms::test::mouseUp(f.GridRic, tasto);
        forms::DoEvents();
    }
};

} // namespace

TEST_F(CodiciCliente, TheConsigneeFirstAndBothOptionsWhenBothAreNamed)
{
    Testata(12, 7);
    TaricCli f(aperto.modello.Testata);
    Apri(f);
    EXPECT_TESTO(f.Caption(), "TARIFFA DOGANALE DEL CLIENTE");
    EXPECT_TRUE(f.Option1[TaricCli::optDestinatario].Value());
    EXPECT_TRUE(f.Option1[TaricCli::optMittente].Enabled());
    EXPECT_TRUE(f.Option1[TaricCli::optDestinatario].Enabled());
    EXPECT_EQ(f.ModoScelta(), 1);
    // Ascending, though inserted the other way round. The cells show the code as stored, eight or
    // ten digits, followed by a blank.
    EXPECT_EQ(Codici(f), QStringList({"22042100 ", "6403990000 ", "84713000 "}));
    EXPECT_TESTO(f.GridRic.TextMatrix(3, 1), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
    EXPECT_TESTO(f.GridRic.TextMatrix(0, 0), "   CODICE");
    EXPECT_TESTO(f.Txt(tariff::cRagioneSociale).Text(), "DODICI SRL");
    EXPECT_FALSE(f.Txt(tariff::cPartitaIva).Enabled());
    Fotografa(f);
    // Choosing the other option reloads everything for the other party: client 12 gives way to 7,
    // with its single code and its name.
    testsupport::Guida(f).clic(f.Option1[TaricCli::optMittente]);
    EXPECT_EQ(f.ClienteCorrente(), 7);
    EXPECT_EQ(Codici(f), QStringList({"87089900 "}));
    EXPECT_TESTO(f.Txt(tariff::cRagioneSociale).Text(), "TRASPORTI ADRIATICI SRL");
    f.Unload();

    // With the consignor alone there is nothing to choose between: its option is set and both are
    // disabled.
    Testata(0, 7);
    TaricCli g(aperto.modello.Testata);
    Apri(g);
    EXPECT_TRUE(g.Option1[TaricCli::optMittente].Value());
    EXPECT_FALSE(g.Option1[TaricCli::optMittente].Enabled());
    EXPECT_FALSE(g.Option1[TaricCli::optDestinatario].Enabled());
    EXPECT_EQ(Codici(g), QStringList({"87089900 "}));
    g.Unload();
}

TEST_F(CodiciCliente, APickHandsTheCodeBackAndABlankRowPicksNothing)
{
    struct Caso {
        int riga;
        const char* codice;
    };
    // Row 3 shows 84713000 and is handed back filled to ten digits, 8471300000; row 2 already has
    // ten and comes back unchanged. NumeroErrore carries the outcome, so it is zeroed before each
    // window and must be 1 after a pick.
    for (const Caso& k : {Caso{3, "8471300000"}, Caso{2, "6403990000"}}) {
        Testata(12, 0);
        shared::messaggi.NumeroErrore = 0;
        TaricCli f(aperto.modello.Testata);
        Apri(f);
        DoppioClic(f, k.riga);
        EXPECT_EQ(shared::messaggi.NumeroErrore, 1) << k.codice;
        EXPECT_TESTO(shared::ricerche.TaricCorrente.Codice, k.codice);
        EXPECT_FALSE(f.Loaded());
    }
    // A client without codes: the blank row is no code.
    Testata(3, 0);
    shared::messaggi.NumeroErrore = 0;
    // The last pick of the loop left 6403990000 here, so the comparison at the end has a real code
    // to lose if the blank row were taken for a pick.
    const QString prima = shared::ricerche.TaricCorrente.Codice;
    TaricCli f(aperto.modello.Testata);
    Apri(f);
    // The heading and one blank row.
    EXPECT_EQ(f.GridRic.Rows(), 2);
    DoppioClic(f, 1);
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    EXPECT_EQ(shared::ricerche.TaricCorrente.Codice, prima);
    f.Unload();
}

TEST_F(CodiciCliente, AClientFoundInTheWindowOpensItsCodesForDeletion)
{
    // No party named: the window starts without a client, in mode 0 instead of 1, with the list
    // hidden and the search boxes open to typing.
    Testata(0, 0);
    TaricCli f(aperto.modello.Testata);
    Apri(f);
    testsupport::Guida g(f, &risposte);
    EXPECT_EQ(f.ModoScelta(), 0);
    EXPECT_FALSE(f.GridRic.Visible());
    EXPECT_TESTO(f.Txt(tariff::cPartitaIva).Text(), " ");
    EXPECT_TESTO(f.Txt(tariff::cRagioneSociale).Text(), " ");
    EXPECT_TRUE(f.Txt(tariff::cPartitaIva).Enabled());
    // Without a client there is nobody to add a code to, so the button must leave the panel
    // closed.
    testsupport::Guida(f).clic(f.Cmde[TaricCli::cmdAggiungi]);
    EXPECT_FALSE(f.Picture1.Visible());

    // Not found by VAT number, nor by name: the message and the focus back.
    g.lascia(f.Txt(tariff::cPartitaIva), QStringLiteral("99999999999"), forms::vbKeyTab);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TESTO(risposte.last().text, "PARTITA IVA DEL CLIENTE NON INDICATA");
    // The number in the title is that of the box refused: 1 for the VAT number, 2 for the name, 3
    // for the goods code.
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE (1)");
    EXPECT_EQ(f.ActiveControl(), &f.Txt(tariff::cPartitaIva));
    EXPECT_TRUE(f.Txt(tariff::cPartitaIva).FontBold());
    f.Unload();
    {
        TaricCli h(aperto.modello.Testata);
        Apri(h);
        testsupport::Guida gh(h, &risposte);
        // Leaving the blank box 1 sends the focus to "&USCITA": box 2 is entered again.
        gh.fuoco(h.Txt(tariff::cRagioneSociale));
        EXPECT_EQ(h.ActiveControl(), &h.Cmde[TaricCli::cmdUscita]);
        gh.lascia(h.Txt(tariff::cRagioneSociale), QStringLiteral("NESSUNO AL MONDO"), forms::vbKeyTab);
        // The responder keeps counting across windows: one message from the window before and one
        // from this.
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_TESTO(risposte.last().text, "CLIENTE INESISTENTE");
        EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE (2)");
        EXPECT_EQ(h.ActiveControl(), &h.Txt(tariff::cRagioneSociale));
        h.Unload();
    }
    // The same object is opened a second time after its Unload, and the guide made for it above
    // goes on being used.
    Apri(f);
    g.lascia(f.Txt(tariff::cPartitaIva), QStringLiteral("12312312312"), forms::vbKeyTab);
    // Still two: a client that is found adds no message, and the bold that marked the refused box
    // is taken off.
    EXPECT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(f.ClienteCorrente(), 12);
    EXPECT_TRUE(f.GridRic.Visible());
    EXPECT_EQ(f.ActiveControl(), &f.Cmde[TaricCli::cmdUscita]);
    EXPECT_FALSE(f.Txt(tariff::cPartitaIva).FontBold());
    // Row 3 is 84713000. In mode 0 the double click does not hand the code back and close: it
    // opens the panel with the delete button and disables the part of the window behind it.
    DoppioClic(f, 3);
    EXPECT_TRUE(f.Loaded());
    EXPECT_TRUE(f.Picture1.Visible());
    EXPECT_TRUE(f.cmdAdd[TaricCli::addElimina].Visible());
    EXPECT_FALSE(f.pctBase.Enabled());
    EXPECT_TESTO(f.Txt(tariff::cMerce).Text(), "84713000");
    testsupport::Guida(f).clic(f.cmdAdd[TaricCli::addElimina]);
    EXPECT_FALSE(f.Picture1.Visible());
    // Three codes less the one deleted; the list is then read again and agrees with the table.
    EXPECT_EQ(Righe(12), 2);
    EXPECT_EQ(Codici(f), QStringList({"22042100 ", "6403990000 "}));
    f.Unload();
}

TEST_F(CodiciCliente, TheCodeBoxIsCheckedAndAPartialCodeGoesToTheSearch)
{
    Testata(12, 0);
    TaricCli f(aperto.modello.Testata);
    QStringList cercati;
    // Stands in for the opening of the tariff search: it records the code it is given and returns
    // false, so no second window opens during the test.
    f.ApriGesTaric = [&](const QString& codice) {
        cercati << codice;
        return false;
    };
    Apri(f);
    testsupport::Guida g(f, &risposte);
    testsupport::Guida(f).clic(f.Cmde[TaricCli::cmdAggiungi]);
    ASSERT_TRUE(f.Picture1.Visible());
    EXPECT_FALSE(f.cmdAdd[TaricCli::addElimina].Visible());
    EXPECT_EQ(f.ActiveControl(), &f.Txt(tariff::cMerce));
    EXPECT_EQ(f.CampoCorrente(), 0); // it took the focus while the button was pressed

    struct Caso {
        const char* codice;
        const char* messaggio;
    };
    // Eight digits are typed while the table holds ten: 11111111 finds the row 1111111100, and the
    // date quoted is that row's start, or its expiry for 22222222.
    for (const Caso& k :
         {Caso{"99999999", "CODICE MERCE INESISTENTE"}, Caso{"11111111", "CODICE MERCE NON ANCORA ATTIVO: 16/06/2025"},
          Caso{"22222222", "CODICE MERCE SCADUTO: 14/06/2025"}}) {
        risposte.clear();
        g.lascia(f.Txt(tariff::cMerce), QString::fromLatin1(k.codice), forms::vbKeyTab);
        ASSERT_EQ(risposte.shown().size(), 1u) << k.codice;
        EXPECT_TESTO(risposte.last().text, k.messaggio);
        EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE (3)");
        EXPECT_EQ(f.ActiveControl(), &f.Txt(tariff::cMerce));
        // "&CONFERMA" pressed with the mouse checks the box again and adds nothing.
        risposte.clear();
        // One message and not two: leaving the box and pressing the button must not both report
        // the same error. The panel stays open and the client keeps three codes.
        testsupport::Guida(f).clic(f.cmdAdd[TaricCli::addConferma]);
        EXPECT_EQ(risposte.shown().size(), 1u) << k.codice;
        EXPECT_TRUE(f.Picture1.Visible());
        EXPECT_EQ(Righe(12), 3);
    }
    risposte.clear();
    // Five digits are not an error: the text goes to the search just as typed, not filled with
    // zeros, and no message appears.
    g.lascia(f.Txt(tariff::cMerce), QStringLiteral("12345"), forms::vbKeyTab);
    EXPECT_EQ(cercati, QStringList({"12345"}));
    EXPECT_TRUE(risposte.shown().empty());

    // A code the client has: nothing changes; a new one is added.
    g.lascia(f.Txt(tariff::cMerce), QStringLiteral("84713000"), forms::vbKeyTab);
    EXPECT_TESTO(f.Txt(tariff::cDescrizione).Text().trimmed(), "MACCHINE AUTOMATICHE PER L'ELABORAZIONE");
    testsupport::Guida(f).clic(f.cmdAdd[TaricCli::addConferma]);
    EXPECT_FALSE(f.Picture1.Visible());
    EXPECT_EQ(Righe(12), 3);
    testsupport::Guida(f).clic(f.Cmde[TaricCli::cmdAggiungi]);
    // The text is set without a Tab out of the box, so pressing the button has to check it. Client
    // 7 already has this code: a duplicate is judged within one client, and client 12 goes from
    // three rows to four.
    f.Txt(tariff::cMerce).setText(QStringLiteral("87089900"));
    testsupport::Guida(f).clic(f.cmdAdd[TaricCli::addConferma]);
    EXPECT_EQ(Righe(12), 4);
    EXPECT_EQ(Codici(f).size(), 4);
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
}

TEST_F(CodiciCliente, ACodeTypedAfterAggiungiTakesThePlaceOfTheBlank)
{
    Testata(12, 0);
    TaricCli f(aperto.modello.Testata);
    QStringList cercati;
    f.ApriGesTaric = [&](const QString& codice) {
        cercati << codice;
        return false;
    };
    Apri(f);
    testsupport::Guida g(f, &risposte);
    g.clic(f.Cmde[TaricCli::cmdAggiungi]);
    ASSERT_EQ(f.ActiveControl(), &f.Txt(tariff::cMerce));
    // The eighth digit fills the box and moves on: the whole code checked, no search.
    g.digita(QStringLiteral("84713000"));
    EXPECT_TESTO(f.Txt(tariff::cMerce).Text(), "84713000");
    EXPECT_TRUE(cercati.isEmpty());
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
}

TEST_F(CodiciCliente, TheHeadingOrdersTheListByTheButtonPressed)
{
    Testata(12, 0);
    TaricCli f(aperto.modello.Testata);
    Apri(f);
    // Taken after opening, so the reads done by then do not matter and only the later ones are
    // counted.
    const int letture = f.Letture();
    Intestazione(f, forms::vbRightButton);
    EXPECT_EQ(Codici(f), QStringList({"84713000 ", "6403990000 ", "22042100 "}));
    EXPECT_EQ(f.OrdineAttuale(), forms::vbRightButton);
    EXPECT_EQ(f.Letture(), letture + 1);
    // The same button again asks for the order already in force, so the table is not read a second
    // time.
    Intestazione(f, forms::vbRightButton);
    EXPECT_EQ(f.Letture(), letture + 1);
    Intestazione(f, forms::vbLeftButton);
    EXPECT_EQ(Codici(f), QStringList({"22042100 ", "6403990000 ", "84713000 "}));
    EXPECT_EQ(f.Letture(), letture + 2);
    f.Unload();
}

TEST_F(CodiciCliente, TheWidthStaysAndTheHeightKeepsItsMinimum)
{
    Testata(12, 0);
    TaricCli f(aperto.modello.Testata);
    Apri(f);
    // 9000 is asked and 7200 comes back: the width is fixed. The events are run before each
    // measure so that the window has answered the change.
    f.setWidth(9000);
    forms::DoEvents();
    EXPECT_NEAR(f.Width(), 7200, 15);
    // 3000 is below the minimum and is raised to about 5000, while 6000 below is accepted as it
    // is.
    f.setHeight(3000);
    forms::DoEvents();
    EXPECT_GE(f.Height(), 5000 - 15);
    f.setHeight(6000);
    forms::DoEvents();
    EXPECT_NEAR(f.Height(), 6000, 15);
    f.Unload();
}
