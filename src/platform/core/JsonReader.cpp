/*
 * Turns text into JSON values, and JSON values into short quotations for messages. parseJson scans
 * the raw text for nesting, then runs the library's parser with a Place that follows its events,
 * so that an error can name the value being read. Library errors become JsonSyntaxError, located
 * by line and column for broken syntax and by path otherwise. quoteJson lets quoteInto write a
 * little past the limit and then cuts. readTextFile stands apart but fails with the same exception
 * type.
 */
#include "platform/core/JsonReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace sc {
namespace {

using nlohmann::json;

std::string lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Finds the first bracket that opens a level deeper than allowed, before the parser (whose
// values would later be copied recursively) ever sees it.
void checkDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and
            // expose its brackets to the count.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw JsonSyntaxError(lineAndColumn(text, i) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                                      " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

// Where the parser is, as a path of keys and indexes, and the keys each open object has had.
class Place {
public:
    bool event(json::parse_event_t event, const json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start: frames_.push_back(Frame{true, {}, 0, {}}); break;
        case json::parse_event_t::array_start: frames_.push_back(Frame{false, {}, 0, {}}); break;
        case json::parse_event_t::key: {
            Frame& f = frames_.back();
            f.key = parsed.get_ref<const std::string&>();
            // f.key is set before the insert, so path() already ends in the repeated key when this
            // throws.
            if (!f.keys.insert(f.key).second) throw JsonSyntaxError(path() + ": the key is given twice");
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // The closed container is itself an element of the one around it: it is popped first
            // so that finished() advances the parent's index.
            frames_.pop_back();
            finished();
            break;
        case json::parse_event_t::value: finished(); break;
        }
        return true;
    }

    std::string path() const {
        std::string out;
        for (const Frame& f : frames_) {
            // An object with no key read yet adds nothing. Frames with key objects, index 2 and
            // key name give objects[2].name.
            if (f.object && !f.keys.empty()) out += (out.empty() ? "" : ".") + f.key;
            else if (!f.object) out += "[" + std::to_string(f.index) + "]";
        }
        return out.empty() ? "the top" : out;
    }

private:
    struct Frame {
        bool object;
        std::string key;
        std::size_t index = 0;
        std::set<std::string> keys;
    };

    void finished() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }

    std::vector<Frame> frames_;
};

void quoteInto(const json& v, std::string& out, std::size_t max) {
    // Once out is longer than max, quoteJson cuts it, so the closing brackets that early returns
    // leave out are not missed.
    if (out.size() > max) return;
    switch (v.type()) {
    case json::value_t::array: {
        out += '[';
        bool first = true;
        for (const json& e : v) {
            if (out.size() > max) return;
            if (!first) out += ",";
            first = false;
            quoteInto(e, out, max);
        }
        out += ']';
        return;
    }
    case json::value_t::object: {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (out.size() > max) return;
            if (!first) out += ",";
            first = false;
            out += json(it.key().substr(0, max)).dump() + ":";
            quoteInto(it.value(), out, max);
        }
        out += '}';
        return;
    }
    case json::value_t::string: {
        // One character past max is kept so that quoteJson sees the text as too long: with max 40,
        // 100 letters become 41 plus two quotes, 43 in all, and are cut.
        const auto& s = v.get_ref<const std::string&>();
        // Cut first, so a megabyte string is never copied whole; the escape check keeps a cut
        // inside a multi-byte character from making the dump throw.
        out += json(s.substr(0, max + 1)).dump(-1, ' ', false, json::error_handler_t::replace);
        return;
    }
    default: out += v.dump(); return;
    }
}

} // namespace

json parseJson(std::string_view text) {
    checkDepth(text);
    // Declared outside the try so that the handlers can ask where the parser stopped. A
    // JsonSyntaxError thrown from its events is not a json::exception and passes them unchanged.
    Place place;
    try {
        return json::parse(text.begin(), text.end(),
                           [&place](int, json::parse_event_t e, json& parsed) { return place.event(e, parsed); });
    } catch (const json::parse_error& e) {
        // e.byte is 1-based and points at the last character read.
        std::string what = e.what();
        // Drops the library's own prefix with its position, which the new message gives itself; a
        // text without that shape is kept whole.
        if (auto at = what.find("column "); at != std::string::npos)
            if (auto colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
        throw JsonSyntaxError("malformed JSON at " + lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + what);
    } catch (const json::out_of_range&) {
        throw JsonSyntaxError(place.path() + ": a number too large for any number type");
    } catch (const json::exception& e) {
        throw JsonSyntaxError(place.path() + ": " + e.what());
    }
}

std::string readTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw JsonSyntaxError("cannot open: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw JsonSyntaxError(std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw JsonSyntaxError(std::string("cannot read: ") + std::strerror(errno));
    return buffer.str();
}

std::string quoteJson(const json& value, std::size_t max) {
    std::string out;
    quoteInto(value, out, max);
    if (out.size() > max) out = out.substr(0, max) + "...";
    return out;
}

} // namespace sc
