#include "platform/ui/UIPackage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/GButton.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GGroup.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/Transition.h"

namespace ui {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::vector<std::unique_ptr<UIPackage>>& Registry() {
    static std::vector<std::unique_ptr<UIPackage>> packages;
    return packages;
}

constexpr int kMaxNesting = 16;

// Builds objects from descriptions. In checking mode (while a package loads) every fault is
// logged; later builds of the same description stay quiet, since the fault was reported once.
class Builder {
  public:
    Builder(const UIPackage& package, bool report)
        : package_(package),
          report_(report),
          building_(std::make_shared<std::vector<std::string>>()) {}
    Builder(const UIPackage& package, bool report,
            std::shared_ptr<std::vector<std::string>> building)
        : package_(package), report_(report), building_(std::move(building)) {}

    int errors() const { return errors_; }

    std::unique_ptr<GObject> BuildComponentByName(std::string_view name, int depth) {
        const json* desc = package_.Description(name);
        if (desc == nullptr)
            return nullptr;
        const std::string saved = component_;
        component_ = std::string(name);
        building_->push_back(package_.name() + "/" + component_);
        auto object = MakeComponentObject(*desc);
        auto* com = static_cast<GComponent*>(object.get());
        com->name(std::string(name));
        com->SetSource(package_.name(), std::string(name));
        BuildComponent(*com, *desc, depth, true);
        building_->pop_back();
        component_ = saved;
        return object;
    }

  private:
    void Fault(const std::string& where, const std::string& what) {
        ++errors_;
        if (!report_)
            return;
        engine::Log::Error("ui package \"" + package_.name() + "\": component \"" + component_ +
                           "\"" + (where.empty() ? "" : ": " + where) + ": " + what);
    }

    static std::string ChildWhere(const std::string& name) { return "child \"" + name + "\""; }

    template <class T>
    bool Read(const json& j, const char* key, T& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end())
            return false;
        try {
            out = it->get<T>();
            return true;
        } catch (const json::exception&) {
            Fault(where, std::string("\"") + key + "\" has the wrong kind of value");
            return false;
        }
    }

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

    bool ReadVec2(const json& j, const char* key, Vec2& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end())
            return false;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Fault(where, std::string("\"") + key + "\" must be [number, number]");
            return false;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        return true;
    }

    bool ReadColor(const json& j, const char* key, Color& out, const std::string& where) {
        std::string text;
        if (!Read(j, key, text, where))
            return false;
        auto c = Color::Parse(text);
        if (!c) {
            Fault(where, std::string("\"") + key + "\" is not a colour: \"" + text + "\"");
            return false;
        }
        out = *c;
        return true;
    }

    std::unique_ptr<GObject> MakeComponentObject(const json& desc) {
        const std::string type = desc.value("type", std::string("component"));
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

    // Item URLs in data may be plain names of this package.
    std::string FullURL(const std::string& url) const {
        if (url.empty() || url.starts_with("ui://"))
            return url;
        return UIPackage::GetItemURL(package_.name(), url);
    }

    PackageItemPtr LookupImage(const std::string& url, const std::string& where) {
        if (url.empty())
            return nullptr;
        PackageItemPtr item = UIPackage::FindItemByURL(FullURL(url));
        if (!item) {
            Fault(where, "no item \"" + url + "\"");
        } else if (item->type != PackageItemType::Image) {
            Fault(where, "item \"" + url + "\" is not a picture");
            item.reset();
        }
        return item;
    }

    void ReadCommon(GObject& o, const json& d, const std::string& where) {
        Vec2 v;
        if (ReadVec2(d, "size", v, where))
            o.SetSize(v.x, v.y);
        if (ReadVec2(d, "xy", v, where))
            o.SetXY(v.x, v.y);
        if (ReadVec2(d, "scale", v, where))
            o.SetScale(v.x, v.y);
        bool anchor = false;
        Read(d, "anchor", anchor, where);
        if (ReadVec2(d, "pivot", v, where))
            o.SetPivot(v.x, v.y, anchor);
        float f;
        if (Read(d, "rotation", f, where))
            o.rotation(f);
        if (Read(d, "alpha", f, where))
            o.alpha(f);
        bool b;
        if (Read(d, "visible", b, where))
            o.visible(b);
        if (Read(d, "touchable", b, where))
            o.touchable(b);
        if (Read(d, "grayed", b, where))
            o.grayed(b);
        std::vector<std::string> relations;
        if (Read(d, "relations", relations, where)) {
            static const std::map<std::string, int> kRelations = {
                {"width", kRelationWidth},     {"height", kRelationHeight},
                {"right", kRelationRight},     {"bottom", kRelationBottom},
                {"centerX", kRelationCenterX}, {"centerY", kRelationCenterY}};
            int flags = kRelationNone;
            for (const auto& r : relations) {
                auto it = kRelations.find(r);
                if (it == kRelations.end()) {
                    Fault(where, "unknown relation \"" + r + "\"");
                } else {
                    flags |= it->second;
                }
            }
            o.relations(flags);
        }
        int layer;
        if (Read(d, "layer", layer, where))
            o.SetRenderLayerDeep(layer);
    }

    void ReadComponentProps(GComponent& com, const json& d, const std::string& where) {
        bool b;
        if (Read(d, "opaque", b, where))
            com.opaque(b);
        if (Read(d, "clip", b, where))
            com.clipping(b);
        if (Read(d, "batching", b, where))
            com.batching(b);
    }

    void BuildComponent(GComponent& com, const json& desc, int depth, bool fileRoot) {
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
        com.ConstructExtension();
        if (auto* bar = dynamic_cast<GProgressBar*>(&com))
            ReadProgressValues(*bar, desc, "");
        for (const auto& c : com.controllers())
            com.ApplyController(c.get());
        if (auto it = desc.find("transitions"); it != desc.end())
            BuildTransitions(com, *it);
    }

    void BuildControllers(GComponent& com, const json& list) {
        if (!list.is_array()) {
            Fault("", "\"controllers\" must be a list");
            return;
        }
        for (const json& c : list) {
            std::string name;
            if (!c.is_object() || !Read(c, "name", name, "") || name.empty()) {
                Fault("", "a controller needs a name");
                continue;
            }
            const std::string where = "controller \"" + name + "\"";
            if (com.FindController(name) != nullptr) {
                Fault(where, "is defined twice");
                continue;
            }
            auto controller = std::make_unique<Controller>(name);
            std::vector<std::string> pages;
            if (!Read(c, "pages", pages, where) || pages.empty()) {
                Fault(where, "needs a list of page names");
                continue;
            }
            for (auto& p : pages)
                controller->AddPage(p);
            Controller* added = com.AddController(std::move(controller));
            int selected = 0;
            if (Read(c, "selected", selected, where)) {
                if (selected < 0 || selected >= added->pageCount()) {
                    Fault(where, "selected page " + std::to_string(selected) + " does not exist");
                } else {
                    added->selectedIndex(selected);
                }
            }
        }
    }

    std::unique_ptr<GObject> BuildChild(const json& d, int depth) {
        std::string name;
        Read(d, "name", name, "");
        const std::string where = ChildWhere(name);
        std::string type = d.value("type", std::string());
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
        } else if (type == "component" || type == "button" || type == "progress" ||
                   type == "list") {
            object = MakeComponentObject(d);
            auto* com = static_cast<GComponent*>(object.get());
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
        object->name(name);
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

    std::unique_ptr<GObject> Instantiate(const std::string& src, int depth,
                                         const std::string& where) {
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
        if (std::find(building_->begin(), building_->end(), key) != building_->end()) {
            Fault(where, "uses \"" + src + "\", which contains itself");
            return nullptr;
        }
        Builder inner(*other, false, building_);
        return inner.BuildComponentByName(name, depth + 1);
    }

    void ReadInstanceOverrides(GObject& o, const json& d, const std::string& where) {
        std::string s;
        if (auto* button = dynamic_cast<GButton*>(&o)) {
            ReadButton(*button, d, where);
            if (Read(d, "title", s, where))
                button->title(s);
            if (Read(d, "icon", s, where))
                button->icon(FullURL(s));
            bool selected;
            if (Read(d, "selected", selected, where))
                button->selected(selected);
        } else if (Read(d, "text", s, where)) {
            o.text(s);
        }
        if (auto* bar = dynamic_cast<GProgressBar*>(&o)) {
            ReadProgressRange(*bar, d, where);
            ReadProgressValues(*bar, d, where);
        }
        if (auto* list = dynamic_cast<GList*>(&o))
            ReadList(*list, d, where);
    }

    void ReadButton(GButton& b, const json& d, const std::string& where) {
        auto it = d.find("button");
        if (it == d.end())
            return;
        if (!it->is_object()) {
            Fault(where, "\"button\" must be an object");
            return;
        }
        static const std::map<std::string, ButtonMode> kModes = {{"common", ButtonMode::Common},
                                                                 {"check", ButtonMode::Check},
                                                                 {"radio", ButtonMode::Radio}};
        ButtonMode mode;
        if (ReadNamed(*it, "mode", kModes, "button mode", mode, where))
            b.mode(mode);
        std::string sound;
        if (Read(*it, "sound", sound, where))
            b.sound(sound);
        float volume;
        if (Read(*it, "volume", volume, where))
            b.soundVolumeScale(volume);
        bool change;
        if (Read(*it, "changeStateOnClick", change, where))
            b.changeStateOnClick(change);
    }

    void ReadProgressRange(GProgressBar& bar, const json& d, const std::string& where) {
        auto it = d.find("progress");
        if (it == d.end() || !it->is_object())
            return;
        double v;
        if (Read(*it, "min", v, where))
            bar.min(v);
        if (Read(*it, "max", v, where))
            bar.max(v);
        static const std::map<std::string, ProgressTitleType> kTitles = {
            {"percent", ProgressTitleType::Percent},
            {"valueAndMax", ProgressTitleType::ValueAndMax},
            {"value", ProgressTitleType::Value},
            {"max", ProgressTitleType::Max}};
        ProgressTitleType title;
        if (ReadNamed(*it, "titleType", kTitles, "title type", title, where))
            bar.titleType(title);
        bool r;
        if (Read(*it, "reverse", r, where))
            bar.reverse(r);
    }

    void ReadProgressValues(GProgressBar& bar, const json& d, const std::string& where) {
        auto it = d.find("progress");
        if (it == d.end())
            return;
        if (!it->is_object()) {
            Fault(where, "\"progress\" must be an object");
            return;
        }
        double v;
        if (Read(*it, "value", v, where))
            bar.value(v);
    }

    void ReadList(GList& list, const json& d, const std::string& where) {
        std::string s;
        if (Read(d, "defaultItem", s, where)) {
            std::string pkg, name;
            const std::string url = FullURL(s);
            if (!UIPackage::SplitURL(url, pkg, name) || UIPackage::GetByName(pkg) == nullptr ||
                UIPackage::GetByName(pkg)->Description(name) == nullptr) {
                Fault(where, "list item \"" + s + "\" is not a component");
            } else {
                list.defaultItem(url);
            }
        }
        static const std::map<std::string, ListLayout> kLayouts = {
            {"column", ListLayout::SingleColumn},
            {"row", ListLayout::SingleRow},
            {"flowHorizontal", ListLayout::FlowHorizontal},
            {"flowVertical", ListLayout::FlowVertical}};
        ListLayout layout;
        if (ReadNamed(d, "layout", kLayouts, "list layout", layout, where))
            list.layout(layout);
        float f;
        if (Read(d, "lineGap", f, where))
            list.lineGap(f);
        if (Read(d, "columnGap", f, where))
            list.columnGap(f);
        int n;
        if (Read(d, "lineItemCount", n, where))
            list.lineItemCount(n);
        bool v = false;
        if (Read(d, "virtual", v, where) && v)
            list.SetVirtual();
        if (Read(d, "numItems", n, where))
            list.numItems(n);
    }

    void ReadGraph(GGraph& g, const json& d, const std::string& where) {
        std::string shape = "rect";
        Read(d, "shape", shape, where);
        Color fill = Color::White();
        ReadColor(d, "fill", fill, where);
        float lineSize = 0;
        Color lineColor = Color::Black();
        if (auto it = d.find("line"); it != d.end() && it->is_object()) {
            Read(*it, "size", lineSize, where);
            ReadColor(*it, "color", lineColor, where);
        }
        float radius = 0;
        Read(d, "radius", radius, where);
        if (shape == "rect") {
            g.DrawRect(lineSize, lineColor, fill);
        } else if (shape == "roundRect") {
            g.DrawRoundRect(radius, lineSize, lineColor, fill);
        } else if (shape == "ellipse") {
            g.DrawEllipse(lineSize, lineColor, fill);
        } else if (shape == "empty") {
            g.Clear();
        } else {
            Fault(where, "unknown shape \"" + shape + "\"");
        }
        if (auto it = d.find("gradient"); it != d.end()) {
            Gradient gradient;
            if (!it->is_object() || !ReadColor(*it, "to", gradient.to, where)) {
                Fault(where, "\"gradient\" needs a colour \"to\"");
            } else {
                const std::string dir = it->value("direction", std::string("vertical"));
                gradient.direction = dir == "horizontal" ? GradientDirection::Horizontal
                                                         : GradientDirection::Vertical;
                g.gradient(gradient);
            }
        }
        if (auto it = d.find("shadow"); it != d.end()) {
            ShapeShadow shadow;
            shadow.color = Color{0, 0, 0, 96};
            if (!it->is_object()) {
                Fault(where, "\"shadow\" must be an object");
            } else {
                ReadColor(*it, "color", shadow.color, where);
                Read(*it, "blur", shadow.blur, where);
                ReadVec2(*it, "offset", shadow.offset, where);
                if (shadow.blur < 0) {
                    Fault(where, "\"shadow\" blur must not be negative");
                    shadow.blur = 0;
                }
                g.shadow(shadow);
            }
        }
    }

    void ReadImage(GImage& img, const json& d, const std::string& where) {
        std::string url;
        if (Read(d, "item", url, where)) {
            img.item(LookupImage(url, where));
            if (img.item() && !d.contains("size"))
                img.SetSize(img.item()->size.x, img.item()->size.y);
        } else {
            Fault(where, "an image needs an \"item\"");
        }
        Color c;
        if (ReadColor(d, "color", c, where))
            img.color(c);
        std::string flip;
        if (Read(d, "flip", flip, where)) {
            img.flip(flip == "horizontal" ? FlipType::Horizontal
                     : flip == "vertical" ? FlipType::Vertical
                     : flip == "both"     ? FlipType::Both
                                          : FlipType::None);
        }
    }

    static AlignType ParseAlign(const std::string& s) {
        if (s == "center")
            return AlignType::Center;
        if (s == "right")
            return AlignType::Right;
        return AlignType::Left;
    }
    static VertAlignType ParseVAlign(const std::string& s) {
        if (s == "middle")
            return VertAlignType::Middle;
        if (s == "bottom")
            return VertAlignType::Bottom;
        return VertAlignType::Top;
    }

    void ReadLoader(GLoader& l, const json& d, const std::string& where) {
        l.defaultPackage(package_.name());
        std::string s;
        static const std::map<std::string, FillType> kFill = {
            {"none", FillType::None},
            {"scale", FillType::Scale},
            {"scaleMatchHeight", FillType::ScaleMatchHeight},
            {"scaleMatchWidth", FillType::ScaleMatchWidth},
            {"scaleFree", FillType::ScaleFree},
            {"scaleNoBorder", FillType::ScaleNoBorder}};
        FillType fill;
        if (ReadNamed(d, "fill", kFill, "fill", fill, where))
            l.fill(fill);
        if (Read(d, "align", s, where))
            l.align(ParseAlign(s));
        if (Read(d, "valign", s, where))
            l.verticalAlign(ParseVAlign(s));
        Color c;
        if (ReadColor(d, "color", c, where))
            l.color(c);
        bool autoSize;
        if (Read(d, "autoSize", autoSize, where))
            l.autoSize(autoSize);
        if (Read(d, "url", s, where) && !s.empty()) {
            if (LookupImage(s, where))
                l.url(FullURL(s));
        }
    }

    void ReadText(GTextField& t, const json& d, const std::string& where) {
        TextFormat f = t.format();
        if (auto it = d.find("font"); it != d.end()) {
            if (!it->is_object()) {
                Fault(where, "\"font\" must be an object");
            } else {
                const json& font = *it;
                Read(font, "face", f.style.font, where);
                Read(font, "size", f.style.size, where);
                Read(font, "bold", f.style.bold, where);
                Read(font, "letterSpacing", f.style.letterSpacing, where);
                Read(font, "lineSpacing", f.style.lineSpacing, where);
                ReadColor(font, "color", f.color, where);
                std::string s;
                if (Read(font, "align", s, where))
                    f.align = ParseAlign(s);
                if (Read(font, "valign", s, where))
                    f.verticalAlign = ParseVAlign(s);
                if (auto o = font.find("outline"); o != font.end() && o->is_object()) {
                    Read(*o, "size", f.outline, where);
                    ReadColor(*o, "color", f.outlineColor, where);
                }
                if (auto sh = font.find("shadow"); sh != font.end() && sh->is_object()) {
                    ReadVec2(*sh, "offset", f.shadowOffset, where);
                    ReadColor(*sh, "color", f.shadowColor, where);
                }
            }
        }
        t.format(f);
        bool b;
        if (Read(d, "markup", b, where))
            t.markup(b);
        if (Read(d, "singleLine", b, where))
            t.singleLine(b);
        std::string s;
        if (Read(d, "autoSize", s, where)) {
            t.autoSize(s == "both"     ? AutoSizeType::Both
                       : s == "height" ? AutoSizeType::Height
                       : s == "shrink" ? AutoSizeType::Shrink
                                       : AutoSizeType::None);
        }
        if (Read(d, "text", s, where))
            t.text(s);
    }

    void BindGroups(GComponent& com, const std::vector<std::pair<GObject*, const json*>>& built) {
        for (const auto& [child, d] : built) {
            std::string group;
            if (!Read(*d, "group", group, ChildWhere(child->name())) || group.empty())
                continue;
            GObject* g = com.FindChild(group);
            if (g == nullptr || g->type() != ObjectType::Group) {
                Fault(ChildWhere(child->name()), "names a missing group \"" + group + "\"");
                continue;
            }
            child->group(static_cast<GGroup*>(g));
        }
        for (const auto& [child, d] : built) {
            if (child->type() == ObjectType::Group && !d->contains("size")) {
                static_cast<GGroup*>(child)->UpdateBounds();
            }
        }
    }

    // Radio buttons tied to a page of the parent's controller: "button": {"controller", "page"}.
    void BindRadioButtons(GComponent& com,
                          const std::vector<std::pair<GObject*, const json*>>& built) {
        for (const auto& [child, d] : built) {
            auto b = d->find("button");
            if (b == d->end() || !b->is_object() || !b->contains("controller"))
                continue;
            const std::string where = ChildWhere(child->name());
            auto* button = dynamic_cast<GButton*>(child);
            std::string name;
            Read(*b, "controller", name, where);
            Controller* c = com.FindController(name);
            if (button == nullptr || c == nullptr) {
                Fault(where, button ? "names a missing controller \"" + name + "\""
                                    : "only buttons can be tied to a controller");
                continue;
            }
            const json page = b->value("page", json(0));
            const int index =
                PageIndex(*c, page.is_string() ? page.get<std::string>() : page.dump());
            if (index < 0) {
                Fault(where, "names a missing page " + page.dump() + " of \"" + name + "\"");
                continue;
            }
            button->mode(ButtonMode::Radio);
            button->SetRelatedController(c, index);
        }
    }

    int PageIndex(const Controller& c, const std::string& key) {
        const int byName = c.PageIndex(key);
        if (byName >= 0)
            return byName;
        try {
            size_t used = 0;
            const int n = std::stoi(key, &used);
            if (used == key.size() && n >= 0 && n < c.pageCount())
                return n;
        } catch (const std::exception&) {
        }
        return -1;
    }

    void BindGears(GComponent& com, GObject& child, const json& d) {
        auto it = d.find("gears");
        if (it == d.end())
            return;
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
                Fault(where, "gear \"" + kind + "\" names a missing controller \"" +
                                 controllerName + "\"");
                continue;
            }
            Gear& gear = child.BindGear(k->second, c);
            auto pages = gd.find("pages");
            if (pages == gd.end()) {
                Fault(where, "gear \"" + kind + "\" has no pages");
                continue;
            }
            if (k->second == GearType::Display) {
                std::vector<int> shown;
                if (!pages->is_array()) {
                    Fault(where, "display gear pages must be a list");
                    continue;
                }
                for (const json& p : *pages) {
                    const std::string key = p.is_string() ? p.get<std::string>() : p.dump();
                    const int index = PageIndex(*c, key);
                    if (index < 0) {
                        Fault(where, "display gear names a missing page \"" + key + "\" of \"" +
                                         controllerName + "\"");
                    } else {
                        shown.push_back(index);
                    }
                }
                gear.SetDisplayPages(std::move(shown));
                continue;
            }
            if (!pages->is_object()) {
                Fault(where, "gear \"" + kind + "\" pages must map page to value");
                continue;
            }
            for (const auto& [key, value] : pages->items()) {
                const int index = PageIndex(*c, key);
                if (index < 0) {
                    Fault(where, "gear \"" + kind + "\" names a missing page \"" + key +
                                     "\" of \"" + controllerName + "\"");
                    continue;
                }
                GearState s = gear.defaultState();
                if (!ReadGearState(k->second, value, s, where))
                    continue;
                gear.SetState(index, s);
            }
        }
    }

    bool ReadGearState(GearType type, const json& v, GearState& s, const std::string& where) {
        auto vec2 = [&](const json& j, Vec2& out) {
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
                return false;
            }
            out = {j[0].get<float>(), j[1].get<float>()};
            return true;
        };
        switch (type) {
            case GearType::XY:
                if (!vec2(v, s.xy)) {
                    Fault(where, "xy gear values must be [x, y]");
                    return false;
                }
                return true;
            case GearType::Size:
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
                s.text =
                    type == GearType::Icon ? FullURL(v.get<std::string>()) : v.get<std::string>();
                return true;
            case GearType::Display:
                return false;
        }
        return false;
    }

    void BuildTransitions(GComponent& com, const json& list) {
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
            auto tracks = t.find("tracks");
            if (tracks == t.end() || !tracks->is_array()) {
                Fault(where, "needs a list of tracks");
                continue;
            }
            for (const json& tr : *tracks) {
                Transition::Track track;
                Read(tr, "target", track.target, where);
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
                const Controller* controller = nullptr;
                if (track.prop == TransitionProp::Controller) {
                    Read(tr, "controller", track.controller, where);
                    const GComponent* tc = target->asCom();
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
                bool ok = true;
                for (const json& k : *keys) {
                    Transition::Key key;
                    if (!k.is_object() || !Read(k, "time", key.time, where) ||
                        !k.contains("value")) {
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
                            Fault(where, "unknown easing \"" + ease + "\"");
                        } else {
                            key.ease = *e;
                        }
                    }
                    track.keys.push_back(key);
                }
                if (ok)
                    transition->AddTrack(std::move(track));
            }
            Transition* added = com.AddTransition(std::move(transition));
            bool autoPlay = false;
            if (Read(t, "autoPlay", autoPlay, where) && autoPlay) {
                added->SetAutoPlay(true, t.value("times", 1), t.value("delay", 0.0f));
            }
        }
    }

    bool ReadKeyValue(TransitionProp prop, const json& v, const Controller* controller,
                      TweenValue& out, const std::string& where) {
        switch (prop) {
            case TransitionProp::XY:
            case TransitionProp::Size:
            case TransitionProp::Scale:
                if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
                    out = TweenValue(v[0].get<float>(), v[1].get<float>());
                    return true;
                }
                Fault(where, "key values of this track must be [a, b]");
                return false;
            case TransitionProp::Rotation:
            case TransitionProp::Alpha:
                if (v.is_number()) {
                    out = TweenValue(v.get<float>());
                    return true;
                }
                Fault(where, "key values of this track must be numbers");
                return false;
            case TransitionProp::Visible:
                if (v.is_boolean()) {
                    out = TweenValue(v.get<bool>() ? 1.0f : 0.0f);
                    return true;
                }
                Fault(where, "visibility keys must be true or false");
                return false;
            case TransitionProp::Color:
                if (v.is_string()) {
                    if (auto c = Color::Parse(v.get<std::string>())) {
                        out = TweenValue(*c);
                        return true;
                    }
                }
                Fault(where, "colour keys must be \"#rrggbb\"");
                return false;
            case TransitionProp::Controller: {
                int index = -1;
                if (v.is_number_integer()) {
                    index = v.get<int>();
                    if (index >= controller->pageCount())
                        index = -1;
                } else if (v.is_string()) {
                    index = controller->PageIndex(v.get<std::string>());
                }
                if (index < 0) {
                    Fault(where,
                          "switches \"" + controller->name() + "\" to a missing page " + v.dump());
                    return false;
                }
                out = TweenValue(static_cast<float>(index));
                return true;
            }
        }
        return false;
    }

    const UIPackage& package_;
    bool report_;
    int errors_ = 0;
    std::string component_;
    // The components being built, outermost first, to catch a component that contains itself.
    std::shared_ptr<std::vector<std::string>> building_;
};

bool ReadJsonFile(const fs::path& path, json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        out = json::parse(buffer.str());
        return true;
    } catch (const json::exception& e) {
        error = path.string() + " is not valid JSON: " + e.what();
        return false;
    }
}

}  // namespace

UIPackage::~UIPackage() = default;

bool UIPackage::SplitURL(std::string_view url, std::string& package, std::string& name) {
    constexpr std::string_view kPrefix = "ui://";
    if (!url.starts_with(kPrefix))
        return false;
    url.remove_prefix(kPrefix.size());
    const size_t slash = url.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= url.size())
        return false;
    package = std::string(url.substr(0, slash));
    name = std::string(url.substr(slash + 1));
    return true;
}

std::string UIPackage::GetItemURL(std::string_view package, std::string_view name) {
    return "ui://" + std::string(package) + "/" + std::string(name);
}

UIPackage* UIPackage::GetByName(std::string_view name) {
    for (auto& p : Registry()) {
        if (p->name_ == name)
            return p.get();
    }
    return nullptr;
}

void UIPackage::RemovePackage(std::string_view name) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const auto& p) { return p->name_ == name; }),
            r.end());
}

void UIPackage::RemoveAllPackages() {
    Registry().clear();
}

UIPackage* UIPackage::AddPackage(const std::string& directory) {
    auto package = std::unique_ptr<UIPackage>(new UIPackage());
    if (!package->Load(directory))
        return nullptr;
    if (UIPackage* existing = GetByName(package->name_))
        return existing;
    UIPackage* raw = package.get();
    Registry().push_back(std::move(package));
    // Check every component now, so that faults of the data show up once, at start.
    Builder checker(*raw, true);
    for (const auto& name : raw->ComponentNames())
        checker.BuildComponentByName(name, 0);
    raw->errors_ += checker.errors();
    if (GRoot::HasInstance())
        GRoot::inst().FlushDisposed();
    return raw;
}

bool UIPackage::Load(const std::string& directory) {
    const fs::path dir(directory);
    json index;
    std::string error;
    if (!ReadJsonFile(dir / "package.json", index, error)) {
        engine::Log::Error("ui: cannot load the package in " + directory + ": " + error);
        return false;
    }
    if (!index.is_object() || !index.contains("name") || !index["name"].is_string()) {
        engine::Log::Error("ui: " + (dir / "package.json").string() + " has no \"name\"");
        return false;
    }
    name_ = index["name"].get<std::string>();
    directory_ = directory;
    auto fault = [&](const std::string& what) {
        ++errors_;
        engine::Log::Error("ui package \"" + name_ + "\": " + what);
    };
    auto readItems = [&](const char* key, PackageItemType type) {
        auto it = index.find(key);
        if (it == index.end())
            return;
        if (!it->is_array()) {
            fault(std::string("\"") + key + "\" must be a list");
            return;
        }
        for (const json& e : *it) {
            if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
                fault(std::string("an entry of \"") + key + "\" has no name");
                continue;
            }
            auto item = std::make_shared<PackageItem>();
            item->type = type;
            item->packageName = name_;
            item->name = e["name"].get<std::string>();
            item->id = e.value("id", item->name);
            if (FindItem(item->name)) {
                fault("item \"" + item->name + "\" is listed twice");
                continue;
            }
            const std::string file = e.value("file", std::string());
            item->emoji = e.value("emoji", std::string());
            if (!file.empty()) {
                if (file.find("..") != std::string::npos || fs::path(file).is_absolute()) {
                    fault("item \"" + item->name + "\" points outside the package: " + file);
                    continue;
                }
                item->file = (dir / file).string();
                if (!fs::exists(item->file)) {
                    fault("item \"" + item->name + "\": missing file " + file);
                    continue;
                }
            } else if (item->emoji.empty() && type == PackageItemType::Image) {
                fault("picture \"" + item->name + "\" needs a \"file\" or an \"emoji\"");
                continue;
            }
            if (auto s = e.find("size"); s != e.end() && s->is_array() && s->size() == 2) {
                item->size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
            } else if (type == PackageItemType::Image) {
                fault("picture \"" + item->name + "\" needs a \"size\"");
                continue;
            }
            if (auto s = e.find("scale9"); s != e.end() && s->is_array() && s->size() == 4) {
                item->scale9 = Rect{(*s)[0].get<float>(), (*s)[1].get<float>(),
                                    (*s)[2].get<float>(), (*s)[3].get<float>()};
            }
            items_.push_back(std::move(item));
        }
    };
    try {
        readItems("images", PackageItemType::Image);
        readItems("sounds", PackageItemType::Sound);
    } catch (const json::exception& e) {
        fault(std::string("bad item entry: ") + e.what());
    }
    const fs::path components = dir / "components";
    std::error_code ec;
    if (fs::is_directory(components, ec)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(components, ec)) {
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto desc = std::make_unique<json>();
            if (!ReadJsonFile(file, *desc, error)) {
                fault(error);
                continue;
            }
            if (!desc->is_object()) {
                fault(file.string() + " must hold an object");
                continue;
            }
            const std::string name = file.stem().string();
            if (FindItem(name)) {
                fault("component \"" + name + "\" has the name of another item");
                continue;
            }
            auto item = std::make_shared<PackageItem>();
            item->type = PackageItemType::Component;
            item->packageName = name_;
            item->name = name;
            item->id = desc->value("id", name);
            item->descriptionFile = file.string();
            Vec2 size;
            if (auto s = desc->find("size"); s != desc->end() && s->is_array() && s->size() == 2 &&
                                             (*s)[0].is_number() && (*s)[1].is_number()) {
                size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
            }
            item->size = size;
            items_.push_back(std::move(item));
            descriptions_[name] = std::move(desc);
        }
    }
    return true;
}

PackageItemPtr UIPackage::FindItem(std::string_view name) const {
    for (const auto& item : items_) {
        if (item->name == name)
            return item;
    }
    for (const auto& item : items_) {
        if (item->id == name)
            return item;
    }
    return nullptr;
}

std::vector<std::string> UIPackage::ComponentNames() const {
    std::vector<std::string> names;
    for (const auto& [name, desc] : descriptions_)
        names.push_back(name);
    return names;
}

const json* UIPackage::Description(std::string_view component) const {
    auto it = descriptions_.find(component);
    if (it != descriptions_.end())
        return it->second.get();
    // Components may also be asked for by id.
    for (const auto& item : items_) {
        if (item->type == PackageItemType::Component && item->id == component) {
            auto byName = descriptions_.find(item->name);
            if (byName != descriptions_.end())
                return byName->second.get();
        }
    }
    return nullptr;
}

PackageItemPtr UIPackage::FindItemByURL(std::string_view url) {
    std::string package, name;
    if (!SplitURL(url, package, name))
        return nullptr;
    const UIPackage* p = GetByName(package);
    return p ? p->FindItem(name) : nullptr;
}

PackageItemPtr UIPackage::GetItemByURL(std::string_view url) {
    std::string package, name;
    if (!SplitURL(url, package, name)) {
        engine::Log::Error("ui: \"" + std::string(url) + "\" is not a ui://Package/name URL");
        return nullptr;
    }
    return GetItem(package, name);
}

PackageItemPtr UIPackage::GetItem(std::string_view package, std::string_view name) {
    const UIPackage* p = GetByName(package);
    if (p == nullptr) {
        engine::Log::Error("ui: no package \"" + std::string(package) +
                           "\" is loaded (asked for \"" + std::string(name) + "\")");
        return nullptr;
    }
    PackageItemPtr item = p->FindItem(name);
    if (!item) {
        engine::Log::Error("ui package \"" + std::string(package) + "\" has no item \"" +
                           std::string(name) + "\"");
    }
    return item;
}

std::unique_ptr<GObject> UIPackage::CreateObject(std::string_view package, std::string_view name) {
    const UIPackage* p = GetByName(package);
    if (p == nullptr) {
        engine::Log::Error("ui: no package \"" + std::string(package) +
                           "\" is loaded (asked for component \"" + std::string(name) + "\")");
        return nullptr;
    }
    if (p->Description(name) == nullptr) {
        engine::Log::Error("ui package \"" + std::string(package) + "\" has no component \"" +
                           std::string(name) + "\"");
        return nullptr;
    }
    Builder builder(*p, false);
    return builder.BuildComponentByName(name, 0);
}

std::unique_ptr<GObject> UIPackage::CreateObjectFromURL(std::string_view url) {
    std::string package, name;
    if (!SplitURL(url, package, name)) {
        engine::Log::Error("ui: \"" + std::string(url) + "\" is not a ui://Package/name URL");
        return nullptr;
    }
    return CreateObject(package, name);
}

void UIPackage::ReportWrongType(std::string_view package, std::string_view name,
                                const GObject& object) {
    engine::Log::Error("ui package \"" + std::string(package) + "\": component \"" +
                       std::string(name) + "\" is a " + ObjectTypeName(object.type()) +
                       ", not the kind asked for");
}

}  // namespace ui
