#include "editor/CaselleArticolo.h"

#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"

namespace editor {

using model::RecordArticolo;

QString NumeroVideo(const QString& testo)
{
    QString t = testo;
    const qsizetype p = t.indexOf(QLatin1Char('.'));
    if (p >= 0)
        t.replace(p, 1, shared::SeparatoreDecimale());
    return t;
}

namespace {

// A text field shown without its trailing blanks and written back trimmed as `scritto` trims. A
// text another program stored longer than the field is shown whole and kept while the box shows
// it unchanged.
#define ART_TESTO(campo, scritto)                                                                                      \
    [](const RecordArticolo& a) { return model::RTrim(model::TestoComeLetto(a, #campo, a.campo)); },                   \
        [](RecordArticolo& a, const QString& s) {                                                                      \
            const QString testo = scritto(s);                                                                          \
            a.campo = model::TestoRiscritto(a, #campo, testo);                                                         \
        }
// A number held as text: the locale's separator on screen, "." in the record. A stored value its
// field could not hold is shown whole, and kept as read while the box shows it unchanged.
#define ART_NUMERO(campo)                                                                                              \
    [](const RecordArticolo& a) { return NumeroVideo(model::RTrim(model::NumeroComeLetto(a, #campo, a.campo))); },     \
        ART_SCRIVI_NUMERO(campo)
#define ART_SCRIVI_NUMERO(campo)                                                                                       \
    [](RecordArticolo& a, const QString& s) {                                                                          \
        const QString scritto = shared::VirgolaPunto(shared::TrimSpazi(s));                                            \
        model::NumeroRiscritto(a, #campo, scritto);                                                                    \
        a.campo = scritto;                                                                                             \
    }
// A line of box 31 or 44: the walk takes off and puts back the condensed form's mark.
#define ART_RIGA(campo) ART_TESTO(campo, shared::RTrimSpazi)

constexpr int Sx = forms::vbLeftJustify;
constexpr int Dx = forms::vbRightJustify;
constexpr int Ce = forms::vbCenter;
constexpr int Maiu = shared::TastiMaiuscole;
constexpr int Cifre = shared::TastiNumeri;
constexpr int Dec = shared::TastiDecimali;

// The lines of boxes 31 and 44, one under the other: line k of each box.
constexpr int AltezzaRiga = 225;
constexpr forms::Twips Riga31(int k) { return {240, 285 + k * AltezzaRiga, 5640, AltezzaRiga}; }
// Box 44's first line, of 43 places, leaves its right part to boxes 41 and 42.
constexpr forms::Twips Riga44(int k) { return {240, 2565 + k * AltezzaRiga, k == 0 ? 6000 : 7380, AltezzaRiga}; }

// Box 46 as read: the text twin of the statistical value holds 14 characters, the value itself
// every digit: a twin filled to its width shows the value whole.
QString StatisticoMostrato(const RecordArticolo& a)
{
    const QString gemello =
        model::RTrim(model::NumeroComeLetto(a, "Bol46ValoreStatisticoTesto", a.Bol46ValoreStatisticoTesto));
    double letto = 0;
    if (gemello.size() < a.Bol46ValoreStatisticoTesto.larghezza ||
        (shared::LeggiNumero(gemello, letto) && letto == a.Bol46ValoreStatistico))
        return NumeroVideo(gemello);
    return NumeroVideo(model::campi::TestoIntero(a.Bol46ValoreStatistico));
}

// Box 32 as the record holds it: the whole number typed.
QString NumeroArticolo(const QString& testo)
{
    double numero = 0;
    shared::LeggiNumero(shared::TrimSpazi(testo), numero);
    return QString::number(qRound64(numero));
}

// The checks are one walk over the boxes by name, ControllaCaselleArticolo: the rows carry none.
std::vector<RigaCorpo> RigheCorpo()
{
    using shared::RTrimSpazi;
    using shared::TrimSpazi;
    // clang-format off
    return {
        {CasArticolo, {5940, 270, 600, 300}, 2, Cifre, false, [](const RecordArticolo& a) { return a.Bol32Articolo.rtrimmed(); },
         [](RecordArticolo& a, const QString& s) { a.Bol32Articolo = NumeroArticolo(s); }, nullptr, Ce},
        {CasTaric, {6540, 270, 1200, 300}, 8, Cifre, true, ART_TESTO(Bol33Taric8, TrimSpazi), nullptr, Sx},
        {CasTaric2, {7740, 270, 360, 300}, 2, Cifre, false, ART_TESTO(Bol33Taric2, TrimSpazi), nullptr, Ce},
        {CasAddizionale1, {8100, 270, 675, 300}, 4, Maiu, false, ART_TESTO(Bol33Addizionale1, TrimSpazi), nullptr, Sx},
        {CasAddizionale2, {8775, 270, 675, 300}, 4, Maiu, false, ART_TESTO(Bol33Addizionale2, TrimSpazi), nullptr, Sx},
        {CasDescrizione1, Riga31(0), 39, Maiu, false, ART_RIGA(Bol31Descrizione1), nullptr, Sx, 65},
        {CasDescrizione2, Riga31(1), 43, Maiu, false, ART_RIGA(Bol31Descrizione2), nullptr, Sx, 72},
        {CasDescrizione3, Riga31(2), 43, Maiu, false, ART_RIGA(Bol31Descrizione3), nullptr, Sx, 72},
        {CasDescrizione4, Riga31(3), 43, Maiu, false, ART_RIGA(Bol31Descrizione4), nullptr, Sx, 72},
        {CasDescrizione5, Riga31(4), 43, Maiu, false, ART_RIGA(Bol31Descrizione5), nullptr, Sx, 72},
        {CasDescrizione6, Riga31(5), 43, Maiu, false, ART_RIGA(Bol31Descrizione6), nullptr, Sx, 72},
        {CasDescrizione7, Riga31(6), 43, Maiu, false, ART_RIGA(Bol31Descrizione7), nullptr, Sx, 72},
        {CasDescrizione8, Riga31(7), 43, Maiu, false, ART_RIGA(Bol31Descrizione8), nullptr, Sx, 72},
        {CasMenzioni1, Riga44(0), 43, Maiu, false, ART_RIGA(Bol44Descrizione1), nullptr, Sx, 72},
        {CasMenzioni2, Riga44(1), 55, Maiu, false, ART_RIGA(Bol44Descrizione2), nullptr, Sx, 92},
        {CasMenzioni3, Riga44(2), 55, Maiu, false, ART_RIGA(Bol44Descrizione3), nullptr, Sx, 92},
        // Lines 4 and 5 are stored in columns of 73, as the suite's other programs read them: their
        // condensed form takes 72 and the mark.
        {CasMenzioni4, Riga44(3), 55, Maiu, false, ART_RIGA(Bol44Descrizione4), nullptr, Sx, 72},
        {CasMenzioni5, Riga44(4), 55, Maiu, false, ART_RIGA(Bol44Descrizione5), nullptr, Sx, 72},
        {CasOrigine, {6090, 840, 450, 300}, 3, Maiu, true, ART_TESTO(Bol34POrigineA, TrimSpazi), nullptr, Ce},
        {CasProvincia, {6690, 840, 450, 300}, 2, Maiu, true, ART_TESTO(Bol34POrigineB, TrimSpazi), nullptr, Ce},
        {CasLordo, {7140, 840, 1560, 300}, 11, Dec, false, ART_NUMERO(Bol35Lordo), nullptr, Dx},
        {CasRegime, {5940, 1410, 360, 300}, 2, Cifre, true, [](const RecordArticolo& a) { return a.Bol37Regime.str().left(2); }, nullptr, nullptr, Ce},
        {CasRegimePrec, {6300, 1410, 360, 300}, 2, Cifre, true, [](const RecordArticolo& a) { return a.Bol37Regime.str().mid(2, 2); }, nullptr, nullptr, Ce},
        {CasSpeciale, {6660, 1410, 480, 300}, 3, Cifre, false, ART_TESTO(Bol37RegimeSpeciale, RTrimSpazi), nullptr, Ce},
        {CasNetto, {7140, 1410, 1560, 300}, 11, Dec, false, ART_NUMERO(Bol38Netto), nullptr, Dx},
        {CasContingenti, {8700, 1410, 1320, 300}, 4, Maiu, false, ART_TESTO(Bol39Contingenti, TrimSpazi), nullptr, Sx},
        {CasDocPrecedente, {5940, 1980, 4080, 300}, 35, Maiu, false, [](const RecordArticolo& a) { return a.Bol40PrecAllibramento.trimmed(); },
         [](RecordArticolo& a, const QString& s) { a.Bol40PrecAllibramento = RTrimSpazi(s); }, nullptr, Sx},
        {CasUnita, {6270, 2490, 1740, 300}, 12, Dec, false, ART_NUMERO(Bol41SecondaUnita), nullptr, Dx},
        {CasPrezzo, {8010, 2490, 2010, 300}, 14, Dec, true, ART_NUMERO(Bol42PrezzoArticolo), nullptr, Dx},
        {CasCodiceMS, {7680, 3120, 600, 300}, 3, Maiu, false, ART_TESTO(BolCoDiceMS, RTrimSpazi), nullptr, Sx},
        {CasStatistico, {8280, 3120, 1740, 300}, 12, Cifre, false, StatisticoMostrato, ART_SCRIVI_NUMERO(Bol46ValoreStatisticoTesto), nullptr, Dx},
    };
    // clang-format on
}

#undef ART_TESTO
#undef ART_NUMERO
#undef ART_SCRIVI_NUMERO
#undef ART_RIGA

} // namespace

const CaselleFinestraCorpo& CaselleCorpo()
{
    static const CaselleFinestraCorpo caselle(RigheCorpo());
    return caselle;
}

} // namespace editor
