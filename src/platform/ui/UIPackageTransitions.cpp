/*
 * Builds a component's transitions, which animate properties along tracks of timed keys.
 * BuildTransitions resolves each track's target, property and, for page switches, controller, and
 * ReadKeyValue then converts the key values to suit that property. Targets and controllers are
 * looked up in the component, so children and controllers must exist before this runs. A bad key
 * costs its track, but the other tracks and the transition itself are kept. The finished
 * transition is handed to the component, and auto play is set up last.
 */
#include <limits>

#include "platform/ui/Controller.h"
#include "platform/ui/Easing.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/PackageAnimation.h"
#include "platform/ui/UIPackageBuilder.h"

namespace ui::detail {

void PackageBuilder::BuildTransitions(GComponent& com, const json& list) {
    if (!list.is_array()) {
        Fault("", "\"transitions\" must be a list");
        return;
    }
    static const std::map<std::string, TransitionProp> kProps = {
        {"xy", TransitionProp::XY},
        {"size", TransitionProp::Size},
        {"scale", TransitionProp::Scale},
        {"rotation", TransitionProp::Rotation},
        {"alpha", TransitionProp::Alpha},
        {"visible", TransitionProp::Visible},
        {"controller", TransitionProp::Controller},
        {"color", TransitionProp::Color}};
    for (const json& t : list) {
        std::string name;
        // Checks for an object before reading the name, and treats an empty name like a missing
        // one, since the name is what duplicates are checked by.
        if (!t.is_object() || !Read(t, "name", name, "") || name.empty()) {
            Fault("", "a transition needs a name");
            continue;
        }
        const std::string where = "transition \"" + name + "\"";
        if (com.FindTransition(name) != nullptr) {
            Fault(where, "is defined twice");
            continue;
        }
        auto transition = std::make_unique<Transition>(&com, name);
        if (auto labels = t.find("labels"); labels != t.end()) {
            // A label fault comes back as text and is only reported; the transition is still
            // built.
            if (const std::string fault = ReadTransitionLabels(*labels, *transition);
                !fault.empty())
                Fault(where, fault);
        }
        auto tracks = t.find("tracks");
        // Without a track list the new transition is dropped, as it has not been added to the
        // component yet. An empty list passes and gives a transition with no tracks.
        if (tracks == t.end() || !tracks->is_array()) {
            Fault(where, "needs a list of tracks");
            continue;
        }
        for (const json& tr : *tracks) {
            Transition::Track track;
            Read(tr, "target", track.target, where);
            // An empty or absent target means the component itself. Other names are looked up with
            // FindChild.
            GObject* target = track.target.empty() ? &com : com.FindChild(track.target);
            if (target == nullptr) {
                Fault(where, "animates a missing child \"" + track.target + "\"");
                continue;
            }
            std::string prop;
            Read(tr, "prop", prop, where);
            auto p = kProps.find(prop);
            if (p == kProps.end()) {
                Fault(where, "unknown property \"" + prop + "\"");
                continue;
            }
            track.prop = p->second;
            // Stays null except for controller tracks, where ReadKeyValue needs it to turn page
            // names into indices.
            const Controller* controller = nullptr;
            if (track.prop == TransitionProp::Controller) {
                Read(tr, "controller", track.controller, where);
                const GComponent* tc = target->asCom();
                // Only a component can own controllers, so a target of another kind ends in the
                // same fault as an unknown controller name.
                controller = tc ? tc->FindController(track.controller) : nullptr;
                if (controller == nullptr) {
                    Fault(where, "switches a missing controller \"" + track.controller + "\"");
                    continue;
                }
            }
            auto keys = tr.find("keys");
            if (keys == tr.end() || !keys->is_array() || keys->empty()) {
                Fault(where, "a track needs keys");
                continue;
            }
            // One bad key rejects the whole track, because a track that merely lost a key would
            // run a different animation. The break also stops further faults from the same track.
            bool ok = true;
            for (const json& k : *keys) {
                Transition::Key key;
                // The test for "value" is required before k["value"] below: on a const JSON
                // object, operator[] must not be used with a key that is absent.
                if (!k.is_object() || !Read(k, "time", key.time, where) || !k.contains("value")) {
                    Fault(where, "a key needs a time and a value");
                    ok = false;
                    break;
                }
                if (!ReadKeyValue(track.prop, k["value"], controller, key.value, where)) {
                    ok = false;
                    break;
                }
                Read(k, "tween", key.tween, where);
                std::string ease;
                if (Read(k, "ease", ease, where)) {
                    auto e = ParseEase(ease);
                    if (!e) {
                        // An unknown easing is milder than a bad value: it is reported, and the
                        // key stays in the track with the easing it was created with.
                        Fault(where, "unknown easing \"" + ease + "\"");
                    } else {
                        key.ease = *e;
                    }
                }
                // Keys are stored in the order of the data; nothing is sorted by time here.
                track.keys.push_back(key);
            }
            if (ok)
                transition->AddTrack(std::move(track));
        }
        // The component takes ownership, so later settings go through the returned pointer.
        Transition* added = com.AddTransition(std::move(transition));
        bool autoPlay = false;
        int times = 1;
        float delay = 0;
        // Times and delay are read even when auto play is off, so an out-of-range "times" is
        // reported either way. Absent keys leave one run without delay.
        ReadInteger(t, "times", -1, std::numeric_limits<int>::max(), times, where);
        Read(t, "delay", delay, where);
        // SetAutoPlay is called only for an explicit true; false and an absent key both leave the
        // transition as it was created.
        if (Read(t, "autoPlay", autoPlay, where) && autoPlay)
            added->SetAutoPlay(true, times, delay);
    }
}

// Packs the JSON forms into one TweenValue: pairs as two numbers, rotation and alpha as one,
// colours as a colour, and flags and pages as a float. On false, out is unchanged and the fault
// has been reported.
bool PackageBuilder::ReadKeyValue(TransitionProp prop, const json& v, const Controller* controller,
                                  TweenValue& out, const std::string& where) {
    switch (prop) {
        case TransitionProp::XY:
        case TransitionProp::Size:
        case TransitionProp::Scale:
            // JsonVec2 reports nothing itself, so the message below is the only one for a
            // malformed pair.
            if (Vec2 ab; JsonVec2(v, ab)) {
                out = TweenValue(ab.x, ab.y);
                return true;
            }
            Fault(where, "key values of this track must be [a, b]");
            return false;
        case TransitionProp::Rotation:
        case TransitionProp::Alpha:
            if (const auto f = engine::JsonFloat(v)) {
                out = TweenValue(*f);
                return true;
            }
            Fault(where, "key values of this track must be numbers");
            return false;
        case TransitionProp::Visible:
            if (v.is_boolean()) {
                // A flag travels as a number like other values: true becomes 1 and false becomes
                // 0.
                out = TweenValue(v.get<bool>() ? 1.0f : 0.0f);
                return true;
            }
            Fault(where, "visibility keys must be true or false");
            return false;
        case TransitionProp::Color:
            // A value that is no text and a text that does not parse both fall through to the same
            // fault.
            if (v.is_string()) {
                if (auto c = Color::Parse(v.get<std::string>())) {
                    out = TweenValue(*c);
                    return true;
                }
            }
            Fault(where, "colour keys must be \"#rrggbb\"");
            return false;
        case TransitionProp::Controller: {
            if (controller == nullptr) {
                Fault(where, "a switch key needs the track's controller");
                return false;
            }
            // Starts at -1 so that values which are neither integer nor text count as a missing
            // page. With two pages, 1 is accepted, while 2 and -1 are refused.
            int index = -1;
            if (v.is_number_integer()) {
                // An integer that does not fit an int also becomes -1 instead of wrapping round to
                // some valid page.
                index = engine::JsonInteger<int>(v).value_or(-1);
                if (index >= controller->pageCount())
                    index = -1;
            } else if (v.is_string()) {
                // Texts are matched as page names only, so "1" does not mean the page at index 1
                // here, unlike in gears.
                index = controller->PageIndex(v.get<std::string>());
            }
            if (index < 0) {
                Fault(where,
                      "switches \"" + controller->name() + "\" to a missing page " + Shown(v));
                return false;
            }
            // The index is stored as a float, so page 2 becomes 2.0.
            out = TweenValue(static_cast<float>(index));
            return true;
        }
    }
    return false;
}

}  // namespace ui::detail
