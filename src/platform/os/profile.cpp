#include "platform/os/profile.h"

#include "platform/os/newfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <vector>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// One line of the file: its bytes without the line break, and the break itself ("", "\n", "\r\n").
struct Riga {
    QByteArray testo;
    QByteArray fine;
};

std::vector<Riga> spezza(const QByteArray& dati)
{
    std::vector<Riga> righe;
    qsizetype inizio = 0;
    while (inizio < dati.size()) {
        qsizetype nl = dati.indexOf('\n', inizio);
        Riga r;
        if (nl < 0) {
            r.testo = dati.mid(inizio);
            inizio = dati.size();
        } else {
            qsizetype fineTesto = nl;
            if (fineTesto > inizio && dati.at(fineTesto - 1) == '\r')
                --fineTesto;
            r.testo = dati.mid(inizio, fineTesto - inizio);
            r.fine = dati.mid(fineTesto, nl + 1 - fineTesto);
            inizio = nl + 1;
        }
        righe.push_back(r);
    }
    if (!righe.empty() && righe.front().testo.startsWith("\xEF\xBB\xBF"))
        righe.front().testo.remove(0, 3); // a UTF-8 mark is not part of the first line's text
    return righe;
}

// Text of a piece of a line: UTF-8 when valid, otherwise Latin-1.
QString decodifica(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString testo = utf8.decode(bytes);
    if (!utf8.hasError())
        return testo;
    return QString::fromLatin1(bytes);
}

bool stessoNome(const QByteArray& bytes, const QString& nome)
{
    return decodifica(bytes.trimmed()).compare(nome.trimmed(), Qt::CaseInsensitive) == 0;
}

// Name of a section header line, or nothing for other lines.
std::optional<QByteArray> sezioneDi(const QByteArray& testo)
{
    const QByteArray t = testo.trimmed();
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype chiusa = t.indexOf(']');
    return t.mid(1, chiusa < 0 ? -1 : chiusa - 1);
}

bool commento(const QByteArray& testo)
{
    const QByteArray t = testo.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Index of the line holding `key` in `section`, and the range of the section's lines.
struct Posizione {
    int sezione = -1; // header line of the section
    int ultima = -1;  // last line of the section that is not blank
    int chiave = -1;  // line of the key
};

Posizione cerca(const std::vector<Riga>& righe, const QString& section, const QString& key)
{
    Posizione p;
    bool dentro = false;
    for (int i = 0; i < int(righe.size()); ++i) {
        const QByteArray& testo = righe[size_t(i)].testo;
        if (auto nome = sezioneDi(testo)) {
            if (dentro)
                break; // the first section of the name is the one that counts
            if (stessoNome(*nome, section)) {
                dentro = true;
                p.sezione = p.ultima = i;
            }
            continue;
        }
        if (!dentro)
            continue;
        if (!testo.trimmed().isEmpty())
            p.ultima = i;
        if (p.chiave >= 0 || commento(testo))
            continue;
        qsizetype uguale = testo.indexOf('=');
        if (uguale >= 0 && stessoNome(testo.left(uguale), key))
            p.chiave = i;
    }
    return p;
}

ProfileError erroreApertura(int codice)
{
    return codice == ENOENT || codice == ENOTDIR ? ProfileError::Missing : ProfileError::Unreadable;
}

// The whole file into `dati` (and its status into `info`). Only a regular file of at most
// maxProfileSize bytes is read: a FIFO would block the read for ever, a device (a link to
// /dev/zero) would never end it.
ProfileError leggiFile(const QString& file, QByteArray& dati, struct stat* info = nullptr)
{
    dati.clear();
    const QByteArray nome = QFile::encodeName(file);
    struct stat st {};
    if (::stat(nome.constData(), &st) != 0)
        return erroreApertura(errno);
    if (!S_ISREG(st.st_mode))
        return ProfileError::NotRegular;
    if (st.st_size > maxProfileSize)
        return ProfileError::TooLarge;
    // Not blocking: the name may have become a FIFO since the look above.
    const int fd = ::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return erroreApertura(errno);
    ProfileError esito = ProfileError::None;
    if (::fstat(fd, &st) != 0)
        esito = ProfileError::Unreadable;
    else if (!S_ISREG(st.st_mode))
        esito = ProfileError::NotRegular;
    else {
        dati.resize(qsizetype(st.st_size) + 1);
        qsizetype letti = 0;
        for (;;) {
            if (letti == dati.size()) {
                if (letti > maxProfileSize)
                    break;
                dati.resize(std::min<qsizetype>(dati.size() * 2, maxProfileSize + 1));
            }
            const ssize_t n = ::read(fd, dati.data() + letti, size_t(dati.size() - letti));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                esito = ProfileError::Unreadable;
                break;
            }
            if (n == 0)
                break;
            letti += n;
        }
        dati.truncate(letti);
        if (esito == ProfileError::None && letti > maxProfileSize)
            esito = ProfileError::TooLarge; // grown while read
    }
    ::close(fd);
    if (esito != ProfileError::None)
        dati.clear();
    else if (info)
        *info = st;
    return esito;
}

bool scriviTutto(int fd, const QByteArray& dati)
{
    qsizetype scritti = 0;
    while (scritti < dati.size()) {
        const ssize_t n = ::pwrite(fd, dati.constData() + scritti, size_t(dati.size() - scritti), off_t(scritti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        scritti += n;
    }
    return true;
}

enum class Sostituzione { Fatta, NonConserva, Fallita };

// Replaces the file by a new one written whole (NewFile) and moved over it, with the owner, group
// and mode of the old one; NonConserva when the new file could not take them (or could not be
// made in the folder). `errore`: the system's error number of a failure.
Sostituzione sostituisci(const QString& file, const QByteArray& uscita, const struct stat& vecchio, int& errore)
{
    NewFile nuovo;
    errore = nuovo.createReplacing(file);
    if (errore)
        return Sostituzione::NonConserva;
    // The new file has taken what it could of the old one (NewFile::createReplacing). Its rights
    // to read and write are the old ones; the execute bits aside, where a share shows a file's DOS
    // attributes (the archive bit, set again by the server as it likes): no user reads a settings
    // file by them.
    struct stat st {};
    constexpr mode_t esecuzione = S_IXUSR | S_IXGRP | S_IXOTH;
    const bool conserva = ::fstat(int(nuovo.handle()), &st) == 0 && st.st_uid == vecchio.st_uid &&
                          st.st_gid == vecchio.st_gid && ((st.st_mode ^ vecchio.st_mode) & 07777 & ~esecuzione) == 0;
    if (!conserva) {
        nuovo.drop();
        return Sostituzione::NonConserva;
    }
    nuovo.write(uscita);
    if (nuovo.finish())
        return Sostituzione::Fatta;
    errore = nuovo.systemError();
    return Sostituzione::Fallita;
}

// Cuts the file open as `fd` to `size` bytes; 0 or the system's error number.
int taglia(int fd, off_t size)
{
    if (const int errore = stepFailureForTests(OutputStep::Cut))
        return errore;
    return ::ftruncate(fd, size) == 0 ? 0 : (errno ? errno : EIO);
}

// Rewrites the file in place (it keeps its owner, group and mode); on a failure the old bytes
// are put back. 0 or the system's error number.
int riscrivi(const QString& file, const QByteArray& uscita, const QByteArray& vecchi, const struct stat& vecchio)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    int errore = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != vecchio.st_ino || st.st_dev != vecchio.st_dev)
        errore = EACCES;
    // A file that cannot be cut to a length (a share through smbnetfs refuses it on an open file)
    // is not written: neither the new bytes nor the old ones put back could end where they must.
    if (!errore)
        errore = taglia(fd, st.st_size);
    if (!errore) {
        if (!scriviTutto(fd, uscita))
            errore = errno ? errno : EIO;
        else
            errore = taglia(fd, off_t(uscita.size()));
        if (!errore && ::fsync(fd) != 0)
            errore = errno ? errno : EIO;
        if (errore && scriviTutto(fd, vecchi) && taglia(fd, off_t(vecchi.size())) == 0)
            ::fsync(fd);
    }
    if (::close(fd) != 0 && !errore)
        errore = errno;
    return errore;
}

} // namespace

ProfileError checkProfile(const QString& file)
{
    QByteArray dati;
    const ProfileError errore = leggiFile(file, dati);
    if (errore == ProfileError::None && dati.contains('\0'))
        return ProfileError::NotText;
    return errore;
}

QString readProfileString(const QString& file, const QString& section, const QString& key)
{
    QByteArray dati;
    if (leggiFile(file, dati) != ProfileError::None)
        return QString();
    const std::vector<Riga> righe = spezza(dati);
    const Posizione p = cerca(righe, section, key);
    if (p.chiave < 0)
        return QString();
    const QByteArray& testo = righe[size_t(p.chiave)].testo;
    QString valore = decodifica(testo.mid(testo.indexOf('=') + 1)).trimmed();
    if (valore.size() >= 2) {
        const QChar primo = valore.front();
        if ((primo == QLatin1Char('"') || primo == QLatin1Char('\'')) && valore.back() == primo)
            valore = valore.mid(1, valore.size() - 2);
    }
    return valore.left(maxProfileValue);
}

bool writeProfileString(const QString& file, const QString& section, const QString& key, const QString& value,
                        ProfileError* error, int* systemError)
{
    if (systemError)
        *systemError = 0;
    const auto esito = [error](ProfileError e) {
        if (error)
            *error = e;
        return e == ProfileError::None;
    };
    const auto fallita = [&esito, systemError](int sistema) {
        if (systemError)
            *systemError = sistema;
        return esito(sistema ? ProfileError::Unwritable : ProfileError::None);
    };
    // A link stays a link: the file it names is written.
    QString bersaglio = file;
    const QFileInfo info(file);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        bersaglio = info.canonicalFilePath();

    QByteArray dati;
    struct stat vecchio {};
    const ProfileError letto = leggiFile(bersaglio, dati, &vecchio);
    if (letto != ProfileError::None && letto != ProfileError::Missing)
        return esito(letto); // never replace what could not be read
    std::vector<Riga> righe = spezza(dati);
    const bool bom = dati.startsWith("\xEF\xBB\xBF");

    QByteArray aCapo = "\n";
    if (!righe.empty() && righe.front().fine == "\r\n")
        aCapo = "\r\n";

    QString pulito = value;
    pulito.replace(QLatin1String("\r\n"), QLatin1String(" "));
    pulito.replace(QLatin1Char('\r'), QLatin1Char(' '));
    pulito.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray valore = pulito.toUtf8();

    const Posizione p = cerca(righe, section, key);
    if (p.chiave >= 0) {
        Riga& r = righe[size_t(p.chiave)];
        r.testo = r.testo.left(r.testo.indexOf('=') + 1) + valore;
    } else {
        Riga nuova{key.trimmed().toUtf8() + '=' + valore, aCapo};
        if (p.sezione >= 0) {
            Riga& prima = righe[size_t(p.ultima)];
            if (prima.fine.isEmpty())
                prima.fine = aCapo;
            righe.insert(righe.begin() + p.ultima + 1, nuova);
        } else {
            if (!righe.empty() && righe.back().fine.isEmpty())
                righe.back().fine = aCapo;
            righe.push_back(Riga{'[' + section.trimmed().toUtf8() + ']', aCapo});
            righe.push_back(nuova);
        }
    }

    QByteArray uscita;
    if (bom)
        uscita += "\xEF\xBB\xBF";
    for (const Riga& r : righe)
        uscita += r.testo + r.fine;
    if (uscita.size() > maxProfileSize)
        return esito(ProfileError::TooLarge);

    if (letto == ProfileError::Missing)
        return fallita(replaceFile(bersaglio, uscita));
    int sistema = 0;
    switch (sostituisci(bersaglio, uscita, vecchio, sistema)) {
    case Sostituzione::Fatta: return esito(ProfileError::None);
    case Sostituzione::Fallita: return fallita(sistema);
    case Sostituzione::NonConserva: break;
    }
    return fallita(riscrivi(bersaglio, uscita, dati, vecchio));
}

} // namespace os
