/*
 * Works out a freight amount from the weight brackets of a transport kind and fills an empty kind
 * from the template. The first digit of box 25 selects the kind, and both table functions reach
 * the models database through Dogana(), which throws when it is not open. CalcolaNolo turns that
 * error into 0, while CopiaScaglioniGenerici lets it through to its caller.
 */
#include "details/Scaglioni.h"

#include "shared/servizi/StatoAvvio.h"

namespace details {

namespace {

std::shared_ptr<dao::Database> Dogana()
{
    if (!shared::avvio.DbDogana)
        throw dao::Error(dao::errObjectClosed, QStringLiteral("Database dei modelli non aperto."));
    return shared::avvio.DbDogana;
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

// CalcolaNolo uses the digit uncapped: a box starting with 7 opens the window on kind 4, but its
// freight is looked up under kind 7.
int TipoFinestraNolo(const QString& casella25) { return std::min(TipoNolo(casella25), 4); }

double CalcolaNolo(const QString& casella25, double peso)
{
    const int tipo = TipoNolo(casella25);
    if (tipo == 0)
        return 0;
    double nolo = 0;
    try {
        // By weight, then in the order of entry: brackets entered out of order still give the
        // bracket the weight falls in.
        Dogana()->readRows(QStringLiteral("SELECT NlPeso, NlImporto FROM ScaglioniNolo WHERE NlTipo = ? "
                                          "ORDER BY NlPeso, rowid"),
                           {tipo}, [&](const dao::TextRow& r) {
                               // Each row overwrites the amount before the test decides whether to
                               // go on. With brackets 100 = 10 and 500 = 30, a weight of 100 stops
                               // at 10, 300 stops at 30, and 900 runs out of rows and keeps 30.
                               nolo = r.isNull(1) ? 0 : r.text(1).toDouble();
                               return r.isNull(0) || peso > r.text(0).toDouble();
                           });
    } catch (const dao::Error&) {
        return 0;
    }
    return nolo;
}

bool CopiaScaglioniGenerici(int tipo)
{
    // Kind 0 is the source of the copy, so it is refused as a target.
    if (tipo < 1 || tipo > 4)
        return false;
    auto db = Dogana();
    auto esistenti = db->openSnapshot(QStringLiteral("SELECT NlTipo FROM ScaglioniNolo WHERE NlTipo = ?"), {tipo});
    if (esistenti->recordCount() > 0)
        return false;
    db->execute(QStringLiteral("INSERT INTO ScaglioniNolo ( NlTipo, NlPeso, NlImporto ) SELECT ?, NlPeso, NlImporto "
                               "FROM ScaglioniNolo WHERE NlTipo = 0 ORDER BY rowid"),
                {tipo});
    // Also false when kind 0 itself has no rows to copy.
    return db->recordsAffected() > 0;
}

} // namespace details
