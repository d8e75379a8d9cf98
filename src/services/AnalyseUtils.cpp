/*
 * Starts the analytics SDK from the signature answer and passes the game's reports on to it. Start
 * hands OnSignInfo to the request function given at construction; the answer fills _Sign first and
 * then, if it has at least three parts, starts the SDK. The reporting methods are static and touch
 * no state of the component, so callers need no instance.
 */
#include "services/AnalyseUtils.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/sdk/Analytics.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Values,
                                        [] { AnalyseUtils::_Sign.clear(); });

}  // namespace

void AnalyseUtils::Start() {
    if (requestSign_) {
        requestSign_(&AnalyseUtils::OnSignInfo);
    }
}

void AnalyseUtils::OnSignInfo(const std::string& str) {
    // An empty answer leaves _Sign as it was and starts nothing.
    if (str.empty()) {
        return;
    }
    std::vector<std::string> parts;
    std::size_t from = 0;
    // Splits at each bar and keeps empty pieces: "s|k|c" is cut at from = 0, 2 and 4 into three
    // parts, and "s" gives one. The last piece is pushed before the break, so parts is never empty
    // and parts[0] below always exists.
    for (;;) {
        const auto bar = str.find('|', from);
        parts.push_back(str.substr(from, bar == std::string::npos ? bar : bar - from));
        if (bar == std::string::npos) {
            break;
        }
        from = bar + 1;
    }
    _Sign = parts[0];
    // Without both a key and a channel the SDK would start unidentified; the signature is still
    // good for the error reports.
    if (parts.size() < 3) {
        engine::Log::Error("AnalyseUtils: the signature answer \"" + str +
                           "\" has no application key and channel; analytics is not started");
        return;
    }
    sdk::Analytics::Start(parts[1], parts[2]);
}

void AnalyseUtils::StartLevel(int lv) {
    sdk::Analytics::StartLevel(std::to_string(lv));
}

void AnalyseUtils::FinishLevel(int lv) {
    sdk::Analytics::FinishLevel(std::to_string(lv));
}

void AnalyseUtils::FailLevel(int lv) {
    sdk::Analytics::FailLevel(std::to_string(lv));
}

void AnalyseUtils::Event(const std::string& eve, const std::string& desc) {
    sdk::Analytics::Event(eve, desc);
}

void AnalyseUtils::Event(const std::string& eve, const std::string& desc,
                         const std::string& desc2) {
    sdk::Analytics::Event(eve, {{"Time", desc}, {"Score", desc2}});
}

void AnalyseUtils::StartModel(const std::string& _Model) {
    // An empty model sends no event.
    if (!_Model.empty()) {
        sdk::Analytics::Event("StartGame", {{"Model", _Model}});
    }
}

void AnalyseUtils::CloseWndEvent(const std::string& eve, const std::string& desc2,
                                 const std::string& desc3, const std::string& desc4,
                                 const std::string& desc5) {
    sdk::Analytics::Event(
        eve, {{"Score", desc2}, {"BestScore", desc3}, {"coin", desc4}, {"model", desc5}});
}

void AnalyseUtils::Use(const std::string& item, int amount, double price) {
    sdk::Analytics::Use(item, amount, price);
}
