/*
 * Hands links to the desktop's opener program and shared text to the clipboard. `openUrl` first
 * has `desktopAddress` translate store addresses, then starts the opener without waiting and
 * remembers its process id. `poll` must be called regularly to collect the openers that have
 * finished.
 */
#include "platform/sdk/DesktopDeviceBackend.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace sc {

namespace {

constexpr std::string_view kStoreDetails = "market://details?id=";

// Letters, digits and . - _ stay; anything else is written as %XX.
std::string percentEncoded(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Going through unsigned char keeps bytes above 127 from becoming negative indexes into `hex`.
    // Text is encoded byte by byte: a space becomes %20 and a UTF-8 "é" becomes %C3%A9.
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

DesktopDeviceBackend::DesktopDeviceBackend(std::string storePagePrefix, std::string opener)
    : storePagePrefix_(std::move(storePagePrefix)), opener_(std::move(opener)) {}

DesktopDeviceBackend::~DesktopDeviceBackend() {
    // Reap what has finished; an opener still running is left to the system.
    poll();
}

std::string DesktopDeviceBackend::desktopAddress(const std::string& address, std::string& why) const {
    if (!address.starts_with("market://")) return address;
    if (!address.starts_with(kStoreDetails)) {
        why = "a desktop opens only store addresses of the form market://details?id=ID";
        return {};
    }
    if (storePagePrefix_.empty()) {
        why = "the build settings give no storePagePrefix";
        return {};
    }
    return storePagePrefix_ + percentEncoded(std::string_view(address).substr(kStoreDetails.size()));
}

std::string DesktopDeviceBackend::openUrl(const std::string& address) {
    std::string why;
    const std::string target = desktopAddress(address, why);
    if (target.empty()) return why;
    std::string program = opener_;
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // `posix_spawnp` searches PATH and returns the error number itself instead of setting errno.
    // Success means only that the opener was started, not that it could open the address.
    if (int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); rc != 0)
        return "cannot start " + opener_ + ": " + std::strerror(rc);
    children_.push_back(pid);
    return {};
}

std::string DesktopDeviceBackend::shareText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) return std::string("Could not copy the message: ") + SDL_GetError();
    return "Copied to the clipboard: paste it to share the game";
}

void DesktopDeviceBackend::poll() {
    // WNOHANG keeps the frame from waiting: 0 means still running, so the id stays for the next
    // call. ECHILD means there is no such child left to collect, so the id is dropped too. Asking
    // by id leaves other child processes of the program alone.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace sc
