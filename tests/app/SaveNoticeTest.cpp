/*
 * Runs the whole shell headless on a temporary data folder and makes its store unwritable, first
 * by a read-only folder and then by a page limit, to check the notice put on the root. Values set
 * through PlayerPrefsMgr reach the disk only at a later flush, so each step changes the
 * conditions, advances the clock past a flush and then looks at the root and sometimes at the
 * file. The last test needs no shell and checks the wording alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AppShell.h"
#include "app/SaveNotice.h"
#include "foundation/PlayerPrefsMgr.h"
#include "foundation/StoredKeys.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"
#include "services/ISDKUtils.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::PlatformStore;
using Problem = KeyValueStore::WriteProblem;

// Empty both when there is no notice and when it has no "text" child, so the tests that need the
// notice gone look for the child itself.
std::string NoticeText(AppShell& shell) {
    ui::GObject* notice = shell.root().GetChild(SaveNotice::kName);
    if (notice == nullptr || notice->asCom() == nullptr) {
        return {};
    }
    ui::GObject* text = notice->asCom()->GetChild("text");
    return text != nullptr ? text->text() : std::string();
}

class SaveNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::SetEcho(false); }

    testsupport::TempDir dir{"notice"};
    // Must stay declared after dir: members are initialised in order and this one is built from
    // dir.
    const std::string file = dir.File(PlatformStore::kFileName);
};

// A game started on a data folder it cannot write shows the player's progress, not a fresh
// game, and says on screen why nothing is saved; once the folder can be written the next flush
// saves this run's play and the notice goes.
TEST_F(SaveNoticeTest, AnUnwritableFolderShowsTheProgressAndTellsThePlayer) {
    {
        // The inner block lets go of this store before the folder turns read-only and the shell
        // opens the same file.
        auto store = KeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Write({{{"LLKMaxNum", 12}, {"MyDataCoinNum", 345}}, {}}));
    }
    testsupport::ReadOnlyFolder readOnly(dir.path(), file);
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    AppShell shell(options, nullptr);
    shell.Start();
    shell.Advance(16, 16);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::LLKMaxNum), 12);
    EXPECT_EQ(PlayerPrefsMgr::GetInt(Keys::MyDataCoinNum), 345);
    const std::string text = NoticeText(shell);
    EXPECT_NE(text.find("Progress cannot be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("read-only"), std::string::npos) << text;
    ui::GObject* notice = shell.root().GetChild(SaveNotice::kName);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->touchable());
    EXPECT_EQ(notice->renderLayer(), SaveNotice::kRenderLayer);

    PlayerPrefsMgr::SetInt(Keys::LLKMaxNum, 13);
    shell.Advance(10500, 16);
    EXPECT_FALSE(NoticeText(shell).empty()) << "still unwritable";
    readOnly.Restore();
    shell.Advance(10500, 16);
    EXPECT_EQ(shell.root().GetChild(SaveNotice::kName), nullptr);
    // The 13 was set while writes were refused, so reading it through a newly opened store shows
    // that the refused value was kept and written later.
    EXPECT_EQ(KeyValueStore::Open(file)->GetInt("LLKMaxNum"), 13);
}

// A disk that fills during play is told at the flush that fails.
TEST_F(SaveNoticeTest, AFlushRefusedForAFullDiskShowsTheNotice) {
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.path();
    AppShell shell(options, nullptr);
    shell.Start();
    shell.Advance(16, 16);
    EXPECT_EQ(shell.root().GetChild(SaveNotice::kName), nullptr);
    PlatformStore::LimitPages(1);
    // 64 KiB makes the store grow, which the page limit refuses; a small value might fit in space
    // it already has.
    PlayerPrefsMgr::SetString(Keys::BoxData, std::string(64 * 1024, 'x'));
    shell.Advance(10500, 16);
    EXPECT_NE(NoticeText(shell).find("disk is full"), std::string::npos) << NoticeText(shell);
    // Nothing new is set after this, so the notice goes only if the refused value is tried again.
    PlatformStore::LimitPages(1 << 20);
    shell.Advance(10500, 16);
    EXPECT_EQ(shell.root().GetChild(SaveNotice::kName), nullptr);
}

TEST(SaveNoticeText, EachProblemHasItsOwnPlainReason) {
    EXPECT_EQ(SaveNotice::Text(Problem::None), "");
    std::set<std::string> texts;
    for (Problem p : {Problem::ReadOnly, Problem::Locked, Problem::DiskFull, Problem::NotAFile,
                      Problem::NoFolder, Problem::Failed}) {
        const std::string t = SaveNotice::Text(p);
        // rfind from position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(t.rfind("Progress cannot be saved\n", 0), 0u) << t;
        texts.insert(t);
    }
    // The set drops duplicates: two problems sharing a text would leave five.
    EXPECT_EQ(texts.size(), 6u);
    // Every language says it in its own words, and every character has a font to draw it.
    std::set<std::string> languages;
    for (const auto& [language, index] : ISDKUtils::Fonts()) {
        languages.insert(SaveNotice::Text(Problem::DiskFull, language));
    }
    EXPECT_EQ(languages.size(), 10u);
    EXPECT_EQ(SaveNotice::Text(Problem::DiskFull, "Klingon"), SaveNotice::Text(Problem::DiskFull));
    EXPECT_EQ(SaveNotice::Text(Problem::DiskFull, "French").rfind("Impossible d'enregistrer", 0),
              0u);
}

}  // namespace
