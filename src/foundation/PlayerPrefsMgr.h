#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/StoredKeys.h"
#include "platform/engine/Component.h"

namespace engine {
class KeyValueStore;
}

struct DataKeyInt {
    std::string key;
    int value = 0;
    bool dirty = false;
};

struct DataKeyString {
    std::string key;
    std::string value;
    bool dirty = false;
};

// The write-behind cache in front of the platform store. Reads are served from memory after a
// key's first read; writes change memory at once and reach the store in one batch every 10 s,
// and also when the application loses focus, goes to the background or quits, so that the last
// period's progress is never lost. The static operations work before any component exists; the
// periodic flush needs one PlayerPrefsMgr component in the scene.
//
// A payment commits at once: it changes the coins and the mark that says it was paid (a task
// claimed, a result paid), then calls Commit, which hands every pending value to the store as one
// transaction, so a crash leaves both or neither. The store's writer commits it off the main
// thread; the coins land on screen only once LandingReady says their ticket is on disk.
//
// Int keys and string keys are separate name spaces.
class PlayerPrefsMgr : public engine::Component {
  public:
    static constexpr double MaxUpdate = 10.0;

    static int GetInt(const std::string& key, int defultInt = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);

    // The declared keys, with their declared defaults. A number outside the key's range is
    // clamped into it with one error in the log; the cache then holds the clamped number (the
    // store keeps what it had until the key is written).
    static int GetInt(const StoredIntKey& key);
    static void SetInt(const StoredIntKey& key, int value) { SetInt(std::string(key.name), value); }
    static std::string GetString(const StoredStringKey& key) {
        return GetString(std::string(key.name), std::string(key.defaultValue));
    }
    static void SetString(const StoredStringKey& key, const std::string& value) {
        SetString(std::string(key.name), value);
    }
    // Direct keys bypass the cache: read from and written to the platform store at once.
    static int GetInt(const StoredDirectIntKey& key);
    static void SetInt(const StoredDirectIntKey& key, int value);

    // The platform store itself, for direct keys.
    static engine::KeyValueStore& Platform();

    // Writes every entry changed since the last flush, ints then strings, each list in order of
    // first change, as one transaction. If the store refuses the write, or stands in for a file
    // that cannot be written yet (engine::PlatformStore::CanSave), the entries stay dirty and go
    // with the next flush. Returns false in that case.
    static bool Flush();
    // Hands every entry changed since the last commit to the store as one transaction without
    // waiting for the disk, and also retries whatever the store could not write before; the
    // ticket of that write (see engine::PlatformStore::Submit). While the store cannot save yet,
    // the entries stay dirty and the ticket is that of the last write handed over.
    static std::uint64_t Commit();
    // The ticket of the last write handed over.
    static std::uint64_t LastTicket() { return lastTicket_; }
    // Whether what was committed up to the ticket is on disk (or could not be written: the save
    // notice tells the player then), so that coins paid with it may be shown.
    //
    // On a manual clock (tests, the automation interface) no time passes while the disk works:
    // each frame starts once the last commit has settled, and this waits instead of answering
    // "not yet", so a script sees the same frames on any disk.
    static bool LandingReady(std::uint64_t ticket);
    // Lets the frames of a manual clock run without waiting for the disk, as real frames do
    // (the benchmarks measure what a frame would wait).
    static void LetTheDiskRunFree(bool free) { diskRunsFree_ = free; }

    // Forgets every cached value and pending change, as a new process would start (tests, and
    // a reopened data folder).
    static void ResetStatics();

    static const std::vector<DataKeyInt*>& _PoolKeyInt() { return poolKeyInt_; }
    static const std::vector<DataKeyString*>& _PoolKeyString() { return poolKeyString_; }

    // Seconds left until the next periodic flush.
    double time = MaxUpdate;

    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    static DataKeyInt& IntEntry(const std::string& key, int valueIfNew, bool& created);
    static DataKeyString& StringEntry(const std::string& key, const std::string& valueIfNew,
                                      bool& created);

    static inline std::unordered_map<std::string, std::unique_ptr<DataKeyInt>> cacheInt_;
    static inline std::unordered_map<std::string, std::unique_ptr<DataKeyString>> cacheString_;
    static inline std::vector<DataKeyInt*> poolKeyInt_;
    static inline std::vector<DataKeyString*> poolKeyString_;
    static inline std::uint64_t lastTicket_ = 0;
    static inline bool waitForDisk_ = false;
    static inline bool diskRunsFree_ = false;
};
