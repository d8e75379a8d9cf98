/*
 * Builds a component's controllers and ties other parts to their pages. BuildControllers creates
 * them from the data, BindRadioButtons links buttons to single pages, and BindGears gives an
 * object different property values for different pages. The last two look controllers up by name
 * in the component, so the controllers have to be built first. They resolve pages through
 * PageIndex, which takes a name or a number. A faulty entry is reported and the loop moves on to
 * the next, so one build can report several mistakes.
 */
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/PackageAnimation.h"
#include "platform/ui/UIPackageBuilder.h"

namespace ui::detail {

void PackageBuilder::BuildControllers(GComponent& com, const json& list) {
    if (!list.is_array()) {
        Fault("", "\"controllers\" must be a list");
        return;
    }
    for (const json& c : list) {
        std::string name;
        // The order of the tests matters: the entry must be known to be an object before a name is
        // read from it. There is no name to quote yet, so the fault is reported against the
        // component.
        if (!c.is_object() || !Read(c, "name", name, "") || name.empty()) {
            Fault("", "a controller needs a name");
            continue;
        }
        const std::string where = "controller \"" + name + "\"";
        // The first controller of a name wins. A second one is dropped, since gears, buttons and
        // transitions find controllers by name alone.
        if (com.FindController(name) != nullptr) {
            Fault(where, "is defined twice");
            continue;
        }
        auto controller = std::make_unique<Controller>(name);
        std::vector<std::string> pages;
        // An empty page list is refused as well, which keeps the upper bound for "selected" below
        // from falling to -1.
        if (!Read(c, "pages", pages, where) || pages.empty()) {
            Fault(where, "needs a list of page names");
            continue;
        }
        for (auto& p : pages)
            controller->AddPage(p);
        // Ownership moves to the component here, so the code after this line uses the returned
        // pointer and not the emptied unique_ptr.
        Controller* added = com.AddController(std::move(controller));
        int selected = 0;
        // Valid indices run from 0 to one less than the page count: with three pages, 2 is
        // accepted and 3 is a fault. Without the key the controller's own selection stays.
        if (ReadInteger(c, "selected", 0, added->pageCount() - 1, selected, where))
            added->selectedIndex(selected);
    }
}

// Radio buttons tied to a page of the parent's controller: "button": {"controller", "page"}.
void PackageBuilder::BindRadioButtons(GComponent& com,
                                      const std::vector<std::pair<GObject*, const json*>>& built) {
    // Takes pairs of a built child and the JSON it came from. A "button" object without
    // "controller" is normal, as it may hold only the settings that ReadButton handles, so it is
    // skipped without a fault.
    for (const auto& [child, d] : built) {
        auto b = d->find("button");
        if (b == d->end() || !b->is_object() || !b->contains("controller"))
            continue;
        const std::string where = ChildWhere(child->name());
        auto* button = dynamic_cast<GButton*>(child);
        std::string name;
        Read(*b, "controller", name, where);
        Controller* c = com.FindController(name);
        // One branch covers both failures, and a null button decides the message: a child that is
        // no button is reported as such even if the controller is missing too.
        if (button == nullptr || c == nullptr) {
            Fault(where, button ? "names a missing controller \"" + name + "\""
                                : "only buttons can be tied to a controller");
            continue;
        }
        // Stands in for an absent "page", so the button is tied to the first page. It is static
        // because the reference below must outlive the expression.
        static const json kFirstPage = 0;
        auto found = b->find("page");
        const json& page = found == b->end() ? kFirstPage : *found;
        // Texts are used as they are and other values go through Shown, so names and numbers share
        // one lookup by string.
        const int index = PageIndex(*c, page.is_string() ? page.get<std::string>() : Shown(page));
        if (index < 0) {
            Fault(where, "names a missing page " + Shown(page) + " of \"" + name + "\"");
            continue;
        }
        // Set whatever mode the data names, because a button tied to a page has to act as one
        // choice of a group.
        button->mode(ButtonMode::Radio);
        button->SetRelatedController(c, index);
    }
}

// Tries the key as a page name first, then as a zero-based number, and gives -1 if neither fits.
// With pages "up" and "down", "down" gives 1, "0" gives 0 and "2" gives -1. A page that is itself
// named "1" wins over the page at index 1.
int PackageBuilder::PageIndex(const Controller& c, const std::string& key) {
    const int byName = c.PageIndex(key);
    if (byName >= 0)
        return byName;
    try {
        size_t used = 0;
        const int n = std::stoi(key, &used);
        // The whole key must have been consumed, or "1st" would pass as page 1. Keys that are no
        // number or overflow an int make stoi throw, and they end in the same -1.
        if (used == key.size() && n >= 0 && n < c.pageCount())
            return n;
    } catch (const std::exception&) {
    }
    return -1;
}

void PackageBuilder::BindGears(GComponent& com, GObject& child, const json& d) {
    auto it = d.find("gears");
    if (it == d.end())
        return;
    // The component can carry gears of its own. In that case there is no child to name, and faults
    // are reported against the component.
    const std::string where = &child == &com ? std::string() : ChildWhere(child.name());
    if (!it->is_object()) {
        Fault(where, "\"gears\" must be an object");
        return;
    }
    static const std::map<std::string, GearType> kKinds = {
        {"display", GearType::Display}, {"xy", GearType::XY},     {"size", GearType::Size},
        {"look", GearType::Look},       {"text", GearType::Text}, {"icon", GearType::Icon}};
    for (const auto& [kind, gd] : it->items()) {
        auto k = kKinds.find(kind);
        if (k == kKinds.end()) {
            Fault(where, "unknown gear \"" + kind + "\"");
            continue;
        }
        std::string controllerName;
        if (!gd.is_object() || !Read(gd, "controller", controllerName, where)) {
            Fault(where, "gear \"" + kind + "\" needs a controller");
            continue;
        }
        Controller* c = com.FindController(controllerName);
        if (c == nullptr) {
            Fault(where,
                  "gear \"" + kind + "\" names a missing controller \"" + controllerName + "\"");
            continue;
        }
        // The gear is bound before its tween and pages are read, because those steps write
        // straight into it.
        Gear& gear = child.BindGear(k->second, c);
        if (auto tween = gd.find("tween"); tween != gd.end()) {
            // ReadGearTween hands its fault back as text, with an empty text for success. A bad
            // tween does not stop the pages from being read.
            if (const std::string fault = ReadGearTween(*tween, gear); !fault.empty())
                Fault(where, fault);
        }
        auto pages = gd.find("pages");
        if (pages == gd.end()) {
            Fault(where, "gear \"" + kind + "\" has no pages");
            continue;
        }
        // Display gears hold a plain list of the pages on which the object shows, while the other
        // kinds map each page to a value, so the two forms part here.
        if (k->second == GearType::Display) {
            std::vector<int> shown;
            if (!pages->is_array()) {
                Fault(where, "display gear pages must be a list");
                continue;
            }
            for (const json& p : *pages) {
                const std::string key = p.is_string() ? p.get<std::string>() : Shown(p);
                const int index = PageIndex(*c, key);
                if (index < 0) {
                    Fault(where, "display gear names a missing page \"" + key + "\" of \"" +
                                     controllerName + "\"");
                } else {
                    shown.push_back(index);
                }
            }
            // Pages that could not be found have been reported and left out; the remaining ones
            // still take effect.
            gear.SetDisplayPages(std::move(shown));
            continue;
        }
        if (!pages->is_object()) {
            Fault(where, "gear \"" + kind + "\" pages must map page to value");
            continue;
        }
        for (const auto& [key, value] : pages->items()) {
            // JSON object keys are texts, so a page given by number appears as "0" or "1" here and
            // relies on the number step of PageIndex.
            const int index = PageIndex(*c, key);
            if (index < 0) {
                Fault(where, "gear \"" + kind + "\" names a missing page \"" + key + "\" of \"" +
                                 controllerName + "\"");
                continue;
            }
            // Starts from the gear's default state, so that a value may give just some fields. A
            // look value of {"alpha": 0.5} keeps the default rotation, grayed and touchable.
            GearState s = gear.defaultState();
            if (!ReadGearState(k->second, value, s, where))
                continue;
            gear.SetState(index, s);
        }
    }
}

// Fills only the fields that belong to the gear's type and returns false when the value has the
// wrong form; the caller then sets no state for that page.
bool PackageBuilder::ReadGearState(GearType type, const json& v, GearState& s,
                                   const std::string& where) {
    auto vec2 = [](const json& j, Vec2& out) { return JsonVec2(j, out); };
    switch (type) {
        case GearType::XY:
            if (!vec2(v, s.xy)) {
                Fault(where, "xy gear values must be [x, y]");
                return false;
            }
            return true;
        case GearType::Size:
            // The short form [w, h] changes the size alone, while the object form can set size,
            // scale or both. A malformed array drops out of the if and reaches the shared fault
            // below.
            if (v.is_array()) {
                if (vec2(v, s.size))
                    return true;
            } else if (v.is_object()) {
                ReadVec2(v, "size", s.size, where);
                ReadVec2(v, "scale", s.scale, where);
                return true;
            }
            Fault(where, "size gear values must be [w, h] or {size, scale}");
            return false;
        case GearType::Look:
            if (!v.is_object()) {
                Fault(where, "look gear values must be objects");
                return false;
            }
            Read(v, "alpha", s.alpha, where);
            Read(v, "rotation", s.rotation, where);
            Read(v, "grayed", s.grayed, where);
            Read(v, "touchable", s.touchable, where);
            return true;
        case GearType::Text:
        case GearType::Icon:
            if (!v.is_string()) {
                Fault(where, "text and icon gear values must be texts");
                return false;
            }
            // Text and icon gears share one field. Icon values are completed to full URLs here, so
            // data can use plain item names.
            s.text = type == GearType::Icon ? FullURL(v.get<std::string>()) : v.get<std::string>();
            return true;
        case GearType::Display:
            // BindGears handles display gears itself and never passes them on to this method.
            return false;
    }
    return false;
}

}  // namespace ui::detail
