// The bar's picture button: a CFlexButton whose hover shows the program's
// hover tip with the string of its own control id, after 250 ms.
#pragma once
#include "controls/flex_button.h"

class CFlexTipButton : public CFlexButton {
    Q_OBJECT
public:
    using CFlexButton::CFlexButton;
    ~CFlexTipButton() override;

    static constexpr int kTipDelayMs = 250;

protected:
    void OnHoverEnter() override;
    void OnHoverLeave() override;
};
