// The sheet drawn into a PDF, read back with pdftotext (poppler-utils).
#include "Aiuto.h"

#include "support/programmi.h"
#include "support/tempdir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>

using namespace aiutostampa;
using namespace printing;

namespace {

struct Parola {
    int pagina;
    double x, y;
    QString testo;
};

struct LetturaPdf {
    std::vector<QSizeF> pagine;
    std::vector<Parola> parole;
};

// Pages and words of a PDF, with the places pdftotext gives them (points from the top left).
LetturaPdf Leggi(const QString& pdf)
{
    LetturaPdf r;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pagina(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression parola(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    const QStringList pezzi = html.split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < pezzi.size(); ++i) {
        const QString testo = QStringLiteral("<page ") + pezzi.at(i);
        const auto m = pagina.match(testo);
        EXPECT_TRUE(m.hasMatch());
        r.pagine.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
        auto it = parola.globalMatch(testo);
        while (it.hasNext()) {
            const auto w = it.next();
            r.parole.push_back({int(i), w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3)});
        }
    }
    return r;
}

class Pdf : public ConStampa {};

} // namespace

TEST_F(Pdf, TwoPagesAtTheirRowsAndColumns)
{
    SARVEL_SERVE_PROGRAMMA("pdftotext", "poppler-utils");
    const QString cartella = BaseInPdf();
    Imposta("BEXB-Y", "1"); // the first line on row 1
    lavoro.ModoStampa = "S";
    Prepara();
    ASSERT_EQ(lavoro.ModoStampa, "S");
    // Row r holds the word Rr at column c (r + 1 here, so columns move with the rows).
    auto riga = [](int r) { return QString(r, QLatin1Char(' ')) + QStringLiteral("R%1").arg(r); };
    for (int r = 1; r <= 20; ++r)
        StampaRiga(lavoro, riga(r));
    NuovaPagina(lavoro);
    RigaIniziale(lavoro, DocBollaBase);
    for (int r = 1; r <= 3; ++r)
        StampaRiga(lavoro, riga(r));
    NuovaPagina(lavoro);
    FineDocumento(lavoro);
    ChiudiPagina(lavoro, 1);

    const QString pdf = cartella + QStringLiteral("EXB1234000056.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const LetturaPdf letto = Leggi(pdf);
    ASSERT_EQ(letto.pagine.size(), 2u);
    for (const QSizeF& s : letto.pagine) {
        EXPECT_NEAR(s.width(), 792, 0.5);
        EXPECT_NEAR(s.height(), 864, 0.5);
    }
    QString parole;
    for (const Parola& w : letto.parole)
        parole += QStringLiteral("%1@%2,%3/%4 ").arg(w.testo).arg(w.x).arg(w.y).arg(w.pagina);
    ASSERT_EQ(letto.parole.size(), 23u) << parole.toStdString();
    for (const Parola& w : letto.parole) {
        const int r = w.testo.mid(1).toInt();
        const int colonna = r + 1;
        EXPECT_NEAR(w.x, (7 + colonna - 1) * 7.2, 2) << w.testo.toStdString();
        EXPECT_NEAR(w.y, 12 * r, 2) << w.testo.toStdString();
    }
    EXPECT_EQ(letto.parole.back().pagina, 2);

    // Page 1 as a picture for people.
    PaginaComeFoto(pdf, QStringLiteral("StampaPdf"));
}

// The PDF folder of the settings: a relative one counts from the settings file's folder, whatever
// the working folder; blank is the documents folder.
TEST_F(Pdf, RelativeFolderCountsFromTheSettingsFile)
{
    printer::RecordingPrinter registro(true);
    const QString cartellaIni = QFileInfo(shared::avvio.PercorsoIni).absolutePath() + QLatin1Char('/');
    const struct {
        QString valore;
        QString attesa;
    } casi[] = {
        {QStringLiteral("pdf"), cartellaIni + QStringLiteral("pdf")},
        {QStringLiteral("../fuori/pdf/"), cartellaIni + QStringLiteral("../fuori/pdf")},
        {ditta.cartella() + QStringLiteral("assoluta"), ditta.cartella() + QStringLiteral("assoluta")},
        {QString(), aperto.modello.CartellaDocumenti},
    };
    Imposta("BEXBDW", "P");
    for (const auto& c : casi) {
        shared::ScriviIni(shared::avvio.PercorsoIni, "PATH", "PDF", c.valore);
        NuovaStampa();
        lavoro.ModoStampa = "S";
        Prepara(DocBollaBase, false);
        ASSERT_GT(registro.count(), 0);
        EXPECT_EQ(QDir::cleanPath(registro.document(registro.count() - 1).destination), QDir::cleanPath(c.attesa))
            << c.valore.toStdString();
    }
}

// The PDF is made only where nothing stands: a link to a file outside the folder and a PDF the
// user kept under the print's name stay byte for byte, and two prints of one declaration give two
// files.
TEST_F(Pdf, NeverOverAKeptFileNorThroughALink)
{
    const QString cartella = aperto.modello.CartellaDocumenti;
    shared::ScriviIni(shared::avvio.PercorsoIni, "PATH", "PDF", QString());
    Imposta("BEXBDW", "P");
    const QString fuori = ditta.cartella() + QStringLiteral("dogana.mdb");
    const QString nome = cartella + QStringLiteral("EXB1234000056");
    auto scrivi = [](const QString& f, const QByteArray& dati) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dati);
    };
    auto leggi = [](const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(manca)");
    };
    auto stampa = [&] {
        NuovaStampa();
        lavoro.ModoStampa = "S";
        Prepara();
        ASSERT_EQ(lavoro.ModoStampa, "S");
        StampaRiga(lavoro, QStringLiteral("BOLLA"));
        ChiudiPagina(lavoro, 1);
        NuovaPagina(lavoro);
        FineDocumento(lavoro);
        // Where the PDF went, and nothing else.
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_TRUE(risposte.last().text.startsWith(QStringLiteral("PDF CREATO: EXB1234000056_")))
            << risposte.last().text.toStdString();
        EXPECT_TRUE(risposte.last().text.endsWith(QStringLiteral("\nNELLA CARTELLA ") + QDir(cartella).absolutePath()))
            << risposte.last().text.toStdString();
        risposte.clear();
    };
    auto pdf = [&leggi](const QString& f) { return leggi(f).startsWith("%PDF"); };

    scrivi(fuori, "SQLite format 3");
    ASSERT_TRUE(QFile::link(QStringLiteral("../dogana.mdb"), nome + QStringLiteral(".pdf")));
    scrivi(nome + QStringLiteral("_1.pdf"), "PDF TENUTO");
    stampa();
    EXPECT_EQ(leggi(fuori), "SQLite format 3");
    EXPECT_TRUE(QFileInfo(nome + QStringLiteral(".pdf")).isSymLink());
    EXPECT_EQ(leggi(nome + QStringLiteral("_1.pdf")), "PDF TENUTO");
    EXPECT_TRUE(pdf(nome + QStringLiteral("_2.pdf")));

    stampa();
    EXPECT_TRUE(pdf(nome + QStringLiteral("_2.pdf")));
    EXPECT_TRUE(pdf(nome + QStringLiteral("_3.pdf")));
    EXPECT_EQ(leggi(fuori), "SQLite format 3");
    EXPECT_EQ(leggi(nome + QStringLiteral("_1.pdf")), "PDF TENUTO");

    // Every name taken: the message says so, and nothing is written.
    for (int i = 4; i <= 99; ++i)
        scrivi(nome + QStringLiteral("_%1.pdf").arg(i), "PDF TENUTO");
    risposte.clear();
    NuovaStampa();
    lavoro.ModoStampa = "S";
    Prepara();
    StampaRiga(lavoro, QStringLiteral("BOLLA"));
    ChiudiPagina(lavoro, 1);
    FineDocumento(lavoro);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "I nomi da EXB1234000056.pdf a EXB1234000056_99.pdf sono tutti occupati.\n"
                                    "Liberare la cartella   " +
                                        QFileInfo(nome).absolutePath());
    EXPECT_EQ(leggi(nome + QStringLiteral("_99.pdf")), "PDF TENUTO");
}
