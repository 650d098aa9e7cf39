/*
 * Edits Italian localities, either as plain maintenance or for an opener that has put a name or
 * postcode in the shared localita object. DopoApertura settles which of the two it is,
 * PulisciCampi brings the preset values into the boxes, and DopoConferma either closes with the
 * result in localita or clears it for the next record. Provinces are checked and named through the
 * shared ricerche object, whose fields are set before each call and read after it. Regions are
 * stored as three letters and shown by name in the combo.
 */
#include "tables/AggLocalita.h"
#include "platform/os/columns.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesLocalita.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/Etichette.h"
#include "tables/Localita.h"

namespace tables {

namespace {

const QString kRegione = QStringLiteral("LocRegione");

// The row's field as text, trimmed.
std::function<QString(const shared::RigaTabella&)> Letto(const char* campo)
{
    // Captures the pointer, not a copy of the text, so campo must outlive the function; the string
    // literals given below do.
    return [campo](const shared::RigaTabella& r) { return shared::TrimSpazi(r[QLatin1String(campo)].toString()); };
}

// The box's text as it stands (the confirm turns a blank box into one blank first).
std::function<void(shared::RigaTabella&, const QString&)> Scritto(const char* campo)
{
    return [campo](shared::RigaTabella& r, const QString& testo) { r.imposta(QLatin1String(campo), testo); };
}

std::function<shared::EsitoCasella(const shared::TestiCaselle<int>&)> Controllo(int casella)
{
    // Binds one box number to the common check, which receives the texts of the boxes and picks
    // its own.
    return [casella](const shared::TestiCaselle<int>& t) { return ControllaCasellaLocalita(casella, t); };
}

shared::ParametriRecord ParametriLocalita()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("LOCALITA");
    p.campoChiave = QStringLiteral("LocLocalita");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'");
    p.titolo = QStringLiteral("VARIAZIONE LOCALITA' ITALIANE");
    p.scorrimento = QStringLiteral("GESTIONE DELLE LOCALITA' ITALIANE");
    p.variazione = QStringLiteral("VARIAZIONE LOCALITA'");
    p.inserimento = QStringLiteral("INSERIMENTO LOCALITA' ITALIANE");
    p.lunghezzaChiave = 50;
    p.avvisoChiave = QStringLiteral("INDICARE UNA LOCALITA'");
    p.domandaInserimento = QStringLiteral("LOCALITA' INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA LOCALITA'");
    p.caselle = {{cCap,
                  {1170, 1125, 780, 360},
                  5,
                  shared::TastiNumeri,
                  false,
                  Letto("LocCAP"),
                  Scritto("LocCAP"),
                  Controllo(cCap)},
                 {cProvincia,
                  {1170, 1620, 420, 360},
                  2,
                  shared::TastiMaiuscole,
                  true,
                  Letto("LocProvincia"),
                  Scritto("LocProvincia"),
                  Controllo(cProvincia)},
                 {cPrefisso,
                  {1170, 2115, 780, 360},
                  5,
                  shared::TastiNumeri,
                  false,
                  shared::CampoLetto("LocPrefisso"),
                  Scritto("LocPrefisso"),
                  nullptr}};
    // ControllaCasellaLocalita returns the number of the failing box as the error, so these keys
    // have to match cCap and cProvincia.
    p.errori = {{1, QStringLiteral("C.A.P. FORMALMENTE ERRATO O NON INDICATO")},
                {2, QStringLiteral("PROVINCIA INESISTENTE")}};
    p.movimento = shared::MovimentoRecord::Caselle;
    // Field numbers: -1 is the key box, 0 the region combo, whose GotFocus sets that number, and
    // cPrefisso the last box.
    p.invioTab = {-1, 0, cPrefisso};
    p.giuDallaChiave = false;
    // Ricerca compares CampoCorrente with this same -1 to know that the key box is being looked
    // up.
    p.campoChiaveCorrente = -1;
    p.cancellaInTransazione = false;
    p.erroreSeChiusa = false;
    p.flagAggiornamento = true;
    return p;
}

shared::DisegnoRecord DisegnoLocalita()
{
    shared::DisegnoRecord d;
    d.larghezza = 7440;
    d.altezza = 3450;
    d.lcod = {315, 180, 800, 240};
    d.cod1 = {1170, 90, 6180, 360};
    d.indietro = {4950, 630, 420, 330};
    d.annulla = {5400, 630, 1230, 330};
    d.avanti = {6660, 630, 420, 330};
    d.conferma = {1755, 2655, 1320, 375};
    d.elimina = {3060, 2655, 1320, 375};
    d.uscita = {4365, 2655, 1320, 375};
    d.punti = 9.75;
    return d;
}

} // namespace

// Each entry is the three-letter code with the name joined on: "LAZLAZIO" splits after three
// letters into LAZ and LAZIO. The order is also that of the combo, where a blank comes first, so
// entry i is list line i + 1.
const std::array<QString, 20>& TabellaRegioni()
{
    static const std::array<QString, 20> regioni = {
        QStringLiteral("ABRABRUZZO"),        QStringLiteral("BASBASILICATA"),
        QStringLiteral("CALCALABRIA"),       QStringLiteral("CAMCAMPANIA"),
        QStringLiteral("EMIEMILIA ROMAGNA"), QStringLiteral("FRIFRIULI - VENEZIA GIULIA"),
        QStringLiteral("LIGLIGURIA"),        QStringLiteral("LAZLAZIO"),
        QStringLiteral("LOMLOMBARDIA"),      QStringLiteral("MARMARCHE"),
        QStringLiteral("MOLMOLISE"),         QStringLiteral("PIEPIEMONTE"),
        QStringLiteral("PUGPUGLIA"),         QStringLiteral("SARSARDEGNA"),
        QStringLiteral("SICSICILIA"),        QStringLiteral("TOSTOSCANA"),
        QStringLiteral("TRETRENTO"),         QStringLiteral("UMBUMBRIA"),
        QStringLiteral("VALVALLE D'AOSTA"),  QStringLiteral("VENVENETO"),
    };
    return regioni;
}

// Mode 1 turns a code into its name ("LAZ" gives "LAZIO") and mode 2 a name into its code. The
// match is exact, capitals included; blank or unknown text, or another mode, gives an empty
// string.
QString ConvertiRegione(int modo, const QString& testo)
{
    const QString t = shared::TrimSpazi(testo);
    if (t.isEmpty())
        return QString();
    for (const QString& r : TabellaRegioni()) {
        if (modo == 1 && r.left(3) == t)
            return r.mid(3);
        if (modo == 2 && r.mid(3) == t)
            return r.left(3);
    }
    return QString();
}

shared::EsitoCasella ControllaCasellaLocalita(int casella, const shared::TestiCaselle<int>& testi)
{
    switch (casella) {
    // Only the length is tested: "0010" has four characters and fails, five pass. The digits are
    // left to the key filter of the box.
    case cCap: return {shared::TrimSpazi(testi[cCap]).size() < 5 ? int(cCap) : 0, QString()};
    // A province that is found returns error 0 with its name as the detail, which ControllaCampo
    // puts beside the box.
    case cProvincia: {
        auto& r = shared::ricerche;
        r.NomeTabella = QStringLiteral("PROVINCIE");
        r.CodiceRicerca = testi[cProvincia];
        if (shared::CodiceErrato(1))
            return {cProvincia, QString()};
        return {0, r.DescrizioneTrovata};
    }
    default: return {};
    }
}

AggLocalita::AggLocalita()
    : EditorRecord(QStringLiteral("AggLocalita"), ParametriLocalita(), DisegnoLocalita()),
      Combo1(*this, QStringLiteral("Combo1"), {1215, 630, 3390, 360}, forms::vbComboDropdownList),
      DesProv(*this, QStringLiteral("DesProv"), {1620, 1620, 5730, 360})
{
    Lcod.setCaption(QStringLiteral("Localit\u00e0"));
    Etichetta(Lcod);
    Etichetta(Ldesc.add(0, {270, 675, 735, 285}, QStringLiteral("Regione")));
    Etichetta(Ldesc.add(1, {450, 1170, 600, 240}, QStringLiteral("C.A.P.")));
    // Label numbers follow neither the boxes nor the screen order: 4 is the province, 2 the
    // telephone prefix.
    Etichetta(Ldesc.add(4, {180, 1665, 900, 240}, QStringLiteral("Provincia")));
    auto& prefisso = Etichetta(Ldesc.add(2, {135, 2070, 870, 420}, QStringLiteral("Prefisso telefonico")));
    prefisso.setWordWrap(true);
    Combo1.setFont(QStringLiteral("Courier New"), 9.75);
    Combo1.setTabIndex(1);
    DesProv.setFont(QStringLiteral("Courier New"), 9.75);
    DesProv.setFontBold(true);
    DesProv.setBackColor(forms::RGB(255, 255, 255));
    DesProv.setBackStyle(1);
    DesProv.setBorderStyle(1);
    DesProv.setEnabled(false);
    for (int i : {cCap, cPrefisso})
        Btxt[i].setBackColor(forms::RGB(255, 255, 255));

    Combo1.GotFocus = [this] {
        if (Passaggio(Combo1))
            return;
        // While the current field is 0, neither branch of Ricerca applies, so a lookup from the
        // combo does nothing.
        ImpostaCampoCorrente(0);
        ImpostaSaltaControllo(false);
        ImpostaPulsantePremuto(false);
    };
    // Setting the list index from code can raise Click as well. The flag keeps those cases out, so
    // regioneScelta_ records only a choice made by the user, on which ScriviAltro relies.
    Combo1.Click = [this] {
        if (!regioneInCorso_)
            regioneScelta_ = true;
    };
}

void AggLocalita::Metti(forms::TextBox& box, const QString& testo)
{
    // A MaxLength of 0 means no limit and the text goes in whole; otherwise it is cut to that many
    // columns.
    box.setText(box.MaxLength() > 0 ? os::leftColumns(testo, box.MaxLength()).toString() : testo);
}

void AggLocalita::MostraRegione(int indice)
{
    regioneInCorso_ = true;
    Combo1.setListIndex(indice);
    regioneInCorso_ = false;
}

// Fills the combo with the blank line and the twenty names, with Click held off meanwhile. The
// mode has to be fixed at this point because ChiaveLasciata and Ricerca later write NomeLocalita
// themselves, after which a typed name would look like a preset one.
void AggLocalita::DopoApertura()
{
    regioneInCorso_ = true;
    Combo1.Clear();
    Combo1.AddItem(shared::avvio.Spazio);
    for (const QString& r : TabellaRegioni())
        Combo1.AddItem(r.mid(3));
    regioneInCorso_ = false;
    // Picker or maintenance is settled here, once.
    preimpostata_ = !localita.NomeLocalita.isEmpty() || !localita.CapLocalita.isEmpty();
}

// Empties the form, then puts back a name or postcode still held in localita. The region state is
// reset with it: with regioneLetta_ empty, ScriviAltro writes whatever the combo shows, as a new
// row needs.
void AggLocalita::PulisciCampi()
{
    for (int i : {cCap, cProvincia, cPrefisso})
        shared::PulisciCampo(Btxt[i]);
    if (!shared::TrimSpazi(localita.CapLocalita).isEmpty())
        Metti(Btxt[cCap], localita.CapLocalita);
    if (!shared::TrimSpazi(localita.NomeLocalita).isEmpty())
        Metti(Cod1, localita.NomeLocalita);
    MostraRegione(0);
    regioneLetta_.clear();
    regioneScelta_ = false;
    DesProv.setCaption(QString());
}

// Keeps the typed name where PulisciCampi can find it, so clearing the form does not lose it.
void AggLocalita::ChiaveLasciata(const QString& codice) { localita.NomeLocalita = codice; }

bool AggLocalita::CercaCodice(const QString& codice)
{
    // The first locality, in key order, whose name starts with the text: its lowest postcode.
    if (!tabella().CercaRiga(QStringLiteral(">="), {codice, QString()}))
        return false;
    const QString nome = tabella().Riga()[QStringLiteral("LocLocalita")].toString();
    // The search may stop at a later name: "ROMX" can find "ROVIGO", which is refused here.
    // Padding the name to 70 lets a text with trailing blanks match, so "ROMA " still finds
    // "ROMA".
    return nome.leftJustified(70, QLatin1Char(' ')).startsWith(codice);
}

// Name and postcode together make the key, in the order CercaCodice also uses, since one name may
// have several postcodes.
QVariantList AggLocalita::Chiave() const { return {Cod1.Text(), Btxt[cCap].Text()}; }

void AggLocalita::MostraAltro(const shared::RigaTabella& riga)
{
    // A code outside the twenty shows the blank entry and is written back as it is.
    regioneLetta_ = riga[kRegione].isNull() ? QString() : riga[kRegione].toString();
    int indice = 0;
    const auto& regioni = TabellaRegioni();
    for (size_t i = 0; i < regioni.size(); ++i)
        if (regioni[i].left(3) == shared::TrimSpazi(regioneLetta_))
            indice = int(i) + 1;
    MostraRegione(indice);
    // Showing a row is not a choice: without this reset, a pick made on an earlier row would make
    // ScriviAltro overwrite an unknown code.
    regioneScelta_ = false;
    if (Btxt[cPrefisso].Text().isEmpty())
        Btxt[cPrefisso].setText(shared::avvio.Spazio);
    auto& r = shared::ricerche;
    // The province name is not read from the locality row, so it is looked up by code.
    r.NomeTabella = QStringLiteral("PROVINCIE");
    r.CodiceRicerca = Btxt[cProvincia].Text();
    if (!shared::CodiceErrato(0))
        DesProv.setCaption(r.DescrizioneTrovata);
}

void AggLocalita::Ricerca()
{
    auto& r = shared::ricerche;
    // Checks are skipped until the last line of the method turns them on again; an early return in
    // between would leave them off.
    ImpostaSaltaControllo(true);
    // Emptied first so that, after the locality lookup, a blank code means nothing was picked.
    r.CodiceRicerca.clear();
    r.DescrizioneRicerca.clear();
    // A disabled key box is not looked up, so the key of the record in hand cannot be swapped.
    if (CampoCorrente() == -1 && Cod1.Enabled()) {
        shared::RicercaLocalita(Cod1.Text());
        const QString scelta = shared::TrimSpazi(r.CodiceRicerca);
        if (!scelta.isEmpty()) {
            localita.NomeLocalita = scelta;
            // The key box is left for the postcode: its exit lookup shows the locality.
            ScegliCodice(scelta.left(Cod1.MaxLength()), &Btxt[cCap]);
        }
    } else if (CampoCorrente() == cProvincia) {
        r.NomeTabella = QStringLiteral("PROVINCIE");
        r.CodiceRicerca = shared::TrimSpazi(Btxt[cProvincia].Text());
        shared::RicercaTabella();
        if (!shared::TrimSpazi(r.CodiceRicerca).isEmpty()) {
            // The picked code and its name go in together, so the label agrees with the box before
            // any check runs.
            Metti(Btxt[cProvincia], r.CodiceRicerca);
            DesProv.setCaption(r.DescrizioneRicerca);
        }
    }
    ImpostaSaltaControllo(false);
}

void AggLocalita::ControllaCampo(int i)
{
    const shared::EsitoCasella esito = caselle().controlla(i, caselle().testi(Btxt));
    // Also set to 0 when the check passes, which clears an error left by an earlier box.
    shared::messaggi.NumeroErrore = esito.errore;
    if (i == cProvincia && !esito)
        DesProv.setCaption(esito.dettaglio);
}

void AggLocalita::PreparaConferma()
{
    // An empty box is saved as one blank, not as empty text, because Scritto stores the text
    // unchanged. This has to happen before the row is written.
    for (int i : {cCap, cProvincia, cPrefisso})
        if (shared::TrimSpazi(Btxt[i].Text()).isEmpty())
            Btxt[i].setText(shared::avvio.Spazio);
}

void AggLocalita::ScriviAltro(shared::RigaTabella& riga, bool)
{
    // The region is left alone in one case: the row held a code outside the table and the user
    // picked nothing. The combo then shows a blank, and writing it would replace a stored "XYZ"
    // with empty text. A known code is simply written again.
    if (regioneScelta_ || !ConvertiRegione(1, regioneLetta_).isEmpty() || regioneLetta_.isEmpty())
        riga.imposta(kRegione, ConvertiRegione(2, Combo1.Text()));
}

void AggLocalita::DopoConferma()
{
    localita.CapLocalita = Btxt[cCap].Text();
    localita.NomeLocalita = Cod1.Text();
    localita.ProvinciaLocalita = Btxt[cProvincia].Text();
    // With preset values the window closes and localita keeps the result for the opener. In
    // maintenance the name and postcode are cleared, otherwise PulisciCampi would put the saved
    // locality back into the boxes.
    if (preimpostata_) {
        ImpostaPulsantePremuto(true);
        Unload();
        return;
    }
    localita.CapLocalita.clear();
    localita.NomeLocalita.clear();
    FineComando();
}

void AggLocalita::Uscita()
{
    // Leaving without confirming empties even the preset values, so the opener finds blanks and
    // can tell that nothing was chosen.
    localita.CapLocalita.clear();
    localita.NomeLocalita.clear();
    localita.ProvinciaLocalita.clear();
    EditorRecord::Uscita();
}

void MostraAggLocalita()
{
    AggLocalita finestra;
    // The call returns once the window is closed, so an opener sets localita before it and reads
    // the outcome there afterwards.
    finestra.Show(forms::vbModal);
}

} // namespace tables
