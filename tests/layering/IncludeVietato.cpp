// Compiled with the include path of the data layer, which may not use the shared services: the
// include below must not be found.
#include "shared/servizi/Formato.h"
