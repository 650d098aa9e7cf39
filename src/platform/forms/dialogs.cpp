#include "platform/forms/dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace forms {

namespace {
FileDialogResponder g_fileResponder;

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
    const QString start = r.fileName.isEmpty() ? r.initialDir : r.initialDir + '/' + r.fileName;
    QWidget* parent = QApplication::activeWindow();
    if (kind == FileDialogKind::Save)
        return QFileDialog::getSaveFileName(parent, r.title, start, qtFilter(r.filter));
    return QFileDialog::getOpenFileName(parent, r.title, start, qtFilter(r.filter));
}
} // namespace

QString ShowOpen(const FileDialogRequest& request) { return showFileDialog(request, FileDialogKind::Open); }
QString ShowSave(const FileDialogRequest& request) { return showFileDialog(request, FileDialogKind::Save); }

FileDialogResponder setFileDialogResponder(FileDialogResponder responder)
{
    auto prev = std::move(g_fileResponder);
    g_fileResponder = std::move(responder);
    return prev;
}

} // namespace forms
