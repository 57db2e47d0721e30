#include "ChartWidget.h"
#include "TahomaFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QColor kLeftAxisColour(0, 128, 128);
const QColor kOtherAxisColour(64, 128, 128);
const QColor kGridColour(192, 192, 176);
const QColor kLegendBackground(225, 225, 225);
const QColor kLegendFrame(0, 128, 64);
const QColor kBorderColour(128, 128, 128);

constexpr double kLeftMargin = 0.02;   // of the width
constexpr double kRightMargin = 0.0;
constexpr double kTopBottomMargin = 0.04; // of the height
constexpr double kLegendTop = 0.57;    // of the height
constexpr double kTickLength = 4;
constexpr double kLabelGap = 2;
constexpr double kMinorTicks = 2;

// A step of 1, 2 or 5 times a power of ten, at least `least`.
double NiceStep(double least)
{
    if (!(least > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= least)
            return factor * power;
    return 10 * power;
}

struct TLayout {
    QRectF plot;
    double xMin = 0;
    double xMax = 1;

    double X(double x) const { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); }
    double Y(double y) const { return plot.top() + (1.0 - y) / 2.0 * plot.height(); }
};

// The line of one series, thinned to at most two turning points per pixel
// column where the points lie closer than that: the shape stays, the work
// follows the width instead of the number of days.
std::vector<QLineF> SeriesSegments(const TChartSeries& series, const TLayout& layout)
{
    std::vector<QPointF> vertices;
    const std::size_t count = series.Count();
    vertices.reserve(std::min<std::size_t>(count, static_cast<std::size_t>(layout.plot.width() * 2 + 4)));
    std::size_t i = 0;
    while (i < count) {
        const double px = layout.X(series.xs[i]);
        const double column = std::floor(px);
        // Gather the points that fall into this column.
        std::size_t j = i;
        double low = series.ys[i];
        double high = series.ys[i];
        std::size_t lowAt = i;
        std::size_t highAt = i;
        while (j + 1 < count && std::floor(layout.X(series.xs[j + 1])) == column) {
            ++j;
            if (series.ys[j] < low) {
                low = series.ys[j];
                lowAt = j;
            }
            if (series.ys[j] > high) {
                high = series.ys[j];
                highAt = j;
            }
        }
        if (j == i) {
            vertices.emplace_back(px, layout.Y(series.ys[i]));
        } else {
            const std::size_t first = std::min(lowAt, highAt);
            const std::size_t second = std::max(lowAt, highAt);
            vertices.emplace_back(layout.X(series.xs[i]), layout.Y(series.ys[i]));
            vertices.emplace_back(layout.X(series.xs[first]), layout.Y(series.ys[first]));
            vertices.emplace_back(layout.X(series.xs[second]), layout.Y(series.ys[second]));
            vertices.emplace_back(layout.X(series.xs[j]), layout.Y(series.ys[j]));
        }
        i = j + 1;
    }
    std::vector<QLineF> segments;
    if (vertices.size() == 1)
        segments.emplace_back(vertices[0], vertices[0]);
    for (std::size_t k = 1; k < vertices.size(); ++k)
        if (vertices[k] != vertices[k - 1])
            segments.emplace_back(vertices[k - 1], vertices[k]);
    return segments;
}

} // namespace

TChartWidget::TChartWidget(QWidget* parent)
    : QWidget(parent)
{
    // Shown, not operated: clicks fall through to the frame beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    LabelIndex({}); // index 0 is the empty label
}

void TChartWidget::SetSeriesActive(int index, bool active)
{
    if (m_series[index].active == active)
        return;
    m_series[index].active = active;
    update();
}

void TChartWidget::ClearSeries(int series)
{
    TChartSeries& s = m_series[series];
    s.xs.clear();
    s.ys.clear();
    s.labels.clear();
    update();
}

void TChartWidget::AddPoints(int series, std::span<const TCurvePoint> points)
{
    TChartSeries& s = m_series[series];
    s.xs.reserve(s.xs.size() + points.size());
    s.ys.reserve(s.ys.size() + points.size());
    s.labels.reserve(s.labels.size() + points.size());
    for (const TCurvePoint& point : points) {
        s.xs.push_back(point.x);
        s.ys.push_back(point.y);
        s.labels.push_back(LabelIndex(point.label));
    }
    update();
}

std::uint16_t TChartWidget::LabelIndex(std::string_view label)
{
    if (const auto found = m_labelIndex.find(label); found != m_labelIndex.end())
        return found->second;
    if (m_labelTexts.size() > std::numeric_limits<std::uint16_t>::max())
        return 0; // more distinct labels than any axis can show
    const std::string& kept = m_labelBytes.emplace_back(label);
    const auto index = static_cast<std::uint16_t>(m_labelTexts.size());
    m_labelTexts.push_back(QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size())));
    m_labelIndex.emplace(kept, index);
    return index;
}

void TChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Render(painter, QRectF(rect()), 1.0);
}

void TChartWidget::Render(QPainter& painter, const QRectF& target, double layoutScale) const
{
    const double width = this->width() * layoutScale;
    const double height = this->height() * layoutScale;
    if (width <= 0 || height <= 0 || target.isEmpty())
        return;

    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / width, target.height() / height);
    painter.setClipRect(QRectF(0, 0, width, height));

    // Background and its single-line border.
    painter.fillRect(QRectF(0, 0, width, height), kBackground);
    painter.setPen(QPen(kBorderColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));

    const QFont axisFont = TahomaFont(11);
    const QFont legendFont = TahomaFont(12);
    const QFontMetricsF axisMetrics(axisFont, painter.device());
    const QFontMetricsF legendMetrics(legendFont, painter.device());

    // The legend: active series, by title, at the left.
    std::vector<const TChartSeries*> shown;
    for (const TChartSeries& s : m_series)
        if (s.active)
            shown.push_back(&s);
    double widestTitle = 0;
    for (const TChartSeries* s : shown)
        widestTitle = std::max(widestTitle, legendMetrics.horizontalAdvance(s->title));
    const double symbolWidth = std::round(widestTitle * 0.4 + 10);
    const double rowHeight = std::ceil(legendMetrics.height()) + 2;
    const double legendWidth = shown.empty() ? 0 : symbolWidth + widestTitle + 14;
    const double legendLeft = std::round(width * kLeftMargin);

    // The plot area, inside the margins, the legend and the axis labels.
    const double labelHeight = std::ceil(axisMetrics.height());
    TLayout layout;
    const double plotLeft = legendLeft + legendWidth + (shown.empty() ? 0 : 6);
    const double plotTop = std::round(height * kTopBottomMargin) + labelHeight + kTickLength + kLabelGap;
    const double plotRight = width - std::round(width * kRightMargin) - 8;
    const double plotBottom = height - std::round(height * kTopBottomMargin) - labelHeight - kTickLength - kLabelGap;
    layout.plot = QRectF(QPointF(plotLeft, plotTop), QPointF(plotRight, plotBottom));
    if (layout.plot.width() < 4 || layout.plot.height() < 4) {
        painter.restore();
        return;
    }

    // The horizontal range: all points of the active series.
    bool any = false;
    double xMin = 0;
    double xMax = 0;
    const TChartSeries* labelSource = nullptr;
    for (const TChartSeries* s : shown) {
        if (s->Count() == 0)
            continue;
        if (!any || s->xs.front() < xMin)
            xMin = s->xs.front();
        if (!any || s->xs.back() > xMax)
            xMax = s->xs.back();
        if (!labelSource || s->Count() > labelSource->Count())
            labelSource = s;
        any = true;
    }
    if (!any) {
        xMin = 0;
        xMax = 1;
    } else if (xMax <= xMin) {
        xMin -= 1;
        xMax += 1;
    }
    layout.xMin = xMin;
    layout.xMax = xMax;

    // Grid: the left axis every half, the top axis at its labels, the
    // bottom axis at its steps.
    painter.setPen(QPen(kGridColour, 1));
    for (double y = -1; y <= 1.0001; y += 0.5)
        painter.drawLine(QLineF(plotLeft, layout.Y(y), plotRight, layout.Y(y)));

    painter.setFont(axisFont);
    // Top axis: the points' labels, thinned evenly so that none overlap.
    if (labelSource) {
        const std::size_t count = labelSource->Count();
        double widestLabel = 0;
        for (const QString& text : m_labelTexts)
            widestLabel = std::max(widestLabel, axisMetrics.horizontalAdvance(text));
        const double slot = widestLabel + 4;
        const double spacing = count > 1 ? layout.plot.width() / static_cast<double>(count - 1) : layout.plot.width();
        const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(slot / spacing)));
        for (std::size_t i = 0; i < count; i += every) {
            const double x = layout.X(labelSource->xs[i]);
            painter.setPen(QPen(kGridColour, 1));
            painter.drawLine(QLineF(x, plotTop, x, plotBottom));
            painter.setPen(QPen(kOtherAxisColour, 1));
            painter.drawLine(QLineF(x, plotTop - kTickLength, x, plotTop));
            const QString& text = m_labelTexts[labelSource->labels[i]];
            if (text.isEmpty())
                continue;
            const double textWidth = axisMetrics.horizontalAdvance(text);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x - textWidth / 2, plotTop - kTickLength - kLabelGap - labelHeight, textWidth + 1,
                                    labelHeight),
                             Qt::AlignCenter, text);
        }
    }

    // Bottom axis: automatic steps of 1, 2 or 5 times a power of ten.
    {
        const double widest = axisMetrics.horizontalAdvance(QString::number(std::max(std::abs(xMin), std::abs(xMax)), 'f', 0));
        const double perUnit = layout.plot.width() / (xMax - xMin);
        const double step = NiceStep((widest + 8) / perUnit);
        const double first = std::ceil(xMin / step) * step;
        painter.setPen(QPen(kOtherAxisColour, 1));
        const double minorStep = step / (kMinorTicks + 1);
        for (double minor = first - step; minor <= xMax; minor += minorStep)
            if (minor >= xMin)
                painter.drawLine(QLineF(layout.X(minor), plotBottom, layout.X(minor), plotBottom + kTickLength / 2));
        for (double x = first; x <= xMax + step * 1e-9; x += step) {
            const double px = layout.X(x);
            painter.setPen(QPen(kGridColour, 1));
            painter.drawLine(QLineF(px, plotTop, px, plotBottom));
            painter.setPen(QPen(kOtherAxisColour, 1));
            painter.drawLine(QLineF(px, plotBottom, px, plotBottom + kTickLength));
            const QString text = QString::number(x, 'f', 0);
            const double textWidth = axisMetrics.horizontalAdvance(text);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(px - textWidth / 2, plotBottom + kTickLength + kLabelGap, textWidth + 1, labelHeight),
                             Qt::AlignCenter, text);
        }
    }

    // Axis lines: left teal, the others a greyer teal.
    painter.setPen(QPen(kOtherAxisColour, 1));
    painter.drawLine(QLineF(plotLeft, plotTop, plotRight, plotTop));
    painter.drawLine(QLineF(plotLeft, plotBottom, plotRight, plotBottom));
    painter.drawLine(QLineF(plotRight, plotTop, plotRight, plotBottom));
    painter.setPen(QPen(kLeftAxisColour, 1));
    painter.drawLine(QLineF(plotLeft, plotTop, plotLeft, plotBottom));

    // The curves, in series order, inside the plot area.
    painter.save();
    painter.setClipRect(layout.plot.adjusted(-2, -2, 2, 2));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TChartSeries* s : shown) {
        if (s->Count() == 0)
            continue;
        QPen pen(s->colour, s->lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const std::vector<QLineF> segments = SeriesSegments(*s, layout);
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
    }
    painter.restore();

    // The legend box, its top at 57 % of the height.
    if (!shown.empty()) {
        const double legendTop = std::round(height * kLegendTop);
        const QRectF box(legendLeft, legendTop, legendWidth, rowHeight * static_cast<double>(shown.size()));
        painter.setBrush(kLegendBackground);
        QPen framePen(kLegendFrame, 1, Qt::DashDotDotLine);
        painter.setPen(framePen);
        painter.drawRect(box);
        painter.setFont(legendFont);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const double top = legendTop + rowHeight * static_cast<double>(i);
            if (i > 0) {
                painter.setPen(QPen(Qt::blue, 1));
                painter.drawLine(QLineF(box.left() + 1, top, box.right() - 1, top));
            }
            const double middle = top + rowHeight / 2;
            QPen symbolPen(shown[i]->colour, shown[i]->lineWidth + 1);
            painter.setPen(symbolPen);
            painter.drawLine(QLineF(box.left() + 4, middle, box.left() + 4 + symbolWidth, middle));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(box.left() + symbolWidth + 8, top, widestTitle + 4, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, shown[i]->title);
        }
    }
    painter.restore();
}
