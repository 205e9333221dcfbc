#include "records/mg_name.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kRecordCharset[] = "CP932";
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// One conversion descriptor for the length of one call.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of `in` as it can into `out`; advances both.
    // Returns false at the first byte that cannot be converted.
    bool convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        char* src = const_cast<char*>(in);
        const bool done = iconv(cd_, &src, &inLeft, &out, &outLeft) != size_t(-1);
        in = src;
        return done;
    }

private:
    iconv_t cd_;
};

// The CP932 bytes of the one character `sequence`, or "" when it has none.
std::string recordCharacter(Converter& toCp932, std::string_view sequence)
{
    if (sequence.size() == 1) return std::string(sequence);  // ASCII is the same in both
    char bytes[8];
    const char* in = sequence.data();
    size_t inLeft = sequence.size();
    char* out = bytes;
    size_t outLeft = sizeof bytes;
    if (!toCp932.ok() || !toCp932.convert(in, inLeft, out, outLeft) || inLeft != 0) return "";
    return std::string(bytes, out);
}

// The CP932 bytes of the one character `sequence`, or "?" when it has none.
std::string toRecordCharacter(Converter& toCp932, std::string_view sequence)
{
    std::string character = recordCharacter(toCp932, sequence);
    return character.empty() ? "?" : character;
}

}  // namespace

size_t MgUtf8SequenceLength(std::string_view text)
{
    if (text.empty()) return 0;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    }
    if (length == 0 || length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

std::string_view MgFieldText(const char* field, size_t fieldSize)
{
    return std::string_view(field, strnlen(field, fieldSize));
}

size_t MgNameFromUtf8(std::string_view utf8, char* field, size_t fieldSize, size_t maxBytes)
{
    if (fieldSize == 0) return 0;
    const size_t limit = std::min(maxBytes, fieldSize - 1);
    Converter toCp932(kRecordCharset, "UTF-8");
    std::string name;
    while (!utf8.empty() && utf8.front() != '\0') {
        const size_t length = MgUtf8SequenceLength(utf8);
        const std::string character =
            length == 0 ? "?" : toRecordCharacter(toCp932, utf8.substr(0, length));
        if (name.size() + character.size() > limit) break;
        name += character;
        utf8.remove_prefix(length == 0 ? 1 : length);  // a stray byte costs only itself
    }
    std::memset(field, 0, fieldSize);
    std::memcpy(field, name.data(), name.size());
    return name.size();
}

size_t MgCp932Size(std::string_view utf8)
{
    Converter toCp932(kRecordCharset, "UTF-8");
    size_t size = 0;
    while (!utf8.empty()) {
        const size_t length = MgUtf8SequenceLength(utf8);
        if (length == 0 || utf8.front() == '\0') return kMgNotCp932;
        const size_t bytes = recordCharacter(toCp932, utf8.substr(0, length)).size();
        if (bytes == 0) return kMgNotCp932;
        size += bytes;
        utf8.remove_prefix(length);
    }
    return size;
}

std::string MgNameToUtf8(const char* field, size_t fieldSize)
{
    const std::string_view text = MgFieldText(field, fieldSize);
    Converter toUtf8("UTF-8", kRecordCharset);
    std::string result;
    if (!toUtf8.ok()) {  // no converter installed: keep what is plain ASCII
        for (char c : text)
            result += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : kReplacementUtf8;
        return result;
    }
    const char* in = text.data();
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char buffer[64];
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        const bool converted = toUtf8.convert(in, inLeft, out, outLeft);
        const bool outputFull = !converted && errno == E2BIG;  // before append may touch errno
        result.append(buffer, out);
        if (!converted && !outputFull) {
            result += kReplacementUtf8;  // a byte that starts no CP932 character
            ++in;
            --inLeft;
        }
    }
    return result;
}
