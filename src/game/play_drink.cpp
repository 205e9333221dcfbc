// The drinking state: the timer, the drink model driven by the left button,
// and the three ways a round ends (bottle empty, spew, 60 seconds).
#include "game/atlas_layout.h"
#include "game/game_local.h"
#include "platform/clock.h"

namespace {

constexpr int kTimeLimitMs = 60000;
constexpr int kTimeShownAtLimit = 59990;  // the display stops at 59.99
// Steps the GO! banner stays up: 25 × 16 ms = 400 ms.
constexpr int kGoBannerFrames = 25;

void showDigit(klSprite* sprite, const klAtlas::Rect& digit)
{
    sprite->srcLeft = digit.left;
    sprite->srcRight = digit.right;
}

void showYellowBurst()
{
    klScene.burstSprite->srcLeft = klAtlas::kBurstYellow.left;
    klScene.burstSprite->srcRight = klAtlas::kBurstYellow.right;
}

void showSpewPose(PlayWork& w) { klPlayShowCharacter(w, klScene.poseSprite[klDrink.pace][2]); }

void finishBottle(PlayWork& w)
{
    GameScene& s = klScene;
    // Example: GO! at tick 10000 and emptied at 32500 leaves 22500, which the result report shows
    // as 22.50.
    w.goTick = pq::clock().tickCount() - w.goTick;  // from now on: the elapsed milliseconds
    klPlayShowCharacter(w, s.finishSprite);
    klHide(s.bottleSprite);
    klShow(s.bottleEmptySprite);
    // The whole empty bottle now covers the full one.
    s.bottleEmptySprite->srcBottom = klAtlas::kBottleEmpty.bottom;
    showYellowBurst();
    klGameStopSound(s.bgmSound);
    klGamePlaySound(s.puhaSound, 0);
}

}  // namespace

void klPlayDrink()
{
    if (klPlayStoppedByHost()) return;
    PlayWork& w = klPlayCurrentWork();
    w.frame += 1;
    if (klPauseMark != 0) {
        w.goTick += klPauseMark;  // frozen time counts neither for the score nor the limit
        klPauseMark = 0;
    }
    if (w.frame >= kGoBannerFrames) klHide(klScene.goBanner);
    // The limit is checked before the model steps, so on a step where both happen, running out of
    // time wins over emptying the bottle.
    if (!klPlayTimer()) {
        w.timedOut = 1;
        showSpewPose(w);
        klHide(klScene.goBanner);
        klPlayAdvance(w);
        return;
    }
    if (!klPlayStep()) {
        klHide(klScene.goBanner);
        klPlayAdvance(w);
    }
}

int klPlayTimer()
{
    PlayWork& w = klPlayCurrentWork();
    GameScene& s = klScene;
    int t = static_cast<int>(pq::clock().tickCount() - w.goTick);
    const bool limitReached = t >= kTimeLimitMs;
    if (limitReached) {
        showYellowBurst();
        klGameStopSound(s.bgmSound);
        klGamePlaySound(s.spewSound, 0);
        t = kTimeShownAtLimit;
    }
    // Example: t = 23456 shows 2, 3, 4 and 5 in the four digits; at the limit they show 59.99.
    showDigit(s.timerTens, klAtlas::bigDigit(t / 10000));
    showDigit(s.timerOnes, klAtlas::bigDigit(t / 1000 % 10));
    showDigit(s.timerTenths, klAtlas::smallDigit(t % 1000 / 100));
    showDigit(s.timerHundredths, klAtlas::smallDigit(t % 100 / 10));
    return limitReached ? 0 : 1;
}

int klPlayStep()
{
    PlayWork& w = klPlayCurrentWork();
    GameScene& s = klScene;
    // The model steps before this step's button edges are applied, so a press or release first
    // affects the next update.
    klDrinkUpdate();
    switch (klDrink.state) {
    case kDrinkSpewed:
        showSpewPose(w);
        showYellowBurst();
        klGameStopSound(s.bgmSound);
        klGamePlaySound(s.spewSound, 0);
        return 0;
    case kDrinkEmpty: finishBottle(w); return 0;
    default: {
        // Row is the pace, column 0 between swallows and 1 while drinking; the sprite is swapped
        // only when it changes.
        const int column = klDrink.state == kDrinkDrinking ? 1 : 0;
        klSprite* target = s.poseSprite[klDrink.pace][column];
        if (w.shown != target) klPlayShowCharacter(w, target);
        break;
    }
    }
    // A press and release in the same step start and end a gulp that has not grown, an empty
    // swallow that still counts for the pace.
    if (klInput.leftDown) {
        klDrinkPress();
        klGameStopSound(s.gulpSound);
    }
    if (klInput.leftUp) {
        klDrinkRelease();
        klGamePlaySound(s.gulpSound, 0);
    }
    klPlayShow();
    return 1;
}
