#pragma once

#include <string>

struct sqlite3;

namespace sdk {

// Opens the games service's file and makes sure it is one of ours, at the schema this build
// writes; says at most one thing about it in the log.
//
// - A file that cannot be reached (no permission, a read-only folder, held by another process)
//   is left exactly as it is; its contents are copied into memory when they can be read, and
//   what changes lasts for this run.
// - A damaged file, or one of another schema, is moved aside and a fresh one started; when it
//   cannot be moved it too is left as it is and the run keeps its scores in memory.
// - A file of a newer schema is left as it is for the build that wrote it.
// - The file of the build before schema numbers (the same tables) is stamped and used.
// - Rows with text where numbers belong are named; the service reads past them.
//
// An empty folder, or any failure, gives a database in memory. Never null unless SQLite itself
// cannot start.
sqlite3* OpenGamesDatabase(const std::string& dataDir, const char* fileName);

// The schema this build writes, kept in the file's user_version.
inline constexpr int kGamesSchemaVersion = 1;

}  // namespace sdk
