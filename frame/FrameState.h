#pragma once

#include "core/Biorhythm.h"

#include <QSize>
#include <QString>

#include <array>
#include <string_view>

// Everything that defines a person's chart: what the settings panel holds
// and what the last redraw drew. A frame on screen shows one; the chart
// stack keeps one for every row, frame or not; output draws from one.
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

    // A new frame's: the birthday 240 months before today, nothing drawn.
    static TFrameState Default();
    // A person's, drawn over the view month; throws what Redraw throws.
    static TFrameState ForPerson(const QString& name, TDateTime birthday, const QString& viewMonth);

    // The one redraw rule: the birthday over drawMonths from the view
    // month (the spinner's value, or the one it proposes). Throws the
    // view month's fault and then changes nothing.
    void Redraw(int drawMonths);
    // The same with the view month already in UTF-8, as the stack works
    // it out once for every row.
    void Redraw(std::string_view viewMonthBytes, int drawMonths);
    // The refresh of the stack: the curve lines' flags and the view month,
    // kept even when the redraw fails, so later triggers fail alike.
    void Refresh(const std::array<bool, kCurveCount>& lines, const QString& newViewMonth,
                 std::string_view viewMonthBytes);
};

// The chart of a frame: its size, and the width at its left that the
// settings panel lies over, which the plot keeps clear of.
struct TChartSurface {
    QSize size;
    int leftReserve = 0;

    friend bool operator==(const TChartSurface&, const TChartSurface&) = default;
};

// The settings panel's labels, which the printed page repeats.
namespace PanelLabels {
QString Birthday();
QString Name();
QString Months();
} // namespace PanelLabels
