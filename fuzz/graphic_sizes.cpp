// Bitmap and gradient sizes: a bitmap sized side by side, in any order and with sides of 0 or
// below among them, keeps each side as last set, and so does its copy; a gradient of any colours,
// direction and number of steps, into any rectangle (one pixel thick, empty, inverted, beyond the
// bitmap), draws without fault and leaves every pixel outside its rectangle alone, through the
// fill helper and through TVtGradient alike.
#include <algorithm>

#include "components/common/vtGuiutils.h"
#include "components/graphics/VtGraph.h"
#include "fuzz/FuzzSupport.h"
#include "ui/graphics/Graphics.h"
#include "ui/testing/UiTesting.h"

using vt::fuzz::FuzzInput;

namespace {

void ExpectSides(const TBitmap& bitmap, int width, int height)
{
    if (bitmap.Width() != width || bitmap.Height() != height || bitmap.Empty() != (width == 0 || height == 0))
        vt::fuzz::Fail();
}

void SizeSideBySide(FuzzInput& in)
{
    TBitmap bitmap;
    int width = 0, height = 0;
    for (int step = in.Number(0, 8); step > 0; --step) {
        const int value = in.Number(-2, 40);
        switch (in.Number(0, 3)) {
        case 0:
            bitmap.SetWidth(value);
            width = std::max(value, 0);
            break;
        case 1:
            bitmap.SetHeight(value);
            height = std::max(value, 0);
            break;
        case 2: {
            const int other = in.Number(-2, 40);
            bitmap.SetSize(value, other);
            width = std::max(value, 0);
            height = std::max(other, 0);
            break;
        }
        default: {
            TBitmap copy;
            copy.Assign(&bitmap);
            ExpectSides(copy, width, height);
        }
        }
        ExpectSides(bitmap, width, height);
    }
}

TColor AnyColour(FuzzInput& in)
{
    const int red = in.Number(0, 255), green = in.Number(0, 255), blue = in.Number(0, 255);
    return RGB(red, green, blue);
}

void DrawGradient(FuzzInput& in)
{
    const int width = in.Number(1, 48), height = in.Number(1, 48);
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    const int left = in.Number(-8, 56), top = in.Number(-8, 56), right = in.Number(-8, 56), bottom = in.Number(-8, 56);
    const TRect area = Rect(left, top, right, bottom);
    const TColor start = AnyColour(in), end = AnyColour(in);
    const auto direction = static_cast<TFillDirection>(in.Number(0, 3));
    const auto steps = static_cast<Byte>(in.Number(0, 255));
    if (in.Number(0, 1) == 0) {
        GradientFillRect(bitmap.Canvas(), area, start, end, direction, steps);
    } else {
        TVtGradient gradient;
        gradient.SetStartColor(start);
        gradient.SetEndColor(end);
        gradient.SetDirection(direction);
        gradient.SetStepCount(steps);
        gradient.Draw(bitmap.Canvas(), area);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (!inside && bitmap.Canvas()->Pixels(x, y) != clWhite)
                vt::fuzz::Fail();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vt::EnsureTestApplication();
    FuzzInput in(data, size);
    SizeSideBySide(in);
    DrawGradient(in);
    return 0;
}
