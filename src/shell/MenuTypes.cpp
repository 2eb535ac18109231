/*
 * Tells the type registry about the menu screens: for each class its name, its fields and the
 * operations that can be called by name. Most of these classes are listed directly, while the
 * scene pickers are generated from the rows of ScenePicker, one type per row, and inherit the
 * entries of their common base. The registered names are plain strings, separate from the C++
 * identifiers.
 */
#include "shell/MenuTypes.h"

#include "platform/core/TypeRegistry.h"
#include "shell/HorseSelection.h"
#include "shell/LevelDisplay.h"
#include "shell/LevelSelection_GGegone.h"
#include "shell/MainMenu_ggegone.h"
#include "shell/MissionOneSelection_GGegone.h"
#include "shell/ScenePicker.h"

namespace sc {

namespace {

// N is both the row number and the template argument, so the registered name and the row the
// object works from cannot drift apart.
template <size_t N>
void registerPicker(TypeRegistry& types) {
    types.type<ScenePickerOf<N>>(ScenePicker::rows[N].name).template inherits<ScenePicker>();
}

template <size_t... N>
void registerPickers(TypeRegistry& types, std::index_sequence<N...>) {
    // The fields and operations once, on the shared base; each picker takes them over.
    using P = ScenePicker;
    // The base is registered before the pickers that inherit from it. Its only constructor is
    // protected and needs a row; the ScenePickerOf types supply one by default construction.
    types.type<P>("ScenePicker")
        .field("buttonSound", &P::buttonSound)
        .field("loading", &P::loading)
        .field("levelsContent", &P::levelsContent)
        .field("levelOpen", &P::levelOpen)
        .op("OnBtnLevel1", &P::OnBtnLevel1)
        .op("OnBtnLevel2", &P::OnBtnLevel2)
        .op("OnBtnLevel3", &P::OnBtnLevel3)
        .op("OnBtnLevel4", &P::OnBtnLevel4)
        .op("OnBtnBack", &P::OnBtnBack)
        .op("OnLoading", &P::OnLoading);
    (registerPicker<N>(types), ...);
}

} // namespace

void registerMenuTypes(TypeRegistry& types) {
    using M = MainMenu_ggegone;
    // The compiler checks the member pointers but not the strings: renaming a member leaves its
    // registered name as it was, and a mistyped string still builds.
    types.type<M>("MainMenu_ggegone")
        .field("dialogexit", &M::dialogexit)
        .field("play", &M::play)
        .field("moreapps", &M::moreapps)
        .field("feedback", &M::feedback)
        .field("exitbt", &M::exitbt)
        .field("privacypolicy", &M::privacypolicy)
        .field("share", &M::share)
        .field("miniadicon", &M::miniadicon)
        .field("buttonSound", &M::buttonSound)
        .op("Play", &M::Play)
        .op("shareText", &M::shareText)
        .op("FeedBack", &M::FeedBack)
        .op("MoreApps", &M::MoreApps)
        .op("PrivacyPolicy", &M::PrivacyPolicy)
        .op("Exit", &M::Exit)
        .op("ButtonYes", &M::ButtonYes)
        .op("ButtonNo", &M::ButtonNo)
        .op("WatchVideo_getaReward", &M::WatchVideo_getaReward);

    using H = HorseSelection;
    // Since _currentID can be set by name, it may hold an index outside GOList; ShowID allows for
    // that.
    types.type<H>("HorseSelection")
        .field("buttonSound", &H::buttonSound)
        .field("GOList", &H::GOList)
        .field("_currentID", &H::_currentID)
        .op("ShowNext", &H::ShowNext)
        .op("ShowPrevious", &H::ShowPrevious)
        .op("ShowID", &H::ShowID)
        .op("ButtonNexLevel", &H::ButtonNexLevel)
        .op("ButtonBack", &H::ButtonBack);

    using MS = MissionOneSelection_GGegone;
    // These operations share their names with the scene pickers' but inherit nothing from them:
    // this class has its own pick, which also stores the mission.
    types.type<MS>("MissionOneSelection_GGegone")
        .field("loading", &MS::loading)
        .field("buttonSound", &MS::buttonSound)
        .field("levelsContent", &MS::levelsContent)
        .op("OnBtnLevel1", &MS::OnBtnLevel1)
        .op("OnBtnLevel2", &MS::OnBtnLevel2)
        .op("OnBtnLevel3", &MS::OnBtnLevel3)
        .op("OnBtnLevel4", &MS::OnBtnLevel4)
        .op("OnBtnBack", &MS::OnBtnBack)
        .op("OnLoading", &MS::OnLoading);

    using L = LevelSelection_GGegone;
    // The delay is registered with routine rather than op because it returns a Routine, where the
    // operations return nothing.
    types.type<L>("LevelSelection_GGegone")
        .field("buttonSound", &L::buttonSound)
        .field("loading", &L::loading)
        .field("levelsContent", &L::levelsContent)
        .field("levelOpen", &L::levelOpen)
        .op("LevelSelect", &L::LevelSelect)
        .op("ChangeScene", &L::ChangeScene)
        .op("OnBtnBack", &L::OnBtnBack)
        .op("OnLoading", &L::OnLoading)
        .routine("delay10seconds", &L::delay10seconds);

    types.type<LevelDisplay>("LevelDisplay").field("spr", &LevelDisplay::spr).op("Dell", &LevelDisplay::Dell);

    // The sequence follows the size of the table: 6 rows give N from 0 to 5, so a row added there,
    // with the array size raised, is registered without a change here.
    registerPickers(types, std::make_index_sequence<ScenePicker::rows.size()>());
}

} // namespace sc
