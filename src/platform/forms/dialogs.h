#pragma once
// Common dialogs: open and save a file, browse for a folder, choose a colour. A test answers them
// through forms::test::ScriptedDialogs (testdriver.h).

#include <QColor>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace forms {

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString initialDir;
    QString fileName;         // proposed name
    QString filter;           // Windows form: "Testi (*.txt)|*.txt|Tutti (*.*)|*.*"
    QWidget* owner = nullptr; // nullptr: the active window
};

// The chosen path, or "" when cancelled.
QString ShowOpen(const FileDialogRequest& request);
QString ShowSave(const FileDialogRequest& request);
// The folder browser (folders only, from initialDir or the home folder): the chosen folder, or ""
// when cancelled.
QString ShowFolder(const FileDialogRequest& request);

// Replaces the real dialogs (an empty function: the real ones). Returns the previous one.
using FileDialogResponder = std::function<QString(const FileDialogRequest&)>;
FileDialogResponder setFileDialogResponder(FileDialogResponder responder);

// The colour chooser with its sixteen custom colours, which it may change.
struct ColorDialogRequest {
    QWidget* owner = nullptr;
    std::array<QColor, 16> customColors{};
};
// The chosen colour, or nullopt when cancelled.
std::optional<QColor> ShowColor(ColorDialogRequest& request);

// Replaces the real colour chooser (an empty function: the real one). Returns the previous one.
using ColorDialogResponder = std::function<std::optional<QColor>(ColorDialogRequest&)>;
ColorDialogResponder setColorDialogResponder(ColorDialogResponder responder);

} // namespace forms
