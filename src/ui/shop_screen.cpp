/*
 * Shows the skin shop as a screen-wide layer: a wallet line, a scrolling list of skin cards
 * grouped by area, and a turning model beside it. open() hands the screen to the UI root; close()
 * tells the listeners and removes the layer. A card's action button leads to press(), which
 * changes the Store, writes the outcome to the info line and then runs rebuild() and preview().
 * The cards don't follow the Store by themselves: ownership, equipped skin and gem balance are
 * read when rebuild() runs.
 */
#include "src/ui/shop_screen.h"

#include "engine/core/record_reader.h"
#include "engine/core/translation.h"
#include "engine/render/directional_light.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/preview_view.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_root.h"
#include "src/citadel/citadel_state.h"
#include "src/citadel/presentation/citadel_view.h"
#include "src/effects/presentation/shape_kit.h"
#include "src/effects/presentation/skin_look.h"
#include "src/progression/progress.h"
#include "src/progression/progression_text.h"
#include "src/shop/store.h"
#include "src/sound/sfx.h"
#include "src/towers/presentation/tower_view.h"
#include "src/towers/tower_data.h"
#include "src/ui/hud_style.h"
#include "src/ui/menu_kit.h"
#include "src/ui/menu_screen.h"

namespace eld {

using namespace engine;

namespace {

// Shared by the back button and both buttons of a card, so that they stay equally tall when it
// changes.
constexpr float ROW_H = 104.0f;

std::string T(const char* source) { return ProgressionText::t(source); }

struct AreaHeading {
    const char* area;
    const char* text;
};
// The order here is the order of the headings in the list. The first string must equal what
// SkinData::area() gives, since rebuild() compares the two; a skin whose area isn't in this table
// gets no card.
constexpr AreaHeading AREAS[3] = {{"citadel", "🏰 Zitadelle"}, {"towers", "🗼 Türme"}, {"jorin", "👦 Jorin"}};

// Jorin as the story draws him: boots, blue tunic, a cape, a round head with brown hair and a staff.
void build_jorin(ShapeKit& kit, Node& root) {
    const Color tunic(0.25f, 0.50f, 0.95f, 1.0f), skin(0.96f, 0.78f, 0.62f, 1.0f), boots(0.35f, 0.22f, 0.12f, 1.0f);
    const Color cape(0.75f, 0.2f, 0.18f, 1.0f), hair(0.45f, 0.28f, 0.12f, 1.0f), wood(0.55f, 0.38f, 0.2f, 1.0f);
    // One pass per body side: leg, boot and arm share the sign of side. The arm is pushed out by
    // 2.6, so 0.12 becomes 0.312, beyond the tunic's half width of 0.21.
    for (float side : {-0.12f, 0.12f}) {
        kit.part(&root, ShapeKit::CYLINDER, Vec3(side, 0.25f, 0.0f), Vec3(0.14f, 0.5f, 0.14f), darker(tunic, 0.3f));
        kit.part(&root, ShapeKit::BOX, Vec3(side, 0.06f, 0.04f), Vec3(0.16f, 0.12f, 0.24f), boots);
        kit.part(&root, ShapeKit::CYLINDER, Vec3(side * 2.6f, 0.78f, 0.0f), Vec3(0.11f, 0.45f, 0.11f), tunic);
    }
    kit.part(&root, ShapeKit::CYLINDER, Vec3(0.0f, 0.8f, 0.0f), Vec3(0.42f, 0.62f, 0.3f), tunic);
    // The cape lies at negative z and the eyes at positive z, so the figure faces the preview
    // camera, which stands at positive z.
    kit.part(&root, ShapeKit::BOX, Vec3(0.0f, 0.8f, -0.17f), Vec3(0.5f, 0.7f, 0.04f), cape);
    kit.part(&root, ShapeKit::BOX, Vec3(0.0f, 0.62f, 0.0f), Vec3(0.44f, 0.07f, 0.32f), boots);
    kit.part(&root, ShapeKit::SPHERE, Vec3(0.0f, 1.32f, 0.0f), Vec3(0.34f), skin);
    kit.part(&root, ShapeKit::SPHERE, Vec3(0.0f, 1.42f, -0.03f), Vec3(0.36f, 0.22f, 0.34f), hair);
    for (float side : {-0.07f, 0.07f})
        kit.part(&root, ShapeKit::SPHERE, Vec3(side, 1.34f, 0.16f), Vec3(0.05f), Color(0.1f, 0.1f, 0.2f, 1.0f));
    kit.part(&root, ShapeKit::CYLINDER, Vec3(0.36f, 0.8f, 0.1f), Vec3(0.05f, 1.5f, 0.05f), wood);
    kit.part(&root, ShapeKit::SPHERE, Vec3(0.36f, 1.58f, 0.1f), Vec3(0.14f), Color(1.0f),
             kit.glow(Color(0.45f, 0.9f, 1.0f, 1.0f), 2.0f));
}

}  // namespace

// Lays out the widgets first and fills them last: rebuild() and preview() use the wallet, list,
// caption and preview pointers without a null check, so these must be set before the two calls at
// the end. The shape kit is made in the initializer list because preview() draws with it.
ShopScreen::ShopScreen() : _kit(std::make_unique<ShapeKit>()) {
    name = "ShopScreen";
    set_anchors(0.0f, 0.0f, 1.0f, 1.0f);
    mouse_filter = MouseFilter::STOP;
    MenuKit::add_backdrop(this, 0.92f);
    auto* panel = MenuKit::add_panel(this);
    panel->set_anchors(0.5f, 0.0f, 0.5f, 1.0f);
    // With both horizontal anchors at the middle, the offsets give a width of 1800; vertically the
    // panel follows the screen and leaves 24 at the top and bottom.
    panel->set_offsets(-900.0f, 24.0f, 900.0f, -24.0f);
    panel->padding = Vec2(30.0f, 20.0f);
    auto* col = panel->add<Column>(14.0f);

    auto* top = col->add<Row>(18.0f);
    auto* title = MenuKit::add_title(top, T(TITLE), 56.0f);
    title->set_align(HAlign::LEFT);
    _wallet = MenuKit::add_text(top, "", 34.0f);
    _wallet->name = "shop_wallet";
    _wallet->wrap = false;
    _wallet->expand = true;
    _wallet->set_color(theme().gold_light);
    auto* back = MenuKit::add_button(top, T("◀ Zurück"), "shop_back");
    MenuKit::set_font(back, 30.0f);
    back->custom_min_size = Vec2(260.0f, ROW_H);
    back->pressed.connect([this] { close(); });

    auto* body = col->add<Row>(24.0f);
    body->expand = true;
    auto* scroll = body->add<ScrollContainer>();
    scroll->name = "shop_list";
    scroll->expand = true;
    _list = scroll->add<Column>(10.0f);
    auto* side = body->add<Column>(12.0f);
    _preview = side->add<PreviewView>();
    _preview->name = "shop_preview";
    _preview->custom_min_size = Vec2(560.0f, 560.0f);
    _preview->spin = 0.8f;
    _preview->environment().glow = true;
    _preview_caption = MenuKit::add_text(side, "", 30.0f);
    _preview_caption->name = "shop_preview_caption";
    _preview_caption->set_align(HAlign::CENTER);
    _preview_caption->custom_min_size.x = 560.0f;

    _info = MenuKit::add_text(col, "", 30.0f);
    _info->name = "shop_info";
    _info->set_color(theme().gold_light);
    _info->custom_min_size.y = 50.0f;
    rebuild();
    // Starts with the first skin of the table, so the preview has a model before anything is
    // pressed.
    preview(Store::SKINS[0].id);
}

// Defined here and not in the header, where ShapeKit is only declared: the unique_ptr needs the
// complete type to delete it.
ShopScreen::~ShopScreen() = default;

// The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It serves
// the back-key handler and the caller, who can connect to closed. _root is set before the layer is
// pushed, since close() does nothing without it.
ShopScreen* ShopScreen::open(UiRoot& root) {
    auto screen = std::make_unique<ShopScreen>();
    ShopScreen* raw = screen.get();
    raw->_root = &root;
    root.push_layer(std::move(screen), true, [raw](const InputEvent& e) {
        if (!MenuScreen::is_back_key(e)) return false;
        raw->close();
        return true;
    });
    return raw;
}

// Clearing _root first turns a second call into a no-op, even one made by a listener of closed.
// The signal goes out while the screen is still on its layer; the removal comes last and uses the
// local copy of the root, so no member is touched after it.
void ShopScreen::close() {
    if (!_root) return;
    UiRoot* root = _root;
    _root = nullptr;
    closed.emit();
    root->remove_layer(this);
}

// Ownership is asked before the price, so an owned skin doesn't show its cost. A skin that isn't
// owned and costs 120 gems reads "💎 120".
std::string ShopScreen::button_text(const std::string& id) {
    const SkinData s = Store::skin(id);
    if (Store::owns(id)) return Store::equipped(s.area()) == id ? T("✔ Angelegt") : T("Anlegen");
    return HudStyle::fmt("💎 %d", s.gems);
}

// Builds all cards from scratch. Borders, captions and enabled states are fixed when a card is
// made, so a change of gems, ownership or equipment shows after the next call.
void ShopScreen::rebuild() {
    _wallet->set_text(Translation::fill(
        "💎 %s   🔷 %s", {Translation::number(Progress::gems()), Translation::number(Progress::runes())}));
    _list->clear_children();
    for (const AreaHeading& a : AREAS) {
        auto* heading = MenuKit::add_title(_list, T(a.text), 38.0f);
        heading->set_align(HAlign::LEFT);
        // Walks the whole skin table once per heading and skips the other areas; within a heading
        // the cards keep the table's order.
        for (const SkinData& s : Store::SKINS) {
            if (s.area() != a.area) continue;
            const std::string id = s.id;
            BoxStyle look = theme().panel;
            look.radius = 14.0f;
            // The equipped skin stands out by a thicker, golden border; the others keep the border
            // colour of the theme's panel.
            look.border = Store::equipped(a.area) == id ? 3.0f : 1.0f;
            if (Store::equipped(a.area) == id) look.border_color = theme().gold_light;
            look.fill = Color(0.16f, 0.11f, 0.13f, 0.92f);
            look.fill_bottom.a = -1.0f;
            auto* card = _list->add<Panel>(look);
            card->name = "skin_" + id;
            card->padding = Vec2(22.0f, 6.0f);
            card->mouse_filter = MouseFilter::IGNORE;
            auto* row = card->add<Row>(14.0f);
            std::string line = T("nur Aussehen");
            // Zero or negative once the balance covers the price, and then no note is added. With
            // a price of 300 and 120 gems the line ends in "es fehlen 180 💎". Owned skins skip the
            // note whatever the balance.
            const int64_t missing = s.gems - Progress::gems();
            if (!Store::owns(id) && missing > 0)
                line += HudStyle::fmt("  ·  es fehlen %lld 💎", static_cast<long long>(missing));
            auto* text = MenuKit::add_text(row, HudStyle::fmt("%s\n%s", T(s.name).c_str(), line.c_str()), 30.0f);
            text->name = "skin_text_" + id;
            text->expand = true;
            text->set_align(HAlign::LEFT);
            auto* look_button = MenuKit::add_button(row, "👁", "shop_look_" + id);
            MenuKit::set_font(look_button, 34.0f);
            look_button->custom_min_size = Vec2(110.0f, ROW_H);
            // The id is captured by value, because the local string ends with this pass of the
            // loop while the button stays.
            look_button->pressed.connect([this, id] { preview(id); });
            const bool equipped = Store::equipped(a.area) == id;
            auto* action = MenuKit::add_button(row, button_text(id), "shop_" + id,
                                               equipped ? &MenuKit::choice() : &MenuKit::button());
            MenuKit::set_font(action, 30.0f);
            action->custom_min_size = Vec2(250.0f, ROW_H);
            // Applies to skins still to be bought; an owned one stays pressable with an empty
            // wallet, so it can be put on or taken off. A balance equal to the price is enough.
            if (!Store::owns(id)) action->set_enabled(Progress::gems() >= s.gems);
            action->pressed.connect([this, id] { press(id); });
        }
    }
    MenuKit::add_text(_list, T(HINT), 26.0f)->set_color(theme().text_dim);
}

// Acts by the state at the time of the press, not by the caption the button was built with. An id
// without a skin ends here with no change to the info line, list or preview.
void ShopScreen::press(const std::string& id) {
    const SkinData s = Store::skin(id);
    if (s.empty()) return;
    const std::string area = s.area();
    if (Store::owns(id)) {
        // Works as a switch: the skin being worn is taken off, another owned one is put on.
        Store::equip(area, Store::equipped(area) == id ? "" : id);
        _info->set_text(T(SAVED_INFO));
    } else if (Store::buy_skin(id)) {
        _info->set_text(HudStyle::fmt("✅ %s gehört jetzt dir.", T(s.name).c_str()));
        Sfx::fx("upgrade");
    } else {
        // Reached when the purchase is refused; price and balance are both named so that the
        // player sees the gap.
        _info->set_text(HudStyle::fmt("Zu wenig Edelsteine: %s kostet 💎 %d, du hast 💎 %lld.", T(s.name).c_str(), s.gems,
                                      static_cast<long long>(Progress::gems())));
    }
    rebuild();
    preview(id);
}

// Replaces the whole preview world and then frames the new model. An unknown id leaves the old
// model, caption and previewed() as they were.
void ShopScreen::preview(const std::string& id) {
    const SkinData s = Store::skin(id);
    if (s.empty()) return;
    _previewed = id;
    _preview_caption->set_text(T(s.name));
    Node& world = _preview->world();
    while (!world.children().empty()) world.detach_child(world.children().back().get()).reset();
    // The first child turns; the light stays.
    Node* model = world.add<Node>();
    // Added after the model, which has to stay the first child to be the one that turns. The loop
    // above removed the old light too, so each preview needs a new one.
    auto* sun = world.add<DirectionalLight>();
    sun->shadows = false;
    sun->direction = Vec3(-0.4f, -0.8f, -0.6f);
    const std::string area = s.area();
    // Overwritten by the branches below with a height that fits their model; the camera distance
    // follows from it.
    float height = 2.0f;
    if (area == "citadel") {
        // Static, so the state is made at the first citadel preview and used again by later ones.
        static const CitadelState state(300.0f);
        CitadelView view(*_kit, *model, state, Vec2(0.0f));
        // Named before rebuild(), so the view is built with the skin on show and not changed
        // afterwards.
        view.preview_skin = id;
        view.rebuild();
        height = CitadelView::CRYSTAL_Y * 1.15f;
    } else if (area == "towers") {
        // The archer tower models the skins of the whole tower area, whichever tower the player
        // uses.
        auto data = load_record<TowerData>("data/towers/archer");
        TowerView view(*_kit, *model, nullptr, data);
        if (view.model()) SkinLook::apply(*view.model(), id);
        // The floor of 1.5 keeps the camera from moving too close to a low model: a top of 1.0
        // gives 1.65, a top of 3.0 gives 3.3.
        height = std::max(view.top(), 1.5f) * 1.1f;
    } else {
        // Takes every area other than citadel and towers. The parts must exist before SkinLook is
        // applied to them.
        build_jorin(*_kit, *model);
        SkinLook::apply(*model, id);
        height = 1.8f;
    }
    // Distance and aim scale with the height, so models of different size fill a similar share of
    // the view. For Jorin's 1.8 the camera stands at y 1.116, z 2.79 and looks at y 0.756.
    _preview->camera().look_at(Vec3(0.0f, height * 0.62f, height * 1.55f), Vec3(0.0f, height * 0.42f, 0.0f));
}

const std::string& ShopScreen::info() const { return _info->text(); }

}  // namespace eld
