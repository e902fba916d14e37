// The walk order of a one-table plan; see WalkOrder.h.
#include "db/WalkOrder.h"

#include <algorithm>
#include <compare>

#include "db/SqlText.h"
#include "db/SqliteStatement.h"

namespace vt {

namespace {

bool StartsWith(const String& text, const String& start) { return text.compare(0, start.size(), start) == 0; }

// The index's key columns, as columns of the rows. Those the plan pins ("(g=?)") count too: an
// IN list shows the same, and its rows come by each of its values in turn.
std::optional<std::vector<WalkColumn>> IndexWalk(sqlite3* db, const String& index,
                                                 const std::vector<String>& tableColumns) {
  SqliteStatement info(db, "PRAGMA index_xinfo(" + SqlQuoteIdentifier(index) + ")");
  std::vector<WalkColumn> order;
  while (info.Step()) {
    sqlite3_stmt* row = info.Handle();
    if (sqlite3_column_int(row, 5) == 0) break;  // the rowid after the key columns
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
    if (!name) return std::nullopt;  // an expression
    const auto named = std::find_if(tableColumns.begin(), tableColumns.end(),
                                    [&](const String& column) { return SameText(column, name); });
    // A descending column is walked backward for an ascending ORDER BY, which the plan does not tell.
    if (named == tableColumns.end() || sqlite3_column_int(row, 3) != 0) return std::nullopt;
    order.push_back({int(named - tableColumns.begin())});
  }
  return order;
}

// SQLite's order of values other than texts: nulls first, then numbers by their value.
std::optional<std::partial_ordering> CompareCells(const Cell& a, const Cell& b) {
  if (a.type == CellType::Text || b.type == CellType::Text) return std::nullopt;
  if (a.type == CellType::Null || b.type == CellType::Null)
    return (a.type != CellType::Null) <=> (b.type != CellType::Null);
  if (a.type == CellType::Integer && b.type == CellType::Integer) return a.integer <=> b.integer;
  const auto number = [](const Cell& cell) {
    return cell.type == CellType::Integer ? static_cast<long double>(cell.integer) : static_cast<long double>(cell.real);
  };
  return number(a) <=> number(b);
}

}  // namespace

std::optional<std::vector<WalkColumn>> WalkOrderOfPlan(sqlite3* db, const String& plan,
                                                       const std::vector<String>& tableColumns) {
  if (plan.find('\n') + 1 != plan.size()) return std::nullopt;  // more than one step
  const String step = plan.substr(0, plan.size() - 1);
  const size_t table = StartsWith(step, "SCAN ") ? 5 : StartsWith(step, "SEARCH ") ? 7 : 0;
  if (table == 0) return std::nullopt;
  const size_t space = step.find(' ', table);
  const String way = space == String::npos ? String() : step.substr(space);
  if (way.empty() || StartsWith(way, " USING INTEGER PRIMARY KEY")) return std::vector<WalkColumn>();
  for (const String using_ : {" USING INDEX ", " USING COVERING INDEX "}) {
    if (!StartsWith(way, using_)) continue;
    const String rest = way.substr(using_.size());
    return IndexWalk(db, rest.substr(0, rest.find(" (")), tableColumns);
  }
  return std::nullopt;
}

std::optional<bool> ComesBefore(const RowSet& rowsA, int slotA, const RowSet& rowsB, int slotB,
                                const std::vector<WalkColumn>& order) {
  for (const WalkColumn& walk : order) {
    const auto compared = CompareCells(rowsA.At(slotA, walk.column), rowsB.At(slotB, walk.column));
    if (!compared) return std::nullopt;
    if (*compared != 0) return *compared < 0;
  }
  return rowsA.Key(slotA) < rowsB.Key(slotB);
}

}  // namespace vt
