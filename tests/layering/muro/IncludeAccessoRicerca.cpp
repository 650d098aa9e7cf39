// Refused: (search/dati/AccessoDiretto|platform/dao/dao)\.h: No such file
// A window including the declaration search's table access on the data layer's own databases.
#include "search/dati/AccessoDiretto.h"
