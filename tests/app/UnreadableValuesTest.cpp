// A camp whose rows another program left with values the program cannot read (amounts beyond
// the currency range, dates outside the calendar) or without totals: the program starts, every
// row shows, opening such a record says what is unreadable, and nothing is written that the user
// did not change.
#include <gtest/gtest.h>

#include <functional>

#include "app/forms/AddEditAttendees.h"
#include "app/forms/AddEditChaperones.h"
#include "app/forms/AddEditSessions.h"
#include "components/edits/VtDBCtrl.h"
#include "db/Fields.h"
#include "tests/app/EditorTesting.h"
#include "tests/fixtures/ProgramRun.h"
#include "ui/controls/ActnList.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/grids/DBGrids.h"

namespace {

using vt::test::RunWhileModal;

// A grid's column as its rows show it, one text a row joined by "|".
String ColumnTexts(TDBGrid* grid, const char* fieldName) {
  TDataSet* rows = grid->DataSource()->DataSet();
  String texts;
  for (int recNo = 1; recNo <= rows->RecordCount(); ++recNo)
    texts += (recNo > 1 ? "|" : "") + rows->DisplayTextAt(recNo, rows->FieldByName(fieldName));
  return texts;
}

void ShowPage(TTabSheet* sheet) {
  MainForm->PageControl1->SetActivePage(sheet);
  MainForm->PageControl1Change(MainForm->PageControl1);
  vt::ProcessEventsUntilIdle();
}

class UnreadableValuesTest : public vt::test::StartedCamp {
protected:
  void SetUp() override {
    StartedCamp::SetUp();
    adams = camp.AddAttendee("Adams", "Ann");
    baker = camp.AddAttendee("Baker", "Bob", EncodeDate(2015, 4, 1));
    clark = camp.AddAttendee("Clark", "Cleo");
    davis = camp.AddAttendee("Davis", "Dan");
    abbot = camp.AddChaperone("Al", "Abbot");
    brown = camp.AddChaperone("Bea", "Brown");
    cole = camp.AddChaperone("Cy", "Cole");
    week1 = camp.AddSession("Week 1", EncodeDate(2030, 6, 2), EncodeDate(2030, 6, 7));
    ancient = camp.AddSession("Ancient", EncodeDate(2030, 7, 2), EncodeDate(2030, 7, 7));
    camp.Execute("UPDATE Attendees SET TotalCharged = NULL, TotalCredits = NULL, BalanceDue = NULL WHERE CamperID = " +
                 IntToStr(baker));
    camp.Insert("AttendeeTrx", {{"CamperID", baker}, {"SessionID", week1}, {"AmountPaid", 400.0},
                                {"CheckNo", String("Charge")}, {"DatePaid", EncodeDate(2030, 5, 1)}});
    camp.Connection()->Close();
    // As another program writes them: the program's own connection refuses such amounts.
    Sqlite("UPDATE Attendees SET TotalCharged = 1e20 WHERE CamperID = " + IntToStr(adams) +
           "; UPDATE Attendees SET BalanceDue = -1e20 WHERE CamperID = " + IntToStr(clark) +
           "; UPDATE Attendees SET DOB = 1e12 WHERE CamperID = " + IntToStr(davis) +
           "; UPDATE Chaperones SET TotalOwed = 1e20 WHERE ChaperoneID = " + IntToStr(abbot) +
           "; UPDATE Chaperones SET BalanceOwed = 1e20 WHERE ChaperoneID = " + IntToStr(cole) +
           "; UPDATE Sessions SET BeginDate = -1e9 WHERE SessionID = " + IntToStr(ancient));
  }

  void Sqlite(const String& sql) {
    const vt::test::ProgramEnding ending = vt::test::RunCommand("sqlite3 '" + camp.DatabasePath() + "' '" + sql + "'");
    ASSERT_EQ(ending.status, 0) << ending.output;
  }

  String Stored(const String& sql) { return camp.Value(sql).AsString(); }

  // Every person and session column as stored, to tell that nothing was written.
  String Everything() {
    return Stored("SELECT group_concat(quote(CamperID) || quote(FirstName) || quote(DOB) || quote(TotalCharged) || "
                  "quote(TotalCredits) || quote(BalanceDue), ' ') FROM Attendees") +
           Stored("SELECT group_concat(quote(TotalOwed) || quote(TotalPaid) || quote(BalanceOwed), ' ') FROM Chaperones") +
           Stored("SELECT group_concat(quote(BeginDate) || quote(Description), ' ') FROM Sessions");
  }

  int adams = 0, baker = 0, clark = 0, davis = 0, abbot = 0, brown = 0, cole = 0, week1 = 0, ancient = 0;
};

TEST_F(UnreadableValuesTest, TheProgramStartsShowsEveryRowAndOpeningARecordSaysWhatIsUnreadable) {
  const String before = Everything();
  vt::DialogResponder responder;
  Start();
  ShowPage(MainForm->TabSheet2);
  ShowPage(MainForm->TabSheet3);
  ShowPage(MainForm->TabSheet1);
  EXPECT_TRUE(responder.Shown().empty()) << responder.Shown().front().Text;
  EXPECT_EQ(ColumnTexts(MainForm->DBGrid1, "LastName"), "Adams|Baker|Clark|Davis");
  EXPECT_EQ(ColumnTexts(MainForm->DBGrid1, "DOB"), "|" + DateToStr(EncodeDate(2015, 4, 1)) + "||");
  EXPECT_EQ(ColumnTexts(MainForm->DBGrid4, "LastName"), "Abbot|Brown|Cole");
  EXPECT_EQ(ColumnTexts(MainForm->DBGrid5, "Description"), "Week 1|Ancient");
  EXPECT_EQ(ColumnTexts(MainForm->DBGrid5, "BeginDate"), DateToStr(EncodeDate(2030, 6, 2)) + "|");
  EXPECT_EQ(SQLDataModule->qAttendees->DisplayTextAt(1, SQLDataModule->qAttendees->FieldByName("TotalCharged")),
            "(unreadable)");

  struct Case {
    TTabSheet* page;
    TDataSet* records;
    const char* key;
    int id;
    TForm* editor;
    TBitBtn* done;
    const char* name;
    String unreadable;
  };
  const String amount = " (no amount of money the program can hold)";
  const String date = " (no date of the calendar)";
  TAddEditAttendeesForm* attendee = AddEditAttendeesForm;
  TAddEditChaperonesForm* chaperone = AddEditChaperonesForm;
  const Case cases[] = {
      {MainForm->TabSheet1, SQLDataModule->qAttendees, "CamperID", adams, attendee, attendee->BitBtn1, "Adams Ann",
       "TotalCharged: 1E20" + amount},
      {MainForm->TabSheet1, SQLDataModule->qAttendees, "CamperID", clark, attendee, attendee->BitBtn1, "Clark Cleo",
       "BalanceDue: -1E20" + amount},
      {MainForm->TabSheet1, SQLDataModule->qAttendees, "CamperID", davis, attendee, attendee->BitBtn1, "Davis Dan",
       "DOB: 1000000000000" + date},
      {MainForm->TabSheet2, SQLDataModule->qChaperones, "ChaperoneID", abbot, chaperone, chaperone->BitBtn1, "Abbot Al",
       "TotalOwed: 1E20" + amount},
      {MainForm->TabSheet2, SQLDataModule->qChaperones, "ChaperoneID", cole, chaperone, chaperone->BitBtn1, "Cole Cy",
       "BalanceOwed: 1E20" + amount},
      {MainForm->TabSheet3, SQLDataModule->qSessions, "SessionID", ancient, AddEditSessionsForm,
       AddEditSessionsForm->BitBtn1, "Ancient", "BeginDate: -1000000000" + date},
  };
  for (const Case& c : cases) {
    const String said = "The record " + String(c.name) + " (" + c.key + " " + IntToStr(c.id) +
                        ") holds values this program cannot read:\n" + c.unreadable +
                        "\n\nThey are kept as they are stored: nothing is written to them unless you enter a new value.";
    SCOPED_TRACE(said);
    ShowPage(c.page);
    ASSERT_TRUE(c.records->Locate(c.key, c.id, {}));
    vt::ProcessEventsUntilIdle();
    vt::DialogResponder opening;
    opening.Answer(mrOk);
    EXPECT_TRUE(RunWhileModal(c.editor, [] { MainForm->acEdit->Execute(); }, [&] { c.done->Click(); }));
    ASSERT_EQ(opening.Shown().size(), 1u);
    EXPECT_EQ(opening.Shown()[0].Text, said);
    EXPECT_EQ(opening.Shown()[0].Caption, "Unreadable Values");
  }
  EXPECT_EQ(Everything(), before);
}

// Totals another program left empty are shown as 0 and are no change: Done asks nothing and
// writes nothing; a change of the user's is saved without them.
TEST_F(UnreadableValuesTest, EmptyTotalsAreNoChangeForDone) {
  Start();
  TADOQuery* attendees = SQLDataModule->qAttendees;
  const String totals = "SELECT quote(TotalCharged) || quote(TotalCredits) || quote(BalanceDue) FROM Attendees "
                        "WHERE CamperID = " + IntToStr(baker);
  const std::function<void()> changes[] = {
      [] {},
      [&] { attendees->FieldByName("FirstName")->SetAsString("Bill"); },
  };
  for (const auto& change : changes) {
    ASSERT_TRUE(attendees->Locate("CamperID", baker, {}));
    vt::DialogResponder responder;
    responder.Answer(mrYes);
    RunWhileModal(AddEditAttendeesForm, [] { MainForm->acEdit->Execute(); }, [&] {
      EXPECT_EQ(AddEditAttendeesForm->VtDBCalcEdit1->Value(), 0);
      change();
      AddEditAttendeesForm->BitBtn1->Click();
    });
    EXPECT_EQ(Stored(totals), "NULLNULLNULL");
    const bool changed = Stored("SELECT FirstName FROM Attendees WHERE CamperID = " + IntToStr(baker)) == "Bill";
    EXPECT_EQ(responder.Shown().size(), changed ? 1u : 0u);
  }
  EXPECT_EQ(Stored("SELECT FirstName FROM Attendees WHERE CamperID = " + IntToStr(baker)), "Bill");
}

}  // namespace
