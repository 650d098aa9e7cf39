#pragma once
// Helpers of the print tests: a demo company with a fixed printer list, the recording printer,
// scripted message boxes, the print settings and the print file of the sheet.

#include "model/ModelloAperto.h"
#include "platform/forms/msgbox.h"
#include "platform/printer/pages.h"
#include "platform/printer/printers.h"
#include "printing/Documenti.h"
#include "printing/LavoroStampa.h"
#include "shared/servizi/File.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace aiutostampa {

// Page 1 of a PDF as build/screenshots/NAME.png, for people (pdftoppm, poppler-utils).
inline void PaginaComeFoto(const QString& pdf, const QString& nome)
{
    const QString cartellaFoto = testsupport::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(cartellaFoto);
    QProcess png;
    png.start(QStringLiteral("pdftoppm"),
              {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, cartellaFoto + QLatin1Char('/') + nome});
    EXPECT_TRUE(png.waitForFinished(30000));
    EXPECT_TRUE(QFileInfo::exists(cartellaFoto + QLatin1Char('/') + nome + QStringLiteral(".png")));
}

// Device names and queues of the machine in the tests; the first has a printer model.
inline std::vector<printer::Printer> Stampanti()
{
    return {{"STAMPANTE AD AGHI", "aghi"}, {"Laser Ufficio", "laser_ufficio"}};
}

class ConStampa : public testsupport::ConDitta {
protected:
    // The declaration printed, as the header window or the search hands it to the print.
    model::ModelloAperto aperto;

    void SetUp() override
    {
        aperto.modello.CartellaDocumenti = ditta.cartella() + QStringLiteral("documenti/");
        QDir().mkpath(aperto.modello.CartellaDocumenti);
    }

    static void Imposta(const QString& chiave, const QString& valore)
    {
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("STAMPE"), chiave, valore);
    }

    // The base sheet to a PDF in a folder of its own (PATH PDF), made; its path, "/" at the end.
    QString BaseInPdf() const
    {
        const QString cartella = ditta.cartella() + QStringLiteral("pdf/");
        QDir().mkpath(cartella);
        shared::ScriviIni(shared::avvio.PercorsoIni, QStringLiteral("PATH"), QStringLiteral("PDF"), cartella);
        Imposta(QStringLiteral("BEXBDW"), QStringLiteral("P"));
        return cartella;
    }

    // Pairs `codice` with a printer (all fields of the row).
    static void Abbina(const QString& codice, const QString& stampante, const QString& chiedi = "N",
                       const QString& font = "Roman 10cpi", const QString& qualita = " ")
    {
        dao::Workspace& ws = dao::defaultWorkspace();
        auto db = ws.openDatabase(shared::avvio.CartellaAbbPrt + QStringLiteral("AbbPrtEX.mdb"));
        db->execute(QStringLiteral("UPDATE StampantiDogana SET PrtStampante = ?, PrtChiedi = ?, PrtFontName = ?, "
                                   "PrtQuality = ? WHERE PrtCodice = ?"),
                    {stampante, chiedi, font, qualita, codice});
    }

    static void TogliAbbinamento(const QString& codice)
    {
        auto db = dao::defaultWorkspace().openDatabase(shared::avvio.CartellaAbbPrt + QStringLiteral("AbbPrtEX.mdb"));
        db->execute(QStringLiteral("DELETE FROM StampantiDogana WHERE PrtCodice = ?"), {codice});
    }

    // The print file of the base sheet, opened as the sheet opens it.
    void ApriFileStampa(qint32 chiave = 1234, qint32 mittente = 56)
    {
        aperto.modello.ChiaveModello = chiave;
        aperto.modello.Testata.BolSpKmitt = mittente;
        lavoro.FileStampa = printing::NomeFileStampa(aperto.modello, QStringLiteral("EXB"));
        motore.NumeroFileStampa = shared::ApriFile(lavoro.FileStampa, 1, 1, 0, 0);
        ASSERT_EQ(motore.NumeroFileStampa, 1);
        lavoro.FileCreati << lavoro.FileStampa; // as the sheet records it
    }

    QByteArray LeggiFile() const
    {
        QFile f(lavoro.FileStampa);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The sheet's set-up: printer, page (6 rows to the inch), margin and start row.
    void Prepara(int documento = printing::DocBollaBase, bool conFile = true)
    {
        printing::ImpostaStampante(lavoro, documento);
        if (lavoro.ModoStampa == QLatin1String(" "))
            return;
        printing::ImpostaPagina(lavoro, printing::DocPagina, 6);
        if (conFile)
            ApriFileStampa();
        motore.MargineSinistro = 7 + printing::ScostamentoColonne(lavoro, documento);
        printing::RigaIniziale(lavoro, documento);
    }

    // A fresh print on the same declaration.
    void NuovaStampa()
    {
        lavoro.ModoStampa = QStringLiteral(" ");
        lavoro.FileStampa.clear();
        lavoro.FileCreati.clear();
        lavoro.FileSegnati.clear();
        lavoro.FileScritti.clear();
        lavoro.motore = {};
        lavoro.dati = {};
    }

    // The print of the test, its engine and its data; the printer in use is kept for the run.
    printing::LavoroStampa lavoro{aperto};
    printing::MotoreStampa& motore = lavoro.motore;
    printing::DatiStampa& datiStampa = lavoro.dati;
    forms::ScriptedResponder risposte;
    printer::FixedPrinters stampanti{Stampanti(), QStringLiteral("Laser Ufficio")};
};

} // namespace aiutostampa
