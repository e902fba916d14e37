// Internal to the data layer: what is derived from a statement's text, kept per text for the
// texts a connection runs again and again. A long session starts afresh when it holds many.
#pragma once

#include <unordered_map>
#include <utility>

#include "rtl/StrUtils.h"

namespace vt {

template <class Value>
class TextMemo {
 public:
  template <class Derive>
  const Value& Get(const String& text, Derive derive) {
    constexpr size_t kMostKept = 256;
    if (const auto known = values_.find(text); known != values_.end()) return known->second;
    if (values_.size() >= kMostKept) values_.clear();
    return values_.emplace(text, derive(text)).first->second;
  }
  void Clear() { values_.clear(); }

 private:
  std::unordered_map<String, Value> values_;
};

}  // namespace vt
