// Layout: the UI scale, anchors, rows, columns, grids, scroll contents, and the gallery laid out
// at phone, desktop and tablet sizes without overlap or cut-off.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/ui_gallery_scene.h"
#include "engine/ui/ui_root.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eld::engine {
namespace {

// Builds small control trees in code, runs a layout pass and compares the rectangles with
// hand-worked numbers in UI units, which are screen pixels divided by the root's scale. Controls
// are created through their parent, which hands back a plain pointer for setting fields and
// reading the result. Fields may change after placement, because sizes and positions are settled
// by root.layout(), so the tests read rectangles after that call. The gallery test instead walks a
// whole scene with check_tree, which collects problems as strings and narrows a clip rectangle as
// it goes down through scroll containers.
TEST(UiRoot, ScaleIsTheSmallerRatioSoTheUiAreaIsAtLeast1920By1080) {
    // The scale is min(w / 1920, h / 1080) and the UI area is the screen divided by it. For 2048 x
    // 1536 the ratios are 1.067 and 1.422, so the width decides and the height becomes 1536 /
    // 1.067 = 1440.
    const struct {
        int w, h;
        float scale;
        Vec2 size;
    } cases[] = {
        {1920, 1080, 1.0f, {1920, 1080}},
        {1280, 720, 2.0f / 3.0f, {1920, 1080}},
        {2400, 1080, 1.0f, {2400, 1080}},
        {2048, 1536, 2048.0f / 1920.0f, {1920, 1440}},
    };
    for (const auto& c : cases) {
        UiRoot root;
        root.set_screen_size(c.w, c.h);
        EXPECT_FLOAT_EQ(root.scale(), c.scale) << c.w;
        EXPECT_NEAR(root.size().x, c.size.x, 0.01f) << c.w;
        EXPECT_NEAR(root.size().y, c.size.y, 0.01f) << c.w;
    }
}

TEST(Control, AnchorPresetsPlaceFixedSizesAgainstTheParentEdges) {
    UiRoot root;
    // This size has scale 1, so the numbers below are plain pixels, and a width other than 1920
    // shows that anchors follow the real edge.
    root.set_screen_size(2400, 1080);
    Control* tr = root.screen().add<Control>();
    tr->place(Anchor::TOP_RIGHT, Vec2(110, 80), Vec2(20, 20));
    Control* bottom = root.screen().add<Control>();
    // The offset lifts the control off the bottom edge. Horizontally it is centred, hence 1200 -
    // 150 for a width of 300.
    bottom->place(Anchor::BOTTOM, Vec2(300, 80), Vec2(0, 14));
    Control* full = root.screen().add<Control>();
    // With FULL the offset is a margin on both sides and the size argument plays no part: 2400 - 2
    // * 20 = 2360 and 1080 - 2 * 10 = 1060.
    full->place(Anchor::FULL, Vec2(0), Vec2(20, 10));
    // A minimum size larger than the placement grows away from the anchored edge.
    Control* grown = root.screen().add<Control>();
    grown->place(Anchor::TOP_RIGHT, Vec2(50, 50), Vec2(20, 20));
    // The right edge stays at 2380 while the width grows from 50 to 200, so the left edge moves
    // out to 2180.
    grown->custom_min_size = Vec2(200, 60);
    root.layout();
    EXPECT_EQ(tr->rect().pos, Vec2(2400 - 20 - 110, 20));
    EXPECT_EQ(bottom->rect().pos, Vec2(1200 - 150, 1080 - 14 - 80));
    EXPECT_EQ(full->rect().pos, Vec2(20, 10));
    EXPECT_EQ(full->rect().size, Vec2(2360, 1060));
    EXPECT_EQ(grown->rect().right(), 2400 - 20);
    EXPECT_EQ(grown->rect().size, Vec2(200, 60));
}

TEST(BoxContainer, SpareRoomGoesToExpandingChildrenByStretch) {
    UiRoot root;
    Row* row = root.screen().add<Row>(10.0f);
    row->place_at(Vec2(0), Vec2(1000, 80));
    Control* fixed = row->add<Control>();
    fixed->custom_min_size = Vec2(100, 40);
    Control* one = row->add<Control>();
    one->expand = true;
    Control* two = row->add<Control>();
    two->expand = true;
    two->stretch = 3.0f;
    Control* centred = row->add<Control>();
    centred->custom_min_size = Vec2(50, 20);
    // Without fill_cross the child keeps its own height of 20 and is centred in the row: (80 - 20)
    // / 2 = 30. The fixed child keeps the default and is stretched from 40 to 80.
    centred->fill_cross = false;
    root.layout();
    // 1000 - 100 - 50 - 3 gaps = 820 spare, split 1 : 3.
    EXPECT_FLOAT_EQ(one->rect().size.x, 205.0f);
    EXPECT_FLOAT_EQ(two->rect().size.x, 615.0f);
    EXPECT_FLOAT_EQ(two->rect().left(), 100 + 10 + 205 + 10);
    EXPECT_FLOAT_EQ(fixed->rect().size.y, 80.0f);
    EXPECT_FLOAT_EQ(centred->rect().top(), 30.0f);
    EXPECT_FLOAT_EQ(centred->rect().right(), 1000.0f);

    // Without expanding children, the alignment places the block.
    Column* col = root.screen().add<Column>(0.0f);
    col->place_at(Vec2(0, 100), Vec2(200, 500));
    // The column spans 100 to 600 vertically, so a block of 100 aligned to the end sits at 500 to
    // 600.
    col->align = BoxAlign::END;
    Control* a = col->add<Control>();
    a->custom_min_size = Vec2(10, 100);
    root.layout();
    EXPECT_FLOAT_EQ(a->rect().bottom(), 600.0f);
    // The minimum comes from the children, not from the 200 x 500 the column was placed at.
    EXPECT_EQ(col->min_size(), Vec2(10, 100));
}

TEST(Grid, ColumnsAreEvenWhenTheyFitAndRowsTakeTheirTallestChild) {
    UiRoot root;
    Grid* grid = root.screen().add<Grid>(3, 10.0f, 6.0f);
    // Two gaps of 10 leave 600 for three columns, 200 each. The height of 0 is below the content's
    // need, so the rows are sized by their children.
    grid->place_at(Vec2(0), Vec2(620, 0));
    std::vector<Control*> cells;
    for (int i = 0; i < 7; ++i) {
        Control* c = grid->add<Control>();
        // The widest cell needs 140, which is under 200, so the columns can stay even. Cell 4
        // alone is 70 high and raises the whole second row, including cell 3.
        c->custom_min_size = Vec2(80.0f + float(i) * 10.0f, i == 4 ? 70.0f : 50.0f);
        cells.push_back(c);
    }
    root.layout();
    EXPECT_FLOAT_EQ(cells[0]->rect().size.x, 200.0f);
    EXPECT_FLOAT_EQ(cells[2]->rect().left(), 420.0f);
    EXPECT_FLOAT_EQ(cells[3]->rect().top(), 56.0f);
    EXPECT_FLOAT_EQ(cells[3]->rect().size.y, 70.0f);  // row 2 is as tall as its tallest
    EXPECT_FLOAT_EQ(cells[6]->rect().top(), 56.0f + 70.0f + 6.0f);
    EXPECT_FLOAT_EQ(grid->min_size().y, 50.0f + 70.0f + 50.0f + 12.0f);
}

TEST(ScrollContainer, ContentKeepsItsHeightAndIsShiftedByTheScroll) {
    UiRoot root;
    ScrollContainer* sc = root.screen().add<ScrollContainer>();
    sc->place_at(Vec2(100, 100), Vec2(400, 300));
    Column* col = sc->add<Column>(0.0f);
    for (int i = 0; i < 50; ++i) col->add<Control>()->custom_min_size = Vec2(10, 40);
    root.layout();
    // The container asks for no height of its own, so long content does not push its parents
    // larger.
    EXPECT_EQ(sc->min_size().y, 0.0f);
    // Rows that overflow leave the scroll bar a gutter of its own.
    EXPECT_EQ(col->rect().size, Vec2(400 - ScrollContainer::BAR_GUTTER, 2000));
    EXPECT_EQ(sc->max_scroll(), Vec2(0, 1700));
    // 50 rows of 40 make 2000, and a window of 300 leaves 1700 to scroll, so 5000 must be clamped
    // to that.
    sc->set_scroll(Vec2(0, 5000));
    root.layout();
    EXPECT_EQ(sc->scroll().y, 1700.0f);
    EXPECT_EQ(col->rect().top(), 100.0f - 1700.0f);
}

// Every visible control of the tree: inside the screen, inside its parent (unless a scroll
// container moves it), not overlapping its siblings in rows, columns and grids, and its text fits.
void check_tree(const Control& c, const Rect& screen, const Rect& clip, std::vector<std::string>& faults) {
    const Rect r = c.rect();
    auto describe = [&](const Control& x) {
        const Rect q = x.rect();
        return (x.name.empty() ? std::string("?") : x.name) + " at " + std::to_string(int(q.left())) + "," +
               std::to_string(int(q.top())) + " " + std::to_string(int(q.size.x)) + "x" + std::to_string(int(q.size.y));
    };
    // Inside a scroll container only the part in its window shows; what lies outside is clipped.
    if (!r.overlaps(clip)) return;
    // The clip starts out equal to the screen and differs once a scroll container has narrowed it.
    // Below such a container, rows may stick out of the window, so the off-screen and
    // outside-parent checks are skipped, while text and overlap are still checked.
    const bool clipped = clip.size != screen.size || clip.pos != screen.pos;
    if (!clipped && !r.inside(screen)) faults.push_back("off screen: " + describe(c));
    if (auto* label = dynamic_cast<const Label*>(&c); label && !label->text().empty()) {
        const Rect t = label->text_rect();
        // One unit of slack absorbs rounding between the shaped text and the laid-out box.
        if (t.size.x > r.size.x + 1.0f || t.size.y > r.size.y + 1.0f) faults.push_back("text cut: " + label->text());
    }
    // Rows, columns and grids are the containers that promise separate places for their children.
    // Elsewhere siblings may lie on top of each other on purpose.
    const bool in_box = dynamic_cast<const BoxContainer*>(&c) || dynamic_cast<const Grid*>(&c);
    const bool scroll = dynamic_cast<const ScrollContainer*>(&c) != nullptr;
    std::vector<const Control*> visible;
    for (auto& child : c.children()) {
        // A hidden child is neither checked nor descended into.
        if (!child->visible) continue;
        visible.push_back(child.get());
        if (!scroll && !clipped && !child->rect().inside(r, 1.0f)) faults.push_back("outside parent: " + describe(*child));
    }
    if (in_box) {
        for (size_t i = 0; i < visible.size(); ++i) {
            for (size_t k = i + 1; k < visible.size(); ++k) {
                // Both axes must overlap by more than half a unit. Neighbours that merely share an
                // edge have a common height but no common width.
                if (visible[i]->rect().intersect(visible[k]->rect()).size.x > 0.5f &&
                    visible[i]->rect().intersect(visible[k]->rect()).size.y > 0.5f) {
                    faults.push_back("overlap: " + describe(*visible[i]) + " / " + describe(*visible[k]));
                }
            }
        }
    }
    // Intersecting with the inherited clip keeps nested scroll containers limited to what shows
    // through all the windows around them.
    for (const Control* child : visible) check_tree(*child, screen, scroll ? r.intersect(clip) : clip, faults);
}

TEST(Gallery, LaysOutWithoutOverlapOrCutOffAtEveryScreenShape) {
    const struct {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2048, 1536}};
    for (const auto& s : sizes) {
        UiRoot root;
        root.set_screen_size(s.w, s.h);
        // The root's scale is known only after set_screen_size, and the fonts must use it before
        // the gallery is built and measured, or text sizes would not belong to this screen.
        test::open_fonts(root.scale());
        UiGalleryScene gallery;
        gallery.build(root);
        root.layout();
        std::vector<std::string> faults;
        // The bounds are in UI units like the control rectangles: 1920 x 1440 for the 2048 x 1536
        // screen.
        const Rect screen(Vec2(0), root.size());
        check_tree(root.screen(), screen, screen, faults);
        for (const std::string& f : faults) ADD_FAILURE() << s.w << "x" << s.h << ": " << f;
        // The list really holds 50 rows and can scroll.
        auto* list = dynamic_cast<ScrollContainer*>(root.find("gallery_list"));
        // This covers both a missing control and one of another type, since the cast gives null in
        // either case, and it stops before the pointer is used.
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->max_scroll().y, 0.0f);
        EXPECT_NE(root.find("row_button_50"), nullptr);
    }
    // The loop leaves the last screen's scale in the shared text engine, so it is put back for
    // tests that run later in the same process.
    text_engine().set_scale(1.0f);
}

}  // namespace
}  // namespace eld::engine
