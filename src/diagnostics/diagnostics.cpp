#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "platform/trace.h"

namespace {

constexpr size_t kErrorBufferSize = 256;
constexpr size_t kTraceBufferSize = 1024;

// Length of the longest prefix of text[0..length) that does not end inside a
// UTF-8 sequence, so a cut text still displays cleanly.
size_t utf8Boundary(const char* text, size_t length)
{
    size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end == 0) return length;
    const auto lead = static_cast<unsigned char>(text[end - 1]);
    const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return (length - (end - 1) >= need) ? length : end - 1;
}

// Formats into a fixed buffer; a longer result is cut on a character
// boundary. Returns the length kept.
size_t formatCutV(char* buffer, size_t size, const char* format, va_list args)
{
    const int wanted = std::vsnprintf(buffer, size, format, args);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    size_t kept = static_cast<size_t>(wanted) < size ? static_cast<size_t>(wanted) : size - 1;
    if (static_cast<size_t>(wanted) >= size) {
        kept = utf8Boundary(buffer, kept);
        buffer[kept] = '\0';
    }
    return kept;
}

[[gnu::format(printf, 3, 4)]] size_t formatCut(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const size_t kept = formatCutV(buffer, size, format, args);
    va_end(args);
    return kept;
}

}  // namespace

pq::GameWindow* klGameWindow = nullptr;
klErrorHooks klErrorHook;

int klError(const char* routine, const char* message)
{
    char text[kErrorBufferSize];
    formatCut(text, sizeof text, "%s : %s", routine ? routine : "", message ? message : "");

    if (klErrorHook.blankGameArea) klErrorHook.blankGameArea();
    if (klGameWindow) {
        klGameWindow->messageBox(text, "Error", pq::BoxIcon::Warning);
        klGameWindow->postMessage(pq::Message{klGameWindow, pq::msg::Close, 0, 0});
    } else {
        std::fprintf(stderr, "%s\n", text);  // no window to own the box yet
    }
    if (klErrorHook.quitProgram) klErrorHook.quitProgram();
    return 0;
}

int klTrace(const char* format, ...)
{
    char line[kTraceBufferSize];
    va_list args;
    va_start(args, format);
    const size_t kept = formatCutV(line, sizeof line, format ? format : "", args);
    va_end(args);
    pq::trace("%s", line);
    return static_cast<int>(kept);
}
