// The ball game on a launcher block: the serve, the bounces off the
// launcher's side faces and the level's blocks, the computer paddle with its
// three variants, the player's bat, the spin and the result.
//
// The court is the launcher L: its +x face L.x and -x face L.minX are the
// walls, the paddle stands at z = L.endY, and L.endZ picks the paddle's
// variant (0 Easy, 1 Medium, 2 Hard; any other moves as Hard and gives no
// spin). The ball moves in a horizontal plane and meets every block whose
// x/z footprint it crosses, whatever the block's height.
#include <cmath>
#include <cstdlib>

#include "engine/gamestate.h"
#include "engine/settings.h"
#include "engine/soundids.h"
#include "engine/utility.h"
#include "singleplayer/opponents.h"
#include "singleplayer/single.h"

namespace {
using Wide = long long;

// A block's footprint at its current place.
struct Footprint {
    Wide x, minX, z, farZ;
};
Footprint footprint(const Block& b) {
    const Vec3 p = moverPosition(b);
    return {p.x, Wide(p.x) - b.sizeX, p.z, Wide(p.z) + b.sizeZ};
}

void pong() { opponentSounds().sound(SndPong1, -1); }

// The ball game is over: no ball, no paddle, and the player free again once
// it has left the launcher.
void endBallGame(Craft& player) {
    delete ball;
    ball = nullptr;
    paddleX = -1000;
    player.campaign().specialState = BallGameOver;
}
}  // namespace

void spawnBall(LevelObject* slot) {
    if (ball || !slot || !slot->block) return;
    const Block& b = *slot->block;
    Ball* made = new Ball();
    made->pos = Vec3{b.endX, narrow(Wide(b.y) + 200), narrow(Wide(b.endY) - 700)};
    for (Vec3& t : made->trail) t = made->pos;
    made->launcher = slot;
    ball = made;
    paddleX = b.endX;
}

void bounceBallOffBlock(LevelObject* slot) {
    if (!ball || !slot || !slot->block || slot == ball->launcher) return;
    const Footprint b = footprint(*slot->block);
    Ball& o = *ball;
    const Vec3 t0 = o.trail[0];
    if (b.x >= Wide(o.pos.x) - 199 && b.x < Wide(t0.x) - 199 && Wide(o.pos.z) - 200 <= b.farZ &&
        b.z <= Wide(o.pos.z) + 200) {
        o.vx = -o.vx;
        o.pos.x = narrow(b.x + 200);
        pong();
    }
    if (b.minX <= Wide(o.pos.x) + 199 && b.minX > Wide(t0.x) + 199 && Wide(o.pos.z) - 200 <= b.farZ &&
        b.z <= Wide(o.pos.z) + 200) {
        o.vx = -o.vx;
        o.pos.x = narrow(b.minX - 200);
        pong();
    }
    if (b.z <= Wide(o.pos.z) + 199 && b.z > Wide(t0.z) + 199 && b.x >= Wide(o.pos.x) - 200 &&
        b.minX <= Wide(o.pos.x) + 200) {
        o.vz = -o.vz;
        o.pos.z = narrow(b.z - 200);
        pong();
    }
    // The far face turns the ball's +z side, and puts it back 200 inside.
    if (Wide(o.pos.z) + 200 < b.farZ && b.farZ <= Wide(t0.z) + 200 && b.x >= Wide(o.pos.x) - 200 &&
        b.minX <= Wide(o.pos.x) + 200) {
        o.vz = -o.vz;
        o.pos.z = narrow(b.farZ - 200);
        pong();
    }
}

int predictBallX(const LevelView& level, int launcherIndex, int steps) {
    if (!ball || !ball->launcher || !ball->launcher->block) return 0;
    const Ball& o = *ball;
    const Wide bx = o.pos.x, bz = o.pos.z;
    Wide qx = bx + Wide(steps) * o.vx, qz = bz + Wide(steps) * o.vz;
    for (int i = launcherIndex + 1; i < level.count(); ++i) {
        const Block* block = level.block(i);
        if (!block) continue;
        const Footprint b = footprint(*block);
        if (b.x >= qx - 199 && b.x < bx - 200 && qz - 200 <= b.farZ && b.z <= qz + 200) qx = 2 * b.x - qx + 200;
        if (b.minX <= qx + 199 && b.minX > bx + 200 && qz - 200 <= b.farZ && b.z <= qz + 200)
            qx = 2 * b.minX - qx - 200;
        if (b.z <= qz + 199 && b.z > bz + 200 && b.x >= qx - 200 && b.minX <= qx + 200) qz = 2 * b.z - qz - 200;
        if (qz + 200 < b.farZ && bz + 199 >= b.farZ && b.x >= qx - 200 && b.minX <= qx + 200)
            qz = 2 * b.farZ - qz - 200;
    }
    const Block& l = *o.launcher->block;
    const Wide lx = l.x, lMinX = Wide(l.x) - l.sizeX;
    if (qx + 199 >= lx) qx = 2 * lx - qx - 200;
    else if (qx - 199 <= lMinX) qx = 2 * lMinX - qx + 200;
    return narrow(qx);
}

void stepBallGame(Craft* player, const ModeLevel& level) {
    if (!ball) return;
    level.check();
    const LevelView& view = level.view();
    // 1. The blocks of the level, before the move.
    int launcherIndex = -1;
    for (int i = 0; i < view.count() && ball; ++i) {
        LevelObject* slot = view.slot(i);
        if (slot == ball->launcher) launcherIndex = i;
        bounceBallOffBlock(slot);
    }
    Ball& o = *ball;
    if (!o.launcher || !o.launcher->block) return;
    const Block& l = *o.launcher->block;
    const Wide lx = l.x, lMinX = Wide(l.x) - l.sizeX, paddleZ = l.endY;
    StepSource& source = opponentSource();

    // 2. The trail, and the move.
    for (int i = 4; i >= 1; --i) o.trail[i] = o.trail[i - 1];
    o.trail[0] = o.pos;
    o.pos.x = narrow(Wide(o.pos.x) + o.vx);
    o.pos.y = narrow(Wide(o.pos.y) + o.vy);
    o.pos.z = narrow(Wide(o.pos.z) + o.vz);

    // 3. The serve, toward the player, 20 to one side.
    if (o.vx == 0 && o.vy == 0 && o.vz == 0) {
        o.vz = -200;
        o.vx = source.ticks() % 2 == 1 ? -20 : 20;
    }

    // 4. The paddle.
    const int variant = l.endZ;
    int moved = 0;  // -1 toward -x, 1 toward +x
    auto movePaddle = [&](int by) {
        paddleX = narrow(Wide(paddleX) + by);
        moved = by < 0 ? -1 : 1;
    };
    const Wide bx = o.pos.x;
    if (variant == 0) {
        if (bx + 182 < paddleX) movePaddle(-81);
        else if (paddleX < bx - 182) movePaddle(81);
    } else if (variant == 1) {
        const float dist = std::fabs(static_cast<float>(paddleZ - o.pos.z));
        const Wide aim = dist > 3000.0f && o.spin == 0 ? predictBallX(view, launcherIndex, 10) : bx;
        if (aim + 120 < paddleX) movePaddle(-95);
        else if (paddleX < aim - 120) movePaddle(95);
    } else {
        const float dist = std::fabs(static_cast<float>(paddleZ - o.pos.z));
        const Wide aim = dist > 2000.0f ? predictBallX(view, launcherIndex, 20) : bx;
        const float tolerance = 110.0f + dist / 350.0f;
        if (static_cast<float>(paddleX) > static_cast<float>(aim) + tolerance) movePaddle(-97);
        else if (static_cast<float>(paddleX) < static_cast<float>(aim) - tolerance) movePaddle(97);
    }

    // 5. The side walls.
    if (Wide(o.pos.x) + 199 >= lx) {
        o.vx = -o.vx;
        pong();
        if (o.pos.x > lx && o.vx >= -9 && o.vx <= 9) o.vx = -10;
        o.pos.x = narrow(lx - 200);
    }
    if (Wide(o.pos.x) - 199 <= lMinX) {
        o.vx = -o.vx;
        pong();
        if (o.pos.x < lMinX && o.vx >= -9 && o.vx <= 9) o.vx = 10;
        o.pos.x = narrow(lMinX + 200);
    }

    // 6. The paddle's return, with its spin.
    if ((Wide(o.pos.z) + 199 >= paddleZ - 250 || Wide(o.pos.z) + o.vz + 200 >= paddleZ - 249) &&
        Wide(o.pos.x) + 199 >= Wide(paddleX) - 450 && Wide(o.pos.x) - 199 <= Wide(paddleX) + 450) {
        o.vz = -o.vz;
        o.pos.z = narrow(paddleZ - 450);
        pong();
        if (variant == 0) {
            if (o.spin != 0 && std::abs(o.vx) > 20) o.vx = static_cast<int32_t>(o.vx / 1.7);
            if (source.ticks() % 3 != 0) o.spin = 0;
        } else if (variant == 1) {
            if (o.spin >= -1 && o.spin <= 1) {
                if (moved > 0) o.spin += 1;
                else if (moved < 0) o.spin -= 1;
            }
            if (o.spin > 2) o.spin -= 1;
            else if (o.spin < -2) o.spin += 1;
        } else if (variant == 2) {
            if (source.ticks() % 3 != 0) {
                if (moved > 0 && o.spin <= 4) o.spin += 1;
                else if (moved < 0 && o.spin >= -4) o.spin -= 1;
            }
        }
    }

    // 7. The player's bat, with its spin from Left2 and Right2.
    const Wide px = player->x, pz = player->z;
    if ((Wide(o.pos.z) - 199 <= pz + 250 || pz + 249 >= Wide(o.pos.z) + o.vz - 200) &&
        Wide(o.pos.x) + 219 >= px - 450 && Wide(o.pos.x) - 219 <= px + 450) {
        o.vz = -o.vz;
        o.pos.z = narrow(pz + 450);
        pong();
        if (player->keyHeld(settings[SetLeft2]) && o.spin >= -4) o.spin -= 1;
        else if (player->keyHeld(settings[SetRight2]) && o.spin <= 4) o.spin += 1;
    }

    // 8. The spin curves the ball.
    if (o.spin != 0) o.vx += o.spin;

    // 9. Past the player: a life, or on the last one the level from its
    // start. Past the paddle: won.
    if (Wide(o.pos.z) <= pz + 49) {
        endBallGame(*player);
        SinglePlayerSlots s = player->campaign();
        if (s.lives == 1) {
            if (Single* mode = static_cast<Single*>(screens[ScreenSingle])) mode->reset();
        } else {
            s.lives -= 1;
        }
    } else if (Wide(o.pos.z) >= paddleZ - 49) {
        endBallGame(*player);
    }
}
