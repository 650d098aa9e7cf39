#include "platform/dao/dao.h"
#include "platform/forms/application.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Stato.h"
#include "support/ciclo.h"
#include "support/figli.h"
#include "support/programmi.h"
#include "support/sopra.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Every case starts from the program's start values, whatever the cases before it left.
class StatoAzzerato : public ::testing::EmptyTestEventListener {
    // GoogleTest has made its file of a run under way (tests/scripts/to_the_end.sh): the programs
    // the cases start, this one among them, leave it alone.
    void OnTestProgramStart(const ::testing::UnitTest&) override { qunsetenv("TEST_PREMATURE_EXIT_FILE"); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        shared::AzzeraStatoProgramma();
        dao::newWaitBudget();
    }
};

// A skip's message on one line: the reason, then the scope it was met in ("Google Test trace:"
// and its lines, the innermost first) between brackets.
std::string UnaRiga(std::string_view messaggio)
{
    std::string riga;
    std::string traccia;
    bool inTraccia = false;
    while (!messaggio.empty()) {
        const size_t fine = messaggio.find('\n');
        const std::string_view r = messaggio.substr(0, fine);
        messaggio.remove_prefix(fine == std::string_view::npos ? messaggio.size() : fine + 1);
        if (r == "Google Test trace:") {
            inTraccia = true;
        } else if (!r.empty()) {
            std::string& verso = inTraccia ? traccia : riga;
            verso += std::string(verso.empty() ? "" : "; ") + std::string(r);
        }
    }
    return traccia.empty() ? riga : riga + " [" + traccia + "]";
}

// The cases skipped, with their reasons, listed at the end of the run, and added to the file
// SARVEL_SKIPS names (scripts/test.sh lists them at the end of all the runs).
class Saltati : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult& r) override
    {
        if (r.skipped() && r.message() && *r.message())
            motivo_ = UnaRiga(r.message());
    }
    void OnTestStart(const ::testing::TestInfo&) override { motivo_.clear(); }
    void OnTestEnd(const ::testing::TestInfo& t) override
    {
        if (t.result() && t.result()->Skipped())
            righe_ += std::string(t.test_suite_name()) + '.' + t.name() + ": " +
                      (motivo_.empty() ? std::string("skipped") : motivo_) + '\n';
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        if (righe_.empty())
            return;
        std::cout << "Skipped:\n" << righe_ << std::flush;
        const QString file = qEnvironmentVariable("SARVEL_SKIPS");
        if (file.isEmpty())
            return;
        QFile f(file);
        // One write of the whole list: the executables that run at once add theirs whole.
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(QByteArray::fromStdString(righe_));
    }
    std::string motivo_;
    std::string righe_;
};

// The cases that draw windows to pictures for people to look at (named so): the slow ones, which
// CTest runs apart under a label of their own. `--immagini=senza` leaves them out, `--immagini=sole` runs
// them alone; either within the filter given (--gtest_filter or GTEST_FILTER).
constexpr const char* kImmagini = "*Picture*:*Screenshot*:*Immagin*:*Fotografi*";

// `nome` matches the pattern of a filter (* any run, ? one character).
bool Simile(std::string_view modello, std::string_view nome)
{
    if (modello.empty())
        return nome.empty();
    if (modello.front() == '*')
        return Simile(modello.substr(1), nome) || (!nome.empty() && Simile(modello, nome.substr(1)));
    return !nome.empty() && (modello.front() == '?' || modello.front() == nome.front()) &&
           Simile(modello.substr(1), nome.substr(1));
}

// `nome` matches one of the patterns separated by ':'.
bool SimileAUno(std::string_view modelli, std::string_view nome)
{
    for (;;) {
        const size_t fine = modelli.find(':');
        if (Simile(modelli.substr(0, fine), nome))
            return true;
        if (fine == std::string_view::npos)
            return false;
        modelli.remove_prefix(fine + 1);
    }
}

// `nome` passes a filter as GoogleTest reads it: positive patterns, then '-' and negative ones.
bool Passa(std::string_view filtro, std::string_view nome)
{
    const size_t meno = filtro.find('-');
    const std::string_view si = filtro.substr(0, meno);
    if (!SimileAUno(si.empty() ? "*" : si, nome))
        return false;
    return meno == std::string_view::npos || !SimileAUno(filtro.substr(meno + 1), nome);
}

// The filter narrowed to the picture cases (sole) or to the others (senza).
std::string FiltroImmagini(const std::string& filtro, bool sole)
{
    if (!sole)
        return filtro + (filtro.find('-') == std::string::npos ? "-" : ":") + kImmagini;
    std::string nomi;
    const auto& unita = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unita.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unita.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string nome = std::string(suite.name()) + '.' + suite.GetTestInfo(t)->name();
            if (Passa(kImmagini, nome) && Passa(filtro, nome))
                nomi += (nomi.empty() ? "" : ":") + nome;
        }
    }
    return nomi.empty() ? "-*" : nomi;
}

// Where the filter of the run was given, for a message: the command line, or the variable
// GoogleTest read it from (GTEST_FILTER, else TESTBRIDGE_TEST_ONLY); "" for none.
std::string FonteFiltro(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        while (!a.empty() && a.front() == '-')
            a.remove_prefix(1);
        if (a.starts_with("gtest_filter"))
            return "--gtest_filter";
    }
    for (const char* variabile : {"GTEST_FILTER", "TESTBRIDGE_TEST_ONLY"}) {
        if (qEnvironmentVariableIsSet(variabile))
            return variabile;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    shared::CollegaAvvisi();
    if (const testsupport::Figlio figlio = testsupport::FiglioRichiesto(argc, argv))
        return figlio();
    const char* immagini = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--immagini=", 11) == 0) {
            immagini = argv[i] + 11;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }
    }
    // No window waits for the user while the program holds a file in a transaction: every other
    // program's save of that file would fail after its wait.
    // Nor does a test wait on a box nobody answers (testsupport::BoxSenzaRisposta).
    forms::setUserWaitHook([](const QString& cosa) {
        if (dao::lockHeldInTransaction())
            ADD_FAILURE() << "a window waits for the user while a transaction holds a database file: "
                          << cosa.toStdString();
        testsupport::BoxSenzaRisposta(cosa);
    });
    const std::string fonte = FonteFiltro(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const std::string filtro = GTEST_FLAG_GET(filter);
    if (immagini)
        GTEST_FLAG_SET(filter, FiltroImmagini(GTEST_FLAG_GET(filter), std::strcmp(immagini, "sole") == 0));
    testsupport::SorvegliaControlliMostrati();
    ::testing::UnitTest::GetInstance()->listeners().Append(new StatoAzzerato);
    ::testing::UnitTest::GetInstance()->listeners().Append(new Saltati);
    const int esito = RUN_ALL_TESTS();
    // A run that ran nothing has checked nothing: in CI, or where a filter was asked for (on the
    // command line or by a variable, named), it fails.
    const bool filtrato = filtro != "*";
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0 && !GTEST_FLAG_GET(list_tests) &&
        (testsupport::InCI() || filtrato)) {
        std::cout << "No case ran"
                  << (filtrato ? " (the filter \"" + filtro + "\" of " + fonte + " matches none)" : std::string())
                  << ": nothing was checked." << std::endl;
        return 1;
    }
    return esito;
}
