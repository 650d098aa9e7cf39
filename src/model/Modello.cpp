#include "model/Modello.h"

#include "model/Campi.h"

#include "shared/accesso/DbAccess.h"
#include "shared/servizi/programma.h"

namespace model {

namespace {

void Apri(const char* tabella, const char* titolo, std::unique_ptr<dao::Recordset>& rs, bool& aperta)
{
    shared::ApriTabella(shared::avvio.DbDogana, QLatin1String(tabella), true, QLatin1String(titolo), rs, aperta);
}

// Writes the record into the row in edit and stores it; a refused field cancels the edit.
int ScriviERegistra(dao::Recordset& rs, const QString& contesto, int (*scrivi)())
{
    const int errore = scrivi();
    if (errore) {
        try {
            rs.cancelUpdate();
        } catch (const dao::Error&) {
        }
        return errore;
    }
    return shared::EseguiUpdate(rs, contesto);
}

// Begins a new row, writes the record into it and stores it; a refused field cancels the row.
int NuovaRiga(dao::Recordset& rs, const QString& contesto, int (*scrivi)())
{
    const int errore = shared::EseguiAddNew(rs, contesto);
    if (errore)
        return errore;
    return ScriviERegistra(rs, contesto, scrivi);
}

// Puts the row of the key in edit (unless the window holds it in edit already), writes the
// record into it and stores it; a refused field cancels the edit.
int RiscriviRiga(dao::Recordset& rs, const QString& contesto, int (*scrivi)())
{
    if (rs.editMode() == dao::EditMode::None) {
        rs.seek(QStringLiteral("="), modello.ChiaveModello);
        const int errore = shared::EseguiEdit(rs, contesto);
        if (errore)
            return errore;
    }
    return ScriviERegistra(rs, contesto, scrivi);
}

} // namespace

namespace {

// One model table: its name, the title of its opening failure, its recordset and open flag.
struct TabellaModello {
    const char* nome;
    const char* titolo;
    std::unique_ptr<dao::Recordset> TabelleModello::*rs;
    bool TabelleModello::*aperta;

    void ApriTab() const { Apri(nome, titolo, tabelleModello.*rs, tabelleModello.*aperta); }
    void ChiudiTab() const { shared::ChiudiTabella(tabelleModello.*rs, tabelleModello.*aperta); }
};

constexpr TabellaModello Testata{"Modellobase", "ERRORE IN APERTURA TESTATA MODELLO", &TabelleModello::RsTestata,
                                 &TabelleModello::TabTestataAperta};
constexpr TabellaModello Articoli{"ModelloArticoli", "ERRORE IN APERTURA MODELLO ARTICOLI",
                                  &TabelleModello::RsArticoli, &TabelleModello::TabArticoliAperta};
constexpr TabellaModello Tributi{"ModelloTributi", "ERRORE IN APERTURA MODELLO TRIBUTI", &TabelleModello::RsTributi,
                                 &TabelleModello::TabTributiAperta};
constexpr TabellaModello Piede{"ModelloPiede", "ERRORE IN APERTURA MODELLO PIEDE", &TabelleModello::RsPiede,
                               &TabelleModello::TabPiedeAperta};
constexpr TabellaModello DocAll{"ModelloDocAll", "ERRORE IN APERTURA TABELLA DOCUMENTI ALLEGATI",
                                &TabelleModello::RsDocAll, &TabelleModello::TabDocAllAperta};

} // namespace

void ApriTabTestata() { Testata.ApriTab(); }
void ApriTabArticoli() { Articoli.ApriTab(); }
void ApriTabTributi() { Tributi.ApriTab(); }
void ApriTabPiede() { Piede.ApriTab(); }
void ApriTabDocAll() { DocAll.ApriTab(); }

void ChiudiTabTestata() { Testata.ChiudiTab(); }
void ChiudiTabArticoli() { Articoli.ChiudiTab(); }
void ChiudiTabTributi() { Tributi.ChiudiTab(); }
void ChiudiTabPiede() { Piede.ChiudiTab(); }
void ChiudiTabDocAll() { DocAll.ChiudiTab(); }

qint32 NuovaChiaveModello()
{
    dao::Recordset& rs = campi::Tabella(tabelleModello.RsTestata);
    rs.seek(QStringLiteral("<="), QVariant(qint32(2147483646)));
    if (rs.noMatch())
        return 1;
    return rs.field(QStringLiteral("BolKey")).toLong() + 1;
}

int CreaModello()
{
    dao::Recordset& testata = campi::Tabella(tabelleModello.RsTestata);
    dao::Recordset& piede = campi::Tabella(tabelleModello.RsPiede);
    const qint32 precedente = modello.ChiaveModello;
    struct Ripristino {
        qint32 chiave;
        bool attivo = true;
        ~Ripristino()
        {
            if (attivo)
                modello.ChiaveModello = chiave;
        }
    } ripristino{precedente};

    // The write lock is taken here: a second program creating a model waits until this one has
    // committed, and then finds this key taken.
    dao::Transaction transazione;
    if (modello.ChiaveModello == 0) {
        modello.ChiaveModello = NuovaChiaveModello();
    } else {
        testata.seek(QStringLiteral("="), modello.ChiaveModello);
        if (!testata.noMatch()) {
            // Created meanwhile by another program.
            transazione.commit();
            ripristino.attivo = false;
            return 0;
        }
    }

    PulisciModelloNuovo();
    int errore = NuovaRiga(testata, QStringLiteral("TESTATA BOLLA"), &ScriviTestata);
    if (!errore)
        errore = NuovaRiga(piede, QStringLiteral("PIEDE BOLLA"), &ScriviPiede);
    if (errore) {
        transazione.rollback();
        return errore;
    }
    transazione.commit();
    ripristino.attivo = false;
    return 0;
}

int SalvaModello()
{
    dao::Recordset& testata = campi::Tabella(tabelleModello.RsTestata);
    dao::Recordset& piede = campi::Tabella(tabelleModello.RsPiede);
    dao::Transaction transazione;
    int errore = RiscriviRiga(testata, QStringLiteral("TESTATA BOLLA"), &ScriviTestata);
    if (!errore)
        errore = RiscriviRiga(piede, QStringLiteral("PIEDE BOLLA"), &ScriviPiede);
    if (errore) {
        transazione.rollback();
        return errore;
    }
    transazione.commit();
    return 0;
}

void CancellaModello(qint32 chiave)
{
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Oggetto non valido o non più impostato."));
    dao::Transaction transazione;
    const QVariantList chiavi{chiave};
    db->execute(QStringLiteral("DELETE FROM ModelloDocAll WHERE BolBaseRif = ?"), chiavi);
    db->execute(QStringLiteral("DELETE FROM ModelloTributi WHERE BolBaseRif = ?"), chiavi);
    db->execute(QStringLiteral("DELETE FROM ModelloPiede WHERE BolBaseRif = ?"), chiavi);
    db->execute(QStringLiteral("DELETE FROM ModelloArticoli WHERE BolBaseRif = ?"), chiavi);
    db->execute(QStringLiteral("DELETE FROM ModelloSicur WHERE BolBaseRif = ?"), chiavi);
    db->execute(QStringLiteral("DELETE FROM Modellobase WHERE BolKey = ?"), chiavi);
    transazione.commit();
}

} // namespace model
