/*
 * Runs the colour chooser with custom colours kept in a database table, and converts between
 * QColor, colour numbers and the stored 64-byte block. ScegliColore drives the whole path: open
 * the table, read the block, show the dialog, write the block back on OK, close. If the table
 * cannot be opened the chooser still works, with black custom colours and nothing stored. The
 * database handle in tabelleComuni is shared with the printer-pairing table, so opening reuses it
 * and closing looks at that table's flag first.
 */
#include "shared/accesso/Colori.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Stato.h"
#include "platform/os/traccia.h"

#include <memory>

namespace shared {

namespace {

// State of the one Colori table in use. The recordset is declared after the database hold, so it
// is also destroyed before it.
struct TabellaColori {
    std::shared_ptr<dao::Database> DbColori;  // this table's hold on AbbPrtEX.mdb
    std::unique_ptr<dao::Recordset> RsColori; // table Colori, index primaria
    bool TabColoriAperta = false;
    BloccoColori ColoriPersonali{};
};
TabellaColori colori;
SARVEL_STATO(colori);

const QString TabColori = QStringLiteral("Colori");
const QString ColInd = QStringLiteral("ColInd");
const QString ColRgb = QStringLiteral("ColRgb");
const QString FileAbbPrt = QStringLiteral("AbbPrtEX.mdb");

// Reads the block from the open table; rows outside 0..63 are not part of it.
void leggiBlocco(dao::Recordset& rs, BloccoColori& blocco)
{
    rs.moveFirst();
    while (!rs.eof()) {
        const qint32 i = rs.field(ColInd).toLong();
        // ColInd is used directly as the index into the block, so a row outside the range would
        // write beyond the array.
        if (i >= 0 && i < 64)
            blocco[i] = static_cast<quint8>(rs.field(ColRgb).toLong());
        rs.moveNext();
    }
}

// Writes the 64 rows; all or none.
void scriviBlocco(dao::Recordset& rs, const BloccoColori& blocco)
{
    Errore rifiuto; // shown once the transaction has ended
    try {
        dao::Transaction t(dao::defaultWorkspace());
        for (int i = 0; i < 64 && !rifiuto; ++i) {
            rs.seek(QStringLiteral("="), i);
            // A missing row is added instead of edited, so a table with no rows or only some of
            // them is completed by the first store.
            rifiuto = rs.noMatch() ? ProvaAddNew(rs, TabColori) : ProvaEdit(rs, TabColori);
            if (rifiuto)
                break;
            // Only a new row needs its key; an existing one was found by it.
            if (rs.editMode() == dao::EditMode::Add)
                rs.field(ColInd) = i;
            rs.field(ColRgb) = blocco[i];
            rifiuto = ProvaUpdate(rs, TabColori);
        }
        // Reached with a refusal pending, the transaction is left without a commit, so the rows
        // already updated are not kept.
        if (!rifiuto)
            t.commit();
    } catch (const dao::Error& e) {
        // An error from a field assignment arrives with the row still in edit or add mode, which
        // has to be ended before the recordset is used again.
        if (rs.editMode() != dao::EditMode::None) {
            try {
                rs.cancelUpdate();
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_IGNORATO(scartato);
            }
        }
        messaggi.TestoMessaggio = QStringLiteral("ERRORE AGGIORNAMENTO TABELLA 'COLORI'\n") +
                                  QString::number(e.number()) + QStringLiteral(": ") + e.description();
        messaggi.RispostaMsgBox = forms::MsgBox(messaggi.TestoMessaggio, forms::vbOKOnly | forms::vbCritical,
                                                QStringLiteral("SARVEL: ERRORE UPDATE"));
    }
    // Shows nothing when no step was refused.
    MostraRapporto(rifiuto);
}

} // namespace

bool TabColoriAperta() { return colori.TabColoriAperta; }

void ApriTabColori()
{
    for (;;) {
        colori.TabColoriAperta = true;
        int numero = 0;
        QString descrizione;
        // The first error is the one reported: it names the cause (a missing file, a missing table).
        try {
            // Opens the file only when no open handle exists; otherwise the one the pairing table
            // uses is shared.
            if (!tabelleComuni.DbAbbPrt || !tabelleComuni.DbAbbPrt->isOpen())
                tabelleComuni.DbAbbPrt = dao::defaultWorkspace().openDatabase(avvio.CartellaAbbPrt + FileAbbPrt);
        } catch (const dao::Error& e) {
            numero = e.number();
            descrizione = e.description();
        }
        // Skipped after a failed opening, because a second error here would overwrite the first
        // one's number and text.
        if (numero == 0) {
            try {
                colori.DbColori = tabelleComuni.DbAbbPrt;
                colori.RsColori = colori.DbColori->openTable(TabColori);
                colori.RsColori->setIndex(QStringLiteral("primaria"));
            } catch (const dao::Error& e) {
                numero = e.number();
                descrizione = e.description();
            }
        }
        if (numero == 0)
            return;

        // A half-finished opening is undone before the box appears: after Cancel the flag is false
        // and no handle is left, and after Retry the loop starts from a clean state.
        colori.TabColoriAperta = false;
        colori.RsColori.reset();
        colori.DbColori.reset();
        messaggi.TestoMessaggio = QStringLiteral("ERRORE IN APERTURA TABELLA 'COLORI'\n") + QString::number(numero) +
                                  QStringLiteral(": ") + descrizione;
        messaggi.RispostaMsgBox = forms::MsgBox(messaggi.TestoMessaggio, forms::vbRetryCancel | forms::vbExclamation,
                                                messaggi.TestoMessaggio);
        if (!RiprovaDopoPausa(messaggi.RispostaMsgBox))
            return;
    }
}

void ChiudiTabColori()
{
    if (colori.TabColoriAperta) {
        if (colori.RsColori) {
            try {
                // A failed close is dropped so that the handles below are still released.
                colori.RsColori->close();
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_IGNORATO(scartato);
            }
        }
        colori.RsColori.reset();
        colori.DbColori.reset();
        // The pairing table keeps its hold on the database.
        if (!tabelleComuni.TabStampantiAperta) {
            // With the pairing table closed nobody else needs the shared handle, so it is released
            // with this table's own.
            tabelleComuni.DbAbbPrt.reset();
        }
    }
    colori.TabColoriAperta = false;
}

QString ScegliColore(QWidget* proprietario)
{
    // The block outlives the call, so the colours of the previous choice are cleared first;
    // positions without a row then stay 0, which is black.
    colori.ColoriPersonali.fill(0);
    ApriTabColori();
    if (colori.TabColoriAperta) {
        try {
            leggiBlocco(*colori.RsColori, colori.ColoriPersonali);
        } catch (const dao::Error& scartato) {
            // An unreadable row leaves its colour black.
            SARVEL_ERRORE_ATTESO(scartato);
        }
    }

    forms::ColorDialogRequest richiesta;
    richiesta.owner = proprietario;
    richiesta.customColors = ColoriDaBlocco(colori.ColoriPersonali);
    const std::optional<QColor> scelta = forms::ShowColor(richiesta);
    // A reference, not a copy: it shows what customColors holds once the dialog has returned, and
    // that is what OK stores.
    const ColoriDialogo& personali = richiesta.customColors;

    QString risultato;
    if (scelta) {
        risultato = TestoNumero(NumeroColore(*scelta));
        colori.ColoriPersonali = BloccoDaColori(personali);
        if (colori.TabColoriAperta)
            scriviBlocco(*colori.RsColori, colori.ColoriPersonali);
    }
    ChiudiTabColori();
    return risultato;
}

quint32 NumeroColore(const QColor& colore)
{
    // Converted first because a QColor may be held in another model, such as HSV. Red 16, green
    // 32, blue 48 give 16 + 8192 + 3145728 = 3153936.
    const QColor c = colore.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

QColor ColoreDaNumero(qint64 numero)
{
    // Only the low 24 bits count, so -1 becomes 0xFFFFFF, white.
    const quint32 n = static_cast<quint32>(numero) & 0xFFFFFFu;
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

QString TestoNumero(qint64 numero)
{
    return numero < 0 ? QString::number(numero) : QStringLiteral(" ") + QString::number(numero);
}

ColoriDialogo ColoriDaBlocco(const BloccoColori& b)
{
    ColoriDialogo c;
    for (int k = 0; k < 16; ++k)
        c[k] = QColor(b[4 * k], b[4 * k + 1], b[4 * k + 2]);
    return c;
}

BloccoColori BloccoDaColori(const ColoriDialogo& c)
{
    BloccoColori b{};
    for (int k = 0; k < 16; ++k) {
        // An invalid colour, as in a slot never set, is stored as black.
        const QColor rgb = c[k].isValid() ? c[k].toRgb() : QColor(Qt::black);
        b[4 * k] = static_cast<quint8>(rgb.red());
        b[4 * k + 1] = static_cast<quint8>(rgb.green());
        b[4 * k + 2] = static_cast<quint8>(rgb.blue());
        b[4 * k + 3] = 0;
    }
    return b;
}

} // namespace shared
