/*
 * Describes the sound board and the message log to the type registry, pairing text names with
 * member pointers. Fields and ops are listed separately, and both types go through one chained
 * statement each. The text and the C++ name are independent: the compiler checks the pointer but
 * not the string beside it, so renaming a member leaves its registered name as it was.
 */
#include "audio/AudioTypes.h"

#include "audio/Messenger.h"
#include "audio/SoundFX.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiText.h"

namespace sc {

void registerAudioTypes(TypeRegistry& types) {
    using S = SoundFX;
    // Several names differ by case alone: "move" is the clip field and "Move" the op that plays
    // it, and the same goes for the flag "musicOn" and the op "MusicOn".
    // SoundFX::BattleMapSpecific names "SoundsTimer" in a string too, so a rename of that method
    // has to take in that call as well. The private helpers effect and setMusicVolume are left
    // out.
    types.type<S>("SoundFX")
        .field("StartMusicBt", &S::StartMusicBt)
        .field("StopMusicBt", &S::StopMusicBt)
        .field("StartSoundBt", &S::StartSoundBt)
        .field("StopSoundBt", &S::StopSoundBt)
        .field("buildingFinished", &S::buildingFinished)
        .field("move", &S::move)
        .field("click", &S::click)
        .field("close", &S::close)
        .field("bip", &S::bip)
        .field("end", &S::end)
        .field("soldierFire", &S::soldierFire)
        .field("soldierHit", &S::soldierHit)
        .field("soldierExplosion", &S::soldierExplosion)
        .field("buildingExplosion", &S::buildingExplosion)
        .field("fireBurning", &S::fireBurning)
        .field("musicSource", &S::musicSource)
        .field("soundSource", &S::soundSource)
        .field("hit", &S::hit)
        .field("die", &S::die)
        .field("cannonFire", &S::cannonFire)
        .field("vortex", &S::vortex)
        .field("typeWriter", &S::typeWriter)
        .field("soundsTimerb", &S::soundsTimerb)
        .field("fadeIn", &S::fadeIn)
        .field("fadeOut", &S::fadeOut)
        .field("busy", &S::busy)
        .field("isPlaying", &S::isPlaying)
        .field("musicOn", &S::musicOn)
        .field("soundOn", &S::soundOn)
        .field("maxSounds", &S::maxSounds)
        .field("musicVoume", &S::musicVoume)
        .op("MusicOn", &S::MusicOn)
        .op("MusicOff", &S::MusicOff)
        .op("ChangeMusic", &S::ChangeMusic)
        .op("SoundOn", &S::SoundOn)
        .op("SoundOff", &S::SoundOff)
        .op("ChangeSound", &S::ChangeSound)
        .op("UpdateMusicBt", &S::UpdateMusicBt)
        .op("UpdateSoundBt", &S::UpdateSoundBt)
        .op("BattleMapSpecific", &S::BattleMapSpecific)
        .op("SoundsTimer", &S::SoundsTimer)
        .op("BuildingFinished", &S::BuildingFinished)
        .op("Move", &S::Move)
        .op("Click", &S::Click)
        .op("Close", &S::Close)
        .op("End", &S::End)
        .op("BuildingExplode", &S::BuildingExplode)
        .op("SoldierPlace", &S::SoldierPlace)
        .op("SoldierExplode", &S::SoldierExplode)
        .op("CannonFire", &S::CannonFire)
        .op("TypeWriter", &S::TypeWriter)
        .op("SoldierHit", &S::SoldierHit)
        .op("SoldierDie", &S::SoldierDie)
        .op("SoldierFire", &S::SoldierFire)
        .op("BuildingBurn", &S::BuildingBurn);

    using M = Messenger;
    // Running state such as displayTimer is registered beside settings such as idleTime. A soundFX
    // given through this field is replaced in Messenger::onStart when the scene has a board, and
    // otherwise stays.
    types.type<M>("Messenger")
        .field("UserMessages", &M::UserMessages)
        .field("userMessagesTxt", &M::userMessagesTxt)
        .field("displayMessage", &M::displayMessage)
        .field("displayTimer", &M::displayTimer)
        .field("displayTime", &M::displayTime)
        .field("idleTimer", &M::idleTimer)
        .field("idleTime", &M::idleTime)
        .field("soundFX", &M::soundFX)
        .op("DisplayMessage", &M::DisplayMessage)
        .op("ResetUserMessage", &M::ResetUserMessage);
}

} // namespace sc
