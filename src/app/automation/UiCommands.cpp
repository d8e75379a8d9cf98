/*
 * Lets a script look at the interface and use it. ResolvePath walks from the root down a path of
 * child names, PathOf builds such a path back from an object, and DescribeObject turns an object
 * and its descendants into JSON; most commands combine these. Taps, keys and controller buttons go
 * through the shell's Tap and Nav and so take the route of player input, while "page" and
 * "preview" change the object tree directly. The controller state and the screenshot target are
 * shared with their handlers and last from one command to the next.
 */
#include <cmath>
#include <limits>
#include <memory>

#include "app/AppShell.h"
#include "app/automation/Commands.h"
#include "platform/render/NavInput.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/NavKey.h"
#include "platform/ui/Transition.h"
#include "platform/ui/UIPackage.h"
#include "windows/WindowFocus.h"

namespace automation {

namespace {

// Splits at '/' and at '.', and drops empty parts: "/Main//playBtn" gives Main and playBtn, and an
// empty path gives no parts. A name that itself contains one of these characters cannot be reached
// by path.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : path) {
        if (ch == '/' || ch == '.') {
            if (!cur.empty()) {
                parts.push_back(cur);
            }
            cur.clear();
        } else {
            cur += ch;
        }
    }
    // The last part has no separator after it, so it is added here.
    if (!cur.empty()) {
        parts.push_back(cur);
    }
    return parts;
}

// Climbs from the object to the top and puts each name in front: "playBtn" first, then
// "Main/playBtn". The topmost object is left out, so the root itself gives an empty path and the
// result can be handed to ResolvePath. Among siblings of the same name the path does not tell
// which one was meant.
std::string PathOf(const ui::GObject* o) {
    std::string path;
    for (; o != nullptr && o->parent() != nullptr; o = o->parent()) {
        path = o->name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// The path of the button the windows' focus ring is on, null when none shows it.
nlohmann::json FocusAnswer(AppShell& shell) {
    const ui::GButton* b = window_focus::FocusedButton(shell.root());
    return b != nullptr ? nlohmann::json(PathOf(b)) : nlohmann::json(nullptr);
}

// Rounds to one decimal, so 12.34 becomes 12.3, which keeps answers short and steady against float
// noise.
nlohmann::json Point(ui::Vec2 p) {
    return {std::round(p.x * 10) / 10, std::round(p.y * 10) / 10};
}

}  // namespace

// An empty path gives the root. The reference points into the live tree and holds only while the
// object stays there, so handlers resolve the path anew for each command.
ui::GObject& ResolvePath(AppShell& shell, const std::string& path) {
    ui::GObject* current = &shell.root();
    std::string walked;
    for (const auto& name : SplitPath(path)) {
        // An object that is not a component has no children to search. It gives null here and ends
        // in the same error as an unknown name.
        auto* com = dynamic_cast<ui::GComponent*>(current);
        ui::GObject* next = com != nullptr ? com->FindChild(name) : nullptr;
        if (next == nullptr) {
            // Names the part that failed and how far the walk came: "Main/foo" with no foo reports
            // "foo" in "Main", and a wrong first part reports "(root)".
            throw CommandError("no object \"" + name + "\" in \"" +
                               (walked.empty() ? std::string("(root)") : walked) + "\"");
        }
        walked += (walked.empty() ? "" : "/") + name;
        current = next;
    }
    return *current;
}

// A depth of 0 describes the object alone, a positive depth that many levels below it, and a
// negative depth everything. Members such as scale, rotation, layer, text and icon appear only
// when they differ from the plain case, so a missing one means the default.
nlohmann::json DescribeObject(const ui::GObject& o, int depth) {
    nlohmann::json j;
    j["name"] = o.name();
    j["type"] = ui::ObjectTypeName(o.type());
    j["path"] = PathOf(&o);
    j["xy"] = Point(o.xy());
    j["size"] = Point(o.size());
    const ui::Rect g = o.TransformRect({0, 0, o.width(), o.height()}, nullptr);
    j["global"] = {std::round(g.x * 10) / 10, std::round(g.y * 10) / 10,
                   std::round(g.width * 10) / 10, std::round(g.height * 10) / 10};
    // The same test "tap" makes on its target, so an object shown here as not visible is refused
    // there.
    j["visible"] = o.onStageVisible();
    j["alpha"] = std::round(o.alpha() * 1000) / 1000;
    j["touchable"] = o.touchable();
    j["grayed"] = o.grayed();
    if (o.scaleX() != 1 || o.scaleY() != 1) {
        j["scale"] = {o.scaleX(), o.scaleY()};
    }
    if (o.rotation() != 0) {
        j["rotation"] = o.rotation();
    }
    if (o.renderLayer() != 0) {
        j["layer"] = o.renderLayer();
    }
    if (!o.text().empty()) {
        j["text"] = o.text();
    }
    if (!o.icon().empty()) {
        j["icon"] = o.icon();
    }
    // The ink is the rectangle of the drawn text, which can differ from the object's size. It is
    // left out for a field without text, where there is nothing to measure.
    if (const auto* t = dynamic_cast<const ui::GTextField*>(&o);
        t != nullptr && !o.text().empty()) {
        const ui::Rect ink = o.TransformRect(t->InkRect(), nullptr);
        j["ink"] = {std::round(ink.x * 10) / 10, std::round(ink.y * 10) / 10,
                    std::round(ink.width * 10) / 10, std::round(ink.height * 10) / 10};
        j["fontSize"] = t->DrawnFontSize();
        if (t->format().outline > 0) {
            j["outline"] = t->format().outline;
        }
    }
    if (const auto* b = dynamic_cast<const ui::GButton*>(&o)) {
        j["selected"] = b->selected();
    }
    if (const auto* p = dynamic_cast<const ui::GProgressBar*>(&o)) {
        j["value"] = p->value();
        j["min"] = p->min();
        j["max"] = p->max();
    }
    // A full sweep of 1 is the plain case and is left out; only a partly drawn shape reports it.
    if (const auto* graph = dynamic_cast<const ui::GGraph*>(&o);
        graph != nullptr && graph->sweep() < 1) {
        j["sweep"] = std::round(graph->sweep() * 1000) / 1000;
    }
    if (const auto* l = dynamic_cast<const ui::GList*>(&o)) {
        j["numItems"] = l->numItems();
    }
    if (const auto* com = dynamic_cast<const ui::GComponent*>(&o)) {
        if (!com->controllers().empty()) {
            nlohmann::json cs = nlohmann::json::object();
            for (const auto& c : com->controllers()) {
                // Maps each controller's name to its current page, the value that "page" reads and
                // sets.
                cs[c->name()] = c->selectedPage();
            }
            j["controllers"] = cs;
        }
        // Gathers only the running transitions, and the member is left out when there are none. A
        // script can wait for a window to settle by advancing until "playing" is gone.
        nlohmann::json playing = nlohmann::json::array();
        for (const auto& t : com->transitions()) {
            if (t->isPlaying()) {
                playing.push_back(t->name());
            }
        }
        if (!playing.empty()) {
            j["playing"] = playing;
        }
        if (depth != 0) {
            nlohmann::json children = nlohmann::json::array();
            for (const auto& child : com->children()) {
                // A negative depth is passed on as -1 and never runs out. Otherwise it drops by
                // one per level: 2 at the object, 1 at its children, 0 at theirs.
                children.push_back(DescribeObject(*child, depth < 0 ? -1 : depth - 1));
            }
            j["children"] = children;
        } else {
            // Where the depth ends, the count tells that there is more below.
            j["numChildren"] = com->numChildren();
        }
    }
    return j;
}

namespace {
// Deeper than any tree the game builds; -1 asks for everything.
constexpr std::int64_t kMaxTreeDepth = 10000;
// A tap lands within this distance of the screen, in design pixels.
constexpr double kMaxCoordinate = 100000;

float CoordinateArg(const nlohmann::json& c, const char* name) {
    const double v = NumberArg(c, name, 0);
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. 100000 passes and 100001 does not. The test comes before the narrowing to float.
    if (!(v >= -kMaxCoordinate && v <= kMaxCoordinate)) {
        throw CommandError(std::string("\"") + name + "\" must lie within " +
                           std::to_string(static_cast<int>(kMaxCoordinate)) + " of the screen");
    }
    return static_cast<float>(v);
}
}  // namespace

void RegisterUiCommands(ScriptRunner& runner, AppShell& shell) {
    runner.Register(
        "tree",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            ui::GObject& o = ResolvePath(shell, StringArg(c, "path", ""));
            // Without "depth" the whole tree is described. The range of -1 to 10000 makes the cast
            // to int lossless.
            return {{"tree", DescribeObject(o, static_cast<int>(IntegerArg(c, "depth", -1, -1,
                                                                           kMaxTreeDepth)))}};
        },
        "{\"path\":\"Main\",\"depth\":-1} the tree below an object (the root by default)");

    runner.Register(
        "object",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            // Required here because an empty path would quietly describe the root.
            if (!c.contains("path")) {
                throw CommandError("\"path\" is required");
            }
            return {{"object", DescribeObject(ResolvePath(shell, StringArg(c, "path", "")), 0)}};
        },
        "{\"path\":\"Main/playBtn\"} one object's state");

    runner.Register(
        "tap",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            ui::GRoot& root = shell.root();
            ui::Vec2 at;
            ui::GObject* target = nullptr;
            if (c.contains("path")) {
                // A path wins over "x" and "y" when both are given.
                target = &ResolvePath(shell, StringArg(c, "path", ""));
                if (!target->onStageVisible()) {
                    throw CommandError("\"" + PathOf(target) + "\" is not visible");
                }
                // The middle is taken in the object's own coordinates and then converted, so its
                // scale and rotation count. An object of 200 by 80 is tapped at its local point
                // (100, 40).
                at = target->LocalToGlobal({target->width() * 0.5f, target->height() * 0.5f});
            } else if (c.contains("x") && c.contains("y")) {
                at = {CoordinateArg(c, "x"), CoordinateArg(c, "y")};
            } else {
                throw CommandError("a tap needs \"path\" or \"x\" and \"y\"");
            }
            // A real touch: whatever lies on top at that point takes it, as a finger would.
            ui::GObject* hit = root.HitTest(at);
            // The bounds are those of int, so any touch id that passes survives the cast.
            const int id = static_cast<int>(IntegerArg(
                c, "touch", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            shell.Tap(id, at);
            nlohmann::json answer = {{"at", Point(at)}, {"hit", hit ? PathOf(hit) : ""}};
            if (target != nullptr) {
                bool reached = false;
                // The touch may land on something inside the target, such as a button's label, so
                // the target counts as reached when it is the hit object or one of its ancestors.
                for (const ui::GObject* o = hit; o != nullptr; o = o->parent()) {
                    reached = reached || o == target;
                }
                if (!reached) {
                    // The tap has been delivered by now, so this error reports where it went and
                    // does not undo it. A tap by coordinates has no target and skips the check;
                    // its answer names whatever was hit.
                    throw CommandError(hit == nullptr
                                           ? "the tap on \"" + PathOf(target) +
                                                 "\" reached nothing touchable"
                                           : "the tap on \"" + PathOf(target) + "\" hit \"" +
                                                 PathOf(hit) + "\" instead");
                }
            }
            return answer;
        },
        "{\"path\":\"Main/playBtn\"} or {\"x\":320,\"y\":568} taps (touch down and up)");

    runner.Register(
        "key",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            const std::string name = StringArg(c, "key", "");
            const auto key = ui::NavKeyFromName(name);
            if (!key) {
                throw CommandError("\"" + name +
                                   "\" is no key (up, down, left, right, accept, cancel, "
                                   "action1 to action4, menu)");
            }
            // Sent before FocusAnswer is asked, so the answer shows the focus after the key has
            // worked.
            const bool taken = shell.Nav(*key);
            return {{"taken", taken}, {"focus", FocusAnswer(shell)}};
        },
        "{\"key\":\"up\"} a key of the keyboard or gamepad, as the window reports it "
        "(up, down, left, right, accept, cancel, action1 to action4, menu, next, previous)");

    // The controller's path: the button goes down and up through the same code as a real one.
    auto pads = std::make_shared<render::Gamepads>();
    // The handler shares ownership of the Gamepads object, so one object serves all "pad" commands
    // and keeps its state between them.
    runner.Register(
        "pad",
        [&shell, pads](const nlohmann::json& c) -> nlohmann::json {
            const std::string name = StringArg(c, "button", "");
            const auto button = render::ButtonFromName(name);
            if (!button) {
                throw CommandError("\"" + name +
                                   "\" is no controller button (a, b, x, y, back, start, "
                                   "leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright)");
            }
            bool taken = false;
            // Nav stands on the left of || on purpose: the other way round, a key already taken
            // would keep later ones from being sent. The callback refers to the local taken and is
            // valid only during this call.
            pads->Press(*button, 0,
                        [&shell, &taken](ui::NavKey key) { taken = shell.Nav(key) || taken; });
            return {{"taken", taken}, {"focus", FocusAnswer(shell)}};
        },
        "{\"button\":\"a\"} a game controller button pressed and let go (SDL's names: a, b, "
        "dpup …)");

    runner.Register(
        "page",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            // The cast gives null for an object that is not a component, which is then reported as
            // a bad path.
            auto* com =
                dynamic_cast<ui::GComponent*>(&ResolvePath(shell, StringArg(c, "path", "")));
            if (com == nullptr) {
                throw CommandError("\"path\" must name a component");
            }
            ui::Controller* ctl = com->FindController(StringArg(c, "controller", ""));
            if (ctl == nullptr) {
                throw CommandError("no controller \"" + StringArg(c, "controller", "") + "\"");
            }
            // Without "page" the command only reads. With it, the name is checked first, so an
            // unknown page leaves the controller as it was.
            if (c.contains("page")) {
                const std::string page = StringArg(c, "page", "");
                if (!ctl->HasPage(page)) {
                    throw CommandError("no page \"" + page + "\"");
                }
                ctl->selectedPage(page);
            }
            return {{"page", ctl->selectedPage()}, {"index", ctl->selectedIndex()}};
        },
        "{\"path\":\"Main\",\"controller\":\"tab\",\"page\":\"list\"} reads or sets a page");

    runner.Register(
        "preview",
        [&shell](const nlohmann::json& c) -> nlohmann::json {
            const std::string package = StringArg(c, "package", "Game");
            const std::string component = StringArg(c, "component", "");
            if (component.empty()) {
                throw CommandError("\"component\" is required");
            }
            // The package is loaded from the assets folder only when it is not registered yet, so
            // repeated previews do not load it again.
            if (ui::UIPackage::GetByName(package) == nullptr &&
                ui::UIPackage::AddPackage(shell.options().assets + "/ui/" + package) == nullptr) {
                throw CommandError("no package \"" + package + "\"");
            }
            auto object = ui::UIPackage::CreateObject(package, component);
            if (!object) {
                throw CommandError("no component \"" + component + "\" in \"" + package + "\"");
            }
            ui::GRoot& root = shell.root();
            // Named before it is added, so the answer's path is "preview" and the other commands
            // can address its children below that. Each call adds another child of this name.
            object->name("preview");
            // Ownership moves to the root here; from now on only the returned pointer is used.
            ui::GObject* shown = root.AddChild(std::move(object));
            // Placed as the game places its windows: filling the screen, centred.
            shown->SetSize(root.width(), root.height());
            // When the pivot serves as anchor, the position is that of the pivot and the middle of
            // the root is used: (320, 568) for a root of 640 by 1136. Otherwise the position is
            // the top left corner, 0 and 0.
            shown->SetXY(shown->pivotAsAnchor() ? root.width() * 0.5f : 0.f,
                         shown->pivotAsAnchor() ? root.height() * 0.5f : 0.f);
            // The language page is set before a transition is played, so the animation starts with
            // the right texts. A component without a language controller is shown as it is.
            if (auto* com = shown->asCom(); com != nullptr && c.contains("language")) {
                if (ui::Controller* lang = com->FindController("language")) {
                    lang->selectedPage(StringArg(c, "language", ""));
                }
            }
            if (auto* com = shown->asCom(); com != nullptr && c.contains("play")) {
                // A name that fits no transition is passed over without an error.
                if (ui::Transition* t = com->FindTransition(StringArg(c, "play", ""))) {
                    t->Play();
                }
            }
            return {{"path", PathOf(shown)}};
        },
        "{\"package\":\"Game\",\"component\":\"MainWnd\",\"language\":\"French\",\"play\":"
        "\"show\"} builds a component on top of the screen, as a window is placed");

    // Built at the first shot and then reused. The unique_ptr sits inside a shared_ptr because
    // std::function needs a capture that can be copied.
    auto shots = std::make_shared<std::unique_ptr<render::Screenshot>>();
    // The scale the kept target was built for; 0 until there is one, which no valid "scale"
    // equals.
    auto shotScale = std::make_shared<int>(0);
    runner.Register(
        "screenshot",
        [&shell, shots, shotScale](const nlohmann::json& c) -> nlohmann::json {
            const std::string file = StringArg(c, "file", "");
            if (file.empty()) {
                throw CommandError("\"file\" is required");
            }
            // Multiplies the base size of 640 by 1136, so 2 gives a picture of 1280 by 2272.
            const int s = static_cast<int>(IntegerArg(c, "scale", 1, 1, 3));
            // The target has a fixed size, so a new scale replaces it: shots at 1, 1 and 2 build
            // two targets, the second shot reusing the first.
            if (!*shots || *shotScale != s) {
                *shots = std::make_unique<render::Screenshot>(640 * s, 1136 * s);
                *shotScale = s;
            }
            if (!(*shots)->Save(shell.root(), file)) {
                throw CommandError("cannot write \"" + file + "\"");
            }
            return {{"file", file}, {"size", {640 * s, 1136 * s}}};
        },
        "{\"file\":\"shot.png\",\"scale\":1} draws the screen offscreen and saves it as PNG");
}

}  // namespace automation
