#include "platform/printer/pages.h"

#include "platform/os/columns.h"
#include "platform/os/newfile.h"
#include "platform/printer/printers.h"
#include "platform/printer/queues.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <cerrno>

namespace printer {

namespace {

bool blank(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

RecordingPrinter* recording = nullptr;

// Margins of the portrait sheet as the page is turned: a landscape page goes on the sheet a quarter
// turn counterclockwise, as drivers turn it by default (its top on the sheet's left edge).
QMarginsF turned(const QMarginsF& m, bool landscape)
{
    return landscape ? QMarginsF(m.bottom(), m.left(), m.top(), m.right()) : m;
}

// A PDF drawn by Qt, into a file or for a queue: the painter starts with the first text, so that
// a document that draws nothing prints nothing and a PDF gets its name when it is known. A queue's
// PDF is held in memory and sent as one job at the end.
class QtOutput : public PageOutput {
public:
    // `toFile`: a PDF file in `folder`, named `fileName()`; otherwise a job on `queue` named so.
    QtOutput(bool toFile, QString queue, QString folder, std::function<QString()> fileName)
        : toFile_(toFile), queue_(std::move(queue)), folder_(std::move(folder)), fileName_(std::move(fileName))
    {}
    ~QtOutput() override
    {
        if (painter_.isActive())
            painter_.end();
        if (file_)
            file_->drop();       // never ended: the PDF is not whole and takes no name
        cancelJob(queue_, job_); // a job made and never sent prints nothing
    }

protected:
    bool doBegin(const PageSetup& setup) override
    {
        if (pdf()) {
            const QFileInfo cartella(folder_);
            if (!cartella.isDir()) {
                setError(QStringLiteral("Cartella PDF non accessibile: ") + folder_);
                return false;
            }
            if (!cartella.isWritable()) {
                setError(unwritableFolder());
                return false;
            }
        }
        // A landscape page is the portrait sheet turned: its size is given short side first.
        const double w = setup.widthTwips / 20.0, h = setup.heightTwips / 20.0;
        const QSizeF foglio = setup.landscape ? QSizeF(h, w) : QSizeF(w, h);
        carta_ = paperFor(QueueState(), foglio);
        if (!pdf()) {
            const QueueState stato = namedAsKnown(queueState(queue_), queue_);
            shown_ = stato.shown;
            if (!stato.problem.isEmpty()) {
                setError(refusedText(shown_, stato.problem));
                return false;
            }
            // A queue that cannot take the sheet prints it on its own paper; on either, the page is
            // placed from the top left corner of the area its printer prints (within its margins)
            // as the form is fed: never fitted nor centred.
            carta_ = paperFor(stato, foglio);
            const QMarginsF margini = turned(carta_.margins, setup.landscape) * 20;
            if (carta_.points != foglio || !margini.isNull()) {
                const QSizeF girata = setup.landscape ? carta_.points.transposed() : carta_.points;
                setPaper(girata.width() * 20, girata.height() * 20, carta_.shown, margini);
            }
        }
        layout_ = QPageLayout(QPageSize(carta_.points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                              setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                              QPageLayout::Point);
        return true; // the PDF is made with the first text, or when prepared
    }

    bool doPrepare() override
    {
        if (pdf()) {
            if (file_ || failed_)
                return !failed_;
            failed_ = !createPdf();
            return !failed_;
        }
        if (job_)
            return true;
        const QString nome = fileName_ ? fileName_() : QString();
        QString problema;
        job_ = createJob(queue_, nome.isEmpty() ? QStringLiteral("SarvelEx") : nome, carta_.media, problema);
        if (!job_)
            setError(refusedText(shown_, problema));
        return job_ > 0;
    }

    void doText(double x, double y, const QString& text, const Font& font) override
    {
        if (!start())
            return;
        QFont f(font.family);
        f.setPointSizeF(font.pointSize);
        f.setBold(font.bold);
        f.setItalic(false);
        f.setKerning(false);
        painter_.setFont(f);
        const double scala = device()->logicalDpiY() / 1440.0;
        const QFontMetricsF metrica(f, device());
        // From the corner of the printable area.
        x += margins().left();
        y += margins().top();
        const double base = y * scala + metrica.ascent();
        // One column (a letter with its accents, an emoji) to a cell; a letter and its accents
        // in their composed form, one glyph, as the font draws them.
        qsizetype colonna = 0;
        for (qsizetype i = 0; i < text.size(); ++colonna) {
            const qsizetype fine = os::endOfColumn(text, i);
            if (fine > i + 1 || text.at(i) != QLatin1Char(' ')) {
                const QString carattere = text.mid(i, fine - i).normalized(QString::NormalizationForm_C);
                painter_.drawText(QPointF((x + double(colonna) * font.cellTwips) * scala, base), carattere);
                if (!disegnabile(f, carattere))
                    addUndrawn(carattere);
            }
            i = fine;
        }
    }

    void doNewPage() override
    {
        if (painter_.isActive() && !device()->newPage())
            setError(QStringLiteral("Nuova pagina non accettata dalla stampante"));
    }

    void doEnd() override
    {
        const bool disegnato = painter_.isActive();
        if (disegnato && !painter_.end())
            setError(QStringLiteral("Errore nella chiusura della stampa"));
        if (pdf()) {
            if (file_ && file_->isOpen() && !disegnato) {
                file_->drop(); // prepared, nothing drawn: no PDF
                return;
            }
            if (file_ && file_->isOpen()) {
                if (file_->finish())
                    setWrittenFile(file_->path());
                else
                    dropPdf();
            }
            return;
        }
        if (!disegnato || !error().isEmpty()) {
            cancelJob(queue_, std::exchange(job_, 0));
            return;
        }
        QString nome = fileName_ ? fileName_() : QString();
        if (nome.isEmpty())
            nome = QStringLiteral("SarvelEx");
        QString problema;
        if (!job_)
            job_ = createJob(queue_, nome, carta_.media, problema);
        const int job = std::exchange(job_, 0);
        if (!job || !sendDocument(queue_, job, nome, buffer_.data(), problema)) {
            setError(refusedText(shown_, problema));
            return;
        }
        setJobId(job);
        if (queueState(queue_).stopped)
            setNotice(heldText(shown_, nome));
    }

    void doAbort() override
    {
        if (painter_.isActive())
            painter_.end(); // a queue's PDF is never sent
        if (file_)
            file_->drop();
        cancelJob(queue_, std::exchange(job_, 0));
    }

private:
    bool pdf() const { return toFile_; }

    // Whether an installed font draws `carattere` into the PDF: every glyph found (none missing)
    // and none from a font of colour bitmaps, which the PDF leaves blank. Below U+0300 the fixed
    // fonts draw everything.
    bool disegnabile(const QFont& f, const QString& carattere)
    {
        bool semplice = true;
        for (QChar c : carattere)
            semplice = semplice && c.unicode() < 0x300;
        if (semplice)
            return true;
        const QString chiave = f.family() + QLatin1Char('\n') + carattere;
        if (const auto it = disegnabili_.constFind(chiave); it != disegnabili_.constEnd())
            return *it;
        QTextLayout layout(carattere, f);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> pezzi = layout.glyphRuns();
        bool si = !pezzi.isEmpty();
        for (const QGlyphRun& pezzo : pezzi) {
            const QRawFont grezzo = pezzo.rawFont();
            if (!grezzo.fontTable("CBDT").isEmpty() || !grezzo.fontTable("sbix").isEmpty())
                si = false;
            for (quint32 g : pezzo.glyphIndexes())
                si = si && g != 0;
        }
        disegnabili_.insert(chiave, si);
        return si;
    }

    QPagedPaintDevice* device() const { return pdf_.get(); }

    // A PDF whose writes, sync or close failed: it took no name; the system's reason is kept.
    void dropPdf()
    {
        const int errore = file_->systemError();
        file_->drop();
        setFileError(errore, file_->path(),
                     QStringLiteral("Impossibile scrivere il file ") + file_->path() + QStringLiteral(": ") +
                         os::systemErrorText(errore));
    }

    // The PDF, written unnamed and named only when whole where nothing stands: its name, or the
    // first free one with "_1" to "_99".
    QString unwritableFolder() const { return QStringLiteral("Cartella PDF non scrivibile: ") + folder_; }

    bool createPdf()
    {
        QString nome = fileName_();
        QString estensione;
        if (nome.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            estensione = nome.right(4);
            nome.chop(4);
        }
        const QString base = QFileInfo(folder_ + QLatin1Char('/') + nome).absoluteFilePath();
        // The PDF folder may be a folder of its own: the part-files of a print cut off are cleared here.
        os::removeAbandonedParts(base, os::kLeftoverSeconds);
        file_ = std::make_unique<os::NewFile>();
        QString percorso;
        const int errore = file_->createFree(base, estensione, percorso);
        // A folder that refuses a new file (its rights, a read-only disk or share) is said as such.
        if (errore == EACCES || errore == EPERM || errore == EROFS) {
            setError(unwritableFolder());
            return false;
        }
        if (errore != 0) {
            setFileError(errore, percorso,
                         errore == EEXIST
                             ? QStringLiteral("I nomi da ") + QFileInfo(percorso).fileName() + QStringLiteral(" a ") +
                                   QFileInfo(base).fileName() + QStringLiteral("_99") + estensione +
                                   QStringLiteral(" sono tutti occupati.\nLiberare la cartella   ") +
                                   QFileInfo(base).absolutePath()
                             : QStringLiteral("Impossibile scrivere il file ") + percorso + QStringLiteral(": ") +
                                   os::systemErrorText(errore));
            return false;
        }
        pdf_ = std::make_unique<QPdfWriter>(file_.get());
        pdf_->setResolution(1200);
        pdf_->setCreator(QStringLiteral("SarvelEx"));
        pdf_->setPageLayout(layout_);
        return true;
    }

    // The queue's PDF, in memory.
    void createQueuePdf()
    {
        buffer_.open(QIODevice::WriteOnly);
        pdf_ = std::make_unique<QPdfWriter>(&buffer_);
        pdf_->setResolution(1200);
        pdf_->setCreator(QStringLiteral("SarvelEx"));
        pdf_->setPageLayout(layout_);
    }

    bool start()
    {
        if (painter_.isActive())
            return true;
        if (failed_)
            return false;
        if (!pdf())
            createQueuePdf();
        else if (!file_ && !createPdf()) {
            failed_ = true;
            return false;
        }
        if (!painter_.begin(device())) {
            failed_ = true;
            if (file_)
                file_->drop();
            setError(pdf() ? QStringLiteral("Impossibile scrivere il file ") + file_->path()
                           : refusedText(shown_, QStringLiteral("impossibile preparare la pagina")));
            return false;
        }
        return true;
    }

    bool toFile_;
    QString queue_;
    QString folder_;
    std::function<QString()> fileName_;
    QString shown_;
    Paper carta_;
    QPageLayout layout_;
    QBuffer buffer_;
    std::unique_ptr<os::NewFile> file_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    bool failed_ = false;
    int job_ = 0; // the job made on the queue, its document not yet sent
    QHash<QString, bool> disegnabili_;
};

class RecordedOutput : public PageOutput {
public:
    // `refuseAt` the step refused (End: none when `reason` is empty), `stopped` a queue that holds.
    // `paper`: the portrait paper of the queue (twips; empty: the page's own), `shown` its name,
    // `margins` where its printer does not print (twips, portrait).
    RecordedOutput(std::shared_ptr<RecordingPrinter::Document> doc, std::function<QString()> name, CallKind refuseAt,
                   QString reason, bool stopped, QSizeF paper, QString shown, QMarginsF margins)
        : doc_(std::move(doc)), name_(std::move(name)), refuseAt_(refuseAt), reason_(std::move(reason)),
          stopped_(stopped), paper_(paper), shown_(std::move(shown)), margins_(margins)
    {}

protected:
    bool doBegin(const PageSetup& setup) override
    {
        if (!paper_.isEmpty() || !shown_.isEmpty()) {
            const QSizeF girata = paper_.isEmpty() ? QSizeF(setup.widthTwips, setup.heightTwips)
                                                   : (setup.landscape ? paper_.transposed() : paper_);
            setPaper(girata.width(), girata.height(), shown_, turned(margins_, setup.landscape));
        }
        return !refused(CallKind::Begin);
    }
    bool doPrepare() override { return !refused(CallKind::Prepare); }
    void doText(double, double, const QString&, const Font&) override { refused(CallKind::Text); }
    void doNewPage() override { refused(CallKind::NewPage); }
    void doEnd() override
    {
        if (name_)
            doc_->name = name_();
        if (!error().isEmpty() || refused(CallKind::End))
            return;
        doc_->ended = true;
        setJobId(1);
        if (stopped_)
            setNotice(heldText(doc_->destination, doc_->name));
    }
    void doAbort() override { doc_->aborted = true; }
    void called(CallKind kind, const PageSetup& setup, double x, double y, const QString& text) override
    {
        doc_->pages = pages();
        doc_->calls.push_back({kind, setup, font(), x, y, text, pages()});
    }

private:
    // True (the failure kept) when `step` is the one refused.
    bool refused(CallKind step)
    {
        if (reason_.isEmpty() || step != refuseAt_ || !error().isEmpty())
            return false;
        setError(refusedText(doc_->destination, reason_));
        return true;
    }

    std::shared_ptr<RecordingPrinter::Document> doc_;
    std::function<QString()> name_;
    CallKind refuseAt_;
    QString reason_;
    bool stopped_;
    QSizeF paper_;
    QString shown_;
    QMarginsF margins_;
};

} // namespace

bool PageOutput::begin(const PageSetup& setup)
{
    if (begun_)
        end();
    error_.clear();
    notice_.clear();
    writtenFile_.clear();
    jobId_ = 0;
    systemError_ = 0;
    errorFile_.clear();
    pages_ = 0;
    breakPending_ = false;
    setup_ = setup;
    paperWidth_ = setup.widthTwips;
    paperHeight_ = setup.heightTwips;
    paperShown_.clear();
    margins_ = QMarginsF();
    offPaper_.clear();
    undrawn_.clear();
    prepared_ = false;
    begun_ = doBegin(setup);
    called(CallKind::Begin, setup, 0, 0, QString());
    return begun_;
}

bool PageOutput::prepare()
{
    if (!begun_)
        return false;
    if (prepared_)
        return error_.isEmpty();
    prepared_ = true;
    return doPrepare();
}

void PageOutput::setFont(const Font& font)
{
    font_ = font;
    called(CallKind::Font, {}, 0, 0, QString());
}

void PageOutput::text(double x, double y, const QString& text)
{
    if (!begun_ || blank(text)) {
        called(CallKind::Text, {}, x, y, text);
        return;
    }
    if (pages_ == 0) {
        pages_ = 1;
    } else if (breakPending_) {
        ++pages_;
        doNewPage();
    }
    breakPending_ = false;
    doText(x, y, text, font_);
    // A text that runs off the printable area (a queue's paper smaller than the page, or its
    // printer's margins) is cut there.
    const double destra = x + double(os::columnCount(text)) * font_.cellTwips;
    const double sotto = y + font_.pointSize * 20;
    if (destra > printableWidth() + 1 || sotto > printableHeight() + 1)
        offPaper_.push_back({x, y, pages_});
    called(CallKind::Text, {}, x, y, text);
}

void PageOutput::newPage()
{
    if (begun_ && pages_ > 0)
        breakPending_ = true;
    called(CallKind::NewPage, {}, 0, 0, QString());
}

void PageOutput::end() { finish(CallKind::End); }

void PageOutput::abort() { finish(CallKind::Abort); }

void PageOutput::finish(CallKind kind)
{
    if (begun_) {
        begun_ = false;
        breakPending_ = false;
        if (kind == CallKind::Abort)
            doAbort();
        else
            doEnd();
    }
    called(kind, {}, 0, 0, QString());
}

std::vector<RecordingPrinter::Call> RecordingPrinter::Document::texts() const
{
    std::vector<Call> r;
    for (const Call& c : calls)
        if (c.kind == Kind::Text && c.page > 0 && !blank(c.text))
            r.push_back(c);
    return r;
}

RecordingPrinter::RecordingPrinter(bool recordPdf) : recordPdf_(recordPdf)
{
    previous_ = recording;
    recording = this;
}

RecordingPrinter::~RecordingPrinter() { recording = previous_; }

std::unique_ptr<PageOutput> RecordingPrinter::open(const QString& destination, std::function<QString()> name)
{
    auto doc = std::make_shared<Document>();
    doc->destination = destination;
    documents_.push_back(doc);
    const bool rifiutata = !refused_.isEmpty() && refused_ == destination;
    const auto carta = papers_.find(destination);
    const Carta propria = carta == papers_.end() ? Carta{} : carta->second;
    return std::make_unique<RecordedOutput>(doc, std::move(name), refusedAt_, rifiutata ? reason_ : QString(),
                                            !stopped_.isEmpty() && stopped_ == destination, propria.size, propria.shown,
                                            propria.margins);
}

QString refusedText(const QString& printer, const QString& reason)
{
    // No printer chosen (the server went away under the chooser): the reason alone.
    return printer.isEmpty() ? QStringLiteral("STAMPA NON ESEGUITA: ") + reason
                             : QStringLiteral("STAMPA NON ESEGUITA SU ") + printer + QStringLiteral(": ") + reason;
}

std::unique_ptr<PageOutput> openQueueOutput(const QString& queue, std::function<QString()> jobName)
{
    if (recording)
        return recording->open(queue, std::move(jobName));
    return std::make_unique<QtOutput>(false, queue, QString(), std::move(jobName));
}

std::unique_ptr<PageOutput> openPdfOutput(const QString& folder, std::function<QString()> fileName)
{
    if (recording && recording->recordPdf_)
        return recording->open(folder, nullptr);
    return std::make_unique<QtOutput>(true, QString(), folder, std::move(fileName));
}

} // namespace printer
