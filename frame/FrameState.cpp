/*
 * Holds a person's chart settings together with the outcome of the last redraw. Default sets a
 * birthday 240 months before today, and ForPerson fills in the person and redraws at once. Every
 * redraw path ends in the string_view overload, which computes the range before changing any
 * member.
 */
#include "frame/FrameState.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>

TFrameState TFrameState::Default()
{
    TFrameState state;
    state.birthday = AddMonths(CurrentDate(), -240);
    return state;
}

TFrameState TFrameState::ForPerson(const QString& name, TDateTime birthday, const QString& viewMonth)
{
    TFrameState state = Default();
    state.name = name;
    state.viewMonth = viewMonth;
    state.birthday = birthday;
    // Draws with the default months, so the state comes back drawn or the call throws.
    state.Redraw(state.months);
    return state;
}

void TFrameState::Redraw(int drawMonths)
{
    const QByteArray bytes = viewMonth.toUtf8();
    // The view points into bytes, which lives for the whole call.
    Redraw(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), drawMonths);
}

void TFrameState::Redraw(std::string_view viewMonthBytes, int drawMonths)
{
    // If this throws, none of the members below change, and the previous drawing stays.
    const TChartRange range = ComputeChartRange(viewMonthBytes, drawMonths);
    rangeStart = range.start;
    rangeLast = range.last;
    drawn = true;
    drawnBirthday = birthday;
    // The frame is shown only while at least one curve is active.
    shown = std::find(active.begin(), active.end(), true) != active.end();
}

void TFrameState::Refresh(const std::array<bool, kCurveCount>& lines, const QString& newViewMonth,
                          std::string_view viewMonthBytes)
{
    active = lines;
    viewMonth = newViewMonth;
    // Lines and view month are assigned before the redraw, so they stay even when it throws.
    Redraw(viewMonthBytes, months);
}

// In the frame's context, where the form had them.
QString PanelLabels::Birthday() { return QCoreApplication::translate("TOzmiraFrame", "生日:"); }
QString PanelLabels::Name() { return QCoreApplication::translate("TOzmiraFrame", "姓名:"); }
QString PanelLabels::Months() { return QCoreApplication::translate("TOzmiraFrame", "月数:"); }
