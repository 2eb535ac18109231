/*
 * Takes the advertising configuration from XML text to settings. setConfig starts the download;
 * init is then given the body or nothing, and falls back to the packaged copy. Both ways lead
 * through setDataObj, which keeps the text and has getIDs copy the attributes into AdIDs and the
 * static fields. Two static flags steer this: HaltEverything, set when setConfig finds the device
 * offline, makes init and setDataObj return at once, and isDataRead lets one document through
 * until reset.
 */
#include "ads/OrvantaAds.h"

#include "ads/NetworkHandler.h"
#include "ads/UtilsZelSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/TextAsset.h"
#include "platform/core/Xml.h"
#include "shell/AdIDs.h"
#include "shell/StoredSettings.h"

namespace sc {

namespace {

// Thrown by IdsReader::required and caught in getIDs, so that one absent attribute ends the
// reading of all the elements.
struct MissingAttribute {
    std::string name;
};

// One "IDs" element's attributes, read in the configuration's order.
class IdsReader {
public:
    IdsReader(Engine& engine, const XmlElement& e) : engine_(engine), e_(e) {}
    // An attribute that is present but empty passes; only an absent one throws.
    const std::string& required(const char* name) const {
        if (const std::string* v = e_.attribute(name)) return *v;
        throw MissingAttribute{name};
    }
    // An absent attribute leaves `to` as it was, so the value from an earlier "IDs" element lives
    // on.
    void optional(const char* name, std::string& to) const {
        if (const std::string* v = e_.attribute(name)) to = *v;
    }
    // Fills a field that can also hold no value, which is how ShowLoadingPanel tells an absent
    // switch from one that is merely not "1".
    void optional(const char* name, std::optional<std::string>& to) const {
        if (const std::string* v = e_.attribute(name)) to = *v;
    }
    // Throws for an absent attribute, but one shorter than five characters comes back as "" and
    // the reading goes on.
    std::string permuted(const char* name) const { return OrvantaAds::decryptID(engine_, required(name)); }

private:
    Engine& engine_;
    const XmlElement& e_;
};

// Looks at the root's direct children only. The pointers lead into `root`, so the parsed document
// must outlive the result.
std::vector<const XmlElement*> idsOf(const XmlElement& root) {
    std::vector<const XmlElement*> out;
    for (const XmlElement& child : root.children)
        if (child.name == "IDs") out.push_back(&child);
    return out;
}

} // namespace

// Clears the fields of this struct only: what getIDs has put into AdIDs stays, and so does the
// debug flag that setConfig sets.
void OrvantaAds::reset() {
    dataObj.clear();
    isDataRead = false;
    packageName.clear();
    PackageA = PackageB = PackageC = PackageD = PackageE = xmlURL = CrossPromoPackages = "";
    arrpackages = {};
    HaltEverything = false;
    isBackFilledEnabled = true;
    Current_ScreenOrientation = 1;
    orvantaAdsSdk_initialized = false;
}

// Keeps the first character, swaps the ones after it in pairs, and for an even length keeps the
// last one too, which would have no partner. "abcdef" gives "acbedf" and "abcde" gives "acbed".
// Doing it twice gives the text back, so the same method also makes the permuted form. Under five
// characters the answer is "".
std::string OrvantaAds::decryptID(Engine& engine, const std::string& text) {
    if (text.size() < 5) {
        UtilsZelSdk::Log(engine, "Unable to Decrypt ID. Please verify the Encrypted IDs.");
        return "";
    }
    const bool even = text.size() % 2 == 0;
    std::string middle = text.substr(1, text.size() - 1 - (even ? 1 : 0));
    for (size_t i = 0; i + 1 < middle.size(); i += 2) std::swap(middle[i], middle[i + 1]);
    return text.substr(0, 1) + middle + (even ? text.substr(text.size() - 1) : "");
}

// Parses the text anew and needs no error message, since setDataObj has already parsed it and
// logged any failure. A root without "IDs" elements counts as success: the loop does nothing and
// the fields keep their values.
bool OrvantaAds::getIDs(Engine& engine, const std::string& text) {
    std::string error;
    const std::optional<XmlElement> doc = parseXml(text, error);
    if (!doc) return false;
    size_t index = 0;
    try {
        for (const XmlElement* ids : idsOf(*doc)) {
            // Raised before the reading, so the error message counts elements from 1.
            ++index;
            const IdsReader r(engine, *ids);
            AdIDs::AdmobBannerID = r.permuted("AdmobBanner");
            AdIDs::AdmobInterID = r.permuted("AdmobInter");
            AdIDs::LeadboltAppTrackerID = r.permuted("LeadboltAppTrackerID");
            AdIDs::HeyZapPublisherKey = r.permuted("HeyZapPublisherKey");
            AdIDs::GoogleAnalyticsID = r.permuted("GoogleAnalyticsID");
            AdIDs::TesslAdID = r.permuted("TesslAdID");
            AdIDs::StartAppID = r.permuted("StartApp");
            // A lower-case t anywhere in the value switches this on: "true" does, "false" and "1"
            // do not.
            isBackFilledEnabled = r.required("BackFillEnabled").find('t') != std::string::npos;
            // Joins the five entries with asterisks: a, b, c, d and e become "a*b*c*d*e".
            CrossPromoPackages = r.required("PackageA") + "*" + r.required("PackageB") + "*" + r.required("PackageC") + "*" +
                                 r.required("PackageD") + "*" + r.required("PackageE");
            UtilsZelSdk::Log(engine, "\nADMOB BANNER ID: " + AdIDs::AdmobBannerID + "\nADMOB INTER ID: " + AdIDs::AdmobInterID +
                                         "\nLEADBOLT APP TRACKER ID: " + AdIDs::LeadboltAppTrackerID +
                                         "\nHEYZAP PUBLISHER KEY: " + AdIDs::HeyZapPublisherKey + "\nFlurry ID: " + AdIDs::FlurryID +
                                         "\nGoogle Analytics ID: " + AdIDs::GoogleAnalyticsID + "\nTessl Ad ID: " + AdIDs::TesslAdID +
                                         "\nStartApp Publisher Ad ID: " + AdIDs::StartAppID +
                                         "\nBackfilling is: " + (isBackFilledEnabled ? "true" : "false"));
            r.optional("FlurryID", AdIDs::FlurryID);
            r.optional("ShowNewVersionDialog", AdIDs::ShowNewVersionDialog);
            r.optional("ShowMiniAdIconOnGameStart", AdIDs::ShowMiniAdIconOnGameStart);
            r.optional("LoadingWaitTimeOnGameStart", AdIDs::LoadingWaitTimeOnGameStart);
            r.optional("ForceDownloadNewGameOnCancelButtonClick", AdIDs::ForceDownloadNewGameOnCancelButtonClick);
            r.optional("EnableDelayForbuttonsOnDialogs", AdIDs::EnableDelayForbuttonsOnDialogs);
            r.optional("EnableDelayForLevelSelectionLoadingPanel", AdIDs::EnableDelayForLevelSelectionLoadingPanel);
            r.optional("ShowBigBannerOnGameStart", AdIDs::ShowBigBannerOnGameStart);
            r.optional("ShowBigBannerOnMainMenu", AdIDs::ShowBigBannerOnMainMenu);
            r.optional("AdMobAppID", AdIDs::AdMobAppID);
            AdIDs::_bannerAdUnitId = r.required("_bannerAdUnitId");
            r.optional("_bannerAdUnit2Id", AdIDs::_bannerAdUnit2Id);
            AdIDs::_BigBannerAdUnitId = r.required("_BigBannerAdUnitId");
            AdIDs::_interstitialOnSelectionId = r.required("_interstitialOnSelectionId");
            AdIDs::_interstitialOnGpEndId = r.required("_interstitialOnGpEndId");
            AdIDs::_interstitialOnExit = r.required("_interstitialOnExit");
            AdIDs::_VideoOnRewardId = r.required("_VideoOnRewardId");
            AdIDs::_NativeAdID = r.required("_NativeAdID");
            // These five cannot throw, because building CrossPromoPackages above has already
            // required them.
            PackageA = r.required("PackageA");
            PackageB = r.required("PackageB");
            PackageC = r.required("PackageC");
            PackageD = r.required("PackageD");
            PackageE = r.required("PackageE");
            arrpackages = {PackageA, PackageB, PackageC, PackageD, PackageE};
            xmlURL = r.required("xmlURL");
            UtilsZelSdk::Log(engine, CrossPromoPackages);
        }
    } catch (const MissingAttribute& m) {
        engine.log().error("ad configuration: \"IDs\" element " + std::to_string(index) + " has no \"" + m.name +
                           "\" attribute; reading stops there and the ads stay off");
        return false;
    }
    // Reached only when every element was read to its end, so a reading that broke off leaves the
    // stored StartAppID alone.
    InitializeAllAdNetworks(engine);
    return true;
}

// Only stores StartAppID under its settings key; no network is contacted from here.
void OrvantaAds::InitializeAllAdNetworks(Engine& engine) {
    engine.settings().setString(StoredSettings::StartAppID, AdIDs::StartAppID);
}

bool OrvantaAds::setDataObj(Engine& engine, const std::string& text) {
    if (HaltEverything) return false;
    UtilsZelSdk::Log(engine, "Setting Data for Parsing.");
    if (isDataRead) {
        UtilsZelSdk::Log(engine, "Data Already Set...");
        return false;
    }
    // Parsed before anything is kept, so that a body that is not a configuration leaves the
    // packaged copy free to be read.
    std::string error;
    if (!parseXml(text, error)) {
        engine.log().error("ad configuration: not an XML document (" + error + ")");
        return false;
    }
    dataObj = text;
    // Set before getIDs runs, so a document that lacks a required attribute also uses up the one
    // reading, and readDataLocally will refuse afterwards.
    isDataRead = true;
    if (!getIDs(engine, text)) return false;
    UtilsZelSdk::Log(engine, "Successfully Read::::");
    orvantaAdsSdk_initialized = true;
    return true;
}

// Tries the packaged copy once. The file name comes from packageName, so setConfig must have run
// online before this.
bool OrvantaAds::readDataLocally(Engine& engine) {
    if (isDataRead) {
        UtilsZelSdk::Log(engine, "Data Already Set");
        return false;
    }
    UtilsZelSdk::Log(engine, "Error reading file from network: REading Locally");
    std::string error;
    const std::optional<std::string> text = readTextAsset(engine.assetRoot(), "ads/" + packageName + ".xml", error);
    bool ok = false;
    // isDataRead must still be false here, or setDataObj would turn the text away.
    if (text) ok = setDataObj(engine, *text);
    else engine.log().error(packageName + ".xml not found or not readable: " + error);
    // Set even when the file was absent or not XML, so a later call returns at the top instead of
    // trying again.
    isDataRead = true;
    return ok;
}

void OrvantaAds::setConfig(Engine& engine, bool debugMode, const std::string& package, const std::string& appName,
                           const std::string& appBundleVersion, NetworkHandler& handler, int orientation) {
    Current_ScreenOrientation = orientation;
    // Settled anew at each call, so a later setConfig made online lifts an earlier halt.
    HaltEverything = !UtilsZelSdk::isInternetConnected(engine);
    UtilsZelSdk::isDebugOn = debugMode;
    if (HaltEverything) {
        UtilsZelSdk::Log(engine, "ZEL SDK::Internet not Available. Dont Expect any ads.");
        return;
    }
    // Not reached offline: the package name and the two AdIDs fields below then keep their old
    // values.
    packageName = package;
    handler.setPackage(engine, package);
    AdIDs::AppName = appName;
    AdIDs::AppBundleID = appBundleVersion;
}

// Gives no result of its own; orvantaAdsSdk_initialized tells whether a configuration was read in
// full.
void OrvantaAds::init(Engine& engine, const std::optional<std::string>& data) {
    if (HaltEverything) return;
    if (data) {
        std::string error;
        // A body that is not XML is as good as no body.
        if (parseXml(*data, error)) {
            setDataObj(engine, *data);
            return;
        }
        engine.log().error("ad configuration: the downloaded body is not an XML document (" + error +
                           "); reading the packaged copy");
    }
    readDataLocally(engine);
}

// Works on its argument alone and changes none of the static fields. When several elements carry
// an "xmlURL" the last one wins, and an element without it leaves the earlier address in place.
std::string OrvantaAds::temp_parsingxml(Engine& engine, const std::string& text) {
    std::string error;
    const std::optional<XmlElement> doc = parseXml(text, error);
    if (!doc) {
        engine.log().error("address file: not an XML document (" + error + ")");
        return "";
    }
    std::string url;
    for (const XmlElement* ids : idsOf(*doc))
        if (const std::string* v = ids->attribute("xmlURL")) url = *v;
    return url;
}

// The amount is ignored and the call is only logged.
void OrvantaAds::VideoAdRewardedEvent(Engine& engine, int) {
    UtilsZelSdk::Log(engine, "CallbackObj is Null..User will not be rewarded.");
}

} // namespace sc
