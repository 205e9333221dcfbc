// The high-score dialog: the ten best results of the player record as one
// picture that slides up into view, the row of a new result highlighted, and
// the Send button that submits the best result to the internet ranking.
// The record and the game description are only read, and must outlive the
// dialog.
//
// A row whose round can be watched again (setRowPlayable) is chosen by a
// double click, or by a click (or Up and Down) that selects it and Enter:
// the dialog then ends with kMgRowActivated and activatedRow() names it.
// Choosing a row that can't be played only beeps.
#pragma once
#include <QImage>
#include <QTimer>
#include <functional>

#include "dialogs/slide_in.h"
#include "dialogs/template_dialog.h"
#include "records/mg_info.h"
#include "runtime/runtime.h"

class CMgHeldKeys;
class QLabel;

// What exec() answers when a row was chosen for watching.
inline constexpr int kMgRowActivated = 100;

class CMgHighScoreDlg : public CMgTemplateDialog {
    Q_OBJECT
public:
    // `highlightRow` 0-9 is drawn in yellow; -1 highlights none.
    CMgHighScoreDlg(const MgInfo& record, const GameDescription& description, int highlightRow,
                    QWidget* parent = nullptr);

    int highlightRow() const { return highlightRow_; }
    // 0 idle or finished, 1 sliding, 2 stop requested.
    int slideState() const { return slide_.state(); }
    // The whole table as the slide ends with it.
    const QImage& tablePicture() const { return tablePicture_; }

    // Does what the slide-in's schedule says is due on the process clock and
    // sets the timer for the next step. The slide's timer calls it.
    void advanceSlide();

    // The Send button: opens the ranking address of the best result in the
    // browser; with Ctrl and J held at the click, asks for a one-off address
    // first. The dialog stays open.
    void sendBestScore();

    // Which rows have a round to watch; none without it.
    void setRowPlayable(std::function<bool(int row)> playable) { playable_ = std::move(playable); }
    // The selected row (drawn framed), -1 none; the row chosen when the
    // dialog ended with kMgRowActivated.
    int selectedRow() const { return selectedRow_; }
    int activatedRow() const { return activatedRow_; }
    void selectRow(int row);
    void activateRow(int row);
    // The table row under a point of the table picture, or -1.
    int rowAt(QPoint pictureAt) const;

    // Every way the dialog ends stops the slide first: the final picture is
    // then never set.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture() const;
    void showImage(const QImage& image);
    void drawSlideFrame(MgSlideFrame frame);
    QString addressForSending();
    void refuseAddress();
    void drawTable();
    bool chooseByKey(int key);

    const MgInfo& record_;
    const GameDescription& description_;
    const int highlightRow_;
    std::function<bool(int)> playable_;
    int selectedRow_ = -1;
    int activatedRow_ = -1;
    MgSlideIn slide_;
    bool slideStarted_ = false;
    QTimer slideTimer_;
    QImage tablePicture_;
    QImage slideBuffer_;  // the picture while sliding; released when the slide ends
    CMgHeldKeys* heldKeys_ = nullptr;
};
