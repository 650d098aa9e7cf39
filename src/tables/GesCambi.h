#pragma once
// The customs exchange rates window: the currencies in their saved order, each with the rate in
// force at the date chosen; rates typed and saved together as the rates from that date on, a
// currency deleted with all its rates, the currencies put in a new order by dragging rows, the
// countries window opened to bring in new currencies. The grid is fed from the window's array;
// nothing reaches the table before a confirm.
#include "platform/forms/datagrid.h"
#include "platform/forms/forms.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/TastiFinestra.h"
#include "tables/dati/Cambi.h"

#include <QDate>
#include <memory>
#include <vector>

namespace tables {

class GesCambi : public forms::Form {
public:
    enum Comando : int { cmdUscita = 0, cmdConferma = 1, cmdRipristina = 2, cmdOrdine = 3 };
    // A row of the list: the columns the grid shows and the two it keeps.
    struct RigaValuta {
        QString codice;         // CmbCodice of the master row
        QString descrizione;    // the description of the country recorded there
        QString cambio;         // the rate at DataCambi, six decimals with the locale's separator, or "0"
        QString segno;          // " ", or "M" for a rate changed and not reloaded
        QString nazione;        // that country's CODICE
        CambioTrovato mostrato; // the stored rate in force at DataCambi, as last read or written
    };

    GesCambi();
    ~GesCambi() override;

    forms::Label Label1;
    forms::DTPicker lbData;
    forms::ControlArray<forms::CommandButton> Cmdc{*this, "Cmdc"};
    forms::CommandButton CmdValute;
    forms::Label LbOrdina;
    forms::DataGrid tdbgCambi;

    // Opens and closes RsCambi (the window does it itself when it loads and unloads).
    void ApriCambi();
    void ChiudiCambi();
    bool CambiAperti() const { return bool(RsCambi); }

    const std::vector<RigaValuta>& ElencoValute() const { return elenco_; }
    int NumeroValute() const { return int(elenco_.size()); }
    QDate DataCambi() const { return dataCambi_; }
    int RigaCorrente() const { return rigaCorrente_; }         // position in ElencoValute, -1 none
    int RigaDestinazione() const { return rigaDestinazione_; } // -1 none
    bool InOrdinamento() const { return ordinamento_; }

    static const QDate PrimaData; // the picker's range
    static const QDate UltimaData;
    static constexpr int Larghezza = 8050;
    static constexpr int AltezzaMinima = 4000;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void CaricaValute();
    void CaricaCambi();
    // The rates cannot be read: reported, the list emptied, RIPRISTINA left to read it again.
    void CambiIlleggibili(const dao::Error& e);
    bool illeggibili_ = false;
    void Ricarica();
    void Conferma();
    // The rates of `codici` read again as stored, their marks gone.
    void RileggiCambi(const QStringList& codici);
    void Ripristina();
    void Ordine();
    void SalvaOrdine();
    void ApriNazioni(const QString& codice);
    void CancellaValuta();
    void CambioAggiornato(int col);
    void Premuto(int Button, float X, float Y);
    void SopraRiga(int riga, bool sullaGriglia);
    void Rilascio(int riga);
    void Ridimensiona();
    void Mostra();
    void Stati(bool conferma, bool ripristina);

    shared::TabellaDati RsCambi;
    std::vector<RigaValuta> elenco_;
    QDate dataCambi_;
    int rigaCorrente_ = -1;
    int rigaDestinazione_ = -1;
    bool ordinamento_ = false;
    bool caricamento_ = false;
    shared::TastiFinestra tasti_;
};

// Shows the exchange rates window modally.
void MostraGesCambi();

} // namespace tables
