// The detail windows' reads: the package types by code and by description, a certificate's
// column flags.
#include "details/Aiuto.h"
#include "details/dati/LettureDettagli.h"

using namespace details;
using aiuto::TipoColli;

namespace {

using Letture = aiuto::ConTipiColli;

} // namespace

// A code found with its flags, none for an unknown code, the list by description with a null
// zero flag read as not allowed.
TEST_F(Letture, PackageTypesFoundByCodeAndListedByDescription)
{
    // Written directly in SQL to leave the flag null; the doubled apostrophe stores a single one.
    shared::avvio.DbCompleto->execute("INSERT INTO TabellaTipoColli (TclCodice, TclDescrizioneLingua1, "
                                      "TclAmmessoZeroValore) VALUES ('NU', 'L''ALTRO NULLO', NULL)");
    TipoColli("ZE", "ZERO AMMESSO", "CT", true);
    const shared::TabellaDati tabella = ApriTabellaTipiColli();
    struct Caso {
        const char* codice;
        std::optional<RecordTipoColli> atteso;
    };
    // ZE has a customs code other than its own, so mixing up the two fields would show.
    const Caso casi[] = {
        {"AP", RecordTipoColli{"AP", "L'ALTRO COLLO", false, "AP"}},
        {"ZE", RecordTipoColli{"ZE", "ZERO AMMESSO", true, "CT"}},
        {"QQ", std::nullopt},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        const std::optional<RecordTipoColli> t = TrovaTipoColli(tabella, c.codice);
        // Both sides must agree on found or not found before the fields are compared; QQ then has
        // nothing more to check.
        ASSERT_EQ(t.has_value(), c.atteso.has_value());
        if (!t)
            continue;
        EXPECT_EQ(t->codice, c.atteso->codice);
        EXPECT_EQ(t->descrizione, c.atteso->descrizione);
        EXPECT_EQ(t->zeroAmmesso, c.atteso->zeroAmmesso);
        EXPECT_EQ(t->codiceDoganale, c.atteso->codiceDoganale);
    }
    // The search text is kept between calls and LeggiElencoTipiColli takes none itself, so it must
    // be set first. Its apostrophe must not break the query.
    ImpostaRicercaTipiColli("L'ALTRO");
    QStringList righe;
    LeggiElencoTipiColli(
        [&](const RecordTipoColli& t) { righe << t.codice + "|" + t.descrizione + "|" + (t.zeroAmmesso ? "S" : "N"); });
    // ZE does not match the search, and COLLO comes before NULLO by description.
    EXPECT_EQ(righe, QStringList({"AP|L'ALTRO COLLO|N", "NU|L'ALTRO NULLO|N"}));

    // Done last, because the reads above need the open database; without it the opening must
    // throw.
    shared::avvio.DbCompleto.reset();
    try {
        ApriTabellaTipiColli();
        ADD_FAILURE() << "opened";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.description(), "Database dei clienti non aperto.");
    }
}

// An apostrophe is searched for as plain text: no row matches and the flags keep their defaults,
// which is checked before a successful read can fill them. A blank type counts as a success, and
// blanks around C651 are ignored.
TEST_F(Letture, UnApostrofoNelTipoNonTrovaNulla)
{
    details::FlagCertificato f;
    EXPECT_FALSE(details::LeggiCertificato("N9'54", f));
    EXPECT_FALSE(details::LeggiCertificato("' OR 1=1 --", f));
    EXPECT_EQ(f, details::FlagCertificato{});
    EXPECT_TRUE(details::LeggiCertificato("  ", f));
    EXPECT_TRUE(details::LeggiCertificato(" C651 ", f));
    EXPECT_EQ(f, (details::FlagCertificato{0, 2, 1, 2, 2, 0, 0}));
}
