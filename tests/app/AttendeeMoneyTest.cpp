// Sign Up, Remove and Pay through the attendee editor: a scripted office day, the refusals and
// edge cases, failures injected part way through each operation, and a long random sequence;
// after each step the person totals, enrolment balances, ledger rows and free places agree.
#include <QAccessible>
#include <QLineEdit>

#include <cerrno>
#include <cstring>
#include <optional>
#include <random>

#include "app/DBMaskEdit.h"
#include "components/edits/CurrEdit.h"
#include "components/edits/VtDBCtrl.h"
#include "components/edits/VtDBDateEdit.h"
#include "db/SqlText.h"
#include "rtl/FloatFormat.h"
#include "tests/app/AttendeeEditorFixture.h"
#include "tests/fixtures/FailingDisk.h"
#include "tests/fixtures/ScratchMount.h"
#include "ui/controls/ActnList.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/dbcontrols/DBCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/grids/DBGrids.h"

namespace vt::test {
namespace {

// Adds to the attendee editor fixture the money and room look-ups, and ways to drive the editor's
// controls, that the tests below share.
class AttendeeMoney : public AttendeeEditorTest {
protected:
  String Id(int id) { return IntToStr(id); }

  // Reads one column of the attendee's stored row as a double, through the fixture's connection
  // rather than the editor's dataset.
  double Person(const char* column, int camperId) {
    return Stored(String("SELECT ") + column + " FROM Attendees WHERE CamperID = " + Id(camperId));
  }
  double Enrolment(const char* column, int sessionId, int camperId) {
    return Stored(String("SELECT ") + column + " FROM AttendeeSession WHERE SessionID = " + Id(sessionId) +
                  " AND CamperID = " + Id(camperId));
  }
  int Count(const String& sql) { return camp.Value(sql).AsInteger(); }
  // The room's stored count of free places.
  int FreePlaces(int roomId) { return Count("SELECT NumberAvailable FROM Rooms WHERE RoomID = " + Id(roomId)); }

  // Sign Up uses the session at qSessions' cursor, so a test picks the session by moving that
  // cursor.
  void ChooseSession(int sessionId) { ASSERT_TRUE(data->qSessions->Locate("SessionID", sessionId, {})); }
  void ChooseType(const char* description) {
    // IndexOf gives -1 for a description that is not listed, which leaves no type chosen.
    editor->ComboBox6->SetItemIndex(editor->ComboBox6->Items()->IndexOf(description));
  }
  void ChooseOpenSession(int sessionId) {
    // ComboBox3 lists the open sessions by id, after a first "None" entry. The change handler is
    // called by hand, so the amount due in VtCalcEdit2 follows the choice.
    editor->ComboBox3->SetItemIndex(editor->ComboBox3->Items()->IndexOf(Id(sessionId)));
    editor->ComboBox3Change(editor->ComboBox3);
  }
  void EnterPayment(double amount, const String& checkNo) {
    // VtCalcEdit1 takes the amount and Edit2 the check number. Pay does nothing when either is
    // missing.
    editor->VtCalcEdit1->SetValue(amount);
    editor->Edit2->SetText(checkNo);
  }

  // A click on one of the editor's buttons, answering the boxes it shows; returns what was shown.
  std::vector<ShownDialog> Click(TWinControl* button, std::initializer_list<int> answers = {}) {
    // The answers are given to the boxes in the order they appear. The responder lives only for
    // this click, so no answer carries over to the next one.
    DialogResponder responder;
    for (int answer : answers) responder.Answer(answer);
    ClickControl(button);
    ProcessEventsUntilIdle();
    return responder.Shown();
  }

  // After a new attendee's first sign-up, the editor's row holds the id the database gave it.
  int CamperOfEditor() { return data->qAttendees->FieldByName("CamperID")->AsInteger(); }

  // Jones signed up for week 2 (150 owed on it), the editor on the "Financial" tab.
  void OweOnWeek2() {
    Start();
    OpenEditor(jones);
    ChooseSession(week2);
    ChooseType("Resident");
    // The week2 Resident type costs 150, and the fixture's attendees start with all totals at 0.
    Click(editor->BitBtn2, {mrYes});
    // TabSheet6 is the Financial page, where Pay and the open-sessions list are.
    editor->PageControl1->SetActivePage(editor->TabSheet6);
  }
};

TEST_F(AttendeeMoney, AnOfficeDayKeepsTheThreeLayersAndTheRoomsInAgreement) {
  Start();
  OpenEditor(0);
  ExpectMoneyAgrees("on opening");

  // A new attendee, every tab filled through its controls.
  const std::pair<TWinControl*, const char*> typed[] = {
      {editor->DBEdit3, "Liam"}, {editor->DBEdit4, "O'Brien"}, {editor->DBEdit6, "1 Lake Rd"},
      {editor->GDBMaskEdit1, "123456789"}, {editor->GDBMaskEdit3, "5551234567"},
      {editor->DBEdit1, "St. Mary's"}, {editor->DBEdit23, "Mr."}, {editor->DBEdit25, "Mrs."},
      {editor->DBEdit27, "P-77"}, {editor->DBMemo1, "Likes goal keeping"}, {editor->DBEdit34, "None"}};
  for (const auto& [control, text] : typed) {
    // Each control's parent is its page, which must be active before the control can take focus
    // and receive keys.
    editor->PageControl1->SetActivePage(static_cast<TTabSheet*>(control->Parent()));
    control->SetFocus();
    TypeText(control, text);
  }
  for (TDBCheckBox* box : {editor->DBCheckBox1, editor->DBCheckBox2, editor->DBCheckBox3, editor->DBCheckBox4}) {
    editor->PageControl1->SetActivePage(static_cast<TTabSheet*>(box->Parent()));
    ClickControl(box);
  }
  data->qAttendees->FieldByName("Grade")->SetAsInteger(7);
  data->qAttendees->FieldByName("DOB")->SetAsDateTime(EncodeDate(2018, 3, 4));
  data->qAttendees->FieldByName("LivesWith")->SetAsString("Mother");

  // Two sessions of different types, the first with a roommate request.
  SetClockForTests(EncodeDate(2030, 5, 20) + 0.25);
  editor->PageControl1->SetActivePage(editor->TabSheet5);
  ChooseSession(week1);
  ChooseType("Resident");
  editor->ComboBox4->SetItemIndex(1);  // Jones Bob
  // The new attendee has never been stored. The sign-up must store the typed fields along with the
  // enrolment.
  std::vector<ShownDialog> shown = Click(editor->BitBtn2, {mrYes});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "Sign this Attendee up for this Session?");
  EXPECT_EQ(shown[0].Caption, "Confirm Sign Up");
  const int liam = CamperOfEditor();
  ASSERT_GT(liam, 0);
  EXPECT_EQ(camp.Value("SELECT LastName FROM Attendees WHERE CamperID = " + Id(liam)).AsString(), "O'Brien");
  EXPECT_EQ(camp.Value("SELECT InsurancePolicyNumber FROM Attendees WHERE CamperID = " + Id(liam)).AsString(), "P-77");
  // A checked box is stored as -1.
  EXPECT_EQ(Count("SELECT DoctorReleaseOnFile FROM Attendees WHERE CamperID = " + Id(liam)), -1);
  EXPECT_EQ(Enrolment("AttendeeRequestID", week1, liam), jones);
  EXPECT_TRUE(camp.Value("SELECT TeammateRequestID FROM AttendeeSession WHERE CamperID = " + Id(liam)).IsNull());
  // The enrolment owes the week1 Resident price of 200.
  EXPECT_EQ(Enrolment("BalanceDue", week1, liam), 200);
  const String charge = " FROM AttendeeTrx WHERE CamperID = " + Id(liam);
  // Each sign-up writes one ledger row marked "Charge", carrying the clock's time and the session.
  EXPECT_EQ(camp.Value("SELECT CheckNo" + charge).AsString(), "Charge");
  EXPECT_EQ(camp.Value("SELECT DatePaid" + charge).AsDouble(), EncodeDate(2030, 5, 20) + 0.25);
  EXPECT_EQ(camp.Value("SELECT SessionID" + charge), week1);
  ExpectMoneyAgrees("after the first sign-up");

  ChooseSession(week2);
  ChooseType("Day Camp");
  editor->ComboBox4->SetItemIndex(-1);
  Click(editor->BitBtn2, {mrYes});
  EXPECT_EQ(camp.Value("SELECT SessionType FROM AttendeeSession WHERE SessionID = " + Id(week2)).AsString(), "D");
  // 290 = 200 for week1 Resident + 90 for week2 Day Camp.
  EXPECT_EQ(Person("TotalCharged", liam), 290);
  EXPECT_EQ(Person("BalanceDue", liam), 290);
  EXPECT_EQ(data->qAttendeeSession->RecordCount(), 2);
  EXPECT_EQ(data->tAttendeeTrx->RecordCount(), 2);
  // Both new enrolments are listed as open sessions, because both still owe money.
  EXPECT_EQ(editor->ComboBox3->Items()->Text(), "None\n" + Id(week1) + "\n" + Id(week2) + "\n");
  ExpectMoneyAgrees("after the second sign-up");

  // The price changes in the session editor; the enrolment keeps the price it was charged.
  camp.Execute("UPDATE SessionSessionTypes SET TotalCosts = 250 WHERE SessionID = " + Id(week1) + " AND Type = 'R'");

  editor->PageControl1->SetActivePage(editor->TabSheet6);
  ChooseOpenSession(week1);
  // The amount due is still 200, the price when it was charged, not the new 250.
  EXPECT_EQ(editor->VtCalcEdit2->Value(), 200);
  EnterPayment(50, "1001");
  // A payment within the amount due shows no box.
  EXPECT_TRUE(Click(editor->BitBtn4).empty());
  EXPECT_EQ(Enrolment("AmountPaid", week1, liam), 50);
  EXPECT_EQ(Enrolment("BalanceDue", week1, liam), 150);
  EXPECT_EQ(Person("TotalCredits", liam), 50);
  // 290 charged - 50 paid = 240 still owed by the person.
  EXPECT_EQ(Person("BalanceDue", liam), 240);
  // A payment is written to the ledger with its sign flipped, as -50.
  EXPECT_EQ(Stored("SELECT AmountPaid FROM AttendeeTrx WHERE CheckNo = '1001'"), -50);
  EXPECT_EQ(editor->VtCalcEdit2->Value(), 150) << "the amount due shown is the fresh one";
  // Both payment inputs are cleared after a payment is taken.
  EXPECT_EQ(editor->Edit2->Text(), "");
  EXPECT_EQ(editor->VtCalcEdit1->Text(), "");
  ExpectMoneyAgrees("after a payment");

  EnterPayment(150, "1002");
  Click(editor->BitBtn4);
  EXPECT_EQ(Enrolment("BalanceDue", week1, liam), 0);
  ExpectMoneyAgrees("after paying the rest");

  EnterPayment(10, "1003");
  // 10 is more than the 0 now owed on week1, so it is refused and no ledger row with check 1003
  // appears.
  shown = Click(editor->BitBtn4, {mrOk});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "You can't make a payment for more than the amount owed.");
  EXPECT_EQ(shown[0].Caption, "Error");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CheckNo = '1003'"), 0);
  ExpectMoneyAgrees("after an overpayment was refused");

  // Placed in a room, then removed: the credit is what was charged, the room gets its place.
  PlaceInRoom(week1, liam, room1);
  // Placing the enrolment takes one of room1's 4 places.
  ASSERT_EQ(FreePlaces(room1), 3);
  editor->PageControl1->SetActivePage(editor->TabSheet5);
  ASSERT_TRUE(data->qAttendeeSession->Locate("SessionID", week1, {}));
  shown = Click(editor->BitBtn3, {mrYes});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "Remove this Attendee from this Session?");
  EXPECT_EQ(shown[0].Caption, "Confirm Removal");
  // Only the week2 enrolment remains.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeSession WHERE CamperID = " + Id(liam)), 1);
  // The removal takes back the 200 charged, not the current price of 250, so TotalCharged goes
  // from 290 to 90. Credits stay at the 200 paid, and the balance is 90 - 200 = -110. In the
  // ledger, 200 + 90 - 50 - 150 - 200 also gives -110.
  EXPECT_EQ(Person("TotalCharged", liam), 90);
  EXPECT_EQ(Person("TotalCredits", liam), 200);
  EXPECT_EQ(Person("BalanceDue", liam), -110);
  EXPECT_EQ(Stored("SELECT AmountPaid FROM AttendeeTrx WHERE CheckNo = 'Credit'"), -200);
  EXPECT_EQ(Count("SELECT SessionID FROM AttendeeTrx WHERE CheckNo = 'Credit'"), week1);
  // The removed enrolment's room gets its place back: 3 becomes 4.
  EXPECT_EQ(FreePlaces(room1), 4);
  EXPECT_EQ(data->qAttendeeSession->RecordCount(), 1);
  // The removed session drops out of the open-sessions list.
  EXPECT_EQ(editor->ComboBox3->Items()->Text(), "None\n" + Id(week2) + "\n");
  ExpectMoneyAgrees("after the removal");
}

TEST_F(AttendeeMoney, RefusalsNameTheNounsAndWriteNothing) {
  // An empty session noun falls back to "Session" in the messages, while a set attendee noun is
  // used as given.
  camp.Execute("UPDATE CoSys SET Attendees = 'Camper', Sessions = ''");
  Start();
  OpenEditor(smith);
  std::vector<ShownDialog> shown = Click(editor->BitBtn2, {mrOk});
  ASSERT_EQ(shown.size(), 1u);
  // The attendee is in week1 as Day Camp (from the fixture), and the type chosen does not matter.
  EXPECT_EQ(shown[0].Text, "This Camper is already signed up for this Session") << "any type counts";
  EXPECT_EQ(shown[0].Caption, "Error");

  ChooseSession(week2);
  // Declining the confirmation writes nothing, which the counts at the end of the test show.
  shown = Click(editor->BitBtn2, {mrNo});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "Confirm Sign Up");

  camp.Execute("DELETE FROM AttendeeSession WHERE CamperID = " + Id(smith));
  // The editor is closed and reopened so it reads the now empty enrolment list.
  CloseEditor();
  OpenEditor(smith);
  shown = Click(editor->BitBtn3, {mrOk});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "This Camper is not signed up for any active Sessions");
  // The fixture's enrolments were made without ledger rows, so a count of 0 shows that no refused
  // step wrote one.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeSession WHERE CamperID = " + Id(smith)), 0);
}

TEST_F(AttendeeMoney, RequestTextsBecomeCamperIdsOrAreDropped) {
  Start();
  OpenEditor(0);
  data->qAttendees->FieldByName("LastName")->SetAsString("New");
  const struct {
    int session;
    const char* roommate;
    const char* teammate;
    Variant roommateId, teammateId;
  } cases[] = {{week2, "Jones Bob |7", "x |12abc", Variant(7), Variant::Null()},
               {week1, "Pipe|Smith Ann |8", "O'Neil Zoë |9", Variant(8), Variant(9)}};  // a bar in a name
  for (const auto& c : cases) {
    ChooseSession(c.session);
    // The texts are added to the lists directly, so a test can give entries the editor would not
    // offer.
    editor->ComboBox4->Items()->Add(c.roommate);
    editor->ComboBox4->SetItemIndex(editor->ComboBox4->Items()->IndexOf(c.roommate));
    editor->ComboBox5->Items()->Add(c.teammate);
    editor->ComboBox5->SetItemIndex(editor->ComboBox5->Items()->IndexOf(c.teammate));
    Click(editor->BitBtn2, {mrYes});
    const String where = " FROM AttendeeSession WHERE SessionID = " + Id(c.session) + " AND CamperID = " + Id(CamperOfEditor());
    EXPECT_EQ(camp.Value("SELECT AttendeeRequestID" + where), c.roommateId) << c.roommate;
    EXPECT_EQ(camp.Value("SELECT TeammateRequestID" + where), c.teammateId) << c.teammate;
  }
  ExpectMoneyAgrees("after sign-ups with requests");
}

// The request lists are filled anew for the next attendee: a choice made for the one before
// is not carried over to a sign-up nobody chose it for.
TEST_F(AttendeeMoney, ARoommateChosenForOneSignUpIsNotGivenToTheNextAttendeesSignUp) {
  const int brown = camp.AddAttendee("Brown", "Cy", EncodeDate(2015, 7, 3));
  const int evans = camp.AddAttendee("Evans", "Dee", EncodeDate(2015, 8, 4));
  camp.Execute("UPDATE Attendees SET TotalCharged = 0, TotalCredits = 0, BalanceDue = 0");
  Start();
  OpenEditor(brown);
  ChooseSession(week1);
  editor->ComboBox4->SetItemIndex(editor->ComboBox4->Items()->IndexOf("Jones Bob |" + Id(jones)));
  ChooseType("Resident");
  Click(editor->BitBtn2, {mrYes});
  EXPECT_EQ(Enrolment("AttendeeRequestID", week1, brown), jones);
  CloseEditor();

  OpenEditor(evans);
  // The roommate list is filled again for the next attendee, with nothing chosen.
  EXPECT_EQ(editor->ComboBox4->ItemIndex(), -1);
  EXPECT_EQ(editor->ComboBox4->Text(), "");
  ChooseSession(week1);
  ChooseType("Resident");
  Click(editor->BitBtn2, {mrYes});
  // No roommate request is stored for a sign-up where none was chosen.
  EXPECT_TRUE(camp.Value("SELECT AttendeeRequestID FROM AttendeeSession WHERE CamperID = " + Id(evans)).IsNull());
}

TEST_F(AttendeeMoney, PaymentsAreRefusedAboveTheAmountDueOrThePersonsBalance) {
  Start();
  OpenEditor(jones);
  ChooseSession(week2);
  ChooseType("Resident");
  Click(editor->BitBtn2, {mrYes});  // 150 owed on week 2
  const struct {
    double amount;
    double personBalanceBefore;  // set on the editor's row before paying
    bool refused;
  } cases[] = {{150.01, 150, true}, {100, 99.99, true}, {150, 150, false}, {-20, 0, false}};
  for (const auto& c : cases) {
    // The person's balance is set on the editor's row only, not stored, so the second case shows
    // the check is made against that row.
    data->qAttendees->FieldByName("BalanceDue")->SetAsFloat(c.personBalanceBefore);
    ChooseOpenSession(week2);
    const double due = editor->VtCalcEdit2->Value();
    const int rows = Count("SELECT COUNT(*) FROM AttendeeTrx");
    EnterPayment(c.amount, "77");
    const std::vector<ShownDialog> shown = Click(editor->BitBtn4, {mrOk});
    EXPECT_EQ(shown.size(), c.refused ? 1u : 0u) << c.amount;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx"), rows + (c.refused ? 0 : 1)) << c.amount;
    // A taken payment lowers the enrolment's balance by exactly the amount. For -20 on 0 owed,
    // that gives 20.
    if (!c.refused) { EXPECT_EQ(Enrolment("BalanceDue", week2, jones), due - c.amount) << c.amount; }
  }
  // The newest row with check 77 is the -20 payment, stored as +20 because payments are written
  // with the sign flipped.
  EXPECT_EQ(Stored("SELECT AmountPaid FROM AttendeeTrx WHERE CheckNo = '77' ORDER BY PaymentID DESC"), 20)
      << "a negative payment writes a positive ledger row";
}

TEST_F(AttendeeMoney, PayWithoutSessionCheckNumberOrAmountDoesNothing) {
  Start();
  // A new attendee has no enrolments, so no session can be chosen and Pay shows nothing.
  OpenEditor(0);  // a new attendee: the open-sessions list is empty
  EnterPayment(5, "1");
  EXPECT_TRUE(Click(editor->BitBtn4).empty());
  CloseEditor();
  OpenEditor(smith);
  // The fixture's enrolment is given an amount owed, and FormActivate reloads the open-sessions
  // list so it offers the session.
  camp.Execute("UPDATE AttendeeSession SET TotalCosts = 120, BalanceDue = 120 WHERE CamperID = " + Id(smith));
  editor->FormActivate(editor);
  const struct {
    bool session;
    double amount;
    const char* checkNo;
  } cases[] = {{false, 5, "1"}, {true, 5, ""}, {true, 0, "1"}};
  for (const auto& c : cases) {
    editor->ComboBox3->SetItemIndex(c.session ? 1 : 0);
    EnterPayment(c.amount, c.checkNo);
    EXPECT_TRUE(Click(editor->BitBtn4).empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx"), 0);
  }
}

// A trigger fails one write of an operation clicked in the editor, or the disk holding the
// database is full or fails a write or sync: nothing of it may stay, and once the fault is gone
// the same click works.
enum class Operation { SignUp, Remove, Pay };
// One case of the failure test, naming the operation and either a trigger or a disk fault. Its
// name becomes the test's name.
struct InjectedFailure {
  const char* name;
  const char* trigger;  // none: a fault of the disk
  Operation operation;
  int diskError = 0;  // the errno a write or sync of the disk fails with; 0: the disk is full
  // Whether a write or a sync of the disk fails, used only when diskError is set.
  DiskStep step = DiskStep::Write;
};

// Repeats each operation against one injected fault. Before the fault, the editor holds week2's
// enrolment placed in room2 and an unsaved first name, so a test can check that both survive.
class AttendeeMoneyFailure : public AttendeeMoney, public ::testing::WithParamInterface<InjectedFailure> {
protected:
  // Jones enrolled in week 2 (150, in room 2) with a first name typed but not yet stored.
  void SetUp() override {
    AttendeeMoney::SetUp();
    // An errno means a disk that fails on demand. No trigger and no errno means a full disk, which
    // needs a small scratch mount. Trigger cases need neither.
    if (GetParam().diskError) failing_.emplace(camp.DatabasePath());
    else if (!GetParam().trigger) MoveCampOntoAScratchDisk();
    // GTEST_SKIP in a helper returns only from the helper, so SetUp checks and stops here itself.
    if (IsSkipped()) return;
    // The fixture's week1 enrolment is deleted, so the sign-up under test (week1) is not refused
    // as a duplicate.
    camp.Execute("DELETE FROM AttendeeSession WHERE CamperID = " + Id(jones));
    Start();
    OpenEditor(jones);
    ChooseSession(week2);
    ChooseType("Resident");
    Click(editor->BitBtn2, {mrYes});
    PlaceInRoom(week2, jones, room2);
    // The name is set on the editor's row but not stored; the failure test checks it is still
    // there afterwards.
    data->qAttendees->FieldByName("FirstName")->SetAsString("Robert");
  }

  void MoveCampOntoAScratchDisk() {
    // An 8 MiB scratch disk is mounted. The connection is closed first so the database files can
    // be moved under it.
    disk_.emplace(8 << 20);
    camp.Connection()->Close();
    if (!disk_->Mounted() || !disk_->Cover(camp.Folder())) GTEST_SKIP() << disk_->Why();
  }

  // The log emptied first, so that every write needs new room on the disk and the log starts
  // afresh (its header is written and synced).
  void InjectFault() {
    const InjectedFailure& fault = GetParam();
    if (fault.trigger) {
      // The trigger aborts the one write the case names, so that write fails part way through the
      // operation.
      camp.Execute(String("CREATE TRIGGER fail ") + fault.trigger + " BEGIN SELECT RAISE(ABORT,'injected'); END");
      return;
    }
    // Truncating the log first makes the next write need new room on the disk and start the log
    // again, so the fault is met on the first write.
    camp.Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    if (failing_) failing_->Fail(fault.step, fault.diskError);
    else disk_->LeaveFree(0);
  }
  void MendFault() {
    if (GetParam().trigger) camp.Execute("DROP TRIGGER fail");
    else if (failing_) failing_->Mend();
    else disk_->Unfill();
  }
  String ExpectedReason() const {
    const InjectedFailure& fault = GetParam();
    if (fault.trigger) return "injected";
    // A full disk is reported as ENOSPC, the same text as a write that finds no room.
    return DiskFailureText(camp.DatabasePath(), fault.step, fault.diskError ? fault.diskError : ENOSPC);
  }

  // The operation of the parameter, answered with Yes and then OK for any error report.
  std::vector<ShownDialog> Run() {
    switch (GetParam().operation) {
      case Operation::SignUp:
        // The editor's type is still Resident from SetUp; only the session changes, to week1.
        ChooseSession(week1);
        return Click(editor->BitBtn2, {mrYes, mrOk});
      case Operation::Remove:
        editor->PageControl1->SetActivePage(editor->TabSheet5);
        // The current enrolment is week2, the attendee's only one.
        return Click(editor->BitBtn3, {mrYes, mrOk});
      case Operation::Pay:
        editor->PageControl1->SetActivePage(editor->TabSheet6);
        ChooseOpenSession(week2);
        // 40 is within the 150 due, so Pay reaches its writes and is not refused beforehand.
        EnterPayment(40, "9");
        return Click(editor->BitBtn4, {mrOk});
    }
    return {};
  }

  // Records every stored total, balance, ledger amount and free-place count in one string, so a
  // single comparison shows that nothing at all changed.
  String Snapshot() {
    String rows;
    for (const char* sql : {"SELECT group_concat(TotalCharged || '/' || TotalCredits || '/' || BalanceDue) FROM Attendees",
                            "SELECT group_concat(SessionID || '/' || AmountPaid || '/' || BalanceDue) FROM AttendeeSession",
                            "SELECT group_concat(AmountPaid) FROM AttendeeTrx",
                            "SELECT group_concat(NumberAvailable) FROM Rooms"})
      rows += camp.Value(sql).AsString() + "; ";
    return rows;
  }

  // At most one of these is set, according to the case; trigger cases use neither.
  std::optional<ScratchMount> disk_;
  std::optional<FailingDisk> failing_;
};

TEST_P(AttendeeMoneyFailure, LeavesDataAndEditorAsTheyWereAndShowsTheReason) {
  // Captures the stored state and the editor's own view before the fault, to compare both after
  // the failure.
  const String stored = Snapshot();
  const int ledgerRows = data->tAttendeeTrx->RecordCount();
  const int enrolments = data->qAttendeeSession->RecordCount();
  const double balance = data->qAttendees->FieldByName("BalanceDue")->AsFloat();
  InjectFault();

  const std::vector<ShownDialog> shown = Run();
  if (failing_) {
    // Proves that the disk fault was actually reached and that the operation did not fail for some
    // other reason.
    EXPECT_GT(failing_->Failed(), 0) << "the disk fault was met";
  }
  ASSERT_FALSE(shown.empty());
  // The last box shown carries the reason. Texts prints all of them if it does not.
  EXPECT_NE(shown.back().Text.find(ExpectedReason()), String::npos) << Texts(shown);
  EXPECT_EQ(Snapshot(), stored);
  ExpectMoneyAgrees("after the failure");
  // The failure keeps the attendee's row in edit, with the typed name and the balance as before,
  // so nothing the user typed is lost.
  EXPECT_EQ(data->qAttendees->State(), dsEdit);
  EXPECT_EQ(data->qAttendees->FieldByName("FirstName")->AsString(), "Robert");
  EXPECT_EQ(data->qAttendees->FieldByName("BalanceDue")->AsFloat(), balance);
  // The editor's ledger and enrolment lists show the same rows as before.
  EXPECT_EQ(data->tAttendeeTrx->RecordCount(), ledgerRows);
  EXPECT_EQ(data->qAttendeeSession->RecordCount(), enrolments);

  MendFault();
  // With the fault mended, the same operation must go through and change the stored data.
  Run();
  EXPECT_NE(Snapshot(), stored) << "the same operation goes through once the fault is gone";
  ExpectMoneyAgrees("after the fault was mended");

  CloseEditor();
  DialogResponder responder;
  // Refreshing the main window's data after the closed editor must show no box and load both
  // attendees and both sessions.
  MainForm->Action3->Execute();  // Refresh Data
  EXPECT_EQ(Texts(responder.Shown()), "");
  EXPECT_EQ(data->qAttendees->RecordCount(), 2);
  EXPECT_EQ(data->qSessions->RecordCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, AttendeeMoneyFailure,
    ::testing::Values(InjectedFailure{"SignUpPerson", "BEFORE UPDATE ON Attendees", Operation::SignUp},
                      InjectedFailure{"SignUpEnrolment", "BEFORE INSERT ON AttendeeSession", Operation::SignUp},
                      InjectedFailure{"SignUpLedger", "BEFORE INSERT ON AttendeeTrx", Operation::SignUp},
                      InjectedFailure{"SignUpDiskFull", nullptr, Operation::SignUp},
                      InjectedFailure{"RemoveRoom", "BEFORE UPDATE ON Rooms", Operation::Remove},
                      InjectedFailure{"RemoveEnrolment", "BEFORE DELETE ON AttendeeSession", Operation::Remove},
                      InjectedFailure{"RemoveLedger", "BEFORE INSERT ON AttendeeTrx", Operation::Remove},
                      InjectedFailure{"RemoveDiskFull", nullptr, Operation::Remove},
                      InjectedFailure{"PayEnrolment", "BEFORE UPDATE ON AttendeeSession", Operation::Pay},
                      InjectedFailure{"PayLedger", "BEFORE INSERT ON AttendeeTrx", Operation::Pay},
                      InjectedFailure{"PayDiskFull", nullptr, Operation::Pay},
                      InjectedFailure{"SignUpWriteFails", nullptr, Operation::SignUp, EIO},
                      InjectedFailure{"RemoveSyncFails", nullptr, Operation::Remove, EIO, DiskStep::Sync},
                      InjectedFailure{"PayWriteFails", nullptr, Operation::Pay, EIO},
                      InjectedFailure{"PayWriteFindsNoRoom", nullptr, Operation::Pay, ENOSPC},
                      InjectedFailure{"PaySyncFails", nullptr, Operation::Pay, EIO, DiskStep::Sync},
                      InjectedFailure{"PaySyncFindsNoRoom", nullptr, Operation::Pay, ENOSPC, DiskStep::Sync}),
    [](const auto& info) { return String(info.param.name); });

// Another copy of the program deleted the attendee while the editor was open on it, unchanged:
// Sign Up says so as Done does, and writes nothing.
TEST_F(AttendeeMoney, SignUpOfAnAttendeeAnotherCopyDeletedSaysSoAndWritesNothing) {
  Start();
  OpenEditor(jones);
  // The fixture's connection plays another copy of the program, deleting the enrolments and the
  // attendee under the open editor.
  camp.Execute("DELETE FROM AttendeeSession WHERE CamperID = " + Id(jones));
  camp.Execute("DELETE FROM Attendees WHERE CamperID = " + Id(jones));
  ChooseSession(week2);
  ChooseType("Resident");
  const std::vector<ShownDialog> shown = Click(editor->BitBtn2, {mrYes, mrOk});
  ASSERT_FALSE(shown.empty());
  // The refusal uses the same words as Done for a record deleted meanwhile, and none of the three
  // tables gets a row.
  EXPECT_EQ(shown.back().Text, "The record was deleted by another user after it was read, so your changes were not saved.");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Attendees WHERE CamperID = " + Id(jones)), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeSession WHERE CamperID = " + Id(jones)), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CamperID = " + Id(jones)), 0);
}

TEST_F(AttendeeMoney, ANewAttendeeWhoseSignUpFailsIsNotStoredAndStaysBeingAdded) {
  Start();
  OpenEditor(0);
  data->qAttendees->FieldByName("LastName")->SetAsString("O'Brien");
  // The ledger insert, the last write of a sign-up, fails. The new attendee stored earlier in the
  // same operation must go too.
  camp.Execute("CREATE TRIGGER fail BEFORE INSERT ON AttendeeTrx BEGIN SELECT RAISE(ABORT,'injected'); END");
  ChooseSession(week2);
  Click(editor->BitBtn2, {mrYes, mrOk});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Attendees WHERE LastName = 'O''Brien'"), 0);
  // The editor's row is still being inserted, with the typed name, so a second try stores it once.
  EXPECT_EQ(data->qAttendees->State(), dsInsert);
  EXPECT_EQ(data->qAttendees->FieldByName("LastName")->AsString(), "O'Brien");
  camp.Execute("DROP TRIGGER fail");
  Click(editor->BitBtn2, {mrYes});
  // The retry stores the attendee exactly once.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Attendees WHERE LastName = 'O''Brien'"), 1);
  ExpectMoneyAgrees("after the sign-up went through");
}

// Thousands of operations in random order on a few attendees, with prices changing, rooms being
// assigned, confirmations declined and, for a stretch, writes failing.
TEST_F(AttendeeMoney, ARandomSequenceOfOperationsKeepsEverythingInAgreement) {
  const int week3 = camp.AddSession("Week 3", EncodeDate(2030, 6, 16), EncodeDate(2030, 6, 21));
  camp.AddSessionType(week3, "D", "Day Camp", 4, 75.25);
  camp.AddSessionType(week3, "R", "Resident", 4, 310.5);
  const int room3 = camp.AddRoom(week3, "Lodge", "3", 6);
  // Six attendees are used: the fixture's two plus four new ones with zero totals.
  std::vector<int> campers = {smith, jones};
  for (const char* name : {"Avery", "Blake", "Casey", "Drew"}) {
    const int camper = camp.AddAttendee(name, "Kim");
    camp.Execute("UPDATE Attendees SET TotalCharged = 0, TotalCredits = 0, BalanceDue = 0 WHERE CamperID = " + Id(camper));
    campers.push_back(camper);
  }
  const int sessions[] = {week1, week2, week3};
  const int rooms[] = {room1, room2, room3};
  Start();

  // A fixed seed makes a failure repeat with the same sequence of operations.
  std::mt19937 random(20300602);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Gives a multiple of 0.25 from 0.25 to max. For example, quarters(400) picks 0 to 1599, then
  // adds 1 and divides by 4.
  const auto quarters = [&](int max) { return (1 + pick(max * 4)) / 4.0; };
  const char* const triggers[] = {"BEFORE INSERT ON AttendeeTrx", "BEFORE UPDATE ON AttendeeSession",
                                  "BEFORE DELETE ON AttendeeSession", "BEFORE UPDATE ON Rooms"};
  int failures = 0;
  OpenEditor(campers[0]);
  for (int step = 0; step < 3000; ++step) {
    // From step 1500 to 1559, one of the four writes, chosen at random, fails. The checks after
    // each step show that every failed operation was undone whole.
    if (step == 1500) camp.Execute(String("CREATE TRIGGER fail ") + triggers[pick(4)] + " BEGIN SELECT RAISE(ABORT,'injected'); END");
    if (step == 1560) camp.Execute("DROP TRIGGER fail");
    // On steps 99, 199 and so on, the editor is closed and reopened on a random attendee.
    if (step % 100 == 99) {
      CloseEditor();
      OpenEditor(campers[pick(static_cast<int>(campers.size()))]);
    }
    const int camper = CamperOfEditor();
    DialogResponder responder;
    // One confirmation in eight is declined. OK answers any error box.
    responder.Answer(pick(8) == 0 ? mrNo : mrYes).Answer(mrOk);
    try {
      // Cases 0 and 1 both sign up, so sign-ups come twice as often as each other operation.
      switch (pick(6)) {
        case 0:
        case 1:
          ChooseSession(sessions[pick(3)]);
          editor->ComboBox6->SetItemIndex(pick(editor->ComboBox6->Items()->Count()));
          // pick(count + 1) - 1 ranges from -1 to count - 1, so some sign-ups have no roommate
          // request.
          editor->ComboBox4->SetItemIndex(pick(editor->ComboBox4->Items()->Count() + 1) - 1);
          editor->BitBtn2Click(editor->BitBtn2);
          break;
        case 2:
          if (data->qAttendeeSession->Active() && !data->qAttendeeSession->IsEmpty())
            data->qAttendeeSession->SetRecNo(1 + pick(data->qAttendeeSession->RecordCount()));
          editor->BitBtn3Click(editor->BitBtn3);
          break;
        case 3:
          if (editor->ComboBox3->Items()->Count() > 1) {
            editor->ComboBox3->SetItemIndex(1 + pick(editor->ComboBox3->Items()->Count() - 1));
            editor->ComboBox3Change(editor->ComboBox3);
          }
          // One payment in five is a random quarter amount, which may exceed what is owed and be
          // refused. The others pay the amount due, or a half or a third of it, which need not be
          // whole cents.
          EnterPayment(pick(5) == 0 ? quarters(400) : static_cast<double>(editor->VtCalcEdit2->Value()) / (1 + pick(3)),
                       "c" + Id(step));
          editor->BitBtn4Click(editor->BitBtn4);
          break;
        case 4:
          camp.Execute("UPDATE SessionSessionTypes SET TotalCosts = " + FloatToStr(quarters(300)) +
                       " WHERE SessionID = " + Id(sessions[pick(3)]));
          break;
        case 5: {
          const int which = pick(3);
          // A place is taken only when the room has one free and the attendee has an enrolment in
          // that session without a room, so free places never go below 0.
          if (FreePlaces(rooms[which]) > 0 &&
              Count("SELECT COUNT(*) FROM AttendeeSession WHERE RoomID IS NULL AND SessionID = " + Id(sessions[which]) +
                    " AND CamperID = " + Id(camper)) == 1)
            PlaceInRoom(sessions[which], camper, rooms[which]);
          break;
        }
      }
    } catch (const Exception& e) {
      ++failures;
      // Any exception must be the injected one. All other refusals are answered by the responder
      // and must not throw.
      EXPECT_NE(String(e.Message()).find("injected"), String::npos) << "step " << step << ": " << e.Message();
    }
    ExpectMoneyAgrees("step " + Id(step));
    // No operation, failed or not, may take the attendee's row out of edit.
    EXPECT_EQ(data->qAttendees->State(), dsEdit) << "step " << step;
    // Stops at the first failure rather than repeating it for the thousands of steps left.
    if (HasFailure()) break;
  }
  EXPECT_GT(failures, 0) << "the failing stretch was reached";
  // Confirms that removals and payments were in fact exercised, not only refused.
  EXPECT_GT(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CheckNo = 'Credit'"), 10);
  EXPECT_GT(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CheckNo LIKE 'c%'"), 10);
}

// Amounts binary fractions cannot hold, typed as an office types them: each case signs up for
// its prices (one session each) and pays its payments on those enrolments, which settles them.
struct DriftingAmounts {
  const char* name;
  std::vector<const char*> prices;
  // Each payment names an enrolment by its index in prices, which is also the index of its
  // session.
  std::vector<std::pair<int, const char*>> payments;  // enrolment (index into prices), amount
};

std::vector<DriftingAmounts> DriftingCases() {
  // Ten payments of 0.01 on the first enrolment, which must settle its 0.10 exactly.
  std::vector<std::pair<int, const char*>> cents(10, {0, "0.01"});
  return {{"10.00 + 12.12", {"10.00", "12.12"}, {{0, "10.00"}, {1, "12.12"}}},
          {"74.30 paid as 74.20 + 0.10", {"74.30"}, {{0, "74.20"}, {0, "0.10"}}},
          {"0.10 paid ten times as 0.01", {"0.10"}, cents},
          {"19.99 x 3 less 59.97", {"19.99", "19.99", "19.99"}, {{0, "19.99"}, {1, "19.99"}, {2, "19.99"}}}};
}

TEST_F(AttendeeMoney, BalancesOfAmountsThatDriftInBinarySettleExactly) {
  const int week3 = camp.AddSession("Week 3", EncodeDate(2030, 6, 16), EncodeDate(2030, 6, 21));
  // The type is added without a price; each case sets the price it needs before signing up.
  camp.AddSessionType(week3, "D", "Day Camp", 4);
  const int sessions[] = {week1, week2, week3};
  const std::vector<DriftingAmounts> cases = DriftingCases();
  std::vector<int> campers;
  for (const DriftingAmounts& c : cases) campers.push_back(camp.AddAttendee(c.name, "Zoë"));
  Start();
  for (size_t i = 0; i < cases.size(); ++i) {
    const DriftingAmounts& c = cases[i];
    OpenEditor(campers[i]);
    editor->PageControl1->SetActivePage(editor->TabSheet5);
    for (size_t p = 0; p < c.prices.size(); ++p) {
      // Price p goes on session p, so each price becomes a separate enrolment.
      camp.Execute("UPDATE SessionSessionTypes SET TotalCosts = " + String(c.prices[p]) +
                   " WHERE Type = 'D' AND SessionID = " + Id(sessions[p]));
      ChooseSession(sessions[p]);
      ChooseType("Day Camp");
      Click(editor->BitBtn2, {mrYes});
    }
    editor->PageControl1->SetActivePage(editor->TabSheet6);
    for (const auto& [enrolment, amount] : c.payments) {
      ChooseOpenSession(sessions[enrolment]);
      editor->VtCalcEdit1->SetFocus();
      // The amount is typed as text, the way an office types it, rather than set as a binary
      // value.
      TypeText(editor->VtCalcEdit1, amount);
      editor->Edit2->SetText("100");
      EXPECT_EQ(Texts(Click(editor->BitBtn4, {mrOk})), "") << c.name << ", paying " << amount;
    }
    const String where = " FROM Attendees WHERE CamperID = " + Id(campers[i]);
    // Adding these amounts as doubles would drift from 0 (0.10 less ten payments of 0.01, for
    // instance). Stored as whole 1/10,000 units, 1000 - 10 × 100 is exactly 0.
    EXPECT_EQ(Stored("SELECT BalanceDue" + where), 0.0) << c.name;
    // SQLite's typeof gives "integer" only when the stored value is a whole number, so no fraction
    // of drift is left.
    EXPECT_EQ(camp.Value("SELECT typeof(BalanceDue)" + where).AsString(), "integer") << c.name << ": exactly 0";
    EXPECT_EQ(data->qAttendees->FieldByName("BalanceDue")->AsCurrency(), Currency()) << c.name;
    ExpectMoneyAgrees(c.name);
    CloseEditor();
    OpenEditor(campers[i]);
    // A settled enrolment no longer appears among the open sessions.
    EXPECT_EQ(editor->ComboBox3->Items()->Text(), "None\n") << c.name << ": no open session left";
    CloseEditor();
  }
}

TEST_F(AttendeeMoney, AmountsThatAreNoNumberOrOutsideTheCurrencyRangeAreRefusedBeforeAnythingIsWritten) {
  OweOnWeek2();
  const String range = " is not a number from -922337203685477.5808 to 922337203685477.5807.";
  const struct {
    long double amount;
    const char* refusal;
  } cases[] = {{1e400L, "The amount 1"}, {-1e308, "The amount -1E308"}, {-1e308, "The amount -1E308"},
               {922337203685478.0L, "The amount 922337203685478"}};
  const int rows = Count("SELECT COUNT(*) FROM AttendeeTrx");
  for (const auto& c : cases) {
    ChooseOpenSession(week2);
    editor->VtCalcEdit1->SetValue(c.amount);
    editor->Edit2->SetText("66");
    const String shown = Texts(Click(editor->BitBtn4, {mrOk}));
    // 7 is the length of "Error: ", the caption and separator that Texts puts before each box's
    // text.
    EXPECT_EQ(shown.substr(0, 7 + strlen(c.refusal)), "Error: " + String(c.refusal)) << shown;
    // Each message ends with the range, so it is longer than the range text.
    EXPECT_TRUE(shown.size() > range.size() && shown.substr(shown.size() - range.size()) == range) << shown;
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx"), rows);

  // A total that would leave the range is refused as a whole; the payment before it stands.
  ChooseOpenSession(week2);
  // A negative payment raises the balance: 150 + 900000000000000 = 900000000000150, still below
  // 922337203685477.5807.
  EnterPayment(-900000000000000.0, "67");
  EXPECT_EQ(Texts(Click(editor->BitBtn4, {mrOk})), "");
  EXPECT_EQ(Person("BalanceDue", jones), 900000000000150.0);
  ChooseOpenSession(week2);
  // A second one would make the balance 1800000000000150, past the range, so it is refused before
  // anything is written.
  EnterPayment(-900000000000000.0, "68");
  EXPECT_EQ(Texts(Click(editor->BitBtn4, {mrOk})),
            "Error: The amount is outside the currency range of -922337203685477.5808 to 922337203685477.5807");
  EXPECT_EQ(Person("BalanceDue", jones), 900000000000150.0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CheckNo = '68'"), 0);
  EXPECT_EQ(Enrolment("BalanceDue", week2, jones), 900000000000150.0);
  // Only the first of the two large payments was written.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx"), rows + 1);
  ChooseOpenSession(week2);
  // The refusal leaves week2 in the list, with its stored amount due.
  EXPECT_EQ(editor->VtCalcEdit2->Value(), 900000000000150.0L) << "the session can be chosen again";
}

// Another copy of the program (the fixture's own connection) takes a payment on the attendee
// while this editor is open on it: this editor's payment adds to it.
TEST_F(AttendeeMoney, APaymentAddsToOneAnotherCopyMadeMeanwhile) {
  OweOnWeek2();
  ChooseOpenSession(week2);
  const String person = " WHERE CamperID = " + Id(jones);
  // Writes a payment into all three money layers and the ledger, as the editor would, so the
  // fixture's money checks still hold.
  const auto otherCopyPays = [&](const String& amount) {
    camp.Execute("UPDATE Attendees SET TotalCredits = TotalCredits + " + amount + ", BalanceDue = BalanceDue - " +
                 amount + person);
    camp.Execute("UPDATE AttendeeSession SET AmountPaid = AmountPaid + " + amount + ", BalanceDue = BalanceDue - " +
                 amount + person + " AND SessionID = " + Id(week2));
    camp.Execute("INSERT INTO AttendeeTrx (CamperID, SessionID, AmountPaid, CheckNo) VALUES (" + Id(jones) + ", " +
                 Id(week2) + ", -" + amount + ", 'other')");
  };
  // The other copy's 50 leaves 100 owed. The editor has not seen it.
  otherCopyPays("50");

  EnterPayment(60, "1234");
  EXPECT_EQ(Texts(Click(editor->BitBtn4, {mrOk})), "");
  // 50 + 60 = 110 paid and 150 - 110 = 40 owed: this payment was added to what is stored, not to
  // what the editor had read.
  EXPECT_EQ(Person("TotalCredits", jones), 110);
  EXPECT_EQ(Person("BalanceDue", jones), 40);
  EXPECT_EQ(Enrolment("AmountPaid", week2, jones), 110);
  EXPECT_EQ(Enrolment("BalanceDue", week2, jones), 40);
  // The editor's row and amount due are refreshed to the stored figures.
  EXPECT_EQ(data->qAttendees->FieldByName("TotalCredits")->AsFloat(), 110);
  EXPECT_EQ(editor->VtCalcEdit2->Value(), 40);
  ExpectMoneyAgrees("after both payments");

  // More than the enrolment still owes once the other copy paid again: refused against what is
  // stored, not what the editor shows, and nothing is written.
  otherCopyPays("30");
  EnterPayment(20, "1235");
  EXPECT_EQ(Texts(Click(editor->BitBtn4, {mrOk})), "Error: You can't make a payment for more than the amount owed.");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CheckNo = '1235'"), 0);
  EXPECT_EQ(Enrolment("BalanceDue", week2, jones), 10);
  ExpectMoneyAgrees("after the refusal");
}

// A sign-up stores the name typed in the editor with the totals, whether the person's row is as
// the editor read it or another copy of the program took a payment meanwhile: the charge goes
// on top of what is stored, and the typed name stays.
TEST_F(AttendeeMoney, ASignUpStoresWhatWasTypedAndAddsToTotalsAnotherCopyChanged) {
  Start();
  // The first attendee's row stays as the editor read it. The second gets a payment of 25 from the
  // other copy.
  for (const auto& [camper, otherCopyPaid] : {std::pair(smith, 0), std::pair(jones, 25)}) {
    SCOPED_TRACE(otherCopyPaid ? "another copy paid meanwhile" : "the row as the editor read it");
    OpenEditor(camper);
    editor->PageControl1->SetActivePage(editor->TabSheet1);
    editor->DBEdit3->SetFocus();
    TypeText(editor->DBEdit3, "Robin");
    // An update adding 0 leaves the row unchanged, so one statement serves both cases.
    camp.Execute("UPDATE Attendees SET TotalCredits = TotalCredits + " + Id(otherCopyPaid) +
                 ", BalanceDue = BalanceDue - " + Id(otherCopyPaid) + " WHERE CamperID = " + Id(camper));
    editor->PageControl1->SetActivePage(editor->TabSheet5);
    ChooseSession(week2);
    ChooseType("Resident");
    // Texts joins each box's caption and text with ": ". Only the confirmation appears, so neither
    // case hits a conflict box.
    EXPECT_EQ(Texts(Click(editor->BitBtn2, {mrYes})), "Confirm Sign Up: Sign this Attendee up for this Session?");
    EXPECT_EQ(Person("TotalCharged", camper), 150);
    EXPECT_EQ(Person("TotalCredits", camper), otherCopyPaid);
    // The charge of 150 goes on top of the stored totals: 150 - 25 = 125 for the second attendee.
    EXPECT_EQ(Person("BalanceDue", camper), 150 - otherCopyPaid);
    // The typed first name is stored with the totals and still shown in the editor.
    EXPECT_EQ(camp.Value("SELECT FirstName FROM Attendees WHERE CamperID = " + Id(camper)).AsString(), "Robin");
    EXPECT_EQ(editor->DBEdit3->Text(), "Robin");
    EXPECT_EQ(editor->VtDBCalcEdit3->Value(), 150 - otherCopyPaid);
    CloseEditor();
  }
}

// A Sign Up is made on the sessions page; the totals' page then shows, and a screen reader hears,
// the new totals, not the figures from before.
TEST_F(AttendeeMoney, TotalsOnAPageNotShownShowTheNewFiguresWhenItIsShown) {
  Start();
  OpenEditor(jones);
  // The sign-up is made on the sessions page while the totals page is hidden.
  editor->PageControl1->SetActivePage(editor->TabSheet5);
  ProcessEventsUntilIdle();
  ChooseSession(week2);
  ChooseType("Resident");
  Click(editor->BitBtn2, {mrYes});
  editor->PageControl1->SetActivePage(editor->TabSheet6);
  ProcessEventsUntilIdle();
  for (const auto& [total, column] : {std::pair(editor->VtDBCalcEdit1, "TotalCharged"),
                                      std::pair(editor->VtDBCalcEdit3, "BalanceDue")}) {
    SCOPED_TRACE(column);
    // The total's widget is a QLineEdit, so both the text shown and the value a screen reader
    // hears can be read.
    auto* line = qobject_cast<QLineEdit*>(total->Widget());
    ASSERT_NE(line, nullptr);
    const String shown = String(line->text().toStdString());
    const String heard = String(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Value).toStdString());
    EXPECT_EQ(shown, FloatToStr(Person(column, jones)));
    // The accessible value is the shown text with a "$" before it.
    EXPECT_EQ(heard, "$" + shown);
    // The control's own Text agrees with what the widget shows.
    EXPECT_EQ(total->Text(), shown);
  }
}

// The enrolment chosen in the open-sessions list was removed meanwhile (by another copy of the
// program): the payment is refused as for an enrolment that is gone, not as too large, nothing
// is written and the lists show what is stored.
TEST_F(AttendeeMoney, APaymentForAnEnrolmentRemovedMeanwhileSaysItIsNoLongerSignedUp) {
  OweOnWeek2();
  ChooseOpenSession(week2);
  const String person = " WHERE CamperID = " + Id(jones);
  // The other copy removes the enrolment and credits it in the ledger and the person's totals, so
  // the three layers still agree.
  camp.Execute("DELETE FROM AttendeeSession" + person + " AND SessionID = " + Id(week2));
  camp.Execute("INSERT INTO AttendeeTrx (CamperID, SessionID, AmountPaid, CheckNo) VALUES (" + Id(jones) + ", " +
               Id(week2) + ", -150, 'Credit')");
  camp.Execute("UPDATE Attendees SET TotalCharged = TotalCharged - 150, BalanceDue = BalanceDue - 150" + person);

  EnterPayment(50, "4321");
  // The message says the enrolment is gone, rather than treating the payment as too large for an
  // enrolment the editor still lists.
  EXPECT_EQ(Texts(Click(editor->BitBtn4, {mrOk})),
            "Error: This Attendee is no longer signed up for Session " + Id(week2) +
                ": another user removed it. Nothing was saved.");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM AttendeeTrx WHERE CheckNo = '4321'"), 0);
  // week2 drops out of the open-sessions list after the refusal.
  EXPECT_EQ(editor->ComboBox3->Items()->IndexOf(Id(week2)), -1);
  // The editor's totals are reloaded to the stored figures, which the other copy changed.
  EXPECT_EQ(editor->VtDBCalcEdit1->Value(), Person("TotalCharged", jones)) << "the totals as stored now";
  EXPECT_EQ(editor->VtDBCalcEdit3->Value(), Person("BalanceDue", jones));
  DialogResponder responder;
  // No is queued in case closing the editor asks a question.
  responder.Answer(mrNo);
  CloseEditor();
  ExpectMoneyAgrees("after the refusal");
}

}  // namespace
}  // namespace vt::test
