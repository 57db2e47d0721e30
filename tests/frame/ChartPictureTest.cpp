#include "frame/ChartPicture.h"
#include "core/Biorhythm.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>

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

void SetUpSeries(TChartPicture& chart)
{
    const QColor colours[] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 128), QColor(255, 255, 0)};
    const char* titles[] = {"体力", "情绪", "智力", "综合"};
    for (int i = 0; i < kCurveCount; ++i) {
        chart.Series(i).title = QString::fromUtf8(titles[i]);
        chart.Series(i).colour = colours[i];
        chart.Series(i).lineWidth = i == 3 ? 3 : 2;
    }
}

QImage Rendered(const TChartPicture& chart, QSize size, double layoutScale = 1.0)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    chart.Render(painter, QRectF(QPointF(0, 0), QSizeF(size)), layoutScale);
    return image;
}

TEST(ChartPicture, KeepsPointsAndSharesLabels)
{
    TChartPicture chart;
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

// A copy's labels are its own: they outlive the original, and a label
// added to the copy finds the ones it has.
TEST(ChartPicture, ACopyKeepsItsOwnLabels)
{
    auto original = std::make_unique<TChartPicture>();
    const TCurvePoint points[] = {{1, 0.5, "1"}, {2, -0.25, "2"}};
    original->AddPoints(0, points);
    const TChartPicture copy = *original;
    TChartPicture assigned;
    assigned = copy;
    original.reset();
    for (const TChartPicture* picture : {&copy, static_cast<const TChartPicture*>(&assigned)}) {
        EXPECT_EQ(picture->Label(picture->Series(0).labels[1]), "2");
        TChartPicture more = *picture;
        const TCurvePoint again[] = {{3, 0, "2"}, {4, 0, "9"}};
        more.AddPoints(1, again);
        EXPECT_EQ(more.Series(1).labels[0], picture->Series(0).labels[1]);
        EXPECT_EQ(more.Label(more.Series(1).labels[1]), "9");
    }
}

// Drawn curves show in their colours, and an inactive series is not drawn.
TEST(ChartPicture, DrawsOnlyActiveSeries)
{
    TChartPicture chart;
    chart.SetSurface({QSize(599, 202), 0});
    SetUpSeries(chart);
    const TChartRange range = ComputeChartRange("2000.01", 1);
    FillCurves(chart, MakeDate(2000, 1, 1), range.start, range.end);

    const QImage all = Rendered(chart, chart.Surface().size);
    EXPECT_EQ(all.pixel(3, 3), TChartPicture::kBackground.rgb());
    EXPECT_GT(CountPixels(all, QColor(255, 0, 0)), 50);
    EXPECT_GT(CountPixels(all, QColor(255, 255, 0)), 50);

    chart.SetSeriesActive(0, false);
    const QImage without = Rendered(chart, chart.Surface().size);
    EXPECT_EQ(CountPixels(without, QColor(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(without, QColor(0, 128, 0)), 50);
}

TEST(ChartPicture, ASinglePointIsStillDrawn)
{
    TChartPicture chart;
    chart.SetSurface({QSize(599, 202), 0});
    SetUpSeries(chart);
    const TCurvePoint point[] = {{1, 0.5, ""}};
    chart.AddPoints(2, point);
    EXPECT_GT(CountPixels(Rendered(chart, chart.Surface().size), QColor(0, 0, 128)), 0);
}

// Laid out at twice the size and mapped onto a larger rectangle, as for the
// printer; and a chart with nothing in it still draws its frame.
TEST(ChartPicture, RendersAtALayoutScaleAndWhenEmpty)
{
    TChartPicture chart;
    chart.SetSurface({QSize(599, 202), 0});
    SetUpSeries(chart);
    const QImage empty = Rendered(chart, chart.Surface().size);
    EXPECT_EQ(empty.pixel(300, 100), TChartPicture::kBackground.rgb());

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
TEST(ChartPicture, PlotStartsRightOfTheLeftReserve)
{
    TChartPicture chart;
    chart.SetSurface({QSize(599, 202), 0});
    SetUpSeries(chart);
    const TChartRange range = ComputeChartRange("2000.01", 1);
    // 581 days old on day 1: physical near its top, the other curves low.
    FillCurves(chart, MakeDate(2000, 1, 1) - 581, range.start, range.end);
    constexpr int kReserve = 83;
    EXPECT_GT(ColumnsWith(Rendered(chart, chart.Surface().size), QColor(255, 0, 0), 0, kReserve), 0); // no reserve yet
    chart.SetSurface({QSize(599, 202), kReserve});
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QImage image = Rendered(chart, chart.Surface().size * scale, scale);
        const int reserve = static_cast<int>(kReserve * scale);
        EXPECT_EQ(ColumnsWith(image, QColor(255, 0, 0), 0, reserve + 1), 0);
        EXPECT_GT(ColumnsWith(image, QColor(255, 0, 0), reserve, reserve + static_cast<int>(20 * scale)), 0);
    }
}

// A chart of no days (the spinner at 0, or pressed below it) keeps its plot
// where the charts of whole months have theirs: the charts of a stack line
// up whatever their ranges.
TEST(ChartPicture, APlotOfNoDaysLinesUpWithTheOthers)
{
    const TChartSurface surface{QSize(599, 202), 83};
    QImage image(surface.size, QImage::Format_RGB32);
    QPainter painter(&image);
    const auto plotLeft = [&](int months) {
        TFrameState state = TFrameState::ForPerson(QStringLiteral("X"), MakeDate(1985, 6, 15), QStringLiteral("2025.02"));
        state.Redraw(months);
        return TChartPicture::OfState(state, surface).Render(painter, QRectF(image.rect()), 1.0).area.left();
    };
    const double monthly = plotLeft(1);
    for (int months : {0, -1, 3, 101})
        EXPECT_EQ(plotLeft(months), monthly) << months;
}

} // namespace
