#pragma once
// Processes: other programs started from an argument list, and whether a process still runs.
#include <QString>
#include <QStringList>

namespace os {

// True when process `pid` is alive and runs the executable `executable` (a script counts
// through its interpreter's arguments). Reads /proc.
bool processRuns(qint64 pid, const QString& executable);

// Starts `executable` detached with `arguments`, never through a shell, and only when it is an
// executable file. Its process id, or 0 when it could not be started.
qint64 startProgram(const QString& executable, const QStringList& arguments);

} // namespace os
