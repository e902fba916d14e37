// Field classes: one conversion path per storage kind (text, integer, float, currency, date,
// yes/no) between the row store's cells and the typed getters, setters and text forms.
#include "db/Fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "db/DataSet.h"
#include "db/RowSet.h"
#include "rtl/Exceptions.h"
#include "rtl/FloatFormat.h"
#include "rtl/Locale.h"

namespace {

// Each field type maps to one of these kinds, and every conversion below switches on the kind
// rather than on the type.
enum class Storage { Text, Integer, Float, Money, DateTime, Boolean };

Storage StorageOf(TFieldType type) {
  switch (type) {
    case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftAutoInc:
      return Storage::Integer;
    case ftFloat:
      return Storage::Float;
    case ftCurrency: case ftBCD:
      return Storage::Money;
    case ftDate: case ftTime: case ftDateTime:
      return Storage::DateTime;
    case ftBoolean:
      return Storage::Boolean;
    default:
      // ftString, ftWideString, ftMemo, ftBlob and any unlisted type are all handled as text.
      return Storage::Text;
  }
}

const char* const kTrueText = "True";
const char* const kFalseText = "False";

double CellNumber(const vt::RowSet& rows, const vt::Cell& cell) {
  switch (cell.type) {
    case vt::CellType::Integer: return double(cell.integer);
    case vt::CellType::Float: return cell.real;
    // strtod reads only a leading number: "12abc" gives 12 and "abc" gives 0. Null cells also give
    // 0.
    case vt::CellType::Text: return std::strtod(String(rows.Text(cell)).c_str(), nullptr);
    default: return 0;
  }
}

// Digits at text[at, at + count) as a number; false unless every one is a digit.
bool ReadDigits(std::string_view text, size_t at, size_t count, Word& number) {
  // The bound is checked before any character is read, so a short text fails instead of reading
  // past its end.
  if (at + count > text.size()) return false;
  number = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = Word(number * 10 + (text[i] - '0'));
  }
  return true;
}

// "YYYY-MM-DD", then optionally " HH:MM", ":SS" and ".fff" (or "T" for the blank, "Z" at the
// end), as the sqlite3 shell, spreadsheets and SQLite's own date functions write dates.
bool TryIsoDateTime(std::string_view text, TDateTime& value) {
  Word year, month, day, hour = 0, minute = 0, second = 0;
  // The first ReadDigits call does its own bound check. The size check against 10 then guards
  // text[7] and the day digits.
  if (!ReadDigits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' || !ReadDigits(text, 5, 2, month) ||
      text[7] != '-' || !ReadDigits(text, 8, 2, day))
    return false;
  size_t at = 10;
  double fraction = 0;
  // A time part is read only when a blank or 'T' follows the date directly; otherwise only the
  // date is parsed.
  if (at < text.size() && (text[at] == ' ' || text[at] == 'T')) {
    // The check at + 3 >= size comes before text[at + 3] is read.
    if (!ReadDigits(text, at + 1, 2, hour) || at + 3 >= text.size() || text[at + 3] != ':' ||
        !ReadDigits(text, at + 4, 2, minute))
      return false;
    at += 6;
    if (at < text.size() && text[at] == ':') {
      if (!ReadDigits(text, at + 1, 2, second)) return false;
      at += 3;
      if (at < text.size() && text[at] == '.') {
        const size_t digits = text.find_first_not_of("0123456789", at + 1);
        const size_t end = digits == std::string_view::npos ? text.size() : digits;
        // A dot with no digits after it rejects the whole text.
        if (end == at + 1) return false;
        // The substring keeps its leading dot, so ".25" reads as 0.25 seconds and becomes 0.25 /
        // 86400 of a day.
        fraction = std::strtod(String(text.substr(at, end - at)).c_str(), nullptr);
        at = end;
      }
    }
  }
  // At most one trailing 'Z' is accepted. Anything else left over fails the at != size test below.
  if (at < text.size() && text[at] == 'Z') ++at;
  TDateTime date, time;
  // Out-of-range parts, such as month 13 or hour 25, fail in TryEncodeDate or TryEncodeTime.
  if (at != text.size() || !TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, 0, time))
    return false;
  time += fraction / 86400.0;
  // For example, day -1 at 06:00 gives -1 - 0.25 = -1.25.
  value = date >= 0 ? date + time : date - time;  // before 1899-12-30 the time still counts forward
  return true;
}

// A cell that holds a number, or a text that is one as a whole (blanks around it aside).
bool TryCellNumber(const vt::RowSet& rows, const vt::Cell& cell, long double& number) {
  switch (cell.type) {
    case vt::CellType::Integer: number = static_cast<long double>(cell.integer); return true;
    case vt::CellType::Float: number = cell.real; return true;
    case vt::CellType::Text: {
      // Blanks are trimmed before parsing. An empty text, or one with trailing characters
      // ("12abc"), fails even where strtold read a prefix.
      const String text = Trim(String(rows.Text(cell)));
      char* end = nullptr;
      number = std::strtold(text.c_str(), &end);
      return !text.empty() && *end == '\0';
    }
    case vt::CellType::Null: break;
  }
  return false;
}

// A date cell as the day number it stands for: a number as it is, a text in ISO form as that
// date; false for a text that is no date and for a day outside the calendar.
bool TryCellDate(const vt::RowSet& rows, const vt::Cell& cell, TDateTime& value) {
  long double number;
  // Any numeric cell, including a numeric text, is taken directly as the day number. Only a
  // non-numeric text is tried as ISO. Both paths must then pass IsCalendarDate.
  if (TryCellNumber(rows, cell, number)) value = static_cast<TDateTime>(number);
  else if (cell.type != vt::CellType::Text || !TryIsoDateTime(Trim(String(rows.Text(cell))), value)) return false;
  return IsCalendarDate(value);
}

// A cell as it is stored, numbers in the shortest form that reads back as the same number.
String CellText(const vt::RowSet& rows, const vt::Cell& cell) {
  switch (cell.type) {
    case vt::CellType::Integer: return IntToStr(cell.integer);
    case vt::CellType::Float: return FloatToStr(cell.real);
    case vt::CellType::Text: return String(rows.Text(cell));
    case vt::CellType::Null: break;
  }
  return "";
}

// A currency cell as the amount it stands for, binary drift rounded away; false for a number
// outside the currency range and for a text that is no number.
bool TryCellCurrency(const vt::RowSet& rows, const vt::Cell& cell, ::Currency& value) {
  long double number;
  // The cell must read as a number and fit the currency range; a Null cell fails too.
  return TryCellNumber(rows, cell, number) && TryFloatToCurr(number, value);
}

// The day number of a cell that reads as a date; 0 for one that does not.
TDateTime CellDate(const vt::RowSet& rows, const vt::Cell& cell) {
  TDateTime value = 0;
  // This keeps the 0 fallback separate from an out parameter that a failed parse may have changed.
  return TryCellDate(rows, cell, value) ? value : 0;
}

std::int64_t CellInteger(const vt::RowSet& rows, const vt::Cell& cell) {
  if (cell.type == vt::CellType::Integer) return cell.integer;
  // llround rounds halves away from zero: "2.5" gives 3 and "-2.5" gives -3.
  return std::llround(CellNumber(rows, cell));
}

// Cuts text to at most size characters (UTF-8 sequences kept whole), as a sized column holds.
String FitToSize(const String& text, int size) {
  // A size of zero or less puts no limit on the text.
  if (size <= 0) return text;
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only lead bytes (not of the form 10xxxxxx) are counted, and the cut falls before the first
    // lead byte past the limit. With size 2, "aé" plus "b" (bytes a, C3, A9, b) is cut at byte 3,
    // giving "aé".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == size)
      return text.substr(0, i);
  }
  return text;
}

}  // namespace

// A row store and a cell inside it; the default, with both pointers null, stands for a null value.
struct TField::CellRead {
  const vt::RowSet* rows = nullptr;
  const vt::Cell* cell = nullptr;
  bool Null() const { return !cell || cell->type == vt::CellType::Null; }
};

TField::TField(TComponent* AOwner, TFieldType dataType) : TComponent(AOwner), dataType_(dataType) {
  Storage storage = StorageOf(dataType);
  // Integer, float and money fields default to right alignment.
  if (storage == Storage::Integer || storage == Storage::Float || storage == Storage::Money)
    alignment_ = taRightJustify;
}

TField::~TField() {
  // The field leaves its dataset's field list as it is destroyed.
  if (dataSet_) dataSet_->fields_->Remove(this);
}

void TField::SetDataSet(TDataSet* value) {
  if (value == dataSet_) return;
  // Moving a field onto an open dataset is refused through DatabaseError before anything changes.
  if (value && value->Active())
    value->DatabaseError("Cannot perform this operation on an open dataset");
  if (dataSet_) dataSet_->fields_->Remove(this);
  // column_ is reset so the field reads null (StoredCell returns empty) until a column is assigned
  // to it.
  column_ = -1;
  dataSet_ = value;
  if (dataSet_) dataSet_->fields_->Add(this);
}

// The position in the dataset's field list, or -1 without a dataset.
int TField::Index() const { return dataSet_ ? dataSet_->fields_->IndexOf(this) : -1; }

void TField::SetIndex(int value) {
  if (!dataSet_) return;
  // Move clamps the index, so an out-of-range value still places the field at an end of the list.
  dataSet_->fields_->Move(this, value);
  LayoutChanged();
}

void TField::SetDisplayWidth(int value) {
  if (value == displayWidth_) return;
  displayWidth_ = value;
  LayoutChanged();
}

void TField::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  LayoutChanged();
}

void TField::LayoutChanged() {
  // Layout changes travel as deLayoutChange through the dataset, so the data links rebind
  // (TFieldDataLink::LayoutChanged calls UpdateField).
  if (dataSet_) dataSet_->DataEvent(deLayoutChange);
}

TField::CellRead TField::Read() const {
  CellRead read = StoredCell();
  // Value getters treat a date or money cell that cannot be read as null. StoredCell gives the raw
  // cell.
  return read.Null() || Unreadable(*read.rows, *read.cell) ? CellRead{} : read;
}

TField::CellRead TField::StoredCell() const {
  // Returns empty when there is no dataset, no assigned column or no active record.
  if (!dataSet_ || column_ < 0) return {};
  TDataSet::RecordRef record = dataSet_->ActiveRecord();
  if (!record.rows) return {};
  return {record.rows, &record.rows->At(record.slot, column_)};
}

// Only date and money storage can be unreadable. The other kinds convert any cell, texts through
// their leading number.
bool TField::Unreadable(const vt::RowSet& rows, const vt::Cell& cell) const {
  TDateTime date;
  ::Currency amount;
  switch (StorageOf(dataType_)) {
    case Storage::DateTime: return !TryCellDate(rows, cell, date);
    case Storage::Money: return !TryCellCurrency(rows, cell, amount);
    default: return false;
  }
}

bool TField::IsUnreadable() const {
  CellRead read = StoredCell();
  // True only for a stored non-null cell that fails its conversion; a null cell is not unreadable.
  return !read.Null() && Unreadable(*read.rows, *read.cell);
}

String TField::StoredText() const {
  CellRead read = StoredCell();
  // Returns the raw stored text even for an unreadable cell, so a bad value can still be shown as
  // it is.
  return read.Null() ? "" : CellText(*read.rows, *read.cell);
}

template <typename Store>
void TField::Write(Store store) {
  // Order matters here. First the dataset hands out a writable record, then the old cell is saved
  // and the new value stored, and only then does OnValidate run. A handler that throws gets the
  // old cell restored before the exception goes on, so a rejected value never reaches WriteCell.
  if (!dataSet_) throw EDatabaseError("Field '" + DisplayName() + "' has no dataset");
  int slot;
  vt::RowSet* rows = dataSet_->WritableRecord(this, slot);
  vt::Cell previous = rows->At(slot, column_);
  store(*rows, slot, column_);
  if (OnValidate) {
    try {
      OnValidate(this);
    } catch (...) {
      rows->Restore(slot, column_, previous);
      throw;
    }
  }
  dataSet_->WriteCell(this);
}

// Unreadable cells count as null here, because Read filters them out.
bool TField::IsNull() const { return Read().Null(); }

void TField::Clear() {
  Write([](vt::RowSet& rows, int slot, int column) { rows.SetNull(slot, column); });
}

Variant TField::ValueOf(const vt::RowSet& rows, const vt::Cell& cell) const {
  if (cell.type == vt::CellType::Null || Unreadable(rows, cell)) return Variant::Null();
  switch (StorageOf(dataType_)) {
    case Storage::Text:
      return Variant(String(rows.Text(cell)));
    case Storage::Integer:
      return Variant(CellInteger(rows, cell));
    case Storage::Float:
      return Variant(CellNumber(rows, cell));
    case Storage::Money:
      // A money value passes through CellCurrency, so it is rounded to whole 1/10,000s before it
      // becomes a double.
      return Variant(CellCurrency(rows, cell).ToDouble());
    case Storage::DateTime:
      return Variant::FromDate(CellDate(rows, cell));
    case Storage::Boolean:
      // Any nonzero number reads as true, whether it is -1, 1 or 2.
      return Variant(CellNumber(rows, cell) != 0);
  }
  return Variant::Null();
}

Variant TField::Value() const {
  CellRead read = Read();
  return read.Null() ? Variant::Null() : ValueOf(*read.rows, *read.cell);
}

void TField::SetValue(const Variant& value) {
  // A null or empty variant clears the cell.
  if (value.IsNull() || value.IsEmpty()) return Clear();
  switch (StorageOf(dataType_)) {
    case Storage::Text: return SetAsString(value.AsString());
    // Integer values go through SetAsFloat, where the range checks and rounding happen.
    case Storage::Integer: return SetAsFloat(double(value.AsInt64()));
    case Storage::Float: case Storage::Money: return SetAsFloat(value.AsDouble());
    case Storage::DateTime: return SetAsDateTime(value.AsDateTime());
    case Storage::Boolean: return SetAsBoolean(value.AsBoolean());
  }
}

// A null or unreadable cell gives an empty text; booleans give the texts "True" or "False".
String TField::AsString() const {
  CellRead read = Read();
  if (read.Null()) return "";
  switch (StorageOf(dataType_)) {
    case Storage::Text: return String(read.rows->Text(*read.cell));
    case Storage::Integer: return IntToStr(CellInteger(*read.rows, *read.cell));
    case Storage::Float: return FloatToStr(CellNumber(*read.rows, *read.cell));
    case Storage::Money: return CurrToStr(CellCurrency(*read.rows, *read.cell));
    case Storage::DateTime: return DateTimeText(CellDate(*read.rows, *read.cell), false);
    case Storage::Boolean: return CellNumber(*read.rows, *read.cell) != 0 ? kTrueText : kFalseText;
  }
  return "";
}

void TField::SetAsString(const String& value) {
  Storage storage = StorageOf(dataType_);
  if (storage == Storage::Text) {
    // Text is stored untrimmed and only cut to the field's size.
    String text = FitToSize(value, size_);
    return Write([&](vt::RowSet& rows, int slot, int column) { rows.SetText(slot, column, text); });
  }
  String trimmed = Trim(value);
  // For the other kinds, a blank text clears the field instead of failing to convert.
  if (trimmed.empty()) return Clear();
  switch (storage) {
    case Storage::Integer: {
      std::int64_t number;
      // ConversionError always throws, so an unparsed number never reaches SetAsFloat.
      if (!TryStrToInt64(trimmed, number)) ConversionError(value, "integer");
      return SetAsFloat(double(number));
    }
    case Storage::Float: {
      double number;
      if (!TryStrToFloat(trimmed, number)) ConversionError(value, "floating point");
      return SetAsFloat(number);
    }
    case Storage::Money: {
      ::Currency amount;
      // An exact currency parse comes first. A text that fails it but is still a number lies
      // outside the currency range.
      if (TryStrToCurr(trimmed, amount)) return SetAsCurrency(amount);
      double number;
      if (!TryStrToFloat(trimmed, number)) ConversionError(value, "currency");
      return SetAsFloat(number);  // a number beyond the range: its range error
    }
    case Storage::DateTime:
      // The date type chooses the parser: ftDate reads a date only, ftTime a time only, and
      // ftDateTime both.
      if (dataType_ == ftDate) return SetAsDateTime(StrToDate(trimmed));
      if (dataType_ == ftTime) return SetAsDateTime(StrToTime(trimmed));
      return SetAsDateTime(StrToDateTime(trimmed));
    case Storage::Boolean: {
      // Any case-insensitive prefix of "False" or "True" is accepted: "f", "TR" and "true" all
      // work. Copy takes as many characters as the input has, so "Truest" (6 chars) compares with
      // "True" and fails. No prefix is shared between the two, since a blank input cleared the
      // field above.
      String falseText = Copy(kFalseText, 1, int(trimmed.size()));
      String trueText = Copy(kTrueText, 1, int(trimmed.size()));
      if (AnsiSameText(trimmed, falseText)) return SetAsBoolean(false);
      if (AnsiSameText(trimmed, trueText)) return SetAsBoolean(true);
      ConversionError(value, "boolean");
    }
    default:
      return;
  }
}

int TField::AsInteger() const {
  // A money value is rounded to the nearest integer: 2.5 gives 3.
  if (StorageOf(dataType_) == Storage::Money) return int(std::llround(AsCurrency().ToDouble()));
  CellRead read = Read();
  if (read.Null()) return 0;
  // A text field converts its whole string through StrToInt.
  if (StorageOf(dataType_) == Storage::Text) return StrToInt(AsString());
  return int(CellInteger(*read.rows, *read.cell));
}

void TField::SetAsInteger(int value) { SetAsFloat(value); }

double TField::AsFloat() const {
  if (StorageOf(dataType_) == Storage::Money) return AsCurrency().ToDouble();
  CellRead read = Read();
  if (read.Null()) return 0;
  if (StorageOf(dataType_) == Storage::Text) return double(StrToFloat(AsString()));
  // A date storage reads as its day number, so an ISO text gives the number of that day.
  if (StorageOf(dataType_) == Storage::DateTime) return CellDate(*read.rows, *read.cell);
  return CellNumber(*read.rows, *read.cell);
}

// An amount that cannot be read raises rather than read as 0: money computed from it would be
// made up.
Currency TField::AsCurrency() const {
  // A non-money field converts its AsFloat value. A money field reads StoredCell, not Read, so an
  // unreadable amount reaches CellCurrency and raises.
  if (StorageOf(dataType_) != Storage::Money) return FloatToCurr(AsFloat());
  CellRead read = StoredCell();
  return read.Null() ? ::Currency() : CellCurrency(*read.rows, *read.cell);
}

void TField::SetAsCurrency(::Currency value) {
  if (StorageOf(dataType_) != Storage::Money) return SetAsFloat(value.ToDouble());
  const double number = value.ToDouble();
  // The field's MinValue/MaxValue check applies before the amount is stored as a float.
  CheckRange(number);
  Write([=](vt::RowSet& rows, int slot, int column) { rows.SetFloat(slot, column, number); });
}

// A stored value is read as the whole 1/10,000s it stands for: binary drift written by other
// programs (or earlier versions) reads rounded away.
Currency TField::CellCurrency(const vt::RowSet& rows, const vt::Cell& cell) const {
  ::Currency value;
  // The message names the stored text and the currency range, to help find the bad row.
  if (!TryCellCurrency(rows, cell, value))
    throw EDatabaseError("The value " + CellText(rows, cell) + " of field '" + DisplayName() +
                         "' cannot be read as an amount: amounts run from " + CurrencyRangeText());
  return value;
}

// Every numeric setter ends here: the value is stored in the form of the field's storage.
void TField::SetAsFloat(double value) {
  // Each numeric value is checked against the field's own range and then stored in the cell form
  // of its kind.
  switch (StorageOf(dataType_)) {
    case Storage::Text:
      return SetAsString(FloatToStr(value));
    case Storage::Integer: {
      // Both checks run on the unrounded value, and the integer check rounds it itself. 32767.4 on
      // a smallint passes and stores 32767, while 32767.5 fails.
      CheckRange(value);
      CheckIntegerRange(value);
      std::int64_t number = std::llround(value);
      return Write([=](vt::RowSet& rows, int slot, int column) { rows.SetInteger(slot, column, number); });
    }
    case Storage::Money: {
      ::Currency amount;
      // RangeError throws, so an amount out of the currency range is never stored.
      if (!TryFloatToCurr(value, amount)) RangeError(FloatToStr(value), CurrToStr(::Currency::Min()), CurrToStr(::Currency::Max()));
      return SetAsCurrency(amount);
    }
    case Storage::Float:
      CheckRange(value);
      [[fallthrough]];
    // Date values get no range check and are stored as their float day number.
    case Storage::DateTime:
      return Write([=](vt::RowSet& rows, int slot, int column) { rows.SetFloat(slot, column, value); });
    case Storage::Boolean:
      // Any nonzero number stores true.
      return SetAsBoolean(value != 0);
  }
}

TDateTime TField::AsDateTime() const {
  CellRead read = Read();
  if (read.Null()) return 0;
  // A text field parses its string as a date and time.
  if (StorageOf(dataType_) == Storage::Text) return StrToDateTime(AsString());
  if (StorageOf(dataType_) == Storage::DateTime) return CellDate(*read.rows, *read.cell);
  // Other numeric kinds are read as a raw day number.
  return CellNumber(*read.rows, *read.cell);
}

void TField::SetAsDateTime(TDateTime value) {
  // A text field stores the formatted date; every other kind stores the day number through
  // SetAsFloat.
  if (StorageOf(dataType_) == Storage::Text) return SetAsString(DateTimeToStr(value));
  SetAsFloat(value);
}

bool TField::AsBoolean() const {
  CellRead read = Read();
  if (read.Null()) return false;
  // A text field reads true only for the text "True", in any case.
  if (StorageOf(dataType_) == Storage::Text) return AnsiSameText(AsString(), kTrueText);
  return CellNumber(*read.rows, *read.cell) != 0;
}

void TField::SetAsBoolean(bool value) {
  switch (StorageOf(dataType_)) {
    case Storage::Text:
      return SetAsString(value ? kTrueText : kFalseText);
    case Storage::Boolean:
      return Write([=](vt::RowSet& rows, int slot, int column) {
        // True is stored as -1; any nonzero cell reads back as true.
        rows.SetInteger(slot, column, value ? -1 : 0);
      });
    default:
      // Numeric fields get -1 or 0, through their own range checks.
      return SetAsFloat(value ? -1 : 0);
  }
}

String TField::GetText(bool displayText) const {
  CellRead read = Read();
  // For a null or unreadable cell, the display text of a money field shows the unreadable marker
  // while its edit text stays empty. A null cell is never unreadable, so it shows empty in both.
  if (read.Null()) return displayText && StorageOf(dataType_) == Storage::Money && IsUnreadable() ? vt::kUnreadableAmount : "";
  switch (StorageOf(dataType_)) {
    case Storage::Integer: {
      const String& format = displayText ? displayFormat_ : editFormat_;
      std::int64_t value = CellInteger(*read.rows, *read.cell);
      // A non-empty format applies to integers through FormatFloat.
      return format.empty() ? IntToStr(value) : FormatFloat(format, value);
    }
    case Storage::Float: return FloatText(CellNumber(*read.rows, *read.cell), displayText);
    // Read has already filtered out unreadable amounts, so CellCurrency does not raise here.
    case Storage::Money: return FloatText(CellCurrency(*read.rows, *read.cell).ToExtended(), displayText);
    case Storage::DateTime: return DateTimeText(CellDate(*read.rows, *read.cell), displayText);
    // Text and boolean fields share AsString.
    default: return AsString();
  }
}

String TField::FloatText(long double value, bool displayText) const {
  const String& format = displayText ? displayFormat_ : editFormat_;
  // An explicit format always wins over the currency and precision settings.
  if (!format.empty()) return FormatFloat(format, value);
  if (!currency_) return FloatToStrF(value, ffGeneral, precision_, 0);
  // Currency fields use currency form for display and fixed form for editing, both with the
  // locale's number of currency decimals.
  return FloatToStrF(value, displayText ? ffCurrency : ffFixed, precision_, Locale().CurrencyDecimals);
}

String TField::DateTimeText(TDateTime value, bool displayText) const {
  // Edit text ignores displayFormat_; dates have no edit format and use the plain form of their
  // type.
  if (displayText && !displayFormat_.empty()) return FormatDateTime(displayFormat_, value);
  if (dataType_ == ftDate) return DateToStr(value);
  if (dataType_ == ftTime) return TimeToStr(value);
  return DateTimeToStr(value);
}

void TField::CheckRange(double value) const {
  // A range of 0 to 0 means no limit. With 0 to 100, the value 100.5 fails; with -5 to 0, the
  // range is still checked because one bound is nonzero.
  if ((minValue_ != 0 || maxValue_ != 0) && (value < minValue_ || value > maxValue_))
    RangeError(FloatToStr(value), FloatToStr(minValue_), FloatToStr(maxValue_));
}

// What the column's integer type holds, checked on the value as it will be stored (rounded):
// never a wrapped number.
void TField::CheckIntegerRange(double value) const {
  // ftInteger and ftAutoInc keep the 32-bit range.
  std::int64_t lowest = INT32_MIN, highest = INT32_MAX;
  if (dataType_ == ftSmallint) lowest = INT16_MIN, highest = INT16_MAX;
  if (dataType_ == ftWord) lowest = 0, highest = UINT16_MAX;
  if (dataType_ == ftLargeint) lowest = INT64_MIN, highest = INT64_MAX;
  // Halves are rounded away from zero as llround will store them, so -0.4 on a word field rounds
  // to -0 and passes.
  const double rounded = std::round(value);
  // 2^63 is the first double past the 64-bit range; the 32-bit bounds are exact doubles.
  const bool inRange = dataType_ == ftLargeint ? rounded >= -0x1p63 && rounded < 0x1p63
                                               : rounded >= double(lowest) && rounded <= double(highest);
  // RangeError throws, naming the unrounded value and the bounds of the type.
  if (!inRange) RangeError(FloatToStr(value), IntToStr(lowest), IntToStr(highest));
}

void TField::RangeError(const String& value, const String& lowest, const String& highest) const {
  // Always throws; callers rely on this to stop before storing.
  throw EDatabaseError(value + " is not a valid value for field '" + DisplayName() + "'. The allowed range is " +
                       lowest + " to " + highest);
}

void TField::ConversionError(const String& value, const char* kind) const {
  // Always throws EDatabaseError with the caller's original, untrimmed text.
  throw EDatabaseError("'" + value + "' is not a valid " + kind + " value for field '" +
                       DisplayName() + "'");
}

int TField::DisplayWidth() const {
  // An explicit positive width wins; otherwise the width comes from the type, with a string's size
  // or 255 when it has none.
  if (displayWidth_ > 0) return displayWidth_;
  switch (dataType_) {
    case ftString: case ftWideString: return size_ > 0 ? size_ : 255;
    case ftBoolean: return 5;
    case ftDateTime: return 18;
    default: return 10;
  }
}

bool TField::CanModify() const {
  // Only data fields (fkData) that are not read-only, on a dataset that can be modified, are
  // editable.
  return !readOnly_ && fieldKind_ == fkData && dataSet_ && dataSet_->CanModify();
}

// The base field accepts every character; numeric fields narrow this.
bool TField::IsValidChar(char) const { return true; }

void TField::FocusControl() {
  if (!dataSet_) return;
  TField* field = this;
  // The address of a local pointer is sent; the first data link bound to this field clears it to
  // claim the focus.
  dataSet_->DataEvent(deFocusControl, reinterpret_cast<std::intptr_t>(&field));
}

// A plain string field defaults to 20 characters, a wide string field to 255.
TStringField::TStringField(TComponent* AOwner) : TField(AOwner, ftString) { SetSize(20); }
TStringField::TStringField(TComponent* AOwner, TFieldType dataType) : TField(AOwner, dataType) {}
TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner, ftWideString) {
  SetSize(255);
}

TNumericField::TNumericField(TComponent* AOwner, TFieldType dataType) : TField(AOwner, dataType) {}

bool TNumericField::IsValidChar(char c) const {
  // Digits and signs are accepted by every numeric field.
  if ((c >= '0' && c <= '9') || c == '+' || c == '-') return true;
  bool floating = StorageOf(DataType()) == Storage::Float || StorageOf(DataType()) == Storage::Money;
  // Only float and money fields also take the decimal separator (one character long) and an
  // exponent letter.
  return floating && (String(1, c) == Locale().DecimalSeparator || c == 'E' || c == 'e');
}

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner, ftInteger) {}
TIntegerField::TIntegerField(TComponent* AOwner, TFieldType dataType) : TNumericField(AOwner, dataType) {}
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint) {}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord) {}
// Auto-increment fields start read-only, so CanModify is false for them.
TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc) { SetReadOnly(true); }
TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner, ftLargeint) {}
TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner, ftFloat) {}
TFloatField::TFloatField(TComponent* AOwner, TFieldType dataType) : TNumericField(AOwner, dataType) {}
// currency_ makes FloatText use the locale's currency forms.
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner, ftCurrency) { SetCurrency(true); }
TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner, ftBCD) {}
TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner, ftBoolean) {}
TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner, ftDateTime) {}
TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType dataType) : TField(AOwner, dataType) {}
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}
TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner, ftBlob) {}
TBlobField::TBlobField(TComponent* AOwner, TFieldType dataType) : TField(AOwner, dataType) {}
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}

TField* TFields::Fields(int index) const {
  // An out-of-range index throws EListError with the index in its message.
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return list_[index];
}

int TFields::IndexOf(const TField* field) const {
  auto found = std::find(list_.begin(), list_.end(), field);
  return found == list_.end() ? -1 : int(found - list_.begin());
}

// Names of another length never match (case folding keeps the length), which spares the
// case-folded copies for nearly every field: rows are walked with FieldByName per row.
TField* TFields::FindField(const String& name) const {
  // With duplicate names, the first field in list order is returned.
  for (TField* field : list_)
    if (field->FieldName().size() == name.size() && SameText(field->FieldName(), name)) return field;
  return nullptr;
}

TField* TFields::FieldByName(const String& name) const {
  TField* field = FindField(name);
  if (!field) dataSet_->DatabaseError("Field '" + name + "' not found");
  return field;
}

void TFields::Remove(TField* field) {
  auto found = std::find(list_.begin(), list_.end(), field);
  // Removing a field that is not in the list does nothing.
  if (found != list_.end()) list_.erase(found);
}

void TFields::Move(TField* field, int index) {
  Remove(field);
  // The index is clamped after removal: 99 appends and -3 puts the field first.
  index = std::clamp(index, 0, Count());
  list_.insert(list_.begin() + index, field);
}

namespace vt {

const char* const kUnreadableAmount = "(unreadable)";

TField* CreateField(TFieldType type, TComponent* owner) {
  switch (type) {
    case ftString: return new TStringField(owner);
    case ftSmallint: return new TSmallintField(owner);
    case ftInteger: return new TIntegerField(owner);
    case ftWord: return new TWordField(owner);
    case ftLargeint: return new TLargeintField(owner);
    case ftAutoInc: return new TAutoIncField(owner);
    case ftBoolean: return new TBooleanField(owner);
    case ftFloat: return new TFloatField(owner);
    case ftCurrency: return new TCurrencyField(owner);
    case ftBCD: return new TBCDField(owner);
    case ftDate: return new TDateField(owner);
    case ftTime: return new TTimeField(owner);
    case ftDateTime: return new TDateTimeField(owner);
    case ftMemo: return new TMemoField(owner);
    case ftBlob: return new TBlobField(owner);
    // Any unlisted type becomes a wide string field.
    default: return new TWideStringField(owner);
  }
}

TFieldType FieldTypeOfDeclaration(const String& declaration, bool autoIncrement, int& size) {
  String type = UpperCase(Trim(declaration));
  size = 0;
  // The auto-increment flag or markers win over every other type name.
  if (autoIncrement || type == "COUNTER" || type.find("AUTOINCREMENT") != String::npos) return ftAutoInc;
  String base = Trim(type.substr(0, type.find('(')));
  if (base == "YESNO" || base == "BIT" || base == "BOOLEAN") return ftBoolean;
  // A DATE column maps to ftDateTime, not ftDate.
  if (base == "DATETIME" || base == "DATE") return ftDateTime;
  if (base == "CURRENCY" || base == "MONEY") return ftCurrency;
  if (base == "DOUBLE" || base == "REAL" || base == "FLOAT") return ftFloat;
  // SMALLINT and BIGINT columns are both mapped to ftInteger.
  if (base == "INTEGER" || base == "INT" || base == "LONG" || base == "SMALLINT" || base == "BIGINT")
    return ftInteger;
  if (base == "MEMO" || base == "LONGTEXT") return ftMemo;
  if (base == "BLOB") return ftBlob;
  // TEXT(n), VARCHAR(n) and unknown names are texts; without a width they hold 255.
  size_t open = type.find('(');
  // "VARCHAR(40)" gives 40, a non-numeric width gives 255 through StrToIntDef, and no parenthesis
  // gives 255. Every non-text result leaves size at 0.
  size = open == String::npos ? 255 : StrToIntDef(Trim(type.substr(open + 1, type.find(')') - open - 1)), 255);
  return ftWideString;
}

bool IsTextType(TFieldType type) {
  // Memo and blob types count as text as well.
  return type == ftString || type == ftWideString || type == ftMemo || type == ftBlob;
}

}  // namespace vt
