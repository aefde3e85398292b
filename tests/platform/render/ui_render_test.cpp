/*
 * Fills the module's interface draw list with quads, text or a camera preview, renders it and
 * checks which pixels changed. Rectangles are given in pixels as x, y, width and height from the
 * bottom-left corner, the same coordinates Picture::At reads, so probe points follow directly from
 * them. The list is shared by the whole fixture and keeps its entries after a render, so a test
 * drawing a second picture clears it first. The last test goes through RenderScreenshot to a file
 * instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/render/mesh_renderer.hpp"
#include "platform/render/ui_draw_list.hpp"
#include "tests/platform/render/render_fixture.hpp"

using namespace engine;

namespace {

class UiRendering : public test::RenderFixture {
protected:
    UiDrawList& Ui() { return module.Ui(); }
};

// Strict enough that a white quad at half alpha, about 128 per channel, does not count, nor do
// faint pixels along a softened edge.
bool IsWhite(test::Rgba c) {
    return c.r > 200 && c.g > 200 && c.b > 200;
}

TEST_F(UiRendering, FilledImageAtHalfCoversHalfItsRect) {
    // The probes borrow Rgba as a pair of coordinates: r is x and g is y. Half of the rect ends at
    // 48 on either axis, so 20 and 68 lie well to each side of the boundary.
    struct Case {
        UiFill fill;
        bool fromEnd;
        test::Rgba probeShown, probeHidden;  // pixel coordinates in the 80 × 80 rect at (8, 8)
    } cases[] = {
        {UiFill::Horizontal, false, {20, 48}, {68, 48}},
        {UiFill::Horizontal, true, {68, 48}, {20, 48}},
        {UiFill::Vertical, false, {48, 20}, {48, 68}},
        {UiFill::Radial360, false, {68, 48}, {20, 48}},  // clockwise from the top: the right half
    };
    for (const Case& c : cases) {
        // Without this the halves of earlier cases would stay on screen, and the hidden probe of
        // the second case would hit the quad of the first.
        Ui().Clear();
        UiQuad q;
        q.rect = {8, 8, 80, 80};
        q.fill = c.fill;
        q.fillFromEnd = c.fromEnd;
        q.fillAmount = 0.5f;
        Ui().AddQuad(q);
        test::Picture pic = Render();
        SCOPED_TRACE(static_cast<int>(c.fill));
        EXPECT_TRUE(IsWhite(pic.At(c.probeShown.r, c.probeShown.g)));
        EXPECT_FALSE(IsWhite(pic.At(c.probeHidden.r, c.probeHidden.g)));
        // Half of 80 * 80 is 3200; the tolerance allows for soft or slanted edges.
        EXPECT_NEAR(pic.Count(IsWhite), 3200, 120);
    }
}

TEST_F(UiRendering, CornerRadiusOfHalfTheSideDrawsACircle) {
    UiQuad q;
    q.rect = {8, 8, 80, 80};
    q.cornerRadius = 40;
    Ui().AddQuad(q);
    test::Picture pic = Render();
    EXPECT_TRUE(IsWhite(pic.At(48, 48)));
    EXPECT_TRUE(IsWhite(pic.At(48, 10)));   // the edge's midpoint is on the circle
    EXPECT_FALSE(IsWhite(pic.At(12, 12)));  // the square's corner is not
    // The circle covers about 5027 pixels against 6400 for the full square, so a radius that was
    // ignored or much too small falls far outside the tolerance.
    EXPECT_NEAR(pic.Count(IsWhite), 3.14159f * 40 * 40, 120);
}

TEST_F(UiRendering, CanvasGroupAlphaScalesAndZeroDrawsNothing) {
    UiQuad q;
    q.rect = {0, 0, 96, 96};
    q.alpha = 0.0f;
    Ui().AddQuad(q);
    UiText t;
    t.text = "HIDDEN";
    t.rect = {0, 0, 96, 96};
    t.alpha = 0.0f;
    Ui().AddText(t);
    test::Picture pic = Render();
    EXPECT_EQ(pic.Count([](test::Rgba c) { return c.r + c.g + c.b > 0; }), 0);

    Ui().Clear();
    q.alpha = 0.5f;
    Ui().AddQuad(q);
    EXPECT_TRUE(test::Near(Render().At(48, 48), {128, 128, 128}, 2));
}

TEST_F(UiRendering, TextIsDrawnInItsRectAndClippedByItsMask) {
    // The text takes the clip as a pointer, so the mask is a named local that lives until the
    // picture has been drawn.
    UiRect mask{0, 0, 48, 96};
    UiText t;
    t.text = "<color=#00FF00>WWWWWW";
    t.rect = {0, 30, 96, 40};
    t.fontSize = 30;
    t.clip = &mask;
    Ui().AddText(t);
    test::Picture pic = Render();
    auto green = [](test::Rgba c) { return c.g > 120; };
    int left = 0, right = 0, outside = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            if (!green(pic.At(x, y))) continue;
            // The mask ends at x = 48, so this side is tested first and a pixel here counts as
            // right whatever its row. The remaining pixels are split by the rows of the text's
            // rect, 30 to 69.
            if (x >= 48)
                ++right;
            else if (y >= 30 && y < 70)
                ++left;
            else
                ++outside;
        }
    EXPECT_GT(left, 100);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendering, PreviewDrawsItsCameraInsideItsRect) {
    // A screen camera sees nothing; a preview camera on its own layer sees a red cube.
    AddCamera()->DrawnLayers = LayerMask::Of(0);
    auto* po = SceneObject::Create("Preview Camera");
    po->SetPosition({100, 0, -3});
    auto* preview = po->AddBehaviour<Camera>();
    preview->DrawsToScreen = false;
    preview->DrawnLayers = LayerMask::Of(5);
    preview->ClearMode = CameraClear::DepthOnly;
    auto* cube = SceneObject::Create("Gun");
    cube->SetPosition({100, 0, 0});
    cube->SetLayer(5);
    auto* r = cube->AddBehaviour<MeshRenderer>();
    r->Shape = MeshShape::Cube;
    r->SetSharedMaterial(std::make_shared<Material>("Unlit", Color::Red()));

    // The rect is the upper right quarter with its centre at (72, 72), where the preview camera
    // sees the cube straight ahead. The other two probes lie in the lower quarters, outside it.
    Ui().AddPreview({48, 48, 48, 48}, *preview);
    test::Picture pic = Render();
    EXPECT_TRUE(test::IsReddish(pic.At(72, 72)));
    EXPECT_FALSE(test::IsReddish(pic.At(24, 24)));
    EXPECT_FALSE(test::IsReddish(pic.At(72, 24)));
}

TEST_F(UiRendering, ScreenshotWritesAPng) {
    AddCamera()->BackgroundColor = Color::Blue();
    // The process id in the name keeps test processes running side by side from writing and
    // removing each other's file.
    auto path =
        std::filesystem::temp_directory_path() / ("arena_shot_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(RenderScreenshot(engine, 54, 96, path.string(), &error)) << error;
    ASSERT_TRUE(std::filesystem::exists(path));
    unsigned char header[8] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(header, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG signature carries the letters P, N and G in bytes 1 to 3, after a first byte that is
    // not text.
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    std::filesystem::remove(path);

    // Both failures must return false and name their cause in the error: the size that cannot be
    // drawn here, then the path that cannot be written.
    EXPECT_FALSE(RenderScreenshot(engine, 0, 96, path.string(), &error));
    EXPECT_NE(error.find("0x96"), std::string::npos) << error;
    EXPECT_FALSE(RenderScreenshot(engine, 8, 8, "/nonexistent-dir/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

}  // namespace
