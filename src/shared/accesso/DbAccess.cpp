/*
 * Stands between the windows and the database layer: it opens and closes the shared tables, turns
 * database errors into reports or message boxes, and reads fields as text with nulls replaced.
 * Functions named Prova return an Errore and show nothing, so a caller can finish a transaction
 * before a box appears; those named Esegui show the box at once and return the error number. The
 * openers keep a handle and a flag in tabelleComuni and repeat while the user answers Retry. They
 * return nothing, so the flag tells the caller whether the table is open.
 */
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Formato.h"

#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/os/traccia.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QThread>

namespace shared {

Errore ErroreRecord(const QString& riga, const QString& titolo, const QString& contesto, const dao::Error& e)
{
    // The text has three lines: the kind of error, the context given by the caller, and number
    // with description, as in "Errore:  3022 - ...".
    return {e.number(),
            riga + QLatin1Char('\n') + contesto + QLatin1Char('\n') + QStringLiteral("Errore:  ") +
                QString::number(e.number()) + QStringLiteral(" - ") + e.description(),
            forms::vbOKOnly + forms::vbCritical, titolo};
}

namespace {
// The box of a report, its answer kept as every box's.
int Mostra(const Errore& e)
{
    // The answer is kept in messaggi as well as returned; ApriTabella uses the returned one to
    // decide on a retry.
    messaggi.RispostaMsgBox = forms::MsgBox(e.testo, e.bottoni, e.titolo);
    return messaggi.RispostaMsgBox;
}
} // namespace

int MostraErroreRecord(const QString& riga, const QString& titolo, const QString& contesto, const dao::Error& e)
{
    Mostra(ErroreRecord(riga, titolo, contesto, e));
    return e.number();
}

int MostraErroreLettura(const QString& contesto, const dao::Error& e)
{
    return MostraErroreRecord(QStringLiteral("ERRORE LETTURA"), QStringLiteral("SARVEL: ERRORE"), contesto, e);
}

int MostraErroreTabella(const QString& titolo, const dao::Error& e)
{
    Mostra({e.number(), QString::number(e.number()) + QStringLiteral(": ") + e.description(),
            forms::vbOKOnly + forms::vbCritical, titolo});
    return e.number();
}

namespace {

const QString kPoiDescrizione = QStringLiteral(": ");

// A table whose database was never opened behaves as a released object does.
dao::Error databaseNonAperto() { return dao::Error(dao::errObjectClosed); }

// The Retry/Cancel box of a failed opening; true on Retry.
bool ChiediRiprova(const QString& titolo, const QString& prompt)
{
    // The title goes into TestoMessaggio, while the prompt with the error is only shown.
    messaggi.TestoMessaggio = titolo;
    messaggi.RispostaMsgBox =
        forms::MsgBox(prompt, forms::vbRetryCancel + forms::vbExclamation, messaggi.TestoMessaggio);
    return RiprovaDopoPausa(messaggi.RispostaMsgBox);
}

QString NumeroEDescrizione(const dao::Error& e)
{
    return QString::number(e.number()) + kPoiDescrizione + e.description();
}

// Opener of the tables whose flag is set before the opening and cleared on failure; its
// Retry/Cancel prompt carries the error number before the description.
template <typename Apri>
void ApriFlagPrima(bool& flag, const QString& titolo, Apri apri)
{
    for (;;) {
        // A table already open is left as it is, with its current position and index.
        if (flag)
            return;
        // Set before apri runs, so a nested call for the same table made during the opening
        // returns at once.
        flag = true;
        try {
            apri();
            return;
        } catch (const dao::Error& e) {
            // Cleared before the box, so the table counts as closed while the user decides and
            // after Cancel. Left set, it would also make the next turn of the loop return without
            // opening anything.
            flag = false;
            if (!RiprovaApertura(titolo, e))
                return;
        }
    }
}

template <typename Operazione>
Errore ProvaRecord(Operazione op, const QString& riga, const QString& titolo, const QString& contesto)
{
    // Success gives an empty Errore. Only dao::Error becomes a report; other exceptions pass on to
    // the caller.
    try {
        op();
        return {};
    } catch (const dao::Error& e) {
        return ErroreRecord(riga, titolo, contesto, e);
    }
}

// A report shown; its error number.
int Mostrato(const Errore& e)
{
    // An empty report opens no box, so callers can pass the result of an operation without testing
    // it first.
    if (e)
        Mostra(e);
    return e.numero;
}

// Covers both a QVariant without a value and a typed one that is null.
bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

bool NumeroReale(const QVariant& v)
{
    const auto id = v.typeId();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool NumeroIntero(const QVariant& v) { return dao::isIntegerValue(v); }

// A value as text, the way the platform converts it: numbers with the locale's decimal
// separator, dates as dd/mm/yyyy, flags as True/False.
QString TestoValore(const QVariant& v)
{
    if (NumeroReale(v)) {
        // Fifteen significant digits hide the binary remainder of a double, so 0.1 stays "0.1".
        // QString::number writes a point whatever the locale, hence the replacement: 1234.5
        // becomes "1234,5" where the separator is a comma.
        QString t = QString::number(v.toDouble(), 'g', 15);
        if (SeparatoreDecimale() != QLatin1String("."))
            t.replace(QLatin1Char('.'), SeparatoreDecimale());
        return t;
    }
    if (NumeroIntero(v))
        return v.toString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of midnight is taken as a date without a time and left out of the text.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return v.toString();
}

// The platform's test of a numeric text: blanks around, a sign, digits with the locale's
// thousands separator, the locale's decimal separator, an exponent.
bool TestoNumerico(const QString& testo)
{
    // One expression per separator, built once.
    static const auto schema = [](const QString& dec) {
        // The thousands separator is taken as the opposite of the decimal one: a point with a
        // comma, a comma otherwise.
        const QString mig = dec == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
        // With a decimal comma "1.234,5" matches and "1,2,3" does not. Every part is optional, so
        // an empty text, "-" and "e5" match too; the digit search further down rejects those.
        return QRegularExpression(QStringLiteral("^ *[+-]? *(?:\\d[\\d%1]*)?(?:%2\\d*)?(?:[eE][+-]?\\d+)? *$")
                                      .arg(QRegularExpression::escape(mig), QRegularExpression::escape(dec)));
    };
    static const QRegularExpression conVirgola = schema(QStringLiteral(","));
    static const QRegularExpression conPunto = schema(QStringLiteral("."));
    const QRegularExpression& re = SeparatoreDecimale() == QLatin1String(",") ? conVirgola : conPunto;
    if (!re.match(testo).hasMatch())
        return false;
    // at least one digit before any exponent
    qsizetype e = testo.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    // Without an exponent the whole text is searched for a digit.
    if (e < 0)
        e = testo.size();
    for (qsizetype i = 0; i < e; ++i)
        if (testo.at(i).isDigit())
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Table openers

bool RiprovaDopoPausa(int risposta)
{
    // Any answer other than Retry, including a closed box, ends the attempts.
    if (risposta != forms::vbRetry)
        return false;
    forms::Screen::BusyUntilIdle();
    // Ten steps of 50 ms make a pause of at least half a second, which gives a busy file time to
    // come free; the windows are repainted after each step.
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(50);
        forms::paintAsTheyStand(); // the box answered gone from the screen meanwhile
    }
    return true;
}

bool RiprovaApertura(const QString& titolo, const dao::Error& e)
{
    return ChiediRiprova(titolo, NumeroEDescrizione(e));
}

void ApriTabella(const ArchivioDati& db, const QString& table, bool primaria, const QString& titolo, TabellaDati& rs,
                 bool& flag)
{
    for (;;) {
        // ProvaApriTabella only reports, and this loop adds the box and the retry. An empty report
        // means the table is open, either now or from before.
        const Errore e = ProvaApriTabella(db, table, primaria, titolo, rs, flag);
        if (!e)
            return;
        messaggi.TestoMessaggio = titolo;
        if (!RiprovaDopoPausa(Mostra(e)))
            return;
    }
}

Errore ProvaApriTabella(const ArchivioDati& db, const QString& table, bool primaria, const QString& titolo,
                        TabellaDati& rs, bool& flag)
{
    // An open table counts as success and keeps its handle, so a caller that wants a fresh one
    // must close it first, as ApriTabModelli does.
    if (flag)
        return {};
    try {
        // A null handle is turned into a database error, so it takes the same route through the
        // report and the Retry box as a failed opening.
        if (!db)
            throw databaseNonAperto();
        // Held in a local until the index is set: if either step fails, rs and flag are unchanged
        // and no recordset without its index is left behind.
        auto aperto = db->openTable(table);
        if (primaria)
            aperto->setIndex(QStringLiteral("primaria"));
        rs = std::move(aperto);
        flag = true;
        return {};
    } catch (const dao::Error& e) {
        // The text is the description alone, without the number that ApriFlagPrima's prompt
        // carries. The buttons are Retry and Cancel because ApriTabella acts on the answer.
        return {e.number(), e.description(), forms::vbRetryCancel + forms::vbExclamation, titolo};
    }
}

void ChiudiTabella(TabellaDati& rs, bool& flag)
{
    if (flag) {
        // The handle is moved out and the flag cleared before the close, so an exception from it
        // leaves the table marked closed and ready to be opened again.
        auto daChiudere = std::move(rs);
        flag = false;
        if (daChiudere)
            daChiudere->close(); // an error here reaches the caller; the handle is released anyway
    }
    flag = false;
}

void CollegaAttese()
{
    // A wait shows the hourglass over the windows as they stand, kept so at every pause; its
    // action's budget ends with the action.
    dao::setWaitNotice([] {
        forms::Screen::BusyUntilIdle();
        static bool budget = false;
        // Only the first wait of an action registers the idle callback. Later waits find the flag
        // set, and the callback clears it and starts a new budget once the program is idle.
        if (!budget) {
            budget = true;
            forms::atIdle([] {
                budget = false;
                dao::newWaitBudget();
            });
        }
    });
    dao::setPauseNotice([] { forms::paintAsTheyStand(); });
    dao::setLongWaitNotice([] {
        forms::Screen::NoticeUntilIdle(
            QStringLiteral("Il database è in uso da parte di un altro programma: attendere..."));
    });
    dao::setFolderNotice([](const QString& testo) {
        forms::MsgBox(testo, forms::vbOKOnly | forms::vbExclamation, QStringLiteral("CARTELLA DEI DATI"));
    });
}

void ChiudiTabellaDati(TabellaDati& rs)
{
    // For recordsets without a flag. Unlike ChiudiTabella it drops a failed close, and it accepts
    // a null handle.
    if (rs) {
        try {
            rs->close();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
    rs.reset();
}

void RilasciaBlocchi()
{
    try {
        // Catches std::exception and not just dao::Error, so that a failure to release the locks
        // does not interrupt the caller.
        dao::defaultWorkspace().releaseAllLocks();
    } catch (const std::exception& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

void ApriTabSerie()
{
    ApriFlagPrima(tabelleComuni.TabSerieAperta, QStringLiteral("ERRORE IN APERTURA REGISTRO P.S."), [] {
        // Thrown inside the opener so that a missing database also clears the flag and brings up
        // the Retry box. No index is set on this table here.
        if (!avvio.DbDogana)
            throw databaseNonAperto();
        tabelleComuni.RsSerieSemplificata = avvio.DbDogana->openTable(QStringLiteral("TabellaSerieSemplificata"));
    });
}

void ChiudiTabSerie() { ChiudiTabella(tabelleComuni.RsSerieSemplificata, tabelleComuni.TabSerieAperta); }

void ApriTabSicur()
{
    ApriTabella(avvio.DbDogana, QStringLiteral("ModelloSicur"), true,
                QStringLiteral("ERRORE IN APERTURA TABELLA DATI SICUREZZA"), tabelleComuni.RsSicur,
                tabelleComuni.TabSicurAperta);
}

void ChiudiTabSicur() { ChiudiTabella(tabelleComuni.RsSicur, tabelleComuni.TabSicurAperta); }

void ApriTabUnlocode()
{
    ApriTabella(avvio.DbTabdog, QStringLiteral("UNLOCODE"), true, QStringLiteral("ERRORE IN APERTURA TABELLA UNLOCODE"),
                tabelleComuni.RsUnlocode, tabelleComuni.TabUnlocodeAperta);
}

void ChiudiTabUnlocode() { ChiudiTabella(tabelleComuni.RsUnlocode, tabelleComuni.TabUnlocodeAperta); }

void ApriTabStampanti()
{
    ApriFlagPrima(tabelleComuni.TabStampantiAperta, QStringLiteral("ERRORE IN APERTURA ABBINAMENTI STAMPANTI"), [] {
        // A flag cleared without a close (the pairing window does so) gets fresh handles here;
        // the old ones are released with their last reference.
        tabelleComuni.RsStampanti.reset();
        // Opens the file anew and replaces the shared handle. An open Colori table is not
        // disturbed, since it keeps its own reference to the earlier one.
        tabelleComuni.DbAbbPrt =
            dao::defaultWorkspace().openDatabase(avvio.CartellaAbbPrt + QStringLiteral("AbbPrtEX.mdb"));
        // Stored in RsStampanti only after the index is set, so the shared handle never holds a
        // recordset lacking it.
        auto rs = tabelleComuni.DbAbbPrt->openTable(QStringLiteral("StampantiDogana"));
        rs->setIndex(QStringLiteral("primaria"));
        tabelleComuni.RsStampanti = std::move(rs);
    });
}

void ChiudiTabStampanti()
{
    if (tabelleComuni.TabStampantiAperta) {
        // State is cleared before the close, which may throw: the flag is already false and the
        // shared database reference already dropped. The local recordset is released in either
        // case.
        auto rs = std::move(tabelleComuni.RsStampanti);
        tabelleComuni.TabStampantiAperta = false;
        tabelleComuni.DbAbbPrt.reset();
        if (rs)
            rs->close();
    }
    tabelleComuni.TabStampantiAperta = false;
}

void ApriTabModelli()
{
    // Without this close the flag would make ApriTabella return at once with the old recordset. An
    // error from the close reaches the caller before anything is opened.
    if (tabelleComuni.TabModelliAperta)
        ChiudiTabModelli(); // every call gives a freshly opened catalogue
    ApriTabella(avvio.DbDogana, QStringLiteral("TabellaModelli"), false,
                QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"), tabelleComuni.RsModelli,
                tabelleComuni.TabModelliAperta);
}

void ChiudiTabModelli() { ChiudiTabella(tabelleComuni.RsModelli, tabelleComuni.TabModelliAperta); }

// ---------------------------------------------------------------------------------------------
// Record wrappers

Errore ErroreAggiornamento(const QString& contesto, const dao::Error& e)
{
    return ErroreRecord(QStringLiteral("ERRORE AGGIORNAMENTO"), QStringLiteral("SARVEL: ERRORE UPDATE"), contesto, e);
}

void AnnullaModifica(dao::Recordset& rs)
{
    try {
        // Does nothing when no edit or add is pending, so it can be called after a failure at
        // whatever step.
        if (rs.editMode() != dao::EditMode::None)
            rs.cancelUpdate();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

Errore ProvaEdit(dao::Recordset& rs, const QString& contesto)
{
    return ProvaRecord([&] { rs.edit(); }, QStringLiteral("ERRORE EDIT"), QStringLiteral("SARVEL: ERRORE EDIT"),
                       contesto);
}

Errore ProvaAddNew(dao::Recordset& rs, const QString& contesto)
{
    return ProvaRecord([&] { rs.addNew(); }, QStringLiteral("ERRORE ADDNEW"), QStringLiteral("SARVEL: ERRORE ADDNEW"),
                       contesto);
}

int EseguiEdit(dao::Recordset& rs, const QString& contesto) { return Mostrato(ProvaEdit(rs, contesto)); }

int EseguiAddNew(dao::Recordset& rs, const QString& contesto) { return Mostrato(ProvaAddNew(rs, contesto)); }

Errore ProvaDelete(dao::Recordset& rs, const QString& contesto)
{
    return ProvaRecord([&] { rs.deleteRow(); }, QStringLiteral("ERRORE CANCELLAZIONE"),
                       QStringLiteral("SARVEL: ERRORE DELETE"), contesto);
}

int EseguiDelete(dao::Recordset& rs, const QString& contesto) { return Mostrato(ProvaDelete(rs, contesto)); }

// Shows a report obtained earlier from a Prova function, for callers such as scriviBlocco that
// must end their transaction before a box waits for the user.
int MostraRapporto(const Errore& e) { return Mostrato(e); }

int MostraErroreUpdate(const dao::Error& e, const QString& contesto)
{
    return MostraErroreRecord(QStringLiteral("ERRORE AGGIORNAMENTO"), QStringLiteral("SARVEL: ERRORE UPDATE"), contesto,
                              e);
}

Errore ProvaUpdate(dao::Recordset& rs, const QString& contesto)
{
    try {
        rs.update();
        return {};
    } catch (const dao::Error& errore) {
        // A refused store is cancelled, so that the row keeps its stored values; the message shows
        // the cancellation's error only when that fails too, the number is the store's.
        dao::Error mostrato = errore;
        try {
            rs.cancelUpdate();
        } catch (const dao::Error& annullo) {
            mostrato = annullo;
        }
        Errore e = ErroreRecord(QStringLiteral("ERRORE AGGIORNAMENTO"), QStringLiteral("SARVEL: ERRORE UPDATE"),
                                contesto, mostrato);
        // If the store fails with 3022 and the cancellation with 3020, the text speaks of 3020 but
        // the number returned is 3022, the one callers test.
        e.numero = errore.number();
        return e;
    }
}

int EseguiUpdate(dao::Recordset& rs, const QString& contesto) { return Mostrato(ProvaUpdate(rs, contesto)); }

// ---------------------------------------------------------------------------------------------
// Null-safe readers

QString NullStr(const QVariant& value, const QVariant& def)
{
    // The default is settled first, because the tests below fall back on it. A null or blank
    // default becomes avvio.Spazio.
    QString predefinito = Nullo(def) ? avvio.Spazio : TestoValore(def);
    if (TrimSpazi(predefinito).isEmpty())
        predefinito = avvio.Spazio;

    QString testo = Nullo(value) ? predefinito : TestoValore(value);
    // With "X" as default, a null and a text of blanks both give "X". Other text comes back
    // untrimmed, so " AB" keeps its blank.
    if (TrimSpazi(testo).isEmpty())
        testo = predefinito;
    // A text that begins with a null character counts as never filled in and gets the default as
    // well.
    if (!testo.isEmpty() && testo.at(0).unicode() == 0)
        testo = predefinito;
    return testo;
}

QString NullStr(const dao::Field& field, const QVariant& def) { return NullStr(field.value(), def); }

QString NullNum(const QVariant& value)
{
    const QString zero = QStringLiteral("0");
    // The result can be read as a number in every case: null, blank or non-numeric content gives
    // "0".
    if (Nullo(value))
        return zero;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : zero; // a flag is -1 or 0 as a number
    // Numbers take the locale's separator through TestoValore, so 2.5 is returned as "2,5" where
    // the decimal separator is a comma.
    if (NumeroReale(value) || NumeroIntero(value))
        return TestoValore(value);
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return zero; // dates and other values are no numbers
    const QString testo = value.toString();
    // The test follows the locale's separators, and text that passes is returned as it stands,
    // with its blanks and thousands separators.
    if (TrimSpazi(testo).isEmpty() || !TestoNumerico(testo))
        return zero;
    return testo;
}

QString NullNum(const dao::Field& field) { return NullNum(field.value()); }

} // namespace shared
