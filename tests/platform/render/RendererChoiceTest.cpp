/*
 * Checks the two facts used to tell software drawing from hardware: the renderer's name, and the
 * device nodes present in a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/RendererChoice.h"
#include "support/TempDir.h"

// The word LLVM alone decides nothing: it stands in the llvmpipe name and in the Radeon one. An
// empty name does not count as software.
TEST(RendererChoice, SoftwareRasterizersAreToldFromHardware) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render::NamesSoftwareRasterizer(c.glRenderer), c.software) << c.glRenderer;
}

#ifdef __linux__
// Each row gets a fresh folder, so no node carries over. The by-path row shows that having a dri
// folder is not enough.
TEST(RendererChoice, AGraphicsDeviceIsADriNodeOrAnNvidiaNode) {
    namespace fs = std::filesystem;
    const struct {
        const char* node;  // made below the device folder; empty: none
        bool device;
    } cases[] = {
        {"", false},         {"dri/by-path", false}, {"dri/renderD128", true},
        {"dri/card0", true}, {"nvidia0", true},      {"null", false},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dev("dev");
        const fs::path root = dev.path();
        if (*c.node != '\0') {
            fs::create_directories((root / c.node).parent_path());
            // An ordinary file stands in for the node, and the temporary stream closes it before
            // the check runs.
            std::ofstream(root / c.node).put('\0');
        }
        EXPECT_EQ(render::HasGraphicsDevice(root.string()), c.device) << c.node;
    }
}
#endif
