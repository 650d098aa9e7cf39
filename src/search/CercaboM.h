#pragma once
// Declaration search: the stored declarations with an EDI outcome, found by exporter, box 1,
// customs section, tariff and additional codes, country and register data, listed one row per
// declaration or per article and sorted by a click on a heading; from the list a declaration is
// opened in the header window, printed or deleted, and the one current at closing goes back to
// the catalogue entry as its model number.
#include "model/ModelloAperto.h"
#include "platform/forms/forms.h"
#include "search/CollegamentiRicerca.h"
#include "search/dati/LettureRicerca.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace search {

// The filter boxes, by their number in Btxt (the others of the array 1 to 44 are not made).
enum CasellaRicerca : int {
    cEsportatore = 1,
    cNomeEsportatore = 2,
    cFormulario = 3,
    cDichiarazione = 4,
    cTransito = 5,
    cModello = 6,
    cDogana = 19,
    cTaric = 20,
    cAddizionale1 = 21,
    cAddizionale2 = 22,
    cNazione = 23,
    cRegistro = 30,
    cNumeroDa = 31,
    cNumeroA = 32,
    cGiornoDa = 33,
    cMeseDa = 34,
    cAnnoDa = 35,
    cGiornoA = 36,
    cMeseA = 37,
    cAnnoA = 38,
};
using CaselleRicerca = shared::Caselle<CasellaRicerca, FiltriBolle>;
using TestiRicerca = CaselleRicerca::Testi;

// The boxes: place, limit, key kind, lookup, the filter each writes and its check.
const CaselleRicerca& CaselleCercaboM();

// The check of a box as it is left, on the texts of the boxes: the error number is the box's (0
// none). Box 19 (blank passes) must be a code of "DOGANE", its detail the office's description;
// box 23 (blank: no check) a country, its detail the ISO code found; box 32 not below box 31 (a
// blank upper number is 9999999); a day 0 to 31, a month 0 to 12; the lower date (when typed) a
// date; the upper date a date, today standing in for a blank one.
shared::EsitoCasella ControllaCasellaRicerca(CasellaRicerca casella, const TestiRicerca& testi, const QDate& oggi);
// The message of a check's error number, "" for none.
QString TestoErroreRicerca(int numero);

class CercaboM : public forms::Form {
public:
    explicit CercaboM(const CollegamentiRicerca& collegamenti = search::collegamenti());
    ~CercaboM() override;

    // ---- controls
    forms::ControlArray<forms::TextBox> Btxt{*this, "Btxt"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::TextBox DesDogana{*this, "DesDogana", {2025, 720, 3975, 315}};
    forms::TextBox DesNazione{*this, "DesNazione", {1710, 1050, 4290, 315}};
    forms::Label lbNaz{*this, "lbNaz", {60, 1095, 1150, 240}};
    forms::CheckBox ArticoliSN{*this, "ArticoliSN", {10125, 1050, 315, 315}};
    forms::ControlArray<forms::CommandButton> CmdR{*this, "CmdR"};
    forms::PictureBox Picture1{*this, "Picture1", {1215, 1710, 4830, 1545}};
    forms::Label Label2{Picture1, "Label2", {0, 45, 4830, 240}, "ELENCO DEI REGISTRI PROC.SEMPLIFICATA"};
    forms::ListBox ListSerie{Picture1, "ListSerie", {60, 330, 4710, 1155}};
    forms::MSFlexGrid GridRic{*this, "GridRic", {15, 1710, 11790, 2700}};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    // ---- window state
    bool InGriglia = false;          // the list has the keys
    bool CaricamentoGriglia = false; // the list is being filled or moved by a command
    int ColonnaOrdine = 0;           // sort asked for: column and mouse button
    int PulsanteOrdine = 1;
    int ColonnaOrdinePrecedente = 0; // sort of the last search
    int PulsanteOrdinePrecedente = 0;
    int TotaleBolle = 0; // declarations found by the last search
    int NumeroRegistri = 0;
    int LunghezzaCodiceSerie = 0;
    int LunghezzaDescrizioneSerie = 0;
    int RigaSalvata = 0; // list position when a declaration was opened
    int PrimaRigaSalvata = 0;
    int RigaAperta = 0; // row of the declaration opened last
    // How long a read of the list runs before it says it is working and Esc can stop it (ms).
    int AttesaLettura = 150;
    // The declaration the search works on: opened in the header window, printed.
    model::ModelloAperto Bolla;
    int CampoCorrente() const { return tasti_.corrente(); }

    // Builds the query from the boxes and fills the list.
    void EstraiBolle();
    // A row of the list holding a declaration (not the heading, not the blank row of an empty list).
    bool RigaRisultato(int riga) const;
    // The key of a result row, kept with the row (0 for any other row).
    qint32 ChiaveRiga(int riga) const;
    // The result rows read and held (the list is read on as it is scrolled).
    int RigheRisultato() const { return int(righe_.size()); }
    // The rows the first read of a search takes: the rows the list shows and a screen beyond.
    int RighePrimaLettura() const;
    // True while the declarations of the last search are being counted between the user's keys.
    bool ConteggioInCorso() const;
    // The last search's count, from its first step in ESTRAI up to "Tot. bolle=" shown (ms; -1
    // while it runs or when it was stopped).
    double DurataConteggio() const { return durataConteggio_; }
    // The processor time of the last search's count, its passes summed (ms): its own work, the
    // waits of a loaded machine left out (for the benchmark).
    double ProcessoreConteggio() const { return processoreConteggio_; }
    // The last row of the list made current (End while the list has the keys).
    void VaiInFondo();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    // The catalogue entry in hand when the window opened: box 6 and the declarations opened or
    // printed from the list take the entry code for their own use, and the window gives it back
    // as it found it when it closes, so the windows behind it store into the entry they show.
    QString voceInMano_;

    // What a row keeps for the commands.
    struct DatiRiga {
        qint32 chiave = 0;
        QDate dataDichiarazione;
        QDate dataAccettazione;
        QVariantList ordine; // its order fields, where a read goes on from
    };

    void ImpostaTipiCampo();
    void PulisciFiltri();
    void PreparaGriglia();
    void SvuotaGriglia();
    void RicercaCampo();
    void PopolaRegistriPS();
    void ControllaFiltro(int i);
    void MostraErrore();
    void RiportaCampoGiorno();
    void CercaModello();
    void Btxt_GotFocus(int i);
    void Btxt_LostFocus(int i);
    void CmdR_Click(int i);
    void ScegliSerie();
    void ListSerie_GotFocus();
    void ListSerie_LostFocus();
    void ArticoliSN_Stato();
    void GridRic_GotFocus();
    void GridRic_MouseDown(int Button, float X, float Y);
    void CambioRiga();
    void Seleziona();
    void ApriBolla();
    void StampaBolla();
    void ConfermaCancellazione();
    // The declaration of grid row `riga` taken, its header table open (the footer's too with
    // `conPiede`) and its header row found, then `leggi` run on it; a read error is said under
    // `titolo`. False when any step fails.
    bool TrovaBollaDellaRiga(int riga, bool conPiede, const QString& titolo, const std::function<void()>& leggi = {});
    // The row's key into ChiaveModello, with the list kept quiet; false for no result row.
    bool PrendiRiga(int riga);
    void RendiCorrente(int riga);
    void Stato(const QString& testo) { StatusBar1.setPanelText(2, testo); }
    // Reads `quante` rows after (or, `indietro`, before) the row whose order fields are `da`
    // into the list; false when there is no search to read.
    // `daCapo`: the rows held give way to those read (kept when the read is stopped). A read
    // stopped with Esc leaves the list as it stands and ends the search.
    bool LeggiPagina(bool indietro, const QVariantList& da, int quante, bool daCapo = false);
    void LetturaInterrotta();
    // Reads on when the rows shown come near either edge of the rows held.
    void LeggiAttorno();
    void LeggiDallInizio();
    void RileggiDaCapo(bool dallaFine, int quante); // the list emptied and read again from either end
    // Drops the rows held far above (`sopra`) or below the rows shown.
    void Sfoltisci(bool sopra);
    // One pass of the count, of `durata` ms; true once it is over (and shown).
    bool ContaPasso(double durata);
    void FermaConteggio();
    // Columns 1 and 11 fitted to the longest VAT texts, laid out again only when one changes.
    void AdattaColonne(int piva, int dichiarante);
    void ErroreLettura(const dao::Error& e);

    const CollegamentiRicerca& collegamenti_;
    const CaselleRicerca& caselle_ = CaselleCercaboM();
    shared::TastiFinestra tasti_;
    std::vector<DatiRiga> righe_;               // the rows of the list from row 1
    std::unique_ptr<LetturaBolle> lettura_;     // the last search, read a page at a time
    std::unique_ptr<ConteggioBolle> conteggio_; // its count
    std::unique_ptr<QTimer> contatore_;         // the count's steps between the user's keys
    QElapsedTimer inizioConteggio_;             // the count's first step began
    double durataConteggio_ = -1;
    double processoreConteggio_ = 0;
    int pivaLetta_ = 0, dichiaranteLetta_ = 0;   // the longest VAT texts of the rows read so far
    bool inizioLetto_ = true, fineLetta_ = true; // the rows held begin / end the list
    bool leggendo_ = false;                      // reading on: the moves it makes read nothing
    int fuocoAtteso_ = 0;                        // the box in error the focus is going back to, 0 for none
    int erroreMostrato_ = 0;                     // the error the last box left showed, 0 for none
};

// The search as the catalogue's model-number boxes open it: modal; the key of the declaration
// current at closing, 0 for none.
qint32 RicercaDichiarazioni();

} // namespace search
