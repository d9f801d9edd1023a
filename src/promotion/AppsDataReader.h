#pragma once
// Reads the app catalogue's JSON text into apps and build relations, without touching
// the catalogue itself (AppData does that), so it can be checked and fuzzed alone.
//
// Every fault becomes one entry of Errors naming where it is ("apps[2] \"kestrane\"",
// "buldsRelations[1]") and the key, and drops only what it spoils:
//   not JSON, or not an object at the top          nothing is read (Readable false)
//   "buldsRelations" or "apps" missing or not an array   that part is empty
//   a relation that is not an object, or has "full" or "free" without "platform" or
//     "storeName", or a build name that is not a string     the relation is skipped
//   a build name registered twice                   the first relation keeps it
//   an entry that is not an object, or without a string "shortName"   skipped
//   "default" or a build's value not an object      that build data is skipped
//   a field of the wrong type (a number for "id", a string for "relatedApps")   the
//     field reads as missing; a non-string element of a list is left out
// Never throws. Cost: one JSON parse and a pass over it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "promotion/AppData.h"
#include "promotion/BuildsRelation.h"

namespace tw {

struct AppsDataContents {
    bool Readable = false;  // the text was a JSON object
    std::vector<AppData> Apps;
    std::map<std::string, std::shared_ptr<const BuildsRelation>> Builds;
    std::vector<std::string> Errors;
};

class AppsDataReader {
public:
    static AppsDataContents Read(std::string_view text);
};

}  // namespace tw
