/*
 * Stores the pairs in a vector in insertion order, while a hash index maps each key to its
 * position there. Insertion and erasure update both, so an index entry must always equal its key's
 * place in the vector. Iterators give access to the stored pairs themselves; changing a key
 * through one would break that match.
 */
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that enumerates its entries in insertion order, as the stored map shape needs. Lookups
// go through a hash index; erasing keeps the order of the others.
template <class K, class V>
class OrderedMap {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        // A repeated key keeps its first position and takes its last value: {a,1}, {b,2}, {a,3}
        // enumerates as a=3, b=2.
        for (const auto& [k, v] : init) {
            insert_or_assign(k, v);
        }
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    bool contains(const K& key) const { return index_.count(key) != 0; }
    // The pointer goes into the vector, so adding or erasing entries can make it invalid.
    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // Adds the pair unless the key is present; true if added.
    bool insert(K key, V value) {
        if (contains(key)) {
            return false;
        }
        // The index takes its copy of the key and the current size, the new entry's position,
        // before the key is moved away.
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    void insert_or_assign(const K& key, V value) {
        if (V* v = find(key)) {
            *v = std::move(value);
        } else {
            insert(key, std::move(value));
        }
    }
    V& operator[](const K& key) {
        if (V* v = find(key)) {
            return *v;
        }
        insert(key, V{});
        // insert() appends, so the new default value is the last entry.
        return entries_.back().second;
    }
    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return false;
        }
        const std::size_t pos = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        // Entries behind the gap moved down by one: erasing position 1 of four turns 2 and 3 into
        // 1 and 2. The cost grows with the map's size.
        for (auto& [k, p] : index_) {
            if (p > pos) {
                --p;
            }
        }
        return true;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Order counts: the same pairs inserted in a different order compare unequal.
    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

  private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t> index_;
};
