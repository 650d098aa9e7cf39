// File utilities: existence tests, numbered files with their error boxes, deletion by pattern.
#include "shared/servizi/File.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testdriver.h"
#include "platform/os/newfile.h"
#include "support/disco.h"
#include "support/contenuto.h"
#include "support/figli.h"
#include "support/tempdir.h"

#include <QDateTime>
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
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <functional>

using namespace shared;

namespace {

void scrivi(const QString& percorso, const QByteArray& dati = "x")
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FileTest : public ::testing::Test {
protected:
    void TearDown() override { AzzeraStatoProgramma(); }
    testsupport::TempDir dir;
    forms::ScriptedResponder risposte;
};

TEST_F(FileTest, EsisteFileFindsFilesAndFolders)
{
    scrivi(dir.file("EXB0012.prn"));
    QDir(dir.path()).mkdir("sotto");
    EXPECT_TRUE(EsisteFile(""));
    EXPECT_TRUE(EsisteFile("   "));
    EXPECT_TRUE(EsisteFile(dir.file("EXB0012.prn")));
    EXPECT_TRUE(EsisteFile(dir.file("EXB*.prn")));
    EXPECT_TRUE(EsisteFile(dir.file("EXB00??.prn")));
    EXPECT_TRUE(EsisteFile(dir.file("sotto")));
    EXPECT_TRUE(EsisteFile(dir.file("so*")));
    EXPECT_FALSE(EsisteFile(dir.file("EXB*.txt")));
    EXPECT_FALSE(EsisteFile(dir.file("manca.prn")));
    EXPECT_FALSE(EsisteFile(dir.file("manca/EXB0012.prn")));
    EXPECT_FALSE(EsisteFile(dir.file("[E]XB0012.prn"))); // no character classes
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(FileTest, EsisteArchivioFilesFoldersAndQuotes)
{
    scrivi(dir.file("ZAPLIN.BAT"));
    QDir(dir.path()).mkdir("sotto");
    QString vuoto = "  ";
    EXPECT_FALSE(EsisteArchivio(vuoto, 0));

    QString tra = "\"" + dir.file("ZAPLIN.BAT") + "\"";
    EXPECT_TRUE(EsisteArchivio(tra, 0));
    EXPECT_EQ(tra, dir.file("ZAPLIN.BAT"));

    EXPECT_TRUE(EsisteArchivio(dir.file("ZAPLIN.*"), 0));
    EXPECT_FALSE(EsisteArchivio(dir.file("zaplin.bat"), 0)); // Linux names keep their case
    EXPECT_FALSE(EsisteArchivio(dir.file("sotto"), 0));
    EXPECT_TRUE(EsisteArchivio(dir.file("sotto"), 16));
    EXPECT_FALSE(EsisteArchivio(dir.file("sot*"), 0));
    EXPECT_TRUE(EsisteArchivio(dir.file("sot*"), 16));
    EXPECT_FALSE(EsisteArchivio(dir.file("manca/ZAPLIN.BAT"), 0));
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(FileTest, EsisteArchivioReportsASearchError)
{
    QString lungo = dir.file(QString(300, 'A'));
    risposte.push(forms::vbOK);
    EXPECT_FALSE(EsisteArchivio(lungo, 0));
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "Il nome dell'archivio non è corretto.");
    EXPECT_EQ(risposte.last().title, "Errori su  " + lungo);
}

TEST_F(FileTest, ApriFileRefusesBadNames)
{
    for (const QString nome : {"EXB?.prn", "EXB].prn", "A;B", "A<B", "A=B", "A>B", "A[B", "A*B", ""}) {
        risposte.clear();
        EXPECT_EQ(ApriFile(nome.isEmpty() ? nome : dir.file(nome), 1, 1, 0, 0), 0) << nome.toStdString();
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().title, "Nome errato");
        EXPECT_EQ(risposte.last().text,
                  "Il nome dell'archivio " + (nome.isEmpty() ? nome : dir.file(nome)) + " non e' corretto");
        EXPECT_EQ(risposte.last().buttons, forms::vbExclamation);
        EXPECT_EQ(messaggi.TestoMessaggio, "Nome errato");
    }
    EXPECT_FALSE(QFile::exists(dir.file("EXB?.prn")));
}

TEST_F(FileTest, ApriFileModesWriteReadAndAppend)
{
    const QString nome = dir.file("EXB0001.prn");
    EXPECT_EQ(ApriFile(nome, 6, 6, 0, 0), 0);
    EXPECT_TRUE(risposte.shown().empty());

    ASSERT_EQ(ApriFile(nome, 3, 1, 0, 0), 3);
    FileAperto(3)->write("RIGA 1\r\n");
    ChiudiFile(3);
    ASSERT_EQ(ApriFile(nome, 3, 3, 0, 0), 3);
    FileAperto(3)->write("RIGA 2\r\n");
    ChiudiFile(3);
    EXPECT_EQ(leggi(nome), "RIGA 1\r\nRIGA 2\r\n");

    ASSERT_EQ(ApriFile(nome, 4, 2, 0, 0), 4);
    EXPECT_EQ(FileAperto(4)->readAll(), "RIGA 1\r\nRIGA 2\r\n");
    ChiudiFile(4);

    ASSERT_EQ(ApriFile(nome, 5, 1, 0, 0), 5); // output empties the file
    ChiudiFile(5);
    EXPECT_EQ(leggi(nome), "");

    ASSERT_EQ(ApriFile(dir.file("casuale.dat"), 7, 4, 128, 0), 7);
    EXPECT_EQ(LunghezzaRecordFile(7), 128);
    EXPECT_EQ(FileAperto(8), nullptr);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(FileTest, ApriFileInputOfAMissingFileIsSilent)
{
    const QString nome = dir.file("manca.txt");
    EXPECT_EQ(ApriFile(nome, 1, 2, 0, 0), 0);
    EXPECT_TRUE(risposte.shown().empty());

    risposte.push(forms::vbYes);
    EXPECT_EQ(ApriFile(nome, 1, 2, 0, 1), 0);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().title, "Archivio inesistente");
    EXPECT_EQ(risposte.last().text, "L'archivio " + nome + " non esiste.\nLo vuoi creare?");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbExclamation);
}

TEST_F(FileTest, ApriFileAsksBeforeReplacingOrCreating)
{
    const QString nome = dir.file("EXB0002.prn");
    scrivi(nome, "VECCHIO");
    risposte.push(forms::vbNo);
    EXPECT_EQ(ApriFile(nome, 1, 1, 0, 1), 0);
    EXPECT_EQ(risposte.last().title, "Archivio esistente");
    EXPECT_EQ(risposte.last().text, "L'archivio " + nome + " esiste gia'.\nLo vuoi sostituire?");
    EXPECT_EQ(messaggi.TestoMessaggio, "Archivio esistente");
    EXPECT_EQ(leggi(nome), "VECCHIO");

    risposte.push(forms::vbYes);
    EXPECT_EQ(ApriFile(nome, 1, 1, 0, 1), 1);
    ChiudiFile(1);
    EXPECT_EQ(leggi(nome), "");

    const QString nuovo = dir.file("EXB0003.prn");
    risposte.push(forms::vbNo);
    EXPECT_EQ(ApriFile(nuovo, 1, 1, 0, 1), 0);
    EXPECT_FALSE(QFile::exists(nuovo));
    risposte.push(forms::vbYes);
    EXPECT_EQ(ApriFile(nuovo, 1, 1, 0, 1), 1);
    EXPECT_TRUE(QFile::exists(nuovo));
}

TEST_F(FileTest, ApriFileRetriesAfterTheFolderAppears)
{
    const QString cartella = dir.file("uscita");
    const QString nome = cartella + "/EXB0004.prn";
    risposte.onShow = [&](const forms::ShownBox&) { QDir().mkdir(cartella); };
    risposte.push(forms::vbRetry);
    EXPECT_EQ(ApriFile(nome, 2, 1, 0, 0), 2);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "Questo percorso non esiste.");
    EXPECT_EQ(risposte.last().title, "Errori su  " + nome);
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel | forms::vbExclamation);
    EXPECT_TRUE(QFile::exists(nome));
}

TEST_F(FileTest, ApriFileGivesUpOnCancelAndOnOk)
{
    risposte.push(forms::vbCancel);
    EXPECT_EQ(ApriFile(dir.file("manca/EXB.prn"), 2, 1, 0, 0), 0);
    EXPECT_EQ(risposte.last().text, "Questo percorso non esiste.");

    // a folder opened as a file
    risposte.push(forms::vbOK);
    EXPECT_EQ(ApriFile(dir.path(), 2, 1, 0, 0), 0);
    EXPECT_EQ(risposte.last().text, "Errore di accesso al percorso/file");
    EXPECT_EQ(risposte.last().buttons, forms::vbExclamation);
    EXPECT_TRUE(NumeriFileAperti().empty());
}

// A link in the folder leading to a file outside it: nothing is ever written through it.
TEST_F(FileTest, ApriFileNeverWritesThroughALink)
{
    QDir().mkpath(dir.file("altrove"));
    QDir().mkpath(dir.file("documenti"));
    const QString fuori = dir.file("altrove/dogana.mdb");
    scrivi(fuori, "DATI DELLA DITTA");
    const QString link = dir.file("documenti/EXB00010");
    ASSERT_TRUE(QFile::link("../altrove/dogana.mdb", link));
    for (const int modo : {1, 3, 4, 5}) {
        risposte.clear();
        risposte.push(forms::vbOK);
        EXPECT_EQ(ApriFile(link, 2, modo, 16, 0), 0) << modo;
        ASSERT_EQ(risposte.shown().size(), 1u) << modo;
        EXPECT_EQ(risposte.last().text, "Errore di accesso al percorso/file");
    }
    EXPECT_EQ(leggi(fuori), "DATI DELLA DITTA");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(NumeriFileAperti().empty());
}

TEST_F(FileTest, CreaFileLiberoNeverWritesOverWhatIsThere)
{
    QDir().mkpath(dir.file("altrove"));
    const QString fuori = dir.file("altrove/dogana.mdb");
    scrivi(fuori, "DATI DELLA DITTA");
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> occupa; // what stands at the name and its first "_n"
        int occupati;
    };
    const auto file = [](const QString& p) { scrivi(p, "SALVATO"); };
    const auto cartella = [](const QString& p) { QDir().mkpath(p); };
    const auto link = [](const QString& p) { QFile::link(QStringLiteral("../altrove/dogana.mdb"), p); };
    const auto rotto = [](const QString& p) { QFile::link(QStringLiteral("../altrove/manca"), p); };
    const Caso casi[] = {
        {"LIBERO", nullptr, 0},    {"FILE", file, 1}, {"DUE", file, 2},
        {"CARTELLA", cartella, 1}, {"LINK", link, 1}, {"ROTTO", rotto, 1},
    };
    for (const Caso& c : casi) {
        const QString base = dir.file(c.nome);
        for (int i = 0; i < c.occupati; ++i)
            c.occupa(i ? base + QStringLiteral("_%1").arg(i) : base);
        QString nome = base;
        ASSERT_EQ(CreaFileLibero(nome, 3), 3) << c.nome;
        EXPECT_EQ(nome, c.occupati ? base + QStringLiteral("_%1").arg(c.occupati) : base) << c.nome;
        FileAperto(3)->write("STAMPA");
        ChiudiFile(3);
        EXPECT_EQ(leggi(nome), "STAMPA") << c.nome;
        if (c.occupati && QFileInfo(base).isFile() && !QFileInfo(base).isSymLink()) {
            EXPECT_EQ(leggi(base), "SALVATO") << c.nome;
        }
    }
    EXPECT_EQ(leggi(fuori), "DATI DELLA DITTA");
    EXPECT_FALSE(QFile::exists(dir.file("altrove/manca")));
    EXPECT_TRUE(risposte.shown().empty());

    // Every name taken; a refused name; a missing folder.
    const QString pieno = dir.file("PIENO");
    scrivi(pieno);
    for (int i = 1; i <= 99; ++i)
        scrivi(pieno + QStringLiteral("_%1").arg(i));
    QString nome = pieno;
    risposte.push(forms::vbOK);
    EXPECT_EQ(CreaFileLibero(nome, 3), 0);
    EXPECT_EQ(risposte.last().text, "I nomi da PIENO a PIENO_99 sono tutti occupati.\nLiberare la cartella   " +
                                        QFileInfo(pieno).absolutePath());
    EXPECT_EQ(risposte.last().title, "Errori su  " + pieno);
    nome = dir.file("A[1]/EXB");
    EXPECT_EQ(CreaFileLibero(nome, 3), 0);
    EXPECT_EQ(risposte.last().title, "Nome errato");
    nome = dir.file("manca/EXB");
    risposte.push(forms::vbCancel);
    EXPECT_EQ(CreaFileLibero(nome, 3), 0);
    EXPECT_EQ(risposte.last().text, "Questo percorso non esiste.");
    EXPECT_TRUE(NumeriFileAperti().empty());
}

// A file under a print's name goes only where a mark of the program's proves it the program's: an
// empty file of the user's (or one another program is about to fill), however old, stays at the
// print's name, at a later free name and at STAMPA's; an empty claim a killed print left with its
// mark goes, unless the mark is another computer's; a claim whose mark was cut off before its
// record stays, and the mark goes. The same for a print's own sweep and for the one at start.
TEST_F(FileTest, AFileUnderAPrintsNameGoesOnlyWhenAMarkProvesItThePrograms)
{
    // The mark beside the file: none, left by a program of this computer that has ended (also with
    // the file given a second name by the user since), another computer's, cut off before its record.
    enum class Segno { Nessuno, Lasciato, SecondoNome, AltroComputer, SenzaRecord };
    const struct {
        const char* caso;
        const char* base;
        const char* nome;
        Segno segno;
        QStringList restano;
    } casi[] = {
        {"the user's empty file at the print's name", "EXB123", "EXB123", Segno::Nessuno, {"EXB123"}},
        {"the user's empty file at a later free name", "EXB123", "EXB123_4", Segno::Nessuno, {"EXB123_4"}},
        {"the user's empty file at STAMPA", "STAMPA", "STAMPA", Segno::Nessuno, {"STAMPA"}},
        {"the user's empty PDF", "EXC123", "EXC123_2.pdf", Segno::Nessuno, {"EXC123_2.pdf"}},
        {"an empty claim a killed print left with its mark", "EXB123", "EXB123_4", Segno::Lasciato, {}},
        {"an empty claim at STAMPA left with its mark", "STAMPA", "STAMPA", Segno::Lasciato, {}},
        {"an empty claim a killed print left with its mark, given a second name by the user",
         "EXB123",
         "EXB123",
         Segno::SecondoNome,
         {".EXB123.presa", "EXB123", "nota"}},
        {"an empty claim another computer marked",
         "EXB123",
         "EXB123",
         Segno::AltroComputer,
         {".EXB123.presa", "EXB123"}},
        {"an empty claim whose mark was cut off before its record",
         "EXB123",
         "EXB123_4",
         Segno::SenzaRecord,
         {"EXB123_4"}},
    };
    struct Guardia {
        ~Guardia() { os::setComputerNameForTests({}); }
    } guardia;
    for (const auto& c : casi) {
        for (const bool avvio : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (avvio ? ", at start" : ", by the print"));
            testsupport::TempDir cartella;
            const QString file = cartella.file(QString::fromLatin1(c.nome));
            const QString segno = cartella.file(QStringLiteral(".%1.presa").arg(QString::fromLatin1(c.nome)));
            ASSERT_TRUE(testsupport::ScriviTutto(file, {}));
            if (c.segno == Segno::SenzaRecord) {
                ASSERT_TRUE(testsupport::ScriviTutto(segno, {}));
            } else if (c.segno != Segno::Nessuno) {
                ASSERT_TRUE(testsupport::ScriviSegnoLasciato(segno, file));
            }
            if (c.segno == Segno::SecondoNome) {
                ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                                 QFile::encodeName(cartella.file(QStringLiteral("nota"))).constData()),
                          0);
            }
            ASSERT_TRUE(testsupport::InvecchiaCartella(cartella.path(), 60));
            if (c.segno == Segno::AltroComputer)
                os::setComputerNameForTests("altro-computer");
            if (avvio)
                RimuoviAvanziCartella(cartella.path());
            else
                RimuoviFileAbbandonati(cartella.file(QString::fromLatin1(c.base)));
            os::setComputerNameForTests({});
            EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                      c.restano);
        }
    }
}

// The hidden part-files of a print cut off on a folder without unnamed files are cleared by the
// next print of the declaration; a part-file still held, a new one, one with a second name and
// the hidden files of other names or of the user stay.
TEST_F(FileTest, HiddenPartFilesOfACutPrintAreLeftovers)
{
    const QString base = dir.file("EXB00010");
    const QDateTime prima = QDateTime::currentDateTime().addSecs(-60);
    auto scriviVecchio = [&](const QString& nome, const QByteArray& dati = "PARTE") {
        const QString p = dir.file(nome);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        f.flush();
        ASSERT_TRUE(f.setFileTime(prima, QFileDevice::FileModificationTime));
    };
    const QStringList via{".EXB00010.aB3xZ9.parte", ".EXB00010_7.Qw12er.parte", ".EXB00010.pdf.0f3a9c.parte",
                          ".EXB00010_99.PDF.zzzzzz.parte", ".EXB00010.vuoto1.parte"};
    for (const QString& n : via)
        scriviVecchio(n, n.endsWith("vuoto1.parte") ? QByteArray() : QByteArray("PARTE"));
    scriviVecchio(".EXB00010.tenuto.parte");
    const int tenuto = ::open(QFile::encodeName(dir.file(".EXB00010.tenuto.parte")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(tenuto, 0);
    ASSERT_EQ(::flock(tenuto, LOCK_EX), 0); // a print under way
    scrivi(dir.file(".EXB00010.nuovo1.parte"), "PARTE");
    scriviVecchio(".EXB00010.doppio.parte");
    ASSERT_EQ(::link(QFile::encodeName(dir.file(".EXB00010.doppio.parte")).constData(),
                     QFile::encodeName(dir.file("mio")).constData()),
              0);
    // Names only like the program's, the user's: six letters or digits without the program's word
    // after them among them.
    const QStringList restano{".EXB000101.aB3xZ9.parte", ".EXB00011.aB3xZ9.parte",     ".EXB00010.txt",
                              "EXB00010.aB3xZ9.parte",   ".EXB00010.rtf.abcdef.parte", ".EXB00010_100.abcdef.parte",
                              ".EXB00010.backup",        ".EXB00010.pdf.vecchi",       ".EXB00010.aB3xZ9"};
    for (const QString& n : restano)
        scriviVecchio(n);

    RimuoviFileAbbandonati(base);
    for (const QString& n : via)
        EXPECT_FALSE(QFileInfo::exists(dir.file(n))) << n.toStdString();
    for (const QString& n :
         restano + QStringList{".EXB00010.tenuto.parte", ".EXB00010.nuovo1.parte", ".EXB00010.doppio.parte", "mio"})
        EXPECT_TRUE(QFileInfo::exists(dir.file(n))) << n.toStdString();
    ::close(tenuto);
}

// A file whose writes stop on a full disk: the first failure is kept, the close says so, and
// nothing takes the name; a file written whole takes it only at its close.
TEST_F(FileTest, AWriteThatDoesNotFitIsKept)
{
    QString nome = dir.file("EXB00010");
    ASSERT_EQ(CreaFileLibero(nome, 1), 1);
    os::setRoomForTests(5);
    EXPECT_EQ(FileAperto(1)->write("12345"), 5);
    EXPECT_EQ(ErroreScrittura(1), 0);
    EXPECT_LT(FileAperto(1)->write("678"), 3);
    os::setRoomForTests(-1);
    EXPECT_EQ(ErroreScrittura(1), 61);
    EXPECT_EQ(FileAperto(1)->write("9"), -1); // nothing more after a failure
    EXPECT_FALSE(QFileInfo::exists(nome));
    EXPECT_EQ(ChiudiFile(1), 61);
    EXPECT_FALSE(QFileInfo::exists(nome));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    nome = dir.file("EXC00010");
    ASSERT_EQ(CreaFileLibero(nome, 1), 1);
    EXPECT_EQ(FileAperto(1)->write("INTERO"), 6);
    EXPECT_FALSE(QFileInfo::exists(nome));
    // Another program's file takes the name meanwhile: this one takes the next.
    scrivi(nome, "ALTRO");
    QString dato;
    EXPECT_EQ(ChiudiFile(1, &dato), 0);
    EXPECT_EQ(dato, nome + "_1");
    EXPECT_EQ(leggi(nome), "ALTRO");
    EXPECT_EQ(leggi(nome + "_1"), "INTERO");

    // A file given up never takes its name.
    nome = dir.file("EXB00020");
    ASSERT_EQ(CreaFileLibero(nome, 1), 1);
    FileAperto(1)->write("MEZZO");
    ScartaFile(1);
    EXPECT_FALSE(QFileInfo::exists(nome));
    EXPECT_TRUE(NumeriFileAperti().empty());
}

TEST_F(FileTest, TheResetClosesTheOpenFiles)
{
    ASSERT_EQ(ApriFile(dir.file("EXB0001.prn"), 3, 1, 0, 0), 3);
    AzzeraStatoProgramma();
    EXPECT_TRUE(NumeriFileAperti().empty());
    EXPECT_EQ(FileAperto(3), nullptr);
}

TEST_F(FileTest, ApriFileOfAFileAlreadyOpen)
{
    const QString nome = dir.file("EXB0005.prn");
    ASSERT_EQ(ApriFile(nome, 1, 1, 0, 0), 1);
    risposte.push(forms::vbCancel);
    EXPECT_EQ(ApriFile(dir.file("altro.prn"), 1, 1, 0, 0), 0); // number in use
    EXPECT_EQ(risposte.last().text, "L'archivio è già aperto.");
    EXPECT_EQ(risposte.last().buttons, forms::vbRetryCancel | forms::vbExclamation);

    // the same file for output under another number; Retry after it was closed
    risposte.onShow = [](const forms::ShownBox&) { ChiudiFile(1); };
    risposte.push(forms::vbRetry);
    EXPECT_EQ(ApriFile(nome, 2, 3, 0, 0), 2);
    EXPECT_EQ(risposte.shown().size(), 2u);
}

TEST(NumeroErroreFile, OperatingSystemErrorsMapToFileErrors)
{
    testsupport::TempDir dir;
    struct Caso {
        int codice;
        QString percorso;
        int atteso;
    };
    const Caso casi[] = {
        {ENOSPC, dir.file("a"), 61},       {EDQUOT, dir.file("a"), 61},       {ENOMEDIUM, dir.file("a"), 71},
        {ENXIO, dir.file("a"), 71},        {ENOENT, dir.file("manca/a"), 76}, {ENOTDIR, dir.file("a/b"), 76},
        {ENOENT, dir.file("a"), 53},       {EACCES, dir.file("a"), 75},       {EPERM, dir.file("a"), 75},
        {EROFS, dir.file("a"), 75},        {EISDIR, dir.path(), 75},          {ETXTBSY, dir.file("a"), 55},
        {EBUSY, dir.file("a"), 55},        {EIO, dir.file("a"), 57},          {ENODEV, dir.file("a"), 68},
        {ENAMETOOLONG, dir.file("a"), 52},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NumeroErroreFile(c.codice, c.percorso), c.atteso) << c.codice;
}

TEST(ErroreFile, BoxesAndAnswers)
{
    forms::ScriptedResponder risposte;
    const QString nome = "/srv/ditta/EXB0001.prn";
    struct Caso {
        int errore;
        QString testo;
        bool riprova;
    };
    const Caso casi[] = {
        {52, "Il nome dell'archivio non è corretto.", false},
        {54, "L'archivio non si può aprire per quel tipo di accesso.", false},
        {55, "L'archivio è già aperto.", true},
        {57, "Errore di I/O sul DEVICE del file   /srv/ditta", true},
        {61, "Non c'è più spazio sul disco   /srv/ditta", true},
        {62, "L'archivio ha un fine-file non standard,\no è stata fatta una lettura oltre la fine.", false},
        {64, "Il nome dell'archivio non è corretto.", false},
        {68, "Questo device non e' utilizzabile   /srv/ditta", false},
        {71, "Il disco non è pronto   /srv/ditta", true},
        {75, "Errore di accesso al percorso/file", false},
        {76, "Questo percorso non esiste.", true},
    };
    for (const auto& c : casi) {
        risposte.push(c.riprova ? forms::vbRetry : forms::vbOK);
        EXPECT_EQ(ErroreFile(c.errore, nome), c.riprova ? 0 : 2) << c.errore;
        EXPECT_EQ(risposte.last().text, c.testo);
        EXPECT_EQ(risposte.last().title, "Errori su  " + nome);
        EXPECT_EQ(risposte.last().buttons, forms::vbExclamation | (c.riprova ? forms::vbRetryCancel : forms::vbOKOnly));
        if (c.riprova) {
            risposte.push(forms::vbCancel);
            EXPECT_EQ(ErroreFile(c.errore, nome), 2) << c.errore;
        }
    }
    risposte.clear();
    for (int errore : {53, 70, 0, 67})
        EXPECT_EQ(ErroreFile(errore, nome), 3);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(FileTest, CancellaFileDeletesOnlyMatchingFilesOfItsFolder)
{
    QDir(dir.path()).mkpath("uscita/sotto");
    QDir(dir.path()).mkdir("vicina");
    scrivi(dir.file("uscita/EXB0001.prn"));
    scrivi(dir.file("uscita/EXB0002.prn"));
    scrivi(dir.file("uscita/EXB0001.txt"));
    scrivi(dir.file("uscita/sotto/EXB0003.prn"));
    scrivi(dir.file("vicina/EXB0004.prn"));
    double attesa = -1;
    CancellaFile(dir.file("uscita/EXB*.prn"), attesa);
    EXPECT_EQ(attesa, 0);
    EXPECT_FALSE(QFile::exists(dir.file("uscita/EXB0001.prn")));
    EXPECT_FALSE(QFile::exists(dir.file("uscita/EXB0002.prn")));
    EXPECT_TRUE(QFile::exists(dir.file("uscita/EXB0001.txt")));
    EXPECT_TRUE(QFile::exists(dir.file("uscita/sotto/EXB0003.prn")));
    EXPECT_TRUE(QFile::exists(dir.file("vicina/EXB0004.prn")));

    CancellaFile(dir.file("uscita/EXB0001.txt"), 0.0);
    EXPECT_FALSE(QFile::exists(dir.file("uscita/EXB0001.txt")));
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(FileTest, CancellaFileOfAMissingFileReturnsAtOnce)
{
    FissaAttesaCancellaFile(60000);
    QElapsedTimer t;
    t.start();
    CancellaFile(dir.file("manca.prn"), 5.0);
    CancellaFile("", 5.0);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(FileTest, CancellaFileGivesUpWhenTheTimeIsOver)
{
    // a folder matches the pattern but is never deleted; the clock moves 1 s per reading
    QDir(dir.path()).mkdir("EXB0009.prn");
    struct Caso {
        double attesa;
        double attesaDopo;
        int letture;
    };
    // (wait + 1) units of 5 s: attempts go on until more than that has passed
    for (const Caso& c : {Caso{-1, 0, 7}, Caso{0, 0, 7}, Caso{1, 1, 12}}) {
        qint64 ms = 0;
        int letture = 0;
        FissaOrologioCancellaFile([&] {
            ++letture;
            return (ms += 1000) - 1000;
        });
        double attesa = c.attesa;
        CancellaFile(dir.file("EXB*.prn"), attesa);
        EXPECT_EQ(attesa, c.attesaDopo);
        EXPECT_EQ(letture, c.letture) << "wait " << c.attesa; // the start and one per attempt
        EXPECT_TRUE(QFileInfo(dir.file("EXB0009.prn")).isDir());
    }
}

TEST_F(FileTest, CancellaFileRefusesAPathWithoutFolder)
{
    scrivi(dir.file("EXB0001.prn"));
    const QString prima = QDir::currentPath();
    QDir::setCurrent(dir.path());
    CancellaFile("EXB0001.prn", 0.0);
    CancellaFile("*", 0.0);
    QDir::setCurrent(prima);
    EXPECT_TRUE(QFile::exists(dir.file("EXB0001.prn")));
    CancellaFile(dir.path() + "/", 0.0);
    CancellaFile(dir.path() + "/..", 0.0);
    EXPECT_TRUE(QFile::exists(dir.file("EXB0001.prn")));
}

} // namespace

namespace {
const char kStampa[] = "SARVEL_FILE_STAMPA";
const char kSenzaLink[] = "SARVEL_SENZA_LINK";
} // namespace

namespace {

// Makes everything in `cartella` old enough to be a leftover: made older where the file system
// lets a time be set, else waited for (FAT through FUSE keeps the time of the writer's last change).
void Invecchia(const QString& cartella)
{
    ASSERT_TRUE(testsupport::InvecchiaCartella(cartella, 60));
    for (const QString& n : QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray p = QFile::encodeName(cartella + "/" + n);
        QElapsedTimer t;
        t.start();
        struct stat st {};
        while (::stat(p.constData(), &st) == 0 && std::time(nullptr) - st.st_mtime <= os::kLeftoverSeconds &&
               t.elapsed() < 10000)
            QThread::msleep(50);
    }
}
} // namespace

// A print that writes its file and is ended before it closes it.
SARVEL_FIGLIO(StampaSenzaFinire)
{
    if (qEnvironmentVariableIsSet(kSenzaLink))
        os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinks);
    QString nome = qEnvironmentVariable(kStampa);
    if (CreaFileLibero(nome, 1) != 1)
        return 1;
    FileAperto(1)->write(QByteArray(8192, 'P'));
    testsupport::ProntoFinoAlRilascio(); // killed here
    return ChiudiFile(1) == 0 ? 0 : 1;
}

// On a folder without unnamed files (the seam, and a real FAT where it can be mounted), a print
// killed while it writes leaves only its hidden part-file, which the next print clears: nothing
// under the print's name, nothing hidden left; a print still writing keeps its part-file.
TEST_F(FileTest, APrintKilledOnAFolderWithoutLinksLeavesNothingAfterTheNextStart)
{
    for (const bool fatVera : {false, true}) {
        SCOPED_TRACE(fatVera ? "a real FAT" : "no unnamed files, no links");
        std::unique_ptr<testsupport::DiscoFat> fat;
        if (fatVera) {
            fat = std::make_unique<testsupport::DiscoFat>();
            SARVEL_DISCO_FAT(*fat); // the last case
        }
        const QString cartella = fat ? fat->path() : dir.file("senzalink");
        QDir().mkpath(cartella);
        const QString base = cartella + "/EXB00010";
        QMap<QString, QString> ambiente{{QString::fromLatin1(kStampa), base}};
        if (!fat)
            ambiente[QString::fromLatin1(kSenzaLink)] = QStringLiteral("1");
        auto ucciso = testsupport::AvviaFiglio("StampaSenzaFinire", ambiente);
        ASSERT_TRUE(ucciso->waitForStarted(20000));
        const QByteArray uscita = testsupport::AttendiPronto(*ucciso);
        ASSERT_TRUE(uscita.contains("PRONTO")) << ucciso->readAllStandardError().toStdString();
        ucciso->kill();
        ASSERT_TRUE(ucciso->waitForFinished(20000));
        const QStringList lasciati = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(lasciati.size(), 1) << lasciati.join(' ').toStdString();
        EXPECT_TRUE(lasciati.front().startsWith(".EXB00010.")) << lasciati.front().toStdString();

        // Another print of the declaration under way meanwhile.
        testsupport::AltroProgramma inCorso("StampaSenzaFinire", ambiente);
        ASSERT_TRUE(inCorso.pronto()) << inCorso.errori().toStdString();
        Invecchia(cartella);

        RimuoviFileAbbandonati(base);
        const QStringList dopo = QDir(cartella).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(dopo.size(), 1) << dopo.join(" ").toStdString() << " left: " << lasciati.front().toStdString();
        EXPECT_NE(dopo.front(), lasciati.front());
        EXPECT_EQ(inCorso.lascia(), 0);
        EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{"EXB00010"});
        EXPECT_EQ(leggi(base), QByteArray(8192, 'P'));
    }
}

namespace {
const char kSuffisso[] = "SARVEL_SUFFISSO";
const char kPasso[] = "SARVEL_PASSO";

} // namespace

// A print named by a claim (a file system whose rename cannot refuse to replace) ended at one
// step of the naming.
SARVEL_FIGLIO(StampaConPresa)
{
    if (qEnvironmentVariableIsSet(kSenzaLink))
        os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename);
    const int passo = qEnvironmentVariableIntValue(kPasso);
    os::onClaimStepForTests([passo](os::ClaimStep s) {
        if (int(s) == passo)
            std::raise(SIGKILL);
    });
    os::NewFile f;
    QString nome;
    if (f.createFree(qEnvironmentVariable(kStampa), qEnvironmentVariable(kSuffisso), nome) != 0)
        return 1;
    f.write(QByteArray(8192, 'P'));
    return f.finish() ? 0 : 1;
}

// On a folder without links nor a rename that refuses to replace (the seam, and a real FAT through
// FUSE), a print file, its PDF and the viewer's "~" copy killed at every step of their naming leave
// after the next start only a file moved whole under its name, or an empty claim its mark did not
// yet name (nothing proves it the program's: it stays, and the next print takes the next name); a
// start on another computer keeps every claim a mark names; a user's empty "~" file and the wait
// mark of a print left for a script stay.
TEST_F(FileTest, APrintKilledAtEveryStepOfItsNamingLeavesNothingAfterTheNextStart)
{
    struct Guardia {
        ~Guardia()
        {
            os::setComputerNameForTests({});
            os::setFileSystemForTests(os::FileSystemForTests::Real);
        }
    } guardia;
    for (const bool fatVera : {false, true}) {
        SCOPED_TRACE(fatVera ? "a real FAT" : "no links, no exclusive rename");
        std::unique_ptr<testsupport::DiscoFat> fat;
        if (fatVera) {
            fat = std::make_unique<testsupport::DiscoFat>();
            SARVEL_DISCO_FAT(*fat); // the last case
        }
        const QString cartella = fat ? fat->path() : dir.file("senzarename");
        QDir().mkpath(cartella);
        enum class Resta { Niente, Vuoto, Intero }; // under the name after the start
        const struct {
            os::ClaimStep passo;
            Resta resta;
        } passi[] = {{os::ClaimStep::Marked, Resta::Niente},
                     {os::ClaimStep::ClaimMade, Resta::Vuoto},
                     {os::ClaimStep::Claimed, Resta::Niente},
                     {os::ClaimStep::Moved, Resta::Intero}};
        QStringList attesi, interi;
        QList<QPair<QString, QString>> vuoti; // the name and the suffix of an empty claim left
        int n = 0;
        for (const auto& p : passi) {
            for (const QString& suffisso : {QString(), QStringLiteral(".pdf"), QStringLiteral("~")}) {
                // A base sheet's print (EXB) and a complementary sheet's (EXC) in turn.
                const QString nome = QStringLiteral("EX") + QLatin1Char(n % 2 ? 'C' : 'B') +
                                     QStringLiteral("0001%1").arg(n, 3, 10, QLatin1Char('0'));
                ++n;
                QMap<QString, QString> ambiente{{QString::fromLatin1(kStampa), cartella + "/" + nome},
                                                {QString::fromLatin1(kSuffisso), suffisso},
                                                {QString::fromLatin1(kPasso), QString::number(int(p.passo))}};
                if (!fat)
                    ambiente[QString::fromLatin1(kSenzaLink)] = QStringLiteral("1");
                auto ucciso = testsupport::AvviaFiglio("StampaConPresa", ambiente);
                ASSERT_TRUE(ucciso->waitForFinished(20000));
                EXPECT_EQ(ucciso->exitStatus(), QProcess::CrashExit)
                    << nome.toStdString() << " not named by a claim: " << ucciso->readAllStandardError().toStdString();
                if (p.resta == Resta::Intero)
                    interi << nome + suffisso;
                else if (p.resta == Resta::Vuoto)
                    vuoti << qMakePair(nome, suffisso);
            }
        }
        // The user's own empty file beside the copies, and a print left for a script.
        for (const char* suo : {"EXB0001999~", "EXB0001998", ".EXB0001998.attesa"}) {
            QFile f(cartella + "/" + suo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (QByteArray(suo).endsWith("attesa"))
                f.write("999999999");
            else if (QByteArray(suo).endsWith("998"))
                f.write("stampa");
        }
        attesi << interi << "EXB0001999~"
               << "EXB0001998"
               << ".EXB0001998.attesa";
        for (const auto& [nome, suffisso] : vuoti)
            attesi << nome + suffisso;
        Invecchia(cartella);

        // A start on another computer sharing the folder: every mark that names a claim stays, and
        // so does the claim (a mark cut off before its record names nothing, and goes alone).
        const QStringList lasciati = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
        os::setComputerNameForTests("altro-computer");
        RimuoviAvanziCartella(cartella);
        os::setComputerNameForTests({});
        const QStringList altrove = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
        int nominati = 0;
        for (const QString& segno : lasciati) {
            if (!segno.endsWith(".presa") || os::readMark(cartella + "/" + segno).file.size != 0)
                continue;
            ++nominati;
            EXPECT_TRUE(altrove.contains(segno)) << segno.toStdString();
            EXPECT_TRUE(altrove.contains(segno.mid(1, segno.size() - 7))) << segno.toStdString();
        }
        // A print, a PDF and a copy claimed, and three moved over their claims.
        EXPECT_EQ(nominati, 6) << lasciati.join(' ').toStdString();

        RimuoviAvanziCartella(cartella);
        // A file removed while FUSE has yet to release the killed writer's handle stands as its
        // own ".fuse_hidden..." name until the release, which a loaded machine may delay: the
        // file system's, not a leftover.
        QStringList dopo;
        QElapsedTimer attesa;
        attesa.start();
        for (;;) {
            dopo = QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
            const bool nascosti =
                std::any_of(dopo.begin(), dopo.end(), [](const QString& f) { return f.startsWith(".fuse_hidden"); });
            if (!nascosti || attesa.elapsed() > 20000)
                break;
            QThread::msleep(20);
        }
        dopo.sort();
        attesi.sort();
        EXPECT_EQ(dopo, attesi);
        for (const QString& f : interi)
            EXPECT_EQ(leggi(cartella + "/" + f), QByteArray(8192, 'P')) << f.toStdString();
        // The name an empty claim keeps is passed over: the next print takes the next one.
        if (!fat)
            os::setFileSystemForTests(os::FileSystemForTests::NoUnnamedNoLinksNoExclusiveRename);
        for (const auto& [nome, suffisso] : vuoti) {
            EXPECT_EQ(QFileInfo(cartella + "/" + nome + suffisso).size(), 0) << nome.toStdString();
            os::NewFile stampa;
            QString libero;
            ASSERT_EQ(stampa.createFree(cartella + "/" + nome, suffisso, libero), 0);
            stampa.write("STAMPA");
            ASSERT_TRUE(stampa.finish()) << stampa.systemError();
            EXPECT_EQ(stampa.path(), cartella + "/" + nome + "_1" + suffisso);
        }
        os::setFileSystemForTests(os::FileSystemForTests::Real);
    }
}
