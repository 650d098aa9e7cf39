/*
 * Checks and normalises the texts of an article's boxes through the CaselleControllate interface,
 * without knowing the window behind it. ControllaCaselleArticolo wraps the caller's boxes in a
 * Controllo and runs its steps in a fixed order until one reports an error or ends the check.
 * Steps write back into the boxes as they go, and later steps read what earlier ones wrote.
 * Lookups exchange input and results through shared::ricerche, so the tariff record loaded for box
 * 33 also decides whether box 41 may hold a quantity.
 */
#include "editor/ControlliArticolo.h"

#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

#include <cmath>
#include <functional>

namespace editor {

namespace {

using shared::RTrimSpazi;
using shared::TrimSpazi;

bool Vuoto(const QString& s) { return TrimSpazi(s).isEmpty(); }

// The number in a box; blank or not a number counts as 0.
double Numero(const QString& s)
{
    double n = 0;
    return shared::LeggiNumero(s, n) ? n : 0.0;
}

// A code-table check that accepts a blank code.
bool CodiceTabellaErrato(const char* tabella, const QString& codice)
{
    // The table name and code travel in shared fields, so each call overwrites whatever an earlier
    // search left there.
    shared::ricerche.NomeTabella = QLatin1String(tabella);
    shared::ricerche.CodiceRicerca = codice;
    return shared::CodiceErrato(0);
}

// The outcome of one box: an error, the end of the check without error, or on to the next box.
enum class Esito { Passa, Fine, Errore };

// Fine and Errore both stop the check; the caller tells them apart only by what esito holds.
struct Controllo {
    CaselleControllate& c;
    EsitoControllo esito;

    Esito errore(CasellaArticolo numero, int codice = 0)
    {
        esito.NumeroErrore = numero;
        esito.CodiceErrore = codice;
        return Esito::Errore;
    }

    Esito articolo(int corrente, int numeroArticoli)
    {
        const int n = int(std::nearbyint(Numero(c.testo(CasArticolo))));
        if (n <= 0 || n > numeroArticoli) {
            // NumeroErrore stays 0 because box 32 has index 0, so this error shows only in
            // CodiceErrore.
            esito.CodiceErrore = ErrArticoloInesistente;
            return Esito::Errore;
        }
        if (n != corrente)
            c.vaiArticolo(n);
        return Esito::Fine;
    }

    Esito taric(bool aggiornamento, bool taricVariata)
    {
        const QString codice = c.testo(CasTaric);
        if (Vuoto(codice))
            return Esito::Fine;
        bool illeggibile = false;
        if (shared::TaricErrato(codice, &illeggibile)) {
            // A tariff that cannot be read has said so: the code stays as typed, nothing filled.
            return illeggibile ? Esito::Passa : errore(CasTaric);
        }
        // A reference to the shared record: after completaTaric() the lambda copies what the
        // record holds then, not what it held before the window was shown.
        const shared::RecordTaric& t = shared::ricerche.TaricCorrente;
        auto descrizioni = [&] {
            c.imposta(CasDescrizione3, RTrimSpazi(t.Descrizione));
            c.imposta(CasDescrizione4, RTrimSpazi(t.Descrizione2));
            c.imposta(CasDescrizione5, RTrimSpazi(t.Descrizione3));
        };
        if (Vuoto(t.Descrizione) && Vuoto(t.Descrizione2) && Vuoto(t.Descrizione3) && Vuoto(t.Menzioni)) {
            if (c.completaTaric())
                descrizioni();
        }
        c.imposta(CasTaric, shared::ricerche.TaricCorrente.Codice.left(8));
        if (aggiornamento && taricVariata) {
            descrizioni();
            c.applicaMenzioneTaric();
        }
        // Zeroing box 41 here means unita(), which runs last, has nothing to refuse after a tariff
        // without a supplementary unit.
        if (SenzaUnitaSupplementare()) {
            c.imposta(CasUnita, QStringLiteral("0"));
            c.impostaLettera(CasUnita, QLatin1Char(' '));
        } else {
            c.impostaLettera(CasUnita, QLatin1Char('T'));
        }
        return Esito::Passa;
    }

    Esito origine()
    {
        QString paese = TrimSpazi(c.testo(CasOrigine));
        if (paese.isEmpty())
            return Esito::Passa;
        shared::CercaNazione(paese, 1);
        // A blank ISO code after the search means that the country was not found.
        if (Vuoto(shared::ricerche.NazioneTrovata.CodiceISO))
            return errore(CasOrigine);
        c.imposta(CasOrigine, shared::ricerche.NazioneTrovata.CodiceISO);
        return Esito::Passa;
    }

    Esito provincia()
    {
        const QString provincia = c.testo(CasProvincia);
        // Reads the origin as origine() left it, already converted to its ISO code in a check that
        // covers both boxes. Any other country than the national one must have a blank province.
        if (TrimSpazi(c.testo(CasOrigine)) != shared::avvio.NazioneNazionale) {
            if (!Vuoto(provincia))
                return errore(CasProvincia, ErrProvinciaNonAmmessa);
            return Esito::Passa;
        }
        if (CodiceTabellaErrato("PROVINCIE", provincia))
            return errore(CasProvincia);
        return Esito::Passa;
    }

    // Gross mass below net mass: error at `casella`.
    Esito masse(CasellaArticolo casella)
    {
        // Equal masses pass, and a blank box counts as 0: net 12 with a blank gross compares 0 <
        // 12 and is an error.
        if (Numero(c.testo(CasLordo)) < Numero(c.testo(CasNetto)))
            return errore(casella, ErrMasse);
        return Esito::Passa;
    }

    Esito regime() { return CodiceTabellaErrato("REGIMI", c.testo(CasRegime)) ? errore(CasRegime) : Esito::Passa; }

    Esito regimePrecedente()
    {
        const QString codice = c.testo(CasRegimePrec);
        // "00" passes without a search in the table.
        if (TrimSpazi(codice) == QLatin1String("00"))
            return Esito::Passa;
        return CodiceTabellaErrato("REGIMI", codice) ? errore(CasRegimePrec) : Esito::Passa;
    }

    Esito speciale(bool modelloParziale)
    {
        const QString t = TrimSpazi(c.testo(CasSpeciale));
        if (modelloParziale && t.isEmpty())
            return Esito::Fine;
        // "00" and "000" are cut to "0", read again below and padded, so both end as "000"; a
        // typed "0" returns at once and stays "0".
        if (t == QLatin1String("000") || t == QLatin1String("00"))
            c.imposta(CasSpeciale, QStringLiteral("0"));
        else if (t == QLatin1String("0"))
            return Esito::Passa;
        const QString ora = TrimSpazi(c.testo(CasSpeciale));
        if (ora.size() == 3 && ora.at(0) != QLatin1Char('E'))
            return CodiceSpecialeAmmesso(ora) ? Esito::Passa : errore(CasSpeciale);
        // Two characters get the E prefix: "51" becomes "E51".
        if (ora.size() == 2) {
            c.imposta(CasSpeciale, QLatin1Char('E') + ora);
            return Esito::Passa;
        }
        if (ora.startsWith(QLatin1Char('E'))) {
            const QChar seconda = ora.size() > 1 ? ora.at(1) : QChar();
            const double resto = Numero(ora.mid(2));
            // After the E comes 5 or 6, then a number from 1 to 3: "E53" and "E61" pass, "E54" and
            // "E71" do not.
            if ((seconda != QLatin1Char('5') && seconda != QLatin1Char('6')) ||
                (resto != 1 && resto != 2 && resto != 3))
                return errore(CasSpeciale);
            return Esito::Passa;
        }
        if (ora.size() < 3) {
            const double n = Numero(ora);
            // Only one character or a blank gets this far. 1 and numbers above 4 are refused, the
            // others padded: "3" becomes "003", and a blank in a full model counts as 0 and
            // becomes "000".
            if (n == 1 || n > 4)
                return errore(CasSpeciale);
            c.imposta(CasSpeciale, QStringLiteral("%1").arg(qint64(n), 3, 10, QLatin1Char('0')));
        }
        return Esito::Passa;
    }

    Esito unita()
    {
        // Relies on the tariff record last loaded: when box 41 is checked alone, taric() has not
        // run in this call.
        if (SenzaUnitaSupplementare() && Numero(c.testo(CasUnita)) > 0)
            return errore(CasUnita, ErrUnitaNonRichiesta);
        return Esito::Passa;
    }
};

} // namespace

// The comparison is by text, so "01" sorts after "00" and counts as a unit.
bool SenzaUnitaSupplementare() { return TrimSpazi(shared::ricerche.TaricCorrente.UniSuppl) <= QLatin1String("00"); }

bool CodiceSpecialeAmmesso(const QString& codice)
{
    // The codes the check writes itself for the digits 0 and 2 to 4, and the refund code F62.
    static const char* const ammessi[] = {"000", "002", "003", "004", "F62"};
    const QString t = TrimSpazi(codice);
    for (const char* a : ammessi)
        if (t == QLatin1String(a))
            return true;
    return false;
}

EsitoControllo ControllaCaselleArticolo(CaselleControllate& c, int posizione, int articoloCorrente, int numeroArticoli,
                                        bool modelloParziale, bool aggiornamento, bool taricVariata)
{
    Controllo k{c, {}};
    // 118 gives 18 and checks from the origin onwards, while 18 checks the origin alone; -1
    // switches the range off.
    const int inizio = posizione >= 100 ? posizione - 100 : -1;
    auto esamina = [&](int i) { return i == posizione || (inizio >= 0 && i >= inizio); };

    if (posizione == CasArticolo) {
        k.articolo(articoloCorrente, numeroArticoli);
        return k.esito;
    }
    // The boxes in the order of the check.
    struct Passo {
        CasellaArticolo casella;
        std::function<Esito()> controlla;
    };
    // The order matters: origine() must convert the country before provincia() compares it, and a
    // mass error in a full check lands on the gross box because it comes first.
    const Passo passi[] = {
        {CasTaric, [&] { return k.taric(aggiornamento, taricVariata); }},
        {CasOrigine, [&] { return k.origine(); }},
        {CasProvincia, [&] { return k.provincia(); }},
        {CasLordo, [&] { return k.masse(CasLordo); }},
        {CasRegime, [&] { return k.regime(); }},
        {CasRegimePrec, [&] { return k.regimePrecedente(); }},
        {CasSpeciale, [&] { return k.speciale(modelloParziale); }},
        {CasNetto, [&] { return k.masse(CasNetto); }},
        {CasUnita, [&] { return k.unita(); }},
    };
    for (const Passo& p : passi) {
        if (!esamina(p.casella))
            continue;
        k.esito = {};
        const Esito e = p.controlla();
        if (e != Esito::Passa)
            return k.esito;
    }
    // Box 42: its number is taken, no error.
    return {};
}

bool RichiedeCodiceRestituzione(const QString& speciale, const QString& addizionale1)
{
    const QString t = TrimSpazi(speciale);
    // In text order "E53" and "E61" fall inside the range, while "E5" sorts before "E51" and stays
    // out.
    const bool restituzione =
        (t >= QLatin1String("E51") && t <= QLatin1String("E71")) || speciale == QLatin1String("F62");
    return restituzione && Vuoto(addizionale1);
}

QString TestoErroreArticolo(int n)
{
    // Numbers below 70 are box indexes and the others error codes; they cannot clash, since the
    // box indexes end at 30. 77 belongs to the rule of RichiedeCodiceRestituzione and is not a
    // result of ControllaCaselleArticolo.
    switch (n) {
    case 1: return QStringLiteral("CODICE TARIC FORMALMENTE ERRATO");
    case 18: return QStringLiteral("PAESE DI ORIGINE ERRATO");
    case 19: return QStringLiteral("PROVINCIA DI ORIGINE ERRATA O NON INDICATA");
    case 21: return QStringLiteral("CODICE DEL REGIME ERRATO O NON INDICATO");
    case 22: return QStringLiteral("CODICE REGIME PRECEDENTE ERRATO O NON INDICATO");
    case 23: return QStringLiteral("CODICE OPERAZIONI SPECIALI ERRATO O NON INDICATO");
    case 70: return QStringLiteral("ARTICOLO INESISTENTE");
    case 71: return QStringLiteral("NON INDICARE LA PROVINCIA DI ORIGINE");
    case 72: return QStringLiteral("MASSA NETTA SUPERIORE ALLA MASSA LORDA");
    case 76: return QStringLiteral("UNITA' SUPPLEMENTARE NON RICHIESTA");
    case 77: return QStringLiteral("INDICARE IL CODICE RESTITUZIONE (ADDIZIONALE TARIC)");
    default: return QString();
    }
}

} // namespace editor
