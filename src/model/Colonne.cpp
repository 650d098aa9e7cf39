/*
 * Carries values between the columns of a recordset row and the members of a record, each member
 * seen as a CampoRecord whose type decides the handling. LeggiCampo fills a member from its
 * column, ScriviCampo and ValoreDa go the other way, and PulisciCampo blanks it. A text that the
 * member or the column's size cannot take whole is put by RicordaTesto into a list of NumeroLetto,
 * and TestoTenuto later tells from that list whether the member is still as read. RicordaTesto
 * compares the stored text with the member, so the member must have been filled first.
 */
#include "model/dati/Colonne.h"
#include "platform/os/traccia.h"
#include "shared/servizi/StatoAvvio.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace model::campi {

namespace {
// Joins one lambda per member type into a single overload set for std::visit. A type added to
// CampoRecord without its lambda in each visit stops the build.
template <class... F>
struct Visita : F... {
    using F::operator()...;
};
// Spelt out for the readers of the code that lack C++20's deduction for aggregates (clang 14).
template <class... F>
Visita(F...) -> Visita<F...>;
} // namespace

namespace {

// The value of the field at `indice` of the current row; Null for a missing column or a row that
// cannot be read.
QVariant ValoreA(dao::Recordset& rs, int indice)
{
    if (indice < 0)
        return QVariant();
    try {
        return rs.field(indice).value();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        return QVariant();
    }
}

bool SoloSpazi(const QString& s)
{
    // True for an empty text too, which is why TestoA can look at t.at(0) after this test. Only
    // the plain blank counts, not tabs.
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

// The text of the field at `indice`: TestoDi of its value, or NullStr of it. A text column gives
// its text straight from the row.
QString TestoA(dao::Recordset& rs, int indice, bool nullStr)
{
    if (indice >= 0) {
        try {
            const dao::Field f = rs.field(indice);
            if (f.type() == dao::FieldType::Text || f.type() == dao::FieldType::Memo) {
                // "" for Null, as TestoDi; NullStr turns Null, blanks and a leading NUL into one blank.
                QString t = f.text();
                if (nullStr && (SoloSpazi(t) || t.at(0).unicode() == 0))
                    return shared::avvio.Spazio;
                return t;
            }
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_ATTESO(scartato);
            // A row that cannot be read gives the same text as a Null column.
            return nullStr ? shared::NullStr(QVariant()) : QString();
        }
    }
    const QVariant v = ValoreA(rs, indice);
    return nullStr ? shared::NullStr(v) : TestoDi(v);
}

// The text of the field at `indice` into the fixed-width field `t`: a text column's stored text
// straight from the row (no text made for it), otherwise TestoA's.
void TestoInCampo(dao::Recordset& rs, int indice, bool nullStr, VistaTesto t)
{
    // With nullStr the direct path is skipped: it would copy blanks as stored instead of turning
    // them into the single blank TestoA gives.
    if (indice >= 0 && !nullStr) {
        try {
            std::string_view testo;
            if (rs.field(indice).utf8(testo)) {
                t.assegnaUtf8(testo);
                return;
            }
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_ATTESO(scartato);
            t.assegna(QString()); // as TestoA reads a row that cannot be read
            return;
        }
    }
    t.assegna(TestoA(rs, indice, nullStr));
}

} // namespace

// The conversion is ignored here: the member's type alone decides how the value is read. Whole
// numbers are checked against the member's own range, so 300 read into a quint8 gives 0, not the
// 44 a bare cast would leave.
void LeggiCampo(dao::Recordset& rs, int indice, const CampoRecord& campo, Conversione, bool nullStr)
{
    std::visit(Visita{
                   [&](VistaTesto t) { TestoInCampo(rs, indice, nullStr, t); },
                   [&](QString* s) { *s = TestoA(rs, indice, nullStr); },
                   [&](double* d) {
                       double x = 0;
                       *d = NumeroDi(ValoreA(rs, indice), x) ? x : 0;
                   },
                   [&](qint32* n) { *n = qint32(InteroDi(ValoreA(rs, indice), INT32_MIN, INT32_MAX)); },
                   [&](qint16* n) { *n = qint16(InteroDi(ValoreA(rs, indice), INT16_MIN, INT16_MAX)); },
                   [&](quint8* n) { *n = quint8(InteroDi(ValoreA(rs, indice), 0, 255)); },
                   [&](QDate* d) { *d = DataDi(ValoreA(rs, indice)); },
               },
               campo);
}

// A quick test that may answer true too often but not false by mistake: it counts UTF-8 bytes,
// which are never fewer than the characters of the QString. Five "è" make 10 bytes and pass for
// longer than a width of 8. A text that cannot be got this way also counts as longer, leaving the
// exact comparison to RicordaTesto; a missing column gives false.
bool TestoPiuLungo(dao::Recordset& rs, const char* nome, int larghezza)
{
    const int indice = IndiceCampo(rs, nome);
    if (indice < 0)
        return false;
    try {
        std::string_view testo;
        if (rs.field(indice).utf8(testo))
            return testo.size() > size_t(larghezza);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
    }
    return true;
}

// Holds only while an existing row is being edited, since a row being added has no stored text to
// keep. The first entry with the same column stem and element decides, and one changed character
// in the member is enough for false.
bool TestoTenuto(dao::Recordset& rs, const std::vector<NumeroLetto>& letti, const char* colonna, int elemento,
                 const QString& campo)
{
    if (rs.editMode() != dao::EditMode::InProgress)
        return false;
    for (const NumeroLetto& n : letti)
        if (n.elemento == elemento && std::strcmp(n.colonna, colonna) == 0)
            return n.campo == campo;
    return false;
}

// The list keeps the `stem` pointer and not a copy, so it must outlive `letti`; a name built in
// the buffer of perOgniColonna would not. `nome` is used only to reach the column.
void RicordaTesto(dao::Recordset& rs, const CampoRecord& campo, const char* nome, const char* stem, int elemento,
                  std::vector<NumeroLetto>& letti)
{
    const auto* vista = std::get_if<VistaTesto>(&campo);
    const auto* testo = std::get_if<QString*>(&campo);
    if (!vista && !testo)
        return;
    int larghezza = 0;
    if (vista) {
        larghezza = vista->larghezza();
    } else {
        // A QString member has no width of its own, so the column's declared size stands in; a
        // column without one has no limit to exceed.
        const int indice = IndiceCampo(rs, nome);
        if (indice < 0 || (larghezza = rs.field(indice).size()) <= 0)
            return;
    }
    if (!TestoPiuLungo(rs, nome, larghezza))
        return;
    const QString& tenuto = vista ? vista->str() : **testo;
    if (testo && tenuto.size() <= larghezza)
        return; // a text the column takes: written as it is
    const QString letto = TestoDi(ValoreONull(rs, nome));
    // Trailing blanks do not count as lost text: "ABCDEFGH" followed by two blanks, in a field of
    // 8, passes the byte test but is not remembered. A QString member reaching this point is
    // longer than its column and is always remembered.
    if (testo || RTrim(letto) != RTrim(tenuto))
        letti.push_back({stem, tenuto, QVariant(letto), elemento});
}

QVariant ValoreDa(const CampoRecord& campo, Conversione conversione)
{
    // Conversions touch text members only. The text " 12AB " is written as 0 with Numero and as 12
    // with NumeroIniziale.
    auto testo = [conversione](const QString& s) -> QVariant {
        switch (conversione) {
        case Conversione::TestoRidotto: return RTrim(s);
        case Conversione::TestoPulito: return Trim(s);
        case Conversione::Numero: return NumeroDaTesto(s);
        case Conversione::NumeroIniziale: return ValIniziale(Trim(s));
        default: return s;
        }
    };
    return std::visit(Visita{
                          [&](VistaTesto t) { return testo(t.str()); },
                          [&](QString* s) { return testo(*s); },
                          [](double* d) { return QVariant(*d); },
                          [](qint32* n) { return QVariant(*n); },
                          [](qint16* n) { return QVariant(int(*n)); },
                          [](quint8* n) { return QVariant(int(*n)); },
                          [](QDate* d) { return QVariant(*d); },
                      },
                      campo);
}

// Must store what ValoreDa returns for the same member and conversion: a change to a conversion
// belongs in both. The plain text cases hand the text to the field directly, and the numeric ones
// go through ValoreDa.
void ScriviCampo(dao::Field f, const CampoRecord& campo, Conversione conversione)
{
    auto testo = [&](const QString& s) {
        switch (conversione) {
        case Conversione::Testo: f.setText(s); break;
        case Conversione::TestoRidotto: {
            // Shortens a view instead of making a trimmed copy; leading blanks stay, and a text of
            // blanks only ends as an empty one.
            qsizetype n = s.size();
            while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
                --n;
            f.setText(QStringView(s).left(n));
            break;
        }
        case Conversione::TestoPulito: f.setText(shared::SenzaSpazi(s)); break;
        default: f.setValue(ValoreDa(campo, conversione));
        }
    };
    std::visit(Visita{
                   [&](VistaTesto t) { testo(t.str()); },
                   [&](QString* s) { testo(*s); },
                   [&](double* d) { f.setDouble(*d); },
                   [&](qint32* n) { f.setWhole(*n); },
                   [&](qint16* n) { f.setWhole(*n); },
                   [&](quint8* n) { f.setWhole(*n); },
                   [&](QDate* d) { f.setValue(QVariant(*d)); },
               },
               campo);
}

QString TestoIntero(const QVariant& valore)
{
    const double d = valore.toDouble();
    // The limit keeps the cast within qint64, which ends near 9.22e18. So 1500000 gives "1500000",
    // while 12.5 takes the line below and gives "12.5". NumeroRiscritto compares typed texts with
    // this form, so another format would make unchanged numbers look edited.
    if (d == std::trunc(d) && std::fabs(d) < 1e18)
        return QString::number(qint64(d));
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

// Text members take the same Spazio that TestoA returns for a blank text column under nullStr. A
// date becomes a real date, not a null QDate.
void PulisciCampo(const CampoRecord& campo)
{
    const QString& spazio = shared::avvio.Spazio;
    std::visit(Visita{
                   [&](VistaTesto t) { t.assegna(spazio); },
                   [&](QString* s) { *s = spazio; },
                   [](double* d) { *d = 0; },
                   [](qint32* n) { *n = 0; },
                   [](qint16* n) { *n = 0; },
                   [](quint8* n) { *n = 0; },
                   [](QDate* d) { *d = DataZero(); },
               },
               campo);
}

} // namespace model::campi
