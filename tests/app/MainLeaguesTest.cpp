// The leagues page: the default list imported by age and by grade in place of the session's
// leagues, the refusal without a current session, an import that fails part way, and the
// league coordinator.
#include <gtest/gtest.h>

#include "app/About.h"
#include "app/SQLData.h"
#include "app/Startup.h"
#include "app/forms/Main.h"
#include "db/ADODB.h"
#include "db/Fields.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "tests/fixtures/CampFixture.h"
#include "ui/controls/Buttons.h"
#include "ui/controls/ComCtrls.h"
#include "ui/controls/StdCtrls.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/testing/UiTesting.h"

namespace {

// Each test starts from two sessions that each hold one "Rookies" league by age 5 to 7, so an
// import into one session can be told from the other, and one chaperone enrolled in Week 1, who is
// the only name the coordinator list offers.
class MainLeaguesTest : public ::testing::Test {
protected:
  void SetUp() override {
    vt::EnsureTestApplication();
    camp.UseProgramFolder();
    camp.AddCompany("Acme Camps");
    week1 = camp.AddSession("Week 1", EncodeDate(2090, 6, 2), EncodeDate(2090, 6, 7));
    week2 = camp.AddSession("Week 2", EncodeDate(2090, 6, 9), EncodeDate(2090, 6, 14));
    for (int session : {week1, week2})
      camp.Insert("Leagues", {{"SessionID", session}, {"LeagueName", "Rookies"}, {"AddBy", "Age"},
                              {"BeginRange", 5}, {"EndRange", 7}});
    camp.AddChaperoneEnrolment(week1, camp.AddChaperone("Coach", "Carter"), "R");
  }
  // Destroying the application's components and clearing the global pointers lets the next test's
  // Start build the main form, About form and data module anew rather than reach freed ones.
  void TearDown() override {
    Application->DestroyComponents();
    MainForm = nullptr;
    AboutForm = nullptr;
    SQLDataModule = nullptr;
  }

  // The activation handler is called directly after start-up, so each test works on the form in
  // the state it has after its first activation.
  void Start() {
    StartVantrel();
    MainForm->FormActivate(MainForm);
  }
  // Index 0 of ComboBox7 imports the defaults by age and index 1 by grade, as the expected rows
  // show; the answer is queued before the click because the confirmation box is shown while the
  // click runs.
  void Import(int byIndex, int answer) {
    MainForm->ComboBox7->SetItemIndex(byIndex);
    responder.Answer(answer);
    MainForm->BitBtn10->Click();
  }
  // A session's leagues as "name begin-end by, ...", in the order stored.
  String Leagues(int session) {
    // The inner select orders by rowid so group_concat sees the rows in insertion order, e.g.
    // "Juniors 8-10 Age, Intermediates 11-13 Age, Seniors 14-18 Age" after an age import.
    return camp.Value("SELECT group_concat(LeagueName || ' ' || BeginRange || '-' || EndRange || ' ' || AddBy, ', ') "
                   "FROM (SELECT * FROM Leagues WHERE SessionID = " + IntToStr(session) + " ORDER BY rowid)")
        .AsString();
  }

  vt::test::CampFixture camp;
  vt::DialogResponder responder;
  int week1 = 0;
  int week2 = 0;
};

TEST_F(MainLeaguesTest, ImportReplacesTheSessionsLeaguesWithTheDefaultsByAgeOrByGrade) {
  Start();
  // Answering No leaves Week 1's Rookies league in place; the question's wording and caption are
  // checked on this refused import.
  Import(0, mrNo);
  EXPECT_EQ(responder.Last().Text,
            "This will delete all current Leagues and add the default Leagues. Do you wish to continue?");
  EXPECT_EQ(responder.Last().Caption, "Confirm Process");
  EXPECT_EQ(Leagues(week1), "Rookies 5-7 Age");

  const String byAge = "Juniors 8-10 Age, Intermediates 11-13 Age, Seniors 14-18 Age";
  Import(0, mrYes);
  EXPECT_EQ(Leagues(week1), byAge);
  Import(0, mrYes);  // a second import leaves one copy
  EXPECT_EQ(Leagues(week1), byAge);
  EXPECT_EQ(Leagues(week2), "Rookies 5-7 Age");  // other sessions keep theirs
  EXPECT_EQ(SQLDataModule->tLeagues->RecordCount(), 3);  // the page's grid shows them

  // An import by grade also replaces the age leagues rather than adding to them.
  Import(1, mrYes);
  EXPECT_EQ(Leagues(week1), "Juniors 3-5 Grade, Intermediates 6-8 Grade, Seniors 9-12 Grade");
}

// The leagues page lists a session's leagues, and the editors its types, in the order they were
// added, not by name.
TEST_F(MainLeaguesTest, LeaguesAndSessionTypesAreListedInTheOrderTheyWereAdded) {
  // The three types are added in an order that is not alphabetical (R, D, A), so a listing sorted
  // by type or description would fail the check.
  for (const auto& [type, description] : {std::pair{"R", "Resident"}, {"D", "Day Camp"}, {"A", "Afternoons"}})
    camp.AddSessionType(week1, type, description, 4, 100);
  Start();
  Import(0, mrYes);
  // listed walks a dataset from its first row and puts ", " after each value, so three names give
  // "Juniors, Intermediates, Seniors, ".
  const auto listed = [](TDataSet* rows, const char* field) {
    String names;
    for (rows->First(); !rows->Eof(); rows->Next()) names += rows->FieldByName(field)->AsString() + ", ";
    return names;
  };
  EXPECT_EQ(listed(SQLDataModule->tLeagues, "LeagueName"), "Juniors, Intermediates, Seniors, ");
  TADOTable* types = SQLDataModule->tSessionSessionTypes;
  // The types table is closed and opened again so the listing reads the rows as a fresh open
  // returns them.
  types->Close();
  types->Open();
  EXPECT_EQ(listed(types, "Description"), "Resident, Day Camp, Afternoons, ");
}

TEST_F(MainLeaguesTest, TheQuestionNamesTheLeaguesAsTheTabDoes) {
  // AgeGroupsP holds the plural the tab uses for leagues; the question must use it in both places.
  camp.Execute("UPDATE CoSys SET AgeGroupsP = 'Divisions'");
  Start();
  Import(0, mrNo);
  EXPECT_EQ(responder.Last().Text,
            "This will delete all current Divisions and add the default Divisions. Do you wish to continue?");
}

TEST_F(MainLeaguesTest, WithoutACurrentSessionNothingIsImported) {
  // With no active session there is no current one; the count of 2 shows both sessions' Rookies
  // rows survive the refusal.
  camp.Execute("UPDATE Sessions SET SessionActive = 0");
  Start();
  responder.Answer(mrOk);
  MainForm->BitBtn10->Click();
  EXPECT_EQ(responder.Last().Text, "There is no current Session to import the default Leagues into.");
  EXPECT_EQ(responder.Last().Caption, "Error");
  EXPECT_EQ(camp.Value("SELECT COUNT(*) FROM Leagues").AsInteger(), 2);
}

TEST_F(MainLeaguesTest, AnImportThatFailsPartWayLeavesTheLeaguesAsTheyWere) {
  // The trigger aborts the insert of "Seniors", the third default, so the import fails after
  // "Juniors" and "Intermediates" were added; the checks require that neither stays and that the
  // Rookies row is back.
  camp.Execute("CREATE TRIGGER fail BEFORE INSERT ON Leagues WHEN NEW.LeagueName = 'Seniors' "
               "BEGIN SELECT RAISE(ABORT, 'injected'); END");
  Start();
  // The database error leaves the click as an exception rather than as a message box.
  EXPECT_THROW(Import(0, mrYes), Exception);
  EXPECT_EQ(Leagues(week1), "Rookies 5-7 Age");
  TADOTable* leagues = SQLDataModule->tLeagues;
  // The league table must end in browse mode on the surviving row, not in insert mode on the
  // failed one.
  EXPECT_EQ(leagues->State(), dsBrowse);
  EXPECT_EQ(leagues->RecordCount(), 1);
  EXPECT_EQ(leagues->FieldByName("LeagueName")->AsString(), "Rookies");
}

TEST_F(MainLeaguesTest, TheCoordinatorIsWrittenIntoTheSelectedLeagueAndAnEmptyNameChangesNothing) {
  // "Aces" is added without a coordinator and made the selected league, so the write must go to it
  // and not to Week 1's Rookies row.
  camp.Insert("Leagues", {{"SessionID", week1}, {"LeagueName", "Aces"}, {"AddBy", "Grade"}});
  Start();
  TADOTable* leagues = SQLDataModule->tLeagues;
  // CommaText quotes an item holding a space, so this is one entry, "Coach Carter", the chaperone
  // enrolled in Week 1.
  ASSERT_EQ(MainForm->ComboBox8->Items()->CommaText(), "\"Coach Carter\"");
  ASSERT_TRUE(leagues->Locate("LeagueName", Variant("Aces"), {}));
  // A name not in the list, with an apostrophe, must be stored exactly as typed.
  MainForm->ComboBox8->SetText("Coach O'Brien");  // typed, not chosen
  MainForm->BitBtn11->Click();
  EXPECT_EQ(camp.Value("SELECT Coordinator FROM Leagues WHERE LeagueName = 'Aces'").AsString(), "Coach O'Brien");
  EXPECT_EQ(leagues->FieldByName("LeagueName")->AsString(), "Aces");  // still selected

  // An empty name changes nothing: Aces keeps "Coach O'Brien" and Week 1's Rookies league still
  // has no coordinator.
  MainForm->ComboBox8->SetText("");
  MainForm->BitBtn11->Click();
  EXPECT_EQ(camp.Value("SELECT Coordinator FROM Leagues WHERE LeagueName = 'Aces'").AsString(), "Coach O'Brien");
  EXPECT_TRUE(camp.Value("SELECT Coordinator FROM Leagues WHERE LeagueName = 'Rookies' AND SessionID = " +
                         IntToStr(week1)).IsNull());
}

}  // namespace
