#pragma once
// A folder that cannot be written, as each account meets one: for root (whom a folder's rights do
// not stop) the case's own small disk remounted read-only, for a normal user the folder's rights
// taken away (it can be read and entered only), as a folder of another user's. The rights come back
// when it goes, so that its temporary folder can be removed.

#include "support/disco.h"

#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace testsupport {

class SoloLettura {
public:
    // `cartella`: a folder on `disco`.
    SoloLettura(const DiscoVero& disco, QString cartella) : disco_(disco), cartella_(std::move(cartella)) {}
    ~SoloLettura()
    {
        if (diritti_)
            ::chmod(QFile::encodeName(cartella_).constData(), 0755);
    }
    SoloLettura(const SoloLettura&) = delete;
    SoloLettura& operator=(const SoloLettura&) = delete;

    // Where it can be had: root with its disk mounted, or a normal user.
    static bool possibile(const DiscoVero& disco) { return disco.montato() || ::geteuid() != 0; }
    // From now on the folder cannot be written; false when that could not be done.
    bool rendi()
    {
        if (disco_.montato())
            return ::mount(nullptr, QFile::encodeName(disco_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                           nullptr) == 0;
        diritti_ = ::geteuid() != 0 && ::chmod(QFile::encodeName(cartella_).constData(), 0555) == 0;
        return diritti_;
    }

private:
    const DiscoVero& disco_;
    const QString cartella_;
    bool diritti_ = false;
};

} // namespace testsupport

// Ends the case where no folder that cannot be written can be had (root where nothing can be
// mounted).
#define SARVEL_SOLO_LETTURA(disco)                                                                                     \
    do {                                                                                                               \
        if (!::testsupport::SoloLettura::possibile(disco))                                                             \
            SARVEL_DISCO_VERO(disco);                                                                                  \
    } while (false)
