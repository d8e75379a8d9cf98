#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Types.h"

namespace ui {

enum class PackageItemType { Image, Component, Sound };

// One item of a package. Images are either a picture file (decoded by the renderer) or an emoji
// that the renderer draws from its emoji font; components keep their description for building.
struct PackageItem {
    PackageItemType type = PackageItemType::Image;
    std::string packageName;
    std::string id;
    std::string name;
    // Picture or sound file, absolute; empty for emoji pictures and components.
    std::string file;
    // The emoji text for pictures drawn from the emoji font.
    std::string emoji;
    // An emoji picture's halo: a soft ring of this colour around it (alpha 0: none).
    Color halo{0, 0, 0, 0};
    Vec2 size;
    // Nine-slice insets (left, top, right, bottom) for stretchable pictures.
    std::optional<Rect> scale9;
    // Components: the path of the description file.
    std::string descriptionFile;

    // "ui://Package/name"
    std::string url() const { return "ui://" + packageName + "/" + name; }
};

using PackageItemPtr = std::shared_ptr<const PackageItem>;

}  // namespace ui
