/*
 * Writes log lines to their outputs and keeps recent ones in a ring that the queries read. A line
 * equal to the newest entry only raises counters; the next different line, or the destructor,
 * first reports those repeats through sayRepeats, so the note stands directly below its line.
 */
#include "platform/core/Log.h"

#include <iostream>

namespace sc {

Log::~Log() { sayRepeats(); }

void Log::sayRepeats() {
    if (unsaid_ == 0) return;
    const std::string note = "(the line above " + std::to_string(unsaid_) + " more time" + (unsaid_ == 1 ? "" : "s") + ")";
    unsaid_ = 0;
    if (echo_) std::cerr << note << '\n';
    if (file_.is_open()) file_ << note << std::endl;
}

void Log::write(std::string_view line) {
    ++written_;
    if (!kept_.empty()) {
        // The newest entry sits just before first_, going round the ring. With 2000 entries and
        // first_ at 1 that is slot 0, the one overwritten last.
        Kept& last = kept_[(first_ + kept_.size() - 1) % kept_.size()];
        if (last.text == line) {
            ++last.times;
            ++unsaid_;
            return;
        }
    }
    sayRepeats();
    if (kept_.size() < kKeptLines) {
        kept_.push_back({std::string(line), 1});
    } else {
        // Reuses the oldest entry's storage.
        kept_[first_].text.assign(line);
        kept_[first_].times = 1;
        first_ = (first_ + 1) % kept_.size();
    }
    if (echo_) std::cerr << line << '\n';
    if (file_.is_open()) file_ << line << std::endl;
}

bool Log::openFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::app);
    return file_.is_open();
}

std::vector<std::string> Log::lines() const {
    std::vector<std::string> out;
    forEachKept([&](const Kept& k) { out.insert(out.end(), k.times, k.text); });
    return out;
}

bool Log::contains(std::string_view text) const {
    bool found = false;
    forEachKept([&](const Kept& k) { found = found || k.text.find(text) != std::string::npos; });
    return found;
}

std::size_t Log::count(std::string_view text) const {
    std::size_t n = 0;
    forEachKept([&](const Kept& k) { n += k.text.find(text) != std::string::npos ? k.times : 0; });
    return n;
}

std::vector<std::string> Log::errors() const {
    std::vector<std::string> out;
    forEachKept([&](const Kept& k) {
        // Goes by the text alone, so a line passed straight to write() with this prefix counts
        // too.
        if (k.text.starts_with(kErrorPrefix)) out.insert(out.end(), k.times, k.text);
    });
    return out;
}

} // namespace sc
