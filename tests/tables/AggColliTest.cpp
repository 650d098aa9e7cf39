// The package types window: the packing kinds and their flags, the flag of another program kept,
// the kind kept for a new code, and the list of every package type.
#include "Aiuto.h"

#include "tables/AggColli.h"
#include "support/sopra.h"

using namespace aiutoTabelle;
using tables::AggColli;

namespace {

class Colli : public DittaTabelle {
protected:
    QVariantMap Tipo(const QString& codice)
    {
        return Riga(shared::avvio.DbCompleto, "SELECT * FROM TabellaTipoColli WHERE TclCodice = ?", {codice});
    }
    // The four flags as one text in the order of the list: "1010" is TclPalette and
    // TclAmmessoZeroValore set. A column absent from the map reads as 0.
    QString Flag(const QString& codice)
    {
        const auto r = Tipo(codice);
        QString f;
        for (const char* c : {"TclPalette", "TclContainer", "TclAmmessoZeroValore", "TclCassaMobile"})
            f += r.value(c).toBool() ? "1" : "0";
        return f;
    }
};

} // namespace

TEST_F(Colli, EachPackingKindWritesItsFlags)
{
    struct Imballo {
        tables::TipoImballo tipo;
        const char* flag; // TclPalette, TclContainer, TclAmmessoZeroValore, TclCassaMobile
    };
    AggColli f;
    Apri(f);
    for (const Imballo& k : {Imballo{tables::NonImballata, "1010"}, Imballo{tables::Rinfusa, "0110"},
                             Imballo{tables::Imballata, "0000"}}) {
        // The kind's number goes into the code, so each round inserts a row of its own and vbYes
        // answers the question about a new code.
        const QString codice = QStringLiteral("K") + QString::number(int(k.tipo));
        Codice(f, codice, forms::vbYes);
        f.Option1[k.tipo].setValue(true);
        f.Btxt[1].setText(QStringLiteral("PROVA"));
        testsupport::Guida(f).clic(f.Cmdv[1]);
        EXPECT_TESTO(Flag(codice), k.flag) << k.tipo;
        // "0000" is also what an empty map gives, so for Imballata it is the description that
        // proves the row was written.
        EXPECT_TESTO(Tipo(codice).value("TclDescrizioneLingua1").toString(), "PROVA");
        EXPECT_TESTO(Tipo(codice).value("TclDescrizioneLingua6").toString(), "");
    }
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
    f.Unload();
}

TEST_F(Colli, FlagsOfOtherRowsAndTheKindKeptForANewCode)
{
    // Both TclPalette and TclContainer are set here, a pair none of the three kinds writes,
    // together with TclCassaMobile, which the window has no kind for.
    shared::avvio.DbCompleto->execute("INSERT INTO TabellaTipoColli (TclCodice, TclDescrizioneLingua1, TclPalette, "
                                      "TclContainer, TclAmmessoZeroValore, TclCassaMobile) VALUES ('XB', 'ENTRAMBI', "
                                      "-1, -1, 0, -1)");
    AggColli f;
    Apri(f);
    Codice(f, QStringLiteral("XB"));
    // With both flags set the row is shown as NonImballata. Saving untouched writes that kind's
    // three flags, 1-0-1, and leaves the fourth at 1.
    EXPECT_EQ(f.Imballo(), tables::NonImballata);
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(Flag("XB"), "1011"); // the container flag cleared, the other program's flag kept

    Codice(f, QStringLiteral("VR")); // a bulk type shown
    EXPECT_EQ(f.Imballo(), tables::Rinfusa);
    testsupport::Guida(f).clic(f.Cmdv[3]);
    Codice(f, QStringLiteral("NEW"), forms::vbYes);
    // No option is clicked for NEW: Rinfusa comes from the VR row shown before, and is what gets
    // stored as "0110" below.
    EXPECT_EQ(f.Imballo(), tables::Rinfusa);
    EXPECT_EQ(f.CampoCorrente(), 1);
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(Flag("NEW"), "0110");
    f.Unload();
}

TEST_F(Colli, TheListHoldsEveryCodeAndPicksOne)
{
    shared::avvio.DbCompleto->execute("INSERT INTO TabellaTipoColli (TclCodice, TclDescrizioneLingua1, "
                                      "TclDescrizioneLingua6) VALUES ('AB', 'SAC', '123')");
    AggColli f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    EXPECT_FALSE(f.List1.Visible());
    // The text typed does not narrow the list: with ZZ in the box F4 still shows all seven codes,
    // starting from the first.
    g.casella(f.Cod1, QStringLiteral("ZZ"));
    g.tasto(forms::vbKeyF4);
    ASSERT_TRUE(f.List1.Visible());
    EXPECT_EQ(testsupport::FratelliSopra(f.List1.widget()), QStringList()) << "no label across its lines";
    EXPECT_EQ(f.ActiveControl(), &f.List1);
    ASSERT_EQ(f.List1.ListCount(), 7);
    // Columns of fixed width: the code filled to 5 places, a dash, the description filled to 30
    // (SAC and 27 blanks), a dash, the sixth language.
    EXPECT_TESTO(f.List1.List(0), "AB   -SAC" + QString(27, ' ') + "-123");
    EXPECT_EQ(f.List1.ListIndex(), 0);
    g.tasto(forms::vbKeyDown);
    g.tasto(forms::vbKeyReturn);
    EXPECT_FALSE(f.List1.Visible());
    // The code is read back from the line's first five places, trimmed of its filling.
    EXPECT_TESTO(f.Cod1.Text(), f.List1.List(1).left(5).trimmed());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE TIPO COLLO ");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // F4 in a value box, or once a row is shown: no list.
    g.tasto(forms::vbKeyF4);
    EXPECT_FALSE(f.List1.Visible());
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
}
