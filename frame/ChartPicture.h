#pragma once

#include "core/Biorhythm.h"
#include "frame/FrameState.h"

#include <QColor>
#include <QHash>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

// One series of the chart: its look and its points. Points are kept in
// columns, and a label as an index into the chart's label table, so that a
// frame of 101 months stays small.
struct TChartSeries {
    QString title;
    QColor colour;
    int lineWidth = 1;
    bool active = true;
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<std::uint16_t> labels;

    std::size_t Count() const { return xs.size(); }
};

// The biorhythm line chart as a picture: four series over a fixed left
// axis -1..1, the days of the month along the top, the day numbers along
// the bottom, and a legend at the left. Screen, clipboard, files and
// printer all draw it through the same Render.
class TChartPicture : public TCurveSet {
public:
    static constexpr QColor kBackground{250, 245, 199};

    // The four curves in their colours and widths, with no points, no
    // days and no surface yet.
    TChartPicture();
    TChartPicture(const TChartPicture& other);
    TChartPicture& operator=(const TChartPicture& other);
    TChartPicture(TChartPicture&&) noexcept = default;
    TChartPicture& operator=(TChartPicture&&) noexcept = default;
    ~TChartPicture() override = default;
    // The chart a state shows, laid out on a frame's surface.
    static TChartPicture OfState(const TFrameState& state, const TChartSurface& surface);
    // The same in this picture, reusing its storage: a frame redraws often.
    void Show(const TFrameState& state, const TChartSurface& surface);

    TChartSeries& Series(int index) { return m_series[index]; }
    const TChartSeries& Series(int index) const { return m_series[index]; }
    void SetSeriesActive(int index, bool active) { m_series[index].active = active; }
    const QString& Label(std::uint16_t index) const { return m_labelTexts[index]; }

    void ClearSeries(int series) override;
    void AddPoints(int series, std::span<const TCurvePoint> points) override;
    bool SeriesActive(int series) const override { return m_series[series].active; }

    // The layout's size, and the width at its left that controls lying
    // over it take: the plot starts right of it, on screen and on paper.
    void SetSurface(const TChartSurface& surface) { m_surface = surface; }
    const TChartSurface& Surface() const { return m_surface; }

    // The days the points stand for: x = 1 is rangeStart, the curves are
    // those of birthday. Without them the chart knows no dates: no today
    // line, no critical days, no read-out.
    void SetDays(TDateTime birthday, TDateTime rangeStart, TDateTime rangeLast);
    void ClearDays() { m_days.reset(); }

    // What the screen shows beyond the chart itself; paper shows none of it.
    enum class TMarks { None, Screen };
    // Where the plot came to lie, in the layout's pixels (the surface
    // times the layout scale).
    struct TPlot {
        QRectF area;
        double xMin = 0;
        double xMax = 1;
    };

    // Lays the chart out on its surface times layoutScale and maps that
    // onto target; an empty plot where there is no room for one.
    TPlot Render(QPainter& painter, const QRectF& target, double layoutScale, TMarks marks = TMarks::None) const;

    // The day of the point nearest to pos in a plot this picture rendered;
    // none outside the plot.
    std::optional<TDateTime> DayAt(const TPlot& plot, QPointF pos) const;
    // The day read-out for a day of this chart.
    QString Readout(TDateTime day) const;
    // The first and the last day the chart shows, once it knows its days.
    std::optional<TDateTime> RangeStart() const { return m_days ? std::optional(m_days->rangeStart) : std::nullopt; }
    std::optional<TDateTime> RangeLast() const { return m_days ? std::optional(m_days->rangeLast) : std::nullopt; }

private:
    // Texts laid out once and drawn many times, shared by every chart: one
    // cache per font.
    using TTextCache = QHash<QString, QStaticText>;
    static const QStaticText& CachedText(TTextCache& cache, const QString& text, const QFont& font);
    static TTextCache& AxisTexts();
    static TTextCache& LegendTexts();
    std::uint16_t LabelIndex(std::string_view label);
    void DrawMarks(QPainter& painter, const TPlot& plot) const;

    std::array<TChartSeries, kCurveCount> m_series;
    TChartSurface m_surface;
    struct TDays {
        TDateTime birthday;
        TDateTime rangeStart;
        TDateTime rangeLast;
    };
    std::optional<TDays> m_days;
    // Distinct labels; a chart of day numbers holds 32 of them.
    std::deque<std::string> m_labelBytes;
    std::vector<QString> m_labelTexts;
    std::unordered_map<std::string_view, std::uint16_t> m_labelIndex;
};
