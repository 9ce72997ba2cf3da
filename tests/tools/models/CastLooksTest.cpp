#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Cast.h"

using namespace ib::models;

namespace {

// Under the game's light a near-black coat shows no shape, and a back far brighter than the rest
// glares: most of the gorilla (its fur) is a readable grey, and its lightest parts (the saddle) stay
// within a few shades of it.
TEST(CastLooksTest, TheGorillasFurReadsAndItsSaddleDoesNotGlare) {
    for (const ModelAsset& look : Cast::Gorilla()) {
        SCOPED_TRACE(look.name);
        std::vector<float> light;
        for (const MeshPart& part : look.parts)
            for (const glm::vec4& c : part.mesh.colours)
                light.push_back(0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b);
        ASSERT_GT(light.size(), 1000u);
        std::sort(light.begin(), light.end());
        const float median = light[light.size() / 2];
        const float top = light[light.size() * 99 / 100];
        EXPECT_GE(median, 0.1f) << "linear luminance of the coat";
        EXPECT_LE(top / median, 2.5f) << "the lightest parts against the coat";
    }
}

}  // namespace
