#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace fuzzsupport {

// A mutator that knows JSON: half of the time it parses the input and replaces one value with a
// value of another kind (a number out of every range, a text, a list, an object, a copy of another
// part, a list grown by a copy of its own item). Byte mutations seldom turn "type":"graph" into
// "type":5 or a count into 1e20; this does so at once, and the byte mutations go on beside it.
namespace json_mutator {

using nlohmann::json;

inline void Collect(json& node, std::vector<json*>& out) {
    if (out.size() >= 4096) {
        return;
    }
    out.push_back(&node);
    if (node.is_structured()) {
        for (auto& child : node) {
            Collect(child, out);
        }
    }
}

inline json Replacement(std::mt19937& rng, const std::vector<json*>& nodes) {
    static const json kValues[] = {0,
                                   -1,
                                   1,
                                   2147483647,
                                   -2147483648LL,
                                   2147483648LL,
                                   4294967296LL,
                                   1e20,
                                   -1e20,
                                   1e300,
                                   0.5,
                                   -0.0,
                                   8e55,
                                   nullptr,
                                   true,
                                   "",
                                   "x",
                                   "#ff0000",
                                   "ui://Showcase/Button",
                                   json::array(),
                                   json::array({1, 2}),
                                   json::object()};
    const std::size_t pick = rng() % (std::size(kValues) + 2);
    if (pick < std::size(kValues)) {
        return kValues[pick];
    }
    // A copy of another part of the document.
    return *nodes[rng() % nodes.size()];
}

inline bool MutateDocument(json& doc, std::mt19937& rng) {
    std::vector<json*> nodes;
    Collect(doc, nodes);
    if (nodes.empty()) {
        return false;
    }
    json& target = *nodes[rng() % nodes.size()];
    if (target.is_array() && !target.empty() && rng() % 3 == 0) {
        // Grows a list by copies of one of its items.
        const json item = target[rng() % target.size()];
        const std::size_t copies = 1 + rng() % 4;
        for (std::size_t i = 0; i < copies; ++i) {
            target.push_back(item);
        }
        return true;
    }
    target = Replacement(rng, nodes);
    return true;
}

}  // namespace json_mutator

// Mutates data[prefix, size) as one JSON document (or, with lines, one of its lines), keeping
// the first prefix bytes.
inline std::size_t MutateJson(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                              unsigned seed, std::size_t prefix = 0, bool lines = false) {
    using nlohmann::json;
    std::mt19937 rng(seed);
    if (rng() % 2 == 0 || size <= prefix) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::string text(reinterpret_cast<const char*>(data) + prefix, size - prefix);
    std::string out;
    if (lines) {
        std::vector<std::string> all;
        std::size_t at = 0;
        for (std::size_t eol = text.find('\n'); eol != std::string::npos;
             at = eol + 1, eol = text.find('\n', at)) {
            all.push_back(text.substr(at, eol - at));
        }
        all.push_back(text.substr(at));
        std::string& line = all[rng() % all.size()];
        json doc = json::parse(line, nullptr, false);
        if (doc.is_discarded() || !json_mutator::MutateDocument(doc, rng)) {
            return LLVMFuzzerMutate(data, size, maxSize);
        }
        line = doc.dump(-1, ' ', false, json::error_handler_t::replace);
        for (std::size_t i = 0; i < all.size(); ++i) {
            out += (i > 0 ? "\n" : "") + all[i];
        }
    } else {
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !json_mutator::MutateDocument(doc, rng)) {
            return LLVMFuzzerMutate(data, size, maxSize);
        }
        out = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    if (prefix + out.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data + prefix, out.data(), out.size());
    return prefix + out.size();
}

}  // namespace fuzzsupport
