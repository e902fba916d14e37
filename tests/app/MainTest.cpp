// The main window over a started camp: the noun captions of the company record, the session
// switch from each of its entry points, activation after a modal editor but not after a message
// box, grid widths kept between runs, and the window actions.
#include "app/forms/Main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include <QAccessible>
#include <QWidget>

#include "app/About.h"
#include "app/GridWidths.h"
#include "app/ProgramIni.h"
#include "app/SQLData.h"
#include "app/Startup.h"
#include "app/forms/AddEditAttendees.h"
#include "components/edits/VtLabel.h"
#include "db/SqlText.h"
#include "rtl/DateTime.h"
#include "rtl/IniFiles.h"
#include "tests/fixtures/CampFixture.h"
#include "tests/fixtures/UnderLocale.h"
#include "ui/controls/ActnList.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/ExtCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/dialogs/HelpTopics.h"
#include "ui/grids/DBGrids.h"
#include "ui/testing/UiTesting.h"
#include "win/shell/Shell.h"

namespace {

// For a person looking at the forms: VT_SCREENSHOT_DIR names a folder for their pictures.
void SaveScreenshotWhenAsked(TCustomForm* form, const String& fileName) {
  // Nothing is saved unless the variable is set, so ordinary runs write no files; the folder is
  // joined with a slash and should be given without a trailing separator.
  if (const char* folder = std::getenv("VT_SCREENSHOT_DIR")) vt::SaveScreenshot(form, String(folder) + "/" + fileName);
}

// Each test starts the program over a camp with one company and two sessions, each with its own
// rooms, team, session type and enrolled chaperone; TearDown destroys every form so the next test
// starts from nothing.
class MainTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test application has to exist before any form or data module is created.
    vt::EnsureTestApplication();
    // The program folder becomes the camp's folder, which is why the help test expects the help
    // file's path under camp.Folder().
    camp.UseProgramFolder();
    camp.AddCompany("Acme Camps");
    // Both session IDs are kept so tests can compare them with what the queries and searches
    // return.
    week1 = camp.AddSession("Week 1", EncodeDate(2030, 6, 2), EncodeDate(2030, 6, 7));
    week2 = camp.AddSession("Week 2", EncodeDate(2030, 6, 9), EncodeDate(2030, 6, 14));
    for (int session : {week1, week2}) {
      const String n = IntToStr(session);
      // Only the first room of each session is remembered; ExpectFollows looks for its ID in the
      // already-in-rooms query, and the chaperone room added next is not tracked.
      rooms[session] = camp.AddRoom(session, "Inn", "R" + n, 4);
      camp.AddRoom(session, "Inn", "C" + n, 2, /*forChaperones=*/true);
      teams[session] = camp.AddTeam(session, "Juniors", "Team" + n);
      camp.AddSessionType(session, "R", "Resident", 4);
      // The last name "Of" plus the session ID gives "Coach Of<id>", which ExpectFollows expects
      // as the only item in the two chaperone combo boxes.
      const int chaperone = camp.AddChaperone("Coach", "Of" + n);
      camp.AddChaperoneEnrolment(session, chaperone, "R");
    }
    // Starting last means the main window and data module open over every row added above.
    StartVantrel();
  }
  void TearDown() override {
    // The globals are cleared after the components are destroyed, so no later test reaches a freed
    // form through them.
    Application->DestroyComponents();
    MainForm = nullptr;
    AboutForm = nullptr;
    SQLDataModule = nullptr;
  }

  // The company record is changed in the table directly, so qCoSYS is closed and reopened to
  // reread it, and activation is then run because the tests rely on it to put the new nouns into
  // the captions.
  void SetTerms(const String& assignments) {
    camp.Execute("UPDATE CoSys SET " + assignments);
    SQLDataModule->qCoSYS->Close();
    SQLDataModule->qCoSYS->Open();
    MainForm->FormActivate(MainForm);
  }

  // The sessions the Classes search lists for text under the chosen field and status.
  std::vector<int> SessionsFoundBy(const String& text) {
    // Setting the text and then clicking the status group runs the search; the caller picks the
    // field and status first, for example field 1, "O'Hare" and status 0 give week2.
    MainForm->Edit3->SetText(text);
    MainForm->RadioGroup1Click(MainForm->RadioGroup1);
    std::vector<int> found;
    TADOQuery* sessions = SQLDataModule->qSessions;
    // The whole result is read from First, in the query's own order, and the expectations compare
    // that order exactly.
    for (sessions->First(); !sessions->Eof(); sessions->Next())
      found.push_back(sessions->FieldByName("SessionID")->AsInteger());
    return found;
  }

  // Every session-dependent query names the session, the first room and the first team.
  void ExpectFollows(int session, const String& how) {
    const String sid = IntToStr(session);
    TSQLDataModule* d = SQLDataModule;
    // Reads one numbered line of a query's SQL; the indexes below are the lines that hold each
    // filter, and the texts, including the double spaces after AND, must match exactly.
    auto line = [](TADOQuery* q, int n) { return q->SQL()->Strings(n); };
    EXPECT_EQ(line(d->qAttendeesInRooms, 2), "WHERE AttendeeSession.SessionID = " + sid) << how;
    EXPECT_EQ(line(d->qChaperonesInRooms, 2), "Where ChaperoneSession.SessionID = " + sid) << how;
    EXPECT_EQ(line(d->qAttendeesInTeams, 3), "AND AttendeeSession.SessionID = " + sid) << how;
    // The already-in-rooms and already-in-teams queries filter by the room and team SetUp added
    // for that session, so those IDs must change along with the session ID.
    EXPECT_EQ(line(d->qAttendeesAlreadyInRooms, 2), "WHERE AttendeeSession.RoomID = " + IntToStr(rooms[session])) << how;
    EXPECT_EQ(line(d->qAttendeesAlreadyInRooms, 3), "AND  AttendeeSession.SessionID = " + sid) << how;
    EXPECT_EQ(line(d->qChaperonesAlreadyInRooms, 3), "AND  ChaperoneSession.SessionID = " + sid) << how;
    EXPECT_EQ(line(d->qAttendeesAlreadyInTeams, 2), "WHERE AttendeeSession.TeamID = " + IntToStr(teams[session])) << how;
    EXPECT_EQ(line(d->qAttendeesAlreadyInTeams, 3), "AND  AttendeeSession.SessionID = " + sid) << how;
    // Beside its text, the team query must also be open after the switch.
    EXPECT_TRUE(d->qAttendeesAlreadyInTeams->Active()) << how;
    EXPECT_EQ(MainForm->ComboBox8->Items()->CommaText(), "\"Coach Of" + sid + "\"") << how;
    EXPECT_EQ(MainForm->ComboBox5->Items()->CommaText(), "\"Coach Of" + sid + "\"") << how;
  }

  vt::test::CampFixture camp;
  int week1 = 0;
  int week2 = 0;
  // Session ID to the ID of the first room SetUp added for it.
  std::map<int, int> rooms;
  // Session ID to the ID of the team SetUp added for it.
  std::map<int, int> teams;
};

TEST_F(MainTest, NounCaptionsFollowTheCompanyRecordAndEmptyNounsKeepWhatWasThere) {
  TMainForm* m = MainForm;
  // With a NULL noun the captions stay at the design words listed in the first column.
  SetTerms("Attendees = NULL");
  // The caption is the company name with a fixed suffix, checked on the form and on the Qt window
  // title alike.
  EXPECT_EQ(m->Caption(), "Acme Camps - Tracking Program");
  EXPECT_EQ(m->Widget()->windowTitle().toStdString(), "Acme Camps - Tracking Program") << "the title bar";
  struct Expected {
    TControl* control;
    const char* empty;
    const char* full;
    const char* emptiedAgain;
  };
  // The columns are the caption after NULL nouns, after the full set, and after every noun is
  // emptied: where the third equals the second the empty noun keeps the last word, where it equals
  // the first the caption returns to its design text, and Label37 never changes at all.
  const Expected rows[] = {
      {m->TabSheet1, "Attendees", "Campers", "Campers"},
      {m->TabSheet9, "Unassigned Attendees", "Unassigned Campers", "Unassigned Campers"},
      {m->BitBtn31, "Print Attendee List", "Print Camper List", "Print Camper List"},
      {m->TabSheet2, "Coaches", "Guides", "Guides"},
      {m->TabSheet3, "Sessions", "Weeks", "Sessions"},
      {m->TabSheet4, "Leagues", "Groups", "Groups"},
      {m->TabSheet6, "Create Teams", "Create Squads", "Create Squads"},
      {m->RadioGroup2, "Create Teams For Types", "Create Squads for Types:", "Create Squads for Types:"},
      {m->BitBtn25, "New Team", "New Squad", "New Squad"},
      {m->Label38, "Change to Session:", "Change to Week:", "Change to Week:"},
      {m->Label37, "Change to Session:", "Change to Session:", "Change to Session:"},
      {m->Label15, "Selected Session", "Selected Week", "Selected Session"},
      {m->TabSheet14, "Assign Chaperone Rooms", "Assign Guide Rooms", "Assign Chaperone Rooms"},
      {m->TabSheet15, "Unassigned Chaperones", "Unassigned Guides", "Unassigned Chaperones"},
      {m->Label17, "Import Default Leagues", "Import Default Groups", "Import Default Leagues"},
      {m->Label19, "Leagues By:", "Groups By:", "Leagues By:"},
      {m->Label20, "Chaperone:", "Guide:", "Chaperone:"},
  };
  // The control's name goes into the failure message so a mismatch names its row.
  for (const Expected& row : rows) EXPECT_EQ(row.control->Caption(), row.empty) << row.control->Name();

  SetTerms("Attendees = 'Camper', AttendeesP = 'Campers', Chaperones = 'Guide', ChaperonesP = 'Guides', "
           "Sessions = 'Week', SessionsP = 'Weeks', AgeGroups = 'Group', AgeGroupsP = 'Groups', "
           "Teams = 'Squad', TeamsP = 'Squads'");
  for (const Expected& row : rows) EXPECT_EQ(row.control->Caption(), row.full) << row.control->Name();
  // Grid column titles and combo items take the nouns too, so "Session ID" becomes "Week ID".
  EXPECT_EQ(m->DBGrid2->Columns()->Items(0)->Title()->Caption(), "Week ID");
  EXPECT_EQ(m->DBGrid10->Columns()->Items(2)->Title()->Caption(), "Guide");
  EXPECT_EQ(m->ComboBox11->Items()->CommaText(), "Position,Squad");

  SetTerms("Attendees = '', AttendeesP = '', Chaperones = '', ChaperonesP = '', Sessions = '', "
           "SessionsP = '', AgeGroups = '', AgeGroupsP = '', Teams = '', TeamsP = ''");
  for (const Expected& row : rows) EXPECT_EQ(row.control->Caption(), row.emptiedAgain) << row.control->Name();

  SetTerms("ChaperonesP = 'Guides'");  // a plural without its singular leaves the singular empty
  // The empty singular leaves the double space where the word would have been.
  EXPECT_EQ(m->TabSheet14->Caption(), "Assign  Rooms");

  // With no company record left, the caption asks for company information and adding and deleting
  // are both disabled.
  camp.Execute("DELETE FROM CoSys");
  SetTerms("Attendees = NULL");
  EXPECT_EQ(m->Caption(), "You need to enter your company information.");
  EXPECT_FALSE(m->acAdd->Enabled());
  EXPECT_FALSE(m->acDelete->Enabled());
}

// A screen reader hears each grid of the attendees page by what it lists, in the company's nouns:
// the upper one by the page, the lower one by the heading over it; the progress line beside the
// search buttons is not shown to it while it is empty.
TEST_F(MainTest, TheAttendeesPageGridsAreHeardByWhatEachLists) {
  // This is checked before any SetTerms, while the progress line is still empty.
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(MainForm->AttendeesProgress->Widget())->state().invisible);
  struct Heard {
    const char* terms;
    const char* attendees;
    const char* sessions;
  };
  const Heard cases[] = {
      {"Attendees = NULL", "Attendees", "Sessions of the selected Attendee"},
      {"Attendees = 'Camper', AttendeesP = 'Campers', SessionsP = 'Weeks'", "Campers", "Weeks of the selected Camper"},
  };
  for (const Heard& c : cases) {
    SetTerms(c.terms);
    // The lower grid's name combines the plural session noun with the singular attendee noun, for
    // example "Weeks of the selected Camper".
    EXPECT_EQ(vt::Accessible(MainForm->DBGrid1).Name, c.attendees) << c.terms;
    EXPECT_EQ(vt::Accessible(MainForm->DBGrid2).Name, c.sessions) << c.terms;
  }
}

TEST_F(MainTest, EverySessionSwitchRepointsEverySessionDependentQuery) {
  MainForm->FormActivate(MainForm);
  ExpectFollows(week1, "activation");  // the first listed session

  // Locate moves the sessions cursor to week2, and the mouse up on the grid then switches to that
  // row.
  SQLDataModule->qSessions->Locate("SessionID", Variant(week2), {});
  MainForm->DBGrid5MouseUp(MainForm->DBGrid5, mbLeft, {}, 0, 0);
  ExpectFollows(week2, "sessions grid");

  TComboBox* const combos[] = {MainForm->ComboBox6, MainForm->ComboBox9, MainForm->ComboBox10,
                               MainForm->ComboBox12, MainForm->ComboBox13};
  for (TComboBox* combo : combos) {
    // Every combo starts from a fresh activation, which points at week1, so all but ComboBox10
    // must move the queries to week2; ComboBox10 is expected to follow week1.
    const int session = combo == MainForm->ComboBox10 ? week1 : week2;
    MainForm->FormActivate(MainForm);
    // The items are session IDs as text, so the ID's text finds its entry; OnChange is then called
    // directly to run the switch.
    combo->SetItemIndex(combo->Items()->IndexOf(IntToStr(session)));
    combo->OnChange(combo);
    ExpectFollows(session, combo->Name());
    // After each switch the status group is on index 2, so all sessions are listed.
    EXPECT_EQ(MainForm->RadioGroup1->ItemIndex(), 2);  // all sessions listed
  }

  // With no rooms in week1, activation has no first room to filter by, and the already-in-rooms
  // query must be closed instead of listing another session's occupants.
  camp.Execute("DELETE FROM Rooms WHERE SessionID = " + IntToStr(week1));
  MainForm->FormActivate(MainForm);
  EXPECT_FALSE(SQLDataModule->qAttendeesAlreadyInRooms->Active());  // nobody else's occupants
}

TEST_F(MainTest, TheClassesSearchMatchesBeginDatesAndLocationsWithTheTextQuoted) {
  // The quote in the location means the search text has to be quoted for SQL before "O'Hare" can
  // match.
  camp.Execute("UPDATE Sessions SET Location = 'O''Hare Inn' WHERE SessionID = " + IntToStr(week2));
  struct Case {
    int field;  // ComboBox3: 0 Begin Date, 1 Location
    const char* text;
    int status;  // RadioGroup1: 0 Active, 1 Inactive, 2 All
    std::vector<int> sessions;
  };
  // Week2 is found by its begin date and by its location while status is 0, and the same location
  // text finds nothing with status 1.
  const Case cases[] = {{0, "06/09/2030", 0, {week2}}, {1, "O'Hare", 0, {week2}}, {1, "O'Hare", 1, {}}};
  for (const Case& c : cases) {
    MainForm->ComboBox3->SetItemIndex(c.field);
    MainForm->RadioGroup1->SetItemIndex(c.status);
    EXPECT_EQ(SessionsFoundBy(c.text), c.sessions) << c.text << " / status " << c.status;
  }
}

TEST_F(MainTest, TheBeginDateSearchReadsTheDateAsEachLocaleWritesIt) {
  // A later session on the same day and month separates whole-date matches from day-and-month
  // matches.
  const int nextYear = camp.AddSession("Week 2 again", EncodeDate(2031, 6, 9), EncodeDate(2031, 6, 14));
  MainForm->ComboBox3->SetItemIndex(0);
  MainForm->RadioGroup1->SetItemIndex(2);
  struct Typed {
    const char* locale;
    std::vector<const char*> sameDate;  // besides the text the grid shows
    const char* dayAndMonth;
    const char* monthSwapped;  // 6 September
  };
  const Typed typed[] = {{"en_US.UTF-8", {"06/09/2030", "6/9/30"}, "6/9", "9/6/2030"},
                         {"de_DE.UTF-8", {"09.06.2030", "9.6.30"}, "9.6.", "6.9.2030"},
                         {"fr_FR.UTF-8", {"09/06/2030", "9/6/30"}, "09/06", "06/09/2030"},
                         {"ru_RU.UTF-8", {"09.06.2030", "9.6.2030"}, "9.6", "06.09.2030"}};
  for (const Typed& t : typed) {
    // The locale holds for one pass of the loop and is restored when the pass ends.
    vt::testing::UnderLocale locale(t.locale);
    MainForm->BitBtn8Click(MainForm->BitBtn8);
    SQLDataModule->qSessions->Locate("SessionID", Variant(week2), {});
    // The begin date as the grid shows it in this locale must itself find week2.
    const String shown = SQLDataModule->qSessions->FieldByName("BeginDate")->DisplayText();
    EXPECT_EQ(SessionsFoundBy(shown), std::vector<int>{week2}) << t.locale << ": " << shown;
    for (const char* text : t.sameDate) EXPECT_EQ(SessionsFoundBy(text), std::vector<int>{week2}) << t.locale << ": " << text;
    // Day and month without a year match both years; a date with day and month swapped is valid
    // but matches neither.
    EXPECT_EQ(SessionsFoundBy(t.dayAndMonth), (std::vector<int>{week2, nextYear})) << t.locale;
    EXPECT_EQ(SessionsFoundBy(t.monthSwapped), std::vector<int>{}) << t.locale;
  }
}

// Text that is no whole date finds the sessions whose begin date, as the grid shows it in the
// locale, holds it; text no date holds finds none, and nothing is refused.
TEST_F(MainTest, ABeginDateSearchByPartOfADateFindsTheDatesShownWithIt) {
  const int nextYear = camp.AddSession("Week 2 again", EncodeDate(2031, 6, 9), EncodeDate(2031, 6, 14));
  MainForm->ComboBox3->SetItemIndex(0);
  MainForm->RadioGroup1->SetItemIndex(2);
  struct Part {
    const char* locale;
    const char* text;
    std::vector<int> sessions;
  };
  // "2031" matches only the later session, "'" must match nothing without breaking the query, and
  // "6/9" finds nothing under the Russian locale, whose dates are written with dots.
  const Part parts[] = {{"en_US.UTF-8", "2031", {nextYear}},    {"en_US.UTF-8", "/9/", {week2, nextYear}},
                        {"en_US.UTF-8", "June 9", {}},          {"en_US.UTF-8", "'", {}},
                        {"de_DE.UTF-8", "2031", {nextYear}},    {"de_DE.UTF-8", "09.0", {week2, nextYear}},
                        {"ru_RU.UTF-8", "02.06.", {week1}},     {"ru_RU.UTF-8", "6/9", {}}};
  for (const Part& part : parts) {
    vt::testing::UnderLocale locale(part.locale);
    // The responder records every dialog, so an empty list shows that no text was refused with a
    // message.
    vt::DialogResponder responder;
    EXPECT_EQ(SessionsFoundBy(part.text), part.sessions) << part.locale << ": " << part.text;
    EXPECT_TRUE(responder.Shown().empty()) << part.locale << ": " << part.text;
  }
}

TEST_F(MainTest, AModalEditorClosingReactivatesTheWindowAMessageBoxDoesNot) {
  int activations = 0;
  const TNotifyEvent formActivate = MainForm->OnActivate;
  // The form's own handler is wrapped so activations are counted and still run.
  MainForm->OnActivate = [&](TObject* s) {
    ++activations;
    formActivate(s);
  };
  MainForm->Show();
  // Activation from Show arrives only once pending events are processed.
  vt::ProcessEventsUntilIdle();
  const int afterShow = activations;
  EXPECT_GE(afterShow, 1);

  {
    vt::DialogResponder responder;
    responder.Answer(mrOk);
    // The responder answers OK, so the box returns at once and the count should stay unchanged.
    Application->MessageBox("Rooms have been assigned", "Done");
  }
  vt::ProcessEventsUntilIdle();
  EXPECT_EQ(activations, afterShow);

  // Done, once the editor's activation has run inside its modal loop.
  TTimer done(nullptr);
  done.SetInterval(1);
  done.OnTimer = [&](TObject*) {
    // The timer keeps firing until the editor is the active form, so the close click lands inside
    // its modal loop and not before the editor is shown.
    if (Screen->ActiveForm() != AddEditAttendeesForm) return;
    done.SetEnabled(false);
    AddEditAttendeesForm->BitBtn1Click(AddEditAttendeesForm);
  };
  // qAttendees is put into edit state before the editor opens.
  SQLDataModule->qAttendees->Edit();  // as the edit command opens the editor
  AddEditAttendeesForm->ShowModal();
  vt::ProcessEventsUntilIdle();
  // Closing the editor adds exactly one activation, and the window is still maximized.
  EXPECT_EQ(activations, afterShow + 1);
  EXPECT_EQ(MainForm->WindowState(), wsMaximized);

  SaveScreenshotWhenAsked(MainForm, "main-window.png");
}

TEST_F(MainTest, GridWidthsAreWrittenOnMouseUpAndReadBackByTheNextWindow) {
  MainForm->Show();
  MainForm->DBGrid1->Columns()->Items(0)->SetWidth(150);
  vt::ClickControl(MainForm->DBGrid1, 200, 40);
  // The width is read under section "1" keyed by the field name, with 0 as default so a missing
  // key fails.
  EXPECT_EQ(TIniFile(ProgramIni()).ReadInteger("1", MainForm->DBGrid1->Columns()->Items(0)->FieldName(), 0), 150);

  TMainForm next(nullptr);
  // A new form reads the saved widths when it is constructed; DBGrid2 was not resized, so its
  // width must match the running form's.
  EXPECT_EQ(next.DBGrid1->Columns()->Items(0)->Width(), 150);
  EXPECT_EQ(next.DBGrid2->Columns()->Items(0)->Width(), MainForm->DBGrid2->Columns()->Items(0)->Width());
}

// The help file the build places beside the program has a topic for each page of the window,
// under the page's own name.
TEST_F(MainTest, TheHelpFileBesideTheProgramHasATopicForEveryPage) {
  std::set<String> titles;
  // VT_BINARY_DIR is joined to the path by string literal concatenation.
  for (const vt::HelpTopic& topic : vt::ReadHelpTopics(VT_BINARY_DIR "/bin/Vantrel.hlp")) {
    EXPECT_FALSE(topic.Text.empty()) << topic.Title;
    titles.insert(topic.Title);
  }
  TMainForm design(nullptr);  // the pages' own names, before the company's words replace them
  // Each page must have exactly one topic titled "<caption> page", so a duplicate title fails as
  // well as a missing one.
  for (int i = 0; i < design.PageControl1->PageCount(); ++i)
    EXPECT_EQ(titles.count(design.PageControl1->Pages(i)->Caption() + " page"), 1u)
        << design.PageControl1->Pages(i)->Caption();
}

TEST_F(MainTest, WindowActionsAboutHelpAndResize) {
  vt::DialogResponder responder;
  MainForm->HelpContents1->Execute();
  ASSERT_EQ(responder.Shown().size(), 1u);
  EXPECT_EQ(responder.Last().Kind, "Help");
  // The help command is recorded as a help request naming the file in the program folder.
  EXPECT_EQ(responder.Last().Text, camp.Folder() + "Vantrel.hlp");

  Screen->OnActiveFormChange = [](TObject*) {
    // The handler closes the About box once it is active and has no modal result yet, so it clicks
    // only once per showing.
    if (Screen->ActiveForm() != AboutForm || AboutForm->ModalResult() != mrNone) return;
    SaveScreenshotWhenAsked(AboutForm, "about-box.png");
    AboutForm->BitBtn4Click(AboutForm);
  };
  MainForm->Action1->Execute();
  MainForm->Action1->Execute();  // shown again any number of times
  // The handler is cleared so later form changes do not run it.
  Screen->OnActiveFormChange = nullptr;
  EXPECT_FALSE(AboutForm->Label7->Visible());
  EXPECT_FALSE(AboutForm->Visible());

  std::vector<String> commands;
  // Commands are recorded instead of run, and recording is switched off again right after the
  // click.
  vt::RecordWinExecForTests(&commands);
  AboutForm->VtLabel1Click(AboutForm->VtLabel1);
  vt::RecordWinExecForTests(nullptr);
  EXPECT_EQ(commands, std::vector<String>{String("explorer ") + MakerWebAddress});
  AboutForm->VtLabel1MouseEnter(AboutForm->VtLabel1);
  // Entering the label shows a hand cursor, and leaving it restores the default.
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  AboutForm->VtLabel1MouseLeave(AboutForm->VtLabel1);
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // The window is made normal before the width is set, and after the resize both page controls are
  // expected at the same width.
  MainForm->SetWindowState(wsNormal);
  MainForm->SetWidth(1025);
  MainForm->FormResize(MainForm);
  EXPECT_EQ(MainForm->PageControl2->Width(), 502);
  EXPECT_EQ(MainForm->PageControl4->Width(), 502);
}

}  // namespace
