#pragma once
// The window shown while the search indexes of a company file made by an older program are made at
// its opening: what is being done, the file's name and a bar that moves. It takes no keys nor
// clicks: what the user types meanwhile is let go when it closes.
#include "catalogue/dati/Avvio.h"
#include "platform/forms/forms.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace forms {
class InputDrop;
}

class QObject;

namespace catalogue {

class AggiornamentoIndici : public forms::Form {
public:
    AggiornamentoIndici();
    ~AggiornamentoIndici() override;

    // Shown at the first step, in front, the hourglass over it; then the bar at `fatto` of
    // `totale` and the file's name, painted as they stand (nothing else runs meanwhile: the
    // steps come while the file is being written).
    void Avanza(const QString& file, qint64 fatto, qint64 totale);
    // Closes the window, the keys and clicks given meanwhile let go.
    void Chiudi();

    forms::Label Label1{*this,
                        "Label1",
                        {120, 120, 6360, 255},
                        "Aggiornamento degli indici di ricerca dell'archivio in corso, attendere..."};
    forms::Label NomeFile{*this, "NomeFile", {120, 435, 6360, 255}};
    forms::PictureBox Riquadro{*this, "Riquadro", {120, 810, 6360, 345}};
    forms::Label Barra{Riquadro, "Barra", {0, 0, 0, 285}};
    forms::Label Percentuale{*this, "Percentuale", {120, 1260, 6360, 255}};

    // The bar's width in twips, as last drawn (tests).
    int LarghezzaBarra() const { return Barra.Width(); }

private:
    std::unique_ptr<forms::InputDrop> filtro_; // eats keys and clicks while the window stands
    QElapsedTimer ultimoDisegno_;
    int percento_ = -1;
};

// The start-up (InizializzaAmbiente) with this window on the screen while the indexes of a file are
// made, closed before anything else is asked.
EsitoAvvio InizializzaAmbiente();

} // namespace catalogue
