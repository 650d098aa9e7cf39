#pragma once
// EDI authorisations window: the customs EDI authorisations of TabellaAutorizzEDI, each with its
// holder (VAT number or fiscal code, seat progressive), network user, expiry, the last practice
// references (one for both directions or one each) and, for the EDI file kinds T, R and I, the
// day of the last file, its progressive and the lowest progressive allowed.
#include "parties/ManutenzioneRecord.h"

#include <QDate>
#include <array>

namespace parties {

// The boxes of the window, by their number in Btxt.
enum CasellaEdi : int {
    cDescrizioneEdi = 1,
    cPiCf,
    cProgrSede,
    cUtenteFTP,
    cGiornoScadenza,
    cMeseScadenza,
    cAnnoScadenza,
    cRifExport,
    cRifImport,
    cMeseT, // then day, progressive and minimum of T, and the same four of R and I
    cMinimoI = cMeseT + 11,
};
using CaselleEdi = shared::Caselle<CasellaEdi, ValoriRiga>;
using TestiEdi = CaselleEdi::Testi;

const CaselleEdi& CaselleAggAutorizzEDI();

// The check of a box: the VAT number or fiscal code (error 2; detail: the line under "CF/PI
// ERRATO"), the export and import references (errors 8 and 9: a number up to 999999; detail: the
// number read, for a numeric text).
shared::EsitoCasella ControllaCasellaEdi(CasellaEdi casella, const TestiEdi& testi);

// The day number (0 = 30/12/1899) of day/month/year as typed; 0 when they form no date.
qint32 GiornoDaCaselle(const QString& giorno, const QString& mese, const QString& anno);
// A progressive as shown: a number in two digits ("5" shows "05"), any other text unchanged.
QString FormatoProgressivo(const QString& testo);

class AggAutorizzEDI : public ManutenzioneRecord {
public:
    AggAutorizzEDI();
    ~AggAutorizzEDI() override;

    forms::Frame Frame1{*this, "Frame1", {120, 1860, 3600, 1860}, "Numero Pratica  (Riferimento Riq. 7)"};
    forms::Label LbUnico{Frame1, "LbUnico", {120, 345, 2340, 255}, "Unico per Import ed Export"};
    forms::ComboBox Combo1{Frame1, "Combo1", {2520, 285, 735, 315}, forms::vbComboDropdownList};
    forms::Label LbRifEx{Frame1, "LbRifEx", {120, 780, 2400, 255}, "Ultimo riferimento:   Export"};
    forms::Label LbRifIm{Frame1, "LbRifIm", {120, 1200, 2400, 255}, "Import"};
    forms::Frame Frame2{*this, "Frame2", {3840, 1860, 3615, 1860}, "Progressivo file EDI"};
    forms::Label LbUltimo{Frame2, "LbUltimo", {120, 300, 2040, 255}, "Ultimo del Mese/Giorno"};
    forms::Label LbMinimo{Frame2, "LbMinimo", {2580, 300, 1000, 255}, "minimo"};
    forms::ControlArray<forms::Label> LbTipo{Frame2, "LbTipo"};
    forms::ControlArray<forms::Label> Graffa{Frame2, "Graffa"};

    qint32 UltimoExControllato() const { return ultimoEx_; }
    qint32 UltimoImControllato() const { return ultimoIm_; }

protected:
    int TipoTasti(int i) const override;
    shared::EsitoCasella ControllaCampo(int i) override;
    QString TestoErrore(int numero) const override;
    void MostraCampi(const ValoriRiga& riga) override;
    QString RigaElenco(const ValoriRiga& riga) override;
    ValoriRiga ValoriDaScrivere(bool nuovo) override;
    void PulisciAltro() override;
    bool RicercaPermessa() const override;
    bool Fermata(int i) const override;
    QString StatoCasella(int) const override { return QStringLiteral(" F2=Uscita"); }
    bool FuocoAlloErrore(int numero) const override { return Btxt[numero].Visible(); }
    bool AllaCarica() override;

private:
    void Combo1_LostFocus();
    void Riferimenti(bool unico);

    const CaselleEdi& caselle_ = CaselleAggAutorizzEDI();
    QString codicePreimpostato_;
    qint32 ultimoEx_ = 0;
    qint32 ultimoIm_ = 0;
    QString extraErrore_;
    // The day of each file kind's row as shown (month and day boxes, stored value): a row whose
    // boxes the user did not change is written back as stored.
    struct DataMostrata {
        bool valida = false;
        QString mese, giorno;
    };
    std::array<DataMostrata, 3> dateMostrate_;
};

// The EDI authorisations window, loaded and then shown modally.
void MostraAggAutorizzEDI();

} // namespace parties
