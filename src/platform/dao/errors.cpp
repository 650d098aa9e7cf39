// Errors of the layer: Jet numbers with the engine's Italian descriptions.
#include "platform/dao/dao_internal.h"

#include <QLoggingCategory>
#include <QStringList>

namespace dao {

// Turns failures into Error exceptions that carry a Jet number and an Italian description, and
// converts dates to and from day serials. A SQLite failure enters through raiseStep or
// raiseSqlite, gets its number from jetNumberOf and its general text from describe, and is made
// more precise with a field, a file or SQLite's own message before it is thrown. The number
// depends on the error the connection still remembers, so the conversion must come before other
// calls on that connection. Code that catches an error and goes on logs it through the two trace
// functions.
Error::Error(int number, const QString& description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()), number_(number),
      description_(description)
{}

// For callers with nothing to add to the general text; the number and description then always
// agree with describe().
Error::Error(int number) : Error(number, detail::describe(number)) {}

namespace detail {

// The data layer's own trace category, beside the program's "sarvelex" (os::traccia): the data
// layer links no other library of the program.
Q_LOGGING_CATEGORY(trace, "sarvelex.dao", QtInfoMsg)

void refuseWrite(const WorkspaceState& ws, sqlite3_stmt* st)
{
    // What the engine parsed, not the text: a statement after empty ones and comments is judged
    // as itself. One that changes the connection (a transaction begun by a read holds every later
    // write until it ends, a PRAGMA that sets stays set) is refused as a write.
    if (!ws.onlyReads(st))
        raise(errReadOnly);
}

namespace {

// Must be called from inside a catch block: it rethrows the exception being handled to learn its
// type, and a bare throw with none in hand ends the program.
void traceInHand(QtMsgType level, const char* where) noexcept
{
    // Tested first so that a level switched off costs neither the rethrow nor the text.
    if (!trace().isEnabled(level))
        return;
    QString text;
    try {
        // Error derives from std::runtime_error, so its clause has to stand before the one for
        // std::exception, which would otherwise take it and decode its UTF-8 text as local 8-bit.
        throw;
    } catch (const Error& e) {
        text = QStringLiteral("error %1 %2").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        if (level == QtDebugMsg)
            qCDebug(trace) << where << "unknown error";
        else
            qCWarning(trace) << where << "unknown error";
        return;
    }
    if (level == QtDebugMsg)
        qCDebug(trace).noquote() << where << text;
    else
        qCWarning(trace).noquote() << where << text;
}

} // namespace

// For an error that is caught and not passed on. Warnings are above the category's QtInfoMsg
// threshold, so they show by default.
void traceSwallowed(const char* where) noexcept { traceInHand(QtWarningMsg, where); }

// For a failure the code is prepared for, such as the dropped table in DatabaseState::reserve().
// Debug lines are below the category's threshold and show only if logging rules enable them.
void traceExpected(const char* where) noexcept { traceInHand(QtDebugMsg, where); }

// Gives the general wording, with no names in it. A number without a case still gets a text made
// of the number itself, so the result is not empty for an unknown one.
QString describe(int number)
{
    switch (number) {
    case errOverflow: return QStringLiteral("Overflow.");
    case errTypeMismatch: return QStringLiteral("Tipo non corrispondente.");
    case errNoCurrentRecord: return QStringLiteral("Nessun record corrente.");
    case errDuplicateKey:
        return QStringLiteral("Le modifiche richieste alla tabella non sono state apportate perché creerebbero valori "
                              "duplicati nell'indice, nella chiave primaria o nella relazione. Modificare i dati nel "
                              "campo o nei campi che contengono dati duplicati, rimuovere l'indice o ridefinirlo per "
                              "consentire voci duplicate e riprovare.");
    case errFileNotFound: return QStringLiteral("Impossibile trovare il file.");
    case errUpdateWithoutEdit: return QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
    case errReadOnly: return QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    case errNotRecognised: return QStringLiteral("Formato di database non riconosciuto.");
    case errDamaged:
        return QStringLiteral("Il file di database è incompleto o danneggiato: ripristinarne una copia di "
                              "sicurezza.");
    case errNotInIndex: return QStringLiteral("Indice non presente nella tabella.");
    case errNoSuchTable: return QStringLiteral("Impossibile trovare la tabella o la query di input.");
    case errItemNotFound: return QStringLiteral("Elemento non trovato nell'insieme.");
    case errFieldTooSmall:
        return QStringLiteral("Il campo è troppo piccolo per accettare la quantità di dati che si è "
                              "tentato di aggiungere. Provare a inserire o incollare una quantità "
                              "di dati inferiore.");
    case errNullNotAllowed: return QStringLiteral("Il campo non può contenere un valore Null.");
    case errObjectClosed: return QStringLiteral("Oggetto non valido o non più impostato.");
    case errConversion: return QStringLiteral("Errore di conversione del tipo di dati.");
    case errSyntax: return QStringLiteral("Errore di sintassi nell'espressione della query.");
    case errLocked: return QStringLiteral("Impossibile aggiornare. Attualmente bloccato.");
    case errNoTransaction:
        return QStringLiteral("Si è tentato di eseguire il commit o il rollback di una transazione "
                              "senza averla prima avviata.");
    case errNumericOverflow: return QStringLiteral("Overflow del campo numerico.");
    case errDiskOrIo: return QStringLiteral("Errore del disco o della rete.");
    case errInvalidArgument: return QStringLiteral("Argomento non valido.");
    case errCurrentlyLocked:
        return QStringLiteral("Impossibile aggiornare. Il database è in uso da parte di un altro "
                              "utente.");
    case errCannotOpen: return QStringLiteral("Impossibile aprire il file in scrittura.");
    case errNotSupported: return QStringLiteral("Operazione non supportata per questo tipo di oggetto.");
    case errDatabaseExists: return QStringLiteral("Il database esiste già.");
    case errValidationRule:
        return QStringLiteral("Uno o più valori non sono consentiti dalla regola di convalida "
                              "impostata per il campo.");
    case errNoCurrentIndex: return QStringLiteral("Operazione non valida senza un indice corrente.");
    case errTooFewParameters: return QStringLiteral("Parametri insufficienti.");
    case errTextAfterStatement: return QStringLiteral("Sono stati trovati caratteri dopo la fine dell'istruzione SQL.");
    default: return QStringLiteral("Errore %1.").arg(number);
    }
}

namespace {

// Whether the file attached as `schema` reads as damaged: a quick check of its pages. False when
// it reads whole or cannot be looked at now (busy).
bool quickCheckFails(sqlite3* db, const char* schema)
{
    // The argument 1 ends the check at the first problem, which is enough for a yes or no.
    const QByteArray sql = QStringLiteral("PRAGMA %1.quick_check(1)").arg(quoteId(QString::fromUtf8(schema))).toUtf8();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, masked with 0xff gives 11,
    // SQLITE_CORRUPT. Damage can show up already while preparing, when SQLite reads the schema.
    bool damaged = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // A whole file answers with the single row "ok"; any other text describes a problem.
            damaged = !verdict || qstrcmp(verdict, "ok") != 0;
        } else {
            damaged = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
        }
    }
    // Also reached when preparing failed; st is then null, which sqlite3_finalize accepts. The
    // verdict text belongs to the statement, so it is compared before this.
    sqlite3_finalize(st);
    return damaged;
}

// The damaged file named: of the data files the connection has open (its own main file aside),
// the ones a quick check finds damaged; all of them when none can be told apart.
QString damagedText(sqlite3* db)
{
    QStringList files, damaged;
    // SQLite numbers main 0 and temp 1, so attached files begin at 2. A null name marks the end of
    // the list.
    for (int i = 2;; ++i) {
        const char* schema = sqlite3_db_name(db, i);
        if (!schema)
            break;
        const char* file = sqlite3_db_filename(db, schema);
        // An in-memory or temporary database has no file name, so there is nothing to show the
        // user.
        if (!file || !*file)
            continue;
        files << QString::fromUtf8(file);
        if (quickCheckFails(db, schema))
            damaged << files.back();
    }
    if (files.isEmpty())
        return describe(errDamaged);
    // The separator closes and reopens the quotes that damagedFileText puts around its argument:
    // a.db and b.db come out as 'a.db' o 'b.db'.
    return damagedFileText((damaged.isEmpty() ? files : damaged).join(QStringLiteral("' o '")));
}

} // namespace

QString damagedFileText(const QString& file)
{
    return QStringLiteral("Il file di database '%1' è incompleto o danneggiato: ripristinarne una copia di "
                          "sicurezza.")
        .arg(file);
}

void raise(int number) { throw Error(number); }

void raise(int number, const QString& description) { throw Error(number, description); }

int jetNumberOf(sqlite3* db, int rc)
{
    // The connection's extended code tells the kinds of constraint apart even when rc holds only
    // the primary code. It describes the latest call on db, so nothing else may run on the
    // connection in between.
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID: return errDuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL: return errNullNotAllowed;
    case SQLITE_CONSTRAINT_CHECK: return errValidationRule;
    default: break;
    }
    // What the extended code did not settle is judged by the primary one: SQLITE_IOERR_READ, 266,
    // becomes 10, SQLITE_IOERR. Constraints not named above, such as foreign keys, count as a
    // broken validation rule.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: return errValidationRule;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return errCurrentlyLocked;
    case SQLITE_READONLY: return errReadOnly;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL: return errDiskOrIo;
    case SQLITE_NOTADB: return errNotRecognised;
    case SQLITE_CORRUPT: return errDamaged;
    case SQLITE_TOOBIG: return errFieldTooSmall;
    case SQLITE_MISMATCH: return errConversion;
    default: break;
    }
    // SQLite has no code of its own for a missing table, only the general error, so the message is
    // what tells it from a syntax error. A missing column stays errSyntax.
    if (db) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        if (msg.startsWith(QLatin1String("no such table")))
            return errNoSuchTable;
    }
    return errSyntax;
}

void raiseSqlite(sqlite3* db, int rc, const QString& what)
{
    // A hot journal met by a statement of a file already open (put there since), not its own.
    if ((rc & 0xff) == SQLITE_CANTOPEN) {
        // SQLite names a rollback journal after its file plus "-journal", 8 characters, so
        // chopping them gives the database: a.db-journal becomes a.db. With no journal noted, the
        // code goes on as an ordinary disk error.
        const QString journal = takeRefusedJournal();
        if (!journal.isEmpty())
            refuseForeignJournal(
                QStringLiteral("Impossibile scrivere nel file di database '%1'").arg(journal.chopped(8)), journal);
    }
    const int number = jetNumberOf(db, rc);
    QString text = describe(number);
    // These numbers cover many causes, so SQLite's message is added to tell which one it was.
    if (number == errSyntax || number == errNoSuchTable || number == errDiskOrIo || number == errValidationRule) {
        if (db)
            text += QStringLiteral(" (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // The search for the damaged file runs statements on the connection and changes its last
    // error, so it comes after the number has been worked out.
    if (number == errDamaged && db)
        text = damagedText(db);
    // SQLite's message ends with the column: "NOT NULL constraint failed: Clienti.Nome" gives
    // Clienti.Nome. Without a colon and space in it, the caller's what is used as the field name.
    if (number == errNullNotAllowed && db) {
        QString field = QString::fromUtf8(sqlite3_errmsg(db));
        const int colon = field.lastIndexOf(QLatin1String(": "));
        field = colon >= 0 ? field.mid(colon + 2) : what;
        text = QStringLiteral("Il campo '%1' non può contenere un valore Null.").arg(field);
    }
    throw Error(number, text);
}

// A lock met while reading keeps the same number but gets a text about reading, because the
// general one speaks of a failed update.
void raiseStep(sqlite3* db, int rc, bool reading)
{
    if (reading && jetNumberOf(db, rc) == errCurrentlyLocked)
        raise(errCurrentlyLocked, QStringLiteral("Impossibile leggere. Il database è in uso da parte di un altro "
                                                 "programma."));
    raiseSqlite(db, rc);
}

} // namespace detail

// ---- day serials ---------------------------------------------------------------------------

static const QDate kBase(1899, 12, 30);

// Day 0 is 30 December 1899, so 1 January 1900 gives 2 and earlier dates are negative. An invalid
// date also gives 0, as QDate::daysTo returns 0 for it.
double dateToSerial(const QDate& date) { return double(kBase.daysTo(date)); }

// 2.75 gives 1 January 1900, the fraction being dropped. For a negative serial this moves the day
// forward: -1.25 gives day -1, 29 December 1899, not the day before it.
QDate serialToDate(double serial)
{
    return kBase.addDays(qint64(serial)); // the integer part, towards zero, is the day
}

} // namespace dao
