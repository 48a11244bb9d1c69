// Fitting a picture into a client area: aspect kept, centred, single-precision ratios truncated.

#include <gtest/gtest.h>

#include "imaging/picture_fit.h"

namespace camera {

namespace {

TEST(PictureFitTest, FitsAndCentres) {
  struct Case {
    std::int32_t pictureWidth, pictureHeight, areaWidth, areaHeight;
    RECT expected;
  };
  const Case cases[] = {
      // Equal ratios take the full-width branch and the float quotient truncates down.
      {320, 240, 400, 300, {0, 0, 400, 299}},  {320, 240, 500, 300, {50, 0, 450, 300}},
      {320, 240, 400, 400, {0, 50, 400, 349}}, {240, 320, 400, 300, {87, 0, 312, 300}},
      {640, 480, 640, 480, {0, 0, 640, 479}},
  };
  for (const Case& c : cases) {
    const auto fitted = FitPicture(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_EQ(*fitted, c.expected) << c.pictureWidth << "x" << c.pictureHeight << " in " << c.areaWidth << "x"
                                   << c.areaHeight << ": got " << fitted->left << "," << fitted->top << " "
                                   << fitted->right << "," << fitted->bottom;
  }
}

TEST(PictureFitTest, EmptyAreaOrPictureGetsNothing) {
  EXPECT_FALSE(FitPicture(320, 240, 400, 0).has_value());  // a minimised window: no division by zero
  EXPECT_FALSE(FitPicture(320, 240, 0, 300).has_value());
  EXPECT_FALSE(FitPicture(0, 240, 400, 300).has_value());
}

}  // namespace

}  // namespace camera
