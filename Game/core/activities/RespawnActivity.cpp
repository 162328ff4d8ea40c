/*
 * Plays a respawn as three states: FadingOut darkens a full-screen overlay, Loading waits on a
 * region loader, and FadingIn clears the overlay again. Update drives it all each frame, advancing
 * the loader, the loading pie and the overlay alpha before it steps the state; Render only draws
 * what Update left. On the local machine the dark phase also turns on teleport mode, switches
 * rendering off under its own reason and takes one sleep count, which RestoreScreen and the
 * destructor give back. Subclasses pick the loader in CreateLoader, which SetDestination calls
 * after storing the place and the player.
 */
#include "Game/core/activities/RespawnActivity.h"

#include <cmath>

#include "Engine/Engine.h"
#include "Engine/media/graphics/GraphicsCanvas.h"
#include "Engine/object/ObjectManager.h"
#include "Game/core/GameEngine.h"
#include "Game/core/activities/NetworkRegionLoader.h"

namespace GAME {

namespace {
constexpr float kClearAlpha = 0.0001f;
// Passed both when rendering is switched off and when it is switched back on, so the two calls
// pair up under one reason; the teleport activity passes a different value.
constexpr int kRespawnRenderingReason = 3;
}  // namespace

RespawnActivity::RespawnActivity()
    : pie("InGameUI/UI_LoadingArt_01.tex", "InGameUI/UI_LoadingArt_Grey01.tex") {}

RespawnActivity::~RespawnActivity() {
    // Cleared away mid-load (the game left play): the screen must not stay dark.
    if (screenTaken)
        RestoreScreen();
    // Paired with TakeSleepCount, which sets holdsSleepCount only once, so the engine's counter
    // drops by exactly one however often TakeSleepCount ran.
    if (holdsSleepCount)
        if (GameEngine* root = gGameEngine)
            root->DecrementNeedsSleepCounter();
}

void RespawnActivity::SetDestination(const WorldVec3& where, std::uint32_t player) {
    destination = where;
    playerId = player;
    // CreateLoader ends in SetLoader, which registers with destination and playerId, so both must
    // be stored before this call.
    CreateLoader();
}

void RespawnActivity::SetLoader(std::unique_ptr<NetworkRegionLoaderBase> made) {
    loader = std::move(made);
    loader->Register(destination, playerId);
}

void RespawnActivity::AddStatisticText() {
    gEngine->AddStatisticText(GetLabel());
}

bool RespawnActivity::IsFinished() const {
    // Being in the fade-back state is not enough: the overlay must also have faded below the
    // visible threshold that Render uses.
    return state == FadingIn && currentAlpha < kClearAlpha;
}

void RespawnActivity::SetState(State next) {
    state = next;
    timer = 0;
}

void RespawnActivity::FadeToBlack() {
    pie.FadeIn();
    targetAlpha = 1.0f;
}

void RespawnActivity::FadeBack() {
    pie.FadeOut();
    targetAlpha = 0.0f;
    // Update runs UpdateFade before the state switch, so the next UpdateFade after this only
    // counts holdFrames down, and the overlay stays fully dark for one more frame before it starts
    // to clear.
    holdFrames = 1;
}

void RespawnActivity::TakeSleepCount() {
    if (holdsSleepCount)
        return;
    if (GameEngine* root = gGameEngine) {
        root->IncrementNeedsSleepCounter();
        holdsSleepCount = 1;
    }
}

void RespawnActivity::RestoreScreen() {
    screenTaken = 0;
    gEngine->SetTeleportMode(false);
    if (GameEngine* root = gGameEngine)
        root->SetRenderingEnabled(true, kRespawnRenderingReason);
}

void RespawnActivity::UpdateFade(int elapsedMs) {
    if (currentAlpha != targetAlpha && holdFrames <= 0) {
        // One full alpha unit per second: at 16 ms a frame the step is 0.016, so going from 1.0 to
        // 0.0 takes about 63 frames.
        const float step = static_cast<float>(elapsedMs) * 0.001f;
        // Snaps to the target when it is closer than one step, so alpha never overshoots past 0 or
        // 1.
        if (std::fabs(targetAlpha - currentAlpha) < step)
            currentAlpha = targetAlpha;
        else
            currentAlpha += currentAlpha < targetAlpha ? step : -step;
    }
    if (holdFrames > 0)
        --holdFrames;
}

void RespawnActivity::Update(int elapsedMs) {
    timer += elapsedMs;
    if (loader && loader->IsRegistered())
        loader->Update();
    pie.Update(elapsedMs);
    UpdateFade(elapsedMs);

    if (state != FadingIn && !Singleton<ObjectManager>::Get().GetObject(playerId)) {
        if (IsLocal()) {
            if (screenTaken)
                RestoreScreen();
            TakeSleepCount();
        }
        // Nobody is left to place: the load stops, and the id (a later player may be given it)
        // is free for that player's own loads and reports.
        if (loader)
            loader->Unregister();
        FadeBack();
        SetState(FadingIn);
        return;
    }

    switch (state) {
        case FadingOut:
            FadeToBlack();
            if (timer > kFadeOutMs) {
                if (IsLocal()) {
                    gEngine->SetTeleportMode(true);
                    if (GameEngine* root = gGameEngine)
                        root->SetRenderingEnabled(false, kRespawnRenderingReason);
                    screenTaken = 1;
                    TakeSleepCount();
                }
                SetState(Loading);
            }
            break;
        case Loading:
            // Runs once only; a missing loader counts as done at once.
            if (!loaded && (!loader || loader->IsDone())) {
                // The screen stays dark to the next whole second of loading.
                timer %= kLoadingCycleMs;
                loaded = 1;
                // Done on both sides: a next move of the player gets the reports.
                if (loader)
                    loader->Unregister();
            }
            if (loaded && timer >= kLoadingCycleMs) {
                if (IsLocal()) {
                    RestoreScreen();
                    FadeBack();
                    complete = 1;
                } else {
                    FadeBack();
                }
                SetState(FadingIn);
            }
            break;
        case FadingIn:
            break;
    }
}

void RespawnActivity::Render(GraphicsCanvas& canvas) const {
    if (!IsLocal())
        return;
    const float width = canvas.GetWidth();
    const float height = canvas.GetHeight();
    if (currentAlpha > kClearAlpha)
        canvas.RenderRect(Rect{0.0f, 0.0f, width, height}, Color{0.0f, 0.0f, 0.0f, currentAlpha});
    if (state == Loading)
        pie.Render(canvas, width - 100.0f, height - 100.0f);
}

// The mouse stays locked for exactly the activity's lifetime; the destructor unlocks it.
RespawnLocalClientActivity::RespawnLocalClientActivity() {
    if (GameEngine* root = gGameEngine)
        root->LockMouse();
}

RespawnLocalClientActivity::~RespawnLocalClientActivity() {
    if (GameEngine* root = gGameEngine)
        root->UnlockMouse();
}

void RespawnLocalClientActivity::CreateLoader() {
    SetLoader(std::make_unique<NetworkLoader>());
}

void RespawnLocalServerActivity::CreateLoader() {
    SetLoader(std::make_unique<LocalNetworkLoader>());
}

void RespawnNonLocalServerActivity::CreateLoader() {
    SetLoader(std::make_unique<TeleportLoader>());
}

}  // namespace GAME
