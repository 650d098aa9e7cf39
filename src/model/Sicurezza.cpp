/*
 * Moves the security data between m.Sicurezza and the current row of the shared recordset RsSicur,
 * which is not one of the model's own TabelleModello. The text columns go through one list used
 * for reading, writing and clearing, while the flag BolSicSiNo is converted by hand in each
 * routine. No key is sought or written here, so the caller must already have RsSicur on the right
 * row, and in insertion or edit before a write.
 */
#include "model/Sicurezza.h"

#include "model/dati/Colonne.h"
#include "model/Modello.h"

#include "shared/accesso/DbAccess.h"
#include "platform/dao/dao.h"

namespace model {

using namespace campi;

namespace {

using S = RecordSicurezza;
// Shared by every entry of the list, so a change here alters the conversion of all the text
// columns at once.
constexpr auto Pulito = Conversione::TestoPulito;

// The text columns in the order of the table; the flag BolSicSiNo ("S" / "N") is code.
const campi::Colonna<RecordSicurezza> colonne[] = {
    C<&S::BolSicCircPart>("BolSicCircPart", Pulito).con(NullStr | Pulita),
    C<&S::BolSicLuoCariCod>("BolSicLuoCariCod", Pulito).con(NullStr | Pulita),
    C<&S::BolSicLuoCariDes>("BolSicLuoCariDes", Pulito).con(NullStr | Pulita),
    C<&S::BolSicPagam>("BolSicPagam", Pulito).con(NullStr | Pulita),
    C<&S::BolSicLuoScarCod>("BolSicLuoScarCod", Pulito).con(NullStr | Pulita),
    C<&S::BolSicLuoScarDes>("BolSicLuoScarDes", Pulito).con(NullStr | Pulita),
    C<&S::BolSicCodUN>("BolSicCodUN", Pulito).con(NullStr | Pulita),
    C<&S::BolSicRifUnico>("BolSicRifUnico", Pulito).con(NullStr | Pulita),
    C<&S::BolSicRifMezzo>("BolSicRifMezzo", Pulito).con(NullStr | Pulita),
    C<&S::BolSicNaz1>("BolSicNaz1", Pulito).con(NullStr | Pulita),
    C<&S::BolSicNaz2>("BolSicNaz2", Pulito).con(NullStr | Pulita),
    C<&S::BolSicNaz3>("BolSicNaz3", Pulito).con(NullStr | Pulita),
    C<&S::BolSicNaz4>("BolSicNaz4", Pulito).con(NullStr | Pulita),
    C<&S::BolSicNaz5>("BolSicNaz5", Pulito).con(NullStr | Pulita),
    C<&S::BolSicNaz6>("BolSicNaz6", Pulito).con(NullStr | Pulita),
    C<&S::BolSicSpeEORI>("BolSicSpeEORI", Pulito).con(NullStr | Pulita),
    C<&S::BolSicSpeNome>("BolSicSpeNome", Pulito).con(NullStr | Pulita),
    C<&S::BolSicSpeIndi>("BolSicSpeIndi", Pulito).con(NullStr | Pulita),
    C<&S::BolSicSpeCAP>("BolSicSpeCAP", Pulito).con(NullStr | Pulita),
    C<&S::BolSicSpeLoca>("BolSicSpeLoca", Pulito).con(NullStr | Pulita),
    C<&S::BolSicSpeNazi>("BolSicSpeNazi", Pulito).con(NullStr | Pulita),
    C<&S::BolSicDesEORI>("BolSicDesEORI", Pulito).con(NullStr | Pulita),
    C<&S::BolSicDesNome>("BolSicDesNome", Pulito).con(NullStr | Pulita),
    C<&S::BolSicDesIndi>("BolSicDesIndi", Pulito).con(NullStr | Pulita),
    C<&S::BolSicDesCAP>("BolSicDesCAP", Pulito).con(NullStr | Pulita),
    C<&S::BolSicDesLoca>("BolSicDesLoca", Pulito).con(NullStr | Pulita),
    C<&S::BolSicDesNazi>("BolSicDesNazi", Pulito).con(NullStr | Pulita),
    C<&S::BolSicTraEORI>("BolSicTraEORI", Pulito).con(NullStr | Pulita),
    C<&S::BolSicTraNome>("BolSicTraNome", Pulito).con(NullStr | Pulita),
    C<&S::BolSicTraIndi>("BolSicTraIndi", Pulito).con(NullStr | Pulita),
    C<&S::BolSicTraCAP>("BolSicTraCAP", Pulito).con(NullStr | Pulita),
    C<&S::BolSicTraLoca>("BolSicTraLoca", Pulito).con(NullStr | Pulita),
    C<&S::BolSicTraNazi>("BolSicTraNazi", Pulito).con(NullStr | Pulita),
};

} // namespace

std::span<const campi::Colonna<RecordSicurezza>> ColonneSicurezza() { return colonne; }

// The flag is outside the column list, so it has to be reset separately.
void PulisciSicurezza(Modello& m)
{
    m.Sicurezza.BolSicSiNo = false;
    PulisciColonne(ColonneSicurezza(), m.Sicurezza);
    // Texts remembered from an earlier row must not outlive its fields; they also take part in the
    // record's comparison, where leftovers would make a blanked record differ from a new one.
    m.Sicurezza.NumeriLetti.clear();
}

void LeggiSicurezza(Modello& m)
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(shared::tabelleComuni.RsSicur))
        return;
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    RecordSicurezza& s = m.Sicurezza;
    // The match is exact and case-sensitive: "S" gives true, while "N", "s" or an empty text gives
    // false.
    s.BolSicSiNo = shared::NullStr(ValoreONull(rs, "BolSicSiNo")) == QLatin1String("S");
    LeggiColonne(rs, ColonneSicurezza(), s);
    // Keeps overlong texts beside the shortened fields: 40 stored characters under BolSicSpeNome
    // exceed its 35, and an unchanged field must not cost the column the rest.
    RicordaNumeri(rs, ColonneSicurezza(), s);
}

shared::Errore ScriviSicurezza(Modello& m)
{
    RecordSicurezza& s = m.Sicurezza;
    try {
        dao::Recordset& rs = Tabella(shared::tabelleComuni.RsSicur);
        // A false flag is stored as an explicit "N", so a row whose flag held some other text
        // comes out of a read and a write with "N".
        Scrivi(rs, "BolSicSiNo", s.BolSicSiNo ? QStringLiteral("S") : QStringLiteral("N"));
        ScriviColonne(rs, ColonneSicurezza(), s);
    } catch (const dao::Error& e) {
        // Only dao::Error is converted, keeping its number under a fixed text; fields already
        // assigned stay in the pending row for the caller to discard.
        return {e.number(), QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA SICUREZZA")};
    }
    return {};
}

} // namespace model
