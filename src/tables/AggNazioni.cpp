/*
 * Maintains the countries on the shared record editor, adding a document combo, a pop-up currency
 * list and a currency sigla check to the plain boxes. Opening fills the combo and the list once;
 * after that the editor calls the overrides to find, show, look up and save a row. Lookups and
 * callers exchange codes through the shared ricerche record, so the order in which its fields are
 * set, read and cleared matters. A confirm also makes sure the country's currency has its base
 * exchange row.
 */
#include "tables/AggNazioni.h"

#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/finestre/GesTab.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/Etichette.h"
#include "tables/dati/Cambi.h"

#include <QRegularExpression>

namespace tables {

namespace {

using shared::RigaTabella;

// A value box: shown as stored (one blank for none), written as typed, one blank when blank.
shared::RigaRecord CasellaNazione(int i, forms::Twips posto, int limite, bool ricerca, const char* campo)
{
    // The lambdas below capture this QString by value, because they are called long after this
    // function has returned.
    const QString nome = QString::fromLatin1(campo);
    return {i,
            posto,
            limite,
            shared::TastiMaiuscole,
            ricerca,
            [nome](const RigaTabella& r) { return shared::NullStr(r[nome]); },
            [nome](RigaTabella& r, const QString& t) {
                // A box holding several blanks is stored as a single one, while any other text
                // goes in untrimmed.
                r.imposta(nome, shared::TrimSpazi(t).isEmpty() ? shared::avvio.Spazio : t);
            },
            nullptr};
}

// Most boxes come straight from CasellaNazione; the description and the sigla are built as locals
// first, so that one can get its own reader and the other its check before they join the list.
shared::ParametriRecord ParametriNazioni()
{
    shared::ParametriRecord p;
    p.tabella = QStringLiteral("NAZIONI");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA NAZIONI");
    p.titolo = QStringLiteral("VARIAZIONE NAZIONI");
    p.scorrimento = QStringLiteral("GESTIONE DELLE NAZIONI");
    p.variazione = QStringLiteral("VARIAZIONE NAZIONI");
    p.inserimento = QStringLiteral("INSERIMENTO NAZIONI");
    p.lunghezzaChiave = 3;
    p.avvisoChiave = QStringLiteral("INDICARE UNA NAZIONE");
    p.domandaInserimento = QStringLiteral("NAZIONE INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA NAZIONE");
    p.contestoAggiornamento = QStringLiteral("NON MEMORIZZO LA NAZIONE ");
    // The number paired with this text is the one ControllaSiglaMoneta returns, so the two must
    // stay equal for the message to be found.
    p.errori = {{AggNazioni::cSigla, QStringLiteral("SIGLA MONETA ALFA-3 INESISTENTE")}};
    p.movimento = shared::MovimentoRecord::Caselle;
    p.invioTab = {0, AggNazioni::cSigla, AggNazioni::CampoDocumento};
    p.giuDallaChiave = false;
    p.cancellaInTransazione = false;
    p.erroreSeChiusa = false;
    p.tabellaRicerca = QStringLiteral("NAZIONI");
    shared::RigaRecord descrizione =
        CasellaNazione(AggNazioni::cDescrizione, {1260, 540, 2265, 360}, 17, false, "Descrizione");
    // The description is shown trimmed, empty when there is none.
    descrizione.leggi = [](const RigaTabella& r) { return shared::TrimSpazi(r["Descrizione"].toString()); };
    shared::RigaRecord sigla = CasellaNazione(AggNazioni::cSigla, {1260, 2250, 510, 360}, 3, true, "MonetaSigla");
    // The check receives the texts of the boxes and picks its own by number, so it sees what is
    // typed and not what is stored.
    sigla.controlla = [](const shared::CaselleRecord::Testi& t) { return ControllaSiglaMoneta(t[AggNazioni::cSigla]); };
    p.caselle = {descrizione, CasellaNazione(AggNazioni::cIso, {1260, 1035, 510, 360}, 2, false, "CodiceISO"),
                 CasellaNazione(AggNazioni::cValuta, {1260, 1440, 510, 360}, 3, true, "ValutaCod"),
                 CasellaNazione(AggNazioni::cStato, {1260, 1845, 750, 360}, 5, false, "StatoSigla"), sigla};
    return p;
}

shared::DisegnoRecord DisegnoNazioni()
{
    shared::DisegnoRecord d;
    d.larghezza = 4680;
    d.altezza = 3900;
    d.lcod = {90, 180, 1100, 240};
    d.cod1 = {1260, 90, 510, 360};
    d.indietro = {2160, 90, 420, 330};
    d.annulla = {2610, 90, 1230, 330};
    d.avanti = {3870, 90, 420, 330};
    d.conferma = {405, 3150, 1275, 375};
    d.elimina = {1710, 3150, 1275, 375};
    d.uscita = {3015, 3150, 1275, 375};
    d.punti = 9.75;
    return d;
}

// An empty text does not count as numeric, since the pattern needs at least one digit.
bool CodiceNumerico(const QString& codice)
{
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    return cifre.match(codice).hasMatch();
}

} // namespace

// A blank sigla passes, because the currency is optional; MONETE is asked only about a sigla that
// was really typed.
shared::EsitoCasella ControllaSiglaMoneta(const QString& testo)
{
    const QString sigla = shared::TrimSpazi(testo);
    if (!sigla.isEmpty() && shared::MonetaInesistente(sigla))
        return {AggNazioni::cSigla, {}};
    return {};
}

// List1 lies over the boxes from the currency downwards (top 1395, bottom 3495), so it starts
// hidden and out of the tab order and appears only when Ricerca shows it.
AggNazioni::AggNazioni()
    : EditorRecord(QStringLiteral("AggNazioni"), ParametriNazioni(), DisegnoNazioni()),
      Combo1(*this, QStringLiteral("Combo1"), {1260, 2700, 1950, 360}, forms::vbComboDropdown),
      List1(*this, QStringLiteral("List1"), {1260, 1395, 3390, 2100})
{
    Etichetta(Lcod);
    Etichetta(Ldesc.add(0, {90, 600, 1100, 240}, QStringLiteral("Descrizione")));
    Etichetta(Ldesc.add(3, {90, 1095, 1100, 240}, QStringLiteral("Cod. ISO")));
    Etichetta(Ldesc.add(7, {90, 1500, 1100, 240}, QStringLiteral("Codice")));
    Etichetta(Ldesc.add(6, {1860, 1500, 2000, 240}, QStringLiteral("(per gestione Cambi)")));
    Etichetta(Ldesc.add(4, {90, 1905, 1100, 240}, QStringLiteral("Sigla stato")));
    Etichetta(Ldesc.add(2, {90, 2310, 1100, 240}, QStringLiteral("Sigla moneta")));
    Etichetta(Ldesc.add(5, {1860, 2310, 2000, 240}, QStringLiteral("(ISO 4217  Alfa-3)")));
    Etichetta(Ldesc.add(1, {90, 2760, 1100, 240}, QStringLiteral("Documento")));
    Combo1.setFont(QStringLiteral("Courier New"), 9.75);
    List1.setFont(QStringLiteral("Courier New"), 11.25);
    List1.setVisible(false);
    List1.setTabStop(false);
    TabOrder({&Cod1, &Btxt[cDescrizione], &Btxt[cIso], &Btxt[cValuta], &Btxt[cStato], &Btxt[cSigla], &Combo1,
              &Cmdv[cmdConferma], &Cmdv[cmdElimina], &Cmdv[cmdUscita], &Cmdv[cmdAnnulla], &Muoviti[muoviIndietro],
              &Muoviti[muoviAvanti]});

    // A double click looks up a value box; on the key box it does nothing.
    Cod1.DblClick = nullptr;
    Btxt.DblClick = [this](int) { Ricerca(); };
    // The combo is not one of the Btxt boxes, so it reports itself as CampoDocumento (-1). Ricerca
    // then falls into its default branch and opens no lookup.
    Combo1.GotFocus = [this] {
        ImpostaSaltaControllo(false);
        ImpostaPulsantePremuto(false);
        ImpostaCampoCorrente(CampoDocumento);
    };
    // The double click only moves the focus; the LostFocus handler below does the actual transfer
    // of the currency.
    List1.DblClick = [this] { Btxt[cStato].SetFocus(); };
    List1.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode != forms::vbKeyReturn)
            return;
        // Zeroing the key code uses up the Enter, so that it has no further effect once the focus
        // has moved.
        KeyCode = 0;
        Btxt[cStato].SetFocus();
    };
    List1.LostFocus = [this] { ListaLasciata(); };
}

// ---- opening ----------------------------------------------------------------------------------

void AggNazioni::DopoApertura()
{
    CaricaDocumenti();
    CaricaValute();
}

// " " and the document codes in their order.
void AggNazioni::CaricaDocumenti()
{
    Combo1.Clear();
    // The blank goes in before the table is opened, so entry 0 exists even when the opening fails;
    // PulisciCampi and MostraAltro select it.
    Combo1.AddItem(shared::avvio.Spazio);
    shared::TabellaRecord documenti;
    if (!documenti.Apri(shared::avvio.DbTabdog, QStringLiteral("DOCUMENTI"), QStringLiteral("primaria"),
                        QStringLiteral("ERRORE IN APERTURA TABELLA DOCUMENTI")))
        return;
    for (const RigaTabella& r : documenti.Elenco(QStringLiteral(">="), {shared::avvio.Spazio}))
        Combo1.AddItem(r["CODICE"].toString());
    documenti.Chiudi();
}

// The currencies that have a master row, as the query gives them: "COD-DESCRIZIONE". Built once:
// a currency added while the window is open shows the next time.
void AggNazioni::CaricaValute()
{
    List1.setVisible(false);
    List1.Clear();
    try {
        // The code is fixed at three characters because ListaLasciata takes it back as the first
        // three of the item: "USD-DOLLARO" gives "USD".
        for (const ValutaElencata& v : ValuteElencate(false))
            List1.AddItem(shared::TestoFisso(v.codice, 3) + QLatin1Char('-') + shared::TrimSpazi(v.descrizione));
    } catch (const dao::Error& e) {
        // The error is reported and goes no further, so the window still opens, with the list
        // holding whatever was added before.
        forms::MsgBox(QString::number(e.number()) + QStringLiteral(": ") + e.description(),
                      forms::vbOKOnly + forms::vbExclamation,
                      QStringLiteral("ERRORE IN APERTURA TABELLA CAMBIDOGANALI"));
    }
}

void AggNazioni::PulisciCampi()
{
    EditorRecord::PulisciCampi();
    // Entry 0 is the blank document; -1 covers a call made while the combo is still empty.
    Combo1.setListIndex(Combo1.ListCount() > 0 ? 0 : -1);
}

// A caller's country, the first time only: locked in the key box and looked up as if it were left.
void AggNazioni::Form_Activate()
{
    EditorRecord::Form_Activate();
    // The flag is used up only once the table is open, so an activation without it does not lose
    // the caller's code.
    if (!TabellaAperta() || !primaAttivazione_)
        return;
    primaAttivazione_ = false;
    auto& r = shared::ricerche;
    const QString codice = r.CodiceRicerca;
    if (shared::TrimSpazi(codice).isEmpty())
        return;
    // The code was copied above because this field is emptied here; DopoConferma later uses the
    // same field to return the ISO code.
    r.CodiceRicerca.clear();
    ScegliCodice(codice);
}

// ---- the key --------------------------------------------------------------------------------

// The first code that begins with the key.
bool AggNazioni::CercaCodice(const QString& codice)
{
    // The search stops at the first code not below the key, which may be an unrelated one. With
    // "001" and "004" stored, "00" finds "001", but "002" lands on "004" and counts as not found.
    if (!tabella().CercaRiga(QStringLiteral(">="), {codice}))
        return false;
    return tabella().Riga()[QStringLiteral("CODICE")].toString().startsWith(codice, Qt::CaseInsensitive);
}

// A numeric key shorter than three digits would be stored as typed and never be found by the
// country lookups, which pad numeric codes to three digits.
bool AggNazioni::ChiaveRifiutata(const QString& codice)
{
    // "12" is refused, while "012" and "IT" go through.
    if (!CodiceNumerico(codice) || codice.size() >= 3)
        return false;
    auto& m = shared::messaggi;
    m.TestoMessaggio = QStringLiteral("CODICE NAZIONE DI TRE CIFRE");
    m.RispostaMsgBox = forms::MsgBox(m.TestoMessaggio, forms::vbOKOnly,
                                     QStringLiteral("SARVEL - CODICE") + QString::number(m.NumeroErrore));
    return true;
}

// The document box on the stored code; a code not among the listed ones is shown as stored.
void AggNazioni::MostraAltro(const RigaTabella& riga)
{
    const QString documento = shared::TrimSpazi(shared::NullStr(riga[QStringLiteral("Documento")]));
    // Both sides are compared trimmed, so a blank or null document matches the blank entry 0.
    for (int i = 0; i < Combo1.ListCount(); ++i)
        if (shared::TrimSpazi(Combo1.List(i)) == documento) {
            Combo1.setListIndex(i);
            return;
        }
    Combo1.setListIndex(0);
    // ScriviAltro saves the combo's text, so showing the unlisted code here keeps it from being
    // replaced by a blank at the next confirm.
    if (!documento.isEmpty())
        Combo1.setText(riga[QStringLiteral("Documento")].toString());
}

// ---- lookups ----------------------------------------------------------------------------------

void AggNazioni::Ricerca()
{
    auto& r = shared::ricerche;
    // The skip flag is raised before a lookup takes the focus from the box, and lowered at the
    // single exit below; a new case must therefore leave with break, not return.
    ImpostaSaltaControllo(true);
    switch (CampoCorrente()) {
    case 0:
        // A key box that is locked, as for a caller's country, gets no lookup, so the country
        // cannot be swapped.
        if (Cod1.Enabled())
            RicercaChiave();
        break;
    case cValuta:
        // Nothing is chosen yet at this point: the list stays up after this method ends, and
        // ListaLasciata takes the item later.
        List1.setVisible(true);
        List1.SetFocus();
        break;
    case cSigla:
        r.CodiceRicerca = shared::TrimSpazi(Btxt[cSigla].Text());
        r.DescrizioneRicerca.clear();
        r.NomeTabella = QStringLiteral("MONETE");
        shared::RicercaTabella();
        // A blank result leaves the sigla as it was.
        if (!shared::TrimSpazi(r.CodiceRicerca).isEmpty())
            Btxt[cSigla].setText(r.CodiceRicerca);
        r.CodiceRicerca.clear();
        break;
    default: r.CodiceRicerca.clear(); break;
    }
    ImpostaSaltaControllo(false);
}

// The key box stays open: the code chosen goes into it, and leaving it looks the code up.
void AggNazioni::RicercaChiave()
{
    auto& r = shared::ricerche;
    const QString dato = shared::TrimSpazi(Cod1.Text());
    r.CodiceRicerca = dato;
    r.DescrizioneRicerca.clear();
    r.NomeTabella = QStringLiteral("NAZIONI");
    shared::RicercaTabella();
    if (!shared::TrimSpazi(r.CodiceRicerca).isEmpty())
        Cod1.setText(r.CodiceRicerca);
    Btxt[cDescrizione].setText(r.DescrizioneRicerca);
    // The shared field ends with the text the key box held before the lookup, not with the code
    // chosen.
    r.CodiceRicerca = dato;
}

// The list hands its item's currency code to the currency box and goes away.
void AggNazioni::ListaLasciata()
{
    // Hiding the list can itself move the focus, so a hidden list is ignored and its item is not
    // transferred twice.
    if (!List1.Visible())
        return;
    // With no item selected the index is -1 and the currency box keeps its text.
    if (List1.ListIndex() >= 0)
        Btxt[cValuta].setText(shared::TrimSpazi(List1.Text()).left(3));
    List1.setVisible(false);
}

void AggNazioni::Form_KeyDown(int& KeyCode, int Shift)
{
    // While the currency list is shown it has the keys; F2 only puts it away.
    if (List1.Visible()) {
        // Moving the focus runs ListaLasciata, which hides the list and also takes over an item
        // that is selected.
        if (KeyCode == forms::vbKeyF2) {
            KeyCode = 0;
            Btxt[cValuta].SetFocus();
        }
        return;
    }
    EditorRecord::Form_KeyDown(KeyCode, Shift);
}

// ---- confirm ----------------------------------------------------------------------------------

void AggNazioni::PreparaConferma()
{
    // The loop relies on the Casella values running without gaps from cDescrizione (1) to cSigla
    // (5); a box added between them is covered too.
    for (int i = cDescrizione; i <= cSigla; ++i)
        if (shared::TrimSpazi(Btxt[i].Text()).isEmpty())
            Btxt[i].setText(shared::avvio.Spazio);
}

void AggNazioni::ScriviAltro(RigaTabella& riga, bool)
{
    const QString documento = Combo1.Text();
    riga.imposta(QStringLiteral("Documento"),
                 shared::TrimSpazi(documento).isEmpty() ? shared::avvio.Spazio : documento);
}

void AggNazioni::DopoConferma()
{
    // PreparaConferma has already put one blank into an empty ISO box, so the caller may receive a
    // blank here. The boxes are read before FineComando closes the command.
    shared::ricerche.CodiceRicerca = Btxt[cIso].Text();
    CreaCambioBase(Btxt[cValuta].Text(), Cod1.Text());
    FineComando();
}

// Each call builds a new window, so the caller's code is honoured again and the currency list is
// reloaded.
void MostraAggNazioni()
{
    AggNazioni f;
    f.Show(forms::vbModal);
}

} // namespace tables
