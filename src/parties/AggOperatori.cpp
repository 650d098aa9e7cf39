/*
 * Maintains the operators on top of ManutenzioneRecord, with a second table, the catalogue of
 * declaration models, open beside the operators' own. A shared table of boxes shows, checks and
 * collects the fields; the model's check is added by the window, because it needs the open
 * catalogue. A lookup on the customs box runs the general search, while one on the model box fills
 * the list DicCod, whose choice comes back through SceltaModello. Before a save PrimaDiConfermare
 * looks the model up again, and ValoriDaScrivere adds starting values when the row is new.
 */
#include "parties/AggOperatori.h"

#include "parties/dati/LettureSoggetti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <QWidget>

namespace parties {

namespace {

// One width for three places: the limit of the model box, the padding of the list rows in
// PopolaModel and the cut in SceltaModello. They have to change together.
constexpr int kLarghezzaModello = 20;

// Box k takes entry k - 1, so the order is that of the box numbers. The length matters too:
// ValoriDaScrivere uses it to place OpeTraffico after these fields.
const char* const kCampiCaselle[] = {
    "OpeDescrizione",        "OpeReparto", "OpeIE", "Opedogana", "Opedichiarante", "OpeSerieFattura",
    "OpeFilialeAppartenenza"};

// The fields the suite's other modules keep for an operator: their starting values, written
// only when the row is created.
const char* const kIniziaBlank[] = {
    "Opelinea",        "OpeNazione",           "OpeCittaPartenza",   "OpeCittaArrivo",      "OpeportoPartenza",
    "OpeportoArrivo",  "OpeAeroportoPartenza", "OpeAeroportoArrivo", "OpeStazionePartenza", "OpeStazioneArrivo",
    "OpeValutaTratta", "OpeVoceDiCosto",       "OpeValico",          "OpeTipoMezzo"};
const char* const kIniziaZero[] = {"OpeCorrispondente",
                                   "OpeAgenzia",
                                   "OpeTransitario",
                                   "OpeCompagnia",
                                   "OpeChiFaIlRitiro",
                                   "OpeChiFaLaConsegna",
                                   "OpeCompagniaTrasportoTreno",
                                   "OpecostoTratta",
                                   "OpeRapportoPesoVolume"};
const char* const kIniziaFalso[] = {"Opetrasportonscura", "Opetrasportocuracorrispondente", "OpeAbilitaCosti"};

// The comparison is exact: a blank, a lower-case letter or a longer text is no traffic.
bool Traffico(const QString& testo) { return testo == QLatin1String("E") || testo == QLatin1String("I"); }

bool Importazione() { return shared::avvio.TipoImEx == QLatin1String("I"); }

ManutenzioneRecord::Membro MembroOperatori()
{
    ManutenzioneRecord::Membro m = ManutenzioneRecord::MembroAnagrafico(
        QStringLiteral("AggOperatori"), QStringLiteral("TabellaOperatore"), QStringLiteral("OpeCodice"), 5,
        QStringLiteral("OPERATORI"), QStringLiteral("OPERATORE"), QStringLiteral("DELL'OPERATORE"));
    // Boxes are numbered from 1, so the number of the last one is also their count.
    m.caselle = cDocumento12;
    m.elenco = {1320, 600, 6840, 2880};
    return m;
}

// The list (1320 + 6840), the exit button (6585 + 1575) and the twelfth document box (7545 + 615)
// all end at 8160, inside the width of 8400.
ManutenzioneRecord::Disegno DisegnoOperatori()
{
    ManutenzioneRecord::Disegno d;
    d.lcod = {120, 165, 2520, 255};
    d.cod1 = {2760, 120, 735, 345};
    d.indietro = {3720, 105, 1095, 375};
    d.annulla = {4920, 105, 1575, 375};
    d.avanti = {6600, 105, 1095, 375};
    d.conferma = {120, 4440, 1575, 420};
    d.elimina = {1920, 4440, 1575, 420};
    d.uscita = {6585, 4440, 1575, 420};
    d.larghezza = 8400;
    d.altezza = 5400;
    return d;
}

} // namespace

const CaselleOperatore& CaselleAggOperatori()
{
    static const CaselleOperatore caselle([] {
        using Riga = CaselleOperatore::Riga;
        using Controllo = std::function<shared::EsitoCasella(const TestiOperatore&)>;
        std::vector<Riga> righe;
        // The answer "the model exists" given here is never asked for: only the traffic and
        // customs rows below use this helper, and their checks do not call it. The model row gets
        // no check in the table, which outlives the windows and so cannot refer to one window's
        // catalogue; AggOperatori::ControllaCampo supplies the real one.
        auto controllo = [](CasellaOperatore casella) {
            return [casella](const TestiOperatore& t) {
                return ControllaCasellaOperatore(casella, t, [](const QString&) { return true; });
            };
        };
        // Makes the reader and writer of a field. Both keep their own copy of the name, because
        // they live on in the static table after the loop has ended.
        auto campo = [](const QString& nome) {
            return std::make_pair([nome](const ValoriRiga& r) { return r.testo(nome); },
                                  [nome](ValoriRiga& r, const QString& testo) { r.imposta(nome, testo); });
        };
        const struct {
            CasellaOperatore casella;
            int larghezza, limite;
        } prime[] = {
            {cDescrizioneOperatore, 5400, 50},   {cReparto, 735, 5},      {cTraffico, 300, 1},        {cDogana, 855, 6},
            {cModello, 2535, kLarghezzaModello}, {cSerieFattura, 495, 3}, {cFilialeOperatore, 375, 2}};
        for (const auto& p : prime) {
            // The number sets both the field and the height on the window: box 3 takes entry 2 and
            // stands at 600 + 2 * 420 = 1440. The order of the rows counts as well, since the
            // values to write are collected in it.
            const int k = int(p.casella);
            const auto [leggi, scrivi] = campo(QString::fromLatin1(kCampiCaselle[k - 1]));
            righe.push_back(
                {p.casella,
                 {2760, 600 + (k - 1) * 420, p.larghezza, 345},
                 p.limite,
                 p.casella == cDogana ? shared::TastiNumeri : shared::TastiMaiuscole,
                 p.casella == cDogana || p.casella == cModello,
                 leggi,
                 scrivi,
                 p.casella == cTraffico || p.casella == cDogana ? Controllo(controllo(p.casella)) : Controllo()});
        }
        // The twelve document codes, each written with its language.
        for (int n = 1; n <= 12; ++n) {
            const QString documento = QStringLiteral("OpeDocumento%1").arg(n);
            const QString lingua = QStringLiteral("OpeLingua%1").arg(n);
            righe.push_back({CasellaOperatore(cDocumento1 + n - 1),
                             {120 + (n - 1) * 675, 3870, 615, 345},
                             4,
                             shared::TastiMaiuscole,
                             false,
                             [documento](const ValoriRiga& r) { return r.testo(documento); },
                             [documento, lingua](ValoriRiga& r, const QString& testo) {
                                 r.imposta(documento, testo);
                                 // Set along with the document even when its box is blank; the
                                 // reader above does not fetch the language, so a save puts 1
                                 // whatever the row held.
                                 r.imposta(lingua, 1);
                             },
                             nullptr});
        }
        return righe;
    }());
    return caselle;
}

shared::EsitoCasella ControllaCasellaOperatore(CasellaOperatore casella, const TestiOperatore& testi,
                                               const std::function<bool(const QString&)>& modelloEsiste)
{
    switch (casella) {
    case cTraffico: return {Traffico(testi[cTraffico]) ? 0 : int(cTraffico), QString()};
    // CodiceErrato takes the table and the code from the shared search state, so both are set
    // before the call, and whatever an earlier search left in them is lost.
    case cDogana: {
        auto& r = shared::ricerche;
        r.NomeTabella = QStringLiteral("DOGANE");
        r.CodiceRicerca = testi[cDogana];
        return {shared::CodiceErrato(0) ? int(cDogana) : 0, QString()};
    }
    // A blank model is right, whatever the traffic. With a model typed, the traffic is judged
    // first and its own box number returned, so leaving the model box can report an error of the
    // traffic box. Only then is the catalogue asked, with the trailing blanks cut.
    case cModello: {
        if (shared::TrimSpazi(testi[cModello]).isEmpty())
            return {};
        if (!Traffico(testi[cTraffico]))
            return {int(cTraffico), QString()};
        return {modelloEsiste(shared::RTrimSpazi(testi[cModello])) ? 0 : int(cModello), QString()};
    }
    default: return {};
    }
}

AggOperatori::AggOperatori() : ManutenzioneRecord(MembroOperatori(), DisegnoOperatori())
{
    setCaption(QStringLiteral("GESTIONE OPERATORI"));
    CreaCaselle(caselle_);
    const char* const etichette[] = {
        "Descrizione",        "Reparto",       "Tipo traffico prevalente", "Dogana prevalente",
        "Modello prevalente", "Serie Fattura", "Filiale di appartenenza"};
    for (int k = 1; k <= cFilialeOperatore; ++k)
        Etichetta(k - 1, {120, 645 + (k - 1) * 420, 2520, 255}, QString::fromLatin1(etichette[k - 1]));
    // The labels above use indexes 0 to cFilialeOperatore - 1, so this is the next free one.
    Etichetta(cFilialeOperatore, {120, 3570, 2520, 255}, QStringLiteral("Documenti operativi"));
    Picture2.setBorderStyle(1);
    Picture2.setVisible(false);
    Label1.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Label1.setFontBold(true);
    Label1.setAlignment(forms::vbCenter);
    DicCod.setFont(QStringLiteral("Courier New"), 9.75);
    OrdinaTab({&DicCod});

    Btxt.DblClick = [this](int) {
        if (RicercaPermessa())
            RicercaCampo();
    };
    // Puts the selection back on the row PopolaModel chose, each time the list gets the focus.
    DicCod.GotFocus = [this] { DicCod.setListIndex(rigaModello_); };
    DicCod.DblClick = [this] { SceltaModello(); };
    // The one place where the list of models is closed after use: whatever takes the focus away
    // hides it, ends the lookup and clears the error number.
    DicCod.LostFocus = [this] {
        Picture2.setVisible(false);
        ricercaInCorso_ = false;
        shared::messaggi.NumeroErrore = 0;
    };
}

AggOperatori::~AggOperatori() = default;

// ---- the catalogue of models ---------------------------------------------------------------------

void AggOperatori::ApriModello()
{
    shared::ApriTabella(shared::avvio.DbDogana, QStringLiteral("TabellaModelli"), false,
                        QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI"), rsModelli_, modelliAperti_);
}

// modelloInProva_ is both question and answer: it goes in as the code to find and comes out empty
// when the catalogue does not have it for the current TipoImEx.
void AggOperatori::LeggiModello()
{
    if (!EsisteModelloCatalogo(rsModelli_, shared::avvio.TipoImEx, modelloInProva_))
        modelloInProva_.clear();
}

// An empty code would come out as not existing, so the callers deal with a blank model before
// asking. The search goes by the program's TipoImEx, not by the letter in the traffic box.
bool AggOperatori::EsisteModello(const QString& codice)
{
    modelloInProva_ = codice;
    LeggiModello();
    return !modelloInProva_.isEmpty();
}

// Lists the models of the current traffic whose code starts with Hcd; an empty Hcd lists them all.
// rigaModello_ ends on the row of the current CodiceDichiarante, on row 0 if that is not listed,
// or at -1 when there are no rows, which RicercaCasella reads as nothing found. With AB, AC and B,
// root A and current code AC, the rows are AB and AC and the index is 1.
void AggOperatori::PopolaModel(forms::ListBox& Oggetto, const QString& Hcd)
{
    const QString corrente = shared::RTrimSpazi(shared::avvio.CodiceDichiarante);
    QStringList righe;
    rigaModello_ = -1;
    int rigaCorrente = -1;
    for (const VoceModello& voce : ModelliDelTipo(rsModelli_, shared::avvio.TipoImEx)) {
        if (!voce.codice.startsWith(Hcd))
            continue;
        // The size is taken before the row is added, so it is the index that row will get.
        if (rigaCorrente < 0 && shared::RTrimSpazi(voce.codice) == corrente)
            rigaCorrente = int(righe.size());
        // The code is brought to a fixed width so that SceltaModello can cut it off by position,
        // even if the code itself contains a dash.
        righe << shared::TestoFisso(shared::RTrimSpazi(voce.codice), kLarghezzaModello) + QLatin1Char('-') + voce.nome;
    }
    Oggetto.Clear();
    for (const QString& riga : righe)
        Oggetto.AddItem(riga);
    if (!righe.isEmpty())
        rigaModello_ = rigaCorrente >= 0 ? rigaCorrente : 0;
}

bool AggOperatori::AllaCarica()
{
    ApriModello();
    if (!modelliAperti_)
        return false;
    Picture2.setVisible(false);
    return true;
}

// The base's table alone is not enough: the model check and the model list read the catalogue too.
bool AggOperatori::TabellaPronta() const { return TabellaAperta() && modelliAperti_; }

void AggOperatori::Form_Unload(int& Cancel)
{
    ManutenzioneRecord::Form_Unload(Cancel);
    // An error in closing the catalogue is only traced, so the unloading goes on and the handle
    // and flag below are reset in either case.
    try {
        shared::ChiudiTabella(rsModelli_, modelliAperti_);
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
    rsModelli_.reset();
    modelliAperti_ = false;
}

// ---- the boxes -------------------------------------------------------------------------------------

int AggOperatori::TipoTasti(int i) const { return caselle_.tasti(i); }

// Calls the check directly instead of caselle_.controlla, to hand it the window's catalogue
// search. All the texts go along, because the model's check also reads the traffic box.
shared::EsitoCasella AggOperatori::ControllaCampo(int i)
{
    return ControllaCasellaOperatore(CasellaOperatore(i), caselle_.testi(Btxt),
                                     [this](const QString& codice) { return EsisteModello(codice); });
}

QString AggOperatori::TestoErrore(int numero) const
{
    switch (numero) {
    case cTraffico: return QStringLiteral("INDICARE IL TIPO DI TRAFFICO:\nI=IMPORT, E=EXPORT");
    case cDogana: return QStringLiteral("SEZIONE DOGANALE INESISTENTE");
    case cModello: return QStringLiteral("MODELLO DI BOLLA INESISTENTE");
    default: return QString();
    }
}

void AggOperatori::MostraCampi(const ValoriRiga& riga)
{
    Cod1.setText(riga.testo(QStringLiteral("OpeCodice")));
    // The blanks put in below matter to the checks: a model of one blank is trimmed and counts as
    // none, while a traffic of one blank is neither E nor I.
    caselle_.mostra(riga, Btxt);
    // A box without a value (a Null field included) shows one blank.
    for (int i = 1; i <= cDocumento12; ++i)
        if (shared::TrimSpazi(Btxt[i].Text()).isEmpty())
            Btxt[i].setText(shared::avvio.Spazio);
}

QString AggOperatori::RigaElenco(const ValoriRiga& riga)
{
    return shared::TestoFisso(riga.testo(QStringLiteral("OpeCodice")), 5) + QStringLiteral(" - ") +
           riga.testo(QStringLiteral("OpeDescrizione"));
}

ValoriRiga AggOperatori::ValoriDaScrivere(bool nuovo)
{
    ValoriRiga caselle;
    caselle_.rileggi(Btxt, caselle);
    // Boxes 1 to 7, the traffic, then each document with its language.
    ValoriRiga v;
    const auto& campi = caselle.campi();
    for (size_t k = 0; k < campi.size(); ++k) {
        // Index 7 is the first document field, so OpeTraffico goes in just before it. This is a
        // field of its own: the letter typed in the traffic box goes to OpeIE.
        if (k == std::size(kCampiCaselle))
            v.imposta(QStringLiteral("OpeTraffico"), QStringLiteral("D"));
        v.imposta(campi[k].first, campi[k].second);
    }
    // A stored row stops here, so that a change made in this window does not reset the fields
    // below to their starting values.
    if (!nuovo)
        return v;
    for (const char* campo : kIniziaBlank)
        v.imposta(QString::fromLatin1(campo), shared::avvio.Spazio);
    for (int n = 1; n <= 10; ++n)
        v.imposta(QStringLiteral("Opefinestra%1").arg(n), shared::avvio.Spazio);
    for (const char* campo : kIniziaZero)
        v.imposta(QString::fromLatin1(campo), 0);
    for (const char* campo : kIniziaFalso)
        v.imposta(QString::fromLatin1(campo), false);
    v.imposta(QStringLiteral("OpeFirmaBitmap"), QStringLiteral("F"));
    return v;
}

// ---- lookups -------------------------------------------------------------------------------------

bool AggOperatori::RicercaPermessa() const { return !List1.Visible() && !Picture2.Visible(); }

// While the list of models is open the answer is true for any key, and Return also takes the
// selected row.
bool AggOperatori::ListaPropria(int KeyCode)
{
    if (!Picture2.Visible())
        return false;
    if (KeyCode == forms::vbKeyReturn)
        SceltaModello();
    return true;
}

void AggOperatori::RicercaCasella(int i)
{
    if (i != cDogana && i != cModello)
        return;
    auto& r = shared::ricerche;
    ricercaInCorso_ = true;
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    if (i == cDogana) {
        r.NomeTabella = QStringLiteral("DOGANE");
        r.CodiceRicerca = shared::TrimSpazi(Btxt[cDogana].Text());
        shared::RicercaTabella();
        // The search hands its choice back in CodiceRicerca; a blank there leaves the box as it
        // was.
        if (!shared::TrimSpazi(r.CodiceRicerca).isEmpty())
            Btxt[cDogana].setText(r.CodiceRicerca);
        ricercaInCorso_ = false;
        return;
    }
    // What is already typed serves as the root of the search: IM lists only the codes starting
    // with IM, an empty box the whole catalogue for this traffic.
    PopolaModel(DicCod, shared::RTrimSpazi(Btxt[cModello].Text()));
    if (rigaModello_ >= 0) {
        Picture2.setVisible(true);
        // ricercaInCorso_ stays set while the list is open; the LostFocus of DicCod clears it.
        DicCod.setListIndex(rigaModello_);
        DicCod.SetFocus();
        return;
    }
    forms::MsgBox(Importazione() ? QStringLiteral("NESSUN MODELLO IMPORT PER LA RADICE IMPOSTATA")
                                 : QStringLiteral("NESSUN MODELLO EXPORT PER LA RADICE IMPOSTATA"),
                  forms::vbOKOnly);
    // The lookup stays in hand: leaving the box this time checks nothing; the next box to get the
    // focus ends it.
}

void AggOperatori::SceltaModello()
{
    if (DicCod.ListIndex() < 0)
        return;
    // The code fills places 0 to 19 and the dash stands at 20, so the cut leaves the padded code
    // alone and the trim gives back its real length.
    const QString modello = shared::RTrimSpazi(DicCod.List(DicCod.ListIndex()).left(kLarghezzaModello));
    // Without a traffic the check of the model would stop at the traffic box. A letter already
    // typed is kept; the single blank shown by MostraCampi counts as empty.
    if (shared::TrimSpazi(Btxt[cTraffico].Text()).isEmpty())
        Btxt[cTraffico].setText(shared::avvio.TipoImEx);
    Btxt[cModello].setText(modello);
    // Moving the focus is also what closes the list, through the LostFocus of DicCod.
    Btxt[cModello].SetFocus();
}

// Only a model that is not blank, with a traffic of E or I, is looked up here; the other cases
// answer true. False comes after the message, when the catalogue does not have the model.
bool AggOperatori::PrimaDiConfermare()
{
    if (!Traffico(Btxt[cTraffico].Text()) || shared::TrimSpazi(Btxt[cModello].Text()).isEmpty())
        return true;
    if (EsisteModello(shared::RTrimSpazi(Btxt[cModello].Text())))
        return true;
    forms::MsgBox(Importazione() ? QStringLiteral("ATTENZIONE NON ESISTE IL MODELLO INDICATO IN IMPORT")
                                 : QStringLiteral("ATTENZIONE NON ESISTE IL MODELLO INDICATO IN EXPORT"),
                  forms::vbOKOnly);
    return false;
}

void MostraAggOperatori()
{
    AggOperatori finestra;
    // The modal Show returns once the window is closed, so a local object lives long enough.
    finestra.Show(forms::vbModal);
}

} // namespace parties
