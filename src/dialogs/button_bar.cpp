#include "dialogs/button_bar.h"

#include <string>

#include <QCoreApplication>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/colour_ref.h"
#include "controls/flex_tip_button.h"
#include "controls/hover_tip.h"
#include "controls/ui_font.h"
#include "controls/ui_picture.h"
#include "dialogs/commands.h"
#include "dialogs/fly_in.h"
#include "dialogs/separator.h"
#include "dialogs/strings.h"
#include "platform/url_opener.h"

namespace {

struct BarButton {
    MgCommand id;
    int normal;    // state 0
    int hot;       // states 1 and 2
    int disabled;  // state 5; 0: greyed by the toolkit instead
};

// In the order of the bar, left to right; separators follow reset and
// version.
constexpr std::array<BarButton, CMgButtonBar::kButtonCount> kBarButtons{{
    {kCmdStart, 139, 138, 145},
    {kCmdStop, 141, 140, 146},
    {kCmdReset, 137, 136, 144},
    {kCmdHighScores, 135, 134, 0},
    {kCmdHelp, 157, 156, 0},
    {kCmdVersion, 143, 142, 0},
    {kCmdExit, 133, 132, 0},
}};
constexpr int kSeparatorAfter[2] = {2, 5};

constexpr uint32_t kPictureKey = 0xFF00FF;
constexpr int kLogoPicture = 147;
constexpr QSize kLogoSize(125, 27);
constexpr int kLeft = 5;
constexpr int kTop = 4;
constexpr QSize kButtonSize(34, 30);
constexpr int kSeparatorWidth = 8;

// Set from a click until its opening has returned; turns away the clicks in
// between. Process lifetime; the interface thread alone touches it.
bool g_homepageBusy = false;

}  // namespace

CMgButtonBar::CMgButtonBar(QWidget* frame) : QWidget(frame)
{
    setFont(mgUiFont(9));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    mgSetHoverTipStrings(mgString);
    for (size_t i = 0; i < kBarButtons.size(); ++i) {
        const MgCommand id = kBarButtons[i].id;
        const auto mode = id == kCmdStop ? CFlexButton::kCheck : CFlexButton::kPush;
        buttons_[i] = new CFlexTipButton(this, mode, id);
        buttons_[i]->hide();
        connect(buttons_[i], &CFlexButton::clicked, this, [this, id] { emit command(id); });
    }
    for (CMgSeparator*& separator : separators_) {
        separator = new CMgSeparator(this);
        separator->hide();
    }
    logo_ = new QLabel(this);
    // The logo is drawn on magenta like the button pictures; the bar shows
    // through there.
    const QPixmap logo = mgUiPixmap(kLogoPicture, mgRgbFromColourRef(kPictureKey));
    logo_->setPixmap(logo);
    logo_->setFixedSize(logo.isNull() ? kLogoSize : logo.size());
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->installEventFilter(this);
    layoutButtons();
    resize(sizeHint());
}

CMgButtonBar::~CMgButtonBar() = default;

QSize CMgButtonBar::sizeHint() const { return {400, kHeight}; }

CFlexButton* CMgButtonBar::button(int id) const
{
    for (size_t i = 0; i < kBarButtons.size(); ++i)
        if (kBarButtons[i].id == id) return buttons_[i];
    return nullptr;
}

void CMgButtonBar::layoutButtons()
{
    for (size_t i = 0; i < kBarButtons.size(); ++i) {
        const BarButton& b = kBarButtons[i];
        CFlexTipButton* button = buttons_[i];
        if (b.disabled) button->grayDisabled = false;
        button->SetStateBitmap(b.normal, kPictureKey, CFlexButton::kNormal);
        button->SetStateBitmap(b.hot, kPictureKey, CFlexButton::kPushed);
        button->SetStateBitmap(b.hot, kPictureKey, CFlexButton::kHover);
        if (b.disabled) button->SetStateBitmap(b.disabled, kPictureKey, CFlexButton::kDisabled);
    }
    int x = kLeft;
    size_t nextSeparator = 0;
    for (size_t i = 0; i < kBarButtons.size(); ++i) {
        buttons_[i]->setGeometry(QRect(QPoint(x, kTop), kButtonSize));
        x += kButtonSize.width();
        if (nextSeparator < 2 && kSeparatorAfter[nextSeparator] == static_cast<int>(i)) {
            separators_[nextSeparator++]->setLine(
                QRect(x, kTop, kSeparatorWidth, kButtonSize.height()));
            x += kSeparatorWidth;
        }
    }
}

// The logo sits 2 pixels from the right edge, but never closer than 8 to
// the exit button (and a pixel higher when held there).
void CMgButtonBar::placeLogo()
{
    const int w = logo_->width();
    const QRect exit = button(kCmdExit)->geometry();
    const int exitRight = exit.left() + exit.width();
    if (width() - w - 2 >= exitRight + 8)
        logo_->move(width() - w - 2, 5);
    else
        logo_->move(exitRight + 8, 4);
}

void CMgButtonBar::resizeEvent(QResizeEvent* event)
{
    placeLogo();
    QWidget::resizeEvent(event);
}

void CMgButtonBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.fillRect(0, height() - 1, width(), 1, palette().color(QPalette::Dark));
}

bool CMgButtonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == logo_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openHomepage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CMgButtonBar::homepageBusy() { return g_homepageBusy; }

void CMgButtonBar::openHomepage()
{
    // The flag is taken here rather than by the opening itself, so that a
    // second click before the opening starts is turned away as well, and so
    // is one while the desktop's opener waits and answers window messages.
    if (g_homepageBusy) return;
    g_homepageBusy = true;
    // The desktop's opener is the interface thread's, like every other use
    // of it; it runs once this click has been handled. The application, not
    // the bar, carries the call, so the flag is given back even when the bar
    // is gone by then. Its result is not examined.
    const std::string address = mgString(kStrHomepage).toStdString();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [address] {
            pq::urlOpener().open(address);
            g_homepageBusy = false;
        },
        Qt::QueuedConnection);
}

// ---- fly-in -----------------------------------------------------------------

void CMgButtonBar::startFlyIn(QWidget* frame, const QRect& viewRect)
{
    if (flyIn_ && flyIn_->state() != CMgAnimationState::kIdle) return;
    flyInFrame_ = frame;
    std::vector<CFlexButton*> buttons(buttons_.begin(), buttons_.end());
    flyIn_ = std::make_unique<CMgFlyIn>(frame, this, std::move(buttons), viewRect);
    connect(flyIn_.get(), &CMgFlyIn::finished, this, &CMgButtonBar::finishFlyIn);
    flyIn_->start();
}

void CMgButtonBar::skipFlyIn(QWidget* frame)
{
    flyInFrame_ = frame;
    finishFlyIn();
}

int CMgButtonBar::flyInState() const { return flyIn_ ? flyIn_->state() : CMgAnimationState::kIdle; }

void CMgButtonBar::finishFlyIn()
{
    for (CFlexTipButton* button : buttons_) button->show();
    for (CMgSeparator* separator : separators_) separator->show();
    update();
    if (!flyInFrame_) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (flyInFrame_) emit ready();
        },
        Qt::QueuedConnection);
}

void CMgButtonBar::hideEvent(QHideEvent* event)
{
    // A close during the opening ends it; a minimised window only pauses
    // drawing and the opening goes on.
    if (!event->spontaneous() && flyIn_) flyIn_->stop();
    QWidget::hideEvent(event);
}
