#pragma once

#include "frame/ChartOutput.h"
#include "frame/FrameState.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class QMenu;
class QPrinter;
class TChartWidget;
namespace Ui {
class TOzmiraFrame;
}

// The surface of a frame's chart in the interface language in use, worked
// out without making a frame: what output drawn without one lays out on.
TChartSurface FrameChartSurface();

// One person's chart with its settings panel: birthday, name, months and
// the print button. The frame shows a state: the panel's handlers write
// into it and redraw it by its rule, and the chart shows its picture.
class TOzmiraFrame : public QWidget {
    Q_OBJECT

public:
    // Shows the default state: the birthday 240 months before today, an
    // empty name, one month, no view month and no curves yet.
    explicit TOzmiraFrame(QWidget* owner = nullptr);
    ~TOzmiraFrame() override;

    const TFrameState& State() const { return m_state; }
    // The frame made to show a state: a frame new to a row of the stack, or
    // one on screen taken over by another row.
    void Show(const TFrameState& state);
    // The stack's refresh of this frame's state (TFrameState::Refresh);
    // throws as it does, with the curve lines shown all the same.
    void Refresh(const std::array<bool, kCurveCount>& lines, const QString& viewMonth, std::string_view viewMonthBytes);

    TChartWidget& Chart() const;
    TChartSurface Surface() const;
    // The frame's output: exports and the printed page of what it shows.
    TChartOutput Output() const;
    // The chart's context menu: copy and the exports, each asking for a file.
    std::unique_ptr<QMenu> ExportMenu();
    // The controls that take the focus with Tab, in their order.
    std::vector<QWidget*> TabStops() const;

    // The printer every frame prints on, with the choices of its dialog.
    static QPrinter& Printer();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edtBirthdayChange();
    void updownChangingEx(int proposed);
    // A click on the frame (FrameMouseDown) or on its panel's outline
    // (Shape11MouseDown) does one thing: the frame takes the focus.
    void FrameMouseDown();
    void Shape11MouseDown();
    void TakeFocusOnClick();
    void btnPrintClick();
    // Redraws the state over drawMonths and shows it; throws as the state's
    // Redraw does, and then nothing changes.
    void Redraw(int drawMonths);
    // The chart, the panel's colour and the frame's visibility as the
    // state has them.
    void ShowChart();
    void FitTranslatedTexts();
    // The day read-out for the day under pos, as a tooltip.
    void ShowReadout(QPoint pos, QPoint globalPos);
    // The keyboard's day cursor: moves by a day, or to the range's ends,
    // and shows the day's read-out as hovering does; none after a redraw.
    enum class TCursorMove { Back, Forward, First, Last };
    void MoveDayCursor(TCursorMove move);
    void ClearDayCursor();
    // What the chart tells assistive tools while no day is under the cursor.
    static QString DayCursorHint();
    // The chart's name for assistive tools: whose, and which days.
    void NameChart();
    enum class TExport { Image, Pdf, Csv };
    void SaveWithDialog(TExport kind);
    // A file's name for this chart: the person (or the product) and the
    // first month shown.
    QString FileStem() const;

    std::unique_ptr<Ui::TOzmiraFrame> m_ui;
    TFrameState m_state;
    std::optional<TDateTime> m_readoutDay;
    std::optional<TDateTime> m_cursorDay;
};
