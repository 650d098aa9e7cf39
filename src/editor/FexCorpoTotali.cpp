// Totals of the declaration from its stored articles, and the control totals of the header.
#include "editor/dati/ArticoliDati.h"
#include "editor/FexCorpo.h"
#include "editor/dati/LiquidazioneTributi.h"

#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/forms.h"
#include "platform/os/traccia.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <cmath>

namespace editor {

namespace {

// Rounded to two decimals as the "#0.00" format does.
double DueDecimali(double valore) { return QString::number(valore, 'f', 2).toDouble(); }

// The forms of box 3: (n + 1) \ 3 + 1.
quint8 Formulari(int articoli) { return quint8((articoli + 1) / 3 + 1); }

// Spaces are ignored on both sides, so a code padded to its column width equals the bare one.
bool Uguale(const QString& a, const QString& b) { return shared::SenzaSpazi(a) == shared::SenzaSpazi(b); }

// The currency of the invoice totals after one more article: the first currency met, or the
// national one with rate 1 as soon as two differ. Returns true when the rate is the article's.
bool RegolaMoneta(model::RecordTestata& t, const std::optional<QString>& moneta)
{
    // The blank that Azzera stores counts as no currency yet, so the first article that has one
    // sets it.
    if (shared::SenzaSpazi(t.BolTotfattMoneta).isEmpty() && moneta)
        t.BolTotfattMoneta = *moneta;
    // An article without a currency counts as different. With USD, USD and GBP the third row
    // switches the total to the national currency, and a later USD row differs from that and
    // returns false again.
    if (!moneta || !Uguale(*moneta, t.BolTotfattMoneta)) {
        t.BolTotfattMoneta = shared::avvio.ValutaNazionale;
        return false;
    }
    return true;
}

void Azzera(model::RecordTestata& t, bool cambio)
{
    // Both ways of totalling start here, because SommaRiga only adds. With cambio false the
    // invoice rate survives: TotaliBollaVideo does not work out a new one.
    t.NumFormulario = t.TotFormulari = 0;
    t.TotArticoli = t.TotColli = 0;
    t.ImportoFatturato = t.TassoCambio = 0;
    t.BolTotaleLordo = t.BolTotaleNetto = t.TotSecondaUnita = t.TotValoreStatistico = 0;
    t.BolTotfattMoneta = QStringLiteral(" ");
    t.TotfattImportoLit = t.TotfattImportoVal = 0;
    if (cambio)
        t.TotfattCambio = 0;
}

void SommaRiga(model::RecordTestata& t, const RigaTotali& r)
{
    // A column without a value adds zero, yet its row still counts as an article.
    t.TotColli += qint32(r.colli1.value_or(0) + r.colli2.value_or(0));
    ++t.TotArticoli;
    t.BolTotaleLordo += r.lordo.value_or(0);
    t.BolTotaleNetto += r.netto.value_or(0);
    t.TotSecondaUnita += r.secondaUnita.value_or(0);
}

double NumeroCasella(const QString& testo)
{
    // Text that does not read as a number counts as zero and raises no error.
    double numero = 0;
    return shared::LeggiNumero(model::Trim(testo), numero) ? numero : 0;
}

// The forms of box 3 and the invoiced amount with its currency and rate, from the sums.
void ChiudiTotali(model::RecordTestata& t, const CercaPaeseValuta& paese)
{
    t.NumFormulario = 1;
    // The division drops the remainder: 1 article gives 1 form, 2 to 4 give 2, and 5 gives 3. No
    // articles also gives 1.
    t.TotFormulari = Formulari(t.TotArticoli);
    const QString& nazionale = shared::avvio.ValutaNazionale;
    if (Uguale(t.BolTotfattMoneta, nazionale)) {
        t.ImportoFatturato = t.TotfattImportoLit;
        t.TassoCambio = 1;
        return;
    }
    t.ImportoFatturato = t.TotfattImportoVal;
    t.TassoCambio = t.TotfattCambio;
    // Looked up only for a currency other than the national one. The country's ISO code then
    // replaces the code gathered from the articles.
    const PaeseValuta trovato = paese(t.BolTotfattMoneta);
    t.BolTotfattMoneta = model::Trim(trovato.iso);
    // The country found uses the national currency, so the amount is converted: 200.00 at a rate
    // of 1.95 becomes 102.56. A rate of zero gives an amount of zero instead of a division by it.
    if (Uguale(trovato.valuta, nazionale)) {
        t.BolTotfattMoneta = nazionale;
        t.ImportoFatturato = t.TotfattCambio == 0 ? 0 : DueDecimali(t.TotfattImportoVal / t.TotfattCambio);
        t.TassoCambio = 0;
    }
}

} // namespace

void FexCorpo::TotaliBolla() { TotaliDalleRighe(aperto_.modello); }

PaeseValuta PaeseDellaValuta(const QString& codice)
{
    // A code table that cannot be read is the caller's dao::Error: a country taken as none would
    // store the totals in another currency without a word.
    QString cercato = codice;
    // The search works on a modifiable copy and leaves its answer in the shared NazioneTrovata,
    // which has to be read before another search replaces it.
    shared::CercaNazione(cercato, 1);
    return {shared::ricerche.NazioneTrovata.CodiceISO, shared::ricerche.NazioneTrovata.ValutaCod};
}

// Returns the number of rows read. A dao::Error passes through to the caller with the header sums
// only partly filled; TotaliDalleRighe is the variant that catches it and shows a message.
int SommaDelleRighe(model::Modello& m, const CercaPaeseValuta& paese)
{
    model::RecordTestata& t = m.Testata;
    Azzera(t, true);
    int righe = 0;
    LeggiRigheTotali(m.ChiaveModello, [&](const RigaTotali& r) {
        ++righe;
        SommaRiga(t, r);
        // Each row sets the rate anew, so the last one decides: rates of 1.10 and then 1.12 in the
        // same currency leave 1.12.
        if (RegolaMoneta(t, r.moneta))
            t.TotfattCambio = r.cambio.value_or(0);
        else
            t.TotfattCambio = 1;
        t.TotfattImportoLit += r.importoLit.value_or(0);
        t.TotfattImportoVal += r.importoVal.value_or(0);
        t.TotValoreStatistico += r.statistico.value_or(0);
    });
    t.Bol47TotaleImporto = TotaleTributiModello(m.ChiaveModello);
    // Comes last because it needs the article count, the final currency and both invoice sums.
    ChiudiTotali(t, paese);
    return righe;
}

void TotaliDalleRighe(model::Modello& m)
{
    try {
        SommaDelleRighe(m);
    } catch (const dao::Error& e) {
        // What was read before the refusal adds up; the duty total stays none.
        model::RecordTestata& t = m.Testata;
        t.Bol47TotaleImporto = 0;
        // If the country lookup fails as well, an empty answer stands in for it: the currency code
        // is left blank and the invoiced amount stays in the articles' currency.
        ChiudiTotali(t, [](const QString& codice) {
            try {
                return PaeseDellaValuta(codice);
            } catch (const dao::Error& scartato) {
                // Only shown, with the message below.
                SARVEL_ERRORE_IGNORATO(scartato);
                return PaeseValuta{};
            }
        });
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
    }
}

void FexCorpo::TotaliBollaVideo()
{
    model::RecordTestata& t = aperto_.modello.Testata;
    Azzera(t, false);
    try {
        LeggiRigheTotali(aperto_.modello.ChiaveModello, [&](const RigaTotali& r) {
            // The stored row of the current article is skipped because its screen version is added
            // below; otherwise it would count twice. A new article has no row yet and is simply
            // added.
            if (r.articolo == aperto_.ArticoloCorrente)
                return;
            SommaRiga(t, r);
            RegolaMoneta(t, r.moneta);
            t.TotfattImportoLit += r.importoLit.value_or(0);
            t.TotfattImportoVal += r.importoVal.value_or(0);
            t.TotValoreStatistico += r.statistico.value_or(0);
        });
    } catch (const dao::Error& e) {
        // After the message the totals go on with the rows read so far.
        forms::MsgBox(e.description(), forms::vbOKOnly | forms::vbExclamation);
    }
    // The article on screen.
    const model::RecordArticolo& a = aperto_.modello.Articolo;
    // Weights and the second unit come from the boxes, while packages and invoice amounts come
    // from the record.
    RigaTotali r;
    r.colli1 = a.BolQtaColli1;
    r.colli2 = a.BolQtaColli2;
    r.lordo = NumeroCasella(Txt[CasLordo].Text());
    r.netto = NumeroCasella(Txt[CasNetto].Text());
    r.secondaUnita = NumeroCasella(Txt[CasUnita].Text());
    SommaRiga(t, r);
    RegolaMoneta(t, a.BolFatturaMoneta.str());
    // Without a positive rate nothing is added in national currency, which also avoids dividing by
    // zero. Each article is rounded to two decimals before it is added.
    if (a.BolFatturaCambio > 0)
        t.TotfattImportoLit += DueDecimali(a.BolFatturaImportoVal / a.BolFatturaCambio);
    t.TotfattImportoVal += a.BolFatturaImportoVal;
    t.TotValoreStatistico += a.Bol46ValoreStatistico;

    t.NumFormulario = 1;
    t.TotFormulari = Formulari(t.TotArticoli);
    // No country lookup takes place here, so the amount is taken directly from one of the two
    // sums.
    t.ImportoFatturato =
        Uguale(t.BolTotfattMoneta, shared::avvio.ValutaNazionale) ? t.TotfattImportoLit : t.TotfattImportoVal;
}

void FexCorpo::ControllaTotali()
{
    // A control total of zero or less is not compared. Each test overwrites the previous result,
    // so the last difference wins: packages and net weight both wrong leave 4. The number is only
    // stored in NumeroErrore; LasciaArticolo does not stop on it.
    const model::RecordTestata& t = aperto_.modello.Testata;
    int& errore = shared::messaggi.NumeroErrore;
    errore = 0;
    if (t.BolTotQuadrArtic > 0 && t.BolTotQuadrArtic != aperto_.NumeroArticoli)
        errore = 1;
    if (t.BolTotQuadrColli > 0 && t.BolTotQuadrColli != t.TotColli)
        errore = 2;
    if (t.BolTotQuadrLordo > 0 && t.BolTotQuadrLordo != t.BolTotaleLordo)
        errore = 3;
    if (t.BolTotQuadrNetto > 0 && t.BolTotQuadrNetto != t.BolTotaleNetto)
        errore = 4;
    if (t.BolTotQuadrIIuni > 0 && t.BolTotQuadrIIuni != t.TotSecondaUnita)
        errore = 5;
    if (t.BolTotQuadrFatt > 0 && t.BolTotQuadrFatt != t.ImportoFatturato)
        errore = 6;
    // Freight is checked as the distance between statistical value and invoiced national amount,
    // whichever is larger: 1050 against 1000 matches a control total of 50.
    if (t.BolTotQuadrNolo > 0 && t.BolTotQuadrNolo != std::fabs(t.TotValoreStatistico - t.TotfattImportoLit))
        errore = 7;
}

} // namespace editor
