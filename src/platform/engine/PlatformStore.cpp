#include "platform/engine/PlatformStore.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {

const StaticReset kProcessReset(StaticReset::Stage::Store, &PlatformStore::Close);

}  // namespace

std::unique_ptr<KeyValueStore>& PlatformStore::Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

std::unique_ptr<StoreWriter>& PlatformStore::WriterSlot() {
    static std::unique_ptr<StoreWriter> writer;
    return writer;
}

void PlatformStore::Install(std::unique_ptr<KeyValueStore> store) {
    // The old writer finishes what it holds before its store goes.
    WriterSlot().reset();
    Slot() = std::move(store);
    // Only a writable file gets a writer here. A memory store has an empty path; for it or a
    // read-only store, Writer makes an inline one on first use.
    if (Slot() && !Slot()->path().empty() && !Slot()->readOnly()) {
        WriterSlot() = StoreWriter::OnFile(Slot()->path());
    }
}

StoreWriter& PlatformStore::Writer() {
    // Get comes first because it drops the writer when it has to create a store; the slot is
    // examined only after that.
    KeyValueStore& store = Get();
    auto& writer = WriterSlot();
    if (!writer) {
        // In memory, read-only, or the writer's connection could not be made: written here.
        writer = StoreWriter::Inline(store);
    }
    return *writer;
}

std::uint64_t PlatformStore::Submit(KeyValueStore::Batch batch) {
    return Writer().Submit(std::move(batch));
}

bool PlatformStore::Settled(std::uint64_t ticket) {
    return Writer().Settled(ticket);
}

bool PlatformStore::WaitFor(std::uint64_t ticket) {
    const bool ok = Writer().Wait(ticket);
    // Logs on the waiting thread whatever failure the writer has kept, which need not be this
    // ticket's.
    ReportFailures();
    return ok;
}

void PlatformStore::ReportFailures() {
    if (!WriterSlot()) {
        return;
    }
    const std::string failure = WriterSlot()->TakeFailure();
    if (!failure.empty()) {
        Log::Error(failure);
    }
}

void PlatformStore::LimitPages(int pages) {
    Get().LimitPages(pages);
    if (WriterSlot()) {
        WriterSlot()->LimitPages(pages);
    }
}

void PlatformStore::SetBusyTimeoutMs(int ms) {
    Get().SetBusyTimeoutMs(ms);
    if (WriterSlot()) {
        WriterSlot()->SetBusyTimeoutMs(ms);
    }
}

void PlatformStore::SetInt(std::string_view key, int value) {
    KeyValueStore::Batch batch;
    batch.ints.emplace_back(std::string(key), value);
    WaitFor(Submit(std::move(batch)));
}

void PlatformStore::SetString(std::string_view key, std::string_view value) {
    KeyValueStore::Batch batch;
    batch.strings.emplace_back(std::string(key), std::string(value));
    WaitFor(Submit(std::move(batch)));
}

PlatformStore::Fallback& PlatformStore::Standing() {
    static Fallback fallback;
    return fallback;
}

bool PlatformStore::Open(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    if (ec) {
        Log::Error("Preference store: cannot create the data folder " + dataDir + " (" +
                   ec.message() + "); keeping this run's preferences in memory only");
        OpenInMemory();
        // Set after OpenInMemory, which clears Standing.
        Standing() = {path, WriteProblem::NoFolder};
        return false;
    }
    return OpenFile(path);
}

bool PlatformStore::OpenFile(const std::string& path) {
    // Closes the old file and its writer first, so opening the same path again does not run into
    // its own earlier connection.
    Install(nullptr);
    Standing() = {};
    WriteProblem problem = WriteProblem::None;
    std::string failure;
    Install(KeyValueStore::Open(path, &problem, &failure));
    if (Slot()) {
        return true;
    }
    if (problem == WriteProblem::None) {
        problem = WriteProblem::Failed;
    }
    if (failure.empty()) {
        failure = "Preference store " + path + " cannot be written";
    }
    Standing() = {path, problem};
    const std::string why = failure + " (" + KeyValueStore::WriteProblemName(problem) + ")";
    Install(KeyValueStore::OpenReadOnly(path));
    if (Slot()) {
        Log::Error(why +
                   "; showing the stored values read-only, changes wait until it can be "
                   "written");
        return false;
    }
    Log::Error(why + "; keeping this run's values in memory until it can be written");
    // Install is called directly, since PlatformStore's own OpenInMemory would wipe the path and
    // reason that TryToWrite needs.
    Install(KeyValueStore::OpenInMemory());
    return false;
}

void PlatformStore::OpenInMemory() {
    Install(nullptr);
    Standing() = {};
    Install(KeyValueStore::OpenInMemory());
}

void PlatformStore::Close() {
    OpenInMemory();
}

KeyValueStore& PlatformStore::Get() {
    auto& slot = Slot();
    if (!slot) {
        WriterSlot().reset();
        slot = KeyValueStore::OpenInMemory();
    }
    return *slot;
}

PlatformStore::WriteProblem PlatformStore::SaveProblem() {
    if (Standing().problem != WriteProblem::None) {
        return Standing().problem;
    }
    if (WriterSlot() && WriterSlot()->problem() != WriteProblem::None) {
        return WriterSlot()->problem();
    }
    if (const WriteProblem problem = Get().lastWriteProblem(); problem != WriteProblem::None) {
        return problem;
    }
    // Written, but the host cannot keep it past the run (the browser's IndexedDB).
    return IsPersistent() && host::PersistFailing() ? WriteProblem::Failed : WriteProblem::None;
}

bool PlatformStore::CanSave() {
    // A failed write on a file that opened writable does not change this: CanSave stays true while
    // SaveProblem can report DiskFull.
    return Standing().problem == WriteProblem::None;
}

bool PlatformStore::TryToWrite() {
    Fallback& standing = Standing();
    if (standing.problem == WriteProblem::None) {
        return true;
    }
    if (standing.problem == WriteProblem::NoFolder) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(standing.path).parent_path(), ec);
        if (ec) {
            return false;
        }
    }
    WriteProblem problem = WriteProblem::None;
    auto store = KeyValueStore::Reopen(standing.path, problem);
    if (!store) {
        // Keeps the old reason when Reopen gives none, so a failed try cannot leave Standing
        // looking resolved.
        if (problem != WriteProblem::None) {
            standing.problem = problem;
        }
        return false;
    }
    Log::Info("Preference store " + standing.path + " can be written again");
    Install(std::move(store));
    standing = {};
    return true;
}

}  // namespace engine
