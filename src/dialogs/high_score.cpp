#include "dialogs/high_score.h"

#include <QGuiApplication>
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
    send->setEnabled(MgFilledScoreRows(record) > 0);
    connect(send, &CFlexButton::clicked, this, &CMgHighScoreDlg::sendBestScore);

    const QFont tableFont = mgUiPixelFont(12, logicalDpiY(), true);
    tablePicture_ =
        mgDrawScoreTable(mgUiImage(kMgPicScoreTable), record,
                         QString::fromStdString(description.shortTitle), highlightRow, tableFont);
    slideBuffer_ = QImage(tablePicture_.size(), QImage::Format_RGB32);
    slideBuffer_.fill(Qt::black);
    showImage(slideBuffer_);

    slideTimer_.setSingleShot(true);
    slideTimer_.setTimerType(Qt::PreciseTimer);
    connect(&slideTimer_, &QTimer::timeout, this, &CMgHighScoreDlg::advanceSlide);
}

void CMgHighScoreDlg::showEvent(QShowEvent* event)
{
    CMgTemplateDialog::showEvent(event);
    if (slideStarted_) return;
    slideStarted_ = slide_.start(pq::clock().tickCount());
    advanceSlide();
}

void CMgHighScoreDlg::advanceSlide()
{
    const uint32_t now = pq::clock().tickCount();
    switch (slide_.advance(now)) {
    case CMgSlideIn::Due::kFrame: drawSlideFrame(slide_.frame()); break;
    case CMgSlideIn::Due::kWholeTable:
        showImage(tablePicture_);
        slideBuffer_ = QImage();
        break;
    case CMgSlideIn::Due::kStopped:
    case CMgSlideIn::Due::kNothing: break;
    }
    if (slide_.state() == CMgAnimationState::kRunning)
        slideTimer_.start(static_cast<int>(slide_.msUntilDue(pq::clock().tickCount())));
    else
        slideTimer_.stop();
}

void CMgHighScoreDlg::drawSlideFrame(MgSlideFrame frame)
{
    QPainter painter(&slideBuffer_);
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
    const QString address = addressForSending();
    const MgSendOutcome outcome =
        mgSendToRanking(address.toStdString(), description_.productCode, record_);
    if (outcome == MgSendOutcome::kRefused) refuseAddress();
}

QString CMgHighScoreDlg::addressForSending()
{
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    if (ctrl && heldKeys_->isHeld(Qt::Key_J)) {
        CMgRankPathDlg pathDialog(this);
        if (pathDialog.exec() == kMgIdOk && !pathDialog.cgiPath().isEmpty())
            return pathDialog.cgiPath();
    }
    return mgString(kStrRankingAddress);
}

void CMgHighScoreDlg::refuseAddress()
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(description_.title),
                                mgString(kStrNotWebAddress), QMessageBox::Ok, this);
    box->setFont(font());  // a window does not take its owner's font
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
