// The program's picture button. It paints itself: a picture per visual
// state, its text, a flat or raised edge, and a check state in check and
// radio mode. While the pointer is over it (and its window is the active
// one) it shows a hover look and calls OnHoverEnter / OnHoverLeave, always
// in pairs. A completed click is posted: `clicked` is emitted from the event
// loop, never from inside the mouse handler, so a receiver may delete the
// button's window.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "controls/flex_picture.h"

class QPainter;

class CFlexButton : public QWidget {
    Q_OBJECT
public:
    enum Mode : int { kPush = 0, kCheck = 1, kRadio = 2 };
    enum DrawState : int {
        kNormal = 0,
        kHover = 1,
        kPushed = 2,
        kPushedOutside = 3,
        kChecked = 4,
        kDisabled = 5,
    };
    static constexpr int kStateCount = 6;

    // Where the picture sits beside its text (a button with only one of the
    // two centres it).
    enum ContentLayout : int {
        kPictureRight = 0,
        kPictureLeft = 1,
        kPictureBelow = 0x1000,
        kPictureAbove = 0x1001,
    };
    // The button's edge: sunken while pushed, or checked in check and radio
    // mode (but for kEdgeNone); otherwise as named.
    enum EdgeStyle : int {
        kEdgeFlat = 0,    // none until hovered, then raised
        kEdgeRaised = 1,  // always raised
        kEdgeDouble = 2,  // two pixels deep, raised or sunken
        kEdgeNone = 3,    // no edge in any state
    };

    explicit CFlexButton(QWidget* parent = nullptr, Mode mode = kPush, int controlId = 0);
    ~CFlexButton() override;

    // Picture resource `id` for `state`, with the pixels of `transparent`
    // (a colour value, red low) left out. 1 loaded; 0 missing: the state then
    // has no picture and state 0's is drawn.
    int SetStateBitmap(int id, uint32_t transparent, int state);
    int SetStateBitmap(const QImage& picture, uint32_t transparent, int state);
    // Removes every picture; icon resource `id` becomes state 0's picture.
    void SetIcon(int id);
    void SetIcon(const QImage& icon);
    // Clears the check of the other checked buttons of this button's group.
    void UncheckGroup();
    // The picture of the current state if it is a bitmap, else null.
    const CFlexPicture* GetCurrentPicture() const;
    int GetDrawState() const;

    // Makes `buttons` one radio group (a button belongs to one group).
    static void MakeGroup(const std::vector<CFlexButton*>& buttons);

    // The button's own text, drawn beside or under the picture; an
    // ampersand underlines the next character.
    QString GetText() const { return text_; }
    void SetText(const QString& text);

    Mode GetMode() const { return mode_; }
    int GetControlId() const { return controlId_; }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked);
    bool IsPressed() const { return pressed_; }
    bool IsHovering() const { return hovering_; }

    // 1: a disabled button draws its picture greyed; 0: the disabled state's
    // own picture unchanged.
    bool grayDisabled = true;
    // The checked state fills the background with the highlight colour.
    bool checkedHighlight = true;
    ContentLayout contentLayout = kPictureLeft;
    // The button takes the keyboard focus and shows a focus rectangle.
    bool focusable = false;
    EdgeStyle edgeStyle = kEdgeFlat;

signals:
    void clicked();

protected:
    virtual void OnHoverEnter() {}
    virtual void OnHoverLeave() {}
    virtual void DrawButton(QPainter& painter, int state, const QRect& rect);
    virtual void DrawBackground(QPainter& painter, int state, const QRect& rect);
    virtual void DrawContent(QPainter& painter, int state, const QRect& rect);
    virtual void DrawFocus(QPainter& painter, int state, const QRect& rect);
    virtual void DrawEdge(QPainter& painter, int state, const QRect& rect);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    using Group = std::vector<QPointer<CFlexButton>>;

    // The hover stands for holding the mouse: taken when the pointer comes
    // over the button of an active window, lost on leaving, after a click
    // without focus, or when the button can no longer be hit.
    void BeginHover();
    void EndHover();
    void Press();
    bool IsSunken(int state) const;
    const CFlexPicture* PictureFor(int state) const;

    Mode mode_;
    int controlId_;
    QString text_;
    bool checked_ = false;
    bool pressed_ = false;
    bool inside_ = false;
    bool hovering_ = false;
    std::array<std::unique_ptr<CFlexPicture>, kStateCount> pictures_;
    std::shared_ptr<Group> group_;
};
