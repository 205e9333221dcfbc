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

// Help goes to standard output with exit 0; misuse goes to standard error with exit 2.
int usage(FILE* out)
{
    // For example, a time of 12345 ms is stored as 4294967295 − 12345 = 4294954950.
    std::fprintf(out,
                 "usage: porotta-tool record show     print the current user's record as JSON\n"
                 "       porotta-tool record encode   364 raw bytes on stdin -> text on stdout\n"
                 "       porotta-tool record decode   text on stdin -> 364 raw bytes on stdout\n"
                 "       porotta-tool record clear-scores\n"
                 "                                    empty the high-score table of the current\n"
                 "                                    user's record, keeping the totals, the name\n"
                 "                                    and the stamp (a running game saves its own\n"
                 "                                    record when it ends)\n"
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
    // Exactly kMgInfoSize bytes are required; both shorter and longer input is refused.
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
    // The decoded length is checked before MgDecode writes into the fixed kMgInfoSize buffer.
    if (MgDecodedLength(text) != kMgInfoSize || !MgDecode(text, bytes, kMgInfoSize)) {
        std::fprintf(stderr,
                     "porotta-tool record decode: the text does not decode to a %d-byte "
                     "record\n",
                     kMgInfoSize);
        return 1;
    }
    // Raw bytes are written with no newline, so the output is byte for byte the record.
    std::fwrite(bytes, 1, sizeof bytes, stdout);
    return 0;
}

// What keeps the profile file from being read, in the player's words; empty
// for a readable regular file. Checked before reading, which would wait
// forever on a FIFO.
std::string profileFileProblem(const std::string& path)
{
    struct stat st {};
    // A stat failure other than a missing file reports the system error text.
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? path + " is missing" : path + ": " + std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return path + " is a folder, not a file";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file";
    // The file is opened only to learn whether it can be read, and is closed at once; the store
    // does the actual reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path + " can't be read: " + std::strerror(errno);
    ::close(fd);
    return {};
}

// The game names its own profile (title) and record value (product code).
bool describeGame(GameDescription& description)
{
    // The game object is deleted as soon as it has filled in the description. A null result is
    // reported by the caller as out of memory.
    const std::unique_ptr<CMgGame> game(klCreateGame());
    if (!game) return false;
    game->describe(description);
    return true;
}

// The record as the game would load it, with where it is kept; prints why
// not (prefixed with `command`) and gives the exit code otherwise.
struct StoredRecord {
    // The store stays empty until loadStored opens it. The record starts zeroed and is overwritten
    // only by a successful decode.
    std::optional<PlayerRecordStore> opened;
    std::string productCode;
    MgInfo record{};
};

int loadStored(const char* command, StoredRecord& stored)
{
    GameDescription game;
    if (!describeGame(game)) {
        std::fprintf(stderr, "porotta-tool record %s: out of memory\n", command);
        return 1;
    }
    // The game's own title picks which profile is opened.
    stored.opened = openPlayerRecordStore(game.title);
    if (!stored.opened) {
        std::fprintf(stderr, "porotta-tool record %s: this build has no desktop profile store\n",
                     command);
        // A build with no store exits with 2, while a missing or bad record exits with 1.
        return 2;
    }
    pq::ProfileStore& store = *stored.opened->store;
    stored.productCode = game.productCode;
    // The file, section and key joined into one string, used only in messages.
    const std::string where =
        stored.opened->location + " [" + kMgProfileSection + "] " + stored.productCode;
    if (const std::string problem = profileFileProblem(stored.opened->location); !problem.empty()) {
        std::fprintf(stderr, "porotta-tool record %s: no record is stored (%s)\n", command,
                     problem.c_str());
        return 1;
    }
    const std::optional<std::string> text =
        store.readProfileString(kMgProfileSection, stored.productCode);
    if (!text) {
        std::fprintf(stderr, "porotta-tool record %s: no record is stored (%s has no text value)\n",
                     command, where.c_str());
        return 1;
    }
    // Decodes straight over the bytes of stored.record, kMgInfoSize of them, once the length is
    // known to match.
    if (MgDecodedLength(*text) != kMgInfoSize ||
        !MgDecode(*text, reinterpret_cast<uint8_t*>(&stored.record), kMgInfoSize)) {
        std::fprintf(stderr,
                     "porotta-tool record %s: the stored text (%zu characters) in %s does not "
                     "decode to a %d-byte record; the game would start from the defaults\n",
                     command, text->size(), where.c_str(), kMgInfoSize);
        return 1;
    }
    return 0;
}

int show()
{
    StoredRecord stored;
    // Any nonzero code from loadStored is passed through unchanged.
    if (const int code = loadStored("show", stored); code != 0) return code;
    pq::ProfileStore& store = *stored.opened->store;
    // The stamp comes from a separate stamp file in the same store and may be absent, which shows
    // as null in the JSON.
    const RecordJsonContext context{
        stored.opened->location,
        store.readFileString(kMgStampFile, kMgStampSection, stored.productCode)};
    std::fputs(recordToJson(stored.record, context).c_str(), stdout);
    return 0;
}

int clearScores()
{
    StoredRecord stored;
    if (const int code = loadStored("clear-scores", stored); code != 0) return code;
    // The scores are cleared only in memory; nothing changes on disk until MgSaveRecord succeeds.
    MgClearScores(stored.record);
    if (!MgSaveRecord(*stored.opened->store, stored.productCode, stored.record)) {
        std::fprintf(stderr,
                     "porotta-tool record clear-scores: can't save the record (%s); the one "
                     "stored before is kept\n",
                     stored.opened->lastError().c_str());
        return 1;
    }
    std::printf("cleared the high-score table in %s\n", stored.opened->location.c_str());
    return 0;
}

}  // namespace

int pqToolRecord(int argc, char** argv)
{
    // main has already dropped the tool's own name, so argv[0] is "record", and every command here
    // takes no further argument.
    if (argc != 2) return usage(stderr);
    const std::string_view command = argv[1];
    if (command == "show") return show();
    if (command == "encode") return encode();
    if (command == "decode") return decode();
    if (command == "clear-scores") return clearScores();
    if (command == "-h" || command == "--help") return usage(stdout);
    return usage(stderr);
}
