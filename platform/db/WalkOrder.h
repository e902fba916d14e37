// Internal to the data layer: the order in which a one-table SELECT hands out its rows when its
// plan walks the table or one index forward without sorting them: by the index's columns, then
// by rowid. A set's rows changed by its own connection can then be put in their places among rows
// read before, without reading them all again.
#pragma once

#include <optional>
#include <vector>

#include "db/RowSet.h"
#include "rtl/StrUtils.h"

struct sqlite3;

namespace vt {

// A column of the rows (by its place in the row store) that orders them.
struct WalkColumn {
  int column;
};

// The walk order of a statement from its one-line query plan; none when the plan sorts, joins,
// walks an index on an expression or with a descending column, or walks some other way.
// tableColumns names, for each column of the rows, the table's column it holds ("" for none).
std::optional<std::vector<WalkColumn>> WalkOrderOfPlan(sqlite3* db, const String& plan,
                                                       const std::vector<String>& tableColumns);

// Whether row a comes before row b in the walk; none when a value compared is a text (its
// collation is not known here).
std::optional<bool> ComesBefore(const RowSet& rowsA, int slotA, const RowSet& rowsB, int slotB,
                                const std::vector<WalkColumn>& order);

}  // namespace vt
