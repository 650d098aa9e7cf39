// Refused: platform/dao/dao.h: No such file
// A window including the data layer.
#include "platform/dao/dao.h"
