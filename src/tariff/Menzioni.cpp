/*
 * Runs the window that edits coded mentions: thirteen text rows laid over the generic record
 * editor, which is configured through a parameter and a layout structure and calls back into the
 * overrides here. A stored row is copied at fixed widths into tariffa.MenzioneScelta, then into
 * the boxes with the leading mark taken off; saving goes back through the same record with the
 * mark put on again. Whether a row is condensed has no flag of its own: it is read from the box's
 * maximum length, so FormatoRiga has to set that before Compressa or the text is used.
 */
#include "platform/os/columns.h"
#include "tariff/Menzioni.h"

#include "shared/accesso/DbAccess.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tariff/MostraFinestra.h"

#include <QWidget>

namespace tariff {

namespace {

constexpr double PuntiNormale = 11.25;
constexpr double PuntiCompressa = 7.5;
constexpr int TopRighe[NumeroTestiMenzione] = {345,  615,  870,  1110, 1370, 1620, 1880,
                                               2130, 2790, 3045, 3300, 3555, 3810};
// Tops of the red marks beside condensed rows. They follow TopRighe except at rows 2 and 3: 600
// against 615, and 900 against 870.
constexpr int TopMarche[NumeroTestiMenzione] = {345,  600,  900,  1110, 1370, 1620, 1880,
                                                2130, 2790, 3045, 3300, 3555, 3810};

// Rows 1 and 9 are narrower so that they stop short of the grey corner boxes: row 1 ends at 150 +
// 5730 = 5880 with Text3 starting at 6000, row 9 at 180 + 6225 = 6405 with Text2 at 6495.
forms::Twips PostoRiga(int k)
{
    if (k == 1)
        return {150, 345, 5730, 285};
    if (k <= 8)
        return {150, TopRighe[k - 1], 6540, 255};
    if (k == 9)
        return {180, 2790, 6225, 255};
    return {180, TopRighe[k - 1], 8340, 255};
}

shared::ParametriRecord ParametriMenzioni()
{
    shared::ParametriRecord p;
    p.archivio = shared::ArchivioRecord::Dogana;
    p.tabella = QStringLiteral("TabellaMenzioni");
    p.campoChiave = QStringLiteral("MenzCodice");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA MENZIONI");
    p.titolo = QStringLiteral("MENZIONI CODIFICATE");
    p.scorrimento = QStringLiteral("GESTIONE MENZIONI CODIFICATE");
    p.variazione = QStringLiteral("VARIAZIONE MENZIONI ");
    p.inserimento = QStringLiteral("INSERIMENTO MENZIONI");
    p.lunghezzaChiave = 10;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE MENZIONE");
    p.domandaInserimento = QStringLiteral("MENZIONE INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA MENZIONE");
    p.contestoAggiornamento.clear();
    p.mostraErrori = false;
    p.cancellaInTransazione = false;
    p.flagAggiornamento = true;
    p.correnteInInserimento = false;
    // The lengths given here are the starting ones; FormatoRiga replaces them each time a row
    // changes format.
    for (int k = 1; k <= NumeroTestiMenzione; ++k)
        p.caselle.push_back({k, PostoRiga(k), LunghezzeNormali[size_t(k - 1)], shared::TastiMaiuscole, false, nullptr,
                             nullptr, nullptr});
    return p;
}

shared::DisegnoRecord DisegnoMenzioni()
{
    shared::DisegnoRecord d;
    d.larghezza = 8610;
    d.altezza = 4470;
    d.lcod = {6900, 30, 1500, 240};
    d.cod1 = {6900, 255, 1500, 375};
    d.indietro = {6840, 675, 600, 330};
    d.avanti = {7920, 675, 600, 330};
    d.conferma = {6840, 990, 1680, 375};
    d.annulla = {6840, 1350, 1680, 375};
    d.elimina = {6840, 1710, 1680, 375};
    d.uscita = {6840, 2070, 1680, 375};
    d.punti = PuntiNormale;
    return d;
}

// Turns a text box into a mere background panel: disabled and out of the tab order, so the focus
// cannot land on it.
void Grigio(forms::TextBox& t, unsigned colore)
{
    t.setEnabled(false);
    t.setBackColor(colore);
    t.setTabStop(false);
}

} // namespace

Menzioni::Menzioni()
    : EditorRecord(QStringLiteral("Menzioni"), ParametriMenzioni(), DisegnoMenzioni()),
      Txt_31f(*this, QStringLiteral("Txt_31f"), {105, 300, 6630, 2130}),
      Txt_44f(*this, QStringLiteral("Txt_44f"), {105, 2730, 8475, 1380}),
      Text3(*this, QStringLiteral("Text3"), {6000, 75, 735, 465}),
      Text2(*this, QStringLiteral("Text2"), {6495, 2505, 2085, 480}),
      List1(*this, QStringLiteral("List1"), {855, 180, 3300, 1860})
{
    setBackColor(forms::RGB(224, 224, 224));
    Lcod.setCaption(QStringLiteral("Codice menzioni"));
    Lcod.setFont(QStringLiteral("MS Sans Serif"), 8.25);
    Lcod.setFontBold(true);
    Cod1.setFontBold(false);
    for (auto [indice, posto, testo] :
         {std::tuple{31, forms::Twips{105, 75, 5910, 240}, QStringLiteral("  31 Colli e designazione delle merci")},
          std::tuple{44, forms::Twips{105, 2505, 6675, 240}, QStringLiteral(" 44 Menzioni speciali")}}) {
        forms::Label& l = Lbl.add(indice, posto, testo);
        l.setBorderStyle(1);
        l.setBackColor(shared::palette::EtichettaModulo);
        l.setFont(QStringLiteral("MS Sans Serif"), 8.25);
        l.setFontBold(true);
    }
    Grigio(Txt_31f, shared::palette::SfondoCasella);
    Grigio(Txt_44f, shared::palette::SfondoCasella);
    Grigio(Text3, forms::RGB(128, 128, 128));
    Grigio(Text2, forms::RGB(128, 128, 128));
    for (int k = 1; k <= NumeroTestiMenzione; ++k) {
        forms::TextBox& t = Btxt[k];
        t.setBackColor(k == 2 ? forms::vbWhite : shared::palette::SfondoCasella);
        t.setForeColor(forms::RGB(0, 0, 64));
        // The marks are numbered from 0 and the rows from 1, so row k owns Lcpx[k - 1]. They start
        // hidden because the rows start at their normal length.
        forms::Label& m = Lcpx.add(k - 1, {0, TopMarche[k - 1], 120, 255});
        m.setBackColor(forms::RGB(255, 0, 0));
        m.setVisible(false);
    }
    // The panels behind the rows are drawn first.
    Txt_31f.widget()->lower();
    Txt_44f.widget()->lower();
    List1.setFont(QStringLiteral("Courier New"), 9);
    List1.setVisible(false);

    // Cod1, the rows, the browse buttons, the commands, the list.
    int ordine = 0;
    Cod1.setTabIndex(ordine++);
    for (int k = 1; k <= NumeroTestiMenzione; ++k)
        Btxt[k].setTabIndex(ordine++);
    Muoviti[muoviIndietro].setTabIndex(ordine++);
    Muoviti[muoviAvanti].setTabIndex(ordine++);
    for (int c : {cmdConferma, cmdAnnulla, cmdElimina, cmdUscita})
        Cmdv[c].setTabIndex(ordine++);
    List1.setTabIndex(ordine++);

    // A row taking the focus tells how F12 turns it.
    auto base = Btxt.GotFocus;
    // Wraps the editor's own handler instead of replacing it: base must run first, and the F12
    // hint is written only if row k is then the current one and no button is being pressed.
    Btxt.GotFocus = [this, base](int k) {
        base(k);
        if (CampoCorrente() == k && !PulsantePremuto())
            StatoRiga(k, QStringLiteral(",  "));
    };
    List1.GotFocus = [this] {
        if (List1.ListCount() > 0)
            List1.setListIndex(0);
    };
    List1.DblClick = [this] { Scegli(); };
    // The list covers the whole window, so it has to disappear as soon as the focus goes
    // elsewhere; the skipping of checks ends with it.
    List1.LostFocus = [this] {
        List1.setVisible(false);
        ImpostaSaltaControllo(false);
    };
}

// The comparison works because each condensed length is above the normal one of the same row, the
// closest pair being 72 against 55 at rows 12 and 13. Keep that true when changing either table.
bool Menzioni::Compressa(int k) const { return Btxt[k].MaxLength() > LunghezzeNormali[size_t(k - 1)]; }

// Mark, maximum length and font change together here. Compressa reads the length and StatoRiga the
// mark, so setting one of them elsewhere would make the two disagree.
void Menzioni::FormatoRiga(int k, bool compressa)
{
    Lcpx[k - 1].setVisible(compressa);
    Btxt[k].setMaxLength(compressa ? LunghezzeCompresse[size_t(k - 1)] : LunghezzeNormali[size_t(k - 1)]);
    Btxt[k].setFont(QStringLiteral("Courier New"), compressa ? PuntiCompressa : PuntiNormale);
}

void Menzioni::StatoRiga(int k, const QString& separatore)
{
    PannelloTasti(
        QStringLiteral("F2=Uscita") + separatore +
        (Lcpx[k - 1].Visible() ? QStringLiteral("F12=Decomprimi riga") : QStringLiteral("F12=Comprimi riga")));
    shared::MostraTotale(StatusBar1, RecordTotali());
}

void Menzioni::PulisciCampi()
{
    EditorRecord::PulisciCampi();
    // Every row back to normal too: a new mention is never stored condensed unseen.
    for (int k = 1; k <= NumeroTestiMenzione; ++k)
        FormatoRiga(k, false);
}

void Menzioni::Memo_recMenz(const shared::RigaTabella& riga)
{
    for (int i = 0; i < NumeroTestiMenzione; ++i) {
        const QVariant v = riga[QString::fromLatin1(CampiMenzione[size_t(i)])];
        // Null fields are written too, as blanks; skipping them would leave the text of the
        // mention shown before.
        tariffa.MenzioneScelta.impostaTesto(i, v.isNull() ? QString() : v.toString());
    }
}

void Menzioni::MostraAltro(const shared::RigaTabella& riga)
{
    Memo_recMenz(riga);
    for (int k = 1; k <= NumeroTestiMenzione; ++k) {
        const QString& t = tariffa.MenzioneScelta.TestiMenzione[size_t(k - 1)];
        const bool compressa = t.startsWith(MarcaCompressa);
        // The format comes before the text, because a condensed text can be longer than the normal
        // limit: 60 characters in row 2 need the limit raised from 43 to 72 first.
        FormatoRiga(k, compressa);
        Btxt[k].setText(shared::RTrimSpazi(compressa ? t.mid(1) : t));
    }
}

// Only trailing blanks are dropped, leading ones stay. A condensed row left blank gets no mark, so
// it comes back as a normal row when read again. A full row 12 gives 72 characters plus the mark,
// 73 in all.
QString Menzioni::TestoDaMemorizzare(int k) const
{
    const QString testo = shared::RTrimSpazi(Btxt[k].Text());
    const bool marca = Compressa(k) && !testo.trimmed().isEmpty();
    return marca ? QString(MarcaCompressa) + testo : testo;
}

void Menzioni::MemorizzaRighe()
{
    for (int k = 1; k <= NumeroTestiMenzione; ++k)
        tariffa.MenzioneScelta.impostaTesto(k - 1, TestoDaMemorizzare(k));
}

// Measures what would really be stored, mark included, and stops at the first row that does not
// fit.
bool Menzioni::ConfermaPossibile()
{
    // A line longer than its field (another program stored it so) would refuse the whole save:
    // named, and given back to be shortened; nothing is written.
    for (int k = 1; k <= NumeroTestiMenzione; ++k) {
        const QString testo = TestoDaMemorizzare(k);
        const int larghezza = LarghezzeMenzione[size_t(k - 1)];
        if (os::storedLength(testo) <= larghezza)
            continue;
        // The mark uses one place of the field, so the user is told one less: for a 73-wide field
        // and a condensed row, 72.
        const int marca = testo.startsWith(MarcaCompressa) ? 1 : 0;
        forms::MsgBox(TestoRigaTroppoLunga(k - 1, larghezza - marca), forms::vbOKOnly | forms::vbExclamation,
                      QStringLiteral("SARVEL - ERRORE"));
        Btxt[k].SetFocus();
        return false;
    }
    return true;
}

// The code goes only into MenzioneScelta; the table row receives the thirteen texts.
void Menzioni::Salva_recmenz(shared::RigaTabella& riga)
{
    tariffa.MenzioneScelta.CodiceMenzione = shared::TrimSpazi(Cod1.Text());
    for (int i = 0; i < NumeroTestiMenzione; ++i)
        riga.imposta(QString::fromLatin1(CampiMenzione[size_t(i)]), tariffa.MenzioneScelta.TestiMenzione[size_t(i)]);
}

void Menzioni::ScriviAltro(shared::RigaTabella& riga, bool)
{
    // Must come first: Salva_recmenz copies from MenzioneScelta, which would otherwise still hold
    // the texts read before the user's changes.
    MemorizzaRighe();
    Salva_recmenz(riga);
}

void Menzioni::Uscita()
{
    tariffa.MenzioneScelta.CodiceMenzione.clear();
    EditorRecord::Uscita();
}

// Reads the table afresh at each call, so mentions just stored are listed. The code takes exactly
// 16 columns at the start of each line, and Scegli cuts it back from there: change both together.
void Menzioni::RicercaChiave()
{
    QStringList righe;
    for (const shared::RigaTabella& r : tabella().Elenco(QStringLiteral(">"), {shared::avvio.Spazio})) {
        const QVariant codice = r[QStringLiteral("MenzCodice")];
        QString riga = os::fitColumns(codice.isNull() ? QString() : codice.toString(), 16) + QStringLiteral(" - ");
        for (const char* campo : CampiMenzione) {
            const QVariant v = r[QString::fromLatin1(campo)];
            riga += v.isNull() ? QString() : v.toString().trimmed();
        }
        righe << riga;
    }
    List1.Clear();
    List1.setItems(righe, true);
    List1.Move(0, 0, Width(), Height());
    List1.setVisible(true);
    List1.SetFocus();
}

void Menzioni::Scegli()
{
    // With no line selected, the blank is handed on instead of a code.
    QString codice = shared::avvio.Spazio;
    if (List1.ListIndex() >= 0)
        codice = List1.List(List1.ListIndex()).left(16);
    CodiceDallElenco(codice);
}

// From the key box (no current row) Down goes to row 4 and Up to row 13. From a row it steps and
// wraps round, passing over rows 1 to 3: Down from 13 tries 1, 2 and 3 and stops at 4, Up from 4
// ends at 13. The loop ends because reachable rows exist.
void Menzioni::Sposta(bool giu)
{
    int k = CampoCorrente();
    if (k == 0) {
        k = giu ? 4 : NumeroTestiMenzione;
    } else {
        do
            k = giu ? (k >= NumeroTestiMenzione ? 1 : k + 1) : (k <= 1 ? NumeroTestiMenzione : k - 1);
        while (!RigaRaggiungibile(k));
    }
    shared::messaggi.NumeroErrore = 0;
    Btxt[k].SetFocus();
}

std::optional<shared::EsitoTasto> Menzioni::TastoProprio(int KeyCode)
{
    using shared::EsitoTasto;
    // Asked first, because the list has its own use for keys that the branches below would
    // otherwise take as row commands.
    if (const auto sullElenco = TastoSullElenco(List1, KeyCode, [this] { Scegli(); }))
        return sullElenco;
    const int k = CampoCorrente();
    // A current row number is not enough: the focus must really be in that box, or a key pressed
    // on a button would change the row.
    const bool inRiga = k > 0 && ActiveControl() == &Btxt[k];
    if (KeyCode == forms::vbKeyR && shared::tastiera.CtrlPremuto) {
        if (inRiga) {
            Btxt[k].setText(shared::tastiera.TestoIniziale);
            shared::SelezionaTesto(Btxt[k]);
        }
        return EsitoTasto::Preso;
    }
    if (KeyCode == forms::vbKeyF12) {
        if (inRiga) {
            const int normale = LunghezzeNormali[size_t(k - 1)];
            // Going back to normal is refused while the text is too long for it: 50 characters in
            // row 2 stay condensed, since the normal limit is 43. Condensing needs no such test,
            // as it only raises the limit.
            if (Compressa(k) && os::storedLength(shared::RTrimSpazi(Btxt[k].Text())) > normale) {
                forms::MsgBox(TestoRigaResta(k - 1, normale), forms::vbOKOnly | forms::vbExclamation,
                              QStringLiteral("SARVEL - ERRORE"));
                return EsitoTasto::Preso;
            }
            FormatoRiga(k, !Compressa(k));
            StatoRiga(k, QStringLiteral(",   "));
        }
        return EsitoTasto::Preso;
    }
    if (KeyCode == forms::vbKeyEscape) {
        if (k > 0) {
            shared::messaggi.NumeroErrore = 0;
            Btxt[k].SetFocus();
        }
        return EsitoTasto::Preso;
    }
    if (KeyCode == forms::vbKeyReturn || KeyCode == forms::vbKeyDown || KeyCode == forms::vbKeyUp) {
        // The rows and the key box move; a button or the list keeps its own keys.
        if (!inRiga && ActiveControl() != &Cod1)
            return EsitoTasto::AlControllo;
        Sposta(KeyCode != forms::vbKeyUp);
        return EsitoTasto::Preso;
    }
    return std::nullopt;
}

void MostraMenzioni()
{
    MostraSeAperta<Menzioni>();
    // Cleared here as well as in Uscita, so that it is empty even when the table did not open and
    // the window was never shown.
    tariffa.MenzioneScelta.CodiceMenzione.clear();
}

} // namespace tariff
