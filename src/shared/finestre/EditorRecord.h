#pragma once
// The record editor of the code tables. A key box Cod1 where a code is typed or looked up, value
// boxes Btxt(1..n) with the other fields of the row of that code, the browse buttons Muoviti
// ("&+  >" 0, "&-  <" 1), the commands Cmdv ("&USCITA" 0, "&CONFERMA" 1, "&ELIMINA" 2,
// "&ANNULLA" 3) and a status bar. Three modes: browse (the key box has the focus), change (a row
// is shown, the key box disabled) and insert (a new code the user agreed to add). A window of the
// pattern gives its table, captions, texts, boxes, keys and writes as data (ParametriRecord) and
// overrides the hooks where it adds to the pattern. The code box, buttons, table and the code box's
// steps are FinestraCodice's.
#include "platform/forms/forms.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/FinestraCodice.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace shared {

// The value boxes as rows, by their index in Btxt, shown from and written into the row's fields.
using CaselleRecord = Caselle<int, RigaTabella>;
using RigaRecord = CaselleRecord::Riga;

// The usual ways of a value box: the field shown through NullStr and trimmed (a missing or blank
// value shows an empty box); the box's text written trimmed, or one blank when that is empty.
std::function<QString(const RigaTabella&)> CampoLetto(const QString& campo);
std::function<void(RigaTabella&, const QString&)> CampoScritto(const QString& campo, bool spazioSeVuoto = false);

// The database of the table.
enum class ArchivioRecord { Tabdog, Completo, Dogana };

// How Enter, Up and Down move.
enum class MovimentoRecord {
    InvioTab, // Enter moves on as Tab; Up and Down are left to the control
    Caselle,  // Enter is Tab in the boxes of `invioTab`, Down elsewhere; Up and Down go round the
              // value boxes (Down from the key box to the first when `giuDallaChiave`)
};

struct ParametriRecord {
    // 1. The table, its database and index; the field the key box gives (the first of the key).
    ArchivioRecord archivio = ArchivioRecord::Tabdog;
    QString tabella;
    QString indice = QStringLiteral("primaria");
    QString campoChiave = QStringLiteral("CODICE");
    QString titoloApertura; // title of the Retry/Cancel box of a table that does not open
    // 2. Captions: design, browse, change and insert.
    QString titolo, scorrimento, variazione, inserimento;
    // 3. The key box: its maximum length, the notice for a blank key, the question for a new code.
    int lunghezzaChiave = 0;
    QString avvisoChiave, domandaInserimento;
    // 4. The value boxes.
    std::vector<RigaRecord> caselle;
    // 5. The delete question and the contexts handed to the wrappers, before the key box's text.
    QString domandaCancellazione;
    QString contestoAggiornamento = QStringLiteral("NON MEMORIZZO ");
    QString contestoCancellazione = QStringLiteral("NON CANCELLO ");
    // 6. The texts of MostraErrore by error number; false: MostraErrore shows nothing.
    std::map<int, QString> errori;
    bool mostraErrori = true;
    // 7. The keys.
    MovimentoRecord movimento = MovimentoRecord::InvioTab;
    std::vector<int> invioTab; // CampoCorrente values where Enter is Tab (Caselle)
    bool giuDallaChiave = true;
    // 8. The delete inside a transaction (rolled back on a refusal) or outside any. The confirm
    // always writes in one transaction.
    bool cancellaInTransazione = true;
    // 9. Additions.
    int campoChiaveCorrente = 0;       // CampoCorrente while the key box has the focus
    bool erroreSeChiusa = true;        // NumeroErrore 1 when the table does not open
    bool flagAggiornamento = false;    // FlagAggiornamento set at load
    bool preimpostato = false;         // a key handed in through CodiceRicerca, shown once
    bool comandoInCorso = false;       // ComandoInCorso 9 during the lookup, SaltaControllo cleared after
    bool correnteInInserimento = true; // insert mode makes the first value box current
    QString tabellaRicerca;            // table of the code-table lookup
    // 10. The order of tabs: the key box, the value boxes by index, "&CONFERMA", "&ELIMINA",
    // "&USCITA", "&ANNULLA", "&-  <", "&+  >"; a window places its other controls among them.
};

// Places of the pattern's controls (twips) and the font of the boxes.
struct DisegnoRecord {
    int larghezza = 0, altezza = 0;
    forms::Twips lcod, cod1;
    forms::Twips indietro, annulla, avanti, conferma, elimina, uscita;
    QString carattere = QStringLiteral("Courier New");
    double punti = 12;
};

class EditorRecord : public FinestraCodice {
public:
    enum Comando : int { cmdUscita = 0, cmdConferma = 1, cmdElimina = 2, cmdAnnulla = 3 };
    enum Muovi : int { muoviAvanti = 0, muoviIndietro = 1 };

    ~EditorRecord() override;

    forms::ControlArray<forms::TextBox> Btxt{*this, "Btxt"};

    // The members of the pattern.
    int CampoCorrente() const { return tasti_.corrente(); }
    std::optional<int> RecordTotali() const { return totaleRecord_; }
    bool PulsantePremuto() const { return comandoPremuto_; }
    bool SaltaControllo() const { return ricercaInCorso_; }
    const ParametriRecord& parametri() const { return p_; }

protected:
    EditorRecord(const QString& nome, ParametriRecord parametri, const DisegnoRecord& disegno);

    // ---- the procedures of the pattern
    void ApriTabella();
    // Each value box through PulisciCampo; the key handed in, the first time.
    void PulisciCampi() override;
    // The current row shown (change mode).
    void MostraRecord() override;
    // F4 or a double click on the key box: the lookup, in browse mode only.
    virtual void Ricerca();
    // The check of value box i: NumeroErrore 0 or the box in error (the rows' checks).
    virtual void ControllaCampo(int i);
    // The error of NumeroErrore: critical icon, OK, "SARVEL - ERRORE N. " + the number.
    virtual void MostraErrore();

    // ---- hooks
    // Extra steps of the load once the table is open, before PulisciCampi.
    virtual void DopoApertura() {}
    // The key box is left with `codice` (trimmed, maybe empty), before it is looked up.
    virtual void ChiaveLasciata(const QString& codice) { (void)codice; }
    // CercaCodice (the row of the typed code), ChiaveRifiutata (a new code refused) and Chiave
    // (the key of the row for the commands and the browsing) are FinestraCodice's hooks.
    // What the row shows beyond the value boxes.
    virtual void MostraAltro(const RigaTabella& riga) { (void)riga; }
    // The lookup of the key box; a code chosen goes on through ScegliCodice.
    virtual void RicercaChiave();
    // Before the confirm writes: false writes nothing and keeps the window as it is (the hook
    // has said why).
    virtual bool ConfermaPossibile() { return true; }
    // Before the confirm writes.
    virtual void PreparaConferma() {}
    // The fields written beyond the value boxes; `nuova` for a row added.
    virtual void ScriviAltro(RigaTabella& riga, bool nuova) { (void)riga, (void)nuova; }
    // After a confirm that wrote: back to browse mode on the code.
    virtual void DopoConferma() { FineComando(); }
    // "&USCITA" (Uscita) closes the window: FinestraCodice's hook.
    // A key of the window's own, after the shared handler: what becomes of it, or nothing for
    // the pattern's keys.
    virtual std::optional<EsitoTasto> TastoProprio(int KeyCode)
    {
        (void)KeyCode;
        return std::nullopt;
    }

    // ---- steps the windows use
    // The code chosen in a lookup: into the key box, which is left at once for `verso` (the next
    // control in the order of tabs when none), so that its exit lookup runs on the code.
    void ScegliCodice(const QString& codice, forms::Control* verso = nullptr);
    // The code picked in the window's own list: into the key box, which takes the focus and is
    // left with a Tab, so that its exit lookup runs on the code.
    void CodiceDallElenco(const QString& codice);
    // A key while the window's own list `elenco` is shown: Enter picks its row (`scegli`), any
    // other key is the list's. Nothing while the list is hidden.
    template <class Scegli>
    static std::optional<EsitoTasto> TastoSullElenco(const forms::ListBox& elenco, int KeyCode, Scegli&& scegli)
    {
        if (!elenco.Visible())
            return std::nullopt;
        if (KeyCode != forms::vbKeyReturn)
            return EsitoTasto::AlControllo;
        std::forward<Scegli>(scegli)();
        return EsitoTasto::Preso;
    }
    // Back to browse mode (FineComando): the key box enabled, the values cleared, the focus to it.
    // The focus back to `c`, the controls passed on the way taking no part.
    void TornaA(forms::Control& c);
    // True while the focus goes back to another control: `c` is only passed on the way.
    bool Passaggio(forms::Control& c);
    void PannelloTasti(const QString& testo) { StatusBar1.setPanelText(1, testo); }
    void ImpostaCampoCorrente(int i) { tasti_.imposta(i); }
    void ImpostaSaltaControllo(bool on) { ricercaInCorso_ = on; }
    void ImpostaPulsantePremuto(bool on) { comandoPremuto_ = on; }
    // The table of the window.
    TabellaRecord& tabella() { return tabella_; }
    const CaselleRecord& caselle() const { return caselle_; }
    // Where the key box's text is kept while the window is loaded: handed in by the caller.
    QString CodicePreimpostato;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

private:
    TestiCodice TestiDelCodice() const override;
    void Cod1_GotFocus() override;
    bool CodiceSospeso() const override { return fuocoAtteso_ != nullptr; }
    void CodiceLasciato() override;
    void NuovoCodice() override;
    void TornaAlCodice() override { TornaA(Cod1); }
    void Btxt_GotFocus(int i);
    void Btxt_LostFocus(int i);
    void Conferma() override;
    void Elimina() override;
    EsitoTasto Movimento(int KeyCode);
    int MessaggioCodice(const QString& testo, int bottoni, const QString& titolo);

    ParametriRecord p_;
    CaselleRecord caselle_;
    TastiFinestra tasti_;
    forms::Control* fuocoAtteso_ = nullptr;
};

} // namespace shared
