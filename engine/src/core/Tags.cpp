/*
 * Keeps the process-wide tag set and the table of layer names, which both start with built-in
 * entries and return to them on Reset. Layers are table indexes, and GetMask turns their names
 * into bits.
 */
#include "engine/core/Tags.h"

#include <array>
#include <cassert>
#include <iterator>
#include <set>

namespace engine {
namespace {
constexpr const char* BUILT_IN_TAGS[] = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                         "MainCamera", "Player",  "GameController"};

std::array<std::string, Layers::COUNT> BuiltInLayerNames() {
  std::array<std::string, Layers::COUNT> names;
  // Indexes not set here stay empty, which marks a layer without a name.
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

// std::less<> lets find take a string_view without building a string.
std::set<std::string, std::less<>>& TagSet() {
  static std::set<std::string, std::less<>> tags(std::begin(BUILT_IN_TAGS), std::end(BUILT_IN_TAGS));
  return tags;
}
std::array<std::string, Layers::COUNT>& LayerNames() {
  static std::array<std::string, Layers::COUNT> names = BuiltInLayerNames();
  return names;
}
}  // namespace

void Tags::Define(std::string_view tag) { TagSet().insert(std::string(tag)); }
bool Tags::IsDefined(std::string_view tag) { return TagSet().find(tag) != TagSet().end(); }
void Tags::Reset() { TagSet() = {std::begin(BUILT_IN_TAGS), std::end(BUILT_IN_TAGS)}; }

void Layers::Define(int index, std::string_view name) {
  // The index must lie from 0 to COUNT - 1; the assert checks this only in builds without NDEBUG.
  assert(index >= 0 && index < COUNT && "layer index out of range");
  LayerNames()[static_cast<std::size_t>(index)] = std::string(name);
}
int Layers::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first unnamed layer, index 3 at the start.
  if (name.empty()) return -1;
  auto& n = LayerNames();
  for (int i = 0; i < COUNT; ++i)
    if (n[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}
std::string Layers::LayerToName(int index) {
  if (index < 0 || index >= COUNT) return {};
  return LayerNames()[static_cast<std::size_t>(index)];
}
unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names) {
    int i = NameToLayer(n);
    // Unknown names add no bit. With the built-in names, "Default" and "UI" give 1 | 32 = 33.
    if (i >= 0) mask |= 1u << i;
  }
  return mask;
}
void Layers::Reset() { LayerNames() = BuiltInLayerNames(); }

}  // namespace engine
