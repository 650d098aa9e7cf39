// Each model table: a record filled to every width limit (accented letters and the "~" of
// compressed rows included) is written and read back equal.
#include "Aiuto.h"

using namespace aiuto;
using model::Testo;

namespace {

// Takes the width from the field's own type, so a field whose width changes is still filled
// exactly to its limit without touching the tests. The first character can be chosen, for fields
// that should not start with "~" or to tell neighbouring fields apart.
template <int N>
void Riempi(Testo<N>& t, QChar primo = QLatin1Char('~'))
{
    t = Pieno(N, primo);
}

// Every test here follows the same path: fill the global record, copy it, write it as a new row,
// blank the global record, read the row back and compare with the copy. The blanking matters,
// because without it a reader that did nothing would still pass.
class RoundTrip : public DittaModello {
protected:
    void SetUp() override
    {
        // The base class goes first, because the tables opened next belong to the database it
        // prepares.
        DittaModello::SetUp();
        ApriTutte();
        // Model 500 and article 7 are the keys that the tests below seek, so changing them here
        // means changing those seeks too.
        model::modello.ChiaveModello = 500;
        shared::editor.ArticoloCorrente = 7;
    }

    // Begins a new row, runs the writer and stores the row.
    template <typename F>
    void NuovaRiga(dao::Recordset& rs, F scrivi)
    {
        // The writer has to run between addNew and update, because it sets fields of the row being
        // edited. An ASSERT inside the lambda leaves just the lambda, so update still runs after a
        // writer has failed.
        rs.addNew();
        scrivi();
        rs.update();
    }
};

TEST_F(RoundTrip, Testata)
{
    // A reference to the global record, not a copy: after the read further down, t shows the
    // values that came back from the table.
    model::RecordTestata& t = model::modello.Testata;
    // Fields that the test does not assign keep what is in the record after this call, and they
    // take part in the comparison of the whole record as well.
    model::PulisciModelloNuovo();
    // The writer takes the declaration date and its limit from the search state, not from the
    // record, so these two dates reappear in the expected record below.
    shared::ricerca.DataLavoro = QDate(2024, 3, 1);
    shared::ricerca.DataLimiteLavoro = QDate(2024, 3, 31);
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");

    // A leap day, which a faulty date conversion would move or lose.
    t.BolDataAccettazione = QDate(2024, 2, 29);
    Riempi(t.BolContoDebito);
    t.BolTotaleLordo = 12345.678;
    t.BolTotaleNetto = 0.001;
    // A foreign currency sends the amount to TotfattImportoVal when the row is read and leaves
    // TotfattImportoLit at 0.
    t.BolTotfattMoneta = QStringLiteral("USD");
    t.TotfattImportoVal = 250.5;
    Riempi(t.BolSezioneDoganale);
    t.BolRiqSemplificata = "T";
    // The two ends of the signed 16-bit range, 32767 and -32768, on neighbouring fields.
    t.BolProtocollo = 32767;
    t.BolProtocolloPrg = -32768;
    t.BolDFS = "S";
    t.BolSeriePS = QStringLiteral("ZZZZZZZZZ");
    Riempi(t.Bol07Autorizzazione, QLatin1Char('A'));
    // The largest signed 32-bit value; BolScaricoPS below takes its negative counterpart.
    t.BolNumeroPS = 2147483647;
    t.BolDataPS = QDate(2023, 12, 31);
    Riempi(t.BolDestinatarioPS);
    t.BolScaricoPS = -2147483647;
    Riempi(t.BolAWB1);
    Riempi(t.BolAWB2);
    Riempi(t.BolAWB3);
    t.BolCumulativa = QStringLiteral("S");
    t.BolDistinta = 99;
    // The width is given by hand for these fields. The code must not be blank, because the writer
    // then stores a blank instead of the first description.
    t.BolDocCod = Pieno(10, QLatin1Char('D'));
    t.BolDocDes1 = Pieno(50);
    t.BolDocDes2 = Pieno(50, QLatin1Char('B'));
    t.BolDocDes3 = Pieno(50, QLatin1Char('C'));
    t.BolDocDes4 = Pieno(50, QLatin1Char('D'));
    t.BolCFPI1 = Pieno(16, QLatin1Char('1'));
    t.BolCFPI2 = Pieno(16, QLatin1Char('2'));
    // The fraction .25 is exact in binary, so the value can be compared for equality after the
    // round trip.
    t.BolCFFatt = 1e9 + 0.25;
    t.BolRiq29C = Pieno(20, QLatin1Char('I'));
    t.BolSpKmitt = 1;
    t.BolSpCoint = 2;
    t.BolSpKdest = 3;
    t.BolSpKfatt = 4;
    t.BolSpKsped = 5;
    Riempi(t.BolNostre);
    Riempi(t.BolADescrizione1);
    Riempi(t.BolADescrizione2);
    Riempi(t.BolADescrizione3);
    Riempi(t.BolADescrizione4);
    t.Bol01Formulario = "EX";
    t.Bol01Dichiarazione = "A";
    t.Bol01Transito = "T2LF";
    Riempi(t.Bol02SpeditorePiva, QLatin1Char('X'));
    Riempi(t.Bol02Speditore1);
    Riempi(t.Bol02Speditore2);
    Riempi(t.Bol02Speditore3);
    Riempi(t.Bol02Speditore4);
    Riempi(t.Bol02Speditore5);
    Riempi(t.Bol03Casella1);
    Riempi(t.Bol03Casella2);
    // Fits the field as text, but as a number it is beyond 255, so the count derived from it on
    // reading is expected to be 0.
    t.Bol04Distinta = "12345";
    // Drives three derived values on reading: the number of articles, the number of forms and the
    // article count of the editor.
    t.Bol05Articoli = "40";
    t.Bol06TotaleColli = "9999999";
    Riempi(t.Bol08DestinatarioPiva);
    Riempi(t.Bol08Destinatario1);
    Riempi(t.Bol08Destinatario2);
    Riempi(t.Bol08Destinatario3);
    Riempi(t.Bol08Destinatario4);
    Riempi(t.Bol08Destinatario5);
    Riempi(t.Bol09Descrizione1);
    Riempi(t.Bol09Descrizione2);
    Riempi(t.Bol09Descrizione3);
    Riempi(t.Bol09Descrizione4);
    t.Bol10PPrimaDestinazione = "ABC";
    t.Bol11PTransazione = "FR";
    t.Bol12ElementiValore = "123456789012345";
    Riempi(t.Bol13PAC);
    t.Bol14DichiaranteTRap = 255;
    Riempi(t.Bol14DichiarantePiva);
    Riempi(t.Bol14Dichiarante1);
    Riempi(t.Bol14Dichiarante2);
    Riempi(t.Bol14Dichiarante3);
    t.Bol15CasellaA = "XYZ";
    Riempi(t.Bol15CasellaB);
    Riempi(t.Bol15PSpedizione);
    Riempi(t.Bol16POrigine);
    Riempi(t.Bol17PDestinazione);
    t.Bol17CasellaA = "USA";
    Riempi(t.Bol17CasellaB);
    Riempi(t.Bol18Tipo);
    Riempi(t.Bol18MezzoPartenza);
    t.Bol18Nazione = "DEU";
    t.Bol19Ctr = "1";
    Riempi(t.Bol20ResaCoDice);
    Riempi(t.Bol20ResaLuogo);
    // Two accented letters fill a field two characters wide, although they take four bytes in
    // UTF-8; a width counted in bytes would cut them.
    t.Bol20ResaStato = "ÀÈ";
    Riempi(t.Bol21Tipo);
    Riempi(t.Bol21MezzoFrontiera);
    t.Bol21Nazione = "CHE";
    t.Bol22MonetaFatturato = "USD";
    t.Bol22ImportoFatturato = "1234567890.12";
    t.Bol23Cambio = "1.234567";
    t.Bol24Transazione = "11";
    t.Bol25TrasportoFrontiera = "4";
    t.Bol26TrasportoInterno = "3";
    Riempi(t.Bol27LuogoCarico);
    Riempi(t.Bol28Descrizione1);
    Riempi(t.Bol28Descrizione2);
    Riempi(t.Bol28Descrizione3);
    Riempi(t.Bol29UfficioUscita);
    Riempi(t.Bol30Localizzazione);
    t.Bol47TotImportoA = 1.5;
    t.Bol47TotImportoF = 2.5;
    t.Bol47TotImportoG = 3.5;
    t.Bol47TotImportoL = 4.5;
    t.Bol47TotImportoN = 5.5;
    t.Bol47TotImportoS = 6.5;
    t.Bol47TotImportoX = 7.5;
    // Matches the sum of the seven amounts above: 1.5 + 2.5 + 3.5 + 4.5 + 5.5 + 6.5 + 7.5 = 31.5.
    t.Bol47TotaleImporto = 31.5;
    t.Bol47TotalePagamento = "G";
    t.BolTSigilliNum = 9;
    // Ten elements for nine seals, because the seals are numbered from 1 and element 0 stays
    // unused.
    t.BolTSigilliDes = QVector<QString>(10);
    for (int i = 1; i <= 9; ++i)
        t.BolTSigilliDes[i] = Pieno(11, QChar(u'0' + i));

    // A real copy, needed because t refers to the global record that is blanked before the read.
    const model::RecordTestata scritto = t;
    NuovaRiga(*model::tabelleModello.RsTestata, [] { ASSERT_EQ(model::ScriviTestata(), 0); });
    EXPECT_TRUE(risposte.shown().empty());

    model::modello.Testata = model::RecordTestata{};
    LeggiTestataDi(500);

    // Starts from what was written and replaces the fields that the writer takes from elsewhere or
    // the reader derives. A new derived field in the record needs a line here, or the comparison
    // of the whole record fails.
    model::RecordTestata atteso = scritto;
    atteso.BolDataDichiarazione = QDate(2024, 3, 1);
    atteso.BolDataLimite = QDate(2024, 3, 31);
    atteso.Bol07Autorizzazione = scritto.Bol07Autorizzazione;
    // Built on reading from the columns Bol07numero and Bol07CIN, which this test does not fill,
    // so the default is expected.
    atteso.NumeroRiferimento = model::RecordTestata{}.NumeroRiferimento;
    atteso.Bol11PTransazione = "FR";
    atteso.NumFormulario = 1;
    // The first form holds one article and each further form three: 1 + 39 / 3 = 14 forms for 40
    // articles.
    atteso.TotFormulari = 14;
    atteso.NumDistinte = 0; // 12345 is beyond a byte
    atteso.TotArticoli = 40;
    atteso.TotColli = 9999999;
    atteso.ImportoFatturato = 1234567890.12;
    atteso.TassoCambio = 1.234567;

    // The single comparisons come first because they print both values when they fail, while the
    // comparison of the whole record just reports false.
    EXPECT_EQ(t.BolContoDebito, atteso.BolContoDebito);
    EXPECT_EQ(t.BolDestinatarioPS, atteso.BolDestinatarioPS);
    EXPECT_EQ(t.Bol02Speditore1, atteso.Bol02Speditore1);
    EXPECT_EQ(t.Bol12ElementiValore, atteso.Bol12ElementiValore);
    EXPECT_EQ(t.BolDocDes1, atteso.BolDocDes1);
    EXPECT_EQ(t.BolTSigilliDes, atteso.BolTSigilliDes);
    EXPECT_EQ(t.TotfattImportoVal, 250.5);
    EXPECT_EQ(t.TotfattImportoLit, 0);
    EXPECT_TRUE(t == atteso);
    // Reading a header also sets the article count of the shared editor state, which is not part
    // of the record.
    EXPECT_EQ(shared::editor.NumeroArticoli, 40);
    // Whatever the currency, the table has one amount column; the currency decides which of the
    // two record fields it is read into.
    EXPECT_EQ(Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolTotfattImporto"), QStringLiteral("BolKey = 500"), {})
                  .toDouble(),
              250.5);
}

TEST_F(RoundTrip, Articolo)
{
    model::RecordArticolo& a = model::modello.Articolo;
    Riempi(a.BolCodColli1, QLatin1Char('C'));
    Riempi(a.BolDesColli1);
    a.BolQtaColli1 = 2147483647;
    Riempi(a.BolCodColli2, QLatin1Char('C'));
    Riempi(a.BolDesColli2);
    a.BolQtaColli2 = 1;
    Riempi(a.Bol31Descrizione1);
    Riempi(a.Bol31Descrizione2);
    Riempi(a.Bol31Descrizione3);
    Riempi(a.Bol31Descrizione4);
    Riempi(a.Bol31Descrizione5);
    Riempi(a.Bol31Descrizione6);
    Riempi(a.Bol31Descrizione7);
    Riempi(a.Bol31Descrizione8);
    a.Bol32Articolo = "7";
    a.Bol33Taric8 = "84713000";
    a.Bol33Taric2 = "99";
    Riempi(a.Bol33Addizionale1);
    Riempi(a.Bol33Addizionale2);
    a.Bol34POrigineA = "CHN";
    Riempi(a.Bol34POrigineB);
    // Numbers held as text must come back in the same form, without added zeros, lost decimals or
    // an exponent.
    a.Bol35Lordo = "12345678.5";
    Riempi(a.Bol36);
    Riempi(a.Bol37Regime, QLatin1Char('1'));
    Riempi(a.Bol37RegimeSpeciale, QLatin1Char('1'));
    a.Bol38Netto = "99999999999";
    Riempi(a.Bol39Contingenti);
    Riempi(a.Bol40PrecAllibramento, QLatin1Char('X'));
    Riempi(a.Bol40NaturaDocum, QLatin1Char('N'));
    a.Bol41SecondaUnita = "123456.789";
    a.Bol42PrezzoArticolo = "12345678901.25";
    Riempi(a.Bol43MV);
    Riempi(a.Bol44Descrizione1);
    Riempi(a.Bol44Descrizione2);
    Riempi(a.Bol44Descrizione3);
    Riempi(a.Bol44Descrizione4);
    Riempi(a.Bol44Descrizione5);
    Riempi(a.BolCoDiceMS, QLatin1Char('M'));
    a.Bol45Aggiustamento = "-123456.5";
    a.BolFatturaMoneta = "USD";
    // The amounts fit together: 1000.25 / 1.0844 is about 922.40, and 922.40 + 10.50 + 0.75 gives
    // the statistical value 933.65.
    a.BolFatturaImportoVal = 1000.25;
    a.BolFatturaCambio = 1.0844;
    a.BolFatturaImportoLit = 922.4;
    a.BolValoreFOB = 10.5;
    a.BolValoreFOBAdd = 0.75;
    a.Bol46ValoreStatistico = 933.65;
    a.BolSensibileCod = "ÀÈ";
    a.BolSensibileQta = 4.5;
    a.BolCntNum = 15;
    // Sixteen elements for fifteen containers, because they are numbered from 1.
    a.BolCntSigla = QVector<Testo<11>>(16);
    for (int i = 1; i <= 15; ++i)
        a.BolCntSigla[i] = QStringLiteral("MSCU%1").arg(i, 7, 10, QLatin1Char('0'));

    // These two codes belong to the header record, yet the article writer stores them in its own
    // row; the last check of this test reads one of them back.
    model::modello.Testata.BolSpKfatt = 11;
    model::modello.Testata.BolSpKsped = 12;
    const model::RecordArticolo scritto = a;
    NuovaRiga(*model::tabelleModello.RsArticoli, [] { ASSERT_EQ(model::ScriviArticolo(), 0); });

    model::modello.Articolo = model::RecordArticolo{};
    // The article key has two parts, the model and the article, in the order in which the index
    // expects them.
    model::tabelleModello.RsArticoli->seek(QStringLiteral("="), QVariantList{500, 7});
    ASSERT_FALSE(model::tabelleModello.RsArticoli->noMatch());
    model::LeggiArticolo();

    model::RecordArticolo atteso = scritto;
    // The reader also produces the statistical value as text, a field that was not filled before
    // writing.
    atteso.Bol46ValoreStatisticoTesto = "933.65";
    EXPECT_EQ(a.Bol31Descrizione8, atteso.Bol31Descrizione8);
    EXPECT_EQ(a.Bol35Lordo, atteso.Bol35Lordo);
    EXPECT_EQ(a.Bol42PrezzoArticolo, atteso.Bol42PrezzoArticolo);
    EXPECT_EQ(a.BolCntSigla, atteso.BolCntSigla);
    EXPECT_TRUE(a == atteso);
    // Reading the article also updates the second unit total in the header record, which here
    // equals the quantity of this one article.
    EXPECT_EQ(model::modello.Testata.TotSecondaUnita, 123456.789);
    EXPECT_EQ(Colonna(QStringLiteral("ModelloArticoli"), QStringLiteral("BolSpKfatt"), QStringLiteral("BolBaseRif = 500"), {})
                  .toInt(),
              11);
}

TEST_F(RoundTrip, DocumentiAllegati)
{
    model::RecordDocumenti& d = model::modello.DocumentiAllegati;
    // The arrays need their size before they are indexed, and the documents run from 1 to 15.
    d.Ridimensiona(15);
    for (int i = 1; i <= 15; ++i) {
        // The first letter changes with the index, from B for document 1 to P for document 15, so
        // two swapped or repeated columns would show up.
        d.BolDocCod[i] = Pieno(5, QChar(u'A' + i));
        d.BolDocNaz[i] = "ÀÈ";
        d.BolDocAnno[i] = qint16(2000 + i);
        d.BolDocDes[i] = Pieno(20, QChar(u'a' + i));
        // Multiples of 1.25, up to 18.75 for document 15, are exact in binary and survive a
        // comparison for equality.
        d.BolDocQta[i] = i * 1.25;
        d.BolDocUM[i] = "KGM";
        // The two flags are opposite in each document, so exchanging their columns would be
        // noticed.
        d.BolDocFlgD[i] = quint8(i % 2);
        d.BolDocFlgP[i] = quint8((i + 1) % 2);
    }
    const model::RecordDocumenti scritto = d;
    dao::Recordset& rs = *model::tabelleModello.RsDocAll;
    NuovaRiga(rs, [&] {
        // The test sets both keys itself, before the writer fills the remaining columns of the
        // row.
        rs.field(QStringLiteral("BolBaseRif")).setValue(500);
        rs.field(QStringLiteral("BolBaseArt")).setValue(7);
        ASSERT_EQ(model::ScriviDocAllegati(), 0);
    });
    model::modello.DocumentiAllegati = model::RecordDocumenti{};
    // This reader is given the keys and finds the row itself, so no seek comes before it as in the
    // other tests.
    model::LeggiDocAllegati(500, 7);
    EXPECT_TRUE(d == scritto);
    EXPECT_EQ(d.BolDocDes[15], scritto.BolDocDes[15]);
}

TEST_F(RoundTrip, Tributi)
{
    model::RecordTributi& r = model::modello.TributiArticolo;
    for (int n = 1; n <= 8; ++n) {
        // Gives A01 to A08, a different code for each line, so that lines read in the wrong order
        // do not compare equal.
        r.Bol47Tributo[n] = QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0'));
        r.Bol47Imponibile[n] = "1234567.89";
        // The leading blanks are part of the value: the rate and the amount below are
        // right-aligned in ten characters and must return with their padding.
        r.Bol47Aliquota[n] = "    22.00%";
        r.Bol47Importo[n] = " 271604.93";
        r.Bol47Pagamento[n] = "G";
        r.Bol47Calcolo[n] = "%";
    }
    r.Bol47TotaleImporto = "99999999.99";
    r.Bol47TotalePagamento = "À";
    const model::RecordTributi scritto = r;
    NuovaRiga(*model::tabelleModello.RsTributi, [] { model::ScriviTributi(); });
    // r refers to the global record, so this empties it and the comparison below sees just what
    // the reader brings back.
    model::PulisciTributi();
    model::tabelleModello.RsTributi->seek(QStringLiteral("="), QVariantList{500, 7});
    ASSERT_FALSE(model::tabelleModello.RsTributi->noMatch());
    model::LeggiTributi();
    EXPECT_TRUE(r == scritto);
}

TEST_F(RoundTrip, Piede)
{
    model::RecordPiede& p = model::modello.Piede;
    Riempi(p.Bol48DilazioniPagamento);
    Riempi(p.Bol49Magazzino);
    Riempi(p.BolBDescrizione1);
    Riempi(p.BolBDescrizione2);
    Riempi(p.BolBDescrizione3);
    Riempi(p.BolBDescrizione4);
    Riempi(p.BolBDescrizione5);
    Riempi(p.BolBDescrizione6);
    Riempi(p.BolBDescrizione7);
    Riempi(p.Bol50ObbligatoPiva);
    Riempi(p.Bol50Descrizione1);
    Riempi(p.Bol50Descrizione2);
    Riempi(p.Bol50Descrizione3);
    Riempi(p.Bol50Firma1);
    Riempi(p.Bol50Firma2);
    Riempi(p.Bol50Rappresentante);
    Riempi(p.Bol50Luogo);
    Riempi(p.BolCDescrizione1);
    Riempi(p.BolCDescrizione2);
    Riempi(p.BolCDescrizione3);
    Riempi(p.BolCDescrizione4);
    Riempi(p.BolCDescrizione5);
    // Each of the six offices begins with its own digit, so a column read into the wrong element
    // is detected.
    for (int i = 1; i <= 6; ++i)
        p.Bol51Ufficio[i] = Pieno(12, QChar(u'0' + i));
    Riempi(p.Bol52Garanzia);
    Riempi(p.Bol52Garanzia2);
    Riempi(p.Bol52GaranziaCoDice);
    Riempi(p.Bol53UfficioDestinazione);
    Riempi(p.Bol54Firma1);
    Riempi(p.Bol54Firma2);
    Riempi(p.Bol54Firma3);
    Riempi(p.Bol54Firma4);
    Riempi(p.Bol54Firma5);
    Riempi(p.Bol54Luogo);
    Riempi(p.BolDRisultato);
    Riempi(p.BolDPiombi);
    Riempi(p.BolDMarche);
    Riempi(p.BolDFirma1);
    Riempi(p.BolDFirma2);
    Riempi(p.BolDFirma3);
    Riempi(p.BolDFirma4);
    Riempi(p.BolDTimbro1);
    Riempi(p.BolDTimbro2);
    Riempi(p.BolDTimbro3);
    Riempi(p.BolDTimbro4);
    Riempi(p.BolDTimbro5);
    Riempi(p.BolDTimbro6);
    Riempi(p.BolDTimbro7);
    Riempi(p.BolDTimbro8);
    p.BolGarTip[1] = "À";
    Riempi(p.BolGarNum[1], QLatin1Char('N'));
    Riempi(p.BolGarAltr[1], QLatin1Char('R'));
    Riempi(p.BolGarAcc[1], QLatin1Char('C'));
    Riempi(p.BolGarUff[1], QLatin1Char('U'));
    p.BolGarImp[1] = 1234567.5;
    // Covers an ordinary value, zero and 255, the largest value a byte can hold, in three
    // neighbouring elements.
    p.BolGarNvl[1] = 1;
    p.BolGarNvl[2] = 0;
    p.BolGarNvl[3] = 255;
    const model::RecordPiede scritto = p;
    NuovaRiga(*model::tabelleModello.RsPiede, [] { ASSERT_EQ(model::ScriviPiede(), 0); });
    model::modello.Piede = model::RecordPiede{};
    // The footer is sought by the model alone, as a model has a single footer row, while articles
    // and duties also need the article number.
    model::tabelleModello.RsPiede->seek(QStringLiteral("="), 500);
    ASSERT_FALSE(model::tabelleModello.RsPiede->noMatch());
    model::LeggiPiede();
    EXPECT_EQ(p.BolBDescrizione1, scritto.BolBDescrizione1);
    EXPECT_TRUE(p == scritto);
}

TEST_F(RoundTrip, Sicurezza)
{
    model::RecordSicurezza& s = model::modello.Sicurezza;
    s.BolSicSiNo = true;
    s.BolSicCircPart = "À";
    Riempi(s.BolSicLuoCariCod, QLatin1Char('I'));
    Riempi(s.BolSicLuoCariDes, QLatin1Char('M'));
    s.BolSicPagam = "Z";
    Riempi(s.BolSicLuoScarCod, QLatin1Char('U'));
    Riempi(s.BolSicLuoScarDes, QLatin1Char('N'));
    Riempi(s.BolSicCodUN, QLatin1Char('1'));
    Riempi(s.BolSicRifUnico, QLatin1Char('R'));
    Riempi(s.BolSicRifMezzo, QLatin1Char('M'));
    s.BolSicNaz1 = "IT";
    s.BolSicNaz2 = "CH";
    s.BolSicNaz3 = "DE";
    s.BolSicNaz4 = "FR";
    s.BolSicNaz5 = "ÀÈ";
    s.BolSicNaz6 = "US";
    // The pointer type fixes the width, so a field of another width put in one of these lists does
    // not compile.
    for (model::Testo<18>* e : {&s.BolSicSpeEORI, &s.BolSicDesEORI, &s.BolSicTraEORI})
        Riempi(*e, QLatin1Char('E'));
    for (model::Testo<35>* e : {&s.BolSicSpeNome, &s.BolSicSpeIndi, &s.BolSicSpeLoca, &s.BolSicDesNome, &s.BolSicDesIndi,
                                &s.BolSicDesLoca, &s.BolSicTraNome, &s.BolSicTraIndi, &s.BolSicTraLoca})
        Riempi(*e, QLatin1Char('P'));
    for (model::Testo<9>* e : {&s.BolSicSpeCAP, &s.BolSicDesCAP, &s.BolSicTraCAP})
        Riempi(*e, QLatin1Char('2'));
    s.BolSicSpeNazi = "IT";
    s.BolSicDesNazi = "ÉÈ";
    s.BolSicTraNazi = "CH";
    const model::RecordSicurezza scritto = s;
    // This table is opened among the shared tables, not among those of the model.
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    NuovaRiga(rs, [&] {
        // The model key is set here, next to the writer's call, and is what the seek below looks
        // for.
        rs.field(QStringLiteral("BolBaseRif")).setValue(500);
        ASSERT_EQ(model::ScriviSicurezza(), 0);
    });
    model::PulisciSicurezza();
    rs.seek(QStringLiteral("="), 500);
    ASSERT_FALSE(rs.noMatch());
    model::LeggiSicurezza();
    EXPECT_EQ(s.BolSicRifUnico, scritto.BolSicRifUnico);
    EXPECT_TRUE(s == scritto);
}

} // namespace
