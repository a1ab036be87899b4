#pragma once
// The key-value save store: ints and records (JSON objects) under plain string keys, kept in one
// file, <folder>/save.json. The default folder is $XDG_DATA_HOME/railguard (else
// ~/.local/share/railguard); the executable's --save-dir replaces it.
//
// Every write replaces the whole file atomically: a temporary file in the same folder is
// written, flushed and fsynced, renamed over save.json, and the folder is fsynced, so a crash or
// a kill at any moment leaves either the old file or the new one. When save.json is a symbolic
// link, the write goes the same way to the file it points to, and the link stays.
//
// A file that cannot be parsed, is nested deeper than kMaxJsonDepth, or could not be written
// back is moved aside as save.json.corrupt-<UTC time>, a warning says so, and the store starts
// empty; the player's earlier file is never overwritten in place (if it cannot be moved aside,
// the store keeps values in memory only and says so). A file that exists but cannot be read (no
// permission, say) is not corrupt: it is reported and left exactly as it is, and nothing is saved
// this run. A failed write is logged, the values stay in memory, and the game goes on.
//
// The store holds an exclusive lock on its file (<file>.lock, taken with flock) for as long as it
// lives, so two copies of the game on one save folder never write over each other's saves. A
// store that finds it locked reads the file but never writes, moves or deletes anything there
// (folderInUse() says so).
#include <filesystem>
#include <string>

#include "engine/content/JsonDocument.h"
#include "engine/core/FrameSystem.h"

namespace rg {

class SaveStore : public FrameSystem {
  public:
    /// Open the store kept in `folder` (created when missing) as `fileName`, and lock it
    /// against other copies of the game; other files of the same kind (the settings) reuse the
    /// store under their own name.
    explicit SaveStore(std::filesystem::path folder = DefaultFolder(),
                       std::string fileName = "save.json");
    ~SaveStore() override;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// Return $XDG_DATA_HOME/railguard, else ~/.local/share/railguard.
    static std::filesystem::path DefaultFolder();
    /// Return $XDG_CONFIG_HOME/railguard, else ~/.config/railguard (where settings live).
    static std::filesystem::path DefaultConfigFolder();
    /// Return $XDG_CACHE_HOME/railguard, else ~/.cache/railguard (what can be made again).
    static std::filesystem::path DefaultCacheFolder();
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
    /// Start from `values` in memory in place of the file's, and keep every write in memory
    /// until ReleaseWrites (a run played again up to where the player left it: the file already
    /// holds what it will have saved by then).
    void HoldWrites(Json values);
    /// Write to the file again; returns whether the held values were written.
    bool ReleaseWrites();
    /// Return whether writes are kept in memory.
    bool writesHeld() const { return writesHeld_; }

    /// Return whether the last write reached the disk.
    bool lastWriteSucceeded() const { return lastWriteSucceeded_; }
    /// Return whether another store (another copy of the game) holds the folder's lock; this
    /// store then never writes.
    bool folderInUse() const { return folderInUse_; }
    /// Return whether writes can reach the disk at all this run.
    bool writable() const { return writable_; }

  private:
    void Lock();
    void RemoveStaleTemporaries();
    void Read();
    void SetAside(const std::string& why);
    bool Write();
    std::filesystem::path WriteTarget() const;

    std::filesystem::path folder_;
    std::string fileName_;
    std::filesystem::path file_;
    Json values_ = Json::object();
    bool writesHeld_ = false;
    int lockFd_ = -1;
    bool folderInUse_ = false;
    // False when a broken file could not be moved aside, the file could not be read, or another
    // store holds the folder.
    bool writable_ = true;
    bool lastWriteSucceeded_ = true;
};

}  // namespace rg
