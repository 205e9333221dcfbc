/*
 * Tests the round tool's script parser, option parser and PNG encoder by calling them directly
 * instead of running the tool. Script text goes through a string stream to parseRoundScript,
 * options through a made-up argv to parseRoundOptions, and encoded pixels come back through the
 * decoder in round_tool.h. Failing cases check only how the error message begins, so the text
 * after that part may change.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "round/png_writer.h"
#include "round/round_options.h"
#include "round/round_script.h"
#include "round_tool.h"

namespace {

// Wraps the text in a stream so each test can pass a string literal; events and error are filled
// by the parser.
bool parse(const std::string& text, std::vector<RoundEvent>& events, std::string& error)
{
    std::istringstream in(text);
    return parseRoundScript(in, events, error);
}

TEST(RoundScript, ParsesEventsCommentsAndBlankLines)
{
    std::vector<RoundEvent> events;
    std::string error;
    ASSERT_TRUE(
        parse("# a round\n\n0 start\r\n16 move -5 32767\n  # indented comment\n16 down\n"
              "40 up\n41 rdown\n41 rup\n50 pause\n60 pause\n70 reset\n",
              events, error))
        << error;
    ASSERT_EQ(9u, events.size());
    EXPECT_EQ(RoundEventKind::Start, events[0].kind);
    EXPECT_EQ(3, events[0].line);
    EXPECT_EQ(RoundEventKind::Move, events[1].kind);
    // 32767 is accepted here, while 40000 and -32769 are rejected in the malformed cases below.
    EXPECT_EQ(-5, events[1].x);
    EXPECT_EQ(32767, events[1].y);
    // events[2] is the "16 down" event, which keeps the time of the move before it.
    EXPECT_EQ(16u, events[2].ms);
    EXPECT_EQ(RoundEventKind::Reset, events[8].kind);
    EXPECT_EQ(70u, events[8].ms);
}

TEST(RoundScript, MalformedLinesNameTheirLine)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"0 start\n5 jump\n", "line 2: unknown event 'jump'"},
        {"10 down\n\n# c\n9 up\n", "line 4: time 9 goes back before 10"},
        {"0 move 10\n", "line 1: move needs X and Y"},
        {"0 move\n", "line 1: move needs X and Y"},
        {"0 move 1 2 3\n", "line 1: unexpected text after move X Y"},
        {"0 move 40000 2\n", "line 1: coordinates must be whole numbers"},
        {"0 move -32769 2\n", "line 1: coordinates must be whole numbers"},
        {"0 move 1e3 2\n", "line 1: coordinates must be whole numbers"},
        {"99999999999999999999 start\n", "line 1: time '99999999999999999999'"},
        {"3600001 start\n", "line 1: time '3600001'"},
        {"-1 start\n", "line 1: time '-1'"},
        {"0x10 start\n", "line 1: time '0x10'"},
        {"12\n", "line 1: missing event"},
        {"0 down 5 5\n", "line 1: 'down' takes no coordinates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<RoundEvent> events;
        std::string error;
        EXPECT_FALSE(parse(c.script, events, error));
        // rfind with position 0 returns 0 only when the error starts with the expected text.
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
    }
}

// Every blank the word split knows also makes a line blank: a line of only a
// vertical tab or a form feed once crashed the parser.
TEST(RoundScript, EveryBlankCharacterSeparatesWordsAndBlanksLines)
{
    std::vector<RoundEvent> events;
    std::string error;
    ASSERT_TRUE(parse("\v\n\f\n \t\r\v\f\n0\vstart\n5\fmove\t1\r2\n\v# note\n", events, error))
        << error;
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(4, events[0].line);
    EXPECT_EQ(RoundEventKind::Move, events[1].kind);
    EXPECT_EQ(2, events[1].y);
}

// An error quotes a short, printable excerpt of the offending word.
TEST(RoundScript, ErrorsQuoteAShortEscapedExcerpt)
{
    const struct {
        std::string script;
        std::string error;
    } cases[] = {
        {std::string(1 << 20, '7') + " start\n",
         "line 1: time '" + std::string(32, '7') + "'... (1048576 bytes) is not"},
        {"0 \x1B[2Jx\\\n", "line 1: unknown event '\\x1B[2Jx\\x5C'"},
    };
    for (const auto& c : cases) {
        std::vector<RoundEvent> events;
        std::string error;
        EXPECT_FALSE(parse(c.script, events, error));
        EXPECT_EQ(0u, error.rfind(c.error, 0)) << error;
        // Even the megabyte-long word gives an error under 200 bytes.
        EXPECT_LT(error.size(), 200u);
    }
}

TEST(RoundOptions, ParsesEveryOption)
{
    const char* argv[] = {
        "round",    "--display-bits", "8",     "--trace=t.csv", "--frame", "1:a.png", "--frame",
        "30:b.png", "--sounds",       "s.txt", "--until-ms",    "500",     "-"};
    RoundOptions o;
    std::string error;
    // std::size counts all 13 entries, with the program name first; "--trace=t.csv" shows that a
    // value may also follow an equals sign.
    ASSERT_TRUE(parseRoundOptions(std::size(argv), const_cast<char**>(argv), o, error)) << error;
    EXPECT_EQ(8, o.displayBits);
    EXPECT_EQ("t.csv", o.tracePath);
    EXPECT_EQ("s.txt", o.soundsPath);
    ASSERT_EQ(2u, o.frames.size());
    EXPECT_EQ(30u, o.frames[1].step);
    EXPECT_EQ("b.png", o.frames[1].path);
    EXPECT_EQ(500u, o.untilMs.value_or(0));
    EXPECT_EQ("-", o.scriptPath);
}

TEST(RoundOptions, RejectsBadValues)
{
    // The last two cases give two outputs the same file, the second one through "./" before the
    // name.
    const std::vector<std::vector<const char*>> cases = {
        {"round", "--display-bits", "12", "s"},
        {"round", "--frame", "0:a.png", "s"},
        {"round", "--frame", "5", "s"},
        {"round", "--frame", "x:a.png", "s"},
        {"round", "--until-ms", "9999999999", "s"},
        {"round", "--trace", "", "s"},
        {"round", "--trace"},
        {"round", "--bogus", "s"},
        {"round"},
        {"round", "a", "b"},
        {"round", "--trace", "o.txt", "--sounds", "o.txt", "s"},
        {"round", "--frame", "1:f.png", "--frame", "9:./f.png", "s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size() > 1 ? c[1] : "(none)");
        RoundOptions o;
        std::string error;
        EXPECT_FALSE(
            parseRoundOptions(static_cast<int>(c.size()), const_cast<char**>(c.data()), o, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(RoundPng, EncodesPixelsThatDecodeBack)
{
    std::vector<uint32_t> pixels;
    // Multiplying by an odd constant and keeping 24 bits gives varied colours across all 75000
    // pixels.
    for (uint32_t i = 0; i < 300 * 250; ++i) pixels.push_back(i * 2654435761u & 0xFFFFFF);
    // The frame has 300 x 250 pixels, so the test checks the size and order of rows as well as the
    // colours.
    const roundtest::Picture p = roundtest::decodePng(encodePng(pixels, 300, 250));
    ASSERT_EQ(300, p.width);
    ASSERT_EQ(250, p.height);
    EXPECT_EQ(pixels, p.pixels);
}

}  // namespace
