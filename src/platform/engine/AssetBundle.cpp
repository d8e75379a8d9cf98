/*
 * Reads and writes the packed asset archive: a 12-byte header, then for each asset a 7-byte entry
 * header, its name and its bytes, with numbers stored low byte first. Read refuses bad input in
 * stages, cheapest first (size, magic, version, count, checksum), and then walks the entries with
 * Reader, checking lengths before it takes bytes. A refusal goes through Fail, so a caller gets
 * either a complete bundle or none. Pack lays out the same format and fills in the checksum last.
 */
#include "platform/engine/AssetBundle.h"

#include <array>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Utf8.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "PELB";
constexpr std::uint16_t kVersion = 1;
// Magic 4, version 2, asset count 2 and checksum 4 bytes. The checksum therefore sits at offset 8,
// where Pack patches it.
constexpr std::size_t kHeaderBytes = 12;
// Kind 1, name length 2 and data length 4 bytes.
constexpr std::size_t kEntryHeaderBytes = 7;

// A cursor over bytes it does not own. It checks no bounds itself: the caller must compare left()
// with what it is about to read.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t offset() const { return at_; }
    std::uint8_t U8() { return static_cast<std::uint8_t>(bytes_[at_++]); }
    // The two reads are separate statements because the operands of | have no fixed evaluation
    // order. The bytes 34 12 (hex) give 0x1234.
    std::uint16_t U16() {
        const std::uint16_t lo = U8();
        const std::uint16_t hi = U8();
        return static_cast<std::uint16_t>(lo | (hi << 8));
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(U8()) << (8 * i);
        }
        return v;
    }
    std::string_view Take(std::size_t n) {
        const std::string_view out = bytes_.substr(at_, n);
        at_ += n;
        return out;
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

void PutU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// Overwrites four bytes that must already exist in `out`; it does not grow the string.
void PutU32At(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

std::optional<AssetBundle> Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return std::nullopt;
}

}  // namespace

// Table-driven and bit-reflected: each table entry holds the effect of eight single-bit steps, so
// the main loop handles a byte at a time. Empty input gives 0, and "123456789" gives 0xCBF43926,
// the usual check value for this CRC. The table is built once, on the first call.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::optional<AssetBundle> AssetBundle::Read(std::string_view bytes, std::string* error) {
    if (bytes.size() > kMaxBundleBytes) {
        return Fail(error, "the bundle is over " + std::to_string(kMaxBundleBytes) + " bytes");
    }
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic) {
        return Fail(error, "not a bundle (no \"PELB\" header)");
    }
    Reader r(bytes);
    r.Take(kMagic.size());
    const std::uint16_t version = r.U16();
    if (version != kVersion) {
        return Fail(error, "bundle version " + std::to_string(version) + " is not known");
    }
    const std::uint16_t count = r.U16();
    const std::uint32_t crc = r.U32();
    // The field can claim up to 65535 assets, so the limit is applied before reserve allocates for
    // them.
    if (count > kMaxAssets) {
        return Fail(error, "the bundle claims " + std::to_string(count) + " assets (at most " +
                               std::to_string(kMaxAssets) + ")");
    }
    // The checksum covers only what follows the header. A wrong count is caught later: too high
    // and an entry header is missing or its fields fail, too low and bytes are left over at the
    // end.
    if (Crc32(bytes.substr(kHeaderBytes)) != crc) {
        return Fail(error, "the bundle is damaged (checksum mismatch)");
    }
    AssetBundle bundle;
    bundle.assets_.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        // The position is noted before the entry is read, so a message points at the entry's first
        // byte.
        const std::string where = "asset " + std::to_string(i + 1) + " of " +
                                  std::to_string(count) + " at byte " + std::to_string(r.offset());
        if (r.left() < kEntryHeaderBytes) {
            return Fail(error, where + ": the bundle ends inside its header");
        }
        const std::uint8_t kind = r.U8();
        const std::uint16_t nameLength = r.U16();
        const std::optional<std::size_t> dataLength = NarrowInteger<std::size_t>(r.U32());
        if (kind != static_cast<std::uint8_t>(BundleAsset::Kind::Text) &&
            kind != static_cast<std::uint8_t>(BundleAsset::Kind::Data)) {
            return Fail(error, where + ": unknown kind " + std::to_string(kind));
        }
        if (nameLength == 0 || nameLength > kMaxNameBytes) {
            return Fail(error, where + ": a name of " + std::to_string(nameLength) +
                                   " bytes (1 to " + std::to_string(kMaxNameBytes) + ")");
        }
        // The name is tested first so that the subtraction cannot wrap below zero. With 10 bytes
        // left and a name of 4, data of 6 passes and data of 7 is refused.
        if (!dataLength || nameLength > r.left() || *dataLength > r.left() - nameLength) {
            return Fail(error, where + ": its lengths run past the end of the bundle");
        }
        BundleAsset asset;
        asset.kind = static_cast<BundleAsset::Kind>(kind);
        // Name and bytes are copied, so the bundle does not depend on the caller's buffer after
        // Read returns.
        asset.name = std::string(r.Take(nameLength));
        asset.bytes = std::string(r.Take(*dataLength));
        if (!IsValidUtf8(asset.name)) {
            return Fail(error, where + ": its name is not UTF-8");
        }
        if (asset.kind == BundleAsset::Kind::Text && !IsValidUtf8(asset.bytes)) {
            return Fail(error, where + " (\"" + asset.name + "\"): its text is not UTF-8");
        }
        bundle.assets_.push_back(std::move(asset));
    }
    if (r.left() != 0) {
        return Fail(error, std::to_string(r.left()) + " bytes after the last asset");
    }
    return bundle;
}

// Applies none of Read's limits, so the caller must keep to them: at most kMaxAssets assets, names
// of 1 to kMaxNameBytes bytes, and valid UTF-8 in names and texts. One text "a" holding "hi" packs
// to 12 + 7 + 1 + 2 = 22 bytes.
std::string AssetBundle::Pack(const std::vector<BundleAsset>& assets) {
    std::string out(kMagic);
    PutU16(out, kVersion);
    PutU16(out, static_cast<std::uint16_t>(assets.size()));
    // Holds the checksum's place until the entries it covers have been written.
    PutU32(out, 0);
    for (const BundleAsset& a : assets) {
        out += static_cast<char>(a.kind);
        PutU16(out, static_cast<std::uint16_t>(a.name.size()));
        PutU32(out, static_cast<std::uint32_t>(a.bytes.size()));
        out += a.name;
        out += a.bytes;
    }
    PutU32At(out, 8, Crc32(std::string_view(out).substr(kHeaderBytes)));
    return out;
}

// The pointers lead into this bundle's own storage, so they must not be used after the bundle is
// destroyed or assigned to.
std::vector<const BundleAsset*> AssetBundle::Texts() const {
    std::vector<const BundleAsset*> out;
    for (const BundleAsset& a : assets_) {
        if (a.kind == BundleAsset::Kind::Text) {
            out.push_back(&a);
        }
    }
    return out;
}

}  // namespace engine
