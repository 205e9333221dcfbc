// Accepts only text the player record can hold as Shift-JIS (CP932), so a
// name is stored exactly as the player typed it; typed or committed text
// with any other character is refused as a whole.
#pragma once
#include <QValidator>

class CMgCp932Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};
