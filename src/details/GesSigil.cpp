/*
 * Lets the user edit the seal count and seal identifiers kept in the model's header record.
 * Loading copies the header into ten boxes; CONFERMA hands their texts to LeggiSigilli, writes the
 * result back to the header and unloads the window only when that result is accepted. Two flags
 * shared by the focus handlers and the command decide whether a box keeps the focus, so both must
 * be cleared before code sends the focus back to a box.
 */
#include "details/GesSigil.h"

#include "shared/finestre/Palette.h"
#include "model/Modello.h"
#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/Formato.h"
#include "shared/accesso/Posizione.h"
#include "shared/finestre/RigheCaselle.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"

#include <cmath>

namespace details {

void MostraSigilli(model::Modello& modello)
{
    GesSigil finestra(modello);
    finestra.Show(forms::vbModal);
}

EsitoSigilli LeggiSigilli(const QString& numero, const QStringList& caselle)
{
    EsitoSigilli esito;
    double n = 0;
    shared::LeggiNumero(shared::NullNum(numero), n);
    // Rounding comes before the range test, so 255.4 counts as 255, while 256 is invalid and
    // leaves numero at 0.
    n = std::nearbyint(n);
    esito.numeroValido = n >= 0 && n <= 255;
    esito.numero = esito.numeroValido ? int(n) : 0;
    for (const QString& casella : caselle) {
        const QString sigillo = shared::TrimSpazi(casella);
        if (!sigillo.isEmpty())
            esito.sigilli << sigillo;
    }
    // Blank boxes do not count: "A", blank, "B" gives two identifiers, so a count of 1 is refused
    // while 2 or 5 is accepted.
    esito.accettato = esito.numeroValido && esito.numero >= esito.sigilli.size();
    return esito;
}

GesSigil::GesSigil(model::Modello& modello)
    : Form(QStringLiteral("GesSigil")), modello_(modello),
      tasti_(shared::TastiFinestra(*this, 1, CasellaNumeroSigilli, [this](int i) -> forms::Control& {
                 return Txt[i];
             }).invio(shared::Invio::UltimaTab))
{
    tasti_.imposta(0);
    setCaption(QStringLiteral("DESCRIZIONE DEI SIGILLI APPOSTI"));
    setBorderStyle(forms::vbFixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setBackColor(shared::palette::SfondoGrigio);
    Move(0, 0, 5055, 1980);

    Label1.setFont(QStringLiteral("MS Sans Serif"), 9.75);
    Label1.setBackStyle(0);
    forms::TextBox& numero = Txt.add(CasellaNumeroSigilli, {1710, 45, 690, 375});
    numero.setAlignment(forms::vbRightJustify);
    numero.setMaxLength(4);
    numero.setFont(QStringLiteral("Courier New"), 11.25);
    for (int i = 1; i <= CaselleSigilli; ++i) {
        // Three boxes to a row: box 5 takes column 4 % 3 = 1 and row 4 / 3 = 1, so left 1710 and
        // top 810.
        static const int sinistra[3] = {45, 1710, 3375};
        static const int cima[3] = {450, 810, 1170};
        forms::TextBox& box = Txt.add(i, {sinistra[(i - 1) % 3], cima[(i - 1) / 3], 1635, 360});
        box.setMaxLength(11);
        box.setFont(QStringLiteral("Courier New"), 11.25);
    }
    // Every key typed here becomes a capital: so does what is pasted.
    for (int i = 1; i <= CasellaNumeroSigilli; ++i)
        shared::FiltroCasella(Txt[i], shared::TastiMaiuscole);
    // The count first, then the identifiers row by row, then the only command.
    TabOrder({&Txt[10], &Txt[1], &Txt[2], &Txt[3], &Txt[4], &Txt[5], &Txt[6], &Txt[7], &Txt[8], &Txt[9], &Cmdv});

    Txt.GotFocus = [this](int i) { Txt_GotFocus(i); };
    Txt.LostFocus = [this](int i) { Txt_LostFocus(i); };
    // While this flag is set Txt_GotFocus does nothing; Cmdv_Click clears it when it sends the
    // user back to the count.
    Cmdv.MouseDown = [this](int, int, float, float) { ComandoPremuto_ = true; };
    Cmdv.Click = [this] { Cmdv_Click(); };
}

GesSigil::~GesSigil() = default;

void GesSigil::Form_Load()
{
    setKeyPreview(true);
    shared::PosizionaMaschera(*this, nullptr, 0);
    ComandoPremuto_ = false;
    shared::messaggi.NumeroErrore = 0;
    tasti_.imposta(0);
    for (int i = 1; i <= CasellaNumeroSigilli; ++i)
        Txt[i].setText(shared::avvio.Spazio);
    const model::RecordTestata& t = modello_.Testata;
    Txt[CasellaNumeroSigilli].setText(QString::number(t.BolTSigilliNum));
    // Element 0 of the list is not shown: element i belongs to box i. A shorter list leaves the
    // remaining boxes as the loop above set them.
    for (int i = 1; i <= CaselleSigilli && i < t.BolTSigilliDes.size(); ++i)
        Txt[i].setText(shared::TrimSpazi(t.BolTSigilliDes[i]));
    // Left set, it would make the first box entered pass the focus straight to CONFERMA.
    CampiSuccessiviVuoti_ = false;
}

void GesSigil::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // No control box: only CONFERMA closes the window.
    if (UnloadMode == forms::vbFormControlMenu)
        Cancel = 1;
}

void GesSigil::Txt_GotFocus(int casella)
{
    if (ComandoPremuto_)
        return;
    // Set by the box just left, when nothing was filled from there on.
    if (CampiSuccessiviVuoti_) {
        Cmdv.SetFocus();
        return;
    }
    tasti_.imposta(casella);
    shared::SelezionaTesto(Txt[casella]);
}

void GesSigil::Txt_LostFocus(int casella)
{
    // The scan runs up to box 10, the count, so leaving box 4 with a count of "2" never sets the
    // flag. Leaving the count box tests that box alone: a blank count leads to CONFERMA.
    bool vuote = true;
    for (int i = casella; i <= CasellaNumeroSigilli && vuote; ++i)
        vuote = shared::TrimSpazi(Txt[i].Text()).isEmpty();
    CampiSuccessiviVuoti_ = vuote;
}

void GesSigil::Form_KeyDown(int& KeyCode, int Shift) { tasti_.KeyDown(KeyCode, Shift); }

void GesSigil::Form_KeyPress(int& KeyAscii)
{
    // Enter is handled in Form_KeyDown through tasti_; clearing it here keeps the box from
    // receiving it as a character too.
    if (KeyAscii == shared::ChrInvio) {
        KeyAscii = 0;
        return;
    }
    shared::Maiuscolo(KeyAscii);
    // The current index is 0 until a box has had the focus, and there is no Txt[0].
    const int n = tasti_.corrente();
    if (n >= 1 && n <= CasellaNumeroSigilli)
        shared::AvanzaCampo(Txt[n], KeyAscii);
}

void GesSigil::Cmdv_Click()
{
    QStringList caselle;
    for (int i = 1; i <= CaselleSigilli; ++i)
        caselle << Txt[i].Text();
    const EsitoSigilli esito = LeggiSigilli(Txt[CasellaNumeroSigilli].Text(), caselle);
    auto& m = shared::messaggi;
    if (!esito.numeroValido) {
        // The header keeps one byte for the count.
        m.RispostaMsgBox = forms::MsgBox(QStringLiteral("Indicare un numero di sigilli da 0 a 255"), forms::vbOKOnly);
        // Both flags go down before SetFocus: the first would make Txt_GotFocus return at once,
        // the second would send the focus back to CONFERMA. The header has not been touched yet.
        ComandoPremuto_ = false;
        CampiSuccessiviVuoti_ = false;
        Txt[CasellaNumeroSigilli].SetFocus();
        return;
    }
    model::RecordTestata& t = modello_.Testata;
    t.BolTSigilliNum = quint8(esito.numero);
    // One spare element at 0, then at least nine places: a count of 3 gives 10 elements, a count
    // of 12 gives 13. Places without an identifier hold Spazio.
    t.BolTSigilliDes = QVector<QString>(qMax(CaselleSigilli, esito.numero) + 1, shared::avvio.Spazio);
    for (int i = 0; i < esito.sigilli.size(); ++i)
        t.BolTSigilliDes[i + 1] = esito.sigilli[i];
    if (!esito.accettato) {
        m.RispostaMsgBox = forms::MsgBox(QStringLiteral("Indicate più Descrizioni della quantità"), forms::vbOKOnly);
        // The count box takes the focus as a box: the next keys work from it.
        ComandoPremuto_ = false;
        CampiSuccessiviVuoti_ = false;
        Txt[CasellaNumeroSigilli].SetFocus();
        return;
    }
    // Set before unloading so that a box receiving the focus during the closing does nothing.
    ComandoPremuto_ = true;
    Unload();
}

} // namespace details
