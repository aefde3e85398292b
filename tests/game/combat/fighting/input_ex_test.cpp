// Normalised pointer positions and the drag since the last press.
#include <gtest/gtest.h>

#include "combat/control/input_ex.hpp"

using engine::Vec3;

// Feeds pixel points straight into the static mapping, then plays a press and a move through a
// simulated pointer, one frame each, to read the drag.
TEST(InputExTest, PositionsMapTheScreenToMinusOneToOneAndTheAxisIsTheDragSinceThePress) {
    const engine::Vec2 screen{800, 600};
    struct Case {
        Vec3 pointer, expected;
    } cases[] = {{{400, 300, 0}, {0, 0, 0}},
                 {{800, 600, 0}, {1, 1, 0}},
                 {{0, 0, 0}, {-1, -1, 0}},
                 {{200, 450, 0.5f}, {-0.5f, 0.5f, 1}}};
    for (const Case& c : cases) EXPECT_EQ(InputEx::GetMousePos(c.pointer, screen), c.expected);
    // A screen of zero size must give the zero vector, not a division by zero.
    EXPECT_EQ(InputEx::GetMousePos({5, 5, 0}, {0, 0}), Vec3{});

    engine::PointerInput pointer;
    InputEx input;
    pointer.Press({400, 300});
    pointer.BeginFrame();
    EXPECT_EQ(input.GetAxis(pointer, screen), Vec3{});
    pointer.MoveTo({600, 300});
    pointer.BeginFrame();
    // x 600 maps to 0.5 and the press at 400 to 0, so the drag is 0.5.
    EXPECT_EQ(input.GetAxis(pointer, screen), (Vec3{0.5f, 0, 0}));
}
