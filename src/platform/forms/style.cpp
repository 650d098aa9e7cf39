#include "platform/forms/style.h"

#include "platform/forms/kit_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <optional>

namespace forms {

namespace {

class KitStyle : public QProxyStyle {
public:
    explicit KitStyle(QStyle* base) : QProxyStyle(base) { setObjectName(QStringLiteral("forms.kit")); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Fusion shows the focus only after a Tab; the windows move it with their own keys, so the
        // buttons show it always, as a frame of dots one pixel apart.
        if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget)) {
            drawDottedFrame(option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_PushButtonLabel && widget) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
                button && !button->text.isEmpty()) {
                drawLabelInsideFocusFrame(*button, painter, widget);
                return;
            }
        }
        const auto line = element == CE_MenuItem ? lineAlone(option) : std::nullopt;
        QProxyStyle::drawControl(element, line ? &*line : option, painter, widget);
        // Fusion draws no focus frame of its own on a command button: the frame inside its face.
        if (element == CE_PushButton && (option->state & State_HasFocus)) {
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(*option);
            frame.rect = option->rect.adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
            drawDottedFrame(&frame, painter);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto line = type == CT_MenuItem ? lineAlone(option) : std::nullopt;
        return QProxyStyle::sizeFromContents(type, line ? &*line : option, size, widget);
    }

private:
    // The focus frame of a command button, this far inside its face.
    static constexpr int kFocusInset = 3;

    // A command button's caption between the sides of its focus frame, a pixel clear of its dots:
    // condensed as far as it must (at most to kNarrowestStretch), never drawn through the frame.
    void drawLabelInsideFocusFrame(const QStyleOptionButton& option, QPainter* painter, const QWidget* widget) const
    {
        QStyleOptionButton label = option;
        const QRect face = widget->rect();
        const int clear = kFocusInset + 2;
        label.rect.setLeft(std::max(label.rect.left(), face.left() + clear));
        label.rect.setRight(std::min(label.rect.right(), face.right() - clear));
        QString shown = label.text;
        shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int room = label.rect.width();
        if (!label.icon.isNull())
            room -= label.iconSize.width() + 4;
        painter->save();
        painter->setFont(condensedToFit(painter->font(), shown, room));
        QProxyStyle::drawControl(CE_PushButtonLabel, &label, painter, widget);
        painter->restore();
    }

    // A menu separator's option without its caption ("-" is no text of the menu).
    static std::optional<QStyleOptionMenuItem> lineAlone(const QStyleOption* option)
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!item || item->menuItemType != QStyleOptionMenuItem::Separator || item->text.isEmpty())
            return std::nullopt;
        QStyleOptionMenuItem line = *item;
        line.text.clear();
        return line;
    }

    static void drawDottedFrame(const QStyleOption* option, QPainter* painter)
    {
        const QRect r = option->rect.adjusted(0, 0, -1, -1);
        if (r.width() < 2 || r.height() < 2)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(option->palette.color(QPalette::ButtonText), 0);
        pen.setCosmetic(true);
        pen.setDashPattern({1, 1});
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r);
        painter->restore();
    }
};

QPointer<QStyle> installed;

} // namespace

void installKitStyle()
{
    if (installed || !qApp)
        return;
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        base = QStyleFactory::create(QStringLiteral("Fusion"));
    auto* style = new KitStyle(base);
    QApplication::setStyle(style);
    installed = style;
}

QStyle* kitStyle() { return installed.data(); }

} // namespace forms
