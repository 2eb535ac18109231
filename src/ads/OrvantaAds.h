#pragma once
#include <array>
#include <optional>
#include <string>

namespace sc {

class Engine;
class NetworkHandler;

// The maker's ad SDK, static: reads the advertising configuration (the downloaded document, or
// the packaged copy when there is none) into AdIDs and its own fields, and hands out the
// cross-promotion entries.
//
// A configuration is an XML document whose root holds "IDs" elements of attributes only; each
// is read in turn and the last one wins. A required attribute that is missing stops the reading
// there (the values before it stay) and the SDK counts as not initialised.
struct OrvantaAds {
    static inline const std::string ZEL_SDK_Version = "Version 3.4 Updated on 30/9/2015";
    static inline std::string dataObj;
    static inline bool isDataRead = false;
    static inline std::string packageName;
    static inline std::string PackageA, PackageB, PackageC, PackageD, PackageE;
    static inline std::string xmlURL;
    static inline std::array<std::string, 5> arrpackages;
    static inline const int BannerTopLeftPosition = 1, BannerTopRightPosition = 2, BannerBottomLeftPosition = 3,
                            BannerBottomRightPosition = 4;
    static inline bool HaltEverything = false;
    static inline bool isBackFilledEnabled = true;
    static inline std::string CrossPromoPackages;
    static inline const int ScreenOrientation_Landscape = 1, ScreenOrientation_Portrait = 2;
    static inline int Current_ScreenOrientation = 1;
    static inline bool orvantaAdsSdk_initialized = false;

    // Notes the orientation and whether the device is online; online, it starts the download
    // through `handler` and keeps the game's name and version in AdIDs.
    static void setConfig(Engine& engine, bool debugMode, const std::string& packageName, const std::string& appName,
                          const std::string& appBundleVersion, NetworkHandler& handler, int orientation);
    // `data` is the downloaded document, or nullopt after a failed download. A document that is
    // not XML counts as a failed download: the packaged copy is read instead.
    static void init(Engine& engine, const std::optional<std::string>& data);
    // False when the text is not XML (nothing is kept) or misses a required attribute.
    static bool setDataObj(Engine& engine, const std::string& text);
    // The packaged copy, assets/ads/<packageName>.xml.
    static bool readDataLocally(Engine& engine);
    // The "xmlURL" of every "IDs" element of a plain address document; "" when there is none.
    static std::string temp_parsingxml(Engine& engine, const std::string& text);
    static std::string decryptID(Engine& engine, const std::string& text);
    static void InitializeAllAdNetworks(Engine& engine);

    static std::string getaddsurlpackage() { return arrpackages[0]; }
    static std::string getaddsurlpackage2() { return arrpackages[1]; }
    static std::string getaddsurlpackage3() { return arrpackages[2]; }
    static std::string getaddsurlpackage4() { return arrpackages[3]; }
    static std::string getaddsurlpackage5() { return arrpackages[4]; }

    // No reward receiver is registered in this build.
    static void VideoAdRewardedEvent(Engine& engine, int amount);

    // Back to the start of a run (tests).
    static void reset();

private:
    // Reads the parsed document's "IDs" elements; false at a missing required attribute.
    static bool getIDs(Engine& engine, const std::string& text);
};

} // namespace sc
