#pragma once
// The key-value save store as the game uses it: ints and records (JSON objects) under plain
// string keys. The game talks to it only through this interface.
#include <map>
#include <optional>
#include <string>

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
    /// Return how many writes have been made (so a caller can tell a write of the same value).
    int writeCount() const { return writes_; }

  private:
    std::map<std::string, Json> values_;
    int writes_ = 0;
};

}  // namespace rg::game
