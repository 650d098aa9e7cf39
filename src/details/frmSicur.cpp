/*
 * Builds and runs the modal window in which the security data of one model is edited: a presence
 * flag, three coded lists, six country lists and 24 text boxes. On loading, the lists are filled
 * from their code tables first and the record is shown after them, because a stored code is
 * selected by looking it up among the items. While the user types, leaving a box checks its text
 * and may fill the neighbouring boxes from a place or a client; a search does the same on request.
 * CONFERMA measures the texts, copies the controls into the model and writes the row; USCITA just
 * closes. The methods share the current box held by tasti_, the pending error number in
 * shared::messaggi and the search fields in shared::ricerche, through which arguments and results
 * pass.
 */
#include "details/frmSicur.h"
#include "platform/os/columns.h"
#include "shared/servizi/Formato.h"
#include "shared/finestre/Palette.h"

#include "details/dati/LettureDettagli.h"

#include "details/AggSicur.h"
#include "details/AggUnLoCod.h"
#include "details/RegoleSicurezza.h"
#include "model/Modello.h"
#include "platform/forms/comboitems.h"
#include "shared/accesso/Clienti.h"
#include "shared/finestre/EleCli.h"
#include "shared/servizi/Controlli.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Forzatura.h"
#include "shared/finestre/GesTab.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <cstring>
#include <variant>

namespace details {

namespace {

constexpr unsigned kTesto = shared::palette::TestoCasella;
constexpr unsigned kListaAttiva = shared::palette::SfondoBanda;
// Background of the whole window while the presence list is not on "Si"; Presenza sets it.
constexpr unsigned kSenzaDati = forms::RGB(255, 208, 208);
// Six boxes for places and references, then three parties of six boxes each: 6 + 3 * 6 = 24. The
// tables below have one more entry so that a box number is used directly as the index.
constexpr int kCaselle = 24;
// The kind of party the window's search looks up (exporter).
constexpr int kEsportatore = 1;

// Width of each box in characters, boxes 1 to 24 (box 2 keeps 17 of the 35 of a description).
constexpr std::array<int, kCaselle + 1> kLarghezze = {
    0,  5,  17, 5, 35, 51, 35, // places and references
    18, 35, 35, 9, 35, 2,      // consignor
    18, 35, 35, 9, 35, 2,      // consignee
    18, 35, 35, 9, 35, 2,      // carrier
};

// The column of each box, boxes 1 to 24.
constexpr std::array<const char*, kCaselle + 1> kColonne = {
    nullptr,          "BolSicLuoCariCod", "BolSicLuoCariDes", "BolSicLuoScarCod", "BolSicLuoScarDes",
    "BolSicRifUnico", "BolSicRifMezzo",   "BolSicSpeEORI",    "BolSicSpeNome",    "BolSicSpeIndi",
    "BolSicSpeCAP",   "BolSicSpeLoca",    "BolSicSpeNazi",    "BolSicDesEORI",    "BolSicDesNome",
    "BolSicDesIndi",  "BolSicDesCAP",     "BolSicDesLoca",    "BolSicDesNazi",    "BolSicTraEORI",
    "BolSicTraNome",  "BolSicTraIndi",    "BolSicTraCAP",     "BolSicTraLoca",    "BolSicTraNazi",
};

// The box's name in what the window says of it, boxes 1 to 24.
QString NomeCasella(int casella)
{
    static constexpr const char* luoghi[] = {"IL CODICE DEL LUOGO DI CARICO",  "IL LUOGO DI CARICO",
                                             "IL CODICE DEL LUOGO DI SCARICO", "IL LUOGO DI SCARICO",
                                             "IL RIFERIMENTO UNICO",           "IL RIFERIMENTO DEL MEZZO"};
    static constexpr const char* dati[] = {"L'EORI", "IL NOME", "L'INDIRIZZO", "IL CAP", "LA LOCALITA'", "LA NAZIONE"};
    static constexpr const char* soggetti[] = {"DELLO SPEDITORE", "DEL DESTINATARIO", "DEL VETTORE"};
    if (casella <= 6)
        return QString::fromLatin1(luoghi[casella - 1]);
    // From box 7 on the number splits into datum and party. Box 16 gives k = 9: 9 % 6 = 3 is "IL
    // CAP" and 9 / 6 = 1 is "DEL DESTINATARIO".
    const int k = casella - 7;
    return QStringLiteral("%1 %2").arg(QLatin1String(dati[k % 6]), QLatin1String(soggetti[k / 6]));
}

// The boxes from which a search can start: the two place codes, and the EORI and name of each
// party. The constructor turns this answer into the background colour, which RicercaCampo tests
// later.
bool ConRicerca(int casella)
{
    switch (casella) {
    case 1:
    case 3:
    case 7:
    case 8:
    case 13:
    case 14:
    case 19:
    case 20: return true;
    default: return false;
    }
}

// Twips of a box of `n` characters of Courier New 11.25.
int LarghezzaCasella(int n) { return n * 135 + 150; }

// Gives the whole text of the selected item, not its code alone, and an empty text when nothing is
// selected.
QString Voce(forms::ComboBox& lista) { return lista.ListIndex() >= 0 ? lista.Text() : QString(); }

} // namespace

// A number outside 1 to 24 gives 0 instead of reading past the table.
int frmSicur::Larghezza(int casella) { return casella >= 1 && casella <= kCaselle ? kLarghezze[size_t(casella)] : 0; }

// tasti_ is built while the Txt array is still empty, so it receives a function that finds a box
// when it is needed. Txt is declared before tasti_ in the class and therefore already exists here;
// keep that order.
frmSicur::frmSicur(model::Modello& modello, const CollegamentiDettagli& collegamenti)
    : Form(QStringLiteral("frmSicur")), collegamenti_(collegamenti), modello_(modello),
      tasti_(shared::TastiFinestra(*this, 1, kCaselle, [this](int i) -> forms::Control& { return Txt[i]; })
                 .proprie({{shared::QualsiasiTasto, shared::QualsiasiShift,
                            [this](int KeyCode) {
                                // A list passes Enter on as Tab; its arrows stay its own.
                                if (!dynamic_cast<forms::ComboBox*>(ActiveControl()))
                                    return shared::EsitoTasto::Prosegui;
                                if (KeyCode != forms::vbKeyReturn)
                                    return shared::EsitoTasto::AlControllo;
                                shared::InvioTab(KeyCode);
                                return shared::EsitoTasto::Preso;
                            }},
                           // Esc takes the focus back to the box in front.
                           {forms::vbKeyEscape, shared::QualsiasiShift,
                            [this](int) {
                                FuocoCorrente();
                                return shared::EsitoTasto::Preso;
                            }}})
                 .ripristino()
                 .ricerca([this] { RicercaCampo(); })
                 .fuoco([this](int) { FuocoCorrente(); }))
{
    // No box is current until one gets the focus. FuocoCorrente and RicercaCampo both do nothing
    // on 0.
    tasti_.imposta(0);
    setCaption(QStringLiteral(" GESTIONE DEI DATI DELLA SICUREZZA"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    // Only the size matters here: Form_Load sets the position, and needs the height to do it.
    Move(0, 0, 9585, 8370);

    // Button n belongs to list n + 1 and to tabelleSicurezza_[n + 1]: buttons count from 0, lists
    // from 1. The order of these captions must stay that of the tables read in Form_Load.
    const char* tabelle[] = {"Circostanze particolari", "Metodo Pagam. spese Trasp.", "Codice UN - Merci pericolose"};
    for (int n = 0; n < 3; ++n) {
        const int y = 480 + 360 * n;
        cmdSicur.add(n, {120, y, 2700, 345}, QString::fromUtf8(tabelle[n]));
        auto& lista = cmbTabSic.add(n + 1, {2940, y, 6480, 315}, forms::vbComboDropdownList);
        lista.setSorted(true);
    }
    cmdUnLoCode.add(0, {120, 1620, 2700, 345}, QStringLiteral("Luogo di CARICO merci"));
    cmdUnLoCode.add(1, {120, 1980, 2700, 345}, QStringLiteral("Luogo di SCARICO merci"));

    auto casella = [this](int i, int x, int y, int w) {
        auto& t = Txt.add(i, {x, y, w, 315});
        t.setMaxLength(kLarghezze[size_t(i)]);
        t.setFont(QStringLiteral("Courier New"), 11.25);
        t.showWholeLength(); // every place of the field shown
        t.setForeColor(kTesto);
        // The colour is also a switch: RicercaCampo refuses a box whose background is not
        // ColoreRicerca, so painting a box otherwise turns its search off.
        t.setBackColor(ConRicerca(i) ? shared::avvio.ColoreRicerca : forms::vbWhite);
        // Every key typed here becomes a capital: so does what is pasted.
        shared::FiltroCasella(t, shared::TastiMaiuscole);
    };
    casella(1, 2940, 1620, LarghezzaCasella(5));
    casella(2, 3840, 1620, LarghezzaCasella(17));
    casella(3, 2940, 1980, LarghezzaCasella(5));
    casella(4, 3840, 1980, LarghezzaCasella(35));
    // This box has a fixed width, since its 51 characters would take 7035 twips and, starting at
    // 2940, run past the 9585 of the window.
    casella(5, 2940, 2400, 6480);
    casella(6, 2940, 2760, LarghezzaCasella(35));
    for (int i = 0; i < 6; ++i) {
        // Two columns and three rows, read left to right: list 3 stands at x = 2940 + 3270 = 6210
        // and y = 3180 + 360 = 3540.
        auto& naz = cmbNaz.add(i, {2940 + (i % 2) * 3270, 3180 + (i / 2) * 360, 3210, 315}, forms::vbComboDropdownList);
        naz.setFont(QStringLiteral("Courier New"), 9);
    }
    for (int k = 0; k < 3; ++k) {
        // The blocks start at boxes 7, 13 and 19. Inside a block the order is EORI, name, address,
        // postcode, town and country, and CompilaAnagrafica relies on it.
        const int primo = 7 + 6 * k;
        const int y = 4380 + 1080 * k;
        // The name and the address take from the EORI box the room their 35 places need.
        casella(primo, 2940, y, LarghezzaCasella(18) - 300);
        casella(primo + 1, 5280, y, 4140);
        casella(primo + 2, 5280, y + 340, 4140);
        casella(primo + 3, 2940, y + 680, LarghezzaCasella(9));
        casella(primo + 4, 4380, y + 680, 4320);
        casella(primo + 5, 8760, y + 680, 660);
        // The block of a party is found from its EORI box (position 0) or its name box (1).
        Txt[primo].setTag(0);
        Txt[primo + 1].setTag(1);
    }
    for (int n = 1; n <= 3; ++n)
        cmbTabSic[n].setFont(QStringLiteral("Courier New"), 9);
    cmbSicur.setFont(QStringLiteral("Courier New"), 9);
    CmdA.add(0, {2640, 7740, 1935, 420}, QStringLiteral("&CONFERMA"));
    CmdA.add(1, {5010, 7740, 1935, 420}, QStringLiteral("&USCITA"));

    // Lists first, then the boxes in their number order with the country lists after box 6, then
    // the commands and the table buttons.
    std::vector<forms::Control*> ordine{&cmbSicur, &cmbTabSic[1], &cmbTabSic[2], &cmbTabSic[3]};
    for (int i = 1; i <= 6; ++i)
        ordine.push_back(&Txt[i]);
    for (int i = 0; i < 6; ++i)
        ordine.push_back(&cmbNaz[i]);
    for (int i = 7; i <= kCaselle; ++i)
        ordine.push_back(&Txt[i]);
    for (forms::Control* c : {static_cast<forms::Control*>(&CmdA[0]), static_cast<forms::Control*>(&CmdA[1]),
                              static_cast<forms::Control*>(&cmdSicur[0]), static_cast<forms::Control*>(&cmdSicur[1]),
                              static_cast<forms::Control*>(&cmdSicur[2]), static_cast<forms::Control*>(&cmdUnLoCode[0]),
                              static_cast<forms::Control*>(&cmdUnLoCode[1])})
        ordine.push_back(c);
    // The controls were added in another order, so the tab index is given to each one here: 41
    // controls, from 0 to 40.
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i]->setTabIndex(int(i));

    cmbSicur.Click = [this] { Presenza(); };
    cmbTabSic.GotFocus = [this](int n) { cmbTabSic[n].setBackColor(kListaAttiva); };
    cmbTabSic.LostFocus = [this](int n) { cmbTabSic[n].setBackColor(forms::vbWindowBackground); };
    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    // RicercaCampo works on the current box and not on a number passed to it, so a double click
    // counts only in the box that tasti_ holds as current.
    Txt.DblClick = [this](int i) {
        if (i == tasti_.corrente())
            RicercaCampo();
    };
    CmdA.Click = [this](int i) {
        if (i == 0)
            Conferma();
        else
            Unload();
    };
    cmdSicur.Click = [this](int n) { ApriTabellaCodici(n); };
    cmdUnLoCode.Click = [this](int n) { ApriLuoghi(n); };
}

// Places the window, fills the lists, opens the two tables and shows the record, in that order.
// When a table does not open, the window unloads itself before the record is touched.
void frmSicur::Form_Load()
{
    // Lets the form see the keys before the control with the focus. Without it Form_KeyDown would
    // not pass them to tasti_.
    setKeyPreview(true);
    // plPosY_ is the bottom edge, so the height is taken off: 9000 with a height of 8370 gives a
    // top of 630.
    setTop(plPosY_ - Height());
    // A left edge beyond the screen brings the window back to 40 twips from the right side: on a
    // screen 15360 wide, 20000 becomes 15360 - 9585 - 40 = 5735.
    setLeft(plPosX_ > forms::Screen::Width() ? forms::Screen::Width() - Width() - 40 : plPosX_);

    cmbSicur.Clear();
    // The positions carry meaning: 0 is No and 1 is Si, both in PopolaSicurezza and in Presenza.
    cmbSicur.AddItem(QStringLiteral("No"));
    cmbSicur.AddItem(QStringLiteral("Si"));

    tabelleSicurezza_ = {};
    for (int n = 0; n < 3; ++n)
        tabelleSicurezza_[size_t(n + 1)] = TabelleSicurezza().at(n);
    // Slot 0 of tabelleSicurezza_ stays empty, so PopolaCodici(0) returns before it reaches for a
    // list 0, which does not exist.
    for (int n = 0; n <= 3; ++n)
        PopolaCodici(n);
    PopolaNazioni();

    shared::ApriTabSicur();
    shared::ApriTabUnlocode();
    if (!shared::tabelleComuni.TabSicurAperta || !shared::tabelleComuni.TabUnlocodeAperta) {
        // Without its row or its places the window cannot work: it closes, nothing written.
        shared::ChiudiTabSicur();
        shared::ChiudiTabUnlocode();
        Unload();
        return;
    }
    // Set only when both tables are open. On the failing path above they are closed on the spot
    // and the flag stays false, so Form_Unload does not close them again.
    tabelleAperte_ = true;

    // The record in memory is cleared before the search, so that values left in it from before are
    // not taken for those of this model.
    model::PulisciSicurezza(modello_);
    CercaSicurezza(modello_);
    PopolaSicurezza();
}

// The first opening only tests that the table is there: its name travels in the shared NomeTabella
// and the outcome comes back in ModoTabDog, where 0 means not opened. It is then closed and the
// rows are read separately. On false, `voci` is left as it was.
bool frmSicur::LeggiTabella(const QString& nome, bool nazioni, QStringList& voci)
{
    auto& r = shared::ricerche;
    r.NomeTabella = nome;
    shared::ChiudiTabDog();
    shared::ApriTabDog(1);
    if (r.ModoTabDog == 0)
        return false;
    // The table exists and opens: its rows in the order of its key, read at once.
    shared::ChiudiTabDog();
    LeggiCodiciTabella(nome, nazioni, [&](const QString& codice, const QString& descrizione) {
        voci << (nazioni ? VoceNazione(codice, descrizione) : VoceCodice(codice, descrizione));
    });
    return true;
}

// The list is cleared before the table is tried, so a table that does not open leaves it empty.
// SelezionaCodice can still add the stored code to it.
void frmSicur::PopolaCodici(int voce)
{
    const QString nome = tabelleSicurezza_[size_t(voce)].trimmed();
    if (nome.isEmpty())
        return;
    forms::ComboBox& lista = cmbTabSic[voce];
    lista.Clear();
    QStringList voci;
    if (!LeggiTabella(nome, false, voci))
        return;
    // Items are put in the list's own order before they are handed over together; the stable sort
    // keeps equal ones in the order of the table.
    std::stable_sort(voci.begin(), voci.end(), forms::sortsBefore);
    forms::setComboItems(lista, voci, true);
}

// The table is read once and the same items go to all six lists. These are not sorted lists, so
// the countries keep the order of the table's key.
void frmSicur::PopolaNazioni()
{
    for (int i = 0; i < 6; ++i)
        cmbNaz[i].Clear();
    QStringList voci;
    if (!LeggiTabella(QStringLiteral("NAZIONI"), true, voci))
        return;
    for (int i = 0; i < 6; ++i)
        forms::setComboItems(cmbNaz[i], voci, true);
}

// Looks for the item through the first `n` characters of the stored text, so a text stored with
// its description still finds its code: with n = 4, "1203 ABC" is looked up as "1203".
void frmSicur::SelezionaCodice(forms::ComboBox& lista, const QString& codice, int n)
{
    QStringList voci;
    voci.reserve(lista.ListCount());
    for (int i = 0; i < lista.ListCount(); ++i)
        voci << lista.List(i);
    int i = CercaVoce(voci, codice.left(n), n);
    if (i < 0 && !codice.trimmed().isEmpty()) {
        // A code that left its table stays: shown as an item of its own.
        lista.AddItem(VoceCodice(codice.trimmed(), QString()));
        // A sorted list puts the new item in its place and not at the end, so its position has to
        // be asked for.
        i = lista.NewIndex();
    }
    if (i >= 0)
        lista.setListIndex(i);
}

void frmSicur::SelezionaNazione(forms::ComboBox& lista, const QString& codice)
{
    // With no stored country the list stays without a selection, and Voce later gives back an
    // empty text for it.
    if (codice.isEmpty())
        return;
    SelezionaCodice(lista, codice, 2);
    if (lista.ListIndex() < 0 || lista.List(lista.ListIndex()).left(2) == codice.left(2))
        return;
}

void frmSicur::PopolaSicurezza()
{
    const auto& s = modello_.Sicurezza;
    cmbSicur.setListIndex(s.BolSicSiNo ? 1 : 0);
    Presenza();
    SelezionaCodice(cmbTabSic[1], s.BolSicCircPart, 1);
    SelezionaCodice(cmbTabSic[2], s.BolSicPagam, 1);
    SelezionaCodice(cmbTabSic[3], s.BolSicCodUN, 4);
    // Must follow the box numbers, as kColonne does: testi[i] is the text of box i + 1, so box 7
    // shows testi[6], the consignor's EORI.
    const QString testi[] = {s.BolSicLuoCariCod, s.BolSicLuoCariDes, s.BolSicLuoScarCod, s.BolSicLuoScarDes,
                             s.BolSicRifUnico,   s.BolSicRifMezzo,   s.BolSicSpeEORI,    s.BolSicSpeNome,
                             s.BolSicSpeIndi,    s.BolSicSpeCAP,     s.BolSicSpeLoca,    s.BolSicSpeNazi,
                             s.BolSicDesEORI,    s.BolSicDesNome,    s.BolSicDesIndi,    s.BolSicDesCAP,
                             s.BolSicDesLoca,    s.BolSicDesNazi,    s.BolSicTraEORI,    s.BolSicTraNome,
                             s.BolSicTraIndi,    s.BolSicTraCAP,     s.BolSicTraLoca,    s.BolSicTraNazi};
    const QString nazioni[] = {s.BolSicNaz1, s.BolSicNaz2, s.BolSicNaz3, s.BolSicNaz4, s.BolSicNaz5, s.BolSicNaz6};
    // Another program's longer text is shown whole (with the cut mark).
    const auto comeLetto = [&s](int casella, const QString& campo) {
        return model::Trim(model::TestoComeLetto(s, kColonne[size_t(casella)], campo));
    };
    for (int i = 0; i < 6; ++i)
        Txt[i + 1].setText(comeLetto(i + 1, testi[i]));
    for (int i = 0; i < 6; ++i)
        SelezionaNazione(cmbNaz[i], nazioni[i]);
    for (int i = 7; i <= kCaselle; ++i)
        Txt[i].setText(comeLetto(i, testi[i - 1]));
}

// Turns the list's choice into the model's flag and the window's colour. The flag goes into the
// model at once, which is why MemorizzaSicurezza does not copy it.
void frmSicur::Presenza()
{
    const bool si = cmbSicur.ListIndex() == 1;
    modello_.Sicurezza.BolSicSiNo = si;
    setBackColor(si ? forms::vbButtonFace : kSenzaDati);
}

// Copies the controls into the model's record in memory; the database is reached only by the calls
// that follow in Conferma. The box numbers must match those of kColonne, and the country lists
// count from 0 while the fields count from 1.
void frmSicur::MemorizzaSicurezza()
{
    auto& s = modello_.Sicurezza;
    s.BolSicCircPart = Voce(cmbTabSic[1]);
    s.BolSicPagam = Voce(cmbTabSic[2]);
    s.BolSicCodUN = Voce(cmbTabSic[3]);
    // A longer text another program stored, shown unchanged, is kept as stored.
    const auto testo = [&](int i) { return model::TestoRiscritto(s, kColonne[size_t(i)], Txt[i].Text()); };
    s.BolSicLuoCariCod = testo(1);
    s.BolSicLuoCariDes = testo(2);
    s.BolSicLuoScarCod = testo(3);
    s.BolSicLuoScarDes = testo(4);
    s.BolSicRifUnico = testo(5);
    s.BolSicRifMezzo = testo(6);
    s.BolSicNaz1 = Voce(cmbNaz[0]);
    s.BolSicNaz2 = Voce(cmbNaz[1]);
    s.BolSicNaz3 = Voce(cmbNaz[2]);
    s.BolSicNaz4 = Voce(cmbNaz[3]);
    s.BolSicNaz5 = Voce(cmbNaz[4]);
    s.BolSicNaz6 = Voce(cmbNaz[5]);
    s.BolSicSpeEORI = testo(7);
    s.BolSicSpeNome = testo(8);
    s.BolSicSpeIndi = testo(9);
    s.BolSicSpeCAP = testo(10);
    s.BolSicSpeLoca = testo(11);
    s.BolSicSpeNazi = testo(12);
    s.BolSicDesEORI = testo(13);
    s.BolSicDesNome = testo(14);
    s.BolSicDesIndi = testo(15);
    s.BolSicDesCAP = testo(16);
    s.BolSicDesLoca = testo(17);
    s.BolSicDesNazi = testo(18);
    s.BolSicTraEORI = testo(19);
    s.BolSicTraNome = testo(20);
    s.BolSicTraIndi = testo(21);
    s.BolSicTraCAP = testo(22);
    s.BolSicTraLoca = testo(23);
    s.BolSicTraNazi = testo(24);
}

// Texts are measured without their outer spaces, so trailing blanks do not make one too long.
// Since boxes count from 1, the result also works as a yes or no in Conferma.
int frmSicur::TestoNonConservabile()
{
    const auto& s = modello_.Sicurezza;
    for (int i = 1; i <= kCaselle; ++i) {
        const char* colonna = kColonne[size_t(i)];
        if (!model::TestoConservabile(s, colonna, model::campi::LarghezzaTesto(model::ColonneSicurezza(), colonna),
                                      model::Trim(Txt[i].Text())))
            return i;
    }
    return 0;
}

// All the boxes are measured before anything is opened or copied, so a refused text leaves the
// window open and the row as it was.
void frmSicur::Conferma()
{
    // A text longer than its column, other than another program's stored text shown unchanged,
    // would be stored cut: said, and the box given back.
    if (const int casella = TestoNonConservabile()) {
        const char* colonna = kColonne[size_t(casella)];
        forms::MsgBox(model::TestoNonConservabile(NomeCasella(casella),
                                                  model::campi::LarghezzaTesto(model::ColonneSicurezza(), colonna),
                                                  model::Trim(Txt[casella].Text()),
                                                  QStringLiteral("I DATI DELLA SICUREZZA NON SONO STATI MEMORIZZATI")),
                      forms::vbOKOnly | forms::vbExclamation, QStringLiteral("SARVEL - ERRORE"));
        // The focus is on another control by now, and FuocoCorrente goes to the current box, so
        // the box at fault is made current first.
        tasti_.imposta(casella);
        FuocoCorrente();
        return;
    }
    // The order matters: the row is opened for writing by the model's key, the record is filled
    // from the controls, its fields are written and then saved. A result other than 0 skips all of
    // this, and the window closes in both cases.
    if (ApriScritturaSicurezza(modello_.ChiaveModello) == 0) {
        MemorizzaSicurezza();
        shared::MostraErrore(model::ScriviSicurezza(modello_));
        shared::messaggi.RispostaMsgBox = SalvaSicurezza();
    }
    Unload();
}

void frmSicur::Form_Unload(int&)
{
    // False when Form_Load gave up and had already closed the tables.
    if (!tabelleAperte_)
        return;
    tabelleAperte_ = false;
    shared::ChiudiTabSicur();
    shared::ChiudiTabUnlocode();
}

// ---- boxes -----------------------------------------------------------------------------------

void frmSicur::Txt_GotFocus(int i)
{
    // While an error is pending the current box must not change: Txt_LostFocus picks it from the
    // user's answer and moves the focus itself.
    if (shared::messaggi.NumeroErrore > 0)
        return;
    tasti_.imposta(i);
    shared::SelezionaTesto(Txt[i]);
}

void frmSicur::Txt_LostFocus(int i)
{
    // The focus also leaves a box when the window is going away; no check or message is wanted
    // then.
    if (!Loaded())
        return;
    ControllaCampo(i);
    auto& msg = shared::messaggi;
    if (msg.NumeroErrore == 0)
        return;
    MostraErrore();
    // "No" makes the box just left current again, to be corrected. "Yes" keeps the text, and the
    // focus goes to whichever box is already current.
    if (msg.RispostaMsgBox == forms::vbNo)
        tasti_.imposta(i);
    // Cleared before the focus moves, because Txt_GotFocus ignores a box entered while the number
    // is above 0.
    msg.NumeroErrore = 0;
    FuocoCorrente();
}

void frmSicur::FuocoCorrente()
{
    const int n = tasti_.corrente();
    if (n >= 1 && n <= kCaselle && Txt[n].canFocus())
        Txt[n].SetFocus();
}

// Checks the box being left and fills what depends on it. For a party box NumeroErrore is set to
// the box number beforehand and goes back to 0 only on an empty text or a success, so the other
// returns leave the error standing for Txt_LostFocus.
void frmSicur::ControllaCampo(int casella)
{
    auto& msg = shared::messaggi;
    msg.NumeroErrore = 0;
    const QString testo = Txt[casella].Text();
    // A text equal to TestoIniziale is neither checked nor looked up, so passing through a box
    // does not overwrite the data beside it.
    if (testo == shared::tastiera.TestoIniziale)
        return;
    shared::ricerche.ClasseAnagrafica = QStringLiteral(" ");
    switch (casella) {
    case 1:
    // Place codes raise no error: NumeroErrore stays 0 and only the description is refreshed.
    case 3: LeggiLuogo(casella); return;
    case 7:
    case 13:
    case 19: {
        msg.NumeroErrore = casella;
        // Emptying the box is allowed and leaves the other five boxes of the party as they are.
        if (testo.trimmed().isEmpty()) {
            msg.NumeroErrore = 0;
            return;
        }
        const QString numero = PartitaIvaDaControllare(testo, shared::avvio.NazioneNazionale);
        // A text that is not empty says what is wrong with the number. It is kept in the member
        // because MostraErrore builds its message from it.
        esitoPartitaIva_ = shared::ControllaPivaCf(numero);
        if (!esitoPartitaIva_.isEmpty())
            return;
        // True is the failing answer here: the return keeps NumeroErrore set. After false,
        // CompilaAnagrafica takes the client from ClienteTrovato.
        if (shared::CercaClientePerPartitaIva(numero))
            return;
        CompilaAnagrafica(casella);
        msg.NumeroErrore = 0;
        return;
    }
    case 8:
    case 14:
    case 20:
        msg.NumeroErrore = casella;
        if (testo.trimmed().isEmpty()) {
            msg.NumeroErrore = 0;
            return;
        }
        if (shared::CercaClientePerAcronimo(testo))
            return;
        CompilaAnagrafica(casella);
        msg.NumeroErrore = 0;
        return;
    default: return;
    }
}

// Asks whether to keep the text in spite of the error. "Yes" is the default button, and
// Txt_LostFocus reads the answer from RispostaMsgBox.
void frmSicur::MostraErrore()
{
    auto& msg = shared::messaggi;
    msg.TestoMessaggio = shared::TestoForzatura(TestoErroreSicurezza(msg.NumeroErrore, esitoPartitaIva_));
    msg.RispostaMsgBox = forms::MsgBox(msg.TestoMessaggio, forms::vbYesNo + forms::vbCritical + forms::vbDefaultButton1,
                                       QStringLiteral("SARVEL - ERRORE (%1)").arg(msg.NumeroErrore));
}

// The description goes into the box after the code, 1 to 2 and 3 to 4, replacing what was there.
// It is cut to the width of that box: 17 characters in box 2, 35 in box 4.
void frmSicur::LeggiLuogo(int casella)
{
    const QString luogo = DescrizioneLuogo(shared::TrimSpazi(Txt[casella].Text()));
    Txt[casella + 1].setText(os::leftColumns(luogo.trimmed(), Larghezza(casella + 1)).toString());
}

void frmSicur::CompilaAnagrafica(int casella)
{
    const auto& c = shared::ricerche.ClienteTrovato;
    // Code 0 means no client was found: the block keeps its contents.
    if (c.CliCodice == 0)
        return;
    // The tag is the box's position in its block, so both starting boxes lead to the first one:
    // box 14 has tag 1 and gives 13, box 13 has tag 0 and gives 13.
    const int primo = casella - shared::NullNum(Txt[casella].Tag()).toInt();
    const QString valori[] = {NumeroEORI(c, shared::avvio.NazioneNazionale),
                              c.CliRagsoc,
                              c.CliIndirizzo,
                              c.CliCap,
                              c.CliLocalita,
                              c.CliNazione};
    // All six boxes are replaced, also by an empty value, so that no datum of the previous party
    // stays beside the new one. Longer values are cut to the box: 35 characters for a name, 2 for
    // a country.
    for (int k = 0; k < 6; ++k)
        Txt[primo + k].setText(os::leftColumns(valori[k].trimmed(), Larghezza(primo + k)).toString());
}

// Starts the search that belongs to the current box: the table of places for boxes 1 and 3, the
// client search for the party boxes.
void frmSicur::RicercaCampo()
{
    const int n = tasti_.corrente();
    if (n < 1 || n > kCaselle || Txt[n].BackColor() != shared::avvio.ColoreRicerca)
        return;
    auto& r = shared::ricerche;
    if (n == 1 || n == 3) {
        r.CodiceRicerca = shared::TrimSpazi(Txt[n].Text());
        r.DescrizioneRicerca.clear();
        r.NomeTabella = QStringLiteral("UNLOCODE");
        shared::RicercaTabella();
        // CodiceRicerca carries the typed code in and the chosen one out. If it comes back empty,
        // both boxes stay as they are.
        if (!r.CodiceRicerca.trimmed().isEmpty()) {
            Txt[n].setText(model::RTrim(r.CodiceRicerca));
            Txt[n + 1].setText(os::leftColumns(model::RTrim(r.DescrizioneRicerca), Larghezza(n + 1)).toString());
        }
        return;
    }
    shared::ricerche.ClasseAnagrafica = QStringLiteral(" ");
    auto& c = shared::ricerche.ClienteTrovato;
    const int posizione = shared::NullNum(Txt[n].Tag()).toInt();
    // The search starts from one criterion. From a name box the fiscal code is put back to that of
    // a new record, and from an EORI box the name is, so the value of an earlier search does not
    // count.
    if (posizione == 1) {
        c.CliCodiceFiscale = shared::RecordCliente().CliCodiceFiscale;
        c.CliRagsoc = Txt[n].Text();
    } else {
        c.CliCodiceFiscale = shared::TrimSpazi(Txt[n].Text());
        c.CliRagsoc = shared::RecordCliente().CliRagsoc;
    }
    collegamenti_.cercaParte(kEsportatore);
    if (c.CliCodice == 0)
        return;
    CompilaAnagrafica(n);
    tasti_.imposta(n - posizione + 6);
    tasti_.CampoSuccessivo();
    FuocoCorrente();
}

// ---- keys ------------------------------------------------------------------------------------

void frmSicur::Form_KeyDown(int& KeyCode, int Shift)
{
    // An error number left in the shared state would make Txt_GotFocus ignore the box this key may
    // lead to.
    shared::messaggi.NumeroErrore = 0;
    tasti_.KeyDown(KeyCode, Shift);
}

void frmSicur::Form_KeyPress(int& KeyAscii)
{
    // Enter was already dealt with as a key press in Form_KeyDown; set to 0, its character does
    // not reach the control.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        return;
    }
    shared::Maiuscolo(KeyAscii);
    const int n = tasti_.corrente();
    // Lists and buttons send their characters here too, so the automatic advance is tried only
    // when the current box really has the focus. The test on n comes first because there is no box
    // 0.
    if (n >= 1 && ActiveControl() == &Txt[n])
        shared::AvanzaCampo(Txt[n], KeyAscii);
}

// ---- table buttons ---------------------------------------------------------------------------

void frmSicur::ApriTabellaCodici(int indice)
{
    auto& r = shared::ricerche;
    r.CodiceRicerca.clear();
    r.NomeTabella = tabelleSicurezza_[size_t(indice + 1)];
    AggSicur f;
    f.setPlPosX(Left() + 40);
    f.setPlPosY(cmdSicur[indice].Top() + Top() + 800);
    f.Show(forms::vbModal);
}

// Both buttons open the same window with no code preset; `indice` serves only to place it near its
// button.
void frmSicur::ApriLuoghi(int indice)
{
    auto& r = shared::ricerche;
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    AggUnLoCod f;
    f.setPlPosX(Left() + 40);
    f.setPlPosY(cmdUnLoCode[indice].Top() + Top() + 800);
    f.Show(forms::vbModal);
}

// The position is set before Show because Form_Load uses it. Show returns when the window closes,
// so the local object and its reference to `modello` last long enough.
void MostraSicurezza(model::Modello& modello, qint32 plPosX, qint32 plPosY)
{
    frmSicur f(modello);
    f.setPlPosX(plPosX);
    f.setPlPosY(plPosY);
    f.Show(forms::vbModal);
}

} // namespace details
