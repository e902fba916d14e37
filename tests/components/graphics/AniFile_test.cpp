// The animated-cursor reader on files built chunk by chunk: frames, rates, sequence, the
// information list, padding, and the refusals.
#include "components/graphics/AniFile.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>

#include "IconFile.h"
#include "components/graphics/IcoList.h"
#include "components/graphics/VtGIF.h"
#include "rtl/Exceptions.h"
#include "ui/testing/UiTesting.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vt::test::Chunk;
using vt::test::Header;
using vt::test::List;
using vt::test::Riff;
using vt::test::Values;

// Rewinds to 0 after writing so the cursor reads the file from its first byte.
void Load(TAnimatedCursorImage& cursor, const Bytes& file) {
  TMemoryStream stream;
  stream.WriteBuffer(file.data(), std::int64_t(file.size()));
  stream.SetPosition(0);
  cursor.LoadFromStream(&stream);
}

class AniFile : public ::testing::Test {
 protected:
  void SetUp() override { vt::EnsureTestApplication(); }
};

// Header arguments are icon count, step count and default rate; frame 0 shows icon 1 (the 32-pixel
// cursor with hot spot 5, 7) at the rate's 12, frame 1 shows icon 0 at the header's 6, and
// DefaultRate 100 is those 6 sixtieths of a second in milliseconds.
TEST_F(AniFile, FramesTakeTheirIconsRatesAndSequenceAndTheInformation) {
  Bytes icon16 = vt::test::IconFile(16, 4), cursor32 = vt::test::IconFile(32, 32, 2, 5, 7);
  std::string longTitle(300, 't');
  Bytes file = Riff({
      Header(2, 2, 6),
      Chunk("rate", Values({12, 99})),  // only the first value counts, for frame 0
      Chunk("seq ", Values({1})),       // frame 0 shows icon 1
      Chunk("seq ", Values({0})),       // frame 1 shows icon 0
      Chunk("odd ", Bytes{1, 2, 3}),    // an unknown chunk of odd size, padded
      List("fram", {Chunk("icon", icon16), Chunk("icon", cursor32), Chunk("icon", icon16)}),
      List("INFO", {Chunk("INAM", Bytes(longTitle.begin(), longTitle.end())), Chunk("IART", Bytes{'M', 'e', 0})}),
  });
  TAnimatedCursorImage cursor;
  Load(cursor, file);
  ASSERT_EQ(cursor.IconCount(), 3);  // the third icon has no frame: it is appended
  EXPECT_EQ(cursor.Icons(0)->Width(), 32);
  EXPECT_EQ(cursor.Frames(0)->HotSpot(), (TPoint{5, 7}));
  EXPECT_FALSE(cursor.Frames(0)->IsIcon());
  EXPECT_EQ(cursor.Frames(0)->Rate(), 12);
  EXPECT_EQ(cursor.Icons(1)->Width(), 16);
  EXPECT_EQ(cursor.Frames(1)->Rate(), 6);
  EXPECT_EQ(cursor.Frames(2)->Index(), -1);
  EXPECT_EQ(cursor.DefaultRate(), 100);
  // The 300-character title is cut to 255, and the creator loses its trailing zero byte.
  EXPECT_EQ(cursor.Title(), String(255, 't'));
  EXPECT_EQ(cursor.Creator(), "Me");

  TIconList list;
  list.Assign(&cursor);
  EXPECT_EQ(list.Count(), 3);
  TBitmap strip;
  cursor.AssignToBitmap(&strip, clWhite, false, false);
  // Three cells of 32 pixels: each cell in the strip takes the size of the largest icon, 3 x 32 =
  // 96.
  EXPECT_EQ(strip.Width(), 96);
  EXPECT_EQ(strip.Height(), 32);
}

// Rates in sixtieths of a second become GIF intervals in milliseconds: 12 gives 200 and the
// header's 6 gives 100; saving and reading the GIF back keeps both frames and the first interval.
TEST_F(AniFile, AGIFPictureTakesOneFramePerIconAtTheCursorsRates) {
  Bytes icon = vt::test::IconFile(16, 4);
  TAnimatedCursorImage cursor;
  Load(cursor, Riff({Header(2, 2, 6), Chunk("rate", Values({12})), List("fram", {Chunk("icon", icon), Chunk("icon", icon)})}));
  TGIFImage gif;
  gif.Assign(&cursor);
  ASSERT_EQ(gif.Count(), 2);
  EXPECT_EQ(gif.BackgroundColor(), clWindow);
  EXPECT_EQ(gif.Frames(0)->AnimateInterval(), 200);
  EXPECT_EQ(gif.Frames(1)->AnimateInterval(), 100);
  EXPECT_EQ(gif.Frames(1)->Bitmap()->Width(), 16);
  TMemoryStream out;
  gif.SaveToStream(&out);
  out.SetPosition(0);
  TGIFImage reread;
  reread.LoadFromStream(&out);
  EXPECT_EQ(reread.Count(), 2);
  EXPECT_EQ(reread.Frames(0)->AnimateInterval(), 200);
  EXPECT_EQ(reread.Width(), 16);
}

// A GIF delay holds at most 65,535 hundredths, 655,350 ms; 39,321 sixtieths come to exactly that,
// 0x7FFFFFFF is held to it, and 0xFFFFFFFF gives no interval at all.
TEST_F(AniFile, RatesBeyondAGIFDelayGiveTheLongestOrNoInterval) {
  Bytes icon = vt::test::IconFile(8, 4);
  TAnimatedCursorImage cursor;
  Load(cursor, Riff({Header(3, 3, 6), Chunk("rate", Values({0x7FFFFFFF})), Chunk("rate", Values({0xFFFFFFFF})),
                     Chunk("rate", Values({39321})),
                     List("fram", {Chunk("icon", icon), Chunk("icon", icon), Chunk("icon", icon)})}));
  TGIFImage gif;
  gif.Assign(&cursor);
  ASSERT_EQ(gif.Count(), 3);
  EXPECT_EQ(gif.Frames(0)->AnimateInterval(), 655350);
  EXPECT_EQ(gif.Frames(1)->AnimateInterval(), 0);
  EXPECT_EQ(gif.Frames(2)->AnimateInterval(), 655350);
}

// A cursor of Frames frames that all show the file's one icon, through a "seq " chunk each.
Bytes OneIconShownBy(std::uint32_t frames, const Bytes& icon) {
  std::vector<Bytes> chunks = {Header(frames, frames, 6)};
  for (std::uint32_t i = 0; i < frames; ++i) chunks.push_back(Chunk("seq ", Values({0})));
  chunks.push_back(List("fram", {Chunk("icon", icon)}));
  return Riff(chunks);
}

// 16 frames of 65,025 pixels stay within the 2^20 pixels one file may make; 17 do not.
TEST_F(AniFile, FramesOfIdenticalIconsShareTheirPixelsUpToThePixelsOneFileMayMake) {
  // A 255-pixel icon has 255 x 255 = 65,025 pixels; 16 frames make 1,040,400, within 1,048,576,
  // while 17 make 1,105,425 and the load is refused.
  const Bytes large = vt::test::IconFile(255, 4), small = vt::test::IconFile(8, 4);
  TAnimatedCursorImage cursor;
  Load(cursor, OneIconShownBy(16, large));
  ASSERT_EQ(cursor.IconCount(), 16);
  EXPECT_EQ(cursor.Icons(15)->Image().constBits(), cursor.Icons(0)->Image().constBits());
  try {
    Load(cursor, OneIconShownBy(17, large));
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
  // The refused load leaves the cursor with no icons rather than the 16 read before.
  EXPECT_EQ(cursor.IconCount(), 0);

  // The two small icons share one buffer, while the large one between them keeps its own.
  Load(cursor, Riff({Header(3, 3, 6), List("fram", {Chunk("icon", small), Chunk("icon", large), Chunk("icon", small)})}));
  ASSERT_EQ(cursor.IconCount(), 3);
  EXPECT_EQ(cursor.Icons(2)->Image().constBits(), cursor.Icons(0)->Image().constBits());
  EXPECT_NE(cursor.Icons(1)->Image().constBits(), cursor.Icons(0)->Image().constBits());
}

// The second "seq " points at icon 5, which the file lacks, so that frame is dropped and one step
// remains.
TEST_F(AniFile, FramesWithoutAnIconAreDroppedAndAFileWithoutFramesIsRefused) {
  TAnimatedCursorImage cursor;
  Load(cursor, Riff({Header(3, 3, 6), Chunk("seq ", Values({0})), Chunk("seq ", Values({5})),
                     List("fram", {Chunk("icon", vt::test::IconFile(16, 4))})}));
  EXPECT_EQ(cursor.IconCount(), 1);
  EXPECT_EQ(cursor.NumberOfSteps(), 1);

  struct Case {
    const char* what;
    Bytes file;
  };
  const Case refused[] = {
      {"no chunks", Riff({})},
      {"not ACON", Chunk("RIFF", Bytes{'A', 'V', 'I', ' '})},
      {"not RIFF", Chunk("RIFX", Bytes{'A', 'C', 'O', 'N'})},
      {"frames not flagged as icons", Riff({Header(1, 1, 6, 0), List("fram", {Chunk("icon", vt::test::IconFile(16, 4))})})},
      {"no steps", Riff({Header(1, 0, 6), List("fram", {Chunk("icon", vt::test::IconFile(16, 4))})})},
      {"a cut icon list", [] {
         // Removing the last 40 bytes leaves the icon chunk shorter than its own size field says.
         Bytes file = Riff({Header(1, 1, 6), List("fram", {Chunk("icon", vt::test::IconFile(16, 4))})});
         file.resize(file.size() - 40);
         return file;
       }()},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    try {
      Load(cursor, c.file);
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), "Stream read error");
    }
  }
  EXPECT_THROW(cursor.SaveToStream(nullptr), Exception);
}

TEST_F(AniFile, ACursorWhoseIconIsDamagedLoadsNothingAndHandsOnNothing) {
  Bytes damaged = vt::test::IconFile(16, 4);
  // 22 is the 6-byte icon file header plus one 16-byte directory entry, so only the image data is
  // overwritten.
  std::fill(damaged.begin() + 22, damaged.end(), 0xEE);  // the image behind the directory
  TAnimatedCursorImage cursor;
  Load(cursor, Riff({Header(2, 2, 6), List("fram", {Chunk("icon", vt::test::IconFile(16, 4))})}));
  // A first good load gives one icon, so the count of 0 after the failed load shows the earlier
  // icons were dropped too.
  ASSERT_EQ(cursor.IconCount(), 1);
  EXPECT_THROW(Load(cursor, Riff({Header(2, 2, 6), List("fram", {Chunk("icon", damaged),
                                                                  Chunk("icon", vt::test::IconFile(16, 4))})})),
               Exception);
  EXPECT_EQ(cursor.IconCount(), 0);

  // With no icons, the strip stays empty and the icon list copies nothing.
  TBitmap strip;
  cursor.AssignToBitmap(&strip, clWhite, true, false);
  EXPECT_TRUE(strip.Empty());
  TIconList list;
  list.Assign(&cursor);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
