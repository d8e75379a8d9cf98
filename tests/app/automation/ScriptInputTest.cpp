/*
 * Checks how the script runner deals with input it cannot use: damaged lines, numbers out of
 * range, stored text that is not UTF-8, and a folder given as the script. Some tests run the built
 * program and look at its exit status, signal and answers; the others call the argument check or a
 * runner directly. A bad line must give an error in valid JSON and must not stop the lines after
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/automation/ScriptRunner.h"
#include "support/HeadlessRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRepro = fs::path(PELMORA_TEST_DATA_DIR) / "repro";

// Lines the runner answers: everything but blank lines and comments.
size_t CommandLines(const fs::path& script) {
    std::ifstream in(script, std::ios::binary);
    size_t n = 0;
    std::string line;
    while (std::getline(in, line)) {
        // A line of only spaces, tabs or a carriage return finds no position and counts 0; that
        // test comes first, so the index is never used without one. "  # note" finds the # at 2
        // and counts 0 as well.
        const auto first = line.find_first_not_of(" \t\r");
        n += first != std::string::npos && line[first] != '#' ? 1 : 0;
    }
    return n;
}

}  // namespace

// Scripts that once aborted the session or converted an absurd number with undefined
// behaviour: every line is answered with JSON, the bad ones with an error, and the run goes on.
TEST(ScriptInput, EveryDamagedLineGetsAnAnswer) {
    struct Case {
        const char* file;
        const char* failingError;  // part of the error of the first answer
    };
    const Case cases[] = {
        {"script-binary-garbage.txt", "not a JSON line"},
        {"script-unquoted-cyrillic-word.txt", "not a JSON line"},
        {"script-malformed-line-non-ascii.txt", "not a JSON line"},
        {"script-advance-step-huge.txt", "\"step\" must be a whole number"},
        {"script-tree-depth-huge.txt", "\"depth\" must be a whole number"},
        {"script-tap-touch-huge.txt", "\"touch\" must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const testsupport::TempDir dir("script-input");
        const auto s = testsupport::RunHeadless((kRepro / c.file).string(), dir.File("data"));
        // No signal means that the program ended by itself and did not crash.
        EXPECT_EQ(s.signal, 0);
        EXPECT_EQ(s.status, 1) << "a failed line makes the run fail, it does not end it";
        EXPECT_TRUE(s.allJson);
        ASSERT_EQ(s.answers.size(), CommandLines(kRepro / c.file));
        // The default is the opposite of what is expected, so an answer without "ok" fails here.
        // The loop below defaults to false for the same reason.
        EXPECT_FALSE(s.answers[0].value("ok", true));
        EXPECT_NE(s.answers[0].value("error", "").find(c.failingError), std::string::npos)
            << s.answers[0].dump();
        // Whatever follows the damaged line still runs.
        for (size_t i = 1; i < s.answers.size(); ++i) {
            EXPECT_TRUE(s.answers[i].value("ok", false)) << s.answers[i].dump();
        }
    }
}

// A stored text that is not UTF-8 is answered with its bad bytes replaced.
TEST(ScriptInput, StoredTextThatIsNotUtf8IsAnsweredReplaced) {
    const testsupport::TempDir dir("script-store");
    const fs::path data = dir.File("data");
    // The run works on a copy, so the test data stays as it is.
    fs::copy(kRepro / "store-text-not-utf8", data, fs::copy_options::recursive);
    const auto s = testsupport::RunHeadless((data / "script.txt").string(), data.string());
    EXPECT_EQ(s.signal, 0);
    EXPECT_EQ(s.status, 0);
    ASSERT_EQ(s.answers.size(), 1u);
    // The three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(s.answers[0]["values"]["player"], "Jos\xEF\xBF\xBD") << s.lines[0];
}

TEST(ScriptInput, AFolderAsScriptIsAnUnreadableScript) {
    const testsupport::TempDir dir("script-folder");
    const auto s = testsupport::RunHeadless(dir.path(), dir.File("data"));
    // Status 2 sets a script that cannot be read apart from status 1, a run in which a line
    // failed.
    EXPECT_EQ(s.status, 2);
    EXPECT_TRUE(s.answers.empty());
}

TEST(ScriptInput, WholeNumberArgumentsAreCheckedBeforeUse) {
    struct Case {
        const char* json;
        bool ok;
        std::int64_t value;
    };
    // Checked with a default of 16 and a range of 0 to 100. A missing argument gives 16 and 3.9 is
    // cut to 3, while -1 and 101 fall just outside. 1e300 and 18446744073709551615 must be refused
    // before any conversion to a signed integer, and the text "3" is not taken as a number.
    const Case cases[] = {
        {R"({})", true, 16},
        {R"({"n":3})", true, 3},
        {R"({"n":3.9})", true, 3},
        {R"({"n":-1})", false, 0},
        {R"({"n":101})", false, 0},
        {R"({"n":1e300})", false, 0},
        {R"({"n":18446744073709551615})", false, 0},
        {R"({"n":"3"})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto command = nlohmann::json::parse(c.json);
        if (c.ok) {
            EXPECT_EQ(automation::IntegerArg(command, "n", 16, 0, 100), c.value);
        } else {
            EXPECT_THROW(automation::IntegerArg(command, "n", 16, 0, 100),
                         automation::CommandError);
        }
    }
}

TEST(ScriptInput, AnswersAreUtf8WhateverTheLineHeld) {
    automation::ScriptRunner runner;
    runner.Register(
        "echo",
        [](const nlohmann::json& c) -> nlohmann::json {
            return {{"said", c["text"]}};
        },
        "");
    // The parser's message quotes the cut character of the line.
    const std::string garbage = runner.RunLine("\xD0 \xFF\xFE");
    // With exceptions off, the parser marks bad input as discarded. It also rejects invalid UTF-8,
    // so raw bytes of the line copied into the answer would fail here.
    EXPECT_FALSE(nlohmann::json::parse(garbage, nullptr, false).is_discarded()) << garbage;
    const std::string fine = runner.RunLine(R"({"cmd":"echo","text":"Жена"})");
    EXPECT_EQ(nlohmann::json::parse(fine)["said"], "Жена");
}
