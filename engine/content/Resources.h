#pragma once
// The resource service: loads content by resource path ("LevelData/100001" is
// <content root>/LevelData/100001.json), checks every path, and caches what it loaded. Kinds:
// text, object template, scene file, typed records (assets), and the kinds other services
// register (ResourceKinds.h).
//
// Paths are checked before any file is touched: an absolute path, "..", or a path that leaves
// the content root through a symbolic link is refused with a ContentError naming it. A missing
// resource is a ContentError naming its path. Failed loads are not cached, so a fixed file loads
// on the next try.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/JsonDocument.h"
#include "engine/content/Record.h"
#include "engine/content/ResourceKinds.h"
#include "engine/core/FrameSystem.h"

namespace rg {

class Template;
class SceneFile;

class Resources : public FrameSystem {
  public:
    /// Use `root` as the content root (default: the one the build was configured with).
    explicit Resources(std::filesystem::path root = DefaultRoot());

    /// Return the content root beside the executable, else the configured one (ContentFolder.h).
    static std::filesystem::path DefaultRoot();
    /// Return the content root in use.
    const std::filesystem::path& root() const { return root_; }
    /// Use another content root from now on (the cache is emptied).
    void SetRoot(std::filesystem::path root);

    /// Return the file `path` + `extension` names, after the path guard; throws ContentError.
    std::filesystem::path Locate(const std::string& path, const std::string& extension) const;
    /// Return whether a resource exists at `path` (a refused path does not exist).
    bool Exists(const std::string& path) const;

    /// Return the text of the resource (a .json, .txt or .score file), cached from then on (a
    /// document loaded later parses the cached text).
    const std::string& LoadText(const std::string& path);
    /// Return the parsed JSON of the resource (a .json file).
    const JsonDocument& LoadJson(const std::string& path);
    /// Return the object template at `path`.
    std::shared_ptr<const Template> LoadTemplate(const std::string& path);
    /// Return the scene file at `path`.
    std::shared_ptr<const SceneFile> LoadScene(const std::string& path);
    /// Return the record of type R at `path` (see Record.h).
    template <DescribedRecord R>
    std::shared_ptr<const R> LoadAsset(const std::string& path) {
        return Cached<R>(path, [&](const std::shared_ptr<const JsonDocument>& doc) {
            return std::make_shared<const R>(ReadRecord<R>(*doc));
        });
    }
    /// Return the resource of a registered kind T at `path` (trees, materials, controllers).
    template <typename T>
    std::shared_ptr<const T> Load(const std::string& path) {
        const ResourceKind* kind = ResourceKinds::Instance().Find(typeid(T));
        if (!kind) {
            throw ContentError(path, {}, "",
                               "no resource kind is registered for " + ReadableTypeName(typeid(T)));
        }
        return Cached<T>(path, [&](const std::shared_ptr<const JsonDocument>& doc) {
            return std::static_pointer_cast<const T>(kind->parse(*doc, *this));
        });
    }

    /// Forget every cached resource.
    void ClearCache();
    /// Forget what is cached of the resource at `path`, in every kind (the next load reads it
    /// again).
    void Forget(const std::string& path);
    /// Forget what was parsed from the resource at `path`, in every kind, but keep its text: the
    /// next load parses it again without reading the disk.
    void ForgetParsed(const std::string& path);

  private:
    std::shared_ptr<const JsonDocument> LoadDocument(const std::string& path);
    /// Return the text of `file`, the resource at `path`, read afresh.
    static std::string ReadText(const std::string& path, const std::filesystem::path& file);
    /// Return whether the folder `folder` (a resource path's folder part) really lies inside
    /// the root; the folders found inside are remembered until the cache is emptied.
    bool FolderIsInside(const std::string& folder) const;

    using CacheKey = std::pair<std::type_index, std::string>;

    template <typename T, typename Parse>
    std::shared_ptr<const T> Cached(const std::string& path, Parse parse) {
        CacheKey key{typeid(T), path};
        if (auto it = cache_.find(key); it != cache_.end()) {
            return std::static_pointer_cast<const T>(it->second);
        }
        std::shared_ptr<const T> value = parse(LoadDocument(path));
        cache_[key] = value;
        return value;
    }

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    mutable std::set<std::string> foldersInside_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::shared_ptr<const JsonDocument>> documents_;
    std::map<CacheKey, std::shared_ptr<const void>> cache_;
    std::vector<std::string> loadingTemplates_;  // to report a template that contains itself
};

}  // namespace rg
