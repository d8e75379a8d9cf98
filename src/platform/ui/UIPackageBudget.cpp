/*
 * Walks component descriptions recursively and adds up the objects they would produce, without
 * creating one. Component handles a named component and remembers its total, Children adds the
 * nested uses and inline parts, and ListItems multiplies the cost of one item and goes back into
 * Component for it. Sums are capped at kOver, so a huge description ends in the same small number
 * as one just over the limit. The skips here mirror those of PackageBuilder, so a child kind or
 * limit changed in one place has to change in the other.
 */
#include <algorithm>
#include <string>

#include "platform/engine/CheckedNumber.h"
#include "platform/ui/UIPackageBuilder.h"

namespace ui::detail {

namespace {

constexpr long long kOver = BuildCost::kOverBudget;

// Both arguments already lie between 0 and kOver, so the plain sum cannot overflow, and the cap
// keeps that true for the next call: 9000 + 3000 gives 10001.
long long Add(long long a, long long b) {
    return std::min(a + b, kOver);
}

bool IsType(const json& desc, std::string_view type) {
    auto it = desc.find("type");
    return it != desc.end() && it->is_string() && it->get_ref<const std::string&>() == type;
}

// The package and name a "src" or "defaultItem" names, relative to `package`; false when it names
// nothing loaded.
bool Resolve(const UIPackage& package, const json& desc, const char* key, const UIPackage*& found,
             std::string& name) {
    auto it = desc.find(key);
    if (it == desc.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return false;
    const auto& ref = it->get_ref<const std::string&>();
    std::string pkg = package.name();
    name = ref;
    if (ref.starts_with("ui://") && !UIPackage::SplitURL(ref, pkg, name))
        return false;
    found = UIPackage::GetByName(pkg);
    return found != nullptr && found->Description(name) != nullptr;
}

}  // namespace

long long BuildCost::Component(const UIPackage& package, std::string_view name, int depth) {
    const json* desc = package.Description(name);
    if (desc == nullptr)
        return 0;
    // Depth is part of the key because children past kMaxNesting are dropped, so the same
    // component can cost less deeper down. List items restart at depth 0; a list that is its own
    // item therefore meets its unfinished entry instead of recursing forever.
    const std::string key = package.name() + "/" + std::string(name) + "@" + std::to_string(depth);
    if (auto it = counted_.find(key); it != counted_.end())
        return it->second;
    // While it is counted, whatever leads back to it cannot be built.
    counted_[key] = kOver;
    long long n = Add(1, Children(package, *desc, depth));
    if (IsType(*desc, "list"))
        n = Add(n, ListItems(package, *desc, package, *desc));
    counted_[key] = n;
    return n;
}

long long BuildCost::Children(const UIPackage& package, const json& desc, int depth) {
    auto children = desc.find("children");
    if (children == desc.end() || !children->is_array())
        return 0;
    long long n = 0;
    for (const json& c : *children) {
        if (!c.is_object())
            continue;
        if (c.contains("src")) {
            const UIPackage* other = nullptr;
            std::string name;
            if (depth + 1 > kMaxNesting || !Resolve(package, c, "src", other, name))
                continue;
            const long long used = Component(*other, name, depth + 1);
            if (used >= kOver)
                continue;
            n = Add(n, used);
            // An instance may carry its own "numItems"; those items are added to the ones
            // Component has already counted from the list's own description.
            const json& own = *other->Description(name);
            if (IsType(own, "list"))
                n = Add(n, ListItems(package, c, *other, own));
            continue;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string())
            continue;
        const auto& t = type->get_ref<const std::string&>();
        if (t == "component" || t == "button" || t == "progress" || t == "list") {
            if (depth + 1 > kMaxNesting)
                continue;
            n = Add(n, Add(1, Children(package, c, depth + 1)));
            if (t == "list")
                n = Add(n, ListItems(package, c, package, c));
        } else if (t == "graph" || t == "image" || t == "loader" || t == "text" ||
                   t == "richtext" || t == "group") {
            n = Add(n, 1);
        }
    }
    return n;
}

// The items a list is filled with: its "numItems" copies of its "defaultItem", which comes from
// `desc` or else from the list's own description `own` (for an instance that overrides the count).
long long BuildCost::ListItems(const UIPackage& package, const json& desc,
                               const UIPackage& ownPackage, const json& own) {
    auto count = desc.find("numItems");
    if (count == desc.end())
        return 0;
    const auto items = engine::JsonInteger<int>(*count);
    if (!items || *items <= 0 || *items > kMaxListItems)
        return 0;
    const UIPackage* itemPackage = nullptr;
    std::string itemName;
    // The two lookups use different packages: a plain item name on the instance belongs to the
    // package using the list, one in the list's description to the package that defines it.
    if (!Resolve(package, desc, "defaultItem", itemPackage, itemName) &&
        !Resolve(ownPackage, own, "defaultItem", itemPackage, itemName)) {
        return 0;
    }
    // Each item is an instantiation of its own.
    const long long each = Component(*itemPackage, itemName, 0);
    if (each >= kOver)
        return kOver;
    // Dividing first tells whether the product fits. With 11 objects per item, 10001 / 11 is 909,
    // so 1000 items give kOver; with 3 per item the result is 3000.
    return each == 0 || *items <= kOver / each ? std::min(*items * each, kOver) : kOver;
}

}  // namespace ui::detail
