#include "editor/dati/ArticoliDati.h"

#include "model/Articolo.h"
#include "model/dati/Campi.h"
#include "model/dati/Righe.h"
#include "model/DocAllegati.h"
#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "model/Tributi.h"
#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Formato.h"
#include "platform/os/traccia.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <charconv>
#include <memory>
#include <vector>

namespace editor {

namespace {

dao::Database& Dogana()
{
    if (!shared::avvio.DbDogana)
        throw dao::Error(dao::errObjectClosed);
    return *shared::avvio.DbDogana;
}

// The three tables of an article: name, column of the article number, context word, the
// statement that gives a row another article number (none for the duty lines: they move as they
// are read and stored).
struct TabellaArticolo {
    const char* nome;
    const char* colonna;
    const char* contesto;
    const char* sposta;
};
const TabellaArticolo Tabelle[] = {
    {"ModelloTributi", "Bol32Articolo", "TRIBUTI", nullptr},
    {"ModelloDocAll", "BolBaseArt", "DOCUMENTI",
     "UPDATE ModelloDocAll SET BolBaseArt = ? WHERE BolBaseRif = ? AND BolBaseArt = ?"},
    {"ModelloArticoli", "Bol32Articolo", "ARTICOLO",
     "UPDATE ModelloArticoli SET Bol32Articolo = ? WHERE BolBaseRif = ? AND Bol32Articolo = ?"},
};

// A stored number as the engine writes it, to fifteen significant digits, and read back: a
// number written with fewer is itself.
double QuindiciCifre(double d)
{
    char testo[40];
    const char* fine = std::to_chars(testo, testo + sizeof testo, d).ptr;
    int cifre = 0;
    bool prima = true; // before the first digit other than 0
    for (const char* p = testo; p != fine && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9' || (prima && *p == '0'))
            continue;
        prima = false;
        ++cifre;
    }
    if (cifre <= 15)
        return d;
    fine = std::to_chars(testo, testo + sizeof testo, d, std::chars_format::general, 15).ptr;
    std::from_chars(testo, fine, d);
    return d;
}

// A stored number as the engine writes it; a text the column holds instead is trimmed first, and
// one that is no number gives none.
std::optional<double> Numero(const dao::TextRow& r, int c)
{
    const QVariant v = r.value(c);
    switch (v.typeId()) {
    case QMetaType::LongLong: return double(v.toLongLong());
    case QMetaType::Double: return QuindiciCifre(v.toDouble());
    default: {
        if (!v.isValid())
            return std::nullopt;
        bool ok = false;
        const double d = r.text(c).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    }
}

// A row left in edit by a refused write: its change dropped (a failure traced and passed over).
void AnnullaModifica(dao::Recordset* rs)
{
    try {
        if (rs && rs->editMode() != dao::EditMode::None)
            rs->cancelUpdate();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

// The step of a refused write on the table `t`.
PassoRighe PassoAggiornamento(const TabellaArticolo& t)
{
    return {QStringLiteral("ERRORE AGGIORNAMENTO"),
            QStringLiteral("SARVEL: ERRORE UPDATE"),
            QString::fromLatin1(t.contesto),
            {}};
}

// The duty-line rows, looked up by model and article; `passo` names their step.
std::unique_ptr<dao::Recordset> TabellaTributi(PassoRighe& passo)
{
    passo = PassoAggiornamento(Tabelle[0]);
    auto rs = Dogana().openTable(QLatin1String(Tabelle[0].nome));
    rs->setIndex(QStringLiteral("primaria"));
    return rs;
}

// The rows of article `da` given the number `a`, the duty lines through `tributi`.
void Sposta(qint32 chiave, int da, int a, dao::Recordset& tributi, PassoRighe& passo)
{
    for (const TabellaArticolo& t : Tabelle) {
        passo = PassoAggiornamento(t);
        if (!t.sposta) {
            // The duty lines move as they are read and stored: aligned, blank without a code.
            tributi.seek(QStringLiteral("="), QVariantList{chiave, da});
            if (!tributi.noMatch())
                model::SpostaTributi(tributi, a);
            continue;
        }
        Dogana().execute(QString::fromLatin1(t.sposta), {a, chiave, da});
    }
}

} // namespace

void SpostaRigheArticolo(qint32 chiave, int da, int a, PassoRighe& passo)
{
    Sposta(chiave, da, a, *TabellaTributi(passo), passo);
}

void SpostaArticoli(qint32 chiave, int primo, int ultimo, int verso, PassoRighe& passo)
{
    // One duty-row table for every move: its write statement prepared once.
    const auto tributi = TabellaTributi(passo);
    if (verso > 0)
        for (int i = ultimo; i >= primo; --i)
            Sposta(chiave, i, i + 1, *tributi, passo);
    else
        for (int i = primo; i <= ultimo; ++i)
            Sposta(chiave, i, i - 1, *tributi, passo);
}

void CancellaRigheArticolo(qint32 chiave, int n, PassoRighe& passo)
{
    dao::Database& db = Dogana();
    // The article row first, with its own context, then its duty lines and documents.
    const TabellaArticolo ordine[] = {Tabelle[2], Tabelle[0], Tabelle[1]};
    for (const TabellaArticolo& t : ordine) {
        const QString contesto = QLatin1String(t.nome) == QLatin1String("ModelloArticoli")
                                     ? QStringLiteral("ARTICOLO ") + QString::number(n) +
                                           QStringLiteral(" DELLA BOLLA ") + QString::number(chiave)
                                     : QString::fromLatin1(t.contesto);
        passo = {QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"), contesto, {}};
        db.execute(QStringLiteral("DELETE FROM %1 WHERE BolBaseRif = ? AND %2 = ?")
                       .arg(QLatin1String(t.nome), QLatin1String(t.colonna)),
                   {chiave, n});
    }
}

namespace {

// The header's totals from the rows as the transaction holds them; a refusal ends the write.
void ScriviTotali(qint32 chiave, const TotaliRighe& totali, PassoRighe& passo)
{
    if (!totali)
        return;
    passo = {QStringLiteral("ERRORE AGGIORNAMENTO"),
             QStringLiteral("SARVEL: ERRORE UPDATE"),
             QStringLiteral("TESTATA BOLLA"),
             {}};
    if (shared::Errore rifiuto = model::SalvaTotaliDalleRighe(chiave, totali)) {
        passo.rifiuto = rifiuto;
        throw dao::Error(rifiuto.numero, rifiuto.testo);
    }
}

} // namespace

void EliminaArticolo(qint32 chiave, int n, int ultimo, const TotaliRighe& totali, PassoRighe& passo)
{
    // The article's rows go, every following article moves down and the header counts what is
    // left, or nothing changes.
    dao::Transaction transazione;
    CancellaRigheArticolo(chiave, n, passo);
    SpostaArticoli(chiave, n + 1, ultimo, -1, passo);
    ScriviTotali(chiave, totali, passo);
    transazione.commit();
}

void CancellaTributiSenzaArticolo(qint32 chiave)
{
    Dogana().execute(QStringLiteral("DELETE FROM ModelloTributi WHERE BolBaseRif = ? AND NOT EXISTS (SELECT 1 "
                                    "FROM ModelloArticoli a WHERE a.BolBaseRif = ModelloTributi.BolBaseRif AND "
                                    "a.Bol32Articolo = ModelloTributi.Bol32Articolo)"),
                     {chiave});
}

void InserisciArticolo(model::ModelloAperto& aperto, int ultimo, const std::function<void()>& prepara,
                       const TotaliRighe& totali, PassoRighe& passo)
{
    dao::Recordset* rs = aperto.tabelle.RsArticoli.get();
    shared::Errore campo; // the field refused, shown once the transaction has ended
    try {
        // Every row moves, and the new article's row is written, or nothing is. The new article
        // starts with no duty line: a line left by an article never stored goes first.
        dao::Transaction transazione;
        passo = PassoAggiornamento(Tabelle[0]);
        CancellaTributiSenzaArticolo(aperto.modello.ChiaveModello);
        SpostaArticoli(aperto.modello.ChiaveModello, aperto.ArticoloCorrente, ultimo, 1, passo);
        prepara();
        passo = {QStringLiteral("ERRORE AGGIORNAMENTO"),
                 QStringLiteral("SARVEL: ERRORE UPDATE"),
                 QStringLiteral("DATI DELL'ARTICOLO"),
                 {}};
        model::campi::Tabella(aperto.tabelle.RsArticoli).addNew();
        campo = model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello,
                                      aperto.ArticoloCorrente);
        if (campo)
            throw dao::Error(campo.numero, QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELL'ARTICOLO"));
        rs->update();
        ScriviTotali(aperto.modello.ChiaveModello, totali, passo);
        transazione.commit();
    } catch (const dao::Error&) {
        AnnullaModifica(rs);
        shared::MostraErrore(campo);
        throw;
    }
}

namespace {

// The documents row of the current article from the model, added with the model key and the
// article number when missing; a refused field is told and the write goes on. False when the row
// is refused (the refusal added to `rifiuti`, no row left in edit); the update's result goes to
// RispostaMsgBox.
bool RigaDocumenti(model::ModelloAperto& aperto, std::vector<shared::Errore>& rifiuti)
{
    const QString contesto = QStringLiteral("DOCUMENTI ALLEGATI");
    dao::Recordset* rs = aperto.tabelle.RsDocAll.get();
    if (!rs || !rs->isOpen())
        return false;
    try {
        rs->seek(QStringLiteral("="), QVariantList{aperto.modello.ChiaveModello, aperto.ArticoloCorrente});
        if (rs->noMatch()) {
            if (shared::Errore e = shared::ProvaAddNew(*rs, contesto)) {
                rifiuti.push_back(e);
                return false;
            }
            try {
                (*rs)["BolBaseRif"].setValue(aperto.modello.ChiaveModello);
                (*rs)["BolBaseArt"].setValue(aperto.ArticoloCorrente);
            } catch (const dao::Error& e) {
                AnnullaModifica(rs);
                rifiuti.push_back(shared::ErroreRecord(QStringLiteral("ERRORE ADDNEW"),
                                                       QStringLiteral("SARVEL: ERRORE ADDNEW"), contesto, e));
                return false;
            }
        } else if (shared::Errore e = shared::ProvaEdit(*rs, contesto)) {
            rifiuti.push_back(e);
            return false;
        }
    } catch (const dao::Error& e) {
        AnnullaModifica(rs);
        rifiuti.push_back(
            shared::ErroreRecord(QStringLiteral("ERRORE EDIT"), QStringLiteral("SARVEL: ERRORE EDIT"), contesto, e));
        return false;
    }
    if (shared::Errore e = model::ScriviDocAllegati(aperto.modello, aperto.tabelle))
        rifiuti.push_back(e);
    const shared::Errore aggiornamento = shared::ProvaUpdate(*rs, contesto);
    shared::messaggi.RispostaMsgBox = aggiornamento.numero;
    if (aggiornamento) {
        AnnullaModifica(rs);
        rifiuti.push_back(aggiornamento);
        return false;
    }
    return true;
}

} // namespace

bool ScriviArticoloCorrente(model::ModelloAperto& aperto, bool documenti, const TotaliRighe& totali)
{
    const QString contesto = QStringLiteral("DATI DELL'ARTICOLO");
    dao::Recordset* rs = aperto.tabelle.RsArticoli.get();
    if (!rs || !rs->isOpen())
        return false;
    // The refusals, in their order, shown once the transaction has ended: no box waits for the
    // user while the file is held.
    std::vector<shared::Errore> rifiuti;
    bool scritto = false;
    {
        // The documents row and the article row are one write: both or neither.
        dao::Transaction transazione;
        if (!documenti || RigaDocumenti(aperto, rifiuti)) {
            try {
                rs->seek(QStringLiteral("="), QVariantList{aperto.modello.ChiaveModello, aperto.ArticoloCorrente});
                if (shared::Errore e =
                        rs->noMatch() ? shared::ProvaAddNew(*rs, contesto) : shared::ProvaEdit(*rs, contesto))
                    rifiuti.push_back(e);
            } catch (const dao::Error& e) {
                rifiuti.push_back(shared::ErroreRecord(QStringLiteral("ERRORE EDIT"),
                                                       QStringLiteral("SARVEL: ERRORE EDIT"), contesto, e));
            }
            if (rifiuti.empty()) {
                // A refused field is told, and the update goes on.
                if (shared::Errore e = model::ScriviArticolo(aperto.modello, aperto.tabelle,
                                                             aperto.modello.ChiaveModello, aperto.ArticoloCorrente))
                    rifiuti.push_back(e);
                if (shared::Errore aggiornamento = shared::ProvaUpdate(*rs, contesto)) {
                    rifiuti.push_back(aggiornamento); // rolled back by the transaction's end
                } else if (shared::Errore testata =
                               totali ? model::SalvaTotaliDalleRighe(aperto.modello.ChiaveModello, totali)
                                      : shared::Errore{}) {
                    rifiuti.push_back(testata); // the header's totals refused: nothing is stored
                } else {
                    try {
                        transazione.commit();
                        scritto = true;
                    } catch (const dao::Error& e) {
                        rifiuti.push_back(shared::ErroreAggiornamento(contesto, e));
                    }
                }
            }
        }
    }
    for (const shared::Errore& e : rifiuti)
        shared::MostraErrore(e);
    return scritto;
}

void LeggiRigheTotali(qint32 chiave, const std::function<void(const RigaTotali&)>& riga)
{
    Dogana().readRows(
        QStringLiteral("SELECT Bol32Articolo, BolQtaColli1, BolQtaColli2, Bol35Lordo, Bol38Netto, Bol41SecondaUnita, "
                       "BolFatturaMoneta, BolFatturaCambio, BolFatturaImportoLit, BolFatturaImportoVal, "
                       "Bol46ValoreStatistico FROM ModelloArticoli WHERE BolBaseRif = ? ORDER BY Bol32Articolo"),
        {chiave}, [&](const dao::TextRow& r) {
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

bool TrovaArticolo(model::TabelleModello& tabelle, qint32 chiave, int articolo)
{
    dao::Recordset& rs = model::campi::Tabella(tabelle.RsArticoli);
    rs.seek(QStringLiteral("="), QVariantList{chiave, articolo});
    return !rs.noMatch();
}

} // namespace editor
