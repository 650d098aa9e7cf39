/*
 * Decides, on box texts handed in by the caller, whether the documents window's content is
 * acceptable and how its errors read. ControllaCampo walks document rows and then container marks,
 * stops at the first fault and returns its box number, plus the container check's result where a
 * mark failed. TestoErroreDocumenti turns that pair into a message, so both must keep the same
 * numbering. The remaining functions choose the next filled row, format quantities and tell when
 * sensitive goods are asked for. Nothing is kept between calls; known document types come through
 * a callback.
 */
#include "details/GesNctsAControlli.h"

#include "shared/servizi/Controlli.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Separatore.h"

namespace details {

using shared::TrimSpazi;

// The order matters: type "I" rules sensitive goods out before the transit and DFS tests are
// reached. With BolDFS "S" the trimmed series must be empty, "EDI" or start with a dot.
bool MerceSensibileRichiesta(const model::RecordTestata& testata, const QString& tipoImEx)
{
    if (tipoImEx == QLatin1String("I"))
        return false;
    if (testata.Bol01Transito.at(0) == QLatin1Char('T'))
        return true;
    if (testata.BolDFS == "S") {
        const QString serie = TrimSpazi(testata.BolSeriePS);
        return serie.isEmpty() || serie == QLatin1String("EDI") || serie.startsWith(QLatin1Char('.'));
    }
    return false;
}

// `colonna` counts from the type box, so 1 is the country. For a known type only a numeric country
// other than "0" fails: "12" is refused, "0" passes. For an unknown type the box must be empty or
// "0".
bool ControllaCampoDocumento(int colonna, bool trovato, const QString& testo)
{
    const QString t = TrimSpazi(testo);
    if (trovato)
        return !(colonna == 1 && t != QLatin1String("0") && shared::TestoNumerico(t));
    return t.isEmpty() || t == QLatin1String("0");
}

// Changes `caselle` as it checks: rows without a type lose their other texts, even rows outside
// the requested range, up to the point where an error returns.
EsitoControllo ControllaCampo(int posizione, CaselleDocumenti& caselle, const CertificatoNoto& noto)
{
    EsitoControllo esito;
    if (posizione <= 0)
        return esito;
    // Below 200 the position is one single box; from 200 on it means that box and all after it, so
    // 200 starts at box 1 and 207 at box 8.
    const bool daPosizione = posizione >= 200;
    const int primo = daPosizione ? posizione - 199 : posizione;
    auto controllata = [&](int casella) { return daPosizione ? casella >= primo : casella == posizione; };

    if (daPosizione ? primo <= UltimaCasellaDocumenti : CasellaDocumento(posizione)) {
        esito.righeControllate = true;
        for (int r = 1; r <= RigheDocumenti; ++r) {
            const int t = CasellaTipo(r);
            const QString tipo = TrimSpazi(caselle.testo[t]);
            if (tipo.isEmpty())
                for (int c = 1; c <= 5; ++c)
                    caselle.testo[t + c].clear();
            bool riga = false;
            for (int c = 0; c <= 5; ++c)
                riga = riga || controllata(t + c);
            if (!riga)
                continue;
            // An empty type counts as found and needs no lookup. Without a callback every filled
            // type is unknown.
            const bool trovato = tipo.isEmpty() || (noto && noto(tipo));
            // An unknown type is reported only if its own box is being checked; otherwise the
            // fault shows on the row's other boxes.
            if (controllata(t) && !trovato) {
                esito.CampoErrato = t;
                return esito;
            }
            for (int c = 1; c <= 5; ++c) {
                if (controllata(t + c) && !ControllaCampoDocumento(c, trovato, caselle.testo[t + c])) {
                    esito.CampoErrato = t + c;
                    return esito;
                }
            }
        }
    }

    // A single position past the marks, up to the last box, also enters here, so that the test for
    // at least one mark still runs.
    if (daPosizione || (posizione >= PrimoContenitore && posizione <= UltimaCasella)) {
        if (!caselle.contenitori)
            return esito;
        int contati = 0;
        for (int k = PrimoContenitore; k <= UltimoContenitore; ++k) {
            const QString sigla = TrimSpazi(caselle.testo[k]);
            if (sigla.isEmpty())
                continue;
            // Counted before the range test: a mark outside the range still satisfies the rule
            // that one must exist.
            ++contati;
            if (!controllata(k))
                continue;
            const int risultato = shared::ControllaContainer(sigla);
            if (risultato != 0) {
                esito.CampoErrato = k;
                esito.EsitoContainer = risultato;
                return esito;
            }
        }
        if (contati == 0)
            esito.CampoErrato = ErroreNessunContenitore;
    }
    return esito;
}

QString TestoNazioneLunga(int riga, const QString& nazione)
{
    return QStringLiteral("%1) NAZIONE \"%2\" ERRATA:\nIL DOCUMENTO CONSERVA UN CODICE ISO DI %3 CARATTERI")
        .arg(riga)
        .arg(nazione)
        .arg(LunghezzaNazione);
}

QString TestoLungoDocumenti(int riga, const QString& testo, int lunghezza)
{
    if (riga == 0)
        return QStringLiteral("SIGLA CONTENITORE \"%1\" TROPPO LUNGA:\nLA SIGLA CONSERVA AL MASSIMO %2 CARATTERI")
            .arg(testo)
            .arg(lunghezza);
    return QStringLiteral("%1) TESTO \"%2\" TROPPO LUNGO:\nIL DOCUMENTO CONSERVA AL MASSIMO %3 CARATTERI")
        .arg(riga)
        .arg(testo)
        .arg(lunghezza);
}

QString TestoErroreDocumenti(int numeroErrore, int esitoContainer)
{
    if (numeroErrore == ErroreNessunContenitore)
        return QStringLiteral("INDICARE ALMENO UNA SIGLA DI CONTENITORE");
    if (CasellaDocumento(numeroErrore)) {
        // Indexed by ColonnaDi, where the unit, last box of the row, gives 0 and the type gives 1:
        // one more than the column number used by ControllaCampoDocumento.
        static const char* const testi[6] = {
            "UNITA' DI MISURA INCONGRUENTE CON DOCUMENTO",
            "TIPO DOCUMENTO NON CODIFICATO",
            "NAZIONE ERRATA O INCONGRUENTE",
            "ANNO INCONGRUENTE CON DOCUMENTO",
            "IDENTIFICATIVO INCONGRUENTE CON DOCUMENTO",
            "QUANTITA' INCONGRUENTE CON DOCUMENTO",
        };
        return QString::number(RigaDi(numeroErrore)) + QStringLiteral(") ") +
               QString::fromLatin1(testi[ColonnaDi(numeroErrore)]);
    }
    if (CasellaContenitore(numeroErrore)) {
        QString testo;
        switch (esitoContainer) {
        case 1: testo = QStringLiteral("SIGLA COMPAGNIA NON ALFABETICA"); break;
        case 2: testo = QStringLiteral("NUMERO CONTAINER FORMALMENTE ERRATO"); break;
        case 3: testo = QStringLiteral("CIN CONTAINER NON NUMERICO"); break;
        case 4: testo = QStringLiteral("SIGLA CONTAINER FORMALMENTE ERRATA"); break;
        // Other results carry a digit raised by 10: 17 is shown as "(7)".
        default: testo = QStringLiteral("CIN CONTAINER ERRATO (%1)").arg(esitoContainer - 10); break;
        }
        return QString::number(numeroErrore - UltimaCasellaDocumenti) + QStringLiteral(") ") + testo;
    }
    return QString();
}

int CercaRigaCompilata(int casella, int campoLasciato, const CaselleDocumenti& caselle, bool contenitori19,
                       bool merceSensibile)
{
    const int riga = RigaDi(casella);
    auto compilata = [&](int r) { return !TrimSpazi(caselle.testo[CasellaTipo(r)]).isEmpty(); };
    // The box left tells the direction. Going forward, the search falls through to the marks, then
    // the sensitive goods code; going back, or from the same box, it ends with 0 when no earlier
    // row has a type.
    if (campoLasciato < casella) {
        for (int r = riga + 1; r <= RigheDocumenti; ++r)
            if (compilata(r))
                return CasellaTipo(r);
        if (contenitori19)
            return PrimoContenitore;
        return merceSensibile ? CasellaSensibileCod : 0;
    }
    for (int r = riga - 1; r >= 1; --r)
        if (compilata(r))
            return CasellaTipo(r);
    return 0;
}

QString QuantitaArrotondata(const QString& testo)
{
    double n = 0;
    shared::LeggiNumero(shared::NullNum(testo), n);
    QString t = QString::number(n, 'f', 3);
    // Three decimals guarantee a point, which stops the loop before whole-number zeros: "100.000"
    // becomes "100." and then "100".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative such as -0.0004 is reduced to "-0" by the steps above.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), shared::SeparatoreDecimale());
}

QString NumeroInCasella(double numero) { return shared::TestoValoreIntero(numero, 0); }

} // namespace details
