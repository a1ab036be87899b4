#pragma once
// Connects scene files to the engine's scene manager, so LoadAdditiveAsync("Level1") fills the
// new scene from the scene file <folder>/Level1 and attaches its SceneSettings.
#include <cstddef>
#include <string>

namespace rg {

class Engine;
class Resources;

/// Return the resource path of the scene file for scene `sceneName` ("" folder: the name itself).
/// The name is outside input (a level record names it), so the result still goes through the
/// path guard when it is loaded.
std::string SceneResourcePath(const std::string& folder, const std::string& sceneName);

/// Scene files whose text the loader keeps cached after loading them, the most recently loaded.
inline constexpr size_t kCachedScenes = 1;

/// Make `engine`'s scene manager load scenes from scene files under `folder` through `resources`
/// (which must outlive the engine's use of it; as an engine system it does). Only the texts of
/// the last kCachedScenes scene files stay cached; what is parsed from a file goes once its
/// objects are built.
void InstallSceneLoader(Engine& engine, Resources& resources, std::string folder = "Scenes");

}  // namespace rg
