#pragma once
// List of the parties matched by a text search (ClientiTrovati), to pick one.
#include "platform/forms/forms.h"
#include "shared/accesso/Clienti.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <QStringList>

namespace shared {

class EleCli : public forms::Form {
public:
    EleCli();

    forms::ListBox Lista1{*this, "Lista1", {45, 0, 11490, 4050}};
    forms::ControlArray<forms::CommandButton> Cmde{*this, "Cmde"};

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void Cmde_Click(int Index);

    TastiFinestra tasti_; // no ring: F2 alone
};

// One row of the list: VAT number (fiscal code when blank), "-", name, address, postcode, town,
// province and country in fixed columns.
QString RigaEleCli(const RecordCliente& c);
// The rows of the parties of ClientiTrovati (slots 1..30 with a code above 0), in slot order.
// Reads each party into ClienteTrovato; `slot` gets the slot of each row.
QStringList RigheEleCli(QList<int>* slot = nullptr);

// Shows the list modally; afterwards ClienteTrovato holds the party chosen, CliCodice 0 for none.
void MostraEleCli();

// Prefix search on the acronym; True when no party matches. More than one match: EleCli. A
// registry that cannot be read is reported and gives False with no party chosen (CliCodice 0),
// as a list left without a choice: nothing is filled in and no new party is offered.
bool CercaClientePerAcronimo(const QString& testo);
// Search by VAT number or fiscal code, the same way.
bool CercaClientePerPartitaIva(const QString& testo);

} // namespace shared
