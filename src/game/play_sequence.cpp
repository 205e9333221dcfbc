// The play task around the round: title picture, waiting for the host to
// run, the READY zoom and GO!, and the result picture with the report.
// Timing is counted in 16 ms steps through PlayWork::frame.
#include <cstdio>

#include "game/atlas_layout.h"
#include "game/game_local.h"
#include "platform/clock.h"

namespace {

constexpr int kBannerWidth = klAtlas::kReadyBanner.width();
constexpr int kBannerHeight = klAtlas::kReadyBanner.height();
constexpr int kReadyBannerX = 28;  // where the zoom centres the READY banner
constexpr int kBannerY = 122;

constexpr int kReadySoundFrame = 15;
constexpr int kZoomLastFrame = 29;
constexpr int kReadyFullFrame = 30;
constexpr int kReadyHideFrame = 88;
constexpr int kGoFrame = 98;

constexpr int kFailurePoseFrame = 90;
constexpr int kSuccessEndFrame = 150;
constexpr int kFailureEndFrame = 170;

void resetTimerDigits()
{
    GameScene& s = klScene;
    for (klSprite* big : {s.timerTens, s.timerOnes}) {
        big->srcLeft = klAtlas::bigDigit(0).left;
        big->srcRight = klAtlas::bigDigit(0).right;
    }
    for (klSprite* small : {s.timerTenths, s.timerHundredths}) {
        small->srcLeft = klAtlas::smallDigit(0).left;
        small->srcRight = klAtlas::smallDigit(0).right;
    }
}

// A round stopped during its failure picture leaves a pose stretched; every
// round starts with all poses back at their place and size.
void restoreCharacterPoses()
{
    for (auto& row : klScene.poseSprite)
        for (klSprite* pose : row) {
            pose->scaled = 0;
            pose->x = 143;
            pose->y = 87;
        }
}

void zoomReadyBanner(int k)
{
    klSprite* banner = klScene.readyBanner;
    const int w = static_cast<int>(18.928 * k + 80.08);
    const int h = static_cast<int>(2.912 * k + 12.32);
    banner->visible = 1;
    banner->scaled = 1;
    banner->x = (kBannerWidth - w) / 2 + kReadyBannerX;
    banner->y = (kBannerHeight - h) / 2 + kBannerY;
    banner->right = banner->x + w;
    banner->bottom = banner->y + h;
}

void signalGo(PlayWork& w)
{
    GameScene& s = klScene;
    klHide(s.standbySprite);
    klShow(s.poseSprite[0][0]);
    w.shown = s.poseSprite[0][0];
    klHide(s.readyBanner);
    klShow(s.goBanner);
    klGamePlaySound(s.goSound, 0);
    klGamePlaySound(s.bgmSound, 1);
    klPauseMark = 0;
    w.goTick = pq::clock().tickCount();
    klPlayAdvance(w);
}

void reportSuccess(uint32_t elapsedMs)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u.%02u", elapsedMs / 1000, elapsedMs % 1000 / 10);
    // The table ranks larger values higher: the complement ranks shorter times first.
    if (klHost) klHost->reportResult(text, static_cast<int>(0xFFFFFFFFu - elapsedMs));
}

void endRound(PlayWork& w)
{
    if (!w.timedOut && klDrink.state == kDrinkEmpty) reportSuccess(w.goTick);
    klHide(w.shown);
    w.shown->scaled = 0;
    w.shown->x = 143;
    w.shown->y = 87;
    if (klHost) klHost->setRunState(klRequestStop);
    w.frame = -1;
    klTaskState() = kPlayReset;
}

}  // namespace

const klTaskHandler klPlayTable[6] = {klPlayReset, klPlayWait,   klPlayReady,
                                      klPlayDrink, klPlayResult, klTaskDeleteSelf};

int klGameRunState() { return klHost ? klHost->runState() : klRunStopped; }

bool klPlayStoppedByHost()
{
    if (klGameRunState() != klRunStopped) return false;
    klGameStopSound(klScene.bgmSound);
    klTaskState() = kPlayReset;
    return true;
}

void klPlayAdvance(PlayWork& w)
{
    w.frame = -1;
    klTaskState() += 1;
}

void klPlayShowCharacter(PlayWork& w, klSprite* sprite)
{
    klHide(w.shown);
    w.shown = sprite;
    klShow(sprite);
}

void klPlayReset()
{
    PlayWork& w = klPlayCurrentWork();
    GameScene& s = klScene;
    klSpriteHideAll(s.titleBackground);
    klShow(s.titleBackground);
    klDrinkReset();
    resetTimerDigits();
    restoreCharacterPoses();
    w.frame = -1;
    w.timedOut = 0;
    w.burstOn = 1;
    w.endFrame = kSuccessEndFrame;
    klTaskState() = kPlayWait;
}

void klPlayWait()
{
    PlayWork& w = klPlayCurrentWork();
    GameScene& s = klScene;
    w.frame += 1;
    if (klGameRunState() != klRunRunning) {
        klTaskMayRest();  // the title stays as it is until the host starts a round
        return;
    }
    klHide(s.titleBackground);
    for (klSprite* sprite :
         {s.playBackground, s.standbySprite, s.timerTens, s.timerOnes, s.timerTenths,
          s.timerHundredths, s.timerPoint, s.timerSec, s.bottleSprite, s.bottleEmptySprite})
        klShow(sprite);
    // The bottle is full: nothing of the empty one.
    s.bottleEmptySprite->srcBottom = klAtlas::kBottleEmpty.top;
    klPlayAdvance(w);
}

void klPlayReady()
{
    if (klPlayStoppedByHost()) return;
    PlayWork& w = klPlayCurrentWork();
    klSprite* banner = klScene.readyBanner;
    const int n = ++w.frame;
    if (n == kReadySoundFrame) {
        klGamePlaySound(klScene.readySound, 0);
    } else if (n > kReadySoundFrame && n <= kZoomLastFrame) {
        zoomReadyBanner(n - kReadySoundFrame);
    } else if (n == kReadyFullFrame) {
        banner->scaled = 0;
        banner->x = kReadyBannerX;
        banner->y = kBannerY;
    } else if (n == kReadyHideFrame) {
        klHide(banner);
    } else if (n >= kGoFrame) {
        signalGo(w);
    }
}

void klPlayResult()
{
    if (klPlayStoppedByHost()) return;
    PlayWork& w = klPlayCurrentWork();
    const int n = ++w.frame;
    if (n == kFailurePoseFrame) {
        if (w.timedOut || klDrink.state == kDrinkSpewed) {
            klGamePlaySound(klScene.puSound, 0);
            // The spewing pose, stretched to twice its width.
            w.shown->x = 87;
            w.shown->y = 87;
            w.shown->right = w.shown->x + 2 * klAtlas::kPoseWidth;
            w.shown->bottom = w.shown->y + klAtlas::kPoseHeight;
            w.shown->scaled = 1;
            w.endFrame = kFailureEndFrame;
        }
        return;
    }
    if (n > w.endFrame) endRound(w);
}
