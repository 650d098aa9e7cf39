/*
 * Reads and writes the printer pairing rows through the shared recordset RsStampanti, and looks up
 * printer models and their escape sequences in DbTabdog. LeggiAbbinamenti and ScriviAbbinamenti
 * use that recordset as it stands, so it must be open before either is called. TrovaAbbinamento
 * opens it and leaves it on a row, which the public CampoAbbinamento then reads; moving the shared
 * recordset between the two calls changes what is read. For escape sequences, ModelloStampanteCoda
 * turns a queue name into a model, and that model is the key LeggiSequenzeModello seeks.
 */
#include "printing/dati/TabellaStampanti.h"

#include "platform/dao/dao.h"
#include "platform/os/traccia.h"
#include "platform/printer/printers.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/StatoAvvio.h"

namespace printing {

namespace {

const QString kContesto = QStringLiteral("ABBINAMENTO STAMPANTI");

QString CampoAbbinamento(dao::Recordset& rs, const char* nome)
{
    const dao::Field f = rs.field(nome);
    return f.isNull() ? QString() : f.text();
}

// The pairing row of `codice` in the open pairing table; false when there is none.
bool CercaAbbinamento(dao::Recordset& rs, const QString& codice)
{
    rs.seek(QStringLiteral("="), codice);
    return !rs.noMatch();
}

} // namespace

std::vector<AbbinamentoStampante> LeggiAbbinamenti()
{
    std::vector<AbbinamentoStampante> righe;
    dao::Recordset& rs = *shared::tabelleComuni.RsStampanti;
    rs.setIndex(QStringLiteral("primaria"));
    // Starts at the first code that does not sort before a blank. noMatch covers a seek that finds
    // nothing, eof the end of the walk.
    rs.seek(QStringLiteral(">="), QStringLiteral(" "));
    for (; !rs.noMatch() && !rs.eof(); rs.moveNext()) {
        const dao::Field font = rs.field("PrtFontName");
        // The values are matched to AbbinamentoStampante by position, and nearly all are texts:
        // reordering its members would swap columns without a compile error.
        righe.push_back({CampoAbbinamento(rs, "PrtCodice"), CampoAbbinamento(rs, "PrtStampante"),
                         CampoAbbinamento(rs, "PrtDocumento"), CampoAbbinamento(rs, "PrtChiedi"),
                         font.isNull() ? std::nullopt : std::optional<QString>(font.text()),
                         shared::NullStr(rs.field("PrtQuality")),
                         shared::NullStr(rs.field("PrtSingolo"), QStringLiteral("N"))});
    }
    return righe;
}

bool ScriviAbbinamenti(const std::vector<AbbinamentoStampante>& righe)
{
    dao::Recordset& rs = *shared::tabelleComuni.RsStampanti;
    // The lambda bounds the life of the transaction: a return before the commit undoes the rows
    // already updated. If the third row is refused, the first two go back as well.
    const shared::Errore errore = [&]() -> shared::Errore {
        dao::Transaction transazione;
        try {
            rs.setIndex(QStringLiteral("primaria"));
            for (const AbbinamentoStampante& riga : righe) {
                rs.seek(QStringLiteral("="), riga.codice);
                if (rs.noMatch())
                    continue;
                if (shared::Errore aperto = shared::ProvaEdit(rs, kContesto))
                    return aperto;
                shared::ModificaInCorso modifica(rs);
                rs["PrtStampante"] = riga.stampante;
                rs["PrtChiedi"] = riga.chiedi;
                rs["PrtFontName"] = riga.font.value_or(QString());
                rs["PrtQuality"] = riga.qualita;
                rs["PrtSingolo"] = riga.singolo;
                if (shared::Errore scritto = shared::ProvaUpdate(rs, kContesto))
                    return scritto;
            }
            transazione.commit();
            return {};
        } catch (const dao::Error& e) {
            return shared::ErroreAggiornamento(kContesto, e);
        }
    }();
    // Told once the transaction is rolled back: no lock is held while the box waits.
    if (!errore)
        return true;
    shared::MostraRapporto(errore);
    return false;
}

bool TrovaAbbinamento(const QString& codice, const QString& generico)
{
    shared::ApriTabStampanti();
    if (!shared::tabelleComuni.TabStampantiAperta || !shared::tabelleComuni.RsStampanti)
        return false;
    dao::Recordset& rs = *shared::tabelleComuni.RsStampanti;
    // The generic code is sought only when the specific one has no row, so a specific pairing
    // wins.
    return CercaAbbinamento(rs, codice) || CercaAbbinamento(rs, generico);
}

// Needs a TrovaAbbinamento that returned true. A null gives NullStr's blank here, whereas the
// overload taking a recordset gives an empty text.
QString CampoAbbinamento(const char* nome) { return shared::NullStr(shared::tabelleComuni.RsStampanti->field(nome)); }

std::optional<QString> ModelloStampanteCoda(const QString& nome)
{
    try {
        if (!shared::avvio.DbTabdog)
            return std::nullopt;
        auto coda = shared::avvio.DbTabdog->openTable(QStringLiteral("MODELLICODA"));
        coda->setIndex(QStringLiteral("primaria"));
        coda->seek(QStringLiteral("="), nome);
        if (coda->noMatch()) {
            // A printer's model may be listed under its description.
            const auto installate = printer::installedPrinters();
            const printer::Printer* p = printer::findPrinter(installate, nome);
            // When the printer found bears the name already sought, a second seek would miss
            // again.
            if (!p || p->name == nome)
                return std::nullopt;
            coda->seek(QStringLiteral("="), p->name);
            if (coda->noMatch())
                return std::nullopt;
        }
        return shared::NullStr(coda->field("Modello"));
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_ATTESO(scartato);
        return std::nullopt;
    }
}

// DbTabdog must be open, as it is once ModelloStampanteCoda has returned a model.
SequenzeModello LeggiSequenzeModello(const QString& modello, std::span<const char* const> campi)
{
    SequenzeModello r;
    try {
        auto esc = shared::avvio.DbTabdog->openTable(QStringLiteral("MODELLIESC"));
        esc->setIndex(QStringLiteral("primaria"));
        esc->seek(QStringLiteral("="), modello);
        if (!esc->noMatch()) {
            for (const char* nome : campi) {
                const dao::Field f = esc->field(nome);
                // A null field still takes its place, keeping testi aligned with campi: three
                // fields with the second null give text, nothing, text. If reading the third
                // throws, testi holds two entries.
                r.testi.push_back(f.isNull() ? std::nullopt : std::optional<QString>(f.text()));
            }
        }
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        r.illeggibile = true;
    }
    return r;
}

} // namespace printing
