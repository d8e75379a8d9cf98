/*
 * Loads interface packages from directories, keeps them in one process-wide registry and looks up
 * or builds what they hold. Load reads package.json and the component files into two stores that
 * must agree: items_ lists pictures, sounds and components, descriptions_ holds the parsed JSON of
 * the components. AddPackage registers the result and builds its components once as a check,
 * within a budget. The static lookups then go from URL to package and name, and from there to the
 * item or description; CreateObject builds through a PackageBuilder. Faults found in entries are
 * logged and counted in errors_ without stopping the load.
 */
#include "platform/ui/UIPackage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/ui/GRoot.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UIPackageBuilder.h"

namespace ui {
namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Packages,
                                        &UIPackage::RemoveAllPackages);

}  // namespace

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A static inside the function exists from the first call on, whatever the order of other statics.
// Each package sits behind a unique_ptr, so pointers to it stay valid while the list grows.
std::vector<std::unique_ptr<UIPackage>>& Registry() {
    static std::vector<std::unique_ptr<UIPackage>> packages;
    return packages;
}

// A list of exactly n numbers that fit a float.
bool ReadFloats(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n)
        return false;
    // out is filled as far as the numbers go: [100, "x"] writes 100 and then fails, so callers
    // must not use it after false.
    for (size_t i = 0; i < n; ++i) {
        const auto f = engine::JsonFloat(j[i]);
        if (!f)
            return false;
        out[i] = *f;
    }
    return true;
}

// No description file of a package comes near this; a larger one is refused unread.
constexpr std::uintmax_t kMaxFileBytes = 16 * 1024 * 1024;

bool ReadJsonFile(const fs::path& path, json& out, std::string& error) {
    std::error_code ec;
    // A size that cannot be read is no error yet; opening the file below decides.
    if (const auto size = fs::file_size(path, ec); !ec && size > kMaxFileBytes) {
        error = path.string() + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // parse throws on bad JSON; that becomes a message here, with out left as it was.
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

// Every UIPackage pointer handed out before dangles after this; items stay alive as long as
// someone holds their PackageItemPtr.
void UIPackage::RemoveAllPackages() {
    Registry().clear();
}

UIPackage* UIPackage::AddPackage(const std::string& directory) {
    auto package = std::unique_ptr<UIPackage>(new UIPackage());
    if (!package->Load(directory))
        return nullptr;
    // The name is known only after loading, so a package whose name is already registered is read
    // in full and then dropped; the caller gets the first one.
    if (UIPackage* existing = GetByName(package->name_))
        return existing;
    UIPackage* raw = package.get();
    // Registered before the check, so GetByName already finds this package while its components
    // are built.
    Registry().push_back(std::move(package));
    // Check every component now, so that faults of the data show up once, at start. The check
    // builds each in turn, within a budget for the whole package; what is past it is left out.
    // It measures text with the estimate: real metrics would open the font of every script that
    // any language page of any component uses, megabytes a screen showing one language never
    // needs.
    GRoot& root = GRoot::inst();
    // Holds the current metrics until the check is over; every path from here must reach the
    // SetTextMetrics that puts them back.
    const std::shared_ptr<ITextMetrics> metrics = root.sharedTextMetrics();
    root.SetTextMetrics(std::make_shared<SimpleTextMetrics>());
    detail::PackageBuilder checker(*raw, true);
    long long built = 0;
    std::vector<std::string> leftOut;
    for (const auto& name : raw->ComponentNames()) {
        const long long cost = checker.CostOf(name);
        // A component too big on its own still goes to the checker, but takes nothing from the
        // package's budget.
        const bool buildable = cost <= detail::kMaxObjects;
        // The first component past the budget ends the check: with a budget of 100 and costs of
        // 60, 50 and 10, the last two are left out although 60 + 10 would fit.
        if (!leftOut.empty() || (buildable && built + cost > detail::kMaxPackageObjects)) {
            leftOut.push_back(name);
            continue;
        }
        checker.BuildComponentByName(name, 0);
        if (buildable)
            built += cost;
    }
    root.SetTextMetrics(metrics);
    raw->errors_ += checker.errors();
    if (!leftOut.empty()) {
        ++raw->errors_;
        engine::Log::Error("ui package \"" + raw->name_ + "\": " + std::to_string(leftOut.size()) +
                           " components from \"" + leftOut.front() +
                           "\" on are left out: the package would build more than " +
                           std::to_string(detail::kMaxPackageObjects) + " objects");
        // Both stores lose the component, or FindItem would return an item that Description knows
        // nothing of.
        for (const auto& name : leftOut) {
            raw->descriptions_.erase(name);
            auto& items = raw->items_;
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [&](const PackageItemPtr& item) {
                                           return item->type == PackageItemType::Component &&
                                                  item->name == name;
                                       }),
                        items.end());
        }
    }
    if (GRoot::HasInstance())
        GRoot::inst().FlushDisposed();
    return raw;
}

// Fails only when package.json is unreadable or has no name. Whatever is wrong after that is a
// fault: the bad entry or member is passed over, the rest loads, and the result is true.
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
    // A missing list is fine; one of another kind costs a single fault.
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
            // The item joins items_ only at the end of the loop body, so a continue on the way
            // drops it whole.
            auto item = std::make_shared<PackageItem>();
            item->type = type;
            item->packageName = name_;
            item->name = e["name"].get<std::string>();
            // An optional text member; one of another kind leaves the entry out.
            auto text = [&](const char* member, std::string& out) {
                auto m = e.find(member);
                if (m == e.end())
                    return true;
                if (!m->is_string()) {
                    fault("item \"" + item->name + "\": \"" + member + "\" must be text");
                    return false;
                }
                out = m->get<std::string>();
                return true;
            };
            item->id = item->name;
            std::string file;
            std::string halo;
            // The || stops at the first bad member, so an entry is reported once.
            if (!text("id", item->id) || !text("file", file) || !text("emoji", item->emoji) ||
                !text("halo", halo))
                continue;
            if (!halo.empty()) {
                const auto c = Color::Parse(halo);
                if (!c || item->emoji.empty()) {
                    fault("item \"" + item->name + "\": \"halo\" must be a colour, on an emoji");
                    continue;
                }
                item->halo = *c;
            }
            // Images, sounds and components share one set of names, and FindItem matches ids too,
            // so a name equal to an earlier item's id is refused as well.
            if (FindItem(item->name)) {
                fault("item \"" + item->name + "\" is listed twice");
                continue;
            }
            if (!file.empty()) {
                // Any ".." is refused, even within a name such as "a..b.png"; the check is on the
                // text, before the path is joined to dir.
                if (file.find("..") != std::string::npos || fs::path(file).is_absolute()) {
                    fault("item \"" + item->name + "\" points outside the package: " + file);
                    continue;
                }
                item->file = (dir / file).string();
                // With an error_code, exists returns false on a failure instead of throwing, so a
                // path that cannot be examined counts as missing.
                std::error_code missing;
                if (!fs::exists(item->file, missing)) {
                    fault("item \"" + item->name + "\": missing file " + file);
                    continue;
                }
            } else if (item->emoji.empty() && type == PackageItemType::Image) {
                // Only pictures need one of the two; a sound with neither is still listed.
                fault("picture \"" + item->name + "\" needs a \"file\" or an \"emoji\"");
                continue;
            }
            float size[2];
            // Only pictures must have a size; for a sound, a missing or malformed one is passed
            // over without a fault.
            if (auto s = e.find("size"); s != e.end() && ReadFloats(*s, 2, size)) {
                item->size = {size[0], size[1]};
            } else if (type == PackageItemType::Image) {
                fault("picture \"" + item->name + "\" needs a \"size\"");
                continue;
            }
            if (auto s = e.find("scale9"); s != e.end()) {
                float insets[4];
                if (ReadFloats(*s, 4, insets)) {
                    item->scale9 = Rect{insets[0], insets[1], insets[2], insets[3]};
                } else {
                    // Unlike the checks above, this one keeps the item, just without its insets.
                    fault("item \"" + item->name + "\": \"scale9\" must be four numbers");
                }
            }
            items_.push_back(std::move(item));
        }
    };
    readItems("images", PackageItemType::Image);
    readItems("sounds", PackageItemType::Sound);
    const fs::path components = dir / "components";
    std::error_code ec;
    // A package without a components directory is valid and gets no fault.
    if (fs::is_directory(components, ec)) {
        std::vector<fs::path> files;
        // The error_code forms end the walk on a failure instead of throwing; the files found so
        // far are still loaded.
        for (auto it = fs::directory_iterator(components, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (it->path().extension() == ".json")
                files.push_back(it->path());
        }
        // Directory order is unspecified; sorting fixes the order of the items and which of two
        // clashing components wins.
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
            item->id = name;
            if (auto id = desc->find("id"); id != desc->end()) {
                if (id->is_string()) {
                    item->id = id->get<std::string>();
                } else {
                    // The component stays, with its name as id.
                    fault("component \"" + name + "\": \"id\" must be text");
                }
            }
            item->descriptionFile = file.string();
            // The builder reports a faulty size when it checks the component.
            float size[2] = {0, 0};
            // ReadFloats may have stored the first number before failing on the second, so both
            // are cleared.
            if (auto s = desc->find("size"); s != desc->end() && !ReadFloats(*s, 2, size))
                size[0] = size[1] = 0;
            item->size = {size[0], size[1]};
            items_.push_back(std::move(item));
            // The unique_ptr keeps the json at one address, which Description hands out.
            descriptions_[name] = std::move(desc);
        }
    }
    return true;
}

// Names go before ids over the whole list: if the first item has the id "ok" and the second the
// name "ok", asking for "ok" gives the second.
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

// The package owns the json, so the pointer is good only as long as the package is there.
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

// The quiet lookup: a malformed URL, an unknown package and an unknown item all give null with no
// log, while GetItemByURL logs each of them.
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
    // Ruling out an unknown name here leaves size as the reason given below when the builder
    // returns null.
    if (p->Description(name) == nullptr) {
        engine::Log::Error("ui package \"" + std::string(package) + "\" has no component \"" +
                           std::string(name) + "\"");
        return nullptr;
    }
    detail::PackageBuilder builder(*p, false);
    auto object = builder.BuildComponentByName(name, 0);
    if (!object) {
        engine::Log::Error("ui package \"" + std::string(package) + "\": component \"" +
                           std::string(name) + "\" would build more than " +
                           std::to_string(detail::kMaxObjects) + " objects and is not built");
    }
    return object;
}

std::unique_ptr<GObject> UIPackage::CreateObjectFromURL(std::string_view url) {
    std::string package, name;
    if (!SplitURL(url, package, name)) {
        engine::Log::Error("ui: \"" + std::string(url) + "\" is not a ui://Package/name URL");
        return nullptr;
    }
    return CreateObject(package, name);
}

// Only logs; the package's error count is not touched.
void UIPackage::ReportWrongType(std::string_view package, std::string_view name,
                                const GObject& object) {
    engine::Log::Error("ui package \"" + std::string(package) + "\": component \"" +
                       std::string(name) + "\" is a " + ObjectTypeName(object.type()) +
                       ", not the kind asked for");
}

}  // namespace ui
