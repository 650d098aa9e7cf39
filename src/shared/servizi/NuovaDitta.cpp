/*
 * Builds a company's data folder from texts compiled into the program. CreaDitta first refuses
 * unusable input without touching the disk, then makes the folders, writes the settings file, and
 * creates each database from its schema, with the demo rows if asked. From the settings file
 * onwards, a handled failure goes through one clean-up step that empties or removes the folder.
 * AggiungiBolleDemo works separately, on a database that already exists, and uses the same
 * splitting of a demo text into statements.
 */
#include "shared/servizi/NuovaDitta.h"

#include "platform/dao/dao.h"
#include "shared/servizi/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shared {

namespace {

// A resource that is missing and one that is empty both give an empty text, so callers need only
// test isEmpty.
QString TestoRisorsa(const QString& nome)
{
    QFile f(QStringLiteral(":/db/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

struct FileDatabase {
    QString schema;   // name of the schema text
    QString percorso; // full path of the file
};

} // namespace

QString SchemaDatabase(const QString& nome) { return TestoRisorsa(nome + QStringLiteral(".sql")); }

QString DatiDemo(const QString& nome) { return TestoRisorsa(QStringLiteral("demo-") + nome + QStringLiteral(".sql")); }

// Each line is taken as a whole statement, so a statement spread over two lines would be run as
// two. Only lines that begin with "--" are dropped; a comment after a statement stays in it.
QStringList IstruzioniDemo(const QString& testo)
{
    QStringList istruzioni;
    const QStringList righe = testo.split(QLatin1Char('\n'));
    for (QString riga : righe) {
        riga = riga.trimmed();
        if (riga.isEmpty() || riga.startsWith(QLatin1String("--")))
            continue;
        if (riga.endsWith(QLatin1Char(';')))
            riga.chop(1);
        istruzioni << riga;
    }
    return istruzioni;
}

// With ".." the company folder would be the parent of the data folder, and with "a/b" it would lie
// two levels down.
bool CodiceDittaFuoriCartella(const QString& ditta)
{
    return ditta.contains(QLatin1Char('/')) || ditta == QLatin1String(".") || ditta == QLatin1String("..");
}

EsitoDitta CreaDitta(const QString& cartella, bool demo, const QString& ditta)
{
    EsitoDitta esito;
    if (cartella.trimmed().isEmpty()) {
        esito.messaggio = QStringLiteral("CARTELLA DATI NON INDICATA");
        return esito;
    }
    if (ditta.trimmed().isEmpty() || CodiceDittaFuoriCartella(ditta)) {
        esito.messaggio = QStringLiteral("CODICE DITTA NON VALIDO: ") + ditta;
        return esito;
    }
    const QString radice = QDir(cartella).absolutePath();
    QDir dir(radice);
    // Noted before mkpath creates the folder, because the clean-up needs to know whether it was
    // there at the start.
    const bool esisteva = dir.exists();
    // Hidden and system entries count too: the clean-up deletes the whole content of the folder,
    // so nothing may be in it beforehand.
    if (esisteva && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        esito.messaggio = QStringLiteral("LA CARTELLA ") + radice + QStringLiteral(" NON E' VUOTA");
        return esito;
    }
    // QDir::exists is false for a plain file, so a file with this name gets past the test above
    // and is caught here.
    if (QFileInfo(radice).exists() && !QFileInfo(radice).isDir()) {
        esito.messaggio = QStringLiteral("ESISTE UN FILE DI NOME ") + radice;
        return esito;
    }
    // The root folder "/" already ends with the separator; any other absolute path comes without
    // it.
    const QString cartellaDati = radice.endsWith(QLatin1Char('/')) ? radice : radice + QLatin1Char('/');
    const QString cartellaDitta = cartellaDati + ditta + QLatin1Char('/');
    // mkpath makes the missing parents as well, so the data folder itself is ready for the
    // settings file.
    if (!QDir().mkpath(cartellaDitta)) {
        esito.messaggio = QStringLiteral("IMPOSSIBILE CREARE LA CARTELLA ") + cartellaDitta;
        return esito;
    }

    // On a failure, remove what was made here.
    auto annulla = [&](const QString& messaggio) {
        // removeRecursively deletes the folder itself along with its content, so one that existed
        // before is made again, empty.
        if (esisteva) {
            QDir(radice).removeRecursively();
            QDir().mkpath(radice);
        } else {
            QDir(radice).removeRecursively();
        }
        esito.riuscito = false;
        esito.messaggio = messaggio;
        return esito;
    };

    const QString ini = cartellaDati + FileIni;
    const bool scritto =
        ScriviIni(ini, QStringLiteral("BASE"), QStringLiteral("DITTA"), ditta, false) &&
        ScriviIni(ini, QStringLiteral("PATH"), QStringLiteral("DIRINI"), cartellaDati, false) &&
        ScriviIni(ini, QStringLiteral("PATH"), QStringLiteral("COMPLETO"), cartellaDati, false) &&
        ScriviIni(ini, QStringLiteral("PATH"), QStringLiteral("ABBPRT"), cartellaDati, false) &&
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("SICUREX"), QStringLiteral("0"), false) &&
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("SICURTR"), QStringLiteral("0"), false);
    // The code is read back because it must return exactly as given: LeggiIni yields at most 99
    // characters, so a longer code fails here.
    if (!scritto || LeggiIni(ini, QStringLiteral("BASE"), QStringLiteral("DITTA")) != ditta)
        return annulla(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE ") + ini);

    // The first two files belong to the company; the last two lie in the data folder, which
    // several companies can share.
    const FileDatabase files[] = {
        {QStringLiteral("dogana"), cartellaDitta + FileDogana},
        {QStringLiteral("Completo"), cartellaDitta + FileCompleto},
        {QStringLiteral("tabdog"), cartellaDati + FileTabdog},
        {QStringLiteral("AbbPrtEX"), cartellaDati + FileAbbPrt},
    };
    for (const FileDatabase& f : files) {
        const QString schema = SchemaDatabase(f.schema);
        if (schema.isEmpty())
            return annulla(QStringLiteral("SCHEMA MANCANTE: ") + f.schema);
        try {
            dao::createDatabase(f.percorso, schema);
            if (!demo)
                continue;
            const QStringList istruzioni = IstruzioniDemo(DatiDemo(f.schema));
            // A database without demo rows keeps just its schema and is not opened.
            if (istruzioni.isEmpty())
                continue;
            dao::Workspace ws;
            auto db = ws.openDatabase(f.percorso);
            dao::Transaction t(ws);
            for (const QString& sql : istruzioni)
                db->execute(sql);
            t.commit();
            db->close();
        } catch (const dao::Error& e) {
            // The objects of the try block are destroyed before this handler runs, so they are
            // gone when the clean-up deletes the files. A failure on a later database removes the
            // earlier ones too.
            return annulla(QStringLiteral("ERRORE NELLA CREAZIONE DI ") + f.percorso + QLatin1Char('\n') +
                           QString::number(e.number()) + QStringLiteral(": ") + e.description());
        }
    }
    esito.riuscito = true;
    return esito;
}

EsitoDitta AggiungiBolleDemo(const QString& percorsoDogana)
{
    EsitoDitta esito;
    try {
        dao::Workspace ws;
        auto db = ws.openDatabase(percorsoDogana);
        dao::Transaction t(ws);
        // If the demo text is absent the list is empty, and the call succeeds without adding a
        // row.
        for (const QString& sql : IstruzioniDemo(DatiDemo(QStringLiteral("dogana-bolle"))))
            db->execute(sql);
        t.commit();
        db->close();
    } catch (const dao::Error& e) {
        esito.messaggio = QStringLiteral("ERRORE NELLA CREAZIONE DI ") + percorsoDogana + QLatin1Char('\n') +
                          QString::number(e.number()) + QStringLiteral(": ") + e.description();
        return esito;
    }
    esito.riuscito = true;
    return esito;
}

} // namespace shared
