// Prepared statements over the SQLite C API, with errors raised as EDatabaseError.
#include "db/SqliteStatement.h"

#include "rtl/Exceptions.h"

namespace vt {

namespace {

// The path SQLite holds for the handle's main database; empty when there is no handle or SQLite
// gives no name, which makes FailureMessage fall back to the bare reason.
String FileName(sqlite3* db) {
  const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
  return name ? name : "";
}

// A damaged file, a lock held past the busy timeout, a full disk, a read-only file, a read or
// write the disk failed.
bool IsFileFailure(int code) {
  // Extended result codes keep their primary code in the low byte, so SQLITE_IOERR_FSYNC, for one,
  // counts as SQLITE_IOERR here.
  switch (code & 0xFF) {
    case SQLITE_CORRUPT: case SQLITE_NOTADB: case SQLITE_BUSY: case SQLITE_FULL: case SQLITE_READONLY:
    case SQLITE_IOERR:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Where the cause is the file rather than the statement, the message names the file and says
// what the user can do; the others are SQLite's own (a constraint, a syntax error).
String FailureMessage(sqlite3* db, int code) {
  // A handle gives the connection's own last message, which is more specific; without one only the
  // code's generic text is to be had.
  const String reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const String file = FileName(db);
  if (file.empty()) return reason;
  // Masked as in IsFileFailure, so every extended code of a family gets that family's message.
  switch (code & 0xFF) {
    case SQLITE_CORRUPT: case SQLITE_NOTADB:
      return DamagedMessage(file, reason);
    case SQLITE_BUSY:
      return "The database '" + file + "' is in use by another copy of the program (" + reason +
             "); nothing was saved. Try again when the other copy has finished.";
    case SQLITE_FULL:
      return "The disk holding the database '" + file + "' is full (" + reason +
             "); nothing was saved. Make room on the disk and try again.";
    case SQLITE_READONLY:
      return "The database '" + file + "' cannot be written (" + reason + "); nothing was saved.";
    case SQLITE_IOERR:  // a sync that finds the disk full is one too
      return "The disk holding the database '" + file + "' failed to read or write it (" + reason +
             "); nothing was saved. Check the disk (a full disk causes this too), then try again.";
    default:
      return reason;
  }
}

String DamagedMessage(const String& file, const String& reason) {
  return "The database '" + file + "' is damaged (" + reason +
         ") and was left as it is. Restore it from a backup copy, then start the program again.";
}

// SQLITE_ROW and SQLITE_DONE are what a step returns on success, so one check serves prepare, bind
// and step alike. Codes IsFileFailure picks raise EDatabaseFileError; any other raises
// EDatabaseError.
void CheckSqlite(sqlite3* db, int code) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  const String message = FailureMessage(db, code);
  if (IsFileFailure(code)) throw EDatabaseFileError(message);
  throw EDatabaseError(message);
}

// The length passed counts the terminating NUL of c_str().
SqliteStatement::SqliteStatement(sqlite3* db, const String& sql, size_t* tail) : db_(db) {
  const char* rest = nullptr;
  // The watch must exist before preparing: SQLite calls the authorizer while it prepares, and the
  // watch notes any function call it hears then.
  FunctionCallWatch functionCalls;
  CheckSqlite(db, sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()) + 1, &stmt_, &rest));
  callsFunctions_ = functionCalls.Seen();
  // rest points into sql's own buffer, so the tail is its distance from the start of that buffer.
  if (tail) *tail = size_t(rest - sql.c_str());
}

// Finalizing a null statement, as after a text of only blanks, does nothing.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

// SQLITE_DONE returns false; an error code raises before the comparison.
bool SqliteStatement::Step() {
  int code = sqlite3_step(stmt_);
  CheckSqlite(db_, code);
  return code == SQLITE_ROW;
}

void SqliteStatement::BindNull(int index) { CheckSqlite(db_, sqlite3_bind_null(stmt_, index)); }

void SqliteStatement::BindInteger(int index, std::int64_t value) {
  CheckSqlite(db_, sqlite3_bind_int64(stmt_, index, value));
}

void SqliteStatement::BindFloat(int index, double value) {
  CheckSqlite(db_, sqlite3_bind_double(stmt_, index, value));
}

void SqliteStatement::BindText(int index, const char* text, size_t length) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's buffer (a local String
  // in BindVariant) may go away as soon as this returns.
  CheckSqlite(db_, sqlite3_bind_text64(stmt_, index, text, length, SQLITE_TRANSIENT, SQLITE_UTF8));
}

namespace {
// The watch that is hearing calls on this thread; it is per thread because the authorizer runs on
// the thread that prepares. Each watch keeps the one before it in outer_, so nested watches form a
// stack and must end in reverse order of creation.
thread_local FunctionCallWatch* activeWatch = nullptr;
}

int FunctionCallWatch::Install(sqlite3* db) { return sqlite3_set_authorizer(db, &Authorize, nullptr); }

FunctionCallWatch::FunctionCallWatch() : outer_(activeWatch) { activeWatch = this; }

FunctionCallWatch::~FunctionCallWatch() { activeWatch = outer_; }

// It always allows the action; it only notes a function call, and only while some watch is active.
int FunctionCallWatch::Authorize(void*, int action, const char*, const char*, const char*, const char*) {
  if (action == SQLITE_FUNCTION && activeWatch) activeWatch->seen_ = true;
  return SQLITE_OK;
}

StatementUse::~StatementUse() {
  // Resetting ends the statement's read, so no read transaction stays open between uses; clearing
  // the bindings keeps one use's values out of the next.
  sqlite3_reset(statement_->Handle());  // its error, if any, was raised by Step
  sqlite3_clear_bindings(statement_->Handle());
}

// Statements are found by their text alone; db is used only when a text is prepared for the first
// time.
StatementUse StatementCache::Use(sqlite3* db, const String& sql) {
  // Row writes name the changed columns, so the texts vary; a long session starts afresh.
  constexpr size_t kMostKept = 256;
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    // Once 256 texts are held, the whole cache is dropped at once; a use still open keeps its
    // statement alive through its shared pointer.
    if (statements_.size() >= kMostKept) statements_.clear();
    found = statements_.emplace(sql, std::make_shared<SqliteStatement>(db, sql)).first;
  }
  return StatementUse(found->second);
}

namespace {

void BindVariant(SqliteStatement& statement, int index, const Variant& value) {
  switch (value.VarType()) {
    case varEmpty: case varNull: return statement.BindNull(index);
    case varInteger: return statement.BindInteger(index, value.AsInt64());
    // True is stored as -1, not 1.
    case varBoolean: return statement.BindInteger(index, value.AsBoolean() ? -1 : 0);
    case varDouble: case varDate: return statement.BindFloat(index, value.AsDouble());
    default: {
      String text = value.AsString();
      return statement.BindText(index, text.data(), text.size());
    }
  }
}

}  // namespace

void BindParameters(SqliteStatement& statement, const std::vector<Variant>& parameters) {
  // SQLite numbers its parameters from 1, so parameters[0] goes to the first ?.
  for (size_t i = 0; i < parameters.size(); ++i) BindVariant(statement, int(i) + 1, parameters[i]);
}

Variant ColumnValue(SqliteStatement& statement, int column) {
  sqlite3_stmt* handle = statement.Handle();
  switch (sqlite3_column_type(handle, column)) {
    case SQLITE_INTEGER: return Variant(std::int64_t(sqlite3_column_int64(handle, column)));
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(handle, column));
    case SQLITE_NULL: return Variant::Null();
    default: {
      // Read as a blob, so texts and blobs alike come as raw bytes with their length and any
      // embedded NUL kept; a null pointer, as for an empty value, becomes an empty text.
      const auto* text = static_cast<const char*>(sqlite3_column_blob(handle, column));
      return Variant(String(text ? text : "", size_t(sqlite3_column_bytes(handle, column))));
    }
  }
}

}  // namespace vt
