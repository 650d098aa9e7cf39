// Files written whole or not at all: a file takes its name only once every write, the sync and the
// close succeeded; on a real full disk and with each step made to fail, nothing stands under the
// name and a file that stood there stays as it was.
#include "platform/os/newfile.h"
#include "support/contenuto.h"
#include "support/disco.h"
#include "support/figli.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// The names in a folder, hidden ones too.
QStringList NomiCartella(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The seams of a test, put back when it ends.
struct Guasti {
    ~Guasti()
    {
        os::setRoomForTests(-1);
        os::failStepForTests(os::OutputStep::Sync, 0);
        os::failStepForTests(os::OutputStep::Close, 0);
        os::onWriteForTests({});
    }
};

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
        QByteArray uscita;
        while (!uscita.contains("PRONTO") && figlio->waitForReadyRead(20000))
            uscita += figlio->readAllStandardOutput();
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
