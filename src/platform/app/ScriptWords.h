#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the play-script parser and runner share: quotes for messages, whole numbers, and the
// words that name objects and members ("tag:Car", "with:Probe#1", "Car=>Seat.driver").
namespace sc::script {

std::string quote(std::string_view s);
// A quote for a message: a long word or line is cut before it is escaped, never after.
std::string brief(std::string_view s);
std::optional<long long> toWhole(const std::string& s);
// "FILE:LINE: ", the start of every message about a line.
std::string lineText(const std::string& file, int line);

// "BEHAVIOUR" or "BEHAVIOUR#N": the N-th (from 0) behaviour of that type on one object.
struct BehaviourName {
    std::string type;
    int nth = 0;
};

std::optional<BehaviourName> parseBehaviour(std::string_view s);

struct Member {
    std::string type, field;
    int index = -1;
};

// "TYPE.FIELD" or, with `allowIndex`, "TYPE.FIELD[INDEX]".
std::optional<Member> parseMember(std::string_view s, bool allowIndex);

struct ObjectWords {
    std::string base;
    bool byTag = false;
    std::optional<BehaviourName> byBehaviour; // with:BEHAVIOUR
    std::vector<Member> links;
};

// "NAME", "tag:TAG" or "with:BEHAVIOUR", then any "=>TYPE.FIELD" links to follow.
std::optional<ObjectWords> parseObjectWords(std::string_view s);

} // namespace sc::script
