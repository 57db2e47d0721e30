#include "frame/ChartWidget.h"

#include <QPainter>

#include <utility>

TChartWidget::TChartWidget(QWidget* parent)
    : QWidget(parent)
{
    // Shown, not operated: clicks fall through to the frame beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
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
    const TChartPicture::TPlot plot = m_picture.Render(painter, QRectF(rect()), 1.0, TChartPicture::TMarks::Screen);
    if (plot.area.isEmpty())
        m_paintedPlot.reset();
    else
        m_paintedPlot = plot;
}

std::optional<TDateTime> TChartWidget::DayAt(QPointF pos) const
{
    if (!m_paintedPlot)
        return std::nullopt;
    return m_picture.DayAt(*m_paintedPlot, pos);
}
