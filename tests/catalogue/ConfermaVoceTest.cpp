// CONFERMA on the entry panel checks the box being left, or the box still in error, itself: a
// press that reaches it with no focus loss of that box stores nothing the box's check refuses.
#include "catalogue/dati/VociProva.h"
#include "catalogue/Startup.h"
#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/servizi/Stato.h"
#include "shared/servizi/StatoAvvio.h"
#include "support/Ditta.h"
#include "support/Guida.h"

#include <gtest/gtest.h>

#include <optional>

using namespace catalogue;
namespace ft = forms::test;

namespace {

class ConfermaVoce : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::AggiungiVociProva();
        Apri();
    }
    void Apri()
    {
        if (s && s->Loaded())
            s->Unload();
        g.reset();
        s.reset();
        shared::AzzeraStatoProgramma();
        dao::resetDefaultWorkspace();
        shared::avvio.PercorsoIni = ditta.cartella() + QStringLiteral("SarvelEx.ini");
        shared::avvio.TipoImEx = QStringLiteral("E");
        s = std::make_unique<Startup>();
        g.emplace(*s, &r).caselle(s->Txt);
        ASSERT_TRUE(s->Load());
        s->Show();
        forms::DoEvents();
    }
    void TearDown() override
    {
        if (s && s->Loaded())
            s->Unload();
        g.reset();
        s.reset();
    }
    QVariant Valore(const QString& codice, const QString& campo)
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT %1 FROM TabellaModelli WHERE DicImEx = 'E' AND DicCodice = ?").arg(campo), {codice});
        return rs->eof() ? QVariant(QStringLiteral("<nessuna riga>")) : rs->field(0).value();
    }
    void ApriVoce(const QString& codice)
    {
        ft::typeText(codice, &s->CodTab);
        ASSERT_TRUE(s->cmd_r[0].Visible());
        g->clic(s->cmd_r[0]);
        ASSERT_EQ(s->PannelloAttivo, 2);
    }

    testsupport::Ditta ditta;
    forms::ScriptedResponder r;
    std::unique_ptr<Startup> s;
    std::optional<testsupport::Guida> g;
};

} // namespace

// Box 9 takes "Q" (only S or N) and CONFERMA is pressed (Alt+C) with no check of box 9 on the way:
// the mouse pressed on RICERCA, which lets the box go unchecked, and let go away from it; or box 9
// refused once, then left that way for box 10. CONFERMA checks the box being left, or the box still
// in error: nothing stored, the message said.
TEST_F(ConfermaVoce, AltCWithNoCheckOfTheBoxOnTheWayChecksItItself)
{
    const struct {
        const char* nome;
        bool rifiutataPrima;
    } casi[] = {{"box 9 left unchecked", false}, {"box 9 refused, then left for box 10", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Apri();
        ApriVoce(QStringLiteral("STRADALE"));
        const QString prima = Valore(QStringLiteral("STRADALE"), QStringLiteral("DicDocDest")).toString();
        g->riscrivi(9, QStringLiteral("Q"));
        if (c.rifiutataPrima) {
            g->tasto(forms::vbKeyReturn);
            ASSERT_TRUE(s->Txt[9].hasFocus());
        }
        ft::mouseDown(s->cmdD[2]);
        forms::DoEvents();
        ft::mouseUpAt(s->cmdD[2], -50, -50);
        forms::DoEvents();
        if (c.rifiutataPrima) {
            g->clic(s->Txt[10]);
            ASSERT_EQ(s->CampoCorrente(), 10);
        }
        r.clear();
        g->tasto(forms::vbKeyC, forms::vbAltMask);
        EXPECT_EQ(s->PannelloAttivo, 2);
        EXPECT_EQ(Valore(QStringLiteral("STRADALE"), QStringLiteral("DicDocDest")).toString(), prima);
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.last().text, "ESPONI I DATI DEL DESTINATARIO: SI O NO");
        EXPECT_TRUE(s->Txt[9].hasFocus());
    }
}
