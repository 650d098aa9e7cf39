#pragma once
// What the windows that keep one table row by its code share (the record editor of the code
// tables, the record maintenance windows of the parties, the code tables of the safety data): the
// code box Cod1 with its label, the browse
// buttons and commands, the status bar, the table. A code left in Cod1 is looked up: its row is
// shown, a blank one refused, a new one offered for insertion; the browse buttons move by the
// index, ANNULLA and USCITA end the command or the window, ELIMINA deletes after a question. A
// window gives its texts, the row shown, the boxes cleared and the confirm.
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/TabellaRecord.h"
#include "shared/finestre/ComandiRecord.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace shared {

class FinestraCodice : public forms::Form {
public:
    forms::Label Lcod;
    forms::TextBox Cod1;
    forms::ControlArray<forms::Label> Ldesc{*this, "Ldesc"};
    forms::ControlArray<forms::CommandButton> Muoviti{*this, "Muoviti"};
    forms::ControlArray<forms::CommandButton> Cmdv{*this, "Cmdv"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    bool TabellaAperta() const { return tabellaAperta_; }
    std::optional<qint32> TotaleRecord() const { return totaleRecord_; }

protected:
    // The texts of the code box's steps.
    struct TestiCodice {
        QString statoDopoCodice;     // status panel 1 once the code box is left
        QString codiceVuoto;         // the code box left empty
        QString codiceNuovo;         // the question on a code not in the table
        QString inserimento;         // caption of a new code
        QString cancellazione;       // the delete question
        bool titoliConNumero = true; // the titles of those boxes end in NumeroErrore
        bool codiceInRicerca = true; // the code left is handed on in shared::ricerche.CodiceRicerca
    };

    FinestraCodice(const QString& nome, const forms::Twips& lcod, const forms::Twips& cod1, const PostiComandi& posti);
    ~FinestraCodice() override;
    // The label in MS Sans Serif 8.25 bold, the code box in Courier New 9.75 bold on the lookup colour.
    void StileCodice();

    // ---- what each window gives
    virtual TestiCodice TestiDelCodice() const = 0;
    // The row the table stands on, shown for change.
    virtual void MostraRecord() = 0;
    // The boxes cleared.
    virtual void PulisciCampi() = 0;
    // CONFERMA.
    virtual void Conferma() = 0;
    // The code box takes the focus.
    virtual void Cod1_GotFocus() = 0;
    // The code box is left: the steps before the code is looked up.
    virtual void CodiceLasciato() {}
    // The code box is left while no lookup of the code may run (beyond a command pressed, a browse,
    // a closed table).
    virtual bool CodiceSospeso() const { return !Loaded(); }
    // Positions the table on the row of the code; true when found, dao::Error when the table
    // cannot be read (the code is then not known to be new).
    virtual bool CercaCodice(const QString& codice);
    // A code not found that the window refuses to add (it tells the user): back to the code box,
    // with no insert question.
    virtual bool ChiaveRifiutata(const QString& codice)
    {
        (void)codice;
        return false;
    }
    // The key of the row for the browse buttons (the code box's text, untrimmed).
    virtual QVariantList Chiave() const;
    // ELIMINA: the question, the row deleted outside any transaction, back to code entry.
    virtual void Elimina();
    // USCITA: closes the window.
    virtual void Uscita();
    // A new code the user agreed to add: the window's steps after the commands and the caption.
    virtual void NuovoCodice() = 0;
    // Back to the code box after a refusal.
    virtual void TornaAlCodice() { Cod1.SetFocus(); }
    // Every table the window needs is open.
    virtual bool TabellaPronta() const { return tabellaAperta_; }

    // ---- the shared steps
    // Opens the table (Retry/Cancel on failure under `titolo`); false when it stays closed.
    bool ApriTabellaCodici(const ArchivioDati& db, const QString& nome, const QString& indice, const QString& titolo);
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Comandi(bool conferma, bool elimina, bool annulla) { MostraComandi(Cmdv, conferma, elimina, annulla); }
    void Scorrimento(bool visibili) { MostraScorrimento(Muoviti, visibili); }
    // Back to code entry: the code box enabled and unlocked, the boxes cleared, the focus on it.
    void FineComando();
    // After a write refused because another user changed the row since it was shown: the stored
    // row shown for change, or code entry with the code kept when the row is gone.
    void MostraRigaAttuale();
    // CONFERMA's write of the row of Chiave() (TabellaRecord::Scrivi), only while the stored row is
    // still as shown: otherwise told, and the stored row shown (RigaVariata).
    int ScriviRigaMostrata(const QString& campoChiave, const std::function<RigaTabella(bool nuova)>& campi,
                           const QString& contesto);
    // The code box takes the focus: no command pending, the browse buttons shown, `totale` rows
    // and `stato` in the status bar, the code selected. A count that could not be read keeps the
    // last one read, or says so.
    void CodiceInFuoco(std::optional<qint32> totale, const QString& stato);
    void Cod1_LostFocus();

    TabellaRecord tabella_;
    // The row shown, or the new code offered: CONFERMA writes only while the stored row is so.
    RigaMostrata mostrata_;
    bool tabellaAperta_ = false;
    QString titoloTabella_;       // the title of the table's opening, which its read errors show too
    bool comandoPremuto_ = false; // a command was pressed: the box losing the focus does nothing
    bool ricercaInCorso_ = false; // a lookup or a browse: the code box is not looked up
    bool restaAperta_ = false;    // a new code taken on the way to USCITA (F2): the press stays

    // The last row count read.
    std::optional<qint32> totaleRecord_;

private:
    // The row the table stands on shown, and kept as shown.
    void MostraTrovato();
    // A read of the table refused: its message under the opening's title.
    void ErroreTabella(const dao::Error& e);
    void Muoviti_Click(int i);
    void Cmdv_Click(int i);
};

} // namespace shared
