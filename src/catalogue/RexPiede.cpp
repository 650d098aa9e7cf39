/*
 * Builds the footer window, where the operator sees the base declaration's footer and marks the
 * boxes a catalogue entry uses. The constructor lays out backdrops, captions and text boxes from
 * fixed tables. When the base class loads the form, MostraDichiarazione reads the footer, has
 * TestiPiede turn the record into 52 strings, proposes letters if the entry has none and lets
 * ColoraCampi show them as colours. The box number ties it all together: box i takes text i, place
 * i and, from 1 on, letter i - 1 of the selection string.
 */
#include "catalogue/RexPiede.h"

#include "catalogue/RexCorpo.h"
#include "model/Modello.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoRicerca.h"
#include "shared/finestre/Palette.h"

namespace catalogue {

using model::RTrim;
using model::Trim;

// Fills the texts by box number, so the order here must stay in step with PostiPiede and with the
// letters of CmpPiede. The returned flags tell MostraDichiarazione which lines of box B need the
// small font and the longer limit.
TestiPiedeFinestra TestiPiede(const model::RecordPiede& p, const model::RecordTestata& t, const QDate& dataLavoro,
                              const QString& rigaDocumentoPiede)
{
    TestiPiedeFinestra r;
    auto& s = r.testi;

    // Box B: a condensed line keeps its 59 characters after the "~".
    const QString* righeB[] = {&p.BolBDescrizione1.str(), &p.BolBDescrizione2.str(), &p.BolBDescrizione3.str(),
                               &p.BolBDescrizione4.str(), &p.BolBDescrizione5.str(), &p.BolBDescrizione6.str(),
                               &p.BolBDescrizione7.str()};
    for (int k = 0; k < 7; ++k) {
        const QString& riga = *righeB[k];
        // A line "~ABC  " gives "ABC  " and the flag true, its trailing blanks kept; a line "ABC
        // " gives "ABC" and false.
        r.condensato[size_t(k)] = riga.startsWith(QLatin1Char('~'));
        s[size_t(k)] = r.condensato[size_t(k)] ? riga.mid(1) : RTrim(riga);
    }

    s[7] = Trim(p.Bol50ObbligatoPiva);
    s[8] = RTrim(p.Bol50Descrizione1);
    s[9] = RTrim(p.Bol50Descrizione2);
    s[10] = RTrim(p.Bol50Descrizione3);
    s[11] = RTrim(p.Bol50Firma1);
    s[12] = RTrim(p.Bol50Firma2);
    s[13] = RTrim(p.Bol50Rappresentante);
    s[14] = RTrim(p.Bol50Luogo);
    s[15] = RTrim(p.BolCDescrizione1);
    s[16] = RTrim(p.BolCDescrizione2);
    s[17] = RTrim(p.BolCDescrizione3);
    s[18] = RTrim(p.BolCDescrizione4);
    s[19] = RTrim(p.BolCDescrizione5);
    // Bol51Ufficio is counted from 1 here: offices 1 to 6 go to boxes 20 to 25.
    for (int k = 1; k <= 6; ++k)
        s[size_t(19 + k)] = RTrim(p.Bol51Ufficio[size_t(k)]);
    s[26] = RTrim(p.Bol52Garanzia);
    s[27] = RTrim(p.Bol52Garanzia2);
    s[28] = RTrim(p.Bol52GaranziaCoDice);
    s[29] = RTrim(p.Bol53UfficioDestinazione);
    s[30] = RTrim(p.Bol54Luogo);
    // The declaration date; the date value 0 (no declaration in hand) shows nothing.
    s[31] = shared::TestoData(dataLavoro);
    s[32] = RTrim(p.Bol54Firma1);
    s[33] = RTrim(p.Bol54Firma2);
    s[34] = RTrim(p.Bol54Firma3);
    s[35] = RTrim(p.Bol54Firma4);
    s[36] = RTrim(p.Bol54Firma5);
    s[37] = RTrim(p.BolDRisultato);
    s[38] = Trim(p.BolDPiombi);
    s[39] = RTrim(p.BolDMarche);
    s[40] = shared::avvio.Spazio;
    s[41] = RTrim(p.BolDFirma1);
    // Box 42 has three sources. A document code wins and gives "RILASCIATO" with the three
    // descriptions. Without a code, a second description found inside BolDFirma2 means that the
    // signature line names the document, so the ready-made document line is shown instead.
    // Otherwise the signature line appears as it is stored.
    if (!Trim(t.BolDocCod).isEmpty()) {
        s[42] = QStringLiteral("RILASCIATO ") + Trim(t.BolDocDes2) + QLatin1Char(' ') + Trim(t.BolDocDes3) +
                QLatin1Char(' ') + Trim(t.BolDocDes4);
    } else if (!Trim(t.BolDocDes2).isEmpty() && p.BolDFirma2.str().contains(t.BolDocDes2)) {
        s[42] = model::Adatta(rigaDocumentoPiede, 30);
    } else {
        s[42] = RTrim(p.BolDFirma2);
    }
    s[43] = RTrim(p.BolDFirma3);
    s[44] = RTrim(p.BolDFirma4);
    s[45] = RTrim(p.BolDTimbro1);
    s[46] = RTrim(p.BolDTimbro2);
    s[47] = RTrim(p.BolDTimbro3);
    s[48] = RTrim(p.BolDTimbro4);
    s[49] = RTrim(p.BolDTimbro5);
    s[50] = RTrim(p.BolDTimbro6);
    s[51] = RTrim(p.BolDTimbro7);
    return r;
}

QString LetterePropostePiede(const std::array<QString, 52>& testi, int distinta)
{
    // The S marks stand at indexes 19, 20, 28 and 36 to 38, that is boxes 20, 21, 29 and 37 to 39.
    // The literal has 39 characters but the loop below writes up to index 50, hence the length of
    // 100.
    QString s = model::Adatta(QStringLiteral("...................SS.......S.......SSS"), 100);
    s.replace(QLatin1Char('S'), LetteraPropria(distinta));
    // A box that already has text is not proposed: with text in box 20, index 19 turns from the
    // letter to ".". Boxes 1 to 19 are dots in the template already, so the loop can start at 20.
    for (int i = 20; i <= 51; ++i)
        if (!Trim(testi[size_t(i)]).isEmpty())
            s[i - 1] = QLatin1Char('.');
    return s;
}

namespace {

struct Posto {
    int left, top, width;
};

// Indexed by box number. Boxes 36 and 44 have a row only to keep the later indexes right; the
// constructor hides them.
constexpr std::array<Posto, 52> PostiPiede{{
    {5580, 360, 4875},  {5580, 630, 4875},  {5580, 900, 4875},  {5580, 1170, 4875}, {5580, 1440, 4875},
    {5580, 1710, 4875}, {5580, 1980, 4875}, {3600, 2250, 2355}, {900, 2655, 4245},  {900, 2925, 4245},
    {900, 3195, 6315},  {5175, 2655, 2040}, {5175, 2925, 2040}, {2025, 3510, 5190}, {2025, 3780, 5190},
    {7290, 2655, 3165}, {7290, 2925, 3165}, {7290, 3195, 3165}, {7290, 3465, 3165}, {7290, 3735, 3165},
    {630, 4050, 1680},  {2295, 4050, 1680}, {3960, 4050, 1680}, {5625, 4050, 1635}, {7245, 4050, 1615},
    {8835, 4050, 1665}, {840, 4420, 6045},  {840, 4760, 6045},  {6885, 4770, 420},  {7290, 4770, 3210},
    {7830, 5175, 2670}, {7830, 5535, 2670}, {6975, 6210, 3480}, {6975, 6480, 3480}, {6975, 6750, 3480},
    {6975, 7020, 3480}, {0, 0, 2355},       {810, 5400, 3795},  {1080, 5670, 2940}, {810, 5940, 4020},
    {810, 6210, 1455},  {810, 6480, 4020},  {810, 6750, 4020},  {810, 7020, 4020},  {0, 405, 2355},
    {4860, 5400, 2040}, {4860, 5670, 2040}, {4860, 5940, 2040}, {4860, 6210, 2040}, {4860, 6480, 2040},
    {4860, 6750, 2040}, {4860, 7020, 2040},
}};

// Box 0 and the positions that are borderless lines of a box of several lines.
bool RigaPiede(int i)
{
    return (i >= 0 && i <= 6) || (i >= 8 && i <= 19) || (i >= 32 && i <= 35) || (i >= 37 && i <= 43) ||
           (i >= 45 && i <= 51);
}

struct Didascalia {
    QString testo;
    forms::Twips posto;
};

const std::vector<Didascalia>& EtichettePiede()
{
    static const std::vector<Didascalia> e = {
        {QStringLiteral(" B Dati contabili"), {5490, 45, 5010, 285}},
        {QStringLiteral(" 50 Obbigato principale         N."), {810, 2250, 2850, 375}},
        {QStringLiteral(" Firma:"), {5940, 2250, 1320, 375}},
        {QStringLiteral(" Rappr. da:   Luogo-data"), {810, 3465, 1140, 615}},
        {QStringLiteral(" C Ufficio di partenza"), {7245, 2250, 3255, 375}},
        {QStringLiteral(" 51    Uff di    pass."), {45, 3780, 780, 645}},
        {QStringLiteral(" 52 Garanzia non val."), {45, 4410, 825, 735}},
        {QStringLiteral("Cod"), {6885, 4410, 420, 375}},
        {QStringLiteral(" 53 Uff. di destinazione (e paese)"), {7290, 4410, 3210, 375}},
        {QStringLiteral(" 54 Luogo") + QString(110, QLatin1Char(' ')) + QStringLiteral("Data") +
             QString(111, QLatin1Char(' ')) + QStringLiteral("Firma e nome del Dichiarante"),
         {6930, 5130, 3570, 1050}},
        {QStringLiteral(" D Controllo dell'ufficio di partenza"), {45, 5130, 4740, 240}},
        {QStringLiteral(" Risult.           Sugg.N marche "), {45, 5355, 735, 1950}},
        {QStringLiteral("Limite:  Firma:"), {90, 6255, 600, 510}},
        {QStringLiteral(" T         Timbro"), {4770, 5130, 2175, 240}},
    };
    return e;
}

} // namespace

RexPiede::RexPiede() : SelezioneCampi(Parte::Piede)
{
    // Stands only until the first load, when Form_Load writes the caption with the entry's code.
    setCaption(QStringLiteral("BOLLA EXPORT - PIEDE"));
    Move(0, 0, 10545, 8130);
    for (forms::TextBox* f : {&Txt_fB, &TxT_f50, &Txt_f50a, &Txt_fC, &Txt_f54})
        StileSfondo(*f, shared::palette::SfondoCasella);
    StileSfondo(Txt_fD, 0xFFFFFF);
    int n = 0;
    for (const Didascalia& e : EtichettePiede())
        StileEtichetta(Etichetta.add(n++, e.posto, e.testo));
    for (int i = 0; i <= 51; ++i) {
        const bool riga = RigaPiede(i);
        const Posto& p = PostiPiede[size_t(i)];
        AggiungiCampo(i, {p.left, p.top, p.width, riga ? 250 : 375}, riga);
    }
    // Disabled and hidden boxes are passed over by the keyboard, since CampoAttivo refuses them,
    // but they keep their letter in CmpPiede.
    Txt[31].setEnabled(false);
    Txt[40].setEnabled(false);
    Txt[36].setVisible(false);
    Txt[44].setVisible(false);
    // Comes last because it sets the tab index of boxes 0 to 51, which must exist by then.
    CompletaFinestra(7380, {225, 1485, 2700, 3960});
}

void RexPiede::MostraDichiarazione()
{
    // The lines of box B leave the small font and length of condensed rows shown before.
    for (int i = 0; i <= 6; ++i) {
        Txt[i].setFont(QStringLiteral("Courier New"), 11.25);
        Txt[i].setMaxLength(35);
    }
    // With no footer the boxes stay blank, as Form_Load left them, and no letters are proposed.
    if (!LeggiPiedeServito())
        return;
    const auto& m = sceltaCampi.Bolla.modello;
    const auto r = TestiPiede(m.Piede, m.Testata, shared::ricerca.DataLavoro, sceltaCampi.RigaDocumentoPiede);
    for (int i = 0; i <= 6; ++i) {
        const bool c = r.condensato[size_t(i)];
        Txt[i].setFont(QStringLiteral("Courier New"), c ? 7.5 : 11.25);
        // The limit is set before the texts go in, because a line edit cuts what exceeds its
        // maximum length: a condensed line of 59 characters would lose 24 of them under the limit
        // of 35.
        Txt[i].setMaxLength(c ? 59 : 35);
    }
    for (int i = 0; i <= 51; ++i)
        Txt[i].setText(r.testi[size_t(i)]);
    // The proposal goes into the entry in memory and must precede ColoraCampi, which reads the
    // colours from it. It is stored when the operator confirms.
    if (Stringa().vuoto())
        Stringa() = LetterePropostePiede(r.testi, sceltaCampi.RiquadriDistinta);
    ColoraCampi();
}

} // namespace catalogue
