/*
 * Calls MsgBox with a ScriptedResponder in place and a trace capture running, both built anew for
 * each case, and checks that the capture holds a single info line, where an empty title has been
 * replaced by the program's name.
 */
#include "platform/forms/msgbox.h"
#include "support/traccia.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;

// Every box leaves one info line with its title and text, whoever answers it.
TEST(MsgBoxTraccia, BoxWritesTitleAndTextOnce)
{
    struct Caso {
        const char* nome;
        QString titolo;
        QString titoloScritto;
    };
    const std::vector<Caso> casi = {
        {"own title", QStringLiteral("SARVEL - ERRORE"), QStringLiteral("SARVEL - ERRORE")},
        {"empty title: the program's name", QString(), QStringLiteral("SarvelEx")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriptedResponder risposte;
        testsupport::TracciaCatturata traccia;
        MsgBox(QStringLiteral("Record bloccato da un altro utente"), vbOKOnly | vbCritical, c.titolo);
        // Ends the test when the count is wrong, since the next checks index the first line.
        ASSERT_EQ(traccia.righe().size(), 1u);
        EXPECT_EQ(traccia.righe()[0].tipo, QtInfoMsg);
        const QString& riga = traccia.righe()[0].testo;
        EXPECT_TRUE(riga.contains(c.titoloScritto)) << riga.toStdString();
        EXPECT_TRUE(riga.contains(QStringLiteral("Record bloccato da un altro utente"))) << riga.toStdString();
    }
}

} // namespace
