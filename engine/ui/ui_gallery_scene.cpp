/*
 * Builds a sample screen of UI controls in three columns and counts what is done with them. enter
 * installs the UI system, sets the background colours and calls build, which fills the root's
 * screen layer and connects handlers to the buttons and the first slider. Those handlers write
 * into one file-wide outcome record, and update adds the list's scroll position each frame, so
 * outcome() can be read without holding the scene. update also advances the clock that the canvas
 * drawing reads, and exit empties the UI root again.
 */
#include "engine/ui/ui_gallery_scene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/engine.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_node.h"
#include "engine/platform/screen_switcher.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/check_box.h"
#include "engine/ui/confirm_dialog.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/preview_view.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_system.h"

namespace eld::engine {
namespace {

// Shared by every instance of the scene. It keeps its values after exit and is cleared by the next
// enter or build.
UiGalleryScene::Outcome g_outcome;

// The label belongs to parent; the returned pointer is just for further styling.
Label* heading(Control* parent, const char* text) {
    auto* l = parent->add<Label>(text, theme().font_normal);
    l->style().face = FontFace::BOLD;
    l->set_color(theme().gold);
    return l;
}

// A star with n points, for the polygon sample.
void star(DrawList& list, Vec2 c, float r_out, float r_in, int n, const Color& col) {
    Vec2 pts[32];
    for (int i = 0; i < 2 * n && i < 32; ++i) {
        const float a = float(i) * 3.14159265f / float(n);
        // Even points are tips at r_out and odd ones notches at r_in. Point 0 lies straight above
        // the centre because y grows downwards; n = 5 gives 10 points, 36 degrees apart.
        const float r = i % 2 ? r_in : r_out;
        pts[i] = c + Vec2(std::sin(a), -std::cos(a)) * r;
    }
    list.polygon(pts, 2 * n, col);
}

}  // namespace

const UiGalleryScene::Outcome& UiGalleryScene::outcome() { return g_outcome; }

void register_ui_gallery(ScreenSwitcher& screens) {
    // Registers a factory, so no gallery exists until the switcher calls it, and each call makes a
    // fresh one.
    screens.register_scene(UiGalleryScene::NAME, [] { return std::make_unique<UiGalleryScene>(); });
}

void UiGalleryScene::enter(Engine& engine) {
    std::string problem;
    // The root is used further down, so a failed install ends the process with status 1 instead of
    // carrying on without a UI.
    if (!ui_system().install(engine, problem)) {
        std::fprintf(stderr, "eldspire: the UI cannot start: %s\n", problem.c_str());
        std::exit(1);
    }
    g_outcome = Outcome{};
    environment().background = Color(0.09f, 0.07f, 0.12f, 1.0f);
    environment().sky_top = Color(0.05f, 0.04f, 0.09f, 1.0f);
    environment().sky_horizon = Color(0.22f, 0.13f, 0.12f, 1.0f);
    environment().sky_ground = Color(0.08f, 0.05f, 0.06f, 1.0f);
    build(ui_system().root());
}

// The canvas handler captures this scene, so its controls have to go before the scene does. The
// reset also drops a dialog that is still open on its own layer.
void UiGalleryScene::exit() { ui_system().root().reset(); }

void UiGalleryScene::update(double real_dt) {
    // Kept as a double and fed with real time; it drives the cooldown sector in the canvas.
    _time += real_dt;
    UiRoot& root = ui_system().root();
    // The list is looked up by name on each update, so no pointer to it is stored; if it is not
    // found, the last recorded scroll value stays.
    if (auto* list = dynamic_cast<ScrollContainer*>(root.find("gallery_list"))) g_outcome.list_scroll = list->scroll().y;
}

void UiGalleryScene::build(UiRoot& root) {
    const Theme& t = theme();
    // Cleared here as well as in enter, because build can be called on its own with a root and no
    // engine.
    g_outcome = Outcome{};
    Control& screen = root.screen();

    auto* page = screen.add<Column>(12.0f);
    page->place(Anchor::FULL, Vec2(0.0f), Vec2(28.0f, 14.0f));

    auto* title = page->add<Label>("Eldspire · UI-Galerie ✨", t.font_title);
    title->style().face = FontFace::BOLD;
    title->set_color(t.gold_light);
    title->set_outline(8.0f, t.outline);
    title->set_align(HAlign::CENTER);

    auto* columns = page->add<Row>(24.0f);
    columns->expand = true;

    // --- Column 1: buttons, toggles, check boxes, a wrapped text.
    auto* p1 = columns->add<Panel>();
    p1->expand = true;
    auto* c1 = p1->add<Column>(10.0f);
    heading(c1, "Knöpfe in allen Zuständen");
    auto* states = c1->add<Row>(10.0f);
    const char* names[] = {"Normal", "Über", "Gedrückt", "Gesperrt"};
    for (int i = 0; i < 4; ++i) {
        auto* b = states->add<Button>(names[i]);
        b->style.font_size = t.font_small;
        b->style.padding = Vec2(14.0f, 10.0f);
        b->expand = true;
        // The index is cast straight to the enum, so the captions above must stay in the order of
        // Button::State. Setting shown_state lets a look such as hover be displayed with no
        // pointer near.
        b->shown_state = Button::State(i);
        // The fourth button is really disabled, not just drawn that way.
        if (i == 3) b->set_enabled(false);
    }
    auto* reinforce = c1->add<Button>("Zitadelle verstärken 🏰", &t.button_primary);
    reinforce->name = "reinforce_button";
    reinforce->custom_min_size = Vec2(0.0f, 80.0f);
    auto* count = c1->add<Label>("Gedrückt: 0×", t.font_small);
    count->name = "press_count";
    count->set_color(t.text_dim);
    // The handler holds a raw pointer to the label. Button and label sit in the same column, so
    // whoever removes the label alone must also disconnect this.
    reinforce->pressed.connect([count] {
        ++g_outcome.presses;
        char buf[64];
        std::snprintf(buf, sizeof buf, "Gedrückt: %d×", g_outcome.presses);
        count->set_text(buf);
    });
    auto* pair = c1->add<Row>(12.0f);
    auto* apply = pair->add<Button>("Übernehmen");
    apply->expand = true;
    auto* give_up = pair->add<Button>("🏳 Aufgeben", &t.button_danger);
    give_up->expand = true;

    heading(c1, "Schalter und Häkchen");
    auto* music = c1->add<ToggleButton>("🎵 Musik", true);
    music->name = "music_toggle";
    c1->add<ToggleButton>("Effekte", false);
    auto* locked = c1->add<ToggleButton>("Gesperrt (aus)", false);
    locked->set_enabled(false);
    // Two columns put the four boxes in two rows: the usable ones, on and off, above the disabled
    // ones, on and off.
    auto* checks = c1->add<Grid>(2, 18.0f, 8.0f);
    auto* shadow = checks->add<CheckBox>("Schatten", true);
    shadow->name = "shadow_check";
    checks->add<CheckBox>("Größe zeigen", false);
    auto* cb3 = checks->add<CheckBox>("Gesperrt ✓", true);
    cb3->set_enabled(false);
    auto* cb4 = checks->add<CheckBox>("Gesperrt", false);
    cb4->set_enabled(false);

    heading(c1, "Text");
    auto* wrapped = c1->add<Label>(
        "Zeilenumbruch nach Wörtern: Die Türme der Zitadelle stehen seit tausend Jahren über dem Sonnental. "
        "Äpfel, Öfen, Übermut und ein großes ß.",
        t.font_small);
    // Without this the sentence would stay on one line, since the text holds no '\n'. The next
    // label shows the other case, a break forced by '\n'.
    wrapped->wrap = true;
    auto* lines = c1->add<Label>("Zweite Zeile folgt…\nlinks · Mitte · rechts", t.font_small);
    lines->set_align(HAlign::CENTER);
    lines->set_color(t.text_dim);

    // --- Column 2: sliders, bars, a menu grid, the dialog.
    auto* p2 = columns->add<Panel>();
    p2->expand = true;
    auto* c2 = p2->add<Column>(12.0f);
    heading(c2, "Regler und Balken");
    auto* size_row = c2->add<Row>(16.0f);
    auto* size_caption = size_row->add<Label>("Größe", t.font_normal);
    // The disabled row below uses the same minimum, so both sliders start at the same x as long as
    // neither caption is wider than 110.
    size_caption->custom_min_size = Vec2(110.0f, 0.0f);
    auto* slider = size_row->add<Slider>(0.0f, 100.0f, 40.0f, 1.0f);
    slider->name = "size_slider";
    slider->expand = true;
    auto* size_value = size_row->add<Label>("40 %", t.font_normal);
    size_value->name = "size_value";
    // Reserves room for the longest value, so the slider does not change length when the text goes
    // from "5 %" to "100 %".
    size_value->custom_min_size = Vec2(90.0f, 0.0f);
    size_value->set_align(HAlign::RIGHT);
    // The handler is connected after the slider got its start value, so that value is recorded by
    // hand; otherwise the outcome would read 0 until the first change.
    g_outcome.size = slider->value();
    slider->value_changed.connect([size_value](float v) {
        g_outcome.size = v;
        char buf[32];
        // Only the text is rounded, for example 39.6 to "40 %"; the outcome keeps the value as it
        // was sent.
        std::snprintf(buf, sizeof buf, "%d %%", int(std::lround(v)));
        size_value->set_text(buf);
    });
    auto* off_row = c2->add<Row>(16.0f);
    auto* off_caption = off_row->add<Label>("Gesperrt", t.font_normal);
    off_caption->custom_min_size = Vec2(110.0f, 0.0f);
    off_caption->set_color(t.text_dim);
    auto* off = off_row->add<Slider>(0.0f, 1.0f, 0.7f);
    off->expand = true;
    off->set_enabled(false);

    auto* hp = c2->add<ProgressBar>();
    hp->custom_min_size = Vec2(380.0f, 34.0f);
    hp->set_range(0.0f, 300.0f);
    hp->set_value(120.0f);
    hp->fill = Color(1.0f, 0.75f, 0.1f, 1.0f);
    hp->background.fill = Color(0.15f, 0.05f, 0.1f, 0.8f);
    // The caption is separate text that does not follow the value: 120 of 300 fills 40 percent of
    // the bar, and changing one means changing the other.
    hp->set_text("120 / 300");
    hp->label().set_size(24.0f);
    auto* mana = c2->add<ProgressBar>();
    mana->custom_min_size = Vec2(300.0f, 28.0f);
    mana->set_range(0.0f, 100.0f);
    mana->set_value(50.0f);
    mana->fill = Color(0.3f, 0.55f, 1.0f, 1.0f);
    mana->set_text("🔷 50 / 100");
    auto* power = c2->add<ProgressBar>();
    power->custom_min_size = Vec2(380.0f, 10.0f);
    power->set_range(0.0f, 1.0f);
    power->set_value(0.65f);
    power->fill = Color(0.45f, 0.9f, 1.0f, 1.0f);
    // Half of the 10 pixel height, which makes the ends of the bar fully round.
    power->background.radius = 5.0f;

    heading(c2, "Menü (Raster, 3 Spalten)");
    // Six entries in three columns make two rows.
    auto* grid = c2->add<Grid>(3, 10.0f, 10.0f);
    const char* menu[] = {"🔬 Forschung", "👹 Bestiarium", "📖 Rezeptbuch", "📜 Chronik", "🛒 Shop", "⚙ Einstellungen"};
    for (const char* m : menu) {
        auto* b = grid->add<Button>(m);
        b->style.font_size = t.font_small;
        b->style.padding = Vec2(10.0f, 12.0f);
    }

    // A dialog shown in place (not modal), and a button that opens a real one.
    auto* dialog_frame = c2->add<Control>();
    // The frame gives the dialog a place in the column. As a child rather than a layer of its own,
    // it does not block the controls around it.
    dialog_frame->expand = true;
    dialog_frame->custom_min_size = Vec2(0.0f, 300.0f);
    auto* inline_dialog = dialog_frame->add<ConfirmDialog>("Turm verkaufen?", "Du erhältst 💰 75 zurück. Übernehmen?",
                                                           "Übernehmen", "Abbrechen");
    // Nothing is connected to this dialog's signals, so its buttons leave dialog_answers
    // unchanged.
    inline_dialog->name = "inline_dialog";
    auto* open = c2->add<Button>("Dialog öffnen 💬");
    open->name = "dialog_button";
    // The button lives inside this root, so the pointer stays good for as long as the handler can
    // be called from there.
    UiRoot* root_ptr = &root;
    open->pressed.connect([root_ptr] {
        ConfirmDialog* d = ConfirmDialog::open(*root_ptr, "Wirklich aufgeben?", "Die Runde endet, alle Türme gehen verloren.",
                                               "Aufgeben", "Weiterspielen");
        // Both answers raise the same counter, so the outcome tells that a dialog was answered but
        // not which way.
        d->confirmed.connect([] { ++g_outcome.dialog_answers; });
        d->canceled.connect([] { ++g_outcome.dialog_answers; });
    });

    // --- Column 3: the scroll list, polygons, the 3D preview.
    auto* p3 = columns->add<Panel>();
    p3->expand = true;
    auto* c3 = p3->add<Column>(14.0f);
    heading(c3, "Liste mit 50 Zeilen 📜");
    auto* scroll = c3->add<ScrollContainer>();
    scroll->name = "gallery_list";
    scroll->expand = true;
    scroll->custom_min_size = Vec2(0.0f, 260.0f);
    auto* rows = scroll->add<Column>(8.0f);
    const char* kinds[] = {"Bogenschützenturm 🏹", "Magierturm 🔮", "Kanonenturm 💣", "Frostturm ❄", "Giftturm 🧪"};
    for (int i = 0; i < 50; ++i) {
        // A copy per row, so the changes below leave the theme's panel alone.
        BoxStyle row_style = t.panel;
        row_style.radius = 10.0f;
        row_style.border = 1.0f;
        row_style.fill = i % 2 ? Color(0.16f, 0.11f, 0.14f, 0.9f) : Color(0.12f, 0.08f, 0.11f, 0.9f);
        // Negative alpha means a flat fill. Without it the gradient's bottom colour copied from
        // the panel would still show under both row colours.
        row_style.fill_bottom.a = -1.0f;
        auto* rp = rows->add<Panel>(row_style);
        rp->padding = Vec2(14.0f, 6.0f);
        // With PASS, an event the row does not use goes on to its parents, so a wheel turn over a
        // row can reach the scroll container. STOP would end it here.
        rp->mouse_filter = MouseFilter::PASS;
        auto* r = rp->add<Row>(12.0f);
        char buf[96];
        // The kinds repeat every five rows: i = 6 gives "7. Magierturm".
        std::snprintf(buf, sizeof buf, "%d. %s", i + 1, kinds[i % 5]);
        auto* l = r->add<Label>(buf, t.font_small);
        l->expand = true;
        l->set_align(HAlign::LEFT);
        // Prices rise by 15 a row, from 80 in the first to 815 in the fiftieth.
        std::snprintf(buf, sizeof buf, "💰 %d", 80 + i * 15);
        auto* b = r->add<Button>(buf);
        b->style.font_size = 20.0f;
        b->style.padding = Vec2(12.0f, 6.0f);
        // Names count from 1 like the visible numbers, so they run from row_button_1 to
        // row_button_50.
        std::snprintf(buf, sizeof buf, "row_button_%d", i + 1);
        b->name = buf;
        // All rows share one counter; it does not tell which row was tapped.
        b->pressed.connect([] { ++g_outcome.row_taps; });
    }

    heading(c3, "Polygone und 3D-Vorschau");
    auto* bottom = c3->add<Row>(14.0f);
    auto* canvas = bottom->add<Canvas>();
    canvas->custom_min_size = Vec2(250.0f, 230.0f);
    canvas->expand = true;
    // Captures this for _time. Positions are worked out from r on each call, so the drawing
    // follows the canvas when the layout changes: the star sits at 30 percent of the width, the
    // hexagon at 75.
    canvas->on_draw = [this](DrawList& list, const Rect& r) {
        list.rounded_rect(r, 12.0f, Color(0.05f, 0.04f, 0.07f, 0.8f), 2.0f, Color(0.5f, 0.4f, 0.2f, 0.8f));
        const Vec2 c = r.pos + Vec2(r.size.x * 0.3f, r.size.y * 0.5f);
        star(list, c, 70.0f, 30.0f, 5, theme().gold);
        // A hexagon outline and a cooldown sector, as the spell buttons use.
        Vec2 hex[6];
        const Vec2 h = r.pos + Vec2(r.size.x * 0.75f, r.size.y * 0.5f);
        for (int i = 0; i < 6; ++i) {
            // Corners lie 60 degrees apart, beginning to the right of the centre.
            const float a = float(i) * 3.14159265f / 3.0f;
            hex[i] = h + Vec2(std::cos(a), std::sin(a)) * 56.0f;
        }
        list.polygon(hex, 6, Color(0.3f, 0.55f, 1.0f, 0.85f));
        list.polyline(hex, 6, 4.0f, theme().gold_light, true);
        // A ramp from 0 to a full turn that restarts every 2 seconds: at _time = 3, 1.5 leaves
        // 0.5, which is half a turn.
        const float sweep = float(std::fmod(_time * 0.5, 1.0)) * 6.2831853f;
        // A sweep of 0.2 radians or less is replaced by 2.4, so a frame taken at time 0 still
        // shows a clear sector. This covers about the first 0.06 seconds of each cycle.
        list.sector(h, 50.0f, 0.0f, sweep > 0.2f ? sweep : 2.4f, 32, Color(0.02f, 0.02f, 0.08f, 0.62f));
    };
    auto* preview = bottom->add<PreviewView>();
    preview->name = "preview_3d";
    preview->custom_min_size = Vec2(230.0f, 230.0f);
    // A little tower: stone base, wooden body, gold roof, on a grass disc.
    Node* tower = preview->world().add_child(std::make_unique<Node>());
    auto* ground = tower->add_child(std::make_unique<MeshNode>(shapes::cylinder(1.5f, 0.1f, 32), make_material(Color(0.25f, 0.45f, 0.2f, 1.0f))));
    // The parts are stacked by hand: the disc's top is at 0, the base spans 0 to 0.5, the body 0.5
    // to 1.7, and the roof starts at 1.7. Changing one height means moving what stands above it.
    ground->position = Vec3(0.0f, -0.05f, 0.0f);
    auto* base = tower->add_child(std::make_unique<MeshNode>(shapes::box(Vec3(1.1f, 0.5f, 1.1f)), make_material(Color(0.55f, 0.52f, 0.5f, 1.0f))));
    base->position = Vec3(0.0f, 0.25f, 0.0f);
    auto* body = tower->add_child(std::make_unique<MeshNode>(shapes::cylinder(0.4f, 1.2f, 16), make_material(Color(0.55f, 0.35f, 0.2f, 1.0f))));
    body->position = Vec3(0.0f, 1.1f, 0.0f);
    auto* roof = tower->add_child(std::make_unique<MeshNode>(shapes::cone(0.6f, 0.7f, 16), make_glow_material(Color(0.95f, 0.75f, 0.3f, 1.0f), 0.4f)));
    roof->position = Vec3(0.0f, 1.7f, 0.0f);
    auto* sun = preview->world().add<DirectionalLight>();
    sun->shadows = false;
    auto* preview_caption = preview->add<Label>("3D-Vorschau", t.font_small);
    preview_caption->set_align(HAlign::CENTER, VAlign::BOTTOM);
    preview_caption->set_outline(4.0f, t.outline);

    // Holds a fixed line about the UI scale; update does not change it. By that rule a 1280 × 720
    // window gives a scale of 2/3.
    _fps = page->add<Label>("", 18.0f);
    _fps->set_color(t.text_dim);
    _fps->set_align(HAlign::RIGHT);
    _fps->set_text("Skalierung: UI-Pixel × min(Breite / 1920, Höhe / 1080)");
}

}  // namespace eld::engine
