/*
 * Draws a chart picture over the whole widget and keeps the plot layout of the last paint, so that
 * pixel positions map to days and days map back to pixels. It also overlays the keyboard's day
 * cursor and a focus frame. Show and SetCursorDay only store their input and schedule a repaint.
 * DayAt and PointOfDay answer nothing until a paint has recorded a non-empty plot.
 */
#include "frame/ChartWidget.h"
#include "common/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <utility>

namespace {

// Assistive tools see a chart, not a filler.
QAccessibleInterface* ChartAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TChartWidget") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

TChartWidget::TChartWidget(QWidget* parent)
    : QWidget(parent)
{
    UseAccessibleFactory(ChartAccessible);
    // Clicks fall through to the frame beneath; the keyboard reaches the
    // chart by Tab, and the frame answers its keys.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::TabFocus);
    // Declares that paintEvent covers every pixel, so Qt skips erasing the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartWidget::Show(const TFrameState& state, const TChartSurface& surface)
{
    m_picture.Show(state, surface);
    update();
}

void TChartWidget::Show(TChartPicture picture)
{
    m_picture = std::move(picture);
    update();
}

void TChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The returned plot holds the pixel area and x range that DayAt and PointOfDay map through
    // until the next paint.
    const TChartPicture::TPlot plot = m_picture.Render(painter, QRectF(rect()), 1.0, TChartPicture::TMarks::Screen);
    // An empty area is stored as no plot, so lookups answer none rather than map through an area
    // with no size.
    if (plot.area.isEmpty())
        m_paintedPlot.reset();
    else
        m_paintedPlot = plot;
    // What the keyboard adds: the day cursor and the focus frame.
    if (const std::optional<QPoint> at = m_cursorDay ? PointOfDay(*m_cursorDay) : std::nullopt) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The +0.5 centres the one-pixel pen on the pixel column. m_paintedPlot is set here,
        // because PointOfDay returns a point only when it is.
        painter.drawLine(QLineF(at->x() + 0.5, m_paintedPlot->area.top(), at->x() + 0.5, m_paintedPlot->area.bottom()));
    }
    if (hasFocus()) {
        // A widget can have only one active painter, so the first must end before the style
        // painter draws the inset focus frame.
        painter.end();
        QStylePainter focus(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        focus.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

std::optional<QPoint> TChartWidget::PointOfDay(TDateTime day) const
{
    if (!m_paintedPlot)
        return std::nullopt;
    const std::optional<TDateTime> start = m_picture.RangeStart();
    if (!start)
        return std::nullopt;
    const TChartPicture::TPlot& plot = *m_paintedPlot;
    // Day numbers count from 1 at the range start. With xMin 1, xMax 31 and an area 300 px wide
    // starting at left 50, day 16 of the range gives x 16 and px 50 + 15/30 × 300 = 200.
    const double x = day - *start + 1;
    if (x < plot.xMin || x > plot.xMax)
        return std::nullopt;
    const double px = plot.area.left() + (x - plot.xMin) / (plot.xMax - plot.xMin) * plot.area.width();
    return QPoint(static_cast<int>(px), static_cast<int>(plot.area.center().y()));
}

void TChartWidget::SetCursorDay(std::optional<TDateTime> day)
{
    // An unchanged day triggers no repaint.
    if (day == m_cursorDay)
        return;
    m_cursorDay = day;
    update();
}

std::optional<TDateTime> TChartWidget::DayAt(QPointF pos) const
{
    if (!m_paintedPlot)
        return std::nullopt;
    return m_picture.DayAt(*m_paintedPlot, pos);
}
