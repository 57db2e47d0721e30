#pragma once

#include "frame/ChartPicture.h"
#include "frame/FrameState.h"

#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QPrinter;

// Where the printed page puts things on a landscape page of W x H device
// pixels.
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

// Everything the program puts out of one chart: the picture for the
// clipboard, PNG and SVG files, the printed page on any printer or as a
// PDF file, and the values as CSV. Drawn from a state on a surface, the
// way a frame of that state shows it, with or without a frame.
// The savers throw TOzmiraError with the reason, and replace an existing
// file only once the new one is complete.
class TChartOutput {
    Q_DECLARE_TR_FUNCTIONS(TChartOutput)

public:
    TChartOutput(const TFrameState& state, const TChartSurface& surface);
    // The same with the state's picture already drawn (a frame's own),
    // which spares drawing it again.
    TChartOutput(const TFrameState& state, const TChartPicture& picture);

    // The page's line of name, birthday and shown range.
    QString InformationLine() const;
    // The chart as the screen shows it, scale times its size.
    QImage Image(double scale) const;
    // PNG or SVG by the name's suffix.
    void SaveImage(const QString& path, double scale) const;
    // The printed page; the printer's orientation is handed back after.
    // Throws, and then the job is aborted first.
    void Print(QPrinter& printer) const;
    // The printed page as a PDF file.
    void SavePrintedPage(const QString& path) const;
    // The values of the shown days.
    void SaveValues(const QString& path) const;

    // Tests make composing the printed page fail through this; empty in use.
    static void SetPrintComposeFault(std::function<void()> fault);

private:
    struct TPrintedPage;
    TPrintedPage ComposePage(QPrinter& printer) const;
    void DrawPage(QPainter& painter, const TPrintedPage& page) const;

    TFrameState m_state;
    TChartPicture m_picture;
};
