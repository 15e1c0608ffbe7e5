#include "render/DrawList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace spoke {
namespace {

// A quad from (x, y) to (x + size, y + size) whose colour's red channel names it.
void addSquare(DrawList& list, Texture* texture, float x, float y, float size, uint8_t id) {
    const Rgba colour{id, 0, 0, 255};
    const Vertex corners[4] = {{Vec2(x, y + size), Vec2(0, 0), colour},
                               {Vec2(x + size, y + size), Vec2(1, 0), colour},
                               {Vec2(x, y), Vec2(0, 1), colour},
                               {Vec2(x + size, y), Vec2(1, 1), colour}};
    list.addQuad(texture, corners);
}

std::vector<int> ids(const DrawList& list) {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.vertices().size(); i += 4)
        out.push_back(list.vertices()[i].colour.r);
    return out;
}

Texture* fakeTexture(int n) {
    // Only compared, never read.
    return reinterpret_cast<Texture*>(static_cast<uintptr_t>(0x1000 * n));
}

TEST(DrawListTest, QuadsWhollyOffTheVisibleAreaAreLeftOut) {
    DrawList list;
    list.setVisibleArea(Rect(0, 0, 100, 100));
    addSquare(list, nullptr, 10, 10, 10, 1);  // inside
    addSquare(list, nullptr, -5, 50, 10, 2);  // straddling the left edge
    addSquare(list, nullptr, -10, 50, 10, 3); // touching the left edge from outside
    addSquare(list, nullptr, 100, 50, 10, 4); // touching the right edge from outside
    addSquare(list, nullptr, 50, 120, 10, 5); // wholly above
    addSquare(list, nullptr, 95, 95, 10, 6);  // over the top-right corner
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 6}));
}

TEST(DrawListTest, WithoutAVisibleAreaNoQuadIsLeftOut) {
    DrawList list;
    addSquare(list, nullptr, -1e30f, 0, 10, 1);
    addSquare(list, nullptr, 1e30f, 1e30f, 10, 2);
    addSquare(list, nullptr, std::numeric_limits<float>::quiet_NaN(), 0, 10, 3);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3}));
}

TEST(DrawListTest, ConsecutiveQuadsOfOneTextureShareABatchAndACopyHoldsTheFrame) {
    DrawList list;
    for (int i = 0; i < 100; ++i) // more than the first room holds
        addSquare(list, fakeTexture(i / 40 + 1), 0, 0, 1, static_cast<uint8_t>(i));
    ASSERT_EQ(list.quadCount(), 100u);
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[1].firstVertex, 160u);
    EXPECT_EQ(list.batches()[1].quadCount, 40u);

    DrawList copy = list;
    list.clear();
    EXPECT_EQ(list.quadCount(), 0u);
    ASSERT_EQ(copy.quadCount(), 100u);
    EXPECT_EQ(ids(copy)[99], 99);
    // The copy takes more quads, as any list does.
    addSquare(copy, fakeTexture(3), 0, 0, 1, 100);
    EXPECT_EQ(copy.quadCount(), 101u);
    EXPECT_EQ(copy.batches().back().quadCount, 21u);
    copy = list;
    EXPECT_EQ(copy.quadCount(), 0u);
    EXPECT_TRUE(copy.batches().empty());
}

} // namespace
} // namespace spoke
