#pragma once

// How far an exported picture may be scaled: below the least, the chart's
// text and lines no longer fit a pixel; above the most, a picture of 101
// months outgrows what an image may hold.
inline constexpr double kLeastExportScale = 0.1;
inline constexpr double kMostExportScale = 16;
