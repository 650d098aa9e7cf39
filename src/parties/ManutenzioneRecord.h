#pragma once
// The frame of the record maintenance windows (branches, operators, EDI authorisations): one
// table keyed by a short code, one row at a time. The code is typed, picked from the code list
// (F4) or reached with the browse buttons; an existing code shows its row for change or deletion,
// a new one is offered for insertion; CONFERMA writes the row in a transaction, ELIMINA deletes
// it after a question. Each box is checked as it is left. A window gives its texts and sizes
// (Membro), its boxes and the steps that are its own.
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/FinestraCodice.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace parties {

// The values of a table row by field name, in the order they were first set: the order in which
// the save writes them. The record the rows of a maintenance window show and write back.
class ValoriRiga : public shared::RigaTabella {
public:
    ValoriRiga() = default;
    ValoriRiga(const shared::RigaTabella& riga) : shared::RigaTabella(riga) {}
    // The value of a field; an invalid QVariant when the row has none.
    QVariant valore(const QString& campo) const { return (*this)[campo]; }
    // The value as a box shows it: its text, "" for Null.
    QString testo(const QString& campo) const;
    bool nullo(const QString& campo) const { return valore(campo).isNull(); }
};

// The numbers of the commands and browse buttons.
enum ComandoManutenzione : int { cmdvUscita = 0, cmdvConferma = 1, cmdvElimina = 2, cmdvAnnulla = 3 };
enum MuovitiManutenzione : int { muovitiAvanti = 0, muovitiIndietro = 1 };

class ManutenzioneRecord : public shared::FinestraCodice {
public:
    // What a window puts into the frame.
    struct Membro {
        QString nome;                                 // the window's name
        QString tabella;                              // the table kept
        QString indice;                               // its index, on the key field
        QString campoChiave;                          // the key field
        shared::ArchivioDati (*database)() = nullptr; // the database holding the table
        int larghezzaCodice = 2;                      // maximum length of the code box
        int caselle = 2;                              // boxes Btxt(1) to Btxt(n)
        QString didascaliaInattiva, didascaliaInserimento, didascaliaVariazione;
        QString titoloApertura;             // title of the failed opening
        QString codiceVuoto;                // the code box left empty
        QString codiceNuovo;                // the question on a code not in the table
        bool titoliConNumero = false;       // those two titles end in NumeroErrore
        QString cancellazione;              // the delete question
        QString contesto;                   // context of the update's report
        QString statoCodice;                // status panel 1 while the code box has the focus
        QString statoDopoCodice;            // status panel 1 once the code box is left
        bool contaLeggendo = false;         // the count is of the rows read from the first code on
        bool pulisciLasciandoCodice = true; // leaving the code box clears the boxes
        bool passaErrori = true;            // CONFERMA passes over a refused step (the update decides), or ends there
        shared::Invio invio = shared::Invio::UltimaTab; // Enter in the last box
        int larghezzaElenco = 2;                        // the code as the code list shows it
        bool elencoPerVoci = false; // the code list is as tall as its entries; the first is selected
        forms::Twips elenco;        // place of the code list
    };
    // A register of the complete database kept by its code on its primary key, its texts named
    // after what it keeps: `plurale` ("FILIALI"), `singolare` ("FILIALE") and the deletion's
    // `delSingolare` ("DELLA FILIALE"); F4 searches the codes.
    static Membro MembroAnagrafico(const QString& nome, const QString& tabella, const QString& campoChiave,
                                   int larghezzaCodice, const QString& plurale, const QString& singolare,
                                   const QString& delSingolare);
    // Design places of the common controls (twips) and the window's outer size.
    struct Disegno {
        forms::Twips lcod, cod1, indietro, annulla, avanti, conferma, elimina, uscita;
        int larghezza = 0, altezza = 0;
    };

    forms::ControlArray<forms::TextBox> Btxt{*this, "Btxt"};
    forms::ListBox List1;

    int CampoCorrente() const { return tasti_.corrente(); }
    bool ComandoPremuto() const { return comandoPremuto_; }
    bool RicercaInCorso() const { return ricercaInCorso_; }

protected:
    ManutenzioneRecord(const Membro& membro, const Disegno& disegno);
    ~ManutenzioneRecord() override;

    // ---- what each window gives
    // The boxes' key filter (TipoTasti) and whether a key that fills the box moves on.
    virtual int TipoTasti(int i) const = 0;
    virtual bool Avanza(int i) const { return true; }
    // The check of box i: the error number (0 none) with its detail.
    virtual shared::EsitoCasella ControllaCampo(int i) = 0;
    // The text of the message of an error.
    virtual QString TestoErrore(int numero) const = 0;
    // The boxes filled from the row the table stands on.
    virtual void MostraCampi(const ValoriRiga& riga) = 0;
    // The code list's line of a row.
    virtual QString RigaElenco(const ValoriRiga& riga) = 0;
    // Steps of the load after the table opened; false stops the load (the window then closes).
    virtual bool AllaCarica() { return true; }
    // The fields written from the boxes, in their order (after the blanks are put in the empty
    // boxes); `nuovo` when the save creates the row.
    virtual ValoriRiga ValoriDaScrivere(bool nuovo) = 0;
    // Steps added to the clearing of the boxes.
    virtual void PulisciAltro() {}
    // F4 on a box of the window (not the code box).
    virtual void RicercaCasella(int i) {}
    // F4 may act now.
    virtual bool RicercaPermessa() const { return !List1.Visible(); }
    // A list of the window (other than the code list) has the keys: Enter picks from it.
    virtual bool ListaPropria(int KeyCode) { return false; }
    // The moves of Up, Down and Enter may stop at box i.
    virtual bool Fermata(int i) const { return true; }
    // Status panel 1 while box i has the focus.
    virtual QString StatoCasella(int i) const;
    // The focus goes back to the box in error.
    virtual bool FuocoAlloErrore(int numero) const { return true; }
    // Runs before CONFERMA writes anything; false ends the command there.
    virtual bool PrimaDiConfermare() { return true; }
    // CONFERMA: the row written in a transaction while it is still as shown; back to code entry
    // once written, the typed values kept after a refusal.
    void Conferma() override;

    // ---- the frame's steps a window calls
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    // Opens the table (Retry/Cancel on failure); false when it stays closed.
    bool ApriTabella();
    // The boxes made from the window's rows, with the frame's font and colours.
    template <class C, class R>
    void CreaCaselle(const shared::Caselle<C, R>& caselle)
    {
        caselle.crea(Btxt, [this](forms::TextBox& t, const typename shared::Caselle<C, R>::Riga& r) {
            StileCasella(t, r.ricerca);
        });
    }
    void StileCasella(forms::TextBox& t, bool ricerca);
    // A caption label in the frame's font.
    forms::Label& Etichetta(int i, const forms::Twips& posto, const QString& testo);
    // The tab order: the code box, the boxes, `altri` (the window's own), then the commands.
    void OrdinaTab(const std::vector<forms::Control*>& altri = {});
    void PulisciCampi() override;
    void MostraRecord() override;
    // Status panel 2: the record count.
    void AggiornaTotale();
    void MostraErrore();
    const Membro& membro() const { return membro_; }
    shared::TastiFinestra& tasti() { return tasti_; }
    // Box events, for the window's own boxes to share.
    void Casella_GotFocus(int i);
    void Casella_LostFocus(int i);
    void RicercaCampo();

private:
    TestiCodice TestiDelCodice() const override;
    void Cod1_GotFocus() override;
    void CodiceLasciato() override;
    void NuovoCodice() override;
    void TornaAlCodice() override;
    // CONFERMA's write, showing nothing: the refusal, or the change met (nothing written).
    shared::Errore ScriviRiga(shared::Variazione& variazione);
    void ElencoCodici();
    void List1_GotFocus();
    void List1_Scelta();

    Membro membro_;
    int rigaElenco_ = 0;  // the 1-based entry of the code list to select, 0 none
    int fuocoAtteso_ = 0; // the box the focus is going back to (-1 the code box), 0 none
    shared::TastiFinestra tasti_;
};

} // namespace parties
