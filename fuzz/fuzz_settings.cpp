// Fuzz target of the settings reader: any "settings.ini" is read into a
// record that the game can use, and what the writer makes of it reads back
// to the same record and the same bytes.
#include <cstring>

#include "common.h"
#include "engine/options.h"
#include "engine/settings.h"
#include "engine/textures.h"

namespace {
const int StyleFolders = 3;

// The result of one read: the settings array and the bloom size, which is held in two variables
// outside that array and would otherwise escape the comparison.
struct Record {
    int values[SettingCount];
    int bloomW;
    int bloomH;
};

Record current() {
    Record r;
    std::memcpy(r.values, settings, sizeof r.values);
    r.bloomW = bloomWidth;
    r.bloomH = bloomHeight;
    return r;
}

bool same(const Record& a, const Record& b) {
    return std::memcmp(a.values, b.values, sizeof a.values) == 0 && a.bloomW == b.bloomW && a.bloomH == b.bloomH;
}

// Called after both reads. The key loop relies on the key settings lying side by side from
// SetForward1 to SetUse2. KeyStateCount itself is already out of range, as is a Style of 3 with
// three style folders.
void checkUsable() {
    for (int i = SetForward1; i <= SetUse2; ++i)
        fuzz::check(settings[i] >= 0 && settings[i] < KeyStateCount, "a key outside the key states");
    fuzz::check(settings[SetAnimSpeed] >= 1, "AnimSpeed divisor below 1");
    fuzz::check(settings[SetStyle] >= 0 && settings[SetStyle] < StyleFolders, "Style outside the style list");
    fuzz::check(settings[SetDrawDist] >= 100000, "Draw-Dist below its minimum");
    fuzz::check(settings[SetShadowDist] >= 5000, "Shadow-Dist below its minimum");
}

Options* optionsScreen = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterPrivateDir();
    // Gives the reader a style list of known length, matching the bound that checkUsable tests.
    styleCount = StyleFolders;
    optionsScreen = new Options();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeInput("settings.ini", data, size);
    // Neither value is what loadSettings must leave, so the check below passes only if the call
    // really resets the cursor and the key wait.
    optionsScreen->row = 5;
    optionsScreen->waitingForKey = true;
    optionsScreen->loadSettings();
    fuzz::check(optionsScreen->row == 1 && !optionsScreen->waitingForKey, "options cursor not reset");
    checkUsable();
    Record first = current();

    saveSettings();
    std::string written = fuzz::readWhole("settings.ini");
    fuzz::check(readSettingsFile(), "the written file is not found");
    checkUsable();
    fuzz::check(same(first, current()), "the written file reads back differently");

    // Equal records do not prove equal files, so the second save is compared byte for byte with
    // the first.
    saveSettings();
    fuzz::check(fuzz::readWhole("settings.ini") == written, "writing the record again gives other bytes");
    return 0;
}
