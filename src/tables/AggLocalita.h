#pragma once
// Italian localities (LOCALITA): one row per locality and postcode, with province, dialling prefix
// and region, on the code tables' record editor. The key box gives the locality: the first one that
// starts with the typed text is shown, at its lowest postcode. Opened by the party entry with a
// locality or a postcode, the window is a picker: its confirm hands the row back through
// tables::localita and closes it.
#include "shared/finestre/EditorRecord.h"

#include <array>

namespace tables {

// The twenty regions: the three-letter code followed at once by the name, in the list's order.
const std::array<QString, 20>& TabellaRegioni();
// Mode 1: the name of a region code; mode 2: the code of a region name; "" when none matches.
QString ConvertiRegione(int modo, const QString& testo);

enum CasellaLocalita : int { cCap = 1, cProvincia = 2, cPrefisso = 3 };
// The check of a box: the postcode needs five characters (error 1); the province must be in
// PROVINCIE (error 2; its description in the detail when it is).
shared::EsitoCasella ControllaCasellaLocalita(int casella, const shared::TestiCaselle<int>& testi);

class AggLocalita : public shared::EditorRecord {
public:
    AggLocalita();

    forms::ComboBox Combo1;
    forms::Label DesProv;

    bool LocalitaPreimpostata() const { return preimpostata_; }

protected:
    void DopoApertura() override;
    void PulisciCampi() override;
    void ChiaveLasciata(const QString& codice) override;
    bool CercaCodice(const QString& codice) override;
    QVariantList Chiave() const override;
    void MostraAltro(const shared::RigaTabella& riga) override;
    void Ricerca() override;
    void ControllaCampo(int i) override;
    void PreparaConferma() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
    void DopoConferma() override;
    void Uscita() override;

private:
    void MostraRegione(int indice);
    // A text put into a box, cut to its maximum length as typing is.
    static void Metti(forms::TextBox& box, const QString& testo);

    bool preimpostata_ = false;
    QString regioneLetta_;       // the region code of the row shown
    bool regioneScelta_ = false; // the user picked an entry of the list since
    bool regioneInCorso_ = false;
};

// Shown modally; the caller sets CapLocalita and NomeLocalita (both empty: maintenance) and reads
// the three results of tables::localita afterwards.
void MostraAggLocalita();

} // namespace tables
