// The money operations' shared boxes, scratch query and transaction.
#include "app/forms/EnrolmentMoney.h"

#include "app/SQLData.h"
#include "app/forms/MainQueries.h"
#include "components/edits/CurrEdit.h"
#include "components/edits/CurrEditText.h"
#include "db/Fields.h"
#include "db/StaleRow.h"
#include "rtl/FloatFormat.h"
#include "ui/forms/Forms.h"

namespace vt {

void Refuse(const String& message) { Application->MessageBox(message, "Error", MB_OK); }

bool Confirmed(const String& question, const String& caption) {
  return Application->MessageBox(question, caption, MB_YESNO) == IDYES;
}

TADOQuery* OpenScratch(TADOQuery* query, const String& sql) {
  SetLinesAndOpen(query, {{0, sql}});
  return query;
}

bool ReadAmount(TCustomNumEdit* edit, Currency& amount) {
  const String text = TextToValText(edit->Text());
  if (TryStrToCurr(text, amount)) return true;
  long double number;
  const String shown = TryStrToFloat(text, number) ? FloatToStr(number) : Trim(edit->Text());
  Refuse("The amount " + shown + " is not a number from " + CurrencyRangeText() + ".");
  return false;
}

TADOQuery* RequireEnrolment(TADOQuery* enrolment, const String& person, const String& sessionId) {
  if (enrolment->IsEmpty()) RefuseRemovedEnrolment(person, sessionId);
  return enrolment;
}

void RefuseRemovedEnrolment(const String& person, const String& sessionId) {
  throw ERefusal("This " + person + " is no longer signed up for " + CompanyWord("Sessions", "Session") + " " +
                 sessionId + ": another user removed it. Nothing was saved.");
}

void StorePersonRow(TDataSet* person) {
  if (person->State() == dsBrowse) person->Edit();
  person->Post();
  person->Edit();
}

namespace {

void MoveTotals(TDataSet* person, std::initializer_list<TotalChange> changes) {
  for (const TotalChange& total : changes) {
    TField* field = person->FieldByName(total.column);
    field->SetAsCurrency(field->AsCurrency() + total.change);
  }
}

// The one write from the totals the editor read: the post refuses itself when another copy
// changed a column it writes, and a refusal or a total out of range is judged again on the row
// as stored. False, with the pending edit as it was and nothing written, in those cases.
bool StoreAsRead(TDataSet* person, std::initializer_list<TotalChange> changes,
                 const std::function<void()>& checkStored) {
  const TPendingEdit typed = person->PendingEdit();
  const auto asTyped = [&] {
    person->ResumeEdit(typed);
    return false;
  };
  try {
    if (checkStored) checkStored();
    MoveTotals(person, changes);
    person->Post();
  } catch (const EStaleRowError&) {
    return asTyped();
  } catch (const ERefusal&) {
    return asTyped();
  } catch (const ERangeError&) {
    return asTyped();
  }
  person->Edit();
  return true;
}

}  // namespace

void StoreWithTotals(TDataSet* person, std::initializer_list<TotalChange> changes,
                     const std::function<void()>& checkStored) {
  if (person->State() == dsBrowse) person->Edit();
  if (StoreAsRead(person, changes, checkStored)) return;
  StorePersonRow(person);
  if (checkStored) checkStored();
  MoveTotals(person, changes);
  person->Post();
  person->Edit();
}

namespace {

// The stored row read back into the person's row: its pending changes are posted inside a
// transaction that is then undone, and go back in as typed. A post refused (another copy
// changed a column typed here) leaves the row as it was read before and raises.
void ReadBackStoredPerson(TDataSet* person, const TPendingEdit& typed) {
  person->ResumeEdit(typed);  // the row as last posted, which an undone write may have left
  if (typed.inserting) return;  // not stored yet: there is nothing to read
  try {
    Transaction undone(SQLDataModule->dbVantrelADO);
    StorePersonRow(person);
  } catch (...) {
    person->ResumeEdit(typed);
    throw;
  }
  person->ResumeEdit(typed);
}

}  // namespace

void ShowStoredPerson(TDataSet* person) {
  person->UpdateRecord();
  const TPendingEdit typed = person->PendingEdit();
  DisabledControls quiet(person);
  ReadBackStoredPerson(person, typed);
}

// The editor's controls hear the outcome once: posting and editing the person's row again
// inside the operation would switch every bound control to read-only and back. Their pending
// texts go into the row first.
bool WriteTogether(TDataSet* person, const std::function<void()>& writes) {
  person->UpdateRecord();
  const TPendingEdit typed = person->PendingEdit();
  String refusal;
  {
    DisabledControls quiet(person);
    try {
      Transaction transaction(SQLDataModule->dbVantrelADO);
      writes();
      transaction.Commit();
      return true;
    } catch (const ERefusal& refused) {
      refusal = refused.Message();
    } catch (const ERangeError& outOfRange) {  // a total would leave the currency range
      refusal = outOfRange.Message();
    } catch (...) {
      person->ResumeEdit(typed);
      throw;
    }
    try {
      ReadBackStoredPerson(person, typed);
    } catch (const EDatabaseError& unread) {
      refusal += "\n\n" + unread.Message();
    }
  }
  Refuse(refusal);
  return false;
}

}  // namespace vt
