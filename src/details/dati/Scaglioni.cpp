#include "details/dati/Scaglioni.h"

#include "shared/accesso/DbAccess.h"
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

// A number of the table as the grid shows it: the locale's separator, "" for a null.
QString TestoNumero(const dao::Field& f) { return f.isNull() ? QString() : shared::FormattaImporto(f.toDouble()); }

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
    auto esistenti = db->openSnapshot(QStringLiteral("SELECT NlTipo FROM ScaglioniNolo WHERE NlTipo = ?"), {tipo});
    if (esistenti->recordCount() > 0)
        return false;
    db->execute(QStringLiteral("INSERT INTO ScaglioniNolo ( NlTipo, NlPeso, NlImporto ) SELECT ?, NlPeso, NlImporto "
                               "FROM ScaglioniNolo WHERE NlTipo = 0 ORDER BY rowid"),
                {tipo});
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
        righe.push_back({rs->bookmark(),
                         {QString::number(t.toLong()), TestoNumero((*rs)["NlPeso"]), TestoNumero((*rs)["NlImporto"])}});
    }
    return righe;
}

void ScriviScaglione(forms::DataGrid::Record& riga)
{
    std::unique_ptr<dao::Recordset> rs;
    try {
        rs = Dogana()->openTable(TabellaScaglioni);
        if (riga.key.isValid()) {
            rs->setBookmark(riga.key.toByteArray());
            rs->edit();
        } else {
            rs->addNew();
        }
        (*rs)["NlTipo"] = ValoreCella(riga.cells.value(0));
        (*rs)["NlPeso"] = ValoreCella(riga.cells.value(1));
        (*rs)["NlImporto"] = ValoreCella(riga.cells.value(2));
        rs->update();
        riga.key = rs->lastModified();
    } catch (const dao::Error&) {
        if (rs)
            shared::AnnullaModifica(*rs);
        throw;
    }
}

} // namespace details
