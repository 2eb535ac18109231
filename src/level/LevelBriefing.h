#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace sc {

class Messenger;
class UiText;

// The briefing text of the level about to be played: when the briefing dialog first shows, its
// label gets the entry of `briefings` for the stored "level_number" (and keeps its own text for
// a level without one). `TellBriefing` (bound to the start button) repeats the entry on the
// message log, one sentence a line, so the player keeps it in view while driving.
class LevelBriefing : public Behaviour {
public:
    Ref<UiText> label;
    std::vector<std::string> briefings;
    Ref<Messenger> messenger;

    void TellBriefing();

    void onCreate() override;
    unsigned needs() const override { return 0; }
};

} // namespace sc
