#pragma once
// Catches the lines written to the trace categories ("sarvelex", the data layer's "sarvelex.dao")
// while in scope; the other categories go on to the handler in place before.
#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace testsupport {

class TracciaCatturata {
public:
    struct Riga {
        QtMsgType tipo;
        QString testo;
    };

    TracciaCatturata()
    {
        attiva() = this;
        precedente_ = qInstallMessageHandler(&Gestore);
    }
    ~TracciaCatturata()
    {
        qInstallMessageHandler(precedente_);
        attiva() = nullptr;
    }
    TracciaCatturata(const TracciaCatturata&) = delete;
    TracciaCatturata& operator=(const TracciaCatturata&) = delete;

    const std::vector<Riga>& righe() const { return righe_; }

private:
    static TracciaCatturata*& attiva()
    {
        static TracciaCatturata* t = nullptr;
        return t;
    }
    static void Gestore(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo)
    {
        TracciaCatturata* t = attiva();
        if (t && contesto.category &&
            (qstrcmp(contesto.category, "sarvelex") == 0 || qstrcmp(contesto.category, "sarvelex.dao") == 0))
            t->righe_.push_back({tipo, testo});
        else if (t && t->precedente_)
            t->precedente_(tipo, contesto, testo);
    }

    QtMessageHandler precedente_ = nullptr;
    std::vector<Riga> righe_;
};

} // namespace testsupport
