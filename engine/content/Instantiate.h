#pragma once
// Building objects from templates and scene files. The whole tree is made inside one engine
// construction scope: objects, components and fields first, then every reference field is bound,
// and only when that succeeded do creation hooks run (parents before children). A failure
// destroys what was built and throws a ContentError; no hook has run by then.
#include <memory>
#include <vector>

#include "engine/content/SceneFile.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"

namespace rg {

/// Build `tpl` under `parent` (null: the root of the active scene), keeping the file's pose.
GameObject& Instantiate(const Template& tpl, Transform* parent = nullptr);
/// Build `tpl` under `parent` with its root at local `position` and `rotation`.
GameObject& Instantiate(const Template& tpl, Transform* parent, const Vec3& position,
                        const Quat& rotation);
/// Build every root object of `scene` into the active scene; returns the roots in file order.
std::vector<GameObject*> InstantiateScene(const SceneFile& scene);
/// The same, letting go of `scene` once every field and reference is read and before the
/// creation hooks run: what they build (a level's navigation mesh) never sits beside the parsed
/// file. The file is freed then when nothing else holds it.
std::vector<GameObject*> InstantiateScene(std::shared_ptr<const SceneFile> scene);

}  // namespace rg
