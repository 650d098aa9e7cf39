// Refused: (catalogue/dati/AccessoDiretto|platform/dao/dao)\.h: No such file
// A window including the start-up's table access on the data layer's own databases.
#include "catalogue/dati/AccessoDiretto.h"
