#include "shared/servizi/File.h"

#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Avvisi.h"
#include "shared/servizi/Stato.h"
#include "platform/os/folders.h"
#include "platform/os/newfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <map>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shared {

namespace {

// A file opened by ApriFile under its number.
struct FileNumerato {
    std::unique_ptr<QFile> file;
    QString percorso;        // absolute path
    int modo = 0;            // 1 output, 2 input, 3 append, 4 random, 5 binary
    int lunghezzaRecord = 0; // random access only
};

// Open files and the settings of the file routines; one instance.
struct Archivi {
    std::map<int, FileNumerato> aperti;
    int MillisecondiAttesa = 5000; // one unit of the wait of CancellaFile
    // Milliseconds of a steady clock in place of the real one (tests): CancellaFile reads it
    // once at the start and once after each attempt.
    std::function<qint64()> Orologio;
};
Archivi archivi;
SARVEL_STATO(archivi);

// File error numbers.
constexpr int kNomeONumeroErrato = 52;
constexpr int kFileNonTrovato = 53;
constexpr int kFileGiaAperto = 55;
constexpr int kErroreIO = 57;
constexpr int kDiscoPieno = 61;
constexpr int kDeviceNonDisponibile = 68;
constexpr int kDiscoNonPronto = 71;
constexpr int kAccessoNegato = 75;
constexpr int kPercorsoNonTrovato = 76;

// Names after the first that CreaFileLibero tries.
constexpr int kAltriNomi = 99;
// Seconds after which a file no program holds is a leftover.
constexpr int kAttesaAbbandono = os::kLeftoverSeconds;

bool haJolly(const QString& nome) { return nome.contains(QLatin1Char('*')) || nome.contains(QLatin1Char('?')); }

// The name pattern as a regular expression: "*" any run, "?" any one character.
QRegularExpression modello(const QString& nome)
{
    QString rx;
    for (QChar c : nome) {
        if (c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx));
}

QByteArray locale8(const QString& s) { return QFile::encodeName(s); }

struct Parti {
    QString cartella; // "" when the path has no folder part
    QString nome;
};

Parti dividi(const QString& percorso)
{
    const qsizetype barra = percorso.lastIndexOf(QLatin1Char('/'));
    if (barra < 0)
        return {QString(), percorso};
    return {barra == 0 ? QStringLiteral("/") : percorso.left(barra), percorso.mid(barra + 1)};
}

enum class EsitoRicerca { Trovato, NonTrovato, Errore };

// The directory search: files, and folders when `cartelle`; `errore` is errno on Errore.
EsitoRicerca cerca(const QString& percorso, bool cartelle, int& errore)
{
    const Parti p = dividi(percorso);
    auto adatto = [cartelle](const struct stat& st) { return S_ISDIR(st.st_mode) ? cartelle : true; };
    if (!haJolly(p.nome)) {
        struct stat st;
        if (::stat(locale8(percorso).constData(), &st) != 0) {
            errore = errno;
            return errore == ENOENT || errore == ENOTDIR ? EsitoRicerca::NonTrovato : EsitoRicerca::Errore;
        }
        return adatto(st) ? EsitoRicerca::Trovato : EsitoRicerca::NonTrovato;
    }
    if (haJolly(p.cartella))
        return EsitoRicerca::NonTrovato;
    const QString cartella = p.cartella.isEmpty() ? QStringLiteral(".") : p.cartella;
    DIR* dir = ::opendir(locale8(cartella).constData());
    if (!dir) {
        errore = errno;
        return errore == ENOENT || errore == ENOTDIR ? EsitoRicerca::NonTrovato : EsitoRicerca::Errore;
    }
    const QRegularExpression rx = modello(p.nome);
    EsitoRicerca esito = EsitoRicerca::NonTrovato;
    while (dirent* voce = ::readdir(dir)) {
        const QString nome = QFile::decodeName(voce->d_name);
        if (nome == QLatin1String(".") || nome == QLatin1String("..") || !rx.match(nome).hasMatch())
            continue;
        struct stat st;
        if (::stat(locale8(cartella + QLatin1Char('/') + nome).constData(), &st) == 0 && adatto(st)) {
            esito = EsitoRicerca::Trovato;
            break;
        }
    }
    ::closedir(dir);
    return esito;
}

// Deletes the matching files of the folder: true when at least one was deleted and none failed.
bool elimina(const QString& cartella, const QString& nome)
{
    auto eliminaUno = [](const QString& percorso) {
        struct stat st;
        if (::lstat(locale8(percorso).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            return false;
        return ::unlink(locale8(percorso).constData()) == 0;
    };
    if (!haJolly(nome))
        return eliminaUno(cartella + QLatin1Char('/') + nome);
    DIR* dir = ::opendir(locale8(cartella).constData());
    if (!dir)
        return false;
    QStringList trovati;
    const QRegularExpression rx = modello(nome);
    while (dirent* voce = ::readdir(dir)) {
        const QString n = QFile::decodeName(voce->d_name);
        if (n != QLatin1String(".") && n != QLatin1String("..") && rx.match(n).hasMatch())
            trovati << n;
    }
    ::closedir(dir);
    bool riuscito = !trovati.isEmpty();
    for (const QString& n : trovati)
        if (!eliminaUno(cartella + QLatin1Char('/') + n))
            riuscito = false;
    return riuscito;
}

// Opens the file of `numero`; 0 or the file error number.
int apri(const QString& nome, int numero, int modo, int lunghezzaRecord)
{
    if (numero <= 0 || numero > 511)
        return kNomeONumeroErrato;
    if (archivi.aperti.count(numero))
        return kFileGiaAperto;
    const QString assoluto = QFileInfo(nome).absoluteFilePath();
    for (const auto& [n, aperto] : archivi.aperti) {
        const bool scrittura = modo == 1 || modo == 3 || aperto.modo == 1 || aperto.modo == 3;
        if (scrittura && aperto.percorso == assoluto)
            return kFileGiaAperto;
    }
    // A link at the name is never written through: a file is written only where it stands.
    int flags = O_CLOEXEC | (modo == 2 ? 0 : O_NOFOLLOW);
    QIODevice::OpenMode modoQt;
    switch (modo) {
    case 1:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        modoQt = QIODevice::WriteOnly;
        break;
    case 2:
        flags |= O_RDONLY;
        modoQt = QIODevice::ReadOnly;
        break;
    case 3:
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        modoQt = QIODevice::WriteOnly | QIODevice::Append;
        break;
    default:
        flags |= O_RDWR | O_CREAT;
        modoQt = QIODevice::ReadWrite;
        break;
    }
    const int fd = ::open(locale8(nome).constData(), flags, 0666);
    if (fd < 0)
        return NumeroErroreFile(errno, nome);
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return NumeroErroreFile(EISDIR, nome);
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, modoQt, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return kAccessoNegato;
    }
    archivi.aperti[numero] = FileNumerato{std::move(file), assoluto, modo, modo == 4 ? lunghezzaRecord : 0};
    return 0;
}

// Creates the first free of `nome`, `nome`_1 to `nome`_99 for output under `numero` (a name taken by a
// file, a folder or a link is passed over): 0, the file error number of the name that could not be
// made (`nome` names it), or -1 when all are taken.
int crea(QString& nome, int numero, bool daRimuovere)
{
    if (numero <= 0 || numero > 511)
        return kNomeONumeroErrato;
    if (archivi.aperti.count(numero))
        return kFileGiaAperto;
    const QString base = nome;
    auto file = std::make_unique<os::NewFile>();
    if (daRimuovere)
        file->setTemporary();
    const int errore = file->createFree(base, QString(), nome);
    if (errore == EEXIST)
        return -1;
    if (errore != 0)
        return NumeroErroreFile(errore, nome);
    archivi.aperti[numero] = FileNumerato{std::move(file), QFileInfo(nome).absoluteFilePath(), 1, 0};
    return 0;
}

// The name refused by ApriFile, with its message; true when refused.
bool NomeRifiutato(const QString& nome)
{
    static const QRegularExpression vietati(QStringLiteral("[;<=>?\\[*\\]]"));
    if (!nome.trimmed().isEmpty() && !nome.contains(vietati))
        return false;
    messaggi.TestoMessaggio = QStringLiteral("Nome errato");
    MostraAvviso(QStringLiteral("Il nome dell'archivio ") + nome + QStringLiteral(" non e' corretto"),
                 AvvisoEsclamativo | AvvisoSoloOK, messaggi.TestoMessaggio);
    return true;
}

} // namespace

int NumeroErroreFile(int codice, const QString& percorso)
{
    switch (codice) {
    case ENOENT: {
        const QString cartella = QFileInfo(percorso).absolutePath();
        return QFileInfo(cartella).isDir() ? kFileNonTrovato : kPercorsoNonTrovato;
    }
    case ENOTDIR: return kPercorsoNonTrovato;
    case ENOSPC:
    case EDQUOT: return kDiscoPieno;
    case ENOMEDIUM:
    case ENXIO:
    case EAGAIN: return kDiscoNonPronto;
    case ENODEV: return kDeviceNonDisponibile;
    case EIO: return kErroreIO;
    case ETXTBSY:
    case EBUSY: return kFileGiaAperto;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return kNomeONumeroErrato;
    case EMFILE:
    case ENFILE: return 67; // too many files: not a file error of the box
    default:                // EACCES, EPERM, EROFS, EISDIR, ELOOP and the rest
        return kAccessoNegato;
    }
}

namespace {

// The text of file error `errore` on `nome` and whether a Retry may help; empty when it is no file
// error of the table.
QString TestoErroreFile(int errore, const QString& nome, bool& riprova)
{
    // The device of a Linux path is its folder.
    const QString unita = QFileInfo(nome).absolutePath();
    QString testo;
    riprova = false;
    switch (errore) {
    case 52:
    case 64: testo = QStringLiteral("Il nome dell'archivio non è corretto."); break;
    case 54: testo = QStringLiteral("L'archivio non si può aprire per quel tipo di accesso."); break;
    case 55:
        testo = QStringLiteral("L'archivio è già aperto.");
        riprova = true;
        break;
    case 57:
        testo = QStringLiteral("Errore di I/O sul DEVICE del file   ") + unita;
        riprova = true;
        break;
    case 61:
        testo = QStringLiteral("Non c'è più spazio sul disco   ") + unita;
        riprova = true;
        break;
    case 62:
        testo = QStringLiteral("L'archivio ha un fine-file non standard,\no è stata fatta una lettura oltre la fine.");
        break;
    case 68: testo = QStringLiteral("Questo device non e' utilizzabile   ") + unita; break;
    case 71:
        testo = QStringLiteral("Il disco non è pronto   ") + unita;
        riprova = true;
        break;
    case 75: testo = QStringLiteral("Errore di accesso al percorso/file"); break;
    case 76:
        testo = QStringLiteral("Questo percorso non esiste.");
        riprova = true;
        break;
    default: break;
    }
    return testo;
}

} // namespace

int ErroreFile(int errore, const QString& nome)
{
    bool riprova = false;
    const QString testo = TestoErroreFile(errore, nome, riprova);
    if (testo.isEmpty())
        return 3;
    const int risposta = MostraAvviso(testo, AvvisoEsclamativo | (riprova ? AvvisoRiprovaAnnulla : AvvisoSoloOK),
                                      QStringLiteral("Errori su  ") + nome);
    return risposta == RispostaRiprova ? 0 : 2;
}

void MostraErroreFile(int errore, const QString& nome)
{
    bool riprova = false;
    QString testo = TestoErroreFile(errore, nome, riprova);
    if (testo.isEmpty())
        testo = TestoErroreFile(kAccessoNegato, nome, riprova);
    MostraAvviso(testo, AvvisoEsclamativo | AvvisoSoloOK, QStringLiteral("Errori su  ") + nome);
}

bool EsisteFile(const QString& percorso)
{
    if (percorso.trimmed().isEmpty())
        return true;
    int errore = 0;
    return cerca(percorso, true, errore) == EsitoRicerca::Trovato;
}

bool EsisteArchivio(QString& percorso, int attributi)
{
    if (percorso.trimmed().isEmpty())
        return false;
    // A path written as a quoted string loses its quotes.
    const qsizetype virgolette = percorso.indexOf(QLatin1Char('"'), 1);
    if (percorso.startsWith(QLatin1Char('"')) && virgolette > 0)
        percorso = percorso.mid(1, virgolette - 1) + percorso.mid(virgolette + 1);
    for (;;) {
        int errore = 0;
        const EsitoRicerca esito = cerca(percorso, (attributi & 16) != 0, errore);
        if (esito != EsitoRicerca::Errore)
            return esito == EsitoRicerca::Trovato;
        if (ErroreFile(NumeroErroreFile(errore, percorso), percorso) != 0)
            return false;
    }
}

int ApriFile(const QString& nome, int numero, int modo, int lunghezzaRecord, int conferma)
{
    if (NomeRifiutato(nome))
        return 0;
    if (modo < 1 || modo > 5)
        return 0;
    if (conferma != 0) {
        QString prova = nome;
        const bool esiste = EsisteArchivio(prova, 0);
        if (modo == 1 && esiste) {
            messaggi.TestoMessaggio = QStringLiteral("Archivio esistente");
            if (MostraAvviso(QStringLiteral("L'archivio ") + nome +
                                 QStringLiteral(" esiste gia'.\nLo vuoi sostituire?"),
                             AvvisoSiNo | AvvisoEsclamativo, messaggi.TestoMessaggio) == RispostaNo)
                return 0;
        } else if (!esiste) {
            messaggi.TestoMessaggio = QStringLiteral("Archivio inesistente");
            if (MostraAvviso(QStringLiteral("L'archivio ") + nome + QStringLiteral(" non esiste.\nLo vuoi creare?"),
                             AvvisoSiNo | AvvisoEsclamativo, messaggi.TestoMessaggio) == RispostaNo)
                return 0;
        }
    }
    for (;;) {
        const int errore = apri(nome, numero, modo, lunghezzaRecord);
        if (errore == 0)
            return numero;
        if (ErroreFile(errore, nome) != 0)
            return 0;
    }
}

int CreaFileLibero(QString& nome, int numero, bool daRimuovere)
{
    if (NomeRifiutato(nome))
        return 0;
    const QString base = nome;
    for (;;) {
        nome = base;
        const int errore = crea(nome, numero, daRimuovere);
        if (errore == 0)
            return numero;
        if (errore < 0) {
            // Every name taken: the folder wants clearing.
            nome = base;
            messaggi.TestoMessaggio = QStringLiteral("Errori su  ") + base;
            MostraAvviso(QStringLiteral("I nomi da ") + QFileInfo(base).fileName() + QStringLiteral(" a ") +
                             QFileInfo(base).fileName() + QStringLiteral("_") + QString::number(kAltriNomi) +
                             QStringLiteral(" sono tutti occupati.\nLiberare la cartella   ") +
                             QFileInfo(base).absolutePath(),
                         AvvisoEsclamativo | AvvisoSoloOK, messaggi.TestoMessaggio);
            return 0;
        }
        if (ErroreFile(errore, nome) != 0)
            return 0;
    }
}

void RimuoviFileAbbandonati(const QString& nome) { os::removeAbandonedParts(nome, kAttesaAbbandono); }

void RimuoviAvanziCartella(const QString& cartella)
{
    // A print file's name, a PDF of it (its own "_1" to "_99" on top), the viewer's copy.
    static const QRegularExpression nomi(
        QStringLiteral("^(EX[BC][0-9]+|STAMPA)(_[1-9][0-9]?){0,2}(\\.[pP][dD][fF]|~)?$"));
    os::removeAbandonedIn(cartella, nomi, kAttesaAbbandono);
}

QFile* FileAperto(int numero)
{
    const auto it = archivi.aperti.find(numero);
    return it == archivi.aperti.end() ? nullptr : it->second.file.get();
}

int ChiudiFile(int numero, QString* nome, os::FileMark* segno, os::FileIdentity* scritto)
{
    const auto it = archivi.aperti.find(numero);
    if (it == archivi.aperti.end())
        return 0;
    FileNumerato aperto = std::move(it->second);
    archivi.aperti.erase(it);
    auto* nuovo = dynamic_cast<os::NewFile*>(aperto.file.get());
    if (!nuovo || nuovo->finish()) {
        if (nome)
            *nome = nuovo ? nuovo->path() : aperto.percorso;
        if (segno && nuovo)
            *segno = nuovo->takeMark();
        // A file written in place: as its close left it.
        if (!nuovo && aperto.file)
            aperto.file->close();
        if (scritto)
            *scritto = nuovo ? nuovo->written() : os::fileIdentity(aperto.percorso);
        return 0;
    }
    return NumeroErroreFile(nuovo->systemError(), aperto.percorso);
}

void ScartaFile(int numero)
{
    // A file made by CreaFileLibero goes without ever taking its name.
    archivi.aperti.erase(numero);
}

int ErroreScrittura(int numero)
{
    const auto it = archivi.aperti.find(numero);
    if (it == archivi.aperti.end())
        return 0;
    const auto* nuovo = dynamic_cast<const os::NewFile*>(it->second.file.get());
    return nuovo && nuovo->systemError() ? NumeroErroreFile(nuovo->systemError(), it->second.percorso) : 0;
}

int LunghezzaRecordFile(int numero)
{
    const auto it = archivi.aperti.find(numero);
    return it == archivi.aperti.end() ? 0 : it->second.lunghezzaRecord;
}

std::vector<int> NumeriFileAperti()
{
    std::vector<int> numeri;
    for (const auto& [n, aperto] : archivi.aperti)
        numeri.push_back(n);
    return numeri;
}

void FissaAttesaCancellaFile(int millisecondi) { archivi.MillisecondiAttesa = millisecondi; }

void FissaOrologioCancellaFile(std::function<qint64()> orologio) { archivi.Orologio = std::move(orologio); }

void CancellaFile(const QString& percorso, double& attesa)
{
    if (percorso.trimmed().isEmpty())
        return;
    if (attesa < 0)
        attesa = 0;
    // Only inside a named folder other than the root, and only by a name pattern.
    const Parti p = dividi(percorso);
    if (p.cartella.isEmpty() || p.nome.isEmpty() || p.nome == QLatin1String(".") || p.nome == QLatin1String("..") ||
        haJolly(p.cartella))
        return;
    const QString canonica = QFileInfo(p.cartella).canonicalFilePath();
    if (p.cartella == QLatin1String("/") || canonica == QLatin1String("/"))
        return;
    // Elapsed time of a steady clock: a run across midnight waits the same.
    QElapsedTimer tempo;
    tempo.start();
    const auto adesso = [&tempo] { return archivi.Orologio ? archivi.Orologio() : tempo.elapsed(); };
    const qint64 inizio = adesso();
    const double limite = (attesa + 1) * archivi.MillisecondiAttesa;
    for (;;) {
        if (!EsisteFile(percorso))
            return;
        QCoreApplication::processEvents();
        if (elimina(p.cartella, p.nome))
            return;
        if (double(adesso() - inizio) > limite)
            return;
    }
}

bool CreaCartella(const QString& cartella) { return os::makeFolderLike(cartella, avvio.CartellaDati); }

} // namespace shared
