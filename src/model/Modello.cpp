#include "model/Modello.h"
#include "model/Abbandonati.h"

#include "model/dati/Colonne.h"
#include "model/dati/Righe.h"

#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Stato.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/dao/runs.h"
#include "platform/os/traccia.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace model {

namespace {

// Writes a record of the model into the row in hand of its table.
using Scrittura = shared::Errore (*)(Modello&, TabelleModello&, qint32);

shared::Errore Apri(const char* tabella, const char* titolo, shared::TabellaDati& rs, bool& aperta)
{
    return shared::ProvaApriTabella(shared::avvio.DbDogana, QLatin1String(tabella), true, QLatin1String(titolo), rs,
                                    aperta);
}

// Writes the record into the row in edit and stores it; a refused field cancels the edit.
shared::Errore ScriviERegistra(Modello& m, TabelleModello& tab, dao::Recordset& rs, const QString& contesto,
                               Scrittura scrivi)
{
    shared::Errore errore = scrivi(m, tab, m.ChiaveModello);
    if (errore) {
        try {
            rs.cancelUpdate();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
        return errore;
    }
    return shared::ProvaUpdate(rs, contesto);
}

// Begins a new row, writes the record into it and stores it; a refused field cancels the row.
shared::Errore NuovaRiga(Modello& m, TabelleModello& tab, dao::Recordset& rs, const QString& contesto, Scrittura scrivi)
{
    shared::Errore errore = shared::ProvaAddNew(rs, contesto);
    if (errore)
        return errore;
    return ScriviERegistra(m, tab, rs, contesto, scrivi);
}

// Puts the row of the key in edit (unless the window holds it in edit already), writes the
// record into it and stores it; a refused field cancels the edit.
shared::Errore RiscriviRiga(Modello& m, TabelleModello& tab, dao::Recordset& rs, const QString& contesto,
                            Scrittura scrivi)
{
    if (rs.editMode() == dao::EditMode::InProgress) {
        // The row held in edit must be this model's: never another model's row under this key.
        const char* chiave = &rs == tab.RsTestata.get() ? "BolKey" : "BolBaseRif";
        const QVariant suaChiave = campi::Campo(rs, chiave).value();
        if (suaChiave.isNull() || suaChiave.toLongLong() != m.ChiaveModello) {
            try {
                rs.cancelUpdate();
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_IGNORATO(scartato);
            }
            return {dao::errNoCurrentRecord,
                    QStringLiteral("ERRORE AGGIORNAMENTO\n") + contesto +
                        QStringLiteral("\nLA RIGA IN MODIFICA E' DELLA BOLLA  ") + campi::TestoDi(suaChiave) +
                        QStringLiteral(", NON DELLA BOLLA  ") + QString::number(m.ChiaveModello) +
                        QStringLiteral(": NULLA E' STATO SALVATO"),
                    shared::AvvisoCritico, QStringLiteral("SARVEL: ERRORE UPDATE")};
        }
    }
    if (rs.editMode() == dao::EditMode::None) {
        rs.seek(QStringLiteral("="), m.ChiaveModello);
        // A model whose row is missing gets it back here, inside the saving transaction.
        if (rs.noMatch())
            return NuovaRiga(m, tab, rs, contesto, scrivi);
        if (shared::Errore errore = shared::ProvaEdit(rs, contesto))
            return errore;
    }
    return ScriviERegistra(m, tab, rs, contesto, scrivi);
}

} // namespace

namespace {

// One model table: its name, the title of its opening failure, its recordset and open flag.
struct TabellaModello {
    const char* nome;
    const char* titolo;
    shared::TabellaDati TabelleModello::*rs;
    bool TabelleModello::*aperta;

    shared::Errore ApriTab(TabelleModello& tab) const { return Apri(nome, titolo, tab.*rs, tab.*aperta); }
    void ChiudiTab(TabelleModello& tab) const { shared::ChiudiTabella(tab.*rs, tab.*aperta); }
};

constexpr TabellaModello Testata{"Modellobase", "ERRORE IN APERTURA TESTATA MODELLO", &TabelleModello::RsTestata,
                                 &TabelleModello::TabTestataAperta};
constexpr TabellaModello Articoli{"ModelloArticoli", "ERRORE IN APERTURA MODELLO ARTICOLI", &TabelleModello::RsArticoli,
                                  &TabelleModello::TabArticoliAperta};
constexpr TabellaModello Tributi{"ModelloTributi", "ERRORE IN APERTURA MODELLO TRIBUTI", &TabelleModello::RsTributi,
                                 &TabelleModello::TabTributiAperta};
constexpr TabellaModello Piede{"ModelloPiede", "ERRORE IN APERTURA MODELLO PIEDE", &TabelleModello::RsPiede,
                               &TabelleModello::TabPiedeAperta};
constexpr TabellaModello DocAll{"ModelloDocAll", "ERRORE IN APERTURA TABELLA DOCUMENTI ALLEGATI",
                                &TabelleModello::RsDocAll, &TabelleModello::TabDocAllAperta};

} // namespace

shared::Errore ApriTabTestata(TabelleModello& tab) { return Testata.ApriTab(tab); }
shared::Errore ApriTabArticoli(TabelleModello& tab) { return Articoli.ApriTab(tab); }
shared::Errore ApriTabTributi(TabelleModello& tab) { return Tributi.ApriTab(tab); }
shared::Errore ApriTabPiede(TabelleModello& tab) { return Piede.ApriTab(tab); }
shared::Errore ApriTabDocAll(TabelleModello& tab) { return DocAll.ApriTab(tab); }

void ChiudiTabTestata(TabelleModello& tab) { Testata.ChiudiTab(tab); }
void ChiudiTabArticoli(TabelleModello& tab) { Articoli.ChiudiTab(tab); }
void ChiudiTabTributi(TabelleModello& tab) { Tributi.ChiudiTab(tab); }
void ChiudiTabPiede(TabelleModello& tab) { Piede.ChiudiTab(tab); }
void ChiudiTabDocAll(TabelleModello& tab) { DocAll.ChiudiTab(tab); }

qint32 NuovaChiaveModello(TabelleModello& tab)
{
    dao::Recordset& rs = campi::Tabella(tab.RsTestata);
    rs.seek(QStringLiteral("<="), QVariant(qint32(2147483646)));
    qint32 massima = rs.noMatch() ? 0 : rs.field(QStringLiteral("BolKey")).toLong();
    // The outcome of a deleted declaration stays in BollaEsito: a new model never takes its key,
    // or it would show that outcome and MRN as its own.
    const auto& db = shared::avvio.DbDogana;
    if (db && db->hasTable(QStringLiteral("BollaEsito"))) {
        db->readRows(QStringLiteral("SELECT max(BolBaseRif) FROM BollaEsito WHERE BolBaseRif <= ?"),
                     {qint32(2147483646)}, [&massima](const dao::TextRow& r) {
                         if (!r.isNull(0))
                             massima = std::max(massima, qint32(r.text(0).toLongLong()));
                         return false;
                     });
    }
    return massima + 1;
}

namespace {

// A failure of the data layer outside the record wrappers (a file busy past the wait, a commit
// refused): shown like a refused store; the caller's transaction rolls back.
shared::Errore ErroreAggiornamento(const QString& contesto, const dao::Error& e)
{
    return shared::ErroreRecord(QStringLiteral("ERRORE AGGIORNAMENTO"), QStringLiteral("SARVEL: ERRORE UPDATE"),
                                contesto, e);
}

namespace {

// The marks of the models created for a header window and not yet saved nor deleted: the
// computer, the process and its start of the run that created each.
const QString kTabellaCreati = QStringLiteral("ModelliInCreazione");

void SegnaModelloCreato(dao::Database& db, qint32 chiave)
{
    // Made in the models file itself (a statement of no table names the workspace's own file).
    const QString file = QLatin1Char('"') + QString(db.alias()).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QStringLiteral("\".");
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + file +
               QStringLiteral("ModelliInCreazione (BolKey LONG PRIMARY KEY, Computer TEXT(255), Processo TEXT(20), "
                              "Avvio TEXT(20))"));
    db.execute(QStringLiteral("INSERT OR REPLACE INTO ModelliInCreazione (BolKey, Computer, Processo, Avvio) "
                              "VALUES (?, ?, ?, ?)"),
               {chiave, dao::Workspace::hostName(), QString::number(QCoreApplication::applicationPid()),
                QString::number(dao::processStart())});
}

void TogliSegnoModello(dao::Database& db, qint32 chiave)
{
    if (db.hasTable(kTabellaCreati))
        db.execute(QStringLiteral("DELETE FROM ModelliInCreazione WHERE BolKey = ?"), {chiave});
}

} // namespace

shared::Errore CreaModelloInTransazione(Modello& m, TabelleModello& tab, bool cumulativa)
{
    dao::Recordset& testata = campi::Tabella(tab.RsTestata);
    dao::Recordset& piede = campi::Tabella(tab.RsPiede);
    const qint32 precedente = m.ChiaveModello;
    struct Ripristino {
        Modello& m;
        qint32 chiave;
        bool attivo = true;
        ~Ripristino()
        {
            if (attivo)
                m.ChiaveModello = chiave;
        }
    } ripristino{m, precedente};

    // The write lock is taken here: a second program creating a model waits until this one has
    // committed, and then finds this key taken.
    dao::Transaction transazione;
    bool libera = false;
    if (m.ChiaveModello != 0) {
        testata.seek(QStringLiteral("="), m.ChiaveModello);
        libera = testata.noMatch();
    }
    // No key, or a key another program has taken since it was chosen: the next free one, under
    // the same lock as the rows written.
    if (!libera)
        m.ChiaveModello = NuovaChiaveModello(tab);

    PulisciModelloNuovo(m);
    if (cumulativa)
        m.Testata.BolCumulativa = QStringLiteral("S");
    shared::Errore errore = NuovaRiga(m, tab, testata, QStringLiteral("TESTATA BOLLA"), &ScriviTestata);
    if (!errore)
        errore = NuovaRiga(m, tab, piede, QStringLiteral("PIEDE BOLLA"), &ScriviPiede);
    if (errore) {
        transazione.rollback();
        return errore;
    }
    // A model made with no key of its own is pending until saved or abandoned: marked with this
    // run in the same commit, so that no end of the run leaves it behind unmarked.
    if (precedente == 0)
        SegnaModelloCreato(*shared::avvio.DbDogana, m.ChiaveModello);
    transazione.commit();
    ripristino.attivo = false;
    return {};
}

// The payment method of each duty line with a duty code follows the account: "G" with one,
// "G" back to "A" without; any other method stays. A refused row is reported as "TRIBUTI".
shared::Errore RiscriviPagamenti(const Modello& m, TabelleModello& tab, int articoli)
{
    const QString contesto = QStringLiteral("TRIBUTI");
    dao::Recordset& rs = campi::Tabella(tab.RsTributi);
    const bool conto = !m.Testata.BolContoDebito.vuoto();
    for (int n = 1; n <= articoli; ++n) {
        rs.seek(QStringLiteral("="), QVariantList{m.ChiaveModello, n});
        if (rs.noMatch())
            continue;
        if (shared::Errore errore = shared::ProvaEdit(rs, contesto))
            return errore;
        try {
            for (int j = 1; j <= 8; ++j) {
                const QByteArray tributo = "Bol47Tributo" + QByteArray::number(j);
                if (Trim(campi::TestoDi(campi::ValoreONull(rs, tributo.constData()))).isEmpty())
                    continue;
                const QByteArray nome = "Bol47Pagamento" + QByteArray::number(j);
                const QString modo = Trim(campi::TestoDi(campi::ValoreONull(rs, nome.constData())));
                if (modo != QLatin1String("G") && conto)
                    campi::Campo(rs, nome.constData()).setText(QStringLiteral("G"));
                else if (modo == QLatin1String("G") && !conto)
                    campi::Campo(rs, nome.constData()).setText(QStringLiteral("A"));
            }
        } catch (const dao::Error& e) {
            try {
                rs.cancelUpdate();
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_IGNORATO(scartato);
            }
            return ErroreAggiornamento(contesto, e);
        }
        if (shared::Errore errore = shared::ProvaUpdate(rs, contesto))
            return errore;
    }
    return {};
}

shared::Errore SalvaModelloInTransazione(Modello& m, TabelleModello& tab, PagamentiTributi pagamenti,
                                         const TotaliInTransazione& totali)
{
    dao::Recordset& testata = campi::Tabella(tab.RsTestata);
    dao::Recordset& piede = campi::Tabella(tab.RsPiede);
    dao::Transaction transazione;
    // The totals of the rows as stored now, then the duty lines: a refusal there leaves the header
    // and footer rows in edit as they were.
    shared::Errore errore = totali ? totali(m) : shared::Errore{};
    if (!errore && pagamenti.riscrivi)
        errore = RiscriviPagamenti(m, tab, pagamenti.articoli);
    if (!errore)
        errore = RiscriviRiga(m, tab, testata, QStringLiteral("TESTATA BOLLA"), &ScriviTestata);
    if (!errore)
        errore = RiscriviRiga(m, tab, piede, QStringLiteral("PIEDE BOLLA"), &ScriviPiede);
    if (errore) {
        transazione.rollback();
        return errore;
    }
    TogliSegnoModello(*shared::avvio.DbDogana, m.ChiaveModello); // saved: kept whatever ends the run
    transazione.commit();
    return {};
}

} // namespace

namespace {

// The transaction ended by the outcome of its writes: rolled back on a refusal, which comes back,
// committed otherwise.
shared::Errore Concludi(dao::Transaction& transazione, const shared::Errore& errore)
{
    if (errore) {
        transazione.rollback();
        return errore;
    }
    transazione.commit();
    return {};
}

} // namespace

shared::Errore SalvaTotaliTestata(Modello& m, TabelleModello& tab, const TotaliInTransazione& totali)
{
    try {
        dao::Recordset& testata = campi::Tabella(tab.RsTestata);
        dao::Transaction transazione;
        // A header row gone meanwhile is not made again for its totals alone.
        if (testata.editMode() == dao::EditMode::None) {
            testata.seek(QStringLiteral("="), m.ChiaveModello);
            if (testata.noMatch())
                return {};
        }
        shared::Errore errore = totali ? totali(m) : shared::Errore{};
        if (!errore)
            errore = RiscriviRiga(m, tab, testata, QStringLiteral("TESTATA BOLLA"), &ScriviTotaliTestata);
        return Concludi(transazione, errore);
    } catch (const dao::Error& e) {
        return ErroreAggiornamento(QStringLiteral("TESTATA BOLLA"), e);
    }
}

shared::Errore SalvaTotaliDalleRighe(qint32 chiave, const TotaliInTransazione& totali)
{
    const QString contesto = QStringLiteral("TESTATA BOLLA");
    TabelleModello tab; // a header recordset of its own: the row a header window holds stays held
    if (shared::Errore errore = ApriTabTestata(tab))
        return errore;
    struct Chiusura {
        TabelleModello& tab;
        ~Chiusura() { ChiudiTabTestata(tab); }
    } chiusura{tab};
    try {
        dao::Recordset& testata = campi::Tabella(tab.RsTestata);
        dao::Transaction transazione;
        testata.seek(QStringLiteral("="), chiave);
        if (testata.noMatch())
            return {}; // a header row gone meanwhile is not made again for its totals alone
        Modello m;
        m.ChiaveModello = chiave;
        LeggiTotaliTestata(m, tab);
        shared::Errore errore = totali ? totali(m) : shared::Errore{};
        if (!errore)
            errore = shared::ProvaEdit(testata, contesto);
        if (!errore)
            errore = ScriviERegistra(m, tab, testata, contesto, &ScriviTotaliTestata);
        return Concludi(transazione, errore);
    } catch (const dao::Error& e) {
        return ErroreAggiornamento(contesto, e);
    }
}

shared::Errore CreaModello(Modello& m, TabelleModello& tab, bool cumulativa)
{
    try {
        return CreaModelloInTransazione(m, tab, cumulativa);
    } catch (const dao::Error& e) {
        return ErroreAggiornamento(QStringLiteral("TESTATA BOLLA"), e);
    }
}

shared::Errore SalvaModello(Modello& m, TabelleModello& tab, PagamentiTributi pagamenti,
                            const TotaliInTransazione& totali)
{
    try {
        return SalvaModelloInTransazione(m, tab, pagamenti, totali);
    } catch (const dao::Error& e) {
        return ErroreAggiornamento(QStringLiteral("TESTATA BOLLA"), e);
    }
}

namespace {

// The rows of one model table read by `sql` for model `chiave`.
std::unique_ptr<dao::Recordset> Righe(const QString& sql, qint32 chiave)
{
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        throw dao::Error(dao::errObjectClosed);
    return db->openSnapshot(sql, {chiave});
}

// The article number of the current row, read through the field of its column.
int NumeroDi(const dao::Field& articolo) { return int(campi::InteroDi(articolo.value(), 0, 255)); }

// Moves a read in article order on to the row of article n; false when there is none.
bool Raggiungi(dao::Recordset& rs, const dao::Field& articolo, int n)
{
    while (!rs.eof() && NumeroDi(articolo) < n)
        rs.moveNext();
    return !rs.eof() && NumeroDi(articolo) == n;
}

} // namespace

int LeggiArticoliModello(Modello& m, qint32 chiave, const std::function<bool(int)>& articolo)
{
    // Each table's rows of the model in article order.
    const auto articoli =
        Righe(QStringLiteral("SELECT * FROM ModelloArticoli WHERE BolBaseRif = ? ORDER BY Bol32Articolo"), chiave);
    const auto documenti =
        Righe(QStringLiteral("SELECT * FROM ModelloDocAll WHERE BolBaseRif = ? ORDER BY BolBaseArt"), chiave);
    const auto tributi =
        Righe(QStringLiteral("SELECT * FROM ModelloTributi WHERE BolBaseRif = ? ORDER BY Bol32Articolo"), chiave);
    const dao::Field numero = campi::Campo(*articoli, "Bol32Articolo");
    const dao::Field numeroDocumenti = campi::Campo(*documenti, "BolBaseArt");
    const dao::Field numeroTributi = campi::Campo(*tributi, "Bol32Articolo");
    int letti = 0;
    for (; !articoli->eof(); articoli->moveNext()) {
        const int n = NumeroDi(numero);
        PulisciArticolo(m);
        LeggiArticolo(m, *articoli);
        m.DocumentiAllegati.Ridimensiona(0);
        if (Raggiungi(*documenti, numeroDocumenti, n))
            LeggiDocAllegati(m, *documenti);
        if (Raggiungi(*tributi, numeroTributi, n))
            LeggiTributi(m, *tributi);
        ++letti;
        if (!articolo(n))
            break;
    }
    return letti;
}

shared::Errore CancellaModello(qint32 chiave, QString* tabella)
{
    try {
        const auto& db = shared::avvio.DbDogana;
        if (!db)
            throw dao::Error(dao::errObjectClosed);
        dao::Transaction transazione;
        const QVariantList chiavi{chiave};
        const std::pair<const char*, const char*> righe[] = {
            {"ModelloDocAll", "BolBaseRif"},   {"ModelloTributi", "BolBaseRif"}, {"ModelloPiede", "BolBaseRif"},
            {"ModelloArticoli", "BolBaseRif"}, {"ModelloSicur", "BolBaseRif"},   {"Modellobase", "BolKey"},
        };
        for (const auto& [nome, campo] : righe) {
            if (tabella)
                *tabella = QLatin1String(nome);
            db->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(nome), QLatin1String(campo)),
                        chiavi);
        }
        TogliSegnoModello(*db, chiave);
        transazione.commit();
        return {};
    } catch (const dao::Error& e) {
        return shared::ErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                    QStringLiteral("BOLLA  ") + QString::number(chiave), e);
    }
}

namespace {
// The keys of the models pending, program-wide state.
struct ModelliSospesi {
    std::vector<qint32> chiavi;
};
ModelliSospesi sospesi;
SARVEL_STATO(sospesi);

std::vector<qint32>& InSospeso() { return sospesi.chiavi; }
} // namespace

void ModelloInSospeso(qint32 chiave)
{
    if (chiave != 0 && !ModelloSospeso(chiave))
        InSospeso().push_back(chiave);
}

void ModelloNonPiuInSospeso(qint32 chiave) { std::erase(InSospeso(), chiave); }

bool ModelloSospeso(qint32 chiave)
{
    return std::find(InSospeso().begin(), InSospeso().end(), chiave) != InSospeso().end();
}

void CancellaModelliInSospeso()
{
    const std::vector<qint32> chiavi = std::exchange(InSospeso(), {});
    for (qint32 chiave : chiavi)
        if (const shared::Errore errore = CancellaModello(chiave))
            qCWarning(os::traccia).noquote() << "model" << chiave << "not deleted:" << errore.testo;
}

void RimuoviModelliAbbandonati()
{
    const auto& db = shared::avvio.DbDogana;
    std::vector<qint32> abbandonati;
    try {
        if (!db || !db->hasTable(kTabellaCreati))
            return;
        const QString computer = dao::Workspace::hostName();
        db->readRows(QStringLiteral("SELECT BolKey, Computer, Processo, Avvio FROM ModelliInCreazione"), {},
                     [&](const dao::TextRow& r) {
                         // A run on another computer cannot be looked at from here: its own next
                         // start there clears what it left.
                         if (r.text(1) == computer && !dao::runAlive(r.text(2).toLongLong(), r.text(3).toLongLong()))
                             abbandonati.push_back(qint32(r.text(0).toLongLong()));
                         return true;
                     });
    } catch (const dao::Error& e) {
        qCWarning(os::traccia).noquote() << "models left by ended runs not read:" << e.description();
        return;
    }
    for (qint32 chiave : abbandonati)
        if (const shared::Errore errore = CancellaModello(chiave))
            qCWarning(os::traccia).noquote()
                << "model" << chiave << "left by an ended run not deleted:" << errore.testo;
}

} // namespace model
