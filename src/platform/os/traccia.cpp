#include "platform/os/traccia.h"

namespace os {

// Qt's default handler writes to standard error; info and up are on by default.
Q_LOGGING_CATEGORY(traccia, "sarvelex", QtInfoMsg)

} // namespace os
