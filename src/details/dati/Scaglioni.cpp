#include "details/dati/Scaglioni.h"

#include "platform/os/traccia.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

namespace details {

namespace {

std::shared_ptr<dao::Database> Dogana()
{
    if (!shared::avvio.DbDogana)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
    return shared::avvio.DbDogana;
}

const QString TabellaScaglioni = QStringLiteral("ScaglioniNolo");

const char* const CampiScaglione[] = {"NlTipo", "NlPeso", "NlImporto"};

// A value of the table as the grid shows it: the kind as a whole number, a weight or an amount
// with the locale's separator, "" for a null.
QString TestoCampo(size_t campo, const QVariant& valore)
{
    if (campo == 0)
        return QString::number(valore.toLongLong());
    return valore.isNull() ? QString() : shared::FormattaImporto(valore.toDouble());
}

// A typed cell as the value stored: a number as the locale reads it, a blank cell null, any other
// text as typed (the table refuses it).
QVariant ValoreCella(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return QVariant();
    double n = 0;
    if (shared::LeggiNumero(testo, n))
        return n;
    return testo;
}

// The row the recordset stands on, as the window shows it: known by its place, with the values as
// read, so that a write leaves a cell the user did not change as it was read and goes ahead only
// while nobody else changed the row.
forms::DataGrid::Record RigaLetta(dao::Recordset& rs)
{
    QVariantList chiave{rs.bookmark()};
    QStringList celle;
    for (size_t i = 0; i < std::size(CampiScaglione); ++i) {
        const QVariant valore = rs.field(CampiScaglione[i]).value();
        chiave.append(valore);
        celle.append(TestoCampo(i, valore));
    }
    return {chiave, celle};
}

} // namespace

const QStringList& TipiTrasporto()
{
    static const QStringList tipi{QStringLiteral("GENERICO"), QStringLiteral("MARITTIMO"), QStringLiteral("FERROVIA"),
                                  QStringLiteral("STRADALE"), QStringLiteral("AEREO")};
    return tipi;
}

int TipoNolo(const QString& casella25)
{
    const QString t = casella25.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return 0;
    return t.at(0).digitValue();
}

int TipoFinestraNolo(const QString& casella25) { return std::min(TipoNolo(casella25), 4); }

double CalcolaNolo(const QString& casella25, double peso)
{
    const int tipo = TipoNolo(casella25);
    if (tipo == 0)
        return 0;
    double nolo = 0;
    // By weight, then in the order of entry: brackets entered out of order still give the bracket
    // the weight falls in.
    Dogana()->readRows(QStringLiteral("SELECT NlPeso, NlImporto FROM ScaglioniNolo WHERE NlTipo = ? "
                                      "ORDER BY NlPeso, rowid"),
                       {tipo}, [&](const dao::TextRow& r) {
                           nolo = r.isNull(1) ? 0 : r.text(1).toDouble();
                           return r.isNull(0) || peso > r.text(0).toDouble();
                       });
    return nolo;
}

bool CopiaScaglioniGenerici(int tipo)
{
    if (tipo < 1 || tipo > 4)
        return false;
    auto db = Dogana();
    // One statement, under the file's write lock from its start: two copies opening the same empty
    // kind at once copy it once.
    db->execute(QStringLiteral("INSERT INTO ScaglioniNolo ( NlTipo, NlPeso, NlImporto ) SELECT ?, NlPeso, NlImporto "
                               "FROM ScaglioniNolo WHERE NlTipo = 0 AND NOT EXISTS ( SELECT 1 FROM ScaglioniNolo "
                               "WHERE NlTipo = ? ) ORDER BY rowid"),
                {tipo, tipo});
    return db->recordsAffected() > 0;
}

std::vector<forms::DataGrid::Record> LeggiScaglioni(int tipo)
{
    std::vector<forms::DataGrid::Record> righe;
    auto rs = Dogana()->openTable(TabellaScaglioni);
    for (; !rs->eof(); rs->moveNext()) {
        const dao::Field t = (*rs)["NlTipo"];
        if (t.isNull() || t.toLong() != tipo)
            continue;
        righe.push_back(RigaLetta(*rs));
    }
    return righe;
}

shared::Variazione ScriviScaglione(forms::DataGrid::Record& riga)
{
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = Dogana()->openTable(TabellaScaglioni);
        const QVariantList letta = riga.key.toList();
        const bool nota = letta.size() == 1 + int(std::size(CampiScaglione));
        shared::RigaMostrata mostrata;
        if (nota) {
            try {
                rs->setBookmark(letta.front().toByteArray());
            } catch (const dao::Error& e) {
                if (e.number() != dao::errNoCurrentRecord)
                    throw;
                // The row is gone: deleted meanwhile.
                SARVEL_ERRORE_ATTESO(e);
                return shared::Variazione::Cancellata;
            }
            // Read again under the row's lock: a change another user made since is not written over.
            rs->edit();
            shared::RigaTabella comeLetta;
            for (size_t i = 0; i < std::size(CampiScaglione); ++i)
                comeLetta.imposta(QLatin1String(CampiScaglione[i]), letta.at(int(i) + 1));
            mostrata.Letta({}, comeLetta);
            const shared::Variazione v = mostrata.Confronta({}, *rs, true);
            if (v != shared::Variazione::Nessuna) {
                shared::AnnullaModifica(*rs);
                riga = RigaLetta(*rs);
                return v;
            }
        } else {
            rs->addNew();
        }
        for (size_t i = 0; i < std::size(CampiScaglione); ++i) {
            const QString testo = riga.cells.value(int(i));
            // A cell as it was shown keeps the value read, every digit of it.
            if (nota && testo == TestoCampo(i, letta.at(int(i) + 1)))
                continue;
            (*rs)[CampiScaglione[i]] = ValoreCella(testo);
        }
        rs->update();
        rs->setBookmark(rs->lastModified());
        riga = RigaLetta(*rs);
        return shared::Variazione::Nessuna;
    } catch (const dao::Error&) {
        if (rs)
            shared::AnnullaModifica(*rs);
        throw;
    }
}

} // namespace details
