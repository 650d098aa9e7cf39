#pragma once
// Every text box and editable grid column of a window paired with the text column it is written
// to: the most it takes never passes the column's width as the schema makes it.

#include "platform/forms/datagrid.h"
#include "platform/forms/forms.h"

#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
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

// The room a box gives its text: inside its frame, its text margins and the two pixels QLineEdit
// keeps clear at each side.
inline int SpazioTesto(const forms::TextBox& box)
{
    const QLineEdit* e = box.lineEdit();
    const int cornice = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    const QMargins margini = e->textMargins();
    return e->contentsRect().width() - 2 * cornice - margini.left() - margini.right() - 2 * 2;
}

// The width of `posti` places in the box's font: the widest digit's.
inline int LarghezzaPosti(const forms::TextBox& box, int posti)
{
    const QFontMetrics m(box.lineEdit()->font());
    int larga = 0;
    for (char c = '0'; c <= '9'; ++c)
        larga = std::max(larga, m.horizontalAdvance(QString(posti, QLatin1Char(c))));
    return larga;
}

// A box shown holds its MaxLength places in its font, condensed at most to the narrowest readable.
inline void ControllaSpazio(const char* finestra, const QString& detto, const forms::TextBox& box)
{
    if (box.MaxLength() <= 0 || !box.Visible())
        return;
    const QFont font = box.lineEdit()->font();
    EXPECT_GE(SpazioTesto(box), LarghezzaPosti(box, box.MaxLength()))
        << finestra << " box " << detto.toStdString() << ": " << box.MaxLength() << " places in "
        << font.family().toStdString() << " " << font.pointSizeF() << " at " << font.stretch() << "%";
    EXPECT_TRUE(font.stretch() == QFont::AnyStretch || font.stretch() >= forms::kNarrowestStretch)
        << finestra << " box " << detto.toStdString() << ": condensed to " << font.stretch() << "%";
}

// The room a box's MaxLength places, the caret and the cut mark after them take in `font`.
inline int SpazioPostiESegno(const forms::TextBox& box, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(QString(box.MaxLength(), QLatin1Char('W')) + QChar(0x2026)) + 1;
}

// A box that shows its field whole (`showWholeLength`) and whose narrowest readable face holds its
// places and the cut mark after them holds both in its font: a longer text shows every place of
// the field and the mark whole.
inline void ControllaSegno(const char* finestra, const QString& detto, const forms::TextBox& box)
{
    if (box.MaxLength() <= 0 || !box.Visible())
        return;
    QFont stretto = box.lineEdit()->font();
    stretto.setStretch(forms::kNarrowestStretch);
    if (SpazioPostiESegno(box, stretto) > SpazioTesto(box))
        return; // the places first, the mark in the room they leave
    EXPECT_LE(SpazioPostiESegno(box, box.lineEdit()->font()), SpazioTesto(box))
        << finestra << " box " << detto.toStdString() << ": " << box.MaxLength() << " places and the mark";
}

// Where a box of a window goes: "Table.Column" for a text column, "" for a box that writes no text
// column (a number, a date, a box only searched with), "-" for a box that takes and shows nothing;
// no value: a box nobody paired, a failure.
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
        if (const auto* box = dynamic_cast<const forms::TextBox*>(c)) {
            // "-": a box that takes and shows nothing (the focus passes through it).
            if (colonna(c->Name(), c->Index()) == QStringLiteral("-")) {
                ++abbinate;
                continue;
            }
            controlla(c->Name(), c->Index(), box->MaxLength());
            ControllaSpazio(finestra, c->Index() >= 0 ? c->Name() + QStringLiteral("(%1)").arg(c->Index()) : c->Name(),
                            *box);
        } else if (const auto* griglia = dynamic_cast<const forms::DataGrid*>(c))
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
