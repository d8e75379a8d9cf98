#pragma once

#include "puzzle/LevelPorts.h"

// The level logic's analytics port, reporting through AnalyseUtils.
class AnalyticsReports : public IAnalytics {
  public:
    void StartLevel(int lv) override;
};
