#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/GObject.h"
#include "platform/ui/PackageItem.h"

namespace ui {

// A designed package read from a folder (assets/ui/<name>/): package.json lists the pictures and
// sounds, components/<Name>.json describes each component (see docs/ui-package-format.md).
// Items are found by plain name within a package or by "ui://Package/name" anywhere.
//
// Loading validates every component by building it once, logging one error per fault (naming
// the package, the component and what is wrong); a faulty part is left out, never a crash.
class UIPackage {
  public:
    ~UIPackage();

    // Loads (or returns the already loaded) package from a folder; nothing on failure.
    static UIPackage* AddPackage(const std::string& directory);
    static UIPackage* GetByName(std::string_view name);
    static void RemoveAllPackages();

    // A new object built from a component of a package. A missing package or component logs
    // one error and yields nothing.
    static std::unique_ptr<GObject> CreateObject(std::string_view package, std::string_view name);
    static std::unique_ptr<GObject> CreateObjectFromURL(std::string_view url);
    template <class T>
    static std::unique_ptr<T> CreateObjectAs(std::string_view package, std::string_view name) {
        auto object = CreateObject(package, name);
        if (!object)
            return nullptr;
        if (dynamic_cast<T*>(object.get()) == nullptr) {
            ReportWrongType(package, name, *object);
            return nullptr;
        }
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    // Required lookups log what is missing; Find* stay silent.
    static PackageItemPtr GetItemByURL(std::string_view url);
    static PackageItemPtr FindItemByURL(std::string_view url);
    static PackageItemPtr GetItem(std::string_view package, std::string_view name);
    static std::string GetItemURL(std::string_view package, std::string_view name);
    // Splits "ui://Package/name" into its parts; false for anything else.
    static bool SplitURL(std::string_view url, std::string& package, std::string& name);
    static std::string NormalizeURL(std::string_view url) { return std::string(url); }

    const std::string& name() const { return name_; }
    const std::string& directory() const { return directory_; }
    const std::vector<PackageItemPtr>& items() const { return items_; }
    PackageItemPtr FindItem(std::string_view name) const;
    std::vector<std::string> ComponentNames() const;
    // Faults found while loading.
    int errorCount() const { return errors_; }

    // The description of a component, for the builder.
    const nlohmann::json* Description(std::string_view component) const;

  private:
    UIPackage() = default;
    static void ReportWrongType(std::string_view package, std::string_view name,
                                const GObject& object);
    bool Load(const std::string& directory);

    std::string name_;
    std::string directory_;
    std::vector<PackageItemPtr> items_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> descriptions_;
    int errors_ = 0;
};

}  // namespace ui
