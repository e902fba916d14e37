// The ADO datasets over the SQLite connection: TADOQuery (SQL as numbered lines, ExecSQL)
// and TADOTable (a table, its order, and a master it follows). A set whose rows come from one
// table writes its changes back by rowid; any other set is read-only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/WalkOrder.h"
#include "rtl/StringList.h"

class TDataSource;
struct sqlite3_stmt;
namespace vt { class SqliteStatement; class StatementUse; }

// Both kinds fetch every row at open; a static cursor is a snapshot until it is reopened.
// A static or keyset set reopened with nothing changed in the database takes its last
// snapshot again instead of fetching it anew.
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };

namespace vt {
// A SELECT's result columns as the dataset describes them: its fields' columns, and the one
// table they all come from (empty when they do not) with the table's column of each.
struct ResultShape {
  std::vector<TDataSet::ColumnInfo> columns;
  String table;
  std::vector<String> tableColumns;
};

// How many times datasets have run their SELECT (fetches, not reused snapshots); for tests.
std::int64_t DataSetFetchCount();
}

class TCustomADODataSet;
// The rows a fetch has read so far and the rows it reads in all (0 while that is not known).
using TFetchProgressEvent = std::function<void(TCustomADODataSet* DataSet, int Progress, int MaxProgress)>;

class TCustomADODataSet : public TDataSet {
 public:
  ~TCustomADODataSet() override;

  // Heard on the program's thread every few thousand rows a fetch reads. An open's rows come in
  // while the set is still closed; a Requery's while the set is open, so its handler must not
  // read the set.
  TFetchProgressEvent OnFetchProgress;

  TADOConnection* Connection() const { return connection_; }
  void SetConnection(TADOConnection* value);
  TCursorType CursorType() const { return cursorType_; }
  void SetCursorType(TCursorType value) { cursorType_ = value; }

 protected:
  explicit TCustomADODataSet(TComponent* AOwner);

  // The SELECT to run (already in the SQLite dialect) and the values of its ? parameters.
  virtual String SelectText() const = 0;
  virtual std::vector<Variant> SelectParameters() { return {}; }
  sqlite3* Database() const;
  // A text in the Jet dialect rewritten for SQLite (see vt::RewriteJetDialect).
  String InSqliteDialect(const String& sql) const;

  void InternalOpen(std::vector<ColumnInfo>& columns) override;
  void InternalClose() override;
  std::int64_t InternalPost(bool inserting, const std::vector<bool>& changed) override;
  void InternalDelete(std::int64_t key) override;
  bool RowsWritable() const override { return !table_.empty(); }
  // Frees the kept snapshot (the statement changed, or the connection closed).
  void DropSnapshot();
  // After a rollback: fetches what is stored again, on the same row where it still exists; a
  // pending Edit or Insert is left as it is, an Edit now starting from the stored row.
  void Reread();

 private:
  friend class TADOConnection;
  // What a fetch's rows depend on: equal origins with an unchanged database = equal rows.
  struct FetchOrigin {
    String sql;
    std::vector<Variant> parameters;
    std::optional<vt::DatabaseVersion> version;  // none: cannot tell whether it changed
  };
  bool MayReuseSnapshot(const FetchOrigin& wanted) const;
  // inPlanOrder: the rows stand in the order the statement hands them out (none sorted after).
  bool MergeSnapshot(const FetchOrigin& wanted, std::vector<ColumnInfo>& columns, bool inPlanOrder);
  bool MergeInWalkOrder(const String& keyedSql, const std::vector<Variant>& parameters,
                        const std::unordered_set<std::int64_t>& changed);
  const std::optional<std::vector<vt::WalkColumn>>& WalkOrderOf(const String& keyedSql);
  bool ReadResultRow(const String& keyedSql, const std::vector<Variant>& parameters, std::int64_t key,
                     vt::RowSet& rows);
  bool SortInLocaleOrder(const std::vector<vt::OrderTerm>& terms, const std::vector<ColumnInfo>& columns);
  bool KeysComeInOrder(const String& keyedSql, const String& keysSql);
  int UnchangedSlot(std::int64_t key, const std::unordered_set<std::int64_t>& changed);
  void TakeSnapshot(std::vector<ColumnInfo>& columns);
  // Runs the statement; true when its rows depend on nothing but the database (no function
  // calls, which may read the clock or a random source).
  // mayScan: the ORDER BY is the statement's last clause, on columns (see FetchByScan).
  bool Fetch(const FetchOrigin& origin, std::vector<ColumnInfo>& columns, bool mayScan);
  bool FetchByScan(const FetchOrigin& origin, int count);
  int PartsToScanIn(const FetchOrigin& origin, const String& rangeSql, sqlite3_stmt* scan, size_t rows);
  bool ScanBeatsIndexWalk(const String& keyedSql, const String& scanSql);
  String QueryPlan(const String& sql);
  vt::StatementUse PrepareSelect(const String& sql, bool& keyed);
  String KeyedSql(const String& sql);  // WithRowid's text, kept on the connection
  void TypeComputedColumns(std::vector<ColumnInfo>& columns);
  void DescribeColumns(vt::SqliteStatement& statement, int first, std::vector<ColumnInfo>& columns);
  void FetchRows(vt::SqliteStatement& statement, int first, bool keyed);
  void FetchProgress(size_t progress, size_t maxProgress);
  bool ReadStoredRow(std::int64_t key, int slot);
  // An update that changed no row: the row is gone, or another copy changed what it writes.
  void RefuseStaleUpdate(std::int64_t key);

  TADOConnection* connection_ = nullptr;
  TCursorType cursorType_ = ctKeyset;
  String unkeyedSql_;                 // a SELECT whose rows proved not to be one table's
  String keysInOrderSql_;             // a SELECT whose keys alone proved to come in its order
  String walkOrderSql_;               // the SELECT whose walk order (or that it has none) is known
  std::optional<std::vector<vt::WalkColumn>> walkOrder_;
  int nextSnapshotSlot_ = 0;          // while merging: where the next unchanged row is looked for
  bool typedByValue_ = false;         // a column's type came from its first value
  String table_;                      // the one table the rows come from; empty = read-only
  std::vector<String> tableColumns_;  // per result column: its column in table_, "" if computed
  String storedRowSql_;               // reads a row of table_ by key; empty until first needed
  // Where the rows of the last complete fetch came from, while they may be reused: they are
  // Rows() while open and snapshot_ (with its columns) while closed.
  std::optional<FetchOrigin> fetched_;
  vt::RowSet snapshot_;
  std::vector<ColumnInfo> snapshotColumns_;
};

class TADOQuery : public TCustomADODataSet {
 public:
  explicit TADOQuery(TComponent* AOwner);
  ~TADOQuery() override;

  // Changing a line closes the query, as the class library does.
  TStrings* SQL() const { return sql_; }
  void SetSQL(TStrings* value) { sql_->Assign(value); }
  // Runs the statement(s); returns the rows changed.
  int ExecSQL();
  int RowsAffected() const { return rowsAffected_; }

 protected:
  String SelectText() const override;

 private:
  TStringList* sql_;
  mutable std::optional<String> selectText_;  // of the lines as they are
  int rowsAffected_ = -1;
};

class TADOTable : public TCustomADODataSet {
 public:
  explicit TADOTable(TComponent* AOwner);
  ~TADOTable() override;

  const String& TableName() const { return tableName_; }
  void SetTableName(const String& value);
  // Field names separated by ";": the order of the rows and the detail's link fields.
  const String& IndexFieldNames() const { return indexFieldNames_; }
  void SetIndexFieldNames(const String& value);
  TDataSource* MasterSource() const;
  void SetMasterSource(TDataSource* value);
  const String& MasterFields() const { return masterFields_; }
  void SetMasterFields(const String& value);

 protected:
  String SelectText() const override;
  std::vector<Variant> SelectParameters() override;
  void InitNewRecord() override;

 private:
  class MasterLink;
  friend class MasterLink;
  std::vector<String> DetailFieldNames() const;
  std::vector<String> LeadFieldNames() const;
  std::vector<Variant> CurrentMasterValues() const;
  void MasterChanged();

  String tableName_;
  String indexFieldNames_;
  String masterFields_;
  MasterLink* masterLink_;
  std::vector<Variant> fetchedMasterValues_;
};
