// Chaperone enrolment, invoices and payroll through the real editor: the person's totals, the
// enrolment rows and the ledger agree after every step, refusals write nothing, and a failure
// part way through an operation leaves data and form as they were.
#include <map>
#include <random>

#include "components/edits/VtDBCtrl.h"
#include "db/Fields.h"
#include "rtl/FloatFormat.h"
#include "tests/app/ChaperoneEditorFixture.h"
#include "ui/dbcontrols/DBCtrls.h"
#include "ui/grids/DBGrids.h"
#include "ui/kernel/Clipboard.h"

namespace {

using vt::ShownDialog;
using vt::test::ChaperoneEditorTest;
using vt::test::Texts;

// Reads a column of the editor's current Chaperones row as the form's dataset holds it, pending
// edits included; Number and camp.Value instead query the stored tables, so comparing the two
// shows whether the form and the database agree.
TField* Chaperone(const char* column) { return SQLDataModule->qChaperones->FieldByName(column); }

// The "Payroll Amount" the editor shows.
double Payroll(TAddEditChaperonesForm* e) { return static_cast<double>(e->VtCalcEdit1->Value()); }

// Helpers that read the stored rows through camp and the form's state through SQLDataModule, so
// each test can compare them after every step; the step text labels which step an assertion failed
// on.
class ChaperoneMoneyTest : public ChaperoneEditorTest {
protected:
  // Person totals = invoices less payments = the ledger's sum; the fees owed are the enrolments'
  // fees; each enrolment owes its fee less what was paid on it; the payroll total is the pay
  // list's sum; a coaches room's free places are its size less its occupants; and the edited
  // row's pending totals are the stored ones.
  void ExpectLayersAgree(TAddEditChaperonesForm* e, const String& step) {
    // Limits the sums below to the chaperone under edit, so rows of other chaperones never enter
    // them.
    const String where = " WHERE ChaperoneID = " + Id(coach);
    // One count over all rows of the four money tables, not just this chaperone's, must be zero;
    // it is checked first so a drifted amount is reported as such next to the mismatched sums it
    // would cause.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Chaperones WHERE " + vt::test::Drifted({"TotalOwed", "TotalPaid", "BalanceOwed"}) +
                     " OR EXISTS (SELECT 1 FROM ChaperoneSession WHERE " +
                     vt::test::Drifted({"TotalFee", "AmountPaid", "BalanceOwed"}) +
                     ") OR EXISTS (SELECT 1 FROM ChaperoneTrx WHERE " + vt::test::Drifted({"AmountPaid"}) +
                     ") OR EXISTS (SELECT 1 FROM PayChaperones WHERE " + vt::test::Drifted({"Amount"}) + ")"),
              0)
        << "amounts stored as whole 1/10,000s, " << step;
    // Sums in integer units, with COALESCE turning the NULL of no rows into 0, so comparisons are
    // exact and an empty table counts as nothing owed.
    const auto units = [&](const String& amount, const String& from) {
      return Count("SELECT COALESCE(SUM(" + vt::test::Units(amount) + "), 0) FROM " + from + where);
    };
    const std::int64_t owed = units("TotalOwed", "Chaperones");
    const std::int64_t paid = units("TotalPaid", "Chaperones");
    const std::int64_t balance = units("BalanceOwed", "Chaperones");
    // Example: owed 600 and paid 600 give balance 0; after a removal, owed 300 and paid 600 give
    // -300.
    EXPECT_EQ(balance, owed - paid) << step;
    // The ledger holds invoices as positive and payments and credits as negative amounts (300
    // Invoice, -300 1001, -300 Credit), so its sum is what is still owed.
    EXPECT_EQ(balance, units("AmountPaid", "ChaperoneTrx")) << step;
    // A removed enrolment's fee leaves TotalOwed, so owed always equals the fees of the enrolments
    // that remain.
    EXPECT_EQ(owed, units("TotalFee", "ChaperoneSession")) << step;
    // Per enrolment rather than per person, so a surplus on one row cannot hide a shortfall on
    // another.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ChaperoneSession" + where + " AND " + vt::test::Units("BalanceOwed") + " <> " +
                    vt::test::Units("TotalFee") + " - " + vt::test::Units("AmountPaid")),
              0)
        << step;
    // The shown payroll total, converted to currency units, must equal the stored pay list; for
    // 550.55 both sides are 5505500.
    EXPECT_EQ(FloatToCurr(e->VtCalcEdit1->Value()).Count(), units("Amount", "PayChaperones")) << step;
    // Every coaches room, not just this chaperone's: a removal or a failed step must give back or
    // keep exactly one place.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM CoachesRooms r WHERE NumberAvailable <> NumberInRoom - "
                     "(SELECT COUNT(*) FROM ChaperoneSession s WHERE s.RoomID = r.RoomID)"),
              0)
        << step;
    // The edited row's totals must match the stored ones, so that posting the pending edit later
    // cannot overwrite what an operation wrote.
    EXPECT_EQ(Chaperone("TotalOwed")->AsCurrency().Count(), owed) << step;
    EXPECT_EQ(Chaperone("TotalPaid")->AsCurrency().Count(), paid) << step;
    EXPECT_EQ(Chaperone("BalanceOwed")->AsCurrency().Count(), balance) << step;
  }
  // Reads the first value as a 64-bit integer, so unit sums compare without the rounding of a
  // double.
  std::int64_t Count(const String& sql) { return camp.Value(sql).AsInt64(); }

  // Everything an operation may write, as text.
  String Stored() {
    // ifnull makes an empty table yield an empty segment instead of NULL, which would otherwise
    // null the whole concatenation.
    auto rows = [&](const String& sql) { return camp.Value("SELECT ifnull(group_concat(r, ';'), '') FROM (" + sql + ")").AsString(); };
    // The '|' between tables keeps a row that moves from one table to another from looking
    // unchanged.
    return rows("SELECT TotalOwed || ',' || TotalPaid || ',' || BalanceOwed AS r FROM Chaperones") + "|" +
           rows("SELECT SessionID || ',' || ChaperoneID || ',' || ifnull(SessionType, '') || ',' || TotalFee || ',' || "
                "AmountPaid || ',' || BalanceOwed || ',' || ifnull(RoomID, '') AS r FROM ChaperoneSession "
                "ORDER BY SessionID, ChaperoneID") +
           "|" + rows("SELECT PaymentID || ',' || AmountPaid || ',' || CheckNo AS r FROM ChaperoneTrx ORDER BY PaymentID") +
           "|" + rows("SELECT SessionID || ',' || Amount AS r FROM PayChaperones ORDER BY SessionID") + "|" +
           rows("SELECT RoomID || ',' || NumberAvailable AS r FROM CoachesRooms ORDER BY RoomID");
  }

  // What the form shows that an operation may change.
  static String Shown(TAddEditChaperonesForm* e) {
    // The layout is payroll total, check number, the three totals, then each grid's row count; the
    // pay test at 374 relies on the check number being the second segment.
    String shown = FloatToStr(Payroll(e)) + "|" + e->Edit2->Text();
    for (const char* column : {"TotalOwed", "TotalPaid", "BalanceOwed"}) shown += "|" + Chaperone(column)->AsString();
    for (TDBGrid* grid : {e->DBGrid2, e->DBGrid1, e->DBGrid3, e->DBGrid4}) {
      TDataSet* rows = grid->DataSource()->DataSet();
      // -1 for a closed dataset, so a grid that closes differs from one that is just empty.
      shown += "|" + IntToStr(rows->Active() ? rows->RecordCount() : -1);
    }
    return shown;
  }

  // Compares the stored values of one enrolment of this chaperone exactly, as doubles.
  void Enrolment(int session, double fee, double paid, double owed, const String& step) {
    const String where = " FROM ChaperoneSession WHERE SessionID = " + Id(session) + " AND ChaperoneID = " + Id(coach);
    EXPECT_EQ(Number("SELECT TotalFee" + where), fee) << step;
    EXPECT_EQ(Number("SELECT AmountPaid" + where), paid) << step;
    EXPECT_EQ(Number("SELECT BalanceOwed" + where), owed) << step;
  }

  void Person(double owed, double paid, double balance, const String& step) {
    const String where = " FROM Chaperones WHERE ChaperoneID = " + Id(coach);
    EXPECT_EQ(Number("SELECT TotalOwed" + where), owed) << step;
    EXPECT_EQ(Number("SELECT TotalPaid" + where), paid) << step;
    EXPECT_EQ(Number("SELECT BalanceOwed" + where), balance) << step;
  }

  // Latest row by PaymentID; %g prints 300 rather than 300.0, giving texts such as "<session> -300
  // 1001".
  String LastLedgerRow() {
    return camp.Value("SELECT SessionID || ' ' || printf('%g', AmountPaid) || ' ' || CheckNo FROM ChaperoneTrx ORDER BY PaymentID DESC LIMIT 1")
        .AsString();
  }

  // Picks the session on the sign-up page, presses sign up and answers yes; exactly one box, the
  // confirmation, is allowed, so an error box after it fails here. The ASSERT returns only from
  // this helper.
  static void SignUp(TAddEditChaperonesForm* e, int session) {
    Show(e, e->TabSheet2);
    ChooseSession(session);
    const std::vector<ShownDialog> shown = Press(e->BitBtn2, {mrYes});
    ASSERT_EQ(shown.size(), 1u) << Texts(shown);
    EXPECT_EQ(shown[0].Caption, "Confirm Sign Up");
  }

  // An empty refusal means no box at all may appear; otherwise exactly one "Error: " box with that
  // text, answered with OK.
  static void AddToPayList(TAddEditChaperonesForm* e, int session, double amount, const String& refusal = "") {
    Show(e, e->TabSheet4);
    ASSERT_TRUE(SQLDataModule->tChaperoneSessions->Locate("SessionID", Variant(session), {}));
    e->VtCalcEdit2->SetValue(amount);
    EXPECT_EQ(Texts(Press(e->BitBtn11, {mrOk})), refusal.empty() ? "" : "Error: " + refusal) << amount;
  }
};

TEST_F(ChaperoneMoneyTest, APayrollCycleKeepsTheThreeLayersInAgreement) {
  // A room of two places for chaperones in week1, used from 143 on.
  const int room = camp.AddRoom(week1, "Inn", "C1", 2, /*forChaperones=*/true);
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    // The fee is the salary per session at sign-up, 300 for this chaperone, invoiced at once in
    // full.
    Person(300, 0, 300, "sign up");
    Enrolment(week1, 300, 0, 300, "sign up");
    EXPECT_EQ(camp.Value("SELECT SessionType FROM ChaperoneSession WHERE SessionID = " + Id(week1)).AsString(), "R");
    EXPECT_EQ(LastLedgerRow(), Id(week1) + " 300 Invoice");
    EXPECT_EQ(e->DBGrid2->DataSource()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(e->DBGrid1->DataSource()->DataSet()->RecordCount(), 1);
    ExpectLayersAgree(e, "sign up");

    SignUp(e, week2);
    Person(600, 0, 600, "second sign up");
    ExpectLayersAgree(e, "second sign up");
    // The same session is still chosen, so a second press is refused and the OK answers the error
    // box.
    EXPECT_EQ(Texts(Press(e->BitBtn2, {mrOk})), "Error: This Chaperone is already signed up for this Session");
    Person(600, 0, 600, "sign up twice");

    // The room assignment places the first enrolment in the coaches room.
    camp.Execute("UPDATE ChaperoneSession SET RoomID = " + Id(room) + " WHERE SessionID = " + Id(week1));
    camp.Execute("UPDATE CoachesRooms SET NumberAvailable = 1 WHERE RoomID = " + Id(room));

    // 18:00 on 14 June 2030, after both weeks ended, so Add all takes both enrolments at their
    // balances of 300 each.
    vt::SetClockForTests(EncodeDate(2030, 6, 14) + 0.75);
    Show(e, e->TabSheet4);
    // Add all ended unpaid sessions asks nothing and shows nothing.
    EXPECT_EQ(Texts(Press(e->BitBtn6)), "");
    EXPECT_EQ(SQLDataModule->tPayChaperones->RecordCount(), 2);
    EXPECT_EQ(Payroll(e), 600);
    ExpectLayersAgree(e, "add all ended");

    // The check number becomes CheckNo of each payment row in the ledger, as 158 checks.
    e->Edit2->SetText("1001");
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Posting Complete: Payments have been credited.");
    Person(600, 600, 0, "pay");
    Enrolment(week1, 300, 300, 0, "pay");
    Enrolment(week2, 300, 300, 0, "pay");
    EXPECT_EQ(LastLedgerRow(), Id(week2) + " -300 1001");
    // A completed payment empties the pay list and clears the check number.
    EXPECT_TRUE(SQLDataModule->tPayChaperones->IsEmpty());
    EXPECT_EQ(e->Edit2->Text(), "");
    ExpectLayersAgree(e, "pay");

    // week1 now owes 0, so any positive amount is more than is owed.
    AddToPayList(e, week1, 300, "You can't pay more than is owed.");
    EXPECT_EQ(Texts(Press(e->BitBtn6)), "");  // paid sessions enter with 0
    EXPECT_EQ(SQLDataModule->tPayChaperones->RecordCount(), 2);
    EXPECT_EQ(Payroll(e), 0);
    EXPECT_EQ(Texts(Press(e->BitBtn4)), "");  // a total of 0 pays nothing
    Person(600, 600, 0, "pay again");
    ExpectLayersAgree(e, "pay again");

    // Removal acts on the enrolment grid's current row, week1, not on the chosen session week2, as
    // the week1 credit at 176 shows.
    Show(e, e->TabSheet2);
    ASSERT_TRUE(SQLDataModule->qChaperoneSession->Locate("SessionID", Variant(week1), {}));
    ChooseSession(week2);
    EXPECT_EQ(Texts(Press(e->BitBtn3, {mrYes})), "Confirm Removal: Remove this Chaperone from this Session?");
    // The fee of 300 leaves TotalOwed but the 600 already paid stays, so the chaperone is owed 300
    // back (-300).
    Person(300, 600, -300, "remove");
    EXPECT_EQ(LastLedgerRow(), Id(week1) + " -300 Credit");
    // Removing week1's enrolment frees its place: the room is back to two of two.
    EXPECT_EQ(Number("SELECT NumberAvailable FROM CoachesRooms WHERE RoomID = " + Id(room)), 2);
    EXPECT_EQ(SQLDataModule->qChaperoneSession->RecordCount(), 1);
    ExpectLayersAgree(e, "remove");
  });
}

// An enrolment on the pay list is removed in the same editor: its row leaves the list and the
// payroll total, and Pay pays the rest.
TEST_F(ChaperoneMoneyTest, RemovingAnEnrolmentTakesItsRowOffThePayList) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    SignUp(e, week2);
    AddToPayList(e, week1, 300);
    AddToPayList(e, week2, 250.55);
    EXPECT_EQ(Payroll(e), 550.55);

    Show(e, e->TabSheet2);
    ASSERT_TRUE(SQLDataModule->qChaperoneSession->Locate("SessionID", Variant(week1), {}));
    EXPECT_EQ(Texts(Press(e->BitBtn3, {mrYes})), "Confirm Removal: Remove this Chaperone from this Session?");
    EXPECT_EQ(SQLDataModule->tPayChaperones->RecordCount(), 1);
    EXPECT_EQ(SQLDataModule->tPayChaperones->FieldByName("SessionID")->AsInteger(), week2);
    // 550.55 less week1's 300 leaves 250.55.
    EXPECT_EQ(Payroll(e), 250.55);

    Show(e, e->TabSheet4);
    e->Edit2->SetText("1002");
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Posting Complete: Payments have been credited.");
    // 300 owed less 250.55 paid leaves 49.45 on both the person and the enrolment.
    Person(300, 250.55, 49.45, "paid the rest");
    Enrolment(week2, 300, 250.55, 49.45, "paid the rest");
    ExpectLayersAgree(e, "paid the rest");
  });
}

TEST_F(ChaperoneMoneyTest, RemoveCreditsTheEnrolmentsOwnFeeAfterTheSalaryChanged) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    // The salary changes after the sign-up; the credit at 216 is still the stored fee of 300, not
    // 350.
    Chaperone("SalaryPerSession")->SetAsFloat(350);
    Show(e, e->TabSheet2);
    EXPECT_EQ(Texts(Press(e->BitBtn3, {mrYes})), "Confirm Removal: Remove this Chaperone from this Session?");
    Person(0, 0, 0, "remove");
    EXPECT_EQ(LastLedgerRow(), Id(week1) + " -300 Credit");
    SignUp(e, week1);
    // A new sign-up takes the salary as it is now.
    Enrolment(week1, 350, 0, 350, "sign up at the new salary");
    ExpectLayersAgree(e, "sign up at the new salary");
  });
}

// The Salary shows cents: what is typed or pasted with more decimals is the salary as shown, so
// the invoice is what the user saw and can be paid by hand to the last cent.
TEST_F(ChaperoneMoneyTest, ASalaryTypedOrPastedWithMoreThanCentsIsInvoicedAsShown) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    TVtDBCalcEdit* salary = e->VtDBCalcEdit4;
    // Selects all so the input replaces the old salary, then moves focus away so the edit is
    // written to the field before signing up.
    const auto enter = [&](const std::function<void()>& input) {
      Show(e, e->TabSheet1);
      salary->SetFocus();
      salary->SelectAll();
      input();
      e->DBEdit1->SetFocus();
      vt::ProcessEventsUntilIdle();
    };
    enter([&] { vt::TypeText(salary, "19.995"); });
    // Typing stops at two decimals: "19.995" becomes 19.99, not 20.00.
    EXPECT_EQ(salary->GetDisplayText(), "$19.99") << "a third decimal is not typed";
    SignUp(e, week1);
    Enrolment(week1, 19.99, 0, 19.99, "typed");

    enter([&] {
      Clipboard()->SetAsText("74.305");
      salary->PasteFromClipboard();
    });
    // A pasted value is rounded to cents instead: 74.305 shows as 74.31.
    EXPECT_EQ(salary->GetDisplayText(), "$74.31");
    SignUp(e, week2);
    Enrolment(week2, 74.31, 0, 74.31, "pasted");
    // The shown fee can be paid in full: 74.31 is not more than is owed.
    AddToPayList(e, week2, 74.31);
    ExpectLayersAgree(e, "the shown fee paid by hand");
  });
}

TEST_F(ChaperoneMoneyTest, DecliningOrBeingRefusedWritesNothing) {
  // The CoSys labels are used in messages, so the texts below read "Coach" and "Week"; qCoSYS is
  // reopened so the form sees them.
  camp.Execute("UPDATE CoSys SET Chaperones = 'Coach', Sessions = 'Week', SessionsP = ''");
  SQLDataModule->qCoSYS->Close();
  SQLDataModule->qCoSYS->Open();
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    const String before = Stored();
    Show(e, e->TabSheet2);
    // No enrolments yet, so removal is refused before any confirmation.
    EXPECT_EQ(Texts(Press(e->BitBtn3, {mrOk})), "Error: This Coach is not signed up for any active Sessions");
    ChooseSession(week1);
    // Answering No to the confirmation writes nothing.
    EXPECT_EQ(Texts(Press(e->BitBtn2, {mrNo})), "Confirm Sign Up: Sign this Coach up for this Week?");
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(Texts(Press(e->BitBtn2, {mrYes})), "Confirm Sign Up: Sign this Coach up for this Week?");
    EXPECT_EQ(Texts(Press(e->BitBtn2, {mrOk})), "Error: This Coach is already signed up for this Week");
    const String signedUp = Stored();
    EXPECT_EQ(Texts(Press(e->BitBtn3, {mrNo})), "Confirm Removal: Remove this Coach from this Week?");
    EXPECT_EQ(Stored(), signedUp);
    ChooseSession(week2);
    // 1e300 is outside the range of 64-bit currency units, so sign-up is refused before anything
    // is written.
    Chaperone("SalaryPerSession")->SetAsFloat(1e300);
    EXPECT_EQ(Texts(Press(e->BitBtn2, {mrOk})),
              "Error: The salary 1E300 is not an amount from -922337203685477.5808 to 922337203685477.5807.");
    EXPECT_EQ(Stored(), signedUp);
    // Puts the salary back on the pending row.
    Chaperone("SalaryPerSession")->SetAsFloat(300);
  });
}

TEST_F(ChaperoneMoneyTest, AddingToThePayListChecksTheAmountAgainstWhatIsOwed) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    struct Case {
      double amount;
      const char* refusal;
      int rows;
      double total;
    };
    // Each case runs on the state the one before left: 300 is owed, and after the accepted 300 the
    // enrolment is on the list, so 299.75 is refused as the same invoice too, not checked against
    // the amount.
    const Case cases[] = {
        {301, "You can't pay more than is owed.", 0, 0},
        {0, "", 0, 0},  // ignored
        {300, "", 1, 300},
        {300, "You can't pay the same invoice twice.", 1, 300},
        {299.75, "You can't pay the same invoice twice.", 1, 300},
    };
    for (const Case& c : cases) {
      AddToPayList(e, week1, c.amount, c.refusal);
      EXPECT_EQ(SQLDataModule->tPayChaperones->RecordCount(), c.rows) << c.amount;
      EXPECT_EQ(Payroll(e), c.total) << c.amount;
    }
    // Clear pay list empties the list and the total, with no box.
    EXPECT_EQ(Texts(Press(e->BitBtn5)), "");
    EXPECT_TRUE(SQLDataModule->tPayChaperones->IsEmpty());
    EXPECT_EQ(Payroll(e), 0);
    // Negative amounts are not refused, and the total becomes negative.
    AddToPayList(e, week1, -25.5);  // a negative amount is accepted
    EXPECT_EQ(Payroll(e), -25.5);
    ExpectLayersAgree(e, "negative amount");

    // Enter in the amount adds as the button does.
    Press(e->BitBtn5);
    e->VtCalcEdit2->SetFocus();
    e->VtCalcEdit2->SetValue(120);
    vt::SendKey(e->VtCalcEdit2, VK_RETURN);
    EXPECT_EQ(Payroll(e), 120);
  });
}

TEST_F(ChaperoneMoneyTest, AddAllTakesTheSessionsThatEndedOnOrBeforeToday) {
  // Ends on 15 June, after the clock set at 325, so Add all leaves it out even though it was
  // signed up.
  const int tomorrow = camp.AddSession("Week 3", EncodeDate(2030, 6, 12), EncodeDate(2030, 6, 15));
  camp.AddSessionType(tomorrow, "R", "Resident", 2);
  SQLDataModule->qSessions->Close();
  SQLDataModule->qSessions->Open();
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    for (int session : {week1, week2, tomorrow}) SignUp(e, session);
    // A partial payment of 100 on week1, so Add all afterwards takes week1 at its remaining
    // balance of 200.
    AddToPayList(e, week1, 100);
    e->Edit2->SetText("77");
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Posting Complete: Payments have been credited.");
    // 14 June 2030 late in the day: week1 and week2 have ended on or before it, the third session
    // has not.
    vt::SetClockForTests(EncodeDate(2030, 6, 14) + 0.99);
    EXPECT_EQ(Texts(Press(e->BitBtn6)), "");
    TADOTable* payList = SQLDataModule->tPayChaperones;
    std::map<int, double> amounts;
    for (payList->First(); !payList->Eof(); payList->Next())
      amounts[payList->FieldByName("SessionID")->AsInteger()] = payList->FieldByName("Amount")->AsFloat();
    EXPECT_EQ(amounts, (std::map<int, double>{{week1, 200}, {week2, 300}}));
    EXPECT_EQ(Payroll(e), 500);
    // The first three lines of qMisc2's SQL must be left empty after Add all.
    for (int line = 0; line < 3; ++line) EXPECT_EQ(SQLDataModule->qMisc2->SQL()->Strings(line), "") << line;
  });
}

TEST_F(ChaperoneMoneyTest, ANewChaperoneIsSavedByItsFirstSignUp) {
  // Chaperone 0 opens the editor on a new, unsaved chaperone.
  RunEditor(0, [&](TAddEditChaperonesForm* e) {
    Chaperone("FirstName")->SetAsString("Robin");
    Chaperone("SalaryPerSession")->SetAsFloat(120);
    // Aborts the invoice insert, so the first sign-up fails after the person would have been
    // saved.
    camp.Execute("CREATE TRIGGER fail BEFORE INSERT ON ChaperoneTrx BEGIN SELECT RAISE(ABORT, 'injected'); END");
    Show(e, e->TabSheet2);
    ChooseSession(week2);
    // Yes confirms the sign-up and OK answers the error box.
    Press(e->BitBtn2, {mrYes, mrOk});
    camp.Execute("DROP TRIGGER fail");
    // The failed sign-up leaves no stored person, and the form is still inserting with the typed
    // name and a zero total.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM Chaperones WHERE FirstName = 'Robin'"), 0);
    EXPECT_EQ(SQLDataModule->qChaperones->State(), dsInsert);
    EXPECT_EQ(Chaperone("FirstName")->AsString(), "Robin");
    EXPECT_EQ(Chaperone("TotalOwed")->AsFloat(), 0);

    // The same sign-up without the trigger saves the person and gives it an id, and its enrolment
    // refers to that id.
    SignUp(e, week2);
    const int robin = Chaperone("ChaperoneID")->AsInteger();
    ASSERT_NE(robin, 0);
    EXPECT_EQ(camp.Value("SELECT FirstName FROM Chaperones WHERE ChaperoneID = " + Id(robin)).AsString(), "Robin");
    EXPECT_EQ(Number("SELECT TotalOwed FROM Chaperones WHERE ChaperoneID = " + Id(robin)), 120);
    EXPECT_EQ(SQLDataModule->qChaperoneSession->RecordCount(), 1);
    EXPECT_EQ(SQLDataModule->qChaperoneSession->FieldByName("ChaperoneID")->AsInteger(), robin);
  });
}

TEST_F(ChaperoneMoneyTest, APaymentOfASessionPaidMeanwhileIsRefusedBeforeAnythingIsWritten) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    SignUp(e, week2);
    AddToPayList(e, week1, 300);
    AddToPayList(e, week2, 300);
    // Another copy of the program pays the second session meanwhile.
    camp.Execute("UPDATE ChaperoneSession SET AmountPaid = 300, BalanceOwed = 0 WHERE SessionID = " + Id(week2));
    const String stored = Stored();
    const String shown = Shown(e);
    e->Edit2->SetText("9");
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Error: You can't pay the same invoice twice.");
    EXPECT_EQ(Stored(), stored);
    // Everything shown is unchanged except the check number just typed: the second segment of the
    // earlier snapshot is replaced by "9".
    EXPECT_EQ(Shown(e), shown.substr(0, shown.find('|')) + "|9" + shown.substr(shown.find('|', shown.find('|') + 1)));

    // Or removes the first enrolment: that one is no longer there to pay.
    camp.Execute("UPDATE ChaperoneSession SET AmountPaid = 0, BalanceOwed = 300 WHERE SessionID = " + Id(week2));
    camp.Execute("DELETE FROM ChaperoneSession WHERE SessionID = " + Id(week1));
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})),
              "Error: This Chaperone is no longer signed up for Session " + Id(week1) +
                  ": another user removed it. Nothing was saved.");
    // The refused payment does not re-create the deleted enrolment.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ChaperoneSession WHERE SessionID = " + Id(week1)), 0);
  });
}

// Another copy of the program works on the same chaperone's pay list meanwhile: "Add all ended
// unpaid sessions" replaces the whole list instead of meeting that copy's row, and Pay refuses a
// list that no longer adds up to the total shown, showing the list as stored.
TEST_F(ChaperoneMoneyTest, APayListAnotherCopyChangedIsReplacedOrRefusedWithTheReason) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    SignUp(e, week2);
    vt::SetClockForTests(EncodeDate(2030, 6, 14) + 0.75);
    Show(e, e->TabSheet4);
    // The other copy's row for week1, amount 5, is already stored when Add all runs.
    camp.Insert("PayChaperones", {{"ChaperoneID", coach}, {"SessionID", week1}, {"Amount", 5}});
    EXPECT_EQ(Texts(Press(e->BitBtn6, {mrOk})), "");
    // Add all replaced the list rather than adding to it or stopping at the existing row: each
    // ended session once, at its full balance.
    EXPECT_EQ(camp.Value("SELECT group_concat(SessionID || '=' || Amount) FROM PayChaperones").AsString(),
              Id(week1) + "=300," + Id(week2) + "=300");
    ExpectLayersAgree(e, "add all over another copy's row");

    // The stored list now adds up to 300 while the form still shows 600.
    camp.Execute("DELETE FROM PayChaperones WHERE SessionID = " + Id(week2));
    const String stored = Stored();
    e->Edit2->SetText("1002");
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})),
              "Error: The pay list was changed by another user: nothing was paid. It now shows what is stored.");
    EXPECT_EQ(Stored(), stored);
    // After the refusal the list is reloaded as stored, one row, so the next Pay pays that 300.
    EXPECT_EQ(SQLDataModule->tPayChaperones->RecordCount(), 1);
    ExpectLayersAgree(e, "a pay list changed meanwhile");
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Posting Complete: Payments have been credited.");
    ExpectLayersAgree(e, "the list as stored paid");
  });
}

// A failure part way through each operation: the reason is shown, and the stored rows and what
// the form shows are as they were, the user's pending change included.
TEST_F(ChaperoneMoneyTest, AFailurePartWayLeavesDataAndFormAsTheyWere) {
  const int room = camp.AddRoom(week1, "Inn", "C1", 2, /*forChaperones=*/true);
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    // week1 takes one of the room's two places, so the removal step can be checked to give it back
    // only on success (468).
    camp.Execute("UPDATE ChaperoneSession SET RoomID = " + Id(room) + " WHERE SessionID = " + Id(week1));
    camp.Execute("UPDATE CoachesRooms SET NumberAvailable = 1 WHERE RoomID = " + Id(room));
    struct Step {
      const char* name;
      std::function<void()> prepare;
      String trigger;
      std::function<std::vector<ShownDialog>()> act;
    };
    // Each trigger fires part way: after an operation has begun writing (the second pay-list row,
    // week2's payment after week1's), or on the ledger insert that follows the enrolment change.
    const Step steps[] = {
        {"sign up", [&] { Show(e, e->TabSheet2); ChooseSession(week2); },
         "BEFORE INSERT ON ChaperoneTrx", [&] { return Press(e->BitBtn2, {mrYes, mrOk}); }},
        {"remove",
         [&] {
           // Done before the trigger exists, so this sign-up succeeds and the removal of week1 can
           // then fail.
           SignUp(e, week2);
           ASSERT_TRUE(SQLDataModule->qChaperoneSession->Locate("SessionID", Variant(week1), {}));
         },
         "BEFORE INSERT ON ChaperoneTrx", [&] { return Press(e->BitBtn3, {mrYes, mrOk}); }},
        {"add all ended",
         [&] {
           // 20 June: both weeks have ended, so Add all must write a row for week2, where the
           // trigger aborts it.
           vt::SetClockForTests(EncodeDate(2030, 6, 20));
           AddToPayList(e, week1, 50);
         },
         "BEFORE INSERT ON PayChaperones WHEN NEW.SessionID = " + Id(week2),
         [&] { return Press(e->BitBtn6, {mrOk}); }},
        {"pay",
         [&] {
           // Fills the list with both sessions before the trigger exists; the check number "12" is
           // part of the snapshot, so a failed Pay must keep it.
           Press(e->BitBtn6);
           e->Edit2->SetText("12");
         },
         "BEFORE INSERT ON ChaperoneTrx WHEN NEW.SessionID = " + Id(week2),
         [&] { return Press(e->BitBtn4, {mrOk}); }},
    };
    for (const Step& step : steps) {
      step.prepare();
      // A pending, unposted edit that differs per step ("Renamed 0" to "Renamed 3"), which each
      // failure must leave in place.
      const String pending = "Renamed " + IntToStr(&step - steps);
      Chaperone("LastName")->SetAsString(pending);
      const String stored = Stored();
      const String shown = Shown(e);
      camp.Execute("CREATE TRIGGER fail " + step.trigger + " BEGIN SELECT RAISE(ABORT, 'injected'); END");
      const std::vector<ShownDialog> boxes = step.act();
      camp.Execute("DROP TRIGGER fail");
      // The injected error must reach the user as the last box.
      ASSERT_FALSE(boxes.empty()) << step.name;
      EXPECT_NE(boxes.back().Text.find("injected"), String::npos) << step.name << ": " << Texts(boxes);
      EXPECT_EQ(Stored(), stored) << step.name;
      EXPECT_EQ(Shown(e), shown) << step.name;
      // The person row is still being edited, not posted or cancelled by the failed operation.
      EXPECT_EQ(SQLDataModule->qChaperones->State(), dsEdit) << step.name;
      EXPECT_EQ(Chaperone("LastName")->AsString(), pending) << step.name;
    }
    EXPECT_EQ(Number("SELECT NumberAvailable FROM CoachesRooms WHERE RoomID = " + Id(room)), 1);
  });
}

// Thousands of operations chosen and answered at random, with failures injected from the middle
// on: after each the layers agree, and an operation that failed changed nothing.
TEST_F(ChaperoneMoneyTest, ARandomSequenceKeepsTheLayersInAgreement) {
  const int week3 = camp.AddSession("Week 3", EncodeDate(2030, 6, 16), EncodeDate(2030, 6, 21));
  camp.AddSessionType(week3, "R", "Resident", 2);
  const int sessions[] = {week1, week2, week3};
  // One place in a room of an odd session id and two in one of an even id, so rooms fill at
  // different rates.
  for (int session : sessions) camp.AddRoom(session, "Inn", "C" + Id(session), 1 + session % 2, /*forChaperones=*/true);
  SQLDataModule->qSessions->Close();
  SQLDataModule->qSessions->Open();
  // A fixed seed, so every run takes the same sequence and a failure can be reproduced.
  std::mt19937 random(14);
  // below(n) is in 0..n-1.
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Multiples of 0.25 from `from` to `to` inclusive: quarters(0, 400) takes below(1601), 0 to
  // 1600, divided by 4.
  auto quarters = [&](int from, int to) { return (from * 4 + below((to - from) * 4 + 1)) / 4.0; };
  auto pickRow = [&](TDataSet* rows) {
    if (!rows->IsEmpty()) rows->SetRecNo(1 + below(rows->RecordCount()));
  };
  int failures = 0;
  std::map<String, int> done;
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    // Stops at the first failed assertion so one mismatch does not flood the output.
    for (int i = 0; i < 3000 && !HasFailure(); ++i) {
      // Halfway through, four triggers start failing some writes, each on its own condition, so
      // both plain runs and failures are covered.
      if (i == 1500) {
        for (const char* trigger : {
                 "f1 BEFORE INSERT ON ChaperoneTrx WHEN (SELECT COUNT(*) FROM ChaperoneTrx) % 5 = 2",
                 "f2 BEFORE INSERT ON PayChaperones WHEN (SELECT COUNT(*) FROM PayChaperones) >= 2",
                 "f3 BEFORE DELETE ON ChaperoneSession WHEN OLD.RoomID IS NOT NULL",
                 "f4 BEFORE UPDATE ON ChaperoneSession WHEN NEW.AmountPaid > 450"})
          camp.Execute(String("CREATE TRIGGER ") + trigger + " BEGIN SELECT RAISE(ABORT, 'injected'); END");
      }
      // Three answers in four are Yes.
      const int answer = below(4) ? mrYes : mrNo;
      TButton* button = nullptr;
      String name;
      switch (below(10)) {
        case 0: ChooseSession(sessions[below(3)]); name = "choose session"; break;
        case 1: Show(e, e->TabSheet2); button = e->BitBtn2; name = "sign up"; break;
        case 2: Show(e, e->TabSheet2); pickRow(SQLDataModule->qChaperoneSession); button = e->BitBtn3; name = "remove"; break;
        case 3: Chaperone("SalaryPerSession")->SetAsFloat(quarters(0, 400)); name = "salary"; break;
        case 4:
          Show(e, e->TabSheet4);
          pickRow(SQLDataModule->tChaperoneSessions);
          e->VtCalcEdit2->SetValue(quarters(-50, 350));
          button = e->BitBtn11;
          name = "add";
          break;
        case 5: Show(e, e->TabSheet4); button = e->BitBtn6; name = "add all ended"; break;
        case 6: Show(e, e->TabSheet4); button = e->BitBtn5; name = "clear"; break;
        case 7: Show(e, e->TabSheet4); e->Edit2->SetText(IntToStr(i)); button = e->BitBtn4; name = "pay"; break;
        // Noon on a day from 1 to 26 June, moving which sessions count as ended.
        case 8: vt::SetClockForTests(EncodeDate(2030, 6, 1) + below(26) + 0.5); name = "time passes"; break;
        default:
          // The room page places an enrolment without a room in a room of its session with a place.
          camp.Execute("UPDATE ChaperoneSession SET RoomID = (SELECT RoomID FROM CoachesRooms r WHERE r.SessionID = "
                       "ChaperoneSession.SessionID AND NumberAvailable > 0) WHERE rowid = (SELECT s.rowid FROM "
                       "ChaperoneSession s JOIN CoachesRooms r ON r.SessionID = s.SessionID WHERE s.RoomID IS NULL "
                       "AND r.NumberAvailable > 0 LIMIT 1)");
          // Recounts every room's places from its occupants, as the room page keeps them.
          camp.Execute("UPDATE CoachesRooms SET NumberAvailable = NumberInRoom - (SELECT COUNT(*) FROM "
                       "ChaperoneSession s WHERE s.RoomID = CoachesRooms.RoomID)");
          name = "place in a room";
      }
      // Snapshots are taken after the step's preparation and before the press, so a failure is
      // compared with the state it started from.
      const String stored = Stored();
      const String shown = Shown(e);
      const String step = IntToStr(i) + " " + name;
      if (button) {
        // The answer goes to the confirmation; the OKs answer up to two following boxes.
        const std::vector<ShownDialog> boxes = Press(button, {answer, mrOk, mrOk});
        if (!boxes.empty() && boxes.back().Text.find("injected") != String::npos) {
          ++failures;
          EXPECT_EQ(Stored(), stored) << step;
          EXPECT_EQ(Shown(e), shown) << step;
        } else if (Stored() != stored) {
          ++done[name];
        }
      }
      // Checked after every step, whether or not a button was pressed.
      ExpectLayersAgree(e, step);
    }
  });
  // The random run must have hit the injected failures and completed each operation often enough
  // to have tested them.
  EXPECT_GT(failures, 20);
  for (const char* name : {"sign up", "remove", "add", "add all ended", "clear", "pay"})
    EXPECT_GT(done[name], 20) << name;
}

// Amounts binary fractions cannot hold, typed as an office types them: the chaperone is signed
// up at each salary (one session each) and paid each payment with a pay list of its own, which
// settles what is owed.
TEST_F(ChaperoneMoneyTest, BalancesOfAmountsThatDriftInBinarySettleExactly) {
  struct Case {
    const char* name;
    std::vector<const char*> salaries;
    std::vector<std::pair<int, const char*>> payments;  // enrolment (index into salaries), amount
  };
  const std::vector<Case> cases = {
      {"10.00 + 12.12", {"10.00", "12.12"}, {{0, "10.00"}, {1, "12.12"}}},
      {"74.30 paid as 74.20 + 0.10", {"74.30"}, {{0, "74.20"}, {0, "0.10"}}},
      {"0.10 paid ten times as 0.01", {"0.10"}, std::vector<std::pair<int, const char*>>(10, {0, "0.01"})},
      {"59.97 less 19.99 x 3", {"59.97"}, {{0, "19.99"}, {0, "19.99"}, {0, "19.99"}}}};
  const int sessions[] = {week1, week2};
  for (const Case& c : cases) {
    // Each case starts from no enrolments, no ledger and zero totals; qChaperones is reopened so
    // the form reads the zeroed totals.
    camp.Execute("DELETE FROM ChaperoneSession");
    camp.Execute("DELETE FROM ChaperoneTrx");
    camp.Execute("UPDATE Chaperones SET TotalOwed = 0, TotalPaid = 0, BalanceOwed = 0");
    SQLDataModule->qChaperones->Close();
    SQLDataModule->qChaperones->Open();
    RunEditor(coach, [&](TAddEditChaperonesForm* e) {
      for (size_t s = 0; s < c.salaries.size(); ++s) {
        Chaperone("SalaryPerSession")->SetAsString(c.salaries[s]);
        SignUp(e, sessions[s]);
      }
      for (const auto& [enrolment, amount] : c.payments) {
        Show(e, e->TabSheet4);
        ASSERT_TRUE(SQLDataModule->tChaperoneSessions->Locate("SessionID", Variant(sessions[enrolment]), {}));
        // The amount goes in as text, as typed, not as a double.
        e->VtCalcEdit2->SetText(amount);
        EXPECT_EQ(Texts(Press(e->BitBtn11, {mrOk})), "") << c.name << ", adding " << amount;
        // Each payment has its own pay list and check, so the person and enrolment totals are
        // updated once per amount.
        e->Edit2->SetText("500");
        EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Posting Complete: Payments have been credited.")
            << c.name << ", paying " << amount;
        ExpectLayersAgree(e, String(c.name) + ", paid " + amount);
      }
      // Example: 0.10 paid as ten times 0.01 is 1000 units less ten times 100, exactly 0.
      EXPECT_EQ(Number("SELECT BalanceOwed FROM Chaperones WHERE ChaperoneID = " + Id(coach)), 0.0) << c.name;
      EXPECT_EQ(Number("SELECT COUNT(*) FROM ChaperoneSession WHERE BalanceOwed <> 0"), 0) << c.name;
      EXPECT_EQ(Chaperone("BalanceOwed")->AsCurrency(), Currency()) << c.name;
    });
  }
}

// Another copy of the program (the fixture's own connection) pays part of an enrolment while the
// pay list of this editor holds it: this editor's payment adds to it.
TEST_F(ChaperoneMoneyTest, APaymentAddsToOneAnotherCopyMadeMeanwhile) {
  RunEditor(coach, [&](TAddEditChaperonesForm* e) {
    SignUp(e, week1);
    AddToPayList(e, week1, 200);
    const String where = " WHERE ChaperoneID = " + Id(coach);
    // The other copy records its 50 on all three layers consistently, so only this editor's
    // payment can break agreement.
    camp.Execute("UPDATE Chaperones SET TotalPaid = TotalPaid + 50, BalanceOwed = BalanceOwed - 50" + where);
    camp.Execute("UPDATE ChaperoneSession SET AmountPaid = AmountPaid + 50, BalanceOwed = BalanceOwed - 50" + where);
    camp.Execute("INSERT INTO ChaperoneTrx (ChaperoneID, SessionID, AmountPaid, CheckNo) VALUES (" + Id(coach) + ", " +
                 Id(week1) + ", -50, 'other')");
    // The payment is added to the amount paid as stored now: 50 plus 200 makes 250 paid and 50
    // owed, not 200 paid.
    EXPECT_EQ(Texts(Press(e->BitBtn4, {mrOk})), "Posting Complete: Payments have been credited.");
    Person(300, 250, 50, "after both payments");
    Enrolment(week1, 300, 250, 50, "after both payments");
    ExpectLayersAgree(e, "after both payments");
  });
}

}  // namespace
