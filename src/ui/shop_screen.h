#pragma once
// The skins shop: every skin by area with its gem price, bought, equipped or taken off here, and a
// turning preview of the skin's look beside the list.
#include <memory>
#include <string>

#include "engine/ui/control.h"
#include "engine/ui/signal.h"

namespace eld::engine {
class Label;
class PreviewView;
class UiRoot;
}  // namespace eld::engine

namespace eld {

class ShapeKit;

class ShopScreen : public engine::Control {
public:
    static constexpr const char* TITLE = "🛒 Shop";
    static constexpr const char* HINT =
        "Skins ändern nur das Aussehen. Das Aussehen selbst kommt, sobald die Modelle fertig sind.";
    static constexpr const char* SAVED_INFO = "Skin gespeichert – sichtbar, sobald die Modelle da sind.";

    ShopScreen();
    ~ShopScreen() override;
    static ShopScreen* open(engine::UiRoot& root);
    // The caption of a skin's button at this moment: "✔ Angelegt", "Anlegen" or "💎 %d".
    static std::string button_text(const std::string& id);

    engine::Signal<> closed;
    void close();
    // Wallet and list anew.
    void rebuild();
    // The action of a skin's button: equip, take off or buy.
    void press(const std::string& id);
    // Shows the skin's look in the preview.
    void preview(const std::string& id);
    const std::string& previewed() const { return _previewed; }
    const std::string& info() const;

private:
    engine::UiRoot* _root = nullptr;
    engine::Label* _wallet = nullptr;
    engine::Control* _list = nullptr;
    engine::Label* _info = nullptr;
    engine::PreviewView* _preview = nullptr;
    engine::Label* _preview_caption = nullptr;
    std::unique_ptr<ShapeKit> _kit;
    std::string _previewed;
};

}  // namespace eld
