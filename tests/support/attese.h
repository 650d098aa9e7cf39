#pragma once
// Waits of the tests on the event itself, never by polling: a file appearing, a process ending.
#include <QString>

namespace testsupport {

// Waits until `percorso` exists (a change of its folder wakes the wait), at most `ms`
// milliseconds. True when it exists.
bool AttendiFile(const QString& percorso, int ms = 10000);

// Waits until process `pid` (any process, not only a child) has ended, at most `ms`
// milliseconds. True when it has ended or does not exist.
bool AttendiFineProcesso(qint64 pid, int ms = 10000);

} // namespace testsupport
