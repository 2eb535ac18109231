#include "audio/Messenger.h"

#include <string_view>

#include "audio/SoundFX.h"
#include "platform/core/Engine.h"
#include "platform/ui/UiText.h"

namespace sc {

void Messenger::onStart() {
    GameObject* board = engine().find("SoundFX");
    if (SoundFX* fx = board ? board->get<SoundFX>() : nullptr) soundFX.reset(fx);
    else engine().log().error("Messenger on " + object().path() + ": no object \"SoundFX\" with a SoundFX; messages stay silent");
    if (!UserMessages) engine().log().error("Messenger on " + object().path() + ": UserMessages is not set; messages are not shown");
}

void Messenger::show() {
    if (UiText* label = UserMessages.get()) label->text = userMessagesTxt;
}

void Messenger::DisplayMessage(const std::string& text) {
    if (SoundFX* fx = soundFX.get()) fx->Move();
    if (displayTime > 20) {
        // Split at "\r\n" and "\n", keeping empty pieces; the first piece is the oldest line,
        // the last the empty one behind the final line feed.
        std::vector<std::string_view> pieces;
        std::string_view rest = userMessagesTxt;
        for (;;) {
            const size_t nl = rest.find('\n');
            if (nl == std::string_view::npos) {
                pieces.push_back(rest);
                break;
            }
            std::string_view line = rest.substr(0, nl);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            pieces.push_back(line);
            rest.remove_prefix(nl + 1);
        }
        std::string kept;
        displayTimer = 0;
        displayTime = 0;
        for (size_t i = 1; i + 1 < pieces.size(); ++i) {
            displayTime += 2;
            kept.append(pieces[i]).push_back('\n');
        }
        userMessagesTxt = std::move(kept);
        userMessagesTxt.append(text).push_back('\n');
    } else {
        userMessagesTxt.append(text).push_back('\n');
        displayTime += 2;
    }
    idleTimer = 0;
    displayMessage = true;
    show();
}

void Messenger::onUpdate() {
    if (!displayMessage) return;
    const float dt = engine().time().deltaTime;
    displayTimer += dt;
    idleTimer += dt;
    if (displayTimer > displayTime || idleTimer > idleTime) {
        ResetUserMessage();
    }
}

void Messenger::ResetUserMessage() {
    if (SoundFX* fx = soundFX.get()) fx->End();
    displayMessage = false;
    displayTime = 0;
    // A cleared log starts its count afresh: otherwise the shown time piles up and a later
    // message flashes for one frame.
    displayTimer = 0;
    idleTimer = 0;
    userMessagesTxt.clear();
    show();
}

} // namespace sc
