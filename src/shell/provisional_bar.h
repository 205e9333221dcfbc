// FIXME: stands in for the picture button bar until it lands; same calls
// (button(id), startFlyIn, the command and ready signals), plain text
// buttons, no fly-in animation.
#pragma once
#include <QAbstractButton>
#include <QMap>
#include <QRect>
#include <QWidget>

class CMgProvisionalBar final : public QWidget {
    Q_OBJECT
public:
    explicit CMgProvisionalBar(QWidget* parent = nullptr);

    // The button of a command, or null.
    QAbstractButton* button(int id) const { return buttons_.value(id, nullptr); }

    // Shows the buttons and reports ready once the event loop runs.
    void startFlyIn(QWidget* frame, const QRect& viewRect);

signals:
    void command(int id);
    void ready();

private:
    QMap<int, QAbstractButton*> buttons_;
};
