// Register number of a declaration under the simplified procedure, its stamp and the duty summary.
#include "Aiuto.h"

#include "model/Testata.h"
#include "printing/dati/RegistroPS.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Separatore.h"
#include "support/RigaTenuta.h"
#include "support/figli.h"
#include "shared/servizi/StatoRicerca.h"

#include <QProcess>

#include <cstdio>
#include <iostream>
#include <set>

using namespace aiutostampa;
using namespace printing;

namespace {

const QDate k5Marzo2012(2012, 3, 5);

class Registro : public ConStampa {
protected:
    void SetUp() override
    {
        ConStampa::SetUp();
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        ASSERT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
        chiave_ = aperto.modello.ChiaveModello;
        aperto.tabelle.RsTestata->seek("=", chiave_);
        Serie("S41", 41, "");
        Serie("SPUNTO", 10, ".");
        Serie("SMENO", 20, "-"); // sorts before "."
        Serie("SG", 5, "G1");
        Serie("G1", 99, "");
        Serie("SGX", 7, "GX");
        lavoro.ModoStampa = "S";
        Testata().BolDFS = "S";
    }

    model::RecordTestata& Testata() { return aperto.modello.Testata; }

    static void Serie(const QString& codice, qint32 ultimo, const QString& gruppo, const QString& riqA = QString())
    {
        shared::avvio.DbDogana->execute("INSERT INTO TabellaSerieSemplificata (SspCodice, SspGruppoCarico, "
                                        "SspUltimoCarico, SspRiqA) VALUES (?, ?, ?, ?)",
                                        {codice, gruppo, ultimo, riqA});
    }

    // Number and date stored in the header row.
    std::pair<qint32, QDate> Memorizzati() const
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            "SELECT BolNumeroPS, BolDataPS FROM Modellobase WHERE BolKey = ?", {chiave_});
        return {rs->field("BolNumeroPS").value().toInt(), rs->field("BolDataPS").value().toDate()};
    }

    qint32 UltimoCarico(const QString& codice) const
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            "SELECT SspUltimoCarico FROM TabellaSerieSemplificata WHERE SspCodice = ?", {codice});
        return rs->field("SspUltimoCarico").value().toInt();
    }

    // A new declaration of `serie` printed on 5 March 2012.
    void Numera(const QString& serie)
    {
        Testata().BolSeriePS = serie;
        Testata().BolNumeroPS = 0;
        Testata().BolDataPS = dao::zeroDate();
        NumeraBollaPS(lavoro, k5Marzo2012);
    }

    // A new declaration of `serie` as stored, in hand, printed on 5 March 2012: its number.
    qint32 NuovaBolla(const QString& serie)
    {
        aperto.modello.ChiaveModello = 0;
        EXPECT_EQ(model::CreaModello(aperto.modello, aperto.tabelle), 0);
        const qint32 chiave = aperto.modello.ChiaveModello;
        shared::avvio.DbDogana->execute("UPDATE Modellobase SET BolDFS = 'S', BolSeriePS = ? WHERE BolKey = ?",
                                        {serie, chiave});
        aperto.tabelle.RsTestata->seek("=", chiave);
        model::LeggiTestata(aperto.modello, aperto.tabelle);
        NumeraBollaPS(lavoro, k5Marzo2012);
        const qint32 numero = Testata().BolNumeroPS;
        auto rs =
            shared::avvio.DbDogana->openSnapshot("SELECT BolNumeroPS FROM Modellobase WHERE BolKey = ?", {chiave});
        EXPECT_EQ(rs->field("BolNumeroPS").value().toInt(), numero) << serie.toStdString();
        return numero;
    }

    qint32 chiave_ = 0;
};

} // namespace

// The declarations of two programs printing the same register: the child numbers its own new
// declarations of series PC, one a round. Each round it makes its declaration, says "PRONTO" and
// waits for a line; then it says "VIA", numbers the declaration ("ATTESA" when it starts to wait
// for the database) and says the number.
namespace {
const char* const kDoganaFiglio = "SARVEL_DOGANA_PS";
constexpr int kGiri = 3;
} // namespace

SARVEL_FIGLIO(NumeraPS)
{
    forms::ScriptedResponder risposte;
    dao::setWaitNotice([] { std::cout << "ATTESA" << std::endl; });
    {
        model::ModelloAperto aperto;
        shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(qEnvironmentVariable(kDoganaFiglio));
        dao::defaultWorkspace().setBusyTimeout(120000);
        model::ApriTabTestata(aperto.tabelle);
        model::ApriTabPiede(aperto.tabelle);
        printing::LavoroStampa lavoro{aperto};
        lavoro.ModoStampa = QStringLiteral("S");
        for (int i = 0; i < kGiri; ++i) {
            aperto.modello.ChiaveModello = 0;
            if (model::CreaModello(aperto.modello, aperto.tabelle) != 0) {
                std::cerr << "model not created" << std::endl;
                return 1;
            }
            // Saved by the header window with its series, then printed.
            shared::avvio.DbDogana->execute(
                QStringLiteral("UPDATE Modellobase SET BolDFS = 'S', BolSeriePS = 'PC' WHERE BolKey = ?"),
                {aperto.modello.ChiaveModello});
            aperto.tabelle.RsTestata->seek(QStringLiteral("="), aperto.modello.ChiaveModello);
            model::RecordTestata& t = aperto.modello.Testata;
            t.BolDFS = QStringLiteral("S");
            t.BolSeriePS = QStringLiteral("PC");
            t.BolNumeroPS = 0;
            t.BolDataPS = dao::zeroDate();
            testsupport::ProntoFinoAlRilascio();
            std::cout << "VIA" << std::endl;
            printing::NumeraBollaPS(lavoro, QDate(2012, 3, 5));
            std::cout << "NUMERO " << t.BolNumeroPS << std::endl;
        }
    }
    const bool silenzioso = risposte.shown().empty();
    shared::AzzeraStatoProgramma();
    dao::resetDefaultWorkspace();
    if (!silenzioso) {
        std::cerr << "a message box was shown: " << risposte.last().text.toStdString() << std::endl;
        return 1;
    }
    return 0;
}

TEST_F(Registro, NewDeclarationsOneAfterTheOtherGetTheNextNumbers)
{
    shared::avvio.DbDogana->execute(
        "UPDATE TabellaSerieSemplificata SET SspUltimoCarico = 124, SspGruppoCarico = '' WHERE SspCodice = 'PS01'");
    EXPECT_EQ(NuovaBolla("PS01"), 125);
    EXPECT_EQ(NuovaBolla("PS01"), 126);
    EXPECT_EQ(NuovaBolla("S41"), 42); // another register
    // The register program moves the series on past the numbers given: its number counts.
    shared::avvio.DbDogana->execute(
        "UPDATE TabellaSerieSemplificata SET SspUltimoCarico = 200 WHERE SspCodice = 'PS01'");
    EXPECT_EQ(NuovaBolla("PS01"), 201);
    EXPECT_EQ(UltimoCarico("PS01"), 200); // the series is never written
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Registro, TheSeriesOfAGroupShareItsNumbers)
{
    Serie("SG2", 3, "G1");
    const std::pair<const char*, qint32> casi[] = {
        {"SG", 100}, {"G1", 101}, {"SG2", 102}, {"SG", 103}, {"SPUNTO", 11}, {"G1", 104},
    };
    for (const auto& [serie, numero] : casi)
        EXPECT_EQ(NuovaBolla(serie), numero) << serie;
    EXPECT_EQ(UltimoCarico("G1"), 99);
    EXPECT_TRUE(risposte.shown().empty());
}

// Both programs start numbering while a third holds the database, and go on together when it
// lets go: each has either waited before reading the register or read it already, so the two
// take the same number unless choosing and storing it is one write.
TEST_F(Registro, TwoProgramsAtOnceNeverGiveTheSameNumber)
{
    Serie("PC", 124, "");
    const QString dogana = shared::avvio.DbDogana->path();
    struct Figlio {
        std::unique_ptr<QProcess> p;
        QByteArray uscita;
        // Reads until `testo` has been said `volte` times (after `da`); the place after it.
        qsizetype Attendi(const QByteArray& testo, int volte = 1, qsizetype da = 0)
        {
            for (;;) {
                qsizetype at = da;
                int trovate = 0;
                while (trovate < volte && (at = uscita.indexOf(testo, at)) >= 0) {
                    at += testo.size();
                    ++trovate;
                }
                if (trovate == volte)
                    return at;
                if (!p->waitForReadyRead(120000))
                    return -1;
                uscita += p->readAllStandardOutput();
            }
        }
    };
    Figlio figli[2];
    for (Figlio& f : figli)
        f.p = testsupport::AvviaFiglio("NumeraPS", {{QString::fromLatin1(kDoganaFiglio), dogana}});
    for (int giro = 1; giro <= kGiri; ++giro) {
        for (Figlio& f : figli)
            ASSERT_GE(f.Attendi("PRONTO", giro), 0) << f.p->readAllStandardError().toStdString();
        testsupport::FileInScrittura altro(dogana);
        for (Figlio& f : figli) {
            f.p->write("\n");
            ASSERT_TRUE(f.p->waitForBytesWritten(10000));
        }
        for (Figlio& f : figli) {
            const qsizetype via = f.Attendi("VIA", giro);
            ASSERT_GE(via, 0) << f.p->readAllStandardError().toStdString();
            ASSERT_GE(f.Attendi("ATTESA", 1, via), 0) << f.p->readAllStandardError().toStdString();
        }
    }
    std::multiset<int> numeri;
    for (Figlio& f : figli) {
        ASSERT_TRUE(f.p->waitForFinished(120000));
        f.uscita += f.p->readAllStandardOutput();
        EXPECT_EQ(f.p->exitCode(), 0) << f.p->readAllStandardError().toStdString();
        for (const QString& riga : QString::fromUtf8(f.uscita).split(QLatin1Char('\n')))
            if (riga.startsWith(QStringLiteral("NUMERO ")))
                numeri.insert(riga.mid(7).toInt());
    }
    std::set<int> attesi;
    for (int n = 125; n < 125 + 2 * kGiri; ++n)
        attesi.insert(n);
    EXPECT_EQ(std::set<int>(numeri.begin(), numeri.end()), attesi);
    EXPECT_EQ(numeri.size(), attesi.size());
    EXPECT_EQ(UltimoCarico("PC"), 124);
}

TEST_F(Registro, NextNumberOfTheSeriesStoredWithThePrintDate)
{
    Numera("S41");
    EXPECT_EQ(Testata().BolNumeroPS, 42);
    EXPECT_EQ(Memorizzati(), std::make_pair(42, k5Marzo2012));
    EXPECT_EQ(UltimoCarico("S41"), 41); // the series is never written

    // Printed again, numbered already: nothing changes even when the series has moved on.
    shared::avvio.DbDogana->execute("UPDATE TabellaSerieSemplificata SET SspUltimoCarico = 50 WHERE SspCodice = 'S41'");
    NumeraBollaPS(lavoro, QDate(2013, 1, 1));
    EXPECT_EQ(Testata().BolNumeroPS, 42);
    EXPECT_EQ(Memorizzati(), std::make_pair(42, k5Marzo2012));
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Registro, GroupOfTheSeries)
{
    const std::pair<const char*, qint32> casi[] = {{"SPUNTO", 11}, {"SMENO", 21}, {"SG", 100}};
    for (const auto& [serie, numero] : casi) {
        Numera(serie);
        EXPECT_EQ(Memorizzati().first, numero) << serie;
    }
    EXPECT_EQ(UltimoCarico("G1"), 99);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(Registro, NumberWithoutDateIsStoredWithThePrintDate)
{
    Testata().BolSeriePS = "S41";
    Testata().BolNumeroPS = 14;
    Testata().BolDataPS = dao::zeroDate();
    NumeraBollaPS(lavoro, k5Marzo2012);
    EXPECT_EQ(Memorizzati(), std::make_pair(14, k5Marzo2012));
}

TEST_F(Registro, MissingSeriesOrGroup)
{
    struct Caso {
        const char* serie;
        int risposta;
        const char* messaggio;
        qint32 numero;  // in memory
        qint32 salvato; // in the row
    };
    const Caso casi[] = {
        {"ZZ", forms::vbOK, "REGISTRO P.S. ZZ INESISTENTE", 1, 1},
        {"ZZ", forms::vbCancel, "REGISTRO P.S. ZZ INESISTENTE", 1, 0},
        {"SGX", forms::vbOK, "GRUPPO P.S. GX INESISTENTE", 8, 8},
        {"SGX", forms::vbCancel, "GRUPPO P.S. GX INESISTENTE", 8, 0},
    };
    for (const Caso& c : casi) {
        shared::avvio.DbDogana->execute("UPDATE Modellobase SET BolNumeroPS = 0 WHERE BolKey = ?", {chiave_});
        risposte.clear();
        risposte.push(c.risposta);
        Numera(c.serie);
        ASSERT_EQ(risposte.shown().size(), 1u) << c.serie;
        EXPECT_EQ(risposte.last().text, c.messaggio);
        EXPECT_EQ(risposte.last().title, "PROCEDURA SEMPLIFICATA");
        EXPECT_EQ(risposte.last().buttons, forms::vbOKCancel + forms::vbExclamation);
        EXPECT_EQ(Testata().BolNumeroPS, c.numero) << c.serie << c.risposta;
        EXPECT_EQ(Memorizzati().first, c.salvato) << c.serie << c.risposta;
    }
}

// The question waits for the user with no file of the program locked: another program stores its
// changes meanwhile. What it changed in the register counts: the numbering reads it again once
// answered, and asks again when another question is due.
TEST_F(Registro, TheQuestionHoldsUpNoOtherProgram)
{
    const QString dogana = shared::avvio.DbDogana->path();
    struct Caso {
        const char* serie;
        QVariantMap serieScritta; // what the other program writes into the series row meanwhile
        int domande;
        qint32 numero;
    };
    const Caso casi[] = {
        // The series added meanwhile: numbered by it.
        {"ZZ", {{"SspCodice", "ZZ"}, {"SspUltimoCarico", 50}, {"SspGruppoCarico", ""}}, 1, 51},
        // Another number of a series whose group is missing: the answer stands.
        {"SGX", {{"SspUltimoCarico", 70}}, 1, 71},
        // The group given up meanwhile: numbered by the series itself.
        {"SGX", {{"SspUltimoCarico", 80}, {"SspGruppoCarico", ""}}, 1, 81},
        // The series deleted meanwhile: asked about again.
        {"SGX", {}, 2, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.serie);
        shared::avvio.DbDogana->execute("DELETE FROM TabellaSerieSemplificata WHERE SspCodice IN ('ZZ', 'SGX')");
        Serie("SGX", 7, "GX");
        shared::avvio.DbDogana->execute("UPDATE Modellobase SET BolNumeroPS = 0 WHERE BolKey = ?", {chiave_});
        risposte.clear();
        bool scritto = false;
        risposte.onShow = [&](const forms::ShownBox&) {
            if (scritto)
                return;
            scritto = true;
            EXPECT_EQ(testsupport::ScriveAltroProgramma(dogana, "TabellaSerieSemplificata", {c.serie}, c.serieScritta),
                      QString());
        };
        Numera(c.serie);
        risposte.onShow = nullptr;
        EXPECT_EQ(int(risposte.shown().size()), c.domande);
        EXPECT_EQ(Testata().BolNumeroPS, c.numero);
        EXPECT_EQ(Memorizzati().first, c.numero);
    }
}

// A commit the database refuses (another program reading the file past the wait) is the update's
// message, shown once the transaction has ended; nothing is stored.
TEST_F(Registro, RefusedCommitIsTheUpdatesMessage)
{
    dao::Workspace altro;
    auto suo = altro.openDatabase(shared::avvio.PercorsoDogana, true);
    dao::Transaction lettura(altro);
    suo->openSnapshot("SELECT count(*) FROM Modellobase");
    dao::defaultWorkspace().setBusyTimeout(200);
    Numera("S41");
    dao::defaultWorkspace().setBusyTimeout(10000);
    lettura.rollback();
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE UPDATE");
    EXPECT_TRUE(risposte.last().text.startsWith("ERRORE AGGIORNAMENTO\nPROC. SEMPLIFICATA DELLA BOLLA " +
                                                QString::number(chiave_) + "\nErrore:  3218 - "))
        << risposte.last().text.toStdString();
    EXPECT_EQ(Memorizzati().first, 0);
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
}

TEST_F(Registro, NoNumberOutsidePrintAndSendOrForACumulativeDeclaration)
{
    lavoro.ModoStampa = "V";
    Numera("S41");
    EXPECT_EQ(Memorizzati().first, 0);
    lavoro.ModoStampa = "I";
    for (const char* cumulativa : {"*", "A"}) {
        Testata().BolCumulativa = cumulativa;
        Numera("S41");
        EXPECT_EQ(Testata().BolNumeroPS, 0) << cumulativa;
    }
    Testata().BolCumulativa = "S";
    Numera("S41");
    EXPECT_EQ(Memorizzati().first, 42);
    Testata().BolDFS = "N";
    Testata().BolNumeroPS = 0;
    NumeraBollaPS(lavoro, k5Marzo2012);
    EXPECT_EQ(Testata().BolNumeroPS, 0);
}

TEST_F(Registro, HeaderRowHeldByAnotherProgram)
{
    dao::Workspace altro;
    auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
    auto rs = db->openTable("Modellobase");
    rs->setIndex("primaria");
    rs->seek("=", chiave_);
    rs->edit();
    Numera("S41");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE EDIT");
    EXPECT_TRUE(risposte.last().text.contains("PROC. SEMPLIFICATA DELLA BOLLA " + QString::number(chiave_)));
    EXPECT_TRUE(risposte.last().text.contains("3260"));
    rs->cancelUpdate();
    EXPECT_EQ(Memorizzati().first, 0);
}

TEST_F(Registro, RegisterStamp)
{
    Serie("TN", 0, "", "N. ##### DEL ?\?/?\?/??");
    Serie("TR", 0, "", "?\?/?\?/?? REG.");
    Serie("TP", 0, "", "## ??.??.??");
    struct Caso {
        const char* serie;
        qint32 numero;
        const char* atteso;
    };
    const Caso casi[] = {
        {"A1", 123, "  123 A1 05/03/12"},     // no row: the default text
        {"S41 X", 123, "  123 S41 05/03/12"}, // the default takes the first word
        {"S41", 1234567, "1234567 S41 05/03/12"},
        {"TN", 42, "N.    42 DEL 05/03/12"},
        {"TR", 42, "05/03/12 REG."},
        {"TP", 1234, "1234 05.03.12"}, // a longer number kept whole
    };
    for (const Caso& c : casi) {
        Testata().BolSeriePS = c.serie;
        Testata().BolNumeroPS = c.numero;
        Testata().BolDataPS = k5Marzo2012;
        EXPECT_EQ(TestoRiquadroPS(aperto.modello.Testata), c.atteso) << c.serie;
    }
}

TEST_F(Registro, PrintDate)
{
    shared::FissaOggi(QDate(2024, 6, 10));
    struct Caso {
        QDate riferimento;
        QDate dichiarazione;
        QDate atteso;
    };
    const Caso casi[] = {
        {dao::zeroDate(), dao::zeroDate(), QDate(2024, 6, 10)},
        {dao::zeroDate(), QDate(2024, 7, 1), QDate(2024, 7, 1)},
        {QDate(2024, 1, 2), QDate(2024, 1, 1), QDate(2024, 1, 2)},
        {QDate(2024, 1, 2), QDate(2024, 3, 1), QDate(2024, 3, 1)},
    };
    for (const Caso& c : casi) {
        shared::ricerca.DataRiferimento = c.riferimento;
        Testata().BolDataDichiarazione = c.dichiarazione;
        FissaDataStampa(datiStampa, Testata());
        EXPECT_EQ(shared::ricerca.DataRiferimento, c.atteso);
        EXPECT_EQ(datiStampa.DataStampa, c.atteso.toString("dd/MM/yyyy"));
    }
}

TEST(RiepilogoTributi, SlotsByCodeAndPaymentInOrderOfFirstOccurrence)
{
    DatiStampa datiStampa;
    for (const char* separatore : {",", "."}) {
        shared::ImpostaSeparatoreDecimale(separatore);
        PulisciRiepilogoTributi(datiStampa);
        model::RecordTributi t;
        t = {};
        const char* linee[][3] = {{"A00", "F", "10.50"}, {"A00", "F", "5"},  {"B00", "F", "3"},
                                  {"A00", "G", "2,5"},   {"   ", "F", "99"}, {"C00", "F", "X"}};
        for (int k = 0; k < 6; ++k) {
            t.Bol47Tributo[k + 1] = linee[k][0];
            t.Bol47Pagamento[k + 1] = linee[k][1];
            t.Bol47Importo[k + 1] = linee[k][2];
        }
        for (int k = 1; k <= 8; ++k)
            SommaTributoArticolo(datiStampa, t, k);
        const auto& s = datiStampa.RiepilogoTributi;
        EXPECT_EQ(s[0].CodiceTributo, "A00");
        EXPECT_EQ(s[0].ModoPagamento, "F");
        EXPECT_DOUBLE_EQ(s[0].Importo, 15.5) << separatore;
        EXPECT_EQ(s[1].CodiceTributo, "B00");
        EXPECT_DOUBLE_EQ(s[1].Importo, 3);
        EXPECT_EQ(s[2].ModoPagamento, "G");
        EXPECT_DOUBLE_EQ(s[2].Importo, 2.5) << separatore;
        EXPECT_EQ(s[3].CodiceTributo, "C00"); // an amount that is no number counts 0
        EXPECT_DOUBLE_EQ(s[3].Importo, 0);
        EXPECT_EQ(s[4].CodiceTributo, "   ");
        EXPECT_DOUBLE_EQ(datiStampa.TotaleTributi, 21) << separatore;
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST(RiepilogoTributi, ANinthPairAddsToTheTotalOnly)
{
    DatiStampa datiStampa;
    PulisciRiepilogoTributi(datiStampa);
    model::RecordTributi t;
    for (int giro = 0; giro < 9; ++giro) {
        t = {};
        t.Bol47Tributo[1] = QStringLiteral("T%1").arg(giro, 2, 10, QLatin1Char('0'));
        t.Bol47Pagamento[1] = "F";
        t.Bol47Importo[1] = "1.00";
        SommaTributoArticolo(datiStampa, t, 1);
    }
    EXPECT_EQ(datiStampa.RiepilogoTributi[7].CodiceTributo, "T07");
    for (const SlotTributo& s : datiStampa.RiepilogoTributi)
        EXPECT_DOUBLE_EQ(s.Importo, 1);
    EXPECT_DOUBLE_EQ(datiStampa.TotaleTributi, 9);
}

// A number taken for a sheet from which nothing went out goes back: the header row and the model
// as they were (a number already there keeps it, its zero date back too), in one write; a number or
// date another program stored in the row since stays.
TEST_F(Registro, ANumberGivenBackLeavesTheRowAsItWasOrAsAnotherProgramLeftIt)
{
    struct Caso {
        const char* come;
        qint32 numero; // before the print
        bool altro;    // another program writes the row after the print stored
        std::pair<qint32, QDate> dopo;
    };
    const Caso casi[] = {
        {"new number", 0, false, {0, dao::zeroDate()}},
        {"number there, date stored", 14, false, {14, dao::zeroDate()}},
        {"another program's since", 0, true, {77, k5Marzo2012}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        Testata().BolSeriePS = "S41";
        Testata().BolNumeroPS = c.numero;
        Testata().BolDataPS = dao::zeroDate();
        shared::avvio.DbDogana->execute("UPDATE Modellobase SET BolNumeroPS = ?, BolDataPS = 0 WHERE BolKey = ?",
                                        {c.numero, chiave_});
        ASSERT_TRUE(NumeraBollaPS(lavoro, k5Marzo2012));
        ASSERT_TRUE(lavoro.NumeroPreso.has_value());
        EXPECT_EQ(Memorizzati(), std::make_pair(c.numero ? c.numero : 42, k5Marzo2012));
        if (c.altro)
            shared::avvio.DbDogana->execute("UPDATE Modellobase SET BolNumeroPS = 77 WHERE BolKey = ?", {chiave_});
        RestituisciNumeroPS(lavoro);
        EXPECT_FALSE(lavoro.NumeroPreso.has_value());
        EXPECT_EQ(Memorizzati(), c.dopo);
        if (!c.altro) {
            EXPECT_EQ(Testata().BolNumeroPS, c.numero);
            EXPECT_EQ(Testata().BolDataPS, dao::zeroDate());
        }
    }
}

// The sheet not ready once the question of a missing series is answered: nothing stored, the model
// as it was.
TEST_F(Registro, NothingIsStoredWhenTheSheetCannotGoOut)
{
    Testata().BolSeriePS = "NESSUNA";
    Testata().BolNumeroPS = 0;
    Testata().BolDataPS = dao::zeroDate();
    risposte.push(forms::vbOK);
    bool chiesto = false;
    EXPECT_FALSE(NumeraBollaPS(lavoro, k5Marzo2012, [&] {
        chiesto = !risposte.shown().empty();
        return false;
    }));
    EXPECT_TRUE(chiesto); // after the question
    EXPECT_FALSE(lavoro.NumeroPreso.has_value());
    EXPECT_EQ(Memorizzati().first, 0);
    EXPECT_EQ(Testata().BolNumeroPS, 0);
    EXPECT_EQ(Testata().BolDataPS, dao::zeroDate());
}
