#include "editor/CaselleTestata.h"

#include "model/Modello.h"

#include <array>

namespace editor {

namespace {

using model::modello;

// A field of the header or of the footer record.
#define TESTATA(campo)                                                                                                 \
    [] { return QString(modello.Testata.campo); }, [](const QString& s) { modello.Testata.campo = s; }
#define PIEDE(campo) [] { return QString(modello.Piede.campo); }, [](const QString& s) { modello.Piede.campo = s; }

// Heights: a single box has a border, the lines of a box of several lines have none.
constexpr int H = 375;
constexpr int L = 250;

std::array<CasellaTestata, 69> CreaTabella()
{
    std::array<CasellaTestata, 69> t{{
        {0, {45, 30, 6480, 330}, 45, 0, false, 'R', 'R', TESTATA(BolNostre)},
        {1, {2685, 390, 2275, H}, 16, 0, true, 'R', 'T', TESTATA(Bol02SpeditorePiva)},
        {2, {190, 775, 4815, L}, 35, 0, true, 'R', 'R', TESTATA(Bol02Speditore1)},
        {3, {190, 1000, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol02Speditore2)},
        {4, {190, 1230, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol02Speditore3)},
        {5, {190, 1485, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol02Speditore4)},
        {6, {190, 1740, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol02Speditore5)},
        {7, {2685, 2070, 2275, H}, 16, 0, true, 'T', 'T', TESTATA(Bol08DestinatarioPiva)},
        {8, {190, 2465, 4815, L}, 35, 0, true, 'R', 'R', TESTATA(Bol08Destinatario1)},
        {9, {190, 2695, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol08Destinatario2)},
        {10, {190, 2925, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol08Destinatario3)},
        {11, {190, 3180, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol08Destinatario4)},
        {12, {190, 3430, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol08Destinatario5)},
        {13, {2685, 3765, 2275, H}, 16, 0, false, 'T', 'T', TESTATA(Bol14DichiarantePiva)},
        {14, {190, 4200, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol14Dichiarante1)},
        {15, {190, 4470, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol14Dichiarante2)},
        {16, {190, 4740, 4815, L}, 35, 0, false, 'R', 'R', TESTATA(Bol14Dichiarante3)},
        {17, {45, 5310, 3885, H}, 28, 0, false, 'R', 'R', TESTATA(Bol18MezzoPartenza)},
        {18, {3930, 5310, 525, H}, 3, 0, true, 'T', 'T', TESTATA(Bol18Nazione)},
        {19, {4455, 5310, 510, H}, 1, 1, false, 'R', 'R', TESTATA(Bol19Ctr)},
        {20, {30, 5910, 4455, H}, 31, 0, false, 'R', 'R', TESTATA(Bol21MezzoFrontiera)},
        {21, {4470, 5910, 495, H}, 3, 0, true, 'T', 'T', TESTATA(Bol21Nazione)},
        {22, {30, 6510, 375, H}, 1, 1, true, 'R', 'R', TESTATA(Bol25TrasportoFrontiera)},
        {23, {1080, 6510, 375, H}, 1, 1, true, 'R', 'R', TESTATA(Bol26TrasportoInterno)},
        {24, {2100, 6510, 2370, H}, 14, 0, false, 'R', 'R', TESTATA(Bol27LuogoCarico)},
        {25, {4470, 6510, 495, H}, 3, 0, false, 'R', 'R', nullptr, nullptr},
        {26, {30, 7110, 2535, H}, 20, 0, true, 'R', 'R', TESTATA(BolRiq29C)},
        {27, {2565, 7110, 2400, H}, 17, 0, true, 'R', 'R', TESTATA(Bol30Localizzazione)},
        {28, {8970, 45, 1035, H}, 6, 1, true, 'R', 'R', TESTATA(BolSezioneDoganale)},
        {29, {6615, 450, 3345, L}, 23, 0, false, 'R', 'R', TESTATA(BolADescrizione1)},
        {30, {6615, 720, 3345, L}, 23, 0, false, 'R', 'R', TESTATA(BolADescrizione2)},
        {31, {6615, 990, 3345, L}, 23, 0, false, 'R', 'R', TESTATA(BolADescrizione3)},
        {32, {6615, 1260, 3345, L}, 23, 0, false, 'R', 'R', TESTATA(BolADescrizione4)},
        {33, {4950, 630, 495, H}, 3, 0, true, 'R', '=', TESTATA(Bol01Formulario)},
        {34, {5430, 630, 345, H}, 1, 0, true, 'R', '=', TESTATA(Bol01Dichiarazione)},
        {35, {5760, 630, 795, H}, 5, 0, true, 'R', '=', TESTATA(Bol01Transito)},
        {36, {4950, 1215, 435, H}, 2, 1, false, 'T', 'T', TESTATA(Bol03Casella1)},
        {37, {5370, 1215, 465, H}, 2, 1, false, 'T', 'T', TESTATA(Bol03Casella2)},
        {38, {5820, 1215, 735, H}, 2, 1, false, 'T', 'T', TESTATA(Bol04Distinta)},
        {39, {4950, 1830, 735, H}, 2, 1, false, 'T', 'T', TESTATA(Bol05Articoli)},
        {40, {5670, 1830, 1185, H}, 7, 1, false, 'T', 'T', TESTATA(Bol06TotaleColli)},
        {41, {6840, 1830, 3165, H}, 21, 0, false, 'R', 'R', TESTATA(NumeroRiferimento)},
        {42, {5040, 2490, 4905, L}, 35, 0, false, 'R', 'R', TESTATA(Bol09Descrizione2)},
        {43, {5040, 2730, 4905, L}, 35, 0, false, 'R', 'R', TESTATA(Bol09Descrizione3)},
        {44, {5040, 2980, 4905, L}, 35, 0, false, 'R', 'R', TESTATA(Bol09Descrizione4)},
        {45, {5400, 3510, 525, H}, 3, 0, true, 'T', 'T', TESTATA(Bol10PPrimaDestinazione)},
        {46, {6360, 3510, 525, H}, 3, 0, true, 'T', 'T', TESTATA(Bol11PTransazione)},
        {47, {6870, 3510, 2175, H}, 14, 2, false, 'R', 'T', TESTATA(Bol12ElementiValore)},
        {48, {9030, 3510, 975, H}, 5, 0, false, 'R', 'R', TESTATA(Bol13PAC)},
        {49, {4950, 4110, 2535, H}, 18, 0, true, 'R', 'R', TESTATA(Bol15PSpedizione)},
        {50, {7650, 4110, 495, H}, 3, 0, true, 'T', 'T', TESTATA(Bol15CasellaA)},
        {51, {8310, 4110, 430, H}, 2, 0, true, 'T', 'T', TESTATA(Bol15CasellaB)},
        {52, {8910, 4110, 495, H}, 3, 0, true, 'T', 'T', TESTATA(Bol17CasellaA)},
        {53, {9570, 4110, 430, H}, 2, 0, false, 'T', 'T', TESTATA(Bol17CasellaB)},
        {54, {4950, 4710, 2535, H}, 18, 0, true, 'R', 'R', TESTATA(Bol16POrigine)},
        {55, {7470, 4710, 2535, H}, 18, 0, true, 'R', 'R', TESTATA(Bol17PDestinazione)},
        {56, {4950, 5310, 555, H}, 3, 0, true, 'R', 'R', TESTATA(Bol20ResaCoDice)},
        {57, {5490, 5310, 4155, H}, 30, 0, false, 'R', 'R', TESTATA(Bol20ResaLuogo)},
        {58, {9630, 5310, 375, H}, 1, 1, false, 'T', 'R', TESTATA(Bol20ResaStato)},
        {59, {4950, 5910, 555, H}, 3, 0, true, 'T', 'T', TESTATA(Bol22MonetaFatturato)},
        {60, {5490, 5910, 2070, H}, 14, 2, false, 'T', 'T', TESTATA(Bol22ImportoFatturato)},
        {61, {7545, 5910, 1165, H}, 8, 2, false, 'T', 'T', TESTATA(Bol23Cambio)},
        {62, {8730, 5910, 465, H}, 2, 1, true, 'T', 'R', TESTATA(Bol24Transazione)},
        {63, {5040, 6615, 4905, L}, 35, 0, false, 'R', 'R', TESTATA(Bol28Descrizione1)},
        {64, {5040, 6880, 4905, L}, 35, 0, false, 'R', 'R', TESTATA(Bol28Descrizione2)},
        {65, {5040, 7155, 4905, L}, 35, 0, false, 'R', 'R', TESTATA(Bol28Descrizione3)},
        {66, {4950, 7710, 2445, H}, 17, 0, true, 'R', 'R', PIEDE(Bol48DilazioniPagamento)},
        {67, {7380, 7710, 375, H}, 1, 0, false, '=', 'R', TESTATA(BolDFS)},
        {68, {7740, 7710, 2265, H}, 16, 0, false, 'R', 'R', PIEDE(Bol49Magazzino)},
    }};
    return t;
}

#undef TESTATA
#undef PIEDE

} // namespace

const CasellaTestata& CasellaDi(int indice)
{
    static const std::array<CasellaTestata, 69> tabella = CreaTabella();
    return tabella.at(size_t(indice));
}

QString Rifila(const QString& testo, char modo)
{
    switch (modo) {
    case 'R': return model::RTrim(testo);
    case 'T': return model::Trim(testo);
    default: return testo;
    }
}

} // namespace editor
