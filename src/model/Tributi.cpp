#include "model/Tributi.h"

#include "model/dati/Colonne.h"
#include "model/dati/Righe.h"
#include "model/Modello.h"

#include "shared/servizi/Formato.h"
#include "platform/dao/dao.h"

namespace model {

using namespace campi;

namespace {

using R = RecordTributi;

// Lines 1 to 8 of box 47 and the total, in the order the writer assigns them after the model's
// key and the article number.
const campi::Colonna<RecordTributi> colonne[] = {
    CR<&R::Bol47Tributo>("Bol47Tributo", LineeTributi).con(Pulita),
    CR<&R::Bol47Imponibile>("Bol47Imponibile", LineeTributi).con(Pulita),
    CR<&R::Bol47Aliquota>("Bol47Aliquota", LineeTributi).con(Pulita),
    CR<&R::Bol47Importo>("Bol47Importo", LineeTributi).con(Pulita),
    CR<&R::Bol47Pagamento>("Bol47Pagamento", LineeTributi).con(Pulita),
    CR<&R::Bol47Calcolo>("Bol47Calcolo", LineeTributi).con(Pulita),
    C<&R::Bol47TotaleImporto>("Bol47TotaleImporto").con(Pulita),
    C<&R::Bol47TotalePagamento>("Bol47TotalePagamento").con(Pulita),
};

} // namespace

std::span<const campi::Colonna<RecordTributi>> ColonneTributi() { return colonne; }

void PulisciTributi(Modello& m)
{
    PulisciColonne(ColonneTributi(), m.TributiArticolo);
    m.TributiArticolo.NumeriLetti.clear();
    m.ImportiTributi = RecordImportiTributi{};
    RecordTestata& t = m.Testata;
    t.Bol47TotImportoA = t.Bol47TotImportoF = t.Bol47TotImportoG = t.Bol47TotImportoL = 0;
    t.Bol47TotImportoN = t.Bol47TotImportoS = t.Bol47TotImportoX = 0;
    t.Bol47TotaleImporto = 0;
}

namespace {

// Each line with a duty code shows its amount ("0.00" when blank) and its numbers right-aligned;
// a line without one is blank but for its calculation kind.
void NormalizzaLinee(RecordTributi& r)
{
    for (int n = 1; n <= LineeTributi; ++n) {
        if (r.Bol47Tributo[n].vuoto()) {
            r.Bol47Imponibile[n].pulisci();
            r.Bol47Aliquota[n].pulisci();
            r.Bol47Importo[n].pulisci();
            r.Bol47Pagamento[n].pulisci();
            continue;
        }
        if (r.Bol47Importo[n].vuoto())
            r.Bol47Importo[n] = QStringLiteral("0.00");
        r.Bol47Imponibile[n] = shared::AllineaDestra(r.Bol47Imponibile[n], 10);
        r.Bol47Aliquota[n] = shared::AllineaDestra(r.Bol47Aliquota[n], 10);
        r.Bol47Importo[n] = shared::AllineaDestra(r.Bol47Importo[n], 10);
    }
}

} // namespace

void LeggiTributi(Modello& m, TabelleModello& tab)
{
    // A closed table has no row to read: the record keeps its lines, which are still normalised.
    if (TabellaAperta(tab.RsTributi))
        LeggiTributi(m, *tab.RsTributi);
    else
        NormalizzaLinee(m.TributiArticolo);
}

void LeggiTributi(Modello& m, dao::Recordset& rs)
{
    RecordTributi& r = m.TributiArticolo;
    LeggiColonne(rs, ColonneTributi(), r);
    NormalizzaLinee(r);
    RicordaNumeri(rs, ColonneTributi(), r);
}

void ScriviTributi(Modello& m, TabelleModello& tab, qint32 chiave, int articolo)
{
    dao::Recordset& rs = Tabella(tab.RsTributi);
    Scrivi(rs, "BolBaseRif", chiave);
    Scrivi(rs, "Bol32Articolo", articolo);
    ScriviColonne(rs, ColonneTributi(), m.TributiArticolo);
}

void SpostaTributi(dao::Recordset& rs, int articolo)
{
    // One record for every move: the read fills each of its fields in place (an article's rows
    // move forty at a time).
    static thread_local RecordTributi r;
    LeggiColonne(rs, ColonneTributi(), r);
    NormalizzaLinee(r);
    RicordaNumeri(rs, ColonneTributi(), r);
    rs.edit();
    ScriviColonne(rs, ColonneTributi(), r);
    Scrivi(rs, "Bol32Articolo", articolo);
    rs.update();
}

} // namespace model
