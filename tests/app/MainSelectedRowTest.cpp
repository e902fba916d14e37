// Every list of the main window that shows the people or sessions of another grid's selected row
// follows that row however a person moves it: arrow keys, Page Down, Home and End, a search or a
// filter, a click; and the attendees page, shown again, shows what another page changed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/forms/Main.h"
#include "db/Fields.h"
#include "rtl/DateTime.h"
#include "tests/app/EditorTesting.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/grids/DBGrids.h"
#include "ui/testing/UiTesting.h"

namespace {

using Names = std::set<String>;

// Collects the distinct values of one field over every record, read by record number from 1 to
// RecordCount, so two rows with the same value give one name. The expected maps of the test below
// are compared against these sets.
Names Column(TDataSet* rows, const char* field) {
  Names names;
  // An inactive data set counts as empty, so it matches an expected empty set, such as Dunn's
  // sessions or the rooms of an empty room.
  if (!rows->Active()) return names;
  for (int row = 1; row <= rows->RecordCount(); ++row) {
    const Variant value = rows->FieldValueAt(row, rows->FieldByName(field));
    names.insert(value.IsNull() ? String() : value.AsString());  // a session without a team: no name
  }
  return names;
}

// Weeks 1 and 2 (active) and Winter (inactive), each with three rooms, three chaperone rooms and
// three teams; five attendees and three chaperones placed in some of them.
class MainSelectedRowTest : public vt::test::StartedCamp {
protected:
  // The data is written first and the main window started last, so the window's lists open on it.
  // Attendee rooms get keys 101 to 303 (session prefix, "0", digit), and chaperone rooms C11 to
  // C33, so the enrolments below can name a room by key instead of by id.
  void SetUp() override {
    StartedCamp::SetUp();
    const int week1 = Session("Week 1", 2, true);
    const int week2 = Session("Week 2", 9, true);
    const int winter = Session("Winter", 16, false);
    std::map<String, int> rooms, teams;
    for (const auto& [session, prefix] : {std::pair{week1, "1"}, std::pair{week2, "2"}, std::pair{winter, "3"}})
      for (const char* n : {"1", "2", "3"}) {
        rooms[String(prefix) + "0" + n] = camp.AddRoom(session, "Inn", String(prefix) + "0" + n, 4);
        // The trailing true with two places makes a chaperone room; these rows are what the
        // chaperone rooms grid lists.
        rooms["C" + String(prefix) + n] = camp.AddRoom(session, "Inn", "C" + String(prefix) + n, 2, true);
      }
    // Teams are keyed by name alone, which works because no two sessions share a team name.
    const auto team = [&](int session, const char* name) { teams[name] = camp.AddTeam(session, "Open", name); };
    for (const char* name : {"Hawks", "Owls", "Eagles"}) team(week1, name);
    for (const char* name : {"Lions", "Bears", "Wolves"}) team(week2, name);
    team(winter, "Seals");

    // Dunn gets no enrolment, so his row in the attendees grid has no sessions to list.
    const int adams = camp.AddAttendee("Adams", "Ann");
    const int baker = camp.AddAttendee("Baker", "Bob");
    const int clark = camp.AddAttendee("Clark", "Cy");
    camp.AddAttendee("Dunn", "Dee");
    const int evans = camp.AddAttendee("Evans", "Eve");
    camp.AddEnrolment(week1, adams, "R", rooms["101"], teams["Hawks"]);
    // Adams has no room in Week 2 and Winter, so the classes grid lists him as waiting for a room
    // in both sessions, next to Evans in Week 1 and Baker in Winter.
    camp.AddEnrolment(week2, adams, "R", Variant::Null(), teams["Lions"]);
    // Winter is inactive, so the attendees grid's expectations leave Winter out for Adams and
    // Baker even though both are enrolled in it.
    camp.AddEnrolment(winter, adams, "R", Variant::Null(), teams["Seals"]);
    camp.AddEnrolment(week1, baker, "R", rooms["102"], teams["Owls"]);
    camp.AddEnrolment(winter, baker, "R");
    camp.AddEnrolment(week2, clark, "R", rooms["201"], teams["Lions"]);
    camp.AddEnrolment(week1, evans, "R");
    camp.AddChaperoneEnrolment(week1, camp.AddChaperone("Fay", "Coach"), "R", rooms["C11"]);
    camp.AddChaperoneEnrolment(week1, camp.AddChaperone("Gil", "Coach"), "R", rooms["C12"]);
    camp.AddChaperoneEnrolment(week2, camp.AddChaperone("Hal", "Coach"), "R", rooms["C21"]);
    Start();
  }

  // Start days 2, 9 and 16 with five-day stays keep the three sessions a week apart. The " Lake"
  // location is what the "Wint" Location search matches, and type R is the type every enrolment
  // above uses.
  int Session(const char* name, int day, bool active) {
    const int id = camp.AddSession(name, EncodeDate(2030, 6, day), EncodeDate(2030, 6, day + 5), active);
    camp.Execute("UPDATE Sessions SET Location = '" + String(name) + " Lake' WHERE SessionID = " + IntToStr(id));
    camp.AddSessionType(id, "R", "Resident", 4);
    return id;
  }
};

TEST_F(MainSelectedRowTest, EveryDependentListShowsWhatTheFileHoldsForTheSelectedRowAfterEveryMove) {
  TMainForm* m = MainForm;
  struct Move {
    const char* how;
    std::function<void(TDBGrid*)> move;
    const char* selected;  // the row then selected, empty for none
  };
  // Each helper returns a move that takes the grid. Moves that act on other controls ignore it.
  const auto key = [](WORD k) { return [k](TDBGrid* grid) { vt::SendKey(grid, k); }; };
  const auto click = [](int row) {
    // The click lands 40 pixels in and 4 pixels below the top of the given row's cell in column 1,
    // inside that row.
    return [row](TDBGrid* grid) { vt::ClickControl(grid, 40, grid->CellRect(1, row).Top + 4); };
  };
  // The field index picks the search column: 0 searches last names and 3 first names, as the
  // attendee moves below rely on.
  const auto attendeeSearch = [m](int field, const char* text) {
    return [=](TDBGrid*) {
      m->ComboBox1->SetItemIndex(field);
      m->Edit1->SetText(text);
      vt::SendKey(m->Edit1, VK_RETURN);
    };
  };
  // The handler is called directly after the index is set, so the filter runs as a click would run
  // it.
  const auto status = [m](int item) {
    return [=](TDBGrid*) {
      m->RadioGroup1->SetItemIndex(item);
      m->RadioGroup1Click(m->RadioGroup1);
    };
  };
  // Rows reached by these generic moves are not named: only the detail list is checked against the
  // expected map for whichever row is selected.
  const std::vector<Move> arrows = {{"Down", key(VK_DOWN), ""},  {"End", key(VK_END), ""},
                                    {"Home", key(VK_HOME), ""},  {"Page Down", key(VK_NEXT), ""},
                                    {"Up", key(VK_UP), ""},      {"a click on row 1", click(1), ""}};
  // One row per master grid: the page to show, the grid to move in, the field that names its
  // selected row, and the detail data set with the field compared.
  struct Grid {
    const char* name;
    TTabSheet* page;
    TDBGrid* grid;
    const char* rowName;  // the field that names the selected row
    TDataSet* detail;     // what follows it
    const char* detailName;
    std::map<String, Names> expected;  // by selected row: what the file holds for it
    // Attendee steps trace from Adams: Down gives Baker, End gives Evans, Up gives Dunn, Home
    // gives Adams, and Page Down reaches Evans because all five rows fit one page. The "Zz" search
    // leaves the grid empty, which maps to the "" entry.
    std::vector<Move> moves;
  } grids[] = {
      {"attendees",
       m->TabSheet1,
       m->DBGrid1,
       "LastName",
       SQLDataModule->qAttendeesOnSpot,
       "Description",
       {{"Adams", {"Week 1", "Week 2"}}, {"Baker", {"Week 1"}}, {"Clark", {"Week 2"}}, {"Dunn", {}}, {"Evans", {"Week 1"}},
        {"", {}}},
       {{"Down", key(VK_DOWN), "Baker"},
        {"End", key(VK_END), "Evans"},
        {"Up", key(VK_UP), "Dunn"},
        {"Home", key(VK_HOME), "Adams"},
        {"Page Down", key(VK_NEXT), "Evans"},
        {"a Last Name search", attendeeSearch(0, "Cl"), "Clark"},
        {"a search finding nobody", attendeeSearch(3, "Zz"), ""},
        {"Reset", [m](TDBGrid*) { m->BitBtn3->Click(); }, "Adams"},
        {"a click on row 3", click(3), "Clark"},
        {"a First Name search", attendeeSearch(3, "Bo"), "Baker"}}},
      {"rooms", m->TabSheet5, m->DBGrid7, "RoomNumber", SQLDataModule->qAttendeesAlreadyInRooms, "LastName",
       {{"101", {"Adams"}}, {"102", {"Baker"}}, {"103", {}}}, arrows},
      {"chaperone rooms", m->TabSheet14, m->DBGrid14, "RoomNumber", SQLDataModule->qChaperonesAlreadyInRooms,
       "FirstName", {{"C11", {"Fay"}}, {"C12", {"Gil"}}, {"C13", {}}}, arrows},
      {"teams", m->TabSheet6, m->DBGrid10, "TeamName", SQLDataModule->qAttendeesAlreadyInTeams, "LastName",
       {{"Hawks", {"Adams"}}, {"Owls", {"Baker"}}, {"Eagles", {}}}, arrows},
      // Last: it leaves another session current.
      {"classes",
       m->TabSheet3,
       m->DBGrid5,
       "Description",
       SQLDataModule->qAttendeesInRooms,
       "LastName",
       {{"Week 1", {"Evans"}}, {"Week 2", {"Adams"}}, {"Winter", {"Adams", "Baker"}}},
       {{"Down", key(VK_DOWN), "Week 2"},
        {"Up", key(VK_UP), "Week 1"},
        {"the Inactive filter", status(1), "Winter"},
        {"the All filter", status(2), "Week 1"},
        {"End", key(VK_END), "Winter"},
        {"Home", key(VK_HOME), "Week 1"},
        {"a click on row 2", click(2), "Week 2"},
        {"a Location search",
         [m](TDBGrid*) {
           // Index 1 searches by Location, so "Wint" finds Winter through its "Winter Lake"
           // location.
           m->ComboBox3->SetItemIndex(1);
           m->Edit3->SetText("Wint");
           vt::SendKey(m->Edit3, VK_RETURN);
         },
         "Winter"}}},
  };
  // Each page is shown before its grid is moved, so the grid and its detail are live when the
  // moves run.
  for (const Grid& g : grids) {
    m->PageControl1->SetActivePage(g.page);
    vt::ProcessEventsUntilIdle();
    TDataSet* rows = g.grid->DataSource()->DataSet();
    std::set<String> visited;
    for (const Move& move : g.moves) {
      // Focus goes to the grid first so that the sent keys reach it.
      g.grid->SetFocus();
      move.move(g.grid);
      vt::ProcessEventsUntilIdle();
      // An empty grid reads as "", the key whose expected set is empty.
      const String selected = rows->IsEmpty() ? String() : rows->FieldByName(g.rowName)->AsString();
      if (*move.selected) { EXPECT_EQ(selected, move.selected) << g.name << " after " << move.how; }
      visited.insert(selected);
      // This is an ASSERT so that an unknown row stops the test before at() throws on it.
      ASSERT_TRUE(g.expected.count(selected)) << g.name << ": " << selected;
      EXPECT_EQ(Column(g.detail, g.detailName), g.expected.at(selected)) << g.name << " after " << move.how;
    }
    // At least three distinct rows must be seen, so the moves cannot all have left the selection
    // where it started.
    EXPECT_GE(visited.size(), 3u) << g.name << ": the moves went through the rows";
  }
}

// The selected attendee's sessions are read again when her page is shown: a team changed on the
// team page meanwhile shows at once, and a session she is on no team of stays listed without one.
TEST_F(MainSelectedRowTest, TheAttendeesPageShowsTeamsChangedOnTheTeamPage) {
  TMainForm* m = MainForm;
  // Adams is selected at start: Hawks in Week 1, Lions in Week 2, and the inactive Winter's Seals
  // not listed.
  EXPECT_EQ(Column(SQLDataModule->qAttendeesOnSpot, "TeamName"), (Names{"Hawks", "Lions"}));
  m->PageControl1->SetActivePage(m->TabSheet6);
  m->PageControl5->SetActivePage(m->TabSheet13);
  // Setting the page does not run the change handler here, so it is called directly.
  m->PageControl5Change(m->PageControl5);
  vt::ProcessEventsUntilIdle();
  // Only Adams is in the selected team, so the team selected is Hawks, the team of Week 1 that
  // holds him.
  ASSERT_EQ(Column(SQLDataModule->qAttendeesAlreadyInTeams, "LastName"), Names{"Adams"});
  m->BitBtn17->Click();  // Adams leaves the Hawks
  m->PageControl1->SetActivePage(m->TabSheet2);
  m->DBGrid4->SetFocus();
  // Ctrl+Shift+Tab moves back one page, from TabSheet2 to TabSheet1, so the attendees page is
  // shown by a key and not by SetActivePage.
  vt::SendKey(m->DBGrid4, VK_TAB, {ssCtrl, ssShift});  // back to the attendees page
  vt::ProcessEventsUntilIdle();
  ASSERT_EQ(m->PageControl1->ActivePage(), m->TabSheet1);
  // Coming back keeps the same attendee selected, so the sets below are still Adams's.
  EXPECT_EQ(SQLDataModule->qAttendees->FieldByName("LastName")->AsString(), "Adams");
  // Week 1 now has a null team, which Column turns into "".
  EXPECT_EQ(Column(SQLDataModule->qAttendeesOnSpot, "TeamName"), (Names{"", "Lions"}));
  // Week 1 stays listed after losing its team, so the row itself was not dropped.
  EXPECT_EQ(Column(SQLDataModule->qAttendeesOnSpot, "Description"), (Names{"Week 1", "Week 2"}));
}

}  // namespace
