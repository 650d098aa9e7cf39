/*
 * Edits the two kinds of packages of the current article in six boxes: code, description and
 * quantity for each kind. Form_Load opens the package-type table and fills the boxes from the
 * model; leaving a box runs ControllaCampo, which looks up the code or searches by description and
 * fills in the other. Those checks only complete the boxes. CONFERMA runs the code and quantity
 * checks again in MemorizzaColli, asks about each error, and only then writes to the article.
 * Results travel through shared state: NumeroErrore holds the number of the box in error, and
 * DescrizioneColloScelta the description found.
 */
#include "platform/os/columns.h"
#include "details/GesColli.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Stato.h"

#include "details/dati/LettureDettagli.h"

#include "model/Modello.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/EleColli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Forzatura.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Scelte.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <cmath>
#include <optional>

namespace details {

namespace {

// Box 1 when the window last closed (CONFERMA or USCITA), proposed to an article without
// packages; empty when the program starts.
struct StatoColli {
    QString UltimoCodiceColli;
};
StatoColli statoColli;
SARVEL_STATO(statoColli);

constexpr unsigned FondoColli = shared::palette::SfondoDettaglio;
constexpr unsigned ColoreCasella = shared::palette::SfondoCasella;
constexpr unsigned ColoreTestoCasella = shared::palette::TestoCasella;
constexpr qint32 QuantitaMassima = 9999999;
constexpr int LarghezzaMessaggio = 40;
constexpr int RientroForzatura = 8;

// A quantity box read as a 32-bit whole number; nothing when it does not read.
std::optional<qint32> LeggiQuantita(const QString& testo)
{
    double n = 0;
    if (!shared::LeggiNumero(testo.trimmed(), n))
        return std::nullopt;
    // Fractions are rounded, by default with halves going to the even number: 2.5 gives 2 and 3.5
    // gives 4. The range test must come before the cast, because converting a double outside the
    // 32-bit range is undefined.
    n = std::nearbyint(n);
    if (n > 2147483647.0 || n < -2147483648.0)
        return std::nullopt;
    return qint32(n);
}

// Text left-aligned in `n` characters.
QString Allinea(const QString& testo, int n) { return os::fitColumns(testo, n); }

} // namespace

const QString& UltimoCodiceColli() { return statoColli.UltimoCodiceColli; }

QString TestoDescrizioneAccorciata(int tipo, const QString& descrizione)
{
    return QStringLiteral("LA DESCRIZIONE DEL TIPO COLLI %1 CONTIENE PIU' DI %2 CARATTERI:\n%3\n"
                          "SARA' MEMORIZZATA COME:\n%4\nCONFERMI?")
        .arg(tipo)
        .arg(LunghezzaDescrizioneColli)
        .arg(descrizione)
        .arg(shared::RTrimSpazi(model::Adatta(descrizione, LunghezzaDescrizioneColli)));
}

QString TestoColli(qint32 quantita1, const QString& descrizione1, qint32 quantita2, const QString& descrizione2)
{
    // A zero quantity leaves its place empty and is not padded, so the columns after a quantity
    // shift with its number of digits. For 10 and CARTONI the line starts with "10 CARTONI", and
    // the description is padded to 15.
    auto quantita = [](qint32 q) { return q == 0 ? QString() : QString::number(q); };
    return quantita(quantita1) + QLatin1Char(' ') + Allinea(descrizione1, 15) + QLatin1Char(' ') + quantita(quantita2) +
           QLatin1Char(' ') + Allinea(descrizione2, 15);
}

void GestisciColli(model::Modello& modello, forms::Form* articoli)
{
    GesColli f(modello);
    // Set before Show, because Form_Load reads it to place the window. Show is modal, so the local
    // window lives until the user closes it.
    f.Chiamante = articoli;
    f.Show(forms::vbModal);
}

GesColli::GesColli(model::Modello& modello)
    : Form("GesColli"), modello_(modello), tasti_(*this, 1, 6, [this](int i) -> forms::Control& { return Ftxt[i]; })
{
    // The callbacks read the window's state at each key press: keys are suspended while a package
    // search runs, and the filter follows TipoTasti, which Form_Load fills in.
    tasti_.invio(shared::Invio::UltimaTab)
        .sospeso([this] { return RicercaInCorso; })
        .ricerca([this] { RicercaCampo(tasti_.corrente()); })
        .filtro([this](int i) { return TipoTasti[i]; })
        .casa()
        .soloNelleCaselle()
        .proprie({{forms::vbKeyReturn, shared::QualsiasiShift, [this](int) {
                       // Enter moving on from a box (not the last): the box left may send the focus further.
                       if (tasti_.corrente() != 6)
                           InvioPremuto = true;
                       return shared::EsitoTasto::Prosegui;
                   }}});
    setCaption("GESTIONE COLLI");
    setBorderStyle(forms::vbBSNone);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(FondoColli);
    Move(0, 0, 5475, 1050);

    forms::Label& titolo =
        Label1.add(0, {180, 0, 4000, 225}, QStringLiteral("Codice             Descrizione                Q.ta'"));
    titolo.setFont("MS Sans Serif", 8.25);
    titolo.setFontBold(true);
    titolo.setBackStyle(0);

    const forms::Twips posti[7] = {{},
                                   {45, 225, 825, 375},
                                   {900, 225, 2175, 375},
                                   {3150, 225, 1095, 375},
                                   {45, 630, 825, 375},
                                   {900, 630, 2175, 375},
                                   {3150, 630, 1095, 375}};
    // The limit of 15 for boxes 2 and 5 applies to typing. A description taken from the package
    // table can be longer, which is why MemorizzaColli measures it again.
    const int lunghezze[7] = {0, 5, 15, 7, 5, 15, 7};
    for (int i = 1; i <= 6; ++i) {
        forms::TextBox& t = Ftxt.add(i, posti[i]);
        t.setFont("Courier New", 11.25);
        t.setForeColor(ColoreTestoCasella);
        t.setMaxLength(lunghezze[i]);
        // The colour is also a marker: Form_Load copies it to ColoriCampi, and RicercaCampo
        // searches only from boxes that have ColoreRicerca. Changing it here would switch the
        // search off.
        t.setBackColor(i == 2 || i == 5 ? shared::avvio.ColoreRicerca : ColoreCasella);
    }
    CmdCol.add(0, {4320, 225, 1095, 375}, "&CONFERMA");
    CmdCol.add(1, {4320, 630, 1095, 375}, "&USCITA");
    TabOrder({&Ftxt[1], &Ftxt[2], &Ftxt[3], &Ftxt[4], &Ftxt[5], &Ftxt[6], &CmdCol[0], &CmdCol[1]});

    Ftxt.GotFocus = [this](int i) { Ftxt_GotFocus(i); };
    Ftxt.LostFocus = [this](int i) { Ftxt_LostFocus(i); };
    Ftxt.KeyPress = [this](int, int& k) { tasti_.KeyPress(k); };
    Ftxt.DblClick = [this](int i) { RicercaCampo(i); };
    CmdCol.Click = [this](int i) { CmdCol_Click(i); };
    // USCITA with the focus or under the mouse: the box being left skips its check.
    tasti_.uscita(CmdCol[1], shared::SegnoUscita::MouseOFuoco).finoAlCommiato(CmdCol[0]).finoAlCommiato(CmdCol[1]);
}

void GesColli::ApriTabColli()
{
    // Repeats until the table opens or the user gives up. Each failure drops the recordset and
    // lowers TabellaAperta_, so the caller can rely on that flag after the return.
    for (;;) {
        try {
            RsColli_ = ApriTabellaTipiColli();
            TabellaAperta_ = true;
            return;
        } catch (const dao::Error&) {
            RsColli_.reset();
            TabellaAperta_ = false;
            shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE IN APERTURA ARCHIVIO COLLI");
            shared::messaggi.RispostaMsgBox =
                forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbRetryCancel + forms::vbCritical,
                              QStringLiteral("SARVEL - ERRORE"));
            if (!shared::RiprovaDopoPausa(shared::messaggi.RispostaMsgBox))
                return;
        }
    }
}

void GesColli::ChiudiTabColli()
{
    shared::ChiudiTabellaDati(RsColli_);
    TabellaAperta_ = false;
}

void GesColli::Form_Load()
{
    setKeyPreview(true);
    if (Chiamante)
        Move(Chiamante->Left() + 180, Chiamante->Top() + 900);
    ApriTabColli();
    if (!TabellaAperta_) {
        // Nothing can be looked up or checked: the window closes at once, storing nothing.
        Unload();
        return;
    }
    RicercaInCorso = false;
    tasti_.segnaSalto(false);
    MostraColli();
    for (int i = 1; i <= 6; ++i) {
        // Type 1 marks the quantity boxes 3 and 6. The same value goes to the box filter here and
        // to the key filter of tasti_.
        TipoTasti[i] = i == 3 || i == 6 ? 1 : 0;
        shared::FiltroCasella(Ftxt[i], TipoTasti[i]);
        // Taken before any box is highlighted, since Colore later restores the box from this
        // value.
        ColoriCampi[i] = Ftxt[i].BackColor();
    }
    CodiceTipo[1].clear();
    CodiceTipo[2].clear();
}

// Lowers the skip flag when the window becomes active, so that the next box left is checked.
void GesColli::Form_Activate() { tasti_.segnaSalto(false); }

void GesColli::MostraColli()
{
    const model::RecordArticolo& a = modello_.Articolo;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(1);
    Ftxt[1].setText(a.BolCodColli1.str());
    // An article without a first code is offered the one from the last closing. It is only a
    // proposal: it reaches the article when CONFERMA stores box 1.
    if (a.BolCodColli1.vuoto())
        Ftxt[1].setText(statoColli.UltimoCodiceColli); // only the code: the description stays
    Ftxt[2].setText(a.BolDesColli1.str());
    Ftxt[3].setText(QString::number(a.BolQtaColli1));
    Ftxt[4].setText(a.BolCodColli2.str());
    Ftxt[5].setText(a.BolDesColli2.str());
    Ftxt[6].setText(QString::number(a.BolQtaColli2));
}

void GesColli::EvidenziaCampo(int campo)
{
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(campo);
    forms::TextBox& t = Ftxt[campo];
    shared::SelezionaTesto(t);
    // The highlight depends on the box's resting colour, so a search box stays recognisable while
    // it has the focus.
    t.setBackColor(ColoriCampi[campo] == shared::avvio.ColoreRicerca ? shared::palette::RicercaFuoco
                                                                     : shared::avvio.ColoreEvidenzia);
    t.setFontBold(true);
}

void GesColli::Colore(int campo)
{
    // The callers pass the current box of tasti_, and a number outside 1 to 6 would miss the boxes
    // and their colours.
    if (campo < 1 || campo > 6)
        return;
    Ftxt[campo].setBackColor(ColoriCampi[campo]);
    Ftxt[campo].setFontBold(false);
}

void GesColli::Ftxt_GotFocus(int Index)
{
    if (tasti_.saltaControllo() || RicercaInCorso)
        return;
    // Remembers the description as it was on entry, trimmed. Ftxt_LostFocus compares it to notice
    // an edit, and ControllaCampo uses it to avoid searching again for an unchanged first
    // description.
    if (Index == 2 || Index == 5)
        DescrizioneIniziale = shared::TrimSpazi(Ftxt[Index].Text());
    EvidenziaCampo(Index);
}

void GesColli::Form_KeyDown(int& KeyCode, int Shift)
{
    // Each key starts with the flag lowered, and the Enter handler raises it again inside
    // tasti_.KeyDown. The order matters: lowering it afterwards would stop Ftxt_LostFocus from
    // ever seeing Enter.
    if (!RicercaInCorso)
        InvioPremuto = false;
    tasti_.KeyDown(KeyCode, Shift);
}

void GesColli::Ftxt_LostFocus(int Index)
{
    Colore(Index);
    // The search list takes the focus away while it is open, and closing the window does so too;
    // neither counts as the user leaving the box.
    if (RicercaInCorso || !Loaded())
        return;
    // The skip holds for one departure only: it is used up here, and the next box left is checked
    // as usual.
    if (tasti_.saltaControllo()) {
        tasti_.segnaSalto(false);
        return;
    }
    // An edited description no longer belongs to the code beside it, so the code is reset before
    // the check, which then searches by the new text.
    if ((Index == 2 || Index == 5) && shared::TrimSpazi(Ftxt[Index].Text()) != DescrizioneIniziale)
        Ftxt[Index - 1].setText(shared::avvio.Spazio);
    ControllaCampo(Index);
    // Checking is deferred: CONFERMA reports what is wrong.
    if (!InvioPremuto)
        return;
    // A valid first code has already filled in its description, so Enter passes over box 2 and
    // goes to the quantity.
    if (Index == 1 && !CodiceTipo[1].isEmpty()) {
        tasti_.imposta(3);
        Ftxt[3].SetFocus();
    } else if (Index == 4) {
        // CodiceTipo[2] is empty both for a blank box and for a code not found. In either case
        // Enter empties the second description, sets its quantity to 0 and goes to CONFERMA, which
        // reports an unknown code.
        if (CodiceTipo[2].isEmpty()) {
            Ftxt[5].setText(QString());
            Ftxt[6].setText(QStringLiteral("0"));
            CmdCol[0].SetFocus();
        } else {
            tasti_.imposta(6);
            Ftxt[6].SetFocus();
        }
    }
}

void GesColli::LeggiTipoColli(int tipo)
{
    const int casella = tipo == 1 ? 1 : 4;
    // Every result is cleared before the lookup, so an empty CodiceTipo afterwards means not
    // found, and nothing from an earlier package type remains.
    CodiceTipo[tipo].clear();
    shared::scelte.DescrizioneColloScelta.clear();
    CodiceDoganale.clear();
    // Zero is accepted unless the record found says otherwise, so an unknown code raises no second
    // error about its quantity.
    ZeroAmmesso[tipo] = true;
    if (!RsColli_)
        return;
    try {
        const std::optional<RecordTipoColli> trovato =
            TrovaTipoColli(RsColli_, shared::TrimSpazi(Ftxt[casella].Text()));
        if (!trovato)
            return;
        CodiceTipo[tipo] = trovato->codice;
        shared::scelte.DescrizioneColloScelta = trovato->descrizione;
        ZeroAmmesso[tipo] = trovato->zeroAmmesso;
        CodiceDoganale = trovato->codiceDoganale;
    } catch (const dao::Error& e) {
        SARVEL_ERRORE_IGNORATO(e); // an unreadable package type is taken as not found
        CodiceTipo[tipo].clear();
    }
}

void GesColli::CercaTipoColli(int casella, bool forzata)
{
    const int tipo = casella == 2 ? 1 : 2;
    // While this is set, Ftxt_GotFocus and Ftxt_LostFocus do no checks, so the list window can
    // take the focus without starting another search.
    RicercaInCorso = true;
    CodiceTipo[tipo].clear();
    shared::scelte.DescrizioneColloScelta.clear();
    const QString t = shared::TrimSpazi(Ftxt[casella].Text());
    // Sets up the search text that LeggiElencoTipiColli then works from. This path does not use
    // RsColli_, which serves the exact lookup by code.
    ImpostaRicercaTipiColli(t);
    shared::EleColli elenco;
    elenco.ListaColli.Clear();
    int righe = 0;
    try {
        LeggiElencoTipiColli([&](const RecordTipoColli& voce) {
            // The columns are fixed: code in 6 characters, description in 31, then "S" or "N" as
            // character 38, telling whether a zero quantity is allowed.
            elenco.ListaColli.AddItem(Allinea(voce.codice, 6) + Allinea(voce.descrizione, 31) +
                                      (voce.zeroAmmesso ? QStringLiteral("S") : QStringLiteral("N")));
            // The first row is kept as the result in case the list is not shown.
            if (righe == 0) {
                CodiceTipo[tipo] = voce.codice;
                shared::scelte.DescrizioneColloScelta = voce.descrizione;
                ZeroAmmesso[tipo] = voce.zeroAmmesso;
            }
            ++righe;
        });
    } catch (const dao::Error& scartato) {
        // A list that cannot be read finds nothing.
        SARVEL_ERRORE_ATTESO(scartato);
    }
    const bool codiceVuoto = shared::TrimSpazi(Ftxt[casella - 1].Text()).isEmpty();
    // On request the list is always shown. Otherwise it appears only when the code box is blank
    // and there are several matches: three matches open it, while a single one is taken silently.
    if (forzata || (codiceVuoto && righe > 1)) {
        elenco.Show(forms::vbModal);
        // The choice made in the list replaces the first match kept above. An empty code counts as
        // no choice for the callers.
        CodiceTipo[tipo] = shared::scelte.CodiceColloScelto;
        ZeroAmmesso[tipo] = shared::scelte.ColloScelto;
    } else if (elenco.Loaded()) {
        elenco.Unload();
    }
    RicercaInCorso = false;
}

void GesColli::RicercaCampo(int campo)
{
    // A double click can come from any of the six boxes; the resting colour lets only the
    // description boxes through.
    if (ColoriCampi[campo] != shared::avvio.ColoreRicerca)
        return;
    const int tipo = campo == 2 ? 1 : 2;
    CercaTipoColli(campo, true);
    // Without a choice both boxes keep their text.
    if (CodiceTipo[tipo].isEmpty())
        return;
    Ftxt[campo].setText(shared::scelte.DescrizioneColloScelta);
    Ftxt[campo - 1].setText(CodiceTipo[tipo]);
}

void GesColli::ControllaCampo(int campo)
{
    int& errore = shared::messaggi.NumeroErrore;
    // The result is the shared NumeroErrore: 0 when the box is accepted, otherwise the box number.
    // Only codes and quantities can set it; a description that finds nothing leaves it at 0.
    errore = 0;
    switch (campo) {
    case 1:
    case 4: {
        const int tipo = campo == 1 ? 1 : 2;
        // This is the rule for a blank code: the first kind must have a quantity, while the second
        // may stay at zero because it is optional. A code that is filled in gets its rule from
        // LeggiTipoColli.
        ZeroAmmesso[tipo] = tipo == 2;
        CodiceTipo[tipo].clear();
        if (shared::TrimSpazi(Ftxt[campo].Text()).isEmpty())
            return;
        LeggiTipoColli(tipo);
        // The first kind needs the package type's customs code.
        if (CodiceTipo[tipo].isEmpty() || (tipo == 1 && CodiceDoganale.trimmed().isEmpty())) {
            errore = campo;
            return;
        }
        Ftxt[campo].setText(CodiceTipo[tipo]);
        Ftxt[campo + 1].setText(shared::scelte.DescrizioneColloScelta);
        return;
    }
    case 2:
    case 5: {
        const int tipo = campo == 2 ? 1 : 2;
        const QString t = shared::TrimSpazi(Ftxt[campo].Text());
        // A blank description starts no search, nor does a first description left as it was on
        // entry.
        if (t.isEmpty() || (campo == 2 && t == DescrizioneIniziale))
            return;
        CercaTipoColli(campo, false);
        if (!CodiceTipo[tipo].isEmpty()) {
            Ftxt[campo - 1].setText(CodiceTipo[tipo]);
            Ftxt[campo].setText(shared::scelte.DescrizioneColloScelta);
        }
        return;
    }
    case 3:
    case 6: {
        const int tipo = campo == 3 ? 1 : 2;
        // A blank quantity becomes a visible 0 and then meets the zero rule below like a typed
        // one.
        if (shared::TrimSpazi(Ftxt[campo].Text()).isEmpty())
            Ftxt[campo].setText(QStringLiteral("0"));
        const std::optional<qint32> q = LeggiQuantita(Ftxt[campo].Text());
        // A text that is no number asks for the quantity.
        QuantitaLetta = q ? *q : 0;
        // The zero rule is the one left by the last check of the code. With no first code, 0 in
        // box 3 gives error 3, while 0 in box 6 passes when the second code is blank.
        if (!q || *q > QuantitaMassima || (*q == 0 && !ZeroAmmesso[tipo]))
            errore = campo;
        return;
    }
    default: return;
    }
}

void GesColli::MostraErrore()
{
    const int n = shared::messaggi.NumeroErrore;
    QString testo;
    switch (n) {
    case 1: testo = QStringLiteral("PRIMO TIPO COLLI NON CODIFICATO"); break;
    case 3:
        // Error 3 covers two cases, told apart by the value read: zero or unreadable asks for the
        // quantity, a larger number is reported as too high. Error 6 works the same way.
        testo = QuantitaLetta == 0 ? QStringLiteral("INDICARE LA PRIMA QUANTITA' COLLI")
                                   : QStringLiteral("QUANTITA' 1 TROPPO ELEVATA");
        break;
    case 4: testo = QStringLiteral("SECONDO TIPO COLLI NON CODIFICATO"); break;
    case 6:
        testo = QuantitaLetta == 0 ? QStringLiteral("INDICARE LA SECONDA QUANTITA' COLLI")
                                   : QStringLiteral("QUANTITA' 2 TROPPO ELEVATA");
        break;
    default: return;
    }
    // The answer goes to the shared RispostaMsgBox, where MemorizzaColli reads it; Yes forces the
    // value.
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(shared::TestoForzatura(testo, LarghezzaMessaggio, RientroForzatura),
                      forms::vbYesNo + forms::vbCritical, QStringLiteral("SARVEL - ERRORE (%1)").arg(n));
}

void GesColli::MemorizzaColli()
{
    Colore(tasti_.corrente());
    int& errore = shared::messaggi.NumeroErrore;
    errore = 0;
    // Each code comes before its quantity, because checking the code sets ZeroAmmesso for that
    // kind. Valid codes also refresh their descriptions, so the length test below measures the
    // final text.
    for (int campo : {1, 3, 4, 6}) {
        ControllaCampo(campo);
        if (errore == 0)
            continue;
        // Yes accepts this error and goes on to the next box, so one CONFERMA can ask up to four
        // times.
        MostraErrore();
        if (shared::messaggi.RispostaMsgBox != forms::vbYes) {
            // Refused: the article stays as it was; the focus goes to the box in error.
            const int casella = errore;
            errore = 0;
            // The current box is set before the focus moves, using the number copied before the
            // error was cleared.
            tasti_.imposta(casella);
            Ftxt[casella].SetFocus();
            return;
        }
        errore = 0;
    }
    // A description longer than the article keeps (the package table's may be twice as long) is
    // said with what will be stored, and stored shortened only when the user agrees.
    for (int campo : {2, 5}) {
        const QString descrizione = shared::TrimSpazi(Ftxt[campo].Text());
        // A text of exactly 15 passes without a question, and one of 16 asks first. No is the
        // default button, and refusing returns to that box with the article untouched.
        if (os::storedLength(descrizione) <= LunghezzaDescrizioneColli)
            continue;
        const int risposta = forms::MsgBox(TestoDescrizioneAccorciata(campo == 2 ? 1 : 2, descrizione),
                                           forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                           QStringLiteral("SARVEL - COLLI"));
        if (risposta != forms::vbYes) {
            tasti_.imposta(campo);
            Ftxt[campo].SetFocus();
            return;
        }
    }
    // Every check passed or was forced: the article takes the packages.
    model::RecordArticolo& a = modello_.Articolo;
    a.BolCodColli1 = Ftxt[1].Text();
    a.BolDesColli1 = Ftxt[2].Text();
    // A quantity that was forced but cannot be read is not stored: the article keeps the number it
    // had.
    if (const auto q = LeggiQuantita(Ftxt[3].Text()))
        a.BolQtaColli1 = *q;
    a.BolCodColli2 = Ftxt[4].Text();
    a.BolDesColli2 = Ftxt[5].Text();
    if (const auto q = LeggiQuantita(Ftxt[6].Text()))
        a.BolQtaColli2 = *q;
    // Composed from the article's fields and not from the boxes, so the line agrees with what was
    // stored, including a quantity that was kept. It must follow the assignments above.
    a.Bol31Descrizione2 = TestoColli(a.BolQtaColli1, a.BolDesColli1.str(), a.BolQtaColli2, a.BolDesColli2.str());
    statoColli.UltimoCodiceColli = Ftxt[1].Text();
    Esci();
}

void GesColli::Esci()
{
    // Raised before Unload, so that the box losing the focus during the closing is not checked.
    tasti_.segnaSalto(true);
    Unload();
}

void GesColli::CmdCol_Click(int Index)
{
    if (Index == 0) {
        MemorizzaColli();
        return;
    }
    Colore(tasti_.corrente());
    // USCITA stores nothing in the article, but box 1 is still remembered as the proposal for the
    // next article without packages.
    statoColli.UltimoCodiceColli = Ftxt[1].Text();
    Esci();
}

// CONFERMA, USCITA and a failed opening all end in Unload, so closing the table here covers each
// of them.
void GesColli::Form_Unload(int& Cancel) { ChiudiTabColli(); }

} // namespace details
