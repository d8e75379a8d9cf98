/*
 * Reduces the stored values, the interface tree and the drawn screen to one 64-bit number each.
 * The three are independent: a difference in just one of them tells whether data, layout or
 * picture has diverged.
 */
#include "app/replay/SessionState.h"

#include "app/replay/ReplayFormat.h"
#include "foundation/PlayerPrefsMgr.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/GComponent.h"
#include "platform/ui/GRoot.h"

namespace replay {

namespace {

void HashTree(const ui::GObject& o, Hasher& h) {
    h.Add(static_cast<std::uint64_t>(o.type()));
    h.Add(o.name());
    for (const float v :
         {o.x(), o.y(), o.width(), o.height(), o.scaleX(), o.scaleY(), o.rotation(), o.alpha()}) {
        h.Add(v);
    }
    h.Add(static_cast<std::uint64_t>(o.visible() ? 1 : 0));
    h.Add(o.text());
    if (const auto* com = dynamic_cast<const ui::GComponent*>(&o)) {
        // The child count keeps the tree's shape in the hash. A parent with two children gives
        // counts 2, 0, 0, a chain of three gives 1, 1, 0, even when the objects' own values match.
        h.Add(static_cast<std::uint64_t>(com->children().size()));
        for (const auto& child : com->children()) {
            HashTree(*child, h);
        }
    }
}

}  // namespace

std::uint64_t PrefsHash() {
    std::vector<StoredEntry> entries;
    entries.reserve(PlayerPrefsMgr::_PoolKeyInt().size() + PlayerPrefsMgr::_PoolKeyString().size());
    for (const DataKeyInt* k : PlayerPrefsMgr::_PoolKeyInt()) {
        // Numbers and strings share one entry type: the last field tells them apart, and the value
        // not in use stays 0 or empty.
        entries.push_back({k->key, k->value, {}, false});
    }
    for (const DataKeyString* k : PlayerPrefsMgr::_PoolKeyString()) {
        entries.push_back({k->key, 0, k->value, true});
    }
    return HashStore(entries);
}

std::uint64_t SceneHash(ui::GRoot& root) {
    Hasher h;
    HashTree(root, h);
    return h.value();
}

std::uint64_t ScreenHash(ui::GRoot& root) {
    render::Screenshot shot(ui::GRoot::kDesignWidth, ui::GRoot::kDesignHeight);
    if (!shot.Draw(root)) {
        // A failed draw gives 0 in place of a hash.
        return 0;
    }
    Hasher h;
    const render::Offscreen& target = shot.target();
    // Reads every pixel row by row, so this costs far more than hashing the tree's values.
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            h.Add(static_cast<std::uint64_t>(target.PixelAt(x, y)));
        }
    }
    return h.value();
}

}  // namespace replay
