/*
 * Turns the type-specific members of a JSON description into setter calls on buttons, progress
 * bars, lists, graphs, images, loaders and text fields. ReadInstanceOverrides picks the readers
 * for buttons, progress bars and lists by the object's runtime type; the other readers take an
 * object whose type is already known. Values pass through the builder's Read helpers, which write
 * their output only on success, so most settings keep their current value when a member is absent
 * or faulty. Problems go to Fault and reading continues with the next member, so one bad value
 * does not cost the object its other settings.
 */
#include "platform/ui/GButton.h"
#include "platform/ui/GGraph.h"
#include "platform/ui/GImage.h"
#include "platform/ui/GList.h"
#include "platform/ui/GLoader.h"
#include "platform/ui/GProgressBar.h"
#include "platform/ui/GTextField.h"
#include "platform/ui/UIPackageBuilder.h"

namespace ui::detail {

// Applies the members that depend on what the object turns out to be. The button test and the
// plain "text" member exclude each other, while the progress bar and list tests are separate, so a
// progress bar can take "text" as well as its "progress" members.
void PackageBuilder::ReadInstanceOverrides(GObject& o, const json& d, const std::string& where) {
    std::string s;
    if (auto* button = dynamic_cast<GButton*>(&o)) {
        // The button's own settings go first, so its mode is already in place when "selected" is
        // applied below.
        ReadButton(*button, d, where);
        if (Read(d, "title", s, where))
            button->title(s);
        // An icon may be written as a plain item name, so FullURL completes it before the button
        // gets it.
        if (Read(d, "icon", s, where))
            button->icon(FullURL(s));
        bool selected;
        if (Read(d, "selected", selected, where))
            button->selected(selected);
    } else if (Read(d, "text", s, where)) {
        o.text(s);
    }
    if (auto* bar = dynamic_cast<GProgressBar*>(&o)) {
        // The range and title type are applied before the value, so the bar already has its new
        // min and max when the value arrives.
        ReadProgressRange(*bar, d, where);
        ReadProgressValues(*bar, d, where);
    }
    if (auto* list = dynamic_cast<GList*>(&o))
        ReadList(*list, d, where);
}

// Reads the "button" object. Without one the button keeps the settings it has. The same object can
// also tie a radio button to a controller page; that part belongs to BindRadioButtons and is not
// read here.
void PackageBuilder::ReadButton(GButton& b, const json& d, const std::string& where) {
    auto it = d.find("button");
    if (it == d.end())
        return;
    if (!it->is_object()) {
        Fault(where, "\"button\" must be an object");
        return;
    }
    static const std::map<std::string, ButtonMode> kModes = {
        {"common", ButtonMode::Common}, {"check", ButtonMode::Check}, {"radio", ButtonMode::Radio}};
    // Uninitialised on purpose: ReadNamed fills it only when it returns true, and the setter runs
    // only then. The sound, volume and click settings below follow the same pattern.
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

// Handles the "progress" members other than the value. A "progress" that is not an object is
// passed over silently because ReadProgressValues reports it; logging it here too would count one
// mistake twice.
void PackageBuilder::ReadProgressRange(GProgressBar& bar, const json& d, const std::string& where) {
    auto it = d.find("progress");
    if (it == d.end() || !it->is_object())
        return;
    // A double, so Read applies the kMaxWhole limit instead of kMaxMagnitude: a max of 2000000 is
    // accepted here, while a float member such as "lineGap" would be refused at that size.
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

// Sets the current value and is the one that reports a malformed "progress", on behalf of
// ReadProgressRange as well.
void PackageBuilder::ReadProgressValues(GProgressBar& bar, const json& d,
                                        const std::string& where) {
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

// Applies the list's settings in a deliberate order: default item, layout and gaps, then virtual
// mode, and the item count last, so that the count meets a fully configured list.
void PackageBuilder::ReadList(GList& list, const json& d, const std::string& where) {
    std::string s;
    if (Read(d, "defaultItem", s, where)) {
        std::string pkg, name;
        const std::string url = FullURL(s);
        // The checks run left to right: the URL must split, its package must be loaded, and the
        // name must have a component description. A picture or sound has no description and is
        // refused, leaving the default item unchanged. The message quotes the name as the data
        // wrote it.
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
    if (ReadInteger(d, "lineItemCount", 0, kMaxListItems, n, where))
        list.lineItemCount(n);
    // Virtual mode can only be switched on here; false, a missing member or a faulty one all leave
    // the list as it is.
    bool v = false;
    if (Read(d, "virtual", v, where) && v)
        list.SetVirtual();
    // Accepts 0 to kMaxListItems inclusive: 1000 is applied, 1001 is a fault and the count is not
    // touched.
    if (ReadInteger(d, "numItems", 0, kMaxListItems, n, where))
        list.numItems(n);
}

// Draws the shape, then adds the optional gradient, contrast look, sweep and shadow. Absent
// members fall back to the locals here: a white rectangle with a black line of size 0. An unknown
// shape is logged and nothing is drawn for it, but the later members are still read.
void PackageBuilder::ReadGraph(GGraph& g, const json& d, const std::string& where) {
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
    // Only "roundRect" uses the radius; for the other shapes it is read and checked, then ignored.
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
            static const std::map<std::string, GradientDirection> kDirections = {
                {"vertical", GradientDirection::Vertical},
                {"horizontal", GradientDirection::Horizontal}};
            // Set before ReadNamed, which leaves the direction alone when the word is missing or
            // unknown, so vertical is the fallback.
            gradient.direction = GradientDirection::Vertical;
            ReadNamed(*it, "direction", kDirections, "gradient direction", gradient.direction,
                      where);
            g.gradient(gradient);
        }
    }
    // The contrast look starts as a copy of the normal one, so only differences need writing. With
    // a normal line of size 2 and a contrast that gives just "fill", the line keeps size 2 and its
    // colour.
    if (auto it = d.find("contrast"); it != d.end()) {
        // {"fill": colour, "line": {"size": n, "color": colour}}: the shape's high-contrast look.
        ContrastLook look{fill, lineColor, lineSize};
        if (!it->is_object()) {
            Fault(where, "\"contrast\" must be an object");
        } else {
            ReadColor(*it, "fill", look.fill, where);
            if (auto line = it->find("line"); line != it->end() && line->is_object()) {
                Read(*line, "size", look.lineSize, where);
                ReadColor(*line, "color", look.line, where);
            }
            g.contrastLook(look);
        }
    }
    if (d.contains("sweep")) {
        // Stays 1 when the member is present but Read rejects it.
        float sweep = 1;
        Read(d, "sweep", sweep, where);
        if (sweep < 0 || sweep > 1) {
            Fault(where, "\"sweep\" must lie between 0 and 1");
        }
        g.sweep(sweep);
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
            // A negative blur is logged and replaced by 0, so the shadow is still applied with its
            // colour and offset.
            if (shadow.blur < 0) {
                Fault(where, "\"shadow\" blur must not be negative");
                shadow.blur = 0;
            }
            g.shadow(shadow);
        }
    }
}

void PackageBuilder::ReadImage(GImage& img, const json& d, const std::string& where) {
    std::string url;
    if (Read(d, "item", url, where)) {
        img.item(LookupImage(url, where));
        // The image takes the picture's own size unless the description has a "size": a 64 by 32
        // picture gives a 64 by 32 image. The item is tested first because the lookup may yield
        // none.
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
        // A word other than these three means no flip, without a fault.
        img.flip(flip == "horizontal" ? FlipType::Horizontal
                 : flip == "vertical" ? FlipType::Vertical
                 : flip == "both"     ? FlipType::Both
                                      : FlipType::None);
    }
}

// Shared by loaders and text fields. Being static it cannot log, so an unknown word quietly
// becomes left; ParseVAlign likewise falls back to top.
AlignType PackageBuilder::ParseAlign(const std::string& s) {
    if (s == "center")
        return AlignType::Center;
    if (s == "right")
        return AlignType::Right;
    return AlignType::Left;
}

VertAlignType PackageBuilder::ParseVAlign(const std::string& s) {
    if (s == "middle")
        return VertAlignType::Middle;
    if (s == "bottom")
        return VertAlignType::Bottom;
    return VertAlignType::Top;
}

// Sets the default package first and the URL last, so the picture is assigned once fill,
// alignment, colour and auto-size are settled.
void PackageBuilder::ReadLoader(GLoader& l, const json& d, const std::string& where) {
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
    // An empty URL is skipped without a lookup. Otherwise LookupImage serves only as a check, and
    // the loader receives the completed URL, not the item found.
    if (Read(d, "url", s, where) && !s.empty()) {
        if (LookupImage(s, where))
            l.url(FullURL(s));
    }
}

void PackageBuilder::ReadText(GTextField& t, const json& d, const std::string& where) {
    // Works on the current format and hands it back in one call below, so font members that are
    // not mentioned keep their values.
    TextFormat f = t.format();
    if (auto it = d.find("font"); it != d.end()) {
        if (!it->is_object()) {
            Fault(where, "\"font\" must be an object");
        } else {
            const json& font = *it;
            Read(font, "face", f.style.font, where);
            // Read into a local first, so a size outside the limits never reaches the format: 1
            // and 1000 are accepted, 0.5 is a fault and the old size stays.
            if (float size; Read(font, "size", size, where)) {
                if (size >= 1 && size <= kMaxFontSize) {
                    f.style.size = size;
                } else {
                    Fault(where, "\"font\" size must be from 1 to 1000");
                }
            }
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
    // The text goes in last, after the format, markup, single-line and auto-size settings that
    // govern how it is shown.
    if (Read(d, "text", s, where))
        t.text(s);
}

}  // namespace ui::detail
