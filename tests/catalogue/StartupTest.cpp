// The main window on a demo company: the catalogue list and its searches, the entry panel with its
// checks, pickers, confirm and deletion, two programs on one entry, and its picture.
#include "catalogue/dati/VociProva.h"
#include "shared/servizi/Stato.h"
#include "shared/accesso/Posizione.h"
#include "catalogue/dati/Catalogo.h"
#include "catalogue/RexTesta.h"
#include "catalogue/Startup.h"
#include "catalogue/Collegamenti.h"
#include "printing/PrintBol.h"
#include "printing/VediDoc.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoRicerca.h"
#include "support/tempdir.h"

#include "printing/Documenti.h"
#include "editor/FexTesta.h"
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "search/CercaboM.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Tasti.h"
#include "support/Ditta.h"
#include "support/Guida.h"
#include "support/RigaTenuta.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace catalogue;
namespace ft = forms::test;

using testsupport::AggiungiVociProva;

namespace {

// `n` export entries "PREFISSO 000", "PREFISSO 001"... described as the prefix, in one transaction.
void AggiungiVociNumerate(const QString& prefisso, int n, int cifre)
{
    dao::defaultWorkspace().beginTrans();
    for (int i = 0; i < n; ++i)
        shared::avvio.DbDogana->execute(
            QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', ?, ?)"),
            {prefisso + QStringLiteral(" %1").arg(i, cifre, 10, QLatin1Char('0')), prefisso});
    dao::defaultWorkspace().commitTrans();
}

class FinestraPrincipale : public ::testing::Test {
protected:
    void SetUp() override
    {
        AggiungiVociProva();
        Apri(QStringLiteral("E"));
    }
    void TearDown() override
    {
        if (s && s->Loaded())
            s->Unload();
        g.reset();
        s.reset();
        catalogue::ChiudiSelezioneCampi();
    }

    void Apri(const QString& direzione)
    {
        shared::AzzeraStatoProgramma();
        dao::resetDefaultWorkspace();
        shared::avvio.PercorsoIni = ditta.cartella() + QStringLiteral("SarvelEx.ini");
        shared::avvio.TipoImEx = direzione;
        s = std::make_unique<Startup>();
        g.emplace(*s, &r).caselle(s->Txt);
        ASSERT_TRUE(s->Load());
        s->Show();
        forms::DoEvents();
    }

    QStringList Codici() const
    {
        QStringList c;
        for (int i = 0; i < s->Lista.ListCount(); ++i)
            c << CodiceDaRiga(s->Lista.List(i), s->ModoRicerca);
        return c;
    }

    // A value of a catalogue row as stored.
    QVariant Valore(const QString& codice, const QString& campo, const QString& direzione = QStringLiteral("E"))
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT %1 FROM TabellaModelli WHERE DicImEx = ? AND DicCodice = ?").arg(campo),
            {direzione, codice});
        if (rs->eof())
            return QStringLiteral("<nessuna riga>");
        return rs->field(0).value();
    }

    QVariant ValoreTestata(qint32 chiave, const QString& campo)
    {
        auto rs = shared::avvio.DbDogana->openSnapshot(
            QStringLiteral("SELECT %1 FROM Modellobase WHERE BolKey = ?").arg(campo), {chiave});
        return rs->eof() ? QVariant(QStringLiteral("<nessuna riga>")) : rs->field(0).value();
    }

    // Opens an entry by typing its code and pressing the list's button.
    void ApriVoce(const QString& codice)
    {
        ft::typeText(codice, &s->CodTab);
        ASSERT_TRUE(s->cmd_r[0].Visible());
        g->clic(s->cmd_r[0]);
        ASSERT_EQ(s->PannelloAttivo, 2);
    }

    // Types into an entry box and leaves it with Enter (the check runs).
    void Scrivi(int box, const QString& testo)
    {
        g->riscrivi(box, testo);
        g->tasto(forms::vbKeyReturn);
    }

    testsupport::Ditta ditta;
    forms::ScriptedResponder r;
    std::unique_ptr<Startup> s;
    // The window driven as its user does, its entry boxes by index (made by Apri).
    std::optional<testsupport::Guida> g;
};

} // namespace

TEST_F(FinestraPrincipale, StartsOnTheCatalogueOfTheDirectionByCode)
{
    EXPECT_TRUE(s->Caption().startsWith(QStringLiteral("(01)     GESTIONE MODELLI DI BOLLA")));
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(s->ModoRicerca, RicercaCodice);
    EXPECT_TRUE(s->CodTab.hasFocus());
    EXPECT_EQ(s->CodTab.Text(), QString());
    EXPECT_FALSE(s->cmd_r[0].Visible());
    EXPECT_EQ(s->IETab.Caption(), QStringLiteral("Modello EXPORT"));
    EXPECT_EQ(Codici(), (QStringList{"AEREO", "MARITTIMO", "STANDARD", "STRADALE"}));
    EXPECT_EQ(s->Titolo.Caption(), TitoloCatalogo(RicercaCodice));
    EXPECT_EQ(s->Width(), shared::finestre.LarghezzaPrincipale);
    EXPECT_EQ(s->Height(), shared::finestre.AltezzaPrincipale);
    EXPECT_EQ(s->LarghezzaDettaglio, s->Pict2.Width() + 180);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    EXPECT_EQ(shared::avvio.ModoControllo, QStringLiteral("B"));
    EXPECT_EQ(printing::documenti.CodiciDocumento.size(), 16);
    EXPECT_EQ(shared::avvio.Tabulazione, QStringLiteral("\t"));
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(FinestraPrincipale, ImportDirectionListsOnlyItsOwnEntries)
{
    s->Unload();
    Apri(QStringLiteral("I"));
    EXPECT_EQ(Codici(), QStringList{"STANDARD"});
    EXPECT_EQ(s->IETab.Caption(), QStringLiteral("Modello EXPORT"));
}

TEST_F(FinestraPrincipale, LongCatalogueReadAsTheListIsScrolled)
{
    AggiungiVociNumerate(QStringLiteral("LINEA"), 300, 3);
    s->Unload();
    Apri(QStringLiteral("E"));
    const QStringList tutte = RigheCatalogo(shared::avvio.DbDogana, "E", "", RicercaCodice);
    ASSERT_EQ(tutte.size(), 304);
    // The rows the list shows, not the whole catalogue.
    const int lette = s->Lista.ListCount();
    EXPECT_GE(lette, s->Lista.visibleRows());
    EXPECT_LT(lette, 100);
    // Scrolled to its end, the list reads on; Down moves past the rows first read.
    ft::clickListItem(s->Lista, lette - 1);
    forms::DoEvents();
    ft::pressKey(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_GT(s->Lista.ListCount(), lette);
    EXPECT_EQ(s->Lista.ListIndex(), lette);
    s->Lista.fetchMore(-1);
    QStringList righe;
    for (int i = 0; i < s->Lista.ListCount(); ++i)
        righe << s->Lista.List(i);
    EXPECT_EQ(righe, tutte);
    // A keystroke reads again from the first row: by description, "LINEA" before the demo's.
    s->DescTab.setText(QStringLiteral("L"));
    EXPECT_EQ(s->ModoRicerca, RicercaDescrizione);
    EXPECT_EQ(CodiceDaRiga(s->Lista.List(0), RicercaDescrizione), QStringLiteral("LINEA 000"));
    EXPECT_LT(s->Lista.ListCount(), 100);
    EXPECT_EQ(s->cmd_r[0].Caption(), QStringLiteral("&SELEZIONA"));
    // A row taken far down, of a description many rows share, opens its own entry.
    ft::clickListItem(s->Lista, 0);
    forms::DoEvents();
    ft::pressKey(forms::vbKeyEnd);
    forms::DoEvents();
    ASSERT_EQ(CodiceDaRiga(s->Lista.Text(), RicercaDescrizione), QStringLiteral("LINEA 299"));
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(s->DescTab.Text(), QStringLiteral("LINEA"));
    ASSERT_EQ(s->Lista.ListCount(), 1);
    EXPECT_EQ(CodiceDaRiga(s->Lista.List(0), RicercaDescrizione), QStringLiteral("LINEA 299"));
    g->clic(s->cmd_r[0]);
    ASSERT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("LINEA 299"));
}

// End in the catalogue reads the last rows from the end of the catalogue, not every entry forward
// up to them: a few screens of rows read, the list holding them only.
TEST_F(FinestraPrincipale, EndReadsOnlyTheLastRowsFromTheEnd)
{
    AggiungiVociNumerate(QStringLiteral("VOCE"), 1500, 4);
    s->Unload();
    Apri(QStringLiteral("E"));
    for (const bool perDescrizione : {false, true}) {
        SCOPED_TRACE(perDescrizione ? "by description" : "by code");
        if (perDescrizione)
            s->DescTab.setText(QStringLiteral("V"));
        const int modo = perDescrizione ? RicercaDescrizione : RicercaCodice;
        ASSERT_LT(s->Lista.ListCount(), 100);
        ft::clickListItem(s->Lista, 0);
        forms::DoEvents();
        const qint64 prima = s->RigheLette();
        ft::pressKey(forms::vbKeyEnd);
        forms::DoEvents();
        EXPECT_LT(s->RigheLette() - prima, 100);
        EXPECT_EQ(CodiceDaRiga(s->Lista.Text(), modo), QStringLiteral("VOCE 1499"));
        EXPECT_EQ(s->Lista.ListIndex(), s->Lista.ListCount() - 1);
        // Only the rows read from the end are held.
        EXPECT_LT(s->Lista.ListCount(), 100);
        EXPECT_FALSE(s->Lista.startHeld());
        EXPECT_TRUE(s->Lista.endHeld());
        // Home reads the first rows again from the start.
        ft::pressKey(forms::vbKeyHome);
        forms::DoEvents();
        EXPECT_LT(s->Lista.ListCount(), 100);
        EXPECT_TRUE(s->Lista.startHeld());
        EXPECT_EQ(s->Lista.ListIndex(), 0);
    }
}

TEST_F(FinestraPrincipale, TypingInTheCodeBoxFiltersAndNamesTheButton)
{
    const struct {
        const char* testo;
        QStringList codici;
        const char* pulsante; // "" hidden
        int modo;
    } casi[] = {
        {"s", {"STANDARD", "STRADALE"}, "&SELEZIONA", 0},
        {"STA", {"STANDARD"}, "&MODIFICA", 2},
        {"ZZ", {}, "&AGGIUNGI", 1},
        {"D'A", {}, "&AGGIUNGI", 1},
    };
    for (const auto& c : casi) {
        s->CodTab.setText(QString());
        ft::typeText(QString::fromLatin1(c.testo), &s->CodTab);
        EXPECT_EQ(s->CodTab.Text(), QString::fromLatin1(c.testo).toUpper());
        EXPECT_EQ(Codici(), c.codici) << c.testo;
        EXPECT_EQ(s->cmd_r[0].Visible(), *c.pulsante != 0) << c.testo;
        if (*c.pulsante) {
            EXPECT_EQ(s->cmd_r[0].Caption(), QString::fromLatin1(c.pulsante)) << c.testo;
        }
        EXPECT_EQ(s->ModoDettaglio, c.modo) << c.testo;
    }
}

// A read refused because another program holds the database says so as a read, and the list
// never shows rows of another text meanwhile or afterwards.
TEST_F(FinestraPrincipale, ListReadRefusedShowsNoRowOfAnotherText)
{
    ASSERT_TRUE(Codici().contains(QStringLiteral("AEREO")));
    testsupport::DatabaseTenuto altro(shared::avvio.PercorsoDogana);
    ASSERT_TRUE(altro.pronto()) << altro.errori().toStdString();
    dao::defaultWorkspace().setBusyTimeout(200);
    QStringList durante;
    r.onShow = [&](const forms::ShownBox&) { durante = Codici(); };
    ft::typeText(QStringLiteral("S"), &s->CodTab);
    dao::defaultWorkspace().setBusyTimeout(10000);
    ASSERT_FALSE(r.shown().empty());
    EXPECT_EQ(r.last().text,
              QStringLiteral("Impossibile leggere. Il database è in uso da parte di un altro programma."));
    for (const QStringList& lista : {durante, Codici()})
        for (const QString& codice : lista)
            EXPECT_TRUE(codice.startsWith(QLatin1Char('S'))) << codice.toStdString();
    ASSERT_EQ(altro.lascia(), 0);
    s->CodTab.setText(QString());
    ft::typeText(QStringLiteral("S"), &s->CodTab);
    EXPECT_EQ(Codici(), QStringList({QStringLiteral("STANDARD"), QStringLiteral("STRADALE")}));
}

TEST_F(FinestraPrincipale, LeavingAnEmptySearchBoxSwitchesTheSearch)
{
    ft::pressKey(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_FALSE(s->CodTab.Visible());
    EXPECT_TRUE(s->DescTab.Visible());
    EXPECT_TRUE(s->DescTab.hasFocus());
    EXPECT_EQ(s->ModoRicerca, RicercaDescrizione);
    EXPECT_TRUE(s->Titolo.Caption().startsWith(QStringLiteral(" DESCRIZIONE")));
    EXPECT_EQ(Codici(), (QStringList{"STANDARD", "STRADALE", "AEREO", "MARITTIMO"}));
    EXPECT_FALSE(s->cmd_r[0].Visible());

    ft::typeText(QStringLiteral("NIENTE"), &s->DescTab);
    EXPECT_TRUE(Codici().isEmpty());
    EXPECT_FALSE(s->cmd_r[0].Visible());
    s->DescTab.setText(QString());
    ft::pressKey(forms::vbKeyTab);
    forms::DoEvents();
    EXPECT_TRUE(s->CodTab.Visible());
    EXPECT_TRUE(s->CodTab.hasFocus());
    EXPECT_EQ(s->ModoRicerca, RicercaCodice);
    EXPECT_EQ(Codici().size(), 4);
}

TEST_F(FinestraPrincipale, AnUnreadableCatalogueIsSaidOnceAndTheWindowStaysUsable)
{
    s->Unload();
    dao::defaultWorkspace()
        .openDatabase(ditta.cartella() + QStringLiteral("01/") + shared::FileDogana)
        ->execute("ALTER TABLE TabellaModelli DROP COLUMN DicAutorizzazione");
    int detti = 0;
    r.onShow = [&](const forms::ShownBox& b) {
        if (b.title != "ERRORE IN APERTURA TABELLA MODELLI")
            return;
        // A loop of messages is broken here, so that the case ends.
        if (++detti == 5)
            shared::avvio.DbDogana->execute("ALTER TABLE TabellaModelli ADD COLUMN DicAutorizzazione TEXT(16)");
    };
    Apri(QStringLiteral("E"));
    // The search boxes left, empty and not: the list is read again, nothing more is said.
    g->tasto(forms::vbKeyTab);
    g->tasto(forms::vbKeyTab);
    ft::typeText(QStringLiteral("A"), &s->CodTab);
    forms::DoEvents();
    r.onShow = nullptr;
    EXPECT_EQ(detti, 1);
    EXPECT_EQ(s->Lista.ListCount(), 0);
    EXPECT_TRUE(s->Loaded());
    // Readable again: the list is back.
    if (detti < 5)
        shared::avvio.DbDogana->execute("ALTER TABLE TabellaModelli ADD COLUMN DicAutorizzazione TEXT(16)");
    s->CodTab.setText(QString());
    forms::DoEvents();
    EXPECT_EQ(Codici(), (QStringList{"AEREO", "MARITTIMO", "STANDARD", "STRADALE"}));
    EXPECT_EQ(detti, 1);
}

TEST_F(FinestraPrincipale, ExistingEntryShowsEveryValue)
{
    ApriVoce(QStringLiteral("AEREO"));
    EXPECT_EQ(s->Width(), s->LarghezzaDettaglio);
    EXPECT_FALSE(s->Pict1.Visible());
    EXPECT_TRUE(s->Pict2.Visible());
    EXPECT_TRUE(s->cmdD[0].Visible());
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("AEREO"));
    EXPECT_EQ(s->DicIE.Caption(), QStringLiteral("EXPORT"));
    const char* attesi[] = {
        "", "ESPORTAZIONE VIA AEREA", "0", "0", "A01", "PS01", "30", "S", "MALPENSA", "S", "E", "MILANO", "MILANO"};
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(s->Txt[i].Text(), QString::fromLatin1(attesi[i])) << i;
    EXPECT_EQ(s->cmbAWB.Text(), QStringLiteral("SI"));
    EXPECT_EQ(s->lbAutor.Caption(), QStringLiteral("3456 K"));
    EXPECT_EQ(s->lbTipoProt.Caption(), QStringLiteral("Progressivo"));
    EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("AEREO"));
    EXPECT_TRUE(s->Txt[1].hasFocus());
    EXPECT_TRUE(r.shown().empty());
}

// An entry whose code another program stored longer than its column cannot be opened by its code:
// MODIFICA says so, naming the code, and adds no second entry.
TEST_F(FinestraPrincipale, UnCodicePiuLungoDellaColonnaERifiutatoDaModificaColSuoNome)
{
    // Written by another program of the suite, which checks no width.
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  shared::avvio.DbDogana->path(),
                  QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES "
                                 "('E', 'BIG3' || replace(hex(zeroblob(100000)), '00', 'K'), 'LUNGA');")),
              QString());
    ft::typeText(QStringLiteral("BIG3"), &s->CodTab);
    ASSERT_EQ(s->cmd_r[0].Caption(), QStringLiteral("&MODIFICA"));
    r.onShow = [this](const forms::ShownBox&) { r.push(forms::vbOK); };
    g->clic(s->cmd_r[0]);
    r.onShow = nullptr;
    EXPECT_NE(s->PannelloAttivo, 2);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_TRUE(r.last().text.contains(QStringLiteral("BIG3KKKKKKKKKKKKKKKK"))) << r.last().text.toStdString();
    EXPECT_TRUE(r.last().text.contains(QStringLiteral("100004"))) << r.last().text.toStdString();
    auto rs = shared::avvio.DbDogana->openSnapshot(
        QStringLiteral("SELECT count(*) FROM TabellaModelli WHERE DicCodice LIKE 'BIG3%'"), {});
    EXPECT_EQ(rs->field(0).toLong(), 1);
}

// A code exactly as wide as its column is an ordinary entry's, not one beyond the column (a code
// longer than its column: UnCodicePiuLungoDellaColonnaERifiutatoDaModificaColSuoNome).
TEST_F(FinestraPrincipale, UnCodiceLargoQuantoLaColonnaNonLaOltrepassa)
{
    auto& db = *shared::avvio.DbDogana;
    const int larghezza = db.fieldSize(QStringLiteral("TabellaModelli"), QStringLiteral("DicCodice"));
    ASSERT_GT(larghezza, 2);
    const QString codice = QStringLiteral("W") + QString(larghezza - 1, QChar(0x011E));
    db.execute(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', ?, 'X')"),
               {codice});
    EXPECT_EQ(catalogue::CodiceOltreColonna(QStringLiteral("E"), codice), QString());
}

// BOLLA and DISTINTA open the header window on the entry's base declarations, with the entry's
// code and description in its caption; a new model abandoned leaves the box as it was.
TEST_F(FinestraPrincipale, BollaAndDistintaOpenTheHeaderWindowOnTheEntry)
{
    const struct {
        int indice;
        const char* titolo;
    } casi[] = {{0, "  MODELLO BOLLA   "}, {1, "  MODELLO BOLLA CUMULATIVA  "}};
    ApriVoce(QStringLiteral("STANDARD"));
    for (const auto& c : casi) {
        const QString prima = s->Txt[c.indice + 2].Text();
        const QString atteso =
            QString::fromLatin1(c.titolo) + QStringLiteral("STANDARD - ") + s->Txt[1].Text().trimmed();
        int giri = 0;
        forms::test::ModalDriver driver("FexTesta", [&](forms::Form& finestra) {
            ++giri;
            EXPECT_EQ(finestra.Caption(), atteso);
            r.push(forms::vbYes); // CONFERMI L'ABBANDONO DELLA BOLLA?
            forms::test::click(static_cast<editor::FexTesta&>(finestra).CmdT[3]);
        });
        g->clic(s->cmdBolla[c.indice]);
        EXPECT_EQ(giri, 1) << c.indice;
        EXPECT_EQ(s->Txt[c.indice + 2].Text(), prima) << c.indice;
    }
}

TEST_F(FinestraPrincipale, ChangedEntryIsStoredAndTheListComesBack)
{
    ApriVoce(QStringLiteral("STANDARD"));
    Scrivi(1, QStringLiteral("ordinaria nuova"));
    Scrivi(5, QStringLiteral("PS01"));
    EXPECT_EQ(s->lbTipoProt.Caption(), QStringLiteral("Progressivo"));
    Scrivi(6, QStringLiteral("4x5"));
    EXPECT_EQ(s->Txt[6].Text(), QStringLiteral("45"));
    Scrivi(7, QStringLiteral("S"));
    Scrivi(8, QStringLiteral("linate"));
    s->cmbAWB.setListIndex(1);
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_TRUE(s->CodTab.hasFocus());
    EXPECT_EQ(Codici().size(), 4);
    EXPECT_EQ(Valore("STANDARD", "DicNome"), QStringLiteral("ORDINARIA NUOVA"));
    EXPECT_EQ(Valore("STANDARD", "DicSerieSemplificata"), QStringLiteral("PS01"));
    EXPECT_EQ(Valore("STANDARD", "DicDay"), QStringLiteral("P"));
    EXPECT_EQ(Valore("STANDARD", "DicGgLimite").toInt(), 45);
    EXPECT_EQ(Valore("STANDARD", "DicUtenteCod").toInt(), 1);
    EXPECT_EQ(Valore("STANDARD", "DicUtenteDes"), QStringLiteral("LINATE"));
    EXPECT_EQ(Valore("STANDARD", "DicAWB"), QStringLiteral("S"));
    EXPECT_EQ(Valore("STANDARD", "CmpTesta"), QString(100, QLatin1Char('T')));
    // The import entry with the same code is another row.
    EXPECT_EQ(Valore("STANDARD", "DicNome", "I"), QStringLiteral("IMPORTAZIONE ORDINARIA"));
}

// A paste into GG. LIMITE obeys its keys (digits, two of them): what it shows is what is stored.
TEST_F(FinestraPrincipale, APasteIntoGgLimiteIsWhatIsStored)
{
    const struct {
        const char* incollato;
        const char* mostrato;
    } casi[] = {{"-5", "7"}, {"1e5", "7"}, {"4 2", "7"}, {"123", "12"}, {"42", "42"}};
    ApriVoce(QStringLiteral("STANDARD"));
    const auto incolla = [this](const char* testo) {
        g->fuoco(6);
        s->Txt[6].setSelStart(0);
        s->Txt[6].setSelLength(int(s->Txt[6].Text().size()));
        QApplication::clipboard()->setText(QString::fromLatin1(testo));
        s->Txt[6].lineEdit()->paste();
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.incollato);
        Scrivi(6, QStringLiteral("7"));
        incolla(c.incollato);
        EXPECT_EQ(s->Txt[6].Text(), QString::fromLatin1(c.mostrato));
    }
    incolla("-5");
    g->tasto(forms::vbKeyReturn);
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(Valore("STANDARD", "DicGgLimite").toInt(), 42);
}

TEST_F(FinestraPrincipale, RemoteSendingWrittenByAnotherProgramIsStoredBackAsOne)
{
    shared::avvio.DbDogana->execute(QStringLiteral("UPDATE TabellaModelli SET DicUtenteCod = 7, DicDay = 'X' "
                                                   "WHERE DicCodice = 'AEREO'"));
    ApriVoce(QStringLiteral("AEREO"));
    EXPECT_EQ(s->Txt[7].Text(), QStringLiteral("S"));
    g->clic(s->cmdD[1]);
    EXPECT_EQ(Valore("AEREO", "DicUtenteCod").toInt(), 1);
    // The numbering letter is the series' own at every confirm.
    EXPECT_EQ(Valore("AEREO", "DicDay"), QStringLiteral("P"));
}

// The description (column 30) and the EDI user (column 12) another program stored longer: shown
// whole, and the entry's CONFERMA with nothing changed stores it keeping both as they were; a
// description typed over is stored as typed.
TEST_F(FinestraPrincipale, TestiPiuLunghiDelleColonneRestanoComeErano)
{
    const QString nome = QStringLiteral("ESPORTAZIONE VIA AEREA DA MALPENSA CARGO X"); // 42
    const QString utente = QStringLiteral("MALPENSA CARGO CITY");                      // 19
    ASSERT_EQ(testsupport::ScriveSenzaLarghezze(
                  shared::avvio.DbDogana->path(),
                  QStringLiteral("UPDATE TabellaModelli SET DicNome = '%1', DicUtenteDes = '%2' WHERE DicCodice = "
                                 "'AEREO' AND DicImEx = 'E';")
                      .arg(nome, utente)),
              QString());
    ApriVoce(QStringLiteral("AEREO"));
    EXPECT_EQ(s->Txt[1].Text(), nome);
    EXPECT_EQ(s->Txt[8].Text(), utente);
    // The EDI user's box, as wide as its 12 places, shows them all before the mark.
    ASSERT_FALSE(s->Txt[8].widget()->hasFocus());
    EXPECT_EQ(s->Txt[8].Shown(), utente.left(12) + QStringLiteral("\u2026"));
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore("AEREO", "DicNome"), nome);
    EXPECT_EQ(Valore("AEREO", "DicUtenteDes"), utente);
    ApriVoce(QStringLiteral("AEREO"));
    Scrivi(1, QStringLiteral("via aerea"));
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(Valore("AEREO", "DicNome"), QStringLiteral("VIA AEREA"));
    EXPECT_EQ(Valore("AEREO", "DicUtenteDes"), utente);
}

TEST_F(FinestraPrincipale, NewEntryStartsEmptyAndIsAdded)
{
    // An entry with its selection strings handled first: the new one must not inherit them.
    ApriVoce(QStringLiteral("AEREO"));
    g->clic(s->cmdD[2]);
    ASSERT_EQ(s->PannelloAttivo, 1);
    ApriVoce(QStringLiteral("NUOVO"));
    EXPECT_FALSE(s->cmdD[0].Visible());
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("NUOVO"));
    EXPECT_EQ(s->cmbAWB.Text(), QStringLiteral("NO"));
    EXPECT_EQ(s->Txt[7].Text(), QStringLiteral("N"));
    EXPECT_EQ(s->Txt[6].Text(), QStringLiteral("0"));
    EXPECT_EQ(s->Txt[5].Text(), QString());
    EXPECT_EQ(s->lbAutor.Caption(), QString());
    EXPECT_EQ(s->lbTipoProt.Caption(), QString());
    EXPECT_TRUE(catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpTesta.vuoto());
    Scrivi(1, QStringLiteral("MODELLO NUOVO"));
    Scrivi(9, QStringLiteral("N"));
    Scrivi(10, QStringLiteral("T"));
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore("NUOVO", "DicNome"), QStringLiteral("MODELLO NUOVO"));
    EXPECT_EQ(Valore("NUOVO", "DicDay"), QString());
    EXPECT_EQ(Valore("NUOVO", "DicAWB"), QStringLiteral("N"));
    EXPECT_EQ(Valore("NUOVO", "DicBolla").toInt(), 0);
    EXPECT_EQ(Valore("NUOVO", "DicDocFirma"), QStringLiteral("T"));
    EXPECT_EQ(Valore("NUOVO", "CmpTesta"), QString());
    EXPECT_EQ(Valore("NUOVO", "CmpPiede"), QString());
    EXPECT_EQ(Codici().size(), 5);
}

TEST_F(FinestraPrincipale, ResearchAbandonsTheChangeAndReleasesTheRow)
{
    ApriVoce(QStringLiteral("AEREO"));
    Scrivi(1, QStringLiteral("MAI SALVATA"));
    g->clic(s->cmdD[2]);
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore("AEREO", "DicNome"), QStringLiteral("ESPORTAZIONE VIA AEREA"));
    // Another program can edit the row now.
    dao::Workspace altro;
    auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
    auto rs = db->openTable(QStringLiteral("TabellaModelli"));
    rs->setIndex(QStringLiteral("primaria"));
    rs->seek(QStringLiteral("="), QVariantList{"E", "AEREO"});
    EXPECT_NO_THROW(rs->edit());
    rs->cancelUpdate();
}

TEST_F(FinestraPrincipale, DeletionAsksAndNoKeepsThePanel)
{
    ApriVoce(QStringLiteral("MARITTIMO"));
    r.push(forms::vbNo);
    g->clic(s->cmdD[0]);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MODELLO?"));
    EXPECT_EQ(r.last().title, QStringLiteral("HALVIT - CONFERMA"));
    EXPECT_EQ(r.last().buttons, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2);
    EXPECT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(Valore("MARITTIMO", "DicNome"), QStringLiteral("ESPORTAZIONE VIA MARE"));

    r.push(forms::vbYes);
    g->clic(s->cmdD[0]);
    EXPECT_EQ(r.shown().size(), 2u);
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore("MARITTIMO", "DicNome"), QStringLiteral("<nessuna riga>"));
    EXPECT_EQ(Codici(), (QStringList{"AEREO", "STANDARD", "STRADALE"}));
}

TEST_F(FinestraPrincipale, BoxChecksShowTheirMessageOnceAndKeepTheFocus)
{
    ApriVoce(QStringLiteral("STRADALE"));
    const struct {
        int box;
        const char* testo;
        const char* messaggio;
        const char* valido;
    } casi[] = {
        {4, "ZZZ", "AUTORIZZAZIONE EDI INESISTENTE", ""},
        {5, "NOPE", "SERIE P.S. INESISTENTE", ""},
        {7, "X", "INVIO DOCUMENTI REMOTI: SI O NO", "N"},
        {7, "", "INVIO DOCUMENTI REMOTI: SI O NO", "S"},
        {8, "A/B", MsgUtenteNonValido, ""},
        {8, "..", MsgUtenteNonValido, ""},
        {9, "X", "ESPONI I DATI DEL DESTINATARIO: SI O NO", "S"},
        {10, "X", "INDICARE CHI FIRMA IL CERTIFICATO", "E"},
    };
    for (const auto& c : casi) {
        r.clear();
        Scrivi(c.box, QString::fromLatin1(c.testo));
        ASSERT_EQ(r.shown().size(), 1u) << c.box << c.testo;
        EXPECT_EQ(r.last().text, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(r.last().buttons, forms::vbOKOnly);
        EXPECT_EQ(r.last().title, QStringLiteral("SarvelEx")); // no title of its own: the program's name
        EXPECT_TRUE(s->Txt[c.box].hasFocus()) << c.box;
        EXPECT_EQ(s->CampoCorrente(), c.box);
        if (c.box == 5) {
            EXPECT_EQ(s->lbAutor.Caption(), QStringLiteral("# #"));
        }
        s->Txt[c.box].setText(QString::fromLatin1(c.valido));
    }
    // Accepted values move on without a message.
    r.clear();
    Scrivi(7, QStringLiteral("n"));
    EXPECT_TRUE(s->Txt[8].hasFocus());
    Scrivi(4, QStringLiteral("b02"));
    EXPECT_TRUE(r.shown().empty());
    // Blank model numbers become 0; a blank description keeps the focus without a message.
    Scrivi(2, QString());
    EXPECT_EQ(s->Txt[2].Text(), QStringLiteral("0"));
    Scrivi(1, QString());
    EXPECT_TRUE(s->Txt[1].hasFocus());
    EXPECT_TRUE(r.shown().empty());
}

// A wrong box left by a click on USCITA or RICERCA is not checked; left by a click on CONFERMA it
// is reported.
TEST_F(FinestraPrincipale, AWrongBoxLeftByUscitaOrRicercaIsNotChecked)
{
    for (const int pulsante : {3, 2, 1}) { // USCITA, RICERCA, CONFERMA
        SCOPED_TRACE(pulsante);
        if (pulsante != 3) {
            if (s->Loaded())
                s->Unload();
            Apri(QStringLiteral("E"));
        }
        ApriVoce(QStringLiteral("STRADALE"));
        r.clear();
        g->riscrivi(7, QStringLiteral("X"));
        g->clic(s->cmdD[pulsante]);
        const auto& visti = r.shown();
        const bool segnalata = std::any_of(visti.begin(), visti.end(), [](const forms::ShownBox& b) {
            return b.text == "INVIO DOCUMENTI REMOTI: SI O NO";
        });
        EXPECT_EQ(segnalata, pulsante == 1);
        if (pulsante == 3) {
            EXPECT_FALSE(s->Loaded());
        } else if (pulsante == 2) {
            EXPECT_EQ(s->PannelloAttivo, 1);
        }
    }
}

// CONFERMA, clicked or pressed with Alt+C, never stores a box whose check fails: the panel stays
// on the box, the message said once, the row as it was.
TEST_F(FinestraPrincipale, ConfirmNeverStoresABoxInErrorByKeyOrClick)
{
    const struct {
        const char* voce; // an existing entry, or a new code
        int box;
        const char* testo;
        const char* colonna;
        const char* messaggio; // "" none (a blank description says nothing)
        const char* valido;    // the box mended
    } casi[] = {
        {"STRADALE", 1, "", "DicNome", "", "DESCRIZIONE NUOVA"},
        {"STRADALE", 9, "Q", "DicDocDest", "ESPONI I DATI DEL DESTINATARIO: SI O NO", "S"},
        {"STRADALE", 10, "Z", "DicDocFirma", "INDICARE CHI FIRMA IL CERTIFICATO", "T"},
        {"NUOVAVOCE", 1, "", "DicNome", "", "VOCE NUOVA"},
    };
    for (const bool tasto : {false, true}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.voce) + " box " + std::to_string(c.box) + (tasto ? " Alt+C" : " clic"));
            if (s->Loaded())
                s->Unload();
            Apri(QStringLiteral("E"));
            const QString codice = QString::fromLatin1(c.voce);
            const QVariant prima = Valore(codice, QString::fromLatin1(c.colonna));
            ApriVoce(codice);
            const auto conferma = [&](const char* testo) {
                g->riscrivi(c.box, QString::fromLatin1(testo));
                if (tasto)
                    g->tasto(forms::vbKeyC, forms::vbAltMask);
                else
                    g->clic(s->cmdD[1]);
            };
            r.clear();
            conferma(c.testo);
            EXPECT_EQ(s->PannelloAttivo, 2);
            EXPECT_TRUE(s->Txt[c.box].hasFocus());
            EXPECT_EQ(Valore(codice, QString::fromLatin1(c.colonna)), prima);
            const QString messaggio = QString::fromLatin1(c.messaggio);
            ASSERT_EQ(r.shown().size(), messaggio.isEmpty() ? 0u : 1u);
            if (!messaggio.isEmpty()) {
                EXPECT_EQ(r.last().text, messaggio);
            }
            // Mended, the same CONFERMA stores.
            conferma(c.valido);
            EXPECT_EQ(s->PannelloAttivo, 1);
            EXPECT_EQ(Valore(codice, QString::fromLatin1(c.colonna)).toString(), QString::fromLatin1(c.valido));
        }
    }
}

TEST_F(FinestraPrincipale, KeysMoveAlongTheBoxesAndDigitBoxesTakeDigitsOnly)
{
    ApriVoce(QStringLiteral("STANDARD"));
    ft::pressKey(forms::vbKeyUp);
    forms::DoEvents();
    EXPECT_TRUE(s->Txt[12].hasFocus());
    ft::pressKey(forms::vbKeyDown);
    forms::DoEvents();
    EXPECT_TRUE(s->Txt[1].hasFocus());
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_TRUE(s->Txt[2].hasFocus());
    s->Txt[2].setText(QString());
    ft::typeText(QStringLiteral("1a2"), &s->Txt[2]);
    EXPECT_EQ(s->Txt[2].Text(), QStringLiteral("12"));
    s->Txt[11].SetFocus();
    ft::pressKey(forms::vbKeyHome);
    forms::DoEvents();
    EXPECT_TRUE(s->Txt[1].hasFocus());
    // Enter in the last box moves on in tab order, to the first button.
    s->Txt[12].SetFocus();
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(s->ActiveControl(), &s->cmdD[0]);
    // Enter on a button presses nothing: not RICERCA, not USCITA.
    for (int b : {2, 3}) {
        s->cmdD[b].SetFocus();
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        ASSERT_TRUE(s->Loaded());
        EXPECT_EQ(s->PannelloAttivo, 2);
        EXPECT_EQ(s->ActiveControl(), &s->cmdD[b]);
    }
}

TEST_F(FinestraPrincipale, ModelNumberBoxTakesTheDeclarationChosenInTheSearch)
{
    auto& db = *shared::avvio.DbDogana;
    for (int chiave : {42, 43}) {
        db.execute("INSERT INTO Modellobase (BolKey, BolDataDichiarazione) VALUES (?, ?)", {chiave, QDate(2024, 1, 9)});
        db.execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (?, 1)", {chiave});
        db.execute("INSERT INTO BollaEsito (BolBaseRif) VALUES (?)", {chiave});
    }
    ApriVoce(QStringLiteral("STANDARD"));
    int giri = 0;
    ft::ModalWindow<search::CercaboM> ricerca("CercaboM", [&](search::CercaboM& w) {
        ++giri;
        ft::click(w.CmdR[2]);
        ASSERT_EQ(w.RigheRisultato(), 2);
        w.GridRic.SetFocus();
        forms::DoEvents();
        auto& griglia = w.GridRic;
        ft::mouseDownAt(griglia, float(griglia.ColPos(2) + 100), float(griglia.RowPos(2) + griglia.RowHeight(2) / 2));
        ft::mouseUp(griglia);
        forms::DoEvents();
        ft::click(w.CmdR[0]);
    });
    s->Txt[2].SetFocus();
    forms::DoEvents();
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    EXPECT_EQ(giri, 1);
    EXPECT_EQ(s->Txt[2].Text(), QStringLiteral("43")) << "the row clicked, not the first";
    EXPECT_TRUE(r.shown().empty());
}

// A declaration opened from the search lends its dates to nothing after it: a model created and
// printed afterwards is stored without that declaration date and prints today in box 54.
TEST_F(FinestraPrincipale, AModelCreatedAfterTheSearchCarriesNoDateOfTheDeclarationOpened)
{
    catalogue::CollegaFinestre();
    shared::FissaOggi(QDate(2026, 12, 17));
    auto& db = *shared::avvio.DbDogana;
    db.execute("INSERT INTO Modellobase (BolKey, BolDataDichiarazione, BolDataAccettazione, BolDichiarante)"
               " VALUES (42, ?, ?, 'STANDARD')",
               {QDate(2024, 3, 5), QDate(2024, 3, 5)});
    db.execute("INSERT INTO ModelloArticoli (BolBaseRif, Bol32Articolo) VALUES (42, 1)");
    db.execute("INSERT INTO ModelloPiede (BolBaseRif) VALUES (42)");
    db.execute("INSERT INTO BollaEsito (BolBaseRif) VALUES (42)");
    ApriVoce(QStringLiteral("STANDARD"));

    int testate = 0;
    ft::ModalDriver testata("FexTesta", [&](forms::Form& finestra) {
        auto& t = static_cast<editor::FexTesta&>(finestra);
        ++testate;
        if (testate == 1) {
            // Declaration 42, opened from the search and left as it is.
            EXPECT_EQ(shared::ricerca.DataLavoro, QDate(2024, 3, 5));
            r.push(forms::vbYes); // CONFERMI L'ABBANDONO DELLA BOLLA?
            ft::click(t.CmdT[3]);
            return;
        }
        // The new model: saved and printed, every forcible error forced.
        t.aperto().StampaDopoConferma = true;
        r.onShow = [this](const forms::ShownBox&) { r.push(forms::vbYes); };
        ft::click(t.CmdT[2]);
        r.onShow = nullptr;
    });
    ft::ModalWindow<search::CercaboM> ricerca("CercaboM", [&](search::CercaboM& w) {
        ft::click(w.CmdR[2]);
        ASSERT_EQ(w.RigheRisultato(), 1);
        w.GridRic.SetFocus();
        forms::DoEvents();
        ft::pressKey(forms::vbKeyReturn);
        forms::DoEvents();
        ft::click(w.CmdR[0]);
    });
    s->Txt[2].SetFocus();
    forms::DoEvents();
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    ASSERT_EQ(testate, 1);
    ASSERT_EQ(s->Txt[2].Text(), QStringLiteral("42"));

    ft::ModalWindow<printing::PrintBol> dialogo(
        "PrintBol", [](printing::PrintBol& w) { ft::click(w.Command1[printing::cmdVisualizza]); });
    QString stampato;
    ft::ModalWindow<printing::VediDoc> vista("VediDoc", [&](printing::VediDoc& w) {
        stampato = w.RichTextBox1.Text();
        ft::closeByUser(w);
    });
    s->Txt[2].setText(QStringLiteral("0"));
    g->clic(s->cmdBolla[0]);
    forms::DoEvents();
    ASSERT_EQ(testate, 2);
    EXPECT_EQ(dialogo.runs(), 1);
    ASSERT_EQ(vista.runs(), 1);
    const qint32 nuovo = s->Txt[2].Text().toInt();
    ASSERT_NE(nuovo, 0);
    ASSERT_NE(nuovo, 42);
    EXPECT_EQ(ValoreTestata(nuovo, QStringLiteral("BolDataDichiarazione")).toDate(), dao::zeroDate())
        << "no declaration's date on a model of the catalogue";
    EXPECT_TRUE(stampato.contains(QStringLiteral("17/12/2026"))) << stampato.toStdString();
    EXPECT_FALSE(stampato.contains(QStringLiteral("05/03/2024"))) << stampato.toStdString();
}

TEST_F(FinestraPrincipale, SeriesAndAuthorisationPickers)
{
    ApriVoce(QStringLiteral("STRADALE"));
    s->Txt[5].SetFocus();
    ft::typeText(QStringLiteral("PS"), &s->Txt[5]);
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    ASSERT_TRUE(s->List1.Visible());
    EXPECT_TRUE(s->List1.hasFocus());
    EXPECT_EQ(s->List1.ListCount(), 1); // load registers only, for export
    EXPECT_EQ(s->List1.ListIndex(), 0);
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_FALSE(s->List1.Visible());
    EXPECT_TRUE(s->Txt[5].hasFocus());
    EXPECT_EQ(s->Txt[5].Text(), QStringLiteral("PS01"));
    EXPECT_EQ(s->lbAutor.Caption(), QStringLiteral("3456 K"));
    EXPECT_EQ(s->lbTipoProt.Caption(), QStringLiteral("Progressivo"));

    s->Txt[4].SetFocus();
    s->Txt[4].setText(QStringLiteral("B"));
    ft::dblClick(s->Txt[4]);
    forms::DoEvents();
    ASSERT_TRUE(s->List2.Visible());
    EXPECT_EQ(s->List2.ListCount(), 2);
    EXPECT_EQ(s->List2.ListIndex(), 1); // the first row beginning with the box's text
    ft::dblClick(s->List2);
    forms::DoEvents();
    EXPECT_FALSE(s->List2.Visible());
    EXPECT_EQ(s->Txt[4].Text(), QStringLiteral("B02"));

    // Leaving a picker without a pick gives the box its own text back.
    ft::pressKey(forms::vbKeyF4);
    forms::DoEvents();
    ASSERT_TRUE(s->List2.Visible());
    s->Txt[1].SetFocus();
    forms::DoEvents();
    EXPECT_FALSE(s->List2.Visible());
    EXPECT_EQ(s->Txt[4].Text(), QStringLiteral("B02"));
    g->clic(s->cmdD[1]);
    EXPECT_EQ(Valore("STRADALE", "DicAutorizzazione"), QStringLiteral("B02"));
    EXPECT_EQ(Valore("STRADALE", "DicSerieSemplificata"), QStringLiteral("PS01"));
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(FinestraPrincipale, ConfirmGivesTheBaseDeclarationsSeriesAndAuthorisation)
{
    auto& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("INSERT INTO Modellobase (BolKey, BolDFS, BolSeriePS, Bol07Autorizzazione) "
                              "VALUES (123, 'N', '', ''), (124, 'N', 'OLD', 'OLD')"));
    ApriVoce(QStringLiteral("AEREO"));
    Scrivi(2, QStringLiteral("123"));
    s->Txt[3].setText(QStringLiteral("12A")); // pasted
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(Valore("AEREO", "DicBolla").toInt(), 123);
    EXPECT_EQ(Valore("AEREO", "DicDistinta").toInt(), 0);
    EXPECT_EQ(ValoreTestata(123, "BolSeriePS"), QStringLiteral("PS01"));
    EXPECT_EQ(ValoreTestata(123, "BolDFS"), QStringLiteral("S"));
    EXPECT_EQ(ValoreTestata(123, "Bol07Autorizzazione"), QStringLiteral("A01"));
    EXPECT_EQ(ValoreTestata(124, "BolSeriePS"), QStringLiteral("OLD"));
    EXPECT_FALSE(catalogue::sceltaCampi.Bolla.tabelle.TabTestataAperta);

    // Series emptied: the declaration's series goes, its simplified flag stays.
    ApriVoce(QStringLiteral("AEREO"));
    Scrivi(5, QString());
    EXPECT_EQ(s->lbAutor.Caption(), QString());
    Scrivi(3, QStringLiteral("999")); // no declaration has it: stored all the same
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty());
    EXPECT_EQ(ValoreTestata(123, "BolSeriePS"), QString());
    EXPECT_EQ(ValoreTestata(123, "BolDFS"), QStringLiteral("S"));
    EXPECT_EQ(Valore("AEREO", "DicDistinta").toInt(), 999);
    EXPECT_EQ(Valore("AEREO", "DicDay"), QString());
    EXPECT_EQ(ValoreTestata(999, "BolKey"), QStringLiteral("<nessuna riga>"));
}

// A series or authorisation table that cannot be read is said once, and what the panel could not
// read back is never stored blank: the entry keeps its numbering letter (also one never stored),
// and another series that cannot be read is not stored.
TEST_F(FinestraPrincipale, UnreadableSeriesOrAuthorisationsKeepTheStoredValues)
{
    auto& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("ALTER TABLE TabellaSerieSemplificata RENAME TO SerieAltrove"));
    const auto apriSenzaSerie = [&] {
        r.clear();
        ApriVoce(QStringLiteral("AEREO"));
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.last().text, QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"));
        EXPECT_EQ(s->lbTipoProt.Caption(), QString());
        r.clear();
    };
    for (const QVariant& giorno : {QVariant(QStringLiteral("P")), QVariant()}) {
        SCOPED_TRACE(giorno.toString().toStdString());
        db.execute(QStringLiteral("UPDATE TabellaModelli SET DicSerieSemplificata = 'PS01', DicDay = ? "
                                  "WHERE DicImEx = 'E' AND DicCodice = 'AEREO'"),
                   {giorno});
        apriSenzaSerie();
        Scrivi(1, QStringLiteral("via aerea"));
        g->clic(s->cmdD[1]);
        EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
        EXPECT_EQ(s->PannelloAttivo, 1);
        EXPECT_EQ(Valore("AEREO", "DicNome"), QStringLiteral("VIA AEREA"));
        EXPECT_EQ(Valore("AEREO", "DicDay"), giorno);
        EXPECT_EQ(Valore("AEREO", "DicSerieSemplificata"), QStringLiteral("PS01"));
    }

    // The entry's own series, left: said, and the focus goes on.
    apriSenzaSerie();
    s->Txt[5].SetFocus();
    forms::DoEvents();
    g->tasto(forms::vbKeyReturn);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"));
    EXPECT_TRUE(s->Txt[6].hasFocus());
    g->clic(s->cmdD[2]); // RICERCA

    // Another series: one box, the box stays in error, CONFERMA stores nothing.
    apriSenzaSerie();
    Scrivi(5, QStringLiteral("PS02"));
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().text, QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"));
    EXPECT_TRUE(s->Txt[5].hasFocus());
    r.clear();
    g->clic(s->cmdD[1]);
    EXPECT_EQ(s->PannelloAttivo, 2);
    ASSERT_EQ(r.shown().size(), 1u); // the box's check and the refusal say it once
    EXPECT_EQ(r.last().text, QStringLiteral("ERRORE IN APERTURA TABELLA SERIE PS"));
    EXPECT_TRUE(s->Txt[5].hasFocus());
    EXPECT_EQ(Valore("AEREO", "DicSerieSemplificata"), QStringLiteral("PS01"));
    // Emptied, it needs no reading: stored with no numbering.
    r.clear();
    Scrivi(5, QString());
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(Valore("AEREO", "DicSerieSemplificata"), QString());
    EXPECT_EQ(Valore("AEREO", "DicDay"), QString());

    // The authorisations: their own message and no second box.
    shared::avvio.DbTabdog->execute(QStringLiteral("ALTER TABLE TabellaAutorizzEDI RENAME TO AutorizzAltrove"));
    ApriVoce(QStringLiteral("AEREO"));
    r.clear();
    Scrivi(4, QStringLiteral("B02"));
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("ERRORE IN APERTURA TABELLA AUTORIZZAZIONI"));
    EXPECT_TRUE(s->Txt[4].hasFocus());
}

// An entry another copy is editing is refused where it is asked for: the search panel stays as it
// was, nothing is created, and the window's keys work on.
TEST_F(FinestraPrincipale, EntryHeldByAnotherProgramKeepsTheSearchPanel)
{
    dao::Workspace altro;
    auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
    auto suo = db->openTable(QStringLiteral("TabellaModelli"));
    suo->setIndex(QStringLiteral("primaria"));
    suo->seek(QStringLiteral("="), QVariantList{"E", "AEREO"});
    suo->edit();
    const auto modelli = [] {
        return shared::avvio.DbDogana->openSnapshot(QStringLiteral("SELECT COUNT(*) FROM Modellobase"))
            ->field(0)
            .toLong();
    };
    const auto prima = modelli();

    const struct {
        const char* strada;
        std::function<void()> apri;
        forms::Control* fuoco;
    } strade[] = {
        {"MODIFICA", [this] { g->clic(s->cmd_r[0]); }, &s->CodTab},
        {"double click on the row",
         [this] {
             ft::clickListItem(s->Lista, 0);
             ft::dblClick(s->Lista);
             forms::DoEvents();
         },
         &s->Lista},
    };
    for (const auto& strada : strade) {
        SCOPED_TRACE(strada.strada);
        s->CodTab.SetFocus();
        s->CodTab.setText(QString());
        ft::typeText(QStringLiteral("AEREO"), &s->CodTab);
        r.clear();
        strada.apri();
        ASSERT_EQ(r.shown().size(), 1u);
        EXPECT_EQ(r.last().title, QStringLiteral("SARVEL: ERRORE EDIT"));
        EXPECT_TRUE(r.last().text.contains(QStringLiteral("3260")));
        EXPECT_EQ(s->PannelloAttivo, 1);
        EXPECT_TRUE(s->Pict1.Visible());
        EXPECT_FALSE(s->Pict2.Visible());
        EXPECT_EQ(Codici(), QStringList{"AEREO"});
        EXPECT_EQ(s->CodTab.Text(), QStringLiteral("AEREO"));
        EXPECT_TRUE(s->cmd_r[0].Visible());
        EXPECT_EQ(s->cmd_r[0].Caption(), QStringLiteral("&MODIFICA"));
        EXPECT_EQ(s->ActiveControl(), strada.fuoco);
        EXPECT_EQ(modelli(), prima);
        EXPECT_EQ(Valore("AEREO", "DicNome"), QStringLiteral("ESPORTAZIONE VIA AEREA"));
    }

    // Enter in the code box moves on as before the refusal.
    s->CodTab.SetFocus();
    forms::DoEvents();
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_FALSE(s->CodTab.hasFocus());

    // The other copy lets go: the same command opens the entry, and F2 closes the window.
    suo->cancelUpdate();
    r.clear();
    g->clic(s->cmd_r[0]);
    EXPECT_TRUE(r.shown().empty());
    ASSERT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(s->Txt[1].Text(), QStringLiteral("ESPORTAZIONE VIA AEREA"));
    ft::pressKey(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_FALSE(s->Loaded());
}

TEST_F(FinestraPrincipale, StoreRefusedByTheDatabaseKeepsThePanelAndRetries)
{
    ApriVoce(QStringLiteral("DOPPIO"));
    Scrivi(1, QStringLiteral("PRIMA"));
    // Another program adds the same code meanwhile.
    {
        dao::Workspace altro;
        auto db = altro.openDatabase(shared::avvio.PercorsoDogana);
        db->execute(
            QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES ('E', 'DOPPIO', 'SUA')"));
    }
    g->clic(s->cmdD[1]);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("SARVEL: ERRORE UPDATE"));
    EXPECT_TRUE(r.last().text.contains(QStringLiteral("3022")));
    EXPECT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(Valore("DOPPIO", "DicNome"), QStringLiteral("SUA"));
    // The other program's row goes: the same confirm now adds this one.
    shared::avvio.DbDogana->execute(QStringLiteral("DELETE FROM TabellaModelli WHERE DicCodice = 'DOPPIO'"));
    g->clic(s->cmdD[1]);
    EXPECT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore("DOPPIO", "DicNome"), QStringLiteral("PRIMA"));
}

// Another program writing the models database: CONFERMA waits with the hourglass, the refusal
// comes with the pointer back, and the entry stays on its panel.
TEST_F(FinestraPrincipale, ConfirmWaitingForAnotherProgramShowsTheHourglass)
{
    ApriVoce(QStringLiteral("STANDARD"));
    Scrivi(1, QStringLiteral("ordinaria nuova"));
    int alMessaggio = -1;
    r.clear();
    r.onShow = [&](const forms::ShownBox&) {
        if (alMessaggio < 0)
            alMessaggio = forms::Screen::MousePointer();
    };
    {
        testsupport::FileInScrittura altro(shared::avvio.PercorsoDogana);
        dao::defaultWorkspace().setBusyTimeout(1000);
        EXPECT_TRUE(testsupport::ClessidraDurante([&] { g->clic(s->cmdD[1]); }));
        dao::defaultWorkspace().setBusyTimeout(10000);
    }
    ASSERT_FALSE(r.shown().empty());
    EXPECT_TRUE(r.shown().front().text.contains(QStringLiteral("3218"))) << r.shown().front().text.toStdString();
    EXPECT_EQ(alMessaggio, forms::vbDefault);
    EXPECT_EQ(forms::Screen::MousePointer(), forms::vbDefault);
    EXPECT_EQ(s->PannelloAttivo, 2);
    EXPECT_NE(Valore("STANDARD", "DicNome"), QStringLiteral("ORDINARIA NUOVA"));
}

TEST_F(FinestraPrincipale, BaseDeclarationHeldByAnotherProgramIsReportedAndKept)
{
    auto& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("INSERT INTO Modellobase (BolKey, BolDFS, BolSeriePS) VALUES (123, 'N', '')"));
    dao::Workspace altro;
    auto suoDb = altro.openDatabase(shared::avvio.PercorsoDogana);
    auto suo = suoDb->openTable(QStringLiteral("Modellobase"));
    suo->setIndex(QStringLiteral("primaria"));
    suo->seek(QStringLiteral("="), 123);
    suo->edit();

    ApriVoce(QStringLiteral("AEREO"));
    Scrivi(2, QStringLiteral("123"));
    g->clic(s->cmdD[1]);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_TRUE(r.last().text.startsWith(QStringLiteral("ERRORE EDIT\nBOLLA 123\nErrore:  3260 - ")));
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore("AEREO", "DicBolla").toInt(), 123);
    suo->cancelUpdate();
    EXPECT_EQ(ValoreTestata(123, "BolSeriePS"), QString());
}

TEST_F(FinestraPrincipale, TakenRowOpensItsOwnEntryAlsoWithTheSameDescription)
{
    auto& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES "
                              "('E', 'D1', 'STESSA DESCRIZIONE'), ('E', 'D2', 'STESSA DESCRIZIONE')"));
    ft::pressKey(forms::vbKeyTab);
    forms::DoEvents();
    ft::typeText(QStringLiteral("STESSA"), &s->DescTab);
    ASSERT_EQ(Codici(), (QStringList{"D1", "D2"}));
    ft::clickListItem(s->Lista, 1);
    ft::dblClick(s->Lista);
    forms::DoEvents();
    // The list keeps the row taken; its button opens it.
    ASSERT_EQ(Codici(), QStringList{"D2"});
    EXPECT_TRUE(s->Lista.hasFocus());
    g->clic(s->cmd_r[0]);
    ASSERT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("D2"));
}

TEST_F(FinestraPrincipale, TakingACodeThatBeginsAnotherKeepsItAloneInTheList)
{
    auto& db = *shared::avvio.DbDogana;
    db.execute(QStringLiteral("INSERT INTO TabellaModelli (DicImEx, DicCodice, DicNome) VALUES "
                              "('E', 'AB', 'PRIMA'), ('E', 'ABC', 'SECONDA')"));
    ft::typeText(QStringLiteral("A"), &s->CodTab);
    ASSERT_EQ(Codici(), (QStringList{"AB", "ABC", "AEREO"}));
    ft::clickListItem(s->Lista, 0);
    ft::pressKey(forms::vbKeyReturn);
    forms::DoEvents();
    EXPECT_EQ(Codici(), QStringList{"AB"});
    EXPECT_EQ(s->Lista.ListIndex(), 0);
    EXPECT_TRUE(s->Lista.hasFocus());
    g->clic(s->cmd_r[0]);
    ASSERT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("AB"));

    // A unique code taken from the list opens at once.
    g->clic(s->cmdD[2]);
    ft::clickListItem(s->Lista, 2);
    ft::dblClick(s->Lista);
    forms::DoEvents();
    ASSERT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("AEREO"));
}

TEST_F(FinestraPrincipale, ButtonAfterSeveralRowsOpensTheSelectedRowOnly)
{
    ft::typeText(QStringLiteral("S"), &s->CodTab);
    ASSERT_EQ(s->cmd_r[0].Caption(), QStringLiteral("&SELEZIONA"));
    g->clic(s->cmd_r[0]);
    EXPECT_TRUE(s->Lista.hasFocus());
    ft::clickListItem(s->Lista, 1);
    g->clic(s->cmd_r[0]); // the list lost the focus: "&MODIFICA" without a row taken
    ASSERT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(s->DicKod.Text(), QStringLiteral("STRADALE"));
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(FinestraPrincipale, FieldSelectionServesTheEntryInHandOnly)
{
    ApriVoce(QStringLiteral("AEREO"));
    g->clic(s->cmdRiquadri[1]);
    ASSERT_TRUE(SelezioneCampiAperta());
    EXPECT_EQ(sceltaCampi.RiquadriDistinta, 1);
    EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("AEREO"));
    // A box turned over and not yet confirmed.
    RexTesta& w = FinestraTesta();
    const QString prima = Valore(QStringLiteral("AEREO"), QStringLiteral("CmpTesta")).toString();
    w.tasti().imposta(10);
    w.CambiaSelezione();
    // Back to the list: the field-selection windows stay open with what was turned over.
    g->clic(s->cmdD[2]);
    ASSERT_EQ(s->PannelloAttivo, 1);
    EXPECT_TRUE(SelezioneCampiAperta());
    EXPECT_TRUE(r.shown().empty());
    // Opening the same entry again keeps them.
    ApriVoce(QStringLiteral("AEREO"));
    EXPECT_TRUE(SelezioneCampiAperta());
    EXPECT_TRUE(r.shown().empty());
    g->clic(s->cmdD[2]);
    // Another entry asks first: No keeps the windows and the search panel.
    r.push(forms::vbNo);
    ft::typeText(QStringLiteral("STANDARD"), &s->CodTab);
    g->clic(s->cmd_r[0]);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("SARVEL - SELEZIONE CAMPI"));
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_TRUE(SelezioneCampiAperta());
    // Confirmed into the entry the windows serve: without a base declaration every box is
    // excluded, so the cumulative letters "T" become "S", but for the box turned over.
    ft::click(w.cmdOK);
    forms::DoEvents();
    EXPECT_FALSE(SelezioneCampiAperta());
    const QString dopo = Valore(QStringLiteral("AEREO"), QStringLiteral("CmpTesta")).toString();
    EXPECT_EQ(prima.mid(8, 3), QStringLiteral("TTT"));
    EXPECT_EQ(dopo.mid(8, 3), QStringLiteral("STS"));

    // Yes closes them without storing.
    s->CodTab.setText(QString());
    ApriVoce(QStringLiteral("AEREO"));
    g->clic(s->cmdRiquadri[1]);
    ASSERT_TRUE(SelezioneCampiAperta());
    g->clic(s->cmdD[2]);
    r.push(forms::vbYes);
    ApriVoce(QStringLiteral("STANDARD"));
    EXPECT_FALSE(SelezioneCampiAperta());
    g->clic(s->cmdRiquadri[0]);
    ASSERT_TRUE(SelezioneCampiAperta());
    EXPECT_EQ(sceltaCampi.RiquadriDistinta, 0);
    // The unload closes them before it releases the databases.
    g->clic(s->cmdD[3]);
    EXPECT_FALSE(s->Loaded());
    EXPECT_FALSE(SelezioneCampiAperta());
    EXPECT_FALSE(shared::tabelleComuni.TabModelliAperta);
    EXPECT_FALSE(shared::avvio.DbDogana);
}

// The declaration search's box 6 takes another entry's code for its own filter: the
// field-selection windows and DISTINTA of the entry shown still store into that entry.
TEST_F(FinestraPrincipale, TheSearchLeavesTheEntryInHandToTheWindowsThatShowIt)
{
    ApriVoce(QStringLiteral("STANDARD"));
    g->clic(s->cmdRiquadri[0]);
    ASSERT_TRUE(SelezioneCampiAperta());
    RexTesta& w = FinestraTesta();
    EXPECT_TRUE(w.Caption().endsWith(QStringLiteral("'STANDARD'")));
    const QString aereo = Valore(QStringLiteral("AEREO"), QStringLiteral("CmpTesta")).toString();
    const QString standard = Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpTesta")).toString();
    int giri = 0;
    ft::ModalWindow<search::CercaboM> ricerca("CercaboM", [&](search::CercaboM& c) {
        ++giri;
        c.Btxt[search::cModello].SetFocus();
        forms::DoEvents();
        ft::typeText(QStringLiteral("AEREO"), &c.Btxt[search::cModello]);
        ft::pressKey(forms::vbKeyReturn, 0, &c.Btxt[search::cModello]);
        forms::DoEvents();
        EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("AEREO"));
        ft::click(c.CmdR[0]); // USCITA
    });
    s->Txt[2].SetFocus();
    forms::DoEvents();
    ft::pressKey(forms::vbKeyF4, 0, &s->Txt[2]);
    forms::DoEvents();
    ASSERT_EQ(giri, 1);
    EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("STANDARD"));

    // A box turned over and confirmed: STANDARD's letters change, AEREO's stay, also when the
    // code in hand is another entry's (a base declaration that names it was read meanwhile).
    shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
    w.tasti().imposta(10);
    w.CambiaSelezione();
    ft::click(w.cmdOK);
    forms::DoEvents();
    EXPECT_EQ(Valore(QStringLiteral("AEREO"), QStringLiteral("CmpTesta")).toString(), aereo);
    EXPECT_NE(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpTesta")).toString(), standard);

    // A new cumulative declaration made from the panel is STANDARD's, whatever code the last
    // window read (the search, or a base declaration another entry names).
    shared::avvio.CodiceDichiarante = QStringLiteral("AEREO");
    s->Txt[3].setText(QStringLiteral("0"));
    QString dichiarante;
    forms::test::ModalDriver testata("FexTesta", [&](forms::Form& finestra) {
        dichiarante = shared::avvio.DbDogana
                          ->openSnapshot(QStringLiteral("SELECT BolDichiarante FROM Modellobase WHERE BolKey = "
                                                        "(SELECT MAX(BolKey) FROM Modellobase)"))
                          ->field(0)
                          .text();
        r.push(forms::vbYes); // CONFERMI L'ABBANDONO DELLA BOLLA?
        forms::test::click(static_cast<editor::FexTesta&>(finestra).CmdT[3]);
    });
    g->clic(s->cmdBolla[1]);
    EXPECT_EQ(testata.runs(), 1);
    EXPECT_EQ(dichiarante.trimmed(), QStringLiteral("STANDARD"));
}

// An entry whose base declaration names another entry: its field selection shows and stores its
// own letters, never those of the entry the declaration names, by its CONFERMA and by the panel's.
TEST_F(FinestraPrincipale, TheFieldSelectionShowsAndStoresTheEntrysOwnLetters)
{
    const QString tutte = QString(100, QLatin1Char('T'));
    const QString standard = QStringLiteral("C") + QString(99, QLatin1Char('T'));
    shared::avvio.DbDogana->execute(
        QStringLiteral("UPDATE TabellaModelli SET CmpTesta = ? WHERE DicImEx = 'E' AND DicCodice = 'STANDARD'"),
        {standard});
    shared::avvio.DbDogana->execute(QStringLiteral("INSERT INTO Modellobase (BolKey, BolDichiarante, "
                                                   "Bol02SpeditorePiva) VALUES (100, 'STANDARD', '01234567890')"));
    ApriVoce(QStringLiteral("AEREO"));
    Scrivi(2, QStringLiteral("100"));
    for (const bool conferma : {true, false}) {
        SCOPED_TRACE(conferma ? "CONFERMA" : "USCITA, then the panel's CONFERMA");
        g->clic(s->cmdRiquadri[0]);
        ASSERT_TRUE(SelezioneCampiAperta());
        RexTesta& w = FinestraTesta();
        EXPECT_TRUE(w.Caption().endsWith(QStringLiteral("'AEREO'")));
        EXPECT_EQ(w.Txt[1].Text(), QStringLiteral("01234567890"));
        EXPECT_TRUE(w.Selezionato(1)) << "AEREO's letter T, not STANDARD's C";
        EXPECT_EQ(shared::avvio.CodiceDichiarante, QStringLiteral("AEREO"));
        ft::click(conferma ? w.cmdOK : w.cmdEND);
        forms::DoEvents();
        EXPECT_FALSE(SelezioneCampiAperta());
        EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
        EXPECT_EQ(Valore(QStringLiteral("AEREO"), QStringLiteral("CmpTesta")).toString(), tutte);
        EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpTesta")).toString(), standard);
    }
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    ASSERT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore(QStringLiteral("AEREO"), QStringLiteral("CmpTesta")).toString(), tutte);
    EXPECT_EQ(Valore(QStringLiteral("AEREO"), QStringLiteral("DicBolla")).toInt(), 100);
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpTesta")).toString(), standard);
}

// Another copy stores the articles' letters of the entry while this copy's field selection is
// open beside the search panel: neither this copy's field selection nor its panel writes them
// back; each says so, takes the letters stored and stores at a second CONFERMA.
TEST_F(FinestraPrincipale, TheLettersAnotherCopyStoredAreNeverWrittenBack)
{
    const QString tutte = QString(100, QLatin1Char('T'));
    const QString altre = QStringLiteral("C") + QString(99, QLatin1Char('T'));
    auto altroCopia = [&](const QString& corpo) {
        const QString errore = testsupport::ScriveAltroProgramma(
            shared::avvio.PercorsoDogana, QStringLiteral("TabellaModelli"),
            {QStringLiteral("E"), QStringLiteral("STANDARD")}, {{QStringLiteral("CmpCorpo"), corpo}});
        ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    };
    auto avviso = [&](const QString& contesto) {
        ASSERT_EQ(r.shown().size(), 1u);
        const QStringList righe = r.last().text.split('\n');
        EXPECT_EQ(righe.value(0), QStringLiteral("RECORD MODIFICATO DA UN ALTRO UTENTE"));
        EXPECT_EQ(righe.value(1), contesto);
        EXPECT_EQ(righe.value(2),
                  QStringLiteral("I DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE"));
        r.clear();
    };

    // The field selection's own CONFERMA.
    ApriVoce(QStringLiteral("STANDARD"));
    g->clic(s->cmdRiquadri[0]);
    ASSERT_TRUE(SelezioneCampiAperta());
    RexTesta& w = FinestraTesta();
    g->clic(s->cmdD[2]); // RICERCA: the row is let go, the field selection stays
    altroCopia(altre);
    ft::click(w.cmdOK);
    forms::DoEvents();
    avviso(QStringLiteral("CAMPI DEL MODELLO 'STANDARD'"));
    EXPECT_TRUE(w.Loaded());
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpCorpo")).toString(), altre);
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpTesta")).toString(), tutte);
    EXPECT_EQ(sceltaCampi.Bolla.modello.Dichiarante.CmpCorpo.str(), altre);
    ft::click(w.cmdOK);
    forms::DoEvents();
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_FALSE(w.Loaded());
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpCorpo")).toString(), altre);
    // The window showed the letters stored, also without a base declaration: no box turned over,
    // none changed.
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpTesta")).toString(), tutte);

    // The panel's CONFERMA, the field selection still open from before the other copy stored.
    s->CodTab.setText(QString());
    ApriVoce(QStringLiteral("STANDARD"));
    g->clic(s->cmdRiquadri[0]);
    ASSERT_TRUE(SelezioneCampiAperta());
    g->clic(s->cmdD[2]);
    altroCopia(tutte);
    s->CodTab.setText(QString());
    ApriVoce(QStringLiteral("STANDARD"));
    EXPECT_TRUE(SelezioneCampiAperta());
    g->clic(s->cmdD[1]);
    avviso(QStringLiteral("MODELLO STANDARD"));
    EXPECT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpCorpo")).toString(), tutte);
    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore(QStringLiteral("STANDARD"), QStringLiteral("CmpCorpo")).toString(), tutte);
}

// Two copies make the same new entry: this copy's field selection, opened on the entry not stored
// yet, finds the other copy's row under the code and writes nothing over its letters; the
// panel's CONFERMA is refused as a duplicate; the other's row keeps all it stored.
TEST_F(FinestraPrincipale, ANewEntrysFieldSelectionNeverWritesOverAnotherCopysEntry)
{
    const QString suoi = QStringLiteral("SSS") + QString(97, QLatin1Char(' '));
    ApriVoce(QStringLiteral("PROVA2"));
    ASSERT_FALSE(s->cmdD[0].Visible()) << "a new entry";
    Scrivi(1, QStringLiteral("DA COPIA A"));
    g->clic(s->cmdRiquadri[0]);
    ASSERT_TRUE(SelezioneCampiAperta());
    RexTesta& w = FinestraTesta();
    const QString errore = testsupport::AltraCopiaSalvaVoce(shared::avvio.PercorsoDogana, QStringLiteral("PROVA2"),
                                                            QStringLiteral("DA COPIA B"), suoi);
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();

    ft::click(w.cmdOK);
    forms::DoEvents();
    ASSERT_EQ(r.shown().size(), 1u);
    const QStringList righe = r.last().text.split('\n');
    EXPECT_EQ(righe.value(0), QStringLiteral("RECORD INSERITO DA UN ALTRO UTENTE"));
    EXPECT_EQ(righe.value(1), QStringLiteral("CAMPI DEL MODELLO 'PROVA2'"));
    EXPECT_EQ(Valore(QStringLiteral("PROVA2"), QStringLiteral("CmpTesta")).toString(), suoi);
    // The window stays, on the letters the other copy stored.
    EXPECT_TRUE(w.Loaded());
    EXPECT_EQ(sceltaCampi.Bolla.modello.Dichiarante.CmpTesta.str(), suoi);
    w.Unload();

    r.clear();
    g->clic(s->cmdD[1]);
    ASSERT_EQ(r.shown().size(), 1u);
    EXPECT_EQ(r.last().title, QStringLiteral("SARVEL: ERRORE UPDATE"));
    EXPECT_TRUE(r.last().text.contains(QStringLiteral("3022")));
    EXPECT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(Valore(QStringLiteral("PROVA2"), QStringLiteral("DicNome")).toString(), QStringLiteral("DA COPIA B"));
    EXPECT_EQ(Valore(QStringLiteral("PROVA2"), QStringLiteral("CmpTesta")).toString(), suoi);
}

// Two copies make the same new entry; the other copy stores it with letters of its own, before
// this copy's field selection opens or while it is open, in the header's, the articles' or the
// footer's window. This copy takes no row it never read for its own: its CONFERMA writes nothing
// over the other's letters and says so; the window then shows the letters stored (also without a
// base declaration to fill its boxes), and the next CONFERMA writes only the box turned over.
TEST_F(FinestraPrincipale, AFieldSelectionWritesOnlyTheBoxesTurnedOverOnTheRowItShows)
{
    const struct {
        const char* nome;
        Parte parte;
        bool primaDiRiquadri; // the other copy stores before this copy's RIQUADRI
    } casi[] = {
        {"header, stored before RIQUADRI", Parte::Testa, true},
        {"header, stored while it is open", Parte::Testa, false},
        {"articles, stored while it is open", Parte::Corpo, false},
        {"footer, stored while it is open", Parte::Piede, false},
    };
    const QString colonne[] = {QStringLiteral("CmpTesta"), QStringLiteral("CmpCorpo"), QStringLiteral("CmpPiede")};
    const auto lettere = [](const char* l) { return model::Adatta(QString::fromLatin1(l), 100); };
    int n = 3;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString codice = QStringLiteral("PROVA%1").arg(n++);
        // The other copy's strings: positions 1 to 3 selected in the part under test, other
        // letters in the other two parts.
        QVariantMap suoi{{QStringLiteral("DicImEx"), QStringLiteral("E")},
                         {QStringLiteral("DicCodice"), codice},
                         {QStringLiteral("DicNome"), QStringLiteral("DA COPIA B")}};
        for (int p = 0; p < 3; ++p)
            suoi[colonne[p]] = lettere(p == int(c.parte) ? "SSS" : ".C.T");
        const auto altraCopia = [&] {
            const QString errore = testsupport::ScriveAltroProgramma(
                shared::avvio.PercorsoDogana, QStringLiteral("TabellaModelli"), {QStringLiteral("E"), codice}, suoi);
            ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
        };
        const QString colonna = colonne[int(c.parte)];

        s->CodTab.setText(QString());
        ApriVoce(codice);
        ASSERT_FALSE(s->cmdD[0].Visible()) << "a new entry";
        Scrivi(1, QStringLiteral("DA COPIA A"));
        if (c.primaDiRiquadri)
            altraCopia();
        g->clic(s->cmdRiquadri[0]);
        ASSERT_TRUE(SelezioneCampiAperta());
        if (c.parte != Parte::Testa)
            ft::click(FinestraTesta().cmdAltri[c.parte == Parte::Corpo ? 0 : 1]);
        forms::DoEvents();
        SelezioneCampi& w = FinestraParte(c.parte);
        ASSERT_TRUE(w.Loaded());
        ASSERT_TRUE(r.shown().empty()) << r.last().text.toStdString();
        EXPECT_TRUE(w.Stringa().vuoto()) << "the other copy's letters taken as this copy's";
        if (!c.primaDiRiquadri)
            altraCopia();

        // Box 5 turned over and confirmed: refused, the other copy's letters shown.
        const auto giraCasella5 = [&] {
            w.Txt[5].SetFocus();
            forms::DoEvents();
            ft::pressKey(forms::vbKeyF12);
            ASSERT_TRUE(w.Selezionato(5));
        };
        giraCasella5();
        ft::click(w.cmdOK);
        forms::DoEvents();
        ASSERT_EQ(r.shown().size(), 1u);
        const QStringList righe = r.last().text.split('\n');
        EXPECT_EQ(righe.value(0), QStringLiteral("RECORD INSERITO DA UN ALTRO UTENTE"));
        EXPECT_EQ(righe.value(1), QStringLiteral("CAMPI DEL MODELLO '") + codice + QLatin1Char('\''));
        EXPECT_EQ(righe.value(2),
                  QStringLiteral("I DATI DIGITATI NON SONO STATI MEMORIZZATI: VIENE MOSTRATO IL RECORD ATTUALE"));
        r.clear();
        for (const QString& k : colonne)
            EXPECT_EQ(Valore(codice, k).toString(), suoi[k].toString()) << k.toStdString();
        ASSERT_TRUE(w.Loaded());
        for (int i = 1; i <= w.UltimaPosizione(); ++i)
            EXPECT_EQ(w.Selezionato(i), i <= 3) << "box " << i;

        // The next CONFERMA: the row shown, with box 5 turned over.
        giraCasella5();
        ft::click(w.cmdOK);
        forms::DoEvents();
        EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
        EXPECT_FALSE(w.Loaded());
        for (const QString& k : colonne)
            EXPECT_EQ(Valore(codice, k).toString(), k == colonna ? lettere("SSS S") : suoi[k].toString())
                << k.toStdString();
        ChiudiSelezioneCampi();
        g->clic(s->cmdD[2]); // RICERCA
    }
}

// The field selection of a new entry stays open while the panel goes back to the search; another
// copy stores the entry with its letters, and this copy opens it: the panel takes the other copy's
// row but not its letters (the window's stay in memory), so its CONFERMA writes none over them,
// says so and shows them in the window; a second CONFERMA stores the entry with them.
TEST_F(FinestraPrincipale, ThePanelNeverWritesANewEntrysLettersOverTheEntryAnotherCopyStored)
{
    const QString suoi = QStringLiteral("SSS") + QString(97, QLatin1Char(' '));
    ApriVoce(QStringLiteral("PROVA6"));
    ASSERT_FALSE(s->cmdD[0].Visible()) << "a new entry";
    Scrivi(1, QStringLiteral("DA COPIA A"));
    g->clic(s->cmdRiquadri[0]);
    ASSERT_TRUE(SelezioneCampiAperta());
    g->clic(s->cmdD[2]); // RICERCA: the field selection stays
    ASSERT_TRUE(SelezioneCampiAperta());
    const QString errore = testsupport::AltraCopiaSalvaVoce(shared::avvio.PercorsoDogana, QStringLiteral("PROVA6"),
                                                            QStringLiteral("DA COPIA B"), suoi);
    ASSERT_TRUE(errore.isEmpty()) << errore.toStdString();
    s->CodTab.setText(QString());
    ApriVoce(QStringLiteral("PROVA6"));
    ASSERT_TRUE(s->cmdD[0].Visible()) << "the entry stored";
    ASSERT_TRUE(SelezioneCampiAperta());

    g->clic(s->cmdD[1]);
    ASSERT_EQ(r.shown().size(), 1u);
    const QStringList righe = r.last().text.split('\n');
    EXPECT_EQ(righe.value(0), QStringLiteral("RECORD INSERITO DA UN ALTRO UTENTE"));
    EXPECT_EQ(righe.value(1), QStringLiteral("MODELLO PROVA6"));
    r.clear();
    EXPECT_EQ(s->PannelloAttivo, 2);
    EXPECT_EQ(Valore(QStringLiteral("PROVA6"), QStringLiteral("CmpTesta")).toString(), suoi);
    RexTesta& w = FinestraTesta();
    ASSERT_TRUE(w.Loaded());
    for (int i = 1; i <= 68; ++i)
        EXPECT_EQ(w.Selezionato(i), i <= 3) << "box " << i;

    g->clic(s->cmdD[1]);
    EXPECT_TRUE(r.shown().empty()) << r.last().text.toStdString();
    EXPECT_EQ(s->PannelloAttivo, 1);
    EXPECT_EQ(Valore(QStringLiteral("PROVA6"), QStringLiteral("CmpTesta")).toString().trimmed(), QStringLiteral("SSS"));
    EXPECT_EQ(Valore(QStringLiteral("PROVA6"), QStringLiteral("DicNome")).toString(), QStringLiteral("DA COPIA B"));
}

TEST_F(FinestraPrincipale, AltRMovesAlongTheButtonsThatHaveItAndOpensNothing)
{
    ApriVoce(QStringLiteral("AEREO"));
    g->fuoco(1);
    // "&RIQUADRI" twice, then "&RICERCA", in tab order; then round again.
    for (forms::Control* atteso : std::initializer_list<forms::Control*>{&s->cmdRiquadri[0], &s->cmdRiquadri[1],
                                                                         &s->cmdD[2], &s->cmdRiquadri[0]}) {
        g->tasto(forms::vbKeyR, forms::vbAltMask);
        EXPECT_EQ(g->inFronte(), atteso) << atteso->Name().toStdString() << atteso->Index();
    }
    EXPECT_FALSE(SelezioneCampiAperta());
    EXPECT_EQ(s->PannelloAttivo, 2) << "the search was not pressed either";
    EXPECT_TRUE(r.shown().empty());
}

TEST_F(FinestraPrincipale, Picture)
{
    // The demo company's own catalogue.
    shared::avvio.DbDogana->execute(
        QStringLiteral("DELETE FROM TabellaModelli WHERE DicCodice IN ('MARITTIMO', 'STRADALE')"));
    ft::typeText(QStringLiteral("S"), &s->CodTab);
    ft::pressKey(forms::vbKeyBack);
    ASSERT_EQ(s->CodTab.Text(), QString());
    const QImage img = testsupport::screenshot(s->canvas(), "Startup");
    EXPECT_EQ(img.width(), forms::twipsToPixelsX(shared::finestre.LarghezzaPrincipale));
    EXPECT_EQ(Codici(), (QStringList{"AEREO", "STANDARD"}));
    // The entry panel, for people to look at.
    ApriVoce(QStringLiteral("AEREO"));
    const QImage voce = testsupport::screenshot(s->canvas(), "Startup-voce");
    EXPECT_EQ(voce.width(), forms::twipsToPixelsX(s->LarghezzaDettaglio));
}

TEST_F(FinestraPrincipale, KeepsItsSizeAndF2ClosesFromTheEntryPanel)
{
    s->setWidth(5000);
    forms::DoEvents();
    EXPECT_EQ(s->Width(), shared::finestre.LarghezzaPrincipale);
    ApriVoce(QStringLiteral("AEREO"));
    s->setHeight(3000);
    forms::DoEvents();
    EXPECT_EQ(s->Height(), shared::finestre.AltezzaPrincipale);
    EXPECT_EQ(s->Width(), s->LarghezzaDettaglio);
    ft::pressKey(forms::vbKeyF2);
    forms::DoEvents();
    EXPECT_FALSE(s->Loaded());
    EXPECT_FALSE(shared::avvio.DbDogana);
}

TEST_F(FinestraPrincipale, SelectionStringsKeepTheirPositions)
{
    ApriVoce(QStringLiteral("AEREO"));
    // Letters the field-selection windows left while the panel was open: position 1 blank.
    catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpTesta = QStringLiteral(" SC");
    catalogue::sceltaCampi.Bolla.modello.Dichiarante.CmpCorpo = QString();
    g->clic(s->cmdD[1]);
    EXPECT_EQ(Valore("AEREO", "CmpTesta"), QStringLiteral(" SC"));
    EXPECT_EQ(Valore("AEREO", "CmpCorpo"), QString());
    EXPECT_EQ(Valore("AEREO", "CmpPiede"), QString(100, QLatin1Char('T')));
}

// Box 9 takes "Q" (only S or N) and CONFERMA is pressed (Alt+C) with no check of box 9 on the way:
// the mouse pressed on RICERCA, which lets the box go unchecked, and let go away from it; or box 9
// refused once, then left that way for box 10. CONFERMA checks the box being left, or the box still
// in error: nothing stored, the message said.
TEST_F(FinestraPrincipale, AltCWithNoCheckOfTheBoxOnTheWayChecksItItself)
{
    const struct {
        const char* nome;
        bool rifiutataPrima;
    } casi[] = {{"box 9 left unchecked", false}, {"box 9 refused, then left for box 10", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        if (s->Loaded())
            s->Unload();
        Apri(QStringLiteral("E"));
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
