// A long list read at open: every row with its own cells in the list's order, the connection's
// own uncommitted changes in it, and one moment of the file while another copy commits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "DbFixture.h"
#include "tests/fixtures/UnderLocale.h"

namespace {

constexpr int kPeople = 20000;

class LongListTest : public DbFixture {
 protected:
  // Names that differ in case and accents only, so that the locale's order must place many of
  // them; every row has a city and notes of its own, of many lengths.
  void SetUp() override {
    DbFixture::SetUp();
    connection_->Execute("DELETE FROM People");
    connection_->Execute("DELETE FROM sqlite_sequence WHERE name = 'People'");  // keys from 1 again
    connection_->Execute("CREATE INDEX PeopleName ON People (LastName, FirstName)");
    connection_->Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + IntToStr(kPeople) +
        ") INSERT INTO People (LastName, FirstName, City, Notes) SELECT "
        "CASE i % 6 WHEN 0 THEN 'Müller' WHEN 1 THEN 'muller' WHEN 2 THEN 'Mueller' WHEN 3 THEN 'Zoë' "
        "WHEN 4 THEN 'O''Neil' ELSE 'Ångström' END, 'F' || (i * 7919 % 1000), 'c' || i, "
        "substr(replace(hex(zeroblob(200)), '0', 'é'), 1, i % 211) FROM n");
  }

  struct Person {
    String lastName, firstName, city, notes;
    bool operator==(const Person&) const = default;
  };

  static Person Current(TDataSet* people) {
    return {people->FieldByName("LastName")->AsString(), people->FieldByName("FirstName")->AsString(),
            people->FieldByName("City")->AsString(), people->FieldByName("Notes")->AsString()};
  }

  // The list as a grid would show it: each row with its key.
  std::vector<std::pair<int, Person>> List() {
    TADOQuery* people = Query({"SELECT * FROM People ORDER BY LastName, FirstName"});
    people->Open();
    std::vector<std::pair<int, Person>> rows;
    for (; !people->Eof(); people->Next()) rows.emplace_back(people->FieldByName("PersonID")->AsInteger(), Current(people));
    people->Close();
    return rows;
  }

  // What the file holds, read on a handle of its own.
  std::map<int, Person> Stored() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT PersonID, LastName, FirstName, City, Notes FROM People", -1, &statement, nullptr);
    std::map<int, Person> stored;
    const auto text = [&](int column) { return String(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))); };
    while (sqlite3_step(statement) == SQLITE_ROW)
      stored[sqlite3_column_int(statement, 0)] = {text(1), text(2), text(3), text(4)};
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return stored;
  }
};

TEST_F(LongListTest, EveryRowComesOnceWithItsOwnCellsInTheListsOrder) {
  vt::testing::UnderLocale locale("de_DE.UTF-8");
  const std::vector<std::pair<int, Person>> list = List();
  const std::map<int, Person> stored = Stored();
  ASSERT_EQ(list.size(), stored.size());
  std::map<int, int> seen;
  for (const auto& [key, person] : list) {
    ++seen[key];
    ASSERT_EQ(person, stored.at(key)) << key;
  }
  EXPECT_EQ(seen.size(), stored.size());
  // The same rows in the same order as read inside a transaction, one statement after another.
  vt::Transaction transaction(connection_);
  EXPECT_EQ(List(), list);
  EXPECT_EQ(list.front().second.lastName, "Ångström");
  EXPECT_EQ(list.back().second.lastName, "Zoë");
}

TEST_F(LongListTest, TheConnectionsOwnUncommittedChangesAreInTheList) {
  vt::Transaction transaction(connection_);
  connection_->Execute("UPDATE People SET City = 'changed, not committed' WHERE PersonID = " + IntToStr(kPeople));
  connection_->Execute("DELETE FROM People WHERE PersonID = " + IntToStr(kPeople / 2));
  std::map<int, Person> listed;
  for (const auto& [key, person] : List()) listed[key] = person;
  EXPECT_EQ(listed.size(), size_t(kPeople - 1));
  EXPECT_EQ(listed.count(kPeople / 2), 0u);
  EXPECT_EQ(listed.at(kPeople).city, "changed, not committed");
}

// Another copy swaps the cities of the first and the last person again and again, each swap
// one commit: every list shows one of the two cities once.
TEST_F(LongListTest, AListReadWhileAnotherCopyCommitsShowsOneMomentOfTheFile) {
  connection_->Execute("UPDATE People SET City = 'first' WHERE PersonID = 1");
  connection_->Execute("UPDATE People SET City = 'last' WHERE PersonID = " + IntToStr(kPeople));
  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  std::thread otherCopy([&] {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    const String swap = "UPDATE People SET City = CASE City WHEN 'first' THEN 'last' ELSE 'first' END "
                        "WHERE PersonID IN (1, " + IntToStr(kPeople) + ")";
    while (!stop)
      if (sqlite3_exec(db, swap.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) ++swaps;
    sqlite3_close(db);
  });
  for (int read = 0; read < 20; ++read) {
    std::map<String, int> cities;
    for (const auto& [key, person] : List())
      if (key == 1 || key == kPeople) ++cities[person.city];
    EXPECT_EQ(cities, (std::map<String, int>{{"first", 1}, {"last", 1}})) << "read " << read;
  }
  stop = true;
  otherCopy.join();
  EXPECT_GT(swaps, 0);
}

}  // namespace

// Whether the rows are read in the index's order or scanned in parts, the reader hears how far
// the read is while the list is still closed, never past its end.
TEST_F(LongListTest, AReadReportsItsProgressWhileTheListIsClosed) {
  struct Heard {
    int progress, maxProgress;
    bool active;
  };
  for (const char* sql : {"SELECT * FROM People ORDER BY LastName, FirstName", "SELECT * FROM People"}) {
    SCOPED_TRACE(sql);
    TADOQuery* people = Query({sql});
    std::vector<Heard> heard;
    people->OnFetchProgress = [&](TCustomADODataSet* set, int progress, int maxProgress) {
      heard.push_back({progress, maxProgress, set->Active()});
    };
    people->Open();
    ASSERT_GE(heard.size(), 2u);
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_FALSE(heard[i].active);
      EXPECT_TRUE(heard[i].maxProgress == 0 || heard[i].maxProgress == kPeople) << heard[i].maxProgress;
      EXPECT_LE(heard[i].progress, kPeople);
      if (i > 0) {
        EXPECT_GT(heard[i].progress, heard[i - 1].progress);
      }
    }
    EXPECT_EQ(people->RecordCount(), kPeople);
  }
}
