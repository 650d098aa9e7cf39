/*
 * Edits the package types on the shared record editor, which gets the table, texts, boxes and
 * layout from two parameter builders. The window adds what text boxes cannot hold: the packing
 * kind, kept in the row as three flags and shown as one of three option buttons, translated by
 * ImballoDiRiga and ScriviImballo. Its own lookup runs from RicercaChiave, which fills and shows
 * the list, through Enter or a double click to Scegli, which hands the code to the editor.
 */
#include "platform/os/columns.h"
#include "tables/AggColli.h"

#include "shared/accesso/DbAccess.h"
#include "shared/finestre/Palette.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tables/Etichette.h"

namespace tables {

namespace {

const QString kPalette = QStringLiteral("TclPalette");
const QString kContainer = QStringLiteral("TclContainer");
const QString kZero = QStringLiteral("TclAmmessoZeroValore");

shared::ParametriRecord ParametriColli()
{
    shared::ParametriRecord p;
    p.archivio = shared::ArchivioRecord::Completo;
    p.tabella = QStringLiteral("TabellaTipoColli");
    p.indice = QStringLiteral("PrimaryKey");
    p.campoChiave = QStringLiteral("TclCodice");
    p.titoloApertura = QStringLiteral("ERRORE IN APERTURA TABELLA TIPO COLLI");
    p.titolo = QStringLiteral("GESTIONE TIPO COLLI");
    p.scorrimento = QStringLiteral("GESTIONE TIPI COLLI");
    p.variazione = QStringLiteral("VARIAZIONE TIPO COLLO ");
    p.inserimento = QStringLiteral("INSERIMENTO TIPO COLLO");
    // Equal to the code width at the start of a list line, which Scegli cuts off again; a longer
    // key needs RigaTipoColli and Scegli changed too.
    p.lunghezzaChiave = 5;
    p.avvisoChiave = QStringLiteral("INDICARE UN CODICE DI TIPO COLLO");
    p.domandaInserimento = QStringLiteral("TIPO COLLO INESISTENTE: INSERISCI");
    p.domandaCancellazione = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL TIPO COLLO");
    p.contestoAggiornamento = QStringLiteral("NON MEMORIZZO TIPO COLLI ");
    p.errori = {{1, QStringLiteral("INDICARE UN CODICE DI TIPO COLLO")}};
    // Box 1 is the description and box 2 the customs code, which lives in TclDescrizioneLingua6
    // whatever that column's name suggests. Each box reads and writes the same column.
    p.caselle = {{1,
                  {1485, 810, 4650, 390},
                  30,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("TclDescrizioneLingua1"),
                  shared::CampoScritto("TclDescrizioneLingua1"),
                  nullptr},
                 {2,
                  {1485, 1260, 555, 390},
                  3,
                  shared::TastiMaiuscole,
                  false,
                  shared::CampoLetto("TclDescrizioneLingua6"),
                  shared::CampoScritto("TclDescrizioneLingua6"),
                  nullptr}};
    p.flagAggiornamento = true;
    return p;
}

shared::DisegnoRecord DisegnoColli()
{
    shared::DisegnoRecord d;
    d.larghezza = 6270;
    d.altezza = 3525;
    d.lcod = {675, 270, 700, 240};
    d.cod1 = {1485, 180, 915, 360};
    d.indietro = {2925, 180, 420, 330};
    d.annulla = {3420, 180, 1140, 330};
    d.avanti = {4635, 180, 420, 330};
    // The lower buttons form one strip: conferma ends at 1260 + 1275 = 2535, just over the left
    // edge of elimina at 2520, so moving one means moving all three.
    d.conferma = {1260, 2610, 1275, 375};
    d.elimina = {2520, 2610, 1275, 375};
    d.uscita = {3780, 2610, 1275, 375};
    return d;
}

bool Vero(const QVariant& v) { return !v.isNull() && v.isValid() && v.toBool(); }

QString Colonna(const QVariant& v, int larghezza)
{
    const QString t = v.isNull() ? QString() : v.toString();
    return os::fitColumns(t, larghezza);
}

} // namespace

// A row with both flags set counts as NonImballata, and saving it as such then clears
// TclContainer. A row with neither, or with nulls, is Imballata.
TipoImballo ImballoDiRiga(const shared::RigaTabella& riga)
{
    if (Vero(riga[kPalette]))
        return NonImballata;
    if (Vero(riga[kContainer]))
        return Rinfusa;
    return Imballata;
}

void ScriviImballo(shared::RigaTabella& riga, TipoImballo tipo)
{
    // All three flags are written each time, so none survives from the former kind: NonImballata
    // gives true, false, true; Rinfusa false, true, true; Imballata three times false.
    riga.imposta(kPalette, tipo == NonImballata);
    riga.imposta(kContainer, tipo == Rinfusa);
    riga.imposta(kZero, tipo != Imballata);
}

QString RigaTipoColli(const shared::RigaTabella& riga)
{
    // The last part needs no fixed width, since nothing is lined up after it.
    const QVariant doganale = riga[QStringLiteral("TclDescrizioneLingua6")];
    return Colonna(riga[QStringLiteral("TclCodice")], 5) + QLatin1Char('-') +
           Colonna(riga[QStringLiteral("TclDescrizioneLingua1")], 30) + QLatin1Char('-') +
           (doganale.isNull() ? QString() : doganale.toString());
}

AggColli::AggColli()
    : EditorRecord(QStringLiteral("AggColli"), ParametriColli(), DisegnoColli()),
      Frame1(*this, QStringLiteral("Frame1"), {630, 1755, 5055, 735}, QStringLiteral("Tipo Imballo")),
      List1(*this, QStringLiteral("List1"), {225, 540, 5910, 2610})
{
    Etichetta(Lcod, forms::vbLeftJustify, 9.75, false);
    Etichetta(Ldesc.add(0, {270, 855, 1100, 240}, QStringLiteral("Descrizione")), forms::vbLeftJustify, 9.75, false);
    Etichetta(Ldesc.add(1, {270, 1305, 1100, 240}, QStringLiteral("Cod. Dog.le")), forms::vbLeftJustify, 9.75, false);
    Frame1.setBackColor(shared::palette::SfondoDettaglio);
    const forms::Twips posti[] = {{225, 360, 1230, 240}, {1890, 360, 1545, 195}, {3915, 360, 1005, 195}};
    const QString didascalie[] = {QStringLiteral("Imballata"), QStringLiteral("Non imballata"),
                                  QStringLiteral("Rinfusa")};
    // The enum values index the positions, the captions and the buttons alike, and give tab stops
    // 3, 4 and 5; reordering the enum means reordering both arrays.
    for (int i : {Imballata, NonImballata, Rinfusa}) {
        auto& o = Option1.add(i, posti[i], didascalie[i]);
        o.setFont(QStringLiteral("MS Sans Serif"), 9.75);
        o.setBackColor(shared::palette::SfondoDettaglio);
        o.setTabIndex(3 + i);
    }
    Option1[Imballata].setValue(true);
    List1.setFont(QStringLiteral("Courier New"), 11.25);
    List1.setVisible(false);

    Option1.GotFocus = [this](int i) {
        if (Passaggio(Option1[i]))
            return;
        Scorrimento(false);
        PannelloTasti(QString(11, QLatin1Char(' ')));
    };
    List1.GotFocus = [this] {
        if (List1.ListCount() > 0)
            List1.setListIndex(0);
    };
    List1.DblClick = [this] { Scegli(); };
    // Hiding the list also ends its hold on the keys, because TastoProprio goes by its visibility.
    List1.LostFocus = [this] {
        List1.setVisible(false);
        ImpostaSaltaControllo(false);
    };
}

// Falls back to Imballata when no button is on, the same default as for a row without flags.
TipoImballo AggColli::Imballo() const
{
    if (Option1[NonImballata].Value())
        return NonImballata;
    if (Option1[Rinfusa].Value())
        return Rinfusa;
    return Imballata;
}

void AggColli::MostraAltro(const shared::RigaTabella& riga) { Option1[ImballoDiRiga(riga)].setValue(true); }

void AggColli::ScriviAltro(shared::RigaTabella& riga, bool nuova)
{
    ScriviImballo(riga, Imballo());
    // Read nowhere here: a row of another program keeps its value, a new one starts false.
    if (nuova)
        riga.imposta(QStringLiteral("TclCassaMobile"), false);
}

void AggColli::RicercaChiave()
{
    // Every package type after a blank, whatever the key box holds.
    QStringList righe;
    for (const shared::RigaTabella& r : tabella().Elenco(QStringLiteral(">"), {shared::avvio.Spazio}))
        righe << RigaTipoColli(r);
    List1.Clear();
    for (const QString& r : righe)
        List1.AddItem(r);
    // The list must be visible before it can take the focus; taking it runs GotFocus, which
    // selects the first line.
    List1.setVisible(true);
    List1.SetFocus();
}

void AggColli::Scegli()
{
    // Without a selected line the code handed over is a single blank. Otherwise the padding goes:
    // a line starting "AB   -" gives "AB".
    QString codice = shared::avvio.Spazio;
    if (List1.ListIndex() >= 0)
        codice = shared::TrimSpazi(List1.List(List1.ListIndex()).left(5));
    CodiceDallElenco(codice);
}

std::optional<shared::EsitoTasto> AggColli::TastoProprio(int KeyCode)
{
    // With the list hidden no key is claimed here, so Enter keeps its usual meaning in the boxes.
    if (!List1.Visible())
        return std::nullopt;
    // While the list is shown, Enter picks; its own keys move its selection.
    if (KeyCode != forms::vbKeyReturn)
        return shared::EsitoTasto::AlControllo;
    Scegli();
    return shared::EsitoTasto::Preso;
}

void MostraAggColli()
{
    AggColli finestra;
    // Loading apart from showing leaves a moment to read NumeroErrore before the window appears.
    // The window is a local object, so Show has to be modal for it to live until it is closed.
    finestra.Load();
    if (shared::messaggi.NumeroErrore == 0)
        finestra.Show(forms::vbModal);
    else
        finestra.Unload();
}

} // namespace tables
