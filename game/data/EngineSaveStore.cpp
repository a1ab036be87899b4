/*
 * Adapts the engine's save file to the game's save interface, choosing the write call by the kind
 * of value.
 */
#include "game/data/EngineSaveStore.h"

#include "engine/content/JsonNumbers.h"
#include "engine/core/Log.h"

namespace rg::game {

std::optional<Json> EngineSaveStore::Load(const std::string& key) const {
    // Tested first so that an absent key gives nothing, which stays distinct from a key that holds
    // a JSON null.
    if (!store_.HasKey(key)) {
        return std::nullopt;
    }
    return store_.LoadValue(key);
}

void EngineSaveStore::Save(const std::string& key, const Json& value) {
    if (const std::optional<int> number = IntegerIn<int>(value)) {
        store_.SaveInt(key, *number);
    } else if (value.is_object()) {
        store_.SaveRecord(key, value);
    } else {
        log::Warn("not saved: \"{}\" holds neither an int nor a record ({})", key, value.dump());
    }
}

void EngineSaveStore::KeepCopy(const std::string& key) const {
    store_.KeepCopy("the value under \"" + key + "\" cannot be read");
}

}  // namespace rg::game
