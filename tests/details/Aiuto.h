#pragma once
// Test support of the detail windows: the demo company with the article and detail state cleared,
// scripted message boxes, a fixed decimal separator and screenshots.

#include "model/ModelloAperto.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Posizione.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Scelte.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/Tasti.h"
#include "support/Ditta.h"
#include "support/screenshot.h"
#include "shared/servizi/StatoRicerca.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace aiuto {

// Start values again for the next case of a table run inside one test: the article and header,
// the lookups the detail windows leave behind.
inline void AzzeraDettagli(model::ModelloAperto& aperto)
{
    aperto.modello = {};
    shared::ricerche = {};
    shared::scelte = {};
    shared::ricerca = {};
}

// Demo company (or an empty one) with "." as decimal separator; the program state starts from the
// one reset.
template <bool Demo>
class Ditta : public ::testing::Test {
protected:
    void SetUp() override { shared::ImpostaSeparatoreDecimale("."); }
    void TearDown() override { shared::ImpostaSeparatoreDecimale(""); }
    testsupport::Ditta ditta{Demo};
    forms::ScriptedResponder risposte;
    // The model whose article the detail window edits, as the articles window hands it over.
    model::ModelloAperto aperto;
};
using ConDitta = Ditta<true>;
using ConDittaVuota = Ditta<false>;

// Saves the picture of the window under <build>/screenshots/NOME.png.
inline void Fotografa(forms::Form& f) { EXPECT_FALSE(testsupport::screenshot(f.widget(), f.Name()).isNull()); }

// A day as the date columns hold it.
inline double Giorno(const QDate& d) { return double(dao::zeroDate().daysTo(d)); }

// A freight bracket of kind `tipo` in the models database.
inline void Scaglione(int tipo, double peso, double importo)
{
    shared::avvio.DbDogana->execute("INSERT INTO ScaglioniNolo (NlTipo, NlPeso, NlImporto) VALUES (?, ?, ?)",
                                    {tipo, peso, importo});
}

struct RigaNolo {
    int tipo;
    double peso;
    double importo;
    bool operator==(const RigaNolo&) const = default;
};

// The brackets of kind `tipo` as stored, in the order of the table.
inline std::vector<RigaNolo> RigheNolo(int tipo)
{
    std::vector<RigaNolo> r;
    auto rs = shared::avvio.DbDogana->openSnapshot(
        "SELECT NlTipo, NlPeso, NlImporto FROM ScaglioniNolo WHERE NlTipo = ? ORDER BY rowid", {tipo});
    for (; !rs->eof(); rs->moveNext())
        r.push_back(
            {int(rs->field("NlTipo").toLong()), rs->field("NlPeso").toDouble(), rs->field("NlImporto").toDouble()});
    return r;
}

// A package type in the clients database.
inline void TipoColli(const QString& codice, const QString& descrizione, const QString& doganale, bool zero)
{
    shared::avvio.DbCompleto->execute("INSERT INTO TabellaTipoColli (TclCodice, TclDescrizioneLingua1, "
                                      "TclDescrizioneLingua6, TclAmmessoZeroValore) VALUES (?, ?, ?, ?)",
                                      {codice, descrizione, doganale, zero});
}

// The demo company with two package types more: one without a customs code, one whose
// description holds an apostrophe.
class ConTipiColli : public ConDitta {
protected:
    void SetUp() override
    {
        ConDitta::SetUp();
        TipoColli("XX", "SENZA DOGANA", "", false);
        TipoColli("AP", "L'ALTRO COLLO", "AP", false);
    }
};

} // namespace aiuto
