// A set reopened or read again after random writes shows what a fresh set on the same SQL shows:
// every row, in its order, and every cell. Writes come from the set's own connection and from
// another one, inside and outside a transaction, some rolled back.
#include <random>

#include "DbFixture.h"
#include "db/DataSource.h"
#include "rtl/StrUtils.h"

namespace {

const char* const kTable = R"(
CREATE TABLE W (id INTEGER PRIMARY KEY, g INTEGER, k CURRENCY, v REAL, s TEXT COLLATE NOCASE, u INTEGER UNIQUE);
CREATE TABLE X (id INTEGER PRIMARY KEY, x);  -- typed by its first value
CREATE INDEX W_k ON W (k);
CREATE INDEX W_gk ON W (g, k);
CREATE INDEX W_sd ON W (s DESC);
CREATE INDEX W_gu ON W (g, u DESC);
CREATE TABLE WLog (id INTEGER PRIMARY KEY, wid INTEGER, k);
CREATE TRIGGER W_logged AFTER UPDATE OF k ON W BEGIN INSERT INTO WLog (wid, k) VALUES (new.id, new.k); END;
)";

// Keys and texts chosen to tie, to mix integers with reals, and to sort with accents.
const char* const kKeys[] = {"NULL", "0", "1", "1.0", "1.5", "-2", "-2.5", "3", "922337203685477",
                             "922337203685476.5", "-922337203685477", "1e14", "2", "0.0001"};
const char* const kTexts[] = {"NULL", "'é'", "'Émile'", "'e'", "'Zoë'", "'zoe'", "'Ünal'", "''"};
const char* const kGroups[] = {"NULL", "0", "1", "2"};

struct Shape {
  const char* sql;              // a query's text, or a table's name when index is set
  const char* index = nullptr;
  const char* master = nullptr;  // the master's SQL of a detail table following it on g
  bool rewritten = false;        // a query's second line is set to a random WHERE before each read
  const char* last = "";         // a query's third line
};

const Shape kShapes[] = {
    {"SELECT * FROM W"},
    {"SELECT * FROM X"},
    {"SELECT * FROM X ORDER BY x"},
    {"SELECT * FROM W ORDER BY k"},
    {"SELECT * FROM W WHERE k > 0 ORDER BY k"},
    {"SELECT id, k, v FROM W WHERE k BETWEEN -2 AND 2"},
    {"SELECT * FROM W WHERE g = 1 ORDER BY k"},
    {"SELECT * FROM W WHERE g IN (0, 2)"},
    {"SELECT * FROM W WHERE g = 0 OR g = 2"},
    {"SELECT * FROM W WHERE g IN (0, 2) ORDER BY g, k"},
    {"SELECT * FROM W ORDER BY k DESC"},
    {"SELECT * FROM W ORDER BY s"},
    {"SELECT * FROM W ORDER BY s DESC"},
    {"SELECT * FROM W WHERE s >= 'e'"},
    {"SELECT * FROM W ORDER BY k LIMIT 4"},
    {"SELECT * FROM W WHERE k > 0 LIMIT 3 OFFSET 1"},
    {"SELECT * FROM W WHERE id > 3"},
    {"SELECT * FROM W ORDER BY u"},
    {"SELECT * FROM W WHERE g IN (0, 2) AND u IN (1, 3, 5)"},
    {"SELECT * FROM W WHERE g = 1 AND u > 1"},
    {"SELECT * FROM W WHERE u IS NOT NULL ORDER BY u DESC"},
    {"SELECT id, k * 2 AS k2, s FROM W WHERE g = 2"},
    {"SELECT * FROM W WHERE id IN (SELECT wid FROM WLog)"},
    {"W", "k"},
    {"W", "g;k"},
    {"W", "s"},
    {"SELECT * FROM W ORDER BY s, k"},
    {"SELECT id, s FROM W WHERE s LIKE 'É%'"},
    {"SELECT * FROM W", nullptr, nullptr, true},
    {"SELECT * FROM W", nullptr, nullptr, true, "ORDER BY k"},
    {"W", "g;k", "SELECT 2 AS g"},
    {"W", "g;u", "SELECT 0 AS g"},
};

template <size_t N>
const char* Pick(std::mt19937& random, const char* const (&values)[N]) {
  return values[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

int Below(std::mt19937& random, int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

String RandomWrite(std::mt19937& random) {
  const String id = IntToStr(1 + Below(random, 14));
  const String u = Below(random, 3) == 0 ? String("NULL") : IntToStr(Below(random, 6));
  const String values = String(Pick(random, kGroups)) + ", " + Pick(random, kKeys) + ", " + Pick(random, kKeys) + ", " +
                        Pick(random, kTexts) + ", " + u;
  switch (Below(random, 10)) {
    case 0: case 1: return "INSERT OR IGNORE INTO W (g, k, v, s, u) VALUES (" + values + ")";
    case 2: return "INSERT OR REPLACE INTO W (g, k, v, s, u) VALUES (" + values + ")";
    case 3: case 4: return "UPDATE W SET k = " + String(Pick(random, kKeys)) + " WHERE id = " + id;
    case 5: return "UPDATE W SET g = " + String(Pick(random, kGroups)) + ", s = " + Pick(random, kTexts) + " WHERE id = " + id;
    case 6: return "UPDATE OR REPLACE W SET u = " + u + " WHERE id = " + id;
    case 7: return Below(random, 6) == 0 ? String("DELETE FROM W") : "DELETE FROM W WHERE id = " + id;
    case 8: return "UPDATE W SET v = v + 0.1, k = -k WHERE k > 1";
    default: return "INSERT OR REPLACE INTO X VALUES (" + IntToStr(Below(random, 4)) + ", " + Pick(random, kKeys) + ")";
  }
}

// Every row of the set as text: each cell's type and value, in the set's order.
std::vector<String> Shown(TDataSet* set) {
  std::vector<String> rows;
  for (set->First(); !set->Eof(); set->Next()) {
    String row;
    for (int i = 0; i < set->FieldCount(); ++i) {
      TField* field = set->Fields()->Fields(i);
      row += field->IsNull() ? String("null") : IntToStr(field->Value().VarType()) + ":" + field->AsString();
      row += " | ";
    }
    rows.push_back(row);
  }
  return rows;
}

class ReopenAfterWritesTest : public DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    connection_->Execute(kTable);
    other_ = new TADOConnection(owner_);
    other_->SetConnectionString(connection_->ConnectionString());
    other_->Open();
  }

  TDataSet* Open(const Shape& shape) {
    TDataSet* set;
    if (shape.index) {
      TADOTable* table = Table(shape.sql);
      table->SetIndexFieldNames(shape.index);
      if (shape.master) {
        auto* source = new TDataSource(owner_);
        source->SetDataSet(Query({shape.master}));
        source->DataSet()->Open();
        table->SetMasterFields("g");
        table->SetMasterSource(source);
      }
      set = table;
    } else {
      set = Query({shape.sql, where_.c_str(), shape.last});
    }
    set->Open();
    return set;
  }

  // One write on this connection or (outside a transaction) on the other one.
  void Write(std::mt19937& random, bool inTransaction) {
    const String sql = RandomWrite(random);
    if (!inTransaction && Below(random, 4) == 0) other_->Execute(sql);
    else connection_->Execute(sql);
  }

  // A row of a table set changed, added or deleted through the set itself.
  void WriteThrough(std::mt19937& random, TDataSet* set) {
    set->MoveBy(Below(random, 4));
    const int what = Below(random, 4);
    if (what == 0 && !set->Eof()) return set->Delete();
    if (what == 1) set->Append();
    else if (set->Eof()) return;
    else set->Edit();
    const double keys[] = {0, 1, 1.5, -2, 2.5, 3};
    set->FieldByName("k")->SetAsFloat(keys[Below(random, 6)]);
    set->FieldByName("s")->SetAsString(Below(random, 2) ? "Émile" : "e");
    if (Below(random, 3) == 0) set->FieldByName("g")->SetAsInteger(Below(random, 3));
    set->Post();
  }

  // The second line of a rewritten query: mostly one seen before, as the forms write them.
  void Rewrite(std::mt19937& random, TDataSet* set) {
    const char* const wheres[] = {"WHERE g = 1", "WHERE k > 0", "WHERE g IS NULL OR k < 0", ""};
    where_ = wheres[Below(random, 4)];
    static_cast<TADOQuery*>(set)->SQL()->SetStrings(1, where_);
  }

  TADOConnection* other_ = nullptr;
  String where_;
};

TEST_F(ReopenAfterWritesTest, ShowsWhatAFreshSetShows) {
  for (const Shape& shape : kShapes) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      std::mt19937 random(seed);
      connection_->Execute("DELETE FROM W; DELETE FROM WLog; DELETE FROM X");
      where_.clear();
      for (int i = 0; i < 8; ++i) Write(random, false);
      TDataSet* set = Open(shape);
      // A shape's run stops at its first mismatch; the other shapes run on.
      bool same = true;
      const auto check = [&](int step) {
        if (shape.rewritten) Rewrite(random, set);
        if (Below(random, 2) == 0) set->Requery();
        else set->Close(), set->Open();
        TDataSet* fresh = Open(shape);
        same = same && Shown(set) == Shown(fresh);
        EXPECT_EQ(Shown(set), Shown(fresh)) << shape.sql << " " << (shape.index ? shape.index : "") << ", seed "
                                            << seed << ", step " << step;
        delete fresh;
      };
      for (int step = 0; step < 25 && same; ++step) {
        const bool transaction = Below(random, 4) == 0;
        if (transaction) connection_->BeginTrans();
        if (shape.index && Below(random, 3) == 0) WriteThrough(random, set);
        for (int writes = 1 + Below(random, 3); writes > 0; --writes) Write(random, transaction);
        if (transaction) {
          if (Below(random, 2) == 0) check(step);
          if (Below(random, 2) == 0) connection_->RollbackTrans();
          else connection_->CommitTrans();
        }
        if (same) check(step);
      }
      delete set;
    }
  }
}

}  // namespace
