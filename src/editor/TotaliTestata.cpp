/*
 * Sums a model's stored article rows into its header record and passes the totals through the
 * texts of their boxes, so that the record holds what the boxes would store. The work is done on
 * copies of the model, and the caller's header is replaced only when every total fits. For a write
 * in a transaction, TotaliDelleRighe runs first and returns the function to call inside it; the
 * two share one memory of currency countries, filled beforehand.
 */
#include "editor/TotaliTestata.h"

#include "editor/FexCorpo.h"
#include "editor/dati/ArticoliDati.h"

#include "model/Colonne.h"
#include "platform/os/traccia.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

#include <cmath>
#include <memory>
#include <vector>

namespace editor {

TestiTestata TestiTotali(model::RecordTestata& t, std::optional<int> cumulativa)
{
    TestiTestata testi;
    testi.imposta(ctFoglio, QString::number(t.NumFormulario));
    testi.imposta(ctFogli, QString::number(t.TotFormulari));
    testi.imposta(ctArticoli, QString::number(t.TotArticoli));
    testi.imposta(ctColli, QString::number(t.TotColli));
    if (model::Trim(t.BolTotfattMoneta).isEmpty())
        t.BolTotfattMoneta = shared::avvio.ValutaNazionale;
    testi.imposta(ctMoneta, t.BolTotfattMoneta);
    // The articles' sum whole, as the articles hold it (never cut to cents): the box is stored as
    // shown. The sum's binary noise goes at the sixth decimal.
    testi.imposta(ctImporto, shared::TestoValoreIntero(std::round(t.ImportoFatturato * 1e6) / 1e6, 2));
    // Box 23 takes the articles' rate whole: a rate its field cannot hold is kept as stored, and a
    // text too wide for the field ("100600,00") gives way to the shortest that fits ("100600").
    QString cambio;
    // A rate of zero or less leaves the box empty.
    if (t.TassoCambio > 0) {
        cambio = shared::FormattaImporto(t.TassoCambio);
        double mostrato = 0;
        // The formatted text is read back to see whether it still gives the same rate: one that
        // formatting has rounded comes back different and takes the path below, as does a text
        // wider than the field.
        if (!shared::LeggiNumero(shared::VirgolaPunto(cambio), mostrato) || mostrato != t.TassoCambio ||
            cambio.size() > t.Bol23Cambio.larghezza) {
            model::NumeroDato(t, "Bol23Cambio", t.Bol23Cambio, t.TassoCambio);
            cambio = shared::SeparatoreLocale(model::NumeroComeLetto(t, "Bol23Cambio", t.Bol23Cambio));
        }
    }
    testi.imposta(ctCambio, cambio);
    if (cumulativa) {
        testi.imposta(ctArticoli, QString::number(*cumulativa));
        testi.imposta(ctFoglio, QStringLiteral(" "));
        testi.imposta(ctFogli, QStringLiteral(" "));
    }
    return testi;
}

bool TotaliMemorizzati(model::Modello& m, const CercaPaeseValuta& paese)
{
    // The sums go into a copy because, with no stored article, only the duty total may reach `m`,
    // and the other header fields must stay as they are.
    model::Modello somme = m;
    const bool articoli = SommaDelleRighe(somme, paese) > 0;
    if (articoli)
        m.Testata = somme.Testata;
    else
        m.Testata.Bol47TotaleImporto = somme.Testata.Bol47TotaleImporto;
    return articoli;
}

std::optional<TotaleNonTenuto> TotaliNelRecord(model::Modello& m, std::optional<int> cumulativa, bool* articoli,
                                               const CercaPaeseValuta& paese)
{
    model::Modello nuovo = m;
    const bool righe = TotaliMemorizzati(nuovo, paese);
    // Set before the totals are checked, so the caller has the answer even when a total is
    // refused.
    if (articoli)
        *articoli = righe;
    // Without a stored article no box is written back: the header keeps its fields, apart from the
    // duty total.
    if (righe) {
        const TestiTestata testi = TestiTotali(nuovo.Testata, cumulativa);
        for (CasellaTestata c : CaselleTotali)
            CasellaDi(c).scrivi(nuovo, testi[c]);
        // The check comes after the boxes have written, since it compares the fields as stored
        // with the texts meant for them. Returning here drops `nuovo` and leaves `m` untouched.
        if (auto totale = TotaleNonTenutoDi(nuovo.Testata, testi))
            return totale;
    }
    m.Testata = nuovo.Testata;
    return std::nullopt;
}

shared::Errore TotaliNelRecordInSalvataggio(model::Modello& m, std::optional<int> cumulativa,
                                            const CercaPaeseValuta& paese)
{
    if (const auto totale = TotaliNelRecord(m, cumulativa, nullptr, paese))
        return {0, totale->messaggio, shared::AvvisoSoloOK, QStringLiteral("SARVEL - ERRORE")};
    return {};
}

model::TotaliInTransazione TotaliDelleRighe(const QString& esito, const model::Modello& modello)
{
    // Shared ownership, because the returned function outlives this call and its copies must use
    // the same memory; the capture also keeps alive the object that `cerca()` points to.
    auto paesi = std::make_shared<PaesiNoti>();
    try {
        paesi->Conosci(modello.ChiaveModello, modello.Articolo.BolFatturaMoneta.str());
    } catch (const dao::Error& e) {
        // The write reads the same rows and says why it cannot; a currency not known here is
        // looked up when met.
        SARVEL_ERRORE_ATTESO(e);
    }
    return [esito, paesi](model::Modello& m) {
        std::optional<int> cumulativa;
        if (m.Testata.BolCumulativa == QLatin1String("S")) {
            // As the header window counts it when it opens the model.
            const model::RecordTestata& t = m.Testata;
            double quanti = 0;
            // A text that is no number counts as 0 and not as absent, so the declaration is still
            // treated as cumulative and its form boxes stay blank.
            cumulativa =
                shared::LeggiNumero(model::Trim(model::NumeroComeLetto(t, "Bol05Articoli", t.Bol05Articoli)), quanti)
                    ? int(quanti)
                    : 0;
        }
        // Only the first line of the message is kept and `esito` takes the place of the rest:
        // "A\nB" with `esito` "C" gives "A\nC".
        if (const auto totale = TotaliNelRecord(m, cumulativa, nullptr, paesi->cerca()))
            return shared::Errore{0, totale->messaggio.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n') + esito,
                                  shared::AvvisoSoloOK, QStringLiteral("SARVEL - ERRORE")};
        return shared::Errore{};
    };
}

PaeseValuta PaesiNoti::operator()(const QString& codice)
{
    const QString chiave = shared::RTrimSpazi(codice);
    const auto trovato = paesi_.find(chiave);
    if (trovato != paesi_.end())
        return trovato->second;
    // The lookup runs before the entry is added, so one that throws stores nothing and the code is
    // tried again when next met.
    return paesi_.emplace(chiave, PaeseDellaValuta(codice)).first->second;
}

void PaesiNoti::Conosci(qint32 chiave, const QString& altra)
{
    std::vector<QString> valute;
    if (!altra.isNull())
        valute.push_back(altra);
    // The codes are gathered first and looked up once the read has ended, so no lookup runs inside
    // the row callback. Repeated currencies need no filtering, as the map answers them.
    LeggiRigheTotali(chiave, [&](const RigaTotali& r) {
        if (r.moneta)
            valute.push_back(*r.moneta);
    });
    for (const QString& valuta : valute)
        (*this)(valuta);
}

} // namespace editor
