#include "frame/ChartPicture.h"

#include "common/CurveNames.h"
#include "common/TahomaFont.h"
#include "frame/DayReadout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

const QColor kLeftAxisColour(0, 128, 128);
const QColor kOtherAxisColour(64, 128, 128);
const QColor kGridColour(192, 192, 176);
const QColor kLegendBackground(225, 225, 225);
const QColor kLegendFrame(0, 128, 64);
const QColor kBorderColour(128, 128, 128);
const QColor kTodayColour(200, 0, 200);

constexpr double kLeftMargin = 0.02; // of the width
constexpr double kRightMargin = 0.0;
constexpr double kTopBottomMargin = 0.04; // of the height
constexpr double kLegendTop = 0.57; // of the height
constexpr double kTickLength = 4;
constexpr double kLabelGap = 2;
constexpr int kMinorTicks = 2;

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

// One series' line. Where its points lie apart it is drawn segment by
// segment; where more points crowd a pixel column than it can show, it is
// filled as the band a thick line through them would cover, from each
// column's highest to its lowest point. Either way the work follows the
// width of the chart, not the number of days.
void DrawSeries(QPainter& painter, const TChartSeries& series, const TLayout& layout)
{
    const std::size_t count = series.Count();
    if (count == 0)
        return;
    if (static_cast<double>(count) <= layout.plot.width()) {
        // Separate segments with flat caps: one long wide polyline, or
        // round caps, cost the stroker several times as much.
        QPen pen(series.colour, series.lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPointF previous(layout.X(series.xs[0]), layout.Y(series.ys[0]));
        if (count == 1) {
            pen.setCapStyle(Qt::SquareCap); // a flat cap would draw nothing
            painter.setPen(pen);
            painter.drawPoint(previous);
            return;
        }
        std::vector<QLineF> segments;
        segments.reserve(count);
        for (std::size_t i = 1; i < count; ++i) {
            const QPointF next(layout.X(series.xs[i]), layout.Y(series.ys[i]));
            segments.emplace_back(previous, next);
            previous = next;
        }
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
        return;
    }

    struct TColumn {
        double x;
        double top;
        double bottom;
    };
    std::vector<TColumn> columns;
    columns.reserve(static_cast<std::size_t>(layout.plot.width()) + 2);
    double column = std::numeric_limits<double>::quiet_NaN();
    double previousY = layout.Y(series.ys[0]);
    for (std::size_t i = 0; i < count; ++i) {
        const double px = layout.X(series.xs[i]);
        const double py = layout.Y(series.ys[i]);
        if (std::floor(px) != column) {
            column = std::floor(px);
            // The step from the previous column's last point belongs here too.
            columns.push_back({column + 0.5, std::min(py, previousY), std::max(py, previousY)});
        } else {
            columns.back().top = std::min(columns.back().top, py);
            columns.back().bottom = std::max(columns.back().bottom, py);
        }
        previousY = py;
    }
    columns.front().x = layout.X(series.xs.front());
    columns.back().x = layout.X(series.xs.back());

    // One bar a column; the columns are a pixel wide, so the bars need no
    // smoothing and lie edge to edge.
    const double half = series.lineWidth / 2.0;
    std::vector<QRectF> bars;
    bars.reserve(columns.size());
    for (const TColumn& c : columns)
        bars.emplace_back(QPointF(std::floor(c.x), std::round(c.top - half)),
                          QPointF(std::floor(c.x) + 1, std::round(c.bottom + half)));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(series.colour);
    painter.drawRects(bars.data(), static_cast<int>(bars.size()));
    painter.restore();
}

} // namespace

namespace {

const QColor kSeriesColours[kCurveCount]
    = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128), QColor(255, 255, 0)};
constexpr int kSeriesWidths[kCurveCount] = {2, 2, 2, 3};

} // namespace

TChartPicture::TChartPicture()
{
    for (int i = 0; i < kCurveCount; ++i) {
        m_series[i].title = CurveTitle(i);
        m_series[i].colour = kSeriesColours[i];
        m_series[i].lineWidth = kSeriesWidths[i];
    }
    LabelIndex({}); // index 0 is the empty label
}

// The label table's index views the copy's own texts; added in the same
// order, every label keeps its index.
TChartPicture::TChartPicture(const TChartPicture& other)
    : m_series(other.m_series)
    , m_surface(other.m_surface)
    , m_days(other.m_days)
{
    for (const std::string& label : other.m_labelBytes)
        LabelIndex(label);
}

TChartPicture& TChartPicture::operator=(const TChartPicture& other)
{
    if (this != &other)
        *this = TChartPicture(other);
    return *this;
}

TChartPicture TChartPicture::OfState(const TFrameState& state, const TChartSurface& surface)
{
    TChartPicture picture;
    picture.Show(state, surface);
    return picture;
}

void TChartPicture::Show(const TFrameState& state, const TChartSurface& surface)
{
    m_surface = surface;
    for (int i = 0; i < kCurveCount; ++i)
        m_series[i].active = state.active[i];
    if (!state.drawn) {
        for (int i = 0; i < kCurveCount; ++i)
            ClearSeries(i);
        ClearDays();
        m_labelIndex.clear();
        m_labelTexts.clear();
        m_labelBytes.clear();
        LabelIndex({});
        return;
    }
    // The top axis keeps room for every day number, even where the range
    // shows none (0 months and fewer), so such a chart lines up with the
    // others. Day numbers are all a chart's labels: the table, once
    // filled, serves every later range as it is.
    if (m_labelTexts.size() == 1)
        for (int day = 1; day <= 31; ++day)
            LabelIndex(std::to_string(day));
    FillCurves(*this, state.drawnBirthday, state.rangeStart, state.rangeLast + 1);
    SetDays(state.drawnBirthday, state.rangeStart, state.rangeLast);
}

void TChartPicture::SetDays(TDateTime birthday, TDateTime rangeStart, TDateTime rangeLast)
{
    m_days = TDays{birthday, rangeStart, rangeLast};
}

QString TChartPicture::Readout(TDateTime day) const { return m_days ? DayReadout(m_days->birthday, day) : QString(); }

std::optional<TDateTime> TChartPicture::DayAt(const TPlot& plot, QPointF pos) const
{
    if (!m_days || plot.area.isEmpty())
        return std::nullopt;
    const TChartSeries* longest = nullptr;
    for (const TChartSeries& s : m_series)
        if (s.active && s.Count() > 0 && (!longest || s.Count() > longest->Count()))
            longest = &s;
    if (!longest || pos.y() < plot.area.top() || pos.y() > plot.area.bottom())
        return std::nullopt;
    // Points lie at whole x from 1; the nearest one counts, half a day
    // either side of the first and last.
    const double x = plot.xMin + (pos.x() - plot.area.left()) / plot.area.width() * (plot.xMax - plot.xMin);
    const double nearest = std::round(x);
    if (nearest < longest->xs.front() || nearest > longest->xs.back())
        return std::nullopt;
    return m_days->rangeStart + (nearest - 1);
}

void TChartPicture::ClearSeries(int series)
{
    TChartSeries& s = m_series[series];
    s.xs.clear();
    s.ys.clear();
    s.labels.clear();
}

void TChartPicture::AddPoints(int series, std::span<const TCurvePoint> points)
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
}

std::uint16_t TChartPicture::LabelIndex(std::string_view label)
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

namespace {

// The prepared texts hold font engines, which must go before the
// application does; a post routine runs in its destructor.
QHash<QString, QStaticText>& SharedTextCache(int which)
{
    static QHash<QString, QStaticText> caches[2];
    static const bool registered = [] {
        qAddPostRoutine([] {
            caches[0].clear();
            caches[1].clear();
        });
        return true;
    }();
    (void)registered;
    return caches[which];
}

} // namespace

TChartPicture::TTextCache& TChartPicture::AxisTexts() { return SharedTextCache(0); }

TChartPicture::TTextCache& TChartPicture::LegendTexts() { return SharedTextCache(1); }

const QStaticText& TChartPicture::CachedText(TTextCache& cache, const QString& text, const QFont& font)
{
    auto found = cache.find(text);
    if (found == cache.end()) {
        if (cache.size() > 4096) // bounded: axis numbers of odd ranges come and go
            cache.clear();
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font);
        found = cache.insert(text, prepared);
    }
    return *found;
}

TChartPicture::TPlot TChartPicture::Render(QPainter& painter, const QRectF& target, double layoutScale,
                                           TMarks marks) const
{
    const double width = m_surface.size.width() * layoutScale;
    const double height = m_surface.size.height() * layoutScale;
    if (width <= 0 || height <= 0 || target.isEmpty())
        return {};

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

    // The legend: active series, by title, at the left.
    std::vector<const TChartSeries*> shown;
    for (const TChartSeries& s : m_series)
        if (s.active)
            shown.push_back(&s);
    double widestTitle = 0;
    for (const TChartSeries* s : shown)
        widestTitle = std::max(widestTitle, CachedText(LegendTexts(), s->title, legendFont).size().width());
    const double symbolWidth = std::round(widestTitle * 0.4 + 10);
    // Four rows of 14 keep the legend above the frame stacked below, which
    // covers the last 28 pixels.
    const double rowHeight = legendFont.pixelSize() + 2;
    const double legendWidth = shown.empty() ? 0 : symbolWidth + widestTitle + 14;
    const double legendLeft = std::round(width * kLeftMargin);
    double widestLabel = 0;
    for (const QString& text : m_labelTexts)
        widestLabel = std::max(widestLabel, CachedText(AxisTexts(), text, axisFont).size().width());

    // The plot area, inside the margins, the legend column and the axis
    // labels. The column is as wide as the legend and at least as wide as
    // what lies over the chart's left, so that the first day, its label
    // included, shows right of it.
    const double labelHeight = std::ceil(axisMetrics.height());
    TLayout layout;
    const double columnRight
        = std::max(shown.empty() ? 0.0 : legendLeft + legendWidth, m_surface.leftReserve * layoutScale);
    const double plotLeft = columnRight + (columnRight > 0 ? std::max(6.0, std::ceil(widestLabel / 2) + 2) : 0);
    const double plotTop = std::round(height * kTopBottomMargin) + labelHeight + kTickLength + kLabelGap;
    const double plotRight = width - std::round(width * kRightMargin) - 8;
    const double plotBottom = height - std::round(height * kTopBottomMargin) - labelHeight - kTickLength - kLabelGap;
    layout.plot = QRectF(QPointF(plotLeft, plotTop), QPointF(plotRight, plotBottom));
    if (layout.plot.width() < 4 || layout.plot.height() < 4) {
        painter.restore();
        return {};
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
    for (int half = -2; half <= 2; ++half)
        painter.drawLine(QLineF(plotLeft, layout.Y(half * 0.5), plotRight, layout.Y(half * 0.5)));

    painter.setFont(axisFont);
    // Top axis: the points' labels, thinned evenly so that none overlap.
    if (labelSource) {
        const std::size_t count = labelSource->Count();
        const double slot = widestLabel + 4;
        const double spacing = count > 1 ? layout.plot.width() / static_cast<double>(count - 1) : layout.plot.width();
        const std::size_t every = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(slot / spacing)));
        painter.setPen(QPen(kOtherAxisColour, 1));
        const double minorStep = (layout.X(labelSource->xs[std::min(every, count - 1)]) - layout.X(labelSource->xs[0]))
            / (kMinorTicks + 1);
        for (std::size_t i = 0; minorStep > 0 && i + every < count; i += every)
            for (int k = 1; k <= kMinorTicks; ++k) {
                const double x = layout.X(labelSource->xs[i]) + k * minorStep;
                painter.drawLine(QLineF(x, plotTop - kTickLength / 2, x, plotTop));
            }
        for (std::size_t i = 0; i < count; i += every) {
            const double x = layout.X(labelSource->xs[i]);
            painter.setPen(QPen(kGridColour, 1));
            painter.drawLine(QLineF(x, plotTop, x, plotBottom));
            painter.setPen(QPen(kOtherAxisColour, 1));
            painter.drawLine(QLineF(x, plotTop - kTickLength, x, plotTop));
            const QString& text = m_labelTexts[labelSource->labels[i]];
            if (text.isEmpty())
                continue;
            const QStaticText& label = CachedText(AxisTexts(), text, axisFont);
            painter.setPen(Qt::black);
            painter.drawStaticText(
                QPointF(x - label.size().width() / 2, plotTop - kTickLength - kLabelGap - labelHeight), label);
        }
    }

    // Bottom axis: automatic steps of 1, 2 or 5 times a power of ten.
    {
        const double widest
            = CachedText(AxisTexts(), QString::number(std::max(std::abs(xMin), std::abs(xMax)), 'f', 0), axisFont)
                  .size()
                  .width();
        const double perUnit = layout.plot.width() / (xMax - xMin);
        const double step = NiceStep((widest + 8) / perUnit);
        const double first = std::ceil(xMin / step) * step;
        painter.setPen(QPen(kOtherAxisColour, 1));
        const double minorStep = step / (kMinorTicks + 1);
        // The ticks are found by adding steps, rounding and all: counted
        // whole, a last minor tick would appear at the right end where the
        // chart has never had one.
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
        for (double minor = first - step; minor <= xMax; minor += minorStep)
            if (minor >= xMin)
                painter.drawLine(QLineF(layout.X(minor), plotBottom, layout.X(minor), plotBottom + kTickLength / 2));
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
        for (double x = first; x <= xMax + step * 1e-9; x += step) {
            const double px = layout.X(x);
            painter.setPen(QPen(kGridColour, 1));
            painter.drawLine(QLineF(px, plotTop, px, plotBottom));
            painter.setPen(QPen(kOtherAxisColour, 1));
            painter.drawLine(QLineF(px, plotBottom, px, plotBottom + kTickLength));
            const QStaticText& label = CachedText(AxisTexts(), QString::number(x, 'f', 0), axisFont);
            painter.setPen(Qt::black);
            painter.drawStaticText(QPointF(px - label.size().width() / 2, plotBottom + kTickLength + kLabelGap), label);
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
    for (const TChartSeries* s : shown)
        DrawSeries(painter, *s, layout);
    painter.restore();
    const TPlot plot{layout.plot, layout.xMin, layout.xMax};
    if (marks == TMarks::Screen && any)
        DrawMarks(painter, plot);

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
            const QStaticText& title = CachedText(LegendTexts(), shown[i]->title, legendFont);
            painter.drawStaticText(QPointF(box.left() + symbolWidth + 8, top + (rowHeight - title.size().height()) / 2),
                                   title);
        }
    }
    painter.restore();
    return plot;
}

namespace {

// The dot of a day critical for several cycles, drawn smooth once per size
// and pixel ratio: smooth circles cost more than the rest of the marks.
const QImage& CriticalDot(double radius, double ratio)
{
    static std::map<std::pair<double, double>, QImage> dots;
    QImage& dot = dots[{radius, ratio}];
    if (dot.isNull()) {
        const int side = static_cast<int>(std::ceil((2 * radius + 2) * ratio));
        dot = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        dot.setDevicePixelRatio(ratio);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(160, 0, 0));
        const double centre = side / ratio / 2;
        painter.drawEllipse(QPointF(centre, centre), radius, radius);
    }
    return dot;
}

} // namespace

void TChartPicture::DrawMarks(QPainter& painter, const TPlot& plot) const
{
    if (!m_days)
        return;
    const TLayout layout{plot.area, plot.xMin, plot.xMax};
    const auto X = [&layout](double x) { return layout.X(x); };
    const double zeroY = layout.Y(0);
    const double pixelsPerDay = plot.area.width() / (plot.xMax - plot.xMin);
    // Ages at x = 1 and at the plot's ends.
    const double firstAge = std::floor(m_days->rangeStart - m_days->birthday);
    const double ageMin = firstAge + plot.xMin - 1;
    const double ageMax = firstAge + plot.xMax - 1;

    painter.save();
    painter.setClipRect(plot.area);

    // Critical days: a short tick in the curve's colour where it crosses
    // its zero line, while the crossings of a cycle lie far enough apart to
    // tell apart.
    constexpr double kTick = 4;
    constexpr double kLeastGap = 4; // pixels between a cycle's crossings
    for (std::size_t c = 0; c < kCurvePeriods.size(); ++c) {
        const TChartSeries& series = m_series[c];
        const double half = kCurvePeriods[c] / 2.0;
        if (!series.active || series.Count() == 0 || half * pixelsPerDay < kLeastGap)
            continue;
        std::vector<QLineF> ticks;
        for (double k = std::max(0.0, std::ceil(ageMin / half)); k * half <= ageMax; ++k) {
            const double x = X(k * half - firstAge + 1);
            ticks.emplace_back(x, zeroY - kTick, x, zeroY + kTick);
        }
        painter.setPen(QPen(series.colour, 2, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(ticks.data(), static_cast<int>(ticks.size()));
    }

    // A day critical for two or three shown cycles: a dot on the zero line,
    // larger for three, drawn from a picture made once.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double firstDay = std::max(0.0, std::ceil(ageMin));
    const auto lastDay = static_cast<std::int64_t>(std::floor(ageMax));
    for (auto whole = static_cast<std::int64_t>(firstDay); whole <= lastDay; ++whole) {
        const auto age = static_cast<double>(whole);
        int count = 0;
        for (std::size_t c = 0; c < kCurvePeriods.size(); ++c)
            count += m_series[c].active && IsCriticalAge(whole, kCurvePeriods[c]);
        if (count < 2)
            continue;
        const QImage& dot = CriticalDot(count == 3 ? 4.5 : 3.0, ratio);
        const QSizeF size = dot.deviceIndependentSize();
        painter.drawImage(QPointF(X(age - firstAge + 1) - size.width() / 2, zeroY - size.height() / 2), dot);
    }

    // Today: a thin line while the range holds it.
    const TDateTime today = CurrentDate();
    if (today >= m_days->rangeStart && today <= m_days->rangeLast) {
        const double x = X(today - m_days->rangeStart + 1);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(kTodayColour, 1));
        painter.drawLine(QLineF(x, plot.area.top(), x, plot.area.bottom()));
    }
    painter.restore();
}
