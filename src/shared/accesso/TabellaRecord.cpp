#include "shared/accesso/TabellaRecord.h"

#include "shared/accesso/DbAccess.h"

namespace shared {

QVariant RigaTabella::operator[](const QString& campo) const
{
    for (const auto& [nome, valore] : campi_)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return valore;
    return QVariant();
}

void RigaTabella::imposta(const QString& campo, const QVariant& valore)
{
    for (auto& [nome, v] : campi_)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0) {
            v = valore;
            return;
        }
    campi_.emplace_back(campo, valore);
}

TabellaRecord::TabellaRecord() = default;
TabellaRecord::~TabellaRecord() = default;

bool TabellaRecord::Apri(const std::shared_ptr<dao::Database>& db, const QString& tabella, const QString& indice,
                         const QString& titolo)
{
    rs_.reset();
    for (;;) {
        try {
            if (!db)
                throw dao::Error(dao::errObjectClosed);
            auto rs = db->openTable(tabella);
            rs->setIndex(indice);
            rs_ = std::move(rs);
            return true;
        } catch (const dao::Error& e) {
            if (!RiprovaApertura(titolo, e))
                return false;
        }
    }
}

void TabellaRecord::Chiudi()
{
    auto rs = std::move(rs_);
    if (!rs)
        return;
    try {
        rs->close();
    } catch (const dao::Error&) {
        // Released all the same.
    }
}

int TabellaRecord::Totale() const
{
    if (!rs_)
        return 0;
    try {
        return rs_->recordCount();
    } catch (const dao::Error&) {
        return 0;
    }
}

bool TabellaRecord::Cerca(const QString& operatore, const QVariantList& chiave)
{
    if (!rs_)
        return false;
    try {
        rs_->seek(operatore, chiave);
        return !rs_->noMatch();
    } catch (const dao::Error&) {
        return false;
    }
}

RigaTabella TabellaRecord::Riga() const { return rs_ ? RigaDi(*rs_) : RigaTabella(); }

RigaTabella TabellaRecord::RigaDi(dao::Recordset& rs)
{
    RigaTabella riga;
    for (const QString& campo : rs.fieldNames())
        riga.imposta(campo, rs.field(campo).value());
    return riga;
}

std::vector<RigaTabella> TabellaRecord::Elenco(const QString& operatore, const QVariantList& chiave)
{
    std::vector<RigaTabella> righe;
    if (!Cerca(operatore, chiave))
        return righe;
    try {
        for (; !rs_->eof(); rs_->moveNext())
            righe.push_back(Riga());
    } catch (const dao::Error&) {
        // The rows read so far.
    }
    return righe;
}

int TabellaRecord::Scrivi(const QVariantList& chiave, const QString& campoChiave,
                          const std::function<RigaTabella(bool nuova)>& campi, const QString& contesto)
{
    if (!rs_)
        return dao::errObjectClosed;
    dao::Recordset& rs = *rs_;
    dao::Workspace& ws = dao::defaultWorkspace();
    try {
        ws.beginTrans();
    } catch (const dao::Error& e) {
        return MostraErroreUpdate(e, contesto);
    }
    auto annulla = [&] {
        try {
            if (rs.editMode() != dao::EditMode::None)
                rs.cancelUpdate();
        } catch (const dao::Error&) {
        }
        try {
            ws.rollback();
        } catch (const dao::Error&) {
        }
    };
    bool nuova = false;
    try {
        rs.seek(QStringLiteral("="), chiave);
        nuova = rs.noMatch();
    } catch (const dao::Error& e) {
        annulla();
        return MostraErroreUpdate(e, contesto);
    }
    const int aperto = nuova ? EseguiAddNew(rs, contesto) : EseguiEdit(rs, contesto);
    if (aperto != 0) {
        annulla();
        return aperto;
    }
    try {
        if (nuova)
            rs[campoChiave] = chiave.value(0);
        const RigaTabella riga = campi(nuova);
        for (const auto& [campo, valore] : riga.campi())
            rs[campo] = valore;
    } catch (const dao::Error& e) {
        annulla();
        return MostraErroreUpdate(e, contesto);
    }
    const int scritto = EseguiUpdate(rs, contesto);
    if (scritto != 0) {
        annulla();
        return scritto;
    }
    try {
        ws.commitTrans();
    } catch (const dao::Error& e) {
        annulla();
        return MostraErroreUpdate(e, contesto);
    }
    return 0;
}

int TabellaRecord::Cancella(const QVariantList& chiave, const QString& contesto, bool inTransazione)
{
    if (!rs_)
        return dao::errObjectClosed;
    dao::Workspace& ws = dao::defaultWorkspace();
    auto annulla = [&] {
        if (!inTransazione)
            return;
        try {
            ws.rollback();
        } catch (const dao::Error&) {
        }
    };
    try {
        if (inTransazione)
            ws.beginTrans();
        rs_->seek(QStringLiteral("="), chiave);
    } catch (const dao::Error& e) {
        annulla();
        return MostraErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                  contesto, e);
    }
    if (!rs_->noMatch()) {
        const int errore = EseguiDelete(*rs_, contesto);
        if (errore != 0) {
            annulla();
            return errore;
        }
    }
    if (inTransazione) {
        try {
            ws.commitTrans();
        } catch (const dao::Error& e) {
            annulla();
            return MostraErroreRecord(QStringLiteral("ERRORE CANCELLAZIONE"), QStringLiteral("SARVEL: ERRORE DELETE"),
                                      contesto, e);
        }
    }
    return 0;
}

} // namespace shared
