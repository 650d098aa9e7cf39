#pragma once
// Another program holding a row of a table in edit, as a second user's window does: the row is
// locked against this program until the helper lets it go.

#include "support/figli.h"

#include "platform/dao/dao.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace testsupport {

class RigaTenuta {
public:
    // Holds the row of `tabella` in the database file `percorso` whose key in `indice` is `chiave`
    // (its values, typed as the fields: text, number, date), once pronto().
    RigaTenuta(const QString& percorso, const QString& tabella, const QVariantList& chiave,
               const QString& indice = QStringLiteral("primaria"));

    // True while the row is held; if not, errori() says why.
    bool pronto() const { return programma_.pronto(); }
    // Lets the row go (the edit cancelled) and waits for the helper's end: its exit code, -1 when
    // it did not end.
    int lascia() { return programma_.lascia(); }
    QString errori() { return programma_.errori(); }

private:
    AltroProgramma programma_;
};

// Another program that changes a row and ends, as a second user's CONFERMA does: the row of
// `tabella` in the database file `percorso` whose key in `indice` is `chiave` takes `campi` (a
// row added with them when there is none); with no `campi` the row is deleted. Empty when done,
// otherwise why not.
QString ScriveAltroProgramma(const QString& percorso, const QString& tabella, const QVariantList& chiave,
                             const QVariantMap& campi, const QString& indice = QStringLiteral("primaria"));

// Another copy of the program stores the export catalogue entry `codice` of the models database
// `dogana`, with the description `nome` and the header's letters `cmpTesta`, as its entry panel
// and field selection do. Empty when done, otherwise why not.
QString AltraCopiaSalvaVoce(const QString& dogana, const QString& codice, const QString& nome, const QString& cmpTesta);

// Another program of the suite that checks no column's width (tests/scripts/altro-programma.sh)
// runs the SQL `istruzioni` on the database file `percorso`. Empty when done, otherwise why not.
QString ScriveSenzaLarghezze(const QString& percorso, const QString& istruzioni);

// Another program writing a database file: a write transaction of a workspace of its own, open on
// the file `percorso` until this object ends (rolled back). Every write of the program to that
// file waits for it and, past the busy timeout, is refused with 3218.
class FileInScrittura {
public:
    explicit FileInScrittura(const QString& percorso);
    ~FileInScrittura();
    FileInScrittura(const FileInScrittura&) = delete;
    FileInScrittura& operator=(const FileInScrittura&) = delete;

private:
    std::unique_ptr<dao::Workspace> ws_;
    std::shared_ptr<dao::Database> db_;
    std::unique_ptr<dao::Transaction> scrittura_;
};

// Another program holding the whole database file `percorso`, as a database shell's BEGIN
// EXCLUSIVE does: every read and write of the program waits for it and, past the busy timeout, is refused
// with 3218; once pronto(), until lascia() or the end of this object.
class DatabaseTenuto {
public:
    explicit DatabaseTenuto(const QString& percorso);
    bool pronto() const { return programma_.pronto(); }
    int lascia() { return programma_.lascia(); }
    QString errori() { return programma_.errori(); }

private:
    AltroProgramma programma_;
};

// Runs `azione` while another thread looks at the mouse pointer every few milliseconds: true when
// it was the hourglass at some moment.
bool ClessidraDurante(const std::function<void()>& azione);

} // namespace testsupport
