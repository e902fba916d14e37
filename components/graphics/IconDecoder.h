// The icons of one file as its readers make them: identical icon data decoded once, its pixels
// shared by every icon made from it, and the pixels the file's icons hold kept within one limit,
// so that a small file cannot ask for gigabytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ui/graphics/Graphics.h"

namespace vt {

class IconDecoder {
 public:
  // A new icon read from Bytes (an icon file); bytes read before give a copy sharing the pixels
  // of the first. Bytes that are no icon raise the platform's icon error.
  std::unique_ptr<TIcon> Decode(const std::vector<std::uint8_t>& Bytes);
  // Counts an icon the file places (a frame or a slot): every icon counts as large as the
  // largest placed, as a strip of them is. Past the limit raises the stream read error.
  void Place(const TIcon* Icon);
  bool OverLimit() const { return overLimit_; }

 private:
  std::map<std::vector<std::uint8_t>, std::unique_ptr<TIcon>> decoded_;
  std::int64_t placed_ = 0;
  std::int64_t largest_ = 0;
  bool overLimit_ = false;
};

}  // namespace vt
