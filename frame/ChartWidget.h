#pragma once

#include "frame/ChartPicture.h"

#include <QWidget>

#include <optional>

// A chart on screen: shows a picture at the widget's size, with the
// screen's marks. It takes no mouse or keyboard input.
class TChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit TChartWidget(QWidget* parent = nullptr);

    // Shows the picture of a state laid out on this widget's surface.
    void Show(const TFrameState& state, const TChartSurface& surface);
    // Shows a picture made elsewhere.
    void Show(TChartPicture picture);
    const TChartPicture& Picture() const { return m_picture; }
    const TChartSeries& Series(int index) const { return m_picture.Series(index); }

    // The day of the point nearest to pos, in the layout of the last paint;
    // none outside the plot or before the chart was painted.
    std::optional<TDateTime> DayAt(QPointF pos) const;
    // Where a day of the chart lies, in the layout of the last paint: the
    // middle of the plot's height at the day's point.
    std::optional<QPoint> PointOfDay(TDateTime day) const;
    // The keyboard's day cursor, drawn as a line while there is one.
    void SetCursorDay(std::optional<TDateTime> day);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TChartPicture m_picture;
    std::optional<TChartPicture::TPlot> m_paintedPlot; // of the last paint, in widget pixels
    std::optional<TDateTime> m_cursorDay;
};
