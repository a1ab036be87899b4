#pragma once
// The key-value save store as the game uses it: ints and records (JSON objects) under plain
// string keys. The game talks to it only through this interface.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/JsonDocument.h"

namespace rg::game {

class ISaveStore {
  public:
    virtual ~ISaveStore() = default;
    /// Return whether a value is stored under `key`.
    virtual bool HasKey(const std::string& key) const = 0;
    /// Return the value stored under `key` as it was written, or nothing. Callers check its type:
    /// a save written by another build may hold anything.
    virtual std::optional<Json> Load(const std::string& key) const = 0;
    /// Store `value` under `key`, replacing what was there.
    virtual void Save(const std::string& key, const Json& value) = 0;
    /// Keep a copy of the save as it is now, because the value under `key` could not be read and
    /// the game goes on without it (the copy is the player's only record of it). The stored
    /// values do not change.
    virtual void KeepCopy(const std::string& key) const = 0;
};

/// A store that keeps its values for this run only (no save folder, and tests).
class MemorySaveStore : public ISaveStore {
  public:
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    std::optional<Json> Load(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<Json>(it->second);
    }
    void Save(const std::string& key, const Json& value) override {
        values_[key] = value;
        ++writes_;
    }
    void KeepCopy(const std::string& key) const override { copiesFor_.push_back(key); }
    /// Return how many writes have been made (so a caller can tell a write of the same value).
    int writeCount() const { return writes_; }
    /// Return the keys a copy was asked for, in order.
    const std::vector<std::string>& copiesFor() const { return copiesFor_; }

  private:
    std::map<std::string, Json> values_;
    int writes_ = 0;
    mutable std::vector<std::string> copiesFor_;
};

}  // namespace rg::game
