#pragma once
// Common dialogs: open and save a file, browse for a folder, choose a colour, a font, what to
// print. A test answers them through forms::test::ScriptedDialogs (testdriver.h).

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

// The font chooser, starting from a font.
struct FontChoice {
    QString name;
    double size = 0; // points
    bool bold = false;
    bool italic = false;
    bool strikethru = false;
    bool underline = false;
    bool operator==(const FontChoice&) const = default;
};
struct FontDialogRequest {
    QWidget* owner = nullptr;
    FontChoice start;
};
// The chosen font, or nullopt when cancelled.
std::optional<FontChoice> ShowFont(const FontDialogRequest& request);
using FontDialogResponder = std::function<std::optional<FontChoice>(const FontDialogRequest&)>;
FontDialogResponder setFontDialogResponder(FontDialogResponder responder);

// The print dialog: the whole text or the selection, on the current printer.
struct PrintDialogRequest {
    QWidget* owner = nullptr;
    bool selectionAllowed = false; // the "selection" choice can be chosen
    bool selectionChosen = false;  // and starts chosen
};
struct PrintChoice {
    bool selection = false; // print the selection only
};
// What to print, or nullopt when cancelled.
std::optional<PrintChoice> ShowPrinter(const PrintDialogRequest& request);
using PrintDialogResponder = std::function<std::optional<PrintChoice>(const PrintDialogRequest&)>;
PrintDialogResponder setPrintDialogResponder(PrintDialogResponder responder);

} // namespace forms
