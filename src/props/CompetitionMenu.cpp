/*
 * Loads an XML asset at start, turns each competition into a map of its known fields, and copies
 * descriptions to the labels by index. Label 0 takes the first competition, label 1 the second,
 * and so on. A failed read or parse is logged and leaves the labels untouched.
 */
#include "props/CompetitionMenu.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/TextAsset.h"
#include "platform/core/Xml.h"
#include "platform/ui/UiText.h"

namespace sc {

namespace {
// Only child elements with exactly these names, case included, are kept; others are dropped
// without an error.
constexpr std::array<std::string_view, 17> kFields = {
    "Name", "Description", "Time", "ObjPrereq", "GoldSpent", "ManaSpent", "CrystalSpent", "ObjSpent", "ObjAmount",
    "Obj2Spent", "Obj2Amount", "Obj3Spent", "Obj3Amount", "XPAward", "GoldAward", "ManaAward", "SuccessChance"};
}

bool CompetitionMenu::readCompetitions(std::string_view xml, std::vector<std::map<std::string, std::string>>& out,
                                       std::string& error) {
    // Cleared before parsing, so a failed parse leaves an empty list rather than the old entries.
    out.clear();
    auto doc = parseXml(xml, error);
    if (!doc) return false;
    std::vector<const XmlElement*> found;
    // A document whose root is itself a competition counts too, and its entry comes first.
    if (doc->name == "Competition") found.push_back(&*doc);
    doc->findAll("Competition", found);
    for (const XmlElement* c : found) {
        auto& entry = out.emplace_back();
        // If a child name is repeated, the last text wins.
        for (const XmlElement& f : c->children)
            if (std::find(kFields.begin(), kFields.end(), f.name) != kFields.end()) entry[f.name] = f.text;
    }
    return true;
}

void CompetitionMenu::onStart() {
    std::string error;
    auto text = readTextAsset(engine().assetRoot(), CompetitionsXML, error);
    if (!text || !readCompetitions(*text, competitions, error)) {
        engine().log().error(object().path() + ": CompetitionMenu.CompetitionsXML: " + error);
        return;
    }
    // Stops at four labels or at the end of the list, whichever comes first; an unset label is
    // skipped without an error.
    for (size_t i = 0; i < 4 && i < Descriptions.size(); ++i) {
        UiText* label = Descriptions[i].get();
        if (!label) continue;
        // Fewer competitions, or one without a description, leave the label as it was.
        const std::string* description = nullptr;
        if (i < competitions.size())
            if (auto it = competitions[i].find("Description"); it != competitions[i].end()) description = &it->second;
        if (!description) {
            engine().log().error(object().path() + ": CompetitionMenu has no description for competition " + std::to_string(i));
            continue;
        }
        label->text = *description;
    }
}

} // namespace sc
