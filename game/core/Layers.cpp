/*
 * Maps layer numbers to names and back by a linear search of one table, so both directions agree.
 */
#include "game/core/Layers.h"

#include <array>
#include <utility>

namespace rg::game {
namespace {

// The size is spelled out: raise it when adding a layer, as surplus entries do not compile.
constexpr std::array<std::pair<int, std::string_view>, 6> kNames{{
    {Layer::Default, "Default"},
    {Layer::Ground, "Ground"},
    {Layer::AI, "AI"},
    {Layer::AIGoods, "AIGoods"},
    {Layer::Limit, "Limit"},
    {Layer::Hitbox, "Hitbox"},
}};

}  // namespace

std::optional<int> LayerFromName(std::string_view name) {
    for (const auto& [layer, n] : kNames) {
        if (n == name) {
            return layer;
        }
    }
    return std::nullopt;
}

std::string_view LayerName(int layer) {
    for (const auto& [l, n] : kNames) {
        if (l == layer) {
            return n;
        }
    }
    return {};
}

}  // namespace rg::game
