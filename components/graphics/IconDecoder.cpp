// Icons decoded once per file and counted against the pixels one file may make.
#include "components/graphics/IconDecoder.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/Streams.h"

namespace vt {

namespace {

// 16 frames of 256 x 256 pixels, 1024 of 32 x 32: more than a cursor or an icon list needs, and
// few enough for a strip of them to be drawn and reduced to a palette in a moment.
constexpr std::int64_t kLargestFilePixels = std::int64_t(1) << 20;

}  // namespace

std::unique_ptr<TIcon> IconDecoder::Decode(const std::vector<std::uint8_t>& Bytes) {
  auto icon = std::make_unique<TIcon>();
  auto known = decoded_.find(Bytes);
  if (known != decoded_.end()) {
    icon->Assign(known->second.get());
    return icon;
  }
  TMemoryStream stream;
  if (!Bytes.empty()) stream.WriteBuffer(Bytes.data(), std::int64_t(Bytes.size()));
  stream.SetPosition(0);
  icon->LoadFromStream(&stream);
  auto kept = std::make_unique<TIcon>();
  kept->Assign(icon.get());
  decoded_.emplace(Bytes, std::move(kept));
  return icon;
}

void IconDecoder::Place(const TIcon* Icon) {
  ++placed_;
  largest_ = std::max(largest_, std::int64_t(Icon->Width()) * Icon->Height());
  if (placed_ * largest_ <= kLargestFilePixels) return;
  overLimit_ = true;
  throw EReadError("Stream read error");
}

}  // namespace vt
