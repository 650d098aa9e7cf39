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
} // namespace

QString ShowOpen(const FileDialogRequest& request)
{
    FileDialogRequest r = request;
    r.kind = FileDialogKind::Open;
    if (g_fileResponder)
        return g_fileResponder(r);
    const QString start = r.fileName.isEmpty() ? r.initialDir : r.initialDir + '/' + r.fileName;
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), r.title, start, qtFilter(r.filter));
}

QString ShowSave(const FileDialogRequest& request)
{
    FileDialogRequest r = request;
    r.kind = FileDialogKind::Save;
    if (g_fileResponder)
        return g_fileResponder(r);
    const QString start = r.fileName.isEmpty() ? r.initialDir : r.initialDir + '/' + r.fileName;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), r.title, start, qtFilter(r.filter));
}

FileDialogResponder setFileDialogResponder(FileDialogResponder responder)
{
    auto prev = std::move(g_fileResponder);
    g_fileResponder = std::move(responder);
    return prev;
}

} // namespace forms
