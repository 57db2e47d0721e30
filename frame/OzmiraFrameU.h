#pragma once

#include "DateRules.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;
class TChartWidget;
namespace Ui {
class TOzmiraFrame;
}

// Where PrintChart puts things on a landscape page of W x H device pixels.
struct TPrintPageGeometry {
    int marginX;      // W * 2.5 / 100, halves to even
    int marginY;      // H * 2.5 / 100, halves to even
    QPoint heading;   // top left
    QPoint infoLine;  // top left
    QRect chart;
    QPoint footer;    // top left
};
TPrintPageGeometry PrintPageGeometry(int pageWidth, int pageHeight, int headingWidth, int headingHeight,
                                     int infoLineHeight);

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

    void PrintChart();                  // on the process-wide printer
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

    // The printer every frame prints on, with the choices of its dialog.
    static QPrinter& Printer();

    // Tests make composing the printed page fail through this; empty in use.
    static void SetPrintComposeFault(std::function<void()> fault);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edtBirthdayChange();
    void updownChangingEx(int proposed);
    void FrameMouseDown();
    void Shape11MouseDown();
    void btnPrintClick();
    struct TPrintedPage;
    TPrintedPage ComposePage(QPrinter& printer) const;
    void DrawPage(QPainter& painter, const TPrintedPage& page) const;

    std::unique_ptr<Ui::TOzmiraFrame> m_ui;
    TDateTime m_rangeStart = 0;
    TDateTime m_rangeLast = 0;
    QString m_viewMonth;
};
