/*
 * Carries out the game's platform requests by calling Java methods by name through the bridge. The
 * constructor fetches the current activity once, and the later calls go to that handle. Store
 * pages are chosen by looking up the build name in a map of activity methods; publisher pages are
 * opened as an address through the context instead. Free space is read from Android's own classes
 * and needs no activity.
 */
#include "promotion/AndroidNativePlugin.h"

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/core/Log.h"
#include "promotion/IJavaBridge.h"

namespace tw {
namespace {

// An overflow means neither factor is 0, so comparing the signs is enough to tell which end of the
// range was passed.
int64_t MultiplyCapped(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
    }
    return product;
}

// Bytes as a float scaled to MiB, truncated towards zero; capped to the int range (the
// conversion of an out-of-range float is undefined).
int ToMiB(int64_t bytes) {
    // The factor is 2 to the power -20, one MiB: 5767168 bytes give 5.5, which is returned as 5.
    const float mib = static_cast<float>(bytes) * 0x1p-20f;
    // INT_MAX as a float rounds up to 2^31, which no longer fits an int, so the test must include
    // equality.
    if (mib >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (mib <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(mib);
}

}  // namespace

AndroidNativePlugin::AndroidNativePlugin(std::shared_ptr<IJavaBridge> java,
                                         NativePluginContext context)
    : _java(std::move(java)),
      _context(std::move(context)),
      _buildStoreMap{
          {"googlePlayFull", "openAppInGooglePlay"},
          {"googlePlayFree", "openAppInGooglePlay"},
          {"nookFull", "openAppInNookStore"},
          {"nookFree", "openAppInNookStore"},
          {"amazonFull", "openAppInAmazonStore"},
          {"amazonFree", "openAppInAmazonStore"},
          {"amazonUnderground", "openAppInAmazonStore"},
          {"samsungFull", "openAppInSamsungStore"},
          {"fuhuFull", "openAppInFuhuStore"},
          {"fuhuFree", "openAppInFuhuStore"},
      } {
    // The class handle is needed only to read the static field and is released when the
    // constructor ends; the activity handle stays with the plugin.
    const JavaRef player(*_java, _java->FindClass(PlayerActivityClass));
    _currentActivity = JavaRef(
        *_java, _java->GetStaticObjectField(player.Get(), "currentActivity", ActivityClass));
}

// Does not check for an activity itself: the overrides that use it check first, so without one
// they return before the lookup can throw.
void AndroidNativePlugin::ShowAppForCurrentStore(const std::string& appId,
                                                 const std::string& storeName) {
    const std::string store = storeName.empty() ? _context.BuildName() : storeName;
    // The name must match a key exactly, including case.
    const auto method = _buildStoreMap.find(store);
    if (method == _buildStoreMap.end()) {
        throw std::out_of_range("AndroidNativePlugin: the build \"" + store +
                                "\" has no store to open app pages in");
    }
    _java->Call(_currentActivity.Get(), method->second, JavaType::Void, {appId});
}

void AndroidNativePlugin::Vibrate(int64_t milliseconds) {
    if (!HasActivity()) return;
    _java->Call(_currentActivity.Get(), "vibrate", JavaType::Void, {milliseconds});
}

void AndroidNativePlugin::RateThisApp() {
    // No store name is passed, so the current build picks the store.
    if (HasActivity()) ShowAppForCurrentStore(_context.AppId());
}

void AndroidNativePlugin::OpenAppPage() {
    if (HasActivity()) ShowAppForCurrentStore(_context.AppId());
}

void AndroidNativePlugin::RunOtherApp(const std::string& appId) {
    if (!HasActivity()) return;
    // Goes straight to the activity and not through the store map, so a build without a store does
    // not throw here.
    _java->Call(_currentActivity.Get(), "startAnotherAppAndFinishCurrent", JavaType::Void, {appId});
}

void AndroidNativePlugin::ShowOtherApp(const std::string& appId) {
    if (HasActivity()) ShowAppForCurrentStore(appId);
}

void AndroidNativePlugin::ShowPublisherApps() {
    ShowPublisherApps(PublisherName);
}

void AndroidNativePlugin::ShowPublisherApps(const std::string& publisherName) {
    const std::string build = _context.BuildName();
    // The conditional binds more loosely than == and +, so each branch is a complete address.
    const std::string address = build == "amazonFull" || build == "amazonFree"
                                    ? "amzn://apps/android?p=" + _context.AppId() + "&showAll=1"
                                    : "market://search?q=pub:" + publisherName;
    Log::Info("Showing MoreGames. URL=" + address);
    _context.OpenAddress(address);
}

unsigned AndroidNativePlugin::CountInstalledApps(const std::vector<std::string>& appIds) {
    if (!HasActivity()) return 0;
    const JavaValue count =
        _java->Call(_currentActivity.Get(), "getNumberOfInstalledApps", JavaType::Int, {appIds});
    // std::get throws std::bad_variant_access if the bridge returns another type than the one
    // asked for.
    return static_cast<unsigned>(std::get<int32_t>(count));
}

bool AndroidNativePlugin::IsAppInstalled(const std::string& appId) {
    if (!HasActivity()) return false;
    return std::get<bool>(
        _java->Call(_currentActivity.Get(), "isInstalled", JavaType::Boolean, {appId}));
}

std::string AndroidNativePlugin::CallString(const char* method) {
    if (!HasActivity()) return {};
    const JavaValue text = _java->Call(_currentActivity.Get(), method, JavaType::String, {});
    // Unlike std::get, get_if does not throw when the result holds no string; the answer is then
    // empty.
    const std::string* value = std::get_if<std::string>(&text);
    return value ? *value : std::string();
}

std::string AndroidNativePlugin::Country() {
    return CallString("getCountry");
}

std::string AndroidNativePlugin::Language() {
    return CallString("getLanguage");
}

int AndroidNativePlugin::FreeSpace() {
    int32_t sdk = 0;
    {
        // The inner scopes release each class handle as soon as it has been used; statFs is
        // declared outside because the calls below need it.
        const JavaRef version(*_java, _java->FindClass("android.os.Build$VERSION"));
        sdk = _java->GetStaticIntField(version.Get(), "SDK_INT");
    }
    JavaRef statFs;
    {
        const JavaRef statFsClass(*_java, _java->FindClass("android.os.StatFs"));
        statFs =
            JavaRef(*_java, _java->NewObject(statFsClass.Get(), {_context.PersistentDataPath()}));
    }
    int64_t blocks = 0;
    int64_t blockSize = 0;
    // The long-valued methods exist from SDK 18 on, and calling them by name on an older system
    // would fail.
    if (sdk > 17) {
        blocks = std::get<int64_t>(
            _java->Call(statFs.Get(), "getAvailableBlocksLong", JavaType::Long, {}));
        blockSize =
            std::get<int64_t>(_java->Call(statFs.Get(), "getBlockSizeLong", JavaType::Long, {}));
    } else {
        // The int results are widened before they are multiplied: 3000000 blocks of 4096 bytes are
        // 12288000000 bytes, too many for 32 bits, and come out as 11718 MiB.
        blocks =
            std::get<int32_t>(_java->Call(statFs.Get(), "getAvailableBlocks", JavaType::Int, {}));
        blockSize = std::get<int32_t>(_java->Call(statFs.Get(), "getBlockSize", JavaType::Int, {}));
    }
    return ToMiB(MultiplyCapped(blocks, blockSize));
}

}  // namespace tw
