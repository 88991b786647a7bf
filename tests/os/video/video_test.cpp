// Which renderers SDL's software renderer replaces: OpenGL on Mesa's drivers
// that draw on the processor, and nothing else.
#include "os/video/video.h"

#include <gtest/gtest.h>

namespace os {
namespace {

struct RendererCase {
    const char* name;
    // In order: the renderer's name, whether it is a software one, and two driver strings, null
    // where there are none.
    RendererReport report;
    bool prefersSoftware;
};

class RendererChoice : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RendererChoice, ReplacesOnlyOpenGlThatDrawsOnTheProcessor) {
    EXPECT_EQ(PrefersSoftwareRenderer(GetParam().report), GetParam().prefersSoftware);
}

// A driver that draws on the processor is recognised in either string: swrast appears only in the
// second. The Radeon case names a Mesa driver too, radeonsi, but one that draws on the card. Null
// strings must be accepted and leave the renderer in place, and one that is software already has
// nothing to replace.
INSTANTIATE_TEST_SUITE_P(
    Renderers, RendererChoice,
    ::testing::Values(
        RendererCase{
            "Llvmpipe", {"opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa/X.org"}, true},
        RendererCase{"Softpipe", {"opengl", false, "softpipe", "Mesa"}, true},
        RendererCase{"SwrastInTheVendor", {"opengles2", false, "Mesa DRI", "swrast"}, true},
        RendererCase{"GraphicsCard",
                     {"opengl", false, "AMD Radeon RX 6600 (radeonsi, navi23)", "AMD"},
                     false},
        RendererCase{"NoDriverStrings", {"opengl", false, nullptr, nullptr}, false},
        RendererCase{"VulkanOrDirect3D", {"direct3d11", false, nullptr, nullptr}, false},
        RendererCase{"AlreadySoftware", {"software", true, nullptr, nullptr}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace os
