#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

// Makes a data folder holding a store file unwritable for the store, and undoes it. Taking the
// write permission away stops an ordinary user; root writes anyway, so when a probe shows that
// the permission does not hold, a folder is also put where the write-ahead journal goes: SQLite
// can then neither create nor open the journal, and the file can be read but not written, as
// in a read-only folder.
class ReadOnlyFolder {
  public:
    ReadOnlyFolder(std::string dir, std::string file)
        : dir_(std::move(dir)), file_(std::move(file)) {
        chmod(file_.c_str(), 0444);
        chmod(dir_.c_str(), 0555);
        const std::string probe = dir_ + "/probe";
        if (std::ofstream(probe).good()) {
            std::error_code ec;
            std::filesystem::remove(probe, ec);
            chmod(dir_.c_str(), 0755);
            std::filesystem::create_directory(file_ + "-wal", ec);
            chmod(dir_.c_str(), 0555);
            permissionHolds_ = false;
        }
    }
    ~ReadOnlyFolder() { Restore(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    void Restore() {
        chmod(dir_.c_str(), 0755);
        chmod(file_.c_str(), 0644);
        std::error_code ec;
        if (std::filesystem::is_directory(file_ + "-wal", ec)) {
            std::filesystem::remove(file_ + "-wal", ec);
        }
    }
    // False when the process writes whatever the permissions (root).
    bool permissionHolds() const { return permissionHolds_; }

  private:
    std::string dir_;
    std::string file_;
    bool permissionHolds_ = true;
};

}  // namespace testsupport
