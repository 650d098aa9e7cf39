// Invoice value window: the defaults written when it opens, the rate in force at the reference
// date, the national and statistical values, the forced rate, the errors and CONFERMA.
#include "Aiuto.h"
#include "details/GesFatt.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/Separatore.h"
#include "support/Guida.h"
#include "tables/AggNazioni.h"
#include "shared/servizi/StatoRicerca.h"

using namespace details;
namespace ft = forms::test;

namespace {

void Cambio(const QString& valuta, const QDate& data, double cambio)
{
    shared::avvio.DbTabdog->execute("INSERT INTO CAMBIDOGANALI (CmbCodice, CmbData, CmbCambio) VALUES (?, ?, ?)",
                                    {valuta, aiuto::Giorno(data), cambio});
}

// The rate the window keeps when it closes.
struct CambioTenuto {
    double CambioInVigore = 0;
    QString TestoCambio;
};

// Shows the window modally and runs `azioni` in it, with a driver whose boxes are `Ftxt`; gives
// the rate the window kept once it closed.
CambioTenuto ApriFattura(model::ModelloAperto& aperto, const std::function<void(GesFatt&, testsupport::Guida&)>& azioni,
                         double peso = 0)
{
    CambioTenuto tenuto;
    ft::ModalDriver driver("GesFatt", [&](forms::Form& f) {
        GesFatt& fattura = static_cast<GesFatt&>(f);
        testsupport::Guida g(fattura);
        azioni(fattura, g.caselle(fattura.Ftxt));
        forms::DoEvents();
        tenuto = {fattura.CambioInVigore, fattura.TestoCambio};
    });
    GestisciFattura(aperto.modello, peso);
    EXPECT_EQ(driver.runs(), 1);
    return tenuto;
}

class Fattura : public aiuto::ConDitta {
protected:
    void SetUp() override
    {
        aiuto::ConDitta::SetUp();
        // US ("001") and CH ("003") have their master rows and rates of January 2024 in the demo.
        Cambio("001", QDate(2024, 3, 1), 1.08);
        Cambio("001", QDate(2024, 4, 1), 1.07);
        Cambio("003", QDate(2024, 3, 1), 1.25);
        shared::ricerca.DataRiferimento = QDate(2024, 3, 15);
    }
};

} // namespace

TEST_F(Fattura, NationalAndStatisticalValues)
{
    struct Caso {
        const char* moneta; // box 22 of the header
        const char* segno;  // freight sign
        const char* importo;
        const char* nolo;
        const char* addizionale;
        double lire; // value in national currency
        const char* statistico;
    };
    const Caso casi[] = {
        {"CH", "+", "100", "0", "0", 80.00, "80.00"},
        {"CH", "+", "100", "5", "1", 80.00, "86.00"},
        {"CH", "-", "100", "5", "1", 80.00, "76.00"},
        {"CH", "+", "100.5", "0", "", 80.40, "80.40"}, // an empty additional amount counts 0
        {"", "+", "100", "0", "0", 100.00, "100.00"},
        {"EU", "-", "100", "5", "1", 100.00, "96.00"},
    };
    for (const char* separatore : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(separatore);
        auto locale = [&](QString t) { return t.replace(".", separatore); };
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(separatore) + " " + c.moneta + " " + c.segno + " " + c.importo);
            aiuto::AzzeraDettagli(aperto);
            shared::ricerca.DataRiferimento = QDate(2024, 3, 15);
            aperto.modello.Testata.Bol22MonetaFatturato = c.moneta;
            shared::ricerche.SegnoNolo = c.segno;
            ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
                EXPECT_EQ(f.lbSegno.Caption(), c.segno);
                EXPECT_TRUE(f.Ftxt[1].hasFocus());
                g.tasto(forms::vbKeyTab);
                EXPECT_EQ(f.Ftxt[4].Text(), locale(QString(c.moneta) == "CH" ? "1.250000" : "1.000000"));
                g.riscrivi(2, c.importo);
                g.tasto(forms::vbKeyTab);
                g.riscrivi(3, c.nolo);
                g.tasto(forms::vbKeyTab);
                g.tasto(forms::vbKeyTab); // the rate, unchanged
                g.riscrivi(5, c.addizionale);
                if (QString(c.addizionale).isEmpty())
                    ft::pressKey(forms::vbKeyBack);
                g.tasto(forms::vbKeyTab);
                EXPECT_EQ(f.ValStat.Text(), locale(c.statistico));
                EXPECT_TRUE(f.CmdFat[0].hasFocus());
                ft::pressKey(forms::vbKeyReturn); // CONFERMA
            });
            const model::RecordArticolo& a = aperto.modello.Articolo;
            EXPECT_DOUBLE_EQ(a.BolFatturaImportoLit, c.lire);
            EXPECT_DOUBLE_EQ(a.Bol46ValoreStatistico, locale(c.statistico).replace(",", ".").toDouble());
            EXPECT_DOUBLE_EQ(a.BolFatturaImportoVal, QString(c.importo).toDouble());
            EXPECT_DOUBLE_EQ(a.BolValoreFOB, QString(c.nolo).toDouble());
            EXPECT_DOUBLE_EQ(a.BolValoreFOBAdd, QString(c.addizionale).toDouble());
            EXPECT_DOUBLE_EQ(a.BolFatturaCambio, QString(c.moneta) == "CH" ? 1.25 : 1.0);
            EXPECT_EQ(a.BolFatturaMoneta.trimmed(), QString(c.moneta) == "CH" ? "CH" : "EU");
            EXPECT_TRUE(risposte.shown().empty());
        }
    }
}

// Amounts with more decimals than the window's two are shown whole, so that a value opened and
// confirmed unchanged stays as stored (the articles window's box 42 shows it whole too).
TEST_F(Fattura, AmountsAreShownWholeAndConfirmedUnchangedStayAsStored)
{
    for (const char* locale : {"C", "it_IT"}) {
        const QString separatore = QString(locale) == "C" ? "." : ",";
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        shared::ImpostaSeparatoreDecimale(separatore);
        auto testo = [&](QString t) { return t.replace(".", separatore); };
        aiuto::AzzeraDettagli(aperto);
        shared::ricerca.DataRiferimento = QDate(2024, 3, 15);
        aperto.modello.Testata.Bol22MonetaFatturato = "EU";
        shared::ricerche.SegnoNolo = "+";
        ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
            g.riscrivi(2, testo("0.005"));
            g.tasto(forms::vbKeyTab);
            g.riscrivi(3, testo("1.125"));
            g.tasto(forms::vbKeyTab);
            g.tasto(forms::vbKeyTab);
            g.riscrivi(5, testo("0.001"));
            g.tasto(forms::vbKeyTab);
            ft::click(f.CmdFat[0]);
        });
        model::RecordArticolo& a = aperto.modello.Articolo;
        EXPECT_EQ(a.BolFatturaImportoVal, 0.005);
        EXPECT_EQ(a.BolValoreFOB, 1.125);
        EXPECT_EQ(a.BolValoreFOBAdd, 0.001);
        // The statistical value is computed as a box is left: 0.005 + 1.125 + 0.001, two decimals.
        EXPECT_EQ(a.Bol46ValoreStatistico, 1.13);
        for (int volta = 0; volta < 2; ++volta) {
            ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida&) {
                EXPECT_EQ(f.Ftxt[2].Text(), testo("0.005"));
                EXPECT_EQ(f.Ftxt[3].Text(), testo("1.125"));
                EXPECT_EQ(f.Ftxt[5].Text(), testo("0.001"));
                EXPECT_EQ(f.ValStat.Text(), testo("1.13"));
                ft::click(f.CmdFat[0]);
            });
            EXPECT_EQ(a.BolFatturaImportoVal, 0.005);
            EXPECT_EQ(a.BolValoreFOB, 1.125);
            EXPECT_EQ(a.BolValoreFOBAdd, 0.001);
            EXPECT_EQ(a.Bol46ValoreStatistico, 1.13);
        }
        // Two decimals as ever where the value has no more.
        a.BolFatturaImportoVal = 100;
        ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida&) {
            EXPECT_EQ(f.Ftxt[2].Text(), testo("100.00"));
            ft::click(f.CmdFat[1]);
        });
        EXPECT_TRUE(risposte.shown().empty()) << risposte.last().text.toStdString();
    }
    QLocale::setDefault(QLocale::c());
    shared::ImpostaSeparatoreDecimale(QString());
}

// The freight sign comes from the delivery term found for box 20 (as the header window's check and
// lookup find it): "-" deducts the freight from the statistical value.
TEST_F(Fattura, FreightSignOfTheDeliveryTerm)
{
    struct Caso {
        const char* resa; // delivery term of the demo table
        const char* segno;
        const char* statistico;
    };
    const Caso casi[] = {
        {"EXW", "+", "106.00"},
        {"CFR", "-", "96.00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.resa);
        aiuto::AzzeraDettagli(aperto);
        shared::ricerca.DataRiferimento = QDate(2024, 3, 15);
        shared::ricerche.NomeTabella = "RESE";
        shared::CercaCodiceTabella(c.resa, 1);
        shared::ChiudiTabDog();
        ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
            EXPECT_EQ(f.lbSegno.Caption(), c.segno);
            g.tasto(forms::vbKeyTab);
            g.riscrivi(2, "100");
            g.tasto(forms::vbKeyTab);
            g.riscrivi(3, "5");
            g.tasto(forms::vbKeyTab);
            g.tasto(forms::vbKeyTab);
            g.riscrivi(5, "1");
            g.tasto(forms::vbKeyTab);
            EXPECT_EQ(f.ValStat.Text(), c.statistico);
            ft::pressKey(forms::vbKeyReturn); // CONFERMA
        });
        EXPECT_DOUBLE_EQ(aperto.modello.Articolo.Bol46ValoreStatistico, QString(c.statistico).toDouble());
    }
}

TEST_F(Fattura, RateInForceAtTheReferenceDate)
{
    struct Caso {
        const char* moneta;
        QDate riferimento; // invalid: DataRiferimento 0
        const char* cambio;
        QString data;
    };
    // Today falls between the March and the April rate.
    shared::FissaOggi(QDate(2024, 3, 20));
    const Caso casi[] = {
        {"US", QDate(2024, 3, 15), "1.080000", "(01/03/2024)"},
        {"400", QDate(2024, 4, 1), "1.070000", "(01/04/2024)"}, // the numeric country code
        {"US", QDate(2024, 2, 10), "1.084400", "(01/02/2024)"},
        {"US", QDate(), "1.080000", "(01/03/2024)"},            // today
        {"FR", QDate(2024, 3, 15), "1.000000", "(15/03/2024)"}, // rates in national currency
        {"EU", QDate(), "1.000000", "(20/03/2024)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.moneta);
        aiuto::AzzeraDettagli(aperto);
        shared::ricerca.DataRiferimento = c.riferimento.isValid() ? c.riferimento : dao::zeroDate();
        aperto.modello.Testata.Bol22MonetaFatturato = c.moneta;
        const CambioTenuto tenuto = ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
            g.tasto(forms::vbKeyTab);
            EXPECT_EQ(f.Ftxt[4].Text(), c.cambio);
            EXPECT_EQ(f.LbData.Caption(), c.data);
            ft::click(f.CmdFat[1]);
        });
        EXPECT_TRUE(risposte.shown().empty());
        EXPECT_EQ(tenuto.TestoCambio, c.cambio); // kept after the window closed
    }
    // A country whose rates are in national currency shows the national code.
    aiuto::AzzeraDettagli(aperto);
    aperto.modello.Testata.Bol22MonetaFatturato = "FR";
    ApriFattura(aperto, [](GesFatt& f, testsupport::Guida& g) {
        g.tasto(forms::vbKeyTab);
        EXPECT_EQ(f.Ftxt[1].Text(), "EU");
        ft::click(f.CmdFat[1]);
    });
}

// An article without a rate in a foreign currency opens on the rate in force and its date, under
// either separator, also when the window is opened again; without a rate in force it stays 0 and
// no other window opens before the currency box is left.
TEST_F(Fattura, TheRateInForceIsShownAtOpening)
{
    for (const char* separatore : {".", ","}) {
        SCOPED_TRACE(separatore);
        shared::ImpostaSeparatoreDecimale(separatore);
        aiuto::AzzeraDettagli(aperto);
        shared::ricerca.DataRiferimento = QDate(2024, 3, 15);
        aperto.modello.Testata.Bol22MonetaFatturato = "US";
        for (int volta = 1; volta <= 2; ++volta) {
            SCOPED_TRACE(volta);
            ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida&) {
                EXPECT_EQ(f.Ftxt[4].Text(), QString("1") + separatore + "080000");
                EXPECT_EQ(f.LbData.Caption(), "(01/03/2024)");
                ft::pressKey(forms::vbKeyF2); // USCITA
            });
        }
        shared::ricerca.DataRiferimento = QDate(2020, 1, 10);
        ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida&) {
            EXPECT_EQ(f.Ftxt[4].Text(), QString("0") + separatore + "000000");
            EXPECT_EQ(f.LbData.Caption(), "(10/01/2020)");
            ft::pressKey(forms::vbKeyF2);
        });
        EXPECT_TRUE(risposte.shown().empty());
    }
    shared::ImpostaSeparatoreDecimale(QString());
}

TEST_F(Fattura, CurrencyWithoutRateOrUnknownIsError1)
{
    // A known currency without a rate in force opens the exchange rates window first.
    ft::ModalDriver cambi("GesCambi", [](forms::Form& w) { w.Unload(); });
    for (const char* moneta : {"CN", "ZZ", "999"}) {
        SCOPED_TRACE(moneta);
        aiuto::AzzeraDettagli(aperto);
        risposte.clear();
        shared::ricerca.DataRiferimento = QDate(2023, 6, 30); // only the master row of CN before it
        aperto.modello.Testata.Bol22MonetaFatturato = moneta;
        ApriFattura(aperto, [](GesFatt& f, testsupport::Guida& g) {
            g.tasto(forms::vbKeyTab);
            EXPECT_TRUE(f.Ftxt[1].hasFocus());
            ft::click(f.CmdFat[1]);
        });
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "MONETA FATTURA ERRATA");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 1");
        EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    }
    EXPECT_EQ(cambi.runs(), 1);
}

TEST_F(Fattura, AmountsThatAreNoNumbers)
{
    aperto.modello.Testata.Bol22MonetaFatturato = "EU";
    ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
        f.Ftxt[2].setText("1-2");
        f.Ftxt[2].SetFocus();
        forms::DoEvents();
        g.tasto(forms::vbKeyTab);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "IMPORTO FATTURA TROPPO ELEVATO");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 2");
        EXPECT_TRUE(f.Ftxt[2].hasFocus());
        f.Ftxt[2].setText("10");
        f.Ftxt[3].SetFocus();
        forms::DoEvents();
        f.Ftxt[3].setText("--");
        g.tasto(forms::vbKeyTab);
        EXPECT_EQ(risposte.last().text, "IMPORTO NOLO TROPPO ELEVATO");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 3");
        EXPECT_TRUE(f.Ftxt[3].hasFocus());
        f.Ftxt[3].setText("0");
        g.tasto(forms::vbKeyTab);
        // A rate or additional amount that is no number counts 0; CONFERMA refuses it.
        f.Ftxt[5].setText("1-2");
        f.Ftxt[5].SetFocus();
        forms::DoEvents();
        g.tasto(forms::vbKeyTab);
        EXPECT_EQ(f.ValStat.Text(), "10.00");
        risposte.clear();
        ft::click(f.CmdFat[0]);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "VALORE STATISTICO TROPPO ELEVATO");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE VALORI1");
        EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
        forms::DoEvents();
        EXPECT_TRUE(f.Loaded());
        EXPECT_TRUE(f.Ftxt[1].hasFocus());
        f.Ftxt[5].setText("");
        ft::click(f.CmdFat[0]);
    });
    EXPECT_DOUBLE_EQ(aperto.modello.Articolo.BolFatturaImportoVal, 10);
    EXPECT_DOUBLE_EQ(aperto.modello.Articolo.BolValoreFOBAdd, 0);
}

TEST_F(Fattura, ForcedRate)
{
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    // Yes: the typed rate is the rate in force, shown, stored and used whole.
    risposte.push(forms::vbYes);
    CambioTenuto tenuto = ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
        g.tasto(forms::vbKeyTab);
        g.riscrivi(2, "10000000");
        g.tasto(forms::vbKeyTab);
        g.riscrivi(4, "130.123456");
        g.tasto(forms::vbKeyTab);
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "CAMBIO MODIFICATO: CONFERMI?");
        EXPECT_EQ(risposte.last().title, "CAMBIO FORZATO");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2);
        EXPECT_EQ(f.Ftxt[4].Text(), "130.123456");
        EXPECT_DOUBLE_EQ(aperto.modello.Articolo.BolFatturaImportoLit, 76850.10); // 76850.13 from 130.1234
        // Passing over the rate again, unchanged, asks nothing.
        ft::pressKey(forms::vbKeyUp);
        forms::DoEvents();
        EXPECT_TRUE(f.Ftxt[4].hasFocus());
        g.tasto(forms::vbKeyTab);
        EXPECT_EQ(risposte.shown().size(), 1u);
        ft::click(f.CmdFat[0]);
    });
    EXPECT_EQ(aperto.modello.Articolo.BolFatturaCambio, 130.123456);
    EXPECT_DOUBLE_EQ(tenuto.CambioInVigore, 130.123456);
    EXPECT_EQ(tenuto.TestoCambio, "130.123456");

    // No: the previous rate comes back and keeps the focus.
    aiuto::AzzeraDettagli(aperto);
    risposte.clear();
    shared::ricerca.DataRiferimento = QDate(2024, 3, 15);
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    risposte.push(forms::vbNo);
    tenuto = ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
        g.tasto(forms::vbKeyTab);
        g.riscrivi(4, "2");
        g.tasto(forms::vbKeyTab);
        EXPECT_EQ(f.Ftxt[4].Text(), "1.080000");
        EXPECT_TRUE(f.Ftxt[4].hasFocus());
        ft::click(f.CmdFat[1]);
    });
    EXPECT_DOUBLE_EQ(tenuto.CambioInVigore, 1.08);
}

// The rate in force is stored whole, whatever its width: the box shows it fitted, with fewer
// decimals where six do not fit, and the national value and CONFERMA use it whole.
TEST_F(Fattura, TheRateIsStoredWholeAndShownFittedToTheBox)
{
    struct Caso {
        double cambio;
        const char* mostrato;
    };
    const Caso casi[] = {{123456789.5, "123456789.5"}, {163.123456, "163.123456"}, {1234.1234567, "1234.123457"}};
    const QDate giorno(2024, 3, 10);
    for (const char* separatore : {".", ","}) {
        shared::ImpostaSeparatoreDecimale(separatore);
        for (const Caso& c : casi) {
            SCOPED_TRACE(QString::number(c.cambio, 'f', 7).toStdString() + separatore);
            aiuto::AzzeraDettagli(aperto);
            risposte.clear();
            shared::avvio.DbTabdog->execute("DELETE FROM CAMBIDOGANALI WHERE CmbCodice = '001' AND CmbData = ?",
                                            {aiuto::Giorno(giorno)});
            Cambio("001", giorno, c.cambio);
            shared::ricerca.DataRiferimento = QDate(2024, 3, 12);
            aperto.modello.Testata.Bol22MonetaFatturato = "US";
            const QString mostrato = QString(c.mostrato).replace('.', separatore);
            ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida& g) {
                g.tasto(forms::vbKeyTab);
                EXPECT_EQ(f.Ftxt[4].Text(), mostrato);
                g.riscrivi(2, "1000000");
                g.tasto(forms::vbKeyTab);
                g.tasto(forms::vbKeyTab);
                g.tasto(forms::vbKeyTab); // over the rate: unchanged, nothing asked
                EXPECT_EQ(f.Ftxt[4].Text(), mostrato);
                ft::click(f.CmdFat[0]);
            });
            EXPECT_TRUE(risposte.shown().empty());
            const model::RecordArticolo& a = aperto.modello.Articolo;
            EXPECT_EQ(a.BolFatturaCambio, c.cambio);
            EXPECT_DOUBLE_EQ(a.BolFatturaImportoLit, std::round(1000000 / c.cambio * 100) / 100);
        }
    }
}

TEST_F(Fattura, DefaultsWrittenAtOpeningStayAfterExit)
{
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (3, 10, 7)");
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (3, 50, 15)");
    struct Caso {
        const char* moneta;
        double peso;
        const char* valuta;
        double cambio;
        double nolo;
    };
    const Caso casi[] = {{"US", 0, "US ", 0, 7}, {"", 60, "EU ", 1, 15}, {"CH", 20, "CH ", 0, 15}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.moneta);
        aiuto::AzzeraDettagli(aperto);
        model::RecordArticolo& a = aperto.modello.Articolo;
        a.BolFatturaMoneta = "GB";
        a.BolFatturaCambio = 5;
        aperto.modello.Testata.Bol22MonetaFatturato = c.moneta;
        aperto.modello.Testata.Bol25TrasportoFrontiera = "3";
        ApriFattura(
            aperto,
            [&](GesFatt& f, testsupport::Guida&) {
                EXPECT_EQ(f.Ftxt[1].Text(), c.valuta);
                EXPECT_EQ(f.Ftxt[3].Text(), QString::number(c.nolo, 'f', 2));
                ft::pressKey(forms::vbKeyF2); // USCITA
            },
            c.peso);
        EXPECT_EQ(a.BolFatturaMoneta.str(), c.valuta);
        EXPECT_DOUBLE_EQ(a.BolFatturaCambio, c.cambio);
        EXPECT_DOUBLE_EQ(a.BolValoreFOB, c.nolo);
    }
    // An article with an invoice amount keeps its currency and rate; a freight is not proposed
    // over one that is there.
    aiuto::AzzeraDettagli(aperto);
    model::RecordArticolo& a = aperto.modello.Articolo;
    a.BolFatturaImportoVal = 50;
    a.BolFatturaMoneta = "CH";
    a.BolFatturaCambio = 0.9;
    a.BolValoreFOB = 3;
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    aperto.modello.Testata.Bol25TrasportoFrontiera = "3";
    ApriFattura(aperto, [](GesFatt& f, testsupport::Guida& g) {
        EXPECT_EQ(f.Ftxt[4].Text(), "0.900000");
        ft::click(f.CmdFat[1]);
    });
    EXPECT_EQ(a.BolFatturaMoneta.trimmed(), "CH");
    EXPECT_DOUBLE_EQ(a.BolFatturaCambio, 0.9);
    EXPECT_DOUBLE_EQ(a.BolValoreFOB, 3);
}

TEST_F(Fattura, LookupsOfTheBoxes)
{
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (2, 100, 42)");
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    aperto.modello.Testata.Bol25TrasportoFrontiera = "2";
    aperto.modello.Articolo.BolValoreFOB = 9;
    // The code-table lookup on the countries, left without a choice: the box stays as it was.
    ft::ModalDriver tab("GesTab", [](forms::Form& f) {
        EXPECT_EQ(shared::ricerche.NomeTabella, "NAZIONI");
        ft::click(static_cast<shared::GesTab&>(f).cmdRt[2]);
    });
    // F4 on a filled currency: the countries window on its country, whose confirm hands back the
    // ISO code; F4 on the rate box: the exchange rates window.
    ft::ModalWindow<tables::AggNazioni> nazioni("AggNazioni", [](tables::AggNazioni& w) {
        EXPECT_EQ(w.Cod1.Text(), "400");
        EXPECT_EQ(w.Caption(), "VARIAZIONE NAZIONI");
        w.Btxt[tables::AggNazioni::cIso].setText("US");
        ft::click(w.Cmdv[tables::AggNazioni::cmdConferma]);
        w.Unload();
    });
    ft::ModalDriver cambi("GesCambi", [](forms::Form& w) { w.Unload(); });
    ApriFattura(aperto, [](GesFatt& f, testsupport::Guida& g) {
        f.Ftxt[1].setText("400");
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(f.Ftxt[1].Text(), "US");
        f.Ftxt[4].SetFocus();
        forms::DoEvents();
        ft::pressKey(forms::vbKeyF4);
        f.Ftxt[1].SetFocus();
        forms::DoEvents();
        f.Ftxt[1].setText("");
        ft::pressKey(forms::vbKeyF4);
        EXPECT_EQ(f.Ftxt[1].Text(), "");
        f.Ftxt[1].setText("US");
        // F4 on the freight proposes it from the brackets.
        f.Ftxt[3].SetFocus();
        forms::DoEvents();
        ft::pressKey(forms::vbKeyF4);
        forms::DoEvents();
        EXPECT_EQ(f.Ftxt[3].Text(), "42.00");
        EXPECT_TRUE(f.Ftxt[3].hasFocus());
        ft::click(f.CmdFat[1]);
    });
    EXPECT_EQ(tab.runs(), 1);
    EXPECT_EQ(nazioni.runs(), 1);
    EXPECT_EQ(cambi.runs(), 1);
    EXPECT_DOUBLE_EQ(aperto.modello.Articolo.BolValoreFOB, 42);
}

// Freight brackets that cannot be read are a message, never a freight of 0: opening and F4 on
// the freight box leave the freight as it was.
TEST_F(Fattura, BracketsThatCannotBeReadAreAMessageNeverAFreight)
{
    shared::avvio.DbDogana->execute("ALTER TABLE ScaglioniNolo RENAME TO Scaglioni_Da_Parte");
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    aperto.modello.Testata.Bol25TrasportoFrontiera = "3";
    aperto.modello.Articolo.BolValoreFOB = 0;
    ApriFattura(aperto, [&](GesFatt& f, testsupport::Guida&) {
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "SARVEL: ERRORE");
        EXPECT_TRUE(risposte.last().text.startsWith("ERRORE LETTURA\nSCAGLIONI DI PESO\nErrore:  "))
            << risposte.last().text.toStdString();
        EXPECT_EQ(f.Ftxt[3].Text(), "0.00");
        f.Ftxt[3].setText("12");
        f.Ftxt[3].SetFocus();
        forms::DoEvents();
        ft::pressKey(forms::vbKeyF4);
        forms::DoEvents();
        EXPECT_EQ(risposte.shown().size(), 2u);
        EXPECT_EQ(f.Ftxt[3].Text(), "12");
        ft::click(f.CmdFat[1]);
    });
    EXPECT_DOUBLE_EQ(aperto.modello.Articolo.BolValoreFOB, 0);
    shared::avvio.DbDogana->execute("ALTER TABLE Scaglioni_Da_Parte RENAME TO ScaglioniNolo");
}

TEST_F(Fattura, BracketsButtonOpensTheBracketsWindow)
{
    aperto.modello.Testata.Bol22MonetaFatturato = "EU";
    ft::ModalDriver nolo("GesNolo", [](forms::Form& f) {
        shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (1, 100, 42)");
        f.Unload();
    });
    aperto.modello.Testata.Bol25TrasportoFrontiera = "1";
    ApriFattura(aperto, [](GesFatt& f, testsupport::Guida& g) {
        ft::pressKey(forms::vbKeyS, forms::vbAltMask);
        forms::DoEvents();
        EXPECT_EQ(f.Ftxt[3].Text(), "0.00"); // not recomputed
        ft::click(f.CmdFat[1]);
    });
    EXPECT_EQ(nolo.runs(), 1);
}

TEST_F(Fattura, FailedOpeningOfTheRatesClosesTheWindow)
{
    shared::avvio.DbTabdog.reset();
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    ft::ModalDriver driver("GesFatt", [](forms::Form&) { ADD_FAILURE() << "window shown"; });
    GestisciFattura(aperto.modello);
    ASSERT_FALSE(risposte.shown().empty());
    EXPECT_EQ(risposte.last().title, "ERRORE IN APERTURA TABELLA CAMBIDOGANALI");
    EXPECT_TRUE(aperto.modello.Articolo.BolFatturaMoneta.vuoto());
}

TEST_F(Fattura, LookAndPlace)
{
    aperto.modello.Testata.Bol22MonetaFatturato = "US";
    aperto.modello.Articolo.BolFatturaImportoVal = 100;
    aperto.modello.Articolo.BolFatturaMoneta = "US";
    aperto.modello.Articolo.BolFatturaCambio = 1.08;
    aperto.modello.Articolo.Bol46ValoreStatistico = 92.59;
    ApriFattura(aperto, [](GesFatt& f, testsupport::Guida& g) {
        EXPECT_EQ(f.Caption(), "VALORE FATTURA DELL'ARTICOLO");
        EXPECT_EQ(f.Width(), 8070);
        EXPECT_EQ(f.Height(), 1275);
        EXPECT_EQ(f.Left(), 120);
        int alto = forms::Screen::Height() - f.Height();
        if (shared::finestre.PosizioneBarra == 0)
            alto -= shared::finestre.AltezzaBarra;
        EXPECT_NEAR(f.Top(), alto, 15);
        EXPECT_EQ(f.CmdFat[2].Caption(), "&SCAGLIONI");
        EXPECT_FALSE(f.ValStat.Enabled());
        EXPECT_TRUE(f.ValStat.FontBold());
        EXPECT_EQ(f.ValStat.Text(), "92.59");
        // The box with the focus is red (it has a lookup) and not bold.
        EXPECT_EQ(f.Ftxt[1].BackColor(), forms::RGB(255, 0, 0));
        EXPECT_FALSE(f.Ftxt[1].FontBold());
        aiuto::Fotografa(f);
        ft::click(f.CmdFat[1]);
    });
}
