#pragma once
// What the main menu's shop-selling panels share: the balances they check,
// the way to the shop when a balance falls short (through the bar, so the bar's
// state and the open panel agree), price texts and localized texts filled in
// when their string arrives.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;

// Saved "Currency" + id.
int Balance(int currencyId);
// The bar's shop button ActiveButton; nothing without a bar.
void OpenShop(MmNavBar* bar);

// "<sprite name=\"<sprite>\"> <amount>", or without the blank.
std::string SpritePrice(const char* sprite, int amount, bool blank);

void SetTexts(const std::vector<engine::Text*>& texts, const std::string& value);
void FillImages(const std::vector<engine::Image*>& images, float amount);

// `text` takes the localized `key`, passed through `compose` when given; the
// text may be gone by the time the string arrives.
void LocalizeInto(engine::Object& owner, engine::Text* text, const std::string& key,
                  std::function<std::string(const std::string&)> compose = {});

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
