#pragma once
// The key-value save store: ints and records (JSON objects) under plain string keys, kept in one
// file, <folder>/save.json. The default folder is $XDG_DATA_HOME/railguard (else
// ~/.local/share/railguard); the executable's --save-dir replaces it.
//
// Every write replaces the whole file atomically: a temporary file in the same folder is
// written, flushed and fsynced, renamed over save.json, and the folder is fsynced, so a crash or
// a kill at any moment leaves either the old file or the new one. A file that cannot be read or
// parsed is moved aside as save.json.corrupt-<UTC time>, a warning says so, and the store starts
// empty; the player's earlier file is never overwritten in place (if it cannot be moved aside,
// the store keeps values in memory only and says so). A failed write is logged, the values stay
// in memory, and the game goes on.
#include <filesystem>
#include <string>

#include "engine/content/JsonDocument.h"
#include "engine/core/FrameSystem.h"

namespace rg {

class SaveStore : public FrameSystem {
  public:
    /// Open the store kept in `folder` (created on the first write) as `fileName`; other files
    /// of the same kind (the settings) reuse the store under their own name.
    explicit SaveStore(std::filesystem::path folder = DefaultFolder(),
                       std::string fileName = "save.json");

    /// Return $XDG_DATA_HOME/railguard, else ~/.local/share/railguard.
    static std::filesystem::path DefaultFolder();
    /// Return $XDG_CONFIG_HOME/railguard, else ~/.config/railguard (where settings live).
    static std::filesystem::path DefaultConfigFolder();
    /// Return the save file's path.
    const std::filesystem::path& file() const { return file_; }

    /// Return whether a value is stored under `key`.
    bool HasKey(const std::string& key) const;
    /// Return the int under `key`, or `fallback` when there is none (or it is not an int).
    int LoadInt(const std::string& key, int fallback = 0) const;
    /// Store `value` under `key` and write the file; returns false when the write failed.
    bool SaveInt(const std::string& key, int value);
    /// Return the value under `key` exactly as stored (any JSON type), or null when there is none.
    Json LoadValue(const std::string& key) const;
    /// Return the record under `key`, or an empty object when there is none.
    Json LoadRecord(const std::string& key) const;
    /// Store `record` (a JSON object) under `key` and write the file; returns false when the
    /// write failed or `record` is not an object (nothing is stored then).
    bool SaveRecord(const std::string& key, const Json& record);
    /// Store every key of `object` (a JSON object, values of any type) and write the file once;
    /// returns false when the write failed or `object` is not an object (nothing is stored then).
    bool SaveValues(const Json& object);

    /// Return every stored key and value (a JSON object).
    const Json& values() const { return values_; }

    /// Return whether the last write reached the disk.
    bool lastWriteSucceeded() const { return lastWriteSucceeded_; }

  private:
    void RemoveStaleTemporaries();
    void Read();
    void SetAside(const std::string& why);
    bool Write();

    std::filesystem::path folder_;
    std::string fileName_;
    std::filesystem::path file_;
    Json values_ = Json::object();
    bool writable_ = true;  // false when a broken file could not be moved aside
    bool lastWriteSucceeded_ = true;
};

}  // namespace rg
