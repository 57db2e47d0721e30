#pragma once

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionComplex>

// The layout's small controls on today's roomier styles: check marks of 12
// pixels and a narrow drop-down button, so that the texts fit the widths
// the layout gives. A proxy style costs far less at start than style sheets.
class TCompactStyle : public QProxyStyle {
public:
    static TCompactStyle* Instance()
    {
        static TCompactStyle* style = [] {
            auto* made = new TCompactStyle;
            made->setParent(qApp); // goes with the application
            return made;
        }();
        return style;
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 12;
        case PM_FocusFrameHMargin:
            return 1;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control != CC_ComboBox)
            return rect;
        const QRect frame = option->rect;
        constexpr int kArrowWidth = 13;
        if (sub == SC_ComboBoxArrow)
            return QRect(frame.right() - kArrowWidth + 1, frame.top() + 1, kArrowWidth - 1, frame.height() - 2);
        if (sub == SC_ComboBoxEditField)
            return QRect(frame.left() + 2, frame.top() + 1, frame.width() - kArrowWidth - 3, frame.height() - 2);
        return rect;
    }

private:
    TCompactStyle() = default;
};
