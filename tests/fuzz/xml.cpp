// An XML document, as the competition list and the downloaded configuration are read.
#include "FuzzSupport.h"
#include "platform/core/Xml.h"
#include "props/CompetitionMenu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (auto doc = sc::parseXml(sc::fuzz::text(data, size), error)) {
        std::vector<const sc::XmlElement*> all;
        doc->findAll("Competition", all);
    }
    std::vector<std::map<std::string, std::string>> competitions;
    sc::CompetitionMenu::readCompetitions(sc::fuzz::text(data, size), competitions, error);
    return 0;
}
