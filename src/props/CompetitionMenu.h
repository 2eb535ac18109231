#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class UiText;

// Reads the competition list from an XML text asset and shows the first four descriptions.
class CompetitionMenu : public Behaviour {
public:
    // The asset's name under the assets folder, e.g. "data/competitions.xml".
    std::string CompetitionsXML;
    std::vector<Ref<UiText>> Descriptions;
    // One entry per "Competition" element, in document order: child element name -> its text.
    std::vector<std::map<std::string, std::string>> competitions;

    // Parses a document's competitions; false with `error` set when it is not readable XML.
    static bool readCompetitions(std::string_view xml, std::vector<std::map<std::string, std::string>>& out,
                                 std::string& error);
    void onStart() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
