/*
 * Writes the log to a file by subscribing to Log for as long as the object lives. Open moves the
 * last run's file aside, opens a new one and subscribes; from then on each message is formatted in
 * the handler and passed to Append, which enforces the size limit. The destructor unsubscribes
 * before it closes the file, so no later message reaches a closed stream.
 */
#include "platform/engine/LogFile.h"

#include <ctime>
#include <filesystem>

#include "platform/engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<LogFile> LogFile::Open(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = fs::path(folder) / "pelmora.log";
    if (fs::exists(file, ec)) {
        fs::rename(file, fs::path(folder) / "pelmora.old.log", ec);
    }
    std::unique_ptr<LogFile> log(new LogFile());
    log->path_ = file.string();
    log->file_ = std::fopen(log->path_.c_str(), "w");
    if (log->file_ == nullptr) {
        std::fprintf(stderr, "pelmora: cannot write the log file %s\n", log->path_.c_str());
        // The half-built object is destroyed here with handle_ still 0; Log hands out handles from
        // 1, so its Unsubscribe removes nothing.
        return nullptr;
    }
    LogFile* self = log.get();
    log->handle_ = Log::Subscribe(
        [self](const std::string& text, const std::string& stackTrace, LogType type) {
            char stamp[32] = "";
            const std::time_t now = std::time(nullptr);
            std::tm utc{};
            if (gmtime_r(&now, &utc) != nullptr) {
                std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
            }
            std::string line = std::string(stamp) + " [" + LogTypeName(type) + "] " + text + "\n";
            if (!stackTrace.empty() && (type == LogType::Error || type == LogType::Exception)) {
                std::size_t start = 0;
                // A trace of two lines that ends in a newline gives two indented lines: after the
                // second, start equals the size and no blank line follows.
                while (start < stackTrace.size()) {
                    const std::size_t end = stackTrace.find('\n', start);
                    const std::size_t stop = end == std::string::npos ? stackTrace.size() : end;
                    line += "    " + stackTrace.substr(start, stop - start) + "\n";
                    start = stop + 1;
                }
            }
            self->Append(line);
        });
    return log;
}

LogFile::~LogFile() {
    Log::Unsubscribe(handle_);
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void LogFile::Append(const std::string& text) {
    if (full_) {
        return;
    }
    // A line that lands exactly on 4194304 bytes is still written; one byte more sets full_, which
    // then drops even short messages. The notice itself is not counted.
    if (written_ + text.size() > kMaxBytes) {
        full_ = true;
        std::fputs("[the log of this run is full; later messages are left out]\n", file_);
    } else {
        std::fwrite(text.data(), 1, text.size(), file_);
        written_ += text.size();
    }
    // Flushed at once: a crash must not take the last lines with it.
    std::fflush(file_);
}

}  // namespace engine
