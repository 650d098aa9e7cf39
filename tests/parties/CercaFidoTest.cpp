// The account search window: the single match, the filters and the validity, the sort by a
// heading (also on a list scrolled to its end), the 300-row question, choosing and leaving.
#include "Fidi.h"
#include "parties/CercaFido.h"

#include <algorithm>

using namespace parties;
using aiuto::Conto;
using forms::test::ModalDriver;
namespace ft = forms::test;

namespace {

class RicercaFidi_ : public aiuto::DittaFidi {
protected:
    // Opens the search as a caller does, code and description passed in; `passi` runs in place
    // of the user when the window is shown. Returns whether it was shown.
    bool apri(const QString& codice, const QString& descrizione, const std::function<void(CercaFido&)>& passi = {})
    {
        shared::ricerche.CodiceRicerca = codice;
        shared::ricerche.DescrizioneRicerca = descrizione;
        ModalDriver d("CercaFido", [&](forms::Form& f) {
            if (passi)
                passi(static_cast<CercaFido&>(f));
            if (f.Loaded())
                static_cast<CercaFido&>(f).Unload();
        });
        bool prima = false;
        RicercaFidi([&] { prima = true; });
        EXPECT_EQ(prima, d.runs() == 1);
        return d.runs() == 1;
    }
    static QStringList codici(CercaFido& w)
    {
        QStringList r;
        for (int i = w.Elenco().PrimaRigaTrovata(); i < w.GridRic.Rows(); ++i)
            r << w.GridRic.TextMatrix(i, 0);
        return w.Elenco().HaRighe() ? r : QStringList();
    }
    static void doppio(CercaFido& w, int riga)
    {
        auto& g = w.GridRic;
        ft::dblClickAt(g, float(g.ColPos(1) + 100), float(g.RowPos(riga) + g.RowHeight(riga) / 2));
    }
};

} // namespace

TEST_F(RicercaFidi_, SingleMatchIsNeverShownTwoOpenOnTheList)
{
    conto({"ABC1", "PRIMO"});
    conto({"ABD1", "SECONDO"});
    conto({"ABD2", "TERZO"});
    EXPECT_FALSE(apri("ABC", ""));
    EXPECT_EQ(anagrafiche.fidi.CodiceFidoScelto, "ABC1");
    EXPECT_FALSE(anagrafiche.fidi.ContoDebitoScelto);

    aiuto::AzzeraParti();
    bool visto = apri("ABD", "", [&](CercaFido& w) {
        EXPECT_EQ(w.ActiveControl(), &w.GridRic);
        EXPECT_TRUE(w.Elenco().ModoGriglia);
        EXPECT_EQ(codici(w), (QStringList{"ABD1", "ABD2"}));
        EXPECT_TRUE(anagrafiche.fidi.CodiceFidoScelto.isEmpty());
        EXPECT_TRUE(w.Caption().startsWith("(01) RICERCA CONTI DI DEBITO      ")) << w.Caption().toStdString();
        EXPECT_EQ(w.GridRic.TextMatrix(0, 0), " CODICE");
        EXPECT_EQ(w.GridRic.TextMatrix(0, 3), "   IVA");
        EXPECT_EQ(w.GridRic.TextMatrix(0, 9), "MASSIMALE");
        EXPECT_EQ(w.GridRic.ColAlignment(1), forms::flexAlignLeftCenter);
        EXPECT_NEAR(w.GridRic.ColWidth(2), 3200, 15);
        EXPECT_GE(w.Width(), 11800);
        EXPECT_GE(w.Height(), 6000);
    });
    EXPECT_TRUE(visto);

    // No code and no description: nothing is searched until ESTRAI.
    aiuto::AzzeraParti();
    visto = apri("", "", [&](CercaFido& w) {
        EXPECT_EQ(w.GridRic.Rows(), 2);
        EXPECT_FALSE(w.Elenco().HaRighe());
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[1]);
        ft::click(w.CmdR[1]);
        EXPECT_EQ(codici(w), (QStringList{"ABC1", "ABD1", "ABD2"}));
    });
    EXPECT_TRUE(visto);
    EXPECT_TRUE(risposte.shown().empty());
}

TEST_F(RicercaFidi_, ValidityOwnFirmAndPartyFilters)
{
    const QDate oggi = aiuto::Oggi;
    aggiungi({7, "ROSSI SPA", "01234560991"});
    aggiungi({8, "VERDI SRL", "", "VRDMRA80A01H501U"});
    conto({"IERI", "A", 7, giorno(oggi.addDays(-1))});
    conto({"DOMANI", "B", 7, giorno(oggi.addDays(1))});
    conto({"ZERO", "C", 0, 0});
    conto({"NULLO", "D", 8, QVariant()});
    apri("", "", [&](CercaFido& w) {
        ft::click(w.CmdR[1]);
        EXPECT_EQ(codici(w), (QStringList{"DOMANI", "NULLO", "ZERO"}));
        ft::click(w.chkScaduti);
        EXPECT_EQ(codici(w), QStringList{"IERI"});
        ft::click(w.chkScaduti);
        EXPECT_EQ(codici(w), (QStringList{"DOMANI", "NULLO", "ZERO"}));

        // A party in box 3: its accounts, its VAT number and name; "Propri" cleared.
        ft::click(w.chkCliente);
        EXPECT_EQ(codici(w), QStringList{"ZERO"});
        testsupport::Guida g(w, &risposte);
        g.lascia(w.Btxt[3], "01234560991");
        EXPECT_EQ(w.chkCliente.Value(), forms::vbUnchecked);
        EXPECT_EQ(w.ClienteFiltro(), 7);
        EXPECT_EQ(w.Btxt[4].Text(), "ROSSI SPA");
        EXPECT_EQ(codici(w), QStringList{"DOMANI"});
        // By name in box 4: a party without VAT number shows its fiscal code.
        g.lascia(w.Btxt[4], "VERDI");
        EXPECT_EQ(w.Btxt[3].Text(), "VRDMRA80A01H501U");
        EXPECT_EQ(codici(w), QStringList{"NULLO"});
        // "Propri" blanks boxes 3 and 4.
        ft::click(w.chkCliente);
        EXPECT_EQ(w.Btxt[3].Text(), " ");
        EXPECT_EQ(w.Btxt[4].Text(), " ");
        EXPECT_EQ(w.ClienteFiltro(), 0);
        EXPECT_EQ(codici(w), QStringList{"ZERO"});
        EXPECT_TRUE(risposte.shown().empty());

        // A party not found: the error, the focus back to the box.
        w.Btxt[4].SetFocus();
        risposte.push(forms::vbOK);
        g.lascia(w.Btxt[4], "NESSUNO");
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "CLIENTE INTESTATARIO INESISTENTE");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 4");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[4]);
        w.Btxt[4].setText(" ");
        risposte.push(forms::vbOK);
        g.lascia(w.Btxt[3], "12345");
        EXPECT_EQ(risposte.last().title, "SARVEL - ERRORE N. 3");
        // The mouse on USCITA leaves the box unchecked.
        risposte.clear();
        g.clic(w.CmdR[0]);
    });
    EXPECT_TRUE(risposte.shown().empty());
}

// A party not found left by a click on USCITA closes the search with no message; left by a click
// on ESTRAI it is reported.
TEST_F(RicercaFidi_, AWrongPartyLeftByUscitaIsNotChecked)
{
    conto({"DOMANI", "B", 0, giorno(aiuto::Oggi.addDays(1))});
    conto({"ZERO", "C", 0, 0});
    for (const int pulsante : {0, 1}) { // USCITA, ESTRAI
        SCOPED_TRACE(pulsante);
        risposte.clear();
        risposte.push(forms::vbOK);
        bool aperta = false;
        apri("", "", [&](CercaFido& w) {
            testsupport::Guida g(w, &risposte);
            g.casella(w.Btxt[4], "NESSUNO");
            g.clic(w.CmdR[pulsante]);
            aperta = w.Loaded();
        });
        const auto& visti = risposte.shown();
        const bool segnalata = std::any_of(visti.begin(), visti.end(), [](const forms::ShownBox& b) {
            return b.text == "CLIENTE INTESTATARIO INESISTENTE";
        });
        EXPECT_EQ(segnalata, pulsante == 1);
        EXPECT_EQ(aperta, pulsante == 1);
    }
}

TEST_F(RicercaFidi_, HeadingSortsChoiceAndExit)
{
    conto({"C1", "X", 3, 0, 500, "000111A"});
    conto({"C2", "X", 1, 0, 100, "000123X"});
    conto({"C3", "X", 2, 0, 500, "000333C"});
    shared::ricerche.CodiceRicerca.clear();
    apri("C", "", [&](CercaFido& w) {
        testsupport::Guida(w).premi(w.GridRic, 0, 9); // MASSIMALE, left: ascending, ties by the owner
        EXPECT_EQ(codici(w), (QStringList{"C2", "C3", "C1"}));
        testsupport::Guida(w).premi(w.GridRic, 0, 9, forms::vbRightButton);
        EXPECT_EQ(codici(w), (QStringList{"C3", "C1", "C2"}));
        EXPECT_EQ(w.Elenco().ColonnaOrdineUsata, 9);
        doppio(w, 3);
    });
    EXPECT_EQ(anagrafiche.fidi.CodiceFidoScelto, "C2");
    ASSERT_TRUE(anagrafiche.fidi.ContoDebitoScelto);
    EXPECT_EQ(*anagrafiche.fidi.ContoDebitoScelto, "000123X");

    // Enter in the list chooses too; USCITA gives back the code passed in and no G code.
    aiuto::AzzeraParti();
    anagrafiche.fidi = {};
    apri("C", "", [&](CercaFido& w) {
        w.GridRic.setRow(2);
        ft::pressKey(forms::vbKeyReturn);
    });
    EXPECT_EQ(anagrafiche.fidi.CodiceFidoScelto, "C2");
    aiuto::AzzeraParti();
    anagrafiche.fidi = {};
    apri("C", "", [&](CercaFido& w) { ft::click(w.CmdR[0]); });
    EXPECT_EQ(anagrafiche.fidi.CodiceFidoScelto, "C");
    EXPECT_FALSE(anagrafiche.fidi.ContoDebitoScelto);
}

TEST_F(RicercaFidi_, QuestionAfter300RowsAndTheHeadingOfAScrolledList)
{
    conti(301);
    risposte.push(forms::vbNo);
    apri("F", "", [&](CercaFido& w) {
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Estratti 300 Conti di Debito! Continuo");
        EXPECT_EQ(risposte.last().title, "RICERCA Conti di Debito");
        EXPECT_EQ(risposte.last().buttons, forms::vbYesNo | forms::vbQuestion);
        EXPECT_EQ(w.Elenco().RigheTrovate(), 300);
        EXPECT_TRUE(anagrafiche.fidi.CodiceFidoScelto.isEmpty());

        // All 301 rows, the list scrolled to its end: its heading still sorts.
        risposte.push(forms::vbYes);
        ft::click(w.CmdR[1]);
        ASSERT_EQ(w.Elenco().RigheTrovate(), 301);
        w.GridRic.setTopRow(w.GridRic.Rows() - 1);
        forms::DoEvents();
        ASSERT_GT(w.GridRic.TopRow(), 250);
        risposte.push(forms::vbYes);
        testsupport::Guida(w).premi(w.GridRic, 0, 0, forms::vbRightButton);
        EXPECT_EQ(w.Elenco().ColonnaOrdineUsata, 0);
        EXPECT_EQ(w.Elenco().TastoOrdineUsato, forms::vbRightButton);
        EXPECT_EQ(w.GridRic.TextMatrix(1, 0), "F00301");
    });
}

TEST_F(RicercaFidi_, DescriptionPieceAndEmptyList)
{
    conto({"R1", "CONTO ROSSI SPA"});
    conto({"R2", "CONTO BIANCHI"});
    EXPECT_FALSE(apri("", "ROSSI"));
    EXPECT_EQ(anagrafiche.fidi.CodiceFidoScelto, "R1");

    aiuto::AzzeraParti();
    risposte.push(forms::vbOK);
    apri("NESSUNO", "", [&](CercaFido& w) {
        // Entering the empty list (at the opening): the message, the focus to box 2.
        ASSERT_EQ(risposte.shown().size(), 1u);
        EXPECT_EQ(risposte.last().text, "Nessun Conto di debito trovato!");
        EXPECT_EQ(risposte.last().title, "RICERCA FIDI");
        EXPECT_EQ(w.ActiveControl(), &w.Btxt[2]);
        // A double click there: entering the list says so again, the choice has nothing.
        risposte.push(forms::vbOK);
        risposte.push(forms::vbOK);
        doppio(w, 1);
        ASSERT_EQ(risposte.shown().size(), 3u);
        EXPECT_EQ(risposte.last().text, "Nessun Conto di debito da selezionare!");
        EXPECT_EQ(risposte.last().title, "RICERCA FIDI");
        EXPECT_TRUE(w.Loaded());
        ft::pressKey(forms::vbKeyF2);
    });
    EXPECT_EQ(anagrafiche.fidi.CodiceFidoScelto, "NESSUNO");
}

// The demo company's accounts: the firm's own, two of parties, one expired.
TEST(RicercaFidiDemo, Screenshot)
{
    testsupport::Ditta ditta(true);
    forms::ScriptedResponder risposte;
    shared::FissaOggi(aiuto::Oggi);
    QImage img;
    ModalDriver d("CercaFido", [&](forms::Form& f) {
        auto& w = static_cast<CercaFido&>(f);
        ft::click(w.CmdR[1]);
        EXPECT_EQ(w.Elenco().RigheTrovate(), 3);
        EXPECT_EQ(w.GridRic.TextMatrix(1, 2).trimmed(), "CALZATURIFICIO BRENTA SPA");
        img = aiuto::Fotografa(w, "CercaFido");
        ft::click(w.chkScaduti);
        EXPECT_EQ(w.GridRic.TextMatrix(1, 0), "BRENTA2019");
        w.Unload();
    });
    RicercaFidi();
    EXPECT_FALSE(img.isNull());
}
