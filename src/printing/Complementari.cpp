/*
 * Builds and prints the continuation sheets in one pass. StampaComplementari reads the header and
 * footer, alters those records in memory (stamp, dates, sheet number), then walks the sheets. Each
 * sheet gets its header rows from a field table, three article places and two duty blocks of nine
 * lines. The line builders just compose text, while duty data passes through m.TributiArticolo, a
 * single buffer that LeggiTributiDi overwrites for each article. The duty summary in dati has to
 * be cleared and given article 1 before the first sheet is printed.
 */
#include "printing/Complementari.h"

#include "platform/os/columns.h"
#include "model/Piede.h"
#include "model/Testata.h"
#include "model/Tributi.h"
#include "platform/forms/msgbox.h"
#include "printing/BloccoArticolo.h"
#include "printing/dati/ArticoliStampati.h"
#include "printing/Documenti.h"
#include "printing/FoglioBase.h"
#include "shared/servizi/File.h"

#include <QFile>
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoMessaggi.h"

namespace printing {

namespace {

using VC = ValoriComplementare;

#define T_(campo) [](const VC& v) -> QString { return v.t.campo.str(); }

// Each row gives line, first column, width and the function that fetches the text.
const CampoRiga<VC> kTestataPropriaComplementare[] = {
    // The reference takes the columns up to the customs section, which stays at 59 whatever the key.
    {1, 1, 58, [](const VC& v) { return QStringLiteral("( ") + QString::number(v.chiave) + QLatin1Char(')'); }},
    {1, 59, 6, T_(BolSezioneDoganale)},
    {3, 18, 16, T_(Bol02SpeditorePiva)},
};
// The shared header fields are the same template the base sheet merges into its own table, so a
// change to them moves both documents.
const auto kTestataComplementare = UnisciCampi(kTestataPropriaComplementare, kCampiComuniTestata<VC>);

#undef T_

// The first column of the two marks of each line of the cross (line 7: a single "*").
constexpr int kCroce[13][2] = {{1, 67},  {7, 61},  {13, 55}, {19, 49}, {25, 43}, {31, 37}, {37, 0},
                               {31, 37}, {25, 43}, {19, 49}, {13, 55}, {7, 61},  {1, 67}};

// Six characters, the width RigaCroce gives each mark.
const QString kMarca = QStringLiteral("--**--");

// Reads the duty lines of `articolo` into TributiArticolo (blank for an article that does not exist).
void LeggiTributiDi(model::ModelloAperto& aperto, int articolo)
{
    model::Modello& m = aperto.modello;
    // Moves the current article as a side effect, even when the article does not exist.
    aperto.ArticoloCorrente = articolo;
    // Cleared before the early return, so a place past the last article prints blank duty lines
    // and not those of the article read before it.
    model::PulisciTributi(m);
    if (articolo > aperto.NumeroArticoli)
        return;
    LeggiTributiStampati(m, aperto.tabelle, articolo);
}

// Box A and box C of the sheets under the simplified procedure hold only the register stamp.
void TimbroComplementare(model::RecordTestata& t, model::RecordPiede& p, const QString& testoPS)
{
    // "A" and "C" choose one box each and "T" chooses both, which is why the two tests are
    // separate and not an else chain.
    const QString riquadro = t.BolRiqSemplificata.str();
    if (riquadro == QLatin1String("A") || riquadro == QLatin1String("T")) {
        t.BolSezioneDoganale.pulisci();
        t.BolADescrizione1.pulisci();
        t.BolADescrizione2.pulisci();
        t.BolADescrizione4.pulisci();
        // The stamp takes the third line of the box and the lines around it are emptied, so
        // nothing read from the declaration prints beside it. Box C below follows the same
        // pattern.
        t.BolADescrizione3 = testoPS;
    }
    if (riquadro == QLatin1String("C") || riquadro == QLatin1String("T")) {
        p.BolCDescrizione1.pulisci();
        p.BolCDescrizione2.pulisci();
        p.BolCDescrizione4.pulisci();
        p.BolCDescrizione5.pulisci();
        p.BolCDescrizione3 = testoPS;
    }
}

} // namespace

std::span<const CampoRiga<ValoriComplementare>> CampiTestataComplementare() { return kTestataComplementare; }

// Article 1 belongs to the base sheet. One article gives 2 / 3 = 0 sheets, two to four give 1, and
// five give 6 / 3 = 2.
int NumeroFogli(int articoli) { return articoli > 0 ? (articoli + 1) / 3 : 0; }

// Sheet 1 holds articles 2, 3 and 4 (3 + 1 - 2 = 2 for the first place), and sheet 2 starts at 5.
// The result may exceed the article count, which callers must check.
int ArticoloDelPosto(int foglio, int posto) { return 3 * foglio + posto - 2; }

QString RigaCroce(int riga)
{
    // `riga` is not checked: outside 1 to 13 this would point beyond the table.
    const int* colonne = kCroce[riga - 1];
    // A second column of 0 marks the centre line, where the two strokes meet in one character.
    if (colonne[1] == 0)
        return ComponiRiga(std::vector<Pezzo>{{colonne[0], 1, QStringLiteral("*")}});
    return ComponiRiga(std::vector<Pezzo>{{colonne[0], 6, kMarca}, {colonne[1], 6, kMarca}});
}

QString RigaTributoArticolo(const model::RecordTributi& tributi, int k)
{
    return ComponiRiga(std::vector<Pezzo>{
        {1, 3, tributi.Bol47Tributo[k].str()},
        {4, 10, shared::VirgolaPunto(tributi.Bol47Imponibile[k].str())},
        {14, 10, shared::VirgolaPunto(tributi.Bol47Aliquota[k].str())},
        {24, 10, shared::VirgolaPunto(tributi.Bol47Importo[k].str())},
        {35, 1, tributi.Bol47Pagamento[k].str()},
    });
}

QString TotaleTributoArticolo(const model::RecordTributi& tributi)
{
    // The total fills columns 23 to 33 and so ends in the same column as the amounts of the duty
    // lines, which fill 24 to 33.
    return ComponiRiga(std::vector<Pezzo>{
        {23, 11, shared::AllineaDestra(shared::VirgolaPunto(tributi.Bol47TotaleImporto.str()), 11)},
        {35, 1, tributi.Bol47TotalePagamento.str()},
    });
}

QString ImportoRiepilogo(double importo)
{
    const QString testo = importo == 0 ? QStringLiteral("0.00") : shared::TrimSpazi(TestoNumero(importo));
    return shared::AllineaDestra(testo, 10);
}

QString SlotRiepilogo(const SlotTributo& slot)
{
    // The code alone decides whether a slot is free; an amount left in a slot without a code is
    // not printed.
    if (shared::TrimSpazi(slot.CodiceTributo).isEmpty())
        return QString(16, QLatin1Char(' '));
    // 3 + 10 + 1 + 1 + 1 makes 16 characters, the same width as the free slot, so the columns
    // after it do not shift.
    return os::fitColumns(slot.CodiceTributo, 3) + ImportoRiepilogo(slot.Importo) + QLatin1Char(' ') +
           os::fitColumns(slot.ModoPagamento, 1) + QLatin1Char(' ');
}

QString RigaBloccoA(const model::RecordTributi& primo, const model::RecordTributi& secondo, int riga)
{
    if (riga == 9)
        return ComponiRiga(
            std::vector<Pezzo>{{1, 35, TotaleTributoArticolo(primo)}, {37, 35, TotaleTributoArticolo(secondo)}});
    return ComponiRiga(
        std::vector<Pezzo>{{1, 35, RigaTributoArticolo(primo, riga)}, {37, 35, RigaTributoArticolo(secondo, riga)}});
}

QString RigaBloccoB(const DatiStampa& dati, const model::RecordTributi& terzo, const model::RecordPiede& p, int riga)
{
    const auto& slot = dati.RiepilogoTributi;
    // The grand total at 40 and the payment at 51 fall under the amount and payment of the slots
    // above, since a slot starts at 37 with a code of three. The payment shown is that of the
    // first slot.
    if (riga == 9)
        return ComponiRiga(std::vector<Pezzo>{{1, 35, TotaleTributoArticolo(terzo)},
                                              {40, 10, ImportoRiepilogo(dati.TotaleTributi)},
                                              {51, 1, os::fitColumns(slot[0].ModoPagamento, 1)},
                                              {53, 23, p.BolCDescrizione5.str()}});
    std::vector<Pezzo> pezzi{{1, 35, RigaTributoArticolo(terzo, riga)}, {37, 16, SlotRiepilogo(slot[riga - 1])}};
    const model::Testo<23>* c[] = {&p.BolCDescrizione1, &p.BolCDescrizione2, &p.BolCDescrizione3, &p.BolCDescrizione4};
    if (riga >= 5)
        pezzi.push_back({53, 23, c[riga - 5]->str()});
    return ComponiRiga(pezzi);
}

void StampaComplementari(LavoroStampa& lavoro)
{
    model::ModelloAperto& aperto = lavoro.aperto;
    model::Modello& m = aperto.modello;
    // A reference, not a copy: the setup calls below can change ModoStampa, and a blank found
    // after them means the print stops.
    const QString& modo = lavoro.ModoStampa;
    MotoreStampa& motore = lavoro.motore;
    DatiStampa& dati = lavoro.dati;

    ImpostaStampante(lavoro, DocComplementari);
    if (modo == QLatin1String(" "))
        return;
    model::LeggiTestata(m, aperto.tabelle);
    aperto.NumeroArticoli = m.Testata.TotArticoli; // the count the header read
    // Asked before the print file is opened, so answering no leaves nothing to discard.
    if (shared::TrimSpazi(m.Testata.BolCumulativa) == QLatin1String("N")) {
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("BOLLA BASE NON ANCORA STAMPATA\n      CONFERMI LA STAMPA"),
                          forms::vbYesNo | forms::vbQuestion, QStringLiteral("STAMPA BIS"));
        if (shared::messaggi.RispostaMsgBox == forms::vbNo)
            return;
    }
    if (!ApriFileStampa(lavoro, QStringLiteral("EXC")))
        return;
    // Marks the length of the list before this print adds to it, so a failed print can cut off
    // just its own entries.
    const qsizetype numeriPrima = lavoro.NumeriNonInteri.size();
    ImpostaPagina(lavoro, DocPagina, 6);
    if (modo == QLatin1String(" ")) {
        MostraErroreImpostazione(lavoro);
        // The file is already open at this point, unlike at the earlier returns, so it has to be
        // discarded here.
        ScartaFileStampa(lavoro);
        return;
    }
    model::CercaELeggiPiede(m, aperto.tabelle);
    model::RecordTestata& t = m.Testata;
    model::RecordPiede& p = m.Piede;
    FissaDataStampa(dati, t);
    if (t.BolDFS.str() == QLatin1String("S")) {
        dati.TestoPS = os::fitColumns(TestoRiquadroPS(t), 23);
        // Needs the footer read above, because the stamp for box C is written into it.
        TimbroComplementare(t, p, dati.TestoPS);
    }
    PulisciRiepilogoTributi(dati);
    // Article 1 has no place on these sheets, so its duties are added to the summary here, before
    // the loop.
    LeggiTributiDi(aperto, 1);
    for (int k = 1; k <= model::LineeTributi; ++k)
        SommaTributoArticolo(dati, m.TributiArticolo, k);
    motore.MargineSinistro = 7 + ScostamentoColonne(lavoro, DocComplementari);

    // Done after the stamp, so the stamp text in the third line of box A goes through the same
    // date filling.
    CompilaMaschera(t.BolADescrizione1, dati.DataStampa);
    CompilaMaschera(t.BolADescrizione2, dati.DataStampa);
    CompilaMaschera(t.BolADescrizione3, dati.DataStampa);
    CompilaMaschera(t.BolADescrizione4, dati.DataStampa);

    const int fogli = NumeroFogli(aperto.NumeroArticoli);
    for (int foglio = 1; foglio <= fogli; ++foglio) {
        // The base sheet counts as the first form, so sheet 1 here shows 2.
        t.Bol03Casella1 = shared::AllineaDestra(QString::number(foglio + 1), 2);
        RigaIniziale(lavoro, DocComplementari);
        // Holds the header by reference, so it shows the sheet number just written into it.
        const ValoriComplementare v{t, m.ChiaveModello};
        for (int riga = 1; riga <= RigheTestataComplementare; ++riga)
            StampaRiga(lavoro, RigaTabella(CampiTestataComplementare(), riga, v));
        for (int posto = 1; posto <= 3; ++posto) {
            aperto.ArticoloCorrente = ArticoloDelPosto(foglio, posto);
            if (aperto.ArticoloCorrente <= aperto.NumeroArticoli) {
                StampaArticolo(lavoro, aperto.ArticoloCorrente);
                continue;
            }
            // An empty place takes a blank line and the 13 lines of the cross. With five articles,
            // sheet 2 prints article 5 and two crosses.
            StampaRiga(lavoro, QString());
            for (int riga = 1; riga <= 13; ++riga)
                StampaRiga(lavoro, RigaCroce(riga));
        }
        StampaRiga(lavoro, QString());
        LeggiTributiDi(aperto, 3 * foglio - 1);
        // A copy is needed: the next read overwrites the buffer, and block A prints both articles
        // side by side.
        const model::RecordTributi primo = m.TributiArticolo;
        LeggiTributiDi(aperto, 3 * foglio);
        const model::RecordTributi secondo = m.TributiArticolo;
        for (int riga = 1; riga <= 9; ++riga)
            StampaRiga(lavoro, RigaBloccoA(primo, secondo, riga));
        StampaRiga(lavoro, QString());
        // The third article can be used straight from the buffer, as nothing else is read until
        // block B is printed.
        LeggiTributiDi(aperto, 3 * foglio + 1);
        for (int riga = 1; riga <= 9; ++riga)
            StampaRiga(lavoro, RigaBloccoB(dati, m.TributiArticolo, p, riga));
        if (modo == QLatin1String("S"))
            NuovaPagina(lavoro);
        // The last sheet is closed with 1 and the others with 0.
        ChiudiPagina(lavoro, foglio == fogli ? 1 : 0);
    }
    // A run without sheets closes its empty file too.
    if (fogli == 0)
        ChiudiFileStampa(lavoro);

    if (modo == QLatin1String("S"))
        FineDocumento(lavoro);
    InviaStampa(lavoro);
    // Nothing of the sheets went out: the numbers their boxes did not hold are not said as printed.
    if (!lavoro.FoglioUscito)
        lavoro.NumeriNonInteri.resize(numeriPrima);
    LeggiSistemaOperativo(lavoro);
}

} // namespace printing
