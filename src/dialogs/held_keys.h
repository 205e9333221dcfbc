// Which keys are held down at this moment, as far as the key events the
// application has seen tell. The toolkit can query the modifier keys but not
// the others; a dialog that reacts to "J held while clicking" keeps one of
// these for as long as it lives.
#pragma once
#include <QObject>
#include <set>

class CMgHeldKeys : public QObject {
    Q_OBJECT
public:
    explicit CMgHeldKeys(QObject* parent = nullptr);

    bool isHeld(int key) const { return held_.count(key) != 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::set<int> held_;
};
