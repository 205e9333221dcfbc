// The desktop's modal message box: caption, text, icon and one OK button.
#pragma once
#include <QWidget>
#include <string>

#include "platform/game_window.h"

// Modal over `owner` while the owner is on screen, else on its own (a hidden
// owner would take the box off screen with it on some desktops). Returns
// when the player closed it.
void mgMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  pq::BoxIcon icon);
