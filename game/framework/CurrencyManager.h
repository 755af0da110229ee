#pragma once
// The four balances (gold, green gem, purple gem, skip ticket), changed only
// through the bus: CurrencyEarned / CurrencySpent in, CurrencyUpdate out.
// Balances never go below 0; a spend larger than the balance leaves 0.
#include <cstdint>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"

class CurrencyManager : public engine::Component {
public:
    static constexpr std::int32_t kSkipTicket = 3;

    void Initialize();
    std::int32_t GetCurrencyValue(std::int32_t currencyId) const;

    void CurrencyEarned(const EventArgsPtr& args);
    void CurrencySpent(const EventArgsPtr& args);

    // Test entry points.
    void TestCurrencyAdd(std::int32_t currency, std::int32_t changeValue);
    void TestCurrencySpend(std::int32_t currency, std::int32_t changeValue);
    void AddCurrency();   // +20000 gold, no event
    void AddCurrency1();  // +1000 green gems
    void AddCurrency2();  // +10 purple gems

private:
    static void Store(std::int32_t currencyId, std::int64_t value);
};
