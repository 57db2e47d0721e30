#pragma once

#include "Biorhythm.h"

// The names the program shows for the curves, by curve index, and for the
// days of the week from Sunday, in UTF-8.
inline constexpr const char* kCurveTitles[kCurveCount] = {"体力", "情绪", "智力", "综合"};
inline constexpr const char* kWeekdayNames[7] = {"星期日", "星期一", "星期二", "星期三",
                                                 "星期四", "星期五", "星期六"};
