// The line a second start sends the running copy: what is a request, which
// tokens pass, and that what the sender writes is read back as sent.
#include <gtest/gtest.h>

#include "shell/activate_request.h"

namespace {

struct RequestCase {
    std::string line;
    std::optional<std::string> token;
};

class ActivateRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ActivateRequest, IsReadAsExpected)
{
    EXPECT_EQ(GetParam().token, mgParseActivateRequest(GetParam().line));
}

const std::optional<std::string> kNoRequest;

INSTANTIATE_TEST_SUITE_P(
    Lines, ActivateRequest,
    ::testing::Values(RequestCase{"activate\n", ""},
                      RequestCase{"activate kde-1234_TIME5.6\n", "kde-1234_TIME5.6"},
                      RequestCase{" \tactivate  token \r\n", "token"},
                      // not a single printable word: forward, without the token
                      RequestCase{"activate two words\n", ""}, RequestCase{"activate t\x01k\n", ""},
                      RequestCase{"activate \xE3\x81\x82\n", ""},
                      // no request at all
                      RequestCase{"", kNoRequest}, RequestCase{"\n", kNoRequest},
                      RequestCase{"activated token\n", kNoRequest},
                      RequestCase{"ACTIVATE\n", kNoRequest},
                      RequestCase{"quit activate\n", kNoRequest},
                      RequestCase{"activate " + std::string(kMgMaxActivateRequest, 'a') + "\n",
                                  kNoRequest}));

TEST(ActivateRequestLine, WhatTheSenderWritesIsReadBackAsSent)
{
    for (const std::string token : {"", "x", "kde-1234_TIME5.6", "0123456789abcdef"}) {
        const std::string line = mgActivateRequest(token);
        EXPECT_EQ('\n', line.back());
        EXPECT_EQ(token, mgParseActivateRequest(line).value_or("(none)")) << line;
    }
}

}  // namespace
