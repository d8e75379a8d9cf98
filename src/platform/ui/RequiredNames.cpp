/*
 * Collects the names code looks up in designed components and later checks them against the
 * packages. Record climbs from the component that was asked to the top of its design, extends the
 * path to match, and files the name under that design's package and component. Check then builds
 * each filed component once and passes its names to CheckOne, gathering the faults as text.
 */
#include "platform/ui/RequiredNames.h"

#include <algorithm>
#include <tuple>

#include "platform/ui/GComponent.h"
#include "platform/ui/UIPackage.h"

namespace ui {

// The matcher takes no part in the order, so names alike in the other three fields count as one
// and the first recorded keeps its matcher.
bool RequiredName::operator<(const RequiredName& other) const {
    return std::tie(what, path, kind) < std::tie(other.what, other.path, other.kind);
}

namespace {

bool SameDesign(const GComponent& a, const GComponent& b) {
    return a.packageName() == b.packageName() && a.resourceName() == b.resourceName();
}

// The path up to the last name, and the last name.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
    // "panel.tabs" gives "panel" and "tabs"; a plain "tabs" gives an empty owner, which means the
    // component itself.
    const size_t cut = path.find_last_of("./");
    if (cut == std::string_view::npos)
        return {{}, path};
    return {path.substr(0, cut), path.substr(cut + 1)};
}

std::string WhatName(const RequiredName& name) {
    switch (name.what) {
        case RequiredName::What::Object:
            return name.kind;
        case RequiredName::What::Controller:
            return "controller";
        case RequiredName::What::Transition:
            return "animation";
    }
    return name.kind;
}

// One fault of a name against a freshly built component, or nothing.
std::string CheckOne(const GComponent& design, const RequiredName& name) {
    std::string missing = "has no " + WhatName(name) + " \"" + name.path + "\"";
    if (name.what == RequiredName::What::Object) {
        const GObject* found = design.FindChildByPath(name.path);
        if (found == nullptr)
            return missing;
        // Without a matcher, being found is enough, whatever the kind.
        if (name.matches != nullptr && !name.matches(*found)) {
            return "\"" + name.path + "\" is a " + ObjectTypeName(found->type()) + ", not a " +
                   name.kind;
        }
        return {};
    }
    const auto [owner, last] = SplitLast(name.path);
    const GComponent* holder = &design;
    if (!owner.empty()) {
        const GObject* o = design.FindChildByPath(owner);
        // The cast gives null both for an owner that wasn't found and for one that is not a
        // component, so either is reported as missing.
        holder = dynamic_cast<const GComponent*>(o);
    }
    if (holder == nullptr)
        return missing;
    const bool present = name.what == RequiredName::What::Controller
                             ? holder->FindController(last) != nullptr
                             : holder->FindTransition(last) != nullptr;
    return present ? std::string() : missing;
}

}  // namespace

void RequiredNames::Record(const GComponent& from, RequiredName name) {
    if (from.resourceName().empty())
        return;
    const GComponent* design = &from;
    std::string prefix;
    // Each step puts the part's name in front: looking up "x" in part "b" of part "a" files
    // "a.b.x". The climb ends at a parent of another design, or at none.
    while (design->parent() != nullptr && SameDesign(*design->parent(), *design)) {
        prefix = design->name() + "." + prefix;
        design = design->parent();
    }
    name.path = prefix + name.path;
    auto& list = entries_[{design->packageName(), design->resourceName()}];
    // Keeps the list sorted and free of duplicates; lower_bound gives the first entry not less
    // than the name, so if the name isn't less than it, the two are equal.
    auto at = std::lower_bound(list.begin(), list.end(), name);
    if (at == list.end() || name < *at)
        list.insert(at, std::move(name));
}

std::vector<std::string> RequiredNames::Check(const std::string& packagesDir) const {
    std::vector<std::string> faults;
    std::string unreadable;  // entries are sorted by package: one fault per missing package
    for (const auto& [key, names] : entries_) {
        const auto& [package, component] = key;
        const std::string where = "\"" + package + "/" + component + "\"";
        if (package == unreadable)
            continue;
        if (UIPackage::GetByName(package) == nullptr &&
            UIPackage::AddPackage(packagesDir + "/" + package) == nullptr) {
            faults.push_back("package \"" + package + "\" is not under " + packagesDir);
            unreadable = package;
            continue;
        }
        // Owns the build for this one pass; design points into it and must not outlive it.
        const std::unique_ptr<GObject> built = UIPackage::CreateObject(package, component);
        const GComponent* design = built ? built->asCom() : nullptr;
        if (design == nullptr) {
            faults.push_back(where + " is not a component of the package");
            continue;
        }
        for (const RequiredName& name : names) {
            std::string fault = CheckOne(*design, name);
            if (!fault.empty())
                faults.push_back(where + " " + fault);
        }
    }
    return faults;
}

}  // namespace ui
