// The duty lines' payment methods are written with the header's save: a program killed in the
// middle of a save leaves the old lines under the old header or the new lines under the new one,
// a refused save writes none of them, and a save that brings or takes the account puts lines left
// mixed in order.
#include "Aiuto.h"

#include "platform/forms/testdriver.h"
#include "support/RigaTenuta.h"
#include "support/figli.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <array>
#include <cstdio>

using namespace aiutoeditor;

namespace {

const char* const kFiglio = "SARVEL_PAGAMENTI_FIGLIO";
constexpr int ArticoliModello = 40;

// The boxes a model needs to pass every check, box 5 with its articles and box 48 with `conto`.
void CaselleMinime(editor::FexTesta& f, const QString& conto)
{
    f.Txt[editor::ctDichiaranteN].setText(QStringLiteral("09876543210"));
    f.Txt[editor::ctTrasportoFrontiera].setText(QStringLiteral("1"));
    f.Txt[editor::ctDichiarazione].setText(QStringLiteral("A"));
    f.Txt[editor::ctArticoli].setText(QString::number(ArticoliModello));
    f.Txt[editor::ctConto].setText(conto);
}

// The methods of the three coded lines of each article, in article order.
QStringList Modi(qint32 chiave)
{
    QStringList modi;
    shared::avvio.DbDogana->readRows(
        QStringLiteral("SELECT Bol47Pagamento1, Bol47Pagamento2, Bol47Pagamento3 FROM ModelloTributi "
                       "WHERE BolBaseRif = ? ORDER BY Bol32Articolo"),
        {chiave}, [&](const dao::TextRow& r) {
            for (int j = 0; j < 3; ++j)
                modi << shared::TrimSpazi(r.text(j));
            return true;
        });
    return modi;
}

} // namespace

// The child program: saves the model through the header window again and again, the account set
// and taken away in turn, until it is killed.
SARVEL_FIGLIO(SalvaConESenzaConto)
{
    const QStringList parti = qEnvironmentVariable(kFiglio).split('|');
    if (parti.size() != 4) {
        std::fprintf(stderr, "%s: expected four fields\n", kFiglio);
        return 2;
    }
    forms::ScriptedResponder risposte;
    risposte.onShow = [&](const forms::ShownBox&) { risposte.push(forms::vbYes); };
    AzzeraStato();
    shared::avvio.DbDogana = dao::defaultWorkspace().openDatabase(parti[0]);
    shared::avvio.DbTabdog = dao::defaultWorkspace().openDatabase(parti[1]);
    shared::avvio.DbCompleto = dao::defaultWorkspace().openDatabase(parti[2]);
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");
    editor::CollegamentiEditor collegamenti;
    collegamenti.senzaFinestre();
    for (int giro = 0;; ++giro) {
        model::ModelloAperto aperto;
        aperto.modello.ChiaveModello = parti[3].toInt();
        aperto.ModelloCumulativo = QStringLiteral("N");
        editor::FexTesta f(aperto, collegamenti);
        f.Load();
        if (shared::messaggi.NumeroErrore != 0) {
            std::fprintf(stderr, "model refused: %d\n", shared::messaggi.NumeroErrore);
            return 1;
        }
        f.Show();
        forms::DoEvents();
        CaselleMinime(f, giro % 2 ? QString() : QStringLiteral("CONTO1"));
        forms::test::click(f.CmdT[2]);
        forms::DoEvents();
        if (f.Loaded()) {
            std::fprintf(stderr, "not saved\n");
            return 1;
        }
        std::printf("SALVATO %d\n", giro);
        std::fflush(stdout);
    }
}

namespace {

// A stored model of forty articles, each with three duty lines paid "A", and an account CONTO1.
class PagamentiTributi : public ConFinestra {
protected:
    qint32 chiave = 0;

    void SetUp() override
    {
        ConFinestra::SetUp();
        shared::avvio.DbDogana->execute("INSERT INTO TabellaFidi (CODICE, CodFidoG) VALUES ('CONTO1', '000123K')");
        ASSERT_TRUE(Apri(0));
        chiave = aperto.modello.ChiaveModello;
        RigheTributi(chiave, {"A", "A", "A"});
        Salva(QString());
        ASSERT_FALSE(f->Loaded());
    }
    // The duty rows of every article, their three lines with the methods given.
    void RigheTributi(qint32 k, const std::array<QString, 3>& modi)
    {
        shared::avvio.DbDogana->execute(QStringLiteral("DELETE FROM ModelloTributi WHERE BolBaseRif = ?"), {k});
        for (int n = 1; n <= ArticoliModello; ++n)
            shared::avvio.DbDogana->execute(
                QStringLiteral("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, "
                               "Bol47Pagamento1, Bol47Tributo2, Bol47Pagamento2, Bol47Tributo3, Bol47Pagamento3) "
                               "VALUES (?, ?, 'A00', ?, 'B00', ?, '990', ?)"),
                {k, n, modi[0], modi[1], modi[2]});
    }
    // Opens the model, puts `conto` in box 48 and presses CONFERMA, every question answered Yes.
    void Salva(const QString& conto)
    {
        if (!f || !f->Loaded()) {
            ASSERT_TRUE(Apri(chiave));
        }
        CaselleMinime(*f, conto);
        risposte.onShow = [this](const forms::ShownBox&) { risposte.push(forms::vbYes); };
        g->clic(f->CmdT[2]);
        forms::DoEvents();
        risposte.onShow = nullptr;
    }
    QString ContoSalvato() const
    {
        return Campo(QStringLiteral("Modellobase"), QStringLiteral("BolContoDebito"), QStringLiteral("BolKey"), chiave);
    }
    // Every coded line holds `modo`.
    static QString Tutte(const QString& modo) { return QStringList(ArticoliModello * 3, modo).join(QLatin1Char(',')); }
};

TEST_F(PagamentiTributi, UnProgrammaUccisoDuranteIlSalvataggioNonLasciaRigheMiste)
{
    const QString ambiente = shared::avvio.DbDogana->path() + '|' + shared::avvio.DbTabdog->path() + '|' +
                             shared::avvio.DbCompleto->path() + '|' + QString::number(chiave);
    for (int colpo = 0; colpo < 25; ++colpo) {
        SCOPED_TRACE(colpo);
        auto p = testsupport::AvviaFiglio("SalvaConESenzaConto", {{QString::fromLatin1(kFiglio), ambiente}});
        // Killed at a random moment once it saves in a loop.
        QByteArray uscita;
        while (!uscita.contains("SALVATO") && p->state() != QProcess::NotRunning && p->waitForReadyRead(30000))
            uscita += p->readAllStandardOutput();
        ASSERT_TRUE(uscita.contains("SALVATO")) << p->readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(0, 120));
        p->kill();
        ASSERT_TRUE(p->waitForFinished(30000));
        const QString conto = ContoSalvato();
        EXPECT_EQ(Modi(chiave).join(','), Tutte(conto.isEmpty() ? QStringLiteral("A") : QStringLiteral("G")))
            << "account '" << conto.toStdString() << "'";
    }
}

// A duty row held by another program: the save is refused whole, header and lines as they were;
// once the row is free the next save writes the lines with the header.
TEST_F(PagamentiTributi, SalvataggioRifiutatoNonScriveLeRigheEIlSeguenteSi)
{
    {
        testsupport::RigaTenuta tenuta(shared::avvio.DbDogana->path(), QStringLiteral("ModelloTributi"), {chiave, 5});
        ASSERT_TRUE(tenuta.pronto()) << tenuta.errori().toStdString();
        risposte.clear();
        Salva(QStringLiteral("CONTO1"));
        EXPECT_TRUE(f->Loaded());
        ASSERT_FALSE(risposte.shown().empty());
        EXPECT_EQ(ContoSalvato(), "");
        EXPECT_EQ(Modi(chiave).join(','), Tutte(QStringLiteral("A")));
        EXPECT_EQ(tenuta.lascia(), 0);
    }
    Salva(QStringLiteral("CONTO1"));
    EXPECT_FALSE(f->Loaded());
    EXPECT_EQ(ContoSalvato(), "000123K");
    EXPECT_EQ(Modi(chiave).join(','), Tutte(QStringLiteral("G")));
}

// Lines left mixed (by a program killed before these saves were whole): the save that brings the
// account puts every coded line on "G"; the one that takes it away turns the "G" lines into "A"
// and leaves the others as they are.
TEST_F(PagamentiTributi, IlSalvataggioDaUnoStatoMistoLoRimetteInOrdine)
{
    RigheTributi(chiave, {"G", "A", "F"});
    Salva(QStringLiteral("CONTO1"));
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(ContoSalvato(), "000123K");
    EXPECT_EQ(Modi(chiave).join(','), Tutte(QStringLiteral("G")));

    RigheTributi(chiave, {"G", "A", "F"});
    Salva(QString());
    ASSERT_FALSE(f->Loaded());
    EXPECT_EQ(ContoSalvato(), "");
    QStringList attese;
    for (int n = 0; n < ArticoliModello; ++n)
        attese << "A"
               << "A"
               << "F";
    EXPECT_EQ(Modi(chiave).join(','), attese.join(','));
}

} // namespace
