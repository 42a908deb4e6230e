/*
 * Turns a plan's text into an ordered list of actions and plays it back as key events, one
 * beforeUpdate call per step. Each call first settles what earlier actions left running (a jump
 * key, a ball game, steering, braking) and then starts the actions that have come due. steering_
 * holds the one sideways key that steer, keep and bat share, and whoever changes it sends the old
 * key up before the new one goes down.
 */
#include "tests/support/plan_driver.h"

#include <fstream>
#include <sstream>

#include "engine/settings.h"
#include "singleplayer/opponents.h"

namespace vt {

bool readPlan(const std::string& path, std::vector<PlanAction>& plan, std::vector<std::string>* comments,
              std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (line[0] == '#') {
            if (comments) comments->push_back(line);
            continue;
        }
        std::istringstream words(line);
        PlanAction a;
        std::string condition;
        words >> condition >> a.at >> a.what;
        a.byStep = condition == "step";
        bool known = a.what == "hold" || a.what == "release" || a.what == "jump" || a.what == "free" ||
                     a.what == "keep" || a.what == "steer" || a.what == "brake" || a.what == "bat";
        if (a.what == "hold" || a.what == "release" || a.what == "bat") words >> a.key;
        else if (a.what != "jump" && a.what != "free") words >> a.value;
        // A missing or non-numeric field leaves the stream failed, so this one test covers the
        // reads above. Actions from earlier lines stay in plan when it returns false.
        if (!words || !known || (condition != "step" && condition != "z")) {
            if (error) *error = path + ":" + std::to_string(number) + ": not a plan action";
            return false;
        }
        plan.push_back(a);
    }
    return true;
}

int planKey(int set, const std::string& word) {
    const int base = set == 1 ? SetForward1 : SetForward2;
    const char* words[] = {"forward", "backward", "right", "left", "jump"};
    // Relies on the settings of a set lying consecutively in the order of words: "right" is index
    // 2, so it reads base + 2.
    for (int i = 0; i < 5; ++i)
        if (word == words[i]) return settings[base + i];
    return -1;
}

std::string batKey(const Craft& craft, const std::string& spin) {
    if (!ball) return "";
    // Spin takes precedence over lining up. With the craft at z 2000, an approaching ball gets the
    // spin key once its z is below 3050.
    if (ball->vz < 0 && ball->pos.z < craft.z + 1050 && spin != "none") {
        // Left spin lowers vx: "away" curves the ball away from the paddle.
        if (spin == "away") return paddleX > ball->pos.x ? "left" : "right";
        return spin;
    }
    if (ball->pos.x > craft.x + 150) return "left";
    if (ball->pos.x < craft.x - 150) return "right";
    return "";
}

PlanDriver::PlanDriver(std::vector<PlanAction> plan, Send send, bool mirrorX, int mirrorAxis)
    : plan_(std::move(plan)), send_(std::move(send)), mirror_(mirrorX), axis_(mirrorAxis) {}

std::string PlanDriver::side(const std::string& key) const {
    if (!mirror_) return key;
    if (key == "left") return "right";
    if (key == "right") return "left";
    return key;
}

void PlanDriver::beforeUpdate(int step, const Craft& c) {
    // Steering compares world x with the (mirrored) target, so its keys are
    // the world's: left raises x.
    if (jumpHeld_) {
        // The jump key stays down for one update. Letting go before the action loop lets a jump
        // due in this same call count as a new press.
        send_(step, false, "jump");
        jumpHeld_ = false;
    }
    if (!batSpin_.empty()) {
        // The ball game: the bat's key, until the game is over.
        batStarted_ = batStarted_ || ball != nullptr;
        const std::string want = batKey(c, batSpin_);
        if (want != steering_) {
            if (!steering_.empty()) send_(step, false, steering_);
            steering_ = want;
            if (!steering_.empty()) send_(step, true, steering_);
        }
        // Returning here holds back the later actions, both before a ball appears and while it is
        // in play. Once it is gone, batKey has already given no key, so nothing stays held.
        if (!batStarted_ || ball) return;
        batSpin_.clear();
        batStarted_ = false;
    }
    // A steer is done once, stopping 60 short: for target 1000, "left" is let go at x 940.
    if (!keeping_ && !steering_.empty() &&
        ((steering_ == "left" && c.x >= steerTarget_ - 60) || (steering_ == "right" && c.x <= steerTarget_ + 60))) {
        send_(step, false, steering_);
        steering_.clear();
    }
    if (keeping_) {
        // For target 1000, left is held below 750, right above 1250, and nothing between; this
        // goes on until free, steer or bat ends it.
        std::string want = c.x < steerTarget_ - 250 ? "left" : c.x > steerTarget_ + 250 ? "right" : "";
        if (want != steering_) {
            if (!steering_.empty()) send_(step, false, steering_);
            steering_ = want;
            if (!steering_.empty()) send_(step, true, steering_);
        }
    }
    if (braking_ && c.f_speed <= brakeTo_) {
        send_(step, false, "backward");
        braking_ = false;
    }
    // Several actions can start in one call, but strictly in order: one whose condition already
    // holds still waits behind an earlier one that doesn't.
    while (next_ < plan_.size() && (plan_[next_].byStep ? step >= plan_[next_].at : c.z >= plan_[next_].at)) {
        const PlanAction& a = plan_[next_++];
        if (a.what == "hold") {
            send_(step, true, side(a.key));
        } else if (a.what == "release") {
            send_(step, false, side(a.key));
        } else if (a.what == "jump") {
            send_(step, true, "jump");
            jumpHeld_ = true;
        } else if (a.what == "free") {
            keeping_ = false;
            if (!steering_.empty()) send_(step, false, steering_);
            steering_.clear();
        } else if (a.what == "keep") {
            // No key is sent here; the keep block above picks it from the next call on, taking
            // over a key still held by a steer.
            keeping_ = true;
            steerTarget_ = target(a.value);
        } else if (a.what == "steer") {
            keeping_ = false;
            if (!steering_.empty()) send_(step, false, steering_);
            steering_.clear();
            steerTarget_ = target(a.value);
            if (c.x < steerTarget_ - 60) steering_ = "left";
            else if (c.x > steerTarget_ + 60) steering_ = "right";
            if (!steering_.empty()) send_(step, true, steering_);
        } else if (a.what == "bat") {
            keeping_ = false;
            if (!steering_.empty()) send_(step, false, steering_);
            steering_.clear();
            batSpin_ = a.key;
            batStarted_ = ball != nullptr;
            // Leaves the rest of the plan for after the game; the bat's first key comes with the
            // next call.
            return;
        } else if (a.what == "brake") {
            brakeTo_ = a.value;
            braking_ = true;
            send_(step, true, "backward");
        }
    }
}

}  // namespace vt
