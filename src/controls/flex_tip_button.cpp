#include "controls/flex_tip_button.h"

#include "controls/hover_tip.h"

// A button destroyed under the pointer takes its tip with it.
CFlexTipButton::~CFlexTipButton()
{
    if (IsHovering()) HideHoverTip();
}

void CFlexTipButton::OnHoverEnter() { ShowHoverTip(this, -1, kTipDelayMs); }

void CFlexTipButton::OnHoverLeave() { HideHoverTip(); }
