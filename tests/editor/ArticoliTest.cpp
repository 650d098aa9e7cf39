// The articles window: loading, showing and reading back an article, its buttons and status texts.
#include "AiutoArticoli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "support/testilunghi.h"

#include "details/GesNctsA.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QWidget>
#include <set>

using namespace aiutoarticoli;

namespace {

class Articoli : public ConArticoli {};

// The article's row of model `chiave` (its first article: the columns its table walk reads and
// writes, and the container marks) and its documents row, as a window's test plants them.
std::vector<testsupport::TabellaPiantata> TabelleArticoloEDocumenti(qint32 chiave)
{
    return {
        {QStringLiteral("ModelloArticoli"), QStringLiteral("BolBaseRif = %1 AND Bol32Articolo = 1").arg(chiave),
         [](const QString& n) {
             return !n.startsWith(QLatin1String("BolCntSigla")) &&
                    !testsupport::TestoDelleDueVie(model::ColonneArticolo(), n);
         }},
        {QStringLiteral("ModelloDocAll"), QStringLiteral("BolBaseRif = %1 AND BolBaseArt = 1").arg(chiave),
         [](const QString& n) { return testsupport::ColonnaNumerica(model::ColonneDocumenti(), n); }},
    };
}

TEST_F(Articoli, TitoloConChiaveArticoloENumero)
{
    for (int n = 1; n <= 3; ++n)
        Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n));
    Apri(2, 3);
    EXPECT_EQ(f->Caption(), QStringLiteral("  BOLLA N.  %1               ARTICOLO N.   2   su  3").arg(chiave));
    EXPECT_EQ(box(5).Text(), "MERCE 2");
    EXPECT_EQ(box(0).Text(), "2");
    EXPECT_EQ(aperto.modello.Testata.Bol05Articoli, "3 ");
    EXPECT_TRUE(aperto.ArticoliAperti);
    f->Unload();
    EXPECT_FALSE(aperto.ArticoliAperti);
    EXPECT_FALSE(aperto.tabelle.TabArticoliAperta);
}

TEST_F(Articoli, ArticoloZeroCaricaIlPrimoEOltreIlNumeroLoAlza)
{
    Articolo(chiave, 1, QStringLiteral("PRIMO"));
    Apri(0, 1);
    EXPECT_EQ(aperto.ArticoloCorrente, 1);
    EXPECT_EQ(box(5).Text(), "PRIMO");
    aperto.ArticoloCorrente = 5;
    f->CaricaSingolo();
    EXPECT_EQ(aperto.NumeroArticoli, 5);
    EXPECT_TRUE(f->Caption().endsWith("ARTICOLO N.   5   su  5"));
    // No stored row: the boxes start cleared, box 31 line 1 "IND.-".
    EXPECT_EQ(box(5).Text(), "IND.-");
    EXPECT_EQ(box(1).Text(), "");
    EXPECT_EQ(box(21).Text(), "  ");
    EXPECT_EQ(box(0).Text(), "5");
}

// Buttons as seen: "-" hidden, "<" previous, ">" next, C CONFERMA, P PIEDE, L, I, A, E, T, U, M.
QString Pulsanti(const editor::FexCorpo& f)
{
    QString s;
    const char* sigle = "C<>LIAEPTUM";
    for (int i = 0; i <= 10; ++i)
        s += f.CmdA[i].Visible() ? QChar::fromLatin1(sigle[i]) : QLatin1Char('-');
    return s;
}

TEST_F(Articoli, PulsantiPerPosizioneStatoETipoDiModello)
{
    struct Caso {
        const char* tipo;
        int stato, corrente, numero;
        const char* attesi;
    };
    const Caso casi[] = {
        {"N", 2, 1, 3, "C->LIAEPTUM"}, {"N", 2, 2, 3, "C<>LIAEPTUM"}, {"N", 2, 3, 3, "C<-LIAEPTUM"},
        {"N", 2, 1, 1, "C--LIAEPTUM"}, {"N", 0, 1, 3, "-->LIAE-TUM"}, {"N", 0, 2, 3, "-<>LIAE-TUM"},
        {"N", 0, 3, 3, "C<-LIAEPTUM"}, {"N", 0, 1, 1, "C--LIAEPTUM"}, {"S", 0, 2, 3, "C--L---PTUM"},
        {"S", 2, 1, 1, "C--L---PTUM"},
    };
    Apri(1, 1);
    for (const Caso& c : casi) {
        aperto.ModelloCumulativo = QString::fromLatin1(c.tipo);
        aperto.StatoModello = c.stato;
        aperto.ArticoloCorrente = c.corrente;
        aperto.NumeroArticoli = c.numero;
        f->ImpostaPulsanti();
        EXPECT_EQ(Pulsanti(*f), QString::fromLatin1(c.attesi))
            << c.tipo << " stato " << c.stato << " articolo " << c.corrente << " di " << c.numero;
    }
    f->NascondiPulsanti();
    EXPECT_EQ(Pulsanti(*f), "-----------");
}

// An article with a value in every box, read through the model store.
void ArticoloCompleto(qint32 chiave)
{
    Db().execute(
        "INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1, Bol31Descrizione2, "
        "Bol31Descrizione8, Bol33Taric8, Bol33Taric2, Bol33Addizionale1, Bol33Addizionale2, Bol34POrigineA, "
        "Bol34POrigineB, Bol35Lordo, Bol37Regime, Bol37RegimeSpeciale, Bol38Netto, Bol39Contingenti, "
        "Bol40PrecAllibramento, Bol41SecondaUnita, Bol42PrezzoArticolo, Bol44Descrizione1, Bol44Descrizione4, "
        "BolCoDiceMS, Bol46ValoreStatistico) VALUES (?, 1, 'MACCHINE', '~10 CARTONI', 'ULTIMA RIGA', '84713000', "
        "'00', 'A123', 'B456', 'IT', 'MI', 1250.5, '1000', 'E51', 1100.25, '0987', 'X-123', 12, 100.5, "
        "'N380 FATTURA 12', '~RIGA PICCOLA', 'AB1', 1350.75)",
        {chiave});
}

TEST_F(Articoli, ArticoloMostratoERilettoNonCambiaConEntrambiISeparatori)
{
    ArticoloCompleto(chiave);
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        SCOPED_TRACE(sep.toStdString());
        shared::ImpostaSeparatoreDecimale(sep);
        Apri(1, 1);
        EXPECT_EQ(box(20).Text(), QStringLiteral("1250") + sep + QStringLiteral("5"));
        EXPECT_EQ(box(24).Text(), QStringLiteral("1100") + sep + QStringLiteral("25"));
        EXPECT_EQ(box(30).Text(), QStringLiteral("1350") + sep + QStringLiteral("75"));
        EXPECT_EQ(box(6).Text(), "10 CARTONI");
        EXPECT_EQ(box(16).Text(), "RIGA PICCOLA");
        EXPECT_EQ(box(21).Text() + box(22).Text(), "1000");
        const model::RecordArticolo letto = aperto.modello.Articolo;
        f->LeggiVideo();
        model::RecordArticolo riletto = aperto.modello.Articolo;
        riletto.Bol43MV = letto.Bol43MV; // read back as one blank
        EXPECT_EQ(riletto, letto);
        // Saved through TESTATA and read back from the table.
        comando(8);
        EXPECT_EQ(
            Righe("SELECT Bol35Lordo, Bol38Netto, Bol41SecondaUnita, Bol42PrezzoArticolo, RTRIM(Bol31Descrizione2), "
                  "RTRIM(Bol44Descrizione4), Bol37Regime, RTRIM(Bol40PrecAllibramento) FROM ModelloArticoli "
                  "WHERE BolBaseRif = ?",
                  {chiave})
                .toStdString(),
            std::string("1250.5|1100.25|12.0|100.5|~10 CARTONI|~RIGA PICCOLA|1000|X-123"));
        f->Unload();
    }
}

// Numbers another program stored wider than their fields, or with more decimals: shown whole, and
// stored as they were by CONFERMA when the box is not changed; a value typed is stored as typed.
TEST_F(Articoli, NumeriPiuLarghiDelCampoMostratiInteriESalvatiComeErano)
{
    struct Caso {
        const char* colonna;
        int casella; // -1: no box (carried)
        double valore;
        const char* mostrato; // "." for the locale's separator
    };
    const Caso casi[] = {
        {"Bol35Lordo", editor::CasLordo, 123456789012345.5, "123456789012345.5"},
        {"Bol38Netto", editor::CasNetto, 12345678901234, "12345678901234"},
        {"Bol41SecondaUnita", editor::CasUnita, 1234567890.12345, "1234567890.12345"},
        {"Bol42PrezzoArticolo", editor::CasPrezzo, 123456789012.345678, "123456789012.34567"},
        {"Bol45Aggiustamento", -1, 12345678901.25, nullptr},
        {"Bol46ValoreStatistico", editor::CasStatistico, 123456789012.345, "123456789012.345"},
    };
    // The column's value as the table holds it.
    const auto Memorizzato = [this](const char* colonna) {
        auto rs = Db().openSnapshot(
            QStringLiteral("SELECT %1 FROM ModelloArticoli WHERE BolBaseRif = ?").arg(QLatin1String(colonna)),
            {chiave});
        return rs->field(0).value().toDouble();
    };
    Articolo(chiave, 1, QStringLiteral("MERCE"), false);
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        SCOPED_TRACE(sep.toStdString());
        shared::ImpostaSeparatoreDecimale(sep);
        for (const Caso& c : casi)
            Db().execute(
                QStringLiteral("UPDATE ModelloArticoli SET %1 = ? WHERE BolBaseRif = ?").arg(QLatin1String(c.colonna)),
                {c.valore, chiave});
        Apri(1, 1);
        for (const Caso& c : casi) {
            if (c.casella >= 0) {
                EXPECT_EQ(box(c.casella).Text(), QString::fromLatin1(c.mostrato).replace(QLatin1Char('.'), sep))
                    << c.colonna;
                // Wider than the box: the box says that it goes on.
                EXPECT_TRUE(box(c.casella).Cut()) << c.colonna;
            }
        }
        comando(0); // CONFERMA
        EXPECT_FALSE(f->Loaded());
        for (const Caso& c : casi)
            EXPECT_EQ(Memorizzato(c.colonna), c.valore) << c.colonna;

        // A value typed over one of them is the user's: stored as typed, the others kept.
        Apri(1, 1);
        g->riscrivi(editor::CasNetto, QStringLiteral("15") + sep + QStringLiteral("5"));
        comando(0);
        EXPECT_FALSE(f->Loaded());
        EXPECT_EQ(Memorizzato("Bol35Lordo"), 123456789012345.5);
        EXPECT_EQ(Memorizzato("Bol38Netto"), 15.5);

        // Typed as the field held the stored value cut, the number typed is stored all the same.
        Db().execute("UPDATE ModelloArticoli SET Bol38Netto = 12345678901234 WHERE BolBaseRif = ?", {chiave});
        Apri(1, 1);
        g->riscrivi(editor::CasNetto, QStringLiteral("12345678901"));
        comando(0);
        EXPECT_FALSE(f->Loaded());
        EXPECT_EQ(Memorizzato("Bol38Netto"), 12345678901);
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

// Lines of boxes 31 and 44 another program stored longer than their columns: kept whole by a
// CONFERMA that did not touch them; a line typed over is stored as typed.
TEST_F(Articoli, RigheLungheDiUnAltroProgrammaSalvateComeErano)
{
    Articolo(chiave, 1, QStringLiteral("MERCE"), false);
    const QString compressa = "~" + QString(80, 'A');
    const QString lunga = QString(100, 'B');
    const QString descrizione = QString(80, 'C');
    // The field's last place a blank: line 1 of box 31 (66), line 4 of box 44 (73).
    const QString riga1 = QString(65, 'X') + " TAIL";
    const QString riga44 = QString(72, 'W') + " QQQ";
    // Written by another program of the suite, which checks no width.
    QProcess altro;
    altro.start(QStringLiteral("bash"),
                {QStringLiteral(SARVEL_SOURCE_DIR "/tests/scripts/altro-programma.sh"), testsupport::buildDir(),
                 Db().path(),
                 QStringLiteral("UPDATE ModelloArticoli SET Bol44Descrizione1 = '%1', Bol44Descrizione3 = '%2', "
                                "Bol31Descrizione3 = '%3', Bol31Descrizione1 = '%4', Bol44Descrizione4 = '%5' "
                                "WHERE BolBaseRif = %6;")
                     .arg(compressa, lunga, descrizione, riga1, riga44)
                     .arg(chiave)});
    ASSERT_TRUE(altro.waitForFinished(15000));
    ASSERT_EQ(altro.exitCode(), 0) << altro.readAllStandardError().toStdString();
    const auto memorizzate = [this] {
        return Righe("SELECT Bol44Descrizione1 || '|' || Bol44Descrizione3 || '|' || Bol31Descrizione3 || '|' || "
                     "Bol31Descrizione1 || '|' || Bol44Descrizione4 FROM ModelloArticoli WHERE BolBaseRif = ?",
                     {chiave});
    };
    const QString intere = compressa + "|" + lunga + "|" + descrizione + "|" + riga1 + "|" + riga44;
    Apri(1, 1);
    EXPECT_TRUE(box(editor::CasMenzioni3).Cut()); // wider than the box: it says that it goes on
    EXPECT_EQ(box(editor::CasDescrizione1).Text(), riga1);
    EXPECT_EQ(box(editor::CasMenzioni4).Text(), riga44);
    EXPECT_TRUE(box(editor::CasDescrizione1).Cut());
    comando(0); // CONFERMA
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(memorizzate(), intere);
    // Opened and confirmed again: still whole.
    Apri(1, 1);
    comando(0);
    EXPECT_EQ(memorizzate(), intere);
    // Line 3 of box 44 typed over: the user's text.
    Apri(1, 1);
    g->riscrivi(editor::CasMenzioni3, QStringLiteral("NUOVA"));
    comando(0);
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(memorizzate(), compressa + "|NUOVA|" + descrizione + "|" + riga1 + "|" + riga44);
}

// Every text column of the article's row its table walk reads and writes, of its documents row and
// its container marks, read from the schema and planted longer than their columns by another
// program (the column's last place a blank, a letter; or a text ending before it): the article's
// CONFERMA, through "GESTIONE DOCUMENTI" and its CONFERMA with nothing typed (each question forced),
// stores each as planted, and a text changed only past the column's places (the blank and the last
// word deleted) in the articles or the documents window as typed. The documents window's boxes show
// theirs with the cut mark.
TEST_F(Articoli, OgniTestoLungoDellArticoloEDeiDocumentiRestaInteroOCambiaComeScritto)
{
    Articolo(chiave, 1, QStringLiteral("MERCE"));
    Db().execute("UPDATE ModelloDocAll SET BolDocNum = 15 WHERE BolBaseRif = ?", {chiave});
    Db().execute("UPDATE ModelloArticoli SET BolCntNum = 15 WHERE BolBaseRif = ?", {chiave});
    const auto tabelle = TabelleArticoloEDocumenti(chiave);
    // The columns the save puts its own value into, seen in the first round.
    std::set<QString> propri;
    for (const testsupport::GiroLungo giro : testsupport::GiriLunghi) {
        SCOPED_TRACE(int(giro.forma) * 10 + giro.cambia);
        std::vector<testsupport::TestoPiantato> testi[2];
        for (size_t k = 0; k < 2; ++k) {
            testi[k] = testsupport::TestiDelloSchema(Db(), tabelle[k].nome, tabelle[k].dove, giro.forma,
                                                     tabelle[k].lasciata, int(k) * 100);
            ASSERT_EQ(testsupport::PiantaTesti(Db(), tabelle[k].nome, tabelle[k].dove, testi[k]), QString());
        }
        ASSERT_EQ(testi[1].size(), 15u * 4);
        aperto.modello.Testata.Bol19Ctr = QStringLiteral("1");
        Apri(1, 1);
        std::set<QString> mostrati;
        std::vector<forms::TextBox*> caselle;
        for (int i = f->Txt.LBound(); i <= f->Txt.UBound(); ++i)
            if (f->Txt.exists(i))
                caselle.push_back(&box(i));
        // Shown whole (the mark where a box is narrower than its text: tested apart).
        testsupport::CaselleConTestiLunghi(caselle, testi[0], giro.cambia, false, mostrati);
        bool confermata = false;
        forms::test::ModalWindow<details::GesNctsA> finestra("GesNctsA", [&](details::GesNctsA& w) {
            std::vector<forms::TextBox*> righe;
            for (int b = 1; b <= details::UltimoContenitore; ++b)
                righe.push_back(&w.Txt(b));
            for (const auto& t : testi)
                testsupport::CaselleConTestiLunghi(righe, t, giro.cambia, true, mostrati);
            forms::test::click(w.Cmdv[0]); // CONFERMA
            confermata = !w.Loaded();
        });
        risposte.onShow = [&](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        comando(0); // CONFERMA
        risposte.onShow = nullptr;
        EXPECT_EQ(finestra.runs(), 1);
        EXPECT_TRUE(confermata);
        EXPECT_FALSE(f->Loaded());
        if (giro.forma != testsupport::FormaLunga::Dentro) {
            for (const char* c : {"Bol31Descrizione1", "Bol44Descrizione4", "BolCntSigla1", "BolCntSigla15",
                                  "BolDocDes1", "BolDocCod15", "BolDocNaz7", "BolDocUM3"})
                EXPECT_TRUE(mostrati.count(QString::fromLatin1(c))) << c;
        }
        for (size_t k = 0; k < 2; ++k)
            for (const auto& t : testi[k]) {
                const QString scritto = Righe(
                    QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.colonna, tabelle[k].nome, tabelle[k].dove), {});
                if (giro.forma == testsupport::FormaLunga::Dentro && scritto.trimmed() != t.testo)
                    propri.insert(t.colonna);
                else if (!propri.count(t.colonna))
                    testsupport::ControllaScritto(t, scritto, giro.cambia && mostrati.count(t.colonna));
            }
        EXPECT_LE(propri.size(), 6u);
    }
}

// Every text column of the article's row its table walk reads and writes, of its documents row and
// its container marks, read from the schema, planted longer than its column by another program and
// typed over in its box still longer than its column (a character deleted): the article's
// CONFERMA and the documents window's are refused naming the text, one box after another, each box
// then given back its whole text; once taken, every column is stored as planted.
TEST_F(Articoli, OgniTestoLungoBattutoAncoraPiuLungoDellaColonnaEDetto)
{
    Articolo(chiave, 1, QStringLiteral("MERCE"));
    Db().execute("UPDATE ModelloDocAll SET BolDocNum = 15 WHERE BolBaseRif = ?", {chiave});
    Db().execute("UPDATE ModelloArticoli SET BolCntNum = 15 WHERE BolBaseRif = ?", {chiave});
    const auto tabelle = TabelleArticoloEDocumenti(chiave);
    std::vector<QString> messaggi;
    for (const testsupport::FormaLunga forma : {testsupport::FormaLunga::Spazio, testsupport::FormaLunga::Lettera}) {
        SCOPED_TRACE(int(forma));
        std::vector<testsupport::TestoPiantato> testi[2];
        for (size_t k = 0; k < 2; ++k) {
            testi[k] = testsupport::TestiDelloSchema(Db(), tabelle[k].nome, tabelle[k].dove, forma, tabelle[k].lasciata,
                                                     int(k) * 100);
            ASSERT_EQ(testsupport::PiantaTesti(Db(), tabelle[k].nome, tabelle[k].dove, testi[k]), QString());
        }
        aperto.modello.Testata.Bol19Ctr = QStringLiteral("1");
        Apri(1, 1);
        std::vector<forms::TextBox*> caselle;
        for (int i = f->Txt.LBound(); i <= f->Txt.UBound(); ++i)
            if (f->Txt.exists(i))
                caselle.push_back(&box(i));
        std::vector<testsupport::TestoAccorciato> accorciati[2];
        accorciati[0] = testsupport::AccorciaTestiLunghi(caselle, testi[0]);
        std::set<QString> detti[2];
        forms::test::ModalWindow<details::GesNctsA> finestra("GesNctsA", [&](details::GesNctsA& w) {
            std::vector<forms::TextBox*> righe;
            for (int b = 1; b <= details::UltimoContenitore; ++b)
                righe.push_back(&w.Txt(b));
            // A document's country has its own road (no country of the document when it would be cut).
            for (const auto& t : testi) {
                auto a = testsupport::AccorciaTestiLunghi(righe, t);
                std::erase_if(a, [](const testsupport::TestoAccorciato& c) {
                    if (!c.piantato->colonna.startsWith(QLatin1String("BolDocNaz")))
                        return false;
                    c.box->setText(c.piantato->testo);
                    return true;
                });
                accorciati[1].insert(accorciati[1].end(), a.begin(), a.end());
            }
            detti[1] = testsupport::RifiutiUnoAUno(accorciati[1], [&] {
                messaggi.clear();
                forms::test::click(w.Cmdv[0]); // CONFERMA
                return w.Loaded() && !messaggi.empty() ? messaggi.back() : QString();
            });
            if (w.Loaded())
                forms::test::click(w.Cmdv[1]);
        });
        risposte.onShow = [&](const forms::ShownBox& b) {
            messaggi.push_back(b.text);
            risposte.push(forms::vbYes);
        };
        detti[0] = testsupport::RifiutiUnoAUno(accorciati[0], [&] {
            messaggi.clear();
            comando(0); // CONFERMA
            return f->Loaded() && finestra.runs() == 0 && !messaggi.empty() ? messaggi.back() : QString();
        });
        risposte.onShow = nullptr;
        EXPECT_EQ(finestra.runs(), 1);
        EXPECT_FALSE(f->Loaded());
        EXPECT_GE(accorciati[0].size(), 10u);
        EXPECT_GE(accorciati[1].size(), 15u * 3);
        for (const auto& a : accorciati[0])
            EXPECT_TRUE(detti[0].count(a.piantato->colonna)) << a.piantato->colonna.toStdString();
        for (const auto& a : accorciati[1])
            EXPECT_TRUE(detti[1].count(a.piantato->colonna)) << a.piantato->colonna.toStdString();
        for (size_t k = 0; k < 2; ++k)
            for (const auto& t : testi[k]) {
                const bool accorciato = std::any_of(accorciati[0].begin(), accorciati[0].end(),
                                                    [&](const auto& a) { return a.piantato->colonna == t.colonna; }) ||
                                        std::any_of(accorciati[1].begin(), accorciati[1].end(),
                                                    [&](const auto& a) { return a.piantato->colonna == t.colonna; });
                if (accorciato) {
                    EXPECT_EQ(Righe(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                        .arg(t.colonna, tabelle[k].nome, tabelle[k].dove),
                                    {}),
                              t.testo)
                        << t.colonna.toStdString();
                }
            }
    }
}

// A document whose stored description is longer than its column cannot move up a row (a row above
// emptied) nor be typed over still longer: said, the box given back, nothing stored cut.
TEST_F(Articoli, UnTestoLungoDeiDocumentiCheCambiaPostoODiventaAltroEDetto)
{
    Articolo(chiave, 1, QStringLiteral("MERCE"));
    const QString lunga = QStringLiteral("FATTURA 123456789012345");
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  Db().path(), QStringLiteral("UPDATE ModelloDocAll SET BolDocNum = 2, BolDocCod1 = 'N380', "
                                              "BolDocCod2 = 'N380', BolDocDes2 = '%1' WHERE BolBaseRif = %2;")
                                   .arg(lunga)
                                   .arg(chiave)),
              QString());
    for (const bool sposta : {true, false}) {
        SCOPED_TRACE(sposta);
        Apri(1, 1);
        std::vector<QString> messaggi;
        forms::test::ModalWindow<details::GesNctsA> finestra("GesNctsA", [&](details::GesNctsA& w) {
            EXPECT_EQ(w.Txt(details::CasellaTipo(2) + 3).Text(), lunga);
            if (sposta)
                w.Txt(details::CasellaTipo(1)).setText(QString());
            else
                w.Txt(details::CasellaTipo(2) + 3).setText(lunga.chopped(1));
            risposte.onShow = [&](const forms::ShownBox& b) {
                messaggi.push_back(b.text);
                risposte.push(forms::vbYes);
            };
            forms::test::click(w.Cmdv[0]);
            risposte.onShow = nullptr;
            EXPECT_TRUE(w.Loaded());
            forms::test::click(w.Cmdv[1]); // USCITA
        });
        comando(0);
        EXPECT_EQ(finestra.runs(), 1);
        ASSERT_FALSE(messaggi.empty());
        EXPECT_EQ(messaggi.back(), QStringLiteral("2) TESTO \"%1\" TROPPO LUNGO:\nIL DOCUMENTO CONSERVA AL MASSIMO 20 "
                                                  "CARATTERI")
                                       .arg(sposta ? lunga : lunga.chopped(1)));
        if (f->Loaded())
            f->Unload();
        EXPECT_EQ(
            Righe(QStringLiteral("SELECT BolDocNum, BolDocDes2 FROM ModelloDocAll WHERE BolBaseRif = ?"), {chiave}),
            "2|" + lunga);
    }
}

// Box 35 takes one decimal separator, typed or pasted, under either separator: the gross mass read
// back is the one the box shows, never 0 in place of a typed amount.
TEST_F(Articoli, Casella35ConUnSoloSeparatoreDecimale)
{
    ArticoloCompleto(chiave); // box 35 holds 1250.5
    const struct {
        bool incollato;
        const char* testo;
        const char* virgola; // shown with "," as separator
        const char* punto;   // with "."
        double lordo;
    } casi[] = {
        {false, "1.234,5", "1,2345", "1.2345", 1.2345},
        {false, "1,2,3", "1,23", "1.23", 1.23},
        {true, "1.234,5", "1250,5", "1250.5", 1250.5},
        {true, "7,25", "7,25", "7.25", 7.25},
    };
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        shared::ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            const std::string nome =
                std::string(c.incollato ? "incollato " : "digitato ") + c.testo + " sep " + sep.toStdString();
            Apri(1, 1);
            if (c.incollato) {
                g->fuoco(20); // the text selected: the paste replaces it
                QApplication::clipboard()->setText(QString::fromLatin1(c.testo));
                g->tasto('V', forms::vbCtrlMask);
            } else {
                g->riscrivi(20, QString::fromLatin1(c.testo));
            }
            EXPECT_EQ(box(20).Text(), QString::fromLatin1(sep == "," ? c.virgola : c.punto)) << nome;
            f->LeggiVideo();
            double lordo = 0;
            EXPECT_TRUE(shared::LeggiNumero(aperto.modello.Articolo.Bol35Lordo.trimmed(), lordo)) << nome;
            EXPECT_DOUBLE_EQ(lordo, c.lordo) << nome;
            f->Unload();
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

// A mass box takes no minus: typed where it would make no number it is refused as any other
// refused key, a paste that brings one is not made; a separator typed first shows "0" before it.
// What the box shows is what CONFERMA stores, under either separator.
TEST_F(Articoli, LeMasseNonPrendonoIlMenoEConfermaMemorizzaCioCheSiVede)
{
    const struct {
        bool incollato;
        const char* lordo; // typed or pasted into box 35 (its text replaced)
        const char* netto; // into box 38
        const char* lordoVisto;
        const char* nettoVisto;  // with "," as separator
        const char* memorizzati; // as the table holds them
    } casi[] = {
        {false, "12", "3-", "12", "3", "12.0|3.0"},
        {false, "5-5", "4", "55", "4", "55.0|4.0"},
        {false, "-12", ",5", "12", "0,5", "12.0|0.5"},
        {true, "12", "3-", "12", "9,5", "12.0|9.5"}, // the paste refused: the stored 9.5 stays
        {true, "-7", "2,5", "10,5", "2,5", "10.5|2.5"},
    };
    Articolo(chiave, 1, QStringLiteral("MERCE"), false); // masses 10.5 and 9.5
    for (const QString& sep : {QStringLiteral(","), QStringLiteral(".")}) {
        shared::ImpostaSeparatoreDecimale(sep);
        for (const auto& c : casi) {
            const std::string nome = std::string(c.incollato ? "incollati " : "digitati ") + c.lordo + " " + c.netto +
                                     " sep " + sep.toStdString();
            Db().execute("UPDATE ModelloArticoli SET Bol35Lordo = 10.5, Bol38Netto = 9.5 WHERE BolBaseRif = ?",
                         {chiave});
            Apri(1, 1);
            for (const auto& [casella, testo] : {std::pair{20, c.lordo}, std::pair{24, c.netto}}) {
                if (c.incollato)
                    g->incolla(box(casella), QString::fromLatin1(testo));
                else
                    g->riscrivi(casella, QString::fromLatin1(testo));
            }
            const auto visto = [&sep](const char* t) { return QString::fromLatin1(t).replace(',', sep); };
            EXPECT_EQ(box(20).Text(), visto(c.lordoVisto)) << nome;
            EXPECT_EQ(box(24).Text(), visto(c.nettoVisto)) << nome;
            comando(0); // CONFERMA
            EXPECT_FALSE(f->Loaded()) << nome;
            EXPECT_EQ(Righe("SELECT Bol35Lordo, Bol38Netto FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}),
                      QString::fromLatin1(c.memorizzati))
                << nome;
        }
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(Articoli, RigaCompressaMostrataInPiccoloERiscrittaConLaTilde)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione2) VALUES (?, 1, ?)",
                 {chiave, QStringLiteral("~ABC   ")});
    Apri(1, 1);
    EXPECT_EQ(box(6).Text(), "ABC");
    EXPECT_EQ(box(6).FontSize(), 7.5);
    EXPECT_EQ(box(6).MaxLength(), 72);
    EXPECT_TRUE(f->Lcpx[1].Visible());
    EXPECT_FALSE(f->Lcpx[0].Visible());
    EXPECT_EQ(box(5).FontSize(), 11);
    f->LeggiVideo();
    EXPECT_EQ(aperto.modello.Articolo.Bol31Descrizione2.rtrimmed(), "~ABC");

    // Emptied, the compressed row is stored blank and shown normal the next time.
    box(6).setText(QStringLiteral(" "));
    comando(8);
    EXPECT_EQ(Righe("SELECT Bol31Descrizione2 FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}), "");
    f->CaricaSingolo();
    EXPECT_EQ(box(6).MaxLength(), 43);
    EXPECT_FALSE(f->Lcpx[1].Visible());
}

// A line longer than its normal width, stored without "~", is shown whole at the next display: the
// box's length limits typing only, and what the record holds is never cut on the way back.
TEST_F(Articoli, RigaLungaDecompressaSiSalvaSenzaTildeERestaInteraAllaMostraSeguente)
{
    const QString lunga = QString(50, QLatin1Char('X'));
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1) VALUES (?, 1, ?)",
                 {chiave, QLatin1Char('~') + lunga});
    Apri(1, 1);
    EXPECT_EQ(box(5).Text(), lunga);
    f->FormatoRiga(5, false);        // F12
    EXPECT_EQ(box(5).Text(), lunga); // lowering the length keeps the text
    comando(8);
    EXPECT_EQ(Righe("SELECT Bol31Descrizione1 FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}), lunga);
    f->CaricaSingolo();
    EXPECT_EQ(box(5).Text(), lunga);
    comando(8);
    EXPECT_EQ(Righe("SELECT Bol31Descrizione1 FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}), lunga);
}

// A stored quota of five characters (the column's width) in a box that types four: shown and
// saved as stored.
TEST_F(Articoli, ContingenteDiCinqueCaratteriMostratoESalvatoComeEra)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol39Contingenti) VALUES (?, 1, '12345')",
                 {chiave});
    Apri(1, 1);
    EXPECT_EQ(box(25).Text(), "12345");
    comando(8);
    EXPECT_EQ(Righe("SELECT Bol39Contingenti FROM ModelloArticoli WHERE BolBaseRif = ?", {chiave}), "12345");
}

TEST_F(Articoli, RegimeSpecialeDelPrimoArticoloPassaAlNuovoSoloComeInizio)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol37Regime, Bol37RegimeSpeciale, "
                 "Bol34POrigineA) VALUES (?, 1, '1000', 'E51', 'FR')",
                 {chiave});
    Apri(1, 1);
    EXPECT_EQ(box(23).Text(), "E51");
    comando(5); // AGGIUNGI
    EXPECT_EQ(aperto.ArticoloCorrente, 2);
    EXPECT_EQ(box(23).Text(), "E");
    EXPECT_EQ(box(21).Text() + box(22).Text(), "1000");
    EXPECT_EQ(box(18).Text(), "FR");
}

TEST_F(Articoli, ProvinciaDiOrigine)
{
    aperto.modello.Testata.Bol15CasellaB = "MI";
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol34POrigineA, Bol34POrigineB) "
                 "VALUES (?, 1, 'IT', 'TO')",
                 {chiave});
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol34POrigineA) VALUES (?, 2, 'IT')",
                 {chiave});
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol34POrigineA) VALUES (?, 3, 'FR')",
                 {chiave});
    // A new model keeps the article's own province; the header's only fills a blank one.
    aperto.StatoModello = 0;
    Apri(1, 3);
    EXPECT_EQ(box(19).Text(), "TO");
    aperto.ArticoloCorrente = 2;
    f->CaricaSingolo();
    EXPECT_EQ(box(19).Text(), "MI");
    aperto.ArticoloCorrente = 3;
    f->CaricaSingolo();
    EXPECT_EQ(box(19).Text(), "");
}

TEST_F(Articoli, DocumentoPrecedenteConCorpoSecondoLaLunghezza)
{
    Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (?, 1)", {chiave});
    Apri(1, 1);
    const std::pair<int, double> casi[] = {{27, 11}, {28, 10}, {31, 10}, {32, 9}};
    for (const auto& [lunghezza, punti] : casi) {
        aperto.modello.Articolo.Bol40PrecAllibramento = QString(lunghezza, QLatin1Char('D'));
        f->MostraDocPrecedente();
        EXPECT_EQ(box(26).FontSize(), punti) << lunghezza;
        EXPECT_EQ(box(26).Text().size(), lunghezza);
    }
}

class RigaCointestatari : public ConArticoli {
protected:
    // Box 44 lines 1 to 5 of the article as stored (empty = blank).
    void Righe44(int n, const QStringList& righe)
    {
        Db().execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol44Descrizione1, Bol44Descrizione2, "
                     "Bol44Descrizione3, Bol44Descrizione4, Bol44Descrizione5) VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {chiave, n, righe[0], righe[1], righe[2], righe[3], righe[4]});
    }
    QStringList Mostrate()
    {
        QStringList l;
        for (int i = 13; i <= 17; ++i)
            l << box(i).Text();
        return l;
    }
};

TEST_F(RigaCointestatari, RigaCFNelleRigheDelCasella44)
{
    struct Caso {
        const char* nome;
        int articolo;
        const char* docCod;
        QString pi2;
        double fatt;
        QStringList righe;
        QStringList attese;
    };
    const QStringList piene = {"R1", "R2", "R3", "R4", "R5"};
    const Caso casi[] = {
        {"prima riga vuota", 1, "", "", 0, {"R1", "", "R3", "", ""}, {"R1", "CF=RSSMRA", "R3", "", ""}},
        {"riga CF= esistente", 1, "", "", 0, {"R1", "R2", "CF=VECCHIO", "", ""}, {"R1", "R2", "CF=RSSMRA", "", ""}},
        {"tutte piene senza documento", 1, "", "", 0, piene, {"R1", "R2", "R3", "R4", "CF=RSSMRA"}},
        {"tutte piene con documento", 1, "N935", "", 0, piene, {"R1", "R2", "R3", "CF=RSSMRA", "FATTURA 12 DEL 01/02"}},
        {"secondo codice e importo",
         1,
         "",
         "VRDLGI",
         1250.5,
         {"", "", "", "", ""},
         {"CF=RSSMRA-VRDLGI-1250,5", "", "", "", ""}},
        {"secondo articolo", 2, "", "", 0, {"R1", "CF=RSSMRA", "R3", "", ""}, {"R1", " ", "R3", "", ""}},
    };
    shared::ImpostaSeparatoreDecimale(QStringLiteral(","));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Db().execute("DELETE FROM ModelloArticoli");
        Righe44(c.articolo, c.righe);
        model::RecordTestata& t = aperto.modello.Testata;
        t.BolCFPI1 = QStringLiteral("RSSMRA");
        t.BolCFPI2 = c.pi2;
        t.BolCFFatt = c.fatt;
        t.BolDocCod = QString::fromLatin1(c.docCod);
        t.BolDocDes1 = QStringLiteral("FATTURA");
        t.BolDocDes2 = QStringLiteral("12");
        t.BolDocDes3 = QStringLiteral("DEL");
        t.BolDocDes4 = QStringLiteral("01/02");
        Apri(c.articolo, 2);
        EXPECT_EQ(Mostrate(), c.attese);
        f->Unload();
    }
}

TEST_F(Articoli, TestiDiStatoDelleCaselle)
{
    Articolo(chiave, 1, QStringLiteral("MERCE"));
    aperto.modello.Articolo.BolFatturaImportoVal = 0;
    Apri(1, 1);
    const QString base = QStringLiteral("F2=Uscita,  Esc=Salta al riquadro");
    EXPECT_EQ(f->TestoStato(1), QStringLiteral("F4=Ricerca,  ") + base);
    EXPECT_EQ(f->TestoStato(18), QStringLiteral("F4=Ricerca,  ") + base);
    EXPECT_EQ(f->TestoStato(20), base);
    EXPECT_EQ(f->TestoStato(28), QStringLiteral("F4=Modifica Valore,  ") + base);
    EXPECT_EQ(f->TestoStato(7), base + QStringLiteral(",  F12=Comprimi riga"));
    f->FormatoRiga(7, true);
    EXPECT_EQ(f->TestoStato(7), base + QStringLiteral(",  F12=Decomprimi riga"));
    // The box in front shows its text.
    box(3).SetFocus();
    forms::DoEvents();
    EXPECT_EQ(f->StatusBar1.PanelText(1), base);
    box(1).SetFocus();
    forms::DoEvents();
    EXPECT_EQ(f->StatusBar1.PanelText(1), QStringLiteral("F4=Ricerca,  ") + base);
    EXPECT_EQ(box(1).BackColor(), shared::ColoreRicercaFuoco);
    EXPECT_TRUE(box(1).FontBold());
}

TEST_F(Articoli, LaPressioneSuUnComandoSospendeIControlliPrimaCheLaCasellaPerdaIlFuoco)
{
    Articolo(chiave, 1, QStringLiteral("MERCE"));
    Apri(1, 1);
    EXPECT_FALSE(f->RicercaInCorso);
    forms::test::mouseDown(f->CmdA[8]);
    EXPECT_TRUE(f->RicercaInCorso);
}

TEST_F(Articoli, LaFinestraRiprendeLaSuaMisura)
{
    Apri(1, 1);
    f->Move(f->Left(), f->Top(), 5000, 3000);
    forms::DoEvents();
    EXPECT_EQ(f->Width(), 11730);
    EXPECT_EQ(f->Height(), 4395);
}

TEST_F(Articoli, FotografiaConRigaCompressa)
{
    ArticoloCompleto(chiave);
    Apri(1, 1);
    const QImage img = testsupport::screenshot(f->widget(), "FexCorpo");
    EXPECT_GT(img.width(), 700);
    // What the picture shows: the article, its second description row compressed (small type, its
    // mark shown), the tariff code and the masses.
    EXPECT_EQ(f->Caption(), QStringLiteral("  BOLLA N.  %1               ARTICOLO N.   1   su  1").arg(chiave));
    EXPECT_EQ(box(5).Text(), "MACCHINE");
    EXPECT_EQ(box(6).Text(), "10 CARTONI");
    EXPECT_EQ(box(6).FontSize(), 7.5);
    EXPECT_TRUE(f->Lcpx[1].Visible());
    EXPECT_EQ(box(5).FontSize(), 11);
    EXPECT_EQ(box(16).Text(), "RIGA PICCOLA");
    EXPECT_EQ(box(20).Text(), QStringLiteral("1250") + shared::SeparatoreDecimale() + QStringLiteral("5"));
    // The captions of the boxes read whole, the narrow ones of boxes 41 and 42 too.
    f->Lbl.forEach([](const forms::Label& l) { EXPECT_FALSE(l.Cut()) << l.Caption().toStdString(); });
}

} // namespace
