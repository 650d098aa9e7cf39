/*
 * Renumbers, deletes, reads and finds the rows of a model's articles. Renumbering and deleting run
 * one statement for each of the three article tables and note in `passo` what is about to be done,
 * so that after a database error the caller knows which step failed. Reading hands the rows to a
 * callback one by one, with missing numbers kept apart from zero.
 */
#include "editor/ArticoliDati.h"

#include "model/Campi.h"
#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

namespace editor {

namespace {

dao::Database& Dogana()
{
    // Without an open database an error of the database library is thrown, so callers handle this
    // case like any other failed access.
    if (!shared::avvio.DbDogana)
        throw dao::Error(dao::errObjectClosed);
    return *shared::avvio.DbDogana;
}

// The three tables of an article: name, column of the article number, context word.
struct TabellaArticolo {
    const char* nome;
    const char* colonna;
    const char* contesto;
};
// SpostaRigheArticolo follows this order, while CancellaRigheArticolo picks the entries by
// position: moving a row here changes what it deletes first.
const TabellaArticolo Tabelle[] = {
    {"ModelloTributi", "Bol32Articolo", "TRIBUTI"},
    {"ModelloDocAll", "BolBaseArt", "DOCUMENTI"},
    {"ModelloArticoli", "Bol32Articolo", "ARTICOLO"},
};

// The engine writes a stored number with digits, sign, point and exponent only.
bool TestoDelMotore(QByteArrayView testo)
{
    if (testo.isEmpty())
        return false;
    for (char c : testo)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    return true;
}

// A stored number, read in the C form whatever the locale; a text the column holds instead is
// trimmed first, and one that is no number gives none.
std::optional<double> Numero(const dao::TextRow& r, int c)
{
    if (r.isNull(c))
        return std::nullopt;
    bool ok = false;
    const QByteArrayView testo = r.bytes(c);
    // The quick way reads the bytes directly. A text such as " 12.5 " fails the test because of
    // its spaces, leaves `ok` false and is read again trimmed, giving 12.5; "abc" fails both times
    // and gives no value.
    double d = TestoDelMotore(testo) ? testo.toDouble(&ok) : 0;
    if (!ok)
        d = r.text(c).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

void SpostaRigheArticolo(qint32 chiave, int da, int a, PassoRighe& passo)
{
    dao::Database& db = Dogana();
    for (const TabellaArticolo& t : Tabelle) {
        // Set before the statement runs: if execute throws, `passo` already describes this table.
        passo = {QStringLiteral("ERRORE AGGIORNAMENTO"), QStringLiteral("SARVEL: ERRORE UPDATE"),
                 QString::fromLatin1(t.contesto)};
        // Table and column names cannot be bound as parameters, so they come from the fixed list
        // above; the numbers are bound.
        db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE BolBaseRif = ? AND %2 = ?")
                       .arg(QLatin1String(t.nome), QLatin1String(t.colonna)),
                   {a, chiave, da});
    }
}

void CancellaRigheArticolo(qint32 chiave, int n, PassoRighe& passo)
{
    dao::Database& db = Dogana();
    // The article row first, with its own context, then its duty lines and documents.
    const TabellaArticolo ordine[] = {Tabelle[2], Tabelle[0], Tabelle[1]};
    for (const TabellaArticolo& t : ordine) {
        // Only the article row names the article and the model in its context, as in "ARTICOLO 2
        // DELLA BOLLA 15"; the other tables use their fixed word.
        const QString contesto = QLatin1String(t.nome) == QLatin1String("ModelloArticoli")
                                     ? QStringLiteral("ARTICOLO ") + QString::number(n) +
                                           QStringLiteral(" DELLA BOLLA ") + QString::number(chiave)
                                     : QString::fromLatin1(t.contesto);
        passo = {QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"), contesto};
        db.execute(QStringLiteral("DELETE FROM %1 WHERE BolBaseRif = ? AND %2 = ?")
                       .arg(QLatin1String(t.nome), QLatin1String(t.colonna)),
                   {chiave, n});
    }
}

void LeggiRigheTotali(qint32 chiave, const std::function<void(const RigaTotali&)>& riga)
{
    Dogana().readRows(
        QStringLiteral("SELECT Bol32Articolo, BolQtaColli1, BolQtaColli2, Bol35Lordo, Bol38Netto, Bol41SecondaUnita, "
                       "BolFatturaMoneta, BolFatturaCambio, BolFatturaImportoLit, BolFatturaImportoVal, "
                       "Bol46ValoreStatistico FROM ModelloArticoli WHERE BolBaseRif = ? ORDER BY Bol32Articolo"),
        {chiave}, [&](const dao::TextRow& r) {
            // A new record for each row, so a null column stays unset and does not keep the value
            // of the row before.
            RigaTotali t;
            t.articolo = r.bytes(0).toInt();
            t.colli1 = Numero(r, 1);
            t.colli2 = Numero(r, 2);
            t.lordo = Numero(r, 3);
            t.netto = Numero(r, 4);
            t.secondaUnita = Numero(r, 5);
            if (!r.isNull(6))
                t.moneta = r.text(6);
            t.cambio = Numero(r, 7);
            t.importoLit = Numero(r, 8);
            t.importoVal = Numero(r, 9);
            t.statistico = Numero(r, 10);
            riga(t);
            return true;
        });
}

// Seeks by model key and then article number, in the order of the index. When it gives true the
// recordset stays on the row found, ready for the caller.
bool TrovaArticolo(model::TabelleModello& tabelle, qint32 chiave, int articolo)
{
    dao::Recordset& rs = model::campi::Tabella(tabelle.RsArticoli);
    rs.seek(QStringLiteral("="), QVariantList{chiave, articolo});
    return !rs.noMatch();
}

} // namespace editor
