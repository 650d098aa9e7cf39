#include "platform/printer/pages.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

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

// Qt print support on a queue or into a PDF: the painter starts with the first text, so that a
// document that draws nothing prints nothing and a PDF gets its name when it is known.
class QtOutput : public PageOutput {
public:
    QtOutput(QString queue, QString folder, std::function<QString()> fileName)
        : queue_(std::move(queue)), folder_(std::move(folder)), fileName_(std::move(fileName))
    {}
    ~QtOutput() override
    {
        if (painter_.isActive())
            painter_.end();
    }

protected:
    bool doBegin(const PageSetup& setup) override
    {
        if (pdf()) {
            const QFileInfo cartella(folder_);
            if (!cartella.isDir() || !cartella.isWritable()) {
                setError(QStringLiteral("Cartella PDF non accessibile: ") + folder_);
                return false;
            }
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
        } else {
            const QPrinterInfo info = QPrinterInfo::printerInfo(queue_);
            if (queue_.isEmpty() || info.isNull()) {
                setError(QStringLiteral("Stampante non disponibile: ") + queue_);
                return false;
            }
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::NativeFormat);
        }
        printer_->setFullPage(true);
        // A landscape page is the portrait sheet turned: its size is given short side first.
        const double w = setup.widthTwips / 20.0, h = setup.heightTwips / 20.0;
        const QSizeF carta = setup.landscape ? QSizeF(h, w) : QSizeF(w, h);
        const QPageLayout layout(QPageSize(carta, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                 setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (!printer_->setPageLayout(layout)) {
            setError(QStringLiteral("Formato pagina non accettato dalla stampante"));
            return false;
        }
        return true;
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
        const double scala = printer_->resolution() / 1440.0;
        const QFontMetricsF metrica(f, printer_.get());
        const double base = y * scala + metrica.ascent();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char(' '))
                continue;
            painter_.drawText(QPointF((x + double(i) * font.cellTwips) * scala, base), QString(c));
        }
    }

    void doNewPage() override
    {
        if (painter_.isActive() && !printer_->newPage())
            setError(QStringLiteral("Nuova pagina non accettata dalla stampante"));
    }

    void doEnd() override
    {
        if (painter_.isActive() && !painter_.end())
            setError(QStringLiteral("Errore nella chiusura della stampa"));
    }

private:
    bool pdf() const { return queue_.isEmpty() && fileName_; }

    bool start()
    {
        if (painter_.isActive())
            return true;
        if (!printer_ || failed_)
            return false;
        if (pdf())
            printer_->setOutputFileName(QFileInfo(folder_ + QLatin1Char('/') + fileName_()).absoluteFilePath());
        if (!painter_.begin(printer_.get())) {
            failed_ = true;
            setError(pdf() ? QStringLiteral("Impossibile scrivere il file ") + printer_->outputFileName()
                           : QStringLiteral("Stampante non disponibile: ") + queue_);
            return false;
        }
        return true;
    }

    QString queue_;
    QString folder_;
    std::function<QString()> fileName_;
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    bool failed_ = false;
};

class RecordedOutput : public PageOutput {
public:
    RecordedOutput(std::shared_ptr<RecordingPrinter::Document> doc, bool refuse) : doc_(std::move(doc)), refuse_(refuse)
    {}

protected:
    bool doBegin(const PageSetup&) override
    {
        if (refuse_)
            setError(QStringLiteral("Stampante non disponibile: ") + doc_->destination);
        return !refuse_;
    }
    void doText(double, double, const QString&, const Font&) override {}
    void doNewPage() override {}
    void doEnd() override { doc_->ended = true; }
    void called(CallKind kind, const PageSetup& setup, double x, double y, const QString& text) override
    {
        doc_->pages = pages();
        doc_->calls.push_back({kind, setup, font(), x, y, text, pages()});
    }

private:
    std::shared_ptr<RecordingPrinter::Document> doc_;
    bool refuse_;
};

} // namespace

bool PageOutput::begin(const PageSetup& setup)
{
    if (begun_)
        end();
    error_.clear();
    pages_ = 0;
    breakPending_ = false;
    begun_ = doBegin(setup);
    called(CallKind::Begin, setup, 0, 0, QString());
    return begun_;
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
    called(CallKind::Text, {}, x, y, text);
}

void PageOutput::newPage()
{
    if (begun_ && pages_ > 0)
        breakPending_ = true;
    called(CallKind::NewPage, {}, 0, 0, QString());
}

void PageOutput::end()
{
    if (begun_) {
        begun_ = false;
        breakPending_ = false;
        doEnd();
    }
    called(CallKind::End, {}, 0, 0, QString());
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

std::unique_ptr<PageOutput> RecordingPrinter::open(const QString& destination)
{
    auto doc = std::make_shared<Document>();
    doc->destination = destination;
    documents_.push_back(doc);
    return std::make_unique<RecordedOutput>(doc, !refused_.isEmpty() && refused_ == destination);
}

std::unique_ptr<PageOutput> openQueueOutput(const QString& queue)
{
    if (recording)
        return recording->open(queue);
    return std::make_unique<QtOutput>(queue, QString(), nullptr);
}

std::unique_ptr<PageOutput> openPdfOutput(const QString& folder, std::function<QString()> fileName)
{
    if (recording && recording->recordPdf_)
        return recording->open(folder);
    return std::make_unique<QtOutput>(QString(), folder, std::move(fileName));
}

} // namespace printer
