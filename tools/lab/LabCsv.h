#pragma once

#include <string>

#include "LevelRun.h"
#include "PlayerDays.h"

namespace lab {

// The lab's tables as CSV: a header line and one line per row, each ending in a newline.
std::string LevelHeader();
std::string LevelRow(const std::string& profile, const LevelResult& r);
std::string DayLevelHeader();
std::string DayLevelRows(const PlayerRun& run, int player);
std::string DaySummaryHeader();
std::string DaySummaryRows(const PlayerRun& run, int player);
std::string ThemeHeader();
std::string ThemeRows(const PlayerRun& run, int player);

}  // namespace lab
