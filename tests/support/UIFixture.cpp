/*
 * Holds the one pointer trace that all probes share, created on first use.
 */
#include "support/UIFixture.h"

namespace tw::test {

std::vector<std::string>& PointerTrace() {
    static std::vector<std::string> trace;
    return trace;
}

}  // namespace tw::test

namespace tw {
using test::PointerProbe;
TW_REGISTER_TYPE(PointerProbe) {}
}  // namespace tw
