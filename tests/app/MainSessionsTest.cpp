// Three sessions in one camp, the current one moved every way the office moves it: the room and
// team pages list that session only, a room or team of another session is refused, the team
// builder takes "On Each Team" below 1 as 0 and ends, and a random mix of every room and team
// command keeps each room's free places, and each stay's room and team, right.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "app/About.h"
#include "app/ProgramIni.h"
#include "app/RoomPlaces.h"
#include "app/SQLData.h"
#include "app/Startup.h"
#include "app/forms/AddEditSessions.h"
#include "app/forms/Main.h"
#include "app/forms/TeamMembership.h"
#include "components/edits/CurrEdit.h"
#include "db/Fields.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "tests/fixtures/CampFixture.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/grids/DBGrids.h"
#include "ui/testing/UiTesting.h"

namespace {

// Sessions "Alpine" and "Beach" (active) and "Bayou" (inactive), each with the types S (two to a
// room) and R (four), two rooms of 2, one of 4, a chaperone room of 2, a league of every grade and
// a team. Positions G and F, one of each on a team. Some attendees are enrolled in two sessions.
class ThreeSessions : public ::testing::Test {
protected:
  void SetUp() override {
    // Every data set and form used below is made by StartVantrel in Start, so SetUp only writes
    // rows to the file.
    vt::EnsureTestApplication();
    camp.UseProgramFolder();
    camp.AddCompany("Acme Camps");
    // Positions are replaced by exactly G and F, one of each per team, so the team builder forms
    // one group per position.
    camp.Execute("DELETE FROM Positions");
    camp.Execute("INSERT INTO Positions (APosition, NumberOnTeam) VALUES ('G', 1), ('F', 1)");
    const char* const names[] = {"Alpine", "Beach", "Bayou"};
    for (int s = 0; s < 3; ++s) {
      // Sessions start on days 2, 9 and 16 and end five days later, so a Begin Date search on day
      // 9 finds only Beach.
      const int id = camp.AddSession(names[s], EncodeDate(2030, 6, 2 + 7 * s), EncodeDate(2030, 6, 7 + 7 * s));
      sessions.push_back(id);
      // Bayou gets 0 and the others -1, which gives the active and inactive split that the status
      // filter moves rely on.
      camp.Execute("UPDATE Sessions SET Location = '" + String(names[s]) + "', SessionActive = " +
                   (s == 2 ? "0" : "-1") + " WHERE SessionID = " + IntToStr(id));
      camp.AddSessionType(id, "S", "Suite", 2);
      camp.AddSessionType(id, "R", "Resident", 4);
      // Each session gets rooms named after it: 1 and 2 with two places, 4 with four places, and C
      // as a chaperone room of 2.
      for (const char* room : {"1", "2"}) camp.AddRoom(id, "Inn", names[s] + String(room), 2);
      camp.AddRoom(id, "Inn", names[s] + String("4"), 4);
      camp.AddRoom(id, "Inn", names[s] + String("C"), 2, true);
      // The league spans grades 1 to 12 and so covers every grade given below, 3 to 7.
      camp.Insert("Leagues", {{"SessionID", id}, {"LeagueName", "Open"}, {"AddBy", "Grade"},
                              {"BeginRange", 1}, {"EndRange", 12}});
      camp.AddTeam(id, "Open", names[s] + String("Team"));
    }
    // Kid i goes to session i % 3 with type S when i is odd and R otherwise, and plays F when i %
    // 3 is 0 (kids 0, 3, 6, 9, 12) and G otherwise.
    for (int i = 0; i < 15; ++i) {
      const int kid = camp.Insert("Attendees", {{"LastName", "Kid" + IntToStr(i)}, {"FirstName", "Zoë"},
                                                {"DOB", EncodeDate(2015 + i % 4, 1 + i % 12, 1)},
                                                {"Grade", 3 + i % 5}, {"NormalPosition", i % 3 ? "G" : "F"}});
      camp.AddEnrolment(sessions[i % 3], kid, i % 2 ? "S" : "R");
      // Kids 0, 4, 8 and 12 are also enrolled in the next session. That gives Alpine 6 enrolments,
      // Beach 7 and Bayou 6.
      if (i % 4 == 0) camp.AddEnrolment(sessions[(i + 1) % 3], kid, "S");
    }
    // Six chaperones, two per session, all enrolled as type S.
    for (int i = 0; i < 6; ++i)
      camp.AddChaperoneEnrolment(sessions[i % 3], camp.AddChaperone("Coach" + IntToStr(i), "O'Neil"), "S");
  }
  // Every component is destroyed and the global pointers are cleared, so the next test's
  // StartVantrel builds fresh forms and no test reaches a form destroyed here.
  void TearDown() override {
    Application->DestroyComponents();
    MainForm = nullptr;
    AboutForm = nullptr;
    SQLDataModule = nullptr;
  }

  // The window opens on TabSheet3, whose DBGrid5 is the Classes grid that most moves act on.
  void Start() {
    StartVantrel();
    MainForm->Show();
    MainForm->PageControl1->SetActivePage(MainForm->TabSheet3);
    vt::ProcessEventsUntilIdle();
  }

  // Returns 0 when the session list is closed or empty. The page checks treat 0 as no session:
  // blank labels and lists holding only SessionID 0.
  static int CurrentSession() {
    TADOQuery* current = SQLDataModule->qSessions;
    return current->Active() && !current->IsEmpty() ? current->FieldByName("SessionID")->AsInteger() : 0;
  }

  // Every list of the room and team pages shows rows of the current session only, the team
  // page's unassigned list only the type its radio group shows, and a page's session combo the
  // current session or nothing.
  void ExpectPagesShowTheCurrentSession(const std::string& after) {
    // Collects the current session id once, so every list and label below is compared with the
    // same value.
    TSQLDataModule* data = SQLDataModule;
    const int current = CurrentSession();
    TMainForm* main = MainForm;
    // A blank combo is allowed. Otherwise the combo must show the current session's number.
    for (TComboBox* combo : {main->ComboBox6, main->ComboBox9, main->ComboBox10, main->ComboBox12, main->ComboBox13})
      if (!combo->Text().empty()) { EXPECT_EQ(combo->Text(), IntToStr(current)) << combo->Name() << " after " << after; }
    // Beside each "Selected Session" caption, clear of it: the session's number first, then its
    // dates and description.
    const String description =
        current ? camp.Value("SELECT Description FROM Sessions WHERE SessionID = " + IntToStr(current)).AsString() : "";
    const std::pair<TLabel*, TLabel*> selected[] = {
        {main->Label27, main->LeaguesSession}, {main->Label15, main->RoomsSession},
        {main->Label21, main->ChaperoneRoomsSession}, {main->Label23, main->TeamsSession},
        {main->Label26, main->ReportsSession}};
    for (const auto& [caption, shown] : selected) {
      // Each session label must start at or right of the end of its caption, so the two do not
      // overlap.
      EXPECT_GE(shown->Left(), caption->Left() + caption->Width()) << shown->Name();
      if (!current) {
        EXPECT_EQ(shown->Caption(), "") << shown->Name() << " after " << after;
        continue;
      }
      // An rfind from position 0 is a prefix test: for session 7 the label must begin with "7 ".
      EXPECT_EQ(shown->Caption().rfind(IntToStr(current) + " ", 0), 0u) << shown->Caption() << " after " << after;
      EXPECT_NE(shown->Caption().find(description), String::npos) << shown->Caption() << " after " << after;
    }
    // Closed lists are skipped. Every row of an open list must belong to the current session.
    for (TDataSet* list : {static_cast<TDataSet*>(data->qAttendeesInRooms), static_cast<TDataSet*>(data->qAttendeesAlreadyInRooms),
                           static_cast<TDataSet*>(data->qChaperonesInRooms), static_cast<TDataSet*>(data->qChaperonesAlreadyInRooms),
                           static_cast<TDataSet*>(data->qAttendeesInTeams), static_cast<TDataSet*>(data->qAttendeesAlreadyInTeams),
                           static_cast<TDataSet*>(data->tRooms), static_cast<TDataSet*>(data->tCRooms),
                           static_cast<TDataSet*>(data->tTeams), static_cast<TDataSet*>(data->tLeagues)}) {
      if (!list->Active()) continue;
      for (int row = 1; row <= list->RecordCount(); ++row)
        EXPECT_EQ(list->FieldValueAt(row, list->FieldByName("SessionID")).AsInteger(), current)
            << list->Name() << " after " << after;
    }
    TRadioGroup* types = MainForm->RadioGroup2;
    TDataSet* unassigned = data->qAttendeesInTeams;
    // Item 0 is left unchecked. For a higher item, every unassigned attendee's type in the current
    // session must equal that item's text.
    if (types->ItemIndex() > 0 && unassigned->Active()) {
      for (int row = 1; row <= unassigned->RecordCount(); ++row) {
        EXPECT_EQ(camp.Value("SELECT SessionType FROM AttendeeSession WHERE SessionID = " + IntToStr(current) +
                             " AND CamperID = " +
                             unassigned->FieldValueAt(row, unassigned->FieldByName("CamperID")).AsString())
                      .AsString(),
                  types->Items()->Strings(types->ItemIndex()))
            << "the type filter and its radio group after " << after;
      }
    }
  }

  // Free places are size less occupants and never negative; every stay's room and team exist
  // and belong to its own session.
  void ExpectStaysAgree(const std::string& after) {
    // Each query counts rows that break a rule, so each must return 0. A room of 2 with one
    // occupant must show 1 free place. A stay's room or team must exist in its own session.
    for (const char* sql :
         {"SELECT COUNT(*) FROM Rooms r WHERE NumberAvailable < 0 OR NumberAvailable <> NumberInRoom - "
          "(SELECT COUNT(*) FROM AttendeeSession e WHERE e.RoomID = r.RoomID)",
          "SELECT COUNT(*) FROM CoachesRooms r WHERE NumberAvailable < 0 OR NumberAvailable <> NumberInRoom - "
          "(SELECT COUNT(*) FROM ChaperoneSession e WHERE e.RoomID = r.RoomID)",
          "SELECT COUNT(*) FROM AttendeeSession e WHERE RoomID Is Not Null AND NOT EXISTS "
          "(SELECT 1 FROM Rooms r WHERE r.RoomID = e.RoomID AND r.SessionID = e.SessionID)",
          "SELECT COUNT(*) FROM ChaperoneSession e WHERE RoomID Is Not Null AND NOT EXISTS "
          "(SELECT 1 FROM CoachesRooms r WHERE r.RoomID = e.RoomID AND r.SessionID = e.SessionID)",
          "SELECT COUNT(*) FROM AttendeeSession e WHERE TeamID Is Not Null AND NOT EXISTS "
          "(SELECT 1 FROM Teams t WHERE t.TeamID = e.TeamID AND t.SessionID = e.SessionID)"})
      EXPECT_EQ(camp.Value(sql).AsInteger(), 0) << sql << " after " << after;
  }

  // Reads the first column of the first row as an integer; the tests also use it to fetch single
  // ids.
  int Count(const String& sql) { return camp.Value(sql).AsInteger(); }

  vt::test::CampFixture camp;
  // Session ids in the order Alpine, Beach, Bayou, so sessions[2] is the inactive one.
  std::vector<int> sessions;
};

// Every way of moving the current session brings the room, team and league pages along.
TEST_F(ThreeSessions, EveryMoveOfTheCurrentSessionRepointsTheSessionPages) {
  Start();
  TMainForm* main = MainForm;
  TADOQuery* list = SQLDataModule->qSessions;
  struct Move {
    const char* how;
    std::function<void()> move;
  };
  // Selects the item whose text is the session's number. The change handler is then called by the
  // move itself.
  auto pickIn = [&](TComboBox* combo, int session) {
    combo->SetItemIndex(combo->Items()->IndexOf(IntToStr(session)));
  };
  const Move moves[] = {
      {"a key in the Classes grid", [&] { vt::SendKey(main->DBGrid5, VK_DOWN); }},
      {"a key back", [&] { vt::SendKey(main->DBGrid5, VK_UP); }},
      {"the Inactive status",
       [&] {
         main->RadioGroup1->SetItemIndex(1);
         main->RadioGroup1Click(main->RadioGroup1);
       }},
      {"a Location search",
       [&] {
         // The All status is set first so the search runs over every session. "Bea" matches Beach
         // but not Bayou.
         main->RadioGroup1->SetItemIndex(2);
         main->ComboBox3->SetItemIndex(1);
         main->Edit3->SetText("Bea");
         main->BitBtn7Click(main->BitBtn7);
       }},
      {"the Classes reset", [&] { main->BitBtn8Click(main->BitBtn8); }},
      {"a mouse release",
       [&] {
         // The row is located first and then the mouse-up handler is called, so the handler acts
         // on Bayou as if it had been clicked.
         list->Locate("SessionID", Variant(sessions[2]), {});
         main->DBGrid5MouseUp(main->DBGrid5, mbLeft, {}, 0, 0);
       }},
      {"the rooms combo", [&] { pickIn(main->ComboBox9, sessions[1]); main->ComboBox9Change(main->ComboBox9); }},
      {"the chaperone rooms combo", [&] { pickIn(main->ComboBox13, sessions[0]); main->ComboBox13Change(main->ComboBox13); }},
      {"the teams combo", [&] { pickIn(main->ComboBox10, sessions[2]); main->ComboBox10Change(main->ComboBox10); }},
      {"the leagues combo", [&] { pickIn(main->ComboBox6, sessions[1]); main->ComboBox6Change(main->ComboBox6); }},
      {"the reports combo", [&] { pickIn(main->ComboBox12, sessions[0]); main->ComboBox12Change(main->ComboBox12); }},
  };
  // Counts the moves that changed the session. At least 6 of the 11 must, or the page checks would
  // mostly repeat one state.
  int moved = 0;
  int before = CurrentSession();
  for (const Move& m : moves) {
    main->DBGrid5->SetFocus();
    m.move();
    vt::ProcessEventsUntilIdle();
    moved += CurrentSession() != before;
    before = CurrentSession();
    ExpectPagesShowTheCurrentSession(m.how);
    // With a session current, the room page's waiting-attendees list must be open and not merely
    // empty.
    if (CurrentSession()) { EXPECT_TRUE(SQLDataModule->qAttendeesInRooms->Active()) << m.how; }
  }
  EXPECT_GE(moved, 6) << "the moves went to other sessions";
}

// Picks in a row, after a Location search and its reset, by every route: each lands on the
// session picked, and the room page lists that session's rooms and waiting attendees. A number
// another copy deleted meanwhile is said so and the pages stay on the session they showed.
TEST_F(ThreeSessions, EveryPickLandsOnThePickedSessionAfterASearchAndItsReset) {
  // Cove exists when the window starts, so it is listed in the combos before it is deleted behind
  // the program's back.
  const int gone = camp.AddSession("Cove", EncodeDate(2030, 7, 1), EncodeDate(2030, 7, 5));
  Start();
  TMainForm* main = MainForm;
  auto sorted = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  };
  auto listed = [&](TDataSet* list, const char* column) {
    std::vector<std::string> names;
    if (list->Active())
      for (int row = 1; row <= list->RecordCount(); ++row)
        names.push_back(list->FieldValueAt(row, list->FieldByName(column)).AsString());
    return sorted(names);
  };
  // Reads straight from the file on the fixture's own connection, giving the list to compare each
  // grid against.
  auto stored = [&](const String& sql) {
    std::vector<std::string> names;
    TADOQuery rows(nullptr);
    rows.SetConnection(camp.Connection());
    rows.SQL()->Add(sql);
    rows.Open();
    for (; !rows.Eof(); rows.Next()) names.push_back(rows.Fields()->Fields(0)->AsString());
    return sorted(names);
  };
  auto pick = [&](TComboBox* combo, int session) {
    combo->SetItemIndex(combo->Items()->IndexOf(IntToStr(session)));
    // OnChange is called directly, because setting the index alone is not what the test treats as
    // a pick.
    combo->OnChange(combo);
  };
  auto pickByKeyboard = [&](TComboBox* combo, int session) {
    // The parents are climbed to the tab sheet, which is then shown, so the combo is on screen
    // when it takes focus.
    TWinControl* page = combo->Parent();  // a person first turns to the combo's page
    while (!dynamic_cast<TTabSheet*>(page)) page = page->Parent();
    main->PageControl1->SetActivePage(static_cast<TTabSheet*>(page));
    combo->SetFocus();
    // The index is set one short of the target, so the Down key itself selects the session and
    // fires the change.
    combo->SetItemIndex(combo->Items()->IndexOf(IntToStr(session)) - 1);
    vt::SendKey(combo, VK_DOWN);
  };
  auto search = [&](int field, const char* text) {
    main->ComboBox3->SetItemIndex(field);
    main->Edit3->SetText(text);
    main->BitBtn7Click(main->BitBtn7);
  };
  auto status = [&](int index) {
    main->RadioGroup1->SetItemIndex(index);
    main->RadioGroup1Click(main->RadioGroup1);
  };
  const int kAny = -1;  // not a pick: the pages show whichever session is current
  const struct {
    const char* how;
    std::function<void()> move;
    int session;
  } steps[] = {
      {"a Location search", [&] { search(1, "Bea"); }, sessions[1]},
      {"its reset", [&] { main->BitBtn8Click(main->BitBtn8); }, kAny},
      {"the rooms combo by keyboard", [&] { pickByKeyboard(main->ComboBox9, sessions[2]); }, sessions[2]},
      {"the teams combo", [&] { pick(main->ComboBox10, sessions[1]); }, sessions[1]},
      {"View Status", [&] { status(1); }, kAny},
      {"the reports combo", [&] { pick(main->ComboBox12, sessions[0]); }, sessions[0]},
      {"a key in the Classes grid", [&] { vt::SendKey(main->DBGrid5, VK_DOWN); }, kAny},
      {"another Location search and its reset", [&] { search(1, "Alp"); main->BitBtn8Click(main->BitBtn8); }, kAny},
      {"the chaperone rooms combo", [&] { pick(main->ComboBox13, sessions[2]); }, sessions[2]},
      {"the leagues combo by keyboard", [&] { pickByKeyboard(main->ComboBox6, sessions[1]); }, sessions[1]},
      {"a Begin Date search", [&] { search(0, DateToStr(EncodeDate(2030, 6, 9)).c_str()); }, sessions[1]},
      {"the rooms combo", [&] { pick(main->ComboBox9, sessions[0]); }, sessions[0]},
  };
  // SCOPED_TRACE names the step in every failure inside the loop.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.how);
    step.move();
    vt::ProcessEventsUntilIdle();
    const int current = CurrentSession();
    // Steps marked kAny only require the room lists to match whichever session is current.
    if (step.session != kAny) { EXPECT_EQ(current, step.session); }
    const String id = IntToStr(current);
    EXPECT_EQ(listed(SQLDataModule->tRooms, "RoomNumber"),
              stored("SELECT RoomNumber FROM Rooms WHERE SessionID = " + id));
    // A session's waiting attendees are its enrolments with no room, listed by last name.
    EXPECT_EQ(listed(SQLDataModule->qAttendeesInRooms, "LastName"),
              stored("SELECT a.LastName FROM AttendeeSession e JOIN Attendees a ON a.CamperID = e.CamperID "
                     "WHERE e.RoomID IS NULL AND e.SessionID = " + id));
  }

  camp.Execute("DELETE FROM Sessions WHERE SessionID = " + IntToStr(gone));
  // The responder answers OK to the one message expected.
  vt::DialogResponder responder;
  responder.Answer(mrOk);
  // The last step left Alpine current. Picking Cove must show one message, keep Alpine, keep its
  // rooms listed, and drop Cove from the combo.
  pick(main->ComboBox9, gone);
  ASSERT_EQ(responder.Shown().size(), 1u);
  EXPECT_EQ(responder.Last().Text, "Session " + IntToStr(gone) + " no longer exists.");
  EXPECT_EQ(CurrentSession(), sessions[0]);
  EXPECT_EQ(listed(SQLDataModule->tRooms, "RoomNumber"),
            stored("SELECT RoomNumber FROM Rooms WHERE SessionID = " + IntToStr(sessions[0])));
  EXPECT_EQ(main->ComboBox9->Items()->IndexOf(IntToStr(gone)), -1);
}

TEST_F(ThreeSessions, ARoomOrTeamOfAnotherSessionIsRefusedAndNothingIsWritten) {
  Start();
  // Count reads the first column, here the lowest CamperID enrolled in Alpine.
  const int ann = Count("SELECT CamperID FROM AttendeeSession WHERE SessionID = " + IntToStr(sessions[0]) +
                        " ORDER BY CamperID LIMIT 1");
  // A Beach room is used for an Alpine stay, so the room belongs to another session than the stay.
  const int beachRoom = Count("SELECT RoomID FROM Rooms WHERE SessionID = " + IntToStr(sessions[1]) + " LIMIT 1");
  const int beachTeam = Count("SELECT TeamID FROM Teams WHERE SessionID = " + IntToStr(sessions[1]));
  const String stays = "SELECT COUNT(*) FROM AttendeeSession WHERE RoomID Is Not Null OR TeamID Is Not Null";
  // Both calls must throw: the room and the team belong to Beach while the stay belongs to Alpine.
  EXPECT_THROW(vt::TakePlace(camp.Connection(), vt::kAttendeeRooms, beachRoom, sessions[0], ann), Exception);
  EXPECT_THROW(vt::MoveToTeam(IntToStr(sessions[0]), {ann}, "", IntToStr(beachTeam)), Exception);
  // No stay had a room or team after SetUp, so 0 shows that neither refused call wrote one.
  EXPECT_EQ(Count(stays), 0);
  // The room still has 2 free places, its full size, so no place was taken.
  EXPECT_EQ(Count("SELECT NumberAvailable FROM Rooms WHERE RoomID = " + IntToStr(beachRoom)), 2);
}

// "On Each Team" whose whole part is 0 puts the focus on the edit in both modes and writes
// nothing; a number beyond the integers makes one team of each group, or the factor message.
TEST_F(ThreeSessions, OnEachTeamBelowOneOrHugeNeitherLoopsNorMakesEmptyTeams) {
  Start();
  MainForm->PageControl1->SetActivePage(MainForm->TabSheet6);
  const String teams = "SELECT COUNT(*) FROM Teams";
  const int before = Count(teams);
  // Mode 0 and mode 1 each get 0.4, whose whole part is 0. Neither may show a dialog or add a
  // team.
  for (int mode : {0, 1}) {
    MainForm->ComboBox11->SetItemIndex(mode);
    MainForm->RadioGroup2Click(MainForm->RadioGroup2);
    MainForm->VtCalcEdit1->SetText("0.4");
    vt::DialogResponder responder;
    MainForm->BitBtn13Click(MainForm->BitBtn13);
    EXPECT_TRUE(responder.Shown().empty());
    EXPECT_EQ(Count(teams), before) << "mode " << mode;
  }
  MainForm->ComboBox11->SetItemIndex(1);
  MainForm->RadioGroup2Click(MainForm->RadioGroup2);
  // 1e12 is beyond the integers, and mode 1 must answer with the factor message instead.
  MainForm->VtCalcEdit1->SetValue(1e12);
  {
    vt::DialogResponder responder;
    responder.Answer(mrOk);
    MainForm->BitBtn13Click(MainForm->BitBtn13);
    ASSERT_EQ(responder.Shown().size(), 1u);
    // 44 is the length of the message's fixed start, trailing space included.
    EXPECT_EQ(responder.Last().Text.substr(0, 44), "The number on each Team must be a factor of ");
  }
  EXPECT_EQ(Count(teams), before);
  MainForm->ComboBox11->SetItemIndex(0);
  MainForm->RadioGroup2Click(MainForm->RadioGroup2);
  // The same value in mode 0 must make one team per position group, here two.
  MainForm->BitBtn13Click(MainForm->BitBtn13);
  EXPECT_EQ(Count(teams), before + 2) << "one team of G and one of F";
  // Only the three teams made in SetUp may be empty, so both new teams got members.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Teams t WHERE NOT EXISTS (SELECT 1 FROM AttendeeSession e WHERE e.TeamID = "
                  "t.TeamID)"),
            3)
      << "only the three teams made by hand are empty";
  ExpectStaysAgree("the runs");
}

TEST_F(ThreeSessions, DeletingEveryTeamOfASessionLeavesTheMembersGridEmpty) {
  Start();
  MainForm->PageControl1->SetActivePage(MainForm->TabSheet6);
  // For each button a Yes is queued for its question. Afterwards the members list must be closed
  // or empty, and the pages must still show one session.
  for (TBitBtn* button : {MainForm->BitBtn15, MainForm->BitBtn43}) {
    vt::DialogResponder responder;
    responder.Answer(mrYes);
    button->Click();
    TDataSet* members = SQLDataModule->qAttendeesAlreadyInTeams;
    EXPECT_TRUE(!members->Active() || members->IsEmpty()) << button->Caption();
    ExpectPagesShowTheCurrentSession(button->Caption());
  }
}

// A random mix of every move and every room and team command, with a failure injected for a
// while part way: after every step the stays agree and the pages show one session.
TEST_F(ThreeSessions, ARandomMixOfCommandsKeepsEveryStayInItsOwnSession) {
  Start();
  TMainForm* main = MainForm;
  TSQLDataModule* data = SQLDataModule;
  // The fixed seed makes every run take the same 300 steps, so a failing step repeats.
  std::mt19937 random(25);
  // Moves to a random record of an open, non-empty list and does nothing otherwise.
  auto pick = [&](TDataSet* list) {
    if (list->Active() && !list->IsEmpty()) list->SetRecNo(1 + int(random() % unsigned(list->RecordCount())));
  };
  auto pickItem = [&](TComboBox* combo) {
    if (combo->Items()->Count() > 0) combo->SetItemIndex(int(random() % unsigned(combo->Items()->Count())));
  };
  using Handler = void (TMainForm::*)(TObject*);
  // Fourteen room and team handlers, each called with the main window as sender.
  const Handler commands[] = {
      &TMainForm::BitBtn21Click, &TMainForm::BitBtn20Click, &TMainForm::BitBtn55Click, &TMainForm::BitBtn23Click,
      &TMainForm::BitBtn53Click, &TMainForm::BitBtn52Click, &TMainForm::BitBtn56Click, &TMainForm::BitBtn54Click,
      &TMainForm::BitBtn13Click, &TMainForm::BitBtn24Click, &TMainForm::BitBtn17Click, &TMainForm::BitBtn26Click,
      &TMainForm::BitBtn43Click, &TMainForm::BitBtn15Click};
  // Values below 1, fractional, whole and beyond the integers, so the team builder sees each case.
  const double onEachTeam[] = {0.5, 1, 2, 2.7, 4, 1e12};
  const std::vector<std::function<void()>> moves = {
      [&] { vt::SendKey(main->DBGrid5, random() % 2 ? VK_DOWN : VK_UP); },
      [&] {
        pick(data->qSessions);
        main->DBGrid5MouseUp(main->DBGrid5, mbLeft, {}, 0, 0);
      },
      [&] {
        main->RadioGroup1->SetItemIndex(int(random() % 3));
        main->RadioGroup1Click(main->RadioGroup1);
      },
      [&] {
        main->ComboBox3->SetItemIndex(1);
        main->Edit3->SetText(random() % 2 ? "B" : "A");
        main->BitBtn7Click(main->BitBtn7);
      },
      [&] {
        const std::pair<TComboBox*, Handler> combos[] = {
            {main->ComboBox6, &TMainForm::ComboBox6Change}, {main->ComboBox9, &TMainForm::ComboBox9Change},
            {main->ComboBox10, &TMainForm::ComboBox10Change}, {main->ComboBox12, &TMainForm::ComboBox12Change},
            {main->ComboBox13, &TMainForm::ComboBox13Change}};
        const auto& [combo, change] = combos[random() % 5];
        pickItem(combo);
        (main->*change)(combo);
      },
      [&] {
        if (main->RadioGroup2->Items()->Count() > 0) {
          main->RadioGroup2->SetItemIndex(int(random() % unsigned(main->RadioGroup2->Items()->Count())));
          main->RadioGroup2Click(main->RadioGroup2);
        }
      },
  };
  bool deletedASession = false;
  int mostInRooms = 0;
  int mostOnTeams = 0;
  // The loop stops at the first failed check, so one broken state does not flood the output.
  for (int step = 0; step < 300 && !HasFailure(); ++step) {
    // From step 120 to step 199, updates of stays whose CamperID % 5 is 2 (for example 2, 7, 12)
    // abort. Commands fail part way, and the checks after each step cover those failures.
    if (step == 120)
      camp.Execute("CREATE TRIGGER fail BEFORE UPDATE ON AttendeeSession WHEN NEW.CamperID % 5 = 2 "
                   "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    if (step == 200) camp.Execute("DROP TRIGGER fail");
    vt::DialogResponder responder;
    // Up to eight questions in one step are answered Yes.
    for (int i = 0; i < 8; ++i) responder.Answer(mrYes);
    std::string what;
    try {
      // Rolls 0 to 2 move the session, roll 3 deletes, and rolls 4 to 9 run a room or team
      // command.
      const unsigned roll = random() % 10;
      if (roll < 3) {
        const size_t move = random() % moves.size();
        what = "move " + std::to_string(move);
        main->DBGrid5->SetFocus();
        moves[move]();
      } else if (roll == 3 && step > 250 && !deletedASession) {
        // Bayou has no attendee, so it can go: its rooms and teams with whoever stayed there.
        camp.Execute("DELETE FROM AttendeeSession WHERE SessionID = " + IntToStr(sessions[2]));
        // Bayou's rooms get their free places back once its stays are gone, so the free-places
        // check still holds.
        camp.Execute("UPDATE Rooms SET NumberAvailable = NumberInRoom WHERE SessionID = " + IntToStr(sessions[2]));
        main->RadioGroup1->SetItemIndex(2);
        // The All status and the reset make Bayou listed, so the Locate below can find it.
        main->BitBtn8Click(main->BitBtn8);  // every session listed, whatever was searched before
        ASSERT_TRUE(data->qSessions->Locate("SessionID", Variant(sessions[2]), {}));
        main->PageControl1->SetActivePage(main->TabSheet3);
        main->acDeleteExecute(main);
        deletedASession = true;
        what = "deleting a session";
      } else if (roll == 3) {
        TADOQuery* rooms = data->qRooms;
        rooms->Close();
        rooms->SQL()->SetStrings(1, "Where SessionID = " + IntToStr(CurrentSession()));
        rooms->Open();
        pick(rooms);
        AddEditSessionsForm->BitBtn6Click(AddEditSessionsForm);
        what = "deleting a room";
      } else {
        for (TDataSet* list : {static_cast<TDataSet*>(data->tRooms), static_cast<TDataSet*>(data->tCRooms),
                               static_cast<TDataSet*>(data->tTeams)})
          pick(list);
        // The mouse-up handlers are called after the rows are picked, so the lists that follow
        // each grid are read again before a command runs.
        main->DBGrid7MouseUp(main->DBGrid7, mbLeft, {}, 0, 0);
        main->DBGrid14MouseUp(main->DBGrid14, mbLeft, {}, 0, 0);
        main->DBGrid10MouseUp(main->DBGrid10, mbLeft, {}, 0, 0);
        for (TDataSet* list : {static_cast<TDataSet*>(data->qAttendeesInRooms), static_cast<TDataSet*>(data->qAttendeesAlreadyInRooms),
                               static_cast<TDataSet*>(data->qChaperonesInRooms), static_cast<TDataSet*>(data->qChaperonesAlreadyInRooms),
                               static_cast<TDataSet*>(data->qAttendeesInTeams), static_cast<TDataSet*>(data->qAttendeesAlreadyInTeams)})
          pick(list);
        main->ComboBox11->SetItemIndex(int(random() % 2));
        main->VtCalcEdit1->SetValue(onEachTeam[random() % 6]);
        const size_t command = random() % std::size(commands);
        what = "command " + std::to_string(command);
        (main->*commands[command])(main);
      }
    } catch (const Exception& e) {
      what += " (failed: " + e.Message() + ")";
    }
    vt::ProcessEventsUntilIdle();
    ExpectStaysAgree("step " + std::to_string(step) + ", " + what);
    ExpectPagesShowTheCurrentSession("step " + std::to_string(step) + ", " + what);
    // Tracks the most stays placed at any step.
    mostInRooms = std::max(mostInRooms, Count("SELECT COUNT(*) FROM AttendeeSession WHERE RoomID Is Not Null"));
    mostOnTeams = std::max(mostOnTeams, Count("SELECT COUNT(*) FROM AttendeeSession WHERE TeamID Is Not Null"));
  }
  // More than three stays in rooms and on teams at some point shows that the mix placed people, so
  // the checks ran on more than an empty camp.
  EXPECT_GT(mostInRooms, 3) << "the mix placed people";
  EXPECT_GT(mostOnTeams, 3);
}

}  // namespace
