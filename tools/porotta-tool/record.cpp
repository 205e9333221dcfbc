// porotta-tool record: look at the player record the game keeps, and turn raw
// record bytes into the stored text form and back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "record/record_json.h"
#include "record/record_store.h"
#include "records/records.h"
#include "runtime/runtime.h"
#include "subcommands.h"

namespace {

int usage(FILE* out)
{
    std::fprintf(out,
                 "usage: porotta-tool record show     print the current user's record as JSON\n"
                 "       porotta-tool record encode   364 raw bytes on stdin -> text on stdout\n"
                 "       porotta-tool record decode   text on stdin -> 364 raw bytes on stdout\n"
                 "A score's \"value\" is 4294967295 minus its time in milliseconds (larger is "
                 "better).\n");
    return out == stdout ? 0 : 2;
}

std::string readAll(FILE* in)
{
    std::string data;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) data.append(buffer, got);
    return data;
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && std::strchr(" \t\r\n", text.back()) != nullptr) text.remove_suffix(1);
    return text;
}

int encode()
{
    const std::string bytes = readAll(stdin);
    if (bytes.size() != size_t(kMgInfoSize)) {
        std::fprintf(stderr, "porotta-tool record encode: expected %d bytes, got %zu\n",
                     kMgInfoSize, bytes.size());
        return 1;
    }
    const std::string text = MgEncode(reinterpret_cast<const uint8_t*>(bytes.data()), kMgInfoSize);
    std::printf("%s\n", text.c_str());
    return 0;
}

int decode()
{
    const std::string input = readAll(stdin);
    const std::string_view text = withoutTrailingBlanks(input);
    uint8_t bytes[kMgInfoSize];
    if (MgDecodedLength(text) != kMgInfoSize || !MgDecode(text, bytes, kMgInfoSize)) {
        std::fprintf(stderr,
                     "porotta-tool record decode: the text does not decode to a %d-byte "
                     "record\n",
                     kMgInfoSize);
        return 1;
    }
    std::fwrite(bytes, 1, sizeof bytes, stdout);
    return 0;
}

// What keeps the profile file from being read, in the player's words; empty
// for a readable regular file. Checked before reading, which would wait
// forever on a FIFO.
std::string profileFileProblem(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? path + " is missing" : path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path + " can't be read: " + std::strerror(errno);
    ::close(fd);
    return {};
}

// The game names its own profile (title) and record value (product code).
bool describeGame(GameDescription& description)
{
    const std::unique_ptr<CMgGame> game(klCreateGame());
    if (!game) return false;
    game->describe(description);
    return true;
}

int show()
{
    GameDescription game;
    if (!describeGame(game)) {
        std::fprintf(stderr, "porotta-tool record show: out of memory\n");
        return 1;
    }
    std::optional<PlayerRecordStore> opened = openPlayerRecordStore(game.title);
    if (!opened) {
        std::fprintf(stderr, "porotta-tool record show: this build has no desktop profile store\n");
        return 2;
    }
    pq::ProfileStore& store = *opened->store;
    const std::string& productCode = game.productCode;
    const std::string where = opened->location + " [" + kMgProfileSection + "] " + productCode;
    if (const std::string problem = profileFileProblem(opened->location); !problem.empty()) {
        std::fprintf(stderr, "porotta-tool record show: no record is stored (%s)\n",
                     problem.c_str());
        return 1;
    }
    const std::optional<std::string> text = store.readProfileString(kMgProfileSection, productCode);
    if (!text) {
        std::fprintf(stderr,
                     "porotta-tool record show: no record is stored (%s has no text value)\n",
                     where.c_str());
        return 1;
    }
    MgInfo record;
    if (MgDecodedLength(*text) != kMgInfoSize ||
        !MgDecode(*text, reinterpret_cast<uint8_t*>(&record), kMgInfoSize)) {
        std::fprintf(stderr,
                     "porotta-tool record show: the stored text (%zu characters) in %s does not "
                     "decode to a %d-byte record; the game would start from the defaults\n",
                     text->size(), where.c_str(), kMgInfoSize);
        return 1;
    }
    const RecordJsonContext context{
        opened->location, store.readFileString(kMgStampFile, kMgStampSection, productCode)};
    std::fputs(recordToJson(record, context).c_str(), stdout);
    return 0;
}

}  // namespace

int pqToolRecord(int argc, char** argv)
{
    if (argc != 2) return usage(stderr);
    const std::string_view command = argv[1];
    if (command == "show") return show();
    if (command == "encode") return encode();
    if (command == "decode") return decode();
    if (command == "-h" || command == "--help") return usage(stdout);
    return usage(stderr);
}
