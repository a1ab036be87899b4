#include "game/ui/LevelNodeStrip.h"

#include <stdexcept>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LevelNodeItem.h"

namespace rg::game {

namespace {

/// Place the markers side by side, centred on the strip, a third of a marker apart.
void LayOutInRow(Transform& content) {
    const size_t count = content.childCount();
    for (size_t i = 0; i < count; ++i) {
        auto* rect = content.GetChild(i).gameObject().GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        const float step = rect->sizeDelta().x * (4.0f / 3.0f);  // canvas units
        const float x = (float(i) - float(count - 1) * 0.5f) * step;
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

}  // namespace

void RebuildLevelNodeStrip(Transform& content, const ResourcePath& markerTemplate,
                           const std::vector<Ref<LevelNodeSpawner>>& nodes) {
    Engine& engine = content.gameObject().engine();
    const std::vector<Transform*> old = content.children();
    for (Transform* child : old) {
        engine.Destroy(child->gameObject());
    }
    // Destruction waits for the end of the frame; detaching now keeps the old markers out of the
    // layout and the numbering of the new ones.
    content.DetachChildren();

    std::shared_ptr<const Template> marker;
    int attackIndex = 0;
    for (const Ref<LevelNodeSpawner>& ref : nodes) {
        LevelNodeSpawner* node = ref.get();
        if (!node || node->isPath) {
            continue;
        }
        if (!marker) {
            auto* resources = engine.GetSystem<Resources>();
            if (!resources) {
                throw std::runtime_error("cannot load node marker " + markerTemplate.path +
                                         ": no resource service");
            }
            marker = resources->LoadTemplate(markerTemplate.path);
        }
        GameObject& made = Instantiate(*marker, &content);
        auto* item = made.GetComponent<LevelNodeItem>();
        if (!item) {
            engine.DestroyImmediate(made);
            throw std::runtime_error("node marker " + markerTemplate.path +
                                     " has no LevelNodeItem on its root");
        }
        item->Init(*node, attackIndex++);
    }
    LayOutInRow(content);
}

}  // namespace rg::game
