#pragma once
// Another program holding a row of a table in edit while the object lives: this test executable
// started again as the helper "TieneLaRiga", which opens `file` on a workspace of its own, seeks
// `codice` on the table's index `primaria` and puts the row in edit until it is told to end.
#include <QProcess>
#include <QString>

namespace testsupport {

class RigaTenuta {
public:
    RigaTenuta(const QString& file, const QString& tabella, const QString& codice);
    ~RigaTenuta();
    RigaTenuta(const RigaTenuta&) = delete;
    RigaTenuta& operator=(const RigaTenuta&) = delete;
    // The row is held (false: the helper did not start or did not find the row).
    bool pronto() const { return pronto_; }

private:
    QProcess figlio_;
    bool pronto_ = false;
};

} // namespace testsupport
