/*
 * Feeds the image decoder a real picture, then damaged or foreign bytes, and expects either a
 * picture with a size or null with a message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/render/ImageDecode.h"

namespace {

std::string Glow() {
    std::ifstream in(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase/images/glow.png",
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ImageDecodeTest, PicturesDecodeAndEverythingElseIsRefused) {
    std::string error;
    const auto image = render::DecodeImage(Glow(), &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);

    // A small file that claims a huge picture is refused before anything is decoded.
    std::string huge = Glow();
    ASSERT_GT(huge.size(), 24u);
    // In a PNG, bytes 16 to 23 hold the width and the height, high byte first. The length 8 is
    // given because the text starts with a zero byte, which would otherwise end it.
    huge.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    EXPECT_EQ(render::DecodeImage(huge, &error), nullptr);
    EXPECT_NE(error.find("100000 × 100000 pixels is too large"), std::string::npos) << error;
    // Forty bytes keep the whole PNG header, which ends at byte 33, but no picture data.
    const std::string truncated = Glow().substr(0, 40);
    for (const std::string& bad :
         {std::string(), std::string("<html>not found</html>"), huge, truncated}) {
        error.clear();
        EXPECT_EQ(render::DecodeImage(bad, &error), nullptr) << bad.size();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
