#pragma once
// The offices of exit window: UFFICIUSCITA on the code tables' record editor. Box 29's text, the
// office's EU reference with its EDI description, three offices of passage (box 51), the office of
// destination (box 53) and the eight transport modes admitted. Countries, EU offices and modes are
// checked as their boxes are left; a caller's code is preset in the key box, and the office
// confirmed last (else the code handed in) is handed back in CodiceRicerca.
#include "shared/finestre/EditorRecord.h"

#include <map>

namespace tables {

class AggUffici : public shared::EditorRecord {
public:
    enum Casella : int {
        cDescrizione = 1,
        cNazione,
        cDogana,
        cDescrizioneEdi,
        cPassaggio1,
        cNazione1,
        cDogana1,
        cPassaggio2,
        cNazione2,
        cDogana2,
        cPassaggio3,
        cNazione3,
        cDogana3,
        cDestinazione,
        cMezzo1,
        cMezzo8 = cMezzo1 + 7
    };

    AggUffici();

protected:
    void Form_Unload(int& Cancel) override;
    void ControllaCampo(int i) override;
    void Ricerca() override;
    void PreparaConferma() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
    void DopoConferma() override;

private:
    // Text put into a box by the window, cut to the box's maximum length as typing is.
    void Metti(int i, const QString& testo);

    QString codiceUscita_; // handed back: the office confirmed last, else the code handed in
};

// Leaving box i: its error, or the texts other boxes (or itself) take from the lookup.
struct EsitoUfficio {
    shared::EsitoCasella esito;
    std::map<int, QString> caselle;
};
EsitoUfficio ControllaCasellaUfficio(int i, const shared::CaselleRecord::Testi& testi);

// True when the text of a country box names no country (CercaNazione, mode 1: a numeric text is
// padded to three digits); otherwise NazioneTrovata is that country.
bool NazioneErrata(const QString& testo);

// MEZZI from the eight mode boxes: the modes given, packed to the left, then one blank.
QString MezziUfficio(const QStringList& modi);

// Shows the offices of exit window modally on CodiceRicerca.
void MostraAggUffici();

} // namespace tables
