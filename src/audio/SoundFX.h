#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Resources.h"

namespace sc {

class GameObject;
class SoundSource;

// The scene's sound board, on the object named "SoundFX": a music channel (its first sound
// source) with fading on/off switches, an effects channel (its second) with instant on/off
// switches, and named effects that never cut each other off. The switches are not stored;
// the listener volume that "sound off" sets is global, so it outlives the scene.
class SoundFX : public Behaviour {
public:
    Ref<GameObject> StartMusicBt, StopMusicBt;
    Ref<GameObject> StartSoundBt, StopSoundBt;
    ClipRef buildingFinished, move, click, close, bip, end, soldierFire, soldierHit, soldierExplosion,
        buildingExplosion, fireBurning;
    Ref<SoundSource> musicSource, soundSource;
    std::vector<ClipRef> hit, die, cannonFire, vortex, typeWriter;

    bool soundsTimerb = true;
    bool fadeIn = false, fadeOut = false;
    bool busy = false;
    bool isPlaying = false;
    bool musicOn = true, soundOn = true;
    std::int32_t maxSounds = 0;
    float musicVoume = 1;

    void MusicOn();
    void MusicOff();
    void ChangeMusic(bool b);
    void SoundOn();
    void SoundOff();
    void ChangeSound(bool b);
    void UpdateMusicBt();
    void UpdateSoundBt();

    // The rapid-fire gate: a tick every 0.5 s of game time opens or closes it.
    void BattleMapSpecific();
    void SoundsTimer();

    void BuildingFinished();
    void Move();
    void Click();
    void Close();
    void End();
    void BuildingExplode();
    void SoldierPlace();
    void SoldierExplode();
    void CannonFire();
    void TypeWriter();
    void SoldierHit();
    void SoldierDie();
    void SoldierFire();
    void BuildingBurn();

    void onStart() override;
    void onUpdate() override;
    unsigned needs() const override { return NeedsUpdate; }

private:
    void effect(const ClipRef& clip);
    void setMusicVolume(float v);
};

} // namespace sc
