/*
 * Reads the pairing rows into plain structs and writes edited ones back, both through the one
 * shared recordset RsStampanti. Each function selects the key index before it seeks, because a
 * seek works on the current index, and each moves the recordset's current row, so a caller cannot
 * count on the position it had before. Writing finds its rows again by code, so the order of the
 * vector does not matter.
 */
#include "printing/TabellaStampanti.h"

#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Registri.h"

namespace printing {

namespace {

const QString kContesto = QStringLiteral("ABBINAMENTO STAMPANTI");

QString CampoAbbinamento(dao::Recordset& rs, const char* nome)
{
    const dao::Field f = rs.field(nome);
    return f.isNull() ? QString() : f.text();
}

} // namespace

std::vector<AbbinamentoStampante> LeggiAbbinamenti()
{
    std::vector<AbbinamentoStampante> righe;
    dao::Recordset& rs = *shared::tabelleComuni.RsStampanti;
    rs.setIndex(QStringLiteral("primaria"));
    // The walk starts at the first code not below a single blank; on an empty table the seek sets
    // noMatch and the result is an empty vector.
    rs.seek(QStringLiteral(">="), QStringLiteral(" "));
    for (; !rs.noMatch() && !rs.eof(); rs.moveNext()) {
        // The font alone keeps null apart from an empty text, so it bypasses CampoAbbinamento.
        const dao::Field font = rs.field("PrtFontName");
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
    // The lambda bounds the life of the transaction: a return before the commit destroys it
    // uncommitted, which undoes the rows already updated too. With three rows and the second
    // refused, the first keeps its old values and the third is never tried.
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
            // The commit stays inside the try, so its own failure is reported like that of a row.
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

} // namespace printing
