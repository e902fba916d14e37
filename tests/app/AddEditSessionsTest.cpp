// The session editor through the real form on a started camp: a new session stored with its copy
// of the default types as soon as Description is left, the types imported again and repriced,
// rooms added and deleted with the enrolments placed in them, a room's size kept above its
// occupants, the zip look-up, the captions from the nouns and the chaperone-room grid's widths.
#include "app/forms/AddEditSessions.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "app/DBMaskEdit.h"
#include "app/ProgramIni.h"
#include "components/edits/CurrEdit.h"
#include "components/edits/VtDBDateEdit.h"
#include "app/forms/MainQueries.h"
#include "db/Fields.h"
#include "rtl/DateTime.h"
#include "rtl/FloatFormat.h"
#include "rtl/IniFiles.h"
#include "tests/app/EditorTesting.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dbcontrols/DBCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/grids/DBGrids.h"
#include "ui/testing/UiTesting.h"

namespace {

// Every test starts from a started camp with one session, week1, that already has a single type R
// priced 400 and no deposit. This lets a test tell the session's own type from the default types
// that a re-import brings.
class AddEditSessionsTest : public vt::test::StartedCamp {
protected:
  void SetUp() override {
    // The session and its type are added before Start so that the queries Start opens include
    // them. A session added after Start needs its query reopened, as the rooms-tab test does with
    // qSessions.
    StartedCamp::SetUp();
    week1 = camp.AddSession("Week 1", EncodeDate(2030, 6, 2), EncodeDate(2030, 6, 7));
    camp.AddSessionType(week1, "R", "Resident", 4, 400);
    Start();
    form = AddEditSessionsForm;
  }

  // What the Classes page's Edit does before the dialog shows, then the dialog on screen.
  void OpenOnWeek1() {
    TADOQuery* sessions = SQLDataModule->qSessions;
    // An ASSERT inside a void helper ends only the helper. If the session is not found, the
    // caller's steps still run, against whatever row qSessions is on.
    ASSERT_TRUE(sessions->Locate("SessionID", Variant(week1), {}));
    sessions->Edit();
    // This flag is set by the caller before showing the form: checked for a row being edited, and
    // left unchecked after Append, as the new-session test does.
    form->CheckBox1->SetChecked(true);
    form->Show();
    // Runs the show and activation events before the test touches any control, so the form has
    // loaded the session's types and rooms.
    vt::ProcessEventsUntilIdle();
  }

  // Enter in Description: the focus moves on and Description's exit runs.
  void LeaveDescription() {
    // The focus is put in Description first so that the key lands there and Description's exit
    // runs when Enter moves the focus on.
    form->DBEdit2->SetFocus();
    vt::SendKey(form->DBEdit2, VK_RETURN);
    vt::ProcessEventsUntilIdle();
  }

  // Returns the first column of the first row as an integer. It serves both COUNT(*) queries and
  // single-id look-ups such as a SessionID or RoomID.
  int Count(const String& sql) { return camp.Value(sql).AsInteger(); }
  // Renders each type row as "Type,Description,PerRoomMaximum,TotalCosts,DepositAmount;", sorted
  // by Type so that D comes before R. The first four columns end in a comma and the fifth in a
  // semicolon. A null deposit shows as nothing: the fixture's own type reads "R,Resident,4,400,;".
  String Types(int session) {
    TADOQuery rows(nullptr);
    rows.SetConnection(camp.Connection());
    rows.SQL()->Add("SELECT Type, Description, PerRoomMaximum, TotalCosts, DepositAmount FROM SessionSessionTypes "
                    "WHERE SessionID = " + IntToStr(session) + " ORDER BY Type");
    // The query goes through the fixture's own connection, so it sees what is stored rather than
    // what the form's datasets hold.
    rows.Open();
    String text;
    for (; !rows.Eof(); rows.Next())
      for (int i = 0; i < rows.FieldCount(); ++i) text += rows.Fields()->Fields(i)->AsString() + (i < 4 ? "," : ";");
    return text;
  }

  int week1 = 0;
  TAddEditSessionsForm* form = nullptr;
};

// The types a new session or a re-import receives, in the format Types produces. D is priced 250
// with a 50 deposit and no per-room maximum. R is priced 450 with a 100 deposit and 4 per room.
const char* const kDefaultTypes = "D,Day,0,250,50;R,Resident,4,450,100;";

TEST_F(AddEditSessionsTest, ANewSessionIsStoredWithTheDefaultTypesAsSoonAsDescriptionIsLeft) {
  TADOQuery* sessions = SQLDataModule->qSessions;
  sessions->Append();
  // The new row gets a TeamCamp value before the form opens, as the Classes page would give it.
  sessions->FieldByName("TeamCamp")->SetAsBoolean(false);
  // Left unchecked so that the form treats the appended row as a new session.
  form->CheckBox1->SetChecked(false);
  form->Show();
  vt::ProcessEventsUntilIdle();
  // A new session opens on the first page, where Description is.
  EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
  vt::TypeText(form->DBEdit2, "Week 9");
  LeaveDescription();

  // SessionID is read rather than counted, so a result above 0 proves the row was written while
  // the dialog is still open, before Done.
  const int session = Count("SELECT SessionID FROM Sessions WHERE Description = 'Week 9'");
  ASSERT_GT(session, 0) << "stored before Done";
  EXPECT_EQ(Types(session), kDefaultTypes);
  // After the early store, the session row is back in edit, so the rest of the dialog keeps
  // editing the same stored session.
  EXPECT_EQ(sessions->State(), dsEdit);
  // A new session has no rooms of either kind, so both room lists start empty.
  EXPECT_TRUE(SQLDataModule->qRooms->IsEmpty());
  EXPECT_TRUE(SQLDataModule->qCRooms->IsEmpty());

  // Leaving it again does not seed the types once more.
  camp.Execute("UPDATE SessionSessionTypes SET TotalCosts = 999 WHERE SessionID = " + IntToStr(session));
  LeaveDescription();
  // Two rows still priced 999 means the second exit neither replaced nor duplicated the types.
  EXPECT_EQ(Types(session), "D,Day,0,999,50;R,Resident,4,999,100;");

  // BitBtn1 is Done. The count of 1 afterwards shows that Done updates the row stored early
  // instead of inserting it again.
  form->BitBtn1Click(form->BitBtn1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Sessions WHERE Description = 'Week 9'"), 1);
}

TEST_F(AddEditSessionsTest, TypesAreImportedAgainOnlyOnYesAndRepricedOneByOne) {
  OpenOnWeek1();
  LeaveDescription();
  // On an existing session, leaving Description must not touch a types list that is already
  // filled.
  EXPECT_EQ(Types(week1), "R,Resident,4,400,;") << "a session with types keeps them";
  form->PageControl1->SetActivePage(form->TabSheet2);
  {
    vt::DialogResponder responder;
    // Answering No must leave the types exactly as stored; the check after the block proves this.
    responder.Answer(mrNo);
    form->BitBtn4Click(form->BitBtn4);
    EXPECT_EQ(responder.Last().Text,
              "This will delete all current Types and add the default Types. Do you wish to continue?");
    EXPECT_EQ(responder.Last().Caption, "Confirm Process");
  }
  EXPECT_EQ(Types(week1), "R,Resident,4,400,;");
  {
    vt::DialogResponder responder;
    responder.Answer(mrYes);
    form->BitBtn4Click(form->BitBtn4);
  }
  EXPECT_EQ(Types(week1), kDefaultTypes);
  // The form's types table is refreshed too, not only the stored rows: two records, D and R.
  EXPECT_EQ(SQLDataModule->tSessionSessionTypes->RecordCount(), 2);

  // Repricing works on the current row of tSessionSessionTypes, so R is located first.
  ASSERT_TRUE(SQLDataModule->tSessionSessionTypes->Locate("Type", Variant("R"), {}));
  form->VtCalcEdit2->SetValue(500);
  // VtCalcEdit2 holds the price and VtCalcEdit3 the deposit. The deposit of 0 is stored as 0, not
  // as null.
  form->VtCalcEdit3->SetValue(0);
  form->BitBtn3Click(form->BitBtn3);
  // Only R changes, to 500 with deposit 0. D keeps 250 and 50.
  EXPECT_EQ(Types(week1), "D,Day,0,250,50;R,Resident,4,500,0;");
  // The price is typed as text so that a value that is not exact in binary, 12.12, is stored and
  // read back as 12.12.
  form->VtCalcEdit2->SetText("12.12");
  form->BitBtn3Click(form->BitBtn3);
  EXPECT_EQ(Types(week1), "D,Day,0,250,50;R,Resident,4,12.12,0;");
  // Each value lies outside the currency range named in the message. 1e400L is beyond the range of
  // a double, -1e308 fits a double but not the range, and 922337203685478 is just above
  // 922337203685477.5807.
  for (const long double price : {1e400L, -1e308L, 922337203685478.0L}) {
    form->VtCalcEdit2->SetValue(price);
    vt::DialogResponder responder;
    responder.Answer(mrOk);
    form->BitBtn3Click(form->BitBtn3);
    // Exactly one Error box per value: the refusal does not go on to a second message or a
    // half-done post.
    ASSERT_EQ(responder.Shown().size(), 1u);
    EXPECT_EQ(responder.Last().Caption, "Error");
    EXPECT_NE(responder.Last().Text.find(" is not a number from -922337203685477.5808 to 922337203685477.5807."),
              String::npos);
    // The refusal leaves the types table in browse rather than stuck in edit.
    EXPECT_EQ(SQLDataModule->tSessionSessionTypes->State(), dsBrowse);
  }
  // After all three refusals, R still holds the last accepted price of 12.12.
  EXPECT_EQ(Types(week1), "D,Day,0,250,50;R,Resident,4,12.12,0;");

  // With no type listed there is nothing to reprice: no type without a letter is made.
  camp.Execute("DELETE FROM SessionSessionTypes");
  // The table is reopened so the form sees the rows deleted through the fixture's connection. With
  // no current row, BitBtn3 has nothing to reprice.
  SQLDataModule->tSessionSessionTypes->Close();
  SQLDataModule->tSessionSessionTypes->Open();
  form->BitBtn3Click(form->BitBtn3);
  // An empty result proves that the click did not insert a new row with no type letter.
  EXPECT_EQ(Types(week1), "");
}

// Another copy of the program changed or deleted the type being repriced: the reprice is refused
// with that reason and the types list shows what is stored, on the same type while it exists.
TEST_F(AddEditSessionsTest, ARepriceOfATypeAnotherCopyChangedOrDeletedShowsTheTypesAsStored) {
  struct Case {
    const char* otherCopy;
    const char* reason;
    const char* listed;  // the types list afterwards: type and price, the current one first, then all as added
  };
  const Case cases[] = {
      {"UPDATE SessionSessionTypes SET TotalCosts = 425 WHERE Type = 'R'",
       "The record was changed by another user after it was read", "R 425; R 425, D 250"},
      {"DELETE FROM SessionSessionTypes WHERE Type = 'R'",
       "The record was deleted by another user after it was read", "D 250; D 250"},
  };
  // A D type is added so that after the other copy deletes R, a row remains for the list to land
  // on.
  camp.AddSessionType(week1, "D", "Day", 0, 250);
  OpenOnWeek1();
  LeaveDescription();
  TADOTable* types = SQLDataModule->tSessionSessionTypes;
  // Lists the current row first, then walks every row from First. For the first case this gives "R
  // 425;" + " R 425" + ", D 250": R was added in SetUp and D afterwards. The walk leaves the
  // cursor at the end, so each case locates R again.
  const auto listed = [types] {
    const auto line = [types] {
      return types->FieldByName("Type")->AsString() + " " + types->FieldByName("TotalCosts")->AsString();
    };
    String text = line() + ";";
    // RecNo is 1 on the first row, so the first entry is preceded by a space and every later one
    // by ", ".
    for (types->First(); !types->Eof(); types->Next()) text += String(types->RecNo() > 1 ? ", " : " ") + line();
    return text;
  };
  // The cases run in order on the same data. The first case's refused reprice leaves R at 425,
  // which the second case then deletes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.otherCopy);
    ASSERT_TRUE(types->Locate("Type", Variant("R"), {}));
    // The fixture's connection plays the other copy: the form's table still holds R as it was
    // read.
    camp.Execute(c.otherCopy);
    form->VtCalcEdit2->SetValue(500);
    form->VtCalcEdit3->SetValue(0);
    String reason;
    // If no exception is thrown, reason stays empty. Finding the expected reason in an empty
    // string gives npos, so the check below fails.
    try {
      form->BitBtn3Click(form->BitBtn3);
    } catch (const Exception& e) {
      reason = e.Message();
    }
    EXPECT_NE(reason.find(c.reason), String::npos) << reason;
    // After the refusal the types table is in browse, not left in edit with the typed prices.
    EXPECT_EQ(types->State(), dsBrowse);
    EXPECT_EQ(listed(), c.listed);
    // Neither case may leave the typed price of 500 stored on any row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SessionSessionTypes WHERE TotalCosts = 500"), 0);
  }
}

TEST_F(AddEditSessionsTest, ImportingTheTypesIsWholeOrNotAtAll) {
  OpenOnWeek1();
  LeaveDescription();
  // The trigger aborts only the R insert. Whatever the import writes before that, such as removing
  // the old rows or adding D, must be undone with it.
  camp.Execute("CREATE TRIGGER fail BEFORE INSERT ON SessionSessionTypes WHEN NEW.Type = 'R' "
               "BEGIN SELECT RAISE(ABORT, 'injected'); END");
  vt::DialogResponder responder;
  responder.Answer(mrYes);
  // The failure reaches the caller as an exception rather than being swallowed.
  EXPECT_THROW(form->BitBtn4Click(form->BitBtn4), Exception);
  EXPECT_EQ(Types(week1), "R,Resident,4,400,;");
  EXPECT_EQ(SQLDataModule->tSessionSessionTypes->State(), dsBrowse);
  // The form's table shows the one stored type again, not a half-imported list.
  EXPECT_EQ(SQLDataModule->tSessionSessionTypes->RecordCount(), 1);
}

TEST_F(AddEditSessionsTest, RoomsAreAddedWithAllPlacesFreeAndIncompleteInputIsRefused) {
  OpenOnWeek1();
  LeaveDescription();
  form->PageControl1->SetActivePage(form->TabSheet3);
  struct Case {
    const char* hotel;
    const char* number;
    int size;
  };
  // Each case leaves out one input: the hotel, the room number, or a size above 0.
  for (const Case& c : {Case{"", "101", 2}, Case{"Inn", "", 2}, Case{"Inn", "101", 0}}) {
    form->Edit1->SetText(c.hotel);
    form->Edit2->SetText(c.number);
    form->VtCalcEdit1->SetValue(c.size);
    vt::DialogResponder responder;
    responder.Answer(mrOk);
    form->BitBtn2Click(form->BitBtn2);
    EXPECT_EQ(responder.Last().Text, "Please fill out all room information.");
    EXPECT_EQ(responder.Last().Caption, "Error");
    // After each refusal the focus returns to the hotel field, the first of the room inputs.
    EXPECT_EQ(Screen->ActiveControl(), form->Edit1);
  }
  // Nothing is written to either room table by any refused case.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Rooms") + Count("SELECT COUNT(*) FROM CoachesRooms"), 0);

  form->Edit1->SetText("Inn");
  form->Edit2->SetText("101");
  form->VtCalcEdit1->SetValue(3);
  form->BitBtn2Click(form->BitBtn2);
  // The inputs are not cleared after an add, so the same click adds a second identical room.
  // Duplicate hotel and room numbers are accepted.
  form->BitBtn2Click(form->BitBtn2);  // the inputs stay: a second like room
  // Checked, the add goes to CoachesRooms (the chaperone rooms) instead of Rooms. It stays checked
  // for the refused cases below.
  form->CheckBox2->SetChecked(true);
  form->VtCalcEdit1->SetValue(2);
  form->BitBtn2Click(form->BitBtn2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Rooms WHERE SessionID = " + IntToStr(week1) +
                  " AND HotelName = 'Inn' AND RoomNumber = '101' AND NumberInRoom = 3 AND NumberAvailable = 3"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CoachesRooms WHERE NumberInRoom = 2 AND NumberAvailable = 2"), 1);
  // DBGrid3 lists the session's rooms and DBGrid1 its chaperone rooms, each refreshed after its
  // add.
  EXPECT_EQ(form->DBGrid3->DataSource()->DataSet()->RecordCount(), 2);
  EXPECT_EQ(form->DBGrid1->DataSource()->DataSet()->RecordCount(), 1);

  // A size below nobody or past 32 bits: refused with its reason, nothing half-made left behind
  // and never a wrapped number stored.
  const struct {
    const char* size;
    const char* refusal;
  } refused[] = {{"-3", "Number In Room cannot be negative."},
                 {"99999999999", "99999999999 is not a whole number from -2147483648 to 2147483647"}};
  for (const auto& c : refused) {
    form->VtCalcEdit1->SetText(c.size);
    // Starts as "taken" so that a size accepted without an exception fails the comparison with the
    // expected refusal.
    String message = "taken";
    try {
      form->BitBtn2Click(form->BitBtn2);
    } catch (const Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, c.refusal) << c.size;
    // CheckBox2 is still checked, so these sizes go to the chaperone rooms. The table must return
    // to browse and keep its single row.
    EXPECT_EQ(SQLDataModule->qCRooms->State(), dsBrowse) << c.size;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CoachesRooms"), 1) << c.size;
  }
}

TEST_F(AddEditSessionsTest, DeletingARoomTakesItsOccupantsOutOfItOnly) {
  const int room = camp.AddRoom(week1, "Inn", "101", 2);
  const int other = camp.AddRoom(week1, "Inn", "102", 2);
  // The last argument makes this a chaperone room, stored in CoachesRooms; Rooms holds only the
  // first two.
  const int coachRoom = camp.AddRoom(week1, "Inn", "C1", 2, true);
  const int ann = camp.AddAttendee("Ann", "Kid");
  const int bob = camp.AddAttendee("Bob", "Kid");
  camp.AddEnrolment(week1, ann, "R", room);
  camp.AddEnrolment(week1, bob, "R", other);
  const int cy = camp.AddChaperone("Cy", "Coach");
  camp.AddChaperoneEnrolment(week1, cy, "R", coachRoom);
  OpenOnWeek1();
  LeaveDescription();
  TADOQuery* rooms = SQLDataModule->qRooms;
  ASSERT_TRUE(rooms->Locate("RoomID", Variant(room), {}));
  {
    vt::DialogResponder responder;
    responder.Answer(mrNo);
    form->BitBtn6Click(form->BitBtn6);
    EXPECT_EQ(responder.Last().Text, "Are you sure you want to delete this Room?");
    // No must keep all rooms, so Rooms still counts 2.
    EXPECT_EQ(responder.Last().Caption, "Comfirm delete");
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Rooms"), 2);
  {
    vt::DialogResponder responder;
    // Two Yes answers are queued: one for deleting the located room (BitBtn6) and one for deleting
    // the current chaperone room (BitBtn5).
    responder.Answer(mrYes).Answer(mrYes);
    form->BitBtn6Click(form->BitBtn6);
    form->BitBtn5Click(form->BitBtn5);
  }
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Rooms WHERE RoomID = " + IntToStr(room)), 0);
  // The occupant of the deleted room is left without a room, but the enrolment itself stays.
  EXPECT_TRUE(camp.Value("SELECT RoomID FROM AttendeeSession WHERE CamperID = " + IntToStr(ann)).IsNull());
  // The occupant of the other room keeps it: a delete clears only the deleted room's occupants.
  EXPECT_EQ(Count("SELECT RoomID FROM AttendeeSession WHERE CamperID = " + IntToStr(bob)), other);
  EXPECT_TRUE(camp.Value("SELECT RoomID FROM ChaperoneSession WHERE ChaperoneID = " + IntToStr(cy)).IsNull());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CoachesRooms"), 0);
  // The rooms query is refreshed after the delete and lists the one remaining room.
  EXPECT_EQ(rooms->RecordCount(), 1);

  // An empty list: nothing is asked.
  vt::DialogResponder responder;
  // With the chaperone rooms empty, BitBtn5 asks nothing, so the responder records no box.
  form->BitBtn5Click(form->BitBtn5);
  EXPECT_TRUE(responder.Shown().empty());
}

// Session 1 edited and left, then session 2 opened: its Rooms tab lists its own rooms at once,
// and a delete takes only a room of that session as stored now.
TEST_F(AddEditSessionsTest, TheRoomsTabShowsTheEditedSessionsRoomsAndDeletesOnlyThose) {
  const int week2 = camp.AddSession("Week 2", EncodeDate(2030, 6, 9), EncodeDate(2030, 6, 14));
  camp.AddSessionType(week2, "R", "Resident", 4, 400);
  camp.AddRoom(week1, "Inn", "101", 2);
  const int room201 = camp.AddRoom(week2, "Inn", "201", 2);
  const int room202 = camp.AddRoom(week2, "Inn", "202", 2);
  const int ann = camp.AddAttendee("Ann", "Kid");
  camp.AddEnrolment(week2, ann, "R", room201);
  // week2 and its rooms were added after Start, so qSessions is reopened to include them.
  vt::Reopen(SQLDataModule->qSessions);
  OpenOnWeek1();
  LeaveDescription();
  // week1 is edited and closed with Done first. The rooms query then holds week1's rooms, and the
  // test checks they are not shown for week2.
  form->BitBtn1Click(form->BitBtn1);
  TADOQuery* sessions = SQLDataModule->qSessions;
  ASSERT_TRUE(sessions->Locate("SessionID", Variant(week2), {}));
  sessions->Edit();
  form->Show();
  vt::ProcessEventsUntilIdle();
  form->PageControl1->SetActivePage(form->TabSheet3);
  TADOQuery* rooms = SQLDataModule->qRooms;
  const auto listed = [&] {
    String numbers;
    for (rooms->First(); !rooms->Eof(); rooms->Next()) numbers += rooms->FieldByName("RoomNumber")->AsString() + " ";
    rooms->First();
    return numbers;
  };
  // Only week2's rooms appear, as soon as the Rooms tab is shown.
  EXPECT_EQ(listed(), "201 202 ");

  // Another copy deleted room 202: deleting it here says so and deletes nothing else.
  camp.Execute("DELETE FROM Rooms WHERE RoomID = " + IntToStr(room202));
  // The form's query still holds room 202, so it can be located although it is gone from the
  // database.
  ASSERT_TRUE(rooms->Locate("RoomID", Variant(room202), {}));
  String reason;
  {
    vt::DialogResponder responder;
    responder.Answer(mrYes);
    try {
      form->BitBtn6Click(form->BitBtn6);
    } catch (const Exception& e) {
      reason = e.Message();
    }
  }
  // The delete of a room gone from the database reports that and saves nothing.
  EXPECT_EQ(reason, "This Room was deleted by another user: nothing was saved.");
  EXPECT_EQ(listed(), "201 ");
  // The two rooms left are week1's 101 and week2's 201: the delete removed nothing else.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Rooms"), 2);
  // The occupant of room 201 keeps it.
  EXPECT_EQ(Count("SELECT RoomID FROM AttendeeSession WHERE CamperID = " + IntToStr(ann)), room201);
  // The session row is cancelled and the form closed so the edit ends before teardown.
  sessions->Cancel();
  form->Close();
}

TEST_F(AddEditSessionsTest, ARoomCannotBeMadeSmallerThanItsOccupants) {
  const int room = camp.AddRoom(week1, "Inn", "101", 4);
  for (const char* name : {"Ann", "Bob"}) camp.AddEnrolment(week1, camp.AddAttendee(name, "Kid"), "R", room);
  // NumberAvailable is set to match the two occupants: 4 places minus 2 people leaves 2 free.
  camp.Execute("UPDATE Rooms SET NumberAvailable = 2");
  OpenOnWeek1();
  LeaveDescription();
  TADOQuery* rooms = SQLDataModule->qRooms;
  // The room row is edited directly; the check runs when it is posted.
  rooms->Edit();
  rooms->FieldByName("NumberInRoom")->SetAsInteger(1);
  try {
    rooms->Post();
    ADD_FAILURE() << "a room smaller than its occupants was posted";
  } catch (const Exception& e) {
    // The message names the 2 occupants; a size of 1 would leave fewer places than people.
    EXPECT_EQ(e.Message(), "This room has 2 people in it: Number In Room cannot be less.");
  }
  rooms->Cancel();
  // NumberInRoom * 10 + NumberAvailable packs both values into one integer. 42 means size 4 with 2
  // free, both unchanged.
  EXPECT_EQ(Count("SELECT NumberInRoom * 10 + NumberAvailable FROM Rooms"), 42);
  rooms->Edit();
  rooms->FieldByName("NumberInRoom")->SetAsInteger(3);
  rooms->Post();
  // A size of 3 is accepted, and the free places follow: 3 - 2 occupants = 1, read back as 31.
  EXPECT_EQ(Count("SELECT NumberInRoom * 10 + NumberAvailable FROM Rooms"), 31);
}

// Every date edit refuses an impossible date typed over a stored one when it is left; Esc shows
// the stored date again and Done keeps it.
TEST_F(AddEditSessionsTest, AnImpossibleDateOverAStoredOneIsRefusedAndTheStoredDateKept) {
  const TDateTime stored = EncodeDate(2030, 6, 2);
  // All five date columns get the same stored date, written as the day number FloatToStr gives.
  camp.Execute("UPDATE Sessions SET BeginDate = " + FloatToStr(stored) + ", EndDate = " + FloatToStr(stored) +
               ", CheckInDate = " + FloatToStr(stored) + ", CheckOutDate = " + FloatToStr(stored) +
               ", BalanceDueDate = " + FloatToStr(stored));
  const struct {
    TDBDateEdit* edit;
    const char* column;
  } dates[] = {{form->DBDateEdit1, "BeginDate"}, {form->DBDateEdit2, "EndDate"}, {form->DBDateEdit3, "CheckInDate"},
               {form->DBDateEdit4, "CheckOutDate"}, {form->DBDateEdit5, "BalanceDueDate"}};
  for (const auto& date : dates) {
    SCOPED_TRACE(date.column);
    // The session is opened again for each date, because the previous iteration's Done ended the
    // edit.
    OpenOnWeek1();
    const String shown = date.edit->Text();
    vt::DialogResponder responder;
    // OK is queued for the date error. Only one box may be shown, as the check below asserts.
    responder.Answer(mrOk).Answer(mrYes);
    vt::test::LeaveWithAnImpossibleDate(date.edit);
    ASSERT_EQ(responder.Shown().size(), 1u);
    EXPECT_NE(responder.Last().Text.find("is not a valid date"), String::npos) << responder.Last().Text;
    // Refusing the date keeps the focus in the date edit, so the impossible text cannot be left
    // behind unnoticed.
    EXPECT_TRUE(date.edit->Focused()) << "the focus stays in the date";
    // Esc shows the stored date again. Done must then store that date, not the typed text.
    vt::SendKey(date.edit, VK_ESCAPE);
    EXPECT_EQ(date.edit->Text(), shown);
    form->BitBtn1Click(form->BitBtn1);
    EXPECT_EQ(camp.Value(String("SELECT ") + date.column + " FROM Sessions").AsDouble(), stored);
  }
}

TEST_F(AddEditSessionsTest, TheZipFillsCityAndStateOnlyWhenItIsListed) {
  camp.Insert("ZipCodes", {{"Zip", "12345"}, {"City", "Springfield"}, {"State", "IL"}});
  // The zip table is reopened so the look-up sees the row inserted through the fixture's
  // connection.
  SQLDataModule->tZipCodes->Close();
  SQLDataModule->tZipCodes->Open();
  OpenOnWeek1();
  LeaveDescription();
  TADOQuery* sessions = SQLDataModule->qSessions;
  struct Case {
    const char* zip;
    const char* city;
  };
  // An unlisted zip leaves the city as it was. A 9-digit zip whose first five digits match a
  // listed zip fills the city.
  for (const Case& c : {Case{"99999", "Old Town"}, Case{"123456789", "Springfield"}}) {
    // The city is reset before each case, so the first case shows "Old Town" kept rather than
    // filled by something else.
    sessions->FieldByName("LocationCity")->SetAsString("Old Town");
    form->GDBMaskEdit5->SetFocus();
    vt::TypeText(form->GDBMaskEdit5, c.zip);
    vt::SendKey(form->GDBMaskEdit5, VK_RETURN);
    vt::ProcessEventsUntilIdle();
    EXPECT_EQ(sessions->FieldByName("LocationCity")->AsString(), c.city) << c.zip;
    // Enter in the zip moves the focus to the Balance Due Date, whether or not the zip was found.
    EXPECT_EQ(Screen->ActiveControl(), form->DBDateEdit5) << "Enter in the zip goes on to the Balance Due Date";
  }
  // The state is filled with the city by the listed zip of the second case.
  EXPECT_EQ(sessions->FieldByName("LocationState")->AsString(), "IL");
}

TEST_F(AddEditSessionsTest, CaptionsFromTheNounsAndTheChaperoneRoomGridsWidths) {
  OpenOnWeek1();
  // With no plural noun stored, the caption set at design time stays.
  EXPECT_EQ(form->Caption(), "Sessions") << "a null plural keeps the design's caption";
  EXPECT_EQ(form->CheckBox2->Caption(), "Chaperone Room?");
  form->Close();
  // The noun settings are changed through the fixture's connection, then qCoSYS is reopened so the
  // form can read them.
  camp.Execute("UPDATE CoSys SET Sessions = 'Camp', SessionsP = 'Camps', Chaperones = 'Coach', Attendees = 'Camper'");
  SQLDataModule->qCoSYS->Close();
  SQLDataModule->qCoSYS->Open();
  form->Show();
  // FormActivate is called directly so the captions are rebuilt from the nouns just stored.
  form->FormActivate(form);
  // The caption becomes the company name, a dash and the singular session noun.
  EXPECT_EQ(form->Caption(), "Acme Camps - Camp");
  EXPECT_EQ(form->CheckBox2->Caption(), "Coach Room?");
  EXPECT_EQ(form->Panel6->Caption(), "Coach Rooms");
  EXPECT_EQ(form->Panel7->Caption(), "Camper Rooms");

  // A column width changed in code stands in for a user resize. The mouse-up handler is what
  // writes widths to the program's ini file.
  form->DBGrid1->Columns()->Items(1)->SetWidth(140);
  form->DBGrid1MouseUp(form->DBGrid1, mbLeft, {}, 0, 0);
  // The width is stored under section "23", keyed by the column's field name.
  EXPECT_EQ(TIniFile(ProgramIni()).ReadInteger("23", form->DBGrid1->Columns()->Items(1)->FieldName(), 0), 140);
  // A new form built from scratch reads the stored width back, so the width outlasts the dialog.
  TAddEditSessionsForm next(nullptr);
  EXPECT_EQ(next.DBGrid1->Columns()->Items(1)->Width(), 140);
}

// Each room list shows all its columns whole, so a room's places are seen without scrolling
// sideways (a right-aligned number in a column cut at its right shows nothing).
TEST_F(AddEditSessionsTest, EachRoomListShowsAllItsColumnsWhole) {
  camp.AddRoom(week1, "Inn", "101", 4);
  camp.AddRoom(week1, "Inn", "C1", 2, true);
  OpenOnWeek1();
  LeaveDescription();
  form->PageControl1->SetActivePage(form->TabSheet3);
  vt::ProcessEventsUntilIdle();
  for (TDBGrid* grid : {form->DBGrid3, form->DBGrid1}) {
    ASSERT_EQ(grid->Columns()->Count(), 4);
    // All 4 columns fit in the visible area of each grid, so no sideways scroll is needed to see
    // the number columns.
    EXPECT_EQ(grid->VisibleColCount(), 4) << grid->Name();
  }
}

// What a screen reader says and what the eye sees on the first page: each field is named by the
// label on its left, and no field runs under a neighbouring label.
TEST_F(AddEditSessionsTest, TheFirstPageNamesEachFieldByItsOwnLabelAndNothingOverlaps) {
  OpenOnWeek1();
  const std::pair<TWinControl*, const char*> named[] = {
      {form->DBEdit3, "Location"}, {form->DBEdit4, "Address"}, {form->DBEdit5, "City"},
      {form->DBEdit6, "State"},    {form->GDBMaskEdit5, "Zip"}, {form->DBDateEdit5, "Balance Due Date"}};
  // Each field's accessible name is the text of the label to its left, as a screen reader would
  // announce it.
  for (const auto& [field, label] : named)
    EXPECT_EQ(field->Widget()->accessibleName().toStdString(), label) << field->Name();
  TTabSheet* page = form->TabSheet1;
  // Every pair of controls on the first page is compared once (j starts after i).
  for (int i = 0; i < page->ControlCount(); ++i)
    for (int j = i + 1; j < page->ControlCount(); ++j) {
      const TControl* a = page->Controls(i);
      const TControl* b = page->Controls(j);
      // Two rectangles overlap only when each one starts before the other ends, on both axes. The
      // comparisons are strict, so controls that merely touch do not count: one spanning Left 10
      // to 30 and one starting at 30 give 30 < 30, which is false.
      const bool overlap = a->Left() < b->Left() + b->Width() && b->Left() < a->Left() + a->Width() &&
                           a->Top() < b->Top() + b->Height() && b->Top() < a->Top() + a->Height();
      EXPECT_FALSE(overlap) << a->Name() << " and " << b->Name();
    }
  form->Close();
}

}  // namespace
