// The bar of picture buttons along the top of the frame: the seven command
// buttons with their tips, two etched separators and the brand logo, which
// opens the maker's homepage. It also plays the program's opening (the
// fly-in), after which it shows its buttons and emits `ready`.
//
// For the frame: a child widget 36 pixels tall (its bottom border line
// included) as wide as the frame's client area; `command(id)` carries the
// buttons' clicks (kCmdStart ... kCmdHelp); `button(id)` gives a button to
// enable or check. The buttons and separators stay hidden until the fly-in
// ends; closing or destroying the bar during it stops it and nothing is
// emitted.
#pragma once
#include <array>
#include <memory>

#include <QPointer>
#include <QWidget>

class CFlexButton;
class CFlexTipButton;
class CMgFlyIn;
class CMgSeparator;
class QLabel;

class CMgButtonBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 36;
    static constexpr int kButtonCount = 7;

    explicit CMgButtonBar(QWidget* frame);
    ~CMgButtonBar() override;

    // The button of command `id`, or null.
    CFlexButton* button(int id) const;
    CMgSeparator* separator(int index) const { return separators_.at(index); }
    QLabel* logo() const { return logo_; }

    // Starts the opening once the frame is shown. `viewRect` is the game
    // view's rectangle in `frame`'s coordinates. `ready` follows its end,
    // queued, unless the bar or frame is gone or closed by then.
    void startFlyIn(QWidget* frame, const QRect& viewRect);
    // No opening: the buttons show at once and `ready` follows, queued.
    void skipFlyIn(QWidget* frame);
    // 0 idle, 1 running, 2 stop requested.
    int flyInState() const;

    // The logo's command: opens the homepage unless an opening is still
    // under way.
    void openHomepage();
    static bool homepageBusy();

    QSize sizeHint() const override;

signals:
    void command(int id);
    void ready();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();
    void placeLogo();
    void finishFlyIn();

    std::array<CFlexTipButton*, kButtonCount> buttons_{};
    std::array<CMgSeparator*, 2> separators_{};
    QLabel* logo_ = nullptr;
    std::unique_ptr<CMgFlyIn> flyIn_;
    QPointer<QWidget> flyInFrame_;
};
