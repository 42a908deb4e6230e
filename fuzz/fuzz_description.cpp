// Fuzz target of the campaign description reader: any "description.txt"
// gives an entry that starts with the folder name, stays within its buffer,
// and, when the file holds no '#' and no NUL, splits into exactly the six
// fields with each value within its read's limit.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "common.h"
#include "singleplayer/singleplcsel.h"

namespace {
SinglePlCSel* list = nullptr;
const size_t limits[6] = {16, 31, 4, 15, 15, 170};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterPrivateDir();
    mkdir("maps", 0755);
    mkdir("maps/fuzzcamp", 0755);
    list = new SinglePlCSel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("maps/fuzzcamp/description.txt", data, size);
    if (scanCampaigns(list) != 1) fuzz::fail("the campaign folder is not listed");
    const char* entry = list->campaignEntries[0];
    fuzz::check(std::memchr(entry, 0, CampaignEntrySize) != nullptr, "an entry without its terminator");
    fuzz::check(std::strncmp(entry, "fuzzcamp#", 9) == 0, "the entry does not start with the folder");
    const bool plain = !std::memchr(data, '#', size) && !std::memchr(data, 0, size);
    if (plain) {
        const char* last = std::strrchr(entry, '#');
        fuzz::check(last && last[1] == 0, "the entry does not end in its closing '#'");
        int hashes = 0;
        for (const char* p = entry; *p; ++p) hashes += *p == '#';
        fuzz::check(hashes == 6, "not six separators");
        char fields[6][CampaignEntrySize];
        fuzz::check(splitEntry(entry, fields, 6) == 6, "not six fields");
        for (int i = 0; i < 6; ++i) fuzz::check(std::strlen(fields[i]) <= limits[i], "a value beyond its read");
    }
    return 0;
}
