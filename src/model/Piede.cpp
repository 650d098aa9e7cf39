/*
 * Carries the footer between m.Piede and the current row of RsPiede through one column list, which
 * reading, writing and clearing all walk. Reading takes the row RsPiede stands on, or first seeks
 * the row of the model's key. Writing only assigns fields: starting the insertion or edit and
 * storing the row are left to the caller. A dao::Error raised while reading travels up to the
 * caller, whereas one raised while writing is turned into a returned Errore.
 */
#include "model/Piede.h"

#include "model/dati/Colonne.h"
#include "model/Modello.h"

#include "shared/accesso/DbAccess.h"
#include "platform/dao/dao.h"

namespace model {

using namespace campi;

namespace {

using P = RecordPiede;

// The columns in the order the writer assigns them, after the model's key.
const campi::Colonna<RecordPiede> colonne[] = {
    C<&P::Bol48DilazioniPagamento>("Bol48DilazioniPagamento").con(Pulita),
    C<&P::Bol49Magazzino>("Bol49Magazzino").con(Pulita),
    C<&P::BolBDescrizione1>("BolBDescrizione1").con(Pulita),
    C<&P::BolBDescrizione2>("BolBDescrizione2").con(Pulita),
    C<&P::BolBDescrizione3>("BolBDescrizione3").con(Pulita),
    C<&P::BolBDescrizione4>("BolBDescrizione4").con(Pulita),
    C<&P::BolBDescrizione5>("BolBDescrizione5").con(Pulita),
    C<&P::BolBDescrizione6>("BolBDescrizione6").con(Pulita),
    C<&P::BolBDescrizione7>("BolBDescrizione7").con(Pulita),
    C<&P::Bol50ObbligatoPiva>("Bol50ObbligatoPiva").con(Pulita),
    C<&P::Bol50Descrizione1>("Bol50Descrizione1").con(Pulita),
    C<&P::Bol50Descrizione2>("Bol50Descrizione2").con(Pulita),
    C<&P::Bol50Descrizione3>("Bol50Descrizione3").con(Pulita),
    C<&P::Bol50Firma1>("Bol50Firma1").con(Pulita),
    C<&P::Bol50Firma2>("Bol50Firma2").con(Pulita),
    C<&P::Bol50Rappresentante>("Bol50Rappresentante").con(Pulita),
    C<&P::Bol50Luogo>("Bol50Luogo").con(Pulita),
    C<&P::BolCDescrizione1>("BolCDescrizione1").con(Pulita),
    C<&P::BolCDescrizione2>("BolCDescrizione2").con(Pulita),
    C<&P::BolCDescrizione3>("BolCDescrizione3").con(Pulita),
    C<&P::BolCDescrizione4>("BolCDescrizione4").con(Pulita),
    C<&P::BolCDescrizione5>("BolCDescrizione5").con(Pulita),
    CR<&P::Bol51Ufficio>("Bol51Ufficio", 6).con(Pulita),
    C<&P::Bol52Garanzia>("Bol52Garanzia").con(Pulita),
    C<&P::Bol52Garanzia2>("Bol52Garanzia2").con(Pulita),
    C<&P::Bol52GaranziaCoDice>("Bol52GaranziaCoDice").con(Pulita),
    C<&P::Bol53UfficioDestinazione>("Bol53UfficioDestinazione").con(Pulita),
    C<&P::Bol54Firma1>("Bol54Firma1").con(Pulita),
    C<&P::Bol54Firma2>("Bol54Firma2").con(Pulita),
    C<&P::Bol54Firma3>("Bol54Firma3").con(Pulita),
    C<&P::Bol54Firma4>("Bol54Firma4").con(Pulita),
    C<&P::Bol54Firma5>("Bol54Firma5").con(Pulita),
    C<&P::Bol54Luogo>("Bol54Luogo").con(Pulita),
    C<&P::BolDRisultato>("BolDRisultato").con(Pulita),
    C<&P::BolDPiombi>("BolDPiombi").con(Pulita),
    C<&P::BolDMarche>("BolDMarche").con(Pulita),
    C<&P::BolDFirma1>("BolDFirma1").con(Pulita),
    C<&P::BolDFirma2>("BolDFirma2").con(Pulita),
    C<&P::BolDFirma3>("BolDFirma3").con(Pulita),
    C<&P::BolDFirma4>("BolDFirma4").con(Pulita),
    C<&P::BolDTimbro1>("BolDTimbro1").con(Pulita),
    C<&P::BolDTimbro2>("BolDTimbro2").con(Pulita),
    C<&P::BolDTimbro3>("BolDTimbro3").con(Pulita),
    C<&P::BolDTimbro4>("BolDTimbro4").con(Pulita),
    C<&P::BolDTimbro5>("BolDTimbro5").con(Pulita),
    C<&P::BolDTimbro6>("BolDTimbro6").con(Pulita),
    C<&P::BolDTimbro7>("BolDTimbro7").con(Pulita),
    C<&P::BolDTimbro8>("BolDTimbro8").con(Pulita),
    // The guarantee: entry 1 of each list; the clearing of the boxes keeps it.
    CE<&P::BolGarTip, 1>("BolGarTip").con(NullStr),
    CE<&P::BolGarNum, 1>("BolGarNum").con(NullStr),
    CE<&P::BolGarAltr, 1>("BolGarAltr").con(NullStr),
    CE<&P::BolGarAcc, 1>("BolGarAcc").con(NullStr),
    CE<&P::BolGarUff, 1>("BolGarUff").con(NullStr),
    CE<&P::BolGarImp, 1>("BolGarImp", Conversione::Diretta),
    CR<&P::BolGarNvl>("BolGarNvl", 3, Conversione::Diretta),
};

} // namespace

// The span points into the constant list above, so it stays valid for the whole run, and a column
// added there reaches reading, writing and clearing together.
std::span<const campi::Colonna<RecordPiede>> ColonnePiede() { return colonne; }

// The BolGar entries lack the Pulita mark that the others carry, which is how the guarantee
// survives this clearing.
void PulisciPiede(Modello& m) { PulisciColonne(ColonnePiede(), m.Piede); }

void LeggiPiede(Modello& m, TabelleModello& tab)
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(tab.RsPiede))
        return;
    LeggiColonne(*tab.RsPiede, ColonnePiede(), m.Piede);
    // The fields have fixed widths: a stored text of 20 characters exceeds the 17 of
    // Bol48DilazioniPagamento, and without the remembered text a later save would shorten a column
    // nobody had changed.
    RicordaNumeri(*tab.RsPiede, ColonnePiede(), m.Piede);
}

void CercaELeggiPiede(Modello& m, TabelleModello& tab)
{
    if (!tab.RsPiede)
        return;
    // When the key has no row the copy is skipped, so m.Piede may still hold the footer of another
    // model.
    tab.RsPiede->seek(QStringLiteral("="), m.ChiaveModello);
    if (!tab.RsPiede->noMatch())
        LeggiPiede(m, tab);
}

shared::Errore ScriviPiede(Modello& m, TabelleModello& tab, qint32 chiave)
{
    try {
        dao::Recordset& rs = Tabella(tab.RsPiede);
        // The key comes from the argument, not from m.ChiaveModello, and goes first: if it is
        // refused, no box has been assigned yet.
        Scrivi(rs, "BolBaseRif", chiave);
        ScriviColonne(rs, ColonnePiede(), m.Piede);
    } catch (const dao::Error& e) {
        // Fields assigned before the refusal are not undone here, so the caller must drop the
        // pending row or roll back.
        return {e.number(), QStringLiteral("ERRORE NEL SALVATAGGIO DATI DEL PIEDE")};
    }
    return {};
}

} // namespace model
