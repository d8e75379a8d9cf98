#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Our packed archive of assets, as downloads deliver them (docs/asset-bundles.md). Reading one
// checks everything before trusting it: the magic and version, the checksum over the entries,
// every length against what is left and against its limit, names and texts as UTF-8, and no
// bytes after the last entry.
struct BundleAsset {
    enum class Kind : std::uint8_t { Text = 1, Data = 2 };
    Kind kind = Kind::Text;
    std::string name;
    std::string bytes;
};

class AssetBundle {
  public:
    static constexpr std::size_t kMaxAssets = 1024;
    static constexpr std::size_t kMaxNameBytes = 255;
    static constexpr std::size_t kMaxBundleBytes = 16u << 20;

    // The bundle in `bytes`, or none with the reason in `error`.
    static std::optional<AssetBundle> Read(std::string_view bytes, std::string* error = nullptr);
    // The bytes of a bundle holding `assets`, in order (tools and tests).
    static std::string Pack(const std::vector<BundleAsset>& assets);

    const std::vector<BundleAsset>& assets() const { return assets_; }
    // The text assets, in the order they are stored.
    std::vector<const BundleAsset*> Texts() const;

  private:
    std::vector<BundleAsset> assets_;
};

// CRC-32 (IEEE 802.3, as zlib computes it).
std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
