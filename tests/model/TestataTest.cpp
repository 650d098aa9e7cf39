// Header: the values derived when a row is read, and the conversions of the writer.
#include "Aiuto.h"
#include "shared/servizi/StatoRicerca.h"

using namespace aiuto;

namespace {

// Each test stores raw column values, reads them as a header and checks what the reader derived,
// in the record and in the state around it.
class Testata : public DittaModello {
protected:
    // Reads a header row made of `colonne` (BolKey 1 added).
    void LeggiRiga(QVariantMap colonne)
    {
        // Emptying the table leaves one row for each case, so key 1 can be used again and nothing
        // remains from the case before.
        Esegui(QStringLiteral("DELETE FROM Modellobase"));
        // Replaces any BolKey already in the map, so the row is always the one read below.
        colonne.insert(QStringLiteral("BolKey"), 1);
        Inserisci(QStringLiteral("Modellobase"), colonne);
        LeggiTestataDi(1);
    }
    // Bound once to the record inside the open model. Reading assigns into that same record, so t
    // stays current from one LeggiRiga to the next.
    model::RecordTestata& t = aperto.modello.Testata;
};

TEST_F(Testata, ArticoliEFormulari)
{
    // The first form holds one article and the following ones three each: 2 to 4 articles need 2
    // forms, 5 to 7 need 3, and 40 need 1 + 39 / 3 = 14.
    const struct {
        int articoli;
        int formulari;
    } casi[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {40, 14}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.articoli);
        LeggiRiga({{QStringLiteral("Bol05Articoli"), c.articoli}});
        EXPECT_EQ(aperto.NumeroArticoli, c.articoli);
        EXPECT_EQ(t.TotArticoli, c.articoli);
        EXPECT_EQ(t.NumFormulario, 1);
        EXPECT_EQ(t.TotFormulari, c.formulari);
        // The field is padded to its width, so the blanks are removed before comparing.
        EXPECT_EQ(t.Bol05Articoli.trimmed(), QString::number(c.articoli));
    }
}

TEST_F(Testata, NumeroDiRiferimentoDelRiquadro7)
{
    // The number is padded with zeros to six digits, and a longer one is kept whole. Zero gives a
    // blank reference even with a letter present, while a missing letter still leaves the slash.
    const struct {
        QVariant numero;
        QVariant cin;
        const char* atteso;
    } casi[] = {
        {1234, QStringLiteral("X"), "001234/X"},
        {1234567, QStringLiteral("X"), "1234567/X"},
        {0, QStringLiteral("X"), ""},
        {1234, QVariant(), "001234/"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        LeggiRiga({{QStringLiteral("Bol07numero"), c.numero}, {QStringLiteral("Bol07CIN"), c.cin}});
        // Adatta brings the expected text to the 32 characters of the field, because str() returns
        // the value with its padding.
        EXPECT_EQ(t.NumeroRiferimento.str(), model::Adatta(QLatin1String(c.atteso), 32));
    }
}

TEST_F(Testata, SerieDelRegistroComeStampata)
{
    // The series is turned into the code to be printed, kept apart from the header field.
    LeggiRiga({{QStringLiteral("BolSeriePS"), QStringLiteral("PS01")}});
    EXPECT_EQ(aperto.modello.MeccanograficoPS.str(), QStringLiteral("123456K"));
    // This series has no code to print: the result is seven blanks, the full width, while the
    // header still keeps the series as stored.
    LeggiRiga({{QStringLiteral("BolSeriePS"), QStringLiteral("NOSERIE")}});
    EXPECT_EQ(aperto.modello.MeccanograficoPS.str(), QStringLiteral("       "));
    EXPECT_EQ(t.BolSeriePS, QStringLiteral("NOSERIE"));
    // A column that was never filled is read as one blank, not as an empty string.
    LeggiRiga({});
    EXPECT_EQ(t.BolSeriePS, QStringLiteral(" "));
}

TEST_F(Testata, Esportatore)
{
    // The prefix IT is dropped when eleven digits follow it from the first position; a leading
    // blank or just ten digits leaves the text as it is. A lone 7 or 8 is also reported as a
    // special exporter, but 88 and A are not.
    const struct {
        const char* piva;
        const char* letta;
        const char* speciale;
    } casi[] = {
        {"IT12345678901", "12345678901", " "},
        {" IT12345678901", " IT12345678901", " "},
        {"IT1234567890", "IT1234567890", " "},
        {"8", "8", "8"},
        {"7", "7", "7"},
        {"88", "88", " "},
        {"A", "A", " "},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.piva);
        LeggiRiga({{QStringLiteral("Bol02SpeditorePiva"), QString::fromUtf8(c.piva)}});
        EXPECT_EQ(t.Bol02SpeditorePiva.str(), model::Adatta(QString::fromUtf8(c.letta), 16));
        EXPECT_EQ(aperto.modello.EsportatoreSpeciale.str(), QLatin1String(c.speciale));
    }
}

TEST_F(Testata, TransitoEModelloParziale)
{
    // The transit counts as not simplified for an export with T1 and an empty BolDFS; an S there
    // or an import turns it to N. The model is partial when form, declaration and transit are all
    // empty, and one of the first two being filled is enough to make it N.
    const struct {
        const char* direzione;
        const char* formulario;
        const char* dichiarazione;
        const char* transito;
        const char* dfs;
        const char* nonSemplificato;
        const char* parziale;
    } casi[] = {
        {"E", "EX", "A", "T1", "", "S", "N"}, {"E", "EX", "A", "T1", "S", "N", "N"},
        {"I", "EX", "A", "T1", "", "N", "N"}, {"E", "", "", "", "", "N", "S"},
        {"E", "", "A", "", "", "N", "N"},     {"E", "EX", "", "", "", "N", "N"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.direzione) + c.formulario + "/" + c.dichiarazione + "/" + c.transito + "/" + c.dfs);
        // The direction has to be set before the row is read, because the transit value is derived
        // during the reading.
        shared::avvio.TipoImEx = QLatin1String(c.direzione);
        LeggiRiga({{QStringLiteral("Bol01Formulario"), QLatin1String(c.formulario)},
                   {QStringLiteral("Bol01Dichiarazione"), QLatin1String(c.dichiarazione)},
                   {QStringLiteral("Bol01Transito"), QLatin1String(c.transito)},
                   {QStringLiteral("BolDFS"), QLatin1String(c.dfs)}});
        EXPECT_EQ(aperto.modello.TransitoNonSemplificato.str(), QLatin1String(c.nonSemplificato));
        EXPECT_EQ(aperto.modello.ModelloParziale.str(), QLatin1String(c.parziale));
    }
}

TEST_F(Testata, CodiciNumericiDiNazioneDiventanoIso)
{
    // Numeric codes are translated with or without leading zeros, so 004 and 4 both give DE. An
    // unknown number such as 999 becomes blank, and letters pass unchanged. Results are padded to
    // three characters.
    const struct {
        const char* colonna;
        QVariant valore;
        const char* atteso;
    } casi[] = {
        {"Bol10PPrimaDestinazione", QStringLiteral("004"), "DE "},
        {"Bol10PPrimaDestinazione", QStringLiteral("4"), "DE "},
        {"Bol10PPrimaDestinazione", QStringLiteral("999"), "   "},
        {"Bol10PPrimaDestinazione", QStringLiteral("FR"), "FR "},
        {"Bol11PTransazione", QStringLiteral("039"), "CH "},
        {"Bol17CasellaA", QStringLiteral("400"), "US "},
        {"Bol18Nazione", QStringLiteral("720"), "CN "},
        {"Bol21Nazione", QStringLiteral("006"), "GB "},
        {"Bol22MonetaFatturato", QStringLiteral("400"), "US "},
        {"Bol22MonetaFatturato", QStringLiteral("USD"), "USD"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.colonna) + " " + c.valore.toString().toStdString());
        LeggiRiga({{QLatin1String(c.colonna), c.valore}});
        const model::RecordTestata& r = t;
        // Picks the record field that belongs to the column. The last branch takes any other name,
        // so a case for a new column needs its own branch or it would be checked against
        // Bol22MonetaFatturato.
        const QString letto =
            QLatin1String(c.colonna) == QLatin1String("Bol10PPrimaDestinazione") ? r.Bol10PPrimaDestinazione.str()
            : QLatin1String(c.colonna) == QLatin1String("Bol11PTransazione")     ? r.Bol11PTransazione.str()
            : QLatin1String(c.colonna) == QLatin1String("Bol17CasellaA")         ? r.Bol17CasellaA.str()
            : QLatin1String(c.colonna) == QLatin1String("Bol18Nazione")          ? r.Bol18Nazione.str()
            : QLatin1String(c.colonna) == QLatin1String("Bol21Nazione")          ? r.Bol21Nazione.str()
                                                                                 : r.Bol22MonetaFatturato.str();
        EXPECT_EQ(letto, QLatin1String(c.atteso));
    }
}

TEST_F(Testata, PaeseDiSpedizioneDelRiquadro15)
{
    // A blank code is the national country, as the header window shows it (not the currency).
    LeggiRiga({});
    EXPECT_EQ(t.Bol15CasellaA.str(), QStringLiteral("IT "));
    EXPECT_EQ(t.Bol15PSpedizione.trimmed(), QStringLiteral("ITALIA"));

    // An unknown code is not treated like a missing one: both the code and the country name stay
    // blank instead of falling back to Italy.
    LeggiRiga({{QStringLiteral("Bol15CasellaA"), QStringLiteral("999")}});
    EXPECT_TRUE(t.Bol15CasellaA.vuoto());
    EXPECT_TRUE(t.Bol15PSpedizione.vuoto());

    LeggiRiga({{QStringLiteral("Bol15CasellaA"), QStringLiteral("005")},
               {QStringLiteral("Bol15PSpedizione"), QStringLiteral("ITALIA")}});
    EXPECT_EQ(t.Bol15CasellaA.str(), QStringLiteral("IT "));
    EXPECT_EQ(t.Bol15PSpedizione.trimmed(), QStringLiteral("ITALIA"));
}

TEST_F(Testata, TotaleFatturaSecondoLaValuta)
{
    // Without a currency the reader assumes EU and puts the amount in TotfattImportoLit; with USD
    // the same column goes to TotfattImportoVal, and the other field is 0.
    LeggiRiga({{QStringLiteral("BolTotfattImporto"), 100}});
    EXPECT_EQ(t.BolTotfattMoneta, QStringLiteral("EU"));
    EXPECT_EQ(t.TotfattImportoLit, 100);
    EXPECT_EQ(t.TotfattImportoVal, 0);

    LeggiRiga(
        {{QStringLiteral("BolTotfattMoneta"), QStringLiteral("USD")}, {QStringLiteral("BolTotfattImporto"), 250.5}});
    EXPECT_EQ(t.TotfattImportoVal, 250.5);
    EXPECT_EQ(t.TotfattImportoLit, 0);

    // The writer stores the key it is given, so it must match the row being edited.
    aperto.modello.ChiaveModello = 1;
    dao::Recordset& rs = *aperto.tabelle.RsTestata;
    // There is no seek here: the edit relies on the row just read by LeggiRiga still being the
    // current one.
    rs.edit();
    ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
    rs.update();
    // The writer has to take the amount from the foreign currency field, since the other one is 0
    // after the read.
    EXPECT_EQ(
        Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolTotfattImporto"), QStringLiteral("BolKey = 1"), {})
            .toDouble(),
        250.5);
}

TEST_F(Testata, IndirizziDiStampaDellePartiSenzaCodice)
{
    LeggiRiga({{QStringLiteral("Bol02Speditore3"), QStringLiteral("VIA ROMA 1")},
               {QStringLiteral("Bol02Speditore4"), QStringLiteral("20100 MILANO")},
               {QStringLiteral("Bol02Speditore5"), QStringLiteral("MILANO")},
               {QStringLiteral("Bol08Destinatario3"), QStringLiteral("RUE X")},
               {QStringLiteral("BolSpKdest"), 55}});
    const model::RecordIndirizziStampa& i = aperto.modello.IndirizziStampa;
    EXPECT_EQ(i.MittenteIndirizzo.trimmed(), QStringLiteral("VIA ROMA 1"));
    // The postal code is the start of the fourth address line cut to seven characters, so "20100
    // MILANO" gives "20100 M".
    EXPECT_EQ(i.MittenteCap.str(), QStringLiteral("20100 M"));
    EXPECT_EQ(i.MittenteLocalita.trimmed(), QStringLiteral("MILANO"));
    EXPECT_TRUE(i.DestinatarioIndirizzo.vuoto()); // the consignee has a client code
}

// What ScriviTestata stores for the values that it converts.
class ScritturaTestata : public Testata {
protected:
    void SetUp() override
    {
        Testata::SetUp();
        // The table must be open before Scrivi can seek in it; the key set next is the one Scrivi
        // looks for.
        model::ApriTabTestata(aperto.tabelle);
        aperto.modello.ChiaveModello = 9;
        model::PulisciModelloNuovo(aperto.modello);
    }
    // Writes the current header to row 9 and returns one column as stored in the database. The
    // first call adds the row and later calls edit it, so within a test both the row and the
    // fields of t carry over from call to call.
    QVariant Scrivi(const char* colonna)
    {
        dao::Recordset& rs = *aperto.tabelle.RsTestata;
        rs.seek(QStringLiteral("="), 9);
        if (rs.noMatch())
            rs.addNew();
        else
            rs.edit();
        EXPECT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
        rs.update();
        return Colonna(QStringLiteral("Modellobase"), QLatin1String(colonna), QStringLiteral("BolKey = 9"), {});
    }
};

TEST_F(ScritturaTestata, ConversioniDellaScrittura)
{
    // A blank is stored as N, so the column holds an explicit answer.
    t.BolCumulativa = QStringLiteral(" ");
    EXPECT_EQ(Scrivi("BolCumulativa").toString(), QStringLiteral("N"));

    // With a blank document code the description is stored as a blank too. The record itself is
    // not changed, which is why setting the code alone brings RESTO back in the next write.
    t.BolDocCod = QStringLiteral(" ");
    t.BolDocDes1 = QStringLiteral("RESTO");
    EXPECT_EQ(Scrivi("BolDocDes1").toString(), QStringLiteral(" "));
    t.BolDocCod = QStringLiteral("N380");
    EXPECT_EQ(Scrivi("BolDocDes1").toString(), QStringLiteral("RESTO"));

    t.Bol06TotaleColli = "12";
    EXPECT_EQ(Scrivi("Bol06TotaleColli").toInt(), 12);
    // Text that is not a number is stored as 0 and does not make the writer fail.
    t.Bol06TotaleColli = "ABC";
    EXPECT_EQ(Scrivi("Bol06TotaleColli").toInt(), 0);

    // One field of two characters is split over two columns, one character each.
    t.Bol24Transazione = "12";
    EXPECT_EQ(Scrivi("Bol24Transazione1").toString(), QStringLiteral("1"));
    EXPECT_EQ(Scrivi("Bol24Transazione2").toString(), QStringLiteral("2"));

    t.Bol04Distinta = " 3";
    EXPECT_EQ(Scrivi("Bol04Distinta").toString(), QStringLiteral("3"));
}

TEST_F(ScritturaTestata, SigilliOltreIlNumeroRestanoComeErano)
{
    t.BolTSigilliNum = 3;
    t.BolTSigilliDes = {QString(), QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3")};
    // Called for its write, which puts three seals in the row; the returned column is not used.
    Scrivi("BolKey");
    // With the count lowered to 2 the writer sets the first two seal columns, trimmed, and does
    // not touch the third, so C3 from the previous write is still there.
    t.BolTSigilliNum = 2;
    t.BolTSigilliDes = {QString(), QStringLiteral(" X1 "), QStringLiteral("Y2")};
    EXPECT_EQ(Scrivi("BolTSigilliDes1").toString(), QStringLiteral("X1"));
    EXPECT_EQ(
        Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolTSigilliDes3"), QStringLiteral("BolKey = 9"), {})
            .toString(),
        QStringLiteral("C3"));
}

TEST_F(ScritturaTestata, UnaRigaNonInModificaFallisceSullaChiave)
{
    // Makes sure that row 9 exists, so that the seek below lands on a real row.
    Scrivi("BolKey");
    dao::Recordset& rs = *aperto.tabelle.RsTestata;
    rs.seek(QStringLiteral("="), 9);
    // The row is current but neither edit nor addNew was called, so setting its first field fails.
    // The writer returns the error as its result, and MostraErrore turns it into a message.
    EXPECT_NE(shared::MostraErrore(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello)),
              0);
    // One failed write must give exactly one message, with the table named in the first line and
    // error 3020 in the second.
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_TRUE(risposte.last().text.startsWith(QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA TESTATA\n3020: ")));
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly);
}

TEST_F(ScritturaTestata, LaDataDellaDichiarazioneVieneDallaRicerca)
{
    // The date in the record is ignored. While the search state has no working date, the column
    // receives 30 December 1899, the zero day of DAO dates.
    t.BolDataDichiarazione = QDate(2020, 1, 1);
    EXPECT_EQ(Scrivi("BolDataDichiarazione").toDateTime().date(), QDate(1899, 12, 30));
    shared::ricerca.DataLavoro = QDate(2024, 5, 6);
    EXPECT_EQ(Scrivi("BolDataDichiarazione").toDateTime().date(), QDate(2024, 5, 6));
}

} // namespace
