// The header's totals (boxes 5, 6, 22, 35, 38 and 47) are the stored rows' sums whatever road writes
// the header: sequences of article commands and header exits, the README's road and many generated
// ones, each session followed by the stored header compared with the stored rows.
#include "AiutoArticoli.h"

#include "editor/CaselleTestata.h"
#include "editor/FexTesta.h"
#include "editor/FexTribu.h"
#include "platform/forms/testdriver.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/RigaTenuta.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cmath>
#include <deque>
#include <functional>
#include <sstream>

using namespace aiutoarticoli;

namespace {

// A number as the boxes show it under the separator in force.
QString L(double valore) { return QString::number(valore).replace(QLatin1Char('.'), shared::SeparatoreDecimale()); }

// A stored number, read under either separator; a null or blank one is 0.
double Numero(const QString& testo)
{
    return QString(testo).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The totals, as the stored header holds them or as the stored rows add up.
struct Totali {
    int articoli = 0;
    double colli = 0, fatturato = 0, lordo = 0, netto = 0, tributi = 0;

    std::string testo() const
    {
        std::ostringstream s;
        s << "articoli " << articoli << ", colli " << colli << ", fatturato " << fatturato << ", lordo " << lordo
          << ", netto " << netto << ", tributi " << tributi;
        return s.str();
    }
};

bool Uguali(double a, double b) { return std::fabs(a - b) < 1e-6; }

Totali InTestata(qint32 chiave)
{
    Totali t;
    Db().readRows(QStringLiteral("SELECT Bol05Articoli, Bol06TotaleColli, Bol22ImportoFatturato, BolTotaleLordo, "
                                 "BolTotaleNetto, Bol47TotaleImporto FROM Modellobase WHERE BolKey = ?"),
                  {chiave}, [&](const dao::TextRow& r) {
                      t.articoli = int(Numero(r.text(0)));
                      t.colli = Numero(r.text(1));
                      t.fatturato = Numero(r.text(2));
                      t.lordo = Numero(r.text(3));
                      t.netto = Numero(r.text(4));
                      t.tributi = Numero(r.text(5));
                      return true;
                  });
    return t;
}

Totali SommeRighe(qint32 chiave)
{
    Totali t;
    Db().readRows(QStringLiteral("SELECT BolQtaColli1, BolQtaColli2, BolFatturaImportoLit, Bol35Lordo, Bol38Netto "
                                 "FROM ModelloArticoli WHERE BolBaseRif = ?"),
                  {chiave}, [&](const dao::TextRow& r) {
                      ++t.articoli;
                      t.colli += Numero(r.text(0)) + Numero(r.text(1));
                      t.fatturato += Numero(r.text(2));
                      t.lordo += Numero(r.text(3));
                      t.netto += Numero(r.text(4));
                      return true;
                  });
    // Box 47 counts the duty lines of the stored articles only.
    Db().readRows(QStringLiteral("SELECT t.Bol47TotaleImporto FROM ModelloTributi t JOIN ModelloArticoli a ON "
                                 "a.BolBaseRif = t.BolBaseRif AND a.Bol32Articolo = t.Bol32Articolo "
                                 "WHERE t.BolBaseRif = ?"),
                  {chiave}, [&](const dao::TextRow& r) {
                      t.tributi += Numero(r.text(0));
                      return true;
                  });
    return t;
}

// The articles whose duty lines are stored without the article.
QString TributiSenzaArticolo(qint32 chiave)
{
    return Righe("SELECT t.Bol32Articolo FROM ModelloTributi t WHERE t.BolBaseRif = ? AND NOT EXISTS (SELECT 1 FROM "
                 "ModelloArticoli a WHERE a.BolBaseRif = t.BolBaseRif AND a.Bol32Articolo = t.Bol32Articolo)",
                 {chiave});
}

// The header as stored counts what the rows hold: the duty total always, the others while the
// model has a stored article (a model without one keeps its header's boxes). Once the articles
// window has closed no duty line is left without its article.
void ConfrontaConLeRighe(qint32 chiave, bool articoliChiusi = true)
{
    if (articoliChiusi) {
        EXPECT_EQ(TributiSenzaArticolo(chiave), "");
    }
    const Totali testata = InTestata(chiave);
    const Totali righe = SommeRighe(chiave);
    EXPECT_TRUE(Uguali(testata.tributi, righe.tributi))
        << "header: " << testata.testo() << "\nrows:   " << righe.testo();
    if (righe.articoli == 0)
        return;
    EXPECT_TRUE(testata.articoli == righe.articoli && Uguali(testata.colli, righe.colli) &&
                Uguali(testata.fatturato, righe.fatturato) && Uguali(testata.lordo, righe.lordo) &&
                Uguali(testata.netto, righe.netto))
        << "header: " << testata.testo() << "\nrows:   " << righe.testo();
}

// Article commands (CmdA) and header exits.
enum Comando : int {
    Conferma = 0,
    Indietro = 1,
    Avanti = 2,
    Liquidazione = 3,
    Inserisci = 4,
    Aggiungi = 5,
    Elimina = 6,
    Piede = 7,
    TornaTestata = 8,
    Uscita = 9,
    // AGGIUNGI, then LIQUIDAZIONE on the new article, not stored.
    AggiungiELiquida = 100,
};
enum class Azione { Articoli, Conferma, UscitaSi, PiedeConferma, PiedeStampa };

class TotaliTestata : public ConArticoli {
protected:
    std::unique_ptr<editor::FexTesta> testata;
    // One visit of the articles window: what is done in it, the last step leaving it.
    std::deque<std::function<void(editor::FexCorpo&)>> visite;
    forms::test::ModalWindow<editor::FexCorpo> articoli{"FexCorpo", [this](editor::FexCorpo& w) {
                                                            if (visite.empty()) {
                                                                Esegui(w, Conferma);
                                                                return;
                                                            }
                                                            auto visita = std::move(visite.front());
                                                            visite.pop_front();
                                                            visita(w);
                                                        }};
    // LIQUIDAZIONE: one duty line typed and confirmed.
    double importoTributo = 0;
    QString primoTributo; // the first line's duty code as LIQUIDAZIONE opened
    forms::test::ModalWindow<editor::FexTribu> tributi{"FexTribu", [this](editor::FexTribu& w) {
                                                           primoTributo = w.Txt[1].Text();
                                                           testsupport::Guida t(w, &risposte);
                                                           t.caselle(w.Txt);
                                                           t.lascia(1, QStringLiteral("A00"));
                                                           t.lascia(2, L(importoTributo));
                                                           t.lascia(3, QStringLiteral("10%"));
                                                           t.clic(w.CmdT_SI);
                                                       }};
    bool stampa = false;

    void SetUp() override
    {
        ConArticoli::SetUp();
        shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
        // Every question answered Yes, every error forced.
        risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
    }
    void TearDown() override
    {
        if (testata && testata->Loaded())
            testata->Unload();
        testata.reset();
        ConArticoli::TearDown();
        shared::ImpostaSeparatoreDecimale(QString());
    }

    void ApriTestata()
    {
        aperto.modello = {};
        aperto.modello.ChiaveModello = chiave;
        aperto.ModelloCumulativo = QStringLiteral("N");
        aperto.ArticoliAperti = aperto.PiedeAperto = aperto.PiedeConfermato = false;
        aperto.StampaDopoConferma = aperto.VaiAlPiede = false;
        testata = std::make_unique<editor::FexTesta>(aperto, collegamenti);
        testata->figli.articoli = [this] { editor::MostraArticoli(testata->finestraArticoli, aperto, collegamenti); };
        testata->figli.chiudiFigli = [this] { editor::ChiudiArticoli(testata->finestraArticoli); };
        // The footer window confirmed, with or without the print.
        testata->figli.piede = [this] {
            aperto.PiedeConfermato = true;
            aperto.StampaDopoConferma = stampa;
        };
        testata->Load();
        ASSERT_EQ(shared::messaggi.NumeroErrore, 0);
        testata->Show();
        forms::DoEvents();
        // The boxes a model needs to pass the header's checks.
        testata->Txt[editor::ctDichiaranteN].setText(QStringLiteral("09876543210"));
        testata->Txt[editor::ctTrasportoFrontiera].setText(QStringLiteral("1"));
        testata->Txt[editor::ctDichiarazione].setText(QStringLiteral("A"));
    }

    // Four stored articles, the first two with a duty line (100 and 50), the header counting them.
    void QuattroArticoli()
    {
        for (const char* tabella : {"ModelloArticoli", "ModelloTributi", "ModelloDocAll"})
            Db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella)));
        for (int n = 1; n <= 4; ++n)
            Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n), false);
        Db().execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, Bol47TotaleImporto) "
                     "VALUES (?, 1, 'A00', '100.00'), (?, 2, 'A00', '50.00')",
                     {chiave, chiave});
        Db().execute("UPDATE Modellobase SET Bol05Articoli = 4, Bol47TotaleImporto = 150 WHERE BolKey = ?", {chiave});
    }

    // The article on screen given packages, masses and an invoice value in the national currency.
    void Valori(editor::FexCorpo& w, int colli, double lordo, double netto, double fattura)
    {
        w.Txt[editor::CasLordo].setText(L(lordo));
        w.Txt[editor::CasNetto].setText(L(netto));
        model::RecordArticolo& a = aperto.modello.Articolo;
        a.BolQtaColli1 = colli;
        a.BolFatturaMoneta = shared::avvio.ValutaNazionale;
        a.BolFatturaImportoLit = a.BolFatturaImportoVal = fattura;
        a.BolFatturaCambio = 1;
    }
    void Esegui(editor::FexCorpo& w, int comando)
    {
        if (comando == AggiungiELiquida) {
            Esegui(w, Aggiungi);
            if (w.Loaded() && w.Visible())
                Esegui(w, Liquidazione);
            return;
        }
        w.CmdA_Click(comando);
        forms::DoEvents();
    }
    void Premi(Azione comando)
    {
        switch (comando) {
        case Azione::Articoli: forms::test::click(testata->CmdT[0]); break;
        case Azione::Conferma: forms::test::click(testata->CmdT[2]); break;
        case Azione::UscitaSi: forms::test::click(testata->CmdT[3]); break;
        case Azione::PiedeConferma:
        case Azione::PiedeStampa:
            stampa = comando == Azione::PiedeStampa;
            forms::test::click(testata->CmdT[1]);
            break;
        }
        forms::DoEvents();
    }
    // The header left saved or abandoned, whatever it asks first (an articles window still loaded
    // behind it is confirmed).
    void Chiudi(Azione comando)
    {
        for (int volta = 0; volta < 3 && testata->Loaded(); ++volta)
            Premi(comando);
        ASSERT_FALSE(testata->Loaded()) << (risposte.shown().empty() ? std::string()
                                                                     : risposte.last().text.toStdString());
    }
};

// The README's road: a new article typed and stored with AGGIUNGI, a second one typed and not
// stored, the articles left with USCITA; the header shows the stored article's totals and every
// exit stores them.
TEST_F(TotaliTestata, LaStradaDelLeggimiScriveITotaliDellArticoloMemorizzato)
{
    struct Caso {
        const char* nome;
        Azione uscita;
    };
    const Caso casi[] = {
        {"CONFERMA", Azione::Conferma},
        {"USCITA Si", Azione::UscitaSi},
        {"PIEDE e CONFERMA", Azione::PiedeConferma},
        {"PIEDE e STAMPA", Azione::PiedeStampa},
    };
    for (const char* separatore : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + " " + separatore);
            for (const char* tabella : {"ModelloArticoli", "ModelloTributi", "ModelloDocAll"})
                Db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella)));
            ApriTestata();
            visite.push_back([this](editor::FexCorpo& w) {
                w.Txt[editor::CasTaric].setText(QStringLiteral("22042100"));
                Valori(w, 40, 100.5, 90.25, 3200);
                Esegui(w, Aggiungi);
                EXPECT_TRUE(w.Caption().endsWith("ARTICOLO N.   2   su  2")) << w.Caption().toStdString();
                Valori(w, 7, 70, 60, 700);
                Esegui(w, Uscita);
            });
            Premi(Azione::Articoli);
            // Shown as the stored article counts, once the articles window has closed.
            EXPECT_EQ(testata->Txt[editor::ctArticoli].Text(), "1");
            EXPECT_EQ(testata->Txt[editor::ctColli].Text(), "40");
            EXPECT_DOUBLE_EQ(Numero(testata->Txt[editor::ctImporto].Text()), 3200);
            Chiudi(c.uscita);
            const Totali t = InTestata(chiave);
            EXPECT_EQ(t.articoli, 1);
            EXPECT_DOUBLE_EQ(t.colli, 40);
            EXPECT_DOUBLE_EQ(t.fatturato, 3200);
            EXPECT_DOUBLE_EQ(t.lordo, 100.5);
            EXPECT_DOUBLE_EQ(t.netto, 90.25);
        }
    }
}

// Box 5 holding a number its two-character field cannot hold (written by another program): the
// articles window counts the number, not the field's first characters.
TEST_F(TotaliTestata, IlConteggioDegliArticoliVieneDalNumeroDelRiquadro5)
{
    Db().execute("UPDATE Modellobase SET Bol05Articoli = 1234.5 WHERE BolKey = ?", {chiave});
    ApriTestata();
    QString titolo;
    visite.push_back([&](editor::FexCorpo& w) {
        titolo = w.Caption();
        Esegui(w, Uscita);
    });
    Premi(Azione::Articoli);
    EXPECT_TRUE(titolo.endsWith("ARTICOLO N.   1   su  1234")) << titolo.toStdString();
}

// Articles in a foreign currency, the code tables held in a write by another program: the save
// looks the currency's country up before its transaction, never inside it, and is not held.
TEST_F(TotaliTestata, UnaScritturaSulleTabelleNonFermaIlSalvataggioDeiTotali)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, BolQtaColli1, "
                 "BolFatturaMoneta, BolFatturaImportoVal, BolFatturaCambio) VALUES (?, 1, '84713000', 3, '400', "
                 "250, 1.25)",
                 {chiave});
    ApriTestata();
    dao::Workspace altro;
    auto tabdog = altro.openDatabase(shared::avvio.DbTabdog->path());
    dao::Transaction suo(altro);
    tabdog->execute(QStringLiteral("UPDATE NAZIONI SET Descrizione = Descrizione"));
    dao::defaultWorkspace().setBusyTimeout(20000);
    QElapsedTimer tempo;
    tempo.start();
    Chiudi(Azione::Conferma);
    EXPECT_LT(tempo.elapsed(), 5000);
    suo.commit();
    EXPECT_EQ(aiutoarticoli::Righe("SELECT Bol05Articoli, Bol06TotaleColli, Bol22ImportoFatturato, "
                                   "RTRIM(Bol22MonetaFatturato) FROM Modellobase WHERE BolKey = ?",
                                   {chiave}),
              "1.0|3|250.0|US");
}

// The same for the article commands, which write the header's totals in their own transaction:
// "+ >", a duty line's CONFERMA and the article's CONFERMA store without waiting on the code
// tables (a wait would last the whole busy timeout and refuse the write), header and rows agreeing.
TEST_F(TotaliTestata, UnaScritturaSulleTabelleNonFermaIComandiDegliArticoli)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol35Lordo, Bol38Netto, "
                 "BolQtaColli1, BolFatturaMoneta, BolFatturaImportoVal, BolFatturaCambio) VALUES "
                 "(?, 1, '84713000', '10', '9', 3, '400', 250, 1.25), (?, 2, '84713000', '20', '18', 4, '400', 150, "
                 "1.25)",
                 {chiave, chiave});
    // The rows as stored, and the header stored on them: the invoice total in the articles'
    // currency, its country's code.
    const auto memorizzati = [this](double lordo, double dazi) {
        EXPECT_DOUBLE_EQ(SommeRighe(chiave).lordo, lordo);
        EXPECT_DOUBLE_EQ(SommeRighe(chiave).tributi, dazi);
        const Totali t = InTestata(chiave);
        EXPECT_EQ(t.articoli, 2);
        EXPECT_DOUBLE_EQ(t.colli, 7);
        EXPECT_DOUBLE_EQ(t.lordo, lordo);
        EXPECT_DOUBLE_EQ(t.tributi, dazi);
        EXPECT_EQ(Righe("SELECT Bol22ImportoFatturato, RTRIM(Bol22MonetaFatturato) FROM Modellobase WHERE BolKey = ?",
                        {chiave}),
                  "400.0|US");
    };
    ApriTestata();
    struct Passo {
        const char* nome;
        int comando;
        double lordo; // typed into the article on screen first; 0 leaves it
        double lordoTotale, tributi;
    };
    const Passo passi[] = {
        {"+ >", Avanti, 30, 50, 0},
        {"LIQUIDAZIONE, CONFERMA", Liquidazione, 0, 50, 20},
        {"CONFERMA", Conferma, 40, 70, 20},
    };
    importoTributo = 200;
    visite.push_back([&](editor::FexCorpo& w) {
        dao::Workspace altro;
        auto tabdog = altro.openDatabase(shared::avvio.DbTabdog->path());
        dao::Transaction suo(altro);
        tabdog->execute(QStringLiteral("UPDATE NAZIONI SET Descrizione = Descrizione"));
        const int attesa = 20000;
        dao::defaultWorkspace().setBusyTimeout(attesa);
        for (const Passo& p : passi) {
            SCOPED_TRACE(p.nome);
            if (p.lordo > 0)
                w.Txt[editor::CasLordo].setText(L(p.lordo));
            QElapsedTimer tempo;
            tempo.start();
            Esegui(w, p.comando);
            EXPECT_LT(tempo.elapsed(), attesa);
            memorizzati(p.lordoTotale, p.tributi);
        }
        EXPECT_FALSE(w.Loaded());
    });
    Premi(Azione::Articoli);
    Chiudi(Azione::UscitaSi);
    memorizzati(70, 20);
}

// A currency's country while another program writes the code tables: the lookup says it cannot
// read them, never "no country" (the totals would be stored in another currency without a word).
TEST_F(TotaliTestata, UnPaeseCheNonSiPuoLeggereNonEUnPaeseCheNonCe)
{
    EXPECT_EQ(editor::PaeseDellaValuta(QStringLiteral("400")).iso, QStringLiteral("US"));
    dao::Workspace altro;
    auto tabdog = altro.openDatabase(shared::avvio.DbTabdog->path());
    dao::Transaction suo(altro);
    tabdog->execute(QStringLiteral("UPDATE NAZIONI SET Descrizione = Descrizione"));
    dao::defaultWorkspace().setBusyTimeout(100);
    dao::Transaction mia;
    EXPECT_THROW(editor::PaeseDellaValuta(QStringLiteral("400")), dao::Error);
}

// LIQUIDAZIONE on an article added and never stored: its line goes with it when the articles
// are left, box 47 counts the lines of the stored articles, and the next new article (over a line
// a killed program left without its article, too) starts with no line.
TEST_F(TotaliTestata, IlTributoDiUnArticoloMaiMemorizzatoSeNeVaConLui)
{
    for (const char* separatore : {",", "."}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        QuattroArticoli();
        const QString articolo5 = QStringLiteral("SELECT Bol32Articolo FROM ModelloTributi WHERE BolBaseRif = ? AND "
                                                 "Bol32Articolo = 5");

        ApriTestata();
        importoTributo = 200;
        visite.push_back([&](editor::FexCorpo& w) {
            Esegui(w, Aggiungi);
            ASSERT_TRUE(w.Caption().endsWith("ARTICOLO N.   5   su  5")) << w.Caption().toStdString();
            Esegui(w, Liquidazione);
            EXPECT_EQ(Righe(articolo5, {chiave}), "5") << "the window stores the line before the article";
            EXPECT_DOUBLE_EQ(InTestata(chiave).tributi, 150) << "an article not stored counts no duty";
            Esegui(w, Uscita);
        });
        Premi(Azione::Articoli);
        EXPECT_EQ(Righe(articolo5, {chiave}), "");
        Chiudi(Azione::Conferma);
        EXPECT_DOUBLE_EQ(InTestata(chiave).tributi, 150);
        ConfrontaConLeRighe(chiave);

        // A line of article 5 left by a program killed before its articles window closed.
        Db().execute("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, Bol47TotaleImporto) "
                     "VALUES (?, 5, '407', '20.00')",
                     {chiave});
        ApriTestata();
        primoTributo = QStringLiteral("?");
        visite.push_back([&](editor::FexCorpo& w) {
            Esegui(w, Aggiungi);
            Esegui(w, Liquidazione);
            Esegui(w, Uscita);
        });
        Premi(Azione::Articoli);
        EXPECT_EQ(primoTributo.trimmed(), "") << "the new article 5 inherited a line";
        Chiudi(Azione::UscitaSi);
        ConfrontaConLeRighe(chiave);
        EXPECT_DOUBLE_EQ(InTestata(chiave).tributi, 150);
    }
}

// INSERISCI over the duty line of an article never stored: another copy of the program on the
// same declaration added article 5 and settled its duty (its line stored before its article), and
// was killed there, after this copy's articles window had read the articles. The articles after
// the one in hand move up by one, the last onto number 5: that line goes first, never inherited
// by the moved article nor counted in box 47.
TEST_F(TotaliTestata, InserisciNonDaAllArticoloSpostatoIlTributoDiUnArticoloMaiMemorizzato)
{
    for (const char* separatore : {",", "."}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        QuattroArticoli();
        const QString righe = QStringLiteral("SELECT Bol32Articolo || ':' || RTRIM(Bol47Tributo1) FROM ModelloTributi "
                                             "WHERE BolBaseRif = ? ORDER BY Bol32Articolo");

        ApriTestata();
        visite.push_back([&](editor::FexCorpo& w) {
            Esegui(w, Avanti);
            ASSERT_TRUE(w.Caption().endsWith("ARTICOLO N.   2   su  4")) << w.Caption().toStdString();
            const QString errore = testsupport::ScriveAltroProgramma(
                shared::avvio.PercorsoDogana, QStringLiteral("ModelloTributi"), {chiave, 5},
                {{QStringLiteral("BolBaseRif"), chiave},
                 {QStringLiteral("Bol32Articolo"), 5},
                 {QStringLiteral("Bol47Tributo1"), QStringLiteral("407")},
                 {QStringLiteral("Bol47TotaleImporto"), QStringLiteral("20.00")}});
            ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
            ASSERT_EQ(Righe(righe, {chiave}), "1:A00;2:A00;5:407");
            Esegui(w, Inserisci);
            ASSERT_TRUE(w.Caption().endsWith("ARTICOLO N.   2   su  5")) << w.Caption().toStdString();
            EXPECT_EQ(Righe(righe, {chiave}), "1:A00;3:A00") << "the moved article 4, now 5, inherited a line";
            EXPECT_DOUBLE_EQ(InTestata(chiave).tributi, 150);
            Esegui(w, Uscita);
        });
        Premi(Azione::Articoli);
        Chiudi(Azione::Conferma);
        ConfrontaConLeRighe(chiave);
        EXPECT_DOUBLE_EQ(InTestata(chiave).tributi, 150);
    }
}

// Another program stores an article while the header's CONFERMA asks its questions, after the
// header's first sum: the header stored counts the rows as its save's transaction finds them.
TEST_F(TotaliTestata, UnArticoloMemorizzatoDaAltriDuranteLeDomandeVieneContato)
{
    Articolo(chiave, 1, QStringLiteral("MERCE 1"), false);
    // Box 49's "S" with no register series: CONFERMA asks for the exporter's missing data.
    Db().execute("UPDATE Modellobase SET BolDFS = 'S' WHERE BolKey = ?", {chiave});
    ApriTestata();
    int nuovo = 1;
    risposte.onShow = [&](const forms::ShownBox& b) {
        // Each completeness question: one more article stored by the other program before it is
        // answered.
        if (b.text.contains(QLatin1String("INCOMPLETI")))
            Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol35Lordo, Bol38Netto) "
                         "VALUES (?, ?, '84713000', '7', '5')",
                         {chiave, ++nuovo});
        risposte.push(forms::vbYes);
    };
    Chiudi(Azione::Conferma);
    ASSERT_GT(nuovo, 2) << "no question after the header's first sum";
    ConfrontaConLeRighe(chiave);
    EXPECT_EQ(InTestata(chiave).articoli, nuovo);
}

// Each road a command of one kind takes between the stored rows and the header's exits.
TEST_F(TotaliTestata, OgniStradaLasciaLaTestataSulleRighe)
{
    struct Caso {
        const char* nome;
        std::vector<std::function<void(editor::FexCorpo&)>> visite;
        Azione uscita;
    };
    // Two stored articles to begin with: gross 100 + 90, net 90 + 80, 5 + 6 packages.
    const auto due = [this] {
        for (const char* tabella : {"ModelloArticoli", "ModelloTributi", "ModelloDocAll"})
            Db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella)));
        Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol33Taric8, Bol35Lordo, Bol38Netto, "
                     "BolQtaColli1, BolFatturaMoneta, BolFatturaImportoLit, BolFatturaImportoVal, BolFatturaCambio) "
                     "VALUES (?, 1, '84713000', '100', '90', 5, ?, 1000, 1000, 1), "
                     "(?, 2, '84713000', '90', '80', 6, ?, 500, 500, 1)",
                     {chiave, shared::avvio.ValutaNazionale, chiave, shared::avvio.ValutaNazionale});
        Db().execute("UPDATE Modellobase SET Bol05Articoli = 2, Bol06TotaleColli = 11, Bol22ImportoFatturato = 1500, "
                     "BolTotaleLordo = 190, BolTotaleNetto = 170, Bol47TotaleImporto = 0 WHERE BolKey = ?",
                     {chiave});
    };
    // A duty line of 10000 stored from the article on screen, the article left unsaved.
    const auto liquida = [this](editor::FexCorpo& w) {
        importoTributo = 100000;
        Esegui(w, Liquidazione);
        Esegui(w, Uscita);
    };
    const Caso casi[] = {
        // The article's own CONFERMA stores its packages: the header abandoned counts them.
        {"articolo confermato, testata abbandonata",
         {[this](editor::FexCorpo& w) {
             Valori(w, 12, 100, 90, 1000);
             Esegui(w, Conferma);
         }},
         Azione::UscitaSi},
        {"articolo lasciato con TESTATA, testata abbandonata",
         {[this](editor::FexCorpo& w) {
             Valori(w, 3, 150, 90, 1000);
             Esegui(w, TornaTestata);
         }},
         Azione::UscitaSi},
        // AGGIUNGI and the new article's documents confirmed, the articles left: nothing stored
        // but the first article, the masses still the rows'.
        {"AGGIUNGI senza memorizzare, CONFERMA",
         {[this](editor::FexCorpo& w) {
             Esegui(w, Aggiungi);
             Esegui(w, Uscita);
         }},
         Azione::Conferma},
        {"un tributo liquidato, testata abbandonata", {liquida}, Azione::UscitaSi},
        {"un tributo liquidato, CONFERMA", {liquida}, Azione::Conferma},
        {"ELIMINA, PIEDE e STAMPA",
         {[this](editor::FexCorpo& w) {
             Esegui(w, Elimina);
             Esegui(w, Uscita);
         }},
         Azione::PiedeStampa},
        {"INSERISCI, avanti, PIEDE dell'articolo",
         {[this](editor::FexCorpo& w) {
             Esegui(w, Inserisci);
             Valori(w, 1, 1, 1, 1);
             Esegui(w, Avanti);
             Esegui(w, Piede);
         }},
         Azione::Conferma},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        due();
        ApriTestata();
        for (const auto& v : c.visite)
            visite.push_back(v);
        Premi(Azione::Articoli);
        if (testata->Loaded())
            Chiudi(c.uscita);
        ConfrontaConLeRighe(chiave);
        EXPECT_GE(SommeRighe(chiave).articoli, 1);
        visite.clear();
    }
}

// Generated sessions: the header opened, the articles window visited with random commands on
// random values, the header left by a random exit; after each the stored header is compared with
// the stored rows. The seed is printed when a comparison fails.
TEST_F(TotaliTestata, SequenzeGenerateLascianoLaTestataSulleRighe)
{
    const int comandiArticolo[] = {Indietro, Avanti, Liquidazione, Inserisci, Aggiungi, Elimina, AggiungiELiquida};
    const int usciteArticoli[] = {Conferma, Piede, TornaTestata, Uscita};
    const Azione usciteTestata[] = {Azione::Articoli, Azione::Conferma, Azione::UscitaSi, Azione::PiedeConferma,
                                    Azione::PiedeStampa};
    for (const char* separatore : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(QString::fromLatin1(separatore));
        for (quint32 seme = 1; seme <= 12; ++seme) {
            SCOPED_TRACE("seme " + std::to_string(seme) + " " + separatore);
            QRandomGenerator caso(seme);
            for (const char* tabella : {"ModelloArticoli", "ModelloTributi", "ModelloDocAll"})
                Db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabella)));
            for (int sessione = 0; sessione < 4; ++sessione) {
                SCOPED_TRACE("sessione " + std::to_string(sessione));
                ApriTestata();
                const auto visita = [this, &caso, &comandiArticolo, &usciteArticoli](editor::FexCorpo& w) {
                    const int passi = caso.bounded(5);
                    for (int p = 0; p < passi && w.Loaded() && w.Visible(); ++p) {
                        Valori(w, caso.bounded(1, 50), caso.bounded(1, 2000) / 4.0, caso.bounded(1, 1000) / 8.0,
                               caso.bounded(1, 100000) / 100.0);
                        const int comando = comandiArticolo[caso.bounded(int(std::size(comandiArticolo)))];
                        const int pulsante = comando == AggiungiELiquida ? int(Aggiungi) : comando;
                        if (!w.CmdA[pulsante].Visible() || !w.CmdA[pulsante].Enabled())
                            continue;
                        importoTributo = caso.bounded(1, 5000);
                        Esegui(w, comando);
                        // What a program killed now leaves: every command's write holds the
                        // header's totals with its rows.
                        ConfrontaConLeRighe(chiave, false);
                    }
                    if (w.Loaded() && w.Visible())
                        Esegui(w, usciteArticoli[caso.bounded(int(std::size(usciteArticoli)))]);
                };
                for (int azione = 0; azione < 4 && testata->Loaded(); ++azione) {
                    const Azione comando = usciteTestata[caso.bounded(int(std::size(usciteTestata)))];
                    visite.clear();
                    if (comando == Azione::Articoli || comando == Azione::Conferma)
                        visite.push_back(visita);
                    Premi(comando);
                }
                visite.clear();
                if (testata->Loaded())
                    Chiudi(caso.bounded(2) ? Azione::Conferma : Azione::UscitaSi);
                ConfrontaConLeRighe(chiave);
                if (HasFailure())
                    return;
            }
        }
    }
}

} // namespace
