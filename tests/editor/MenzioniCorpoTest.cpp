// Coded mentions applied to the article's lines, and the tariff codes kept for the exporter.
#include "editor/AiutoArticoli.h"
#include "editor/ControlliArticolo.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Separatore.h"
#include "tariff/GesMenz.h"
#include "tariff/dati/RecordMenzione.h"
#include "tariff/TaricCli.h"
#include "support/RigaTenuta.h"

#include "shared/servizi/StatoMessaggi.h"

using namespace aiutoarticoli;

namespace {

// Box 44 line 1 of the demo mention, whole (a condensed line).
const QString Licenza = QStringLiteral("MERCE NON SOGGETTA A LICENZA DI ESPORTAZIONE");

class MenzioniCorpo : public ConArticoli {
protected:
    void SetUp() override
    {
        ConArticoli::SetUp();
        Articolo(chiave, 1, "PRIMO");
        Articolo(chiave, 2, "SECONDO");
        Apri(1, 2);
    }
    // A mention in hand with text k (1 to 13) of each pair.
    void Menzione(const QString& codice, std::initializer_list<std::pair<int, QString>> testi)
    {
        tariff::RecordMenzione m;
        m.CodiceMenzione = codice;
        // Counted from 1 here and from 0 in the record. Text k ends up in row k + 4: text 2 in box
        // 6, text 9 in box 13, the first line of box 44.
        for (const auto& [k, t] : testi)
            m.impostaTesto(k - 1, t);
        // ApplicaMenzione takes the mention from this shared place, so the tests can apply one
        // without storing it in the table.
        tariff::tariffa.MenzioneScelta = m;
    }
    // The condensed marks are indexed from 0 starting at row 5, so row 6 is Lcpx[1].
    bool Compressa(int i) { return f->Lcpx[i - 5].Visible(); }
    // One string for each stored pair, client and code, sorted so that the result does not depend
    // on the order of insertion.
    QString Taricli() { return Righe("SELECT TcCliente || '/' || TcTaric FROM TARICCLI ORDER BY 1", {}); }
};

// A leading "~" is a mark and not text: it is taken off and switches the row to the condensed
// form, with a longer limit and a smaller font. A text without it must bring the row back to
// normal, or the second mention would inherit the form of the first.
TEST_F(MenzioniCorpo, RigaCompressaEPoiNormale)
{
    Menzione("M1", {{2, "~ABC"}});
    f->ApplicaMenzione();
    EXPECT_EQ(box(6).Text(), "ABC");
    EXPECT_TRUE(Compressa(6));
    EXPECT_EQ(box(6).MaxLength(), 72);
    EXPECT_DOUBLE_EQ(box(6).FontSize(), 7.5);

    // 50 characters exceed the limit of 43 of the normal row, which must not shorten a text set by
    // the program.
    Menzione("M2", {{2, QString(50, QLatin1Char('N'))}});
    f->ApplicaMenzione();
    EXPECT_FALSE(Compressa(6));
    EXPECT_EQ(box(6).MaxLength(), 43);
    EXPECT_DOUBLE_EQ(box(6).FontSize(), 11);
    EXPECT_EQ(box(6).Text(), QString(50, QLatin1Char('N'))); // whole: the column stores 73
}

// A text the program puts into a line is stored whole, or said and left out when the line's
// column cannot hold it: never cut.
TEST_F(MenzioniCorpo, UnTestoMessoDalProgrammaNonVieneTagliato)
{
    struct Caso {
        int riga;
        bool compressa;
        int lunghezza;
        bool entra;
    };
    // Box 31 line 1 stores 66, box 44 line 2 93, box 44 line 4 73; the condensed form spends one
    // on its mark.
    for (const Caso& c : {Caso{5, false, 66, true}, Caso{5, false, 67, false}, Caso{5, true, 65, true},
                          Caso{5, true, 66, false}, Caso{14, true, 92, true}, Caso{14, false, 93, true},
                          Caso{16, false, 73, true}, Caso{16, true, 73, false}, Caso{16, true, 72, true}}) {
        // The form comes before the text, because the room left depends on it.
        f->FormatoRiga(c.riga, c.compressa);
        box(c.riga).setText("PRIMA");
        // The Z is the last character, so a text cut at the end cannot pass for the whole one.
        const QString testo = QString(c.lunghezza - 1, QLatin1Char('K')) + QStringLiteral("Z");
        int mostrati = 0;
        QString detto;
        risposte.onShow = [&](const forms::ShownBox& b) {
            ++mostrati;
            detto = b.text;
        };
        EXPECT_EQ(f->MettiTesto(c.riga, testo), c.entra) << c.riga << " " << c.lunghezza;
        risposte.onShow = nullptr;
        EXPECT_EQ(box(c.riga).Text(), c.entra ? testo : QStringLiteral("PRIMA")) << c.riga << " " << c.lunghezza;
        EXPECT_EQ(mostrati, c.entra ? 0 : 1) << c.riga << " " << c.lunghezza;
        if (!c.entra) {
            // A refused text must be readable whole in the message, since it is stored nowhere
            // else in the article.
            EXPECT_TRUE(detto.contains(testo)) << detto.toStdString();
        }
    }
}

// Follows a mention from its table to the screen and on to the model, where the mark has to be in
// front of the text again.
TEST_F(MenzioniCorpo, LaMenzioneDellaDittaDemoVieneConservataIntera)
{
    shared::ricerche.TaricCorrente.Menzioni = "LEGNO";
    f->LeggiMenzioneTaric();
    EXPECT_EQ(box(13).Text(), Licenza);
    EXPECT_TRUE(Compressa(13));
    // Carries the boxes into the model. The screen shows the text without "~", so the mark must be
    // rebuilt from the condensed form of the row.
    f->LeggiVideo();
    EXPECT_EQ(aperto.modello.Articolo.Bol44Descrizione1.rtrimmed(), QStringLiteral("~") + Licenza);
}

// A stored mention line longer than its column (another program wrote it) reaches the article
// whole: refused with the message that shows it, the line kept as it was.
TEST_F(MenzioniCorpo, UnaMenzioneLungaMemorizzataAltroveVieneRifiutataIntera)
{
    // 80 characters against a column of 73, with a Z at the end to show that the message has them
    // all.
    const QString lunga = QString(79, QLatin1Char('L')) + QStringLiteral("Z");
    // Written by another program of the suite, which checks no width.
    ASSERT_EQ(
        testsupport::ScriveSenzaLarghezze(
            shared::avvio.DbDogana->path(),
            "INSERT INTO TabellaMenzioni (MenzCodice, Menz44Descrizione1, Menz31Descrizione2) VALUES ('LUNGA', '" +
                lunga + "', 'DUE');"),
        QString());
    box(13).setText("MIA");
    shared::ricerche.TaricCorrente.Menzioni = "LUNGA";
    // Earlier boxes are forgotten, so the count of one below belongs to this reading alone.
    risposte.clear();
    f->LeggiMenzioneTaric();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(
        risposte.last().text.startsWith("LA RIGA 1 DEL RIQUADRO 44 CONTIENE AL MASSIMO 73 CARATTERI:\n" + lunga))
        << risposte.last().text.toStdString();
    EXPECT_EQ(box(13).Text(), "MIA");
    // Refusing one line does not stop the others: the second text of box 31 still arrives.
    EXPECT_EQ(box(6).Text(), "DUE");
}

// A text that is missing or all blanks leaves its row alone, both the words and the condensed
// form. This differs from a lone "~", which is a text and clears the row.
TEST_F(MenzioniCorpo, LeRigheVuoteRestanoComeErano)
{
    // Condensed beforehand, because text 9 of the mention is three blanks: treated as a normal
    // text it would empty row 13 and take the condensed form away.
    f->FormatoRiga(13, true);
    box(13).setText("MIA RIGA COMPRESSA");
    box(10).setText("MIA");
    Menzione("M1", {{1, "UNO"}, {10, "~DIECI"}, {9, "   "}});
    f->ApplicaMenzione();
    EXPECT_EQ(box(5).Text(), "UNO");
    EXPECT_EQ(box(10).Text(), "MIA");
    EXPECT_EQ(box(13).Text(), "MIA RIGA COMPRESSA");
    EXPECT_TRUE(Compressa(13));
    EXPECT_EQ(box(14).Text(), "DIECI");
    EXPECT_TRUE(Compressa(14));
    // The column stores 93 and the mark takes one.
    EXPECT_EQ(box(14).MaxLength(), 92);
    // "~" alone empties the row and compresses it.
    Menzione("M2", {{3, "~"}});
    box(7).setText("X");
    f->ApplicaMenzione();
    EXPECT_EQ(box(7).Text(), "");
    EXPECT_TRUE(Compressa(7));
}

// An empty code and one that is not in the table must behave alike: no line changes and no mention
// stays chosen.
TEST_F(MenzioniCorpo, CodiceVuotoOSconosciutoNonCambiaNulla)
{
    for (const char* codice : {"", "NESSUNA"}) {
        shared::ricerche.TaricCorrente.Menzioni = QString::fromLatin1(codice);
        // A mention left from before, which must be neither applied nor kept: row 5 still shows
        // the description given in SetUp.
        Menzione("M1", {{1, "VECCHIA"}});
        f->LeggiMenzioneTaric();
        EXPECT_EQ(box(5).Text(), "PRIMO") << codice;
        EXPECT_TRUE(tariff::tariffa.MenzioneScelta.CodiceMenzione.isEmpty());
    }
}

// Enters a commodity code as a user would, with focus, text and Return, and follows what the
// tariff brings: a description in row 7, then the lines of the mention. Row 5, which neither of
// them fills, keeps its text.
TEST_F(MenzioniCorpo, IlCodiceDoganaleCambiatoPortaDescrizioniEMenzione)
{
    g->fuoco(1);
    box(1).setText("94036000");
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(box(7).Text(), "MOBILI DI LEGNO");
    EXPECT_EQ(tariff::tariffa.MenzioneScelta.CodiceMenzione, "LEGNO");
    EXPECT_EQ(box(10).Text(), "IMBALLAGGI IN LEGNO TRATTATI E MARCATI SECONDO LA NORMA ISPM 15");
    EXPECT_TRUE(Compressa(10));
    EXPECT_EQ(box(13).Text(), Licenza);
    EXPECT_EQ(box(5).Text(), "PRIMO");
    // Left again unchanged: nothing is applied a second time.
    box(10).setText("MIA");
    g->fuoco(1);
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(box(10).Text(), "MIA");
}

TEST_F(MenzioniCorpo, UnCodiceAddizionaleConLettereRiapplicaLaMenzioneDellArticolo)
{
    shared::ricerche.TaricCorrente.Menzioni = "LEGNO";
    f->LeggiMenzioneTaric();
    // Overwritten so that a second application can be seen: only the mention brings the original
    // text back.
    box(13).setText("MIA");
    g->fuoco(3);
    box(3).setText("AB12");
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(box(13).Text(), Licenza);

    // On article 2 the mention read for article 1 is applied as well.
    risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
    comando(2);
    risposte.onShow = nullptr;
    // An ASSERT, because the rest would prove nothing if the move had not taken place.
    ASSERT_EQ(aperto.ArticoloCorrente, 2);
    box(13).setText("SUA");
    g->fuoco(3);
    box(3).setText("CD34");
    forms::test::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(box(13).Text(), Licenza);
}

// No driver chooses a mention here. The one read before must be dropped on the way in, otherwise
// it would be applied again over the texts just typed.
TEST_F(MenzioniCorpo, MenzioniParteDaNessunaMenzioneENonToccaLeRighe)
{
    shared::ricerche.TaricCorrente.Menzioni = "LEGNO";
    f->LeggiMenzioneTaric();
    ASSERT_EQ(box(13).Text(), Licenza);
    box(5).setText("MIA DESCRIZIONE");
    box(13).setText("MIA NOTA");
    comando(10);
    EXPECT_TRUE(tariff::tariffa.MenzioneScelta.CodiceMenzione.isEmpty());
    EXPECT_EQ(box(5).Text(), "MIA DESCRIZIONE");
    EXPECT_EQ(box(13).Text(), "MIA NOTA");
    EXPECT_FALSE(aperto.RitornoDaRicerca);
}

TEST_F(MenzioniCorpo, ConfermaRicordaIlCodiceDellEsportatore)
{
    // The tariff holds the code with ten digits, while the cases enter eight, and eight are what
    // is kept for the exporter.
    shared::avvio.DbTabdog->execute(
        "INSERT INTO TARIC (CODICE, Descrizione, UNISUPPL) VALUES ('1234567800', 'PROVA', 'NR')");
    struct Caso {
        qint32 esportatore;
        QString codice;
        int comando;
    };
    const Caso casi[] = {
        {123, "12345678", 0}, {123, "12345678", 0}, // twice: one row
        {0, "12345678", 0},                         // no exporter
        {123, "", 0},                               // no commodity code
        {124, "12345678", 2},                       // the arrows record nothing
    };
    // The form opened by SetUp goes first, since each case sets the exporter in the header before
    // opening its own.
    f->Unload();
    for (const Caso& c : casi) {
        aperto.modello.Testata.BolSpKmitt = c.esportatore;
        Apri(1, 2);
        box(1).setText(c.codice);
        risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        comando(c.comando);
        risposte.onShow = nullptr;
        // A command may leave the form open or close it; either way the next case has to start
        // from a fresh opening.
        if (f->Loaded())
            f->Unload();
    }
    // Five cases leave a single row: the repeated one adds no second, and exporter 124 is absent
    // because his case used an arrow and not the confirmation.
    EXPECT_EQ(Taricli(), "123/12345678");
}

} // namespace

TEST_F(MenzioniCorpo, MenzioniApplicaLaMenzioneScelta)
{
    // Only the beginning of the code is typed; the window has to find LEGNO from it and hand the
    // mention back through MenzioneScelta.
    forms::test::ModalWindow<tariff::GesMenz> scelta("GesMenz", [](tariff::GesMenz& w) {
        w.CodTab.setText(QStringLiteral("LEG"));
        w.cmdRt[0].setValue(true);
    });
    comando(10);
    EXPECT_EQ(scelta.runs(), 1);
    EXPECT_EQ(tariff::tariffa.MenzioneScelta.CodiceMenzione, "LEGNO");
    EXPECT_EQ(box(13).Text(), Licenza);
    EXPECT_TRUE(Compressa(10)); // box 31 line 6, condensed in the mention
}

// Opens the client's list twice, first leaving it without a choice and then choosing, so that the
// same box is seen both kept and replaced.
TEST_F(MenzioniCorpo, XCliPortaIlCodiceSceltoNellaCasella33)
{
    shared::avvio.DbDogana->execute("INSERT INTO TARICCLI (TcCliente, TcTaric) VALUES (1, '84713000')");
    // The same client as the row just inserted, so that its code is in the list.
    aperto.modello.Testata.BolSpKdest = 1;
    struct Caso {
        bool scegli;
        const char* atteso;
    };
    for (const Caso& k : {Caso{false, "PRIMA"}, Caso{true, "84713000"}}) {
        // Put back on each turn, so the result depends only on what was done in the window.
        box(1).setText(QStringLiteral("PRIMA"));
        forms::test::ModalWindow<tariff::TaricCli> finestra("TaricCli", [&](tariff::TaricCli& w) {
            if (k.scegli) {
                w.GridRic.setRow(1);
                forms::test::dblClick(w.GridRic);
            } else {
                forms::test::click(w.Cmde[tariff::TaricCli::cmdUscita]);
            }
        });
        forms::test::click(f->cmdTarCli);
        forms::DoEvents();
        EXPECT_EQ(finestra.runs(), 1);
        // Only the start is compared, so anything the box holds after the code does not matter.
        EXPECT_TRUE(box(1).Text().startsWith(QString::fromLatin1(k.atteso))) << box(1).Text().toStdString();
        EXPECT_EQ(shared::messaggi.NumeroErrore, 0);
    }
    // The code was checked: its description came with it.
    EXPECT_TRUE(box(7).Text().startsWith("MACCHINE AUTOMATICHE")) << box(7).Text().toStdString();
}
