// One command is one write: another program killed while it saves an article (CONFERMA, "+ >",
// AGGIUNGI), at each step of the save, leaves the article's documents row, its article row and the
// header's totals all as they were or all as saved, never one of each; a step refused after the
// documents row was written stores nothing.
#include "AiutoArticoli.h"

#include "editor/FexTribu.h"

#include "platform/forms/testdriver.h"
#include "shared/servizi/Stato.h"
#include "support/RigaTenuta.h"
#include "shared/servizi/StatoMessaggi.h"
#include "support/figli.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

using namespace aiutoarticoli;

namespace {

const char* const kFiglio = "SARVEL_UNA_SCRITTURA";

// Where the helper stops and waits to be killed: the window shown before that step.
const char* const Documenti = "DOCUMENTI";
const char* const Sicurezza = "SICUREZZA";
const char* const Salvato = "SALVATO"; // after its first save

// Waits for the end of the program the test is killing.
void Attende()
{
    std::string riga;
    std::getline(std::cin, riga);
}

// The save of turn `giro` as stored: the identifier of the article's first document and its gross
// mass, which every turn writes together ("TRACE<n>" with 300 + n).
QString Coppia(qint32 chiave)
{
    return Righe("SELECT RTRIM(d.BolDocDes1) || '|' || CAST(a.Bol35Lordo AS REAL) FROM ModelloArticoli a "
                 "JOIN ModelloDocAll d ON d.BolBaseRif = a.BolBaseRif AND d.BolBaseArt = a.Bol32Articolo "
                 "WHERE a.BolBaseRif = ? AND a.Bol32Articolo = 1",
                 {chiave});
}

// The gross mass box 35 sums in the stored header, and the sum of the stored articles' masses.
QString LordoTestataERighe(qint32 chiave)
{
    return Righe("SELECT CAST(BolTotaleLordo AS REAL) || '|' || (SELECT CAST(SUM(CAST(Bol35Lordo AS REAL)) AS REAL) "
                 "FROM ModelloArticoli WHERE BolBaseRif = ?) FROM Modellobase WHERE BolKey = ?",
                 {chiave, chiave});
}

bool Concordano(const QString& lordi)
{
    const QStringList parti = lordi.split('|');
    return parti.size() == 2 && parti[0].toDouble() == parti[1].toDouble();
}

bool CoppiaDiUnGiro(const QString& coppia)
{
    const QStringList parti = coppia.split('|');
    if (parti.size() != 2 || !parti[0].startsWith("TRACE"))
        return false;
    return parti[0].mid(5).toInt() + 300 == int(parti[1].toDouble());
}

} // namespace

// The helper: saves article 1 of the model again and again with the article command named, the
// document's identifier and the gross mass of turn n together; where asked, it stops in the
// documents or safety window of its first turn, until it is killed.
SARVEL_FIGLIO(SalvaArticolo)
{
    const QStringList parti = qEnvironmentVariable(kFiglio).split('|');
    if (parti.size() != 6) {
        std::fprintf(stderr, "%s: expected six fields\n", kFiglio);
        return 2;
    }
    forms::ScriptedResponder risposte;
    risposte.onShow = [&](const forms::ShownBox&) { risposte.push(forms::vbYes); };
    shared::AzzeraStatoProgramma();
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(parti[0]);
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(parti[1]);
    shared::avvio.DbCompleto = dao::defaultWorkspace().openDatabase(parti[2]);
    shared::avvio.SicurezzaExport = true;
    const qint32 chiave = parti[3].toInt();
    const int comando = parti[4].toInt();
    const QString fermata = parti[5];
    editor::CollegamentiEditor collegamenti;
    collegamenti.senzaFinestre();
    model::ModelloAperto aperto;
    int giro = 1;
    forms::test::ModalDriver documenti("GesNctsA", [&](forms::Form& w) {
        aperto.modello.DocumentiAllegati.BolDocNum = 1;
        aperto.modello.DocumentiAllegati.BolDocCod = {QString(), QStringLiteral("N380")};
        aperto.modello.DocumentiAllegati.BolDocDes = {QString(), QStringLiteral("TRACE%1").arg(giro)};
        if (fermata == QLatin1String(Documenti)) {
            std::printf("%s\n", Documenti);
            std::fflush(stdout);
            Attende();
        }
        w.Unload();
    });
    forms::test::ModalDriver sicurezza("frmSicur", [&](forms::Form& w) {
        if (fermata == QLatin1String(Sicurezza)) {
            std::printf("%s\n", Sicurezza);
            std::fflush(stdout);
            Attende();
        }
        w.Unload();
    });
    for (;; ++giro) {
        SullArticolo(aperto, chiave, 1, 2);
        editor::FexCorpo f(aperto, collegamenti);
        if (!f.Load()) {
            std::fprintf(stderr, "articles window refused\n");
            return 1;
        }
        f.Show();
        forms::DoEvents();
        f.Txt[editor::CasLordo].setText(QString::number(300 + giro));
        f.CmdA_Click(comando);
        forms::DoEvents();
        if (f.Loaded())
            f.Unload();
        std::printf("SALVATO %d\n", giro);
        std::fflush(stdout);
        if (fermata == QLatin1String(Salvato))
            Attende();
    }
}

namespace {

class UnaScrittura : public ConArticoli {
protected:
    void SetUp() override
    {
        ConArticoli::SetUp();
        for (int n = 1; n <= 2; ++n)
            Articolo(chiave, n, QStringLiteral("MERCE %1").arg(n));
        Db().execute("UPDATE ModelloArticoli SET Bol35Lordo = '300' WHERE BolBaseRif = ? AND Bol32Articolo = 1",
                     {chiave});
        Db().execute("UPDATE ModelloDocAll SET BolDocDes1 = 'TRACE0' WHERE BolBaseRif = ? AND BolBaseArt = 1",
                     {chiave});
        Db().execute("UPDATE Modellobase SET Bol05Articoli = 2, BolTotaleLordo = 321 WHERE BolKey = ?", {chiave});
    }
    std::unique_ptr<QProcess> Avvia(int comando, const char* fermata)
    {
        const QString ambiente = shared::avvio.DbDogana->path() + '|' + shared::avvio.DbTabdog->path() + '|' +
                                 shared::avvio.DbCompleto->path() + '|' + QString::number(chiave) + '|' +
                                 QString::number(comando) + '|' + QString::fromLatin1(fermata);
        return testsupport::AvviaFiglio("SalvaArticolo", {{QString::fromLatin1(kFiglio), ambiente}});
    }
    // Reads the helper's output until it holds `atteso`; false when the helper ended first.
    static bool Legge(QProcess& p, const char* atteso, QByteArray& uscita)
    {
        while (!uscita.contains(atteso) && p.state() != QProcess::NotRunning && p.waitForReadyRead(60000))
            uscita += p.readAllStandardOutput();
        uscita += p.readAllStandardOutput();
        return uscita.contains(atteso);
    }
    static void Uccide(QProcess& p)
    {
        p.kill();
        ASSERT_TRUE(p.waitForFinished(30000));
    }
    // The helper started with `comando`, killed once it has printed `fermata`.
    void UccisoA(int comando, const char* fermata)
    {
        auto p = Avvia(comando, fermata);
        QByteArray uscita;
        ASSERT_TRUE(Legge(*p, fermata, uscita)) << p->readAllStandardError().toStdString();
        Uccide(*p);
    }
};

const int Comandi[] = {0, 2, 5}; // CONFERMA, "+ >", AGGIUNGI

// Killed while a window of the save is open, before anything of the article is written: its
// documents row and its article row stay as they were.
TEST_F(UnaScrittura, UccisoNelleFinestreDelSalvataggioNonScriveNulla)
{
    for (int comando : Comandi) {
        for (const char* fermata : {Documenti, Sicurezza}) {
            SCOPED_TRACE(std::to_string(comando) + " " + fermata);
            UccisoA(comando, fermata);
            EXPECT_EQ(Coppia(chiave), "TRACE0|300.0");
            EXPECT_EQ(LordoTestataERighe(chiave), "321.0|321.0");
        }
    }
}

// Killed right after a command stored the article, before anything else: the header already counts
// it, its totals written with the rows.
TEST_F(UnaScrittura, UccisoDopoIlSalvataggioLaTestataContaLArticolo)
{
    for (int comando : Comandi) {
        SCOPED_TRACE(comando);
        UccisoA(comando, Salvato);
        EXPECT_EQ(Coppia(chiave), "TRACE1|301.0");
        EXPECT_EQ(LordoTestataERighe(chiave), "322.0|322.0");
    }
}

// Killed at any moment while it saves in a loop: the rows stored are those of one turn.
TEST_F(UnaScrittura, UccisoMentreSalvaLasciaLeRigheDiUnSoloGiro)
{
    for (int comando : Comandi) {
        for (int colpo = 0; colpo < 6; ++colpo) {
            SCOPED_TRACE(std::to_string(comando) + " colpo " + std::to_string(colpo));
            auto p = Avvia(comando, "");
            QByteArray uscita;
            ASSERT_TRUE(Legge(*p, "SALVATO", uscita)) << p->readAllStandardError().toStdString();
            QThread::msleep(QRandomGenerator::global()->bounded(0, 80));
            Uccide(*p);
            const QString coppia = Coppia(chiave);
            EXPECT_TRUE(CoppiaDiUnGiro(coppia)) << coppia.toStdString();
            const QString lordi = LordoTestataERighe(chiave);
            EXPECT_TRUE(Concordano(lordi)) << lordi.toStdString();
        }
    }
}

// A row another program holds, refused after the documents row was written (the article row) or
// after the rows (the header's totals): the command stores nothing, the documents row, the article
// and the header stay as they were; once the row is free the same command stores them all.
TEST_F(UnaScrittura, UnaRigaTenutaDaAltriNonLasciaScrittureAMeta)
{
    for (const char* tabella : {"ModelloArticoli", "Modellobase"}) {
        SCOPED_TRACE(tabella);
        const QVariantList riga =
            QLatin1String(tabella) == QLatin1String("Modellobase") ? QVariantList{chiave} : QVariantList{chiave, 1};
        {
            testsupport::RigaTenuta tenuta(shared::avvio.DbDogana->path(), QLatin1String(tabella), riga);
            ASSERT_TRUE(tenuta.pronto()) << tenuta.errori().toStdString();
            Apri(1, 2);
            aperto.modello.DocumentiAllegati.BolDocNum = 1;
            aperto.modello.DocumentiAllegati.BolDocCod = {QString(), QStringLiteral("N380")};
            aperto.modello.DocumentiAllegati.BolDocDes = {QString(), QStringLiteral("TRACE9")};
            box(editor::CasLordo).setText(QStringLiteral("309"));
            risposte.clear();
            comando(2); // "+ >"
            EXPECT_FALSE(risposte.shown().empty()) << "the refusal is shown";
            EXPECT_TRUE(f->Caption().contains("ARTICOLO N.   1 ")) << f->Caption().toStdString();
            EXPECT_EQ(Coppia(chiave), "TRACE0|300.0");
            EXPECT_EQ(LordoTestataERighe(chiave), "321.0|321.0");
            f->Unload();
            EXPECT_EQ(tenuta.lascia(), 0);
        }
        Apri(1, 2);
        aperto.modello.DocumentiAllegati.BolDocNum = 1;
        aperto.modello.DocumentiAllegati.BolDocCod = {QString(), QStringLiteral("N380")};
        aperto.modello.DocumentiAllegati.BolDocDes = {QString(), QStringLiteral("TRACE9")};
        box(editor::CasLordo).setText(QStringLiteral("309"));
        comando(2);
        EXPECT_TRUE(f->Caption().contains("ARTICOLO N.   2 ")) << f->Caption().toStdString();
        EXPECT_EQ(Coppia(chiave), "TRACE9|309.0");
        EXPECT_EQ(LordoTestataERighe(chiave), "330.0|330.0");
        f->Unload();
        Db().execute("UPDATE ModelloArticoli SET Bol35Lordo = '300' WHERE BolBaseRif = ? AND Bol32Articolo = 1",
                     {chiave});
        Db().execute("UPDATE ModelloDocAll SET BolDocDes1 = 'TRACE0' WHERE BolBaseRif = ? AND BolBaseArt = 1",
                     {chiave});
        Db().execute("UPDATE Modellobase SET BolTotaleLordo = 321 WHERE BolKey = ?", {chiave});
    }
}

// The header row held by another program: ELIMINA and a duty line's CONFERMA store nothing, the
// rows and the header's totals stay as they were.
TEST_F(UnaScrittura, LaTestataTenutaDaAltriFermaEliminaELiquidazione)
{
    const QString prima = Tabelle(chiave) + ' ' + LordoTestataERighe(chiave);
    testsupport::RigaTenuta tenuta(shared::avvio.DbDogana->path(), QStringLiteral("Modellobase"), {chiave});
    ASSERT_TRUE(tenuta.pronto()) << tenuta.errori().toStdString();
    Apri(1, 2);
    risposte.clear();
    risposte.push(forms::vbYes); // CONFERMI LA CANCELLAZIONE DEL SINGOLO N. 1 ?
    comando(6);                  // ELIMINA
    ASSERT_GE(risposte.shown().size(), 2u);
    EXPECT_TRUE(risposte.last().text.contains("TESTATA BOLLA")) << risposte.last().text.toStdString();
    EXPECT_EQ(Tabelle(chiave) + ' ' + LordoTestataERighe(chiave), prima);

    bool rifiutata = false;
    forms::test::ModalWindow<editor::FexTribu> tributi{"FexTribu", [&](editor::FexTribu& w) {
                                                           testsupport::Guida t(w, &risposte);
                                                           t.caselle(w.Txt);
                                                           t.lascia(1, QStringLiteral("B00"));
                                                           t.lascia(2, QStringLiteral("100"));
                                                           t.lascia(3, QStringLiteral("10%"));
                                                           t.clic(w.CmdT_SI);
                                                           rifiutata = w.Loaded();
                                                           if (w.Loaded())
                                                               t.clic(w.CmdT_no);
                                                       }};
    comando(3); // LIQUIDAZIONE
    EXPECT_EQ(tributi.runs(), 1);
    EXPECT_TRUE(rifiutata) << "the duty window closed as if the line were stored";
    EXPECT_EQ(Tabelle(chiave) + ' ' + LordoTestataERighe(chiave), prima);
    EXPECT_EQ(Righe("SELECT RTRIM(Bol47Tributo1), RTRIM(Bol47TotaleImporto) FROM ModelloTributi WHERE BolBaseRif = ? "
                    "AND Bol32Articolo = 1",
                    {chiave}),
              "A1|1.50");
    f->Unload();
    EXPECT_EQ(tenuta.lascia(), 0);
}

} // namespace
