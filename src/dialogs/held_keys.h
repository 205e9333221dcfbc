// Which keys are held down at this moment. Where the display server can be
// asked (X11), its answer counts, so a key held since before the dialog
// opened is seen as well. Elsewhere the key events the application has seen
// since this object was made tell; the toolkit can query the modifier keys
// but not the others. A dialog that reacts to "J held while clicking" keeps
// one of these for as long as it lives.
#pragma once
#include <QObject>
#include <set>

class CMgHeldKeys : public QObject {
    Q_OBJECT
public:
    explicit CMgHeldKeys(QObject* parent = nullptr);

    bool isHeld(int key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::set<int> held_;
};
