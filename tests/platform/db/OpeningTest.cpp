// Opening a database file the program cannot work with: a damaged or empty file is named as
// damaged, one that cannot be written (read-only disk, full disk) says what the user can do, and
// the file is left byte for byte as it was, its journal mode included.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "db/Connection.h"
#include "rtl/Exceptions.h"
#include "tests/fixtures/ScratchMount.h"

namespace {

String Contents(const String& path) {
  std::ifstream file(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(file), {});
}

void Overwrite(const String& path, const String& contents) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

// A camp of some pages in the rollback-journal mode, so that a switch of mode would show.
void MakeCamp(const String& path) {
  vt::CreateDatabaseFile(path, R"(
    CREATE TABLE People (PersonID INTEGER PRIMARY KEY, Name TEXT);
    CREATE INDEX PeopleByName ON People (Name);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
      INSERT INTO People SELECT i, printf('person %d with a longer name to fill pages', i) FROM n;)");
}

// The file and its rollback journal as a write that did not end leaves them (its changed pages
// already in the file), copied to `to` and `to`-journal; the write itself is then rolled back.
void CopyPartWayThroughAWrite(const String& from, const String& to) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(from.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; UPDATE People SET Name = 'changed ' || Name",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(from + "-journal", to + "-journal", std::filesystem::copy_options::overwrite_existing);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The first column of the first row, read from the file alone.
String Scalar(const String& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  sqlite3_stmt* statement = nullptr;
  String value;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
    value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// The message of opening the file, or "" when it opened.
String OpeningMessage(const String& path) {
  TADOConnection connection(nullptr);
  connection.SetConnectionString("Data Source=" + path);
  try {
    connection.Open();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  return "";
}

class Opening : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/vt-opening-test-XXXXXX";
    folder_ = String(mkdtemp(pattern)) + "/";
    path_ = folder_ + "Camp Data.mdb";
    MakeCamp(path_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  String folder_;
  String path_;
};

TEST_F(Opening, ADamagedOrEmptyFileIsNamedAsDamagedAndLeftByteForByte) {
  const String whole = Contents(path_);
  ASSERT_GT(whole.size(), 16u * 4096);
  String zeroedPage = whole;
  std::fill(zeroedPage.begin() + 4 * 4096, zeroedPage.begin() + 5 * 4096, '\0');
  String badHeader = whole;
  badHeader.replace(0, 16, "Not a camp file!");
  const struct {
    const char* damage;
    String contents;
  } cases[] = {
      {"empty", ""},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"a zeroed page", zeroedPage},
      {"a bad header", badHeader},
  };
  for (const auto& c : cases) {
    Overwrite(path_, c.contents);
    const String message = OpeningMessage(path_);
    EXPECT_NE(message.find("The database '" + path_ + "' is damaged"), String::npos) << c.damage << ": " << message;
    EXPECT_NE(message.find("Restore it from a backup copy"), String::npos) << c.damage << ": " << message;
    EXPECT_TRUE(Contents(path_) == c.contents) << c.damage;
    EXPECT_FALSE(std::filesystem::exists(path_ + "-wal")) << c.damage;
  }
}

// Opening a file again after a clean close, as the next run of the program does: damage done
// after the close, at once or after a pause, is found as on the first opening, and the file is
// left as it was.
TEST_F(Opening, DamageDoneAfterACleanCloseIsNamedOnTheNextOpening) {
  ASSERT_EQ(OpeningMessage(path_), "");
  const String whole = Contents(path_);
  String zeroedPage = whole;
  std::fill(zeroedPage.begin() + 6 * 4096, zeroedPage.begin() + 7 * 4096, '\0');
  const struct {
    const char* damage;
    String contents;
  } cases[] = {
      {"a zeroed page", zeroedPage},
      {"truncated", whole.substr(0, whole.size() - 4096)},
      {"empty", ""},
  };
  for (const bool pause : {false, true})
    for (const auto& c : cases) {
      Overwrite(path_, whole);
      if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ASSERT_EQ(OpeningMessage(path_), "") << c.damage;  // opened and closed cleanly
      Overwrite(path_, c.contents);
      const String message = OpeningMessage(path_);
      EXPECT_NE(message.find("The database '" + path_ + "' is damaged"), String::npos)
          << c.damage << (pause ? ", after a pause: " : ": ") << message;
      EXPECT_TRUE(Contents(path_) == c.contents) << c.damage;
    }
}

// A whole ".mdb" file of the other database engine that bears that name is not called damaged.
TEST_F(Opening, AnMdbFileOfAnotherFormatIsNamedAsSuchAndLeftByteForByte) {
  for (const char* signature : {"Standard Jet DB", "Standard ACE DB"}) {
    const String contents = String("\0\1\0\0", 4) + signature + String(4096, '\x5a');
    Overwrite(path_, contents);
    EXPECT_EQ(OpeningMessage(path_), "The file '" + path_ +
                                         "' is a database of another format, not a camp database this program reads "
                                         "and was left as it is.");
    EXPECT_TRUE(Contents(path_) == contents);
    EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
  }
}

TEST_F(Opening, AFolderIsNamedAsOne) {
  EXPECT_EQ(OpeningMessage(folder_), "Could not open the database '" + folder_ + "': it is a folder, not a database file");
}

// A journal beside the file from a write that did not end is played back as ever; one that a
// write to another database left there would ruin the file, and both are left as they are.
TEST_F(Opening, AJournalOfTheFileIsPlayedBackAndOneOfAnotherDatabaseIsRefusedLeavingBoth) {
  const String stopped = folder_ + "Stopped.mdb";
  CopyPartWayThroughAWrite(path_, stopped);
  EXPECT_EQ(OpeningMessage(stopped), "");
  EXPECT_EQ(Scalar(stopped, "SELECT COUNT(*) FROM People WHERE Name LIKE 'changed %'"), "0");
  EXPECT_EQ(Scalar(stopped, "PRAGMA quick_check"), "ok");

  const String other = folder_ + "Other.mdb";
  vt::CreateDatabaseFile(other, R"(
    CREATE TABLE Sessions (SessionID INTEGER PRIMARY KEY, Description TEXT);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
      INSERT INTO Sessions SELECT i, printf('session %d with a description of some length', i) FROM n;
    CREATE TABLE People (PersonID INTEGER PRIMARY KEY, Name TEXT);
    INSERT INTO People SELECT SessionID, Description FROM Sessions;)");
  CopyPartWayThroughAWrite(other, folder_ + "Other copy.mdb");
  std::filesystem::rename(folder_ + "Other copy.mdb-journal", path_ + "-journal");
  const String file = Contents(path_), journal = Contents(path_ + "-journal");
  EXPECT_EQ(OpeningMessage(path_), "The database '" + path_ + "' has a log file beside it ('" + path_ +
                                       "-journal') that does not belong to it. Both files were left as they "
                                       "are: move the log file out of the folder, then start the program again.");
  EXPECT_TRUE(Contents(path_) == file);
  EXPECT_TRUE(Contents(path_ + "-journal") == journal);
  EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
}

TEST_F(Opening, AFileOnAReadOnlyOrFullDiskIsRefusedWithWhatToDoAndLeftByteForByte) {
  vt::test::ScratchMount disk(4 << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const String path = disk.Folder() + "Camp Data.mdb";
  std::filesystem::copy_file(path_, path);
  const String before = Contents(path);
  const struct {
    const char* disk;
    std::function<void()> make;
    const char* reason;
    const char* remedy;
  } cases[] = {
      {"read-only", [&] { disk.SetReadOnly(true); }, "the file is read-only", "Make the file writable"},
      {"full", [&] { disk.LeaveFree(4096); }, "the disk holding it is full", "Make room on the disk"},
  };
  for (const auto& c : cases) {
    c.make();
    const String message = OpeningMessage(path);
    EXPECT_EQ(message, "The database '" + path + "' cannot be saved to: " + c.reason + ". " + c.remedy +
                           ", then start the program again.")
        << c.disk;
    EXPECT_TRUE(Contents(path) == before) << c.disk;
    disk.SetReadOnly(false);
    disk.Unfill();
  }
  EXPECT_EQ(OpeningMessage(path), "");  // once there is room and the disk is writable again
}

}  // namespace

// A log file left read-only beside the camp (copied from a read-only medium with it): opening
// names it and what to do, and writes nothing, a shared-memory file neither.
TEST_F(Opening, AReadOnlyLogBesideTheFileIsNamedAndNothingIsWritten) {
  const String log = path_ + "-wal";
  Overwrite(log, "");
  if (mount(log.c_str(), log.c_str(), nullptr, MS_BIND, nullptr) != 0) GTEST_SKIP() << "no bind mount (needs root)";
  const bool readOnly = mount(nullptr, log.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  const String file = Contents(path_);
  const String message = readOnly ? OpeningMessage(path_) : "";
  umount2(log.c_str(), 0);
  ASSERT_TRUE(readOnly);
  EXPECT_EQ(message, "The database '" + path_ + "' cannot be saved to: its log file '" + log +
                         "' is read-only. Make that file writable (it holds changes), then start the program again.");
  EXPECT_TRUE(Contents(path_) == file);
  EXPECT_FALSE(std::filesystem::exists(path_ + "-shm"));
}
