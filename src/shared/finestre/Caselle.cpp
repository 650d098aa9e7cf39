/*
 * Keeps the boxes a window declares and takes their colour, key filter and status text from that
 * one list. dichiara comes first; the other lookups go by box pointer and fall back to defaults
 * for a box not declared. The boxes and the status bar are not owned and must outlive their use
 * here.
 */
#include "shared/finestre/Caselle.h"

#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"
#include "shared/servizi/programma.h"

namespace shared {

void ComportamentoCaselle::dichiara(std::vector<Casella> caselle, forms::StatusBar* barra, const QString& statoBase)
{
    // A new declaration replaces the old one, and pointers got from casella() before it are no
    // longer valid.
    voci_.clear();
    voci_.reserve(caselle.size());
    for (Casella& c : caselle) {
        // Coloured before BackColor is read, so that the lookup colour is the one ripristina later
        // puts back.
        if (c.ricerca)
            c.box->setBackColor(avvio.ColoreRicerca);
        voci_.push_back({c, c.box->BackColor()});
    }
    barra_ = barra;
    statoBase_ = statoBase;
}

const ComportamentoCaselle::Voce* ComportamentoCaselle::voce(const forms::TextBox* box) const
{
    for (const Voce& v : voci_)
        if (v.c.box == box)
            return &v;
    return nullptr;
}

const Casella* ComportamentoCaselle::casella(const forms::TextBox* box) const
{
    const Voce* v = voce(box);
    return v ? &v->c : nullptr;
}

bool ComportamentoCaselle::haRicerca(const forms::TextBox* box) const
{
    const Voce* v = voce(box);
    return v && v->c.ricerca;
}

int ComportamentoCaselle::tasti(const forms::TextBox* box) const
{
    const Voce* v = voce(box);
    return v ? v->c.tasti : TastiMaiuscole;
}

unsigned ComportamentoCaselle::coloreProprio(const forms::TextBox* box) const
{
    const Voce* v = voce(box);
    return v ? v->colore : box->BackColor();
}

QString ComportamentoCaselle::testoStato(const forms::TextBox* box) const
{
    const Voce* v = voce(box);
    if (!v)
        return statoBase_;
    // A box's own text is shown as it stands, without the F4 prefix even on a lookup box.
    if (!v->c.stato.isEmpty())
        return v->c.stato;
    return v->c.ricerca ? PrefissoRicerca + statoBase_ : statoBase_;
}

void ComportamentoCaselle::evidenzia(forms::TextBox& box) const
{
    SelezionaTesto(box);
    box.setBackColor(haRicerca(&box) ? ColoreRicercaFuoco : avvio.ColoreEvidenzia);
    box.setFontBold(true);
    if (barra_)
        barra_->setPanelText(1, testoStato(&box));
}

void ComportamentoCaselle::ripristina(forms::TextBox& box) const
{
    box.setBackColor(coloreProprio(&box));
    box.setFontBold(false);
}

int ComportamentoCaselle::filtra(const forms::TextBox& box, int& KeyAscii) const
{
    return FiltraTasto(tasti(&box), KeyAscii);
}

void ComportamentoCaselle::tastoFinestra(forms::Form& finestra, int& KeyAscii) const
{
    if (KeyAscii == ChrInvio) {
        KeyAscii = 0;
        return;
    }
    auto* box = dynamic_cast<forms::TextBox*>(finestra.ActiveControl());
    if (!box || box->Name() != QLatin1String("Txt"))
        return;
    filtra(*box, KeyAscii);
    // Tested after the filter: a swallowed key is 0 and Backspace is 8, so neither reaches
    // AvanzaCampo.
    if (KeyAscii >= 32)
        AvanzaCampo(*box, KeyAscii);
}

void ComportamentoCaselle::ripristinaTesto(forms::TextBox& box) const
{
    // TestoIniziale is one value for all boxes, so `box` must be the one that took the focus last.
    box.setText(tastiera.TestoIniziale);
    SelezionaTesto(box);
}

} // namespace shared
