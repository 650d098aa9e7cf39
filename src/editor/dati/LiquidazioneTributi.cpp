#include "editor/dati/LiquidazioneTributi.h"

#include "model/Modello.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoAvvio.h"
#include "platform/os/traccia.h"

#include <cmath>

namespace editor {

namespace {

const QString Contesto = QStringLiteral("TRIBUTI");
constexpr double UnitaPredefinita = 50;

} // namespace

double ValoreCasella(const QString& testo)
{
    double n = 0;
    return shared::LeggiNumero(testo.trimmed(), n) ? n : 0;
}

double ArrotondaCentesimi(double valore)
{
    // Fifteen significant digits first, so that 1.005 counts as written and not as 1.00499...
    const double centesimi = QString::number(valore * 100.0, 'g', 15).toDouble();
    return std::round(centesimi) / 100.0; // std::round: halves away from zero
}

QString FormatoCentesimi(double valore)
{
    double v = ArrotondaCentesimi(valore);
    if (v == 0)
        v = 0; // no "-0.00"
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), shared::SeparatoreDecimale());
}

QString TipoCalcolo(const QString& aliquota)
{
    const QString t = shared::RTrimSpazi(aliquota);
    if (t.isEmpty())
        return QStringLiteral(" ");
    const QChar c = t.back();
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? QStringLiteral(" ") : QString(c);
}

double ValoreAliquota(const QString& aliquota)
{
    const QString t = shared::TrimSpazi(aliquota);
    const qsizetype pos = t.indexOf(QLatin1Char('%'));
    return ValoreCasella(pos < 0 ? t : t.left(pos));
}

double ImportoTributo(const QString& base, const QString& aliquota)
{
    double importo = ValoreCasella(base) * ValoreAliquota(aliquota);
    if (TipoCalcolo(aliquota) == QLatin1String("%"))
        importo /= 100;
    return ArrotondaCentesimi(importo);
}

double ImportoArrotondamento(double totale, double unita)
{
    // Total and quotient as written, so that 250.00 over 50 is 5 and not 4.999...
    const double t = ArrotondaCentesimi(totale);
    const double quoziente = QString::number(t / unita, 'g', 12).toDouble();
    return ArrotondaCentesimi(unita * std::trunc(quoziente) + unita - t);
}

double UnitaArrotondamento990()
{
    double unita = 0;
    const QString testo = shared::LeggiIni(shared::avvio.PercorsoIni, QStringLiteral("TRIBUTI"), QStringLiteral("990"));
    // Zero, a negative or an endless unit would give a wrong duty: it counts as missing.
    if (!shared::LeggiNumero(testo.trimmed(), unita) || !std::isfinite(unita) || unita <= 0)
        return UnitaPredefinita;
    return unita;
}

bool ApriTabellaTributi(model::ModelloAperto& aperto)
{
    shared::ApriConRiprova([&aperto] { return model::ApriTabTributi(aperto.tabelle); });
    return aperto.tabelle.TabTributiAperta && aperto.tabelle.RsTributi;
}

bool PrendiRigaTributi(model::ModelloAperto& aperto, int articolo)
{
    if (!ApriTabellaTributi(aperto))
        return false;
    dao::Recordset& rs = *aperto.tabelle.RsTributi;
    // Clearing the record also zeroes the header's duty totals; the window sets the total again.
    model::PulisciTributi(aperto.modello);

    try {
        if (rs.editMode() != dao::EditMode::None)
            rs.cancelUpdate();
        rs.seek(QStringLiteral("="), QVariantList{aperto.modello.ChiaveModello, articolo});
    } catch (const dao::Error& e) {
        shared::MostraErroreRecord(QStringLiteral("ERRORE EDIT"), QStringLiteral("SARVEL: ERRORE EDIT"), Contesto, e);
        return false;
    }
    if (rs.noMatch())
        return shared::EseguiAddNew(rs, Contesto) == 0;
    try {
        model::LeggiTributi(aperto.modello, aperto.tabelle);
    } catch (const dao::Error& scartato) {
        // A field that cannot be read leaves the record field as it was.
        SARVEL_ERRORE_ATTESO(scartato);
    }
    return shared::EseguiEdit(rs, Contesto) == 0;
}

namespace {

// Holds the row again after a refused store (the wrappers cancelled the edit), keeping the
// record as the window filled it.
int RiprendiRiga(dao::Recordset& rs, qint32 chiave, int articolo)
{
    if (rs.editMode() != dao::EditMode::None)
        return 0;
    try {
        rs.seek(QStringLiteral("="), QVariantList{chiave, articolo});
    } catch (const dao::Error& e) {
        return shared::MostraErroreRecord(QStringLiteral("ERRORE EDIT"), QStringLiteral("SARVEL: ERRORE EDIT"),
                                          Contesto, e);
    }
    return rs.noMatch() ? shared::EseguiAddNew(rs, Contesto) : shared::EseguiEdit(rs, Contesto);
}

} // namespace

namespace {

// The row stored from TributiArticolo, or deleted without a duty code; the refusal comes back.
shared::Errore ScriviRiga(model::ModelloAperto& aperto, dao::Recordset& rs, int articolo)
{
    bool codici = false;
    for (int n = 1; n <= model::LineeTributi; ++n)
        codici = codici || !aperto.modello.TributiArticolo.Bol47Tributo[size_t(n)].vuoto();

    if (codici) {
        try {
            model::ScriviTributi(aperto.modello, aperto.tabelle, aperto.modello.ChiaveModello, articolo);
        } catch (const dao::Error& e) {
            try {
                rs.cancelUpdate();
            } catch (const dao::Error& scartato) {
                SARVEL_ERRORE_IGNORATO(scartato);
            }
            return shared::ErroreAggiornamento(Contesto, e);
        }
        return shared::ProvaUpdate(rs, Contesto);
    }
    if (rs.editMode() == dao::EditMode::Add) {
        // An article without duty codes keeps no duty row: a new one is not written at all.
        rs.cancelUpdate();
        return {};
    }
    return shared::ProvaDelete(rs, Contesto);
}

} // namespace

int SalvaRigaTributi(model::ModelloAperto& aperto, int articolo, const model::TotaliInTransazione& totali)
{
    if (!ApriTabellaTributi(aperto))
        return dao::errObjectClosed;
    dao::Recordset& rs = *aperto.tabelle.RsTributi;
    if (const int errore = RiprendiRiga(rs, aperto.modello.ChiaveModello, articolo))
        return errore;
    // The row and the header's totals are one write: both or neither. A refusal is shown once the
    // transaction has ended.
    shared::Errore rifiuto;
    try {
        dao::Transaction transazione;
        rifiuto = ScriviRiga(aperto, rs, articolo);
        if (!rifiuto && totali)
            rifiuto = model::SalvaTotaliDalleRighe(aperto.modello.ChiaveModello, totali);
        if (!rifiuto)
            transazione.commit();
    } catch (const dao::Error& e) {
        rifiuto = shared::ErroreAggiornamento(Contesto, e);
    }
    if (!rifiuto)
        return 0;
    shared::AnnullaModifica(rs);
    shared::MostraErrore(rifiuto);
    return rifiuto.numero != 0 ? rifiuto.numero : dao::errNoCurrentRecord;
}

void RilasciaRigaTributi(model::ModelloAperto& aperto)
{
    auto& rs = aperto.tabelle.RsTributi;
    if (!rs || !rs->isOpen())
        return;
    try {
        if (rs->editMode() != dao::EditMode::None)
            rs->cancelUpdate();
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

double TotaleTributiModello(qint32 chiave)
{
    double totale = 0;
    shared::avvio.DbDogana->readRows(
        QStringLiteral("SELECT t.Bol47TotaleImporto FROM ModelloTributi t WHERE t.BolBaseRif = ? AND EXISTS "
                       "(SELECT 1 FROM ModelloArticoli a WHERE a.BolBaseRif = t.BolBaseRif AND "
                       "a.Bol32Articolo = t.Bol32Articolo)"),
        {chiave}, [&](const dao::TextRow& riga) {
            // As ValoreCasella reads the box, from the column's bytes.
            double importo = 0;
            if (shared::LeggiNumero(riga.bytes(0), importo))
                totale += importo;
            return true;
        });
    return ArrotondaCentesimi(totale);
}

} // namespace editor
