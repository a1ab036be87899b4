#include <exception>

#include "app/App.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentFolder.h"
#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "engine/platform/Window.h"

int main(int argc, char** argv) {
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
