/*
 * Parses the notations that name behaviours, members and objects in scripts, and formats text for
 * messages. parseObjectWords() splits its input at `=>`, giving a `with:` base to parseBehaviour()
 * and each later piece to parseMember(), which checks its own type part with parseBehaviour().
 * Malformed input gives nullopt, not a partial result.
 */
#include "platform/app/ScriptWords.h"

#include <charconv>

namespace sc::script {

std::string quote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string brief(std::string_view s) {
    constexpr std::size_t kMax = 60;
    // The limit counts bytes before escaping, so the quoted text can be longer than 60.
    return s.size() <= kMax ? quote(s) : quote(s.substr(0, kMax)) + "...";
}

std::optional<long long> toWhole(const std::string& s) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end check refuses trailing characters such as `12x`; empty and overflowing input fail
    // through ec.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string lineText(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

std::optional<BehaviourName> parseBehaviour(std::string_view s) {
    // `Enemy#2` gives type Enemy and nth 2; plain `Enemy` gives nth 0, and `Enemy#` fails in
    // toWhole().
    const size_t hash = s.find('#');
    BehaviourName b{std::string(s.substr(0, hash)), 0};
    if (b.type.empty()) return std::nullopt;
    for (char c : b.type)
        if (c == '.' || c == '[' || c == ']' || c == ' ') return std::nullopt;
    if (hash != std::string_view::npos) {
        auto n = toWhole(std::string(s.substr(hash + 1)));
        if (!n || *n < 0 || *n > 1000) return std::nullopt;
        b.nth = static_cast<int>(*n);
    }
    return b;
}

std::optional<Member> parseMember(std::string_view s, bool allowIndex) {
    const size_t dot = s.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= s.size()) return std::nullopt;
    Member m{std::string(s.substr(0, dot)), std::string(s.substr(dot + 1)), -1};
    // Only a check: m.type keeps its text, including any `#` number.
    if (!parseBehaviour(m.type)) return std::nullopt;
    if (m.field.back() == ']') {
        const size_t open = m.field.find('[');
        if (!allowIndex || open == std::string::npos || open == 0) return std::nullopt;
        // For `items[12]` the size is 9 and open is 5, so 9 - 5 - 2 = 2 characters are read.
        auto index = toWhole(m.field.substr(open + 1, m.field.size() - open - 2));
        if (!index || *index < 0 || *index > 1'000'000) return std::nullopt;
        m.index = static_cast<int>(*index);
        m.field.resize(open);
    }
    // Runs after the index is cut off, so what it still catches is an unclosed bracket or a second
    // dot, as in `a.b.c`.
    for (char c : m.field)
        if (c == '[' || c == ']' || c == '.') return std::nullopt;
    return m;
}

std::optional<ObjectWords> parseObjectWords(std::string_view s) {
    ObjectWords words;
    size_t arrow = s.find("=>");
    words.base = std::string(s.substr(0, arrow));
    if (words.base.starts_with("tag:")) {
        words.byTag = true;
        words.base.erase(0, 4);
    } else if (words.base.starts_with("with:")) {
        words.base.erase(0, 5);
        words.byBehaviour = parseBehaviour(words.base);
        if (!words.byBehaviour) return std::nullopt;
    }
    if (words.base.empty()) return std::nullopt;
    while (arrow != std::string_view::npos) {
        const size_t from = arrow + 2;
        arrow = s.find("=>", from);
        // `Door=>Lock.key=>Key.owner[2]` gives base Door and two links; a trailing `=>` leaves an
        // empty piece, which parseMember() refuses.
        auto m = parseMember(s.substr(from, arrow == std::string_view::npos ? std::string_view::npos : arrow - from), true);
        if (!m) return std::nullopt;
        words.links.push_back(std::move(*m));
    }
    return words;
}

} // namespace sc::script
