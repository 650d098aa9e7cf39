// The declaration search window: opening, the list and its totals, the keys, the checks of the
// boxes, the sort by a heading, open, print and delete, and the key handed back at closing.
#include "Aiuto.h"
#include "search/CercaboM.h"
#include "search/dati/AccessoDiretto.h"
#include "editor/FexTesta.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "support/Guida.h"
#include "support/ciclo.h"
#include "support/RigaTenuta.h"
#include "support/sopra.h"
#include "shared/servizi/StatoRicerca.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <set>

using namespace search;
namespace ft = forms::test;

namespace {

class Ricerca : public aiuto::DittaRicerca {
protected:
    void TearDown() override { figlio.reset(); }

    // Opens the search with `passi` in place of the user; the key handed back.
    qint32 apri(const std::function<void(CercaboM&)>& passi)
    {
        ft::ModalWindow<CercaboM> d("CercaboM", [&](CercaboM& w) { passi(w); });
        CercaboM finestra(collegamenti);
        finestra.Show(forms::vbModal);
        EXPECT_EQ(d.runs(), 1);
        return finestra.Bolla.modello.ChiaveModello;
    }
    // Column 0 of every row of the list below the heading.
    static QStringList chiavi(CercaboM& w)
    {
        QStringList r;
        for (int i = 1; i < w.GridRic.Rows(); ++i)
            r << w.GridRic.TextMatrix(i, 0);
        return r;
    }
    // The list entered on row `riga` (made current by a click on it).
    void inLista(CercaboM& w, int riga)
    {
        testsupport::Guida(w).fuoco(w.GridRic);
        testsupport::Guida(w).premi(w.GridRic, riga, 2);
        ASSERT_TRUE(w.InGriglia);
        ASSERT_EQ(w.GridRic.Row(), riga);
    }
    // Another program holding the header row of a declaration in edit, as its header window does.
    void TieneTestata(qint32 chiave)
    {
        figlio = std::make_unique<testsupport::RigaTenuta>(shared::avvio.PercorsoDogana, "Modellobase",
                                                           QVariantList{chiave});
        ASSERT_TRUE(figlio->pronto()) << figlio->errori().toStdString();
    }
    // Rows of 42 in every model table, so that a delete has something to delete.
    void Completa42()
    {
        db().execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo) VALUES (42, 1)");
        db().execute("INSERT INTO ModelloDocAll (BolBaseRif, BolBaseArt) VALUES (42, 1)");
        db().execute("INSERT INTO ModelloSicur (BolBaseRif) VALUES (42)");
    }

    CollegamentiRicerca collegamenti = [this] {
        CollegamentiRicerca c;
        c.GesTaric = [this] {
            ++tariffe;
            if (taricScelto.isEmpty())
                return false;
            shared::ricerche.TaricCorrente.Codice = taricScelto;
            return true;
        };
        c.PrintBol = [this](model::ModelloAperto& bolla) {
            ++stampe;
            chiaveStampata = bolla.modello.ChiaveModello;
            dateStampa = {shared::ricerca.DataLavoro, shared::ricerca.DataRiferimento};
        };
        return c;
    }();
    int tariffe = 0, stampe = 0;
    qint32 chiaveStampata = 0;
    std::pair<QDate, QDate> dateStampa; // DataLavoro and DataRiferimento as the print found them
    QString taricScelto;
    std::unique_ptr<testsupport::RigaTenuta> figlio;
};

const QString Zero = QStringLiteral("    42 N");
const QString Grande = QStringLiteral("1000042 A");

TEST_F(Ricerca, ApreVuotaEEstraeUnaRigaPerBolla)
{
    shared::FissaOggi(QDate(2026, 12, 15));
    const qint32 chiave = apri([&](CercaboM& w) {
        // Today's date in Italian, whatever the locale (the tests run in the C locale).
        EXPECT_EQ(w.Caption(),
                  "(01) RICERCA BOLLE EXPORT" + QString(20, ' ') + QString::fromUtf8("martedì 15 dicembre 2026"));
        EXPECT_EQ(w.lbNaz.Caption(), "Naz. dest.");
        EXPECT_EQ(w.GridRic.Rows(), 2) << "the heading and one blank row, no search at opening";
        EXPECT_EQ(w.GridRic.Cols(), 18);
        EXPECT_EQ(w.GridRic.TextMatrix(0, 0), " BOLLA");
        EXPECT_EQ(w.GridRic.TextMatrix(0, 9), "      PRATICA");
        EXPECT_EQ(w.GridRic.ColWidth(9), 0);
        EXPECT_NEAR(w.GridRic.ColWidth(10), 900, 15);
        EXPECT_FALSE(w.CmdR[1].Visible());
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[1]);
        EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 0");
        EXPECT_EQ(w.Btxt[33].Text(), "  ");

        ft::click(w.CmdR[2]);
        EXPECT_EQ(chiavi(w), (QStringList{Zero, Grande})) << "43 has no outcome, 44 no article 1";
        EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 3");
        EXPECT_EQ(w.GridRic.TextMatrix(1, 17), "1/3");
        EXPECT_EQ(w.GridRic.CellForeColor(2, 8), forms::RGB(255, 0, 0)) << "series beginning with '.'";
        EXPECT_NE(w.GridRic.CellForeColor(1, 8), forms::RGB(255, 0, 0));
        EXPECT_NEAR(w.GridRic.ColWidth(1), 13 * 110 + 20, 15) << "fitted to the longest VAT number";
        EXPECT_TRUE(w.CmdR[1].Visible());
        EXPECT_EQ(w.CmdR[1].Caption(), "&X SELEZIONA");

        ft::click(w.ArticoliSN); // the detail: one row per article, a search of its own
        QStringList colonna17;
        for (int i = 1; i < w.GridRic.Rows(); ++i)
            colonna17 << w.GridRic.TextMatrix(i, 17);
        EXPECT_EQ(colonna17, (QStringList{"1/3", "2/3", "3/3", "2/1", "1/1"}));
        EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 3");
        EXPECT_EQ(w.StatusBar1.PanelText(2), "F2=Uscita,    Spazio=Non esporre i singoli");
        ft::click(w.ArticoliSN);

        // Sorted by " TARIC": a declaration's articles far apart, still 3.
        testsupport::Guida(w).premi(w.GridRic, 0, 10);
        EXPECT_EQ(w.ColonnaOrdine, 10);
        EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 3");
        testsupport::screenshot(w.canvas(), "CercaboM");
        ft::click(w.CmdR[0]);
    });
    EXPECT_EQ(chiave, 0) << "no row was ever made current";
}

TEST_F(Ricerca, ListaVuotaEMessaggioEntrando)
{
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        g.casella(w.Btxt[1], "XX");
        ft::click(w.CmdR[2]);
        EXPECT_EQ(w.GridRic.Rows(), 2);
        EXPECT_FALSE(w.CmdR[1].Visible());
        EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 0");
        risposte.clear();
        g.fuoco(w.GridRic);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Nessuna bolla trovata!");
        EXPECT_EQ(risposte.last().title, "RICERCA BOLLE");
        EXPECT_TRUE(risposte.last().buttons & forms::vbCritical);
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[1]);
        // Enter, S and C on the blank row do nothing.
        EXPECT_FALSE(w.RigaRisultato(1));
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, TastiDelleCaselle)
{
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        struct Caso {
            int da, tasto, a;
        };
        const Caso casi[] = {
            {1, forms::vbKeyUp, 38},      {38, forms::vbKeyDown, 1}, {6, forms::vbKeyDown, 19},
            {23, forms::vbKeyReturn, 30}, {30, forms::vbKeyUp, 23},  {19, forms::vbKeyUp, 6},
            {35, forms::vbKeyHome, 1},    {31, forms::vbKeyF4, 31},  {6, forms::vbKeyF4, 6},
        };
        for (const Caso& k : casi) {
            SCOPED_TRACE(testing::Message() << k.da << " -> " << k.a);
            g.fuoco(w.Btxt[k.da]);
            g.tasto(k.tasto);
            EXPECT_EQ(w.ActiveControl(), &w.Btxt[k.a]);
            EXPECT_EQ(w.CampoCorrente(), k.a);
        }
        EXPECT_TRUE(risposte.shown().empty());
        // Letters in capitals, digits only where digits go; a full box moves on.
        g.fuoco(w.Btxt[3]);
        w.Btxt[3].setText("");
        g.digita("ex");
        EXPECT_EQ(w.Btxt[3].Text(), "EX");
        g.fuoco(w.Btxt[19]);
        w.Btxt[19].setText("");
        g.digita("1a2");
        EXPECT_EQ(w.Btxt[19].Text(), "12");
        ft::click(w.CmdR[0]);
    });
}

TEST(ControlliRicerca, CaselleSenzaFinestra)
{
    testsupport::Ditta ditta{true};
    struct Caso {
        const char* nome;
        CasellaRicerca casella;
        TestiRicerca testi;
        int errore;
    };
    const QDate oggi(2024, 6, 30);
    const Caso casi[] = {
        {"numero da 20 a 10", cNumeroA, {{cNumeroDa, "20"}, {cNumeroA, "10"}}, 32},
        {"numero a vuoto", cNumeroA, {{cNumeroDa, "20"}, {cNumeroA, " "}}, 0},
        {"numero da vuoto", cNumeroA, {{cNumeroDa, " "}, {cNumeroA, "10"}}, 0},
        {"giorno 32", cGiornoDa, {{cGiornoDa, "32"}}, 33},
        {"giorno vuoto", cGiornoDa, {{cGiornoDa, "  "}}, 0},
        {"mese 13", cMeseA, {{cMeseA, "13"}}, 37},
        {"31/02/2012", cAnnoDa, {{cGiornoDa, "31"}, {cMeseDa, "02"}, {cAnnoDa, "2012"}}, 35},
        {"data da vuota", cAnnoDa, {{cGiornoDa, "  "}, {cMeseDa, "  "}, {cAnnoDa, " "}}, 0},
        {"data a vuota: oggi", cAnnoA, {{cGiornoA, "  "}, {cMeseA, "  "}, {cAnnoA, " "}}, 0},
        {"data a senza anno", cAnnoA, {{cGiornoA, "1"}, {cMeseA, "2"}, {cAnnoA, " "}}, 38},
        {"dogana vuota", cDogana, {{cDogana, " "}}, 0},
        {"dogana inesistente", cDogana, {{cDogana, "999999"}}, 19},
        {"nazione vuota", cNazione, {{cNazione, " "}}, 0},
        {"nazione inesistente", cNazione, {{cNazione, "QQ"}}, 23},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(ControllaCasellaRicerca(k.casella, k.testi, oggi).errore, k.errore);
    }
    EXPECT_EQ(TestoErroreRicerca(35), "DATA PROCEDURA SEMPLIFICATA INIZIALE ERRATA");
    EXPECT_EQ(TestoErroreRicerca(32), "NUMERO PS INIZIALE MAGGIORE DEL NUMERO PS FINALE");
}

TEST_F(Ricerca, ErroriDelleCaselleEFuoco)
{
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        g.casella(w.Btxt[31], "20");
        g.lascia(w.Btxt[32], "10");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "NUMERO PS INIZIALE MAGGIORE DEL NUMERO PS FINALE");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 32");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[32]);
        w.Btxt[32].setText(" ");

        risposte.clear();
        g.casella(w.Btxt[33], "31");
        g.casella(w.Btxt[34], "02");
        g.lascia(w.Btxt[35], "2012");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 35");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[33]) << "a date error goes back to the day";
        w.Btxt[33].setText("28");

        risposte.clear();
        g.lascia(w.Btxt[19], "999999");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "SEZIONE DOGANALE INESISTENTE");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[19]);
        w.DesDogana.setText("VECCHIA");
        risposte.clear();
        g.lascia(w.Btxt[19], " ");
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_EQ(w.DesDogana.Text(), "") << "a blank office empties its description";

        risposte.clear();
        g.lascia(w.Btxt[2], "NESSUNO");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "ANAGRAFICA INESISTENTE");
        EXPECT_EQ(risposte.last().title, "SARVEL  ANAGRAFICA INESISTENTE");
        EXPECT_EQ(w.Btxt[2].Text(), "NESSUNO");

        // Leaving a box in error by a click on USCITA checks nothing.
        risposte.clear();
        g.casella(w.Btxt[31], "20");
        g.casella(w.Btxt[32], "10");
        ft::click(w.CmdR[0]);
        EXPECT_TRUE(risposte.shown().empty());
    });
}

// A wrong box left by a click on USCITA closes the search with no message; left by a click on
// ESTRAI it is reported.
TEST_F(Ricerca, CasellaErrataLasciataConUscitaSenzaMessaggio)
{
    for (const int pulsante : {0, 2}) { // USCITA, ESTRAI
        SCOPED_TRACE(pulsante);
        risposte.clear();
        bool aperta = false;
        apri([&](CercaboM& w) {
            testsupport::Guida g(w, &risposte);
            g.casella(w.Btxt[31], "20");
            g.casella(w.Btxt[32], "10");
            g.clic(w.CmdR[pulsante]);
            aperta = w.Loaded();
            if (aperta)
                g.clic(w.CmdR[0]);
        });
        if (pulsante == 0) {
            EXPECT_FALSE(aperta);
            EXPECT_TRUE(risposte.shown().empty());
        } else {
            EXPECT_TRUE(aperta);
            ASSERT_FALSE(risposte.shown().empty());
            EXPECT_EQ(risposte.shown().front().text, "NUMERO PS INIZIALE MAGGIORE DEL NUMERO PS FINALE");
        }
    }
}

// A date that is none (31/12 with a blank year) is never searched as today: whichever road
// reaches the search (ESTRAI clicked or by its key from the box in error, the check box, or ESTRAI
// pressed from the day box the error sent the focus back to, whose own check passes), nothing is
// searched and the focus goes back to the date's day; the error said once.
TEST_F(Ricerca, UnaDataErrataNonSiCerca)
{
    shared::FissaOggi(QDate(2024, 12, 15));
    const struct {
        const char* strada;
        int casella; // the date's year box, left blank
        int errore;  // its error number
        const char* testo;
    } date[] = {{"finale", 38, 38, "DATA PROCEDURA SEMPLIFICATA FINALE ERRATA"},
                {"iniziale", 35, 35, "DATA PROCEDURA SEMPLIFICATA INIZIALE ERRATA"}};
    for (const auto& d : date)
        for (int strada = 0; strada < 4; ++strada) {
            SCOPED_TRACE(testing::Message() << d.strada << ", road " << strada);
            risposte.clear();
            apri([&](CercaboM& w) {
                testsupport::Guida g(w, &risposte);
                g.casella(w.Btxt[1], "IT");
                g.casella(w.Btxt[d.casella - 2], "31");
                g.casella(w.Btxt[d.casella - 1], "12");
                g.casella(w.Btxt[d.casella], " ");
                if (strada == 0) {
                    g.clic(w.CmdR[2]);
                } else if (strada == 1) {
                    ft::pressKey(int(Qt::Key_E), forms::vbAltMask); // the button's access key
                    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !risposte.shown().empty(); }, 5000));
                    forms::DoEvents();
                } else if (strada == 2) {
                    g.clic(w.ArticoliSN);
                } else {
                    g.tasto(forms::vbKeyReturn); // the error said, the focus back to the day
                    ASSERT_EQ(w.ActiveControl(), &w.Btxt[d.casella - 2]);
                    g.clic(w.CmdR[2]);
                }
                EXPECT_EQ(w.RigheRisultato(), 0) << "searched";
                EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 0");
                EXPECT_EQ(w.ActiveControl(), &w.Btxt[d.casella - 2]);
                ASSERT_FALSE(risposte.shown().empty());
                EXPECT_EQ(risposte.shown().front().text, d.testo);
                EXPECT_EQ(risposte.shown().front().title, QStringLiteral("SARVEL - ERRORE N. %1").arg(d.errore));
                // Said again only when ESTRAI comes after the user went on from it.
                EXPECT_EQ(risposte.shown().size(), strada == 3 ? 2u : 1u);

                // The year typed: the same road searches.
                w.Btxt[d.casella].setText("2024");
                g.clic(w.CmdR[2]);
                ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !w.ConteggioInCorso(); }, 60000));
                EXPECT_EQ(w.TotaleBolle, d.casella == 38 ? 2 : 0) << "42 and 44, registered in 2024";
                ft::click(w.CmdR[0]);
            });
        }
}

TEST_F(Ricerca, IlControlloDellEsportatoreCompletaLeCaselle)
{
    shared::avvio.DbCompleto->execute(
        "INSERT INTO Clienti (CliCodice, CliRagsoc, CliAcronimo, CliPartitaIva, CliCodiceFiscale, CliNazione)"
        " VALUES (7777, 'BETA SRL', 'BETA SRL', '01234567890', '', 'IT')");
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        g.lascia(w.Btxt[1], "01234567890");
        EXPECT_EQ(w.Btxt[2].Text(), "BETA SRL");
        w.Btxt[1].setText(" ");
        g.lascia(w.Btxt[2], "BETA");
        EXPECT_EQ(w.Btxt[1].Text(), "01234567890");
        EXPECT_TRUE(risposte.shown().empty());
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, RicercaTariffaEElencoRegistri)
{
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        g.casella(w.Btxt[20], "8471");
        g.tasto(forms::vbKeyF4); // left without a choice: the box keeps its text
        EXPECT_EQ(tariffe, 1);
        EXPECT_EQ(w.Btxt[20].Text(), "8471");
        taricScelto = "8471300000";
        g.fuoco(w.Btxt[20]);
        g.tasto(forms::vbKeyF4);
        EXPECT_EQ(w.Btxt[20].Text(), "8471300000");
        ft::click(w.CmdR[2]);
        EXPECT_EQ(chiavi(w), (QStringList{Zero, Grande})) << "the code of 10 digits finds its articles";

        g.fuoco(w.Btxt[30]);
        g.tasto(forms::vbKeyF4);
        EXPECT_TRUE(w.Picture1.Visible());
        EXPECT_EQ(testsupport::FratelliSopra(w.Picture1.widget()), QStringList()) << "over the result list";
        EXPECT_EQ(w.ActiveControl(), &w.ListSerie);
        ASSERT_EQ(w.ListSerie.ListCount(), 1) << "the discharge series is left out in export";
        EXPECT_TRUE(w.ListSerie.List(0).startsWith("PS01     -REGISTRO CARICO"));
        g.tasto(forms::vbKeyReturn);
        EXPECT_FALSE(w.Picture1.Visible());
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[30]);
        EXPECT_EQ(w.Btxt[30].Text(), "PS01");
        ft::click(w.CmdR[0]);
    });
}

// The register list keeps to the discharge group of the series of the last header read, in this
// opening of the search or an earlier one, before any model is typed in box 6.
TEST_F(Ricerca, ElencoRegistriNelGruppoDellUltimaTestataLetta)
{
    db().execute("INSERT INTO TabellaSerieSemplificata (SspCodice, SspDescrizione, SspCarScar, SspGruppoScarico)"
                 " VALUES ('PS03', 'REGISTRO ALTRO GRUPPO', 'C', 'G2')");
    const auto elenco = [&] {
        QStringList serie;
        apri([&](CercaboM& w) {
            testsupport::Guida g(w, &risposte);
            g.fuoco(w.Btxt[30]);
            g.tasto(forms::vbKeyF4);
            for (int k = 0; k < w.ListSerie.ListCount(); ++k)
                serie << w.ListSerie.List(k).left(4);
            g.tasto(forms::vbKeyReturn);
            ft::click(w.CmdR[0]);
        });
        return serie;
    };
    EXPECT_EQ(elenco(), (QStringList{"PS01", "PS03"})) << "no header read: no group";

    ft::ModalWindow<editor::FexTesta> testata("FexTesta", [](editor::FexTesta& t) { t.Unload(); });
    apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        inLista(w, 1); // 42, series PS01 of group G1
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        ft::click(w.CmdR[0]);
    });
    ASSERT_EQ(testata.runs(), 1);
    EXPECT_EQ(elenco(), QStringList{"PS01"}) << "the group G1 of the series PS01 of declaration 42";
}

// In one opening of the search, the register list follows each declaration opened from the list:
// filled again from the last header read every time box 30 takes the focus.
TEST_F(Ricerca, ElencoRegistriRiempitoDopoOgniBollaAperta)
{
    db().execute("INSERT INTO TabellaSerieSemplificata (SspCodice, SspDescrizione, SspCarScar, SspGruppoScarico)"
                 " VALUES ('PS03', 'REGISTRO ALTRO GRUPPO', 'C', 'G2')");
    ft::ModalWindow<editor::FexTesta> testata("FexTesta", [](editor::FexTesta& t) { t.Unload(); });
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        const auto elenco = [&] {
            g.fuoco(w.Btxt[30]);
            g.tasto(forms::vbKeyF4);
            QStringList serie;
            for (int k = 0; k < w.ListSerie.ListCount(); ++k)
                serie << w.ListSerie.List(k).left(4);
            g.tasto(forms::vbKeyReturn);
            w.Btxt[30].setText(QString()); // no filter on the series
            return serie;
        };
        EXPECT_EQ(elenco(), (QStringList{"PS01", "PS03"})) << "no header read: no group";
        ft::click(w.CmdR[2]);
        const struct {
            int riga;
            QStringList serie;
        } casi[] = {
            {1, {"PS01"}},         // 42, series PS01 of group G1
            {2, {"PS01", "PS03"}}, // 1000042, series .EXP not in the table: no group
            {1, {"PS01"}},
        };
        for (const auto& c : casi) {
            inLista(w, c.riga);
            ft::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            EXPECT_EQ(elenco(), c.serie) << c.riga;
        }
        ft::click(w.CmdR[0]);
    });
    EXPECT_EQ(testata.runs(), 3);
}

// Box 6 left blank after a declaration was opened from the list: no entry, no series, so the
// register list is no longer kept to the group of the declaration read last.
TEST_F(Ricerca, ElencoRegistriSenzaGruppoConIlModelloVuoto)
{
    db().execute("INSERT INTO TabellaSerieSemplificata (SspCodice, SspDescrizione, SspCarScar, SspGruppoScarico)"
                 " VALUES ('PS03', 'REGISTRO ALTRO GRUPPO', 'C', 'G2')");
    ft::ModalWindow<editor::FexTesta> testata("FexTesta", [](editor::FexTesta& t) { t.Unload(); });
    apri([&](CercaboM& w) {
        testsupport::Guida g(w, &risposte);
        ft::click(w.CmdR[2]);
        inLista(w, 1); // 42, series PS01 of group G1
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        g.lascia(w.Btxt[6], " ");
        g.fuoco(w.Btxt[30]);
        g.tasto(forms::vbKeyF4);
        QStringList serie;
        for (int k = 0; k < w.ListSerie.ListCount(); ++k)
            serie << w.ListSerie.List(k).left(4);
        EXPECT_EQ(serie, (QStringList{"PS01", "PS03"}));
        g.tasto(forms::vbKeyReturn);
        ft::click(w.CmdR[0]);
    });
    EXPECT_EQ(testata.runs(), 1);
}

// No label of the filters is drawn over a box: the "-" of the register numbers lies between them.
TEST_F(Ricerca, LeEtichetteStannoFuoriDalleCaselle)
{
    apri([&](CercaboM& w) {
        std::vector<std::pair<QString, QWidget*>> etichette{{"lbNaz", w.lbNaz.widget()}};
        for (int i = w.Label1.LBound(); i <= w.Label1.UBound(); ++i)
            if (w.Label1.exists(i))
                etichette.emplace_back(w.Label1[i].Caption() + " " + QString::number(i), w.Label1[i].widget());
        for (const auto& [nome, etichetta] : etichette)
            for (int b = 1; b <= 44; ++b) {
                if (w.Btxt.exists(b) && w.Btxt[b].Visible()) {
                    EXPECT_FALSE(etichetta->geometry().intersects(w.Btxt[b].widget()->geometry()))
                        << nome.toStdString() << " over box " << b;
                }
            }
        const QRect da = w.Btxt[31].widget()->geometry(), a = w.Btxt[32].widget()->geometry();
        const QRect trattino = w.Label1[32].widget()->geometry();
        EXPECT_GE(trattino.left(), da.right());
        EXPECT_LE(trattino.right(), a.left());
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, OrdinePerIntestazione)
{
    apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        testsupport::Guida(w).premi(w.GridRic, 0, 2); // "ESPORTATORE", left: by name ascending
        EXPECT_EQ(w.GridRic.TextMatrix(0, 2), "ESPORTATORE");
        EXPECT_EQ(chiavi(w), (QStringList{Zero, Grande}));
        testsupport::Guida(w).premi(w.GridRic, 0, 1); // "COD. FISCALE", left: by VAT number ascending
        EXPECT_EQ(chiavi(w), (QStringList{Grande, Zero}));
        testsupport::Guida(w).premi(w.GridRic, 0, 1, forms::vbRightButton);
        EXPECT_EQ(chiavi(w), (QStringList{Zero, Grande}));
        EXPECT_EQ(w.PulsanteOrdine, forms::vbRightButton);
        // The same heading and button again runs no search: a declaration stored meanwhile stays out.
        Dichiarazione({45, "IT02", "NUOVA", "N", "PS01", 1, {2024, 4, 1}, {2024, 4, 1}, {}, "US", "DE", 1});
        Articolo(45, 1, "11112222", "00", "");
        Esito(45, 1, "", "");
        testsupport::Guida(w).premi(w.GridRic, 0, 1, forms::vbRightButton);
        EXPECT_EQ(chiavi(w).size(), 2);
        // A click below the heading never sorts.
        testsupport::Guida(w).premi(w.GridRic, 1, 2);
        EXPECT_EQ(w.ColonnaOrdine, 1);
        EXPECT_EQ(chiavi(w).size(), 2);
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, InvioApreLaTestataDellaChiaveDellaRiga)
{
    int aperte = 0;
    CercaboM* ricerca = nullptr;
    ft::ModalWindow<editor::FexTesta> testata("FexTesta", [&](editor::FexTesta& t) {
        ++aperte;
        EXPECT_EQ(ricerca->GridRic.TextMatrix(2, 4), "0") << "a blank acceptance date reads 0 once opened";
        EXPECT_EQ(t.aperto().modello.ChiaveModello, 1000042);
        EXPECT_EQ(t.aperto().StatoModello, 2);
        EXPECT_EQ(t.aperto().ModelloCumulativo, "");
        EXPECT_EQ(t.Caption(), "MODELLO") << "the window's own caption: no title bar left to the desktop's";
        EXPECT_EQ(shared::ricerca.DataLavoro, QDate(2024, 2, 14));
        EXPECT_EQ(shared::ricerca.DataRiferimento, shared::Oggi()) << "no acceptance date: today";
        // Saved meanwhile: the list is read again at the next activation.
        Dichiarazione({45, "IT02", "NUOVA", "N", "PS01", 1, {2024, 4, 1}, {2024, 4, 1}, {}, "US", "DE", 1});
        Articolo(45, 1, "11112222", "00", "");
        Esito(45, 1, "", "");
        t.aperto().ModelloSalvato = true;
        t.Unload();
    });
    apri([&](CercaboM& w) {
        ricerca = &w;
        ft::click(w.CmdR[2]);
        inLista(w, 2);
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(aperte, 1);
        EXPECT_EQ(shared::ricerca.DataLavoro, dao::zeroDate()) << "the dates go with the declaration";
        EXPECT_EQ(shared::ricerca.DataRiferimento, dao::zeroDate());
        EXPECT_EQ(chiavi(w), (QStringList{Zero, "    45 N", Grande}));
        EXPECT_FALSE(w.Bolla.ModelloSalvato);
        ft::click(w.CmdR[0]);
    });
}

// The header opened from the search names its model in the main window's caption, as from the
// catalogue: the key, 40 blanks and today's long date; CUMULATIVA for a cumulative header.
TEST_F(Ricerca, LaTestataDallaRicercaDaIlTitoloAllaFinestraPrincipale)
{
    struct Caso {
        const char* cumulativa;
        int riga;
        QString titolo;
    };
    const QString dopo = QString(40, ' ') + shared::DataEstesa(shared::Oggi());
    const Caso casi[] = {
        {"N", 1, "(01) MODELLO EXPORT - TESTATA BOLLA N. 42" + dopo},
        {"S", 1, "(01) MODELLO EXPORT - TESTATA CUMULATIVA N. 42" + dopo},
        {"A", 2, "(01) MODELLO EXPORT - TESTATA BOLLA N. 1000042" + dopo},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.titolo.toStdString());
        db().execute("UPDATE Modellobase SET BolCumulativa = ? WHERE BolKey = 42", {QString(caso.cumulativa)});
        forms::Form principale(QStringLiteral("Startup"));
        principale.setCaption(QStringLiteral("(01) SARVEL EXPORT"));
        forms::setStartupForm(&principale);
        QString visto;
        ft::ModalWindow<editor::FexTesta> testata("FexTesta", [&](editor::FexTesta& t) {
            visto = principale.Caption();
            t.Unload();
        });
        apri([&](CercaboM& w) {
            ft::click(w.CmdR[2]);
            inLista(w, caso.riga);
            ft::pressKey(forms::vbKeyReturn);
            forms::DoEvents();
            ft::click(w.CmdR[0]);
        });
        forms::setStartupForm(nullptr);
        EXPECT_EQ(testata.runs(), 1);
        EXPECT_EQ(visto, caso.titolo);
    }
}

TEST_F(Ricerca, UnaTestataCheRifiutaLaBollaVieneScaricata)
{
    TieneTestata(42);
    int mostrate = 0;
    ft::ModalWindow<editor::FexTesta> testata("FexTesta", [&](editor::FexTesta&) { ++mostrate; });
    apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        inLista(w, 1);
        risposte.clear();
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(mostrate, 0);
        EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
        ASSERT_FALSE(risposte.shown().empty());
        EXPECT_TRUE(risposte.last().text.startsWith("ATTENZIONE LA BOLLA  42  E' IN USO DALL'UTENTE  "))
            << risposte.last().text.toStdString();

        // Nor is it deleted under the other program.
        risposte.clear();
        risposte.push(forms::vbYes);
        ft::pressKey(forms::vbKeyC);
        forms::DoEvents();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(risposte.last().text.contains("  SUL PC  "));
        EXPECT_EQ(Tabelle(42), "Modellobase:1 ModelloArticoli:3 ModelloTributi:0 ModelloPiede:1 ModelloDocAll:0 "
                               "ModelloSicur:0 BollaEsito:1");
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, StampaDiUnaBollaAbbinata)
{
    apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        inLista(w, 2);
        risposte.push(forms::vbNo);
        ft::pressKey(forms::vbKeyS);
        forms::DoEvents();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "BOLLA ABBINATA A DISTINTA: CONFERMI?");
        EXPECT_EQ(risposte.last().title, "SARVEL - STAMPA BOLLA");
        EXPECT_EQ(stampe, 0);

        risposte.push(forms::vbYes);
        ft::pressKey(forms::vbKeyS);
        forms::DoEvents();
        EXPECT_EQ(stampe, 1);
        EXPECT_EQ(chiaveStampata, 1000042);
        EXPECT_EQ(w.Bolla.tabelle.RsTestata->field("BolKey").toLong(), 1000042);
        EXPECT_EQ(w.Bolla.modello.Testata.BolCumulativa, "A");
        EXPECT_EQ(shared::avvio.CodiceDichiarante, "STANDARD");
        EXPECT_EQ(dateStampa.first, QDate(2024, 2, 14));
        EXPECT_EQ(dateStampa.second, shared::Oggi()) << "no acceptance date: today";
        // The print over, no date of the declaration stays for a model printed another way.
        EXPECT_EQ(shared::ricerca.DataLavoro, dao::zeroDate());
        EXPECT_EQ(shared::ricerca.DataRiferimento, dao::zeroDate());
        EXPECT_EQ(w.GridRic.Row(), 2) << "the printed row current again";
        ft::pressKey(forms::vbKeyF2); // F2 presses USCITA also while the list has the keys
        forms::DoEvents();
        EXPECT_FALSE(w.Loaded());
    });
}

TEST_F(Ricerca, CancellazioneInUnaTransazione)
{
    Completa42();
    apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        inLista(w, 1);
        // Enter answers the question with its default, No.
        ft::pressKey(forms::vbKeyC);
        forms::DoEvents();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "CANCELLAZIONE DELLA BOLLA 42: CONFERMI?");
        EXPECT_EQ(risposte.last().title, "SARVEL - CANCELLAZIONE BOLLA");
        EXPECT_EQ(risposte.last().defaultAnswer, forms::vbNo);
        EXPECT_EQ(Tabelle(42), "Modellobase:1 ModelloArticoli:3 ModelloTributi:1 ModelloPiede:1 ModelloDocAll:1 "
                               "ModelloSicur:1 BollaEsito:1");

        risposte.push(forms::vbYes);
        ft::pressKey(forms::vbKeyC);
        forms::DoEvents();
        EXPECT_EQ(Tabelle(42), "Modellobase:0 ModelloArticoli:0 ModelloTributi:0 ModelloPiede:0 ModelloDocAll:0 "
                               "ModelloSicur:0 BollaEsito:1")
            << "the outcome row stays";
        EXPECT_EQ(chiavi(w), QStringList{Grande});
        EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 2");
        EXPECT_EQ(w.GridRic.Row(), 1);

        // The highest key deleted: a new model does not take it back, its outcome stays its own.
        risposte.push(forms::vbYes);
        ft::pressKey(forms::vbKeyC);
        forms::DoEvents();
        EXPECT_EQ(Righe("Modellobase", 1000042), 0);
        model::ApriTabTestata(w.Bolla.tabelle);
        EXPECT_EQ(model::NuovaChiaveModello(w.Bolla.tabelle), 1000043);
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, UnaCancellazioneRifiutataLasciaLaBollaIntera)
{
    Completa42();
    db().execute(QStringLiteral("CREATE TRIGGER %1.nega BEFORE DELETE ON ModelloArticoli BEGIN SELECT RAISE(ABORT, "
                                "'rifiutato'); END")
                     .arg(db().alias()));
    apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        inLista(w, 1);
        risposte.push(forms::vbYes);
        ft::pressKey(forms::vbKeyC);
        forms::DoEvents();
        ASSERT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(risposte.last().text, "Errore in fase di cancellazione delle bolle su ModelloArticoli");
        EXPECT_EQ(Tabelle(42), "Modellobase:1 ModelloArticoli:3 ModelloTributi:1 ModelloPiede:1 ModelloDocAll:1 "
                               "ModelloSicur:1 BollaEsito:1");
        EXPECT_EQ(chiavi(w), (QStringList{Zero, Grande})) << "the list is not read again";
        ft::click(w.CmdR[0]);
    });
}

TEST_F(Ricerca, UscitaConsegnaLaChiaveDellaRigaScelta)
{
    const qint32 chiave = apri([&](CercaboM& w) {
        ft::click(w.CmdR[2]);
        inLista(w, 2);
        EXPECT_EQ(w.StatusBar1.PanelText(2), "F2=Uscita,    Bolla 1000042:   Invio=Modifica,  S=Stampa,  C=Cancella");
        ft::click(w.CmdR[0]); // the list loses the focus first
    });
    EXPECT_EQ(chiave, 1000042);
}

TEST_F(Ricerca, ImportazioneApreLaTestataImport)
{
    shared::avvio.TipoImEx = "I";
    int aperte = 0;
    ft::ModalDriver vuota("FimTesta", [&](forms::Form& f) {
        ++aperte;
        EXPECT_EQ(f.Width(), 3030);
        f.Unload();
    });
    apri([&](CercaboM& w) {
        EXPECT_TRUE(w.Caption().startsWith("(01) RICERCA BOLLE IMPORT" + QString(20, ' ')));
        EXPECT_EQ(w.lbNaz.Caption(), "Naz. prov.");
        EXPECT_NEAR(w.GridRic.ColWidth(10), 1110, 15);
        testsupport::Guida(w, &risposte).casella(w.Btxt[23], "FR");
        ft::click(w.CmdR[2]);
        EXPECT_EQ(chiavi(w), QStringList{Grande});
        EXPECT_EQ(w.GridRic.TextMatrix(1, 10), "84713000 12");
        inLista(w, 1);
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        EXPECT_EQ(aperte, 1);
        ft::click(w.CmdR[0]);
    });
}

} // namespace

namespace {

// A list longer than the rows the window holds: read on as it is scrolled, End reads its last
// rows from the end, the rows far from the screen are dropped and read again on the way back;
// every row comes once, in the order of the whole query, and the count covers the whole list.
class ListaLunga : public aiuto::DittaRicerca {
protected:
    void SetUp() override
    {
        DittaRicerca::SetUp();
        // Only the declarations below.
        for (const char* tabella : {"Modellobase", "ModelloArticoli", "BollaEsito"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
        dao::Transaction transazione;
        for (qint32 k = 1; k <= Bolle; ++k) {
            db().execute("INSERT INTO Modellobase (BolKey, Bol02SpeditorePiva, Bol02Speditore1, BolDataDichiarazione,"
                         " Bol05Articoli) VALUES (?, 'IT01234567890', ?, 45000, 1)",
                         {k, QStringLiteral("ESP%1").arg(k % 7)});
            db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (?, 1)", {k});
            db().execute("INSERT INTO BollaEsito (BolBaseRif, BolEdiEsitoNum) VALUES (?, 0)", {k});
        }
        transazione.commit();
    }
    static constexpr int Bolle = 2600;

    // Every step of the engine made slower (a notice that waits): a count of several passes.
    static dao::Workspace& PassiLenti(qint64 ns = 100000)
    {
        dao::Workspace& ws = dao::defaultWorkspace();
        ws.setProgressNotice(
            [ns] {
                QElapsedTimer attesa;
                attesa.start();
                while (attesa.nsecsElapsed() < ns) {
                }
            },
            500);
        return ws;
    }

    // The keys of the rows the list holds, from row 1.
    static std::vector<int> tenute(CercaboM& w)
    {
        std::vector<int> r;
        for (int i = 1; i < w.GridRic.Rows(); ++i)
            r.push_back(w.GridRic.TextMatrix(i, 0).left(7).trimmed().toInt());
        return r;
    }
    // Scrolls to one end of the list (`giu`: its bottom), a screen at a time as the user does,
    // the top row of each screen made current, noting its key; the keys in the order they came.
    static std::vector<int> scorri(CercaboM& w, bool giu)
    {
        QScrollBar* barra = w.GridRic.table()->verticalScrollBar();
        std::vector<int> viste;
        for (int giri = 0; giri < 10000; ++giri) {
            const int primo = w.GridRic.TopRow();
            w.GridRic.setRow(primo);
            viste.push_back(w.ChiaveRiga(primo));
            const int prima = barra->value();
            barra->setValue(giu ? barra->value() + barra->pageStep() : barra->value() - barra->pageStep());
            forms::DoEvents(); // the scroll bar's range follows the rows read
            if (barra->value() == prima)
                break;
        }
        return viste;
    }
};

TEST_F(ListaLunga, LettaAPagineScorrendoEConFine)
{
    CercaboM w;
    w.Show();
    w.Move(0, 0, 15360, 11520);
    ft::click(w.CmdR[2]);
    // The rows shown and a screen beyond (a screen of 1024x768 shows more than 32).
    EXPECT_GT(w.RighePrimaLettura(), 64);
    EXPECT_LT(w.RighePrimaLettura(), 200);
    EXPECT_EQ(w.RigheRisultato(), w.RighePrimaLettura()) << "the first screens only";
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !w.ConteggioInCorso(); }, 60000));
    EXPECT_EQ(w.TotaleBolle, Bolle);
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 2600");
    // A count that takes less than a pass of the loop is made in ESTRAI itself, in ranges of keys;
    // the first screen is painted before it, the key column (a view of its own) too.
    struct Dipinte : QObject {
        std::vector<QObject*> viste;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                viste.push_back(o);
            return false;
        }
    } dipinte;
    QWidget* celle = w.GridRic.table()->viewport();
    auto* fisse = w.GridRic.table()->findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_TRUE(fisse && fisse->isVisible());
    celle->installEventFilter(&dipinte);
    fisse->viewport()->installEventFilter(&dipinte);
    w.StatusBar1.setPanelText(1, QString());
    // The exporter's column as the last search left it, here as wide as this search needs: the
    // columns keep their widths until the count ends (sized once then, after the first paint),
    // so a column that changes width would rightly paint again.
    w.GridRic.setColWidth(1, 13 * 110 + 20);
    QElapsedTimer estrai;
    estrai.start();
    w.EstraiBolle();
    const double ms = double(estrai.nsecsElapsed()) / 1e6;
    // On a quiet machine the count ends in ESTRAI's own pass; a loaded one may take the loop's
    // passes after it.
    const bool nellEstrai = !w.ConteggioInCorso();
    EXPECT_NE(std::find(dipinte.viste.begin(), dipinte.viste.end(), celle), dipinte.viste.end());
    EXPECT_NE(std::find(dipinte.viste.begin(), dipinte.viste.end(), fisse->viewport()), dipinte.viste.end());
    // Laid out before that paint: the loop's next turn does not paint the cells all over again.
    dipinte.viste.clear();
    for (int giro = 0; giro < 3; ++giro)
        forms::DoEvents(); // a view's work due at once, then the paint it asks for
    EXPECT_EQ(std::find(dipinte.viste.begin(), dipinte.viste.end(), celle), dipinte.viste.end());
    celle->removeEventFilter(&dipinte);
    fisse->viewport()->removeEventFilter(&dipinte);
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !w.ConteggioInCorso(); }, 60000));
    const double fine = double(estrai.nsecsElapsed()) / 1e6;
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 2600");
    // The count's own clock: its whole time, within ESTRAI's when it ended there.
    EXPECT_GT(w.DurataConteggio(), 0);
    EXPECT_LE(w.DurataConteggio(), nellEstrai ? ms : fine);

    // Down to the end of the list: read on, at most 2,000 rows held.
    std::vector<int> giu = scorri(w, true);
    EXPECT_LE(w.RigheRisultato(), 2000);
    EXPECT_EQ(tenute(w).back(), Bolle);
    EXPECT_TRUE(std::is_sorted(giu.begin(), giu.end()));
    EXPECT_EQ(giu.front(), 1);
    // Back to the top: the dropped rows read again, in their places.
    std::vector<int> su = scorri(w, false);
    EXPECT_TRUE(std::is_sorted(su.rbegin(), su.rend()));
    EXPECT_EQ(w.ChiaveRiga(w.GridRic.TopRow()), 1);
    std::vector<int> t = tenute(w);
    for (size_t i = 0; i < t.size(); ++i)
        ASSERT_EQ(t[i], int(i) + 1) << "row " << i + 1;

    // Sorted by name descending, End: the last rows of that order, the one before them above.
    w.ColonnaOrdine = 2;
    w.PulsanteOrdine = 2;
    w.EstraiBolle();
    w.VaiInFondo();
    EXPECT_EQ(w.ChiaveRiga(w.GridRic.Row()), 7) << "ESP0's smallest key, the last row";
    EXPECT_EQ(w.GridRic.Row(), w.GridRic.Rows() - 1);
    t = tenute(w);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2], 14);
    const FiltriBolle f = [] {
        FiltriBolle x;
        x.colonna = 2;
        x.pulsante = 2;
        return x;
    }();
    std::vector<int> intera;
    const shared::QueryElenco q = QueryBolle(f, true, shared::Oggi());
    db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
        RigaBolla riga;
        LeggiRigaBolla(r, true, false, riga);
        intera.push_back(riga.chiave);
        return true;
    });
    su = scorri(w, false);
    t = tenute(w);
    EXPECT_EQ(w.ChiaveRiga(w.GridRic.TopRow()), intera.front());
    EXPECT_TRUE(std::equal(t.begin(), t.end(), intera.begin())) << "the rows held from the top, in the query's order";

    // A search again from the end of the list: the list back at its top reads nothing on before
    // its first paint (each read of a filter the index does not keep in order sorts it whole).
    w.VaiInFondo();
    w.EstraiBolle();
    EXPECT_EQ(w.GridRic.TopRow(), 1) << "the new list seen from its first row";
    EXPECT_EQ(w.RigheRisultato(), w.RighePrimaLettura());
    w.Unload();
}

// A read that outlasts its wait says it is working, over the window, and Esc stops it: the first
// read of a search leaves the list empty and "Ricerca interrotta", End leaves the rows held as
// they were; nothing more is read or counted. A read not stopped gives every row.
TEST_F(ListaLunga, UnaLetturaLungaSiFermaConEsc)
{
    CercaboM w;
    w.Show();
    w.Move(0, 0, 15360, 11520);
    w.AttesaLettura = 0; // every read "long"
    // Esc waiting in the queue when the read begins, as a user presses it while the read runs.
    const auto esc = [&] {
        QCoreApplication::postEvent(w.GridRic.table(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    esc();
    w.EstraiBolle();
    EXPECT_EQ(w.RigheRisultato(), 0);
    EXPECT_FALSE(w.ConteggioInCorso());
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Ricerca interrotta");
    EXPECT_FALSE(w.CmdR[1].Visible());

    // Not stopped: the notice over the window while it reads, gone when the program waits again.
    w.EstraiBolle();
    EXPECT_EQ(w.RigheRisultato(), w.RighePrimaLettura());
    const auto avvisoAttesa = [] {
        for (QWidget* finestra : QApplication::topLevelWidgets())
            if (auto* l = finestra->findChild<QLabel*>(QStringLiteral("AvvisoAttesa")))
                return l;
        return static_cast<QLabel*>(nullptr);
    };
    QLabel* avviso = avvisoAttesa();
    ASSERT_TRUE(avviso);
    EXPECT_EQ(avviso->text(), "Ricerca in corso...   Esc=Interrompi");
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !w.ConteggioInCorso(); }, 60000));
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 2600");
    QEventLoop attesa; // the program waits for events
    QTimer::singleShot(20, &attesa, &QEventLoop::quit);
    attesa.exec();
    EXPECT_FALSE(avvisoAttesa());

    // End stopped: the first rows stay, the current row where it was, and panel 1 says the
    // search was stopped (the list does not reach the end counted).
    const std::vector<int> prima = tenute(w);
    w.GridRic.setRow(3);
    esc();
    w.VaiInFondo();
    EXPECT_EQ(tenute(w), prima);
    EXPECT_EQ(w.GridRic.Row(), 3) << "End did not arrive";
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Ricerca interrotta");
    // The search ended: scrolling or End read nothing more.
    w.VaiInFondo();
    EXPECT_EQ(tenute(w), prima);
    w.Unload();
}

// A new search whose read outlasts its wait: the notice stands over an empty list and no total,
// never over the last search's rows and count; stopped, it says so beside an empty list.
TEST_F(ListaLunga, UnaNuovaRicercaLungaNonMostraLaRicercaDiPrima)
{
    CercaboM w;
    w.Show();
    w.Move(0, 0, 15360, 11520);
    w.EstraiBolle();
    ASSERT_TRUE(testsupport::AttendiCiclo([&] { return !w.ConteggioInCorso(); }, 60000));
    ASSERT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 2600");
    ASSERT_GT(w.RigheRisultato(), 0);

    // What the window shows as the read runs (what its notice stands beside), looked at from
    // inside the read.
    bool visto = false;
    QString pannello, primaRiga;
    dao::defaultWorkspace().setProgressNotice(
        [&] {
            if (visto)
                return;
            visto = true;
            pannello = w.StatusBar1.PanelText(1);
            primaRiga = w.GridRic.TextMatrix(1, 0).trimmed();
        },
        50);
    w.AttesaLettura = 0;
    w.EstraiBolle();
    ASSERT_TRUE(visto) << "the read was not seen running";
    EXPECT_EQ(pannello, "");
    EXPECT_EQ(primaRiga, "") << "the last search's first row beside the notice";

    // Stopped at once: the list empty, "Ricerca interrotta", no count of the search before.
    visto = false;
    QCoreApplication::postEvent(w.GridRic.table(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.EstraiBolle();
    dao::defaultWorkspace().setProgressNotice({});
    EXPECT_TRUE(visto);
    EXPECT_EQ(pannello, "");
    EXPECT_EQ(w.RigheRisultato(), 0);
    EXPECT_EQ(w.TotaleBolle, 0);
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Ricerca interrotta");
    w.Unload();
}

} // namespace

namespace {

// A prefix that lets more rows through than the index would sort at once: the rows are found
// along the order's own index, the same rows in the same order.
// The count's own clock runs from its first step inside ESTRAI up to "Tot. bolle=": with every
// step made slower (a notice of the engine that waits), the count takes several passes of the
// loop, and its time holds the pass made inside ESTRAI (at least 12 ms when more follow) as
// well as those after it.
TEST_F(ListaLunga, IlConteggioInPiuPassaggiSiMisuraDalSuoPrimoPasso)
{
    CercaboM w;
    w.Show();
    w.Move(0, 0, 15360, 11520);
    dao::Workspace& ws = PassiLenti();
    // The exporter's column as the last search left it, wider than this one needs.
    w.GridRic.setColWidth(1, 2500);
    QElapsedTimer orologio;
    orologio.start();
    w.EstraiBolle();
    const bool inCorso = w.ConteggioInCorso();
    const qint64 uscita = orologio.nsecsElapsed();
    // While the count runs the columns keep their widths, pages read or not: sized once, at its end.
    std::set<int> larghezze{w.GridRic.ColWidth(1)};
    while (w.ConteggioInCorso() && orologio.elapsed() < 60000) {
        forms::DoEvents();
        if (w.ConteggioInCorso())
            larghezze.insert(w.GridRic.ColWidth(1));
    }
    const double dopo = double(orologio.nsecsElapsed() - uscita) / 1e6;
    const double tutto = double(orologio.nsecsElapsed()) / 1e6;
    ws.setProgressNotice({});
    ASSERT_TRUE(inCorso) << "a count of several passes";
    EXPECT_EQ(w.TotaleBolle, Bolle);
    EXPECT_GT(w.DurataConteggio(), dopo + 3);
    EXPECT_LE(w.DurataConteggio(), tutto);
    // Its processor time: the passes' own, no more than their time.
    EXPECT_GT(w.ProcessoreConteggio(), 0);
    EXPECT_LE(w.ProcessoreConteggio(), w.DurataConteggio());
    EXPECT_EQ(larghezze.size(), 1u) << "one width while the count ran";
    EXPECT_NEAR(*larghezze.begin(), 2500, 15);
    EXPECT_NEAR(w.GridRic.ColWidth(1), 13 * 110 + 20, 15) << "fitted to the longest VAT number once counted";
}

// A search stopped while its count runs: the count gone, the columns sized once on the rows read.
TEST_F(ListaLunga, UnaRicercaFermataDuranteIlConteggioAdattaLeColonneAlleRigheLette)
{
    CercaboM w;
    w.Show();
    w.Move(0, 0, 15360, 11520);
    dao::Workspace& ws = PassiLenti();
    w.GridRic.setColWidth(1, 0); // the last search had no exporter's VAT number
    w.EstraiBolle();
    const bool inCorso = w.ConteggioInCorso();
    EXPECT_EQ(w.GridRic.ColWidth(1), 0) << "kept while the count runs";
    w.AttesaLettura = 0;
    QCoreApplication::postEvent(w.GridRic.table(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.VaiInFondo();
    ws.setProgressNotice({});
    ASSERT_TRUE(inCorso) << "a count of several passes";
    EXPECT_FALSE(w.ConteggioInCorso());
    EXPECT_EQ(w.StatusBar1.PanelText(1), "Ricerca interrotta");
    EXPECT_NEAR(w.GridRic.ColWidth(1), 13 * 110 + 20, 15) << "the VAT numbers of the rows read shown";
    w.Unload();
}

// A file without the search's indexes, End of a year at the start of the keys pressed while the
// count runs, its read outlasting the wait: the rest of the count first (its total shown), then
// the year's last rows from the last key it found, the last one current. Esc while that count
// runs stops the search, the rows held as they were.
TEST_F(ListaLunga, EndDuranteIlConteggioLoLasciaFinire)
{
    db().execute("UPDATE Modellobase SET BolDataPS = ? WHERE BolKey <= 1300", {QDate(2020, 3, 1)});
    db().execute("UPDATE Modellobase SET BolDataPS = ? WHERE BolKey > 1300", {QDate(2021, 3, 1)});
    for (const shared::Indice& i : IndiciDellaRicerca())
        db().execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(i.nome)));
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "End");
        CercaboM w;
        w.Show();
        w.Move(0, 0, 15360, 11520);
        w.Btxt[33].setText("01"), w.Btxt[34].setText("01"), w.Btxt[35].setText("2020");
        w.Btxt[36].setText("31"), w.Btxt[37].setText("12"), w.Btxt[38].setText("2020");
        dao::Workspace& ws = PassiLenti();
        w.EstraiBolle();
        const bool inCorso = w.ConteggioInCorso();
        const std::vector<int> prima = tenute(w);
        w.GridRic.setRow(3);
        w.AttesaLettura = 0;
        if (esc)
            QCoreApplication::postEvent(w.GridRic.table(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        w.VaiInFondo();
        ws.setProgressNotice({});
        ASSERT_TRUE(inCorso) << "a count of several passes";
        EXPECT_FALSE(w.ConteggioInCorso());
        if (esc) {
            EXPECT_EQ(w.StatusBar1.PanelText(1), "Ricerca interrotta");
            EXPECT_EQ(tenute(w), prima);
            EXPECT_EQ(w.GridRic.Row(), 3) << "End did not arrive";
        } else {
            EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 1300");
            const std::vector<int> t = tenute(w);
            ASSERT_GE(t.size(), 2u);
            EXPECT_EQ(t.back(), 1300);
            EXPECT_EQ(t[t.size() - 2], 1299);
            EXPECT_EQ(w.GridRic.Row(), w.GridRic.Rows() - 1);
        }
        w.Unload();
    }
}

// End pressed as soon as the first screen is shown, the count running, in every state of the
// search's indexes a company's opening can leave (each dropped in turn, down to none): the year's
// last rows, the last one current, and the count's total once it ends.
TEST_F(ListaLunga, EndDuranteIlConteggioInOgniStatoDegliIndici)
{
    db().execute("UPDATE Modellobase SET BolDataPS = ?, BolSeriePS = 'PS01' WHERE BolKey <= 1300", {QDate(2020, 3, 1)});
    db().execute("UPDATE Modellobase SET BolDataPS = ?, BolSeriePS = 'PS02' WHERE BolKey > 1300", {QDate(2021, 3, 1)});
    const struct {
        const char* stato;
        std::vector<const char*> tolti; // dropped, with those of the states before
    } stati[] = {
        {"ogni indice", {}},
        {"senza DataPSBloccoChiave", {"Modellobase.DataPSBloccoChiave"}},
        {"senza i quattro dei blocchi",
         {"Modellobase.PivaBloccoChiave", "Modellobase.SeriePSBloccoChiave", "Modellobase.NumeroPSBloccoChiave"}},
        {"senza DataPSChiave", {"Modellobase.DataPSChiave"}},
        {"senza indici della ricerca", {}},
    };
    for (const auto& k : stati) {
        for (const char* nome : k.tolti)
            db().execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(nome)));
        if (QLatin1String(k.stato) == QLatin1String("senza indici della ricerca"))
            for (const shared::Indice& i : IndiciDellaRicerca())
                db().execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(i.nome)));
        for (const bool serie : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.stato << (serie ? ", serie PS" : ""));
            CercaboM w;
            w.Show();
            w.Move(0, 0, 15360, 11520);
            if (serie)
                w.Btxt[30].setText("PS");
            w.Btxt[33].setText("01"), w.Btxt[34].setText("01"), w.Btxt[35].setText("2020");
            w.Btxt[36].setText("31"), w.Btxt[37].setText("12"), w.Btxt[38].setText("2020");
            // Slow enough that the count of equalities, read from the indexes alone, takes
            // several passes on a quiet machine too.
            dao::Workspace& ws = PassiLenti(1000000);
            w.EstraiBolle();
            const bool inCorso = w.ConteggioInCorso();
            w.VaiInFondo();
            const std::vector<int> t = tenute(w);
            const int corrente = w.GridRic.Row(), righe = w.GridRic.Rows();
            QElapsedTimer orologio;
            orologio.start();
            while (w.ConteggioInCorso() && orologio.elapsed() < 60000)
                forms::DoEvents();
            ws.setProgressNotice({});
            EXPECT_TRUE(inCorso) << "a count of several passes";
            ASSERT_GE(t.size(), 2u);
            EXPECT_EQ(t.back(), 1300);
            EXPECT_EQ(t[t.size() - 2], 1299);
            EXPECT_EQ(corrente, righe - 1);
            EXPECT_EQ(w.StatusBar1.PanelText(1), "Tot. bolle= 1300");
            w.Unload();
        }
    }
}

TEST_F(ListaLunga, UnPrefissoLargoLettoLungoLOrdine)
{
    for (int colonna : {0, 2}) {
        SCOPED_TRACE(colonna);
        FiltriBolle f;
        f.esportatore = "IT0";
        f.colonna = colonna;
        f.pulsante = 2;
        QStringList intera;
        const shared::QueryElenco q = QueryBolle(f, true, shared::Oggi());
        db().readRows(q.sql, q.parametri, [&](const dao::TextRow& r) {
            RigaBolla riga;
            LeggiRigaBolla(r, true, true, riga);
            intera << riga.testo;
            return true;
        });
        ASSERT_EQ(intera.size(), Bolle);
        const LetturaBolle l(f, true, shared::Oggi());
        QStringList pagine;
        QVariantList da;
        for (int giri = 0; giri < 100; ++giri) {
            const auto pagina = l.Leggi(archivio(), da, false, 700);
            for (const auto& r : pagina)
                pagine << r.riga.testo;
            if (pagina.size() < 700u)
                break;
            da = pagina.back().ordine;
        }
        EXPECT_EQ(pagine, intera);
    }
}

} // namespace
