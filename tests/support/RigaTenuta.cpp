/*
 * Plays the second user of a database file, so a test can see how the program behaves when someone
 * else writes to it or holds it. The functions at the bottom run in the test and pass file, table,
 * index, key and fields through environment variables; the SARVEL_FIGLIO bodies, started by name
 * as separate processes, read them back and do the database work. A helper reports failure by its
 * exit code and a line on stderr, which the test side hands on as text. FileInScrittura needs no
 * helper process: a workspace of its own is enough to hold the write lock.
 */
#include "support/RigaTenuta.h"

#include "platform/dao/dao.h"
#include "platform/forms/application.h"
#include "support/tempdir.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char kFile[] = "SARVEL_RIGA_FILE";
const char kTabella[] = "SARVEL_RIGA_TABELLA";
const char kIndice[] = "SARVEL_RIGA_INDICE";
const char kChiave[] = "SARVEL_RIGA_CHIAVE";
const char kCampi[] = "SARVEL_RIGA_CAMPI";

// The key values through the environment, with their types.
QString Codifica(const QVariantList& chiave)
{
    // QDataStream stores each value with its type, so the number 1 and the text "1" stay different
    // keys for the seek. Base64 keeps the bytes plain ASCII, since an environment variable cannot
    // carry a zero byte.
    QByteArray dati;
    QDataStream s(&dati, QIODevice::WriteOnly);
    s << chiave;
    return QString::fromLatin1(dati.toBase64());
}

QVariantList Decodifica(const QString& testo)
{
    // An unset or empty variable decodes to an empty list, which TieneRiga refuses.
    const QByteArray dati = QByteArray::fromBase64(testo.toLatin1());
    QDataStream s(dati);
    QVariantList chiave;
    s >> chiave;
    return chiave;
}

QString CodificaCampi(const QVariantMap& campi)
{
    QByteArray dati;
    QDataStream s(&dati, QIODevice::WriteOnly);
    s << campi;
    return QString::fromLatin1(dati.toBase64());
}

QVariantMap DecodificaCampi(const QString& testo)
{
    // No fields decode to an empty map, which ScriveRiga takes as the order to delete.
    const QByteArray dati = QByteArray::fromBase64(testo.toLatin1());
    QDataStream s(dati);
    QVariantMap campi;
    s >> campi;
    return campi;
}

} // namespace

// The helper: writes (or deletes) the row named by the environment and ends.
SARVEL_FIGLIO(ScriveRiga)
{
    const QVariantList chiave = Decodifica(qEnvironmentVariable(kChiave));
    const QVariantMap campi = DecodificaCampi(qEnvironmentVariable(kCampi));
    try {
        dao::Workspace ws;
        auto db = ws.openDatabase(qEnvironmentVariable(kFile));
        auto rs = db->openTable(qEnvironmentVariable(kTabella));
        rs->setIndex(qEnvironmentVariable(kIndice));
        // Opened before the seek, so an error thrown on the way to commit leaves the file as it
        // was.
        dao::Transaction t(ws);
        rs->seek(QStringLiteral("="), chiave);
        if (campi.isEmpty()) {
            // Deleting a row that is not there counts as done: the helper still ends with 0.
            if (!rs->noMatch())
                rs->deleteRow();
        } else {
            rs->noMatch() ? rs->addNew() : rs->edit();
            // A new row gets its values from here and not from the seek, so `campi` must repeat
            // the key fields when the row may be missing.
            for (auto it = campi.cbegin(); it != campi.cend(); ++it)
                (*rs)[it.key()] = it.value();
            rs->update();
        }
        t.commit();
    } catch (const dao::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}

// The helper: holds the row named by the environment in edit until it is let go.
SARVEL_FIGLIO(TieneRiga)
{
    const QVariantList chiave = Decodifica(qEnvironmentVariable(kChiave));
    // Exit code 2 tells a missing key apart from a row not found or a database error, which give
    // 1.
    if (chiave.isEmpty()) {
        std::fprintf(stderr, "%s: no key\n", kChiave);
        return 2;
    }
    try {
        dao::Workspace ws;
        auto db = ws.openDatabase(qEnvironmentVariable(kFile));
        auto rs = db->openTable(qEnvironmentVariable(kTabella));
        rs->setIndex(qEnvironmentVariable(kIndice));
        rs->seek(QStringLiteral("="), chiave);
        if (rs->noMatch()) {
            std::fprintf(stderr, "row not found\n");
            return 1;
        }
        rs->edit();
        // Readiness is signalled only after edit() has succeeded, so a test that sees pronto()
        // finds the row already locked.
        testsupport::ProntoFinoAlRilascio();
        rs->cancelUpdate();
    } catch (const dao::Error& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}

namespace testsupport {

RigaTenuta::RigaTenuta(const QString& percorso, const QString& tabella, const QVariantList& chiave,
                       const QString& indice)
    : programma_("TieneRiga", {{QString::fromLatin1(kFile), percorso},
                               {QString::fromLatin1(kTabella), tabella},
                               {QString::fromLatin1(kIndice), indice},
                               {QString::fromLatin1(kChiave), Codifica(chiave)}})
{}

QString ScriveAltroProgramma(const QString& percorso, const QString& tabella, const QVariantList& chiave,
                             const QVariantMap& campi, const QString& indice)
{
    auto figlio = AvviaFiglio("ScriveRiga", {{QString::fromLatin1(kFile), percorso},
                                             {QString::fromLatin1(kTabella), tabella},
                                             {QString::fromLatin1(kIndice), indice},
                                             {QString::fromLatin1(kChiave), Codifica(chiave)},
                                             {QString::fromLatin1(kCampi), CodificaCampi(campi)}});
    if (!figlio->waitForFinished(60000))
        return QStringLiteral("the other program did not end");
    // Both are checked because the exit code means nothing after a crash.
    if (figlio->exitStatus() != QProcess::NormalExit || figlio->exitCode() != 0)
        return QStringLiteral("the other program failed: ") + QString::fromUtf8(figlio->readAllStandardError());
    return QString();
}

QString AltraCopiaSalvaVoce(const QString& dogana, const QString& codice, const QString& nome, const QString& cmpTesta)
{
    // The key is "E" plus the code, and both come again among the fields so that a new entry can
    // be added.
    return ScriveAltroProgramma(dogana, QStringLiteral("TabellaModelli"), {QStringLiteral("E"), codice},
                                {{QStringLiteral("DicImEx"), QStringLiteral("E")},
                                 {QStringLiteral("DicCodice"), codice},
                                 {QStringLiteral("DicNome"), nome},
                                 {QStringLiteral("CmpTesta"), cmpTesta}});
}

// The helper: the whole file held until the test lets it go, as the engine holds it for a writer
// that has it whole: its pending, reserved and shared bytes locked for writing.
SARVEL_FIGLIO(TieneDatabase)
{
    // Open for writing as well, because a write lock needs a writable descriptor.
    const int fd = ::open(QFile::encodeName(qEnvironmentVariable(kFile)).constData(), O_RDWR | O_CLOEXEC);
    struct flock tutto {};
    tutto.l_type = F_WRLCK;
    tutto.l_whence = SEEK_SET;
    // SQLite's lock bytes: pending at 0x40000000, reserved at 0x40000001, then 510 shared ones up
    // to 0x400001FF, 512 in all.
    tutto.l_start = 0x40000000;
    tutto.l_len = 2 + 510;
    // F_SETLK does not wait: if another process has a lock in the range, the helper fails at once.
    // These locks belong to a process, so the test could not block its own connections with them.
    if (fd < 0 || ::fcntl(fd, F_SETLK, &tutto) != 0) {
        std::perror("TieneDatabase");
        return 1;
    }
    testsupport::ProntoFinoAlRilascio();
    ::close(fd);
    return 0;
}

DatabaseTenuto::DatabaseTenuto(const QString& percorso)
    : programma_("TieneDatabase", {{QString::fromLatin1(kFile), percorso}})
{}

FileInScrittura::FileInScrittura(const QString& percorso)
    : ws_(std::make_unique<dao::Workspace>()), db_(ws_->openDatabase(percorso))
{
    scrittura_ = std::make_unique<dao::Transaction>(*ws_);
    // Any table will do, but the file must have at least one.
    const QString tabella = db_->tableNames().value(0);
    // The condition matches no row, yet SQLite takes the write lock for the statement.
    db_->execute(QStringLiteral("DELETE FROM \"%1\" WHERE 0").arg(tabella)); // the write lock alone
}

FileInScrittura::~FileInScrittura()
{
    // The transaction goes before the database and workspace it works on.
    scrittura_.reset(); // rolled back
    db_.reset();
    ws_.reset();
}

bool ClessidraDurante(const std::function<void()>& azione)
{
    std::atomic<bool> fine{false}, clessidra{false};
    std::thread guarda([&] {
        while (!fine) {
            // Sampled every 5 ms, so an hourglass shown more briefly can be missed.
            if (forms::Screen::MousePointer() == forms::vbHourglass)
                clessidra = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    azione();
    fine = true;
    // Joined before the result is read, so the last look is counted.
    guarda.join();
    return clessidra;
}

QString ScriveSenzaLarghezze(const QString& percorso, const QString& istruzioni)
{
    QProcess altro;
    // Passed as separate arguments, so quotes and spaces in the SQL reach the script untouched.
    altro.start(QStringLiteral("bash"), {QStringLiteral(SARVEL_SOURCE_DIR "/tests/scripts/altro-programma.sh"),
                                         buildDir(), percorso, istruzioni});
    // Also false when bash could not be started; errorString() tells that from a timeout.
    if (!altro.waitForFinished(60000))
        return QStringLiteral("altro-programma.sh non finito: ") + altro.errorString();
    if (altro.exitStatus() != QProcess::NormalExit || altro.exitCode() != 0)
        return QString::fromLocal8Bit(altro.readAllStandardError());
    return QString();
}

} // namespace testsupport
