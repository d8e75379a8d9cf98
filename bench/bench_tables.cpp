// Loading a table and looking rows up: the parse runs once per table, the lookups while lists of
// tasks and achievements are drawn.

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/LanguageManager.h"
#include "foundation/LgeLib.h"
#include "foundation/LoadLocalTable.h"

namespace {

// Builds a tab-separated table: a title line, a header line, then one row per id with ten language
// cells. Each cell carries the row number, so no text repeats within a column.
std::string LanguageText(int rows) {
    std::string text =
        "titles\nID\tEnglish\tChineseSimplified\tChineseTraditional\tRussian\tFrench\t"
        "Spanish\tJapanese\tArabic\tKorean\tPortuguese\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        text += n + "\tComplete " + n + " levels\t完成" + n + "关\t完成" + n + "關\tПройдите " + n +
                "\tTerminez " + n + "\tCompleta " + n + "\t" + n + "クリア\tأكمل " + n + "\t" + n +
                " 클리어\tComplete " + n + "\n";
    }
    return text;
}

void UseText(const std::string& text) {
    // The lambda keeps its own copy of the text, because callers pass a temporary. It ignores the
    // requested name and answers every table with this text.
    LoadLocalTable::SetTextProvider(
        [text](const std::string&) -> std::optional<std::string> { return text; });
}

void BM_LoadLanguageTable(benchmark::State& state) {
    UseText(LanguageText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // Drops the loaded table, so that each iteration parses it again.
        LanguageManager::ResetInstance();
        benchmark::DoNotOptimize(LanguageManager::GetDatas().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Removes the made-up table again, so that later benchmarks do not read it.
    LoadLocalTable::SetTextProvider({});
    LanguageManager::ResetInstance();
}
BENCHMARK(BM_LoadLanguageTable)->Arg(100)->Arg(1000);

void BM_GetSingleDataForChina(benchmark::State& state) {
    UseText(LanguageText(static_cast<int>(state.range(0))));
    LanguageManager::ResetInstance();
    // The text of the last row, 完成99关 for 100 rows, is the farthest one for a search from the
    // front.
    const std::string last = "完成" + std::to_string(state.range(0) - 1) + "关";
    for (auto _ : state) {
        benchmark::DoNotOptimize(LanguageManager::GetSingleDataForChina(last));
    }
    LoadLocalTable::SetTextProvider({});
    LanguageManager::ResetInstance();
}
BENCHMARK(BM_GetSingleDataForChina)->Arg(100)->Arg(1000);

void BM_LgeLibFormat(benchmark::State& state) {
    for (auto _ : state) {
        // The lookup by language and the building of the argument list are timed along with the
        // formatting.
        benchmark::DoNotOptimize(LgeLib::Format(LgeLib::UnlockDesc["French"], {"500"}));
    }
}
BENCHMARK(BM_LgeLibFormat);

}  // namespace
