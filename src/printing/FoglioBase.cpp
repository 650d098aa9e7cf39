/*
 * Prints the base sheet of a declaration with its first article. StampaModelloBase checks that the
 * row is free, prepares printer, page and file, settles the register number, and then prints
 * header rows, article and footer rows in that order. The small functions before it rewrite the
 * header and footer records in memory so that each field holds what its box must show. The rows
 * come from tables giving line, column, width and a function that reads a ValoriBase, so a value
 * must be set before its row is composed. Steps wrapped in Protetto may fail without stopping the
 * print.
 */
#include "printing/FoglioBase.h"

#include "platform/os/columns.h"
#include "model/Colonne.h"
#include "model/Piede.h"
#include "model/Testata.h"
#include "model/Tributi.h"
#include "platform/forms/msgbox.h"
#include "printing/BloccoArticolo.h"
#include "printing/dati/BollaInUso.h"
#include "printing/Documenti.h"
#include "shared/accesso/Nazioni.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoRicerca.h"
#include "shared/servizi/StatoMessaggi.h"
#include "platform/os/traccia.h"

#include <cmath>
#include <exception>
#include <functional>

namespace printing {

namespace {

using VB = ValoriBase;

bool Bianco(const QString& testo) { return shared::TrimSpazi(testo).isEmpty(); }

// A text that is a number rounding to 0 as a whole number.
bool ZeroIntero(const QString& testo)
{
    // Text that is not a number returns false and is therefore kept by the caller. "0" and "0.4"
    // both count as zero, while "1" does not.
    double n = 0;
    return shared::LeggiNumero(QVariant(testo), n) && std::nearbyint(n) == 0;
}

// Duty line k of article 1: code, base, rate and amount side by side, a blank and the payment.
template <int K>
constexpr CampoRiga<VB> kTributo[] = {
    {K + 1, 1, 3, [](const VB& v) { return v.tr.Bol47Tributo[K].str(); }},
    {K + 1, 4, 10, [](const VB& v) { return shared::VirgolaPunto(v.tr.Bol47Imponibile[K].str()); }},
    {K + 1, 14, 10, [](const VB& v) { return shared::VirgolaPunto(v.tr.Bol47Aliquota[K].str()); }},
    {K + 1, 24, 10, [](const VB& v) { return shared::VirgolaPunto(v.tr.Bol47Importo[K].str()); }},
    {K + 1, 35, 1, [](const VB& v) { return v.tr.Bol47Pagamento[K].str(); }},
};

// T_ reads a header field and P_ a footer field. They are defined for the tables below and
// undefined after them, so the short names do not leak further.
#define T_(campo) [](const VB& v) -> QString { return v.t.campo.str(); }
#define P_(campo) [](const VB& v) -> QString { return v.p.campo.str(); }

const CampoRiga<VB> kTestataPropriaBase[] = {
    {1, 1, 45, T_(BolNostre)},
    {1, 66, 6, T_(BolSezioneDoganale)},
    {3, 18, 16, [](const VB& v) { return v.PivaEsportatore; }},
    {6, 43, 5, T_(Bol04Distinta)},
    {7, 1, 35, T_(Bol02Speditore4)},
    {8, 1, 35, T_(Bol02Speditore5)},
    {8, 38, 2, T_(Bol05Articoli)},
    {8, 43, 7, T_(Bol06TotaleColli)},
    {8, 51, 32, T_(NumeroRiferimento)},
    {9, 18, 16, T_(Bol08DestinatarioPiva)},
    {10, 1, 35, T_(Bol08Destinatario1)},
    {10, 37, 35, T_(Bol09Descrizione2)},
    {11, 1, 35, T_(Bol08Destinatario2)},
    {11, 37, 35, T_(Bol09Descrizione3)},
    {12, 1, 35, T_(Bol08Destinatario3)},
    {12, 37, 35, T_(Bol09Descrizione4)},
    {13, 1, 35, T_(Bol08Destinatario4)},
    {14, 1, 35, T_(Bol08Destinatario5)},
    {14, 37, 3, T_(Bol10PPrimaDestinazione)},
    {14, 44, 3, T_(Bol11PTransazione)},
    {14, 50, 15, T_(Bol12ElementiValore)},
    {14, 66, 6, T_(Bol13PAC)},
    {15, 18, 16, [](const VB& v) { return v.PivaDichiarante; }},
    {16, 1, 1, [](const VB& v) { return QString::number(v.t.Bol14DichiaranteTRap); }},
    {16, 3, 33, T_(Bol14Dichiarante1)},
    {16, 37, 17, T_(Bol15PSpedizione)},
    {16, 56, 3, T_(Bol15CasellaA)},
    {16, 61, 2, T_(Bol15CasellaB)},
    {16, 65, 3, T_(Bol17CasellaA)},
    {16, 70, 2, T_(Bol17CasellaB)},
    {17, 1, 35, T_(Bol14Dichiarante2)},
    {18, 1, 35, T_(Bol14Dichiarante3)},
    {18, 37, 17, T_(Bol16POrigine)},
    {18, 55, 17, T_(Bol17PDestinazione)},
    {20, 1, 28, T_(Bol18MezzoPartenza)},
    {20, 29, 3, T_(Bol18Nazione)},
    {20, 34, 1, T_(Bol19Ctr)},
    {20, 37, 3, T_(Bol20ResaCoDice)},
    {20, 41, 28, T_(Bol20ResaLuogo)},
    {20, 71, 2, T_(Bol20ResaStato)},
    {22, 1, 31, T_(Bol21MezzoFrontiera)},
    {22, 33, 3, T_(Bol21Nazione)},
    {22, 37, 3, [](const VB& v) { return v.Moneta; }},
    {22, 41, 13, T_(Bol22ImportoFatturato)},
    {22, 55, 8, T_(Bol23Cambio)},
    {22, 64, 1, [](const VB& v) { return v.t.Bol24Transazione.str().left(1); }},
    {22, 66, 1, [](const VB& v) { return v.t.Bol24Transazione.str().mid(1, 1); }},
    {24, 2, 1, T_(Bol25TrasportoFrontiera)},
    {24, 11, 1, T_(Bol26TrasportoInterno)},
    {24, 19, 17, T_(Bol27LuogoCarico)},
    {24, 37, 35, T_(Bol28Descrizione1)},
    {25, 1, 35, T_(Bol28Descrizione2)},
    {26, 1, 17, T_(Bol29UfficioUscita)},
    {26, 19, 17, T_(Bol30Localizzazione)},
    {26, 37, 35, T_(Bol28Descrizione3)},
};
// Adds the header fields that the complementary sheets also use.
const auto kTestataBase = UnisciCampi(kTestataPropriaBase, kCampiComuniTestata<VB>);

// Box B line k: its first 35 columns at 37-71.
// clang-format off
#define B_(riga, campo) {riga, 37, 35, [](const VB& v) -> QString { return os::leftColumns(v.p.campo.str(), 35).toString(); }}
// clang-format on

const CampoRiga<VB> kPiedeBase[] = {
    {2, 39, 6, [](const VB& v) { return v.Conto; }},
    {2, 46, 1, [](const VB& v) { return v.Controllo; }},
    {2, 60, 16, P_(Bol49Magazzino)},
    B_(4, BolBDescrizione1),
    B_(5, BolBDescrizione2),
    B_(6, BolBDescrizione3),
    B_(7, BolBDescrizione4),
    B_(8, BolBDescrizione5),
    B_(9, BolBDescrizione6),
    {10, 23, 11, [](const VB& v) { return shared::VirgolaPunto(v.tr.Bol47TotaleImporto.str()); }},
    {10, 35, 1, [](const VB& v) { return v.tr.Bol47TotalePagamento.str(); }},
    B_(10, BolBDescrizione7),
    {11, 18, 16, P_(Bol50ObbligatoPiva)},
    {12, 1, 30, P_(Bol50Descrizione1)},
    {12, 32, 15, P_(Bol50Firma1)},
    {12, 48, 23, P_(BolCDescrizione1)},
    {13, 1, 30, P_(Bol50Descrizione2)},
    {13, 32, 15, P_(Bol50Firma2)},
    {13, 48, 23, P_(BolCDescrizione2)},
    {14, 1, 45, P_(Bol50Descrizione3)},
    {14, 48, 23, P_(BolCDescrizione3)},
    {15, 10, 37, P_(Bol50Rappresentante)},
    {15, 48, 23, P_(BolCDescrizione4)},
    {16, 9, 37, P_(Bol50Luogo)},
    {16, 48, 23, P_(BolCDescrizione5)},
    {18, 1, 12, P_(Bol51Ufficio[1])},
    {18, 14, 12, P_(Bol51Ufficio[2])},
    {18, 27, 12, P_(Bol51Ufficio[3])},
    {18, 40, 12, P_(Bol51Ufficio[4])},
    {18, 53, 12, P_(Bol51Ufficio[5])},
    {18, 66, 12, P_(Bol51Ufficio[6])},
    {19, 1, 43, P_(Bol52Garanzia)},
    {20, 1, 43, P_(Bol52Garanzia2)},
    {20, 46, 2, P_(Bol52GaranziaCoDice)},
    {20, 49, 23, P_(Bol53UfficioDestinazione)},
    {21, 53, 18, P_(Bol54Luogo)},
    {22, 1, 28, P_(BolDRisultato)},
    {22, 31, 15, P_(BolDTimbro1)},
    {22, 52, 10, [](const VB& v) { return v.DataStampa; }},
    {23, 7, 24, P_(BolDPiombi)},
    {23, 31, 15, P_(BolDTimbro2)},
    {24, 1, 30, P_(BolDMarche)},
    {24, 31, 15, P_(BolDTimbro3)},
    {24, 47, 25, P_(Bol54Firma1)},
    {25, 7, 8, [](const VB& v) { return v.DataLimite; }},
    {25, 31, 15, P_(BolDTimbro4)},
    {25, 47, 25, P_(Bol54Firma2)},
    {26, 1, 30, P_(BolDFirma1)},
    {26, 31, 15, P_(BolDTimbro5)},
    {26, 47, 25, P_(Bol54Firma3)},
    {27, 1, 30, P_(BolDFirma2)},
    {27, 31, 15, P_(BolDTimbro6)},
    {27, 47, 25, P_(Bol54Firma4)},
    {28, 1, 30, P_(BolDFirma3)},
    {28, 31, 15, P_(BolDTimbro7)},
    {28, 46, 0, [](const VB& v) { return QStringLiteral(" ( ") + QString::number(v.chiave) + QLatin1Char(')'); }},
};

#undef T_
#undef P_
#undef B_

// The duty lines and the footer fields, in one table.
const std::vector<CampoRiga<VB>>& TabellaPiede()
{
    // Built once, on first use. Duty line K sits on row K + 1, so the eight lines fill rows 2 to 9
    // and their total follows on row 10. They end at column 35, and the footer fields sharing
    // those rows start at 37 or later, so the two sets can be merged without overlapping.
    static const std::vector<CampoRiga<VB>> tabella = [] {
        std::vector<CampoRiga<VB>> t;
        const auto aggiungi = [&t](std::span<const CampoRiga<VB>> s) { t.insert(t.end(), s.begin(), s.end()); };
        aggiungi(kTributo<1>);
        aggiungi(kTributo<2>);
        aggiungi(kTributo<3>);
        aggiungi(kTributo<4>);
        aggiungi(kTributo<5>);
        aggiungi(kTributo<6>);
        aggiungi(kTributo<7>);
        aggiungi(kTributo<8>);
        aggiungi(kPiedeBase);
        return t;
    }();
    return tabella;
}

// A step of the run whose failure is passed over: the value keeps what it held.
void Protetto(const std::function<void()>& passo)
{
    // Changes the step made before it threw are not undone. Just exceptions derived from
    // std::exception stop here; others go on to the caller.
    try {
        passo();
    } catch (const std::exception& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
    }
}

// The box B line k (4 to 10) of the footer lines whose text begins with "~".
const model::Testo<60>* RigaB(const model::RecordPiede& p, int riga)
{
    const model::Testo<60>* righe[] = {&p.BolBDescrizione1, &p.BolBDescrizione2, &p.BolBDescrizione3,
                                       &p.BolBDescrizione4, &p.BolBDescrizione5, &p.BolBDescrizione6,
                                       &p.BolBDescrizione7};
    // Row 4 gives the first description and row 10 the seventh; other rows give nullptr, which the
    // caller must test. The "~" itself is not looked at here.
    return riga >= 4 && riga <= 10 ? righe[riga - 4] : nullptr;
}

} // namespace

std::span<const CampoRiga<ValoriBase>> CampiTestataBase() { return kTestataBase; }
std::span<const CampoRiga<ValoriBase>> CampiPiedeBase() { return TabellaPiede(); }

// Has to run after TimbroPS, which may replace the second line of box A, and before the first row
// is printed.
void CompilaDateBase(model::RecordTestata& t, model::RecordPiede& p, const QString& data)
{
    CompilaMaschera(t.BolADescrizione1, data);
    CompilaMaschera(t.BolADescrizione2, data);
    CompilaMaschera(t.BolADescrizione3, data);
    CompilaMaschera(t.BolADescrizione4, data);
    CompilaMaschera(t.Bol09Descrizione2, data);
    CompilaMaschera(t.Bol09Descrizione3, data);
    CompilaMaschera(t.Bol09Descrizione4, data);
    CompilaMaschera(p.Bol50Luogo, data);
}

QString PivaStampata(const QString& piva, bool zero)
{
    // `zero` decides what an empty number becomes: "0" when set, otherwise it stays empty. Both
    // then receive the country prefix below.
    QString testo = shared::TrimSpazi(piva);
    if (testo.isEmpty() && zero)
        testo = QStringLiteral("0");
    const QString& nazione = shared::avvio.NazioneNazionale;
    // Short numbers without the prefix get it. If NazioneNazionale is "IT", the 11 characters
    // 12345678901 become IT12345678901, an empty one gives "IT0" with `zero` and "IT" without. A
    // text of 12 characters or more is left as it is.
    if (testo.size() < 12 && !testo.startsWith(nazione))
        testo = nazione + testo;
    return os::fitColumns(testo, 16);
}

void IndirizzoParte(model::Testo<35>& riga2, model::Testo<35>& riga3, model::Testo<35>& riga4, model::Testo<35>& riga5,
                    const QString& via, const QString& cap, const QString& localita)
{
    riga3 = via;
    // A postal code of five, the space and 28 columns of town make 34, within the 35 of the field.
    riga4 = shared::TrimSpazi(cap) + QLatin1Char(' ') + os::fitColumns(localita, 28);
    riga5.pulisci();
    if (riga2.vuoto()) {
        riga2 = riga3.str();
        riga3 = riga4.str();
        riga4.pulisci();
    }
}

void IndirizziBase(model::RecordTestata& t, const model::RecordIndirizziStampa& ind)
{
    if (t.BolSpKmitt == 0 && (!t.Bol02SpeditorePiva.vuoto() || !t.Bol02Speditore1.vuoto()))
        IndirizzoParte(t.Bol02Speditore2, t.Bol02Speditore3, t.Bol02Speditore4, t.Bol02Speditore5,
                       ind.MittenteIndirizzo, ind.MittenteCap, ind.MittenteLocalita);
    if (t.BolSpKdest == 0 && (!t.Bol08DestinatarioPiva.vuoto() || !t.Bol08Destinatario1.vuoto()))
        IndirizzoParte(t.Bol08Destinatario2, t.Bol08Destinatario3, t.Bol08Destinatario4, t.Bol08Destinatario5,
                       ind.DestinatarioIndirizzo, ind.DestinatarioCap, ind.DestinatarioLocalita);
}

void NumeriTestata(model::RecordTestata& t, QStringList* nonInteri)
{
    // From here on the fields hold text laid out for their boxes, not plain values, so this runs
    // once per print, after the header is read.
    t.Bol03Casella1 = shared::AllineaDestra(t.Bol03Casella1, 2);
    t.Bol03Casella2 = shared::AllineaDestra(t.Bol03Casella2, 2);
    t.Bol05Articoli = shared::AllineaDestra(t.Bol05Articoli, 2);
    t.Bol06TotaleColli = shared::AllineaDestra(t.Bol06TotaleColli, 7);
    double distinta = 0;
    // A zero or a text that is not a number leaves the box empty.
    if (!shared::LeggiNumero(QVariant(t.Bol04Distinta.str()), distinta) || distinta == 0)
        t.Bol04Distinta.pulisci();
    else
        t.Bol04Distinta = shared::AllineaDestra(t.Bol04Distinta, 5);
    // Each number as its box holds it: its text as formatted, or the value stored (`memorizzato`,
    // as read) rounded once; one it does not hold whole is listed with its box.
    const auto riquadro = [nonInteri](const QString& formattato, const QString& memorizzato, int larghezza,
                                      const char* nome) {
        // When the stored text is not a number, NaN goes to NumeroNelRiquadro in place of the
        // value, and the entry in the list quotes the formatted text instead.
        double valore = 0;
        const bool numero = shared::LeggiNumero(QVariant(shared::VirgolaPunto(memorizzato)), valore);
        const NumeroRiquadro r = NumeroNelRiquadro(formattato, numero ? valore : std::nan(""), larghezza);
        const QString casella = QStringLiteral("RIQUADRO ") + QLatin1String(nome);
        // `nonInteri` may be null; the box is then still filled but nothing is listed.
        if (!r.intero && nonInteri)
            *nonInteri << (numero ? VoceNumeroNonIntero(casella, valore, r.testo)
                                  : casella + QStringLiteral(": ") + formattato.trimmed() + kStampato + r.testo);
        return shared::AllineaDestra(r.testo, larghezza);
    };
    // The number as read is kept apart from the formatted one, so rounding to the box starts from
    // the stored value and not from text already rounded.
    const QString elementi = model::NumeroComeLetto(t, "Bol12ElementiValore", t.Bol12ElementiValore.str());
    const QString valore = shared::FormattaNumero(elementi, 0);
    double n = 0;
    // A value rounding to zero leaves box 12 empty. Box 22 below has no such test, so a zero goes
    // on to be formatted.
    if (!shared::LeggiNumero(QVariant(valore), n) || std::nearbyint(n) == 0)
        t.Bol12ElementiValore.pulisci();
    else
        t.Bol12ElementiValore = riquadro(valore, elementi, 15, "12");
    const QString fatturato = model::NumeroComeLetto(t, "Bol22ImportoFatturato", t.Bol22ImportoFatturato.str());
    t.Bol22ImportoFatturato = riquadro(shared::FormattaNumero(fatturato, 1), fatturato, 13, "22");
    // Box 23: no rate for the national currency; a foreign one without a rate reads 0.00. The rate
    // stored, rounded to the box.
    const QString cambio = model::NumeroComeLetto(t, "Bol23Cambio", t.Bol23Cambio.str());
    // Compared after trimming, so padding in the currency field does not matter.
    if (t.Bol22MonetaFatturato.trimmed() == shared::avvio.ValutaNazionale) {
        t.Bol23Cambio.pulisci();
    } else if (Bianco(cambio)) {
        t.Bol23Cambio = shared::AllineaDestra(QStringLiteral("0.00"), 8);
    } else {
        // Rounded from the stored value itself, not from its six decimals: only a rate whose whole
        // part the box cannot hold is said.
        QString formattato = shared::FormattaDecimali(cambio, 1);
        // The stored rate with its own decimals, used when the formatted text is too long for the
        // box.
        const QString intero = shared::VirgolaPunto(shared::TrimSpazi(cambio));
        const bool numero = shared::LeggiNumero(QVariant(intero), n);
        // Past 8 characters the formatted text gives way to the stored one, so that the rounding
        // to the box is made once, from the full rate.
        if (numero && formattato.trimmed().size() > 8)
            formattato = intero;
        const NumeroRiquadro r = NumeroNelRiquadro(formattato, numero ? n : std::nan(""), 8);
        // A leading "*" is the sign that the box cannot hold the rate. Just then is riquadro
        // called, because it is what adds the entry to the list; a rate that merely loses decimals
        // prints without one.
        t.Bol23Cambio = r.testo.startsWith(QLatin1Char('*')) ? riquadro(formattato, intero, 8, "23")
                                                             : shared::AllineaDestra(r.testo, 8);
    }
}

void TimbroPS(model::RecordTestata& t, model::RecordPiede& p, const QString& testoPS)
{
    // "T" stamps both boxes. Here the stamp goes on the second line of box A, and its third and
    // fourth lines keep their text, whereas the complementary sheets use the third line and empty
    // the rest.
    const QString riquadro = t.BolRiqSemplificata.str();
    if (riquadro == QLatin1String("A") || riquadro == QLatin1String("T")) {
        t.BolSezioneDoganale.pulisci();
        t.BolADescrizione1.pulisci();
        t.BolADescrizione2 = testoPS;
    }
    if (riquadro == QLatin1String("C") || riquadro == QLatin1String("T"))
        p.BolCDescrizione3 = testoPS;
    // The notice replaces the third line of box 28. Protocol 120 with progressive 2 gives
    // "PREAVVISO N. 120/2"; with progressive 0 it gives "PREAVVISO N. 120".
    if (t.BolProtocollo > 0) {
        QString preavviso = QStringLiteral("PREAVVISO N. ") + QString::number(t.BolProtocollo);
        if (t.BolProtocolloPrg > 0)
            preavviso = shared::TrimSpazi(preavviso) + QLatin1Char('/') + QString::number(t.BolProtocolloPrg);
        t.Bol28Descrizione3 = os::leftColumns(preavviso, 35).toString();
    }
}

void Localizzazione(model::RecordTestata& t)
{
    // "S" leaves box 30 empty; otherwise the BolDFS value itself is printed there after a space.
    if (t.BolDFS.str() == QLatin1String("S"))
        t.Bol30Localizzazione.pulisci();
    else
        t.Bol30Localizzazione = QLatin1Char(' ') + t.BolDFS.str();
}

QString NumeroConto(const QString& conto)
{
    // The account text is six characters of number and one of control. "001234K" gives "  1234"
    // here, leading zeros lost, and "K" from ControlloConto.
    const QString cifre = conto.left(6);
    double n = 0;
    // Blank, non-numeric or fractional text gives six spaces, so the box keeps its width.
    if (Bianco(cifre) || !shared::LeggiNumero(QVariant(cifre), n) || n != std::floor(n))
        return QString(6, QLatin1Char(' '));
    return shared::AllineaDestra(QString::number(qint64(n)), 6);
}

// Gives an empty text when the account has six characters or fewer.
QString ControlloConto(const QString& conto) { return conto.mid(6, 1); }

void Riquadro50(const model::RecordTestata& t, model::RecordPiede& p)
{
    // Box 50 is kept just for codes that start with "T". Otherwise the fields below are emptied,
    // but Bol50Luogo is not among them and still prints.
    if (t.Bol01Transito.at(0) == QLatin1Char('T'))
        return;
    p.Bol50ObbligatoPiva.pulisci();
    p.Bol50Descrizione1.pulisci();
    p.Bol50Descrizione2.pulisci();
    p.Bol50Descrizione3.pulisci();
    p.Bol50Firma1.pulisci();
    p.Bol50Firma2.pulisci();
    p.Bol50Rappresentante.pulisci();
}

void FirmaD2(const model::RecordTestata& t, model::RecordPiede& p)
{
    // With a document code the line is rebuilt from the document's descriptions and cut to 30, its
    // width on the sheet.
    if (!Bianco(t.BolDocCod)) {
        const QString testo = QStringLiteral("RILASCIATO ") + shared::TrimSpazi(t.BolDocDes2) + QLatin1Char(' ') +
                              shared::TrimSpazi(t.BolDocDes3) + QLatin1Char(' ') + shared::TrimSpazi(t.BolDocDes4);
        p.BolDFirma2 = os::leftColumns(testo, 30).toString();
    } else if (p.BolDFirma2.str().contains(QLatin1String("RILASCIATO"))) {
        p.BolDFirma2.pulisci();
    }
}

void Garanzia2(model::RecordPiede& p)
{
    if (p.Bol52Garanzia2.vuoto())
        p.Bol52Garanzia2 = QStringLiteral("/");
}

void Piombi(model::RecordPiede& p)
{
    // A count of zero is not printed, while text that is not a number stays.
    if (ZeroIntero(p.BolDPiombi.str()))
        p.BolDPiombi.pulisci();
}

QString DataLimite(const QDate& data)
{
    const QString testo = shared::TestoData(data, QStringLiteral("dd/MM/yy"));
    // An empty date text becomes eight spaces, the length of dd/MM/yy.
    return testo.isEmpty() ? QString(8, QLatin1Char(' ')) : testo;
}

QString SimboloMoneta(const QString& codice)
{
    QString testo = shared::RTrimSpazi(codice);
    if (Bianco(testo))
        return QString(3, QLatin1Char(' '));
    // The lookup leaves its result in shared::ricerche.NazioneTrovata, so it replaces whatever was
    // found there before. An empty CodiceISO afterwards is read as not found.
    shared::CercaNazione(testo, 1);
    if (Bianco(shared::ricerche.NazioneTrovata.CodiceISO))
        return QString(3, QLatin1Char(' '));
    return os::fitColumns(shared::ricerche.NazioneTrovata.MonetaSigla, 3);
}

void StampaModelloBase(LavoroStampa& lavoro)
{
    model::ModelloAperto& aperto = lavoro.aperto;
    model::Modello& m = aperto.modello;
    // A reference, so the tests for a blank mode see what the setup calls have just written.
    const QString& modo = lavoro.ModoStampa;
    DatiStampa& dati = lavoro.dati;

    // Checked first, before the printer is touched or a file opened, so a refusal has nothing to
    // clean up.
    if (ControllaBollaInUso(m.ChiaveModello, aperto.tabelle) > 0)
        return;
    ImpostaStampante(lavoro, DocBollaBase);
    if (modo == QLatin1String(" "))
        return;
    // The page is set before the file is opened, so this error path has no file to discard, unlike
    // the one for the complementary sheets.
    ImpostaPagina(lavoro, DocPagina, 6);
    if (modo == QLatin1String(" ")) {
        MostraErroreImpostazione(lavoro);
        return;
    }
    model::LeggiTestata(m, aperto.tabelle);
    aperto.NumeroArticoli = m.Testata.TotArticoli; // the count the header read
    // No print file, no print: the register number is given only once the file exists.
    if (!ApriFileStampa(lavoro, QStringLiteral("EXB")))
        return;
    // Taken before NumeriTestata adds its entries, so a failed print can remove exactly those.
    const qsizetype numeriPrima = lavoro.NumeriNonInteri.size();

    // The register number is chosen and stored in a transaction of its own (NumeraBollaPS), whose
    // questions wait for the user before it opens; it is stored only once all the sheet needs to go
    // out is in hand after them (PreparaUscita: its job on the queue, its PDF at its name).
    {
        // The footer has to be in memory before the stamp, which may write into box C.
        model::CercaELeggiPiede(m, aperto.tabelle);
        FissaDataStampa(dati, m.Testata);
        bool pronta = true;
        // Stores the outcome as well as returning it, so a failed preparation inside the numbering
        // is still known here after NumeraBollaPS has returned or thrown.
        const auto pronto = [&lavoro, &pronta] { return pronta = PreparaUscita(lavoro); };
        if (m.Testata.BolDFS.str() == QLatin1String("S")) {
            // Starts true: if the numbering throws, Protetto swallows it and this stays true, so
            // the print goes on as long as the output is ready. Just an explicit false refuses it.
            bool numerata = true;
            Protetto([&] { numerata = NumeraBollaPS(lavoro, shared::ricerca.DataRiferimento, pronto); });
            if (!numerata || !pronta) {
                // Refused at the numbering: nothing of this print stays open or on disk.
                AbbandonaStampa(lavoro);
                lavoro.Rifiutata = true;
                return;
            }
            // Placed after the numbering because TimbroPS writes the protocol number on the sheet.
            Protetto([&m, &dati] {
                dati.TestoPS = os::fitColumns(TestoRiquadroPS(m.Testata), 23);
                TimbroPS(m.Testata, m.Piede, dati.TestoPS);
            });
        }
        // Made once: asked here when the numbering did not ask (nothing to number, or stored).
        if (!pronto()) {
            AbbandonaStampa(lavoro);
            lavoro.Rifiutata = true;
            return;
        }
    }

    model::RecordTestata& t = m.Testata;
    model::RecordPiede& p = m.Piede;
    // Each correction has its own Protetto, so one that fails does not keep the others from
    // running.
    Protetto([&] { Riquadro50(t, p); });
    Protetto([&] { FirmaD2(t, p); });
    Protetto([&] { NumeriTestata(t, &lavoro.NumeriNonInteri); });
    // Emptied before article 1 is printed, so no duties of an earlier print remain in the summary.
    PulisciRiepilogoTributi(dati);
    Protetto([&] { IndirizziBase(t, m.IndirizziStampa); });

    // The empty members are filled later, each before the rows that show it. The loops below also
    // change t and p between rows and count on v showing those changes.
    ValoriBase v{t, p, m.TributiArticolo, {}, {}, {}, {}, {}, {}, {}, 0};
    v.PivaEsportatore = PivaStampata(t.Bol02SpeditorePiva, true);
    v.PivaDichiarante = PivaStampata(t.Bol14DichiarantePiva, false);
    v.DataStampa = dati.DataStampa;
    v.chiave = m.ChiaveModello;

    MotoreStampa& motore = lavoro.motore;
    // The left margin must be set before the first line goes out; the compressed margin is derived
    // from it later.
    motore.MargineSinistro = 7 + ScostamentoColonne(lavoro, DocBollaBase);
    RigaIniziale(lavoro, DocBollaBase);

    Protetto([&] { CompilaDateBase(t, p, dati.DataStampa); });
    for (int riga = 1; riga <= RigheTestataBase; ++riga) {
        // Looked up just before its row. If the lookup throws, Moneta stays empty and the row
        // still prints.
        if (riga == 22)
            Protetto([&] { v.Moneta = SimboloMoneta(t.Bol22MonetaFatturato); });
        if (riga == 26)
            Localizzazione(t);
        StampaRiga(lavoro, RigaTabella(CampiTestataBase(), riga, v));
    }

    // The article goes between the header and footer rows, so it cannot be moved after the footer
    // loop.
    aperto.ArticoloCorrente = 1;
    Protetto([&] { StampaArticolo(lavoro, aperto.ArticoloCorrente); });

    v.Conto = NumeroConto(t.BolContoDebito);
    v.Controllo = ControlloConto(t.BolContoDebito);
    v.DataLimite = DataLimite(t.BolDataLimite);
    for (int riga = 1; riga <= RighePiedeBase; ++riga) {
        // These two corrections change the record just before the row that prints the field: the
        // second guarantee line on row 20 and the seals on row 23.
        if (riga == 20)
            Garanzia2(p);
        if (riga == 23)
            Piombi(p);
        const QString testo = RigaTabella(CampiPiedeBase(), riga, v);
        const model::Testo<60>* b = RigaB(p, riga);
        // A line stored normal but longer than the box's normal pitch holds (written by another
        // program) prints condensed as if marked: never cut.
        const QString lineaB = b ? shared::RTrimSpazi(b->str()) : QString();
        // Box B holds 35 columns at normal pitch, so an unmarked line of 36 or more is treated as
        // condensed.
        const bool lunga = b && !lineaB.startsWith(QLatin1Char('~')) && os::columnCount(lineaB) > 35;
        if (b && (lunga || b->str().startsWith(QLatin1Char('~')))) {
            // Box B condensed: in the file between the marks, on the printer over the row.
            const QString compressa = lunga ? QLatin1Char('~') + lineaB : b->str();
            // Keeps columns 1 to 36, the duty line and the blank after it, and drops the part of
            // box B that starts at 37 and would otherwise print twice.
            const QString sinistra = os::fitColumns(testo, 36);
            // The file gets the condensed text between two "~": the opening one is stored or was
            // added above, the closing one is added here.
            StampaRigaFile(lavoro, sinistra + compressa + QLatin1Char('~'));
            // The printer gets the left part first and then the condensed text on the same row, so
            // these two calls must stay together and in this order.
            StampaRigaWin(lavoro, sinistra);
            StampaRigaCompressa(lavoro, compressa, 0);
        } else {
            StampaRiga(lavoro, testo);
        }
        // Set after row 3 because box B starts on row 4. Skipping 36 columns puts the condensed
        // text at column 37, where the normal text of the box begins.
        if (riga == 3)
            motore.MargineCompresso = motore.MargineSinistro + 36;
    }

    // The file first: a printer page goes out only with a print file written whole.
    ChiudiPagina(lavoro, 1);
    if (modo == QLatin1String("S")) {
        NuovaPagina(lavoro);
        FineDocumento(lavoro);
    }
    InviaStampa(lavoro);
    // Nothing of the sheet went out (its job refused, its file or PDF not written whole, the
    // script not started or failed at once): the register number taken for it goes back, and the numbers its boxes
    // did not hold are not said as printed.
    if (!lavoro.FoglioUscito) {
        // Has to come before NumeroPreso is reset below.
        RestituisciNumeroPS(lavoro);
        lavoro.NumeriNonInteri.resize(numeriPrima);
    }
    // Cleared whether or not the sheet went out, so the number does not stay in `lavoro` after
    // this print.
    lavoro.NumeroPreso.reset();
    LeggiSistemaOperativo(lavoro);
}

} // namespace printing
