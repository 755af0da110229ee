/*
 * Keeps the balances in the player preferences, with no copy in memory, so each change reads the
 * stored value, adjusts it and writes it back through Store. Initialize hooks the earn and spend
 * handlers to the bus, and these announce the result with CurrencyUpdate.
 */
#include "game/framework/CurrencyManager.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"

namespace {
// Needs a live MainManager with its event manager already set.
EventManager& Bus() { return *MainManager::Instance->eventManager; }
}  // namespace

void CurrencyManager::Initialize() {
    Bus().Register(EventTypes::CurrencyEarned, EventHandler::Of<&CurrencyManager::CurrencyEarned>(this), false);
    Bus().Register(EventTypes::CurrencySpent, EventHandler::Of<&CurrencyManager::CurrencySpent>(this), false);
}

std::int32_t CurrencyManager::GetCurrencyValue(std::int32_t currencyId) const {
    return engine::PlayerPrefs::GetInt(PrefKeys::Currency(currencyId), 0);
}

// Sums are taken in 64 bits and clamped, so a huge grant cannot wrap a balance.
void CurrencyManager::Store(std::int32_t currencyId, std::int64_t value) {
    // A balance of 100 less a spend of 250 gives -150 and is stored as 0.
    value = std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max());
    engine::PlayerPrefs::SetInt(PrefKeys::Currency(currencyId), static_cast<std::int32_t>(value));
}

void CurrencyManager::CurrencyEarned(const EventArgsPtr& args) {
    const auto& a = ArgsAs<CurrencyArgs>(args);
    // The cast comes before the addition: 2147483647 + 1 would overflow 32 bits, but here it
    // reaches Store intact and is held at 2147483647.
    Store(a.CurrencyId, static_cast<std::int64_t>(GetCurrencyValue(a.CurrencyId)) + a.ChangeValue);
    // Raised after Store because listeners read the balance from the preferences; the 0 carries no
    // amount.
    Bus().InvokeEvent(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(a.CurrencyId, 0));
}

void CurrencyManager::CurrencySpent(const EventArgsPtr& args) {
    const auto& a = ArgsAs<CurrencyArgs>(args);
    const std::int32_t id = a.CurrencyId;
    Store(id, static_cast<std::int64_t>(GetCurrencyValue(id)) - a.ChangeValue);
    Bus().InvokeEvent(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(id, 0));
    if (id == kSkipTicket) Bus().InvokeEvent(EventTypes::RewardedTicketUpdate);
}

void CurrencyManager::TestCurrencyAdd(std::int32_t currency, std::int32_t changeValue) {
    // Takes the same bus route as a real grant, so it does nothing to the balance until Initialize
    // has registered the handler.
    Bus().InvokeEvent(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(currency, changeValue));
}

void CurrencyManager::TestCurrencySpend(std::int32_t currency, std::int32_t changeValue) {
    Bus().InvokeEvent(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(currency, changeValue));
}

// With no event raised, a panel keeps its old number until the next CurrencyUpdate for id 0.
void CurrencyManager::AddCurrency() { Store(0, static_cast<std::int64_t>(GetCurrencyValue(0)) + 20000); }

void CurrencyManager::AddCurrency1() {
    Store(1, static_cast<std::int64_t>(GetCurrencyValue(1)) + 1000);
    Bus().InvokeEvent(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(1, 0));
}

void CurrencyManager::AddCurrency2() {
    Store(2, static_cast<std::int64_t>(GetCurrencyValue(2)) + 10);
    Bus().InvokeEvent(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(2, 0));
}
