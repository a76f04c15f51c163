#include "engine/core/Tags.h"

#include <array>
#include <cassert>
#include <set>

namespace engine {
namespace {
std::set<std::string, std::less<>>& TagSet() {
  static std::set<std::string, std::less<>> tags;
  if (tags.empty()) {
    for (const char* t : {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"})
      tags.insert(t);
  }
  return tags;
}
std::array<std::string, Layers::kCount>& LayerNames() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void Tags::Define(std::string_view tag) { TagSet().insert(std::string(tag)); }
bool Tags::IsDefined(std::string_view tag) { return TagSet().find(tag) != TagSet().end(); }
void Tags::Reset() { TagSet().clear(); }

void Layers::Define(int index, std::string_view name) {
  assert(index >= 0 && index < kCount && "layer index out of range");
  LayerNames()[static_cast<std::size_t>(index)] = std::string(name);
}
int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = LayerNames();
  for (int i = 0; i < kCount; ++i)
    if (n[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}
std::string Layers::LayerToName(int index) {
  if (index < 0 || index >= kCount) return {};
  return LayerNames()[static_cast<std::size_t>(index)];
}
unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names) {
    int i = NameToLayer(n);
    if (i >= 0) mask |= 1u << i;
  }
  return mask;
}
void Layers::Reset() {
  auto& n = LayerNames();
  for (auto& s : n) s.clear();
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

}  // namespace engine
