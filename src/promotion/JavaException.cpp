/*
 * Builds the what() text first, while both strings are still intact, then moves them into the
 * members.
 */
#include "promotion/JavaException.h"

#include <utility>

namespace tw {

JavaException::JavaException(std::string javaClass, std::string message)
    : std::runtime_error(message.empty() ? javaClass : javaClass + ": " + message),
      javaClass_(std::move(javaClass)),
      message_(std::move(message)) {}

}  // namespace tw
