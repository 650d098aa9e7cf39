// Every numeric column of the model tables keeps its value through read, write and read again,
// with "." and with "," as the locale's decimal separator.
#include "Aiuto.h"

#include "shared/servizi/Separatore.h"

#include <QLocale>
#include <cmath>
#include <functional>
#include <variant>

using namespace aiuto;
using model::campi::CampoRecord;

namespace {

// Takes a fixed set of numbers through the header, article, footer and attached-document tables
// and checks that the model's readers and writers leave them unchanged. The fixture sets the
// decimal separator under test, opens the tables and fixes model key 500 and article 7. A test
// first stores one row under that key, because Giro only edits a row that already exists. Giro
// then puts a value straight into a column, reads it through the model, writes it back and reads
// it again, comparing both the column and the text a box would show. Adatto filters out the pairs
// of value and column that could not match.
struct Caso {
    const char* nome;
    QVariant colonna; // the stored value (Null for blank)
    double atteso;    // what the column holds after the write
};

// The stored and the expected value differ only for the blank case, where Null goes in and 0 is
// expected after the write. The name is used in the failure trace alone, so it must tell the cases
// apart.
const Caso casi[] = {
    {"0.125", 0.125, 0.125},
    {"1.234", 1.234, 1.234},
    {"12.5", 12.5, 12.5},
    {"1234.5", 1234.5, 1234.5},
    {"999999.999", 999999.999, 999999.999},
    {"-12.25", -12.25, -12.25},
    {"1234", 1234, 1234},
    {"-7", -7, -7},
    // A blank box is written as 0.
    {"blank", QVariant(), 0},
    // Wider than a text field, or with more decimals than it holds: another program wrote them.
    {"12345678901234", 12345678901234.0, 12345678901234.0},
    {"123456789.123", 123456789.123, 123456789.123},
    {"1234567890.12345", 1234567890.12345, 1234567890.12345},
    {"123456789012.345678", 123456789012.345678, 123456789012.345678},
    {"1.23456789", 1.23456789, 1.23456789},
};

// Columns of other types, such as text and dates, make Giro move on to the next column. A new
// numeric type must be added here or its columns go untested without a failure.
bool Numerica(dao::FieldType t)
{
    using T = dao::FieldType;
    return t == T::Byte || t == T::Integer || t == T::Long || t == T::Currency || t == T::Single || t == T::Double;
}

// Whether the column and the member can hold the value at all.
bool Adatto(const dao::Field& f, const CampoRecord& campo, const Caso& c)
{
    // A blank fits any column, so a numeric column that reaches this check gets at least one case,
    // even a Byte one.
    if (!c.colonna.isValid())
        return true;
    const double v = c.colonna.toDouble();
    using T = dao::FieldType;
    // Whole numbers only for integer columns: 1234 passes for Integer and Long but not for Byte,
    // -7 fails for Byte because it is negative, and 12.5 fails for all three.
    const bool intero = v == std::trunc(v);
    switch (f.type()) {
    case T::Byte: return intero && v >= 0 && v <= 255;
    case T::Integer: return intero && v >= -32768 && v <= 32767;
    case T::Long: return intero && std::fabs(v) <= 2147483647.0;
    // Currency, Single and Double do not settle the matter by themselves: the member the column is
    // read into may still be narrower.
    default: break;
    }
    // The record member can be an integer although the column takes decimals. A value such as
    // 1234.5 would then lose its fraction in the member and could not come back, so the pair is
    // skipped.
    if (std::holds_alternative<qint32*>(campo))
        return intero && std::fabs(v) <= 2147483647.0;
    if (std::holds_alternative<qint16*>(campo))
        return intero && v >= -32768 && v <= 32767;
    if (std::holds_alternative<quint8*>(campo))
        return intero && v >= 0 && v <= 255;
    // A text field holds any number: what it cannot hold whole is kept as read.
    return true;
}

// The member as text ("" when blank) and as a number (0 when blank).
QString TestoDi(const CampoRecord& campo)
{
    // The variant holds a text view or a pointer to the member, so the current content is read at
    // each call. Text is trimmed, so padding does not count in comparisons. Dates need a branch of
    // their own because they do not convert to double. Numbers use the shortest form that reads
    // back as the same double, so equal texts mean equal values; QString::number writes "."
    // whatever the default locale is.
    return std::visit(
        [](auto&& m) -> QString {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, model::campi::VistaTesto>)
                return model::Trim(m.str());
            else if constexpr (std::is_same_v<M, QString*>)
                return model::Trim(*m);
            else if constexpr (std::is_same_v<M, QDate*>)
                return m->toString();
            else
                return QString::number(double(*m), 'g', QLocale::FloatingPointShortest);
        },
        campo);
}

// The parameter is the decimal separator, so each test below runs once with "." and once with ",".
class Numeri : public DittaModello, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        DittaModello::SetUp();
        separatore = QString::fromLatin1(GetParam());
        shared::ImpostaSeparatoreDecimale(separatore);
        // Qt's default locale changes together with the shared separator, so code that formats
        // through either one sees the same sign. Both are set before the tables are opened.
        QLocale::setDefault(separatore == "," ? QLocale(QLocale::Italian, QLocale::Italy) : QLocale::c());
        ApriTutte(aperto);
        // The seeks in the tests look for these same numbers, 500 and 7; change them together.
        aperto.modello.ChiaveModello = 500;
        aperto.ArticoloCorrente = 7;
    }
    void TearDown() override
    {
        shared::ImpostaSeparatoreDecimale(QString());
        // The default locale belongs to the whole process: left in place, it would carry over into
        // the tests that run next.
        QLocale::setDefault(QLocale::system());
        DittaModello::TearDown();
    }

    // Walks the numeric columns of `tabella`: each value stored, read, written back with no
    // edit and read again. `posiziona` puts the row of the record current.
    template <class R>
    void Giro(std::span<const model::campi::Colonna<R>> tabella, R& r, dao::Recordset& rs,
              const std::function<void()>& posiziona, const std::function<void()>& leggi,
              const std::function<void()>& scrivi)
    {
        // One transaction for the whole walk: no row is synced to the disk one by one.
        dao::Transaction transazione;
        // Counts the cases really run. Without the check at the end, a walk that skipped all its
        // columns would pass having tested nothing.
        int provati = 0;
        for (const model::campi::Colonna<R>& col : tabella) {
            // A column that the model does not read, or does not write, cannot complete the trip.
            if (col.ha(model::campi::NonLetta) || col.ha(model::campi::NonScritta))
                continue;
            // The callback gets the actual column name and the index that picks the matching
            // member, so a repeated column is tested element by element.
            col.perOgniColonna([&](const char* nomeC, int i) {
                const QString nome = QString::fromLatin1(nomeC);
                posiziona();
                const dao::Field f = rs.field(nome);
                // This return leaves the callback, not Giro: the walk goes on with the next
                // column.
                if (!Numerica(f.type()))
                    return;
                for (const Caso& c : casi) {
                    if (!Adatto(f, col.campo(r, i), c))
                        continue;
                    ++provati;
                    SCOPED_TRACE(nome.toStdString() + " = " + c.nome);
                    // The row is sought again before each edit, read and check, so no step relies
                    // on where the previous update left the recordset.
                    posiziona();
                    rs.edit();
                    // Stored through the recordset and not through the model, so that the reader
                    // meets a value its own writer has not shaped.
                    rs.field(nome).setValue(c.colonna);
                    rs.update();

                    posiziona();
                    leggi();
                    const QString letto = TestoDi(col.campo(r, i));
                    // The writers fill the fields of a row already open for editing. Opening it
                    // with edit and storing it with update is left to the caller, as with addNew
                    // in the tests.
                    rs.edit();
                    scrivi();
                    rs.update();

                    posiziona();
                    EXPECT_DOUBLE_EQ(rs.field(nome).toDouble(), c.atteso);
                    leggi();
                    const QString riletto = TestoDi(col.campo(r, i));
                    // A blank is left out because it changes on purpose: Null at the first read, 0
                    // at the second, so the two texts may differ.
                    if (c.colonna.isValid()) {
                        EXPECT_EQ(riletto, letto);
                    }
                    // As a box shows it: the value as read where the field cannot hold it.
                    QString mostrato = riletto;
                    // Only some record types carry NumeriLetti. The check is made at compile time,
                    // so the call below is not compiled for the others, which are judged on the
                    // member's text.
                    if constexpr (requires { r.NumeriLetti; }) {
                        const CampoRecord campo = col.campo(r, i);
                        // Only text members can be too narrow for the number; numeric members keep
                        // the text already built from their value.
                        if (const auto* t = std::get_if<model::campi::VistaTesto>(&campo))
                            mostrato = model::Trim(model::NumeroComeLetto(r, col.nome, t->str()));
                    }
                    double n = 0;
                    // The shown text must parse under the separator in force and give the expected
                    // number. This catches a column that is right while its box shows a shortened
                    // value.
                    EXPECT_TRUE(shared::LeggiNumero(mostrato, n));
                    EXPECT_DOUBLE_EQ(n, c.atteso);
                }
            });
        }
        EXPECT_GT(provati, 0);
    }

    QString separatore;
};

TEST_P(Numeri, Testata)
{
    // Starts from a cleared model, then stores the row that Giro will seek by key 500. The ASSERT
    // inside the writer callback ends only that callback: Giro still runs update and goes on, with
    // the failure recorded.
    model::PulisciModelloNuovo(aperto.modello);
    aperto.tabelle.RsTestata->addNew();
    ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
    aperto.tabelle.RsTestata->update();
    dao::Recordset& rs = *aperto.tabelle.RsTestata;
    Giro<model::RecordTestata>(
        model::ColonneTestata(), aperto.modello.Testata, rs, [&] { rs.seek(QStringLiteral("="), 500); },
        [&] { model::LeggiTestata(aperto.modello, aperto.tabelle); },
        [&] { ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0); });
    // No message box may have appeared: a reader or writer that reported an error would show up
    // here.
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_P(Numeri, TestataDerivedNumbers)
{
    // The numeric twins of boxes 22 and 23 follow the columns.
    model::PulisciModelloNuovo(aperto.modello);
    aperto.tabelle.RsTestata->addNew();
    ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
    aperto.tabelle.RsTestata->update();
    // Set by SQL, past the model, so the twins can only get these values by reading the columns.
    Esegui(QStringLiteral(
        "UPDATE Modellobase SET Bol22ImportoFatturato = 1234.5, Bol23Cambio = 1.123 WHERE BolKey = 500"));
    LeggiTestataDi(500);
    aperto.tabelle.RsTestata->edit();
    ASSERT_EQ(model::ScriviTestata(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
    aperto.tabelle.RsTestata->update();
    LeggiTestataDi(500);
    const model::RecordTestata& t = aperto.modello.Testata;
    // The text member is expected with "." under both separators, while the twin and the column
    // hold the number 1.123.
    EXPECT_EQ(t.Bol23Cambio.trimmed(), "1.123");
    EXPECT_DOUBLE_EQ(t.TassoCambio, 1.123);
    EXPECT_DOUBLE_EQ(t.ImportoFatturato, 1234.5);
    EXPECT_DOUBLE_EQ(
        Colonna(QStringLiteral("Modellobase"), QStringLiteral("Bol23Cambio"), QStringLiteral("BolKey = 500"), {})
            .toDouble(),
        1.123);
}

TEST_P(Numeri, Articolo)
{
    model::PulisciArticolo(aperto.modello);
    dao::Recordset& rs = *aperto.tabelle.RsArticoli;
    rs.addNew();
    ASSERT_EQ(
        model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, aperto.ArticoloCorrente),
        0);
    rs.update();
    Giro<model::RecordArticolo>(
        model::ColonneArticolo(), aperto.modello.Articolo, rs,
        [&] {
            // The article table is keyed by model and then article, so the list must keep that
            // order.
            rs.seek(QStringLiteral("="), QVariantList{500, 7});
        },
        [this] { model::LeggiArticolo(aperto.modello, aperto.tabelle); },
        [this] {
            ASSERT_EQ(model::ScriviArticolo(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello,
                                            aperto.ArticoloCorrente),
                      0);
        });
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_P(Numeri, Piede)
{
    // The footer has one row per model, so key 500 alone finds it.
    dao::Recordset& rs = *aperto.tabelle.RsPiede;
    rs.addNew();
    ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0);
    rs.update();
    Giro<model::RecordPiede>(
        model::ColonnePiede(), aperto.modello.Piede, rs, [&] { rs.seek(QStringLiteral("="), 500); },
        [&] { model::LeggiPiede(aperto.modello, aperto.tabelle); },
        [&] { ASSERT_EQ(model::ScriviPiede(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello), 0); });
}

TEST_P(Numeri, DocumentiAllegati)
{
    // The record's arrays are sized before the writer and Giro use them by index.
    aperto.modello.DocumentiAllegati.Ridimensiona(model::MaxDocumenti);
    dao::Recordset& rs = *aperto.tabelle.RsDocAll;
    rs.addNew();
    // ScriviDocAllegati is given no key, so the test fills both key columns before calling it. The
    // reader gets the same 500 and 7 as arguments.
    rs.field(QStringLiteral("BolBaseRif")).setValue(500);
    rs.field(QStringLiteral("BolBaseArt")).setValue(7);
    ASSERT_EQ(model::ScriviDocAllegati(aperto.modello, aperto.tabelle), 0);
    rs.update();
    Giro<model::RecordDocumenti>(
        model::ColonneDocumenti(), aperto.modello.DocumentiAllegati, rs,
        [&] {
            rs.seek(QStringLiteral("="), QVariantList{500, 7});
        },
        [&] { model::LeggiDocAllegati(aperto.modello, aperto.tabelle, 500, 7); },
        [&] { ASSERT_EQ(model::ScriviDocAllegati(aperto.modello, aperto.tabelle), 0); });
}

// GoogleTest accepts only letters, digits and underscores in these names, so the two signs are
// given as words.
INSTANTIATE_TEST_SUITE_P(Separatori, Numeri, ::testing::Values(".", ","),
                         [](const auto& p) { return std::string(p.param[0] == ',' ? "Virgola" : "Punto"); });

} // namespace
