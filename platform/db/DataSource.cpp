// Data sources and data links: the dataset's events fanned out to the links, the links'
// active and editing states kept, and the field link's pending-text protocol.
#include "db/DataSource.h"

#include "rtl/BasicAction.h"

#include <algorithm>

// ---- TDataSource ----

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// Detaches from the dataset first, then from every link. The loop walks a copy of links_ because
// each SetDataSource(nullptr) erases that link from links_ while the loop is running.
TDataSource::~TDataSource() {
  SetDataSet(nullptr);
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* value) {
  // A repeated value returns here, so it neither touches the dataset's sources_ list nor notifies
  // the links.
  if (value == dataSet_) return;
  if (dataSet_) std::erase(dataSet_->sources_, this);
  dataSet_ = value;
  if (dataSet_) dataSet_->sources_.push_back(this);
  // UpdateState runs after the lists are rewired, so the links see the new dataset's state, or
  // dsInactive when value is null.
  UpdateState();
}

// Called by the dataset as it goes away. Only the pointer is dropped; nothing is erased from that
// dataset's sources_. The links are then told that the source reads dsInactive.
void TDataSource::DataSetDestroyed() {
  dataSet_ = nullptr;
  UpdateState();
}

void TDataSource::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateState();
}

void TDataSource::Edit() {
  // State() reads dsBrowse only when a dataset is set and the source is enabled, so dataSet_ is
  // never null on this call.
  if (autoEdit_ && State() == dsBrowse) dataSet_->Edit();
}

void TDataSource::UpdateState() {
  TDataSetState state = State();
  // A call that leaves the computed state equal to the cached state_ notifies nobody.
  if (state == state_) return;
  // activeChanged is true only across the inactive boundary. Going from dsInactive to dsBrowse
  // updates every link's flags and then sends deDataSetChange so the links load the record. Going
  // from dsBrowse to dsEdit only updates the flags.
  bool activeChanged = (state == dsInactive) != (state_ == dsInactive);
  state_ = state;
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->UpdateState();
  if (activeChanged && state != dsInactive) NotifyLinks(deDataSetChange, 0);
  if (OnStateChange) OnStateChange(this);
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info) {
  // deUpdateState is handled even while inactive, because it is how the source learns that it has
  // become active. Every other event is dropped while state_ is dsInactive.
  if (event == deUpdateState) return UpdateState();
  if (state_ == dsInactive) return;
  // The links hear each event before the source's own OnDataChange or OnUpdateData handler runs.
  NotifyLinks(event, info);
  switch (event) {
    case deFieldChange: case deRecordChange: case deDataSetChange: case deDataSetScroll:
    case deLayoutChange:
      if (OnDataChange)
        OnDataChange(this, event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr);
      break;
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      break;
    default:
      break;
  }
}

void TDataSource::NotifyLinks(TDataEvent event, std::intptr_t info) {
  // A copy is walked so a link that detaches during its DataEvent does not disturb the iteration.
  for (TDataLink* link : std::vector<TDataLink*>(links_)) link->DataEvent(event, info);
}

// ---- TDataLink ----

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
  // Unregistering here keeps the source's links_ free of pointers to destroyed links. No
  // ActiveChanged or EditingChanged hook runs.
  if (dataSource_) std::erase(dataSource_->links_, this);
}

void TDataLink::SetDataSource(TDataSource* value) {
  if (value == dataSource_) return;
  if (dataSource_) std::erase(dataSource_->links_, this);
  dataSource_ = value;
  if (dataSource_) dataSource_->links_.push_back(this);
  // Recomputes active_ and editing_ against the new source; with no source both become false.
  UpdateState();
}

void TDataLink::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  UpdateState();
}

void TDataLink::UpdateState() {
  TDataSetState state = dataSource_ ? dataSource_->State() : dsInactive;
  bool active = state != dsInactive;
  if (active != active_) {
    active_ = active;
    ActiveChanged();
  }
  // A read-only link is never editing, even while the dataset is in dsEdit or dsInsert. The active
  // hook fires before the editing hook, and each fires only on a real change.
  bool editing = (state == dsEdit || state == dsInsert) && !readOnly_;
  if (editing != editing_) {
    editing_ = editing;
    EditingChanged();
  }
}

bool TDataLink::Edit() {
  if (!readOnly_ && dataSource_) dataSource_->Edit();
  // Returns editing_ as it stands after the request. It stays false for a read-only link or one
  // without a source, whatever AutoEdit does.
  return editing_;
}

void TDataLink::UpdateRecord() {
  // updating_ is true while UpdateData runs, so deFieldChange and deRecordChange notices raised by
  // the link's own write skip RecordChanged (see DataEvent) instead of redisplaying the control.
  // The flag is cleared on both the normal and the throwing path.
  updating_ = true;
  try {
    UpdateData();
  } catch (...) {
    updating_ = false;
    throw;
  }
  updating_ = false;
}

bool TDataLink::ExecuteAction(TBasicAction* Action) {
  // A link without a source, or an action that does not handle the source, returns false so the
  // caller can offer the action elsewhere.
  if (!dataSource_ || !Action->HandlesTarget(dataSource_)) return false;
  Action->ExecuteTarget(dataSource_);
  return true;
}

bool TDataLink::UpdateAction(TBasicAction* Action) {
  if (!dataSource_ || !Action->HandlesTarget(dataSource_)) return false;
  Action->UpdateTarget(dataSource_);
  return true;
}

void TDataLink::DataEvent(TDataEvent event, std::intptr_t info) {
  switch (event) {
    case deFieldChange: case deRecordChange:
      if (!updating_) RecordChanged(reinterpret_cast<TField*>(info));
      break;
    case deDataSetChange: DataSetChanged(); break;
    // For deDataSetScroll, info carries the scroll distance. For deFocusControl, it is the address
    // of a TField* that a handler may clear to claim the focus.
    case deDataSetScroll: DataSetScrolled(int(info)); break;
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(reinterpret_cast<TField**>(info)); break;
    default: break;
  }
}

// ---- TFieldDataLink ----

void TFieldDataLink::SetFieldName(const String& value) {
  // Only a real change of name rebinds the field and redisplays it.
  if (value == fieldName_) return;
  fieldName_ = value;
  UpdateField();
}

// All three must hold: the link is not read-only, a field is bound, and the field itself can be
// modified.
bool TFieldDataLink::CanModify() const { return !ReadOnly() && field_ && field_->CanModify(); }

bool TFieldDataLink::Edit() {
  if (CanModify()) TDataLink::Edit();
  // This editing_ is the field link's own flag, not the base link's. It is true only while the
  // base link is editing and CanModify holds.
  return editing_;
}

void TFieldDataLink::Reset() { ShowValue(); }

void TFieldDataLink::UpdateField() {
  // The field is looked up only while the link is active and the name is non-empty, otherwise the
  // link binds no field. EditingChanged then recomputes editing, since CanModify depends on
  // field_.
  field_ = Active() && !fieldName_.empty() ? DataSet()->FieldByName(fieldName_) : nullptr;
  EditingChanged();
  ShowValue();
}

void TFieldDataLink::SetEditing(bool value) {
  if (value == editing_) return;
  editing_ = value;
  // Both entering and leaving editing discard the pending-text mark.
  modified_ = false;
  if (OnEditingChange) OnEditingChange(this);
}

void TFieldDataLink::ActiveChanged() {
  UpdateField();
  if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLink::EditingChanged() { SetEditing(TDataLink::Editing() && CanModify()); }

void TFieldDataLink::FocusControl(TField** Field) {
  // The first link bound to the requested field claims it by clearing *Field. Later links in the
  // same notification see null and do nothing.
  if (*Field && *Field == field_ && OnFocusControl) {
    *Field = nullptr;
    OnFocusControl(this);
  }
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::RecordChanged(TField* Field) {
  // A change to another field is ignored. A whole-record notice (null field, as from a scroll
  // through DataSetChanged) skips the redisplay when StillShown finds nothing visible changed.
  if (Field && Field != field_) return;
  if (!Field && StillShown()) return;
  ShowValue();
}

void TFieldDataLink::ShowValue() {
  // OnDataChange runs first so the control loads the field's current text; only then are the mark
  // cleared and the snapshot taken. With no field, the snapshot stays empty, so StillShown is
  // false and the next notice redisplays.
  if (OnDataChange) OnDataChange(this);
  modified_ = false;
  shown_.reset();
  if (field_) shown_ = Shown{field_, DataSet()->State(), field_->Value()};
}

// No text typed since, and the same field with the same value in the same state.
bool TFieldDataLink::StillShown() const {
  if (!shown_ || modified_ || !field_ || shown_->field != field_ || shown_->state != DataSet()->State()) return false;
  const Variant value = field_->Value();
  // The type check keeps a value that compares equal but has another variant type from counting as
  // unchanged.
  return value.VarType() == shown_->value.VarType() && value == shown_->value;
}

void TFieldDataLink::UpdateData() {
  // Only text marked by Modified() is written. The handler runs only when a field is bound, and
  // the mark is cleared afterwards. If the handler throws, the mark stays set.
  if (!modified_) return;
  if (field_ && OnUpdateData) OnUpdateData(this);
  modified_ = false;
}
