#pragma once
// The main window of the run: loaded first, closed last; its load step is the start-up. Two
// panels in one place: the search panel Pict(1) with the catalogue list, and the entry panel
// Pict(2) where one catalogue entry is added, changed or deleted.
#include "catalogue/dati/Avvio.h"
#include "catalogue/dati/Catalogo.h"
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"

#include <memory>

namespace catalogue {

class Startup : public forms::Form {
public:
    Startup();
    EsitoAvvio esito() const { return esito_; }
    int CampoCorrente() const { return tasti_.corrente(); } // entry box that has or last had the focus

    // Values of the window.
    int PannelloAttivo = 1; // 1 search panel, 2 entry panel
    int ModoRicerca = 0;    // 0 none yet, 1 by code, 2 by description
    int ModoDettaglio = 0;  // 0 none, 1 new entry, 2 the entry chosen
    // The checks and the window's keys are held off (a button pressed, the list in use, a lookup
    // open); the mark is the key helper's.
    bool ControlliSospesi() const { return tasti_.saltaControllo(); }
    bool ListaSospesa = false; // a change of a search box leaves the list as it is
    // The catalogue rows the list's reads have taken (the first screen, the pages read on, End and
    // Home), counted from the start of the window.
    qint64 RigheLette() const { return *righeLette_; }
    QString RigaScelta;
    int LarghezzaDettaglio = 0;
    VoceDettaglio Dettaglio; // the entry buffer

    // ---- controls
    forms::ControlArray<forms::PictureBox> Pict{*this, "Pict"};
    forms::PictureBox& Pict1 = Pict.add(1, {0, 0, 13080, 7560});
    forms::PictureBox& Pict2 = Pict.add(2, {0, 0, 9000, 7560});

    // search panel
    forms::Label IETab{Pict1, "IETab", {120, 120, 4000, 300}, "Modello EXPORT"};
    forms::Label Lcod{Pict1, "Lcod", {120, 645, 1100, 285}, "Codice"};
    forms::TextBox CodTab{Pict1, "CodTab", {1320, 600, 2520, 345}};
    forms::Label Ldesc{Pict1, "Ldesc", {120, 645, 1100, 285}, "Descrizione"};
    forms::TextBox DescTab{Pict1, "DescTab", {1320, 600, 3720, 345}};
    forms::ControlArray<forms::CommandButton> cmd_r{Pict1, "cmd_r"};
    forms::Label Titolo{Pict1, "Titolo", {120, 1140, 12840, 255}};
    forms::ListBox Lista{Pict1, "Lista", {120, 1400, 12840, 6000}};

    // entry panel
    forms::Label lbTitolo{Pict2, "lbTitolo", {120, 120, 5400, 300}, "GESTIONE DEI MODELLI DI BOLLA"};
    forms::Label DicIE{Pict2, "DicIE", {6600, 120, 2200, 300}, "EXPORT"};
    forms::Label lbCodice{Pict2, "lbCodice", {120, 600, 1800, 285}, "CODICE"};
    forms::TextBox DicKod{Pict2, "DicKod", {2160, 560, 2520, 345}};
    forms::Label lbDescrizione{Pict2, "lbDescrizione", {120, 1020, 1800, 285}, "DESCRIZIONE"};
    forms::ControlArray<forms::CommandButton> cmdBolla{Pict2, "cmdBolla"};
    forms::ControlArray<forms::CommandButton> cmdRiquadri{Pict2, "cmdRiquadri"};
    forms::Label lbAutorizzazione{Pict2, "lbAutorizzazione", {120, 2280, 1980, 285}, "AUTORIZZ. EDI"};
    forms::Label lbSerie{Pict2, "lbSerie", {120, 2700, 1980, 285}, "SEMPLIFICATA: SERIE"};
    forms::Label lbAutorD{Pict2, "lbAutorD", {3600, 2700, 1200, 285}, "AUTORIZZ."};
    forms::Label lbAutor{Pict2, "lbAutor", {4800, 2680, 1500, 300}};
    forms::Label lbTipoProtD{Pict2, "lbTipoProtD", {3600, 3120, 2040, 285}, "NUMERAZ. PREAVV."};
    forms::Label lbTipoProt{Pict2, "lbTipoProt", {5700, 3100, 1800, 300}};
    forms::Label lbGgLimite{Pict2, "lbGgLimite", {120, 3120, 1980, 285}, "GG. LIMITE"};
    forms::Label lbRemoti{Pict2, "lbRemoti", {120, 3540, 2500, 285}, "INVIO DOCUM. REMOTI"};
    forms::Label lbAbilitato{Pict2, "lbAbilitato", {3060, 3540, 1200, 285}, "ABILITATO"};
    forms::Label lbUtente{Pict2, "lbUtente", {4800, 3540, 900, 285}, "UTENTE "};
    forms::Label lbDirettrice{Pict2, "lbDirettrice", {7320, 3540, 1500, 285}, "(direttrice)"};
    forms::Label lbAWB{Pict2, "lbAWB", {120, 3960, 1980, 285}, "GESTIONE AWB"};
    forms::ComboBox cmbAWB{Pict2, "cmbAWB", {2160, 3900, 1000, 345}, forms::vbComboDropdownList};
    forms::Frame pctEur1{Pict2, "pctEur1", {120, 4380, 8760, 2040}};
    forms::Label lbEur1{pctEur1, "lbEur1", {120, 90, 4200, 285}, "PARAMETRI PER EUR1 E  ATR1:"};
    forms::Label lbDestinatario{pctEur1, "lbDestinatario", {120, 510, 1980, 285}, "DESTINATARIO"};
    forms::Label lbSiNo{pctEur1, "lbSiNo", {2700, 510, 2400, 285}, "(S=Si, N=No)"};
    forms::Label lbFirma{pctEur1, "lbFirma", {120, 900, 1980, 285}, "TIPO FIRMA"};
    forms::Label lbChiFirma{pctEur1, "lbChiFirma", {2700, 900, 5900, 285}, "(D=dichiarante, E=esportatore, T=tutti)"};
    forms::Label lbRiq11{pctEur1, "lbRiq11", {120, 1290, 1980, 285}, "LUOGO RIQ. 11"};
    forms::Label lbRiq12{pctEur1, "lbRiq12", {120, 1680, 1980, 285}, "LUOGO RIQ. 12"};
    forms::ControlArray<forms::TextBox> Txt{Pict2, "Txt"};
    forms::ListBox List1{Pict2, "List1", {2160, 2985, 5400, 2400}};
    forms::ListBox List2{Pict2, "List2", {2160, 2565, 3600, 2400}};
    forms::ControlArray<forms::CommandButton> cmdD{Pict2, "cmdD"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    std::shared_ptr<qint64> righeLette_ = std::make_shared<qint64>(0);
    // The catalogue's reading failed and was said: the failures that follow are not.
    std::shared_ptr<bool> erroreCatalogoDetto_ = std::make_shared<bool>(false);
    // ---- search panel
    void MostraRicerca();
    void PopolaCatalogo(const QString& testo);
    void ImpostaComando();
    void AttivaRicerca();
    void FiltraLista();
    void PrendiRiga();
    void ApriRigaSelezionata();
    void Casella_GotFocus(int modo);
    void Casella_LostFocus(int modo);
    void cmd_r_Click(int Index);
    void ApplicaDimensioni();

    // ---- entry panel
    void MostraDettaglio();
    // The entry of the list's first row sought and put in edit mode; false when its row could not
    // be held (another copy edits it): the search panel stays as it was.
    bool PrendiVoce();
    bool CercaDettaglio();
    void SvuotaDettaglio();
    void LeggiDettaglio(const VoceCatalogo& letta);
    void PopolaDettaglio();
    void MemorizzaDettaglio();
    void SalvaDettaglio();
    void AggiornaBasi();
    // CONFERMA of an entry: the selection strings in memory may be written, the entry holding still
    // what they were read from (an existing entry whose letters were never read holds another
    // copy's). Otherwise told, the stored ones taken, false.
    bool SelezioneIntatta();
    void EliminaModello();
    void cmdD_Click(int Index);
    void Txt_GotFocus(int Index);
    void Txt_LostFocus(int Index);
    // The check of an entry box as its focus loss runs it: false (its message shown, the focus
    // back in it) when the box is in error.
    bool ControllaCasella(int Index);
    // CONFERMA's check of the box being left, by the key as by the click: false when a box is in
    // error, which is then never stored.
    bool CasellaLasciataValida();
    void Messaggio(int Index, const QString& testo);
    void RicercaCampo();
    QString LeggiSeriePS(const QString& codice);

    // ---- pickers
    void PopolaSerie();
    void PopolaAutorizzazioni();
    void Picker_GotFocus(forms::ListBox& lista);
    void Picker_Scelta(forms::ListBox& lista);
    void Picker_LostFocus(forms::ListBox& lista);

    // ---- windows of other tasks, opened from here
    // The header window on the single (0) or cumulative (1) base declaration.
    void ApriTestata(int Index);
    // The field-selection windows on the single (0) or cumulative (1) base declaration.
    void ApriSelezioneCampi(int Index);
    // The declaration search of the model-number boxes: the number picked, 0 for none.
    qint32 ApriRicercaDichiarazioni();
    // Closes the field-selection windows: they serve the entry in hand only and work on the
    // databases released after them.
    void ChiudiSelezioneCampi();
    // Everything the window's unload does, in order.
    void ChiudiPrincipale();

    EsitoAvvio esito_ = EsitoAvvio::Fine;
    bool ControlloSaltato = false;
    int campoRitorno_ = 0;          // the box a refused check gives the focus back to
    int casellaInErrore_ = 0;       // the box whose last check failed, 0 when none
    bool rigaPronta_ = false;       // the catalogue row was put in edit or add mode when the panel opened
    QString letteraSerie_;          // numbering letter of the series read last
    bool serieIlleggibile_ = false; // the series table could not be read at the last look (reported)
    QString serieMemorizzata_;      // the series of the entry as stored, "" for a new entry
    QString codiceTrovato_;         // entry found last by the entry panel
    QString nomeTrovato_;
    int ContatoreSerie = 0;
    int ContatoreAutorizzazioni = 0;
    // The entry panel's boxes 1 to 12 (moves stop at a box enabled or visible; Enter in box 12
    // on to the buttons); the search panel keeps its keys, but for Enter, a Tab.
    shared::TastiFinestra tasti_;
};

} // namespace catalogue
