/*
 * Follows a share from the running game to the share sheet, and checks the mute switches of the
 * settings. SetScreen starts the share, and frames then carry it through drawing the game view,
 * drawing the card around it, writing the file and sending the request. The tests read the outcome
 * from the recorded renders, the PNG on disk, the last request on the sheet and the screens that
 * come back. Since a share spans several frames, Busy has to turn false before its results are
 * read.
 */
#include "../support/FlowFixture.h"
#include "platform/DataFolder.h"
#include "platform/Render.h"
#include "platform/Share.h"
#include "scene/ScreenLayout.h"
#include "services/ScreenshotManager.h"
#include "services/ServiceButtons.h"
#include "services/ShareManager.h"

namespace hexmire::test {
namespace {

// The share from a running game, on the headless renderer and share sheet.
class SceneServicesTest : public FlowTest {
  protected:
    // The preferences go to the folder on disk, which a game in memory does not read; that is why
    // the notice has to be closed for it.
    void Start(bool inMemory = false) {
        WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
        GameOptions o;
        o.dataDir = dir.Str();
        o.memoryData = inMemory;
        game = std::make_unique<Game>(o);
        ClosePolicyNotice();  // a game in memory only has agreed to nothing yet
        Choose(Shape::Hexagon);
    }
    ScreenshotManager& Shot() { return *game->Scene()->screenshot; }
    HeadlessShare& Sheet() { return static_cast<HeadlessShare&>(game->Share()); }
    HeadlessRenderer& Renderer() { return static_cast<HeadlessRenderer&>(game->Renderer()); }
    // The ten frames are a limit that keeps a stuck share from hanging the run. A failed ASSERT
    // leaves only this helper, so the calling test carries on after it.
    void Share() {
        Shot().SetScreen();
        for (int k = 0; k < 10 && Shot().Busy(); ++k) Frames(1);
        ASSERT_FALSE(Shot().Busy()) << "the share never finished";
    }
    // Width, height and colour type from the PNG header.
    std::tuple<int, int, int> PngHeader(const std::string& bytes) {
        // PNG stores numbers with the highest byte first: the bytes 0, 0, 4, 56 give 4 * 256 + 56
        // = 1080. The casts to unsigned char stop bytes above 127 from turning negative before the
        // shift.
        auto be = [&](std::size_t at) {
            return static_cast<int>(static_cast<unsigned char>(bytes[at]) << 24 |
                                    static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                    static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 3]));
        };
        // The signature and the header fields before the checksum take 29 bytes, which covers
        // every index read here. Comparison starts at 1 because the first signature byte is not a
        // letter. The -1 matches no PNG colour type, so unreadable data fails the checks.
        if (bytes.size() < 29 || bytes.compare(1, 3, "PNG") != 0) return {0, 0, -1};
        return {be(16), be(20), static_cast<unsigned char>(bytes[25])};
    }
};

TEST_F(SceneServicesTest, TheCardShowsTheBestScoreAndTheTextSaysIt) {
    struct Case {
        int best, running;
    };
    Start();
    // The first case covers a player without any score. In the second the best score of 120
    // differs from the running 30, so using the wrong one would show in both the card and the
    // text.
    for (const Case c : {Case{0, 0}, Case{120, 30}}) {
        SCOPED_TRACE(c.best);
        Data().topScore = c.best;
        Data().score = c.running;
        LogCapture log;
        Share();
        const std::string score = std::to_string(c.best);
        EXPECT_EQ(Shot().scoreText->Text().text, score);
        EXPECT_EQ(Shot().shareText->Text().text, "I've got\na new record!");
        ASSERT_FALSE(Sheet().sent.empty());
        const ShareRequest& r = Sheet().sent.back();
        EXPECT_EQ(r.text, "I've scored " + score + " points in Hexmire! Can you beat it?\n");
        EXPECT_EQ(r.imagePath, dir.Str() + "/Screenshot.png");
        EXPECT_EQ(r.mimeType, "image/*");
        EXPECT_TRUE(log.Contains("File exist : True"));
        EXPECT_EQ(Shot().lastShare.file, r.imagePath);
        EXPECT_EQ(Shot().lastShare.text, r.text);
    }
}

TEST_F(SceneServicesTest, ThePictureHasTheCardsSizeWhateverTheScreenAndASecondShareReplacesIt) {
    Start();
    Renderer().SetScreenSize(300, 700);
    // Renders made before the share are dropped, so that index 0 is the game view and index 1 the
    // card.
    Renderer().renders.clear();
    Share();
    ASSERT_EQ(Renderer().renders.size(), 2u);
    EXPECT_EQ(Renderer().renders[0].width, 300);  // the game view at the screen's size
    EXPECT_EQ(Renderer().renders[0].height, 700);
    EXPECT_EQ(Renderer().renders[0].root, "Canvas");
    EXPECT_EQ(Renderer().renders[1].root, "ShareCard");
    EXPECT_EQ(Shot().fieldTexture->Size().x, 450.f);  // one and a half times the screen
    const auto [w, h, type] = PngHeader(ReadFile("Screenshot.png"));
    EXPECT_EQ(w, 1080);
    EXPECT_EQ(h, 1080);
    EXPECT_EQ(type, 2) << "8-bit RGB without alpha";
    const std::string path = Shot().screenshotPath();
    // A wide screen after a tall one shows that neither the path nor the 1080 pixel width of the
    // picture depends on the screen.
    Renderer().SetScreenSize(1000, 500);
    Share();
    EXPECT_EQ(Shot().screenshotPath(), path);
    EXPECT_EQ(std::get<0>(PngHeader(ReadFile("Screenshot.png"))), 1080);
    // No temporary file may be left beside the finished picture.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Screenshot.png.tmp"));
}

// Records the canvas each picture of the game view was drawn from.
class CanvasRecorder : public HeadlessRenderer {
  public:
    using HeadlessRenderer::HeadlessRenderer;
    std::vector<Vec2> canvases;
    // The size is noted at the moment of drawing because the layout is switched back right
    // afterwards and could not be read later. Views with no root or another root, such as the
    // card, are passed on without a record.
    RgbImage RenderOnce(const RenderView& view) override {
        if (view.root && view.root->name == "Canvas") canvases.push_back(view.root->rect->size);
        return HeadlessRenderer::RenderOnce(view);
    }
};

TEST_F(SceneServicesTest, InAWideWindowThePictureShowsThePortraitScreenAndTheWindowStaysWide) {
    WritePrefs({{"tutorialProgress", 1}, {"Policy", 1}});
    GameOptions o;
    o.dataDir = dir.Str();
    // The game is built here instead of through Start because it needs this renderer. The raw
    // pointer is taken before the move, which leaves the unique_ptr empty.
    auto recorder = std::make_unique<CanvasRecorder>(1600, 900);
    CanvasRecorder* shots = recorder.get();
    game = std::make_unique<Game>(o, nullptr, std::move(recorder));
    Choose(Shape::Hexagon);
    game->SetWindowSize(1600, 900);
    ViewObject* pause = game->Scene()->pauseButton;
    // The button's place in the wide layout is kept as a witness: if the portrait layout used for
    // the picture were not undone, the position would differ.
    const Vec3 widePause = pause->WorldPosition();
    Share();
    ASSERT_EQ(shots->renders.size(), 2u);
    // 900 * 9 / 16 is 506.25, which becomes 506 whole pixels.
    EXPECT_EQ(shots->renders[0].width, 506);  // as tall as the screen, 9 : 16
    EXPECT_EQ(shots->renders[0].height, 900);
    ASSERT_EQ(shots->canvases.size(), 1u);
    EXPECT_EQ(shots->canvases[0], (Vec2{540, 960})) << "the game view drawn in its portrait layout";
    // And straight back: the window never showed it.
    EXPECT_EQ(game->Layout()->Current(), Orientation::Landscape);
    // The canvas keeps its height of 960 and widens with the window: 960 * 1600 / 900 is 1706.7,
    // rounded to 1707.
    EXPECT_EQ(game->CanvasSize(), (Vec2{1707, 960}));
    EXPECT_EQ(pause->WorldPosition(), widePause);
    // A portrait window's picture is the screen as shown.
    game->SetWindowSize(540, 960);
    // The fake renderer has a screen size of its own, so it is set along with the window's.
    shots->SetScreenSize(540, 960);
    shots->renders.clear();
    Share();
    ASSERT_FALSE(shots->renders.empty());
    EXPECT_EQ(shots->renders[0].width, 540);
    EXPECT_EQ(game->Layout()->Current(), Orientation::Portrait);
}

TEST_F(SceneServicesTest, OnScreenshotRunsForTheNextPictureOnly) {
    Start();
    int calls = 0;
    int width = 0;
    // The callback is set once and two shares follow; the count of one shows that it is dropped
    // after its first picture. It receives the finished card, 1080 wide, not the game view.
    Shot().OnScreenshot = [&](const RgbImage& picture) {
        ++calls;
        width = picture.width;
    };
    Share();
    Share();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(width, 1080);
}

TEST_F(SceneServicesTest, TheScreensAreHiddenWhileThePictureIsMadeAndOnlyTheyComeBack) {
    Start();
    ViewObject* hud = game->Scene()->inGameUI;
    ViewObject* gameOver = game->Scene()->canvas->Find("GameOverScreen");
    ASSERT_TRUE(hud && gameOver);
    ASSERT_TRUE(hud->ActiveSelf());
    ASSERT_FALSE(gameOver->ActiveSelf());
    // Called directly, without the Share helper, so that the hidden screens can be checked before
    // any frame runs.
    Shot().SetScreen();
    EXPECT_FALSE(hud->ActiveSelf());
    EXPECT_TRUE(Shot().canvas->ActiveSelf());
    for (int k = 0; k < 10 && Shot().Busy(); ++k) Frames(1);
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(gameOver->ActiveSelf()) << "a screen that was not shown stays hidden";
    EXPECT_FALSE(Shot().canvas->ActiveSelf());
}

// A failed write must not stop the share: the request still goes out with an empty image path, and
// the last share records no file.
TEST_F(SceneServicesTest, APictureThatCannotBeWrittenLeavesTheTextToGoAlone) {
    Start(true);
    // The cast holds only because Start(true) asked for data in memory.
    static_cast<MemoryDataFolder&>(game->Data()).failWrites = true;
    LogCapture log;
    Share();
    ASSERT_FALSE(Sheet().sent.empty());
    EXPECT_TRUE(Sheet().sent.back().imagePath.empty());
    EXPECT_TRUE(log.Contains("File exist : False"));
    EXPECT_FALSE(Shot().lastShare.file.has_value());
    EXPECT_TRUE(game->Scene()->inGameUI->ActiveSelf()) << "the screens come back";
}

TEST_F(SceneServicesTest, TheGameOverScreensShareButtonSharesAndItsOwnClickDoesNothing) {
    Start();
    ViewObject* button = game->Scene()->canvas->Find("GameOverScreen/Buttons/Share");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetComponent<ShareButton>(), nullptr);
    // A callback that does nothing is put in place so that there is something to clear when the
    // button goes.
    ShareButton::callback = [] {};
    button->button->onClick.Raise();
    for (int k = 0; k < 10 && Shot().Busy(); ++k) Frames(1);
    // Exactly one request shows that the click starts the share once and that the ShareButton
    // component adds no second one.
    EXPECT_EQ(Sheet().sent.size(), 1u);
    Engine::Get().Destroy(button);
    Frames(1);
    EXPECT_FALSE(ShareButton::callback) << "a share button that goes clears the callback";
}

// The switches of the settings.
TEST_F(SceneServicesTest, TheMuteSwitchesShowTheStoredSettingAndFlipIt) {
    Start();
    ViewObject* music = game->Scene()->canvas->Find("Popups/SettingsMenu/Music");
    ViewObject* sound = game->Scene()->canvas->Find("Popups/SettingsMenu/Sound");
    ASSERT_TRUE(music && sound);
    // The settings open: the switches start.
    for (ViewObject* o = music; o; o = o->Parent()) o->SetActive(true);
    // The switches set their look and begin listening when they start, which takes a frame after
    // they become active.
    Frames(1);
    auto* mb = music->GetComponent<MuteButton>();
    ASSERT_NE(mb, nullptr);
    EXPECT_EQ(mb->type, AudioType::MUSIC);
    EXPECT_EQ(music->Picture().image, mb->onSprite);
    mb->Click();
    EXPECT_EQ(music->Picture().image, mb->offSprite) << "the look changes at once";
    EXPECT_EQ(sound->Picture().image, sound->GetComponent<MuteButton>()->onSprite)
        << "the other switch is untouched";
    // The default of 1 means that a missing entry would read as on, so 0 proves that the click
    // stored the setting.
    EXPECT_EQ(game->Prefs().GetInt("MusicOn", 1), 0);
    // Muted elsewhere (a later run's stored value): the switch follows the notification.
    SoundManager::instance->SfxOn(false);
    EXPECT_EQ(sound->Picture().image, sound->GetComponent<MuteButton>()->offSprite);

    // A switch of no known type shows the on look and listens to nothing.
    ViewObject* odd = game->Scene()->canvas->CreateChild("Odd");
    odd->Button();
    auto* ob = odd->AddComponent<MuteButton>();
    // The value 5 stands for a type the switch does not know. It must be set before the next
    // frame, in which the component starts and picks its setting.
    ob->type = static_cast<AudioType>(5);
    ob->imageTarget = odd;
    ob->onSprite = "on";
    ob->offSprite = "off";
    // The listener counts are taken after the component is added but before it starts, so a
    // subscription made at the start would raise one of them.
    const auto soundsBefore = SoundManager::OnSoundsChange.Count(),
               musicBefore = SoundManager::OnMusicChange.Count();
    Frames(1);
    EXPECT_EQ(odd->Picture().image, "on");
    EXPECT_EQ(SoundManager::OnSoundsChange.Count(), soundsBefore);
    EXPECT_EQ(SoundManager::OnMusicChange.Count(), musicBefore);
}

}  // namespace
}  // namespace hexmire::test
