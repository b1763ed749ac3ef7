#pragma once
// The interface's makers of what objects show over themselves (action buttons,
// grade flags), installed once with the game.
namespace orvu::hud {

void installObjectInterfaceMakers();

}  // namespace orvu::hud
