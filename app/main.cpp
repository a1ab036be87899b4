#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/App.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "engine/platform/Window.h"

namespace {

/// Give every block of 128 KiB or more pages of its own, handed back when it is freed. glibc
/// otherwise raises that threshold to the largest such block freed so far (a navigation mesh read
/// back at a level's entry, a megabyte or more), and from then on carves them from the heap among
/// what lives on, where their pages stay: a campaign's peak memory grows by about a megabyte.
void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    KeepLargeBlocksOutOfTheHeap();
    int exitCode = 0;
    const auto options = rg::app::ParseOptions(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    if (!options->logLevel.empty()) {
        rg::log::SetLevel(options->logLevel);
    }
    try {
        rg::app::App app(*options);
        return app.Run();
    } catch (const rg::app::SaveFolderInUse& e) {
        rg::log::Error("{}", e.what());
        return 2;
    } catch (const rg::app::ReplayError& e) {
        // A replay that is damaged, hostile, or of other content or another build: bad input.
        rg::log::Error("{}", e.what());
        return 2;
    } catch (const rg::ContentFolderMissing& e) {
        rg::log::Error("{}", e.what());
        return 2;
    } catch (const rg::ContentError& e) {
        // Broken or missing content (a level record, the weapon data): exit 2 as bad input.
        rg::log::Error("{}", e.what());
        return 2;
    } catch (const rg::PlatformError& e) {
        rg::log::Error("{}", e.what());
        return 1;
    } catch (const std::exception& e) {
        rg::log::Error("{}", e.what());
        return 1;
    }
}
