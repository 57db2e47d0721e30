#include "frame/ChartWidget.h"
#include "core/Biorhythm.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Pixels of exactly this colour in the image.
int CountPixels(const QImage& image, QColor colour)
{
    int count = 0;
    const QRgb wanted = colour.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == wanted;
    return count;
}

void SetUpSeries(TChartWidget& chart)
{
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128), QColor(255, 255, 0)};
    const char* titles[] = {"体力", "情绪", "智力", "综合"};
    for (int i = 0; i < kCurveCount; ++i) {
        chart.Series(i).title = QString::fromUtf8(titles[i]);
        chart.Series(i).colour = colours[i];
        chart.Series(i).lineWidth = i == 3 ? 3 : 2;
    }
}

QImage Rendered(const TChartWidget& chart, QSize size, double layoutScale = 1.0)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    chart.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), layoutScale);
    return image;
}

TEST(ChartWidget, KeepsPointsAndSharesLabels)
{
    TChartWidget chart;
    const TCurvePoint points[] = {{1, 0.5, "1"}, {2, -0.25, "2"}, {3, 0, ""}};
    chart.AddPoints(2, points);
    chart.AddPoints(3, points);
    const TChartSeries& series = chart.Series(2);
    ASSERT_EQ(series.Count(), 3u);
    EXPECT_EQ(series.ys[1], -0.25);
    EXPECT_EQ(chart.Label(series.labels[0]), "1");
    EXPECT_EQ(chart.Label(series.labels[2]), "");
    EXPECT_EQ(chart.Series(3).labels, series.labels); // one table for all series
    chart.ClearSeries(2);
    EXPECT_EQ(chart.Series(2).Count(), 0u);
    EXPECT_EQ(chart.Series(3).Count(), 3u);
}

// Drawn curves show in their colours, and an inactive series is not drawn.
TEST(ChartWidget, DrawsOnlyActiveSeries)
{
    TChartWidget chart;
    chart.resize(599, 202);
    SetUpSeries(chart);
    const TChartRange range = ComputeChartRange("2000.01", 1);
    FillCurves(chart, MakeDate(2000, 1, 1), range.start, range.end);

    const QImage all = Rendered(chart, chart.size());
    EXPECT_EQ(all.pixel(3, 3), TChartWidget::kBackground.rgb());
    EXPECT_GT(CountPixels(all, QColor(255, 0, 0)), 50);
    EXPECT_GT(CountPixels(all, QColor(255, 255, 0)), 50);

    chart.SetSeriesActive(0, false);
    const QImage without = Rendered(chart, chart.size());
    EXPECT_EQ(CountPixels(without, QColor(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(without, QColor(0, 128, 0)), 50);
}

TEST(ChartWidget, ASinglePointIsStillDrawn)
{
    TChartWidget chart;
    chart.resize(599, 202);
    SetUpSeries(chart);
    const TCurvePoint point[] = {{1, 0.5, ""}};
    chart.AddPoints(2, point);
    EXPECT_GT(CountPixels(Rendered(chart, chart.size()), QColor(0, 0, 128)), 0);
}

// Laid out at twice the size and mapped onto a larger rectangle, as for the
// printer; and a chart with nothing in it still draws its frame.
TEST(ChartWidget, RendersAtALayoutScaleAndWhenEmpty)
{
    TChartWidget chart;
    chart.resize(599, 202);
    SetUpSeries(chart);
    const QImage empty = Rendered(chart, chart.size());
    EXPECT_EQ(empty.pixel(300, 100), TChartWidget::kBackground.rgb());

    const TChartRange range = ComputeChartRange("2024.01", 101);
    FillCurves(chart, MakeDate(1984, 5, 17), range.start, range.end);
    const QImage page = Rendered(chart, QSize(2400, 800), 2.0);
    EXPECT_GT(CountPixels(page, QColor(0, 0, 128)), 500);
}

// Columns [from, to) holding a pixel of this colour above the legend.
int ColumnsWith(const QImage& image, QColor colour, int from, int to)
{
    int columns = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height() / 2; ++y)
            if (image.pixel(x, y) == colour.rgb()) {
                ++columns;
                break;
            }
    return columns;
}

// What lies over the chart's left keeps the curves off it: the first day
// is drawn right of it, on screen and laid out for paper alike.
TEST(ChartWidget, PlotStartsRightOfTheLeftReserve)
{
    TChartWidget chart;
    chart.resize(599, 202);
    SetUpSeries(chart);
    const TChartRange range = ComputeChartRange("2000.01", 1);
    // 581 days old on day 1: physical near its top, the other curves low.
    FillCurves(chart, MakeDate(2000, 1, 1) - 581, range.start, range.end);
    constexpr int kReserve = 83;
    EXPECT_GT(ColumnsWith(Rendered(chart, chart.size()), QColor(255, 0, 0), 0, kReserve), 0); // no reserve yet
    chart.SetLeftReserve(kReserve);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = Rendered(chart, chart.size() * scale, scale);
        const int reserve = static_cast<int>(kReserve * scale);
        EXPECT_EQ(ColumnsWith(image, QColor(255, 0, 0), 0, reserve + 1), 0);
        EXPECT_GT(ColumnsWith(image, QColor(255, 0, 0), reserve, reserve + static_cast<int>(20 * scale)), 0);
    }
}

} // namespace
