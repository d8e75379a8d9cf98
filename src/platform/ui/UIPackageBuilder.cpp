/*
 * Turns a component description into a tree of live objects. BuildComponentByName checks the
 * budget and creates the root, BuildComponent fills it, and BuildChild makes each child, going
 * back through BuildComponent for inline components or through Instantiate for a "src". Builders
 * of nested components share one BuildState, which holds the cost table and the stack of
 * components under construction. Children are all added before groups, gears and radio buttons are
 * bound, since those refer to siblings by name or to controllers.
 */
#include "platform/ui/UIPackageBuilder.h"

#include <algorithm>

#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GTextField.h"

namespace ui::detail {

// Returns nothing for an unknown name or a component over the budget. Only depth 0 clears the cost
// table; nested calls find their totals in it under the same name and depth. component_ names the
// component in hand and is put back on the way out.
std::unique_ptr<GObject> PackageBuilder::BuildComponentByName(std::string_view name, int depth) {
    const json* desc = package_.Description(name);
    if (desc == nullptr)
        return nullptr;
    const std::string saved = component_;
    component_ = std::string(name);
    // Each instantiation is counted afresh; one over the budget is not built at all. Nested in
    // another it is left out silently, since it reports itself when it is checked.
    if (depth == 0)
        state_->cost = BuildCost{};
    if (state_->cost.Component(package_, name, depth) > kMaxObjects) {
        if (depth == 0) {
            Fault("", "would build more than " + std::to_string(kMaxObjects) +
                          " objects and is left out");
        }
        component_ = saved;
        return nullptr;
    }
    // Pushed only after the budget check, so the early return above has nothing to pop.
    // Instantiate searches this stack for cycles.
    state_->building.push_back(package_.name() + "/" + component_);
    auto object = MakeComponentObject(*desc);
    auto* com = static_cast<GComponent*>(object.get());
    com->name(std::string(name));
    com->SetSource(package_.name(), std::string(name));
    BuildComponent(*com, *desc, depth, true);
    state_->building.pop_back();
    component_ = saved;
    return object;
}

std::unique_ptr<GObject> PackageBuilder::MakeComponentObject(const json& desc) {
    std::string type = "component";
    // A missing or unreadable "type" gives a plain component, and so does an unknown word, after a
    // fault. The result is therefore always some GComponent, which the callers' static_cast relies
    // on.
    if (!Read(desc, "type", type, ""))
        type = "component";
    if (type == "button")
        return std::make_unique<GButton>();
    if (type == "progress")
        return std::make_unique<GProgressBar>();
    if (type == "list")
        return std::make_unique<GList>();
    if (type != "component")
        Fault("", "unknown component type \"" + type + "\"");
    return std::make_unique<GComponent>();
}

// The order matters: controllers exist before the gears that follow them, and children before
// anything that binds to them. `built` pairs each child with its description by pointer, so `desc`
// must stay alive and unchanged throughout.
void PackageBuilder::BuildComponent(GComponent& com, const json& desc, int depth, bool fileRoot) {
    ReadCommon(com, desc, "");
    ReadComponentProps(com, desc, "");
    if (auto it = desc.find("controllers"); it != desc.end())
        BuildControllers(com, *it);
    std::vector<std::pair<GObject*, const json*>> built;
    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) {
            Fault("", "\"children\" must be a list");
        } else {
            for (const json& c : *it) {
                if (!c.is_object()) {
                    Fault("", "a child must be an object");
                    continue;
                }
                auto child = BuildChild(c, depth);
                if (!child)
                    continue;
                // The component owns the child from here on; the raw pointer only serves the
                // binding steps below.
                GObject* raw = com.AddChild(std::move(child));
                built.emplace_back(raw, &c);
            }
        }
    }
    BindGroups(com, built);
    for (auto& [child, d] : built)
        BindGears(com, *child, *d);
    BindRadioButtons(com, built);
    // Gears on the component itself follow its own controllers (a tile's size switch).
    // Inline components' own gears belong to the parent, which binds them.
    if (fileRoot)
        BindGears(com, com, desc);
    if (auto* button = dynamic_cast<GButton*>(&com))
        ReadButton(*button, desc, "");
    if (auto* bar = dynamic_cast<GProgressBar*>(&com))
        ReadProgressRange(*bar, desc, "");
    if (auto* list = dynamic_cast<GList*>(&com))
        ReadList(*list, desc, "");
    // A progress bar gets its range before this call and its values after it; keep the three in
    // that order.
    com.ConstructExtension();
    if (auto* bar = dynamic_cast<GProgressBar*>(&com))
        ReadProgressValues(*bar, desc, "");
    // Comes after BindGears, so the children's gears are already bound when each controller is
    // applied.
    for (const auto& c : com.controllers())
        com.ApplyController(c.get());
    if (auto it = desc.find("transitions"); it != desc.end())
        BuildTransitions(com, *it);
}

// The name is read first because the faults that follow quote it. A non-empty "src" wins over
// "type"; a "src" of the wrong kind is a fault and leaves the choice to "type".
std::unique_ptr<GObject> PackageBuilder::BuildChild(const json& d, int depth) {
    std::string name;
    Read(d, "name", name, "");
    const std::string where = ChildWhere(name);
    std::string type;
    // A child whose kind cannot be read is left out with that one fault.
    if (d.contains("type") && !Read(d, "type", type, where))
        return nullptr;
    std::string src;
    Read(d, "src", src, where);
    std::unique_ptr<GObject> object;
    if (!src.empty()) {
        object = Instantiate(src, depth, where);
        if (!object)
            return nullptr;
    } else if (type == "graph") {
        object = std::make_unique<GGraph>();
    } else if (type == "image") {
        object = std::make_unique<GImage>();
    } else if (type == "loader") {
        object = std::make_unique<GLoader>();
    } else if (type == "text") {
        object = std::make_unique<GTextField>();
    } else if (type == "richtext") {
        object = std::make_unique<GRichTextField>();
    } else if (type == "group") {
        object = std::make_unique<GGroup>();
    } else if (type == "component" || type == "button" || type == "progress" || type == "list") {
        object = MakeComponentObject(d);
        auto* com = static_cast<GComponent*>(object.get());
        // An inline component has no name in the package, so its source is the component whose
        // description contains it.
        com->SetSource(package_.name(), component_);
        if (depth + 1 > kMaxNesting) {
            Fault(where, "is nested too deeply");
            return nullptr;
        }
        BuildComponent(*com, d, depth + 1, false);
    } else {
        Fault(where, type.empty() ? "has no type" : "has an unknown type \"" + type + "\"");
        return nullptr;
    }
    // For an instance this replaces the component's name, set by BuildComponentByName, with the
    // name it has in its parent.
    object->name(name);
    // Runs after the object is built, so members given on the child override those an instance
    // took from its component's description.
    ReadCommon(*object, d, where);
    switch (object->type()) {
        case ObjectType::Graph:
            ReadGraph(static_cast<GGraph&>(*object), d, where);
            break;
        case ObjectType::Image:
            ReadImage(static_cast<GImage&>(*object), d, where);
            break;
        case ObjectType::Loader:
            ReadLoader(static_cast<GLoader&>(*object), d, where);
            break;
        case ObjectType::Text:
        case ObjectType::RichText:
            ReadText(static_cast<GTextField&>(*object), d, where);
            break;
        default:
            break;
    }
    if (!src.empty())
        ReadInstanceOverrides(*object, d, where);
    return object;
}

std::unique_ptr<GObject> PackageBuilder::Instantiate(const std::string& src, int depth,
                                                     const std::string& where) {
    // With the limit at 16, a use at depth 15 still builds at depth 16, while one at depth 16 is
    // refused.
    if (depth + 1 > kMaxNesting) {
        Fault(where, "nests \"" + src + "\" too deeply (a component that contains itself?)");
        return nullptr;
    }
    std::string pkg = package_.name();
    std::string name = src;
    if (src.starts_with("ui://") && !UIPackage::SplitURL(src, pkg, name)) {
        Fault(where, "bad component URL \"" + src + "\"");
        return nullptr;
    }
    const UIPackage* other = UIPackage::GetByName(pkg);
    if (other == nullptr || other->Description(name) == nullptr) {
        Fault(where, "uses a missing component \"" + src + "\"");
        return nullptr;
    }
    // The used component reports its own faults when it is checked itself.
    const std::string key = pkg + "/" + name;
    // The stack is shared across packages, so a cycle such as A/x using B/y using A/x is caught at
    // the second A/x.
    if (std::find(state_->building.begin(), state_->building.end(), key) !=
        state_->building.end()) {
        Fault(where, "uses \"" + src + "\", which contains itself");
        return nullptr;
    }
    // The inner builder resolves plain names against the other package and keeps its own
    // component_. Passing state_ on is what lets it see the outer components and the cost table.
    PackageBuilder inner(*other, false, state_);
    return inner.BuildComponentByName(name, depth + 1);
}

void PackageBuilder::BindGroups(GComponent& com,
                                const std::vector<std::pair<GObject*, const json*>>& built) {
    for (const auto& [child, d] : built) {
        std::string group;
        if (!Read(*d, "group", group, ChildWhere(child->name())) || group.empty())
            continue;
        // Only children of the same component are searched, and all of them are in place by now,
        // so a child may name a group listed after it.
        GObject* g = com.FindChild(group);
        if (g == nullptr || g->type() != ObjectType::Group) {
            Fault(ChildWhere(child->name()), "names a missing group \"" + group + "\"");
            continue;
        }
        child->group(static_cast<GGroup*>(g));
    }
    // A second pass, because bounds are worked out from the members and a group may be listed
    // before them. A group with its own "size" keeps it.
    for (const auto& [child, d] : built) {
        if (child->type() == ObjectType::Group && !d->contains("size")) {
            static_cast<GGroup*>(child)->UpdateBounds();
        }
    }
}

}  // namespace ui::detail
