// The commands of the articles window: the rows each one writes, read back from the tables, and a
// second program holding an article row.
#include "AiutoArticoli.h"

#include "support/RigaTenuta.h"

#include "editor/CaselleTestata.h"
#include "editor/FexTesta.h"
#include "shared/servizi/StatoMessaggi.h"

#include <functional>

#include <memory>

using namespace aiutoarticoli;

namespace {

class Comandi : public ConArticoli {
protected:
    // Another program holding an article row in edit.
    std::unique_ptr<testsupport::RigaTenuta> figlio;

    void TearDown() override
    {
        figlio.reset();
        ConArticoli::TearDown();
    }

    void TieneArticolo(int n)
    {
        figlio = std::make_unique<testsupport::RigaTenuta>(shared::avvio.PercorsoDogana, "ModelloArticoli",
                                                           QVariantList{chiave, n});
        ASSERT_TRUE(figlio->pronto()) << figlio->errori().toStdString();
    }

    void TreArticoli()
    {
        for (int n = 1; n <= 3; ++n)
            Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n));
    }
    QString Stato() { return Tabelle(chiave); }
    int RigheDocumenti() { return Righe("SELECT COUNT(*) FROM ModelloDocAll WHERE BolBaseRif = ?", {chiave}).toInt(); }
};

const QString Tre = "1:MERCE 1:A1:D1;2:MERCE 2:A2:D2;3:MERCE 3:A3:D3";

TEST_F(Comandi, ComandiCheNonSalvanoLascianoLeTabelleComeErano)
{
    struct Caso {
        const char* nome;
        int comando;
        int risposta; // answer to the box the command asks, 0 for none
        bool scaricata;
    };
    const Caso casi[] = {
        {"USCITA", 9, 0, true},
        {"LIQUIDAZIONE", 3, 0, false},
        {"MENZIONI", 10, 0, false},
        {"ELIMINA risposto No", 6, forms::vbNo, false},
    };
    TreArticoli();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Apri(2, 3);
        box(5).setText(QStringLiteral("CAMBIATA"));
        if (c.risposta)
            risposte.push(c.risposta);
        comando(c.comando);
        EXPECT_EQ(Stato(), Tre);
        EXPECT_EQ(documenti.runs(), 0);
        EXPECT_EQ(f->Loaded(), !c.scaricata);
        if (f->Loaded()) {
            EXPECT_EQ(box(5).Text(), "CAMBIATA");
            f->Unload();
        }
    }
    EXPECT_EQ(risposte.last().text, "CONFERMI LA CANCELLAZIONE DEL SINGOLO N. 2 ?");
    EXPECT_EQ(risposte.last().title, "SARVEL - CONFERMA");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
}

TEST_F(Comandi, TestataSalvaSenzaControlliNeDocumentiENascondeLaFinestra)
{
    TreArticoli();
    Apri(2, 3);
    box(5).setText(QStringLiteral("CAMBIATA"));
    comando(8);
    EXPECT_EQ(Stato(), "1:MERCE 1:A1:D1;2:CAMBIATA:A2:D2;3:MERCE 3:A3:D3");
    EXPECT_EQ(documenti.runs(), 0);
    EXPECT_TRUE(f->Loaded());
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(aperto.modello.Testata.TotArticoli, 3);
}

TEST_F(Comandi, AvantiSalvaIlDocumentoEDArticoloEMostraIlSeguente)
{
    Articolo(chiave, 1, QStringLiteral("SENZA DOCUMENTI"), false);
    Articolo(chiave, 2, QStringLiteral("SECONDO"), false);
    Apri(1, 2);
    box(6).setText(QStringLiteral("2 CASSE"));
    comando(2);
    EXPECT_EQ(documenti.runs(), 1);
    // Every article left through the sequence has a documents row, also an empty one.
    EXPECT_EQ(Righe("SELECT BolBaseArt, BolDocNum FROM ModelloDocAll WHERE BolBaseRif = ?", {chiave}), "1|0");
    EXPECT_EQ(Righe("SELECT RTRIM(Bol31Descrizione2) FROM ModelloArticoli WHERE BolBaseRif = ? AND Bol32Articolo = 1",
                    {chiave}),
              "2 CASSE");
    EXPECT_EQ(aperto.ArticoloCorrente, 2);
    EXPECT_EQ(box(5).Text(), "SECONDO");
    comando(1);
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(box(6).Text(), "2 CASSE");
}

TEST_F(Comandi, InserisciSulSecondoDiTreSpostaLeRigheELasciaUnArticoloVuoto)
{
    TreArticoli();
    Apri(2, 3);
    comando(4);
    EXPECT_EQ(Stato(), "1:MERCE 1:A1:D1;2:IND.-:-:-;3:MERCE 2:A2:D2;4:MERCE 3:A3:D3");
    EXPECT_TRUE(f->Caption().endsWith("ARTICOLO N.   2   su  4"));
    EXPECT_EQ(box(5).Text(), "IND.-");
    EXPECT_EQ(aperto.modello.Testata.TotArticoli, 4);
    EXPECT_EQ(aperto.modello.Testata.Bol05Articoli, "4 ");
}

// A duty row moved to another article number is stored as a read and a write store it: amounts
// right-aligned, a missing amount "0.00", a line without a code blank.
TEST_F(Comandi, UnaRigaDeiTributiSpostataVieneNormalizzata)
{
    struct Caso {
        int comando, da, a;
    };
    for (const Caso c : {Caso{4, 2, 3}, Caso{6, 3, 2}}) {
        SCOPED_TRACE(c.comando);
        TreArticoli();
        Db().execute("UPDATE ModelloTributi SET Bol47Tributo1 = '205', Bol47Imponibile1 = '50,00     ', "
                     "Bol47Aliquota1 = '10%', Bol47Importo1 = '', Bol47Tributo2 = '   ', "
                     "Bol47Imponibile2 = '0,00      ', Bol47Calcolo2 = '%' WHERE BolBaseRif = ? AND Bol32Articolo = ?",
                     {chiave, c.da});
        Apri(2, 3);
        if (c.comando == 6)
            risposte.push(forms::vbYes);
        comando(c.comando);
        EXPECT_EQ(Righe("SELECT Bol47Tributo1, Bol47Imponibile1, Bol47Aliquota1, Bol47Importo1, Bol47Imponibile2, "
                        "Bol47Importo2, Bol47Calcolo2 FROM ModelloTributi WHERE BolBaseRif = ? AND Bol32Articolo = ?",
                        {chiave, c.a})
                      .toStdString(),
                  "205|     50,00|       10%|      0.00|          |          |%");
        f->Unload();
        g.reset();
        f.reset();
        Db().execute("DELETE FROM ModelloArticoli");
        Db().execute("DELETE FROM ModelloTributi");
        Db().execute("DELETE FROM ModelloDocAll");
    }
}

TEST_F(Comandi, EliminaSulSecondoESullUltimo)
{
    TreArticoli();
    Apri(2, 3);
    risposte.push(forms::vbYes);
    comando(6);
    EXPECT_EQ(Stato(), "1:MERCE 1:A1:D1;2:MERCE 3:A3:D3");
    EXPECT_EQ(box(5).Text(), "MERCE 3");
    EXPECT_TRUE(f->Caption().endsWith("ARTICOLO N.   2   su  2"));
    risposte.push(forms::vbYes);
    comando(6);
    EXPECT_EQ(Stato(), "1:MERCE 1:A1:D1");
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(box(5).Text(), "MERCE 1");
    EXPECT_EQ(aperto.modello.Testata.TotArticoli, 1);
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM ModelloTributi WHERE BolBaseRif = ?", {chiave}), "1");
    // One article left: nothing to delete.
    comando(6);
    EXPECT_EQ(risposte.last().text, "SINGOLO UNICO: CANCELLAZIONE IMPOSSIBILE!");
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly | forms::vbCritical);
    EXPECT_EQ(Stato(), "1:MERCE 1:A1:D1");
}

TEST_F(Comandi, AQuarantaArticoliAggiungiSalvaPoiRifiuta)
{
    for (int n = 1; n <= 40; ++n)
        Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n), false);
    Apri(40, 40);
    box(5).setText(QStringLiteral("ULTIMA"));
    comando(5);
    EXPECT_EQ(risposte.last().text, "BOLLA CON GIA' 40 SINGOLI:\nAGGIUNTA IMPOSSIBILE");
    EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE");
    EXPECT_EQ(Righe("SELECT RTRIM(Bol31Descrizione1) FROM ModelloArticoli WHERE BolBaseRif = ? AND Bol32Articolo = 40",
                    {chiave}),
              "ULTIMA");
    EXPECT_EQ(aperto.NumeroArticoli, 40);
    comando(4);
    EXPECT_EQ(risposte.last().text, "BOLLA CON GIA' 40 SINGOLI:\nINSERIMENTO IMPOSSIBILE");
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}), "40");
}

// The moves of INSERISCI and ELIMINA are stored at once: the header left with its USCITA (its
// changes abandoned) keeps the totals of the articles as stored; a header whose articles were
// not written keeps its row untouched. The invoice value goes through box 22 as the save takes it,
// under either decimal separator.
TEST_F(Comandi, UscitaDopoInserisciOEliminaLasciaLaTestataAllineataAlleRighe)
{
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
    const auto testata = [this] {
        return Righe("SELECT Bol05Articoli, Bol06TotaleColli, Bol22ImportoFatturato, BolTotaleLordo, BolTotaleNetto, "
                     "RTRIM(Bol08Destinatario1) FROM Modellobase WHERE BolKey = ?",
                     {chiave});
    };
    const auto righe = [this] {
        return Righe("SELECT GROUP_CONCAT(Bol32Articolo) FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave});
    };
    struct Caso {
        const char* nome;
        std::function<void()> articoli; // what is done while the header is open
        const char* righe;
        const char* testata;
    };
    const Caso casi[] = {
        {"INSERISCI sul secondo",
         [this] {
             Apri(2, 3);
             comando(4);
             comando(9);
         },
         "1,2,3,4", "4.0|24|6001.5|63.0|57.0|"},
        {"ELIMINA del terzo",
         [this] {
             Apri(3, 4);
             risposte.push(forms::vbYes);
             comando(6);
             comando(9);
         },
         "1,2,3", "3.0|16|4001.0|42.0|38.0|"},
        // The same model opened again, its articles not written: a packages total another program
        // stored stays.
        {"nulla scritto",
         [this] { Db().execute("UPDATE Modellobase SET Bol06TotaleColli = 99 WHERE BolKey = ?", {chiave}); }, "1,2,3",
         "3.0|99|4001.0|42.0|38.0|"},
    };
    for (const char* separatore : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        for (const char* tabella : {"ModelloArticoli", "ModelloTributi", "ModelloDocAll"})
            Db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella)));
        TreArticoli();
        Db().execute("UPDATE ModelloArticoli SET BolQtaColli1 = Bol32Articolo * 4, BolFatturaMoneta = 'EU', "
                     "BolFatturaImportoLit = Bol32Articolo * 1000.25 WHERE BolBaseRif = ?",
                     {chiave});
        Db().execute("UPDATE Modellobase SET Bol05Articoli = 3, Bol06TotaleColli = 24, Bol22ImportoFatturato = 6001.5, "
                     "BolTotaleLordo = 63, BolTotaleNetto = 57 WHERE BolKey = ?",
                     {chiave});
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + " " + separatore);
            editor::FexTesta finestra(aperto, collegamenti);
            finestra.Load();
            ASSERT_EQ(shared::messaggi.NumeroErrore, 0);
            finestra.Show();
            forms::DoEvents();
            // A change of the header's own, abandoned with it.
            finestra.Txt[editor::ctDestinatario1].setText(QStringLiteral("ABBANDONATO"));
            if (c.articoli)
                c.articoli();
            risposte.push(forms::vbYes); // CONFERMI L'ABBANDONO DELLA BOLLA?
            forms::test::click(finestra.CmdT[3]);
            forms::DoEvents();
            EXPECT_FALSE(finestra.Loaded());
            EXPECT_EQ(righe(), QString::fromLatin1(c.righe));
            EXPECT_EQ(testata(), QString::fromLatin1(c.testata));
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

// Articles whose invoice total box 22 cannot hold: a command of the articles window that would
// write that total into the header stores nothing and says so; rows another program changed so
// meanwhile leave the header's totals, at its USCITA, as they were (never one cut to its field),
// and it says which.
TEST_F(Comandi, UnTotaleCheIlCampoNonTieneLasciaITotaliDiPrima)
{
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
    TreArticoli();
    const QString enorme = QStringLiteral("UPDATE ModelloArticoli SET BolFatturaMoneta = 'EU', "
                                          "BolFatturaImportoLit = 4115226300411.52 WHERE BolBaseRif = ?");
    Db().execute(enorme, {chiave});
    Db().execute("UPDATE Modellobase SET Bol05Articoli = 3, Bol22ImportoFatturato = 6001.5 WHERE BolKey = ?", {chiave});
    editor::FexTesta finestra(aperto, collegamenti);
    finestra.Load();
    ASSERT_EQ(shared::messaggi.NumeroErrore, 0);
    finestra.Show();
    forms::DoEvents();
    Apri(2, 3);
    risposte.clear();
    comando(4); // INSERISCI: the article left is stored first, and refused
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_TRUE(risposte.last().text.startsWith("IL TOTALE FATTURATO")) << risposte.last().text.toStdString();
    EXPECT_TRUE(risposte.last().text.endsWith("\nL'ARTICOLO NON E' STATO SALVATO"))
        << risposte.last().text.toStdString();
    EXPECT_EQ(Stato(), Tre);
    EXPECT_EQ(Righe("SELECT Bol05Articoli, Bol22ImportoFatturato FROM Modellobase WHERE BolKey = ?", {chiave}),
              "3.0|6001.5");

    // The rows within bounds, INSERISCI stores the new article with the header's totals; then
    // another program makes them too large again.
    f->Unload();
    Db().execute("UPDATE ModelloArticoli SET BolFatturaImportoLit = 2000.5 WHERE BolBaseRif = ?", {chiave});
    Apri(2, 3);
    comando(4);
    EXPECT_EQ(Righe("SELECT Bol05Articoli, Bol22ImportoFatturato FROM Modellobase WHERE BolKey = ?", {chiave}),
              "4.0|6001.5");
    Db().execute(enorme, {chiave});
    comando(9);
    risposte.push(forms::vbYes); // CONFERMI L'ABBANDONO DELLA BOLLA?
    forms::test::click(finestra.CmdT[3]);
    forms::DoEvents();
    EXPECT_FALSE(finestra.Loaded());
    EXPECT_TRUE(risposte.last().text.startsWith("IL TOTALE FATTURATO")) << risposte.last().text.toStdString();
    EXPECT_TRUE(risposte.last().text.contains("RIQUADRO 22")) << risposte.last().text.toStdString();
    // It says what is kept: the articles stored, the header's totals of before.
    EXPECT_TRUE(
        risposte.last().text.endsWith("\nGLI ARTICOLI RESTANO SALVATI; LA TESTATA CONSERVA I TOTALI PRECEDENTI"))
        << risposte.last().text.toStdString();
    EXPECT_EQ(Righe("SELECT Bol05Articoli, Bol22ImportoFatturato FROM Modellobase WHERE BolKey = ?", {chiave}),
              "4.0|6001.5");
    EXPECT_EQ(Righe("SELECT COUNT(*) FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}), "4");
}

TEST_F(Comandi, PiedeEConfermaScaricanoLaFinestra)
{
    TreArticoli();
    Apri(3, 3);
    comando(7);
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(aperto.VaiAlPiede);
    EXPECT_EQ(documenti.runs(), 1);
    Apri(3, 3);
    EXPECT_FALSE(aperto.VaiAlPiede);
    comando(0);
    EXPECT_FALSE(f->Loaded());
    EXPECT_FALSE(aperto.VaiAlPiede);
    EXPECT_EQ(aperto.modello.Testata.TotArticoli, 3);
}

TEST_F(Comandi, IlTotaleDeiTributiVieneDalleRigheMemorizzate)
{
    TreArticoli();
    Db().execute("UPDATE ModelloTributi SET Bol47TotaleImporto = '2,25' WHERE Bol32Articolo = 3");
    Apri(1, 3);
    aperto.modello.Testata.Bol47TotaleImporto = 0;
    comando(8);
    EXPECT_DOUBLE_EQ(aperto.modello.Testata.Bol47TotaleImporto, 1.5 + 2.5 + 2.25);
}

TEST_F(Comandi, UnaRigaTenutaDaAltriFermaInserisciSenzaCambiareNulla)
{
    TreArticoli();
    TieneArticolo(3);
    Apri(2, 3);
    comando(4);
    EXPECT_EQ(Stato(), Tre);
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE UPDATE");
    EXPECT_TRUE(risposte.last().text.contains("ARTICOLO")) << risposte.last().text.toStdString();
    EXPECT_EQ(aperto.NumeroArticoli, 3);
    EXPECT_TRUE(f->Caption().endsWith("ARTICOLO N.   2   su  3"));
    EXPECT_EQ(box(5).Text(), "MERCE 2");
}

TEST_F(Comandi, UnArticoloRifiutatoRestaSulloSchermoConLeSueModifiche)
{
    TreArticoli();
    TieneArticolo(2);
    Apri(2, 3);
    box(5).setText(QStringLiteral("MODIFICATA"));
    comando(2);
    EXPECT_EQ(aperto.ArticoloCorrente, 2);
    EXPECT_EQ(box(5).Text(), "MODIFICATA");
    EXPECT_EQ(Stato(), Tre);
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE EDIT");
    EXPECT_TRUE(risposte.last().text.contains("DATI DELL'ARTICOLO")) << risposte.last().text.toStdString();
    // Nor does ELIMINA touch anything while the row is held.
    risposte.push(forms::vbYes);
    comando(6);
    EXPECT_EQ(Stato(), Tre);
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE DELETE");
    EXPECT_EQ(aperto.NumeroArticoli, 3);
}

// A save refused under another user's lock, CONFERMA pressed from box 37's first part: once box
// 42 has the focus, one box shows it; box 37 has its own colour back.
TEST_F(Comandi, DopoUnSalvataggioRifiutatoUnaSolaCasellaMostraIlFuoco)
{
    TreArticoli();
    TieneArticolo(2);
    Apri(2, 3);
    const unsigned propria = box(editor::CasRegime).BackColor();
    g->fuoco(editor::CasRegime);
    EXPECT_TRUE(box(editor::CasRegime).FontBold());
    // The message takes the focus while it is shown, as on a desktop; the focus then reaches box
    // 42 with an error still in hand, so neither box's focus step runs in full.
    risposte.onShow = [this](const forms::ShownBox&) {
        f->CmdA[0].SetFocus();
        forms::DoEvents();
    };
    g->clic(f->CmdA[0]); // CONFERMA
    risposte.onShow = nullptr;
    ASSERT_TRUE(f->Loaded());
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE EDIT");
    f->FatturaAperta = true; // box 42 without opening the invoice window
    shared::messaggi.NumeroErrore = editor::CasRegime;
    g->fuoco(editor::CasPrezzo);
    shared::messaggi.NumeroErrore = 0;
    EXPECT_EQ(g->casellaInFronte(), editor::CasPrezzo);
    EXPECT_EQ(box(editor::CasRegime).BackColor(), propria);
    EXPECT_FALSE(box(editor::CasRegime).FontBold());
}

} // namespace
