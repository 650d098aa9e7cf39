// The whole print of a 40-article declaration: the base sheet and its 13 complementary sheets,
// into print files (print mode "S", output "D": control codes, the page filled to its rows) and
// into PDF (output "P", the sheets drawn as on a printer). Each figure is the median of the runs
// of one print, from the sheets' own set-up to the file written; the tables are open and the
// declaration in hand, as the print dialog leaves them.
//
// Usage: bench_stampa [runs]   (15 by default) exit status 1 when a median is over its target:
//                              25 ms for the print files, 120 ms for the PDF (about three times
//                              the figures of a quiet machine: what a regression shows)

#include "bench_comune.h"
#include "bench_ditta.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "platform/printer/printers.h"
#include "printing/Complementari.h"
#include "printing/FoglioBase.h"
#include "printing/LavoroStampa.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint32 Dichiarazione(const QString& cartella)
{
    const qint32 chiave = banco::ApriDittaConModello(cartella);
    dao::Database& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("UPDATE Modellobase SET Bol05Articoli = 40, BolCumulativa = 'U', "
                              "Bol02Speditore1 = 'ROSSI SPA', Bol08Destinatario1 = 'DUPONT SARL' WHERE BolKey = ?"),
               {chiave});
    for (int n = 1; n <= 40; ++n) {
        db.execute(
            QStringLiteral("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo, Bol31Descrizione1, "
                           "Bol31Descrizione2, Bol33Taric8, Bol35Lordo, Bol38Netto, Bol46ValoreStatistico, "
                           "Bol44Descrizione1) VALUES (?, ?, ?, ?, '84713000', ?, ?, ?, 'N380 FATTURA 1')"),
            {chiave, n, banco::Nome(n, 6), QStringLiteral("~") + banco::Nome(n, 20), n * 10.5, n * 9.5, n * 100.25});
        db.execute(
            QStringLiteral("INSERT INTO ModelloTributi (BolBaseRif, Bol32Articolo, Bol47Tributo1, "
                           "Bol47Importo1, Bol47Pagamento1, Bol47TotaleImporto) VALUES (?, ?, 'A00', ?, 'F', ?)"),
            {chiave, n, QString::number(n * 2.5), QString::number(n * 2.5)});
    }
    return chiave;
}

void Posiziona(model::ModelloAperto& aperto, qint32 chiave)
{
    model::ApriTabTestata(aperto.tabelle);
    model::ApriTabPiede(aperto.tabelle);
    model::ApriTabArticoli(aperto.tabelle);
    model::ApriTabTributi(aperto.tabelle);
    model::ApriTabDocAll(aperto.tabelle);
    aperto.tabelle.RsTestata->seek(QStringLiteral("="), chiave);
    aperto.modello.ChiaveModello = chiave;
    model::LeggiTestata(aperto.modello, aperto.tabelle);
}

// Milliseconds of each run of the whole print in output `uscita`.
std::vector<double> Stampe(model::ModelloAperto& aperto, qint32 chiave, const QString& uscita, int giri)
{
    for (const char* codice : {"BEXBDW", "BEXCDW"})
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("STAMPE"), QLatin1String(codice), uscita);
    std::vector<double> ms;
    for (int g = 0; g <= giri; ++g) {
        QElapsedTimer t;
        t.start();
        printing::LavoroStampa lavoro{aperto};
        {
            // As the print dialog: the pairing table read by both sheets, closed at the end.
            const printing::TieniAbbinamenti abbinamenti(lavoro);
            lavoro.ModoStampa = QStringLiteral("S");
            printing::StampaModelloBase(lavoro);
            lavoro.ModoStampa = QStringLiteral("S");
            printing::StampaComplementari(lavoro);
        }
        if (g > 0) // the first run warms the caches
            ms.push_back(t.nsecsElapsed() / 1e6);
        // As the print dialog does afterwards: the next print finds its names free again.
        for (const QString& file : lavoro.FileCreati)
            QFile::remove(file);
    }
    return ms;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    banco::SenzaSchermo();
    QApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    banco::SempreNo no;
    forms::setMsgBoxResponder(&no);
    // A printer on the machine for output "D" (its script is missing: the hand-off is one answered
    // message).
    printer::FixedPrinters stampanti{{{QStringLiteral("STAMPANTE AD AGHI"), QStringLiteral("aghi")}},
                                     QStringLiteral("STAMPANTE AD AGHI")};

    QTemporaryDir dir;
    const QString cartella = dir.path() + QStringLiteral("/dati/");
    if (!shared::CreaDitta(cartella, true, QStringLiteral("01")).riuscito) {
        std::fprintf(stderr, "company not created\n");
        return 2;
    }
    const qint32 chiave = Dichiarazione(cartella);
    {
        auto abb = dao::defaultWorkspace().openDatabase(cartella + shared::FileAbbPrt);
        abb->execute(QStringLiteral("UPDATE StampantiDogana SET PrtStampante = 'STAMPANTE AD AGHI', PrtChiedi = 'N' "
                                    "WHERE PrtCodice IN ('BEXB', 'BEXC', 'SGEN')"));
    }
    model::ModelloAperto aperto;
    Posiziona(aperto, chiave);

    const double file = Mediana(Stampe(aperto, chiave, QStringLiteral("D"), giri));
    const double pdf = Mediana(Stampe(aperto, chiave, QStringLiteral("P"), std::max(3, giri / 3)));
    forms::setMsgBoxResponder(nullptr);
    std::printf(
        "| Print of 40 articles (base and 13 complementary sheets) | median ms | target ms |\n|---|---:|---:|\n");
    std::printf("| Into print files (output D) | %.1f | 25 |\n", file);
    std::printf("| Into PDF (output P) | %.1f | 120 |\n", pdf);
    return file < 25 && pdf < 120 ? 0 : 1;
}
