#pragma once
// Checks a whole content folder: every resource loads by its kind, every reference and every
// resource path it names resolves, and every check another part of the program registered
// (say, that a level scene holds the markers the game needs) passes. All problems are collected,
// not just the first.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/JsonDocument.h"

namespace rg {

class Resources;
class Template;

/// A loaded resource handed to the registered checks.
struct CheckedResource {
    std::string path;  // resource path, without extension
    std::string kind;  // "template", "scene", a registered kind, or "text"
    const JsonDocument& doc;
    Resources& resources;
};

/// A check run on every JSON resource; it adds what is wrong to `problems`.
using ContentCheck =
    std::function<void(const CheckedResource& resource, std::vector<ContentError>& problems)>;

/// A resource the program loads by a name of its own, not one content gives it.
struct RequiredResource {
    std::string path;
    std::string kind;  // the kind the file must be
};

/// What a template must hold to play a part the code gives it (a bullet, a blast effect): returns
/// "" when `t` fits, else what it lacks.
using TemplateRoleCheck = std::function<std::string(const Template& t)>;

/// The process-wide list of extra content checks (filled by static registration), of the records
/// read without a "kind" key, and of the resources the program loads by name.
class ContentChecks {
  public:
    /// Return the list.
    static ContentChecks& Instance();
    /// Add a check under a name used in its messages; returns true.
    bool Register(std::string name, ContentCheck check);
    /// Return the checks in registration order.
    const std::vector<std::pair<std::string, ContentCheck>>& checks() const { return checks_; }

    /// Declare that the JSON files at `pattern` (a resource path, or a folder ending in "/" for
    /// every file in it) are records of `kind` written without a "kind" key; a registered check
    /// reads them. Every other JSON file must name its kind.
    void DeclareRecords(std::string pattern, std::string kind);
    /// Return the kind declared for the kindless record at `path`, or "".
    std::string DeclaredKindOf(const std::string& path) const;
    /// Set where the list of resources the program loads by name comes from (each must exist
    /// and be of its kind); it is asked for when a check runs.
    void SetRequired(std::function<std::vector<RequiredResource>()> list) {
        required_ = std::move(list);
    }
    std::vector<RequiredResource> required() const {
        return required_ ? required_() : std::vector<RequiredResource>{};
    }
    /// Declare the role `role`: a reference field of that kind names a template that passes
    /// `whyNot` (say, "bullet": a template with a rigid body and a bullet's behaviour).
    void DefineRole(std::string role, TemplateRoleCheck whyNot);
    /// Return the check of the role `role`, or null when it is a file kind, not a role.
    const TemplateRoleCheck* RoleCheck(const std::string& role) const;

  private:
    std::vector<std::pair<std::string, ContentCheck>> checks_;
    std::vector<std::pair<std::string, std::string>> records_;
    std::function<std::vector<RequiredResource>()> required_;
    std::vector<std::pair<std::string, TemplateRoleCheck>> roles_;
};

/// Return the kind of the resource at `path`: its "kind" key, the declared kind of a kindless
/// record, "text" for a .txt file, or "" when it names none (or cannot be read).
std::string KindOfResource(Resources& resources, const std::string& path);

/// Add to `problems` each use that names no file, a file of another kind than the use's, or, for a
/// role, a template that does not fit it.
void CheckResourceUses(const std::vector<ResourceUse>& uses, Resources& resources,
                       std::vector<ContentError>& problems);

/// The resources a check loaded and checked, each with the resource paths it names.
using CheckedResources = std::map<std::string, std::vector<ResourceUse>>;

/// The outcome of checking a content folder.
struct ContentReport {
    size_t resourcesChecked = 0;
    std::vector<ContentError> problems;
    /// Every resource that was loaded and checked (its problems are among `problems`).
    CheckedResources checked;
};

/// What a check of a folder holds it to: the whole game's content, where every name the program
/// loads must be there, or a part of one (a tool's or a test's few files).
enum class CheckScope { WholeGame, Part };

/// Check every resource under `root`.
ContentReport CheckContent(const std::filesystem::path& root,
                           CheckScope scope = CheckScope::WholeGame);
/// Check every resource under the root of `resources`, loading them through it (what it loads
/// stays cached there, so a later pass over the same files reads none of them again).
ContentReport CheckContent(Resources& resources, CheckScope scope = CheckScope::WholeGame);

/// Load each resource `roots` name and everything they reach through resource-path fields, each
/// by its kind, and run the registered checks on each. Returns every problem found; a resource
/// that is refused or missing is named at the file, position and field that asked for it. The
/// resources in `known` were checked already (their problems reported): they are not loaded or
/// checked again, only followed to what they name.
std::vector<ContentError> CheckReachable(Resources& resources,
                                         const std::vector<ResourceUse>& roots,
                                         const CheckedResources* known = nullptr);

}  // namespace rg

#define RG_CHECK_CONCAT_INNER(a, b) a##b
#define RG_CHECK_CONCAT(a, b) RG_CHECK_CONCAT_INNER(a, b)

/// Register a content check: `Check` is callable as (const CheckedResource&,
/// std::vector<ContentError>&).
#define RG_REGISTER_CONTENT_CHECK(Name, Check)                                      \
    [[maybe_unused]] static const bool RG_CHECK_CONCAT(rgContentCheck_, __LINE__) = \
        ::rg::ContentChecks::Instance().Register(Name, Check)
