#pragma once
// Every text box and editable grid column of a window paired with the text column it is written
// to: the most it takes never passes the column's width as the schema makes it.

#include "platform/forms/datagrid.h"
#include "platform/forms/forms.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace testsupport {

// The widths of the text columns of `tabella` as the schema of the file `schema` makes them.
inline std::map<QString, int> LarghezzeColonne(const QString& tabella, const QString& schema = QStringLiteral("dogana"))
{
    QFile f(QStringLiteral(":/db/") + schema + QStringLiteral(".sql"));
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

// Where a box of a window goes: "Table.Column" for a text column, "" for a box that writes no text
// column (a number, a date, a box only searched with); no value: a box nobody paired, a failure.
using Abbinamento = std::function<std::optional<QString>(const QString& nome, int indice)>;

// Every text box of `f`, and every column of its grids that takes typing (named as the grid, the
// column its index), paired with its column: the most it takes never passes the column's width.
// `schema` names the schema file of the tables.
inline void ControllaFinestra(const char* finestra, const forms::Form& f, const QString& schema,
                              const Abbinamento& colonna)
{
    int abbinate = 0;
    const auto controlla = [&](const QString& nome, int indice, int limite) {
        const QString detto = indice >= 0 ? nome + QStringLiteral("(%1)").arg(indice) : nome;
        const std::optional<QString> dove = colonna(nome, indice);
        if (!dove) {
            ADD_FAILURE() << finestra << ": box " << detto.toStdString() << " paired with no column";
            return;
        }
        ++abbinate;
        if (dove->isEmpty())
            return;
        const QString tabella = dove->section(QLatin1Char('.'), 0, 0);
        const QString campo = dove->section(QLatin1Char('.'), 1);
        const std::map<QString, int> larghezze = LarghezzeColonne(tabella, schema);
        const auto it = larghezze.find(campo);
        if (it == larghezze.end()) {
            ADD_FAILURE() << finestra << ": " << dove->toStdString() << " is no text column of "
                          << schema.toStdString();
            return;
        }
        EXPECT_GT(limite, 0) << finestra << " box " << detto.toStdString() << ": no limit";
        EXPECT_LE(limite, it->second) << finestra << " box " << detto.toStdString() << " -> " << dove->toStdString()
                                      << ": the box takes " << limite << ", the column stores " << it->second;
    };
    for (const forms::Control* c : f.controls()) {
        if (const auto* box = dynamic_cast<const forms::TextBox*>(c))
            controlla(c->Name(), c->Index(), box->MaxLength());
        else if (const auto* griglia = dynamic_cast<const forms::DataGrid*>(c))
            for (int k = 0; k < griglia->Cols(); ++k)
                if (!griglia->ColLocked(k))
                    controlla(c->Name(), k, griglia->ColMaxLength(k));
    }
    EXPECT_GT(abbinate, 0) << finestra;
}

// The pairing of a window whose code box Cod1 writes `chiave` ("Table.Column") and whose boxes
// Btxt(i) write righe[i]; `altre` pairs other boxes by name ("Btxt(3)", "txtSede").
inline Abbinamento AbbinaRighe(const QString& chiave, std::map<int, QString> righe,
                               std::map<QString, QString> altre = {})
{
    return [chiave, righe = std::move(righe), altre = std::move(altre)](const QString& nome,
                                                                        int indice) -> std::optional<QString> {
        if (nome == QLatin1String("Cod1"))
            return chiave;
        const QString detto = indice >= 0 ? nome + QStringLiteral("(%1)").arg(indice) : nome;
        if (const auto it = altre.find(detto); it != altre.end())
            return it->second;
        if (nome == QLatin1String("Btxt"))
            if (const auto it = righe.find(indice); it != righe.end())
                return it->second;
        return std::nullopt;
    };
}

} // namespace testsupport
