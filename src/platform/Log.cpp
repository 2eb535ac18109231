/*
 * Keeps each line in memory for contains to search, echoes it to standard error if enabled, and
 * appends it to an open file, flushing after every line.
 */
#include "platform/Log.h"

#include <iostream>

namespace sc {

void Log::write(std::string_view line) {
    lines_.emplace_back(line);
    if (echo_) std::cerr << line << '\n';
    if (file_.is_open()) file_ << line << std::endl;
}

bool Log::openFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::app);
    return file_.is_open();
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

} // namespace sc
