// Compiled with the include path of the data layer: its own folder is found.
#include "platform/dao/dao.h"
