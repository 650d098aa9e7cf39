// The folder browser and the services' message box put in place by the windows library.
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Avvisi.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/testdriver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace shared;

TEST(Dialoghi, SfogliaCartella)
{
    testsupport::TempDir dir;
    QString iniziale, titolo;
    forms::FileDialogKind tipo = forms::FileDialogKind::Open;
    {
        forms::test::ScriptedDialogs dialoghi([&](const forms::FileDialogRequest& r) {
            tipo = r.kind;
            iniziale = r.initialDir;
            titolo = r.title;
            return QString();
        });
        EXPECT_EQ(SfogliaCartella(nullptr, "", "Seleziona la Cartella desiderata"), "");
    }
    EXPECT_EQ(tipo, forms::FileDialogKind::Folder);
    EXPECT_EQ(iniziale, "");
    EXPECT_EQ(titolo, "Seleziona la Cartella desiderata");

    forms::test::ScriptedDialogs dialoghi(
        [&](const forms::FileDialogRequest& r) { return r.initialDir + "/documenti/"; });
    EXPECT_EQ(SfogliaCartella(nullptr, dir.path(), "T"), dir.path() + "/documenti");
}

// The services' box is the form kit's, with its text, buttons and title (the test main puts it in
// place as the program does); with none in place a services message is a fault, never skipped.
TEST(Dialoghi, IlMessaggioDeiServiziEQuelloDelleFinestre)
{
    forms::ScriptedResponder risposte;
    risposte.push(forms::vbRetry);
    EXPECT_EQ(MostraAvviso("Il disco non è pronto", AvvisoEsclamativo | AvvisoRiprovaAnnulla, "Errori su  A"),
              RispostaRiprova);
    ASSERT_EQ(risposte.shown().size(), 1u);
    EXPECT_EQ(risposte.shown()[0].title, "Errori su  A");
    EXPECT_EQ(risposte.shown()[0].buttons, forms::vbExclamation | forms::vbRetryCancel);

    Avviso prima = ImpostaAvviso({});
    EXPECT_THROW(MostraAvviso("X", AvvisoSoloOK), std::logic_error);
    ImpostaAvviso(prima);
}
