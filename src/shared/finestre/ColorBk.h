#pragma once
// Sfondo: hosts the colour chooser for a model window. The caller names the window with
// setNomeMaschera and shows ColorBk modally; a chosen colour becomes the window's background
// and is kept in the settings file, section ColoreBk, under the window's name.

#include "platform/forms/form.h"

#include <QWidget>

namespace shared {

class ColorBk : public forms::Form {
public:
    ColorBk();

    void setNomeMaschera(forms::Form* finestra) { maschera_ = finestra; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    forms::Form* maschera_ = nullptr;
};

// The background colour kept for a model window: the number under its name in section ColoreBk
// through NullNum (a missing or empty value gives 0).
unsigned ColoreBkSalvato(const QString& nomeFinestra);

} // namespace shared
