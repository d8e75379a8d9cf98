#pragma once

#include <string>

struct sqlite3;

namespace sdk {

// Opens the games service's file; says at most one thing about it in the log.
//
// - A file that cannot be reached (no permission, a read-only folder, held by another process)
//   is left exactly as it is; its contents are copied into memory when they can be read, and
//   what changes lasts for this run.
// - A damaged file is moved aside and a fresh one started; when it cannot be moved it too is
//   left as it is and the run keeps its scores in memory.
//
// An empty folder, or any failure, gives a database in memory. Never null unless SQLite itself
// cannot start.
sqlite3* OpenGamesDatabase(const std::string& dataDir, const char* fileName);

}  // namespace sdk
