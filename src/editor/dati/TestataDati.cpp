/*
 * Positions, locks and releases the header and footer rows of a model, and reads or completes the
 * tables the header window relies on. A seek comes first, since the locking step edits whatever
 * row the table stands on, and the release cancels both edits. Seeking and locking let dao::Error
 * through to the caller, while the other functions catch it and answer with a blank, a shorter
 * list or false. The customs table in shared::ricerche is shared state: reading its codes moves
 * its current row.
 */
#include "editor/dati/TestataDati.h"

#include "model/Modello.h"
#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Orologio.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

namespace editor {

namespace {

// The text of a field as a box shows it; a field that cannot be read reads as a blank box.
QString TestoCampo(dao::Recordset& rs, const char* nome)
{
    try {
        return shared::NullStr(rs[QLatin1String(nome)]);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        return QStringLiteral(" ");
    }
}

} // namespace

bool TrovaTestata(model::TabelleModello& tabelle, qint32 chiave)
{
    dao::Recordset& testata = *tabelle.RsTestata;
    testata.seek(QStringLiteral("="), chiave);
    return !testata.noMatch();
}

bool TrovaPiede(model::TabelleModello& tabelle, qint32 chiave)
{
    dao::Recordset& piede = *tabelle.RsPiede;
    piede.seek(QStringLiteral("="), chiave);
    return !piede.noMatch();
}

// Needs a TrovaTestata that returned true just before, as the edit applies to the row found there.
void BloccaTestata(model::TabelleModello& tabelle) { tabelle.RsTestata->edit(); }

void BloccaPiede(model::TabelleModello& tabelle)
{
    dao::Recordset& piede = *tabelle.RsPiede;
    // A footer can be missing, so a failed seek becomes an error the caller can catch before any
    // edit starts.
    if (piede.noMatch())
        throw dao::Error(dao::errNoCurrentRecord);
    piede.edit();
}

void RilasciaTestataPiede(model::TabelleModello& tabelle)
{
    for (auto* rs : {tabelle.RsTestata.get(), tabelle.RsPiede.get()}) {
        // The try sits inside the loop so that a failure on the header still lets the footer's
        // lock go.
        try {
            if (rs && rs->editMode() != dao::EditMode::None)
                rs->cancelUpdate();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
    }
}

QStringList PrimiCodiciTabDog(int quanti)
{
    QStringList codici;
    if (!shared::ricerche.RsTabDog)
        return codici;
    try {
        dao::Recordset& rs = *shared::ricerche.RsTabDog;
        // The index must be chosen before the seek. Both act on the shared recordset, so a row
        // that TestoCampoTabDog was to read has to be sought again afterwards.
        rs.setIndex(QStringLiteral("primaria"));
        rs.seek(QStringLiteral(">="), QStringLiteral(" "));
        if (!rs.noMatch())
            while (!rs.eof() && codici.size() < quanti) {
                codici << rs[QStringLiteral("CODICE")].text();
                rs.moveNext();
            }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    return codici;
}

void RegistraUfficioEdi(const QString& codice, const QString& descrizione)
{
    try {
        if (!shared::avvio.DbDogana)
            return;
        auto rs = shared::avvio.DbDogana->openTable(QStringLiteral("DoganeEDI"));
        rs->setIndex(QStringLiteral("primaria"));
        // Stays true when the seek itself fails: the insert is then still attempted, and a refusal
        // ends in the outer catch.
        bool nuovo = true;
        try {
            rs->seek(QStringLiteral("="), codice);
            nuovo = rs->noMatch();
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
        }
        if (nuovo) {
            rs->addNew();
            (*rs)["CODICE"] = codice;
            (*rs)["Descrizione"] = descrizione;
            rs->update();
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

QString TestoCampoTabDog(const char* nome) { return TestoCampo(*shared::ricerche.RsTabDog, nome); }

bool ControllaContoDebito(model::Modello& m, const QString& codice)
{
    model::RecordTestata& t = m.Testata;
    // Cleared before any check, so a code that is unknown, expired or not yet valid leaves no
    // earlier account in the header.
    t.BolContoDebito.pulisci();
    if (codice.isEmpty())
        return true;
    try {
        if (!shared::avvio.DbDogana)
            return false;
        auto rs = shared::avvio.DbDogana->openTable(QStringLiteral("TabellaFidi"));
        rs->setIndex(QStringLiteral("primaria"));
        rs->seek(QStringLiteral("="), codice);
        if (rs->noMatch())
            return false;
        const QDate oggi = shared::Oggi();
        const auto data = [&rs](const char* nome) -> QDate {
            const double giorno = (*rs)[QLatin1String(nome)].toDouble();
            // A stored 0 means no limit: the invalid date returned makes the matching check below
            // pass.
            if (giorno == 0)
                return QDate();
            // Rounds to the nearest whole day, so 45000.25 gives day 45000 and 45000.75 gives day
            // 45001.
            return dao::serialToDate(double(qRound64(giorno)));
        };
        const QDate inizio = data("Validita1");
        const QDate fine = data("Validita2");
        // Both limits are inclusive: an account that begins or ends today is usable.
        if (inizio.isValid() && inizio > oggi)
            return false;
        if (fine.isValid() && fine < oggi)
            return false;
        t.BolContoDebito = TestoCampo(*rs, "CodFidoG");
        model::RecordPiede& p = m.Piede;
        // A blank column leaves the footer field as it was, a lone "." empties it to one blank,
        // and other text is copied untrimmed.
        const auto copia = [&rs](const char* nome, auto& campo) {
            const QString v = TestoCampo(*rs, nome);
            if (model::Trim(v).isEmpty())
                return;
            campo = model::Trim(v) == QLatin1String(".") ? QStringLiteral(" ") : v;
        };
        copia("facoltPI", p.Bol50ObbligatoPiva);
        copia("facoltR1", p.Bol50Descrizione1);
        copia("facoltR2", p.Bol50Descrizione2);
        copia("facoltR3", p.Bol50Descrizione3);
        copia("facoltRap", p.Bol50Rappresentante);
        return true;
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        return false;
    }
}

} // namespace editor
