// An etched line between groups of the bar's buttons: a shadow line with a
// highlight line beside it, across the longer side of its rectangle.
#pragma once
#include <QLine>
#include <QWidget>

class CMgSeparator : public QWidget {
    Q_OBJECT
public:
    explicit CMgSeparator(QWidget* parent = nullptr);

    // Places the separator on `rect` (parent coordinates) and lays its lines
    // along the longer side, through the middle of the shorter one.
    void setLine(const QRect& rect);

    QLine shadowLine() const { return shadow_; }
    QLine highlightLine() const { return highlight_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Each line runs from its first point up to, not including, its second.
    QLine shadow_;
    QLine highlight_;
};
