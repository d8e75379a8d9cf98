/*
 * Keeps preferences in memory by key and saves changes in batches. A read fills the cache from the
 * platform store on first use; a write changes the cached entry and queues it in a pool. Update
 * hands the pools to the store through Commit whenever its countdown runs out, and losing focus,
 * pausing or quitting does so at once through Flush, which also waits for the result.
 * StoredDirectIntKey values bypass both cache and pools.
 */
#include "foundation/PlayerPrefsMgr.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlatformStore.h"
#include "platform/engine/StaticReset.h"

namespace {

const engine::StaticReset kProcessReset(engine::StaticReset::Stage::Preferences,
                                        &PlayerPrefsMgr::ResetStatics);

// The cached entry of a key, made with the given value when the key is new.
template <class Entry, class Value>
Entry& CachedEntry(std::unordered_map<std::string, std::unique_ptr<Entry>>& cache,
                   const std::string& key, const Value& valueIfNew, bool& created) {
    auto it = cache.find(key);
    created = it == cache.end();
    if (created) {
        // The cache owns the entry while the pools hold bare pointers to it, so an entry must not
        // be removed while it is queued.
        auto entry = std::make_unique<Entry>();
        entry->key = key;
        entry->value = valueIfNew;
        it = cache.emplace(key, std::move(entry)).first;
    }
    return *it->second;
}

}  // namespace

DataKeyInt& PlayerPrefsMgr::IntEntry(const std::string& key, int valueIfNew, bool& created) {
    return CachedEntry(cacheInt_, key, valueIfNew, created);
}

DataKeyString& PlayerPrefsMgr::StringEntry(const std::string& key, const std::string& valueIfNew,
                                           bool& created) {
    return CachedEntry(cacheString_, key, valueIfNew, created);
}

int PlayerPrefsMgr::GetInt(const std::string& key, int defultInt) {
    auto it = cacheInt_.find(key);
    if (it != cacheInt_.end()) {
        return it->second->value;
    }
    bool created = false;
    // The result is cached without being marked dirty, so reading never causes a save. A default
    // is cached as well: a later call with another default still gets the first one.
    return IntEntry(key, Platform().GetInt(key, defultInt), created).value;
}

void PlayerPrefsMgr::SetInt(const std::string& key, int value) {
    bool created = false;
    DataKeyInt& entry = IntEntry(key, value, created);
    entry.value = value;
    // The flag keeps an entry in the pool at most once. Setting 3 and then 4 before a commit
    // queues one entry, and the batch takes the 4.
    if (!entry.dirty) {
        entry.dirty = true;
        poolKeyInt_.push_back(&entry);
    }
}

std::string PlayerPrefsMgr::GetString(const std::string& key, const std::string& def) {
    auto it = cacheString_.find(key);
    if (it != cacheString_.end()) {
        return it->second->value;
    }
    bool created = false;
    return StringEntry(key, Platform().GetString(key, def), created).value;
}

void PlayerPrefsMgr::SetString(const std::string& key, const std::string& value) {
    bool created = false;
    DataKeyString& entry = StringEntry(key, value, created);
    if (!created) {
        entry.value = value;
    }
    if (!entry.dirty) {
        entry.dirty = true;
        poolKeyString_.push_back(&entry);
    }
}

// With a range of 0 to 10, a stored 15 is returned as 10. The correction stays in the cache and is
// not queued, so the store keeps 15 until the key is set.
int PlayerPrefsMgr::GetInt(const StoredIntKey& key) {
    const std::string name(key.name);
    const int value = GetInt(name, key.defaultValue);
    if (value >= key.min && value <= key.max) {
        return value;
    }
    const int bounded = std::clamp(value, key.min, key.max);
    engine::Log::Error("Stored number \"" + name + "\" " + std::to_string(value) + " is outside " +
                       std::to_string(key.min) + " to " + std::to_string(key.max) + "; using " +
                       std::to_string(bounded));
    // The read above made the entry; holding the clamped number logs the error once.
    cacheInt_.at(name)->value = bounded;
    return bounded;
}

// A key read this way should not also be used through the cached calls, since neither side sees
// the other's changes before a commit or a reset.
int PlayerPrefsMgr::GetInt(const StoredDirectIntKey& key) {
    return Platform().GetInt(key.name, key.defaultValue);
}

void PlayerPrefsMgr::SetInt(const StoredDirectIntKey& key, int value) {
    engine::PlatformStore::SetInt(key.name, value);
}

engine::KeyValueStore& PlayerPrefsMgr::Platform() {
    return engine::PlatformStore::Get();
}

std::uint64_t PlayerPrefsMgr::Commit() {
    // A store that could not be written at start is tried again at every commit; until it can
    // be, every change stays pending here, so none is lost to a stand-in store.
    if (!engine::PlatformStore::TryToWrite()) {
        return lastTicket_;
    }
    engine::KeyValueStore::Batch batch;
    batch.ints.reserve(poolKeyInt_.size());
    batch.strings.reserve(poolKeyString_.size());
    for (DataKeyInt* e : poolKeyInt_) {
        batch.ints.emplace_back(e->key, e->value);
        // The flag and the pool must be cleared together: an entry left dirty but out of the pool
        // would never be queued again.
        e->dirty = false;
    }
    for (DataKeyString* e : poolKeyString_) {
        batch.strings.emplace_back(e->key, e->value);
        e->dirty = false;
    }
    poolKeyInt_.clear();
    poolKeyString_.clear();
    lastTicket_ = engine::PlatformStore::Submit(std::move(batch));
    return lastTicket_;
}

bool PlayerPrefsMgr::Flush() {
    // This has to be read before Commit, which empties the pools. Pending changes with an
    // unchanged ticket mean that nothing was submitted, so waiting on the old ticket would report
    // on earlier data.
    const bool pending = !poolKeyInt_.empty() || !poolKeyString_.empty();
    const std::uint64_t before = lastTicket_;
    const std::uint64_t ticket = Commit();
    if (pending && ticket == before && !engine::PlatformStore::CanSave()) {
        return false;
    }
    return engine::PlatformStore::WaitFor(ticket);
}

// Does not block unless waitForDisk_ is set; otherwise the caller gets false and has to ask again
// later.
bool PlayerPrefsMgr::LandingReady(std::uint64_t ticket) {
    if (engine::PlatformStore::Settled(ticket)) {
        return true;
    }
    if (waitForDisk_) {
        engine::PlatformStore::WaitFor(ticket);
        return true;
    }
    return false;
}

// Drops unsaved changes instead of committing them. The pools go first because they point at
// entries the caches own.
void PlayerPrefsMgr::ResetStatics() {
    lastTicket_ = 0;
    poolKeyInt_.clear();
    poolKeyString_.clear();
    cacheInt_.clear();
    cacheString_.clear();
}

void PlayerPrefsMgr::Update() {
    // With a ManualClock, unless diskRunsFree_ is set, every update first waits for the last
    // submitted batch.
    waitForDisk_ = !diskRunsFree_ && dynamic_cast<const engine::ManualClock*>(&Loop().clock());
    if (waitForDisk_) {
        engine::PlatformStore::WaitFor(lastTicket_);
    }
    engine::PlatformStore::ReportFailures();
    time -= Loop().deltaTime();
    // Zero still counts as waiting, hence the small extra time in the request: with 0.5 left, a
    // frame 0.501 later brings the countdown below zero and commits.
    if (time >= 0) {
        // A loop that sleeps while nothing moves still commits on time.
        Loop().RequestFrameIn(time + 0.001);
        return;
    }
    time = MaxUpdate;
    Commit();
}

void PlayerPrefsMgr::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        Flush();
    }
}

// A mobile system may end a paused app without further notice, so the changes are flushed here and
// not left to the countdown.
void PlayerPrefsMgr::OnApplicationPause(bool paused) {
    if (paused) {
        Flush();
    }
}

void PlayerPrefsMgr::OnApplicationQuit() {
    Flush();
}
