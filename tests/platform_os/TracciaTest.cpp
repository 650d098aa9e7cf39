/*
 * Checks the program's log category and the macros that log a caught error instead of passing it
 * on. Each macro runs inside a capture object, whose rows then show the message type and text.
 * Filter rules are shared by the whole process, so the debug switch is held by a scoped object and
 * the silent case relies on it being gone.
 */
#include "platform/os/traccia.h"
#include "support/traccia.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// An error of the data layer's shape, without the data layer.
struct ErroreNumerato {
    int number() const { return 3021; }
    QString description() const { return QStringLiteral("Nessun record corrente."); }
};

// Debug lines of the category on while in scope.
struct DebugAcceso {
    DebugAcceso() { QLoggingCategory::setFilterRules(QStringLiteral("sarvelex.debug=true")); }
    ~DebugAcceso() { QLoggingCategory::setFilterRules(QString()); }
};

TEST(Traccia, CategoryIsTheProgramsWithInfoOnAndDebugOff)
{
    EXPECT_STREQ(os::traccia().categoryName(), "sarvelex");
    EXPECT_TRUE(os::traccia().isInfoEnabled());
    EXPECT_TRUE(os::traccia().isWarningEnabled());
    EXPECT_FALSE(os::traccia().isDebugEnabled());
}

TEST(Traccia, ErrorPassedOverWritesOneLineWithWhatAndWhere)
{
    struct Caso {
        const char* nome;
        std::function<void()> traccia;
        QtMsgType tipo;
        QStringList parti;
    };
    const std::vector<Caso> casi = {
        {"numbered error",
         [] { SARVEL_ERRORE_IGNORATO(ErroreNumerato{}); },
         QtWarningMsg,
         {"3021", "Nessun record corrente."}},
        {"standard exception",
         [] { SARVEL_ERRORE_IGNORATO(std::runtime_error("disco pieno")); },
         QtWarningMsg,
         {"disco pieno"}},
        {"unknown", [] { SARVEL_ERRORE_IGNOTO(); }, QtWarningMsg, {"unknown error"}},
        {"expected, debug on", [] { SARVEL_ERRORE_ATTESO(ErroreNumerato{}); }, QtDebugMsg, {"3021"}},
    };
    // The expected-error case logs at debug level, which is off by default; without this its row
    // count would be 0, not 1.
    DebugAcceso debug;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh capture for each case keeps earlier rows out of the count.
        testsupport::TracciaCatturata traccia;
        c.traccia();
        // Stops here on a wrong count, since the checks below index row 0.
        ASSERT_EQ(traccia.righe().size(), 1u);
        EXPECT_EQ(traccia.righe()[0].tipo, c.tipo);
        // The lambdas are written inside the test, whose body gtest compiles as a method called
        // TestBody, hence that name in the text.
        for (const QString& parte : c.parti)
            EXPECT_TRUE(traccia.righe()[0].testo.contains(parte)) << traccia.righe()[0].testo.toStdString();
        // The function that passed the error over.
        EXPECT_TRUE(traccia.righe()[0].testo.contains(QStringLiteral("TestBody")))
            << traccia.righe()[0].testo.toStdString();
    }
}

TEST(Traccia, ExpectedErrorIsSilentUnlessDebugIsOn)
{
    testsupport::TracciaCatturata traccia;
    SARVEL_ERRORE_ATTESO(ErroreNumerato{});
    EXPECT_TRUE(traccia.righe().empty());
}

} // namespace
