#pragma once
// Open connections in total and per client address. Thread-safe.
#include <mutex>
#include <string>
#include <unordered_map>

namespace aimwell::server {

class ConnectionLimiter {
 public:
  // perAddress 0: no limit per address.
  ConnectionLimiter(int total, int perAddress) : _total(total), _perAddress(perAddress) {}

  // Counts a new connection from address; false (and nothing counted) when a limit is reached.
  bool TryOpen(const std::string& address);
  void Close(const std::string& address);
  int Open() const;

 private:
  int _total;
  int _perAddress;
  mutable std::mutex _mutex;
  int _open = 0;
  std::unordered_map<std::string, int> _byAddress;
};

}  // namespace aimwell::server
