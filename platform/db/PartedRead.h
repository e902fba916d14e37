// Internal to the data layer: a long read of rows split into parts read at once, the first on
// the calling thread and each other one on a thread with a read-only connection of its own to
// the same file.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <functional>

#include "rtl/StrUtils.h"

namespace vt {

// How many parts a read of this many rows is worth: one per few thousand rows, at most one per
// processor the program may run on, and never more than four.
int PartsWorthReading(std::size_t rows);

// Runs readHere() and, for each part from 1 to parts - 1, readThere(part, db) on a thread of its
// own with a read-only connection db to the file at path, and waits for them all. True when
// every part returned true. A part on a thread that cannot open its connection, fails or raises
// makes it false: the caller then reads the rows the ordinary way, which reports any real fault.
// What readHere raises is raised again once every thread has ended. The reader connections have
// none of the program's functions or collations registered, so a statement needing one fails on
// them instead of reading other rows.
bool ReadInParts(const String& path, int parts, const std::function<bool()>& readHere,
                 const std::function<bool(int part, sqlite3* db)>& readThere);

}  // namespace vt
