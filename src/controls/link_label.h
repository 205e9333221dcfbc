// A text label that is a web link: underlined, coloured by its state
// (normal, visited, under the pointer), a pointing hand over it, one tooltip,
// and a click opens the address through the program's URL opener. A failed
// open beeps and says so in a message box.
#pragma once
#include <cstdint>

#include <QLabel>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    // `text` is shown and, until SetURL gives another, is the address and
    // the tooltip.
    explicit CLinkLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Stores the address, fits the label to its text, and makes `tip` the
    // tooltip when one is given.
    void SetURL(const QString& url, const QString& tip = {});
    // Colour values with red in the low byte; -1 keeps that colour.
    void SetColours(int normal, int visited, int hover);
    // Only with autoSize: height to the text (centred when aligned to the
    // vertical centre); width to the text when centred or right-aligned, the
    // given width when left-aligned.
    void FitToText();

    QString GetURL() const { return url_; }
    bool IsVisited() const { return visited_; }
    bool IsHovering() const { return hovering_; }
    // The text colour of the present state, as a colour value (red low).
    uint32_t GetTextColour() const;

    bool autoSize = true;

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetHovering(bool hovering);
    void ApplyColour();
    void OpenLink();

    uint32_t normalColour_ = 0xFF1010;
    uint32_t visitedColour_ = 0x400404;
    uint32_t hoverColour_ = 0x1010FF;
    bool visited_ = false;
    bool hovering_ = false;
    QString url_;
};
