#pragma once

#include "core/DateRules.h"

#include "core/Biorhythm.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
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

// Where PrintChart puts things on a landscape page of W x H device pixels.
struct TPrintPageGeometry {
    int marginX; // W * 2.5 / 100, halves to even
    int marginY; // H * 2.5 / 100, halves to even
    QPoint heading; // top left
    QPoint infoLine; // top left
    QRect chart;
    QPoint footer; // top left
};
TPrintPageGeometry PrintPageGeometry(int pageWidth, int pageHeight, int headingWidth, int headingHeight,
                                     int infoLineHeight);

// Everything that defines a frame: what its settings panel holds and the
// curves of its last redraw. The chart stack keeps this for the persons
// whose frames are not on screen and gives it back to a frame later.
struct TFrameState {
    QString name;
    TDateTime birthday = 0; // the picker's date
    int months = 1; // the spinner's value
    QString viewMonth;
    std::array<bool, kCurveCount> active{true, true, true, true};
    bool shown = true;
    // The curves show drawnBirthday over rangeStart..rangeLast once a
    // redraw got past its range; a failed one leaves them as they were.
    bool drawn = false;
    TDateTime drawnBirthday = 0;
    TDateTime rangeStart = 0;
    TDateTime rangeLast = 0;

    // What Create gives: the default birthday, nothing drawn.
    static TFrameState Default();
    // What CreateForPerson gives; throws what Redraw throws.
    static TFrameState ForPerson(const QString& name, TDateTime birthday, const QString& viewMonth);

    // The refresh of a frame: the curve lines' flags, then SetViewMonth.
    // viewMonthBytes is viewMonth in UTF-8, worked out once per refresh.
    void Refresh(const std::array<bool, kCurveCount>& lines, const QString& viewMonth, std::string_view viewMonthBytes);
    // Redraw with the frame's own birthday and months; throws as it does.
    void Redraw(std::string_view viewMonthBytes, TDateTime birthday, int months);
};

// One person's chart with its settings panel: birthday, name, months and
// the print button. Every change that affects the chart goes through Redraw.
class TOzmiraFrame : public QWidget {
    Q_OBJECT

public:
    // Create: birthday 240 months before today, empty name, one month, no
    // view month and no curves yet.
    explicit TOzmiraFrame(QWidget* owner = nullptr);
    ~TOzmiraFrame() override;

    static TOzmiraFrame* CreateForPerson(QWidget* owner, const QString& name, TDateTime birthday,
                                         const QString& viewMonth);

    // These throw what Redraw throws; the caller reports it.
    void SetViewMonth(const QString& viewMonth);
    void SetBirthday(TDateTime birthday);
    void Redraw(const QString& viewMonth, TDateTime birthday, int months);

    void PrintChart(); // on the process-wide printer
    void PrintChart(QPrinter& printer); // throws; the job is aborted first

    // The page's line of name, birthday and shown range.
    QString InformationLine() const;

    TDateTime RangeStart() const { return m_rangeStart; }
    TDateTime RangeLast() const { return m_rangeLast; }
    const QString& ViewMonth() const { return m_viewMonth; }
    TDateTime Birthday() const;
    int Months() const;
    QString PersonName() const;
    TChartWidget& Chart() const;

    // The frame's state, and the frame made to show a state: a frame on
    // screen taken over by another person of the stack.
    TFrameState State() const;
    void Restore(const TFrameState& state);
    // The controls that take the focus with Tab, in their order.
    std::vector<QWidget*> TabStops() const;

    // Exports. Each throws TOzmiraError with the reason, and replaces an
    // existing file only once the new one is complete.
    // The chart as the screen shows it, scale times its size.
    QImage ChartImage(double scale) const;
    // PNG or SVG by the name's suffix.
    void SaveChartImage(const QString& path, double scale) const;
    // The printed page as a PDF file.
    void SavePrintedPage(const QString& path);
    // The values of the shown days as CSV.
    void SaveValues(const QString& path) const;
    // The chart's context menu: copy and the exports, each asking for a file.
    std::unique_ptr<QMenu> ExportMenu();

    // The printer every frame prints on, with the choices of its dialog.
    static QPrinter& Printer();

    // Tests make composing the printed page fail through this; empty in use.
    static void SetPrintComposeFault(std::function<void()> fault);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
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
    void PaintPanel(bool drawn);
    void FitTranslatedTexts();
    // The day read-out for the day under pos, as a tooltip.
    void ShowReadout(QPoint pos, QPoint globalPos);
    enum class TExport { Image, Pdf, Csv };
    void SaveWithDialog(TExport kind);
    struct TPrintedPage;
    TPrintedPage ComposePage(QPrinter& printer) const;
    void DrawPage(QPainter& painter, const TPrintedPage& page) const;

    std::unique_ptr<Ui::TOzmiraFrame> m_ui;
    TDateTime m_rangeStart = 0;
    TDateTime m_rangeLast = 0;
    QString m_viewMonth;
    bool m_drawn = false;
    TDateTime m_drawnBirthday = 0;
    std::optional<TDateTime> m_readoutDay;
};
