#include "shared/servizi/Tasti.h"

#include "platform/dao/dao.h"
#include "platform/forms/forms.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/programma.h"

namespace shared {

namespace {
AvvioProgramma& avvioProgramma()
{
    static AvvioProgramma avvio;
    return avvio;
}

bool caratterePassante(int c) { return c == ChrBackspace || c == ChrCtrlC || c == ChrCtrlV || c == ChrCtrlR; }
} // namespace

AvvioProgramma impostaAvvioProgramma(AvvioProgramma nuovo)
{
    auto prev = std::move(avvioProgramma());
    avvioProgramma() = std::move(nuovo);
    return prev;
}

int TastiFunzione(int KeyCode, int Shift, forms::Form& finestra)
{
    tastiera.DirezioneIndietro = (Shift & forms::vbShiftMask) != 0;
    tastiera.AltPremuto = (Shift & forms::vbAltMask) != 0;
    tastiera.CtrlPremuto = (Shift & forms::vbCtrlMask) != 0;

    if (KeyCode == forms::vbKeyF2) {
        forms::SendKeys(QStringLiteral("%U"));
        return 0;
    }
    if (KeyCode == forms::vbKeyF8 && tastiera.CtrlPremuto) {
        if (finestra.BorderStyle() > 0) {
            if (!finestra.Caption().endsWith('!')) {
                tastiera.TitoloFinestra = finestra.Caption();
                finestra.setCaption(finestra.Name() + QStringLiteral(" !"));
            } else {
                finestra.setCaption(tastiera.TitoloFinestra);
            }
        }
        return KeyCode;
    }
    if (KeyCode == forms::vbKeyF9 && tastiera.CtrlPremuto && tastiera.AltPremuto) {
        messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("ESCO ?"), forms::vbYesNo | forms::vbDefaultButton2 | forms::vbExclamation,
                          QStringLiteral("USCITA FORZATA"));
        if (messaggi.RispostaMsgBox == forms::vbYes) {
            // Nothing pending is written: the open transaction dies with the process; the rows
            // this program holds in edit are unlocked for the others.
            try {
                dao::defaultWorkspace().releaseAllLocks();
            } catch (const std::exception&) {
            }
            forms::End();
        }
        return KeyCode;
    }
    if (KeyCode == forms::vbKeyS && tastiera.CtrlPremuto && tastiera.DirezioneIndietro) {
        if (avvioProgramma())
            avvioProgramma()(QStringLiteral("Raroziv"));
        return 0;
    }
    return KeyCode;
}

int SoloNumeri(int& KeyAscii)
{
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && !caratterePassante(KeyAscii))
        KeyAscii = 0;
    return KeyAscii;
}

int SoloDecimali(int& KeyAscii)
{
    const QChar separatore = SeparatoreDecimale().at(0);
    if (KeyAscii == '.' || KeyAscii == ',') {
        KeyAscii = separatore.unicode();
        return KeyAscii;
    }
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != '-' && !caratterePassante(KeyAscii))
        KeyAscii = 0;
    return KeyAscii;
}

int SoloDate(int& KeyAscii)
{
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != '/' && !caratterePassante(KeyAscii))
        KeyAscii = 0;
    return KeyAscii;
}

int SoloPercentuale(int& KeyAscii)
{
    if (KeyAscii == '%')
        return KeyAscii;
    return SoloDecimali(KeyAscii);
}

int Maiuscolo(int& KeyAscii)
{
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
    return KeyAscii;
}

int FiltraTasto(int tipo, int& KeyAscii)
{
    switch (tipo) {
    case TastiMaiuscole: return Maiuscolo(KeyAscii);
    case TastiNumeri: return SoloNumeri(KeyAscii);
    case TastiDecimali: return SoloDecimali(KeyAscii);
    case TastiDate: return SoloDate(KeyAscii);
    case TastiPercentuale: return SoloPercentuale(KeyAscii);
    default: return KeyAscii;
    }
}

int PassoAnello(int corrente, int primo, int ultimo, bool avanti)
{
    tastiera.DirezioneIndietro = !avanti;
    if (avanti)
        return corrente >= ultimo ? primo : corrente + 1;
    return corrente <= primo ? ultimo : corrente - 1;
}

void InvioTab(int KeyCode)
{
    if (KeyCode == forms::vbKeyReturn)
        forms::SendKeys(QStringLiteral("{TAB}"));
}

int TastoSpostamento(int& KeyCode)
{
    if (KeyCode == forms::vbKeyReturn)
        KeyCode = forms::vbKeyDown;
    if (KeyCode != forms::vbKeyDown && KeyCode != forms::vbKeyUp && KeyCode != forms::vbKeyEscape)
        return 0;
    const int tasto = KeyCode;
    KeyCode = 0;
    return tasto;
}

void AvanzaCampo(forms::TextBox& box, int KeyAscii)
{
    if (KeyAscii == ChrBackspace || KeyAscii == ChrCtrlC)
        return;
    const int massimo = box.MaxLength();
    if (massimo == 0)
        return;
    if (box.Text().size() == massimo - 1 && box.SelLength() != massimo - 1)
        forms::SendKeys(QStringLiteral("{DOWN}"));
}

void SelezionaTesto(forms::TextBox& box)
{
    box.setSelStart(0);
    box.setSelLength(100);
    tastiera.TestoIniziale = box.Text();
}

void PulisciCampo(forms::TextBox& box)
{
    box.setText(box.MaxLength() == 2 ? QStringLiteral("  ") : QStringLiteral(" "));
}

void SelezionaGriglia(forms::MSFlexGrid& grid)
{
    const int riga = grid.Row();
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
    grid.setRowSel(riga);
}

// ---- box order --------------------------------------------------------------------------------

int OrdineCampi::posizione(const forms::Control* casella) const
{
    for (size_t i = 0; i < caselle_.size(); ++i)
        if (caselle_[i] == casella)
            return int(i);
    return -1;
}

forms::Control* OrdineCampi::successivo(const forms::Control* da) const
{
    for (size_t i = size_t(posizione(da) + 1); i < caselle_.size(); ++i)
        if (caselle_[i]->canFocus())
            return caselle_[i];
    return nullptr;
}

forms::Control* OrdineCampi::precedente(const forms::Control* da) const
{
    const int n = int(caselle_.size());
    int p = posizione(da);
    if (p < 0)
        p = 0;
    for (int k = 1; k <= n; ++k) {
        forms::Control* c = caselle_[size_t((p - k + n * 2) % n)];
        if (c->canFocus() && c != da)
            return c;
    }
    return nullptr;
}

bool OrdineCampi::avanti(const forms::Control* da)
{
    tastiera.DirezioneIndietro = false;
    if (forms::Control* c = successivo(da)) {
        c->SetFocus();
        return true;
    }
    return false;
}

bool OrdineCampi::indietro(const forms::Control* da)
{
    tastiera.DirezioneIndietro = true;
    if (forms::Control* c = precedente(da)) {
        c->SetFocus();
        return true;
    }
    return false;
}

void OrdineCampi::gestisciTasto(int& KeyCode, int Shift, forms::Control* corrente)
{
    if (posizione(corrente) < 0)
        return;
    switch (KeyCode) {
    case forms::vbKeyReturn:
    case forms::vbKeyDown:
        if (Shift == 0) {
            avanti(corrente);
            KeyCode = 0;
        }
        break;
    case forms::vbKeyUp:
        if (Shift == 0) {
            indietro(corrente);
            KeyCode = 0;
        }
        break;
    case forms::vbKeyR:
        if (Shift == forms::vbCtrlMask) {
            if (auto* box = dynamic_cast<forms::TextBox*>(corrente)) {
                box->setText(tastiera.TestoIniziale);
                SelezionaTesto(*box);
            }
            KeyCode = 0;
        }
        break;
    default: break;
    }
}

} // namespace shared
