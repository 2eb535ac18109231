#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace sc {

// What one cross-promotion entry gives: the promoted game's identifier (the entry's file name
// without its extension), its store address and its three cache file names.
struct IconEntry {
    std::string name;
    std::string storeAddress;
    std::string iconFile, extra1File, extra2File;
};

// The entry's names, or nullopt (with why) when its file name would name anything but one plain
// file in the cache folder: only letters, digits, dots, dashes and underscores, not only dots.
std::optional<IconEntry> iconEntry(const std::string& entry, std::string* why = nullptr);

// Writes the bytes as `file` whole or not at all: into a scratch file beside it, then renamed
// over it. "" or why not.
std::string writeWhole(const std::filesystem::path& file, const std::string& bytes);

// A cross-promotion icon slot: takes one of the configuration's five entries, keeps the
// promoted game's icon and two more pictures in the cache folder (<data folder>/icons), shows
// them as a looping slideshow (or the icon alone) on whatever picture component its object has
// (a UI image, a mesh renderer, a sprite renderer), and opens the game's store page when tapped.
// An object without any picture component only fills the cache.
//
// The five slot classes differ only in their entry; each keeps its own shared fields (through
// MiniAdIconSlotOf below), which they hand this base through `shared()`.
class MiniAdIconSlot : public Behaviour {
public:
    // The slot class's shared fields.
    struct Shared {
        std::string& url;          // where the icon is downloaded from
        std::string& miniicon_url; // the store address
        std::string& tempaddpackage;
        bool& checkurl; // the entry has been taken
        bool &miconok, &icon1ok, &icon2ok; // the icon and the two extra pictures are cached
        bool& checkall;                    // the cache pass has finished
    };

    std::string quadmesh = "quad";
    TextureRef tempaddsprite;
    bool dontshow = false;
    std::string tempurl;
    bool checkshowadd = false;
    Vec3 startpos{0.0f}, currentpos{0.0f};
    int checkcount = 0;

    void OnMiniaddicon();
    void setback();
    void setforth();
    void onmove();
    void setoriginalpos();

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

    // The cache folder of a data folder; none without one.
    static std::filesystem::path cacheFolder(const std::string& dataFolder);

protected:
    virtual Shared shared() const = 0;
    virtual std::string entry() const = 0;
    virtual const char* slotName() const = 0;

private:
    enum class Picture { Icon, Extra1, Extra2 };
    std::filesystem::path cacheFile(Picture p) const;
    std::string downloadAddress(Picture p) const;
    // Downloads one picture into the cache; true when it is a PNG we can show and was saved.
    Routine download(Picture p, bool* saved);
    Routine cachePass();
    // Shows one picture, from the cache or else downloaded; a failed download hides the object.
    Routine show(Picture p);
    Routine iconAlone();
    Routine slideshow();
    void apply(const TextureRef& texture);
    static std::string keptName(const std::string& file);
    TextureRef keep(const std::string& file, const TextureRef& picture);
    void fade(bool out, float speed);
    Vec3 placeNow() const;
    void moveTo(const Vec3& p);

    bool takeSharedNames();

    std::optional<IconEntry> names_;
    bool namesTried_ = false;
    bool started_ = false;
};

// Gives each slot class `Slot` a set of shared fields of its own, under the same names.
template <class Slot>
class MiniAdIconSlotOf : public MiniAdIconSlot {
public:
    static inline std::string url, miniicon_url, tempaddpackage;
    static inline bool checkurl = false, miconok = false, icon1ok = false, icon2ok = false, checkall = false;

    // Back to the start of a run (tests).
    static void reset() {
        url = miniicon_url = tempaddpackage = "";
        checkurl = miconok = icon1ok = icon2ok = checkall = false;
    }

protected:
    Shared shared() const override {
        return {url, miniicon_url, tempaddpackage, checkurl, miconok, icon1ok, icon2ok, checkall};
    }
};

} // namespace sc
