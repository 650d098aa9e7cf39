#pragma once
// Runs of programs on this computer as the record locks know them: a process and when it started.
#include <QtGlobal>

namespace dao {

// When this process started (clock ticks since boot), 0 when unknown.
qint64 processStart();
// Whether the process `pid` that started at `start` still runs on this computer (a number given
// to another process since is not it).
bool runAlive(qint64 pid, qint64 start);

} // namespace dao
