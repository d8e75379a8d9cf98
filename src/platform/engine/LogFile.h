#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace engine {

// Keeps the log of a played game in a file, for the player who started it from a menu and has no
// terminal to read: FOLDER/pelmora.log holds this run, FOLDER/pelmora.old.log the run before. Each
// message is one line with the time (UTC) and its type, an error's stack trace indented below
// it. A run writes at most kMaxBytes, then one line saying the rest was left out.
class LogFile {
  public:
    static constexpr std::size_t kMaxBytes = 4u << 20u;

    // Null, with the reason on standard error, when the file cannot be written.
    static std::unique_ptr<LogFile> Open(const std::string& folder);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    LogFile() = default;
    void Append(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string path_;
    std::size_t written_ = 0;
    bool full_ = false;
    int handle_ = 0;
};

}  // namespace engine
