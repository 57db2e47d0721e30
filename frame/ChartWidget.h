#pragma once

#include "core/Biorhythm.h"

#include <QColor>
#include <QHash>
#include <QStaticText>
#include <QString>
#include <QWidget>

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

// The biorhythm line chart: four series over a fixed left axis -1..1, the
// days of the month along the top, the day numbers along the bottom, and a
// legend at the left. It takes no mouse or keyboard input. Screen and
// printer draw it through the same Render.
class TChartWidget : public QWidget, public TCurveSet {
    Q_OBJECT

public:
    static constexpr QColor kBackground{250, 245, 199};

    explicit TChartWidget(QWidget* parent = nullptr);

    TChartSeries& Series(int index) { return m_series[index]; }
    const TChartSeries& Series(int index) const { return m_series[index]; }
    void SetSeriesActive(int index, bool active);
    const QString& Label(std::uint16_t index) const { return m_labelTexts[index]; }

    void ClearSeries(int series) override;
    void AddPoints(int series, std::span<const TCurvePoint> points) override;
    bool SeriesActive(int series) const override { return m_series[series].active; }

    // The width at the chart's left that controls lying over it take, in
    // the widget's pixels: the plot starts right of it, on screen and on
    // paper alike.
    void SetLeftReserve(int pixels) { m_leftReserve = pixels; }

    // The days the points stand for: x = 1 is rangeStart, the curves are
    // those of birthday. Without them the chart knows no dates: no today
    // line, no critical days, no read-out.
    void SetDays(TDateTime birthday, TDateTime rangeStart, TDateTime rangeLast);
    void ClearDays();

    // What the screen shows beyond the chart itself; paper shows none of it.
    enum class TMarks { None, Screen };

    // Lays the chart out on a surface of the widget's size times layoutScale
    // and maps that surface onto target.
    void Render(QPainter& painter, const QRectF& target, double layoutScale, TMarks marks = TMarks::None) const;

    // The day of the point nearest to pos, in the layout of the last paint;
    // none outside the plot or before the chart was painted.
    std::optional<TDateTime> DayAt(QPointF pos) const;
    // The day read-out for a day of this chart.
    QString Readout(TDateTime day) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Texts laid out once and drawn many times, shared by every chart: one
    // cache per font.
    using TTextCache = QHash<QString, QStaticText>;
    static const QStaticText& CachedText(TTextCache& cache, const QString& text, const QFont& font);
    static TTextCache& AxisTexts();
    static TTextCache& LegendTexts();
    std::uint16_t LabelIndex(std::string_view label);

    struct TPlot {
        QRectF area;
        double xMin = 0;
        double xMax = 1;
    };
    TPlot RenderChart(QPainter& painter, const QRectF& target, double layoutScale, TMarks marks) const;
    void DrawMarks(QPainter& painter, const TPlot& plot) const;

    std::array<TChartSeries, kCurveCount> m_series;
    int m_leftReserve = 0;
    struct TDays {
        TDateTime birthday;
        TDateTime rangeStart;
        TDateTime rangeLast;
    };
    std::optional<TDays> m_days;
    std::optional<TPlot> m_paintedPlot; // of the last paint, in widget pixels
    // Distinct labels; a chart of day numbers holds 32 of them.
    std::deque<std::string> m_labelBytes;
    std::vector<QString> m_labelTexts;
    std::unordered_map<std::string_view, std::uint16_t> m_labelIndex;
};
