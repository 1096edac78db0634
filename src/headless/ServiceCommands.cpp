/*
 * Lets a script share a picture and mute sound, and reports on ads, audio and the last share. Both
 * commands drive the same scene and manager objects the game holds, and throw ScriptError when
 * these are absent. The state field looks the objects up anew for each `state` line, so what it
 * prints follows the game as it is then.
 */
#include "headless/ServiceCommands.h"

#include "base/Bytes.h"
#include "headless/ScriptRunner.h"
#include "platform/Audio.h"
#include "platform/Platform.h"
#include "scene/Game.h"
#include "scene/GameScene.h"
#include "services/CommonLib.h"
#include "services/ScreenshotManager.h"
#include "services/ShareManager.h"
#include "services/SoundManager.h"

namespace hexmire {

namespace {
// The picture's path is the data folder's, bytes as the system gave them.
nlohmann::json OrNull(const std::optional<std::string>& v) {
    // A missing value becomes JSON null, so the key stays in the output. PrintableBytes is applied
    // because a path need not be valid UTF-8, which JSON text requires.
    return v ? nlohmann::json(PrintableBytes(*v)) : nlohmann::json(nullptr);
}
}  // namespace

// The lambdas hold the runner by reference; it stores them itself, so they are not called after it
// is gone.
void RegisterServiceCommands(ScriptRunner& runner) {
    // What the share button does, for runs where no button is at hand.
    runner.AddCommand("share", [&runner](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 0, 0, "share");
        GameScene* scene = runner.GetGame().Scene();
        if (!scene || !scene->screenshot) throw ScriptError("share: the scene has no share card");
        // The work goes on over later frames, so frames are run one by one until it is no longer
        // busy, ten at most. Reaching that limit raises no error, and the script goes on.
        scene->screenshot->SetScreen();
        // The picture takes two frames and the file test at least one more.
        for (int k = 0; k < 10 && scene->screenshot->Busy(); ++k) runner.RunFrames(1);
    });
    // What the mute buttons do.
    runner.AddCommand("mute", [](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "mute sounds|music");
        if (!SoundManager::instance) throw ScriptError("mute: there is no sound manager");
        if (a[0] == "sounds")
            SoundManager::instance->MuteAudio(AudioType::SOUNDS);
        else if (a[0] == "music")
            SoundManager::instance->MuteAudio(AudioType::MUSIC);
        else
            throw ScriptError("mute: say sounds or music");
    });
    runner.AddStateField([&runner](nlohmann::json& j) {
        // Without the ads object the "ads" key is left out altogether, whereas "showing" is null
        // when the object exists but shows nothing.
        if (const CommonLib* ads = CommonLib::_instance) {
            const auto showing = ads->NowShowing();
            j["ads"] = {{"banner", ads->BannerVisible()},
                        {"showing", showing == CommonLib::Showing::None
                                        ? nlohmann::json(nullptr)
                                        : nlohmann::json(CommonLib::ToString(showing))},
                        {"videoAvailable", ads->IsVideoAvailable()}};
        }
        if (const SoundManager* sound = SoundManager::instance) {
            // The volumes are read from the audio channels themselves, so they show what is in
            // effect there.
            IAudio& audio = Platform::Audio();
            j["audio"] = {{"sfx", audio.ChannelVolume(sound->sfxOutput)},
                          {"music", audio.ChannelVolume(sound->musicOutput)},
                          {"playing", sound->Playing()}};
        }
        if (const GameScene* scene = runner.GetGame().Scene(); scene && scene->screenshot) {
            const ShareManager::Sent& last = scene->screenshot->lastShare;
            j["share"] = {{"file", OrNull(last.file)}, {"text", OrNull(last.text)}};
        }
    });
}

}  // namespace hexmire
