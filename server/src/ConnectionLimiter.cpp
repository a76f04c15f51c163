/*
 * Both limits are checked and counted under one lock, so racing connections cannot overshoot them;
 * each successful TryOpen needs one Close with the same address.
 */
#include "ConnectionLimiter.h"

namespace aimwell::server {

bool ConnectionLimiter::TryOpen(const std::string& address) {
  std::lock_guard lock(_mutex);
  if (_open >= _total) return false;
  // A new entry starts at 0 and cannot be refused below.
  int& fromAddress = _byAddress[address];
  if (_perAddress > 0 && fromAddress >= _perAddress) return false;
  ++fromAddress;
  ++_open;
  return true;
}

void ConnectionLimiter::Close(const std::string& address) {
  std::lock_guard lock(_mutex);
  auto it = _byAddress.find(address);
  if (it == _byAddress.end()) return;
  --_open;
  if (--it->second <= 0) _byAddress.erase(it);
}

int ConnectionLimiter::Open() const {
  std::lock_guard lock(_mutex);
  return _open;
}

}  // namespace aimwell::server
