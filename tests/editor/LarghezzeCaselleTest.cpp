// Every box of the model windows against the column it is written to: the most the box takes (its
// condensed form with the mark included) never passes the column's width, nor the record field's.
#include "editor/CaselleArticolo.h"
#include "editor/CasellePiede.h"
#include "editor/CaselleTestata.h"
#include "model/Articolo.h"
#include "model/Colonne.h"
#include "model/Modello.h"
#include "model/Piede.h"
#include "model/Testata.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

// The widths of the text columns of `tabella` as the schema makes them.
std::map<QString, int> LarghezzeColonne(const QString& tabella)
{
    QFile f(QStringLiteral(":/db/dogana.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString sql = QString::fromUtf8(f.readAll());
    const qsizetype inizio = sql.indexOf(QStringLiteral("CREATE TABLE ") + tabella + QStringLiteral(" ("));
    if (inizio < 0)
        return {};
    const QString corpo = sql.mid(inizio, sql.indexOf(QStringLiteral(");"), inizio) - inizio);
    std::map<QString, int> r;
    static const QRegularExpression colonna(QStringLiteral(R"(\n\s*(\w+)\s+TEXT\((\d+)\))"));
    for (auto it = colonna.globalMatch(corpo); it.hasNext();) {
        const auto m = it.next();
        r[m.captured(1)] = m.captured(2).toInt();
    }
    return r;
}

struct Colonna {
    QString nome;
    int campo = 0; // width of the record's fixed-width field; 0 for a free text
};

// The text columns whose value `scrivi` changes in a record: written before and after and compared.
template <class Record, class Casella, class Radice>
std::vector<Colonna> ColonneScritte(const std::function<void(Radice&, const QString&)>& scrivi, const QString& valore,
                                    Record& (*record)(Radice&), std::span<const model::campi::Colonna<Record>> tabella)
{
    Radice prima{};
    Radice dopo{};
    scrivi(dopo, valore);
    std::vector<Colonna> r;
    char buffer[64];
    for (const auto& c : tabella)
        c.perOgniElemento([&](int i) {
            const auto campo = c.campo(record(dopo), i);
            const QVariant a = model::campi::ValoreDa(c.campo(record(prima), i), c.conversione);
            const QVariant b = model::campi::ValoreDa(campo, c.conversione);
            if (a == b)
                return;
            Colonna col{QString::fromLatin1(c.nomeElemento(i, buffer))};
            if (const auto* t = std::get_if<model::campi::VistaTesto>(&campo))
                col.campo = t->larghezza();
            r.push_back(col);
        });
    return r;
}

// For each row of a window: the most its box takes, checked against every text column it writes.
template <class Righe, class Record, class Radice>
void ControllaRighe(const char* finestra, const Righe& righe, Record& (*record)(Radice&),
                    std::span<const model::campi::Colonna<Record>> tabella, const QString& nomeTabella)
{
    const std::map<QString, int> larghezze = LarghezzeColonne(nomeTabella);
    ASSERT_FALSE(larghezze.empty()) << nomeTabella.toStdString();
    int colonneViste = 0;
    for (const auto& r : righe) {
        if (!r.scrivi)
            continue;
        // The condensed form is stored with its mark in front.
        const int massimo = std::max(r.limite, r.limiteCompresso > 0 ? r.limiteCompresso + 1 : 0);
        // Digits pass every key filter and every conversion of a row.
        const QString pieno(massimo, QLatin1Char('7'));
        for (const Colonna& c : ColonneScritte<Record, decltype(r.casella), Radice>(r.scrivi, pieno, record, tabella)) {
            // A number or date column stores any value its box takes: the field holding it as
            // text is the limit.
            if (const auto it = larghezze.find(c.nome); it != larghezze.end()) {
                ++colonneViste;
                EXPECT_LE(massimo, it->second)
                    << finestra << " box " << int(r.casella) << " -> " << c.nome.toStdString() << ": the box takes "
                    << massimo << ", the column stores " << it->second;
            }
            if (c.campo > 0) {
                EXPECT_LE(massimo, c.campo) << finestra << " box " << int(r.casella) << " -> " << c.nome.toStdString()
                                            << ": the record field holds " << c.campo;
            }
        }
    }
    EXPECT_GT(colonneViste, 10) << finestra; // the walk found the rows' columns
}

model::RecordArticolo& Art(model::RecordArticolo& a) { return a; }
model::RecordTestata& Tes(model::Modello& m) { return m.Testata; }
model::RecordPiede& Pie(model::Modello& m) { return m.Piede; }

TEST(LarghezzeCaselle, OgniCasellaNonPrendePiuDiQuantoLaColonnaConserva)
{
    ControllaRighe("articoli", editor::CaselleCorpo().righe(), &Art, model::ColonneArticolo(),
                   QStringLiteral("ModelloArticoli"));
    ControllaRighe("testata", editor::Caselle().righe(), &Tes, model::ColonneTestata(), QStringLiteral("Modellobase"));
    ControllaRighe("piede", editor::CasellePiede().righe(), &Pie, model::ColonnePiede(),
                   QStringLiteral("ModelloPiede"));
}

} // namespace
