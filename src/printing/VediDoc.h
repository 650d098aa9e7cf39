#pragma once
// The document viewer: the print file of a declaration as it will print, condensed stretches
// smaller, with zoom, unlocking and font changes, a print of the whole text or of the selection
// on the current printer, and a save as rich text.
#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "platform/os/newfile.h"
#include "printing/LavoroStampa.h"
#include "shared/finestre/TastiFinestra.h"

#include <QString>
#include <vector>

namespace printing {

// Writes the copy of a print file without its "~" marks (the same path followed by "~"; where a
// file of the user's stands there, the first free of the print file's name with "_1" to "_99" and
// "~"), reading the Windows-1252 bytes one by one: CR ends a line (written CR LF), LF is dropped,
// and each "~" records the position (from 1, in the copy, a line end counting two) of the
// character that comes next. The copy is whole or not written, never over a file (os::NewFile);
// `copia`, when given, is the copy written, which only it removes (NewFile::removeNamed). False
// when the file cannot be read or the copy written; the text without the marks goes to
// `senzaSegni` whenever the file was read.
bool CopiaSenzaSegni(const QString& file, std::vector<qint64>& posizioni, QByteArray* senzaSegni = nullptr,
                     os::NewFile* copia = nullptr);

class VediDoc : public forms::Form {
public:
    // The viewer of the print file of `lavoro`; its own print runs on that job.
    explicit VediDoc(LavoroStampa& lavoro);
    ~VediDoc() override;

    forms::Menu Mv_end{*this, "Mv_end", "&Uscita"};
    forms::Menu Mv_save{*this, "Mv_save", "&Salva con nome"};
    forms::Menu Mv_prt{*this, "Mv_prt", "stam&Pa"};
    forms::Menu Mv_piu{*this, "Mv_piu", "&+ Caratteri grandi"};
    forms::Menu Mv_men{*this, "Mv_men", "&- Caratteri piccoli"};
    forms::Menu Mv_mod{*this, "Mv_mod", "&Modifica"};
    forms::Menu Mv_font{*this, "Mv_font", "&Font"};
    forms::RichTextBox RichTextBox1{*this, "RichTextBox1", {10, 10, 11000, 8000}};

    // Marker positions of the copy in order: 2k-1 the start, 2k the end of the k-th condensed
    // stretch.
    const std::vector<qint64>& PosizioniCompressi() const { return posizioni_; }
    // The base size in ten-thousandths of a point (exact steps of 0.75 points).
    int DimensioneCarattere() const { return dimensione_; }
    int Zoom() const;
    const QString& SegnoModifica() const { return segnoModifica_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CaricaDocumento();
    void RiduciCompressi();
    void MostraTitolo();
    void Uscita();
    void Salva();
    void Stampa();
    void Ingrandisci(int passo);
    void Modifica();
    void Carattere();

    std::vector<qint64> posizioni_;
    int dimensione_ = 105000;
    QString titoloDocumento_;
    QString segnoModifica_;
    LavoroStampa& lavoro_;
    shared::TastiFinestra tasti_;
};

// Shows the viewer modally on the print file FileStampa of `lavoro` (a print in mode "V"): the
// file and the "~" copy the viewer wrote are deleted once it is loaded.
void VisualizzaDocumento(LavoroStampa& lavoro);

} // namespace printing
