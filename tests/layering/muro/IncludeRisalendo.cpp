// Refused: shared/finestre/../../platform/dao/dao.h: No such file or directory
// The data layer reached through a folder of the include path and back up with "..".
#include "shared/finestre/../../platform/dao/dao.h"

int Risale() { return dao::errReadOnly; }
