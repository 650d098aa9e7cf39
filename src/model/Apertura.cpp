// The checks made when a model is opened: every column the model store reads or writes is in its
// table, and every stored value of the model converts into its record field. A value the readers
// would turn into the field's empty value (a text in a number column, a number out of the field's
// range, a date that is no date) would be written back as that empty value at the next save: such
// a model is refused and the message names the table, the column and the stored value.
#include "model/dati/Colonne.h"
#include "model/Modello.h"

#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

#include <QSet>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace model {

using namespace campi;

namespace {

template <class... F>
struct VisitaLettura : F... {
    using F::operator()...;
};
// Spelt out for the readers of the code that lack C++20's deduction for aggregates (clang 14).
template <class... F>
VisitaLettura(F...) -> VisitaLettura<F...>;

const QString kTitolo = QStringLiteral("SARVEL - ERRORE");

bool SoloBianchi(const QVariant& v) { return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty(); }

// The number of a stored value as the data layer presents it in a number or date column: a text
// only when it is a number written with "."; never a blob.
bool NumeroMemorizzato(const QVariant& v, double& d)
{
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d);
    }
    if (!dao::isNumericValue(v))
        return false;
    d = v.toDouble();
    return std::isfinite(d);
}

bool Entro(double d, double minimo, double massimo)
{
    d = std::nearbyint(d);
    return d >= minimo && d <= massimo;
}

// A text that begins with a number, as the writer of a leading number reads it.
bool IniziaConNumero(const QString& t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return true;
    qsizetype i = 0;
    if (s.at(0) == QLatin1Char('-') || s.at(0) == QLatin1Char('+'))
        ++i;
    if (i < s.size() && s.at(i) == QLatin1Char('.'))
        ++i;
    return i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128;
}

// Whether the value stored in a column of type `tipo` reaches the member as itself, not as the
// member's empty value. `memorizzato` is the value as the file holds it, `letto` as the data layer
// presents it to the readers. Null and blanks are the empty value already.
bool Leggibile(const QVariant& memorizzato, const QVariant& letto, dao::FieldType tipo, const CampoRecord& campo,
               Conversione conversione)
{
    using T = dao::FieldType;
    if (ENull(memorizzato) || SoloBianchi(memorizzato))
        return true;
    if (memorizzato.typeId() == QMetaType::QByteArray)
        return false;
    double numero = 0;
    if (tipo != T::Text && tipo != T::Memo) {
        // A number or date column: the data layer presents a text it cannot read as 0 or Null.
        if (!NumeroMemorizzato(memorizzato, numero))
            return false;
        if ((tipo == T::Byte && !Entro(numero, 0, 255)) ||
            (tipo == T::Integer && !Entro(numero, INT16_MIN, INT16_MAX)) ||
            ((tipo == T::Long || tipo == T::Counter) && !Entro(numero, INT32_MIN, INT32_MAX)))
            return false;
    }
    auto intero = [&](double minimo, double massimo) {
        double d = 0;
        return NumeroDi(letto, d) && Entro(d, minimo, massimo);
    };
    auto testo = [&] {
        double d = 0;
        switch (conversione) {
        case Conversione::Numero: return SoloBianchi(letto) || NumeroDi(letto, d);
        case Conversione::NumeroIniziale: return dao::isNumericValue(letto) || IniziaConNumero(TestoDi(letto));
        default: return true;
        }
    };
    return std::visit(VisitaLettura{
                          [&](VistaTesto) { return testo(); },
                          [&](QString*) { return testo(); },
                          [&](double*) {
                              double d = 0;
                              return NumeroDi(letto, d);
                          },
                          [&](qint32*) { return intero(INT32_MIN, INT32_MAX); },
                          [&](qint16*) { return intero(INT16_MIN, INT16_MAX); },
                          [&](quint8*) { return intero(0, 255); },
                          [&](QDate*) {
                              if (letto.typeId() == QMetaType::QDate)
                                  return letto.toDate().isValid();
                              if (letto.typeId() == QMetaType::QDateTime)
                                  return letto.toDateTime().isValid();
                              double d = 0;
                              if (dao::isNumericValue(letto))
                                  return NumeroDi(letto, d);
                              const auto data = shared::LeggiData(letto);
                              return data && data->isValid();
                          },
                      },
                      campo);
}

// The prefix of the stored copy of each column in the query of the checks.
constexpr char kMemorizzato[] = "m_";

// The stored value as the message shows it.
QString Mostra(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        return QStringLiteral("0x") + QString::fromLatin1(b.left(16).toHex().toUpper()) +
               (b.size() > 16 ? QStringLiteral("...") : QString());
    }
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    return TestoDi(v);
}

// A column read by the code beside a record's table, with the member kind it is read into.
struct ColonnaAggiunta {
    const char* nome;
    enum { Doppio, Byte } tipo;
};

// One model table: its name, its key column, the columns of its record table and those the code
// beside it reads or writes, and which rows of the model it holds.
struct TabellaDaControllare {
    const char* nome;
    const char* chiave;
    const char* articolo; // the article number column of a table with one row per article
    QList<QByteArray> colonne;
    std::vector<ColonnaAggiunta> aggiunte;
    // The first unreadable value of the current row: column name and value.
    std::function<std::optional<std::pair<QByteArray, QVariant>>(dao::Recordset&)> illeggibile;
};

template <class R>
void Nomi(std::span<const Colonna<R>> tabella, QList<QByteArray>& nomi)
{
    for (const Colonna<R>& c : tabella)
        c.perOgniColonna([&](const char* nome, int) { nomi << QByteArray(nome); });
}

void Serie(const char* radice, int n, QList<QByteArray>& nomi)
{
    for (int i = 1; i <= n; ++i)
        nomi << QByteArray(radice) + QByteArray::number(i);
}

// The first value of the current row that its member cannot take. `elementi` limits the elements
// of repeated columns read (the counted documents), 0 for all.
template <class R>
std::optional<std::pair<QByteArray, QVariant>> PrimoIlleggibile(dao::Recordset& rs, std::span<const Colonna<R>> tabella,
                                                                const std::vector<ColonnaAggiunta>& aggiunte,
                                                                int elementi = 0)
{
    R r{};
    if constexpr (requires { r.Ridimensiona(1); })
        r.Ridimensiona(MaxDocumenti);
    std::optional<std::pair<QByteArray, QVariant>> trovato;
    for (const Colonna<R>& c : tabella) {
        if (trovato)
            break;
        if (c.ha(NonLetta) || c.ha(NonScritta))
            continue; // read by the code beside the table, or never written back
        c.perOgniColonna([&](const char* nome, int i) {
            if (trovato || (elementi > 0 && i > elementi))
                return;
            const dao::Field f = Campo(rs, nome);
            const QVariant m = Campo(rs, (kMemorizzato + QByteArray(nome)).constData()).value();
            if (!Leggibile(m, f.value(), f.type(), c.campo(r, i), c.conversione))
                trovato.emplace(QByteArray(nome), m);
        });
    }
    for (const ColonnaAggiunta& a : aggiunte) {
        if (trovato)
            break;
        const dao::Field f = Campo(rs, a.nome);
        const QVariant m = Campo(rs, (kMemorizzato + QByteArray(a.nome)).constData()).value();
        double d = 0;
        quint8 b = 0;
        const CampoRecord campo = a.tipo == ColonnaAggiunta::Doppio ? CampoRecord(&d) : CampoRecord(&b);
        if (!Leggibile(m, f.value(), f.type(), campo, Conversione::Diretta))
            trovato.emplace(QByteArray(a.nome), m);
    }
    return trovato;
}

const std::vector<TabellaDaControllare>& Tabelle()
{
    static const std::vector<TabellaDaControllare> tabelle = [] {
        std::vector<TabellaDaControllare> t;
        {
            TabellaDaControllare x{
                "Modellobase", "BolKey", nullptr, {}, {{"BolTotfattImporto", ColonnaAggiunta::Doppio}}, {}};
            Nomi(ColonneTestata(), x.colonne);
            x.colonne << "BolKey"
                      << "BolImEx"
                      << "BolDichiarante"
                      << "BolGiorniLimite"
                      << "Bol24Transazione1"
                      << "Bol24Transazione2"
                      << "BolFilialeDiPartenza"
                      << "BolFilialeContabile"
                      << "BolTotfattImporto"
                      << "Bol07CIN";
            Serie("BolTSigilliDes", ColonneSigilli, x.colonne);
            x.illeggibile = [a = x.aggiunte](dao::Recordset& rs) { return PrimoIlleggibile(rs, ColonneTestata(), a); };
            t.push_back(std::move(x));
        }
        {
            TabellaDaControllare x{"ModelloPiede", "BolBaseRif", nullptr, {}, {}, {}};
            Nomi(ColonnePiede(), x.colonne);
            x.colonne << "BolBaseRif";
            x.illeggibile = [](dao::Recordset& rs) { return PrimoIlleggibile(rs, ColonnePiede(), {}); };
            t.push_back(std::move(x));
        }
        {
            TabellaDaControllare x{
                "ModelloArticoli", "BolBaseRif", "Bol32Articolo", {}, {{"BolCntNum", ColonnaAggiunta::Byte}}, {}};
            Nomi(ColonneArticolo(), x.colonne);
            x.colonne << "BolBaseRif"
                      << "BolSpKfatt"
                      << "BolSpKsped";
            Serie("BolCntSigla", MaxContenitori, x.colonne);
            x.illeggibile = [a = x.aggiunte](dao::Recordset& rs) { return PrimoIlleggibile(rs, ColonneArticolo(), a); };
            t.push_back(std::move(x));
        }
        {
            TabellaDaControllare x{"ModelloTributi", "BolBaseRif", "Bol32Articolo", {}, {}, {}};
            Nomi(ColonneTributi(), x.colonne);
            x.colonne << "BolBaseRif"
                      << "Bol32Articolo";
            x.illeggibile = [](dao::Recordset& rs) { return PrimoIlleggibile(rs, ColonneTributi(), {}); };
            t.push_back(std::move(x));
        }
        {
            TabellaDaControllare x{
                "ModelloDocAll", "BolBaseRif", "BolBaseArt", {}, {{"BolDocNum", ColonnaAggiunta::Byte}}, {}};
            Nomi(ColonneDocumenti(), x.colonne);
            x.colonne << "BolBaseRif"
                      << "BolBaseArt"
                      << "BolDocNum";
            x.illeggibile = [a = x.aggiunte](dao::Recordset& rs) -> std::optional<std::pair<QByteArray, QVariant>> {
                if (auto e = PrimoIlleggibile(rs, std::span<const Colonna<RecordDocumenti>>(), a))
                    return e;
                // Only the counted documents are read.
                const int n = int(qMin<qint64>(InteroDi(Campo(rs, "BolDocNum").value(), 0, 255), MaxDocumenti));
                if (n == 0)
                    return std::nullopt;
                return PrimoIlleggibile(rs, ColonneDocumenti(), {}, n);
            };
            t.push_back(std::move(x));
        }
        {
            TabellaDaControllare x{"ModelloSicur", "BolBaseRif", nullptr, {}, {}, {}};
            Nomi(ColonneSicurezza(), x.colonne);
            x.colonne << "BolBaseRif"
                      << "BolSicSiNo";
            x.illeggibile = [](dao::Recordset& rs) { return PrimoIlleggibile(rs, ColonneSicurezza(), {}); };
            t.push_back(std::move(x));
        }
        return t;
    }();
    return tabelle;
}

dao::Database& Dogana()
{
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        throw dao::Error(dao::errObjectClosed);
    return *db;
}

} // namespace

shared::Errore ControllaColonneModello()
{
    for (const TabellaDaControllare& t : Tabelle()) {
        const auto rs = Dogana().openSnapshot(QStringLiteral("SELECT * FROM ") + QLatin1String(t.nome) +
                                              QStringLiteral(" WHERE 0 = 1"));
        QSet<QString> presenti;
        for (const QString& n : rs->fieldNames())
            presenti.insert(n.toLower());
        for (const QByteArray& c : t.colonne) {
            if (presenti.contains(QString::fromLatin1(c).toLower()))
                continue;
            return {0,
                    QStringLiteral("MODELLO NON APRIBILE: NELLA TABELLA ") + QLatin1String(t.nome) +
                        QStringLiteral(" MANCA LA COLONNA ") + QString::fromLatin1(c),
                    shared::AvvisoCritico, kTitolo};
        }
    }
    return {};
}

shared::Errore ControllaValoriModello(qint32 chiave)
{
    for (const TabellaDaControllare& t : Tabelle()) {
        // Each column as the data layer presents it and, beside it, as the file holds it (an
        // expression has no column type, so its value comes as stored).
        QString colonne;
        for (const QByteArray& c : t.colonne)
            colonne += QStringLiteral(", +") + QString::fromLatin1(c) + QStringLiteral(" AS ") +
                       QLatin1String(kMemorizzato) + QString::fromLatin1(c);
        const auto rs = Dogana().openSnapshot(QStringLiteral("SELECT *") + colonne + QStringLiteral(" FROM ") +
                                                  QLatin1String(t.nome) + QStringLiteral(" WHERE ") +
                                                  QLatin1String(t.chiave) + QStringLiteral(" = ?"),
                                              {chiave});
        for (; !rs->eof(); rs->moveNext()) {
            const auto errore = t.illeggibile(*rs);
            if (!errore)
                continue;
            QString dove = QStringLiteral("TABELLA ") + QLatin1String(t.nome);
            if (t.articolo)
                dove += QStringLiteral(", ARTICOLO ") + TestoDi(Campo(*rs, t.articolo).value());
            return {0,
                    QStringLiteral("MODELLO  ") + QString::number(chiave) +
                        QStringLiteral("  NON APRIBILE: VALORE ILLEGGIBILE\n") + dove + QStringLiteral(", COLONNA ") +
                        QString::fromLatin1(errore->first) + QStringLiteral(": ") + Mostra(errore->second),
                    shared::AvvisoCritico, kTitolo};
        }
    }
    return {};
}

} // namespace model
