// Refused: model/dati/Campi.h: No such file
// A window including the model store's reads and writes on the data layer's recordsets.
#include "model/dati/Campi.h"
