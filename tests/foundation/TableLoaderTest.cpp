/*
 * Tests how tab-separated table text becomes typed rows. A fixture feeds text to LoadLocalTable
 * through a provider, and RowManager, a table manager made for the tests, loads it on the first
 * lookup and serves the rows by list or by ID. The cases cover line ends, missing and surplus
 * cells, quoting, conversion errors, duplicate keys and tables that cannot be loaded. As the
 * manager and the provider outlive a single test, both are cleared between tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "foundation/LoadLocalTable.h"
#include "foundation/TableBaseManager.h"
#include "platform/engine/Log.h"
#include "support/EveryKindRow.h"

using engine::LogCapture;
using engine::LogType;

namespace {

using testsupport::Colour;
using Row = testsupport::EveryKindRow;

class RowManager : public TableManagerOf<RowManager, Row> {
  public:
    // This is the name the text provider is asked for, so it must equal the key that Use stores
    // its text under.
    std::string GetTableName() const override { return "Rows"; }
    TableRowType GetTableType() const override {
        return {"Row", &Row::Members(), [] { return std::make_unique<Row>(); }};
    }
};

class TableLoader : public ::testing::Test {
  protected:
    void SetUp() override { RowManager::ResetInstance(); }
    void TearDown() override {
        // The provider captures the fixture's this pointer, so it has to go before the fixture is
        // destroyed.
        LoadLocalTable::SetTextProvider({});
        RowManager::ResetInstance();
    }
    // Only swaps the text. Once rows have been loaded, RowManager has to be reset as well before
    // the new text counts.
    void Use(std::string text) {
        texts_["Rows"] = std::move(text);
        LoadLocalTable::SetTextProvider(
            [this](const std::string& name) -> std::optional<std::string> {
                const auto it = texts_.find(name);
                if (it == texts_.end()) {
                    // No value means there is no such table, which is different from a table with
                    // empty text.
                    return std::nullopt;
                }
                return it->second;
            });
    }
    std::map<std::string, std::string> texts_;
};

// The first line holds titles for people and is not matched to members; the second names the
// members, and rows start at the third.
const char* const kPlain =
    "id\tname\tcount\n"
    "ID\tName\tCount\n"
    "1\tone\t10\n"
    "2\ttwo\t20\n";

std::vector<std::pair<int, std::string>> Summary() {
    std::vector<std::pair<int, std::string>> out;
    for (const Row* row : RowManager::GetDatas()) {
        out.emplace_back(row->ID, row->Name.value_or("<none>") + "/" + std::to_string(row->Count));
    }
    return out;
}

}  // namespace

TEST_F(TableLoader, LineEndsAndBlankLinesDoNotChangeTheRows) {
    Use(kPlain);
    const auto expected = Summary();
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[1], (std::pair<int, std::string>{2, "two/20"}));

    // Windows line ends, bare carriage returns without a final line end, and a mixture with blank
    // lines before, between and after the rows.
    const char* variants[] = {
        "id\tname\tcount\r\nID\tName\tCount\r\n1\tone\t10\r\n2\ttwo\t20\r\n",
        "id\tname\tcount\rID\tName\tCount\r1\tone\t10\r2\ttwo\t20",
        "\n\nid\tname\tcount\n\nID\tName\tCount\n\n\n1\tone\t10\r\n\r\n2\ttwo\t20\n\n\n",
    };
    for (const char* text : variants) {
        // Makes each text load afresh, so that the comparison cannot pass on rows left over from
        // the previous one.
        RowManager::ResetInstance();
        Use(text);
        EXPECT_EQ(Summary(), expected) << text;
    }
}

TEST_F(TableLoader, ShortRowsKeepInitialValuesAndLongRowsIgnoreExtraCells) {
    Use("t\nID\tName\tCount\tSmall\n"
        "1\tshort\n"
        "2\tlong\t5\t6\t99\textra\n"
        "3\t\t\t4\n");
    LogCapture capture;
    const auto rows = RowManager::GetDatas();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(*rows[0]->Name, "short");
    EXPECT_EQ(rows[0]->Count, 0);
    EXPECT_EQ(rows[0]->Small, 0);
    EXPECT_EQ(rows[1]->Count, 5);
    EXPECT_EQ(rows[1]->Small, 6);
    // An empty cell leaves a text member without any string at all.
    EXPECT_FALSE(rows[2]->Name.has_value());
    // The empty cells before it still hold their places, so the 4 lands in the fourth column.
    EXPECT_EQ(rows[2]->Small, 4);
    EXPECT_EQ(capture.Count(LogType::Error), 0);
}

TEST_F(TableLoader, QuoteRulesOfTextCells) {
    // The results fit two steps: each pair of quotes becomes one, then an outer pair is stripped
    // if more than two characters remain. Five quotes become three and then one, while four become
    // two and stay that way. This differs from ordinary CSV, where four quotes mean one.
    const std::pair<const char*, const char*> cases[] = {
        {R"("""hi""")", R"("hi")"},
        {"plain words", "plain words"},
        {R"(")", R"(")"},
        {R"("")", R"(")"},
        {R"("""")", R"("")"},
        {R"("quoted")", "quoted"},
        {R"("a")", "a"},
        {R"(say ""hi"" now)", R"(say "hi" now)"},
        {R"(""""")", R"(")"},
    };
    for (const auto& [cell, expected] : cases) {
        EXPECT_EQ(LoadLocalTable::UnquoteText(cell), expected) << cell;
    }
    // The same cell is sent through a whole load, to show that text members do pass through
    // UnquoteText.
    Use(std::string("t\nID\tName\n1\t") + R"("""hi""")" + "\n");
    ASSERT_EQ(RowManager::GetDatas().size(), 1u);
    EXPECT_EQ(*RowManager::GetSingleData(1)->Name, "\"hi\"");
}

TEST_F(TableLoader, BadCellsLogTheirPlaceAndKeepTheRow) {
    Use("t\nID\tName\tCount\tSmall\tRatio\tWeight\tTint\n"
        "x1\tfirst\t70000\t256\t1.5\t-2.25e1\tGreen\n"
        "2\tsecond\t-3\t+7\tabc\t3,5\tPurple\n"
        "3\tthird\t65535\t255\t-0.5\t1e3\t7\n");
    LogCapture capture;
    const auto rows = RowManager::GetDatas();
    ASSERT_EQ(rows.size(), 3u);
    // Row and Column count from 1 and include the two heading lines, so the first data row is
    // Row=3. 70000 and 256 exceed the ranges of UInt16 and Byte, and -3 falls below an unsigned
    // one. Errors come row by row, and from left to right within a row.
    const std::vector<std::string> expected = {
        "表数据错误: Row=3 Column=1 Name=ID Want=Int32 Get=x1",
        "表数据错误: Row=3 Column=3 Name=Count Want=UInt16 Get=70000",
        "表数据错误: Row=3 Column=4 Name=Small Want=Byte Get=256",
        "表数据错误: Row=4 Column=3 Name=Count Want=UInt16 Get=-3",
        "表数据错误: Row=4 Column=5 Name=Ratio Want=Single Get=abc",
        "表数据错误: Row=4 Column=6 Name=Weight Want=Double Get=3,5",
        "表数据错误: Row=4 Column=7 Name=Tint Want=Colour Get=Purple",
    };
    std::vector<std::string> logged;
    for (const auto& e : capture.Entries()) {
        EXPECT_EQ(e.type, LogType::Error);
        logged.push_back(e.text);
    }
    EXPECT_EQ(logged, expected);

    // Even an unreadable ID does not discard the row: it keeps the initial 0, and the cells after
    // it are still read.
    EXPECT_EQ(rows[0]->ID, 0);
    EXPECT_EQ(*rows[0]->Name, "first");
    EXPECT_EQ(rows[0]->Count, 0);
    EXPECT_FLOAT_EQ(rows[0]->Ratio, 1.5f);
    EXPECT_DOUBLE_EQ(rows[0]->Weight, -22.5);
    EXPECT_EQ(rows[0]->Tint, Colour::Green);
    // A leading plus sign is accepted, which is why +7 is missing from the errors above.
    EXPECT_EQ(rows[1]->Small, 7);
    EXPECT_EQ(rows[1]->Ratio, 0.0f);
    EXPECT_EQ(rows[1]->Tint, Colour{});
    EXPECT_EQ(rows[2]->Count, 65535);
    EXPECT_EQ(rows[2]->Small, 255);
    // An enum cell may hold a number in place of a name: 7 reads as Blue.
    EXPECT_EQ(rows[2]->Tint, Colour::Blue);
}

TEST_F(TableLoader, UnknownNamesAndEmptyNamesShiftNothingButTheirOwnColumns) {
    // Empty variable names are dropped before numbering, so "Count" names column 2.
    Use("t\nID\t\tUnknown\tCount\n1\tx\t5\n");
    LogCapture capture;
    const Row* row = RowManager::GetSingleData(1);
    ASSERT_NE(row, nullptr);
    // With the empty name dropped, ID, Unknown and Count take cells 0, 1 and 2, so Count gets 5.
    // Had the gap kept its place, Count would point at a fourth cell that the row lacks and stay
    // 0. The unknown name uses up its cell without an error.
    EXPECT_EQ(row->Count, 5);
    EXPECT_FALSE(row->Name.has_value());
    EXPECT_EQ(capture.Count(LogType::Error), 0);
}

TEST_F(TableLoader, DuplicateKeysKeepBothRowsAndLookUpTheLater) {
    Use("t\nID\tName\n5\tearlier\n6\tother\n5\tlater\n");
    // The list keeps all three rows, whereas the lookup by ID holds one row per key and the last
    // one loaded wins.
    EXPECT_EQ(RowManager::GetDatas().size(), 3u);
    EXPECT_EQ(*RowManager::GetSingleData(5)->Name, "later");
    EXPECT_EQ(*RowManager::GetSingleData(6)->Name, "other");
    EXPECT_EQ(RowManager::GetSingleData(7), nullptr);
}

TEST_F(TableLoader, TooShortTablesLogAndLoadAgainOnTheNextLookup) {
    // The blank line does not count, which leaves two lines where at least three are needed.
    Use("titles\nID\tName\n\n");
    LogCapture capture;
    EXPECT_TRUE(RowManager::GetDatas().empty());
    EXPECT_EQ(RowManager::GetSingleData(1), nullptr);
    // Two lookups give two errors, since each of them tries the load again.
    ASSERT_EQ(capture.Count(LogType::Error), 2);
    EXPECT_EQ(capture.Entries()[0].text,
              "表格文件行数错误，【1】属性名称【2】变量名称【3-...】值：Rows");

    // The failed load is retried, so mended text is picked up without a restart.
    Use(kPlain);
    EXPECT_EQ(RowManager::GetDatas().size(), 2u);
}

TEST_F(TableLoader, EmptyTableNameIsRefused) {
    LogCapture capture;
    const TableRowType type{"Row", &Row::Members(), [] { return std::make_unique<Row>(); }};
    EXPECT_FALSE(LoadLocalTable::ProcessTable(type, "").has_value());
    // Exactly one entry: the empty name is refused before any loading could add a message of its
    // own.
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].text, "表名有问题");
    EXPECT_FALSE(LoadLocalTable::LoadTable("").has_value());
}

TEST_F(TableLoader, MissingTableFileIsOneClearError) {
    // Without a provider the loader turns to the table files, and the path it tried appears in the
    // error.
    LoadLocalTable::SetTextProvider({});
    LogCapture capture;
    const TableRowType type{"Row", &Row::Members(), [] { return std::make_unique<Row>(); }};
    EXPECT_FALSE(LoadLocalTable::ProcessTable(type, "NoSuchTable").has_value());
    // A missing file must not also be reported as a table with too few lines.
    EXPECT_EQ(capture.Count(LogType::Error), 1);
    EXPECT_TRUE(capture.Contains("tables/NoSuchTable"));
}
