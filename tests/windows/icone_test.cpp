/*
 * Checks the icon's size and its alpha at two points, then the red tint on a small image made by
 * hand.
 */
#include "windows/icone.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(Icone, IsA64SquareWithTransparentCornersAndAnOpaqueCentre) {
  const auto& i = image_icone();
  ASSERT_EQ(i.largeur, 64u);
  ASSERT_EQ(i.hauteur, 64u);
  ASSERT_EQ(i.pixels.size(), 64u * 64 * 4);
  EXPECT_EQ(i.pixels[3], 0) << "corner";
  // (32 * 64 + 32) * 4 + 3 is the alpha byte of row 32, column 32.
  EXPECT_EQ(i.pixels[(32 * 64 + 32) * 4 + 3], 255) << "centre";
}

TEST(Icone, RedTintKeepsAlphaAndLeavesTransparentPixels) {
  // Alpha 0, 128 and 255 side by side: the clear pixel keeps even its colour, the other two become
  // FF 5A 5F.
  ImageRgba image{3, 1, {10, 20, 30, 0, 10, 20, 30, 128, 1, 2, 3, 255}};
  auto rouge = teinter_en_rouge(image);
  EXPECT_EQ(rouge.pixels, (std::vector<uint8_t>{10, 20, 30, 0, 0xFF, 0x5A, 0x5F, 128, 0xFF, 0x5A, 0x5F, 255}));
}

}  // namespace
}  // namespace kavro
