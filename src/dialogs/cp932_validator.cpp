#include "dialogs/cp932_validator.h"

#include <algorithm>

#include "records/mg_name.h"

namespace {

size_t cp932Size(const QString& text) { return MgCp932Size(text.toStdString()); }

// The longest start of `text`, whole characters only, that takes at most
// `bytes` as CP932. Every character takes at least one byte, so no more than
// `bytes` of them (two units each at most) are ever looked at.
QString fittingStart(const QString& text, size_t bytes)
{
    qsizetype low = 0;
    qsizetype high = std::min(text.size(), static_cast<qsizetype>(2 * bytes));
    while (low < high) {  // the largest length that fits lies in [low, high]
        const qsizetype middle = (low + high + 1) / 2;
        if (cp932Size(text.left(middle)) <= bytes)
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0 && text.at(low - 1).isHighSurrogate()) --low;  // never half a character
    return text.left(low);
}

}  // namespace

CMgCp932Validator::CMgCp932Validator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes)
{}

QValidator::State CMgCp932Validator::validate(QString& input, int& position) const
{
    const size_t limit = static_cast<size_t>(maxBytes_);
    const size_t size = cp932Size(input);
    if (size == kMgNotCp932) return Invalid;
    if (size <= limit) return Acceptable;
    const QString after = input.mid(position);
    const size_t afterSize = cp932Size(after);
    if (afterSize > limit) return Invalid;
    const QString before = fittingStart(input.left(position), limit - afterSize);
    input = before + after;
    position = static_cast<int>(before.size());
    return Acceptable;
}
