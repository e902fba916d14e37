// The dataset engine: rows are fetched once into a RowSet; the cursor walks a vector of
// visible slots (fetched order, minus deleted rows, minus what the filter rejects); edits
// happen in a one-row buffer that Post writes through the subclass and copies back.
#include "db/DataSet.h"

#include <algorithm>

#include "db/DataSource.h"
#include "db/Filter.h"
#include "rtl/FloatFormat.h"

namespace {

// The message thrown by WritableRecord and UpdateRecord when a write or an update comes outside
// Edit and Insert.
const char* const kNotEditing = "Dataset not in edit or insert mode";

}  // namespace

// Splits on ';', trims each piece and drops the empty ones: "A; B;" gives "A" and "B", and an
// empty string gives no names at all.
std::vector<String> vt::SplitFieldNames(const String& names) {
  std::vector<String> out;
  size_t start = 0;
  // Using <= instead of < makes the loop read the piece after the last ';' as well; when the
  // string ends in ';' that piece is empty and is dropped.
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == String::npos) end = names.size();
    String name = Trim(names.substr(start, end - start));
    if (!name.empty()) out.push_back(name);
    start = end + 1;
  }
  return out;
}

// Points field reads at one row (being calculated or tested) for the guard's lifetime.
class TDataSet::RecordContext {
 public:
  // Saves the outer context and state before redirecting them, and the destructor puts them back.
  // Nested guards therefore unwind in reverse order, and an exception thrown from OnCalcFields or
  // from the filter still restores the cursor's view.
  RecordContext(RecordRef& context, TDataSetState& state, RecordRef record, TDataSetState tempState)
      : context_(context), state_(state), savedRecord_(context), savedState_(state) {
    context_ = record;
    state_ = tempState;
  }
  ~RecordContext() {
    context_ = savedRecord_;
    state_ = savedState_;
  }

 private:
  RecordRef& context_;
  TDataSetState& state_;
  RecordRef savedRecord_;
  TDataSetState savedState_;
};

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), fields_(new TFields(this)) {}

TDataSet::~TDataSet() {
  // Iterates over a copy, so the loop is unaffected if a source changes sources_ during its call.
  for (TDataSource* source : std::vector<TDataSource*>(sources_)) source->DataSetDestroyed();
  // The set is marked inactive without going through SetActive, so no close events fire during
  // destruction.
  state_ = dsInactive;
  UnbindFields();
  // Each field still listed is detached, so none of them keeps a pointer to this set.
  for (TField* field : std::vector<TField*>(fields_->list_)) field->dataSet_ = nullptr;
}

void TDataSet::DatabaseError(const String& message) const {
  // Prefixes the component's name when it has one, for example "Orders: Record not found".
  throw EDatabaseError(Name().empty() ? message : Name() + ": " + message);
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  // The flag is cleared before Open, so a failed open is not repeated on a later Loaded.
  if (openOnLoaded_) {
    openOnLoaded_ = false;
    Open();
  }
}

// ---- opening and closing ----

void TDataSet::SetActive(bool value) {
  if (value == Active()) return;
  // While the component is still loading, opening is put off until Loaded.
  if (value && ComponentState().Contains(csLoading)) {
    openOnLoaded_ = true;
    return;
  }
  if (value) {
    DoEvent(BeforeOpen);
    try {
      // If the fetch or the field binding throws, CloseCursor releases whatever was fetched or
      // bound. SetState is never reached, so the set stays dsInactive.
      OpenCursor();
    } catch (...) {
      CloseCursor();
      throw;
    }
    // The state is Browse before AfterOpen runs, so its handlers see an active set.
    SetState(dsBrowse);
    DoEvent(AfterOpen);
    // AfterScroll fires only when there is a current row.
    if (!IsEmpty()) DoEvent(AfterScroll);
  } else {
    DoEvent(BeforeClose);
    SetState(dsInactive);  // a pending edit or insert is dropped here
    CloseCursor();
    DoEvent(AfterClose);
  }
}

void TDataSet::OpenCursor() {
  // The order matters here: InternalOpen fills columns_, BindFields needs those columns, and
  // ResetOrder needs the fetched slot count.
  columns_.clear();
  InternalOpen(columns_);
  BindFields();
  ResetOrder();
}

// All fetched rows in fetched order, filtered, the cursor on the first.
void TDataSet::ResetOrder() {
  // order_ starts as the identity of the slots, for example {0,1,2} for three fetched rows.
  order_.resize(rows_.SlotCount());
  for (int slot = 0; slot < rows_.SlotCount(); ++slot) order_[slot] = slot;
  // Every slot is marked uncalculated, so calculated fields are computed lazily on the first read
  // of each row.
  calculated_.assign(rows_.SlotCount(), 0);
  // The filter is applied before the cursor is placed, because cursor_ indexes visible_.
  ApplyFilter();
  CursorToFirst();
}

// The cursor on the first visible row (none when there is none), at Bof.
void TDataSet::CursorToFirst() {
  // An empty set has cursor -1 with both Bof and Eof set; otherwise only Bof is set.
  cursor_ = visible_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = visible_.empty();
}

void TDataSet::CloseCursor() {
  // The subclass closes first. UnbindFields then frees any default fields, and both row sets
  // shrink to zero columns.
  InternalClose();
  UnbindFields();
  rows_.Reset(0);
  buffer_.Reset(0);
  order_.clear();
  visible_.clear();
  calculated_.clear();
  cursor_ = -1;
  bof_ = eof_ = true;
}

// The rows fetched last go to the subclass as on a close, which may take them again. Rows whose
// columns came out otherwise (a column typed by its first value) need fields of their own: the
// set is closed and opened on them.
void TDataSet::Refetch() {
  if (!Active()) return;
  // A pending edit is posted or cancelled before the rows are replaced.
  CheckBrowseMode();
  std::vector<ColumnInfo> columns;
  InternalClose();
  InternalOpen(columns);
  // The columns are compared by name, type, size and readOnly. Any difference means the bound
  // fields no longer fit the new rows.
  if (columns != columns_) {
    columns_ = std::move(columns);  // kept with the rows on the close
    Close();
    return Open();
  }
  // When the columns are the same, the fields stay bound and only the order, the filter and the
  // cursor are rebuilt.
  ResetOrder();
  DataEvent(deDataSetChange);
}

void TDataSet::Requery() {
  // A closed set is simply opened.
  if (!Active()) return Open();
  // Cancel drops the pending edit first, so the CheckBrowseMode inside Refetch cannot post it.
  Cancel();
  Refetch();
}

int TDataSet::CalcFieldCount() const {
  return int(std::count_if(fields_->list_.begin(), fields_->list_.end(),
                           [](const TField* field) { return field->Calculated(); }));
}

// Without persistent fields, one field per result column is made (and freed at close);
// with them, each data field finds its column by name and calculated ones follow the data.
void TDataSet::BindFields() {
  // Whether fields are made from the columns is decided at each open by whether persistent fields
  // exist.
  defaultFields_ = fields_->Count() == 0;
  if (defaultFields_) {
    for (const ColumnInfo& column : columns_) {
      TField* field = vt::CreateField(column.type, nullptr);
      field->SetFieldName(column.name);
      if (column.size > 0) field->SetSize(column.size);
      if (column.readOnly) field->SetReadOnly(true);
      field->dataSet_ = this;
      // fields_ was empty when this loop began, so each field's column_ equals the index of its
      // column.
      field->column_ = fields_->Count();
      fields_->Add(field);
    }
    return;
  }
  // Calculated fields take the columns after the data columns, in field order. With 3 result
  // columns, two calculated fields get columns 3 and 4, which is the range CalculateFields nulls.
  int calcColumn = int(columns_.size());
  for (TField* field : fields_->list_) {
    if (field->Calculated()) {
      field->column_ = calcColumn++;
      continue;
    }
    auto found = std::find_if(columns_.begin(), columns_.end(), [&](const ColumnInfo& column) {
      return SameText(column.name, field->FieldName());
    });
    // A persistent field without a matching column makes the open fail. SetActive's handler then
    // closes the cursor, and that resets every column_.
    if (found == columns_.end()) DatabaseError("Field '" + field->FieldName() + "' not found");
    field->column_ = int(found - columns_.begin());
  }
}

void TDataSet::UnbindFields() {
  if (defaultFields_) {
    // Iterates over a copy, so the loop is unaffected if deleting a field changes the list.
    for (TField* field : std::vector<TField*>(fields_->list_)) delete field;
    defaultFields_ = false;
  }
  // A column_ of -1 marks a persistent field as unbound until the next open.
  for (TField* field : fields_->list_) field->column_ = -1;
}

// ---- where field values live ----

TDataSet::RecordRef TDataSet::ActiveRecord() {
  // Reads follow the state: the guarded row in CalcFields and Filter, slot 0 of the buffer in Edit
  // and Insert, and otherwise the current visible row, whose calculated fields are brought up to
  // date first.
  switch (state_) {
    case dsInactive:
      return {};
    case dsCalcFields:
    case dsFilter:
      return context_;
    case dsEdit:
    case dsInsert:
      return {&buffer_, 0};
    default:
      // No current row, as in an empty set, gives an empty reference.
      if (cursor_ < 0) return {};
      EnsureCalculated(visible_[cursor_]);
      return {&rows_, visible_[cursor_]};
  }
}

vt::RowSet* TDataSet::WritableRecord(const TField* field, int& slot) {
  // An unbound field on a closed set throws the closed-dataset error.
  if (field->column_ < 0) CheckActive();
  // Inside OnCalcFields, calculated fields write into the row being calculated rather than into
  // the buffer.
  if (state_ == dsCalcFields && field->Calculated()) {
    slot = context_.slot;
    return context_.rows;
  }
  if (state_ != dsEdit && state_ != dsInsert) DatabaseError(kNotEditing);
  // Read-only data fields are refused. Calculated fields can still be written in Edit and Insert.
  if (field->ReadOnly() && !field->Calculated())
    throw EDatabaseError("Field '" + field->DisplayName() + "' cannot be modified");
  slot = 0;
  return &buffer_;
}

void TDataSet::WriteCell(TField* field) {
  // Writes made from OnCalcFields send no notifications and trigger no recalculation, so a handler
  // cannot recurse into itself.
  if (state_ == dsCalcFields) return;
  if (!field->Calculated()) {
    // Only data fields mark the record modified and flag their column for InternalPost. With
    // AutoCalcFields on, they also recalculate the buffer's calculated fields.
    modified_ = true;
    changed_[field->column_] = true;
    if (autoCalcFields_) CalculateFields(buffer_, 0);
  }
  // The field pointer travels in the event's info argument.
  DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(field));
  if (field->OnChange) field->OnChange(field);
}

void TDataSet::CalculateFields(vt::RowSet& rows, int slot) {
  if (!OnCalcFields || CalcFieldCount() == 0) return;
  // The calculated columns are nulled first, so a field the handler leaves unset reads null rather
  // than a stale value.
  for (int column = int(columns_.size()); column < rows.ColumnCount(); ++column) rows.SetNull(slot, column);
  RecordContext context(context_, state_, {&rows, slot}, dsCalcFields);
  OnCalcFields(this);
}

void TDataSet::EnsureCalculated(int slot) {
  if (calculated_[slot]) return;
  // The slot is flagged before it is calculated, so a nested request for the same slot returns at
  // once. If the handler throws, the flag stays set.
  calculated_[slot] = 1;
  CalculateFields(rows_, slot);
}

// ---- filtering ----

void TDataSet::ApplyFilter() {
  // With no filter, or only blank text, every ordered row is visible.
  if (!filtered_ || Trim(filterText_).empty()) {
    visible_ = order_;
    return;
  }
  if (!filter_) filter_ = std::make_unique<vt::FilterExpression>(filterText_);
  // The expression is bound again on each apply, because the fields may have been rebound since
  // the last open.
  filter_->Bind(*this);
  visible_.clear();
  for (int slot : order_)
    if (RowMatchesFilter(slot)) visible_.push_back(slot);
}

void TDataSet::Refilter() {
  // A pending edit is posted or cancelled first. The cursor then returns to the first row rather
  // than keeping its place.
  CheckBrowseMode();
  ApplyFilter();
  CursorToFirst();
  DataEvent(deDataSetChange);
}

bool TDataSet::RowMatchesFilter(int slot) {
  // Calculated fields are brought up to date before the filter reads them.
  EnsureCalculated(slot);
  RecordContext context(context_, state_, {&rows_, slot}, dsFilter);
  return filter_->Matches();
}

void TDataSet::SetFilter(const String& value) {
  if (value == filterText_) return;
  std::unique_ptr<vt::FilterExpression> parsed;
  // The new text is parsed before anything is assigned. If the parse throws, the old text and
  // filter stay in force.
  if (!Trim(value).empty()) parsed = std::make_unique<vt::FilterExpression>(value);
  filterText_ = value;
  filter_ = std::move(parsed);
  // A set that is closed, or not filtered, only keeps the text for later.
  if (Active() && filtered_) Refilter();
}

void TDataSet::SetFiltered(bool value) {
  if (value == filtered_) return;
  filtered_ = value;
  if (Active()) Refilter();
}

// ---- navigation ----

bool TDataSet::IsEmpty() const { return !Active() || (visible_.empty() && state_ != dsInsert); }

int TDataSet::RecordCount() const {
  CheckActive();
  // Counts the visible rows only: rows the filter rejects are not counted, and neither is an
  // unposted insert.
  return int(visible_.size());
}

// An active set with no current row (cursor -1) also gives 0.
int TDataSet::RecNo() const { return Active() ? cursor_ + 1 : 0; }

void TDataSet::SetRecNo(int value) {
  CheckBrowseMode();
  if (visible_.empty()) return;
  // The value is clamped to the visible rows. With 10 rows, 0 goes to row 1 and 99 goes to row 10.
  MoveTo(std::clamp(value, 1, int(visible_.size())) - 1);
}

void TDataSet::First() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  CursorToFirst();
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  // In an empty set this leaves cursor -1 with Bof and Eof both set; otherwise only Eof is set.
  cursor_ = int(visible_.size()) - 1;
  bof_ = visible_.empty();
  eof_ = true;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  // A zero distance does nothing at all, not even the scroll events.
  if (distance == 0) return 0;
  DoEvent(BeforeScroll);
  int count = int(visible_.size());
  // The target is clamped to the visible rows. With 5 rows and the cursor at 3, MoveBy(4) moves 1
  // and sets Eof; MoveBy(-1) from 0 moves 0 and sets Bof.
  int target = std::clamp(cursor_ + distance, 0, std::max(count - 1, 0));
  int moved = count == 0 ? 0 : target - cursor_;
  bof_ = count == 0 || (distance < 0 && moved != distance);
  eof_ = count == 0 || (distance > 0 && moved != distance);
  if (count > 0) cursor_ = target;
  // Only a real move sends the scroll event, which carries the distance moved. AfterScroll fires
  // either way.
  if (moved != 0) DataEvent(deDataSetScroll, moved);
  DoEvent(AfterScroll);
  return moved;
}

void TDataSet::MoveTo(int position) {
  CheckBrowseMode();
  DoEvent(BeforeScroll);
  cursor_ = position;
  // Both flags are cleared even at the first or last row. Callers pass positions that already lie
  // within visible_.
  bof_ = eof_ = false;
  DataEvent(deDataSetChange);
  DoEvent(AfterScroll);
}

// Where a read of row recNo finds the field's value: the stored row's slot, kCurrentRow when
// the field's own current value stands for that row (edited, calculated or filtered), or -1
// when there is no such row.
int TDataSet::RowSlotAt(int recNo, const TField* field) {
  CheckActive();
  // A row out of range, or an unbound field, gives -1.
  if (recNo < 1 || recNo > int(visible_.size()) || field->column_ < 0) return -1;
  // Insert is not included here: an unposted record is not yet in visible_, so recNo still reads
  // the stored rows.
  if ((state_ == dsEdit && recNo - 1 == cursor_) || state_ == dsCalcFields || state_ == dsFilter)
    return kCurrentRow;
  int slot = visible_[recNo - 1];
  if (field->Calculated()) EnsureCalculated(slot);
  return slot;
}

Variant TDataSet::FieldValueAt(int recNo, TField* field) {
  int slot = RowSlotAt(recNo, field);
  if (slot == -1) return Variant::Null();
  if (slot == kCurrentRow) return field->Value();
  // The stored cell is read directly; for a calculated field, RowSlotAt has already made sure the
  // slot is calculated.
  return field->ValueOf(rows_, rows_.At(slot, field->column_));
}

String TDataSet::DisplayTextAt(int recNo, TField* field) {
  int slot = RowSlotAt(recNo, field);
  if (slot == -1) return "";
  if (slot == kCurrentRow) return field->DisplayText();
  // The field formats its own value, read from that row for the guard's lifetime.
  RecordContext context(context_, state_, {&rows_, slot}, dsFilter);
  return field->DisplayText();
}

void TDataSet::ReadRowAt(int recNo, const std::function<void()>& read) {
  CheckActive();
  if (recNo < 1 || recNo > int(visible_.size())) return;
  // The current row, including an edit buffer, and a row already under a guard are read as they
  // stand.
  if (recNo - 1 == cursor_ || state_ == dsCalcFields || state_ == dsFilter) {
    read();
    return;
  }
  const int slot = visible_[recNo - 1];
  EnsureCalculated(slot);
  RecordContext context(context_, state_, {&rows_, slot}, dsFilter);
  read();
}

TField* TDataSet::FieldByName(const String& name) const { return fields_->FieldByName(name); }

Variant TDataSet::FieldValues(const String& name) const { return FieldByName(name)->Value(); }

void TDataSet::SetFieldValues(const String& name, const Variant& value) {
  FieldByName(name)->SetValue(value);
}

// ---- editing ----

bool TDataSet::CanModify() const { return Active() && RowsWritable(); }

void TDataSet::SetState(TDataSetState value) {
  // Setting the current state again sends no event. Each real change resets modified_.
  if (value == state_) return;
  state_ = value;
  modified_ = false;
  DataEvent(deUpdateState);
}

void TDataSet::Edit() {
  // Calling Edit while already editing or inserting does nothing.
  if (state_ == dsEdit || state_ == dsInsert) return;
  CheckActive();
  // Edit on an empty set turns into an Insert.
  if (visible_.empty()) return Insert();
  CheckBrowseMode();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  DoEvent(BeforeEdit);
  int slot = visible_[cursor_];
  // The buffer gets two slots with the row's key: slot 0 is the working copy, and slot 1 keeps the
  // row as it was read, for InternalPost to compare against.
  buffer_.Reset(rows_.ColumnCount());
  buffer_.AddSlot(rows_.Key(slot));
  buffer_.CopyRow(0, rows_, slot);
  buffer_.CopyRow(buffer_.AddSlot(rows_.Key(slot)), rows_, slot);  // the row as read
  // No column counts as written yet.
  changed_.assign(rows_.ColumnCount(), false);
  SetState(dsEdit);
  DataEvent(deRecordChange);
  DoEvent(AfterEdit);
}

TPendingEdit TDataSet::PendingEdit() const {
  TPendingEdit pending;
  if (state_ != dsEdit && state_ != dsInsert) return pending;
  pending.inserting = state_ == dsInsert;
  pending.written = changed_;
  pending.cells.Reset(buffer_.ColumnCount());
  for (int slot = 0; slot < buffer_.SlotCount(); ++slot) {
    // Each buffer slot is kept with its key: one slot in Insert, two in Edit. The cells of columns
    // that were not written stay null.
    const int kept = pending.cells.AddSlot(buffer_.Key(slot));
    // The loop is bounded by both sizes, in case the changed flags and the buffer differ in width.
    for (int column = 0; column < int(changed_.size()) && column < buffer_.ColumnCount(); ++column)
      if (changed_[column]) pending.cells.CopyCell(kept, column, buffer_, slot, column);
  }
  return pending;
}

void TDataSet::ResumeEdit(const TPendingEdit& pending) {
  Cancel();
  // A pending Insert is resumed as an Append, so the record goes to the end rather than to its old
  // position.
  if (pending.inserting) Append();
  else Edit();
  // If neither Edit nor Append left the set editing, nothing is restored.
  if (state_ != dsEdit && state_ != dsInsert) return;
  // Origins are restored only from Edit into Edit. A pending Edit resumed on a set that has since
  // become empty turns into an Insert with no slot 1, so its origins are not copied.
  const bool withOrigin = state_ == dsEdit && pending.cells.SlotCount() > 1 && buffer_.SlotCount() > 1;
  for (int column = 0; column < int(pending.written.size()) && column < buffer_.ColumnCount(); ++column) {
    if (!pending.written[column]) continue;
    buffer_.CopyCell(0, column, pending.cells, 0, column);
    if (withOrigin) buffer_.CopyCell(1, column, pending.cells, 1, column);
    changed_[column] = true;
    modified_ = true;
  }
  DataEvent(deRecordChange);
}

void TDataSet::TakeEditOrigin() {
  // Needs Edit with a current row. Slot 1 becomes the stored row, and that row's calculated fields
  // are marked stale.
  const int slot = visible_[cursor_];
  rows_.CopyRow(slot, buffer_, 1);
  calculated_[slot] = 0;
}

void TDataSet::BeginInsertAppend() {
  // A pending edit is posted or cancelled before the new record starts.
  CheckBrowseMode();
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  DoEvent(BeforeInsert);
  DoEvent(BeforeScroll);
}

void TDataSet::EndInsertAppend(int position) {
  // insertAt_ is an index into visible_, used when the record is posted.
  insertAt_ = position;
  buffer_.Reset(rows_.ColumnCount());
  // The key 0 is only held until InternalPost returns the real key.
  buffer_.AddSlot(0);
  changed_.assign(rows_.ColumnCount(), false);
  // Insert is set before InitNewRecord and OnNewRecord, so their field writes pass WritableRecord.
  SetState(dsInsert);
  InitNewRecord();
  DoEvent(OnNewRecord);
  if (autoCalcFields_) CalculateFields(buffer_, 0);
  // Initial values do not count as a change: without a user edit, CheckBrowseMode cancels the
  // record. Their changed_ flags stay set, though, so a Post still sends those columns.
  modified_ = false;
  DataEvent(deDataSetChange);
  DoEvent(AfterInsert);
  DoEvent(AfterScroll);
}

void TDataSet::Insert() {
  BeginInsertAppend();
  // Inserts at the current row, or at 0 in an empty set, where the cursor is -1.
  EndInsertAppend(std::max(cursor_, 0));
}

void TDataSet::Append() {
  BeginInsertAppend();
  EndInsertAppend(int(visible_.size()));
}

void TDataSet::UpdateRecord() {
  if (state_ != dsEdit && state_ != dsInsert) DatabaseError(kNotEditing);
  DataEvent(deUpdateRecord);
}

void TDataSet::Post() {
  // UpdateRecord throws outside Edit and Insert; otherwise it sends deUpdateRecord to the sources.
  UpdateRecord();
  DataEvent(deCheckBrowseMode);
  DoEvent(BeforePost);
  // On an EDatabaseError, OnPostError chooses what happens. daFail rethrows; daAbort calls
  // Abort(), and if that returns the loop tries again; any other choice retries at once. Other
  // exceptions pass through with the state unchanged.
  for (;;) {
    try {
      PostRecord();
      break;
    } catch (EDatabaseError& error) {
      if (!OnPostError) throw;
      TDataAction action = daFail;
      OnPostError(this, error, action);
      if (action == daFail) throw;
      if (action == daAbort) Abort();
    }
  }
  // The state returns to Browse only after a successful post.
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  DoEvent(AfterPost);
}

void TDataSet::PostRecord() {
  bool inserting = state_ == dsInsert;
  // The subclass leaves the stored row in slot 0 of the buffer and returns its key; that row is
  // then copied into the fetched rows.
  std::int64_t key = InternalPost(inserting, changed_);
  if (!inserting) {
    int slot = visible_[cursor_];
    // The filter is not applied again, so an edited row stays visible until the next Refilter.
    rows_.CopyRow(slot, buffer_, 0);
    calculated_[slot] = 0;
    return;
  }
  int slot = rows_.AddSlot(key);
  rows_.CopyRow(slot, buffer_, 0);
  calculated_.push_back(0);
  // The new slot goes before the row at insertAt_ in order_, or at the end. For example, with
  // visible_ {0,2,5} and insertAt_ 1, new slot 6 gives visible_ {0,6,2,5} and cursor 1.
  auto orderAt = insertAt_ < int(visible_.size())
                     ? std::find(order_.begin(), order_.end(), visible_[insertAt_])
                     : order_.end();
  order_.insert(orderAt, slot);
  visible_.insert(visible_.begin() + insertAt_, slot);
  cursor_ = insertAt_;
  bof_ = eof_ = false;
}

void TDataSet::Cancel() {
  // Only Edit and Insert are cancelled. An unposted insert was never added to the rows, so
  // dropping the state discards it.
  if (state_ != dsEdit && state_ != dsInsert) return;
  DataEvent(deCheckBrowseMode);
  DoEvent(BeforeCancel);
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  DoEvent(AfterCancel);
}

// The row after the deleted one becomes current; deleting the last row leaves the cursor on
// the new last row with Eof set, so a "delete or move on" loop ends there.
void TDataSet::Delete() {
  CheckActive();
  // Deleting in Insert just cancels the unposted record.
  if (state_ == dsInsert) return Cancel();
  if (visible_.empty()) DatabaseError("Cannot perform this operation on an empty dataset");
  // A pending Edit is not posted here; the SetState below drops it.
  DataEvent(deCheckBrowseMode);
  if (!CanModify()) DatabaseError("Cannot modify a read-only dataset");
  DoEvent(BeforeDelete);
  DoEvent(BeforeScroll);
  int slot = visible_[cursor_];
  // The subclass deletes first. If it throws, the row stays in order_ and visible_.
  InternalDelete(rows_.Key(slot));
  // The slot remains in rows_ and is only removed from the order and the visible list.
  order_.erase(std::find(order_.begin(), order_.end(), slot));
  visible_.erase(visible_.begin() + cursor_);
  // With 3 rows and the cursor on the third, the cursor moves to the second with Eof set. Deleting
  // the only row leaves cursor -1 with Bof and Eof set.
  bool wasLast = cursor_ >= int(visible_.size());
  if (wasLast) cursor_ = int(visible_.size()) - 1;
  bof_ = visible_.empty();
  eof_ = wasLast;
  SetState(dsBrowse);
  DataEvent(deDataSetChange);
  DoEvent(AfterDelete);
  DoEvent(AfterScroll);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode);
  // A modified record is posted and an unmodified one is cancelled, so navigation posts pending
  // changes on its own.
  if (state_ == dsEdit || state_ == dsInsert) {
    UpdateRecord();
    if (modified_) Post();
    else Cancel();
  }
}

// ---- searching and bookmarks ----

bool TDataSet::Locate(const String& keyFields, const Variant& keyValues, TLocateOptions options) {
  CheckBrowseMode();
  std::vector<TField*> fields;
  // Each name is resolved through FieldByName.
  for (const String& name : vt::SplitFieldNames(keyFields)) fields.push_back(FieldByName(name));
  std::vector<Variant> values;
  // An array supplies one value per key field; a single value serves one field.
  if (keyValues.IsArray()) {
    for (int i = 0; i < keyValues.ArrayCount(); ++i) values.push_back(keyValues[i]);
  } else {
    values.push_back(keyValues);
  }
  if (values.size() != fields.size()) DatabaseError("Locate needs one value per key field");
  // The search runs over the visible rows from the first, not from the cursor, and stops at the
  // first match.
  for (int position = 0; position < int(visible_.size()); ++position) {
    if (RowMatches(visible_[position], fields, values, options)) {
      MoveTo(position);
      return true;
    }
  }
  return false;
}

// A data field's value in a fetched row, read from its cell; a calculated one as the row's
// context gives it.
Variant TDataSet::StoredValue(const TField* field, int slot) const {
  // A calculated field's Value() reads the active record, so callers must hold a guard on that
  // slot.
  return field->Calculated() ? field->Value() : field->ValueOf(rows_, rows_.At(slot, field->column_));
}

bool TDataSet::RowMatches(int slot, const std::vector<TField*>& fields,
                          const std::vector<Variant>& values, TLocateOptions options) {
  EnsureCalculated(slot);
  RecordContext context(context_, state_, {&rows_, slot}, dsFilter);
  for (size_t i = 0; i < fields.size(); ++i) {
    const TField* field = fields[i];
    const Variant& wanted = values[i];
    // A null or empty wanted value matches only a null field.
    if (wanted.IsNull() || wanted.IsEmpty()) {
      if (!field->IsNull()) return false;
      continue;
    }
    if (field->IsNull()) return false;
    if (vt::IsTextType(field->DataType())) {
      String actual = field->AsString();
      String text = wanted.AsString();
      // A partial key cuts the actual text to the wanted length, so "Smithson" matches "Smi".
      if (options.Contains(loPartialKey)) actual = actual.substr(0, text.size());
      bool same = options.Contains(loCaseInsensitive) ? AnsiSameText(actual, text) : actual == text;
      if (!same) return false;
    } else if (StoredValue(field, slot).Compare(wanted) != 0) {
      return false;
    }
  }
  return true;
}

int TDataSet::FindKey(std::int64_t key) const {
  // A linear search over the visible rows: a row the filter rejects is not found and gives -1.
  for (int position = 0; position < int(visible_.size()); ++position)
    if (rows_.Key(visible_[position]) == key) return position;
  return -1;
}

namespace {
bool BookmarkKey(const TBookmark& bookmark, std::int64_t& key) {
  // An empty or non-numeric bookmark has no key.
  return !bookmark.empty() && TryStrToInt64(bookmark, key);
}
}  // namespace

TBookmark TDataSet::GetBookmark() const {
  if (!Active() || cursor_ < 0) return "";
  return IntToStr(rows_.Key(visible_[cursor_]));
}

TBookmark TDataSet::BookmarkAt(int recNo) const {
  if (!Active() || recNo < 1 || recNo > int(visible_.size())) return "";
  return IntToStr(rows_.Key(visible_[recNo - 1]));
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  std::int64_t key;
  // A bookmark is valid only while its row is visible.
  return Active() && BookmarkKey(bookmark, key) && FindKey(key) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckBrowseMode();
  std::int64_t key;
  int position = BookmarkKey(bookmark, key) ? FindKey(key) : -1;
  if (position < 0) DatabaseError("Record not found");
  MoveTo(position);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const {
  std::int64_t keyA, keyB;
  bool hasA = BookmarkKey(a, keyA), hasB = BookmarkKey(b, keyB);
  // Bookmarks without a key sort before those with one, and two keyless ones compare equal. For
  // example, "" compared with "7" gives -1.
  if (!hasA || !hasB) return hasA == hasB ? 0 : (hasA ? 1 : -1);
  if (keyA == keyB) return 0;
  int positionA = FindKey(keyA), positionB = FindKey(keyB);
  // Two visible rows compare by position; otherwise the keys compare by value.
  if (positionA >= 0 && positionB >= 0) return positionA < positionB ? -1 : 1;
  return keyA < keyB ? -1 : 1;
}

// ---- notifications ----

void TDataSet::DisableControls() { ++disableCount_; }

void TDataSet::EnableControls() {
  // Calls made at a count of zero are ignored. Only the call that brings the count back to zero
  // notifies.
  if (disableCount_ == 0 || --disableCount_ > 0) return;
  bool changed = pendingChange_;
  pendingChange_ = false;
  if (changed) DataEvent(deUpdateState);
  // Held-back events are not replayed, so one dataset change tells the controls to catch up.
  if (Active()) DataEvent(deDataSetChange);
}

void TDataSet::DataEvent(TDataEvent event, std::intptr_t info) {
  if (disableCount_ > 0) {
    // While controls are disabled, every event is dropped; only a state or layout change is
    // remembered.
    if (event == deUpdateState || event == deLayoutChange) pendingChange_ = true;
    return;
  }
  NotifySources(event, info);
}

void TDataSet::NotifySources(TDataEvent event, std::intptr_t info) {
  // Iterates over a copy, so the loop is unaffected if a source changes sources_ during its call.
  for (TDataSource* source : std::vector<TDataSource*>(sources_)) source->DataEvent(event, info);
}
