/*
 * Decodes a real PNG and a small JPEG, then feeds the decoder broken or oversized inputs and
 * expects a null result with a fitting reason for each. The bad inputs are made from two files on
 * disk by overwriting header bytes or cutting the data short. Header reading is also checked on
 * its own, since the size limits rest on what it reports.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/render/ImageDecode.h"
#include "platform/render/ImageHeader.h"

namespace {

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string Glow() {
    return ReadAll(std::string(PELMORA_SOURCE_ASSETS) + "/ui/Showcase/images/glow.png");
}

// 633 bytes of JPEG whose frame header claims 65500 × 65500.
std::string HugeJpeg() {
    return ReadAll(std::string(PELMORA_SOURCE_ASSETS) +
                   "/../tests/data/repro/image-jpeg-65500x65500.jpg");
}

// The same JPEG with its frame header set to another size and kind of frame.
std::string JpegClaiming(unsigned char frame, int width, int height) {
    // The offsets count from the marker's 0xff byte: the frame kind is at 1, the height at 5 and
    // the width at 7, both high byte first. A width of 4097 is written as 0x10, 0x01.
    std::string b = HugeJpeg();
    const auto sof = b.find("\xff\xc0");
    EXPECT_NE(sof, std::string::npos);
    b[sof + 1] = static_cast<char>(frame);
    b[sof + 5] = static_cast<char>(height >> 8);
    b[sof + 6] = static_cast<char>(height & 0xff);
    b[sof + 7] = static_cast<char>(width >> 8);
    b[sof + 8] = static_cast<char>(width & 0xff);
    return b;
}

TEST(ImageDecodeTest, PicturesDecodeAndEverythingElseIsRefused) {
    std::string error;
    const auto image = render::DecodeImage(Glow(), &error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
    const auto small = render::DecodeImage(JpegClaiming(0xc0, 16, 16), &error);
    ASSERT_NE(small, nullptr) << error;
    EXPECT_EQ(small->width, 16);

    // A small file that claims a huge picture is refused from its header, before anything is
    // decoded, whatever its format.
    std::string hugePng = Glow();
    ASSERT_GT(hugePng.size(), 24u);
    // A PNG keeps its width at byte 16 and its height at byte 20, high byte first; 0x000186a0 is
    // 100000. The length 8 is given because the text holds zero bytes that would otherwise end it.
    hugePng.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    std::string noHeaderPng = Glow();
    noHeaderPng.replace(12, 4, "IHDX");
    const struct {
        const char* what;
        std::string bytes;
        // Only a part of the message, so the rest of its wording may change.
        const char* why;
    } cases[] = {
        {"nothing", "", "no picture data"},
        {"a page", "<html>not found</html>", "not a PNG or JPEG"},
        {"a PNG claiming 100000 × 100000", hugePng, "100000 × 100000 pixels is too large"},
        {"a PNG without its header chunk", noHeaderPng, "without its header chunk"},
        {"a cut PNG", Glow().substr(0, 40), "cannot be decoded"},
        {"a JPEG claiming 65500 × 65500", HugeJpeg(), "65500 × 65500 pixels is too large"},
        {"a JPEG 4097 wide", JpegClaiming(0xc0, 4097, 8), "4097 × 8 pixels is too large"},
        {"a JPEG of no height", JpegClaiming(0xc0, 8, 0), "is empty"},
        {"a progressive JPEG too costly to decode", JpegClaiming(0xc2, 4096, 4096),
         "MiB to decode"},
        {"a JPEG without a frame header", HugeJpeg().substr(0, 0x9e), "without a frame header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that the message of the case before cannot satisfy this one.
        error.clear();
        EXPECT_EQ(render::DecodeImage(c.bytes, &error), nullptr);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    const render::ImageHeader header = render::ReadImageHeader(HugeJpeg());
    EXPECT_EQ(header.width, 65500u);
    EXPECT_EQ(header.height, 65500u);
    // The same 4096 × 4096 is refused above as a progressive frame (0xc2), so the memory estimate
    // must depend on the frame kind as well as the size.
    EXPECT_LE(render::ReadImageHeader(JpegClaiming(0xc0, 4096, 4096)).DecodeBytes(),
              render::kMaxDecodeBytes)
        << "a baseline picture of the largest side still decodes";
}

}  // namespace
