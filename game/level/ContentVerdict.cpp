/*
 * Looks up an earlier pass under a key made of the content fingerprint and the build id, and runs
 * the full check only when there is none. Failure leaves by exception before the write, so only
 * passes are stored.
 */
#include "game/level/ContentVerdict.h"

#include <optional>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/content/Resources.h"
#include "engine/core/BuildId.h"
#include "engine/core/Log.h"
#include "engine/save/DiskCache.h"
#include "game/level/PlayableContent.h"

namespace rg::game {

std::string CheckPlayableContentOnce(Resources& resources, DiskCache& cache) {
    const std::string build = LibraryBuildId();
    const std::optional<std::string> content = ContentFingerprint(resources.root());
    const std::string key = "content check\n" + content.value_or("") + "\n" + build;
    // If either half of the key is missing, it could match different content or libraries, so the
    // cache is neither read nor written.
    const bool known = !build.empty() && content.has_value();
    if (known && cache.Read(key)) {
        return *content;
    }
    if (std::vector<ContentError> problems = CheckPlayableContent(resources); !problems.empty()) {
        for (size_t i = 1; i < problems.size(); ++i) {
            log::Error("{}", problems[i].what());
        }
        throw problems.front();
    }
    // The check read every level; keep none of them: each is read again when it is entered.
    resources.ClearCache();
    if (known) {
        cache.Write(key, "passed");
    }
    return content.value_or("");
}

}  // namespace rg::game
