/*
 * Reads typed values out of a package's JSON and applies the properties that are not tied to one
 * widget class. A reader returns true only after it has stored a value, so callers run a setter
 * only on true and the object keeps what it had otherwise. An absent key just gives false, while a
 * malformed value also goes to Fault, which counts it and lets the build go on. ReadCommon and
 * ReadComponentProps are built on these readers.
 */
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/UIPackageBuilder.h"

namespace ui::detail {

// Counts the error before looking at report_, so errors_ comes out the same with logging switched
// off. An empty where means the fault concerns the component itself, and that part of the message
// is left out.
void PackageBuilder::Fault(const std::string& where, const std::string& what) {
    ++errors_;
    if (!report_)
        return;
    engine::Log::Error("ui package \"" + package_.name() + "\": component \"" + component_ + "\"" +
                       (where.empty() ? "" : ": " + where) + ": " + what);
}

// Stays silent on failure so that each caller can word its own fault. The output is written only
// after both numbers pass: [3, 4] gives (3, 4), while [3] and [3, 4, 5] leave it untouched.
bool PackageBuilder::JsonVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2)
        return false;
    const auto x = engine::JsonFloat(j[0]);
    const auto y = engine::JsonFloat(j[1]);
    if (!x || !y || std::fabs(*x) > kMaxMagnitude || std::fabs(*y) > kMaxMagnitude)
        return false;
    out = {*x, *y};
    return true;
}

bool PackageBuilder::ReadVec2(const json& j, const char* key, Vec2& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end())
        return false;
    if (!JsonVec2(*it, out)) {
        Fault(where, std::string("\"") + key +
                         "\" must be [number, number], each from -1000000 to 1000000");
        return false;
    }
    return true;
}

// Both bounds are inclusive, and out changes only on success, so a default placed there by the
// caller survives an absent or bad value.
bool PackageBuilder::ReadInteger(const json& j, const char* key, int lo, int hi, int& out,
                                 const std::string& where) {
    auto it = j.find(key);
    if (it == j.end())
        return false;
    // Separates wrong types from wrong numbers. With bounds 0 to 2, the text "5" is reported here,
    // while the number 5 gets the range message below.
    if (!it->is_number()) {
        Fault(where, std::string("\"") + key + "\" has the wrong kind of value");
        return false;
    }
    const auto v = engine::JsonInteger<int>(*it);
    if (!v || *v < lo || *v > hi) {
        Fault(where, std::string("\"") + key + "\" must be from " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", not " + it->dump());
        return false;
    }
    out = *v;
    return true;
}

bool PackageBuilder::ReadColor(const json& j, const char* key, Color& out,
                               const std::string& where) {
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

// Item URLs in data may be plain names of this package.
std::string PackageBuilder::FullURL(const std::string& url) const {
    // An empty URL stays empty, so "no item" is not turned into an address within this package.
    if (url.empty() || url.starts_with("ui://"))
        return url;
    return UIPackage::GetItemURL(package_.name(), url);
}

// An empty URL means no picture was asked for and is no fault. Otherwise the result is either an
// Image item or null, with the reason already reported.
PackageItemPtr PackageBuilder::LookupImage(const std::string& url, const std::string& where) {
    if (url.empty())
        return nullptr;
    PackageItemPtr item = UIPackage::FindItemByURL(FullURL(url));
    if (!item) {
        Fault(where, "no item \"" + url + "\"");
    } else if (item->type != PackageItemType::Image) {
        Fault(where, "item \"" + url + "\" is not a picture");
        // Drops the item so that callers need to test only for null, not for the type.
        item.reset();
    }
    return item;
}

void PackageBuilder::ReadCommon(GObject& o, const json& d, const std::string& where) {
    Vec2 v;
    if (ReadVec2(d, "size", v, where))
        o.SetSize(v.x, v.y);
    if (ReadVec2(d, "xy", v, where))
        o.SetXY(v.x, v.y);
    if (ReadVec2(d, "scale", v, where))
        o.SetScale(v.x, v.y);
    // Read ahead of the pivot because SetPivot takes both values together. An anchor without a
    // pivot therefore changes nothing.
    bool anchor = false;
    Read(d, "anchor", anchor, where);
    if (ReadVec2(d, "pivot", v, where))
        o.SetPivot(v.x, v.y, anchor);
    // Has no starting value, as b and layer below, so it may be used only inside the branch of a
    // successful read.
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
                // An unknown name is reported but does not cancel the others: ["width", "foo"]
                // still sets kRelationWidth.
                Fault(where, "unknown relation \"" + r + "\"");
            } else {
                flags |= it->second;
            }
        }
        // Replaces the whole set of flags, so an empty list passes kRelationNone.
        o.relations(flags);
    }
    int layer;
    if (ReadInteger(d, "layer", -kMaxRenderLayer, kMaxRenderLayer, layer, where))
        o.SetRenderLayerDeep(layer);
}

void PackageBuilder::ReadComponentProps(GComponent& com, const json& d, const std::string& where) {
    bool b;
    if (Read(d, "opaque", b, where))
        com.opaque(b);
    if (Read(d, "clip", b, where))
        com.clipping(b);
    if (Read(d, "batching", b, where))
        com.batching(b);
}

}  // namespace ui::detail
