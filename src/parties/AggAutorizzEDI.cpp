/*
 * Maintains the table of customs authorisations, one row per code, through a window built on
 * ManutenzioneRecord. A table of boxes ties most of them to a column with a reader and a writer;
 * the expiry and the days of the three file kinds are spread over several boxes, so MostraCampi
 * and ValoriDaScrivere handle them by hand. A row is shown by MostraCampi, each box is checked
 * through ControllaCampo, and ValoriDaScrivere gathers what goes back to the table. The days as
 * shown are remembered in between, so that a day left alone is not written again.
 */
#include "parties/AggAutorizzEDI.h"

#include "parties/dati/TabellaFidi.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Controlli.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoAvvio.h"

namespace parties {

namespace {

const QString kContestoEdi = QStringLiteral("AUTORIZZAZIONE EDI");
// The letter completes the column names (Campo) and the row labels. The position of a letter is
// the k of PrimaDelTipo, so the order here must be that of the groups of four boxes starting at
// cMeseT.
const char* const kTipiFile[] = {"T", "R", "I"};

// The first box of a file kind's row: month, day, progressive, minimum.
int PrimaDelTipo(int k) { return cMeseT + 4 * k; }

// Joins a column stem and the letter of kind `k`: "DskData" with k = 1 gives "DskDataR". `k` must
// be 0 to 2, as the array is read unchecked.
QString Campo(const char* radice, int k) { return QString::fromLatin1(radice) + QLatin1String(kTipiFile[k]); }

ManutenzioneRecord::Membro MembroAutorizzazioni()
{
    ManutenzioneRecord::Membro m;
    m.nome = QStringLiteral("AggAutorizzEDI");
    m.tabella = QStringLiteral("TabellaAutorizzEDI");
    m.indice = QStringLiteral("primaria");
    m.campoChiave = QStringLiteral("CODICE");
    // A function and not a copied handle: the database is looked up at the moment of the call, so
    // this record may be built before the database is opened.
    m.database = [] { return shared::avvio.DbTabdog; };
    m.larghezzaCodice = 4;
    // The number of the last box, the minimum of the third file kind; a box added after it must
    // move this limit and the styling loops of the constructor.
    m.caselle = cMinimoI;
    m.didascaliaInattiva = QStringLiteral("GESTIONE AUTORIZZAZIONI DOGANALI");
    m.didascaliaInserimento = QStringLiteral("INSERIMENTO AUTORIZZAZIONI DOGANALI");
    m.didascaliaVariazione = QStringLiteral("VARIAZIONE AUTORIZZAZIONI EDI");
    m.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA AUTORIZZAZIONI");
    m.codiceVuoto = QStringLiteral("INDICARE UN CODICE AUTORIZZAZIONE DOGANALE");
    m.codiceNuovo = QStringLiteral("AUTORIZZAZIONE DOGANALE INESISTENTE: INSERISCI");
    m.titoliConNumero = true;
    m.cancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'AUTORIZZAZIONE");
    m.contesto = kContestoEdi;
    m.statoCodice = QStringLiteral(" F2=Uscita,      F4=Ricerca");
    m.statoDopoCodice = QStringLiteral(" F2=Uscita");
    m.contaLeggendo = true;
    m.pulisciLasciandoCodice = false;
    m.passaErrori = false;
    m.invio = shared::Invio::ComeGiu;
    m.larghezzaElenco = 6;
    m.elencoPerVoci = true;
    m.elenco = {1800, 480, 5535, 305};
    return m;
}

// Each rectangle is left, top, width and height. The exit button, for instance, ends at 5880 +
// 1575 = 7455, inside the window width of 7575.
ManutenzioneRecord::Disegno DisegnoAutorizzazioni()
{
    ManutenzioneRecord::Disegno d;
    d.lcod = {120, 165, 1600, 255};
    d.cod1 = {1800, 120, 615, 345};
    d.indietro = {3000, 105, 1095, 375};
    d.annulla = {4200, 105, 1575, 375};
    d.avanti = {5880, 105, 1095, 375};
    d.conferma = {120, 3840, 1575, 420};
    d.elimina = {1920, 3840, 1575, 420};
    d.uscita = {5880, 3840, 1575, 420};
    d.larghezza = 7575;
    d.altezza = 5160;
    return d;
}

} // namespace

// Joins the trimmed boxes as day/month/year ("5", "3", "2024" give "5/3/2024") and turns the date
// into its serial day. A text that LeggiData finds no date in gives 0, which MostraCampi shows as
// empty boxes for an expiry and as today for a file day.
qint32 GiornoDaCaselle(const QString& giorno, const QString& mese, const QString& anno)
{
    const QString testo = shared::TrimSpazi(giorno) + QLatin1Char('/') + shared::TrimSpazi(mese) + QLatin1Char('/') +
                          shared::TrimSpazi(anno);
    const auto data = shared::LeggiData(QVariant(testo));
    return data ? GiornoSeriale(*data) : 0;
}

// Pads a whole number to two digits: "7" gives "07" and "123" stays "123". A text that is empty,
// negative or not a number comes back exactly as it was, since these boxes also take letters.
QString FormatoProgressivo(const QString& testo)
{
    bool numero = false;
    const int n = shared::TrimSpazi(testo).toInt(&numero);
    return numero && n >= 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : testo;
}

const CaselleEdi& CaselleAggAutorizzEDI()
{
    // Built once, on the first call, by a lambda run on the spot; later calls return the same
    // table. The readers and writers kept in it outlive that lambda, so they must capture names by
    // value and never by reference.
    static const CaselleEdi caselle([] {
        using Riga = CaselleEdi::Riga;
        std::vector<Riga> righe;
        // A text field: shown through NullStr, written trimmed.
        auto testo = [](const QString& nome) {
            return std::make_pair([nome](const ValoriRiga& r) { return shared::NullStr(r.valore(nome)); },
                                  [nome](ValoriRiga& r, const QString& t) { r.imposta(nome, shared::TrimSpazi(t)); });
        };
        // A reference: the number shown, the digits written (0 when blank).
        auto riferimento = [](const QString& nome) {
            return std::make_pair([nome](const ValoriRiga& r) { return r.testo(nome); },
                                  [nome](ValoriRiga& r, const QString& t) {
                                      // Going through a number drops leading zeros: "000123" is
                                      // written as 123.
                                      r.imposta(nome, shared::NullNum(QVariant(t)).toLongLong());
                                  });
        };
        const auto [leggi1, scrivi1] = testo(QStringLiteral("Descrizione"));
        righe.push_back({cDescrizioneEdi,
                         {1800, 570, 5535, 345},
                         40,
                         shared::TastiMaiuscole,
                         false,
                         leggi1,
                         scrivi1,
                         [](const TestiEdi&) { return shared::EsitoCasella{}; }});
        const auto [leggi2, scrivi2] = testo(QStringLiteral("PiCf"));
        righe.push_back(
            {cPiCf, {1800, 990, 2055, 345}, 16, shared::TastiMaiuscole, false, leggi2, scrivi2, [](const TestiEdi& t) {
                 return ControllaCasellaEdi(cPiCf, t);
             }});
        righe.push_back({cProgrSede,
                         {6000, 990, 495, 345},
                         3,
                         shared::TastiNumeri,
                         false,
                         [](const ValoriRiga& r) {
                             double n = 0;
                             shared::LeggiNumero(shared::NullNum(r.valore(QStringLiteral("ProgrSede"))), n);
                             // Padded to three digits, so 7 shows as "007". A stored 0, or a Null,
                             // becomes "000" and is shown as an empty box instead.
                             const QString t = QStringLiteral("%1").arg(qint64(n), 3, 10, QLatin1Char('0'));
                             return t == QLatin1String("000") ? QString() : t;
                         },
                         [](ValoriRiga& r, const QString& t) {
                             r.imposta(QStringLiteral("ProgrSede"), shared::ZeriSinistra(t, 3));
                         },
                         nullptr});
        const auto [leggi4, scrivi4] = testo(QStringLiteral("UtenteFTP"));
        righe.push_back(
            {cUtenteFTP, {1800, 1410, 2415, 345}, 19, shared::TastiMaiuscole, false, leggi4, scrivi4, nullptr});
        // The expiry: day, month and year, shown and written beside the rows.
        righe.push_back(
            {cGiornoScadenza, {5400, 1410, 375, 345}, 2, shared::TastiNumeri, false, nullptr, nullptr, nullptr});
        // These boxes have no reader or writer because one column fills all three: MostraCampi
        // splits the serial day and GiornoDaCaselle joins it again.
        righe.push_back(
            {cMeseScadenza, {5820, 1410, 375, 345}, 2, shared::TastiNumeri, false, nullptr, nullptr, nullptr});
        righe.push_back(
            {cAnnoScadenza, {6240, 1410, 615, 345}, 4, shared::TastiNumeri, false, nullptr, nullptr, nullptr});
        const auto [leggi8, scrivi8] = riferimento(QStringLiteral("UltimoEx"));
        righe.push_back(
            {cRifExport, {2640, 2580, 900, 345}, 6, shared::TastiNumeri, false, leggi8, scrivi8, [](const TestiEdi& t) {
                 return ControllaCasellaEdi(cRifExport, t);
             }});
        const auto [leggi9, scrivi9] = riferimento(QStringLiteral("UltimoIm"));
        righe.push_back(
            {cRifImport, {2640, 3000, 900, 345}, 6, shared::TastiNumeri, false, leggi9, scrivi9, [](const TestiEdi& t) {
                 return ControllaCasellaEdi(cRifImport, t);
             }});
        // Each file kind: month and day (beside the rows), progressive and minimum as typed.
        for (int k = 0; k < 3; ++k) {
            // Each kind owns four consecutive boxes, so with k = 2 they run from cMeseT + 8 to
            // cMeseT + 11; the rows sit at 2520, 2910 and 3300.
            const int primo = PrimaDelTipo(k);
            const int y = 2520 + k * 390;
            righe.push_back(
                {CasellaEdi(primo), {4140, y, 480, 360}, 2, shared::TastiNumeri, false, nullptr, nullptr, nullptr});
            righe.push_back(
                {CasellaEdi(primo + 1), {4680, y, 480, 360}, 2, shared::TastiNumeri, false, nullptr, nullptr, nullptr});
            int x = 5700;
            for (const char* radice : {"DskPrg", "DskMin"}) {
                const QString nome = Campo(radice, k);
                // `x` also tells which of the two columns is being added: at 5700 it is the
                // progressive (third box of the kind), afterwards the minimum (fourth box).
                righe.push_back({CasellaEdi(primo + (x == 5700 ? 2 : 3)),
                                 {x, y, 480, 360},
                                 2,
                                 shared::TastiMaiuscole,
                                 false,
                                 [nome](const ValoriRiga& r) {
                                     // A Null column counts as "0" and is therefore shown as "00".
                                     return FormatoProgressivo(shared::NullStr(r.valore(nome), QStringLiteral("0")));
                                 },
                                 [nome](ValoriRiga& r, const QString& t) { r.imposta(nome, t); },
                                 nullptr});
                // Must follow the push above, which reads `x` both for the position and for the
                // box number.
                x = 6480;
            }
        }
        return righe;
    }());
    return caselle;
}

// The first value of the result is 0 for an accepted box, else the box's own number, from which
// TestoErrore picks the message. The second is a detail text: the reason for a refused tax code,
// or the number read from a reference.
shared::EsitoCasella ControllaCasellaEdi(CasellaEdi casella, const TestiEdi& testi)
{
    const QString testo = shared::TrimSpazi(testi[casella]);
    switch (casella) {
    case cPiCf: {
        // Too short to hold either code: refused with no detail, before the check digit is worked
        // out.
        if (testo.size() < 11)
            return {int(cPiCf), QString()};
        // An empty answer means the code is right, "!" that it is missing; anything else is shown
        // after the CHECK-DIGIT caption.
        const QString esito = shared::ControllaPivaCf(testo);
        if (esito.isEmpty())
            return {};
        if (esito == QLatin1String("!"))
            return {int(cPiCf), QStringLiteral("DATO OBBLIGATORIO")};
        return {int(cPiCf), QStringLiteral("CHECK-DIGIT = ") + esito};
    }
    case cRifExport:
    case cRifImport: {
        double n = 0;
        if (!shared::TestoNumerico(testo) || !shared::LeggiNumero(QVariant(testo), n))
            return {int(casella), QString()};
        const qint64 valore = qint64(n);
        // Six digits at most: 999999 passes and 1000000 is refused. The detail carries the number
        // in both cases, because ControllaCampo keeps it.
        return {valore > 999999 ? int(casella) : 0, QString::number(valore)};
    }
    // Boxes without a rule of their own are accepted as they are.
    default: return {};
    }
}

AggAutorizzEDI::AggAutorizzEDI() : ManutenzioneRecord(MembroAutorizzazioni(), DisegnoAutorizzazioni())
{
    setCaption(QStringLiteral("VARIAZIONE AUTORIZZAZIONI DOGANALI"));
    // Comes before the loops below, which style the boxes by number.
    CreaCaselle(caselle_);
    for (int i = cDescrizioneEdi; i <= cMinimoI; ++i)
        Btxt[i].setFontBold(true);
    for (int i = cMeseT; i <= cMinimoI; ++i) {
        Btxt[i].setFont(QStringLiteral("Courier New"), 11.25);
        Btxt[i].setAlignment(forms::vbCenter);
        Btxt[i].setBackColor(shared::palette::SfondoDettaglio);
    }
    Etichetta(cDescrizioneEdi, {120, 615, 1600, 255}, QStringLiteral("Descrizione"));
    Etichetta(cPiCf, {120, 1035, 1600, 255}, QStringLiteral("P.IVA/Cod. Fisc."));
    Etichetta(cProgrSede, {4080, 1035, 1860, 255}, QStringLiteral("Progressivo Sede"));
    Etichetta(cUtenteFTP, {120, 1455, 1660, 255}, QStringLiteral("Utente servizi rete"));
    Etichetta(cGiornoScadenza, {4380, 1455, 960, 255}, QStringLiteral("Scadenza"));
    for (forms::Label* l : {&LbUnico, &LbRifEx, &LbRifIm, &LbUltimo, &LbMinimo}) {
        l->setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l->setFontBold(true);
        l->setBackStyle(0);
    }
    for (int k = 0; k < 3; ++k) {
        // The labels go down by 390 a row, the same step as the boxes of the file kinds, and read
        // ".T", ".R" and ".I".
        forms::Label& l =
            LbTipo.add(k, {1380, 705 + k * 390, 420, 255}, QLatin1Char('.') + QLatin1String(kTipiFile[k]));
        l.setFont(QStringLiteral("Courier New"), 11.25);
        l.setFontBold(true);
        l.setBackStyle(0);
    }
    // The braces before the month and the minimum columns.
    for (int k = 0; k < 2; ++k) {
        forms::Label& l = Graffa.add(k, {k == 0 ? 20 : 2340, 480, 300, 1440}, QStringLiteral("{"));
        l.setFont(QStringLiteral("Courier New"), 54);
        l.setBackStyle(0);
    }
    OrdinaTab({&Combo1});
    Combo1.LostFocus = [this] { Combo1_LostFocus(); };
}

AggAutorizzEDI::~AggAutorizzEDI() = default;

bool AggAutorizzEDI::AllaCarica()
{
    Combo1.Clear();
    Combo1.AddItem(QStringLiteral("N"));
    Combo1.AddItem(QStringLiteral("S"));
    Combo1.setText(QStringLiteral("S"));
    // The code searched for elsewhere is only set aside here; PulisciAltro puts it into the code
    // box.
    codicePreimpostato_ = shared::ricerche.CodiceRicerca;
    return true;
}

void AggAutorizzEDI::PulisciAltro()
{
    // Used once and then emptied, so that later clearings do not bring the same code back.
    if (!codicePreimpostato_.isEmpty()) {
        Cod1.setText(codicePreimpostato_);
        codicePreimpostato_.clear();
    }
    // Forgets the days of the previous row; otherwise ValoriDaScrivere could take a typed day for
    // an unchanged one.
    dateMostrate_ = {};
}

int AggAutorizzEDI::TipoTasti(int i) const { return caselle_.tasti(i); }

bool AggAutorizzEDI::RicercaPermessa() const { return !List1.Visible() && Cod1.Enabled(); }

// The import reference is hidden while one reference serves both directions, so it is not a stop
// then.
bool AggAutorizzEDI::Fermata(int i) const { return Btxt[i].Visible() && Btxt[i].Enabled(); }

shared::EsitoCasella AggAutorizzEDI::ControllaCampo(int i)
{
    // Cleared before each check, so that TestoErrore cannot add the detail of an earlier one.
    extraErrore_.clear();
    const shared::EsitoCasella esito = ControllaCasellaEdi(CasellaEdi(i), caselle_.testi(Btxt));
    if (i == cPiCf)
        extraErrore_ = esito.dettaglio;
    // Keeps the last number read from each reference; a text that is not a number has no detail
    // and leaves the kept one alone. Combo1_LostFocus uses the import one to refill its box.
    if ((i == cRifExport || i == cRifImport) && !esito.dettaglio.isEmpty())
        (i == cRifExport ? ultimoEx_ : ultimoIm_) = esito.dettaglio.toInt();
    return esito;
}

QString AggAutorizzEDI::TestoErrore(int numero) const
{
    switch (numero) {
    case cPiCf: return QStringLiteral("CF/PI ERRATO\n") + extraErrore_;
    case cRifExport:
        // With "N" the box holds the export reference alone, otherwise the one shared by both
        // directions, and the message names it accordingly.
        return Combo1.Text() == QLatin1String("N") ? QStringLiteral("RIFERIMENTO EXPORT ERRATO")
                                                   : QStringLiteral("RIFERIMENTO BOLLE ERRATO");
    case cRifImport: return QStringLiteral("RIFERIMENTO IMPORT ERRATO");
    default: return QString();
    }
}

// Fits the captions to one shared reference or two separate ones. Only the visibility of the
// import box changes here: its text stays, and callers set it themselves.
void AggAutorizzEDI::Riferimenti(bool unico)
{
    LbRifEx.setCaption(unico ? QStringLiteral("Ultimo riferimento Bolle")
                             : QStringLiteral("Ultimo riferimento:   Export"));
    if (!unico)
        LbRifIm.setCaption(QStringLiteral("Import"));
    LbRifIm.setVisible(!unico);
    Btxt[cRifImport].setVisible(!unico);
}

void AggAutorizzEDI::Combo1_LostFocus()
{
    // Anything but "N" counts as a single reference, the same rule MostraCampi applies to the
    // stored column.
    const bool unico = Combo1.Text() != QLatin1String("N");
    if (!unico)
        Btxt[cRifImport].setText(QString::number(ultimoIm_));
    Riferimenti(unico);
}

void AggAutorizzEDI::MostraCampi(const ValoriRiga& riga)
{
    Cod1.setText(riga.testo(QStringLiteral("CODICE")));
    // Fills the boxes that have a reader; the expiry, the references and the file days are set
    // afterwards and must stay after this call, as the references are set over what it showed.
    caselle_.mostra(riga, Btxt);
    // The expiry: three empty boxes without a date.
    double scadenza = 0;
    shared::LeggiNumero(shared::NullNum(riga.valore(QStringLiteral("Scadenza"))), scadenza);
    const QVariant giorno{qint64(scadenza)};
    Btxt[cGiornoScadenza].setText(scadenza < 1 ? QString() : shared::EstraiGiorno(giorno));
    Btxt[cMeseScadenza].setText(scadenza < 1 ? QString() : shared::EstraiMese(giorno));
    Btxt[cAnnoScadenza].setText(scadenza < 1 ? QString() : shared::EstraiAnno(giorno));
    // One reference for both directions, or one each.
    const bool unico = shared::NullStr(riga.valore(QStringLiteral("unico")), QStringLiteral("S")) != QLatin1String("N");
    Combo1.setText(unico ? QStringLiteral("S") : QStringLiteral("N"));
    Btxt[cRifExport].setText(shared::NullNum(riga.valore(QStringLiteral("UltimoEx"))));
    // The import box is left empty with a single reference; its writer turns an empty text into 0.
    if (unico)
        Btxt[cRifImport].setText(QString());
    else
        Btxt[cRifExport].setText(riga.testo(QStringLiteral("UltimoEx")));
    Riferimenti(unico);
    // The day of each file kind's last file; today's when none is stored.
    for (int k = 0; k < 3; ++k) {
        double n = 0;
        shared::LeggiNumero(shared::NullNum(riga.valore(Campo("DskData", k))), n);
        const QVariant giornoFile(qint64(n) == 0 ? GiornoSeriale(shared::Oggi()) : qint64(n));
        const int primo = PrimaDelTipo(k);
        Btxt[primo].setText(shared::EstraiMese(giornoFile));
        Btxt[primo + 1].setText(shared::EstraiGiorno(giornoFile));
        // The texts are read back from the boxes, not taken from the values just set, so the later
        // comparison is between two texts in the form the box holds.
        dateMostrate_[size_t(k)] = {true, Btxt[primo].Text(), Btxt[primo + 1].Text()};
    }
    StatusBar1.setPanelText(1, QStringLiteral(" F2=Uscita"));
}

QString AggAutorizzEDI::RigaElenco(const ValoriRiga& riga)
{
    // Widths of 6 and 16, each followed by a blank, make the description start after 24 characters
    // on every line.
    return shared::TestoFisso(riga.testo(QStringLiteral("CODICE")), 6) + QLatin1Char(' ') +
           shared::TestoFisso(riga.testo(QStringLiteral("PiCf")), 16) + QLatin1Char(' ') +
           riga.testo(QStringLiteral("Descrizione"));
}

ValoriRiga AggAutorizzEDI::ValoriDaScrivere(bool nuovo)
{
    // The writers fill a separate set of values first; only the columns copied from it, or set by
    // hand below, reach the result.
    ValoriRiga caselle;
    caselle_.rileggi(Btxt, caselle);
    ValoriRiga v;
    auto copia = [&](const QString& nome) { v.imposta(nome, caselle.valore(nome)); };
    for (const char* nome : {"Descrizione", "PiCf", "ProgrSede", "UtenteFTP"})
        copia(QString::fromLatin1(nome));
    v.imposta(QStringLiteral("Scadenza"),
              GiornoDaCaselle(Btxt[cGiornoScadenza].Text(), Btxt[cMeseScadenza].Text(), Btxt[cAnnoScadenza].Text()));
    v.imposta(QStringLiteral("unico"), Combo1.Text().left(1));
    copia(QStringLiteral("UltimoEx"));
    copia(QStringLiteral("UltimoIm"));
    // The file kinds have boxes for day and month only, so a changed day is taken to be in the
    // current year.
    const QString anno = QString::number(shared::Oggi().year());
    for (int k = 0; k < 3; ++k) {
        const int primo = PrimaDelTipo(k);
        const DataMostrata& mostrata = dateMostrate_[size_t(k)];
        // A day the user did not change is written back as stored: neither a past year's day
        // moved into this year, nor a stored 0 (shown as today) turned into today.
        const bool invariata = !nuovo && mostrata.valida && Btxt[primo].Text() == mostrata.mese &&
                               Btxt[primo + 1].Text() == mostrata.giorno;
        // A column not set here is absent from the result. If a stored 0 is shown as 5 March and
        // left alone, nothing is set; if the day is changed to 4, the serial day of 4 March this
        // year is. A new row always gets all three days.
        if (!invariata)
            v.imposta(Campo("DskData", k), GiornoDaCaselle(Btxt[primo + 1].Text(), Btxt[primo].Text(), anno));
        copia(Campo("DskPrg", k));
        copia(Campo("DskMin", k));
    }
    return v;
}

void MostraAggAutorizzEDI()
{
    AggAutorizzEDI finestra;
    // When loading fails the window is not shown. It lives on the stack, so it has to be shown
    // modally: Show returns only once it is closed, before the object is destroyed.
    if (finestra.Load())
        finestra.Show(forms::vbModal);
}

} // namespace parties
