// Refused: (parties/dati/AccessoDiretto|platform/dao/dao)\.h: No such file
// A window including the parties' table access on the data layer's own recordsets.
#include "parties/dati/AccessoDiretto.h"
