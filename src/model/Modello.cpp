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

void ApriTabTestata()
{
    Apri("Modellobase", "ERRORE IN APERTURA TESTATA MODELLO", tabelleModello.RsTestata, tabelleModello.TabTestataAperta);
}
void ApriTabArticoli()
{
    Apri("ModelloArticoli", "ERRORE IN APERTURA MODELLO ARTICOLI", tabelleModello.RsArticoli, tabelleModello.TabArticoliAperta);
}
void ApriTabTributi()
{
    Apri("ModelloTributi", "ERRORE IN APERTURA MODELLO TRIBUTI", tabelleModello.RsTributi, tabelleModello.TabTributiAperta);
}
void ApriTabPiede()
{
    Apri("ModelloPiede", "ERRORE IN APERTURA MODELLO PIEDE", tabelleModello.RsPiede, tabelleModello.TabPiedeAperta);
}
void ApriTabDocAll()
{
    Apri("ModelloDocAll", "ERRORE IN APERTURA TABELLA DOCUMENTI ALLEGATI", tabelleModello.RsDocAll, tabelleModello.TabDocAllAperta);
}

void ChiudiTabTestata() { shared::ChiudiTabella(tabelleModello.RsTestata, tabelleModello.TabTestataAperta); }
void ChiudiTabArticoli() { shared::ChiudiTabella(tabelleModello.RsArticoli, tabelleModello.TabArticoliAperta); }
void ChiudiTabTributi() { shared::ChiudiTabella(tabelleModello.RsTributi, tabelleModello.TabTributiAperta); }
void ChiudiTabPiede() { shared::ChiudiTabella(tabelleModello.RsPiede, tabelleModello.TabPiedeAperta); }
void ChiudiTabDocAll() { shared::ChiudiTabella(tabelleModello.RsDocAll, tabelleModello.TabDocAllAperta); }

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
