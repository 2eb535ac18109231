#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class SoundFX;
class UiText;

// The on-screen message log: each message is a new line under those still shown, with the
// sound board's "move" sound; the log clears itself, with its "end" sound, after 2 s a line or
// after 8 s without a new message. It keeps at most twelve lines.
class Messenger : public Behaviour {
public:
    Ref<UiText> UserMessages;
    std::string userMessagesTxt;
    bool displayMessage = false;
    float displayTimer = 0;
    float displayTime = 0;
    float idleTimer = 0;
    float idleTime = 8;
    Ref<SoundFX> soundFX;

    void DisplayMessage(const std::string& text);
    void ResetUserMessage();

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void show();
};

} // namespace sc
