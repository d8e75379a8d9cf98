/*
 * Forwards the number of the started level unchanged to AnalyseUtils.
 */
#include "flow/AnalyticsReports.h"

#include "services/AnalyseUtils.h"

void AnalyticsReports::StartLevel(int lv) {
    AnalyseUtils::StartLevel(lv);
}
