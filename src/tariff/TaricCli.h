#pragma once
// The tariff codes kept for a client (TARICCLI of the models database): the codes of the
// header's consignee or consignor, or of a client looked up in the window, with their TARIC
// descriptions; a code added or deleted in the code pane, or picked for the article in hand.
#include "model/Testata.h"
#include "platform/forms/flexgrid.h"
#include "platform/forms/forms.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "tariff/AggTaric.h"
#include "tariff/GesTaric.h"
#include "tariff/dati/TabelleClienti.h"

#include <functional>

namespace tariff {

// The boxes: the client's VAT number or fiscal code and name (main pane), the goods code and its
// description (code pane).
enum CasellaTaricCli : int { cPartitaIva = 1, cRagioneSociale, cMerce, cDescrizione };
struct SenzaRecord {};
using CaselleTaricCli = shared::Caselle<CasellaTaricCli, SenzaRecord>;

// The check of a box as it is left. Boxes 1 and 2 look the client up (ClienteTrovato; the list
// of parties when several match): 1 and 2 when nobody is found. Box 3: 3 for a code not in the
// tariff, or not valid on `oggi` (the detail is then the message); TaricCorrente holds the code
// read. Box 4: nothing.
shared::EsitoCasella ControllaCasellaTaricCli(CasellaTaricCli casella, const CaselleTaricCli::Testi& testi,
                                              const QDate& oggi);

class TaricCli : public forms::Form {
    CollegamentiTariffa& collegamenti_; // first: made before the controls
    const model::RecordTestata& testata_;

public:
    enum Comando : int { cmdUscita = 0, cmdAggiungi = 1 };
    enum ComandoCodice : int { addUscita = 0, addConferma = 1, addElimina = 2 };
    enum Parte : int { optMittente = 0, optDestinatario = 1 };

    // On the parties of the header `testata` (the model in hand).
    explicit TaricCli(const model::RecordTestata& testata, CollegamentiTariffa& collegamenti = tariff::collegamenti());
    ~TaricCli() override;

    forms::PictureBox pctBase;
    forms::ControlArray<forms::Label> Label1{pctBase, "Label1"};
    forms::ControlArray<forms::TextBox> TxtCliente{pctBase, "Txt"};
    forms::ControlArray<forms::OptionButton> Option1{pctBase, "Option1"};
    forms::ControlArray<forms::CommandButton> Cmde{pctBase, "Cmde"};
    forms::MSFlexGrid GridRic;
    forms::PictureBox Picture1;
    forms::Label Lcod;
    forms::ControlArray<forms::TextBox> TxtMerce{Picture1, "Txt"};
    forms::ControlArray<forms::CommandButton> cmdAdd{Picture1, "cmdAdd"};

    // Box i (1 to 4) of either pane.
    forms::TextBox& Txt(int i) const;

    // The tariff search on a partial code (true when a code was chosen into TaricCorrente), and
    // the tariff record window on TaricCorrente's code; a test may stand in for them.
    std::function<bool(const QString& codice)> ApriGesTaric = CercaTaric;
    std::function<void()> ApriAggTaric = [] { MostraAggTaric(); };

    bool TabellaAperta() const { return rsTabella_.Aperta(); }
    qint32 ClienteCorrente() const { return clienteCorrente_; }
    int ModoScelta() const { return modoScelta_; }
    int CampoCorrente() const { return tasti_.corrente(); }
    int OrdineAttuale() const { return ordineAttuale_; }
    QString CodiceScelto() const { return codiceScelto_; }
    // Queries of the list run since the load.
    int Letture() const { return letture_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_Unload(int& Cancel) override;

private:
    void ImpostaFiltri();
    void ControllaCampo(int i);
    void MostraErrore();
    void ApriRicerca();
    void CaricaTaricCli();
    QString DescrizioneCodice(const QString& codice10);
    void AggiungiTaricCli();
    void EliminaTaricCli();
    void Txt_GotFocus(int i);
    void Txt_LostFocus(int i);
    void Option1_Click(int i);
    void GridRic_DblClick();
    void GridRic_MouseDown(int Button, float Y);
    void Cmde_Click(int i);
    void cmdAdd_Click(int i);
    void ApriPannello(bool elimina);
    void ChiudiPannello();
    void TornaA(forms::TextBox& box);

    CaselleTaricCli caselle_;
    TabellaTaric rsTabella_;
    shared::TastiFinestra tasti_;
    qint32 clienteCorrente_ = 0;
    int modoScelta_ = 0;
    bool impostazioneInCorso_ = false;
    int ordineRichiesto_ = 1;
    int ordineAttuale_ = 0;
    int tipoCampo_[5] = {};
    QString codiceScelto_;
    QString dettaglioErrore_;
    int letture_ = 0;
    forms::Control* ritorno_ = nullptr; // the box the focus goes back to: the others passed take no part
};

// As the articles window's "&X CLI." and the header window's menu open it, on the parties of the
// header `testata`: loaded, shown modally when TARIC opened (NumeroErrore 9 otherwise).
// NumeroErrore is 1 after a pick, with the code in TaricCorrente.Codice.
void MostraTaricCli(const model::RecordTestata& testata, const std::function<bool(const QString&)>& gesTaric = {},
                    const std::function<void()>& aggTaric = {});

} // namespace tariff
