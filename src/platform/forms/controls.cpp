#include "platform/forms/controls.h"

#include "platform/forms/form.h"
#include "platform/forms/kit_p.h"
#include "platform/forms/msgbox.h"
#include "platform/os/columns.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractListModel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QFontInfo>
#include <QToolTip>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>
#include <climits>

namespace forms {

namespace {
void setFocusPolicyDeep(QWidget* w, Qt::FocusPolicy policy)
{
    w->setFocusPolicy(policy);
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o))
            if (!c->isWindow() && c->focusPolicy() != Qt::NoFocus)
                c->setFocusPolicy(policy);
}

} // namespace

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QFont condensedToFit(const QFont& font, const QString& text, int width)
{
    // Blanks that pad a text (a code table's description filled to its length) take no room.
    const QString shown = withoutTrailingBlanks(text);
    const int needed = QFontMetrics(font).horizontalAdvance(shown);
    if (needed <= width || width <= 0)
        return font;
    QFont narrow = font;
    // The widest stretch that fits, halving the stretches left (a long text is measured a few
    // times, not once a stretch).
    int fits = kNarrowestStretch, tooWide = std::max(kNarrowestStretch, 100 * width / needed) + 1;
    while (tooWide - fits > 1) {
        const int stretch = (fits + tooWide) / 2;
        narrow.setStretch(stretch);
        (QFontMetrics(narrow).horizontalAdvance(shown) <= width ? fits : tooWide) = stretch;
    }
    narrow.setStretch(fits);
    return narrow;
}

QString cutAtWord(const QFontMetrics& metrics, const QString& text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Trailing blanks left out are no cut.
    const QString shown = withoutTrailingBlanks(text);
    if (metrics.horizontalAdvance(shown) <= width)
        return shown;
    const QString mark = QStringLiteral("\u2026");
    // The most words that fit with the mark: the words' widths grow with their number, so the
    // blanks are halved (a long text is measured a few times, not once a word).
    std::vector<qsizetype> blanks;
    for (qsizetype blank = shown.indexOf(QLatin1Char(' ')); blank > 0;
         blank = shown.indexOf(QLatin1Char(' '), blank + 1))
        if (!shown.left(blank).trimmed().isEmpty())
            blanks.push_back(blank);
    const auto words = [&shown](qsizetype blank) { return withoutTrailingBlanks(shown.left(blank)); };
    qsizetype fits = -1, tooWide = qsizetype(blanks.size());
    while (tooWide - fits > 1) {
        const qsizetype i = (fits + tooWide) / 2;
        (metrics.horizontalAdvance(words(blanks[size_t(i)]) + mark) <= width ? fits : tooWide) = i;
    }
    if (fits >= 0)
        return words(blanks[size_t(fits)]) + mark;
    return metrics.elidedText(shown, Qt::ElideRight, width);
}

QString cutInTheMiddle(const QFontMetrics& metrics, const QString& text, int width)
{
    const QString shown = withoutTrailingBlanks(text);
    if (metrics.horizontalAdvance(shown) <= width)
        return shown;
    const QString mark = QStringLiteral("\u2026 ");
    const QStringList words = shown.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto joined = [&words](qsizetype from, qsizetype to) { return words.mid(from, to - from).join(' '); };
    // The last words that fit beside the first one and the mark, then the first words.
    qsizetype tail = words.size();
    while (tail > 1 && metrics.horizontalAdvance(words.first() + mark + joined(tail - 1, words.size())) <= width)
        --tail;
    if (tail == words.size()) {
        // The last word alone fits beside the mark: the first letters that fit go before them.
        const QString fine = mark + words.last();
        qsizetype prima = 0;
        while (words.size() > 1 && prima < shown.size()) {
            const qsizetype dopo = os::endOfColumn(shown, prima);
            if (metrics.horizontalAdvance(shown.left(dopo) + fine) > width)
                break;
            prima = dopo;
        }
        const QString inizio = withoutTrailingBlanks(shown.left(prima));
        if (inizio.isEmpty())
            return cutAtWord(metrics, text, width);
        return inizio + fine;
    }
    qsizetype head = 1;
    while (head < tail && metrics.horizontalAdvance(joined(0, head + 1) + mark + joined(tail, words.size())) <= width)
        ++head;
    return joined(0, head) + mark + joined(tail, words.size());
}

bool cutShort(const QString& shown, const QString& text)
{
    return shown != text && shown != withoutTrailingBlanks(text);
}

FittedText fitText(const QFont& font, const QString& text, int width)
{
    // A text that fits as it stands (no padding blanks to leave out) is measured once.
    if (width <= 0 || (!text.endsWith(QLatin1Char(' ')) && QFontMetrics(font).horizontalAdvance(text) <= width))
        return {font, text, false};
    FittedText fitted{condensedToFit(font, text, width), text, false};
    if (width > 0 && QFontMetrics(fitted.font).horizontalAdvance(text) > width) {
        fitted.text = cutAtWord(QFontMetrics(fitted.font), text, width);
        fitted.cut = cutShort(fitted.text, text);
    }
    return fitted;
}

QStringList wrapKeepingBlanks(const QString& text, int width, const std::function<int(const QString&)>& advance)
{
    QStringList lines;
    QString line;
    const auto put = [&](const QString& piece) {
        if (!line.isEmpty() && advance(line + piece) > width) {
            lines << line;
            line.clear();
        }
        line += piece;
    };
    for (int i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            ++i;
            continue;
        }
        if (text[i] == QLatin1Char(' ')) {
            put(QStringLiteral(" "));
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && text[end] != QLatin1Char(' ') && text[end] != QLatin1Char('\n'))
            ++end;
        QString word = text.mid(i, end - i);
        i = end;
        if (!line.isEmpty() && advance(line + word) > width) {
            lines << line;
            line.clear();
        }
        // A word wider than a whole line is cut where the line ends.
        while (advance(word) > width && word.size() > 1) {
            int n = 1;
            while (n < word.size() && advance(word.left(n + 1)) <= width)
                ++n;
            lines << word.left(n);
            word = word.mid(n);
        }
        line += word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

QString shownWhole(const QString& text, QFont& font)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x0300; }))
        return text;
    QString composed = text.normalized(QString::NormalizationForm_C);
    if (joinsCodePoints(composed))
        font = shapingWhole(font);
    return composed;
}

bool joinsCodePoints(QStringView text)
{
    // Below U+0300 every unit is a character of its own; the one before the first other unit may
    // begin a character that goes on.
    qsizetype semplici = 0;
    while (semplici < text.size() && text[semplici].unicode() < 0x0300)
        ++semplici;
    if (semplici == text.size())
        return false;
    const qsizetype da = std::max<qsizetype>(0, semplici - 1);
    QTextBoundaryFinder caratteri(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    caratteri.setPosition(da);
    for (qsizetype inizio = da; inizio < text.size();) {
        qsizetype fine = caratteri.toNextBoundary();
        if (fine <= inizio)
            fine = text.size();
        // One code point: one unit, or a surrogate pair.
        if (fine - inizio > 2 || (fine - inizio == 2 && !text[inizio].isHighSurrogate()))
            return true;
        inizio = fine;
    }
    return false;
}

QFont shapingWhole(QFont font)
{
    if (font.styleStrategy() & QFont::PreferNoShaping) {
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
        font.setKerning(false);
    }
    return font;
}

namespace {

// Keeps a box's font shaping its text whole while the text holds a character of several code
// points, and drawing it glyph by glyph (the font's own way) once it holds none; a font the
// program sets later keeps to it.
class JoinedShaping : public QObject {
public:
    JoinedShaping(QWidget* w, std::function<QString()> text) : QObject(w), widget_(w), text_(std::move(text))
    {
        w->installEventFilter(this);
        check();
    }

    void check()
    {
        const QFont font = widget_->font();
        const bool joins = joinsCodePoints(text_());
        if (joins && (font.styleStrategy() & QFont::PreferNoShaping)) {
            kerning_ = font.kerning();
            shaped_ = true;
            widget_->setFont(shapingWhole(font));
        } else if (!joins && shaped_) {
            shaped_ = false;
            QFont glyphs = font;
            glyphs.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
            glyphs.setKerning(kerning_);
            widget_->setFont(glyphs);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange)
            check();
        return false;
    }

private:
    QWidget* widget_;
    std::function<QString()> text_;
    bool shaped_ = false;
    bool kerning_ = true;
};

} // namespace

void keepJoinedShaped(QWidget* w, std::function<QString()> text) { new JoinedShaping(w, std::move(text)); }

namespace {
// A drop-down list's rows: a row holding a character of several code points is drawn in the
// list's font shaping it whole, kept so when the font changes.
class ItemsShaping : public QObject {
public:
    explicit ItemsShaping(QComboBox* cb) : QObject(cb), combo_(cb)
    {
        cb->installEventFilter(this);
        QAbstractItemModel* m = cb->model();
        connect(m, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { check(first, last); });
        connect(m, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                        check(from.row(), to.row());
                });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange)
            check(0, combo_->count() - 1);
        return false;
    }

private:
    void check(int first, int last)
    {
        // The font the list draws in, whatever the box itself draws its current text in.
        QFont font = combo_->font();
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
        for (int i = std::max(0, first); i <= last && i < combo_->count(); ++i) {
            const QVariant shaped = joinsCodePoints(combo_->itemText(i)) ? QVariant(shapingWhole(font)) : QVariant();
            if (combo_->itemData(i, Qt::FontRole) != shaped)
                combo_->setItemData(i, shaped, Qt::FontRole);
        }
    }
    QComboBox* combo_;
};
} // namespace

void keepItemsShaped(QComboBox* cb) { new ItemsShaping(cb); }

void joinedShapedAgain(QWidget* w)
{
    for (QObject* o : w->children())
        if (auto* s = dynamic_cast<JoinedShaping*>(o))
            s->check();
}

// The cells of a grid or the rows of a list: a text wider than its cell is drawn condensed (a
// grid's; a list's rows keep their columns), beyond that cut at a word with "…", its whole text the
// cell's tooltip.
FittingCells::FittingCells(QObject* parent, bool condense) : QStyledItemDelegate(parent), condense_(condense) {}

namespace {

// True when a row holds a character that may not take one cell of a fixed-pitch font as drawn: a
// combining mark, an emoji, any character from U+0300 on.
bool ColonneDaDisegnare(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0300; });
}

// Draws a list row in a fixed-pitch font one column to a cell (os::columnCount), as the PDF does:
// a character drawn wider than the cell (an emoji from another font) is narrowed into it, so the
// columns of every row stay under each other and under the title line. A row with more columns
// than the cells it has room for ends with "…" in its last cell, whatever its characters.
void DisegnaInColonne(QPainter* painter, const QStyleOptionViewItem& opt, const QRect& area, const QString& text)
{
    QFont font = opt.font;
    font.setStyleStrategy(QFont::PreferDefault); // a letter and its accents shaped into one
    const QFontMetricsF metrica(font);
    const double cella = metrica.horizontalAdvance(QString(100, QLatin1Char('M'))) / 100; // as a line lays it out
    const double base = area.top() + (area.height() - metrica.height()) / 2 + metrica.ascent();
    const QString riga = withoutTrailingBlanks(text);
    const int celle = std::max(0, int(area.width() / cella));
    const bool tagliata = os::columnCount(riga) > celle;
    const int colonne = tagliata ? std::max(0, celle - 1) : celle;
    painter->save();
    painter->setClipRect(area);
    painter->setFont(font);
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
                                      opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    double x = area.left();
    int colonna = 0;
    for (qsizetype i = 0; i < riga.size() && colonna < colonne; x += cella, ++colonna) {
        const qsizetype fine = os::endOfColumn(riga, i);
        const QString carattere = riga.mid(i, fine - i).normalized(QString::NormalizationForm_C);
        i = fine;
        if (carattere == QLatin1String(" "))
            continue;
        const double largo = metrica.horizontalAdvance(carattere);
        if (largo > cella * 1.05) {
            painter->save();
            painter->translate(x, 0);
            painter->scale(cella / largo, 1);
            painter->drawText(QPointF(0, base), carattere);
            painter->restore();
        } else {
            painter->drawText(QPointF(x, base), carattere);
        }
    }
    if (tagliata)
        painter->drawText(QPointF(area.left() + colonne * cella, base), QStringLiteral("\u2026"));
    painter->restore();
}

} // namespace

void FittingCells::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* view = opt.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    // A list row in a fixed-pitch font with characters that may not fill one cell each, or cut:
    // every row is cut at a column with the same mark.
    if (!condense_ && !opt.text.isEmpty() && QFontInfo(opt.font).fixedPitch() &&
        (ColonneDaDisegnare(opt.text) || fit(opt).cut)) {
        const int margine = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(margine, 0, -margine, 0);
        const QString text = opt.text;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        DisegnaInColonne(painter, opt, area, text);
        return;
    }
    if (!opt.text.isEmpty()) {
        opt.text = shownWhole(opt.text, opt.font);
        // A text of one line is laid out once: measured on the layout that then draws it, where it
        // fits as it stands (a grid's text without padding blanks to leave out).
        const int width = room(opt);
        if (width > 0 && !opt.text.contains(QLatin1Char('\n')) && !(condense_ && opt.text.endsWith(QLatin1Char(' ')))) {
            // As the style places it: the line aligned across the cell, the cell's height aligned.
            QTextOption comeSta;
            comeSta.setWrapMode(QTextOption::ManualWrap);
            comeSta.setTextDirection(opt.direction);
            comeSta.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
            QTextLayout testo(opt.text, opt.font);
            testo.setTextOption(comeSta);
            testo.beginLayout();
            QTextLine riga = testo.createLine();
            riga.setLineWidth(width);
            testo.endLayout();
            if (riga.isValid() && qRound(riga.naturalTextWidth()) <= width) {
                const int margine = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
                opt.text.clear();
                opt.features &= ~QStyleOptionViewItem::HasDisplay;
                const QRect area =
                    style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view).adjusted(margine, 0, -margine, 0);
                // The cell's background and selection as the style draws an item without text;
                // with no icon, check box or focus frame, that is its panel alone.
                const bool soloPannello =
                    !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) &&
                    !(opt.state & QStyle::State_HasFocus);
                if (soloPannello)
                    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, view);
                else
                    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
                QPalette::ColorGroup gruppo = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
                if (gruppo == QPalette::Normal && !(opt.state & QStyle::State_Active))
                    gruppo = QPalette::Inactive;
                const QPoint inizio = QStyle::alignedRect(opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask,
                                                          QSize(area.width(), int(riga.height())), area)
                                          .topLeft();
                painter->save();
                painter->setClipRect(opt.rect, Qt::IntersectClip);
                painter->setPen(opt.palette.color(gruppo, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                             : QPalette::Text));
                testo.draw(painter, inizio);
                painter->restore();
                return;
            }
        }
        const FittedText fitted = fit(opt);
        opt.font = fitted.font;
        opt.fontMetrics = QFontMetrics(opt.font);
        opt.text = fitted.text;
        opt.textElideMode = Qt::ElideNone;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
}

bool FittingCells::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!opt.text.isEmpty() && fit(opt).cut)
            QToolTip::showText(event->globalPos(), opt.text, view->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize FittingCells::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!condense_ && view)
        hint.setWidth(std::min(hint.width(), view->viewport()->width()));
    return hint;
}

int FittingCells::room(const QStyleOptionViewItem& opt) const
{
    // The style keeps a margin on each side of the text.
    const QWidget* view = opt.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // Without an icon or a check box the text has the cell, whatever the text: left out, it is not
    // laid out to find that.
    QStyleOptionViewItem shown = opt;
    shown.text.clear();
    shown.features &= ~QStyleOptionViewItem::HasDisplay;
    // A list's row ends where the list does.
    if (const auto* list = qobject_cast<const QAbstractItemView*>(view); list && !condense_)
        shown.rect.setRight(std::min(shown.rect.right(), list->viewport()->rect().right()));
    return style->subElementRect(QStyle::SE_ItemViewItemText, &shown, view).width() - 2 * margin;
}

FittedText FittingCells::fit(const QStyleOptionViewItem& opt) const
{
    const int room = this->room(opt);
    if (condense_)
        return fitText(opt.font, opt.text, room);
    const QString cut = cutAtWord(QFontMetrics(opt.font), opt.text, room);
    return {opt.font, cut, cutShort(cut, opt.text)};
}

namespace {

// A label whose caption is wider than the label (the desktop's sans serif runs wider than the one
// the windows were drawn for) draws it condensed, just enough to show it whole, at most to the
// narrowest readable; beyond that the caption is cut at a word with "…" and shown whole as the
// label's tooltip.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    bool cutInTheMiddle_ = false;
    bool cutAtCharacter_ = false;

    // The caption as it is drawn: its font, its lines, whether it is cut.
    struct Drawn {
        QFont font;
        QStringList lines;
        int blank = 0;        // the width of a blank in a wrapped caption
        int raised = 0;       // pixels a line too high for the label is drawn higher
        int pitch = 0;        // from one wrapped line to the next, when not the font's
        bool own = false;     // drawn here, not by QLabel
        bool wrapped = false; // its lines laid out word by word
        bool cut = false;
        QRect area; // where its lines go, when not the label's usual text area
    };

    Drawn drawn() const
    {
        Drawn d;
        d.font = font();
        const QString t = text();
        if (t.isEmpty())
            return d;
        const QRect area = textArea();
        if (area.width() <= 0 || area.height() <= 0)
            return d;
        if (wordWrap()) {
            wrapped(d, area, false);
            return d;
        }
        // Lines of their own (a title over a name): the widest sets how condensed all are drawn.
        const QFontMetrics fm(font());
        const QStringList lines = t.split(QLatin1Char('\n'));
        QString widest;
        for (const QString& riga : lines)
            if (fm.horizontalAdvance(withoutTrailingBlanks(riga)) > fm.horizontalAdvance(widest))
                widest = withoutTrailingBlanks(riga);
        // A caption of one line too wide for a label high enough for two wraps at a word before
        // it is condensed or cut.
        if (lines.size() == 1 && fm.horizontalAdvance(widest) > area.width() && widest.contains(QLatin1Char(' ')) &&
            fm.height() + fm.lineSpacing() <= textArea(true).height()) {
            wrapped(d, textArea(true), true);
            return d;
        }
        // A line higher than the label (a value in a box drawn for a smaller font) gives up the
        // room above its capitals first, so that nothing of its letters is lost at the bottom.
        if (lines.size() == 1 && fm.height() > area.height() && (alignment() & Qt::AlignTop)) {
            d.raised = std::min(fm.height() - area.height(), std::max(0, fm.ascent() - fm.capHeight() - 1));
            d.own = d.raised > 0;
            d.lines = lines;
        }
        // Qt keeps a framed label's text as far below its top as from its side: a line that then
        // runs past the bottom is drawn here, at the top.
        if (lines.size() == 1 && (alignment() & Qt::AlignTop) && fm.height() <= area.height() &&
            fm.height() + indentOf(fm) > area.height()) {
            d.own = true;
            d.lines = lines;
        }
        if (fm.horizontalAdvance(widest) <= area.width())
            return d;
        d.own = true;
        d.lines.clear();
        // A framed caption too wide gives up first the room Qt keeps beside the frame (a pixel
        // stays clear), then, when even condensed it does not fit, the blanks it begins with.
        QRect room = area;
        if (frameWidth() > 0 && indent() < 0) {
            room = contentsRect().adjusted(margin() + 1, margin(), -margin(), -margin());
            room.setTop(area.top());
        }
        QStringList shown = lines;
        if (QFontMetrics(condensedToFit(font(), widest, room.width())).horizontalAdvance(widest) > room.width())
            for (QString& riga : shown)
                while (riga.startsWith(QLatin1Char(' ')))
                    riga.remove(0, 1);
        widest.clear();
        for (const QString& riga : shown)
            if (fm.horizontalAdvance(withoutTrailingBlanks(riga)) > fm.horizontalAdvance(widest))
                widest = withoutTrailingBlanks(riga);
        d.area = room;
        // Cut at a character: in the label's own font, every row of a column alike, the rows cut
        // in the middle too.
        const bool aCarattere = cutAtCharacter_ && !cutInTheMiddle_;
        d.font = cutAtCharacter_ ? font() : condensedToFit(font(), widest, room.width());
        const QFontMetrics narrow(d.font);
        for (const QString& riga : shown) {
            d.lines << (cutInTheMiddle_ ? cutInTheMiddle(narrow, riga, room.width())
                        : aCarattere    ? narrow.elidedText(withoutTrailingBlanks(riga), Qt::ElideRight, room.width())
                                        : cutAtWord(narrow, riga, room.width()));
            d.cut = d.cut || cutShort(d.lines.back(), riga);
        }
        return d;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const Drawn d = drawn();
        if (!d.own) {
            QLabel::paintEvent(e);
            return;
        }
        const QRect area = d.area.isValid() ? d.area : textArea(d.wrapped);
        QPainter p(this);
        drawFrame(&p);
        p.setFont(d.font);
        if (!d.wrapped) {
            p.setClipRect(contentsRect());
            style()->drawItemText(&p, area.translated(0, -d.raised), int(alignment()), palette(), isEnabled(),
                                  d.lines.join(QLatin1Char('\n')), foregroundRole());
            return;
        }
        const QFontMetrics fm(d.font);
        forEachWord(d, [&](const QString& word, const QRect& at) {
            style()->drawItemText(&p, at, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), word, foregroundRole());
        });
    }

public:
    // Each word of a wrapped caption as drawn, with its place in the label.
    void forEachWord(const Drawn& d, const std::function<void(const QString&, const QRect&)>& word) const
    {
        const QRect area = d.area.isValid() ? d.area : textArea(d.wrapped);
        const QFontMetrics fm(d.font);
        const auto advance = advanceWith(fm, d.blank);
        const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
        int y = area.top();
        for (const QString& line : d.lines) {
            // Words go where the wrap counted them, blanks at the width it gave them.
            const int free = area.width() - advance(line);
            int x = area.left() + (horizontal & Qt::AlignRight ? free : horizontal & Qt::AlignHCenter ? free / 2 : 0);
            for (int i = 0; i < line.size();) {
                if (line[i] == QLatin1Char(' ')) {
                    x += d.blank;
                    ++i;
                    continue;
                }
                int end = i;
                while (end < line.size() && line[end] != QLatin1Char(' '))
                    ++end;
                const QString w = line.mid(i, end - i);
                const int width = fm.horizontalAdvance(w);
                word(w, QRect(x, y, width + 1, fm.height()));
                x += width;
                i = end;
            }
            y += d.pitch > 0 ? d.pitch : fm.lineSpacing();
        }
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
            if (drawn().cut)
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QLabel::event(e);
    }

private:
    QRect textArea() const { return textArea(wordWrap()); }
    QRect textArea(bool wrap) const
    {
        const int indent = indentOf(QFontMetrics(font()));
        if (!wrap)
            return contentsRect().adjusted(margin() + indent, margin(), -margin(), -margin());
        // Two pixels kept clear at the end of the lines: a bold glyph reaches past its advance, and
        // the next caption may lie over the border.
        const bool right = alignment() & Qt::AlignRight;
        return contentsRect().adjusted(margin() + (right ? 2 : indent), margin(), -margin() - (right ? indent : 2),
                                       -margin());
    }

    // The room Qt keeps between the text and the edges it is aligned to.
    int indentOf(const QFontMetrics& fm) const
    {
        return indent() >= 0 ? indent() : (frameWidth() > 0 ? fm.horizontalAdvance('x') / 2 : 0);
    }

    static std::function<int(const QString&)> advanceWith(const QFontMetrics& fm, int blank)
    {
        return [&fm, blank](const QString& s) {
            const auto blanks = s.count(QLatin1Char(' '));
            QString rest = s;
            rest.remove(QLatin1Char(' '));
            return fm.horizontalAdvance(rest) + int(blanks) * blank;
        };
    }

    // A wrapped caption: Qt draws it where its lines fit the label. A caption laid out with runs of
    // blanks keeps them at a wrap, each as wide as a blank of the narrow fonts the windows were drawn
    // for (about a third of the line height; ours runs narrower), and is drawn here. Words wider
    // than the lines, or more lines than the label holds: the caption is drawn condensed, just
    // enough to show it whole; beyond the narrowest readable, the lines that do not fit are left
    // out and the last one shown ends with "…".
    void wrapped(Drawn& d, const QRect& usual, bool forced) const
    {
        const QString t = forced ? withoutTrailingBlanks(text()) : text();
        d.wrapped = true;
        const bool blanks = t.contains(QStringLiteral("  "));
        // A caption laid out with blanks starts at the label's edge, as the original labels drew
        // it (the blanks are its indent), and its lines are as far apart as in the fonts it was
        // laid out for (a pixel more than ours).
        QRect area = usual;
        if (blanks && !(alignment() & (Qt::AlignRight | Qt::AlignHCenter)))
            area.setLeft(contentsRect().left() + margin());
        // Condensed, the blanks narrow as the letters do.
        const auto blankOf = [blanks](const QFontMetrics& fm, int stretch) {
            return blanks ? std::max(fm.horizontalAdvance(QLatin1Char(' ')), (fm.height() + 1) * stretch / 300)
                          : fm.horizontalAdvance(QLatin1Char(' '));
        };
        for (int stretch = 100;; stretch = std::max(kNarrowestStretch, stretch - 5)) {
            QFont narrow = font();
            if (stretch < 100)
                narrow.setStretch(stretch);
            const QFontMetrics fm(narrow);
            const int blank = blankOf(fm, stretch);
            const auto advance = advanceWith(fm, blank);
            bool whole = true;
            for (const QString& word : t.split(QRegularExpression(QStringLiteral("[ \\n]+")), Qt::SkipEmptyParts))
                whole = whole && advance(word) <= area.width();
            QStringList lines = wrapKeepingBlanks(t, area.width(), advance);
            while (lines.size() > 1 && lines.back().trimmed().isEmpty())
                lines.removeLast();
            const int pitch = blanks ? std::max(fm.lineSpacing(), fm.height() + 1) : fm.lineSpacing();
            const int room = std::max(1, (area.height() - fm.height()) / pitch + 1);
            whole = whole && lines.size() <= room;
            // Qt's own wrap shows it, unless it is one line that Qt would keep as far below the
            // label's top as from its side, past the bottom (under the box below): drawn here at
            // the top, as a label of one line is and as the captions laid out with blanks are.
            const bool sotto = lines.size() == 1 && (alignment() & Qt::AlignTop) &&
                               fm.height() + indentOf(fm) > area.height() && fm.height() <= area.height();
            if (whole && stretch == 100 && !blanks && !forced && !sotto) {
                d.wrapped = false;
                return;
            }
            if (whole || stretch == kNarrowestStretch) {
                d.own = true;
                d.font = narrow;
                d.blank = blank;
                d.pitch = pitch;
                if (area != usual)
                    d.area = area;
                if (!whole) {
                    d.cut = true;
                    if (lines.size() > room) {
                        QString last = lines[room - 1];
                        lines = lines.mid(0, room);
                        // The last line shown ends with the mark, after its last whole word.
                        while (!last.isEmpty() && advance(last + QStringLiteral("\u2026")) > area.width())
                            last = last.left(std::max<qsizetype>(0, last.lastIndexOf(QLatin1Char(' '))));
                        while (last.endsWith(QLatin1Char(' ')))
                            last.chop(1);
                        lines.back() = last + QStringLiteral("\u2026");
                    }
                }
                d.lines = lines;
                return;
            }
        }
    }
};

// A caption as a label shows it: "&X" underlines nothing here, "&&" is one "&".
QString shownCaption(const QString& caption)
{
    QString r;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += caption[i];
    }
    return r;
}

// A button's caption: "&X" stays in the text, its access key is the kit's, not Qt's.
void setButtonCaption(QAbstractButton* button, const QString& caption)
{
    button->setText(caption);
    button->setShortcut(QKeySequence());
    joinedShapedAgain(button);
}

Qt::Alignment qtAlignment(int a)
{
    switch (a) {
    case vbRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
} // namespace

namespace {
// Filters what the user puts into a box (typed, pasted, dropped): its first line, a tab as a blank,
// other control characters gone (a NUL pasted there would cut or spoil the stored text); each character put
// in passes the box's character filter, a character it refuses refusing the whole change; what
// goes past the box's length is cut at whole characters; last the box's own check may refuse the
// change. QLineEdit then undoes a refused change. Text set by the program, and the box's own
// earlier text given back by undo or redo, pass as they are.
class InputFilter : public QValidator {
public:
    explicit InputFilter(QLineEdit* edit) : QValidator(edit), accepted(edit->text()), edit_(edit)
    {
        // What a change replaces: the selection, or the caret, as it stands before the change
        // (QLineEdit tells of a moved caret or selection only once a change is over).
        const auto note = [this] { noteSelection(); };
        connect(edit, &QLineEdit::selectionChanged, this, note);
        connect(edit, &QLineEdit::cursorPositionChanged, this, note);
        noteSelection();
    }
    bool byProgram = false;
    bool restoring = false;
    std::function<bool(const QString&, const QString&)> check;
    std::function<int(int)> character;
    int maxLength = 0;
    // The text last let in, the one a refused change goes back to.
    mutable QString accepted;

    State validate(QString& input, int& pos) const override
    {
        if (byProgram || restoring) {
            accept(input, pos);
            return Acceptable;
        }
        if (input == accepted && edit_->hasSelectedText())
            return Acceptable; // a look at the text (the box left), the selection still on it
        const QString& before = accepted;
        pos = std::clamp(pos, 0, int(input.size()));
        int head = 0;
        int tail = 0;
        const int from = std::min(selFrom_, int(before.size()));
        const int to = std::clamp(selTo_, from, int(before.size()));
        const int kept = int(before.size()) - to;
        if (from + kept <= input.size() && QStringView(input).left(from) == QStringView(before).left(from) &&
            QStringView(input).right(kept) == QStringView(before).right(kept)) {
            // The selection (or nothing, at the caret) replaced: what stands there now is what
            // was put in, whatever it shares with the text around it.
            head = from;
            tail = kept;
        } else {
            // Any other change (a deletion beside the caret, a list's pick): the piece put in lies
            // between what is kept of the text before and what is kept after the caret.
            tail = std::min(int(input.size()) - pos, int(before.size()));
            if (input.right(tail) != before.right(tail)) {
                tail = 0;
                while (tail < before.size() && tail < input.size() &&
                       before.at(before.size() - 1 - tail) == input.at(input.size() - 1 - tail))
                    ++tail;
            }
            const int headMax = std::min(int(input.size()) - tail, int(before.size()) - tail);
            while (head < headMax && before.at(head) == input.at(head))
                ++head;
        }
        const QString raw = input.mid(head, input.size() - head - tail);
        if (linesLost(raw)) {
            refuseLines();
            return Invalid;
        }
        QString put = textPutIn(raw, false);
        if (!filterCharacters(character, put))
            return Invalid;
        // A mark or modifier put in after a letter joins it: the two in their composed form.
        if (const int joined = startOfJoinedCharacter(input, head, put); joined < head) {
            put = (input.mid(joined, head - joined) + put).normalized(QString::NormalizationForm_C);
            head = joined;
        }
        if (maxLength > 0 && !put.isEmpty()) {
            if (blanksGiveWay(QStringView(input).left(head), put, QStringView(input).right(tail), maxLength))
                head = tail = 0;
            put = fittingPiece(QStringView(input).left(head), put, QStringView(input).right(tail), maxLength);
            if (put.isEmpty())
                return Invalid;
        }
        const QString after = input.left(head) + put + input.right(tail);
        if (check && !check(accepted, after))
            return Invalid;
        if (after != input) {
            input = after;
            pos = head + int(put.size());
        }
        accept(input, pos);
        return Acceptable;
    }

private:
    // A change let in: the caret stands after it until the edit tells otherwise.
    void accept(const QString& text, int caret) const
    {
        accepted = text;
        selFrom_ = selTo_ = caret;
    }
    void noteSelection()
    {
        const int start = edit_->selectionStart();
        selFrom_ = start >= 0 ? start : edit_->cursorPosition();
        selTo_ = start >= 0 ? edit_->selectionEnd() : selFrom_;
    }
    QLineEdit* edit_;
    mutable int selFrom_ = 0;
    mutable int selTo_ = 0;
};

InputFilter* inputFilterOf(QLineEdit* edit)
{
    return edit ? const_cast<InputFilter*>(dynamic_cast<const InputFilter*>(edit->validator())) : nullptr;
}
} // namespace

QString withoutControls(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control)
            r += c;
    return r;
}

QString characterText(int code)
{
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

QString textPutIn(const QString& text, bool severalLines)
{
    const auto lineBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    QString r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (lineBreak(c)) {
            if (!severalLines)
                break;
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            r += QLatin1Char(' ');
        } else if (c == QLatin1Char('\t')) {
            r += QLatin1Char(' ');
        } else if (c.category() != QChar::Other_Control) {
            r += c;
        }
    }
    return r.normalized(QString::NormalizationForm_C);
}

bool linesLost(QStringView text)
{
    const auto lineBreak = [](QChar c) {
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    qsizetype i = 0;
    while (i < text.size() && !lineBreak(text[i]))
        ++i;
    for (; i < text.size(); ++i)
        if (!lineBreak(text[i]) && !text[i].isSpace() && text[i].category() != QChar::Other_Control)
            return true;
    return false;
}

void refuseLines()
{
    // One message for one paste, however many times the edit looks at it.
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    Application::instance().post([] {
        MsgBox(kLinesRefused, vbExclamation);
        shown = false;
    });
}

int startOfJoinedCharacter(QStringView text, int at, QStringView put)
{
    if (at <= 0 || put.isEmpty() || put.front().unicode() < 0x0300)
        return at;
    // The last characters before `at` are enough to find where its character starts.
    const int from = std::max(0, at - 32);
    const QString piece = text.sliced(from, at - from).toString() + put.toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    graphemes.setPosition(at - from);
    if (graphemes.isAtBoundary())
        return at;
    const qsizetype start = graphemes.toPreviousBoundary();
    return start < 0 ? at : from + int(start);
}

QString fittingPiece(QStringView head, const QString& put, QStringView tail, int maxLength)
{
    if (maxLength <= 0)
        return put;
    // Counted as the box's column stores them (os::storedLength), in the composed form the box
    // keeps (an accent put after its letter joins it), cut at whole characters.
    const qsizetype room = maxLength - os::storedLength(tail);
    const QString joined = head.toString() + put;
    if (os::storedLength(joined) <= room || os::storedLength(joined.normalized(QString::NormalizationForm_C)) <= room)
        return put;
    const qsizetype cut = room > 0 ? os::positionOfStored(joined, room) : 0;
    return cut <= head.size() ? QString() : put.left(cut - head.size());
}

bool blanksGiveWay(QStringView head, const QString& put, QStringView tail, int maxLength)
{
    const auto blanks = [](QStringView t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char(' '); });
    };
    if (maxLength <= 0 || (head.isEmpty() && tail.isEmpty()) || !blanks(head) || !blanks(tail))
        return false;
    return fittingPiece(head, put, tail, maxLength).size() < put.size();
}

namespace {
// Undo or redo in a filtered line edit: the box's own earlier text comes back as it was.
void restoreText(QLineEdit* edit, bool redo)
{
    InputFilter* f = inputFilterOf(edit);
    if (f)
        f->restoring = true;
    if (redo)
        edit->redo();
    else
        edit->undo();
    if (f)
        f->restoring = false;
}

// Ctrl+V and the box's menu's Paste: the clipboard's first line, each character through the box's
// filter, cut to the room left, put in as it stays, so that Ctrl+Z takes the paste back.
void pasteInto(QLineEdit* edit)
{
    if (edit->isReadOnly())
        return;
    const QString clip = QApplication::clipboard()->text();
    if (linesLost(clip)) {
        MsgBox(kLinesRefused, vbExclamation);
        return;
    }
    QString t = textPutIn(clip, false);
    if (InputFilter* f = inputFilterOf(edit)) {
        if (!filterCharacters(f->character, t))
            return;
        if (f->maxLength > 0) {
            const QString text = edit->text();
            int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            int end = start + int(edit->selectedText().size());
            if (blanksGiveWay(QStringView(text).left(start), t, QStringView(text).sliced(end), f->maxLength)) {
                edit->selectAll();
                start = 0;
                end = int(text.size());
            }
            t = fittingPiece(QStringView(text).left(start), t, QStringView(text).sliced(end), f->maxLength);
            if (t.isEmpty())
                return;
        }
    }
    edit->insert(t);
}
} // namespace

bool filterCharacters(const std::function<int(int)>& character, QString& text)
{
    if (!character || text.isEmpty())
        return true;
    QString filtered;
    for (const char32_t c : text.toUcs4()) {
        const int k = character(int(c));
        if (k <= 0)
            return false;
        const char32_t kept = char32_t(k);
        filtered += QString::fromUcs4(&kept, 1);
    }
    text = filtered;
    return true;
}

void filterInput(QLineEdit* edit)
{
    edit->setValidator(new InputFilter(edit));
    // The box's own menu: its Undo and Redo give back the box's earlier text as Ctrl+Z does, its
    // Paste goes the way Ctrl+V goes.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& at) {
        QMenu* menu = edit->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            // The item taken from the edit's slot, however the menu joined them.
            const auto taken = [a, edit](void (QLineEdit::*slot)(), const char* name) {
                return QObject::disconnect(a, &QAction::triggered, edit, slot) ||
                       QObject::disconnect(a, SIGNAL(triggered()), edit, name);
            };
            if (taken(&QLineEdit::undo, SLOT(undo())))
                QObject::connect(a, &QAction::triggered, edit, [edit] { restoreText(edit, false); });
            else if (taken(&QLineEdit::redo, SLOT(redo())))
                QObject::connect(a, &QAction::triggered, edit, [edit] { restoreText(edit, true); });
            else if (taken(&QLineEdit::paste, SLOT(paste())))
                QObject::connect(a, &QAction::triggered, edit, [edit] { pasteInto(edit); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(edit->mapToGlobal(at));
    });
}

ProgramText::ProgramText(QLineEdit* edit) : edit_(edit)
{
    if (InputFilter* f = inputFilterOf(edit_)) {
        previous_ = f->byProgram;
        f->byProgram = true;
    }
}

ProgramText::~ProgramText()
{
    if (InputFilter* f = inputFilterOf(edit_))
        f->byProgram = previous_;
}

bool sortsBefore(const QString& a, const QString& b)
{
    // Equal characters stay equal once folded: the folded comparison starts where the two texts
    // part (a surrogate pair kept whole).
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    qsizetype i = 0;
    while (i < n && pa[i] == pb[i])
        ++i;
    if (i > 0 && pa[i - 1].isHighSurrogate())
        --i;
    const int c = QStringView(a).sliced(i).compare(QStringView(b).sliced(i), Qt::CaseInsensitive);
    if (c != 0)
        return c < 0;
    return a < b;
}

// ---- Control ---------------------------------------------------------------------------------

Control::Control(Container& parent, const QString& name, QWidget* widget, const Twips& place)
    : name_(name), form_(parent.containerForm()), container_(&parent), widget_(widget)
{
    Application::instance();
    // Every colour of the control is its own: the colour of the frame or form it sits on never
    // reaches it (a control with no colour set keeps the desktop's defaults).
    QPalette own = QApplication::palette();
    own.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(own);
    widget->setProperty("forms.control", QVariant::fromValue(quintptr(this)));
    widget->setObjectName(name);
    widget->setGeometry(twipsToPixelsX(place.left), twipsToPixelsY(place.top), twipsToPixelsX(place.width),
                        twipsToPixelsY(place.height));
    form_->addControl(this);
    widget->show();
}

QWidget* Control::widget() const { return widget_.data(); }

Control::~Control()
{
    if (form_)
        form_->removeControl(this);
    if (widget_) {
        widget_->setProperty("forms.control", QVariant());
        delete widget_.data();
    }
}

void Control::raise(const std::function<void()>& event)
{
    if (event)
        runHandler(event);
}

int Control::Left() const { return int(pixelsToTwipsX(widget_->x())); }
int Control::Top() const { return int(pixelsToTwipsY(widget_->y())); }
int Control::Width() const { return int(pixelsToTwipsX(widget_->width())); }
int Control::Height() const { return int(pixelsToTwipsY(widget_->height())); }
void Control::setLeft(int t) { Move(t, Top()); }
void Control::setTop(int t) { Move(Left(), t); }
void Control::setWidth(int t) { Move(Left(), Top(), t, -1); }
void Control::setHeight(int t) { Move(Left(), Top(), -1, t); }

void Control::Move(int left, int top, int width, int height)
{
    const int w = width >= 0 ? twipsToPixelsX(width) : widget_->width();
    const int h = height >= 0 ? twipsToPixelsY(height) : widget_->height();
    widget_->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), w, h);
}

bool Control::Enabled() const { return widget_->isEnabled(); }
void Control::setEnabled(bool on) { widget_->setEnabled(on); }
bool Control::Visible() const { return visible_; }
void Control::setVisible(bool on)
{
    // A list or panel shown once the window is loaded was drawn over the controls around it: it
    // comes above its siblings, whatever the order the controls were made in.
    if (on && !visible_ && form_->loaded_ && !form_->loading_)
        widget_->raise();
    visible_ = on;
    widget_->setVisible(on);
}

void Control::setTabIndex(int index)
{
    // As Windows: the others shift to make room.
    auto order = form_->controlsInTabOrder();
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    index = std::clamp(index, 0, int(order.size()));
    order.insert(order.begin() + index, this);
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->tabIndex_ = int(i);
}

QString Control::ToolTipText() const { return widget_->toolTip(); }
void Control::setToolTipText(const QString& text) { widget_->setToolTip(text); }

void Control::setBackColor(unsigned colour)
{
    backColor_ = colour;
    applyColours();
}

void Control::setForeColor(unsigned colour)
{
    foreColor_ = colour;
    applyColours();
}

void Control::setDefaultColours(unsigned back, unsigned fore)
{
    backColor_ = back;
    foreColor_ = fore;
}

void Control::applyColours()
{
    QPalette p = widget_->palette();
    const QColor back = toQColor(backColor_);
    const QColor fore = toQColor(foreColor_);
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, back);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, fore);
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

QString Control::FontName() const { return widget_->font().family(); }
double Control::FontSize() const { return widget_->font().pointSizeF(); }
bool Control::FontBold() const { return widget_->font().bold(); }

void Control::setFont(const QString& name, double points) { widget_->setFont(makeFont(name, points, FontBold())); }

void Control::setFontBold(bool bold)
{
    QFont f = widget_->font();
    f.setBold(bold);
    widget_->setFont(f);
}

void Control::SetFocus() { form_->moveFocus(this, true); }

bool Control::hasFocus() const { return form_->ActiveControl() == this; }

bool Control::canFocus() const
{
    return focusable() && widget_ && widget_->isEnabled() && visible_ && widget_->isVisibleTo(form_->widget());
}

void Control::Refresh() { widget_->update(); }

// ---- Label ------------------------------------------------------------------------------------

Label::Label(Container& parent, const QString& name, const Twips& place, const QString& caption)
    : Control(parent, name, new CaptionLabel(parent.canvas()), place)
{
    setDefaultColours(vbButtonFace, vbButtonText);
    widget()->setFocusPolicy(Qt::NoFocus);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setTextFormat(Qt::PlainText);
    keepJoinedShaped(widget(), [l = label()] { return l->text(); });
    setCaption(caption);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }
QString Label::Caption() const { return caption_; }
void Label::setCaption(const QString& caption)
{
    // The same caption again (a list's title rewritten at each keystroke): nothing to redo.
    if (caption == caption_)
        return;
    caption_ = caption;
    label()->setText(shownCaption(caption));
    joinedShapedAgain(widget());
}
void Label::setAlignment(int a)
{
    alignment_ = a;
    label()->setAlignment((qtAlignment(a) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}
void Label::setBackStyle(int style) { widget()->setAutoFillBackground(style != 0); }
void Label::setBorderStyle(int style)
{
    label()->setFrameStyle(style ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
}
void Label::setWordWrap(bool on) { label()->setWordWrap(on); }
void Label::setCutInTheMiddle(bool on)
{
    static_cast<CaptionLabel*>(widget())->cutInTheMiddle_ = on;
    widget()->update();
}
void Label::setCutAtCharacter(bool on)
{
    static_cast<CaptionLabel*>(widget())->cutAtCharacter_ = on;
    widget()->update();
}
bool Label::Cut() const { return static_cast<const CaptionLabel*>(widget())->drawn().cut; }
QRect Label::WordRect(const QString& word) const
{
    const auto* l = static_cast<const CaptionLabel*>(widget());
    const auto d = l->drawn();
    QRect found;
    if (d.wrapped)
        l->forEachWord(d, [&](const QString& w, const QRect& at) {
            if (found.isNull() && w == word)
                found = at;
        });
    return found;
}

QString Label::Shown() const
{
    const auto d = static_cast<const CaptionLabel*>(widget())->drawn();
    return d.own && !d.lines.isEmpty() ? d.lines.join(QLatin1Char('\n')) : label()->text();
}

// ---- TextBox ----------------------------------------------------------------------------------

namespace {

// The line edit of a text box: without the focus, a text wider than the box, seen from its first
// character, ends at the box's right edge with the kit's cut mark, as a label or a cell does.
class MarkedLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // The places of the box's field (its MaxLength; 0: none).
    int places = 0;

    // The cut: where the mark stands (an empty rectangle when the text is not cut) and the UTF-16
    // length of the text drawn before it.
    struct Cut {
        QRect mark;
        qsizetype before = 0;
    };
    Cut cut() const
    {
        if (hasFocus() || cursorPosition() != 0 || echoMode() != QLineEdit::Normal)
            return {};
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        // QLineEdit keeps two pixels clear at each side of its text.
        const QRect area = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
                               .marginsRemoved(textMargins())
                               .adjusted(2, 0, -2, 0);
        const QFontMetrics metrics(font());
        const QString shown = withoutTrailingBlanks(text());
        if (area.width() <= 0 || metrics.horizontalAdvance(shown) <= area.width())
            return {};
        // The mark stands after the last whole character that leaves it room: no half glyph.
        const int room = area.width() - metrics.horizontalAdvance(QStringLiteral("\u2026"));
        qsizetype fits = 0;
        for (qsizetype high = shown.size(); fits < high;) {
            const qsizetype middle = (fits + high + 1) / 2;
            if (metrics.horizontalAdvance(shown.left(middle)) <= room)
                fits = middle;
            else
                high = middle - 1;
        }
        // A box that holds its field's places but not the mark after them shows the places first:
        // the mark takes the room they leave.
        if (places > 0) {
            const qsizetype field = os::positionOfStored(shown, places);
            if (field > fits && field < shown.size() && metrics.horizontalAdvance(shown.left(field)) <= area.width())
                fits = field;
        }
        const int from = area.left() + metrics.horizontalAdvance(shown.left(fits));
        // To the contents' edge: a glyph cut there leaves nothing in the margin.
        return {QRect(from, area.top(), area.right() + 2 - from + 1, area.height()), fits};
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLineEdit::paintEvent(e);
        const QRect at = cut().mark;
        if (at.isNull())
            return;
        QPainter p(this);
        p.fillRect(at, palette().brush(QPalette::Base));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        // Narrower than the mark (the room the field's places leave), it is drawn condensed into it.
        QFont mark = font();
        const int whole = QFontMetrics(mark).horizontalAdvance(QStringLiteral("\u2026"));
        if (at.width() < whole) {
            const int stretch = mark.stretch() == QFont::AnyStretch ? 100 : mark.stretch();
            mark.setStretch(std::max(1, stretch * at.width() / whole));
        }
        p.setFont(mark);
        p.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("\u2026"));
    }
};

} // namespace

TextBox::TextBox(Container& parent, const QString& name, const Twips& place, const QString& text)
    : Control(parent, name, new MarkedLineEdit(parent.canvas()), place)
{
    lineEdit()->setMaxLength(32767);
    lineEdit()->setFrame(true);
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    lineEdit()->setText(text);
    filterInput(lineEdit());
    keepJoinedShaped(widget(), [e = lineEdit()] { return e->text(); });
    QObject::connect(lineEdit(), &QLineEdit::textChanged, widget(), [this] {
        joinedShapedAgain(widget());
        raise(Change);
    });
}

QLineEdit* TextBox::lineEdit() const { return static_cast<QLineEdit*>(widget()); }
QString TextBox::Text() const { return lineEdit()->text(); }
void TextBox::setText(const QString& text)
{
    if (text == lineEdit()->text())
        return;
    const ProgramText byProgram(lineEdit());
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(0);
}

bool TextBox::Cut() const { return !static_cast<const MarkedLineEdit*>(lineEdit())->cut().mark.isNull(); }
QString TextBox::Shown() const
{
    const MarkedLineEdit::Cut c = static_cast<const MarkedLineEdit*>(lineEdit())->cut();
    return c.mark.isNull() ? Text() : Text().left(c.before) + QChar(0x2026);
}

void TextBox::focusLeft()
{
    // The caret at the start: no selection shown, the text seen from its first character.
    lineEdit()->setCursorPosition(0);
}
void TextBox::setMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    static_cast<MarkedLineEdit*>(lineEdit())->places = maxLength_;
    lineEdit()->update();
    if (InputFilter* f = inputFilterOf(lineEdit()))
        f->maxLength = maxLength_;
}
void TextBox::showWholeLength()
{
    QLineEdit* e = lineEdit();
    QFont font = e->font();
    font.setStretch(QFont::AnyStretch);
    if (maxLength_ > 0) {
        // The room QLineEdit leaves its text: inside its frame, its text margins and a margin of
        // two pixels at each side.
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins margins = e->textMargins();
        const int room = e->contentsRect().width() - 2 * frame - margins.left() - margins.right() - 2 * 2;
        // Its MaxLength characters and, after them, the cut mark of a longer text set by the program.
        const QString full = QString(maxLength_, QLatin1Char('W')) + QChar(0x2026);
        const auto needed = [&full](const QFont& f) { return QFontMetrics(f).horizontalAdvance(full) + 1; };
        if (room > 0 && needed(font) > room) {
            int stretch = std::max(kNarrowestStretch, 100 * room / needed(font));
            // Never narrower, nor smaller: the letters would merge or be too small to read. A box
            // too narrow even so is made wider by its window.
            for (font.setStretch(stretch); needed(font) > room && stretch > kNarrowestStretch;)
                font.setStretch(--stretch);
        }
    }
    if (e->font() != font)
        e->setFont(font);
}

int TextBox::SelStart() const
{
    const int s = lineEdit()->selectionStart();
    return s >= 0 ? s : lineEdit()->cursorPosition();
}
void TextBox::setSelStart(int start) { lineEdit()->setCursorPosition(std::clamp(start, 0, int(Text().size()))); }
int TextBox::SelLength() const { return int(lineEdit()->selectedText().size()); }
void TextBox::setSelLength(int length)
{
    const int start = SelStart();
    const int len = std::clamp(length, 0, int(Text().size()) - start);
    if (len == 0)
        lineEdit()->setCursorPosition(start);
    else
        lineEdit()->setSelection(start, len);
}
QString TextBox::SelText() const { return lineEdit()->selectedText(); }
void TextBox::setInputCheck(std::function<bool(const QString&, const QString&)> accepts)
{
    if (InputFilter* f = inputFilterOf(lineEdit())) {
        f->check = std::move(accepts);
        f->accepted = lineEdit()->text();
    }
}
void TextBox::setCharacterFilter(std::function<int(int)> filter)
{
    if (InputFilter* f = inputFilterOf(lineEdit()))
        f->character = std::move(filter);
}
void TextBox::setSelText(const QString& text) { lineEdit()->insert(text); }
bool TextBox::Locked() const { return lineEdit()->isReadOnly(); }
void TextBox::setLocked(bool on) { lineEdit()->setReadOnly(on); }
void TextBox::setAlignment(int a)
{
    alignment_ = a;
    lineEdit()->setAlignment(qtAlignment(a));
}
void TextBox::setPasswordChar(const QString& ch)
{
    lineEdit()->setEchoMode(ch.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool TextBox::typeCharacter(int keyAscii)
{
    QLineEdit* le = lineEdit();
    switch (keyAscii) {
    case 8:
        if (!le->isReadOnly())
            le->backspace();
        return true;
    case 3: le->copy(); return true;
    case 24:
        if (!le->isReadOnly())
            le->cut();
        else
            le->copy();
        return true;
    case 26:
        if (!le->isReadOnly())
            restoreText(le, false);
        return true;
    case 22: pasteInto(le); return true;
    default: break;
    }
    if (keyAscii < 32)
        return true; // Enter, Esc and other control characters type nothing in a box
    if (le->isReadOnly())
        return true;
    le->insert(characterText(keyAscii)); // the box's filter keeps it out of a full box
    return true;
}

// ---- CommandButton -------------------------------------------------------------------------------

CommandButton::CommandButton(Container& parent, const QString& name, const Twips& place, const QString& caption)
    : Control(parent, name, new QPushButton(parent.canvas()), place)
{
    setDefaultColours(vbButtonFace, vbButtonText);
    button()->setAutoDefault(false);
    button()->setDefault(false);
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    keepJoinedShaped(widget(), [b = button()] { return b->text(); });
    setCaption(caption);
    QObject::connect(button(), &QPushButton::clicked, widget(), [this] { raise(Click); });
}

QPushButton* CommandButton::button() const { return static_cast<QPushButton*>(widget()); }
QString CommandButton::Caption() const { return button()->text(); }
void CommandButton::setCaption(const QString& caption) { setButtonCaption(button(), caption); }
void CommandButton::setValue(bool pressed)
{
    if (pressed)
        raise(Click);
}

// ---- CheckBox ----------------------------------------------------------------------------------

CheckBox::CheckBox(Container& parent, const QString& name, const Twips& place, const QString& caption)
    : Control(parent, name, new QCheckBox(parent.canvas()), place)
{
    setDefaultColours(vbButtonFace, vbButtonText);
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    keepJoinedShaped(widget(), [b = checkBox()] { return b->text(); });
    setCaption(caption);
    QObject::connect(checkBox(), &QCheckBox::stateChanged, widget(), [this](int state) {
        value_ = state == Qt::Checked ? vbChecked : state == Qt::PartiallyChecked ? vbGrayed : vbUnchecked;
        raise(Click);
    });
}

QCheckBox* CheckBox::checkBox() const { return static_cast<QCheckBox*>(widget()); }
QString CheckBox::Caption() const { return checkBox()->text(); }
void CheckBox::setCaption(const QString& caption) { setButtonCaption(checkBox(), caption); }
int CheckBox::Value() const { return value_; }
void CheckBox::setValue(int value)
{
    if (value == vbGrayed)
        checkBox()->setTristate(true);
    checkBox()->setCheckState(value == vbChecked  ? Qt::Checked
                              : value == vbGrayed ? Qt::PartiallyChecked
                                                  : Qt::Unchecked);
}

// ---- OptionButton -------------------------------------------------------------------------------

OptionButton::OptionButton(Container& parent, const QString& name, const Twips& place, const QString& caption)
    : Control(parent, name, new QRadioButton(parent.canvas()), place)
{
    setDefaultColours(vbButtonFace, vbButtonText);
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    keepJoinedShaped(widget(), [b = radioButton()] { return b->text(); });
    setCaption(caption);
    QObject::connect(radioButton(), &QRadioButton::toggled, widget(), [this](bool on) {
        if (on && !settingValue_)
            raise(Click);
    });
}

QRadioButton* OptionButton::radioButton() const { return static_cast<QRadioButton*>(widget()); }
QString OptionButton::Caption() const { return radioButton()->text(); }
void OptionButton::setCaption(const QString& caption) { setButtonCaption(radioButton(), caption); }
bool OptionButton::Value() const { return radioButton()->isChecked(); }
void OptionButton::setValue(bool on)
{
    if (on) {
        if (radioButton()->isChecked())
            raise(Click); // Windows raises Click again
        else
            radioButton()->setChecked(true);
        return;
    }
    settingValue_ = true;
    radioButton()->setAutoExclusive(false);
    radioButton()->setChecked(false);
    radioButton()->setAutoExclusive(true);
    settingValue_ = false;
}

// ---- ComboBox ----------------------------------------------------------------------------------

namespace {

// A drop-down list whose closed box draws its current text as labels draw theirs: condensed just
// enough to show it whole, else cut with "…" (its open list shows it whole).
class FittingComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    FittedText label() const
    {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QRect campo = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // The style draws the label one pixel in from each side of the field.
        return fitText(font(), currentText(), campo.width() - 2);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (isEditable()) {
            QComboBox::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        if (currentIndex() < 0 && !placeholderText().isEmpty()) {
            opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
            opt.currentText = placeholderText();
        } else {
            const FittedText fitted = label();
            painter.setFont(fitted.font);
            opt.currentText = fitted.text;
        }
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
};

} // namespace

ComboBox::ComboBox(Container& parent, const QString& name, const Twips& place, int style)
    : Control(parent, name, new FittingComboBox(parent.canvas()), place), style_(style)
{
    comboBox()->setEditable(style != vbComboDropdownList);
    comboBox()->setInsertPolicy(QComboBox::NoInsert);
    if (comboBox()->lineEdit()) {
        comboBox()->lineEdit()->setProperty("forms.control", QVariant());
        filterInput(comboBox()->lineEdit());
    }
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    keepJoinedShaped(widget(), [cb = comboBox()] { return cb->currentText(); });
    keepItemsShaped(comboBox());
    QObject::connect(comboBox(), &QComboBox::currentIndexChanged, widget(), [this](int) {
        joinedShapedAgain(widget());
        if (!quiet_)
            raise(Click);
    });
    if (comboBox()->isEditable())
        QObject::connect(comboBox(), &QComboBox::editTextChanged, widget(), [this](const QString&) {
            joinedShapedAgain(widget());
            if (!quiet_)
                raise(Change);
        });
}

QComboBox* ComboBox::comboBox() const { return static_cast<QComboBox*>(widget()); }

QString ComboBox::Shown() const
{
    return comboBox()->isEditable() ? Text() : static_cast<FittingComboBox*>(comboBox())->label().text;
}

bool ComboBox::Cut() const
{
    return !comboBox()->isEditable() && static_cast<FittingComboBox*>(comboBox())->label().cut;
}

void ComboBox::AddItem(const QString& item, int index)
{
    QComboBox* cb = comboBox();
    int pos = index < 0 || index > cb->count() ? cb->count() : index;
    if (sorted_) {
        pos = 0;
        while (pos < cb->count() && !sortsBefore(item, cb->itemText(pos)))
            ++pos;
    }
    const int current = cb->currentIndex();
    const QString text = cb->isEditable() ? cb->currentText() : QString();
    const ProgramText byProgram(cb->lineEdit());
    quiet_ = true;
    cb->insertItem(pos, item);
    if (current < 0) {
        cb->setCurrentIndex(-1);
        if (cb->isEditable())
            cb->setEditText(text);
    }
    quiet_ = false;
    newIndex_ = pos;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= ListCount())
        throw std::out_of_range("indice non valido");
    comboBox()->removeItem(index);
}

void ComboBox::Clear()
{
    const ProgramText byProgram(comboBox()->lineEdit());
    quiet_ = true;
    comboBox()->clear();
    if (comboBox()->isEditable())
        comboBox()->setEditText(QString());
    quiet_ = false;
}

int ComboBox::ListCount() const { return comboBox()->count(); }
int ComboBox::ListIndex() const { return comboBox()->currentIndex(); }
void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        throw std::out_of_range("indice non valido");
    const ProgramText byProgram(comboBox()->lineEdit());
    comboBox()->setCurrentIndex(index);
}
QString ComboBox::List(int index) const { return comboBox()->itemText(index); }
void ComboBox::setList(int index, const QString& item) { comboBox()->setItemText(index, item); }
long ComboBox::ItemData(int index) const { return comboBox()->itemData(index).toLongLong(); }
void ComboBox::setItemData(int index, long data) { comboBox()->setItemData(index, qlonglong(data)); }
QString ComboBox::Text() const { return comboBox()->currentText(); }
void ComboBox::setText(const QString& text)
{
    QComboBox* cb = comboBox();
    const ProgramText byProgram(cb->lineEdit());
    if (cb->isEditable()) {
        const int i = cb->findText(text, Qt::MatchFixedString);
        if (i >= 0 && cb->itemText(i) == text)
            cb->setCurrentIndex(i);
        else
            cb->setEditText(text);
        return;
    }
    const int i = cb->findText(text, Qt::MatchFixedString);
    if (i < 0)
        throw std::invalid_argument("la proprietà è di sola lettura");
    cb->setCurrentIndex(i);
}
bool ComboBox::Locked() const { return !comboBox()->isEnabled(); }
void ComboBox::setLocked(bool on)
{
    if (comboBox()->lineEdit())
        comboBox()->lineEdit()->setReadOnly(on);
}
int ComboBox::SelStart() const
{
    auto* le = comboBox()->lineEdit();
    if (!le)
        return 0;
    return le->selectionStart() >= 0 ? le->selectionStart() : le->cursorPosition();
}
void ComboBox::setSelStart(int start)
{
    if (auto* le = comboBox()->lineEdit())
        le->setCursorPosition(start);
}
int ComboBox::SelLength() const
{
    auto* le = comboBox()->lineEdit();
    return le ? int(le->selectedText().size()) : 0;
}
void ComboBox::setSelLength(int length)
{
    if (auto* le = comboBox()->lineEdit()) {
        const int start = SelStart();
        le->setSelection(start, std::clamp(length, 0, int(le->text().size()) - start));
    }
}

// ---- ListBox ------------------------------------------------------------------------------------

// The items of a list box: texts and item data, in the list's order.
class ListBox::Model : public QAbstractListModel {
public:
    Model(ListBox* owner, QObject* parent) : QAbstractListModel(parent), owner_(owner) {}

    QStringList texts;
    QList<qlonglong> data_;
    QList<QVariant> keys; // of the rows read a page at a time, one a row (else none)

    // The view asks for more rows when the last one comes into view: one screen more.
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && !paintingAsTheyStand() && owner_->canFetchMore();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid())
            owner_->fetchMore(owner_->visibleRows());
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(texts.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int r = index.row();
        if (!index.isValid() || r >= texts.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return texts[r];
        if (role == Qt::UserRole)
            return data_[r];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    bool valid(int row) const { return row >= 0 && row < texts.size(); }
    void insert(int row, const QString& text)
    {
        beginInsertRows({}, row, row);
        texts.insert(row, text);
        data_.insert(row, 0);
        if (!keys.isEmpty())
            keys.insert(row, QVariant());
        endInsertRows();
    }
    void remove(int row, int count = 1)
    {
        if (count <= 0)
            return;
        beginRemoveRows({}, row, row + count - 1);
        texts.remove(row, count);
        data_.remove(row, count);
        if (!keys.isEmpty())
            keys.remove(row, count);
        endRemoveRows();
    }
    // Rows in the list's order at `row`.
    void insertRows(int row, const QList<Row>& rows)
    {
        if (rows.isEmpty())
            return;
        beginInsertRows({}, row, row + int(rows.size()) - 1);
        QStringList t;
        QList<QVariant> k;
        for (const Row& r : rows) {
            t << r.text;
            k << r.key;
        }
        if (keys.isEmpty())
            keys = QList<QVariant>(texts.size());
        texts.insert(row, rows.size(), QString());
        keys.insert(row, rows.size(), QVariant());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            texts[row + i] = t[i];
            keys[row + i] = k[i];
        }
        data_.insert(row, rows.size(), 0);
        endInsertRows();
    }
    void replace(QStringList items, QList<QVariant> itemKeys = {}, QStringList* replaced = nullptr)
    {
        beginResetModel();
        if (replaced && replaced->isEmpty())
            std::swap(*replaced, texts);
        else if (replaced)
            replaced->append(std::move(texts));
        texts = std::move(items);
        data_ = QList<qlonglong>(texts.size(), 0);
        keys = itemKeys.size() == texts.size() ? std::move(itemKeys) : QList<QVariant>();
        endResetModel();
    }
    void setText(int row, const QString& text)
    {
        texts[row] = text;
        const QModelIndex i = index(row);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }

private:
    ListBox* owner_;
};

namespace {
// The keys of a list read a page at a time: End and Home read the rows of their end first, Up
// and Page Up on the first rows held read those before them.
class TastoFine : public QObject {
public:
    TastoFine(ListBox* box, QObject* parent) : QObject(parent), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_End && !box_->endHeld()) || (key == Qt::Key_Home && !box_->startHeld())) {
            // The rows of that end read, its last (first) row taken.
            box_->readFromEnd(key == Qt::Key_End);
            if (box_->ListCount() > 0)
                box_->setListIndex(key == Qt::Key_End ? box_->ListCount() - 1 : 0);
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_PageUp) && !box_->startHeld() &&
            box_->listView()->currentIndex().row() <= box_->visibleRows())
            box_->fetchBefore(box_->visibleRows());
        return false;
    }

private:
    ListBox* box_;
};
} // namespace

ListBox::ListBox(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new QListView(parent.canvas()), place)
{
    QListView* lv = listView();
    model_ = new Model(this, lv);
    lv->setModel(model_);
    lv->setItemDelegate(new FittingCells(lv, false));
    lv->installEventFilter(new TastoFine(this, lv));
    // Scrolled to its first row held, a list read a page at a time reads the rows before it.
    QObject::connect(lv->verticalScrollBar(), &QScrollBar::valueChanged, lv, [this](int value) {
        if (!startHeld_ && !moving_ && value <= listView()->verticalScrollBar()->minimum())
            fetchBefore(visibleRows());
    });
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setUniformItemSizes(true);
    lv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    QObject::connect(lv->selectionModel(), &QItemSelectionModel::selectionChanged, widget(), [this] {
        if (!quiet_)
            raise(Click);
    });
}

QListView* ListBox::listView() const { return static_cast<QListView*>(widget()); }

void ListBox::AddItem(const QString& item, int index)
{
    endReading();
    const QStringList& texts = model_->texts;
    const int count = int(texts.size());
    int pos = index < 0 || index > count ? count : index;
    if (sorted_) {
        // Binary search: the new item goes after its equals.
        int lo = 0, hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (sortsBefore(item, texts[mid]))
                hi = mid;
            else
                lo = mid + 1;
        }
        pos = lo;
    }
    quiet_ = true;
    model_->insert(pos, item);
    quiet_ = false;
    newIndex_ = pos;
}

void ListBox::RemoveItem(int index)
{
    endReading();
    if (!model_->valid(index))
        throw std::out_of_range("indice non valido");
    model_->remove(index);
}

void ListBox::Clear()
{
    endReading();
    quiet_ = true;
    model_->replace({});
    quiet_ = false;
}

namespace {
// The first row a list view shows, from its scroll bar (its layout may be pending).
int FirstShown(QListView* lv)
{
    const int value = lv->verticalScrollBar()->value();
    if (lv->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        return value;
    return value / std::max(1, lv->sizeHintForRow(0));
}
} // namespace

void ListBox::endReading()
{
    pages_ = nullptr;
    startHeld_ = endHeld_ = true;
    ++reading_;
}

void ListBox::setItems(QStringList items, bool inOrder, QStringList* replaced)
{
    endReading();
    if (sorted_ && !inOrder && !std::is_sorted(items.begin(), items.end(), sortsBefore))
        std::stable_sort(items.begin(), items.end(), sortsBefore);
    quiet_ = true;
    model_->replace(std::move(items), {}, replaced);
    quiet_ = false;
    listView()->scrollToTop();
}

void ListBox::setItems(QList<Row> first, Pages pages)
{
    endReading();
    QStringList texts;
    QList<QVariant> keys;
    for (Row& r : first) {
        texts << std::move(r.text);
        keys << std::move(r.key);
    }
    quiet_ = true;
    model_->replace(std::move(texts), std::move(keys));
    quiet_ = false;
    listView()->scrollToTop();
    if (!pages)
        return;
    pages_ = std::move(pages);
    endHeld_ = false;
    if (sorted_ && !std::is_sorted(model_->texts.begin(), model_->texts.end(), sortsBefore))
        readAll();
}

bool ListBox::inOrder(const QList<Row>& rows) const
{
    if (!sorted_)
        return true;
    for (qsizetype i = 1; i < rows.size(); ++i)
        if (sortsBefore(rows[i].text, rows[i - 1].text))
            return false;
    return true;
}

void ListBox::readAll()
{
    const Pages pages = pages_;
    const quint64 reading = ++reading_;
    const QList<Row> rows = pages(QVariant(), false, INT_MAX);
    if (reading != reading_)
        return;
    QStringList texts;
    for (const Row& r : rows)
        texts << r.text;
    setItems(std::move(texts), false);
}

int ListBox::fetchMore(int count)
{
    if (!canFetchMore())
        return 0;
    const int asked = count < 0 ? INT_MAX : std::max(count, 1);
    const Pages pages = pages_;
    const quint64 reading = ++reading_;
    const QVariant from = model_->keys.isEmpty() ? QVariant() : model_->keys.last();
    const QList<Row> rows = pages(from, false, asked);
    if (reading != reading_)
        return 0; // the reader changed the list meanwhile
    if (rows.size() < asked)
        endHeld_ = true;
    const QStringList& texts = model_->texts;
    if (!inOrder(rows) ||
        (sorted_ && !texts.isEmpty() && !rows.isEmpty() && sortsBefore(rows.first().text, texts.last()))) {
        readAll();
        return int(rows.size());
    }
    quiet_ = true;
    model_->insertRows(int(texts.size()), rows);
    quiet_ = false;
    if (count >= 0)
        letGo(true);
    return int(rows.size());
}

int ListBox::fetchBefore(int count)
{
    if (!pages_ || startHeld_ || model_->keys.isEmpty())
        return 0;
    const int asked = std::max(count, 1);
    const Pages pages = pages_;
    const quint64 reading = ++reading_;
    QList<Row> rows = pages(model_->keys.first(), true, asked);
    if (reading != reading_)
        return 0;
    if (rows.size() < asked)
        startHeld_ = true;
    std::reverse(rows.begin(), rows.end());
    const QStringList& texts = model_->texts;
    if (!inOrder(rows) || (sorted_ && !rows.isEmpty() && sortsBefore(texts.first(), rows.last().text))) {
        readAll();
        return int(rows.size());
    }
    // The rows shown stay where they were.
    QListView* lv = listView();
    const int top = FirstShown(lv);
    quiet_ = moving_ = true;
    model_->insertRows(0, rows);
    if (!rows.isEmpty())
        lv->scrollTo(model_->index(top + int(rows.size())), QAbstractItemView::PositionAtTop);
    quiet_ = moving_ = false;
    letGo(false);
    return int(rows.size());
}

void ListBox::readFromEnd(bool last)
{
    if (!pages_)
        return;
    const int asked = 2 * std::max(2, visibleRows());
    const Pages pages = pages_;
    const quint64 reading = ++reading_;
    QList<Row> rows = pages(QVariant(), last, asked);
    if (reading != reading_)
        return;
    if (last)
        std::reverse(rows.begin(), rows.end());
    if (!inOrder(rows)) {
        readAll();
        return;
    }
    QStringList texts;
    QList<QVariant> keys;
    for (Row& r : rows) {
        texts << std::move(r.text);
        keys << std::move(r.key);
    }
    const bool all = rows.size() < asked;
    quiet_ = moving_ = true;
    model_->replace(std::move(texts), std::move(keys));
    listView()->doItemsLayout();
    if (last)
        listView()->scrollToBottom();
    quiet_ = moving_ = false;
    startHeld_ = !last || all;
    endHeld_ = last || all;
}

void ListBox::letGo(bool above)
{
    const int held = ListCount();
    if (held <= MaxHeldRows)
        return;
    QListView* lv = listView();
    const int shown = visibleRows();
    const int top = FirstShown(lv);
    const int current = ListIndex();
    if (above) {
        // The rows above those shown, a screen kept, the row selected too.
        int n = std::min(held - MaxHeldRows, top - shown);
        if (current >= 0)
            n = std::min(n, current);
        if (n <= 0)
            return;
        quiet_ = moving_ = true;
        model_->remove(0, n);
        lv->scrollTo(model_->index(top - n), QAbstractItemView::PositionAtTop);
        quiet_ = moving_ = false;
        startHeld_ = false;
    } else {
        const int bottom = top + shown;
        int n = std::min(held - MaxHeldRows, held - bottom - shown);
        if (current >= 0)
            n = std::min(n, held - 1 - current);
        if (n <= 0)
            return;
        quiet_ = true;
        model_->remove(held - n, n);
        quiet_ = false;
        endHeld_ = false;
    }
}

int ListBox::visibleRows() const
{
    QListView* lv = listView();
    const int row = model_->texts.isEmpty() ? 0 : lv->sizeHintForRow(0);
    return widget()->height() / std::max(1, row > 0 ? row : lv->fontMetrics().lineSpacing()) + 1;
}

int ListBox::ListCount() const { return int(model_->texts.size()); }

int ListBox::ListIndex() const
{
    QListView* lv = listView();
    if (multiSelect_ != 0)
        return lv->currentIndex().row();
    const auto sel = lv->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void ListBox::setListIndex(int index)
{
    QListView* lv = listView();
    if (index < -1 || index >= ListCount())
        throw std::out_of_range("indice non valido");
    if (index == ListIndex())
        return;
    if (index < 0) {
        lv->clearSelection();
        lv->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        return;
    }
    const QModelIndex i = model_->index(index);
    lv->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    lv->scrollTo(i);
}

QString ListBox::List(int index) const { return model_->valid(index) ? model_->texts[index] : QString(); }
void ListBox::setList(int index, const QString& item)
{
    if (model_->valid(index))
        model_->setText(index, item);
}
long ListBox::ItemData(int index) const { return model_->valid(index) ? long(model_->data_[index]) : 0; }
void ListBox::setItemData(int index, long data)
{
    if (model_->valid(index))
        model_->data_[index] = qlonglong(data);
}
bool ListBox::Selected(int index) const
{
    return model_->valid(index) && listView()->selectionModel()->isSelected(model_->index(index));
}
void ListBox::setSelected(int index, bool on)
{
    if (model_->valid(index))
        listView()->selectionModel()->select(model_->index(index),
                                             on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}
int ListBox::SelCount() const { return int(listView()->selectionModel()->selectedIndexes().size()); }
void ListBox::setMultiSelect(int mode)
{
    multiSelect_ = mode;
    listView()->setSelectionMode(mode == 0   ? QAbstractItemView::SingleSelection
                                 : mode == 1 ? QAbstractItemView::MultiSelection
                                             : QAbstractItemView::ExtendedSelection);
}
int ListBox::TopIndex() const
{
    const QModelIndex i = listView()->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}
void ListBox::setTopIndex(int index)
{
    if (model_->valid(index))
        listView()->scrollTo(model_->index(index), QAbstractItemView::PositionAtTop);
}
QString ListBox::Text() const
{
    const int i = ListIndex();
    return i >= 0 ? List(i) : QString();
}

// ---- Frame, PictureBox, Line ----------------------------------------------------------------

Frame::Frame(Container& parent, const QString& name, const Twips& place, const QString& caption)
    : Control(parent, name, new QGroupBox(parent.canvas()), place)
{
    setDefaultColours(vbButtonFace, vbButtonText);
    widget()->setFocusPolicy(Qt::NoFocus);
    setCaption(caption);
}
QString Frame::Caption() const { return caption_; }
void Frame::setCaption(const QString& caption)
{
    caption_ = caption;
    static_cast<QGroupBox*>(widget())->setTitle(shownCaption(caption));
}
void Frame::setBorderStyle(int style)
{
    static_cast<QGroupBox*>(widget())->setFlat(style == 0);
    if (style == 0)
        widget()->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    else
        widget()->setStyleSheet(QString());
}
QWidget* Frame::canvas() const { return widget(); }

PictureBox::PictureBox(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new QFrame(parent.canvas()), place)
{
    setDefaultColours(vbButtonFace, vbButtonText);
    widget()->setFocusPolicy(Qt::NoFocus);
    static_cast<QFrame*>(widget())->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}
void PictureBox::setBorderStyle(int style)
{
    static_cast<QFrame*>(widget())->setFrameStyle(style ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}
QWidget* PictureBox::canvas() const { return widget(); }

namespace {
class LineWidget : public QWidget {
public:
    LineWidget(QWidget* parent, Line* line) : QWidget(parent), line_(line)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override { line_->paint(this); }

private:
    Line* line_;
};
} // namespace

Line::Line(Container& parent, const QString& name, int x1, int y1, int x2, int y2)
    : Control(parent, name, new LineWidget(parent.canvas(), this), {}), x1_(x1), y1_(y1), x2_(x2), y2_(y2)
{
    widget()->setFocusPolicy(Qt::NoFocus);
    setCoordinates(x1, y1, x2, y2);
}

void Line::setCoordinates(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    const int pad = borderWidth_;
    const int l = twipsToPixelsX(std::min(x1, x2)) - pad;
    const int t = twipsToPixelsY(std::min(y1, y2)) - pad;
    const int r = twipsToPixelsX(std::max(x1, x2)) + pad;
    const int b = twipsToPixelsY(std::max(y1, y2)) + pad;
    widget()->setGeometry(l, t, r - l + 1, b - t + 1);
    widget()->update();
}

void Line::setBorderColor(unsigned colour)
{
    borderColor_ = colour;
    widget()->update();
}

void Line::setBorderWidth(int pixels)
{
    borderWidth_ = std::max(1, pixels);
    setCoordinates(x1_, y1_, x2_, y2_);
}

void Line::paint(QWidget* w)
{
    QPainter p(w);
    p.setPen(QPen(toQColor(borderColor_), borderWidth_));
    const QPoint origin = w->pos();
    p.drawLine(QPoint(twipsToPixelsX(x1_), twipsToPixelsY(y1_)) - origin,
               QPoint(twipsToPixelsX(x2_), twipsToPixelsY(y2_)) - origin);
}

// ---- StatusBar -----------------------------------------------------------------------------------

StatusBar::StatusBar(Container& parent, const QString& name) : Control(parent, name, new QFrame(parent.canvas()), {})
{
    widget()->setFocusPolicy(Qt::NoFocus);
    auto* lay = new QHBoxLayout(widget());
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(2);
    simple_ = new CaptionLabel(widget());
    simple_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    simple_->setMinimumWidth(1); // a longer text is condensed, not given more room
    simple_->hide();
    lay->addWidget(simple_, 1);
    relayout();
}

int StatusBar::addPanel(int widthTwips, const QString& text)
{
    // A text wider than its panel is drawn condensed, as a label's caption.
    auto* l = new CaptionLabel(text, widget());
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(1); // a longer text is condensed, not given more room
    auto* lay = static_cast<QHBoxLayout*>(widget()->layout());
    if (widthTwips > 0) {
        l->setFixedWidth(twipsToPixelsX(widthTwips));
        lay->addWidget(l, 0);
    } else {
        lay->addWidget(l, 1);
    }
    l->setVisible(showPanels_);
    panels_.push_back({l, widthTwips});
    return int(panels_.size());
}

int StatusBar::PanelCount() const { return int(panels_.size()); }

QString StatusBar::PanelText(int panel) const
{
    if (panel < 1 || panel > int(panels_.size()))
        throw std::out_of_range("indice non valido");
    return panels_[panel - 1].label->text();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    if (panel < 1 || panel > int(panels_.size()))
        throw std::out_of_range("indice non valido");
    panels_[panel - 1].label->setText(text);
}

void StatusBar::setPanelAlignment(int panel, int alignment)
{
    if (panel >= 1 && panel <= int(panels_.size()))
        panels_[panel - 1].label->setAlignment(qtAlignment(alignment));
}

void StatusBar::setSimpleText(const QString& text)
{
    simpleText_ = text;
    simple_->setText(text);
}

void StatusBar::setShowPanels(bool on)
{
    showPanels_ = on;
    simple_->setVisible(!on);
    for (auto& p : panels_)
        p.label->setVisible(on);
}

void StatusBar::relayout()
{
    QWidget* c = widget()->parentWidget();
    if (!c)
        return;
    const int h = std::max(20, widget()->sizeHint().height());
    widget()->setGeometry(0, c->height() - h, c->width(), h);
}

// ---- DTPicker ----------------------------------------------------------------------------------

DTPicker::DTPicker(Container& parent, const QString& name, const Twips& place)
    : Control(parent, name, new QDateEdit(parent.canvas()), place)
{
    dateEdit()->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The calendar's month and day names in Italian, whatever the system's locale.
    dateEdit()->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    dateEdit()->setCalendarPopup(true);
    dateEdit()->setDate(QDate::currentDate());
    setFocusPolicyDeep(widget(), Qt::TabFocus);
    QObject::connect(dateEdit(), &QDateEdit::dateChanged, widget(), [this](const QDate&) { raise(Change); });
}

QDateEdit* DTPicker::dateEdit() const { return static_cast<QDateEdit*>(widget()); }
QDate DTPicker::Value() const { return dateEdit()->date(); }
void DTPicker::setValue(const QDate& date) { dateEdit()->setDate(date); }
void DTPicker::setMinDate(const QDate& date) { dateEdit()->setMinimumDate(date); }
void DTPicker::setMaxDate(const QDate& date) { dateEdit()->setMaximumDate(date); }

// ---- Menu --------------------------------------------------------------------------------------

struct Menu::Impl {
    QAction* action = nullptr;
    QMenu* menu = nullptr; // its items, once it has some
    QMenuBar* bar = nullptr;
    QString caption;
};

namespace {
QMenuBar* menuBarOf(Form& f)
{
    auto* window = f.widget();
    auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) {
        bar = new QMenuBar(window);
        bar->setNativeMenuBar(false);
        static_cast<QVBoxLayout*>(window->layout())->setMenuBar(bar);
    }
    return bar;
}

void refreshBar(QMenuBar* bar)
{
    bool any = false;
    for (QAction* a : bar->actions())
        any = any || a->isVisible();
    bar->setVisible(any);
}
} // namespace

QMenu* menuOf(Menu& menu) { return menu.d_->menu; }

Menu::Menu(Form& form, const QString& name, const QString& caption)
    : name_(name), form_(&form), d_(std::make_unique<Impl>())
{
    d_->bar = menuBarOf(form);
    d_->caption = caption;
    build();
    d_->bar->addAction(d_->action);
    refreshBar(d_->bar);
}

Menu::Menu(Menu& parent, const QString& name, const QString& caption)
    : name_(name), form_(parent.form_), parent_(&parent), d_(std::make_unique<Impl>())
{
    d_->caption = caption;
    if (!parent.d_->menu) {
        parent.d_->menu = new QMenu(form_->widget());
        parent.d_->action->setMenu(parent.d_->menu);
        Menu* p = &parent;
        QObject::connect(parent.d_->menu, &QMenu::aboutToShow, parent.d_->menu, [p] {
            if (p->Click)
                runHandler(p->Click);
        });
    }
    build();
    parent.d_->menu->addAction(d_->action);
}

Menu::~Menu()
{
    if (d_->menu)
        d_->menu->deleteLater();
    delete d_->action;
}

void Menu::build()
{
    d_->action = new QAction(d_->caption, form_->widget());
    if (d_->caption == QLatin1String("-"))
        d_->action->setSeparator(true);
    QObject::connect(d_->action, &QAction::triggered, d_->action, [this] {
        if (!d_->menu && Click)
            runHandler(Click);
    });
}

QString Menu::Caption() const { return d_->caption; }
void Menu::setCaption(const QString& caption)
{
    d_->caption = caption;
    d_->action->setText(caption);
    d_->action->setSeparator(caption == QLatin1String("-"));
}
bool Menu::Enabled() const { return d_->action->isEnabled(); }
void Menu::setEnabled(bool on) { d_->action->setEnabled(on); }
bool Menu::Visible() const { return d_->action->isVisible(); }
void Menu::setVisible(bool on)
{
    d_->action->setVisible(on);
    if (d_->bar)
        refreshBar(d_->bar);
}
bool Menu::Checked() const { return d_->action->isChecked(); }
void Menu::setChecked(bool on)
{
    d_->action->setCheckable(true);
    d_->action->setChecked(on);
}
void Menu::setShortcut(const QString& keys) { d_->action->setShortcut(QKeySequence(keys)); }
void Menu::trigger()
{
    if (d_->action->isEnabled() && Click)
        runHandler(Click);
}

} // namespace forms
