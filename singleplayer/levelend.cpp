/*
 * Compares a finished time-attack run with the selected map's record and, when the record was
 * beaten, asks for a name and stores the result. Entering takes the run from the time attack and
 * rates its medal; key events edit the name; leaving by Return or Escape stores the record before
 * the screen changes. The medal reaches the record list at once, but the time and holder wait for
 * storeRecord, which is what lets draw show the old record time beside the new one.
 */
#include "singleplayer/levelend.h"

#include <cstdio>
#include <cstring>

#include "engine/draw2d.h"
#include "engine/gl.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/textures.h"
#include "engine/video.h"
#include "singleplayer/ghost.h"
#include "singleplayer/records.h"
#include "singleplayer/timeattack.h"

// The limits are tested from gold down, so a run that meets several earns the best one, and a run
// exactly on a limit earns it. With limits 60000, 70000 and 80000 a run of 70000 gives 1; with
// gold at 0 even a run of 50000 gives 1, since the unset limit is passed over.
int medalFor(int32_t runMs, int32_t goldMs, int32_t silverMs, int32_t bronzeMs) {
    if (goldMs != 0 && runMs <= goldMs) return 0;
    if (silverMs != 0 && runMs <= silverMs) return 1;
    if (bronzeMs != 0 && runMs <= bronzeMs) return 2;
    return -1;
}

// Each part of the record is made signed before the subtraction, so a slower run gives a negative
// result instead of wrapping round. A record of 83450 (1:23.450) against a run of 1:25.100 gives
// 350 + 0 - 2000 = -1650.
int32_t recordDifference(uint32_t recordMs, const RunResult& run) {
    int32_t part = static_cast<int32_t>(recordMs % 1000u) - run.msPart;
    int32_t minutes = static_cast<int32_t>(recordMs / 60000u) - run.minutes;
    int32_t seconds = static_cast<int32_t>(recordMs / 1000u % 60u) - run.seconds;
    return part + minutes * 60000 + seconds * 1000;
}

// The name must be terminated on entry and stays so. The longest result is 16 characters, so the
// buffer needs at least 17 bytes. The range is tested on the masked byte: 0x141 becomes 0x41 and
// is appended, while 0, from a key without a character, is refused.
bool appendNameChar(char* name, unsigned unicode) {
    size_t length = std::strlen(name);
    unsigned c = unicode & 0xffu;
    if (length > 15 || c < 32 || c > 125) return false;
    name[length] = static_cast<char>(c);
    name[length + 1] = 0;
    return true;
}

LevelEnd::LevelEnd() { std::memset(playerName, 0, sizeof playerName); }

LevelEnd::~LevelEnd() { freeMapRecords(); }

// The medal is rated for every run, but only a new record passes it on to the list, so a slower
// run leaves the stored medal alone.
void LevelEnd::takeRun(const RunResult& result) {
    run = result;
    medal = medalFor(run.runTime(), run.goldMs, run.silverMs, run.bronzeMs);
    MapRecord* record = selectedRecord();
    if (run.newRecord && record) record->medal = medal;
}

void LevelEnd::enter() {
    glDisable(GL_LIGHTING);
    // Without this the name typed after an earlier record would still stand in the entry line.
    std::memset(playerName, 0, sizeof playerName);
    if (screens[ScreenTimeAttack]) takeRun(static_cast<TimeAttack*>(screens[ScreenTimeAttack])->runResult());
}

// Both ways out of the screen come through here. The old time is overwritten, so draw can no
// longer show it afterwards.
void LevelEnd::storeRecord() {
    MapRecord* record = selectedRecord();
    if (!run.newRecord || !record) return;
    record->recordTimeMs = run.totalMs;
    std::memset(record->holder, 0, sizeof record->holder);
    size_t length = std::strlen(playerName);
    // One byte of holder is kept back: the field was zeroed just before, so even a shortened name
    // stays terminated.
    if (length > sizeof record->holder - 1) length = sizeof record->holder - 1;
    std::memcpy(record->holder, playerName, length);
    record->medal = medal;
    // The ghost belongs to the stored record: while "highscore.hsc" keeps
    // the old record (a failed or refused save), the old ghost file stays
    // with it, and the new record and its ghost are held in memory.
    saveNewRecord();
}

int LevelEnd::handleEvent(SDL_Event event, SDL_keysym key) {
    if (event.type != SDL_KEYDOWN) return 0;
    switch (key.sym) {
    case SDLK_RETURN:
        // Stored before the switch, so that the record list already holds the new time when the
        // next screen takes over.
        storeRecord();
        switchScreen(ScreenTimeAttack);
        break;
    case SDLK_ESCAPE:
        storeRecord();
        switchScreen(ScreenMapSel);
        break;
    case SDLK_BACKSPACE: {
        size_t length = std::strlen(playerName);
        if (length > 0) playerName[length - 1] = 0;
        break;
    }
    // Every other key lands here, cursor and function keys too; appendNameChar does the filtering.
    default: appendNameChar(playerName, key.unicode); break;
    }
    return 0;
}

void LevelEnd::draw() {
    const int W = settings[SetWidth];
    const int H = settings[SetHeight];
    MapRecord* record = selectedRecord();
    // Without a selected record NoRecordMs takes its place, both in the time shown and in the
    // difference.
    uint32_t r = record ? record->recordTimeMs : NoRecordMs;
    if (run.newRecord && record) record->medal = medal;

    glColor3f(0.7f, 0.7f, 0.7f);
    drawBackground(TexSpace1, 0);
    glColor3f(1, 1, 1);

    if (run.newRecord) {
        drawTitleBand(int(0.206f * W), int(0.845f * H), int(0.906f * W), int(0.902f * H), 0.77f, 0.84f, 0, 1, 0);
    } else {
        drawTitleBand(int(0.16f * W), int(0.842f * H), int(0.86f * W), int(0.932f * H), 0.66f, 0.76f, 1, 0, 0);
    }

    TimeParts rec = splitTime(r);
    char line[160];
    // Record minus run: positive when the run was faster. The losing branch below negates it, so a
    // record of 60000 and a run of 61500 give -1500 here and 1500 on the screen.
    int32_t diff = recordDifference(r, run);
    if (run.newRecord) {
        if (medal == 0) drawText(int(0.307 * W), int(0.75 * H), "You won a GOLD medal!", 1.2f, 1, 0.85f, 0);
        else if (medal == 1) drawText(int(0.31 * W), int(0.75 * H), "You won a SILVER medal!", 1.1f, 0.7f, 0.7f, 0.7f);
        else if (medal == 2) drawText(int(0.327 * W), int(0.75 * H), "You won a BRONZE medal!", 1.0f, 0.5f, 0.3f, 0.3f);
        // The division cuts milliseconds to hundredths without rounding: 457 is shown as 45.
        std::snprintf(line, sizeof line, "Your time was:       %2d:%02d:%02d", run.minutes, run.seconds,
                      run.msPart / 10);
        drawText(int(0.197 * W), int(0.65 * H), line, 1.0f, 1, 1, 1);
        std::snprintf(line, sizeof line, "Old record time was: %2d:%02d:%02d", int(rec.minutes), int(rec.seconds),
                      int(rec.hundredths));
        drawText(int(0.197 * W), int(0.586 * H), line, 1.0f, 1, 1, 1);
        std::snprintf(line, sizeof line, "That's a difference of %d milliseconds.", diff);
        drawText(int(0.197 * W), int(0.495 * H), line, 1.0f, 1, 1, 1);
        std::snprintf(line, sizeof line, "Enter your name: %s", playerName);
        drawText(int(0.197 * W), int(0.4 * H), line, 1.0f, 1, 1, 1);
        drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 0, 1, 0);
    } else {
        std::snprintf(line, sizeof line, "Your time was:  %2d:%02d:%02d", run.minutes, run.seconds, run.msPart / 10);
        drawText(int(0.198 * W), int(0.65 * H), line, 1.0f, 1, 1, 1);
        std::snprintf(line, sizeof line, "Record time is: %2d:%02d:%02d  by %s", int(rec.minutes), int(rec.seconds),
                      int(rec.hundredths), record ? record->holder : "");
        drawText(int(0.198 * W), int(0.586 * H), line, 1.0f, 1, 1, 1);
        std::snprintf(line, sizeof line, "That's a difference of %d milliseconds.", -diff);
        drawText(int(0.198 * W), int(0.521 * H), line, 1.0f, 1, 1, 1);
        drawFrame(int(0.029 * W), int(0.82 * H), int(0.941 * W), int(0.651 * H), 1, 0, 0);
    }
}

void LevelEnd::update(int) {}
