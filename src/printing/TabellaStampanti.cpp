#include "printing/TabellaStampanti.h"

#include "platform/dao/dao.h"
#include "shared/accesso/DbAccess.h"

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
    rs.seek(QStringLiteral(">="), QStringLiteral(" "));
    for (; !rs.noMatch() && !rs.eof(); rs.moveNext()) {
        const dao::Field font = rs.field("PrtFontName");
        righe.push_back({CampoAbbinamento(rs, "PrtCodice"), CampoAbbinamento(rs, "PrtStampante"),
                         CampoAbbinamento(rs, "PrtDocumento"), CampoAbbinamento(rs, "PrtChiedi"),
                         font.isNull() ? std::nullopt : std::optional<QString>(font.text()),
                         shared::NullStr(rs.field("PrtQuality")),
                         shared::NullStr(rs.field("PrtSingolo"), QStringLiteral("N"))});
    }
    return righe;
}

bool ScriviAbbinamenti(const std::vector<AbbinamentoStampante>& righe,
                       const std::function<void(size_t)>& primaDellaRiga)
{
    dao::Workspace& ws = dao::defaultWorkspace();
    dao::Recordset& rs = *shared::tabelleComuni.RsStampanti;
    ws.beginTrans();
    try {
        rs.setIndex(QStringLiteral("primaria"));
        for (size_t i = 0; i < righe.size(); ++i) {
            const AbbinamentoStampante& riga = righe[i];
            primaDellaRiga(i);
            rs.seek(QStringLiteral("="), riga.codice);
            if (rs.noMatch())
                continue;
            // A refusal is shown once the transaction has ended.
            if (const shared::Errore e = shared::ProvaEdit(rs, kContesto)) {
                ws.rollback();
                shared::MostraRapporto(e);
                return false;
            }
            rs["PrtStampante"] = riga.stampante;
            rs["PrtChiedi"] = riga.chiedi;
            rs["PrtFontName"] = riga.font.value_or(QString());
            rs["PrtQuality"] = riga.qualita;
            rs["PrtSingolo"] = riga.singolo;
            if (const shared::Errore e = shared::ProvaUpdate(rs, kContesto)) {
                ws.rollback();
                shared::MostraRapporto(e);
                return false;
            }
        }
        ws.commitTrans();
    } catch (const dao::Error& e) {
        ws.rollback();
        shared::MostraErroreUpdate(e, kContesto);
        return false;
    }
    return true;
}

} // namespace printing
