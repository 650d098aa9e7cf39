/*
 * Builds the table that ties the footer window's boxes to the model. A row gives a box its place,
 * typing limit, key kind and lookup flag, a function that reads its text from the model and, where
 * the box can be stored on its own, a function that writes it back. Data goes from the footer
 * record through the reader to the screen and returns through the writer; amounts and dates take
 * the locale's form on the way out. The row functions capture nothing and receive the model as an
 * argument, so one table, built at the first call of CasellePiede, serves whichever model is open.
 */
#include "editor/CasellePiede.h"

#include "shared/servizi/Formato.h"
#include "shared/servizi/Separatore.h"
#include "shared/servizi/StatoRicerca.h"

#include <QLocale>
#include <charconv>

namespace editor {

namespace {

using model::RTrim;
using model::Trim;

// A number as text in the locale's form: the shortest digits that read back as the same value.
QString NumeroLocale(double valore)
{
    // The digits go to a local buffer because std::to_chars allocates nothing and ignores the
    // locale, so the text has the same form on every machine until the separator is replaced
    // below.
    char buffer[64];
    // The fixed format keeps an exponent out of the box: 1000000 gives "1000000", not "1e+06", and
    // 1500.5 gives "1500.5" without padding zeros.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valore, std::chars_format::fixed);
    // std::to_chars writes no terminating zero, so the length has to come from the end pointer it
    // returns.
    QString testo = QString::fromLatin1(buffer, int(r.ptr - buffer));
    // The only point in the text is the decimal one, as no thousands separators are written; with
    // a comma as the locale's separator, 1500.5 is shown as "1500,5".
    return testo.replace(QLatin1Char('.'), shared::SeparatoreDecimale());
}

// A date as the locale's short form; nothing for the zero date.
QString DataBreve(const QDate& data) { return shared::TestoData(data, QLocale().dateFormat(QLocale::ShortFormat)); }

// A line of box B: a compressed line is stored with a leading "~" (a longer stored line is shown
// whole).
QString RigaMostrataB(const QString& s) { return RTrim(s.startsWith(QLatin1Char('~')) ? s.mid(1) : s); }

// Box D's time limit: blank when the header has no limit date.
QString DataLimite(const model::Modello& m)
{
    // The header's date only decides whether a limit is shown; the date displayed is the one in
    // shared::ricerca. A change to how the limit is set has to keep both in step.
    const QDate& limite = m.Testata.BolDataLimite;
    // The blank result is eight spaces, not an empty string, so a test on this box's text must
    // trim it first. The row has no writer, and these spaces do not reach the record through it.
    if (shared::TestoData(limite).isEmpty())
        return QString(8, QLatin1Char(' '));
    // Shown in the locale's short form, like the date of box 54, which also comes from
    // shared::ricerca and not from the record.
    return DataBreve(shared::ricerca.DataLimiteLavoro);
}

// Box D's second signature: the document released, when the header names one.
QString FirmaD2(const model::Modello& m)
{
    // Three sources are tried in order: the released document when its code is filled, then the
    // model's own document line, then the stored signature. The row's writer stores whatever the
    // box holds in BolDFirma2, so a composed text becomes the stored signature once the box is
    // written back.
    const model::RecordTestata& t = m.Testata;
    // The code only opens this case and is not part of the text. With parts "A", "12" and "X" the
    // box shows "RILASCIATO A 12 X"; a blank part still leaves its separating space, so "A", ""
    // and "X" give two spaces in a row.
    if (!Trim(t.BolDocCod).isEmpty())
        return QStringLiteral("RILASCIATO ") + Trim(t.BolDocDes2) + QLatin1Char(' ') + Trim(t.BolDocDes3) +
               QLatin1Char(' ') + Trim(t.BolDocDes4);
    // Without a code, a signature that still contains the document's first part is replaced by the
    // line kept in the model. The test for a blank part must come first: contains() is true for an
    // empty string, and any stored signature would otherwise be replaced.
    if (!Trim(t.BolDocDes2).isEmpty() && m.Piede.BolDFirma2.str().contains(Trim(t.BolDocDes2)))
        return m.RigaDocumentoPiede;
    // No document is involved here, so the signature is shown as stored, less its trailing blanks.
    return RTrim(m.Piede.BolDFirma2.str());
}

// Turns the text of the guarantee's amount box into the number kept in the footer record, the way
// back from NumeroLocale. The text passes through NullNum before it is read.
double ImportoGaranzia(const QString& testo)
{
    // Starting from 0 gives the function a defined result even when LeggiNumero stores nothing.
    double importo = 0;
    shared::LeggiNumero(shared::NullNum(testo), importo);
    return importo;
}

// A text field of the footer record: trailing blanks removed ('R') or both sides ('T'), shown
// and written back alike.
// A text another program stored longer than the field is shown whole and kept while the box shows
// it unchanged.
// (`colonna`: the field's column, its name where the field is no entry of a list.)
#define TESTO(campo, colonna, modo)                                                                                    \
    [](const model::Modello& m) {                                                                                      \
        const QString testo = model::TestoComeLetto(m.Piede, colonna, m.Piede.campo.str());                            \
        return modo == 'T' ? Trim(testo) : RTrim(testo);                                                               \
    },                                                                                                                 \
        [](model::Modello& m, const QString& s) {                                                                      \
            const QString testo = modo == 'T' ? Trim(s) : RTrim(s);                                                    \
            m.Piede.campo = model::TestoRiscritto(m.Piede, colonna, testo);                                            \
        }
// The field's own name serves as its column name, so CAMPO(BolDPiombi, 'T') looks up "BolDPiombi".
// An entry of a list cannot use it, since the name would become "BolGarNum[1]"; those rows call
// TESTO and spell the column out.
#define CAMPO(campo, modo) TESTO(campo, #campo, modo)
// Reads a line of box B and leaves the writer null. The stored text is fetched first and the mark
// removed afterwards, so a stored "~ABC" is shown as "ABC" and the box alone no longer tells
// whether its line was compressed.
#define RIGA_B(campo)                                                                                                  \
    [](const model::Modello& m) {                                                                                      \
        return RigaMostrataB(model::TestoComeLetto(m.Piede, #campo, m.Piede.campo.str()));                             \
    },                                                                                                                 \
        nullptr
// The index k picks both the entry of Bol51Ufficio and the matching stored text, so the two must
// stay equal; the rows use 1 to 6. The writer is null because closing the gaps needs the six boxes
// together: the entry for box 3 depends on whether boxes 1 and 2 are filled.
#define TRANSITO(k)                                                                                                    \
    [](const model::Modello& m) {                                                                                      \
        return RTrim(model::TestoComeLetto(m.Piede, "Bol51Ufficio", m.Piede.Bol51Ufficio[k].str(), k));                \
    },                                                                                                                 \
        nullptr

// Heights: a single box has a border, the lines of a box of several lines have none.
constexpr int Singola = 375;
// Lines of one group start 270 twips apart (360, 630, 900 in box B), so a height of 250 leaves 20
// twips between them. A greater height has to be weighed against that step.
constexpr int Linea = 250;
// Used by every row but the guarantee code, which takes TastiNumeri; the amount box has it too,
// although its text is read back as a number.
constexpr int Maiuscole = shared::TastiMaiuscole;

// The checks are one walk over the boxes by name, ControllaCasellePiede: the rows carry none.
std::vector<RigaPiede> RighePiede()
{
    // clang-format off
    return {
        {cpB1, {5580, 360, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione1), nullptr},
        {cpB2, {5580, 630, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione2), nullptr},
        {cpB3, {5580, 900, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione3), nullptr},
        {cpB4, {5580, 1170, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione4), nullptr},
        {cpB5, {5580, 1440, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione5), nullptr},
        {cpB6, {5580, 1710, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione6), nullptr},
        {cpB7, {5580, 1980, 4875, Linea}, 35, Maiuscole, false, RIGA_B(BolBDescrizione7), nullptr},
        {cpObbligatoN, {3600, 2250, 2355, Singola}, 16, Maiuscole, false, CAMPO(Bol50ObbligatoPiva, 'T'), nullptr},
        {cpObbligato1, {900, 2655, 4245, Linea}, 30, Maiuscole, false, CAMPO(Bol50Descrizione1, 'R'), nullptr},
        {cpObbligato2, {900, 2925, 4245, Linea}, 30, Maiuscole, false, CAMPO(Bol50Descrizione2, 'R'), nullptr},
        {cpObbligato3, {900, 3195, 6315, Linea}, 45, Maiuscole, false, CAMPO(Bol50Descrizione3, 'R'), nullptr},
        {cpFirma1, {5175, 2655, 2040, Linea}, 15, Maiuscole, false, CAMPO(Bol50Firma1, 'R'), nullptr},
        {cpFirma2, {5175, 2925, 2040, Linea}, 15, Maiuscole, false, CAMPO(Bol50Firma2, 'R'), nullptr},
        {cpRappresentante, {2025, 3510, 5190, Linea}, 37, Maiuscole, false, CAMPO(Bol50Rappresentante, 'R'), nullptr},
        {cpLuogo50, {2025, 3780, 5190, Linea}, 37, Maiuscole, false, CAMPO(Bol50Luogo, 'R'), nullptr},
        {cpPartenza1, {7290, 2655, 3165, Linea}, 23, Maiuscole, false, CAMPO(BolCDescrizione1, 'R'), nullptr},
        {cpPartenza2, {7290, 2925, 3165, Linea}, 23, Maiuscole, false, CAMPO(BolCDescrizione2, 'R'), nullptr},
        {cpPartenza3, {7290, 3195, 3165, Linea}, 23, Maiuscole, false, CAMPO(BolCDescrizione3, 'R'), nullptr},
        {cpPartenza4, {7290, 3465, 3165, Linea}, 23, Maiuscole, false, CAMPO(BolCDescrizione4, 'R'), nullptr},
        {cpPartenza5, {7290, 3735, 3165, Linea}, 23, Maiuscole, false, CAMPO(BolCDescrizione5, 'R'), nullptr},
        {cpTransito1, {630, 4050, 1680, Singola}, 12, Maiuscole, true, TRANSITO(1), nullptr},
        {cpTransito2, {2295, 4050, 1680, Singola}, 12, Maiuscole, true, TRANSITO(2), nullptr},
        {cpTransito3, {3960, 4050, 1680, Singola}, 12, Maiuscole, true, TRANSITO(3), nullptr},
        {cpTransito4, {5625, 4050, 1635, Singola}, 12, Maiuscole, true, TRANSITO(4), nullptr},
        {cpTransito5, {7245, 4050, 1615, Singola}, 12, Maiuscole, true, TRANSITO(5), nullptr},
        {cpTransito6, {8835, 4050, 1665, Singola}, 12, Maiuscole, true, TRANSITO(6), nullptr},
        {cpGaranzia1, {840, 4420, 6045, Singola}, 43, Maiuscole, false, CAMPO(Bol52Garanzia, 'R'), nullptr},
        {cpGaranzia2, {840, 4760, 6045, Singola}, 43, Maiuscole, false, CAMPO(Bol52Garanzia2, 'R'), nullptr},
        {cpGaranziaCodice, {6885, 4770, 420, Singola}, 2, shared::TastiNumeri, false, CAMPO(Bol52GaranziaCoDice, 'R'), nullptr},
        {cpDestinazione, {7290, 4770, 3210, Singola}, 23, Maiuscole, true, CAMPO(Bol53UfficioDestinazione, 'R'), nullptr},
        {cpLuogo54, {7830, 5175, 2670, Singola}, 18, Maiuscole, false, CAMPO(Bol54Luogo, 'R'), nullptr},
        {cpData54, {7830, 5535, 2670, Singola}, 20, Maiuscole, false,
         [](const model::Modello&) { return DataBreve(shared::ricerca.DataLavoro); }, nullptr, nullptr},
        {cpDichiarante1, {6975, 6210, 3480, Linea}, 25, Maiuscole, false, CAMPO(Bol54Firma1, 'R'), nullptr},
        {cpDichiarante2, {6975, 6480, 3480, Linea}, 25, Maiuscole, false, CAMPO(Bol54Firma2, 'R'), nullptr},
        {cpDichiarante3, {6975, 6750, 3480, Linea}, 25, Maiuscole, false, CAMPO(Bol54Firma3, 'R'), nullptr},
        {cpDichiarante4, {6975, 7020, 3480, Linea}, 25, Maiuscole, false, CAMPO(Bol54Firma4, 'R'), nullptr},
        {cpDichiarante5, {6975, 7290, 3480, Linea}, 25, Maiuscole, false, CAMPO(Bol54Firma5, 'R'), nullptr},
        {cpRisultato, {810, 5400, 3795, Linea}, 28, Maiuscole, false, CAMPO(BolDRisultato, 'R'), nullptr},
        {cpPiombi, {1080, 5670, 2940, Linea}, 24, Maiuscole, false, CAMPO(BolDPiombi, 'T'), nullptr},
        {cpMarche, {810, 5940, 4020, Linea}, 30, Maiuscole, false, CAMPO(BolDMarche, 'R'), nullptr},
        {cpDataLimite, {810, 6210, 1455, Linea}, 10, Maiuscole, false, DataLimite, nullptr, nullptr},
        {cpFirmaD1, {810, 6480, 4020, Linea}, 30, Maiuscole, false, CAMPO(BolDFirma1, 'R'), nullptr},
        {cpFirmaD2, {810, 6750, 4020, Linea}, 30, Maiuscole, false, FirmaD2,
         [](model::Modello& m, const QString& s) { m.Piede.BolDFirma2 = RTrim(s); }, nullptr},
        {cpFirmaD3, {810, 7020, 4020, Linea}, 30, Maiuscole, false, CAMPO(BolDFirma3, 'R'), nullptr},
        {cpFirmaD4, {810, 7290, 4020, Linea}, 30, Maiuscole, false, CAMPO(BolDFirma4, 'R'), nullptr},
        {cpTimbro1, {4860, 5400, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro1, 'R'), nullptr},
        {cpTimbro2, {4860, 5670, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro2, 'R'), nullptr},
        {cpTimbro3, {4860, 5940, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro3, 'R'), nullptr},
        {cpTimbro4, {4860, 6210, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro4, 'R'), nullptr},
        {cpTimbro5, {4860, 6480, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro5, 'R'), nullptr},
        {cpTimbro6, {4860, 6750, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro6, 'R'), nullptr},
        {cpTimbro7, {4860, 7020, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro7, 'R'), nullptr},
        {cpTimbro8, {4860, 7290, 2040, Linea}, 15, Maiuscole, false, CAMPO(BolDTimbro8, 'R'), nullptr},
        {cpGarTipo, {135, 405, 600, Singola}, 1, Maiuscole, true, [](const model::Modello& m) { return RTrim(m.Piede.BolGarTip[1]); },
         [](model::Modello& m, const QString& s) { m.Piede.BolGarTip[1] = s.left(1); }, nullptr},
        {cpGarNumero, {810, 405, 3420, Singola}, 24, Maiuscole, false, TESTO(BolGarNum[1], "BolGarNum", 'R'), nullptr},
        {cpGarAltre, {135, 1005, 5190, Singola}, 35, Maiuscole, false, TESTO(BolGarAltr[1], "BolGarAltr", 'R'), nullptr},
        {cpGarAccesso, {4305, 405, 1020, Singola}, 4, Maiuscole, false, TESTO(BolGarAcc[1], "BolGarAcc", 'R'), nullptr},
        {cpGarUfficio, {135, 1605, 1300, Singola}, 6, Maiuscole, true, TESTO(BolGarUff[1], "BolGarUff", 'R'), nullptr},
        {cpGarImporto, {1500, 1605, 1950, Singola}, 13, Maiuscole, false, [](const model::Modello& m) { return NumeroLocale(m.Piede.BolGarImp[1]); },
         [](model::Modello& m, const QString& s) { m.Piede.BolGarImp[1] = ImportoGaranzia(s); }, nullptr},
    };
    // clang-format on
}

#undef CAMPO
#undef TESTO
#undef RIGA_B
#undef TRANSITO

} // namespace

// Gives access to the rows, which stay in the order of CasellaPiede.
const CaselleFinestraPiede& CasellePiede()
{
    // Built once, at the first call, and kept until the program ends, so the returned reference
    // and pointers to its rows can be held by a window.
    static const CaselleFinestraPiede caselle(RighePiede());
    return caselle;
}

} // namespace editor
