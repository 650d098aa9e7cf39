#include "shared/servizi/Ini.h"

#include "platform/os/folders.h"
#include "platform/os/profile.h"

namespace shared {

QString LeggiIni(const QString& file, const QString& section, const QString& key)
{
    return os::readProfileString(file, section, key);
}

void ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    os::writeProfileString(file, section, key, value); // a value that cannot be written is lost
}

QString CartellaWindows() { return os::userConfigFolder(); }

} // namespace shared
