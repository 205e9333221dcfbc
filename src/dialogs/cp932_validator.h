// Accepts only text the player record can hold as Shift-JIS (CP932) within
// `maxBytes`, so the name the edit shows is the name stored. Text typed,
// pasted or committed past the limit is cut back at the caret to what fits,
// as a length limit would cut it; text with any character CP932 lacks is
// refused as a whole.
#pragma once
#include <QValidator>

class CMgCp932Validator : public QValidator {
    Q_OBJECT
public:
    explicit CMgCp932Validator(int maxBytes, QObject* parent = nullptr);
    State validate(QString& input, int& position) const override;

private:
    int maxBytes_;
};
