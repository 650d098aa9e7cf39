// The localities window: the region table, the search by the start of a name, the checks of the
// postcode and the province, the region written, a second postcode, and the picker's hand-back.
#include "Aiuto.h"

#include "tables/AggLocalita.h"
#include "tables/Localita.h"

#include "support/RigaTenuta.h"

using namespace aiutoTabelle;
using tables::AggLocalita;

namespace {

class Localita : public DittaTabelle {
protected:
    // Two rows for the cases below: a second postcode of ROMA, higher than the 00118 they also
    // expect, and ZOLA, whose region code XYZ is in no table entry and whose prefix is not given.
    void SetUp() override
    {
        shared::avvio.DbTabdog->execute("INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, "
                                        "LocPrefisso) VALUES ('ROMA', '00199', 'LAZ', 'RM', '06')");
        shared::avvio.DbTabdog->execute("INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia) "
                                        "VALUES ('ZOLA', '40069', 'XYZ', 'BO')");
    }
    // Name and postcode together pick the row, since one locality can have several postcodes.
    QVariantMap Localita_(const QString& nome, const QString& cap)
    {
        return Riga(shared::avvio.DbTabdog, "SELECT * FROM LOCALITA WHERE LocLocalita = ? AND LocCAP = ?", {nome, cap});
    }
    int Postcodes(const QString& nome)
    {
        return shared::avvio.DbTabdog->openSnapshot("SELECT * FROM LOCALITA WHERE LocLocalita = ?", {nome})
            ->recordCount();
    }
};

} // namespace

TEST(Regioni, TableAndConversion)
{
    const auto& r = tables::TabellaRegioni();
    EXPECT_TESTO(r[6], "LIGLIGURIA");
    EXPECT_TESTO(r[7], "LAZLAZIO");
    struct Conversione {
        int modo;
        const char* testo;
        const char* atteso;
    };
    // Mode 1 turns a code into its name, mode 2 a name into its code. Blanks around the text are
    // ignored, and a text not found gives an empty one: "LAZ" in mode 2 is a code, not a name.
    for (const Conversione& k :
         {Conversione{1, "LIG", "LIGURIA"}, Conversione{1, " VAL ", "VALLE D'AOSTA"}, Conversione{1, "XYZ", ""},
          Conversione{1, " ", ""}, Conversione{2, "FRIULI - VENEZIA GIULIA", "FRI"}, Conversione{2, "LAZIO ", "LAZ"},
          Conversione{2, " ", ""}, Conversione{2, "LAZ", ""}})
        EXPECT_TESTO(tables::ConvertiRegione(k.modo, QString::fromLatin1(k.testo)), k.atteso) << k.testo;
}

TEST_F(Localita, ChecksWithoutAWindow)
{
    // The checks take the texts of the boxes from this map, so they can be tried without opening a
    // window. The error numbers 1 and 2 are the ones the window puts into its message titles.
    shared::TestiCaselle<int> t{{tables::cCap, " 123 "}, {tables::cProvincia, "ZZ"}};
    EXPECT_EQ(tables::ControllaCasellaLocalita(tables::cCap, t).errore, 1);
    EXPECT_EQ(tables::ControllaCasellaLocalita(tables::cProvincia, t).errore, 2);
    t.imposta(tables::cCap, "00118");
    t.imposta(tables::cProvincia, "RM");
    EXPECT_EQ(tables::ControllaCasellaLocalita(tables::cCap, t).errore, 0);
    const auto esito = tables::ControllaCasellaLocalita(tables::cProvincia, t);
    EXPECT_EQ(esito.errore, 0);
    // A province that passes also brings its name, the text the window shows in DesProv.
    EXPECT_TESTO(esito.dettaglio, "ROMA");
    t.imposta(tables::cProvincia, "  ");
    // A blank province is refused like an unknown one: the field cannot be left out.
    EXPECT_EQ(tables::ControllaCasellaLocalita(tables::cProvincia, t).errore, 2);
}

TEST_F(Localita, StartOfANameShowsItsLowestPostcode)
{
    AggLocalita f;
    Apri(f);
    EXPECT_EQ(f.CampoCorrente(), -1);
    EXPECT_FALSE(f.LocalitaPreimpostata());
    // The twenty regions and the blank line before them.
    EXPECT_EQ(f.Combo1.ListCount(), 21);
    EXPECT_TESTO(f.Combo1.List(0), " ");
    EXPECT_TESTO(f.Combo1.List(7), "LIGURIA");
    // "ROM" is no whole name: the search goes by its start and finds ROMA under 00118 and 00199,
    // of which the lower is shown. The answer 0 stands for no question expected, as the next line
    // checks.
    Codice(f, QStringLiteral("ROM"), 0, forms::vbKeyReturn);
    EXPECT_TRUE(risposte.shown().empty());
    EXPECT_TESTO(f.Caption(), "VARIAZIONE LOCALITA'");
    EXPECT_TESTO(f.Cod1.Text(), "ROMA");
    EXPECT_TESTO(f.Btxt[1].Text(), "00118");
    EXPECT_TESTO(f.Btxt[2].Text(), "RM");
    EXPECT_TESTO(f.DesProv.Caption(), "ROMA");
    EXPECT_TESTO(f.Combo1.Text(), "LAZIO");
    EXPECT_EQ(f.ActiveControl(), &f.Combo1);
    // The shared result keeps the text searched for, not the name found; the key box goes back to
    // it after ANNULLA.
    EXPECT_TESTO(tables::localita.NomeLocalita, "ROM");
    // Browsing goes by (locality, postcode).
    testsupport::Guida(f).clic(f.Muoviti[0]);
    // Same name, next postcode: the step stays within ROMA before it goes on to another locality.
    EXPECT_TESTO(f.Btxt[1].Text(), "00199");
    testsupport::Guida(f).clic(f.Cmdv[3]);
    // After ANNULLA the key box shows the locality searched again.
    EXPECT_TESTO(f.Cod1.Text(), "ROM");
    Codice(f, QStringLiteral("ROMX"), forms::vbNo);
    EXPECT_TESTO(risposte.last().text, "LOCALITA' INESISTENTE: INSERISCI");
    f.Unload();
}

TEST_F(Localita, PostcodeAndProvinceChecksAndTheRegionWritten)
{
    AggLocalita f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    Codice(f, QStringLiteral("NUOVA"), forms::vbYes);
    EXPECT_TESTO(f.Caption(), "INSERIMENTO LOCALITA' ITALIANE");
    EXPECT_TESTO(f.Btxt[1].Text(), "");
    g.casella(f.Btxt[1], QStringLiteral("123"));
    g.tasto(forms::vbKeyReturn);
    // The first message was the question about inserting NUOVA, so the first error is the second
    // one shown.
    ASSERT_EQ(risposte.shown().size(), 2u);
    EXPECT_TESTO(risposte.last().text, "C.A.P. FORMALMENTE ERRATO O NON INDICATO");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 1");
    EXPECT_EQ(risposte.last().buttons, forms::vbOKOnly + forms::vbCritical);
    // A refused value keeps the focus in its box, so the user cannot move on with Enter until it
    // is right.
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.casella(f.Btxt[1], QStringLiteral("16100"));
    g.tasto(forms::vbKeyReturn); // Enter is Down: on to the province
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    EXPECT_TESTO(f.StatusBar1.PanelText(1), " F4=Ricerca");
    g.casella(f.Btxt[2], QStringLiteral("ZZ"));
    g.tasto(forms::vbKeyReturn);
    ASSERT_EQ(risposte.shown().size(), 3u);
    EXPECT_TESTO(risposte.last().text, "PROVINCIA INESISTENTE");
    EXPECT_TESTO(risposte.last().title, "SARVEL - ERRORE N. 2");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[2]);
    g.casella(f.Btxt[2], QStringLiteral("GE"));
    g.tasto(forms::vbKeyReturn);
    EXPECT_TESTO(f.DesProv.Caption(), "GENOVA");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[3]);
    g.tasto(forms::vbKeyDown); // round to the postcode
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    g.tasto(forms::vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[3]);
    // Moving round through the boxes checks them again without a message, as postcode and province
    // are now valid.
    EXPECT_EQ(risposte.shown().size(), 3u);
    f.Combo1.setListIndex(7); // LIGURIA
    g.clic(f.Cmdv[1]);
    auto r = Localita_("NUOVA", "16100");
    EXPECT_TESTO(r.value("LocRegione").toString(), "LIG");
    EXPECT_TESTO(r.value("LocProvincia").toString(), "GE");
    // A prefix left empty is stored as one blank, while an empty region, further down, is stored
    // as an empty text.
    EXPECT_TESTO(r.value("LocPrefisso").toString(), " ");
    // From the menu the window stays open: the locality in the key box, the province kept.
    EXPECT_TRUE(f.Loaded());
    EXPECT_TESTO(f.Cod1.Text(), "NUOVA");
    EXPECT_TESTO(tables::localita.CapLocalita, "");
    EXPECT_TESTO(tables::localita.NomeLocalita, "");
    EXPECT_TESTO(tables::localita.ProvinciaLocalita, "GE");

    // The blank entry stores an empty region; a new postcode adds a second row.
    Codice(f, QStringLiteral("NUOVA"));
    f.Combo1.setListIndex(0);
    // The postcode is part of the row's key, so changing it does not rename the row shown: 16200
    // is inserted beside 16100, which keeps its region LIG.
    f.Btxt[1].setText(QStringLiteral("16200"));
    g.clic(f.Cmdv[1]);
    EXPECT_TESTO(Localita_("NUOVA", "16200").value("LocRegione").toString(), "");
    EXPECT_TESTO(Localita_("NUOVA", "16100").value("LocRegione").toString(), "LIG");
    EXPECT_EQ(Postcodes("NUOVA"), 2);
    // Back at level 0: the saves have left no transaction open.
    EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);

    // USCITA empties the three results.
    g.clic(f.Cmdv[0]);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TESTO(tables::localita.ProvinciaLocalita, "");
}

// A locality and postcode whose row this window never read (a new locality another copy stored
// meanwhile, or a postcode typed over the one shown) is not written over: told, and shown as
// stored.
TEST_F(Localita, ARowNeverReadUnderThePostcodeTypedIsNotWrittenOver)
{
    // In the first two cases the row appears behind the window's back; in the third it is the
    // 00199 row from SetUp, there from the start but not the one shown, which is 00118.
    const struct {
        const char* nome;
        const char* localita;
        int risposta; // to the insert question
        const char* cap;
        bool altraCopia; // the row stored by another copy after the window showed its own
    } casi[] = {
        {"a new locality", "NUOVA", forms::vbYes, "16100", true},
        {"another postcode of the locality shown", "ROMA", 0, "00150", true},
        {"a postcode stored before, never shown", "ROMA", 0, "00199", false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        AggLocalita f;
        Apri(f);
        // Answers and messages of the round before are dropped, so that each case counts its own.
        risposte.clear();
        Codice(f, QString::fromLatin1(c.localita), c.risposta);
        // A new locality asks to be inserted and a stored one does not, so the count is taken here
        // and the refusal must add exactly one message to it.
        const size_t domande = risposte.shown().size();
        if (c.altraCopia) {
            // Written after the window has read its own row, so nothing the window holds can tell
            // it that this key is now taken.
            const QString errore =
                testsupport::ScriveAltroProgramma(shared::avvio.PercorsoTabdog, QStringLiteral("LOCALITA"),
                                                  {QString::fromLatin1(c.localita), QString::fromLatin1(c.cap)},
                                                  {{QStringLiteral("LocLocalita"), QString::fromLatin1(c.localita)},
                                                   {QStringLiteral("LocCAP"), QString::fromLatin1(c.cap)},
                                                   {QStringLiteral("LocProvincia"), QStringLiteral("GE")},
                                                   {QStringLiteral("LocPrefisso"), QStringLiteral("010")}});
            ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        }
        const QVariantMap prima = Localita_(QString::fromLatin1(c.localita), QString::fromLatin1(c.cap));
        // Without a row here the comparison after the save would hold between two empty maps and
        // prove nothing.
        ASSERT_FALSE(prima.isEmpty());
        f.Btxt[tables::cCap].setText(QString::fromLatin1(c.cap));
        // MI and 02 differ from what is stored under the key (GE and 010, or RM and 06), so a row
        // written over would show in the comparison below.
        f.Btxt[tables::cProvincia].setText(QStringLiteral("MI"));
        f.Btxt[tables::cPrefisso].setText(QStringLiteral("02"));
        testsupport::Guida(f).clic(f.Cmdv[1]);
        ASSERT_EQ(risposte.shown().size(), domande + 1);
        EXPECT_TESTO(risposte.last().text.split('\n').value(0), "RECORD INSERITO DA UN ALTRO UTENTE");
        EXPECT_EQ(Localita_(QString::fromLatin1(c.localita), QString::fromLatin1(c.cap)), prima);
        // The box has dropped the 02 typed and shows the stored prefix, for example 010: the user
        // now sees the other row.
        EXPECT_TESTO(f.Btxt[tables::cPrefisso].Text(), prima.value("LocPrefisso").toString());
        // The refusal must also close the transaction of the save it gave up.
        EXPECT_EQ(dao::defaultWorkspace().transactionLevel(), 0);
        f.Unload();
    }
}

TEST_F(Localita, RegionOutsideTheTwentyIsKeptUnlessPicked)
{
    AggLocalita f;
    Apri(f);
    Codice(f, QStringLiteral("ZOLA"));
    // XYZ matches no line, so the combo falls on the blank one. Saved without touching it, the row
    // keeps XYZ; the blank line stores an empty region when it is picked, as for NUOVA above.
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    EXPECT_TESTO(f.Btxt[3].Text(), " "); // no prefix stored
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(Localita_("ZOLA", "40069").value("LocRegione").toString(), "XYZ");
    Codice(f, QStringLiteral("ZOLA"));
    f.Combo1.setListIndex(5); // EMILIA ROMAGNA
    testsupport::Guida(f).clic(f.Cmdv[1]);
    EXPECT_TESTO(Localita_("ZOLA", "40069").value("LocRegione").toString(), "EMI");
    f.Unload();
}

TEST_F(Localita, PickerHandsTheRowBackAndCloses)
{
    auto& l = tables::localita;
    // A name or a postcode set here before the window opens makes it a picker, so these must be
    // filled in ahead of Apri.
    l.NomeLocalita = QStringLiteral("ROMA");
    l.CapLocalita.clear();
    {
        AggLocalita f;
        Apri(f);
        EXPECT_TRUE(f.LocalitaPreimpostata());
        EXPECT_TESTO(f.Cod1.Text(), "ROMA");
        // The postcode was cleared, and the box shows that as a single blank.
        EXPECT_TESTO(f.Btxt[1].Text(), " ");
        Codice(f, QStringLiteral("ROMA"), 0, forms::vbKeyReturn);
        EXPECT_TESTO(f.Btxt[1].Text(), "00118");
        testsupport::Guida(f).clic(f.Cmdv[1]);
        // A picker closes once the row is confirmed, where the window opened from the menu stays
        // open. The caller then reads the three results.
        EXPECT_FALSE(f.Loaded());
        EXPECT_TESTO(l.CapLocalita, "00118");
        EXPECT_TESTO(l.NomeLocalita, "ROMA");
        EXPECT_TESTO(l.ProvinciaLocalita, "RM");
    }
    // Closed from the desktop: as USCITA, the results emptied.
    l.ProvinciaLocalita = QStringLiteral("RM");
    {
        // The name and postcode handed back by the block before are still set, so this window
        // opens as a picker again.
        AggLocalita f;
        Apri(f);
        ft::closeByUser(f);
        // Pending events are run before the window is checked, so that the closing has taken
        // effect.
        forms::DoEvents();
        EXPECT_FALSE(f.Loaded());
        EXPECT_TESTO(l.ProvinciaLocalita, "");
    }
    // Opened on a postcode (cut to the box's five characters): still a picker; USCITA empties all.
    l.NomeLocalita.clear();
    l.CapLocalita = QStringLiteral("0011899");
    AggLocalita f;
    Apri(f);
    EXPECT_TRUE(f.LocalitaPreimpostata());
    // "0011899" has seven characters; the first five, 00118, remain.
    EXPECT_TESTO(f.Btxt[1].Text(), "00118");
    EXPECT_TESTO(f.Cod1.Text(), "");
    testsupport::Guida(f).clic(f.Cmdv[0]);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TESTO(l.CapLocalita, "");
    EXPECT_TESTO(l.NomeLocalita, "");
    EXPECT_TESTO(l.ProvinciaLocalita, "");
}

TEST_F(Localita, LookupOfTheKeyBoxShowsTheChosenLocality)
{
    AggLocalita f;
    Apri(f);
    testsupport::Guida g(f, &risposte);
    QString cercato;
    // Plays the user in the lookup: when GesLocalita opens, it leaves the chosen code in the
    // shared search result and closes. It is set up before the F4 that opens the window.
    ft::ModalWindow<forms::Form> scelta("GesLocalita", [&](forms::Form& w) {
        shared::ricerche.CodiceRicerca = QStringLiteral("ROMA");
        w.Unload();
    });
    g.casella(f.Cod1, QStringLiteral("RO"));
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(scelta.runs(), 1);
    EXPECT_TESTO(f.Cod1.Text(), "ROMA");
    // The code chosen is looked up at once: the row is already shown, without Enter being pressed
    // in the key box.
    EXPECT_TESTO(f.Btxt[1].Text(), "00118");
    EXPECT_TESTO(f.Caption(), "VARIAZIONE LOCALITA'");
    EXPECT_EQ(f.ActiveControl(), &f.Btxt[1]);
    // The province's lookup: the code chosen and its description.
    ft::ModalWindow<forms::Form> provincia("GesTab", [&](forms::Form& w) {
        // The table asked for is noted while the lookup is open and compared after it has closed.
        cercato = shared::ricerche.NomeTabella;
        shared::ricerche.CodiceRicerca = QStringLiteral("MI");
        shared::ricerche.DescrizioneRicerca = QStringLiteral("MILANO");
        w.Unload();
    });
    // F4 acts on the box in focus, so the province must have it before the key is pressed.
    g.fuoco(f.Btxt[2]);
    g.tasto(forms::vbKeyF4);
    EXPECT_EQ(provincia.runs(), 1);
    EXPECT_TESTO(cercato, "PROVINCIE");
    EXPECT_TESTO(f.Btxt[2].Text(), "MI");
    // The description comes from the lookup's result together with the code.
    EXPECT_TESTO(f.DesProv.Caption(), "MILANO");
    EXPECT_TRUE(risposte.shown().empty());
    f.Unload();
}
