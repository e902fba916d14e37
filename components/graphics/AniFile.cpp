// The animated-cursor reader: chunks of a RIFF "ACON" form, each read with the stream's own
// all-or-nothing reads; a chunk cut short ends the reading and keeps what came before it.
#include "components/graphics/AniFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "components/graphics/Clipicon.h"
#include "components/graphics/IconDecoder.h"
#include "components/graphics/IcoList.h"
#include "components/graphics/VtGraph.h"
#include "components/common/Vtconst.h"
#include "rtl/Exceptions.h"
#include "rtl/ResStrings.h"
#include "ui/graphics/BmpFile.h"

namespace {

// Every refusal in this reader raises EReadError with this text, and the chunk loop in
// ReadAniStream catches exactly that type to tell a cut-short chunk from other faults.
const char* const kStreamReadError = "Stream read error";

// A RIFF chunk header: four id bytes, then the body size as vt::GetU32 reads it from the next
// four.
struct ChunkHeader {
  char id[4];
  std::uint32_t size;
  bool Is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
  // RIFF bodies are padded to an even length: size 7 gives 8, size 8 stays 8. It is computed in 64
  // bits so a size of 0xFFFFFFFF plus its pad byte does not wrap to 0.
  std::int64_t PaddedSize() const { return std::int64_t(size) + (size & 1); }
};

// Reads all 8 header bytes with ReadBuffer, so fewer than 8 remaining raises instead of giving a
// partial header.
ChunkHeader ReadHeader(TStream* stream) {
  std::uint8_t bytes[8];
  stream->ReadBuffer(bytes, 8);
  ChunkHeader header;
  std::memcpy(header.id, bytes, 4);
  header.size = vt::GetU32(bytes + 4);
  return header;
}

std::uint32_t ReadU32(TStream* stream) {
  std::uint8_t bytes[4];
  stream->ReadBuffer(bytes, 4);
  return vt::GetU32(bytes);
}

// Moves past count bytes, failing when the stream holds fewer.
void Skip(TStream* stream, std::int64_t count) {
  // Comparing with the bytes left makes a size past the end raise EReadError, which ends the chunk
  // loop there, instead of seeking beyond the data.
  if (count > stream->Size() - stream->Position()) throw EReadError(kStreamReadError);
  stream->Seek(count, soCurrent);
}

// Keeps at most 255 bytes of text and skips the rest with the pad byte. Size 300 reads 255 and
// skips 45; size 301 reads 255 and skips 46 + 1 = 47.
String ReadText(TStream* stream, std::uint32_t size) {
  std::uint32_t kept = std::min<std::uint32_t>(size, 255);
  String text(kept, '\0');
  if (kept) stream->ReadBuffer(text.data(), kept);
  Skip(stream, std::int64_t(size - kept) + (size & 1));
  // The string's own terminator after the kept bytes bounds strlen when the text holds no zero
  // byte.
  text.resize(std::strlen(text.c_str()));  // zero-terminated
  return text;
}

// Palette size for 1, 4 or 8 bits per pixel. Any other depth gives 0, so the std::max in ReadIcon
// leaves largestColorCount_ as it was.
int ColorCountOfBits(int bits) { return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0; }


}  // namespace

TIconFrame::TIconFrame(int Index, int Rate) : rate_(Rate), index_(Index) {}

// Each frame owns its icon.
TIconFrame::~TIconFrame() { delete icon_; }

TAnimatedCursorImage::~TAnimatedCursorImage() { Clear(); }

// Frames are owned here. Zeroing the header makes NumberOfSteps and DefaultRate return 0 after a
// clear.
void TAnimatedCursorImage::Clear() {
  for (TIconFrame* frame : frames_) delete frame;
  frames_.clear();
  title_.clear();
  creator_.clear();
  header_.fill(0);
  largestColorCount_ = 0;
}

int TAnimatedCursorImage::DefaultRate() const {
  // The 64-bit product keeps 0xFFFFFFFF * 100 from overflowing, and the clamp fits the result into
  // int. For example, a rate of 10 gives 1000 / 6 = 166.
  return int(std::clamp<std::int64_t>(std::int64_t(header_[7]) * 100 / 6, 0, 2147483647));
}

void TAnimatedCursorImage::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end of the stream.
  ReadStream(Stream->Size() - Stream->Position(), Stream);
}

void TAnimatedCursorImage::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TAnimatedCursorImage::SaveToStream(TStream*) { throw EInvalidOperation(LoadStr(SNotImplemented)); }
void TAnimatedCursorImage::WriteStream(TStream*, bool) { throw EInvalidOperation(LoadStr(SNotImplemented)); }

// A load that fails, whatever the fault, leaves the image empty: no frame without its icon stays.
void TAnimatedCursorImage::ReadStream(std::int64_t Size, TStream* Stream) {
  try {
    TMemoryStream copy;
    if (Size > 0) copy.CopyFrom(Stream, Size);
    copy.SetPosition(0);
    if (Size > 0) ReadAniStream(&copy);
  } catch (const std::bad_alloc&) {
    // A partial load is cleared before the platform's resource error is raised.
    Clear();
    throw EOutOfResources("Out of system resources");
  } catch (...) {
    Clear();
    throw;
  }
}

void TAnimatedCursorImage::ReadAniStream(TStream* Stream) {
  // The RIFF size field is not used; chunks are read until the copied stream ends.
  if (!ReadHeader(Stream).Is("RIFF")) throw EReadError(kStreamReadError);
  char form[4];
  Stream->ReadBuffer(form, 4);
  if (std::memcmp(form, "ACON", 4) != 0) throw EReadError(kStreamReadError);
  Clear();
  // The n-th rate chunk and the n-th seq chunk apply to the n-th frame. Each has its own counter.
  int rateCounter = 0, sequenceCounter = 0;
  bool headerRefused = false;
  // One decoder serves the whole file, so the pixel limit counts icons across every frame list.
  vt::IconDecoder icons;
  // At least a full chunk header must remain; 1 to 7 trailing bytes are ignored.
  while (Stream->Size() - Stream->Position() >= 8) {
    try {
      ChunkHeader chunk = ReadHeader(Stream);
      if (chunk.Is("anih")) {
        std::uint8_t body[36] = {};
        // Reads at most 36 bytes and skips the rest. Size 40 reads 36 and skips 4. Size 20 reads
        // 20 and leaves fields 5 to 8 zero, so the flags are 0 and the header is refused.
        std::uint32_t kept = std::min<std::uint32_t>(chunk.size, 36);
        Stream->ReadBuffer(body, kept);
        Skip(Stream, chunk.PaddedSize() - kept);
        for (int i = 0; i < 9; ++i) header_[std::size_t(i)] = vt::GetU32(body + 4 * i);
        // Bit 0 of the flags must be set and the step count nonzero. Otherwise the loop ends and
        // the file is refused after it.
        if (!(header_[8] & 1) || header_[2] == 0) {
          headerRefused = true;
          break;
        }
        // These are placeholders: index i and the header rate, at most 65536 of them. They receive
        // icons in ReadFrameList. A second anih chunk appends more.
        for (std::uint32_t i = 0; i < header_[1] && i < 0x10000; ++i)
          frames_.push_back(new TIconFrame(int(i), int(header_[7])));
      } else if (chunk.Is("rate") || chunk.Is("seq ")) {
        // Each rate or seq chunk supplies one value, its first four bytes. The rest of its body
        // and its pad byte are skipped.
        std::uint32_t value = ReadU32(Stream);
        Skip(Stream, chunk.PaddedSize() - 4);
        int& counter = chunk.Is("rate") ? rateCounter : sequenceCounter;
        // Values past the last frame are counted but dropped.
        if (counter < IconCount()) {
          // A seq value replaces the frame's index_, which ReadFrameList matches against each
          // icon's position in the frame list.
          if (chunk.Is("rate")) frames_[std::size_t(counter)]->rate_ = int(value);
          else frames_[std::size_t(counter)]->index_ = int(value);
        }
        ++counter;
      } else if (chunk.Is("LIST")) {
        char type[4];
        Stream->ReadBuffer(type, 4);
        // The 4 type bytes are already read: a LIST of size 100 leaves 96.
        std::int64_t remaining = std::int64_t(chunk.size) - 4;
        if (std::memcmp(type, "fram", 4) == 0) ReadFrameList(Stream, remaining, icons);
        else if (std::memcmp(type, "INFO", 4) == 0) ReadInfoList(Stream, remaining);
        else Skip(Stream, remaining + (chunk.size & 1));
      } else {
        // Unknown chunks are skipped with their pad byte.
        Skip(Stream, chunk.PaddedSize());
      }
    } catch (const EReadError&) {
      // The decoder's limit raises the same type and text, so OverLimit is what tells that refusal
      // apart from a short chunk.
      if (icons.OverLimit()) throw;  // too many pixels refuse the file
      break;  // a chunk cut short ends the reading; what came before it stays
    }
  }
  // A refused header raises only here, after the loop. ReadStream's catch then clears the image.
  if (headerRefused) throw EReadError(kStreamReadError);
  // Placeholders that no icon matched are deleted. For example, anih declares 5 frames and the
  // list carries 3 icons: frames 3 and 4 go.
  std::erase_if(frames_, [](TIconFrame* frame) {
    if (frame->icon_) return false;
    delete frame;
    return true;
  });
  // The step count is rewritten to the frames kept, so NumberOfSteps equals IconCount.
  header_[2] = std::uint32_t(frames_.size());
  if (frames_.empty()) throw EReadError(kStreamReadError);
}

// Each frame that takes an icon shares its pixels, and counts against the file's limit.
void TAnimatedCursorImage::ReadFrameList(TStream* Stream, std::int64_t remaining, vt::IconDecoder& icons) {
  // Position of the current icon chunk within this list, matched against frame indexes.
  int iconCounter = 0;
  while (remaining >= 8) {
    ChunkHeader sub = ReadHeader(Stream);
    if (sub.Is("icon")) {
      // A temporary frame. Its destructor deletes loaded.icon_ unless the swap below has moved it
      // out.
      TIconFrame loaded(-1, int(header_[7]));
      std::memcpy(loaded.chunkHeader_.data(), sub.id, 4);
      std::memcpy(loaded.chunkHeader_.data() + 4, &sub.size, 4);
      // Fills loaded's icon, hot spot and isIcon_. A short or undecodable body raises out of the
      // list.
      ReadIcon(Stream, sub.size, loaded, icons);
      Skip(Stream, sub.size & 1);
      bool matched = false;
      // Every frame whose index_ equals this icon's position gets its own copy, so a seq that
      // repeats an index shows one icon in several frames. Each copy is placed and counted against
      // the limit.
      for (TIconFrame* frame : frames_) {
        if (frame->index_ != iconCounter) continue;
        delete frame->icon_;
        frame->icon_ = new TIcon;
        frame->icon_->Assign(loaded.icon_);
        frame->chunkHeader_ = loaded.chunkHeader_;
        frame->hotSpot_ = loaded.hotSpot_;
        frame->isIcon_ = loaded.isIcon_;
        matched = true;
        icons.Place(frame->icon_);
      }
      // When no frame claims the icon, a new frame with index -1 takes it by swap. loaded then
      // destroys a null pointer.
      if (!matched) {
        auto* frame = new TIconFrame(-1, int(header_[7]));
        std::swap(frame->icon_, loaded.icon_);
        frame->chunkHeader_ = loaded.chunkHeader_;
        frame->hotSpot_ = loaded.hotSpot_;
        frame->isIcon_ = loaded.isIcon_;
        frames_.push_back(frame);
        // Place may raise over the limit. The frame is already in frames_, so ReadStream's Clear
        // frees it.
        icons.Place(frame->icon_);
      }
      ++iconCounter;
    } else {
      Skip(Stream, sub.PaddedSize());
    }
    // A body larger than the list makes remaining negative, which ends the loop.
    remaining -= 8 + sub.PaddedSize();
  }
}

void TAnimatedCursorImage::ReadInfoList(TStream* Stream, std::int64_t remaining) {
  while (remaining >= 8) {
    ChunkHeader sub = ReadHeader(Stream);
    remaining -= 8;
    // A sub-chunk longer than the rest of the list ends the list, leaving the stream just after
    // its header.
    if (sub.PaddedSize() > remaining) break;
    // A later INAM or IART chunk overwrites an earlier one.
    if (sub.Is("INAM")) title_ = ReadText(Stream, sub.size);
    else if (sub.Is("IART")) creator_ = ReadText(Stream, sub.size);
    else Skip(Stream, sub.PaddedSize());
    remaining -= sub.PaddedSize();
  }
}

// One icon or cursor file; a cursor is loaded as an icon, its hot spot kept.
void TAnimatedCursorImage::ReadIcon(TStream* Stream, std::int64_t size, TIconFrame& frame, vt::IconDecoder& icons) {
  // The size is checked against the bytes left before a buffer of that size is allocated.
  if (size > Stream->Size() - Stream->Position()) throw EReadError(kStreamReadError);
  std::vector<std::uint8_t> body(static_cast<std::size_t>(size));
  if (size > 0) Stream->ReadBuffer(body.data(), size);
  // An icon directory needs at least 6 bytes: reserved, type and entry count.
  if (body.size() < 6) throw EReadError(kStreamReadError);
  // Type 1 is an icon and type 2 a cursor. A cursor's type byte is set to 1 so the decoder loads
  // it as an icon.
  frame.isIcon_ = vt::GetU16(body.data() + 2) == 1;
  if (vt::GetU16(body.data() + 2) == 2) body[2] = 1;
  int count = vt::GetU16(body.data() + 4);
  // Entries are 16 bytes after the 6-byte header, read while they fit. A 38-byte body takes entry
  // 0 (22 bytes) and entry 1 (38), then stops at entry 2 (54).
  for (int i = 0; i < count && 6 + 16 * std::size_t(i + 1) <= body.size(); ++i) {
    const std::uint8_t* entry = body.data() + 6 + 16 * i;
    std::uint32_t offset = vt::GetU32(entry + 12);
    // At the entry's data offset, a bitmap info header holds its bit count at byte 14, so 16 bytes
    // must fit there.
    if (std::size_t(offset) + 16 <= body.size())
      largestColorCount_ = std::max(largestColorCount_, ColorCountOfBits(vt::GetU16(body.data() + offset + 14)));
    // In a cursor entry, bytes 4 and 6 hold the hot spot; an icon's hold planes and bit count and
    // are taken the same way. The last entry wins.
    frame.hotSpot_ = TPoint{vt::GetU16(entry + 4), vt::GetU16(entry + 6)};
  }
  frame.icon_ = icons.Decode(body).release();
}

void TAnimatedCursorImage::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TAnimatedCursorImage*>(Source)) {
    // Assigning to itself returns at once, because Clear would delete the very frames being
    // copied.
    if (other == this) return;
    Clear();
    header_ = other->header_;
    title_ = other->title_;
    creator_ = other->creator_;
    largestColorCount_ = other->largestColorCount_;
    for (TIconFrame* source : other->frames_) {
      auto* frame = new TIconFrame(source->index_, source->rate_);
      // Each frame gets its own icon copy, so the two images can be cleared independently.
      frame->icon_ = new TIcon;
      frame->icon_->Assign(source->icon_);
      frame->isIcon_ = source->isIcon_;
      frame->chunkHeader_ = source->chunkHeader_;
      frame->hotSpot_ = source->hotSpot_;
      frames_.push_back(frame);
    }
    return;
  }
  TPersistent::Assign(Source);
}

void TAnimatedCursorImage::AssignTo(TPersistent* Dest) {
  if (auto* icon = dynamic_cast<TIcon*>(Dest)) {
    // An icon gets the first frame only. A bitmap gets a horizontal strip reduced in colours, over
    // its canvas brush colour.
    if (!frames_.empty()) icon->Assign(frames_[0]->icon_);
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
    if (!frames_.empty()) AssignToBitmap(bitmap, bitmap->Canvas()->Brush()->Color(), true, false);
    return;
  }
  if (auto* list = dynamic_cast<TIconList*>(Dest)) {
    list->BeginUpdate();
    list->Clear();
    // TIconList::Add copies each icon, so the list owns copies.
    for (TIconFrame* frame : frames_) list->Add(frame->icon_);
    list->EndUpdate();
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TAnimatedCursorImage::AssignToBitmap(TBitmap* Bitmap, TColor BackColor, bool DecreaseColors, bool Vertical) {
  if (frames_.empty()) return;
  // Every slot takes the first icon's size: 5 frames of 32 x 32 laid horizontally make 160 x 32.
  const int w = frames_[0]->icon_->Width(), h = frames_[0]->icon_->Height(), n = IconCount();
  TBitmap strip;
  strip.SetSize(Vertical ? w : w * n, Vertical ? h * n : h);
  strip.Canvas()->Brush()->SetColor(BackColor);
  strip.Canvas()->FillRect(Rect(0, 0, strip.Width(), strip.Height()));
  for (int i = 0; i < n; ++i) strip.Canvas()->Draw(Vertical ? 0 : i * w, Vertical ? i * h : 0, frames_[std::size_t(i)]->icon_);
  if (DecreaseColors) {
    // The palette keeps at least 16 colours: a largest count of 2 or 0 becomes 16, and 256 stays
    // 256.
    std::unique_ptr<TMemoryStream> reduced(BitmapToMemory(&strip, std::max(largestColorCount_, 16)));
    Bitmap->LoadFromStream(reduced.get());
  } else {
    Bitmap->Assign(&strip);
  }
}

void TAnimatedCursorImage::Draw(TCanvas* ACanvas, const TRect& ARect) {
  // Only the first frame is drawn, at its own size, at the top-left of ARect, without stretching.
  if (!frames_.empty()) DrawRealSizeIcon(ACanvas, frames_[0]->icon_, ARect.Left, ARect.Top);
}
