// Opening and closing the safety and security window, which the articles window shows at every
// article it leaves: 3,500 UN dangerous-goods codes in their list and 250 countries in each of the
// six itinerary lists. Target: under 60 ms from the call to the window closed again (about three
// times the figure of a machine under a build's load: what a regression shows, not the load).
//
// Usage: bench_sicurezza [runs]   (exit status 1 when the median is over the target)

#include "details/frmSicur.h"
#include "model/ModelloAperto.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/NuovaDitta.h"
#include "shared/servizi/StatoAvvio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class SempreOk : public forms::MsgBoxResponder {
public:
    int answer(const forms::ShownBox& b) override
    {
        std::fprintf(stderr, "message: %s | %s\n", qPrintable(b.title), qPrintable(b.text));
        return forms::vbOK;
    }
};

void Riempi(dao::Database& db)
{
    dao::Transaction t;
    db.execute(QStringLiteral("DELETE FROM SicCodUN"));
    for (int i = 0; i < 3500; ++i)
        db.execute(QStringLiteral("INSERT INTO SicCodUN (CODICE, Descrizione) VALUES (?, ?)"),
                   {QStringLiteral("%1").arg(1000 + i, 4, 10, QLatin1Char('0')),
                    QStringLiteral("MERCE PERICOLOSA NUMERO %1 DELLA CLASSE %2").arg(i).arg(i % 9 + 1)});
    db.execute(QStringLiteral("DELETE FROM NAZIONI"));
    for (int i = 0; i < 250; ++i) {
        const QString iso = QString(QChar('A' + i / 26)) + QChar('A' + i % 26);
        db.execute(
            QStringLiteral("INSERT INTO NAZIONI (CODICE, Descrizione, CodiceISO) VALUES (?, ?, ?)"),
            {QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), QStringLiteral("PAESE %1").arg(iso), iso});
    }
    t.commit();
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int giri = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    const QString cartella = dir.path() + QStringLiteral("/dati/");
    const shared::EsitoDitta esito = shared::CreaDitta(cartella, true, QStringLiteral("01"));
    if (!esito.riuscito) {
        std::fprintf(stderr, "%s\n", qPrintable(esito.messaggio));
        return 2;
    }
    auto& a = shared::avvio;
    dao::Workspace& ws = dao::defaultWorkspace();
    a.DbDogana = ws.openDatabase(cartella + QStringLiteral("01/") + shared::FileDogana);
    a.DbCompleto = ws.openDatabase(cartella + QStringLiteral("01/") + shared::FileCompleto);
    a.DbTabdog = ws.openDatabase(cartella + shared::FileTabdog);
    Riempi(*a.DbTabdog);
    model::ModelloAperto aperto;
    aperto.modello.ChiaveModello = 1;
    SempreOk ok;
    forms::setMsgBoxResponder(&ok);

    int liste = 0;
    forms::test::ModalDriver uscita(QStringLiteral("frmSicur"), [&](forms::Form& f) {
        auto& s = static_cast<details::frmSicur&>(f);
        liste = s.cmbTabSic[3].ListCount() + s.cmbNaz[5].ListCount();
        forms::test::pressKey(forms::vbKeyF2);
        forms::DoEvents();
    });
    std::vector<double> tempi;
    for (int g = 0; g < giri; ++g) {
        QElapsedTimer t;
        t.start();
        details::MostraSicurezza(aperto.modello, 0, 9000);
        tempi.push_back(t.nsecsElapsed() / 1e6);
    }
    forms::setMsgBoxResponder(nullptr);
    const double mediana = Mediana(tempi);
    const double migliore = *std::min_element(tempi.begin(), tempi.end());
    std::printf("| runs | items in the UN list + one country list | median (ms) | best (ms) | first (ms) |\n");
    std::printf("|---|---|---|---|---|\n");
    std::printf("| %d | %d | %.1f | %.1f | %.1f |\n", giri, liste, mediana, migliore, tempi.front());
    aperto.modello = {};
    shared::tabelleComuni = {};
    shared::avvio = {};
    dao::resetDefaultWorkspace();
    return mediana < 60.0 ? 0 : 1;
}
