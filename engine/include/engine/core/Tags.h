#pragma once
// Tags and layers are names defined once for the whole game (a project setting).

#include <string>
#include <string_view>

namespace engine {

class Tags {
 public:
  /// Defines a tag; defining it again is harmless.
  static void Define(std::string_view tag);
  static bool IsDefined(std::string_view tag);
  /// Back to the built-in tags only ("Untagged", "Respawn", "Finish", "EditorOnly",
  /// "MainCamera", "Player", "GameController").
  static void Reset();
};

/// 32 layers. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
/// 5 "UI". The game adds its own (the bots' "Enemy").
class Layers {
 public:
  static constexpr int COUNT = 32;
  static constexpr int Default = 0;
  static constexpr int IgnoreRaycast = 2;
  /// Every layer but "Ignore Raycast": the mask of a ray cast that names none.
  static constexpr unsigned DefaultRaycastMask = ~(1u << 2);

  /// Names layer `index`; asserts on a bad index.
  static void Define(int index, std::string_view name);
  /// Index of a named layer, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int index);
  /// Mask with the bits of the named layers; unknown names add nothing.
  static unsigned GetMask(std::initializer_list<std::string_view> names);
  static void Reset();
};

}  // namespace engine
