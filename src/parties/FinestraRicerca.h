#pragma once
// The party and account searches: the boxes of their filters with their labels, and what both do
// alike with their list (ElencoRicerca): it follows the window's size, keeps its layout when the
// window closes, and takes the keys typed while it has the focus (Enter chooses).
#include "parties/ElencoRicerca.h"
#include "platform/forms/forms.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>

namespace parties {

class FinestraRicerca : public forms::Form {
public:
    explicit FinestraRicerca(const QString& nome) : Form(nome) {}

    forms::ControlArray<forms::TextBox> Btxt{*this, "Btxt"};
    forms::ControlArray<forms::Label> Ltxt{*this, "Ltxt"};

    // The list machinery (sort, modes, fill, resize).
    virtual ElencoRicerca& Elenco() = 0;

protected:
    void Form_Resize() override { Elenco().Ridimensiona(); }
    void Form_Unload(int&) override { Elenco().SalvaLayout(); }
    void Form_KeyPress(int& KeyAscii) override
    {
        if (!Elenco().TastoLista(KeyAscii, [this] { Scegli(); }))
            Tasti().KeyPress(KeyAscii);
    }
    // The row chosen on the list.
    virtual void Scegli() = 0;
    virtual shared::TastiFinestra& Tasti() = 0;
};

} // namespace parties
