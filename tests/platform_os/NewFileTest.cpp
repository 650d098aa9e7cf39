// Files written whole or not at all: a file takes its name only once every write, the sync and the
// close succeeded; on a real full disk and with each step made to fail, nothing stands under the
// name and a file that stood there stays as it was.
#include "platform/os/newfile.h"
#include "support/contenuto.h"
#include "support/disco.h"
#include "support/figli.h"
#include "support/tempdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The names in a folder, hidden ones too.
// A file removed before FUSE has released a handle to it stands as its own ".fuse_hidden..." name
// until the release, which a loaded machine may delay: the file system's, not a leftover.
QStringList NomiCartella(const QString& cartella)
{
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        const QStringList nomi = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        if (attesa.elapsed() > 20000 ||
            std::none_of(nomi.begin(), nomi.end(), [](const QString& f) { return f.startsWith(".fuse_hidden"); }))
            return nomi;
        QThread::msleep(20);
    }
}

// The seams of a test, put back when it ends.
struct Guasti {
    ~Guasti()
    {
        os::setRoomForTests(-1);
        os::failStepForTests(os::OutputStep::Sync, 0);
        os::failStepForTests(os::OutputStep::Close, 0);
        os::onWriteForTests({});
        os::setFileSystemForTests(os::FileSystemForTests::Real);
    }
};

// A folder where new files are written: on a file system of its own kind, made to behave so by
// the seam, or a real FAT file system mounted for the test.
enum class Sistema { Reale, SenzaAnonimi, SenzaLink, SenzaRinominaEsclusiva, FatVera };

struct Cartella {
    explicit Cartella(Sistema s)
    {
        if (s == Sistema::FatVera)
            fat = std::make_unique<testsupport::DiscoFat>();
        else if (s == Sistema::SenzaAnonimi)
            os::setFileSystemForTests(os::FileSystemForTests::NoUnnamed);
        else if (s == Sistema::SenzaLink)
            os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinks);
        else if (s == Sistema::SenzaRinominaEsclusiva)
            os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename);
    }
    QString path() const { return fat ? fat->path() : dir.path(); }
    QString file(const QString& nome) const { return path() + QLatin1Char('/') + nome; }

    Guasti guasti;
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::DiscoFat> fat;
};

const char* NomeSistema(Sistema s)
{
    switch (s) {
    case Sistema::Reale: return "this file system";
    case Sistema::SenzaAnonimi: return "no unnamed files, links";
    case Sistema::SenzaLink: return "no unnamed files, no links";
    case Sistema::SenzaRinominaEsclusiva: return "no unnamed files, no links, no exclusive rename";
    case Sistema::FatVera: return "a real FAT";
    }
    return "";
}

// One way of writing a file: the name it must take, the file written, its error.
enum class Modo { Libero, Sostituisce };

int Scrivi(Modo modo, const QString& nome, const QByteArray& dati)
{
    if (modo == Modo::Sostituisce)
        return os::replaceFile(nome, dati);
    os::NewFile f;
    QString libero;
    if (const int errore = f.createFree(nome, QString(), libero))
        return errore;
    f.write(dati);
    f.finish();
    return f.systemError();
}

const char kNuovo[] = "SARVEL_NUOVO_FILE";

} // namespace

// A program that writes a file and is ended before it finishes it.
SARVEL_FIGLIO(ScriveSenzaFinire)
{
    os::NewFile f;
    QString nome;
    if (f.createFree(qEnvironmentVariable(kNuovo), QString(), nome) != 0)
        return 1;
    f.write(QByteArray(8192, 'P'));
    testsupport::ProntoFinoAlRilascio(); // killed here
    return f.finish() ? 0 : 1;
}

// A program killed while it writes (SIGKILL, as a machine switched off would end it) leaves
// nothing under the name; let go, the same program names its file whole.
TEST(NewFile, AProgramKilledWhileWritingLeavesNothingUnderTheName)
{
    for (const bool uccidi : {true, false}) {
        SCOPED_TRACE(uccidi ? "killed" : "let go");
        testsupport::TempDir dir;
        auto figlio =
            testsupport::AvviaFiglio("ScriveSenzaFinire", {{QString::fromLatin1(kNuovo), dir.file("EXB00010")}});
        ASSERT_TRUE(figlio->waitForStarted(20000));
        const QByteArray uscita = testsupport::AttendiPronto(*figlio);
        ASSERT_TRUE(uscita.contains("PRONTO")) << figlio->readAllStandardError().toStdString();
        EXPECT_EQ(NomiCartella(dir.path()), QStringList());
        if (uccidi)
            figlio->kill();
        else
            figlio->write("\n");
        ASSERT_TRUE(figlio->waitForFinished(20000));
        EXPECT_EQ(NomiCartella(dir.path()), uccidi ? QStringList() : QStringList{"EXB00010"});
        if (!uccidi) {
            EXPECT_EQ(testsupport::LeggiTutto(dir.file("EXB00010")), QByteArray(8192, 'P'));
        }
    }
}

// On a file system that is really full: the write fails with the system's reason, nothing takes
// the name and the file that stood there keeps its bytes.
TEST(NewFile, ARealFullDiskLeavesTheOldFileAsItWas)
{
    testsupport::DiscoVero disco(256);
    SARVEL_DISCO_VERO(disco);
    const QByteArray documento(40 * 1024, 'D');
    const QString salvato = disco.file("EXB00010.rtf");
    ASSERT_TRUE(testsupport::ScriviTutto(salvato, "VECCHIO"));
    disco.riempi();
    EXPECT_EQ(os::replaceFile(salvato, documento), ENOSPC);
    EXPECT_EQ(testsupport::LeggiTutto(salvato), "VECCHIO");
    EXPECT_EQ(Scrivi(Modo::Libero, disco.file("EXB00020"), documento), ENOSPC);
    EXPECT_EQ(NomiCartella(disco.path()), (QStringList{"EXB00010.rtf", "riempimento"}));

    // With room again, the same writes are whole.
    disco.svuota();
    EXPECT_EQ(os::replaceFile(salvato, documento), 0);
    EXPECT_EQ(testsupport::LeggiTutto(salvato), documento);
    EXPECT_EQ(Scrivi(Modo::Libero, disco.file("EXB00020"), documento), 0);
    EXPECT_EQ(testsupport::LeggiTutto(disco.file("EXB00020")), documento);
    EXPECT_EQ(NomiCartella(disco.path()), (QStringList{"EXB00010.rtf", "EXB00020"}));
}

// Each step failing alone, for both ways of naming: the error is the step's own, the name free
// stays free and a file already there keeps its bytes; nothing hidden is left beside them.
TEST(NewFile, EachStepFailingAloneLeavesNothingUnderTheName)
{
    struct Caso {
        const char* nome;
        std::function<void()> guasta;
        int errore;
    };
    const Caso casi[] = {
        {"write", [] { os::setRoomForTests(3); }, ENOSPC},
        {"sync", [] { os::failStepForTests(os::OutputStep::Sync, EIO); }, EIO},
        {"close", [] { os::failStepForTests(os::OutputStep::Close, EDQUOT); }, EDQUOT},
    };
    for (const Caso& c : casi) {
        for (Modo modo : {Modo::Libero, Modo::Sostituisce}) {
            SCOPED_TRACE(std::string(c.nome) + (modo == Modo::Libero ? " free" : " replacing"));
            testsupport::TempDir dir;
            Guasti guasti;
            const QString nuovo = dir.file("EXB00010");
            const QString vecchio = dir.file("SALVATO.rtf");
            ASSERT_TRUE(testsupport::ScriviTutto(vecchio, "VECCHIO"));
            c.guasta();
            EXPECT_EQ(Scrivi(modo, modo == Modo::Libero ? nuovo : vecchio, "DOCUMENTO INTERO"), c.errore);
            EXPECT_FALSE(QFileInfo::exists(nuovo));
            EXPECT_EQ(testsupport::LeggiTutto(vecchio), "VECCHIO");
            EXPECT_EQ(NomiCartella(dir.path()), QStringList{"SALVATO.rtf"});
        }
    }
}

// A file is unnamed while it is written: a program ended at any write leaves nothing under the
// name; once whole it takes the first name free then, never over a file nor through a link.
TEST(NewFile, NamedOnlyWhenWholeNeverOverAFileNorThroughALink)
{
    testsupport::TempDir dir;
    Guasti guasti;
    const QString base = dir.file("EXB00010");
    QStringList durante;
    os::onWriteForTests([&](const os::NewFile&) { durante << NomiCartella(dir.path()); });
    {
        os::NewFile f;
        QString nome;
        ASSERT_EQ(f.createFree(base, ".pdf", nome), 0);
        EXPECT_EQ(nome, base + ".pdf");
        f.write("UNO");
        f.write("DUE");
        EXPECT_FALSE(QFileInfo::exists(nome));
    } // never finished: dropped
    EXPECT_EQ(durante, (QStringList{}));
    EXPECT_EQ(NomiCartella(dir.path()), QStringList());

    // Taken meanwhile by a file and by a link: passed over, the link's file untouched.
    ASSERT_TRUE(testsupport::ScriviTutto(dir.file("fuori"), "FUORI"));
    os::NewFile f;
    QString nome;
    ASSERT_EQ(f.createFree(base, ".pdf", nome), 0);
    f.write("PDF INTERO");
    ASSERT_TRUE(testsupport::ScriviTutto(base + ".pdf", "SALVATO"));
    ASSERT_TRUE(QFile::link(dir.file("fuori"), base + "_1.pdf"));
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(f.path(), base + "_2.pdf");
    EXPECT_EQ(testsupport::LeggiTutto(base + "_2.pdf"), "PDF INTERO");
    EXPECT_EQ(testsupport::LeggiTutto(base + ".pdf"), "SALVATO");
    EXPECT_EQ(testsupport::LeggiTutto(dir.file("fuori")), "FUORI");

    // Replacing: a link at the name is replaced itself.
    EXPECT_EQ(os::replaceFile(base + "_1.pdf", "NUOVO"), 0);
    EXPECT_FALSE(QFileInfo(base + "_1.pdf").isSymLink());
    EXPECT_EQ(testsupport::LeggiTutto(base + "_1.pdf"), "NUOVO");
    EXPECT_EQ(testsupport::LeggiTutto(dir.file("fuori")), "FUORI");
    EXPECT_EQ(NomiCartella(dir.path()), (QStringList{"EXB00010.pdf", "EXB00010_1.pdf", "EXB00010_2.pdf", "fuori"}));

    // An exact name taken meanwhile: refused, nothing written over it.
    os::NewFile esatto;
    ASSERT_EQ(esatto.create(dir.file("ESATTO")), 0);
    esatto.write("X");
    ASSERT_TRUE(testsupport::ScriviTutto(dir.file("ESATTO"), "ALTRO"));
    EXPECT_FALSE(esatto.finish());
    EXPECT_EQ(esatto.systemError(), EEXIST);
    EXPECT_EQ(testsupport::LeggiTutto(dir.file("ESATTO")), "ALTRO");
    EXPECT_EQ(esatto.create(dir.file("ESATTO")), EEXIST);
}

// Where the file system has no unnamed files, with hard links (a FUSE view) or without (FAT, exFAT, a
// share), each way of naming still works whole: nothing under the name while it is written, the
// first free name, an exact name refused when taken meanwhile, a file replaced; nothing hidden left
// beside them.
TEST(NewFile, EveryWayOfNamingWorksWithoutUnnamedFilesAndLinks)
{
    for (Sistema sistema :
         {Sistema::SenzaAnonimi, Sistema::SenzaLink, Sistema::SenzaRinominaEsclusiva, Sistema::FatVera}) {
        SCOPED_TRACE(NomeSistema(sistema));
        Cartella c(sistema);
        if (c.fat)
            SARVEL_DISCO_FAT(*c.fat); // the last case
        const QString base = c.file("EXB00010");
        ASSERT_TRUE(testsupport::ScriviTutto(base, "SALVATO"));
        QStringList durante;
        os::onWriteForTests([&](const os::NewFile&) {
            for (const QString& n : NomiCartella(c.path()))
                if (n.startsWith(QLatin1Char('.')))
                    durante << n.left(10);
        });
        os::NewFile libero;
        QString nome;
        ASSERT_EQ(libero.createFree(base, QString(), nome), 0);
        EXPECT_EQ(nome, base + "_1");
        libero.write("STAMPA");
        libero.write(" INTERA");
        EXPECT_FALSE(QFileInfo::exists(nome));
        ASSERT_TRUE(testsupport::ScriviTutto(nome, "PRESO NEL FRATTEMPO"));
        ASSERT_TRUE(libero.finish()) << os::systemErrorText(libero.systemError()).toStdString();
        os::onWriteForTests({});
        EXPECT_EQ(durante, (QStringList{".EXB00010.", ".EXB00010."}));
        EXPECT_EQ(libero.path(), base + "_2");
        EXPECT_EQ(testsupport::LeggiTutto(base + "_2"), "STAMPA INTERA");
        EXPECT_EQ(testsupport::LeggiTutto(base + "_1"), "PRESO NEL FRATTEMPO");
        EXPECT_EQ(testsupport::LeggiTutto(base), "SALVATO");

        os::NewFile esatto;
        ASSERT_EQ(esatto.create(c.file("ESATTO")), 0);
        esatto.write("X");
        ASSERT_TRUE(testsupport::ScriviTutto(c.file("ESATTO"), "ALTRO"));
        EXPECT_FALSE(esatto.finish());
        EXPECT_EQ(esatto.systemError(), EEXIST);
        EXPECT_EQ(testsupport::LeggiTutto(c.file("ESATTO")), "ALTRO");
        ASSERT_EQ(esatto.create(c.file("NUOVO")), 0);
        esatto.write("NUOVO");
        EXPECT_TRUE(esatto.finish());
        EXPECT_EQ(testsupport::LeggiTutto(c.file("NUOVO")), "NUOVO");

        EXPECT_EQ(os::replaceFile(base, "SOSTITUITO"), 0);
        EXPECT_EQ(testsupport::LeggiTutto(base), "SOSTITUITO");
        EXPECT_EQ(NomiCartella(c.path()), (QStringList{"ESATTO", "EXB00010", "EXB00010_1", "EXB00010_2", "NUOVO"}));
    }
}

// A file replaced keeps its mode, its group and (for a program that may give files away) its
// owner: a private file stays private, a file shared with a group stays shared with it. Root
// gives the files other owners; any other user gives them a group of its own other than the one
// its new files take.
TEST(NewFile, AReplacedFileKeepsItsModeGroupAndOwner)
{
    struct Caso {
        const char* nome;
        mode_t modo;
        uid_t proprietario;
        gid_t gruppo;
    };
    std::vector<Caso> casi;
    if (::geteuid() == 0) {
        casi = {
            {"private to its owner", 0600, 0, 65534},
            {"shared with a group", 0660, 65534, 65534},
            {"read by all", 0644, 65534, 0},
        };
    } else {
        std::vector<gid_t> gruppi(size_t(std::max(::getgroups(0, nullptr), 0)));
        gruppi.resize(size_t(std::max(::getgroups(int(gruppi.size()), gruppi.data()), 0)));
        const auto altro = std::find_if(gruppi.begin(), gruppi.end(), [](gid_t g) { return g != ::getegid(); });
        // A user of one group only: the group the new file takes anyway, the modes still guarded.
        const gid_t gruppo = altro != gruppi.end() ? *altro : ::getegid();
        if (altro == gruppi.end())
            std::cout << "the user has no second group: the group kept is not seen apart\n";
        casi = {
            {"private to its owner", 0600, ::geteuid(), gruppo},
            {"shared with a group", 0660, ::geteuid(), gruppo},
            {"read by the group", 0640, ::geteuid(), gruppo},
        };
    }
    for (Sistema sistema : {Sistema::Reale, Sistema::SenzaLink}) {
        for (const Caso& k : casi) {
            SCOPED_TRACE(std::string(NomeSistema(sistema)) + ", " + k.nome);
            Cartella c(sistema);
            const QByteArray file = QFile::encodeName(c.file("SALVATO.rtf"));
            ASSERT_TRUE(testsupport::ScriviTutto(c.file("SALVATO.rtf"), "VECCHIO"));
            ASSERT_EQ(::chown(file.constData(), k.proprietario, k.gruppo), 0);
            ASSERT_EQ(::chmod(file.constData(), k.modo), 0);
            const mode_t maschera = ::umask(0022);
            EXPECT_EQ(os::replaceFile(c.file("SALVATO.rtf"), "NUOVO"), 0);
            ::umask(maschera);
            struct stat st {};
            ASSERT_EQ(::stat(file.constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, k.modo);
            EXPECT_EQ(st.st_uid, k.proprietario);
            EXPECT_EQ(st.st_gid, k.gruppo);
            EXPECT_EQ(testsupport::LeggiTutto(c.file("SALVATO.rtf")), "NUOVO");
        }
    }
}

// Names as long as a folder allows and folders whose names hold the hidden name's marks: every way
// of writing works, with and without unnamed files.
TEST(NewFile, LongNamesAndFoldersWithMarksWork)
{
    for (Sistema sistema : {Sistema::Reale, Sistema::SenzaLink, Sistema::SenzaRinominaEsclusiva}) {
        const QStringList nomi{QString(255, u'N'), QString(248, u'N'), QString(125, u'\u00e8') + "EX",
                               "carte_XXXXXX/EXB00010", "XXXXXX/EXB00010.XXXXXX"};
        for (const QString& nome : nomi) {
            SCOPED_TRACE(std::string(NomeSistema(sistema)) + ", " + nome.left(40).toStdString());
            Cartella c(sistema);
            const QString file = c.file(nome);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
            EXPECT_EQ(Scrivi(Modo::Libero, file, "PRIMO"), 0);
            EXPECT_EQ(testsupport::LeggiTutto(file), "PRIMO");
            EXPECT_EQ(os::replaceFile(file, "SECONDO"), 0);
            EXPECT_EQ(testsupport::LeggiTutto(file), "SECONDO");
            QFile::remove(file);
            os::NewFile esatto;
            ASSERT_EQ(esatto.create(file), 0);
            esatto.write("TERZO");
            EXPECT_TRUE(esatto.finish());
            EXPECT_EQ(testsupport::LeggiTutto(file), "TERZO");
            EXPECT_EQ(NomiCartella(QFileInfo(file).absolutePath()), QStringList{QFileInfo(file).fileName()});
        }
    }
}

// A file that was never begun, or whose beginning failed, never reports itself written.
TEST(NewFile, AFailedBeginningIsNeverFinished)
{
    testsupport::TempDir dir;
    os::NewFile mai;
    EXPECT_FALSE(mai.finish());
    os::NewFile manca;
    EXPECT_EQ(manca.create(dir.file("manca/EXB00010")), ENOENT);
    EXPECT_FALSE(manca.finish());
    EXPECT_EQ(manca.systemError(), ENOENT);
    ASSERT_TRUE(testsupport::ScriviTutto(dir.file("PRESO"), "ALTRO"));
    os::NewFile preso;
    EXPECT_EQ(preso.create(dir.file("PRESO")), EEXIST);
    EXPECT_FALSE(preso.finish());
    EXPECT_EQ(testsupport::LeggiTutto(dir.file("PRESO")), "ALTRO");
}

namespace {

// What a mark of a case (".NAME.copia", ".NAME.presa") names: nothing (cut off before it wrote
// its record), the file at NAME as it stands, a file no longer there (the mark made beside a file
// of the user's, or before one made later), the file at NAME changed a second after its program
// wrote it; its program ended, still running, or on another computer.
enum class Segno { Vuoto, Suo, AltroFile, UnSecondoDopo, Vivo, AltroComputer };

// A file of a case: its name, what it holds, how many seconds ago it was last changed, the name of
// the file it is a second name of (a hard link; "" for a file of its own), what it names when it
// is a mark.
struct FileDelCaso {
    const char* nome;
    QByteArray dati;
    int eta;
    const char* secondoDi = "";
    Segno segno = Segno::Vuoto;
};

// The record of the mark `segno` beside the file `file`.
QByteArray Registrazione(Segno segno, const QString& file)
{
    if (segno == Segno::Vuoto)
        return {};
    os::MarkRecord r;
    r.owner = {os::computerName(), testsupport::ProcessoFinito(), QByteArrayLiteral("finito:1")};
    r.file = os::fileIdentity(file);
    switch (segno) {
    case Segno::Vuoto:
    case Segno::Suo: break;
    case Segno::AltroFile: r.file.inode += 1; break;
    case Segno::UnSecondoDopo: r.file.seconds -= 1; break;
    case Segno::Vivo: r.owner = os::markOwner(); break;
    case Segno::AltroComputer: r.owner.computer = QByteArrayLiteral("altro-computer"); break;
    }
    return os::markText(r);
}

void Data(const QString& file, int eta)
{
    const struct timespec volte[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - eta, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), volte, AT_SYMLINK_NOFOLLOW), 0);
}

} // namespace

// What a writer cut off leaves beside the names of a print (part-files, claims and their marks,
// the viewer's copies and theirs) goes at the next start, whole files stay whole under their names,
// and a file of the user's, a fresh mark, one its program still holds or runs under, one another
// computer made, and a name only like the program's keep what they hold.
TEST(NewFile, LeftoversOfACutWriterGoAndNeverAFileOfTheUser)
{
    using S = Segno;
    const struct {
        const char* caso;
        const char* base;
        std::vector<FileDelCaso> file;
        const char* tenuto; // a mark its program still holds, "" when none
        QStringList restano;
    } casi[] = {
        {"a claim and its mark",
         "EXB0004000001",
         {{"EXB0004000001~", "", 60}, {".EXB0004000001~.presa", "", 60, "", S::Suo}},
         "",
         {}},
        {"a mark, then the user's empty file made later",
         "EXB0004000001",
         {{"EXB0004000001~", "", 10}, {".EXB0004000001~.presa", "", 60, "", S::AltroFile}},
         "",
         {"EXB0004000001~"}},
        {"a mark just made and its claim",
         "EXB0004000001",
         {{"EXB0004000001~", "", 0}, {".EXB0004000001~.presa", "", 0, "", S::Suo}},
         "",
         {".EXB0004000001~.presa", "EXB0004000001~"}},
        {"a mark its program still holds and its claim",
         "EXB0004000001",
         {{"EXB0004000001~", "", 60}, {".EXB0004000001~.presa", "", 60, "", S::Suo}},
         ".EXB0004000001~.presa",
         {".EXB0004000001~.presa", "EXB0004000001~"}},
        {"the viewer's copy and its mark",
         "EXB00120",
         {{"EXB00120~", "COPIA", 60}, {".EXB00120~.copia", "", 60, "", S::Suo}},
         "",
         {}},
        {"the viewer's copy under another free name",
         "EXB00120",
         {{"EXB00120~", "DELL'UTENTE", 60}, {"EXB00120_1~", "COPIA", 60}, {".EXB00120_1~.copia", "", 60, "", S::Suo}},
         "",
         {"EXB00120~"}},
        {"the viewer's mark, then the user's copy made later",
         "EXB00120",
         {{"EXB00120~", "DELL'UTENTE", 10}, {".EXB00120~.copia", "", 60, "", S::AltroFile}},
         "",
         {"EXB00120~"}},
        {"a mark made beside the user's older notes (cut off while naming)",
         "EXB00010",
         {{"EXB00010~", "APPUNTI DELL'UTENTE", 7200}, {".EXB00010~.copia", "", 60, "", S::AltroFile}},
         "",
         {"EXB00010~"}},
        {"a mark made beside a print the user kept (cut off while naming)",
         "EXB00010",
         {{"EXB00010", "STAMPA TENUTA", 86400}, {".EXB00010.copia", "", 60, "", S::AltroFile}},
         "",
         {"EXB00010"}},
        {"a mark cut off before its record: its file stays",
         "EXB00120",
         {{"EXB00120~", "COPIA", 60}, {".EXB00120~.copia", "", 60}},
         "",
         {"EXB00120~"}},
        {"a copy changed a second after its program wrote it (not FAT)",
         "EXB00120",
         {{"EXB00120~", "COPIA", 60}, {".EXB00120~.copia", "", 60, "", S::UnSecondoDopo}},
         "",
         {"EXB00120~"}},
        {"a copy whose program still runs (a mark no longer held)",
         "EXB00120",
         {{"EXB00120~", "COPIA", 60}, {".EXB00120~.copia", "", 60, "", S::Vivo}},
         "",
         {".EXB00120~.copia", "EXB00120~"}},
        {"a copy another computer marked",
         "EXB00120",
         {{"EXB00120~", "COPIA", 60}, {".EXB00120~.copia", "", 60, "", S::AltroComputer}},
         "",
         {".EXB00120~.copia", "EXB00120~"}},
        {"a viewer still showing its copy",
         "EXB00120",
         {{"EXB00120~", "COPIA", 60}, {".EXB00120~.copia", "", 60, "", S::Suo}},
         ".EXB00120~.copia",
         {".EXB00120~.copia", "EXB00120~"}},
        {"a part-file of the viewer's copy", "EXB00120", {{".EXB00120~.a1B2c3.parte", "PARTE", 60}}, "", {}},
        {"the user's files whose names only look like the program's",
         "EXB0004000001",
         {{".EXB0004000001.backup", "DELL'UTENTE", 60},
          {".EXB0004000001.pdf.vecchi", "DELL'UTENTE", 60},
          {".EXB0004000001.a1B2c3", "DELL'UTENTE", 60}},
         "",
         {".EXB0004000001.a1B2c3", ".EXB0004000001.backup", ".EXB0004000001.pdf.vecchi"}},
        {"a user's file beside the print with no mark",
         "EXB00120",
         {{"EXB00120~", "DELL'UTENTE", 60}},
         "",
         {"EXB00120~"}},
        {"a part-file named and not yet unnamed",
         "EXB0004000001",
         {{"EXB0004000001", "STAMPA INTERA", 60}, {".EXB0004000001.kIVOZk.parte", "", 60, "EXB0004000001"}},
         "",
         {"EXB0004000001"}},
        {"a print file the print deletes itself, named and not yet unnamed",
         "EXB0004000001",
         {{"EXB0004000001", "STAMPA INTERA", 60},
          {".EXB0004000001.kIVOZk.parte", "", 60, "EXB0004000001"},
          {".EXB0004000001.copia", "", 60, "", S::Suo}},
         "",
         {}},
        {"a part-file named under a later free name",
         "EXB0004000001",
         {{"EXB0004000001_1.pdf", "PDF INTERO", 60},
          {".EXB0004000001.pdf.Q1w2E3.parte", "", 60, "EXB0004000001_1.pdf"}},
         "",
         {"EXB0004000001_1.pdf"}},
        {"a part-file's name given to a file of the user's",
         "EXB0004000001",
         {{"nota", "DELL'UTENTE", 60}, {".EXB0004000001.zZ9yY8.parte", "", 60, "nota"}},
         "",
         {".EXB0004000001.zZ9yY8.parte", "nota"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        testsupport::TempDir dir;
        for (const FileDelCaso& f : c.file) {
            const QString nome = dir.file(QString::fromUtf8(f.nome));
            if (*f.secondoDi) {
                ASSERT_EQ(::link(QFile::encodeName(dir.file(QString::fromUtf8(f.secondoDi))).constData(),
                                 QFile::encodeName(nome).constData()),
                          0);
            } else if (f.segno == Segno::Vuoto) {
                ASSERT_TRUE(testsupport::ScriviTutto(nome, f.dati));
                Data(nome, f.eta);
            }
        }
        // The marks last: each names its file as the case leaves it.
        for (const FileDelCaso& f : c.file) {
            if (f.segno == Segno::Vuoto)
                continue;
            const QString nome = QString::fromUtf8(f.nome);
            const QString marcato = dir.file(nome.mid(1, nome.lastIndexOf(QLatin1Char('.')) - 1));
            ASSERT_TRUE(testsupport::ScriviTutto(dir.file(nome), Registrazione(f.segno, marcato)));
            Data(dir.file(nome), f.eta);
        }
        int tenuto = -1;
        if (*c.tenuto) {
            tenuto = ::open(QFile::encodeName(dir.file(QString::fromUtf8(c.tenuto))).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(tenuto, 0);
            ASSERT_EQ(::flock(tenuto, LOCK_EX | LOCK_NB), 0);
        }
        os::removeAbandonedParts(dir.file(QString::fromUtf8(c.base)), os::kLeftoverSeconds);
        if (tenuto >= 0)
            ::close(tenuto);
        EXPECT_EQ(NomiCartella(dir.path()), c.restano);
        for (const FileDelCaso& f : c.file) {
            if (c.restano.contains(QString::fromUtf8(f.nome)) && !*f.secondoDi && f.segno == Segno::Vuoto) {
                EXPECT_EQ(testsupport::LeggiTutto(dir.file(QString::fromUtf8(f.nome))), f.dati) << f.nome;
            }
        }
    }
}

// A writer that takes its file's name as a second one (a file system with links but no unnamed
// files: a FUSE view) and is ended before it removes the hidden name: the file is whole under its
// name, and the next start leaves it alone there.
SARVEL_FIGLIO(NominaEMuore)
{
    os::setFileSystemForTests(os::FileSystemForTests::NoUnnamed);
    os::onClaimStepForTests([](os::ClaimStep s) {
        if (s == os::ClaimStep::Linked)
            std::raise(SIGKILL);
    });
    os::NewFile f;
    QString nome;
    if (f.createFree(qEnvironmentVariable(kNuovo), QString(), nome) != 0)
        return 1;
    f.write(QByteArray(8192, 'P'));
    return f.finish() ? 0 : 1;
}

TEST(NewFile, AWriterKilledBetweenItsTwoNamesLeavesTheFileWholeUnderOne)
{
    testsupport::TempDir dir;
    const QString base = dir.file("EXB0004000001");
    auto ucciso = testsupport::AvviaFiglio("NominaEMuore", {{QString::fromLatin1(kNuovo), base}});
    ASSERT_TRUE(ucciso->waitForFinished(20000));
    ASSERT_EQ(ucciso->exitStatus(), QProcess::CrashExit) << ucciso->readAllStandardError().toStdString();
    const QStringList lasciati = NomiCartella(dir.path());
    ASSERT_EQ(lasciati.size(), 2) << lasciati.join(' ').toStdString();
    EXPECT_TRUE(lasciati.front().startsWith(".EXB0004000001.")) << lasciati.front().toStdString();
    Data(base, 60);
    os::removeAbandonedParts(base, os::kLeftoverSeconds);
    EXPECT_EQ(NomiCartella(dir.path()), QStringList{"EXB0004000001"});
    EXPECT_EQ(testsupport::LeggiTutto(base), QByteArray(8192, 'P'));
}

// The viewer's copy is marked while it stands and its mark goes with it; a copy kept loses its mark,
// and a mark taken from its writer lasts until it is let go.
TEST(NewFile, ACopyTheProgramRemovesItselfIsMarkedWhileItStands)
{
    testsupport::TempDir dir;
    const QString base = dir.file("EXB00120");
    {
        os::NewFile copia;
        copia.setTemporary();
        QString nome;
        ASSERT_EQ(copia.createFree(base, QStringLiteral("~"), nome), 0);
        copia.write("COPIA");
        ASSERT_TRUE(copia.finish());
        EXPECT_EQ(NomiCartella(dir.path()), (QStringList{".EXB00120~.copia", "EXB00120~"}));
        // Another start meanwhile: the copy in use stays.
        Data(base + "~", 60);
        os::removeAbandonedParts(base, 0);
        EXPECT_EQ(NomiCartella(dir.path()), (QStringList{".EXB00120~.copia", "EXB00120~"}));
        EXPECT_TRUE(copia.removeNamed());
        EXPECT_TRUE(NomiCartella(dir.path()).isEmpty()) << NomiCartella(dir.path()).join(' ').toStdString();
    }
    {
        os::NewFile tenuta;
        tenuta.setTemporary();
        QString nome;
        ASSERT_EQ(tenuta.createFree(base, QStringLiteral("~"), nome), 0);
        tenuta.write("TENUTA");
        ASSERT_TRUE(tenuta.finish());
    }
    EXPECT_EQ(NomiCartella(dir.path()), QStringList{"EXB00120~"});
    // A mark taken outlives the file's writer: the file stays the program's until it lets go.
    os::FileMark segno;
    {
        os::NewFile stampa;
        stampa.setTemporary();
        QString nome;
        ASSERT_EQ(stampa.createFree(base, QString(), nome), 0);
        stampa.write("STAMPA");
        ASSERT_TRUE(stampa.finish());
        segno = stampa.takeMark();
    }
    ASSERT_TRUE(segno.held());
    Data(base, 60);
    os::removeAbandonedParts(base, 0);
    EXPECT_EQ(NomiCartella(dir.path()), (QStringList{".EXB00120.copia", "EXB00120", "EXB00120~"}));
    segno.release();
    EXPECT_EQ(NomiCartella(dir.path()), (QStringList{"EXB00120", "EXB00120~"}));
}

namespace {

const char kSistema[] = "SARVEL_SISTEMA_FILE";
const char kPasso[] = "SARVEL_PASSO";
const char kVolta[] = "SARVEL_VOLTA";

} // namespace

// A program that names a copy it removes itself (the viewer's, a print file the print deletes)
// beside the user's files at the first names it tries, ended (SIGKILL) at the Nth time it reaches a
// step of the naming.
SARVEL_FIGLIO(NominaCopiaEMuore)
{
    os::setFileSystemForTests(os::FileSystemForTests(qEnvironmentVariableIntValue(kSistema)));
    const int passo = qEnvironmentVariableIntValue(kPasso);
    const int volta = qEnvironmentVariableIntValue(kVolta);
    os::onClaimStepForTests([passo, volta](os::ClaimStep s) {
        static int volte = 0;
        if (int(s) == passo && ++volte == volta)
            std::raise(SIGKILL);
    });
    os::NewFile f;
    f.setTemporary();
    QString nome;
    if (f.createFree(qEnvironmentVariable(kNuovo), QString(), nome) != 0)
        return 1;
    f.write(QByteArray(8192, 'C'));
    if (!f.finish())
        return 2;
    std::cerr << "not killed at step " << passo << " time " << volta << "\n";
    return 3;
}

// A program killed at each step of naming a copy, with the user's files at the first names it
// tries (a print kept a day, notes of two hours ago), on every kind of file system: a start on
// another computer sharing the folder keeps every file a mark names; a start on this one clears
// what the killed program left that a mark proves its own and nothing else, the user's files as
// they were (an empty claim its mark did not yet name stays, as a user's empty file would).
TEST(NewFile, AProgramKilledAtEachStepOfNamingLeavesTheUsersFilesAlone)
{
    using FS = os::FileSystemForTests;
    using P = os::ClaimStep;
    const struct {
        const char* caso;
        FS sistema;
        P passo;
        int volta;
        const char* resta = ""; // an empty file left that nothing proves the program's
    } casi[] = {
        {"marked beside the kept print", FS::Real, P::CopyMarked, 1},
        {"marked beside the notes", FS::Real, P::CopyMarked, 2},
        {"marked at the free name", FS::Real, P::CopyMarked, 3},
        {"named", FS::Real, P::Named, 1},
        {"a FUSE view: marked beside the kept print", FS::NoUnnamed, P::CopyMarked, 1},
        {"a FUSE view: given its second name", FS::NoUnnamed, P::Linked, 1},
        {"a FUSE view: named", FS::NoUnnamed, P::Named, 1},
        {"FAT: marked beside the notes", FS::NoUnnamedNoLinks, P::CopyMarked, 2},
        {"FAT: named", FS::NoUnnamedNoLinks, P::Named, 1},
        {"a share: marked beside the kept print", FS::NoUnnamedNoLinksNoExclusiveRename, P::CopyMarked, 1},
        {"a share: a claim marked beside the kept print", FS::NoUnnamedNoLinksNoExclusiveRename, P::Marked, 1},
        {"a share: a claim marked beside the notes", FS::NoUnnamedNoLinksNoExclusiveRename, P::Marked, 2},
        {"a share: the free name claimed, its mark not yet naming the claim", FS::NoUnnamedNoLinksNoExclusiveRename,
         P::ClaimMade, 1, "EXB00010_2"},
        {"a share: the free name claimed", FS::NoUnnamedNoLinksNoExclusiveRename, P::Claimed, 1},
        {"a share: moved over its claim", FS::NoUnnamedNoLinksNoExclusiveRename, P::Moved, 1},
        {"a share: named", FS::NoUnnamedNoLinksNoExclusiveRename, P::Named, 1},
    };
    const QMap<QString, QByteArray> suoi{{"EXB00010", "STAMPA TENUTA"}, {"EXB00010_1", "APPUNTI DELL'UTENTE"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        testsupport::TempDir dir;
        for (auto it = suoi.begin(); it != suoi.end(); ++it) {
            ASSERT_TRUE(testsupport::ScriviTutto(dir.file(it.key()), it.value()));
            Data(dir.file(it.key()), it.key() == "EXB00010" ? 86400 : 7200);
        }
        auto ucciso = testsupport::AvviaFiglio("NominaCopiaEMuore", {{kNuovo, dir.file("EXB00010")},
                                                                     {kSistema, QString::number(int(c.sistema))},
                                                                     {kPasso, QString::number(int(c.passo))},
                                                                     {kVolta, QString::number(c.volta)}});
        ASSERT_TRUE(ucciso->waitForFinished(20000));
        ASSERT_EQ(ucciso->exitStatus(), QProcess::CrashExit) << ucciso->readAllStandardError().toStdString();
        // The start that follows finds the folder on the same file system (a share sets the last
        // change of a file again as it is renamed).
        const Guasti guasti;
        os::setFileSystemForTests(c.sistema);
        const QStringList lasciati = NomiCartella(dir.path());
        ASSERT_TRUE(testsupport::InvecchiaCartella(dir.path(), 60));
        for (auto it = suoi.begin(); it != suoi.end(); ++it)
            Data(dir.file(it.key()), it.key() == "EXB00010" ? 86400 : 7200);

        // Another computer: every mark that names its program and what it names stay (a mark cut off
        // before its record names nothing, and goes alone).
        QStringList segni;
        for (const QString& n : lasciati)
            if ((n.endsWith(".copia") || n.endsWith(".presa")) && QFileInfo(dir.file(n)).size() > 0)
                segni << n;
        os::setComputerNameForTests("altro-computer");
        os::removeAbandonedParts(dir.file("EXB00010"), os::kLeftoverSeconds);
        os::setComputerNameForTests({});
        const QStringList altrove = NomiCartella(dir.path());
        for (const QString& n : segni) {
            EXPECT_TRUE(altrove.contains(n)) << n.toStdString() << " left: " << lasciati.join(' ').toStdString();
            const QString marcato = n.mid(1, n.lastIndexOf(QLatin1Char('.')) - 1);
            EXPECT_EQ(altrove.contains(marcato), lasciati.contains(marcato)) << marcato.toStdString();
        }

        os::removeAbandonedParts(dir.file("EXB00010"), os::kLeftoverSeconds);
        QStringList restano = suoi.keys();
        if (*c.resta)
            restano << QString::fromLatin1(c.resta);
        EXPECT_EQ(NomiCartella(dir.path()), restano) << "left: " << lasciati.join(' ').toStdString();
        for (auto it = suoi.begin(); it != suoi.end(); ++it) {
            EXPECT_EQ(testsupport::LeggiTutto(dir.file(it.key())), it.value());
        }
        if (*c.resta) {
            EXPECT_EQ(QFileInfo(dir.file(QString::fromLatin1(c.resta))).size(), 0);
        }
    }
}

// A program that names a file it removes itself (a print file the print deletes) and waits, named,
// to be killed (as while "PDF CREATO" is shown).
SARVEL_FIGLIO(NominaCopiaEAttende)
{
    os::NewFile f;
    f.setTemporary();
    QString nome;
    if (f.createFree(qEnvironmentVariable(kNuovo), QString(), nome) != 0)
        return 1;
    f.write(QByteArray(8192, 'S'));
    if (!f.finish())
        return 2;
    testsupport::ProntoFinoAlRilascio(); // killed here
    return 0;
}

// A program killed once it named a file it removes itself: a later start clears that file, on FAT
// and exFAT also where it reaches the folder by another spelling (the file system numbers the file
// anew by the name it is reached by); a file put under the name in its place stays (the user's of
// the same size and time, the same bytes written again later), and so does the file grown with its
// time put back.
TEST(NewFile, AFileOfAKilledProgramIsKnownAgainWhereTheFileSystemNumbersItAnew)
{
    // FatDettoExfat: a FUSE driver whose mount type names exfat (the FAT image under that name):
    // exFAT keeps its times to the hundredth, so no FAT slack.
    enum class Disco { Questo, Fat, Exfat, FatDettoExfat };
    enum class AlNome { Suo, AltroFileStessaOra, StessiByteDopo, Cresciuto };
    const struct {
        const char* caso;
        Disco disco;
        const char* cartella; // the folder as the start spells it (the program wrote in "DOC")
        AlNome alNome;
        int secondi; // how much later the file put there was last changed
        bool rimosso;
    } casi[] = {
        {"this file system", Disco::Questo, "DOC", AlNome::Suo, 0, true},
        {"this file system: grown, its time put back", Disco::Questo, "DOC", AlNome::Cresciuto, 0, false},
        {"FAT", Disco::Fat, "DOC", AlNome::Suo, 0, true},
        {"FAT, another spelling", Disco::Fat, "doc", AlNome::Suo, 0, true},
        {"FAT, another spelling: the user's file of its size and time", Disco::Fat, "doc", AlNome::AltroFileStessaOra,
         0, false},
        {"FAT, another spelling: its bytes written again later", Disco::Fat, "doc", AlNome::StessiByteDopo, 6, false},
        {"exFAT, another spelling", Disco::Exfat, "doc", AlNome::Suo, 0, true},
        {"exFAT, another spelling: the user's file of its size and time", Disco::Exfat, "Doc",
         AlNome::AltroFileStessaOra, 0, false},
        {"exFAT: its bytes written again a second later (no FAT rounding)", Disco::Exfat, "DOC", AlNome::StessiByteDopo,
         1, false},
        {"fuse.exfat: its bytes written again two seconds later (no FAT slack)", Disco::FatDettoExfat, "DOC",
         AlNome::StessiByteDopo, 2, false},
        {"fuse.exfat", Disco::FatDettoExfat, "DOC", AlNome::Suo, 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        testsupport::TempDir dir;
        std::unique_ptr<testsupport::DiscoFat> fat;
        std::unique_ptr<testsupport::DiscoExfat> exfat;
        QString radice = dir.path();
        if (c.disco == Disco::Fat || c.disco == Disco::FatDettoExfat) {
            fat = std::make_unique<testsupport::DiscoFat>(
                false, c.disco == Disco::FatDettoExfat ? QStringLiteral("exfat") : QString());
            SARVEL_DISCO_FAT(*fat);
            radice = fat->path();
        } else if (c.disco == Disco::Exfat) {
            exfat = std::make_unique<testsupport::DiscoExfat>();
            SARVEL_DISCO_EXFAT(*exfat);
            radice = exfat->path();
        }
        ASSERT_TRUE(QDir().mkpath(radice + "/DOC"));
        const QString scritto = radice + "/DOC/EXB00010";
        auto ucciso = testsupport::AvviaFiglio("NominaCopiaEAttende", {{kNuovo, scritto}});
        const QByteArray uscita = testsupport::AttendiPronto(*ucciso);
        ASSERT_TRUE(uscita.contains("PRONTO")) << ucciso->readAllStandardError().toStdString();
        ucciso->kill();
        ASSERT_TRUE(ucciso->waitForFinished(20000));
        ASSERT_EQ(NomiCartella(radice + "/DOC"), (QStringList{".EXB00010.copia", "EXB00010"}));

        const QString visto = radice + "/" + c.cartella + "/EXB00010";
        const os::FileIdentity marcato = os::readMark(radice + "/" + c.cartella + "/.EXB00010.copia").file;
        ASSERT_TRUE(marcato.known());
        QByteArray resta = QByteArray(8192, 'S');
        const auto data = [&](qint64 secondi) {
            // Both times: a FUSE file system may take none where one is left out.
            const struct timespec volte[2] = {{marcato.seconds + secondi, 0}, {marcato.seconds + secondi, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(visto).constData(), volte, 0), 0);
        };
        switch (c.alNome) {
        case AlNome::Suo: break;
        case AlNome::AltroFileStessaOra:
            resta = QByteArray(8192, 'U');
            ASSERT_TRUE(QFile::remove(visto));
            ASSERT_TRUE(testsupport::ScriviTutto(visto, resta));
            data(c.secondi);
            break;
        case AlNome::StessiByteDopo:
            ASSERT_TRUE(QFile::remove(visto));
            ASSERT_TRUE(testsupport::ScriviTutto(visto, resta));
            data(c.secondi);
            break;
        case AlNome::Cresciuto: {
            resta += 'U';
            QFile f(visto);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("U");
            f.close();
            const struct timespec volte[2] = {{0, UTIME_OMIT}, {marcato.seconds, marcato.nanoseconds}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(visto).constData(), volte, 0), 0);
            break;
        }
        }
        os::removeAbandonedParts(visto, 0);
        EXPECT_EQ(NomiCartella(radice + "/DOC"), c.rimosso ? QStringList() : QStringList{"EXB00010"});
        if (!c.rimosso) {
            EXPECT_EQ(testsupport::LeggiTutto(visto), resta);
        }
    }
}

// A program that has ended but that its parent has not yet reaped still counts as running, also
// for a mark that knows no start of it (recorded as it ended); once reaped, it has ended.
TEST(NewFile, AProgramEndedButNotReapedCountsAsRunning)
{
    const pid_t figlio = ::fork();
    if (figlio == 0)
        ::_exit(0);
    ASSERT_GT(figlio, 0);
    // Its end waited for and left unreaped.
    siginfo_t fine{};
    ASSERT_EQ(::waitid(P_PID, id_t(figlio), &fine, WEXITED | WNOWAIT), 0);
    const os::MarkOwner registrato = os::markOwner(figlio);
    const os::MarkOwner senzaInizio{os::computerName(), figlio, {}};
    EXPECT_FALSE(os::ownerGone(registrato));
    EXPECT_FALSE(os::ownerGone(senzaInizio));
    ASSERT_EQ(::waitpid(figlio, nullptr, 0), figlio);
    EXPECT_TRUE(os::ownerGone(registrato));
    EXPECT_TRUE(os::ownerGone(senzaInizio));
}

// A mark of an earlier version knows no content: beside a user's file put at its name, of the
// marked file's size and last changed a second after it, the sweep leaves the file wherever the file system numbers
// its files anew or moves their times (a share, FAT and exFAT, a FUSE view), and only the marked
// file itself, exactly as marked, goes.
TEST(NewFile, AMarkWithoutContentNeverTakesTheUsersFileOfItsSize)
{
    enum class Disco { Questo, Condivisa, Fat, Exfat, Vista };
    const struct {
        const char* caso;
        Disco disco;
        bool suo; // the marked file itself stands at the name
    } casi[] = {
        {"this file system: the marked file", Disco::Questo, true},
        {"this file system: the user's file", Disco::Questo, false},
        {"a share: the user's file", Disco::Condivisa, false},
        {"FAT: the user's file", Disco::Fat, false},
        {"exFAT: the user's file", Disco::Exfat, false},
        {"a FUSE view: the user's file", Disco::Vista, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Guasti guasti;
        testsupport::TempDir dir;
        std::unique_ptr<testsupport::DiscoFat> fat;
        std::unique_ptr<testsupport::DiscoExfat> exfat;
        std::unique_ptr<testsupport::VistaFuse> vista;
        QString radice = dir.path();
        if (c.disco == Disco::Condivisa) {
            os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename);
        } else if (c.disco == Disco::Fat) {
            fat = std::make_unique<testsupport::DiscoFat>();
            SARVEL_DISCO_FAT(*fat);
            radice = fat->path();
        } else if (c.disco == Disco::Exfat) {
            exfat = std::make_unique<testsupport::DiscoExfat>();
            SARVEL_DISCO_EXFAT(*exfat);
            radice = exfat->path();
        } else if (c.disco == Disco::Vista) {
            ASSERT_TRUE(QDir().mkpath(dir.file("sotto")));
            vista = std::make_unique<testsupport::VistaFuse>(dir.file("sotto"));
            SARVEL_VISTA_FUSE(*vista);
            radice = vista->path();
        }
        const QString nome = radice + "/EXB00010~";
        ASSERT_TRUE(testsupport::ScriviTutto(nome, QByteArray(4096, 'P')));
        os::MarkRecord segno;
        segno.owner = {os::computerName(), testsupport::ProcessoFinito(), QByteArrayLiteral("finito:1")};
        segno.file = os::fileIdentity(nome);
        ASSERT_TRUE(segno.file.known());
        segno.file.digest.clear();
        QByteArray resta = QByteArray(4096, 'P');
        if (!c.suo) {
            resta = QByteArray(4096, 'U');
            ASSERT_TRUE(QFile::remove(nome));
            ASSERT_TRUE(testsupport::ScriviTutto(nome, resta));
            const struct timespec volte[2] = {{segno.file.seconds + 1, 0}, {segno.file.seconds + 1, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(nome).constData(), volte, 0), 0);
            EXPECT_FALSE(os::isFile(nome, segno.file));
        }
        ASSERT_TRUE(testsupport::ScriviTutto(radice + "/.EXB00010~.copia", os::markText(segno)));
        os::removeAbandonedParts(radice + "/EXB00010", 0);
        EXPECT_EQ(NomiCartella(radice), c.suo ? QStringList() : QStringList{"EXB00010~"});
        if (!c.suo) {
            EXPECT_EQ(testsupport::LeggiTutto(nome), resta);
        }
    }
}

// The viewer's copy goes once loaded only while it is the file it wrote: a file put at its name
// meanwhile (moved there; written there after the copy went, which may take the copy's number)
// stays, on this file system, a share and a FAT.
TEST(NewFile, ACopyIsRemovedOnlyWhileItIsTheFileWritten)
{
    enum class AlNome { Suo, AltroSpostato, AltroScritto };
    for (const Sistema sistema : {Sistema::Reale, Sistema::SenzaRinominaEsclusiva, Sistema::FatVera}) {
        for (const AlNome alNome : {AlNome::Suo, AlNome::AltroSpostato, AlNome::AltroScritto}) {
            SCOPED_TRACE(std::string(NomeSistema(sistema)) + ", case " + std::to_string(int(alNome)));
            Cartella cartella(sistema);
            if (cartella.fat)
                SARVEL_DISCO_FAT(*cartella.fat);
            const QString base = cartella.file("EXB00010");
            os::NewFile copia;
            copia.setTemporary();
            QString nome;
            ASSERT_EQ(copia.createFree(base, QStringLiteral("~"), nome), 0);
            copia.write(QByteArray(4096, 'C'));
            ASSERT_TRUE(copia.finish());
            QByteArray resta;
            switch (alNome) {
            case AlNome::Suo: break;
            case AlNome::AltroSpostato:
                resta = QByteArray(4096, 'U');
                ASSERT_TRUE(testsupport::ScriviTutto(cartella.file("mio.txt"), resta));
                ASSERT_EQ(::rename(QFile::encodeName(cartella.file("mio.txt")).constData(),
                                   QFile::encodeName(nome).constData()),
                          0);
                break;
            case AlNome::AltroScritto:
                resta = QByteArray(4096, 'U');
                ASSERT_TRUE(QFile::remove(nome));
                ASSERT_TRUE(testsupport::ScriviTutto(nome, resta));
                break;
            }
            EXPECT_EQ(copia.removeNamed(), alNome == AlNome::Suo);
            if (alNome == AlNome::Suo) {
                EXPECT_FALSE(QFileInfo::exists(nome));
            } else {
                EXPECT_EQ(testsupport::LeggiTutto(nome), resta);
            }
            EXPECT_FALSE(QFileInfo::exists(cartella.file(".EXB00010~.copia")));
        }
    }
}
