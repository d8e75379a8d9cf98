// A headless run on the manual clock answers a script the same way every time, also where the
// game reads the wall clock: the online gift's countdown on the home screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace {

// The gift's label read every 100 ms for three seconds after the home screen came.
std::vector<std::string> GiftLabels(const char* name) {
    const testsupport::TempDir dir(name);
    std::vector<std::string> lines = {R"({"cmd":"advance","ms":2500})"};
    for (int i = 0; i < 30; ++i) {
        lines.emplace_back(R"({"cmd":"advance","ms":100})");
        lines.emplace_back(R"({"cmd":"object","path":"MainWnd/libaoBtn","id":1})");
    }
    const testsupport::HeadlessSession run = testsupport::RunScriptLines(dir, lines);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> labels;
    for (const auto& answer : run.answers) {
        if (answer.value("id", 0) == 1) {
            labels.push_back(answer["object"].value("text", "<no text>"));
        }
    }
    return labels;
}

}  // namespace

TEST(ManualClockEndToEnd, TheSameScriptShowsTheSameGiftCountdownInEveryRun) {
    const std::vector<std::string> first = GiftLabels("manual-clock-1");
    const std::vector<std::string> second = GiftLabels("manual-clock-2");
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first, second);
    // The countdown moves on as the game time passes each whole second (readings at 2.6 s,
    // 2.7 s … 5.5 s), not wherever the wall clock's second happened to turn.
    std::vector<std::size_t> changes;
    for (std::size_t i = 1; i < first.size(); ++i) {
        if (first[i] != first[i - 1]) {
            changes.push_back(i);
        }
    }
    EXPECT_EQ(changes, (std::vector<std::size_t>{4, 14, 24}))
        << first.front() << " … " << first.back();
}
