#pragma once
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

// The platform log: every line goes to standard error, to the optional --log file, and is kept
// in memory so that play scripts can ask whether something was logged.
class Log {
public:
    void write(std::string_view line);
    static constexpr std::string_view kErrorPrefix = "error: ";
    void error(std::string_view line) { write(std::string(kErrorPrefix).append(line)); }

    // Also append every line to this file from now on; false when it cannot be opened.
    bool openFile(const std::string& path);
    void setEcho(bool echo) { echo_ = echo; }

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    // The lines written with error(), prefix included, in order.
    std::vector<std::string> errors() const;

private:
    std::vector<std::string> lines_;
    std::ofstream file_;
    bool echo_ = true;
};

} // namespace sc
