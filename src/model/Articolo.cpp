#include "model/Articolo.h"

#include "model/dati/Colonne.h"
#include "model/dati/Righe.h"
#include "model/Modello.h"

#include "platform/os/traccia.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/StatoAvvio.h"

#include <charconv>

namespace model {

using namespace campi;

namespace {

using A = RecordArticolo;
constexpr auto Ridotto = Conversione::TestoRidotto;
constexpr auto Numero = Conversione::Numero;
constexpr auto Diretta = Conversione::Diretta;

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
void DefaultDiArticolo1(Modello& m, RecordArticolo& a, bool conNaturaDocum)
{
    RecordDefaultArticolo& d = m.DefaultArticolo;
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

// The columns in the order the writer assigns them, from the package lines to the count of
// container marks.
const campi::Colonna<RecordArticolo> colonne[] = {
    C<&A::BolCodColli1>("BolCodColli1"),
    C<&A::BolDesColli1>("BolDesColli1"),
    C<&A::BolQtaColli1>("BolQtaColli1", Diretta),
    C<&A::BolCodColli2>("BolCodColli2"),
    C<&A::BolDesColli2>("BolDesColli2"),
    C<&A::BolQtaColli2>("BolQtaColli2", Diretta),
    C<&A::Bol31Descrizione1>("Bol31Descrizione1", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione2>("Bol31Descrizione2", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione3>("Bol31Descrizione3", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione4>("Bol31Descrizione4", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione5>("Bol31Descrizione5", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione6>("Bol31Descrizione6", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione7>("Bol31Descrizione7", Ridotto).con(Pulita),
    C<&A::Bol31Descrizione8>("Bol31Descrizione8", Ridotto).con(Pulita),
    // Written as the article in hand, not as the record holds it.
    C<&A::Bol32Articolo>("Bol32Articolo").con(Pulita | NonScritta),
    C<&A::Bol33Taric8>("Bol33Taric8", Ridotto).con(Pulita),
    C<&A::Bol33Taric2>("Bol33Taric2", Ridotto).con(Pulita),
    C<&A::Bol33Addizionale1>("Bol33Addizionale1", Ridotto).con(Pulita),
    C<&A::Bol33Addizionale2>("Bol33Addizionale2", Ridotto).con(Pulita),
    // Read as the country's ISO code.
    C<&A::Bol34POrigineA>("Bol34POrigineA", Ridotto).con(Pulita | NonLetta),
    C<&A::Bol34POrigineB>("Bol34POrigineB", Ridotto).con(Pulita),
    C<&A::Bol35Lordo>("Bol35Lordo", Numero).con(Pulita),
    C<&A::Bol36>("Bol36", Ridotto).con(Pulita),
    C<&A::Bol37Regime>("Bol37Regime", Ridotto).con(Pulita),
    C<&A::Bol37RegimeSpeciale>("Bol37RegimeSpeciale", Ridotto).con(Pulita),
    C<&A::Bol38Netto>("Bol38Netto", Numero).con(Pulita),
    C<&A::Bol39Contingenti>("Bol39Contingenti", Ridotto).con(Pulita),
    C<&A::Bol40PrecAllibramento>("Bol40PrecAllibramento", Ridotto).con(Pulita),
    C<&A::Bol40NaturaDocum>("Bol40NaturaDocum", Ridotto).con(Pulita),
    C<&A::Bol41SecondaUnita>("Bol41SecondaUnita", Numero).con(Pulita),
    C<&A::Bol42PrezzoArticolo>("Bol42PrezzoArticolo", Numero).con(Pulita),
    C<&A::Bol43MV>("Bol43MV", Ridotto).con(Pulita),
    C<&A::Bol44Descrizione1>("Bol44Descrizione1", Ridotto).con(Pulita),
    C<&A::Bol44Descrizione2>("Bol44Descrizione2", Ridotto).con(Pulita),
    C<&A::Bol44Descrizione3>("Bol44Descrizione3", Ridotto).con(Pulita),
    C<&A::Bol44Descrizione4>("Bol44Descrizione4", Ridotto).con(Pulita),
    C<&A::Bol44Descrizione5>("Bol44Descrizione5", Ridotto).con(Pulita),
    C<&A::BolCoDiceMS>("BolCoDiceMS", Ridotto).con(Pulita),
    C<&A::Bol45Aggiustamento>("Bol45Aggiustamento", Numero).con(Pulita),
    C<&A::BolFatturaMoneta>("BolFatturaMoneta", Ridotto),
    C<&A::BolFatturaImportoVal>("BolFatturaImportoVal", Diretta).con(Pulita),
    C<&A::BolFatturaCambio>("BolFatturaCambio", Diretta),
    C<&A::BolFatturaImportoLit>("BolFatturaImportoLit", Diretta).con(Pulita),
    C<&A::BolValoreFOB>("BolValoreFOB", Diretta).con(Pulita),
    C<&A::BolValoreFOBAdd>("BolValoreFOBAdd", Diretta).con(Pulita),
    // Also read as text into the box 46 twin, which is never written.
    C<&A::Bol46ValoreStatistico>("Bol46ValoreStatistico", Diretta).con(Pulita).contata(2),
    C<&A::BolSensibileCod>("BolSensibileCod").con(NullStr),
    C<&A::BolSensibileQta>("BolSensibileQta", Diretta),
    // Read with the marks, as far as there are mark columns.
    C<&A::BolCntNum>("BolCntNum", Diretta).con(NonLetta).contata(0),
};

} // namespace

std::span<const campi::Colonna<RecordArticolo>> ColonneArticolo() { return colonne; }

void PulisciArticolo(Modello& m)
{
    RecordArticolo& a = m.Articolo;
    PulisciColonne(ColonneArticolo(), a);
    a.NumeriLetti.clear();
    a.Bol46ValoreStatisticoTesto = Spazio();
    PulisciTributi(m);
}

void LeggiArticolo(Modello& m, TabelleModello& tab)
{
    // A closed table has no row to read: the record stays as it was.
    if (TabellaAperta(tab.RsArticoli))
        LeggiArticolo(m, *tab.RsArticoli);
}

void LeggiArticolo(Modello& m, dao::Recordset& rs)
{
    RecordArticolo& a = m.Articolo;

    LeggiColonne(rs, ColonneArticolo(), a);
    RicordaNumeri(rs, ColonneArticolo(), a);
    {
        QString origine = TestoDi(ValoreONull(rs, "Bol34POrigineA"));
        try {
            a.Bol34POrigineA = Trim(origine).isEmpty() ? QString() : shared::CodiceIsoNazione(origine);
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
            a.Bol34POrigineA.pulisci();
        }
        // Another program's longer origin is kept whole while its field is not changed.
        RicordaTesto(rs, VistaTesto(a.Bol34POrigineA), "Bol34POrigineA", "Bol34POrigineA", 0, a.NumeriLetti);
    }
    Leggi(rs, "Bol41SecondaUnita", m.Testata.TotSecondaUnita);
    Leggi(rs, "Bol46ValoreStatistico", a.Bol46ValoreStatisticoTesto);

    DefaultDiArticolo1(m, a, true);

    // Container marks.
    // A count above the fifteen mark columns reads the fifteen there are.
    a.BolCntNum = quint8(qMin<qint64>(InteroDi(ValoreONull(rs, "BolCntNum"), 0, 255), MaxContenitori));
    a.BolCntSigla = QVector<Testo<11>>(a.BolCntNum + 1);
    for (int i = 1; i <= a.BolCntNum; ++i) {
        const QByteArray nome = "BolCntSigla" + QByteArray::number(i);
        a.BolCntSigla[i] = shared::NullStr(ValoreONull(rs, nome.constData()));
        RicordaTesto(rs, VistaTesto(a.BolCntSigla[i]), nome.constData(), "BolCntSigla", i, a.NumeriLetti);
    }
}

void PreparaNuovoArticolo(Modello& m)
{
    RecordArticolo& a = m.Articolo;
    RecordTestata& t = m.Testata;
    const QString& sp = Spazio();

    a.Bol35Lordo = sp;
    a.Bol38Netto = sp;
    a.Bol41SecondaUnita = sp;
    t.BolTotaleLordo = t.BolTotaleNetto = t.TotSecondaUnita = 0;
    a.Bol42PrezzoArticolo = sp;
    a.Bol45Aggiustamento = sp;
    a.Bol46ValoreStatisticoTesto = sp;
    a.NumeriLetti.clear();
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
    if (!Trim(m.CodiceDocumentoTestata).isEmpty())
        a.Bol44Descrizione5 = sp;
    m.CodiceDocumentoTestata.clear();

    DefaultDiArticolo1(m, a, false);

    m.DocumentiAllegati.Ridimensiona(0);

    a.BolSensibileCod = sp;
    a.BolSensibileQta = 0;
    a.BolCntNum = 0;
    a.BolCntSigla = QVector<Testo<11>>(1);
}

shared::Errore ScriviArticolo(Modello& m, TabelleModello& tab, qint32 chiave, int articolo)
{
    dao::Recordset* rs = nullptr;
    RecordArticolo& a = m.Articolo;
    const RecordTestata& t = m.Testata;
    int campo = 0; // fields assigned so far, for the report
    auto scrivi = [&](const char* nome, const QVariant& valore, int passo = 1) {
        Scrivi(*rs, nome, valore);
        campo += passo;
    };
    try {
        rs = &Tabella(tab.RsArticoli);
        scrivi("BolSpKfatt", t.BolSpKfatt);
        scrivi("BolSpKsped", t.BolSpKsped);
        scrivi("BolBaseRif", chiave);
        ScriviColonne(
            *rs, ColonneArticolo(), a,
            [articolo](const campi::Colonna<RecordArticolo>&, int) { return QVariant(articolo); },
            [&](int passo) { campo += passo; });
        // A number the field could not hold whole, not changed: written back as it was read.
        RiscriviNumeri(*rs, ColonneArticolo(), a);
        // Marks beyond the count never keep older values.
        char nome[24] = "BolCntSigla";
        for (int i = 1; i <= MaxContenitori; ++i) {
            *std::to_chars(nome + 11, nome + sizeof nome - 1, i).ptr = '\0';
            ++campo;
            const bool usata = i <= a.BolCntNum && i < a.BolCntSigla.size();
            // Another program's longer mark, not changed: kept whole.
            if (usata && TestoTenuto(*rs, a.NumeriLetti, "BolCntSigla", i, a.BolCntSigla[i].str()))
                continue;
            Scrivi(*rs, nome, usata ? a.BolCntSigla[i].str() : QString(""));
        }
    } catch (const dao::Error& e) {
        return {e.number(), QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELL'ARTICOLO") + QStringLiteral(" cmp>") +
                                QString::number(campo) + QStringLiteral("<") + QLatin1Char('\n') +
                                QString::number(e.number()) + QStringLiteral(": ") + e.description()};
    }
    return {};
}

} // namespace model
