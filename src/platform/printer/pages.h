#pragma once
// Page output of a printed document: pages placed in twips (1440 to the inch) from the top left
// corner of the area where the printer prints (the paper's corner, inside the margins the queue
// reports; a PDF has none), as a program printing through a printer's driver always counted them.
// Three outputs share the interface: a printer queue (CUPS) and a PDF file, both drawn by Qt into
// a PDF with the same code (the queue's sent to CUPS as one job, named, with the page size as its
// media), and the recording printer of the tests, which keeps every call.
//
// A page break takes effect only when something is drawn after it, so ending a document after a
// page break adds no blank page; a break, a text or an end on a document never begun does nothing.

#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <QSizeF>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace printer {

struct PageSetup {
    double widthTwips = 0;
    double heightTwips = 0;
    bool landscape = false;
};

struct Font {
    QString name;   // the name the program gave the font ("Roman 17cpi")
    QString family; // the family the text is drawn in
    double pointSize = 12;
    bool bold = false;
    double cellTwips = 144; // width of a cell: each column (os::columnCount) is drawn in its own cell

    bool operator==(const Font&) const = default;
};

// The calls of a page output.
// Prepare is never recorded as a call; a queue may be refused there.
enum class CallKind { Begin, Font, Text, NewPage, End, Abort, Prepare };

// A text that runs off the printable area: where it starts (twips, from the area's corner) and the
// page it is on (1 the first).
struct OffPaper {
    double x = 0, y = 0;
    int page = 0;
    bool operator==(const OffPaper&) const = default;
};

class PageOutput {
public:
    virtual ~PageOutput() = default;

    // Starts the document. False when the output cannot take it (error() says why).
    bool begin(const PageSetup& setup);
    // Makes, before anything is drawn, what the begun document needs to go out: its job on the
    // queue (named as the job's name is now, its document sent at the end), its PDF file at its
    // name (the first free). False with the reason in error() (a file's system error in
    // systemError()) when it cannot: the caller drops the document. Done once a document; one never
    // prepared makes them as it goes (the PDF at its first text, the job at its end).
    bool prepare();
    // The font of the texts that follow (may be given before begin).
    void setFont(const Font& font);
    // Draws `text` with its top at `y` and its first character cell at `x`. A blank text draws
    // nothing.
    void text(double x, double y, const QString& text);
    // The next text drawn goes on a new page.
    void newPage();
    // Ends the document; the output is sent (or the file written). A job the queue did not take
    // leaves its reason in error().
    void end();
    // Drops the document: nothing is sent, a PDF begun is removed.
    void abort();

    bool begun() const { return begun_; }
    // The page set-up of the document begun last.
    const PageSetup& pageSetup() const { return setup_; }
    const Font& font() const { return font_; }
    // Pages with something drawn so far.
    int pages() const { return pages_; }
    // The last failure, "" for none.
    QString error() const { return error_; }
    // What the user learns of a document that went out: a queue that holds it (stopped), "" else.
    QString notice() const { return notice_; }
    // The PDF written whole by end(), "" for none (a queue, or a PDF that failed).
    QString writtenFile() const { return writtenFile_; }
    // The CUPS job of a document sent, 0 for none.
    int jobId() const { return jobId_; }
    // The paper the document goes on, as the page is turned (twips), and its name: the page's own
    // size unless the queue cannot take it ("A4 (210 x 297 mm)": its own paper, the page placed from
    // the top left corner of its printable area).
    double paperWidth() const { return paperWidth_; }
    double paperHeight() const { return paperHeight_; }
    QString paperShown() const { return paperShown_; }
    // Where the printer does not print on that paper, twips from each edge as the page is turned.
    const QMarginsF& margins() const { return margins_; }
    // The area the page is drawn in: the paper within the margins.
    double printableWidth() const { return paperWidth_ - margins_.left() - margins_.right(); }
    double printableHeight() const { return paperHeight_ - margins_.top() - margins_.bottom(); }
    // The page does not fit that area: part of it falls off the paper or in the margins.
    bool areaSmaller() const
    {
        return printableWidth() < setup_.widthTwips - 1 || printableHeight() < setup_.heightTwips - 1;
    }
    // The characters (as the reader sees them: a flag, an emoji with its modifier) that no
    // installed font draws into the PDF, each once, in the order met.
    const QStringList& undrawn() const { return undrawn_; }
    // The texts that run off the printable area, in the order drawn.
    const std::vector<OffPaper>& offPaper() const { return offPaper_; }
    // The system's error number of the last failure of a file (the PDF), 0 for none, and that
    // file.
    int systemError() const { return systemError_; }
    QString errorFile() const { return errorFile_; }

protected:
    virtual bool doBegin(const PageSetup& setup) = 0;
    virtual bool doPrepare() { return true; }
    virtual void doText(double x, double y, const QString& text, const Font& font) = 0;
    virtual void doNewPage() = 0;
    virtual void doEnd() = 0;
    virtual void doAbort() = 0;
    void setError(const QString& error) { error_ = error; }
    void setNotice(const QString& notice) { notice_ = notice; }
    void setWrittenFile(const QString& file) { writtenFile_ = file; }
    void setJobId(int id) { jobId_ = id; }
    void addUndrawn(const QString& character)
    {
        if (!undrawn_.contains(character))
            undrawn_ << character;
    }
    // The paper the page goes on and the printer's margins on it (twips, as the page is turned).
    void setPaper(double width, double height, const QString& shown, const QMarginsF& margins = {})
    {
        paperWidth_ = width;
        paperHeight_ = height;
        paperShown_ = shown;
        margins_ = margins;
    }
    void setFileError(int systemError, const QString& file, const QString& error)
    {
        systemError_ = systemError;
        errorFile_ = file;
        error_ = error;
    }
    // Told of every call once it has taken effect (the recording printer keeps them).
    virtual void called(CallKind kind, const PageSetup& setup, double x, double y, const QString& text) {}

private:
    // The end or the drop of the document (`kind` End or Abort).
    void finish(CallKind kind);
    bool begun_ = false;
    bool prepared_ = false;
    bool breakPending_ = false;
    int pages_ = 0;
    Font font_;
    QString error_;
    QString notice_;
    QString writtenFile_;
    int jobId_ = 0;
    int systemError_ = 0;
    QString errorFile_;
    PageSetup setup_;
    double paperWidth_ = 0, paperHeight_ = 0;
    QString paperShown_;
    QMarginsF margins_;
    std::vector<OffPaper> offPaper_;
    QStringList undrawn_;
};

// The output of a document on a printer queue, its job named `jobName()` (asked for at the end,
// since a sheet names its print file after the page set-up). The queue is asked before the
// document begins (it must exist and accept jobs) and the job is checked once sent (created,
// its document taken); a refusal, here or there, is "STAMPA NON ESEGUITA SU <printer>: <reason>".
// A stopped queue takes the job and holds it: the document ends with a notice saying so.
std::unique_ptr<PageOutput> openQueueOutput(const QString& queue, std::function<QString()> jobName = nullptr);
// The text of a print a queue did not take.
QString refusedText(const QString& printer, const QString& reason);
// The output of a document into a PDF file in `folder`; its name is asked for when the first
// text is drawn (the print file is named after the page set-up). The file is made only where
// nothing stands: a name taken (a file kept, a link) is passed over for the first free one with
// "_1" to "_99" before the extension. A PDF not written whole is removed and its error kept.
std::unique_ptr<PageOutput> openPdfOutput(const QString& folder, std::function<QString()> fileName);

// The recording printer: while it lives, every document opened on a queue (and, when asked, into
// a PDF) is recorded here instead of being printed.
class RecordingPrinter {
public:
    using Kind = CallKind;
    struct Call {
        Kind kind;
        PageSetup setup; // Begin
        Font font;       // the font in use after the call
        double x = 0, y = 0;
        QString text;
        int page = 0; // pages begun after the call (a text: the page it is drawn on)
    };
    struct Document {
        QString destination; // queue name, or the PDF folder
        QString name;        // the job's name (a queue), asked for at the end
        std::vector<Call> calls;
        int pages = 0;
        bool ended = false;
        bool aborted = false;
        // The texts drawn (not blank, on a begun document), in order.
        std::vector<Call> texts() const;
    };

    explicit RecordingPrinter(bool recordPdf = false);
    ~RecordingPrinter();
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    // The documents opened while it lives, in order.
    int count() const { return int(documents_.size()); }
    const Document& document(int i) const { return *documents_.at(i); }
    // A queue whose documents are refused at step `at` (Begin: they fail to begin; Prepare: their
    // job cannot be made; Text or NewPage: the step fails and the document with it; End: the job
    // is not taken), with `reason`.
    void refuse(const QString& queue, Kind at = Kind::Begin, const QString& reason = QStringLiteral("rifiutata"))
    {
        refused_ = queue;
        refusedAt_ = at;
        reason_ = reason;
    }
    // A queue that takes its documents and holds them (stopped).
    void stop(const QString& queue) { stopped_ = queue; }
    // A queue whose paper is `width` × `height` twips (portrait; 0 × 0 the page's own), named
    // `shown`, its printer not printing within `margins` (twips, portrait): its documents go on
    // it from the top left corner of the printable area. Each queue may have its own.
    void paper(const QString& queue, double width, double height, const QString& shown, const QMarginsF& margins = {})
    {
        papers_[queue] = {QSizeF(width, height), shown, margins};
    }

private:
    friend std::unique_ptr<PageOutput> openQueueOutput(const QString&, std::function<QString()>);
    friend std::unique_ptr<PageOutput> openPdfOutput(const QString&, std::function<QString()>);
    std::unique_ptr<PageOutput> open(const QString& destination, std::function<QString()> name);

    std::vector<std::shared_ptr<Document>> documents_;
    QString refused_;
    Kind refusedAt_ = Kind::Begin;
    QString reason_;
    QString stopped_;
    struct Carta {
        QSizeF size;
        QString shown;
        QMarginsF margins;
    };
    std::map<QString, Carta> papers_;
    bool recordPdf_;
    RecordingPrinter* previous_ = nullptr;
};

} // namespace printer
