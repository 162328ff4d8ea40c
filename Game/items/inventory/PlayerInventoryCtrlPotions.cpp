// The potion book: identical potions piled by kind, drunk by kind, one cooldown per type.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/object/ObjectManager.h"
#include "Engine/sys/Machine.h"
#include "Engine/world/Math.h"
#include "Game/ai/controllers/player/ControllerPlayer.h"
#include "Game/characters/Player.h"
#include "Game/items/inventory/PlayerInventoryCtrl.h"
#include "Game/items/oneshot/OneShot.h"

namespace GAME {

namespace {

// A kind matches Health only when it is a health potion; any other type value matches every kind
// that is not, so all non-health kinds count as mana.
bool IsOfType(const PotionKind& kind, PotionType type) {
    return kind.isHealth == (type == PotionType::Health);
}

// Each stack counts its visible potion plus the hidden ones behind it; a kind with no stacks, such
// as those AssurePotionMap adds, counts 0.
std::uint32_t CountPotions(const PotionKind& kind) {
    std::uint32_t total = 0;
    for (const PotionStack& stack : kind.stacks)
        total += stack.GetTotalPotions();
    return total;
}

}  // namespace

// Turns a record path into the book's key: lower case with backslashes, so "Potions/Small.dbr" and
// "potions\small.dbr" give the same key. The cast to unsigned char keeps std::tolower defined for
// bytes above 127.
std::string PlayerInventoryCtrl::NormalizePotionName(const std::string& recordName) {
    std::string name = recordName;
    for (char& c : name)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Exact lookup with no normalizing; a name must already be in the form it was stored under.
PotionKind* PlayerInventoryCtrl::FindKind(const std::string& name) {
    const auto found = mPotionBook.find(name);
    return found == mPotionBook.end() ? nullptr : &found->second;
}

const PotionKind* PlayerInventoryCtrl::FindKind(const std::string& name) const {
    const auto found = mPotionBook.find(name);
    return found == mPotionBook.end() ? nullptr : &found->second;
}

// Scans every stack of every kind and matches only a stack's visible potion, so a hidden potion's
// id finds nothing. kindOut may be null.
PotionStack* PlayerInventoryCtrl::FindStackOf(std::uint32_t visibleId, PotionKind** kindOut) {
    for (auto& [name, kind] : mPotionBook)
        for (PotionStack& stack : kind.stacks)
            if (stack.GetVisiblePotion() == visibleId) {
                if (kindOut)
                    *kindOut = &kind;
                return &stack;
            }
    return nullptr;
}

namespace {
// Copies the potion's bitmaps, text, bonus and health flag; the kind starts with no stacks.
PotionKind KindOf(const OneShot_Potion& potion) {
    PotionKind kind;
    kind.buttonUpBitmapName = potion.GetButtonUpBitmapName();
    kind.buttonDownBitmapName = potion.GetButtonDownBitmapName();
    potion.GetGameDescription(kind.displayText);
    kind.bonus = potion.GetBonus();
    kind.isHealth = potion.IsA<OneShot_PotionHealth>();
    return kind;
}
}  // namespace

// Each call opens a new pile with this potion visible and never stacks it behind an existing pile,
// which StackOnExistingPile does. True only when the kind was new to the book.
bool PlayerInventoryCtrl::AddToOneShotMap(OneShot_Potion& potion) {
    const std::string name = NormalizePotionName(potion.GetObjectName());
    if (PotionKind* kind = FindKind(name)) {
        kind->stacks.emplace_back(potion.GetObjectId());
        return false;
    }
    PotionKind kind = KindOf(potion);
    kind.stacks.emplace_back(potion.GetObjectId());
    mPotionBook.emplace(name, std::move(kind));
    return true;
}

// Puts the potion behind the first pile of its kind that is not full; false when the kind is
// unknown or every pile is full, including piles whose visible potion object is gone.
bool PlayerInventoryCtrl::StackOnExistingPile(OneShot_Potion& potion) {
    PotionKind* kind = FindKind(NormalizePotionName(potion.GetObjectName()));
    if (!kind)
        return false;
    for (PotionStack& stack : kind->stacks)
        if (!stack.IsStackFull()) {
            stack.PushStack(potion.GetObjectId());
            return true;
        }
    return false;
}

bool PlayerInventoryCtrl::UsePotionOfType(const std::string& name) {
    PotionKind* kind = FindKind(name);
    if (!kind)
        return false;
    // The cooldown is per type: while any kind of this type is cooling down, no kind of it can be
    // drunk.
    if (GetCurrentCooldown(kind->isHealth ? PotionType::Health : PotionType::Mana) > 0)
        return false;
    if (kind->stacks.empty())
        return false;
    const auto open = std::find_if(kind->stacks.begin(), kind->stacks.end(),
                                   [](const PotionStack& stack) { return !stack.IsStackFull(); });
    // The first pile with room is drunk from, else the last one; a hidden potion is taken first,
    // so the visible one stays in its cell until it is the pile's last.
    PotionStack& stack = open != kind->stacks.end() ? *open : kind->stacks.back();
    const std::uint32_t hidden = stack.PopStack();
    const std::uint32_t id = hidden != 0 ? hidden : stack.GetVisiblePotion();
    const auto* potion = Singleton<ObjectManager>::Get().GetObject<OneShot>(id);
    const int delay = potion ? potion->GetUseDelayTime() : 0;
    const int current = kind->currentCooldown;
    const int total = kind->totalCooldown;
    // The cooldown is written before the use, and the old values are kept to put back if the use
    // is refused; a potion object that cannot be found gives a delay of 0.
    kind->currentCooldown = delay;
    kind->totalCooldown = delay;
    bool used = false;
    if (hidden != 0) {
        used = mController && mController->UseItem(hidden, true);
        // A refused hidden potion goes back on top of its pile, unless its object could not be
        // found.
        if (!used && potion)
            stack.PushStack(hidden);
    } else {
        used = UseFromSack(id);  // the pile goes with its last potion
    }
    // A refused drink (a dead player's) keeps the potion and starts no cooldown.
    if (!used) {
        kind->currentCooldown = current;
        kind->totalCooldown = total;
    }
    return used;
}

// Picks one kind of the type by comparing its restore amount with the deficit (limit minus
// current) and the range limit*low-current to limit*high-current, then drinks it. E.g. limit 1000,
// current 600, fractions 0.9 and 1.1 give deficit 400 and range 300..500: among 250, 350, 450 and
// 800, 450 fits. Without 450, 350 (under the deficit, above the low end) beats 800, which
// overshoots; when every amount is below the low end, the smallest is drunk.
bool PlayerInventoryCtrl::UsePotionOfType(PotionType type, float lowFraction, float highFraction) {
    if (!mPlayer)
        return false;
    const bool health = type == PotionType::Health;
    const auto current =
        SaturatedInt(health ? mPlayer->GetCurrentLife() : mPlayer->GetCurrentMana());
    const auto limit = SaturatedInt(health ? mPlayer->GetLifeLimit() : mPlayer->GetManaLimit());
    const int deficit = limit - current;
    const auto lowNeed =
        SaturatedInt(static_cast<float>(limit) * lowFraction - static_cast<float>(current));
    const auto highNeed =
        SaturatedInt(static_cast<float>(limit) * highFraction - static_cast<float>(current));
    // By the amount restored, ascending; the first kind in book order keeps a shared amount.
    std::map<int, const std::string*> byAmount;
    for (const auto& [name, kind] : mPotionBook) {
        // Kinds with no potions left, such as those AssurePotionMap added, are not candidates.
        if (!IsOfType(kind, type) || CountPotions(kind) == 0)
            continue;
        const auto amount = SaturatedInt(health ? kind.bonus.lifePoints : kind.bonus.manaPoints);
        byAmount.emplace(amount, &name);
    }
    const std::string* fits = nullptr;
    const std::string* under = nullptr;
    const std::string* over = nullptr;
    for (const auto& [amount, name] : byAmount) {
        if (amount >= deficit && amount <= highNeed) {
            fits = name;
            break;
        }
        // Ascending order makes under the smallest amount in [lowNeed, deficit) and over the
        // smallest at or past the deficit.
        if (!under && amount < deficit && amount >= lowNeed)
            under = name;
        if (!over && amount >= deficit)
            over = name;
    }
    const std::string* chosen = fits               ? fits
                                : under            ? under
                                : over             ? over
                                : byAmount.empty() ? nullptr
                                                   : byAmount.begin()->second;
    // A refusal, such as a running cooldown, returns false without trying another kind.
    return chosen && UsePotionOfType(*chosen);
}

std::uint32_t PlayerInventoryCtrl::GetTotalPotions(PotionType type) const {
    std::uint32_t total = 0;
    for (const auto& [name, kind] : mPotionBook)
        if (IsOfType(kind, type))
            total += CountPotions(kind);
    return total;
}

std::uint32_t PlayerInventoryCtrl::GetTotalPotions(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind ? CountPotions(*kind) : 0;
}

// Returns the first nonzero cooldown in book order among kinds of the type, 0 when none;
// GetCurrentCooldown below scans the same way.
int PlayerInventoryCtrl::GetTotalCooldown(PotionType type) const {
    for (const auto& [name, kind] : mPotionBook)
        if (IsOfType(kind, type) && kind.totalCooldown != 0)
            return kind.totalCooldown;
    return 0;
}

int PlayerInventoryCtrl::GetCurrentCooldown(PotionType type) const {
    for (const auto& [name, kind] : mPotionBook)
        if (IsOfType(kind, type) && kind.currentCooldown != 0)
            return kind.currentCooldown;
    return 0;
}

int PlayerInventoryCtrl::GetTotalCooldown(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind ? kind->totalCooldown : 0;
}

int PlayerInventoryCtrl::GetCurrentCooldown(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind ? kind->currentCooldown : 0;
}

// Unknown names give an empty string here and in the bitmap getters below.
std::wstring PlayerInventoryCtrl::GetPotionText(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind ? kind->displayText : std::wstring();
}

std::string PlayerInventoryCtrl::GetButtonUpBitmapName(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind ? kind->buttonUpBitmapName : std::string();
}

std::string PlayerInventoryCtrl::GetButtonDownBitmapName(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind ? kind->buttonDownBitmapName : std::string();
}

bool PlayerInventoryCtrl::IsPotionHealth(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    return kind && kind->isHealth;
}

// Appends to out without clearing it.
void PlayerInventoryCtrl::GetPotionNames(std::vector<std::string>& out) const {
    for (const auto& [name, kind] : mPotionBook)
        out.push_back(name);
}

float PlayerInventoryCtrl::GetTotalBonus(const std::string& name) const {
    const PotionKind* kind = FindKind(name);
    // 0 when the name is unknown or there is no player; the bonus is valued against the player's
    // potential life and mana.
    if (!kind || !mPlayer)
        return 0.0f;
    return kind->bonus.GetTotalValue(mPlayer->GetPotentialLife(), mPlayer->GetPotentialMana());
}

// Adds a kind with no piles for a record not yet carried, reading its display data from a
// temporary potion made from the file and destroyed at once. The key is name as given; false when
// no potion can be made from it.
bool PlayerInventoryCtrl::AssurePotionMap(const std::string& name) {
    if (FindKind(name))
        return true;
    ObjectManager& objects = Singleton<ObjectManager>::Get();
    auto* potion = objects.CreateObjectFromFile<OneShot_Potion>(name);
    if (!potion)
        return false;
    mPotionBook.emplace(name, KindOf(*potion));
    objects.DestroyObjectEx(potion, "Game/PlayerInventoryCtrl", __LINE__);
    return true;
}

// Counts each running cooldown down by elapsedMs; once it falls below 1 both values are zeroed, so
// the total reads 0 too. E.g. 300 left after 350 ms becomes 0, not -50.
void PlayerInventoryCtrl::Update(int elapsedMs) {
    for (auto& [name, kind] : mPotionBook) {
        if (kind.currentCooldown <= 0)
            continue;
        kind.currentCooldown -= elapsedMs;
        if (kind.currentCooldown < 1) {
            kind.currentCooldown = 0;
            kind.totalCooldown = 0;
        }
    }
}

}  // namespace GAME
