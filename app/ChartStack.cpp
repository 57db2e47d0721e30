#include "app/ChartStack.h"

#include "frame/ChartWidget.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

// Rows kept ready beyond each edge of the viewport, so that a small scroll
// or a Tab to the next frame finds its frame made.
constexpr std::size_t kRowsBeyondView = 1;
// Frames kept hidden for reuse; more are freed.
constexpr std::size_t kSpareLimit = 16;
// The tallest a widget can be; a taller stack moves its contents' origin.
constexpr int kContentsLimit = QWIDGETSIZE_MAX;

} // namespace

bool TStackScrollArea::focusNextPrevChild(bool next)
{
    // Past QScrollArea on purpose: its own scrolling to the focused widget
    // knows nothing of the stack's moved origin; the stack scrolls itself
    // when told of the move.
    if (!QWidget::focusNextPrevChild(next)) // NOLINT(bugprone-parent-virtual-call)
        return false;
    if (QWidget* focused = focusWidget())
        emit focusMoved(focused);
    return true;
}

TChartStack::TChartStack(TStackScrollArea* area)
    : m_area(area)
    , m_contents(area->takeWidget())
{
    m_contents->setParent(area->viewport());
    m_contents->show();
    area->viewport()->installEventFilter(this);
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place(); });
    connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Place(); });
    connect(area, &TStackScrollArea::focusMoved, this, [this](QWidget* focused) { EnsureVisible(focused); });
    Layout();
}

TChartStack::~TChartStack() = default; // the frames go with the contents, their parent

void TChartStack::RepaintCharts()
{
    for (const auto& [row, frame] : m_live)
        frame->Chart().update();
}

TOzmiraFrame* TChartStack::Frame(std::size_t row) { return Materialise(row, true); }

void TChartStack::Resize(std::size_t count)
{
    // The rows beyond count go from the highest down.
    while (!m_live.empty() && std::prev(m_live.end())->first >= count)
        FreeFrame(std::prev(m_live.end())->first);
    if (count < m_rows.size()) {
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(count), m_rows.end());
        if (m_rows.capacity() > 4 * m_rows.size() + 64)
            m_rows.shrink_to_fit();
    } else {
        m_rows.reserve(count);
        const TFrameState fresh = TFrameState::Default();
        m_rows.resize(count, fresh);
    }
    Layout();
}

void TChartStack::Replace(std::vector<TFrameState> rows)
{
    while (!m_live.empty()) {
        const auto [row, frame] = *m_live.begin();
        m_live.erase(m_live.begin());
        frame->hide();
        frame->setObjectName(QString());
        if (m_spare.size() < kSpareLimit)
            m_spare.push_back(frame);
        else
            delete frame;
    }
    m_rows = std::move(rows);
    Layout();
}

void TChartStack::Refresh(const std::array<bool, kCurveCount>& lines, const QString& viewMonth)
{
    const QByteArray bytes = viewMonth.toUtf8();
    const std::string_view viewMonthBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    auto live = m_live.begin();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        // A row with a frame: the frame's state, which the frame then shows.
        if (live != m_live.end() && live->first == row)
            (live++)->second->Refresh(lines, viewMonth, viewMonthBytes);
        else
            m_rows[row].Refresh(lines, viewMonth, viewMonthBytes);
    }
}

bool TChartStack::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        Layout();
    return QObject::eventFilter(watched, event);
}

int TChartStack::TotalHeight() const
{
    return m_rows.empty() ? 0 : static_cast<int>(m_rows.size() - 1) * kFrameStep + kFrameHeight;
}

void TChartStack::Layout()
{
    const QSize view = m_area->viewport()->size();
    QScrollBar* vertical = m_area->verticalScrollBar();
    QScrollBar* horizontal = m_area->horizontalScrollBar();
    // One placing below, not one per range change. The bars' signals stay
    // on: the scroll box shows or hides a bar when told its range changed.
    const bool placing = std::exchange(m_placing, true);
    vertical->setRange(0, std::max(0, TotalHeight() - view.height()));
    vertical->setPageStep(view.height());
    horizontal->setRange(0, std::max(0, kContentsWidth - view.width()));
    horizontal->setPageStep(view.width());
    m_placing = placing;
    Place();
}

void TChartStack::Place()
{
    if (std::exchange(m_placing, true))
        return;
    const int top = m_area->verticalScrollBar()->value();
    const int left = m_area->horizontalScrollBar()->value();
    const int viewHeight = m_area->viewport()->height();
    const int total = TotalHeight();

    // The contents hold the stack from m_base down, as far as a widget may
    // reach; m_base moves only for a stack taller than that.
    int base = 0;
    if (total > kContentsLimit) {
        base = m_base;
        const int margin = 4 * kFrameStep;
        if (top - margin < base || top + viewHeight + margin > base + kContentsLimit)
            base = std::clamp(top - kContentsLimit / 2, 0, total - kContentsLimit);
    }
    const bool rebased = base != m_base;
    m_base = base;
    m_contents->setGeometry(-left, m_base - top, kContentsWidth, std::min(total - m_base, kContentsLimit));

    std::size_t first = 0;
    std::size_t last = 0;
    const bool anyRow = !m_rows.empty();
    if (anyRow) {
        first = top < kFrameHeight ? 0 : static_cast<std::size_t>((top - kFrameHeight) / kFrameStep + 1);
        last = std::min(m_rows.size() - 1, static_cast<std::size_t>(std::max(0, top + viewHeight - 1) / kFrameStep));
        first = first > kRowsBeyondView ? first - kRowsBeyondView : 0;
        last = std::min(m_rows.size() - 1, last + kRowsBeyondView);
    }

    // The frame holding the focus stays, wherever it is: the user is
    // working in it. The window's own focus counts while another program
    // is active, since it comes back with the window.
    const QWidget* focused = m_area->window()->focusWidget();
    std::vector<std::size_t> leaving;
    for (const auto& [row, frame] : m_live) {
        const bool inView = anyRow && row >= first && row <= last;
        if (!inView && !(focused && frame->isAncestorOf(focused)))
            leaving.push_back(row);
        else if (rebased)
            PositionFrame(frame, row);
    }
    for (std::size_t row : leaving)
        Release(row);
    bool made = false;
    if (anyRow) {
        for (std::size_t row = first; row <= last; ++row) {
            if (!m_live.contains(row)) {
                Materialise(row, false);
                made = true;
            }
        }
    }
    if (made)
        Restack();
    m_placing = false;
}

TOzmiraFrame* TChartStack::Materialise(std::size_t row, bool restack)
{
    if (const auto live = m_live.find(row); live != m_live.end())
        return live->second;
    TOzmiraFrame* frame = nullptr;
    if (!m_spare.empty()) {
        frame = m_spare.back();
        m_spare.pop_back();
    } else {
        frame = new TOzmiraFrame(m_contents);
    }
    frame->Show(m_rows[row]);
    PositionFrame(frame, row);
    m_live.emplace(row, frame);
    if (restack)
        Restack();
    return frame;
}

void TChartStack::Release(std::size_t row)
{
    const auto live = m_live.find(row);
    TOzmiraFrame* frame = live->second;
    m_rows[row] = frame->State();
    m_live.erase(live);
    frame->hide();
    frame->setObjectName(QString());
    if (m_spare.size() < kSpareLimit)
        m_spare.push_back(frame);
    else
        delete frame;
}

void TChartStack::FreeFrame(std::size_t row)
{
    const auto live = m_live.find(row);
    delete live->second;
    m_live.erase(live);
}

void TChartStack::PositionFrame(TOzmiraFrame* frame, std::size_t row) const
{
    frame->setObjectName(QStringLiteral("OzmiraFrame%1").arg(row));
    frame->move(kFrameLeft, static_cast<int>(row) * kFrameStep - m_base);
}

// A frame lies over the lowest part of the one above it, and Tab goes down
// the stack: the frames' order among their siblings and in the focus chain
// follows their rows, whichever frame was made or reused first.
void TChartStack::Restack()
{
    QWidget* previous = m_tabBefore;
    for (const auto& [row, frame] : m_live) {
        frame->raise();
        for (QWidget* stop : frame->TabStops()) {
            if (previous)
                QWidget::setTabOrder(previous, stop);
            previous = stop;
        }
    }
    for (QWidget* stop : m_tabAfter) {
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

void TChartStack::SetTabNeighbours(QWidget* before, const std::vector<QWidget*>& after)
{
    m_tabBefore = before;
    m_tabAfter = after;
    Restack();
}

void TChartStack::EnsureVisible(QWidget* focused)
{
    if (!m_contents->isAncestorOf(focused))
        return;
    // As a scroll box shows a child: 50 pixels of room around it where the
    // viewport allows.
    constexpr int kMargin = 50;
    const QPoint atTop = focused->mapTo(m_contents, QPoint(0, 0)) + QPoint(0, m_base);
    QRect wanted(atTop, focused->size());
    const QRect visible(QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value()),
                        m_area->viewport()->size());
    if (visible.contains(wanted))
        return;
    wanted.adjust(-kMargin, -kMargin, kMargin, kMargin);
    QScrollBar* horizontal = m_area->horizontalScrollBar();
    if (wanted.width() > visible.width())
        horizontal->setValue(wanted.center().x() - visible.width() / 2);
    else if (wanted.right() > visible.right())
        horizontal->setValue(wanted.right() - visible.width());
    else if (wanted.left() < visible.left())
        horizontal->setValue(wanted.left());
    QScrollBar* vertical = m_area->verticalScrollBar();
    if (wanted.height() > visible.height())
        vertical->setValue(wanted.center().y() - visible.height() / 2);
    else if (wanted.bottom() > visible.bottom())
        vertical->setValue(wanted.bottom() - visible.height());
    else if (wanted.top() < visible.top())
        vertical->setValue(wanted.top());
}
