#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {

class GComponent;
class GObject;

// What code asks of a designed component: a child (of a kind) at a path of names, a controller or
// an animation. Each required lookup of the window kit records one, under the package and component
// whose design holds it, so that one test can check every window against the package as shipped.
struct RequiredName {
    enum class What { Object, Controller, Transition };
    What what = What::Object;
    // Names from the component, '.'-separated; for controllers and animations the last name is
    // theirs and the names before it lead to the component that holds them.
    std::string path;
    // The kind asked for, for messages ("button"); objects only.
    std::string kind;
    bool (*matches)(const GObject&) = nullptr;

    bool operator<(const RequiredName& other) const;
};

class RequiredNames {
  public:
    using Key = std::pair<std::string, std::string>;  // package, component

    // Records that code needs name below from. The design that holds from is found by climbing
    // from inline parts to the component they were described in; components made in code are
    // not designs and record nothing.
    void Record(const GComponent& from, RequiredName name);
    const std::map<Key, std::vector<RequiredName>>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

    // Checks every entry against a fresh build of its component from the loaded packages, loading
    // the missing ones from packagesDir/<package>. One line per fault; empty when all is there.
    std::vector<std::string> Check(const std::string& packagesDir) const;

  private:
    std::map<Key, std::vector<RequiredName>> entries_;
};

}  // namespace ui
