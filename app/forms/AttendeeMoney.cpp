// The attendee editor's money operations: Sign Up, Remove and Pay, the open-sessions list and
// the amount due. Three layers must agree (the person's totals, the enrolment's balance, the
// ledger rows), so each operation writes them in one transaction: whole or not at all.
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "app/RoomPlaces.h"
#include "app/SQLData.h"
#include "app/forms/AddEditAttendees.h"
#include "app/forms/EditorFrame.h"
#include "app/forms/EnrolmentMoney.h"
#include "app/forms/MainQueries.h"
#include "components/edits/CurrEdit.h"
#include "db/Fields.h"
#include "db/SqlText.h"
#include "rtl/DateTime.h"
#include "rtl/FloatFormat.h"
#include "ui/controls/StdCtrls.h"

namespace {

using vt::Confirmed;
using vt::CurrentSessionId;
using vt::OpenScratch;
using vt::Refuse;
using vt::Reopen;

TADOQuery* Attendees() { return SQLDataModule->qAttendees; }
TField* Attendee(const char* column) { return Attendees()->FieldByName(column); }
String CamperId() { return Attendee("CamperID")->AsString(); }
String AttendeeNoun() { return vt::CompanyWord("Attendees", "Attendee"); }
String SessionNoun() { return vt::CompanyWord("Sessions", "Session"); }

String EnrolmentSql(const String& sessionId, const String& camperId) {
  return "Select * From AttendeeSession WHERE SessionID = " + vt::SqlNumber(sessionId) +
         " AND CamperID = " + vt::SqlNumber(camperId);
}

// The CamperID after the last bar of a request item ("Smith Ann |12"); none when it does not
// read as a number.
std::optional<int> RequestedCamper(const String& item) {
  int camperId = 0;
  if (item.empty()) return std::nullopt;
  const size_t bar = item.rfind('|');  // a name may hold a bar too
  if (!TryStrToInt(bar == String::npos ? item : item.substr(bar + 1, 999), camperId)) return std::nullopt;
  return camperId;
}

// Whether the attendee is signed up for the session, as stored now.
bool SignedUp(const String& sessionId) {
  return vt::RowExists("AttendeeSession", "SessionID = ? AND CamperID = ?", {StrToInt(sessionId), StrToInt(CamperId())});
}

// A ledger row: positive for a charge, negative for a credit or a payment, dated now. One kept
// statement writes it, the amount and the date stored as a posted row stores them (the amount's
// double, the day number).
void AppendLedgerRow(const String& sessionId, Currency amount, const String& checkNo) {
  SQLDataModule->dbVantrelADO->Execute(
      "INSERT INTO AttendeeTrx (SessionID, CamperID, AmountPaid, CheckNo, DatePaid) VALUES (?, ?, ?, ?, ?)",
      {StrToInt(sessionId), StrToInt(CamperId()), amount.ToDouble(), checkNo, double(Now())});
}

// The attendee's enrolment in the session, owing its whole price; a request names the CamperID
// asked for, or nobody.
void AppendEnrolment(const String& sessionId, const String& sessionType, Currency price,
                     std::optional<int> roommate, std::optional<int> teammate) {
  const auto requested = [](std::optional<int> camper) { return camper ? Variant(*camper) : Variant::Null(); };
  SQLDataModule->dbVantrelADO->Execute(
      "INSERT INTO AttendeeSession (SessionID, CamperID, AttendeeRequestID, TeammateRequestID, TotalCosts, AmountPaid, "
      "BalanceDue, SessionType) VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
      {StrToInt(sessionId), StrToInt(CamperId()), requested(roommate), requested(teammate), price.ToDouble(),
       price.ToDouble(), sessionType});
}

// Inside a transaction: the enrolment the operation names, as stored now.
TADOQuery* RequireEnrolment(const String& sessionId) {
  return vt::RequireEnrolment(OpenScratch(SQLDataModule->qMisc, EnrolmentSql(sessionId, CamperId())), AttendeeNoun(),
                              sessionId);
}

// A payment above what the enrolment or the person still owes.
void RefuseOverpayment(Currency amount, Currency due, Currency balance) {
  if (amount > due || amount > balance) throw vt::ERefusal("You can't make a payment for more than the amount owed.");
}

// A check made before the transaction; its refusal is shown and the result is false.
bool PassesCheck(const std::function<void()>& check) {
  try {
    check();
    return true;
  } catch (const vt::ERefusal& refusal) {
    Refuse(refusal.Message());
    return false;
  }
}

// The list changes only as far as its items differ from those it shows: mostly a sign-up adds
// one at the end, and the list box takes that one alone.
void ShowItems(TStrings* shown, const std::vector<String>& items) {
  const size_t count = size_t(shown->Count());
  bool extended = count <= items.size();
  for (size_t i = 0; extended && i < count; ++i) extended = shown->Strings(int(i)) == items[i];
  if (!extended) {
    shown->BeginUpdate();
    shown->Clear();
  }
  for (size_t i = size_t(shown->Count()); i < items.size(); ++i) shown->Add(items[i]);
  if (!extended) shown->EndUpdate();
}

}  // namespace

// After each money operation, refused or not, an attendee another copy of the program deleted
// meanwhile is given up and the editor closes, so that no window lists the attendee any more.
void TAddEditAttendeesForm::BitBtn2Click(TObject*) { GiveUpWhenDeleted([this] { SignUp(); }); }
void TAddEditAttendeesForm::BitBtn3Click(TObject*) { GiveUpWhenDeleted([this] { Remove(); }); }
void TAddEditAttendeesForm::BitBtn4Click(TObject*) { GiveUpWhenDeleted([this] { Pay(); }); }

void TAddEditAttendeesForm::GiveUpWhenDeleted(const std::function<void()>& operation) {
  vt::RunThenCloseIfRecordDeleted(this, Attendees(), "Attendees", "CamperID", operation);
}

// The sessions the attendee still owes for, in the order they were signed up for.
void TAddEditAttendeesForm::RebuildOpenSessions() {
  std::vector<String> items{"None"};
  for (const Variant& session : SQLDataModule->dbVantrelADO->ColumnValues(
           "SELECT SessionID FROM AttendeeSession WHERE CamperID = ? AND BalanceDue <> 0 ORDER BY rowid",
           {StrToInt(CamperId())}))
    items.push_back(session.AsString());
  ShowItems(ComboBox3->Items(), items);
  ComboBox3->SetItemIndex(0);
}

// Sign Up: the attendee joins the selected session with the chosen type and is charged its price.
void TAddEditAttendeesForm::SignUp() {
  const std::optional<int> roommate = RequestedCamper(ComboBox4->Text());
  const std::optional<int> teammate = RequestedCamper(ComboBox5->Text());
  const String sessionId = CurrentSessionId();
  TADOQuery* type = SQLDataModule->qMisc5;
  OpenScratch(type, "Select * From SessionSessionTypes Where SessionID = " + vt::SqlNumber(sessionId) +
                        " AND Description = " + vt::SqlQuote(ComboBox6->Text()));
  const String signedUp = "This " + AttendeeNoun() + " is already signed up for this " + SessionNoun();
  if (!CamperId().empty() && SignedUp(sessionId)) {
    Refuse(signedUp);
    vt::ShowStoredPerson(Attendees());  // another copy may have signed it up
    ShowStoredMoney();
    return;
  }
  if (type->IsEmpty()) {
    Refuse("This " + SessionNoun() + " does not offer the type " + ComboBox6->Text());
    return;
  }
  if (!Confirmed("Sign this " + AttendeeNoun() + " up for this " + SessionNoun() + "?", "Confirm Sign Up"))
    return;
  const Currency price = type->FieldByName("TotalCosts")->AsCurrency();
  const String sessionType = type->FieldByName("Type")->AsString();
  type->Close();
  const bool signedUpNow = vt::WriteTogether(Attendees(), [&] {
    vt::RequireSession(sessionId);
    // A new attendee gets its CamperID here.
    vt::StoreWithTotals(Attendees(), {{"TotalCharged", price}, {"BalanceDue", price}});
    if (SignedUp(sessionId)) throw vt::ERefusal(signedUp);  // by another copy meanwhile
    AppendEnrolment(sessionId, sessionType, price, roommate, teammate);
    AppendLedgerRow(sessionId, price, "Charge");
  });
  if (!signedUpNow) return ShowStoredMoney();
  ShowEnrolments();
  SQLDataModule->tAttendeeTrx->Requery();
}

// Remove: the enrolment selected in the attendee's sessions goes, its cost is credited back and
// its room gets the place back.
void TAddEditAttendeesForm::Remove() {
  TADOQuery* enrolments = SQLDataModule->qAttendeeSession;
  if (!enrolments->Active() || enrolments->IsEmpty()) {
    Refuse("This " + AttendeeNoun() + " is not signed up for any active " + SessionNoun() + "s");
    return;
  }
  if (!Confirmed("Remove this " + AttendeeNoun() + " from this " + SessionNoun() + "?", "Confirm Removal"))
    return;
  const String sessionId = enrolments->FieldByName("SessionID")->AsString();
  bool roomFreed = false;
  const bool removed = vt::WriteTogether(Attendees(), [&] {
    TADOQuery* enrolment = RequireEnrolment(sessionId);
    const Currency costs = enrolment->FieldByName("TotalCosts")->AsCurrency();
    vt::StoreWithTotals(Attendees(), {{"TotalCharged", -costs}, {"BalanceDue", -costs}});
    roomFreed = !enrolment->FieldByName("RoomID")->IsNull();
    vt::GivePlaceBack(SQLDataModule->dbVantrelADO, vt::kAttendeeRooms, StrToInt(sessionId), StrToInt(CamperId()));
    enrolment->Delete();
    AppendLedgerRow(sessionId, -costs, "Credit");
  });
  if (!removed) return ShowStoredMoney();
  if (roomFreed) {
    const std::initializer_list<TDataSet*> roomPages = {SQLDataModule->qAttendeesInRooms,
                                                        SQLDataModule->qAttendeesAlreadyInRooms, SQLDataModule->tRooms};
    for (TDataSet* rooms : roomPages) Reopen(rooms);
  }
  ShowEnrolments();
  SQLDataModule->tAttendeeTrx->Requery();
}

void TAddEditAttendeesForm::ComboBox3Change(TObject* Sender) { ShowAmountDue(); }

// The balance of the enrolment chosen in the open-sessions list; "None" leaves it as it is.
void TAddEditAttendeesForm::ShowAmountDue() {
  if (ComboBox3->ItemIndex() <= 0) return;
  TADOQuery* enrolment = SQLDataModule->qMisc;
  OpenScratch(enrolment, EnrolmentSql(ComboBox3->Text(), CamperId()));
  ShowAmountDue(enrolment->FieldByName("BalanceDue")->AsCurrency());
}

void TAddEditAttendeesForm::ShowAmountDue(Currency due) { VtCalcEdit2->SetText(CurrToStr(due)); }

void TAddEditAttendeesForm::ShowStoredMoney() {
  const String chosen = ComboBox3->Text();
  ShowEnrolments();
  SQLDataModule->tAttendeeTrx->Requery();
  const int stillOwed = ComboBox3->Items()->IndexOf(chosen);
  if (stillOwed <= 0) return ShowAmountDue(Currency());
  ComboBox3->SetItemIndex(stillOwed);
  ShowAmountDue();
}

// Pay: a check against the enrolment chosen in the open-sessions list, never more than is owed:
// first than what the editor shows, then than what is stored when the transaction has begun
// (another copy of the program may have taken a payment meanwhile).
void TAddEditAttendeesForm::Pay() {
  if (ComboBox3->ItemIndex() <= 0 || Edit2->Text().empty() || VtCalcEdit1->Text().empty()) return;
  Currency amount, due;
  if (!vt::ReadAmount(VtCalcEdit1, amount) || !vt::ReadAmount(VtCalcEdit2, due)) return;
  const String sessionId = ComboBox3->Text();
  if (!PassesCheck([&] {
        if (!SignedUp(sessionId)) vt::RefuseRemovedEnrolment(AttendeeNoun(), sessionId);
        RefuseOverpayment(amount, due, Attendee("BalanceDue")->AsCurrency());
      })) {
    vt::ShowStoredPerson(Attendees());  // another copy of the program may have changed what is owed
    return ShowStoredMoney();
  }
  Currency left;  // the enrolment's balance as the payment stored it
  const bool paid = vt::WriteTogether(Attendees(), [&] {
    TADOQuery* enrolment = RequireEnrolment(sessionId);
    TField* balance = enrolment->FieldByName("BalanceDue");
    TField* paid = enrolment->FieldByName("AmountPaid");
    vt::StoreWithTotals(Attendees(), {{"TotalCredits", amount}, {"BalanceDue", -amount}}, [&] {
      RefuseOverpayment(amount, balance->AsCurrency(), Attendee("BalanceDue")->AsCurrency());
    });
    enrolment->Edit();
    balance->SetAsCurrency(balance->AsCurrency() - amount);
    paid->SetAsCurrency(paid->AsCurrency() + amount);
    enrolment->Post();
    left = balance->AsCurrency();
    AppendLedgerRow(sessionId, -amount, Edit2->Text());
  });
  if (!paid) return ShowStoredMoney();
  SQLDataModule->tAttendeeTrx->Requery();
  VtCalcEdit1->SetValue(0);
  Edit2->SetText("");
  ShowAmountDue(left);
}
