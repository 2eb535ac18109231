#include "platform/core/Log.h"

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

std::vector<std::string> Log::errors() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.starts_with(kErrorPrefix)) out.push_back(l);
    return out;
}

} // namespace sc
