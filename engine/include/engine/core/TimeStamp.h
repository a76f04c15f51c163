#pragma once
// The present time as text through a strftime pattern: backup names, stamps in stored
// records, dates sent to the online service. One place for the clock and the
// conversion; dates shown to the player have their own format (the game's SessionDate).

#include <string>

namespace engine {

/// The present local time through `pattern` ("%Y%m%d-%H%M%S" gives 20270307-140500).
std::string LocalTimeStamp(const char* pattern);
/// The present time in UTC through `pattern` ("%Y-%m-%dT%H:%M:%SZ").
std::string UtcTimeStamp(const char* pattern);

}  // namespace engine
