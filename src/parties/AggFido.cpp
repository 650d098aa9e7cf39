/*
 * Runs the window that creates, edits and deletes debt accounts, each with a holder, a principal
 * obligor, validity dates, a ceiling and one or two payment schedules. One table of boxes gives
 * the layout, key filter, check, display and read-back of the fields, and the form walks it for
 * these tasks. Leaving the code box reads the account and locks the code; leaving a field checks
 * it; CONFERMA gathers the boxes into a record and writes it against the row remembered at reading
 * time. The party searches hand their result over in the shared ClienteTrovato, and NumeroErrore
 * carries the number of the box in error. Because focus events overlap, the skip flag of tasti_
 * and fuocoAtteso_ decide which of them may run a check. The table must be open before the window
 * is used.
 */
#include "parties/AggFido.h"

#include "platform/dao_values/dao_values.h"
#include "parties/CercaFido.h"
#include "parties/Cercacli.h"
#include "shared/accesso/Clienti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/finestre/EleCli.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <QDate>
#include <cmath>
#include <optional>

namespace parties {

namespace {

constexpr unsigned BiancoFido = forms::RGB(255, 255, 255);
constexpr unsigned GrigioRiquadro50 = forms::RGB(192, 192, 192);
const QString kContestoFidi = QStringLiteral("FIDI");
// Title of the G frame when F has a schedule of its own; with a single schedule kTitoloUnico says
// that G stands for both. DoppiaScadenza swaps the two.
const QString kTitoloG = QStringLiteral("SCADENZE IVA ( G )");
const QString kTitoloUnico = QStringLiteral("SCADENZE ( F e G )");

// Indexes into Command1, also used as the tab order of the buttons. On screen they stand in
// another order, with USCITA at the bottom.
enum PulsanteFido : int { pfConferma = 0, pfUscita = 1, pfAnnulla = 2, pfElimina = 3 };

// Places of the frames on the form: the boxes of a schedule lie over its frame.
constexpr int SinistraG = 60;
// Left edge of the F schedule. The box table adds the same offsets to this or to SinistraG, so the
// two schedules have the same layout.
constexpr int SinistraF = 3480;
constexpr int AltoFrame = 3060;

QString TrimFido(const QString& t) { return shared::TrimSpazi(t); }

// Text that is not a whole number, empty text included, counts as 0.
int NumeroFido(const QString& t) { return TrimFido(t).toInt(); }

// Relies on the order of the box numbers: the period boxes of G run up to the first box of F,
// those of F up to fUltima. A box inserted between them would be taken for a period day.
bool CasellaDiPeriodo(int i) { return (i >= fPeriodiG && i < fGiorniF) || (i >= fPeriodiF && i <= fUltima); }

// The column (0 first day, 1 last day, 2 due day) of a period box.
int ColonnaPeriodo(int i) { return (i - (i >= fPeriodiF ? fPeriodiF : fPeriodiG)) % 3; }

// Pads with a zero on the left: 7 gives "07", 15 stays "15".
QString DueCifreFido(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// Turns three typed texts into a day serial, with 0 standing for "no date". Missing parts,
// non-numeric text and impossible days such as 31/02 end in the same 0, so a caller that must tell
// an empty date from a wrong one has to look at the texts first.
qint32 GiornoFido(const QString& giorno, const QString& mese, const QString& anno)
{
    bool okg = false, okm = false, oka = false;
    const int g = TrimFido(giorno).toInt(&okg), m = TrimFido(mese).toInt(&okm);
    int a = TrimFido(anno).toInt(&oka);
    if (!okg || !okm || !oka)
        return 0;
    // The length of the text decides, not its value: "24" becomes 2024, "29" becomes 2029 and "30"
    // becomes 1930, while "0024" stays year 24.
    if (TrimFido(anno).size() <= 2)
        a += a < 30 ? 2000 : 1900; // a two-digit year as the desktop reads it
    // QDate does not correct an impossible date, it becomes invalid; that is what turns 31/02 into
    // 0 here.
    const QDate d(a, m, g);
    return d.isValid() ? GiornoSeriale(d) : 0;
}

// The result has two characters for a day of one or two digits and for a blank box ("7" gives
// "07", empty gives two blanks), so the columns of a stored period keep their places.
QString GiornoPeriodo(const QString& testo)
{
    bool ok = false;
    const int n = TrimFido(testo).toInt(&ok);
    return ok ? DueCifreFido(n) : QStringLiteral("  ");
}

// Describes the boxes once for the whole window. The table is built at the first call and lives
// until the program ends, so references to it stay valid.
const CaselleFido& CaselleAggFido()
{
    static const CaselleFido caselle = [] {
        using shared::TastiMaiuscole;
        using shared::TastiNumeri;
        using R = RecordFido;
        // Binds a box number to the common check, so that a row of the table can hold it as a
        // function of the texts alone.
        auto controllo = [](CasellaFido c) { return [c](const TestiFido& t) { return ControllaCasellaFido(c, t); }; };
        // Pointers to members let one lambda serve the text fields of the record: testo makes the
        // function that stores a box, mostra the one that reads it.
        auto testo = [](QString R::*membro) {
            return std::function<void(R&, const QString&)>([membro](R& r, const QString& t) { r.*membro = t; });
        };
        auto mostra = [](QString R::*membro) {
            return std::function<QString(const R&)>([membro](const R& r) { return r.*membro; });
        };
        // Day, month and year of a day serial; empty boxes for no date.
        auto data = [](qint32 R::*membro, int parte) {
            return std::function<QString(const R&)>([membro, parte](const R& r) {
                return shared::TestoData(double(r.*membro), parte == 0   ? QStringLiteral("dd")
                                                            : parte == 1 ? QStringLiteral("MM")
                                                                         : QStringLiteral("yyyy"));
            });
        };
        // Fields of a row: box, rectangle, length, key filter, whether a search starts from it,
        // how it is shown, how it is read back, and its check. The holder and date boxes have no
        // read-back function: SalvaFido fills those fields itself. The holder boxes have no
        // display function either, and LeggiFido fills them from the party's record.
        std::vector<CaselleFido::Riga> righe = {
            {fPassa, {2730, 135, 120, 240}, 5, TastiMaiuscole, false, nullptr, nullptr, nullptr},
            {fDescrizione,
             {2940, 90, 3900, 330},
             35,
             TastiMaiuscole,
             true,
             [](const R& r) { return shared::RTrimSpazi(r.Descrizione); },
             testo(&R::Descrizione),
             nullptr},
            {fClienteCodice,
             {840, 510, 2040, 330},
             16,
             TastiMaiuscole,
             true,
             nullptr,
             nullptr,
             controllo(fClienteCodice)},
            {fClienteNome, {2940, 510, 3900, 330}, 35, TastiMaiuscole, true, nullptr, nullptr, controllo(fClienteNome)},
            {fObbligatoCodice,
             {2940, 930, 2040, 330},
             16,
             TastiMaiuscole,
             true,
             mostra(&R::ObbligPI),
             testo(&R::ObbligPI),
             controllo(fObbligatoCodice)},
            {fObbligato1,
             {120, 1290, 5040, 300},
             47,
             TastiMaiuscole,
             false,
             mostra(&R::ObbligR1),
             testo(&R::ObbligR1),
             nullptr},
            {fObbligato2,
             {120, 1590, 5040, 300},
             47,
             TastiMaiuscole,
             false,
             mostra(&R::ObbligR2),
             testo(&R::ObbligR2),
             nullptr},
            {fObbligato3,
             {120, 1890, 5040, 300},
             47,
             TastiMaiuscole,
             false,
             mostra(&R::ObbligR3),
             testo(&R::ObbligR3),
             nullptr},
            {fRappresentante,
             {1440, 2190, 4080, 330},
             38,
             TastiMaiuscole,
             false,
             mostra(&R::ObbligRap),
             testo(&R::ObbligRap),
             nullptr},
            {fInizioGiorno,
             {1440, 2670, 400, 330},
             2,
             TastiNumeri,
             false,
             data(&R::Validita1, 0),
             nullptr,
             controllo(fInizioGiorno)},
            {fInizioMese,
             {1860, 2670, 400, 330},
             2,
             TastiNumeri,
             false,
             data(&R::Validita1, 1),
             nullptr,
             controllo(fInizioMese)},
            {fInizioAnno,
             {2280, 2670, 640, 330},
             4,
             TastiNumeri,
             false,
             data(&R::Validita1, 2),
             nullptr,
             controllo(fInizioAnno)},
            {fFineGiorno,
             {3300, 2670, 400, 330},
             2,
             TastiNumeri,
             false,
             data(&R::Validita2, 0),
             nullptr,
             controllo(fFineGiorno)},
            {fFineMese,
             {3720, 2670, 400, 330},
             2,
             TastiNumeri,
             false,
             data(&R::Validita2, 1),
             nullptr,
             controllo(fFineMese)},
            {fFineAnno,
             {4140, 2670, 640, 330},
             4,
             TastiNumeri,
             false,
             data(&R::Validita2, 2),
             nullptr,
             controllo(fFineAnno)},
            {fMassimale,
             {5520, 2670, 1320, 330},
             12,
             shared::TastiDecimali,
             false,
             [](const R& r) { return TestoMassimale(r.Massimale); },
             [](R& r, const QString& t) {
                 // A text that cannot be read as a number, such as an empty box, stores a ceiling
                 // of 0.
                 double n = 0;
                 r.Massimale = shared::LeggiNumero(QVariant(t), n) ? n : 0;
             },
             nullptr},
        };
        // One schedule: days of deferment, the customs account code and the six period rows.
        auto scadenze = [&](bool dazio) {
            const int sinistra = dazio ? SinistraF : SinistraG;
            // Selects the schedule of the record to work on. The lambdas below copy this pointer,
            // since they outlive the call that creates them.
            ScadenzeFido R::*s = dazio ? &R::F : &R::G;
            const CasellaFido giorni = dazio ? fGiorniF : fGiorniG;
            righe.push_back({giorni,
                             {sinistra + 1440, AltoFrame + 270, 420, 300},
                             3,
                             TastiNumeri,
                             false,
                             [s](const R& r) { return QString::number((r.*s).giorni); },
                             [s](R& r, const QString& t) { (r.*s).giorni = NumeroFido(t); },
                             nullptr});
            // The code and letter boxes must directly follow the days box in the numbering; the
            // tab order and SalvaFido count on the same sequence.
            const CasellaFido codice = CasellaFido(giorni + 1), lettera = CasellaFido(giorni + 2);
            // The record keeps code and letter as one text: this box shows the first six
            // characters and the next one the last. For "000123A" they show "000123" and "A".
            righe.push_back({codice,
                             {sinistra + 840, AltoFrame + 1230, 760, 300},
                             6,
                             TastiNumeri,
                             false,
                             [s](const R& r) { return (r.*s).codice.left(6); },
                             [s](R& r, const QString& t) { (r.*s).codice = t; },
                             controllo(codice)});
            // Reading back appends to what the code box has just stored, "000123" plus "A" giving
            // "000123A". The row of the code must therefore come before this one; the other way
            // round the letter would be overwritten.
            righe.push_back({lettera,
                             {sinistra + 1610, AltoFrame + 1230, 240, 300},
                             1,
                             TastiMaiuscole,
                             false,
                             [s](const R& r) { return (r.*s).codice.right(1); },
                             [s](R& r, const QString& t) { (r.*s).codice += t; },
                             controllo(lettera)});
            // A period row is one text of six characters, two for the first day, two for the last
            // and two for the due day: "011530" means from 01 to 15, due on 30. Column k starts at
            // character 2 * k.
            for (int j = 1; j <= RighePeriodo; ++j)
                for (int k = 0; k < 3; ++k) {
                    const CasellaFido c = CasellaPeriodo(dazio, j, k);
                    // The column offsets are measured from the edge of the form for G, hence the
                    // subtraction of SinistraG. The first column falls at 60 + 1920 - 60 = 1920
                    // for G and at 3480 + 1920 - 60 = 5340 for F.
                    const int x = sinistra + (k == 0 ? 1920 : k == 1 ? 2340 : 2880) - SinistraG;
                    righe.push_back({c,
                                     {x, AltoFrame + 420 + (j - 1) * 250, 360, 250},
                                     2,
                                     TastiNumeri,
                                     false,
                                     [s, j, k](const R& r) { return (r.*s).periodi[size_t(j - 1)].mid(2 * k, 2); },
                                     [s, j, k](R& r, const QString& t) {
                                         QString& p = (r.*s).periodi[size_t(j - 1)];
                                         // Brings the text to exactly six characters before one
                                         // column is replaced. On a shorter text a replacement
                                         // past its end would be lost; here an empty period with
                                         // due day 30 becomes four blanks and "30".
                                         p = p.leftJustified(6, QLatin1Char(' '), true);
                                         p.replace(2 * k, 2, GiornoPeriodo(t));
                                     },
                                     controllo(c)});
                }
        };
        scadenze(false);
        scadenze(true);
        return CaselleFido(std::move(righe));
    }();
    return caselle;
}

// Checks one box and returns its own number as the error, or 0 with, for the codes, the text to
// put back in the box. It changes no box, but the party checks run a search that leaves its result
// in ClienteTrovato, which ControllaCampo reads right afterwards.
shared::EsitoCasella ControllaCasellaFido(CasellaFido casella, const TestiFido& t)
{
    const QString testo = TrimFido(t[casella]);
    const int n = int(casella);
    // A party by VAT number or fiscal code, or by name: ClienteTrovato holds it.
    auto trovata = [](bool nessuna) { return !nessuna && shared::ricerche.ClienteTrovato.CliCodice != 0; };
    switch (casella) {
    case fClienteCodice:
    case fObbligatoCodice:
        if (testo.isEmpty())
            return {};
        // A code that ControllaPivaCf refuses is in error at once, without a search. A search
        // counts as successful when it does not report "none" and ClienteTrovato holds a non-zero
        // code.
        if (!shared::ControllaPivaCf(testo).isEmpty() || !trovata(shared::CercaClientePerPartitaIva(testo)))
            return {n, QString()};
        return {};
    case fClienteNome:
        if (testo.isEmpty())
            return {};
        return {trovata(shared::CercaClientePerAcronimo(testo)) ? 0 : n, QString()};
    case fInizioGiorno:
    // Here the day has just an upper limit: 0, or text that is no number, passes and is caught by
    // the check of the year, where the whole date is built. The same goes for the month.
    case fFineGiorno: return {NumeroFido(testo) > 31 ? n : 0, QString()};
    case fInizioMese:
    case fFineMese: return {NumeroFido(testo) > 12 ? n : 0, QString()};
    case fInizioAnno:
    case fFineAnno: {
        // The day and month boxes are the two numbers before the year, so the three must stay
        // consecutive.
        const int g = n - 2;
        const QString giorno = t[CasellaFido(g)], mese = t[CasellaFido(g + 1)];
        // Three empty boxes are a valid "no date". This has to be settled before GiornoFido, which
        // returns 0 for an empty date as well as for a wrong one.
        if (TrimFido(giorno).isEmpty() && TrimFido(mese).isEmpty() && testo.isEmpty())
            return {}; // no date given
        return {GiornoFido(giorno, mese, testo) == 0 ? n : 0, QString()};
    }
    case fCodiceG:
    case fCodiceF:
        if (testo.isEmpty())
            return {n, QString()};
        // The code comes back padded with zeros to six places, "123" as "000123", and
        // ControllaCampo writes it into the box.
        return {0, shared::ZeriSinistra(testo, 6)};
    case fLetteraG:
    case fLetteraF: {
        // Anything that reads as a number is refused, so a digit in the letter box is an error, as
        // is an empty box.
        bool numero = false;
        testo.toDouble(&numero);
        return {testo.isEmpty() || numero ? n : 0, QString()};
    }
    default:
        // A period box may stay empty; once filled it must hold a day from 1 to 31. Boxes that
        // have neither a case above nor a place in a period are accepted as they are.
        if (CasellaDiPeriodo(n) && !testo.isEmpty()) {
            bool ok = false;
            const int giorno = testo.toInt(&ok);
            return {ok && giorno >= 1 && giorno <= 31 ? 0 : n, QString()};
        }
        return {};
    }
}

// Error numbers are box numbers. The code and the letter share one message, and a number that
// belongs to no checked box gives an empty text.
QString TestoErroreFido(int n)
{
    switch (n) {
    case fClienteCodice:
    case fClienteNome: return QStringLiteral("CLIENTE INTESTATARIO INESISTENTE");
    case fObbligatoCodice: return QStringLiteral("OBBLIGATO PRINCIPALE INESISTENTE");
    case fInizioGiorno: return QStringLiteral("GIORNO INIZIO VALIDITA' ERRATO");
    case fInizioMese: return QStringLiteral("MESE INIZIO VALIDITA' ERRATO");
    case fInizioAnno: return QStringLiteral("DATA INIZIO VALIDITA' ERRATA");
    case fFineGiorno: return QStringLiteral("GIORNO FINE VALIDITA' ERRATO");
    case fFineMese: return QStringLiteral("MESE FINE VALIDITA' ERRATO");
    case fFineAnno: return QStringLiteral("DATA FINE VALIDITA' ERRATA");
    case fCodiceG:
    case fLetteraG:
    case fCodiceF:
    case fLetteraF: return QStringLiteral("INDICARE IL CODICE FIDO EFFETTIVO");
    default: break;
    }
    if (!CasellaDiPeriodo(n))
        return QString();
    switch (ColonnaPeriodo(n)) {
    case 0: return QStringLiteral("GIORNO INIZIO PERIODO ERRATO");
    case 1: return QStringLiteral("GIORNO FINE PERIODO ERRATO");
    default: return QStringLiteral("GIORNO DI SCADENZA ERRATO");
    }
}

// Builds the two lines of the message box: the centred text and a rule of 40 underscores. "GIORNO
// DI SCADENZA ERRATO" has 25 characters, (40 - 25) / 2 = 7.5, so it gets 8 blanks. A text longer
// than 40 would get none.
QString MessaggioErroreFido(int numero)
{
    const QString testo = TestoErroreFido(numero);
    // Centred in 40 columns, halves to the even number of blanks.
    const int bianchi = std::max(0, int(std::nearbyint((40 - testo.size()) / 2.0)));
    return QString(bianchi, QLatin1Char(' ')) + testo + QLatin1Char('\n') + QString(40, QLatin1Char('_'));
}

// The key handling covers the boxes from fDescrizione to fUltima. The code box and fPassa lie
// outside that range, which is why the code box needs its own key rule here and its own branch in
// Form_KeyPress. Hidden or disabled boxes are no stops, so the movement follows the payment kind
// chosen. The handlers hold a pointer to this window.
AggFido::AggFido()
    : Form(QStringLiteral("AggFido")),
      tasti_(shared::TastiFinestra(*this, fDescrizione, fUltima, [this](int i) -> forms::Control& { return Txt[i]; })
                 .invio(shared::Invio::UltimaTab)
                 .ricerca([this] { RicercaCampo(); })
                 .fermata([this](int i) { return Txt[i].Visible() && Txt[i].Enabled(); })
                 .filtro([this](int i) { return caselle_.tasti(i); })
                 .proprie({
                     {forms::vbKeyHome, shared::QualsiasiShift,
                      [this](int) {
                          // The code box is disabled while an account is being edited; Home is
                          // then consumed without moving the focus.
                          if (Cod1.Enabled())
                              Cod1.SetFocus();
                          return shared::EsitoTasto::Preso;
                      }},
                     // The code box: Enter and Down go on to box 1 (through box 0), Up back.
                     {shared::QualsiasiTasto, shared::QualsiasiShift,
                      [this](int KeyCode) {
                          // This rule receives every key, so it must let go of those pressed
                          // elsewhere before looking at the key itself.
                          if (ActiveControl() != &Cod1)
                              return shared::EsitoTasto::Prosegui;
                          if (KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyDown) {
                              forms::SendKeys(QStringLiteral("{TAB}"));
                              return shared::EsitoTasto::Preso;
                          }
                          if (KeyCode == forms::vbKeyUp) {
                              forms::SendKeys(QStringLiteral("+{TAB}"));
                              return shared::EsitoTasto::Preso;
                          }
                          return KeyCode == forms::vbKeyF4 ? shared::EsitoTasto::Prosegui
                                                           : shared::EsitoTasto::AlControllo;
                      }},
                 }))
{
    setCaption(QStringLiteral("GESTIONE DEI CONTI DI DEBITO"));
    setBorderStyle(forms::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    Move(0, 0, 8040, 5730);

    Sfondo50.setBackStyle(1);
    Sfondo50.setBackColor(GrigioRiquadro50);
    Sfondo50.setBorderStyle(1);
    // The grey panel is a mere background: disabled, it takes no focus or clicks.
    Sfondo50.setEnabled(false);
    caselle_.crea(Txt, [](forms::TextBox& t, const CaselleFido::Riga& r) {
        t.setFont(QStringLiteral("Courier New"), 9.75);
        const int i = int(r.casella);
        if (i != fPassa)         // it shows nothing: the focus passes through it
            t.showWholeLength(); // every place of the field shown
        t.setBackColor(i >= fObbligato1 && i <= fRappresentante ? shared::palette::SfondoCasella : BiancoFido);
    });
    // The code box is not in the table of boxes, so its length, font and key filter are given by
    // hand here and in the list below.
    Cod1.setMaxLength(16);
    Cod1.setFont(QStringLiteral("Courier New"), 9.75);
    Cod1.setFontBold(true);
    Txt[fMassimale].setAlignment(forms::vbRightJustify);
    std::vector<shared::CasellaEvidenziata> dichiarate{{&Cod1, true, shared::TastiMaiuscole, QString()}};
    for (const auto& r : caselle_.righe())
        dichiarate.push_back({&Txt[int(r.casella)], r.ricerca, r.tasti, QString()});
    tasti_.caselleEvidenziate(std::move(dichiarate));

    // A label carries the number of the box it belongs to; 0 is the code box, as in tasti_.
    Ltxt.add(0, {120, 135, 700, 240}, QStringLiteral("Codice"));
    Ltxt.add(fClienteCodice, {120, 555, 700, 240}, QStringLiteral("Cliente"));
    Ltxt.add(fObbligatoCodice, {120, 975, 2700, 240}, QStringLiteral(" 50 Obbig. principale   N."));
    Ltxt.add(fRappresentante, {120, 2235, 1300, 240}, QStringLiteral(" Rappres. da:"));
    Ltxt.add(fInizioGiorno, {120, 2715, 1300, 240}, QStringLiteral("Validità: dal"));
    Ltxt.add(fFineGiorno, {2980, 2715, 300, 240}, QStringLiteral("al"));
    Ltxt.add(fMassimale, {4800, 2715, 720, 240}, QStringLiteral("Massimale"));
    // These two labels are made opaque with the same grey as Sfondo50.
    for (int i : {int(fObbligatoCodice), int(fRappresentante)}) {
        Ltxt[i].setBackStyle(1);
        Ltxt[i].setBackColor(GrigioRiquadro50);
    }

    TitoloG.setCaption(QStringLiteral("SCADENZE IVA   ( G )"));
    TitoloF.setCaption(QStringLiteral("SCADENZE DAZIO ( F )"));
    for (bool dazio : {false, true}) {
        auto& opzioni = dazio ? optTipoPagF : optTipoPagG;
        auto& intestazioni = dazio ? IntestazioniF : IntestazioniG;
        opzioni.add(PagamentoNessuno, {60, 240, 800, 255}, QStringLiteral("NO"));
        opzioni.add(PagamentoDifferito, {60, 300, 1380, 255}, QStringLiteral("Differito di gg."));
        opzioni.add(PagamentoPeriodico, {60, 600, 1700, 255}, QStringLiteral("Periodico"));
        opzioni.add(PagamentoPeriodicoDifferito, {60, 900, 1780, 255}, QStringLiteral("Periodico Differito"));
        // The hidden option is the "nothing chosen" state: selecting it from code clears the three
        // visible ones, as options of a group exclude each other.
        opzioni[PagamentoNessuno].setVisible(false);
        // ScegliTipo sets an option and then calls TipoScelto itself; the guard keeps the click
        // raised by that setting from running it a second time.
        opzioni.Click = [this, dazio](int k) {
            if (!sospendiOpzioni_)
                TipoScelto(dazio, k);
        };
        intestazioni.add(0, {60, 1275, 760, 240}, QStringLiteral("Cod. Dog."));
        intestazioni.add(1, {1860, 200, 900, 200}, QStringLiteral(" DAL     AL"));
        intestazioni.add(2, {2820, 200, 400, 200}, QStringLiteral("IL"));
    }
    FrameF.setVisible(false);
    Check1.Click = [this] { DoppiaScadenza(); };

    Command1.add(pfConferma, {6960, 90, 1000, 375}, QStringLiteral("&CONFERMA"));
    Command1.add(pfAnnulla, {6960, 510, 1000, 375}, QStringLiteral("&ANNULLA"));
    Command1.add(pfElimina, {6960, 930, 1000, 375}, QStringLiteral("&ELIMINA"));
    Command1.add(pfUscita, {6960, 1350, 1000, 375}, QStringLiteral("&USCITA"));

    // The tab order is gathered in a list and numbered at the end. fPassa must come right after
    // the code box: Enter there sends a Tab, the focus lands on fPassa, and Txt_GotFocus passes it
    // on to the description.
    std::vector<forms::Control*> ordine{&Cod1};
    for (int i = fPassa; i <= fMassimale; ++i)
        ordine.push_back(&Txt[i]);
    for (bool dazio : {false, true}) {
        auto& opzioni = dazio ? optTipoPagF : optTipoPagG;
        for (int k = PagamentoDifferito; k <= PagamentoPeriodicoDifferito; ++k)
            ordine.push_back(&opzioni[k]);
        const int primo = dazio ? fGiorniF : fGiorniG;
        // A schedule has 21 boxes in sequence: days, code, letter and 6 rows of 3 period days, so
        // offsets 0 to 20.
        for (int i = primo; i <= primo + 20; ++i)
            ordine.push_back(&Txt[i]);
        // The check box that opens the F schedule comes between the two schedules, so the F boxes
        // follow it.
        if (!dazio)
            ordine.push_back(&Check1);
    }
    for (int b : {pfConferma, pfUscita, pfAnnulla, pfElimina})
        ordine.push_back(&Command1[b]);
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k]->setTabIndex(int(k));

    Cod1.GotFocus = [this] { Cod1_GotFocus(); };
    Cod1.LostFocus = [this] { Cod1_LostFocus(); };
    // Box 0 stands for the code box in tasti_; RicercaCampo reads the current number to know where
    // the search starts.
    Cod1.DblClick = [this] {
        tasti_.imposta(0);
        RicercaCampo();
    };
    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    Txt.DblClick = [this](int i) {
        tasti_.imposta(i);
        RicercaCampo();
    };
    // Leaving a box by USCITA, ANNULLA or ELIMINA skips its check.
    tasti_.uscita(Command1[pfUscita]).uscita(Command1[pfAnnulla]).uscita(Command1[pfElimina]);
    Command1.Click = [this](int i) { Comando(i); };
}

AggFido::~AggFido() = default;

void AggFido::Form_Load()
{
    // Lets the form see the keys before the control that has the focus; Form_KeyDown and
    // Form_KeyPress depend on it.
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    Command1[pfElimina].setVisible(false);
    ApriTabFido();
    // Without the table the boxes are not prepared: GestioneFidi unloads the window, and
    // Form_Activate does the same if it is shown.
    if (!archivioAperto_)
        return;
    tasti_.segnaSalto(false);
    PulisciCampi();
}

// A table that could not be opened closes the window at once: no command may use it.
void AggFido::Form_Activate()
{
    if (!archivioAperto_) {
        Unload();
        return;
    }
    tasti_.segnaSalto(false);
}

void AggFido::Form_Unload(int&) { ChiudiTabFido(); }

void AggFido::ApriTabFido()
{
    // Tries until the table opens or the user gives up. archivioAperto_ is set before the attempt
    // and taken back in the handler, so on return it tells how the last attempt ended.
    for (;;) {
        archivioAperto_ = true;
        try {
            rsFidi_ = ApriTabellaFidi();
            return;
        } catch (const dao::Error&) {
            archivioAperto_ = false;
            rsFidi_.reset();
            auto& m = shared::messaggi;
            m.TestoMessaggio = QStringLiteral("ERRORE IN APERTURA ARCHIVIO FIDI");
            m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbCritical | forms::vbRetryCancel,
                                             QStringLiteral("SARVEL - ERRORE"));
            if (!shared::RiprovaDopoPausa(m.RispostaMsgBox))
                return;
        }
    }
}

void AggFido::ChiudiTabFido() { ChiudiTabellaFidi(rsFidi_); }

// Looks at the three visible kinds; with none of them set the answer is PagamentoNessuno, which
// SalvaFido takes as a missing choice.
int AggFido::TipoPagamento(bool dazio)
{
    auto& opzioni = dazio ? optTipoPagF : optTipoPagG;
    for (int k = PagamentoDifferito; k <= PagamentoPeriodicoDifferito; ++k)
        if (opzioni[k].Value())
            return k;
    return PagamentoNessuno;
}

// Sets the payment kind from code. A value outside the known range, as a stored row might hold,
// falls back to PagamentoNessuno, so it cannot index a missing option.
void AggFido::ScegliTipo(bool dazio, int tipo)
{
    if (tipo < PagamentoNessuno || tipo > PagamentoPeriodicoDifferito)
        tipo = PagamentoNessuno;
    sospendiOpzioni_ = true;
    (dazio ? optTipoPagF : optTipoPagG)[tipo].setValue(true);
    sospendiOpzioni_ = false;
    // Called directly and not left to the click, so that the boxes are arranged even when the
    // option was already set.
    TipoScelto(dazio, tipo);
}

// Shows the boxes the kind needs: deferred, the days; periodic, first and last day; periodic
// deferred, the due day as well. With no kind, or with the F frame hidden, these are hidden. Their
// contents are not touched. The comparison with >= relies on the order of the kinds.
void AggFido::TipoScelto(bool dazio, int tipo)
{
    auto& opzioni = dazio ? optTipoPagF : optTipoPagG;
    const int giorni = dazio ? fGiorniF : fGiorniG;
    // The boxes of F lie over the frame and not inside it, so hiding the frame would leave them in
    // view; its visibility has to be carried over to them.
    const bool visibile = !dazio || FrameF.Visible();
    opzioni[PagamentoDifferito].setCaption(tipo == PagamentoDifferito ? QStringLiteral("Differito di gg.")
                                                                      : QStringLiteral("Differito"));
    Txt[giorni].setVisible(visibile && tipo == PagamentoDifferito);
    const bool estremi = visibile && tipo >= PagamentoPeriodico;
    const bool scadenza = visibile && tipo == PagamentoPeriodicoDifferito;
    auto& intestazioni = dazio ? IntestazioniF : IntestazioniG;
    intestazioni[1].setVisible(estremi);
    intestazioni[2].setVisible(scadenza);
    for (int j = 1; j <= RighePeriodo; ++j) {
        Txt[CasellaPeriodo(dazio, j, 0)].setVisible(estremi);
        Txt[CasellaPeriodo(dazio, j, 1)].setVisible(estremi);
        Txt[CasellaPeriodo(dazio, j, 2)].setVisible(scadenza);
    }
    // While the form is being filled or cleared the focus stays where it is. On a choice by the
    // user it goes to the first box that the kind uses.
    if (caricamento_)
        return;
    if (tipo == PagamentoDifferito)
        Txt[giorni].SetFocus();
    else if (tipo >= PagamentoPeriodico)
        Txt[CasellaPeriodo(dazio, 1, 0)].SetFocus();
}

// Opens or closes the F schedule according to the check box. The frame must be switched first,
// because TipoScelto, reached through ScegliTipo, reads its visibility. The F kind restarts from
// none, so a caller with a stored kind has to set it afterwards.
void AggFido::DoppiaScadenza()
{
    const bool doppia = Check1.Value() == forms::vbChecked;
    FrameF.setVisible(doppia);
    ScegliTipo(true, PagamentoNessuno);
    // TipoScelto leaves the code and the letter alone, since they do not depend on the payment
    // kind; their visibility follows the check box here.
    for (int i : {int(fCodiceF), int(fLetteraF)})
        Txt[i].setVisible(doppia);
    TitoloG.setCaption(doppia ? kTitoloG : kTitoloUnico);
}

// Takes the window back to code entry: no row remembered, no holder, empty boxes, a single
// schedule and the code box enabled. It does not move the focus; Comando does that afterwards,
// when the code box can take it.
void AggFido::PulisciCampi()
{
    caricamento_ = true;
    // Drops the row remembered for the comparison at writing time, so that the next account is not
    // measured against this one.
    mostrata_.Dimentica();
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(fDescrizione);
    shared::ricerche.ClienteTrovato.CliCodice = 0;
    clienteFido_ = 0;
    Cod1.setText(QString());
    Cod1.setEnabled(true);
    Txt[fPassa].setEnabled(true);
    for (int i = fDescrizione; i <= fUltima; ++i)
        shared::PulisciCampo(Txt[i]);
    ScegliTipo(false, PagamentoNessuno);
    // Changing the value raises the click that runs DoppiaScadenza; if the box is already
    // unchecked nothing would run, so it is called by hand. LeggiFido does the same.
    if (Check1.Value() != forms::vbUnchecked)
        Check1.setValue(forms::vbUnchecked);
    else
        DoppiaScadenza();
    // Only the account on display may be deleted: none after the reset.
    Command1[pfElimina].setVisible(false);
    caricamento_ = false;
}

// Reads the account whose code is in Cod1 and fills the window, or offers to create it. A read
// error is shown and leaves the fields as they are. In both good outcomes mostrata_ records what
// was found, since SalvaFido hands it to the write, and the code is locked.
void AggFido::LeggiFido()
{
    // ELIMINA stays hidden until a stored row has been found, so it is not offered for a new code
    // or after a failed read.
    Command1[pfElimina].setVisible(false);
    if (!rsFidi_)
        return;
    std::optional<RecordFido> letto;
    shared::RigaTabella riga;
    try {
        letto = CercaRecordFido(rsFidi_, Cod1.Text(), &riga);
        if (letto)
            mostrata_.Letta({Cod1.Text()}, riga);
    } catch (const dao::Error& e) {
        shared::MostraErroreLettura(kContestoFidi, e);
        return;
    }
    if (!letto) {
        auto& m = shared::messaggi;
        m.RispostaMsgBox = forms::MsgBox(QStringLiteral("Codice FIDO inesistente: Inserisco"),
                                         forms::vbYesNo | forms::vbQuestion, QStringLiteral("NUOVO FIDO"));
        if (m.RispostaMsgBox == forms::vbNo) {
            Txt[fPassa].setEnabled(true);
            Cod1.setEnabled(true);
            // Tells Txt_GotFocus that the focus is going back to the code: without it, a pass
            // through fPassa would push it forward to the description.
            ritornoCodice_ = true;
            Cod1.SetFocus();
            return;
        }
        // Records that the code had no row, the state the later write is compared with.
        mostrata_.Assente({Cod1.Text()});
        // The code is the key that SalvaFido and EliminaFido read from this box, so it must not
        // change while the account is being edited.
        Cod1.setEnabled(false);
        Txt[fPassa].setEnabled(false);
        Txt[fDescrizione].SetFocus();
        return;
    }
    const RecordFido& fido = *letto;
    Command1[pfElimina].setVisible(true);
    // Keeps TipoScelto from moving the focus while the kinds are set; it must last until the F
    // kind has been set as well.
    caricamento_ = true;
    caselle_.mostra(fido, Txt);
    clienteFido_ = fido.Cliente;
    // Without a holder the two boxes get one blank, which the trimmed checks treat as empty.
    // Otherwise the holder is read by code, and the VAT number is shown, or the fiscal code if
    // there is none.
    if (clienteFido_ < 1) {
        Txt[fClienteCodice].setText(QStringLiteral(" "));
        Txt[fClienteNome].setText(QStringLiteral(" "));
    } else {
        shared::LeggiClientePerCodice(clienteFido_);
        const QString partitaIva = TrimFido(shared::ricerche.ClienteTrovato.CliPartitaIva);
        Txt[fClienteCodice].setText(partitaIva.isEmpty() ? shared::ricerche.ClienteTrovato.CliCodiceFiscale
                                                         : partitaIva);
        Txt[fClienteNome].setText(TrimFido(shared::ricerche.ClienteTrovato.CliRagsoc));
    }
    ScegliTipo(false, fido.G.tipo);
    // The double schedule and the F kind always from the row.
    const int tipoF = fido.F.tipo >= PagamentoDifferito && fido.F.tipo <= PagamentoPeriodicoDifferito ? fido.F.tipo : 0;
    // The state of the check box is derived from the F kind: a row with a valid F kind has the
    // double schedule.
    const int doppia = tipoF != PagamentoNessuno ? forms::vbChecked : forms::vbUnchecked;
    if (Check1.Value() != doppia)
        Check1.setValue(doppia);
    else
        DoppiaScadenza();
    // Must follow the check box, because DoppiaScadenza has just reset the F kind to none.
    ScegliTipo(true, tipoF);
    caricamento_ = false;
    Cod1.setEnabled(false);
    Txt[fPassa].setEnabled(false);
    // The two boxes have just been disabled, so a focus still on one of them moves to the
    // description; elsewhere it is left alone.
    if (ActiveControl() == &Cod1 || ActiveControl() == &Txt[fPassa])
        Txt[fDescrizione].SetFocus();
}

void AggFido::Cod1_GotFocus()
{
    ritornoCodice_ = false;
    // Makes the pass-through box reachable again: LeggiFido disables it, and without it a Tab from
    // the code would not take the usual way to the description.
    Txt[fPassa].setEnabled(true);
    tasti_.imposta(0);
    tasti_.evidenzia(Cod1);
}

void AggFido::Cod1_LostFocus()
{
    tasti_.ripristina(Cod1);
    // An empty code reads nothing, and neither does leaving the box by a way that raised the skip
    // flag, such as a search or one of the exempt buttons.
    if (tasti_.saltaControllo() || TrimFido(Cod1.Text()).isEmpty())
        return;
    // LeggiFido shows messages and moves the focus; the flag keeps the box handlers from running
    // their checks meanwhile.
    tasti_.segnaSalto(true);
    LeggiFido();
    tasti_.segnaSalto(false);
}

// Makes the box current, unless the focus is just passing by. An awaited return to a box in error
// comes first, then the skip flag, then fPassa, which sends the focus on.
void AggFido::Txt_GotFocus(int i)
{
    if (fuocoAtteso_ != 0) {
        // On the way back to the box in error: a box passed on the way is not taken as current.
        if (i != fuocoAtteso_)
            return;
        // The box in error has the focus again, so the wait ends and the checks work as usual from
        // here on.
        fuocoAtteso_ = 0;
    }
    if (tasti_.saltaControllo())
        return;
    shared::ricerche.ComandoInCorso = 0;
    if (i == fPassa) {
        if (!ritornoCodice_)
            Txt[fDescrizione].SetFocus();
        return;
    }
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(i);
    tasti_.evidenzia(Txt[i]);
}

// Checks the box being left and, on an error, shows the message and calls the focus back. Nothing
// is checked while a return is pending or an error is still open; otherwise the next box, left at
// once by that return, would raise a message of its own.
void AggFido::Txt_LostFocus(int i)
{
    tasti_.ripristina(Txt[i]);
    if (fuocoAtteso_ != 0 || shared::ricerche.ComandoInCorso == 9 || shared::messaggi.NumeroErrore > 0)
        return;
    if (tasti_.saltaControllo()) {
        // The flag counts for one exit: it is dropped here, so the next box left is checked again.
        tasti_.segnaSalto(false);
        return;
    }
    ControllaCampo(i);
    if (shared::messaggi.NumeroErrore <= 0)
        return;
    // The message box takes the focus away too, so it is shown with the checks suspended.
    tasti_.senzaControllo([this] { MostraErrore(); });
    // Read after the message, because MostraErrore may have moved the error from the year to the
    // day box. It is set before SetFocus, whose focus events look at it.
    fuocoAtteso_ = shared::messaggi.NumeroErrore;
    Txt[fuocoAtteso_].SetFocus();
}

// Runs the check of a box and, if it passes, carries its result into the window: holder code,
// matching name or number, obligor lines, padded code. The outcome is left in NumeroErrore, with 0
// for a good box.
void AggFido::ControllaCampo(int i)
{
    auto& m = shared::messaggi;
    m.NumeroErrore = 0;
    if (i == fPassa)
        return;
    const CasellaFido casella = CasellaFido(i);
    // The texts of the whole window are passed, since the check of a year also needs the day and
    // the month.
    const shared::EsitoCasella esito = ControllaCasellaFido(casella, caselle_.testi(Txt));
    m.NumeroErrore = esito.errore;
    if (esito)
        return;
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    const QString partitaIva = TrimFido(c.CliPartitaIva);
    const QString identificativo = partitaIva.isEmpty() ? TrimFido(c.CliCodiceFiscale) : partitaIva;
    // For an empty box the check made no search, so ClienteTrovato may still hold an earlier party
    // and must not be used; the holder is cleared instead.
    const bool vuota = TrimFido(Txt[i].Text()).isEmpty();
    switch (casella) {
    case fClienteCodice:
        // This number, not the text of the boxes, is what SalvaFido stores as the holder.
        clienteFido_ = vuota ? 0 : c.CliCodice;
        Txt[fClienteNome].setText(vuota ? QStringLiteral(" ") : TrimFido(c.CliRagsoc));
        break;
    case fClienteNome:
        clienteFido_ = vuota ? 0 : c.CliCodice;
        Txt[fClienteCodice].setText(vuota ? QStringLiteral(" ") : identificativo);
        // A name search may start from a shortened text; the box then takes the full name of the
        // party found.
        if (!vuota)
            Txt[fClienteNome].setText(TrimFido(c.CliRagsoc));
        break;
    case fObbligatoCodice:
        if (!vuota)
            RiempiObbligato();
        break;
    case fCodiceG:
    case fCodiceF: Txt[i].setText(esito.dettaglio); break;
    default: break;
    }
}

// Shows the message with the number of the box that failed, then changes that number for the two
// dates. For a wrong start date the title carries fInizioAnno, but the focus goes to
// fInizioGiorno.
void AggFido::MostraErrore()
{
    auto& m = shared::messaggi;
    m.TestoMessaggio = MessaggioErroreFido(m.NumeroErrore);
    m.RispostaMsgBox =
        forms::MsgBox(m.TestoMessaggio, forms::vbCritical | forms::vbOKOnly,
                      QStringLiteral("SARVEL - ERRORE (") + QString::number(m.NumeroErrore) + QLatin1Char(')'));
    // Back to the day box of a date in error.
    if (m.NumeroErrore == fInizioAnno)
        m.NumeroErrore = fInizioGiorno;
    else if (m.NumeroErrore == fFineAnno)
        m.NumeroErrore = fFineGiorno;
}

// Fills the obligor's boxes from ClienteTrovato, so it must run after a successful search. A party
// with a name, a second name line and an address gives name, address and town; one without the
// second line gives the same three.
void AggFido::RiempiObbligato()
{
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    const QString partitaIva = TrimFido(c.CliPartitaIva);
    Txt[fObbligatoCodice].setText(partitaIva.isEmpty() ? TrimFido(c.CliCodiceFiscale) : partitaIva);
    QStringList righe;
    for (const QString& r : {c.CliRagsoc, c.CliRagsocEstesa, c.CliIndirizzo})
        if (!TrimFido(r).isEmpty())
            righe << TrimFido(r);
    // Three lines for the obligor: of a party with four, the second name line is dropped, so that
    // the represented-by box keeps its own text.
    if (righe.size() == 3)
        righe.removeAt(1);
    // Post code and province are added when present: "00100 ROMA (RM)", or just "ROMA" with
    // neither.
    QString citta;
    if (!TrimFido(c.CliCap).isEmpty())
        citta = TrimFido(c.CliCap) + QLatin1Char(' ');
    citta += TrimFido(c.CliLocalita);
    if (!TrimFido(c.CliProvincia).isEmpty())
        citta += QStringLiteral(" (") + TrimFido(c.CliProvincia) + QLatin1Char(')');
    righe << citta;
    for (int k = 0; k < righe.size(); ++k)
        Txt[fObbligato1 + k].setText(righe[k]);
}

// Starts the search that belongs to the current box. From the code or the description it looks for
// an account and loads the chosen one; from the holder or obligor boxes it looks for a party and
// fills in its number and name.
void AggFido::RicercaCampo()
{
    const int i = tasti_.corrente();
    // The code box, number 0, is let through first because the table does not list it; for the
    // others the table says whether a search exists.
    if (i != 0 && !caselle_.ricerca(i))
        return;
    tasti_.segnaSalto(true);
    auto& r = shared::ricerche;
    if (i == 0 || i == fDescrizione) {
        // Just the text of the starting box goes into the search. The other key is emptied, so
        // that one left by an earlier search does not narrow it.
        r.CodiceRicerca = i == 0 ? TrimFido(Cod1.Text()) : QString();
        r.DescrizioneRicerca = i == fDescrizione ? TrimFido(Txt[fDescrizione].Text()) : QString();
        RicercaFidi();
        if (TrimFido(anagrafiche.fidi.CodiceFidoScelto).isEmpty()) {
            Cod1.setEnabled(true);
            Cod1.SetFocus();
            return;
        }
        Cod1.setText(anagrafiche.fidi.CodiceFidoScelto);
        LeggiFido();
        return;
    }
    // The result goes into primo and the box after it. The holder has one pair of boxes, so a
    // search from the name also starts writing at the code.
    const int primo = i == fObbligatoCodice ? fObbligatoCodice : fClienteCodice;
    // Cleared before the typed text goes in: the same record serves as search key and as result,
    // and remains of an earlier party would enter the search.
    shared::PulisciCliente();
    shared::ricerche.ClasseAnagrafica = QStringLiteral(" ");
    if (i == fClienteNome)
        shared::ricerche.ClienteTrovato.CliRagsoc = TrimFido(Txt[fClienteNome].Text());
    else
        shared::ricerche.ClienteTrovato.CliCodiceFiscale = TrimFido(Txt[i].Text());
    RicercaAnagrafiche();
    // Raised again, because Txt_LostFocus drops the flag when it uses it and the focus may have
    // moved during the search.
    tasti_.segnaSalto(true);
    const shared::RecordCliente& c = shared::ricerche.ClienteTrovato;
    const QString partitaIva = TrimFido(c.CliPartitaIva);
    Txt[primo].setText(partitaIva.isEmpty() ? c.CliCodiceFiscale : partitaIva);
    Txt[primo + 1].setText(c.CliRagsoc);
}

// Checks what no single box can tell, builds the record and writes it. True tells Comando to clear
// the window, which includes an account deleted meanwhile; false leaves it on display.
bool AggFido::SalvaFido()
{
    auto& m = shared::messaggi;
    m.NumeroErrore = 1;
    const bool doppia = Check1.Value() == forms::vbChecked;
    // The kind of F is required just with the double schedule.
    if (TipoPagamento(false) == PagamentoNessuno || (doppia && TipoPagamento(true) == PagamentoNessuno)) {
        m.RispostaMsgBox = forms::MsgBox(QStringLiteral("INDICARE IL TIPO PAGAMENTO"), forms::vbOKOnly);
        optTipoPagG[PagamentoDifferito].SetFocus();
        return false;
    }
    for (bool dazio : {false, true}) {
        const int codice = dazio ? fCodiceF : fCodiceG;
        if (dazio && !doppia)
            break;
        // Code and letter are taken together: this stops when both are blank, as the boxes may
        // never have been entered and so never checked.
        if (TrimFido(Txt[codice].Text() + Txt[codice + 1].Text()).isEmpty()) {
            m.RispostaMsgBox = forms::MsgBox(QStringLiteral("INDICARE IL CODICE DOGANALE DEL FIDO"), forms::vbOKOnly);
            Txt[codice].SetFocus();
            return false;
        }
    }
    m.NumeroErrore = 0;

    RecordFido fido;
    fido.Codice = Cod1.Text();
    // The table copies the boxes that have a read-back function; holder, dates and payment kinds
    // have none and are set one by one below.
    caselle_.rileggi(Txt, fido);
    fido.Cliente = clienteFido_;
    // An empty date is stored as 0, which is also what GiornoFido returns for a date that does not
    // exist.
    fido.Validita1 = GiornoFido(Txt[fInizioGiorno].Text(), Txt[fInizioMese].Text(), Txt[fInizioAnno].Text());
    fido.Validita2 = GiornoFido(Txt[fFineGiorno].Text(), Txt[fFineMese].Text(), Txt[fFineAnno].Text());
    fido.G.tipo = TipoPagamento(false);
    // With a single schedule this is PagamentoNessuno, because DoppiaScadenza clears the F kind
    // when the check box is off; at the next reading that brings the single schedule back.
    fido.F.tipo = TipoPagamento(true);
    // The error is kept and reported after the try block. A write that throws leaves variazione at
    // Nessuna, so exactly one of the two reports below can follow.
    std::optional<dao::Error> rifiuto;
    shared::Variazione variazione = shared::Variazione::Nessuna;
    try {
        variazione = ScriviFido(rsFidi_, fido, mostrata_);
    } catch (const dao::Error& e) {
        rifiuto = e;
    }
    if (variazione != shared::Variazione::Nessuna) {
        // Another user changed the account since it was shown: told, and the stored one shown.
        shared::AvvisoVariazione(variazione, kContestoFidi);
        m.NumeroErrore = 1;
        // A deleted account has nothing left to show, so the window is cleared. Otherwise
        // LeggiFido shows the stored row and remembers it, and a new CONFERMA is compared with
        // that one.
        if (variazione == shared::Variazione::Cancellata)
            return true;
        LeggiFido();
        return false;
    }
    if (rifiuto) {
        // The window stays as it was, so that CONFERMA can be pressed again.
        m.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("ERRORE IN FASE DI SCRITTURA DEI DATI") + QLatin1Char('\t') +
                              QString::number(rifiuto->number()) + QLatin1Char('-') + rifiuto->description(),
                          forms::vbOKOnly);
        m.NumeroErrore = 1;
        return false;
    }
    return true;
}

// Deletes through the function of the same name in the namespace; the qualification is needed
// because inside the class the name means this method. True lets Comando clear the window.
bool AggFido::EliminaFido()
{
    // The account on display, sought again by its code; refused, it stays on display.
    if (const shared::Errore e = parties::EliminaFido(rsFidi_, Cod1.Text(), kContestoFidi)) {
        shared::MostraErrore(e);
        shared::messaggi.NumeroErrore = 1;
        return false;
    }
    return true;
}

// Runs the button pressed. Commands that succeed end in code entry, a refused one leaves the
// account on display, and USCITA closes the window without touching its boxes.
void AggFido::Comando(int i)
{
    auto& m = shared::messaggi;
    m.NumeroErrore = 0;
    // The box this press left has skipped its check by now; a press made from another button
    // (after a refused CONFERMA) left none, and the flag must not stay to skip the next code.
    tasti_.segnaSalto(false);
    // The window goes back to code entry unless a check or a write failed (the focus a failed
    // check gives a box does not wait for the command to end).
    bool azzera = true;
    switch (i) {
    case pfConferma:
        // A box left by this click whose check failed has the focus back: nothing is written.
        if (fuocoAtteso_ != 0 || ActiveControl() != &Command1[pfConferma])
            return;
        // With no code there is nothing to write; azzera stays true and the window is simply
        // cleared.
        if (!TrimFido(Cod1.Text()).isEmpty() && rsFidi_)
            azzera = SalvaFido();
        break;
    case pfAnnulla: break;
    case pfElimina:
        m.RispostaMsgBox = forms::MsgBox(QStringLiteral("Confermi la cancellazione del Conto di Debito"),
                                         forms::vbYesNo | forms::vbQuestion, QStringLiteral("ELIMINAZIONE FIDO"));
        // An answer other than Yes leaves the account on display, unchanged.
        if (m.RispostaMsgBox != forms::vbYes)
            return;
        if (!TrimFido(Cod1.Text()).isEmpty() && rsFidi_)
            azzera = EliminaFido();
        break;
    case pfUscita: Unload(); return;
    default: return;
    }
    if (azzera) {
        // Clearing comes first because it enables the code box again, and a disabled box cannot
        // take the focus.
        PulisciCampi();
        Cod1.SetFocus();
    }
}

void AggFido::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void AggFido::Form_KeyPress(int& KeyAscii)
{
    if (ActiveControl() == &Cod1) {
        // Enter was already handled in KeyDown, which sent a Tab; the character is discarded so
        // that the box does not receive it too.
        if (KeyAscii == shared::ChrInvio) {
            KeyAscii = 0;
            return;
        }
        // The code box gets here the treatment that tasti_ gives to the others. The filter takes
        // the character by reference, so AvanzaCampo sees it as filtered.
        shared::FiltraTasto(shared::TastiMaiuscole, KeyAscii);
        shared::AvanzaCampo(Cod1, KeyAscii);
        return;
    }
    tasti_.KeyPress(KeyAscii);
}

// Loading runs Form_Load, which opens the table, so the result is known before the window appears.
// It is shown modally if the table is open and otherwise unloaded, after the user has already seen
// the error. The window object lives until this function returns.
void GestioneFidi()
{
    AggFido finestra;
    finestra.Load();
    if (finestra.ArchivioAperto())
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace parties
