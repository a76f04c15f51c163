#pragma once
// The device's gyroscope.

#include "engine/math/Math.h"

namespace engine {

class Gyroscope {
 public:
  void Enable() { _enabled = true; }
  void Disable() { _enabled = false; }
  bool enabled() const { return _enabled; }
  /// Radians per second about the device's x, y and z axes.
  Vec3 angularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(Vec3 w) { _angularVelocity = w; }  // host / script

 private:
  bool _enabled = false;
  Vec3 _angularVelocity{0.0f};
};

}  // namespace engine
