#pragma once
// StartupSceneLoader: the last object of the start-up scene. Once the scene's session
// manager exists it asks for `nextSceneName` (the main menu). The request is made when
// the scene is built, so whatever is asked for after that, before the first frame ends
// (`--mode NAME` going straight into a mode), wins: a scene load applies the last
// request of its frame.

#include <string>

#include "engine/core/Component.h"

namespace aimwell {

class StartupSceneLoader : public engine::Component {
 public:
  std::string nextSceneName;

  void Awake() override;
};

}  // namespace aimwell
