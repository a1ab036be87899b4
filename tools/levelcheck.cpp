// The level checker: loads every resource under the content folder, resolves every reference and
// resource path, runs the registered content checks, and prints every problem as
// "file:line:column: message". Exit codes: 0 no problems, 1 problems found, 2 bad arguments or no
// content folder.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "engine/content/ContentChecker.h"
#include "engine/content/ContentFolder.h"

int main(int argc, char** argv) {
    // Installed beside the game as railguard-levelcheck: its messages use the name it runs by.
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const std::string usage = "usage: " + name + " [--content DIR]\n";
    CLI::App app{"Check every content resource of railguard", name};
    std::string content;
    app.add_option("--content", content,
                   "Content folder to check (default: the one the game would play)");
    try {
        app.parse(argc, argv);
        content = rg::FindContentFolder(content).string();
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n" << usage;
        return 2;
    } catch (const rg::ContentFolderMissing& e) {
        std::cerr << name << ": " << e.what() << "\n" << usage;
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::cerr << name << ": no content folder at " << content << "\n" << usage;
        return 2;
    }
    rg::ContentReport report = rg::CheckContent(content);
    for (const rg::ContentError& problem : report.problems) {
        std::cout << problem.what() << "\n";
    }
    std::cout << name << ": " << report.resourcesChecked << " resources checked, "
              << report.problems.size() << " problems\n";
    return report.problems.empty() ? 0 : 1;
}
