// The list and map wrappers every stored list and map goes through.
//
// Input: one byte choosing the element types, then the stored text. Text that reads must write
// back to text that reads to the same values (a stored value survives a flush).
#include "foundation/Serialization.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "JsonMutator.h"
#include "support/StoredRecord.h"

namespace {

using testsupport::FastRecord;
using testsupport::Record;

// Reads the text, writes the values out and reads that again, then compares the two lists by
// value. The first text need not equal the written one, so spacing or number spelling may differ
// without a finding.
template <class T>
void List(const std::string& text) {
    std::vector<T> first;
    // Text the reader refuses ends the run quietly; only text it accepted has to survive the round
    // trip.
    if (!ListFromJson(text, first, "fuzzed list")) {
        return;
    }
    const std::string written = ListToJson(first);
    std::vector<T> second;
    // The order of the test matters: the lists are compared only once the written text has been
    // read, and a refusal of the wrapper's own output is itself a finding.
    if (!ListFromJson(written, second, "written list") || second != first) {
        fuzzsupport::Finding("a list read from text does not read back the same after writing");
    }
}

template <class K, class V>
void Map(const std::string& text) {
    OrderedMap<K, V> first;
    if (!MapFromJson(text, first, "fuzzed map")) {
        return;
    }
    const std::string written = MapToJson(first);
    OrderedMap<K, V> second;
    // Unlike List, this compares the second writing with the first as text, so a difference counts
    // when it shows in what would be stored.
    if (!MapFromJson(written, second, "written map") || MapToJson(second) != written) {
        fuzzsupport::Finding("a map read from text does not read back the same after writing");
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    // The 1 matches the single selector byte ahead of the JSON text; harnesses whose input is text
    // from its first byte pass 0.
    return fuzzsupport::MutateJson(data, size, maxSize, seed, 1, false);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without this, there is no selector to read and size - 1 would wrap to a huge length.
    if (size == 0) {
        return 0;
    }
    const std::string text = fuzzsupport::Text(data + 1, size - 1);
    // The remainder gives every byte value a case: 14 leaves 3 and reads a list of bool, 10 falls
    // to the default. A new case needs a larger divisor, which also changes the types that
    // existing inputs select.
    switch (data[0] % 11) {
        case 0:
            List<int>(text);
            break;
        case 1:
            List<std::string>(text);
            break;
        case 2:
            List<double>(text);
            break;
        case 3:
            List<bool>(text);
            break;
        case 4:
            List<std::int64_t>(text);
            break;
        case 5:
            Map<std::string, int>(text);
            break;
        case 6:
            Map<int, std::string>(text);
            break;
        case 7:
            Map<std::string, double>(text);
            break;
        case 8:
            List<Record>(text);
            break;
        case 9:
            List<FastRecord>(text);
            break;
        default:
            Map<int, FastRecord>(text);
            break;
    }
    return 0;
}
