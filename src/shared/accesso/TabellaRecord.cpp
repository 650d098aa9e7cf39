/*
 * Reads, counts, writes and deletes rows of one table through an indexed recordset, and keeps a
 * user from overwriting what another has stored meanwhile. A window opens the table with Apri,
 * finds a row with Cerca, copies it with Riga and remembers it in a RigaMostrata. Scrivi passes
 * that copy to ScriviRigaSu, which compares it with the stored row inside the write. Failures and
 * variations travel back as values, and the message box appears after the transaction has ended.
 * Without a successful Apri, searches find nothing and writes return an error.
 */
#include "shared/accesso/TabellaRecord.h"
#include "shared/dati/Righe.h"

#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <QGuiApplication>
#include <optional>

namespace shared {

namespace {

// Two values of one field: a text as the key's collation takes it for a key part (case and
// trailing blanks aside), exactly otherwise.
bool StessaChiave(const QVariant& a, const QVariant& b)
{
    // A null equals only another null: an empty text and a null are different keys.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // One text is enough for both sides to be compared as text: "ab " and "AB" are the same key.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return RTrimSpazi(a.toString()).compare(RTrimSpazi(b.toString()), Qt::CaseInsensitive) == 0;
    return a == b;
}

bool StessoValore(const QVariant& a, const QVariant& b)
{
    // Unlike keys, values are compared without folding case or blanks here, so a stored "Rossi"
    // changed to "ROSSI" counts as a modification.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

void RigaMostrata::Letta(const QVariantList& chiave, const RigaTabella& riga)
{
    stato_ = Stato::Letta;
    chiave_ = chiave;
    riga_ = riga;
}

// Records that the key had no row. Confronto treats this like a forgotten row: only Letta can lead
// to Cancellata or Modificata.
void RigaMostrata::Assente(const QVariantList& chiave)
{
    stato_ = Stato::Assente;
    chiave_ = chiave;
    riga_ = RigaTabella();
}

void RigaMostrata::Dimentica()
{
    stato_ = Stato::Nulla;
    chiave_.clear();
    riga_ = RigaTabella();
}

// The outcome depends on whether the key is the one read and whether the row is there now. Key A
// read and now missing gives Cancellata. Key A read, then key B typed and found, gives Inserita; B
// not found gives Nessuna, and the row may be added.
Variazione RigaMostrata::Confronto(const QVariantList& chiave, bool trovata,
                                   const std::function<QVariant(const QString& campo)>& valore) const
{
    bool stessa = stato_ == Stato::Letta && chiave.size() == chiave_.size();
    for (int i = 0; stessa && i < chiave.size(); ++i)
        stessa = StessaChiave(chiave[i], chiave_[i]);
    // Under a key whose row was never read here (a new key, nothing shown, a key box changed) a
    // row found is another user's: only a row of its own is added.
    if (!stessa)
        return trovata ? Variazione::Inserita : Variazione::Nessuna;
    if (!trovata)
        return Variazione::Cancellata;
    // Only the fields held in the remembered row are compared, so a change in a field that was not
    // read goes unnoticed.
    for (const auto& [campo, valoreMostrato] : riga_.campi())
        if (!StessoValore(valore(campo), valoreMostrato))
            return Variazione::Modificata;
    return Variazione::Nessuna;
}

// Expects a real variation: Nessuna would show the text for a modified record. The fixed result
// lets the caller of Scrivi tell this case from a database error.
int AvvisoVariazione(Variazione v, const QString& contesto)
{
    QString riga = QStringLiteral("RECORD MODIFICATO DA UN ALTRO UTENTE");
    if (v == Variazione::Inserita)
        riga = QStringLiteral("RECORD INSERITO DA UN ALTRO UTENTE");
    else if (v == Variazione::Cancellata)
        riga = QStringLiteral("RECORD CANCELLATO DA UN ALTRO UTENTE");
    messaggi.RispostaMsgBox = forms::MsgBox(
        riga + QLatin1Char('\n') + contesto +
            (v == Variazione::Cancellata
                 ? QStringLiteral("\nI DATI DIGITATI NON SONO STATI MEMORIZZATI")
                 : QStringLiteral("\nI DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE")),
        forms::vbOKOnly + forms::vbExclamation, QStringLiteral("SARVEL: ERRORE UPDATE"));
    return RigaVariata;
}

Clessidra::Clessidra()
{
    // Nothing to show without a screen, nor when the hourglass is already up.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        forms::Screen::MousePointer() == forms::vbHourglass)
        return;
    // Only the object that raised the hourglass takes it down. With nested ones, the inner object
    // stays inactive and the pointer lasts until the outer one is destroyed.
    attiva_ = true;
    forms::Screen::setMousePointer(forms::vbHourglass);
}

Clessidra::~Clessidra()
{
    if (attiva_)
        forms::Screen::setMousePointer(forms::vbDefault);
}

// An unknown field gives an invalid QVariant, whose isNull() is true: the caller cannot tell it
// from a null field.
QVariant RigaTabella::operator[](const QString& campo) const
{
    for (const auto& [nome, valore] : campi_)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return valore;
    return QVariant();
}

// A name already present in another case keeps its spelling and place and takes the new value. The
// order of insertion is the order in which ScriviRigaSu assigns the fields.
void RigaTabella::imposta(const QString& campo, const QVariant& valore)
{
    for (auto& [nome, v] : campi_)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0) {
            v = valore;
            return;
        }
    campi_.emplace_back(campo, valore);
}

TabellaRecord::TabellaRecord() = default;
TabellaRecord::~TabellaRecord() = default;

bool TabellaRecord::Apri(const ArchivioDati& db, const QString& tabella, const QString& indice, const QString& titolo)
{
    rs_.reset();
    for (;;) {
        try {
            // Thrown inside the try, so that a database that is not open goes through the same
            // RiprovaApertura as a failed open.
            if (!db)
                throw dao::Error(dao::errObjectClosed);
            auto rs = db->openTable(tabella);
            rs->setIndex(indice);
            // Stored only once the index is set: rs_ is either empty or ready for seek, even after
            // a failure halfway.
            rs_ = std::move(rs);
            return true;
        } catch (const dao::Error& e) {
            if (!RiprovaApertura(titolo, e))
                return false;
        }
    }
}

void TabellaRecord::Chiudi()
{
    // Moved out first, so the object counts as closed even if close() fails, and a second call
    // does nothing.
    auto rs = std::move(rs_);
    if (!rs)
        return;
    try {
        rs->close();
    } catch (const dao::Error& scartato) {
        // Released all the same.
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

// nullopt means that the count is unknown; an empty table gives 0.
std::optional<int> TabellaRecord::Totale() const
{
    if (!rs_)
        return std::nullopt;
    try {
        return rs_->recordCount();
    } catch (const dao::Error& scartato) {
        // Not counted: the window says so.
        SARVEL_ERRORE_ATTESO(scartato);
        return std::nullopt;
    }
}

// An error looks the same as no match. Conta uses CercaRiga instead, which lets the error through,
// because it must not report 0 for a failed read.
bool TabellaRecord::Cerca(const QString& operatore, const QVariantList& chiave)
{
    try {
        return CercaRiga(operatore, chiave);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return false;
    }
}

bool TabellaRecord::CercaRiga(const QString& operatore, const QVariantList& chiave)
{
    if (!rs_)
        return false;
    rs_->seek(operatore, chiave);
    return !rs_->noMatch();
}

RigaTabella TabellaRecord::Riga() const { return rs_ ? RigaDi(*rs_) : RigaTabella(); }

// The values are copied into the row, so they remain after the recordset moves or closes.
RigaTabella RigaDi(dao::Recordset& rs)
{
    RigaTabella riga;
    for (const QString& campo : rs.fieldNames())
        riga.imposta(campo, rs.field(campo).value());
    return riga;
}

std::optional<int> TabellaRecord::Conta(const QString& operatore, const QVariantList& chiave)
{
    int righe = 0;
    try {
        if (!CercaRiga(operatore, chiave))
            return righe;
        // The key is not tested again: the count runs from the row found until eof. With the seek
        // on the fourth of ten rows, the result is 7.
        for (; !rs_->eof(); rs_->moveNext())
            ++righe;
    } catch (const dao::Error& scartato) {
        // A count cut short is no count: the window says so.
        SARVEL_ERRORE_ATTESO(scartato);
        return std::nullopt;
    }
    return righe;
}

std::vector<RigaTabella> TabellaRecord::Elenco(const QString& operatore, const QVariantList& chiave)
{
    std::vector<RigaTabella> righe;
    if (!Cerca(operatore, chiave))
        return righe;
    try {
        // Runs until eof like Conta, but on an error it keeps the rows already read. The recordset
        // no longer stands on the row found, so Riga needs a new search afterwards.
        for (; !rs_->eof(); rs_->moveNext())
            righe.push_back(Riga());
    } catch (const dao::Error& scartato) {
        // The rows read so far.
        SARVEL_ERRORE_ATTESO(scartato);
    }
    return righe;
}

int TabellaRecord::Scrivi(const QVariantList& chiave, const QString& campoChiave,
                          const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto,
                          const RigaMostrata* mostrata)
{
    if (!rs_)
        return dao::errObjectClosed;
    Variazione variazione = Variazione::Nessuna;
    // The transaction lives inside this call and has ended when it returns, so no lock waits for
    // the user to answer a box. A variation comes with an empty error and is therefore tested
    // first.
    const Errore errore = ScriviRiga(chiave, campoChiave, campi, contesto, mostrata, variazione, Scrittura::Rigorosa);
    if (variazione != Variazione::Nessuna)
        return AvvisoVariazione(variazione, contesto);
    return MostraRapporto(errore);
}

Errore TabellaRecord::ScriviRiga(const QVariantList& chiave, const QString& campoChiave,
                                 const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto,
                                 const RigaMostrata* mostrata, Variazione& variazione, Scrittura modo)
{
    if (!rs_)
        return ErroreAggiornamento(contesto, dao::Error(dao::errObjectClosed));
    return ScriviRigaSu(*rs_, chiave, campoChiave, campi, contesto, mostrata, variazione, modo);
}

// The order matters: begin, seek, open the row, compare, fill, update, commit. Each return before
// the commit destroys the transaction uncommitted, which undoes the write. An empty Errore with
// `variazione` other than Nessuna means that nothing was written.
Errore ScriviRigaSu(dao::Recordset& rs, const QVariantList& chiave, const QString& campoChiave,
                    const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto,
                    const RigaMostrata* mostrata, Variazione& variazione, Scrittura modo)
{
    const bool tollerante = modo == Scrittura::Tollerante;
    auto rifiuto = [&](const dao::Error& e) { return ErroreAggiornamento(contesto, e); };
    // A tolerant write goes on without a transaction it could not begin.
    std::optional<dao::Transaction> transazione;
    try {
        transazione.emplace();
    } catch (const dao::Error& e) {
        if (!tollerante)
            return rifiuto(e);
        SARVEL_ERRORE_ATTESO(e);
    }
    ModificaInCorso modifica(rs);
    bool nuova = false;
    try {
        rs.seek(QStringLiteral("="), chiave);
        nuova = rs.noMatch();
    } catch (const dao::Error& e) {
        if (!tollerante)
            return rifiuto(e);
        SARVEL_ERRORE_ATTESO(e);
    }
    // A row that was shown and is now missing was deleted by someone else; without this test the
    // write would add it again. A key that was never read passes and becomes a new row.
    if (mostrata && nuova) {
        variazione = mostrata->Confronta(chiave, rs, false);
        if (variazione != Variazione::Nessuna)
            return {};
    }
    Errore aperto;
    if (!tollerante) {
        aperto = nuova ? ProvaAddNew(rs, contesto) : ProvaEdit(rs, contesto);
    } else {
        try {
            nuova ? rs.addNew() : rs.edit();
        } catch (const dao::Error& e) {
            aperto = rifiuto(e);
        }
    }
    if (aperto)
        return aperto;
    // In edit the row is read again under its lock: what another user stored since it was shown.
    if (mostrata && !nuova) {
        // Comparing before edit would leave a gap in which another user could still store a
        // change. A row found under a key never read here also stops the write, so a new record
        // does not replace an existing one.
        variazione = mostrata->Confronta(chiave, rs, true);
        if (variazione != Variazione::Nessuna)
            return {};
    }
    try {
        // Only the first part of the key is set here, and only on a new row; the other parts of a
        // composite key must come from `campi`. An error on this assignment ends the write even in
        // tolerant mode.
        if (nuova)
            rs[campoChiave] = chiave.value(0);
        // `campi` is called with the row already open, and learns whether it is new, so it can add
        // values meant only for an insertion.
        const RigaTabella riga = campi(nuova);
        for (const auto& [campo, valore] : riga.campi()) {
            try {
                rs[campo] = valore;
            } catch (const dao::Error& scartato) {
                if (!tollerante)
                    throw;
                // The field is passed over: the update decides.
                SARVEL_ERRORE_ATTESO(scartato);
            }
        }
    } catch (const dao::Error& e) {
        return rifiuto(e);
    }
    if (Errore scritto = ProvaUpdate(rs, contesto))
        return scritto;
    // Until the commit the update is provisional: if the commit fails, the caller gets an error. A
    // tolerant write without a transaction has nothing to commit.
    if (transazione) {
        try {
            transazione->commit();
        } catch (const dao::Error& e) {
            return rifiuto(e);
        }
    }
    return {};
}

int TabellaRecord::Cancella(const QVariantList& chiave, const QString& contesto, bool inTransazione)
{
    if (!rs_)
        return dao::errObjectClosed;
    Errore errore;
    {
        // Declared outside the try, so it is still alive in the handler and ends with this block,
        // before the report.
        std::optional<dao::Transaction> transazione;
        try {
            if (inTransazione)
                transazione.emplace();
            rs_->seek(QStringLiteral("="), chiave);
            // A row that is already gone is no error: the result is the one wanted.
            if (!rs_->noMatch())
                rs_->deleteRow();
            if (transazione)
                transazione->commit();
        } catch (const dao::Error& e) {
            errore = ErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                  contesto, e);
        }
    }
    // Told once the transaction is rolled back: no lock is held while the box waits.
    return MostraRapporto(errore);
}

} // namespace shared
