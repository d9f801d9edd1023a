#pragma once
// Strict reading of the engine's own JSON asset files (clips, animator controllers,
// skeletons): only known keys, typed values, and one error that names the file and the
// place in it ("Walk.clip.json: event 0: \"function\" is missing"). RegisterJsonKind
// serves every asset kind kept in a JSON file (designer assets too).
//
// Inside ReadDocument's `read`, a helper that finds a fault throws; ReadDocument turns
// it into the error. `where` names the place ("state 'Idle'"); empty for the root.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/FieldTraits.h"

namespace tw {

class Asset;
class TypeInfo;

namespace json_fields {

// Registers the asset kind of "<resource path><suffix>" files: the file is read whole
// and handed to `parse` with "<resource path><suffix>" as the label for its errors.
using Parser = std::function<std::unique_ptr<Asset>(std::string_view text, const std::string& label,
                                                    std::string& error)>;
void RegisterJsonKind(const TypeInfo& type, const std::string& suffix, Parser parse);
// The same for an asset type T read by T::Parse(text, label, error).
template <class T>
void RegisterJsonKind(const std::string& suffix) {
    RegisterJsonKind(
        T::StaticType(), suffix,
        [](std::string_view text, const std::string& label,
           std::string& error) -> std::unique_ptr<Asset> { return T::Parse(text, label, error); });
}

// Parses `text` and hands its root to `read`. False, with `error` = "label: what", when
// the text is not JSON or `read` fails; `error` is cleared otherwise.
bool ReadDocument(std::string_view text, const std::string& label, std::string& error,
                  const std::function<void(const Json& root)>& read);

// Ends `read` with "where: what" (just `what` at the root).
[[noreturn]] void Fail(const std::string& where, const std::string& what);

// The root's "format" must be `format` and its integer "version" 1 to `maxVersion`.
void CheckHeader(const Json& root, const char* format, int maxVersion);

// `j` must be an object whose keys are all in `allowed`.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where);

// The string at `key`; empty when there is none, unless `required`.
std::string String(const Json& j, const char* key, const std::string& where, bool required = false);

// `j` as a number; `what` names it in the error.
float Number(const Json& j, const std::string& where, const char* what);
// The number at `key`, or `fallback` when there is none.
float Number(const Json& j, const char* key, float fallback, const std::string& where);
// The integer at `key`, or `fallback` when there is none.
int Integer(const Json& j, const char* key, int fallback, const std::string& where);
// The "time" of a key or an event: required, in seconds, not negative.
float Time(const Json& j, const std::string& where);

}  // namespace json_fields
}  // namespace tw
