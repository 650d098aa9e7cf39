#pragma once
// The one reset of the program-wide state. Each state object is a struct whose members carry
// their start values, with one instance. The line
//     SARVEL_STATO(istanza);
// beside the instance, in the header that declares it, joins it to AzzeraStatoProgramma: any
// program or test that uses the instance includes that header, so the instance is reset. State
// of one source file stays in that file's unnamed namespace with the same line: the registration
// sits in the object file of the routines that use the state, so it is linked wherever they are.

namespace shared {

using Azzeramento = void (*)();

// Adds a reset to the list AzzeraStatoProgramma runs. Returns true.
bool RegistraAzzeramento(Azzeramento azzera);

// Returns every registered state object to its start values, the last registered first.
void AzzeraStatoProgramma();

} // namespace shared

#define SARVEL_STATO(istanza)                                                                                          \
    inline const bool statoRegistrato_##istanza = ::shared::RegistraAzzeramento([] { istanza = {}; })
