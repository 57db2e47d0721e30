#pragma once

#include "frame/OzmiraFrameU.h"

#include <QObject>
#include <QScrollArea>

#include <array>
#include <cstddef>
#include <map>
#include <vector>

// The scroll box of the chart stack. Tab into a frame's control brings that
// control into view, as a scroll box does for its contents.
class TStackScrollArea : public QScrollArea {
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

signals:
    void focusMoved(QWidget* focused);

protected:
    bool focusNextPrevChild(bool next) override;
};

// The chart stack: one frame per person, row i at left 2 and top i x 174 of
// the scroll box's contents, named "OzmiraFrame" + i. Every row keeps what
// defines its frame; real frames exist only for the rows in or near the
// viewport (and the one holding the focus) and go over to other rows as the
// stack scrolls. So the cost of the stack follows what the window shows,
// not the number of persons.
class TChartStack : public QObject {
    Q_OBJECT

public:
    static constexpr int kFrameStep = 174; // frames overlap by 28 of their 202 pixels
    static constexpr int kFrameHeight = 202;
    static constexpr int kFrameLeft = 2;
    static constexpr int kContentsWidth = 601;
    // The scroll position is an int of pixels.
    static constexpr std::size_t kMaximumRows = (2147483647 - kFrameHeight) / kFrameStep;

    // The contents become the stack's own: taken from the scroll box and
    // placed by the stack, so that their height never limits the stack.
    // The stack must go before the scroll box does.
    explicit TChartStack(TStackScrollArea* area);
    ~TChartStack() override;

    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }

    // Frees the rows from the last down to count, or adds default frames up
    // to count; the rows below count keep their persons.
    void Resize(std::size_t count);
    // Every row freed, then one row per person.
    void Replace(std::vector<TFrameState> rows);
    // For every row in order: the curve lines' flags, then the view month.
    // Stops at the first row that fails to redraw and throws its error.
    void Refresh(const std::array<bool, kCurveCount>& lines, const QString& viewMonth);

    // The frame of a row, made for it if it has none, as a user scrolling
    // to the row would find it: how tests look at a row. Valid until the
    // stack next scrolls or changes.
    TOzmiraFrame* Frame(std::size_t row);
    // The controls Tab reaches just before the first frame and just after
    // the last: the stack's frames come between them in the tab order.
    void SetTabNeighbours(QWidget* before, const std::vector<QWidget*>& after);
    // Repaints the charts on screen: the day has changed, and with it the
    // today line.
    void RepaintCharts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int TotalHeight() const;
    // The scroll range, the contents' place and the frames for the rows in
    // view, after any change of the rows, the position or the viewport.
    void Layout();
    void Place();
    TOzmiraFrame* Materialise(std::size_t row, bool restack);
    void Release(std::size_t row);
    void FreeFrame(std::size_t row);
    void PositionFrame(TOzmiraFrame* frame, std::size_t row) const;
    void Restack();
    void EnsureVisible(QWidget* focused);

    TStackScrollArea* m_area;
    QWidget* m_contents;
    std::vector<TFrameState> m_rows; // a row with a frame: its state is the frame's
    std::map<std::size_t, TOzmiraFrame*> m_live;
    std::vector<TOzmiraFrame*> m_spare; // hidden, for the next row that comes into view
    int m_base = 0; // the stack's pixel at the contents' top: 0 unless the stack is taller than a widget can be
    bool m_placing = false;
    QWidget* m_tabBefore = nullptr;
    std::vector<QWidget*> m_tabAfter;
};
