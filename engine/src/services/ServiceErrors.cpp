/*
 * Words consent and ad errors alike: message "no fill" with code 3 reads "no fill (code 3)".
 */
#include <string>

#include "engine/services/Advertising.h"
#include "engine/services/Consent.h"

namespace engine {

std::string ToString(const ConsentError& error) { return error.message + " (code " + std::to_string(error.code) + ")"; }

std::string ToString(const AdError& error) { return error.message + " (code " + std::to_string(error.code) + ")"; }

}  // namespace engine
