/*
 * Packs small bundles in memory, reads them back, and then damages chosen bytes to see that the
 * reader refuses them for the expected reason. The offsets used here fix the layout: version at
 * byte 4, asset count at 6, checksum at 8, and from byte 12 the first asset's kind, name length
 * and data length. Changes behind the header need the checksum set right again, or the checksum
 * test would hide the check that is meant. The UTF-8 check that text assets depend on is tested on
 * its own at the end.
 */
#include <gtest/gtest.h>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Utf8.h"

namespace {

using engine::AssetBundle;
using engine::BundleAsset;

// The explicit length 3 matters: the data starts with a zero byte, and a string built from the
// bare literal would be empty.
std::string Sample() {
    return AssetBundle::Pack({{BundleAsset::Kind::Data, "icon.bin", std::string("\0\xff\x01", 3)},
                              {BundleAsset::Kind::Text, "levels.json", "{\"a\":1} 你好 مرحبا"},
                              {BundleAsset::Kind::Text, "second.txt", "two"}});
}

// Puts the checksum right again after a test changed the bytes behind the header, so that the
// reader's other checks are what refuses them.
std::string Resealed(std::string bytes) {
    // Only the bytes from 12 on are covered, so storing the result in bytes 8 to 11 does not
    // change it.
    const std::uint32_t crc = engine::Crc32(std::string_view(bytes).substr(12));
    for (int i = 0; i < 4; ++i) {
        // Stored lowest byte first: 0x11223344 becomes 44 33 22 11.
        bytes[8 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST(AssetBundleTest, PackedAssetsReadBackInOrder) {
    std::string error;
    const auto bundle = AssetBundle::Read(Sample(), &error);
    ASSERT_TRUE(bundle) << error;
    ASSERT_EQ(bundle->assets().size(), 3u);
    EXPECT_EQ(bundle->assets()[0].bytes, std::string("\0\xff\x01", 3));
    const auto texts = bundle->Texts();
    // Texts() leaves out the Data asset and keeps the order of the other two.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->name, "levels.json");
    EXPECT_EQ(texts[0]->bytes, "{\"a\":1} 你好 مرحبا");
    // The well-known check value of CRC-32, which ties the function to the standard variant and
    // not just to itself.
    EXPECT_EQ(engine::Crc32("123456789"), 0xCBF43926u);
}

TEST(AssetBundleTest, DamagedBundlesAreRefusedWithTheReason) {
    const std::string good = Sample();
    std::string flipped = good;
    flipped[30] = static_cast<char>(flipped[30] ^ 0x20);
    std::string hugeCount = good;
    hugeCount[6] = '\xff';
    hugeCount[7] = '\xff';
    std::string longData = good;  // the first asset's data length claims 4 GiB
    // A length of 4294967295 would wrap round if it were added to a position in 32 bits and could
    // then seem to fit.
    longData[15] = longData[16] = longData[17] = longData[18] = '\xff';
    std::string badKind = good;
    badKind[12] = 9;
    std::string noName = good;
    noName[13] = noName[14] = 0;
    // Pack takes the malformed text as it is and writes a matching checksum, so this bundle needs
    // no resealing and reaches the text check.
    const std::string badText =
        AssetBundle::Pack({{BundleAsset::Kind::Text, "t", std::string("ok \xc0\xaf", 5)}});
    std::string twoAssetsClaimed = AssetBundle::Pack({{BundleAsset::Kind::Text, "t", "x"}});
    // The count's low byte comes first, so this claims 2 assets where the data holds one.
    twoAssetsClaimed[6] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a bundle"},
        {"another file", "<html>not found</html>", "not a bundle"},
        {"truncated", good.substr(0, good.size() - 3), "checksum"},
        {"a flipped byte", flipped, "checksum"},
        {"unknown version",
         [&] {
             std::string v = good;
             v[4] = 7;
             return v;
         }(),
         "version 7"},
        {"too many assets", Resealed(hugeCount), "claims 65535 assets"},
        {"length past the end", Resealed(longData), "past the end"},
        {"unknown kind", Resealed(badKind), "unknown kind 9"},
        {"empty name", Resealed(noName), "a name of 0 bytes"},
        {"text not UTF-8", badText, "not UTF-8"},
        {"fewer assets than claimed", Resealed(twoAssetsClaimed), "ends inside"},
        {"bytes after the end", Resealed(good + "junk"), "4 bytes after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AssetBundle::Read(c.bytes, &error));
        // Matching the reason, not just the refusal, shows that the intended check stopped the
        // bundle and not an earlier one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Utf8Test, RefusesMalformedSequences) {
    // Covers sequences of one, two, three and four bytes: Latin, Arabic, Chinese and the emoji.
    EXPECT_TRUE(engine::IsValidUtf8("plain, 你好, مرحبا, 😀"));
    // C0 AF would spell a slash in two bytes, ED A0 80 is U+D800, F4 90 80 80 is U+110000, E4 BD
    // lacks its third byte, and 80 continues nothing.
    for (const std::string& bad : {std::string("\xff"), std::string("\xc0\xaf"),       // overlong
                                   std::string("\xed\xa0\x80"),                        // surrogate
                                   std::string("\xf4\x90\x80\x80"),                    // > U+10FFFF
                                   std::string("ab\xe4\xbd"), std::string("\x80")}) {  // cut short
        EXPECT_FALSE(engine::IsValidUtf8(bad)) << bad.size();
    }
}

}  // namespace
