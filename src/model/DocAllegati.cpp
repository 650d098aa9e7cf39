#include "model/DocAllegati.h"

#include "model/dati/Colonne.h"
#include "model/dati/Righe.h"
#include "model/Modello.h"

#include "shared/accesso/DbAccess.h"
#include "platform/dao/dao.h"

#include <array>
#include <vector>

namespace model {

using namespace campi;

void RecordDocumenti::Ridimensiona(int n)
{
    BolDocNum = quint8(n);
    BolDocCod = QVector<Testo<5>>(n + 1);
    BolDocNaz = QVector<Testo<2>>(n + 1);
    BolDocAnno = QVector<qint16>(n + 1);
    BolDocDes = QVector<Testo<20>>(n + 1);
    BolDocQta = QVector<double>(n + 1);
    BolDocUM = QVector<Testo<3>>(n + 1);
    BolDocFlgD = QVector<quint8>(n + 1);
    BolDocFlgP = QVector<quint8>(n + 1);
    NumeriLetti.clear();
}

namespace {

using D = RecordDocumenti;
constexpr auto Pulito = Conversione::TestoPulito;
constexpr auto Diretta = Conversione::Diretta;

// The columns of one document, numbered 1 to 15 by document, after the count BolDocNum.
const campi::Colonna<RecordDocumenti> colonne[] = {
    CR<&D::BolDocCod>("BolDocCod", MaxDocumenti, Pulito).con(NullStr),
    CR<&D::BolDocNaz>("BolDocNaz", MaxDocumenti, Pulito).con(NullStr),
    CR<&D::BolDocAnno>("BolDocAnno", MaxDocumenti, Diretta),
    CR<&D::BolDocDes>("BolDocDes", MaxDocumenti, Pulito).con(NullStr),
    CR<&D::BolDocQta>("BolDocQta", MaxDocumenti, Diretta),
    CR<&D::BolDocUM>("BolDocUM", MaxDocumenti, Pulito).con(NullStr),
    CR<&D::BolDocFlgD>("BolDocFlgD", MaxDocumenti, Diretta),
    CR<&D::BolDocFlgP>("BolDocFlgP", MaxDocumenti, Diretta),
};

QByteArray NomeColonna(const campi::Colonna<RecordDocumenti>& c, int i) { return c.nome + QByteArray::number(i); }

// What a document slot beyond the count holds: empty texts, zero year and quantity; the flags
// are left empty too.
QVariant Vuoto(const CampoRecord& campo)
{
    if (std::holds_alternative<qint16*>(campo) || std::holds_alternative<double*>(campo))
        return std::holds_alternative<double*>(campo) ? QVariant(0.0) : QVariant(0);
    return QVariant(QString(""));
}

// Assigns the document count and every slot's columns of `rs`; `prova` runs each assignment.
template <class Prova>
void ScriviSlotDocumenti(dao::Recordset& rs, RecordDocumenti& d, Prova& prova)
{
    const int n = qMin<int>(d.BolDocNum, MaxDocumenti);
    prova([&] { Scrivi(rs, "BolDocNum", d.BolDocNum); });
    // Slots beyond the count never keep older documents: each column of an empty slot gets this.
    static const std::array<QVariant, std::size(colonne)> vuoti = [] {
        std::array<QVariant, std::size(colonne)> v;
        RecordDocumenti vuoto;
        vuoto.Ridimensiona(1);
        for (size_t k = 0; k < v.size(); ++k)
            v[k] = Vuoto(colonne[k].campo(vuoto, 1));
        return v;
    }();
    // The positions as the reader finds them: each column's slots in a row, worked out once per
    // recordset.
    const Elenco posizioni = PosizioniColonne(rs, ColonneDocumenti());
    for (int i = 1; i <= MaxDocumenti; ++i) {
        const bool usato = i <= n && i < d.BolDocCod.size();
        const int* p = posizioni->data();
        for (size_t k = 0; k < vuoti.size(); ++k) {
            const auto& c = colonne[k];
            const int indice = p[i - 1];
            p += c.colonne();
            // A column the recordset lacks is named, for the engine's own error.
            prova([&] {
                if (indice < 0)
                    Scrivi(rs, NomeColonna(c, i).constData(),
                           usato ? ValoreDa(c.campo(d, i), c.conversione) : vuoti[k]);
                else if (usato && TestoTenuto(rs, c, d, i))
                    return; // another program's longer text, not changed: kept whole
                else if (usato)
                    ScriviCampo(rs.field(indice), c.campo(d, i), c.conversione);
                else
                    AssegnaValore(rs.field(indice), vuoti[k]);
            });
        }
    }
}

} // namespace

std::span<const campi::Colonna<RecordDocumenti>> ColonneDocumenti() { return colonne; }

void LeggiDocAllegati(Modello& m, TabelleModello& tab, qint32 chiave, int articolo)
{
    m.DocumentiAllegati.Ridimensiona(0);
    dao::Recordset& rs = Tabella(tab.RsDocAll);
    rs.seek(QStringLiteral("="), QVariantList{chiave, articolo});
    if (!rs.noMatch())
        LeggiDocAllegati(m, rs);
}

void LeggiDocAllegati(Modello& m, dao::Recordset& rs)
{
    RecordDocumenti& d = m.DocumentiAllegati;
    // Null, blank and non-numeric values read as 0, as through NullNum; a count above the fifteen
    // slots reads the fifteen there are.
    const int n = int(qMin<qint64>(InteroDi(Campo(rs, "BolDocNum").value(), 0, 255), MaxDocumenti));
    d.Ridimensiona(n);
    // Only the counted documents are read.
    const Elenco posizioni = PosizioniColonne(rs, ColonneDocumenti());
    for (int i = 1; i <= n; ++i) {
        const int* p = posizioni->data();
        for (const auto& c : ColonneDocumenti()) {
            LeggiCampo(rs, p[i - 1], c.campo(d, i), c.conversione, c.ha(NullStr));
            p += c.colonne();
        }
    }
    RicordaNumeri(rs, ColonneDocumenti(), d, n);
}

shared::Errore ScriviDocAllegati(Modello& m, TabelleModello& tab)
{
    RecordDocumenti& d = m.DocumentiAllegati;
    int numeroErrore = 0;
    QString descrizione;
    // Every assignment is tried; the last refusal is the one reported.
    auto prova = [&](auto&& assegna) {
        try {
            assegna();
        } catch (const dao::Error& e) {
            numeroErrore = e.number();
            descrizione = e.description();
        }
    };
    dao::Recordset* rs = nullptr;
    prova([&] { rs = &Tabella(tab.RsDocAll); });
    if (rs)
        ScriviSlotDocumenti(*rs, d, prova);
    if (numeroErrore == 0)
        return {};
    return {numeroErrore, QStringLiteral("ERRORE NEL SALVATAGGIO DOCUMENTI ALLEGATI") + QLatin1Char('\n') +
                              QString::number(numeroErrore) + QStringLiteral(": ") + descrizione};
}

} // namespace model
