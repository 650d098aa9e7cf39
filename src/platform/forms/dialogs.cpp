/*
 * Shows the modal dialogs for files, folders, colours, fonts and the print range, and hands back
 * the user's answer as a plain value. Each Show function first calls beforeUserWait, then asks the
 * responder kept for its kind of dialog, and builds a Qt dialog only when that slot is empty. The
 * slots are globals of this file, so a responder answers every later call of its kind until
 * another one, or an empty function, takes its place. Cancelling gives an empty string for paths
 * and nullopt for the other dialogs.
 */
#include "platform/forms/dialogs.h"

#include "platform/forms/application.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace forms {

namespace {
// Puts a responder in place and returns the one it replaces.
template <class R>
R replaceResponder(R& slot, R responder)
{
    // The old responder goes back to the caller, who can set it again afterwards; nested
    // replacements unwind in reverse order.
    R prev = std::move(slot);
    slot = std::move(responder);
    return prev;
}

// Read and written without a lock, so responders are to be set on the thread that shows the
// dialogs.
FileDialogResponder g_fileResponder;
ColorDialogResponder g_colorResponder;
FontDialogResponder g_fontResponder;
PrintDialogResponder g_printResponder;

// "Testi (*.txt)|*.txt|Tutti (*.*)|*.*" -> "Testi (*.txt);;Tutti (*.*)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts are taken in pairs, description then pattern; a last part without a partner is
    // dropped, and an empty filter gives an empty string.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        // Qt separates patterns with spaces: "Dati|*.txt;*.csv" becomes "Dati (*.txt *.csv)". A
        // description that already has a parenthesis is kept as it is, and Qt reads the patterns
        // from there.
        const QString pat = QString(parts[i + 1]).replace(';', ' ');
        if (!desc.contains('('))
            desc += QStringLiteral(" (") + pat + ')';
        out << desc;
    }
    return out.join(QStringLiteral(";;"));
}

// The file dialog of the kind asked for, or the scripted responder when one is set.
QString showFileDialog(const FileDialogRequest& request, FileDialogKind kind)
{
    // Works on a copy because the request is const; the function called decides the kind, whatever
    // the caller left in the field, and a responder can tell the three apart by it.
    FileDialogRequest r = request;
    r.kind = kind;
    beforeUserWait(QStringLiteral("file dialog \"") + r.title + QLatin1Char('"'));
    if (g_fileResponder)
        return g_fileResponder(r);
    QWidget* parent = r.owner ? r.owner : QApplication::activeWindow();
    if (kind == FileDialogKind::Folder) {
        QFileDialog dialog(parent, r.title);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setDirectory(r.initialDir.trimmed().isEmpty() ? QDir::homePath() : r.initialDir);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            return dialog.selectedFiles().first();
        return QString();
    }
    const QString start = r.fileName.isEmpty() ? r.initialDir : r.initialDir + '/' + r.fileName;
    if (kind == FileDialogKind::Save)
        return QFileDialog::getSaveFileName(parent, r.title, start, qtFilter(r.filter));
    return QFileDialog::getOpenFileName(parent, r.title, start, qtFilter(r.filter));
}
} // namespace

QString ShowOpen(const FileDialogRequest& request) { return showFileDialog(request, FileDialogKind::Open); }
QString ShowSave(const FileDialogRequest& request) { return showFileDialog(request, FileDialogKind::Save); }
QString ShowFolder(const FileDialogRequest& request) { return showFileDialog(request, FileDialogKind::Folder); }

FileDialogResponder setFileDialogResponder(FileDialogResponder responder)
{
    return replaceResponder(g_fileResponder, std::move(responder));
}

std::optional<QColor> ShowColor(ColorDialogRequest& request)
{
    beforeUserWait(QStringLiteral("colour dialog"));
    if (g_colorResponder)
        return g_colorResponder(request);
    // Qt keeps the custom colours for the whole application, so the request's sixteen are loaded
    // before the dialog is built and read back after it closes.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, request.customColors[i]);
    QColorDialog dialog(request.owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog); // the same chooser on every desktop
    // No initial colour: none of the colours is marked and OK waits for the user's choice, so an
    // Enter at once stores nothing. The dialog needs a current colour: one that is neither a
    // basic nor a custom colour.
    QRgb nessuno = qRgb(1, 1, 1);
    const auto tra = [](QRgb c, auto&& colori, int quanti) {
        for (int i = 0; i < quanti; ++i)
            if (colori(i) == c)
                return true;
        return false;
    };
    const auto base = [](int i) { return QColorDialog::standardColor(i).rgb(); };
    const auto personale = [&request](int i) { return request.customColors[size_t(i)].rgb(); };
    // Tries greys (1,1,1), (2,2,2) and so on until one is free. At most 64 colours can be in the
    // way, so the search ends by (65,65,65) and no channel overflows.
    while (tra(nessuno, base, 48) || tra(nessuno, personale, 16))
        nessuno = qRgb(qRed(nessuno) + 1, qGreen(nessuno) + 1, qBlue(nessuno) + 1);
    // Set before the signal is connected below; the other way round this change would itself
    // enable OK.
    dialog.setCurrentColor(QColor(nessuno));
    if (auto* pulsanti = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = pulsanti->button(QDialogButtonBox::Ok)) {
            ok->setEnabled(false);
            QObject::connect(&dialog, &QColorDialog::currentColorChanged, ok, [ok] { ok->setEnabled(true); });
        }
    }
    // The focus starts in the colour's text box: on the basic colours its frame would mark one.
    for (QLineEdit* testo : dialog.findChildren<QLineEdit*>()) {
        if (testo->text().startsWith(QLatin1Char('#'))) {
            // The zero timer fires once exec runs the event loop, so this focus comes after the
            // one the dialog sets on opening.
            QTimer::singleShot(0, testo, [testo] { testo->setFocus(Qt::OtherFocusReason); });
            break;
        }
    }
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Copied back before the result is looked at: custom colours changed in the dialog are kept
    // even when the user cancels.
    for (int i = 0; i < 16; ++i)
        request.customColors[i] = QColorDialog::customColor(i);
    if (!ok)
        return std::nullopt;
    return dialog.selectedColor();
}

ColorDialogResponder setColorDialogResponder(ColorDialogResponder responder)
{
    return replaceResponder(g_colorResponder, std::move(responder));
}

std::optional<FontChoice> ShowFont(const FontDialogRequest& request)
{
    beforeUserWait(QStringLiteral("font dialog"));
    if (g_fontResponder)
        return g_fontResponder(request);
    QFont start = makeFont(request.start.name, request.start.size, request.start.bold);
    start.setItalic(request.start.italic);
    start.setStrikeOut(request.start.strikethru);
    start.setUnderline(request.start.underline);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, start, request.owner ? request.owner : QApplication::activeWindow());
    // On cancel getFont returns the starting font, so only this flag tells a cancel from a choice.
    if (!ok)
        return std::nullopt;
    return FontChoice{f.family(), f.pointSizeF(), f.bold(), f.italic(), f.strikeOut(), f.underline()};
}

FontDialogResponder setFontDialogResponder(FontDialogResponder responder)
{
    return replaceResponder(g_fontResponder, std::move(responder));
}

std::optional<PrintChoice> ShowPrinter(const PrintDialogRequest& request)
{
    beforeUserWait(QStringLiteral("print dialog"));
    if (g_printResponder)
        return g_printResponder(request);
    QDialog dialog(request.owner ? request.owner : QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* gruppo = new QGroupBox(QStringLiteral("Intervallo di stampa"), &dialog);
    auto* righe = new QVBoxLayout(gruppo);
    auto* tutto = new QRadioButton(QStringLiteral("&Tutto"), gruppo);
    auto* selezione = new QRadioButton(QStringLiteral("&Selezione"), gruppo);
    righe->addWidget(tutto);
    righe->addWidget(selezione);
    // With no selection allowed this button is disabled and selectionChosen is ignored, so the
    // whole text starts chosen. The two buttons share a parent, which makes them exclude each
    // other.
    selezione->setEnabled(request.selectionAllowed);
    (request.selectionAllowed && request.selectionChosen ? selezione : tutto)->setChecked(true);
    layout->addWidget(gruppo);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(pulsanti);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only the choice is returned, nothing is printed here; the button is read while the dialog
    // that owns it still exists.
    return PrintChoice{selezione->isChecked()};
}

PrintDialogResponder setPrintDialogResponder(PrintDialogResponder responder)
{
    return replaceResponder(g_printResponder, std::move(responder));
}

} // namespace forms
