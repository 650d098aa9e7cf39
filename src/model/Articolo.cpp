#include "model/Articolo.h"

#include "model/Campi.h"
#include "model/Modello.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/programma.h"

namespace model {

using namespace campi;

namespace {

const QString& Spazio() { return shared::avvio.Spazio; }

// The article number held in Bol32Articolo (a blank counts as 0).
int NumeroArticolo(const RecordArticolo& a) { return int(ValIniziale(a.Bol32Articolo)); }

// Fills the blank boxes of a later article from the defaults of article 1.
template <int N>
void Completa(Testo<N>& campo, const QString& predefinito)
{
    if (campo.vuoto())
        campo = predefinito;
}

// Defaults of article 1: stored from article 1, applied to the blank boxes of the others (the
// country of origin is stored only). The kind of previous document goes along only when an
// article is read, not when a new one is prepared.
void DefaultDiArticolo1(RecordArticolo& a, bool conNaturaDocum)
{
    RecordDefaultArticolo& d = modello.DefaultArticolo;
    if (NumeroArticolo(a) == 1) {
        d.Bol37Regime = a.Bol37Regime.str();
        d.Bol37RegimeSpeciale = a.Bol37RegimeSpeciale.str();
        d.Bol34POrigineA = a.Bol34POrigineA.str();
        d.Bol40PrecAllibramento = a.Bol40PrecAllibramento.str();
        if (conNaturaDocum)
            d.Bol40NaturaDocum = a.Bol40NaturaDocum.str();
    } else {
        Completa(a.Bol37Regime, d.Bol37Regime);
        Completa(a.Bol37RegimeSpeciale, d.Bol37RegimeSpeciale);
        Completa(a.Bol40PrecAllibramento, d.Bol40PrecAllibramento);
        if (conNaturaDocum)
            Completa(a.Bol40NaturaDocum, d.Bol40NaturaDocum);
    }
}

} // namespace

void PulisciArticolo()
{
    RecordArticolo& a = modello.Articolo;
    const QString& sp = Spazio();
    a.Bol31Descrizione1 = sp;
    a.Bol31Descrizione2 = a.Bol31Descrizione3 = a.Bol31Descrizione4 = a.Bol31Descrizione5 = sp;
    a.Bol31Descrizione6 = a.Bol31Descrizione7 = a.Bol31Descrizione8 = sp;
    a.Bol32Articolo = sp;
    a.Bol33Taric8 = sp;
    a.Bol33Taric2 = sp;
    a.Bol33Addizionale1 = a.Bol33Addizionale2 = sp;
    a.Bol34POrigineA = sp;
    a.Bol34POrigineB = sp;
    a.Bol35Lordo = sp;
    a.Bol36 = sp;
    a.Bol37Regime = sp;
    a.Bol37RegimeSpeciale = sp;
    a.Bol38Netto = sp;
    a.Bol39Contingenti = sp;
    a.Bol40PrecAllibramento = sp;
    a.Bol40NaturaDocum = sp;
    a.Bol41SecondaUnita = sp;
    a.Bol42PrezzoArticolo = sp;
    a.Bol43MV = sp;
    a.Bol44Descrizione1 = sp;
    a.Bol44Descrizione2 = a.Bol44Descrizione3 = sp;
    a.Bol44Descrizione4 = a.Bol44Descrizione5 = sp;
    a.BolCoDiceMS = sp;
    a.Bol45Aggiustamento = sp;
    a.Bol46ValoreStatisticoTesto = sp;
    a.BolFatturaImportoVal = a.BolFatturaImportoLit = a.BolValoreFOB = a.BolValoreFOBAdd = 0;
    a.Bol46ValoreStatistico = 0;
    PulisciTributi();
}

void LeggiArticolo()
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(tabelleModello.RsArticoli))
        return;
    dao::Recordset& rs = *tabelleModello.RsArticoli;
    RecordArticolo& a = modello.Articolo;

    Leggi(rs, "BolCodColli1", a.BolCodColli1);
    Leggi(rs, "BolDesColli1", a.BolDesColli1);
    Leggi(rs, "BolQtaColli1", a.BolQtaColli1);
    Leggi(rs, "BolCodColli2", a.BolCodColli2);
    Leggi(rs, "BolDesColli2", a.BolDesColli2);
    Leggi(rs, "BolQtaColli2", a.BolQtaColli2);
    Leggi(rs, "Bol31Descrizione1", a.Bol31Descrizione1);
    Leggi(rs, "Bol31Descrizione2", a.Bol31Descrizione2);
    Leggi(rs, "Bol31Descrizione3", a.Bol31Descrizione3);
    Leggi(rs, "Bol31Descrizione4", a.Bol31Descrizione4);
    Leggi(rs, "Bol31Descrizione5", a.Bol31Descrizione5);
    Leggi(rs, "Bol31Descrizione6", a.Bol31Descrizione6);
    Leggi(rs, "Bol31Descrizione7", a.Bol31Descrizione7);
    Leggi(rs, "Bol31Descrizione8", a.Bol31Descrizione8);
    Leggi(rs, "Bol32Articolo", a.Bol32Articolo);
    Leggi(rs, "Bol33Taric8", a.Bol33Taric8);
    Leggi(rs, "Bol33Taric2", a.Bol33Taric2);
    Leggi(rs, "Bol33Addizionale1", a.Bol33Addizionale1);
    Leggi(rs, "Bol33Addizionale2", a.Bol33Addizionale2);
    {
        QString origine = TestoDi(ValoreONull(rs, "Bol34POrigineA"));
        try {
            a.Bol34POrigineA = Trim(origine).isEmpty() ? QString() : shared::CodiceIsoNazione(origine);
        } catch (const dao::Error&) {
            a.Bol34POrigineA.pulisci();
        }
    }
    Leggi(rs, "Bol34POrigineB", a.Bol34POrigineB);
    Leggi(rs, "Bol35Lordo", a.Bol35Lordo);
    Leggi(rs, "Bol36", a.Bol36);
    Leggi(rs, "Bol37Regime", a.Bol37Regime);
    Leggi(rs, "Bol37RegimeSpeciale", a.Bol37RegimeSpeciale);
    Leggi(rs, "Bol38Netto", a.Bol38Netto);
    Leggi(rs, "Bol39Contingenti", a.Bol39Contingenti);
    Leggi(rs, "Bol40PrecAllibramento", a.Bol40PrecAllibramento);
    Leggi(rs, "Bol40NaturaDocum", a.Bol40NaturaDocum);
    Leggi(rs, "Bol41SecondaUnita", modello.Testata.TotSecondaUnita);
    Leggi(rs, "Bol41SecondaUnita", a.Bol41SecondaUnita);
    Leggi(rs, "Bol42PrezzoArticolo", a.Bol42PrezzoArticolo);
    Leggi(rs, "Bol43MV", a.Bol43MV);
    Leggi(rs, "Bol44Descrizione1", a.Bol44Descrizione1);
    Leggi(rs, "Bol44Descrizione2", a.Bol44Descrizione2);
    Leggi(rs, "Bol44Descrizione3", a.Bol44Descrizione3);
    Leggi(rs, "Bol44Descrizione4", a.Bol44Descrizione4);
    Leggi(rs, "Bol44Descrizione5", a.Bol44Descrizione5);
    Leggi(rs, "BolCoDiceMS", a.BolCoDiceMS);
    Leggi(rs, "Bol45Aggiustamento", a.Bol45Aggiustamento);
    Leggi(rs, "Bol46ValoreStatistico", a.Bol46ValoreStatisticoTesto);
    Leggi(rs, "BolFatturaMoneta", a.BolFatturaMoneta);
    Leggi(rs, "BolFatturaImportoVal", a.BolFatturaImportoVal);
    Leggi(rs, "BolFatturaImportoLit", a.BolFatturaImportoLit);
    Leggi(rs, "BolFatturaCambio", a.BolFatturaCambio);
    Leggi(rs, "BolValoreFOB", a.BolValoreFOB);
    Leggi(rs, "BolValoreFOBAdd", a.BolValoreFOBAdd);
    Leggi(rs, "Bol46ValoreStatistico", a.Bol46ValoreStatistico);

    DefaultDiArticolo1(a, true);

    // Container marks.
    // A count above the fifteen mark columns reads the fifteen there are.
    a.BolCntNum = quint8(qMin<qint64>(InteroDi(ValoreONull(rs, "BolCntNum"), 0, 255), MaxContenitori));
    a.BolCntSigla = QVector<Testo<11>>(a.BolCntNum + 1);
    for (int i = 1; i <= a.BolCntNum; ++i) {
        const QByteArray nome = "BolCntSigla" + QByteArray::number(i);
        a.BolCntSigla[i] = shared::NullStr(ValoreONull(rs, nome.constData()));
    }

    a.BolSensibileCod = shared::NullStr(ValoreONull(rs, "BolSensibileCod"));
    Leggi(rs, "BolSensibileQta", a.BolSensibileQta);
}

void PreparaNuovoArticolo()
{
    RecordArticolo& a = modello.Articolo;
    RecordTestata& t = modello.Testata;
    const QString& sp = Spazio();

    a.Bol35Lordo = sp;
    a.Bol38Netto = sp;
    a.Bol41SecondaUnita = sp;
    t.BolTotaleLordo = t.BolTotaleNetto = t.TotSecondaUnita = 0;
    a.Bol42PrezzoArticolo = sp;
    a.Bol45Aggiustamento = sp;
    a.Bol46ValoreStatisticoTesto = sp;
    if (a.BolQtaColli1 > 0 || a.BolQtaColli2 > 0)
        a.Bol31Descrizione2 = sp;
    a.BolCodColli1 = sp;
    a.BolDesColli1 = sp;
    a.BolCodColli2 = sp;
    a.BolDesColli2 = sp;
    a.BolQtaColli1 = a.BolQtaColli2 = 0;
    a.BolFatturaImportoVal = a.BolFatturaImportoLit = a.BolFatturaCambio = a.BolValoreFOB = 0;
    a.Bol46ValoreStatistico = 0;

    // The header's document mention concerns only the first new article after the header is read.
    if (!Trim(modello.CodiceDocumentoTestata).isEmpty())
        a.Bol44Descrizione5 = sp;
    modello.CodiceDocumentoTestata.clear();

    DefaultDiArticolo1(a, false);

    modello.DocumentiAllegati.Ridimensiona(0);

    a.BolSensibileCod = sp;
    a.BolSensibileQta = 0;
    a.BolCntNum = 0;
    a.BolCntSigla = QVector<Testo<11>>(1);
}

int ScriviArticolo()
{
    dao::Recordset* rs = nullptr;
    const RecordArticolo& a = modello.Articolo;
    const RecordTestata& t = modello.Testata;
    int campo = 0; // fields assigned so far, for the report
    auto scrivi = [&](const char* nome, const QVariant& valore, int passo = 1) {
        Scrivi(*rs, nome, valore);
        campo += passo;
    };
    auto numero = [](const QString& testo) { return NumeroDaTesto(testo); };
    try {
        rs = &Tabella(tabelleModello.RsArticoli);
        scrivi("BolSpKfatt", t.BolSpKfatt);
        scrivi("BolSpKsped", t.BolSpKsped);
        scrivi("BolBaseRif", modello.ChiaveModello);
        scrivi("BolCodColli1", a.BolCodColli1.str());
        scrivi("BolDesColli1", a.BolDesColli1.str());
        scrivi("BolQtaColli1", a.BolQtaColli1);
        scrivi("BolCodColli2", a.BolCodColli2.str());
        scrivi("BolDesColli2", a.BolDesColli2.str());
        scrivi("BolQtaColli2", a.BolQtaColli2);
        scrivi("Bol31Descrizione1", a.Bol31Descrizione1.rtrimmed());
        scrivi("Bol31Descrizione2", a.Bol31Descrizione2.rtrimmed());
        scrivi("Bol31Descrizione3", a.Bol31Descrizione3.rtrimmed());
        scrivi("Bol31Descrizione4", a.Bol31Descrizione4.rtrimmed());
        scrivi("Bol31Descrizione5", a.Bol31Descrizione5.rtrimmed());
        scrivi("Bol31Descrizione6", a.Bol31Descrizione6.rtrimmed());
        scrivi("Bol31Descrizione7", a.Bol31Descrizione7.rtrimmed());
        scrivi("Bol31Descrizione8", a.Bol31Descrizione8.rtrimmed());
        scrivi("Bol32Articolo", shared::editor.ArticoloCorrente);
        scrivi("Bol33Taric8", a.Bol33Taric8.rtrimmed());
        scrivi("Bol33Taric2", a.Bol33Taric2.rtrimmed());
        scrivi("Bol33Addizionale1", a.Bol33Addizionale1.rtrimmed());
        scrivi("Bol33Addizionale2", a.Bol33Addizionale2.rtrimmed());
        scrivi("Bol34POrigineA", a.Bol34POrigineA.rtrimmed());
        scrivi("Bol34POrigineB", a.Bol34POrigineB.rtrimmed());
        scrivi("Bol35Lordo", numero(a.Bol35Lordo));
        scrivi("Bol36", a.Bol36.rtrimmed());
        scrivi("Bol37Regime", a.Bol37Regime.rtrimmed());
        scrivi("Bol37RegimeSpeciale", a.Bol37RegimeSpeciale.rtrimmed());
        scrivi("Bol38Netto", numero(a.Bol38Netto));
        scrivi("Bol39Contingenti", a.Bol39Contingenti.rtrimmed());
        scrivi("Bol40PrecAllibramento", a.Bol40PrecAllibramento.rtrimmed());
        scrivi("Bol40NaturaDocum", a.Bol40NaturaDocum.rtrimmed());
        scrivi("Bol41SecondaUnita", numero(a.Bol41SecondaUnita));
        scrivi("Bol42PrezzoArticolo", numero(a.Bol42PrezzoArticolo));
        scrivi("Bol43MV", a.Bol43MV.rtrimmed());
        scrivi("Bol44Descrizione1", a.Bol44Descrizione1.rtrimmed());
        scrivi("Bol44Descrizione2", a.Bol44Descrizione2.rtrimmed());
        scrivi("Bol44Descrizione3", a.Bol44Descrizione3.rtrimmed());
        scrivi("Bol44Descrizione4", a.Bol44Descrizione4.rtrimmed());
        scrivi("Bol44Descrizione5", a.Bol44Descrizione5.rtrimmed());
        scrivi("BolCoDiceMS", a.BolCoDiceMS.rtrimmed());
        scrivi("Bol45Aggiustamento", numero(a.Bol45Aggiustamento));
        scrivi("BolFatturaMoneta", a.BolFatturaMoneta.rtrimmed());
        scrivi("BolFatturaImportoVal", a.BolFatturaImportoVal);
        scrivi("BolFatturaCambio", a.BolFatturaCambio);
        scrivi("BolFatturaImportoLit", a.BolFatturaImportoLit);
        scrivi("BolValoreFOB", a.BolValoreFOB);
        scrivi("BolValoreFOBAdd", a.BolValoreFOBAdd);
        scrivi("Bol46ValoreStatistico", a.Bol46ValoreStatistico, 2);
        scrivi("BolSensibileCod", a.BolSensibileCod.str());
        scrivi("BolSensibileQta", a.BolSensibileQta);
        scrivi("BolCntNum", a.BolCntNum, 0);
        // Marks beyond the count never keep older values.
        for (int i = 1; i <= MaxContenitori; ++i) {
            const QByteArray nome = "BolCntSigla" + QByteArray::number(i);
            ++campo;
            Scrivi(*rs, nome.constData(),
                   i <= a.BolCntNum && i < a.BolCntSigla.size() ? a.BolCntSigla[i].str() : QString(""));
        }
    } catch (const dao::Error& e) {
        shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELL'ARTICOLO") + QStringLiteral(" cmp>")
            + QString::number(campo) + QStringLiteral("<") + QLatin1Char('\n') + QString::number(e.number())
            + QStringLiteral(": ") + e.description();
        shared::messaggi.RispostaMsgBox = forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
        return e.number();
    }
    return 0;
}

} // namespace model
