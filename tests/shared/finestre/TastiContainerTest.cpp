// Keys of a container-mark box.
#include "shared/finestre/TastiContainer.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoMessaggi.h"
#include "shared/servizi/Stato.h"
#include "platform/forms/msgbox.h"

#include <gtest/gtest.h>
#include <memory>

using namespace shared;

namespace {

// Calls TastiContainer directly with a text, a key code and shift bits, and checks the returned
// text: a replacement, or empty when the box should stay as it is. Key 75 with Ctrl (bit 2)
// verifies the mark and reports in a message box; 83 with Ctrl looks up the owner code. The
// scripted responder answers the boxes and records them, and FissaRicercaCodici swaps the lookup
// for a function that talks through the shared `ricerche` record.
class TastiContainerTest : public ::testing::Test {
protected:
    forms::ScriptedResponder risposte;
};

TEST_F(TastiContainerTest, CtrlKReportsEachResult)
{
    struct Caso {
        const char* sigla;
        const char* testo;
        const char* titolo;
        int stile;
    };
    // A mark is four letters, six digits and a check digit. Each row after the first spoils one
    // part, the last by being a character short.
    const Caso casi[] = {
        {"ABCU1234560", "SIGLA CONTAINER CORRETTA", "SIGLA OK", forms::vbInformation},
        {"AB1U1234560", "SIGLA COMPAGNIA NON ALFABETICA", "SIGLA ERRATA", forms::vbCritical},
        {"ABCU12345X0", "NUMERO CONTAINER FORMALMENTE ERRATO", "SIGLA ERRATA", forms::vbCritical},
        {"ABCU123456X", "CIN CONTAINER NON NUMERICO", "SIGLA ERRATA", forms::vbCritical},
        {"ABCU123456", "SIGLA CONTAINER FORMALMENTE ERRATA", "SIGLA ERRATA", forms::vbCritical},
    };
    for (const auto& c : casi) {
        // Drops the previous case's box, so the count of one below holds for each case.
        risposte.clear();
        EXPECT_EQ(TastiContainer(QString::fromLatin1(c.sigla), 75, 2), "") << c.sigla;
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, QString::fromLatin1(c.testo));
        EXPECT_EQ(risposte.last().title, QString::fromLatin1(c.titolo));
        EXPECT_EQ(risposte.last().buttons, c.stile | forms::vbOKOnly);
        EXPECT_EQ(messaggi.RispostaMsgBox, forms::vbOK);
    }
}

TEST_F(TastiContainerTest, CtrlKOffersTheCorrection)
{
    // The answer must be queued before the call, which asks for it before returning.
    risposte.push(forms::vbYes);
    EXPECT_EQ(TastiContainer("ABCU1234565", 75, 2), "ABCU1234560");
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.last().text, "CIN CONTAINER ERRATO (0)\nVuoi correggere automaticamente");
    EXPECT_EQ(risposte.last().title, "SIGLA ERRATA");
    EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbExclamation);

    // By the ISO 6346 rule CSQU305438 gives a weighted sum of 6185, and 6185 mod 11 is 3, so the
    // final 0 is wrong. Answering No leaves the text alone.
    risposte.push(forms::vbNo);
    EXPECT_EQ(TastiContainer("CSQU3054380", 75, 2), "");
    EXPECT_EQ(risposte.last().text, "CIN CONTAINER ERRATO (3)\nVuoi correggere automaticamente");
    EXPECT_EQ(messaggi.RispostaMsgBox, forms::vbNo);

    // other shift bits do not matter
    risposte.push(forms::vbYes);
    EXPECT_EQ(TastiContainer("CSQU3054380", 75, 2 | 1 | 4), "CSQU3054383");
}

TEST_F(TastiContainerTest, OtherKeysDoNothing)
{
    // Pairs of key and shift: either the Ctrl bit is missing or the key is another one. The text
    // has a wrong check digit, so a check run by mistake would show a box.
    const int chiamate[][2] = {{75, 0}, {83, 0}, {75, 1}, {83, 4}, {76, 2}, {13, 2}};
    bool aperta = false;
    FissaRicercaCodici([&] { aperta = true; });
    for (const auto& k : chiamate)
        EXPECT_EQ(TastiContainer("ABCU1234565", k[0], k[1]), "");
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_FALSE(aperta);
}

TEST_F(TastiContainerTest, CtrlSPutsTheChosenOwnerCode)
{
    QString tabella, partenza;
    FissaRicercaCodici([&] {
        // `ricerche` carries the request in and the choice out, so the request is copied before
        // CodiceRicerca is overwritten.
        tabella = ricerche.NomeTabella;
        partenza = ricerche.CodiceRicerca;
        EXPECT_EQ(ricerche.DescrizioneRicerca, "");
        ricerche.CodiceRicerca = "MSKU";
    });
    ricerche.DescrizioneRicerca = "VECCHIA";
    // Only the first four characters are replaced; the digits, check digit included, are carried
    // over without being recalculated.
    EXPECT_EQ(TastiContainer("ABCU1234560", 83, 2), "MSKU1234560");
    EXPECT_EQ(tabella, "SIGLECNT");
    EXPECT_EQ(partenza, "ABCU");
}

TEST_F(TastiContainerTest, CtrlSWithoutAChoiceKeepsTheText)
{
    FissaRicercaCodici([] { ricerche.CodiceRicerca = ""; });
    EXPECT_EQ(TastiContainer("ABCU1234560", 83, 2), "");
    // Four blanks count as no choice, just like an empty code.
    FissaRicercaCodici([] { ricerche.CodiceRicerca = "    "; });
    EXPECT_EQ(TastiContainer("ABCU1234560", 83, 2), "");
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(TastiContainerTest, TheResetDropsTheLookupPutInPlace)
{
    // The use count shows whether the stored function is still alive: one owner here and one in
    // its capture make 2, and falling to 1 proves the reset destroyed it.
    auto tenuta = std::make_shared<int>(0);
    FissaRicercaCodici([tenuta] {});
    ASSERT_EQ(tenuta.use_count(), 2);
    AzzeraStatoProgramma();
    EXPECT_EQ(tenuta.use_count(), 1);
}

} // namespace
