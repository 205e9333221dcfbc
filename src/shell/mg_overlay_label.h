// A short note drawn over the game view ("サウンド オフ", "音量 70%") for
// about a second: what a key the player pressed did. It takes no input and
// no focus, and the game goes on under it. Its own native window keeps it
// above the view, which puts its pictures straight onto its window.
#pragma once
#include <QLabel>
#include <QTimer>

class CMgOverlayLabel final : public QLabel {
public:
    static constexpr int kShowMs = 1000;

    // A child of `frame`, shown over `view` (a child of the same frame).
    CMgOverlayLabel(QWidget* frame, QWidget* view);

    // Shows `text` centred near the top of the view, for kShowMs from now.
    void showNote(const QString& text);

private:
    QWidget* view_;
    QTimer hideTimer_;
};
