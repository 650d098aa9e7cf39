#include "platform/forms/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace forms {

namespace {
FileDialogResponder g_fileResponder;
ColorDialogResponder g_colorResponder;

// "Testi (*.txt)|*.txt|Tutti (*.*)|*.*" -> "Testi (*.txt);;Tutti (*.*)"
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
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
    FileDialogRequest r = request;
    r.kind = kind;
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
    auto prev = std::move(g_fileResponder);
    g_fileResponder = std::move(responder);
    return prev;
}

std::optional<QColor> ShowColor(ColorDialogRequest& request)
{
    if (g_colorResponder)
        return g_colorResponder(request);
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, request.customColors[i]);
    QColorDialog dialog(request.owner);
    const bool ok = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i)
        request.customColors[i] = QColorDialog::customColor(i);
    if (!ok)
        return std::nullopt;
    return dialog.selectedColor();
}

ColorDialogResponder setColorDialogResponder(ColorDialogResponder responder)
{
    auto prev = std::move(g_colorResponder);
    g_colorResponder = std::move(responder);
    return prev;
}

} // namespace forms
