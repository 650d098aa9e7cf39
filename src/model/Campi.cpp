#include "model/dati/Campi.h"

#include "platform/os/traccia.h"
#include "shared/servizi/Formato.h"

#include <QHash>

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace model::campi {

namespace {

struct HashNome {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

// Column positions of one recordset, by name as the model code spells it.
struct Posizioni {
    const dao::Recordset* rs = nullptr;
    quint64 serie = 0; // the opening of the recordset at that address
    QString nome;      // table name (or SQL text) the positions belong to
    int campi = 0;
    QStringList nomi;            // the recordset's column names, in order
    QHash<QString, int> perNome; // lower-case column names
    std::unordered_map<std::string, int, HashNome, std::equal_to<>> indici;
    // Lists of positions by their key (a column table and its length).
    std::vector<std::pair<std::pair<const void*, size_t>, Elenco>> elenchi;
};

Posizioni& PosizioniDi(dao::Recordset& rs)
{
    static std::vector<Posizioni> elenco;
    // The same opening of the recordset: its name and columns are those seen.
    const quint64 serie = rs.serial();
    for (Posizioni& p : elenco)
        if (p.rs == &rs && p.serie == serie)
            return p;
    const QString nome = rs.name();
    const int campi = rs.fieldCount();
    for (Posizioni& p : elenco) {
        if (p.rs == &rs) {
            // A recordset opened anew at the address of a closed one may have other columns.
            if (p.serie != rs.serial() || p.nome != nome || p.campi != campi)
                p.rs = nullptr;
            else
                return p;
        }
    }
    // A recordset with the same text and columns as one seen before (a query or table opened
    // again) has its positions.
    const QStringList nomi = rs.fieldNames();
    for (Posizioni& p : elenco) {
        if (p.campi == campi && p.nome == nome && p.nomi == nomi) {
            p.rs = &rs;
            p.serie = rs.serial();
            return p;
        }
    }
    Posizioni* p = nullptr;
    for (Posizioni& q : elenco)
        if (q.rs == nullptr || q.rs == &rs)
            p = &q;
    if (!p) {
        if (elenco.size() >= 64)
            elenco.clear();
        elenco.emplace_back();
        p = &elenco.back();
    }
    *p = Posizioni{};
    p->rs = &rs;
    p->serie = rs.serial();
    p->nome = nome;
    p->campi = campi;
    p->nomi = nomi;
    for (int i = 0; i < nomi.size(); ++i)
        p->perNome.insert(nomi.at(i).toLower(), i);
    return *p;
}

} // namespace

namespace {

int Indice(Posizioni& p, const char* nome)
{
    const std::string_view chiave(nome);
    auto it = p.indici.find(chiave);
    if (it == p.indici.end()) {
        const int i = p.perNome.value(QString::fromLatin1(nome).toLower(), -1);
        if (i < 0)
            return -1;
        it = p.indici.emplace(std::string(chiave), i).first;
    }
    return it->second;
}

} // namespace

dao::Field Campo(dao::Recordset& rs, const char* nome)
{
    const int i = Indice(PosizioniDi(rs), nome);
    if (i < 0)
        return rs.field(QLatin1String(nome)); // raises the engine's "item not found"
    return rs.field(i);
}

int IndiceCampo(dao::Recordset& rs, const char* nome) { return Indice(PosizioniDi(rs), nome); }

void AssegnaValore(dao::Field f, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: f.setText(*static_cast<const QString*>(v.constData())); break;
    case QMetaType::Double: f.setDouble(*static_cast<const double*>(v.constData())); break;
    case QMetaType::Int: f.setWhole(*static_cast<const int*>(v.constData())); break;
    default: f.setValue(v);
    }
}

Elenco PosizioniElenco(dao::Recordset& rs, const void* chiave, size_t n,
                       const std::function<std::vector<int>()>& calcola)
{
    Posizioni& p = PosizioniDi(rs);
    const std::pair<const void*, size_t> k(chiave, n);
    for (const auto& e : p.elenchi)
        if (e.first == k)
            return e.second;
    auto posizioni = std::make_shared<const std::vector<int>>(calcola());
    // calcola looks names up in the same cache, which may have moved its entries.
    PosizioniDi(rs).elenchi.emplace_back(k, posizioni);
    return posizioni;
}

std::optional<QVariant> Valore(dao::Recordset& rs, const char* nome)
{
    try {
        return Campo(rs, nome).value();
    } catch (const dao::Error& scartato) {
        // A missing column or a row that cannot be read: no value.
        SARVEL_ERRORE_ATTESO(scartato);
        return std::nullopt;
    }
}

namespace {

QString TestoNumero(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e18)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

} // namespace

QString TestoDi(const QVariant& v)
{
    if (ENull(v))
        return QString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (dao::isNumericValue(v))
        return TestoNumero(v.toDouble());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

bool NumeroDi(const QVariant& v, double& numero)
{
    if (ENull(v))
        return false;
    if (dao::isNumericValue(v) || v.typeId() == QMetaType::Bool) {
        numero = v.toDouble();
        return std::isfinite(numero);
    }
    double d = 0;
    if (!shared::LeggiNumero(v, d) || !std::isfinite(d))
        return false;
    numero = d;
    return true;
}

qint64 InteroDi(const QVariant& v, qint64 minimo, qint64 massimo)
{
    double d = 0;
    if (!NumeroDi(v, d))
        return 0;
    d = std::nearbyint(d);
    if (d < double(minimo) || d > double(massimo))
        return 0;
    return qint64(d);
}

QDate DataDi(const QVariant& v)
{
    if (ENull(v))
        return DataZero();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate() : DataZero();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    double d = 0;
    if (dao::isNumericValue(v) && NumeroDi(v, d))
        return dao::serialToDate(d);
    auto data = shared::LeggiData(v);
    return data && data->isValid() ? *data : DataZero();
}

QVariant NumeroDaTesto(const QString& testo)
{
    double d = 0;
    if (!NumeroDi(QVariant(testo), d))
        return QVariant(qlonglong(0));
    if (d == std::trunc(d) && std::fabs(d) < 1e18)
        return QVariant(qlonglong(d));
    return QVariant(d);
}

double ValIniziale(const QString& testo)
{
    qsizetype i = 0;
    const qsizetype n = testo.size();
    while (i < n && (testo.at(i) == QLatin1Char(' ') || testo.at(i) == QLatin1Char('\t')))
        ++i;
    QString numero;
    if (i < n && (testo.at(i) == QLatin1Char('-') || testo.at(i) == QLatin1Char('+')))
        numero += testo.at(i++);
    bool punto = false;
    bool cifre = false;
    for (; i < n; ++i) {
        const QChar c = testo.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            numero += c;
            cifre = true;
        } else if (c == QLatin1Char('.') && !punto) {
            numero += c;
            punto = true;
        } else if (c == QLatin1Char(' ')) {
            continue; // the number reader skips blanks inside the digits
        } else {
            break;
        }
    }
    if (!cifre)
        return 0;
    return numero.toDouble();
}

} // namespace model::campi
