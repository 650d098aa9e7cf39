/*
 * Ties the boxes of the header window to the model and tells when a record has not kept what a box
 * shows. The rows read from and write to the header record, except two boxes whose fields belong
 * to the footer record, and trimming and decimal separators are handled by one pair of functions
 * for both directions. After the writers have run, TotaleNonTenutoDi and SoggettoNonTenutoDi
 * compare the box texts with the records and return the first difference as a box and a message.
 * Run earlier, they would compare the new texts with the old contents.
 */
#include "editor/CaselleTestata.h"

#include "editor/TestiConservati.h"
#include "model/Piede.h"
#include "model/Testata.h"
#include "shared/servizi/Formato.h"

namespace editor {

namespace {

// A stored number shows the locale's decimal separator and is held with ".", as in the other
// model windows.
QString MostratoTestata(const QString& campo, char modo, bool numero)
{
    // Trimming comes before the separator is changed, so a number field holding only blanks is
    // already empty at the next test under modes 'R' and 'T'.
    const QString testo = Rifila(campo, modo);
    // An empty number stays empty and is not handed to SeparatoreLocale. A stored "1234.50" is
    // shown as "1234,50" where the locale uses a comma; with numero false a point in a text is
    // left alone.
    return numero && !model::Trim(testo).isEmpty() ? shared::SeparatoreLocale(testo) : testo;
}

// The way back from MostratoTestata: a typed "1234,50" is stored as "1234.50". The mode may differ
// from the one used to show the field. The number of box 2 is shown with 'R' and stored with 'T',
// so leading blanks stay visible until the box is written back.
QString ScrittoTestata(const QString& testo, char modo, bool numero)
{
    // Only numbers go through VirgolaPunto. In a text the comma belongs to the wording, and an
    // address such as "VIA ROMA, 5" must keep it.
    return Rifila(numero ? shared::VirgolaPunto(testo) : testo, modo);
}

// A field of the header or footer record kept as read while its box shows it unchanged: how it is
// shown, how the box is stored, a number or not. `ComeLetto` gives the stored value whole where
// the field could not hold it, `Riscritto` drops it once the box holds another text (and gives the
// field what it takes).
#define LETTO(record, campo, mostra, memorizza, numero, ComeLetto, Riscritto)                                          \
    [](const model::Modello& m) {                                                                                      \
        return MostratoTestata(model::ComeLetto(m.record, #campo, m.record.campo), mostra, numero);                    \
    },                                                                                                                 \
        [](model::Modello& m, const QString& s) {                                                                      \
            const QString scritto = ScrittoTestata(s, memorizza, numero);                                              \
            m.record.campo = model::Riscritto(m.record, #campo, scritto);                                              \
        }
// A text: another program's text longer than the field is shown whole and kept.
#define CAMPO(record, campo, mostra, memorizza, numero)                                                                \
    LETTO(record, campo, mostra, memorizza, numero, TestoComeLetto, TestoRiscritto)
// A number held as text in a header field: a stored value the field could not hold is shown whole
// and kept.
#define NUMERO(campo, mostra, memorizza)                                                                               \
    LETTO(Testata, campo, mostra, memorizza, true, NumeroComeLetto, NumeroRiscritto)

// Heights: a single box has a border, the lines of a box of several lines have none.
constexpr int H = 375;
// Lines of a group are not evenly spaced here: their tops lie 225 to 275 twips apart, as in 775,
// 1000, 1230, 1485 for box 2. Each row therefore gives its own top, and a single step could not
// replace them.
constexpr int L = 250;

// The checks of the header need steps of the window (party search, lookups): they are one walk
// over the boxes by name, ControllaCaselleTestata, and the rows carry none.
std::vector<RigaTestata> RigheTestata()
{
    // clang-format off
    return {
        {ctNostre, {45, 30, 6480, 330}, 45, shared::TastiMaiuscole, false, CAMPO(Testata, BolNostre, 'R', 'R', false), nullptr},
        {ctSpeditoreN, {2685, 390, 2275, H}, 16, shared::TastiMaiuscole, true, CAMPO(Testata, Bol02SpeditorePiva, 'R', 'T', false), nullptr},
        {ctSpeditore1, {190, 775, 4815, L}, 35, shared::TastiMaiuscole, true, CAMPO(Testata, Bol02Speditore1, 'R', 'R', false), nullptr},
        {ctSpeditore2, {190, 1000, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol02Speditore2, 'R', 'R', false), nullptr},
        {ctSpeditore3, {190, 1230, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol02Speditore3, 'R', 'R', false), nullptr},
        {ctSpeditore4, {190, 1485, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol02Speditore4, 'R', 'R', false), nullptr},
        {ctSpeditore5, {190, 1740, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol02Speditore5, 'R', 'R', false), nullptr},
        {ctDestinatarioN, {2685, 2070, 2275, H}, 16, shared::TastiMaiuscole, true, CAMPO(Testata, Bol08DestinatarioPiva, 'T', 'T', false), nullptr},
        {ctDestinatario1, {190, 2465, 4815, L}, 35, shared::TastiMaiuscole, true, CAMPO(Testata, Bol08Destinatario1, 'R', 'R', false), nullptr},
        {ctDestinatario2, {190, 2695, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol08Destinatario2, 'R', 'R', false), nullptr},
        {ctDestinatario3, {190, 2925, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol08Destinatario3, 'R', 'R', false), nullptr},
        {ctDestinatario4, {190, 3180, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol08Destinatario4, 'R', 'R', false), nullptr},
        {ctDestinatario5, {190, 3430, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol08Destinatario5, 'R', 'R', false), nullptr},
        {ctDichiaranteN, {2685, 3765, 2275, H}, 16, shared::TastiMaiuscole, false, CAMPO(Testata, Bol14DichiarantePiva, 'T', 'T', false), nullptr},
        {ctDichiarante1, {190, 4200, 4815, L}, 33, shared::TastiMaiuscole, false, CAMPO(Testata, Bol14Dichiarante1, 'R', 'R', false), nullptr},
        {ctDichiarante2, {190, 4470, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol14Dichiarante2, 'R', 'R', false), nullptr},
        {ctDichiarante3, {190, 4740, 4815, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol14Dichiarante3, 'R', 'R', false), nullptr},
        {ctMezzoPartenza, {45, 5310, 3885, H}, 28, shared::TastiMaiuscole, false, CAMPO(Testata, Bol18MezzoPartenza, 'R', 'R', false), nullptr},
        {ctNazionePartenza, {3930, 5310, 525, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol18Nazione, 'T', 'T', false), nullptr},
        {ctContenitori, {4455, 5310, 510, H}, 1, shared::TastiNumeri, false, CAMPO(Testata, Bol19Ctr, 'R', 'R', false), nullptr},
        {ctMezzoFrontiera, {30, 5910, 4455, H}, 31, shared::TastiMaiuscole, false, CAMPO(Testata, Bol21MezzoFrontiera, 'R', 'R', false), nullptr},
        {ctNazioneFrontiera, {4470, 5910, 495, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol21Nazione, 'T', 'T', false), nullptr},
        {ctTrasportoFrontiera, {30, 6510, 375, H}, 1, shared::TastiNumeri, true, CAMPO(Testata, Bol25TrasportoFrontiera, 'R', 'R', false), nullptr},
        {ctTrasportoInterno, {1080, 6510, 375, H}, 1, shared::TastiNumeri, true, CAMPO(Testata, Bol26TrasportoInterno, 'R', 'R', false), nullptr},
        {ctLuogoCarico, {2100, 6510, 2370, H}, 14, shared::TastiMaiuscole, false, CAMPO(Testata, Bol27LuogoCarico, 'R', 'R', false), nullptr},
        {ctLuogoCaricoB, {4470, 6510, 495, H}, 3, shared::TastiMaiuscole, false, nullptr, nullptr, nullptr},
        {ctUfficioUscita, {30, 7110, 2535, H}, 20, shared::TastiMaiuscole, true, CAMPO(Testata, BolRiq29C, 'R', 'R', false), nullptr},
        {ctLocalizzazione, {2565, 7110, 2400, H}, 17, shared::TastiMaiuscole, true, CAMPO(Testata, Bol30Localizzazione, 'R', 'R', false), nullptr},
        {ctUfficioA, {8970, 45, 1035, H}, 6, shared::TastiNumeri, true, CAMPO(Testata, BolSezioneDoganale, 'R', 'R', false), nullptr},
        {ctUfficioA1, {6615, 450, 3345, L}, 23, shared::TastiMaiuscole, false, CAMPO(Testata, BolADescrizione1, 'R', 'R', false), nullptr},
        {ctUfficioA2, {6615, 720, 3345, L}, 23, shared::TastiMaiuscole, false, CAMPO(Testata, BolADescrizione2, 'R', 'R', false), nullptr},
        {ctUfficioA3, {6615, 990, 3345, L}, 23, shared::TastiMaiuscole, false, CAMPO(Testata, BolADescrizione3, 'R', 'R', false), nullptr},
        {ctUfficioA4, {6615, 1260, 3345, L}, 23, shared::TastiMaiuscole, false, CAMPO(Testata, BolADescrizione4, 'R', 'R', false), nullptr},
        {ctFormulario, {4950, 630, 495, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol01Formulario, 'R', '=', false), nullptr},
        {ctDichiarazione, {5430, 630, 345, H}, 1, shared::TastiMaiuscole, true, CAMPO(Testata, Bol01Dichiarazione, 'R', '=', false), nullptr},
        {ctTransito, {5760, 630, 795, H}, 5, shared::TastiMaiuscole, true, CAMPO(Testata, Bol01Transito, 'R', '=', false), nullptr},
        {ctFoglio, {4950, 1215, 435, H}, 2, shared::TastiNumeri, false, CAMPO(Testata, Bol03Casella1, 'T', 'T', false), nullptr},
        {ctFogli, {5370, 1215, 465, H}, 2, shared::TastiNumeri, false, CAMPO(Testata, Bol03Casella2, 'T', 'T', false), nullptr},
        {ctDistinta, {5820, 1215, 735, H}, 2, shared::TastiNumeri, false, CAMPO(Testata, Bol04Distinta, 'T', 'T', false), nullptr},
        {ctArticoli, {4950, 1830, 735, H}, 2, shared::TastiNumeri, false, NUMERO(Bol05Articoli, 'T', 'T'), nullptr},
        {ctColli, {5670, 1830, 1185, H}, 7, shared::TastiNumeri, false, NUMERO(Bol06TotaleColli, 'T', 'T'), nullptr},
        {ctRiferimento, {6840, 1830, 3165, H}, 21, shared::TastiMaiuscole, false, CAMPO(Testata, NumeroRiferimento, 'R', 'R', false), nullptr},
        {ctMerci2, {5040, 2490, 4905, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol09Descrizione2, 'R', 'R', false), nullptr},
        {ctMerci3, {5040, 2730, 4905, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol09Descrizione3, 'R', 'R', false), nullptr},
        {ctMerci4, {5040, 2980, 4905, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol09Descrizione4, 'R', 'R', false), nullptr},
        {ctPrimaDestinazione, {5400, 3510, 525, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol10PPrimaDestinazione, 'T', 'T', false), nullptr},
        {ctPaeseTransazione, {6360, 3510, 525, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol11PTransazione, 'T', 'T', false), nullptr},
        {ctElementiValore, {6870, 3510, 2175, H}, 14, shared::TastiDecimali, false, NUMERO(Bol12ElementiValore, 'R', 'T'), nullptr},
        {ctPAC, {9030, 3510, 975, H}, 5, shared::TastiMaiuscole, false, CAMPO(Testata, Bol13PAC, 'R', 'R', false), nullptr},
        {ctPaeseSpedizione, {4950, 4110, 2535, H}, 17, shared::TastiMaiuscole, true, CAMPO(Testata, Bol15PSpedizione, 'R', 'R', false), nullptr},
        {ctSpedizioneA, {7650, 4110, 495, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol15CasellaA, 'T', 'T', false), nullptr},
        {ctSpedizioneB, {8310, 4110, 430, H}, 2, shared::TastiMaiuscole, true, CAMPO(Testata, Bol15CasellaB, 'T', 'T', false), nullptr},
        {ctDestinazioneA, {8910, 4110, 495, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol17CasellaA, 'T', 'T', false), nullptr},
        {ctDestinazioneB, {9570, 4110, 430, H}, 2, shared::TastiMaiuscole, false, CAMPO(Testata, Bol17CasellaB, 'T', 'T', false), nullptr},
        {ctPaeseOrigine, {4950, 4710, 2535, H}, 17, shared::TastiMaiuscole, true, CAMPO(Testata, Bol16POrigine, 'R', 'R', false), nullptr},
        {ctPaeseDestinazione, {7470, 4710, 2535, H}, 17, shared::TastiMaiuscole, true, CAMPO(Testata, Bol17PDestinazione, 'R', 'R', false), nullptr},
        {ctResa, {4950, 5310, 555, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol20ResaCoDice, 'R', 'R', false), nullptr},
        {ctResaLuogo, {5490, 5310, 4155, H}, 28, shared::TastiMaiuscole, false, CAMPO(Testata, Bol20ResaLuogo, 'R', 'R', false), nullptr},
        {ctResaStato, {9630, 5310, 375, H}, 1, shared::TastiNumeri, false, CAMPO(Testata, Bol20ResaStato, 'T', 'R', false), nullptr},
        {ctMoneta, {4950, 5910, 555, H}, 3, shared::TastiMaiuscole, true, CAMPO(Testata, Bol22MonetaFatturato, 'T', 'T', false), nullptr},
        {ctImporto, {5490, 5910, 2070, H}, 13, shared::TastiDecimali, false, NUMERO(Bol22ImportoFatturato, 'T', 'T'), nullptr},
        {ctCambio, {7545, 5910, 1165, H}, 8, shared::TastiDecimali, false, NUMERO(Bol23Cambio, 'T', 'T'), nullptr},
        {ctTransazione, {8730, 5910, 465, H}, 2, shared::TastiNumeri, true, CAMPO(Testata, Bol24Transazione, 'T', 'R', false), nullptr},
        {ctFinanziari1, {5040, 6615, 4905, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol28Descrizione1, 'R', 'R', false), nullptr},
        {ctFinanziari2, {5040, 6880, 4905, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol28Descrizione2, 'R', 'R', false), nullptr},
        {ctFinanziari3, {5040, 7155, 4905, L}, 35, shared::TastiMaiuscole, false, CAMPO(Testata, Bol28Descrizione3, 'R', 'R', false), nullptr},
        {ctConto, {4950, 7710, 2445, H}, 17, shared::TastiMaiuscole, true, CAMPO(Piede, Bol48DilazioniPagamento, 'R', 'R', false), nullptr},
        {ctOperazione, {7380, 7710, 375, H}, 1, shared::TastiMaiuscole, false, [](const model::Modello& m) { return QString(m.Testata.BolDFS); },
         [](model::Modello& m, const QString& s) { m.Testata.BolDFS = model::RTrim(s.left(1)); },
         nullptr},
        {ctMagazzino, {7740, 7710, 2265, H}, 16, shared::TastiMaiuscole, false, CAMPO(Piede, Bol49Magazzino, 'R', 'R', false), nullptr},
    };
    // clang-format on
}

#undef CAMPO
#undef NUMERO
#undef LETTO

} // namespace

// Gives the one table of the window's rows. Their order matters beyond the screen, because
// CasellaDi finds a row by position.
const CaselleTestata& Caselle()
{
    // Built at the first call and kept until the program ends. The row functions hold no model, so
    // nothing has to be rebuilt when another model is opened.
    static const CaselleTestata caselle(RigheTestata());
    return caselle;
}

// Takes the box's value as the row's position, so a row must stand in the table where its
// CasellaTestata value says. That is why ctLuogoCaricoB has a row although it neither reads nor
// writes a field: without it, each later box would get its neighbour's limit. An index outside the
// table, a negative one included, is caught by at().
const RigaTestata& CasellaDi(int i) { return Caselle().righe().at(size_t(i)); }

// Looks for a total whose box text differs from what the header record holds, as happens when the
// number is longer than its field. The rows' writers must have filled `t` from the same `testi`
// beforehand. An empty result means that the three totals are held as shown; otherwise the caller
// gets the box concerned and a message ready to display.
std::optional<TotaleNonTenuto> TotaleNonTenutoDi(const model::RecordTestata& t, const TestiTestata& testi)
{
    // What one comparison needs: the box, the column name for NumeroComeLetto, the field itself,
    // and the box number and wording for the message.
    struct Totale {
        CasellaTestata casella;
        const char* colonna;
        const QString& campo;
        int riquadro;
        const char* nome;
    };
    // The column name and the field in an entry must belong together, since NumeroComeLetto
    // receives both and a mismatch would compare the box with another column's stored text.
    const Totale totali[] = {
        {ctColli, "Bol06TotaleColli", t.Bol06TotaleColli, 6, "IL TOTALE DEI COLLI"},
        {ctImporto, "Bol22ImportoFatturato", t.Bol22ImportoFatturato, 22, "IL TOTALE FATTURATO"},
        {ctCambio, "Bol23Cambio", t.Bol23Cambio, 23, "IL CAMBIO"},
    };
    // The first difference ends the search, so with both the invoice total and the exchange rate
    // too long only the invoice total is reported; the rate comes up at the next attempt.
    for (const Totale& c : totali) {
        // Kept as the box shows it, with the locale's separator, because the message repeats it to
        // the user in that form.
        const QString mostrato = model::Trim(testi[c.casella]);
        // Both sides are compared as text in the record's form. A box with "12345,6789" becomes
        // "12345.6789"; if the field held only "12345.67" the two differ and the total is
        // reported. Comparing text also means that "5.0" and "5" count as different.
        // NumeroComeLetto gives the whole stored value where the field could not hold it, so a
        // long number from another program, left unchanged in its box, is not reported.
        if (model::Trim(shared::VirgolaPunto(mostrato)) == model::Trim(model::NumeroComeLetto(t, c.colonna, c.campo)))
            continue;
        // The first arg call fills %1 and %2 together, and the next two take the lowest numbers
        // left, %3 and then %4, so their order must not change. The maximum quoted is the size of
        // the field's string, which relies on that string having the field's full width.
        return TotaleNonTenuto{c.casella, QStringLiteral("%1 %2 NON ENTRA NEL RIQUADRO %3 (AL MASSIMO %4 CARATTERI)\n"
                                                         "IL MODELLO NON E' STATO SALVATO")
                                              .arg(QLatin1String(c.nome), mostrato)
                                              .arg(c.riquadro)
                                              .arg(c.campo.size())};
    }
    return std::nullopt;
}

std::optional<TotaleNonTenuto> SoggettoNonTenutoDi(const model::Modello& m, const TestiTestata& testi)
{
    // Every box that writes a text column of the header record, then those of the footer's.
    static constexpr CaselleDiTesto testata[] = {
        {ctNostre, ctNostre, "IL NOSTRO RIFERIMENTO", "BolNostre"},
        {ctSpeditoreN, ctSpeditoreN, "IL NUMERO DEL RIQUADRO 2", "Bol02SpeditorePiva"},
        {ctSpeditore1, ctSpeditore5, "LA RIGA %1 DEL RIQUADRO 2", "Bol02Speditore"},
        {ctDestinatarioN, ctDestinatarioN, "IL NUMERO DEL RIQUADRO 8", "Bol08DestinatarioPiva"},
        {ctDestinatario1, ctDestinatario5, "LA RIGA %1 DEL RIQUADRO 8", "Bol08Destinatario"},
        {ctDichiaranteN, ctDichiaranteN, "IL NUMERO DEL RIQUADRO 14", "Bol14DichiarantePiva"},
        {ctDichiarante1, ctDichiarante3, "LA RIGA %1 DEL RIQUADRO 14", "Bol14Dichiarante"},
        {ctMezzoPartenza, ctMezzoPartenza, "IL RIQUADRO 18", "Bol18MezzoPartenza"},
        {ctNazionePartenza, ctNazionePartenza, "LA NAZIONALITA' DEL RIQUADRO 18", "Bol18Nazione"},
        {ctContenitori, ctContenitori, "IL RIQUADRO 19", "Bol19Ctr"},
        {ctMezzoFrontiera, ctMezzoFrontiera, "IL RIQUADRO 21", "Bol21MezzoFrontiera"},
        {ctNazioneFrontiera, ctNazioneFrontiera, "LA NAZIONALITA' DEL RIQUADRO 21", "Bol21Nazione"},
        {ctTrasportoFrontiera, ctTrasportoFrontiera, "IL RIQUADRO 25", "Bol25TrasportoFrontiera"},
        {ctTrasportoInterno, ctTrasportoInterno, "IL RIQUADRO 26", "Bol26TrasportoInterno"},
        {ctLuogoCarico, ctLuogoCarico, "IL RIQUADRO 27", "Bol27LuogoCarico"},
        {ctUfficioUscita, ctUfficioUscita, "IL RIQUADRO 29", "BolRiq29C"},
        {ctLocalizzazione, ctLocalizzazione, "IL RIQUADRO 30", "Bol30Localizzazione"},
        {ctUfficioA, ctUfficioA, "IL CODICE DEL RIQUADRO A", "BolSezioneDoganale"},
        {ctUfficioA1, ctUfficioA4, "LA RIGA %1 DEL RIQUADRO A", "BolADescrizione"},
        {ctFormulario, ctFormulario, "LA PRIMA PARTE DEL RIQUADRO 1", "Bol01Formulario"},
        {ctDichiarazione, ctDichiarazione, "LA SECONDA PARTE DEL RIQUADRO 1", "Bol01Dichiarazione"},
        {ctTransito, ctTransito, "LA TERZA PARTE DEL RIQUADRO 1", "Bol01Transito"},
        {ctFoglio, ctFogli, "LA PARTE %1 DEL RIQUADRO 3", "Bol03Casella"},
        {ctDistinta, ctDistinta, "IL RIQUADRO 4", "Bol04Distinta"},
        {ctRiferimento, ctRiferimento, "IL RIQUADRO 7", "NumeroRiferimento"},
        {ctMerci2, ctMerci4, "LA RIGA %1 DEL RIQUADRO 9", "Bol09Descrizione", 2},
        {ctPrimaDestinazione, ctPrimaDestinazione, "IL RIQUADRO 10", "Bol10PPrimaDestinazione"},
        {ctPaeseTransazione, ctPaeseTransazione, "IL RIQUADRO 11", "Bol11PTransazione"},
        {ctPAC, ctPAC, "IL RIQUADRO 13", "Bol13PAC"},
        {ctPaeseSpedizione, ctPaeseSpedizione, "IL RIQUADRO 15", "Bol15PSpedizione"},
        {ctSpedizioneA, ctSpedizioneA, "IL RIQUADRO 15 a", "Bol15CasellaA"},
        {ctSpedizioneB, ctSpedizioneB, "IL RIQUADRO 15 b", "Bol15CasellaB"},
        {ctDestinazioneA, ctDestinazioneA, "IL RIQUADRO 17 a", "Bol17CasellaA"},
        {ctDestinazioneB, ctDestinazioneB, "IL RIQUADRO 17 b", "Bol17CasellaB"},
        {ctPaeseOrigine, ctPaeseOrigine, "IL RIQUADRO 16", "Bol16POrigine"},
        {ctPaeseDestinazione, ctPaeseDestinazione, "IL RIQUADRO 17", "Bol17PDestinazione"},
        {ctResa, ctResa, "IL CODICE DEL RIQUADRO 20", "Bol20ResaCoDice"},
        {ctResaLuogo, ctResaLuogo, "IL LUOGO DEL RIQUADRO 20", "Bol20ResaLuogo"},
        {ctResaStato, ctResaStato, "LA TERZA PARTE DEL RIQUADRO 20", "Bol20ResaStato"},
        {ctMoneta, ctMoneta, "LA MONETA DEL RIQUADRO 22", "Bol22MonetaFatturato"},
        {ctTransazione, ctTransazione, "IL RIQUADRO 24", "Bol24Transazione"},
        {ctFinanziari1, ctFinanziari3, "LA RIGA %1 DEL RIQUADRO 28", "Bol28Descrizione"},
    };
    // These two boxes are edited in the header window, but their fields are in the footer record.
    // They need a list of their own because the walk takes one record type and one set of columns
    // at a time.
    static constexpr CaselleDiTesto piede[] = {
        {ctConto, ctConto, "IL RIQUADRO 48", "Bol48DilazioniPagamento"},
        {ctMagazzino, ctMagazzino, "IL MAGAZZINO DEL RIQUADRO 49", "Bol49Magazzino"},
    };
    // The walk counts boxes as plain integers, while the texts are indexed by CasellaTestata; the
    // cast joins the two. The lambda refers to `testi` and is used only during this call.
    const auto testo = [&testi](int i) { return testi[CasellaTestata(i)]; };
    // Closing words for both walks, so a footer field that was not kept is also reported as the
    // header not being stored: to the user both belong to this window.
    const QString esito = QStringLiteral("LA TESTATA NON E' STATA MEMORIZZATA");
    // The header walk also receives each box's typing limit, taken from the rows so that it is
    // written in one place only. Limits can differ inside a range: ctDichiarante1 takes 33
    // characters, the two lines after it 35. The footer walk below is called without limits.
    auto non = TestoNonTenutoDi<model::RecordTestata>(testata, m.Testata, model::ColonneTestata(), testo, esito,
                                                      [](int i) { return CasellaDi(i).limite; });
    // The footer fields are compared only when the header has nothing to report, so the user gets
    // one message at a time.
    if (!non)
        non = TestoNonTenutoDi<model::RecordPiede>(piede, m.Piede, model::ColonnePiede(), testo, esito);
    // Neither record differs from its boxes.
    if (!non)
        return std::nullopt;
    // The result is put into the same type that TotaleNonTenutoDi returns, so a caller can treat
    // both checks alike: a box to go to and a message to show.
    return TotaleNonTenuto{CasellaTestata(non->casella), non->messaggio};
}

// Trims a text as its row's mode letter says, for showing and for storing alike. From " AB " mode
// 'R' makes " AB", 'T' makes "AB", and any other letter leaves " AB " as it is.
QString Rifila(const QString& testo, char modo)
{
    switch (modo) {
    case 'R': return model::RTrim(testo);
    case 'T': return model::Trim(testo);
    // Reached by '=', with which the three parts of box 1 are stored exactly as typed. An unknown
    // letter also ends here without any error, so a mistyped mode in a row shows up only as blanks
    // that were not removed.
    default: return testo;
    }
}

} // namespace editor
