/*
 * Shows the article part of a declaration as a form with selectable fields. MostraDichiarazione
 * loads article 1 into sceltaCampi.Bolla, TestiCorpo turns the article and header records into
 * texts, and PopolaCampi puts them in the boxes. One index from 0 to 30 links a text, its
 * condensed flag, its place in PostiCorpo and its text box, so these must change together. The
 * declaration is shared through sceltaCampi, while the model's state and current article number
 * come from model::ultimoModello.
 */
#include "catalogue/RexCorpo.h"
#include "editor/DidascalieArticolo.h"

#include "editor/dati/ArticoliDati.h"
#include "editor/CaselleArticolo.h"
#include "catalogue/RexPiede.h"
#include "model/Modello.h"
#include "model/ModelloAperto.h"
#include "shared/finestre/Dialoghi.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/finestre/Palette.h"

namespace catalogue {

using model::RTrim;
using model::Trim;

namespace {

const QString Tilde = QStringLiteral("~");

// A line of box 31 or 44: a condensed row loses its "~"; trailing blanks dropped.
QString RigaCondensata(const QString& riga, bool& condensato)
{
    // Set on both paths, so the caller's earlier value does not matter. "~ABC  " gives "ABC" and
    // true; blanks at the start of a row are kept.
    condensato = riga.startsWith(Tilde);
    return RTrim(condensato ? riga.mid(1) : riga);
}

// The fiscal-code mention of box 44: "CF=", the two identifiers and the amount; "" without a
// first identifier.
QString MenzioneCodiceFiscale(const model::RecordTestata& t)
{
    if (Trim(t.BolCFPI1).isEmpty())
        return QString();
    QString m = QStringLiteral("CF=") + Trim(t.BolCFPI1);
    if (!Trim(t.BolCFPI2).isEmpty())
        m += QLatin1Char('-') + Trim(t.BolCFPI2);
    // An amount of zero is left out together with its dash. With identifiers A and B and no amount
    // the mention is "CF=A-B"; with A and an amount it is "CF=A-" followed by the amount.
    if (t.BolCFFatt > 0)
        m += QLatin1Char('-') + shared::FormattaImporto(t.BolCFFatt);
    return m;
}

} // namespace

// Works only from its arguments and shared::avvio, and fills texts 1 to 30; text 0 is not set. The
// plain fields are copied first, then the document mention and the fiscal-code mention may replace
// lines of box 44, in that order.
TestiArticolo TestiCorpo(const model::RecordArticolo& a, const model::RecordTestata& t, int statoModello,
                         int articoloCorrente, const QString& nazioneNazionale)
{
    TestiArticolo r;
    auto& s = r.testi;

    // Box 31, lines 1 to 8.
    const QString* righe31[] = {&a.Bol31Descrizione1.str(), &a.Bol31Descrizione2.str(), &a.Bol31Descrizione3.str(),
                                &a.Bol31Descrizione4.str(), &a.Bol31Descrizione5.str(), &a.Bol31Descrizione6.str(),
                                &a.Bol31Descrizione7.str(), &a.Bol31Descrizione8.str()};
    for (int k = 0; k < 8; ++k) {
        bool c = false;
        // Row k goes to text 5 + k, so the eight rows fill 5 to 12; box 44 follows at 13 to 17.
        s[size_t(5 + k)] = RigaCondensata(*righe31[k], c);
        r.condensato[size_t(5 + k)] = c;
    }

    s[1] = RTrim(a.Bol33Taric8);
    s[2] = RTrim(a.Bol33Taric2);
    s[3] = RTrim(a.Bol33Addizionale1);
    s[4] = RTrim(a.Bol33Addizionale2);
    // An article without a country of origin shows the national one passed by the caller.
    s[18] = a.Bol34POrigineA.vuoto() ? nazioneNazionale : RTrim(a.Bol34POrigineA);
    // In state 0 the second origin box repeats box 15 b of the header; in other states it is the
    // article's own.
    s[19] = statoModello == 0 ? t.Bol15CasellaB.str() : RTrim(a.Bol34POrigineB);
    s[20] = RTrim(a.Bol35Lordo);
    // The regime is split over two boxes: "4000" gives "40" and "00". A text of two characters or
    // fewer leaves the second box empty.
    s[21] = a.Bol37Regime.str().mid(0, 2);
    s[22] = a.Bol37Regime.str().mid(2, 2);
    s[23] = RTrim(a.Bol37RegimeSpeciale);
    s[24] = RTrim(a.Bol38Netto);
    s[25] = RTrim(a.Bol39Contingenti);
    s[26] = QString(); // box 40: never filled
    s[27] = RTrim(a.Bol41SecondaUnita);
    s[28] = RTrim(a.Bol42PrezzoArticolo);

    // Box 44, lines 1 to 5.
    const QString* righe44[] = {&a.Bol44Descrizione1.str(), &a.Bol44Descrizione2.str(), &a.Bol44Descrizione3.str(),
                                &a.Bol44Descrizione4.str(), &a.Bol44Descrizione5.str()};
    for (int k = 0; k < 5; ++k) {
        bool c = false;
        s[size_t(13 + k)] = RigaCondensata(RTrim(*righe44[k]), c);
        r.condensato[size_t(13 + k)] = c;
    }
    s[29] = RTrim(a.BolCoDiceMS);
    s[30] = RTrim(a.Bol46ValoreStatisticoTesto);

    // Document mention on line 5 of box 44.
    if (!Trim(t.BolDocCod).isEmpty() && articoloCorrente == 1) {
        s[17] = Trim(t.BolDocDes1) + QLatin1Char(' ') + Trim(t.BolDocDes2) + QLatin1Char(' ') + Trim(t.BolDocDes3) +
                QLatin1Char(' ') + Trim(t.BolDocDes4);
    } else if (!Trim(t.BolDocDes2).isEmpty() && a.Bol44Descrizione5.str().contains(t.BolDocDes2)) {
        s[17] = shared::avvio.Spazio;
    }

    // Fiscal-code mention on box 44.
    const QString menzione = MenzioneCodiceFiscale(t);
    if (menzione.isEmpty() || articoloCorrente != 1) {
        // Without a mention to show, or on an article other than the first, a line with "CF="
        // anywhere in it is blanked whole.
        for (int j = 13; j <= 17; ++j)
            if (s[size_t(j)].contains(QLatin1String("CF=")))
                s[size_t(j)] = shared::avvio.Spazio;
    } else {
        // Zero means no line found yet, as the lines run from 13 to 17. The first one that is
        // blank or already starts with "CF=" is taken: with 13 and 14 in use and 15 blank, the
        // mention goes to 15.
        int dove = 0;
        for (int j = 13; j <= 17 && !dove; ++j)
            if (Trim(s[size_t(j)]).isEmpty() || s[size_t(j)].startsWith(QLatin1String("CF=")))
                dove = j;
        if (!dove)
            dove = Trim(t.BolDocCod).isEmpty() ? 17 : 16;
        s[size_t(dove)] = menzione;
    }
    return r;
}

namespace {

struct Posto {
    int left, top, width, height;
};

// Left, top, width and height in twips, in the order of the text indices. Entry 0 is the box under
// caption 32, for which TestiCorpo gives no text.
constexpr std::array<Posto, 31> PostiCorpo{{
    {5685, 255, 465, 375},   {6135, 255, 1365, 375}, {7485, 255, 465, 375},   {7935, 255, 690, 375},
    {8610, 255, 690, 375},   {60, 390, 5595, 250},   {60, 660, 6000, 250},    {60, 930, 6000, 250},
    {60, 1200, 6000, 250},   {60, 1470, 6000, 250},  {60, 1740, 6000, 255},   {60, 2020, 6000, 250},
    {60, 2295, 6000, 250},   {90, 2880, 6000, 250},  {90, 3150, 7800, 250},   {90, 3420, 7800, 250},
    {60, 3690, 6210, 250},   {60, 3960, 6210, 250},  {6315, 885, 555, 375},   {7080, 885, 430, 375},
    {7485, 885, 1815, 375},  {6180, 1515, 375, 285}, {6540, 1515, 375, 285},  {6945, 1470, 555, 375},
    {7485, 1470, 1815, 375}, {9285, 1470, 735, 375}, {6135, 2055, 3885, 375}, {6135, 2640, 1815, 390},
    {7935, 2640, 2085, 390}, {7935, 3315, 780, 375}, {7935, 3900, 2085, 375},
}};

// True for the lines of boxes 31 and 44 and for the two halves of the regime; the constructor
// passes it on for each field.
bool RigaCorpo(int i) { return (i >= 5 && i <= 17) || i == 21 || i == 22; }

struct Didascalia {
    const char* testo;
    forms::Twips posto;
};

// The order matters: the constructor numbers the labels by position and gives the entries from
// kLettere34 on a different style. A new caption goes before "a", and kLettere34 rises with it.
const Didascalia EtichetteCorpo[] = {
    {editor::kDidascalieArticolo[editor::Didascalia31], {15, 30, 5685, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia32], {5685, 30, 465, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia33], {6135, 30, 3885, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia34], {6135, 615, 1365, 645}},
    {editor::kDidascalieArticolo[editor::Didascalia35], {7485, 615, 1815, 285}},
    {"", {9285, 615, 735, 285}},
    {editor::kDidascalieArticolo[editor::Didascalia37], {6135, 1245, 1365, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia38], {7485, 1245, 1815, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia39], {9285, 1245, 735, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia40], {6135, 1830, 3885, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia41], {6135, 2415, 1815, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia42], {7935, 2415, 2085, 240}},
    {editor::kDidascalieArticolo[editor::Didascalia44], {15, 2595, 6135, 240}},
    {editor::kDidascalieArticolo[editor::DidascaliaMS], {7935, 3030, 780, 285}},
    {editor::kDidascalieArticolo[editor::Didascalia46], {7935, 3675, 2085, 240}},
    // Box 34's sub-boxes a and b, each letter before its box: our lines run higher than the form's,
    // so a second line under the title would lie under the boxes.
    {"a", {6150, 945, 165, 255}},
    {"b", {6870, 945, 210, 255}},
};
// Position of "a" in EtichetteCorpo, after the 15 captions.
constexpr int kLettere34 = 15;

} // namespace

RexCorpo::RexCorpo() : SelezioneCampi(Parte::Corpo)
{
    Move(0, 0, 10050, 5085);
    for (forms::TextBox* f : {&Sfondo31, &Sfondo44, &Sfondo37})
        StileSfondo(*f, shared::palette::SfondoCasella);
    for (forms::TextBox* f : {&Grigio33, &Grigio36, &GrigioMS, &Grigio45})
        StileSfondo(*f, 0x808080);
    int n = 0;
    for (const Didascalia& e : EtichetteCorpo)
        StileEtichetta(Etichetta.add(n++, e.posto, QString::fromUtf8(e.testo)));
    // The letters a and b get no border, a transparent background and centred text, after
    // StileEtichetta has given them the common style.
    for (int i = kLettere34; i < n; ++i) {
        Etichetta[i].setBorderStyle(0);
        Etichetta[i].setBackStyle(0);
        Etichetta[i].setAlignment(2);
    }
    // Runs over all 31 places, including box 0, which PopolaCampi leaves without text.
    for (int i = 0; i <= 30; ++i) {
        const Posto& p = PostiCorpo[size_t(i)];
        AggiungiCampo(i, {p.left, p.top, p.width, p.height}, RigaCorpo(i));
    }
    CompletaFinestra(4340, {180, 1485, 2700, 4005});
}

void RexCorpo::MostraDichiarazione()
{
    // The lines of boxes 31 and 44 leave the small font of condensed rows shown before.
    for (int i = 0; i <= 30; ++i)
        Txt[i].setFont(QStringLiteral("Courier New"), 11.25);
    auto& tab = sceltaCampi.Bolla.tabelle;
    shared::ApriConRiprova([] { return model::ApriTabArticoli(sceltaCampi.Bolla.tabelle); });
    // The user may give up on the retry, so the table can still be closed here. If it is, or
    // article 1 is missing, the boxes keep their earlier texts.
    if (tab.TabArticoliAperta && editor::TrovaArticolo(tab, sceltaCampi.Bolla.modello.ChiaveModello, 1)) {
        // Takes no key: it reads the record that TrovaArticolo has just found, so the two calls
        // must stay in this order.
        model::LeggiArticolo(sceltaCampi.Bolla.modello, tab);
        PopolaCampi();
    }
    model::ChiudiTabArticoli(tab);
}

void RexCorpo::PopolaCampi()
{
    const auto& m = sceltaCampi.Bolla.modello;
    // The state and the article number are those of model::ultimoModello, so they must be up to
    // date before this call; the number decides whether the mentions of box 44 appear.
    const auto r = TestiCorpo(m.Articolo, m.Testata, model::ultimoModello.StatoModello,
                              model::ultimoModello.ArticoloCorrente, shared::avvio.NazioneNazionale);
    for (int i = 5; i <= 17; ++i) {
        Txt[i].setFont(QStringLiteral("Courier New"), r.condensato[size_t(i)] ? 7.5 : 11);
        // Every column of the line on screen, as the articles window holds it.
        if (const editor::RigaCorpo* riga = editor::CaselleCorpo().riga(i)) {
            Txt[i].setMaxLength(r.condensato[size_t(i)] ? riga->limiteCompresso : riga->limite);
            Txt[i].showWholeLength();
        }
    }
    // Comes after the loop above, so each line already has the font and the limit that suit its
    // condensed flag.
    for (int i = 1; i <= 30; ++i)
        Txt[i].setText(r.testi[size_t(i)]);
    // Letters are proposed only for an empty string, so a selection already made is not
    // overwritten.
    if (Stringa().vuoto()) {
        // Only the first 30 letters are proposed; the rest of the string stays blank.
        Stringa() = LetterePropostePerTesti(r.testi.data(), 30, sceltaCampi.RiquadriDistinta);
    }
    ColoraCampi();
}

} // namespace catalogue
