#pragma once
// Places of inspection (LUOGOVISITA): the code of the place and its customs code, six digits of the
// office and one further character packed into Descrizione ("000123A"), on the code tables'
// record editor. Enter, Up and Down move between the two boxes; a code left in CodiceRicerca by
// the caller opens in the key box; the delete runs outside any transaction.
#include "shared/finestre/EditorRecord.h"

namespace tables {

// The customs code written for an office-code box and a suffix box: the office code zero-padded
// to 6 (one whose value is 0 as typed), the first character of the suffix as the 7th; one blank
// when the office-code box is blank.
QString CodiceLuogoVisita(const QString& ufficio, const QString& suffisso);
// The two boxes of a stored Descrizione: the first 6 characters as a number (leading zeros kept,
// "0" for a text that is no number; a blank description shows an empty box) and the 7th trimmed.
QString UfficioLuogoVisita(const QVariant& descrizione);
QString SuffissoLuogoVisita(const QVariant& descrizione);

class AggLuogV : public shared::EditorRecord {
public:
    AggLuogV();

protected:
    void PreparaConferma() override;
    void ScriviAltro(shared::RigaTabella& riga, bool nuova) override;
};

// Shown modally on the place in CodiceRicerca (the header window's menu empties it first).
void MostraAggLuogV();

} // namespace tables
