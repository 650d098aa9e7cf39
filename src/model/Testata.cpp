#include "model/Testata.h"

#include "model/Campi.h"
#include "model/Modello.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Uffici.h"
#include "shared/servizi/programma.h"

namespace model {

using namespace campi;

namespace {

const QString& Spazio() { return shared::avvio.Spazio; }

// A country code of the row turned into its ISO code (old numeric codes); "" for Null.
QString IsoDi(dao::Recordset& rs, const char* nome)
{
    QString codice = TestoDi(ValoreONull(rs, nome));
    if (Trim(codice).isEmpty())
        return QString();
    return shared::CodiceIsoNazione(codice);
}

// NullStr of a column: `def` (one blank when empty) for Null, blank or unreadable values.
QString NullStrDi(dao::Recordset& rs, const char* nome, const QString& def = QString())
{
    return shared::NullStr(ValoreONull(rs, nome), def.isEmpty() ? QVariant() : QVariant(def));
}

} // namespace

void PulisciTestata()
{
    RecordTestata& t = modello.Testata;
    const QString& sp = Spazio();

    t.BolSpKmitt = t.BolSpCoint = t.BolSpKdest = t.BolSpKfatt = t.BolSpKsped = 0;
    t.BolSpPratica = 0;
    t.BolNumeroPS = 0;
    t.TotfattImportoVal = t.TotfattImportoLit = t.TotfattCambio = 0;
    t.BolCFFatt = 0;
    t.Bol14DichiaranteTRap = 0;
    t.NumFormulario = t.TotFormulari = t.NumDistinte = 0;
    t.TotArticoli = t.TotColli = 0;
    t.ImportoFatturato = t.TassoCambio = 0;
    t.BolTotaleLordo = t.BolTotaleNetto = t.TotSecondaUnita = t.TotValoreStatistico = 0;
    t.BolDataPS = DataZero();

    t.BolSpFiliale = sp;
    t.BolSpReparto = sp;
    t.BolSpPrefisso = sp;
    t.BolSezioneDoganale = sp;
    t.BolDestinatarioPS = sp;
    t.BolAWB1 = sp;
    t.BolAWB2 = sp;
    t.BolAWB3 = sp;
    t.BolNostre = sp;
    t.BolADescrizione1 = t.BolADescrizione2 = t.BolADescrizione3 = t.BolADescrizione4 = sp;
    // Boxes 1 to 30.
    t.Bol01Formulario = sp;
    t.Bol01Dichiarazione = sp;
    t.Bol01Transito = sp;
    t.Bol02SpeditorePiva = sp;
    t.Bol02Speditore1 = t.Bol02Speditore2 = t.Bol02Speditore3 = t.Bol02Speditore4 = t.Bol02Speditore5 = sp;
    t.Bol03Casella1 = t.Bol03Casella2 = sp;
    t.Bol04Distinta = sp;
    t.Bol05Articoli = sp;
    t.Bol06TotaleColli = sp;
    t.Bol08DestinatarioPiva = sp;
    t.Bol08Destinatario1 = t.Bol08Destinatario2 = t.Bol08Destinatario3 = t.Bol08Destinatario4 =
        t.Bol08Destinatario5 = sp;
    t.Bol09Descrizione1 = sp;
    t.Bol09Descrizione2 = t.Bol09Descrizione3 = t.Bol09Descrizione4 = sp;
    t.Bol10PPrimaDestinazione = sp;
    t.Bol11PTransazione = sp;
    t.Bol12ElementiValore = sp;
    t.Bol13PAC = sp;
    t.Bol14DichiarantePiva = sp;
    t.Bol14Dichiarante1 = sp;
    t.Bol14Dichiarante2 = t.Bol14Dichiarante3 = sp;
    t.Bol15CasellaA = sp;
    t.Bol15CasellaB = sp;
    t.Bol15PSpedizione = sp;
    t.Bol16POrigine = sp;
    t.Bol17PDestinazione = sp;
    t.Bol17CasellaA = sp;
    t.Bol17CasellaB = sp;
    t.Bol18Tipo = sp;
    t.Bol18MezzoPartenza = sp;
    t.Bol18Nazione = sp;
    t.Bol19Ctr = sp;
    t.Bol20ResaCoDice = sp;
    t.Bol20ResaLuogo = sp;
    t.Bol20ResaStato = sp;
    t.Bol21Tipo = sp;
    t.Bol21MezzoFrontiera = sp;
    t.Bol21Nazione = sp;
    t.Bol22MonetaFatturato = sp;
    t.Bol22ImportoFatturato = sp;
    t.Bol23Cambio = sp;
    t.Bol25TrasportoFrontiera = sp;
    t.Bol26TrasportoInterno = sp;
    t.Bol27LuogoCarico = sp;
    t.Bol28Descrizione1 = t.Bol28Descrizione2 = t.Bol28Descrizione3 = sp;
    t.Bol29UfficioUscita = sp;
    t.Bol30Localizzazione = sp;
    t.NumeroRiferimento = sp;
    t.Bol24Transazione = sp;

    t.BolDocDes1 = t.BolDocDes2 = t.BolDocDes3 = t.BolDocDes4 = sp;
    t.BolDocCod = sp;
    t.BolCFPI1 = t.BolCFPI2 = sp;

    RecordDefaultArticolo& d = modello.DefaultArticolo;
    d.Bol37Regime = sp;
    d.Bol37RegimeSpeciale = sp;
    d.Bol34POrigineA = sp;
    d.Bol40PrecAllibramento = sp;

    RecordArticolo& a = modello.Articolo;
    a.BolCodColli1 = sp;
    a.BolDesColli1 = sp;
    a.BolCodColli2 = sp;
    a.BolDesColli2 = sp;
    a.BolFatturaMoneta = sp;
    a.BolQtaColli1 = a.BolQtaColli2 = 0;

    shared::RecordUfficioUscita& u = shared::UfficioUscita;
    u.PASSAGGIO1 = u.PASSAGGIO2 = u.PASSAGGIO3 = u.DESTINAZIONE = sp;
    u.MEZZI = Adatta(sp, 8);

    // Footer texts of boxes 48 to 54, B, C and D and the offices of transit; not the guarantee.
    RecordPiede& p = modello.Piede;
    RecordPiede vuoto;
    vuoto.BolGarTip = p.BolGarTip;
    vuoto.BolGarNum = p.BolGarNum;
    vuoto.BolGarAltr = p.BolGarAltr;
    vuoto.BolGarAcc = p.BolGarAcc;
    vuoto.BolGarUff = p.BolGarUff;
    vuoto.BolGarImp = p.BolGarImp;
    vuoto.BolGarNvl = p.BolGarNvl;
    p = vuoto;

    PulisciArticolo();
}

void PulisciModelloNuovo()
{
    modello.Testata = RecordTestata{};
    modello.Piede = RecordPiede{};
    modello.DefaultArticolo = RecordDefaultArticolo{};
    PulisciTestata();
    RecordTestata& t = modello.Testata;
    const QString& sp = Spazio();
    t.BolTotfattMoneta = shared::avvio.ValutaNazionale;
    t.BolSeriePS = sp;
    t.BolCumulativa = QStringLiteral("N");
    t.BolRiq29C = sp;
    PulisciSicurezza();
}

void LeggiTestata()
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(tabelleModello.RsTestata))
        return;
    dao::Recordset& rs = *tabelleModello.RsTestata;
    RecordTestata& t = modello.Testata;
    const QString& valuta = shared::avvio.ValutaNazionale;

    // 1. Dates, account, masses.
    Leggi(rs, "BolDataDichiarazione", t.BolDataDichiarazione);
    Leggi(rs, "BolDataAccettazione", t.BolDataAccettazione);
    Leggi(rs, "BolDataLimite", t.BolDataLimite);
    Leggi(rs, "BolContoDebito", t.BolContoDebito);
    Leggi(rs, "BolTotaleLordo", t.BolTotaleLordo);
    Leggi(rs, "BolTotaleNetto", t.BolTotaleNetto);

    // 2-3. Invoice total, in the foreign or in the national field by its currency.
    t.BolTotfattMoneta = NullStrDi(rs, "BolTotfattMoneta", valuta);
    double importo = 0;
    Leggi(rs, "BolTotfattImporto", importo);
    if (t.BolTotfattMoneta != valuta) {
        t.TotfattImportoVal = importo;
        t.TotfattImportoLit = 0;
    } else {
        t.TotfattImportoLit = importo;
        t.TotfattImportoVal = 0;
    }

    // 4.
    Leggi(rs, "BolSezioneDoganale", t.BolSezioneDoganale);
    Leggi(rs, "BolRiqSemplificata", t.BolRiqSemplificata);
    Leggi(rs, "BolProtocollo", t.BolProtocollo);
    Leggi(rs, "BolProtocolloPrg", t.BolProtocolloPrg);
    Leggi(rs, "BolDFS", t.BolDFS);

    // 5-9. Catalogue entry, then the row's series and authorisation over the entry's.
    shared::avvio.CodiceDichiarante = TestoDi(ValoreONull(rs, "BolDichiarante"));
    try {
        LeggiDichiarante();
    } catch (const dao::Error&) {
    }
    t.BolSeriePS = NullStrDi(rs, "BolSeriePS");
    const QString autorizzazione = Trim(TestoDi(ValoreONull(rs, "Bol07Autorizzazione")));
    if (!autorizzazione.isEmpty())
        t.Bol07Autorizzazione = autorizzazione;
    try {
        modello.MeccanograficoPS = shared::NumeroSeriePS(t.BolSeriePS);
    } catch (const dao::Error&) {
        modello.MeccanograficoPS.pulisci();
    }

    // 10-11.
    Leggi(rs, "BolNumeroPS", t.BolNumeroPS);
    Leggi(rs, "BolDataPS", t.BolDataPS);
    Leggi(rs, "BolDestinatarioPS", t.BolDestinatarioPS);
    Leggi(rs, "BolScaricoPS", t.BolScaricoPS);
    Leggi(rs, "BolAWB1", t.BolAWB1);
    Leggi(rs, "BolAWB2", t.BolAWB2);
    Leggi(rs, "BolAWB3", t.BolAWB3);
    Leggi(rs, "BolCumulativa", t.BolCumulativa);
    Leggi(rs, "BolDistinta", t.BolDistinta);
    Leggi(rs, "BolDocDes1", t.BolDocDes1);
    Leggi(rs, "BolDocDes2", t.BolDocDes2);
    Leggi(rs, "BolDocDes3", t.BolDocDes3);
    Leggi(rs, "BolDocDes4", t.BolDocDes4);
    Leggi(rs, "BolDocCod", t.BolDocCod);
    modello.CodiceDocumentoTestata = t.BolDocCod;

    // 12.
    Leggi(rs, "BolCFPI1", t.BolCFPI1);
    Leggi(rs, "BolCFPI2", t.BolCFPI2);
    Leggi(rs, "BolCFFatt", t.BolCFFatt);
    Leggi(rs, "BolRiq29C", t.BolRiq29C);
    Leggi(rs, "BolSpKmitt", t.BolSpKmitt);
    Leggi(rs, "BolSpCoint", t.BolSpCoint);
    Leggi(rs, "BolSpKdest", t.BolSpKdest);
    Leggi(rs, "BolSpKfatt", t.BolSpKfatt);
    Leggi(rs, "BolSpKsped", t.BolSpKsped);
    Leggi(rs, "BolSpFiliale", t.BolSpFiliale);
    Leggi(rs, "BolSpReparto", t.BolSpReparto);
    Leggi(rs, "BolSpPrefisso", t.BolSpPrefisso);
    Leggi(rs, "BolSpPratica", t.BolSpPratica);
    Leggi(rs, "BolNostre", t.BolNostre);
    Leggi(rs, "BolADescrizione1", t.BolADescrizione1);
    Leggi(rs, "BolADescrizione2", t.BolADescrizione2);
    Leggi(rs, "BolADescrizione3", t.BolADescrizione3);
    Leggi(rs, "BolADescrizione4", t.BolADescrizione4);
    Leggi(rs, "Bol01Formulario", t.Bol01Formulario);
    Leggi(rs, "Bol01Dichiarazione", t.Bol01Dichiarazione);
    Leggi(rs, "Bol01Transito", t.Bol01Transito);

    // 13-14.
    modello.TransitoNonSemplificato = "N";
    if (shared::avvio.TipoImEx == QLatin1String("E") && t.Bol01Transito.at(0) == QLatin1Char('T')
        && t.BolDFS.str() != QLatin1String("S"))
        modello.TransitoNonSemplificato = "S";
    modello.ModelloParziale = t.Bol01Formulario.vuoto() && t.Bol01Dichiarazione.vuoto() ? "S" : "N";

    // 15-16. An Italian VAT number stored with its prefix reads as its 11 digits.
    Leggi(rs, "Bol02SpeditorePiva", t.Bol02SpeditorePiva);
    {
        const QString piva = t.Bol02SpeditorePiva.trimmed();
        if (piva.size() == 13 && t.Bol02SpeditorePiva.str().startsWith(QLatin1String("IT")))
            t.Bol02SpeditorePiva = piva.right(11);
        const QString speciale = t.Bol02SpeditorePiva.trimmed();
        if (speciale == QLatin1String("7") || speciale == QLatin1String("8") || speciale == QLatin1String("9"))
            modello.EsportatoreSpeciale = speciale;
        else
            modello.EsportatoreSpeciale.pulisci();
    }

    // 17-18.
    Leggi(rs, "Bol02Speditore1", t.Bol02Speditore1);
    Leggi(rs, "Bol02Speditore2", t.Bol02Speditore2);
    Leggi(rs, "Bol02Speditore3", t.Bol02Speditore3);
    Leggi(rs, "Bol02Speditore4", t.Bol02Speditore4);
    Leggi(rs, "Bol02Speditore5", t.Bol02Speditore5);
    Leggi(rs, "Bol03Casella1", t.Bol03Casella1);
    Leggi(rs, "Bol03Casella2", t.Bol03Casella2);
    Leggi(rs, "Bol04Distinta", t.Bol04Distinta);
    t.NumDistinte = quint8(InteroDi(QVariant(ValIniziale(t.Bol04Distinta)), 0, 255));

    // 19-20. Articles and sheets of box 3.
    {
        const QVariant articoli = ValoreONull(rs, "Bol05Articoli");
        t.Bol05Articoli = TestoDi(articoli);
        shared::editor.NumeroArticoli = int(InteroDi(articoli, 0, 255));
        t.TotArticoli = shared::editor.NumeroArticoli;
        t.NumFormulario = 1;
        t.TotFormulari = quint8((t.TotArticoli + 1) / 3 + 1);
    }

    // 21.
    {
        const QVariant colli = ValoreONull(rs, "Bol06TotaleColli");
        t.Bol06TotaleColli = TestoDi(colli);
        t.TotColli = qint32(InteroDi(colli, INT32_MIN, INT32_MAX));
    }

    // 22. Box 7: number zero-padded to six digits, "/" and check character.
    Leggi(rs, "Bol07numero", t.Bol07numero);
    t.NumeroRiferimento.pulisci();
    if (t.Bol07numero > 0) {
        if (auto cin = Valore(rs, "Bol07CIN"))
            t.NumeroRiferimento = shared::ZeriSinistra(QString::number(t.Bol07numero), 6) + QLatin1Char('/')
                + TestoDi(*cin);
    }

    // 23-24.
    Leggi(rs, "Bol08DestinatarioPiva", t.Bol08DestinatarioPiva);
    Leggi(rs, "Bol08Destinatario1", t.Bol08Destinatario1);
    Leggi(rs, "Bol08Destinatario2", t.Bol08Destinatario2);
    Leggi(rs, "Bol08Destinatario3", t.Bol08Destinatario3);
    Leggi(rs, "Bol08Destinatario4", t.Bol08Destinatario4);
    Leggi(rs, "Bol08Destinatario5", t.Bol08Destinatario5);
    Leggi(rs, "Bol09Descrizione1", t.Bol09Descrizione1);
    Leggi(rs, "Bol09Descrizione2", t.Bol09Descrizione2);
    Leggi(rs, "Bol09Descrizione3", t.Bol09Descrizione3);
    Leggi(rs, "Bol09Descrizione4", t.Bol09Descrizione4);
    t.Bol10PPrimaDestinazione = IsoDi(rs, "Bol10PPrimaDestinazione");
    t.Bol11PTransazione = IsoDi(rs, "Bol11PTransazione");

    // 25-27.
    Leggi(rs, "Bol12ElementiValore", t.Bol12ElementiValore);
    Leggi(rs, "Bol13PAC", t.Bol13PAC);
    Leggi(rs, "Bol14DichiaranteTRap", t.Bol14DichiaranteTRap);
    Leggi(rs, "Bol14DichiarantePiva", t.Bol14DichiarantePiva);
    Leggi(rs, "Bol14Dichiarante1", t.Bol14Dichiarante1);
    Leggi(rs, "Bol14Dichiarante2", t.Bol14Dichiarante2);
    Leggi(rs, "Bol14Dichiarante3", t.Bol14Dichiarante3);

    // 28-29. Box 15: "EU" for a blank code; a blank name is filled from the country table.
    t.Bol15CasellaA = NullStrDi(rs, "Bol15CasellaA", valuta);
    Leggi(rs, "Bol15CasellaB", t.Bol15CasellaB);
    Leggi(rs, "Bol15PSpedizione", t.Bol15PSpedizione);
    try {
        QString codice = t.Bol15CasellaA.trimmed();
        if (t.Bol15PSpedizione.vuoto()) {
            shared::CercaNazione(codice, 1);
            t.Bol15CasellaA = shared::NazioneTrovata.CodiceISO;
            t.Bol15PSpedizione = shared::NazioneTrovata.Descrizione;
        } else if (!codice.isEmpty()) {
            t.Bol15CasellaA = shared::CodiceIsoNazione(codice);
        }
    } catch (const dao::Error&) {
    }

    // 30.
    Leggi(rs, "Bol16POrigine", t.Bol16POrigine);
    Leggi(rs, "Bol17PDestinazione", t.Bol17PDestinazione);
    t.Bol17CasellaA = IsoDi(rs, "Bol17CasellaA");
    Leggi(rs, "Bol17CasellaB", t.Bol17CasellaB);
    Leggi(rs, "Bol18Tipo", t.Bol18Tipo);
    Leggi(rs, "Bol18MezzoPartenza", t.Bol18MezzoPartenza);
    t.Bol18Nazione = IsoDi(rs, "Bol18Nazione");
    Leggi(rs, "Bol19Ctr", t.Bol19Ctr);
    Leggi(rs, "Bol20ResaCoDice", t.Bol20ResaCoDice);
    Leggi(rs, "Bol20ResaLuogo", t.Bol20ResaLuogo);
    Leggi(rs, "Bol20ResaStato", t.Bol20ResaStato);
    Leggi(rs, "Bol21Tipo", t.Bol21Tipo);
    Leggi(rs, "Bol21MezzoFrontiera", t.Bol21MezzoFrontiera);
    t.Bol21Nazione = IsoDi(rs, "Bol21Nazione");
    t.Bol22MonetaFatturato = IsoDi(rs, "Bol22MonetaFatturato");

    // 31-33.
    {
        const QVariant fatturato = ValoreONull(rs, "Bol22ImportoFatturato");
        t.Bol22ImportoFatturato = TestoDi(fatturato);
        double d = 0;
        t.ImportoFatturato = NumeroDi(fatturato, d) ? d : 0;
        const QVariant cambio = ValoreONull(rs, "Bol23Cambio");
        t.Bol23Cambio = TestoDi(cambio);
        t.TassoCambio = NumeroDi(cambio, d) ? d : 0;
    }
    t.Bol24Transazione = TestoDi(ValoreONull(rs, "Bol24Transazione1")) + TestoDi(ValoreONull(rs, "Bol24Transazione2"));

    // 34.
    Leggi(rs, "Bol25TrasportoFrontiera", t.Bol25TrasportoFrontiera);
    Leggi(rs, "Bol26TrasportoInterno", t.Bol26TrasportoInterno);
    Leggi(rs, "Bol27LuogoCarico", t.Bol27LuogoCarico);
    Leggi(rs, "Bol28Descrizione1", t.Bol28Descrizione1);
    Leggi(rs, "Bol28Descrizione2", t.Bol28Descrizione2);
    Leggi(rs, "Bol28Descrizione3", t.Bol28Descrizione3);
    Leggi(rs, "Bol29UfficioUscita", t.Bol29UfficioUscita);
    Leggi(rs, "Bol30Localizzazione", t.Bol30Localizzazione);
    Leggi(rs, "Bol47TotImportoA", t.Bol47TotImportoA);
    Leggi(rs, "Bol47TotImportoF", t.Bol47TotImportoF);
    Leggi(rs, "Bol47TotImportoG", t.Bol47TotImportoG);
    Leggi(rs, "Bol47TotImportoL", t.Bol47TotImportoL);
    Leggi(rs, "Bol47TotImportoN", t.Bol47TotImportoN);
    Leggi(rs, "Bol47TotImportoS", t.Bol47TotImportoS);
    Leggi(rs, "Bol47TotImportoX", t.Bol47TotImportoX);
    Leggi(rs, "Bol47TotaleImporto", t.Bol47TotaleImporto);
    Leggi(rs, "Bol47TotalePagamento", t.Bol47TotalePagamento);

    // 35. Seals: exactly the row's, columns beyond the stored ones read as blanks.
    Leggi(rs, "BolTSigilliNum", t.BolTSigilliNum);
    t.BolTSigilliDes = QVector<QString>(t.BolTSigilliNum + 1);
    for (int i = 1; i <= t.BolTSigilliNum; ++i) {
        if (i <= ColonneSigilli) {
            const QByteArray nome = "BolTSigilliDes" + QByteArray::number(i);
            t.BolTSigilliDes[i] = NullStrDi(rs, nome.constData());
        } else {
            t.BolTSigilliDes[i] = Spazio();
        }
    }

    // 36. Printing addresses of the parties without a client code.
    RecordIndirizziStampa& ind = modello.IndirizziStampa;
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
}

int ScriviTestata()
{
    const RecordTestata& t = modello.Testata;
    const shared::Avvio& av = shared::avvio;
    try {
        dao::Recordset& rs = Tabella(tabelleModello.RsTestata);
        Scrivi(rs, "BolKey", modello.ChiaveModello);
        Scrivi(rs, "BolImEx", av.TipoImEx);
        Scrivi(rs, "BolDichiarante", RTrim(av.CodiceDichiarante));
        Scrivi(rs, "BolDataDichiarazione", shared::ricerca.DataLavoro);
        Scrivi(rs, "BolDataAccettazione", t.BolDataAccettazione);
        Scrivi(rs, "BolDataLimite", shared::ricerca.DataLimiteLavoro);
        Scrivi(rs, "BolGiorniLimite", 0);
        Scrivi(rs, "BolSezioneDoganale", t.BolSezioneDoganale);
        Scrivi(rs, "BolRiqSemplificata", t.BolRiqSemplificata);
        Scrivi(rs, "BolProtocollo", t.BolProtocollo);
        Scrivi(rs, "BolProtocolloPrg", t.BolProtocolloPrg);
        Scrivi(rs, "BolDFS", t.BolDFS);
        Scrivi(rs, "BolSeriePS", t.BolSeriePS);
        Scrivi(rs, "BolNumeroPS", t.BolNumeroPS);
        Scrivi(rs, "BolDataPS", t.BolDataPS);
        Scrivi(rs, "BolDestinatarioPS", t.BolDestinatarioPS);
        Scrivi(rs, "BolScaricoPS", t.BolScaricoPS);
        Scrivi(rs, "BolAWB1", t.BolAWB1);
        Scrivi(rs, "BolAWB2", t.BolAWB2);
        Scrivi(rs, "BolAWB3", t.BolAWB3);
        Scrivi(rs, "BolCumulativa", Trim(t.BolCumulativa).isEmpty() ? QStringLiteral("N") : t.BolCumulativa);
        Scrivi(rs, "BolDistinta", t.BolDistinta);
        Scrivi(rs, "BolDocCod", t.BolDocCod);
        const bool documento = !Trim(t.BolDocCod).isEmpty();
        Scrivi(rs, "BolDocDes1", documento ? t.BolDocDes1 : Spazio());
        Scrivi(rs, "BolDocDes2", documento ? t.BolDocDes2 : Spazio());
        Scrivi(rs, "BolDocDes3", documento ? t.BolDocDes3 : Spazio());
        Scrivi(rs, "BolDocDes4", documento ? t.BolDocDes4 : Spazio());
        Scrivi(rs, "BolCFPI1", t.BolCFPI1);
        Scrivi(rs, "BolCFPI2", t.BolCFPI2);
        Scrivi(rs, "BolCFFatt", t.BolCFFatt);
        Scrivi(rs, "BolRiq29C", t.BolRiq29C);
        Scrivi(rs, "BolSpKmitt", t.BolSpKmitt);
        Scrivi(rs, "BolSpCoint", t.BolSpCoint);
        Scrivi(rs, "BolSpKdest", t.BolSpKdest);
        Scrivi(rs, "BolSpKfatt", t.BolSpKfatt);
        Scrivi(rs, "BolSpKsped", t.BolSpKsped);
        Scrivi(rs, "BolNostre", t.BolNostre);
        Scrivi(rs, "BolADescrizione1", t.BolADescrizione1);
        Scrivi(rs, "BolADescrizione2", t.BolADescrizione2);
        Scrivi(rs, "BolADescrizione3", t.BolADescrizione3);
        Scrivi(rs, "BolADescrizione4", t.BolADescrizione4);
        Scrivi(rs, "Bol01Formulario", t.Bol01Formulario);
        Scrivi(rs, "Bol01Dichiarazione", t.Bol01Dichiarazione);
        Scrivi(rs, "Bol01Transito", t.Bol01Transito);
        Scrivi(rs, "Bol02SpeditorePiva", t.Bol02SpeditorePiva);
        Scrivi(rs, "Bol02Speditore1", t.Bol02Speditore1);
        Scrivi(rs, "Bol02Speditore2", t.Bol02Speditore2);
        Scrivi(rs, "Bol02Speditore3", t.Bol02Speditore3);
        Scrivi(rs, "Bol02Speditore4", t.Bol02Speditore4);
        Scrivi(rs, "Bol02Speditore5", t.Bol02Speditore5);
        Scrivi(rs, "Bol03Casella1", t.Bol03Casella1);
        Scrivi(rs, "Bol03Casella2", t.Bol03Casella2);
        Scrivi(rs, "Bol04Distinta", t.Bol04Distinta.trimmed());
        Scrivi(rs, "Bol05Articoli", ValIniziale(t.Bol05Articoli.trimmed()));
        Scrivi(rs, "Bol06TotaleColli", NumeroDaTesto(t.Bol06TotaleColli));
        Scrivi(rs, "Bol07Autorizzazione", t.Bol07Autorizzazione);
        Scrivi(rs, "Bol08DestinatarioPiva", t.Bol08DestinatarioPiva);
        Scrivi(rs, "Bol08Destinatario1", t.Bol08Destinatario1);
        Scrivi(rs, "Bol08Destinatario2", t.Bol08Destinatario2);
        Scrivi(rs, "Bol08Destinatario3", t.Bol08Destinatario3);
        Scrivi(rs, "Bol08Destinatario4", t.Bol08Destinatario4);
        Scrivi(rs, "Bol08Destinatario5", t.Bol08Destinatario5);
        Scrivi(rs, "Bol09Descrizione1", t.Bol09Descrizione1);
        Scrivi(rs, "Bol09Descrizione2", t.Bol09Descrizione2);
        Scrivi(rs, "Bol09Descrizione3", t.Bol09Descrizione3);
        Scrivi(rs, "Bol09Descrizione4", t.Bol09Descrizione4);
        Scrivi(rs, "Bol10PPrimaDestinazione", t.Bol10PPrimaDestinazione);
        Scrivi(rs, "Bol11PTransazione", t.Bol11PTransazione);
        // Box 12 keeps the typed amount.
        Scrivi(rs, "Bol12ElementiValore", NumeroDaTesto(t.Bol12ElementiValore));
        Scrivi(rs, "Bol13PAC", t.Bol13PAC);
        Scrivi(rs, "Bol14DichiaranteTRap", t.Bol14DichiaranteTRap);
        Scrivi(rs, "Bol14DichiarantePiva", t.Bol14DichiarantePiva);
        Scrivi(rs, "Bol14Dichiarante1", t.Bol14Dichiarante1);
        Scrivi(rs, "Bol14Dichiarante2", t.Bol14Dichiarante2);
        Scrivi(rs, "Bol14Dichiarante3", t.Bol14Dichiarante3);
        Scrivi(rs, "Bol15PSpedizione", t.Bol15PSpedizione);
        Scrivi(rs, "Bol15CasellaA", t.Bol15CasellaA);
        Scrivi(rs, "Bol15CasellaB", t.Bol15CasellaB);
        Scrivi(rs, "Bol16POrigine", t.Bol16POrigine);
        Scrivi(rs, "Bol17PDestinazione", t.Bol17PDestinazione);
        Scrivi(rs, "Bol17CasellaA", t.Bol17CasellaA);
        Scrivi(rs, "Bol17CasellaB", t.Bol17CasellaB);
        Scrivi(rs, "Bol18Tipo", t.Bol18Tipo);
        Scrivi(rs, "Bol18MezzoPartenza", t.Bol18MezzoPartenza);
        Scrivi(rs, "Bol18Nazione", t.Bol18Nazione);
        Scrivi(rs, "Bol19Ctr", t.Bol19Ctr.trimmed());
        Scrivi(rs, "Bol20ResaCoDice", t.Bol20ResaCoDice);
        Scrivi(rs, "Bol20ResaLuogo", t.Bol20ResaLuogo);
        Scrivi(rs, "Bol20ResaStato", t.Bol20ResaStato.trimmed());
        Scrivi(rs, "Bol21Tipo", t.Bol21Tipo);
        Scrivi(rs, "Bol21MezzoFrontiera", t.Bol21MezzoFrontiera);
        Scrivi(rs, "Bol21Nazione", t.Bol21Nazione);
        Scrivi(rs, "Bol22MonetaFatturato", t.Bol22MonetaFatturato);
        Scrivi(rs, "Bol22ImportoFatturato", NumeroDaTesto(t.Bol22ImportoFatturato));
        Scrivi(rs, "Bol23Cambio", NumeroDaTesto(t.Bol23Cambio));
        Scrivi(rs, "Bol24Transazione1", t.Bol24Transazione.str().left(1));
        Scrivi(rs, "Bol24Transazione2", t.Bol24Transazione.str().right(1));
        Scrivi(rs, "Bol25TrasportoFrontiera", t.Bol25TrasportoFrontiera);
        Scrivi(rs, "Bol26TrasportoInterno", t.Bol26TrasportoInterno);
        Scrivi(rs, "Bol27LuogoCarico", t.Bol27LuogoCarico);
        Scrivi(rs, "Bol28Descrizione1", t.Bol28Descrizione1);
        Scrivi(rs, "Bol28Descrizione2", t.Bol28Descrizione2);
        Scrivi(rs, "Bol28Descrizione3", t.Bol28Descrizione3);
        Scrivi(rs, "Bol29UfficioUscita", t.Bol29UfficioUscita);
        Scrivi(rs, "Bol30Localizzazione", t.Bol30Localizzazione);
        Scrivi(rs, "BolFilialeDiPartenza", t.FilialeModello);
        Scrivi(rs, "BolFilialeContabile", t.FilialeModello);
        Scrivi(rs, "BolContoDebito", t.BolContoDebito);
        Scrivi(rs, "BolTotaleLordo", t.BolTotaleLordo);
        Scrivi(rs, "BolTotaleNetto", t.BolTotaleNetto);
        Scrivi(rs, "BolTotfattMoneta", t.BolTotfattMoneta);
        Scrivi(rs, "BolTotfattImporto",
               t.BolTotfattMoneta != av.ValutaNazionale ? t.TotfattImportoVal : t.TotfattImportoLit);
        Scrivi(rs, "Bol47TotImportoA", t.Bol47TotImportoA);
        Scrivi(rs, "Bol47TotImportoF", t.Bol47TotImportoF);
        Scrivi(rs, "Bol47TotImportoG", t.Bol47TotImportoG);
        Scrivi(rs, "Bol47TotImportoL", t.Bol47TotImportoL);
        Scrivi(rs, "Bol47TotImportoN", t.Bol47TotImportoN);
        Scrivi(rs, "Bol47TotImportoS", t.Bol47TotImportoS);
        Scrivi(rs, "Bol47TotImportoX", t.Bol47TotImportoX);
        Scrivi(rs, "Bol47TotaleImporto", t.Bol47TotaleImporto);
        Scrivi(rs, "Bol47TotalePagamento", t.Bol47TotalePagamento);
        Scrivi(rs, "BolTotQuadrArtic", t.BolTotQuadrArtic);
        Scrivi(rs, "BolTotQuadrColli", t.BolTotQuadrColli);
        Scrivi(rs, "BolTotQuadrLordo", t.BolTotQuadrLordo);
        Scrivi(rs, "BolTotQuadrNetto", t.BolTotQuadrNetto);
        Scrivi(rs, "BolTotQuadrIIuni", t.BolTotQuadrIIuni);
        Scrivi(rs, "BolTotQuadrFatt", t.BolTotQuadrFatt);
        Scrivi(rs, "BolTotQuadrNolo", t.BolTotQuadrNolo);
        // Seals: one column per counted seal, as far as the table has columns; a seal without a
        // description is stored blank.
        Scrivi(rs, "BolTSigilliNum", t.BolTSigilliNum);
        for (int i = 1; i <= t.BolTSigilliNum && i <= ColonneSigilli; ++i) {
            const QByteArray nome = "BolTSigilliDes" + QByteArray::number(i);
            Scrivi(rs, nome.constData(), i < t.BolTSigilliDes.size() ? Trim(t.BolTSigilliDes[i]) : QString());
        }
    } catch (const dao::Error& e) {
        shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA TESTATA") + QLatin1Char('\n')
            + QString::number(e.number()) + QStringLiteral(": ") + e.description();
        shared::messaggi.RispostaMsgBox = forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
        return e.number();
    }
    return 0;
}

shared::CampiUfficioUscita CampiUfficioModello()
{
    shared::CampiUfficioUscita c;
    c.BolRiq29C = &modello.Testata.BolRiq29C;
    c.Bol29UfficioUscita = [](const QString& v) { modello.Testata.Bol29UfficioUscita = v; };
    for (int i = 0; i < 3; ++i)
        c.Bol51Ufficio[i] = [i](const QString& v) { modello.Piede.Bol51Ufficio[i + 1] = v; };
    c.Bol53UfficioDestinazione = [](const QString& v) { modello.Piede.Bol53UfficioDestinazione = v; };
    return c;
}

} // namespace model
