// Each model table: a record filled through its column table to every width limit (accented
// letters and the "~" of compressed rows included) is written and read back equal.
#include "Aiuto.h"
#include "shared/servizi/StatoRicerca.h"

using namespace aiuto;
using model::Testo;

namespace {

// Fills a record of each model table to its full widths, writes it to a new row, reads it back and
// compares it whole with a copy taken before the write. The fixture's NuovaRiga wraps the model's
// writer between addNew and update, and the tests then seek the row by model key 500, with article
// 7 where the table needs it. In between, the live record is reset or cleared, so that a value
// left in memory cannot pass for one read from the table. Where writing or reading derives a
// value, the test puts it into the expected copy before comparing.
template <int N>
void Riempi(Testo<N>& t, QChar primo = QLatin1Char('~'))
{
    t = Pieno(N, primo);
}

class RoundTrip : public DittaModelloAperto {
protected:
    // Begins a new row, runs the writer and stores the row.
    template <typename F>
    void NuovaRiga(dao::Recordset& rs, F scrivi)
    {
        rs.addNew();
        // An ASSERT inside the callback returns from the callback alone. The update below still
        // runs and the test goes on, but it is marked as failed.
        scrivi();
        rs.update();
    }
};

TEST_F(RoundTrip, Testata)
{
    // A reference to the live record, not a copy: after the reset and the read further down, t
    // holds what came back from the table.
    model::RecordTestata& t = aperto.modello.Testata;
    model::PulisciModelloNuovo(aperto.modello);
    // The same two dates are expected in the record after the read, whatever the fill put there,
    // so they must be set before the write.
    shared::ricerca.DataLavoro = QDate(2024, 3, 1);
    shared::ricerca.DataLimiteLavoro = QDate(2024, 3, 31);
    shared::avvio.CodiceDichiarante = QStringLiteral("STANDARD");

    // The fill goes first because the lines below replace some of its values; run later, it could
    // overwrite them.
    RiempiColonne(model::ColonneTestata(), t, *aperto.tabelle.RsTestata);
    // What the table does not carry: the values written from elsewhere or read through lookups.
    t.BolTotfattMoneta = QStringLiteral("USD");
    // One column, BolTotfattImporto, stores the amount. With USD as the currency it must come back
    // in TotfattImportoVal, and TotfattImportoLit must be 0.
    t.TotfattImportoVal = 250.5;
    t.BolSeriePS = QStringLiteral("ZZZZZZZZZ");
    Riempi(t.Bol07Autorizzazione, QLatin1Char('A'));
    t.BolCumulativa = QStringLiteral("S");
    t.BolDocDes1 = Pieno(50);
    // The different first letters make two swapped descriptions show as a difference.
    t.BolDocDes2 = Pieno(50, QLatin1Char('B'));
    t.BolDocDes3 = Pieno(50, QLatin1Char('C'));
    t.BolDocDes4 = Pieno(50, QLatin1Char('D'));
    t.Bol10PPrimaDestinazione = "ABC";
    t.Bol11PTransazione = "FR";
    t.Bol15CasellaA = "XYZ";
    t.Bol17CasellaA = "USA";
    t.Bol18Nazione = "DEU";
    t.Bol21Nazione = "CHE";
    t.Bol22MonetaFatturato = "USD";
    t.Bol24Transazione = "11";
    t.BolTSigilliNum = 9;
    // Ten places for nine seals: they are counted from 1 and place 0 stays empty. Each seal begins
    // with its own digit, so a change of order is noticed.
    t.BolTSigilliDes = QVector<QString>(10);
    for (int i = 1; i <= 9; ++i)
        t.BolTSigilliDes[i] = Pieno(11, QChar(u'0' + i));

    // Copied before the write, so that nothing the writer changes in the live record can slip into
    // the expected values.
    const model::RecordTestata scritto = t;
    NuovaRiga(*aperto.tabelle.RsTestata, [&] {
        ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
    });
    EXPECT_TRUE(risposte.shown().empty());

    // An empty record makes a column that is not read back show as a difference.
    aperto.modello.Testata = model::RecordTestata{};
    LeggiTestataDi(500);

    model::RecordTestata atteso = scritto;
    atteso.BolDataDichiarazione = QDate(2024, 3, 1);
    atteso.BolDataLimite = QDate(2024, 3, 31);
    atteso.Bol07Autorizzazione = scritto.Bol07Autorizzazione;
    // The row does not bring this number back, so the default of a fresh record is expected.
    atteso.NumeroRiferimento = model::RecordTestata{}.NumeroRiferimento;
    atteso.Bol11PTransazione = "FR";
    atteso.NumFormulario = 1;
    atteso.TotArticoli = scritto.Bol05Articoli.trimmed().toInt();
    // Integer division: one form for the first article, then one for each further group of up to
    // three. One article gives 2 / 3 + 1 = 1, two give 3 / 3 + 1 = 2, and 99 give 100 / 3 + 1 =
    // 34.
    atteso.TotFormulari = quint8((atteso.TotArticoli + 1) / 3 + 1);
    atteso.NumDistinte = 0; // box 4 holds no number
    atteso.TotColli = scritto.Bol06TotaleColli.trimmed().toInt();
    atteso.ImportoFatturato = scritto.Bol22ImportoFatturato.trimmed().toDouble();
    atteso.TassoCambio = scritto.Bol23Cambio.trimmed().toDouble();

    // These single checks repeat part of the whole comparison below, which can only say that the
    // records differ; these name the field and show both values.
    EXPECT_EQ(t.BolContoDebito, atteso.BolContoDebito);
    EXPECT_EQ(t.BolDestinatarioPS, atteso.BolDestinatarioPS);
    EXPECT_EQ(t.Bol02Speditore1, atteso.Bol02Speditore1);
    EXPECT_EQ(t.Bol12ElementiValore, atteso.Bol12ElementiValore);
    EXPECT_EQ(t.BolDocDes1, atteso.BolDocDes1);
    EXPECT_EQ(t.BolTSigilliDes, atteso.BolTSigilliDes);
    EXPECT_EQ(t.TotfattImportoVal, 250.5);
    EXPECT_EQ(t.TotfattImportoLit, 0);
    EXPECT_TRUE(t == atteso);
    // The article count is kept outside the record, so the comparison above does not cover it.
    EXPECT_EQ(aperto.NumeroArticoli, 99);
    EXPECT_EQ(
        Colonna(QStringLiteral("Modellobase"), QStringLiteral("BolTotfattImporto"), QStringLiteral("BolKey = 500"), {})
            .toDouble(),
        250.5);
}

TEST_F(RoundTrip, Articolo)
{
    // Also a reference, so a shows the article read back once the record has been reset.
    model::RecordArticolo& a = aperto.modello.Articolo;
    RiempiColonne(model::ColonneArticolo(), a, *aperto.tabelle.RsArticoli);
    // What the table does not carry: the article number in hand, the ISO origin, the marks.
    a.Bol32Articolo = "7";
    a.Bol34POrigineA = "CHN";
    a.BolCntNum = 15;
    // Marks are counted from 1, hence 16 places for 15. The number is padded to seven digits, so
    // the first is MSCU0000001: eleven characters, the full width of the field.
    a.BolCntSigla = QVector<Testo<11>>(16);
    for (int i = 1; i <= 15; ++i)
        a.BolCntSigla[i] = QStringLiteral("MSCU%1").arg(i, 7, 10, QLatin1Char('0'));

    // These two sit in the header record but are stored with the article. The last check reads
    // BolSpKfatt from the article's row and expects the 11 set here.
    aperto.modello.Testata.BolSpKfatt = 11;
    aperto.modello.Testata.BolSpKsped = 12;
    const model::RecordArticolo scritto = a;
    NuovaRiga(*aperto.tabelle.RsArticoli, [this] {
        ASSERT_EQ(model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello,
                                        aperto.ArticoloCorrente),
                  0);
    });

    aperto.modello.Articolo = model::RecordArticolo{};
    // LeggiArticolo takes no key and reads the current row, so the row must be found first.
    aperto.tabelle.RsArticoli->seek(QStringLiteral("="), QVariantList{500, 7});
    ASSERT_FALSE(aperto.tabelle.RsArticoli->noMatch());
    model::LeggiArticolo(aperto.modello, aperto.tabelle);

    model::RecordArticolo atteso = scritto;
    // This text is derived from the numeric value, with up to 15 significant digits, so the
    // expected copy needs it worked out the same way.
    atteso.Bol46ValoreStatisticoTesto = QString::number(scritto.Bol46ValoreStatistico, 'g', 15);
    EXPECT_EQ(a.Bol31Descrizione8, atteso.Bol31Descrizione8);
    EXPECT_EQ(a.Bol35Lordo, atteso.Bol35Lordo);
    EXPECT_EQ(a.Bol42PrezzoArticolo, atteso.Bol42PrezzoArticolo);
    EXPECT_EQ(a.BolCntSigla, atteso.BolCntSigla);
    EXPECT_TRUE(a == atteso);
    // The article's second unit must also end up as the total in the header record; with one
    // article the two are equal.
    EXPECT_EQ(aperto.modello.Testata.TotSecondaUnita, scritto.Bol41SecondaUnita.trimmed().toDouble());
    EXPECT_EQ(
        Colonna(QStringLiteral("ModelloArticoli"), QStringLiteral("BolSpKfatt"), QStringLiteral("BolBaseRif = 500"), {})
            .toInt(),
        11);
}

TEST_F(RoundTrip, DocumentiAllegati)
{
    model::RecordDocumenti& d = aperto.modello.DocumentiAllegati;
    // The arrays must have their size before the columns are filled.
    d.Ridimensiona(15);
    RiempiColonne(model::ColonneDocumenti(), d, *aperto.tabelle.RsDocAll);
    const model::RecordDocumenti scritto = d;
    dao::Recordset& rs = *aperto.tabelle.RsDocAll;
    NuovaRiga(rs, [&] {
        rs.field(QStringLiteral("BolBaseRif")).setValue(500);
        rs.field(QStringLiteral("BolBaseArt")).setValue(7);
        ASSERT_EQ(model::ScriviDocAllegati(aperto.modello, aperto.tabelle), 0);
    });
    aperto.modello.DocumentiAllegati = model::RecordDocumenti{};
    // No seek is needed, since this reader is given the key. The test does not resize the fresh
    // record, so the documents must fit after the read alone.
    model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 500, 7);
    EXPECT_TRUE(d == scritto);
    // The last document is checked by itself because a loop that stops one short would lose
    // exactly this one.
    EXPECT_EQ(d.BolDocDes[15], scritto.BolDocDes[15]);
}

TEST_F(RoundTrip, Tributi)
{
    model::RecordTributi& r = aperto.modello.TributiArticolo;
    RiempiColonne(model::ColonneTributi(), r, *aperto.tabelle.RsTributi);
    const model::RecordTributi scritto = r;
    NuovaRiga(*aperto.tabelle.RsTributi, [this] {
        // There is no result to check here: this writer reports a failure by throwing dao::Error,
        // which would fail the test.
        model::ScriviTributi(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, aperto.ArticoloCorrente);
    });
    // Cleared through the model's own function, after which the seek makes the row current for the
    // reader.
    model::PulisciTributi(aperto.modello);
    aperto.tabelle.RsTributi->seek(QStringLiteral("="), QVariantList{500, 7});
    ASSERT_FALSE(aperto.tabelle.RsTributi->noMatch());
    model::LeggiTributi(aperto.modello, aperto.tabelle);
    EXPECT_TRUE(r == scritto);
}

TEST_F(RoundTrip, Piede)
{
    model::RecordPiede& p = aperto.modello.Piede;
    RiempiColonne(model::ColonnePiede(), p, *aperto.tabelle.RsPiede);
    // The copy stays fixed while p follows the live record through the reset and the read.
    const model::RecordPiede scritto = p;
    NuovaRiga(*aperto.tabelle.RsPiede,
              [&] { ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0); });
    aperto.modello.Piede = model::RecordPiede{};
    aperto.tabelle.RsPiede->seek(QStringLiteral("="), 500);
    ASSERT_FALSE(aperto.tabelle.RsPiede->noMatch());
    model::LeggiPiede(aperto.modello, aperto.tabelle);
    EXPECT_EQ(p.BolBDescrizione1, scritto.BolBDescrizione1);
    EXPECT_TRUE(p == scritto);
}

TEST_F(RoundTrip, Sicurezza)
{
    model::RecordSicurezza& s = aperto.modello.Sicurezza;
    s.BolSicSiNo = true;
    RiempiColonne(model::ColonneSicurezza(), s, *shared::tabelleComuni.RsSicur);
    const model::RecordSicurezza scritto = s;
    // The security table is shared and not one of the open model's tables, which is why its writer
    // and reader take the model alone.
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    NuovaRiga(rs, [&] {
        // The test sets the key column itself before calling the writer; the seek below relies on
        // it.
        rs.field(QStringLiteral("BolBaseRif")).setValue(500);
        ASSERT_EQ(model::ScriviSicurezza(aperto.modello), 0);
    });
    model::PulisciSicurezza(aperto.modello);
    rs.seek(QStringLiteral("="), 500);
    ASSERT_FALSE(rs.noMatch());
    model::LeggiSicurezza(aperto.modello);
    EXPECT_EQ(s.BolSicRifUnico, scritto.BolSicRifUnico);
    EXPECT_TRUE(s == scritto);
}

} // namespace
