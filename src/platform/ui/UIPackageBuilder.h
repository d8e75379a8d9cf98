#pragma once

// The builder behind UIPackage, private to the package reader: it turns component descriptions
// into objects. Its parts: UIPackageBuilder.cpp (components, children, instances),
// UIPackageCommon.cpp (the members every object has), UIPackageWidgets.cpp (the members of each
// kind), UIPackageGears.cpp (controllers and what binds to them), UIPackageTransitions.cpp.

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/CheckedNumber.h"
#include "platform/ui/GObject.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Gear.h"
#include "platform/ui/PackageItem.h"
#include "platform/ui/Transition.h"
#include "platform/ui/TweenValue.h"
#include "platform/ui/Types.h"
#include "platform/ui/UIPackage.h"

namespace ui {

class Controller;
class GButton;
class GComponent;
class GGraph;
class GImage;
class GList;
class GLoader;
class GProgressBar;

namespace detail {

using nlohmann::json;

// What one package may ask for (docs/ui-package-format.md, "Limits").
constexpr int kMaxNesting = 16;
constexpr int kMaxRenderLayer = 1000;
constexpr int kMaxListItems = 1000;
// Places, sizes and the other plain numbers of a package (progress values aside) stay within
// this; text is drawn from 1 to kMaxFontSize pixels.
constexpr float kMaxMagnitude = 1e6f;
constexpr float kMaxFontSize = 1000;
// Progress values are whole-number counts of something; they stay exact and fit a float.
constexpr double kMaxWhole = 1e15;
// Objects one instantiation of a component may make, its list items included.
constexpr long long kMaxObjects = 10000;
// Objects the check of a whole package may make, one component after the other.
constexpr long long kMaxPackageObjects = 100000;

// How many objects building a component makes, counted from the descriptions the way the builder
// builds them (UIPackageBudget.cpp). Counts stop at kOverBudget. A used component that is over
// the budget is left out of its user and counts nothing; a list whose item is over the budget,
// or leads back to a component being counted, puts its user over the budget too.
class BuildCost {
  public:
    static constexpr long long kOverBudget = kMaxObjects + 1;
    long long Component(const UIPackage& package, std::string_view name, int depth);

  private:
    long long Children(const UIPackage& package, const json& desc, int depth);
    long long ListItems(const UIPackage& package, const json& desc, const UIPackage& ownPackage,
                        const json& own);
    std::map<std::string, long long, std::less<>> counted_;
};

// What one instantiation shares between the builders of its nested components.
struct BuildState {
    // The components being built, outermost first, to catch a component that contains itself.
    std::vector<std::string> building;
    BuildCost cost;
};

// Builds objects from descriptions. In checking mode (while a package loads) every fault is
// logged; later builds of the same description stay quiet, since the fault was reported once.
class PackageBuilder {
  public:
    PackageBuilder(const UIPackage& package, bool report)
        : package_(package), report_(report), state_(std::make_shared<BuildState>()) {}
    PackageBuilder(const UIPackage& package, bool report, std::shared_ptr<BuildState> state)
        : package_(package), report_(report), state_(std::move(state)) {}

    int errors() const { return errors_; }
    // The objects one instantiation of the component would make (above kMaxObjects when it is
    // not built).
    long long CostOf(std::string_view name) {
        state_->cost = BuildCost{};
        return state_->cost.Component(package_, name, 0);
    }

    std::unique_ptr<GObject> BuildComponentByName(std::string_view name, int depth);

  private:
    // Common members and lookups (UIPackageCommon.cpp).
    void Fault(const std::string& where, const std::string& what);

    static std::string ChildWhere(const std::string& name) { return "child \"" + name + "\""; }
    // A value as a message shows it: a list or an object by its kind only (however deep it is).
    static std::string Shown(const json& v) {
        return v.is_primitive() ? v.dump() : v.is_array() ? "a list" : "an object";
    }

    // A member of the given kind; a value of another kind is one fault. Numbers go through the
    // checked conversions, so one that does not fit the type is a fault too, never a wrapped or
    // undefined value.
    template <class T>
    bool Read(const json& j, const char* key, T& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end())
            return false;
        if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) {
                out = it->get<bool>();
                return true;
            }
        } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
            if (it->is_number()) {
                std::optional<T> v;
                if constexpr (std::is_integral_v<T>) {
                    v = engine::JsonInteger<T>(*it);
                } else if constexpr (std::is_same_v<T, float>) {
                    v = engine::JsonFloat(*it);
                    if (v && std::fabs(*v) > kMaxMagnitude)
                        v.reset();
                } else {
                    v = it->get<double>();
                    if (std::fabs(*v) > kMaxWhole)
                        v.reset();
                }
                if (v) {
                    out = *v;
                    return true;
                }
                Fault(where, std::string("\"") + key + "\" is out of range: " + it->dump());
                return false;
            }
        } else {
            try {
                out = it->get<T>();
                return true;
            } catch (const json::exception&) {
            }
        }
        Fault(where, std::string("\"") + key + "\" has the wrong kind of value");
        return false;
    }

    // A whole number in [lo, hi]; anything else is one fault and leaves `out` as it was.
    bool ReadInteger(const json& j, const char* key, int lo, int hi, int& out,
                     const std::string& where);

    // An option written as a word ("column", "percent"); an unknown word is one fault and leaves
    // the option as it was.
    template <class E>
    bool ReadNamed(const json& j, const char* key, const std::map<std::string, E>& names,
                   const char* what, E& out, const std::string& where) {
        std::string word;
        if (!Read(j, key, word, where))
            return false;
        auto it = names.find(word);
        if (it == names.end()) {
            Fault(where, std::string("unknown ") + what + " \"" + word + "\"");
            return false;
        }
        out = it->second;
        return true;
    }

    // [number, number], both within kMaxMagnitude.
    static bool JsonVec2(const json& j, Vec2& out);
    bool ReadVec2(const json& j, const char* key, Vec2& out, const std::string& where);
    bool ReadColor(const json& j, const char* key, Color& out, const std::string& where);
    // Item URLs in data may be plain names of this package.
    std::string FullURL(const std::string& url) const;
    PackageItemPtr LookupImage(const std::string& url, const std::string& where);
    void ReadCommon(GObject& o, const json& d, const std::string& where);
    void ReadComponentProps(GComponent& com, const json& d, const std::string& where);

    // Components, children and instances (UIPackageBuilder.cpp).
    std::unique_ptr<GObject> MakeComponentObject(const json& desc);
    void BuildComponent(GComponent& com, const json& desc, int depth, bool fileRoot);
    std::unique_ptr<GObject> BuildChild(const json& d, int depth);
    std::unique_ptr<GObject> Instantiate(const std::string& src, int depth,
                                         const std::string& where);
    void BindGroups(GComponent& com, const std::vector<std::pair<GObject*, const json*>>& built);

    // The members of each kind of object (UIPackageWidgets.cpp).
    void ReadInstanceOverrides(GObject& o, const json& d, const std::string& where);
    void ReadButton(GButton& b, const json& d, const std::string& where);
    void ReadProgressRange(GProgressBar& bar, const json& d, const std::string& where);
    void ReadProgressValues(GProgressBar& bar, const json& d, const std::string& where);
    void ReadList(GList& list, const json& d, const std::string& where);
    void ReadGraph(GGraph& g, const json& d, const std::string& where);
    void ReadImage(GImage& img, const json& d, const std::string& where);
    static AlignType ParseAlign(const std::string& s);
    static VertAlignType ParseVAlign(const std::string& s);
    void ReadLoader(GLoader& l, const json& d, const std::string& where);
    void ReadText(GTextField& t, const json& d, const std::string& where);

    // Controllers, radio buttons and gears (UIPackageGears.cpp).
    void BuildControllers(GComponent& com, const json& list);
    // Radio buttons tied to a page of the parent's controller: "button": {"controller", "page"}.
    void BindRadioButtons(GComponent& com,
                          const std::vector<std::pair<GObject*, const json*>>& built);
    int PageIndex(const Controller& c, const std::string& key);
    void BindGears(GComponent& com, GObject& child, const json& d);
    bool ReadGearState(GearType type, const json& v, GearState& s, const std::string& where);

    // Transitions (UIPackageTransitions.cpp).
    void BuildTransitions(GComponent& com, const json& list);
    bool ReadKeyValue(TransitionProp prop, const json& v, const Controller* controller,
                      TweenValue& out, const std::string& where);

    const UIPackage& package_;
    bool report_;
    int errors_ = 0;
    std::string component_;
    std::shared_ptr<BuildState> state_;
};

}  // namespace detail
}  // namespace ui
