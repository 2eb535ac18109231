#pragma once
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace sc {

// The platform log: every line goes to standard error, to the optional --log file, and is kept
// in memory so that play scripts can ask whether something was logged.
//
// Memory holds only the last kKeptLines lines, so a long run cannot grow it. A line written
// again right after itself (the same failure every frame) is kept once with a count, and
// standard error and the file get it once followed by "(the line above N more times)" when
// another line comes or the log goes away.
class Log {
public:
    static constexpr std::size_t kKeptLines = 2000;

    Log() = default;
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(std::string_view line);
    static constexpr std::string_view kErrorPrefix = "error: ";
    void error(std::string_view line) { write(std::string(kErrorPrefix).append(line)); }

    // Also append every line to this file from now on; false when it cannot be opened.
    bool openFile(const std::string& path);
    void setEcho(bool echo) { echo_ = echo; }

    // The kept lines, oldest first, a repeated line as often as it was written.
    std::vector<std::string> lines() const;
    // How many lines were written, kept or not.
    std::size_t written() const { return written_; }
    bool contains(std::string_view text) const;
    // How many of the kept lines (repeats counted) contain the text.
    std::size_t count(std::string_view text) const;
    // The kept lines written with error(), prefix included, in order.
    std::vector<std::string> errors() const;

private:
    struct Kept {
        std::string text;
        std::size_t times = 0;
    };
    // Oldest first, from `first_` round the ring.
    template <class F>
    void forEachKept(F&& f) const {
        for (std::size_t i = 0; i < kept_.size(); ++i) f(kept_[(first_ + i) % kept_.size()]);
    }
    void sayRepeats();

    std::vector<Kept> kept_;
    std::size_t first_ = 0;
    std::size_t written_ = 0;
    std::size_t unsaid_ = 0; // repeats of the last line not yet told to standard error and the file
    std::ofstream file_;
    bool echo_ = true;
};

} // namespace sc
