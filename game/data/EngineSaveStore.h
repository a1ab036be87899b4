#pragma once
#include "engine/save/SaveStore.h"
#include "game/data/SaveStore.h"

namespace rg::game {

/// The game's saved keys kept in the engine's save file.
class EngineSaveStore : public ISaveStore {
  public:
    /// Keep values in `store` (an engine system that outlives this object's use).
    explicit EngineSaveStore(SaveStore& store) : store_(store) {}

    bool HasKey(const std::string& key) const override { return store_.HasKey(key); }
    std::optional<Json> Load(const std::string& key) const override;
    /// Ints go in as ints, records as records; a failed write is logged by the store.
    void Save(const std::string& key, const Json& value) override;
    void KeepCopy(const std::string& key) const override;

  private:
    SaveStore& store_;
};

}  // namespace rg::game
