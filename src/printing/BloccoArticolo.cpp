/*
 * Prints one article of a declaration as a fixed block of text lines. StampaArticolo reads the
 * article and its duties into the shared model, adds the duties to the job's summary and has
 * PreparaArticolo rewrite the fields in place as they must appear. ComponiRigaArticolo then builds
 * each line from two tables, one for the descriptions and one for the fields beside them. A line
 * goes out either in its normal form or, when its description is marked with "~" or too wide, in
 * three condensed forms. Preparation must come before composition, which takes the fields as it
 * finds them.
 */
#include "printing/BloccoArticolo.h"

#include "model/Articolo.h"
#include "model/Colonne.h"
#include "model/Tributi.h"
#include "platform/os/columns.h"
#include "printing/dati/ArticoliStampati.h"
#include "shared/servizi/Formato.h"

#include <cmath>

namespace printing {

namespace {

using model::RecordArticolo;
using VA = ValoriArticolo;

bool SenzaTesto(const QString& testo) { return shared::TrimSpazi(testo).isEmpty(); }

// The stored number `testo` (as read) in its box of `larghezza` columns as the box holds it,
// right-aligned: its text as formatted, or the stored value rounded once to what the box holds.
template <int N>
void NumeroInRiquadro(model::Testo<N>& campo, const QString& testo, const QString& formattato, int larghezza,
                      const QString& riquadro, QStringList* nonInteri)
{
    // Text that cannot be read as a number becomes NaN. The notice then quotes the formatted text
    // instead of a value: "RIQUADRO 35 DELL'ARTICOLO 2: ", that text, and what was printed.
    double valore = 0;
    if (!shared::LeggiNumero(QVariant(testo), valore))
        valore = std::nan("");
    const NumeroRiquadro r = NumeroNelRiquadro(formattato, valore, larghezza);
    campo = shared::AllineaDestra(r.testo, larghezza);
    if (!r.intero && nonInteri)
        *nonInteri << (std::isnan(valore) ? riquadro + QStringLiteral(": ") + formattato.trimmed() + kStampato + r.testo
                                          : VoceNumeroNonIntero(riquadro, valore, r.testo));
}

const DescrizioneArticolo kDescrizioni[] = {
    {1, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione1.str(); }, 39, 1},
    {2, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione2.str(); }, 43, 0},
    {3, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione3.str(); }, 43, 4},
    {4, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione4.str(); }, 43, 0},
    {5, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione5.str(); }, 43, 3},
    {6, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione6.str(); }, 43, 0},
    {7, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione7.str(); }, 43, 3},
    {8, [](const RecordArticolo& a) -> const QString& { return a.Bol31Descrizione8.str(); }, 43, 0},
    {9, [](const RecordArticolo& a) -> const QString& { return a.Bol44Descrizione1.str(); }, 43, 2},
    {10, [](const RecordArticolo& a) -> const QString& { return a.Bol44Descrizione2.str(); }, 55, 0},
    {11, [](const RecordArticolo& a) -> const QString& { return a.Bol44Descrizione3.str(); }, 55, 3},
    {12, [](const RecordArticolo& a) -> const QString& { return a.Bol44Descrizione4.str(); }, 43, 0},
    {13, [](const RecordArticolo& a) -> const QString& { return a.Bol44Descrizione5.str(); }, 43, 14},
};

// Columns count from 1. Within a line the entries must go from left to right, because
// ComponiRigaArticolo takes the first one found as the start of the fields in a condensed row.
const CampoRiga<VA> kCampi[] = {
    {1, 40, 3, [](const VA& v) { return v.numero; }},
    {1, 46, 8, [](const VA& v) { return v.a.Bol33Taric8.str(); }},
    {1, 55, 2, [](const VA& v) { return v.a.Bol33Taric2.str(); }},
    {1, 58, 4, [](const VA& v) { return v.a.Bol33Addizionale1.str(); }},
    {1, 63, 4, [](const VA& v) { return v.a.Bol33Addizionale2.str(); }},
    {3, 47, 3, [](const VA& v) { return v.a.Bol34POrigineA.str(); }},
    {3, 52, 2, [](const VA& v) { return v.a.Bol34POrigineB.str(); }},
    {3, 55, 11, [](const VA& v) { return v.a.Bol35Lordo.str(); }},
    {5, 46, 4, [](const VA& v) { return v.a.Bol37Regime.str(); }},
    {5, 52, 3, [](const VA& v) { return v.a.Bol37RegimeSpeciale.str(); }},
    {5, 57, 11, [](const VA& v) { return v.a.Bol38Netto.str(); }},
    {5, 69, 5, [](const VA& v) { return v.a.Bol39Contingenti.str(); }},
    {7, 46, 35, [](const VA& v) { return v.a.Bol40PrecAllibramento.str(); }},
    {9, 46, 12, [](const VA& v) { return v.a.Bol41SecondaUnita.str(); }},
    {11, 59, 3, [](const VA& v) { return v.a.BolCoDiceMS.str(); }},
    {13, 58, 14, [](const VA& v) { return v.a.Bol46ValoreStatisticoTesto.str(); }},
};

} // namespace

std::span<const DescrizioneArticolo> DescrizioniArticolo() { return kDescrizioni; }
std::span<const CampoRiga<ValoriArticolo>> CampiArticolo() { return kCampi; }

RigaArticolo ComponiRigaArticolo(int riga, const ValoriArticolo& v)
{
    // `riga` is not checked here: the caller must pass 1 to 13.
    const DescrizioneArticolo& d = kDescrizioni[riga - 1];
    const QString& testo = d.testo(v.a);
    std::vector<Pezzo> altri;
    for (const CampoRiga<VA>& c : kCampi)
        if (c.riga == riga)
            altri.push_back({c.colonna, c.larghezza, c.valore(v)});

    RigaArticolo r;
    // The normal form is built even for a condensed line, since the fields of the other two forms
    // are cut out of it.
    std::vector<Pezzo> normale{{1, d.larghezza, os::leftColumns(testo, d.larghezza).toString()}};
    normale.insert(normale.end(), altri.begin(), altri.end());
    r.normale = ComponiRiga(normale);
    // A line stored normal but longer than the normal pitch holds (written by another program, or
    // a line 4 or 5 of box 44, which the window takes 55 long) prints condensed: never cut.
    const QString senzaCoda = shared::RTrimSpazi(testo);
    const bool lunga = !testo.startsWith(QLatin1Char('~')) && os::columnCount(senzaCoda) > d.larghezza;
    if (!testo.startsWith(QLatin1Char('~')) && !lunga)
        return r;

    r.compressa = true;
    // The stored width kept, so that the fields after it keep their place.
    const QString compresso = lunga ? os::padColumns(QLatin1Char('~') + senzaCoda, os::storedLength(testo)) : testo;
    r.testoCompresso = compresso;
    // With no fields beside it the description is the whole row, so the normal-pitch form has
    // nothing to show but a blank.
    if (altri.empty()) {
        r.file = compresso + QLatin1Char('~');
        r.stampante = QStringLiteral(" ");
        return r;
    }
    // The other fields keep their gaps, after the blanks of the line.
    // Cut by columns: the description part may hold an emoji or a letter with combining accents.
    const QString campi = r.normale.mid(os::positionOfColumn(r.normale, altri.front().colonna - 1));
    // The stored text at its full width in columns (its field's width, os::storedLength), whatever
    // wide or combining characters it holds: the fields after it keep their place.
    r.file = os::fitColumns(compresso, os::storedLength(compresso)) + QLatin1Char('~') +
             QString(d.spaziFile, QLatin1Char(' ')) + campi;
    r.stampante = QString(d.larghezza, QLatin1Char(' ')) + r.normale.mid(os::positionOfColumn(r.normale, d.larghezza));
    return r;
}

QString TestoCointestatari(const model::RecordTestata& t)
{
    if (SenzaTesto(t.BolCFPI1))
        return QString();
    // The second code and the amount are independent: "CF=A-B-1500" with both, "CF=A-1500" without
    // the second code.
    QString testo = QStringLiteral("CF=") + t.BolCFPI1;
    if (!SenzaTesto(t.BolCFPI2))
        testo += QLatin1Char('-') + t.BolCFPI2;
    if (t.BolCFFatt > 0)
        testo += QLatin1Char('-') + TestoNumero(t.BolCFFatt);
    return testo;
}

void PreparaArticolo(model::RecordArticolo& a, model::RecordTributi& tributi, int articolo,
                     const model::RecordTestata& t, QStringList* nonInteri)
{
    const QString dove = QStringLiteral(" DELL'ARTICOLO ") + QString::number(articolo);
    // Masses never filled stay blank.
    const QString lordo = model::NumeroComeLetto(a, "Bol35Lordo", a.Bol35Lordo.str());
    // The value as read is taken into a local first, because this call overwrites the field with
    // the aligned text.
    NumeroInRiquadro(a.Bol35Lordo, lordo, shared::FormattaDecimali(lordo, 1), 11, QStringLiteral("RIQUADRO 35") + dove,
                     nonInteri);
    const QString netto = model::NumeroComeLetto(a, "Bol38Netto", a.Bol38Netto.str());
    NumeroInRiquadro(a.Bol38Netto, netto, shared::FormattaDecimali(netto, 1), 11, QStringLiteral("RIQUADRO 38") + dove,
                     nonInteri);
    const QString unita = model::NumeroComeLetto(a, "Bol41SecondaUnita", a.Bol41SecondaUnita.str());
    // A second unit of "0" prints as an empty box, not as a zero.
    NumeroInRiquadro(a.Bol41SecondaUnita, unita,
                     shared::TrimSpazi(unita) == QLatin1String("0") ? QString() : shared::FormattaDecimali(unita, 0),
                     11, QStringLiteral("RIQUADRO 41") + dove, nonInteri);
    // The box's text twin is read from the number, which holds it whole.
    QString valore = a.Bol46ValoreStatisticoTesto.str();
    double mostrato = 0;
    // The number wins when it is not 0 and the text is unreadable or differs: with 1234567 in the
    // number and "1234" in the text, 1234567 is printed. A number of 0 leaves the text as it is.
    if (a.Bol46ValoreStatistico != 0 &&
        (!shared::LeggiNumero(QVariant(valore), mostrato) || mostrato != a.Bol46ValoreStatistico))
        valore = model::campi::TestoIntero(a.Bol46ValoreStatistico);
    NumeroInRiquadro(a.Bol46ValoreStatisticoTesto, valore, shared::FormattaNumero(valore, 1), 14,
                     QStringLiteral("RIQUADRO 46") + dove, nonInteri);
    // A total of exactly "0" prints blank.
    if (tributi.Bol47TotaleImporto.trimmed() == QLatin1String("0"))
        tributi.Bol47TotaleImporto.pulisci();
    else
        tributi.Bol47TotaleImporto = shared::AllineaDestra(shared::VirgolaPunto(tributi.Bol47TotaleImporto.str()), 11);

    // The header's document on article 1; a request line elsewhere is not printed.
    const bool documento = !SenzaTesto(t.BolDocCod);
    if (documento && articolo == 1) {
        a.Bol44Descrizione5 = shared::TrimSpazi(t.BolDocDes1) + QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes2) +
                              QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes3) + QLatin1Char(' ') +
                              shared::TrimSpazi(t.BolDocDes4);
    } else if (a.Bol44Descrizione5.str().contains(QLatin1String("CHIEDE "))) {
        a.Bol44Descrizione5.pulisci();
    }

    // The co-holders on article 1 only.
    const QString cointestatari = TestoCointestatari(t);
    model::Testo<73>* brevi[] = {&a.Bol44Descrizione1, &a.Bol44Descrizione4, &a.Bol44Descrizione5};
    model::Testo<93>* lunghe[] = {&a.Bol44Descrizione2, &a.Bol44Descrizione3};
    if (articolo == 1 && !cointestatari.isEmpty()) {
        const auto libera = [](const QString& s) { return SenzaTesto(s) || s.startsWith(QLatin1String("CF=")); };
        // The first free line in box order; else line 5, or 4 beside the document line.
        if (libera(a.Bol44Descrizione1))
            a.Bol44Descrizione1 = cointestatari;
        else if (libera(a.Bol44Descrizione2))
            a.Bol44Descrizione2 = cointestatari;
        else if (libera(a.Bol44Descrizione3))
            a.Bol44Descrizione3 = cointestatari;
        else if (libera(a.Bol44Descrizione4))
            a.Bol44Descrizione4 = cointestatari;
        else if (libera(a.Bol44Descrizione5) || !documento)
            a.Bol44Descrizione5 = cointestatari;
        else
            a.Bol44Descrizione4 = cointestatari;
    } else {
        // On other articles, or without co-holders, a line holding "CF=" at any position is
        // cleared whole, including other text on it.
        for (model::Testo<73>* r : brevi)
            if (r->str().contains(QLatin1String("CF=")))
                r->pulisci();
        for (model::Testo<93>* r : lunghe)
            if (r->str().contains(QLatin1String("CF=")))
                r->pulisci();
    }
}

void StampaArticolo(LavoroStampa& lavoro, int articolo)
{
    model::ModelloAperto& aperto = lavoro.aperto;
    model::Modello& m = aperto.modello;
    // The model's article record is reused, so it is emptied first: values of the article printed
    // before must not show through.
    model::PulisciArticolo(m);
    LeggiArticoloStampato(m, aperto.tabelle, articolo);
    LeggiTributiStampati(m, aperto.tabelle, articolo);
    // Summed from the duties as read, before PreparaArticolo turns the total into aligned text.
    for (int k = 1; k <= model::LineeTributi; ++k)
        SommaTributoArticolo(lavoro.dati, m.TributiArticolo, k);

    PreparaArticolo(m.Articolo, m.TributiArticolo, articolo, m.Testata, &lavoro.NumeriNonInteri);
    // Condensed rows start at the same left margin as normal ones.
    lavoro.motore.MargineCompresso = lavoro.motore.MargineSinistro;

    // Holds a reference to the model's record, so it sees the prepared fields. Article 7 is
    // numbered "  7".
    const ValoriArticolo v{m.Articolo, shared::AllineaDestra(QString::number(articolo), 3)};
    StampaRiga(lavoro, QString());
    for (int riga = 1; riga <= 13; ++riga) {
        const RigaArticolo r = ComponiRigaArticolo(riga, v);
        if (!r.compressa) {
            StampaRiga(lavoro, r.normale);
            continue;
        }
        // The same row in three forms, one for each output; the condensed call gets the
        // description alone, as the fields beside it are in the other two.
        StampaRigaFile(lavoro, r.file);
        StampaRigaWin(lavoro, r.stampante);
        StampaRigaCompressa(lavoro, r.testoCompresso, 0);
    }
}

} // namespace printing
