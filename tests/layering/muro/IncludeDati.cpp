// Refused: shared/dati/Registri.h: No such file
// A window including what the table access reaches inside the handles.
#include "shared/dati/Registri.h"
