// The ADO datasets over a small SQLite file: field types, editing and writing back,
// bookmarks, master/detail, Locate, filters, cursor kinds, reuse of snapshots and the errors.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "db/Connection.h"
#include "db/DataSource.h"
#include "db/SqlText.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace {

using ADODB = DbFixture;

// The People table's declared column types decide each field's class and size; a size of 0 is
// expected for every type that is not a string. The second half checks that an aggregate query
// yields typed, read-only fields.
TEST_F(ADODB, FieldsTakeTheirClassFromTheDeclaredType) {
  TADOTable* people = Table("People");
  people->Open();
  struct Expect {
    const char* name;
    TFieldType type;
    int size;
  };
  const Expect expected[] = {{"PersonID", ftAutoInc, 0},     {"LastName", ftWideString, 25},
                             {"DOB", ftDateTime, 0},         {"Active", ftBoolean, 0},
                             {"Balance", ftCurrency, 0},     {"Notes", ftMemo, 0},
                             {"City", ftWideString, 255}};
  // Each expectation is streamed with the column name, so a failure reports which column broke
  // rather than only the pair of values.
  for (const Expect& e : expected) {
    TField* field = people->FieldByName(e.name);
    EXPECT_EQ(field->DataType(), e.type) << e.name;
    EXPECT_EQ(field->Size(), e.size) << e.name;
  }
  EXPECT_TRUE(people->FieldByName("PersonID")->ReadOnly());
  EXPECT_TRUE(people->FieldByName("Active")->AsBoolean());
  // The stored date is compared as the raw day number that AsDateTime returns, so any change to
  // how dates are decoded shows up here directly.
  EXPECT_EQ(people->FieldByName("DOB")->AsDateTime(), 37769.0);
  EXPECT_EQ(people->FieldByName("Balance")->AsFloat(), 10.5);
  // This checks the text accessor and IsNull together, because the empty string alone cannot tell
  // a null from a stored empty text.
  EXPECT_EQ(people->FieldByName("Notes")->AsString(), "");  // null reads as ""
  EXPECT_TRUE(people->FieldByName("Notes")->IsNull());

  // Query takes the statement as a list of text lines. With no table to write back to, COUNT and
  // SUM give a set that CanModify reports as not modifiable.
  TADOQuery* total = Query({"SELECT COUNT(*) AS N, SUM(Fee) AS Total FROM Enrolments"});
  total->Open();
  EXPECT_EQ(total->FieldByName("N")->DataType(), ftInteger);
  EXPECT_EQ(total->FieldByName("Total")->AsInteger(), 370);
  EXPECT_FALSE(total->CanModify());
}

// Dates another program stored as text: ISO forms read as those dates (value, text and display
// alike); a text that is no date reads as null and is told apart from an empty date.
TEST_F(ADODB, ADateStoredAsTextReadsAsThatDateAndOneThatIsNoDateAsNull) {
  // The text is written through a plain UPDATE, so the stored value is exactly that string; the
  // table is then opened again so the field decodes it fresh.
  const struct {
    const char* stored;
    double value;  // -1: no date
  } cases[] = {
      {"2015-05-01", EncodeDate(2015, 5, 1)},
      {"2015-05-01 13:45", EncodeDate(2015, 5, 1) + EncodeTime(13, 45, 0, 0)},
      {"2015-05-01T13:45:30.5Z", EncodeDate(2015, 5, 1) + EncodeTime(13, 45, 30, 500)},
      {" 2003-06-02 ", EncodeDate(2003, 6, 2)},
      {"1899-12-29 06:00:00", -1.25},
      {"2015-02-30", -1}, {"2015-13-01", -1}, {"2015-05-01 25:00", -1}, {"2015/05/01", -1},
      {"01.05.2015", -1}, {"tomorrow", -1}, {"", -1}, {"nan", -1},
  };
  // Each case reopens the table after its UPDATE so the decoding runs on a fresh read. The close
  // at the end of the loop keeps the next iteration from reusing this open set.
  for (const auto& c : cases) {
    connection_->Execute("UPDATE People SET DOB = " + vt::SqlQuote(c.stored) + " WHERE PersonID = 1");
    TADOTable* people = Table("People");
    people->Open();
    TField* dob = people->FieldByName("DOB");
    // An unreadable text must look null through every accessor: IsNull, Value, DisplayText and
    // AsDateTime, which gives 0. IsUnreadable is the one flag that tells it apart from a real
    // null.
    if (c.value == -1) {
      EXPECT_TRUE(dob->IsNull()) << c.stored;
      EXPECT_TRUE(dob->IsUnreadable()) << c.stored;
      EXPECT_TRUE(dob->Value().IsNull()) << c.stored;
      EXPECT_EQ(dob->DisplayText(), "") << c.stored;
      EXPECT_EQ(dob->AsDateTime(), 0) << c.stored;
    } else {
      EXPECT_FALSE(dob->IsNull()) << c.stored;
      EXPECT_NEAR(dob->AsDateTime(), c.value, 1e-9) << c.stored;
      EXPECT_NEAR(dob->Value().AsDateTime(), c.value, 1e-9) << c.stored;
      EXPECT_EQ(dob->DisplayText(), DateTimeToStr(dob->AsDateTime())) << c.stored;
    }
    people->Close();
  }
  // A true NULL is the control case: it is null but not unreadable. That is the distinction the
  // test name promises.
  connection_->Execute("UPDATE People SET DOB = NULL WHERE PersonID = 1");
  TADOTable* people = Table("People");
  people->Open();
  EXPECT_TRUE(people->FieldByName("DOB")->IsNull());
  EXPECT_FALSE(people->FieldByName("DOB")->IsUnreadable());
}

// Day numbers outside 0001-01-01 .. 9999-12-31 read as unreadable dates, shown empty like a
// text that is no date; the calendar's first and last days still read.
TEST_F(ADODB, ADayNumberOutsideTheCalendarReadsAsAnUnreadableDate) {
  const struct {
    const char* stored;
    bool readable;
  } cases[] = {{"1e12", false},   {"-1e9", false},   {"2958466", false}, {"-693594", false},
               {"2958465.5", true}, {"-693593", true}, {"9e999", false}};
  for (const auto& c : cases) {
    // The value goes in unquoted, so SQLite stores a number, not a text. This is what separates
    // these cases from the previous test.
    connection_->Execute("UPDATE People SET DOB = " + String(c.stored) + " WHERE PersonID = 1");
    TADOTable* people = Table("People");
    people->Open();
    TField* dob = people->FieldByName("DOB");
    EXPECT_EQ(dob->IsUnreadable(), !c.readable) << c.stored;
    EXPECT_EQ(dob->IsNull(), !c.readable) << c.stored;
    // DisplayTextAt reads row 1 without moving the cursor, checking the grid path as well as the
    // current field.
    EXPECT_EQ(people->DisplayTextAt(1, dob) == "", !c.readable) << c.stored;
    EXPECT_EQ(dob->Value().IsNull(), !c.readable) << c.stored;
    people->Close();
  }
}

// A column number in ORDER BY counts the columns as the statement writes them; the set stays
// writable. Rowid order (Adams, Baker, Clark) differs from the cities' (Austin, Boise, Boston).
TEST_F(ADODB, OrderByAColumnNumberSortsByThatColumnOfTheStatement) {
  // Cities sort as Austin (Baker), Boise (Clark), Boston (Adams), so ORDER BY 1 gives Baker,
  // Clark, Adams. If it were read as rowid order it would give Adams first.
  const struct {
    const char* sql;
    std::vector<String> lastNames;
  } cases[] = {
      {"SELECT City, LastName FROM People ORDER BY 1", {"Baker", "Clark", "Adams"}},
      {"SELECT City, LastName FROM People ORDER BY 2 DESC, 1", {"Clark", "Baker", "Adams"}},
      {"SELECT City, LastName FROM People ORDER BY 1 COLLATE NOCASE DESC", {"Adams", "Clark", "Baker"}},
      {"SELECT City, LastName FROM People WHERE PersonID IN (SELECT PersonID FROM Enrolments ORDER BY 1) ORDER BY 1",
       {"Baker", "Adams"}},
  };
  for (const auto& c : cases) {
    TADOQuery* people = Query({c.sql});
    people->Open();
    std::vector<String> lastNames;
    // The names are read in cursor order from First to Eof, so the vector records exactly the
    // order the set holds.
    for (people->First(); !people->Eof(); people->Next()) lastNames.push_back(people->FieldByName("LastName")->AsString());
    EXPECT_EQ(lastNames, c.lastNames) << c.sql;
    EXPECT_TRUE(people->CanModify()) << c.sql;
    // Each query is deleted inside the loop, so the next case builds its own set from scratch.
    delete people;
  }
}

TEST_F(ADODB, SingleTableQueryWritesBackAndAutoNumberIsReadableAfterPost) {
  // The empty middle line shows that a blank line among the statement lines does not stop the set
  // from being recognised as a writable single-table query.
  TADOQuery* people = Query({"Select * From People", "", "ORDER BY LastName, FirstName"});
  people->Open();
  ASSERT_TRUE(people->CanModify());
  // Sorted by LastName the first row is Adams, which is why the checks below look the row up by
  // that name.
  people->Edit();
  people->FieldByName("Active")->SetAsBoolean(false);
  people->FieldByName("Balance")->SetAsFloat(99.25);
  people->Post();
  // False is stored as 0 and, below, true as -1: booleans are written in the integer form the Jet
  // dialect uses.
  EXPECT_EQ(Scalar("SELECT Active FROM People WHERE LastName = 'Adams'").AsInteger(), 0);
  EXPECT_EQ(Scalar("SELECT Balance FROM People WHERE LastName = 'Adams'").AsDouble(), 99.25);

  people->Append();
  // The auto-number is null until Post and is filled from the insert, which here gives 4 after the
  // three seeded rows.
  EXPECT_TRUE(people->FieldByName("PersonID")->IsNull());
  people->FieldByName("LastName")->SetAsString("Young");
  people->FieldByName("Active")->SetAsBoolean(true);
  people->Post();
  EXPECT_EQ(people->FieldByName("PersonID")->AsInteger(), 4);
  // RecNo is 4 after Post: the new row sits at the end of the set, which here is also where
  // "Young" sorts.
  EXPECT_EQ(people->RecNo(), 4);
  EXPECT_EQ(Scalar("SELECT Active FROM People WHERE PersonID = 4").AsInteger(), -1);

  // Column defaults come back from the file after an insert.
  people->Append();
  people->FieldByName("LastName")->SetAsString("Zed");
  people->Post();
  // Active is not set on this row, yet it reads true. The value comes back from the file's column
  // default after the insert, not from the dataset.
  EXPECT_TRUE(people->FieldByName("Active")->AsBoolean());
}

TEST_F(ADODB, NameWithApostropheRoundTripsThroughInsertUpdateWhereAndLocate) {
  TADOTable* people = Table("People");
  people->Open();
  people->Append();
  people->FieldByName("LastName")->SetAsString("O'Brien");
  people->Post();
  int id = people->FieldByName("PersonID")->AsInteger();

  // ctKeyset makes the cursor kind explicit. The single empty line is a slot that SetStrings(0,
  // ...) fills for each statement in turn.
  TADOQuery* misc = Query({""}, ctKeyset);
  misc->SQL()->SetStrings(0, "UPDATE People SET FirstName = " + vt::SqlQuote("Sea'n") +
                                 " WHERE LastName = " + vt::SqlQuote("O'Brien"));
  // ExecSQL returns the number of rows changed, so 1 shows that the quoted WHERE matched only the
  // new row.
  EXPECT_EQ(misc->ExecSQL(), 1);
  misc->SQL()->SetStrings(0, "SELECT * FROM People WHERE LastName = " + vt::SqlQuote("O'Brien"));
  misc->Open();
  ASSERT_EQ(misc->RecordCount(), 1);
  EXPECT_EQ(misc->FieldByName("FirstName")->AsString(), "Sea'n");
  EXPECT_EQ(misc->FieldByName("PersonID")->AsInteger(), id);

  people->Close();
  // The table is closed and reopened so Locate sees the FirstName written by the other query.
  people->Open();
  // Two fields separated by ";" are matched against a variant array in that order. With
  // loCaseInsensitive both apostrophe values match despite their different case.
  EXPECT_TRUE(people->Locate("LastName;FirstName", VarArrayOf({"o'brien", "SEA'N"}), {loCaseInsensitive}));
  EXPECT_EQ(people->FieldByName("PersonID")->AsInteger(), id);
}

TEST_F(ADODB, LocateMatchesExactlyOrByCaseInsensitivePrefix) {
  TADOTable* people = Table("People");
  // With the index on LastName the rows are Adams, Baker, Clark, so Last lands on Clark and Baker
  // is RecNo 2.
  people->SetIndexFieldNames("LastName");
  people->Open();
  people->Last();
  EXPECT_FALSE(people->Locate("LastName", "baker", {}));
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Clark");  // a miss does not move
  EXPECT_TRUE(people->Locate("LastName", "baker", {loCaseInsensitive}));
  EXPECT_EQ(people->RecNo(), 2);
  // Without loPartialKey a prefix is only an exact-value miss, even when the case matches.
  EXPECT_FALSE(people->Locate("LastName", "Cl", {}));
  EXPECT_TRUE(people->Locate("LastName", "cl", {loCaseInsensitive, loPartialKey}));
  EXPECT_EQ(people->FieldByName("FirstName")->AsString(), "Cleo");
  EXPECT_TRUE(people->Locate("PersonID", 2, {}));
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Baker");
  // Locating a null value finds the row whose DOB is empty, which is Clark's.
  EXPECT_TRUE(people->Locate("DOB", Variant::Null(), {}));
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Clark");
  EXPECT_THROW(people->Locate("Nope", 1, {}), EDatabaseError);
}

TEST_F(ADODB, BookmarkIsTheRowKeyAndSurvivesCloseOpen) {
  TADOTable* people = Table("People");
  // The bookmark is taken in LastName order and reused after the order changes to FirstName. This
  // only works because it holds the row key, not a position.
  people->SetIndexFieldNames("LastName");
  people->Open();
  people->Locate("LastName", "Baker", {});
  TBookmark bookmark = people->GetBookmark();
  people->First();
  TBookmark first = people->GetBookmark();
  // First is Adams, key 1, and the bookmark is Baker, key 2, so the comparison is negative.
  EXPECT_LT(people->CompareBookmarks(first, bookmark), 0);
  people->Close();
  people->SetIndexFieldNames("FirstName");
  people->Open();
  ASSERT_TRUE(people->BookmarkValid(bookmark));
  people->GotoBookmark(bookmark);
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Baker");

  // After the row is gone its bookmark is invalid, and GotoBookmark raises instead of landing on
  // some other row.
  people->Delete();
  EXPECT_FALSE(people->BookmarkValid(bookmark));
  EXPECT_THROW(people->GotoBookmark(bookmark), EDatabaseError);
}

TEST_F(ADODB, DetailFollowsItsMasterRow) {
  TADOTable* people = Table("People");
  // The master is ordered by PersonID so each Next below steps through persons 1, 2 and 3 in turn.
  people->SetIndexFieldNames("PersonID");
  auto* source = new TDataSource(owner_);
  source->SetDataSet(people);
  TADOTable* enrolments = Table("Enrolments");
  // MasterFields names the master's field, which is matched to the first detail index field,
  // PersonID. The detail then shows only that master's rows.
  enrolments->SetIndexFieldNames("PersonID;SessionID");
  enrolments->SetMasterFields("PersonID");
  enrolments->SetMasterSource(source);
  people->Open();
  enrolments->Open();
  // Person 1 has two enrolments, person 2 has one (fee 120), and person 3 has none, which is why
  // IsEmpty holds on the third row.
  EXPECT_EQ(enrolments->RecordCount(), 2);
  people->Next();
  EXPECT_EQ(enrolments->RecordCount(), 1);
  EXPECT_EQ(enrolments->FieldByName("Fee")->AsFloat(), 120);
  people->Next();
  EXPECT_TRUE(enrolments->IsEmpty());

  // A new detail row takes its master's key.
  people->First();
  // Append copies the master's current PersonID into the new detail row before any field is set.
  enrolments->Append();
  EXPECT_EQ(enrolments->FieldByName("PersonID")->AsInteger(), 1);
  enrolments->FieldByName("SessionID")->SetAsInteger(12);
  enrolments->Post();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Enrolments WHERE PersonID = 1").AsInteger(), 3);

  // Reopening or closing the master moves the detail too.
  people->Close();
  // With the master closed there is no key to match, so the detail is empty while still open.
  // Reopening the master brings back three rows, including the one just posted.
  EXPECT_TRUE(enrolments->IsEmpty());
  people->Open();
  EXPECT_EQ(enrolments->RecordCount(), 3);
}

TEST_F(ADODB, FilterSelectsRowsAndEmptyFilterShowsAll) {
  TADOTable* people = Table("People");
  people->SetIndexFieldNames("PersonID");
  // Filtered is switched on before any filter is set; an empty filter still shows all three rows.
  people->SetFiltered(true);
  people->Open();
  EXPECT_EQ(people->RecordCount(), 3);
  struct Case {
    const char* filter;
    int count;
  };
  // The cases show: string compares ignore case ('baker'), dates are written as m/d/y texts, "=
  // NULL" matches nulls as IS NULL does, and a literal may stand on the left of the operator.
  const Case cases[] = {
      {"LastName = 'baker'", 1},
      {"LastName <> 'Baker'", 2},
      {"Balance >= 7 AND Active = True", 2},
      {"(City = 'Boise' OR City = 'Austin') AND NOT Balance > 5", 1},
      {"DOB <= '05/28/2003' AND DOB >= '1/1/2003'", 1},
      {"DOB > '5/28/2003'", 1},
      {"DOB IS NULL", 1},
      {"DOB = NULL OR PersonID = 1", 2},
      {"10 > Balance", 2},
      {"", 3},
  };
  for (const Case& c : cases) {
    people->SetFilter(c.filter);
    EXPECT_EQ(people->RecordCount(), c.count) << c.filter;
  }
  people->SetFilter("LastName = 'Baker'");
  // Turning Filtered off shows every row even though a filter text is still set.
  people->SetFiltered(false);
  EXPECT_EQ(people->RecordCount(), 3);
  // The text is parsed when it is set, so a syntax error raises even with Filtered off. An unknown
  // field raises once filtering is on.
  EXPECT_THROW(people->SetFilter("LastName = "), EDatabaseError);
  people->SetFiltered(true);
  EXPECT_THROW(people->SetFilter("Nope = 1"), EDatabaseError);
}

TEST_F(ADODB, DeleteMovesToTheNextRowAndRaisesWhenEmpty) {
  TADOTable* people = Table("People");
  people->SetIndexFieldNames("PersonID");
  people->Open();
  // Deleting the first row moves the cursor to the next one, Baker.
  people->Delete();
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Baker");
  people->Last();
  // Deleting the last row sets Eof and leaves the cursor on the row before it. That is why Baker
  // is current again.
  people->Delete();
  EXPECT_TRUE(people->Eof());
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Baker");
  people->Delete();
  EXPECT_TRUE(people->IsEmpty());
  EXPECT_THROW(people->Delete(), EDatabaseError);
  // Every delete went through to the file, not just to the set.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM People").AsInteger(), 0);

  // Edit on an empty dataset inserts.
  people->Edit();
  // Edit on an empty set switches to dsInsert instead of raising, because there is no row to edit.
  EXPECT_EQ(people->State(), dsInsert);
}

TEST_F(ADODB, CloseInEditDropsTheChangeAndScrollingPosts) {
  TADOTable* people = Table("People");
  people->SetIndexFieldNames("PersonID");
  people->Open();
  people->Edit();
  people->FieldByName("City")->SetAsString("Nowhere");
  // Close while editing discards the pending change; the file keeps Boston.
  people->Close();
  EXPECT_EQ(Scalar("SELECT City FROM People WHERE PersonID = 1").AsString(), "Boston");

  people->Open();
  people->Edit();
  people->FieldByName("City")->SetAsString("Denver");
  // Moving to another row posts the pending edit first, so the state returns to dsBrowse and
  // Denver is in the file.
  people->Next();
  EXPECT_EQ(people->State(), dsBrowse);
  EXPECT_EQ(Scalar("SELECT City FROM People WHERE PersonID = 1").AsString(), "Denver");

  people->Insert();
  // Cancel on an insert removes the blank row and goes back to the row that was current, Baker,
  // leaving three rows.
  people->Cancel();
  EXPECT_EQ(people->RecordCount(), 3);
  EXPECT_EQ(people->FieldByName("LastName")->AsString(), "Baker");
}

TEST_F(ADODB, StaticQueryIsASnapshotUntilReopened) {
  TADOQuery* people = Query({"SELECT * FROM People"});
  people->Open();
  // The delete runs on the connection, not through the set. The open static set keeps its three
  // rows until it is fetched again.
  connection_->Execute("DELETE FROM People WHERE PersonID = 3");
  EXPECT_EQ(people->RecordCount(), 3);
  people->Close();
  people->Open();
  EXPECT_EQ(people->RecordCount(), 2);
}

TEST_F(ADODB, JoinedQueriesRunAsWrittenAndAreReadOnly) {
  // Sessions 10 and 11 store true as -1 and as the literal true. The enrolment in session 11 has
  // no team, so the inner join to Teams drops it.
  connection_->Execute(
      "CREATE TABLE Sessions (SessionID INTEGER PRIMARY KEY AUTOINCREMENT, Description VARCHAR(50), "
      "SessionActive YESNO);"
      "CREATE TABLE Teams (TeamID INTEGER PRIMARY KEY AUTOINCREMENT, SessionID INTEGER, LeagueName TEXT, "
      "TeamName TEXT);"
      "CREATE TABLE AttendeeSession (SessionID INTEGER, CamperID INTEGER, SessionType VARCHAR(1), TeamID INTEGER);"
      "CREATE TABLE Attendees (CamperID INTEGER PRIMARY KEY AUTOINCREMENT, LastName VARCHAR(25));"
      "INSERT INTO Sessions VALUES (10, 'Summer', -1), (11, 'Winter', true);"
      "INSERT INTO Teams VALUES (1, 10, 'Juniors', 'Team1');"
      "INSERT INTO Attendees VALUES (1, 'Adams');"
      "INSERT INTO AttendeeSession VALUES (10, 1, 'R', 1), (11, 1, 'D', NULL);");
  // The statement is split over four lines, one with trailing spaces. The lines are joined into
  // one statement, and the nested parenthesised joins run as written.
  TADOQuery* onSpot = Query(
      {"SELECT AttendeeSession.CamperID, Sessions.SessionID, AttendeeSession.SessionType, Sessions.Description, "
       "Teams.LeagueName, Teams.TeamName, Sessions.SessionActive",
       "FROM (Sessions INNER JOIN (Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = "
       "AttendeeSession.CamperID) ON Sessions.SessionID = AttendeeSession.SessionID) INNER JOIN Teams ON "
       "(Teams.TeamID = AttendeeSession.TeamID) AND (Sessions.SessionID = Teams.SessionID)",
       "WHERE AttendeeSession.CamperID= 1  ", "AND Sessions.SessionActive = -1"});
  onSpot->Open();
  ASSERT_EQ(onSpot->RecordCount(), 1);  // the enrolment without a team is not listed
  EXPECT_EQ(onSpot->FieldByName("TeamName")->AsString(), "Team1");
  // SessionActive is declared YESNO and reads back as a boolean.
  EXPECT_TRUE(onSpot->FieldByName("SessionActive")->AsBoolean());
  EXPECT_FALSE(onSpot->CanModify());
  // A joined set refuses Edit with EDatabaseError rather than letting a change be typed that could
  // not be written back.
  EXPECT_THROW(onSpot->Edit(), EDatabaseError);

  // A column that both tables of a join in parentheses have is named as the column.
  TADOQuery* shared = Query({"SELECT AttendeeSession.CamperID, Attendees.CamperID AS Camper, Sessions.Description",
                             "FROM Sessions INNER JOIN (Attendees INNER JOIN AttendeeSession ON Attendees.CamperID = "
                             "AttendeeSession.CamperID) ON Sessions.SessionID = AttendeeSession.SessionID"});
  shared->Open();
  // CamperID exists in both joined tables. The unaliased column keeps its plain name, and the
  // aliased copy is reached as Camper.
  EXPECT_EQ(shared->FieldByName("CamperID")->AsInteger(), 1);
  EXPECT_EQ(shared->FieldByName("Camper")->AsInteger(), 1);

  TADOQuery* active = Query({"SELECT * FROM AttendeeSession", "WHERE TeamID Is Null AND SessionType <> 'R'"});
  active->Open();
  EXPECT_EQ(active->RecordCount(), 1);
  // Both sessions match "= true", one stored as -1 and one inserted as true. The empty third line
  // is skipped like the one in the query above.
  TADOQuery* sessions = Query({"Select * From Sessions", "WHERE SessionActive = true", "", "ORDER BY SessionID"});
  sessions->Open();
  EXPECT_EQ(sessions->RecordCount(), 2);
}

TEST_F(ADODB, PersistentFieldsAloneAreReachableAndCalculatedFieldsRun) {
  TADOQuery* people = Query({"SELECT * FROM People ORDER BY PersonID"});
  // Once persistent fields are attached, only they and the calculated field exist. City is then
  // unreachable even though SELECT * returns it.
  auto* last = new TWideStringField(owner_);
  last->SetFieldName("LastName");
  last->SetDataSet(people);
  auto* upper = new TWideStringField(owner_);
  upper->SetFieldName("Shout");
  upper->SetFieldKind(fkCalculated);
  upper->SetDataSet(people);
  TDataSetState seenState = dsInactive;
  // The handler records the state it runs in and fills Shout from LastName. It runs for each row
  // that is read and after each field change during an edit.
  people->OnCalcFields = [&](TDataSet* dataSet) {
    seenState = dataSet->State();
    dataSet->FieldByName("Shout")->SetAsString(UpperCase(dataSet->FieldByName("LastName")->AsString()));
  };
  people->Open();
  EXPECT_EQ(people->FieldCount(), 2);
  EXPECT_EQ(people->FindField("City"), nullptr);
  EXPECT_EQ(people->FieldByName("Shout")->AsString(), "ADAMS");
  EXPECT_EQ(seenState, dsCalcFields);
  // FieldValueAt computes the calculated value for row 3 without moving the cursor, which stays on
  // row 1.
  EXPECT_EQ(people->FieldValueAt(3, upper).AsString(), "CLARK");
  EXPECT_EQ(people->RecNo(), 1);
  people->Edit();
  last->SetAsString("Abbot");
  // The calculated field follows an edit at once, before Post.
  EXPECT_EQ(upper->AsString(), "ABBOT");
  people->Post();
  EXPECT_EQ(Scalar("SELECT LastName FROM People WHERE PersonID = 1").AsString(), "Abbot");

  auto* missing = new TIntegerField(owner_);
  missing->SetFieldName("NoSuchColumn");
  people->Close();
  // The field is attached while the set is closed. Open then finds no column NoSuchColumn and
  // raises.
  missing->SetDataSet(people);
  EXPECT_THROW(people->Open(), EDatabaseError);
}

// The people's last names in the order the dataset holds them.
String LastNames(TDataSet* dataSet) {
  String names;
  // Leaves the set at Eof; every name is followed by a space, hence the trailing space in the
  // expected strings.
  for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) names += dataSet->FieldByName("LastName")->AsString() + " ";
  return names;
}

TEST_F(ADODB, ReopenWithNothingChangedTakesTheSnapshotAgain) {
  // Active rows in descending LastName order are Clark and Adams; Baker is inactive.
  TADOQuery* people = Query({"Select * From People", "WHERE Active = true", "ORDER BY LastName DESC"});
  TADOTable* keyset = Table("People");
  keyset->SetCursorType(ctKeyset);
  // The same checks run on a static query and on a keyset table, so snapshot reuse is tested for
  // both cursor kinds.
  for (TDataSet* dataSet : std::initializer_list<TDataSet*>{people, keyset}) {
    dataSet->Open();
    const String before = LastNames(dataSet);
    const TBookmark bookmark = dataSet->GetBookmark();
    // DataSetFetchCount counts real fetches. Two reopens with nothing written must leave it
    // unchanged, showing that the kept snapshot was reused.
    const std::int64_t fetches = vt::DataSetFetchCount();
    for (int reopen = 0; reopen < 2; ++reopen) {
      dataSet->Close();
      dataSet->Open();
      EXPECT_EQ(vt::DataSetFetchCount(), fetches);
      EXPECT_EQ(dataSet->RecNo(), 1);  // on the first row, as after a fetch
      EXPECT_EQ(LastNames(dataSet), before);
    }
    // The bookmark taken before the reopens still works on the reused snapshot, and the set stays
    // writable.
    dataSet->GotoBookmark(bookmark);
    EXPECT_TRUE(dataSet->CanModify());
  }
  EXPECT_EQ(LastNames(people), "Clark Adams ");

  // A closed connection drops every snapshot: its next handle counts changes afresh.
  connection_->Close();
  const std::int64_t fetches = vt::DataSetFetchCount();
  // After the connection closed, the first open must fetch exactly once more, because no snapshot
  // outlives its connection.
  people->Open();
  EXPECT_EQ(vt::DataSetFetchCount(), fetches + 1);
}

TEST_F(ADODB, ReopenShowsEveryChangeToTheDatabase) {
  // A second connection to the same file, used by one case to write outside this connection.
  TADOConnection other(nullptr);
  struct Change {
    const char* how;
    std::function<void(TADOQuery* people)> make;
    const char* names;
  };
  // Each entry writes a different way and gives the last names a fresh fetch must show. The schema
  // case also opens the set itself, to check that the new column appears.
  const Change changes[] = {
      {"Post in the set itself",
       [](TADOQuery* people) {
         people->Open();
         people->Edit();
         people->FieldByName("LastName")->SetAsString("Aaron");
         people->Post();
         people->Close();
       },
       "Aaron Baker Clark "},
      {"insert through another dataset",
       [this](TADOQuery*) {
         TADOTable* table = Table("People");
         table->Open();
         table->Append();
         table->FieldByName("LastName")->SetAsString("Dunn");
         table->Post();
       },
       "Adams Baker Clark Dunn "},
      {"delete through another dataset",
       [this](TADOQuery*) {
         TADOTable* table = Table("People");
         table->Open();
         // The table is in rowid order, so Delete removes its first row, Adams.
         table->Delete();
       },
       "Baker Clark "},
      {"ExecSQL of another query",
       [this](TADOQuery*) { Query({"UPDATE People SET LastName = 'Zorn' WHERE LastName = 'Baker'"})->ExecSQL(); },
       "Adams Clark Zorn "},
      {"another connection to the file",
       [&other](TADOQuery*) { other.Execute("DELETE FROM People WHERE LastName = 'Clark'"); },
       "Adams Baker "},
      {"a schema change",
       [this](TADOQuery* people) {
         connection_->Execute("ALTER TABLE People ADD COLUMN Nickname TEXT");
         people->Open();
         EXPECT_NE(people->FindField("Nickname"), nullptr);
         people->Close();
       },
       "Adams Baker Clark "},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.how);
    // TearDown and SetUp rebuild the fixture database, so each change starts from the same three
    // people.
    TearDown();
    SetUp();
    // The other connection gets this fixture's connection string after each SetUp, so it points at
    // the rebuilt file.
    other.SetConnectionString(connection_->ConnectionString());
    TADOQuery* people = Query({"SELECT * FROM People ORDER BY LastName"});
    // Opening and closing first leaves a snapshot behind. The reopen after the change must then
    // fetch again rather than reuse it.
    people->Open();
    people->Close();
    const std::int64_t fetches = vt::DataSetFetchCount();
    change.make(people);
    people->Open();
    EXPECT_GT(vt::DataSetFetchCount(), fetches);
    EXPECT_EQ(LastNames(people), change.names);
    // The other connection is closed so no handle to this file is still open when the next SetUp
    // rebuilds it.
    other.Close();
  }
}

// A reopen after this connection's own writes shows what a new dataset over the same statement
// shows: its order (ties in an index's order, or no order asked for while an index holds every
// key), changed values, added and gone rows; also after a table was emptied at once or a
// transaction rolled back.
TEST_F(ADODB, ReopenAfterOwnWritesShowsWhatAFreshFetchShows) {
  // The indexes decide how rows that tie in ORDER BY are ordered, and that order is what the
  // reopen must match.
  connection_->Execute("CREATE INDEX EnrolmentsPerson ON Enrolments (PersonID, SessionID)");
  connection_->Execute("CREATE INDEX PeopleCity ON People (City)");
  // Joins every field of every row, so any difference in values, order or row count shows in one
  // string comparison.
  const auto rowsOf = [](TDataSet* dataSet) {
    String text;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
      for (int i = 0; i < dataSet->FieldCount(); ++i) text += dataSet->Fields()->Fields(i)->AsString() + ",";
      text += "; ";
    }
    return text;
  };
  // Writes through a table dataset so the insert goes through the same connection's dataset path,
  // not plain SQL.
  const auto append = [this](const char* table, std::initializer_list<std::pair<const char*, Variant>> values) {
    TADOTable* writer = Table(table);
    writer->Open();
    writer->Append();
    for (const auto& [name, value] : values) writer->FieldByName(name)->SetValue(value);
    writer->Post();
  };
  // Every row here has PersonID 1, so ORDER BY PersonID ties them all. Their order then comes only
  // from the EnrolmentsPerson index.
  const char* const enrolmentsOfOne = "SELECT * FROM Enrolments WHERE PersonID = 1 ORDER BY PersonID";
  struct Case {
    const char* how;
    const char* sql;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a row added amid ties, a value changed, another table written", enrolmentsOfOne,
       [&] {
         append("Enrolments", {{"PersonID", 1}, {"SessionID", 5}, {"Fee", 50}});
         append("Enrolments", {{"PersonID", 2}, {"SessionID", 1}, {"Fee", 70}});
         connection_->Execute("UPDATE Enrolments SET Fee = 175 WHERE SessionID = 11");
         connection_->Execute("UPDATE People SET City = 'Zurich' WHERE PersonID = 1");
       }},
      {"rows added first, last, without a value and tied in the index's order", enrolmentsOfOne,
       [&] {
         append("Enrolments", {{"PersonID", 1}, {"SessionID", 20}, {"Fee", 1}});
         append("Enrolments", {{"PersonID", 1}, {"SessionID", 10}, {"Fee", 2}});
         // A row with no SessionID and one with SessionID 2.5 test where a null and a fractional
         // key fall among the tied rows.
         append("Enrolments", {{"PersonID", 1}, {"Fee", 3}});
         append("Enrolments", {{"PersonID", 1}, {"SessionID", 2.5}, {"Fee", 4}});
       }},
      {"a row moved in the index's order", enrolmentsOfOne,
       [&] { connection_->Execute("UPDATE Enrolments SET SessionID = 3 WHERE SessionID = 11"); }},
      {"an order that walks the index backward",
       "SELECT * FROM Enrolments WHERE PersonID = 1 ORDER BY PersonID DESC, SessionID DESC",
       [&] { append("Enrolments", {{"PersonID", 1}, {"SessionID", 10}, {"Fee", 5}}); }},
      {"texts in the index's order", "SELECT * FROM People WHERE City > '' ORDER BY City",
       [&] { append("People", {{"LastName", "Dunn"}, {"City", "Bern"}}); }},
      {"no order asked for, a row added", "SELECT * FROM People",
       [&] { append("People", {{"LastName", "Dunn"}, {"City", "Aachen"}}); }},
      {"a row gone and one moved out", enrolmentsOfOne,
       [&] {
         connection_->Execute("DELETE FROM Enrolments WHERE SessionID = 10 AND PersonID = 1");
         connection_->Execute("UPDATE Enrolments SET PersonID = 3 WHERE SessionID = 11");
       }},
      {"the table emptied at once", enrolmentsOfOne, [&] { connection_->Execute("DELETE FROM Enrolments"); }},
      {"a rolled back change", enrolmentsOfOne,
       [&] {
         connection_->BeginTrans();
         connection_->Execute("UPDATE Enrolments SET Fee = 1 WHERE PersonID = 1");
         append("Enrolments", {{"PersonID", 1}, {"SessionID", 1}, {"Fee", 2}});
         // After the rollback the file is as before. The reopen must still match a fresh fetch and
         // not show the rolled-back rows.
         connection_->RollbackTrans();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TADOQuery* reopened = Query({c.sql});
    reopened->Open();
    const String before = rowsOf(reopened);
    reopened->Close();
    // The change runs between Close and Open, so the reopen decides whether it can reuse its
    // snapshot. The result must equal a brand-new query over the same text.
    c.change();
    reopened->Open();
    TADOQuery* fresh = Query({c.sql});
    fresh->Open();
    EXPECT_EQ(rowsOf(reopened), rowsOf(fresh)) << "before: " << before;
  }
}

// Requery reads the rows again as Close and Open do, while the set stays open: a pending edit
// is dropped, the rows written meanwhile show, the cursor is on the first row, and a control
// bound to a field shows its new value.
TEST_F(ADODB, RequeryShowsWhatCloseAndOpenShowAndDropsAPendingEdit) {
  // A keyset query bound to a field data link; OnDataChange records what a control on LastName
  // would show.
  TADOQuery* people = Query({"SELECT * FROM People ORDER BY PersonID"}, ctKeyset);
  auto* source = new TDataSource(owner_);
  source->SetDataSet(people);
  TFieldDataLink link;
  link.SetDataSource(source);
  link.SetFieldName("LastName");
  std::vector<String> shown;
  link.OnDataChange = [&](TObject*) { shown.push_back(link.Field() ? link.Field()->AsString() : "-"); };
  // Requery on a closed set opens it rather than raising.
  people->Requery();  // a closed set opens
  EXPECT_EQ(LastNames(people), "Adams Baker Clark ");
  people->First();
  people->Next();
  people->Edit();
  // The edit is left pending on Baker while other writes change person 1 and add Dunn.
  people->FieldByName("LastName")->SetAsString("Typed");
  Query({"UPDATE People SET LastName = 'Aaron' WHERE PersonID = 1"})->ExecSQL();
  connection_->Execute("INSERT INTO People (LastName) VALUES ('Dunn')");
  // Requery drops the pending Typed edit, returns to dsBrowse on row 1, and the link's last notice
  // shows the new Aaron.
  people->Requery();
  EXPECT_EQ(people->State(), dsBrowse);
  EXPECT_EQ(people->RecNo(), 1);
  EXPECT_EQ(shown.back(), "Aaron");
  EXPECT_EQ(LastNames(people), "Aaron Baker Clark Dunn ");
  TADOQuery* fresh = Query({"SELECT * FROM People ORDER BY PersonID"});
  fresh->Open();
  EXPECT_EQ(LastNames(fresh), LastNames(people));
  link.SetDataSource(nullptr);
}

TEST_F(ADODB, ReopenAfterTheClockMovedRecalculatesFields) {
  TADOQuery* people = Query({"SELECT * FROM People ORDER BY PersonID"});
  // Persistent LastName and DOB fields; DOB needs a date-time field so the calculation can read
  // AsDateTime.
  for (const char* name : {"LastName", "DOB"}) {
    TField* field = vt::CreateField(std::string(name) == "DOB" ? ftDateTime : ftWideString, owner_);
    field->SetFieldName(name);
    field->SetDataSet(people);
  }
  auto* age = new TIntegerField(owner_);
  age->SetFieldName("Age");
  age->SetFieldKind(fkCalculated);
  age->SetDataSet(people);
  people->OnCalcFields = [](TDataSet* dataSet) {
    // Age is whole years since DOB, using 365.25 days per year and cutting off the fraction.
    dataSet->FieldByName("Age")->SetAsInteger(int((Date() - dataSet->FieldByName("DOB")->AsDateTime()) / 365.25));
  };
  vt::SetClockForTests(EncodeDate(2013, 6, 1));
  people->Open();
  EXPECT_EQ(age->AsInteger(), 10);
  people->Close();
  // The clock moves three years while the set is closed. Reopening must reuse the snapshot, with
  // no fetch, yet still rerun OnCalcFields: 10 becomes 13, and row 2 gives 12.
  vt::SetClockForTests(EncodeDate(2016, 6, 1));
  const std::int64_t fetches = vt::DataSetFetchCount();
  people->Open();
  EXPECT_EQ(vt::DataSetFetchCount(), fetches);
  EXPECT_EQ(age->AsInteger(), 13);
  EXPECT_EQ(people->FieldValueAt(2, age).AsInteger(), 12);
  // Puts the real clock back so later tests do not see the test date.
  vt::ResetClock();
}

TEST_F(ADODB, AnotherStatementOrParameterFetchesAnew) {
  TADOQuery* people = Query({"SELECT * FROM People", "ORDER BY LastName"});
  people->Open();
  // Changing a statement line means the kept snapshot no longer matches, so the next Open fetches
  // once and shows the new descending order.
  people->SQL()->SetStrings(1, "ORDER BY LastName DESC");
  std::int64_t fetches = vt::DataSetFetchCount();
  people->Open();
  EXPECT_EQ(vt::DataSetFetchCount(), fetches + 1);
  EXPECT_EQ(LastNames(people), "Clark Baker Adams ");

  // A function may read the clock or a random source: such a statement always runs again.
  TADOQuery* random = Query({"SELECT random() AS Draw FROM People"});
  random->Open();
  random->Close();
  fetches = vt::DataSetFetchCount();
  random->Open();
  EXPECT_EQ(vt::DataSetFetchCount(), fetches + 1);

  // A detail's master key is a parameter of its statement.
  TADOTable* master = Table("People");
  master->SetIndexFieldNames("PersonID");
  auto* source = new TDataSource(owner_);
  source->SetDataSet(master);
  TADOTable* enrolments = Table("Enrolments");
  enrolments->SetMasterFields("PersonID");
  enrolments->SetMasterSource(source);
  master->Open();
  enrolments->Open();
  enrolments->Close();
  // Moving the master changes the detail's key parameter from 1 to 2. The next open fetches once
  // and shows person 2's single enrolment.
  master->Next();
  fetches = vt::DataSetFetchCount();
  enrolments->Open();
  EXPECT_EQ(vt::DataSetFetchCount(), fetches + 1);
  EXPECT_EQ(enrolments->RecordCount(), 1);
  enrolments->Close();
  // Reopening with the same master row is an unchanged statement and parameter, so the fetch count
  // stays where it was.
  enrolments->Open();
  EXPECT_EQ(vt::DataSetFetchCount(), fetches + 1);
  EXPECT_EQ(enrolments->RecordCount(), 1);
}

// Two copies of the program on one file, each with the row read: the later write of a column
// the other changed meanwhile is refused and writes nothing; other columns are written.
TEST_F(ADODB, AnUpdateOfAColumnAnotherCopyChangedSinceItWasReadIsRefused) {
  // A second connection on the same file plays the other copy of the program.
  TADOConnection otherCopy(owner_);
  otherCopy.SetConnectionString("Data Source=" + path_);
  const struct {
    const char* column;
    Variant theirs;  // written by the other copy after this one read the row
    Variant ours;
  } cases[] = {
      {"Balance", 160.5, 110.5},
      {"DOB", 38100.0, 38200.0},              // Clark's was empty
      {"City", "BOISE", "Boise City"},        // a change of letter case is a change too
      {"LastName", "Clárk", "O'Clark"},
  };
  for (const auto& c : cases) {
    TADOTable* people = Table("People");
    people->Open();
    // Clark's row is read before the other copy changes it; Clark is PersonID 3.
    ASSERT_TRUE(people->Locate("LastName", "Clark", {}));
    TADOQuery theirs(owner_);
    theirs.SetConnection(&otherCopy);
    theirs.SQL()->Add("SELECT * FROM People WHERE PersonID = 3");
    theirs.Open();
    theirs.Edit();
    theirs.FieldByName(c.column)->SetValue(c.theirs);
    theirs.Post();

    people->Edit();
    // Notes is changed too, to show that the refused Post writes none of its columns, not just the
    // conflicting one.
    people->FieldByName("Notes")->SetAsString("phoned twice");  // not changed by the other copy
    people->FieldByName(c.column)->SetValue(c.ours);
    String message;
    try {
      people->Post();
    } catch (const EDatabaseError& e) {
      message = e.Message();
    }
    // The caught message is checked for both the explanation and the advice to reload. An empty
    // message means Post did not raise at all.
    EXPECT_NE(message.find("The record was changed by another user"), String::npos) << c.column << ": " << message;
    EXPECT_NE(message.find("Reload the record"), String::npos) << c.column;
    // The file keeps the other copy's value and a null Notes, so nothing from this copy's Post
    // reached the row.
    EXPECT_EQ(Scalar(String("SELECT ") + c.column + " FROM People WHERE PersonID = 3"), c.theirs) << c.column;
    EXPECT_TRUE(Scalar("SELECT Notes FROM People WHERE PersonID = 3").IsNull()) << c.column;
    people->Cancel();

    // Read again, the row takes the change; a column the other copy did not touch is written
    // over a row it changed.
    people->Close();
    // The row is read again after the conflict, so this copy's write of the same column now
    // succeeds.
    people->Open();
    ASSERT_TRUE(people->Locate("PersonID", 3, {}));
    people->Edit();
    people->FieldByName(c.column)->SetValue(c.ours);
    people->Post();
    // The other copy still holds its old read of the row, but it changes only Notes. That is
    // allowed, and the column keeps this copy's value.
    theirs.Edit();
    theirs.FieldByName("Notes")->SetAsString("called back");
    theirs.Post();
    EXPECT_EQ(Scalar(String("SELECT ") + c.column + " FROM People WHERE PersonID = 3"), c.ours) << c.column;
    EXPECT_EQ(Scalar("SELECT Notes FROM People WHERE PersonID = 3").AsString(), "called back") << c.column;
    // Notes is cleared so the next case starts from a null Notes again.
    connection_->Execute("UPDATE People SET Notes = NULL WHERE PersonID = 3");
  }
}

TEST_F(ADODB, ErrorsAreRaised) {
  TADOTable* people = Table("People");
  // FieldByName on a closed set has no fields to find and raises.
  EXPECT_THROW(people->FieldByName("LastName"), EDatabaseError);
  people->Open();
  EXPECT_THROW(people->FieldByName("LastName")->SetAsString("x"), EDatabaseError);  // not editing
  people->Edit();
  // PersonID is an auto-number and read-only, and "lots" cannot be turned into a currency value.
  EXPECT_THROW(people->FieldByName("PersonID")->SetAsInteger(9), EDatabaseError);
  EXPECT_THROW(people->FieldByName("Balance")->SetAsString("lots"), EDatabaseError);
  people->Cancel();
  TADOQuery* bad = Query({"SELECT * FROM NoSuchTable"});
  EXPECT_THROW(bad->Open(), EDatabaseError);
  // A failed Open leaves the set inactive, not half-open.
  EXPECT_FALSE(bad->Active());
  TADOQuery* update = Query({"UPDATE People SET City = 'x'"});
  // Open accepts only statements that return rows. The UPDATE raises and writes nothing, which the
  // count of 0 checks.
  EXPECT_THROW(update->Open(), EDatabaseError);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM People WHERE City = 'x'").AsInteger(), 0);
}

TEST_F(ADODB, ConnectionOpensOnlyExistingFilesAndClosesItsDataSets) {
  TADOTable* people = Table("People");
  people->Open();
  // Closing the connection closes the datasets that use it.
  connection_->Close();
  EXPECT_FALSE(people->Active());
  // Opening a dataset on a closed connection reconnects it, and DataSource gives back the file
  // path.
  people->Open();  // opens the connection again
  EXPECT_TRUE(connection_->Connected());
  EXPECT_EQ(connection_->DataSource(), path_);

  TADOConnection missing(nullptr);
  // Opening a file that is not there must raise and leave nothing behind on disk.
  missing.SetConnectionString("Data Source=" + path_ + ".missing;Mode=Share Deny None");
  EXPECT_THROW(missing.Open(), EDatabaseError);
  EXPECT_FALSE(missing.Connected());
  EXPECT_EQ(std::fopen((path_ + ".missing").c_str(), "r"), nullptr);  // never created
}

}  // namespace

// A path with ";" or quotes goes into a connection string quoted and comes out whole; the
// database at it opens.
TEST_F(ADODB, DataSourcePathsWithSemicolonsAndQuotesOpen) {
  connection_->Close();
  // The copies are made in the same folder as the fixture file, using everything up to and
  // including the last '/'.
  const String folder = path_.substr(0, path_.rfind('/') + 1);
  for (const String name : {"camp;1.mdb", "o'neil \"camp\".mdb", "plain.mdb"}) {
    const String path = folder + name;
    TADOConnection copier(nullptr);
    copier.SetConnectionString("Data Source=" + path_);
    // SQLite's VACUUM INTO writes a copy of the fixture database to the new path. The path goes in
    // as a quoted SQL literal.
    copier.Execute("VACUUM INTO " + vt::SqlQuote(path));
    TADOConnection connection(nullptr);
    // ConnectionStringValue quotes the path so a ";" or a quote inside it is not read as a
    // separator. DataSource must return the original path.
    connection.SetConnectionString("Provider=x;Data Source=" + vt::ConnectionStringValue(path) + ";Mode=Share");
    EXPECT_EQ(connection.DataSource(), path);
    TADOQuery people(nullptr);
    people.SetConnection(&connection);
    people.SQL()->Add("SELECT * FROM People");
    EXPECT_NO_THROW(people.Open()) << path;
    // Each copy is removed after its check so the folder is left as it was.
    std::remove(path.c_str());
  }
  TADOConnection unclosed(nullptr);
  // A quote that is opened but never closed makes the connection string invalid, so Open raises.
  unclosed.SetConnectionString("Data Source=\"" + path_);
  EXPECT_THROW(unclosed.Open(), EDatabaseError);
}

TEST_F(ADODB, HasRowsTellsWhetherASelectInTheJetDialectFindsAnything) {
  // HasRows runs a Jet-dialect SELECT, with true and #date# literals, and reports only whether any
  // row came back.
  EXPECT_TRUE(connection_->HasRows("SELECT 1 FROM People WHERE Active = true AND City = 'Boise'"));
  EXPECT_FALSE(connection_->HasRows("SELECT 1 FROM People WHERE Active = false AND City = 'Boise'"));
  // Nobody has that date of birth, so the #1/1/1900# literal must parse and match nothing.
  EXPECT_FALSE(connection_->HasRows("SELECT 1 FROM People WHERE DOB = #1/1/1900#"));
  EXPECT_THROW(connection_->HasRows("SELECT 1 FROM Nobody"), EDatabaseError);
}

// Values go in as parameters, never into the text: a quote or an accented letter is just a value,
// a statement run again sees the rows it wrote, and each value keeps its kind.
TEST_F(ADODB, StatementsWithParametersWriteAndReadValuesAsTheyAre) {
  // The name holds a quote, a non-ASCII letter and SQL text. Passed as a parameter it is stored
  // and matched as plain characters.
  const String name = "O'Brien-Łukasiewicz');DROP TABLE People;--";
  EXPECT_EQ(connection_->Execute("INSERT INTO People (LastName, Balance, DOB, City) VALUES (?, ?, ?, ?)",
                                 {name, 74.3, Variant::FromDate(45000.5), Variant::Null()}),
            1);
  EXPECT_TRUE(connection_->HasRows("SELECT 1 FROM People WHERE LastName = ?", {name}));
  EXPECT_TRUE(connection_->HasRows("SELECT 1 FROM People WHERE LastName = ?", {UpperCase(name)}));  // NOCASE
  EXPECT_FALSE(connection_->HasRows("SELECT 1 FROM People WHERE LastName = ?", {"O'Brien"}));
  // Three rows have a Balance above 5, including the new one at 74.3, so the update reports 3.
  EXPECT_EQ(connection_->Execute("UPDATE People SET City = ? WHERE Balance > ?", {"Zürich", 5}), 3);

  // ColumnValues returns the first column of each row as variants. PersonID stays an integer, and
  // the new row is id 4.
  const std::vector<Variant> ids = connection_->ColumnValues("SELECT PersonID FROM People WHERE City = ? ORDER BY PersonID",
                                                             {"Zürich"});
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0].VarType(), varInteger);
  EXPECT_EQ(ids[0].AsString(), "1");
  EXPECT_EQ(ids[2].AsString(), "4");
  // Reads one column of the row inserted above, so each value's kind can be checked after the
  // round trip.
  const auto stored = [&](const char* column) {
    return connection_->ColumnValues(String("SELECT ") + column + " FROM People WHERE PersonID = ?", {4})[0];
  };
  EXPECT_EQ(stored("LastName").AsString(), name);
  EXPECT_DOUBLE_EQ(stored("Balance").AsDouble(), 74.3);
  EXPECT_DOUBLE_EQ(stored("DOB").AsDouble(), 45000.5);
  EXPECT_TRUE(connection_->ColumnValues("SELECT FirstName FROM People WHERE PersonID = ?", {4})[0].IsNull());
  // No matching row gives an empty vector, not a vector holding a null.
  EXPECT_TRUE(connection_->ColumnValues("SELECT 1 FROM People WHERE PersonID = ?", {99}).empty());
  EXPECT_THROW(connection_->Execute("INSERT INTO Nobody VALUES (?)", {1}), EDatabaseError);
}
