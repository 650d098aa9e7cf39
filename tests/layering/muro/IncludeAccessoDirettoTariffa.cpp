// Refused: (tariff/dati/AccessoDiretto|platform/dao/dao)\.h: No such file
// A window including the tariff's table access on the data layer's own databases.
#include "tariff/dati/AccessoDiretto.h"
