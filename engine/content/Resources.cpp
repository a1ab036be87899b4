/*
 * Turns resource paths into text, parsed JSON, templates and scenes, reading each file once and
 * answering later requests from maps. Requests not yet cached pass through Locate, which checks
 * the path and where its folder and file really lie. Templates and scenes go through Cached, which
 * takes the parsed document from LoadDocument and stores the result under type and path. The maps
 * belong to one root, so SetRoot empties them.
 */
#include "engine/content/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/ContentFolder.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Template.h"

namespace rg {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters: with root /a/content, /a/content/x is inside and
// /a/content2/x is not. The root itself counts as inside. Both paths must already be canonical,
// since ".." is not resolved here.
bool IsInside(const fs::path& root, const fs::path& file) {
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end();
}

ContentError Refused(const std::string& path, const std::string& why) {
    return ContentError(path, {}, "", why);
}

}  // namespace

Resources::Resources(fs::path root) {
    SetRoot(std::move(root));
}

fs::path Resources::DefaultRoot() {
    try {
        return FindContentFolder();
    } catch (const ContentFolderMissing&) {
        // Nothing to load from; the first load names the configured folder in its error.
        return RG_DEFAULT_CONTENT_DIR;
    }
}

void Resources::SetRoot(fs::path root) {
    root_ = std::move(root);
    std::error_code ec;
    // The weak form accepts a folder that does not exist yet, so a missing root shows up as a
    // failed load rather than here.
    canonicalRoot_ = fs::weakly_canonical(root_, ec);
    if (ec) {
        canonicalRoot_ = fs::absolute(root_);
    }
    ClearCache();
}

fs::path Resources::Locate(const std::string& path, const std::string& extension) const {
    if (std::string why = CheckResourcePath(path); !why.empty()) {
        throw Refused(path, why);
    }
    fs::path file = root_ / (path + extension);
    // Resolving links shows where the file really is; a link that leads out of the root would
    // let data name any file on the machine. The folder is resolved once (the content check asks
    // for tens of thousands of paths in a few dozen folders); the file itself is resolved only
    // when it is a link.
    const size_t slash = path.rfind('/');
    // "LevelData/100001" gives "LevelData"; a path without a slash gives "", which stands for the
    // root itself.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    std::error_code ec;
    bool inside = FolderIsInside(folder);
    struct stat own {};
    // lstat looks at the link itself, where stat would follow it. When it fails, as for a missing
    // file, the path is still returned, so callers test for a regular file themselves.
    if (inside && ::lstat(file.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        const fs::path real = fs::weakly_canonical(file, ec);
        inside = !ec && IsInside(canonicalRoot_, real);
    }
    if (!inside) {
        throw Refused(path, "resource path \"" + path +
                                "\" is refused: it leads outside the "
                                "content root");
    }
    return file;
}

bool Resources::FolderIsInside(const std::string& folder) const {
    if (folder.empty() || foldersInside_.contains(folder)) {
        return true;
    }
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(root_ / folder, ec);
    if (ec || !IsInside(canonicalRoot_, real)) {
        return false;  // not remembered: a folder put right is looked at again
    }
    foldersInside_.insert(folder);
    return true;
}

bool Resources::Exists(const std::string& path) const {
    try {
        for (const char* ext : {".json", ".txt", ".score"}) {
            if (fs::is_regular_file(Locate(path, ext))) {
                return true;
            }
        }
    } catch (const ContentError&) {
    }
    return false;
}

const std::string& Resources::LoadText(const std::string& path) {
    if (auto it = texts_.find(path); it != texts_.end()) {
        return it->second;
    }
    // The first extension that exists wins: with both a .json and a .txt file, the .json text is
    // returned.
    for (const char* ext : {".json", ".txt", ".score"}) {
        fs::path file = Locate(path, ext);
        if (fs::is_regular_file(file)) {
            // The right side runs before the map entry is made, so a read that throws leaves no
            // empty text behind. The returned reference stays valid until this path is forgotten
            // or the cache is cleared.
            return texts_[path] = ReadText(path, file);
        }
    }
    throw ContentError(path, {}, "", "resource \"" + path + "\" not found under " + root_.string());
}

std::string Resources::ReadText(const std::string& path, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open sets the fail bit on `in`. An empty file sets it only on `text`, so it yields
    // an empty string and no error.
    if (!in.good() && !in.eof()) {
        throw ContentError(path, {}, "", "resource \"" + path + "\" could not be read");
    }
    return std::move(text).str();
}

const JsonDocument& Resources::LoadJson(const std::string& path) {
    // The document is owned by the cache, so the reference ends with Forget, ForgetParsed or
    // ClearCache.
    return *LoadDocument(path);
}

std::shared_ptr<const JsonDocument> Resources::LoadDocument(const std::string& path) {
    if (auto it = documents_.find(path); it != documents_.end()) {
        return it->second;
    }
    fs::path file = Locate(path, ".json");
    if (!fs::is_regular_file(file)) {
        throw ContentError(path, {}, "",
                           "resource \"" + path + "\" not found under " + root_.string());
    }
    // The parsed document keeps all it needs of the text: the text stays cached only when it
    // was asked for itself.
    const auto parse = [&](const std::string& text) {
        return std::make_shared<const JsonDocument>(JsonDocument::Parse(text, path + ".json"));
    };
    const auto text = texts_.find(path);
    return documents_[path] =
               text != texts_.end() ? parse(text->second) : parse(ReadText(path, file));
}

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& path) {
    // A template enters the cache only after its parse returns, so a nested request for one still
    // being parsed would start over without end. If A loads B and B loads A, the error reads
    // "template cycle: A -> B -> A".
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), path) !=
        loadingTemplates_.end()) {
        std::string chain;
        for (const std::string& p : loadingTemplates_) {
            chain += p + " -> ";
        }
        throw ContentError(path + ".json", {}, "template", "template cycle: " + chain + path);
    }
    loadingTemplates_.push_back(path);
    try {
        auto out = Cached<Template>(path, [&](const std::shared_ptr<const JsonDocument>& doc) {
            return Template::Parse(doc, *this);
        });
        loadingTemplates_.pop_back();
        return out;
    } catch (...) {
        // Without this pop, the next try at a template that failed would be reported as a cycle.
        loadingTemplates_.pop_back();
        throw;
    }
}

std::shared_ptr<const SceneFile> Resources::LoadScene(const std::string& path) {
    return Cached<SceneFile>(path, [&](const std::shared_ptr<const JsonDocument>& doc) {
        return SceneFile::Parse(doc, *this);
    });
}

void Resources::Forget(const std::string& path) {
    texts_.erase(path);
    ForgetParsed(path);
}

void Resources::ForgetParsed(const std::string& path) {
    documents_.erase(path);
    // The key is type then path, so entries for one path are scattered through the map and all of
    // it is scanned. Results cached under other paths stay, and shared pointers already handed out
    // remain valid.
    std::erase_if(cache_, [&](const auto& entry) { return entry.first.second == path; });
}

void Resources::ClearCache() {
    foldersInside_.clear();
    texts_.clear();
    documents_.clear();
    cache_.clear();
}

}  // namespace rg
