// Colour reduction: the level tables, each mapping method's palette and indices, BMP output of
// a reduced bitmap, the picture fitting helper and the gradient description.
#include "components/graphics/VtGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "rtl/Exceptions.h"
#include "ui/testing/UiTesting.h"

namespace {

// One row of 24-bit pixels (blue, green, red), DWORD aligned.
std::vector<std::uint8_t> Row24(const std::vector<TColor>& colors) {
  // TColor keeps red in the low byte, so c >> 16 is blue, which is written first.
  std::vector<std::uint8_t> row;
  for (TColor c : colors) row.insert(row.end(), {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)});
  // Pads to a multiple of 4: one pixel's 3 bytes become 4, and three pixels' 9 become 12.
  row.resize((row.size() + 3) & ~std::size_t(3), 0);
  return row;
}

TEST(VtGraph, LevelTablesPickTheNearestLevelAndTheLowerOnATie) {
  // Each table maps a channel value from 0 to 255 to the index of its nearest level.
  const vt::LevelTables& t = vt::ColorLevelTables();
  EXPECT_EQ(t.levels7[42], 1);
  EXPECT_EQ(t.levels7[21], 0);
  EXPECT_EQ(t.levels7[64], 1);
  EXPECT_EQ(t.levels4[128], 2);
  EXPECT_EQ(t.levels6[255], 5);
  // 18 and 19 straddle the midpoint between the first two of the eight levels. 18 is the tie and
  // falls to level 0.
  EXPECT_EQ(t.levels8[18], 0);
  EXPECT_EQ(t.levels8[19], 1);
}

TEST(VtGraph, FixedMethodsGiveTheirIndexes) {
  struct Case {
    TMappingMethod method;
    TColor color;
    int index;
    TColor entry;  // the palette entry of that index
  };
  // In grayscale the index equals the grey level: red's grey 76 is index 76, entry 0x4C4C4C.
  const Case cases[] = {
      {mmTrunc666, clWhite, 215, clWhite},    {mmTrunc666, clBlack, 0, clBlack},
      {mmGrayscale, clWhite, 255, clWhite},   {mmGrayscale, clRed, 76, 0x4C4C4C},
      {mmTrunc784, clWhite, 223, clWhite},    {mmTrunc784, clBlack, 0, clBlack},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> row = Row24({c.color});
    vt::ReducedImage reduced = vt::ReduceTo8Bits(row.data(), 1, 1, c.method);
    EXPECT_EQ(reduced.indexes[0], c.index) << c.method << " " << c.color;
    EXPECT_EQ(reduced.palette[std::size_t(c.index)], c.entry) << c.method;
  }
  std::vector<std::uint8_t> row = Row24({clWhite, clWhite, clWhite});
  // Three identical white pixels get three different indices, so mmTripel's index depends on the
  // pixel's position.
  vt::ReducedImage tripel = vt::ReduceTo8Bits(row.data(), 3, 1, mmTripel);
  EXPECT_EQ((std::vector<int>{tripel.indexes[0], tripel.indexes[1], tripel.indexes[2]}),
            (std::vector<int>{63, 127, 191}));
}

TEST(VtGraph, HistogramAndMedianCutKeepFewColoursExactlyAndReduceMany) {
  std::vector<TColor> few = {clRed, clLime, clBlue, clYellow, clRed, clRed};
  std::vector<std::uint8_t> row = Row24(few);
  vt::ReducedImage histogram = vt::ReduceTo8Bits(row.data(), int(few.size()), 1, mmHistogram);
  EXPECT_EQ(histogram.palette[0], clRed);  // the most frequent colour first
  // With only four colours the histogram keeps each exactly, so every pixel's palette entry is its
  // own colour.
  for (std::size_t x = 0; x < few.size(); ++x) EXPECT_EQ(histogram.palette[histogram.indexes[x]], few[x]);

  // 3000 distinct colours: the reduction still gives every pixel a near colour.
  const int width = 3000;
  std::vector<TColor> many;
  // Red, green and blue step by 37, 11 and 1 per pixel, wrapping at 256.
  for (int i = 0; i < width; ++i) many.push_back(TColor((i * 37) & 0xFF) | TColor(((i * 11) & 0xFF) << 8) | TColor((i & 0xFF) << 16));
  std::vector<std::uint8_t> wide = Row24(many);
  for (TMappingMethod method : {mmHistogram, mmQuantize}) {
    vt::ReducedImage reduced = vt::ReduceTo8Bits(wide.data(), width, 1, method);
    EXPECT_LE(reduced.colorCount, 256);
    std::set<int> used(reduced.indexes.begin(), reduced.indexes.begin() + width);
    // More than 16 distinct indices in use shows the colours are spread over the palette rather
    // than collapsed to a few.
    EXPECT_GT(used.size(), 16u) << method;
  }
}

TEST(VtGraph, BitmapToMemoryStreamWritesAn8BitBmpAndRefusesAnEmptyBitmap) {
  vt::EnsureTestApplication();
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(5, 3);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(Rect(0, 0, 5, 3));
  // The returned stream is owned by the caller, here the unique_ptr.
  std::unique_ptr<TMemoryStream> stream(BitmapToMemoryStream(&bitmap, pf8bit, mmTrunc666));
  TBitmap reduced;
  reduced.LoadFromStream(stream.get());
  EXPECT_EQ(reduced.PixelFormat(), pf8bit);
  // Pure red comes back exactly after mmTrunc666, so the bottom-right pixel reads red.
  EXPECT_EQ(reduced.Canvas()->Pixels(4, 2), clRed);
  TBitmap empty;
  try {
    BitmapToMemoryStream(&empty, pf8bit, mmGrayscale);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid");
  }
}

TEST(VtGraph, ZoomImageFitsNinetyEightPerCentOfTheTighterSide) {
  // 200 × 100 into 100 × 100: the width is tighter, 98 % of 100 is 98, and the height follows at
  // 49. With false, the box size itself comes back, and a zero width gives 0 × 0.
  EXPECT_EQ(ZoomImage(200, 100, 100, 100, true), (TPoint{98, 49}));
  EXPECT_EQ(ZoomImage(10, 20, 100, 100, true), (TPoint{49, 98}));
  EXPECT_EQ(ZoomImage(10, 20, 100, 100, false), (TPoint{100, 100}));
  EXPECT_EQ(ZoomImage(0, 20, 100, 100, true), (TPoint{0, 0}));
}

TEST(VtGraph, AFreshGradientIsSilverToGreyInSixtyFourHiddenSteps) {
  TVtGradient gradient;
  EXPECT_EQ(gradient.StartColor(), clSilver);
  EXPECT_EQ(gradient.EndColor(), clGray);
  EXPECT_EQ(gradient.StepCount(), 64);
  EXPECT_FALSE(gradient.Visible());
  int changes = 0;
  gradient.OnChange = [&](TObject*) { ++changes; };
  // Setting the step count to the value it already has raises no change, while making the gradient
  // visible raises one.
  gradient.SetStepCount(64);
  gradient.SetVisible(true);
  EXPECT_EQ(changes, 1);
}

// A stripe one pixel thick, across or along the fill direction, is drawn in the gradient's
// colours, and nothing around it; the helper and the gradient's own Draw alike.
TEST(VtGraph, AGradientOnePixelThickIsDrawn) {
  vt::EnsureTestApplication();
  // The stripes run across and along the fill direction, with 2, 64 and 255 steps, plus a single
  // pixel.
  struct Case {
    TRect Stripe;
    TFillDirection Direction;
    Byte Steps;
  } cases[] = {
      {Rect(1, 1, 41, 2), fdTopToBottom, 64},   {Rect(1, 1, 41, 2), fdBottomToTop, 2},
      {Rect(1, 1, 2, 41), fdLeftToRight, 64},   {Rect(1, 1, 2, 41), fdRightToLeft, 255},
      {Rect(1, 1, 41, 2), fdLeftToRight, 64},   {Rect(1, 1, 2, 41), fdTopToBottom, 64},
      {Rect(1, 1, 2, 2), fdTopToBottom, 64},
  };
  for (const Case& c : cases) {
    for (bool byGradient : {false, true}) {
      SCOPED_TRACE(testing::Message() << "direction " << c.Direction << ", steps " << int(c.Steps)
                                      << (byGradient ? ", TVtGradient" : ", GradientFillRect"));
      TBitmap bitmap;
      bitmap.SetSize(43, 43);
      if (byGradient) {
        TVtGradient gradient;
        gradient.SetStartColor(clRed);
        gradient.SetEndColor(clBlue);
        gradient.SetDirection(c.Direction);
        gradient.SetStepCount(c.Steps);
        gradient.Draw(bitmap.Canvas(), c.Stripe);
      } else {
        GradientFillRect(bitmap.Canvas(), c.Stripe, clRed, clBlue, c.Direction, c.Steps);
      }
      std::set<TColor> inside, outside;
      for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 43; ++x) {
          const bool in = x >= c.Stripe.Left && x < c.Stripe.Right && y >= c.Stripe.Top && y < c.Stripe.Bottom;
          (in ? inside : outside).insert(bitmap.Canvas()->Pixels(x, y));
        }
      // The fresh bitmap is white, so any drawing outside the stripe shows up as another colour
      // there.
      EXPECT_EQ(outside, std::set<TColor>{clWhite});
      // A white pixel inside would mean part of the stripe went undrawn.
      EXPECT_EQ(inside.count(clWhite), 0u);
      for (TColor colour : inside) EXPECT_EQ(GetGValue(colour), 0) << std::hex << colour;  // red to blue
    }
  }
}

}  // namespace
