// Graphics: colours, the BMP reader and writer, pictures and their formats, resources, text
// measuring and image lists.
#include <gtest/gtest.h>

#include <cstdlib>

#include "rtl/Streams.h"
#include "ui/graphics/Graphics.h"
#include "ui/graphics/ImgList.h"
#include "ui/graphics/Resources.h"
#include "ui/testing/UiTesting.h"

namespace {

class GraphicsTest : public ::testing::Test {
protected:
    // Each test draws, measures or loads through the UI layer, so the test application is made
    // ready before every test.
    void SetUp() override { vt::EnsureTestApplication(); }
};

// A figure wider than its room is drawn smaller until it fits; past half the font it is cut at
// its end with a mark, never left to read as a smaller number.
TEST_F(GraphicsTest, FitTextShrinksAWideFigureOrMarksTheCut)
{
    TBitmap bitmap;
    bitmap.SetSize(200, 20);
    TCanvas* canvas = bitmap.Canvas();
    const String amount = "$99,999,999.99";
    // The height is read once before the loop, because FitText changes the canvas font (line
    // checks it after the call) and each case must start from the same size.
    const int normalHeight = canvas->Font()->Height();
    const int wide = canvas->TextWidth(amount);
    struct Case {
        int room;
        bool whole;
        bool smaller;
    };
    // Three rooms: ten pixels more than the figure keeps it whole and full size; three quarters of
    // its width fits by shrinking alone; a quarter is past half the font, so the figure is both
    // shrunk and cut.
    for (const Case& c : {Case{wide + 10, true, false}, Case{wide * 3 / 4, true, true}, Case{wide / 4, false, true}}) {
        canvas->Font()->SetHeight(normalHeight);
        const String shown = FitText(canvas, amount, c.room);
        EXPECT_LE(canvas->TextWidth(shown), c.room) << c.room;
        EXPECT_EQ(shown == amount, c.whole) << shown;
        if (!c.whole) {
            // The ellipsis is three bytes in UTF-8, so the last three bytes of the shown text are
            // compared with it.
            EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
        }
        // Heights are compared by magnitude, since a font height may be negative.
        EXPECT_EQ(std::abs(canvas->Font()->Height()) < std::abs(normalHeight), c.smaller) << c.room;
    }
}

// Text is measured in the font as it stands after each change of its size or style, and as
// before once the change is undone.
TEST_F(GraphicsTest, TextIsMeasuredInTheFontAsItNowStands)
{
    TBitmap bitmap;
    bitmap.SetSize(200, 20);
    TCanvas* canvas = bitmap.Canvas();
    TFont* font = canvas->Font();
    const String text = "Unassigned Chaperones";
    const int normal = canvas->TextWidth(text);
    // Halving the doubled size gives back the same size, so the width after it must match exactly,
    // not merely come close.
    font->SetSize(font->Size() * 2);
    EXPECT_GT(canvas->TextWidth(text), normal);
    font->SetSize(font->Size() / 2);
    EXPECT_EQ(canvas->TextWidth(text), normal);
    font->SetStyle(TFontStyles{fsBold});
    EXPECT_GT(canvas->TextWidth(text), normal);
    font->SetStyle(TFontStyles{});
    EXPECT_EQ(canvas->TextWidth(text), normal);
}

TEST_F(GraphicsTest, SystemColoursResolveThroughTheClassicTable)
{
    // A system colour carries the 0x80000000 bit with its index in the low bits; ColorToRGB maps
    // each one to a fixed RGB value of the table.
    EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000F));
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToRGB(clHighlight), 0x800000);  // navy, as 0x00BBGGRR
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    // clNone is not a colour to resolve and comes back unchanged.
    EXPECT_EQ(ColorToRGB(clNone), clNone);
}

// A 5 x 3 bitmap of palette colours, so that every format can hold it exactly.
void Paint(TBitmap& b)
{
    // Only black and white are used, so even the 1-bit format holds every pixel. Row 0 and row 2
    // read black, white, black, white, black; row 1 is all white, because where x + y is even
    // there, colours[x] is white.
    b.SetSize(5, 3);
    const TColor colours[] = {clBlack, clWhite, clBlack, clWhite, clBlack};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.Canvas()->SetPixels(x, y, (x + y) % 2 ? clWhite : colours[x]);
}

// A side of 0 makes an image without pixels, but the other side is kept for the next change, in
// either order, and a copy keeps both.
TEST_F(GraphicsTest, ABitmapSizedOneSideAtATimeKeepsBoth)
{
    // Both orders are run, so that neither side is lost while the other is still 0.
    for (bool widthFirst : {true, false}) {
        SCOPED_TRACE(widthFirst ? "width first" : "height first");
        TBitmap b;
        widthFirst ? b.SetWidth(30) : b.SetHeight(20);
        EXPECT_TRUE(b.Empty());
        EXPECT_EQ(widthFirst ? b.Width() : b.Height(), widthFirst ? 30 : 20);
        widthFirst ? b.SetHeight(20) : b.SetWidth(30);
        EXPECT_EQ(b.Width(), 30);
        EXPECT_EQ(b.Height(), 20);
        EXPECT_FALSE(b.Empty());
        b.Canvas()->SetPixels(29, 19, clRed);
        EXPECT_EQ(b.Canvas()->Pixels(29, 19), clRed);

        // With the height set back to 0 the image is empty again, yet the width of 30 must survive
        // both Assign and the next SetHeight.
        b.SetHeight(0);
        TBitmap copy;
        copy.Assign(&b);
        EXPECT_EQ(copy.Width(), 30);
        EXPECT_EQ(copy.Height(), 0);
        copy.SetHeight(5);
        EXPECT_EQ(copy.Width(), 30);
        EXPECT_EQ(copy.Height(), 5);
    }
}

TEST_F(GraphicsTest, BmpRoundTripKeepsBitCountPixelsAndHeader)
{
    const struct {
        TPixelFormat format;
        int bits;
        std::size_t paletteEntries;
    } cases[] = {{pf1bit, 1, 2}, {pf4bit, 4, 16}, {pf8bit, 8, 256}, {pf15bit, 16, 0},
                 {pf16bit, 16, 0}, {pf24bit, 24, 0}, {pf32bit, 32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        TBitmap source;
        Paint(source);
        source.SetPixelFormat(c.format);
        const std::vector<std::uint8_t> bytes = source.SaveToBytes();
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // The file size is read from its three low bytes, which is enough for files this small.
        EXPECT_EQ(bytes[2] | (bytes[3] << 8) | (bytes[4] << 16), static_cast<int>(bytes.size()));
        EXPECT_EQ(bytes[14], 40);                        // BITMAPINFOHEADER
        EXPECT_EQ(bytes[28] | (bytes[29] << 8), c.bits);  // biBitCount
        // Rows are padded to whole 4-byte words: 1 bit gives (5 + 31) / 32 * 4 = 4 bytes, and 24
        // bits gives (120 + 31) / 32 * 4 = 16 bytes.
        const int rowBytes = ((5 * c.bits + 31) / 32) * 4;
        const std::size_t masks = c.format == pf16bit ? 12 : 0;
        // The 14-byte file header and the 40-byte info header come first, then masks, palette and
        // rows. For 8 bits: 54 + 0 + 1024 + 8 * 3 = 1102 bytes.
        EXPECT_EQ(bytes.size(), 54 + masks + c.paletteEntries * 4 + rowBytes * 3u);

        TMemoryStream stream;
        source.SaveToStream(&stream);
        stream.SetPosition(0);
        TBitmap copy;
        copy.LoadFromStream(&stream);
        EXPECT_EQ(copy.PixelFormat(), c.format);
        EXPECT_EQ(copy.Palette(), source.Palette());
        // Saving the reloaded copy gives back the very same bytes, header included.
        EXPECT_EQ(copy.SaveToBytes(), bytes);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(copy.Canvas()->Pixels(x, y), source.Canvas()->Pixels(x, y));
    }
}

TEST_F(GraphicsTest, DamagedBmpRaisesInvalidGraphic)
{
    TBitmap b;
    Paint(b);
    std::vector<std::uint8_t> bytes = b.SaveToBytes();
    // Cutting the last four bytes leaves the pixel data shorter than the header declares.
    bytes.resize(bytes.size() - 4);
    try {
        b.LoadFromBytes(bytes);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
}

TEST_F(GraphicsTest, TransparentColourIsTheBottomLeftPixelWithThePaletteFlagUnlessFixed)
{
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas()->Brush()->SetColor(clFuchsia);
    b.Canvas()->FillRect(Rect(0, 0, 4, 4));
    // With the automatic mode, the colour is the bottom-left pixel with the 0x02000000 palette
    // flag added.
    EXPECT_EQ(b.TransparentColor(), clFuchsia | 0x02000000);
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    // The flag is masked out before the colour is compared with the one set.
    EXPECT_EQ(b.TransparentColor() & ~0x02000000, clLime);
}

TEST_F(GraphicsTest, PictureChoosesTheGraphicByExtensionAndRefusesUnknownOnes)
{
    TBitmap b;
    Paint(b);
    b.SetPixelFormat(pf8bit);
    const String file = ::testing::TempDir() + "/picture.bmp";
    b.SaveToFile(file);
    TPicture picture;
    picture.LoadFromFile(file);
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Bitmap()->PixelFormat(), pf8bit);
    try {
        // The file need not exist: the extension is refused first, and the message names it.
        picture.LoadFromFile("photo.xyz");
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Unknown picture file extension (.xyz)");
    }

    // The stored-design form names the class, so a registered kind reads its own data back.
    TMemoryStream stream;
    picture.WriteData(&stream);
    stream.SetPosition(0);
    TPicture copy;
    copy.ReadData(&stream);
    EXPECT_EQ(copy.Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(copy.Bitmap()->SaveToBytes(), picture.Bitmap()->SaveToBytes());
}

TEST_F(GraphicsTest, ResourcesAreFoundByNameInAnyLetterCase)
{
    TBitmap b;
    Paint(b);
    // The resource is registered in mixed case and loaded by its upper-case name.
    vt::RegisterResource("CheckImages", RT_BITMAP, b.SaveToBytes());
    TBitmap loaded;
    loaded.LoadFromResourceName(HInstance, "CHECKIMAGES");
    EXPECT_EQ(loaded.Width(), 5);
    try {
        loaded.LoadFromResourceName(HInstance, "MISSING");
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), "Resource MISSING not found");
    }
}

TEST_F(GraphicsTest, DrawTextMeasuresWithCalcRectAndWrapsWithinTheWidth)
{
    TBitmap b;
    b.SetSize(200, 100);
    TCanvas* c = b.Canvas();
    TRect one = Rect(0, 0, 0, 0);
    // With DT_CALCRECT and a zero rectangle, the rectangle only grows to the text's size.
    c->DrawText("Hello", one, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(one.Width(), c->TextWidth("Hello"));
    EXPECT_EQ(one.Height(), c->TextHeight("Hello"));
    // The rectangle is two pixels wider than one word, so no two words fit on a line and the three
    // words take three lines.
    TRect wrapped = Rect(0, 0, c->TextWidth("Hello") + 2, 0);
    c->DrawText("Hello Hello Hello", wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(wrapped.Height(), 3 * c->TextHeight("Hello"));
    TRect prefixed = Rect(0, 0, 0, 0);
    c->DrawText("&Save", prefixed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(prefixed.Width(), c->TextWidth("Save"));  // the accelerator mark takes no room
}

TEST_F(GraphicsTest, ImageListCutsStripsAndMasksByColour)
{
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    TBitmap strip;
    strip.SetSize(12, 4);
    strip.Canvas()->Brush()->SetColor(clFuchsia);
    strip.Canvas()->FillRect(Rect(0, 0, 12, 4));
    // Pixel (5, 1) of the 12-pixel strip falls at (1, 1) of the second 4 x 4 image, since 5 - 4 =
    // 1.
    strip.Canvas()->SetPixels(5, 1, clRed);
    // AddMasked returns the index of the first image cut from the strip.
    EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
    EXPECT_EQ(list.Count(), 3);

    TBitmap target;
    target.SetSize(4, 4);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 4, 4));
    list.Draw(target.Canvas(), 0, 0, 1);
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clRed);
    // The rest of the image was fuchsia, the mask colour, so the white target shows through.
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);  // the mask colour was left out
    list.Delete(0);
    EXPECT_EQ(list.Count(), 2);
    // After the delete only indexes 0 and 1 exist.
    EXPECT_THROW(list.Delete(5), EInvalidOperation);
}

}  // namespace
