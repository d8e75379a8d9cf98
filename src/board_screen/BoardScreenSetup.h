#pragma once

namespace engine {
class SceneObject;
}

// Plugs the board screen into the game: the effect classes into their pools, the collected-star
// sound and the pause of a level the player looks away from onto the scene object given, and the
// window, the celebration effect and the result and revive windows into the puzzle controller the
// home screen makes (HomeServices::configurePuzzle).
void InstallBoardScreen(engine::SceneObject& scene);
