#pragma once
// The parts a template plays for the code that names it. A reference field registered with one
// of these names must name a template that fits it (game/level/TemplateRoles.cpp says what each
// must hold); the content check reports one that does not, at the field.
namespace rg::game::roles {

/// A bullet a gun fires: a rigid body and a bullet's behaviour at its root.
inline constexpr const char* kBullet = "bullet";
/// The effect of an explosion: a blast effect at its root.
inline constexpr const char* kBlastEffect = "blast effect";
/// One brick of a wall: its first child carries the brick and a rigid body.
inline constexpr const char* kBrick = "brick";
/// One item of the level strip: a level node item at its root.
inline constexpr const char* kLevelNodeItem = "level node item";
/// A piece of a window (a coin that flies to the counter): a rect transform at its root.
inline constexpr const char* kWindowPiece = "window piece";

}  // namespace rg::game::roles
