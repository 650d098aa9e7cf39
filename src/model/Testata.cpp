/*
 * Moves the header of a model between its row of Modellobase and Testata, and clears it for a new
 * model. One column table drives clearing, reading and writing through per-column flags; what a
 * flag cannot express (currency split, ISO codes, seals, box 24) is done by hand beside it.
 * Reading also fills shared state, namely the declarant code in shared::avvio and the last country
 * found in shared::ricerche, and writing takes the declarant code back from there. The writers
 * expect a row already in insertion or edit, and leave committing or cancelling it to the caller.
 */
#include "model/Testata.h"

#include "model/dati/Colonne.h"
#include "model/Modello.h"

#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Uffici.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoRicerca.h"
#include "platform/os/traccia.h"

#include <algorithm>

namespace model {

using namespace campi;

namespace {

const QString& Spazio() { return shared::avvio.Spazio; }

// A country code of the row turned into its ISO code (old numeric codes); "" for Null.
QString IsoDi(dao::Recordset& rs, const char* nome)
{
    QString codice = TestoDi(ValoreONull(rs, nome));
    // Trimming serves the test alone: a code with blanks around it goes to the lookup as stored,
    // while a blank one skips the lookup.
    if (Trim(codice).isEmpty())
        return QString();
    return shared::CodiceIsoNazione(codice);
}

// NullStr of a column: `def` (one blank when empty) for Null, blank or unreadable values.
QString NullStrDi(dao::Recordset& rs, const char* nome, const QString& def = QString())
{
    // An empty `def` is passed as an invalid QVariant, not as an empty string, so that NullStr
    // falls back on its own default.
    return shared::NullStr(ValoreONull(rs, nome), def.isEmpty() ? QVariant() : QVariant(def));
}

using T = RecordTestata;
// Short names for the conversions, to keep each row of the table on one line.
constexpr auto Pulito = Conversione::TestoPulito;
constexpr auto Numero = Conversione::Numero;
constexpr auto Diretta = Conversione::Diretta;

// The columns in the order the writer assigns them. Written from elsewhere: the dates of the
// declaration and of its limit (the working dates), the series' document lines (only with a
// document code), the cumulative flag ("N" when blank). Read by the code after the table: the
// invoice currency, the series and authorisation (over the catalogue entry's), the country codes
// (as ISO codes) and box 15's code.
const campi::Colonna<RecordTestata> colonne[] = {
    C<&T::BolDataDichiarazione>("BolDataDichiarazione", Diretta).con(NonScritta),
    C<&T::BolDataAccettazione>("BolDataAccettazione", Diretta),
    C<&T::BolDataLimite>("BolDataLimite", Diretta).con(NonScritta),
    C<&T::BolSezioneDoganale>("BolSezioneDoganale").con(Pulita),
    C<&T::BolRiqSemplificata>("BolRiqSemplificata"),
    C<&T::BolProtocollo>("BolProtocollo", Diretta),
    C<&T::BolProtocolloPrg>("BolProtocolloPrg", Diretta),
    C<&T::BolDFS>("BolDFS"),
    C<&T::BolSeriePS>("BolSeriePS").con(NonLetta),
    C<&T::BolNumeroPS>("BolNumeroPS", Diretta).con(Pulita),
    C<&T::BolDataPS>("BolDataPS", Diretta).con(Pulita),
    C<&T::BolDestinatarioPS>("BolDestinatarioPS").con(Pulita),
    C<&T::BolScaricoPS>("BolScaricoPS", Diretta),
    C<&T::BolAWB1>("BolAWB1").con(Pulita),
    C<&T::BolAWB2>("BolAWB2").con(Pulita),
    C<&T::BolAWB3>("BolAWB3").con(Pulita),
    C<&T::BolCumulativa>("BolCumulativa").con(NonScritta),
    C<&T::BolDistinta>("BolDistinta", Diretta),
    C<&T::BolDocCod>("BolDocCod").con(Pulita),
    C<&T::BolDocDes1>("BolDocDes1").con(Pulita | NonScritta),
    C<&T::BolDocDes2>("BolDocDes2").con(Pulita | NonScritta),
    C<&T::BolDocDes3>("BolDocDes3").con(Pulita | NonScritta),
    C<&T::BolDocDes4>("BolDocDes4").con(Pulita | NonScritta),
    C<&T::BolCFPI1>("BolCFPI1").con(Pulita),
    C<&T::BolCFPI2>("BolCFPI2").con(Pulita),
    C<&T::BolCFFatt>("BolCFFatt", Diretta).con(Pulita),
    C<&T::BolRiq29C>("BolRiq29C"),
    C<&T::BolSpKmitt>("BolSpKmitt", Diretta).con(Pulita),
    C<&T::BolSpCoint>("BolSpCoint", Diretta).con(Pulita),
    C<&T::BolSpKdest>("BolSpKdest", Diretta).con(Pulita),
    C<&T::BolSpKfatt>("BolSpKfatt", Diretta).con(Pulita),
    C<&T::BolSpKsped>("BolSpKsped", Diretta).con(Pulita),
    // Kept in the row for the other programs of the suite: read, never written.
    C<&T::BolSpFiliale>("BolSpFiliale").con(Pulita | NonScritta),
    C<&T::BolSpReparto>("BolSpReparto").con(Pulita | NonScritta),
    C<&T::BolSpPrefisso>("BolSpPrefisso").con(Pulita | NonScritta),
    C<&T::BolSpPratica>("BolSpPratica", Diretta).con(Pulita | NonScritta),
    C<&T::BolNostre>("BolNostre").con(Pulita),
    C<&T::BolADescrizione1>("BolADescrizione1").con(Pulita),
    C<&T::BolADescrizione2>("BolADescrizione2").con(Pulita),
    C<&T::BolADescrizione3>("BolADescrizione3").con(Pulita),
    C<&T::BolADescrizione4>("BolADescrizione4").con(Pulita),
    C<&T::Bol01Formulario>("Bol01Formulario").con(Pulita),
    C<&T::Bol01Dichiarazione>("Bol01Dichiarazione").con(Pulita),
    C<&T::Bol01Transito>("Bol01Transito").con(Pulita),
    C<&T::Bol02SpeditorePiva>("Bol02SpeditorePiva").con(Pulita),
    C<&T::Bol02Speditore1>("Bol02Speditore1").con(Pulita),
    C<&T::Bol02Speditore2>("Bol02Speditore2").con(Pulita),
    C<&T::Bol02Speditore3>("Bol02Speditore3").con(Pulita),
    C<&T::Bol02Speditore4>("Bol02Speditore4").con(Pulita),
    C<&T::Bol02Speditore5>("Bol02Speditore5").con(Pulita),
    C<&T::Bol03Casella1>("Bol03Casella1").con(Pulita),
    C<&T::Bol03Casella2>("Bol03Casella2").con(Pulita),
    C<&T::Bol04Distinta>("Bol04Distinta", Pulito).con(Pulita),
    C<&T::Bol05Articoli>("Bol05Articoli", Conversione::NumeroIniziale).con(Pulita),
    C<&T::Bol06TotaleColli>("Bol06TotaleColli", Numero).con(Pulita),
    C<&T::Bol07Autorizzazione>("Bol07Autorizzazione").con(NonLetta),
    // Box 7's number, kept for the other programs: read, never written.
    C<&T::Bol07numero>("Bol07numero", Diretta).con(NonScritta),
    C<&T::Bol08DestinatarioPiva>("Bol08DestinatarioPiva").con(Pulita),
    C<&T::Bol08Destinatario1>("Bol08Destinatario1").con(Pulita),
    C<&T::Bol08Destinatario2>("Bol08Destinatario2").con(Pulita),
    C<&T::Bol08Destinatario3>("Bol08Destinatario3").con(Pulita),
    C<&T::Bol08Destinatario4>("Bol08Destinatario4").con(Pulita),
    C<&T::Bol08Destinatario5>("Bol08Destinatario5").con(Pulita),
    C<&T::Bol09Descrizione1>("Bol09Descrizione1").con(Pulita),
    C<&T::Bol09Descrizione2>("Bol09Descrizione2").con(Pulita),
    C<&T::Bol09Descrizione3>("Bol09Descrizione3").con(Pulita),
    C<&T::Bol09Descrizione4>("Bol09Descrizione4").con(Pulita),
    C<&T::Bol10PPrimaDestinazione>("Bol10PPrimaDestinazione").con(Pulita | NonLetta),
    C<&T::Bol11PTransazione>("Bol11PTransazione").con(Pulita | NonLetta),
    // Box 12 keeps the typed amount.
    C<&T::Bol12ElementiValore>("Bol12ElementiValore", Numero).con(Pulita),
    C<&T::Bol13PAC>("Bol13PAC").con(Pulita),
    C<&T::Bol14DichiaranteTRap>("Bol14DichiaranteTRap", Diretta).con(Pulita),
    C<&T::Bol14DichiarantePiva>("Bol14DichiarantePiva").con(Pulita),
    C<&T::Bol14Dichiarante1>("Bol14Dichiarante1").con(Pulita),
    C<&T::Bol14Dichiarante2>("Bol14Dichiarante2").con(Pulita),
    C<&T::Bol14Dichiarante3>("Bol14Dichiarante3").con(Pulita),
    C<&T::Bol15PSpedizione>("Bol15PSpedizione").con(Pulita),
    C<&T::Bol15CasellaA>("Bol15CasellaA").con(Pulita | NonLetta),
    C<&T::Bol15CasellaB>("Bol15CasellaB").con(Pulita),
    C<&T::Bol16POrigine>("Bol16POrigine").con(Pulita),
    C<&T::Bol17PDestinazione>("Bol17PDestinazione").con(Pulita),
    C<&T::Bol17CasellaA>("Bol17CasellaA").con(Pulita | NonLetta),
    C<&T::Bol17CasellaB>("Bol17CasellaB").con(Pulita),
    C<&T::Bol18Tipo>("Bol18Tipo").con(Pulita),
    C<&T::Bol18MezzoPartenza>("Bol18MezzoPartenza").con(Pulita),
    C<&T::Bol18Nazione>("Bol18Nazione").con(Pulita | NonLetta),
    C<&T::Bol19Ctr>("Bol19Ctr", Pulito).con(Pulita),
    C<&T::Bol20ResaCoDice>("Bol20ResaCoDice").con(Pulita),
    C<&T::Bol20ResaLuogo>("Bol20ResaLuogo").con(Pulita),
    C<&T::Bol20ResaStato>("Bol20ResaStato", Pulito).con(Pulita),
    C<&T::Bol21Tipo>("Bol21Tipo").con(Pulita),
    C<&T::Bol21MezzoFrontiera>("Bol21MezzoFrontiera").con(Pulita),
    C<&T::Bol21Nazione>("Bol21Nazione").con(Pulita | NonLetta),
    C<&T::Bol22MonetaFatturato>("Bol22MonetaFatturato").con(Pulita | NonLetta),
    C<&T::Bol22ImportoFatturato>("Bol22ImportoFatturato", Numero).con(Pulita),
    C<&T::Bol23Cambio>("Bol23Cambio", Numero).con(Pulita),
    C<&T::Bol25TrasportoFrontiera>("Bol25TrasportoFrontiera").con(Pulita),
    C<&T::Bol26TrasportoInterno>("Bol26TrasportoInterno").con(Pulita),
    C<&T::Bol27LuogoCarico>("Bol27LuogoCarico").con(Pulita),
    C<&T::Bol28Descrizione1>("Bol28Descrizione1").con(Pulita),
    C<&T::Bol28Descrizione2>("Bol28Descrizione2").con(Pulita),
    C<&T::Bol28Descrizione3>("Bol28Descrizione3").con(Pulita),
    C<&T::Bol29UfficioUscita>("Bol29UfficioUscita").con(Pulita),
    C<&T::Bol30Localizzazione>("Bol30Localizzazione").con(Pulita),
    C<&T::BolContoDebito>("BolContoDebito"),
    C<&T::BolTotaleLordo>("BolTotaleLordo", Diretta).con(Pulita),
    C<&T::BolTotaleNetto>("BolTotaleNetto", Diretta).con(Pulita),
    C<&T::BolTotfattMoneta>("BolTotfattMoneta").con(NonLetta),
    // Box 47 totals: cleared with the duty lines.
    C<&T::Bol47TotImportoA>("Bol47TotImportoA", Diretta),
    C<&T::Bol47TotImportoF>("Bol47TotImportoF", Diretta),
    C<&T::Bol47TotImportoG>("Bol47TotImportoG", Diretta),
    C<&T::Bol47TotImportoL>("Bol47TotImportoL", Diretta),
    C<&T::Bol47TotImportoN>("Bol47TotImportoN", Diretta),
    C<&T::Bol47TotImportoS>("Bol47TotImportoS", Diretta),
    C<&T::Bol47TotImportoX>("Bol47TotImportoX", Diretta),
    C<&T::Bol47TotaleImporto>("Bol47TotaleImporto", Diretta),
    C<&T::Bol47TotalePagamento>("Bol47TotalePagamento"),
    // Control totals: written, never read back.
    C<&T::BolTotQuadrArtic>("BolTotQuadrArtic", Diretta).con(NonLetta),
    C<&T::BolTotQuadrColli>("BolTotQuadrColli", Diretta).con(NonLetta),
    C<&T::BolTotQuadrLordo>("BolTotQuadrLordo", Diretta).con(NonLetta),
    C<&T::BolTotQuadrNetto>("BolTotQuadrNetto", Diretta).con(NonLetta),
    C<&T::BolTotQuadrIIuni>("BolTotQuadrIIuni", Diretta).con(NonLetta),
    C<&T::BolTotQuadrFatt>("BolTotQuadrFatt", Diretta).con(NonLetta),
    C<&T::BolTotQuadrNolo>("BolTotQuadrNolo", Diretta).con(NonLetta),
    C<&T::BolTSigilliNum>("BolTSigilliNum", Diretta),
};

} // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const campi::Colonna<RecordTestata>> ColonneTestata() { return colonne; }

// Columns flagged Pulita are cleared through the table; the assignments after it cover fields that
// have no column there. A column without the flag keeps its value, so a new field must either get
// the flag or be added to PulisciModelloNuovo's defaults.
void PulisciTestata(Modello& m)
{
    RecordTestata& t = m.Testata;
    const QString& sp = Spazio();

    PulisciColonne(ColonneTestata(), t);
    // Numbers remembered from the previous row must go too, or RiscriviNumeri could put them into
    // the row of another model.
    t.NumeriLetti.clear();
    t.TotfattImportoVal = t.TotfattImportoLit = t.TotfattCambio = 0;
    t.NumFormulario = t.TotFormulari = t.NumDistinte = 0;
    t.TotArticoli = t.TotColli = 0;
    t.ImportoFatturato = t.TassoCambio = 0;
    t.TotSecondaUnita = t.TotValoreStatistico = 0;
    t.NumeroRiferimento = sp;
    t.Bol24Transazione = sp;

    // Four defaults are reset here and the others survive from one model to the next;
    // PulisciModelloNuovo replaces the whole record instead.
    RecordDefaultArticolo& d = m.DefaultArticolo;
    d.Bol37Regime = sp;
    d.Bol37RegimeSpeciale = sp;
    d.Bol34POrigineA = sp;
    d.Bol40PrecAllibramento = sp;

    RecordArticolo& a = m.Articolo;
    a.BolCodColli1 = sp;
    a.BolDesColli1 = sp;
    a.BolCodColli2 = sp;
    a.BolDesColli2 = sp;
    a.BolFatturaMoneta = sp;
    a.BolQtaColli1 = a.BolQtaColli2 = 0;

    // This record is the shared result of the office search and not part of `m`, so clearing it is
    // visible to whatever else reads that search.
    shared::RecordUfficioUscita& u = shared::ricerche.UfficioUscita;
    u.PASSAGGIO1 = u.PASSAGGIO2 = u.PASSAGGIO3 = u.DESTINAZIONE = sp;
    u.MEZZI = Adatta(sp, 8);

    // Footer texts of boxes 48 to 54, B, C and D and the offices of transit; not the guarantee.
    PulisciPiede(m);

    PulisciArticolo(m);
}

void PulisciModelloNuovo(Modello& m)
{
    // Whole-record replacement has to come before PulisciTestata, which then puts blanks where the
    // default constructor leaves other values. It also drops FilialeModello, so the branch must be
    // set again before ScriviTestata copies it to both branch columns.
    m.Testata = RecordTestata{};
    m.Piede = RecordPiede{};
    m.DefaultArticolo = RecordDefaultArticolo{};
    PulisciTestata(m);
    RecordTestata& t = m.Testata;
    const QString& sp = Spazio();
    // With the national currency as the starting value, an invoice total not yet given a currency
    // is written from TotfattImportoLit.
    t.BolTotfattMoneta = shared::avvio.ValutaNazionale;
    t.BolSeriePS = sp;
    t.BolCumulativa = QStringLiteral("N");
    t.BolRiq29C = sp;
    PulisciSicurezza(m);
}

namespace {

// Invoice total, in the foreign or in the national field by its currency.
void LeggiTotaleFatturato(dao::Recordset& rs, RecordTestata& t)
{
    // The two total fields share one amount column, and the currency alone tells which of them it
    // belongs to. If the national currency is EUR, a row with USD and 1500 gives TotfattImportoVal
    // 1500 and TotfattImportoLit 0; a row with a Null currency counts as national and fills
    // TotfattImportoLit.
    const QString& valuta = shared::avvio.ValutaNazionale;
    t.BolTotfattMoneta = NullStrDi(rs, "BolTotfattMoneta", valuta);
    double importo = 0;
    Leggi(rs, "BolTotfattImporto", importo);
    // The field not chosen is set to zero, otherwise the amount of the model read before would
    // remain beside the new one.
    if (t.BolTotfattMoneta != valuta) {
        t.TotfattImportoVal = importo;
        t.TotfattImportoLit = 0;
    } else {
        t.TotfattImportoLit = importo;
        t.TotfattImportoVal = 0;
    }
}

std::span<const campi::Colonna<RecordTestata>> ColonneTotali();

} // namespace

// Fills the record in dependency order: plain columns first, then the values worked out from them,
// and from the catalogue and country tables. A refusal from the catalogue or the series does not
// stop the reading; it is kept and returned once the record is filled. A dao::Error raised outside
// the two try blocks goes to the caller and leaves the record partly filled.
shared::Errore LeggiTestata(Modello& m, TabelleModello& tab)
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(tab.RsTestata))
        return {};
    dao::Recordset& rs = *tab.RsTestata;
    RecordTestata& t = m.Testata;

    // Columns flagged NonLetta are skipped here and set further down, so the later steps must not
    // rely on them before their own assignment.
    LeggiColonne(rs, ColonneTestata(), t);
    // Keeps the numbers of this row that their text fields cannot hold whole;
    // ScriviAccantoAlleColonne needs them when the model is saved.
    RicordaNumeri(rs, ColonneTestata(), t);

    LeggiTotaleFatturato(rs, t);

    // Catalogue entry, then the row's series and authorisation over the entry's.
    // A failed read of the entry's row leaves what it read so far: the model opens all the same.
    shared::avvio.CodiceDichiarante = TestoDi(ValoreONull(rs, "BolDichiarante"));
    shared::Errore rifiuto;
    try {
        // LeggiDichiarante receives only the model, so the declarant code has to be in
        // shared::avvio before this call.
        rifiuto = LeggiDichiarante(m);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    // The series of the row replaces the catalogue's even when it is blank, whereas the
    // authorisation below does so only when the row has one. Both must follow LeggiDichiarante, or
    // the entry's values would win.
    t.BolSeriePS = NullStrDi(rs, "BolSeriePS");
    serieLetta.BolSeriePS = t.BolSeriePS;
    const QString autorizzazione = Trim(TestoDi(ValoreONull(rs, "Bol07Autorizzazione")));
    if (!autorizzazione.isEmpty())
        t.Bol07Autorizzazione = autorizzazione;
    // LeggiSeriePS runs in every case; its refusal is kept only if the catalogue gave none, so the
    // caller sees the first cause.
    if (shared::Errore serie = LeggiSeriePS(m, t.BolSeriePS); serie && !rifiuto)
        rifiuto = serie;
    m.CodiceDocumentoTestata = t.BolDocCod;

    // "S" needs all three conditions. With TipoImEx "E" and Bol01Transito "T1", the result is "S"
    // when BolDFS is "N" or blank and "N" when BolDFS is "S".
    m.TransitoNonSemplificato = "N";
    if (shared::avvio.TipoImEx == QLatin1String("E") && t.Bol01Transito.at(0) == QLatin1Char('T') &&
        t.BolDFS.str() != QLatin1String("S"))
        m.TransitoNonSemplificato = "S";
    // A model counts as partial only when both of these subfields of box 1 are empty; one filled
    // subfield is enough for "N".
    m.ModelloParziale = t.Bol01Formulario.vuoto() && t.Bol01Dichiarazione.vuoto() ? "S" : "N";

    // An Italian VAT number stored with its prefix reads as its 11 digits.
    {
        // Thirteen characters are the two letters of the prefix plus eleven digits:
        // "IT12345678901" becomes "12345678901". Other lengths and other prefixes stay as stored.
        const QString piva = t.Bol02SpeditorePiva.trimmed();
        if (piva.size() == 13 && t.Bol02SpeditorePiva.str().startsWith(QLatin1String("IT")))
            t.Bol02SpeditorePiva = piva.right(11);
        // The field is read again because the step above may have shortened it. A lone 7, 8 or 9
        // in place of a VAT number is copied to EsportatoreSpeciale, and any other value empties
        // it, so nothing remains from the previous model.
        const QString speciale = t.Bol02SpeditorePiva.trimmed();
        if (speciale == QLatin1String("7") || speciale == QLatin1String("8") || speciale == QLatin1String("9"))
            m.EsportatoreSpeciale = speciale;
        else
            m.EsportatoreSpeciale.pulisci();
    }

    // Numeric twins of boxes 4, 5 (articles and sheets of box 3), 6, 22 and 23.
    t.NumDistinte = quint8(InteroDi(QVariant(ValIniziale(t.Bol04Distinta)), 0, 255));
    // Taken from the row and not from the text field, which has two characters and could not hold
    // a count such as 120.
    t.TotArticoli = qint32(InteroDi(ValoreONull(rs, "Bol05Articoli"), 0, 255));
    t.NumFormulario = 1;
    // The first form takes one article and each further form three, so integer division gives 1
    // form for 0 or 1 articles, 2 for 2 to 4 and 3 for 5. The highest count, 255, gives 86, which
    // fits the quint8.
    t.TotFormulari = quint8((t.TotArticoli + 1) / 3 + 1);
    t.TotColli = qint32(InteroDi(ValoreONull(rs, "Bol06TotaleColli"), INT32_MIN, INT32_MAX));
    Leggi(rs, "Bol22ImportoFatturato", t.ImportoFatturato);
    Leggi(rs, "Bol23Cambio", t.TassoCambio);

    // Box 7: number zero-padded to six digits, "/" and check character.
    t.NumeroRiferimento.pulisci();
    // Number 1234 with check character K is shown as "001234/K". Without a positive number, or
    // when the check character cannot be had from the row, the reference stays empty and no
    // half-built one is shown.
    if (t.Bol07numero > 0) {
        if (auto cin = Valore(rs, "Bol07CIN"))
            t.NumeroRiferimento =
                shared::ZeriSinistra(QString::number(t.Bol07numero), 6) + QLatin1Char('/') + TestoDi(*cin);
    }

    // These columns are flagged NonLetta, so this is where they get their value. The currency of
    // box 22 goes through the same country lookup as the other codes.
    t.Bol10PPrimaDestinazione = IsoDi(rs, "Bol10PPrimaDestinazione");
    t.Bol11PTransazione = IsoDi(rs, "Bol11PTransazione");
    t.Bol17CasellaA = IsoDi(rs, "Bol17CasellaA");
    t.Bol18Nazione = IsoDi(rs, "Bol18Nazione");
    t.Bol21Nazione = IsoDi(rs, "Bol21Nazione");
    t.Bol22MonetaFatturato = IsoDi(rs, "Bol22MonetaFatturato");

    // Box 15: the national country for a blank code, as the header window shows it; a blank name
    // is filled from the country table.
    t.Bol15CasellaA = NullStrDi(rs, "Bol15CasellaA", shared::avvio.NazioneNazionale);
    try {
        QString codice = t.Bol15CasellaA.trimmed();
        // A missing name takes both code and name from the search, whose result sits in a shared
        // record that the next search overwrites, hence the immediate copy. A name already stored
        // is kept and only the code is converted.
        if (t.Bol15PSpedizione.vuoto()) {
            shared::CercaNazione(codice, 1);
            t.Bol15CasellaA = shared::ricerche.NazioneTrovata.CodiceISO;
            t.Bol15PSpedizione = shared::ricerche.NazioneTrovata.Descrizione;
        } else if (!codice.isEmpty()) {
            t.Bol15CasellaA = shared::CodiceIsoNazione(codice);
        }
    } catch (const dao::Error& scartato) {
        // The country table unreadable: box 15 stays as stored.
        SARVEL_ERRORE_ATTESO(scartato);
    }

    // Each digit of box 24 has its own column: "1" and "2" are joined to "12", and ScriviTestata
    // splits them again.
    t.Bol24Transazione = TestoDi(ValoreONull(rs, "Bol24Transazione1")) + TestoDi(ValoreONull(rs, "Bol24Transazione2"));

    // Seals: exactly the row's, columns beyond the stored ones read as blanks.
    Leggi(rs, "BolTSigilliNum", t.BolTSigilliNum);
    // One element more than the count, because seals are numbered from 1: three seals give four
    // elements. Rebuilding the vector also drops the descriptions of the previous model.
    t.BolTSigilliDes = QVector<QString>(t.BolTSigilliNum + 1);
    for (int i = 1; i <= t.BolTSigilliNum; ++i) {
        if (i <= ColonneSigilli) {
            const QByteArray nome = "BolTSigilliDes" + QByteArray::number(i);
            t.BolTSigilliDes[i] = NullStrDi(rs, nome.constData());
        } else {
            t.BolTSigilliDes[i] = Spazio();
        }
    }

    // Printing addresses of the parties without a client code.
    RecordIndirizziStampa& ind = m.IndirizziStampa;
    // For a party with a client code the address fields are left untouched here, so they still
    // hold whatever was in them before the call.
    if (t.BolSpKmitt == 0) {
        ind.MittenteIndirizzo = t.Bol02Speditore3.str();
        ind.MittenteCap = t.Bol02Speditore4.str();
        ind.MittenteLocalita = t.Bol02Speditore5.str();
    }
    if (t.BolSpKdest == 0) {
        ind.DestinatarioIndirizzo = t.Bol08Destinatario3.str();
        ind.DestinatarioCap = t.Bol08Destinatario4.str();
        ind.DestinatarioLocalita = t.Bol08Destinatario5.str();
    }
    return rifiuto;
}

namespace {

// The columns where the header keeps the totals of its stored articles: the forms of box 3,
// boxes 5, 6, 22 and 23, the masses, the invoice total's currency and the duty total.
std::span<const campi::Colonna<RecordTestata>> ColonneTotali()
{
    // Built once, at the first call, and never changed afterwards, so the spans returned stay
    // valid. The entries are copies of the main table's, with the same flags and conversions, in
    // that table's order and not in the order of the names below.
    static const std::vector<campi::Colonna<RecordTestata>> totali = [] {
        static const char* const nomi[] = {
            "Bol03Casella1",        "Bol03Casella2",         "Bol05Articoli",      "Bol06TotaleColli",
            "Bol22MonetaFatturato", "Bol22ImportoFatturato", "Bol23Cambio",        "BolTotaleLordo",
            "BolTotaleNetto",       "BolTotfattMoneta",      "Bol47TotaleImporto",
        };
        std::vector<campi::Colonna<RecordTestata>> v;
        // Names are compared exactly. One that matches no column is dropped without any error, so
        // renaming a column in the main table means renaming it in this list too.
        for (const campi::Colonna<RecordTestata>& c : ColonneTestata())
            if (std::any_of(std::begin(nomi), std::end(nomi),
                            [&c](const char* n) { return std::strcmp(n, c.nome) == 0; }))
                v.push_back(c);
        return v;
    }();
    return totali;
}

// Beside the columns `scritte`: a number the field could not hold whole, not changed, written
// back as it was read; the invoice total, in the field of its currency.
void ScriviAccantoAlleColonne(dao::Recordset& rs, RecordTestata& t,
                              std::span<const campi::Colonna<RecordTestata>> scritte)
{
    // Must come after ScriviColonne, which has just written the text of the field: for a stored
    // number too long for it, that text is not the whole number, and this puts the stored one
    // back.
    RiscriviNumeri(rs, scritte, t);
    // The same currency test as in LeggiTotaleFatturato, so that an amount read into one field is
    // written back from that field; the other is ignored.
    Scrivi(rs, "BolTotfattImporto",
           t.BolTotfattMoneta != shared::avvio.ValutaNazionale ? t.TotfattImportoVal : t.TotfattImportoLit);
}

shared::Errore ErroreScritturaTestata(const dao::Error& e)
{
    // The text has two lines, the fixed heading and then the database's number and description, as
    // in "3022: ...". The number is also returned on its own, so a caller need not take it out of
    // the text.
    return {e.number(), QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA TESTATA") + QLatin1Char('\n') +
                            QString::number(e.number()) + QStringLiteral(": ") + e.description()};
}

} // namespace

// Refreshes the totals and leaves the rest of the header in memory alone. The numeric twins, such
// as TotArticoli, TotColli and ImportoFatturato, are not worked out again here. Nothing is caught,
// unlike in the writers.
void LeggiTotaliTestata(Modello& m, TabelleModello& tab)
{
    dao::Recordset& rs = Tabella(tab.RsTestata);
    RecordTestata& t = m.Testata;
    LeggiColonne(rs, ColonneTotali(), t);
    RicordaNumeri(rs, ColonneTotali(), t);
    // The currency is flagged NonLetta in the table, so it is read here together with the amount
    // it governs.
    LeggiTotaleFatturato(rs, t);
    t.BolCumulativa = NullStrDi(rs, "BolCumulativa");
}

// The key is not used and BolKey is not written, so the current row must already be the one of the
// right model.
shared::Errore ScriviTotaliTestata(Modello& m, TabelleModello& tab, qint32 /*chiave*/)
{
    try {
        dao::Recordset& rs = Tabella(tab.RsTestata);
        // No callback is needed for the values, since none of these columns is flagged NonScritta.
        ScriviColonne(rs, ColonneTotali(), m.Testata);
        ScriviAccantoAlleColonne(rs, m.Testata, ColonneTotali());
    } catch (const dao::Error& e) {
        return ErroreScritturaTestata(e);
    }
    return {};
}

shared::Errore ScriviTestata(Modello& m, TabelleModello& tab, qint32 chiave)
{
    RecordTestata& t = m.Testata;
    const shared::Avvio& av = shared::avvio;
    const bool documento = !Trim(t.BolDocCod).isEmpty();
    // Supplies the value of the columns flagged NonScritta. An invalid QVariant means that the
    // column is left as it is in the row, so a column newly given that flag becomes read only
    // unless it gets a branch here.
    auto dalCodice = [&](const campi::Colonna<RecordTestata>& c, int) -> QVariant {
        const QLatin1String nome(c.nome);
        if (nome == QLatin1String("BolDataDichiarazione"))
            return shared::ricerca.DataLavoro;
        if (nome == QLatin1String("BolDataLimite"))
            return shared::ricerca.DataLimiteLavoro;
        if (nome == QLatin1String("BolCumulativa"))
            return Trim(t.BolCumulativa).isEmpty() ? QStringLiteral("N") : t.BolCumulativa;
        // Matches the four description columns by prefix. Without a document code the row gets
        // blanks, while the lines in the record itself are not changed.
        if (nome.startsWith(QLatin1String("BolDocDes")))
            return documento ? ValoreDa(c.campo(t, 0), c.conversione) : QVariant(Spazio());
        return QVariant(); // read only
    };
    try {
        dao::Recordset& rs = Tabella(tab.RsTestata);
        Scrivi(rs, "BolKey", chiave);
        Scrivi(rs, "BolImEx", av.TipoImEx);
        // The code comes from shared::avvio, where LeggiTestata puts it, and not from the record:
        // whatever is there at the time of saving becomes the model's declarant.
        Scrivi(rs, "BolDichiarante", RTrim(av.CodiceDichiarante));
        Scrivi(rs, "BolGiorniLimite", 0);
        ScriviColonne(rs, ColonneTestata(), t, dalCodice, [](int) {});
        ScriviAccantoAlleColonne(rs, t, ColonneTestata());
        // The reverse of the joining done when reading: "12" is stored as "1" and "2".
        Scrivi(rs, "Bol24Transazione1", t.Bol24Transazione.str().left(1));
        Scrivi(rs, "Bol24Transazione2", t.Bol24Transazione.str().right(1));
        Scrivi(rs, "BolFilialeDiPartenza", t.FilialeModello);
        Scrivi(rs, "BolFilialeContabile", t.FilialeModello);
        // Seals: one column per counted seal, as far as the table has columns; a seal without a
        // description is stored blank.
        for (int i = 1; i <= t.BolTSigilliNum && i <= ColonneSigilli; ++i) {
            const QByteArray nome = "BolTSigilliDes" + QByteArray::number(i);
            Scrivi(rs, nome.constData(), i < t.BolTSigilliDes.size() ? Trim(t.BolTSigilliDes[i]) : QString());
        }
    } catch (const dao::Error& e) {
        return ErroreScritturaTestata(e);
    }
    return {};
}

// The result holds a pointer and references into `m`, so it must not be used after the model is
// gone. Fields of fixed length are reached through setters, because a QString pointer cannot point
// to a Testo.
shared::CampiUfficioUscita CampiUfficioModello(Modello& m)
{
    shared::CampiUfficioUscita c;
    c.BolRiq29C = &m.Testata.BolRiq29C;
    c.Bol29UfficioUscita = [&m](const QString& v) { m.Testata.Bol29UfficioUscita = v; };
    // The offices of transit are numbered from 0 in the shared structure and from 1 in the footer:
    // 0, 1 and 2 go to elements 1, 2 and 3. The index is captured by value, since the loop
    // variable is gone when the setter runs.
    for (int i = 0; i < 3; ++i)
        c.Bol51Ufficio[i] = [&m, i](const QString& v) { m.Piede.Bol51Ufficio[i + 1] = v; };
    c.Bol53UfficioDestinazione = [&m](const QString& v) { m.Piede.Bol53UfficioDestinazione = v; };
    return c;
}

// With `oltre` 100 and numbers 90 and 105 in the series itself and 110 in a series of its group,
// the result is 110; with nothing above 100 it is 100. It only reads and reserves nothing, so the
// number after it is not held for the caller.
qint32 NumeroPSPiuAlto(const QString& registro, qint32 oltre)
{
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
    const auto rs =
        db->openSnapshot(QStringLiteral("SELECT MAX(BolNumeroPS) AS Piu FROM Modellobase WHERE BolNumeroPS > ? AND "
                                        "(BolSeriePS = ? OR BolSeriePS IN "
                                        "(SELECT SspCodice FROM TabellaSerieSemplificata WHERE SspGruppoCarico = ?))"),
                         {oltre, registro, registro});
    // MAX without grouping gives one row even when nothing matches, with Null as its value, so the
    // field can be read without testing for an empty result.
    const QVariant piu = rs->field("Piu").value();
    return piu.isNull() ? oltre : std::max(oltre, piu.toInt());
}

} // namespace model
