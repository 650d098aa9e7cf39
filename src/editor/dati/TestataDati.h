#pragma once
// Table access of the header window: the header and footer rows of the model being opened,
// sought and kept in edit (their record locks keep other programs out until the save or the
// abandon), the operation codes and the fields of a code the header reads from the customs
// table, and the deferred-payment account of box 48.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace model {
struct Modello;
struct TabelleModello;
} // namespace model

namespace editor {

// Seeks the header row of model `chiave` in the open header table, which then stands on it:
// false when missing. Throws dao::Error when the table cannot be read.
bool TrovaTestata(model::TabelleModello& tabelle, qint32 chiave);
// The same for the footer row in the footer table.
bool TrovaPiede(model::TabelleModello& tabelle, qint32 chiave);
// Puts the header row the table stands on in edit (its record lock). Throws dao::Error.
void BloccaTestata(model::TabelleModello& tabelle);
// Puts the footer row in edit; throws dao::Error, "no current record" when the last seek of the
// footer found none.
void BloccaPiede(model::TabelleModello& tabelle);
// Drops the edit of the header and footer rows (their locks go); a failure is traced and passed
// over.
void RilasciaTestataPiede(model::TabelleModello& tabelle);

// The customs office `codice` recorded in DoganeEDI with `descrizione` when it is not there yet;
// any error is traced and passed over (the declaration is saved already).
void RegistraUfficioEdi(const QString& codice, const QString& descrizione);

// The first `quanti` codes of the customs table open in shared::ricerche (RsTabDog), in the
// order of its primary index, from the first not below a blank. A read that fails is traced and
// passed over: the codes read until then.
QStringList PrimiCodiciTabDog(int quanti);

// The text of field `nome` of the row the customs table open in shared::ricerche (RsTabDog)
// stands on, as a box shows it (Null as one blank); a field that cannot be read reads as a blank
// box.
QString TestoCampoTabDog(const char* nome);

// The deferred-payment account `codice` can be used today: found, its validity begun and not
// ended. Leaves its G code in the header's BolContoDebito and its optional texts in box 50 of the
// footer. A blank code is usable.
bool ControllaContoDebito(model::Modello& m, const QString& codice);

} // namespace editor
