// Printer set-up and page geometry of a printed sheet.
#include "printing/LavoroStampa.h"

#include "printing/dati/TabellaStampanti.h"
#include "platform/printer/queues.h"

#include "model/Modello.h"
#include "platform/dao_values/dao_values.h"
#include "platform/forms/msgbox.h"
#include "platform/os/traccia.h"
#include "shared/accesso/StampanteCorrente.h"
#include "printing/Documenti.h"
#include "shared/accesso/DbAccess.h"
#include "shared/finestre/frmPRT.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Ini.h"
#include "shared/servizi/Tasti.h"
#include "shared/servizi/StatoAvvio.h"
#include "shared/servizi/StatoStampa.h"
#include "shared/servizi/StatoMessaggi.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <cmath>

namespace printing {

namespace {

const QString kStampe = QStringLiteral("STAMPE");
constexpr int kLarghezzaVerticale = 15840;   // 11 inches
constexpr int kLarghezzaOrizzontale = 19200; // 13.33 inches
// Family of the printer-resident fonts and of a font not installed (Liberation Mono has its metrics).
const QString kFontFisso = QStringLiteral("Courier New");

bool StampaSuCarta(const LavoroStampa& lavoro) { return lavoro.ModoStampa == QLatin1String("S"); }

// A print setting of a document (STAMPE, its code followed by `chiave`).
QString Impostazione(int documento, const char* chiave)
{
    return shared::LeggiIni(shared::avvio.PercorsoIni, kStampe, CodiceDocumento(documento) + QLatin1String(chiave));
}

// A setting as a number: blank or not a number counts as 0.
double Numero(const QString& testo)
{
    double n = 0;
    return shared::LeggiNumero(QVariant(testo), n) ? n : 0;
}

// A number rounded as a whole byte; -1 when it is outside 0 to 255.
int Byte(double n)
{
    const double r = std::nearbyint(n);
    return r >= 0 && r <= 255 ? int(r) : -1;
}

// The pairing of the document, else that of the generic document; false when neither exists or
// the table does not open (reported by its opener). dao::Error when it cannot be read.
bool AbbinamentoDelDocumento(int documento)
{
    return TrovaAbbinamento(CodiceDocumento(documento), CodiceDocumento(DocGenerico));
}

// The pairing table after a sheet's set-up: kept open while the print holds it.
void ChiudiAbbinamenti(const LavoroStampa& lavoro)
{
    if (!lavoro.AbbinamentiTenuti)
        shared::ChiudiTabStampanti();
}

// A pairing that cannot be read: reported under the table's title, and nothing is printed (no
// other printer, font or quality is taken in its place).
void AbbinamentoIlleggibile(QString& modo, const dao::Error& e)
{
    shared::ChiudiTabStampanti();
    shared::MostraErroreTabella(QStringLiteral("ERRORE IN APERTURA ABBINAMENTI STAMPANTI"), e);
    modo = QStringLiteral(" ");
}

// The queue of the printer in use; the one chosen when the print server no longer lists it (gone
// away while the chooser was open), so that what is said names it.
QString CodaScelta()
{
    const QString coda = printer::currentPrinter().port;
    return coda.isEmpty() ? shared::stampa.NomeStampante : coda;
}

// The printer page of the sheet, its font and the blank line that starts the document. False
// with the reason in ErroreImpostazione when the printer or the PDF file refuses it.
bool ApriDocumentoStampante(LavoroStampa& lavoro, int documento)
{
    MotoreStampa& m = lavoro.motore;
    if (m.Stampante)
        m.Stampante->end();
    if (m.ModoUscita == QLatin1String("P")) {
        // A relative folder counts from the settings file's folder, as every folder setting.
        const QString& ini = shared::avvio.PercorsoIni;
        const QString pdf = shared::LeggiIni(ini, QStringLiteral("PATH"), QStringLiteral("PDF"));
        const QString cartella = shared::TrimSpazi(pdf).isEmpty() ? lavoro.aperto.modello.CartellaDocumenti
                                                                  : shared::CartellaDaImpostazione(pdf, ini);
        // The PDF takes the name of the print file, which the sheet makes after the page set-up.
        m.Stampante =
            printer::openPdfOutput(cartella, [nome = NomePdf(lavoro)] { return nome() + QStringLiteral(".pdf"); });
    } else {
        m.Stampante = printer::openQueueOutput(CodaScelta(), NomeLavoro(lavoro));
    }
    printer::PageSetup pagina;
    pagina.landscape = shared::TrimSpazi(Impostazione(documento, "OV")) == QLatin1String("O");
    pagina.widthTwips = pagina.landscape ? kLarghezzaOrizzontale : kLarghezzaVerticale;
    pagina.heightTwips = double(m.RighePagina) * m.AltezzaRiga;
    if (!m.Stampante->begin(pagina)) {
        m.ErroreImpostazione = m.Stampante->error();
        m.Stampante.reset();
        return false;
    }
    SequenzaCpi(lavoro, m.CaratteriPollice);
    m.Stampante->text(0, 0, QStringLiteral(" "));
    return true;
}

// A sheet goes on the area where its printer prints from that area's top left corner: where the
// sheet's first column or first row (its offsets) already lies outside it (a paper smaller than the
// sheet, the printer's margins, offsets beyond a paper as large as the sheet), nothing sensible can
// print and the sheet stops before its register number. A print with no document of its own (the
// viewer's) applies no offsets: its first column and row are the area's.
bool InizioSullaCarta(LavoroStampa& lavoro)
{
    MotoreStampa& m = lavoro.motore;
    printer::PageOutput& p = *m.Stampante;
    const double cella = 1440.0 / m.CaratteriPollice;
    const bool foglio = m.DocumentoFoglio != DocNessuno;
    const int colonna = foglio ? 7 + ScostamentoColonne(lavoro, m.DocumentoFoglio) + 1 : 1;
    const double inizio = foglio ? Numero(Impostazione(m.DocumentoFoglio, "-Y")) : 0;
    const int riga = inizio > 0 ? int(std::lround(inizio)) + 1 : 1;
    if ((colonna - 1) * cella + cella <= p.printableWidth() + 1 &&
        double(riga) * m.AltezzaRiga <= p.printableHeight() + 1)
        return true;
    const QString area = p.margins().isNull() ? QStringLiteral("la carta ") + CartaMostrata(p)
                                              : QStringLiteral("l'area stampabile della carta ") + CartaMostrata(p);
    const bool pdf = m.ModoUscita == QLatin1String("P");
    m.ErroreImpostazione = printer::refusedText(
        pdf ? QStringLiteral("PDF") : printer::printerLabel(printer::currentPrinter()),
        area + QStringLiteral(" non contiene l'inizio del modulo (colonna ") + QString::number(colonna) +
            QStringLiteral(", riga ") + QString::number(riga) + QLatin1Char(')'));
    p.abort();
    m.Stampante.reset();
    return false;
}

// Why the printer `nome` paired with the document cannot be used: no queue answers to it, or it is
// a description several queues share (a pairing stored by description), which are named.
QString StampanteMancante(const QString& nome, int documento)
{
    const QString testo =
        QStringLiteral("LA STAMPANTE ") + nome + QStringLiteral(" ABBINATA A ") + CodiceDocumento(documento);
    const QStringList code = printer::queuesDescribedAs(printer::installedPrinters(), nome);
    if (code.size() > 1)
        return testo + QStringLiteral(" E' AMBIGUA: E' LA DESCRIZIONE DI PIU' CODE (") +
               code.join(QStringLiteral(", ")) + QStringLiteral(").");
    return testo + QStringLiteral(" NON E' INSTALLATA.");
}

// The printer paired with the document cannot be used: the user learns which printer the print
// would go to and chooses (OK: the printer chooser, that printer preselected) or stops (Cancel). A
// current printer whose queue is gone too (the paired one, selected by an earlier print) is no
// place to go: none is named, none preselected.
bool AltraStampante(int documento)
{
    const printer::Printer corrente = printer::currentPrinter();
    const bool installata =
        !corrente.port.isEmpty() && printer::findPrinter(printer::installedPrinters(), corrente.port);
    QString testo = StampanteMancante(shared::stampa.NomeStampante, documento);
    if (installata)
        testo += QStringLiteral("\nLA STAMPA ANDREBBE SU ") + printer::printerLabel(corrente) + QLatin1Char('.');
    testo += QStringLiteral("\nSCEGLIERE LA STAMPANTE?");
    shared::messaggi.RispostaMsgBox =
        forms::MsgBox(testo, forms::vbOKCancel + forms::vbExclamation, QStringLiteral("STAMPA"));
    if (shared::messaggi.RispostaMsgBox != forms::vbOK)
        return false;
    shared::stampa.NomeStampante = installata ? corrente.port : QString();
    return true;
}

} // namespace

QString TestoCodaSenzaDriver(const QString& coda, const QString& codice)
{
    return QStringLiteral("LA CODA ") + coda +
           QStringLiteral(" NON HA DRIVER: IN STAMPA RICEVE IL MODULO IN PDF, COSI' COM'E'.\n"
                          "UNA STAMPANTE CHE NON LEGGE IL PDF (COME LE STAMPANTI AD AGHI) NE STAMPA IL CONTENUTO "
                          "COME TESTO: PER QUESTA IL DOCUMENTO ") +
           codice + QStringLiteral(" VA STAMPATO CON L'USCITA D (FILE DI STAMPA).");
}

TieniAbbinamenti::TieniAbbinamenti(LavoroStampa& lavoro) : lavoro_(lavoro) { lavoro_.AbbinamentiTenuti = true; }

TieniAbbinamenti::~TieniAbbinamenti()
{
    lavoro_.AbbinamentiTenuti = false;
    shared::ChiudiTabStampanti();
}

void ImpostaStampante(LavoroStampa& lavoro, int documento)
{
    MotoreStampa& m = lavoro.motore;
    StampanteInUso& stampante = stampanteInUso;
    QString& modo = lavoro.ModoStampa;
    m.NumeroFileStampa = 0;
    lavoro.FoglioUscito = false;
    m.QualitaStampa = QStringLiteral(" ");
    m.DocumentoFoglio = documento;
    const QString uscita = Impostazione(documento, "DW");
    m.ModoUscita = uscita == QLatin1String("D") || uscita == QLatin1String("P") ? uscita : QStringLiteral("W");
    if (!StampaSuCarta(lavoro))
        return; // view and send modes need no printer
    modo = QStringLiteral(" ");
    shared::tastiera.TitoloFinestra = QStringLiteral("STAMPANTE PER ") + CodiceDocumento(documento);

    if (m.ModoUscita == QLatin1String("P")) {
        // The PDF is drawn as on the paired printer, with its font and quality; no printer is
        // needed or chosen.
        try {
            if (AbbinamentoDelDocumento(documento)) {
                const QString qualita = CampoAbbinamento("PrtQuality").left(1);
                stampante.FontStampante = CampoAbbinamento("PrtFontName");
                m.QualitaStampa = qualita;
            }
        } catch (const dao::Error& e) {
            AbbinamentoIlleggibile(modo, e);
            return;
        }
        ChiudiAbbinamenti(lavoro);
        modo = QStringLiteral("S");
        return;
    }

    if (printer::installedPrinters().empty()) {
        // A print server that does not answer lists nothing: the reason goes with the text.
        const QString server = printer::printServerProblem();
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("NESSUNA STAMPANTE CONFIGURATA") +
                              (server.isEmpty() ? QString() : QStringLiteral("\n(") + server + QLatin1Char(')')),
                          forms::vbExclamation, QStringLiteral("STAMPA"));
        return;
    }
    bool chiedi = true;
    bool sparita = false;        // the paired printer is not installed: the print would go elsewhere
    bool chiestaSparita = false; // the same, on a pairing that asks for the printer anyway
    try {
        if (AbbinamentoDelDocumento(documento)) {
            const QString qualita = CampoAbbinamento("PrtQuality").left(1);
            const QString nome = shared::TrimSpazi(CampoAbbinamento("PrtStampante"));
            const QString font = nome.isEmpty() ? QString() : CampoAbbinamento("PrtFontName");
            chiedi = nome.isEmpty() || CampoAbbinamento("PrtChiedi") == QLatin1String("S");
            m.QualitaStampa = qualita;
            shared::stampa.NomeStampante = nome;
            if (!nome.isEmpty())
                stampante.FontStampante = font;
            // Asked for anyway: a paired printer gone is said before the chooser, which then
            // preselects nothing.
            if (chiedi && !nome.isEmpty())
                chiestaSparita = !printer::findPrinter(printer::installedPrinters(), nome);
            if (!chiedi) {
                modo = QStringLiteral("S");
                // The paired printer gone: never another in its place without the user's word.
                sparita = !printer::SelezionaStampante(shared::stampa.NomeStampante);
                chiedi = sparita;
            }
        }
    } catch (const dao::Error& e) {
        AbbinamentoIlleggibile(modo, e);
        return;
    }
    ChiudiAbbinamenti(lavoro);
    if (chiestaSparita) {
        shared::messaggi.RispostaMsgBox = forms::MsgBox(
            StampanteMancante(shared::stampa.NomeStampante, documento) + QStringLiteral("\nSCEGLIERE LA STAMPANTE."),
            forms::vbOKOnly + forms::vbExclamation, QStringLiteral("STAMPA"));
    } else if (sparita && !AltraStampante(documento)) {
        modo = QStringLiteral(" ");
        return;
    }
    if (chiedi) {
        modo = QStringLiteral("S");
        if (!shared::ScegliStampante(modo)) {
            modo = QStringLiteral(" ");
            return;
        }
        // A queue without a driver chosen here for the printer's output is said, as the pairing
        // window says it; the broker may stop there.
        if (m.ModoUscita == QLatin1String("W")) {
            const printer::QueueState coda = printer::printerQueueState(CodaScelta());
            if (coda.raw) {
                shared::messaggi.RispostaMsgBox =
                    forms::MsgBox(TestoCodaSenzaDriver(coda.shown, CodiceDocumento(documento)) +
                                      QStringLiteral("\nSTAMPARE COMUNQUE SU QUESTA CODA?"),
                                  forms::vbOKCancel + forms::vbExclamation, QStringLiteral("STAMPA"));
                if (shared::messaggi.RispostaMsgBox != forms::vbOK) {
                    modo = QStringLiteral(" ");
                    return;
                }
            }
        }
    }
    CaricaSequenzeEsc();
}

std::optional<QByteArray> ConvertiSequenzaEsc(const QString& testo)
{
    QByteArray r;
    for (int i = 0; i < 12; ++i) {
        const QString gruppo = testo.mid(3 * i, 3);
        if (shared::TrimSpazi(gruppo).isEmpty())
            break;
        // A group that is not a number is the code 0.
        const int codice = Byte(Numero(gruppo));
        if (codice < 0)
            return std::nullopt;
        r.append(char(codice));
    }
    return r;
}

void CaricaSequenzeEsc()
{
    StampanteInUso& m = stampanteInUso;
    m.Sequenze = {};
    const std::optional<QString> modello = ModelloStampanteCoda(shared::stampa.NomeStampante);
    if (!modello)
        return; // the defaults stay, without a message
    m.ModelloStampante = *modello;
    if (shared::TrimSpazi(m.ModelloStampante).isEmpty())
        return;

    QByteArray SequenzeStampante::*const campi[] = {
        &SequenzeStampante::EscReset,   &SequenzeStampante::Esc10cpi,  &SequenzeStampante::Esc12cpi,
        &SequenzeStampante::Esc15cpi,   &SequenzeStampante::Esc17cpi,  &SequenzeStampante::Esc20cpi,
        &SequenzeStampante::EscBoldS,   &SequenzeStampante::EscBoldN,  &SequenzeStampante::EscDraft,
        &SequenzeStampante::EscQuality, &SequenzeStampante::EscUnderS, &SequenzeStampante::EscUnderN,
        &SequenzeStampante::EscComprS,  &SequenzeStampante::EscComprN};
    const char* const nomi[] = {"EscReset",  "Esc10cpi",  "Esc12cpi",  "Esc15cpi", "Esc17cpi",
                                "Esc20cpi",  "EscBoldS",  "EscBoldN",  "EscDraft", "EscQuality",
                                "EscUnderS", "EscUnderN", "EscComprS", "EscComprN"};
    const SequenzeModello lette = LeggiSequenzeModello(m.ModelloStampante, nomi);
    bool errore = lette.illeggibile;
    // The codes replaced before a wrong field keep their new values, the rest the defaults.
    for (std::size_t i = 0; i < lette.testi.size(); ++i) {
        const std::optional<QString>& testo = lette.testi[i];
        const std::optional<QByteArray> codici = testo ? ConvertiSequenzaEsc(*testo) : std::nullopt;
        if (!codici) {
            errore = true;
            break;
        }
        m.Sequenze.*campi[i] = *codici;
    }
    if (errore)
        shared::messaggi.RispostaMsgBox =
            forms::MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA MODELLI STAMPANTI"), forms::vbOKOnly);
}

void MostraErroreImpostazione(const LavoroStampa& lavoro)
{
    QString testo = QStringLiteral("Errore nel settaggio della stampante");
    if (!lavoro.motore.ErroreImpostazione.isEmpty())
        testo += QLatin1Char('\n') + lavoro.motore.ErroreImpostazione;
    shared::messaggi.RispostaMsgBox = forms::MsgBox(testo, forms::vbOKOnly);
}

QString CartaMostrata(const printer::PageOutput& p)
{
    if (!p.paperShown().isEmpty())
        return p.paperShown();
    const auto mm = [](double twips) { return QString::number(std::lround(twips / 1440.0 * 25.4)); };
    return mm(p.paperWidth()) + QStringLiteral(" x ") + mm(p.paperHeight()) + QStringLiteral(" mm");
}

void ImpostaPagina(LavoroStampa& lavoro, int documento, int righePollice)
{
    MotoreStampa& m = lavoro.motore;
    const int righe = Byte(Numero(Impostazione(documento, "Rig")));
    m.RighePagina = righe > 0 ? righe : 72;
    m.SequenzaIniziale.clear();
    m.RigaCorrente = 0;
    m.RigaPrimaModulo = 1;
    m.RigheFile = 0;
    if (!StampaSuCarta(lavoro))
        return; // view and send modes need only the rows per page
    const double cpi = std::nearbyint(Numero(Impostazione(documento, "Cpi")));
    m.CaratteriPollice = cpi > 0 && cpi <= 255 ? int(cpi) : 10;

    if (m.ModoUscita == QLatin1String("D")) {
        const SequenzeStampante& s = stampanteInUso.Sequenze;
        m.SequenzaIniziale = s.EscReset;
        switch (m.CaratteriPollice) {
        case 10: m.SequenzaIniziale += s.Esc10cpi; break;
        case 12: m.SequenzaIniziale += s.Esc12cpi; break;
        case 15: m.SequenzaIniziale += s.Esc15cpi; break;
        case 17: m.SequenzaIniziale += s.Esc17cpi; break;
        case 20: m.SequenzaIniziale += s.Esc20cpi; break;
        default: break; // no pitch code
        }
        if (m.QualitaStampa == QLatin1String("S"))
            m.SequenzaIniziale += s.EscQuality;
        else if (m.QualitaStampa == QLatin1String("N"))
            m.SequenzaIniziale += s.EscDraft;
        // The queue the print script hands the file to is asked first, as for a printer page: one
        // that cannot take jobs stops the sheet before its register number.
        m.ErroreImpostazione.clear();
        const printer::QueueState coda = printer::printerQueueState(CodaScelta());
        if (!coda.problem.isEmpty()) {
            m.ErroreImpostazione = printer::refusedText(coda.shown, coda.problem);
            lavoro.ModoStampa = QStringLiteral(" ");
        }
        return;
    }

    m.AltezzaRiga = int(std::lround(1440.0 / (righePollice > 0 ? righePollice : 6)));
    m.ErroreImpostazione.clear();
    if (!ApriDocumentoStampante(lavoro, documento) || !InizioSullaCarta(lavoro))
        lavoro.ModoStampa = QStringLiteral(" ");
}

int ScostamentoColonne(const LavoroStampa& lavoro, int documento)
{
    if (!StampaSuCarta(lavoro))
        return 0;
    const int colonne = Byte(Numero(Impostazione(documento, "-X")));
    return colonne < 0 ? 0 : colonne;
}

void RigaIniziale(LavoroStampa& lavoro, int documento)
{
    MotoreStampa& m = lavoro.motore;
    const bool file = m.ModoUscita == QLatin1String("D");
    m.RigaCorrente = file ? 0 : -1;
    m.RigaPrimaModulo = m.RigaCorrente + 1;
    if (!StampaSuCarta(lavoro))
        return;
    const double inizio = Numero(Impostazione(documento, "-Y"));
    if (inizio < 0)
        return;
    if (file) {
        const long righe = std::lround(inizio);
        for (long i = 0; i < righe; ++i)
            StampaRiga(lavoro, QString());
    } else {
        m.RigaCorrente = std::nearbyint((inizio - 1) * 10) / 10;
        m.RigaPrimaModulo = m.RigaCorrente + 1;
    }
}

void SequenzaCpi(LavoroStampa& lavoro, int cpi)
{
    const MotoreStampa& m = lavoro.motore;
    const QString& font = stampanteInUso.FontStampante;
    if (!m.Stampante || cpi <= 0)
        return;
    printer::Font f = m.Stampante->font();
    f.cellTwips = 1440.0 / cpi;
    f.pointSize = std::nearbyint(1200.0 / cpi) / 10; // 120 / cpi points, one decimal
    f.bold = m.QualitaStampa == QLatin1String("S") && !shared::TrimSpazi(font).isEmpty();
    // A font whose name carries the pitch is resident in the printer: its name takes the new pitch,
    // and it prints in the fixed-pitch family.
    const QString nome = font;
    qsizetype posizione = -1;
    for (const char* passo : {" 10", " 12", " 15", " 17", " 20"}) {
        posizione = nome.indexOf(QLatin1String(passo));
        if (posizione >= 0)
            break;
    }
    if (posizione >= 0) {
        f.name = nome.left(posizione) + QLatin1Char(' ') + QString::number(cpi) + nome.mid(posizione + 3);
        f.family = kFontFisso;
    } else {
        f.name = nome;
        const QString famiglia = shared::TrimSpazi(nome);
        const bool installata = !famiglia.isEmpty() &&
                                QFontDatabase::families().contains(famiglia, Qt::CaseInsensitive) &&
                                QFontDatabase::isFixedPitch(famiglia);
        f.family = installata ? famiglia : kFontFisso;
    }
    m.Stampante->setFont(f);
}

QString SistemaOperativo()
{
    const QString sistema = shared::TrimSpazi(
        shared::LeggiIni(shared::avvio.PercorsoIni, QStringLiteral("BASE"), QStringLiteral("SISTEMA")).toUpper());
    return sistema.isEmpty() ? QStringLiteral("W95") : sistema;
}

void LeggiSistemaOperativo(LavoroStampa& lavoro) { lavoro.motore.ModoUscita = SistemaOperativo(); }

} // namespace printing
