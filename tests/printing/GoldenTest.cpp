// The print files of a demo declaration compared byte by byte with the files checked by hand
// (tests/printing/golden); its base sheet drawn into a PDF, page 1 saved as a picture.
#include "AiutoBolla.h"

#include "support/programmi.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace aiutobolla;
using namespace printing;

namespace {

// The folder lies in the source tree, so golden files rewritten by Confronta land among the
// sources. Confronta appends the bare file name, so the closing slash must stay.
const QString kCartellaGolden = QStringLiteral(SARVEL_SOURCE_DIR "/tests/printing/golden/");

// Both tests print the same declaration from DichiarazioneDemo, once into print files that
// Confronta checks against the golden ones, once into a PDF. Changing a value of the demo
// therefore changes the golden files too.
class Golden : public ConBolla {
protected:
    // A declaration of four articles with the boxes of the form filled.
    void DichiarazioneDemo()
    {
        Testata({{"BolNostre", "RIF. CLIENTE 2012/118"},
                 {"BolSezioneDoganale", "T12345"},
                 {"BolADescrizione1", "MILANO 2"},
                 {"BolADescrizione2", "?"
                                      "?/?"
                                      "?/?"
                                      "???"},
                 {"Bol01Formulario", "EX"},
                 {"Bol01Dichiarazione", "A"},
                 {"Bol01Transito", ""},
                 {"Bol02SpeditorePiva", "01234560991"},
                 {"Bol02Speditore1", "ROSSI MACCHINE SPA"},
                 {"Bol02Speditore3", "VIA ROMA 1"},
                 {"Bol02Speditore4", "20100"},
                 {"Bol02Speditore5", "MILANO MI"},
                 {"Bol03Casella1", "1"},
                 {"Bol03Casella2", "2"},
                 {"Bol05Articoli", 4},
                 {"Bol06TotaleColli", 12},
                 {"Bol08DestinatarioPiva", "FR123456789"},
                 {"Bol08Destinatario1", "DUPONT SARL"},
                 {"Bol08Destinatario2", "12 RUE DE LA PAIX"},
                 {"Bol08Destinatario3", "75002 PARIS"},
                 {"Bol10PPrimaDestinazione", "FR"},
                 {"Bol11PTransazione", "FR"},
                 {"Bol12ElementiValore", 1500},
                 {"Bol14DichiaranteTRap", 2},
                 {"Bol14DichiarantePiva", "03456780497"},
                 {"Bol14Dichiarante1", "SPEDIZIONI BIANCHI SRL"},
                 {"Bol15PSpedizione", "ITALIA"},
                 {"Bol15CasellaA", "IT"},
                 {"Bol16POrigine", "ITALIA"},
                 {"Bol17PDestinazione", "FRANCIA"},
                 {"Bol17CasellaA", "FR"},
                 {"Bol18MezzoPartenza", "AUTOCARRO MI123AB"},
                 {"Bol18Nazione", "IT"},
                 {"Bol19Ctr", "0"},
                 {"Bol20ResaCoDice", "EXW"},
                 {"Bol20ResaLuogo", "MILANO"},
                 {"Bol21MezzoFrontiera", "AUTOCARRO MI123AB"},
                 {"Bol21Nazione", "IT"},
                 {"Bol22MonetaFatturato", "EU"},
                 {"Bol22ImportoFatturato", 15250.5},
                 {"Bol24Transazione1", "1"},
                 {"Bol24Transazione2", "1"},
                 {"Bol25TrasportoFrontiera", "3"},
                 {"Bol26TrasportoInterno", "3"},
                 {"Bol27LuogoCarico", "MILANO"},
                 {"Bol29UfficioUscita", "IT017100"},
                 {"BolDFS", "D"},
                 {"BolContoDebito", "0001237"},
                 {"BolDataDichiarazione", QDate(2012, 3, 5)},
                 {"BolDataLimite", QDate(2012, 3, 15)},
                 {"BolCumulativa", "U"}});
        Piede({{"Bol49Magazzino", "DEP01"},
               {"BolBDescrizione1", "PAGAMENTO DIFFERITO"},
               {"BolBDescrizione2", "~DATI DI PAGAMENTO IN FORMA COMPRESSA NEL RIQUADRO B"},
               {"BolCDescrizione1", "DOGANA DI MILANO 2"},
               {"Bol50Luogo", "MILANO ?"
                              "?/?"
                              "?/?"
                              "?"},
               {"Bol51Ufficio1", "FR006340"},
               {"Bol52Garanzia", "NON RICHIESTA"},
               {"Bol54Luogo", "MILANO"},
               {"Bol54Firma1", "MARIO BIANCHI"},
               {"BolDRisultato", "CONFORME"},
               {"BolDPiombi", "2"}});
        // One description for each article, read at i - 1: the loop bound, this list and
        // Bol05Articoli change together.
        const char* descrizioni[] = {"MACCHINE AUTOMATICHE PER L'ELABORAZIONE DELLE INFORMAZIONI", "PARTI DI MACCHINE",
                                     "CAVI ELETTRICI", "MANUALI D'USO"};
        // Articles count from 1. Weights and values grow with i, so an article printed in
        // another's place shows up as a difference: Bol35Lordo is 100.5, 201, 301.5 and 402, and
        // Bol46ValoreStatistico goes from 3812.625 to 15250.5, the invoice amount of the header.
        for (int i = 1; i <= 4; ++i) {
            // Only article 1 has a second description. In a row given to StampaRigaFile, ~
            // switches the condensed print.
            Articolo(i, {{"Bol31Descrizione1", descrizioni[i - 1]},
                         {"Bol31Descrizione2",
                          i == 1 ? "~IMBALLAGGI IN LEGNO TRATTATI E MARCATI SECONDO LA NORMA ISPM 15" : ""},
                         {"Bol33Taric8", "84713000"},
                         {"Bol33Taric2", "00"},
                         {"Bol34POrigineA", "IT"},
                         {"Bol35Lordo", 100.5 * i},
                         {"Bol37Regime", "1000"},
                         {"Bol37RegimeSpeciale", "000"},
                         {"Bol38Netto", 90 * i},
                         {"Bol41SecondaUnita", i},
                         {"Bol44Descrizione1", "N380 FATTURA 118/2012"},
                         {"Bol46ValoreStatistico", 3812.625 * i}});
            // The amounts are passed as text and agree with each other: for article 3, 2.5% of
            // 3000 is 75, which is also the total because there is a single tribute row.
            Tributi(i, {{"Bol47Tributo1", "A00"},
                        {"Bol47Imponibile1", QString::number(1000 * i)},
                        {"Bol47Aliquota1", "2.5"},
                        {"Bol47Importo1", QString::number(25 * i)},
                        {"Bol47Pagamento1", "F"},
                        {"Bol47TotaleImporto", QString::number(25 * i)},
                        {"Bol47TotalePagamento", "F"}});
        }
    }

    // A failed ASSERT leaves only this method, not the test that called it, so the next sheet is
    // still printed and compared.
    void Confronta(const QString& file, const QString& nome)
    {
        // Opened without the Text flag, so line ends are compared as they were written.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray prodotto = f.readAll();
        const QString golden = kCartellaGolden + nome;
        // With the variable set, even to an empty value, the output replaces the golden file and
        // nothing is compared. Such a run passes whatever was printed, so the new files have to be
        // checked by hand.
        if (qEnvironmentVariableIsSet("SARVEL_GOLDEN_NUOVI")) {
            QDir().mkpath(kCartellaGolden);
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(prodotto);
            return;
        }
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << golden.toStdString();
        const QByteArray atteso = g.readAll();
        EXPECT_EQ(prodotto.size(), atteso.size()) << nome.toStdString();
        // Splitting into rows lets a failure name the row that differs; a carriage return stays at
        // the end of its row.
        const QList<QByteArray> a = atteso.split('\n'), p = prodotto.split('\n');
        // Stops at the shorter file. Rows beyond it are caught by the size check and the whole
        // comparison.
        for (int i = 0; i < qMin(a.size(), p.size()); ++i)
            EXPECT_EQ(p[i], a[i]) << nome.toStdString() << " line " << i + 1;
        // EXPECT_TRUE on the comparison keeps both whole files out of the failure message.
        EXPECT_TRUE(prodotto == atteso) << nome.toStdString();
    }
};

TEST_F(Golden, PrintFilesOfTheDemoDeclaration)
{
    DichiarazioneDemo();
    Abbina("BEXB", "STAMPANTE AD AGHI");
    Abbina("BEXC", "STAMPANTE AD AGHI");
    // "D" makes ImpostaStampante choose the print file as output; each sheet has its own setting.
    Imposta("BEXBDW", "D");
    Imposta("BEXCDW", "D");
    ASSERT_EQ(chiave, 1);
    StampaBase(QStringLiteral("S"));
    // FileStampa is read straight after each print, because the next sheet puts its own file
    // there.
    Confronta(lavoro.FileStampa, QStringLiteral("EXB00010"));
    StampaComplementari(QStringLiteral("S"));
    Confronta(lavoro.FileStampa, QStringLiteral("EXC00010"));
    // No print script in the company: each hand-off says so.
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_EQ(risposte.last().text, " Manca il file ZAPLIN.BAT - Contattare TULVO");
}

TEST_F(Golden, BaseSheetAsPdf)
{
    SARVEL_SERVE_PROGRAMMA("pdftoppm", "poppler-utils");
    DichiarazioneDemo();
    // "P" chooses the PDF as output.
    Imposta("BEXBDW", "P");
    StampaBase(QStringLiteral("S"));
    // The PDF takes the full name of the print file with .pdf added after it.
    const QString pdf = aperto.modello.CartellaDocumenti + QFileInfo(lavoro.FileStampa).fileName() + ".pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    // No golden file is compared here: the picture is for looking at.
    aiutostampa::PaginaComeFoto(pdf, QStringLiteral("StampaBase"));
}

} // namespace
