// The icon list: slots of owned icons (or none), each icon's changes reported by the list, and
// the stream of a count followed by each icon's size and icon-file bytes.
#include "components/graphics/IcoList.h"

#include <memory>
#include <vector>

#include "components/graphics/IconDecoder.h"
#include "rtl/Exceptions.h"
#include "rtl/Filer.h"
#include "rtl/StrUtils.h"

namespace {

// The list's index error unless 0 <= Index < Limit.
void CheckIndex(int Index, int Limit) {
  // Put and Insert pass Count() + 1 as the limit, so Index == Count() is allowed and appends.
  if (Index < 0 || Index >= Limit) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

}  // namespace

TIconList::~TIconList() {
  // The handler is dropped first, so clearing during destruction reports nothing.
  OnChange = nullptr;
  Clear();
}

void TIconList::Changed() {
  // While updates are open, changes are not reported; EndUpdate reports them once.
  if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TIconList::BeginUpdate() { ++updateCount_; }

void TIconList::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate does nothing, so the counter never goes below 0.
  if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TIconList::Hook(TIcon* icon) {
  // The handler captures this. Delete unhooks an icon before deleting it.
  if (icon) icon->OnChange = [this](TObject*) { Changed(); };
}

void TIconList::Unhook(TIcon* icon) {
  if (icon) icon->OnChange = nullptr;
}

TIcon* TIconList::Get(int Index) const {
  CheckIndex(Index, Count());
  return list_[std::size_t(Index)];
}

// Index == Count() appends a slot, and a null slot gets a new icon. Icon's content is copied into
// the slot, so the caller keeps Icon.
void TIconList::Put(int Index, TIcon* Icon) {
  CheckIndex(Index, Count() + 1);
  Batched([&] {
    if (Index == Count()) list_.push_back(nullptr);
    TIcon*& slot = list_[std::size_t(Index)];
    if (!slot) slot = new TIcon;
    Hook(slot);
    slot->Assign(Icon);
  });
}

// Add copies Icon; AddIcon takes the pointer itself, null included, and owns it.
int TIconList::Add(TIcon* Icon) {
  auto* copy = new TIcon;
  copy->Assign(Icon);
  return AddIcon(copy);
}

int TIconList::AddIcon(TIcon* Icon) {
  list_.push_back(Icon);
  Hook(Icon);
  Changed();
  return Count() - 1;
}

TIcon* TIconList::IconFromResource(const String& ResName) {
  // The unique_ptr frees the icon if loading the resource raises.
  auto icon = std::make_unique<TIcon>();
  icon->LoadFromResourceName(nullptr, ResName);
  return icon.release();
}

int TIconList::AddResource(void* Instance, const String& ResName) { return AddIcon(IconFromResource(ResName)); }

void TIconList::Insert(int Index, TIcon* Icon) {
  CheckIndex(Index, Count() + 1);
  auto* copy = new TIcon;
  copy->Assign(Icon);
  list_.insert(list_.begin() + Index, copy);
  Hook(copy);
  Changed();
}

void TIconList::InsertResource(int Index, void* Instance, const String& ResName) {
  CheckIndex(Index, Count() + 1);
  TIcon* icon = IconFromResource(ResName);
  list_.insert(list_.begin() + Index, icon);
  Hook(icon);
  Changed();
}

void TIconList::LoadResource(void* Instance, const std::vector<String>& ResNames) {
  Batched([&] {
    for (const String& name : ResNames) AddResource(Instance, name);
  });
}

void TIconList::Delete(int Index) {
  CheckIndex(Index, Count());
  TIcon* icon = list_[std::size_t(Index)];
  Unhook(icon);
  delete icon;
  list_.erase(list_.begin() + Index);
  Changed();
}

// Deleting from the end keeps the remaining indexes valid. The Begin/End pair turns each Delete's
// report into one.
void TIconList::Clear() {
  BeginUpdate();
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
  EndUpdate();
}

void TIconList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, Count());
  CheckIndex(Index2, Count());
  // Only the pointers move; each icon keeps its hook.
  std::swap(list_[std::size_t(Index1)], list_[std::size_t(Index2)]);
  Changed();
}

// NewIndex is a position in the list after the icon is removed: in 4 icons, Move(0, 3) puts the
// first icon last.
void TIconList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex, Count());
  CheckIndex(NewIndex, Count());
  TIcon* icon = list_[std::size_t(CurIndex)];
  list_.erase(list_.begin() + CurIndex);
  list_.insert(list_.begin() + NewIndex, icon);
  Changed();
}

int TIconList::IndexOf(TIcon* Icon) const {
  for (int i = 0; i < Count(); ++i)
    if (list_[std::size_t(i)] == Icon) return i;
  return -1;
}

void TIconList::Assign(TPersistent* Source) {
  // Null slots of the source stay null; other icons are copied.
  if (auto* other = dynamic_cast<TIconList*>(Source)) {
    Batched([&] {
      Clear();
      for (TIcon* icon : other->list_) {
        if (icon) Add(icon);
        else AddIcon(nullptr);
      }
    });
    return;
  }
  if (auto* icon = dynamic_cast<TIcon*>(Source)) {
    Clear();
    Add(icon);
    return;
  }
  TPersistent::Assign(Source);
}

void TIconList::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Icons", [this](TStream* s) { ReadData(s); }, [this](TStream* s) { WriteData(s); },
      StoresIcons(dynamic_cast<TIconList*>(Filer->Ancestor())));
}

bool TIconList::StoresIcons(const TIconList* Ancestor) const {
  // Slots are compared as pointers, not by content. Without an ancestor, any icon is stored.
  if (!Ancestor) return Count() > 0;
  if (Count() != Ancestor->Count()) return true;
  for (int i = 0; i < Count(); ++i)
    if (list_[std::size_t(i)] != Ancestor->list_[std::size_t(i)]) return true;
  return false;
}

// Icons of identical bytes are decoded once and share their pixels; past the pixels one stream
// may make, reading stops with the stream read error.
void TIconList::ReadData(TStream* Stream) {
  // Format: an int32 count, then for each slot an int32 size and that many icon-file bytes. A size
  // below 1 gives a null slot.
  Batched([&] {
    Clear();
    vt::IconDecoder icons;
    std::int32_t count = 0;
    Stream->ReadBuffer(&count, 4);
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t size = 0;
      Stream->ReadBuffer(&size, 4);
      if (size < 1) {
        AddIcon(nullptr);
        continue;
      }
      // The claimed size is checked against the bytes left before a buffer of that size is
      // allocated.
      if (size > Stream->Size() - Stream->Position()) throw EReadError("Stream read error");
      std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
      Stream->ReadBuffer(bytes.data(), size);
      std::unique_ptr<TIcon> icon = icons.Decode(bytes);
      // If Place raises over the limit, the unique_ptr still owns the icon and frees it.
      icons.Place(icon.get());
      AddIcon(icon.release());
    }
  });
}

void TIconList::WriteData(TStream* Stream) {
  std::int32_t count = Count();
  Stream->WriteBuffer(&count, 4);
  for (TIcon* icon : list_) {
    std::int32_t size = 0;
    // Null or empty icons are written as size 0 and read back as null slots.
    if (!icon || icon->Empty()) {
      Stream->WriteBuffer(&size, 4);
      continue;
    }
    TMemoryStream bytes;
    icon->SaveToStream(&bytes);
    size = std::int32_t(bytes.Size());
    Stream->WriteBuffer(&size, 4);
    Stream->WriteBuffer(bytes.Memory(), size);
  }
}
