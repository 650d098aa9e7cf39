#pragma once
// Common dialogs: open and save a file. A test puts a responder in place of the real dialogs.

#include <QString>
#include <functional>

class QWidget;

namespace forms {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString initialDir;
    QString fileName; // proposed name
    QString filter;   // Windows form: "Testi (*.txt)|*.txt|Tutti (*.*)|*.*"
};

// The chosen path, or "" when cancelled.
QString ShowOpen(const FileDialogRequest& request);
QString ShowSave(const FileDialogRequest& request);

// Replaces the real dialogs (an empty function: the real ones). Returns the previous one.
using FileDialogResponder = std::function<QString(const FileDialogRequest&)>;
FileDialogResponder setFileDialogResponder(FileDialogResponder responder);

} // namespace forms
