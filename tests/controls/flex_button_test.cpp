// The picture button: the state table and click rule driven by pointer
// events, the radio group, hover only in the active window, and the layout,
// edge and background rules read from pixels of buttons painted into images.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "common/qt_test_app.h"
#include "controls/flex_button.h"
#include "controls/widget_events.h"

namespace {

using namespace widget_events;

// The four colours are distinct, so a painted pixel tells which palette role drew it.
const QColor kFace(192, 192, 192);
const QColor kLight(255, 255, 255);
const QColor kDark(128, 128, 128);
const QColor kBlack(0, 0, 0);

QPalette testPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, kFace);
    palette.setColor(QPalette::Light, kLight);
    palette.setColor(QPalette::Dark, kDark);
    palette.setColor(QPalette::Shadow, kBlack);
    palette.setColor(QPalette::ButtonText, kBlack);
    return palette;
}

// An opaque one-colour picture to hand to SetStateBitmap.
QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Counts the hover calls and paints any state into an image.
class RecordingButton : public CFlexButton {
public:
    using CFlexButton::CFlexButton;

    // Paints any state through DrawButton, whatever the button's real state, onto a green
    // background, so green marks pixels the button left unpainted.
    QImage paintState(int state)
    {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(Qt::green);
        QPainter painter(&image);
        DrawButton(painter, state, rect());
        return image;
    }

    // clicks is raised by the connection made in makeButton; enters and leaves are raised by the
    // overrides below.
    int enters = 0;
    int leaves = 0;
    int clicks = 0;

protected:
    void OnHoverEnter() override { ++enters; }
    void OnHoverLeave() override { ++leaves; }
};

// Each button gets the test palette so its pixels match the colour constants. The default 34x30
// rectangle is what the corner coordinates such as (33, 29) assume.
RecordingButton* makeButton(QWidget* parent, CFlexButton::Mode mode, QRect at = {10, 10, 34, 30})
{
    auto* button = new RecordingButton(parent, mode);
    button->setGeometry(at);
    button->setPalette(testPalette());
    QObject::connect(button, &CFlexButton::clicked, [button] { ++button->clicks; });
    return button;
}

// The bounding box of the pixels of `colour`.
QRect inkOf(const QImage& image, QRgb colour)
{
    // Only the RGB bits are compared. When nothing matches, the box stays a null rectangle, which
    // is empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    return box;
}

class FlexButtonEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The button shows no hover unless its window is active, so the ASSERT stops the test when
        // the platform did not activate it.
        window.resize(200, 100);
        button = makeButton(&window, CFlexButton::kPush);
        showActive(&window);
        ASSERT_TRUE(window.isActiveWindow());
    }
    // A whole click at a point inside the button.
    void click(RecordingButton* b)
    {
        enter(b, {5, 5});
        press(b, {5, 5});
        release(b, {5, 5});
        // processEvents delivers the posted click, so the clicks counter is current when click()
        // returns.
        QApplication::processEvents();
    }

    // Declared first, so the application exists before the window member is constructed.
    QtAppFirst app;
    QWidget window;
    RecordingButton* button = nullptr;
};

TEST_F(FlexButtonEvents, PressMoveOutMoveInReleaseInsideClicks)
{
    // A focused line edit shows that pressing the button takes the focus from it.
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(100, 10, 80, 20);
    edit->show();
    edit->setFocus();
    QApplication::processEvents();

    enter(button, {5, 5});
    EXPECT_EQ(CFlexButton::kHover, button->GetDrawState());
    EXPECT_EQ(1, button->enters);
    press(button, {5, 5});
    EXPECT_EQ(CFlexButton::kPushed, button->GetDrawState());
    EXPECT_FALSE(edit->hasFocus());  // a button without focus takes it from everyone
    // Moving outside the 34x30 button with the left button held gives kPushedOutside, and moving
    // back in restores kPushed.
    move(button, {50, 40}, Qt::LeftButton);
    EXPECT_EQ(CFlexButton::kPushedOutside, button->GetDrawState());
    move(button, {6, 6}, Qt::LeftButton);
    EXPECT_EQ(CFlexButton::kPushed, button->GetDrawState());
    release(button, {6, 6});
    EXPECT_EQ(0, button->clicks);  // posted, not sent
    QApplication::processEvents();
    EXPECT_EQ(1, button->clicks);
    // Without the focus the hover ends with the click and comes back with
    // the next movement.
    EXPECT_EQ(CFlexButton::kNormal, button->GetDrawState());
    EXPECT_EQ(1, button->leaves);
    // A movement with no button held brings the hover back and counts a second enter.
    move(button, {7, 7});
    EXPECT_EQ(CFlexButton::kHover, button->GetDrawState());
    EXPECT_EQ(2, button->enters);
}

TEST_F(FlexButtonEvents, ReleaseOutsideDoesNotClickAndClearsPressed)
{
    enter(button, {5, 5});
    press(button, {5, 5});
    move(button, {50, 40}, Qt::LeftButton);
    // Releasing outside ends the press without a click; over the whole sequence, one enter and one
    // leave are counted.
    release(button, {50, 40});
    QApplication::processEvents();
    EXPECT_EQ(0, button->clicks);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(CFlexButton::kNormal, button->GetDrawState());
    EXPECT_EQ(1, button->enters);
    EXPECT_EQ(1, button->leaves);
}

TEST_F(FlexButtonEvents, FocusableButtonKeepsItsHoverAfterAClick)
{
    // With focusable set, the button keeps the focus after the click, and its hover lasts until an
    // explicit leave.
    button->focusable = true;
    click(button);
    EXPECT_EQ(1, button->clicks);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_EQ(CFlexButton::kHover, button->GetDrawState());
    EXPECT_EQ(0, button->leaves);
    leave(button);
    EXPECT_EQ(1, button->leaves);
}

TEST_F(FlexButtonEvents, CheckedCheckButtonHoveredShowsHoverSunkenThenChecked)
{
    // A check button beside the fixture's push button; a click toggles its checked state.
    auto* check = makeButton(&window, CFlexButton::kCheck, {60, 10, 34, 30});
    check->show();
    click(check);
    ASSERT_TRUE(check->isChecked());
    EXPECT_EQ(CFlexButton::kChecked, check->GetDrawState());

    move(check, {5, 5});
    ASSERT_EQ(CFlexButton::kHover, check->GetDrawState());
    // grab paints through the widget's own paint path in its current state, not through
    // paintState.
    const QImage hovered = check->grab().toImage();
    EXPECT_EQ(kDark.rgb(), hovered.pixel(0, 0));  // sunken edge
    EXPECT_EQ(kLight.rgb(), hovered.pixel(33, 29));

    leave(check);
    EXPECT_EQ(CFlexButton::kChecked, check->GetDrawState());
    // Each enter has been matched by a leave.
    EXPECT_EQ(check->enters, check->leaves);
    click(check);
    EXPECT_FALSE(check->isChecked());
}

TEST_F(FlexButtonEvents, RadioClickChecksItAndUnchecksTheGroup)
{
    // a, b and c form one group; outsider stays out of it.
    RecordingButton* a = makeButton(&window, CFlexButton::kRadio, {60, 10, 34, 30});
    RecordingButton* b = makeButton(&window, CFlexButton::kRadio, {100, 10, 34, 30});
    RecordingButton* c = makeButton(&window, CFlexButton::kRadio, {140, 10, 34, 30});
    RecordingButton* outsider = makeButton(&window, CFlexButton::kRadio, {60, 50, 34, 30});
    CFlexButton::MakeGroup({a, b, c});
    for (CFlexButton* each : {a, b, c, outsider}) each->show();
    a->setChecked(true);
    // The outsider is checked too, which shows that a click unchecks only the members passed to
    // MakeGroup.
    outsider->setChecked(true);

    click(b);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(outsider->isChecked());

    click(b);  // already checked: stays so, and still clicks
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(2, b->clicks);
}

TEST_F(FlexButtonEvents, NoHoverWhileTheWindowIsNotActive)
{
    QWidget other;
    other.resize(50, 50);
    // Showing another top-level window takes the activation from the fixture's window.
    showActive(&other);
    ASSERT_FALSE(window.isActiveWindow());

    // Pointer events arrive but change neither the state nor the enter count.
    enter(button, {5, 5});
    move(button, {6, 6});
    EXPECT_EQ(CFlexButton::kNormal, button->GetDrawState());
    EXPECT_EQ(0, button->enters);

    // After reactivation, a movement alone starts the hover.
    showActive(&window);
    move(button, {7, 7});
    EXPECT_EQ(1, button->enters);
    showActive(&other);  // losing the activation ends the hover
    EXPECT_EQ(1, button->leaves);
    EXPECT_EQ(CFlexButton::kNormal, button->GetDrawState());
}

TEST_F(FlexButtonEvents, DisablingAHoveredButtonEndsItsHover)
{
    enter(button, {5, 5});
    // The same call counts the leave and switches the draw state to kDisabled.
    button->setEnabled(false);
    EXPECT_EQ(1, button->leaves);
    EXPECT_EQ(CFlexButton::kDisabled, button->GetDrawState());
}

// ---- painting ----------------------------------------------------------------

class FlexButtonPaint : public ::testing::Test {
protected:
    QtAppFirst app;
    QWidget parent;
};

struct EdgeCase {
    CFlexButton::EdgeStyle edgeStyle;
    CFlexButton::Mode mode;
    bool checked;
    int state;
    QColor topLeft, bottomRight;            // outer edge
    QColor innerTopLeft, innerBottomRight;  // one pixel in
};

TEST_F(FlexButtonPaint, EdgeTable)
{
    using B = CFlexButton;
    // One letter per colour keeps the rows short: face, light, dark and black.
    const QColor F = kFace, L = kLight, D = kDark, K = kBlack;
    // Each row gives the edge style, mode, checked flag and painted state, then the outer top-left
    // and bottom-right colours and the colours one pixel in. For example, a pushed push button
    // with a double edge has black top-left, light bottom-right, dark one pixel in at the top left
    // and face at the bottom right.
    const EdgeCase table[] = {
        {B::kEdgeFlat, B::kPush, false, B::kNormal, F, F, F, F},
        {B::kEdgeFlat, B::kPush, false, B::kDisabled, F, F, F, F},
        {B::kEdgeFlat, B::kPush, false, B::kHover, L, D, F, F},
        {B::kEdgeFlat, B::kPush, false, B::kPushedOutside, L, D, F, F},
        {B::kEdgeFlat, B::kPush, false, B::kPushed, D, L, F, F},
        {B::kEdgeFlat, B::kPush, true, B::kChecked, F, F, F, F},
        {B::kEdgeFlat, B::kCheck, true, B::kChecked, D, L, F, F},
        {B::kEdgeFlat, B::kCheck, true, B::kHover, D, L, F, F},
        {B::kEdgeRaised, B::kPush, false, B::kNormal, L, D, F, F},
        {B::kEdgeRaised, B::kPush, false, B::kDisabled, L, D, F, F},
        {B::kEdgeRaised, B::kPush, false, B::kHover, L, D, F, F},
        {B::kEdgeRaised, B::kPush, false, B::kPushed, D, L, F, F},
        {B::kEdgeRaised, B::kPush, true, B::kChecked, F, F, F, F},
        {B::kEdgeDouble, B::kPush, false, B::kNormal, L, K, F, D},
        {B::kEdgeDouble, B::kPush, false, B::kHover, L, K, F, D},
        {B::kEdgeDouble, B::kPush, true, B::kChecked, L, K, F, D},
        {B::kEdgeDouble, B::kPush, false, B::kPushed, K, L, D, F},
        {B::kEdgeDouble, B::kRadio, true, B::kChecked, K, L, D, F},
        {B::kEdgeNone, B::kPush, false, B::kPushed, F, F, F, F},
        {B::kEdgeNone, B::kPush, false, B::kHover, F, F, F, F},
    };
    for (const EdgeCase& c : table) {
        RecordingButton* button = makeButton(&parent, c.mode, {0, 0, 34, 30});
        button->edgeStyle = c.edgeStyle;
        // With checkedHighlight off, checked rows keep the face colour inside instead of a
        // highlight background.
        button->checkedHighlight = false;
        button->setChecked(c.checked);
        const QImage image = button->paintState(c.state);
        const auto where = ::testing::Message()
                           << "edge " << c.edgeStyle << " mode " << c.mode << " state " << c.state;
        // Pixels (0, 0) and (32, 0) lie on the top line. The top-right corner (33, 0) and the
        // bottom-left corner (0, 29) take the bottom-right colour, like (33, 29).
        EXPECT_EQ(c.topLeft.rgb(), image.pixel(0, 0)) << where;
        EXPECT_EQ(c.topLeft.rgb(), image.pixel(32, 0)) << where;
        EXPECT_EQ(c.bottomRight.rgb(), image.pixel(33, 0)) << where;
        EXPECT_EQ(c.bottomRight.rgb(), image.pixel(33, 29)) << where;
        EXPECT_EQ(c.bottomRight.rgb(), image.pixel(0, 29)) << where;
        EXPECT_EQ(c.innerTopLeft.rgb(), image.pixel(1, 1)) << where;
        EXPECT_EQ(c.innerBottomRight.rgb(), image.pixel(32, 28)) << where;
        // Deleted in each pass so every row starts from a new button.
        delete button;
    }
}

TEST_F(FlexButtonPaint, CheckedBackgroundUsesHighlightOrHalfwayToWhite)
{
    RecordingButton* button = makeButton(&parent, CFlexButton::kCheck, {0, 0, 34, 30});
    button->setChecked(true);
    // While Light is pure white, the background is halfway from face to white: (192 + 255) / 2 =
    // 223.5, expected as 224. A Light of any other colour is used as it is.
    EXPECT_EQ(qRgb(224, 224, 224), button->paintState(CFlexButton::kChecked).pixel(17, 15));

    QPalette palette = testPalette();
    palette.setColor(QPalette::Light, QColor(200, 210, 220));
    button->setPalette(palette);
    EXPECT_EQ(qRgb(200, 210, 220), button->paintState(CFlexButton::kChecked).pixel(17, 15));

    button->checkedHighlight = false;
    // With checkedHighlight off, the checked background is the plain face colour.
    EXPECT_EQ(kFace.rgb(), button->paintState(CFlexButton::kChecked).pixel(17, 15));
}

struct LayoutCase {
    CFlexButton::ContentLayout layout;
    bool withText;
    int state;
};

TEST_F(FlexButtonPaint, PictureAndTextFollowTheLayoutFormulas)
{
    using B = CFlexButton;
    const QRgb red = qRgb(255, 0, 0);
    const LayoutCase table[] = {
        {B::kPictureLeft, true, B::kNormal},   {B::kPictureRight, true, B::kNormal},
        {B::kPictureAbove, true, B::kNormal},  {B::kPictureBelow, true, B::kNormal},
        {B::kPictureLeft, false, B::kNormal},  {B::kPictureLeft, true, B::kPushed},
        {B::kPictureAbove, false, B::kPushed},
    };
    for (const LayoutCase& c : table) {
        RecordingButton* button = makeButton(&parent, CFlexButton::kPush, {0, 0, 61, 41});
        button->edgeStyle = CFlexButton::kEdgeNone;
        button->contentLayout = c.layout;
        if (c.withText) button->SetText(QStringLiteral("&Ab"));
        // A 5x7 red picture for the normal state. It holds no 0xFF00FF key pixel, so all of it is
        // drawn.
        ASSERT_EQ(1, button->SetStateBitmap(solid(5, 7, red), 0xFF00FF, CFlexButton::kNormal));

        // The text is measured with mnemonics shown, to match the "&Ab" the button carries.
        const QSize text =
            c.withText ? QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->GetText())
                       : QSize();
        const int W = 61, H = 41, w = 5, h = 7, cx = text.width(), cy = text.height();
        QPoint picture;
        QPoint textAt;
        if (!c.withText) {
            picture = {(W - w) / 2, (H - h) / 2};
        } else if (c.layout & 0x1000) {
            // Picture and text are centred as one block with a 3-pixel gap. With text 15 pixels
            // high, g = (41 - 7 - 15 - 3) / 2 = 8, so the picture starts at y 8 and the text at 8
            // + 7 + 3 = 18.
            const int g = (H - h - cy - 3) / 2;
            picture = c.layout == 0x1001 ? QPoint((W - w) / 2, g) : QPoint((W - w) / 2, g + cy + 3);
            textAt = c.layout == 0x1001 ? QPoint((W - cx) / 2, g + h + 3) : QPoint((W - cx) / 2, g);
        } else {
            // Side by side the gap is 5, and layout 1 puts the picture on the left. With text 20
            // wide, k = (61 - 5 - 20 - 5) / 2 = 15, so the text starts at x 15 + 5 + 5 = 25.
            const int k = (W - w - cx - 5) / 2;
            picture = c.layout == 1 ? QPoint(k, (H - h) / 2) : QPoint(k + cx + 5, (H - h) / 2);
            textAt = c.layout == 1 ? QPoint(k + w + 5, (H - cy) / 2) : QPoint(k, (H - cy) / 2);
        }
        // The pushed state draws the content one pixel right and one pixel down.
        const QPoint sunken = c.state == CFlexButton::kPushed ? QPoint(1, 1) : QPoint(0, 0);
        const QImage image = button->paintState(c.state);
        const auto where = ::testing::Message() << "layout " << c.layout << " state " << c.state;
        EXPECT_EQ(QRect(picture + sunken, QSize(w, h)), inkOf(image, red)) << where;
        if (c.withText) {
            // With no edge drawn, the text is the only black ink. The glyphs need only fit inside
            // the measured box, not fill it.
            const QRect ink = inkOf(image, kBlack.rgb());
            ASSERT_FALSE(ink.isEmpty()) << where;
            EXPECT_TRUE(QRect(textAt + sunken, text).contains(ink)) << where;
        }
        delete button;
    }
}

TEST_F(FlexButtonPaint, TransparentColourAndDisabledPictures)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QImage picture = solid(6, 6, red);
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    RecordingButton* button = makeButton(&parent, CFlexButton::kPush, {0, 0, 34, 30});
    ASSERT_EQ(1, button->SetStateBitmap(picture, 0xFF00FF, CFlexButton::kNormal));
    // The picture is centred: (34 - 6) / 2 = 14 and (30 - 6) / 2 = 12.
    const QPoint at((34 - 6) / 2, (30 - 6) / 2);

    QImage image = button->paintState(CFlexButton::kNormal);
    EXPECT_EQ(kFace.rgb(), image.pixel(at));  // the keyed pixel is left out
    EXPECT_EQ(red, image.pixel(at + QPoint(1, 0)));

    // No disabled picture, greyed by the platform: no longer red.
    image = button->paintState(CFlexButton::kDisabled);
    // Only the move away from red is checked, since the greying itself comes from the platform.
    EXPECT_NE(red, image.pixel(at + QPoint(2, 2)));

    // A disabled picture of its own, drawn as it is, keyed.
    QImage disabled = solid(6, 6, blue);
    disabled.setPixel(0, 0, qRgb(255, 0, 255));
    // With grayDisabled off, the disabled picture is drawn unchanged.
    button->grayDisabled = false;
    ASSERT_EQ(1, button->SetStateBitmap(disabled, 0xFF00FF, CFlexButton::kDisabled));
    image = button->paintState(CFlexButton::kDisabled);
    EXPECT_EQ(blue, image.pixel(at + QPoint(2, 2)));
    EXPECT_EQ(kFace.rgb(), image.pixel(at));
}

TEST_F(FlexButtonPaint, MissingPicturesAndIcons)
{
    RecordingButton* button = makeButton(&parent, CFlexButton::kPush, {0, 0, 34, 30});
    ASSERT_EQ(1, button->SetStateBitmap(solid(4, 4, qRgb(1, 2, 3)), 0xFF00FF, CFlexButton::kHover));
    // An empty image is refused with 0, and so is the int argument -12345.
    EXPECT_EQ(0, button->SetStateBitmap(QImage(), 0xFF00FF, CFlexButton::kHover));
    EXPECT_EQ(0, button->SetStateBitmap(-12345, 0xFF00FF, CFlexButton::kNormal));
    // After these calls the current picture is null. The hover state paints face at (17, 15), a
    // point a centred 4x4 picture spanning (15, 13) to (18, 16) would cover.
    EXPECT_EQ(nullptr, button->GetCurrentPicture());
    EXPECT_EQ(kFace.rgb(), button->paintState(CFlexButton::kHover).pixel(17, 15));

    ASSERT_EQ(1,
              button->SetStateBitmap(solid(4, 4, qRgb(1, 2, 3)), 0xFF00FF, CFlexButton::kNormal));
    ASSERT_NE(nullptr, button->GetCurrentPicture());
    // The width read here is that of the 4x4 normal-state picture just set.
    EXPECT_EQ(4, button->GetCurrentPicture()->width);

    // An icon replaces every picture and is not a bitmap for the fly-in.
    button->grayDisabled = false;
    // SetIcon turns grayDisabled back on and leaves no current picture, yet the 8x8 icon paints at
    // the centre.
    button->SetIcon(solid(8, 8, qRgb(9, 9, 9)));
    EXPECT_TRUE(button->grayDisabled);
    EXPECT_EQ(nullptr, button->GetCurrentPicture());
    EXPECT_EQ(qRgb(9, 9, 9), button->paintState(CFlexButton::kNormal).pixel(17, 15));
}

}  // namespace
