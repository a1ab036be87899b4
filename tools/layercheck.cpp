// The layer check: reads the declared order of game/'s folders from game/LAYERS.md and fails when
// a file includes upward. A file in game/<folder>/ may include its own folder and the folders
// listed before it; engine/ includes nothing of game/. Every folder of game/ must have a place in
// the list, so a new folder is placed on purpose. Run by the test suite as
//
//     build/release/tools/layercheck --root .          (add --graph to print the folder edges)
//
// Exit codes: 0 the order holds, 1 an include breaks it or the list is broken, 2 bad arguments.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kOrderFile = "game/LAYERS.md";

// One numbered line of the list: "3. `data/` - what it holds".
const std::regex kLayerLine(R"(^\s*(\d+)\.\s+`([A-Za-z0-9_]+)/`)");
const std::regex kIncludeLine(R"(^\s*#\s*include\s*["<]([^">]+)[">])");

struct Problem {
    std::string where;  // "path:line"
    std::string what;
};

// Return the folders of the list, lowest first, or nothing after printing why it is unreadable.
std::optional<std::vector<std::string>> ReadOrder(const fs::path& root,
                                                  std::vector<Problem>& problems) {
    std::ifstream in(root / kOrderFile);
    if (!in) {
        problems.push_back({kOrderFile, "cannot be read; it declares the order of game/'s layers"});
        return std::nullopt;
    }
    std::vector<std::string> order;
    std::set<std::string> seen;
    int lastNumber = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kLayerLine)) {
            continue;
        }
        const std::string where = std::string(kOrderFile) + ":" + std::to_string(number);
        const int layer = std::stoi(m[1]);
        if (layer != lastNumber + 1) {
            problems.push_back({where, "layer " + m[1].str() + " follows layer " +
                                           std::to_string(lastNumber) + "; number them 1, 2, 3"});
        }
        lastNumber = layer;
        if (!seen.insert(m[2]).second) {
            problems.push_back({where, "folder " + m[2].str() + "/ is listed twice"});
        }
        order.push_back(m[2]);
    }
    if (order.empty()) {
        problems.push_back({kOrderFile, "lists no layers (lines like \"1. `core/` - ...\")"});
        return std::nullopt;
    }
    return order;
}

bool IsSource(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// Return the path of `included` relative to the root when it names a file of game/: either
// written from the root ("game/ai/AIBase.h") or relative to the including file.
std::optional<std::string> GamePathOf(const std::string& included, const fs::path& file,
                                      const fs::path& root) {
    if (included.rfind("game/", 0) == 0) {
        return included;
    }
    const fs::path beside = (file.parent_path() / included).lexically_normal();
    if (!fs::exists(beside)) {
        return std::nullopt;
    }
    const std::string rel = fs::relative(beside, root).generic_string();
    if (rel.rfind("game/", 0) == 0) {
        return rel;
    }
    return std::nullopt;
}

// Return the top folder of a path below game/ ("game/ai/tasks/X.h" -> "ai"), or "" for a file
// directly in game/.
std::string FolderOf(const std::string& gamePath) {
    const std::string rest = gamePath.substr(5);
    const auto slash = rest.find('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

struct Scan {
    std::vector<Problem> problems;
    std::map<std::pair<std::string, std::string>, int> edges;  // folder -> folder: includes
    int files = 0;
};

// Check every include of one source file; `folder` is its game/ folder, or empty for engine/.
void CheckFile(const fs::path& file, const fs::path& root, const std::string& folder,
               const std::map<std::string, int>& rank, Scan& scan) {
    ++scan.files;
    const std::string rel = fs::relative(file, root).generic_string();
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kIncludeLine)) {
            continue;
        }
        const std::optional<std::string> target = GamePathOf(m[1], file, root);
        if (!target) {
            continue;
        }
        const std::string where = rel + ":" + std::to_string(number);
        if (folder.empty()) {
            scan.problems.push_back({where, line + "  (engine/ never includes game/)"});
            continue;
        }
        const std::string to = FolderOf(*target);
        if (to == folder) {
            continue;
        }
        ++scan.edges[{folder, to}];
        const auto found = rank.find(to);
        if (found == rank.end()) {
            scan.problems.push_back(
                {where, line + "  (game/" + to + "/ has no layer in " + kOrderFile + ")"});
        } else if (found->second > rank.at(folder)) {
            scan.problems.push_back(
                {where, line + "  (" + folder + "/ is layer " + std::to_string(rank.at(folder)) +
                            ", " + to + "/ is layer " + std::to_string(found->second) +
                            " above it; reach it through a port bound at start-up)"});
        }
    }
}

Scan CheckTree(const fs::path& root, const std::vector<std::string>& order) {
    Scan scan;
    std::map<std::string, int> rank;
    for (std::size_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = static_cast<int>(i) + 1;
    }
    for (const std::string& folder : order) {
        if (!fs::is_directory(root / "game" / folder)) {
            scan.problems.push_back({kOrderFile, "lists game/" + folder + "/, which is missing"});
        }
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        if (entry.is_regular_file() && IsSource(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const std::string folder = FolderOf(rel);
        if (!rank.count(folder)) {
            scan.problems.push_back(
                {rel, folder.empty() ? "sits directly in game/; give it a layer's folder"
                                     : "game/" + folder + "/ has no layer in " + kOrderFile});
            continue;
        }
        CheckFile(file, root, folder, rank, scan);
    }
    if (fs::is_directory(root / "engine")) {
        std::vector<fs::path> engineFiles;
        for (const auto& entry : fs::recursive_directory_iterator(root / "engine")) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                engineFiles.push_back(entry.path());
            }
        }
        std::sort(engineFiles.begin(), engineFiles.end());
        for (const fs::path& file : engineFiles) {
            CheckFile(file, root, "", rank, scan);
        }
    }
    return scan;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Check that game/ includes only down its declared layers (" +
                 std::string(kOrderFile) + ") and engine/ never includes game/."};
    std::string root = ".";
    bool graph = false;
    app.add_option("--root", root, "the source tree's root folder")->check(CLI::ExistingDirectory);
    app.add_flag("--graph", graph, "print the folder edges of game/ (A -> B: includes)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::vector<Problem> problems;
    const std::optional<std::vector<std::string>> order = ReadOrder(root, problems);
    Scan scan;
    if (order) {
        scan = CheckTree(root, *order);
    }
    problems.insert(problems.end(), scan.problems.begin(), scan.problems.end());
    if (graph) {
        for (const auto& [edge, count] : scan.edges) {
            std::cout << edge.first << " -> " << edge.second << " (" << count << ")\n";
        }
    }
    for (const Problem& p : problems) {
        std::cerr << p.where << ": " << p.what << "\n";
    }
    if (!problems.empty()) {
        std::cerr << problems.size() << " layer problem(s); the order is in " << kOrderFile << "\n";
        return 1;
    }
    std::cout << "layers hold: " << scan.files << " files, " << order->size()
              << " layers of game/, no include upward\n";
    return 0;
}
