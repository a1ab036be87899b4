/*
 * Checks content by loading it and gathering what fails into a list of ContentError, so one bad
 * file does not end the pass. A process-wide list holds what other code registers: extra checks,
 * declared records, roles and required resources. CheckContent starts from a folder listing, while
 * CheckReachable walks outward from given roots. Both pass a JSON file to LoadByKind, which
 * chooses the loader from the file's kind and has the paths a template or scene names verified,
 * and then run the registered checks on it. Registration has to come first, because kinds and
 * roles are looked up while a check runs.
 */
#include "engine/content/ContentChecker.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "engine/content/MidiScore.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Template.h"

namespace rg {

namespace fs = std::filesystem;

// The function-local static is built on the first call, so static initialisers in other .cpp files
// can register here whatever order they run in.
ContentChecks& ContentChecks::Instance() {
    static ContentChecks checks;
    return checks;
}

// The constant true lets a static bool initialiser do the registering, as
// RG_REGISTER_CONTENT_CHECK does. Names are not compared, so two checks under one name both run.
bool ContentChecks::Register(std::string name, ContentCheck check) {
    checks_.emplace_back(std::move(name), std::move(check));
    return true;
}

// Order matters when patterns overlap: DeclaredKindOf returns the kind of the first one that
// matches.
void ContentChecks::DeclareRecords(std::string pattern, std::string kind) {
    records_.emplace_back(std::move(pattern), std::move(kind));
}

void ContentChecks::DefineRole(std::string role, TemplateRoleCheck whyNot) {
    roles_.emplace_back(std::move(role), std::move(whyNot));
}

// The pointer aims into roles_, so a later DefineRole may reallocate the vector and leave it
// dangling. Use it at once rather than storing it. If a role is defined twice, the first
// definition is the one found.
const TemplateRoleCheck* ContentChecks::RoleCheck(const std::string& role) const {
    for (const auto& [name, check] : roles_) {
        if (name == role) {
            return &check;
        }
    }
    return nullptr;
}

std::string ContentChecks::DeclaredKindOf(const std::string& path) const {
    for (const auto& [pattern, kind] : records_) {
        // A folder pattern covers direct children only: "Levels/" matches "Levels/One", but not
        // "Levels/Old/One", where another slash follows the prefix. A pattern without the final
        // slash must equal the whole path.
        const bool folder = !pattern.empty() && pattern.back() == '/';
        if (folder
                ? path.rfind(pattern, 0) == 0 && path.find('/', pattern.size()) == std::string::npos
                : path == pattern) {
            return kind;
        }
    }
    return {};
}

std::string KindOfResource(Resources& resources, const std::string& path) {
    try {
        std::error_code ec;
        // A path that exists without a .json file counts as "text", and one that does not exist
        // gives "". The error_code overload keeps a file system error in the existence test from
        // throwing.
        if (!fs::exists(resources.Locate(path, ".json"), ec)) {
            return resources.Exists(path) ? "text" : "";
        }
        const Json& root = resources.LoadJson(path).root();
        if (root.is_object() && root.contains("kind") && root["kind"].is_string()) {
            return root["kind"].get<std::string>();
        }
    } catch (const ContentError&) {
        return {};  // the file's own check reports why
    }
    // Reached when the JSON has no usable "kind" string. The result is still "" if no pattern
    // covers the path.
    return ContentChecks::Instance().DeclaredKindOf(path);
}

// Each use passes through up to three tests: the file exists, its kind matches, and, for a role,
// the template fits. The first one that fails ends the work on that use, so a use adds at most one
// problem.
void CheckResourceUses(const std::vector<ResourceUse>& uses, Resources& resources,
                       std::vector<ContentError>& problems) {
    for (const ResourceUse& use : uses) {
        if (!resources.Exists(use.path)) {
            problems.emplace_back(use.file, use.pos, use.field,
                                  "resource \"" + use.path + "\" does not exist");
            continue;
        }
        // A field registered without a kind asks only that the file exists.
        if (use.kind.empty()) {
            continue;
        }
        const TemplateRoleCheck* role = ContentChecks::Instance().RoleCheck(use.kind);
        // A role is not a file kind. For a role "bullet" the file itself must say "template", and
        // the role's own check then decides whether that template fits; the message still names
        // "bullet".
        const std::string needed = role ? "template" : use.kind;
        const std::string kind = KindOfResource(resources, use.path);
        // An empty kind is let through here, because a file that cannot be read or names no kind
        // is reported when that file is itself checked.
        if (!kind.empty() && kind != needed) {
            problems.emplace_back(use.file, use.pos, use.field,
                                  "resource \"" + use.path + "\" is a " + kind +
                                      " file; this field needs a " + use.kind);
            continue;
        }
        // Past this point the file is known to be a template, so a file with an empty kind is
        // never handed to LoadTemplate.
        if (!role || kind != needed) {
            continue;
        }
        std::string whyNot;
        try {
            whyNot = (*role)(*resources.LoadTemplate(use.path));
        } catch (const ContentError&) {
            continue;  // the file's own check reports why
        }
        if (!whyNot.empty()) {
            problems.emplace_back(
                use.file, use.pos, use.field,
                "resource \"" + use.path + "\" is not a " + use.kind + ": " + whyNot);
        }
    }
}

namespace {

// The three built-in names are written out by hand and must be kept in step with the branches in
// LoadByKind.
std::string KnownKinds() {
    std::string known = "template, scene, asset";
    for (const std::string& k : ResourceKinds::Instance().names()) {
        known += ", " + k;
    }
    return known;
}

// Load one JSON resource by its kind; returns the kind. The resource paths it names are added to
// `reached` when given.
std::string LoadByKind(const std::string& path, const JsonDocument& doc, Resources& resources,
                       std::vector<ContentError>& problems,
                       std::vector<ResourceUse>* reached = nullptr) {
    const Json& root = doc.root();
    if (!root.is_object() || !root.contains("kind")) {
        // Records the game reads by its own readers are declared; anything else that names no
        // kind would be read by nothing here and fail only when the game loads it.
        if (std::string declared = ContentChecks::Instance().DeclaredKindOf(path);
            !declared.empty()) {
            return declared;
        }
        throw ContentError(doc.file(), doc.PosOf(""), "kind",
                           "the file names no \"kind\" (one of: " + KnownKinds() + ")");
    }
    if (!root["kind"].is_string()) {
        throw ContentError(doc.file(), doc.PosOf("/kind"), "kind", "the kind must be a string");
    }
    std::string kind = root["kind"].get<std::string>();
    // Verifies the uses and, when the caller wants to follow them, passes them on, including those
    // that failed. Callers must therefore test for existence before loading them.
    const auto uses = [&](const std::vector<ResourceUse>& found) {
        CheckResourceUses(found, resources, problems);
        if (reached) {
            reached->insert(reached->end(), found.begin(), found.end());
        }
    };
    // Built-in kinds are tested before the registered ones, so a registered kind with one of these
    // names would not be reached through this chain.
    if (kind == "template") {
        uses(resources.LoadTemplate(path)->resourceUses());
    } else if (kind == "scene") {
        uses(resources.LoadScene(path)->resourceUses());
    } else if (kind == "asset") {
        // A typed record its loader reads; its syntax is checked, and registered checks may
        // look deeper.
    } else if (const ResourceKind* registered = ResourceKinds::Instance().Find(kind)) {
        registered->parse(doc, resources);
    } else {
        throw ContentError(doc.file(), doc.PosOf("/kind"), "kind",
                           "unknown resource kind \"" + kind + "\" (known: " + KnownKinds() + ")");
    }
    return kind;
}

}  // namespace

// A breadth-first walk over resource paths. Problems come out in the order the files are reached,
// starting with the roots.
std::vector<ContentError> CheckReachable(Resources& resources,
                                         const std::vector<ResourceUse>& roots,
                                         const CheckedResources* known) {
    std::vector<ContentError> problems;
    std::set<std::string> seen;
    std::deque<ResourceUse> pending(roots.begin(), roots.end());
    while (!pending.empty()) {
        const ResourceUse use = pending.front();
        pending.pop_front();
        // Marking a path before loading it makes cycles end: if A names B and B names A, the
        // second A is dropped. A path is judged only for the first use that reached it.
        if (!seen.insert(use.path).second) {
            continue;
        }
        // The path's form is checked before it is used to look anything up on disk.
        if (std::string why = CheckResourcePath(use.path); !why.empty()) {
            problems.emplace_back(use.file, use.pos, use.field, why);
            continue;
        }
        if (!resources.Exists(use.path)) {
            // Only roots get here: a missing path a loaded file names is among its problems.
            problems.emplace_back(use.file.empty() ? use.path : use.file, use.pos, use.field,
                                  "resource \"" + use.path + "\" does not exist");
            continue;
        }
        if (known) {
            // An earlier check has already reported on this resource, so only its recorded uses
            // are queued. Missing ones are skipped without a message, since that check reported
            // them too.
            if (const auto it = known->find(use.path); it != known->end()) {
                for (const ResourceUse& next : it->second) {
                    if (resources.Exists(next.path)) {
                        pending.push_back(next);
                    }
                }
                continue;
            }
        }
        try {
            std::error_code ec;
            if (!fs::exists(resources.Locate(use.path, ".json"), ec)) {
                resources.LoadText(use.path);
                continue;
            }
            const JsonDocument& doc = resources.LoadJson(use.path);
            std::vector<ResourceUse> reached;
            std::vector<ContentError> found;
            const std::string kind = LoadByKind(use.path, doc, resources, found, &reached);
            CheckedResource checked{use.path, kind, doc, resources};
            for (const auto& [name, check] : ContentChecks::Instance().checks()) {
                check(checked, found);
            }
            problems.insert(problems.end(), found.begin(), found.end());
            for (ResourceUse& next : reached) {
                // Missing paths were already reported by CheckResourceUses inside LoadByKind;
                // queueing them would report them twice.
                if (resources.Exists(next.path)) {
                    pending.push_back(std::move(next));
                }
            }
        } catch (const ContentError& e) {
            problems.push_back(e);
        }
    }
    return problems;
}

// The Resources object lives only for this call, so its cache is lost on return. Use the other
// overload to load the same files again without rereading them.
ContentReport CheckContent(const fs::path& root, CheckScope scope) {
    Resources resources(root);
    return CheckContent(resources, scope);
}

ContentReport CheckContent(Resources& resources, CheckScope scope) {
    ContentReport report;
    const fs::path& root = resources.root();
    // Resource path -> files found for it, so "A.json" next to "A.txt" is caught.
    std::map<std::string, std::vector<fs::path>> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::path& file = it->path();
        if (it->is_symlink()) {
            // Links are not followed into folders; one that leads out of the root is a hole
            // through which data could name any file.
            fs::path target = fs::weakly_canonical(file, ec);
            fs::path base = fs::weakly_canonical(root, ec);
            // Compares whole path components, not characters. With base /data/content, a target of
            // /data/content2/a stops at "content" against "content2", so b is not at the end and
            // the link is refused; a plain string prefix test would have accepted it.
            auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
            if (ec || b != base.end()) {
                report.problems.emplace_back(file.lexically_relative(root).generic_string(),
                                             SourcePos{}, "",
                                             "symbolic link leads outside the content root");
                ec.clear();
                continue;
            }
        }
        std::string ext = file.extension().string();
        if (ext != ".json" && ext != ".txt" && ext != ".score") {
            continue;  // images, sounds and fonts are read by their own services
        }
        fs::path rel = fs::relative(file, root, ec);
        // Dropping the extension gives the resource path, so A.json and A.txt both land under "A"
        // and the list there holds two files.
        std::string path = rel.replace_extension().generic_string();
        found[path].push_back(file);
    }
    // A failed listing is reported, but the files found before the failure are still checked
    // below.
    if (ec) {
        report.problems.emplace_back(root.string(), SourcePos{}, "",
                                     "cannot list the content folder: " + ec.message());
    }
    // What the program loads by name must be there, and be what it is loaded as.
    const std::vector<RequiredResource> required = scope == CheckScope::WholeGame
                                                       ? ContentChecks::Instance().required()
                                                       : std::vector<RequiredResource>{};
    // The range expression is evaluated before the loop variable comes into scope, so it means the
    // vector above; inside the body the same name means one element.
    for (const RequiredResource& required : required) {
        if (!found.contains(required.path)) {
            report.problems.emplace_back(required.path, SourcePos{}, "",
                                         "the game loads \"" + required.path + "\" (a " +
                                             required.kind + "), and there is no such file");
            continue;
        }
        const bool role = ContentChecks::Instance().RoleCheck(required.kind) != nullptr;
        const std::string kind = KindOfResource(resources, required.path);
        if (!kind.empty() && kind != (role ? "template" : required.kind)) {
            report.problems.emplace_back(required.path + ".json", SourcePos{}, "kind",
                                         "the game loads \"" + required.path + "\" as a " +
                                             required.kind + ", and it is a " + kind + " file");
        } else if (role) {
            // Wraps the requirement as a single use so that the role test is the same one
            // reference fields get.
            CheckResourceUses(
                {{required.path, required.path + ".json", SourcePos{}, "", required.kind}},
                resources, report.problems);
        }
    }
    for (const auto& [path, files] : found) {
        // Counts paths, not files: A.json beside A.txt adds one.
        ++report.resourcesChecked;
        if (files.size() > 1) {
            report.problems.emplace_back(
                path, SourcePos{}, "",
                "resource path \"" + path + "\" names more than one file (.json, .txt, .score)");
            continue;
        }
        // Checked once, whatever comes of it: its problems are reported here.
        std::vector<ResourceUse>& reached = report.checked[path];
        try {
            if (files.front().extension() == ".txt") {
                resources.LoadText(path);
                continue;
            }
            if (files.front().extension() == ".score") {
                // The converted music is discarded; the call is made for the ScoreError it throws
                // on a bad score.
                ScoreToMidi(resources.LoadText(path), path + ".score");  // a music score
                continue;
            }
            const JsonDocument& doc = resources.LoadJson(path);
            std::string kind = LoadByKind(path, doc, resources, report.problems, &reached);
            CheckedResource checked{path, kind, doc, resources};
            for (const auto& [name, check] : ContentChecks::Instance().checks()) {
                check(checked, report.problems);
            }
        } catch (const ContentError& e) {
            report.problems.push_back(e);
        } catch (const ScoreError& e) {
            report.problems.emplace_back(path, SourcePos{}, "", e.what());
        }
    }
    return report;
}

}  // namespace rg
