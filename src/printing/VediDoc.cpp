#include "printing/VediDoc.h"

#include "model/Dichiarante.h"
#include "model/Modello.h"
#include "platform/os/codepage.h"
#include "platform/os/newfile.h"
#include "platform/os/traccia.h"
#include "printing/Documenti.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace printing {

namespace {

const QString kModificato = QStringLiteral("       (Modificato)");
const QString kTipoDocumento = QStringLiteral("BOLLA DOGANALE");
constexpr int kLarghezzaDocumento = 11200; // twips, for a print file
constexpr int kLarghezzaDisegno = 10995;
constexpr int kDimensioneBase = 90000; // 9 points, the zoom's 0
constexpr int kDimensioneIniziale = 105000;
constexpr int kMassima = 120000;
constexpr int kMinima = 60000;
constexpr int kPasso = 7500;          // 0.75 points
constexpr double kCompresso = 7.5;    // points of a condensed stretch
constexpr int kMargineDestro = 20000; // twips: no line of the form wraps

double Punti(int diecimillesimi) { return diecimillesimi / 10000.0; }

// The "~" copy is made for print files: names beginning with EX or IM.
bool FileDiStampa(const QString& file)
{
    const QString prefisso = shared::NomeBreve(file).left(2).toUpper();
    return prefisso == QLatin1String("EX") || prefisso == QLatin1String("IM");
}

} // namespace

bool CopiaSenzaSegni(const QString& file, std::vector<qint64>& posizioni, QByteArray* senzaSegni, os::NewFile* copia)
{
    posizioni.clear();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray dati = in.readAll();
    QByteArray testo;
    testo.reserve(dati.size());
    QByteArray riga;
    qint64 posizione = 1;
    for (const char c : dati) {
        switch (c) {
        case '~': posizioni.push_back(posizione); break;
        case '\r':
            testo += riga + "\r\n";
            riga.clear();
            ++posizione;
            break;
        case '\n': ++posizione; break;
        default:
            riga += c;
            ++posizione;
            break;
        }
    }
    if (!riga.isEmpty())
        testo += riga;
    if (senzaSegni)
        *senzaSegni = testo;
    // Named only where nothing stands: a file of the user's (an editor's backup), a link, is never
    // written over nor through.
    os::NewFile propria;
    os::NewFile& nuova = copia ? *copia : propria;
    if (copia)
        nuova.setTemporary(); // the viewer removes it once loaded
    QString nome;
    if (nuova.createFree(file, QStringLiteral("~"), nome) == 0) {
        nuova.write(testo);
        nuova.finish();
    }
    if (const int errore = nuova.systemError()) {
        qCWarning(os::traccia).noquote() << "copy of" << file << "not written:" << os::systemErrorText(errore);
        return false;
    }
    return true;
}

VediDoc::VediDoc(LavoroStampa& lavoro) : Form(QStringLiteral("VediDoc")), lavoro_(lavoro), tasti_(*this)
{
    setCaption(QStringLiteral("VISUALIZZAZIONE"));
    setBorderStyle(forms::vbSizable);
    setMinButton(false);
    setBackColor(forms::RGB(64, 64, 64));
    Move(0, 0, kLarghezzaDocumento, 9000);
    RichTextBox1.setBaseFont(QStringLiteral("Courier New"), Punti(kDimensioneIniziale));

    Mv_end.Click = [this] { Uscita(); };
    Mv_save.Click = [this] { Salva(); };
    Mv_prt.Click = [this] { Stampa(); };
    Mv_piu.Click = [this] { Ingrandisci(kPasso); };
    Mv_men.Click = [this] { Ingrandisci(-kPasso); };
    Mv_mod.Click = [this] { Modifica(); };
    Mv_font.Click = [this] { Carattere(); };
}

VediDoc::~VediDoc() = default;

int VediDoc::Zoom() const { return int(std::lround(100.0 * (dimensione_ - kDimensioneBase) / 30000.0)); }

void VediDoc::Form_Load()
{
    setKeyPreview(true);
    CaricaDocumento();
    CancellaFileStampa(lavoro_);
    Move(forms::Screen::Width() - kLarghezzaDisegno, 20, kLarghezzaDocumento, forms::Screen::Height());
}

void VediDoc::Form_Activate() { RichTextBox1.SetFocus(); }

void VediDoc::Form_Resize()
{
    if (WindowState() == forms::vbMinimized)
        return;
    RichTextBox1.Move(10, 10, std::max(0, ScaleWidth() - 20), std::max(0, ScaleHeight() - 20));
}

void VediDoc::Form_KeyDown(int& KeyCode, int Shift)
{
    tasti_.KeyDown(KeyCode, Shift);
    // While the text is unlocked any key may change it.
    if (Mv_font.Enabled() && segnoModifica_.isEmpty()) {
        segnoModifica_ = kModificato;
        MostraTitolo();
    }
}

void VediDoc::CaricaDocumento()
{
    const QString file = lavoro_.FileStampa;
    RichTextBox1.setBaseFont(QStringLiteral("Courier New"), RichTextBox1.BaseFontSize());
    // Every step is tolerant: an unreadable file leaves the box empty.
    QString daCaricare = file;
    QByteArray senzaSegni;
    os::NewFile copia;
    if (FileDiStampa(file))
        daCaricare = CopiaSenzaSegni(file, posizioni_, &senzaSegni, &copia) ? copia.path() : QString();
    if (daCaricare.isEmpty()) {
        // The copy could not be written (a full disk): the print file itself, its marks taken out
        // here, never an empty form under its name. A print file not read: the box empty.
        RichTextBox1.setText(senzaSegni.isNull() ? QString() : os::fromWindows1252(senzaSegni));
    } else if (!RichTextBox1.LoadFile(daCaricare)) {
        QFile f(daCaricare);
        RichTextBox1.setText(f.open(QIODevice::ReadOnly) ? os::fromWindows1252(f.readAll()) : QString());
    }
    // The copy served its load: only the file the viewer wrote goes.
    copia.removeNamed();
    setWidth(kLarghezzaDocumento);
    dimensione_ = kDimensioneIniziale;
    RichTextBox1.setBaseFont(QStringLiteral("Courier New"), Punti(dimensione_));
    RichTextBox1.setLocked(true);
    Mv_font.setEnabled(false);
    Mv_mod.setEnabled(true);
    Mv_mod.setCaption(QStringLiteral("&Modifica"));
    segnoModifica_.clear();
    RiduciCompressi();
    RichTextBox1.setSelStart(0);
    titoloDocumento_ = QStringLiteral("VISUALIZZAZIONE ") + kTipoDocumento + QStringLiteral("       ") + file;
    // A long path gives way in its middle: the zoom and the mark of a change stay in sight.
    setTitleCutInTheMiddle(file);
    MostraTitolo();
    RichTextBox1.setRightMargin(kMargineDestro);
}

void VediDoc::RiduciCompressi()
{
    // Every pair, however many: an unpaired last mark reduces nothing after it.
    for (size_t k = 0; k + 1 < posizioni_.size(); k += 2) {
        const qint64 inizio = posizioni_[k];
        const qint64 fine = posizioni_[k + 1];
        if (inizio == 0 || fine == 0)
            break;
        RichTextBox1.setSelStart(int(inizio - 1));
        RichTextBox1.setSelLength(int(fine - inizio));
        RichTextBox1.setSelFontSize(kCompresso);
    }
    RichTextBox1.setSelStart(0);
}

void VediDoc::MostraTitolo()
{
    setCaption(titoloDocumento_ + QStringLiteral("      ZOOM= ") + QString::number(Zoom()) + QLatin1Char('%') +
               segnoModifica_);
}

void VediDoc::Uscita()
{
    if (!segnoModifica_.isEmpty()) {
        shared::messaggi.RispostaMsgBox = forms::MsgBox(QStringLiteral("FILE MODIFICATO: VUOI SALVARLO?"),
                                                        forms::vbYesNo | forms::vbDefaultButton2 | forms::vbQuestion,
                                                        QStringLiteral("FILE MODIFICATO"));
        if (shared::messaggi.RispostaMsgBox == forms::vbYes) {
            Salva();
            return;
        }
    }
    RichTextBox1.setFileName(QString());
    CancellaFileStampa(lavoro_);
    Unload();
}

void VediDoc::Salva()
{
    forms::FileDialogRequest r;
    r.title = QStringLiteral("GESTIONE DOCUMENTI DOGANALI");
    r.initialDir = lavoro_.aperto.modello.CartellaDocumenti;
    r.fileName = QFileInfo(lavoro_.FileStampa).fileName();
    r.owner = widget();
    const QString scelto = forms::ShowSave(r);
    if (scelto.isEmpty())
        return;
    int errore = 0;
    if (!RichTextBox1.SaveFile(scelto, &errore)) {
        // Nothing is lost: the file chosen stays as it was, the window stays with the document.
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("IMPOSSIBILE SALVARE IL DOCUMENTO IN ") + scelto + QLatin1Char('\n') +
                              os::systemErrorText(errore),
                          forms::vbExclamation, QStringLiteral("GESTIONE DOCUMENTI DOGANALI"));
        return;
    }
    segnoModifica_.clear();
    model::SegnaFileSalvato(lavoro_.aperto.modello, scelto);
    Unload();
}

void VediDoc::Stampa()
{
    const bool selezione = RichTextBox1.SelLength() > 0;
    const std::optional<forms::PrintChoice> scelta = forms::ShowPrinter({widget(), selezione, selezione});
    if (!scelta)
        return; // cancelled: nothing printed
    lavoro_.ModoStampa = QStringLiteral("S");
    MotoreStampa& m = lavoro_.motore;
    const QString uscita = m.ModoUscita;
    m.ModoUscita = QStringLiteral("W95");
    // Plain rows from the corner of the printable area: no sheet's offsets, placed or checked.
    m.DocumentoFoglio = DocNessuno;
    ImpostaPagina(lavoro_, DocPagina, 6);
    if (lavoro_.ModoStampa == QLatin1String(" ")) {
        m.ModoUscita = uscita;
        MostraErroreImpostazione(lavoro_); // with the reason the printer gave
        return;
    }
    // The text as plain lines, one printer row each, a new page every RighePagina rows.
    const QString testo = scelta->selection && selezione ? RichTextBox1.SelText() : RichTextBox1.Text();
    QStringList righe = testo.split(QStringLiteral("\r\n"));
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    const int margine = m.MargineSinistro;
    m.MargineSinistro = 0;
    int sullaPagina = 0;
    for (const QString& riga : righe) {
        if (sullaPagina == m.RighePagina) {
            NuovaPagina(lavoro_);
            m.RigaCorrente = 0;
            sullaPagina = 0;
        }
        StampaRigaWin(lavoro_, riga);
        ++sullaPagina;
    }
    FineDocumento(lavoro_);
    DiciCarte(lavoro_);
    m.MargineSinistro = margine;
    m.ModoUscita = uscita;
}

void VediDoc::Ingrandisci(int passo)
{
    const int nuova = dimensione_ + passo;
    if (nuova > kMassima || nuova < kMinima)
        return;
    dimensione_ = nuova;
    RichTextBox1.setBaseFont(RichTextBox1.BaseFontName(), Punti(dimensione_));
    MostraTitolo();
    RichTextBox1.Refresh();
    RichTextBox1.SetFocus();
}

void VediDoc::Modifica()
{
    if (Mv_mod.Caption() == QLatin1String("&Modifica")) {
        RichTextBox1.setLocked(false);
        Mv_font.setEnabled(true);
        Mv_mod.setCaption(QStringLiteral("&Blocca"));
        segnoModifica_ = kModificato;
        MostraTitolo();
    } else {
        RichTextBox1.setLocked(true);
        Mv_font.setEnabled(false);
        Mv_mod.setCaption(QStringLiteral("&Modifica"));
    }
}

void VediDoc::Carattere()
{
    forms::FontDialogRequest r;
    r.owner = widget();
    r.start.name = RichTextBox1.BaseFontName();
    r.start.size = RichTextBox1.BaseFontSize();
    const std::optional<forms::FontChoice> font = forms::ShowFont(r);
    if (!font)
        return;
    const int cursore = RichTextBox1.SelStart();
    if (RichTextBox1.SelLength() == 0) {
        RichTextBox1.setSelStart(0);
        RichTextBox1.setSelLength(int(RichTextBox1.Text().size()));
    }
    RichTextBox1.setSelFontName(font->name);
    RichTextBox1.setSelFontSize(font->size);
    RichTextBox1.setSelBold(font->bold);
    RichTextBox1.setSelItalic(font->italic);
    RichTextBox1.setSelStrikeThru(font->strikethru);
    RichTextBox1.setSelUnderline(font->underline);
    RichTextBox1.setSelStart(cursore);
    RichTextBox1.Refresh();
}

void VisualizzaDocumento(LavoroStampa& lavoro)
{
    VediDoc finestra(lavoro);
    finestra.Show(forms::vbModal);
}

} // namespace printing
