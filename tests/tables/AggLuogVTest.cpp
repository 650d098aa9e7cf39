// The places of inspection (the customs code packed into Descrizione) and the provinces (the
// description's blank, the preset key).
#include "shared/accesso/Ricerca.h"
#include "Aiuto.h"

#include "tables/AggLuogV.h"
#include "tables/AggProv.h"

using namespace aiutoTabelle;

namespace {

// Reads Descrizione straight from the table a test names, so that a check compares what was stored
// and not what a box shows.
class LuoghiProvince : public DittaTabelle {
protected:
    QString Descrizione(const char* tabella, const QString& codice)
    {
        // Riga gives an empty map when no row has the code, and the default of value() then takes
        // its place, so a missing row can be told from a stored blank. The table name is joined
        // into the text because SQL takes no parameter there.
        return Riga(shared::avvio.DbTabdog, QStringLiteral("SELECT * FROM ") + tabella + " WHERE CODICE = ?", {codice})
            .value("Descrizione", "<nessuna riga>")
            .toString();
    }
};

} // namespace

TEST(CodiceLuogoVisita, PackedAndSplit)
{
    struct Codifica {
        const char* ufficio;
        const char* suffisso;
        const char* codice;
    };
    // Packing gives six characters of office and one of suffix. A number is filled with zeros on
    // the left (" 42 " gives 000042), but an office worth zero keeps its digits and is filled with
    // blanks on the right: "0" and "B" give 0, five blanks, B. A blank office gives one blank
    // alone, and its suffix is lost.
    for (const Codifica& k : {Codifica{"123", "A", "000123A"}, Codifica{"123456", "", "123456 "},
                              Codifica{" 42 ", " ", "000042 "}, Codifica{"0", "B", "0     B"},
                              Codifica{"000", "", "000    "}, Codifica{"", "A", " "}, Codifica{"  ", "", " "}})
        EXPECT_TESTO(tables::CodiceLuogoVisita(k.ufficio, k.suffisso), k.codice) << k.ufficio;
    struct Lettura {
        QVariant descrizione;
        const char* ufficio;
        const char* suffisso;
    };
    // The first six characters are read as a number and the seventh as the suffix; what follows is
    // left out, so "0001234567" gives 000123 and 4. Letters or six blanks in the office part read
    // as "0", while a single blank and a null give two empty texts.
    for (const Lettura& k : {Lettura{"000123A", "000123", "A"}, Lettura{"086100 ", "086100", ""}, Lettura{" ", "", ""},
                             Lettura{QVariant(), "", ""}, Lettura{"ABCDEFG", "0", "G"},
                             Lettura{"0001234567", "000123", "4"}, Lettura{"      X", "0", "X"}}) {
        EXPECT_TESTO(tables::UfficioLuogoVisita(k.descrizione), k.ufficio) << k.descrizione.toString().toStdString();
        EXPECT_TESTO(tables::SuffissoLuogoVisita(k.descrizione), k.suffisso);
    }
}

TEST_F(LuoghiProvince, PlaceWrittenAndShownBack)
{
    tables::AggLuogV f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, QStringLiteral("PORTO"), forms::vbYes, forms::vbKeyReturn);
    EXPECT_TESTO(f.Caption(), "INSERIMENTO LUOGHI DI VISITA");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.digita(QStringLiteral("1x23"));
    EXPECT_TESTO(f.Btxt[1].Text(), "123");
    g.tasto(forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.digita(QStringLiteral("a"));
    EXPECT_TESTO(f.Btxt[2].Text(), "A");
    g.tasto(forms::vbKeyReturn); // on to CONFERMA
    EXPECT_EQ(f.ActiveControl(), &f.Cmdv[1]);
    g.clic(f.Cmdv[1]);
    EXPECT_TESTO(Descrizione("LUOGOVISITA", "PORTO"), "000123A");
    EXPECT_TESTO(shared::ricerche.CodiceRicerca, "PORTO");
    Codice(f, QStringLiteral("PORTO"));
    // The office comes back with the zeros it was stored with, not as the 123 typed above.
    EXPECT_TESTO(f.Btxt[1].Text(), "000123");
    EXPECT_TESTO(f.Btxt[2].Text(), "A");
    // An empty office box stores one blank; shown again the box is empty and stays one blank.
    f.Btxt[1].setText(QString());
    g.clic(f.Cmdv[1]);
    // Box 2 still holds the A of the row shown, but without an office the packing drops the suffix
    // too.
    EXPECT_TESTO(Descrizione("LUOGOVISITA", "PORTO"), " ");
    Codice(f, QStringLiteral("PORTO"));
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    g.clic(f.Cmdv[1]);
    EXPECT_TESTO(Descrizione("LUOGOVISITA", "PORTO"), " ");
    f.Unload();
}

TEST_F(LuoghiProvince, FullOfficeBoxMovesOnAndPresetKey)
{
    shared::ricerche.CodiceRicerca = QStringLiteral("CARGO CITY");
    tables::AggLuogV f;
    Apri(f);
    EXPECT_TESTO(f.Cod1.Text(), "CARGO CITY");
    testsupport::Guida g(f, &risposte);
    g.tasto(forms::vbKeyUp); // nothing in the key box
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    g.tasto(forms::vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_TESTO(f.Btxt[1].Text(), "086100");
    // Emptied first, as the box already holds six digits. The sixth digit typed then moves the
    // focus on with no key pressed.
    f.Btxt[1].setText(QString());
    g.digita(QStringLiteral("123456"));
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    EXPECT_TESTO(f.Btxt[1].Text(), "123456");
    g.clic(f.Cmdv[3]);
    EXPECT_TESTO(f.Cod1.Text(), " "); // the preset is shown once only
    f.Unload();
}

TEST_F(LuoghiProvince, ProvinceDescriptionBlankAndPreset)
{
    shared::ricerche.CodiceRicerca = QStringLiteral("MI");
    tables::AggProv f;
    Apri(f);
    EXPECT_TESTO(f.Cod1.Text(), "MI");
    EXPECT_TRUE(shared::ricerche.FlagAggiornamento);
    Codice(f, QStringLiteral("XX"), forms::vbYes, forms::vbKeyReturn);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(Descrizione("PROVINCIE", "XX"), " ");
    Codice(f, QStringLiteral("XX"));
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    // The lookup runs as a command of its own, on the key box only.
    testsupport::Guida(f).clic(f.Cmdv[3]);
    // A value no command here is expected to have, so the check for 9 also fails if the lookup
    // window does not open.
    int comando = -1;
    // Set up before F4 is pressed: the lookup is modal, so this handler has to pick the code and
    // close it while the key press is still being handled.
    ft::ModalWindow<forms::Form> lookup("GesTab", [&](forms::Form& w) {
        comando = shared::ricerche.ComandoInCorso;
        shared::ricerche.CodiceRicerca = QStringLiteral("XX");
        w.Unload();
    });
    testsupport::Guida(f, &risposte).tasto(forms::vbKeyF4);
    EXPECT_EQ(comando, 9);
    EXPECT_EQ(shared::ricerche.ComandoInCorso, 0);
    EXPECT_TESTO(f.Caption(), "VARIAZIONE PROVINCIE");
    // The delete blanks the key box; a row another user deleted meanwhile gives no message.
    shared::avvio.DbTabdog->execute("DELETE FROM PROVINCIE WHERE CODICE = 'XX'");
    risposte.push(forms::vbYes);
    testsupport::Guida(f).clic(f.Cmdv[2]);
    // One question for the insertion of XX and one for its deletion; a third box would be a
    // message about the missing row.
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().title, "SARVEL - ELIMINAZIONE0");
    EXPECT_TESTO(f.Cod1.Text(), " ");
    EXPECT_EQ(f.ActiveControl(), &f.Cod1);
    f.Unload();
}
