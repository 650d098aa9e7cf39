// The online consultation: only a web address reaches the desktop's opener; anything else gets
// the notice and the parameters window.
#include "platform/forms/msgbox.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/tempdir.h"
#include "tariff/ConsultazioneFinta.h"
#include "tariff/ConsultaWeb.h"

#include <gtest/gtest.h>

namespace {

// Runs tariff::ConsultaWeb() once for each value of a table, after writing that value to the TARIC
// key of a temporary ini file. The expected flag picks one of two outcomes: the trimmed address
// handed to the opener with no message, or nothing opened, one call of the parameters window and
// one notice. The ini path must be set before the loop, since the values are written there.
struct CasoWeb {
    const char* valore;
    bool aperto;
};

TEST(ConsultaWeb, SoloUnIndirizzoWebVieneAperto)
{
    const CasoWeb casi[] = {
        {"https://taric.example/consulta", true},
        {"  http://taric.example/  ", true},
        {"HTTPS://TARIC.EXAMPLE", true},
        {"", false},
        {"webtaric", false},
        {"/usr/bin/xterm", false},
        {"file:///etc/passwd", false},
        {"ftp://taric.example/", false},
        {"https://", false},
        {"javascript:alert(1)", false},
    };
    testsupport::TempDir dir;
    shared::avvio.PercorsoIni = dir.file("sarvel.ini");
    for (const CasoWeb& c : casi) {
        SCOPED_TRACE(c.valore);
        ASSERT_TRUE(shared::ScriviIni(shared::avvio.PercorsoIni, "PAGINEWEB", "TARIC", c.valore, false));
        // Built anew on each pass, so the addresses and the count start empty and at zero: a
        // refused value cannot inherit the address opened by the one before.
        testsupport::ConsultazioneFinta finta;
        const QStringList& aperti = finta.aperti;
        const int& parametri = finta.parametri;
        forms::ScriptedResponder risposte;
        const bool esito = tariff::ConsultaWeb();
        EXPECT_EQ(esito, c.aperto);
        if (c.aperto) {
            EXPECT_EQ(aperti, QStringList{QString::fromUtf8(c.valore).trimmed()});
            EXPECT_EQ(parametri, 0);
            EXPECT_TRUE(risposte.shown().empty());
        } else {
            EXPECT_TRUE(aperti.isEmpty());
            EXPECT_EQ(parametri, 1);
            ASSERT_EQ(risposte.shown().size(), 1u);
            EXPECT_EQ(risposte.last().text, "Indirizzo WEB per consultazione OnLine non indicato");
        }
    }
}

} // namespace
