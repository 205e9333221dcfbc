/*
 * Builds the high-score dialog around one picture label: the table is drawn into tablePicture_,
 * and while the MgSlideIn schedule runs, frames copy its top rows into slideBuffer_ and show that
 * instead. showEvent starts the slide once, advanceSlide draws what the schedule says is due and
 * rearms a single-shot timer, and done requests a stop and answers it at once. Row choice goes
 * through an event filter installed on every child, so Up, Down and Enter work wherever the focus
 * is; a double click or Enter ends the dialog through activateRow. Send builds the ranking
 * address, or asks for a one-off one when Ctrl and J are held.
 */
#include "dialogs/high_score.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

#include "controls/flex_button.h"
#include "controls/ui_font.h"
#include "controls/ui_picture.h"
#include "dialogs/held_keys.h"
#include "dialogs/rank_path.h"
#include "dialogs/ranking.h"
#include "dialogs/score_table.h"
#include "dialogs/strings.h"
#include "platform/clock.h"
#include "records/mg_scores.h"

CMgHighScoreDlg::CMgHighScoreDlg(const MgInfo& record, const GameDescription& description,
                                 int highlightRow, QWidget* parent)
    : CMgTemplateDialog(kMgHighScoreTemplate, parent),
      record_(record),
      description_(description),
      highlightRow_(highlightRow),
      heldKeys_(new CMgHeldKeys(this))
{
    auto* send = control<CFlexButton>(kMgIdSend);
    send->SetIcon(kMgPicSendIcon);
    send->edgeStyle = CFlexButton::kEdgeRaised;
    send->update();
    send->setToolTip(mgString(kStrSendTip));
    // With no filled row there is no best result to send.
    send->setEnabled(MgFilledScoreRows(record) > 0);
    connect(send, &CFlexButton::clicked, this, &CMgHighScoreDlg::sendBestScore);

    drawTable();
    // Up, Down and Enter choose rows whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // drawTable must run first: the slide buffer takes the table picture's size and starts black.
    slideBuffer_ = QImage(tablePicture_.size(), QImage::Format_RGB32);
    slideBuffer_.fill(Qt::black);
    showImage(slideBuffer_);

    slideTimer_.setSingleShot(true);
    slideTimer_.setTimerType(Qt::PreciseTimer);
    connect(&slideTimer_, &QTimer::timeout, this, &CMgHighScoreDlg::advanceSlide);
}

// The table with the selected row framed in the highlight colour.
void CMgHighScoreDlg::drawTable()
{
    const QFont tableFont = mgUiPixelFont(12, logicalDpiY(), true);
    tablePicture_ =
        mgDrawScoreTable(mgUiImage(kMgPicScoreTable), record_,
                         QString::fromStdString(description_.shortTitle), highlightRow_, tableFont);
    // The yellow highlight of a new result comes from mgDrawScoreTable; the selection is a
    // separate frame drawn over it.
    if (selectedRow_ < 0) return;
    QPainter painter(&tablePicture_);
    painter.setPen(QColor(kMgHighlightFace));
    // The frame starts 2 pixels above the row's top, the same band rowAt tests, so a click selects
    // the row whose frame encloses it.
    painter.drawRect(kMgRowLeft, mgScoreRowTop(selectedRow_) - 2,
                     kMgScoreTableWidth - kMgRowLeft - kMgRowRight - 1, kMgRowHeight);
}

int CMgHighScoreDlg::rowAt(QPoint pictureAt) const
{
    // Points outside the row columns hit no row, and so do rows past the filled ones.
    if (pictureAt.x() < kMgRowLeft || pictureAt.x() >= kMgScoreTableWidth - kMgRowRight) return -1;
    for (int row = 0; row < MgFilledScoreRows(record_); ++row) {
        const int top = mgScoreRowTop(row) - 2;
        if (pictureAt.y() >= top && pictureAt.y() < top + kMgRowHeight) return row;
    }
    return -1;
}

void CMgHighScoreDlg::selectRow(int row)
{
    // -1 is accepted and clears the selection; rows out of range and the current one are ignored,
    // so nothing is redrawn for them.
    if (row < -1 || row >= MgFilledScoreRows(record_) || row == selectedRow_) return;
    selectedRow_ = row;
    drawTable();
    // While sliding, the next frame copies from the redrawn tablePicture_, so the frame appears
    // without replacing the slide's picture.
    if (slide_.state() != MgAnimationState::kRunning) showImage(tablePicture_);
}

void CMgHighScoreDlg::activateRow(int row)
{
    // A row plays only when a playable test was set and accepts it; otherwise the dialog beeps and
    // stays open.
    if (row < 0 || !playable_ || !playable_(row)) {
        QApplication::beep();
        return;
    }
    activatedRow_ = row;
    done(kMgRowActivated);
}

bool CMgHighScoreDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A press in any child is tried first; a consumed Up, Down or Enter never reaches the focused
    // control.
    if (type == QEvent::KeyPress && chooseByKey(static_cast<QKeyEvent*>(event)->key())) return true;
    // Only presses and double clicks on the picture label are handled here; everything else goes
    // to the base filter.
    if (watched != picture() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick))
        return CMgTemplateDialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Other mouse buttons on the label are passed on unfiltered.
    if (mouse->button() != Qt::LeftButton) return false;
    // A click between or beside the rows gives -1, which clears the selection.
    const int row = rowAt(mouse->position().toPoint());
    selectRow(row);
    // A double click selects the row and then plays it; on no row it only clears the selection.
    if (type == QEvent::MouseButtonDblClick && row >= 0) activateRow(row);
    return true;
}

void CMgHighScoreDlg::keyPressEvent(QKeyEvent* event)
{
    // Keys not taken for row choice get the base class's handling.
    if (!chooseByKey(event->key())) CMgTemplateDialog::keyPressEvent(event);
}

// Up and Down move the selection round the filled rows; Enter plays the
// selected one (without a selection it is the default button's).
bool CMgHighScoreDlg::chooseByKey(int key)
{
    const int rows = MgFilledScoreRows(record_);
    switch (key) {
    case Qt::Key_Up:
        // Up from row 0 or from no selection wraps to the last filled row: with 7 rows, -1 or 0
        // gives 6, and 3 gives 2.
        if (rows > 0) selectRow(selectedRow_ <= 0 ? rows - 1 : selectedRow_ - 1);
        return true;
    case Qt::Key_Down:
        if (rows > 0)
            selectRow(selectedRow_ < 0 || selectedRow_ >= rows - 1 ? 0 : selectedRow_ + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // False lets Enter fall through to the default button.
        if (selectedRow_ < 0) return false;
        activateRow(selectedRow_);
        return true;
    default: return false;
    }
}

void CMgHighScoreDlg::showEvent(QShowEvent* event)
{
    CMgTemplateDialog::showEvent(event);
    // Showing the dialog again after a hide does not restart the slide.
    if (slideStarted_) return;
    // If start refuses, slideStarted_ stays false and the next show tries again.
    slideStarted_ = slide_.start(pq::clock().tickCount());
    // The first step runs at once rather than a timer interval later.
    advanceSlide();
}

void CMgHighScoreDlg::advanceSlide()
{
    const uint32_t now = pq::clock().tickCount();
    switch (slide_.advance(now)) {
    case MgSlideIn::Due::kFrame: drawSlideFrame(slide_.frame()); break;
    // The last step shows the whole table and frees the slide buffer.
    case MgSlideIn::Due::kWholeTable:
        showImage(tablePicture_);
        slideBuffer_ = QImage();
        break;
    case MgSlideIn::Due::kStopped:
    case MgSlideIn::Due::kNothing: break;
    }
    // The next step is timed from a fresh tick count, since drawing took time; once the slide is
    // no longer running the timer stays off.
    if (slide_.state() == MgAnimationState::kRunning)
        slideTimer_.start(static_cast<int>(slide_.msUntilDue(pq::clock().tickCount())));
    else
        slideTimer_.stop();
}

void CMgHighScoreDlg::drawSlideFrame(MgSlideFrame frame)
{
    QPainter painter(&slideBuffer_);
    // The table's first frame.rows rows land at frame.top; the rest of the buffer keeps what
    // earlier frames left.
    painter.drawImage(QPoint(0, frame.top), tablePicture_,
                      QRect(0, 0, tablePicture_.width(), frame.rows));
    painter.end();
    showImage(slideBuffer_);
}

QLabel* CMgHighScoreDlg::picture() const { return control<QLabel>(kMgIdTablePicture); }

void CMgHighScoreDlg::showImage(const QImage& image)
{
    setPicture(picture(), QPixmap::fromImage(image));
}

void CMgHighScoreDlg::done(int result)
{
    slide_.requestStop();
    advanceSlide();  // answers the stop at once: there is no thread to wait for
    CMgTemplateDialog::done(result);
}

void CMgHighScoreDlg::sendBestScore()
{
    // The address is chosen at the click, while Ctrl and J may still be held.
    const QString address = addressForSending();
    const MgSendOutcome outcome =
        mgSendToRanking(address.toStdString(), description_.productCode, record_);
    // Only a refused address is reported; a browser that could not be opened shows nothing.
    if (outcome == MgSendOutcome::kRefused) refuseAddress();
}

QString CMgHighScoreDlg::addressForSending()
{
    // Ctrl comes from the toolkit's modifier query, J from the held-key tracker, as J is no
    // modifier.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    if (ctrl && heldKeys_->isHeld(Qt::Key_J)) {
        CMgRankPathDlg pathDialog(this);
        // A cancel or an empty address falls back to the built-in ranking address.
        if (pathDialog.exec() == kMgIdOk && !pathDialog.cgiPath().isEmpty())
            return pathDialog.cgiPath();
    }
    return mgString(kStrRankingAddress);
}

void CMgHighScoreDlg::refuseAddress()
{
    // open() shows the box window-modal without blocking, and it deletes itself when closed, so
    // sending returns at once.
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(description_.title),
                                mgString(kStrNotWebAddress), QMessageBox::Ok, this);
    box->setFont(font());  // a window does not take its owner's font
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
