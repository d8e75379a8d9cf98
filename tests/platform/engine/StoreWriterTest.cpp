#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <thread>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoreWriter.h"
#include "support/TempDir.h"

namespace {

using engine::KeyValueStore;
using engine::StoreWriter;
using Problem = KeyValueStore::WriteProblem;

KeyValueStore::Batch Ints(std::initializer_list<std::pair<const char*, int>> values) {
    KeyValueStore::Batch batch;
    for (const auto& [key, value] : values) {
        batch.ints.emplace_back(key, value);
    }
    return batch;
}

class StoreWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        main = KeyValueStore::Open(path);
        ASSERT_NE(main, nullptr);
    }
    testsupport::TempDir dir{"store-writer"};
    const std::string path = dir.File("prefs.sqlite");
    std::unique_ptr<KeyValueStore> main;
};

// Batches handed over faster than the disk takes them are merged, the newer value winning, and
// each ticket is durable once its values are in the file.
TEST_F(StoreWriterTest, BatchesReachTheFileInOrderAndTheirTicketsBecomeDurable) {
    auto writer = StoreWriter::OnFile(path);
    ASSERT_NE(writer, nullptr);
    std::uint64_t last = 0;
    for (int i = 1; i <= 200; ++i) {
        const std::uint64_t ticket = writer->Submit(Ints({{"coins", i}, {"step", i % 7}}));
        EXPECT_GT(ticket, last);
        last = ticket;
        // The main thread reads on its own connection while the writer commits.
        const int seen = main->GetInt("coins", 0);
        EXPECT_TRUE(seen >= 0 && seen <= i) << seen;
    }
    EXPECT_TRUE(writer->Wait(last));
    EXPECT_TRUE(writer->Settled(last));
    EXPECT_GE(writer->durable(), last);
    EXPECT_EQ(main->GetInt("coins"), 200);
    EXPECT_EQ(main->GetInt("step"), 200 % 7);
    EXPECT_EQ(writer->problem(), Problem::None);
    EXPECT_GE(writer->timings().transactions, 1u);
}

// A batch the file refuses stays with the writer; the next attempt writes it together with what
// came meanwhile, and the failure's text is handed over once, to be logged by the main thread.
TEST_F(StoreWriterTest, ARefusedBatchWaitsForTheNextAttempt) {
    auto writer = StoreWriter::OnFile(path);
    ASSERT_NE(writer, nullptr);
    writer->SetBusyTimeoutMs(0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const std::uint64_t first = writer->Submit(Ints({{"coins", 50}, {"claimed", 1}}));
    EXPECT_FALSE(writer->Wait(first));
    EXPECT_TRUE(writer->Settled(first)) << "nothing is being tried";
    EXPECT_EQ(writer->problem(), Problem::Locked);
    EXPECT_NE(writer->TakeFailure(), "");
    EXPECT_EQ(writer->TakeFailure(), "") << "handed over once";

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const std::uint64_t second = writer->Submit(Ints({{"coins", 80}}));
    EXPECT_TRUE(writer->Wait(second));
    EXPECT_EQ(main->GetInt("coins"), 80);
    EXPECT_EQ(main->GetInt("claimed"), 1);
    EXPECT_EQ(writer->problem(), Problem::None);
}

// An empty hand-over only asks for another attempt at what is pending.
TEST_F(StoreWriterTest, AnEmptySubmitRetriesWhatIsPending) {
    auto writer = StoreWriter::OnFile(path);
    ASSERT_NE(writer, nullptr);
    writer->LimitPages(1);
    const std::uint64_t big = writer->Submit({{}, {{"board", std::string(64 * 1024, 'x')}}});
    EXPECT_FALSE(writer->Wait(big));
    EXPECT_EQ(writer->problem(), Problem::DiskFull);
    writer->LimitPages(1 << 20);
    EXPECT_EQ(writer->Submit({}), big);
    EXPECT_TRUE(writer->Wait(big));
    EXPECT_EQ(main->GetString("board").size(), 64u * 1024u);
}

// Closing the writer writes what it holds before the thread ends; a store in memory is written
// on the caller's thread at once.
TEST_F(StoreWriterTest, ClosingDrainsAndTheInlineFormWritesAtOnce) {
    {
        auto writer = StoreWriter::OnFile(path);
        ASSERT_NE(writer, nullptr);
        for (int i = 1; i <= 50; ++i) {
            writer->Submit(Ints({{"coins", i}}));
        }
    }
    EXPECT_EQ(main->GetInt("coins"), 50);

    auto memory = KeyValueStore::OpenInMemory();
    auto inlineWriter = StoreWriter::Inline(*memory);
    const std::uint64_t ticket = inlineWriter->Submit(Ints({{"coins", 7}}));
    EXPECT_EQ(inlineWriter->durable(), ticket);
    EXPECT_EQ(memory->GetInt("coins"), 7);
    // A ticket from a writer before this one is not waited for.
    EXPECT_TRUE(inlineWriter->Settled(ticket + 5));
}

}  // namespace
